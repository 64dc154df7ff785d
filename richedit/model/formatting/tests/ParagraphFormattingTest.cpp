/*
 * Checks paragraph formatting from the packed value object up to properties attached to a
 * document. The first cases work on values, caches and merging without a document model; the later
 * ones use a fixture with a recording model that exposes its undo count and the change actions
 * reported to it. Two ideas run through both halves: each value has a use bit that tells whether
 * it was set, and setting a type resets the value that belongs to it, so a type has to be written
 * before its value.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/PropertyTestSupport.h"

namespace {

using TAction = TdxDocumentModelChangeAction;
using TParagraphOption = TdxRichEditUsedParagraphFormattingOption;
using TSpacing = TdxRichEditParagraphLineSpacing;

// The set that most kinds of change are expected to report. The other two differ from it in one
// action each.
const TdxDocumentModelChangeActions kAlignmentSet{TAction::Redraw, TAction::ResetPrimaryLayout,
                                                  TAction::ResetSecondaryLayout,
                                                  TAction::ResetSelectionLayout, TAction::ResetRuler};
// Indent changes replace the plain ruler reset with a forced reset of the horizontal ruler.
const TdxDocumentModelChangeActions kIndentSet{TAction::Redraw, TAction::ResetPrimaryLayout,
                                               TAction::ResetSecondaryLayout, TAction::ResetSelectionLayout,
                                               TAction::ForceResetHorizontalRuler};
// A page break change resets all of the primary layout instead of the plain primary reset.
const TdxDocumentModelChangeActions kPageBreakSet{TAction::Redraw, TAction::ResetAllPrimaryLayout,
                                                  TAction::ResetSecondaryLayout,
                                                  TAction::ResetSelectionLayout, TAction::ResetRuler};

// Builds formatting without a model behind it and with no use bits set. The info is passed by
// address, so callers keep it in a local declared before the result rather than passing a
// temporary.
TdxParagraphFormattingBase NewBase(const TdxParagraphFormattingInfo& AInfo) {
  return TdxParagraphFormattingBase(nullptr, nullptr, &AInfo, TdxParagraphFormattingOptions());
}

}  // namespace

TEST(TdxParagraphFormatting, EveryChangeKindMapsToItsActions) {
  // Runs one step past both ends: kinds 1 to 27 have actions, while -1, 0 and 28 must give an
  // empty set instead of failing.
  for (int32_t kind = -1; kind <= 28; ++kind) {
    SCOPED_TRACE(kind);
    TdxDocumentModelChangeActions expected = kAlignmentSet;
    if (kind <= 0 || kind > 27)
      expected = {};
    else if (kind == 2 || kind == 3 || kind == 8 || kind == 9 || kind == 23)
      expected = kIndentSet;
    else if (kind == 13)
      expected = kPageBreakSet;
    EXPECT_TRUE(CalculateParagraphFormattingChangeActions(kind) == expected);
  }
}

TEST(TdxParagraphFormattingInfo, NegativeLengthsAreRefusedWithTheirNames) {
  // The messages contain formatted numbers, so the decimal mark is fixed here; otherwise '-1.5'
  // would depend on the settings of the machine running the test.
  TdxDefaultFormatSettingsScope invariant(platform::FormatSettings::Invariant());
  TdxParagraphFormattingInfo info;
  EXPECT_THROW_MESSAGE(info.SetSpacingBefore(-1), EdxRichEditException,
                       u"'-1' is not a valid value for 'SpacingBefore'");
  EXPECT_THROW_MESSAGE(info.SetSpacingAfter(-20), EdxRichEditException,
                       u"'-20' is not a valid value for 'SpacingAfter'");
  EXPECT_THROW_MESSAGE(info.SetFirstLineIndent(-360), EdxRichEditException,
                       u"'-360' is not a valid value for 'FirstLineIndent'");
  EXPECT_THROW_MESSAGE(info.SetLineSpacing(-1.5f), EdxRichEditException,
                       u"'-1.5' is not a valid value for 'LineSpacing'");
  // NaN compares false with everything, so a bare "less than zero" test would let it through.
  EXPECT_THROW(info.SetLineSpacing(std::numeric_limits<float>::quiet_NaN()), EdxRichEditException);
  {
    TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());  // the value follows the user's settings
    EXPECT_THROW_MESSAGE(info.SetLineSpacing(-0.5f), EdxRichEditException,
                         u"'-0,5' is not a valid value for 'LineSpacing'");
  }
  EXPECT_EQ(info.SpacingBefore(), 0);  // a refused value leaves the field alone
  EXPECT_EQ(info.LineSpacing(), 0.0f);
  info.SetLeftIndent(-720);  // indents may be negative
  EXPECT_EQ(info.LeftIndent(), -720);
}

TEST(TdxParagraphFormattingInfo, PackedFieldsKeepTheirWidth) {
  TdxParagraphFormattingInfo info;
  // The field is four bits wide: 17 is 10001 in binary, and its low four bits leave 1. The value
  // is cut silently, not refused.
  info.SetOutlineLevel(17);
  EXPECT_EQ(info.OutlineLevel(), 1);
  info.SetKeepWithNext(true);
  info.SetAlignment(TdxRichEditParagraphAlignment::Justify);
  info.SetLineSpacingType(TSpacing::AtLeast);
  info.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  // Read again after the neighbouring fields were written, since a wrong shift or mask in one of
  // their setters would show up here.
  EXPECT_EQ(info.OutlineLevel(), 1);
  EXPECT_TRUE(info.KeepWithNext());
  EXPECT_FALSE(info.KeepLinesTogether());
  EXPECT_EQ(info.Alignment(), TdxRichEditParagraphAlignment::Justify);
  EXPECT_EQ(info.LineSpacingType(), TSpacing::AtLeast);
  EXPECT_EQ(info.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
}

TEST(TdxParagraphFormattingInfo, CopiesCompareEqualWithEqualHashes) {
  TdxParagraphFormattingInfo info;
  info.SetSpacingAfter(200);
  info.SetLineSpacing(1.15f);
  TdxBorderInfo border;
  border.SetStyle(TdxBorderLineStyle::Double);
  border.SetWidth(15);
  info.SetTopBorder(border);
  border.SetWidth(30);  // the info keeps its own copy
  EXPECT_EQ(info.TopBorder().Width(), 15);

  auto copy = TdxCloneable::CloneOf(&info);
  EXPECT_TRUE(copy->Equals(info));
  EXPECT_EQ(copy->GetHashCode(), info.GetHashCode());
  // The border now has width 30. Changing the copy must make the two unequal and leave the
  // source's bottom border at width 0.
  copy->SetBottomBorder(border);
  EXPECT_FALSE(copy->Equals(info));
  EXPECT_EQ(info.BottomBorder().Width(), 0);
}

TEST(TdxParagraphFormattingBase, TypesResetTheirValuesAndShareTheirBits) {
  TdxParagraphFormattingInfo info;
  TdxParagraphFormattingBase base = NewBase(info);
  base.SetFirstLineIndent(360);
  // Changing the type resets the indent from 360 to 0. Setting the indent afterwards keeps the
  // type, so only the order type first, value second preserves both.
  base.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(base.FirstLineIndent(), 0);
  base.SetFirstLineIndent(240);
  EXPECT_EQ(base.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(base.FirstLineIndent(), 240);

  base.SetLineSpacing(1.5f);
  base.SetLineSpacingType(TSpacing::Exactly);
  EXPECT_EQ(base.LineSpacing(), 0.0f);
  // Four different setters ran but just two bits are set: an indent and its type share one bit,
  // and line spacing shares another with its type.
  EXPECT_EQ(base.Options().Value(), (1u << 5) | (1u << 6));
}

TEST(TdxParagraphFormattingBase, MultipleLineSpacingChoosesTheNamedTypes) {
  // The values 1, 1.5 and 2 have types of their own, and other positive values become Multiple.
  // Zero, negative values and NaN fall back to Single with a spacing of 0; they do not throw as
  // SetLineSpacing does.
  const struct {
    float Value;
    TSpacing Type;
    float Spacing;
  } cases[] = {
      {2.0f, TSpacing::Double, 2.0f},   {1.5f, TSpacing::Sesquialteral, 1.5f},
      {1.0f, TSpacing::Single, 1.0f},   {1.15f, TSpacing::Multiple, 1.15f},
      {3.0f, TSpacing::Multiple, 3.0f}, {0.0f, TSpacing::Single, 0.0f},
      {-2.0f, TSpacing::Single, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), TSpacing::Single, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    TdxParagraphFormattingInfo info;
    // Starts from a type and value that no case expects, so a call that left either untouched
    // would fail.
    info.SetLineSpacingType(TSpacing::AtLeast);
    info.SetLineSpacing(12.0f);
    TdxParagraphFormattingBase base = NewBase(info);
    base.SetMultipleLineSpacing(c.Value);
    EXPECT_EQ(base.LineSpacingType(), c.Type);
    EXPECT_EQ(base.LineSpacing(), c.Spacing);
  }
}

TEST(TdxParagraphFormattingBase, BordersCompareByValue) {
  TdxParagraphFormattingInfo info;
  TdxParagraphFormattingBase base = NewBase(info);
  base.SetLeftBorder(TdxBorderInfo());  // equal to the current border, bit clear: written
  EXPECT_TRUE(base.Options().GetValue(TParagraphOption::UseLeftBorder));
  TdxBorderInfo thick;
  thick.SetStyle(TdxBorderLineStyle::Thick);
  base.SetLeftBorder(thick);
  EXPECT_EQ(base.LeftBorder().Style(), TdxBorderLineStyle::Thick);
  // Two missing borders are equal, but a missing one never equals a present one, whichever side it
  // is on.
  EXPECT_TRUE(TdxBorderInfo::AreBordersEqual(nullptr, nullptr));
  EXPECT_FALSE(TdxBorderInfo::AreBordersEqual(&thick, nullptr));
  EXPECT_FALSE(TdxBorderInfo::AreBordersEqual(nullptr, &thick));
}

TEST(TdxParagraphFormattingCache, DefaultItemsFollowTheUnitConverter) {
  TdxDocumentModelUnitTwipsConverter converter(96.0f, 96.0f);
  TdxParagraphFormattingInfoCache infoCache(&converter);
  const TdxParagraphFormattingInfo& defaults = infoCache.DefaultItem();
  EXPECT_EQ(defaults.SpacingAfter(), 200);
  EXPECT_EQ(defaults.LineSpacingType(), TSpacing::Multiple);
  // Compares the exact bits of 1.15f, so a value that is merely close, for example after rounding
  // on another path, would not pass.
  EXPECT_EQ(std::bit_cast<uint32_t>(defaults.LineSpacing()), 0x3F933333u);
  EXPECT_TRUE(defaults.WidowOrphanControl());
  EXPECT_EQ(defaults.SpacingBefore(), 0);

  TdxParagraphFormattingCache cache(nullptr, &converter, nullptr, infoCache);
  ASSERT_EQ(cache.Count(), 2);
  // Both items point to the same default info and differ in their use bits alone: item 0 sets
  // nothing, item 1 sets all 22 options, as 0x3FFFFF is 22 one bits.
  EXPECT_EQ(cache.GetItem(0).Info(), &defaults);
  EXPECT_EQ(cache.GetItem(1).Info(), &defaults);
  EXPECT_EQ(cache.GetItem(0).Options().Value(), 0u);
  EXPECT_EQ(cache.GetItem(1).Options().Value(), 0x3FFFFFu);
  EXPECT_TRUE(cache.CreateDefaultInfo()->Equals(defaults));

  // These defaults are a separate set: widow control is on as in the cache, but the spacing after
  // is 0 instead of 200.
  const auto dialogDefault = TdxParagraphFormattingInfo::CreateDefault();
  EXPECT_TRUE(dialogDefault->WidowOrphanControl());
  EXPECT_EQ(dialogDefault->SpacingAfter(), 0);
}

TEST(TdxMergedParagraphProperties, OwnValuesWinAndTypesTravelWithTheirValues) {
  TdxParagraphFormattingInfo ownInfo;
  ownInfo.SetAlignment(TdxRichEditParagraphAlignment::Center);
  TdxParagraphFormattingOptions ownOptions;
  ownOptions.SetValue(TParagraphOption::UseAlignment, true);
  // Starts with the own values, where alignment alone is marked as set. Merging then fills in what
  // is still unset, so the order of merging is the order of precedence.
  TdxMergedParagraphProperties merged(ownInfo, ownOptions);

  TdxParagraphFormattingInfo styleInfo;
  styleInfo.SetAlignment(TdxRichEditParagraphAlignment::Right);
  styleInfo.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  styleInfo.SetFirstLineIndent(360);
  styleInfo.SetLineSpacingType(TSpacing::Exactly);
  styleInfo.SetLineSpacing(240.0f);
  styleInfo.SetSpacingBefore(120);  // not marked as set by the style
  // Marks everything except bit 3 as set. The style's spacing of 120 is therefore ignored and the
  // merged result stays at 0 with its bit clear.
  TdxParagraphFormattingOptions styleOptions(TdxParagraphFormattingOptions::MaskAll & ~(1u << 3));
  merged.MergeCore(styleInfo, styleOptions);

  EXPECT_EQ(merged.Info().Alignment(), TdxRichEditParagraphAlignment::Center);
  EXPECT_EQ(merged.Info().FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(merged.Info().FirstLineIndent(), 360);
  EXPECT_EQ(merged.Info().LineSpacingType(), TSpacing::Exactly);
  EXPECT_EQ(merged.Info().LineSpacing(), 240.0f);
  EXPECT_EQ(merged.Info().SpacingBefore(), 0);
  EXPECT_FALSE(merged.Options().GetValue(TParagraphOption::UseSpacingBefore));
}

// --- paragraph properties on a document -------------------------------------------------------

namespace {

class TdxParagraphPropertiesTest : public ::testing::Test {
 protected:
  TdxRecordingDocumentModel Model;
  // Members are initialised in the order they are declared, and each one here is built from the
  // one above it. Reordering them would read a member before it exists.
  TdxCustomPieceTable* PieceTable = Model.MainPieceTable();
  TdxTestParagraphOwner Owner{PieceTable};
  TdxParagraphProperties& Props = Owner.Properties();
};

}  // namespace

TEST_F(TdxParagraphPropertiesTest, NewPropertiesSetNothingAndTheDocumentDefaultsSetEverything) {
  EXPECT_EQ(Props.Index(), 0);
  // The values come from the default item although no use bit is set, so a reader sees 200 but can
  // still tell that the paragraph did not choose it.
  EXPECT_EQ(Props.SpacingAfter(), 200);
  EXPECT_EQ(Props.LineSpacingType(), TSpacing::Multiple);
  EXPECT_EQ(Props.LineSpacing(), 1.15f);
  EXPECT_TRUE(Props.WidowOrphanControl());
  // Covers bits 0 to 21, one for each of the 22 options.
  for (int bit = 0; bit < 22; ++bit) EXPECT_FALSE(Props.UseVal(static_cast<TParagraphOption>(bit))) << bit;

  TdxParagraphProperties* defaults = Model.DefaultParagraphProperties();
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->Index(), TdxParagraphFormattingCache::DefaultParagraphFormattingOptionsItem);
  for (int bit = 0; bit < 22; ++bit) EXPECT_TRUE(defaults->UseVal(static_cast<TParagraphOption>(bit))) << bit;
  EXPECT_EQ(defaults->SpacingAfter(), 200);
}

TEST_F(TdxParagraphPropertiesTest, EqualValueRecordsOnlyWhileItsBitIsClear) {
  const int32_t undoCount = Model.UndoCount();
  // Writing the value already in effect still counts as a change here, because it turns an
  // inherited value into an explicit one. The second identical call finds the bit set and adds
  // neither an undo step nor a notification.
  Props.SetSpacingAfter(200);  // the current value, bit clear
  EXPECT_TRUE(Props.UseSpacingAfter());
  EXPECT_EQ(Model.UndoCount(), undoCount + 1);
  Props.SetSpacingAfter(200);
  EXPECT_EQ(Model.UndoCount(), undoCount + 1);
  EXPECT_EQ(Owner.ChangedCount, 1);
}

TEST_F(TdxParagraphPropertiesTest, TypesZeroTheirValuesAndShareTheirUseBits) {
  Props.SetFirstLineIndent(360);
  Props.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(Props.FirstLineIndent(), 0);
  Props.SetFirstLineIndent(360);
  EXPECT_EQ(Props.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_TRUE(Props.UseFirstLineIndentType());

  // The two use flags are compared before line spacing is set and again afterwards, since they
  // read the same bit and must agree in both states.
  EXPECT_EQ(Props.UseLineSpacingType(), Props.UseLineSpacing());
  Props.SetLineSpacingType(TSpacing::Exactly);
  EXPECT_EQ(Props.LineSpacing(), 0.0f);
  EXPECT_TRUE(Props.UseLineSpacingType() && Props.UseLineSpacing());
  Props.SetOutlineLevel(17);
  EXPECT_EQ(Props.OutlineLevel(), 1);
}

TEST_F(TdxParagraphPropertiesTest, EachSetterReportsTheActionsOfItsKind) {
  const struct {
    TdxDocumentModelChangeActions Expected;
    std::function<void(TdxParagraphProperties&)> Set;
  } cases[] = {
      {kAlignmentSet,
       [](TdxParagraphProperties& p) { p.SetAlignment(TdxRichEditParagraphAlignment::Center); }},
      {kIndentSet, [](TdxParagraphProperties& p) { p.SetLeftIndent(720); }},
      {kIndentSet, [](TdxParagraphProperties& p) { p.SetRightIndent(-10); }},
      {kIndentSet, [](TdxParagraphProperties& p) { p.SetFirstLineIndent(100); }},
      {kAlignmentSet, [](TdxParagraphProperties& p) { p.SetSpacingBefore(120); }},
      {kPageBreakSet, [](TdxParagraphProperties& p) { p.SetPageBreakBefore(true); }},
      {kAlignmentSet, [](TdxParagraphProperties& p) { p.SetKeepWithNext(true); }},
      {kAlignmentSet, [](TdxParagraphProperties& p) { p.SetBackColor(0xFF00FF00); }},
      {kAlignmentSet, [](TdxParagraphProperties& p) { p.SetTopBorder(TdxBorderInfo::Empty()); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n++);
    // A fresh owner per case keeps the changes of earlier cases out. The reports are cleared after
    // it is built, so exactly one report from the setter remains.
    TdxTestParagraphOwner owner(PieceTable);
    Model.Reports.clear();
    c.Set(owner.Properties());
    // Stops the test if the count is wrong, because the next line reads the first report.
    ASSERT_EQ(Model.Reports.size(), 1u);
    EXPECT_TRUE(Model.Reports[0].Actions == c.Expected);
  }
}

TEST_F(TdxParagraphPropertiesTest, RefusedValuesChangeNothing) {
  const int32_t undoCount = Model.UndoCount();
  // The exception comes before anything is recorded: the index stays 0 and no undo step is left
  // behind.
  EXPECT_THROW_MESSAGE(Props.SetSpacingBefore(-5), EdxRichEditException,
                       u"'-5' is not a valid value for 'SpacingBefore'");
  EXPECT_THROW(Props.SetLineSpacing(-1.0f), EdxRichEditException);
  EXPECT_EQ(Props.Index(), 0);
  EXPECT_EQ(Model.UndoCount(), undoCount);

  // A disabled capability behaves differently from a bad value: the setters return without
  // throwing and without changing anything.
  Model.DocumentCapabilities()->SetParagraphFormatting(TdxDocumentCapability::Disabled);
  Props.SetAlignment(TdxRichEditParagraphAlignment::Right);
  Props.SetLeftIndent(720);
  EXPECT_EQ(Props.Index(), 0);
  EXPECT_EQ(Model.UndoCount(), undoCount);
}

TEST_F(TdxParagraphPropertiesTest, EqualFormattingSharesAnIndexAndComparesByValueAcrossDocuments) {
  TdxTestParagraphOwner other(PieceTable);
  Props.SetAlignment(TdxRichEditParagraphAlignment::Center);
  other.Properties().SetAlignment(TdxRichEditParagraphAlignment::Center);
  // Equal formatting is stored once per document, so within one document comparing indices is
  // enough, and the hash code is simply the index.
  EXPECT_EQ(Props.Index(), other.Properties().Index());
  EXPECT_TRUE(Props.Equals(other.Properties()));
  EXPECT_EQ(Props.GetHashCode(), Props.Index());

  TdxRecordingDocumentModel secondModel;
  TdxTestParagraphOwner first(secondModel.MainPieceTable());
  first.Properties().SetKeepLinesTogether(true);  // so the equal value gets another index there
  TdxTestParagraphOwner foreign(secondModel.MainPieceTable());
  foreign.Properties().SetAlignment(TdxRichEditParagraphAlignment::Center);
  EXPECT_NE(foreign.Properties().Index(), Props.Index());
  // Indices of two documents mean nothing to each other, so here the formatting itself must be
  // compared: equal although the indices differ.
  EXPECT_TRUE(Props.Equals(foreign.Properties()));
  foreign.Properties().SetKeepWithNext(true);
  EXPECT_FALSE(Props.Equals(foreign.Properties()));
}

TEST_F(TdxParagraphPropertiesTest, MergeAndApplyPropertiesDiff) {
  Props.SetAlignment(TdxRichEditParagraphAlignment::Right);
  TdxTestParagraphOwner style(PieceTable);
  style.Properties().SetAlignment(TdxRichEditParagraphAlignment::Center);
  style.Properties().SetSpacingBefore(240);
  // The own alignment survives because it was already set; the spacing was not, so it is taken
  // from the style.
  Props.Merge(style.Properties());
  EXPECT_EQ(Props.Alignment(), TdxRichEditParagraphAlignment::Right);
  EXPECT_EQ(Props.SpacingBefore(), 240);

  TdxTestParagraphOwner target(PieceTable);
  TdxParagraphFormattingInfo targetInfo;
  TdxParagraphFormattingInfo sourceInfo;
  sourceInfo.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  sourceInfo.SetFirstLineIndent(360);
  // The source differs from the target in both the type and the indent. The type has to be applied
  // first, since writing it last would reset the indent from 360 to 0.
  TdxParagraphProperties::ApplyPropertiesDiff(target.Properties(), targetInfo, sourceInfo);
  EXPECT_EQ(target.Properties().FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(target.Properties().FirstLineIndent(), 360);
}

TEST_F(TdxParagraphPropertiesTest, AParagraphsChangeIsUndoneThroughItsIndex) {
  auto* paragraphs = Model.MainPieceTable()->Paragraphs();
  ASSERT_GT(paragraphs->Count(), 0);
  auto* paragraph = dynamic_cast<TdxSimpleParagraph*>(paragraphs->GetItemBase(0));
  ASSERT_NE(paragraph, nullptr);
  TdxParagraphProperties* properties = paragraph->ParagraphProperties();
  // Undo and redo move the properties between indices, so it is enough to remember the index to
  // prove that the old formatting is back.
  const int32_t before = properties->Index();
  properties->SetAlignment(TdxRichEditParagraphAlignment::Justify);
  // Reads through the paragraph again instead of the pointer held above, so the check covers what
  // the paragraph itself now reports.
  EXPECT_EQ(paragraph->ParagraphProperties()->Alignment(), TdxRichEditParagraphAlignment::Justify);
  Model.Undo();
  EXPECT_EQ(paragraph->ParagraphProperties()->Index(), before);
  Model.Redo();
  EXPECT_EQ(paragraph->ParagraphProperties()->Alignment(), TdxRichEditParagraphAlignment::Justify);
}
