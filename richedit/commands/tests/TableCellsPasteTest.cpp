#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Clipboard.h"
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
