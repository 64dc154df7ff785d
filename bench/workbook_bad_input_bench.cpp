// Opening the worst inputs of the workbook readers, each made here: an array formula over the
// whole grid, thousands of unnamed sheets, one element of many attributes, packages that inflate
// far beyond their size or hold hundreds of thousands of parts, huge CSV files and fields,
// encrypted packages of the highest spin counts, an OpenDocument "mimetype" of 100 MB and row
// repeats that fill the grid. Each load goes into a new workbook; it prints the seconds and the
// peak heap of the load, and whether the load was refused. None should take more than 2 s or
// 500 MB.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "LiveHeap.h"
#include "platform/core/Base64.h"
#include "platform/core/OLEDocument.h"
#include "platform/core/Stream.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/PasswordHash.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/SpreadSheet.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& AData, uint32_t AValue) {
  AData.push_back(static_cast<uint8_t>(AValue));
  AData.push_back(static_cast<uint8_t>(AValue >> 8));
}
void Put32(Bytes& AData, uint32_t AValue) {
  Put16(AData, AValue);
  Put16(AData, AValue >> 16);
}
void Put64(Bytes& AData, uint64_t AValue) {
  Put32(AData, static_cast<uint32_t>(AValue));
  Put32(AData, static_cast<uint32_t>(AValue >> 32));
}
void Append(Bytes& AData, const std::string& AText) { AData.insert(AData.end(), AText.begin(), AText.end()); }

// A ZIP archive written by hand: one deflated body may stand for several entries, and hundreds of
// thousands of entries take no time to write.
class THandZip {
 public:
  struct TBody {
    Bytes Data;  // deflated
    uint32_t Crc = 0;
    uint64_t Size = 0;
  };

  // APieces, one after the other, deflated as one entry's body.
  static TBody Deflate(const std::function<bool(std::string&)>& ANextPiece) {
    TBody body;
    z_stream z{};
    deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    body.Crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    std::string piece;
    Bytes out(1 << 16);
    bool more = true;
    while (more) {
      piece.clear();
      more = ANextPiece(piece);
      body.Crc = static_cast<uint32_t>(
          crc32(body.Crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size())));
      body.Size += piece.size();
      z.next_in = reinterpret_cast<Bytef*>(piece.data());
      z.avail_in = static_cast<uInt>(piece.size());
      int result;
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        result = deflate(&z, more ? Z_NO_FLUSH : Z_FINISH);
        body.Data.insert(body.Data.end(), out.data(), out.data() + (out.size() - z.avail_out));
      } while (z.avail_out == 0 || (!more && result != Z_STREAM_END));
    }
    deflateEnd(&z);
    return body;
  }
  static TBody Deflate(const std::string& AText) {
    bool done = false;
    return Deflate([&](std::string& APiece) {
      if (!done) APiece = AText;
      done = true;
      return false;
    });
  }

  void Add(const std::string& AName, const TBody& ABody) {
    FEntries.push_back({AName, ABody.Crc, ABody.Size, ABody.Data.size(), FData.size()});
    Put32(FData, 0x04034b50);
    Put16(FData, 20);
    Put16(FData, 0);
    Put16(FData, 8);
    Put32(FData, 0);
    Put32(FData, ABody.Crc);
    Put32(FData, static_cast<uint32_t>(ABody.Data.size()));
    Put32(FData, static_cast<uint32_t>(ABody.Size));
    Put16(FData, static_cast<uint32_t>(AName.size()));
    Put16(FData, 0);
    Append(FData, AName);
    FData.insert(FData.end(), ABody.Data.begin(), ABody.Data.end());
  }
  void Add(const std::string& AName, const std::string& AText) { Add(AName, Deflate(AText)); }

  Bytes Finish() {
    const uint64_t directory = FData.size();
    for (const TEntry& entry : FEntries) {
      Put32(FData, 0x02014b50);
      Put16(FData, 20);
      Put16(FData, 20);
      Put16(FData, 0);
      Put16(FData, 8);
      Put32(FData, 0);
      Put32(FData, entry.Crc);
      Put32(FData, static_cast<uint32_t>(entry.Compressed));
      Put32(FData, static_cast<uint32_t>(entry.Size));
      Put16(FData, static_cast<uint32_t>(entry.Name.size()));
      for (int i = 0; i < 4; ++i) Put16(FData, 0);
      Put32(FData, 0);
      Put32(FData, static_cast<uint32_t>(entry.Offset));
      Append(FData, entry.Name);
    }
    const uint64_t end = FData.size();
    const uint64_t count = FEntries.size();
    if (count > 0xFFFF) {  // the 64-bit end record and its locator
      Put32(FData, 0x06064b50);
      Put64(FData, 44);
      Put16(FData, 45);
      Put16(FData, 45);
      Put32(FData, 0);
      Put32(FData, 0);
      Put64(FData, count);
      Put64(FData, count);
      Put64(FData, end - directory);
      Put64(FData, directory);
      Put32(FData, 0x07064b50);
      Put32(FData, 0);
      Put64(FData, end);
      Put32(FData, 1);
    }
    Put32(FData, 0x06054b50);
    Put16(FData, 0);
    Put16(FData, 0);
    Put16(FData, static_cast<uint32_t>(std::min<uint64_t>(count, 0xFFFF)));
    Put16(FData, static_cast<uint32_t>(std::min<uint64_t>(count, 0xFFFF)));
    Put32(FData, static_cast<uint32_t>(end - directory));
    Put32(FData, static_cast<uint32_t>(directory));
    Put16(FData, 0);
    return std::move(FData);
  }

 private:
  struct TEntry {
    std::string Name;
    uint32_t Crc;
    uint64_t Size;
    uint64_t Compressed;
    uint64_t Offset;
  };
  Bytes FData;
  std::vector<TEntry> FEntries;
};

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The parts of a workbook package around the given worksheet bodies (the children of
// "worksheet"), their sheets unnamed when AUnnamed.
void AddWorkbookParts(THandZip& AZip, size_t ASheets, bool AUnnamed = false) {
  AZip.Add(
      "_rels/.rels",
      std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<Relationship Id="rId1" Type=")") +
          kRels + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
  std::string workbook = std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRels + "\"><sheets>";
  std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (size_t i = 1; i <= ASheets; ++i) {
    const std::string n = std::to_string(i);
    workbook += "<sheet name=\"" + (AUnnamed ? std::string() : "S" + n) + "\" sheetId=\"" + n +
                "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRels + "/worksheet\" Target=\"worksheets/sheet" +
            n + ".xml\"/>";
  }
  AZip.Add("xl/workbook.xml", workbook + "</sheets></workbook>");
  AZip.Add("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
}

std::string Worksheet(const std::string& ABody) {
  return std::string("<worksheet xmlns=\"") + kMain + "\">" + ABody + "</worksheet>";
}

Bytes XlsxOf(const std::vector<std::string>& ASheetBodies) {
  THandZip zip;
  AddWorkbookParts(zip, ASheetBodies.size());
  for (size_t i = 0; i < ASheetBodies.size(); ++i)
    zip.Add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", Worksheet(ASheetBodies[i]));
  return zip.Finish();
}

const TdxSpreadSheetCustomFormat* Formats(int AIndex) {
  static const bool ready = [] {
    dxSpreadSheetFormulaEngineInitialize();
    dxSpreadSheetRegisterXLSXFormats();
    dxSpreadSheetRegisterXLSFormats();
    dxSpreadSheetRegisterODSFormats();
    dxSpreadSheetRegisterTextFormats();
    return true;
  }();
  (void)ready;
  switch (AIndex) {
    case 0:
      return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
    case 1:
      return dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>();
    case 2:
      return dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>();
    case 3:
      return dxSpreadSheetFormat<TdxSpreadSheetODSFormat>();
    default:
      return dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>();
  }
}
constexpr int kXLSX = 0, kXLS = 1, kXMLSS = 2, kODS = 3, kCSV = 4;

// Loads the file into a new workbook and reports the seconds, the peak heap and the outcome.
void Measure(benchmark::State& AState, const Bytes& AFile, int AFormat,
             const std::function<void(TdxSpreadSheet&)>& APrepare = nullptr) {
  double seconds = 0;
  int64_t peak = 0;
  bool refused = false;
  int32_t sheets = 0;
  for (auto _ : AState) {
    TdxSpreadSheet book;
    if (APrepare) APrepare(book);
    platform::MemoryStream stream(AFile);
    LiveHeapPeakSampler sampler;
    const auto start = std::chrono::steady_clock::now();
    try {
      book.LoadFromStream(stream, Formats(AFormat));
      refused = false;
    } catch (const std::exception&) {
      refused = true;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = sampler.Stop();
    sheets = book.SheetCount();
  }
  AState.counters["seconds"] = seconds;
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["refused"] = refused ? 1 : 0;
  AState.counters["sheets"] = sheets;
  AState.counters["file_MB"] = static_cast<double>(AFile.size()) / (1 << 20);
}

// --- item: array formulas over large areas --------------------------------------------------

// An XLS workbook stream of one sheet with the given records.
struct TXls {
  Bytes Stream;
  void Record(uint16_t AId, const Bytes& ABody) {
    Put16(Stream, AId);
    Put16(Stream, static_cast<uint32_t>(ABody.size()));
    Stream.insert(Stream.end(), ABody.begin(), ABody.end());
  }
  void BOF(uint16_t AType) {
    Bytes body;
    Put16(body, 0x0600);
    Put16(body, AType);
    for (int i = 0; i < 6; ++i) Put16(body, 0);
    Record(0x0809, body);
  }
  void EOFRecord() { Record(0x000A, {}); }
};

Bytes CompoundFile(const Bytes& AStream) {
  platform::MemoryStream target;
  TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
  document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
  document.CreateStream(nullptr, u"Workbook")
      ->WriteBuffer(AStream.data(), static_cast<int64_t>(AStream.size()));
  document.Commit();
  return target.Data();
}

// Globals, then a sheet holding AArea's array formula "=1" at A1 (the globals list the sheet).
Bytes XlsArray(uint32_t ALastRow, uint32_t ALastColumn) {
  TXls xls;
  xls.BOF(0x0005);
  const size_t boundSheet = xls.Stream.size();
  Bytes bound;
  Put32(bound, 0);
  bound.push_back(0);
  bound.push_back(0);
  bound.push_back(1);
  bound.push_back(0);
  bound.push_back('S');
  xls.Record(0x0085, bound);
  xls.EOFRecord();
  const uint32_t offset = static_cast<uint32_t>(xls.Stream.size());
  std::memcpy(xls.Stream.data() + boundSheet + 4, &offset, 4);
  xls.BOF(0x0010);
  Bytes formula;
  for (int i = 0; i < 3; ++i) Put16(formula, 0);
  for (int i = 0; i < 8; ++i) formula.push_back(0);
  Put16(formula, 0);
  Put32(formula, 0);
  Put16(formula, 5);
  formula.insert(formula.end(), {0x01, 0, 0, 0, 0});
  xls.Record(0x0006, formula);
  Bytes array;
  Put16(array, 0);
  Put16(array, ALastRow);
  array.push_back(0);
  array.push_back(static_cast<uint8_t>(ALastColumn));
  Put16(array, 0);
  Put32(array, 0);
  Put16(array, 3);
  array.insert(array.end(), {0x1E, 1, 0});
  xls.Record(0x0221, array);
  xls.EOFRecord();
  return CompoundFile(xls.Stream);
}

// 0: XLSX over the whole grid, 1: XLS over the whole grid, 2: XLSX over 1000 x 1000 cells, the
// most that is accepted.
void BM_ArrayFormula(benchmark::State& AState) {
  const int64_t which = AState.range(0);
  if (which == 1) return Measure(AState, XlsArray(65535, 255), kXLS);
  const std::string ref = which == 0 ? "A1:XFD1048576" : "A1:ALL1000";
  Measure(AState,
          XlsxOf({R"(<sheetData><row r="1"><c r="A1"><f t="array" ref=")" + ref +
                  R"(">1</f><v>1</v></c></row></sheetData>)"}),
          kXLSX);
}

// --- item: unnamed sheets ---------------------------------------------------------------------

Bytes UnnamedSheets(int AFormat, int32_t ACount) {
  if (AFormat == kXLS) {
    TXls xls;
    xls.BOF(0x0005);
    xls.EOFRecord();
    for (int32_t i = 0; i < ACount; ++i) {
      xls.BOF(0x0020);  // a chart substream: a hidden sheet of the default caption
      xls.EOFRecord();
    }
    return CompoundFile(xls.Stream);
  }
  if (AFormat == kXMLSS) {
    std::string text =
        R"(<?xml version="1.0"?><Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" )"
        R"(xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">)";
    for (int32_t i = 0; i < ACount; ++i) text += "<Worksheet/>";
    text += "</Workbook>";
    return Bytes(text.begin(), text.end());
  }
  THandZip zip;
  AddWorkbookParts(zip, static_cast<size_t>(ACount), true);
  const THandZip::TBody sheet = THandZip::Deflate(Worksheet("<sheetData/>"));
  for (int32_t i = 1; i <= ACount; ++i) zip.Add("xl/worksheets/sheet" + std::to_string(i) + ".xml", sheet);
  return zip.Finish();
}

void BM_UnnamedSheets(benchmark::State& AState) {
  const int format = static_cast<int>(AState.range(0));
  Measure(AState, UnnamedSheets(format, static_cast<int32_t>(AState.range(1))), format);
}

// --- item: one element of many attributes -----------------------------------------------------

void BM_Attributes(benchmark::State& AState) {
  std::string row = "<row r=\"1\"";
  for (int64_t i = 0; i < AState.range(0); ++i) row += " a" + std::to_string(i) + "=\"1\"";
  Measure(AState, XlsxOf({"<sheetData>" + row + "/></sheetData>"}), kXLSX);
}

// --- item: packages that inflate far beyond their size ----------------------------------------

// Four worksheets of AMegabytes each that deflate about 40 to 1, as sheets of many numbers do.
void BM_InflatedPackage(benchmark::State& AState) {
  const int64_t size = AState.range(0) << 20;
  std::mt19937 random(7);
  std::string chunk;
  while (chunk.size() < (1 << 20)) {
    chunk += "<row>";
    for (int i = 0; i < 20; ++i)
      chunk += i % 7 == 0 ? "<c><v>" + std::to_string(random() % 100000) + "</v></c>" : "<c><v>0</v></c>";
    chunk += "</row>";
  }
  const std::string head = std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>";
  const std::string tail = "</sheetData></worksheet>";
  int64_t written = 0;
  bool started = false;
  const THandZip::TBody sheet = THandZip::Deflate([&](std::string& APiece) {
    if (!started) {
      started = true;
      APiece = head;
      return true;
    }
    if (written + static_cast<int64_t>(chunk.size()) < size) {
      APiece = chunk;
      written += static_cast<int64_t>(chunk.size());
      return true;
    }
    APiece = tail;
    return false;
  });
  THandZip zip;
  AddWorkbookParts(zip, 4);
  for (int i = 1; i <= 4; ++i) zip.Add("xl/worksheets/sheet" + std::to_string(i) + ".xml", sheet);
  Measure(AState, zip.Finish(), kXLSX);
}

// --- item: CSV ---------------------------------------------------------------------------------

// 0: the largest CSV file accepted, 255 MB of short lines (more rows than a sheet holds);
// 1: one quoted field of 100 MB.
void BM_Csv(benchmark::State& AState) {
  Bytes file;
  if (AState.range(0) == 0) {
    const std::string line = "12,text,3.5\n";
    file.reserve(255u << 20);
    while (file.size() + line.size() <= (255u << 20)) Append(file, line);
  } else {
    file.assign(100u << 20, 'x');
    file.front() = '"';
    Append(file, "\",after\n");
  }
  Measure(AState, file, kCSV);
}

// --- item: encrypted packages of high spin counts ---------------------------------------------

Bytes Head(const Bytes& AData, size_t ASize) {
  return Bytes(AData.begin(), AData.begin() + static_cast<std::ptrdiff_t>(ASize));
}
Bytes Concat(Bytes A, const Bytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// An Agile-encrypted package of a one-sheet workbook whose password is "right", SHA-512.
Bytes AgilePackage(uint32_t ASpinCount) {
  using platform::crypto::Hash;
  const auto sha512 = platform::crypto::HashAlgorithm::SHA512;
  const Bytes plain = XlsxOf({"<sheetData/>"});
  const Bytes keySalt(16, 1), passwordSalt(16, 2), dataKey(32, 3), hmacKey(64, 4);
  const auto encrypt = [](const Bytes& AKey, const Bytes& AIv, Bytes AData) {
    AData.resize((AData.size() + 15) / 16 * 16, 0);
    return platform::crypto::AesCbcEncrypt(AKey, AIv, AData);
  };
  Bytes package;
  Put64(package, plain.size());
  for (size_t start = 0, index = 0; start < plain.size(); start += 4096, ++index) {
    Bytes counter;
    Put32(counter, static_cast<uint32_t>(index));
    const Bytes segment(plain.begin() + static_cast<std::ptrdiff_t>(start),
                        plain.begin() + static_cast<std::ptrdiff_t>(std::min(plain.size(), start + 4096)));
    package =
        Concat(package, encrypt(dataKey, Head(Hash::Compute(sha512, Concat(keySalt, counter)), 16), segment));
  }
  const Bytes passwordHash =
      platform::crypto::IteratedPasswordHash(u"right", passwordSalt, sha512, ASpinCount, true);
  const auto keyFor = [&](const Bytes& ABlockKey) {
    return Head(Hash::Compute(sha512, Concat(passwordHash, ABlockKey)), 32);
  };
  const Bytes input(16, 5);
  platform::crypto::Hmac hmac(sha512, hmacKey);
  hmac.Update(package.data(), package.size());
  const Bytes hmacValue = hmac.Final();
  const auto b64 = [](const Bytes& AData) { return platform::ToUtf8(platform::Base64Encode(AData)); };
  const std::string common =
      R"( blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512")";
  const std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8"?><encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" )"
      R"(xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password"><keyData saltSize="16")" +
      common + " saltValue=\"" + b64(keySalt) + "\"/><dataIntegrity encryptedHmacKey=\"" +
      b64(encrypt(
          dataKey,
          Head(Hash::Compute(sha512, Concat(keySalt, {0x5F, 0xB2, 0xAD, 0x01, 0x0C, 0xB9, 0xE1, 0xF6})), 16),
          hmacKey)) +
      "\" encryptedHmacValue=\"" +
      b64(encrypt(
          dataKey,
          Head(Hash::Compute(sha512, Concat(keySalt, {0xA0, 0x67, 0x7F, 0x02, 0xB2, 0x2C, 0x84, 0x33})), 16),
          hmacValue)) +
      R"("/><keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">)"
      "<p:encryptedKey spinCount=\"" +
      std::to_string(ASpinCount) + "\" saltSize=\"16\"" + common + " saltValue=\"" + b64(passwordSalt) +
      "\" encryptedVerifierHashInput=\"" +
      b64(encrypt(keyFor({0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79}), passwordSalt, input)) +
      "\" encryptedVerifierHashValue=\"" +
      b64(encrypt(keyFor({0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E}), passwordSalt,
                  Hash::Compute(sha512, input))) +
      "\" encryptedKeyValue=\"" +
      b64(encrypt(keyFor({0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6}), passwordSalt, dataKey)) +
      "\"/></keyEncryptor></keyEncryptors></encryption>";
  Bytes info = {0x04, 0x00, 0x04, 0x00, 0x40, 0x00, 0x00, 0x00};
  Append(info, xml);
  platform::MemoryStream target;
  TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
  document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
  document.CreateStream(nullptr, u"EncryptionInfo")
      ->WriteBuffer(info.data(), static_cast<int64_t>(info.size()));
  document.CreateStream(nullptr, u"EncryptedPackage")
      ->WriteBuffer(package.data(), static_cast<int64_t>(package.size()));
  document.Commit();
  return target.Data();
}

// The spin count; then 0: the file opened with no password at hand (the default password is
// tried, then the user cancels), 1: with the workbook's own wrong password and the user typing
// the same wrong password three times.
void BM_SpinCount(benchmark::State& AState) {
  static std::map<int64_t, Bytes> files;
  Bytes& file = files[AState.range(0)];
  if (file.empty()) file = AgilePackage(static_cast<uint32_t>(AState.range(0)));
  const bool typing = AState.range(1) == 1;
  Measure(AState, file, kXLSX, [typing](TdxSpreadSheet& ABook) {
    if (!typing) return;
    ABook.SetPassword(u"wrong");
    auto asked = std::make_shared<int>(0);
    ABook.OnGetPassword = [asked](TdxCustomSpreadSheet&, String& APassword) {
      APassword = u"wrong";
      return ++*asked <= 3;
    };
  });
}

// --- item: packages of many parts, a large "mimetype", grid-filling repeats -----------------

void BM_PackageEntries(benchmark::State& AState) {
  THandZip zip;
  AddWorkbookParts(zip, 1);
  zip.Add("xl/worksheets/sheet1.xml", Worksheet("<sheetData/>"));
  const THandZip::TBody empty = THandZip::Deflate(std::string());
  for (int64_t i = 4; i < AState.range(0); ++i) zip.Add("extra/" + std::to_string(i), empty);
  Measure(AState, zip.Finish(), kXLSX);
}

std::string OdsContent(const std::string& ATables, const std::string& AStyles = {}) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
         R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
         R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
         R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
         R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
         R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:automatic-styles>)" +
         AStyles + "</office:automatic-styles><office:body><office:spreadsheet>" + ATables +
         "</office:spreadsheet></office:body></office:document-content>";
}

Bytes OdsOf(const THandZip::TBody& AMimeType, const std::string& AContent) {
  THandZip zip;
  zip.Add("mimetype", AMimeType);
  zip.Add("content.xml", AContent);
  return zip.Finish();
}

void BM_OdsMimeType(benchmark::State& AState) {
  const int64_t size = AState.range(0) << 20;
  std::string type = "application/vnd.oasis.opendocument.spreadsheet";
  int64_t written = 0;
  const THandZip::TBody mime = THandZip::Deflate([&](std::string& APiece) {
    APiece = written == 0 ? type : std::string(1 << 20, ' ');
    written += static_cast<int64_t>(APiece.size());
    return written < size;
  });
  Measure(AState, OdsOf(mime, OdsContent(R"(<table:table table:name="T"/>)")), kODS);
}

// A row repeated to the end of the grid: 0, its cells empty but styled; 1, hidden and empty;
// 2, holding values.
void BM_OdsRowRepeat(benchmark::State& AState) {
  const std::string styles =
      R"(<style:style style:name="ce1" style:family="table-cell"><style:table-cell-properties fo:background-color="#ff0000"/></style:style>)";
  std::string row;
  switch (AState.range(0)) {
    case 0:
      row =
          R"(<table:table-row table:number-rows-repeated="1048576"><table:table-cell/>)"
          R"(<table:table-cell table:style-name="ce1" table:number-columns-repeated="16"/></table:table-row>)";
      break;
    case 1:
      row = R"(<table:table-row table:visibility="collapse" table:number-rows-repeated="1048576"/>)";
      break;
    default:
      row =
          R"(<table:table-row table:number-rows-repeated="1048576"><table:table-cell )"
          R"(table:number-columns-repeated="16" office:value-type="float" office:value="7"/></table:table-row>)";
  }
  Measure(AState,
          OdsOf(THandZip::Deflate(std::string("application/vnd.oasis.opendocument.spreadsheet")),
                OdsContent("<table:table table:name=\"T\">" + row + "</table:table>", styles)),
          kODS);
}

}  // namespace

BENCHMARK(BM_ArrayFormula)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnnamedSheets)
    ->ArgsProduct({{kXLS, kXLSX, kXMLSS}, {500, 1000, 2000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Attributes)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InflatedPackage)->Arg(16)->Arg(128)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Csv)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpinCount)
    ->ArgsProduct({{100000, 1000000, 10000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PackageEntries)->Arg(100000)->Arg(200001)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OdsMimeType)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OdsRowRepeat)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
