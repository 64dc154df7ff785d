/*
 * Checks that a reference-counting smart pointer keeps an exact count through copies, moves,
 * resets and adoption, and destroys its object once. Small test classes report their own
 * destruction through pointers to variables of the test. One table drives most of the holder
 * operations from the same starting state; separate tests cover the order of release, several
 * threads and copying the object itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "richedit/model/utils/ReferencedObject.h"

namespace {

// FDestroyed points into the test, so that counter must outlive every box.
class TdxCountedBox : public TdxReferencedObject {
 public:
  // Boxes alive at the moment, across all tests. The copy constructor has to count as well, since
  // the destructor takes one off for copies too.
  static inline int Live = 0;
  explicit TdxCountedBox(int* ADestroyed) : FDestroyed(ADestroyed) { ++Live; }
  TdxCountedBox(const TdxCountedBox& ASource) : TdxReferencedObject(ASource), FDestroyed(ASource.FDestroyed) {
    ++Live;
  }
  ~TdxCountedBox() override {
    // A plain int is enough even with several threads: the destructor runs on one of them, and the
    // test reads the counter after joining.
    ++*FDestroyed;
    --Live;
  }

 private:
  int* FDestroyed;
};

using TdxBoxPtr = TdxRefPtr<TdxCountedBox>;

// Tells whether its holder was already empty when it was destroyed.
class TdxReachingBackBox : public TdxReferencedObject {
 public:
  TdxReachingBackBox(const TdxRefPtr<TdxReachingBackBox>* AHolder, bool* AHolderWasEmpty)
      : FHolder(AHolder), FHolderWasEmpty(AHolderWasEmpty) {}
  // Reads the holder while the object is being destroyed, so the result shows whether the holder
  // let go of its pointer before it released the object.
  ~TdxReachingBackBox() override { *FHolderWasEmpty = !*FHolder; }

 private:
  const TdxRefPtr<TdxReachingBackBox>* FHolder;
  bool* FHolderWasEmpty;
};

}  // namespace

// Each case starts from one object held once by Held; Other is empty.
TEST(TdxRefPtr, CopyMoveResetAndAdoptKeepTheCount) {
  struct TCase {
    const char* Name;
    // AObject is the raw pointer to the object that AHeld starts with. Boxes made inside the
    // action share ADestroyed, so their end would be counted too.
    std::function<void(TdxBoxPtr& AHeld, TdxBoxPtr& AOther, TdxCountedBox* AObject, int* ADestroyed)> Act;
    int32_t Count;  // of the object afterwards, when it lives
    bool HeldEmpty;
    int Destroyed;
  };
  const TCase cases[] = {
      {"a copy takes a reference", [](TdxBoxPtr& H, TdxBoxPtr& O, auto*, int*) { O = TdxBoxPtr(H); }, 2,
       false, 0},
      {"a copy assignment takes a reference", [](TdxBoxPtr& H, TdxBoxPtr& O, auto*, int*) { O = H; }, 2,
       false, 0},
      {"a move hands the reference over",
       [](TdxBoxPtr& H, TdxBoxPtr& O, auto*, int*) { O = TdxBoxPtr(std::move(H)); }, 1, true, 0},
      {"a move assignment hands the reference over",
       [](TdxBoxPtr& H, TdxBoxPtr& O, auto*, int*) { O = std::move(H); }, 1, true, 0},
      {"a copy assigned to itself changes nothing",
       [](TdxBoxPtr& H, TdxBoxPtr&, auto*, int*) {
         TdxBoxPtr& same = H;
         // H holds the only reference. Releasing the old object before taking the new reference
         // would destroy the box during its own assignment.
         H = same;
       },
       1, false, 0},
      {"a move assigned to itself changes nothing",
       [](TdxBoxPtr& H, TdxBoxPtr&, auto*, int*) {
         TdxBoxPtr& same = H;
         // Emptying the source after the transfer would empty H itself and lose the box.
         H = std::move(same);
       },
       1, false, 0},
      {"a reset lets the last reference go", [](TdxBoxPtr& H, TdxBoxPtr&, auto*, int*) { H.Reset(); }, 0,
       true, 1},
      {"a reset to the object held changes nothing",
       [](TdxBoxPtr& H, TdxBoxPtr&, TdxCountedBox* AObject, int*) { EXPECT_FALSE(H.Reset(AObject)); }, 1,
       false, 0},
      {"a reset to another object lets the old one go",
       [](TdxBoxPtr& H, TdxBoxPtr& O, auto*, int* D) {
         O = TdxBoxPtr::Make(D);
         // Reset reports whether the held object changed: true here, false in the case above. It
         // takes a reference of its own, so the new box is then held by both O and H.
         EXPECT_TRUE(H.Reset(O.Get()));
         EXPECT_EQ(O->ReferenceCount(), 2);
       },
       0, false, 1},
      {"an assignment over the last reference lets the old object go",
       [](TdxBoxPtr& H, TdxBoxPtr& O, auto*, int* D) {
         O = TdxBoxPtr::Make(D);
         // The first box loses its only holder and goes, while the second ends up with two.
         H = O;
       },
       0, false, 1},
      {"a raw pointer takes one more reference",
       [](TdxBoxPtr&, TdxBoxPtr& O, TdxCountedBox* AObject, int*) { O = TdxBoxPtr(AObject); }, 2, false, 0},
      {"adopting a detached reference counts nothing",
       [](TdxBoxPtr& H, TdxBoxPtr& O, auto*, int*) { O = TdxBoxPtr::Adopt(H.Detach()); }, 1, true, 0},
      {"a holder of the base type takes a reference",
       [](TdxBoxPtr& H, TdxBoxPtr&, auto*, int*) {
         // This holder ends with the lambda, so the count is back at 1 when the loop checks it.
         const TdxRefPtr<TdxReferencedObject> base(H);
         EXPECT_EQ(H->ReferenceCount(), 2);
       },
       1, false, 0},
      {"a move to the base type hands the reference over",
       [](TdxBoxPtr& H, TdxBoxPtr&, auto*, int* D) {
         // The only reference now sits in a local holder, so the box is destroyed when the lambda
         // returns. That happens through the base type and relies on its virtual destructor.
         TdxRefPtr<TdxReferencedObject> base(std::move(H));
         EXPECT_EQ(base->ReferenceCount(), 1);
         EXPECT_EQ(*D, 0);
       },
       0, true, 1},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    int destroyed = 0;
    {
      TdxBoxPtr held = TdxBoxPtr::Make(&destroyed);
      TdxCountedBox* object = held.Get();
      EXPECT_EQ(object->ReferenceCount(), 1);  // made with its first holder
      TdxBoxPtr other;
      test.Act(held, other, object, &destroyed);
      EXPECT_EQ(!held, test.HeldEmpty);
      EXPECT_EQ(destroyed, test.Destroyed);
      // After a destruction the raw pointer dangles, so the count may be read only in cases that
      // destroy nothing.
      if (test.Destroyed == 0) {
        EXPECT_EQ(object->ReferenceCount(), test.Count);
      }
    }
    // Whatever the holders did, every object made is gone once the holders are (ASan tells a
    // second free).
    EXPECT_EQ(TdxCountedBox::Live, 0);
  }
}

TEST(TdxRefPtr, ComparesWithRawPointersAndNull) {
  int destroyed = 0;
  const TdxBoxPtr a = TdxBoxPtr::Make(&destroyed);
  const TdxBoxPtr b = a;
  const TdxBoxPtr none;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == a.Get());
  EXPECT_TRUE(none == nullptr);
  EXPECT_TRUE(a != nullptr);
  // An empty holder is false in a condition.
  EXPECT_FALSE(none);
}

TEST(TdxRefPtr, TheHolderIsEmptyBeforeTheObjectGoes) {
  bool holderWasEmpty = false;
  TdxRefPtr<TdxReachingBackBox> holder;
  // The object is given the address of the variable that will hold it, not of the temporary made
  // here.
  holder = TdxRefPtr<TdxReachingBackBox>::Make(&holder, &holderWasEmpty);
  holder.Reset();
  EXPECT_TRUE(holderWasEmpty);

  holderWasEmpty = false;
  holder = TdxRefPtr<TdxReachingBackBox>::Make(&holder, &holderWasEmpty);
  // Assigning an empty holder must follow the same order as Reset: empty first, then release.
  holder = TdxRefPtr<TdxReachingBackBox>();
  EXPECT_TRUE(holderWasEmpty);
}

TEST(TdxRefPtr, HoldersOnSeveralThreadsDestroyOnce) {
  int destroyed = 0;
  constexpr int kThreads = 4, kPerThread = 1000;
  std::vector<std::vector<TdxBoxPtr>> holders(kThreads);
  {
    const TdxBoxPtr box = TdxBoxPtr::Make(&destroyed);
    // Each thread gets a list of its own with 1000 references, so the threads share the box and
    // its count but no holder. When box leaves this block, the 4000 in the lists are the only ones
    // left.
    for (auto& mine : holders) mine.assign(kPerThread, box);
  }
  // The last reference goes on whichever thread drops it.
  std::vector<std::thread> threads;
  for (auto& mine : holders)
    threads.emplace_back([&mine] {
      while (!mine.empty()) mine.pop_back();
    });
  // Joining makes every release visible here and keeps holders alive while the threads use it.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(destroyed, 1);
}

TEST(TdxReferencedObject, ACopyStartsUnreferenced) {
  int destroyed = 0;
  const TdxBoxPtr box = TdxBoxPtr::Make(&destroyed);
  // The copy takes the box's data but not its count, as no holder points to it yet. It lives on
  // the stack and so must not be given to a holder, which would destroy it a second time.
  TdxCountedBox copy(*box);
  EXPECT_EQ(copy.ReferenceCount(), 0);
  EXPECT_EQ(box->ReferenceCount(), 1);
}
