#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/ParagraphIterator.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

class TdxParagraphCharacterFormatterTest : public TdxLayoutFixture {
 protected:
  // Formats the paragraph (on a formatter of its own, or on AFormatter, which formatted others
  // before) and describes its boxes as "Kind:start-end" (offsets in their run).
  std::vector<std::string> Format(int32_t AParagraph = 0,
                                  TdxParagraphCharacterFormatter* AFormatter = nullptr) {
    std::unique_ptr<TdxParagraphCharacterFormatter> own;
    if (!AFormatter) {
      own = std::make_unique<TdxParagraphCharacterFormatter>(&Main(), Measurer.get());
      AFormatter = own.get();
    }
    TdxParagraphCharacterFormatter& formatter = *AFormatter;
    formatter.Format(std::make_unique<TdxParagraphCharacterIterator>(Paragraph(AParagraph), &Main(),
                                                                     Main().VisibleTextFilter()));
    std::vector<std::string> result;
    TdxSimpleParagraphBoxCollection& boxes = Paragraph(AParagraph)->BoxCollection();
    for (int32_t i = 0; i < boxes.Count(); ++i) {
      TdxBox* box = boxes.GetItem(i);
      std::string kind = dynamic_cast<TdxParagraphMarkBox*>(box) ? "Mark"
                         : dynamic_cast<TdxSingleSpaceBox*>(box) ? "Space"
                         : dynamic_cast<TdxSpaceBoxa*>(box)      ? "Spaces"
                         : dynamic_cast<TdxTabSpaceBox*>(box)    ? "Tab"
                         : dynamic_cast<TdxLineBreakBox*>(box)   ? "LineBreak"
                         : dynamic_cast<TdxPageBreakBox*>(box)   ? "PageBreak"
                         : dynamic_cast<TdxColumnBreakBox*>(box) ? "ColumnBreak"
                         : dynamic_cast<TdxTextBox*>(box)        ? "Text"
                                                                 : "Other";
      result.push_back(kind + ":" + std::to_string(box->StartPos().Offset) + "-" +
                       std::to_string(box->EndPos().Offset));
    }
    return result;
  }
};

using TBoxes = std::vector<std::string>;

// Every box of the paragraph with its run, offsets and measured size.
std::string DescribeMeasuredBoxes(TdxParagraph& AParagraph) {
  std::string result;
  TdxSimpleParagraphBoxCollection& boxes = AParagraph.BoxCollection();
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    const TdxBox& box = *boxes.GetItem(i);
    result += std::string(typeid(box).name()) + " " + std::to_string(box.StartPos().RunIndex) + ":" +
              std::to_string(box.StartPos().Offset) + "-" + std::to_string(box.EndPos().RunIndex) + ":" +
              std::to_string(box.EndPos().Offset) + " " + std::to_string(box.Bounds().Width()) + "x" +
              std::to_string(box.Bounds().Height()) + "\n";
  }
  return result;
}

TEST_F(TdxParagraphCharacterFormatterTest, CharactersAreCutIntoBoxesByKind) {
  struct TCase {
    const char16_t* Text;
    TBoxes Expected;
  };
  const TCase cases[] = {
      {u"a--b", {"Text:0-0", "Text:1-1", "Text:2-2", "Text:3-3", "Mark:0-0"}},
      {u"a---b", {"Text:0-0", "Text:1-1", "Text:2-3", "Text:4-4", "Mark:0-0"}},
      {u"ab  c d", {"Text:0-1", "Spaces:2-3", "Text:4-4", "Space:5-5", "Text:6-6", "Mark:0-0"}},
      {u"a\tb\x000B"
       u"c",
       {"Text:0-0", "Tab:1-1", "Text:2-2", "LineBreak:3-3", "Text:4-4", "Mark:0-0"}},
      {u"x\x000C\x000Ey", {"Text:0-0", "PageBreak:1-1", "ColumnBreak:2-2", "Text:3-3", "Mark:0-0"}},
      {u"\x2014\x2013word", {"Text:0-0", "Text:1-1", "Text:2-5", "Mark:0-0"}},
      {u"", {"Mark:0-0"}},
  };
  // One paragraph per case, each formatted on its own.
  for (const TCase& c : cases) {
    if (*c.Text) InsertRuns({c.Text});
    Main().InsertParagraph(TextLength());
  }
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Format(i), cases[i].Expected);
  }
  // One formatter for all of them, as the layout keeps one, forwards and backwards: nothing of a
  // paragraph stays with it for the next.
  TdxParagraphCharacterFormatter shared(&Main(), Measurer.get());
  const int32_t count = static_cast<int32_t>(std::size(cases));
  for (int32_t step = 0; step < 2 * count; ++step) {
    const int32_t i = step < count ? step : 2 * count - 1 - step;
    SCOPED_TRACE(step);
    EXPECT_EQ(Format(i, &shared), cases[i].Expected);
  }
  EXPECT_EQ(shared.Iterator(), nullptr);
}

TEST_F(TdxParagraphCharacterFormatterTest, AVeryLongWordIsCutAfterThreeThousandCharacters) {
  InsertRuns({String(4000, u'w')});
  EXPECT_EQ(Format(), (TBoxes{"Text:0-3000", "Text:3001-3999", "Mark:0-0"}));
  TdxSimpleParagraphBoxCollection& boxes = Paragraph(0)->BoxCollection();
  EXPECT_EQ(boxes.GetItem(0)->Bounds().Width(), 30010);
  EXPECT_EQ(boxes.GetItem(1)->Bounds().Width(), 9990);
}

TEST_F(TdxParagraphCharacterFormatterTest, BoxesAreMeasuredOnceTextBoxesInOneBracket) {
  InsertRuns({u"one ", u"two"});
  EXPECT_EQ(Format(), (TBoxes{"Text:0-2", "Space:3-3", "Text:0-2", "Mark:0-0"}));
  TdxSimpleParagraphBoxCollection& boxes = Paragraph(0)->BoxCollection();
  EXPECT_EQ(boxes.GetItem(0)->Bounds(), (TRect{0, 0, 30, 20}));
  EXPECT_EQ(boxes.GetItem(1)->Bounds(), (TRect{0, 0, 10, 20}));  // one space of the font
  EXPECT_EQ(boxes.GetItem(2)->StartPos().RunIndex, 1);
  EXPECT_EQ(boxes.GetItem(3)->Bounds().Width(), 10);  // the mark's pilcrow
  EXPECT_EQ(Measurer->OpenTextMeasures, 0);
  EXPECT_EQ(Measurer->MeasuredTexts, 2);  // "one" and "two"
  // A second pass starts over with the paragraph's boxes.
  Format();
  EXPECT_EQ(boxes.Count(), 4);
  EXPECT_EQ(Measurer->MeasuredTexts, 2);  // both texts came from the cache
}

TEST_F(TdxParagraphCharacterFormatterTest, ListedParagraphsGetTheirNumberBox) {
  TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
  for (int32_t i = 0; i < 3; ++i)
    Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, i));
  InsertRuns({u"item"});
  TdxListLevelProperties& level =
      *Model.AbstractNumberingLists()->GetItem(2)->OwnLevels().GetItem(0)->ListLevelProperties();
  level.SetDisplayFormatString(u"%0:s.");
  level.SetFormat(TdxRichEditNumberingFormat::Decimal);
  Paragraph(0)->SetNumberingListIndexCore(2);
  Paragraph(0)->SetListLevelIndexCore(0);
  ASSERT_TRUE(Paragraph(0)->IsInList());
  const struct {
    Char Separator;
    bool TabBox;
    int32_t SeparatorWidth;
  } cases[] = {{u'\t', true, 0}, {u' ', false, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TabBox);
    level.SetSeparator(c.Separator);
    EXPECT_EQ(Format(), (TBoxes{"Text:0-3", "Mark:0-0"}));  // the number is not one of the boxes
    auto* number =
        dynamic_cast<TdxNumberingListBoxWithSeparator*>(Paragraph(0)->BoxCollection().NumberingListBox());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->NumberingListText(), u"1.");
    EXPECT_EQ(number->Bounds(), (TRect{0, 0, 20, 20}));
    ASSERT_NE(number->SeparatorBox(), nullptr);
    EXPECT_EQ(dynamic_cast<TdxTabSpaceBox*>(number->SeparatorBox()) != nullptr, c.TabBox);
    EXPECT_EQ(number->SeparatorBox()->Bounds().Width(), c.SeparatorWidth);
  }
  level.SetSeparator(0);
  Format();
  TdxBox* plain = Paragraph(0)->BoxCollection().NumberingListBox();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<TdxNumberingListBoxWithSeparator*>(plain), nullptr);
}

TEST_F(TdxParagraphCharacterFormatterTest, TheBoxIteratorWalksTheFormattedBoxes) {
  InsertRuns({u"ab cd"});
  Format();
  TdxParagraphBoxIterator iterator(Paragraph(0), &Main(), Main().VisibleTextFilter());
  std::vector<int32_t> boxIndexes;
  do boxIndexes.push_back(iterator.BoxIndex());
  while (iterator.Next() != TdxParagraphIteratorResult::Finished);
  boxIndexes.push_back(iterator.BoxIndex());
  EXPECT_EQ(boxIndexes, (std::vector<int32_t>{0, 0, 1, 2, 2, 3}));
}

}  // namespace

// A paragraph measured again after an edit keeps the boxes of the runs the edit left as they were
// and cuts and measures the others: the boxes are those of a whole measurement, wherever the edit
// lands (in a word, next to a dash that joins the next one, across runs, at the paragraph's start
// or end, a run given a larger font), and keystroke after keystroke. The first edit keeps them as
// well when the paragraph was remembered as the layout left it (the caret entered it) instead of
// by an edit's measurement.
TEST_F(TdxParagraphCharacterFormatterTest,
       MeasuringAgainAfterAnEditKeepsTheUnchangedRunsAsAWholeMeasurementCuts) {
  using TEdit = std::function<void()>;
  const auto insert = [this](int32_t AAt, const String& AText) {
    return TEdit([this, AAt, AText] { Main().InsertText(AAt, AText); });
  };
  const auto erase = [this](int32_t AAt, int32_t ALength) {
    return TEdit([this, AAt, ALength] { Main().DeleteContent(AAt, ALength, false); });
  };
  const TEdit larger = [this] {
    TdxRunFontSizePropertyModifier size(30);
    Main().ApplyCharacterFormatting(14, 3, size);
  };
  struct TCase {
    const char* Name;
    std::vector<TEdit> Edits;  // each measured after, with the boxes of the measurement before
    bool Kept;
  };
  // "alpha beta " "gamma-delta " "epsilon zeta": runs from 0, 11 and 23.
  const TCase cases[] = {
      {"letters typed into a word, one after another",
       {insert(14, u"x"), insert(15, u"y"), insert(16, u"z")},
       true},
      {"a space that splits a word", {insert(14, u" "), insert(15, u" ")}, true},
      {"a dash after the dash", {insert(17, u"-"), insert(18, u"-")}, true},
      {"a dash before the dash", {insert(16, u"-"), insert(16, u"-")}, true},
      {"a dash at the end of a run before a dash", {insert(11, u"-"), insert(11, u"-")}, true},
      {"at the paragraph's start", {insert(0, u"w"), insert(1, u"v")}, true},
      {"at the paragraph's end", {insert(35, u" omega"), insert(41, u"s")}, true},
      {"across two runs", {erase(8, 6), erase(8, 1)}, true},
      {"a larger font over a few letters", {larger, insert(15, u"q")}, true},
      {"a whole run taken out", {erase(11, 12), insert(11, u"x")}, true},
  };
  for (const TCase& test : cases)
    for (const bool caretEntered : {false, true}) {
      SCOPED_TRACE(test.Name);
      SCOPED_TRACE(caretEntered ? "remembered as laid out" : "remembered by an edit");
      Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
      InsertRuns({u"alpha beta ", u"gamma-delta ", u"epsilon zeta"});
      TdxMeasuredParagraphs measured;
      TdxParagraphCharacterFormatter formatter(&Main(), Measurer.get());
      formatter.SetMeasuredParagraphs(&measured);
      Paragraph(0)->BoxCollection().Clear();  // the boxes of the case before
      Format(0, &formatter);                  // the layout's first measurement, not remembered
      if (caretEntered) {
        Paragraph(0)->BoxCollection().SetParagraphStartRunIndex(Paragraph(0)->FirstRunIndex());
        const std::string laidOut = DescribeMeasuredBoxes(*Paragraph(0));
        EXPECT_TRUE(measured.RememberLaidOut(*Paragraph(0), Main(), *Measurer));
        EXPECT_EQ(DescribeMeasuredBoxes(*Paragraph(0)), laidOut);
        EXPECT_FALSE(measured.RememberLaidOut(*Paragraph(0), Main(), *Measurer));  // remembered already
      } else {
        Format(0, &formatter);  // an edit's, remembered
      }
      for (size_t step = 0; step < test.Edits.size(); ++step) {
        SCOPED_TRACE(step);
        test.Edits[step]();
        Paragraph(0)->BoxCollection().InvalidateBoxes();
        const int32_t keptBefore = measured.KeptCount();
        Format(0, &formatter);
        EXPECT_EQ(measured.KeptCount() > keptBefore, test.Kept);
        const std::string incremental = DescribeMeasuredBoxes(*Paragraph(0));
        Format(0);  // whole, on a formatter that remembers nothing
        EXPECT_EQ(incremental, DescribeMeasuredBoxes(*Paragraph(0)));
        Format(0, &formatter);  // the whole measurement is not the one remembered: measured whole
        EXPECT_EQ(incremental, DescribeMeasuredBoxes(*Paragraph(0)));
      }
    }
}

// A run split in the paragraph before moves the boxes of a remembered paragraph by two runs, as the
// layout moves them when it puts the paragraph's rows back: the record follows them without
// measuring, and the next edit into the paragraph still keeps its unchanged runs, with the boxes a
// whole measurement makes.
TEST_F(TdxParagraphCharacterFormatterTest, ARememberedParagraphFollowsItsBoxesMovedByAnEditBeforeIt) {
  InsertRuns({u"first words here"});
  Main().InsertParagraph(TextLength());
  InsertRuns({u"alpha beta ", u"gamma delta"});
  TdxMeasuredParagraphs measured;
  TdxParagraphCharacterFormatter formatter(&Main(), Measurer.get());
  formatter.SetMeasuredParagraphs(&measured);
  Format(1, &formatter);  // the layout's first measurement
  TdxSimpleParagraphBoxCollection& boxes = Paragraph(1)->BoxCollection();
  boxes.SetParagraphStartRunIndex(Paragraph(1)->FirstRunIndex());
  ASSERT_TRUE(measured.RememberLaidOut(*Paragraph(1), Main(), *Measurer));
  const int32_t firstRun = Paragraph(1)->FirstRunIndex();
  Main().InsertText(3, u"x");  // splits the first paragraph's run
  ASSERT_GT(Paragraph(1)->FirstRunIndex(), firstRun);
  boxes.SetParagraphStartRunIndex(Paragraph(1)->FirstRunIndex());
  EXPECT_EQ(measured.Find(Paragraph(1), &Main(), Measurer.get()), nullptr);  // copies now
  const int32_t measuresBefore = Measurer->TextMeasures;
  EXPECT_FALSE(measured.RememberLaidOut(*Paragraph(1), Main(), *Measurer));
  EXPECT_EQ(Measurer->TextMeasures, measuresBefore);
  EXPECT_NE(measured.Find(Paragraph(1), &Main(), Measurer.get()), nullptr);
  EXPECT_TRUE(measured.Unchanged(Paragraph(1), &Main(), Measurer.get()));
  // The paragraph's second run gets a letter: the first run's boxes are kept, moved as they are.
  Main().InsertText(Paragraph(1)->LogPosition() + 13, u"y");
  boxes.InvalidateBoxes();
  const int32_t keptBefore = measured.KeptCount();
  Format(1, &formatter);
  EXPECT_GT(measured.KeptCount(), keptBefore);
  const std::string incremental = DescribeMeasuredBoxes(*Paragraph(1));
  Format(1);  // whole, on a formatter that remembers nothing
  EXPECT_EQ(incremental, DescribeMeasuredBoxes(*Paragraph(1)));
}

// What the layout has not settled is not remembered: a paragraph never measured, boxes to be
// measured again or to be moved with their paragraph.
TEST_F(TdxParagraphCharacterFormatterTest, OnlyBoxesTheLayoutSettledAreRememberedAsLaidOut) {
  InsertRuns({u"alpha beta ", u"gamma"});
  TdxMeasuredParagraphs measured;
  EXPECT_FALSE(measured.RememberLaidOut(*Paragraph(0), Main(), *Measurer));  // never laid out
  Format(0);
  TdxSimpleParagraphBoxCollection& boxes = Paragraph(0)->BoxCollection();
  EXPECT_FALSE(measured.RememberLaidOut(*Paragraph(0), Main(), *Measurer));  // not placed by a layout
  boxes.SetParagraphStartRunIndex(Paragraph(0)->FirstRunIndex() + 1);        // a paragraph that moved
  EXPECT_FALSE(measured.RememberLaidOut(*Paragraph(0), Main(), *Measurer));
  boxes.InvalidateBoxes();
  boxes.SetParagraphStartRunIndex(Paragraph(0)->FirstRunIndex());
  EXPECT_TRUE(measured.RememberLaidOut(*Paragraph(0), Main(), *Measurer));
  EXPECT_NE(measured.Find(Paragraph(0), &Main(), Measurer.get()), nullptr);
}
