#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/PropertyTestSupport.h"

namespace {

// An owner that leaves the history item to the properties object itself.
class TdxPlainCellOwner : public IdxCellPropertiesOwner {
 public:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties*) override {
    ++Calls;
    return nullptr;
  }
  int32_t Calls = 0;
};

using C = TdxRichEditConditionalTableStyleFormattingType;

}  // namespace

TEST(TdxTableCellProperties, NewPropertiesHoldTheDefaults) {
  TdxDocumentModel model;
  TdxPlainCellOwner owner;
  TdxTableCellProperties cell(model.MainPart(), &owner);
  EXPECT_EQ(cell.UseValue(), 0);
  EXPECT_EQ(cell.ColumnSpan(), 1);
  EXPECT_EQ(cell.VerticalAlignment(), TdxVerticalAlignment::Top);
  EXPECT_EQ(cell.Shading(), TdxShadingPattern::Clear);
  EXPECT_TRUE(cell.CellConditionalFormatting().Contains(C::WholeTable));
  EXPECT_EQ(cell.CellConditionalFormatting().Count(), 1u);
  EXPECT_THROW(TdxTableCellProperties(model.MainPart(), nullptr), platform::ArgumentException);
}

TEST(TdxTableCellProperties, SettersMarkTheirFlagsAndUndoRestores) {
  struct Case {
    const char* Name;
    void (*Set)(TdxTableCellProperties&);
    int32_t Mask;
  };
  const Case cases[] = {
      {"shading, equal value", [](TdxTableCellProperties& P) { P.SetShading(TdxShadingPattern::Clear); },
       0x400000},
      {"no wrap", [](TdxTableCellProperties& P) { P.SetNoWrap(true); }, 0x4},
      {"vertical alignment",
       [](TdxTableCellProperties& P) { P.SetVerticalAlignment(TdxVerticalAlignment::Center); }, 0x200},
      {"column span has no bit", [](TdxTableCellProperties& P) { P.SetColumnSpan(2); }, 0},
      {"vertical merging has no bit",
       [](TdxTableCellProperties& P) { P.SetVerticalMerging(TdxMergingState::Restart); }, 0},
      {"foreground", [](TdxTableCellProperties& P) { P.SetForegroundColor(0xFF112233); }, 0x200000},
      {"preferred width", [](TdxTableCellProperties& P) { P.PreferredWidth()->SetValue(2000); }, 0x1},
      {"bottom margin", [](TdxTableCellProperties& P) { P.CellMargins()->Bottom()->SetValue(20); }, 0x80},
      {"diagonal", [](TdxTableCellProperties& P) { P.Borders()->TopRightDiagonalBorder()->SetWidth(4); },
       0x80000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxRecordingDocumentModel model;
    TdxPlainCellOwner owner;
    TdxTableCellProperties cell(model.MainPart(), &owner);
    const int32_t before = model.UndoCount();
    const int32_t generalIndex = cell.GeneralSettings()->Index();
    c.Set(cell);
    EXPECT_EQ(cell.UseValue(), c.Mask);
    EXPECT_FALSE(cell.GetUse(0x400));  // bit 10 belongs to no property
    EXPECT_EQ(model.UndoCount(), before + 1);
    model.Undo();
    EXPECT_EQ(cell.UseValue(), 0);
    EXPECT_EQ(cell.GeneralSettings()->Index(), generalIndex);
    model.Redo();
    EXPECT_EQ(cell.UseValue(), c.Mask);
  }
}

TEST(TdxTableCellProperties, ColumnSpanBelowOneIsRefused) {
  TdxDocumentModel model;
  TdxPlainCellOwner owner;
  TdxTableCellProperties cell(model.MainPart(), &owner);
  for (int32_t bad : {0, -5}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(cell.SetColumnSpan(bad), EdxRichEditException,
                         platform::Format(u"'%d' is not a valid value for 'ColumnSpan'", {bad}));
  }
  EXPECT_EQ(cell.ColumnSpan(), 1);
  EXPECT_EQ(cell.UseValue(), 0);
  EXPECT_EQ(model.History()->TransactionLevel(), 0);
}

TEST(TdxTableCellProperties, CopyWithinAndAcrossDocuments) {
  TdxDocumentModel model;
  TdxPlainCellOwner owner;
  TdxTableCellProperties source(model.MainPart(), &owner);
  TdxTableCellGeneralSettingsInfo merged;
  merged.SetHorizontalMerging(TdxMergingState::Restart);
  merged.SetNoWrap(true);
  source.GeneralSettings()->CopyFrom(merged);
  source.SetBackgroundColor(0xFFABCDEF);
  source.Borders()->LeftBorder()->SetWidth(6);

  TdxTableCellProperties sameDocument(model.MainPart(), &owner);
  sameDocument.CopyFrom(source);
  EXPECT_EQ(sameDocument.UseValue(), source.UseValue());
  EXPECT_EQ(sameDocument.BackgroundColor(), 0xFFABCDEFu);
  EXPECT_TRUE(sameDocument.NoWrap());
  EXPECT_EQ(sameDocument.HorizontalMerging(), TdxMergingState::None);  // kept within one document
  EXPECT_EQ(sameDocument.Borders()->LeftBorder()->Width(), 6);

  TdxDocumentModel other;
  TdxTableCellProperties otherDocument(other.MainPart(), &owner);
  otherDocument.CopyFrom(source);
  EXPECT_EQ(otherDocument.HorizontalMerging(), TdxMergingState::Restart);  // the whole info across documents
  EXPECT_EQ(otherDocument.UseValue(), source.UseValue());
  EXPECT_EQ(otherDocument.Borders()->LeftBorder()->Width(), 6);
}

TEST(TdxTableCellProperties, MergeSkipsShadingAndKeepsOwnValues) {
  TdxDocumentModel model;
  TdxPlainCellOwner owner;
  TdxTableCellProperties source(model.MainPart(), &owner);
  source.SetShading(TdxShadingPattern::Pct50);
  source.SetTextDirection(TdxTextDirection::BottomToTopLeftToRight);
  source.SetFitText(true);
  source.SetCellConditionalFormatting(TdxRichEditConditionalTableStyleFormattingTypes{C::FirstRow});
  TdxTableCellProperties target(model.MainPart(), &owner);
  target.SetFitText(false);
  target.Merge(source);
  EXPECT_EQ(target.Shading(), TdxShadingPattern::Clear);
  EXPECT_FALSE(target.UseShading());
  EXPECT_FALSE(target.FitText());
  EXPECT_EQ(target.TextDirection(), TdxTextDirection::BottomToTopLeftToRight);
  EXPECT_TRUE(target.CellConditionalFormatting().Contains(C::FirstRow));
  EXPECT_EQ(target.UseValue(), 0x8 | 0x100 | 0x800);
}

TEST(TdxTableCellProperties, OwnerIsAskedForTheHistoryItem) {
  TdxRecordingDocumentModel model;
  TdxPlainCellOwner owner;
  TdxTableCellProperties cell(model.MainPart(), &owner);
  cell.SetHideCellMark(true);
  EXPECT_EQ(owner.Calls, 1);
  model.Undo();
  EXPECT_FALSE(cell.UseHideCellMark());
  std::unique_ptr<TdxTableCellPropertiesOptions> owned;
  EXPECT_THROW_MESSAGE(cell.CreateOptionsWithUse(TdxProperties::TableIndent, owned), platform::Exception,
                       u"ThrowInternalException");
}

TEST(TdxTableRowProperties, DefaultsSettersAndErrors) {
  TdxRecordingDocumentModel model;
  TdxTableRowProperties row(model.MainPart());
  EXPECT_EQ(row.Info().Value(), 0);
  EXPECT_EQ(row.TableRowAlignment(), TdxRichEditTableRowAlignment::Left);
  EXPECT_EQ(row.Height()->Type(), TdxHeightUnitType::Auto);
  EXPECT_EQ(row.GridBefore(), 0);

  for (auto [name, set] : {std::pair<const char16_t*, void (*)(TdxTableRowProperties&)>{
                               u"GridAfter", [](TdxTableRowProperties& R) { R.SetGridAfter(-1); }},
                           {u"GridBefore", [](TdxTableRowProperties& R) { R.SetGridBefore(-1); }}}) {
    EXPECT_THROW_MESSAGE(set(row), EdxRichEditException,
                         String(u"'-1' is not a valid value for '") + name + u"'");
  }
  EXPECT_EQ(row.Info().Value(), 0);

  const int32_t infoIndex = row.GeneralSettings()->Index();
  row.SetHeader(false);  // equal value: marked, no new info
  EXPECT_TRUE(row.UseHeader());
  EXPECT_EQ(row.GeneralSettings()->Index(), infoIndex);
  row.Height()->SetValue(300);
  row.WidthAfter()->SetValue(100);
  row.CellSpacing()->SetValue(15);
  EXPECT_EQ(row.Info().Value(), 0x400 | 0x1 | 0x40 | 0x80);
  EXPECT_FALSE(row.GetUse(0x200));
  model.Undo();
  EXPECT_FALSE(row.UseCellSpacing());
  EXPECT_EQ(row.CellSpacing()->Value(), 0);
}

TEST(TdxTableRowProperties, MergeAndCopy) {
  TdxDocumentModel model;
  TdxTableRowProperties source(model.MainPart());
  source.SetHideCellMark(false);  // used, with the value false
  source.SetGridBefore(2);
  source.Height()->SetType(TdxHeightUnitType::Exact);
  TdxTableRowProperties target(model.MainPart());
  TdxTableRowGeneralSettingsInfo values;
  values.SetHideCellMark(true);
  values.SetCantSplit(true);
  target.GeneralSettings()->CopyFrom(values);  // values without use flags
  target.Merge(source);
  EXPECT_FALSE(target.HideCellMark());
  EXPECT_TRUE(target.UseHideCellMark());
  EXPECT_TRUE(target.CantSplit());  // the source does not use it: left alone
  EXPECT_FALSE(target.UseCantSplit());
  EXPECT_EQ(target.GridBefore(), 2);
  EXPECT_EQ(target.Height()->Type(), TdxHeightUnitType::Exact);

  TdxDocumentModel other;
  TdxTableRowProperties copy(other.MainPart());
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Info().Value(), source.Info().Value());
  EXPECT_EQ(copy.GridBefore(), 2);
  EXPECT_EQ(copy.Height()->Type(), TdxHeightUnitType::Exact);
  copy.ResetUse(0x8);
  EXPECT_FALSE(copy.UseGridBefore());
  EXPECT_TRUE(copy.UseHeight());
  copy.ResetAllUse();
  EXPECT_EQ(copy.Info().Value(), 0);
}

TEST(TdxTableRowProperties, BatchActionsOfTheWidths) {
  TdxRecordingDocumentModel model;
  TdxTableRowProperties row(model.MainPart());
  row.OnObtainAffectedRange().Subscribe([](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
    AArgs.SetStart(0);
    AArgs.SetEnd(0);
  });
  model.Reports.clear();
  row.WidthBefore()->BeginUpdate();
  row.WidthBefore()->SetValue(10);
  row.WidthBefore()->EndUpdate();
  for (const TdxReportedChange& report : model.Reports) EXPECT_TRUE(report.Actions.Empty());
  model.Reports.clear();
  row.CellSpacing()->BeginUpdate();
  row.CellSpacing()->SetValue(10);
  row.CellSpacing()->EndUpdate();
  // The mask change reports nothing; the spacing's own change reports the width-unit set.
  ASSERT_EQ(model.Reports.size(), 2u);
  EXPECT_TRUE(model.Reports[0].Actions.Empty());
  EXPECT_EQ(model.Reports[1].Actions, TableWidthUnitChangeActions());
}
