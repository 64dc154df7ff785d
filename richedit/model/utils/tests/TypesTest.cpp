/*
 * Exercises the base types of the model: intrusive reference counting, classification and
 * conversion of variants, a byte flag set and the text of single-precision numbers. A counted
 * object starts at zero references and is deleted by the Release that takes the count back to
 * zero. Conversions from text depend on the default format settings, which a scope object replaces
 * for one test.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/utils/Types.h"

namespace {

// Reports its destruction through a counter owned by the test, which must outlive the box.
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
  // A second variable for the same object, so that releasing through it leaves box itself
  // untouched.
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
  // The 4000 references are taken before a thread starts, so the count cannot reach zero until the
  // last of the 4 x 1000 releases.
  for (int i = 0; i < kThreads * kPerThread; ++i) TdxReferencedObject::AddReference(box);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([box] {
      for (int i = 0; i < kPerThread; ++i) {
        // Release may clear the variable it is given, so each call gets a local one instead of
        // sharing box between threads.
        TdxCountedBox* mine = box;
        TdxReferencedObject::Release(mine);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(destroyed, 1);
}

TEST(TdxReferencedObject, ACopyStartsUnreferenced) {
  int destroyed = 0;
  // This box lives on the stack and must not be released: its count would drop from 1 to 0 and
  // delete it.
  TdxCountedBox box(&destroyed);
  TdxReferencedObject::AddReference(&box);
  TdxCountedBox copy(box);
  EXPECT_EQ(copy.ReferenceCount(), 0);
  EXPECT_EQ(box.ReferenceCount(), 1);
}

TEST(ValueToDouble, ConvertsEachKindOfValue) {
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  EXPECT_EQ(ValueToDouble(platform::Variant(u"1,5")), 1.5);
  // 2^40 does not fit 32 bits but is exact in a double.
  EXPECT_EQ(ValueToDouble(platform::Variant(int64_t{1} << 40)), 1099511627776.0);
  EXPECT_EQ(ValueToDouble(platform::Variant(2.25)), 2.25);
  EXPECT_EQ(ValueToDouble(platform::Variant(platform::VariantDate{45000.5})), 45000.5);
  EXPECT_EQ(ValueToDouble(platform::Variant(true)), platform::Variant(true).ToDouble());
  EXPECT_THROW(ValueToDouble(platform::Variant(u"abc")), platform::ConvertException);
  EXPECT_THROW(ValueToDouble(platform::Variant(u"1.5")),
               platform::ConvertException);  // not the user's separator
}

TEST(ValueIsDateTime, TellsDatesFloatsAndTextApart) {
  const platform::Variant date(platform::VariantDate{1.0}), number(1.0), text(u"1"), integer(1);
  EXPECT_TRUE(ValueIsDateTime(date));
  EXPECT_FALSE(ValueIsDateTime(number));
  // A date counts as a float too, so code that treats dates apart has to ask ValueIsDateTime
  // first.
  EXPECT_TRUE(ValueIsFloat(date));
  EXPECT_TRUE(ValueIsFloat(number));
  EXPECT_FALSE(ValueIsFloat(integer));
  EXPECT_TRUE(ValueIsString(text));
  EXPECT_FALSE(ValueIsString(integer));
}

TEST(TdxBorderTypes, CombinesAsAByteFlagSet) {
  const TdxBorderTypes left = 1, top = 2, both = 3;
  EXPECT_EQ(both & left, left);
  EXPECT_EQ(left & top, TdxBorderTypes(0));
  EXPECT_FALSE(left == top);
}

TEST(SingleToStr, WritesTheShortestTextOfASingle) {
  const auto& invariant = platform::FormatSettings::Invariant();
  // Widened to double, 0.1f is about 0.100000001490116, so the digits must be chosen at single
  // precision.
  EXPECT_EQ(SingleToStr(0.1f, invariant), u"0.1");
  EXPECT_EQ(SingleToStr(2.5f, invariant), u"2.5");
  EXPECT_EQ(SingleToStr(-1440.0f, invariant), u"-1440");
  EXPECT_EQ(SingleToStr(2.5f, CommaDecimalSettings()), u"2,5");
}
