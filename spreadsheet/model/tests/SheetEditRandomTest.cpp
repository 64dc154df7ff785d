// Random merges, inserts, deletes, moves and sorts, with hyperlinks, comments, floating objects and
// the objects' own hyperlinks added, changed and removed between them, over a sheet whose defined names,
// print options and conditional-formatting areas follow the edits; the history is on. After every step merged
// areas do not overlap, objects and comments are anchored to live cells of the sheet and found by the
// comments index, and the formulas of a second sheet read the cells a plain model of their references says;
// undoing everything gives back the first state and redoing everything the last.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

namespace {

constexpr int32_t kEditRows = 14;
constexpr int32_t kEditColumns = 7;
using CM = TdxSpreadSheetCellsModification;
using Resolution = TdxSpreadSheetTableViewMergedCellsConflictResolution;

struct TSheetState {
  std::map<std::pair<int32_t, int32_t>, std::string> Cells;
  std::string Merged;
  std::string Names, Hyperlinks, Print, Objects, Rules;
  bool operator==(const TSheetState&) const = default;
};

std::string AreaText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

std::string CellText(const TdxSpreadSheetCell* ACell) {
  return ACell == nullptr ? std::string("-")
                          : std::to_string(ACell->RowIndex()) + ":" + std::to_string(ACell->ColumnIndex());
}

std::string Difference(const TSheetState& A, const TSheetState& B) {
  if (A.Merged != B.Merged) return "merged " + A.Merged + " against " + B.Merged;
  if (A.Names != B.Names) return "names " + A.Names + " against " + B.Names;
  if (A.Hyperlinks != B.Hyperlinks) return "hyperlinks " + A.Hyperlinks + " against " + B.Hyperlinks;
  if (A.Print != B.Print) return "print " + A.Print + " against " + B.Print;
  if (A.Objects != B.Objects) return "objects " + A.Objects + " against " + B.Objects;
  if (A.Rules != B.Rules) return "rules " + A.Rules + " against " + B.Rules;
  for (const auto& [key, value] : A.Cells) {
    auto it = B.Cells.find(key);
    const std::string where =
        platform::ToUtf8(dxSpreadSheetColumnName(key.second)) + std::to_string(key.first + 1);
    if (it == B.Cells.end()) return where + " only in the first: " + value;
    if (it->second != value) return where + ": " + value + " against " + it->second;
  }
  for (const auto& [key, value] : B.Cells)
    if (A.Cells.find(key) == A.Cells.end())
      return platform::ToUtf8(dxSpreadSheetColumnName(key.second)) + std::to_string(key.first + 1) +
             " only in the second: " + value;
  return std::string();
}

TSheetState State(TSheetEditBook& ABook, TdxSpreadSheetTableView* ASheet) {
  TSheetState result;
  const TdxSpreadSheetCellStyleHandle* defaultStyle = ASheet->GetCellStyles().DefaultStyle();
  for (int32_t i = 0; i < ASheet->Rows().Count(); ++i) {
    const auto* row = static_cast<TdxSpreadSheetTableRow*>(ASheet->Rows().ItemAt(i));
    for (int32_t j = 0; j < row->RowCells().Count(); ++j) {
      TdxSpreadSheetCell* cell = row->RowCells().ItemAt(j);
      const TdxSpreadSheetFormula* formula = cell->AsFormula();
      std::string text =
          formula != nullptr ? platform::ToUtf8(formula->AsText()) : platform::ToUtf8(cell->AsString());
      if (cell->StyleHandle() != defaultStyle)
        text += "|" + std::to_string(cell->StyleHandle()->Brush()->BackgroundColor);
      if (!text.empty()) result.Cells[{cell->RowIndex(), cell->ColumnIndex()}] = text;
    }
  }
  TdxSpreadSheetTableView* saved = ABook.Sheet;
  ABook.Sheet = ASheet;
  result.Merged = ABook.Merged();
  ABook.Sheet = saved;
  TdxSpreadSheetDefinedNames& names = ABook.Book.DefinedNames();
  for (int32_t i = 0; i < names.Count(); ++i)
    result.Names +=
        platform::ToUtf8(names.GetName(i)->Caption() + u"=" + names.GetName(i)->Reference()) + " ";
  for (TdxSpreadSheetHyperlink* link : ASheet->Hyperlinks())
    result.Hyperlinks += AreaText(link->Area()) + ">" + platform::ToUtf8(link->Value()) + " ";
  TdxSpreadSheetTableViewOptionsPrint& print = ASheet->OptionsPrint();
  for (TdxSpreadSheetTableViewOptionsPrintRect* rect :
       {&print.Source().Area(), &print.Source().ColumnsToRepeat(), &print.Source().RowsToRepeat()})
    result.Print += rect->Assigned() ? AreaText(rect->Rect()) + " " : std::string("none ");
  for (uint32_t value : print.Pagination().RowPageBreaks()) result.Print += "r" + std::to_string(value) + " ";
  for (uint32_t value : print.Pagination().ColumnPageBreaks())
    result.Print += "c" + std::to_string(value) + " ";
  TdxSpreadSheetCustomConditionalFormatting& rules = ASheet->ConditionalFormatting();
  for (int32_t i = 0; i < rules.Count(); ++i) {
    for (const TRect& area : rules.Rules(i)->Areas()) result.Rules += AreaText(area) + " ";
    result.Rules += "| ";
  }
  TdxSpreadSheetContainers& objects = ASheet->Containers();
  for (int32_t i = 0; i < objects.Count(); ++i) {
    TdxSpreadSheetContainer* object = objects.Items(i);
    result.Objects += std::to_string(static_cast<int>(object->AnchorType())) + "@" +
                      AreaText(object->Calculator().CalculateBounds()) + "/" +
                      CellText(object->AnchorPoint1().Cell()) + "/" +
                      CellText(object->AnchorPoint2().Cell()) + "/" + platform::ToUtf8(object->Name());
    if (TdxSpreadSheetHyperlink* link = object->Hyperlink())
      result.Objects += "/link " + platform::ToUtf8(link->Value() + u" " + link->ScreenTip());
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(object))
      result.Objects += "/comment " + CellText(comment->Cell()) + " " + platform::ToUtf8(comment->Text()) +
                        " by " + platform::ToUtf8(comment->Author());
    result.Objects += "; ";
  }
  return result;
}

// A reference of the plain model: a cell of the data sheet, or none once it was deleted.
struct TModelRef {
  int32_t Row = 0, Column = 0;
  bool Deleted = false;
  bool Unknown = false;  // its cell was overwritten by a move: no longer checked
};

class TSheetEditor {
 public:
  TSheetEditor(TSheetEditBook& ABook, TdxSpreadSheetTableView* AData, TdxSpreadSheetTableView* ARefs,
               uint32_t ASeed, uint32_t AKinds)
      : FBook(ABook), FData(AData), FRefs(ARefs), FRandom(ASeed), FKinds(AKinds) {}

  // Names and print options do not record their own edits: they are set up before the steps, and
  // what follows them (their references, areas and breaks) is undone with the edits.
  void AddNamesAndPrintOptions() {
    TdxSpreadSheetDefinedNames& names = FBook.Book.DefinedNames();
    names.Add(u"Block", u"=Data!$B$3:$D$6");
    names.Add(u"Corner", u"=Data!$A$1");
    names.Add(u"Local", u"=Data!$E$2:$F$9", FData);
    TdxSpreadSheetTableViewOptionsPrint& print = FData->OptionsPrint();
    print.Source().Area().SetRect(TRect{0, 0, 6, 11});
    print.Source().RowsToRepeat().SetRect(TRect{0, 1, dxSpreadSheetMaxColumnIndex, 2});
    print.Pagination().SetRowPageBreaks({4, 8});
    print.Pagination().SetColumnPageBreaks({3});
    FData->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(
        std::vector<TRect>{TRect{1, 1, 3, 8}, TRect{5, 0, 6, 3}});
    FData->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(
        TRect{0, 10, 6, 12});
  }

  void AddFormulas() {
    for (int32_t i = 0; i < 16; ++i) {
      TModelRef ref{static_cast<int32_t>(Next(kEditRows)), static_cast<int32_t>(Next(kEditColumns))};
      FModel.push_back(ref);
      FRefs->CreateCell(i, 0)->SetText(u"=" + Expected(ref).substr(1), true);
    }
    for (int32_t i = 0; i < kEditRows; ++i) FRefs->CreateCell(i, 2)->SetAsFloat(i * 10);
  }

  String Expected(const TModelRef& ARef) const {
    if (ARef.Deleted) return u"=Data!#REF!";
    return u"=Data!" + dxSpreadSheetColumnName(ARef.Column) + platform::IntToStr(ARef.Row + 1);
  }

  void CheckFormulas() {
    for (size_t i = 0; i < FModel.size(); ++i) {
      if (FModel[i].Unknown) continue;
      SCOPED_TRACE(i);
      TdxSpreadSheetCell* cell = FRefs->GetCell(static_cast<int32_t>(i), 0);
      ASSERT_NE(cell, nullptr);
      ASSERT_NE(cell->AsFormula(), nullptr);
      ASSERT_EQ(platform::ToUtf8(cell->AsFormula()->AsText()), platform::ToUtf8(Expected(FModel[i])));
    }
  }

  const std::string& LastEdit() const { return FLastEdit; }

  void Edit() {
    const int32_t top = Index(kEditRows), left = Index(kEditColumns);
    const int32_t height = static_cast<int32_t>(Next(3)) + 1, width = static_cast<int32_t>(Next(3)) + 1;
    const TRect area{left, top, left + width - 1, top + height - 1};
    const uint32_t kind = Next(FKinds);
    FLastEdit = std::to_string(kind) + " at " + std::to_string(left) + "," + std::to_string(top) + " size " +
                std::to_string(width) + "x" + std::to_string(height);
    switch (kind) {
      case 0:
      case 1:
        FData->CreateCell(top, left)->SetText(Value(), true);
        break;
      case 2:
        FData->CreateCell(top, left)->Style().Brush().SetBackgroundColor(
            static_cast<TColor>(Next(3) * 0x404040));
        break;
      case 3:
        FData->MergedCells().Add(area);
        break;
      case 4:
        if (TdxSpreadSheetMergedCell* cell = FData->MergedCells().GetItem(static_cast<int32_t>(Next(4))))
          FData->MergedCells().Delete(cell);
        break;
      case 5: {
        const bool rows = Next(2) == 0;
        if (rows)
          dxSpreadSheetInsertRows(FData, top, height);
        else
          dxSpreadSheetInsertColumns(FData, left, width);
        Shift(rows, rows ? top : left, rows ? height : width, true);
        break;
      }
      case 6: {
        const bool rows = Next(2) == 0;
        if (rows)
          dxSpreadSheetDeleteRows(FData, top, height);
        else
          dxSpreadSheetDeleteColumns(FData, left, width);
        Shift(rows, rows ? top : left, rows ? height : width, false);
        break;
      }
      case 7: {
        const bool vertical = Next(2) == 0;
        const bool insert = Next(2) == 0;
        const CM modification = vertical ? CM::cmShiftCellsVertically : CM::cmShiftCellsHorizontally;
        if (insert)
          dxSpreadSheetInsertCells(FData, area, modification, Resolution::mccrUnmergeAllAffectedCells);
        else
          dxSpreadSheetDeleteCells(FData, area, modification, Resolution::mccrUnmergeAllAffectedCells);
        for (TModelRef& ref : FModel) {
          if (ref.Deleted || ref.Unknown) continue;
          int32_t& along = vertical ? ref.Row : ref.Column;
          const int32_t cross = vertical ? ref.Column : ref.Row;
          const int32_t crossFirst = vertical ? area.Left : area.Top,
                        crossLast = vertical ? area.Right : area.Bottom;
          if (cross < crossFirst || cross > crossLast) continue;
          ApplyShift(ref, along, vertical ? area.Top : area.Left, vertical ? height : width, insert);
        }
        break;
      }
      case 8: {
        const TPoint target{Index(kEditColumns), Index(kEditRows)};
        dxSpreadSheetMoveCells(FData, area, target);
        const TRect moved{target.X, target.Y, target.X + width - 1, target.Y + height - 1};
        for (TModelRef& ref : FModel) {
          if (ref.Deleted || ref.Unknown) continue;
          if (dxSpreadSheetContains(area, ref.Row, ref.Column)) {
            ref.Row += target.Y - area.Top;
            ref.Column += target.X - area.Left;
          } else if (dxSpreadSheetContains(moved, ref.Row, ref.Column)) {
            ref.Unknown = true;
          }
        }
        break;
      }
      case 9:
      case 10: {
        const std::vector<TdxSortOrder> orders{Next(2) == 0 ? TdxSortOrder::soAscending
                                                            : TdxSortOrder::soDescending};
        const TRect range{left, top, left + width + 1, top + height + 2};
        try {
          if (Next(2) == 0)
            dxSpreadSheetSortByColumnValues(FData, range, orders, {left + static_cast<int32_t>(Next(2))});
          else
            dxSpreadSheetSortByRowValues(FData, range, orders, {});
        } catch (const EdxSpreadSheetCircularReferencesError&) {
          // A sorted formula keeps its relative offsets, so one that read a constant of the other
          // sheet can come to read a formula there that reads it back: the sort stands (it is in
          // the history like any other) and the sheet warns, as it does for a typed cycle.
        }
        break;
      }
      case 11:
        FData->Hyperlinks().Add(area)->SetValue(Next(2) == 0
                                                    ? u"https://example.com/" + Value()
                                                    : u"=Data!A" + platform::IntToStr(Index(kEditRows) + 1));
        break;
      case 12:
        if (FData->Hyperlinks().Count() > 0)
          FData->Hyperlinks().Delete(FData->Hyperlinks().Items(Index(FData->Hyperlinks().Count())));
        break;
      case 13: {
        TdxSpreadSheetContainers& list = FData->Containers();
        if (list.FindCommentContainer(top, left) == nullptr &&
            FData->MergedCells().FindCell(top, left) == nullptr) {
          TdxSpreadSheetCommentContainer* comment = list.AddCommentContainer(FData->CreateCell(top, left));
          comment->BeginChanging();
          comment->SetText(Value());
          comment->SetAuthor(u"Author" + platform::IntToStr(static_cast<int32_t>(Next(3))));
          comment->EndChanging();
        } else if (TdxSpreadSheetCommentContainer* comment = list.FindNextCommentContainer(nullptr, true)) {
          list.Delete(comment);
        }
        break;
      }
      case 14: {
        const auto type = static_cast<TdxSpreadSheetContainerAnchorType>(Next(3));
        TdxSpreadSheetContainer* object = FData->Containers().Add<TdxSpreadSheetContainer>();
        object->BeginChanging();
        object->SetAnchorType(type);
        object->SetName(u"Object" + platform::IntToStr(static_cast<int32_t>(Next(100))));
        const int32_t x = static_cast<int32_t>(Next(400)), y = static_cast<int32_t>(Next(250));
        object->Calculator().UpdateAnchors(
            TRect{x, y, x + 10 + static_cast<int32_t>(Next(150)), y + 5 + static_cast<int32_t>(Next(80))});
        object->EndChanging();
        break;
      }
      case 15: {
        TdxSpreadSheetContainers& list = FData->Containers();
        if (list.Count() == 0) break;
        TdxSpreadSheetContainer* object = list.Items(Index(list.Count()));
        switch (Next(4)) {
          case 0:
            object->BringToFront();
            break;
          case 1:
            object->BeginChanging();
            object->Transform().SetRotationAngle(Next(2) == 0 ? 90 : 0);
            object->Calculator().ModifyBounds(Index(9) - 4, Index(9) - 4, Index(9) - 4, Index(9) - 4);
            object->EndChanging();
            break;
          case 2:
            list.Delete(object);
            break;
          default:
            object->SendToBack();
            break;
        }
        break;
      }
      case 17: {
        // The hyperlink of an object: given, edited or taken away.
        TdxSpreadSheetContainers& list = FData->Containers();
        if (list.Count() == 0) break;
        TdxSpreadSheetContainer* object = list.Items(Index(list.Count()));
        TdxSpreadSheetHyperlink* link = object->Hyperlink();
        switch (Next(4)) {
          case 0:
            object->CreateHyperlink()->SetValue(u"https://example.com/" + Value());
            break;
          case 1:
            if (link != nullptr) link->SetValue(u"=Data!B" + platform::IntToStr(Index(kEditRows) + 1));
            break;
          case 2:
            if (link != nullptr) link->SetScreenTip(u"Tip" + platform::IntToStr(Index(5)));
            break;
          default:
            object->DeleteHyperlink();
            break;
        }
        break;
      }
      case 16: {
        // Row heights and column widths change under the objects.
        TdxSpreadSheetTableItem* item =
            Next(2) == 0 ? static_cast<TdxSpreadSheetTableItem*>(FData->Rows().CreateItem(top))
                         : FData->Columns().CreateItem(left);
        item->SetSize(10 + static_cast<int32_t>(Next(60)));
        break;
      }
    }
  }

 private:
  uint32_t Next(size_t ALimit) { return static_cast<uint32_t>(FRandom() % ALimit); }
  int32_t Index(int32_t ALimit) { return static_cast<int32_t>(Next(static_cast<size_t>(ALimit))); }
  String Value() {
    switch (Next(4)) {
      case 0:
        return platform::IntToStr(static_cast<int32_t>(Next(50)));
      case 1:
        return String(1, static_cast<Char>(u'a' + Next(5)));
      case 2:
        // Formulas of the data sheet read constants of the other sheet: no circular references.
        return u"=Refs!C" + platform::IntToStr(Index(kEditRows) + 1) + u"+1";
      default:
        return String();
    }
  }
  static void ApplyShift(TModelRef& ARef, int32_t& AIndex, int32_t AFirst, int32_t ACount, bool AInsert) {
    if (AInsert) {
      if (AIndex >= AFirst) AIndex += ACount;
    } else if (AIndex >= AFirst && AIndex < AFirst + ACount) {
      ARef.Deleted = true;
    } else if (AIndex >= AFirst + ACount) {
      AIndex -= ACount;
    }
  }
  void Shift(bool ARows, int32_t AFirst, int32_t ACount, bool AInsert) {
    for (TModelRef& ref : FModel)
      if (!ref.Deleted && !ref.Unknown)
        ApplyShift(ref, ARows ? ref.Row : ref.Column, AFirst, ACount, AInsert);
  }

  TSheetEditBook& FBook;
  TdxSpreadSheetTableView* FData;
  TdxSpreadSheetTableView* FRefs;
  std::mt19937 FRandom;
  uint32_t FKinds;
  std::vector<TModelRef> FModel;
  std::string FLastEdit;
};

void CheckMergedAreas(TdxSpreadSheetTableView* ASheet) {
  std::vector<TRect> areas;
  ASheet->MergedCells().EnumCells([&](TdxSpreadSheetMergedCell* ACell) { areas.push_back(ACell->Area()); });
  for (size_t i = 0; i < areas.size(); ++i) {
    ASSERT_TRUE(dxSpreadSheetIsValidArea(areas[i]));
    ASSERT_FALSE(areas[i].Left == areas[i].Right && areas[i].Top == areas[i].Bottom) << "a one-cell merge";
    for (size_t j = i + 1; j < areas.size(); ++j) {
      TRect overlap;
      ASSERT_FALSE(dxSpreadSheetIntersects(areas[i], areas[j], overlap)) << "merged areas overlap";
    }
    // The row index finds the area at its corners.
    ASSERT_NE(ASheet->MergedCells().FindCell(areas[i].Bottom, areas[i].Right), nullptr);
  }
}

// Every object is anchored to live cells of its sheet, and the comments index holds exactly the
// comments that have a cell, under that cell's position.
void CheckObjects(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetContainers& list = ASheet->Containers();
  std::vector<std::pair<int64_t, TdxSpreadSheetCommentContainer*>> comments;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TdxSpreadSheetContainer* object = list.Items(i);
    ASSERT_EQ(object->Parent(), ASheet);
    for (TdxSpreadSheetCell* cell : {object->AnchorPoint1().Cell(), object->AnchorPoint2().Cell()}) {
      if (cell != nullptr) {
        ASSERT_EQ(ASheet->GetCell(cell->RowIndex(), cell->ColumnIndex()), cell) << "a dead anchor";
      }
    }
    if (object->AnchorType() != TdxSpreadSheetContainerAnchorType::catAbsolute) {
      ASSERT_NE(object->AnchorPoint1().Cell(), nullptr);
    }
    if (TdxSpreadSheetHyperlink* link = object->Hyperlink()) {
      ASSERT_EQ(link->GetContainer(), object) << "a hyperlink of another object";
      ASSERT_EQ(link->Owner(), &ASheet->Hyperlinks());
    }
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(object); comment && comment->Cell()) {
      ASSERT_EQ(ASheet->GetCell(comment->Cell()->RowIndex(), comment->Cell()->ColumnIndex()),
                comment->Cell());
      comments.emplace_back(TdxSpreadSheetCellHelper::EncodeRef(comment->Cell()), comment);
    }
  }
  for (TdxSpreadSheetHyperlink* link : ASheet->Hyperlinks()) {
    ASSERT_EQ(link->GetContainer(), nullptr) << "an object's hyperlink in the cells' list";
  }
  std::sort(comments.begin(), comments.end());
  std::vector<std::pair<int64_t, TdxSpreadSheetCommentContainer*>> indexed;
  list.EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
    indexed.emplace_back(TdxSpreadSheetCellHelper::EncodeRef(AComment->Cell()), AComment);
    return true;
  });
  ASSERT_EQ(indexed, comments) << "the comments index is out of step";
}

// The rows and columns lists are sorted by index and every cell sits in its row's list at its
// column, so that looking an index up finds the item or cell that has it.
void CheckItemLists(TdxSpreadSheetTableView* ASheet) {
  for (TdxSpreadSheetTableItems* items : {static_cast<TdxSpreadSheetTableItems*>(&ASheet->Rows()),
                                          static_cast<TdxSpreadSheetTableItems*>(&ASheet->Columns())})
    for (int32_t i = 0; i < items->Count(); ++i) {
      const int32_t index = items->ItemAt(i)->Index();
      if (i > 0) {
        ASSERT_LT(items->ItemAt(i - 1)->Index(), index) << "items out of order";
      }
      ASSERT_EQ(items->GetItem(index), items->ItemAt(i)) << "item " << index << " not found";
    }
  for (int32_t i = 0; i < ASheet->Rows().Count(); ++i) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(ASheet->Rows().ItemAt(i));
    for (int32_t j = 0; j < row->RowCells().Count(); ++j) {
      TdxSpreadSheetCell* cell = row->RowCells().ItemAt(j);
      ASSERT_EQ(cell->Row(), row);
      if (j > 0) {
        ASSERT_LT(row->RowCells().ItemAt(j - 1)->ColumnIndex(), cell->ColumnIndex()) << "cells out of order";
      }
      ASSERT_EQ(row->GetCell(cell->ColumnIndex()), cell) << "cell not found";
    }
  }
}

// One run of random edits; AKinds limits the edits to the first kinds of the switch above.
// Undo or redo that may bring back a cycle a sort closed: the history moves all the same and
// the sheet warns (see the sort edit).
void MoveHistory(TdxSpreadSheetHistory& AHistory, bool ARedo, int32_t ACount) {
  try {
    ARedo ? AHistory.Redo(ACount) : AHistory.Undo(ACount);
  } catch (const EdxSpreadSheetCircularReferencesError&) {
  }
}

void RunSheetEdits(uint32_t ASeed, uint32_t AKinds) {
  TSheetEditBook book;
  TdxSpreadSheetTableView* data = book.Sheet;
  data->SetCaption(u"Data");
  auto* refs = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Refs"));
  TSheetEditor editor(book, data, refs, ASeed, AKinds);
  editor.AddFormulas();
  editor.AddNamesAndPrintOptions();
  for (int32_t i = 0; i < 30; ++i) editor.Edit();
  book.Book.History().Clear();
  const TSheetState firstData = State(book, data), firstRefs = State(book, refs);
  const bool done = RunRandomSteps(150, [&] {
    const TSheetState before = State(book, data);
    const int32_t actions = book.Book.History().UndoActionCount();
    editor.Edit();
    CheckMergedAreas(data);
    CheckObjects(data);
    CheckItemLists(data);
    // A step of its own is undone and redone at once, against the states around it.
    if (book.Book.History().UndoActionCount() == actions + 1 && book.Book.History().UndoActionCount() > 0) {
      const TSheetState after = State(book, data);
      MoveHistory(book.Book.History(), false, 1);
      ASSERT_EQ(Difference(State(book, data), before), "") << editor.LastEdit();
      CheckItemLists(data);
      MoveHistory(book.Book.History(), true, 1);
      ASSERT_EQ(Difference(State(book, data), after), "") << editor.LastEdit();
      CheckObjects(data);
    }
    editor.CheckFormulas();
  });
  if (!done) return;
  const TSheetState lastData = State(book, data), lastRefs = State(book, refs);
  TdxSpreadSheetHistory& history = book.Book.History();
  // All at once, as one call: the cells' anchors are refreshed only when the call ends.
  MoveHistory(history, false, history.UndoActionCount());
  EXPECT_EQ(Difference(State(book, data), firstData), "");
  EXPECT_EQ(Difference(State(book, refs), firstRefs), "");
  CheckMergedAreas(data);
  CheckObjects(data);
  MoveHistory(history, true, history.RedoActionCount());
  EXPECT_EQ(Difference(State(book, data), lastData), "");
  EXPECT_EQ(Difference(State(book, refs), lastRefs), "");
  CheckMergedAreas(data);
  CheckObjects(data);
}

constexpr uint32_t kCellEditKinds = 11;  // values, styles, merges, inserts, deletes, moves, sorts
constexpr uint32_t kAllEditKinds = 18;   // and hyperlinks, comments, objects, item sizes, objects' links

}  // namespace

TEST(TdxSpreadSheetSheetEditRandom, UndoAllAndRedoAllGiveTheSnapshotsBack) {
  // The long run's seeds are those of AllSeedsOfBothMixes.
  if (LongRandomRun()) GTEST_SKIP() << "the long run takes AllSeedsOfBothMixes";
  ForEachRandomSeed({3u, 7u, 11u, 12u, 2026u}, [](uint32_t ASeed) { RunSheetEdits(ASeed, kAllEditKinds); });
  if (::testing::Test::HasFatalFailure()) return;
  // Sorts that move formulas with references to the other sheet off the sheet; a moved merged
  // block with a value in a covered cell.
  ForEachRandomSeed({23u, 36u, 62u}, [](uint32_t ASeed) { RunSheetEdits(ASeed, kCellEditKinds); });
}

// Every seed of both mixes, for the long run (OFFICE_RANDOM_SEEDS=64 takes the 64 first).
TEST(TdxSpreadSheetSheetEditRandom, AllSeedsOfBothMixes) {
  if (!LongRandomRun()) GTEST_SKIP();
  for (uint32_t kinds : {kCellEditKinds, kAllEditKinds}) {
    SCOPED_TRACE("kinds " + std::to_string(kinds));
    ForEachRandomSeed({}, [&](uint32_t ASeed) { RunSheetEdits(ASeed, kinds); });
    if (::testing::Test::HasFatalFailure()) return;
  }
}
