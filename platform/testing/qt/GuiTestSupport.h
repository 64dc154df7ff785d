#pragma once

// What the tests of the toolkit's windows share: the toolkit's application of a test process (for
// the widget tests offscreen as well), and for the tests on a real X server, whether they drive a
// window of their own process (the editor control's) or another program (the programs' end to
// end), waits on what can be seen, the window system's tools run as processes, a child test on a
// display of its own, and pixel comparisons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace office_testing {

// The command line a test's toolkit application is made with; a base of TdxTestApplication, so
// that it is there before the application and stays as long (the toolkit keeps references to
// argc and argv for the application's whole life).
struct TdxTestCommandLine {
  explicit TdxTestCommandLine(const char* AName) : Name(AName) {}
  std::string Name;
  int Argc = 1;
  char* Argv[2] = {Name.data(), nullptr};
};

// Gives the test process a home of its own (HOME and the XDG config, data and state folders under
// it), made once and removed at the process's end, so that what the toolkit and the programs keep
// for a user (the file dialog's folders and last directory, settings, recent documents) neither
// comes from the home of whoever runs the tests nor goes there. The cache stays where it was:
// the fonts would be indexed anew. Call it before the toolkit's application is made.
inline void UseHomeOfItsOwn() {
  static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/office-test-home-XXXXXX"));
  if (!home.isValid()) return;
  if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") && !qEnvironmentVariableIsEmpty("HOME"))
    qputenv("XDG_CACHE_HOME", qgetenv("HOME") + "/.cache");
  const QByteArray path = QFile::encodeName(home.path());
  qputenv("HOME", path);
  qputenv("XDG_CONFIG_HOME", path + "/.config");
  qputenv("XDG_DATA_HOME", path + "/.local/share");
  qputenv("XDG_STATE_HOME", path + "/.local/state");
}

// The toolkit's application of a test process, named AName (its argv[0], which the toolkit takes
// for the application's name).
class TdxTestApplication : private TdxTestCommandLine, public QApplication {
 public:
  explicit TdxTestApplication(const char* AName) : TdxTestCommandLine(AName), QApplication(Argc, Argv) {}
};

// Polls ACondition until it holds or ATimeoutMs pass, a pause of APollMs (at most 100 ms) between
// looks: whether it held. The tests wait on what they can see (a window, a file, a title, the
// screen's pixels), never for a fixed time. This process's own events wait meanwhile: for a test
// that watches another program.
inline bool WaitUntil(const std::function<bool()>& ACondition, int ATimeoutMs = 20000, int APollMs = 50) {
  QElapsedTimer clock;
  clock.start();
  const unsigned long pause = static_cast<unsigned long>(std::clamp(APollMs, 1, 100));
  for (;;) {
    if (ACondition()) return true;
    if (clock.elapsed() >= ATimeoutMs) return false;
    QThread::msleep(pause);
  }
}

// WaitUntil for a test whose windows are this process's own: they handle their events (input,
// layout, paint) before each look, so what they show can change while the test waits. Wait for
// what the test checks next (a paint, a state, a timer run out), never with a condition that
// cannot hold: that is a fixed pause, too short on a loaded machine and too long on an idle one.
inline bool WaitServingEvents(const std::function<bool()>& ACondition, int ATimeoutMs) {
  return WaitUntil(
      [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ACondition();
      },
      ATimeoutMs, 10);
}

// Counts the paints the widgets it is installed on take (installEventFilter): a window of the
// test's own has drawn what it shows once it has painted, not once it is visible.
class TdxPaintCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint) ++Paints;
    return false;
  }
  int Paints = 0;
};

// How a test waits for a tool it runs: blocked, or serving its own windows' events, which the
// tool's keys and clicks are sent to (blocked, they could not answer the tool).
enum class TdxToolWait { Blocked, ServingEvents };

// Runs ATool with AArguments (in AEnvironment when given, this process's otherwise): its standard
// output, or none when it did not start, failed, or had not ended within ATimeoutMs (it is then
// killed).
inline std::optional<QByteArray> RunTool(
    const QString& ATool, const QStringList& AArguments, int ATimeoutMs, TdxToolWait AWait,
    const std::optional<QProcessEnvironment>& AEnvironment = std::nullopt) {
  QProcess process;
  if (AEnvironment) process.setProcessEnvironment(*AEnvironment);
  process.start(ATool, AArguments);
  const bool ended =
      AWait == TdxToolWait::Blocked
          ? process.waitForFinished(ATimeoutMs)
          : process.waitForStarted(5000) &&
                WaitServingEvents([&] { return process.state() == QProcess::NotRunning; }, ATimeoutMs);
  if (!ended) {
    process.kill();
    process.waitForFinished(2000);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return process.readAllStandardOutput();
}

// xdotool on the display this process runs on, its windows serving their events meanwhile (they
// are what its keys and clicks are for): whether it ran to success within 20 seconds.
inline bool RunXdotool(const QStringList& AArguments) {
  return RunTool(QStringLiteral("xdotool"), AArguments, 20000, TdxToolWait::ServingEvents).has_value();
}

// Runs the test AFilter of this binary (at ASelf) again in a child on a display of its own, which
// xvfb-run finds free, with AChildVariable set, so that the child runs the test's part on that
// display through the toolkit's X11 platform; fails with the child's output unless its one test
// passed. Skips the test when xvfb-run, xauth or xdotool is missing: it is the last step of a test.
inline void RunOnVirtualDisplay(const char* ASelf, const char* AChildVariable, const QString& AFilter) {
  if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xauth")).isEmpty())
    GTEST_SKIP() << "xvfb-run, xauth or xdotool is missing (./build.sh deps installs them)";
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(AChildVariable), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // The child's exit code is its one test's result, which the entry's skip code would blur.
  environment.remove(QStringLiteral("OFFICE_TEST_SKIP_EXIT_CODE"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QStringLiteral("xvfb-run"),
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
               QString::fromLocal8Bit(ASelf), QStringLiteral("--gtest_filter=") + AFilter});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(child.waitForFinished(180000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// How many pixels inside AWithin differ between two images; -1 when the images differ in size (a
// shot that failed compares with nothing).
inline int64_t ChangedPixels(const QImage& ABefore, const QImage& AAfter, const QRect& AWithin) {
  if (ABefore.size() != AAfter.size()) return -1;
  const QRect area = AWithin.intersected(ABefore.rect());
  int64_t changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (ABefore.pixel(x, y) != AAfter.pixel(x, y)) ++changed;
  return changed;
}
inline int64_t ChangedPixels(const QImage& ABefore, const QImage& AAfter) {
  return ChangedPixels(ABefore, AAfter, ABefore.rect());
}

}  // namespace office_testing
