#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/OLEDocument.h"
#include "platform/core/Stream.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formats/xls/XLSTypes.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace xlstest {

// The one engine fixture of the format tests.
using xlsxtest::TEngineInstalled;

inline const TdxSpreadSheetCustomFormat* XLS() {
  dxSpreadSheetRegisterXLSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>();
}

inline std::vector<uint8_t> Save(TdxCustomSpreadSheet& ABook) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, XLS());
  return stream.Data();
}

inline void Load(TdxCustomSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, XLS());
}

// A fixture of the tests' data folder.
inline std::vector<uint8_t> ReadData(const std::string& AName) {
  std::ifstream in("data/" + AName, std::ios::binary);
  EXPECT_TRUE(in.good()) << AName;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline TdxSpreadSheetTableView* Sheet(TdxCustomSpreadSheet& ABook, int32_t AIndex = 0) {
  return dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(AIndex));
}

// Builds record streams byte by byte, for files the writer would never make.
struct TBytes {
  std::vector<uint8_t> Data;
  TBytes& U8(uint32_t AValue) {
    Data.push_back(static_cast<uint8_t>(AValue));
    return *this;
  }
  TBytes& U16(uint32_t AValue) { return U8(AValue).U8(AValue >> 8); }
  TBytes& U32(uint32_t AValue) { return U16(AValue).U16(AValue >> 16); }
  TBytes& F64(double AValue) {
    uint8_t bytes[8];
    std::memcpy(bytes, &AValue, 8);
    Data.insert(Data.end(), bytes, bytes + 8);
    return *this;
  }
  // A count word, the options byte and 8-bit characters.
  TBytes& Text16(const std::string& AText) {
    U16(static_cast<uint32_t>(AText.size())).U8(0);
    Data.insert(Data.end(), AText.begin(), AText.end());
    return *this;
  }
  TBytes& Text8(const std::string& AText) {
    U8(static_cast<uint32_t>(AText.size())).U8(0);
    Data.insert(Data.end(), AText.begin(), AText.end());
    return *this;
  }
  TBytes& Raw(const std::vector<uint8_t>& ABytes) {
    Data.insert(Data.end(), ABytes.begin(), ABytes.end());
    return *this;
  }
};

// A record stream: each record with its header.
struct TStream {
  std::vector<uint8_t> Data;
  TStream& Record(uint16_t AId, const std::vector<uint8_t>& ABody) {
    TBytes header;
    header.U16(AId).U16(static_cast<uint32_t>(ABody.size()));
    Data.insert(Data.end(), header.Data.begin(), header.Data.end());
    Data.insert(Data.end(), ABody.begin(), ABody.end());
    return *this;
  }
  TStream& Record(uint16_t AId, const TBytes& ABody) { return Record(AId, ABody.Data); }
  TStream& BOF(uint16_t AType, uint16_t AVersion = dxXLS::BIFF8) {
    return Record(dxXLS::BOF, TBytes().U16(AVersion).U16(AType).U16(0).U16(0).U32(0).U32(0));
  }
  TStream& EOFRecord() { return Record(dxXLS::EOFRECORD, std::vector<uint8_t>()); }
  size_t Size() const { return Data.size(); }
};

// A workbook of one sheet named "S": the globals, then the sheet's records.
inline std::vector<uint8_t> OneSheetStream(
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& ASheet,
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& AGlobals = {}) {
  TStream globals;
  globals.BOF(dxXLS::SubstreamGlobals);
  for (const auto& [id, body] : AGlobals) globals.Record(id, body);
  const size_t boundSheetAt = globals.Size();
  globals.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(0).Text8("S"));
  globals.EOFRecord();
  const uint32_t offset = static_cast<uint32_t>(globals.Size());
  std::memcpy(globals.Data.data() + boundSheetAt + 4, &offset, 4);
  globals.BOF(dxXLS::SubstreamWorksheet);
  for (const auto& [id, body] : ASheet) globals.Record(id, body);
  globals.EOFRecord();
  return globals.Data;
}

// A compound file that holds the stream under the name given.
inline std::vector<uint8_t> CompoundFile(const std::vector<uint8_t>& AStream,
                                         const String& AName = u"Workbook") {
  platform::MemoryStream target;
  {
    TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
    TdxOLEDocumentDirectoryEntry* root =
        document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    platform::Stream* stream = document.CreateStream(root, AName);
    stream->WriteBuffer(AStream.data(), static_cast<int64_t>(AStream.size()));
    // Small files are padded past 1024 bytes so that they are recognised as compound files.
    if (AStream.size() < 5000) {
      platform::Stream* pad = document.CreateStream(root, u"Padding");
      std::vector<uint8_t> zeros(5000, 0);
      pad->WriteBuffer(zeros.data(), static_cast<int64_t>(zeros.size()));
    }
    document.Commit();
  }
  return target.Data();
}

// The "Workbook" stream of a saved file.
inline std::vector<uint8_t> WorkbookStream(const std::vector<uint8_t>& AFile) {
  platform::MemoryStream source(AFile);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  platform::Stream* stream = document.StreamByName(u"Workbook");
  if (stream == nullptr) return {};
  stream->SetPosition(0);
  return stream->ReadAll();
}

// The records of a stream as (id, body) pairs, CONTINUE records kept as they are.
inline std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Records(const std::vector<uint8_t>& AStream) {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> result;
  size_t at = 0;
  while (AStream.size() - at >= 4) {
    const uint16_t id = static_cast<uint16_t>(AStream[at] | (AStream[at + 1] << 8));
    const size_t size = AStream[at + 2] | (AStream[at + 3] << 8);
    if (at + 4 + size > AStream.size()) break;
    result.emplace_back(id,
                        std::vector<uint8_t>(AStream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                             AStream.begin() + static_cast<std::ptrdiff_t>(at + 4 + size)));
    at += 4 + size;
  }
  return result;
}

inline std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }

}  // namespace xlstest
