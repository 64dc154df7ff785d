#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/layout/BoxFormatterStates.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/tests/HyphenationServiceDouble.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

using D = TdxLayoutDumpDetail;

// The rows of every page as the layout dump shows them: their boxes, and with ABounds their
// rectangles and line numbers and the boxes' edges too.
std::string DumpRows(TdxDocumentLayout& ALayout, bool ABounds = false) {
  TdxLayoutDumpDetails details{D::Boxes};
  if (ABounds) details += {D::RowBounds, D::LineNumbers, D::BoxBounds};
  return LayoutDumpExcerpt(DumpLayout(ALayout, details), {"page", "row"});
}

// A one-section document whose page is AWidth wide without margins, in twips that are layout
// units, with single-spaced paragraphs and no spacing between them.
class TdxParagraphBoxFormatterTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(100, 100000);
  }
  void SetText(const String& AText) {
    if (!AText.empty()) Main().InsertPlainText(0, AText);
    PlainParagraphs();
  }
  void Hyphenate(std::map<String, std::vector<int32_t>> ABreaks) {
    auto service = std::make_shared<TdxHyphenationServiceDouble>();
    service->Breaks = std::move(ABreaks);
    Model.AddService<IdxHyphenationService>(service);
    Model.DocumentProperties()->SetHyphenateDocument(true);
  }
  // Lays the document out from scratch; the runs' boxes are measured anew.
  std::string Rows(const String& AText) {
    SetText(AText);
    return DumpRows(FormatFresh()->Layout);
  }

  // A symbol in a font of its own, as the symbol dialog inserts it: a run of its own, in a taller
  // font, splits the run it lands in.
  TdxRandomLayoutEdits::TEdit SymbolEdit() {
    return [this](int32_t AAt, int32_t) -> std::optional<int32_t> {
      Main().InsertText(AAt, u"\u03A9");
      TdxRunFontSizePropertyModifier size(20);
      Main().ApplyCharacterFormatting(AAt, 1, size);
      return AAt + 1;
    };
  }
  // Bold over a few characters: the runs split, the boxes stay as wide.
  TdxRandomLayoutEdits::TEdit BoldEdit(TdxRandomLayoutEdits& AEdits) {
    return [this, &AEdits](int32_t AAt, int32_t AEnd) -> std::optional<int32_t> {
      if (AAt >= AEnd) return std::nullopt;
      const int32_t length = std::min(AEdits.Pick(1, 8), AEnd - AAt);
      TdxRunFontBoldModifier modifier(true);
      Main().ApplyCharacterFormatting(AAt, length, modifier);
      return AAt + length;
    };
  }
};

}  // namespace

TEST_F(TdxParagraphBoxFormatterTest, RowsOfWordsDashesSpacesAndBreaks) {
  struct TCase {
    const char16_t* Text;
    int32_t Width;
    const char* Rows;
  };
  const std::vector<TCase> cases = {
      // An empty paragraph is one row holding its mark.
      {u"", 100, "page 0 | row: Mark 0.0-0.0"},
      // Dashes after text are boxes of their own; a run of dashes after them is one box.
      {u"a--b", 100, "page 0 | row: Text 0.0-0.0 Text 0.1-0.1 Text 0.2-0.2 Text 0.3-0.3 Mark 1.0-1.0"},
      // A word that does not fit after another moves whole to the next row; the space stays.
      {u"aaa bbbbbb", 80, "page 0 | row: Text 0.0-0.2 Space 0.3-0.3 | row: Text 0.4-0.9 Mark 1.0-1.0"},
      // Spaces never make a row overflow: they stay at the end of the row they follow.
      {u"aaaa      bb", 50, "page 0 | row: Text 0.0-0.3 Space 0.4-0.9 | row: Text 0.10-0.11 Mark 1.0-1.0"},
      // A word wider than an empty row is cut at the last character that fits.
      {u"abcdefghijklmnopqrstuvwxy", 100,
       "page 0 | row: Text 0.0-0.9 | row: Text 0.10-0.19 | row: Text 0.20-0.24 Mark 1.0-1.0"},
      // A character wider than the row is still placed, alone on its row.
      {u"ab", 5, "page 0 | row: Text 0.0-0.0 | row: Text 0.1-0.1 Mark 1.0-1.0"},
      // Line and page breaks end their rows; the page break moves the rest to the next page.
      {u"ab\vcd", 100, "page 0 | row: Text 0.0-0.1 Line 0.2-0.2 | row: Text 0.3-0.4 Mark 1.0-1.0"},
      {u"ab\fcd", 100, "page 0 | row: Text 0.0-0.1 Page 0.2-0.2 | page 1 | row: Text 0.3-0.4 Mark 1.0-1.0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text)));
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(c.Width, 100000);
    EXPECT_EQ(Rows(c.Text), c.Rows);
  }
}

namespace {

class TdxNarrowCharactersTest : public TdxParagraphBoxFormatterTest {
 protected:
  TdxFixedFontMetrics FontMetrics() const override {
    TdxFixedFontMetrics metrics;
    metrics.CharWidth = 1;
    return metrics;
  }
};

}  // namespace

TEST_F(TdxNarrowCharactersTest, AVeryLongWordIsCollectedInBoxesOf3001Characters) {
  SetPage(10000, 100000);
  EXPECT_EQ(Rows(String(4000, u'w')), "page 0 | row: Text 0.0-0.3000 Text 0.3001-0.3999 Mark 1.0-1.0");
}

// A word longer than every limit of 16 bits (the measured text's, a count of rows or boxes) is
// laid out whole: its rows follow one another without a gap from its first character to the
// paragraph mark, and twice the word takes twice the pages.
TEST_F(TdxNarrowCharactersTest, AWordOfTensOfThousandsOfCharactersIsLaidOutWhole) {
  struct TLaidOut {
    int32_t Pages = 0;
    int32_t Characters = 0;
  };
  const auto layOut = [this](int32_t ALength) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetText(String(static_cast<size_t>(ALength), u'w'));
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    TLaidOut result;
    result.Pages = run->Layout.Pages().Count();
    for (int32_t p = 0; p < result.Pages; ++p) {
      const TdxRowCollection& rows = run->Layout.Pages()[p]->GetLastColumn()->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        const int32_t first = rows[r]->GetFirstPosition(&Main()).LogPosition();
        EXPECT_EQ(first, result.Characters) << "page " << p << ", row " << r;
        result.Characters = rows[r]->GetLastPosition(&Main()).LogPosition() + 1;
      }
    }
    return result;
  };
  // 1,000 characters a row, 20 rows of the fixed font's 20 a page: 66 rows on 4 pages, 132 on 7.
  SetPage(1000, 400);
  const TLaidOut once = layOut(65500);
  EXPECT_EQ(once.Characters, 65501);  // the word and its paragraph mark
  const TLaidOut twice = layOut(131000);
  EXPECT_EQ(twice.Characters, 131001);
  EXPECT_EQ(once.Pages, 4);
  EXPECT_EQ(twice.Pages, 7);
}

TEST_F(TdxParagraphBoxFormatterTest, AWordIsHyphenatedAtTheLastPointWhoseSyllableAndHyphenFit) {
  // "bbb-" fits after "aaa " in 85; "bbbbbb" would not.
  Hyphenate({{u"bbbbbb", {4}}});
  SetPage(85, 100000);
  EXPECT_EQ(Rows(u"aaa bbbbbb"),
            "page 0 | row: Text 0.0-0.2 Space 0.3-0.3 Text 0.4-0.6 Hyphen 0.6-0.6 | row: Text 0.7-0.9 Mark "
            "1.0-1.0");
}

TEST_F(TdxParagraphBoxFormatterTest, WithoutHyphenationPointsAWordMovesWholeOrSplits) {
  struct TCase {
    const char16_t* Text;
    int32_t Width;
    const char* Rows;
  };
  Hyphenate({});
  const std::vector<TCase> cases = {
      // Not even the first syllable fits after other content: the word moves to the next row.
      {u"aaa bbbbbb", 85, "page 0 | row: Text 0.0-0.2 Space 0.3-0.3 | row: Text 0.4-0.9 Mark 1.0-1.0"},
      // A word starting an empty row is cut at the last character that fits.
      {u"abcdefghijkl", 50,
       "page 0 | row: Text 0.0-0.4 | row: Text 0.5-0.9 | row: Text 0.10-0.11 Mark 1.0-1.0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(c.Width, 100000);
    EXPECT_EQ(Rows(c.Text), c.Rows);
  }
}

TEST_F(TdxParagraphBoxFormatterTest, AWordWhoseLastPieceClosedARowDoesNotSendLaterWordsToNewRows) {
  // Characters are 10 wide and the row 5: the last character of "a" is placed alone and closes
  // its row. That decision belongs to "a" only: the hyphenation state forgets it afterwards.
  Hyphenate({});
  SetPage(5, 100000);
  SetText(u"a b");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(DumpRows(run->Layout),
            "page 0 | row: Text 0.0-0.0 | row: Space 0.1-0.1 | row: Text 0.2-0.2 Mark 1.0-1.0");
  auto* hyphenation = static_cast<TdxStateRowEmptyHyphenation*>(
      run->Formatter.ParagraphFormatter()->GetState(TdxParagraphBoxFormatterState::RowEmptyHyphenation));
  EXPECT_FALSE(hyphenation->SwitchToRowEmpty());
}

TEST_F(TdxParagraphBoxFormatterTest, RowsThatDoNotFitTheColumnMoveToTheNextPage) {
  // Rows are 20 high, five fit a page of 100.
  SetPage(100, 100);
  String text;
  for (int32_t i = 0; i < 12; ++i) text += u"aaaa bbbb ";
  SetText(text);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const TdxPageCollection& pages = run->Layout.Pages();
  ASSERT_EQ(pages.Count(), 3);
  int32_t rows = 0;
  for (int32_t p = 0; p < pages.Count(); ++p) {
    const TdxRowCollection& column = pages[p]->GetLastColumn()->Rows();
    rows += column.Count();
    for (int32_t r = 0; r < column.Count(); ++r) {
      EXPECT_LE(column[r]->Bounds().Bottom, pages[p]->ClientBounds().Bottom) << p << " " << r;
      EXPECT_EQ(column[r]->Boxes()[0]->StartPos().Offset, (p * 5 + r) * 10) << p << " " << r;
    }
  }
  EXPECT_EQ(rows, 12);
  EXPECT_TRUE(pages.Last()->PrimaryFormattingComplete());
  EXPECT_EQ(run->Controller.DocumentPageCount(), 3);
}

TEST_F(TdxParagraphBoxFormatterTest, StatesThatCannotBeEnteredAndAMissingRowsControllerAreRefused) {
  SetText(u"ab");
  auto run = std::make_unique<TdxFormattingRun>(Model, Main(), Measurer.get());
  TdxParagraphBoxFormatter& formatter = *run->Formatter.ParagraphFormatter();
  for (TdxParagraphBoxFormatterState state : {TdxParagraphBoxFormatterState::RowTextSplitFloatingObject,
                                              TdxParagraphBoxFormatterState::ParagraphFrame,
                                              TdxParagraphBoxFormatterState::ContinueFromParagraph}) {
    SCOPED_TRACE(static_cast<int>(state));
    EXPECT_THROW_MESSAGE(formatter.ChangeState(state), EdxRichEditException, u"An internal error occurred");
  }
  EXPECT_THROW_MESSAGE(TdxParagraphBoxFormatter(&Main(), nullptr, Measurer.get()), EdxRichEditException,
                       u"'nil' is not a valid value for 'rowsController'");
}

TEST_F(TdxParagraphBoxFormatterTest, FormattingAgainAfterTheEndFinishesAgain) {
  SetText(u"ab\rcd");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  int32_t completions = 0;
  run->Controller.PageFormattingComplete.Subscribe([&](const TdxPageFormattingCompleteEventArgs& AArgs) {
    if (AArgs.DocumentFormattingComplete()) ++completions;
  });
  // A call after Finish finishes again and tells the completion again.
  EXPECT_EQ(run->Formatter.FormatNextRow().FormattingProcess, TdxFormattingProcess::Finish);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(DumpRows(run->Layout),
            "page 0 | row: Text 0.0-0.1 Mark 1.0-1.0 | row: Text 2.0-2.1 Mark 3.0-3.0");
}

// Typing into a laid-out document, resetting from the edit as the editing control does, and
// formatting again must give the layout a fresh formatting run gives, box for box.
TEST_F(TdxParagraphBoxFormatterTest, RandomEditsLayOutIncrementallyAsAFreshLayout) {
  ForEachRandomSeed({3u, 17u, 29u, 41u, 53u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    if (ASeed > 40) {
      // The later seeds hyphenate: words of one repeated letter break after every second one.
      std::map<String, std::vector<int32_t>> breaks;
      for (Char letter = u'a'; letter <= u'f'; ++letter)
        for (size_t length = 3; length <= 9; ++length) breaks[String(length, letter)] = {3, 5, 7};
      Hyphenate(breaks);
    }
    SetPage(120, 100);  // twelve characters a row, five rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    const String text = edits.Words(16, 6, 7);
    SetText(text);
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    int32_t hyphenatedRows = 0;
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.Check = [&](TdxFormattingRun&, const std::string& AIncremental) {
      for (size_t found = AIncremental.find("Hyphen "); found != std::string::npos;
           found = AIncremental.find("Hyphen ", found + 1))
        ++hyphenatedRows;
    };
    edits.Run(*run, 30,
              {edits.InsertText(u"xy"), edits.InsertText(u" "), edits.InsertParagraph(), edits.DeleteUpTo(4)},
              [](TdxDocumentLayout& ALayout) { return DumpRows(ALayout, true); });
    EXPECT_GT(edits.Restores(), 0);
    EXPECT_EQ(hyphenatedRows > 0, ASeed > 40);
  });
}

// Edits between fresh layouts re-lay out on the boxes the paragraphs kept, which rows of the
// pages put back share; a page read in between (as painting reads it) moves its boxes to the
// edit while its paragraphs keep theirs. Paragraphs span pages, so a page holds both moved and
// unmoved rows of one paragraph.
TEST_F(TdxParagraphBoxFormatterTest, RandomEditsOnKeptBoxesLayOutIncrementallyAsAFreshLayout) {
  ForEachRandomSeed({61u, 73u, 89u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(120, 100);  // twelve characters a row, five rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    SetText(edits.Words(12, 10, 6));
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.AfterRelayout = [&](TdxFormattingRun& ARun) {
      TdxPageCollection& pages = ARun.Layout.Pages();
      const TdxPage* page = pages[edits.Pick(0, pages.Count() - 1)];
      for (int32_t a = 0; a < page->Areas().Count(); ++a)
        for (int32_t c = 0; c < page->Areas()[a]->Columns().Count(); ++c)
          EXPECT_FALSE(page->Areas()[a]->Columns()[c]->Rows().Empty());
    };
    edits.FreshEvery = 6;
    edits.Run(*run, 36,
              {edits.InsertText(u"xy"), edits.InsertText(u" "), edits.InsertParagraph(), edits.DeleteUpTo(4)},
              [](TdxDocumentLayout& ALayout) { return DumpRows(ALayout, true); });
    EXPECT_GT(edits.Restores(), 0);
  });
}

// Edits inside paragraphs of many rows, which cross pages: letters, spaces (a row split), a word
// longer than a row, deletions (a word pulled up to the row above, rows joined), Enter, a symbol
// in a taller font of its own and bold over a few characters (runs split). An
// edit inside one paragraph lays it out again from the row before the one it changed, keeping
// the rows above; the layout stays a fresh layout's.
TEST_F(TdxParagraphBoxFormatterTest, EditsInsideLongParagraphsLayOutFromTheirRowAsAFreshLayout) {
  int32_t fromRow = 0;
  ForEachRandomSeed({5u, 23u, 47u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(120, 100);  // twelve characters a row, five rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    SetText(edits.Words(3, 50, 6));  // three paragraphs of about twenty rows
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    edits.AfterEdit = [&] { PlainParagraphs(); };
    const TdxRandomLayoutEdits::TEdit symbol = SymbolEdit();
    const TdxRandomLayoutEdits::TEdit bold = BoldEdit(edits);
    edits.Run(*run, 60,
              {edits.InsertText(u"x"), edits.InsertText(u" "), edits.InsertText(u"x y"),
               edits.InsertText(u"abcdefghijklmnop"), edits.DeleteUpTo(1), edits.DeleteUpTo(9),
               edits.InsertParagraph(), symbol, bold},
              [](TdxDocumentLayout& ALayout) { return DumpRows(ALayout, true); });
    fromRow += edits.RowRestarts();
  });
  EXPECT_GT(fromRow, 30);
}

namespace {

// As the view does: the pages the layout completed get their final formatting, the page an edit
// laid out again in part (the controller's, when given) only in its new rows.
void FinallyFormat(TdxDocumentLayout& ALayout, TdxDocumentFormattingController* AController) {
  TdxParagraphFinalFormatter formatter(&ALayout);
  int32_t first = 0;
  int32_t end = 0;
  if (AController)
    if (TdxPage* page = AController->TakePartlyNewPage(first, end))
      formatter.SetPartlyNewPage(page, first, end);
  formatter.FormatPendingPages(ALayout.Pages());
}

}  // namespace

// Edits inside long paragraphs, most of which end on the page of the edit: once a row laid out
// again ends where one of the paragraph's rows ended, with the same boxes moved by the edit, the
// paragraph's rows after it stand again showing its new boxes, and the rows and pages after the
// paragraph follow. Letters, spaces, a word longer than a row, deletions, a tab, a line break, a
// symbol in a taller font and bold over a few characters (runs split), in paragraphs that hold
// tabs, line breaks and a run in a larger font, aligned left, justified, centred and right. The
// pages the layout completes are finally formatted after each step (the edited page only in its
// new rows, as the view formats it); the layout stays a fresh layout's, finally formatted too, and
// the paragraph's rest is taken from its rows in many steps.
TEST_F(TdxParagraphBoxFormatterTest, EditsInsideLongParagraphsTakeTheRestFromTheirRowsAsAFreshLayout) {
  int32_t steps = 0;
  int32_t restored = 0;
  ForEachRandomSeed({13u, 37u, 59u, 97u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(120, 800);  // twelve characters a row, forty rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    SetText(edits.Words(8, 36, 6));  // eight paragraphs of about fifteen rows
    // Each paragraph holds a tab, a line break and a few characters in a larger font.
    for (int32_t p = Main().Paragraphs()->Count() - 1; p >= 0; --p) {
      const int32_t at = Paragraph(p)->LogPosition();
      Main().InsertText(at + 60, u"\t");
      Main().InsertText(at + 30, u"\v");
      TdxRunFontSizePropertyModifier size(16);
      Main().ApplyCharacterFormatting(at + 100, 3, size);
    }
    PlainParagraphs();
    using A = TdxRichEditParagraphAlignment;
    const A alignments[] = {A::Left, A::Justify, A::Center, A::Right};
    for (int32_t p = 0; p < Main().Paragraphs()->Count(); ++p)
      Paragraph(p)->ParagraphProperties()->SetAlignment(alignments[p % 4]);
    EXPECT_EQ(FormatFresh()->Controller.ParagraphRowRestoreCount(), 0);
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    FinallyFormat(run->Layout, &run->Controller);
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.AfterRelayout = [&](TdxFormattingRun& ARun) { FinallyFormat(ARun.Layout, &ARun.Controller); };
    const TdxRandomLayoutEdits::TEdit symbol = SymbolEdit();
    const TdxRandomLayoutEdits::TEdit bold = BoldEdit(edits);
    edits.Run(
        *run, 50,
        {edits.InsertText(u"x"), edits.InsertText(u"x"), edits.InsertText(u" "), edits.InsertText(u"xy z"),
         edits.InsertText(u"abcdefghijklmnop"), edits.InsertText(u"\t"), edits.InsertText(u"\v"),
         edits.DeleteUpTo(1), edits.DeleteUpTo(1), edits.DeleteUpTo(6), symbol, bold},
        [&](TdxDocumentLayout& ALayout) {
          FinallyFormat(ALayout, nullptr);  // the fresh layout; the live one is formatted already
          return DumpRows(ALayout, true);
        });
    steps += 50;
    restored += run->Controller.ParagraphRowRestoreCount();
  });
  EXPECT_GT(restored, steps / 5);
}

// The same edits inside the long paragraphs of a report: a bold word and a Cyrillic one every few
// words (a few runs a row), the page number in the footer, and a second section on wider pages
// holding the last paragraphs, the last of which ends the document and is edited every other step.
// The layout stays a fresh layout's, finally formatted too, and the rest of a paragraph is taken
// from its rows in some steps (fewer than in the paragraphs above: rows of these words seldom end
// again as they ended).
TEST_F(TdxParagraphBoxFormatterTest,
       EditsInsideTheLongParagraphsOfAReportTakeTheRestFromTheirRowsAsAFreshLayout) {
  int32_t restored = 0;
  TdxSectionFooters& footers = *Model.GetSection(0)->Footers();
  footers.Add(TdxRichEditHeaderFooterType::Odd);
  auto& footer =
      *static_cast<TdxPieceTable*>(footers.GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  footer.InsertPlainText(0, u"Page ");
  PlainParagraphs(footer);
  const TdxPageFieldResultFormatting page(std::nullopt, {});
  Model.RunInUpdate([&] { footer.InsertLayoutDependentTextRun(0, 5, &page); });
  ForEachRandomSeed({19u, 43u, 71u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    ASSERT_EQ(Model.Sections()->Count(), 1);  // the break went with the text
    SetPage(120, 800);                        // twelve characters a row, forty rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    // Words of one to six letters; every fifth one bold, every fifth one Cyrillic.
    String text;
    std::vector<std::pair<int32_t, int32_t>> bold;  // start, length
    for (int32_t p = 0; p < 6; ++p) {
      if (p > 0) text += u'\r';
      for (int32_t w = 0; w < 36; ++w) {
        const int32_t length = edits.Pick(1, 6);
        if (w % 5 == 1) bold.emplace_back(static_cast<int32_t>(text.size()), length);
        text +=
            String(static_cast<size_t>(length), w % 5 == 3 ? u'\u0436' : static_cast<Char>(u'a' + w % 26));
        text += u' ';
      }
    }
    SetText(text);
    for (const auto& [start, length] : bold) {
      TdxRunFontBoldModifier modifier(true);
      Main().ApplyCharacterFormatting(start, length, modifier);
    }
    Model.InsertSection(Paragraph(2)->EndLogPosition());  // paragraph 3 is new
    PlainParagraphs();
    Model.GetSection(1)->Page()->SetWidth(180);
    Model.GetSection(1)->Page()->SetHeight(800);
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    FinallyFormat(run->Layout, &run->Controller);
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.AfterRelayout = [&](TdxFormattingRun& ARun) { FinallyFormat(ARun.Layout, &ARun.Controller); };
    int32_t step = 0;
    // Every other edit goes into the last paragraph.
    edits.Place = [&](int32_t AAt) {
      if (step++ % 2 != 0) return AAt;
      const TdxParagraph& last = *Main().Paragraphs()->Last();
      return last.LogPosition() + AAt % last.Length();
    };
    const TdxRandomLayoutEdits::TEdit symbol = SymbolEdit();
    const TdxRandomLayoutEdits::TEdit boldEdit = BoldEdit(edits);
    edits.Run(*run, 40,
              {edits.InsertText(u"x"), edits.InsertText(u"x"), edits.InsertText(u" "),
               edits.InsertText(u"xy z"), edits.InsertText(u"\u0436"), edits.InsertText(u"abcdefghijklmnop"),
               edits.DeleteUpTo(1), edits.DeleteUpTo(6), symbol, boldEdit},
              [&](TdxDocumentLayout& ALayout) {
                FinallyFormat(ALayout, nullptr);
                return DumpRows(ALayout, true);
              });
    restored += run->Controller.ParagraphRowRestoreCount();
  });
  EXPECT_GT(restored, 0);
}

// The same edits inside long paragraphs with the fresh layout only every fourth step (a fresh
// layout measures every paragraph anew): a paragraph measured again in between keeps the boxes of
// the runs the edit left alone, and the layout stays a fresh layout's. So too when the caret goes
// to each edit's place first, as the control has the paragraph there and the next one remembered
// as laid out: every edit is then the first into a remembered paragraph.
TEST_F(TdxParagraphBoxFormatterTest, EditsInsideLongParagraphsMeasureTheChangedRunsAsAFreshLayout) {
  for (const bool caretMoves : {false, true}) {
    SCOPED_TRACE(caretMoves ? "the caret moved to each edit" : "edits alone");
    int32_t kept = 0;
    ForEachRandomSeed({11u, 29u, 83u}, [&](uint32_t ASeed) {
      Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
      SetPage(120, 100);  // twelve characters a row, five rows a page
      TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
      SetText(edits.Words(2, 50, 6));  // two paragraphs of about twenty rows
      std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
      edits.AfterEdit = [&] { PlainParagraphs(); };
      const TdxRandomLayoutEdits::TEdit larger = [&](int32_t AAt, int32_t AEnd) -> std::optional<int32_t> {
        if (AAt >= AEnd) return std::nullopt;
        const int32_t length = std::min(edits.Pick(1, 5), AEnd - AAt);
        TdxRunFontSizePropertyModifier size(20);
        Main().ApplyCharacterFormatting(AAt, length, size);
        return AAt + length;
      };
      if (caretMoves)
        edits.BeforeEdit = [&](int32_t AAt) {
          TdxParagraphCollection& paragraphs = *Main().Paragraphs();
          const int32_t paragraph = Main().FindParagraphIndex(AAt);
          for (int32_t p = paragraph; p <= std::min(paragraph + 1, paragraphs.Count() - 1); ++p)
            run->Controller.MeasuredParagraphs()->RememberLaidOut(*paragraphs.GetItem(p), Main(), *Measurer);
        };
      edits.FreshEvery = 4;
      edits.Run(*run, 60,
                {edits.InsertText(u"x"), edits.InsertText(u" "), edits.InsertText(u"-"),
                 edits.InsertText(u"x-y"), edits.DeleteUpTo(1), edits.DeleteUpTo(7), larger},
                [](TdxDocumentLayout& ALayout) { return DumpRows(ALayout, true); });
      kept += run->Controller.MeasuredParagraphs()->KeptCount();
    });
    EXPECT_GT(kept, 10);
  }
}

// An edit inside a paragraph of many rows keeps the rows above the row before the one it changed
// (the same rows, not laid out again), and the layout is a fresh one's: a letter, a space that
// splits a word over two rows, a deletion that lets a word go up to the row above, a word longer
// than a row. An edit in the paragraph's first row, or that changes the paragraph's formatting,
// lays it out from its start.
TEST_F(TdxParagraphBoxFormatterTest, AnEditInsideAParagraphKeepsTheRowsAboveTheRowBeforeIt) {
  struct TCase {
    const char* Name;
    int32_t Row;            // the row the edit is in, of the paragraph
    int32_t Offset;         // from the row's start
    const char16_t* Typed;  // typed there, or nothing
    int32_t Deleted;        // characters deleted there
    bool Indent;            // the paragraph's left indent changes too
    bool NextToo;           // the change is reported up to the next paragraph's end
    int32_t KeptRows;       // the paragraph's rows that stay
  };
  const std::vector<TCase> cases = {
      {"a letter", 10, 3, u"x", 0, false, false, 9},
      {"a letter reported with the next paragraph", 10, 3, u"x", 0, false, true, 9},
      {"a space splits a word", 10, 2, u" ", 0, false, false, 9},
      {"a word goes up", 10, 0, nullptr, 3, false, false, 9},
      {"a word longer than a row", 6, 4, u"abcdefghijklmnopqrstuvwxyz", 0, false, false, 5},
      {"in the first row", 0, 3, u"x", 0, false, false, 0},
      {"with a new indent", 10, 3, u"x", 0, true, false, 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(120, 100000);  // twelve characters a row, one page
    SetText(RepeatedWordParagraphs(3, 40));
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    TdxRowCollection& rows = run->Layout.Pages()[0]->Areas()[0]->Columns()[0]->Rows();
    int32_t first = 0;  // the second paragraph's first row
    while (rows[first]->Paragraph() != Paragraph(1)) ++first;
    ASSERT_GT(rows.Count(), first + 12);
    std::vector<const TdxRow*> before;
    for (int32_t i = 0; i < rows.Count(); ++i) before.push_back(rows[i]);
    const int32_t at = rows[first + test.Row]->GetFirstPosition(&Main()).LogPosition() + test.Offset;
    int32_t changeEnd = at;
    if (test.Typed) {
      Main().InsertText(at, test.Typed);
      changeEnd += static_cast<int32_t>(String(test.Typed).size());
    }
    if (test.Deleted > 0) Main().DeleteContent(at, test.Deleted, false);
    PlainParagraphs();
    if (test.Indent) Paragraph(1)->SetLeftIndent(30);
    // As the editing control resets: from the paragraph's start, up to the end of the change.
    const int32_t start = test.Indent ? Paragraph(1)->LogPosition() : at;
    if (test.NextToo) changeEnd = Paragraph(2)->EndLogPosition();
    bool fromRow = false;
    RelayoutAfterEdit(*run, Main(), Paragraph(1)->LogPosition(), std::max(changeEnd, start), -1, &fromRow);
    EXPECT_EQ(fromRow, test.KeptRows > 0);
    TdxRowCollection& after = run->Layout.Pages()[0]->Areas()[0]->Columns()[0]->Rows();
    for (int32_t i = 0; i < first + test.KeptRows; ++i)
      EXPECT_EQ(after[i], before[static_cast<size_t>(i)]) << i;
    EXPECT_NE(after[first + test.KeptRows], before[static_cast<size_t>(first + test.KeptRows)]);
    ASSERT_NO_FATAL_FAILURE(
        ExpectSameLayout(DumpRows(run->Layout, true), DumpRows(FormatFresh()->Layout, true)));
  }
}

// Typing as a user types: keystrokes at a caret that moves with them (letters, spaces, now and
// then a backspace, an Enter or a click elsewhere), each reset as the editing control resets,
// and between two keystrokes only a few rows laid out, as a worker gets to before the next key.
// The pages the first keystroke kept aside stay kept through the keystrokes that follow. At each
// pause the layout is formatted to its end and must be what a fresh layout of the text is.
TEST_F(TdxParagraphBoxFormatterTest, TypingFasterThanTheLayoutLaysOutAsAFreshLayout) {
  int32_t carriedRestores = 0;
  // Paragraphs of a few rows, and paragraphs of many rows that cross pages (typed from a row).
  ForEachRandomSeed({7u, 31u, 53u, 67u, 79u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(120, 100);  // twelve characters a row, five rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    SetText(ASeed > 60 ? edits.Words(4, 48, 6) : edits.Words(24, 8, 6));
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    int32_t caret = edits.Pick(0, Main().DocumentEndLogPosition());
    int32_t keysSinceIdle = 0;
    for (int32_t step = 0; step < 80 && !::testing::Test::HasFatalFailure(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(caret));
      const int32_t key = edits.Pick(0, 19);
      if (key == 0) caret = edits.Pick(0, Main().DocumentEndLogPosition());
      int32_t at = caret;
      int32_t changeEnd = caret;
      if (key == 1 && caret > 0) {
        at = --caret;
        Main().DeleteContent(caret, 1, false);
      } else if (key == 2) {
        Main().InsertParagraph(caret);
        changeEnd = ++caret;
      } else {
        Main().InsertText(caret, String(1, key < 6 ? u' ' : static_cast<Char>(u'a' + key)));
        changeEnd = ++caret;
      }
      PlainParagraphs();
      RelayoutAfterEdit(*run, Main(), at, changeEnd, 0);
      bool finished = false;
      for (int32_t rows = edits.Pick(0, 12); rows > 0 && !finished; --rows)
        finished = run->Formatter.FormatNextRow().FormattingProcess == TdxFormattingProcess::Finish;
      ++keysSinceIdle;
      if (step % 7 != 6 && step != 79) continue;
      if (!finished) run->Formatter.FormatToEnd();
      if (keysSinceIdle > 1 && run->Controller.RestoredPageCount() > 0) ++carriedRestores;
      keysSinceIdle = 0;
      EXPECT_EQ(run->Controller.DroppedPageCount(), 0);
      TdxPageCollection& pages = run->Layout.Pages();
      for (int32_t i = 0; i < pages.Count(); ++i) ASSERT_EQ(pages[i]->PageIndex(), i);
      ASSERT_NO_FATAL_FAILURE(
          ExpectSameLayout(DumpRows(run->Layout, true), DumpRows(edits.FormatFresh()->Layout, true)));
    }
  });
  // Pages kept by one keystroke came back after several.
  EXPECT_GT(carriedRestores, 0);
}

TEST_F(TdxParagraphBoxFormatterTest, ACharacterTypedOnAPageFormatsThatPageAgainAndMeasuresOneParagraph) {
  SetPage(250, 100);  // twenty-five characters a row, five rows a page
  SetText(RepeatedWordParagraphs(30, 8));
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const int32_t pages = run->Layout.Pages().Count();
  ASSERT_GT(pages, 10);
  // The second paragraph beginning on the sixth page; its first word gets one more letter, which
  // its first row still holds.
  const int32_t paragraph = run->Layout.Pages()[5]->GetFirstPosition(&Main()).ParagraphIndex() + 1;
  std::vector<const TdxBox*> firstBoxes;
  for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i)
    firstBoxes.push_back(Paragraph(i)->BoxCollection().GetItem(0));
  int32_t completed = 0;
  run->Controller.PageFormattingComplete.Subscribe([&](const TdxPageFormattingCompleteEventArgs& AArgs) {
    if (!AArgs.DocumentFormattingComplete()) ++completed;
  });
  const int32_t at = Paragraph(paragraph)->LogPosition() + 2;
  Main().InsertText(at, u"x");
  PlainParagraphs();
  const int32_t measuredBefore = Measurer->TextMeasures;
  Paragraph(paragraph)->BoxCollection().InvalidateBoxes();
  TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at);
  run->Controller.ResetFrom(from, false,
                            TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at + 1));
  EXPECT_GT(run->Controller.DroppedPageCount(), 0);
  run->Formatter.RestartFromParagraph(from.ParagraphIndex());
  run->Formatter.FormatToEnd();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(run->Layout.Pages().Count(), pages);
  EXPECT_EQ(run->Controller.RestoredPageCount(), pages - 6);
  // Only the typed paragraph is measured again; the paragraphs before it keep their boxes.
  EXPECT_EQ(Measurer->TextMeasures - measuredBefore, 1);
  for (int32_t i = 0; i < paragraph; ++i)
    EXPECT_EQ(Paragraph(i)->BoxCollection().GetItem(0), firstBoxes[static_cast<size_t>(i)]) << i;
  const std::string incremental = DumpRows(run->Layout, true);
  EXPECT_EQ(incremental, DumpRows(FormatFresh()->Layout, true));
}

// The pages put back after a keystroke that split a run show their boxes under a run shift not
// applied yet. Their first and last positions, asked before any page's content is read (as the
// caret's search over the pages asks), are a fresh layout's, and stay so once the boxes moved.
TEST_F(TdxParagraphBoxFormatterTest, PagesPutBackAfterARunSplitAnswerTheirPositionsAsAFreshLayout) {
  SetPage(250, 100);  // twenty-five characters a row, five rows a page
  SetText(RepeatedWordParagraphs(30, 8));
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const int32_t pages = run->Layout.Pages().Count();
  ASSERT_GT(pages, 10);
  const int32_t paragraph = run->Layout.Pages()[5]->GetFirstPosition(&Main()).ParagraphIndex() + 1;
  const int32_t runsBefore = Main().Runs()->Count();
  const int32_t at = Paragraph(paragraph)->LogPosition() + 2;
  Main().InsertText(at, u"x");
  PlainParagraphs();
  ASSERT_GT(Main().Runs()->Count(), runsBefore);  // the later pages' boxes name runs that moved
  Paragraph(paragraph)->BoxCollection().InvalidateBoxes();
  TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at);
  run->Controller.ResetFrom(from, false,
                            TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at + 1));
  run->Formatter.RestartFromParagraph(from.ParagraphIndex());
  run->Formatter.FormatToEnd();
  ASSERT_EQ(run->Controller.RestoredPageCount(), pages - 6);
  const auto positions = [&](TdxDocumentLayout& ALayout) {
    std::vector<std::vector<int32_t>> result;
    for (int32_t i = 0; i < ALayout.Pages().Count(); ++i) {
      const TdxPage& page = *ALayout.Pages()[i];
      for (const TdxDocumentModelPosition& position :
           {page.GetFirstPosition(&Main()), page.GetLastPosition(&Main())})
        result.push_back({i, position.LogPosition(), position.ParagraphIndex(), position.RunIndex(),
                          position.RunStartLogPosition()});
    }
    return result;
  };
  const std::vector<std::vector<int32_t>> pending = positions(run->Layout);
  std::unique_ptr<TdxFormattingRun> fresh = FormatFresh();
  EXPECT_EQ(pending, positions(fresh->Layout));
  for (int32_t i = 0; i < run->Layout.Pages().Count(); ++i) run->Layout.Pages()[i]->Areas();
  EXPECT_EQ(positions(run->Layout), pending);
  EXPECT_EQ(DumpRows(run->Layout, true), DumpRows(fresh->Layout, true));
}

// A keystroke that changes no line break after its paragraph lays out that paragraph alone: the
// rows after it on its page stand again as they were, the pages after it come back, and the
// layout is a fresh one's. Text that gives the paragraph another row moves the rows after it:
// the page is laid out on.
TEST_F(TdxParagraphBoxFormatterTest, AKeystrokeInsideAPageKeepsTheRowsAfterItsParagraph) {
  struct TCase {
    const char* Name;
    const char16_t* Typed;
    bool Kept;
  };
  const std::vector<TCase> cases = {{"a letter", u"x", true},
                                    {"a row more", u"xxxx xxxx xxxx xxxx xxxx xxxx", false}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(250, 100);  // twenty-five characters a row, five rows a page
    SetText(RepeatedWordParagraphs(30, 8));
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    const int32_t pages = run->Layout.Pages().Count();
    ASSERT_GT(pages, 10);
    // A paragraph that begins on the sixth page and is followed there by another.
    TdxPage& page = *run->Layout.Pages()[5];
    const int32_t pageEnd = page.GetLastPosition(&Main()).LogPosition();
    int32_t paragraph = page.GetFirstPosition(&Main()).ParagraphIndex() + 1;
    while (Paragraph(paragraph + 1)->LogPosition() > pageEnd) --paragraph;
    ASSERT_GT(Paragraph(paragraph)->LogPosition(), page.GetFirstPosition(&Main()).LogPosition());
    const auto rowStarting = [&](int32_t ALogPosition) -> const TdxRow* {
      for (int32_t i = 0; i < run->Layout.Pages().Count(); ++i) {
        const TdxRowCollection& rows = run->Layout.Pages()[i]->Areas()[0]->Columns()[0]->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r)
          if (rows[r]->GetFirstPosition(&Main()).LogPosition() == ALogPosition) return rows[r];
      }
      return nullptr;
    };
    const TdxRow* next = rowStarting(Paragraph(paragraph + 1)->LogPosition());
    ASSERT_NE(next, nullptr);
    const String typed(test.Typed);
    const int32_t at = Paragraph(paragraph)->LogPosition() + 2;
    Main().InsertText(at, typed);
    PlainParagraphs();
    const int32_t length = static_cast<int32_t>(typed.size());
    RelayoutAfterEdit(*run, Main(), at, at + length);
    EXPECT_EQ(run->Controller.KeptRowCount(), 0);
    EXPECT_EQ(rowStarting(Paragraph(paragraph + 1)->LogPosition()) == next, test.Kept);
    EXPECT_EQ(run->Layout.Pages().Last()->PrimaryFormattingComplete(), true);
    ExpectSameLayout(DumpRows(run->Layout, true), DumpRows(FormatFresh()->Layout, true));
  }
}

TEST_F(TdxParagraphBoxFormatterTest, ParagraphsKeptTogetherOrBreakingBeforeStartTheNextPage) {
  struct TCase {
    const char* Name;
    bool KeepLinesTogether, PageBreakBefore;
    const char* Rows;
  };
  // Five rows a page: the first paragraph takes four, the second three.
  const std::vector<TCase> cases = {
      {"plain", false, false,
       "page 0 | row: Text 0.0-0.8 | row: Text 0.9-0.17 | row: Text 0.18-0.26 | row: Text 0.27-0.35 Mark "
       "1.0-1.0 | "
       "row: Text 2.0-2.8 | page 1 | row: Text 2.9-2.17 | row: Text 2.18-2.26 Mark 3.0-3.0"},
      {"kept together", true, false,
       "page 0 | row: Text 0.0-0.8 | row: Text 0.9-0.17 | row: Text 0.18-0.26 | row: Text 0.27-0.35 Mark "
       "1.0-1.0 | "
       "page 1 | row: Text 2.0-2.8 | row: Text 2.9-2.17 | row: Text 2.18-2.26 Mark 3.0-3.0"},
      {"page break before", false, true,
       "page 0 | row: Text 0.0-0.8 | row: Text 0.9-0.17 | row: Text 0.18-0.26 | row: Text 0.27-0.35 Mark "
       "1.0-1.0 | "
       "page 1 | row: Text 2.0-2.8 | row: Text 2.9-2.17 | row: Text 2.18-2.26 Mark 3.0-3.0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(90, 100);
    SetText(String(36, u'a') + u"\r" + String(27, u'b'));
    // The first paragraph asks for both too: at the top of the first page they change nothing.
    for (int32_t p = 0; p < 2; ++p) {
      Paragraph(p)->ParagraphProperties()->SetKeepLinesTogether(c.KeepLinesTogether);
      Paragraph(p)->ParagraphProperties()->SetPageBreakBefore(c.PageBreakBefore);
    }
    EXPECT_EQ(DumpRows(FormatFresh()->Layout), c.Rows);
  }
}

TEST_F(TdxParagraphBoxFormatterTest, APageBreakAtAParagraphStartAndTabsToDefaultStops) {
  SetPage(2000, 100000);
  // The page break is placed, the page changes and the paragraph goes on there.
  EXPECT_EQ(Rows(u"\fab"), "page 0 | row: Page 0.0-0.0 | page 1 | row: Text 0.1-0.2 Mark 1.0-1.0");
  Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
  // A tab after "a" reaches the first default stop, at 720.
  SetText(u"a\tb");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(DumpRows(run->Layout, true),
            "page 0 | row (0,0,2000,20) line 1: Text 0.0-0.0[0,10] Tab 0.1-0.1[10,720] Text 0.2-0.2[720,730] "
            "Mark 1.0-1.0[730,740]");
}

TEST_F(TdxParagraphBoxFormatterTest, HiddenParagraphsArePassedOverOneCallEach) {
  SetText(u"ab\rcd\ref");
  // The first paragraph is hidden, mark and all; of the last only the text: the piece table's
  // last mark always shows.
  for (int32_t run : {0, 1, 4, 5})
    static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(run))->CharacterProperties()->SetHidden(true);
  if (Main().VisibleTextFilter()->IsRunVisible(0)) GTEST_SKIP() << "hidden text is shown";
  for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) Paragraph(i)->BoxCollection().InvalidateBoxes();
  TdxFormattingRun run(Model, Main(), Measurer.get());
  EXPECT_EQ(run.Formatter.FormatNextRow().FormattingProcess, TdxFormattingProcess::Continue);  // paragraph 0
  EXPECT_EQ(run.Formatter.ParagraphIndex(), 1);
  run.Formatter.FormatToEnd();
  EXPECT_EQ(DumpRows(run.Layout), "page 0 | row: Text 2.0-2.1 Mark 3.0-3.0 | row: Mark 5.0-5.0");
  EXPECT_TRUE(run.Layout.Pages().Last()->PrimaryFormattingComplete());
}

// Floating objects in the text flow.

namespace {

// (top, left of the first box) of every row of the first page.
std::vector<std::pair<int32_t, int32_t>> RowStarts(TdxDocumentLayout& ALayout) {
  std::vector<std::pair<int32_t, int32_t>> result;
  const TdxRowCollection& rows = ALayout.Pages()[0]->GetLastColumn()->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r)
    result.emplace_back(rows[r]->Bounds().Top, rows[r]->Boxes().First()->Bounds().Left);
  return result;
}

}  // namespace

TEST_F(TdxParagraphBoxFormatterTest, TextFlowsBesideASquareWrappedPictureAndBelowItAcrossTheRow) {
  SetPage(400, 100000);
  SetText(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp");
  // At the paragraph's start, 200 wide and 50 high: the rows at 0, 20 and 40 meet it.
  InsertSquareWrappedPicture(Main(), 0, TSize{200, 50}, 0, 0,
                             TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const std::vector<std::pair<int32_t, int32_t>> starts = RowStarts(run->Layout);
  ASSERT_EQ(starts.size(), 4u) << DumpLayout(run->Layout);
  for (const auto& [top, left] : starts) {
    SCOPED_TRACE(top);
    EXPECT_EQ(left, top < 50 ? 200 : 0);
  }
  const TdxPage& page = *run->Layout.Pages()[0];
  ASSERT_EQ(page.FloatingObjects().Count(), 1);
  EXPECT_EQ(page.FloatingObjects()[0]->ExtendedBounds(), (TRect{0, 0, 200, 50}));
  // Every character is laid out once.
  EXPECT_NE(DumpRows(run->Layout).find("Text 1.75-1.78 Mark 2.0-2.0"), std::string::npos)
      << DumpRows(run->Layout);
}

TEST_F(TdxParagraphBoxFormatterTest, APictureOverTextAlreadyLaidOutRestartsThePageWithThePictureInPlace) {
  SetPage(400, 100000);
  SetText(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll\rmmmm nnnn");
  // Anchored in the second paragraph but placed at the page's top, over the first paragraph.
  InsertSquareWrappedPicture(Main(), Paragraph(1)->LogPosition(), TSize{200, 50}, 0, 0,
                             TdxRichEditShapeRelativeVerticalPosition::Page);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  for (const auto& [top, left] : RowStarts(run->Layout)) {
    SCOPED_TRACE(top);
    EXPECT_EQ(left, top < 50 ? 200 : 0);
  }
  ASSERT_EQ(run->Layout.Pages()[0]->FloatingObjects().Count(), 1);
  EXPECT_EQ(run->Layout.Pages()[0]->FloatingObjects()[0]->ExtendedBounds(), (TRect{0, 0, 200, 50}));
  // The restart left no trace: a layout that knew the picture from the start is the same.
  EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));
}

namespace {

// Counts the restarts that placed objects ask for.
class TdxRestartCountingController : public TdxPrintLayoutViewDocumentFormattingController {
 public:
  using TdxPrintLayoutViewDocumentFormattingController::TdxPrintLayoutViewDocumentFormattingController;
  void ResetFromTheStartOfRowAtCurrentPage(const TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects,
                                           bool AForceRestart) override {
    ++Restarts;
    TdxPrintLayoutViewDocumentFormattingController::ResetFromTheStartOfRowAtCurrentPage(
        AFrom, AKeepFloatingObjects, AForceRestart);
  }
  int32_t Restarts = 0;
};

int32_t CountRestarts(TdxDocumentModel& AModel, TdxPieceTable& ATable, TdxBoxMeasurer* AMeasurer) {
  for (int32_t i = 0; i < ATable.Paragraphs()->Count(); ++i)
    ATable.Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
  TdxDocumentLayout layout(&AModel, std::make_shared<TdxSingleBoxMeasurerProvider>(AMeasurer));
  TdxRestartCountingController controller(&layout, &ATable);
  TdxDocumentFormatter formatter(&controller);
  formatter.FormatToEnd();
  return controller.Restarts;
}

}  // namespace

TEST_F(TdxParagraphBoxFormatterTest, OnlyAPictureOverTextOfANonEmptyPageRestarts) {
  SetPage(400, 100000);
  SetText(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll\rmmmm nnnn");
  struct TCase {
    const char* Name;
    bool InSecondParagraph;
    int32_t OffsetY;
    int32_t Restarts;
  };
  const std::vector<TCase> cases = {
      // Anchored at the document's start: the page is empty, nothing can flow again.
      {"on an empty page", false, 0, 0},
      // Below every row laid out so far: nothing above it changes.
      {"below the text", true, 5000, 0},
      // Over the first paragraph: once, and the second pass keeps it where it is.
      {"over the text", true, 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t at = c.InSecondParagraph ? Paragraph(1)->LogPosition() : 0;
    InsertSquareWrappedPicture(Main(), at, TSize{200, 50}, 0, c.OffsetY,
                               TdxRichEditShapeRelativeVerticalPosition::Page);
    EXPECT_EQ(CountRestarts(Model, Main(), Measurer.get()), c.Restarts);
    Main().DeleteContent(at, 1, false);
  }
}

// The incremental re-layout with pictures on the pages: each edit, reset and formatted again,
// must give what a fresh layout gives, rows and objects alike, and still stop where it meets
// the old layout.
TEST_F(TdxParagraphBoxFormatterTest, RandomEditsWithPicturesLayOutIncrementallyAsAFreshLayout) {
  int32_t restores = 0;
  int32_t objects = 0;
  ForEachRandomSeed({5u, 8u, 23u, 37u}, [&](uint32_t ASeed) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetPage(300, 200);  // thirty characters a row, ten rows a page
    TdxRandomLayoutEdits edits(Model, Main(), Measurer.get(), ASeed);
    const auto picture = [&](int32_t AAt) {
      // At the right edge, from the anchor's row: never over text laid out before the anchor
      // (objects over earlier text, text boxes and frames have a random test of their own).
      InsertSquareWrappedPicture(Main(), AAt, TSize{100, edits.Pick(20, 60)}, 200, 0,
                                 TdxRichEditShapeRelativeVerticalPosition::Paragraph);
    };
    const String text = edits.Words(24, 8, 7);
    SetText(text);
    for (int32_t p = Main().Paragraphs()->Count() - 1; p >= 0; p -= 3)
      picture(Paragraph(p)->LogPosition() + 2);
    PlainParagraphs();
    std::unique_ptr<TdxFormattingRun> run = edits.FormatFresh();
    const TdxRandomLayoutEdits::TEdit insertPicture = [&](int32_t AAt, int32_t) -> std::optional<int32_t> {
      picture(AAt);
      return AAt + 1;
    };
    edits.AfterEdit = [&] { PlainParagraphs(); };
    edits.Check = [&](TdxFormattingRun& ARun, const std::string&) {
      // An object belongs to the page of its anchor: the anchor lies after the last box of the page
      // before and not after the page's last box. An anchor lays out no box of its own, so a page
      // whose first paragraph opens with one begins with the text after it.
      int32_t previousLast = -1;
      for (int32_t i = 0; i < ARun.Layout.Pages().Count(); ++i) {
        const TdxPage& page = *ARun.Layout.Pages()[i];
        objects += page.FloatingObjects().Count();
        const int32_t last = page.GetLastPosition(&Main()).RunIndex();
        for (TdxFloatingObjectBox* box : page.FloatingObjects()) {
          ASSERT_NE(box->GetFloatingObjectRun(), nullptr);
          EXPECT_LT(previousLast, box->StartPos().RunIndex) << "page " << i;
          EXPECT_GE(last, box->StartPos().RunIndex) << "page " << i;
        }
        previousLast = last;
      }
    };
    // Deletions come twice as often as the other edits.
    edits.Run(*run, 25,
              {edits.InsertText(u"xy"), insertPicture, edits.InsertParagraph(), edits.DeleteUpTo(4),
               edits.DeleteUpTo(4)},
              [](TdxDocumentLayout& ALayout) { return DumpLayout(ALayout); });
    restores += edits.Restores();
  });
  if (!RandomRunSeedsAreFixed()) return;  // other seeds need not reach the figures of the fixed ones
  EXPECT_GT(objects, 0);
  EXPECT_GT(restores, 0);
}

// A list number opens its paragraph's first row, its tab separator reaching the hanging indent
// or else the next tab stop. Where a picture of an earlier paragraph pushes the row's text right,
// the number moves with the text and keeps the paragraph's first-row indent from there.
TEST_F(TdxParagraphBoxFormatterTest, ListNumbersOpenTheirRowAndMoveWithTheTextAPicturePushes) {
  SetPage(3000, 100000);
  TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
  for (int32_t i = 0; i < 3; ++i)
    Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, i));
  TdxListLevelProperties& level =
      *Model.AbstractNumberingLists()->GetItem(2)->OwnLevels().GetItem(0)->ListLevelProperties();
  level.SetDisplayFormatString(u"%0:s.");
  level.SetFormat(TdxRichEditNumberingFormat::Decimal);
  level.SetSeparator(u'\t');
  struct TCase {
    const char* Name;
    int32_t PictureWidth;
    TRect Number;
    int32_t TextLeft;
  };
  // The numbered paragraph indents by 1000 and hangs by 360: its first row opens at 640, and "1."
  // is 20 wide.
  const std::vector<TCase> cases = {
      {"alone", 0, TRect{640, 0, 1000, 20}, 1000},
      // The picture leaves the row from 800: the row, and its number, start at 1440 (the area plus
      // the paragraph's indent after an object, once), and the tab reaches the next stop after
      // the number, 2160, the hanging indent lying behind it.
      {"beside a picture", 800, TRect{1440, 0, 2160, 20}, 2160},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    SetText(u"x\ritem");
    if (c.PictureWidth > 0)
      InsertSquareWrappedPicture(Main(), 0, TSize{c.PictureWidth, 100}, 0, 0,
                                 TdxRichEditShapeRelativeVerticalPosition::Paragraph);
    PlainParagraphs();
    TdxParagraph* numbered = Paragraph(1);
    numbered->SetNumberingListIndexCore(2);
    numbered->SetListLevelIndexCore(0);
    numbered->ParagraphProperties()->SetLeftIndent(1000);
    numbered->ParagraphProperties()->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
    numbered->ParagraphProperties()->SetFirstLineIndent(360);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    const TdxRow* row = run->Layout.Pages()[0]->GetLastColumn()->Rows()[1];
    ASSERT_NE(row->NumberingListBox(), nullptr);
    TRect number = row->NumberingListBox()->Bounds();
    number.Bottom -= number.Top;
    number.Top = 0;
    EXPECT_EQ(LayoutDumpRect(number), LayoutDumpRect(c.Number));
    EXPECT_EQ(row->Boxes().First()->Bounds().Left, c.TextLeft);
    EXPECT_EQ(row->TextOffset(), c.Number.Right - c.Number.Left);
  }
}

TEST_F(TdxParagraphBoxFormatterTest, DeletingAPictureThatRestartedThePageLetsTheTextAboveItsAnchorFlowBack) {
  SetPage(400, 100000);
  SetText(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll\rmmmm nnnn");
  const int32_t at = Paragraph(1)->LogPosition();
  InsertSquareWrappedPicture(Main(), at, TSize{200, 50}, 0, 0,
                             TdxRichEditShapeRelativeVerticalPosition::Page);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(RowStarts(run->Layout).front().second, 200);
  // The editing control resets from the edit, which lies below the text the picture moved.
  Main().DeleteContent(at, 1, false);
  PlainParagraphs();
  Paragraph(1)->BoxCollection().InvalidateBoxes();
  TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at);
  run->Controller.ResetFrom(from, false, from);
  EXPECT_EQ(from.ParagraphIndex(), 0);
  run->Formatter.RestartFromParagraph(from.ParagraphIndex());
  run->Formatter.FormatToEnd();
  for (const auto& [top, left] : RowStarts(run->Layout)) EXPECT_EQ(left, 0) << top;
  EXPECT_TRUE(run->Layout.Pages()[0]->FloatingObjects().Empty());
  EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));
}

// Text boxes and paragraph frames lay out their own text.

namespace {

// The rows of the first column of a text box's or frame's own layout.
const TdxRowCollection* ContentRows(TdxDocumentLayout* ALayout) {
  if (!ALayout || ALayout->Pages().Empty() || ALayout->Pages()[0]->Areas().Empty()) return nullptr;
  return &ALayout->Pages()[0]->Areas()[0]->Columns()[0]->Rows();
}

}  // namespace

TEST_F(TdxParagraphBoxFormatterTest, ATextBoxLaysOutItsTextInsideItsInsets) {
  SetPage(400, 100000);
  SetText(u"aaaa");
  TdxTextBoxFloatingObjectContent* content =
      InsertSquareWrappedTextBox(Model, Main(), 0, TSize{200, 200}, u"bbbb cccc dddd eeee ffff");
  content->TextBoxProperties()->SetLeftMargin(10);
  content->TextBoxProperties()->SetTopMargin(30);
  content->TextBoxProperties()->SetRightMargin(20);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const TdxPage& page = *run->Layout.Pages()[0];
  ASSERT_EQ(page.FloatingObjects().Count(), 1);
  TdxFloatingObjectBox* box = page.FloatingObjects()[0];
  const TdxRowCollection* rows = ContentRows(box->DocumentLayout());
  ASSERT_NE(rows, nullptr);
  // 170 wide inside the insets: seventeen characters a row.
  ASSERT_EQ(rows->Count(), 2);
  EXPECT_EQ((*rows)[0]->Bounds().Top, 30);
  EXPECT_EQ((*rows)[0]->Boxes()[0]->Bounds().Left, 10);
  for (int32_t r = 0; r < rows->Count(); ++r)
    for (int32_t b = 0; b < (*rows)[r]->Boxes().Count(); ++b)
      EXPECT_LE((*rows)[r]->Boxes()[b]->Bounds().Right, 180);
  // The main text flows beside the box, and the box keeps its own size.
  EXPECT_EQ(box->ExtendedBounds(), (TRect{0, 0, 200, 200}));
  EXPECT_EQ(RowStarts(run->Layout).front().second, 200);
}

// A position in a text box lies on the page of the box's anchor, in the box's own layout; beyond
// the box's text there is none.
TEST_F(TdxParagraphBoxFormatterTest, ATextBoxPositionIsFoundInTheBoxOnItsAnchorsPage) {
  SetPage(400, 100);  // five rows a page
  SetText(u"aaaa\rbbbb\rcccc\rdddd\reeee\rffff\rgggg");
  TdxTextBoxFloatingObjectContent* content =
      InsertSquareWrappedTextBox(Model, Main(), Paragraph(5)->LogPosition(), TSize{200, 60}, u"inner text");
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  TdxTextBoxContentType* textBox = content->TextBox();
  TdxPieceTable& inner = *textBox->PieceTable();
  std::unique_ptr<TdxDocumentLayoutPosition> position = run->Layout.CreateLayoutPosition(&inner, 7, -1);
  ASSERT_NE(dynamic_cast<TdxTextBoxDocumentLayoutPosition*>(position.get()), nullptr);
  ASSERT_TRUE(position->Update(run->Layout.Pages(), TdxLayoutDetailsLevel::Box));
  EXPECT_EQ(position->Page(), run->Layout.Pages()[1]);
  TdxFloatingObjectBox* box = run->Layout.Pages()[1]->FloatingObjects()[0];
  EXPECT_EQ(position->PageArea(), box->DocumentLayout()->Pages().First()->Areas().First());
  EXPECT_EQ(position->PieceTable(), &inner);
  EXPECT_EQ(position->Box()->GetText(&inner), u"text");
  std::unique_ptr<TdxDocumentLayoutPosition> beyond = run->Layout.CreateLayoutPosition(&inner, 40, -1);
  EXPECT_FALSE(beyond->Update(run->Layout.Pages(), TdxLayoutDetailsLevel::Page));
}

TEST_F(TdxParagraphBoxFormatterTest, ATextBoxThatFitsItsTextGrowsByTheTextsExcessHeight) {
  SetPage(400, 100000);
  SetText(u"aaaa");
  // Three rows of 20 in a box 20 high.
  TdxTextBoxFloatingObjectContent* content =
      InsertSquareWrappedTextBox(Model, Main(), 0, TSize{100, 20}, u"bbbb cccc\rdddd\reeee");
  content->TextBoxProperties()->SetResizeShapeToFitText(true);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  TdxFloatingObjectBox* box = run->Layout.Pages()[0]->FloatingObjects()[0];
  ASSERT_EQ(ContentRows(box->DocumentLayout())->Count(), 3);
  EXPECT_EQ(box->ExtendedBounds(), (TRect{0, 0, 100, 60}));
  EXPECT_EQ(box->Bounds().Height(), 60);
  // Without the fit the box keeps its height and the text runs on below it.
  content->TextBoxProperties()->SetResizeShapeToFitText(false);
  run = FormatFresh();
  EXPECT_EQ(run->Layout.Pages()[0]->FloatingObjects()[0]->ExtendedBounds(), (TRect{0, 0, 100, 20}));
}

TEST_F(TdxParagraphBoxFormatterTest, AFrameWithoutAWidthIsAsWideAsItsWidestRowAndTextFlowsAroundIt) {
  SetPage(400, 100000);
  SetText(u"aaaa\rbbbbbbbb\rcc\rdddd dddd dddd dddd dddd dddd dddd dddd dddd dddd");
  // Paragraphs 1 and 2 share one frame at the page's left edge, standing at their row.
  for (int32_t p : {1, 2}) {
    Paragraph(p)->CreateFrameProperties();
    TdxFrameProperties& frame = *Paragraph(p)->FrameProperties();
    frame.SetTextWrapType(TdxParagraphFrameTextWrapType::Around);
    frame.SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType::Page);
    frame.SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Paragraph);
  }
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const TdxPage& page = *run->Layout.Pages()[0];
  ASSERT_EQ(page.ParagraphFrames().Count(), 1) << DumpRows(run->Layout, true);
  TdxParagraphFrameBox* frame = page.ParagraphFrames()[0];
  EXPECT_EQ(frame->ParagraphIndex(), 1);
  EXPECT_EQ(frame->LastParagraphIndex(), 2);
  const TdxRowCollection* rows = ContentRows(frame->DocumentLayout());
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Count(), 2);
  // As wide as "bbbbbbbb", the wider of its two rows, and as high as both.
  int32_t widest = 0;
  for (int32_t r = 0; r < rows->Count(); ++r)
    for (int32_t b = 0; b < (*rows)[r]->Boxes().Count(); ++b)
      if (std::string(LayoutBoxKind((*rows)[r]->Boxes()[b])) == "Text")
        widest = std::max(widest, (*rows)[r]->Boxes()[b]->Bounds().Right);
  EXPECT_EQ(widest, 80);
  EXPECT_EQ(frame->ExtendedBounds().Width(), 80);
  EXPECT_EQ(frame->ExtendedBounds().Height(), 40);
  // The framed paragraphs are not in the main text; the text after them flows right of the frame.
  const std::string main = DumpRows(run->Layout);
  EXPECT_EQ(main.find("Text 2."), std::string::npos) << main;
  const TdxRowCollection& mainRows = page.GetLastColumn()->Rows();
  ASSERT_GE(mainRows.Count(), 3);
  const TdxRow& beside = *mainRows[1];
  EXPECT_LT(beside.Bounds().Top, frame->ExtendedBounds().Bottom);
  EXPECT_GE(beside.Boxes()[0]->Bounds().Left, frame->ExtendedBounds().Right);
}
