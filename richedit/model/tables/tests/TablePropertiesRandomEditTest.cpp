/*
 * Runs seeded random edits on table, row and cell properties and checks that undo restores the
 * earlier states. A state is a list of cache indexes, taken after an edit that added an undo step.
 * OneEdit makes the change, CheckInvariants looks for open transactions and values out of range,
 * and the test keeps the list of snapshots in step with the history. At the end it walks back
 * through that list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/PropertyTestSupport.h"

namespace {

class TdxNoCellOwner : public IdxCellPropertiesOwner {
 public:
  // The cells need an owner but this one supplies no history item, so the undo checks on both
  // cells run with null returned here.
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties*) override {
    return nullptr;
  }
};

// Table, row and two cell property objects edited at random; every edit is one undo step.
struct TdxTableFormattingFixture {
  // Must stay the first member: the property objects below are built from its main part and have
  // to be destroyed before it.
  TdxRecordingDocumentModel Model;
  TdxNoCellOwner Owner;
  TdxTableProperties Table{Model.MainPart()};
  TdxTableRowProperties Row{Model.MainPart()};
  TdxTableCellProperties Cell1{Model.MainPart(), &Owner};
  TdxTableCellProperties Cell2{Model.MainPart(), &Owner};

  // Equal values share one cache item, so comparing indexes compares values without reading them.
  // The list holds 26 numbers: nine for the table, six for either cell and five for the row. An
  // edit to a sub-object that is not listed here needs its index added, or a failed undo of its
  // value could go unnoticed.
  std::vector<int32_t> Snapshot() const {
    std::vector<int32_t> result;
    auto table = [&](const TdxTableProperties& T) {
      result.insert(
          result.end(),
          {T.Index(), T.CellSpacing()->Index(), T.TableIndent()->Index(), T.PreferredWidth()->Index(),
           T.GeneralSettings()->Index(), T.FloatingPosition()->Index(), T.Borders()->LeftBorder()->Index(),
           T.Borders()->InsideVerticalBorder()->Index(), T.CellMargins()->Left()->Index()});
    };
    auto cell = [&](const TdxTableCellProperties& C) {
      result.insert(result.end(),
                    {C.Index(), C.PreferredWidth()->Index(), C.GeneralSettings()->Index(),
                     C.Borders()->TopBorder()->Index(), C.Borders()->TopLeftDiagonalBorder()->Index(),
                     C.CellMargins()->Top()->Index()});
    };
    table(Table);
    cell(Cell1);
    cell(Cell2);
    result.insert(result.end(), {Row.Index(), Row.Height()->Index(), Row.WidthBefore()->Index(),
                                 Row.CellSpacing()->Index(), Row.GeneralSettings()->Index()});
    return result;
  }
};

void CheckInvariants(TdxTableFormattingFixture& F) {
  ASSERT_EQ(F.Model.History()->TransactionLevel(), 0);
  const TdxDocumentCache& cache = TdxDocumentCache::Of(&F.Model);
  // Every mask read is the cached item at the index: no batch copy is left open.
  EXPECT_EQ(&F.Table.Info(), &cache.TablePropertiesOptionsCache()->GetItem(F.Table.Index()));
  EXPECT_EQ(&F.Row.Info(), &cache.TableRowPropertiesOptionsCache()->GetItem(F.Row.Index()));
  EXPECT_EQ(&F.Cell1.Info(), &cache.TableCellPropertiesOptionsCache()->GetItem(F.Cell1.Index()));
  EXPECT_EQ(&F.Cell2.Info(), &cache.TableCellPropertiesOptionsCache()->GetItem(F.Cell2.Index()));
  EXPECT_GE(F.Table.TableStyleRowBandSize(), 0);
  EXPECT_GE(F.Cell1.ColumnSpan(), 1);
  EXPECT_GE(F.Row.GridBefore(), 0);
}

// The upper bound of pick is inclusive, so pick(15) reaches all sixteen cases. A seed fixes the
// sequence of draws for a given standard library; adding or reordering a draw changes what the
// existing seeds test.
void OneEdit(TdxTableFormattingFixture& F, std::mt19937& ARandom) {
  auto pick = [&](int32_t AUpper) { return std::uniform_int_distribution<int32_t>(0, AUpper)(ARandom); };
  TdxTableCellProperties& cell = pick(1) == 0 ? F.Cell1 : F.Cell2;
  TdxTableCellProperties& other = &cell == &F.Cell1 ? F.Cell2 : F.Cell1;
  switch (pick(15)) {
    case 0:
      F.Table.SetTableStyleRowBandSize(pick(3));
      break;
    case 1:
      F.Table.SetTableLayout(pick(1) ? TdxRichEditTableLayoutType::Fixed
                                     : TdxRichEditTableLayoutType::Autofit);
      break;
    case 2:
      F.Table.CellSpacing()->SetValue(pick(4) * 10);
      break;
    case 3:
      F.Table.Borders()->LeftBorder()->SetWidth(pick(3));
      break;
    case 4:
      F.Table.FloatingPosition()->SetTopFromText(pick(2));
      break;
    case 5:
      // The bracket joins two changes into one undo step; without it this case would break the
      // limit of one step per edit.
      F.Table.BeginPropertiesUpdate();
      F.Table.SetBackgroundColor(static_cast<TdxAlphaColor>(pick(2)));
      F.Table.CellMargins()->Left()->SetValue(pick(3));
      F.Table.EndPropertiesUpdate();
      break;
    case 6:
      // The shift gives single bits from 0x1 up to 0x200000, the flag for avoiding double borders.
      F.Table.ResetUse(1 << pick(21));
      break;
    case 7:
      cell.SetColumnSpan(pick(3));
      break;  // 0 is refused
    case 8:
      cell.SetShading(pick(1) ? TdxShadingPattern::Pct50 : TdxShadingPattern::Clear);
      break;
    case 9:
      cell.Borders()->TopLeftDiagonalBorder()->SetWidth(pick(2));
      break;
    case 10:
      cell.CopyFrom(other);
      break;
    case 11:
      cell.Merge(other);
      break;
    case 12:
      cell.ResetAllUse();
      break;
    case 13:
      F.Row.SetGridBefore(pick(3) - 1);
      break;  // -1 is refused
    case 14:
      F.Row.Height()->SetValue(pick(2) * 100);
      break;
    case 15:
      F.Row.CellSpacing()->SetValue(pick(2));
      break;
  }
}

}  // namespace

TEST(TdxTableProperties, RandomEditsUndoAndRedoToTheirSnapshots) {
  ForEachRandomSeed({1u, 7u, 42u, 2024u}, [](uint32_t ASeed) {
    TdxTableFormattingFixture fixture;
    std::mt19937 random(ASeed);
    // Entry 0 is the untouched state, so entry i is the state after i undo steps.
    std::vector<std::vector<int32_t>> snapshots{fixture.Snapshot()};
    RunRandomEdits(
        fixture.Model, snapshots, 150,
        [&] {
          const int32_t before = fixture.Model.UndoCount();
          // Only the refusal of a value is expected, such as a column span of 0; another kind of
          // exception is not caught here. The undo count is still compared afterwards, so a
          // refused edit that left a step behind is noticed.
          try {
            OneEdit(fixture, random);
          } catch (const EdxRichEditException&) {
            EXPECT_EQ(fixture.Snapshot(), snapshots.back());  // a refused value changes nothing
          }
          const int32_t after = fixture.Model.UndoCount();
          EXPECT_LE(after - before, 1);  // every edit is at most one undo step
          if (after > before)
            snapshots.push_back(fixture.Snapshot());
          else
            EXPECT_EQ(fixture.Snapshot(), snapshots.back());
        },
        [&] { CheckInvariants(fixture); }, [&] { return fixture.Snapshot(); });
    // Step by step back: every undo lands on the snapshot of its step.
    for (size_t i = snapshots.size() - 1; i > 0 && fixture.Model.History()->CanUndo(); --i) {
      fixture.Model.Undo();
      EXPECT_EQ(fixture.Snapshot(), snapshots[i - 1]) << "undo to step " << i - 1;
    }
  });
}
