/*
 * Each test builds a workbook in memory, saves it, and then checks either the raw records of the
 * workbook stream or a second workbook loaded from the saved bytes. Bodies picks records by id and
 * FormulaTokens narrows that to the tokens of one cell, so expectations can be stated as exact
 * bytes. The tests for loss reports drive the writer directly with no message ignored, because
 * they check the exception text and, in two of them, the records that were written all the same.
 * Tests that enter formulas first create a TEngineInstalled, which stays in scope to the end of
 * the test.
 */
#include <gtest/gtest.h>

#include "platform/crypto/OLECryptoContainer.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/formats/xls/XLSHyperlink.h"
#include "spreadsheet/formats/xls/XLSTexts.h"
#include "spreadsheet/formats/xls/XLSWriter.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

using namespace xlstest;

namespace {

// Adds a sheet only to a book that has none, so a book that already has sheets is left as it is.
TdxSpreadSheetTableView* FirstSheet(TdxSpreadSheet& ABook) {
  if (ABook.SheetCount() == 0) ABook.AddSheet(u"Data");
  return Sheet(ABook);
}

// Keeps the order of the stream, so index i is the i-th record with that id. The bodies come
// without the four header bytes, and an id that does not occur gives an empty vector.
std::vector<std::vector<uint8_t>> Bodies(const std::vector<uint8_t>& AStream, uint16_t AId) {
  std::vector<std::vector<uint8_t>> result;
  for (auto& [id, body] : Records(AStream))
    if (id == AId) result.push_back(body);
  return result;
}

// Joins two bytes with the low one first: FE FF gives 0xFFFE. There is no bounds test, so the body
// must hold at least AOffset + 2 bytes.
uint16_t Word(const std::vector<uint8_t>& ABody, size_t AOffset) {
  return static_cast<uint16_t>(ABody[AOffset] | (ABody[AOffset + 1] << 8));
}

// The token bytes of the FORMULA record of a cell.
std::vector<uint8_t> FormulaTokens(const std::vector<uint8_t>& AStream, uint16_t ARow, uint16_t AColumn) {
  // A FORMULA body starts with row and column, has the length of its tokens at offset 20 and the
  // tokens from offset 22. Taking exactly that length leaves out whatever follows the tokens.
  for (const auto& body : Bodies(AStream, dxXLS::FORMULA))
    if (Word(body, 0) == ARow && Word(body, 2) == AColumn)
      return std::vector<uint8_t>(body.begin() + 22, body.begin() + 22 + Word(body, 20));
  // A cell without a FORMULA record gives no tokens, so callers that look at single bytes assert
  // the size first.
  return {};
}

}  // namespace

TEST(TdxSpreadSheetXLSWriter, TheDefaultFontIsWrittenFiveTimesAndCellsReferToItsLastCopy) {
  TdxSpreadSheet book;
  FirstSheet(book)->CreateCell(0, 0)->SetAsFloat(1);
  const std::vector<uint8_t> stream = WorkbookStream(Save(book));
  EXPECT_EQ(Bodies(stream, dxXLS::FONT).size(), 6u);
  const auto xfs = Bodies(stream, dxXLS::XF);
  // Records 0 and 15 are indexed next, so a shorter list has to stop the test here.
  ASSERT_GT(xfs.size(), 15u);
  EXPECT_EQ(Word(xfs[0], 0), 0);
  EXPECT_EQ(Word(xfs[15], 0), 6);  // record 5, which is font index 6: there is no index 4
  // The word after row and column is the index of the cell's XF. It ties the cell to record 15,
  // whose font was checked just above.
  EXPECT_EQ(Word(Bodies(stream, dxXLS::NUMBER).at(0), 4), 15);
}

TEST(TdxSpreadSheetXLSWriter, TheLayoutOfTheStreamHoldsTogether) {
  TdxSpreadSheet book;
  FirstSheet(book);
  book.AddSheet(u"Second");
  book.GetSheet(1)->SetVisible(false);
  // The value goes on the second sheet, so the first one is written empty and the offsets are
  // checked for both an empty and a filled sheet.
  Sheet(book, 1)->CreateCell(0, 0)->SetAsFloat(2);
  const std::vector<uint8_t> stream = WorkbookStream(Save(book));
  // Each BOUNDSHEET's first field is the offset of its sheet's BOF.
  std::vector<size_t> bofs;
  // Offsets are rebuilt by adding four header bytes to each body's size, so this is the position
  // of a record's header at the moment its id is tested. A BOF with a body of 16 bytes, for
  // example, puts the next record at 20.
  size_t at = 0;
  for (const auto& [id, body] : Records(stream)) {
    if (id == dxXLS::BOF) bofs.push_back(at);
    at += 4 + body.size();
  }
  const auto sheets = Bodies(stream, dxXLS::BOUNDSHEET);
  ASSERT_EQ(sheets.size(), 2u);
  // One BOF opens the part for the whole workbook and one opens each sheet. Two sheets therefore
  // give three, and sheet i is found at bofs[i + 1].
  ASSERT_EQ(bofs.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    uint32_t offset;
    // Copying four bytes straight into an integer relies on a little-endian host, since the file
    // stores the low byte first.
    std::memcpy(&offset, sheets[i].data(), 4);
    EXPECT_EQ(offset, bofs[i + 1]);
  }
  EXPECT_EQ(sheets[1][4], 1);  // hidden
  // Without strings there is no string table.
  EXPECT_TRUE(Bodies(stream, dxXLS::SST).empty());
  EXPECT_TRUE(Bodies(stream, dxXLS::EXTSST).empty());
  // The first record belongs to the workbook part and the last one closes the last sheet, so
  // nothing may be written before or after them.
  EXPECT_EQ(Records(stream).front().first, dxXLS::BOF);
  EXPECT_EQ(Records(stream).back().first, dxXLS::EOFRECORD);
}

TEST(TdxSpreadSheetXLSWriter, MergedAreasGoInRecordsOf1020) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  // Each area covers two columns of one row, and only every second row is used, so no two areas
  // touch. The last one is on row index 4998, far inside the grid.
  for (int32_t i = 0; i < 2500; ++i) sheet->MergedCells().Add(TRect{0, 2 * i, 1, 2 * i});
  sheet->MergedCells().Add(TRect{300, 0, 301, 0});  // beyond column 256: left out
  platform::MemoryStream target;
  TdxSpreadSheetXLSWriter writer(&book, target);
  // With nothing ignored, the report about the area left out ends in an exception whose text can
  // be compared.
  writer.IgnoreMessages = {};
  // The expected message is compared as finished text, so its table is registered before the
  // write.
  RegisterSpreadSheetXLSTexts();
  // The target is read after the throw, so the report must come once the records are complete and
  // must not cut the output short.
  EXPECT_THROW_MESSAGE(writer.WriteData(), EdxSpreadSheetReaderError,
                       u"0 cells and 1 merged areas beyond row 65536 or column 256 were not saved");
  std::vector<size_t> counts;
  for (const auto& body : Bodies(WorkbookStream(target.Data()), dxXLS::MERGEDCELLS))
    counts.push_back(Word(body, 0));
  // 2500 areas fill two records of 1020 and leave 460 for a third. The area beyond the grid is in
  // none of the counts.
  EXPECT_EQ(counts, (std::vector<size_t>{1020, 1020, 460}));
}

TEST(TdxSpreadSheetXLSWriter, FormulasAreWrittenAsTokens) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  // The cases cover relative and absolute references, numbers, a whole column, text with a logical
  // value, and brackets with a sign. 65535 and 70000 lie on the two sides of the largest 16-bit
  // number: the first takes three bytes, the second nine.
  const struct {
    const char16_t* Text;
    std::vector<uint8_t> Expected;
  } cases[] = {
      {u"=A1+B2", {0x44, 0x00, 0x00, 0x00, 0xC0, 0x44, 0x01, 0x00, 0x01, 0xC0, 0x03}},
      {u"=$A$1", {0x44, 0x00, 0x00, 0x00, 0x00}},
      {u"=65535", {0x1E, 0xFF, 0xFF}},
      {u"=70000", {0x1F, 0, 0, 0, 0, 0, 0x17, 0xF1, 0x40}},
      {u"=SUM(A:A)", {0x25, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x40, 0x00, 0x40, 0x42, 0x01, 0x04, 0x00}},
      {u"=\"ab\"&TRUE", {0x17, 0x02, 0x01, 'a', 0, 'b', 0, 0x1D, 0x01, 0x08}},
      {u"=(1+2)*-3", {0x1E, 1, 0, 0x1E, 2, 0, 0x03, 0x15, 0x1F, 0, 0, 0, 0, 0, 0, 0x08, 0xC0, 0x05}},
  };
  // Case i goes into column i of row index 2, so one save holds all the formulas and each is found
  // again by its cell.
  for (size_t i = 0; i < std::size(cases); ++i)
    sheet->CreateCell(2, static_cast<int32_t>(i))->SetText(cases[i].Text, true);
  const std::vector<uint8_t> stream = WorkbookStream(Save(book));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(Utf8(cases[i].Text));
    EXPECT_EQ(FormulaTokens(stream, 2, static_cast<uint16_t>(i)), cases[i].Expected);
  }
}

// A range of sheets gets a sheet table entry of its own after the one entry per sheet, and reads
// back as the same range with the same values.
TEST(TdxSpreadSheetXLSWriter, RangesOfSheetsGetTheirOwnSheetTableEntries) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* first = FirstSheet(book);
  first->SetCaption(u"Summary");
  for (const char16_t* name : {u"Jan", u"Feb", u"Mar"}) {
    auto* month = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(name));
    // SheetCount already includes the sheet just added, and Summary is the first. B2 is therefore
    // 2 on Jan, 3 on Feb and 4 on Mar, which tells the sheets apart in the sums below.
    month->CreateCell(1, 1)->SetAsFloat(static_cast<double>(book.SheetCount()));
    // C3 holds 100 on each month, so a sum over B2:C3 cannot be mistaken for a sum over B2 alone.
    month->CreateCell(2, 2)->SetAsFloat(100);
  }
  first->CreateCell(0, 0)->SetText(u"=SUM(Jan:Mar!B2)", true);
  // Two different ranges in one formula must each get an entry, in the order in which they appear.
  first->CreateCell(0, 1)->SetText(u"=SUM(Feb:Mar!B2:C3)+SUM(Jan:Feb!B2)", true);
  // A reference to a single sheet uses that sheet's own entry and must not add another one to the
  // table.
  first->CreateCell(0, 2)->SetText(u"=Jan!B2", true);
  const std::vector<uint8_t> saved = Save(book);
  const std::vector<std::vector<uint8_t>> tables = Bodies(WorkbookStream(saved), dxXLS::EXTERNSHEET);
  ASSERT_EQ(tables.size(), 1u);
  const std::vector<uint8_t>& table = tables[0];
  ASSERT_EQ(Word(table, 0), 7u);  // four sheets, then Jan:Mar, Feb:Mar and Jan:Feb
  // The table is a two-byte count followed by entries of six bytes, so seven entries take 44
  // bytes.
  ASSERT_EQ(table.size(), 2u + 7u * 6u);
  // Entry 4 is the first after those of the four sheets and starts at offset 26. Its second and
  // third words are the first and last sheet of the range, here Jan at index 1 and Mar at index 3.
  EXPECT_EQ(Word(table, 2 + 4 * 6 + 2), 1u);
  EXPECT_EQ(Word(table, 2 + 4 * 6 + 4), 3u);
  TdxSpreadSheet read;
  Load(read, saved);
  TdxSpreadSheetTableView* sheet = Sheet(read);
  EXPECT_EQ(Utf8(sheet->GetCell(0, 0)->AsFormula()->AsText()), "=SUM(Jan:Mar!B2)");
  EXPECT_DOUBLE_EQ(sheet->GetCell(0, 0)->AsFormula()->Value().ToDouble(), 2 + 3 + 4);
  EXPECT_EQ(Utf8(sheet->GetCell(0, 1)->AsFormula()->AsText()), "=SUM(Feb:Mar!B2:C3)+SUM(Jan:Feb!B2)");
  // Feb:Mar over B2:C3 gives 3 + 4 + 200 = 207, and Jan:Feb over B2 adds 2 + 3, so the value is
  // 212.
  EXPECT_DOUBLE_EQ(sheet->GetCell(0, 1)->AsFormula()->Value().ToDouble(), 3 + 4 + 200 + 2 + 3);
  EXPECT_EQ(Utf8(sheet->GetCell(0, 2)->AsFormula()->AsText()), "=Jan!B2");
}

TEST(TdxSpreadSheetXLSWriter, FunctionsWithoutAClassicNumberAreCalledByName) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  sheet->CreateCell(0, 0)->SetText(u"=NOSUCHFUNCTION(1,2)", true);
  const std::vector<uint8_t> file = Save(book);
  const std::vector<uint8_t> stream = WorkbookStream(file);
  const auto names = Bodies(stream, dxXLS::NAME);
  // The test defines no name itself, so the single NAME record is the one the writer added for the
  // function.
  ASSERT_EQ(names.size(), 1u);
  const std::vector<uint8_t> tokens = FormulaTokens(stream, 0, 0);
  // The last four bytes are cut out with end() - 4, which needs at least that many tokens.
  ASSERT_GE(tokens.size(), 4u);
  EXPECT_EQ(tokens.front(), 0x23);
  EXPECT_EQ(std::vector<uint8_t>(tokens.end() - 4, tokens.end()),
            (std::vector<uint8_t>{0x42, 0x03, 0xFF, 0x00}));
  TdxSpreadSheet copy;
  Load(copy, file);
  // The detour through a name must not show after loading: the formula text is the one that was
  // entered.
  EXPECT_EQ(Utf8(Sheet(copy)->GetCell(0, 0)->AsFormula()->AsText()), "=NOSUCHFUNCTION(1,2)");
}

TEST(TdxSpreadSheetXLSWriter, NewerFunctionsAreCalledThroughTheirFileNames) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  sheet->CreateCell(0, 0)->SetAsFloat(2);
  sheet->CreateCell(1, 0)->SetAsFloat(4);
  // A1 and A2 hold 2 and 4, so this average is 3. With \">3\" in the next formula only the 4
  // counts.
  sheet->CreateCell(0, 1)->SetText(u"=AVERAGEIF(A1:A2,\">0\")", true);
  // AVERAGEIF appears a second time here, yet the list of names below has it once, and the names
  // stand in the order of first use.
  sheet->CreateCell(1, 1)->SetText(u"=BETA.DIST(0.5,2,3,TRUE)+AVERAGEIF(A1:A2,\">3\")", true);
  // The source is calculated before it is saved, so the display texts compared at the end are
  // those of results.
  book.FormulaController().Calculate();
  const std::vector<uint8_t> file = Save(book);
  // The characters are UTF-16: every other byte of the name.
  std::vector<std::string> captions;
  for (const auto& body : Bodies(WorkbookStream(file), dxXLS::NAME)) {
    std::string caption;
    // The length of the name is the byte at offset 3 and its characters start at offset 15.
    // Keeping just the low byte of each is enough because these names are plain ASCII.
    for (size_t i = 0; i < body[3]; ++i) caption += static_cast<char>(body[15 + 2 * i]);
    captions.push_back(caption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"_xlfn.AVERAGEIF", "_xlfn.BETA.DIST"}));
  TdxSpreadSheet copy;
  Load(copy, file);
  // Both books have gone through Calculate before their display texts are compared.
  copy.FormulaController().Calculate();
  for (int32_t row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    TdxSpreadSheetCell* mine = sheet->GetCell(row, 1);
    TdxSpreadSheetCell* read = Sheet(copy)->GetCell(row, 1);
    ASSERT_TRUE(read->IsFormula());
    EXPECT_EQ(Utf8(read->AsFormula()->AsText()), Utf8(mine->AsFormula()->AsText()));
    EXPECT_EQ(Utf8(read->DisplayText()), Utf8(mine->DisplayText()));
  }
}

// The analysis functions are called through the add-in's names (a book of its own, its
// EXTERNNAME records and their sheet table entry), not as newer functions; they read back alike.
TEST(TdxSpreadSheetXLSWriter, AnalysisFunctionsAreCalledThroughTheAddInsNames) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  sheet->CreateCell(0, 1)->SetText(u"=EOMONTH(45000,1)", true);
  // B1 holds the result of the formula above, so this cell depends on another analysis function.
  // EOMONTH is used again as well and must still give one EXTERNNAME record, while AVERAGEIF takes
  // the other route, through a NAME record.
  sheet->CreateCell(1, 1)->SetText(u"=NETWORKDAYS(45000,45030)+EOMONTH(45000,0)+AVERAGEIF(B1,\">0\")", true);
  book.FormulaController().Calculate();
  const std::vector<uint8_t> file = Save(book);
  const std::vector<uint8_t> stream = WorkbookStream(file);
  const auto books = Bodies(stream, dxXLS::SUPBOOK);
  // The first SUPBOOK stands for the workbook's own sheets and the second for the add-in, whose
  // index 1 is looked up in the sheet table below.
  ASSERT_EQ(books.size(), 2u);
  EXPECT_EQ(books[1], (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x3A}));
  std::vector<std::string> names;
  for (const auto& body : Bodies(stream, dxXLS::EXTERNNAME)) {
    std::string name;
    // An EXTERNNAME has the length of its name at offset 6 and two-byte characters from offset 8,
    // unlike the NAME records read in the test above.
    for (size_t i = 0; i < body[6]; ++i) name += static_cast<char>(body[8 + 2 * i]);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"EOMONTH", "NETWORKDAYS"}));
  const auto tables = Bodies(stream, dxXLS::EXTERNSHEET);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(Word(tables[0], 0), 2u);  // the sheet, then the add-in's book
  // The second entry starts at offset 8. Its first word is the index of the add-in's SUPBOOK, and
  // the next word holds 0xFFFE where a sheet's entry has a sheet index.
  EXPECT_EQ(Word(tables[0], 2 + 6), 1u);
  EXPECT_EQ(Word(tables[0], 2 + 6 + 2), 0xFFFEu);
  // Only the newer function is a name of the workbook.
  EXPECT_EQ(Bodies(stream, dxXLS::NAME).size(), 1u);
  const std::vector<uint8_t> tokens = FormulaTokens(stream, 0, 1);
  ASSERT_GE(tokens.size(), 7u);
  EXPECT_EQ(std::vector<uint8_t>(tokens.begin(), tokens.begin() + 7),
            (std::vector<uint8_t>{0x39, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00}));
  TdxSpreadSheet copy;
  Load(copy, file);
  // The second formula reads B1, so the copy is calculated as a whole before its texts are
  // compared.
  copy.FormulaController().Calculate();
  for (int32_t row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    TdxSpreadSheetCell* mine = sheet->GetCell(row, 1);
    TdxSpreadSheetCell* read = Sheet(copy)->GetCell(row, 1);
    ASSERT_TRUE(read->IsFormula());
    EXPECT_EQ(Utf8(read->AsFormula()->AsText()), Utf8(mine->AsFormula()->AsText()));
    EXPECT_EQ(Utf8(read->DisplayText()), Utf8(mine->DisplayText()));
  }
}

TEST(TdxSpreadSheetXLSWriter, CellsBeyondTheGridAreLeftOutAndReported) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  sheet->CreateCell(0, 0)->SetAsFloat(1);
  // Row index 70000 is past the last row index 65535, and column index 300 in the next line is
  // past 255. Each of the two cells breaks one limit only, so both limits are tested.
  sheet->CreateCell(70000, 0)->SetAsFloat(2);
  sheet->CreateCell(0, 300)->SetAsFloat(3);
  platform::MemoryStream target;
  TdxSpreadSheetXLSWriter writer(&book, target);
  writer.IgnoreMessages = {};
  RegisterSpreadSheetXLSTexts();
  EXPECT_THROW_MESSAGE(writer.WriteData(), EdxSpreadSheetReaderError,
                       u"2 cells and 0 merged areas beyond row 65536 or column 256 were not saved");
  const auto dimensions = Bodies(WorkbookStream(target.Data()), dxXLS::DIMENSIONS).at(0);
  uint32_t lastRow;
  // The end of the rows is a four-byte number at offset 4, while the end of the columns is a word
  // at offset 10.
  std::memcpy(&lastRow, dimensions.data() + 4, 4);
  // Both ends are one past the last index, so the full grid gives 65536 and 256. They are clipped
  // to the grid and not shrunk to A1, although that is the one cell written.
  EXPECT_EQ(lastRow, 65536u);
  EXPECT_EQ(Word(dimensions, 10), 256);
  EXPECT_EQ(Bodies(WorkbookStream(target.Data()), dxXLS::NUMBER).size(), 1u);
}

TEST(TdxSpreadSheetXLSFormat, AnEncryptedWorkbookOpensWithItsPasswordOnly) {
  // The message for a wrong password is compared as text further down, so the core texts must be
  // registered.
  RegisterSpreadSheetCoreTexts();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  sheet->CreateCell(0, 0)->SetAsString(u"secret text");
  sheet->CreateCell(1, 0)->SetAsFloat(12.5);
  // The character outside ASCII checks that the password is treated alike when saving and when
  // opening.
  book.SetPassword(u"p\u00E4ss");
  const std::vector<uint8_t> file = Save(book);
  const std::vector<uint8_t> stream = WorkbookStream(file);
  const auto records = Records(stream);
  ASSERT_GE(records.size(), 2u);
  // FILEPASS comes straight after the BOF, because a reader needs it before it can decrypt the
  // records that follow.
  EXPECT_EQ(records[1].first, dxXLS::FILEPASS);
  EXPECT_EQ(records[1].second.size(), 54u);
  const std::string raw(stream.begin(), stream.end());
  // The length 11 is given because the literal contains zero bytes and would otherwise end after
  // the first letter. It covers the six letters of the word as two-byte characters, without the
  // last zero byte.
  EXPECT_EQ(raw.find(std::string("s\0e\0c\0r\0e\0t", 11)), std::string::npos);

  // The caller's password opens it and stays; a wrong one from the user fails; no answer aborts.
  TdxSpreadSheet opened;
  opened.SetPassword(u"p\u00E4ss");
  Load(opened, file);
  EXPECT_EQ(Utf8(Sheet(opened)->GetCell(0, 0)->AsString()), "secret text");
  EXPECT_DOUBLE_EQ(Sheet(opened)->GetCell(1, 0)->AsFloat(), 12.5);
  EXPECT_EQ(Utf8(opened.Password()), "p\u00E4ss");

  TdxSpreadSheet asked;
  int32_t prompts = 0;
  asked.OnGetPassword = [&](TdxCustomSpreadSheet&, String& APassword) {
    ++prompts;
    APassword = u"wrong";
    // Returning true means that an answer was given, so the wrong password is really tried. That
    // leads to the error about the password and not to the abort.
    return true;
  };
  try {
    Load(asked, file);
    // This is reached only when Load does not throw.
    ADD_FAILURE() << "a wrong password opened the file";
  } catch (const EdxOLECryptoContainerError& e) {
    EXPECT_EQ(Utf8(e.Message()), "The password you supplied is not correct.");
  }
  // One wrong answer ends the attempt; the user is not asked again.
  EXPECT_EQ(prompts, 1);
  TdxSpreadSheet silent;
  // With neither a password nor a handler there is nothing to try, and the separate exception type
  // lets callers tell this from a wrong password.
  EXPECT_THROW(Load(silent, file), EdxOLECryptoContainerAbort);
}

TEST(TdxSpreadSheetXLSFormat, AProtectedWorkbookWithoutPasswordOpensWithoutAPrompt) {
  TdxSpreadSheet book;
  FirstSheet(book)->CreateCell(0, 0)->SetAsFloat(7);
  book.OptionsProtection().SetProtected(true);
  const std::vector<uint8_t> file = Save(book);
  // Protection alone already makes the writer encrypt the stream, even though the book has no
  // password.
  EXPECT_EQ(Records(WorkbookStream(file)).at(1).first, dxXLS::FILEPASS);
  TdxSpreadSheet opened;
  bool asked = false;
  // The assignment is also the return value, so any call sets the flag and counts as answered.
  opened.OnGetPassword = [&](TdxCustomSpreadSheet&, String&) { return asked = true; };
  Load(opened, file);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(opened.OptionsProtection().Protected());
  // Opening the encrypted stream must not leave the book with a password that nobody set, as it
  // would then be asked for after the next save.
  EXPECT_TRUE(opened.Password().empty());
  EXPECT_DOUBLE_EQ(Sheet(opened)->GetCell(0, 0)->AsFloat(), 7);
}

TEST(TdxSpreadSheetXLSWriter, AVerifierWithoutItsPasswordIsReportedLost) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  sheet->OptionsProtection().SetProtected(true);
  // A hash-only verifier, as another format stores it: no password this format can express.
  auto strong = std::make_shared<TdxSpreadSheetStrongProtectionInfo>();
  sheet->OptionsProtection().SetProtectionInfo(strong);
  platform::MemoryStream target;
  TdxSpreadSheetXLSWriter writer(&book, target);
  // Nothing is ignored, so the loss of the password is raised as an exception. The message names
  // the sheet by its caption.
  writer.IgnoreMessages = {};
  RegisterSpreadSheetXLSTexts();
  EXPECT_THROW_MESSAGE(
      writer.WriteData(), EdxSpreadSheetReaderError,
      u"The protection password of \"" + sheet->Caption() + u"\" could not be kept: it is saved without one");
  // A verifier that knows its password is written as this format's verifier of that password.
  sheet->OptionsProtection().SetProtectionInfo(std::make_shared<TdxSpreadSheetStrongProtectionInfo>(u"pw"));
  TdxSpreadSheet copy;
  Load(copy, Save(book));
  EXPECT_TRUE(Sheet(copy)->OptionsProtection().Protected());
  // The next checks use the pointer, so a missing verifier has to end the test here.
  ASSERT_NE(Sheet(copy)->OptionsProtection().ProtectionInfo(), nullptr);
  // A wrong password must be refused too, or a verifier that accepts everything would pass.
  EXPECT_FALSE(Sheet(copy)->OptionsProtection().ProtectionInfo()->CheckPassword(u"other"));
  EXPECT_TRUE(Sheet(copy)->OptionsProtection().ProtectionInfo()->CheckPassword(u"pw"));
}

TEST(TdxSpreadSheetXLSFormat, HyperlinksKeepTheirTargetsTextsAndTips) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = FirstSheet(book);
  book.AddSheet(u"Other sheet");
  // A null Display or Tip means that the link is left without one, which separates links with an
  // unset text from those with a given one.
  const struct {
    const char16_t* Value;
    const char16_t* Display;
    const char16_t* Tip;
  } cases[] = {{u"https://example.org/a?b=c", u"Example", u"a tip"},
               {u"ftp://files.example.org/pub", nullptr, nullptr},
               {u"mailto:me@example.org?subject=Hi", u"Mail me", nullptr},
               {u"='Other sheet'!B2", u"There", u"inside"},
               {u"C:\\Документы\\отчёт.xls", nullptr, u"a file"},
               {u"..\\relative\\file.txt", nullptr, nullptr}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Link i covers two columns of row i, so each area differs and the order after loading can be
    // checked by index.
    TdxSpreadSheetHyperlink* link =
        sheet->Hyperlinks().Add(TRect{1, static_cast<int32_t>(i), 2, static_cast<int32_t>(i)});
    link->SetValue(cases[i].Value);
    if (cases[i].Display) link->SetDisplayText(cases[i].Display);
    if (cases[i].Tip) link->SetScreenTip(cases[i].Tip);
  }
  const std::vector<uint8_t> file = Save(book);
  // Each link gives one record with this id, so six cases give six.
  EXPECT_EQ(Bodies(WorkbookStream(file), 0x01B8).size(), std::size(cases));
  // Only the links with a tip give a record with this id: the first, the fourth and the fifth
  // case.
  EXPECT_EQ(Bodies(WorkbookStream(file), 0x0800).size(), 3u);
  TdxSpreadSheet copy;
  Load(copy, file);
  const TdxSpreadSheetHyperlinks& links = Sheet(copy)->Hyperlinks();
  ASSERT_EQ(links.Count(), static_cast<int32_t>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(Utf8(cases[i].Value));
    TdxSpreadSheetHyperlink* link = links.Items(static_cast<int32_t>(i));
    EXPECT_EQ(Utf8(link->Value()), Utf8(cases[i].Value));
    EXPECT_EQ(link->Area(), (TRect{1, static_cast<int32_t>(i), 2, static_cast<int32_t>(i)}));
    // The text read back is compared only where one was set; for the other links the test fixes
    // nothing.
    if (cases[i].Display) {
      EXPECT_EQ(Utf8(link->DisplayText()), Utf8(cases[i].Display));
    }
    // A link without a tip must come back with an empty one.
    EXPECT_EQ(Utf8(link->ScreenTip()), cases[i].Tip ? Utf8(cases[i].Tip) : "");
  }
  EXPECT_EQ(links.Items(2)->ValueType(), TdxSpreadSheetHyperlinkValueType::hvtEMail);
  EXPECT_EQ(links.Items(3)->ValueType(), TdxSpreadSheetHyperlinkValueType::hvtReference);
  EXPECT_TRUE(dxXLSHasURLScheme(u"https://x"));
  // A drive letter with its colon looks like a short scheme and must not be taken for one, or file
  // paths would be handled as web addresses.
  EXPECT_FALSE(dxXLSHasURLScheme(u"C:\\x"));
}

// A sheet's own name used from another sheet goes out as the name token of that sheet's name and
// reads back with its sheet; used on its own sheet it reads back without one.
TEST(TdxSpreadSheetXLSWriter, SheetNamesUsedFromAnotherSheetAreNameTokens) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* data = FirstSheet(book);
  data->SetCaption(u"Data");
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Other"));
  data->CreateCell(0, 0)->SetAsFloat(4);
  other->CreateCell(0, 0)->SetAsFloat(9);
  // The same name is defined twice: for the whole book it leads to the 4 on Data, and as the own
  // name of Other to the 9 there.
  book.DefinedNames().Add(u"Local", u"=Data!$A$1");
  book.DefinedNames().Add(u"Local", u"=Other!$A$1", other);
  // Data has no name of its own, so the other sheet's name must be given with its sheet here,
  // while the plain name in the next formula means the one of the whole book.
  data->CreateCell(1, 0)->SetText(u"=Other!Local*2", true);
  data->CreateCell(2, 0)->SetText(u"=Local+1", true);
  other->CreateCell(1, 0)->SetText(u"=Local+1", true);
  const std::vector<uint8_t> file = Save(book);
  // The second NAME record is the sheet's own name.
  EXPECT_EQ(FormulaTokens(WorkbookStream(file), 1, 0),
            (std::vector<uint8_t>{0x43, 0x02, 0x00, 0x00, 0x00, 0x1E, 0x02, 0x00, 0x05}));
  TdxSpreadSheet loaded;
  Load(loaded, file);
  const struct {
    int32_t Sheet, Row;
    const char* Text;
    double Value;
  } cases[] = {{0, 1, "=Other!Local*2", 18}, {0, 2, "=Local+1", 5}, {1, 1, "=Local+1", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TdxSpreadSheetCell* cell = Sheet(loaded, c.Sheet)->GetCell(c.Row, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->AsFormula(), nullptr);
    EXPECT_EQ(Utf8(cell->AsFormula()->AsText()), c.Text);
    EXPECT_EQ(cell->AsFormula()->Value().ToDouble(), c.Value);
  }
}

// Headers and footers go out as coded texts in their own records and come back in their sections;
// a sheet without them writes neither record.
TEST(TdxSpreadSheetXLSWriter, HeadersAndFootersRoundTrip) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* data = FirstSheet(book);
  // This sheet keeps its headers and footers unset, so the single HEADER and FOOTER counted below
  // must come from the first sheet.
  auto* plain = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Plain"));
  plain->CreateCell(0, 0)->SetAsFloat(1);
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = data->OptionsPrint().HeaderFooter();
  // A doubled ampersand is the code for a literal one. It must stay doubled, or the text after it
  // would be read as a code.
  headerFooter.CommonHeader().SetLeftSection(u"Smith && Sons");
  headerFooter.CommonHeader().SetCenterSection(u"Протокол");
  headerFooter.CommonHeader().SetRightSection(u"Page &P of &N");
  headerFooter.CommonFooter().SetCenterSection(u"&D");
  const std::vector<uint8_t> file = Save(book);
  const std::vector<uint8_t> stream = WorkbookStream(file);
  EXPECT_EQ(Bodies(stream, dxXLS::HEADER).size(), 1u);
  EXPECT_EQ(Bodies(stream, dxXLS::FOOTER).size(), 1u);
  TdxSpreadSheet loaded;
  Load(loaded, file);
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& read = Sheet(loaded)->OptionsPrint().HeaderFooter();
  EXPECT_EQ(Utf8(read.CommonHeader().LeftSection()), "Smith && Sons");
  EXPECT_EQ(Utf8(read.CommonHeader().CenterSection()), "Протокол");
  EXPECT_EQ(Utf8(read.CommonHeader().RightSection()), "Page &P of &N");
  EXPECT_EQ(Utf8(read.CommonFooter().CenterSection()), "&D");
  EXPECT_EQ(Utf8(read.CommonFooter().LeftSection()), "");
  EXPECT_FALSE(Sheet(loaded, 1)->OptionsPrint().HeaderFooter().Assigned());

  // The format holds 255 characters of each text: a longer one is cut there, and a character
  // of two code units that the cut would split goes whole.
  const String emoji = u"\U0001F600";
  for (auto* text : {&headerFooter.CommonHeader(), &headerFooter.FirstPageHeader()}) {
    // The other sections are emptied so that the centre text alone uses up the 255 characters.
    text->SetLeftSection(String());
    text->SetRightSection(String());
    // The section code and 252 letters make 254 characters, so the pair would take places 255 and
    // 256. It is dropped whole, and 252 letters remain.
    text->SetCenterSection(String(252, u'x') + emoji + String(40, u'y'));  // "&C", 252, then a pair over 255
  }
  Load(loaded, Save(book));
  // The sheet is fetched anew because the book has been loaded a second time.
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& cut = Sheet(loaded)->OptionsPrint().HeaderFooter();
  EXPECT_EQ(cut.CommonHeader().CenterSection(), String(252, u'x'));
  // The header of the first page follows the same limit as the common one.
  EXPECT_EQ(cut.FirstPageHeader().CenterSection(), String(252, u'x'));
}
