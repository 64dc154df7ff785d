#pragma once

// What the workbook comparisons with LibreOffice add to the shared ones: reading the
// comma-separated files it writes, and the formula engine the programs install.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/OfficeInterop.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace officeinterop {

// The rows of a comma-separated file as the office writes it, quotes removed.
inline std::vector<std::vector<std::string>> ReadCsv(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted) {
        if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else if (c == '"') {
          quoted = false;
        } else {
          field += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ',') {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The programs install the formula engine at start-up; so do the comparisons, since the other
// program writes some constants as formulas with cached values (an error cell, for one).
inline void InstallFormulaEngine() {
  static const bool installed = [] {
    dxSpreadSheetFormulaEngineInitialize();
    return true;
  }();
  (void)installed;
}

// ABook saved as AName in the scratch folder.
inline fs::path SaveOurs(const TScratch& AScratch, TdxSpreadSheet& ABook, const std::string& AName) {
  const fs::path ours = AScratch.Folder / AName;
  ABook.SaveToFile(platform::FromUtf8(ours.string()));
  return ours;
}

// AOurs converted by the other program with AFilter and read back into ATheirs from the file it
// wrote, of AExtension; false when the conversion failed.
inline bool OpenTheirs(const TScratch& AScratch, const fs::path& AOurs, const std::string& AFilter,
                       const std::string& AExtension, TdxSpreadSheet& ATheirs) {
  if (!Convert(AScratch, AOurs, AFilter, AScratch.Folder / "theirs")) return false;
  const fs::path theirs = AScratch.Folder / "theirs" / (AOurs.stem().string() + "." + AExtension);
  ATheirs.LoadFromFile(platform::FromUtf8(theirs.string()));
  return true;
}

// What the other program shows for AOurs' first sheet: its rows as comma-separated text (AFilter
// picks the separators and quoting); no rows when the conversion failed.
inline std::vector<std::vector<std::string>> ShownByOffice(const TScratch& AScratch, const fs::path& AOurs,
                                                           const std::string& AFilter) {
  if (!Convert(AScratch, AOurs, AFilter, AScratch.Folder / "csv")) return {};
  return ReadCsv(AScratch.Folder / "csv" / (AOurs.stem().string() + ".csv"));
}

// A label in column A and a value in column B a row, each value with the text the other program
// shows for it.
class TShownColumn {
 public:
  explicit TShownColumn(TdxSpreadSheetTableView* AView) : FView(AView) {}

  TdxSpreadSheetCell* Add(const char* ALabel, const std::string& AShown) {
    FView->CreateCell(FRow, 0)->SetAsString(platform::FromUtf8(ALabel));
    FShown.push_back(AShown);
    return FView->CreateCell(FRow++, 1);
  }

  void ExpectShownIn(const std::vector<std::vector<std::string>>& ARows) const {
    for (size_t row = 0; row < FShown.size(); ++row) {
      SCOPED_TRACE(row + 1);
      ASSERT_LT(row, ARows.size());
      ASSERT_GE(ARows[row].size(), 2u);
      EXPECT_EQ(ARows[row][1], FShown[row]);
    }
  }

 private:
  TdxSpreadSheetTableView* FView;
  int32_t FRow = 0;
  std::vector<std::string> FShown;
};

}  // namespace officeinterop
