#pragma once

// What the workbook readers' tests of damaged input share: a workbook that a user would have open
// (two sheets, values, a formula, styles, a merge, a hyperlink, a defined name, a password and
// unsaved changes), all of it as one text, and the check that a load of damaged input either
// succeeds or leaves that workbook exactly as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/testing/InputCuts.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/testing/WorkbookDescription.h"

namespace sheettest {

// The open workbook of the tests; a formula engine must be installed.
inline void FillOpenWorkbook(TdxSpreadSheet& ABook) {
  TdxSpreadSheetTableView* first = Sheet(ABook);
  first->SetCaption(u"Open");
  first->CreateCell(0, 0)->SetAsFloat(2);
  first->CreateCell(0, 1)->SetAsString(u"kept text");
  first->CreateCell(1, 0)->SetText(u"=A1*3", true);
  first->CreateCell(2, 2)->Style().Font().SetSize(18);
  first->CreateCell(2, 3)->Style().Brush().SetBackgroundColor(0x00FF00);
  first->MergedCells().Add(TRect{4, 4, 5, 6});
  first->Hyperlinks().Add(0, 1)->SetValue(u"https://example.com/kept");
  auto* second = static_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Second"));
  second->CreateCell(3, 3)->SetAsBoolean(true);
  ABook.DefinedNames().Add(u"KeptName", u"=Open!$A$1:$B$2");
  ABook.DefinedNames().Add(u"LocalName", u"=Second!$D$4", second);
  ABook.SetPassword(u"open sesame");
  ABook.SetActiveSheetIndex(1);
  ABook.SetModified(true);
}

// Everything a failed load must leave as it was, as one text.
inline std::string DescribeWorkbook(TdxSpreadSheet& ABook) {
  std::string result = Describe(ABook);
  for (int32_t s = 0; s < ABook.SheetCount(); ++s) {
    result += "merged " + DescribeMerges(*Sheet(ABook, s)) + "\n";
    result += "links " + DescribeLinks(*Sheet(ABook, s));
  }
  result += "names\n" + DescribeNames(ABook);
  result += "password " + Utf8(ABook.Password()) + " scheme " + Utf8(ABook.EncryptionScheme()) +
            " modified " + std::to_string(ABook.Modified()) + "\n";
  return result;
}

// Loads damaged input with ALoad into the open workbook. A load that fails raises a
// platform::Exception and leaves the workbook as it was; one that succeeds leaves a sheet, a
// workbook that counts as saved and none of the open workbook's password. Returns whether the load
// succeeded.
inline bool LoadDamagedInputAndCheck(const std::function<void(TdxSpreadSheet&)>& ALoad) {
  TdxSpreadSheet book;
  FillOpenWorkbook(book);
  const std::string before = DescribeWorkbook(book);
  try {
    ALoad(book);
  } catch (const platform::Exception&) {
    EXPECT_EQ(DescribeWorkbook(book), before) << "a failed load leaves the workbook as it was";
    return false;
  }
  EXPECT_GE(book.SheetCount(), 1);
  EXPECT_FALSE(book.Modified());
  EXPECT_NE(book.Password(), u"open sesame") << "the open workbook's password stays with it";
  return true;
}

// How many loads succeeded and failed.
struct TDamagedInputCounts {
  int32_t Loaded = 0;
  int32_t Failed = 0;
};

// How much a run of damaged input does: the given count, or, when the environment sets
// OFFICE_DAMAGED_INPUT_SCALE (a whole number), that many times as much.
inline int32_t DamagedInputScaled(int32_t ACount) {
  const char* scale = std::getenv("OFFICE_DAMAGED_INPUT_SCALE");
  return scale != nullptr && std::atoi(scale) > 1 ? ACount * std::atoi(scale) : ACount;
}

// AData cut at about ACuts lengths and ARounds copies with bytes changed (seed ASeed), each
// loaded into the open workbook with LoadDamagedInputAndCheck; AWrap turns the damaged bytes into
// the file loaded (a compound file around a stream, say).
inline TDamagedInputCounts LoadCutAndChangedCopies(
    const std::vector<uint8_t>& AData, int32_t ACuts, int32_t ARounds, uint32_t ASeed,
    const std::function<void(TdxSpreadSheet&, const std::vector<uint8_t>&)>& ALoad,
    const std::function<std::vector<uint8_t>(std::vector<uint8_t>)>& AWrap = nullptr) {
  TDamagedInputCounts counts;
  const auto run = [&](std::vector<uint8_t> ADamaged) {
    const std::vector<uint8_t> file = AWrap ? AWrap(std::move(ADamaged)) : std::move(ADamaged);
    if (LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) { ALoad(ABook, file); }))
      ++counts.Loaded;
    else
      ++counts.Failed;
  };
  for (size_t length : TruncatedInputLengths(AData.size(), static_cast<size_t>(DamagedInputScaled(ACuts)))) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    run(std::vector<uint8_t>(AData.begin(), AData.begin() + static_cast<std::ptrdiff_t>(length)));
    if (::testing::Test::HasFatalFailure()) return counts;
  }
  std::mt19937 random(ASeed);
  for (int32_t round = 0; round < DamagedInputScaled(ARounds); ++round) {
    SCOPED_TRACE("changed copy " + std::to_string(round));
    run(MutatedInput(AData, random));
    if (::testing::Test::HasFatalFailure()) return counts;
  }
  return counts;
}

// The parts of a package, in its order.
inline std::vector<std::pair<String, std::vector<uint8_t>>> PackageParts(
    const std::vector<uint8_t>& APackage) {
  platform::ZipReader reader(APackage);
  std::vector<std::pair<String, std::vector<uint8_t>>> parts;
  for (int32_t i = 0; i < reader.Count(); ++i)
    parts.emplace_back(reader.Name(i), reader.Extract(reader.Name(i)));
  return parts;
}

inline std::vector<uint8_t> PackageOf(const std::vector<std::pair<String, std::vector<uint8_t>>>& AParts) {
  platform::MemoryStream stream;
  platform::ZipWriter writer(stream);
  for (const auto& [name, data] : AParts) writer.Add(name, data);
  writer.Finish();
  return stream.Data();
}

// The package cut and changed as a whole, then each of its parts cut and changed inside a sound
// package, so that the damage reaches every part's reader and not only the archive's.
inline TDamagedInputCounts LoadDamagedPackages(
    const std::vector<uint8_t>& APackage, int32_t ACuts, int32_t ARounds, uint32_t ASeed,
    const std::function<void(TdxSpreadSheet&, const std::vector<uint8_t>&)>& ALoad) {
  TDamagedInputCounts counts = LoadCutAndChangedCopies(APackage, ACuts, ARounds, ASeed, ALoad);
  const std::vector<std::pair<String, std::vector<uint8_t>>> parts = PackageParts(APackage);
  for (size_t i = 0; i < parts.size() && !::testing::Test::HasFatalFailure(); ++i) {
    SCOPED_TRACE("part " + platform::ToUtf8(parts[i].first));
    const TDamagedInputCounts part = LoadCutAndChangedCopies(
        parts[i].second, ACuts / 4 + 1, ARounds / 4 + 1, ASeed + static_cast<uint32_t>(i) + 1, ALoad,
        [&](std::vector<uint8_t> ADamaged) {
          std::vector<std::pair<String, std::vector<uint8_t>>> damaged = parts;
          damaged[i].second = std::move(ADamaged);
          return PackageOf(damaged);
        });
    counts.Loaded += part.Loaded;
    counts.Failed += part.Failed;
  }
  return counts;
}

}  // namespace sheettest
