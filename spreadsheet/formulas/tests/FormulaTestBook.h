/*
 * A workbook fixture that takes formulas as typed text and reads back what they evaluate to. The
 * constructor settles the separators before a test can enter text, and cells are then written
 * through Set and read through Value, Error, Number or Text. These take an optional sheet and fall
 * back to the one that was active at construction. Circular references leave a count in
 * CircularWarnings, so a test can go on and inspect the cells.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Variant.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

// A workbook with invariant separators ("," between arguments, ";" between array rows, "."
// decimal) for formula tests.
class TFormulaTestBook {
 public:
  TFormulaTestBook() {
    dxSpreadSheetFormulaEngineInitialize();
    Book.FormatSettings().SetLocaleID(0x007F);
    Book.FormatSettings().SetListSeparator(u',');
    Book.FormatSettings().SetDecimalSeparator(u'.');
    Book.FormatSettings().ArraySeparator = u';';
    // The separators are assigned before UpdateBreakChars runs, so the break characters are
    // refreshed with the final set.
    Book.FormatSettings().UpdateBreakChars();
    Sheet = Book.ActiveSheetAsTable();
  }

  TdxSpreadSheetCell* Cell(const String& AReference) { return Sheet->CreateCell(AReference); }
  // Types a text into a cell; a circular-reference warning is counted, not raised.
  void Set(const String& AReference, const String& AText, TdxSpreadSheetTableView* ASheet = nullptr) {
    TdxSpreadSheetTableView* sheet = ASheet != nullptr ? ASheet : Sheet;
    try {
      sheet->CreateCell(AReference)->SetText(AText, true);
    } catch (const EdxSpreadSheetCircularReferencesError&) {
      ++CircularWarnings;
    }
  }
  platform::Variant Value(const String& AReference, TdxSpreadSheetTableView* ASheet = nullptr) {
    // Reads go through CreateCell as well, so it must hand back an existing cell with its content.
    TdxSpreadSheetCell* cell = (ASheet != nullptr ? ASheet : Sheet)->CreateCell(AReference);
    if (TdxSpreadSheetFormula* formula = cell->AsFormula()) return formula->Value();
    return cell->AsVariant();
  }
  TdxSpreadSheetFormulaErrorCode Error(const String& AReference, TdxSpreadSheetTableView* ASheet = nullptr) {
    TdxSpreadSheetCell* cell = (ASheet != nullptr ? ASheet : Sheet)->CreateCell(AReference);
    TdxSpreadSheetFormula* formula = cell->AsFormula();
    // A cell without a formula reports ecNone, so a typed constant counts as having no error.
    return formula != nullptr ? formula->GetActualErrorCode() : TdxSpreadSheetFormulaErrorCode::ecNone;
  }
  double Number(const String& AReference, TdxSpreadSheetTableView* ASheet = nullptr) {
    return Value(AReference, ASheet).ToDouble();
  }
  String Text(const String& AReference, TdxSpreadSheetTableView* ASheet = nullptr) {
    TdxSpreadSheetFormula* formula =
        (ASheet != nullptr ? ASheet : Sheet)->CreateCell(AReference)->AsFormula();
    return formula != nullptr ? formula->AsText() : String(u"<no formula>");
  }
  void Recalculate() {
    try {
      Book.FormulaController().CalculateAll();
    } catch (const EdxSpreadSheetCircularReferencesError&) {
      // The exception ends the whole CalculateAll call, so one recalculation adds at most one
      // warning.
      ++CircularWarnings;
    }
  }

  TdxSpreadSheet Book;
  // Points to a sheet of Book and is not deleted here.
  TdxSpreadSheetTableView* Sheet;
  int32_t CircularWarnings = 0;
};

inline std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }
