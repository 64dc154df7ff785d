#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

// An A1 range as an area.
inline TRect SheetArea(const char16_t* AText) {
  TRect area;
  dxSpreadSheetTryParseA1Area(AText, area);
  return area;
}

// A workbook with the formula engine, invariant separators and the history on, for tests of
// sheet edits. The engine is taken away again at the end, as the other tests of this binary
// expect a model without one.
class TSheetEditBook {
 public:
  TSheetEditBook() : FBook((Install(), std::make_unique<TdxSpreadSheet>())), Book(*FBook) {
    Book.FormatSettings().SetLocaleID(0x007F);
    Book.FormatSettings().SetListSeparator(u',');
    Book.FormatSettings().SetDecimalSeparator(u'.');
    Book.FormatSettings().UpdateBreakChars();
    Book.OptionsBehavior().SetHistory(true);
    Sheet = Book.ActiveSheetAsTable();
  }
  ~TSheetEditBook() {
    FBook.reset();  // its formulas are freed through the engine
    // Several books may live at once: the engine goes with the last of them.
    if (--InstallCount() == 0) dxSpreadSheetSetFormulaEngine(nullptr);
  }

  TdxSpreadSheetCell* Cell(const String& AReference) { return Sheet->CreateCell(AReference); }
  void Set(const String& AReference, const String& AText) { Cell(AReference)->SetText(AText, true); }
  // What a cell shows to the eye of a test: a formula's text, else its value as text, else "".
  std::string Text(const String& AReference) {
    TRect area;
    dxSpreadSheetTryParseA1Area(AReference, area);
    TdxSpreadSheetCell* cell = Sheet->GetCell(area.Top, area.Left);
    if (cell == nullptr) return std::string();
    if (TdxSpreadSheetFormula* formula = cell->AsFormula()) return platform::ToUtf8(formula->AsText());
    return platform::ToUtf8(cell->AsString());
  }
  // The merged areas by position (top, then left), as A1 ranges.
  std::string Merged() {
    std::vector<TRect> areas;
    Sheet->MergedCells().EnumCells([&](TdxSpreadSheetMergedCell* ACell) { areas.push_back(ACell->Area()); });
    std::sort(areas.begin(), areas.end(), [](const TRect& A, const TRect& B) {
      return std::tie(A.Top, A.Left, A.Bottom, A.Right) < std::tie(B.Top, B.Left, B.Bottom, B.Right);
    });
    std::string result;
    for (const TRect& r : areas) {
      if (!result.empty()) result += " ";
      result += platform::ToUtf8(dxSpreadSheetColumnName(r.Left)) + std::to_string(r.Top + 1) + ":" +
                platform::ToUtf8(dxSpreadSheetColumnName(r.Right)) + std::to_string(r.Bottom + 1);
    }
    return result;
  }

  static int32_t& InstallCount() {
    static int32_t count = 0;
    return count;
  }
  static void Install() {
    if (InstallCount()++ == 0) dxSpreadSheetFormulaEngineInitialize();
  }

  std::unique_ptr<TdxSpreadSheet> FBook;
  TdxSpreadSheet& Book;
  TdxSpreadSheetTableView* Sheet;
};
