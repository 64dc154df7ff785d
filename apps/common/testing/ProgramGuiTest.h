#pragma once

// What the programs' end-to-end tests share: an X server of the test's own, the tools that drive
// it (xdotool for keys and pointer, xwd for screenshots) and a scratch folder the program keeps
// its settings and data in. What the editor control's tests on a display share with them (waits,
// running a tool, pixel comparisons) is in platform/testing/qt/GuiTestSupport.h.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "apps/common/testing/TestDisplay.h"
#include "platform/testing/qt/GuiTestSupport.h"

namespace office_testing {

inline uint32_t ReadBigEndian32(const QByteArray& AData, qsizetype AOffset) {
  const auto* p = reinterpret_cast<const unsigned char*>(AData.constData() + AOffset);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// An X window dump of a true-colour screen of 24 bits (stored in three or four bytes a pixel,
// as the line length shows; xwd names the depth in either case); a null image for anything else
// or a cut file.
inline QImage ReadXwd(const QByteArray& AData) {
  if (AData.size() < 100) return {};
  const uint32_t headerSize = ReadBigEndian32(AData, 0);
  const uint32_t width = ReadBigEndian32(AData, 16);
  const uint32_t height = ReadBigEndian32(AData, 20);
  const uint32_t byteOrder = ReadBigEndian32(AData, 28);
  const uint32_t bitsPerPixel = ReadBigEndian32(AData, 44);
  const uint32_t bytesPerLine = ReadBigEndian32(AData, 48);
  const uint32_t colours = ReadBigEndian32(AData, 76);
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 || width > 8192 ||
      height > 8192)
    return {};
  const uint32_t bytesPerPixel = bytesPerLine / width;
  if (bytesPerPixel != 3 && bytesPerPixel != 4) return {};
  const qint64 pixels = qint64{headerSize} + qint64{colours} * 12;
  if (pixels + qint64{bytesPerLine} * height > AData.size()) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const unsigned char*>(AData.constData() + pixels + qint64{bytesPerLine} * y);
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * bytesPerPixel;
      uint32_t value = 0;
      for (uint32_t i = 0; i < bytesPerPixel; ++i)
        value |= uint32_t{p[byteOrder == 0 ? i : bytesPerPixel - 1 - i]} << (8 * i);
      target[x] = 0xFF000000u | (value & 0xFFFFFFu);
    }
  }
  return image;
}

// A window's pixels out of a dump of the screen, read as a toolkit's 24-bit image packed three
// bytes a pixel into the server's four-byte pixels (see ReadWindow); a null image when the dump
// does not hold the window.
inline QImage ReadPackedWindow(const QByteArray& AData, const QRect& AWindow) {
  const QImage screen = ReadXwd(AData);
  if (screen.isNull() || !screen.rect().contains(AWindow)) return {};
  const uint32_t headerSize = ReadBigEndian32(AData, 0);
  const uint32_t bytesPerLine = ReadBigEndian32(AData, 48);
  const uint32_t colours = ReadBigEndian32(AData, 76);
  const qint64 pixels = qint64{headerSize} + qint64{colours} * 12;
  QImage image(AWindow.size(), QImage::Format_RGB32);
  for (int y = 0; y < AWindow.height(); ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(AData.constData()) + pixels +
                      qint64{bytesPerLine} * (AWindow.top() + y) + qint64{AWindow.left()} * 4;
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < AWindow.width(); ++x) {
      const unsigned char* p = row + x * 3;
      target[x] = qRgb(p[2], p[1], p[0]);
    }
  }
  return image;
}

// A window's pixels out of a dump of the screen. Some X servers take a toolkit's 24-bit image
// packed three bytes a pixel into their four-byte pixels (the window then looks squeezed to
// three quarters of its width, black beyond); such rows are read as packed.
inline QImage ReadWindow(const QByteArray& AData, const QRect& AWindow) {
  const QImage screen = ReadXwd(AData);
  if (screen.isNull() || !screen.rect().contains(AWindow)) return {};
  const QImage plain = screen.copy(AWindow);
  const int packedWidth = AWindow.width() * 3 / 4;
  bool packed = true;
  for (int y = 0; y < plain.height() && packed; y += 7)
    for (int x = packedWidth + 2; x < plain.width() && packed; x += 5)
      packed = (plain.pixel(x, y) & 0xFFFFFF) == 0;
  return packed ? ReadPackedWindow(AData, AWindow) : plain;
}

// Distinct colours inside a rectangle, every other pixel of every other row: a window that painted
// its ribbon, its grid or its page and texts has many; one mapped but not drawn yet has one or two.
inline int CountColours(const QImage& AImage, const QRect& AArea) {
  QSet<QRgb> colours;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) colours.insert(AImage.pixel(x, y));
  return static_cast<int>(colours.size());
}

class TdxProgramGuiTestBase : public ::testing::Test {
 protected:
  static constexpr const char* kMissingTools =
      "the end-to-end test needs Xvfb, xdotool and xwd (./build.sh deps installs xvfb, xdotool and x11-apps)";

  // Finds the tools; false when one is missing (the test then skips).
  bool FindTools() {
    Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    Xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    Xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    // Comes with the X server's keyboard tools (xvfb depends on them); needed only for Cyrillic.
    Setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
    return !Xvfb.isEmpty() && !Xdotool.isEmpty() && !Xwd.isEmpty();
  }

  // Xvfb with AArguments on a display number it picks itself (see TestDisplay.h).
  void StartDisplay(const QStringList& AArguments) {
    Server = StartTestDisplay(Xvfb, AArguments, Display);
    ASSERT_NE(Server, nullptr) << "no display could be started";
    // Ready once a client is served: a program started before that may not connect.
    ASSERT_TRUE(
        WaitUntil([&] { return Run(Xdotool, {QStringLiteral("getdisplaygeometry")}).has_value(); }, 20000))
        << "the display " << Display.toStdString() << " serves no client";
  }
  // The programs' screen: 1280 by 800 in true colour at 96 dpi, no network clients. The server
  // does not reset when its last client leaves: a program started while it resets (after the one
  // before it quit, or after a tool's look) could not connect.
  void StartDisplay() {
    StartDisplay({QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                  QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-noreset")});
  }

  // Ends a program (or the server): asked first, killed after five seconds.
  static void StopProcess(QProcess* AProcess) {
    if (AProcess == nullptr || AProcess->state() == QProcess::NotRunning) return;
    AProcess->terminate();
    if (!AProcess->waitForFinished(5000)) {
      AProcess->kill();
      AProcess->waitForFinished(5000);
    }
  }

  virtual QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), Display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Scratch.filePath(QStringLiteral("data")));
    // The program is ended by a signal; the toolkit's caches are no leak of ours.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return environment;
  }

  // Runs a tool on the test's display; its standard output, or none when it failed or hung.
  std::optional<QByteArray> Run(const QString& ATool, const QStringList& AArguments, int ATimeoutMs = 20000) {
    return RunTool(ATool, AArguments, ATimeoutMs, TdxToolWait::Blocked, Environment());
  }
  // The desktop clipboard's text as another program reads it through AXclip (xclip); empty when
  // it holds none or the tool failed.
  QString DesktopClipboardText(const QString& AXclip) {
    const std::optional<QByteArray> text =
        Run(AXclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
    return text ? QString::fromUtf8(*text) : QString();
  }

  // --- Windows -------------------------------------------------------------------------------

  // The visible windows that xdotool's search finds by ACriteria ("--name", a pattern...); none
  // when it finds none.
  QStringList SearchWindows(const QStringList& ACriteria) {
    const std::optional<QByteArray> found =
        Run(Xdotool, QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} << ACriteria);
    return found ? QString::fromUtf8(*found).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
  }
  // The visible windows whose name matches APattern, waited for up to ATimeoutMs; none after that.
  QStringList WaitForWindows(const QString& APattern, int ATimeoutMs = 60000) {
    QStringList windows;
    WaitUntil(
        [&] {
          windows = SearchWindows({QStringLiteral("--name"), APattern});
          return !windows.isEmpty();
        },
        ATimeoutMs, 100);
    return windows;
  }
  // The first of them; empty when none came.
  QString WaitForWindow(const QString& APattern, int ATimeoutMs = 60000) {
    return WaitForWindows(APattern, ATimeoutMs).value(0);
  }
  // Whether no visible window's name matches APattern any more within ATimeoutMs.
  bool WaitForNoWindow(const QString& APattern, int ATimeoutMs = 20000) {
    return WaitUntil(
        [&] {
          return SearchWindows({QStringLiteral("--name"), APattern}).isEmpty();
        },
        ATimeoutMs, 100);
  }
  // Whether AWindow is gone from the screen within ATimeoutMs.
  bool WaitForWindowGone(const QString& AWindow, qint64 AProcessId, int ATimeoutMs = 20000) {
    return WaitUntil([&] { return !ProcessWindows(AProcessId).contains(AWindow); }, ATimeoutMs, 100);
  }
  // A window's name (its title); empty when it has none or is gone.
  QString WindowName(const QString& AWindow) {
    const std::optional<QByteArray> name = Run(Xdotool, {QStringLiteral("getwindowname"), AWindow});
    return name ? QString::fromUtf8(*name).trimmed() : QString();
  }
  // Whether AWindow's title comes to match APattern within ATimeoutMs.
  bool WaitForTitle(const QString& AWindow, const QString& APattern, int ATimeoutMs = 20000) {
    const QRegularExpression pattern(APattern);
    return WaitUntil([&] { return pattern.match(WindowName(AWindow)).hasMatch(); }, ATimeoutMs, 100);
  }
  // The visible windows of a process (its main window, dialogs, menus).
  QStringList ProcessWindows(qint64 AProcessId) {
    return SearchWindows({QStringLiteral("--pid"), QString::number(AProcessId), QStringLiteral("--class"),
                          QStringLiteral(".")});
  }
  // A visible window of the process that ABefore did not list (the menu or dialog an action
  // opened), waited for; empty after ATimeoutMs.
  QString WaitForWindowBeyond(qint64 AProcessId, const QStringList& ABefore, int ATimeoutMs = 20000) {
    QString found;
    WaitUntil(
        [&] {
          for (const QString& id : ProcessWindows(AProcessId))
            if (!ABefore.contains(id)) found = id;
          return !found.isEmpty();
        },
        ATimeoutMs, 100);
    return found;
  }
  // The names of a process's visible windows, for a failure's message.
  QStringList WindowNames(qint64 AProcessId) {
    QStringList names;
    for (const QString& id : ProcessWindows(AProcessId))
      names << QStringLiteral("\"%1\"").arg(WindowName(id));
    return names;
  }

  // A window's place and size on the display, as xdotool reports them; empty when it cannot tell.
  QRect Geometry(const QString& AWindow) {
    const std::optional<QByteArray> geometry =
        Run(Xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), AWindow});
    QRect bounds;
    if (!geometry) return bounds;
    for (const QByteArray& line : geometry->split('\n')) {
      const QList<QByteArray> pair = line.split('=');
      if (pair.size() != 2) continue;
      const int value = pair[1].toInt();
      if (pair[0] == "X") bounds.moveLeft(value);
      if (pair[0] == "Y") bounds.moveTop(value);
      if (pair[0] == "WIDTH") bounds.setWidth(value);
      if (pair[0] == "HEIGHT") bounds.setHeight(value);
    }
    return bounds;
  }
  // Where a window stays once placed (a dialog is moved over its owner after it first shows),
  // waited for until it has ASize (any size when ASize is empty) and two looks agree; its last
  // place when it never settles so.
  QRect SettledGeometry(const QString& AWindow, const QSize& ASize = QSize(), int ATimeoutMs = 10000) {
    QRect at = Geometry(AWindow);
    WaitUntil(
        [&] {
          const QRect again = Geometry(AWindow);
          const bool settled = again == at && (ASize.isEmpty() || at.size() == ASize);
          at = again;
          return settled;
        },
        ATimeoutMs, 100);
    return at;
  }

  // --- Files ---------------------------------------------------------------------------------

  // Whether APath exists, is not empty and AAccept (when given) takes it within ATimeoutMs (a
  // program writes its files beside them and renames them over, so a look sees a whole file).
  bool WaitForFile(const QString& APath, const std::function<bool(const QString&)>& AAccept = {},
                   int ATimeoutMs = 20000) {
    return WaitUntil([&] { return QFileInfo(APath).size() > 0 && (!AAccept || AAccept(APath)); }, ATimeoutMs,
                     100);
  }

  // --- The screen ----------------------------------------------------------------------------

  // A dump of the whole screen by xwd; none when xwd failed three times in a row (it has been seen
  // to fail once on a loaded machine with the display still up).
  std::optional<QByteArray> ScreenDump() {
    std::optional<QByteArray> dump;
    for (int attempt = 0; attempt < 3 && !dump; ++attempt)
      dump = Run(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!dump) ADD_FAILURE() << "xwd failed three times";
    return dump;
  }

  QImage Screenshot() {
    const std::optional<QByteArray> dump = ScreenDump();
    if (!dump) return {};
    QImage image = ReadXwd(*dump);
    if (image.isNull()) ADD_FAILURE() << "not a true-colour window dump: " << dump->size() << " bytes";
    return image;
  }

  // The screen's dump once three looks a short while apart agree (the windows have painted what
  // they will); the last look when the screen keeps changing for ATimeoutMs.
  std::optional<QByteArray> SettledScreenDump(int ATimeoutMs = 10000) {
    std::optional<QByteArray> last = ScreenDump();
    int agreeing = 0;
    WaitUntil(
        [&] {
          std::optional<QByteArray> next = ScreenDump();
          agreeing = next && last && *next == *last ? agreeing + 1 : 0;
          last = std::move(next);
          return agreeing >= 2;
        },
        ATimeoutMs, 100);
    return last;
  }
  // Waits until the screen has settled: what the last keys or clicks brought (a repaint, a page
  // of a dialog, a menu) is drawn, so the program has handled them.
  void WaitForSettledScreen() { SettledScreenDump(); }
  QImage SettledScreenshot() {
    const std::optional<QByteArray> dump = SettledScreenDump();
    return dump ? ReadXwd(*dump) : QImage();
  }
  // A window's part of the settled screen (see ReadWindow); a null image when it cannot be read.
  QImage WindowShot(const QRect& ABounds) {
    const std::optional<QByteArray> dump = SettledScreenDump();
    return dump ? ReadWindow(*dump, ABounds) : QImage();
  }
  // A window's part of the screen once ACondition holds of it (what an action shows, such as a
  // colour that comes or text that goes), waited for up to ATimeoutMs and then settled; the last
  // look (for the test's messages) when it never held, AHeld telling which.
  QImage WaitForWindowShot(const QRect& ABounds, const std::function<bool(const QImage&)>& ACondition,
                           bool* AHeld = nullptr, int ATimeoutMs = 20000) {
    QImage shot;
    const bool held = WaitUntil(
        [&] {
          const std::optional<QByteArray> dump = ScreenDump();
          shot = dump ? ReadWindow(*dump, ABounds) : QImage();
          return !shot.isNull() && ACondition(shot);
        },
        ATimeoutMs, 100);
    if (held) {
      // The condition may note what it found (marks, bounds): it is asked last of the shot that is
      // answered, so that what it noted belongs to that shot.
      const QImage settled = WindowShot(ABounds);
      if (!settled.isNull() && ACondition(settled))
        shot = settled;
      else
        ACondition(shot);
    }
    if (AHeld != nullptr) *AHeld = held;
    return shot;
  }

  // A window's part of the screen once the program has painted the window (not the one or two
  // colours of a window mapped but not drawn yet), then settled; the last look when it never
  // painted within ATimeoutMs, APainted telling which.
  QImage WaitForPaintedWindow(const QRect& ABounds, bool* APainted = nullptr, int ATimeoutMs = 30000) {
    return WaitForWindowShot(
        ABounds, [](const QImage& AShot) { return CountColours(AShot, AShot.rect()) >= 16; }, APainted,
        ATimeoutMs);
  }

  // A window's part of the screen once the pixels of AArea (in the window) differ from what ABefore
  // shows there, then settled: what a click or a key changed there is drawn, so the program has
  // handled it (a settled screen alone may be the program not yet at it). The last look when
  // nothing changed within ATimeoutMs, AChanged telling which.
  QImage WaitForChange(const QRect& ABounds, const QImage& ABefore, const QRect& AArea,
                       bool* AChanged = nullptr, int ATimeoutMs = 20000) {
    const QRect area = AArea.intersected(ABefore.rect());
    const QImage was = ABefore.copy(area);
    return WaitForWindowShot(
        ABounds, [&](const QImage& AShot) { return AShot.copy(area) != was; }, AChanged, ATimeoutMs);
  }
  // The pixels around a ribbon item's centre: its picture and caption, which change with its page
  // and its enabled state.
  static QRect AreaAround(const QPoint& ACentre, int AHalf = 12) {
    return QRect(ACentre - QPoint(AHalf, AHalf), QSize(2 * AHalf, 2 * AHalf));
  }

  // --- Keys and pointer ----------------------------------------------------------------------

  // There is no window manager: the test moves the focus itself.
  void Focus(const QString& AWindow) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), AWindow}))
        << "window " << AWindow.toStdString() << " took no focus";
  }
  // Cyrillic letters are put on the keyboard's second group (a US and a Russian layout), where
  // xdotool finds them and switches groups for them as a hand would. Without that it binds a spare
  // key to each such letter for the moment of its press and takes the binding back straight after:
  // a program that reads the keyboard's map after that moment (a loaded machine) finds no letter on
  // the key and loses it, and "Превед" arrives as "Пред". Done once per display, the first time a
  // test types text with such a letter; the map is in place before the first key of it is sent.
  void EnsureCyrillicKeys() {
    if (FCyrillicKeys) return;
    ASSERT_FALSE(Setxkbmap.isEmpty())
        << "typing Cyrillic letters needs setxkbmap (x11-xkb-utils, which xvfb brings)";
    ASSERT_TRUE(Run(Setxkbmap, {QStringLiteral("-layout"), QStringLiteral("us,ru")}))
        << "setxkbmap could not give the display a Russian layout";
    FCyrillicKeys = true;
  }
  static bool HasCyrillic(const QString& AText) {
    return std::any_of(AText.begin(), AText.end(),
                       [](QChar AChar) { return AChar.unicode() >= 0x0400 && AChar.unicode() <= 0x04FF; });
  }

  // Keys to whatever has the focus (an open menu takes them).
  // (A chord of a modifier and a Cyrillic key, a dialog's mnemonic, stays on xdotool's spare key:
  // from the second group with Alt held it reaches no mnemonic.)
  void Key(const QStringList& AKeys, int ADelayMs = 50) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(ADelayMs)};
    arguments << AKeys;
    ASSERT_TRUE(Run(Xdotool, arguments, 180000)) << AKeys.join(' ').toStdString();
  }
  void Key(const QString& AWindow, const QStringList& AKeys) {
    Focus(AWindow);
    Key(AKeys);
  }
  void Type(const QString& AWindow, const QString& AText, int ADelayMs = -1) {
    if (HasCyrillic(AText)) EnsureCyrillicKeys();
    Focus(AWindow);
    ASSERT_TRUE(Run(Xdotool,
                    {QStringLiteral("type"), QStringLiteral("--delay"),
                     QString::number(ADelayMs >= 0 ? ADelayMs : TypeDelayMs), AText},
                    120000));
  }
  // The pointer to a point of a window, once the server has it there.
  void MoveTo(const QString& AWindow, const QPoint& AAt) {
    ASSERT_TRUE(
        Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                      AWindow, QString::number(AAt.x()), QString::number(AAt.y())}));
  }
  // The pointer to a point of the screen.
  void MoveOnScreen(const QPoint& AAt) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(AAt.x()),
                              QString::number(AAt.y())}));
  }
  void Click(const QString& AWindow, const QPoint& AAt, int AButton = 1) {
    MoveTo(AWindow, AAt);
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QString::number(AButton)}));
  }
  void ClickOnScreen(const QPoint& AAt, int AButton = 1) {
    MoveOnScreen(AAt);
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QString::number(AButton)}));
  }
  void ButtonDown(int AButton = 1) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousedown"), QString::number(AButton)}));
  }
  void ButtonUp(int AButton = 1) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mouseup"), QString::number(AButton)}));
  }
  // A press at AFrom, moves in ASteps small steps to ATo and a release there, as a hand drags (a
  // short pause between steps, so that the program sees each as a move of its own).
  void Drag(const QString& AWindow, const QPoint& AFrom, const QPoint& ATo, int ASteps = 8) {
    MoveTo(AWindow, AFrom);
    ButtonDown();
    for (int i = 1; i <= ASteps; ++i) {
      MoveTo(AWindow, AFrom + (ATo - AFrom) * i / ASteps);
      QThread::msleep(30);
    }
    ButtonUp();
  }

  // For a look at what a test saw: OFFICE_GUI_SCREENSHOTS names a folder for its shots.
  static void SaveShot(const QImage& AImage, const QString& AName) {
    if (const QString shots = qEnvironmentVariable("OFFICE_GUI_SCREENSHOTS"); !shots.isEmpty())
      AImage.save(QDir(shots).filePath(AName));
  }

  QString Xvfb, Xdotool, Xwd, Setxkbmap, Display;
  QTemporaryDir Scratch;
  std::unique_ptr<QProcess> Server;
  // How long xdotool waits between two typed characters.
  int TypeDelayMs = 12;
  // Whether the display's keyboard has the Cyrillic letters (see EnsureCyrillicKeys).
  bool FCyrillicKeys = false;
};

}  // namespace office_testing
