// Edits of fields, bookmarks and section breaks where they meet tables, and pastes of a range
// into the document it came from: each must leave every table whole, every cell with a paragraph
// and every bookmark name once in the text.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

std::string BookmarksText(TdxPieceTable& APieceTable) {
  std::string result;
  const TdxBookmarkCollection& bookmarks = *APieceTable.Bookmarks();
  for (int32_t i = 0; i < bookmarks.Count(); ++i)
    result += platform::ToUtf8(bookmarks.GetItem(i)->Name()) + ":" +
              std::to_string(bookmarks.GetItem(i)->Start()) + "-" +
              std::to_string(bookmarks.GetItem(i)->End()) + " ";
  return result;
}

// Copies [AStart, AStart + ALength) of the main text out into a document of its own and pastes
// that back into the same main text at ATarget, as the clipboard does.
void CopyAndPasteInto(TdxDocumentModel& AModel, int32_t AStart, int32_t ALength, int32_t ATarget) {
  TdxDocumentModel copy;
  {
    TdxDocumentModelCopyManager manager(&MainOf(AModel), &MainOf(copy),
                                        TdxParagraphNumerationCopyOptions::CopyAlways);
    TdxCopySectionOperation operation(&manager);
    operation.Execute(AStart, ALength, false);
  }
  TdxPieceTableInsertContentConvertedToDocumentModelCommand(&MainOf(AModel), &copy, ATarget, false).Execute();
}

}  // namespace

// A field whose code holds a whole one-cell table, the table made before or after the field:
// deleting the field without its result takes the cell with the code and leaves no table behind
// a cell without a paragraph; undo gives the document back.
TEST(TdxFieldsOverTables, DeletingAFieldWhoseCodeHoldsACellLeavesWholeTables) {
  for (const bool tableFirst : {true, false}) {
    SCOPED_TRACE(tableFirst ? "table made first" : "field made first");
    TdxDocumentModel model;
    FillParagraphs(model, 5);
    TdxPieceTable& main = MainOf(model);
    // "p0|p1|p" is the code (positions 0 to 6), "2" the result.
    if (tableFirst) main.ConvertParagraphsToTable(1, 1, 1);
    TdxField* field = main.CreateFieldWithResult(0, 7, 1);
    if (!tableFirst) main.ConvertParagraphsToTable(1, 1, 1);
    model.History()->Clear();
    ASSERT_EQ(TablesText(main), "T0@0[1-1]");
    const std::string text = PlainText(main), tables = TablesText(main);
    main.DeleteFieldWithoutResult(field);
    ExpectConsistent(main);
    ExpectTablesConsistent(main);
    EXPECT_EQ(main.Fields().Count(), 0);
    EXPECT_EQ(PlainText(main), "2\rp3\rp4\r");
    EXPECT_EQ(TablesText(main), "");
    model.Undo();
    ExpectConsistent(main);
    ExpectTablesConsistent(main);
    EXPECT_EQ(PlainText(main), text);
    EXPECT_EQ(TablesText(main), tables);
    EXPECT_EQ(main.Fields().Count(), 1);
  }
}

// The middle cell of a 1 x 3 table in a field's result goes with its paragraph; the table stays
// whole with the two other cells.
TEST(TdxFieldsOverTables, DeletingTheMiddleCellOfATableInAFieldResultKeepsTheTableWhole) {
  TdxDocumentModel model;
  FillParagraphs(model, 5);
  TdxPieceTable& main = MainOf(model);
  // The code is "p0"; the result runs from p0's mark to p3's, over the table.
  main.CreateFieldWithResult(0, 2, 10);
  TdxTable* table = main.ConvertParagraphsToTable(1, 1, 3);
  model.History()->Clear();
  ASSERT_EQ(TablesText(main), "T0@0[1-1 2-2 3-3]");
  main.DeleteTableCellWithContent(table->Rows()->Items(0)->Cells()->Items(1), nullptr);
  ExpectConsistent(main);
  ExpectTablesConsistent(main);
  ExpectFieldsConsistent(main);
  EXPECT_EQ(TablesText(main), "T0@0[1-1 2-2]");
  EXPECT_EQ(PlainText(main).find("p2"), std::string::npos) << PlainText(main);
  model.Undo();
  ExpectTablesConsistent(main);
  EXPECT_EQ(TablesText(main), "T0@0[1-1 2-2 3-3]");
}

// A bookmarked paragraph pasted into its own document: the name is already taken there, so the
// pasted copy goes without it and "mark" stays where it was.
TEST(TdxBookmarksOnPaste, APasteIntoTheSameDocumentKeepsNamesUnique) {
  TdxDocumentModel model;
  FillParagraphs(model, 3);
  TdxPieceTable& main = MainOf(model);
  main.CreateBookmark(0, 2, u"mark");
  model.History()->Clear();
  CopyAndPasteInto(model, 0, 3, 6);  // "p0" with its mark, before p2
  EXPECT_EQ(PlainText(main), "p0\rp1\rp0\rp2\r");
  EXPECT_EQ(BookmarksText(main), "mark:0-2 ");
  model.Undo();
  EXPECT_EQ(PlainText(main), "p0\rp1\rp2\r");
  EXPECT_EQ(BookmarksText(main), "mark:0-2 ");
}

// With name resolution on, the pasted copy keeps a bookmark under the first free name.
TEST(TdxBookmarksOnPaste, NameResolutionRenamesThePastedBookmark) {
  TdxDocumentModel model;
  model.BookmarkOptions()->SetAllowNameResolution(true);
  FillParagraphs(model, 3);
  TdxPieceTable& main = MainOf(model);
  main.CreateBookmark(0, 2, u"mark");
  CopyAndPasteInto(model, 0, 3, 6);
  EXPECT_EQ(BookmarksText(main), "mark:0-2 mark_1:6-8 ");
}

// A bookmark is made only inside the text, from 0 to the document's end; a length past the end
// is cut there.
TEST(TdxBookmarkPlacement, PositionsOutsideTheTextAreRefused) {
  TdxDocumentModel model;
  FillParagraphs(model, 2);  // "p0|p1|": the document end is 5
  TdxPieceTable& main = MainOf(model);
  EXPECT_THROW_MESSAGE(main.CreateBookmark(-1, 1, u"a"), EdxRichEditException,
                       u"'-1' is not a valid value for 'APosition'");
  EXPECT_THROW_MESSAGE(main.CreateBookmark(6, 0, u"a"), EdxRichEditException,
                       u"'6' is not a valid value for 'APosition'");
  EXPECT_THROW_MESSAGE(main.CreateBookmark(7, 1, u"a"), EdxRichEditException,
                       u"'7' is not a valid value for 'APosition'");
  EXPECT_THROW_MESSAGE(main.CreateBookmark(2, -1, u"a"), EdxRichEditException,
                       u"'-1' is not a valid value for 'ALength'");
  EXPECT_EQ(main.Bookmarks()->Count(), 0);
  EXPECT_FALSE(model.History()->CanUndo());
  main.CreateBookmark(5, 0, u"end");
  main.CreateBookmark(0, 6, u"all");
  main.CreateBookmark(4, 3, u"over");
  EXPECT_EQ(BookmarksText(main), "all:0-5 over:4-5 end:5-5 ");
}

// A section break typed into a cell becomes a paragraph of the cell; a table is not made over a
// paragraph that ends a section. Either way no section ends inside a cell.
TEST(TdxSectionsInCells, NoSectionBreakComesInsideACell) {
  TdxDocumentModel model;
  FillParagraphs(model, 4);
  TdxPieceTable& main = MainOf(model);
  main.ConvertParagraphsToTable(1, 1, 1);
  model.InsertSection(4);  // "p1" -> "p|1" in the cell
  EXPECT_EQ(PlainText(main), "p0\rp\r1\rp2\rp3\r");
  EXPECT_EQ(model.Sections()->Count(), 1);
  EXPECT_EQ(TablesText(main), "T0@0[1-2]");
  ExpectTablesConsistent(main);

  model.InsertSection(main.Paragraphs()->GetItem(3)->EndLogPosition());  // after "p2"
  ASSERT_EQ(model.Sections()->Count(), 2);
  EXPECT_EQ(model.GetSection(0)->LastParagraphIndex(), 3);
  EXPECT_THROW(main.ConvertParagraphsToTable(3, 1, 1), EdxRichEditException);
  EXPECT_THROW(main.ConvertParagraphsToTable(3, 2, 1), EdxRichEditException);
  EXPECT_EQ(TablesText(main), "T0@0[1-2]");
  main.ConvertParagraphsToTable(4, 1, 1);  // the paragraph after the break may
  EXPECT_EQ(TablesText(main), "T0@0[1-2]T1@0[4-4]");
}
