#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/PrintLayoutViewBoxHitTestCalculator.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/ViewHitTest.h"

namespace {

using Level = TdxLayoutDetailsLevel;
namespace Flags = TdxHitTestAccuracyFlags;

// Pages 1000 wide and 400 high in twips that are layout units, margins of 100: the text starts at
// (100, 100), characters are 10 wide and rows 20 high.
class TdxBoxHitTestCalculatorTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 400, {100, 100, 100, 100});
  }
  void SetText(const String& AText) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
  }
  // Laid out and placed on the rows' base lines, as the views show pages.
  void Format() {
    Run = FormatFresh();
    TdxParagraphFinalFormatter(&Run->Layout).FormatPages(Run->Layout.Pages());
  }
  TdxPage* Page(int32_t AIndex) { return Run->Layout.Pages()[AIndex]; }
  TdxPageController& Pages() { return *Run->Controller.PageController(); }

  struct THitTest {
    TPoint Point;
    Level DetailsLevel = Level::Character;
    TdxHitTestAccuracy Accuracy = 0;
    TdxCustomPieceTable* PieceTable = nullptr;  // the main piece table when none
    bool IgnoreInvalidAreas = false;
    bool SearchAnyPieceTable = false;
  };
  // The views' hit test of one page.
  std::unique_ptr<TdxRichEditHitTestResult> HitTest(const THitTest& AHit, int32_t APage = 0) {
    TdxCustomPieceTable* pieceTable = AHit.PieceTable ? AHit.PieceTable : &Main();
    TdxRichEditHitTestRequest request(pieceTable);
    request.LogicalPoint = AHit.Point;
    request.DetailsLevel = AHit.DetailsLevel;
    request.Accuracy = AHit.Accuracy;
    request.IgnoreInvalidAreas = AHit.IgnoreInvalidAreas;
    request.SearchAnyPieceTable = AHit.SearchAnyPieceTable;
    auto result = std::make_unique<TdxRichEditHitTestResult>(&Run->Layout, pieceTable);
    PerformHitTest(Pages(), Page(APage), request, *result);
    return result;
  }
  // The index of the result's row among its column's rows, -1 without one.
  static int32_t RowIndex(const TdxRichEditHitTestResult& AResult) {
    if (!AResult.IsValid(Level::Row) || !AResult.Row() || !AResult.Column()) return -1;
    const TdxRowCollection& rows = AResult.Column()->Rows();
    for (int32_t i = 0; i < rows.Count(); ++i)
      if (rows[i] == AResult.Row()) return i;
    return -2;
  }
  int32_t BoxStart(const TdxRichEditHitTestResult& AResult) {
    if (!AResult.IsValid(Level::Box) || !AResult.Box()) return -1;
    return AResult.Box()->GetFirstPosition(AResult.PieceTable()).LogPosition();
  }
  int32_t CharacterPosition(const TdxRichEditHitTestResult& AResult) {
    if (!AResult.IsValid(Level::Character) || !AResult.Character()) return -1;
    return AResult.Character()->GetFirstPosition(AResult.PieceTable()).LogPosition();
  }

  std::unique_ptr<TdxFormattingRun> Run;
};

}  // namespace

TEST_F(TdxBoxHitTestCalculatorTest, PointsOnBesideAndBelowTheTextGiveTheNearestCharacter) {
  // Row 0 "aaaa bbbb" at y 100-120: "aaaa" 100-140, the space 140-150, "bbbb" 150-190, the mark
  // 190-200. Row 1 "cccc" at y 120-140 with its mark at 140-150. Log positions: 0-9 and 10-14.
  SetText(u"aaaa bbbb\rcccc");
  Format();
  struct TCase {
    TPoint Point;
    int32_t Row;
    int32_t Box;
    int32_t Character;
    bool ExactCharacter;
  };
  const std::vector<TCase> cases = {
      {{162, 110}, 0, 5, 6, true},     // on the left half of the second "b"
      {{165, 110}, 0, 5, 7, false},    // its exact middle: the caret goes after it
      {{150, 119}, 0, 5, 5, true},     // the right edge of the space belongs to "bbbb"
      {{120, 120}, 1, 10, 12, true},   // the bottom edge of row 0 belongs to row 1
      {{40, 130}, 1, 10, 10, false},   // left of the text, in the margin
      {{700, 130}, 1, 14, 14, false},  // right of the text: the paragraph mark
      {{120, 350}, 1, 10, 12, false},  // below the last row of the column
      {{120, 20}, 0, 0, 2, false},     // above the first row, in the top margin
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Point.X) + "," + std::to_string(c.Point.Y));
    std::unique_ptr<TdxRichEditHitTestResult> result = HitTest({c.Point});
    ASSERT_TRUE(result->IsValid(Level::Character));
    EXPECT_EQ(result->Page(), Page(0));
    EXPECT_EQ(result->PageArea(), Page(0)->Areas()[0]);
    EXPECT_EQ(RowIndex(*result), c.Row);
    EXPECT_EQ(BoxStart(*result), c.Box);
    EXPECT_EQ(CharacterPosition(*result), c.Character);
    EXPECT_EQ((result->Accuracy() & Flags::ExactCharacter) != 0, c.ExactCharacter);
    EXPECT_EQ(result->LogicalPoint(), c.Point);
  }
}

TEST_F(TdxBoxHitTestCalculatorTest, BelowTheRowsOfAShortCellTheCellsLastRowIsTaken) {
  // One table row of two cells 200 wide: "a" in the first, 25 characters in two rows (y 100-140)
  // in the second; the first cell's only row is y 100-120.
  SetText(u"a\rbbbbbbbbbbbbbbbbbbbbbbbbb\rend");
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 2);
  MakeCellsPlain(table, 200);
  PlainParagraphs();
  Format();
  const TPoint belowA{105, 130};
  std::unique_ptr<TdxRichEditHitTestResult> lenient = HitTest({belowA});
  ASSERT_TRUE(lenient->IsValid(Level::Character));
  ASSERT_NE(lenient->TableCell(), nullptr);
  EXPECT_EQ(lenient->TableCell()->Cell(), table->Rows()->Items(0)->Cells()->Items(0));
  EXPECT_EQ(BoxStart(*lenient), 0);
  EXPECT_EQ(CharacterPosition(*lenient), 1);  // the right half of "a": the caret goes after it
  EXPECT_EQ(lenient->Accuracy() & Flags::ExactRow, 0u);
  std::unique_ptr<TdxRichEditHitTestResult> strict = HitTest({belowA, Level::Row, Flags::ExactRow});
  EXPECT_EQ(strict->DetailsLevel(), Level::TableCell);
  EXPECT_EQ(strict->Row(), nullptr);
}

TEST_F(TdxBoxHitTestCalculatorTest, StrictLevelsStopWhereThePointMissesAndTheResultSaysWhichWereExact) {
  SetText(u"aaaa bbbb\rcccc");
  Format();
  struct TCase {
    TPoint Point;
    Level DetailsLevel;
    TdxHitTestAccuracy Accuracy;
    Level Reached;
    TdxHitTestAccuracy Exact;  // the flags of the result
  };
  const std::vector<TCase> cases = {
      // Inside the box: every level down to the box is exact.
      {{120, 110},
       Level::Box,
       0,
       Level::Box,
       Flags::ExactPage | Flags::ExactPageArea | Flags::ExactColumn | Flags::ExactRow | Flags::ExactBox},
      // The row is asked for only: nothing of a box.
      {{120, 110},
       Level::Row,
       0,
       Level::Row,
       Flags::ExactPage | Flags::ExactPageArea | Flags::ExactColumn | Flags::ExactRow},
      // Right of the text: the row still holds the point, no box does; lenient takes the mark.
      {{700, 130},
       Level::Box,
       0,
       Level::Box,
       Flags::ExactPage | Flags::ExactPageArea | Flags::ExactColumn | Flags::ExactRow},
      // Strict boxes: the row is found, no box.
      {{700, 130},
       Level::Box,
       Flags::ExactBox,
       Level::Row,
       Flags::ExactPage | Flags::ExactPageArea | Flags::ExactColumn | Flags::ExactRow},
      // Below the rows with strict rows: the column (the point lies below it too), no row.
      {{120, 350}, Level::Box, Flags::ExactRow, Level::Column, Flags::ExactPage | Flags::ExactPageArea},
      // In the left margin with a strict column: the page area, no column.
      {{40, 130}, Level::Row, Flags::ExactColumn, Level::PageArea, Flags::ExactPage | Flags::ExactPageArea},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Point.X) + "," + std::to_string(c.Point.Y) + " accuracy " +
                 std::to_string(c.Accuracy));
    std::unique_ptr<TdxRichEditHitTestResult> result = HitTest({c.Point, c.DetailsLevel, c.Accuracy});
    EXPECT_EQ(result->DetailsLevel(), c.Reached);
    EXPECT_EQ(result->Accuracy(), c.Exact);
    // Nothing deeper than the level reached is left in the result.
    if (c.Reached < Level::Box) {
      EXPECT_EQ(result->Box(), nullptr);
    }
    if (c.Reached < Level::Row) {
      EXPECT_EQ(result->Row(), nullptr);
    } else {
      // A missed box never takes the row with it: a result valid at the row holds its row.
      EXPECT_NE(result->Row(), nullptr);
    }
  }
}

TEST_F(TdxBoxHitTestCalculatorTest, APointPastTheLastPageTakesItsLastRowUnlessThePageIsStrict) {
  // Ten rows a page of 200: the second page holds "r10" and "r11".
  String text;
  for (int32_t i = 0; i < 12; ++i) text += (i > 0 ? u"\r" : u"") + (u"r" + platform::IntToStr(i));
  SetText(text);
  Format();
  ASSERT_EQ(Run->Layout.Pages().Count(), 2);
  const TPoint below{120, 5000};
  std::unique_ptr<TdxRichEditHitTestResult> lenient = HitTest({below}, 1);
  ASSERT_TRUE(lenient->IsValid(Level::Character));
  EXPECT_EQ(lenient->Page(), Page(1));
  EXPECT_EQ(RowIndex(*lenient), 1);
  EXPECT_EQ(BoxStart(*lenient), 3 * 10 + 4);  // "r11" after ten texts of three and "r10"
  EXPECT_EQ(lenient->Accuracy() & Flags::ExactPage, 0u);
  std::unique_ptr<TdxRichEditHitTestResult> strict = HitTest({below, Level::Character, Flags::ExactPage}, 1);
  EXPECT_FALSE(strict->IsValid(Level::Page));
  EXPECT_EQ(strict->Page(), nullptr);
}

TEST_F(TdxBoxHitTestCalculatorTest, ColumnsSideBySideTakeTheColumnRightOfAGap) {
  // Two columns 350 wide with 100 between them: 100-450 and 550-900.
  TdxSection& section = *Model.GetSection(0);
  section.Columns()->SetEqualWidthColumns(true);
  section.Columns()->SetColumnCount(2);
  section.Columns()->SetSpace(100);
  String text;
  for (int32_t i = 0; i < 12; ++i) text += (i > 0 ? u"\r" : u"") + (u"r" + platform::IntToStr(i));
  SetText(text);
  Format();
  const TdxColumnCollection& columns = Page(0)->Areas()[0]->Columns();
  ASSERT_EQ(columns.Count(), 2);
  ASSERT_EQ(columns[1]->Bounds().Left, 550);
  for (const TPoint point : {TPoint{500, 130}, TPoint{550, 130}, TPoint{950, 130}}) {
    SCOPED_TRACE(point.X);
    std::unique_ptr<TdxRichEditHitTestResult> result = HitTest({point, Level::Row});
    ASSERT_TRUE(result->IsValid(Level::Row));
    EXPECT_EQ(result->Column(), columns[1]);
    EXPECT_EQ(RowIndex(*result), 1);
  }
  std::unique_ptr<TdxRichEditHitTestResult> left = HitTest({{449, 130}, Level::Row});
  EXPECT_EQ(left->Column(), columns[0]);
}

namespace {

// A table of two rows of two cells 200 wide after a paragraph "top" and before "end": the table
// rows lie at y 120-140 and 140-160, the cells at x 100-300 and 300-500.
class TdxTableHitTestTest : public TdxBoxHitTestCalculatorTest {
 protected:
  void SetUp() override {
    TdxBoxHitTestCalculatorTest::SetUp();
    SetText(u"top\ra\rb\rc\rd\rend");
    Table = Main().ConvertParagraphsToTable(1, 2, 2);
    MakeCellsPlain(Table, 200);
    PlainParagraphs();
    Format();
  }
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) {
    return Table->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  TdxTable* Table = nullptr;
};

}  // namespace

TEST_F(TdxTableHitTestTest, APointInATableGoesThroughItsRowAndCell) {
  struct TCase {
    TPoint Point;
    TdxHitTestAccuracy Accuracy;
    int32_t TableRow;  // -1: no cell reached
    int32_t TableCell;
    int32_t Box;  // the log position the box starts at, -1 when none
  };
  // "top" 0-3, "a" 4-5, "b" 6-7, "c" 8-9, "d" 10-11, "end" 12-15.
  const std::vector<TCase> cases = {
      {{305, 150}, 0, 1, 1, 10},  // on "d"
      {{330, 150}, 0, 1, 1, 11},  // right of "d": its paragraph mark
      {{300, 130}, 0, 0, 0, 5},   // on the border between the cells: the left one, "a"'s mark
      {{305, 130}, 0, 0, 1, 6},   // just right of it: "b"
      {{800, 130}, 0, 0, 1, 7},   // beside the table: its nearest cell, "b"'s mark
      {{800, 130}, Flags::ExactTableRow | Flags::ExactTableCell, -1, -1, -1},  // strict: nothing
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Point.X) + "," + std::to_string(c.Point.Y));
    std::unique_ptr<TdxRichEditHitTestResult> result = HitTest({c.Point, Level::Box, c.Accuracy});
    if (c.TableRow < 0) {
      EXPECT_FALSE(result->IsValid(Level::Row));
      EXPECT_EQ(result->TableCell(), nullptr);
      continue;
    }
    ASSERT_TRUE(result->IsValid(Level::Box));
    ASSERT_NE(result->TableCell(), nullptr);
    EXPECT_EQ(result->TableCell()->Cell(), Cell(c.TableRow, c.TableCell));
    ASSERT_NE(result->TableRow(), nullptr);
    EXPECT_EQ(result->TableRow()->RowIndex(), c.TableRow);
    EXPECT_EQ(BoxStart(*result), c.Box);
    // The row found lies in the cell found.
    EXPECT_EQ(result->Row()->GetCellViewInfo(), result->TableCell());
  }
}

TEST_F(TdxTableHitTestTest, RowsAboveAndBelowTheTableAreNotTableRows) {
  for (const int32_t y : {110, 170}) {
    SCOPED_TRACE(y);
    std::unique_ptr<TdxRichEditHitTestResult> result = HitTest({{120, y}, Level::Box});
    ASSERT_TRUE(result->IsValid(Level::Box));
    EXPECT_EQ(result->TableCell(), nullptr);
    EXPECT_FALSE(result->Row()->IsTableCellRow());
    EXPECT_EQ(BoxStart(*result), y < 120 ? 0 : 12);
  }
}

namespace {

// Pages 100 wide and 400 high, margins of 60 at the top and bottom: the header "head" at y 10-30,
// the body from 60 and the footer "foot" at 370-390.
class TdxHeaderFooterHitTestTest : public TdxBoxHitTestCalculatorTest {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(100, 400, {0, 60, 0, 60});
    TdxSection* section = Model.GetSection(0);
    section->Margins()->SetHeaderOffset(10);
    section->Margins()->SetFooterOffset(10);
    Header = AddHeaderFooter(*section->Headers(), TdxRichEditHeaderFooterType::Odd, u"head");
    EvenHeader = AddHeaderFooter(*section->Headers(), TdxRichEditHeaderFooterType::Even, u"even");
    Footer = AddHeaderFooter(*section->Footers(), TdxRichEditHeaderFooterType::Odd, u"foot");
    SetText(u"body");
    Format();
  }
  template <typename TCollection>
  static TdxPieceTable* AddHeaderFooter(TCollection& ACollection, TdxRichEditHeaderFooterType AType,
                                        const String& AText) {
    ACollection.Add(AType);
    auto* table = static_cast<TdxPieceTable*>(ACollection.GetObject(AType)->PieceTable());
    table->InsertPlainText(0, AText);
    PlainParagraphs(*table);
    return table;
  }
  TdxPieceTable* Header = nullptr;
  TdxPieceTable* EvenHeader = nullptr;
  TdxPieceTable* Footer = nullptr;
};

}  // namespace

TEST_F(TdxHeaderFooterHitTestTest, TheBandsOfHeaderAndFooterBelongToTheirOwnPieceTables) {
  ASSERT_NE(Page(0)->Header(), nullptr);
  ASSERT_NE(Page(0)->Footer(), nullptr);
  TdxPageArea* body = Page(0)->Areas()[0];
  struct TCase {
    TPoint Point;
    TdxCustomPieceTable* PieceTable;
    bool IgnoreInvalidAreas;
    bool SearchAnyPieceTable;
    TdxPageArea* Area;
    int32_t Box;  // -1: nothing inside the area
  };
  const std::vector<TCase> cases = {
      {{20, 20}, &Main(), false, false, body, -1},              // the header band is not the body's
      {{20, 380}, &Main(), false, false, body, -1},             // nor the footer band
      {{20, 20}, &Main(), true, false, body, 0},                // unless invalid areas are ignored
      {{20, 70}, &Main(), false, false, body, 0},               // in the body
      {{20, 20}, Header, false, false, Page(0)->Header(), 0},   // the header of its piece table
      {{20, 380}, Footer, false, false, Page(0)->Footer(), 0},  // the footer of its piece table
      {{20, 20}, &Main(), false, true, Page(0)->Header(), 0},   // any piece table: the header first
      {{20, 380}, &Main(), false, true, Page(0)->Footer(), 0},  // then the footer
      {{20, 70}, &Main(), false, true, body, 0},                // then the body
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Point.Y) + (c.IgnoreInvalidAreas ? " ignoring" : "") +
                 (c.SearchAnyPieceTable ? " any" : ""));
    THitTest hit{c.Point, Level::Box, 0, c.PieceTable, c.IgnoreInvalidAreas, c.SearchAnyPieceTable};
    std::unique_ptr<TdxRichEditHitTestResult> result = HitTest(hit);
    EXPECT_EQ(result->PageArea(), c.Area);
    if (c.Box < 0) {
      // The body is recorded as the area nearest to the point, with nothing inside it.
      EXPECT_EQ(result->DetailsLevel(), Level::PageArea);
      EXPECT_EQ(result->Column(), nullptr);
      continue;
    }
    ASSERT_TRUE(result->IsValid(Level::Box));
    EXPECT_EQ(result->Box()->GetFirstPosition(c.Area->PieceTable()).LogPosition(), c.Box);
  }
}

TEST_F(TdxHeaderFooterHitTestTest, AHeaderRequestBesideTheHeaderStaysInTheHeaderUnlessStrict) {
  // A click in the body while the header is edited: the header area, nothing inside it.
  std::unique_ptr<TdxRichEditHitTestResult> lenient = HitTest({{20, 200}, Level::Box, 0, Header});
  EXPECT_EQ(lenient->DetailsLevel(), Level::PageArea);
  EXPECT_EQ(lenient->PageArea(), Page(0)->Header());
  std::unique_ptr<TdxRichEditHitTestResult> strict =
      HitTest({{20, 200}, Level::Box, Flags::ExactPageArea, Header});
  EXPECT_FALSE(strict->IsValid(Level::PageArea));
  EXPECT_EQ(strict->PageArea(), nullptr);
  // A piece table the page does not show (not the main one) hits no area.
  ASSERT_NE(Page(0)->Header()->PieceTable(), EvenHeader);
  std::unique_ptr<TdxRichEditHitTestResult> elsewhere = HitTest({{20, 20}, Level::Box, 0, EvenHeader});
  EXPECT_FALSE(elsewhere->IsValid(Level::PageArea));
}

TEST(TdxBoxHitTestCalculator, AResultCopiesItsPointsAndAccuracyButNotTheFloatingObjectOrComment) {
  TdxRichEditHitTestResult source(nullptr, nullptr);
  EXPECT_EQ(source.CommentLocation(), TdxCommentLocationType::None);
  source.SetAccuracy(Flags::ExactRow);
  source.SetLogicalPoint({1, 2});
  source.SetPhysicalPoint({3, 4});
  TdxFloatingObjectBox box;
  source.SetFloatingObjectBox(&box);
  TdxCommentViewInfo comment;
  source.SetCommentViewInfo(&comment);
  source.SetCommentLocation(TdxCommentLocationType::CommentMoreButton);
  source.IncreaseDetailsLevel(Level::Column);
  std::unique_ptr<TdxDocumentLayoutPosition> clone = source.Clone();
  auto* copy = dynamic_cast<TdxRichEditHitTestResult*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Accuracy(), Flags::ExactRow);
  EXPECT_EQ(copy->LogicalPoint(), (TPoint{1, 2}));
  EXPECT_EQ(copy->PhysicalPoint(), (TPoint{3, 4}));
  EXPECT_EQ(copy->FloatingObjectBox(), nullptr);
  EXPECT_EQ(copy->CommentViewInfo(), nullptr);
  EXPECT_EQ(copy->CommentLocation(), TdxCommentLocationType::None);
  EXPECT_EQ(copy->DetailsLevel(), Level::Column);
  // The calculator starts from the request's point.
  TdxRichEditHitTestRequest request(nullptr);
  request.LogicalPoint = {7, 8};
  TdxRichEditHitTestResult result(nullptr, nullptr);
  TdxBoxHitTestCalculator calculator(request, &result);
  EXPECT_EQ(result.LogicalPoint(), (TPoint{7, 8}));
  EXPECT_EQ(result.DetailsLevel(), Level::None);
}

TEST(TdxBoxHitTestCalculator, EmptyCollectionsGiveNoIndexEvenWhenLenient) {
  TdxRichEditHitTestRequest request(nullptr);
  TdxRichEditHitTestResult result(nullptr, nullptr);
  TdxBoxHitTestCalculator calculator(request, &result);
  TdxRowCollection rows;
  EXPECT_EQ(calculator.FastHitTestAssumingArrangedVertically(rows, false), -1);
  EXPECT_EQ(calculator.FastHitTestRowIndex(rows), -1);
}

TEST(TdxBoxHitTestCalculator, AStrictBoxMissedAboveItIsRecordedInexactAndKeepsTheRow) {
  // A row 100-140 x 100-120 with one box that is lower than the row (100-140 x 110-120).
  const auto held = TdxRefPtr<TdxRow>::Make();
  TdxRow* row = held.Get();
  row->SetBounds(TRect{100, 100, 140, 120});
  auto* box = new TdxTextBox();
  box->SetBounds(TRect{100, 110, 140, 120});
  row->Boxes().Add(box);
  for (const int32_t y : {105, 115}) {
    SCOPED_TRACE(y);
    TdxRichEditHitTestRequest request(nullptr);
    request.LogicalPoint = {120, y};
    request.DetailsLevel = Level::Box;
    request.Accuracy = Flags::ExactBox;
    TdxRichEditHitTestResult result(nullptr, nullptr);
    TdxBoxHitTestCalculator(request, &result).CalcHitTest(row, false);
    // The box is recorded at its level whether or not the point lay inside it; the accuracy
    // tells, and the row it belongs to stays in the result.
    EXPECT_EQ(result.Row(), row);
    EXPECT_EQ(result.Box(), box);
    EXPECT_EQ(result.DetailsLevel(), Level::Box);
    EXPECT_EQ((result.Accuracy() & Flags::ExactBox) != 0, y == 115);
  }
}
