#pragma once

#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;

// Header and footer texts as files store them: one text with the section codes "&L", "&C" and
// "&R" in front of the left, centre and right sections.
class TdxSpreadSheetHeaderFooterHelper {
 public:
  // The non-empty sections, left, centre and right, each after its code.
  static String Build(const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText);
  // Fills the sections whose code occurs; the others keep what they held. A doubled ampersand is
  // an ampersand of the text, not the start of a code, and other codes (page number, fonts and
  // the like) stay in the section texts. Text before the first section code is centred, as
  // programs that write no code at all mean it.
  static void Parse(TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText, const String& ACodedText);
};

// A sheet's print area and print titles as the text of the built-in defined names that files
// keep them in: absolute A1 references with the quoted sheet name ("'Data'!$A$1:$C$9", whole
// columns "'Data'!$A:$B", whole rows "'Data'!$1:$3").
class TdxSpreadSheetPrintAreasHelper {
 public:
  // Every range of the print area, joined by ",".
  static String BuildPrintAreaReference(TdxSpreadSheetTableView& AView);
  // The columns to repeat, then the rows to repeat, joined by "," when both are assigned.
  static String BuildPrintTitlesReference(TdxSpreadSheetTableView& AView);
  // Every area of the text becomes a range of the sheet's print area. False,
  // with the sheet unchanged, when the text is not a list of areas on one sheet of the workbook
  // (a formula, a deleted reference): the caller then keeps it as an ordinary name.
  static bool ImportPrintArea(TdxCustomSpreadSheet& ABook, TdxSpreadSheetTableView* AScope,
                              const String& AText);
  // Whole columns become the columns to repeat and whole rows the rows to repeat; a later area
  // of one kind replaces an earlier one; other areas are ignored. False as above.
  static bool ImportPrintTitles(TdxCustomSpreadSheet& ABook, TdxSpreadSheetTableView* AScope,
                                const String& AText);
};
