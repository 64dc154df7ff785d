/*
 * Builds workbooks in memory, saves them to the native binary stream and loads them back, then
 * compares the two sides as description text and as raw bytes. SaveNative and LoadNative carry
 * every round trip, and LoadError turns a failed load into its message, so damaged input can be
 * checked by text. FillWorkbook supplies a rich workbook that several tests share; its sheet
 * order, cell positions and passwords are relied on by those tests. OldStream writes the layouts
 * of versions 1 to 11 field by field, which the current writer does not produce. The remaining
 * tests patch, cut or hand-build bytes, and the last two use TcxWriter and TcxReader directly,
 * without a workbook.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/BinaryFormat.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/testing/ConditionalFormattingSamples.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace cftest;
using xlsxtest::TEngineInstalled;

namespace {

// Registers on each call before the lookup, so a test needs no setup of its own for the format and
// can run alone or in any order.
const TdxSpreadSheetCustomFormat* Native() {
  dxSpreadSheetRegisterBinaryFormat();
  return dxSpreadSheetFormat<TdxSpreadSheetBinaryFormat>();
}

std::vector<uint8_t> SaveNative(TdxSpreadSheet& ABook) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, Native());
  return stream.Data();
}

void LoadNative(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, Native());
}

// The message a load ends with; empty when it loads.
std::string LoadError(const std::vector<uint8_t>& AData) {
  // A fresh book for each call, so a load that stops halfway leaves nothing behind for the next
  // one. Only platform::Exception is turned into text: an exception of another type leaves this
  // function and fails the calling test.
  TdxSpreadSheet book;
  try {
    LoadNative(book, AData);
  } catch (const platform::Exception& E) {
    return platform::ToUtf8(E.Message());
  }
  return std::string();
}

// Joins the descriptions of cells, names, merges, links and rules into one string, so two
// workbooks compare with a single EXPECT_EQ. A property that the helpers do not print goes
// unnoticed here; the byte comparison in AWholeWorkbookReopensEqual covers what was saved beyond
// it.
std::string DescribeAll(TdxSpreadSheet& ABook) {
  std::string result = sheettest::Describe(ABook) + sheettest::DescribeNames(ABook);
  for (int32_t i = 0; i < ABook.SheetCount(); ++i) {
    TdxSpreadSheetTableView& view = *sheettest::Sheet(ABook, i);
    result += "merges " + sheettest::DescribeMerges(view) + "\nlinks " + sheettest::DescribeLinks(view) +
              "rules\n" + DescribeRules(view);
  }
  return result;
}

void FillWorkbook(TdxSpreadSheet& ABook) {
  // Clearing first makes the two added sheets numbers 0 and 1, the indexes the tests use to reach
  // them.
  ABook.ClearAll();
  auto* data = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Data"));
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Второй"));
  // In doubles this sum is not equal to 0.3, so a value that went through rounded text would
  // differ in its last bits.
  data->CreateCell(0, 5)->SetAsFloat(0.1 + 0.2);
  data->CreateCell(1, 5)->SetAsInteger(-42);
  data->CreateCell(2, 5)->SetAsBoolean(true);
  data->CreateCell(3, 5)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecNA);
  data->CreateCell(4, 5)->SetAsString(u"text \u0416 \U0001F600");
  data->CreateCell(5, 5)->SetAsDateTime(45000.25);
  data->CreateCell(6, 5)->SetAsCurrency(12.5);
  data->CreateCell(7, 5);  // blank, styled below
  data->GetCell(7, 5)->Style().Brush().SetBackgroundColor(0x00FFFF);
  sheettest::SetBoldTailString(ABook, data->CreateCell(8, 5), u"Arial");
  TdxSpreadSheetFormulaParser parser(&ABook);
  parser.ParseFormula(u"=A1*2+SUM(A1:A3)", data->CreateCell(9, 5));
  // The rectangle is left, top, right, bottom: column 6, rows 0 to 1, which is G1:G2. The
  // round-trip test looks for the array formula at its first cell, row 0 and column 6.
  data->AddArrayFormula(u"=A1:A2*2", TRect{6, 0, 6, 1});
  sheettest::SetSampleCellStyle(data->CreateCell(10, 5)->Style(), u"Times New Roman",
                                TdxSpreadSheetCellBorderStyle::sscbsMediumDashDot);
  data->Columns().CreateItem(1)->SetSize(120);
  data->Columns().CreateItem(2)->SetVisible(false);
  data->Columns().CreateItem(4)->Style().Brush().SetBackgroundColor(0xCCCCCC);
  data->Rows().CreateItem(20)->SetSize(40);
  data->Rows().Groups().Add(21, 25);
  // Lies within the group 21 to 25 added just before, so the stream has to carry nested groups and
  // not only flat ones.
  data->Rows().Groups().Add(22, 23);
  data->Columns().Groups().Add(8, 9);
  data->FreezePanes(2, 1);
  data->MergedCells().Add(TRect{7, 7, 8, 8});
  data->Selection().Add(TRect{0, 3, 1, 4}, false, 1, 4);
  data->Selection().Add(TRect{3, 0, 3, 0}, true, 3, 0);
  data->Options().SetZoomFactor(150);
  data->Options().SetGridLines(TdxDefaultBoolean::bFalse);
  data->Hyperlinks().Add(TRect{5, 4, 5, 4})->SetValue(u"https://example.org/");
  AddEveryRuleKind(data);

  second->CreateCell(0, 0)->SetAsString(u"in a hidden sheet");
  second->SetVisible(false);
  second->OptionsProtection().SetAllowSort(true);
  // The sheet gets the strong kind of protection and the workbook, further down, the standard
  // kind, so both classes pass through the stream. The protection test checks both passwords, "pw"
  // here and "secret" there.
  second->OptionsProtection().SetProtectionInfo(std::make_shared<TdxSpreadSheetStrongProtectionInfo>(u"pw"));
  second->OptionsProtection().SetProtected(true);
  TdxSpreadSheetTableViewOptionsPrint& print = second->OptionsPrint();
  print.Page().SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  print.Page().SetMargin(TdxSpreadSheetTableViewOptionsPrintPage::mLeft, 0.5);
  print.Printing().Copies = 3;
  print.Source().Area().SetRect(TRect{0, 0, 4, 20});
  print.HeaderFooter().CommonHeader().SetCenterSection(u"&A");
  print.Pagination().SetRowPageBreaks({10, 40});

  ABook.DefinedNames().Add(u"Total", u"=Data!$F$1:$F$3");
  // Given a sheet as its third argument, unlike the name before it, so names with and without a
  // sheet of their own are both stored.
  ABook.DefinedNames().Add(u"Local", u"=Второй!$A$1", second);
  ABook.OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dts1904);
  ABook.OptionsView().SetR1C1Reference(false);
  ABook.OptionsProtection().SetProtectionInfo(
      std::make_shared<TdxSpreadSheetStandardProtectionInfo>(u"secret"));
  ABook.OptionsProtection().SetProtected(true);
  ABook.SetActiveSheetIndex(0);
}

// An old stream (versions 1 to 11) written by hand: one sheet whose A1 holds 2.5, B1 is blank and
// C1 holds 7.
std::vector<uint8_t> OldStream(int32_t AVersion) {
  platform::MemoryStream stream;
  stream.WriteBuffer("DXSSv2BF", 8);
  TcxWriter w(stream, AVersion);
  // Little-endian, this integer is the bytes 'B', 'F', 'S', ' ', the same four that
  // HugeCountsAreRefusedBeforeAnythingIsAllocated searches for.
  const int32_t marker = 0x20534642;
  w.WriteInteger(AVersion);
  w.WriteInteger(marker);  // A
  w.WriteInteger(0);
  w.WriteInteger(0);
  // The stream has no field tags: a reader knows what follows only from the version. Each version
  // test here must therefore match the reader's exactly, or every later field is read from the
  // wrong place.
  if (AVersion >= 3) {
    for (int i = 0; i < 6; ++i) w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteInteger(100);
  }
  if (AVersion >= 9) {
    w.WriteBoolean(true);   // structure may change
    w.WriteBoolean(false);  // no protection record
  }
  w.WriteInteger(marker);  // B
  w.WriteInteger(0);
  w.WriteInteger(marker);  // C
  // A throwaway workbook, needed only for its default style, which becomes the single entry of the
  // style list.
  TdxSpreadSheet styles;
  w.WriteInteger(1);
  TdxSpreadSheetCellStyles::SaveStyleToStream(*styles.CellStyles().DefaultStyle(), w);
  w.WriteInteger(marker);  // D
  w.WriteInteger(1);
  w.WriteInteger(marker);
  w.WriteWideString(u"TdxSpreadSheetTableView");
  w.WriteWideString(u"Old");
  w.WriteBoolean(true);
  for (int32_t value : {-1, -1, 100, 2, 2, 2}) w.WriteInteger(value);
  if (AVersion >= 3) {
    for (int32_t value : {64, 20, 2, 2}) w.WriteInteger(value);
    w.WriteBoolean(false);
    w.WriteInteger(2);
  }
  if (AVersion >= 9) {
    for (int i = 0; i < 12; ++i) w.WriteBoolean(false);
    w.WriteBoolean(false);
  }
  // The same block twice, differing only in the size 64 or 20. From version 5 each block ends with
  // one more marker and a zero count.
  for (int items = 0; items < 2; ++items) {
    w.WriteInteger(marker);
    w.WriteInteger(items == 0 ? 64 : 20);
    w.WriteInteger(0);
    if (AVersion >= 5) {
      w.WriteInteger(marker);
      w.WriteInteger(0);
    }
  }
  w.WriteInteger(1);  // rows
  w.WriteInteger(0);
  w.WriteInteger(3);  // cells
  w.WriteInteger(0);
  w.WriteInteger(0);
  w.WriteByte(static_cast<uint8_t>(TdxSpreadSheetCellDataType::cdtFloat));
  // A cell's value takes ten bytes whatever its type. The double fills the first eight and the
  // last two stay zero; the integer 7 further down needs only the first byte, as integers are
  // stored low byte first.
  uint8_t value[10] = {};
  const double number = 2.5;
  std::memcpy(value, &number, 8);
  w.WriteBuffer(value, 10);
  w.WriteInteger(1);
  w.WriteInteger(0);
  w.WriteByte(static_cast<uint8_t>(TdxSpreadSheetCellDataType::cdtBlank));
  // From version 9 a blank cell has no value bytes. A reader that applied the wrong rule would be
  // ten bytes off when it reached C1, which is why OldStreamsRead checks the 7 there.
  if (AVersion <= 8) w.WriteBuffer(value, 10);  // the old blank cell's ten bytes
  w.WriteInteger(2);
  w.WriteInteger(0);
  w.WriteByte(static_cast<uint8_t>(TdxSpreadSheetCellDataType::cdtInteger));
  const uint8_t seven[10] = {7};
  w.WriteBuffer(seven, 10);
  w.WriteInteger(0);  // merged
  w.WriteInteger(0);  // selection
  if (AVersion >= 6) {
    w.WriteInteger(marker);
    w.WriteInteger(0);
  }
  w.WriteInteger(0);       // floating objects
  w.WriteInteger(0);       // active sheet
  w.WriteInteger(marker);  // E
  w.WriteInteger(0);
  if (AVersion >= 7) w.WriteInteger(0);  // F
  return stream.Data();
}

// Returns the offset of the first match at or after AFrom, or std::string::npos. The bound i +
// ASize <= size keeps memcmp inside the data, and a pattern longer than the data is simply not
// found. Passing the last hit plus one as AFrom walks through all matches.
size_t Find(const std::vector<uint8_t>& AData, const void* APattern, size_t ASize, size_t AFrom = 0) {
  for (size_t i = AFrom; i + ASize <= AData.size(); ++i)
    if (std::memcmp(AData.data() + i, APattern, ASize) == 0) return i;
  return std::string::npos;
}

// Low byte first, as the stream stores wide strings: u"pw" becomes 70 00 77 00. A character
// outside the basic plane stays two units and gives four bytes.
std::vector<uint8_t> Utf16(const std::u16string& AText) {
  std::vector<uint8_t> result;
  for (char16_t c : AText) {
    result.push_back(static_cast<uint8_t>(c & 0xFF));
    result.push_back(static_cast<uint8_t>(c >> 8));
  }
  return result;
}

}  // namespace

TEST(TdxSpreadSheetBinaryFormat, AWholeWorkbookReopensEqual) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  FillWorkbook(book);
  const std::string before = DescribeAll(book);
  const std::vector<uint8_t> saved = SaveNative(book);
  // Must be an ASSERT: the checks below read bytes 0 to 11 and would run past a shorter vector.
  ASSERT_GE(saved.size(), 12u);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 8), "DXSSv2BF");
  // The version follows the eight signature bytes as a four-byte little-endian integer, so 14 is
  // stored as 14, 0, 0, 0.
  EXPECT_EQ(saved[8], 14);
  EXPECT_EQ(saved[9] | saved[10] | saved[11], 0);
  TdxSpreadSheet copy;
  LoadNative(copy, saved);
  EXPECT_EQ(DescribeAll(copy), before);
  // Stricter than the text comparison: a saved property that the load dropped or changed shows up
  // as different bytes even if DescribeAll does not print it. It also requires that saving equal
  // workbooks gives equal streams.
  EXPECT_EQ(SaveNative(copy), saved);
  // The formulas are formulas again.
  TdxSpreadSheetTableView* data = sheettest::Sheet(copy);
  ASSERT_TRUE(data->GetCell(9, 5)->IsFormula());
  EXPECT_EQ(data->GetCell(9, 5)->AsFormula()->AsText(), u"=A1*2+SUM(A1:A3)");
  ASSERT_TRUE(data->GetCell(0, 6)->IsFormula());
  EXPECT_TRUE(data->GetCell(0, 6)->AsFormula()->IsArrayFormula());
}

TEST(TdxSpreadSheetBinaryFormat, ProtectionIsKeptAsItsHashNeverAsThePassword) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  FillWorkbook(book);
  const std::vector<uint8_t> saved = SaveNative(book);
  // The search is for the UTF-16 form, the one in which the stream holds its other texts.
  for (const std::u16string& password : {std::u16string(u"secret"), std::u16string(u"pw")}) {
    const std::vector<uint8_t> text = Utf16(password);
    EXPECT_EQ(Find(saved, text.data(), text.size()), std::string::npos) << platform::ToUtf8(password);
  }
  TdxSpreadSheet copy;
  LoadNative(copy, saved);
  EXPECT_TRUE(copy.OptionsProtection().ProtectionInfo()->CheckPassword(u"secret"));
  EXPECT_FALSE(copy.OptionsProtection().ProtectionInfo()->CheckPassword(u"wrong"));
  auto& sheet = sheettest::Sheet(copy, 1)->OptionsProtection();
  // The class has to survive as well as the password check, so the sheet's protection must come
  // back as the strong kind and not as another one that also accepts "pw".
  ASSERT_NE(dynamic_cast<TdxSpreadSheetStrongProtectionInfo*>(sheet.ProtectionInfo().get()), nullptr);
  EXPECT_TRUE(sheet.ProtectionInfo()->CheckPassword(u"pw"));
}

TEST(TdxSpreadSheetBinaryFormat, VersionsOutsideOneToFifteenAreRefused) {
  struct TCase {
    int32_t Version;
    bool Readable;
  } cases[] = {{0, false}, {1, true}, {8, true}, {13, true}, {14, true}, {16, false}, {-1, false}};
  for (const TCase& c : cases) {
    TdxSpreadSheet plain;
    sheettest::Sheet(plain)->CreateCell(0, 0)->SetAsFloat(2.5);
    // Without protection a stream of version 14 is one of version 13 but for its header.
    std::vector<uint8_t> data = c.Version >= 1 && c.Version <= 11 ? OldStream(c.Version) : SaveNative(plain);
    // Overwrites only the version at offset 8, after the signature. The refused numbers thus sit
    // on an otherwise complete stream, and the version alone decides the outcome.
    std::memcpy(data.data() + 8, &c.Version, 4);
    platform::MemoryStream stream(data);
    EXPECT_EQ(Native()->CanReadFromStream(stream), c.Readable) << c.Version;
    // CanReadFromStream is a probe: it has to put the position back, or a load from the same
    // stream would start after the header.
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(LoadError(data), c.Readable ? "" : "Unsupported document format") << c.Version;
  }
  // Four bytes are fewer than the signature needs; the probe must answer false here and not throw.
  platform::MemoryStream shortStream(std::vector<uint8_t>{'D', 'X', 'S', 'S'});
  EXPECT_FALSE(Native()->CanReadFromStream(shortStream));
}

TEST(TdxSpreadSheetBinaryFormat, OldStreamsRead) {
  // Versions 3, 5, 6, 7 and 9 are the ones from which OldStream writes additional fields, and 8 is
  // the last with value bytes for a blank cell, so all of these steps are in the list.
  for (int32_t version : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) {
    TdxSpreadSheet book;
    LoadNative(book, OldStream(version));
    TdxSpreadSheetTableView* sheet = sheettest::Sheet(book);
    ASSERT_NE(sheet, nullptr) << version;
    EXPECT_EQ(sheet->Caption(), u"Old");
    EXPECT_EQ(sheet->GetCell(0, 0)->AsFloat(), 2.5) << version;
    ASSERT_NE(sheet->GetCell(0, 2), nullptr) << version;
    EXPECT_EQ(sheet->GetCell(0, 2)->AsInteger(), 7) << version;
  }
}

TEST(TdxSpreadSheetBinaryFormat, AnUnknownRuleClassIsSkipped) {
  TdxSpreadSheet book;
  TdxSpreadSheetConditionalFormatting& cf = sheettest::Sheet(book)->ConditionalFormatting();
  cf.Add<Duplicates>(TRect{0, 0, 0, 0});
  cf.Add<Uniques>(TRect{1, 1, 1, 1});
  cf.Add<TopBottom>(TRect{2, 2, 2, 2});
  std::vector<uint8_t> saved = SaveNative(book);
  // The middle rule's class name becomes one no registry knows, of the same length.
  const std::vector<uint8_t> name = Utf16(u"TdxSpreadSheetConditionalFormattingRuleUniqueValues");
  const size_t at = Find(saved, name.data(), name.size());
  ASSERT_NE(at, std::string::npos);
  // With the low byte first, the last character's low byte is the second from the end. Changing it
  // turns "UniqueValues" into "UniqueValueZ", while the unchanged length keeps the rest of the
  // stream in place.
  saved[at + name.size() - 2] = 'Z';
  TdxSpreadSheet copy;
  LoadNative(copy, saved);
  TdxSpreadSheetConditionalFormatting& read = sheettest::Sheet(copy)->ConditionalFormatting();
  // Finding the third rule proves more than the skip itself: the reader must have passed over
  // exactly the unknown rule's data to reach it.
  ASSERT_EQ(read.RuleCount(), 2);
  EXPECT_NE(dynamic_cast<Duplicates*>(read.GetRule(0)), nullptr);
  EXPECT_NE(dynamic_cast<TopBottom*>(read.GetRule(1)), nullptr);
}

TEST(TdxSpreadSheetBinaryFormat, CopiesAboveWhatTheByteHoldsAreClamped) {
  TdxSpreadSheet book;
  sheettest::Sheet(book)->OptionsPrint().Printing().Copies = 300;
  TdxSpreadSheet copy;
  LoadNative(copy, SaveNative(book));
  // Clamping and cutting to a byte differ visibly for this input: 300 cut to its low eight bits
  // would be 44.
  EXPECT_EQ(sheettest::Sheet(copy)->OptionsPrint().Printing().Copies, 255u);
}

TEST(TdxSpreadSheetBinaryFormat, AStreamCutAnywhereGivesAClearError) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  FillWorkbook(book);
  const std::vector<uint8_t> saved = SaveNative(book);
  // Every cut in the first kilobytes (the workbook's and the first sheet's sections), then a cut
  // every few bytes through the rest.
  for (size_t length = 0; length < saved.size(); length += length < 1200 ? 1 : 7) {
    const std::vector<uint8_t> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
    const std::string error = LoadError(cut);
    EXPECT_TRUE(error == "Document is corrupted" || error == "Unsupported document format")
        << length << ": " << error;
  }
}

// Every byte of a small workbook's stream changed in turn: a load either reads it or ends with
// the format's own message, never with another error (a style position outside the style list,
// a row index beyond the sheet) and never with a crash.
TEST(TdxSpreadSheetBinaryFormat, ADamagedByteAnywhereGivesTheFormatsOwnError) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = sheettest::Sheet(book);
  for (int32_t row = 0; row < 3; ++row) {
    TdxSpreadSheetCell* cell = sheet->CreateCell(row, row);
    cell->SetAsFloat(row + 0.5);
    // The colours 0x102030, 0x204060 and 0x306090 give the three cells different styles, so the
    // style list has several entries and a damaged position can point to a wrong one as well as
    // outside the list.
    cell->Style().Brush().SetBackgroundColor(0x102030 * (row + 1));
  }
  sheet->Rows().CreateItem(4)->Style().Font().SetStyle(platform::Set<TFontStyle, 8>{TFontStyle::fsBold});
  sheet->CreateCell(5, 0)->SetText(u"=A1+1");
  sheet->MergedCells().Add(TRect{2, 6, 3, 7});
  const std::vector<uint8_t> saved = SaveNative(book);
  // Starts after the signature and the version, whose damage gives the message for an unsupported
  // format, not accepted below. The three values try a large or negative number, a large positive
  // one and a near miss; a byte of 0xFF plus one wraps to 0.
  for (size_t at = 12; at < saved.size(); ++at)
    for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x7F}, static_cast<uint8_t>(saved[at] + 1)}) {
      // Copied anew for each value, so exactly one byte is damaged at a time.
      std::vector<uint8_t> bad = saved;
      bad[at] = value;
      const std::string error = LoadError(bad);
      // A sheet's class name changed is named as what it is.
      EXPECT_TRUE(error.empty() || error == "Document is corrupted" || error == "Unsupported sheet type")
          << at << " " << int(value) << ": " << error;
    }
}

TEST(TdxSpreadSheetBinaryFormat, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  FillWorkbook(book);
  const std::vector<uint8_t> saved = SaveNative(book);
  const uint8_t marker[4] = {'B', 'F', 'S', ' '};
  std::vector<size_t> markers;
  for (size_t at = Find(saved, marker, 4); at != std::string::npos; at = Find(saved, marker, 4, at + 1))
    markers.push_back(at);
  // Guards the fixed indexes below, and makes a stream with fewer sections fail here and not by
  // reading outside the vector.
  ASSERT_GT(markers.size(), 6u);
  // The counts right after the markers of the links, the styles, the sheets and the names.
  for (size_t at : {markers[1], markers[2], markers[3], markers.back()})
    for (int32_t huge : {int32_t{0x7FFFFFFF}, int32_t{-1}, int32_t{0x40000000}}) {
      std::vector<uint8_t> bad = saved;
      // The count starts right after the four marker bytes. The values probe different mistakes:
      // the largest positive number, a negative one that becomes huge when taken as unsigned, and
      // 0x40000000, which multiplied by an element size of 4 wraps to 0 in 32 bits.
      std::memcpy(bad.data() + at + 4, &huge, 4);
      EXPECT_EQ(LoadError(bad), "Document is corrupted") << at << " " << huge;
    }
}

TEST(TdxSpreadSheetBinaryFormat, TenByteNumbersConvertWithoutTheProcessorsExtendedType) {
  // A variant of tag 5: the 64-bit mantissa (leading bit explicit), then the sign and the 15-bit
  // exponent biased by 16383, all little-endian.
  auto read = [](uint64_t AMantissa, uint16_t ATop) {
    // The leading 5 is the variant's tag; the ten bytes of the number follow, so ReadVariant takes
    // the same path as for a stored cell value of this tag.
    std::vector<uint8_t> bytes{5};
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(AMantissa >> (8 * i)));
    bytes.push_back(static_cast<uint8_t>(ATop));
    bytes.push_back(static_cast<uint8_t>(ATop >> 8));
    platform::MemoryStream stream(bytes);
    TcxReader reader(stream, 14);
    return reader.ReadVariant().ToDouble();
  };
  struct TCase {
    const char* Name;
    uint64_t Mantissa;
    uint16_t Top;
    double Expected;
  };
  // Only the explicit leading bit is set, which is a mantissa of exactly 1.0; the exponent alone
  // then gives the size of the number.
  constexpr uint64_t kOne = 0x8000000000000000ull;
  // The value is mantissa × 2^(exponent − 16383). For -2 the top word 0xC000 is the sign plus
  // 0x4000, or 16384, giving 1.0 × 2^1. For 0.1 the exponent 0x3FFB is 16379 and the mantissa
  // about 1.6, giving 1.6 × 2^-4. Exponents 0x0001 and 0x7FFE are valid in ten bytes but far
  // outside a double, so they become 0 and infinity.
  const TCase cases[] = {
      {"1.5", 0xC000000000000000ull, 0x3FFF, 1.5},
      {"-2", kOne, 0xC000, -2.0},
      {"zero", 0, 0, 0.0},
      {"0.1, rounded to the nearest double", 0xCCCCCCCCCCCCCCCDull, 0x3FFB, 0.1},
      {"below the doubles' range", kOne, 0x0001, 0.0},
      {"above the doubles' range", kOne, 0x7FFE, std::numeric_limits<double>::infinity()},
      {"negative infinity", kOne, 0xFFFF, -std::numeric_limits<double>::infinity()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(read(c.Mantissa, c.Top), c.Expected);
  }
  // The highest exponent means infinity when only the leading bit is set and NaN when other bits
  // are too. It stands outside the table because NaN never equals itself, so EXPECT_EQ could not
  // check it.
  EXPECT_TRUE(std::isnan(read(0xC000000000000000ull, 0x7FFF)));

  // Every double goes out and comes back exactly, the smallest subnormal and the largest included.
  for (const double value : {0.1, -1e-300, 123456789.125, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(), -0.0, 1.0 / 3}) {
    SCOPED_TRACE(value);
    platform::MemoryStream stream;
    TcxWriter writer(stream, 14);
    writer.WriteVariant(platform::Variant(value));
    // One tag byte and ten bytes of number.
    ASSERT_EQ(stream.Data().size(), 11u);
    EXPECT_EQ(stream.Data()[0], 5);
    // Writer and reader share the stream, and writing leaves the position at the end.
    stream.SetPosition(0);
    TcxReader reader(stream, 14);
    const double back = reader.ReadVariant().ToDouble();
    EXPECT_EQ(back, value);
    // -0.0 equals 0.0, so the comparison above would not notice a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
  }
}

TEST(TdxSpreadSheetBinaryFormat, ARectangleIsItsLeftTopRightAndBottomAsFourIntegers) {
  // The order every record of a stored rectangle has kept (areas, selections, crop margins).
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  writer.WriteRect(TRect{1, -2, 0x01020304, 0});
  // Negative and multi-byte values make the byte order visible: -2 is FE FF FF FF and 0x01020304
  // is 4, 3, 2, 1. Four different numbers also reveal any two sides being swapped.
  const std::vector<uint8_t> expected{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0, 0, 0, 0};
  EXPECT_EQ(stream.Data(), expected);
  stream.SetPosition(0);
  TcxReader reader(stream);
  EXPECT_EQ(reader.ReadRect(), (TRect{1, -2, 0x01020304, 0}));
  // Cut short, it is the stream's read error, as for any other record.
  platform::MemoryStream cut(std::vector<uint8_t>(expected.begin(), expected.begin() + 13));
  TcxReader shortReader(cut);
  // Thirteen bytes hold three whole integers and one byte of the fourth, so the read fails on the
  // bottom side and must throw, not return a half-filled rectangle.
  EXPECT_THROW(shortReader.ReadRect(), platform::IOException);
}
