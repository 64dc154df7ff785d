#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Clipboard.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/control/DragContentMouseHandlerStates.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

// A 3 x 3 table of "a1".."c3", one inch a column, and a paragraph after it.
const char16_t* const kPlainTable =
    u"{\\rtf1 "
    u"\\trowd\\cellx1440\\cellx2880\\cellx4320\\intbl a1\\cell a2\\cell a3\\cell\\row "
    u"\\trowd\\cellx1440\\cellx2880\\cellx4320\\intbl b1\\cell b2\\cell b3\\cell\\row "
    u"\\trowd\\cellx1440\\cellx2880\\cellx4320\\intbl c1\\cell c2\\cell c3\\cell\\row "
    u"\\pard after\\par}";

// The same grid with merges: "h" across two columns, "m" down two rows.
const char16_t* const kMergedTable =
    u"{\\rtf1 "
    u"\\trowd\\cellx2880\\cellx4320\\intbl h\\cell x\\cell\\row "
    u"\\trowd\\clvmgf\\cellx1440\\cellx2880\\cellx4320\\intbl m\\cell p\\cell q\\cell\\row "
    u"\\trowd\\clvmrg\\cellx1440\\cellx2880\\cellx4320\\intbl \\cell r\\cell s\\cell\\row "
    u"\\pard after\\par}";

class TdxTableCellsPasteTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    TdxDataObjectFormats::SetClipboard(&Clipboard);
  }
  void TearDown() override {
    TdxDataObjectFormats::SetClipboard(nullptr);
    TdxCommandsTest::TearDown();
  }

  void Load(const char16_t* ARtf) {
    Control->SetRtfText(ARtf);
    Model().History()->Clear();
  }
  TdxTable* Table() const { return Body().Tables()->GetTable(0); }
  int32_t CellStart(int32_t ARow, int32_t ACell) const {
    const TdxTableCell& cell = *Table()->Rows()->Items(ARow)->Cells()->Items(ACell);
    return Body().Paragraphs()->GetItem(cell.StartParagraphIndex())->LogPosition();
  }
  void SelectCells(int32_t AFromRow, int32_t AFromCell, int32_t AToRow, int32_t AToCell) {
    const TdxTableRowCollection& rows = *Table()->Rows();
    Selection().ManuallySetTableSelectionStructureAndChangeSelection(
        rows.Items(AFromRow)->Cells()->Items(AFromCell), rows.Items(AToRow)->Cells()->Items(AToCell));
  }
  // The body's tables as the user sees them: a row a line, its cells' texts between bars, "<n>"
  // after a cell n grid columns wide, "v" on a cell that starts a vertical merge and "^" on one
  // that continues it; then how many tables there are, nested ones included.
  std::vector<std::string> Grid() const {
    std::vector<std::string> result;
    const TdxTable& table = *Table();
    const TdxParagraphCollection& paragraphs = *Body().Paragraphs();
    for (int32_t r = 0; r < table.Rows()->Count(); ++r) {
      std::string line;
      const TdxTableCellCollection& cells = *table.Rows()->Items(r)->Cells();
      for (int32_t c = 0; c < cells.Count(); ++c) {
        const TdxTableCell& cell = *cells.Items(c);
        const int32_t start = paragraphs.GetItem(cell.StartParagraphIndex())->LogPosition();
        const int32_t end = paragraphs.GetItem(cell.EndParagraphIndex())->EndLogPosition();
        String text = Body().GetPlainText(start, end - start);
        for (Char& ch : text)
          if (ch == u'\r') ch = u'/';
        line += "|" + platform::ToUtf8(text);
        if (cell.ColumnSpan() > 1) line += "<" + std::to_string(cell.ColumnSpan()) + ">";
        if (cell.VerticalMerging() == TdxMergingState::Restart) line += "v";
        if (cell.VerticalMerging() == TdxMergingState::Continue) line += "^";
      }
      result.push_back(line + "|");
    }
    result.push_back("tables: " + std::to_string(Body().Tables()->Count()));
    return result;
  }

  platform::MemoryClipboard Clipboard;
};

// Copied cells pasted over selected cells take their places, cell for cell from the selection's
// top left cell; where the copy is larger the table grows; the merges of the copy come along; the
// text after the table stays; one undo gives the table back.
TEST_F(TdxTableCellsPasteTest, CopiedCellsReplaceTheSelectedCellsFromTheTopLeft) {
  struct TCase {
    const char* Name;
    const char16_t* Source;
    int32_t CopyFromRow, CopyFromCell, CopyToRow, CopyToCell;
    const char16_t* Target;
    int32_t PasteFromRow, PasteFromCell, PasteToRow, PasteToCell;
    std::vector<std::string> Expected;
  };
  // clang-format off
  const std::vector<TCase> cases = {
      {"whole table over itself", kPlainTable, 0, 0, 2, 2, kPlainTable, 0, 0, 2, 2,
       {"|a1|a2|a3|", "|b1|b2|b3|", "|c1|c2|c3|", "tables: 1"}},
      {"block over a block", kPlainTable, 0, 0, 1, 1, kPlainTable, 1, 1, 2, 2,
       {"|a1|a2|a3|", "|b1|a1|a2|", "|c1|b1|b2|", "tables: 1"}},
      {"block over one cell near the corner grows the table", kPlainTable, 0, 0, 1, 1, kPlainTable, 2, 2, 2, 2,
       {"|a1|a2|a3||", "|b1|b2|b3||", "|c1|c2|a1|a2|", "|||b1|b2|", "tables: 1"}},
      {"row over a row", kPlainTable, 0, 0, 0, 2, kPlainTable, 2, 0, 2, 2,
       {"|a1|a2|a3|", "|b1|b2|b3|", "|a1|a2|a3|", "tables: 1"}},
      {"column over a column", kPlainTable, 0, 0, 2, 0, kPlainTable, 0, 2, 2, 2,
       {"|a1|a2|a1|", "|b1|b2|b1|", "|c1|c2|c1|", "tables: 1"}},
      {"merged table over itself", kMergedTable, 0, 0, 2, 2, kMergedTable, 0, 0, 2, 2,
       {"|h<2>|x|", "|mv|p|q|", "|^|r|s|", "tables: 1"}},
      {"merged cells over plain ones", kMergedTable, 0, 0, 2, 2, kPlainTable, 0, 0, 2, 2,
       {"|h<2>|x|", "|mv|p|q|", "|^|r|s|", "tables: 1"}},
      // A wider cell that two copied cells fall in keeps its merge and holds both their texts.
      {"a row over a merged cell", kPlainTable, 0, 0, 0, 2, kMergedTable, 0, 0, 0, 1,
       {"|a1/a2<2>|a3|", "|mv|p|q|", "|^|r|s|", "tables: 1"}},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(c.Source);
    SelectCells(c.CopyFromRow, c.CopyFromCell, c.CopyToRow, c.CopyToCell);
    Run(Id::CopySelection);
    Load(c.Target);
    const std::vector<std::string> before = Grid();
    SelectCells(c.PasteFromRow, c.PasteFromCell, c.PasteToRow, c.PasteToCell);
    Run(Id::PasteSelection);
    EXPECT_EQ(Grid(), c.Expected);
    EXPECT_NE(Text().find(u"after"), String::npos);
    Run(Id::Undo);
    EXPECT_EQ(Grid(), before) << "one undo gives the table back";
  }
}

// Cells copied from a larger table and pasted with only the caret, or text, in a cell take the
// places of the cells from that cell on, as over a selection, growing the table where the copy
// is larger; one undo gives the table back. A whole table copied still nests there.
TEST_F(TdxTableCellsPasteTest, CellsPastedAtTheCaretInACellReplaceCellsFromThere) {
  struct TCase {
    const char* Name;
    const char16_t* Source;
    int32_t CopyFromRow, CopyFromCell, CopyToRow, CopyToCell;
    int32_t CaretRow, CaretCell;
    int32_t SelectedLength;  // characters of the caret's cell selected from its start
    std::vector<std::string> Expected;
  };
  // clang-format off
  const std::vector<TCase> cases = {
      {"block", kPlainTable, 0, 0, 1, 1, 1, 1, 0,
       {"|a1|a2|a3|", "|b1|a1|a2|", "|c1|b1|b2|", "tables: 1"}},
      {"block at the corner grows the table", kPlainTable, 0, 0, 1, 1, 2, 2, 0,
       {"|a1|a2|a3||", "|b1|b2|b3||", "|c1|c2|a1|a2|", "|||b1|b2|", "tables: 1"}},
      {"row", kPlainTable, 0, 0, 0, 2, 2, 0, 0,
       {"|a1|a2|a3|", "|b1|b2|b3|", "|a1|a2|a3|", "tables: 1"}},
      {"column", kPlainTable, 0, 0, 2, 0, 0, 2, 0,
       {"|a1|a2|a1|", "|b1|b2|b1|", "|c1|c2|c1|", "tables: 1"}},
      {"one cell over text selected in a cell", kPlainTable, 1, 1, 1, 1, 0, 0, 1,
       {"|b2|a2|a3|", "|b1|b2|b3|", "|c1|c2|c3|", "tables: 1"}},
      {"merged cells", kMergedTable, 1, 0, 2, 1, 0, 1, 0,
       {"|h<2>|mv|p|", "|mv|p|^|r|", "|^|r|s||", "tables: 1"}},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(c.Source);
    SelectCells(c.CopyFromRow, c.CopyFromCell, c.CopyToRow, c.CopyToCell);
    Run(Id::CopySelection);
    const std::vector<std::string> before = Grid();
    const int32_t caret = CellStart(c.CaretRow, c.CaretCell);
    Select(caret, caret + c.SelectedLength);
    Run(Id::PasteSelection);
    EXPECT_EQ(Grid(), c.Expected);
    EXPECT_NE(Text().find(u"after"), String::npos);
    Run(Id::Undo);
    EXPECT_EQ(Grid(), before) << "one undo gives the table back";
  }
}

// With the caret in a cell a whole table copied, or a table that another program put on the
// clipboard (its RTF alone), goes in there as a nested table.
TEST_F(TdxTableCellsPasteTest, ATablePastedAtTheCaretInACellNests) {
  struct TCase {
    const char* Name;
    const char16_t* Source;
    int32_t CopyToRow, CopyToCell;  // copied from the first cell
    bool RtfAlone;
  };
  const std::vector<TCase> cases = {
      {"the whole table", kPlainTable, 2, 2, false},
      {"the whole table with merges", kMergedTable, 2, 2, false},
      {"a block as another program offers it", kPlainTable, 1, 1, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(c.Source);
    SelectCells(0, 0, c.CopyToRow, c.CopyToCell);
    Run(Id::CopySelection);
    if (c.RtfAlone) {
      const std::string rtf = "text/rtf";
      const platform::ClipboardBytes bytes = Clipboard.Data(rtf);
      ASSERT_FALSE(bytes.empty());
      Clipboard.SetData(rtf, bytes);
    }
    const int32_t rows = Table()->Rows()->Count();
    const int32_t caret = CellStart(2, 2) + 1;
    Select(caret, caret);
    Run(Id::PasteSelection);
    EXPECT_EQ(Body().Tables()->Count(), 2);
    EXPECT_EQ(Table()->Rows()->Count(), rows);
  }
}

// Cells of a larger table dragged onto a caret in a cell take the places of the cells from that
// one on, as their paste there does, instead of nesting; a move empties the dragged cells as a cut
// of them does. The drop is one undo step.
TEST_F(TdxTableCellsPasteTest, CellsDraggedOntoTheCaretInACellReplaceCellsFromThere) {
  struct TCase {
    const char* Name;
    bool Move;
    int32_t FromRow, FromCell, ToRow, ToCell;
    int32_t DropRow, DropCell;
    std::vector<std::string> Expected;
  };
  // clang-format off
  const std::vector<TCase> cases = {
      {"a copied block", false, 0, 0, 1, 1, 1, 2,
       {"|a1|a2|a3||", "|b1|b2|a1|a2|", "|c1|c2|b1|b2|", "tables: 1"}},
      {"a copied row", false, 0, 0, 0, 2, 2, 0,
       {"|a1|a2|a3|", "|b1|b2|b3|", "|a1|a2|a3|", "tables: 1"}},
      {"a moved column", true, 0, 0, 2, 0, 0, 2,
       {"||a2|a1|", "||b2|b1|", "||c2|c1|", "tables: 1"}},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(kPlainTable);
    const std::vector<std::string> before = Grid();
    std::vector<std::string> cut;
    if (c.Move) {
      // What a cut of the same cells leaves behind.
      SelectCells(c.FromRow, c.FromCell, c.ToRow, c.ToCell);
      Run(Id::CutSelection);
      cut = Grid();
      Run(Id::Undo);
    }
    SelectCells(c.FromRow, c.FromCell, c.ToRow, c.ToCell);
    const int32_t drop = CellStart(c.DropRow, c.DropCell) + 1;
    const TdxDocumentModelPosition at = TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), drop);
    Model().History()->Clear();
    if (c.Move) {
      TdxDragMoveContentCommand command(&Window, at);
      ASSERT_TRUE(command.CanExecute());
      command.Execute();
    } else {
      TdxDragCopyContentCommand command(&Window, at);
      ASSERT_TRUE(command.CanExecute());
      command.Execute();
    }
    EXPECT_EQ(Grid(), c.Expected);
    EXPECT_NE(Text().find(u"after"), String::npos);
    if (c.Move) {
      // The dragged cells are empty where the dropped ones did not land, as after the cut.
      for (int32_t row = c.FromRow; row <= c.ToRow; ++row)
        EXPECT_EQ(Grid()[row].substr(0, 2), cut[row].substr(0, 2)) << row;
    }
    EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
    Run(Id::Undo);
    EXPECT_EQ(Grid(), before) << "one undo gives the table back";
  }
}

// The data a drag of cells hands to the window system carries the mark of cells, as a copy does,
// for a block short of the whole table only.
TEST_F(TdxTableCellsPasteTest, ADragOfCellsCarriesTheMarkOfCells) {
  struct TCase {
    const char* Name;
    int32_t ToRow, ToCell;  // dragged from the first cell
    bool Marked;
  };
  const TCase cases[] = {{"a block", 1, 1, true}, {"a row", 0, 2, true}, {"the whole table", 2, 2, false}};
  const std::string mark = TdxDataObjectFormats::MimeType(TdxDataObjectFormats::TableCellsFormat);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(kPlainTable);
    SelectCells(0, 0, c.ToRow, c.ToCell);
    const TdxDragContentMouseHandlerState drag(Control->MouseController());
    const std::shared_ptr<IdxDataObject> data = drag.CreateDataObject();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->ContainsData(u"Rich Text Format"));
    EXPECT_EQ(data->ContainsData(TdxDataObjectFormats::TableCellsFormat), c.Marked);
    const auto* own = dynamic_cast<const TdxDragAndDropDataObject*>(data.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->MimeContent().count(mark), c.Marked ? 1u : 0u) << "what the window system gets";
  }
}

// Cells dragged in from another window of ours carry the mark of cells: dropped at a caret in a
// cell they go over the cells from there; the same table without the mark (another program's)
// nests there.
TEST_F(TdxTableCellsPasteTest, CellsDroppedFromElsewhereReplaceCellsOnlyWithTheirMark) {
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "marked" : "not marked");
    Load(kPlainTable);
    SelectCells(0, 0, 0, 1);
    Run(Id::CopySelection);
    const platform::ClipboardBytes rtf = Clipboard.Data("text/rtf");
    ASSERT_FALSE(rtf.empty());
    auto data = std::make_shared<TdxDragAndDropDataObject>();
    data->Open();  // each format adds to the data
    data->SetData(u"Rich Text Format", TdxDataObjectBytes(rtf.begin(), rtf.end()));
    if (marked) data->SetData(TdxDataObjectFormats::TableCellsFormat, TdxDataObjectBytes{'1'});
    data->Close();
    const int32_t drop = CellStart(2, 1) + 1;
    Select(drop, drop);
    TdxDragCopyExternalContentCommand command(
        &Window, data, TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), drop));
    command.Execute();
    if (marked)
      EXPECT_EQ(Grid(), (std::vector<std::string>{"|a1|a2|a3|", "|b1|b2|b3|", "|c1|a1|a2|", "tables: 1"}));
    else
      EXPECT_EQ(Body().Tables()->Count(), 2) << "nested";
  }
}

// Outside a table a copied block of cells is a table of its own.
TEST_F(TdxTableCellsPasteTest, CellsPastedOutsideATableMakeATable) {
  Load(kPlainTable);
  SelectCells(0, 0, 1, 1);
  Run(Id::CopySelection);
  const int32_t caret = Body().Paragraphs()->Last()->LogPosition() + 2;  // "af|ter"
  Select(caret, caret);
  Run(Id::PasteSelection);
  ASSERT_EQ(Body().Tables()->Count(), 2) << ::testing::PrintToString(Grid()) << platform::ToUtf8(Text());
  const TdxTable& pasted = *Body().Tables()->GetTable(1);
  EXPECT_EQ(pasted.Rows()->Count(), 2);
  EXPECT_EQ(pasted.Rows()->Items(0)->Cells()->Count(), 2);
  EXPECT_EQ(Grid(), (std::vector<std::string>{"|a1|a2|a3|", "|b1|b2|b3|", "|c1|c2|c3|", "tables: 2"}));
}

}  // namespace
