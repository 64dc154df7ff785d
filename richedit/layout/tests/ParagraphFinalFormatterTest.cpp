#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/UnderlineCalculators.h"
#include "richedit/layout/tests/RandomLayoutEdits.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldOptions.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/RangePermissionOptions.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/testing/FinalPaintFixture.h"
#include "richedit/testing/FormattingRun.h"

namespace {

class TdxParagraphFinalFormatterTest : public TdxFinalPaintFixture {
 protected:
  // Runs "ab", " ", "cd", " ", "ef" in one paragraph.
  void FiveRuns() { InsertRuns({u"ab", u" ", u"cd", u" ", u"ef"}); }
  TdxRow* FormatFirstRow() {
    TdxPage* page = BuildPage();
    TdxParagraphFinalFormatter formatter(Layout.get());
    formatter.FormatPage(page);
    return FirstRow(page);
  }
  static std::vector<std::pair<int32_t, int32_t>> Spans(const TdxUnderlineBoxCollection* ABoxes) {
    std::vector<std::pair<int32_t, int32_t>> result;
    if (ABoxes == nullptr) return result;
    for (int32_t i = 0; i < ABoxes->Count(); ++i)
      result.emplace_back(ABoxes->GetItem(i)->StartAnchorIndex(), ABoxes->GetItem(i)->BoxCount());
    return result;
  }
};

using TSpans = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(TdxParagraphFinalFormatterTest, RowsArePlacedOnTheirBaseLine) {
  FiveRuns();
  TdxRow* row = FormatFirstRow();
  // Fixed fonts: ascent 16, descent 4; every box's top is its ascent above the base line.
  EXPECT_EQ(row->BaseLineOffset(), 16);
  EXPECT_EQ(row->Boxes()[0]->Bounds().Left, 0);
  EXPECT_EQ(row->Boxes()[2]->Bounds().Left, 30);
}

TEST_F(TdxParagraphFinalFormatterTest, HighlightColoursThatMeanNothingDrawNoArea) {
  struct Case {
    TdxAlphaColor Color;
    int32_t Areas;
  };
  const std::vector<Case> cases = {{0, 0}, {0x00FFFFFF, 0}, {0xFFFFFF00, 1}, {0xFF00FF00, 1}};
  // One paragraph per case: "ab", " ", "cd", the first run highlighted.
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i > 0) Main().InsertParagraph(TextLength());
    InsertRuns({u"ab", u" ", u"cd"});
    Run(Paragraph(static_cast<int32_t>(i))->FirstRunIndex()).SetBackColor(cases[i].Color);
  }
  TdxPage* page = BuildPage();
  TdxParagraphFinalFormatter formatter(Layout.get());
  formatter.FormatPage(page);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Color);
    TdxRow* row = page->Areas()[0]->Columns()[0]->Rows()[static_cast<int32_t>(i)];
    const TdxHighlightAreaCollection* areas = row->InnerHighlightAreas();
    ASSERT_EQ(areas != nullptr ? areas->Count() : 0, cases[i].Areas);
    if (cases[i].Areas == 1) {
      // Over the run's box only, as high as the text (the tight row bounds).
      const int32_t top = row->Bounds().Top;
      EXPECT_EQ(areas->GetItem(0).GetBounds(), (TRect{0, top, 20, top + 20}));
      EXPECT_EQ(areas->GetItem(0).Color(), cases[i].Color);
    }
  }
}

TEST_F(TdxParagraphFinalFormatterTest, WordsOnlyUnderlinesSkipSpacesAndTrailingSpacesStayBare) {
  struct Case {
    const char* Name;
    bool WordsOnly;
    TSpans Expected;
  };
  const std::vector<Case> cases = {
      {"plain", false, {{0, 5}}},
      {"words only", true, {{0, 1}, {2, 1}, {4, 1}}},
  };
  // One paragraph per case, one run of words and spaces laid out as word, space, word, ...
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i > 0) Main().InsertParagraph(TextLength());
    InsertRuns({u"ab cd ef "});
  }
  TdxPage* page = BuildPage();
  for (size_t i = 0; i < cases.size(); ++i) {
    TdxRow* row = page->Areas()[0]->Columns()[0]->Rows()[static_cast<int32_t>(i)];
    const int32_t run = Paragraph(static_cast<int32_t>(i))->FirstRunIndex();
    const int32_t top = row->Bounds().Top;
    row->Boxes().Clear();
    const int32_t offsets[][2] = {{0, 1}, {2, 2}, {3, 4}, {5, 5}, {6, 7}, {8, 8}};
    int32_t x = 0;
    for (const auto& o : offsets) {
      const bool space = o[0] == o[1];
      TdxBox* box = nullptr;
      if (space) {
        auto* spaceBox = new TdxSingleSpaceBox();
        spaceBox->SetMinWidth(10);
        box = spaceBox;
      } else {
        box = new TdxTextBox();
      }
      box->SetStartPos(TdxFormatterPosition(run, o[0], 0));
      box->SetEndPos(TdxFormatterPosition(run, o[1], 0));
      const int32_t width = (o[1] - o[0] + 1) * 10;
      box->SetBounds({x, top, x + width, top + 20});
      row->Boxes().Add(box);
      x += width;
    }
    Run(run).SetFontUnderlineType(TdxRichEditUnderlineType::Single);
    Run(run).SetUnderlineWordsOnly(cases[i].WordsOnly);
  }
  TdxParagraphFinalFormatter formatter(Layout.get());
  formatter.FormatPage(page);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    TdxRow* row = page->Areas()[0]->Columns()[0]->Rows()[static_cast<int32_t>(i)];
    EXPECT_EQ(Spans(row->InnerUnderlines()), cases[i].Expected);
  }
}

TEST_F(TdxParagraphFinalFormatterTest, HiddenTextGetsAnUnderlineExceptAtTheRowsEnd) {
  InsertRuns({u"ab", u"cd", u"ef"});
  Run(1).SetHidden(true);
  TdxRow* row = FormatFirstRow();
  const TdxHiddenTextUnderlineBoxCollection* hidden = row->InnerHiddenTextBoxes();
  ASSERT_NE(hidden, nullptr);
  ASSERT_EQ(hidden->Count(), 1);
  EXPECT_EQ(hidden->Get(0)->Start(), 20);
  EXPECT_EQ(hidden->Get(0)->End(), 40);  // up to the next box's left
}

TEST_F(TdxParagraphFinalFormatterTest, HiddenTextAtTheRowsEndGetsNoUnderline) {
  // The paragraph mark (the row's last box) never starts hidden text, even in a hidden run.
  InsertRuns({u"ab", u"cd"});
  Run(1).SetHidden(true);
  Run(2).SetHidden(true);  // the paragraph's own run
  TdxRow* row = FormatFirstRow();
  ASSERT_NE(row->InnerHiddenTextBoxes(), nullptr);
  ASSERT_EQ(row->InnerHiddenTextBoxes()->Count(), 1);
  EXPECT_EQ(row->InnerHiddenTextBoxes()->Get(0)->Start(), 20);
  EXPECT_EQ(row->InnerHiddenTextBoxes()->Get(0)->End(), 40);
}

TEST_F(TdxParagraphFinalFormatterTest, TightBoundsOfARowWithoutTextAreTheRowsOwn) {
  InsertRuns({u"ab"});
  TdxPage* page = BuildPage();
  TdxParagraphFinalFormatter formatter(Layout.get());
  TdxRow* row = FirstRow(page);
  row->Boxes().Clear();
  EXPECT_EQ(formatter.CalculateTightRowBounds(*row), row->Bounds());
  // Only the paragraph mark: a line break does not count either.
  auto* mark = new TdxParagraphMarkBox();
  mark->SetStartPos(TdxFormatterPosition(1, 0, 0));
  mark->SetBounds({0, 0, 10, 20});
  row->Boxes().Add(mark);
  EXPECT_EQ(formatter.CalculateTightRowBounds(*row), row->Bounds());
}

TEST(TdxParagraphFinalFormatter, CellContentMovesDownOnlyAndNeverUp) {
  using V = TdxVerticalAlignment;
  struct Case {
    V Alignment;
    int32_t Available;
    int32_t Content;
    int32_t Offset;
  };
  const std::vector<Case> cases = {
      {V::Top, 100, 40, 0},     {V::Center, 100, 40, 30}, {V::Bottom, 100, 40, 60},
      {V::Center, 101, 40, 30}, {V::Center, 40, 100, 0},  // taller content stays at the top
      {V::Bottom, 40, 100, 0},  {V::Both, 100, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Available * 1000 + c.Content);
    EXPECT_EQ(TdxParagraphFinalFormatter::CalculateContentOffset(c.Alignment, c.Available, c.Content),
              c.Offset);
  }
}

TEST_F(TdxParagraphFinalFormatterTest, MisspelledWordsGetSquigglesUnderTheirCharacters) {
  InsertRuns({u"ab", u" ", u"cdef", u" ", u"gh"});
  Main().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Main()));
  // "de" inside the third box, and all of "gh".
  auto at = [this](int32_t APos) {
    return TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), APos);
  };
  Main().SpellCheckerManager()->CreateMisspelledInterval(at(4), at(6), TdxSpellingError::seMisspelling);
  Main().SpellCheckerManager()->CreateMisspelledInterval(at(8), at(10), TdxSpellingError::seRepeating);
  TdxRow* row = FormatFirstRow();
  TdxSimpleRowExtendedBoxes* extended = row->InnerExtendedBoxes();
  ASSERT_NE(extended, nullptr);
  TdxErrorBoxCollection* errors = extended->InnerErrors();
  ASSERT_NE(errors, nullptr);
  ASSERT_EQ(errors->Count(), 2);
  EXPECT_EQ(errors->GetItem(0)->StartAnchorIndex(), 2);
  EXPECT_EQ(errors->GetItem(0)->ClipBounds().Left, 40);   // "cdef" starts at 30: "d" at 40
  EXPECT_EQ(errors->GetItem(0)->ClipBounds().Right, 60);  // up to "f"
  EXPECT_EQ(errors->GetItem(1)->ErrorType(), TdxSpellingError::seRepeating);
  EXPECT_EQ(errors->GetItem(1)->ClipBounds().Left, 80);
  EXPECT_EQ(errors->GetItem(1)->ClipBounds().Right, 100);
  // The squiggle stays inside its row.
  EXPECT_LE(errors->GetItem(0)->ClipBounds().Bottom, row->Bounds().Bottom);
  EXPECT_GT(errors->GetItem(0)->ClipBounds().Top, row->Bounds().Top + row->BaseLineOffset() - 1);
}

TEST_F(TdxParagraphFinalFormatterTest, OnlyPagesWithoutSecondaryFormattingAreFormatted) {
  InsertRuns({u"ab"});
  Main().InsertParagraph(TextLength());
  InsertRuns({u"cd"});
  TdxPage* first = BuildPage();
  TdxPage* second = BuildPage();
  TdxPage* third = BuildPage();
  for (TdxPage* page : {first, second, third}) page->SetPrimaryFormattingComplete(true);
  third->SetPrimaryFormattingComplete(false);  // still being laid out
  TdxParagraphFinalFormatter formatter(Layout.get());
  EXPECT_EQ(formatter.FormatPendingPages(Layout->Pages()), 2);
  EXPECT_TRUE(first->SecondaryFormattingComplete());
  EXPECT_FALSE(third->SecondaryFormattingComplete());
  EXPECT_EQ(formatter.FormatPendingPages(Layout->Pages()), 0);  // nothing changed

  // Stale spelling alone refreshes the squiggles without formatting the page again.
  Main().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Main()));
  Main().SpellCheckerManager()->CreateMisspelledInterval(
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 0),
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 2), TdxSpellingError::seMisspelling);
  second->SetCheckSpellingComplete(false);
  EXPECT_EQ(formatter.FormatPendingPages(Layout->Pages()), 0);
  EXPECT_TRUE(second->CheckSpellingComplete());
  TdxSimpleRowExtendedBoxes* extended = FirstRow(second)->InnerExtendedBoxes();
  ASSERT_NE(extended, nullptr);
  ASSERT_NE(extended->InnerErrors(), nullptr);
  EXPECT_EQ(extended->InnerErrors()->Count(), 1);
}

}  // namespace

namespace {

TEST_F(TdxParagraphFinalFormatterTest, EditableRangesAreHighlightedBetweenTheirBrackets) {
  InsertRuns({u"ab", u" ", u"cd"});
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  Main().ApplyDocumentPermission(3, 5, info);
  TdxPage* page = BuildPage();
  TdxRow* row = FirstRow(page);
  auto areas = [&]() {
    TdxParagraphFinalFormatter formatter(Layout.get());
    formatter.FormatPage(page);
    const TdxHighlightAreaCollection* result = row->InnerRangePermissionHighlightAreas();
    return result != nullptr ? result->Count() : 0;
  };
  ASSERT_EQ(areas(), 1);
  const TdxHighlightArea& area = row->InnerRangePermissionHighlightAreas()->GetItem(0);
  EXPECT_EQ(area.GetBounds(), (TRect{30, 0, 50, 20}));  // over "cd" only
  EXPECT_NE(area.Color(), 0u);

  Model.RangePermissionOptions()->SetVisibility(TdxRichEditRangePermissionVisibility::Hidden);
  EXPECT_EQ(areas(), 0);
}

}  // namespace

namespace {

TEST_F(TdxParagraphFinalFormatterTest, FieldsAreHighlightedOnlyWhenTheDocumentAlwaysHighlightsThem) {
  InsertRuns({u"ab", u" "});
  const int32_t at = TextLength();
  Main().InsertText(at, u"PAGE?");
  TdxField* field = Main().CreateFieldWithResult(at, at + 4, 1);
  InsertRuns({u" ", u"cd"});
  Model.FieldOptions()->SetHighlightColor(0xFF123456);
  struct Case {
    TdxFieldsHighlightMode Mode;
    int32_t Areas;
  };
  for (const Case& c : {Case{TdxFieldsHighlightMode::Auto, 0}, Case{TdxFieldsHighlightMode::Never, 0},
                        Case{TdxFieldsHighlightMode::Always, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    Model.FieldOptions()->SetHighlightMode(c.Mode);
    Layout->Pages().Clear();
    TdxRow* row = FormatFirstRow();
    const TdxHighlightAreaCollection* areas = row->InnerFieldHighlightAreas();
    ASSERT_EQ(areas != nullptr ? areas->Count() : 0, c.Areas);
    if (c.Areas == 0) continue;
    // From the field's first box to its last, not over the text around it.
    int32_t left = -1;
    int32_t right = -1;
    for (int32_t b = 0; b < row->Boxes().Count(); ++b) {
      const int32_t run = row->Boxes()[b]->StartPos().RunIndex;
      if (run == field->FirstRunIndex()) left = row->Boxes()[b]->Bounds().Left;
      if (run == field->LastRunIndex()) right = row->Boxes()[b]->Bounds().Right;
    }
    const TdxHighlightArea& area = areas->GetItem(0);
    EXPECT_EQ(area.Color(), 0xFF123456u);
    EXPECT_EQ(area.GetBounds().Left, left);
    EXPECT_EQ(area.GetBounds().Right, right);
    EXPECT_EQ(left, 30);  // after "ab" and the space
  }
}

TEST(TdxParagraphFinalFormatter, TheFirstFieldOfARowIsFoundByItsLastRun) {
  TdxDocumentModel model;
  TdxPieceTable& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"A?B?C?");
  // Three fields of one code character and one result character each.
  for (int32_t i = 2; i >= 0; --i) table.CreateFieldWithResult(2 * i, 2 * i + 1, 1);
  const TdxFieldCollectionBase& collection = table.Fields();
  ASSERT_EQ(collection.Count(), 3);
  struct Case {
    int32_t Run;
    int32_t Index;
  };
  const int32_t last0 = collection[0]->LastRunIndex(), last2 = collection[2]->LastRunIndex();
  for (const Case& c :
       {Case{0, 0}, Case{last0, 0}, Case{last0 + 1, 1}, Case{last2, 2}, Case{last2 + 1, -1}}) {
    SCOPED_TRACE(c.Run);
    EXPECT_EQ(TdxParagraphFinalFormatter::LookupFirstFieldIndexByRunIndex(collection, c.Run), c.Index);
  }
}

}  // namespace

namespace {

// Frames over paragraphs 0 to 4, rows at 0, 40, 80, 120 (20 high); the fifth paragraph's row is
// not in the column. Paragraphs 0 and 1 share their indents, 2 is indented, 3 hangs.
TEST_F(TdxParagraphFinalFormatterTest, ParagraphFramesSpanTheirRowsAndNeighboursWithTheSameIndentsJoin) {
  Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);  // indents are layout units
  InsertRuns({u"ab"});
  for (const char16_t* text : {u"cd", u"ef", u"gh", u"ij"}) {
    Main().InsertParagraph(TextLength());
    InsertRuns({text});
  }
  Paragraph(2)->ParagraphProperties()->SetLeftIndent(100);
  TdxParagraphProperties* hanging = Paragraph(3)->ParagraphProperties();
  hanging->SetLeftIndent(200);
  hanging->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  hanging->SetFirstLineIndent(50);
  hanging->SetRightIndent(100);
  Model.ResetMerging();
  TdxPage* page = BuildPage();
  TdxColumn* column = page->Areas()[0]->Columns()[0];
  column->Rows().Delete(4);
  for (int32_t p = 0; p < 5; ++p)
    column->ParagraphFrames().Add(std::make_unique<TdxParagraphFrameBox>(*Paragraph(p)));
  TdxParagraphFrameBoxCollection& frames = column->ParagraphFrames();
  frames.Get(0)->SetContentBounds({1, 2, 3, 4});

  TdxParagraphFinalFormatter(Layout.get()).FormatPage(page);
  const std::vector<TRect> expected = {
      {0, 0, 1000, 40},      // down to the next frame's top
      {0, 40, 1000, 60},     // the next paragraph is indented: its own row's bottom
      {100, 80, 1000, 100},  // left indent
      {150, 120, 900, 140},  // the hanging first line starts the frame; the next row is missing
      {0, 0, 0, 0},          // no row in the column: left alone
  };
  for (int32_t i = 0; i < frames.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames.Get(i)->Bounds(), expected[i]);
    EXPECT_EQ(frames.Get(i)->FirstRow(), i < 4 ? column->Rows()[i] : nullptr);
  }
  EXPECT_EQ(frames.Get(0)->ContentBounds(), (TRect{1, 2, 3, 4}));  // a content rectangle stays
  EXPECT_EQ(frames.Get(2)->ContentBounds(), expected[2]);
}

TEST_F(TdxParagraphFinalFormatterTest, ParagraphFrameRowsAreFoundByBinarySearchFromTheirFirstRow) {
  InsertRuns({u"ab"});
  Main().InsertParagraph(TextLength());
  InsertRuns({u"cd"});
  TdxPage* page = BuildPage();
  TdxRowCollection& rows = page->Areas()[0]->Columns()[0]->Rows();
  // Paragraph 1 over six rows: the search lands inside them and steps back to the first.
  for (int32_t r = 0; r < 5; ++r) rows.Add(BuildRow(1, 80 + 40 * r, 1000));
  for (const auto& [paragraph, row] : {std::pair{0, 0}, {1, 1}, {2, -1}, {-1, -1}}) {
    SCOPED_TRACE(paragraph);
    EXPECT_EQ(TdxParagraphFinalFormatter::FindRowByParagraphIndex(rows, paragraph), row);
  }
}

TEST_F(TdxParagraphFinalFormatterTest, CustomMarkBoundsAreNotCalculated) {
  InsertRuns({u"ab"});
  TdxPage* page = BuildPage();
  TdxParagraphFinalFormatter formatter(Layout.get());
  EXPECT_THROW(formatter.CalculateCustomMarkBounds(*FirstRow(page)), platform::NotImplementedException);
}

}  // namespace

namespace {

// Fonts with a 3-unit underline and, unless told otherwise, a strikeout 7 above the base line.
class TdxCharacterLineFontsTest : public TdxParagraphFinalFormatterTest {
 protected:
  TdxFixedFontMetrics FontMetrics() const override {
    TdxFixedFontMetrics metrics;
    metrics.UnderlineThickness = 3;
    metrics.StrikeoutPosition = StrikeoutPosition;
    return metrics;
  }
  int32_t StrikeoutPosition = 7;
};

TEST_F(TdxCharacterLineFontsTest, StrikeoutsLieTheFontsStrikeoutPositionAboveTheBaseLine) {
  InsertRuns({u"ab", u" ", u"cd"});
  Run(0).SetFontStrikeoutType(TdxRichEditStrikeoutType::Single);
  TdxRow* row = FormatFirstRow();
  ASSERT_NE(row->InnerStrikeouts(), nullptr);
  ASSERT_EQ(row->InnerStrikeouts()->Count(), 1);
  const TdxUnderlineBox* strikeout = row->InnerStrikeouts()->GetItem(0);
  EXPECT_EQ(strikeout->UnderlineBounds().Top, row->Bounds().Top + 16 - 7);
  EXPECT_EQ(strikeout->UnderlineThickness(), 3);  // no strikeout thickness: the underline's
  EXPECT_EQ(strikeout->ClipBounds().Left, 0);
  EXPECT_EQ(strikeout->ClipBounds().Right, 20);
}

class TdxNoStrikeoutLineFontsTest : public TdxCharacterLineFontsTest {
 protected:
  TdxNoStrikeoutLineFontsTest() { StrikeoutPosition = 0; }
};

TEST_F(TdxNoStrikeoutLineFontsTest, AFontWithoutAStrikeoutLineIsStruckAThirdOfItsAscentUp) {
  InsertRuns({u"ab"});
  Run(0).SetFontStrikeoutType(TdxRichEditStrikeoutType::Single);
  TdxRow* row = FormatFirstRow();
  ASSERT_NE(row->InnerStrikeouts(), nullptr);
  ASSERT_EQ(row->InnerStrikeouts()->Count(), 1);
  EXPECT_EQ(row->InnerStrikeouts()->GetItem(0)->UnderlineBounds().Top, row->Bounds().Top + 16 - 16 / 3);
}

TEST_F(TdxCharacterLineFontsTest, TabLeaderLinesEndOnTheBaseLineAndCentreHalfwayUp) {
  InsertRuns({u"ab", u" ", u"cd"});
  TdxRow* row = FormatFirstRow();
  TdxUnderlineCalculator calculator(&Main());
  const int32_t baseLine = row->Bounds().Top + row->BaseLineOffset();
  const TRect tab{30, row->Bounds().Top, 80, row->Bounds().Bottom};
  TdxCharacterLineSegment line = calculator.CreateTabLeaderUnderlineBox(*row->Boxes()[0], tab, *row);
  EXPECT_EQ(line.Thickness, 3);
  EXPECT_EQ(line.Position, 0);
  EXPECT_EQ(line.UnderlineBounds,
            (TRect{row->Bounds().Left, baseLine - 3, row->Bounds().Right, baseLine + 1}));
  EXPECT_EQ(line.ClipBounds, (TRect{30, baseLine - 3, 80, baseLine + 1}));
  // Top 13 in a tab from 0: 13 + 3 - 13 div 2 = 10, both rectangles keep their heights.
  ASSERT_EQ(baseLine - 3, 13);
  TdxUnderlineCalculator::CenterTabLeaderUnderlineBoxVertically(line, tab);
  EXPECT_EQ(line.UnderlineBounds.Top, 10);
  EXPECT_EQ(line.UnderlineBounds.Bottom, 14);
  EXPECT_EQ(line.ClipBounds, (TRect{30, 10, 80, 14}));
}

}  // namespace

namespace {

class TdxFinalFormattingAfterTypingTest : public TdxTwipLayoutFixture {
 protected:
  // Thirty paragraphs of words laid out fresh, twenty-five characters a row, five rows a page.
  std::unique_ptr<TdxFormattingRun> FormatParagraphs() {
    SetPage(250, 100);
    Main().InsertPlainText(0, RepeatedWordParagraphs(30, 8));
    PlainParagraphs();
    return FormatFresh();
  }
};

// A character typed on a page of a laid-out and finally formatted document: the re-layout
// replaces that page and puts the later ones back as they were, so secondary formatting is
// done again for the changed page alone.
TEST_F(TdxFinalFormattingAfterTypingTest, OnlyTheChangedPageIsFormattedAgain) {
  std::unique_ptr<TdxFormattingRun> run = FormatParagraphs();
  TdxPageCollection& pages = run->Layout.Pages();
  const int32_t count = pages.Count();
  ASSERT_GT(count, 10);
  TdxParagraphFinalFormatter formatter(&run->Layout);
  EXPECT_EQ(formatter.FormatPendingPages(pages), count);
  EXPECT_EQ(formatter.FormatPendingPages(pages), 0);

  // The second paragraph beginning on the sixth page gets one more letter in its first word.
  const int32_t paragraph = pages[5]->GetFirstPosition(&Main()).ParagraphIndex() + 1;
  const int32_t at = Paragraph(paragraph)->LogPosition() + 2;
  Main().InsertText(at, u"x");
  PlainParagraphs();
  EXPECT_EQ(RelayoutAfterEdit(*run, Main(), at, at + 1), count - 6);
  ASSERT_EQ(pages.Count(), count);
  std::vector<int32_t> pending;
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (!pages[i]->SecondaryFormattingComplete()) pending.push_back(i);
  EXPECT_EQ(pending, std::vector<int32_t>{5});
  EXPECT_EQ(formatter.FormatPendingPages(pages), 1);
}

// What the final formatting gives the rows of a page: base lines and where each box stands.
std::string FinalGeometry(TdxPage& APage) {
  std::string text;
  const TdxRowCollection& rows = APage.Areas()[0]->Columns()[0]->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    text += "row " + std::to_string(rows[r]->BaseLineOffset()) + ":";
    const TdxBoxCollection& boxes = rows[r]->Boxes();
    for (int32_t b = 0; b < boxes.Count(); ++b) {
      const TRect& bounds = boxes[b]->Bounds();
      text += " " + std::to_string(bounds.Left) + "," + std::to_string(bounds.Top) + "," +
              std::to_string(bounds.Right) + "," + std::to_string(bounds.Bottom);
    }
    text += "\n";
  }
  return text;
}

// A keystroke that changes no line break after its paragraph: of the edited page only the rows
// the re-layout made are formatted again (a mark left on a kept row above them and on one below
// stays), and the page is finally formatted as a fresh layout's is.
TEST_F(TdxFinalFormattingAfterTypingTest, OnlyTheNewRowsOfTheEditedPageAreFormattedAgain) {
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "marked" : "compared");
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    std::unique_ptr<TdxFormattingRun> run = FormatParagraphs();
    TdxPageCollection& pages = run->Layout.Pages();
    TdxParagraphFinalFormatter formatter(&run->Layout);
    formatter.FormatPendingPages(pages);
    TdxPage& page = *pages[5];
    const TdxRowCollection& rows = page.Areas()[0]->Columns()[0]->Rows();
    TdxRow* above = rows[0];
    TdxRow* below = rows[rows.Count() - 1];
    const int32_t paragraph = page.GetFirstPosition(&Main()).ParagraphIndex() + 1;
    ASSERT_NE(above->Paragraph(), Paragraph(paragraph));
    ASSERT_NE(below->Paragraph(), Paragraph(paragraph));
    if (marked) {
      above->SetBaseLineOffset(-7);
      below->SetBaseLineOffset(-7);
    }
    const int32_t at = Paragraph(paragraph)->LogPosition() + 2;
    Main().InsertText(at, u"x");
    PlainParagraphs();
    RelayoutAfterEdit(*run, Main(), at, at + 1);
    ASSERT_EQ(&page, pages[5]);
    int32_t first = 0;
    int32_t end = 0;
    TdxPage* partlyNew = run->Controller.TakePartlyNewPage(first, end);
    ASSERT_EQ(partlyNew, &page);
    EXPECT_GT(first, 0);
    EXPECT_LT(end, rows.Count());
    EXPECT_EQ(run->Controller.TakePartlyNewPage(first, end), nullptr);  // taken once
    formatter.SetPartlyNewPage(partlyNew, first, end);
    EXPECT_EQ(formatter.FormatPendingPages(pages), 1);
    EXPECT_TRUE(page.SecondaryFormattingComplete());
    if (marked) {
      EXPECT_EQ(rows[0]->BaseLineOffset(), -7);
      EXPECT_EQ(rows[rows.Count() - 1]->BaseLineOffset(), -7);
      continue;
    }
    std::unique_ptr<TdxFormattingRun> fresh = FormatFresh();
    TdxParagraphFinalFormatter(&fresh->Layout).FormatPendingPages(fresh->Layout.Pages());
    EXPECT_EQ(FinalGeometry(page), FinalGeometry(*fresh->Layout.Pages()[5]));
  }
}

// A pass bounded to a few pages (the worker's unit of work) stops there, and the next one goes
// on from the first page still pending, until the passes together did what one whole pass does.
TEST_F(TdxFinalFormattingAfterTypingTest, BoundedPassesTogetherFormatEveryPageOnce) {
  std::unique_ptr<TdxFormattingRun> run = FormatParagraphs();
  TdxPageCollection& pages = run->Layout.Pages();
  const int32_t count = pages.Count();
  ASSERT_GT(count, 10);
  TdxParagraphFinalFormatter formatter(&run->Layout);
  int32_t formatted = 0;
  for (int32_t pass = 0; pass < count; ++pass) {
    const int32_t done = formatter.FormatPendingPages(pages, 3);
    EXPECT_LE(done, 3);
    formatted += done;
    ASSERT_GT(formatted, 0);
    EXPECT_TRUE(pages[formatted - 1]->SecondaryFormattingComplete());
    if (formatted < count) {
      EXPECT_FALSE(pages[formatted]->SecondaryFormattingComplete());
    }
    if (done < 3) break;
  }
  EXPECT_EQ(formatted, count);
  EXPECT_EQ(formatter.FormatPendingPages(pages), 0);
}

}  // namespace
