/*
 * Builds small binary workbooks record by record, loads them and checks the cells, styles, sheets,
 * page headers and error texts that come out. Record bodies are put together with TBytes, joined
 * into a stream by OneSheetStream or TStream, wrapped by CompoundFile and passed to Load. Where a
 * stream is built by hand, the sheet offset in its BOUNDSHEET can be filled in only once the
 * position of the sheet's BOF is known. The encryption tests derive their RC4 keys here, through
 * BlockKey, both to make files and to decrypt saved ones, so the reader and the writer are not
 * checked against themselves. The damage tests use fixed random seeds and ask for a load or a
 * reported error that leaves the open workbook unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/xls/XLSEncryptor.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"

using namespace xlstest;

namespace {

using TRecordList = std::vector<std::pair<uint16_t, std::vector<uint8_t>>>;

// The six bytes that open a cell record: row, column and XF index, the first two counted from 0.
// The XF index is fixed at 0, so tests that need a style of their own write these three words out
// instead.
TBytes Cell(uint16_t ARow, uint16_t AColumn) { return TBytes().U16(ARow).U16(AColumn).U16(0); }

// A FORMULA record: the cell, a cached number, and the token bytes.
std::vector<uint8_t> FormulaRecord(uint16_t ARow, uint16_t AColumn, double ACached,
                                   const std::vector<uint8_t>& ATokens) {
  // 22 bytes come before the tokens: 6 for the cell, 8 for the cached number, 6 of zeros and 2 for
  // the token length. The length covers ATokens alone, so values that follow the tokens, as an
  // array constant needs, must be appended by the caller afterwards.
  return Cell(ARow, AColumn)
      .F64(ACached)
      .U16(0)
      .U32(0)
      .U16(static_cast<uint32_t>(ATokens.size()))
      .Raw(ATokens)
      .Data;
}

// A missing cell and a cell without a formula give different markers, so a failed comparison shows
// which of the two happened. The null check has to come first, since the cell is dereferenced
// right after it.
std::string FormulaText(TdxSpreadSheetTableView* ASheet, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet->GetCell(ARow, AColumn);
  if (cell == nullptr) return "(none)";
  if (!cell->IsFormula()) return "(value)";
  return Utf8(cell->AsFormula()->AsText());
}

// A THEME record with a theme package, split into continuation records of AChunk bytes, each
// with its 12-byte header.
TRecordList ThemeRecords(const std::vector<uint8_t>& APackage, size_t AChunk = 8000) {
  // A package of 17000 bytes with the default chunk gives a THEME record of 8000 bytes and two
  // continuations of 8000 and 1000. AChunk must be above 0, or the loop never moves on.
  TRecordList result;
  // The test for at == 0 lets the loop run once for an empty package too, so there is at least the
  // THEME record.
  for (size_t at = 0; at == 0 || at < APackage.size(); at += AChunk) {
    const bool first = at == 0;
    TBytes body;
    // The 12-byte header repeats the record's own type in its first word, which is why it depends
    // on the position as the record id below does.
    body.U16(first ? dxXLS::THEME : dxXLS::CONTINUEFRT12).U16(0).U32(0).U32(0);
    if (first) body.U32(0);  // the theme's version: 0, a package follows
    // The last chunk is usually shorter, so its end is held to the package size; without that the
    // copy would read past the vector.
    const size_t end = std::min(at + AChunk, APackage.size());
    body.Data.insert(body.Data.end(), APackage.begin() + static_cast<std::ptrdiff_t>(at),
                     APackage.begin() + static_cast<std::ptrdiff_t>(end));
    result.emplace_back(first ? dxXLS::THEME : dxXLS::CONTINUEFRT12, body.Data);
  }
  return result;
}

// Turns the outcome of a load into a text that a table of cases can compare. Only
// platform::Exception is caught: an exception of another kind goes through and fails the test that
// called. The workbook is a fresh one, so what a failed load does to existing content is checked
// elsewhere.
std::string LoadError(const std::vector<uint8_t>& AFile) {
  TdxSpreadSheet book;
  try {
    Load(book, AFile);
  } catch (const platform::Exception& e) {
    return Utf8(e.Message());
  }
  return "(loaded)";
}

}  // namespace

// The count of cells follows from the record size: (18 - 6) / 6 = 2 numbers and (10 - 6) / 2 = 2
// blanks. In an RK value bit 0 means divided by 100 and bit 1 means an integer in the upper 30
// bits. So 0x00000006 is the integer 1, 0x3FF00001 is the double 1.0 over 100, and 0xFFFFFFFE is
// the integer -1. In BOOLERR the second byte tells an error (1) from a Boolean (0).
TEST(TdxSpreadSheetXLSReader, MultipleCellRecordsHoldTheCellsTheirSizeGives) {
  // A MULRK of 18 bytes holds two numbers, a MULBLANK of 10 bytes two blank cells.
  const TRecordList sheet{
      {dxXLS::MULRK, TBytes().U16(0).U16(1).U16(0).U32(0x00000006u).U16(0).U32(0x3FF00001u).U16(2).Data},
      {dxXLS::MULBLANK, TBytes().U16(1).U16(3).U16(16).U16(16).U16(4).Data},
      {dxXLS::RK, Cell(2, 0).U32(0xFFFFFFFEu).Data},
      {dxXLS::NUMBER, Cell(2, 1).F64(2.5).Data},
      {dxXLS::BOOLERR, Cell(3, 0).U8(0x17).U8(1).Data},
      {dxXLS::BOOLERR, Cell(3, 1).U8(2).U8(0).Data},
      {dxXLS::LABEL, Cell(3, 2).Text16("label").Data}};
  // The blank cells carry a style of their own (XF 16: unlocked), so that they are kept.
  TRecordList globals;
  // An XF is addressed by its position among the XF records, so sixteen plain ones must come first
  // for the unlocked one to get index 16.
  for (int i = 0; i < 17; ++i)
    globals.emplace_back(
        dxXLS::XF,
        TBytes().U16(0).U16(0).U16(i == 16 ? 0 : 1).U16(0x20).U16(0).U16(0).U16(0).U32(0).U16(0x2041).Data);
  TdxSpreadSheet book;
  Load(book, CompoundFile(OneSheetStream(sheet, globals)));
  TdxSpreadSheetTableView* s = Sheet(book);
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->GetCell(0, 1)->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(s->GetCell(0, 2)->AsFloat(), 0.01);
  // Nothing may appear beyond the last column the record names; a count taken one too high would
  // read the closing column word as part of another cell.
  EXPECT_EQ(s->GetCell(0, 3), nullptr);
  ASSERT_NE(s->GetCell(1, 3), nullptr);
  ASSERT_NE(s->GetCell(1, 4), nullptr);
  EXPECT_TRUE(s->GetCell(1, 4)->IsEmpty());
  EXPECT_EQ(s->GetCell(1, 5), nullptr);
  EXPECT_DOUBLE_EQ(s->GetCell(2, 0)->AsFloat(), -1);
  EXPECT_DOUBLE_EQ(s->GetCell(2, 1)->AsFloat(), 2.5);
  EXPECT_EQ(s->GetCell(3, 0)->AsError(), TdxSpreadSheetFormulaErrorCode::ecRefErr);
  // The stored Boolean is 2, so a value other than 1 has to read as TRUE as well.
  EXPECT_TRUE(s->GetCell(3, 1)->AsBoolean());
  EXPECT_EQ(Utf8(s->GetCell(3, 2)->AsString()), "label");
}

// The FORMULA records of A2 and A3 hold only a pointer to the group's first cell, row 1 and column
// 0; the tokens stand once, in the SHRFMLA record. That record covers rows 1 to 3 of column 0 and
// follows the first FORMULA of the group.
TEST(TdxSpreadSheetXLSReader, ASharedFormulaGoesToTheCellsThatPointToIt) {
  TEngineInstalled engine;
  const std::vector<uint8_t> exp{0x01, 0x01, 0x00, 0x00, 0x00};  // the group starting at A2
  // One relative reference one row up: A2 gets =A1, A3 =A2; A4 lies in the area with a value of
  // its own and keeps it.
  const std::vector<uint8_t> tokens{0x2C, 0xFF, 0xFF, 0x00, 0xC0};
  // The row offset 0xFFFF is -1 as a signed word and is added to the row of the cell that uses the
  // formula: row 1 gives row 0, which is A1, and row 2 gives row 1, which is A2.
  const TRecordList sheet{
      {dxXLS::NUMBER, Cell(0, 0).F64(5).Data},
      {dxXLS::FORMULA, FormulaRecord(1, 0, 5, exp)},
      {dxXLS::SHRFMLA, TBytes().U16(1).U16(3).U8(0).U8(0).U8(0).U8(3).U16(5).Raw(tokens).Data},
      {dxXLS::FORMULA, FormulaRecord(2, 0, 5, exp)},
      {dxXLS::NUMBER, Cell(3, 0).F64(7).Data}};
  TdxSpreadSheet book;
  Load(book, CompoundFile(OneSheetStream(sheet)));
  TdxSpreadSheetTableView* s = Sheet(book);
  EXPECT_EQ(FormulaText(s, 1, 0), "=A1");
  EXPECT_EQ(FormulaText(s, 2, 0), "=A2");
  EXPECT_EQ(FormulaText(s, 3, 0), "(value)");
  EXPECT_DOUBLE_EQ(s->GetCell(3, 0)->AsFloat(), 7);
}

// The formulas stand side by side in row 3 from column C on, one column for each case. References
// in these tokens hold the target's own position with flags for relative parts, so the text does
// not shift with the column: the row word 0x9000 is 36864 and reads as row 36865 in the second
// case.
TEST(TdxSpreadSheetXLSReader, FormulaTokensBecomeFormulaText) {
  TEngineInstalled engine;
  const struct {
    std::vector<uint8_t> Tokens;
    std::string Expected;
  } cases[] = {
      // A1+B2 in C3, both relative.
      {{0x44, 0x00, 0x00, 0x00, 0xC0, 0x44, 0x01, 0x00, 0x01, 0xC0, 0x03}, "=A1+B2"},
      // Rows 32768 and up are rows, not whole columns.
      {{0x44, 0x00, 0x90, 0x00, 0xC0}, "=A36865"},
      // Absolute references, whole columns ($A:$A) and SUM through its attribute form.
      {{0x25, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x19, 0x10, 0x00, 0x00}, "=SUM($A:$A)"},
      // (1+2)*3, the grouping kept without a parentheses token.
      {{0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x03, 0x1E, 0x03, 0x00, 0x05}, "=(1+2)*3"},
      // A string, a Boolean, an error and a number.
      {{0x17, 0x02, 0x00, 'h', 'i', 0x1D, 0x01, 0x1C, 0x07, 0x1F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, "(bad)"},
      // IF(TRUE,1,2) through the variable-argument function token, in the value class.
      {{0x1D, 0x01, 0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x42, 0x03, 0x01, 0x00}, "=IF(TRUE,1,2)"},
      // An array constant {1,"a"} in the array class, its values after the tokens.
      {{0x60, 0, 0, 0, 0, 0, 0, 0}, "={1,\"a\"}"},
  };
  TRecordList sheet;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<uint8_t> body = FormulaRecord(2, static_cast<uint16_t>(2 + i), 0, cases[i].Tokens);
    // Case 6 is the array constant, whose token only reserves room. Its values follow the token
    // bytes: the column and row counts less one (1 and 0, so two columns and one row), then each
    // value behind a type byte, 1 for a number and 2 for a string. They are outside the token
    // length that FormulaRecord wrote.
    if (i == 6) {
      TBytes extra;
      extra.U8(1).U16(0).U8(0x01).F64(1).U8(0x02).U16(1).U8(0).U8('a');
      body.insert(body.end(), extra.Data.begin(), extra.Data.end());
    }
    sheet.emplace_back(dxXLS::FORMULA, body);
  }
  TdxSpreadSheet book;
  Load(book, CompoundFile(OneSheetStream(sheet)));
  TdxSpreadSheetTableView* s = Sheet(book);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Several operands left on the stack make no formula: the cell keeps its cached value.
    EXPECT_EQ(FormulaText(s, 2, static_cast<int32_t>(2 + i)),
              cases[i].Expected == "(bad)" ? "(value)" : cases[i].Expected);
  }
}

// The four words in place of the cached number end in 0xFFFF, which marks a result that is not a
// number, and the leading 0 says it is a text. The text itself comes from the STRING record after
// the formula, so a reader that drops the formula must still wait for that record.
TEST(TdxSpreadSheetXLSReader, AnUnreadableFormulaKeepsItsCachedText) {
  TEngineInstalled engine;
  // A token this format does not define (0x18), a cached text result and its STRING record.
  const std::vector<uint8_t> formula =
      Cell(0, 0).U16(0).U16(0).U16(0).U16(0xFFFF).U16(0).U32(0).U16(1).U8(0x18).Data;
  TdxSpreadSheet book;
  Load(book, CompoundFile(OneSheetStream(
                 {{dxXLS::FORMULA, formula}, {dxXLS::STRING, TBytes().Text16("cached").Data}})));
  ASSERT_NE(Sheet(book)->GetCell(0, 0), nullptr);
  EXPECT_FALSE(Sheet(book)->GetCell(0, 0)->IsFormula());
  EXPECT_EQ(Utf8(Sheet(book)->GetCell(0, 0)->AsString()), "cached");
}

TEST(TdxSpreadSheetXLSReader, FormatFaultsAreNamed) {
  // The faults are compared by their message, so the texts are registered before the first load.
  RegisterSpreadSheetCoreTexts();
  const std::vector<uint8_t> good = OneSheetStream({{dxXLS::NUMBER, Cell(0, 0).F64(1).Data}});
  TStream old;
  old.BOF(dxXLS::SubstreamGlobals, 0x0500).EOFRecord();
  // A FILEPASS whose first word is 0 names the XOR scheme, which the reader reports as
  // unsupported.
  TStream xor0;
  xor0.BOF(dxXLS::SubstreamGlobals)
      .Record(dxXLS::FILEPASS, TBytes().U16(0).U16(0x1234).U16(0x5678))
      .EOFRecord();
  // Here the first word names RC4, but the version pair 9 and 1 belongs to no scheme the reader
  // takes.
  TStream unknownScheme;
  unknownScheme.BOF(dxXLS::SubstreamGlobals)
      .Record(dxXLS::FILEPASS, TBytes().U16(1).U16(9).U16(1))
      .EOFRecord();
  // FILEPASS bodies of 0 and 1 bytes are too short even for the word that names the scheme. They
  // must end in an error: with the record skipped as other short ones are, the NUMBER after it
  // would be read as plain data.
  std::vector<TStream> shortFilePass(2);
  for (size_t size = 0; size < 2; ++size)
    shortFilePass[size]
        .BOF(dxXLS::SubstreamGlobals)
        .Record(dxXLS::FILEPASS, std::vector<uint8_t>(size, 1))
        .Record(dxXLS::NUMBER, Cell(0, 0).F64(1))
        .EOFRecord();
  std::vector<uint8_t> truncated = good;
  // The stream ends with a NUMBER of 4 + 14 bytes and an EOF of 4. Taking 6 bytes off removes the
  // EOF and the last 2 bytes of the number.
  truncated.resize(truncated.size() - 6);  // the last record's body is cut
  std::vector<uint8_t> oversized = good;
  // Counted from the end, the NUMBER starts at 22, so its length word stands at 20 and 19, low
  // byte first. The new length is 0x7FFF, or 32767, with 18 bytes left in the stream.
  oversized[oversized.size() - 20] = 0xFF;  // the NUMBER's length, far beyond the stream
  oversized[oversized.size() - 19] = 0x7F;
  const struct {
    std::vector<uint8_t> File;
    std::string Expected;
  } cases[] = {
      {CompoundFile(good, u"Book"), "Unsupported Stream Format"},
      {CompoundFile(old.Data), "Unsupported Stream Version"},
      {CompoundFile(xor0.Data), "Unsupported Encryption Algorithm"},
      {CompoundFile(unknownScheme.Data), "Unsupported Encryption Algorithm"},
      {CompoundFile(shortFilePass[0].Data), "Document is corrupted"},
      {CompoundFile(shortFilePass[1].Data), "Document is corrupted"},
      {CompoundFile(truncated), "Document is corrupted"},
      {CompoundFile(oversized), "Document is corrupted"},
      {std::vector<uint8_t>(4096, 0), "Document is corrupted"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(LoadError(cases[i].File), cases[i].Expected);
  }
}

// Cuts a saved stream after each of its records in turn. Unlike a cut inside a record, such a
// stream has only whole records, so the missing end can be noticed only from what has not come
// yet.
TEST(TdxSpreadSheetXLSReader, AStreamCutAtARecordSaysTheFileIsDamaged) {
  TEngineInstalled engine;
  TdxSpreadSheet source;
  Sheet(source)->CreateCell(0, 0)->SetAsFloat(1);
  Sheet(source, 0)->CreateCell(1, 1)->SetAsString(u"text");
  static_cast<TdxSpreadSheetTableView*>(source.AddSheet(u"Second"))->CreateCell(0, 0)->SetAsFloat(2);
  const std::vector<uint8_t> stream = WorkbookStream(Save(source));
  std::vector<size_t> boundaries;
  // Steps from header to header: two bytes of id, two of body length with the low byte first, then
  // the body. A NUMBER at 100 with a length of 14 puts the next boundary at 118.
  for (size_t at = 0; at + 4 <= stream.size();) {
    at += 4 + (stream[at + 2] | (stream[at + 3] << 8));
    boundaries.push_back(at);
  }
  // The walk must land exactly on the end. This proves that the boundaries are real ones and that
  // the last cut is the whole stream, which the loop below relies on for the case without a
  // warning.
  ASSERT_EQ(boundaries.back(), stream.size());
  for (size_t cut : boundaries) {
    SCOPED_TRACE(cut);
    std::vector<uint8_t> cutStream(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    TdxSpreadSheet book;
    try {
      Load(book, CompoundFile(cutStream));
    } catch (const EdxSpreadSheetReaderError& e) {
      // Early cuts may be refused outright. That is accepted as long as the error is the reader's
      // own type and has a message; other exceptions leave the loop and fail the test.
      EXPECT_FALSE(e.Message().empty());
      continue;
    }
    // Whatever came before the cut is there, and the workbook says that the file was damaged.
    const bool whole = cut == stream.size();
    // A load that succeeds has exactly one warning after a cut and none for the whole stream, so a
    // partial load never passes for a full one.
    EXPECT_EQ(book.LoadWarnings(),
              whole ? std::vector<String>{} : std::vector<String>{u"Document is corrupted"});
  }
}

TEST(TdxSpreadSheetXLSReader, AFailedLoadLeavesTheWorkbookAsItWas) {
  TdxSpreadSheet book;
  Load(book, CompoundFile(OneSheetStream({{dxXLS::NUMBER, Cell(0, 0).F64(42).Data}})));
  std::vector<uint8_t> damaged = OneSheetStream({{dxXLS::NUMBER, Cell(0, 0).F64(1).Data}});
  // Ten bytes are the 4 of the EOF and 6 of the 8 bytes of the value, so the NUMBER is cut inside
  // its value.
  damaged.resize(damaged.size() - 10);
  EXPECT_THROW(Load(book, CompoundFile(damaged)), EdxSpreadSheetReaderError);
  ASSERT_EQ(book.SheetCount(), 1);
  // The damaged file holds 1 in the same cell, so 42 shows that nothing of the failed load reached
  // the workbook.
  EXPECT_DOUBLE_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 42);
  // The whole workbook, names, password and unsaved changes included.
  TEngineInstalled engine;
  // The helper returns whether the load went through; false is expected because the same cut
  // stream was refused above.
  EXPECT_FALSE(sheettest::LoadDamagedInputAndCheck(
      [&](TdxSpreadSheet& AOpen) { Load(AOpen, CompoundFile(damaged)); }));
}

// The limit has to be applied to the area in the ARRAY record itself: 65536 rows by 256 columns
// are 16,777,216 cells, which would cost much time and memory if they were made first and counted
// later.
TEST(TdxSpreadSheetXLSReader, AnArrayFormulaOverTheWholeGridIsRefusedBeforeAnyCellIsMade) {
  TEngineInstalled engine;
  // ARRAY: rows 0 to 65535, columns 0 to 255, the formula "=1".
  const auto array = [](uint32_t ALastRow, uint32_t ALastColumn) {
    // The FORMULA in A1 only points to the array's first cell; the ARRAY record behind it holds
    // the area and the three token bytes of the constant 1. The last row and column are inclusive.
    return TRecordList{
        {dxXLS::FORMULA, FormulaRecord(0, 0, 1, {0x01, 0x00, 0x00, 0x00, 0x00})},
        {dxXLS::ARRAY,
         TBytes().U16(0).U16(ALastRow).U8(0).U8(ALastColumn).U16(0).U32(0).U16(3).U8(0x1E).U16(1).Data}};
  };
  TdxSpreadSheet book;
  Load(book, CompoundFile(OneSheetStream({{dxXLS::NUMBER, Cell(0, 0).F64(42).Data}})));
  EXPECT_EQ(LoadError(CompoundFile(OneSheetStream(array(65535, 255)))),
            "The \"A1:IV65536\" area of an array formula holds more than 1000000 cells");
  // The same file once more, now into a workbook that already has a cell, to show that the refusal
  // leaves it alone.
  EXPECT_THROW(Load(book, CompoundFile(OneSheetStream(array(65535, 255)))), EdxSpreadSheetReaderError);
  EXPECT_DOUBLE_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 42);
  // Two rows by two columns from the same builder load, so the refusal above comes from the size
  // of the area and not from the way the records are made.
  Load(book, CompoundFile(OneSheetStream(array(1, 1))));
  ASSERT_TRUE(Sheet(book)->GetCell(0, 0)->IsFormula());
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsFormula()->ArrayFormulaArea(), (TRect{0, 0, 1, 1}));
}

// Four inputs whose claimed or real size is out of proportion: a string count, a nesting depth, an
// inflated theme part and a sector chain without an end. Each has to end in a usable workbook or a
// named error.
TEST(TdxSpreadSheetXLSReader, HostileInputEndsInBoundedTimeAndMemory) {
  TEngineInstalled engine;
  // An SST that claims 2^31 strings but holds one.
  const TRecordList sst{{dxXLS::SST, TBytes().U32(0x80000000u).U32(0x80000000u).Text16("only").Data}};
  TdxSpreadSheet book;
  // The count of 2^31 cannot be used to reserve memory; only the strings actually present count.
  // Index 0 finds the one string, and index 5 points past it and must give an empty cell or none.
  Load(book,
       CompoundFile(OneSheetStream(
           {{dxXLS::LABELSST, Cell(0, 0).U32(0).Data}, {dxXLS::LABELSST, Cell(0, 1).U32(5).Data}}, sst)));
  EXPECT_EQ(Utf8(Sheet(book)->GetCell(0, 0)->AsString()), "only");
  const TdxSpreadSheetCell* outside = Sheet(book)->GetCell(0, 1);
  EXPECT_TRUE(outside == nullptr || outside->IsEmpty());

  // 30,000 nested parentheses: the formula is refused, the cached value stays.
  std::vector<uint8_t> tokens{0x1E, 0x01, 0x00};
  // The byte 0x15 is the parentheses token, which wraps the operand before it. 30,000 of them
  // around the constant 1 would need as many levels in a reader that recurses into them.
  tokens.insert(tokens.end(), 30000, 0x15);
  std::vector<uint8_t> body = FormulaRecord(0, 0, 9, tokens);
  TStream stream;
  stream.BOF(dxXLS::SubstreamGlobals);
  // The position is kept because the BOUNDSHEET is written before the sheet's place in the stream
  // is known.
  const size_t boundSheetAt = stream.Size();
  stream.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(0).Text8("S")).EOFRecord();
  const uint32_t offset = static_cast<uint32_t>(stream.Size());
  // The offset is the first field of the body, so it lies 4 bytes after the record's start, behind
  // id and length. The pointer is taken anew from Data at this moment, since adding records may
  // move the buffer.
  std::memcpy(stream.Data.data() + boundSheetAt + 4, &offset, 4);
  stream.BOF(dxXLS::SubstreamWorksheet);
  // The body has 22 + 30003 = 30025 bytes, too many for one record of this format. It is split
  // into 8000 in the FORMULA and 8000, 8000 and 6025 in CONTINUE records, which the reader has to
  // join before it sees the tokens.
  stream.Record(dxXLS::FORMULA, std::vector<uint8_t>(body.begin(), body.begin() + 8000));
  for (size_t at = 8000; at < body.size(); at += 8000)
    stream.Record(
        dxXLS::CONTINUE,
        std::vector<uint8_t>(body.begin() + static_cast<std::ptrdiff_t>(at),
                             body.begin() + static_cast<std::ptrdiff_t>(std::min(at + 8000, body.size()))));
  stream.EOFRecord();
  TdxSpreadSheet nested;
  Load(nested, CompoundFile(stream.Data));
  EXPECT_FALSE(Sheet(nested)->GetCell(0, 0)->IsFormula());
  EXPECT_DOUBLE_EQ(Sheet(nested)->GetCell(0, 0)->AsFloat(), 9);

  // A theme package whose part inflates past what a theme may hold: the default theme stands.
  {
    // One byte above the limit is the smallest size to be refused. Zeros compress very well, so
    // the package stays small and its size alone does not give the inflated size away.
    const std::vector<uint8_t> zeros(
        static_cast<size_t>(TdxSpreadSheetXLSReaderThemeHelper::MaxThemeSize) + 1, 0);
    platform::MemoryStream package;
    platform::ZipWriter zip(package);
    zip.Add(u"theme/theme/theme1.xml", zeros);
    zip.Finish();
    TdxSpreadSheet themed;
    Load(themed, CompoundFile(OneSheetStream({{dxXLS::NUMBER, Cell(0, 0).F64(2).Data}},
                                             ThemeRecords(package.Data()))));
    EXPECT_DOUBLE_EQ(Sheet(themed)->GetCell(0, 0)->AsFloat(), 2);
  }

  // A compound file whose allocation table sends the directory's chain back to itself.
  std::vector<uint8_t> looping = CompoundFile(OneSheetStream({}));
  // In the compound file's header, 0x4C holds the number of the first allocation table sector and
  // 0x30 the first sector of the directory.
  uint32_t fatSector, directorySector;
  std::memcpy(&fatSector, looping.data() + 0x4C, 4);
  std::memcpy(&directorySector, looping.data() + 0x30, 4);
  // Sector n starts at 512 * (n + 1), after the 512-byte header, and the table has 4 bytes for
  // each sector. With the table in sector 0 and the directory in sector 1 the entry is at 512 + 4
  // = 516. Writing the directory's own number there makes it its own successor, so a reader that
  // waits for the end mark would never stop.
  std::memcpy(looping.data() + 512 * (fatSector + 1) + 4 * directorySector, &directorySector, 4);
  EXPECT_EQ(LoadError(looping), "Document is corrupted");
}

// A short body differs from a damaged stream: the record's length is true and the next header is
// where it should be, so only that record is lost. A length that runs past the stream ends in an
// error instead, as FormatFaultsAreNamed shows.
TEST(TdxSpreadSheetXLSReader, ShortRecordsAreSkippedAndTheRestIsRead) {
  // A NUMBER without its value and a FONT without its name: skipped, with the cells after them.
  const TRecordList sheet{{dxXLS::NUMBER, Cell(0, 0).Data}, {dxXLS::NUMBER, Cell(0, 1).F64(3).Data}};
  const TRecordList globals{{dxXLS::FONT, TBytes().U16(200).Data}};
  std::vector<uint8_t> stream = OneSheetStream(sheet, globals);
  // Two bytes are half a record header. They come after the sheet's EOF and must not be taken for
  // a cut record.
  stream.push_back(0x0A);  // stray bytes after the last record
  stream.push_back(0x00);
  TdxSpreadSheet book;
  Load(book, CompoundFile(stream));
  EXPECT_EQ(Sheet(book)->GetCell(0, 0), nullptr);
  EXPECT_DOUBLE_EQ(Sheet(book)->GetCell(0, 1)->AsFloat(), 3);
}

// Only the worksheet's offset is filled in; the chart's entry keeps 0. Both entries still count as
// sheets, so that sheet numbers used elsewhere in a file keep their meaning.
TEST(TdxSpreadSheetXLSReader, ChartAndUnlistedSubstreamsHoldTheirPlaceAsHiddenSheets) {
  TStream stream;
  stream.BOF(dxXLS::SubstreamGlobals);
  const size_t first = stream.Size();
  stream.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(0).Text8("Data"));
  stream.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(2).Text8("Chart"));  // a chart sheet
  stream.EOFRecord();
  stream.Record(0x1234, TBytes().U32(7));  // between substreams: skipped
  const uint32_t offset = static_cast<uint32_t>(stream.Size());
  std::memcpy(stream.Data.data() + first + 4, &offset, 4);
  stream.BOF(dxXLS::SubstreamWorksheet).Record(dxXLS::NUMBER, Cell(0, 0).F64(1)).EOFRecord();
  // A BOF of type 0x0020 opens a chart substream. Its NUMBER carries 2 where the worksheet has 1,
  // and belongs to the chart alone.
  stream.BOF(0x0020).Record(dxXLS::NUMBER, Cell(0, 0).F64(2)).EOFRecord();
  stream.Record(dxXLS::NUMBER, Cell(5, 5).F64(3));  // after the last EOF: skipped
  TdxSpreadSheet book;
  Load(book, CompoundFile(stream.Data));
  ASSERT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(Utf8(book.GetSheet(0)->Caption()), "Data");
  EXPECT_TRUE(book.GetSheet(0)->Visible());
  EXPECT_FALSE(book.GetSheet(1)->Visible());
  EXPECT_EQ(Sheet(book, 0)->GetCell(5, 5), nullptr);
}

// Follows one cell through its whole chain: the cell names XF 16, the XF names a font and packs
// alignment, borders and fill into bit fields, and the colours there are palette indexes.
TEST(TdxSpreadSheetXLSReader, StylesComeFromTheirRecords) {
  // Five fonts: an XF with font index 5 uses the fifth FONT record. Without a palette icv 10 is
  // red; a solid fill in colour 13 over background 64 paints colour 13.
  TRecordList globals;
  // Index 4 is never used for a font in this format, so index 5 means the fifth record, the one
  // named F4. Only that record is bold and red, which makes an index off by one visible. Its
  // height is 200 + 20 * 4 = 280 twentieths of a point, or 14 points.
  for (int i = 0; i < 5; ++i)
    globals.emplace_back(dxXLS::FONT, TBytes()
                                          .U16(200 + 20 * i)
                                          .U16(0)
                                          .U16(i == 4 ? 10 : 0x7FFF)
                                          .U16(i == 4 ? 700 : 400)
                                          .U16(0)
                                          .U8(0)
                                          .U8(0)
                                          .U8(0)
                                          .U8(0)
                                          .Text8("F" + std::to_string(i))
                                          .Data);
  // Sixteen plain formats fill the indexes 0 to 15, so that the one under test becomes 16.
  for (int i = 0; i < 16; ++i)
    globals.emplace_back(
        dxXLS::XF, TBytes().U16(0).U16(0).U16(1).U16(0x20).U16(0).U16(0).U16(0).U32(0).U16(0x2041).Data);
  // XF 16: font 5, centre and top alignment, wrap, a thin left border in red, solid fill.
  globals.emplace_back(dxXLS::XF, TBytes()
                                      .U16(5)
                                      .U16(0)
                                      .U16(1)
                                      .U16(0x0002 | 0x0008)
                                      .U16(0)
                                      .U16(0x0001)
                                      .U16(10)
                                      .U32(1u << 26)
                                      .U16(13 | (64 << 7))
                                      .Data);
  TdxSpreadSheet book;
  Load(book,
       CompoundFile(OneSheetStream({{dxXLS::NUMBER, TBytes().U16(0).U16(0).U16(16).F64(1).Data}}, globals)));
  const TdxSpreadSheetCellStyleHandle* style = Sheet(book)->GetCell(0, 0)->StyleHandle();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(Utf8(style->Font()->Name), "F4");
  EXPECT_EQ(style->Font()->Size, 14);
  EXPECT_TRUE(style->Font()->Style.Contains(TFontStyle::fsBold));
  // Colours hold red in the lowest byte, so 0x0000FF is red, not blue.
  EXPECT_EQ(style->Font()->Color, 0x0000FF);
  EXPECT_EQ(style->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahCenter);
  EXPECT_EQ(style->AlignVert(), TdxSpreadSheetDataAlignVert::ssavTop);
  EXPECT_TRUE(style->States().Contains(TdxSpreadSheetCellState::csWordWrap));
  EXPECT_EQ(style->Borders()->BorderStyle[0], TdxSpreadSheetCellBorderStyle::sscbsThin);
  EXPECT_EQ(style->Borders()->BorderColor[0], 0x0000FF);
  EXPECT_EQ(style->Brush()->Style, TdxSpreadSheetCellFillStyle::sscfsSolid);
  // The palette array starts at colour index 8, the indexes below it being fixed colours; index 13
  // is therefore entry 5.
  EXPECT_EQ(style->Brush()->BackgroundColor, dxSpreadSheetDefaultPalette[13 - 8]);
}

namespace {

using platform::crypto::Bytes;
using platform::crypto::Hash;
using platform::crypto::HashAlgorithm;

// Writes the low byte first, as the format stores text, and adds no terminator. The password is
// hashed without one; the provider's name, which needs it, brings its own.
Bytes Utf16(const std::u16string& AText) {
  Bytes result;
  for (char16_t c : AText) {
    result.push_back(static_cast<uint8_t>(c & 0xFF));
    result.push_back(static_cast<uint8_t>(c >> 8));
  }
  return result;
}

// The RC4 key of one 1024-byte block under the CryptoAPI parameters: the hash cut to the key
// size, a 40-bit key then padded with zeros to 128 bits.
Bytes BlockKey(const Bytes& AHash, uint32_t ABlock, HashAlgorithm AAlgorithm = HashAlgorithm::SHA1,
               uint32_t AKeyBits = 128) {
  // The block number goes behind the hash as four bytes, low byte first, so each block has a key
  // of its own although the password is hashed only once.
  Bytes data = AHash;
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(ABlock >> (8 * i)));
  Bytes key = Hash::Compute(AAlgorithm, data);
  // 128 bits keep 16 bytes, which cuts a SHA-1 hash of 20 and leaves an MD5 hash whole; 56 bits
  // keep 7. Only 40 bits are padded: 5 bytes of hash and 11 zeros. RC4 depends on the key's
  // length, so the padding changes the result.
  key.resize(AKeyBits / 8);
  if (AKeyBits == 40) key.resize(16, 0);
  return key;
}

// A workbook stream encrypted under RC4 through CryptoAPI parameters, made independently of the
// reader: a key stream per 1024-byte block of the stream, XORed over every body but the BOF's,
// the FILEPASS's and the first four bytes of the BOUNDSHEET's.
std::vector<uint8_t> CryptoAPIFile(const std::u16string& APassword,
                                   HashAlgorithm AAlgorithm = HashAlgorithm::SHA1, uint32_t AKeyBits = 128) {
  // The salt goes before the password in the hash, and the same 16 bytes are written to the
  // FILEPASS, since a reader needs them to get the same key.
  const Bytes salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  Bytes passwordHash = salt;
  const Bytes password = Utf16(APassword);
  passwordHash.insert(passwordHash.end(), password.begin(), password.end());
  passwordHash = Hash::Compute(AAlgorithm, passwordHash);
  Bytes verifier(16, 0x5A);
  // The hash is taken while the verifier is still plain. A reader decrypts both and compares them
  // to tell a right password from a wrong one.
  Bytes verifierHash = Hash::Compute(AAlgorithm, verifier);
  // One RC4 object encrypts the verifier and then its hash, so the hash goes on where the key
  // stream stopped. A new object for the hash, or the other order, would give bytes that fit no
  // password.
  platform::crypto::Rc4 verifierKey(BlockKey(passwordHash, 0, AAlgorithm, AKeyBits));
  verifierKey.Process(verifier.data(), verifier.size());
  verifierKey.Process(verifierHash.data(), verifierHash.size());
  const std::u16string provider = u"Test Provider";
  TBytes header;
  // The header in order: flags with 0x04 for CryptoAPI, a zero, the cipher RC4 (0x6801), the hash
  // (0x8003 for MD5, 0x8004 for SHA-1), the key size in bits, the provider type, two zeros and the
  // provider's name.
  header.U32(0x04)
      .U32(0)
      .U32(0x6801)
      .U32(AAlgorithm == HashAlgorithm::MD5 ? 0x8003 : 0x8004)
      .U32(AKeyBits)
      .U32(1)
      .U32(0)
      .U32(0)
      .Raw(Utf16(provider + u'\0'));
  TBytes filePass;
  // 14 bytes stand before the header: the words 1, 4 and 2 for RC4 and its version, the flags
  // again, and the header's length. The salt, verifier and verifier hash follow it, with a length
  // before the salt and before the hash.
  filePass.U16(1).U16(4).U16(2).U32(0x04).U32(static_cast<uint32_t>(header.Data.size())).Raw(header.Data);
  filePass.U32(16).Raw(salt).Raw(verifier).U32(static_cast<uint32_t>(verifierHash.size())).Raw(verifierHash);

  TStream stream;
  stream.BOF(dxXLS::SubstreamGlobals).Record(dxXLS::FILEPASS, filePass);
  const size_t boundSheetAt = stream.Size();
  stream.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(0).Text8("Hidden data")).EOFRecord();
  const uint32_t offset = static_cast<uint32_t>(stream.Size());
  // The offset must be in place before the encryption below. It stays readable in the file, so
  // that a sheet's start can be found without its key.
  std::memcpy(stream.Data.data() + boundSheetAt + 4, &offset, 4);
  stream.BOF(dxXLS::SubstreamWorksheet);
  stream.Record(dxXLS::NUMBER, Cell(0, 0).F64(12.5));
  stream.Record(dxXLS::LABEL, Cell(0, 1).Text16(std::string(1500, 'k')));  // crosses a block
  stream.EOFRecord();

  // Rounded up to whole blocks: a stream of 2100 bytes gets 3072 bytes of key stream. A size that
  // is already a multiple of 1024 gets one block more, which is not used.
  std::vector<uint8_t> keyStream((stream.Size() / 1024 + 1) * 1024, 0);
  for (size_t block = 0; block * 1024 < keyStream.size(); ++block) {
    // The cipher starts anew for every block, so a block can be decrypted without going through
    // the ones before it.
    platform::crypto::Rc4 key(BlockKey(passwordHash, static_cast<uint32_t>(block), AAlgorithm, AKeyBits));
    key.Process(keyStream.data() + block * 1024, 1024);
  }
  size_t at = 0;
  for (const auto& [id, body] : Records(stream.Data)) {
    // How many bytes of the body stay plain: the whole BOF and FILEPASS, which are read before a
    // key exists, 4 bytes of a BOUNDSHEET, and none of the others.
    size_t clear = id == dxXLS::BOF || id == dxXLS::FILEPASS ? body.size() : id == dxXLS::BOUNDSHEET ? 4 : 0;
    // The key byte is chosen by the position in the stream, not in the body. Record headers are
    // left plain but still use up their share: a body that starts at 1020 takes four bytes of
    // block 0 and then goes on with block 1.
    for (size_t i = clear; i < body.size(); ++i) stream.Data[at + 4 + i] ^= keyStream[at + 4 + i];
    at += 4 + body.size();
  }
  return CompoundFile(stream.Data);
}

}  // namespace

TEST(TdxSpreadSheetXLSReader, RC4CryptoAPIFilesOpenWithTheirPassword) {
  const std::vector<uint8_t> file = CryptoAPIFile(u"pw");
  TdxSpreadSheet book;
  // The password comes through the event here, whereas the reload below sets it beforehand; both
  // ways have to open the file.
  book.OnGetPassword = [](TdxCustomSpreadSheet&, String& APassword) {
    APassword = u"pw";
    return true;
  };
  Load(book, file);
  ASSERT_NE(Sheet(book)->GetCell(0, 0), nullptr);
  EXPECT_DOUBLE_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 12.5);
  // The text is longer than a 1024-byte block, so it reads right only if the key changes in the
  // middle of the record.
  EXPECT_EQ(Utf8(Sheet(book)->GetCell(0, 1)->AsString()), std::string(1500, 'k'));
  EXPECT_EQ(Utf8(book.GetSheet(0)->Caption()), "Hidden data");
  EXPECT_EQ(Utf8(book.Password()), "pw");
  // Saved again it is encrypted again, with the same password.
  TdxSpreadSheet again;
  again.SetPassword(u"pw");
  Load(again, Save(book));
  EXPECT_DOUBLE_EQ(Sheet(again)->GetCell(0, 0)->AsFloat(), 12.5);

  TdxSpreadSheet wrong;
  // The password differs only in case, which must be enough to refuse it.
  wrong.OnGetPassword = [](TdxCustomSpreadSheet&, String& APassword) {
    APassword = u"PW";
    return true;
  };
  EXPECT_THROW(Load(wrong, file), EdxOLECryptoContainerError);
}

// Takes the saved file apart with its own parsing. Reading it back with the reader alone would not
// notice a mistake that the reader and the writer share.
TEST(TdxSpreadSheetXLSWriter, RC4CryptoAPIFilesAreSavedWithRC4CryptoAPI) {
  // The file's hash and key size are kept.
  struct TCase {
    HashAlgorithm Algorithm;
    uint32_t KeyBits;
    const char* Scheme;
  };
  const TCase cases[] = {{HashAlgorithm::SHA1, 128, "RC4 CryptoAPI"},
                         {HashAlgorithm::MD5, 40, "RC4 CryptoAPI MD5 40"},
                         {HashAlgorithm::MD5, 128, "RC4 CryptoAPI MD5 128"},
                         {HashAlgorithm::SHA1, 56, "RC4 CryptoAPI SHA-1 56"}};
  // One workbook takes the saved files of all four cases in turn, so a scheme left over from the
  // case before would show in the check of its name.
  TdxSpreadSheet again;
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Scheme);
    TdxSpreadSheet book;
    book.SetPassword(u"pw");
    Load(book, CryptoAPIFile(u"pw", test.Algorithm, test.KeyBits));
    EXPECT_EQ(Utf8(book.EncryptionScheme()), test.Scheme);
    const std::vector<uint8_t> saved = Save(book);

    // The saved stream, read here without the reader: FILEPASS names RC4 CryptoAPI with the
    // file's hash and key size, its verifier fits the password, and every body after it decrypts with the key
    // of its 1024-byte block of the stream.
    std::vector<uint8_t> stream = WorkbookStream(saved);
    // The list is taken while the bodies are still encrypted. Later only its ids and sizes are
    // used, and the decrypted stream is split again.
    const auto records = Records(stream);
    ASSERT_GE(records.size(), 3u);
    // FILEPASS must come straight after the BOF, because everything behind it needs the key.
    ASSERT_EQ(records[1].first, dxXLS::FILEPASS);
    const std::vector<uint8_t>& pass = records[1].second;
    // Reads through at(), so a FILEPASS that is too short throws and fails the test instead of
    // reading past its end.
    const auto u16 = [&](size_t AAt) {
      return static_cast<uint32_t>(pass.at(AAt) | (pass.at(AAt + 1) << 8));
    };
    const auto u32 = [&](size_t AAt) { return u16(AAt) | (u16(AAt + 2) << 16); };
    EXPECT_EQ(u16(0), 1u);  // RC4
    EXPECT_TRUE(u16(2) >= 2 && u16(2) <= 4);
    EXPECT_EQ(u16(4), 2u);
    EXPECT_EQ(u32(6) & 0x04, 0x04u);  // CryptoAPI
    const size_t headerSize = u32(10);
    const size_t header = 14;
    EXPECT_EQ(u32(header + 8), 0x6801u);
    EXPECT_EQ(u32(header + 12), test.Algorithm == HashAlgorithm::MD5 ? 0x8003u : 0x8004u);
    EXPECT_EQ(u32(header + 16), test.KeyBits);
    // From here the parts lie at fixed distances: salt length at 0, salt at 4, verifier at 20,
    // hash length at 36 and hash at 40. The start depends on headerSize, since the provider's name
    // may have another length than the one in the test's own file.
    const size_t verifierAt = header + headerSize;
    ASSERT_EQ(u32(verifierAt), 16u);
    const Bytes salt(pass.begin() + static_cast<std::ptrdiff_t>(verifierAt + 4),
                     pass.begin() + static_cast<std::ptrdiff_t>(verifierAt + 20));
    Bytes verifier(pass.begin() + static_cast<std::ptrdiff_t>(verifierAt + 20),
                   pass.begin() + static_cast<std::ptrdiff_t>(verifierAt + 36));
    const size_t hashSize = test.Algorithm == HashAlgorithm::MD5 ? 16 : 20;
    ASSERT_EQ(u32(verifierAt + 36), hashSize);
    // The record must end with the hash: 16 bytes for MD5 and 20 for SHA-1, with no padding behind
    // it.
    ASSERT_EQ(pass.size(), verifierAt + 40 + hashSize);
    Bytes verifierHash(pass.begin() + static_cast<std::ptrdiff_t>(verifierAt + 40), pass.end());
    Bytes passwordHash = salt;
    const Bytes password = Utf16(u"pw");
    passwordHash.insert(passwordHash.end(), password.begin(), password.end());
    passwordHash = Hash::Compute(test.Algorithm, passwordHash);
    // As in CryptoAPIFile, block 0 gives the key, and one RC4 object has to take the verifier
    // first and the hash second.
    platform::crypto::Rc4 verifierKey(BlockKey(passwordHash, 0, test.Algorithm, test.KeyBits));
    verifierKey.Process(verifier.data(), verifier.size());
    verifierKey.Process(verifierHash.data(), verifierHash.size());
    EXPECT_EQ(Hash::Compute(test.Algorithm, verifier), verifierHash);

    std::vector<uint8_t> keyStream((stream.size() / 1024 + 1) * 1024, 0);
    for (size_t block = 0; block * 1024 < keyStream.size(); ++block) {
      platform::crypto::Rc4 key(
          BlockKey(passwordHash, static_cast<uint32_t>(block), test.Algorithm, test.KeyBits));
      key.Process(keyStream.data() + block * 1024, 1024);
    }
    size_t at = 0;
    for (const auto& [id, body] : records) {
      size_t clear = id == dxXLS::BOF || id == dxXLS::FILEPASS ? body.size()
                     : id == dxXLS::BOUNDSHEET                 ? 4
                                                               : 0;
      // XOR with the same key stream undoes the encryption. The loop works in place and leaves the
      // plain parts as they are, so the result can be split into records as usual.
      for (size_t i = clear; i < body.size(); ++i) stream[at + 4 + i] ^= keyStream[at + 4 + i];
      at += 4 + body.size();
    }
    bool number = false;
    for (const auto& [id, body] : Records(stream))
      if (id == dxXLS::NUMBER && body.size() == 14) {
        // The value stands behind the six bytes of the cell. It is copied out because a double at
        // that offset need not be aligned.
        double value = 0;
        std::memcpy(&value, body.data() + 6, 8);
        number = number || value == 12.5;
      }
    EXPECT_TRUE(number);

    // Reopened with the password it is the same workbook, and keeps its scheme.
    again.SetPassword(u"pw");
    Load(again, saved);
    EXPECT_DOUBLE_EQ(Sheet(again)->GetCell(0, 0)->AsFloat(), 12.5);
    EXPECT_EQ(Utf8(Sheet(again)->GetCell(0, 1)->AsString()), std::string(1500, 'k'));
    EXPECT_EQ(Utf8(again.EncryptionScheme()), test.Scheme);
    TdxSpreadSheet wrong;
    wrong.OnGetPassword = [](TdxCustomSpreadSheet&, String& APassword) {
      APassword = u"PW";
      return true;
    };
    EXPECT_THROW(Load(wrong, saved), EdxOLECryptoContainerError);
  }

  // A plain file read into the same workbook leaves nothing of the earlier scheme.
  again.SetPassword(String());
  // The workbook still comes from the last encrypted case, which makes it the right one to show
  // that a plain file clears the scheme.
  Load(again, CompoundFile(OneSheetStream({{dxXLS::NUMBER, Cell(0, 0).F64(5).Data}})));
  EXPECT_TRUE(again.EncryptionScheme().empty());
  // With no password set, the record after the BOF must be something other than FILEPASS, so the
  // new save is not encrypted either.
  EXPECT_NE(Records(WorkbookStream(Save(again))).at(1).first, dxXLS::FILEPASS);
}

TEST(TdxSpreadSheetXLSFormat, FilesAreRecognisedByContent) {
  dxSpreadSheetRegisterXLSXFormats();
  const TdxSpreadSheetCustomFormat* xls = XLS();
  const TdxSpreadSheetCustomFormat* xlt = dxSpreadSheetFormat<TdxSpreadSheetXLTFormat>();
  const TdxSpreadSheetCustomFormat* xlsx = dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
  EXPECT_EQ(Utf8(xls->GetExt()), ".xls");
  EXPECT_EQ(Utf8(xlt->GetExt()), ".xlt");
  const std::vector<uint8_t> file = CompoundFile(OneSheetStream({{dxXLS::NUMBER, Cell(0, 0).F64(5).Data}}));
  // Every compound file starts with this signature, other document types included, so the
  // signature alone must not be enough for either binary format.
  std::vector<uint8_t> exact(1024, 0);
  std::memcpy(exact.data(), file.data(), 8);  // the signature alone, in a file of exactly 1024 bytes
  const struct {
    std::vector<uint8_t> Data;
    bool Xls, Xlsx;
  } cases[] = {
      {file, true, false}, {exact, false, false}, {std::vector<uint8_t>{'P', 'K', 3, 4}, false, false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    platform::MemoryStream stream(cases[i].Data);
    // The stream is put at its start once for the three checks; each of them has to hand it back
    // there, or the next one would look at the wrong bytes.
    stream.SetPosition(0);
    EXPECT_EQ(xls->CanReadFromStream(stream), cases[i].Xls);
    EXPECT_EQ(xlt->CanReadFromStream(stream), cases[i].Xls);
    // Four bytes of a zip signature without a package behind them are not taken for a workbook
    // either, as the third case shows.
    EXPECT_EQ(xlsx->CanReadFromStream(stream), cases[i].Xlsx);
    EXPECT_EQ(stream.Position(), 0);
  }
  // Without a format named, the content decides.
  TdxSpreadSheet book;
  platform::MemoryStream stream(file);
  book.LoadFromStream(stream);
  EXPECT_DOUBLE_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 5);
}

TEST(TdxSpreadSheetXLSReader, AChartBeforeEveryWorksheetHoldsItsPlaceToo) {
  TStream stream;
  stream.BOF(dxXLS::SubstreamGlobals);
  const size_t first = stream.Size();
  stream.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(2).Text8("Chart"));
  const size_t second = stream.Size();
  stream.Record(dxXLS::BOUNDSHEET, TBytes().U32(0).U8(0).U8(0).Text8("Data"));
  stream.EOFRecord();
  const uint32_t chart = static_cast<uint32_t>(stream.Size());
  std::memcpy(stream.Data.data() + first + 4, &chart, 4);
  // The chart's NUMBER carries 2 for the same cell that holds 1 in the worksheet, so the check
  // below fails if the two substreams are mixed up.
  stream.BOF(0x0020).Record(dxXLS::NUMBER, Cell(0, 0).F64(2)).EOFRecord();
  const uint32_t data = static_cast<uint32_t>(stream.Size());
  std::memcpy(stream.Data.data() + second + 4, &data, 4);
  stream.BOF(dxXLS::SubstreamWorksheet).Record(dxXLS::NUMBER, Cell(0, 0).F64(1)).EOFRecord();
  TdxSpreadSheet book;
  Load(book, CompoundFile(stream.Data));
  ASSERT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(Utf8(book.GetSheet(0)->Caption()), "Data");
  EXPECT_DOUBLE_EQ(Sheet(book, 0)->GetCell(0, 0)->AsFloat(), 1);
  EXPECT_FALSE(book.GetSheet(1)->Visible());
}

// The damage is done to the workbook stream, which is then wrapped in a sound compound file. It
// therefore reaches the record reader instead of being stopped at the container.
TEST(TdxSpreadSheetXLSReader, DamagedCopiesOfAWorkbookFailCleanlyOrLoad) {
  TEngineInstalled engine;
  // A workbook with every kind of record the reader handles, saved by the writer.
  TdxSpreadSheet source;
  TdxSpreadSheetTableView* sheet = Sheet(source);
  sheet->CreateCell(0, 0)->SetAsFloat(1.25);
  sheet->CreateCell(0, 1)->SetAsString(u"text");
  sheet->CreateCell(1, 0)->SetText(u"=SUM(A1:B1)*2", true);
  sheet->CreateCell(1, 1)->SetAsBoolean(true);
  sheet->CreateCell(2, 2)->Style().Font().SetSize(20);
  sheet->MergedCells().Add(TRect{3, 3, 4, 4});
  sheet->Rows().Groups().Add(5, 6);
  sheet->FreezePanes(1, 1);
  sheet->CreateCell(2, 3)->Style().Brush().SetBackgroundColor(0x123456);  // a colour extension
  sheet->OptionsPrint().HeaderFooter().EvenPagesHeader().SetCenterSection(u"even");
  sheet->OptionsPrint().HeaderFooter().FirstPageFooter().SetCenterSection(u"first");
  source.DefinedNames().Add(u"Name1", u"=Sheet1!$A$1");
  const std::vector<uint8_t> stream = WorkbookStream(Save(source));
  // The seed is fixed and the generator's output is defined by the standard, so a round that fails
  // can be run again with the same bytes.
  std::mt19937 random(20261216);
  int32_t loaded = 0;
  for (int32_t round = 0; round < 300; ++round) {
    std::vector<uint8_t> damaged = stream;
    // One to eight bytes are changed; the same place may be hit twice, or get the value it had.
    const int32_t changes = 1 + static_cast<int32_t>(random() % 8);
    for (int32_t i = 0; i < changes; ++i) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    // Every tenth round, starting with round 0, is also cut to a random length, which may be 0.
    if (round % 10 == 0) damaged.resize(random() % damaged.size());
    // A clear error that leaves the open workbook whole is as good as a load; anything else (a
    // crash, a foreign exception, a workbook changed) is not.
    SCOPED_TRACE(round);
    if (sheettest::LoadDamagedInputAndCheck(
            [&](TdxSpreadSheet& ABook) { Load(ABook, CompoundFile(damaged)); }))
      ++loaded;
  }
  // At least one damaged copy has to load, otherwise the rounds would show only that errors are
  // reported.
  EXPECT_GT(loaded, 0);
}

TEST(TdxSpreadSheetXLSReader, DamagedCopiesOfAWorkbookLoadOrKeepTheOpenOneWhole) {
  TEngineInstalled engine;
  TdxSpreadSheet source;
  sheettest::FillOpenWorkbook(source);
  source.SetPassword(String());
  const std::vector<uint8_t> file = Save(source);
  const auto load = [](TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) { Load(ABook, AData); };
  // The compound file as a whole, then its workbook stream inside a sound one.
  sheettest::TDamagedInputCounts counts = sheettest::LoadCutAndChangedCopies(file, 30, 40, 20260905, load);
  // Both parts go through the same helper. Here the last argument wraps each changed stream in a
  // sound container; in the call before, the changes hit the container itself as well.
  const sheettest::TDamagedInputCounts stream = sheettest::LoadCutAndChangedCopies(
      WorkbookStream(file), 60, 120, 20260906, load,
      [](std::vector<uint8_t> ADamaged) { return CompoundFile(ADamaged); });
  // Failures are counted over both parts, since either may supply them. Loads are asked of the
  // stream part alone, because a changed container may well be refused as a whole.
  EXPECT_GT(counts.Failed + stream.Failed, 0);
  EXPECT_GT(stream.Loaded, 0);
}

TEST(TdxSpreadSheetXLSReader, EvenAndFirstPageHeadersComeFromTheirRecord) {
  // frt header, view id, flags, four counts, then the texts whose counts are not 0.
  const auto record = [](uint8_t AViewByte, uint16_t AFlags, const std::vector<std::string>& ATexts,
                         size_t ACut = 0) {
    TBytes body;
    body.U16(dxXLS::HEADERFOOTER).U16(0).U32(0).U32(0);
    // The first byte of the 16-byte view id. With 0 the id is all zeros and the record belongs to
    // the sheet itself; another value makes it a custom view's.
    body.U8(AViewByte);
    for (int i = 0; i < 15; ++i) body.U8(0);
    body.U16(AFlags);
    // All four counts come before the first text, and an empty text has a count of 0 and nothing
    // else, not even a text header.
    for (const std::string& text : ATexts) body.U16(static_cast<uint32_t>(text.size()));
    for (const std::string& text : ATexts)
      if (!text.empty()) body.Text16(text);
    // Shortens the finished body while its counts still promise the full texts.
    if (ACut > 0) body.Data.resize(body.Data.size() - ACut);
    return body.Data;
  };
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Body;
    const char* Expected;  // even header, even footer, first header, first footer; align, scale
  };
  // In the flags 1 stands for different even pages, 2 for a different first page, and 4 and 8 for
  // scaling and alignment. "Empty but different" sets 2 without texts, and the first header then
  // counts as assigned though it is empty. In "short" even the undamaged first text is dropped, so
  // a record is taken as a whole or not at all. Skipped records leave the last two digits at 2;
  // only cleared flags give 0.
  const std::vector<TCase> cases = {
      {"both kinds", record(0, 0x000F, {"&Leven &P", "", "", "&Rfirst"}),
       "[1 even &P||][0 ||][0 ||][1 ||first] 22"},
      {"flags off", record(0, 0x0000, {"&Leven", "x", "y", "z"}), "[0 ||][0 ||][0 ||][0 ||] 00"},
      {"empty but different", record(0, 0x0002 | 0x000C, {"", "", "", ""}), "[0 ||][0 ||][1 ||][0 ||] 22"},
      {"a custom view's", record(1, 0x0003, {"&Lview", "", "", ""}), "[0 ||][0 ||][0 ||][0 ||] 22"},
      {"short", record(0, 0x0003, {"&Lcut", "", "", "&Rlost"}, 3), "[0 ||][0 ||][0 ||][0 ||] 22"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxSpreadSheet book;
    Load(book, CompoundFile(OneSheetStream({{dxXLS::HEADERFOOTER, test.Body}})));
    TdxSpreadSheetTableViewOptionsPrintHeaderFooter& read = Sheet(book)->OptionsPrint().HeaderFooter();
    std::string got;
    // Each text gives its assigned mark and its three sections: "&Leven &P" becomes "[1 even
    // &P||]". One string for everything also catches a text that landed in the wrong place.
    for (auto* text :
         {&read.EvenPagesHeader(), &read.EvenPagesFooter(), &read.FirstPageHeader(), &read.FirstPageFooter()})
      got += "[" + std::to_string(text->Assigned()) + " " + Utf8(text->LeftSection()) + "|" +
             Utf8(text->CenterSection()) + "|" + Utf8(text->RightSection()) + "]";
    got += " " + std::to_string(int(read.AlignWithMargins())) + std::to_string(int(read.ScaleWithDocument()));
    EXPECT_EQ(got, test.Expected);
  }
}

namespace {

// A theme package whose first two accents are 112233 and 445566 (RGB).
std::vector<uint8_t> ThemePackage() {
  // The scheme lists twelve colours. The first two are window colours given with a last known
  // value, and the accents start at theme index 4, so 112233 is index 4 and 445566 index 5.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"T\">"
      "<a:themeElements><a:clrScheme name=\"T\">"
      "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
      "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
      "<a:dk2><a:srgbClr val=\"101010\"/></a:dk2><a:lt2><a:srgbClr val=\"F0F0F0\"/></a:lt2>"
      "<a:accent1><a:srgbClr val=\"112233\"/></a:accent1><a:accent2><a:srgbClr val=\"445566\"/></a:accent2>"
      "<a:accent3><a:srgbClr val=\"777777\"/></a:accent3><a:accent4><a:srgbClr val=\"888888\"/></a:accent4>"
      "<a:accent5><a:srgbClr val=\"999999\"/></a:accent5><a:accent6><a:srgbClr val=\"AAAAAA\"/></a:accent6>"
      "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
      "</a:clrScheme></a:themeElements></a:theme>";
  platform::MemoryStream target;
  platform::ZipWriter zip(target);
  zip.Add(u"theme/theme/theme1.xml", reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
  zip.Finish();
  return target.Data();
}

// Swaps red and blue, because a TColor holds red in its lowest byte: 0x112233 becomes 0x332211.
TColor FromRGB(uint32_t ARGB) {
  return static_cast<TColor>(((ARGB >> 16) & 0xFF) | (ARGB & 0xFF00) | ((ARGB & 0xFF) << 16));
}

// An XFEXT colour property: type, size 20, colour type, tint, value, 8 unused bytes.
TBytes& ExtColor(TBytes& ABody, uint16_t AType, uint16_t AColorType, int16_t ATint, uint32_t AValue) {
  // The size of 20 counts the property's own type and size words: four words, 8 bytes, and three
  // values of 4 bytes, 12 more. A reader uses it to step to the next property.
  ABody.U16(AType).U16(20).U16(AColorType).U16(static_cast<uint16_t>(ATint)).U32(AValue).U32(0).U32(0);
  return ABody;
}

}  // namespace

// One helper object goes through a good theme, damaged ones and none at all, so each step also
// shows what is left from the step before.
TEST(TdxSpreadSheetXLSReaderThemeHelper, ColoursComeFromTheThemeOrTheDefaults) {
  TdxSpreadSheetXLSReaderThemeHelper theme;
  TColor color = 0;
  ASSERT_TRUE(theme.GetColor(4, 0, color));
  EXPECT_EQ(color, FromRGB(0x4F81BD));  // the default theme until one is read
  platform::MemoryStream package(ThemePackage());
  ASSERT_TRUE(theme.LoadFromStream(package));
  struct TCase {
    int32_t Index, Tint;
    bool Found;
    TColor Expected;
  };
  // Twelve colours make 0 to 11 the valid indexes; 12 and -1 have to return false. The tint is a
  // share of 32767, so -16384 is about -0.5 and darkens by half.
  const TCase cases[] = {
      {0, 0, true, 0xFFFFFF},  // the window colours whatever the theme says
      {1, 0, true, 0x000000},
      {4, 0, true, FromRGB(0x112233)},
      {5, 0, true, FromRGB(0x445566)},
      {5, -16384, true, TdxSpreadSheetColorHelper::ApplyTint(FromRGB(0x445566), -16384 / 32767.0)},
      {11, 0, true, FromRGB(0x800080)},
      {12, 0, false, 0},
      {-1, 0, false, 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Index);
    color = 0;
    EXPECT_EQ(theme.GetColor(test.Index, test.Tint, color), test.Found);
    if (test.Found) {
      EXPECT_EQ(color, test.Expected);
    }
  }
  // Makes sure that the tint changes this colour at all; otherwise the tinted case above would
  // pass with the tint ignored.
  EXPECT_NE(TdxSpreadSheetColorHelper::ApplyTint(FromRGB(0x445566), -16384 / 32767.0), FromRGB(0x445566));
  // A damaged package or one without the theme part: the defaults, and false.
  for (std::vector<uint8_t> bad :
       {std::vector<uint8_t>{'P', 'K', 3, 4, 1, 2, 3}, std::vector<uint8_t>(ThemePackage())}) {
    // Only the real package is longer than 100 bytes and gets a byte inverted in its middle; the
    // seven-byte one is broken as it stands.
    if (bad.size() > 100) bad[bad.size() / 2] ^= 0xFF;
    platform::MemoryStream stream(bad);
    EXPECT_FALSE(theme.LoadFromStream(stream));
    // The theme read earlier had 112233 here. The default colour shows that a failed load puts the
    // defaults back and does not keep the older theme.
    ASSERT_TRUE(theme.GetColor(4, 0, color));
    EXPECT_EQ(color, FromRGB(0x4F81BD));
  }
  // Damaged copies of the package give the theme or the defaults, never more than twelve colours.
  std::mt19937 random(20261217);
  for (int32_t round = 0; round < 100; ++round) {
    std::vector<uint8_t> damaged = ThemePackage();
    // One to five bytes are changed, depending on the round.
    for (int32_t i = 0; i < 1 + round % 5; ++i)
      damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    platform::MemoryStream stream(damaged);
    // The result is not checked, because a change may miss what matters and the package may still
    // be good. The count of colours must hold either way.
    theme.LoadFromStream(stream);
    EXPECT_EQ(theme.ThemedColors().size(), 12u) << round;
  }
  // No package at all is the built-in theme.
  platform::MemoryStream empty;
  EXPECT_TRUE(theme.LoadFromStream(empty));
  EXPECT_EQ(theme.ThemedColors().size(), 12u);
}

// Colours given by theme index can be worked out only when the theme is known, and the THEME
// record may come after the formats that use it. The reader therefore has to keep the extensions
// until the globals are read.
TEST(TdxSpreadSheetXLSReader, ThemeColoursOfCellFormatsComeFromTheThemeAndAreSavedExactly) {
  TEngineInstalled engine;
  TRecordList globals;
  globals.emplace_back(
      dxXLS::FONT,
      TBytes().U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0).Text8("Arial").Data);
  for (int i = 0; i < 16; ++i)
    globals.emplace_back(
        dxXLS::XF, TBytes().U16(0).U16(0).U16(1).U16(0x20).U16(0).U16(0).U16(0).U32(0).U16(0x2041).Data);
  // XF 16: a solid fill and a thin top border.
  globals.emplace_back(
      dxXLS::XF,
      TBytes().U16(0).U16(0).U16(1).U16(0x20).U16(0).U16(0x0100).U16(0).U32(8 | (1u << 26)).U16(0x2041).Data);
  // Its extension: the text in accent 1, the fill in accent 2 darkened by half, the top border
  // in a theme colour that does not exist.
  TBytes ext;
  // After the 12-byte header come a zero, the index 16 of the XF that is extended, another zero
  // and the number of properties, which must match the three calls below.
  ext.U16(dxXLS::XFEXT).U16(0).U32(0).U32(0).U16(0).U16(16).U16(0).U16(3);
  // Property 13 is the text colour, 4 the fill and 7 the top border, each with colour type 3 for a
  // theme index. Index 12 is one past the last colour, so the border's property cannot be
  // resolved.
  ExtColor(ext, 13, 3, 0, 4);
  ExtColor(ext, 4, 3, -16384, 5);
  ExtColor(ext, 7, 3, 0, 12);
  globals.emplace_back(dxXLS::XFEXT, ext.Data);
  // The theme comes after the extension and goes on in a continuation record.
  const std::vector<uint8_t> package = ThemePackage();
  // A chunk of just over half the package gives exactly two records: 1001 bytes would be split
  // into 501 and 500. The check below makes sure that a continuation is really there.
  for (auto& record : ThemeRecords(package, package.size() / 2 + 1)) globals.push_back(record);
  ASSERT_EQ(globals.back().first, dxXLS::CONTINUEFRT12);

  TdxSpreadSheet book;
  Load(book,
       CompoundFile(OneSheetStream({{dxXLS::NUMBER, TBytes().U16(0).U16(0).U16(16).F64(1).Data}}, globals)));
  const TColor fill = TdxSpreadSheetColorHelper::ApplyTint(FromRGB(0x445566), -16384 / 32767.0);
  // Taken from the first load, so the second round compares the saved border with the one that was
  // read.
  const TColor border = Sheet(book)->GetCell(0, 0)->StyleHandle()->Borders()->BorderColor[1];
  // The null entry stands for the second round, which saves the workbook, loads it into `again`
  // and repeats the same checks. `read` is a copy of the list's pointer, so it can be turned to
  // the new workbook, which lives until the end of that round.
  for (TdxSpreadSheet* read : {&book, static_cast<TdxSpreadSheet*>(nullptr)}) {
    TdxSpreadSheet again;
    if (read == nullptr) {
      Load(again, Save(book));  // the colours go back as exact ones
      read = &again;
    }
    const TdxSpreadSheetCellStyleHandle* style = Sheet(*read)->GetCell(0, 0)->StyleHandle();
    EXPECT_EQ(style->Font()->Color, FromRGB(0x112233));
    EXPECT_EQ(style->Brush()->Style, TdxSpreadSheetCellFillStyle::sscfsSolid);
    EXPECT_EQ(style->Brush()->BackgroundColor, fill);  // a solid fill keeps its pattern colour there
    EXPECT_EQ(style->Borders()->BorderColor[1], border);
  }
  // The XF gives the top border colour index 8, the first of the palette, and that must remain
  // when the extension's colour is not found.
  EXPECT_EQ(border, dxSpreadSheetDefaultPalette[0]);  // the XF's own colour stands
}
