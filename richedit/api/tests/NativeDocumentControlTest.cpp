#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/TryFinally.h"
#include "platform/ui/Clipboard.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeDocumentServerLink.h"
#include "richedit/api/NativeSections.h"
#include "richedit/api/NativeSelections.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

// The API document of a real inner control, whose owner hands out the editing control the
// clipboard and part commands run on.
class TdxNativeDocumentControlTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    Document = NativeDocumentOf(*Control);
    ASSERT_NE(Document, nullptr);
  }
  void TearDown() override {
    Document.reset();
    TdxCommandsTest::TearDown();
  }
  std::string Plain() const { return platform::ToUtf8(Text()); }

  std::shared_ptr<TdxNativeDocument> Document;
};

TEST_F(TdxNativeDocumentControlTest, TheClipboardCommandsRunOnTheEditingControl) {
  Document->SetText(u"abc def");
  Document->SetSelection(*Document->CreateRange(0, 3));
  Document->Copy();
  Document->SetCaretPosition(*Document->CreatePosition(7));
  Document->Paste();
  EXPECT_EQ(Plain(), "abc defabc");
  Document->SetSelection(*Document->CreateRange(4, 3));
  Document->Cut();
  EXPECT_EQ(Plain(), "abc abc");
}

TEST_F(TdxNativeDocumentControlTest, AHeaderIsMadeThePartBeingEditedAndBackAgain) {
  Document->SetText(u"body");
  const auto section = Document->Sections()->Items(0);
  const auto header = section->BeginUpdateHeader();
  section->EndUpdateHeader(header);
  EXPECT_EQ(Document->ActiveSubDocument(), Document);
  Document->ChangeActiveDocument(header);
  ASSERT_EQ(Model().ActivePieceTable(), header->PieceTable());
  const auto first = Document->ActiveSubDocument();
  const auto second = Document->ActiveSubDocument();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->PieceTable(), second->PieceTable());
  EXPECT_EQ(first->GetSubDocumentType(), TdxRichEditSubDocumentType::Header);
  // The caret belongs to the header now: a position of the main text is another part's.
  EXPECT_ANY_THROW(Document->SetCaretPosition(*Document->CreatePosition(0)));
  Document->SetCaretPosition(*first->CreatePosition(0));
  Document->ChangeActiveDocument(Document);
  EXPECT_EQ(Model().ActivePieceTable(), Model().MainPieceTable());
  EXPECT_EQ(Document->ActiveSubDocument(), Document);
}

// Whatever the API does to the selection, the cells that the cell commands work on are those of
// the new selection, not those a command had selected before.
TEST_F(TdxNativeDocumentControlTest, TheSelectionsTheApiSetsBringTheirOwnCells) {
  using Id = TdxRichEditCommandId;
  const auto cellStart = [this](int32_t ARow, int32_t ACell) {
    const TdxTableCell* cell = Body().Tables()->GetTable(0)->Rows()->Items(ARow)->Cells()->Items(ACell);
    return Body().Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition();
  };
  struct TCase {
    const char* Name;
    std::function<void()> SetSelection;
    bool Merges;       // the merge command is on
    int32_t RowsLeft;  // after the delete-rows command, when it is on
  };
  const std::vector<TCase> cases{
      {"a caret before the table", [&] { Document->SetCaretPosition(*Document->CreatePosition(2)); }, false,
       3},
      {"the selections cleared to a caret in the first cell", [&] { Document->Selections()->Clear(); }, false,
       2},
      {"everything", [&] { Document->SelectAll(); }, false, 3},
      {"two cells of the last row",
       [&] {
         Document->SetSelection(*Document->CreateRange(cellStart(2, 0), cellStart(2, 2) - cellStart(2, 0)));
       },
       true, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Control->SetRtfText(
        u"{\\rtf1 before\\par"
        u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row "
        u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl d\\cell e\\cell f\\cell\\row "
        u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl g\\cell h\\cell i\\cell\\row "
        u"\\pard after\\par}");
    const TdxTable& table = *Body().Tables()->GetTable(0);
    Selection().ManuallySetTableSelectionStructureAndChangeSelection(table.FirstRow()->FirstCell(),
                                                                     table.LastRow()->LastCell());
    ASSERT_EQ(Selection().GetSelectedTableRows().size(), 3u) << "the whole table, as a drag selects it";

    c.SetSelection();
    EXPECT_EQ(Enabled(Id::MergeTableCells), c.Merges);
    if (Enabled(Id::DeleteTableRows)) Run(Id::DeleteTableRows);
    ASSERT_EQ(Body().Tables()->Count(), 1);
    EXPECT_EQ(Body().Tables()->GetTable(0)->Rows()->Count(), c.RowsLeft);
  }
}

// A range the API copies that takes whole cells of a table short of all of it carries the mark
// of a copy of cells, which a paste at a caret in a cell reads; the whole table, text in a cell
// and text outside the table do not.
TEST_F(TdxNativeDocumentControlTest, ACopiedRangeOfCellsIsMarkedAsCells) {
  const platform::ScopeExit unset([] { TdxDataObjectFormats::SetClipboard(nullptr); });
  Control->SetRtfText(
      u"{\\rtf1 before\\par"
      u"\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row "
      u"\\trowd\\cellx1000\\cellx2000\\intbl c\\cell d\\cell\\row "
      u"\\pard after\\par}");
  const TdxTable& table = *Body().Tables()->GetTable(0);
  const TdxParagraphCollection& paragraphs = *Body().Paragraphs();
  const auto start = [&](const TdxTableCell* ACell) {
    return paragraphs.GetItem(ACell->StartParagraphIndex())->LogPosition();
  };
  const auto end = [&](const TdxTableCell* ACell) {
    return paragraphs.GetItem(ACell->EndParagraphIndex())->EndLogPosition() + 1;
  };
  struct TCase {
    const char* Name;
    int32_t From, To;
    bool Marked;
  };
  const TCase cases[] = {
      {"the first row", start(table.FirstRow()->FirstCell()), end(table.FirstRow()->LastCell()), true},
      {"the whole table", start(table.FirstRow()->FirstCell()), end(table.LastRow()->LastCell()), false},
      {"text in a cell", start(table.FirstRow()->FirstCell()), start(table.FirstRow()->FirstCell()) + 1,
       false},
      {"text before the table", 0, 3, false},
  };
  const std::string mark = TdxDataObjectFormats::MimeType(TdxDataObjectFormats::TableCellsFormat);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    platform::MemoryClipboard clipboard;
    TdxDataObjectFormats::SetClipboard(&clipboard);
    Document->Copy(*Document->CreateRange(c.From, c.To - c.From));
    EXPECT_FALSE(clipboard.Data("text/rtf").empty());
    EXPECT_EQ(!clipboard.Data(mark).empty(), c.Marked);
  }
}

}  // namespace
