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
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/view/BackgroundFormatter.h"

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
  // One still running after the wait has not done its work.
  if (!WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000)) return false;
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

// A hundred pages of text with the real commands and layout, typed into a key at a time at a
// person's pace: each letter is in the document as soon as the turn of the event loop that took its
// key is over, with no timer to wait for, and the word shows in the window.
void TypeAtAPersonsPaceOnDisplay() {
  static int argc = 1;
  static char name[] = "richedit-control-gui";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  InitializeDocumentFormats();
  InitializeRtfFormat();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();

  QWidget window;
  window.setWindowTitle(kWindowTitle);
  auto* layout = new QVBoxLayout(&window);
  auto* control = new TdxRichEditControl(&window);
  layout->addWidget(control);
  window.resize(640, 480);
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22";
  for (int32_t p = 0; p < 100; ++p) {
    for (int32_t i = 0; i < 12; ++i)
      rtf += "\\pard A paragraph of ordinary text that runs over a line and a little more.\\par";
    if (p + 1 < 100) rtf += "\\page";
  }
  rtf += "}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  control->InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
  window.show();
  control->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return window.isVisible() && control->isVisible(); }, 5000));
  if (TdxBackgroundFormatter* formatter = control->InnerControl()->BackgroundFormatter())
    formatter->WaitForPrimaryLayoutComplete();
  WaitUntil([] { return false; }, 500);
  const QImage before = window.grab().toImage();

  // Counts the keys the control took; a key's turn is the processing that delivered it.
  struct TKeyCounter : QObject {
    bool eventFilter(QObject*, QEvent* AEvent) override {
      if (AEvent->type() == QEvent::KeyPress) ++Keys;
      return false;
    }
    int Keys = 0;
  } counter;
  control->installEventFilter(&counter);
  const String word = u"typing";
  // One xdotool for the whole word: a process forked while the layout's thread allocates can hang
  // in the sanitizer's allocator before it runs xdotool.
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"),
                {"search", "--sync", "--name", kWindowTitle, "windowfocus", "--sync", "type", "--delay",
                 "150", QString::fromStdU16String(word)});
  ASSERT_TRUE(xdotool.waitForStarted(5000));
  for (size_t i = 0; i < word.size(); ++i) {
    ASSERT_TRUE(WaitUntil([&] { return counter.Keys > static_cast<int>(i); }, 20000)) << "key " << i;
    QApplication::processEvents();  // what the key's turn left for its end
    EXPECT_EQ(DocumentText(*control->DocumentModel()).substr(0, i + 1), word.substr(0, i + 1))
        << "the letter is in when its key's turn is over";
  }
  WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
  control->removeEventFilter(&counter);
  int32_t changed = 0;
  WaitUntil(
      [&] {
        changed = ChangedPixels(before, window.grab().toImage());
        return changed >= 30;
      },
      5000);
  EXPECT_GE(changed, 30) << "the window shows the typed word";
  TdxControlCommandRegistry::Clear();
}

// Runs AFilter's test again on a display of its own.
void RunOnAVirtualDisplay(const QString& AFilter) {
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
                           "--gtest_filter=" + AFilter});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(child.waitForFinished(180000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(TdxRichEditControlGui, ARealWindowTakesTypedKeysAndUndoesThem) {
  if (qEnvironmentVariableIsSet(kChildVariable)) {
    RunOnDisplay();
    return;
  }
  RunOnAVirtualDisplay("TdxRichEditControlGui.ARealWindowTakesTypedKeysAndUndoesThem");
}

TEST(TdxRichEditControlGui, EachKeyOfAPersonsTypingShowsWithinItsTurn) {
  if (qEnvironmentVariableIsSet(kChildVariable)) {
    TypeAtAPersonsPaceOnDisplay();
    return;
  }
  RunOnAVirtualDisplay("TdxRichEditControlGui.EachKeyOfAPersonsTypingShowsWithinItsTurn");
}

}  // namespace
