/*
 * Pins down how a Variant converts to numbers, booleans and text, including the inputs that must
 * raise ConvertException instead of giving a value.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

using platform::ConvertException;
using platform::Variant;
using platform::VariantDate;
using platform::VariantNull;

TEST(Variant, NumericConversions) {
  // An empty Variant converts to zero, while a Null one throws, as the last check here shows.
  EXPECT_EQ(Variant().ToDouble(), 0.0);
  EXPECT_EQ(Variant().ToInt64(), 0);
  EXPECT_EQ(Variant(u" 1.5 ").ToDouble(), 1.5);
  EXPECT_EQ(Variant(u"42").ToInt64(), 42);
  EXPECT_EQ(Variant(2.5).ToInt64(), 2);  // Round, halves to even
  // Together with 2.5 giving 2, this rules out both truncation, which would give 3, and rounding
  // halves up.
  EXPECT_EQ(Variant(u"3.5").ToInt64(), 4);
  EXPECT_EQ(Variant(true).ToInt64(), -1);  // True is -1 as a number
  EXPECT_EQ(Variant(int64_t{7}).ToDouble(), 7.0);
  EXPECT_THROW(Variant(u"1,5").ToDouble(), ConvertException);  // text converts invariantly
  EXPECT_THROW(Variant(u"abc").ToInt64(), ConvertException);
  // Far beyond the int64_t range of about 9.2e18, so it throws rather than wraps.
  EXPECT_THROW(Variant(1e30).ToInt64(), ConvertException);
  EXPECT_THROW(Variant(VariantNull{}).ToDouble(), ConvertException);
}

TEST(Variant, BooleanAndStringConversions) {
  EXPECT_TRUE(Variant(u"TRUE").ToBoolean());
  EXPECT_FALSE(Variant(u"false").ToBoolean());
  EXPECT_TRUE(Variant(0.5).ToBoolean());
  EXPECT_FALSE(Variant().ToBoolean());
  EXPECT_THROW(Variant(u"maybe").ToBoolean(), ConvertException);

  EXPECT_EQ(Variant().ToString(), u"");
  EXPECT_EQ(Variant(true).ToString(), u"True");
  EXPECT_EQ(Variant(int64_t{-12}).ToString(), u"-12");
  EXPECT_EQ(Variant(0.1).ToString(), u"0.1");
  EXPECT_EQ(Variant(VariantDate{2.0}).ToString(), u"01/01/1900");
  // The fraction is the part of a day: 0.75 * 24 = 18 hours. A whole number, as above, prints no
  // time.
  EXPECT_EQ(Variant(VariantDate{45000.75}).ToString(), u"03/15/2023 18:00:00");
  EXPECT_THROW(Variant(VariantNull{}).ToString(), ConvertException);
  EXPECT_THROW(Variant(platform::VariantError{7}).ToString(), ConvertException);
}
