#pragma once

// What the workbook comparisons with LibreOffice add to the shared ones: reading the
// comma-separated files it writes, and the formula engine the programs install.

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

}  // namespace officeinterop
