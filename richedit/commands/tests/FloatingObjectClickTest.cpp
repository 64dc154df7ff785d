// A press outside the text box being edited leaves the box: on the body's text it puts the caret
// there, on another floating object it selects that object.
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
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

const TShiftState BoxClickButton{TShiftStateItem::ssLeft};

// A window of 1440 dpi over a document in twips: a pixel of the mouse is a layout unit.
class TdxBoxClickWindowDouble : public TdxRichEditControlDouble {
 public:
  float DpiX() const override { return 1440; }
  float DpiY() const override { return 1440; }
  TRect GetViewBounds() const override { return TRect{0, 0, 6000, 6000}; }
};

class TdxBoxClickView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// A page 6000 twips square: the body's text from its top left corner, a text box holding
// "box text" at (1440, 1440) of the page, 2160 by 720, and a picture 1440 square at (4000, 1440),
// both anchored in the first paragraph.
class TdxFloatingObjectClickTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(6000, 6000);
    Main().InsertPlainText(0, u"first paragraph of the body\rsecond paragraph");
    Box = floatingextras::AddTextBox(Model, 0, u"box text", TPoint{1440, 1440});
    for (const auto set : {&TdxTextBoxProperties::SetLeftMargin, &TdxTextBoxProperties::SetTopMargin,
                           &TdxTextBoxProperties::SetRightMargin, &TdxTextBoxProperties::SetBottomMargin})
      (Box->TextBoxProperties()->*set)(0);
    TdxFloatingObjectAnchorRun* picture = Main().InsertFloatingObjectAnchor(1);
    picture->SetContent(
        std::make_unique<TdxPictureFloatingObjectContent>(picture, *floatingextras::Picture(8, 0xFF2060A0u)));
    TdxFloatingObjectProperties& p = *picture->FloatingObjectProperties();
    p.SetActualSize(TSize{1440, 1440});
    p.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
    p.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Page);
    p.SetOffset(TPoint{4000, 1440});
    p.SetTextWrapType(TdxFloatingObjectTextWrapType::None);
    PlainParagraphs();
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 6000, 6000});
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  }
  void TearDown() override { StopFixedWidthControl(Control, Window); }
  // A point of the first page, in its layout units.
  TPoint OnPage(const TPoint& ALogical) {
    Control->BeginDocumentRendering();
    const TPoint point = View.CreatePhysicalPoint(*View.PageViewInfos().First(), ALogical);
    Control->EndDocumentRendering();
    return point;
  }
  void Click(const TPoint& APoint) {
    TdxRichEditMouseController& mouse = *Control->MouseController();
    mouse.ClickTimer().Stop();
    mouse.MouseDown(TMouseButton::mbLeft, BoxClickButton, APoint.X, APoint.Y);
    mouse.MouseUp(TMouseButton::mbLeft, TShiftState{}, APoint.X, APoint.Y);
  }
  // The box's text edited, the caret after its "box".
  void EditBox() {
    Model.SetActivePieceTable(Box->TextBox()->PieceTable(), nullptr);
    Selection().SetInterval(3, 3);
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }

  TdxBoxClickWindowDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxBoxClickView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
  TdxTextBoxFloatingObjectContent* Box = nullptr;
};

TEST_F(TdxFloatingObjectClickTest, APressOutsideTheEditedBoxLeavesItForTheBodyOrTheObjectThere) {
  struct TdxCase {
    const char* Name;
    TPoint At;  // on the page
    TdxCustomPieceTable* Edited;
    int32_t Start, End;
  };
  TdxCustomPieceTable* box = Box->TextBox()->PieceTable();
  // Characters 10 wide and rows 20 high from the page's corner, after the two anchors: the point
  // on "first" lies on the left half of its "t", position 7.
  const std::vector<TdxCase> cases = {
      {"on the body's text", {53, 10}, &Main(), 7, 7},
      {"on the picture", {4700, 2100}, &Main(), 1, 2},
      {"inside the box", {1440 + 13, 1440 + 10}, box, 1, 1},
  };
  for (const TdxCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EditBox();
    Click(OnPage(c.At));
    EXPECT_EQ(Model.ActivePieceTable(), c.Edited);
    EXPECT_EQ(Selection().Start(), c.Start);
    EXPECT_EQ(Selection().End(), c.End);
  }
}

}  // namespace
