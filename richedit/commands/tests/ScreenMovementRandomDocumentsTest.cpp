// Page Down and Page Up through random documents with headers and footers, tables that split
// across pages, nested tables, text boxes and landscape sections, in views of several heights:
// every Page Down from the start moves the caret on until the last page and every Page Up back
// until the first, never more than a screen's pages at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "richedit/commands/PageMovementCommands.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/RandomDocument.h"
#include "richedit/testing/ScrollBarDouble.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/ScrollControllers.h"

namespace {

constexpr uint16_t RandomVkPrior = 33;
constexpr uint16_t RandomVkNext = 34;
constexpr uint16_t RandomVkHome = 36;

class TdxRandomScreenView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// Portrait pages 1200 x 1600 twips (landscape ones 1600 x 1200) with a header and a footer in
// margins of 250 twips; a row of text is 20 twips tall and holds twenty words.
class TdxScreenMovementRandomDocumentsTest : public TdxTwipLayoutFixture,
                                             public testing::WithParamInterface<uint32_t> {
 protected:
  void TearDown() override {
    View.SetScrollControllers(nullptr, nullptr);
    if (Control) StopFixedWidthControl(Control, Window);
  }

  int32_t Pick(int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(Random);
  }
  bool Chance(int32_t AOneIn) { return Pick(1, AOneIn) == 1; }
  static String Lines(int32_t ACount, const String& AText) {
    String text;
    for (int32_t i = 0; i < ACount; ++i) text += (i > 0 ? u"\r" : u"") + AText;
    return text;
  }
  static void SetPageOf(TdxSection& ASection, bool ALandscape) {
    ASection.Page()->SetWidth(ALandscape ? 1600 : 1200);
    ASection.Page()->SetHeight(ALandscape ? 1200 : 1600);
    ASection.Margins()->SetLeft(100);
    ASection.Margins()->SetRight(100);
    ASection.Margins()->SetTop(250);
    ASection.Margins()->SetBottom(250);
    ASection.Margins()->SetHeaderOffset(60);
    ASection.Margins()->SetFooterOffset(60);
  }
  bool OutsideTables(int32_t AParagraph) {
    return AParagraph >= 0 && AParagraph < Main().Paragraphs()->Count() &&
           Main().Paragraphs()->GetItem(AParagraph)->GetCell() == nullptr;
  }

  void Build(uint32_t ASeed) {
    Random.seed(ASeed);
    SetPageOf(*Model.GetSection(0), false);
    PlainParagraphs(
        *AddOddHeaderFooter(*Model.GetSection(0)->Headers(), Lines(Pick(1, 3), u"head of the page")));
    PlainParagraphs(
        *AddOddHeaderFooter(*Model.GetSection(0)->Footers(), Lines(Pick(1, 3), u"foot of the page")));
    const int32_t count = Pick(200, 320);
    String text;
    for (int32_t p = 0; p < count; ++p) {
      if (p > 0) text += u'\r';
      for (int32_t w = Pick(1, 35); w > 0; --w) text += u"word ";
    }
    Main().InsertPlainText(0, text);
    // Tables from the end, so that the paragraphs before each stay where they were: rows whose
    // cells hold up to sixty paragraphs split over a page or two.
    for (int32_t p = count - 3; p > 2; p -= Pick(6, 30)) {
      TdxTable* table =
          Main().InsertTable(Main().Paragraphs()->GetItem(p)->LogPosition(), Pick(1, 3), Pick(2, 3), 300);
      ASSERT_NE(table, nullptr);
      const bool nested = Chance(3);
      for (int32_t row = table->Rows()->Count() - 1; row >= 0; --row) {
        TdxTableCellCollection& cells = *table->Rows()->Items(row)->Cells();
        for (int32_t column = cells.Count() - 1; column >= 0; --column) {
          const int32_t at =
              Main().Paragraphs()->GetItem(cells.Items(column)->StartParagraphIndex())->LogPosition();
          Main().InsertPlainText(at, Lines(Chance(2) ? Pick(1, 60) : Pick(1, 4), u"cell word"));
          if (nested && row == 0 && column == 1) {
            ASSERT_NE(Main().InsertTable(at, 2, 2, 120), nullptr);
          }
        }
      }
    }
    // Sections, a landscape one now and then, each with the header and footer of the one before.
    for (int32_t b = Pick(0, 3); b > 0; --b) {
      const int32_t p = Pick(10, Main().Paragraphs()->Count() - 10);
      if (!OutsideTables(p) || !OutsideTables(p + 1) || !OutsideTables(p - 1)) continue;
      if (Model.LookupSectionIndexByParagraphIndex(p) != Model.LookupSectionIndexByParagraphIndex(p + 1))
        continue;
      Model.InsertSection(Main().Paragraphs()->GetItem(p)->EndLogPosition());
      SetPageOf(*Model.GetSection(Model.LookupSectionIndexByParagraphIndex(p + 1)), Chance(2));
    }
    // Text boxes over the text of a few pages.
    for (int32_t b = Pick(1, 4); b > 0; --b) {
      const int32_t p = Pick(0, Main().Paragraphs()->Count() - 2);
      if (!OutsideTables(p)) continue;
      floatingextras::AddTextBox(Model, Main().Paragraphs()->GetItem(p)->LogPosition(), u"box\rtext",
                                 TPoint{Pick(100, 700), Pick(300, 1000)});
    }
    PlainParagraphs();
  }

  // The view AHeight tall over the laid-out document, scrolled to its top.
  void Show(int32_t AHeight) {
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 1800, AHeight});
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    View.SetScrollControllers(std::make_unique<TdxScreenRichEditViewVerticalScrollController>(
                                  &View, &Bar, std::make_shared<TdxScreenScrollBarAdapter>()),
                              nullptr);
    View.ActivateScrollControllers();
    Control->BeginDocumentRendering();
    View.VerticalScrollController()->UpdateScrollBar();
    Control->EndDocumentRendering();
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  void Press(uint16_t AKey, TShiftState AShift = {}) { PressNavigationKey(*Control, AKey, AShift); }
  // The index of the layout page whose rows hold the caret; -1 when none does.
  int32_t CaretPage() {
    Control->BackgroundFormatter()->WaitForSecondaryLayoutReachesPosition(Selection().End());
    Control->BeginDocumentRendering();
    TdxDocumentLayout* layout = View.DocumentLayout();
    TdxDocumentLayoutPosition position(layout, Selection().End(), &Main());
    int32_t page = -1;
    if (position.Update(layout->Pages(), TdxLayoutDetailsLevel::Row))
      for (int32_t i = 0; i < layout->Pages().Count(); ++i)
        if (layout->Pages()[i] == position.Page()) page = i;
    Control->EndDocumentRendering();
    return page;
  }
  int32_t PageCount() {
    Control->BeginDocumentRendering();
    const int32_t count = View.DocumentLayout()->Pages().Count();
    Control->EndDocumentRendering();
    return count;
  }

  std::mt19937 Random;
  TdxRichEditControlDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxRandomScreenView View{&Window};
  ScrollBarDouble Bar;
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

// From the start, Page Down to the end and Page Up back: every press moves the caret the way the
// screen moves, to a page its rows show, by no more pages than a screen holds.
TEST_P(TdxScreenMovementRandomDocumentsTest, EveryPageKeyMovesTheCaretUntilTheDocumentsEnd) {
  const uint32_t seed = GetParam();
  // A screen of a third of a page to one and a half pages.
  const int32_t height = 500 + static_cast<int32_t>(seed * 397 % 2000);
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", view " << height << " twips tall");
  ASSERT_NO_FATAL_FAILURE(Build(seed));
  ASSERT_NO_FATAL_FAILURE(Show(height));
  const int32_t pages = PageCount();
  ASSERT_GT(pages, 10);
  const int32_t end = Main().DocumentEndLogPosition();
  // A screen holds its height in the shortest (landscape) pages, and a part of one more.
  const int32_t step = height / 1200 + 2;
  Press(RandomVkHome, TShiftState{TShiftStateItem::ssCtrl});
  ASSERT_EQ(Selection().End(), 0);
  int32_t page = 0;
  for (int32_t press = 1; Selection().End() < end; ++press) {
    ASSERT_LE(press, 4 * pages) << "Page Down does not reach the end";
    const int32_t before = Selection().End();
    Press(RandomVkNext);
    const int32_t now = CaretPage();
    ASSERT_GT(Selection().End(), before) << "Page Down " << press << " from page " << page << " of " << pages;
    ASSERT_GE(now, page) << "Page Down " << press << " to " << Selection().End() << ", shown on no page";
    ASSERT_LE(now, page + step) << "Page Down " << press << " skips pages";
    page = now;
  }
  EXPECT_EQ(page, pages - 1);
  for (int32_t press = 1; Selection().End() > 0; ++press) {
    ASSERT_LE(press, 4 * pages) << "Page Up does not reach the start";
    const int32_t before = Selection().End();
    Press(RandomVkPrior);
    const int32_t now = CaretPage();
    ASSERT_LT(Selection().End(), before) << "Page Up " << press << " from page " << page << " of " << pages;
    ASSERT_GE(now, 0) << "Page Up " << press << " to " << Selection().End() << ", shown on no page";
    ASSERT_LE(now, page);
    ASSERT_GE(now, page - step) << "Page Up " << press << " skips pages";
    page = now;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TdxScreenMovementRandomDocumentsTest,
                         testing::ValuesIn(randomdocument::Seeds(6)));

}  // namespace
