// The editor control's mouse handling in a real window on a display of its own (Xvfb), driven by
// synthetic pointer events of the window system (xdotool): a double click selects a word, and a
// press, a move and a release select the range between. The test starts itself again under
// xvfb-run and skips when those tools are missing (./build.sh deps installs them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/PageViewInfoGenerator.h"

namespace {

constexpr char kMouseChildVariable[] = "OFFICE_RICHEDIT_MOUSE_GUI_CHILD";
const QString kMouseWindowTitle = QStringLiteral("Scrivora mouse under test");

bool WaitFor(const std::function<bool()>& ACondition, int AMilliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < AMilliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (ACondition()) return true;
    QThread::msleep(10);
  }
  QApplication::processEvents();
  return ACondition();
}

bool Xdotool(const QStringList& AArguments) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), AArguments);
  if (!process.waitForStarted(5000)) return false;
  WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The pixel of the window a quarter into the character at ALogPosition, halfway down.
QPoint WindowPointOf(TdxRichEditControl& AControl, QWidget& AWindow, int32_t ALogPosition) {
  TdxInnerRichEditControl* inner = AControl.InnerControl();
  TdxRichEditView* view = inner->ActiveView();
  TdxDocumentModel* model = inner->DocumentModel();
  QPoint result(-1, -1);
  inner->BeginDocumentRendering();
  TdxDocumentLayout* layout = view->DocumentLayout();
  TdxDocumentLayoutPosition position(layout, ALogPosition, model->MainPieceTable());
  TdxPageViewInfo* pageViewInfo = view->PageViewInfos().First();
  if (pageViewInfo && position.Update(layout->Pages(), TdxLayoutDetailsLevel::Character) &&
      position.Character()) {
    const TRect box = view->CreatePhysicalRectangle(*pageViewInfo, position.Character()->Bounds());
    // The view's physical unit is the pixel of the control's client area; a quarter into the
    // character puts the caret before it.
    const QPoint client = AControl.ClientBounds().topLeft();
    result = AControl.mapTo(
        &AWindow, QPoint(box.Left + box.Width() / 4 + client.x(), box.Top + box.Height() / 2 + client.y()));
  }
  inner->EndDocumentRendering();
  return result;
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

void RunMouseOnDisplay() {
  static int argc = 1;
  static char name[] = "richedit-mouse-gui";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  InitializeDocumentFormats();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();

  QWidget window;
  window.setWindowTitle(kMouseWindowTitle);
  auto* layout = new QVBoxLayout(&window);
  auto* control = new TdxRichEditControl(&window);
  layout->addWidget(control);
  window.resize(800, 600);
  control->InnerControl()->SetText(u"alpha bravo charlie delta echo");
  window.show();
  control->setFocus();
  ASSERT_TRUE(WaitFor([&] { return window.isVisible() && control->isVisible(); }, 5000));
  WaitFor([] { return false; }, 500);  // the first layout and paint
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
  ASSERT_TRUE(Xdotool(doubleClick));
  EXPECT_TRUE(
      WaitFor([&] { return selection->NormalizedStart() == 12 && selection->NormalizedEnd() == 20; }, 5000))
      << "selected " << selection->NormalizedStart() << " to " << selection->NormalizedEnd();

  // Let the double-click time pass, then press on "bravo", move to "delta" and release.
  WaitFor([] { return false; }, 1000);
  const QPoint bravo = WindowPointOf(*control, window, 7);
  const QPoint delta = WindowPointOf(*control, window, 22);
  ASSERT_TRUE(Xdotool(At(bravo) << "mousedown"
                                << "1"));
  QStringList move = At(QPoint((bravo.x() + delta.x()) / 2, delta.y()));
  ASSERT_TRUE(Xdotool(move));
  ASSERT_TRUE(Xdotool(At(delta) << "mouseup"
                                << "1"));
  EXPECT_TRUE(WaitFor([&] { return selection->Start() == 7 && selection->End() == 22; }, 5000))
      << "selected " << selection->Start() << " to " << selection->End();
  TdxControlCommandRegistry::Clear();
}

TEST(TdxRichEditMouseGui, ARealWindowSelectsAWordByDoubleClickAndARangeByDragging) {
  if (qEnvironmentVariableIsSet(kMouseChildVariable)) {
    RunMouseOnDisplay();
    return;
  }
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() ||
      QStandardPaths::findExecutable("xdotool").isEmpty() ||
      QStandardPaths::findExecutable("xauth").isEmpty())
    GTEST_SKIP() << "xvfb-run, xauth or xdotool is missing (./build.sh deps installs them)";
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kMouseChildVariable, "1");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start("xvfb-run", {"-a", "-s", "-screen 0 1024x768x24", QString::fromLocal8Bit(OFFICE_MOUSE_SELF),
                           "--gtest_filter=TdxRichEditMouseGui.*"});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(child.waitForFinished(180000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
