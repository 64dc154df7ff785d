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

#include "apps/common/testing/ProgramGuiTest.h"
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

using office_testing::ReadXwd;

QString ToQ(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
String FromQ(const QString& AText) { return AText.toStdU16String(); }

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

class TTabularaGuiTest : public office_testing::TdxProgramGuiTestBase {
 protected:
  void SetUp() override {
    if (!FindTools()) GTEST_SKIP() << kMissingTools;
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

  void StartDisplay() {
    TdxProgramGuiTestBase::StartDisplay({QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp")});
  }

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
