// Two linked text boxes showing one story: a click in the second box finds the story's characters
// in that box's rows, and a position of the story is laid out in the box that shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PrintLayoutView.h"

namespace {

// The first box one row high beside the main text, the second far below it; the boxes are
// chained by shape ids, the story held by the first.
class LinkedTextBoxHitTestTest : public TdxRtfDocumentTest {
 protected:
  // One text box as RTF, from 2000 to 5000 twips across and from ATop to ABottom down. AId becomes
  // the shape's id, and ANext names the id of the box where the text goes on; 0 ends the chain.
  // The four text insets are zero, so the rows get the whole height of the box.
  static std::string Shape(int32_t ATop, int32_t ABottom, int32_t AId, int32_t ANext, const char* AText) {
    std::string result = "{\\shp{\\*\\shpinst\\shpleft2000\\shptop" + std::to_string(ATop) +
                         "\\shpright5000\\shpbottom" + std::to_string(ABottom) +
                         "\\shpfhdr0\\shpwr3\\shplid" + std::to_string(AId) +
                         "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn dxTextLeft}{\\sv 0}}"
                         "{\\sp{\\sn dxTextRight}{\\sv 0}}{\\sp{\\sn dyTextTop}{\\sv 0}}"
                         "{\\sp{\\sn dyTextBottom}{\\sv 0}}";
    // The property is left out for the last box, so the second shape names no successor.
    if (ANext != 0) result += "{\\sp{\\sn hspNext}{\\sv " + std::to_string(ANext) + "}}";
    return result + "{\\shptxt\\pard " + AText + "\\par}}}";
  }

  void SetUp() override {
    // The first box is 400 twips high, that is 20 points, which holds one row of 12-point text but
    // not two. The Greek letters therefore run over into box 1026, whose own text is empty.
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 main" +
                            Shape(0, 400, 1025, 1026,
                                  "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi "
                                  "omicron pi rho sigma tau upsilon phi chi psi omega") +
                            Shape(4000, 7000, 1026, 0, "") + " words of the main text\\par}";
    Model = LoadRtf(rtf);
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Control.Model = Model.get();
    // The view gets plain pointers to the control, the layout and the formatting controller, so
    // all three are set up before it and must outlive it.
    View = std::make_unique<TdxPrintLayoutView>(&Control);
    View->SetDocumentLayout(Printed->Layout.get());
    View->SetFormattingController(Printed->Controller.get());
    View->SetZoomFactor(1.0f);
    View->PerformResize({0, 0, 1200, 1200});
    ASSERT_GT(View->PageViewInfos().Count(), 0);
    TdxPage& page = *Printed->Layout->Pages()[0];
    // A page keeps its floating objects in three lists, so all of them are gathered and the test
    // does not depend on which list a box lands in.
    for (TdxPageFloatingObjectList* objects :
         {&page.FloatingObjects(), &page.ForegroundFloatingObjects(), &page.BackgroundFloatingObjects()})
      for (int32_t i = 0; i < objects->Count(); ++i) Boxes.push_back((*objects)[i]);
    ASSERT_EQ(Boxes.size(), 2u);
    // The lists promise no order that the tests could use. Sorting by top edge makes Boxes[0] the
    // one-row box and Boxes[1] the lower one.
    if (Boxes[0]->Bounds().Top > Boxes[1]->Bounds().Top) std::swap(Boxes[0], Boxes[1]);
    auto* first = dynamic_cast<TdxTextBoxFloatingObjectContent*>(Boxes[0]->GetFloatingObjectRun()->Content());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsLinkedTextBox());
    // Both boxes show this one piece table, which is taken from the content of the first box.
    Story = first->TextBox()->PieceTable();
  }

  const TdxPageViewInfo& FirstPage() { return *View->PageViewInfos().Items(0); }
  // The view expects a physical point, so the logical one is converted through the first page's
  // view info, and the search is told to look in the story.
  std::unique_ptr<TdxRichEditHitTestResult> HitAt(const TPoint& ALogical) {
    return View->CalculateNearestCharacterHitTest(View->CreatePhysicalPoint(FirstPage(), ALogical), Story);
  }
  // Each box has a document layout of its own, and its rows stand in the first column of that
  // layout's first page.
  static TdxRowCollection& RowsOf(TdxFloatingObjectBox& ABox) {
    return ABox.DocumentLayout()->Pages().First()->Areas().First()->Columns().First()->Rows();
  }

  // Members are destroyed from the last to the first, so the view goes before the layout, the
  // model and the control it points to.
  TdxRichEditControlDouble Control;
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxPrintLayoutView> View;
  std::vector<TdxFloatingObjectBox*> Boxes;
  TdxPieceTable* Story = nullptr;
};

TEST_F(LinkedTextBoxHitTestTest, AClickInTheSecondBoxFindsTheStoryWhereThatBoxGoesOn) {
  ASSERT_EQ(RowsOf(*Boxes[0]).Count(), 1);
  ASSERT_GE(RowsOf(*Boxes[1]).Count(), 1);
  const TdxRow& second = *RowsOf(*Boxes[1]).First();
  const int32_t continued = second.GetFirstPosition(Story).LogPosition();
  // The rows of the two boxes join without a gap or an overlap: the second box begins one position
  // after the last one of the first.
  EXPECT_EQ(continued, RowsOf(*Boxes[0]).First()->GetLastPosition(Story).LogPosition() + 1);
  Model->SetActivePieceTable(Story);
  const TRect bounds = second.Bounds();
  // Two units in from the row's left edge and halfway down it, the point falls on the first
  // character.
  std::unique_ptr<TdxRichEditHitTestResult> hit = HitAt({bounds.Left + 2, (bounds.Top + bounds.Bottom) / 2});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->PieceTable(), Story);
  EXPECT_EQ(hit->FloatingObjectBox(), Boxes[1]);
  EXPECT_EQ(hit->Row(), &second);
  ASSERT_NE(hit->Character(), nullptr);
  EXPECT_EQ(hit->Character()->GetFirstPosition(Story).LogPosition(), continued);
}

TEST_F(LinkedTextBoxHitTestTest, APositionOfTheStoryStandsInTheBoxWhoseRowsHoldIt) {
  // Where the story breaks depends on the font's widths, so the position is read from the layout
  // and not written as a number.
  const int32_t continued = RowsOf(*Boxes[1]).First()->GetFirstPosition(Story).LogPosition();
  struct TCase {
    int32_t Position;
    size_t Box;
  };
  // Both ends of the story and both sides of the break: continued - 1 is the last position in the
  // first box, continued the first in the second.
  for (const TCase& item : {TCase{0, 0}, TCase{continued - 1, 0}, TCase{continued, 1},
                            TCase{Story->DocumentEndLogPosition(), 1}}) {
    SCOPED_TRACE(item.Position);
    std::unique_ptr<TdxDocumentLayoutPosition> position =
        CreatePieceTableLayoutPosition(Printed->Layout.get(), Story, item.Position, -1);
    ASSERT_TRUE(position->Update(Printed->Layout->Pages(), TdxLayoutDetailsLevel::Row));
    // The areas are compared by address, which tells the two boxes apart although they show the
    // same piece table.
    EXPECT_EQ(position->PageArea(), Boxes[item.Box]->DocumentLayout()->Pages().First()->Areas().First());
  }
}

}  // namespace
