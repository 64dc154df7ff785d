// The mouse states' double click on the parts of a page: on a header or footer of the print
// layout it opens that part for editing with the caret where the click was, on the body it
// returns there; elsewhere it selects a word as always.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/commands/MouseSelectionCommands.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/PageViewInfoGenerator.h"

namespace {

const TShiftState HeaderClickButton{TShiftStateItem::ssLeft};

// A window of 1440 dpi over a document in twips: a pixel of the mouse is a layout unit.
class TdxHeaderClickWindowDouble : public TdxRichEditControlDouble {
 public:
  float DpiX() const override { return 1440; }
  float DpiY() const override { return 1440; }
  TRect GetViewBounds() const override { return ViewBounds; }
  TRect ViewBounds{0, 0, 3000, 3000};
};

class TdxHeaderClickView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return ViewType; }
  TdxRichEditViewType ViewType = TdxRichEditViewType::PrintLayout;
};

enum class TdxPart { Body, Header, Footer };

// Pages 1200 by 1000 twips with margins of 300 at the top and the bottom: the header "page head"
// 100 below the page's top, the body's two paragraphs from 300, the footer "page foot" ending 100
// above the bottom. Characters are 10 wide and rows 20 high.
class TdxHeaderDoubleClickTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    TdxTestPageMargins margins;
    margins.Left = 100;
    margins.Top = 300;
    margins.Bottom = 300;
    SetPage(1200, 1000, margins);
    TdxSection& section = *Model.GetSection(0);
    section.Margins()->SetHeaderOffset(100);
    section.Margins()->SetFooterOffset(100);
    Header = AddPart(*section.Headers(), u"page head");
    Footer = AddPart(*section.Footers(), u"page foot");
    Main().InsertPlainText(0, u"first paragraph of the body\rsecond paragraph");
    PlainParagraphs();
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 3000, 3000});
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  }
  void TearDown() override { StopFixedWidthControl(Control, Window); }
  template <typename TCollection>
  static TdxPieceTable* AddPart(TCollection& ACollection, const String& AText) {
    TdxPieceTable* table = AddOddHeaderFooter(ACollection, AText);
    PlainParagraphs(*table);
    return table;
  }
  TdxPieceTable* PieceTableOf(TdxPart APart) {
    return APart == TdxPart::Header ? Header : APart == TdxPart::Footer ? Footer : &Main();
  }
  // The pixel of character AColumn in the first row of a part of the first page.
  TPoint At(TdxPart APart, int32_t AColumn) {
    Control->BeginDocumentRendering();
    TdxPageViewInfo* pageViewInfo = View.PageViewInfos().First();
    TdxPage* page = pageViewInfo->Page();
    TdxPageArea* area = APart == TdxPart::Header   ? page->Header()
                        : APart == TdxPart::Footer ? page->Footer()
                                                   : page->Areas()[0];
    TPoint point{-1, -1};
    if (area != nullptr) {
      const TRect row = area->Columns()[0]->Rows()[0]->Bounds();
      point = View.CreatePhysicalPoint(*pageViewInfo,
                                       TPoint{row.Left + AColumn * 10 + 3, row.Top + row.Height() / 2});
    }
    Control->EndDocumentRendering();
    return point;
  }
  // Two presses at one point, a new series: the click timer of an earlier one is stopped.
  void DoubleClick(const TPoint& APoint) {
    TdxRichEditMouseController& mouse = *Control->MouseController();
    mouse.ClickTimer().Stop();
    for (int i = 0; i < 2; ++i) {
      mouse.MouseDown(TMouseButton::mbLeft, HeaderClickButton, APoint.X, APoint.Y);
      mouse.MouseUp(TMouseButton::mbLeft, TShiftState{}, APoint.X, APoint.Y);
    }
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }

  TdxHeaderClickWindowDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxHeaderClickView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
  TdxPieceTable* Header = nullptr;
  TdxPieceTable* Footer = nullptr;
};

TEST_F(TdxHeaderDoubleClickTest, ADoubleClickOpensTheHeaderOrFooterUnderItAndTheBodyClosesThem) {
  ASSERT_GE(At(TdxPart::Header, 0).Y, 0) << "the page shows no header";
  ASSERT_GE(At(TdxPart::Footer, 0).Y, 0) << "the page shows no footer";
  struct TdxCase {
    const char* Name;
    TdxPart From;
    TdxPart On;
    int32_t Column;
    TdxPart Edited;
    int32_t Start, End;  // the selection afterwards, in the edited part
  };
  const std::vector<TdxCase> cases = {
      // The caret where the click was: on the left half of "head"'s "e", before it.
      {"on the header", TdxPart::Body, TdxPart::Header, 6, TdxPart::Header, 6, 6},
      {"on the footer", TdxPart::Body, TdxPart::Footer, 2, TdxPart::Footer, 2, 2},
      {"on the body from the header", TdxPart::Header, TdxPart::Body, 8, TdxPart::Body, 8, 8},
      {"on the body from the footer", TdxPart::Footer, TdxPart::Body, 8, TdxPart::Body, 8, 8},
      {"from the header to the footer", TdxPart::Header, TdxPart::Footer, 7, TdxPart::Footer, 7, 7},
      // A double click in the part being edited selects a word, as ever: "paragraph " in the body.
      {"on the body", TdxPart::Body, TdxPart::Body, 8, TdxPart::Body, 6, 16},
      {"on the header while editing it", TdxPart::Header, TdxPart::Header, 1, TdxPart::Header, 0, 5},
  };
  for (const TdxCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSection* section = c.From == TdxPart::Body ? nullptr : Model.GetSection(0);
    Model.SetActivePieceTable(PieceTableOf(c.From), section);
    Selection().SetInterval(0, 0);
    DoubleClick(At(c.On, c.Column));
    EXPECT_EQ(Model.ActivePieceTable(), PieceTableOf(c.Edited));
    EXPECT_EQ(Selection().PieceTable(), PieceTableOf(c.Edited));
    EXPECT_EQ(Selection().Start(), c.Start);
    EXPECT_EQ(Selection().End(), c.End);
  }
}

TEST_F(TdxHeaderDoubleClickTest, OnlyTheDoubleClickAndOnlyThePrintLayoutOpenAHeader) {
  // A single click there leaves the body edited.
  const TPoint header = At(TdxPart::Header, 6);
  Control->MouseController()->MouseDown(TMouseButton::mbLeft, HeaderClickButton, header.X, header.Y);
  Control->MouseController()->MouseUp(TMouseButton::mbLeft, TShiftState{}, header.X, header.Y);
  EXPECT_EQ(Model.ActivePieceTable(), &Main());
  // Between the header and the body (the top margin below the header): no part, nothing opens.
  Control->BeginDocumentRendering();
  const TPoint gap = View.CreatePhysicalPoint(*View.PageViewInfos().First(), TPoint{300, 250});
  Control->EndDocumentRendering();
  DoubleClick(gap);
  EXPECT_EQ(Model.ActivePieceTable(), &Main());
  // A view that does not show headers (the draft view) opens none.
  View.ViewType = TdxRichEditViewType::Draft;
  DoubleClick(header);
  EXPECT_EQ(Model.ActivePieceTable(), &Main());
}

// A view shorter than a page, scrolled down to the first page's footer while the caret stays at
// the body's start, off the screen: the double click on the footer opens it with the caret at the
// character clicked, and the view stays where it was.
TEST_F(TdxHeaderDoubleClickTest, ADoubleClickOnAFooterScrolledToLeavesTheViewWhereItWas) {
  Main().InsertPlainText(Main().DocumentEndLogPosition(), u"\fthe second page");
  PlainParagraphs();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Selection().SetInterval(0, 0);
  Window.ViewBounds = TRect{0, 0, 800, 400};
  View.SetBounds(Window.ViewBounds);
  // The footer's row 200 from the view's top.
  const int32_t unscrolled = At(TdxPart::Footer, 4).Y;
  Control->BeginDocumentRendering();
  View.ScrollVertically(View.PageViewInfoGenerator().TopInvisibleHeight() + unscrolled - 200);
  const int64_t top = View.PageViewInfoGenerator().TopInvisibleHeight();
  Control->EndDocumentRendering();
  const TPoint footer = At(TdxPart::Footer, 4);
  ASSERT_GT(footer.Y, 0) << "the footer is not on the screen";
  ASSERT_LT(footer.Y, 400) << "the footer is not on the screen";
  DoubleClick(footer);
  EXPECT_EQ(Model.ActivePieceTable(), Footer);
  EXPECT_EQ(Selection().PieceTable(), Footer);
  EXPECT_EQ(Selection().Start(), 4);
  EXPECT_EQ(Selection().End(), 4);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), top) << "the view scrolled";
}

}  // namespace
