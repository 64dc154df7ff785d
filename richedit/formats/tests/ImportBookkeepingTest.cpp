/*
 * Checks the records a reader keeps while it imports a document: bookmarks, range permissions,
 * table spans, fields and the input position. Most tests fill a record the way a reader would, in
 * document order, and then compare the validated or repaired result with numbers worked out by
 * hand. The field tests go further and build real fields in a piece table from begin, separator
 * and end marks, then export the text to see the structure. Tests on the fixture share a
 * ten-character piece table, the others make their own model or need none.
 */
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/tests/FormatsTestSupport.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// A main piece table whose end position is 10 ("0123456789" and the final mark).
class ImportBookkeepingTest : public ::testing::Test {
 protected:
  void SetUp() override { Model().MainPieceTable()->InsertText(0, u"0123456789"); }
  TdxDocumentModel& Model() { return FModel; }
  TdxSimplePieceTable& PieceTable() { return *FModel.MainPieceTable(); }

 private:
  TdxDocumentModel FModel;
};

}  // namespace

// Of five records two survive, in the order they were added. 10..4 is turned round to 4..10, and
// 3..500 is cut to 3..11. The empty name, the name passed in as existing and the end still at -1
// drop the other three.
TEST_F(ImportBookkeepingTest, BookmarksAreOrderedClampedAndDroppedWithoutAUsableName) {
  ASSERT_EQ(PieceTable().DocumentEndLogPosition(), 10);
  TdxImportPieceTableInfoBase info(&PieceTable());
  auto add = [&](const String& AName, int32_t AStart, int32_t AEnd) {
    TdxImportBookmarkInfo& bookmark = info.Bookmarks().GetOrAdd(AName);
    // The collection's key and the record's own name are set separately; the name is what the
    // result is checked by below.
    bookmark.SetName(AName);
    bookmark.SetStart(AStart);
    bookmark.SetEnd(AEnd);
  };
  add(u"reversed", 10, 4);
  add(u"beyond", 3, 500);
  add(u"", 1, 2);
  add(u"existing", 1, 2);
  add(u"unfinished", 2, -1);
  const std::vector<const TdxImportBookmarkInfo*> valid = info.ValidBookmarks({u"existing"});
  ASSERT_EQ(valid.size(), 2u);
  EXPECT_EQ(ToText(valid[0]->Name()), "reversed");
  EXPECT_EQ(valid[0]->Start(), 4);
  EXPECT_EQ(valid[0]->End(), 10);
  EXPECT_EQ(ToText(valid[1]->Name()), "beyond");
  EXPECT_EQ(valid[1]->Start(), 3);
  EXPECT_EQ(valid[1]->End(), 11);  // one past the end position
}

// Compares addresses: the second GetOrAdd must return the same record, with the start already set,
// and not a fresh one.
TEST_F(ImportBookkeepingTest, ARepeatedBookmarkStartKeepsTheFirstRecord) {
  TdxImportPieceTableInfoBase info(&PieceTable());
  TdxImportBookmarkInfo& first = info.Bookmarks().GetOrAdd(u"twice");
  first.SetStart(1);
  EXPECT_EQ(&info.Bookmarks().GetOrAdd(u"twice"), &first);
  EXPECT_EQ(info.Bookmarks().Count(), 1);
  // A name the piece table already has, given twice among the existing names, is dropped once.
  TdxImportBookmarkInfo again;
  again.SetName(u"kept");
  // An empty interval is fine for a bookmark, so 0..0 passes; a range permission of 3..3 is
  // refused.
  again.SetStart(0);
  again.SetEnd(0);
  EXPECT_TRUE(again.Validate(PieceTable()));
  EXPECT_FALSE(again.Validate(PieceTable(), {u"kept"}));
}

// Either a user or a group is enough as owner. Unlike a bookmark, a backwards interval such as
// 5..2 is refused and not turned round, and an end of -1 stands for one that was not read.
TEST_F(ImportBookkeepingTest, RangePermissionsNeedAnOwnerAndAForwardInterval) {
  struct TCase {
    const char* Name;
    String User, Group;
    int32_t Start, End;
    bool Valid;
  };
  const std::vector<TCase> cases{
      {"user", u"anna", u"", 2, 5, true},       {"group", u"", u"Everyone", 2, 5, true},
      {"nobody", u"", u"", 2, 5, false},        {"empty", u"anna", u"", 3, 3, false},
      {"backwards", u"anna", u"", 5, 2, false}, {"unread end", u"anna", u"", 2, -1, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxImportRangePermissionInfo permission;
    permission.SetUserName(test.User);
    permission.SetGroup(test.Group);
    permission.SetStart(test.Start);
    permission.SetEnd(test.End);
    EXPECT_EQ(permission.Validate(PieceTable()), test.Valid);
  }
}

// The arguments are the fill, the pattern's colour and the pattern. With both automatic, 25%
// leaves three quarters of white: 255 * 0.75 = 191.25, so 191 or 0xBF per channel. An opaque white
// fill is blended like an automatic one, and a solid pattern takes it to 255 * 0 = 0, black.
TEST(CalculateShadingColor, AutomaticColoursBlendToGreyByThePatternsShare) {
  // Automatic has no alpha, which keeps it apart from opaque black, 0xFF000000.
  constexpr TdxAlphaColor Auto = 0;
  constexpr TdxAlphaColor Red = 0xFFFF0000;
  constexpr TdxAlphaColor HexWhite = 0xFFFFFFFF;  // "FFFFFF" as the DOCX reader reads it
  EXPECT_EQ(CalculateShadingColor(Auto, Auto, TdxShadingPattern::Pct25), 0xFFBFBFBFu);  // (191, 191, 191)
  EXPECT_EQ(CalculateShadingColor(Auto, Red, TdxShadingPattern::Solid), Red);
  EXPECT_EQ(CalculateShadingColor(Auto, HexWhite, TdxShadingPattern::Pct25), Auto);
  EXPECT_EQ(CalculateShadingColor(HexWhite, Auto, TdxShadingPattern::Solid), 0xFF000000u);  // black
  EXPECT_EQ(CalculateShadingColor(Red, Auto, TdxShadingPattern::Clear), Red);
  EXPECT_EQ(CalculateShadingColor(Red, Auto, TdxShadingPattern::Pct50), Red);        // a real fill is kept
  EXPECT_EQ(CalculateShadingColor(Auto, Auto, TdxShadingPattern::DiagCross), Auto);  // no share
  // Counted in thousandths, so 87.5% stays a whole number.
  EXPECT_EQ(ShadingPatternPerMille(TdxShadingPattern::Pct87), 875);
  // A stripe has no share at all, which is not the same as a share of zero, hence the optional.
  EXPECT_FALSE(ShadingPatternPerMille(TdxShadingPattern::VertStripe).has_value());
}

// The column spans of a row are added up and compared with the table's boundaries. The first row
// gives 1 + 2 + 1 = 4, the full width, and stays as it is.
TEST(FixBrokenCells, AShortRowIsWidenedToTheTable) {
  // The table's grid has boundaries at 0, 1, 3 and 4; rows 1 and 2 are short.
  std::vector<TdxImportedRowGrid> rows{{0, {1, 2, 1}, 0}, {0, {2}, 0}, {0, {1}, 0}, {1, {}, 0}};
  FixBrokenCells(rows, {0, 1, 3, 4});
  // Count 2 is no boundary: the last cell grows to 3, grid-after covers the last column.
  EXPECT_EQ(rows[1].CellColumnSpans, std::vector<int32_t>{3});
  EXPECT_EQ(rows[1].GridAfter, 1);
  // Count 1 is a boundary: only grid-after grows.
  EXPECT_EQ(rows[2].CellColumnSpans, std::vector<int32_t>{1});
  EXPECT_EQ(rows[2].GridAfter, 3);
  EXPECT_EQ(rows[0].GridAfter, 0);
  EXPECT_EQ(rows[3].GridAfter, 0);  // a row without cells has nothing to widen
}

// The collection has one entry per grid column: the row span at the column where a cell starts,
// and 0 at the further columns it takes. A 2 by 2 cell followed by a plain one gives {2, 0, 1}.
TEST(TdxImportedTableInfo, SpansOfCellsAndTheCoveredCellsOfTheNextRow) {
  TdxDocumentModel model;
  TdxTable table(static_cast<TdxPieceTable*>(model.MainPieceTable()), nullptr, 0, 0);
  TdxImportedTableInfo info(&table);
  // First row: a cell spanning two rows and two columns, then a plain cell.
  EXPECT_EQ(info.AddCellToSpanCollectionCore(0, 2, 2), 1);
  info.SetColumnIndex(2);
  info.AddCellToSpanCollection(1, 1);
  EXPECT_EQ(info.CellsRowSpanCollection(), (std::vector<int32_t>{2, 0, 1}));
  // A new row starts at column 0 again. The 2 there means the cell reaches into this row, so the
  // column is reported as covered and the entry drops to 1; the plain cell's 1 reaches no further.
  info.SetColumnIndex(0);
  EXPECT_EQ(info.CoverNextRow(), std::vector<int32_t>{0});
  EXPECT_EQ(info.ColumnIndex(), 2);  // past the covered cell and its span
  EXPECT_EQ(info.CellsRowSpanCollection(), (std::vector<int32_t>{1, 0, 1}));

  info.SetColumnIndex(3);
  // Adds a cell beyond the known columns: four rows and two columns append 4 and 0.
  info.ExpandSpanCollection(4, 2);
  EXPECT_EQ(info.CellsRowSpanCollection(), (std::vector<int32_t>{1, 0, 1, 4, 0}));
}

// The cell needs one column more than the collection has. {1, 1} becomes {1, 3, 0}: the entry at
// column 1 takes the row span of 3, and the added 0 stands for the second column.
TEST(TdxImportedTableInfo, ACellAtTheLastColumnSpanningRowsAndColumnsKeepsItsRowSpan) {
  TdxDocumentModel model;
  TdxTable table(static_cast<TdxPieceTable*>(model.MainPieceTable()), nullptr, 0, 0);
  TdxImportedTableInfo info(&table);
  info.AddCellToSpanCollectionCore(0, 1, 1);
  info.AddCellToSpanCollectionCore(1, 1, 1);
  // A later row's cell starts at the last column, spans three rows and two columns.
  info.SetColumnIndex(1);
  EXPECT_EQ(info.ProcessLastCellInRow(3, 2), 3);
  EXPECT_EQ(info.CellsRowSpanCollection(), (std::vector<int32_t>{1, 3, 0}));
  // The two rows below get a covered cell under it.
  for (int32_t row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    // CoverNextRow moves the column index past what it covers, so it has to be put back for each
    // row. The entry goes from 3 to 2 and then to 1.
    info.SetColumnIndex(1);
    EXPECT_EQ(info.CoverNextRow(), std::vector<int32_t>{1});
  }
  info.SetColumnIndex(1);
  // With 1 left, the three rows are used up and nothing is covered any more.
  EXPECT_TRUE(info.CoverNextRow().empty());
}

TEST(RemoveControlCharacters, KeepsEverythingFromTheSpaceOn) {
  // The length is given because the text holds a zero character. It counts nine characters and the
  // literal's closing zero; both zeros, the tab and 0x1F go, while the space and the accented
  // letter stay.
  EXPECT_EQ(ToText(RemoveControlCharacters(String(u"a\0b\tc\x1F d\u00E9", 10))), "abc d\xC3\xA9");
}

// The helper needs its calls in the order begin, optional separator, end, with one record per
// field. The stack holds the records of the fields still open, so the innermost is on top and is
// the one to be closed first.
TEST(TdxImportFieldHelper, FieldsAreBuiltFromTheirMarksWithParentsAndEmptyResultsWithoutSeparator) {
  TdxDocumentModel model;
  TdxSimplePieceTable& pieceTable = *model.MainPieceTable();
  TdxImportFieldHelper helper(&pieceTable);
  TdxInputPosition position(&pieceTable);
  TdxImportFieldInfoStack stack;
  const auto text = [&](const String& AText) { pieceTable.InsertTextCore(position, AText, false); };
  const auto begin = [&] {
    stack.push_back(std::make_unique<TdxImportFieldInfo>(&pieceTable));
    helper.ProcessFieldBegin(*stack.back(), position);
  };
  const auto separator = [&] { helper.ProcessFieldSeparator(*stack.back(), position); };
  const auto end = [&] {
    TdxField* field = helper.ProcessFieldEnd(*stack.back(), position);
    // Once used, the field no longer belongs to the record, so popping the record leaves the field
    // in the piece table.
    EXPECT_TRUE(stack.back()->IsFieldUsed());
    stack.pop_back();
    return field;
  };

  // a {PAGE|3} b {IF {Q|} 1|z}, the inner field of the last one without separator.
  text(u"a");
  begin();
  // Set on the record while the field is open; the finished field takes it over.
  stack.back()->Locked = true;
  text(u"PAGE");
  separator();
  text(u"3");
  TdxField* page = end();
  text(u"b");
  begin();
  text(u"IF ");
  begin();
  text(u"Q");
  TdxField* inner = end();
  text(u" 1");
  separator();
  text(u"z");
  TdxField* outer = end();

  TdxFieldCollectionBase& fields = pieceTable.Fields();
  // Fields are ordered by where they end, so the inner Q comes before the IF around it.
  ASSERT_EQ(fields.Count(), 3);
  EXPECT_EQ(fields[0], page);
  EXPECT_EQ(fields[1], inner);
  EXPECT_EQ(fields[2], outer);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(fields[i]->Index(), i);
  EXPECT_TRUE(page->Locked());
  EXPECT_FALSE(outer->Locked());
  EXPECT_EQ(page->Parent(), nullptr);
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_EQ(outer->Parent(), nullptr);
  EXPECT_EQ(inner->Result().Start(), inner->Result().End());  // only the result's end mark
  // Ending a field without a separator still closes its code: the result follows directly after
  // it, and the second export shows the mark in {Q|}.
  EXPECT_EQ(inner->Code().End() + 1, inner->Result().Start());
  ExpectConsistent(pieceTable);

  TdxPlainTextDocumentExporterOptions options;
  TdxPlainTextExporter writer(&model, &options);
  // By default the writer gives field results without codes: 3 for PAGE and z for IF. Q lies
  // within the code of IF and vanishes with it.
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "a3bz");
  // The options are changed after the writer was made, and the next export follows them.
  options.SetExportHiddenText(true);
  options.SetFieldCodeStartMarker(u"{");
  options.SetFieldCodeEndMarker(u"|");
  options.SetFieldResultEndMarker(u"}");
  EXPECT_EQ(ToText(writer.ExportSaveMemory()), "a{PAGE|3}b{IF {Q|} 1|z}");

  // A record whose end never comes frees its field; a second end of a record is refused.
  {
    TdxImportFieldInfo unterminated(&pieceTable);
    helper.ProcessFieldBegin(unterminated, position);
  }
  EXPECT_EQ(fields.Count(), 3);
  TdxImportFieldInfo twice(&pieceTable);
  helper.ProcessFieldBegin(twice, position);
  helper.ProcessFieldEnd(twice, position);
  // The second end throws and adds no field, so the count stays at 4.
  EXPECT_THROW(helper.ProcessFieldEnd(twice, position), platform::InvalidOperationException);
  EXPECT_EQ(fields.Count(), 4);
}

// A new record owns a field of its own that counts as unused. SetField gives it one owned
// elsewhere, here on the stack, so the record must not free it and ReleaseField has nothing to
// give away.
TEST(TdxImportFieldInfo, AssigningAFieldFreesTheOwnedOne) {
  TdxDocumentModel model;
  TdxImportFieldInfo info(model.MainPieceTable());
  ASSERT_NE(info.Field(), nullptr);
  EXPECT_FALSE(info.IsFieldUsed());
  TdxField other(model.MainPieceTable());
  info.SetField(&other);
  EXPECT_EQ(info.Field(), &other);
  EXPECT_TRUE(info.IsFieldUsed());
  EXPECT_EQ(info.ReleaseField(), nullptr);
}

// Opens 2000 fields inside one another before closing the first. They close from the inside out,
// so the field at index i has the one at i + 1 as its parent and the last has none.
TEST(TdxImportFieldHelper, DeeplyNestedFieldsEachGetTheirParent) {
  TdxDocumentModel model;
  TdxSimplePieceTable& pieceTable = *model.MainPieceTable();
  TdxImportFieldHelper helper(&pieceTable);
  TdxInputPosition position(&pieceTable);
  TdxImportFieldInfoStack stack;
  constexpr int32_t depth = 2000;
  for (int32_t i = 0; i < depth; ++i) {
    stack.push_back(std::make_unique<TdxImportFieldInfo>(&pieceTable));
    helper.ProcessFieldBegin(*stack.back(), position);
    pieceTable.InsertTextCore(position, u"x", false);
  }
  while (!stack.empty()) {
    helper.ProcessFieldEnd(*stack.back(), position);
    stack.pop_back();
  }
  TdxFieldCollectionBase& fields = pieceTable.Fields();
  ASSERT_EQ(fields.Count(), depth);
  // ASSERT stops at the first wrong parent; EXPECT could report up to 1999 of them.
  for (int32_t i = 0; i + 1 < depth; ++i) ASSERT_EQ(fields[i]->Parent(), fields[i + 1]);
  EXPECT_EQ(fields[depth - 1]->Parent(), nullptr);
}

// An options value of 0 means that no property is set, so a fresh position adds nothing to the
// next paragraph mark.
TEST_F(ImportBookkeepingTest, AnInputPositionStartsWithNothingForTheNextParagraphMark) {
  TdxImportInputPosition position(&PieceTable());
  EXPECT_EQ(position.ParagraphFormatting().Options().Value(), 0);
  EXPECT_EQ(position.ParagraphMarkCharacterFormatting().Options().Value(), 0);
  EXPECT_EQ(position.ParagraphTabs().Count(), 0);
  position.ParagraphTabs().Add(TdxTabInfo(720));
  // Every position keeps its own tab stops.
  TdxImportInputPosition other(&PieceTable());
  EXPECT_EQ(other.ParagraphTabs().Count(), 0);
  EXPECT_EQ(position.ParagraphTabs().Count(), 1);

  // The frame starts empty; what a reader writes into it is the position's own, not the empty
  // frame info of the document that every position starts from.
  EXPECT_EQ(position.ParagraphFrameFormatting().UseValue(), 0u);
  const int32_t width = static_cast<int32_t>(TdxParagraphFrameFormattingOptions::TMask::UseWidth);
  // Writes the value and also marks it as used; the lines below check both, first here and then on
  // positions that must have neither.
  position.ParagraphFrameFormatting().SetByBit(width, 2880);
  EXPECT_EQ(position.ParagraphFrameFormatting().Info()->GetByBit(width), 2880);
  EXPECT_TRUE(position.ParagraphFrameFormatting().Options().GetValue(width));
  EXPECT_EQ(other.ParagraphFrameFormatting().Info()->GetByBit(width), 0);
  EXPECT_EQ(other.ParagraphFrameFormatting().UseValue(), 0u);
  // Made after the write, so a changed shared default would show up here as 2880.
  EXPECT_EQ(TdxImportInputPosition(&PieceTable()).ParagraphFrameFormatting().Info()->GetByBit(width), 0);
}
