/*
 * Exercises adding, removing and clearing selections, with most of the weight on which ranges the
 * collection accepts around tables. An added range is checked first and either refused with a
 * message, leaving the selection as it was, or stored, possibly merged with a neighbour or split
 * at table borders. The collection is not empty even when nothing is selected: it then holds one
 * caret, an item of zero length, so a Count of 1 can mean either a caret or a real selection. The
 * state lives in the document, which lets the fixture read results through a fresh wrapper. Ranges
 * must belong to the part being edited.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeSelections.h"
#include "richedit/api/NativeTables.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"

namespace {

class TdxNativeSelectionsTest : public apitest::TdxApiTest {
 protected:
  // Makes a new wrapper on each call. Wrappers over one document see the same selection, so a test
  // may add through one and read through another.
  std::shared_ptr<TdxNativeSelectionCollection> Selections() {
    return std::make_shared<TdxNativeSelectionCollection>(Document);
  }
  // Lists the current items as pairs of start and exclusive end, read through a wrapper of its
  // own; a caret at 6 comes out as {6, 6}.
  std::vector<std::pair<int32_t, int32_t>> Items() {
    std::vector<std::pair<int32_t, int32_t>> result;
    const auto selections = Selections();
    for (int32_t i = 0; i < selections->Count(); ++i) {
      const TdxDocumentRangePtr range = selections->Items(i);
      result.emplace_back(range->Start()->ToInt(), range->Start()->ToInt() + range->Length());
    }
    return result;
  }
  // "before", a table of 2 rows of 2 cells holding "a1" "a2" / "b1" "b2", then "after".
  void TableDocument() {
    SetText(u"before\r\nafter");
    // "before" and its paragraph mark take positions 0 to 6, so the table goes in at 7, in front
    // of "after".
    Main().InsertTable(7, 2, 2, TdxTable::TdxTableAutoFitBehaviorType::FixedColumnWidth, 1000);
    const char16_t* texts[] = {u"b2", u"b1", u"a2", u"a1"};
    // Cells are counted row by row: 0 and 1 are the first row, 2 and 3 the second. The loop runs
    // from the last cell to the first, so texts is listed backwards: cell 3 takes texts[0], "b2",
    // and cell 0 takes texts[3], "a1".
    for (int32_t cell = 3; cell >= 0; --cell) Main().InsertText(CellStart(cell), texts[3 - cell]);
  }
  // Paragraph 0 is "before" and each cell holds one paragraph, hence the 1 + ACell. The lookup
  // would break if a cell were given a second paragraph.
  int32_t CellStart(int32_t ACell) const { return Main().Paragraphs()->GetItem(1 + ACell)->LogPosition(); }
  // One past the cell's own end mark, so the range from CellStart to CellEnd covers the cell
  // whole. With the texts above the cells span 7 to 10, 10 to 13, 13 to 16 and 16 to 19.
  int32_t CellEnd(int32_t ACell) const {
    return Main().Paragraphs()->GetItem(1 + ACell)->EndLogPosition() + 1;
  }
};

TEST_F(TdxNativeSelectionsTest, TouchingRangesMergeAndACaretIsReplaced) {
  SetText(u"one two three four");
  const auto selections = Selections();
  ASSERT_EQ(selections->Count(), 1);  // the caret
  selections->Add({Document->CreateRange(0, 3), Document->CreateRange(3, 4)});
  // The ranges 0 to 3 and 3 to 7 share a border but no character, so they join instead of being
  // refused, and the caret is gone.
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{0, 7}}));
  // Add returns the index of the new item.
  EXPECT_EQ(selections->Add(Document->CreateRange(8, 5)), 1);
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{0, 7}, {8, 13}}));
  // The range 10 to 15 overlaps the stored 8 to 13.
  EXPECT_THROW_MESSAGE(selections->Add(Document->CreateRange(10, 5)), platform::InvalidOperationException,
                       u"Current selection and the specified selection intersect.");
  // Here the two new ranges, 14 to 17 and 15 to 17, overlap each other; neither touches what is
  // already selected, which is why the message differs.
  EXPECT_THROW_MESSAGE(selections->Add({Document->CreateRange(14, 3), Document->CreateRange(15, 2)}),
                       platform::InvalidOperationException, u"Specified selections intersect.");
  EXPECT_THROW_MESSAGE(selections->Add(std::vector<TdxDocumentRangePtr>{}),
                       platform::InvalidOperationException, u"Cannot add an empty collection.");
  // None of the three refusals altered the two stored items.
  EXPECT_EQ(selections->Count(), 2);
}

TEST_F(TdxNativeSelectionsTest, RangesInTablesTakeWholeCellsAndRowsWhereTheyLeaveTheTable) {
  TableDocument();
  const auto selections = Selections();
  struct TCase {
    const char* Name;
    int32_t Start, End;
    const char16_t* Message;
  };
  // The first two ranges stay inside the table and cut through a cell. The third covers cell 0
  // whole but comes from outside the table and leaves out cell 1, so the rule about entire rows
  // applies instead.
  const std::vector<TCase> refused{
      {"from the middle of a cell into the next", CellStart(0) + 1, CellEnd(1),
       u"Partially selected cells are not allowed."},
      {"whole first cell, half the second", CellStart(0), CellStart(1) + 1,
       u"Partially selected cells are not allowed."},
      {"from before the table into the middle of a row", 2, CellEnd(0),
       u"The selection extends outside the table, so the entire row must be selected."},
  };
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW_MESSAGE(selections->Add(Document->CreateRange(c.Start, c.End - c.Start)),
                         platform::InvalidOperationException, String(c.Message));
    // The single item is still the caret, so a refused range does not disturb the next case.
    EXPECT_EQ(selections->Count(), 1);
  }
  // Inside one cell, text is text.
  selections->Add(Document->CreateRange(CellStart(0), 1));
  EXPECT_EQ(selections->Count(), 1);
  selections->Clear();
  // The first cells of both rows: one piece per row.
  selections->Add(Document->CreateRange(CellStart(0), CellEnd(2) - CellStart(0)));
  // The range 7 to 16 also runs over "a2", so the first piece is the whole first row, 7 to 13, and
  // the second is cell 2 alone, 13 to 16.
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{CellStart(0), CellEnd(1)},
                                                               {CellStart(2), CellEnd(2)}}));
  selections->Clear();
  // From before the table over its whole first row: the text, then the row.
  selections->Add(Document->CreateRange(2, CellEnd(1) - 2));
  // The range 2 to 13 is cut at 7, where the table begins. The two pieces touch but stay separate
  // items, unlike plain text ranges.
  EXPECT_EQ(Items(),
            (std::vector<std::pair<int32_t, int32_t>>{{2, CellStart(0)}, {CellStart(0), CellEnd(1)}}));
}

TEST_F(TdxNativeSelectionsTest, DeleteUnselectAndClear) {
  SetText(u"0123456789 abcdefghij");
  const auto selections = Selections();
  EXPECT_THROW_MESSAGE(selections->Delete(0), platform::InvalidOperationException, u"Cannot remove caret.");
  selections->Add({Document->CreateRange(0, 4), Document->CreateRange(6, 4)});
  EXPECT_THROW_MESSAGE(
      selections->Delete(5), platform::InvalidOperationException,
      u"Index was out of range. Must be non-negative and less than the size of the selection collection.");
  selections->Delete(0);
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{6, 10}}));
  selections->Delete(0);  // the last one collapses to a caret at its start
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{6, 6}}));

  // The caret left at 6 is not kept beside the new range, which covers the ten letters, 11 to 21.
  selections->Add(Document->CreateRange(11, 10));
  EXPECT_THROW_MESSAGE(selections->Unselect(*Document->CreateRange(12, 0)),
                       platform::InvalidOperationException, u"Range cannot be empty.");
  selections->Unselect(*Document->CreateRange(14, 2));
  // Taking 14 to 16 out of the middle of 11 to 21 leaves a piece on either side.
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{11, 14}, {16, 21}}));
  selections->Unselect(*Document->CreateRange(0, 21));
  // Unselecting everything leaves a caret at 11, where the first remaining piece began.
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{11, 11}}));
  selections->Add(Document->CreateRange(0, 3));
  selections->Clear();
  EXPECT_EQ(Items(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

TEST_F(TdxNativeSelectionsTest, RowsBelowEachOtherFormOneGroupAroundACellMergedFromAbove) {
  SetText(u"before\r\nafter");
  const auto table = Document->Tables()->Add(*Document->CreatePosition(7), 3, 2);
  table->MergeCells(*table->Cell(0, 0), *table->Cell(1, 0));
  // The cases rest on this: the cell in row 1 must be the continuation of the merge that starts in
  // row 0.
  ASSERT_TRUE(table->Cell(1, 0)->ModelCell().IsContinueVerticalMerging());
  auto cell = [&](int32_t ARow) { return table->Cell(ARow, 0)->Range(); };
  const auto selections = Selections();
  struct TCase {
    const char* Name;
    std::vector<int32_t> Rows;
    const char16_t* Message;  // none: accepted
  };
  // Cells in consecutive rows form a group, and a group may neither begin nor end on a continued
  // cell, though it may contain one. Rows 0, 1, 2 pass because row 1 lies in the middle; rows 0
  // and 2 pass as two groups that leave row 1 out. Row 1 alone breaks both rules and gets the
  // message about the first cell.
  const std::vector<TCase> cases{
      {"the merged cell with the rows above and below it", {0, 1, 2}, nullptr},
      {"rows 0 and 2, two groups", {0, 2}, nullptr},
      {"a group that begins inside the merge",
       {1, 2},
       u"The first cell in the selected range continues the vertical merge, which is not allowed in a "
       u"selection "
       u"collection."},
      {"a group that ends inside the merge",
       {0, 1},
       u"The last cell in the selected range continues the vertical merge, which is not allowed in a "
       u"selection "
       u"collection."},
      {"the continued cell alone",
       {1},
       u"The first cell in the selected range continues the vertical merge, which is not allowed in a "
       u"selection "
       u"collection."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // An accepted case leaves its items behind, and they would intersect the ranges of the next
    // one.
    selections->Clear();
    std::vector<TdxDocumentRangePtr> ranges;
    for (int32_t row : c.Rows) ranges.push_back(cell(row));
    if (c.Message == nullptr) {
      selections->Add(ranges);
      // Ranges in one group are still stored as separate items, since the second column's cells
      // lie between them.
      EXPECT_EQ(selections->Count(), static_cast<int32_t>(c.Rows.size()));
    } else {
      EXPECT_THROW_MESSAGE(selections->Add(ranges), platform::InvalidOperationException, String(c.Message));
      EXPECT_EQ(selections->Count(), 1);
    }
  }
}

TEST_F(TdxNativeSelectionsTest, ANestedTableFollowsTheRulesAtItsOwnLevel) {
  SetText(u"before\r\nafter");
  const auto outer = Document->Tables()->Add(*Document->CreatePosition(7), 1, 2);
  const auto inner = Document->Tables()->Add(*outer->Cell(0, 0)->Range()->Start(), 1, 2);
  // Levels count from 0, so the table inside the outer cell is at level 1.
  ASSERT_EQ(inner->NestingLevel(), 1);
  Document->InsertText(*inner->Cell(0, 1)->Range()->Start(), u"n2");
  Document->InsertText(*inner->Cell(0, 0)->Range()->Start(), u"n1");
  // The outer cell's own text, after the table inside it.
  const int32_t outerMark = outer->Cell(0, 0)->Range()->End()->ToInt() - 1;
  // The cell's last position is its end mark, so the text goes in just before it and stays inside
  // the cell.
  Document->InsertText(*Document->CreatePosition(outerMark), u"tail");
  // These offsets are plain integers that do not move with the text, so they are taken after the
  // last insertion.
  const int32_t n1 = inner->Cell(0, 0)->Range()->Start()->ToInt();
  const int32_t n2 = inner->Cell(0, 1)->Range()->Start()->ToInt();
  // The inner table's exclusive end is the first position of the outer cell's own text.
  const int32_t tail = inner->Range()->End()->ToInt();
  ASSERT_EQ(platform::ToUtf8(Document->GetText(*Document->CreateRange(tail, 4))), "tail");
  const int32_t outerEnd = outer->Cell(0, 1)->Range()->End()->ToInt();
  const auto selections = Selections();
  struct TCase {
    const char* Name;
    int32_t Start, End;
    const char16_t* Message;
    size_t Items;
  };
  // A range is judged at the level of the table it cuts or leaves. The first case covers part of
  // the first outer cell and all of the second; the second leaves the inner table with only half
  // of its row. A whole outer cell stays one item despite the table in it, while a whole inner row
  // followed by outer text splits in two at tail. Items has no meaning for refused ranges.
  const std::vector<TCase> cases{
      {"from inside the inner table into the next outer cell", n1 + 1, outerEnd,
       u"Partially selected cells are not allowed.", 0},
      {"from the inner table's second cell out into the outer cell's text", n2, tail + 2,
       u"The selection extends outside the table, so the entire row must be selected.", 0},
      {"the outer cell whole, with the table inside it", outer->Cell(0, 0)->Range()->Start()->ToInt(),
       outer->Cell(0, 0)->Range()->End()->ToInt(), nullptr, 1},
      {"the inner row whole and the outer cell's text after it", n1, tail + 2, nullptr, 2},
      {"text inside an inner cell", n1, n1 + 1, nullptr, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    selections->Clear();
    const TdxDocumentRangePtr range = Document->CreateRange(c.Start, c.End - c.Start);
    if (c.Message != nullptr) {
      EXPECT_THROW_MESSAGE(selections->Add(range), platform::InvalidOperationException, String(c.Message));
      EXPECT_EQ(selections->Count(), 1);
    } else {
      selections->Add(range);
      ASSERT_EQ(Items().size(), c.Items);
      // However it was split, the selection must begin and end exactly where the range did,
      // neither widened nor cut.
      EXPECT_EQ(Items().front().first, c.Start);
      EXPECT_EQ(Items().back().second, c.End);
    }
  }
}

TEST_F(TdxNativeSelectionsTest, TheSelectionIsInThePartBeingEdited) {
  SetText(u"main text");
  const auto header = Header();
  auto* section = static_cast<TdxSection*>(Model->Sections()->GetItem(0));
  // Makes the header the part being edited; from here on the collection takes header ranges and
  // refuses those of the main text.
  Model->SetActivePieceTable(header->PieceTable(), section);
  const auto selections = Selections();
  selections->Add(header->CreateRange(1, 2));
  ASSERT_EQ(selections->Count(), 1);
  const TdxDocumentRangePtr item = selections->Items(0);
  // The item's offsets count from the start of the header, so they are applied to the header again
  // to get the text.
  EXPECT_EQ(platform::ToUtf8(header->GetText(*header->CreateRange(item->Start()->ToInt(), item->Length()))),
            "ea");
  EXPECT_THROW_MESSAGE(
      selections->Add(Document->CreateRange(0, 4)), platform::InvalidOperationException,
      u"Error: specified document position or range belongs to other document or subdocument");
  // Makes the main text the active part again.
  Model->SetActivePieceTable(&Main());
}

}  // namespace
