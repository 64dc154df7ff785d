// A fuzz target of one workbook reader (OFFICE_FUZZ_READER names it): the input is read as a
// user opens such a file (the sheet clipboard's HTML is pasted into a sheet as the program
// pastes it); what loads is saved in every writer that has a reader, and each file read back
// must hold the cells it was saved from. A difference aborts with both descriptions, as a user
// would see a saved workbook change. README.md says how to run it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/HtmlTableText.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

namespace {

using TFormat = const TdxSpreadSheetCustomFormat*;

const std::string Reader = OFFICE_FUZZ_READER;

// Which comparisons run (OFFICE_FUZZ_CHECKS, a list of cells and csv; both unless set): a run
// after crashes alone leaves out the differences it already knows of.
bool CheckCells = true, CheckCsv = true;

TFormat XLSX() { return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>(); }
TFormat XLS() { return dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>(); }
TFormat CSV() { return dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>(); }
TFormat XMLSS() { return dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>(); }

// What a writer keeps of a cell: an XLS sheet holds 65,536 rows of 256 columns.
bool Keeps(TFormat AFormat, int32_t ARow, int32_t AColumn) {
  return AFormat != XLS() || (ARow < 65536 && AColumn < 256);
}

// A text as AFormat keeps it: XML holds no control character but tab and line breaks, and neither
// U+FFFE nor U+FFFF.
String Kept(TFormat AFormat, const String& AText) {
  if (AFormat != XMLSS()) return AText;
  String kept;
  for (const Char c : AText)
    if ((c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c != 0xFFFE && c != 0xFFFF) kept += c;
  return kept;
}

std::string CellText(TdxSpreadSheetCell& ACell, TFormat AFormat) {
  using DT = TdxSpreadSheetCellDataType;
  switch (ACell.DataType()) {
    case DT::cdtBlank:
      return "";
    case DT::cdtBoolean:
      return ACell.AsBoolean() ? "TRUE" : "FALSE";
    case DT::cdtError:
      return "#" + std::to_string(static_cast<int>(ACell.AsError()));
    case DT::cdtFormula:
      return "=" + platform::ToUtf8(ACell.AsFormula()->AsText());
    case DT::cdtString:
      return "'" + platform::ToUtf8(Kept(AFormat, ACell.AsString()));
    default: {
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", ACell.AsFloat());
      return number;
    }
  }
}

// Every sheet's cells with a value, as "A1 value" lines, as far as AFormat keeps them.
std::string Cells(TdxSpreadSheet& ABook, TFormat AFormat) {
  std::string result;
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(s));
    result += "sheet\n";
    if (view == nullptr) continue;
    for (int32_t r = 0; r < view->Rows().Count(); ++r) {
      auto* row = static_cast<TdxSpreadSheetTableRow*>(view->Rows().ItemAt(r));
      if (row == nullptr) continue;
      for (int32_t c = 0; c < row->RowCells().Count(); ++c) {
        TdxSpreadSheetCell* cell = row->RowCells().ItemAt(c);
        if (cell == nullptr || !Keeps(AFormat, row->Index(), cell->ColumnIndex())) continue;
        const std::string text = CellText(*cell, AFormat);
        if (text.empty()) continue;
        result += platform::ToUtf8(dxSpreadSheetColumnName(cell->ColumnIndex())) +
                  std::to_string(int64_t{row->Index()} + 1) + " " + text + "\n";
      }
    }
  }
  return result;
}

std::vector<uint8_t> Save(TdxSpreadSheet& ABook, TFormat AFormat) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, AFormat);
  return stream.Data();
}

void Load(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData, TFormat AFormat) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, AFormat);
}

// With OFFICE_FUZZ_WRITE_SEEDS set to a folder, each writer's file of an input, when small, goes
// to the folder of the target that reads it: seeds of every format from the files of one.
void KeepSeed(const char* ATarget, const std::vector<uint8_t>& AFile) {
  static const char* const folder = std::getenv("OFFICE_FUZZ_WRITE_SEEDS");
  if (folder == nullptr || AFile.empty() || AFile.size() > 64 * 1024) return;
  uint64_t hash = 14695981039346656037u;
  for (const uint8_t b : AFile) hash = (hash ^ b) * 1099511628211u;
  const std::string name = std::string(folder) + "/" + ATarget + "/" + Reader + "-" + std::to_string(hash);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(AFile.data()), static_cast<std::streamsize>(AFile.size()));
}

// One side of a difference, its first 4,000 bytes as they are (a text may hold a NUL).
void PrintSide(const char* AName, const std::string& AText) {
  std::fprintf(stderr, "-- %s:\n", AName);
  std::fwrite(AText.data(), 1, std::min<size_t>(AText.size(), 4000), stderr);
  std::fputc('\n', stderr);
}

[[noreturn]] void Differs(const char* AWhat, const std::string& ABefore, const std::string& AAfter) {
  std::fprintf(stderr, "\n== %s\n", AWhat);
  PrintSide("before", ABefore);
  PrintSide("after", AAfter);
  std::abort();
}

// Opens the input as the reader's format; false where the reader refuses it.
bool Open(TdxSpreadSheet& ABook, const uint8_t* AData, size_t ASize) {
  try {
    if (Reader == "sheethtml") {
      const String text = dxHtmlToTabbedText(std::span<const uint8_t>(AData, ASize));
      if (text.empty()) return false;
      auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
      TdxSpreadSheetTextClipboardFormat::Instance().LoadFromString(text)->Paste(
          view, TPoint{0, 0}, dxSpreadSheetDefaultPasteOptions());
      return true;
    }
    TFormat format = Reader == "xlsx"    ? XLSX()
                     : Reader == "xls"   ? XLS()
                     : Reader == "ods"   ? dxSpreadSheetFormat<TdxSpreadSheetODSFormat>()
                     : Reader == "csv"   ? CSV()
                     : Reader == "xmlss" ? XMLSS()
                                         : nullptr;
    if (format == nullptr) {
      std::fprintf(stderr, "fuzz: no workbook reader %s\n", Reader.c_str());
      std::abort();
    }
    Load(ABook, std::vector<uint8_t>(AData, AData + ASize), format);
    return true;
  } catch (const platform::Exception&) {
    return false;  // refused with the reader's message: what a user is shown
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* checks = std::getenv("OFFICE_FUZZ_CHECKS")) {
    const std::string list = checks;
    CheckCells = list.find("cells") != std::string::npos;
    CheckCsv = list.find("csv") != std::string::npos;
  }
  RegisterSpreadSheetCoreTexts();
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterXLSFormats();
  dxSpreadSheetRegisterODSFormats();
  dxSpreadSheetRegisterTextFormats();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  TdxSpreadSheet book;
  if (!Open(book, AData, ASize)) return 0;
  // Each writer whose file has a reader: the workbook formats keep every sheet's cells; CSV keeps
  // the active sheet's shown text, which a second save of what it read must give again.
  for (TFormat format : {XLSX(), XLS(), XMLSS()}) {
    std::vector<uint8_t> saved;
    try {
      saved = Save(book, format);
    } catch (const platform::Exception&) {
      continue;  // refused with a message (a workbook past what the format holds)
    }
    KeepSeed(format == XLSX() ? "xlsx" : format == XLS() ? "xls" : "xmlss", saved);
    TdxSpreadSheet again;
    try {
      Load(again, saved, format);
    } catch (const platform::Exception& e) {
      Differs(("our " + platform::ToUtf8(format->GetExt()) + " does not read back").c_str(),
              platform::ToUtf8(e.Message()), "");
    }
    const std::string before = Cells(book, format);
    const std::string after = Cells(again, format);
    if (CheckCells && before != after)
      Differs(("cells of our " + platform::ToUtf8(format->GetExt()) + " differ").c_str(), before, after);
  }
  // CSV keeps the active sheet's shown text, which its reader takes as a user's typing: a date of
  // another locale's order stays text, an error's name too. What it read must come back the same.
  std::vector<uint8_t> csv;
  try {
    csv = Save(book, CSV());
  } catch (const platform::Exception&) {
    return 0;
  }
  KeepSeed("csv", csv);
  TdxSpreadSheet once, twice;
  try {
    Load(once, csv, CSV());
    Load(twice, Save(once, CSV()), CSV());
  } catch (const platform::Exception& e) {
    Differs("our .csv does not read back", platform::ToUtf8(e.Message()), "");
  }
  const std::string first = Cells(once, CSV()), second = Cells(twice, CSV());
  if (CheckCsv && second != first) Differs("cells of our .csv of our .csv differ", first, second);
  return 0;
}
