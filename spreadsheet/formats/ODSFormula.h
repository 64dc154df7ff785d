#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

class TdxSpreadSheetCustomFiler;

// The OpenDocument formula syntax: "of:=" (or "oooc:=") before the formula, ";" between
// arguments, "|" between the rows of an inline array, "~" for a union, "!" for an
// intersection and references in brackets, with "." between the sheet and the cell
// ("[.A1]", "[$Sheet2.$B$3:.C4]", "['My Sheet'.A:.A]"). Conversion writes the workbook's own
// syntax; "$" marks the absolute parts, the others stay relative.
class TdxSpreadSheetODSFormula {
 public:
  // AText in the workbook's syntax under ASettings, with its "=" prefix. Empty when the text
  // carries no prefix (the prefix is case-sensitive) or holds what the workbook cannot refer to
  // (a reference that does not read, or one into another file).
  static String Convert(StringView AText, const TdxSpreadSheetFormatSettings& ASettings);
  // The inside of one bracketed reference ("$Sheet1.A1:.B2"), without brackets, in the
  // workbook's syntax ("'Sheet1'!A1:B2"); false when it is no reference the workbook can hold.
  static bool ConvertReference(StringView AText, String& AResult);
  // A cell or area address ("Sheet1.A1:Sheet1.D10") as its sheet name (empty when none is
  // given) and its area; a whole column or row spans the sheet. False when it is no address.
  static bool ParseArea(StringView AText, String& ASheet, TRect& AArea);
};

// The formulas of a load, kept as text until every sheet exists. A formula the engine refuses
// costs only itself: a warning, and its cell keeps the value the file stored with it.
class TdxSpreadSheetODSFormulaAsTextInfoList : public TdxSpreadSheetFormulaAsTextInfoList {
 public:
  TdxSpreadSheetODSFormulaAsTextInfoList(TdxSpreadSheetCustomFiler* AFiler,
                                         TdxCustomSpreadSheet* ASpreadSheet)
      : TdxSpreadSheetFormulaAsTextInfoList(ASpreadSheet), FFiler(AFiler) {}

 protected:
  void ResolveInfo(TdxSpreadSheetFormulaAsTextInfo& AInfo, TdxSpreadSheetFormulaParser& AParser) override;

 private:
  TdxSpreadSheetCustomFiler* FFiler;  // not owned
};
