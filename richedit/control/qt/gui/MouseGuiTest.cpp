// The editor control's mouse handling in a real window on a display of its own (Xvfb), driven by
// synthetic pointer events of the window system (xdotool): a double click selects a word, and a
// press, a move and a release select the range between; a dragged picture shows its shadow where
// it would land and lands there, a dragged row border shows its line and changes the row. The
// test starts itself again under xvfb-run and skips when those tools are missing (./build.sh deps
// installs them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/graphics/Picture.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/DragFloatingObjectMouseHandlerState.h"
#include "richedit/control/RectangularObjectResizeStates.h"
#include "richedit/control/ResizeTableMouseHandlerStates.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/control/RichEditMouseDefaultState.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/qt/EditorTestWindow.h"
#include "richedit/view/PageViewInfoGenerator.h"

namespace {

using office_testing::RunOnVirtualDisplay;
using office_testing::RunXdotool;
using office_testing::WaitServingEvents;

constexpr char kMouseChildVariable[] = "OFFICE_RICHEDIT_MOUSE_GUI_CHILD";
// Set for the other program a drag leaves the control for: the file it notes the drag's arrival in.
constexpr char kDropTargetVariable[] = "OFFICE_RICHEDIT_DROP_TARGET_FLAG";
const QString kMouseWindowTitle = QStringLiteral("Scrivora mouse under test");

// The pixel of the window a quarter into the character at ALogPosition, halfway down: a quarter
// into the character puts the caret before it.
QPoint WindowPointOf(TdxRichEditControl& AControl, QWidget& AWindow, int32_t ALogPosition) {
  const QPoint point = CharacterPoint(AControl, ALogPosition, 4);
  return point.x() < 0 ? point : AControl.mapTo(&AWindow, point);
}

QStringList At(const QPoint& APoint) {
  return {"search",
          "--sync",
          "--name",
          kMouseWindowTitle,
          "mousemove",
          "--window",
          "%1",
          QString::number(APoint.x()),
          QString::number(APoint.y())};
}

// The program on the display: the toolkit, the formats and the real commands, and a window of
// AWidth by AHeight holding the editor control.
struct TdxMouseProgram {
  TdxMouseProgram(int AWidth, int AHeight) : Application("richedit-mouse-gui") {
    InitializeDocumentFormats();
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    Editor = std::make_unique<TdxEditorTestWindow>(kMouseWindowTitle, AWidth, AHeight);
    Control = Editor->Control;
  }
  ~TdxMouseProgram() { TdxControlCommandRegistry::Clear(); }
  // Shows the window and waits until it is mapped and its control has painted.
  bool Show() { return Editor->Show(); }
  // Waits until the mouse's click series is over (its double-click time run out), so that the
  // next press starts a click of its own and no double click with the release before.
  bool WaitForClickSeriesEnd() {
    TdxRichEditMouseController& mouse = *Control->InnerControl()->MouseController();
    return WaitServingEvents([&] { return !mouse.ClickTimer().Enabled(); }, 5000);
  }

  office_testing::TdxTestApplication Application;
  // Made once the commands are registered, which the control takes when it is made.
  std::unique_ptr<TdxEditorTestWindow> Editor;
  QWidget& Window() { return Editor->Window; }
  TdxRichEditControl* Control = nullptr;  // owned by the window
};

void RunMouseOnDisplay() {
  TdxMouseProgram program(800, 600);
  QWidget& window = program.Window();
  TdxRichEditControl* control = program.Control;
  control->InnerControl()->SetText(u"alpha bravo charlie delta echo");
  ASSERT_TRUE(program.Show());
  auto* selection = static_cast<TdxSelection*>(control->DocumentModel()->Selection());

  // A double click on "charlie" (positions 12 to 18) selects it with the space after it.
  const QPoint charlie = WindowPointOf(*control, window, 14);
  ASSERT_GE(charlie.x(), 0);
  QStringList doubleClick = At(charlie);
  doubleClick << "click"
              << "--repeat"
              << "2"
              << "--delay"
              << "60"
              << "1";
  ASSERT_TRUE(RunXdotool(doubleClick));
  EXPECT_TRUE(WaitServingEvents(
      [&] { return selection->NormalizedStart() == 12 && selection->NormalizedEnd() == 20; }, 5000))
      << "selected " << selection->NormalizedStart() << " to " << selection->NormalizedEnd();

  // The double-click time run out, then a press on "bravo", a move to "delta" and a release.
  ASSERT_TRUE(program.WaitForClickSeriesEnd()) << "the double click's series never ended";
  const QPoint bravo = WindowPointOf(*control, window, 7);
  const QPoint delta = WindowPointOf(*control, window, 22);
  ASSERT_TRUE(RunXdotool(At(bravo) << "mousedown"
                                   << "1"));
  QStringList move = At(QPoint((bravo.x() + delta.x()) / 2, delta.y()));
  ASSERT_TRUE(RunXdotool(move));
  ASSERT_TRUE(RunXdotool(At(delta) << "mouseup"
                                   << "1"));
  EXPECT_TRUE(WaitServingEvents([&] { return selection->Start() == 7 && selection->End() == 22; }, 5000))
      << "selected " << selection->Start() << " to " << selection->End();
}

// The window's pixels of a layout rectangle of the first page.
QRect WindowRectOf(TdxRichEditControl& AControl, QWidget& AWindow, const TRect& ALayout) {
  TdxInnerRichEditControl* inner = AControl.InnerControl();
  TdxRichEditView* view = inner->ActiveView();
  inner->BeginDocumentRendering();
  const TRect box = view->CreatePhysicalRectangle(*view->PageViewInfos().First(), ALayout);
  inner->EndDocumentRendering();
  const QPoint client = AControl.ClientBounds().topLeft();
  return QRect(AControl.mapTo(&AWindow, QPoint(box.Left + client.x(), box.Top + client.y())),
               QSize(box.Width(), box.Height()));
}

// The laid-out box of the first page's floating object.
TRect FloatingObjectBounds(TdxRichEditControl& AControl) {
  TdxInnerRichEditControl* inner = AControl.InnerControl();
  inner->BeginDocumentRendering();
  TdxPage* page = inner->ActiveView()->PageViewInfos().First()->Page();
  TRect result{};
  for (TdxPageFloatingObjectList* list :
       {&page->FloatingObjects(), &page->ForegroundFloatingObjects(), &page->BackgroundFloatingObjects()})
    for (int32_t i = 0; i < list->Count(); ++i) result = (*list)[i]->Bounds();
  inner->EndDocumentRendering();
  return result;
}

// How many pixels between AFrom and ATo are dark in the darkest of the frame's rows AY - 1 to
// AY + 1 (layout units and pixels round apart by a pixel).
int32_t DarkPixelsInRow(const QImage& AFrame, int AY, int AFrom, int ATo) {
  int32_t most = 0;
  for (int y = std::max(0, AY - 1); y <= std::min(AFrame.height() - 1, AY + 1); ++y) {
    int32_t dark = 0;
    for (int x = std::max(0, AFrom); x < std::min(AFrame.width(), ATo); ++x)
      if (qGray(AFrame.pixel(x, y)) < 80) ++dark;
    most = std::max(most, dark);
  }
  return most;
}

void RunDragFeedbackOnDisplay() {
  TdxMouseProgram program(800, 600);
  QWidget& window = program.Window();
  TdxRichEditControl* control = program.Control;
  TdxInnerRichEditControl* inner = control->InnerControl();
  TdxDocumentModel* model = control->DocumentModel();
  auto* main = static_cast<TdxPieceTable*>(model->MainPieceTable());
  inner->SetText(u"before\ra\rb\rc\rd\rafter");
  // A red picture 40 by 20 pixels (600 by 300 twips) in front of the text, an inch from the page's
  // corner; then a table of two rows of two cells.
  model->BeginUpdate();
  TdxFloatingObjectAnchorRun* run = InsertSquareWrappedPicture(
      *main, 0, TSize{600, 300}, 1440, 1440, TdxRichEditShapeRelativeVerticalPosition::Page,
      TdxRichEditShapeRelativeHorizontalPosition::Page);
  run->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  run->FloatingObjectProperties()->SetIsBehindDoc(false);
  run->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(
      run, *TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(40, 20, 0xFFFF0000u))));
  model->EndUpdate();
  TdxTable* table = main->ConvertParagraphsToTable(1, 2, 2);
  for (int32_t i = 2; i <= 5; ++i)
    main->Paragraphs()->GetItem(i)->ParagraphProperties()->SetSpacingAfter(600);
  ASSERT_TRUE(program.Show());
  TdxRichEditMouseController& mouse = *inner->MouseController();

  // The picture: pressed, dragged 150 pixels right, its shadow drawn there, pink (red at 60 %
  // over the white page) inside a dark frame; released, it lands there.
  const TRect before = FloatingObjectBounds(*control);
  const QRect picture = WindowRectOf(*control, window, before);
  ASSERT_GT(picture.width(), 10);
  const QPoint grip = picture.center();
  ASSERT_TRUE(RunXdotool(At(grip) << "mousedown"
                                  << "1"));
  ASSERT_TRUE(RunXdotool(At(grip + QPoint(60, 0))));
  ASSERT_TRUE(RunXdotool(At(grip + QPoint(150, 0))));
  ASSERT_TRUE(WaitServingEvents(
      [&] {
        auto* drag = dynamic_cast<TdxDragFloatingObjectManuallyMouseHandlerState*>(mouse.State());
        return drag && drag->FeedbackBounds() && drag->FeedbackBounds()->Left > before.Left;
      },
      5000))
      << "the picture is not dragged";
  const QRect shadow = picture.translated(150, 0);
  QImage frame;
  const auto shadowShown = [&] {
    frame = control->grab().toImage();
    const QRgb inside = frame.pixel(control->mapFrom(&window, shadow.center()));
    return qRed(inside) > 220 && qGreen(inside) > 60 && qGreen(inside) < 160 && qBlue(inside) > 60 &&
           qBlue(inside) < 160;
  };
  EXPECT_TRUE(WaitServingEvents(shadowShown, 5000))
      << "no pink shadow at the pointer: " << std::hex
      << frame.pixel(control->mapFrom(&window, shadow.center()));
  const QRgb original = frame.pixel(control->mapFrom(&window, picture.center()));
  EXPECT_TRUE(qRed(original) > 200 && qGreen(original) < 60) << "the picture stays until the release";
  // The thin frame is darker than the page around it.
  const QPoint corner = control->mapFrom(&window, shadow.topLeft());
  int32_t framed = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (qGray(frame.pixel(corner + QPoint(dx, dy))) < 200) ++framed;
  EXPECT_GT(framed, 0) << "the shadow has no frame";
  ASSERT_TRUE(RunXdotool(At(grip + QPoint(150, 0)) << "mouseup"
                                                   << "1"));
  EXPECT_TRUE(WaitServingEvents([&] { return FloatingObjectBounds(*control).Left > before.Left; }, 5000))
      << "the picture did not move";
  EXPECT_EQ(FloatingObjectBounds(*control).Width(), before.Width());

  // The picture, still selected, resized by its bottom-right handle: the shadow of the larger
  // picture covers the page beyond the old corner; released, the picture takes the size.
  ASSERT_TRUE(program.WaitForClickSeriesEnd()) << "the drag's click series never ended";
  const TRect moved = FloatingObjectBounds(*control);
  const QRect placed = WindowRectOf(*control, window, moved);
  const QPoint handle = placed.bottomRight();
  ASSERT_TRUE(RunXdotool(At(handle) << "mousedown"
                                    << "1"));
  ASSERT_TRUE(RunXdotool(At(handle + QPoint(20, 10))));
  ASSERT_TRUE(RunXdotool(At(handle + QPoint(40, 20))));
  ASSERT_TRUE(WaitServingEvents(
      [&] {
        auto* resize = dynamic_cast<TdxRichEditRectangularObjectResizeMouseHandlerState*>(mouse.State());
        return resize && resize->ObjectActualBounds().Width() > moved.Width();
      },
      5000))
      << "the handle does not resize the picture";
  const QPoint beyond = control->mapFrom(&window, handle + QPoint(20, 10));
  EXPECT_TRUE(WaitServingEvents(
      [&] {
        frame = control->grab().toImage();
        const QRgb pixel = frame.pixel(beyond);
        return qRed(pixel) > 220 && qGreen(pixel) > 60 && qGreen(pixel) < 160;
      },
      5000))
      << "no shadow of the larger picture: " << std::hex << frame.pixel(beyond);
  ASSERT_TRUE(RunXdotool(At(handle + QPoint(40, 20)) << "mouseup"
                                                     << "1"));
  EXPECT_TRUE(WaitServingEvents([&] { return FloatingObjectBounds(*control).Width() > moved.Width(); }, 5000))
      << "the picture kept its size";

  // The row border: pressed, dragged 40 pixels down, a line across the page there; released, the
  // row's height follows as the least height of the row.
  ASSERT_TRUE(program.WaitForClickSeriesEnd()) << "the resize's click series never ended";
  inner->BeginDocumentRendering();
  TdxRichEditView* view = inner->ActiveView();
  TdxPageViewInfo* page = view->PageViewInfos().First();
  TdxDocumentLayoutPosition position(view->DocumentLayout(), main->Paragraphs()->GetItem(2)->LogPosition(),
                                     main);
  ASSERT_TRUE(position.Update(view->DocumentLayout()->Pages(), TdxLayoutDetailsLevel::Character));
  const TRect cell = position.Character()->Bounds();
  const std::unique_ptr<TdxRichEditHitTestResult> hit = view->CalculateNearestCharacterHitTest(
      view->CreatePhysicalPoint(*page, TPoint{cell.Left + 1, cell.Top + 1}), main);
  TdxTableViewInfo* info = hit && hit->TableCell() ? hit->TableCell()->TableViewInfo() : nullptr;
  ASSERT_NE(info, nullptr);
  const int32_t top = info->Anchors().GetItem(0)->VerticalPosition();
  const int32_t bottom = info->Anchors().GetItem(1)->VerticalPosition();
  const int32_t x = (info->GetAlignedPosition(0) + info->GetAlignedPosition(1)) / 2;
  const TRect pageBounds = page->Page()->Bounds();
  inner->EndDocumentRendering();
  const QPoint border = WindowRectOf(*control, window, TRect{x, bottom, x + 1, bottom + 1}).topLeft();
  const QRect pagePixels = WindowRectOf(*control, window, pageBounds);
  ASSERT_TRUE(RunXdotool(At(border) << "mousedown"
                                    << "1"));
  ASSERT_TRUE(RunXdotool(At(border + QPoint(0, 20))));
  ASSERT_TRUE(RunXdotool(At(border + QPoint(0, 40))));
  TdxResizeTableRowMouseHandlerState* rowDrag = nullptr;
  ASSERT_TRUE(WaitServingEvents(
      [&] {
        rowDrag = dynamic_cast<TdxResizeTableRowMouseHandlerState*>(mouse.State());
        return rowDrag && rowDrag->FeedbackPosition() > bottom;
      },
      5000))
      << "the row border is not dragged";
  const int32_t lineAt = rowDrag->FeedbackPosition();
  const int lineY =
      control->mapFrom(&window, WindowRectOf(*control, window, TRect{x, lineAt, x + 1, lineAt + 1}).topLeft())
          .y();
  const int left = control->mapFrom(&window, pagePixels.topLeft()).x();
  const int right = left + pagePixels.width();
  EXPECT_TRUE(WaitServingEvents(
      [&] {
        frame = control->grab().toImage();
        return DarkPixelsInRow(frame, lineY, left, right) > pagePixels.width() / 2;
      },
      5000))
      << "no line across the page at the dragged border: " << DarkPixelsInRow(frame, lineY, left, right)
      << " dark pixels of " << pagePixels.width();
  EXPECT_LT(DarkPixelsInRow(frame, lineY - 12, left, right), pagePixels.width() / 2) << "the line is a line";

  ASSERT_TRUE(RunXdotool(At(border + QPoint(0, 40)) << "mouseup"
                                                    << "1"));
  const TdxHeightUnit& height = *table->Rows()->Items(0)->Properties()->Height();
  EXPECT_TRUE(WaitServingEvents([&] { return height.Type() == TdxHeightUnitType::Minimum; }, 5000));
  EXPECT_EQ(height.Value(), model->ToDocumentLayoutUnitConverter()->ToModelUnits(lineAt - top));
}

// The other program: a window that takes any drop, notes in the flag file each move of a drag over
// it, and prints what a drop brought ("DROPPED" and the formats, then the text) before it ends.
class TdxDropTargetWindow : public QWidget {
 public:
  explicit TdxDropTargetWindow(QString AFlag) : FFlag(std::move(AFlag)) {
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Drop target of another program"));
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* AEvent) override { AEvent->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* AEvent) override {
    AEvent->acceptProposedAction();
    QFile flag(FFlag);
    if (flag.open(QIODevice::Append)) flag.write("m");
  }
  void dropEvent(QDropEvent* AEvent) override {
    AEvent->acceptProposedAction();
    std::printf("DROPPED formats=%s\n", qPrintable(AEvent->mimeData()->formats().join(u',')));
    std::printf("DROPPED text=%s\n", qPrintable(AEvent->mimeData()->text()));
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
  }

 private:
  QString FFlag;
};

void RunDropTarget(const QString& AFlag) {
  office_testing::TdxTestApplication application("richedit-drop-target");
  TdxDropTargetWindow window(AFlag);
  window.setGeometry(600, 100, 300, 300);
  office_testing::TdxPaintCount paints;
  window.installEventFilter(&paints);
  window.show();
  // Mapped and painted: where it stands is known, and the window system takes it for a drop target.
  ASSERT_TRUE(WaitServingEvents(
      [&] {
        return window.isVisible() && window.windowHandle() != nullptr && window.windowHandle()->isExposed() &&
               paints.Paints > 0;
      },
      10000));
  window.removeEventFilter(&paints);
  const QPoint centre = window.mapToGlobal(window.rect().center());
  std::printf("READY %d %d\n", centre.x(), centre.y());
  std::fflush(stdout);
  // A drop ends it; a drag that never comes fails it.
  QTimer::singleShot(60000, qApp, [] { QApplication::exit(1); });
  ASSERT_EQ(application.exec(), 0) << "nothing was dropped";
}

void RunDragToAnotherProgramOnDisplay() {
  TdxMouseProgram program(560, 400);
  InitializeRtfFormat();  // as the program: a drag offers RTF too
  QWidget& window = program.Window();
  TdxRichEditControl* control = program.Control;

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString flag = folder.filePath(QStringLiteral("moves"));
  QProcess target;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(kMouseChildVariable);
  environment.insert(kDropTargetVariable, flag);
  target.setProcessEnvironment(environment);
  target.start(
      QString::fromLocal8Bit(OFFICE_MOUSE_SELF),
      {QStringLiteral("--gtest_filter=TdxRichEditMouseGui.AnotherProgramTakesWhatIsDraggedOutOfTheControl")});
  ASSERT_TRUE(target.waitForStarted(10000));
  QString targetOutput;
  QPoint drop(-1, -1);
  ASSERT_TRUE(WaitServingEvents(
      [&] {
        targetOutput += QString::fromLocal8Bit(target.readAllStandardOutput());
        const qsizetype ready = targetOutput.indexOf(QStringLiteral("READY "));
        if (ready < 0 || targetOutput.indexOf(u'\n', ready) < 0) return false;
        const QStringList words = targetOutput.mid(ready).section(u'\n', 0, 0).split(u' ');
        drop = QPoint(words.value(1).toInt(), words.value(2).toInt());
        return true;
      },
      20000))
      << "the other program did not start: " << targetOutput.toStdString();

  window.setGeometry(0, 0, 560, 400);
  control->InnerControl()->SetText(u"alpha bravo charlie delta echo");
  ASSERT_TRUE(program.Show());
  TdxDocumentModel* model = control->DocumentModel();
  auto* selection = static_cast<TdxSelection*>(model->Selection());
  model->BeginUpdate();
  selection->SetStart(6);
  selection->SetEnd(11);  // "bravo"
  model->EndUpdate();
  const QPoint bravo = window.mapToGlobal(WindowPointOf(*control, window, 8));
  ASSERT_GE(bravo.x(), 0);

  // The whole gesture runs as one script while this program sits in the window system's drag
  // loop: press on the selection, leave the control, move over the other program until it has
  // seen two moves, release there.
  const QString script = QStringLiteral(
                             // However the script ends, the button goes up, so the drag loop ends.
                             "trap 'xdotool mouseup 1' EXIT\n"
                             "xdotool mousemove --sync %1 %2 mousedown 1\n"
                             "xdotool mousemove --sync %3 %2\n"
                             "xdotool mousemove --sync %4 %2\n"
                             "i=0\n"
                             "while [ $i -lt 400 ]; do\n"
                             "  xdotool mousemove --sync %5 $((%6 + i % 7))\n"
                             "  [ \"$(wc -c < '%7' 2>/dev/null || echo 0)\" -ge 2 ] && break\n"
                             "  i=$((i + 1)); sleep 0.05\n"
                             "done\n")
                             .arg(bravo.x())
                             .arg(bravo.y())
                             .arg(bravo.x() + 20)
                             .arg(bravo.x() + 60)
                             .arg(drop.x())
                             .arg(drop.y())
                             .arg(flag);
  QProcess gesture;
  gesture.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
  ASSERT_TRUE(gesture.waitForStarted(5000));
  EXPECT_TRUE(WaitServingEvents([&] { return target.state() == QProcess::NotRunning; }, 60000))
      << "no drop arrived";
  WaitServingEvents([&] { return gesture.state() == QProcess::NotRunning; }, 20000);
  targetOutput += QString::fromLocal8Bit(target.readAllStandardOutput());
  EXPECT_TRUE(targetOutput.contains(QStringLiteral("DROPPED text=bravo"))) << targetOutput.toStdString();
  EXPECT_TRUE(targetOutput.contains(QStringLiteral("text/rtf"))) << targetOutput.toStdString();
  EXPECT_EQ(target.exitCode(), 0) << targetOutput.toStdString();
  // A move into another program leaves the text where it was: this document is not the one the
  // other program changed.
  EXPECT_EQ(DocumentText(*model), String(u"alpha bravo charlie delta echo"));
  EXPECT_TRUE(WaitServingEvents(
      [&] {
        return dynamic_cast<TdxRichEditMouseDefaultState*>(
                   control->InnerControl()->MouseController()->State()) != nullptr;
      },
      5000));
}

TEST(TdxRichEditMouseGui, ARealWindowSelectsAWordByDoubleClickAndARangeByDragging) {
  if (qEnvironmentVariableIsSet(kMouseChildVariable)) {
    RunMouseOnDisplay();
    return;
  }
  RunOnVirtualDisplay(OFFICE_MOUSE_SELF, kMouseChildVariable,
                      "TdxRichEditMouseGui.ARealWindowSelectsAWordByDoubleClickAndARangeByDragging");
}

TEST(TdxRichEditMouseGui, AnotherProgramTakesWhatIsDraggedOutOfTheControl) {
  if (qEnvironmentVariableIsSet(kDropTargetVariable)) {
    RunDropTarget(qEnvironmentVariable(kDropTargetVariable));
    return;
  }
  if (qEnvironmentVariableIsSet(kMouseChildVariable)) {
    RunDragToAnotherProgramOnDisplay();
    return;
  }
  RunOnVirtualDisplay(OFFICE_MOUSE_SELF, kMouseChildVariable,
                      "TdxRichEditMouseGui.AnotherProgramTakesWhatIsDraggedOutOfTheControl");
}

TEST(TdxRichEditMouseGui, ADraggedPictureShowsItsShadowAndADraggedRowBorderItsLine) {
  if (qEnvironmentVariableIsSet(kMouseChildVariable)) {
    RunDragFeedbackOnDisplay();
    return;
  }
  RunOnVirtualDisplay(OFFICE_MOUSE_SELF, kMouseChildVariable,
                      "TdxRichEditMouseGui.ADraggedPictureShowsItsShadowAndADraggedRowBorderItsLine");
}

}  // namespace
