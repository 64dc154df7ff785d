/*
 * Checks table properties and their borders, floating position and combined cell borders through
 * their public setters, copies and merges. Setting a value also marks a bit in the owner's mask,
 * and the tests compare that mask with exact numbers. Copy and merge then use the marks to decide
 * what counts as set. A small cell-level owner stands beside the table because cells number their
 * border bits differently and have diagonals. Where undo matters, a recording model counts the
 * steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/PropertyTestSupport.h"

namespace {

// A cell-level owner of borders, enough to show the cell masks and the diagonals.
class TdxProbeCellBordersOwner : public TdxPropertiesBase<TdxTableCellPropertiesOptions>,
                                 public IdxPropertiesContainerWithMask {
 public:
  // The borders get this object as their owner, so setting a border's width ends up in this
  // object's mask through GetAccessor below.
  explicit TdxProbeCellBordersOwner(TdxCustomPieceTable* APieceTable)
      : TdxPropertiesBase(APieceTable), Borders(std::make_unique<TdxTableCellBorders>(APieceTable, this)) {}
  std::unique_ptr<TdxTableCellBorders> Borders;
  // The mask is tested as given, so callers must pass cell bits: 0x4000 is the top border of a
  // cell, while a table uses 0x8000 for it.
  bool GetUse(int32_t AMask) const override { return Info().GetVal(AMask); }
  IdxPropertiesContainer* PropertiesContainer() override { return this; }

 protected:
  // Covers the six borders a table also has and the two diagonals. A border type without a case
  // here could not be marked as used, because the base has to answer for it.
  void GetAccessor(TdxProperties AProperty,
                   TdxBoolPropertyAccessor<TdxTableCellPropertiesOptions>& AAccessor) const override {
    using O = TdxTableCellPropertiesOptions;
    using P = TdxProperties;
    switch (AProperty) {
      case P::LeftBorder:
        AAccessor = AAccessor.Create(&O::UseLeftBorder, &O::SetUseLeftBorder);
        return;
      case P::RightBorder:
        AAccessor = AAccessor.Create(&O::UseRightBorder, &O::SetUseRightBorder);
        return;
      case P::TopBorder:
        AAccessor = AAccessor.Create(&O::UseTopBorder, &O::SetUseTopBorder);
        return;
      case P::BottomBorder:
        AAccessor = AAccessor.Create(&O::UseBottomBorder, &O::SetUseBottomBorder);
        return;
      case P::InsideHorizontalBorder:
        AAccessor = AAccessor.Create(&O::UseInsideHorizontalBorder, &O::SetUseInsideHorizontalBorder);
        return;
      case P::InsideVerticalBorder:
        AAccessor = AAccessor.Create(&O::UseInsideVerticalBorder, &O::SetUseInsideVerticalBorder);
        return;
      case P::TopLeftDiagonalBorder:
        AAccessor = AAccessor.Create(&O::UseTopLeftDiagonalBorder, &O::SetUseTopLeftDiagonalBorder);
        return;
      case P::TopRightDiagonalBorder:
        AAccessor = AAccessor.Create(&O::UseTopRightDiagonalBorder, &O::SetUseTopRightDiagonalBorder);
        return;
      default:
        TdxPropertiesBase::GetAccessor(AProperty, AAccessor);
    }
  }
  TdxUniqueItemsCache<TdxTableCellPropertiesOptions>& GetCache(
      TdxCustomDocumentModel* AModel) const override {
    return *TdxDocumentCache::Of(AModel).TableCellPropertiesOptionsCache();
  }
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
};

}  // namespace

TEST(TdxTableProperties, NewPropertiesUseNothingAndHoldTheDefaults) {
  TdxDocumentModel model;
  TdxTableProperties properties(model.MainPart());
  // One bit set anywhere in the 31-bit mask would make this true, so the check covers all flags at
  // once.
  EXPECT_FALSE(properties.GetUse(0x7FFFFFFF));
  EXPECT_EQ(properties.UseValue(), 0);
  EXPECT_EQ(properties.TableLayout(), TdxRichEditTableLayoutType::Autofit);
  EXPECT_EQ(properties.TableAlignment(), TdxRichEditTableRowAlignment::Left);
  EXPECT_EQ(properties.TableStyleColBandSize(), 1);
  EXPECT_EQ(properties.TableStyleRowBandSize(), 1);
  EXPECT_TRUE(properties.IsTableOverlap());
  EXPECT_FALSE(properties.AvoidDoubleBorders());
  EXPECT_TRUE(properties.TableLook().Empty());
  EXPECT_EQ(properties.FloatingPosition()->HorizontalAnchor(), TdxHorizontalAnchorTypes::Page);
  EXPECT_EQ(properties.FloatingPosition()->TextWrapping(), TdxTextWrapping::Never);
  EXPECT_EQ(properties.Borders()->TopBorder()->Style(), TdxBorderLineStyle::Nil);
}

// Comparing the whole mask also proves that a setter marks no other flag. Two rows assign the
// value already held, since even that must mark the flag and cost one undo step. The floating
// position has a single bit, 0x1000, for all its fields, so two different setters expect the same
// mask.
TEST(TdxTableProperties, EverySetterMarksItsFlagInOneUndoStep) {
  struct Case {
    const char* Name;
    void (*Set)(TdxTableProperties&);
    int32_t Mask;
  };
  const Case cases[] = {
      {"layout, equal value",
       [](TdxTableProperties& P) { P.SetTableLayout(TdxRichEditTableLayoutType::Autofit); }, 0x40},
      {"alignment", [](TdxTableProperties& P) { P.SetTableAlignment(TdxRichEditTableRowAlignment::Center); },
       0x100000},
      {"row band", [](TdxTableProperties& P) { P.SetTableStyleRowBandSize(2); }, 0x400},
      {"avoid double", [](TdxTableProperties& P) { P.SetAvoidDoubleBorders(true); }, 0x200000},
      {"background", [](TdxTableProperties& P) { P.SetBackgroundColor(0xFF00FF00); }, 0x80000},
      {"cell spacing", [](TdxTableProperties& P) { P.CellSpacing()->SetValue(30); }, 0x10},
      {"indent", [](TdxTableProperties& P) { P.TableIndent()->SetType(TdxWidthUnitType::ModelUnits); }, 0x20},
      {"left margin", [](TdxTableProperties& P) { P.CellMargins()->Left()->SetValue(108); }, 0x1},
      {"floating, equal value", [](TdxTableProperties& P) { P.FloatingPosition()->SetLeftFromText(0); },
       0x1000},
      {"floating",
       [](TdxTableProperties& P) { P.FloatingPosition()->SetVerticalAlign(TdxVerticalAlignMode::Top); },
       0x1000},
      {"inside border", [](TdxTableProperties& P) { P.Borders()->InsideVerticalBorder()->SetWidth(10); },
       0x40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh model per case keeps marks and undo steps from one setter out of the next
    // comparison.
    TdxRecordingDocumentModel model;
    TdxTableProperties properties(model.MainPart());
    const int32_t before = model.UndoCount();
    c.Set(properties);
    EXPECT_EQ(properties.UseValue(), c.Mask);
    EXPECT_EQ(model.UndoCount(), before + 1);
    model.Undo();
    EXPECT_EQ(properties.UseValue(), 0);
    model.Redo();
    EXPECT_EQ(properties.UseValue(), c.Mask);
  }
}

// The value is checked before anything is stored, so neither the mask nor the default of 1
// changes. The message for the column setter says 'TableStyleColumnBandSize', which is not spelled
// like the method.
TEST(TdxTableProperties, NegativeBandSizeIsRefusedAndChangesNothing) {
  TdxDocumentModel model;
  TdxTableProperties properties(model.MainPart());
  EXPECT_THROW_MESSAGE(properties.SetTableStyleColBandSize(-1), EdxRichEditException,
                       u"'-1' is not a valid value for 'TableStyleColumnBandSize'");
  EXPECT_THROW_MESSAGE(properties.SetTableStyleRowBandSize(-3), EdxRichEditException,
                       u"'-3' is not a valid value for 'TableStyleRowBandSize'");
  EXPECT_EQ(properties.UseValue(), 0);
  EXPECT_EQ(properties.TableStyleColBandSize(), 1);
  properties.SetTableStyleRowBandSize(0);  // zero is a stored value; banding treats it as one
  EXPECT_EQ(properties.TableStyleRowBandSize(), 0);
}

// Copying replaces the target's state instead of adding to it. The alignment goes from Right to
// the source's default Left, and its bit 0x100000 disappears, leaving 0x10 from the source. All of
// this is one undo step, so a single undo brings back the old alignment, mask and cell spacing
// together.
TEST(TdxTableProperties, CopyFromTakesTheValuesAndExactlyTheSourceMask) {
  TdxRecordingDocumentModel model;
  TdxTableProperties source(model.MainPart());
  source.CellSpacing()->SetValue(40);
  TdxTableProperties target(model.MainPart());
  target.SetTableAlignment(TdxRichEditTableRowAlignment::Right);
  const int32_t before = model.UndoCount();
  target.CopyFrom(source);
  EXPECT_EQ(target.UseValue(), 0x10);  // only the cell spacing, although all settings were assigned
  EXPECT_EQ(target.CellSpacing()->Value(), 40);
  EXPECT_EQ(target.TableAlignment(), TdxRichEditTableRowAlignment::Left);
  EXPECT_EQ(model.UndoCount(), before + 1);
  model.Undo();
  EXPECT_EQ(target.UseValue(), 0x100000);
  EXPECT_EQ(target.TableAlignment(), TdxRichEditTableRowAlignment::Right);
  EXPECT_EQ(target.CellSpacing()->Value(), 0);
}

// An index means something only within the caches of its own document, so copying between
// documents has to carry the values over. The closing address check shows that the copied floating
// position is an item of the target's cache.
TEST(TdxTableProperties, CopyFromAnotherDocumentCopiesValues) {
  TdxDocumentModel sourceModel;
  TdxTableProperties source(sourceModel.MainPart());
  source.SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  source.Borders()->TopBorder()->SetWidth(15);
  source.FloatingPosition()->SetTableVerticalPosition(720);
  TdxDocumentModel model;
  TdxTableProperties target(model.MainPart());
  target.CopyFrom(source);
  EXPECT_EQ(target.UseValue(), source.UseValue());
  EXPECT_EQ(target.TableLayout(), TdxRichEditTableLayoutType::Fixed);
  EXPECT_EQ(target.Borders()->TopBorder()->Width(), 15);
  EXPECT_EQ(target.FloatingPosition()->TableVerticalPosition(), 720);
  // Interned in the target's own caches.
  EXPECT_EQ(&TdxDocumentCache::Of(&model).TableFloatingPositionInfoCache()->GetItem(
                target.FloatingPosition()->Index()),
            &target.FloatingPosition()->Info());
}

// The final mask is the target's own alignment bit 0x100000 plus three taken from the source:
// layout 0x40, preferred width 0x100 and left border 0x2000. The source's 0x200000 for avoiding
// double borders is missing on purpose.
TEST(TdxTableProperties, MergeFillsOnlyWhatThisSideDoesNotSet) {
  TdxDocumentModel model;
  TdxTableProperties source(model.MainPart());
  source.SetAvoidDoubleBorders(true);
  source.SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  source.SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  source.PreferredWidth()->SetValue(5000);
  source.Borders()->LeftBorder()->SetWidth(8);
  TdxTableProperties target(model.MainPart());
  target.SetTableAlignment(TdxRichEditTableRowAlignment::Right);
  target.Merge(source);
  EXPECT_EQ(target.TableAlignment(), TdxRichEditTableRowAlignment::Right);  // own value kept
  EXPECT_EQ(target.TableLayout(), TdxRichEditTableLayoutType::Fixed);
  EXPECT_EQ(target.PreferredWidth()->Value(), 5000);
  EXPECT_EQ(target.Borders()->LeftBorder()->Width(), 8);
  EXPECT_FALSE(target.UseAvoidDoubleBorders());  // takes no part in the merge
  EXPECT_FALSE(target.AvoidDoubleBorders());
  EXPECT_EQ(target.UseValue(), 0x100000 | 0x40 | 0x100 | 0x2000);
}

TEST(TdxTableProperties, ResetUseAndUseValue) {
  TdxRecordingDocumentModel model;
  TdxTableProperties properties(model.MainPart());
  // Writes the mask without setting any values: six border bits, cell spacing and left margin,
  // 0x7E011 in total. Resetting 0x7E000 leaves 0x11.
  properties.SetUseValue(0x7E000 | 0x10 | 0x1);
  EXPECT_TRUE(properties.Borders()->UseInsideHorizontalBorder());
  properties.ResetUse(0x7E000);
  EXPECT_EQ(properties.UseValue(), 0x11);
  properties.ResetAllUse();
  EXPECT_EQ(properties.UseValue(), 0);
  // The empty mask is the first item of the document's cache, so resetting everything must lead
  // back to index 0. The undo below takes back just that last reset.
  EXPECT_EQ(properties.Index(), 0);
  model.Undo();
  EXPECT_EQ(properties.UseValue(), 0x11);
}

// Both objects live in one document, which is what makes their indexes comparable. Setting the
// indent on one side is enough to end the equality.
TEST(TdxTableProperties, AreSameComparesCacheIndexes) {
  TdxDocumentModel model;
  TdxTableProperties a(model.MainPart());
  TdxTableProperties b(model.MainPart());
  EXPECT_TRUE(a.AreSame(b));
  a.Borders()->BottomBorder()->SetColor(0xFF0000FF);
  b.Borders()->BottomBorder()->SetColor(0xFF0000FF);
  EXPECT_TRUE(a.AreSame(b));  // equal values share one item
  EXPECT_TRUE(a.Borders()->AreSame(*b.Borders()));
  b.TableIndent()->SetValue(5);
  EXPECT_FALSE(a.AreSame(b));
}

TEST(TdxTableFloatingPosition, CompareToIgnoresRightDistanceAndWrapping) {
  TdxDocumentModel model;
  // Built without an owner, the positions have no mask to mark, so this test is about their values
  // alone.
  TdxTableFloatingPosition a(model.MainPart(), nullptr);
  TdxTableFloatingPosition b(model.MainPart(), nullptr);
  b.SetTextWrapping(TdxTextWrapping::Around);
  b.SetRightFromText(144);
  // Different indexes do not imply different positions for CompareTo: wrapping and the right
  // distance differ here, yet it returns true. A top distance of 1 against 0 does count, and null
  // compares as different.
  EXPECT_TRUE(a.CompareTo(&b));
  EXPECT_NE(a.Index(), b.Index());  // different infos in the cache
  b.SetTopFromText(1);
  EXPECT_FALSE(a.CompareTo(&b));
  EXPECT_FALSE(a.CompareTo(nullptr));
  EXPECT_TRUE(a.Info().IsHorizontalAbsolutePositionUse());
  b.SetHorizontalAlign(TdxHorizontalAlignMode::Center);
  EXPECT_TRUE(b.IsHorizontalRelativePositionUse());
}

// Unlike copying whole table properties, copying borders skips those the source does not use. The
// right border still stores a width of 30 after its reset, but the target's stays 0 and the mask
// gets only the left bit 0x2000.
TEST(TdxTableBorders, CopyTakesOnlyTheBordersTheSourceUses) {
  TdxDocumentModel model;
  TdxTableProperties source(model.MainPart());
  source.Borders()->LeftBorder()->SetWidth(20);
  source.Borders()->RightBorder()->SetWidth(30);
  source.Borders()->RightBorder()->ResetBorder();  // value kept, no longer used
  TdxTableProperties target(model.MainPart());
  target.Borders()->CopyFrom(*source.Borders());
  EXPECT_EQ(target.Borders()->LeftBorder()->Width(), 20);
  EXPECT_EQ(target.Borders()->RightBorder()->Width(), 0);
  EXPECT_EQ(target.UseValue(), 0x2000);
}

TEST(TdxTableCellBorders, MasksAndDiagonals) {
  TdxDocumentModel model;
  TdxProbeCellBordersOwner cell(model.MainPart());
  TdxTableProperties table(model.MainPart());
  cell.Borders->TopBorder()->SetWidth(5);
  table.Borders()->TopBorder()->SetWidth(5);
  EXPECT_EQ(cell.Info().Value(), 0x4000);  // a cell's top border is bit 14
  EXPECT_EQ(table.UseValue(), 0x8000);     // a table's is bit 15
  EXPECT_TRUE(cell.Borders->UseTopBorder());

  cell.Borders->TopLeftDiagonalBorder()->SetWidth(3);
  table.Borders()->BottomBorder()->SetWidth(9);
  // Merging across levels has to translate the bits: the bottom border is 0x10000 in the table but
  // 0x8000 in the cell. The table has no diagonals, so the cell's stays as it was. The result is
  // 0x4C000, in which 0x40000 means the top-left diagonal, although the same bit in a table is the
  // inside vertical border.
  cell.Borders->Merge(*table.Borders());
  EXPECT_EQ(cell.Borders->BottomBorder()->Width(), 9);
  EXPECT_EQ(cell.Borders->TopLeftDiagonalBorder()->Width(), 3);
  EXPECT_EQ(cell.Info().Value(), 0x4000 | 0x8000 | 0x40000);

  TdxProbeCellBordersOwner other(model.MainPart());
  other.Borders->CopyFrom(*cell.Borders);
  EXPECT_EQ(other.Borders->TopLeftDiagonalBorder()->Width(), 3);
  EXPECT_EQ(other.Info().Value(), cell.Info().Value());
}

TEST(TdxCombinedCellBordersInfo, ReadingSnapshotFollowsTheCellAndItsCloneOwns) {
  TdxDocumentModel model;
  TdxProbeCellBordersOwner cell(model.MainPart());
  cell.Borders->LeftBorder()->SetWidth(12);
  // Declared outside the block so that the clone outlives the snapshot it was made from.
  std::unique_ptr<TdxCombinedCellBordersInfo> clone;
  {
    TdxCombinedCellBordersInfo live(*cell.Borders);
    EXPECT_FALSE(live.IsOwner());
    EXPECT_EQ(live.LeftBorder().Width(), 12);
    clone = TdxCloneable::CloneOf(&live);
    // A snapshot that does not own its infos refuses to be written, since it reads the cell's own
    // items.
    EXPECT_THROW(live.CopyFrom(*clone), platform::InvalidOperationException);
  }
  // The reading snapshot is gone; the cache items it read are intact.
  EXPECT_EQ(cell.Borders->LeftBorder()->Width(), 12);
  ASSERT_TRUE(clone->IsOwner());
  EXPECT_EQ(clone->LeftBorder().Width(), 12);
  // The address differs although the width is equal, so the clone holds its own copy and can be
  // changed without touching the cell.
  EXPECT_NE(&clone->LeftBorder(), &cell.Borders->LeftBorder()->Info());

  // The change goes into the clone, and copying the clone to a new owner must deliver both the
  // edited diagonal and the left border of 12 taken from the original cell.
  clone->MutableBorder(7)->SetWidth(4);  // the top-right diagonal
  TdxProbeCellBordersOwner target(model.MainPart());
  target.Borders->CopyFrom(*clone);
  EXPECT_EQ(target.Borders->TopRightDiagonalBorder()->Width(), 4);
  EXPECT_EQ(target.Borders->LeftBorder()->Width(), 12);
}
