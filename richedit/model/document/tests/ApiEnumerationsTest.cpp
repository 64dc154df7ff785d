/*
 * Pins the numeric values of the rich edit API's enumerations, so that a reordering or an
 * insertion fails a test instead of changing what a stored number means. The first test passes
 * each enumeration's names, in order, to a template helper that compares them with a running
 * count. The second compares chosen API values with the model's enumerations and with literal
 * numbers. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableFormattingInfos.h"

namespace {

// The ordinals are what documents store and the formats map; each list must count 0, 1, 2...
// in the order of its names. Every name of an enumeration is listed, so an insertion anywhere
// but at the end shows here.
template <typename E>
void ExpectCountsFromZero(const char* AName, std::initializer_list<E> AValues) {
  // Every list is compared by the same EXPECT_EQ, so the trace puts the enumeration's name into a
  // failure message to tell which one broke.
  SCOPED_TRACE(AName);
  int32_t expected = 0;
  // A mismatch does not stop the loop, so one inserted name shows as a run of failures: with a new
  // name between Top and Center, Center would be 2 against an expected 1 and Bottom 3 against 2.
  // EXPECT_EQ evaluates its arguments once, so the count moves by one per value.
  for (E value : AValues) EXPECT_EQ(static_cast<int32_t>(value), expected++);
}

}  // namespace

// A name removed from an enumeration stops this test from compiling. A name added at the end goes
// unnoticed, so it has to be added to its list here as well.
TEST(TdxRichEditApiEnumerations, OrdinalsCountFromZeroInTheirOrder) {
  using B = TdxRichEditTableBorderLineStyle;
  // Nil (0) and None (1) are separate values, so a zeroed style reads as Nil. The count ends with
  // Inset at 26.
  ExpectCountsFromZero<B>("TdxRichEditTableBorderLineStyle", {B::Nil,
                                                              B::None,
                                                              B::Single,
                                                              B::Thick,
                                                              B::Double,
                                                              B::Dotted,
                                                              B::Dashed,
                                                              B::DotDash,
                                                              B::DotDotDash,
                                                              B::Triple,
                                                              B::ThinThickSmallGap,
                                                              B::ThickThinSmallGap,
                                                              B::ThinThickThinSmallGap,
                                                              B::ThinThickMediumGap,
                                                              B::ThickThinMediumGap,
                                                              B::ThinThickThinMediumGap,
                                                              B::ThinThickLargeGap,
                                                              B::ThickThinLargeGap,
                                                              B::ThinThickThinLargeGap,
                                                              B::Wave,
                                                              B::DoubleWave,
                                                              B::DashSmallGap,
                                                              B::DashDotStroked,
                                                              B::ThreeDEmboss,
                                                              B::ThreeDEngrave,
                                                              B::Outset,
                                                              B::Inset});
  using V = TdxRichEditTableCellVerticalAlignment;
  ExpectCountsFromZero<V>("TdxRichEditTableCellVerticalAlignment", {V::Top, V::Center, V::Bottom});
  using C = TdxRichEditUsedTableCellFormattingOption;
  // These are positions, not bit masks: UseRightPadding is 3, which as a mask would cover both 1
  // and 2.
  ExpectCountsFromZero<C>(
      "TdxRichEditUsedTableCellFormattingOption",
      {C::UsePreferredWidth, C::UseNoWrap, C::UseLeftPadding, C::UseRightPadding, C::UseTopPadding,
       C::UseBottomPadding, C::UseVerticalAlignment, C::UseLeftBorder, C::UseRightBorder, C::UseTopBorder,
       C::UseBottomBorder, C::UseInsideHorizontalBorder, C::UseInsideVerticalBorder,
       C::UseTopLeftDiagonalBorder, C::UseTopRightDiagonalBorder, C::UseBackgroundColor});
  using T = TdxRichEditUsedTableFormattingOption;
  // The names shared with the cell options have other ordinals here: UseLeftPadding is 0 against 2
  // for cells, and UseBackgroundColor 17 against 15. A number of one enumeration must not be cast
  // to the other.
  ExpectCountsFromZero<T>("TdxRichEditUsedTableFormattingOption", {T::UseLeftPadding,
                                                                   T::UseRightPadding,
                                                                   T::UseTopPadding,
                                                                   T::UseBottomPadding,
                                                                   T::UseCellSpacing,
                                                                   T::UseTableIndent,
                                                                   T::UseTableLayout,
                                                                   T::UseTableLook,
                                                                   T::UsePreferredWidth,
                                                                   T::UseTableStyleColBandSize,
                                                                   T::UseTableStyleRowBandSize,
                                                                   T::UseLeftBorder,
                                                                   T::UseRightBorder,
                                                                   T::UseTopBorder,
                                                                   T::UseBottomBorder,
                                                                   T::UseInsideHorizontalBorder,
                                                                   T::UseInsideVerticalBorder,
                                                                   T::UseBackgroundColor,
                                                                   T::UseTableAlignment,
                                                                   T::UseBorders});
  using W = TdxRichEditTextWrappingType;
  ExpectCountsFromZero<W>("TdxRichEditTextWrappingType", {W::Square, W::Tight, W::Through, W::TopAndBottom,
                                                          W::BehindText, W::InFrontOfText});
  using S = TdxRichEditTextBoxSizeRule;
  ExpectCountsFromZero<S>("TdxRichEditTextBoxSizeRule", {S::Auto, S::Exact});
  using WT = TdxRichEditWidthType;
  ExpectCountsFromZero<WT>("TdxRichEditWidthType", {WT::None, WT::Auto, WT::FiftiethsOfPercent, WT::Fixed});
  using H = TdxRichEditHeightType;
  // Auto is 1 here, so a zeroed height type reads as AtLeast. Exact is 2, while the text box size
  // rule above has its Exact at 1.
  ExpectCountsFromZero<H>("TdxRichEditHeightType", {H::AtLeast, H::Auto, H::Exact});
  using A = TdxRichEditAutoFitBehaviorType;
  ExpectCountsFromZero<A>("TdxRichEditAutoFitBehaviorType",
                          {A::FixedColumnWidth, A::AutoFitToContents, A::AutoFitToWindow});
  using D = TdxRichEditSubDocumentType;
  ExpectCountsFromZero<D>("TdxRichEditSubDocumentType", {D::Main, D::Header, D::Footer, D::TextBox});
}

// The test above fixes the API side, so each equality here fixes the model's side too. Inset is
// the last style of the API's list, so a model style inserted before it without an explicit value
// would push it past 26 and fail.
TEST(TdxRichEditApiEnumerations, ApiValuesShareTheModelsOrdinals) {
  // The API's border styles, width and height types are casts of the model's own values.
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditTableBorderLineStyle::Inset),
            static_cast<int32_t>(TdxBorderLineStyle::Inset));
  // Wave, at 19, is a second point inside the list: it can catch a shift that a later change
  // cancels out before Inset.
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditTableBorderLineStyle::Wave),
            static_cast<int32_t>(TdxBorderLineStyle::Wave));
  // The two sides name this value differently, Fixed and ModelUnits, but both must be 3 for a cast
  // to keep its meaning.
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditWidthType::Fixed),
            static_cast<int32_t>(TdxWidthUnitType::ModelUnits));
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditWidthType::FiftiethsOfPercent),
            static_cast<int32_t>(TdxWidthUnitType::FiftiethsOfPercent));
  // Another pair whose names differ: AtLeast and Minimum are both 0.
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditHeightType::AtLeast),
            static_cast<int32_t>(TdxHeightUnitType::Minimum));
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditHeightType::Exact),
            static_cast<int32_t>(TdxHeightUnitType::Exact));
  // Two of the enumerations that existed before, at the ordinals documents store.
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditParagraphAlignment::Justify), 3);
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditPaperKind::A4), 9);
  // A reserved name still holds its number. Were it dropped from a list that counts implicitly,
  // the kinds after it would move down by one.
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditPaperKind::Reserved_48), 48);
  // A high ordinal such as 118 also covers the names before it, since an uncompensated shift among
  // them would reach it.
  EXPECT_EQ(static_cast<int32_t>(TdxRichEditPaperKind::PrcEnvelopeNumber10Rotated), 118);
}
