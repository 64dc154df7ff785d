// The spreadsheet program end to end, as a user drives it: the real binary on a display of its
// own (Xvfb), synthetic keys through xdotool and screenshots through xwd. Skips when those tools
// are missing (./build.sh deps installs them).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/String.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

QString ToQ(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
String FromQ(const QString& AText) { return AText.toStdU16String(); }

uint32_t ReadBigEndian32(const QByteArray& AData, qsizetype AOffset) {
  const auto* p = reinterpret_cast<const unsigned char*>(AData.constData() + AOffset);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// An X window dump of a true-colour screen of 24 bits (stored in three or four bytes a pixel,
// as the line length shows; xwd names the depth in either case); a null image for anything else
// or a cut file.
QImage ReadXwd(const QByteArray& AData) {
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

// The bounds of the pixels that differ between two images of one size.
QRect ChangedArea(const QImage& ABefore, const QImage& AAfter, const QRect& AWithin) {
  QRect changed;
  const QRect area = AWithin.intersected(ABefore.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (ABefore.pixel(x, y) != AAfter.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  return changed;
}

// How many pixels inside a rectangle differ between two screenshots.
int64_t ChangedPixels(const QImage& ABefore, const QImage& AAfter, const QRect& AWithin) {
  int64_t changed = 0;
  const QRect area = AWithin.intersected(ABefore.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (ABefore.pixel(x, y) != AAfter.pixel(x, y)) ++changed;
  return changed;
}

// Distinct colours inside a rectangle: a window that painted its grid and texts has many.
int CountColours(const QImage& AImage, const QRect& AArea) {
  QSet<QRgb> colours;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2) colours.insert(AImage.pixel(x, y));
  return static_cast<int>(colours.size());
}

class TTabularaGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    Xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    Xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    if (Xvfb.isEmpty() || Xdotool.isEmpty() || Xwd.isEmpty())
      GTEST_SKIP() << "the end-to-end test needs Xvfb, xdotool and xwd "
                      "(./build.sh deps installs xvfb, xdotool and x11-apps)";
    ASSERT_TRUE(Scratch.isValid());
    dxSpreadSheetFormulaEngineInitialize();
    dxSpreadSheetRegisterXLSXFormats();
    StartDisplay();
  }

  void TearDown() override {
    for (QProcess* process : {Program.get(), Server.get()}) {
      if (process == nullptr || process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
  }

  // Xvfb on the first display number that is free; the socket's appearance says it is ready.
  void StartDisplay() {
    for (int number = 90 + static_cast<int>(QCoreApplication::applicationPid() % 50); number < 400;
         ++number) {
      if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) continue;
      Server = std::make_unique<QProcess>();
      Server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      Server->start(Xvfb,
                    {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
      QElapsedTimer clock;
      clock.start();
      const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
      while (clock.elapsed() < 10000 && Server->state() != QProcess::NotRunning && !QFileInfo::exists(socket))
        Server->waitForFinished(50);
      if (Server->state() == QProcess::Running && QFileInfo::exists(socket)) {
        Display = QStringLiteral(":%1").arg(number);
        return;
      }
      Server->kill();
      Server->waitForFinished(2000);
    }
    FAIL() << "no display could be started";
  }

  QProcessEnvironment Environment() const {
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
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(ATool, AArguments);
    if (!process.waitForFinished(ATimeoutMs)) {
      process.kill();
      process.waitForFinished(2000);
      return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput();
  }

  QImage Screenshot() {
    const std::optional<QByteArray> dump = Run(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!dump) {
      ADD_FAILURE() << "xwd failed";
      return {};
    }
    QImage image = ReadXwd(*dump);
    if (image.isNull()) ADD_FAILURE() << "not a true-colour window dump: " << dump->size() << " bytes";
    return image;
  }

  // The screen once two shots a moment apart agree (the window has painted what it will).
  QImage SettledScreenshot() {
    QImage last = Screenshot();
    for (int attempt = 0; attempt < 40; ++attempt) {
      QThread::msleep(250);
      QImage next = Screenshot();
      if (!next.isNull() && next == last) return next;
      last = next;
    }
    return last;
  }

  void Key(const QStringList& AKeys) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")};
    arguments << AKeys;
    ASSERT_TRUE(Run(Xdotool, arguments)) << AKeys.join(' ').toStdString();
  }

  QString Xvfb, Xdotool, Xwd, Display;
  QTemporaryDir Scratch;
  std::unique_ptr<QProcess> Server;
  std::unique_ptr<QProcess> Program;
};

TEST_F(TTabularaGuiTest, TypesIntoACellAndSavesTheFile) {
  const QString file = Scratch.filePath(QStringLiteral("file.xlsx"));
  {
    TdxSpreadSheet book;
    book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Hello");
    book.SaveToFile(FromQ(file));
  }

  Program = std::make_unique<QProcess>();
  Program->setProcessEnvironment(Environment());
  Program->setProcessChannelMode(QProcess::ForwardedChannels);
  Program->start(QStringLiteral(OFFICE_TABULARA), {file});
  ASSERT_TRUE(Program->waitForStarted(10000));

  const std::optional<QByteArray> found =
      Run(Xdotool,
          {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
           QStringLiteral("^file\\.xlsx - Gridora$")},
          60000);
  ASSERT_TRUE(found) << "no window \"file.xlsx - Gridora\" appeared";
  const QString window = QString::fromUtf8(*found).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
  ASSERT_FALSE(window.isEmpty());
  const std::optional<QByteArray> geometry =
      Run(Xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  ASSERT_TRUE(geometry);
  QRect bounds;
  for (const QByteArray& line : geometry->split('\n')) {
    const QList<QByteArray> pair = line.split('=');
    if (pair.size() != 2) continue;
    const int value = pair[1].toInt();
    if (pair[0] == "X") bounds.moveLeft(value);
    if (pair[0] == "Y") bounds.moveTop(value);
    if (pair[0] == "WIDTH") bounds.setWidth(value);
    if (pair[0] == "HEIGHT") bounds.setHeight(value);
  }
  ASSERT_GE(bounds.width(), 640);
  ASSERT_GE(bounds.height(), 480);

  const QImage before = SettledScreenshot();
  ASSERT_FALSE(before.isNull()) << "no screenshot";
  // Headers, grid lines, the menu and A1's text: a painted window, not an empty frame.
  EXPECT_GT(CountColours(before, bounds), 8);

  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  // From A1 to B2, then 42 and Enter.
  Key({QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("4"), QStringLiteral("2"),
       QStringLiteral("Return")});
  const QImage after = SettledScreenshot();
  // For a look at what the test saw: OFFICE_GUI_SCREENSHOTS names a folder for the two shots.
  if (const QString shots = qEnvironmentVariable("OFFICE_GUI_SCREENSHOTS"); !shots.isEmpty()) {
    before.save(QDir(shots).filePath(QStringLiteral("tabulara-before.png")));
    after.save(QDir(shots).filePath(QStringLiteral("tabulara-after.png")));
  }
  const QRect changed = ChangedArea(before, after, bounds);
  ASSERT_FALSE(changed.isEmpty()) << "typing changed nothing on the screen";
  EXPECT_TRUE(bounds.contains(changed));
  // Near the window's top-left corner only B2's text, the moved selection, the highlighted
  // headers and the ribbon's Undo buttons, which the edit turns on, change (the status bar below
  // changes too): a few pixels, not a window painted anew.
  const QRect corner(bounds.topLeft(), QSize(bounds.width() / 2, bounds.height() / 2));
  ASSERT_FALSE(ChangedArea(before, after, corner).isEmpty()) << "nothing changed near B2";
  EXPECT_LT(ChangedPixels(before, after, corner) * 10,
            static_cast<int64_t>(corner.width()) * corner.height());

  Key({QStringLiteral("ctrl+s")});
  TdxSpreadSheet saved;
  bool read = false;
  QElapsedTimer clock;
  clock.start();
  while (!read && clock.elapsed() < 20000) {
    QThread::msleep(200);
    try {
      saved.LoadFromFile(FromQ(file));
      read = saved.ActiveSheetAsTable()->GetCell(1, 1) != nullptr;
    } catch (const std::exception&) {
      // Not written yet: the save renames a complete file over this one, so a read sees the old or new.
    }
  }
  ASSERT_TRUE(read) << "the file was not saved with B2";
  EXPECT_EQ(saved.ActiveSheetAsTable()->GetCell(1, 1)->AsFloat(), 42.0);
  EXPECT_EQ(ToQ(saved.ActiveSheetAsTable()->GetCell(0, 0)->AsString()), QStringLiteral("Hello"));
}

TEST_F(TTabularaGuiTest, FormatCellsMakesACellBoldAndTheFileKeepsIt) {
  const QString file = Scratch.filePath(QStringLiteral("file.xlsx"));
  {
    TdxSpreadSheet book;
    book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Hello");
    book.SaveToFile(FromQ(file));
  }
  Program = std::make_unique<QProcess>();
  Program->setProcessEnvironment(Environment());
  Program->setProcessChannelMode(QProcess::ForwardedChannels);
  Program->start(QStringLiteral(OFFICE_TABULARA), {file});
  ASSERT_TRUE(Program->waitForStarted(10000));
  const std::optional<QByteArray> found =
      Run(Xdotool,
          {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
           QStringLiteral("^file\\.xlsx - Gridora$")},
          60000);
  ASSERT_TRUE(found) << "no window \"file.xlsx - Gridora\" appeared";
  const QString window = QString::fromUtf8(*found).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_FALSE(SettledScreenshot().isNull()) << "no screenshot";
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));

  // Ctrl+Shift+P opens Format Cells on its Font page with the focus in the font name; three
  // tabs reach the style list, two steps down from Regular choose Bold, Enter is OK.
  Key({QStringLiteral("ctrl+shift+p")});
  // Without a window manager nobody moves the focus to the dialog (or back): the test does.
  QString dialog;
  QElapsedTimer opening;
  opening.start();
  while (dialog.isEmpty() && opening.elapsed() < 20000) {
    QThread::msleep(300);
    const std::optional<QByteArray> windows =
        Run(Xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(Program->processId()), QStringLiteral("--name"), QStringLiteral(".")});
    if (!windows) continue;
    for (const QString& id : QString::fromUtf8(*windows).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      if (id != window) dialog = id;
  }
  ASSERT_FALSE(dialog.isEmpty()) << "no Format Cells window appeared";
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}));
  QThread::msleep(1000);
  Key({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"),
       QStringLiteral("Down")});
  QThread::msleep(500);
  Key({QStringLiteral("Return")});
  QThread::msleep(1000);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  Key({QStringLiteral("ctrl+s")});

  TdxSpreadSheet saved;
  bool bold = false;
  QElapsedTimer clock;
  clock.start();
  while (!bold && clock.elapsed() < 20000) {
    QThread::msleep(200);
    try {
      saved.LoadFromFile(FromQ(file));
      TdxSpreadSheetCell* cell = saved.ActiveSheetAsTable()->GetCell(0, 0);
      bold = cell != nullptr && cell->Style().Font().Style().Contains(TFontStyle::fsBold);
    } catch (const std::exception&) {
      // Not written yet.
    }
  }
  EXPECT_TRUE(bold) << "the file was not saved with a bold A1";
  EXPECT_EQ(ToQ(saved.ActiveSheetAsTable()->GetCell(0, 0)->AsString()), QStringLiteral("Hello"));
}

TEST_F(TTabularaGuiTest, ABoldWordTypedInTheCellEditorIsSavedAsARun) {
  const QString file = Scratch.filePath(QStringLiteral("file.xlsx"));
  {
    TdxSpreadSheet book;
    book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Hello");
    book.SaveToFile(FromQ(file));
  }
  Program = std::make_unique<QProcess>();
  Program->setProcessEnvironment(Environment());
  Program->setProcessChannelMode(QProcess::ForwardedChannels);
  Program->start(QStringLiteral(OFFICE_TABULARA), {file});
  ASSERT_TRUE(Program->waitForStarted(10000));
  const std::optional<QByteArray> found =
      Run(Xdotool,
          {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
           QStringLiteral("^file\\.xlsx - Gridora$")},
          60000);
  ASSERT_TRUE(found) << "no window \"file.xlsx - Gridora\" appeared";
  const QString window = QString::fromUtf8(*found).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_FALSE(SettledScreenshot().isNull()) << "no screenshot";
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));

  // In A2: "one two" and Enter; back up, F2 edits it (arrows now move the caret, not the cell),
  // the last word selected with Shift+Left is made bold while the editor is open, Enter commits.
  Key({QStringLiteral("Down"), QStringLiteral("o"), QStringLiteral("n"), QStringLiteral("e"),
       QStringLiteral("space"), QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("o"),
       QStringLiteral("Return"), QStringLiteral("Up"), QStringLiteral("F2"), QStringLiteral("shift+Left"),
       QStringLiteral("shift+Left"), QStringLiteral("shift+Left"), QStringLiteral("ctrl+b"),
       QStringLiteral("Return")});
  QThread::msleep(500);
  Key({QStringLiteral("ctrl+s")});

  TdxSpreadSheet saved;
  TdxSpreadSheetFormattedSharedString* rich = nullptr;
  QElapsedTimer clock;
  clock.start();
  while (rich == nullptr && clock.elapsed() < 20000) {
    QThread::msleep(200);
    try {
      saved.LoadFromFile(FromQ(file));
      TdxSpreadSheetCell* cell = saved.ActiveSheetAsTable()->GetCell(1, 0);
      if (cell != nullptr && cell->DataType() == TdxSpreadSheetCellDataType::cdtString)
        rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(cell->AsSharedString());
    } catch (const std::exception&) {
      // Not written yet.
    }
  }
  ASSERT_NE(rich, nullptr) << "the file was not saved with runs in A2";
  TdxSpreadSheetCell* cell = saved.ActiveSheetAsTable()->GetCell(1, 0);
  EXPECT_EQ(ToQ(cell->AsString()), QStringLiteral("one two"));
  EXPECT_FALSE(cell->Style().Font().Style().Contains(TFontStyle::fsBold));
  // The font of each character: bold from the fifth (1-based runs) on, plain before it.
  auto boldAt = [&](int32_t APosition) {
    const TdxSpreadSheetFormattedSharedStringRuns& runs = rich->Runs();
    const TdxSpreadSheetFontHandle* font = nullptr;
    for (int32_t i = 0; i < runs.Count(); ++i)
      if (runs.Items(i).StartIndex() <= APosition) font = runs.Items(i).FontHandle();
    return font != nullptr && font->Style.Contains(TFontStyle::fsBold);
  };
  EXPECT_FALSE(boldAt(1));
  EXPECT_FALSE(boldAt(4));
  EXPECT_TRUE(boldAt(5));
  EXPECT_TRUE(boldAt(7));
}

}  // namespace
