// Page Up, Page Down and Ctrl+Page Up, Ctrl+Page Down with the caret in a header, a footer or a
// text box: the caret stays in that story and goes to its end or start (the screen's pages show
// the main text), whatever lies under the caret's place once the view has scrolled.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/commands/PageMovementCommands.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/ScrollBarDouble.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/ScrollControllers.h"

namespace {

constexpr uint16_t StoryVkPrior = 33;
constexpr uint16_t StoryVkNext = 34;

class TdxStoryScreenView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

enum class TdxStory { Header, Footer, TextBox };

// Pages 1000 twips square with a header and a footer, six pages of one-row paragraphs, and a
// text box of three paragraphs on the first page, over the main text's rows. The view is one page
// tall, so that a screen down puts the next page where this one was.
class TdxStoryScreenMovementTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    TdxTestPageMargins margins;
    margins.Top = 200;
    margins.Bottom = 200;
    SetPage(1000, 1000, margins);
    TdxSection& section = *Model.GetSection(0);
    section.Margins()->SetHeaderOffset(50);
    section.Margins()->SetFooterOffset(50);
    Header = AddPart(*section.Headers(), u"head of page");
    Footer = AddPart(*section.Footers(), u"foot of page");
    Main().InsertPlainText(0, RepeatedWordParagraphs(180, 3));
    Box = floatingextras::AddTextBox(Model, 2, u"one\rtwo\rthree", TPoint{100, 300});
    PlainParagraphs();
    PlainParagraphs(*BoxText());
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 1100, 4000});
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    View.SetScrollControllers(std::make_unique<TdxScreenRichEditViewVerticalScrollController>(
                                  &View, &Bar, std::make_shared<TdxScreenScrollBarAdapter>()),
                              nullptr);
    View.ActivateScrollControllers();
    Control->BeginDocumentRendering();
    const TdxPageViewInfoCollection& pages = View.PageViewInfos();
    ASSERT_GE(pages.Count(), 2);
    const int32_t pitch = pages.Items(1)->ClientBounds().Top - pages.Items(0)->ClientBounds().Top;
    Control->EndDocumentRendering();
    View.SetBounds(TRect{0, 0, 1100, pitch});
    Control->BeginDocumentRendering();
    View.VerticalScrollController()->UpdateScrollBar();
    Control->EndDocumentRendering();
  }
  void TearDown() override {
    View.SetScrollControllers(nullptr, nullptr);
    StopFixedWidthControl(Control, Window);
  }
  template <typename TCollection>
  static TdxPieceTable* AddPart(TCollection& ACollection, const String& AText) {
    TdxPieceTable* table = AddOddHeaderFooter(ACollection, AText);
    PlainParagraphs(*table);
    return table;
  }
  TdxPieceTable* BoxText() const { return static_cast<TdxPieceTable*>(Box->TextBox()->PieceTable()); }
  TdxPieceTable* StoryOf(TdxStory AStory) const {
    return AStory == TdxStory::Header ? Header : AStory == TdxStory::Footer ? Footer : BoxText();
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  // The caret at APosition of a story, edited as a user opens it (a header on the first page).
  void PutCaret(TdxStory AStory, int32_t APosition) {
    Model.SetActivePieceTable(StoryOf(AStory), AStory == TdxStory::TextBox ? nullptr : Model.GetSection(0));
    Selection().SetStart(APosition);
    Selection().SetEnd(APosition);
  }
  void Press(uint16_t AKey, TShiftState AShift = {}) { PressNavigationKey(*Control, AKey, AShift); }
  void ScrollToTop() {
    Control->BeginDocumentRendering();
    View.ScrollVertically(0);
    View.VerticalScrollController()->UpdateScrollBar();
    Control->EndDocumentRendering();
  }

  TdxRichEditControlDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxStoryScreenView View{&Window};
  ScrollBarDouble Bar;
  std::unique_ptr<TdxInnerRichEditControl> Control;
  TdxPieceTable* Header = nullptr;
  TdxPieceTable* Footer = nullptr;
  TdxTextBoxFloatingObjectContent* Box = nullptr;
};

TEST_F(TdxStoryScreenMovementTest, ThePageKeysMoveToTheEndOrStartOfTheStoryTheCaretIsIn) {
  const TShiftState none;
  const TShiftState shift{TShiftStateItem::ssShift};
  const TShiftState ctrl{TShiftStateItem::ssCtrl};
  const TShiftState ctrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
  struct TdxKeyCase {
    const char* Name;
    uint16_t Key;
    TShiftState Shift;
    bool Down;
    bool Extends;
  };
  const TdxKeyCase keys[] = {
      {"Page Down", StoryVkNext, none, true, false},
      {"Shift+Page Down", StoryVkNext, shift, true, true},
      {"Page Up", StoryVkPrior, none, false, false},
      {"Shift+Page Up", StoryVkPrior, shift, false, true},
      {"Ctrl+Page Down", StoryVkNext, ctrl, true, false},
      {"Ctrl+Shift+Page Down", StoryVkNext, ctrlShift, true, true},
      {"Ctrl+Page Up", StoryVkPrior, ctrl, false, false},
      {"Ctrl+Shift+Page Up", StoryVkPrior, ctrlShift, false, true},
  };
  for (const TdxStory story : {TdxStory::Header, TdxStory::Footer, TdxStory::TextBox})
    for (const TdxKeyCase& key : keys) {
      SCOPED_TRACE(testing::Message() << key.Name << " in story " << static_cast<int>(story));
      TdxPieceTable* text = StoryOf(story);
      const int32_t from = 2;
      ScrollToTop();
      PutCaret(story, from);
      ASSERT_NO_THROW(Press(key.Key, key.Shift));
      EXPECT_EQ(Model.ActivePieceTable(), text) << "the caret left its story";
      const int32_t end = text->DocumentEndLogPosition();
      if (!key.Down)
        EXPECT_EQ(Selection().End(), 0);
      else if (key.Extends)  // (the story's final mark may be taken in)
        EXPECT_TRUE(Selection().End() == end || Selection().End() == end + 1) << Selection().End();
      else
        EXPECT_EQ(Selection().End(), end);
      EXPECT_EQ(Selection().Start(), key.Extends ? from : Selection().End());
    }
}

}  // namespace
