// The rulers of the main window over the real commands: every drag changes the document as it
// says, and one Undo takes it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/RulerHotZones.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/view/Command.h"

namespace {

const ::testing::Environment* const RulerDragApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

class TVellumoRulerDragTest : public TVellumoWindowTest {
 protected:
  void SetUp() override {
    TVellumoWindowTest::SetUp();
    if (HasFatalFailure()) return;
    static_cast<TdxPieceTable*>(Model().MainPieceTable())->InsertText(0, u"A ruled paragraph");
    Form->RichEdit().InnerControl()->SetModified(false);
    Settle();
  }
  TdxParagraph& Paragraph() const {
    return *static_cast<TdxPieceTable*>(Model().MainPieceTable())->Paragraphs()->GetItem(0);
  }
  // The layout is made on the formatting thread: the rulers are ready once the caret has a page.
  void Settle() {
    QElapsedTimer clock;
    clock.start();
    TdxRichEditRulerHost& host = Form->RulerHost();
    do {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    } while (clock.elapsed() < 5000 && !host.Owner().CaretPlace().Resolved);
    host.ResetRulers();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  static void Mouse(QWidget& ATarget, QEvent::Type AType, QPoint APosition, Qt::MouseButtons AButtons) {
    const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(AType, QPointF(APosition), ATarget.mapToGlobal(QPointF(APosition)), button, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(&ATarget, &event);
  }
  // Drags the first marker AFind picks by AOffset pixels, in steps as a hand does; false when the
  // ruler shows no such marker.
  // AAtOuterEnd: pressed at the marker's outer end (a margin's handle lies outside the text, under
  // the indent markers at its inner end). PressToTextEdge: how far the press was left of the text
  // area's edge, in pixels; a margin goes where the mouse is, not by the distance moved.
  bool Drag(const std::function<bool(TdxRulerHotZone&)>& AFind, QPoint AOffset, bool AAtOuterEnd = false) {
    TdxHorizontalRulerWidget* ruler = Form->RulerHost().HorizontalRuler();
    if (ruler == nullptr) return false;
    QPoint from(-1, -1);
    for (const auto& zone : ruler->HorizontalRuler().ViewInfo()->HotZones())
      if (AFind(*zone)) {
        const TRect bounds = zone->DisplayBounds();
        from = QPoint(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
        if (AAtOuterEnd) from.setX(bounds.Left + 1);
        PressToTextEdge =
            static_cast<int>(
                ruler->HorizontalRuler().HorizontalViewInfo()->DisplayActiveAreaCollection().at(0).Left) -
            from.x();
        break;
      }
    if (from.x() < 0) return false;
    Mouse(*ruler, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 8; ++step)
      Mouse(*ruler, QEvent::MouseMove, from + AOffset * step / 8, Qt::LeftButton);
    Mouse(*ruler, QEvent::MouseButtonRelease, from + AOffset, Qt::NoButton);
    Settle();
    return true;
  }
  void Undo() {
    const std::unique_ptr<TdxControlCommand> undo =
        Form->RichEdit().InnerControl()->CreateCommand(TdxRichEditCommandId::Undo);
    ASSERT_NE(undo, nullptr);
    undo->Execute();
    Settle();
  }

  int PressToTextEdge = 0;
};

template <typename T>
std::function<bool(TdxRulerHotZone&)> ZoneOf() {
  return [](TdxRulerHotZone& AZone) { return dynamic_cast<T*>(&AZone) != nullptr; };
}

// What a drag changes, read from the document: the paragraph's indents, its own tab stops, the
// section's left margin.
struct TRulerState {
  int32_t LeftIndent, RightIndent, FirstLineIndent, Tabs, LeftMargin;
};

TEST_F(TVellumoRulerDragTest, EveryMarkerDragChangesTheDocumentAndOneUndoTakesItBack) {
  const auto state = [this] {
    TdxParagraph& paragraph = Paragraph();
    return TRulerState{paragraph.LeftIndent(), paragraph.MergedParagraphFormatting().RightIndent(),
                       paragraph.MergedParagraphFormatting().FirstLineIndent(),
                       paragraph.GetOwnTabs()->Count(), Model().Sections()->First()->Margins()->Left()};
  };
  // An inch is 96 pixels at 100 % and 1440 twips; the ruler snaps to its marks (quarter
  // centimetres), so a drag lands within about 150 twips of where the mouse let go.
  struct TCase {
    const char* Name;
    std::function<bool(TdxRulerHotZone&)> Find;
    QPoint Offset;
    bool AtTextEdge;
    std::function<bool(const TRulerState& ABefore, const TRulerState& AAfter)> Changed;
  };
  const auto near = [](int32_t AValue, int32_t AExpected) { return std::abs(AValue - AExpected) <= 150; };
  const TCase cases[] = {
      {"left indent", ZoneOf<TdxLeftIndentHotZone>(), QPoint(96, 0), false,
       [&](const TRulerState& B, const TRulerState& A) { return near(A.LeftIndent - B.LeftIndent, 1440); }},
      {"hanging indent", ZoneOf<TdxLeftBottomHotZone>(), QPoint(48, 0), false,
       [&](const TRulerState& B, const TRulerState& A) { return near(A.LeftIndent - B.LeftIndent, 720); }},
      {"first-line indent", ZoneOf<TdxFirstLineIndentHotZone>(), QPoint(48, 0), false,
       [&](const TRulerState& B, const TRulerState& A) {
         return near(A.FirstLineIndent - B.FirstLineIndent, 720) && A.LeftIndent == B.LeftIndent;
       }},
      {"right indent", ZoneOf<TdxRightIndentHotZone>(), QPoint(-96, 0), false,
       [&](const TRulerState& B, const TRulerState& A) { return near(A.RightIndent - B.RightIndent, 1440); }},
      {"left margin",
       [](TdxRulerHotZone& AZone) {
         auto* column = dynamic_cast<TdxColumnResizerHotZone*>(&AZone);
         return column != nullptr && column->Side() == TdxColumnResizerSide::Left;
       },
       QPoint(48, 0), true,
       [&](const TRulerState& B, const TRulerState& A) {
         return near(A.LeftMargin - B.LeftMargin, (48 - PressToTextEdge) * 15);
       }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const TRulerState before = state();
    ASSERT_TRUE(Drag(test.Find, test.Offset, test.AtTextEdge)) << "the ruler shows no such marker";
    const TRulerState after = state();
    EXPECT_TRUE(test.Changed(before, after))
        << "left " << after.LeftIndent << ", right " << after.RightIndent << ", first line "
        << after.FirstLineIndent << ", margin " << after.LeftMargin;
    EXPECT_TRUE(Form->Modified());
    Undo();
    const TRulerState undone = state();
    EXPECT_EQ(undone.LeftIndent, before.LeftIndent);
    EXPECT_EQ(undone.RightIndent, before.RightIndent);
    EXPECT_EQ(undone.FirstLineIndent, before.FirstLineIndent);
    EXPECT_EQ(undone.LeftMargin, before.LeftMargin);
  }
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(TVellumoRulerDragTest, AClickOnTheRulerSetsATabAndDraggingItOffRemovesIt) {
  TdxHorizontalRulerWidget* ruler = Form->RulerHost().HorizontalRuler();
  ASSERT_NE(ruler, nullptr);
  const TRectF area = ruler->HorizontalRuler().HorizontalViewInfo()->DisplayActiveAreaCollection().at(0);
  const TRect client = ruler->HorizontalRuler().ViewInfo()->DisplayClientBounds();
  const QPoint at(static_cast<int>(area.Left) + 192, client.Top + client.Height() / 2);
  Mouse(*ruler, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(*ruler, QEvent::MouseButtonRelease, at, Qt::NoButton);
  Settle();
  std::unique_ptr<TdxTabFormattingInfo> tabs = Paragraph().GetOwnTabs();
  ASSERT_EQ(tabs->Count(), 1) << "the click set no tab";
  EXPECT_NEAR(tabs->GetItem(0).Position(), 2880, 150);
  // Dragged down off the ruler, the tab goes.
  ASSERT_TRUE(Drag(ZoneOf<TdxTabHotZone>(), QPoint(0, 60)));
  EXPECT_EQ(Paragraph().GetOwnTabs()->Count(), 0) << "the tab dragged off stayed";
  Undo();
  EXPECT_EQ(Paragraph().GetOwnTabs()->Count(), 1);
  Undo();
  EXPECT_EQ(Paragraph().GetOwnTabs()->Count(), 0);
}

}  // namespace
