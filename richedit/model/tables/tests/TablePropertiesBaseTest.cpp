/*
 * Checks how table, row and cell properties record which of their settings are explicitly used.
 * The record is a bit mask shared through a cache in the document. The first tests work on bare
 * masks and caches; the later ones change sub-objects of a small composite. A sub-object's value
 * and its bit in the owner's mask must change together, as one undo step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TablePropertiesBase.h"
#include "richedit/model/tables/TablePropertiesOptions.h"
#include "richedit/testing/PropertyTestSupport.h"

using A = TdxDocumentModelChangeAction;

namespace {

// A composite with three sub-objects: a preferred width, a top margin and a left border.
class TdxProbeTableProperties : public TdxPropertiesBase<TdxTablePropertiesOptions> {
 public:
  explicit TdxProbeTableProperties(TdxCustomPieceTable* APieceTable)
      : TdxPropertiesBase(APieceTable),
        Width(std::make_unique<TdxPreferredWidth>(APieceTable, this)),
        Top(std::make_unique<TdxTopMarginUnit>(APieceTable, this)),
        Border(std::make_unique<TdxLeftBorder>(APieceTable, this)) {
    OnObtainAffectedRange().Subscribe([](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
      AArgs.SetStart(0);
      AArgs.SetEnd(0);
    });
  }
  std::unique_ptr<TdxPreferredWidth> Width;
  std::unique_ptr<TdxTopMarginUnit> Top;
  std::unique_ptr<TdxLeftBorder> Border;

 protected:
  // Maps a property to the getter and setter of its use bit. A sub-object can mark itself only if
  // its property has a case here; GridAfter, for example, has none and reaches the base, which
  // throws.
  void GetAccessor(TdxProperties AProperty,
                   TdxBoolPropertyAccessor<TdxTablePropertiesOptions>& AAccessor) const override {
    using O = TdxTablePropertiesOptions;
    switch (AProperty) {
      case TdxProperties::PreferredWidth:
        AAccessor = AAccessor.Create(&O::UsePreferredWidth, &O::SetUsePreferredWidth);
        return;
      case TdxProperties::TopMargin:
        AAccessor = AAccessor.Create(&O::UseTopMargin, &O::SetUseTopMargin);
        return;
      case TdxProperties::LeftBorder:
        AAccessor = AAccessor.Create(&O::UseLeftBorder, &O::SetUseLeftBorder);
        return;
      default:
        TdxPropertiesBase::GetAccessor(AProperty, AAccessor);
    }
  }
  TdxUniqueItemsCache<TdxTablePropertiesOptions>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override {
    return *TdxDocumentCache::Of(ADocumentModel).TablePropertiesOptionsCache();
  }
  // Covers a change of the mask alone. The sub-objects bring their own actions, such as the
  // ResetPrimaryLayout that the bracket test finds in its first report.
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {A::Redraw}; }
};

}  // namespace

// The expected values add up from single bits: cell spacing 0x10 and avoid double borders 0x200000
// give 0x200010. The border group is the six bits 0x7E000, so setting it gives 0x27E010. Clearing
// the group and then setting inside vertical, 0x40000, gives 0x240010.
TEST(TdxTablePropertiesOptions, FlagsWriteTheirOwnBits) {
  TdxTablePropertiesOptions table;
  table.SetUseCellSpacing(true);
  table.SetUseAvoidDoubleBorders(true);
  EXPECT_EQ(table.Value(), 0x200010);
  table.SetUseBorders(true);
  EXPECT_EQ(table.Value(), 0x27E010);
  table.SetUseBorders(false);
  table.SetUseInsideVerticalBorder(true);
  EXPECT_TRUE(table.UseBorders());  // any one of the six reads as the group
  EXPECT_EQ(table.Value(), 0x240010);

  TdxTableCellPropertiesOptions cell;
  cell.SetUseCellConditionalFormatting(true);
  cell.SetUseShading(true);
  EXPECT_EQ(cell.Value(), 0x400800);
  TdxTableRowPropertiesOptions row;
  row.SetUseHeader(true);
  row.SetUseTableRowAlignment(true);
  EXPECT_EQ(row.Value(), 0x500);
  // GetVal is true if any bit of the mask is set, not all of them: 0x500 and 0x401 share 0x400,
  // while 0x500 and 0x200 share nothing.
  EXPECT_TRUE(row.GetVal(0x401));
  EXPECT_FALSE(row.GetVal(0x200));
}

// For a cell that is not a border cell, left and right turn into inside vertical (0x40000), top
// and bottom into inside horizontal (0x20000). Other bits pass through: 0x10001 becomes 0x20001,
// with the bottom border replaced and margin bit 0x1 kept. For a border cell the mask stays as it
// is.
TEST(TdxTablePropertiesOptions, OuterOrInsideAsksInnerCellsForTheInsideBorders) {
  struct Case {
    int32_t Mask;
    bool IsBorderCell;
    int32_t Expected;
  };
  for (const Case& c :
       {Case{0x2000, false, 0x40000}, Case{0x18000, false, 0x20000}, Case{0x1E000, false, 0x60000},
        Case{0x1E000, true, 0x1E000}, Case{0x10001, false, 0x20001}, Case{0x1, false, 0x1}}) {
    SCOPED_TRACE(c.Mask);
    EXPECT_EQ(TdxTablePropertiesOptions::OuterOrInside(c.Mask, c.IsBorderCell), c.Expected);
  }
}

TEST(TdxTablePropertiesOptions, NewDocumentCachesHoldTheEmptyAndTheFullMask) {
  TdxDocumentModel model;
  // A fresh cache holds exactly the two fixed masks; a new document's caches start with them too
  // (its built-in table styles add their own masks after them).
  EXPECT_EQ(TdxTablePropertiesOptionsCache(model.UnitConverter()).Count(), 2);
  EXPECT_EQ(TdxTableRowPropertiesOptionsCache(model.UnitConverter()).Count(), 2);
  EXPECT_EQ(TdxTableCellPropertiesOptionsCache(model.UnitConverter()).Count(), 2);
  const TdxDocumentCache& cache = TdxDocumentCache::Of(&model);
  EXPECT_EQ(cache.TablePropertiesOptionsCache()->GetItem(0).Value(), 0);
  EXPECT_EQ(cache.TablePropertiesOptionsCache()->GetItem(1).Value(), 0x7FFFFFFF);
  EXPECT_EQ(cache.TableRowPropertiesOptionsCache()->GetItem(1).Value(), 0x07FFFFFF);
  EXPECT_EQ(cache.TableCellPropertiesOptionsCache()->GetItem(0).Value(), 0);
  EXPECT_EQ(cache.TableCellPropertiesOptionsCache()->GetItem(1).Value(), 0x07FFFFFF);
  // Equal masks share one item.
  TdxTablePropertiesOptions all(0x7FFFFFFF);
  EXPECT_EQ(cache.TablePropertiesOptionsCache()->GetItemIndex(all), 1);
}

// Two things change here, the width and bit 0x100 in the owner's mask, yet the undo count grows by
// one. Undo and redo must move both, or a width of 1440 could remain without being marked as used.
TEST(TdxPropertiesBase, SubObjectChangeSetsItsUseBitInOneUndoStep) {
  TdxRecordingDocumentModel model;
  TdxProbeTableProperties properties(model.MainPart());
  const int32_t undoBefore = model.UndoCount();
  properties.Width->SetValue(1440);
  EXPECT_TRUE(properties.Info().UsePreferredWidth());
  EXPECT_FALSE(properties.Info().UseTopMargin());
  EXPECT_EQ(model.UndoCount(), undoBefore + 1);

  model.Undo();
  EXPECT_EQ(properties.Width->Value(), 0);
  EXPECT_EQ(properties.Info().Value(), 0);
  model.Redo();
  EXPECT_EQ(properties.Width->Value(), 1440);
  EXPECT_EQ(properties.Info().Value(), 0x100);
}

// Assigning the default still makes the value explicit, so marking the bit must not depend on the
// value having changed. The undo check shows that the bit alone is recorded too.
TEST(TdxPropertiesBase, EqualValueStillMarksThePropertyUsed) {
  TdxRecordingDocumentModel model;
  TdxProbeTableProperties properties(model.MainPart());
  properties.Top->SetValue(0);  // the default value
  EXPECT_TRUE(properties.Info().UseTopMargin());
  model.Undo();
  EXPECT_FALSE(properties.Info().UseTopMargin());
}

// Left border 0x2000 and preferred width 0x100 give 0x2100; the reset removes 0x2000 but leaves
// the stored width of 20. A reader must therefore check the use bit before relying on a border's
// value.
TEST(TdxPropertiesBase, ResetBorderClearsOnlyTheUseBit) {
  TdxRecordingDocumentModel model;
  TdxProbeTableProperties properties(model.MainPart());
  properties.Border->SetWidth(20);
  properties.Width->SetValue(100);
  EXPECT_EQ(properties.Info().Value(), 0x2100);
  properties.Border->ResetBorder();
  EXPECT_EQ(properties.Info().Value(), 0x100);
  EXPECT_EQ(properties.Border->Width(), 20);
  properties.Border->ResetBorder();  // a second reset changes nothing
  EXPECT_EQ(properties.Info().Value(), 0x100);
}

// Brackets nest, and the outermost end sends the reports and completes the undo step. Both bits
// reach the mask: 0x100 for the width and 0x4 for the top margin.
TEST(TdxPropertiesBase, PropertiesUpdateIsOneStepWithOneChangeReport) {
  TdxRecordingDocumentModel model;
  TdxProbeTableProperties properties(model.MainPart());
  const int32_t undoBefore = model.UndoCount();
  model.Reports.clear();
  properties.BeginPropertiesUpdate();
  properties.BeginPropertiesUpdate();
  properties.Width->SetValue(500);
  properties.Top->SetValue(60);
  properties.EndPropertiesUpdate();
  EXPECT_TRUE(model.Reports.empty());  // still inside the outer bracket
  properties.EndPropertiesUpdate();
  EXPECT_EQ(properties.Info().Value(), 0x104);
  EXPECT_EQ(model.UndoCount(), undoBefore + 1);
  // One report for the sub-objects' collected changes, one for the mask itself.
  ASSERT_EQ(model.Reports.size(), 2u);
  EXPECT_TRUE(model.Reports[0].Actions.Contains(A::ResetPrimaryLayout));

  model.Undo();
  EXPECT_EQ(properties.Info().Value(), 0);
  EXPECT_EQ(properties.Width->Value(), 0);
  EXPECT_EQ(properties.Top->Value(), 0);
  properties.EndPropertiesUpdate();  // unbalanced: nothing happens
  EXPECT_EQ(model.History()->TransactionLevel(), 0);
}

// The lookup for GridAfter falls through to the base and throws before the mask is touched, which
// the final check on the value 0 confirms.
TEST(TdxPropertiesBase, UnmappedPropertyIsAnInternalError) {
  TdxDocumentModel model;
  TdxProbeTableProperties properties(model.MainPart());
  std::unique_ptr<TdxTablePropertiesOptions> owned;
  EXPECT_THROW_MESSAGE(properties.CreateOptionsWithUse(TdxProperties::GridAfter, owned), platform::Exception,
                       u"ThrowInternalException");
  EXPECT_EQ(properties.Info().Value(), 0);
}
