/*
 * Checks that table and cell styles survive long random mixes of edits, undo and redo on one
 * document with one table. Run hands the shared runner three callbacks: OneStep, CheckInvariants
 * and Snapshot. OneStep draws a number from 0 to 99 that either walks the history or goes on to
 * Edit inside one transaction. FSnapshots ties them together: the entry at index Step() is the
 * whole state as text at that point of the history, which a new edit appends and which undo, redo
 * and edits without effect are compared with. All choices come from one seeded generator, so a
 * seed replays the same edits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableEffectiveFormatting.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

using TdxPart = TdxRichEditConditionalTableStyleFormattingType;

// Random edits of a document's table and cell styles: additions, deletions, new parents, own and
// part formatting, parts stored, replaced and removed, the table's and its cells' style indexes,
// with undo and redo between them. After every
// step the live styles' chains must end in live styles without loops and every lookup must
// answer; the state must equal the snapshot of its undo step; at the end everything is undone and
// redone.
class TdxTableStyleRandomEditRun {
 public:
  explicit TdxTableStyleRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    FillParagraphs(FModel, 8);  // a table never holds the last paragraph
    auto& main = *static_cast<TdxPieceTable*>(FModel.MainPieceTable());
    FTable = main.ConvertParagraphsToTable(0, 3, 2);
    // With both flags on, first-row and first-column parts of the styles reach the cells, so edits
    // of those parts show in the effective values that Snapshot reads.
    FTable->SetTableLook(
        {TdxRichEditTableLookType::ApplyFirstRow, TdxRichEditTableLookType::ApplyFirstColumn});
    // Making the table leaves the history here, so no later undo can take the table away and
    // FTable stays valid for the whole run. The snapshot that follows belongs to the empty history
    // and becomes entry 0.
    FModel.History()->Clear();
    FSnapshots.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        FModel, FSnapshots, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

 private:
  TdxTableStyleCollection& Styles() { return *FModel.TableStyles(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  // The history's current index plus one, which is the index into FSnapshots: 0 with everything
  // undone, 1 after the first undo step.
  int32_t Step() const { return FModel.History()->CurrentIndex() + 1; }

  // Picks among the styles not marked deleted; with AAllowNone one call in five gives null,
  // meaning no parent. The list is never empty because the default style refuses deletion, and
  // Pick relies on that, since an empty list would give it the range 0 to -1.
  TdxTableStyle* LiveStyle(bool AAllowNone = false) {
    if (AAllowNone && Pick(0, 4) == 0) return nullptr;
    std::vector<TdxTableStyle*> live;
    for (int32_t i = 0; i < Styles().Count(); ++i)
      if (!Styles().GetItem(i)->Deleted()) live.push_back(Styles().GetItem(i));
    return live[static_cast<size_t>(Pick(0, static_cast<int32_t>(live.size()) - 1))];
  }
  TdxTableCellStyleCollection& CellStyles() { return *FModel.TableCellStyles(); }
  TdxTableCellStyle* LiveCellStyle(bool AAllowNone = false) {
    if (AAllowNone && Pick(0, 4) == 0) return nullptr;
    std::vector<TdxTableCellStyle*> live;
    for (int32_t i = 0; i < CellStyles().Count(); ++i)
      if (!CellStyles().GetItem(i)->Deleted()) live.push_back(CellStyles().GetItem(i));
    return live[static_cast<size_t>(Pick(0, static_cast<int32_t>(live.size()) - 1))];
  }
  TdxTableCell& AnyCell() {
    TdxTableRow& row = *FTable->Rows()->Items(Pick(0, FTable->Rows()->Count() - 1));
    return *row.Cells()->Items(Pick(0, row.Cells()->Count() - 1));
  }
  TdxPart AnyPart() { return static_cast<TdxPart>(Pick(0, 12)); }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 10) {
      // With nothing to undo the state is still compared, against the step it already stands on.
      if (FModel.History()->CanUndo()) FModel.Undo();
      return ExpectSnapshotOfCurrentStep();
    }
    if (kind < 18) {
      if (FModel.History()->CanRedo()) FModel.Redo();
      return ExpectSnapshotOfCurrentStep();
    }
    const int32_t before = Step();
    // Each edit is one undo step, as a command would make it.
    TdxHistoryTransaction::Run(FModel.History(), [&] { Edit(kind); });
    const int32_t after = Step();
    // The transaction must fold everything Edit did into at most one undo step; more would shift
    // every later snapshot index.
    ASSERT_LE(after, before + 1);
    if (after == before + 1) {
      // A new edit after undos discards the steps that could be redone, so their snapshots go too.
      // For example, with entries 0 to 5 and two undos, before is 3: resize keeps entries 0 to 3
      // and the new state becomes entry 4.
      FSnapshots.resize(static_cast<size_t>(before) + 1);
      FSnapshots.push_back(Snapshot());
    } else {
      // The edit left no undo step, such as a refused deletion or an invalid parent, so the state
      // must still equal the snapshot of the step before it.
      ExpectSnapshotOfCurrentStep();
    }
  }

  void Edit(int32_t AKind) {
    if (AKind < 28) {
      // The counter is shared with the cell styles and does not go back on undo, so a style added
      // after an undone addition has another name and the two states cannot look alike. The parent
      // is picked before the style joins the collection, so it cannot be the style itself.
      auto style = std::make_unique<TdxTableStyle>(
          &FModel, u"T" + platform::FromUtf8(std::to_string(FNameCounter++)), LiveStyle(true));
      Styles().Add(std::move(style));
    } else if (AKind < 36) {
      TdxTableStyle* style = LiveStyle();
      // The default style must refuse deletion. The exception is caught inside the transaction,
      // and OneStep then checks that the refusal changed nothing.
      if (style == Styles().DefaultItem()) {
        EXPECT_THROW(Styles().Delete(style), platform::InvalidOperationException);
        return;
      }
      // The style may be a parent of others or the table's own style. It stays in the collection
      // marked as deleted, so CheckInvariants can test that no live chain and no table index still
      // leads to it.
      Styles().Delete(style);
    } else if (AKind < 46) {
      TdxTableStyle* style = LiveStyle();
      TdxTableStyle* parent = LiveStyle(true);
      // The random parent may be the style itself or one of its descendants, which would close a
      // loop; such picks are dropped and the step stays empty.
      if (style->IsParentValid(parent)) style->SetParent(parent);
    } else if (AKind < 62) {
      Format(*LiveStyle());
    } else if (AKind < 78) {
      TdxTableStyle* style = LiveStyle();
      IdxTableStyle& part = *style->ConditionalStyleProperties()->GetStyleSafe(AnyPart());
      Format(part);
    } else if (AKind < 82) {
      FTable->SetStyleIndex(Styles().IndexOf(LiveStyle()));
    } else if (AKind < 86) {
      TdxTableStyle* style = LiveStyle();
      // Format never sets italic, so a part stored here differs from parts made by formatting, and
      // replacing one of those shows in the character options of the snapshot.
      auto part = std::make_unique<TdxTableConditionalStyle>(style, AnyPart());
      part->CharacterProperties()->SetFontItalic(true);
      style->ConditionalStyleProperties()->AddStyle(std::move(part));
    } else if (AKind < 89) {
      // The style need not have a part of the picked type; removing an absent one is a valid edit
      // too.
      LiveStyle()->ConditionalStyleProperties()->RemoveStyle(AnyPart());
    } else if (AKind < 92) {
      CellStyles().Add(std::make_unique<TdxTableCellStyle>(
          &FModel, u"C" + platform::FromUtf8(std::to_string(FNameCounter++)), LiveCellStyle(true)));
    } else if (AKind < 95) {
      TdxTableCellProperties& properties = *LiveCellStyle()->TableCellProperties();
      if (Pick(0, 1) == 0) {
        // Cell styles take the low digits 10 to 19 while Format gives table styles 1 to 9, so a
        // cell's effective colour tells which kind of style it came from.
        properties.SetBackgroundColor(0xFF000000u | static_cast<uint32_t>(Pick(10, 19)));
      } else {
        properties.CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
        properties.CellMargins()->Left()->SetValue(Pick(1, 9) * 10);
      }
    } else if (AKind < 98) {
      AnyCell().SetStyleIndex(CellStyles().IndexOf(LiveCellStyle()));
    } else {
      TdxTableCellStyle* style = LiveCellStyle();
      if (style == CellStyles().DefaultItem()) {
        EXPECT_THROW(CellStyles().Delete(style), platform::InvalidOperationException);
        return;
      }
      CellStyles().Delete(style);
    }
  }

  // Works on whole styles and on their parts alike through the common interface. Each case touches
  // a different property group, and Snapshot writes a value from each of them. The ranges are
  // small, so the same value is often set twice and edits that change nothing occur as well.
  void Format(IdxTableStyle& AStyle) {
    switch (Pick(0, 4)) {
      case 0:
        AStyle.TableProperties()->Borders()->TopBorder()->SetWidth(Pick(1, 4) * 5);
        break;
      case 1:
        AStyle.TableCellProperties()->SetBackgroundColor(0xFF000000u | static_cast<uint32_t>(Pick(1, 9)));
        break;
      case 2:
        AStyle.CharacterProperties()->SetFontBold(Pick(0, 1) == 1);
        break;
      case 3:
        AStyle.ParagraphProperties()->SetLeftIndent(Pick(0, 4) * 100);
        break;
      default:
        AStyle.TableRowProperties()->SetCantSplit(Pick(0, 1) == 1);
        break;
    }
  }

  void ExpectSnapshotOfCurrentStep() {
    const size_t step = static_cast<size_t>(Step());
    // Stops before the indexing below if the history is ahead of the recorded snapshots.
    ASSERT_LT(step, FSnapshots.size());
    EXPECT_EQ(Snapshot(), FSnapshots[step]);
  }

  void CheckInvariants() {
    for (int32_t i = 0; i < Styles().Count(); ++i) {
      TdxTableStyle* style = Styles().GetItem(i);
      if (style->Deleted()) continue;
      int32_t depth = 0;
      for (TdxTableStyle* parent = style->Parent(); parent != nullptr; parent = parent->Parent()) {
        ASSERT_FALSE(parent->Deleted()) << "a live style's chain reaches a deleted style";
        // Among n styles a chain without a loop has at most n - 1 ancestors. With 3 styles, depths
        // 1 and 2 pass and depth 3 proves a loop; without this bound the walk would never end.
        ASSERT_LT(++depth, Styles().Count()) << "the parent chain loops";
      }
      // The lookups answer on every live style, and a found part sets what was asked.
      const auto bold = TdxRichEditUsedCharacterFormattingOption::UseFontBold;
      for (TdxConditionalRowType row : {TdxConditionalRowType::FirstRow, TdxConditionalRowType::OddRowBand}) {
        const TdxCharacterProperties* found =
            style->GetCharacterProperties(bold, row, TdxConditionalColumnType::Normal);
        if (found != nullptr) {
          EXPECT_TRUE(found->UseFontBold());
        }
        // The result is not compared; the merge over the chain only has to complete.
        style->GetMergedTableCellProperties(row, TdxConditionalColumnType::FirstColumn);
      }
    }
    // Index 1 must be reported as the simple style exactly as long as the style at that index is
    // live.
    EXPECT_EQ(Styles().GetTableSimpleStyle() == 1, !Styles().GetItem(1)->Deleted());
    // Bounds the index before the next line uses it to fetch the style.
    ASSERT_LT(FTable->StyleIndex(), Styles().Count());
    EXPECT_FALSE(Styles().GetItem(FTable->StyleIndex())->Deleted()) << "a table keeps a deleted style";
    for (int32_t i = 0; i < CellStyles().Count(); ++i) {
      const TdxTableCellStyle* style = CellStyles().GetItem(i);
      if (style->Deleted()) continue;
      int32_t depth = 0;
      for (const TdxTableCellStyle* parent = style->Parent(); parent != nullptr; parent = parent->Parent()) {
        ASSERT_FALSE(parent->Deleted()) << "a live cell style's chain reaches a deleted style";
        ASSERT_LT(++depth, CellStyles().Count()) << "the cell style chain loops";
      }
    }
    FTable->ForEachCell([&](TdxTableCell* ACell) {
      // A failed assertion leaves only this lambda, so the remaining cells are still checked.
      ASSERT_LT(ACell->StyleIndex(), CellStyles().Count());
      EXPECT_FALSE(CellStyles().GetItem(ACell->StyleIndex())->Deleted()) << "a cell keeps a deleted style";
    });
  }

  std::string Snapshot() {
    std::string out;
    auto add = [&out](int64_t AValue) { out += std::to_string(AValue) + ","; };
    auto formatting = [&](const IdxTableStyle& AStyle, const TdxTableProperties* ATable,
                          const TdxTableCellProperties* ACell, const TdxTableRowProperties* ARow) {
      // A group of properties that is null counts as zeros. The use flags are written beside the
      // values because a value alone can hide an edit: setting bold to false on a style without
      // its own bold changes the options but not FontBold.
      add(ATable ? ATable->UseValue() : 0);
      add(ATable ? ATable->Borders()->TopBorder()->Width() : 0);
      add(ACell ? ACell->UseValue() : 0);
      add(ACell ? ACell->BackgroundColor() : 0);
      add(ARow ? ARow->Info().Value() : 0);
      add(ARow ? ARow->CantSplit() : 0);
      add(AStyle.CharacterProperties()->Info().Options().Value());
      add(AStyle.CharacterProperties()->FontBold());
      add(AStyle.ParagraphProperties()->Info().Options().Value());
      add(AStyle.ParagraphProperties()->LeftIndent());
    };
    // Deleted styles are written too, marked with a minus, so undoing a deletion must bring back
    // the mark, the parent and the formatting at the same index.
    for (int32_t i = 0; i < Styles().Count(); ++i) {
      const TdxTableStyle* style = Styles().GetItem(i);
      out += platform::ToUtf8(style->StyleName()) + (style->Deleted() ? "-" : "+");
      add(Styles().IndexOf(style->Parent()));
      formatting(*style, style->PeekTableProperties(), style->PeekTableCellProperties(),
                 style->PeekTableRowProperties());
      for (int32_t t = 0; t < TdxTableConditionalStyleProperties::TypeCount; ++t) {
        const TdxTableConditionalStyle* part = style->GetConditionalStyle(static_cast<TdxPart>(t));
        // An absent part writes nothing, while a stored part without formatting still writes its
        // bracketed type number, so the two states differ.
        if (part == nullptr) continue;
        out += "[" + std::to_string(t) + ":";
        formatting(*part, part->PeekTableProperties(), part->PeekTableCellProperties(),
                   part->PeekTableRowProperties());
        out += "]";
      }
      out += "\n";
    }
    for (int32_t i = 0; i < CellStyles().Count(); ++i) {
      const TdxTableCellStyle* style = CellStyles().GetItem(i);
      out += platform::ToUtf8(style->StyleName()) + (style->Deleted() ? "-" : "+");
      add(CellStyles().IndexOf(style->Parent()));
      const TdxTableCellProperties* properties = style->PeekTableCellProperties();
      add(properties ? properties->UseValue() : 0);
      add(properties ? properties->BackgroundColor() : 0);
      add(properties ? properties->CellMargins()->Left()->Value() : 0);
      out += "\n";
    }
    // The table as its cells show it: positional types and a few effective values, freshly
    // computed and as cached.
    TdxTableEffectiveFormatting table(*FTable);
    add(FTable->StyleIndex());
    for (int32_t r = 0; r < FTable->Rows()->Count(); ++r)
      for (int32_t c = 0; c < FTable->Rows()->Items(r)->Cells()->Count(); ++c) {
        TdxTableCell& cell = *FTable->Rows()->Items(r)->Cells()->Items(c);
        add(static_cast<int64_t>(table.GetRowTypeByIndex(r)));
        add(static_cast<int64_t>(table.GetColumnTypeByIndex(r, c)));
        // Snapshot also checks: the cached type must equal the one computed by the Core call. As
        // every recorded snapshot reads these types, an edit that fails to reset the cache is
        // caught by the next one.
        EXPECT_EQ(table.GetRowTypeByIndex(r), table.GetRowTypeByIndexCore(r)) << "a stale cached row type";
        EXPECT_EQ(table.GetColumnTypeByIndex(r, c), table.GetColumnTypeByIndexCore(r, c));
        TdxTableCellEffectiveFormatting formatting(cell);
        add(formatting.GetActualTopCellBorder().Width());
        add(formatting.BackgroundColor());
        add(table.GetMergedCharacterProperties(cell)->Info().FontBold());
        add(cell.StyleIndex());
        // Read through the cell itself, while the values above come through the effective
        // formatting objects, so both ways of reading have to follow undo and redo.
        add(cell.GetActualBackgroundColor());
        add(cell.GetActualLeftMargin().Value());
      }
    return out;
  }

  TdxDocumentModel FModel{96, 96};
  TdxTable* FTable = nullptr;  // owned by the main piece table
  std::mt19937 FRandom;
  // Entry i is the state at Step() == i; entries past the current step belong to steps that can be
  // redone.
  std::vector<std::string> FSnapshots;
  int32_t FNameCounter = 0;
};

TEST(TdxTableStyleRandomEdit, UndoAndRedoFollowEveryEditOfStylesAndParts) {
  // Each seed gets its own run object and so a fresh document, history and generator; nothing
  // carries over between seeds.
  ForEachRandomSeed({3u, 17u, 2024u}, [](uint32_t ASeed) { TdxTableStyleRandomEditRun(ASeed).Run(220); });
}

}  // namespace
