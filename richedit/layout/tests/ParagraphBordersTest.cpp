#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

constexpr TdxAlphaColor Black = 0xFF000000;
constexpr TdxAlphaColor Red = 0xFFFF0000;

// A border's look: its line, width, distance from the text and colour.
struct TBorder {
  TdxBorderLineStyle Style = TdxBorderLineStyle::None;
  int32_t Width = 0, Offset = 0;
  TdxAlphaColor Color = Black;
};

TBorder Border(TdxBorderLineStyle AStyle, int32_t AWidth, int32_t AOffset, TdxAlphaColor AColor = Black) {
  return {AStyle, AWidth, AOffset, AColor};
}

// A box piece as the final formatter sizes it, and the horizontal sides it shows.
struct TBoxPiece {
  int32_t Paragraph;
  TRect Bounds;
  bool Top, Bottom;
  bool operator==(const TBoxPiece&) const = default;
};

std::ostream& operator<<(std::ostream& AStream, const TBoxPiece& APiece) {
  const TRect& r = APiece.Bounds;
  return AStream << "{" << APiece.Paragraph << " (" << r.Left << "," << r.Top << "," << r.Right << ","
                 << r.Bottom << ") " << (APiece.Top ? "top" : "-") << " " << (APiece.Bottom ? "bottom" : "-")
                 << "}";
}

// Twips that are layout units, rows 20 high, characters 10 wide, a page 1000 wide with 200 to
// the left and right of the text; borders 20 wide, 40 from the text: 60 of room per side.
class TdxParagraphBordersTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 2000, {200, 0, 200, 0});
  }
  void SetText(const String& AText) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
  }
  void Box(int32_t AParagraph, const TBorder& ALook) {
    TdxBorderInfo border;
    border.SetStyle(ALook.Style);
    border.SetWidth(ALook.Width);
    border.SetOffset(ALook.Offset);
    border.SetColor(ALook.Color);
    TdxBorderInfo& ABorder = border;
    TdxParagraphProperties* properties = Paragraph(AParagraph)->ParagraphProperties();
    properties->SetTopBorder(ABorder);
    properties->SetBottomBorder(ABorder);
    properties->SetLeftBorder(ABorder);
    properties->SetRightBorder(ABorder);
  }
  void Box(int32_t AParagraph) { Box(AParagraph, Border(TdxBorderLineStyle::Single, 20, 40)); }
  // Lays the document out fresh and formats its pages finally; the box pieces of every column.
  std::vector<TBoxPiece> Pieces() {
    Run = FormatFresh();
    TdxParagraphFinalFormatter(&Run->Layout).FormatPages(Run->Layout.Pages());
    return PiecesOf(Run->Layout);
  }
  static std::vector<TBoxPiece> PiecesOf(TdxDocumentLayout& ALayout) {
    std::vector<TBoxPiece> result;
    TdxPageCollection& pages = ALayout.Pages();
    for (int32_t p = 0; p < pages.Count(); ++p)
      for (int32_t a = 0; a < pages[p]->Areas().Count(); ++a)
        for (int32_t c = 0; c < pages[p]->Areas()[a]->Columns().Count(); ++c) {
          TdxColumn& column = *pages[p]->Areas()[a]->Columns()[c];
          if (TdxParagraphFrameBoxCollection* frames = column.InnerParagraphFrames())
            for (TdxParagraphFrameBox* frame : *frames) {
              const TdxParagraphBorderSides sides = TdxParagraphBorders::GetSides(column, *frame);
              result.push_back({frame->ParagraphIndex(), frame->Bounds(), sides.Top, sides.Bottom});
            }
        }
    return result;
  }
  // The tops and bottoms of the first column's rows.
  std::vector<std::pair<int32_t, int32_t>> RowSpans(int32_t APage = 0) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    TdxRowCollection& rows = Run->Layout.Pages()[APage]->Areas()[0]->Columns()[0]->Rows();
    for (int32_t i = 0; i < rows.Count(); ++i)
      spans.emplace_back(rows[i]->Bounds().Top, rows[i]->Bounds().Bottom);
    return spans;
  }
  std::unique_ptr<TdxFormattingRun> Run;
};

using TSpans = std::vector<std::pair<int32_t, int32_t>>;

}  // namespace

// Paragraphs 1 and 2 have the same box: one box over both, its top side above 1 and its
// bottom side below 2, each taking the line and its distance (60) out of the paragraphs'
// height; the sides stand 60 outside the text's edges.
TEST_F(TdxParagraphBordersTest, EqualNeighboursShareOneBoxWhoseSidesTakeTheirRoom) {
  SetText(u"a\rb\rc\rd");
  Box(1);
  Box(2);
  Model.ResetMerging();
  const std::vector<TBoxPiece> pieces = Pieces();
  EXPECT_EQ(RowSpans(), (TSpans{{0, 20}, {20, 100}, {100, 180}, {180, 200}}));
  const std::vector<TBoxPiece> expected = {{1, {140, 20, 860, 100}, true, false},
                                           {2, {140, 100, 860, 180}, false, true}};
  EXPECT_EQ(pieces, expected);
}

// Different boxes (another style, or other indents) stay two boxes, each closed; a paragraph
// whose box has no bottom line takes no room below.
TEST_F(TdxParagraphBordersTest, DifferentBoxesStayApartAndIndentsMoveTheSides) {
  SetText(u"a\rb\rc\rd");
  Box(0);
  Box(1, Border(TdxBorderLineStyle::Double, 10, 40, Red));  // three widths: 30 + 40 of room
  Box(2);
  TdxParagraphProperties* indented = Paragraph(2)->ParagraphProperties();
  indented->SetLeftIndent(100);
  indented->SetRightIndent(50);
  indented->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  indented->SetFirstLineIndent(30);
  TdxParagraphProperties* topOnly = Paragraph(3)->ParagraphProperties();
  TdxBorderInfo dotted;
  dotted.SetStyle(TdxBorderLineStyle::Dotted);
  dotted.SetWidth(20);
  topOnly->SetTopBorder(dotted);
  Model.ResetMerging();
  const std::vector<TBoxPiece> pieces = Pieces();
  EXPECT_EQ(RowSpans(), (TSpans{{0, 140}, {140, 300}, {300, 440}, {440, 480}}));
  const std::vector<TBoxPiece> expected = {
      {0, {140, 0, 860, 140}, true, true},
      {1, {130, 140, 870, 300}, true, true},
      // The hanging first line starts the box: 200 + 100 - 30 - 60; 800 - 50 + 60.
      {2, {210, 300, 810, 440}, true, true},
      // Only a top side: the box ends with the text.
      {3, {200, 440, 800, 480}, true, true},
  };
  EXPECT_EQ(pieces, expected);
}

// A boxed paragraph over two pages: its first piece has the top side and is open below, the
// second is open above (its text starts at the page's top) and has the bottom side.
TEST_F(TdxParagraphBordersTest, APieceOnEachPageShowsOnlyItsOwnEnds) {
  SetPage(1000, 200, {200, 0, 200, 0});  // 60 wide lines of text, 10 rows a page
  SetText(u"a\r" + RepeatedWordParagraphs(1, 100));
  Box(1);
  Model.ResetMerging();
  const std::vector<TBoxPiece> pieces = Pieces();
  ASSERT_GE(Run->Layout.Pages().Count(), 2);
  ASSERT_EQ(pieces.size(), 2u);
  const TSpans first = RowSpans(0);
  EXPECT_EQ(first[1], (std::pair{20, 100}));  // the top side's room above the first row
  EXPECT_EQ(pieces[0], (TBoxPiece{1, {140, 20, 860, first.back().second}, true, false}));
  const TSpans second = RowSpans(1);
  EXPECT_EQ(second[0], (std::pair{0, 20}));
  EXPECT_EQ(pieces[1], (TBoxPiece{1, {140, 0, 860, second.back().second}, false, true}));
  EXPECT_EQ(second.back().second - second.back().first, 80);  // the last row and the bottom side
}

// In a cell the box stands inside the cell's text, and the cell's last paragraph ends it: the
// paragraph after the table, boxed alike, has a box of its own.
TEST_F(TdxParagraphBordersTest, ABoxInACellEndsWithTheCell) {
  SetText(u"a\rb\rafter");
  TdxTable* table = Main().ConvertParagraphsToTable(0, 1, 2);
  MakeCellsPlain(table, 400);
  PlainParagraphs();
  Box(0);
  Box(2);
  Model.ResetMerging();
  const std::vector<TBoxPiece> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u) << ::testing::PrintToString(pieces) << DumpLayout(Run->Layout);
  EXPECT_EQ(pieces[0], (TBoxPiece{0, {140, 0, 660, 140}, true, true}));  // the cell 200 to 600
  EXPECT_TRUE(pieces[1].Top);
  EXPECT_TRUE(pieces[1].Bottom);
  EXPECT_EQ(pieces[1].Bounds.Left, 140);
  EXPECT_GE(pieces[1].Bounds.Top, 140);
}

// The box reaches the canvas as lines: the top side along the box's top, the sides down its
// edges, the bottom side ending at its bottom, in the border's colour.
TEST_F(TdxParagraphBordersTest, TheBoxIsPaintedAlongItsEdges) {
  SetText(u"a\rb");
  Box(0, Border(TdxBorderLineStyle::Single, 20, 40, Red));
  Model.ResetMerging();
  const std::vector<TBoxPiece> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  TdxRecordingLayoutPainter painter;
  TdxGraphicsDocumentLayoutExporter exporter(&Model, TdxTextColors::Default(), {0, 0, 1000, 2000}, nullptr,
                                             &painter);
  exporter.ExportPage(Run->Layout.Pages()[0]);
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  int32_t fills = 0;
  for (const auto& call : painter.Recorder.Calls()) {
    if (call.Operation != "FillRectangle" || call.Color != Red) continue;
    ++fills;
    left = std::min(left, call.Left);
    top = std::min(top, call.Top);
    right = std::max(right, call.Right);
    bottom = std::max(bottom, call.Bottom);
    // Each fill is one line, 20 across.
    EXPECT_TRUE(call.Right - call.Left == 20 || call.Bottom - call.Top == 20)
        << painter.Recorder.Operations();
  }
  EXPECT_GE(fills, 4) << painter.Recorder.Operations();
  const TRect& box = pieces[0].Bounds;
  EXPECT_EQ(left, static_cast<float>(box.Left));
  EXPECT_EQ(top, static_cast<float>(box.Top));
  EXPECT_EQ(right, static_cast<float>(box.Right));
  EXPECT_EQ(bottom, static_cast<float>(box.Bottom));
}

// A double box's lines meet at the corners: the inner top line starts at the inner left line
// and the inner left line below the inner top line, none crossing the gap between the other
// side's lines.
TEST_F(TdxParagraphBordersTest, ADoubleBoxsInnerLinesMeetAtTheCorners) {
  SetText(u"a\rb");
  Box(0, Border(TdxBorderLineStyle::Double, 10, 40, Red));  // lines 10 wide, 10 apart
  Model.ResetMerging();
  const std::vector<TBoxPiece> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  const TRect& box = pieces[0].Bounds;
  TdxRecordingLayoutPainter painter;
  TdxGraphicsDocumentLayoutExporter exporter(&Model, TdxTextColors::Default(), {0, 0, 1000, 2000}, nullptr,
                                             &painter);
  exporter.ExportPage(Run->Layout.Pages()[0]);
  const auto left = static_cast<float>(box.Left), top = static_cast<float>(box.Top);
  int32_t innerTop = 0, innerLeft = 0;
  for (const auto& call : painter.Recorder.Calls()) {
    if (call.Operation != "FillRectangle" || call.Color != Red) continue;
    EXPECT_GE(call.Left, left);
    EXPECT_GE(call.Top, top);
    if (call.Top == top + 20 && call.Bottom - call.Top == 10 && call.Right - call.Left > 100) {
      ++innerTop;
      EXPECT_GE(call.Left, left + 20) << painter.Recorder.Operations();
    }
    if (call.Left == left + 20 && call.Right - call.Left == 10 && call.Bottom - call.Top > 50) {
      ++innerLeft;
      EXPECT_GE(call.Top, top + 20) << painter.Recorder.Operations();
    }
  }
  EXPECT_EQ(innerTop, 1) << painter.Recorder.Operations();
  EXPECT_EQ(innerLeft, 1) << painter.Recorder.Operations();
}

// Edits of boxed paragraphs (joined, split, merged into others) laid out again from the edit
// must give the layout and the boxes a fresh layout gives.
TEST_F(TdxParagraphBordersTest, RandomEditsOfBoxedParagraphsLayOutAsAFreshLayout) {
  ForEachRandomSeed({5u, 23u, 47u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(400, 300, {50, 0, 50, 0});
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    SetText(edits.Words(14, 6, 6));
    // Boxes of two kinds and none, by paragraph, so that edits join and part them; a new
    // paragraph takes the box of the one it splits from.
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      if (i % 3 == 0) Box(i);
      if (i % 3 == 1) Box(i, Border(TdxBorderLineStyle::Double, 10, 20, Red));
    }
    Model.ResetMerging();
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.Run(*run, 30,
              {edits.InsertText(u"xy"), edits.InsertText(u" "), edits.InsertParagraph(), edits.DeleteUpTo(9)},
              [](TdxDocumentLayout& ALayout) {
                TdxParagraphFinalFormatter(&ALayout).FormatPages(ALayout.Pages());
                std::string text = DumpLayout(ALayout);
                for (const TBoxPiece& piece : PiecesOf(ALayout)) {
                  std::ostringstream line;
                  line << piece << "\n";
                  text += line.str();
                }
                return text;
              });
  });
}
