#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/LineNumberBoxes.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// The line-number boxes of every page, as the layout dump shows them.
std::string DumpNumbers(TdxDocumentLayout& ALayout) {
  return LayoutDumpExcerpt(DumpLayout(ALayout, {TdxLayoutDumpDetail::LineNumbers}), {"page", "number"});
}

// Pages of AWidth by AHeight twips with a left margin of 1000, in twips that are layout units,
// single-spaced paragraphs of rows 20 high; ten characters of 10 fit a row.
class TdxLineNumberBoxesTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1100, 100000);
  }
  void SetPage(int32_t AWidth, int32_t AHeight) { TdxTwipLayoutFixture::SetPage(AWidth, AHeight, {1000}); }
  void Numbering(int32_t AStep, TdxRichEditLineNumberingRestart ARestart, int32_t ADistance = 200,
                 int32_t AStart = 1) {
    TdxSectionLineNumbering* numbering = Model.GetSection(0)->LineNumbering();
    numbering->SetStep(AStep);
    numbering->SetNumberingRestartType(ARestart);
    numbering->SetDistance(ADistance);
    numbering->SetStartingLineNumber(AStart);
  }
  // AParagraphs paragraphs of one row each ("a" to ...).
  void Paragraphs(int32_t ACount) {
    String text;
    for (int32_t p = 0; p < ACount; ++p) {
      if (p > 0) text += u'\r';
      text += static_cast<Char>(u'a' + p % 26);
    }
    Main().InsertPlainText(0, text);
    PlainParagraphs();
  }
};

}  // namespace

TEST_F(TdxLineNumberBoxesTest, StepFiveShowsFiveOnRowFiveAndTenOnRowTen) {
  Numbering(5, TdxRichEditLineNumberingRestart::NewSection);
  Paragraphs(12);
  // Right-aligned 200 left of the column at 1000; the rows are 20 high.
  EXPECT_EQ(DumpNumbers(FormatFresh()->Layout),
            "page 0 | number \"5\" (790,80,800,100) | number \"10\" (780,180,800,200)");
}

TEST_F(TdxLineNumberBoxesTest, SuppressedParagraphsNeitherShowNorCountANumber) {
  Numbering(1, TdxRichEditLineNumberingRestart::NewSection);
  Paragraphs(4);
  Paragraph(1)->ParagraphProperties()->SetSuppressLineNumbers(true);
  EXPECT_EQ(
      DumpNumbers(FormatFresh()->Layout),
      "page 0 | number \"1\" (790,0,800,20) | number \"2\" (790,40,800,60) | number \"3\" (790,60,800,80)");
}

TEST_F(TdxLineNumberBoxesTest, NumbersRestartPerPageOrSectionOrContinue) {
  struct TCase {
    TdxRichEditLineNumberingRestart Restart;
    int32_t Start;
    const char* Numbers;
  };
  const std::vector<TCase> cases = {
      {TdxRichEditLineNumberingRestart::NewPage, 1,
       "page 0 | number \"1\" (790,0,800,20) | number \"2\" (790,20,800,40) | number \"3\" (790,40,800,60) | "
       "page 1 | number \"1\" (790,0,800,20) | number \"2\" (790,20,800,40)"},
      {TdxRichEditLineNumberingRestart::NewSection, 1,
       "page 0 | number \"1\" (790,0,800,20) | number \"2\" (790,20,800,40) | number \"3\" (790,40,800,60) | "
       "page 1 | number \"4\" (790,0,800,20) | number \"5\" (790,20,800,40)"},
      {TdxRichEditLineNumberingRestart::Continuous, 1,
       "page 0 | number \"1\" (790,0,800,20) | number \"2\" (790,20,800,40) | number \"3\" (790,40,800,60) | "
       "page 1 | number \"4\" (790,0,800,20) | number \"5\" (790,20,800,40)"},
      // Each page starts again from the section's first number.
      {TdxRichEditLineNumberingRestart::NewPage, 8,
       "page 0 | number \"8\" (790,0,800,20) | number \"9\" (790,20,800,40) | number \"10\" (780,40,800,60) "
       "| page 1 | number \"8\" (790,0,800,20) | number \"9\" (790,20,800,40)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Restart));
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(1100, 60);  // three rows a page
    Numbering(1, c.Restart, 200, c.Start);
    Paragraphs(5);
    EXPECT_EQ(DumpNumbers(FormatFresh()->Layout), c.Numbers);
  }
}

TEST_F(TdxLineNumberBoxesTest, WithoutADistanceNumbersStandAQuarterInchLeftOfTheColumn) {
  Numbering(1, TdxRichEditLineNumberingRestart::NewSection, 0);
  Paragraphs(1);
  // 75 documents are 360 twips.
  EXPECT_EQ(DumpNumbers(FormatFresh()->Layout), "page 0 | number \"1\" (630,0,640,20)");
}

TEST_F(TdxLineNumberBoxesTest, NoStepMeansNoNumbers) {
  Numbering(0, TdxRichEditLineNumberingRestart::NewSection);
  Paragraphs(3);
  EXPECT_EQ(DumpNumbers(FormatFresh()->Layout), "page 0");
}

TEST_F(TdxLineNumberBoxesTest, TheFinalPassPutsEachNumberOnItsRowsBaseline) {
  Numbering(1, TdxRichEditLineNumberingRestart::NewSection);
  Paragraphs(2);
  // The first row's box includes the paragraph's space before, so its number, made over the
  // whole row, must move down to the text.
  Paragraph(0)->ParagraphProperties()->SetSpacingBefore(100);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const TdxBoxCollection& numbers = run->Layout.Pages()[0]->Areas()[0]->LineNumbers();
  ASSERT_EQ(numbers.Count(), 2);
  std::vector<int32_t> heights;
  for (int32_t i = 0; i < numbers.Count(); ++i) heights.push_back(numbers[i]->Bounds().Height());
  TdxParagraphFinalFormatter final(&run->Layout);
  final.FormatPages(run->Layout.Pages());
  for (int32_t i = 0; i < numbers.Count(); ++i) {
    SCOPED_TRACE(i);
    const auto* box = static_cast<const TdxLineNumberBox*>(numbers[i]);
    const TdxRow* row = box->Row();
    EXPECT_EQ(box->Bounds().Top, row->Bounds().Top + row->BaseLineOffset() - Fonts->Fixed().Ascent);
    EXPECT_EQ(box->Bounds().Height(), heights[static_cast<size_t>(i)]);
    EXPECT_EQ(box->Bounds().Right, 800);
  }
  const auto* first = static_cast<const TdxLineNumberBox*>(numbers[0]);
  EXPECT_GE(first->Bounds().Top, first->Row()->Bounds().Top + 100);
}

TEST_F(TdxLineNumberBoxesTest, TheNumbersTakeTheLineNumberStyleAndFollowTheFirstParagraph) {
  TdxLineNumberCommonRun* run = Model.LineNumberRun();
  ASSERT_NE(run, nullptr);
  const int32_t style = Model.CharacterStyles()->GetStyleIndexByName(u"Line Number");
  EXPECT_EQ(run->CharacterStyleIndex(), style >= 0 ? style : 0);
  EXPECT_EQ(run->Paragraph(), Main().Paragraphs()->First());
  // The same run while its paragraph stays the first one.
  Main().InsertPlainText(0, u"ab");
  EXPECT_EQ(Model.LineNumberRun(), run);
  // Paragraphs inserted before it: the run moves to whichever paragraph is first now.
  Main().InsertPlainText(0, u"x\ry\r");
  EXPECT_EQ(Model.LineNumberRun()->Paragraph(), Main().Paragraphs()->First());
  Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
  EXPECT_EQ(Model.LineNumberRun()->Paragraph(), Main().Paragraphs()->First());
}

// Typing into a numbered document, resetting from the edit and formatting again gives the
// numbers a fresh layout gives; the pages kept aside and put back keep numbers that still hold.
TEST_F(TdxLineNumberBoxesTest, RandomEditsNumberRowsAsAFreshLayout) {
  for (const TdxRichEditLineNumberingRestart restart :
       {TdxRichEditLineNumberingRestart::Continuous, TdxRichEditLineNumberingRestart::NewPage}) {
    ForEachRandomSeed({5u, 23u}, [&](uint32_t ASeed) {
      Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
      SetPage(1100, 100);  // ten characters a row, five rows a page
      Numbering(2, restart);
      TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
      const String text = edits.Words(14, 3, 6);
      Main().InsertPlainText(0, text);
      PlainParagraphs();
      std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
      edits.AfterEdit = [&] { PlainParagraphs(); };
      edits.Check = [](TdxFormattingRun& ARun, const std::string&) {
        // Every number stands on a row of its own page.
        TdxPageCollection& pages = ARun.Layout.Pages();
        for (int32_t p = 0; p < pages.Count(); ++p) {
          const TdxBoxCollection& numbers = pages[p]->Areas()[0]->LineNumbers();
          const TdxRowCollection& rows = pages[p]->Areas()[0]->Columns()[0]->Rows();
          for (int32_t i = 0; i < numbers.Count(); ++i) {
            const TdxRow* row = static_cast<const TdxLineNumberBox*>(numbers[i])->Row();
            bool found = false;
            for (int32_t r = 0; r < rows.Count() && !found; ++r) found = rows[r] == row;
            ASSERT_TRUE(found) << "page " << p << " number " << i;
          }
        }
      };
      edits.Run(*run, 25, {edits.InsertText(u"xy"), edits.InsertParagraph(), edits.DeleteUpTo(4)},
                [](TdxDocumentLayout& ALayout) { return DumpLayout(ALayout); });
      EXPECT_GT(edits.Restores(), 0);
    });
  }
}

// The document makes its line-number run anew when the first paragraph changes; numbers laid out
// before still find their font, through the run the document holds now.
TEST_F(TdxLineNumberBoxesTest, NumbersLaidOutBeforeTheFirstParagraphChangesUseTheDocumentsRunOfNow) {
  Numbering(1, TdxRichEditLineNumberingRestart::NewSection);
  Paragraphs(3);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const TdxBoxCollection& numbers = run->Layout.Pages()[0]->Areas()[0]->LineNumbers();
  ASSERT_EQ(numbers.Count(), 3);
  for (const String& edit : {String(u"x\r"), String(u"y\rz\r")}) {
    Main().InsertPlainText(0, edit);
    PlainParagraphs();
    TdxLineNumberCommonRun* now = Model.LineNumberRun();
    ASSERT_EQ(now->Paragraph(), Main().Paragraphs()->First());
    for (int32_t i = 0; i < numbers.Count(); ++i) {
      SCOPED_TRACE(i);
      TdxBox* box = numbers[i];
      EXPECT_EQ(box->GetRun(&Main()), now);
      EXPECT_EQ(box->CalcAscentAndFree(&Main()), Fonts->Fixed().Ascent);
    }
  }
}
