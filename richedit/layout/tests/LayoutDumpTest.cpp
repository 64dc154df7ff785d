#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/layout/LayoutDump.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

using D = TdxLayoutDumpDetail;

// Pages 100 wide and 100 high in twips that are layout units, margins of 20 at the top and
// bottom with a header 5 below the top: ten characters of 10 a row, rows 20 high.
class TdxLayoutDumpTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(100, 100, {0, 20, 0, 20});
    Model.GetSection(0)->Margins()->SetHeaderOffset(5);
  }
  void Text(const String& AText) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
  }
  void Header(const String& AText) {
    TdxSectionHeaders& headers = *Model.GetSection(0)->Headers();
    headers.Add(TdxRichEditHeaderFooterType::Odd);
    auto& table =
        *static_cast<TdxPieceTable*>(headers.GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
    table.InsertPlainText(0, AText);
    PlainParagraphs(table);
  }
};

}  // namespace

TEST_F(TdxLayoutDumpTest, TheWholeDumpShowsEveryPageAreaColumnRowAndBox) {
  Text(u"ab \"c\"\vd\rnext\rlast");
  Header(u"top");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  // The line break ends the first row and shows in its text; the quotes are escaped.
  EXPECT_EQ(DumpLayout(run->Layout),
            "page 0 (0,0,100,100) client (0,25,100,80)\n"
            " header (0,5,100,25)\n"
            "  column (0,5,100,25)\n"
            "   row (0,5,100,25) line 1 \"top\": Text 0.0-0.2[0,30] Mark 1.0-1.0[30,40]\n"
            " area (0,25,100,80)\n"
            "  column (0,25,100,80)\n"
            "   row (0,25,100,45) line 1 \"ab \\\"c\\\"\\v\": Text 0.0-0.1[0,20] Space 0.2-0.2[20,30] Text "
            "0.3-0.5[30,60] Line 0.6-0.6[60,70]\n"
            "   row (0,45,100,65) line 2 \"d\": Text 0.7-0.7[0,10] Mark 1.0-1.0[10,20]\n"
            "page 1 (0,0,100,100) client (0,25,100,80)\n"
            " header (0,5,100,25)\n"
            "  column (0,5,100,25)\n"
            "   row (0,5,100,25) line 1 \"top\": Text 0.0-0.2[0,30] Mark 1.0-1.0[30,40]\n"
            " area (0,25,100,80)\n"
            "  column (0,25,100,80)\n"
            "   row (0,25,100,45) line 1 \"next\": Text 2.0-2.3[0,40] Mark 3.0-3.0[40,50]\n"
            "   row (0,45,100,65) line 2 \"last\": Text 4.0-4.3[0,40] Mark 5.0-5.0[40,50]\n");
}

TEST_F(TdxLayoutDumpTest, FloatingObjectsAndFramesComeWithTheirOwnRows) {
  SetPage(200, 200);
  Text(u"aaaa bbbb cccc\rframed\rafter");
  InsertSquareWrappedTextBox(Model, Main(), 0, TSize{50, 40}, u"in box", 150, 150);
  FrameParagraphs(Main(), 1, 1, 60, 0, 0, 100);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  // The framed paragraph leaves the main rows; the text box's rows are its own, from its runs.
  EXPECT_EQ(DumpLayout(run->Layout),
            "page 0 (0,0,200,200) client (0,0,200,200)\n"
            " area (0,0,200,200)\n"
            "  column (0,0,200,200)\n"
            "   row (0,0,200,20) line 1 \"aaaa bbbb cccc\": Text 1.0-1.3[0,40] Space 1.4-1.4[40,50] Text "
            "1.5-1.8[50,90] Space 1.9-1.9[90,100] Text 1.10-1.13[100,140] Mark 2.0-2.0[140,150]\n"
            "   row (0,20,200,40) line 2 \"after\": Text 5.0-5.4[0,50] Mark 6.0-6.0[50,60]\n"
            " object 0 (150,150,200,190)\n"
            "  column (150,150,200,190)\n"
            "   row (150,150,200,170) line 1 \"in \": Text 0.0-0.1[150,170] Space 0.2-0.2[170,180]\n"
            "   row (150,170,200,190) line 2 \"box\": Text 0.3-0.5[150,180] Mark 1.0-1.0[180,190]\n"
            " frame 1-1 at 3 (0,100,60,120)\n"
            "  column (0,100,60,120)\n"
            "   row (0,100,60,120) line 1 \"framed\": Text 3.0-3.5[0,60] Mark 4.0-4.0[60,70]\n");
}

TEST_F(TdxLayoutDumpTest, TheDetailsChooseWhatTheLinesShowAndAnExcerptTheLines) {
  SetPage(200, 100, {100, 20, 0, 20});
  TdxSectionLineNumbering* numbering = Model.GetSection(0)->LineNumbering();
  numbering->SetStep(2);
  numbering->SetDistance(20);
  Text(u"ab cd\rsecond\rthird\rfourth");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const std::string dump = DumpLayout(run->Layout, {D::RowText, D::LineNumbers});
  // Every second row shows its number; the others keep theirs negative.
  EXPECT_EQ(dump,
            "page 0\n"
            " area\n"
            "  column\n"
            "   row line -1 \"ab cd\"\n"
            "   row line 2 \"second\"\n"
            "   row line -3 \"third\"\n"
            "  number \"2\" (70,40,80,60)\n"
            "page 1\n"
            " area\n"
            "  column\n"
            "   row line -1 \"fourth\"\n");
  EXPECT_EQ(LayoutDumpExcerpt(dump, {"page", "number"}), "page 0 | number \"2\" (70,40,80,60) | page 1");
  EXPECT_EQ(LayoutDumpLines(DumpPage(*run->Layout.Pages()[1], 1, {D::Boxes, D::RowBounds}), {"row"}),
            (std::vector<std::string>{"row (100,20,200,40): Text 6.0-6.5 Mark 7.0-7.0"}));
  EXPECT_EQ(DumpPageArea(*run->Layout.Pages()[0]->Areas()[0], {D::AreaBounds, D::ColumnBounds}),
            "area (100,20,200,80)\n"
            " column (100,20,200,80)\n"
            "  row\n"
            "  row\n"
            "  row\n");
}

// A layout kept while its text changed (what a debugger meets in the middle of an edit) still
// dumps: the rows whose runs are gone show no text instead of reading outside the piece table.
TEST_F(TdxLayoutDumpTest, ARowWhoseRunsAreGoneShowsAQuestionMarkForItsText) {
  Text(u"ab\rcd\ref");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
  EXPECT_EQ(LayoutDumpExcerpt(DumpLayout(run->Layout, {D::RowText}), {"row"}), "row ? | row ? | row ?");
}
