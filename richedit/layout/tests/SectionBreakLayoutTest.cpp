#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/Section.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"

namespace {

using S = TdxRichEditSectionStartType;

// Sections of one paragraph each on pages 2000 x 1000 twips without margins, laid out whole;
// rows are 20 twips high.
class TdxSectionBreakLayoutTest : public TdxTwipLayoutFixture {
 protected:
  // AFirstRows: the paragraphs of the first section, each with its text.
  void Build(const std::vector<String>& ASections, S AStart, int32_t AFirstRows = 1) {
    SetPage(2000, 1000);
    Main().InsertText(0, ASections.front());
    for (int32_t i = 1; i < AFirstRows; ++i) {
      Main().InsertParagraph(TextLength());
      Main().InsertText(TextLength(), ASections.front());
    }
    for (size_t i = 1; i < ASections.size(); ++i) {
      const int32_t at = TextLength();
      Model.InsertSection(at);
      Main().InsertText(at + 1, ASections[i]);
    }
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      TdxSection* section = Model.GetSection(i);
      section->Page()->SetWidth(2000);
      section->Page()->SetHeight(1000);
      if (i > 0) section->GeneralSettings()->SetStartType(AStart);
    }
    PlainParagraphs();
  }
  // Per page, the tops of its areas.
  static std::vector<std::vector<int32_t>> AreaTops(TdxDocumentLayout& ALayout) {
    std::vector<std::vector<int32_t>> result;
    for (int32_t p = 0; p < ALayout.Pages().Count(); ++p) {
      std::vector<int32_t> tops;
      const TdxPageAreaCollection& areas = ALayout.Pages()[p]->Areas();
      for (int32_t a = 0; a < areas.Count(); ++a) tops.push_back(areas[a]->Bounds().Top);
      result.push_back(tops);
    }
    return result;
  }
};

}  // namespace

// Each continuous section begins below the one before, where its last row ends.
TEST_F(TdxSectionBreakLayoutTest, ContinuousSectionsGoOnOnThePage) {
  Build({u"A", u"B", u"C"}, S::Continuous);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0, 20, 40}}));
}

TEST_F(TdxSectionBreakLayoutTest, SectionsOnTheNextPageStartOne) {
  Build({u"A", u"B", u"C"}, S::NextPage);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0}, {0}, {0}}));
}

TEST_F(TdxSectionBreakLayoutTest, AContinuousSectionOfAnotherPageSizeStartsAPage) {
  Build({u"A", u"B"}, S::Continuous);
  Model.GetSection(1)->Page()->SetHeight(1200);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0}, {0}}));
}

TEST_F(TdxSectionBreakLayoutTest, AContinuousSectionThatDoesNotFitGoesOnTheNextPage) {
  // The first section's fifty rows fill the page: the second finds no room below them.
  Build({u"x", u"B"}, S::Continuous, 50);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(AreaTops(run->Layout), (std::vector<std::vector<int32_t>>{{0}, {0}}));
}

namespace {

using V = TdxRichEditShapeRelativeVerticalPosition;

// A square-wrapped picture placed from a vertical origin, and where in its paragraph a continuous
// section break goes: before or after the picture's anchor.
class TdxBreakInAFloatingPictureParagraphTest : public TdxTwipLayoutFixture,
                                                public ::testing::WithParamInterface<std::tuple<V, int32_t>> {
};

}  // namespace

// The break in the paragraph of the picture lays out again after the edit as a fresh layout of the
// result does.
TEST_P(TdxBreakInAFloatingPictureParagraphTest, LaysOutAgainAsAFreshLayout) {
  const auto [vertical, breakAt] = GetParam();
  SetPage(2000, 1000);
  Main().InsertText(0, u"abcdefghij klmnopqrst uvwxyz abcdefghij klmnopqrst uvwxyz");
  InsertSquareWrappedPicture(Main(), 4, TSize(300, 200), 0, 0, vertical);
  PlainParagraphs();
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  Model.InsertSection(breakAt);
  Model.GetSection(1)->GeneralSettings()->SetStartType(S::Continuous);
  PlainParagraphs();
  RelayoutAfterEdit(*run, Main(), breakAt, breakAt + 1);
  const std::unique_ptr<TdxFormattingRun> fresh = FormatFresh();
  ExpectSameLayout(DumpLayout(run->Layout), DumpLayout(fresh->Layout));
}

INSTANTIATE_TEST_SUITE_P(Origins, TdxBreakInAFloatingPictureParagraphTest,
                         ::testing::Combine(::testing::Values(V::Paragraph, V::Line, V::Page, V::Margin),
                                            ::testing::Values(0, 2, 6)));

namespace {

// A section of columns of one-row paragraphs "p0", "p1"... (a column break where asked) ended by a
// section break, and a section of one column after it that starts as told; or the columns end
// the document.
struct TBalancedColumnsCase {
  const char* Name;
  int32_t Columns;
  int32_t Paragraphs;
  int32_t ColumnBreakBefore;  // the paragraph a column break starts; -1 for none
  std::optional<S> NextStart;
  const char* Expected;  // per page, per area: its top and the rows of each column
};

class TdxBalancedColumnsTest : public TdxSectionBreakLayoutTest,
                               public ::testing::WithParamInterface<TBalancedColumnsCase> {
 protected:
  void Build(const TBalancedColumnsCase& ACase) {
    SetPage(2000, 1000);
    String text;
    for (int32_t i = 0; i < ACase.Paragraphs; ++i) {
      if (i > 0) text += u'\r';
      if (i == ACase.ColumnBreakBefore) text += u'\x000E';
      text += u"p" + platform::IntToStr(i);
    }
    Main().InsertPlainText(0, text);
    if (ACase.NextStart) {
      const int32_t at = TextLength();
      Model.InsertSection(at);
      Main().InsertText(at + 1, u"B");
    }
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      TdxSection* section = Model.GetSection(i);
      section->Page()->SetWidth(2000);
      section->Page()->SetHeight(1000);
      section->Columns()->SetColumnCount(i == 0 ? ACase.Columns : 1);
      section->Columns()->SetSpace(20);
      if (i > 0) section->GeneralSettings()->SetStartType(*ACase.NextStart);
    }
    PlainParagraphs();
  }
  static std::string Placement(TdxDocumentLayout& ALayout) {
    std::string result;
    for (int32_t p = 0; p < ALayout.Pages().Count(); ++p) {
      result += (p > 0 ? " | page " : "page ") + std::to_string(p) + ":";
      const TdxPageAreaCollection& areas = ALayout.Pages()[p]->Areas();
      for (int32_t a = 0; a < areas.Count(); ++a) {
        result += " " + std::to_string(areas[a]->Bounds().Top) + " [";
        for (int32_t c = 0; c < areas[a]->Columns().Count(); ++c)
          result += (c > 0 ? " " : "") + std::to_string(areas[a]->Columns()[c]->Rows().Count());
        result += "]";
      }
    }
    return result;
  }
};

}  // namespace

// The columns of a section that a continuous section follows are balanced on its last page, and
// the next section starts below the tallest, as LibreOffice lays out the same DOCX: 9 rows in two
// columns are 5 and 4, 10 in three are 4, 4 and 2; 120 rows fill a page's two columns and
// share the next page's; a column break keeps the rows before it in their column. A section that
// a section on a new page follows, or that ends the document, fills its columns one after the
// other (LibreOffice does so too). The columns once filled the first one before the next.
TEST_P(TdxBalancedColumnsTest, ColumnsBeforeAContinuousSectionAreBalanced) {
  const TBalancedColumnsCase& c = GetParam();
  Build(c);
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(Placement(run->Layout), c.Expected);
  // Every column but the last ends where the area ends; the next section's area starts below the
  // rows of all of them.
  TdxPageCollection& pages = run->Layout.Pages();
  for (int32_t p = 0; p < pages.Count(); ++p)
    for (int32_t a = 0; a < pages[p]->Areas().Count(); ++a)
      for (int32_t k = 0; k < pages[p]->Areas()[a]->Columns().Count(); ++k)
        EXPECT_EQ(pages[p]->Areas()[a]->Columns()[k]->Bounds().Bottom, 1000) << p << " " << a << " " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, TdxBalancedColumnsTest,
    ::testing::Values(
        TBalancedColumnsCase{"TwoColumns", 2, 9, -1, S::Continuous, "page 0: 0 [5 4] 100 [1]"},
        TBalancedColumnsCase{"ThreeColumns", 3, 10, -1, S::Continuous, "page 0: 0 [4 4 2] 80 [1]"},
        TBalancedColumnsCase{"OneRow", 2, 1, -1, S::Continuous, "page 0: 0 [1] 20 [1]"},
        TBalancedColumnsCase{"OverflowsToASecondPage", 2, 120, -1, S::Continuous,
                             "page 0: 0 [50 50] | page 1: 0 [10 10] 200 [1]"},
        TBalancedColumnsCase{"ColumnBreak", 2, 12, 3, S::Continuous, "page 0: 0 [4 9] 180 [1]"},
        TBalancedColumnsCase{"NextPage", 2, 9, -1, S::NextPage, "page 0: 0 [9] | page 1: 0 [1]"},
        TBalancedColumnsCase{"LastSection", 2, 9, -1, std::nullopt, "page 0: 0 [9]"}),
    [](const ::testing::TestParamInfo<TBalancedColumnsCase>& AInfo) {
      return std::string(AInfo.param.Name);
    });

namespace {

// An edit near two section breaks that stand alone in their paragraphs after "cd": their marks
// stand at the end of the row of "cd". AAt and ALength: a deletion; AText: an insertion there.
struct TMarksAloneEditCase {
  const char* Name;
  int32_t At;
  int32_t Length;
  const char16_t* Text;
};

class TdxSectionMarksAloneEditTest : public TdxSectionBreakLayoutTest,
                                     public ::testing::WithParamInterface<TMarksAloneEditCase> {};

}  // namespace

// The row of "cd" is laid out again with the marks that follow it after the edit, as a fresh layout
// lays it out. Deleting both marks once cleared that row and laid out only the text after it ("cd"
// was shown nowhere); an edit at a mark left its box at the row's end beside the new one.
TEST_P(TdxSectionMarksAloneEditTest, LaysOutAsAFreshLayout) {
  const TMarksAloneEditCase& c = GetParam();
  SetPage(2000, 1000);
  Main().InsertPlainText(0, u"ab\rcd\ref");
  PlainParagraphs();
  Model.InsertSection(Paragraph(2)->LogPosition());
  Model.InsertSection(Paragraph(2)->LogPosition());
  for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
    Model.GetSection(i)->Page()->SetWidth(2000);
    Model.GetSection(i)->Page()->SetHeight(1000);
    if (i > 0) Model.GetSection(i)->GeneralSettings()->SetStartType(S::Continuous);
  }
  PlainParagraphs();
  ASSERT_EQ(Main().Paragraphs()->Count(), 5);
  const auto describe = [](TdxDocumentLayout& ALayout) {
    return DumpLayout(ALayout, {TdxLayoutDumpDetail::RowText, TdxLayoutDumpDetail::AreaBounds,
                                TdxLayoutDumpDetail::RowBounds, TdxLayoutDumpDetail::Boxes,
                                TdxLayoutDumpDetail::BoxBounds});
  };
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  int32_t changeEnd = c.At;
  if (c.Text != nullptr) {
    Main().InsertText(c.At, c.Text);
    changeEnd += static_cast<int32_t>(std::char_traits<char16_t>::length(c.Text));
  } else {
    Main().DeleteContent(c.At, c.Length, false);
  }
  PlainParagraphs();
  RelayoutAfterEdit(*run, Main(), c.At, changeEnd);
  ExpectSameLayout(describe(run->Layout), describe(FormatFresh()->Layout));
}

INSTANTIATE_TEST_SUITE_P(Edits, TdxSectionMarksAloneEditTest,
                         ::testing::Values(TMarksAloneEditCase{"BothMarksDeleted", 6, 2, nullptr},
                                           TMarksAloneEditCase{"SecondMarkDeleted", 7, 1, nullptr},
                                           TMarksAloneEditCase{"LetterBeforeTheSecondMark", 7, 0, u"x"}),
                         [](const ::testing::TestParamInfo<TMarksAloneEditCase>& AInfo) {
                           return std::string(AInfo.param.Name);
                         });

// Random edits around two section breaks alone in their paragraphs after a page's worth of
// rows, the sections continuous or each on a new page: after every edit the layout is a fresh
// layout's. Seeds 8 and 122 once lost the row before the marks when an edit took both away, and
// seed 122 then put back pages that named a section the edit had taken away (an internal error).
TEST_F(TdxSectionBreakLayoutTest, RandomEditsAroundSectionMarksAloneLayOutAsAFreshLayout) {
  SetPage(2000, 1000);
  for (uint32_t seed = 1; seed <= 130; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    String text;
    for (int32_t i = 0; i < 49; ++i) text += u"r\r";
    Main().InsertPlainText(0, text + u"abc def\rghi\rjkl mno\rpqr");
    PlainParagraphs();
    Model.InsertSection(Paragraph(50)->EndLogPosition() + 1);
    Model.InsertSection(Paragraph(51)->LogPosition());
    PlainParagraphs();
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      Model.GetSection(i)->Page()->SetWidth(2000);
      Model.GetSection(i)->Page()->SetHeight(1000);
      if (i > 0)
        Model.GetSection(i)->GeneralSettings()->SetStartType(seed % 2 == 1 ? S::Continuous : S::NextPage);
    }
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), seed);
    edits.AfterEdit = [this] { PlainParagraphs(); };
    edits.Place = [this](int32_t AAt) { return Paragraph(48)->LogPosition() + AAt % 30; };
    const auto describe = [](TdxDocumentLayout& ALayout) {
      return DumpLayout(ALayout, {TdxLayoutDumpDetail::RowText, TdxLayoutDumpDetail::AreaBounds,
                                  TdxLayoutDumpDetail::RowBounds, TdxLayoutDumpDetail::Boxes,
                                  TdxLayoutDumpDetail::BoxBounds});
    };
    edits.Run(*run, 30, {edits.InsertText(u"x"), edits.InsertParagraph(), edits.DeleteUpTo(2)}, describe);
    if (HasFatalFailure()) return;
  }
}

// Columns that begin below a section of one column on the page are balanced below it.
TEST_F(TdxBalancedColumnsTest, ColumnsBelowASectionOfOneColumnAreBalancedBelowIt) {
  Build(TBalancedColumnsCase{"Below", 2, 9, -1, S::Continuous, ""});
  Main().InsertText(0, u"A");
  Model.InsertSection(1);
  PlainParagraphs();
  ASSERT_EQ(Model.Sections()->Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    TdxSection* section = Model.GetSection(i);
    section->Page()->SetWidth(2000);
    section->Page()->SetHeight(1000);
    section->Columns()->SetColumnCount(i == 1 ? 2 : 1);
    section->Columns()->SetSpace(20);
    if (i > 0) section->GeneralSettings()->SetStartType(S::Continuous);
  }
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(Placement(run->Layout), "page 0: 0 [1] 20 [5 4] 120 [1]");
}

// Edits that come while the columns are being balanced, as keys typed faster than the layout: each
// edit's layout stops after a few rows, the next edit comes, and the layout laid out to the end at
// last is a fresh layout's.
TEST_F(TdxBalancedColumnsTest, EditsDuringTheBalancingEndAsAFreshLayout) {
  Build(TBalancedColumnsCase{"Interrupted", 2, 70, -1, S::Continuous, ""});
  const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  std::mt19937 random(11);
  const auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  for (int32_t step = 0; step < 40; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int32_t at =
        pick(0, Main().Paragraphs()->GetItem(Main().Paragraphs()->Count() - 3)->EndLogPosition());
    if (step % 3 == 2) {
      Main().InsertParagraph(at);
    } else {
      Main().InsertText(at, u"x");
    }
    PlainParagraphs();
    RelayoutAfterEdit(*run, Main(), at, at + 1, pick(1, 60));
  }
  run->Formatter.FormatToEnd();
  ASSERT_GT(run->Controller.ColumnBalancing().TrialCount(), 0);
  const auto describe = [](TdxDocumentLayout& ALayout) {
    return DumpLayout(ALayout, {TdxLayoutDumpDetail::RowText, TdxLayoutDumpDetail::AreaBounds,
                                TdxLayoutDumpDetail::ColumnBounds, TdxLayoutDumpDetail::RowBounds});
  };
  ExpectSameLayout(describe(run->Layout), describe(FormatFresh()->Layout));
}

// Balanced columns of 96 rows, 48 in each, before a continuous section: an edit in a paragraph
// of one of them, laid out again, gives the columns of a fresh layout. Rows added in the second
// column move rows back into the first, whose room was cut at the balanced height: laid out from
// the second column on, the first would keep its 48 rows and the second run over the page.
TEST_F(TdxBalancedColumnsTest, AnEditInBalancedColumnsLaysThemOutAsAFreshLayout) {
  struct TEditCase {
    const char* Name;
    int32_t Paragraph;     // the edit is at the end of its text
    const char16_t* Text;  // inserted; none: the paragraph's mark and the next paragraph go
    const char* Expected;
  };
  const TEditCase cases[] = {
      {"rows added in the second column", 80, u"\r\r\r", "page 0: 0 [50 49] | page 1: 0 [1]"},
      {"rows added in the first column", 10, u"\r\r\r", "page 0: 0 [50 49] | page 1: 0 [1]"},
      {"a row taken from the second column", 80, nullptr, "page 0: 0 [48 47] 960 [1]"},
      {"a letter in the second column", 60, u"x", "page 0: 0 [48 48] 960 [1]"}};
  for (const TEditCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    Build(TBalancedColumnsCase{"Edited", 2, 96, -1, S::Continuous, ""});
    ASSERT_EQ(Model.Sections()->Count(), 2);
    const std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    ASSERT_EQ(Placement(run->Layout), "page 0: 0 [48 48] 960 [1]");
    const int32_t at = Paragraph(c.Paragraph)->EndLogPosition();
    if (c.Text != nullptr) {
      Main().InsertPlainText(at, c.Text);
    } else {
      Main().DeleteContent(at, Paragraph(c.Paragraph + 1)->EndLogPosition() - at, false);
    }
    PlainParagraphs();
    RelayoutAfterEdit(*run, Main(), at, at + 1);
    const auto describe = [](TdxDocumentLayout& ALayout) {
      return DumpLayout(ALayout, {TdxLayoutDumpDetail::RowText, TdxLayoutDumpDetail::AreaBounds,
                                  TdxLayoutDumpDetail::ColumnBounds, TdxLayoutDumpDetail::RowBounds});
    };
    EXPECT_EQ(Placement(run->Layout), c.Expected);
    ExpectSameLayout(describe(run->Layout), describe(FormatFresh()->Layout));
  }
}
