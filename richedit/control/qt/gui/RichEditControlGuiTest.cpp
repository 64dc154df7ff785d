// The editor control in a real window on a display of its own (Xvfb), typed into by synthetic
// key events of the window system (xdotool). The test starts itself again under xvfb-run; it
// skips when those tools are missing (./build.sh deps installs them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/tests/ControlTestDoubles.h"
#include "richedit/formats/DocumentFormatsStartup.h"

namespace {

constexpr char kChildVariable[] = "OFFICE_RICHEDIT_GUI_CHILD";
const QString kWindowTitle = QStringLiteral("Scrivora control under test");

bool WaitUntil(const std::function<bool()>& ACondition, int AMilliseconds) {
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

// xdotool run while this process keeps handling its events.
bool RunXdotool(const QStringList& AArguments) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), AArguments);
  if (!process.waitForStarted(5000)) return false;
  WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000);
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int32_t ChangedPixels(const QImage& ABefore, const QImage& AAfter) {
  if (ABefore.size() != AAfter.size()) return -1;
  int32_t changed = 0;
  for (int y = 0; y < ABefore.height(); ++y)
    for (int x = 0; x < ABefore.width(); ++x)
      if (ABefore.pixel(x, y) != AAfter.pixel(x, y)) ++changed;
  return changed;
}

// The part that runs on the virtual display.
void RunOnDisplay() {
  static int argc = 1;
  static char name[] = "richedit-control-gui";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  InitializeDocumentFormats();
  RegisterControlCommandDoubles();

  QWidget window;
  window.setWindowTitle(kWindowTitle);
  auto* layout = new QVBoxLayout(&window);
  auto* control = new TdxRichEditControl(&window);
  layout->addWidget(control);
  window.resize(640, 480);
  window.show();
  control->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return window.isVisible() && control->isVisible(); }, 5000));
  WaitUntil([] { return false; }, 500);  // the first layout and paint
  const QImage before = window.grab().toImage();

  ASSERT_TRUE(RunXdotool({"search", "--sync", "--name", kWindowTitle, "windowfocus", "--sync", "type",
                          "--delay", "40", "hello"}));
  ASSERT_TRUE(WaitUntil([&] { return DocumentText(*control->DocumentModel()) == u"hello"; }, 10000))
      << "the document holds what was typed";
  int32_t changed = 0;
  WaitUntil(
      [&] {
        changed = ChangedPixels(before, window.grab().toImage());
        return changed >= 20;
      },
      5000);
  EXPECT_GE(changed, 20) << "the window shows the typed text";

  ASSERT_TRUE(
      RunXdotool({"search", "--sync", "--name", kWindowTitle, "windowfocus", "--sync", "key", "ctrl+z"}));
  EXPECT_TRUE(WaitUntil([&] { return DocumentText(*control->DocumentModel()).empty(); }, 10000))
      << "Ctrl+Z takes the typing back";
  TdxControlCommandRegistry::Clear();
}

TEST(TdxRichEditControlGui, ARealWindowTakesTypedKeysAndUndoesThem) {
  if (qEnvironmentVariableIsSet(kChildVariable)) {
    RunOnDisplay();
    return;
  }
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() ||
      QStandardPaths::findExecutable("xdotool").isEmpty() ||
      QStandardPaths::findExecutable("xauth").isEmpty())
    GTEST_SKIP() << "xvfb-run, xauth or xdotool is missing (./build.sh deps installs them)";
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kChildVariable, "1");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start("xvfb-run", {"-a", "-s", "-screen 0 1024x768x24", QString::fromLocal8Bit(OFFICE_SELF),
                           "--gtest_filter=TdxRichEditControlGui.*"});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(child.waitForFinished(180000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
