#include <gtest/gtest.h>

#include <vector>

#include "richedit/layout/TabsController.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

class TdxTabsControllerTest : public TdxLayoutFixture {
 protected:
  TdxFixedFontMetrics FontMetrics() const override {
    TdxFixedFontMetrics metrics;
    metrics.CharWidth = 7;
    return metrics;
  }
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Model.DocumentProperties()->SetDefaultTabWidth(720);
    Controller.SetMeasurer(Measurer.get());
  }
  void Begin() { Controller.BeginParagraph(Paragraph(0)); }
  void SetTabs(std::initializer_list<TdxTabInfo> ATabs) {
    TdxTabFormattingInfo tabs;
    for (const TdxTabInfo& tab : ATabs) tabs.Add(tab);
    Paragraph(0)->SetOwnTabs(tabs);
  }
  // A row from 0 to 1000 with a tab box at x = 100 for the stop, then text boxes over the
  // given offsets of the first run (inclusive), placed one after another from x = 100.
  TdxRow& RowWithTab(const TdxTabInfo& ATab, std::initializer_list<std::pair<int32_t, int32_t>> ATexts) {
    Row.SetBounds(TRect{0, 0, 1000, 20});
    auto* tab = new TdxTabSpaceBox();
    tab->SetStartPos(TdxFormatterPosition(0, 0, 0));
    tab->SetEndPos(TdxFormatterPosition(0, 0, 0));
    tab->SetBounds(TRect{100, 0, 100, 20});
    tab->SetTabInfo(ATab);
    Row.Boxes().Add(tab);
    Controller.SaveLastTabPosition(Row.Boxes().Count() - 1);
    int32_t x = 100;
    for (auto [start, end] : ATexts) {
      auto* text = new TdxTextBox();
      text->SetStartPos(TdxFormatterPosition(0, start, 0));
      text->SetEndPos(TdxFormatterPosition(0, end, 0));
      text->SetBounds(TRect{x, 0, x + (end - start + 1) * 7, 20});
      x = text->Bounds().Right;
      Row.Boxes().Add(text);
    }
    return Row;
  }

  TdxTabsController Controller;
  TdxRow Row;
};

TEST_F(TdxTabsControllerTest, DefaultStopsFollowTheDefaultTabWidth) {
  InsertRuns({u"abc"});
  Begin();
  struct TCase {
    int32_t Width, Position, Expected;
  };
  const TCase cases[] = {{720, 0, 720}, {720, 719, 720}, {720, 720, 1440}, {720, 1500, 2160}, {0, 300, 300}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Position);
    Model.DocumentProperties()->SetDefaultTabWidth(c.Width);
    const TdxTabInfo tab = Controller.GetNextTab(c.Position);
    EXPECT_EQ(tab.Position(), c.Expected);
    EXPECT_TRUE(tab.IsDefault());
    EXPECT_EQ(tab.Alignment(), TdxRichEditTabAlignmentType::Left);
  }
}

TEST_F(TdxTabsControllerTest, OwnStopsComeBeforeDefaultOnesAndHangingIndentActsAsAStop) {
  InsertRuns({u"abc"});
  SetTabs({TdxTabInfo(300, TdxRichEditTabAlignmentType::Right)});
  Begin();
  EXPECT_EQ(Controller.GetNextTab(0).Position(), 300);
  EXPECT_EQ(Controller.GetNextTab(0).Alignment(), TdxRichEditTabAlignmentType::Right);
  EXPECT_EQ(Controller.GetNextTab(300).Position(), 720);
  Paragraph(0)->ParagraphProperties()->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  Paragraph(0)->ParagraphProperties()->SetFirstLineIndent(200);
  Paragraph(0)->ParagraphProperties()->SetLeftIndent(500);
  Begin();
  EXPECT_EQ(Controller.GetNextTab(300).Position(), 500);
  EXPECT_FALSE(Controller.SingleDecimalTabInTable());
}

// The stops are merged when a tab first asks for them: each paragraph gets its own, whether or
// not the paragraph before asked for its stops.
TEST_F(TdxTabsControllerTest, EachParagraphFindsItsOwnStops) {
  InsertRuns({u"abc"});
  Main().InsertParagraph(1);
  ASSERT_EQ(Main().Paragraphs()->Count(), 2);
  TdxTabFormattingInfo stops;
  stops.Add(TdxTabInfo(300, TdxRichEditTabAlignmentType::Right));
  Paragraph(0)->SetOwnTabs(stops);
  struct TCase {
    int32_t Paragraph;
    bool AskFirst;  // the stops of paragraph 0 asked for before the paragraph is begun
    int32_t Expected;
  };
  const TCase cases[] = {{0, false, 300}, {1, false, 720}, {1, true, 720}, {0, true, 300}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Paragraph << " " << c.AskFirst);
    if (c.AskFirst) {
      Controller.BeginParagraph(Paragraph(0));
      EXPECT_EQ(Controller.GetNextTab(0).Position(), 300);
    }
    Controller.BeginParagraph(Paragraph(c.Paragraph));
    EXPECT_EQ(Controller.GetNextTab(0).Position(), c.Expected);
    EXPECT_FALSE(Controller.SingleDecimalTabInTable());
  }
}

// A cell paragraph whose one stop is a decimal one lines its text up on it without a tab
// character; outside a cell, or with more stops, it does not.
TEST_F(TdxTabsControllerTest, OnlyACellParagraphWithOneDecimalStopHasTheImplicitDecimalTab) {
  InsertRuns({u"abc"});
  Main().InsertParagraph(1);
  Main().InsertParagraph(2);
  ASSERT_EQ(Main().Paragraphs()->Count(), 3);
  ASSERT_NE(Main().ConvertParagraphsToTable(1, 1, 1), nullptr);
  ASSERT_NE(Main().GetParagraphTableCell(1), nullptr);
  const TdxTabInfo decimal(300, TdxRichEditTabAlignmentType::Decimal);
  const TdxTabInfo left(600, TdxRichEditTabAlignmentType::Left);
  struct TCase {
    int32_t Paragraph;
    std::vector<TdxTabInfo> Stops;
    bool Expected;
  };
  const TCase cases[] = {{1, {decimal}, true}, {1, {decimal, left}, false},
                         {1, {left}, false},   {0, {decimal}, false},
                         {1, {}, false},       {1, {decimal}, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Paragraph << " " << c.Stops.size());
    TdxTabFormattingInfo stops;
    for (const TdxTabInfo& stop : c.Stops) stops.Add(stop);
    Paragraph(c.Paragraph)->SetOwnTabs(stops);
    Controller.BeginParagraph(Paragraph(c.Paragraph));
    EXPECT_EQ(Controller.SingleDecimalTabInTable(), c.Expected);
  }
}

TEST_F(TdxTabsControllerTest, AlignedTabWidthsDependOnTheTextAfterThem) {
  InsertRuns({u"1,234.5 12a"});
  Begin();
  // Tab positions are model units converted to layout units, so stops are given as the model
  // value of the wanted layout x.
  const auto* converter = Model.ToDocumentLayoutUnitConverter();
  const auto stopAt = [&](int32_t ALayoutX, TdxRichEditTabAlignmentType AAlignment) {
    for (int32_t model = 0;; ++model)
      if (converter->ToLayoutUnits(model) >= ALayoutX) return TdxTabInfo(model, AAlignment);
  };
  const TdxTabInfo right = stopAt(400, TdxRichEditTabAlignmentType::Right);
  const int32_t rightX = right.GetLayoutPosition(*converter);
  // Text of 3 characters (21 wide) after a right tab at x = 100: it ends at the stop.
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(right, {{0, 2}})), rightX - 121);
  Row.Boxes().Clear();
  // Text wider than the room before the stop: no width.
  const TdxTabInfo nearRight = stopAt(110, TdxRichEditTabAlignmentType::Right);
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(nearRight, {{0, 6}})), 0);
  Row.Boxes().Clear();
  const TdxTabInfo center = stopAt(400, TdxRichEditTabAlignmentType::Center);
  const int32_t centerX = center.GetLayoutPosition(*converter);
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(center, {{0, 3}})), centerX - 100 - 14);
  Row.Boxes().Clear();
  // "1,234.5" after a decimal tab: the point is after five characters (35 units).
  const TdxTabInfo decimal = stopAt(400, TdxRichEditTabAlignmentType::Decimal);
  const int32_t decimalX = decimal.GetLayoutPosition(*converter);
  Controller.SetParagraphRight(1000);
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(decimal, {{0, 6}})), decimalX - 135);
  Row.Boxes().Clear();
  // "12a": the point is taken before the a.
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(decimal, {{8, 10}})), decimalX - 114);
}

TEST_F(TdxTabsControllerTest, CentredTextStopsAtTheParagraphsRightBound) {
  InsertRuns({u"abcdefghij"});
  Begin();
  Controller.SetParagraphRight(150);
  TdxTabInfo center(0, TdxRichEditTabAlignmentType::Center);
  const auto* converter = Model.ToDocumentLayoutUnitConverter();
  for (int32_t model = 0;; ++model)
    if (converter->ToLayoutUnits(model) >= 140) {
      center = TdxTabInfo(model, TdxRichEditTabAlignmentType::Center);
      break;
    }
  const int32_t stop = center.GetLayoutPosition(*converter);
  // Six characters (42 wide, ending at 142) centred on the stop would end past 155: they end there.
  Controller.SetParagraphRight(155);
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(center, {{0, 5}})), 155 - 142);
  Row.Boxes().Clear();
  Controller.SetParagraphRight(200);
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(center, {{0, 5}})), 21 + stop - 142);
  Row.Boxes().Clear();
  // Ten characters cannot end at the bound without starting before the tab: no width.
  Controller.SetParagraphRight(150);
  EXPECT_EQ(Controller.CalcLastTabWidth(RowWithTab(center, {{0, 9}})), 0);
}

TEST_F(TdxTabsControllerTest, LeaderCountFillsTheBoxWithLeaderCharacters) {
  InsertRuns({u"abc"});
  Begin();
  TdxTabSpaceBox box;
  box.SetStartPos(TdxFormatterPosition(0, 0, 0));
  box.SetEndPos(TdxFormatterPosition(0, 0, 0));
  box.SetBounds(TRect{0, 0, 100, 20});
  box.SetTabInfo(TdxTabInfo(720, TdxRichEditTabLeaderType::Dots));
  EXPECT_EQ(Controller.CalculateLeaderCount(box, &Main()), 14);
  box.SetTabInfo(TdxTabInfo(720, TdxRichEditTabLeaderType::None));
  EXPECT_EQ(Controller.CalculateLeaderCount(box, &Main()), -1);
  const struct {
    TdxRichEditTabLeaderType Type;
    Char Expected;
  } leaders[] = {{TdxRichEditTabLeaderType::Dots, u'.'},      {TdxRichEditTabLeaderType::MiddleDots, 0x00B7},
                 {TdxRichEditTabLeaderType::Hyphens, u'-'},   {TdxRichEditTabLeaderType::Underline, u'_'},
                 {TdxRichEditTabLeaderType::ThickLine, u'_'}, {TdxRichEditTabLeaderType::EqualSign, u'='}};
  for (const auto& l : leaders) EXPECT_EQ(TdxTabsController::GetTabLeaderCharacter(l.Type), l.Expected);
}

TEST_F(TdxTabsControllerTest, RemovedTabBoxesLeaveTheStack) {
  InsertRuns({u"abc"});
  Begin();
  Controller.SaveLastTabPosition(3);
  Controller.UpdateLastTabPosition(3);  // the box at 3 is gone
  Row.SetBounds(TRect{0, 0, 1000, 20});
  EXPECT_EQ(Controller.CalcLastTabWidth(Row), 0);
  Controller.SaveLastTabPosition(0);
  Controller.ClearLastTabPosition();
  EXPECT_EQ(Controller.CalcLastTabWidth(Row), 0);
}

}  // namespace
