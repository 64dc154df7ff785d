#include <gtest/gtest.h>

#include <utility>

#include "platform/core/CountedHandle.h"

namespace {

// Counts its references and frees itself with the last one, as the shared style items do.
struct TCounted {
  static inline int Live = 0;
  TCounted() { ++Live; }
  ~TCounted() { --Live; }
  void AddRef() { ++Count; }
  void Release() {
    if (--Count <= 0) delete this;
  }
  int Count = 0;
};

using Handle = platform::CountedHandle<TCounted>;

}  // namespace

TEST(CountedHandle, HoldsOneReferenceForItsLifetime) {
  TCounted::Live = 0;
  auto* object = new TCounted;
  object->AddRef();  // the test's own reference
  {
    Handle a(object);
    EXPECT_EQ(object->Count, 2);
    Handle b = a;  // a copy references again
    EXPECT_EQ(object->Count, 3);
    Handle c = std::move(b);  // a move hands the reference over
    EXPECT_EQ(object->Count, 3);
    EXPECT_FALSE(b);
    EXPECT_EQ(c.Get(), object);
    c = a;  // the same object: the count stays
    EXPECT_EQ(object->Count, 3);
  }
  EXPECT_EQ(object->Count, 1);
  object->Release();
  EXPECT_EQ(TCounted::Live, 0);
}

TEST(CountedHandle, ResetReferencesTheNewObjectBeforeLettingTheOldOneGo) {
  TCounted::Live = 0;
  Handle first(new TCounted);
  TCounted* held = first.Get();
  EXPECT_FALSE(first.Reset(held));  // the same object changes nothing
  EXPECT_EQ(held->Count, 1);

  Handle second(new TCounted);
  EXPECT_TRUE(first.Reset(second.Get()));
  EXPECT_EQ(TCounted::Live, 1) << "the first object lost its last holder";
  EXPECT_EQ(second->Count, 2);
  second = std::move(first);  // the moved-in reference replaces the one held
  EXPECT_EQ(second->Count, 1);
  EXPECT_FALSE(first);
  second.Reset();
  EXPECT_EQ(TCounted::Live, 0);
}

TEST(CountedHandle, AdoptAndDetachPassAReferenceWithoutCounting) {
  TCounted::Live = 0;
  auto* object = new TCounted;
  object->AddRef();
  Handle adopted = Handle::Adopt(object);
  EXPECT_EQ(object->Count, 1);
  TCounted* detached = adopted.Detach();
  EXPECT_FALSE(adopted);
  EXPECT_EQ(detached->Count, 1);
  detached->Release();
  EXPECT_EQ(TCounted::Live, 0);
  Handle none;
  EXPECT_FALSE(none.Reset(nullptr));
}
