#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/PrintLayoutView.h"

namespace {

// A text box of two words over the main text's first lines, laid out by the document printer and
// shown by a print layout view at full size.
class TextBoxHitTestTest : public TdxRtfDocumentTest {
 protected:
  void SetUp() override {
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 "
        "main{\\shp{\\*\\shpinst\\shpleft2000\\shptop0\\shpright6000\\shpbottom1500\\shpfhdr0"
        "{\\sp{\\sn WrapText}{\\sv 3}}{\\shptxt\\pard boxed text\\par}}} words of the main text\\par}";
    Model = LoadRtf(rtf);
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Control.Model = Model.get();
    View = std::make_unique<TdxPrintLayoutView>(&Control);
    View->SetDocumentLayout(Printed->Layout.get());
    View->SetFormattingController(Printed->Controller.get());
    View->SetZoomFactor(1.0f);
    View->PerformResize({0, 0, 1200, 1200});
    ASSERT_GT(View->PageViewInfos().Count(), 0);
    Box = FirstTextBoxOf(*Printed->Layout->Pages()[0]);
    ASSERT_NE(Box, nullptr);
    auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(Box->GetFloatingObjectRun()->Content());
    ASSERT_NE(content, nullptr);
    TextBoxTable = content->TextBox()->PieceTable();
  }

  const TdxPageViewInfo& FirstPage() { return *View->PageViewInfos().Items(0); }
  // A character-level hit test at a point of the first page, in layout units, for APieceTable.
  std::unique_ptr<TdxRichEditHitTestResult> HitAt(const TPoint& ALogical, TdxCustomPieceTable* APieceTable) {
    return View->CalculateNearestCharacterHitTest(View->CreatePhysicalPoint(FirstPage(), ALogical),
                                                  APieceTable);
  }
  TdxRow* FirstTextBoxRow() {
    return Box->DocumentLayout()->Pages().First()->Areas().First()->Columns().First()->Rows().First();
  }

  TdxRichEditControlDouble Control;
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxPrintLayoutView> View;
  TdxFloatingObjectBox* Box = nullptr;
  TdxPieceTable* TextBoxTable = nullptr;
};

TEST_F(TextBoxHitTestTest, WhileTheTextBoxIsEditedAClickInsideFindsItsOwnCharacters) {
  Model->SetActivePieceTable(TextBoxTable);
  TdxRow* row = FirstTextBoxRow();
  ASSERT_NE(row, nullptr);
  // Each character of the box's first row, by the middle of its tight bounds.
  std::unique_ptr<TdxDetailRow> detail = Printed->Layout->CreateDetailRow(row);
  ASSERT_GE(detail->Characters().Count(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TRect c = detail->Characters()[i]->TightBounds();
    std::unique_ptr<TdxRichEditHitTestResult> hit =
        HitAt({c.Left + c.Width() / 3, (c.Top + c.Bottom) / 2}, TextBoxTable);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->PieceTable(), TextBoxTable);
    EXPECT_EQ(hit->Page(), Printed->Layout->Pages()[0]);  // the page that shows the box
    EXPECT_EQ(hit->Row(), row);
    EXPECT_EQ(hit->FloatingObjectBox(), Box);
    ASSERT_NE(hit->Character(), nullptr);
    EXPECT_EQ(hit->Character()->GetFirstPosition(TextBoxTable).LogPosition(), i);  // "boxed"
  }
}

TEST_F(TextBoxHitTestTest, WhileTheTextBoxIsEditedAClickOnTheMainTextIsTheMainTexts) {
  Model->SetActivePieceTable(TextBoxTable);
  // Below the box, on the main text's rows.
  const TdxPageArea& area = *Printed->Layout->Pages()[0]->Areas().First();
  const TPoint below{area.Bounds().Left + 10, Box->Bounds().Bottom + 200};
  std::unique_ptr<TdxRichEditHitTestResult> hit = HitAt(below, TextBoxTable);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->PieceTable(), Model->MainPieceTable());
  EXPECT_EQ(hit->PageArea(), &area);
  EXPECT_EQ(hit->FloatingObjectBox(), nullptr);
}

TEST_F(TextBoxHitTestTest, TheObjectRecordedDependsOnThePartBeingEdited) {
  const TPoint inside{(Box->Bounds().Left + Box->Bounds().Right) / 2,
                      (Box->Bounds().Top + Box->Bounds().Bottom) / 2};
  const TPoint physical = View->CreatePhysicalPoint(FirstPage(), inside);
  // The main text edited: the box is an object anchored in it, at every level.
  std::unique_ptr<TdxRichEditHitTestResult> character = HitAt(inside, Model->MainPieceTable());
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->FloatingObjectBox(), Box);
  EXPECT_EQ(character->PieceTable(), Model->MainPieceTable());
  std::unique_ptr<TdxRichEditHitTestResult> page = View->CalculateNearestPageHitTest(physical, true);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FloatingObjectBox(), Box);
  EXPECT_EQ(page->FloatingObjectBoxPage(), Printed->Layout->Pages()[0]);
  // The box's own text edited: the page-level hit still finds the box, as the text box of the
  // part being edited.
  Model->SetActivePieceTable(TextBoxTable);
  page = View->CalculateNearestPageHitTest(physical, true);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FloatingObjectBox(), Box);
}

}  // namespace
