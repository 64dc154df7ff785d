#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "richedit/model/utils/ReferencedObject.h"

namespace {

class TdxCountedBox : public TdxReferencedObject {
 public:
  explicit TdxCountedBox(int* ADestroyed) : FDestroyed(ADestroyed) {}
  ~TdxCountedBox() override { ++*FDestroyed; }

 private:
  int* FDestroyed;
};

}  // namespace

TEST(TdxReferencedObject, LastReleaseDestroysAndClearsTheVariable) {
  int destroyed = 0;
  TdxCountedBox* box = new TdxCountedBox(&destroyed);
  EXPECT_EQ(box->ReferenceCount(), 0);
  TdxReferencedObject::AddReference(box);
  TdxReferencedObject::AddReference(box);
  TdxCountedBox* other = box;

  TdxReferencedObject::Release(other);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(other, box);  // only decremented
  EXPECT_EQ(box->ReferenceCount(), 1);

  TdxReferencedObject::Release(box);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(box, nullptr);

  TdxReferencedObject::Release(box);  // a cleared variable: nothing happens
  TdxReferencedObject::AddReference(nullptr);
  EXPECT_EQ(destroyed, 1);
}

TEST(TdxReferencedObject, HoldersOnSeveralThreadsDestroyOnce) {
  int destroyed = 0;
  TdxCountedBox* box = new TdxCountedBox(&destroyed);
  constexpr int kThreads = 4, kPerThread = 1000;
  for (int i = 0; i < kThreads * kPerThread; ++i) TdxReferencedObject::AddReference(box);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([box] {
      for (int i = 0; i < kPerThread; ++i) {
        TdxCountedBox* mine = box;
        TdxReferencedObject::Release(mine);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(destroyed, 1);
}

TEST(TdxReferencedObject, ACopyStartsUnreferenced) {
  int destroyed = 0;
  TdxCountedBox box(&destroyed);
  TdxReferencedObject::AddReference(&box);
  TdxCountedBox copy(box);
  EXPECT_EQ(copy.ReferenceCount(), 0);
  EXPECT_EQ(box.ReferenceCount(), 1);
}
