#pragma once

// What the word processor's end-to-end tests share: the real binary on a display of its own
// (Xvfb), synthetic keys through xdotool and screenshots through xwd (the waits and the input of
// office_testing::TdxProgramGuiTestBase), documents written and read by the engine, and the
// program's window made in the test process at the same size, which tells where its items are.
// The tests skip when the tools are missing (./build.sh deps installs them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/common/testing/ProgramGuiTest.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoBorderGallery.h"
#include "apps/wordprocessor/VellumoGalleries.h"
#include "apps/wordprocessor/VellumoSpelling.h"
#include "apps/wordprocessor/VellumoStartup.h"
#include "apps/wordprocessor/VellumoStatusPanels.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/core/TextTable.h"
#include "platform/graphics/Picture.h"
#include "platform/system/XkbKeyboard.h"
#include "platform/testing/PdfTools.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "platform/zip/Zip.h"
#include "richedit/control/RulerHotZones.h"
#include "richedit/control/qt/FontNameComboBox.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlAction.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/view/RichEditView.h"

namespace vellumo_gui {

using office_testing::ReadWindow;
using office_testing::ReadXwd;
using office_testing::WaitUntil;

inline String FromQ(const QString& AText) { return AText.toStdU16String(); }

// The text of one story of a document (its body, a header or footer, a text box), the story's
// last paragraph mark left out: what a saved file is checked by.
inline String StoryText(const TdxCustomPieceTable& AStory) {
  const auto& story = static_cast<const TdxSimplePieceTable&>(AStory);
  return story.GetPlainText(0, story.DocumentEndLogPosition());
}

// Writes each cell's text (row, column), the last cell first, so that each insertion leaves the
// positions of the cells before it where they were; a cell whose text is empty stays empty.
inline void FillCells(TdxPieceTable& AMain, TdxTable& ATable,
                      const std::function<String(int32_t, int32_t)>& AText) {
  for (int32_t row = ATable.Rows()->Count() - 1; row >= 0; --row) {
    TdxTableCellCollection& cells = *ATable.Rows()->Items(row)->Cells();
    for (int32_t column = cells.Count() - 1; column >= 0; --column) {
      const String text = AText(row, column);
      if (text.empty()) continue;
      AMain.InsertText(AMain.Paragraphs()->GetItem(cells.Items(column)->StartParagraphIndex())->LogPosition(),
                       text);
    }
  }
}

// The bounds of the pixels darker than a threshold (text ink on a white page).
inline QRect InkBounds(const QImage& AImage, const QRect& AWithin, int AThreshold = 128) {
  QRect ink;
  const QRect area = AWithin.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(AImage.pixel(x, y)) < AThreshold) ink |= QRect(x, y, 1, 1);
  return ink;
}

// The bounds of the pixels within AArea whose colour lies within ADistance of AColour (the sum of
// the channels' differences), and their count when ACount is given.
inline QRect ColourBounds(const QImage& AImage, const QRect& AArea, const QColor& AColour, int ADistance,
                          int64_t* ACount = nullptr) {
  QRect bounds;
  int64_t count = 0;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = AImage.pixelColor(x, y);
      if (std::abs(c.red() - AColour.red()) + std::abs(c.green() - AColour.green()) +
              std::abs(c.blue() - AColour.blue()) <=
          ADistance) {
        bounds |= QRect(x, y, 1, 1);
        ++count;
      }
    }
  if (ACount != nullptr) *ACount = count;
  return bounds;
}

// The pixels of an image within a small distance of a colour.
inline int64_t PixelsNear(const QImage& AImage, const QRect& AArea, const QColor& AColour,
                          int ADistance = 24) {
  int64_t count = 0;
  ColourBounds(AImage, AArea, AColour, ADistance, &count);
  return count;
}

// Dark pixels (text ink) inside an area.
inline int InkCount(const QImage& AImage, const QRect& AArea, int AThreshold = 100) {
  int count = 0;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += qGray(AImage.pixel(x, y)) < AThreshold ? 1 : 0;
  return count;
}

// The bounds of the selection's tint inside an area: blue well above red, as neither the page,
// its text nor the caret is.
inline QRect TintBounds(const QImage& AImage, const QRect& AArea) {
  QRect tint;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = AImage.pixel(x, y);
      if (qBlue(pixel) > qRed(pixel) + 40 && qBlue(pixel) > 180) tint |= QRect(x, y, 1, 1);
    }
  return tint;
}

// The first row of ink inside an area: the rows from the first dark one to the next blank one.
inline QRect FirstInkLine(const QImage& AImage, const QRect& AArea) {
  const QRect area = AArea.intersected(AImage.rect());
  int top = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool dark = false;
    for (int x = area.left(); x <= area.right() && !dark; ++x) dark = qGray(AImage.pixel(x, y)) < 128;
    if (dark && top < 0) top = y;
    if (!dark && top >= 0) return InkBounds(AImage, QRect(area.left(), top, area.width(), y - top));
  }
  return {};
}

// The white page around the middle of a picture of the view (the view's grey around it and the
// page's frame left out).
inline QRect PageInterior(const QImage& AImage) {
  const QPoint centre = AImage.rect().center();
  auto white = [&](int x, int y) { return AImage.rect().contains(x, y) && qGray(AImage.pixel(x, y)) >= 250; };
  int left = centre.x(), right = centre.x(), top = centre.y(), bottom = centre.y();
  while (white(left - 1, centre.y())) --left;
  while (white(right + 1, centre.y())) ++right;
  // Up and down along the left margin, which no text or table crosses.
  const int margin = std::min(left + 3, right);
  top = bottom = centre.y();
  while (white(margin, top - 1)) --top;
  while (white(margin, bottom + 1)) ++bottom;
  return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(2, 2, -2, -2);
}

// Where a small picture appears in a larger one, allowing a small difference per pixel (the
// window system and the offscreen surface may smooth glyph edges slightly differently); the
// position of the best match and its mean difference.
inline std::pair<QPoint, double> FindPicture(const QImage& AHaystack, const QRect& AWithin,
                                             const QImage& ANeedle) {
  const QImage hay = AHaystack.convertToFormat(QImage::Format_Grayscale8);
  const QImage needle = ANeedle.convertToFormat(QImage::Format_Grayscale8);
  const QRect area = AWithin.intersected(hay.rect());
  std::pair<QPoint, double> best{QPoint(-1, -1), 1e9};
  for (int y = area.top(); y + needle.height() <= area.bottom() + 1; ++y)
    for (int x = area.left(); x + needle.width() <= area.right() + 1; ++x) {
      // A cheap first look at the needle's darkest row.
      int64_t sum = 0;
      bool fail = false;
      for (int ny = 0; ny < needle.height() && !fail; ++ny) {
        const uchar* h = hay.constScanLine(y + ny) + x;
        const uchar* n = needle.constScanLine(ny);
        for (int nx = 0; nx < needle.width(); ++nx) sum += std::abs(int{h[nx]} - int{n[nx]});
        fail = static_cast<double>(sum) / (needle.width() * (ny + 1)) > best.second * 2 + 40;
      }
      if (fail) continue;
      const double mean = static_cast<double>(sum) / (needle.width() * needle.height());
      if (mean < best.second) best = {QPoint(x, y), mean};
    }
  return best;
}

// AText as a menu or a label draws it: its font and text colour on its background, from the
// line's start.
inline QImage MenuText(const QString& AText, const QFont& AFont, const QColor& AInk, const QColor& ABack) {
  const QFontMetrics metrics(AFont);
  QImage image(metrics.horizontalAdvance(AText) + 2, metrics.height(), QImage::Format_RGB32);
  image.fill(ABack);
  QPainter painter(&image);
  painter.setFont(AFont);
  painter.setPen(AInk);
  painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, AText);
  return image;
}

// The spell checker's wavy marks on one line of text: the runs of columns that hold reddish pixels
// inside an area, a gap of three clean columns or more between two words' waves, from left to
// right (left, right and the rows the wave takes).
inline std::vector<QRect> RedMarks(const QImage& AImage, const QRect& AWithin) {
  const QRect area = AWithin.intersected(AImage.rect());
  const auto red = [&](int x, int y) {
    const QRgb pixel = AImage.pixel(x, y);
    // The wave is thin and smoothed: reddish rather than pure red.
    return qRed(pixel) > 150 && qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 50;
  };
  std::vector<QRect> marks;
  int gap = 1000;
  for (int x = area.left(); x <= area.right(); ++x) {
    QRect column;
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (red(x, y)) column |= QRect(x, y, 1, 1);
    if (column.isEmpty()) {
      ++gap;
      continue;
    }
    if (gap >= 3 || marks.empty())
      marks.push_back(column);
    else
      marks.back() |= column;
    gap = 0;
  }
  // A word's wave, not a stray reddish pixel of a glyph's edge.
  std::vector<QRect> words;
  for (const QRect& mark : marks)
    if (mark.width() >= 12) words.push_back(mark);
  return words;
}

// The floating objects of the selected-object tests, which find them on the screen by their
// colours: a text box "box text" 2 by 0.8 inches at (1.5, 2.5) inches, filled with
// SelectedBoxFill and anchored at 0, and a picture of SelectedPictureColour 1 inch square at
// (4.5, 2.5) inches of the page, anchored at 1; neither is wrapped round.
const QColor SelectedBoxFill(255, 236, 150);
const QColor SelectedPictureColour(0x20, 0x60, 0xA0);
inline void InsertSelectableBoxAndPicture(TdxDocumentModel& AModel, TdxPieceTable& AMain) {
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  const auto inches = [&](double AInches) {
    return units.TwipsToModelUnits(static_cast<int32_t>(AInches * 1440));
  };
  TdxTextBoxFloatingObjectContent* box = InsertSquareWrappedTextBox(
      AModel, AMain, 0, TSize{inches(2), inches(0.8)}, u"box text", inches(1.5), inches(2.5));
  auto* boxRun = static_cast<TdxFloatingObjectAnchorRun*>(box->Run());
  boxRun->Shape()->SetFillColor(0xFF000000u | SelectedBoxFill.rgb());
  boxRun->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  TdxFloatingObjectAnchorRun* picture = InsertSquareWrappedPicture(
      AMain, 1, TSize{inches(1), inches(1)}, inches(4.5), inches(2.5),
      TdxRichEditShapeRelativeVerticalPosition::Page, TdxRichEditShapeRelativeHorizontalPosition::Page);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(
      picture, *TdxOfficeImage::CreateImage(platform::EncodeBitmap(
                   platform::Bitmap::Filled(16, 16, 0xFF000000u | SelectedPictureColour.rgb()),
                   platform::PictureKind::Png))));
  picture->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
}

// A part of a saved DOCX package (word/document.xml, word/settings.xml...); empty while the file
// does not read as a package or has no such part (the program may still be writing it).
inline QByteArray ReadPackagePart(const QString& APath, const QString& APart) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  try {
    platform::ZipReader zip(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const String name = APart.toStdU16String();
    if (!zip.Exists(name)) return {};
    const std::vector<uint8_t> data = zip.Extract(name);
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  } catch (const std::exception&) {
    return {};
  }
}

// How many pixels of a picture the best place for it on the screen gets clearly wrong, its top
// on a row from AFirstTop to ALastTop: none or a few where the screen shows the picture, a glyph's
// worth where a character of a text differs.
inline int PictureMismatchInRows(const QImage& AShot, const QImage& APicture, int AFirstTop, int ALastTop) {
  const QImage shot = AShot.convertToFormat(QImage::Format_Grayscale8);
  const QImage needle = APicture.convertToFormat(QImage::Format_Grayscale8);
  int best = needle.width() * needle.height();
  for (int y = AFirstTop; y <= ALastTop; ++y)
    for (int x = 0; x + needle.width() <= shot.width(); ++x) {
      if (y < 0 || y + needle.height() > shot.height()) continue;
      int wrong = 0;
      for (int ny = 0; ny < needle.height() && wrong < best; ++ny) {
        const uchar* h = shot.constScanLine(y + ny) + x;
        const uchar* n = needle.constScanLine(ny);
        for (int nx = 0; nx < needle.width(); ++nx) wrong += std::abs(int{h[nx]} - int{n[nx]}) > 80 ? 1 : 0;
      }
      best = std::min(best, wrong);
    }
  return best;
}

// The same for a picture (a status panel's text as the same window made here draws it) along a
// row within three pixels of ATop.
inline int PictureMismatch(const QImage& AShot, const QImage& APicture, int ATop) {
  return PictureMismatchInRows(AShot, APicture, ATop - 3, ATop + 3);
}

inline constexpr char kFirstWords[] = "Quarterly report";

class TVellumoGuiTest : public office_testing::TdxProgramGuiTestBase {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = new office_testing::TdxTestApplication("vellumo_gui_tests");
    }
    InitializeDocumentFormats();
    InitializeOpenXmlFormat();
  }

  void SetUp() override {
    if (!FindTools()) GTEST_SKIP() << kMissingTools;
    ASSERT_TRUE(Scratch.isValid());
    StartDisplay();
    // A short auto-save interval, so that the test waits seconds for a backup, not minutes.
    QDir().mkpath(Scratch.filePath(QStringLiteral("config/Stelvane")));
    QSettings config(Scratch.filePath(QStringLiteral("config/Stelvane/VConfig.ini")), QSettings::IniFormat);
    config.setValue(QStringLiteral("AutoSave/IntervalMs"), 2000);
  }

  void TearDown() override {
    for (auto& process : Programs) StopProcess(process.get());
    StopProcess(Server.get());
  }

  QProcessEnvironment Environment() const override {
    QProcessEnvironment environment = TdxProgramGuiTestBase::Environment();
    // One device pixel per logical pixel at 96 dpi, as the reference drawn offscreen has them.
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    // Where the print dialog offers its file when there is no printer.
    if (!Home.isEmpty()) environment.insert(QStringLiteral("HOME"), Home);
    return environment;
  }

  QProcess& Start(const QStringList& AArguments) {
    Programs.push_back(std::make_unique<QProcess>());
    QProcess& program = *Programs.back();
    program.setProcessEnvironment(Environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(OFFICE_VELLUMO), AArguments);
    EXPECT_TRUE(program.waitForStarted(10000));
    return program;
  }

  // Starts the program on a file and answers the window that shows it once the program has painted
  // it (empty when none appears; a window never painted fails the test).
  QString OpenWindow(const QString& AFile) {
    Start({AFile});
    // The name is a pattern: its dots stand for themselves.
    const QString name = QFileInfo(AFile).fileName().replace(QLatin1Char('.'), QStringLiteral("\\."));
    const QString window = WaitForWindow(QLatin1Char('^') + name + QStringLiteral(" - Scrivora$"));
    if (window.isEmpty()) return window;
    bool painted = false;
    WaitForPaintedWindow(Geometry(window), &painted);
    EXPECT_TRUE(painted) << "the window of " << QFileInfo(AFile).fileName().toStdString()
                         << " was never painted";
    return window;
  }

  // The program started on a file: its window, where the window stands, and its first picture.
  struct TShownDocument {
    QString Window;
    QRect Bounds;
    QImage Opened;
  };
  // Starts the program on a file and takes the first picture of its window; the test fails when
  // no window appears or no picture of it comes (call it under ASSERT_NO_FATAL_FAILURE).
  void Show(const QString& AFile, TShownDocument& AShown) {
    AShown.Window = OpenWindow(AFile);
    ASSERT_FALSE(AShown.Window.isEmpty())
        << "no window \"" << QFileInfo(AFile).fileName().toStdString() << " - Scrivora\" appeared";
    AShown.Bounds = Geometry(AShown.Window);
    bool painted = false;
    AShown.Opened = WaitForPaintedWindow(AShown.Bounds, &painted);
    ASSERT_FALSE(AShown.Opened.isNull()) << "no picture of the window";
    ASSERT_TRUE(painted) << "the window was never painted";
  }

  // A document of one paragraph, written by the engine.
  QString WriteDocument(const QString& AName, const QString& AText) {
    TdxRichEditControl control;
    static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable())->InsertText(0, FromQ(AText));
    const QString path = Scratch.filePath(AName);
    control.SaveDocument(FromQ(path), TdxRichEditDocumentFormat::OpenXml);
    return path;
  }
  // The text of a DOCX file (a backup), read by the engine; none when it does not read.
  std::optional<String> ReadDocumentText(const QString& APath) {
    try {
      TdxRichEditControl control;
      control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
      return StoryText(*control.DocumentModel()->MainPieceTable());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  QStringList BackupFiles() const {
    QStringList files;
    QDirIterator it(Scratch.filePath(QStringLiteral("data/Stelvane/Recovery")), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      // Partial writes and the owner locks beside each folder are not backups.
      if (!file.endsWith(QStringLiteral(".part")) && !file.endsWith(QStringLiteral(".lock"))) files << file;
    }
    return files;
  }

  // Reads the saved DOCX file until ACheck holds of its document (the program may still be writing
  // it) or 20 s pass: whether it held; ARead tells whether the file read at all.
  bool SavedFileHolds(const QString& APath, const std::function<bool(TdxDocumentModel&)>& ACheck,
                      bool& ARead) {
    ARead = false;
    return WaitUntil(
        [&] {
          try {
            TdxRichEditControl control;
            control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
            ARead = true;
            return ACheck(*control.DocumentModel());
          } catch (const std::exception&) {
            ARead = false;
            return false;
          }
        },
        20000, 100);
  }

  // Whether each character of a DOCX file is bold, read by the engine; none when it does not read.
  std::optional<std::vector<bool>> ReadBoldness(const QString& APath) {
    try {
      TdxRichEditControl control;
      control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
      auto* table = static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
      std::vector<bool> bold;
      for (int32_t i = 0; i < table->DocumentEndLogPosition(); ++i) {
        const std::unique_ptr<TdxRunInfo> info = table->FindRunInfo(i, 1);
        bold.push_back(
            table->Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting().FontBold());
      }
      return bold;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // In a window laid out like the program's with the Table Tools tab shown and current: the
  // tab's place and the centre of the widget AFind picks there ((-1, -1) for what is missing).
  std::pair<QPoint, QPoint> TableToolsPlaces(const QSize& AWindowSize,
                                             const std::function<QWidget*(TFormVellumo&)>& AFind) {
    const QString caption = QStringLiteral("Работа с таблицами");
    QPoint tab(-1, -1), item(-1, -1);
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    if (TdxRibbonTab* tools = laidOut->Ribbon().FindTab(caption))
      laidOut->Ribbon().SetTabVisible(*tools, true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    tab = ActivateTab(*laidOut, caption);
    if (QWidget* widget = AFind(*laidOut); widget != nullptr && widget->isVisible())
      item = widget->mapTo(laidOut.get(), widget->rect().center());
    return {tab, item};
  }

  // In a window laid out like the program's with its backstage view shown: the File button's
  // place and the place AFind gives in the backstage ((-1, -1) for what it does not see).
  std::pair<QPoint, QPoint> BackstagePlaces(const QSize& AWindowSize,
                                            const std::function<QPoint(TFormVellumo&)>& AFind) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    QToolButton& application = laidOut->Ribbon().ApplicationButton();
    const QPoint fileButton = application.mapTo(laidOut.get(), application.rect().center());
    laidOut->BackstageView().Popup();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    return {fileButton, AFind(*laidOut)};
  }

  // Clicks the quick-access bar's Print Preview, placed as the same window made here lays it out,
  // and gives the preview window that opens; the test fails when the item or the window is missing
  // (call it under ASSERT_NO_FATAL_FAILURE).
  void OpenPreviewFromQuickAccess(const QString& AWindow, const QRect& ABounds, QString& APreview) {
    QPoint previewItem(-1, -1);
    {
      const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(ABounds.size());
      for (QToolButton* button : laidOut->Ribbon().QuickAccessItems())
        if (button->text() == QStringLiteral("Предварительный просмотр"))
          previewItem = button->mapTo(laidOut.get(), button->rect().center());
    }
    ASSERT_GE(previewItem.x(), 0) << "the quick-access bar has no Print Preview";
    Click(AWindow, previewItem);
    const QStringList previews = WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 30000);
    ASSERT_FALSE(previews.isEmpty()) << "no preview window opened";
    APreview = previews.first();
  }

  // File, then Export to PDF in the backstage view, and APdf typed into the file dialog it opens;
  // the test fails when the button or the dialog is missing (call it under
  // ASSERT_NO_FATAL_FAILURE). The caller waits for the file.
  void ExportToPdfFromBackstage(QProcess& AProgram, const QString& AWindow, const QRect& ABounds,
                                const QString& APdf) {
    const auto [fileButton, exportButton] = BackstagePlaces(ABounds.size(), [](TFormVellumo& AForm) {
      QPushButton& button = AForm.ExportToPdfButton();
      return button.isVisible() ? button.mapTo(&AForm, button.rect().center()) : QPoint(-1, -1);
    });
    ASSERT_GE(exportButton.x(), 0) << "the backstage view has no Export to PDF button";
    Click(AWindow, fileButton);
    ASSERT_FALSE(WindowShot(ABounds).isNull());
    const QStringList before = ProcessWindows(AProgram.processId());
    Click(AWindow, exportButton);
    FillFileDialog(AProgram, before, APdf);
  }

  // The file dialog that opens beyond the windows ABefore, APath typed over its name and Return:
  // the test fails when no dialog comes (call it under ASSERT_NO_FATAL_FAILURE).
  void FillFileDialog(QProcess& AProgram, const QStringList& ABefore, const QString& APath) {
    const QString dialog = WaitForWindowBeyond(AProgram.processId(), ABefore);
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog appeared";
    Focus(dialog);
    WaitForSettledScreen();
    Key({QStringLiteral("ctrl+a")});
    Type(dialog, APath);
    Key({QStringLiteral("Return")});
  }

  // Ctrl+Q on a window whose document is saved: the program ends without asking anything.
  void QuitSaved(const QString& AWindow, QProcess& AProgram) {
    Key(AWindow, {QStringLiteral("ctrl+q")});
    EXPECT_TRUE(AProgram.waitForFinished(20000)) << "closing the saved document asked something";
  }

  // The program's window made in this process at its size, with its texts and the same fonts:
  // its ribbon lays out alike, so the places of its items are those on the screen.
  std::unique_ptr<TFormVellumo> FormLikeTheProgram(const QSize& AWindowSize) {
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("layout-config")).toUtf8());
    qputenv("XDG_DATA_HOME", Scratch.filePath(QStringLiteral("layout-data")).toUtf8());
    RegisterVellumoTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
    dxVellumoInitializeEngine();
    auto form = std::make_unique<TFormVellumo>();
    form->resize(AWindowSize);
    form->show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    return form;
  }

  // The caption of the window's item for an editor command; empty when it has none.
  static QString CommandCaption(TFormVellumo& AForm, TdxRichEditCommandId ACommand) {
    for (QAction* action : AForm.findChildren<QAction*>())
      if (auto* editorAction = dynamic_cast<TdxRichEditControlAction*>(action))
        if (editorAction->CommandId() == ACommand) return editorAction->text();
    return {};
  }
  // Where a tab's header sits in a window laid out by FormLikeTheProgram, that tab made active;
  // (-1, -1) when the tab row has no such tab.
  static QPoint ActivateTab(TFormVellumo& AForm, const QString& ACaption) {
    QPoint centre(-1, -1);
    for (QTabBar* bar : AForm.findChildren<QTabBar*>())
      for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == ACaption) {
          centre = bar->mapTo(&AForm, bar->tabRect(i).center());
          bar->setCurrentIndex(i);
        }
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    return centre;
  }
  // A colour gallery's own button part, left of its arrow, in the window; (-1, -1) while hidden.
  static QRect GalleryButton(TFormVellumo& AForm, TVellumoColorGallery& AGallery) {
    if (!AGallery.isVisible()) return QRect(-1, -1, 0, 0);
    const QSize size(std::max(4, AGallery.width() - 16), AGallery.height());
    return QRect(AGallery.mapTo(&AForm, QPoint(0, 0)), size);
  }

  // Where the Bold item of the Home tab sits in the program's window: the same window made in this
  // process at that size, with the program's texts and the same fonts, lays its ribbon out alike.
  QPoint BoldItemCentre(const QSize& AWindowSize) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TFormVellumo& form = *laidOut;
    const QString caption = CommandCaption(form, TdxRichEditCommandId::ToggleFontBold);
    TdxRibbonTab* home = form.Ribbon().FindTab(QStringLiteral("Главная"));
    TdxRibbonGroup* font = home != nullptr ? home->FindGroup(QStringLiteral("Шрифт")) : nullptr;
    if (caption.isEmpty() || font == nullptr) return {-1, -1};
    for (QToolButton* button : font->Items())
      if (button->text() == caption) return button->mapTo(&form, button->rect().center());
    return {-1, -1};
  }

  // Where the Page Layout tab's header and its Page Setup launcher sit in the program's window, laid
  // out in this process as BoldItemCentre does; (-1, -1) for what is not found.
  std::pair<QPoint, QPoint> PageSetupLauncherCentres(const QSize& AWindowSize) {
    return PageSetupGroupItemCentres(AWindowSize,
                                     [](TFormVellumo&) { return QStringLiteral("Параметры страницы..."); });
  }

  // Where the Page Layout tab's header and the Page Setup group's item captioned as ACaption
  // answers sit in the program's window; (-1, -1) for what is not found.
  std::pair<QPoint, QPoint> PageSetupGroupItemCentres(const QSize& AWindowSize,
                                                      const std::function<QString(TFormVellumo&)>& ACaption) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TFormVellumo& form = *laidOut;
    const QString tabCaption = QStringLiteral("Разметка страницы");
    const QPoint tab = ActivateTab(form, tabCaption);
    QPoint item(-1, -1);
    const QString caption = ACaption(form);
    TdxRibbonTab* pageLayout = form.Ribbon().FindTab(tabCaption);
    TdxRibbonGroup* group =
        pageLayout != nullptr ? pageLayout->FindGroup(QStringLiteral("Параметры страницы")) : nullptr;
    if (group != nullptr)
      for (QToolButton* button : group->Items())
        if (button->text() == caption && button->isVisible())
          item = button->mapTo(&form, button->rect().center());
    return {tab, item};
  }

  // Where the View tab's header and its Draft View item sit in the program's window, and the area
  // the draft view shows its text in (inside its padding), laid out in this process as
  // BoldItemCentre does; (-1, -1) and an empty area for what is not found.
  struct TDraftViewPlaces {
    QPoint Tab{-1, -1};
    QPoint Item{-1, -1};
    QRect TextArea;
  };
  TDraftViewPlaces DraftViewPlaces(const QSize& AWindowSize) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TFormVellumo& form = *laidOut;
    TDraftViewPlaces places;
    const QString tabCaption = QStringLiteral("Вид");
    places.Tab = ActivateTab(form, tabCaption);
    const QString caption = CommandCaption(form, TdxRichEditCommandId::SwitchToDraftView);
    TdxRibbonTab* view = form.Ribbon().FindTab(tabCaption);
    if (view != nullptr && !caption.isEmpty())
      for (TdxRibbonGroup* group : view->Groups())
        for (QToolButton* button : group->Items())
          if (button->text() == caption && button->isVisible())
            places.Item = button->mapTo(&form, button->rect().center());
    TdxRichEditControl& editor = form.RichEdit();
    editor.SetActiveViewType(TdxRichEditViewType::Draft);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const QRect area = editor.ViewPixelBounds();
    places.TextArea = QRect(editor.mapTo(&form, area.topLeft()), area.size());
    return places;
  }

  // Where a tab's header and the item of an editor command on it sit in the program's window,
  // laid out in this process as BoldItemCentre does; (-1, -1) for what is not found. AContextual:
  // a contextual tab, shown for the look-up.
  std::pair<QPoint, QPoint> CommandItemCentres(const QSize& AWindowSize, const QString& ATab,
                                               TdxRichEditCommandId ACommand, bool AContextual = false) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TFormVellumo& form = *laidOut;
    TdxRibbonTab* tab = form.Ribbon().FindTab(ATab);
    if (tab != nullptr && AContextual) form.Ribbon().SetTabVisible(*tab, true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const QPoint header = ActivateTab(form, ATab);
    QPoint item(-1, -1);
    const QString caption = CommandCaption(form, ACommand);
    if (tab != nullptr && !caption.isEmpty())
      for (TdxRibbonGroup* group : tab->Groups())
        for (QToolButton* button : group->Items())
          if (button->text() == caption && button->isVisible())
            item = button->mapTo(&form, button->rect().center());
    return {header, item};
  }

  // What the status bar's three panels show.
  struct TPanelTexts {
    QString Page, Words, Language;
  };
  // A panel's picture as the same window made here draws it, and where it sits.
  struct TPanelPicture {
    QRect Place;
    QImage Image;
  };
  // The panels' pictures as the same window made here draws them with ATexts (page, words,
  // language), and where they sit.
  std::vector<TPanelPicture> PanelPictures(const QSize& AWindowSize, const TPanelTexts& ATexts) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TVellumoStatusPanels& panels = laidOut->StatusPanels();
    // The texts the screen should show, laid out as the program lays them out; this window's own
    // (empty) document must not refresh them.
    for (QTimer* timer : laidOut->findChildren<QTimer*>()) timer->stop();
    panels.PagePanel().setText(ATexts.Page);
    panels.WordsPanel().setText(ATexts.Words);
    panels.LanguagePanel().setText(ATexts.Language);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    std::vector<TPanelPicture> pictures;
    for (QLabel* label : {&panels.PagePanel(), &panels.WordsPanel(), &panels.LanguagePanel()}) {
      // The text's own width: a stretched label's empty rest shows nothing.
      const QSize size(std::min(label->width(), label->fontMetrics().horizontalAdvance(label->text()) + 4),
                       label->height());
      pictures.push_back({QRect(label->mapTo(laidOut.get(), QPoint(0, 0)), size),
                          label->grab(QRect(QPoint(0, 0), size)).toImage()});
    }
    return pictures;
  }
  // A screenshot's name as a test gives it.
  static void SaveShot(const QImage& AImage, const char* AName) {
    TdxProgramGuiTestBase::SaveShot(AImage, QString::fromLatin1(AName));
  }

  std::vector<std::unique_ptr<QProcess>> Programs;
  QString Home;
  inline static QApplication* FApplication = nullptr;
};

// The program under the Russian locale (its numbers, dates and letter case as a Russian user's),
// as a user of the Russian interface runs it.
class TVellumoGuiRussianLocaleTest : public TVellumoGuiTest {
 protected:
  QProcessEnvironment Environment() const override {
    QProcessEnvironment environment = TVellumoGuiTest::Environment();
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.remove(QStringLiteral("LC_PAPER"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    return environment;
  }
};

}  // namespace vellumo_gui
