// The word processor end to end, as a user drives it: the real binary on a display of its own
// (Xvfb), synthetic keys through xdotool and screenshots through xwd. Skips when those tools are
// missing (./build.sh deps installs them).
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
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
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

namespace {

using office_testing::ReadWindow;
using office_testing::ReadXwd;

String FromQ(const QString& AText) { return AText.toStdU16String(); }

// The bounds of the pixels darker than a threshold (text ink on a white page).
QRect InkBounds(const QImage& AImage, const QRect& AWithin, int AThreshold = 128) {
  QRect ink;
  const QRect area = AWithin.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(AImage.pixel(x, y)) < AThreshold) ink |= QRect(x, y, 1, 1);
  return ink;
}

// Dark pixels (text ink) inside an area.
int InkCount(const QImage& AImage, const QRect& AArea, int AThreshold = 100) {
  int count = 0;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += qGray(AImage.pixel(x, y)) < AThreshold ? 1 : 0;
  return count;
}

// The bounds of the selection's tint inside an area: blue well above red, as neither the page,
// its text nor the caret is.
QRect TintBounds(const QImage& AImage, const QRect& AArea) {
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
QRect FirstInkLine(const QImage& AImage, const QRect& AArea) {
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
QRect PageInterior(const QImage& AImage) {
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
std::pair<QPoint, double> FindPicture(const QImage& AHaystack, const QRect& AWithin, const QImage& ANeedle) {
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

constexpr char kFirstWords[] = "Quarterly report";

class TVellumoGuiTest : public office_testing::TdxProgramGuiTestBase {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      static int argc = 1;
      static char name[] = "vellumo_gui_tests";
      static char* argv[] = {name, nullptr};
      FApplication = new QApplication(argc, argv);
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

  static void StopProcess(QProcess* AProcess) {
    if (AProcess == nullptr || AProcess->state() == QProcess::NotRunning) return;
    AProcess->terminate();
    if (!AProcess->waitForFinished(5000)) {
      AProcess->kill();
      AProcess->waitForFinished(5000);
    }
  }

  void StartDisplay() {
    TdxProgramGuiTestBase::StartDisplay(
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
         QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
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

  using TdxProgramGuiTestBase::Key;
  void Key(const QString& AWindow, const QStringList& AKeys) {
    // There is no window manager: the test moves the focus itself.
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), AWindow}));
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")};
    arguments << AKeys;
    ASSERT_TRUE(Run(Xdotool, arguments)) << AKeys.join(' ').toStdString();
  }
  void Type(const QString& AWindow, const QString& AText, int ADelayMs = 12) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), AWindow}));
    ASSERT_TRUE(Run(Xdotool,
                    {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(ADelayMs), AText},
                    120000));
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

  // The windows whose name matches a pattern (waiting up to ATimeoutMs for the first).
  QStringList FindWindows(const QString& APattern, int ATimeoutMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    do {
      const std::optional<QByteArray> found = Run(
          Xdotool,
          {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), APattern});
      if (found) {
        const QStringList windows = QString::fromUtf8(*found).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!windows.isEmpty()) return windows;
      }
      QThread::msleep(200);
    } while (clock.elapsed() < ATimeoutMs);
    return {};
  }

  // Starts the program on a file and answers the window that shows it (empty when none appears).
  QString OpenWindow(const QString& AFile) {
    Start({AFile});
    // The name is a pattern: its dots stand for themselves.
    const QString name = QFileInfo(AFile).fileName().replace(QLatin1Char('.'), QStringLiteral("\\."));
    const QStringList windows = FindWindows(QLatin1Char('^') + name + QStringLiteral(" - Scrivora$"));
    return windows.isEmpty() ? QString() : windows.first();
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
      auto* table = static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
      return table->GetPlainText(0, table->DocumentEndLogPosition());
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
      if (!file.endsWith(QStringLiteral(".part"))) files << file;
    }
    return files;
  }

  // Reads the saved DOCX file until ACheck holds of its document (the program may still be writing
  // it) or 20 s pass: whether it held; ARead tells whether the file read at all.
  bool SavedFileHolds(const QString& APath, const std::function<bool(TdxDocumentModel&)>& ACheck,
                      bool& ARead) {
    QElapsedTimer clock;
    clock.start();
    ARead = false;
    while (clock.elapsed() < 20000) {
      try {
        TdxRichEditControl control;
        control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
        ARead = true;
        if (ACheck(*control.DocumentModel())) return true;
      } catch (const std::exception&) {
        ARead = false;
      }
      QThread::msleep(250);
    }
    return false;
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

  void Click(const QString& AWindow, const QPoint& AAt) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), AWindow,
                              QString::number(AAt.x()), QString::number(AAt.y())}));
    QThread::msleep(200);
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("1")}));
  }

  // The window's pixels once the screen has settled.
  QImage WindowShot(const QRect& ABounds) {
    if (SettledScreenshot().isNull()) return {};
    const std::optional<QByteArray> dump = Run(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent")});
    return dump ? ReadWindow(*dump, ABounds) : QImage();
  }

  void SaveShot(const QImage& AImage, const char* AName) const {
    if (const QString shots = qEnvironmentVariable("OFFICE_GUI_SCREENSHOTS"); !shots.isEmpty())
      AImage.save(QDir(shots).filePath(QString::fromLatin1(AName)));
  }

  std::vector<std::unique_ptr<QProcess>> Programs;
  QString Home;
  static QApplication* FApplication;
};

QApplication* TVellumoGuiTest::FApplication = nullptr;

TEST_F(TVellumoGuiTest, OpensTheFileShowsItsWordsAndAsksOnlyAfterTyping) {
  const QString file = WriteDocument(QStringLiteral("file.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"file.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_GE(bounds.width(), 640);
  ASSERT_GE(bounds.height(), 480);
  ASSERT_FALSE(SettledScreenshot().isNull());
  const std::optional<QByteArray> dump = Run(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent")});
  ASSERT_TRUE(dump);
  const QImage shot = ReadWindow(*dump, bounds);
  ASSERT_FALSE(shot.isNull());
  SaveShot(shot, "vellumo-file.png");

  // The same document drawn by the engine in this process, at the zoom the program shows.
  TdxRichEditControl reference;
  reference.LoadDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  // The size the program's control has on the screen (the window less its ribbon and status bar),
  // so that the view lays the page out alike.
  reference.resize(bounds.width(), bounds.height() - 143);
  reference.show();
  for (int i = 0; i < 50; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  const QImage drawn = reference.grab().toImage();
  SaveShot(drawn, "vellumo-reference.png");
  const QRect line = FirstInkLine(drawn, PageInterior(drawn));
  ASSERT_GT(line.width(), 40) << "the engine drew no text";
  // The first columns may hold the caret, which blinks: the words from their fifth column on.
  const QImage words = drawn.copy(line.adjusted(4, -1, 1, 1));
  const auto [at, difference] = FindPicture(shot, shot.rect(), words);
  EXPECT_LT(difference, 12.0) << "the screen does not show \"" << kFirstWords
                              << "\" as the engine draws it (best " << at.x() << "," << at.y() << ")";

  // Unchanged, Ctrl+Q closes at once, asking nothing.
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "closing an unchanged document asked something";

  // After typing, closing asks; Cancel keeps the window.
  QProcess& second = Start({file});
  const QStringList again = FindWindows(QStringLiteral("^file\\.docx - Scrivora$"));
  ASSERT_FALSE(again.isEmpty());
  Type(again.first(), QStringLiteral("xyz"));
  QThread::msleep(500);
  Key(again.first(), {QStringLiteral("ctrl+q")});
  const QStringList questions = FindWindows(QStringLiteral("^Scrivora$"), 20000);
  ASSERT_FALSE(questions.isEmpty()) << "closing a modified document asked nothing";
  SaveShot(SettledScreenshot(), "vellumo-question.png");
  Key(questions.first(), {QStringLiteral("Escape")});
  QThread::msleep(1000);
  EXPECT_EQ(second.state(), QProcess::Running) << "Cancel closed the window";
  EXPECT_FALSE(FindWindows(QStringLiteral("^file\\.docx - Scrivora$"), 5000).isEmpty());
}

TEST_F(TVellumoGuiTest, AKilledInstanceLeavesABackupThatTheNextStartRecovers) {
  const QString file = WriteDocument(QStringLiteral("file.docx"), QStringLiteral("Start"));
  QProcess& program = Start({file});
  const QStringList windows = FindWindows(QStringLiteral("^file\\.docx - Scrivora$"));
  ASSERT_FALSE(windows.isEmpty());
  const QString typed(1100, u'a');
  Type(windows.first(), typed, 5);
  // The timer writes the typed text within an interval (2 s here).
  std::optional<String> backedUp;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000) {
    const QStringList files = BackupFiles();
    if (files.size() == 1) {
      backedUp = ReadDocumentText(files.first());
      if (backedUp && backedUp->size() >= 1100) break;
    }
    QThread::msleep(250);
  }
  ASSERT_TRUE(backedUp) << "no backup appeared";
  EXPECT_EQ(backedUp->find(FromQ(typed)) != String::npos, true) << "the backup holds the typed text";
  Type(windows.first(), QStringLiteral("bbbb"), 5);
  ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
  ASSERT_TRUE(program.waitForFinished(10000));

  // Two instances at once: only the first shows the recovery window.
  QProcess& first = Start({});
  QThread::msleep(300);
  QProcess& second = Start({});
  const QStringList recovery = FindWindows(QStringLiteral("^Scrivora - Восстановление документов$"));
  ASSERT_FALSE(recovery.isEmpty()) << "no recovery window appeared";
  QThread::msleep(3000);
  EXPECT_EQ(FindWindows(QStringLiteral("^Scrivora - Восстановление документов$"), 1000).size(), 1);
  SaveShot(SettledScreenshot(), "vellumo-recovery.png");
  (void)first;
  (void)second;
  // "Открыть" has the focus: Enter opens the backup in a new instance.
  Key(recovery.first(), {QStringLiteral("Return")});
  const QStringList recovered = FindWindows(QStringLiteral("^file\\.docx \\(восстановлен\\) - Scrivora$"));
  EXPECT_FALSE(recovered.isEmpty()) << "no instance showed the recovered document";
}

// A user's edit as the screen shows it: a word dragged over is tinted, the ribbon's Bold item
// makes its ink heavier at once, typed text appears, and the saved file holds what was shown.
TEST_F(TVellumoGuiTest, TheScreenFollowsADragSelectionTheBoldItemAndTyping) {
  const QString file = WriteDocument(QStringLiteral("bold.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"bold.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  const QPoint bold = BoldItemCentre(bounds.size());
  ASSERT_GE(bold.x(), 0) << "the window has no Bold item";
  // The document's line, and in it the first word: the ink before the widest gap, the space.
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 40) << "the document's words are not on the screen";
  int wordRight = -1, widestGap = 0;
  for (int x = line.left() + 1, gap = 0; x <= line.right(); ++x) {
    if (!InkBounds(opened, QRect(x, line.top(), 1, line.height())).isEmpty()) {
      gap = 0;
      continue;
    }
    if (++gap > widestGap) {
      widestGap = gap;
      wordRight = x - gap;
    }
  }
  ASSERT_GT(wordRight, line.left() + 20) << "no gap after the first word";
  const QRect word(QPoint(line.left(), line.top()), QPoint(wordRight, line.bottom()));
  // "Quarterly" dragged over with the mouse, from the left of its first letter into the space after it.
  const int y = line.center().y();
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                            QString::number(line.left() + 1), QString::number(y)}));
  QThread::msleep(150);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousedown"), QStringLiteral("1")}));
  for (int x = line.left() + 4; x < wordRight + 2; x += 6) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                              QString::number(x), QString::number(y)}));
    QThread::msleep(30);
  }
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                            QString::number(wordRight + 2), QString::number(y)}));
  QThread::msleep(100);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mouseup"), QStringLiteral("1")}));
  const QImage selected = WindowShot(bounds);
  SaveShot(selected, "vellumo-selected.png");
  // The word's rows are tinted; the next word is not.
  const QRect tint = TintBounds(selected, line.adjusted(-4, -4, 4, 4));
  ASSERT_FALSE(tint.isEmpty()) << "the dragged-over word shows no selection";
  EXPECT_LE(tint.left(), word.left() + 2);
  EXPECT_GE(tint.right(), word.right() - 2);
  EXPECT_LT(tint.right(), line.right() - 10) << "the selection runs past the word";
  // Ink of the plain word under the tint, to compare with the bold word under it.
  const int plainInk = InkCount(selected, word);
  ASSERT_GT(plainInk, 40) << "no text under the selection";
  Click(window, bold);
  const QImage bolded = WindowShot(bounds);
  SaveShot(bolded, "vellumo-bold.png");
  EXPECT_GT(InkCount(bolded, word.adjusted(0, 0, 4, 0)), plainInk * 5 / 4) << "the word is not drawn bold";
  EXPECT_FALSE(TintBounds(bolded, line.adjusted(-4, -4, 8, 4)).isEmpty()) << "the selection went";
  // Typing at the end of the line: the text appears right of it.
  const QRect afterLine(line.right() + 6, line.top(), 120, line.height());
  const int emptyInk = InkCount(bolded, afterLine);
  Key(window, {QStringLiteral("End")});
  Type(window, QStringLiteral("xyz"));
  const QImage typed = WindowShot(bounds);
  SaveShot(typed, "vellumo-typed.png");
  EXPECT_GT(InkCount(typed, afterLine), emptyInk + 15) << "the typed text does not show";
  Key(window, {QStringLiteral("ctrl+s")});
  // The saved file, read again: the word bold, the rest as it was, the typing at the end.
  const String expected = FromQ(QString::fromLatin1(kFirstWords) + QStringLiteral("xyz"));
  std::optional<std::vector<bool>> boldness;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000) {
    boldness = ReadBoldness(file);
    if (boldness && boldness->size() == expected.size() && boldness->front()) break;
    QThread::msleep(250);
  }
  ASSERT_TRUE(boldness) << "the saved file does not read";
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), expected);
  ASSERT_EQ(boldness->size(), expected.size());
  for (size_t i = 0; i < std::size(kFirstWords) - 1; ++i) EXPECT_EQ((*boldness)[i], i < 9) << i;
  // Saved: Ctrl+Q closes without a question.
  QuitSaved(window, program);
}

// Page Layout > Page Setup, driven as a user does: the tab and its launcher clicked, the dialog's
// orientation turned from the keyboard, OK; the saved file holds a landscape page.
TEST_F(TVellumoGuiTest, PageSetupTurnsThePageAndTheSavedFileKeepsIt) {
  const QString file = WriteDocument(QStringLiteral("page.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"page.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  const auto [tab, launcher] = PageSetupLauncherCentres(bounds.size());
  ASSERT_GE(tab.x(), 0) << "the window has no Page Layout tab";
  ASSERT_GE(launcher.x(), 0) << "the Page Layout tab has no Page Setup launcher";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, launcher);
  const QStringList dialogs = FindWindows(QStringLiteral("^Параметры страницы$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Page Setup dialog did not open";
  // From the tab headers: top, bottom, left and right margins, then the checked Portrait, whose
  // right arrow turns to Landscape; Enter is OK. The left margin is typed as a bare number, which
  // the dialog reads in the editor's unit: Scrivora measures in centimetres, so it is 4 cm.
  Key(dialogs.first(), {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                        QStringLiteral("ctrl+a"), QStringLiteral("4"), QStringLiteral("Tab"),
                        QStringLiteral("Tab"), QStringLiteral("Right"), QStringLiteral("Return")});
  Key(window, {QStringLiteral("ctrl+s")});
  std::vector<int32_t> margins;
  std::optional<bool> landscape;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000) {
    try {
      TdxRichEditControl control;
      control.LoadDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
      const TdxSection& section = *control.DocumentModel()->GetSection(0);
      landscape = section.Page()->Landscape() && section.Page()->Width() > section.Page()->Height();
      margins = {section.Margins()->Left(), section.Margins()->Top(), section.Margins()->Right(),
                 section.Margins()->Bottom()};
      if (*landscape) break;
    } catch (const std::exception&) {
      landscape.reset();
    }
    QThread::msleep(250);
  }
  ASSERT_TRUE(landscape) << "the saved file does not read";
  EXPECT_TRUE(*landscape) << "the saved page is not landscape";
  // The turn moves the margins round the page: the typed one is among them, 4 cm in twips.
  EXPECT_NE(std::find(margins.begin(), margins.end(), 2268), margins.end()) << "no margin of 4 cm";
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), FromQ(QString::fromLatin1(kFirstWords)));
  QuitSaved(window, program);
}

// Page Layout > Columns, as a user does it: the item clicked, the number of columns typed, Enter
// is OK; the lines on the screen then end before the page's middle, and the saved file's section
// has two columns and its words are all there. The dialog is one of those the editor offers its
// program's code first, and Scrivora leaves it to the user.
TEST_F(TVellumoGuiTest, TheColumnsDialogSplitsThePageAndTheSavedFileKeepsIt) {
  QString words;
  for (int i = 0; i < 12; ++i) words += QStringLiteral("Quarterly report figures ");
  words = words.trimmed();
  const QString file = WriteDocument(QStringLiteral("columns.docx"), words);
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"columns.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(SettledScreenshot().isNull());
  const QImage before = WindowShot(bounds);
  ASSERT_FALSE(before.isNull());
  const QRect page = PageInterior(before);
  const QRect inkBefore = InkBounds(before, page);
  ASSERT_GT(inkBefore.right(), page.center().x()) << "the lines of one column do not pass the middle";
  const auto [tab, item] = PageSetupGroupItemCentres(bounds.size(), [](TFormVellumo& AForm) {
    return CommandCaption(AForm, TdxRichEditCommandId::ShowColumnsSetupForm);
  });
  ASSERT_GE(tab.x(), 0) << "the window has no Page Layout tab";
  ASSERT_GE(item.x(), 0) << "the Page Layout tab has no Columns item";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, item);
  const QStringList dialogs = FindWindows(QStringLiteral("^Колонки$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Columns dialog did not open";
  // The dialog opens with OK focused; Cancel and the checked One preset follow, then the number
  // of columns.
  Key(dialogs.first(),
      {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
  Type(dialogs.first(), QStringLiteral("2"));
  Key(dialogs.first(), {QStringLiteral("Return")});
  QRect inkAfter;
  QElapsedTimer painted;
  painted.start();
  while (painted.elapsed() < 20000) {
    const QImage shot = WindowShot(bounds);
    inkAfter = shot.isNull() ? QRect() : InkBounds(shot, page);
    if (!inkAfter.isEmpty() && inkAfter.right() < page.center().x()) {
      SaveShot(shot, "vellumo-columns.png");
      break;
    }
    QThread::msleep(250);
  }
  EXPECT_FALSE(inkAfter.isEmpty()) << "the text is gone from the screen";
  EXPECT_LT(inkAfter.right(), page.center().x()) << "the lines still pass the page's middle";
  EXPECT_GT(inkAfter.height(), inkBefore.height()) << "the narrower column holds no more lines";
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<int32_t> columns;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000) {
    try {
      TdxRichEditControl control;
      control.LoadDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
      columns = control.DocumentModel()->GetSection(0)->Columns()->ColumnCount();
      if (*columns == 2) break;
    } catch (const std::exception&) {
      columns.reset();
    }
    QThread::msleep(250);
  }
  ASSERT_TRUE(columns) << "the saved file does not read";
  EXPECT_EQ(*columns, 2) << "the saved section does not have two columns";
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), FromQ(words));
  QuitSaved(window, program);
}

// View > Draft View, as a user does it: the text then starts inside the view's padding (not at the
// window's edge), a click at the start of the second word puts the caret there, and what is typed
// goes in there, on the screen and in the saved file.
TEST_F(TVellumoGuiTest, TheDraftViewShowsItsTextInsideThePaddingAndAClickPlacesTheCaret) {
  const QString file = WriteDocument(QStringLiteral("draft.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"draft.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  const TDraftViewPlaces places = DraftViewPlaces(bounds.size());
  ASSERT_GE(places.Tab.x(), 0) << "the window has no View tab";
  ASSERT_GE(places.Item.x(), 0) << "the View tab has no Draft View item";
  ASSERT_FALSE(places.TextArea.isEmpty());
  Click(window, places.Tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, places.Item);
  const QImage draft = WindowShot(bounds);
  ASSERT_FALSE(draft.isNull());
  SaveShot(draft, "vellumo-draft.png");
  // The document's line: its first ink just right of the padding's edge, below the top padding.
  const QRect line = FirstInkLine(draft, places.TextArea.adjusted(-places.TextArea.left(), 0, 0, 0));
  ASSERT_GT(line.width(), 40) << "the draft view shows no text";
  EXPECT_GE(line.left(), places.TextArea.left()) << "the text starts inside the padding";
  EXPECT_LE(line.left(), places.TextArea.left() + 4) << "the text does not start at the padding";
  EXPECT_GE(line.top(), places.TextArea.top());
  EXPECT_LT(line.top(), places.TextArea.top() + 20);
  // The second word: the ink after the widest gap, the space.
  int secondWord = -1, widestGap = 0;
  for (int x = line.left() + 1, gap = 0; x <= line.right(); ++x) {
    if (!InkBounds(draft, QRect(x, line.top(), 1, line.height())).isEmpty()) {
      if (gap > widestGap) {
        widestGap = gap;
        secondWord = x;
      }
      gap = 0;
      continue;
    }
    ++gap;
  }
  ASSERT_GT(secondWord, line.left() + 20) << "no second word";
  // A click on the left part of its first letter puts the caret before it.
  Click(window, QPoint(secondWord + 1, line.center().y()));
  QThread::msleep(300);
  Type(window, QStringLiteral("X"));
  const QImage typed = WindowShot(bounds);
  SaveShot(typed, "vellumo-draft-typed.png");
  // The X shows where the second word began; the first word stays where it was.
  const QRect typedLine = FirstInkLine(typed, places.TextArea.adjusted(-places.TextArea.left(), 0, 0, 0));
  EXPECT_NEAR(typedLine.left(), line.left(), 2);  // the caret may stand before the first letter in one shot
  EXPECT_GT(typedLine.right(), line.right() + 4) << "the typed letter does not show";
  Key(window, {QStringLiteral("ctrl+s")});
  const String expected = FromQ(QStringLiteral("Quarterly Xreport"));
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        return table->GetPlainText(0, table->DocumentEndLogPosition()) == expected;
      },
      read))
      << "the saved file holds \""
      << QString::fromStdU16String(ReadDocumentText(file).value_or(String())).toStdString() << "\"";
  EXPECT_TRUE(read) << "the saved file does not read";
  QuitSaved(window, program);
}

// The Page Layout tab's Page Color button: the page is drawn in the gallery's colour, the saved file
// holds it, and the file opened again shows the coloured page.
TEST_F(TVellumoGuiTest, ThePageColourReachesTheScreenTheSavedFileAndTheReopenedPage) {
  const QString file = WriteDocument(QStringLiteral("paged.docx"), QString::fromLatin1(kFirstWords));
  QProcess& program = Start({file});
  QStringList windows = FindWindows(QStringLiteral("^paged\\.docx - Scrivora$"));
  ASSERT_FALSE(windows.isEmpty()) << "no window \"paged.docx - Scrivora\" appeared";
  QString window = windows.first();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  // The tab's header and the gallery's own button part, laid out in this process.
  QPoint tab(-1, -1), button(-1, -1);
  QColor colour;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    tab = ActivateTab(*laidOut, QStringLiteral("Разметка страницы"));
    TVellumoColorGallery& gallery = laidOut->PageColorGallery();
    if (gallery.isVisible()) button = GalleryButton(*laidOut, gallery).center();
    colour = gallery.Color().value_or(QColor());
  }
  ASSERT_GE(tab.x(), 0) << "the window has no Page Layout tab";
  ASSERT_GE(button.x(), 0) << "the Page Layout tab has no Page Color gallery";
  ASSERT_TRUE(colour.isValid());
  // The page's share of the window in the gallery's colour.
  const auto coloured = [&colour](const QImage& AImage) {
    int count = 0;
    for (int y = AImage.height() / 3; y < AImage.height() * 9 / 10; y += 3)
      for (int x = AImage.width() / 4; x < AImage.width() * 3 / 4; x += 3) {
        const QColor c = AImage.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                std::abs(c.blue() - colour.blue()) <=
            6)
          ++count;
      }
    return count;
  };
  EXPECT_LT(coloured(opened), 20) << "the page is coloured before any colour was chosen";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, button);
  const QImage painted = WindowShot(bounds);
  SaveShot(painted, "vellumo-page-colour.png");
  EXPECT_GT(coloured(painted), 2000) << "the page is not drawn in the chosen colour";
  Key(window, {QStringLiteral("ctrl+s")});
  const TdxAlphaColor expected = 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
  bool read = false;
  const bool saved = SavedFileHolds(
      file,
      [expected](TdxDocumentModel& AModel) {
        return AModel.DocumentProperties()->PageBackColor() == expected;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(saved) << "the saved file has no page colour";
  Key(window, {QStringLiteral("ctrl+q")});
  ASSERT_TRUE(program.waitForFinished(20000)) << "closing the saved document asked something";

  // Opened again, the page wears its colour from the start.
  QProcess& again = Start({file});
  windows = FindWindows(QStringLiteral("^paged\\.docx - Scrivora$"));
  ASSERT_FALSE(windows.isEmpty()) << "the file did not open again";
  window = windows.first();
  const QImage reopened = WindowShot(Geometry(window));
  SaveShot(reopened, "vellumo-page-colour-reopened.png");
  EXPECT_GT(coloured(reopened), 2000) << "the reopened page is not drawn in its colour";
  // The words stand on the page's colour, not on a band of white.
  // Below the page's top edge and inside its side edges: the first ink there is the words.
  const QRect words = FirstInkLine(reopened, QRect(reopened.width() / 4, reopened.height() / 4,
                                                   reopened.width() / 2, reopened.height() / 2));
  ASSERT_GT(words.width(), 40) << "the document's words are gone";
  int besideWords = 0, beside = 0;
  for (int y = words.top(); y <= words.bottom(); ++y)
    for (int x = words.right() + 8; x < words.right() + 200 && x < reopened.width(); ++x, ++beside) {
      const QColor c = reopened.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          6)
        ++besideWords;
    }
  EXPECT_GT(besideWords, beside * 9 / 10) << "the words' paragraph hides the page's colour";
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(again.waitForFinished(20000)) << "closing the unchanged document asked something";
}

// A click into a table brings up the Table Tools tab in its yellow; its Shading button colours the
// cell, Ctrl+End and the Home tab's Shading colour the paragraph after the table; both show on the
// screen and are in the saved file.
TEST_F(TVellumoGuiTest, TheShadingGalleriesColourACellAndAParagraphOnScreenAndInTheFile) {
  const QString file = Scratch.filePath(QStringLiteral("shading.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    main.InsertText(0, u"Closing words");
    TdxTable& table = *main.InsertTable(0, 2, 2, 3000);
    for (int32_t i = 3; i >= 0; --i)
      main.InsertText(main.Paragraphs()
                          ->GetItem(table.Rows()->Items(i / 2)->Cells()->Items(i % 2)->StartParagraphIndex())
                          ->LogPosition(),
                      u"Cell");
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"shading.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 10) << "the table's words are not on the screen";
  const QString toolsCaption = QStringLiteral("Работа с таблицами");
  QPoint toolsTab(-1, -1), homeTab(-1, -1), cellButton(-1, -1), paragraphButton(-1, -1);
  QColor cellColour, paragraphColour;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    paragraphButton = GalleryButton(*laidOut, laidOut->ParagraphShadingGallery()).center();
    paragraphColour = laidOut->ParagraphShadingGallery().Color().value_or(QColor());
    cellColour = laidOut->CellShadingGallery().Color().value_or(QColor());
    laidOut->Ribbon().SetTabVisible(laidOut->TablesTab(), true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    homeTab = ActivateTab(*laidOut, QStringLiteral("Главная"));
    toolsTab = ActivateTab(*laidOut, toolsCaption);
    cellButton = GalleryButton(*laidOut, laidOut->CellShadingGallery()).center();
  }
  ASSERT_GE(paragraphButton.x(), 0) << "the Home tab has no Shading gallery";
  ASSERT_GE(cellButton.x(), 0) << "the Table Tools tab has no Shading gallery";
  ASSERT_GE(toolsTab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_TRUE(cellColour.isValid() && paragraphColour.isValid());
  const auto count = [](const QImage& AImage, const QColor& AColour, const QRect& AArea) {
    int found = 0;
    const QRect area = AArea.intersected(AImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (AImage.pixelColor(x, y).rgb() == AColour.rgb()) ++found;
    return found;
  };
  const QRect tabRow(0, 0, bounds.width(), 30);
  // Into the second row's first word (a press in a cell's left margin, or in the top strip of a
  // first-row cell, selects cells): the Table Tools tab is up in its colour.
  const QRect secondRow = FirstInkLine(opened, QRect(line.left(), line.bottom() + 2, line.width(), 60));
  ASSERT_GT(secondRow.width(), 10) << "the table's second row is not on the screen";
  Click(window, QPoint(secondRow.left() + 10, secondRow.center().y()));
  const QImage inTable = WindowShot(bounds);
  EXPECT_GT(count(inTable, QColor(255, 255, 0), tabRow), 40) << "the Table Tools tab wears no yellow";
  Click(window, toolsTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, cellButton);
  const QImage cellShaded = WindowShot(bounds);
  SaveShot(cellShaded, "vellumo-cell-shading.png");
  EXPECT_GT(count(cellShaded, cellColour, cellShaded.rect()), 300) << "the cell is not drawn shaded";
  Key(window, {QStringLiteral("ctrl+End")});
  Click(window, homeTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, paragraphButton);
  const QImage paragraphShaded = WindowShot(bounds);
  SaveShot(paragraphShaded, "vellumo-paragraph-shading.png");
  EXPECT_GT(count(paragraphShaded, paragraphColour, paragraphShaded.rect()), 300)
      << "the paragraph is not drawn shaded";
  Key(window, {QStringLiteral("ctrl+s")});
  const TdxAlphaColor cellExpected = 0xFF000000u | (cellColour.rgb() & 0xFFFFFFu);
  const TdxAlphaColor paragraphExpected = 0xFF000000u | (paragraphColour.rgb() & 0xFFFFFFu);
  bool read = false;
  const bool saved = SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (main.Tables()->Count() != 1) return false;
        const TdxTable& table = *main.Tables()->First();
        TdxParagraph* last = main.Paragraphs()->GetItem(main.Paragraphs()->Count() - 1);
        return table.Rows()->Items(1)->Cells()->Items(0)->GetActualBackgroundColor() == cellExpected &&
               table.Rows()->Items(0)->Cells()->Items(0)->GetActualBackgroundColor() == 0 &&
               table.Rows()->Items(1)->Cells()->Items(1)->GetActualBackgroundColor() == 0 &&
               last->MergedParagraphFormatting().BackColor() == paragraphExpected;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(saved) << "the saved file lacks the cell's or the paragraph's shading";
  QuitSaved(window, program);
}

// A click on a floating picture brings up the Picture Tools tab in its aqua; its Send Behind Text
// item puts the picture behind the text, and the saved file keeps it there.
TEST_F(TVellumoGuiTest, ThePictureToolsTabWorksOnTheClickedPicture) {
  const QString file = Scratch.filePath(QStringLiteral("picture.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    main.InsertText(0, u"Words beside a picture");
    // A red picture 80 by 40 pixels in front of the text, two inches from the page's corner.
    model.BeginUpdate();
    TdxFloatingObjectAnchorRun* run = InsertSquareWrappedPicture(
        main, 0, TSize{1200, 600}, 2880, 2880, TdxRichEditShapeRelativeVerticalPosition::Page,
        TdxRichEditShapeRelativeHorizontalPosition::Page);
    run->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
    run->FloatingObjectProperties()->SetIsBehindDoc(false);
    run->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(
        run, *TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(80, 40, 0xFFFF0000u))));
    model.EndUpdate();
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"picture.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  // The picture's red on the page.
  QRect red;
  for (int y = 150; y < opened.height() - 40; ++y)
    for (int x = 30; x < opened.width() - 30; ++x) {
      const QColor c = opened.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
    }
  ASSERT_GT(red.width(), 20) << "the picture is not on the screen";
  const QString toolsCaption = QStringLiteral("Работа с рисунками");
  QPoint toolsTab(-1, -1), behind(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    QString caption;
    for (QAction* action : laidOut->findChildren<QAction*>())
      if (auto* editorAction = dynamic_cast<TdxRichEditControlAction*>(action))
        if (editorAction->CommandId() == TdxRichEditCommandId::FloatingObjectSendBehindText)
          caption = editorAction->text();
    laidOut->Ribbon().SetTabVisible(laidOut->PicturesTab(), true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    toolsTab = ActivateTab(*laidOut, toolsCaption);
    for (TdxRibbonGroup* group : laidOut->PicturesTab().Groups())
      for (QToolButton* button : group->Items())
        if (!caption.isEmpty() && button->text() == caption && button->isVisible())
          behind = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(toolsTab.x(), 0) << "the window has no Picture Tools tab";
  ASSERT_GE(behind.x(), 0) << "the Picture Tools tab has no Send Behind Text item";
  const auto aqua = [](const QImage& AImage) {
    int found = 0;
    for (int y = 0; y < 30 && y < AImage.height(); ++y)
      for (int x = 0; x < AImage.width(); ++x)
        found += AImage.pixelColor(x, y).rgb() == QColor(0, 255, 255).rgb();
    return found;
  };
  EXPECT_EQ(aqua(opened), 0) << "the Picture Tools tab is up before a picture is chosen";
  Click(window, red.center());
  const QImage chosen = WindowShot(bounds);
  SaveShot(chosen, "vellumo-picture-tools.png");
  EXPECT_GT(aqua(chosen), 40) << "the Picture Tools tab is not up in its colour";
  Click(window, toolsTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, behind);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool saved = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        const std::vector<TdxFloatingObjectAnchorRun*> anchors =
            GetFloatingObjectAnchorRuns(*static_cast<TdxPieceTable*>(AModel.MainPieceTable()));
        return anchors.size() == 1 && anchors[0]->FloatingObjectProperties()->IsBehindDoc();
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(saved) << "the saved picture is not behind the text";
  QuitSaved(window, program);
}

// The Font Color gallery's button clicked on a word chosen from the keyboard: the word is drawn in
// the gallery's red, the glyph's bar shows red, and the saved file holds the colour.
TEST_F(TVellumoGuiTest, TheFontColourGalleryColoursTheWordOnScreenAndInTheFile) {
  const QString file = WriteDocument(QStringLiteral("colour.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"colour.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  QPoint button(-1, -1);
  QRect glyph;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    glyph = GalleryButton(*laidOut, laidOut->FontColorGallery());
    button = glyph.center();
  }
  ASSERT_TRUE(bounds.contains(bounds.topLeft() + button)) << "the window has no Font Color gallery";
  const auto redCount = [](const QImage& AImage, const QRect& AArea) {
    int count = 0;
    const QRect area = AArea.intersected(AImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = AImage.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++count;
      }
    return count;
  };
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 40) << "the document's words are not on the screen";
  EXPECT_GT(redCount(opened, glyph), 4) << "the gallery's glyph shows no red bar";
  EXPECT_EQ(redCount(opened, line), 0);
  // The first word chosen from the keyboard, then the gallery's button.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+Right")});
  Click(window, button);
  // The caret moved off the word, so that the selection's tint does not mix into its ink.
  Key(window, {QStringLiteral("End")});
  const QImage coloured = WindowShot(bounds);
  SaveShot(coloured, "vellumo-colour.png");
  EXPECT_GT(redCount(coloured, line.adjusted(-2, -2, 2, 2)), 20) << "the word is not drawn red";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool red = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        return (table->Runs()->GetItem(table->FindRunInfo(0, 1)->Start().RunIndex())->ForeColor() &
                0xFFFFFFu) == 0xFF0000u;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(red) << "the saved word is not red";
  QuitSaved(window, program);
}

// File, then Print Preview in the backstage view: the preview window "Просмотр печати" comes up
// over the document and shows its page with the document's words; Escape closes it and the
// document stays as it was.
TEST_F(TVellumoGuiTest, TheBackstagePrintPreviewShowsTheDocumentsPage) {
  const QString file = WriteDocument(QStringLiteral("preview.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"preview.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  QPoint fileButton(-1, -1), previewButton(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    QToolButton& application = laidOut->Ribbon().ApplicationButton();
    fileButton = application.mapTo(laidOut.get(), application.rect().center());
    laidOut->BackstageView().Popup();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QPushButton& preview = laidOut->PrintPreviewButton();
    if (preview.isVisible()) previewButton = preview.mapTo(laidOut.get(), preview.rect().center());
  }
  ASSERT_GE(previewButton.x(), 0) << "the backstage view has no Print Preview button";
  Click(window, fileButton);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, previewButton);
  const QStringList previews = FindWindows(QStringLiteral("^Предварительный просмотр$"), 30000);
  ASSERT_FALSE(previews.isEmpty()) << "the preview window did not open";
  // The part of the preview window on the screen (it may reach past the screen's bottom).
  const QRect previewBounds =
      Geometry(previews.first()).intersected(QRect(QPoint(0, 0), bounds.bottomRight()));
  const QImage shown = WindowShot(previewBounds);
  ASSERT_FALSE(shown.isNull());
  SaveShot(shown, "vellumo-preview.png");
  // The page: a large light area with the document's words as dark ink in it.
  // The page's top left, where its first line stands (the window's right may show the program
  // behind it).
  EXPECT_GT(InkCount(shown, QRect(20, 20, shown.width() / 2, shown.height() / 3)), 30)
      << "the preview shows no words";
  Key(previews.first(), {QStringLiteral("Escape")});
  EXPECT_EQ(ReadDocumentText(file).value_or(String()), FromQ(QString::fromLatin1(kFirstWords)));
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "closing the unchanged document asked something";
}

// A click into a table in a style brings the Table Tools tab; its Modify Table Style opens the
// dialog, where the keyboard picks Header row and Bold and Enter is OK: the saved file's table
// shows its header row bold, the other row not.
TEST_F(TVellumoGuiTest, ModifyTableStyleFromTheTableToolsTabReachesTheSavedFile) {
  const QString file = Scratch.filePath(QStringLiteral("styled.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable& table = *main.InsertTable(0, 2, 2, 3000);
    for (int32_t i = 3; i >= 0; --i) {
      TdxParagraph* paragraph = main.Paragraphs()->GetItem(
          table.Rows()->Items(i / 2)->Cells()->Items(i % 2)->StartParagraphIndex());
      main.InsertText(paragraph->LogPosition(), i < 2 ? u"Heading" : u"Body");
    }
    table.SetStyleIndex(model.TableStyles()->Add(std::make_unique<TdxTableStyle>(&model, u"Grid")));
    table.SetTableLook({TdxRichEditTableLookType::ApplyFirstRow});
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"styled.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  SaveShot(opened, "vellumo-table.png");
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 10) << "the table's words are not on the screen";
  const auto [tab, item] = TableToolsPlaces(bounds.size(), [](TFormVellumo& AForm) -> QWidget* {
    TdxRibbonTab* tools = AForm.Ribbon().FindTab(QStringLiteral("Работа с таблицами"));
    TdxRibbonGroup* group = tools != nullptr ? tools->FindGroup(QStringLiteral("Таблица")) : nullptr;
    if (group != nullptr)
      for (QToolButton* button : group->Items())
        if (button->text() == QStringLiteral("Изменить стиль таблицы...")) return button;
    return nullptr;
  });
  // Into the header row's first word: the Table Tools tab comes up.
  Click(window, QPoint(line.left() + 3, line.center().y()));
  ASSERT_FALSE(WindowShot(bounds).isNull());
  ASSERT_GE(tab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_GE(item.x(), 0) << "the Table Tools tab has no Modify Table Style item";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, item);
  const QStringList dialogs = FindWindows(QStringLiteral("^Изменение стиля"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Modify Style dialog did not open";
  // Apply formatting to: Header row; then past the font name and size to Bold; Enter is OK.
  Key(dialogs.first(),
      {QStringLiteral("alt+Cyrillic_pe"), QStringLiteral("Down"), QStringLiteral("Tab"),
       QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Return")});
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool headerOnly = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const TdxTable& table = *main.Tables()->First();
        const auto boldOf = [&](int32_t ARow) {
          TdxParagraph* paragraph =
              main.Paragraphs()->GetItem(table.Rows()->Items(ARow)->Cells()->Items(0)->StartParagraphIndex());
          return main.Runs()->GetItem(paragraph->FirstRunIndex())->FontBold();
        };
        return boldOf(0) && !boldOf(1);
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(headerOnly) << "the saved header row is not bold, or the other row is";
  QuitSaved(window, program);
}

// The table tools' Borders drop-down from the mouse and keys: Pen Color red, Line Weight 3 pt, then
// All Borders on the first cell. The cell is drawn with red borders and the saved file holds them.
TEST_F(TVellumoGuiTest, TheBordersDropDownPutsAThickRedBorderOnTheCellAndInTheFile) {
  const QString file = Scratch.filePath(QStringLiteral("bordered.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable& table = *main.InsertTable(0, 2, 2, 3000);
    for (int32_t i = 3; i >= 0; --i)
      main.InsertText(main.Paragraphs()
                          ->GetItem(table.Rows()->Items(i / 2)->Cells()->Items(i % 2)->StartParagraphIndex())
                          ->LogPosition(),
                      u"Cell");
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"bordered.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  const QRect line = FirstInkLine(opened, PageInterior(opened));
  ASSERT_GT(line.width(), 10) << "the table's words are not on the screen";
  const auto [tab, borders] =
      TableToolsPlaces(bounds.size(), [](TFormVellumo& AForm) -> QWidget* { return &AForm.BorderGallery(); });
  const auto redCount = [](const QImage& AImage, const QRect& AArea) {
    int count = 0;
    const QRect area = AArea.intersected(AImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = AImage.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++count;
      }
    return count;
  };
  const QRect page = PageInterior(opened);
  EXPECT_EQ(redCount(opened, page), 0);
  // Into the table, the caret to the first cell: the Table Tools tab comes up.
  Click(window, QPoint(line.left() + 3, line.center().y()));
  Key(window, {QStringLiteral("ctrl+Home")});
  ASSERT_FALSE(WindowShot(bounds).isNull());
  ASSERT_GE(tab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_GE(borders.x(), 0) << "the Table Tools tab has no Borders drop-down";
  Click(window, tab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  // Clicks the drop-down and waits for its menu: keys sent before it is up would reach the
  // document. The pointer rests on the button first, so that its hover look is not taken for it.
  const auto openMenu = [&] {
    if (!Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                       QString::number(borders.x()), QString::number(borders.y())}))
      return false;
    const QImage before = SettledScreenshot();
    if (!Run(Xdotool, {QStringLiteral("click"), QStringLiteral("1")})) return false;
    for (int attempt = 0; attempt < 40; ++attempt) {
      const QImage now = SettledScreenshot();
      if (!now.isNull() && now != before) return true;
    }
    return false;
  };
  // The menu's last item is Pen Color, whose third colour is red; the one before it Line Weight,
  // whose seventh weight is 3 pt; its first item All Borders. The open menu takes the keys.
  ASSERT_TRUE(openMenu()) << "the Borders menu did not open";
  Key({QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down"),
       QStringLiteral("Return")});
  ASSERT_TRUE(openMenu()) << "the Borders menu did not open";
  Key({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("Down"),
       QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
       QStringLiteral("Down"), QStringLiteral("Return")});
  ASSERT_TRUE(openMenu()) << "the Borders menu did not open";
  Key({QStringLiteral("Down"), QStringLiteral("Return")});
  const QImage bordered = WindowShot(bounds);
  SaveShot(bordered, "vellumo-borders.png");
  EXPECT_GT(redCount(bordered, page), 100) << "no red border on the screen";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const bool thickRed = SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const TdxTableCell& cell = *main.Tables()->First()->Rows()->Items(0)->Cells()->Items(0);
        const TdxBorderBase& top = *cell.Properties()->Borders()->TopBorder();
        return top.Style() == TdxBorderLineStyle::Single && (top.Color() & 0xFFFFFFu) == 0xFF0000u &&
               top.Width() == AModel.UnitConverter()->PointsToModelUnits(3);
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  EXPECT_TRUE(thickRed) << "the saved cell has no 3 pt red top border";
  QuitSaved(window, program);
}

// Ctrl+H, the words typed into the Replace page, Replace All from the keyboard: the completion
// message is answered, the search window closed with Escape, and the saved file holds the
// replacement.
TEST_F(TVellumoGuiTest, ReplaceAllFromTheSearchWindowReachesTheSavedFile) {
  const QString file = WriteDocument(QStringLiteral("replace.docx"), QStringLiteral("cat dog cat"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"replace.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  ASSERT_FALSE(WindowShot(Geometry(window)).isNull());
  Key(window, {QStringLiteral("ctrl+h")});
  const QStringList dialogs = FindWindows(QStringLiteral("^Поиск и замена$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "Ctrl+H opened no search window";
  // The Replace page opens with the caret in its search box.
  Type(dialogs.first(), QStringLiteral("cat"));
  Key(dialogs.first(), {QStringLiteral("Tab")});
  Type(dialogs.first(), QStringLiteral("emu"));
  // Direction, the three options, Replace, then Replace All.
  Key(dialogs.first(),
      {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
       QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
  const QStringList messages = FindWindows(QStringLiteral("^Scrivora$"), 30000);
  ASSERT_FALSE(messages.isEmpty()) << "Replace All reported nothing";
  Key(messages.first(), {QStringLiteral("Return")});
  Key(dialogs.first(), {QStringLiteral("Escape")});
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<String> text;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000) {
    text = ReadDocumentText(file);
    if (text == String(u"emu dog emu")) break;
    QThread::msleep(250);
  }
  EXPECT_EQ(text.value_or(String()), String(u"emu dog emu"));
  QuitSaved(window, program);
}

// Ctrl+P and Enter in the print dialog print the document (with no printer on the display's
// machine, to the PDF file the dialog offers: the pages hold the document's words); the
// quick-access bar's Print Preview shows the page with its text; printing changes nothing, so
// closing asks nothing.
TEST_F(TVellumoGuiTest, CtrlPPrintsTheDocumentAndThePreviewShowsItsPage) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  Home = Scratch.filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(Home));
  const QString file = WriteDocument(QStringLiteral("print.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"print.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Key(window, {QStringLiteral("ctrl+p")});
  const QStringList dialogs = FindWindows(QStringLiteral("^(Print|Печать)$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "Ctrl+P opened no print dialog";
  SaveShot(WindowShot(Geometry(dialogs.first())), "vellumo-print-dialog.png");
  Key(dialogs.first(), {QStringLiteral("Return")});
  QString pdf;
  QElapsedTimer clock;
  clock.start();
  while (pdf.isEmpty() && clock.elapsed() < 30000) {
    QDirIterator it(Home, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext()) {
      const QString found = it.next();
      if (pdftools::PageCount(found.toStdString()) > 0) pdf = found;
    }
    if (pdf.isEmpty()) QThread::msleep(250);
  }
  ASSERT_FALSE(pdf.isEmpty()) << "nothing was printed";
  EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("print.pdf"))
      << "the job is not named after the document";
  EXPECT_EQ(pdftools::PageCount(pdf.toStdString()), 1);
  EXPECT_NE(pdftools::PageText(pdf.toStdString()).find(kFirstWords), std::string::npos)
      << pdftools::PageText(pdf.toStdString());

  // The quick-access bar's Print Preview, placed as the same window made here lays it out.
  QPoint previewItem(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    for (QToolButton* button : laidOut->Ribbon().QuickAccessItems())
      if (button->text() == QStringLiteral("Предварительный просмотр"))
        previewItem = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(previewItem.x(), 0) << "the quick-access bar has no Print Preview";
  Click(window, previewItem);
  const QStringList previews = FindWindows(QStringLiteral("^Предварительный просмотр$"), 30000);
  ASSERT_FALSE(previews.isEmpty()) << "no preview window opened";
  const QRect previewBounds = Geometry(previews.first());
  EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(previewBounds)) << "the preview does not fit the screen";
  const QImage shown = WindowShot(previewBounds.intersected(QRect(0, 0, 1280, 800)));
  ASSERT_FALSE(shown.isNull());
  SaveShot(shown, "vellumo-preview.png");
  // The white page in the preview's grey, with the document's words as ink on it.
  const QRect page = PageInterior(shown);
  EXPECT_GT(page.width(), shown.width() / 4) << "the preview shows no page";
  EXPECT_GT(InkCount(shown, page, 160), 10) << "the previewed page shows no text";
  Key(previews.first(), {QStringLiteral("Escape")});
  EXPECT_TRUE(FindWindows(QStringLiteral("^Предварительный просмотр$"), 3000).isEmpty());
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "printing left the document modified";
}

// Caps Lock locked before the program starts shows "CAPS" in its status bar, read from the X
// server; pressing it in the window takes the text away.
TEST_F(TVellumoGuiTest, TheStatusBarShowsTheServersCapsLock) {
  // The connection stays open: the server resets its keyboard when its last client leaves.
  platform::XkbKeyboard keyboard(Display.toStdString());
  ASSERT_TRUE(keyboard.SetCapsLock(true)) << "the display cannot lock Caps Lock";
  const QString file = WriteDocument(QStringLiteral("caps.docx"), QString::fromLatin1(kFirstWords));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"caps.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  // The panel's first text, placed as the same window made here lays it out.
  QRect caps;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    const QList<QLabel*> labels = laidOut->KeyboardStatePanel().findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 4);
    caps = QRect(labels.first()->mapTo(laidOut.get(), QPoint(0, 0)), labels.first()->size());
  }
  const QImage locked = WindowShot(bounds);
  ASSERT_FALSE(locked.isNull());
  SaveShot(locked, "vellumo-caps.png");
  EXPECT_GT(InkCount(locked, caps), 10) << "the status bar does not show CAPS";
  Key(window, {QStringLiteral("Caps_Lock")});
  const QImage unlocked = WindowShot(bounds);
  SaveShot(unlocked, "vellumo-nocaps.png");
  EXPECT_EQ(InkCount(unlocked, caps), 0) << "CAPS stayed after Caps Lock was pressed";
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000));
}

// The table gestures of the mouse on a 3x3 table of words, each followed by Delete: a drag from
// one cell's word to another's takes the cells between, a press on a first-row cell's top strip
// takes its column, a press in a cell's left margin takes the cell. The saved file keeps only the
// word no gesture reached.
TEST_F(TVellumoGuiTest, TableGesturesOfTheMouseSelectCellsAColumnAndACell) {
  const QStringList words{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                          QStringLiteral("Delta"), QStringLiteral("Echo"),  QStringLiteral("Foxtrot"),
                          QStringLiteral("Golf"),  QStringLiteral("Hotel"), QStringLiteral("India")};
  const QString file = Scratch.filePath(QStringLiteral("grid.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    TdxTable& table = *main.InsertTable(0, 3, 3, 2000);
    for (int32_t i = 8; i >= 0; --i) {
      TdxParagraph* paragraph = main.Paragraphs()->GetItem(
          table.Rows()->Items(i / 3)->Cells()->Items(i % 3)->StartParagraphIndex());
      main.InsertText(paragraph->LogPosition(), FromQ(words[i]));
    }
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"grid.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  SaveShot(opened, "vellumo-grid.png");
  // The page's white from its left margin up, as the words may stand over the page's middle.
  QRect page = PageInterior(opened);
  while (page.top() > 0 && qGray(opened.pixel(page.left() + 4, page.top() - 1)) >= 250)
    page.setTop(page.top() - 1);
  page.setTop(page.top() + 2);
  // The words' ink, row by row: each row's line of ink, and in it the words, apart by wide gaps.
  std::vector<std::vector<QRect>> cells;
  for (QRect area = page; cells.size() < 3;) {
    const QRect line = FirstInkLine(opened, area);
    ASSERT_FALSE(line.isEmpty()) << "row " << cells.size() << " of the table is not on the screen";
    std::vector<QRect> row;
    for (int x = line.left(), gap = 99, start = -1; x <= line.right() + 1; ++x) {
      const bool ink =
          x <= line.right() && !InkBounds(opened, QRect(x, line.top(), 1, line.height())).isEmpty();
      if (ink) {
        if (gap > 20) {
          if (start >= 0)
            row.push_back(InkBounds(opened, QRect(start, line.top(), x - gap - start, line.height())));
          start = x;
        }
        gap = 0;
      } else if (++gap == 1 && x > line.right() && start >= 0) {
        row.push_back(InkBounds(opened, QRect(start, line.top(), x - start, line.height())));
      }
    }
    ASSERT_EQ(row.size(), 3u) << "row " << cells.size() << " shows no three words";
    cells.push_back(row);
    area.setTop(line.bottom() + 1);
  }
  const auto drag = [&](const QPoint& AFrom, const QPoint& ATo) {
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                              QString::number(AFrom.x()), QString::number(AFrom.y())}));
    QThread::msleep(150);
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousedown"), QStringLiteral("1")}));
    for (int step = 1; step <= 8; ++step) {
      const QPoint at = AFrom + (ATo - AFrom) * step / 8;
      ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                QString::number(at.x()), QString::number(at.y())}));
      QThread::msleep(30);
    }
    QThread::msleep(100);
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mouseup"), QStringLiteral("1")}));
  };
  // From Alpha's word to Echo's: the four cells.
  drag(cells[0][0].center(), cells[1][1].center());
  const QImage dragged = WindowShot(bounds);
  SaveShot(dragged, "vellumo-grid-cells.png");
  const QRect tint =
      TintBounds(dragged, QRect(cells[0][0].topLeft(), cells[2][2].bottomRight()).adjusted(-8, -8, 8, 8));
  ASSERT_FALSE(tint.isEmpty()) << "the dragged-over cells show no selection";
  EXPECT_LE(tint.left(), cells[0][0].left());
  EXPECT_GE(tint.right(), cells[1][1].right()) << "the selection does not reach Echo's cell";
  EXPECT_LT(tint.right(), cells[0][2].left()) << "the selection reaches the third column";
  EXPECT_LT(tint.bottom(), cells[2][0].top()) << "the selection reaches the third row";
  Key(window, {QStringLiteral("Delete")});
  // The top strip of the third column's first cell, just above Charlie's ink.
  Click(window, QPoint(cells[0][2].left() + 4, cells[0][2].top() - 2));
  const QImage column = WindowShot(bounds);
  SaveShot(column, "vellumo-grid-column.png");
  const QRect table = QRect(cells[0][0].topLeft(), cells[2][2].bottomRight()).adjusted(-8, -8, 8, 8);
  const QRect columnTint = TintBounds(column, table);
  ASSERT_FALSE(columnTint.isEmpty()) << "the column shows no selection";
  EXPECT_GT(columnTint.left(), cells[0][1].right()) << "the selection reaches the second column";
  EXPECT_GE(columnTint.bottom(), cells[2][2].bottom()) << "the selection does not reach India";
  Key(window, {QStringLiteral("Delete")});
  // The left margin of Golf's cell, between the cell's edge and its text.
  Click(window, QPoint(cells[2][0].left() - 3, cells[2][0].center().y()));
  const QImage cell = WindowShot(bounds);
  SaveShot(cell, "vellumo-grid-cell.png");
  const QRect cellTint = TintBounds(cell, table);
  ASSERT_FALSE(cellTint.isEmpty()) << "Golf's cell shows no selection";
  EXPECT_GT(cellTint.top(), cells[1][0].bottom()) << "the selection reaches the second row";
  EXPECT_LE(cellTint.left(), cells[2][0].left());
  EXPECT_LT(cellTint.right(), cells[2][1].left()) << "the selection reaches Hotel's cell";
  Key(window, {QStringLiteral("Delete")});
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  std::vector<String> saved;
  const bool onlyHotel = SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (main.Tables()->Count() != 1) return false;
        const TdxTable& table = *main.Tables()->First();
        saved.clear();
        for (int32_t i = 0; i < 9; ++i) {
          if (table.Rows()->Count() != 3 || table.Rows()->Items(i / 3)->Cells()->Count() != 3) return false;
          const TdxParagraph* paragraph = main.Paragraphs()->GetItem(
              table.Rows()->Items(i / 3)->Cells()->Items(i % 3)->StartParagraphIndex());
          saved.push_back(main.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1));
        }
        for (int32_t i = 0; i < 9; ++i)
          if (saved[static_cast<size_t>(i)] != (i == 7 ? FromQ(words[7]) : String())) return false;
        return true;
      },
      read);
  ASSERT_TRUE(read) << "the saved file does not read";
  std::string cellsText;
  for (const String& text : saved) cellsText += QString::fromStdU16String(text).toStdString() + "|";
  EXPECT_TRUE(onlyHotel) << "the saved cells: " << cellsText;
  QuitSaved(window, program);
}

}  // namespace

namespace {

// The rows of ink inside an area of a screenshot: runs of lines with a dark pixel, between blank
// ones. A page drawn before its boxes were placed on their rows shows one smeared line.
int InkRowsIn(const QImage& AImage, const QRect& AArea) {
  int rows = 0;
  bool inRow = false;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool dark = false;
    for (int x = area.left(); x <= area.right() && !dark; ++x) dark = qGray(AImage.pixel(x, y)) < 128;
    if (dark && !inRow) ++rows;
    inRow = dark;
  }
  return rows;
}

}  // namespace

// A hundred pages: right after the load sixty wheel notches show whole pages with separate rows;
// Page Down goes on to the document's end and Ctrl+End lands there too, as the text typed there
// and saved shows.
TEST_F(TVellumoGuiTest, PageDownAndCtrlEndReachTheLastPageOfAHundredPagesDrawnRowByRow) {
  QString text;
  for (int i = 1; i <= 1500; ++i) {
    if (i > 1) text += QStringLiteral("\r\n");
    text += QStringLiteral(
                "Paragraph %1 of the long document, written so that it takes about three lines on its "
                "page, which is what a page full of ordinary prose looks like to the layout.")
                .arg(i);
  }
  const QString file = Scratch.filePath(QStringLiteral("long.docx"));
  {
    TdxRichEditControl writer;
    writer.InnerControl()->SetText(FromQ(text));
    writer.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"long.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QRect middle(bounds.width() / 3, bounds.height() / 3, bounds.width() / 3, bounds.height() / 3);
  // The wheel at once, while the worker is still laying the document out.
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                            QString::number(bounds.width() / 2), QString::number(bounds.height() / 2)}));
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("60"),
                            QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("5")}));
  const QImage wheeled = WindowShot(bounds);
  SaveShot(wheeled, "vellumo-long-wheel.png");
  EXPECT_GT(InkRowsIn(wheeled, middle), 4) << "after sixty notches the page is not drawn row by row";
  // A click in the text, then Page Down until the end and a word typed there.
  Click(window, QPoint(bounds.width() / 2, bounds.height() / 2));
  Key(window, {QStringLiteral("ctrl+Home")});
  const auto pageDown = [&](int ATimes) {
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("25")};
    for (int i = 0; i < ATimes; ++i) keys << QStringLiteral("Next");
    return Run(Xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           Run(Xdotool, keys, 180000);
  };
  // Fifty screens down: well past the first pages, drawn row by row.
  ASSERT_TRUE(pageDown(50));
  const QImage halfway = WindowShot(bounds);
  SaveShot(halfway, "vellumo-long-pagedown.png");
  EXPECT_GT(InkRowsIn(halfway, middle), 4) << "after fifty Page Downs the page is not drawn row by row";
  // On to the end: more presses than the document has screens.
  ASSERT_TRUE(pageDown(170));
  Type(window, QStringLiteral("PGDNEND"));
  // Ctrl+Home, then Ctrl+End and another word.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral("CTRLEND"));
  const QImage ended = WindowShot(bounds);
  SaveShot(ended, "vellumo-long-ctrlend.png");
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  const String expected =
      u"Paragraph 1500 of the long document, written so that it takes about three lines on "
      u"its page, which is what a page full of ordinary prose looks like to the "
      u"layout.PGDNENDCTRLEND";
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const String saved = table->GetPlainText(0, table->DocumentEndLogPosition());
        return table->Paragraphs()->Count() == 1500 && saved.size() >= expected.size() &&
               saved.compare(saved.size() - expected.size(), expected.size(), expected) == 0;
      },
      read))
      << "the words typed after Page Down and Ctrl+End are not at the document's end";
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// Insert > Footer on a new document's line, words typed into the footer, the footer closed: the
// page stays where it was on the screen all the while.
TEST_F(TVellumoGuiTest, AFooterInsertedTypedAndClosedLeavesThePageWhereItWas) {
  const QString file = WriteDocument(QStringLiteral("footer.docx"), QStringLiteral("A line of the body."));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"footer.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage before = WindowShot(bounds);
  const QRect page = PageInterior(before);
  ASSERT_GT(page.width(), 300) << "no page on the screen";
  const auto [insertTab, footerItem] =
      CommandItemCentres(bounds.size(), QStringLiteral("Вставка"), TdxRichEditCommandId::EditPageFooter);
  ASSERT_GE(footerItem.x(), 0) << "the Insert tab has no Footer item";
  Click(window, insertTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, footerItem);
  Type(window, QStringLiteral("Footer words"));
  const QImage typed = WindowShot(bounds);
  SaveShot(typed, "vellumo-footer-typed.png");
  const QRect pageTyped = PageInterior(typed);
  EXPECT_EQ(pageTyped.left(), page.left()) << "typing in the footer moved the page sideways";
  EXPECT_EQ(pageTyped.right(), page.right());
  // Closed from the keyboard.
  Key(window, {QStringLiteral("Escape"), QStringLiteral("ctrl+Home")});
  const QImage closed = WindowShot(bounds);
  SaveShot(closed, "vellumo-footer-closed.png");
  EXPECT_EQ(PageInterior(closed).left(), page.left()) << "closing the footer left the page moved";
  // The words went into the footer, the body kept its line.
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* body = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const TdxSection* section = AModel.Sections()->First();
        const TdxSectionFooter* footer =
            section != nullptr ? section->Footers()->GetObject(TdxRichEditHeaderFooterType::Odd) : nullptr;
        if (footer == nullptr) return false;
        auto* table = static_cast<TdxPieceTable*>(footer->PieceTable());
        return body->GetPlainText(0, body->DocumentEndLogPosition()) == u"A line of the body." &&
               table->GetPlainText(0, table->DocumentEndLogPosition()) == u"Footer words";
      },
      read));
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

namespace {

// The spell checker's wavy marks on one line of text: the runs of columns that hold reddish pixels
// inside an area, a gap of three clean columns or more between two words' waves, from left to
// right (left, right and the rows the wave takes).
std::vector<QRect> RedMarks(const QImage& AImage, const QRect& AWithin) {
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

}  // namespace

// A Russian and an English misspelling typed into a new document are marked within two seconds;
// a right click on the English one offers the checker's suggestion, which replaces the word.
TEST_F(TVellumoGuiTest, MisspelledRussianAndEnglishWordsAreMarkedAndTheMenuOffersASuggestion) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/ru_RU.dic")) ||
      !QFileInfo::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
    GTEST_SKIP() << "hunspell-ru or hunspell-en-us is not installed";
  const QString file = WriteDocument(QStringLiteral("spelling.docx"), QStringLiteral("Текст"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"spelling.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  // Some time for the dictionaries to come in, as a user takes to start typing.
  QThread::msleep(1500);
  Key(window, {QStringLiteral("ctrl+a")});
  // Letters outside the keyboard's layout are typed by remapping a key each time: slowly.
  Type(window, QStringLiteral("Превед медвед. Thiss is good."), 80);
  // The marks within two seconds of the last key.
  QElapsedTimer clock;
  clock.start();
  std::vector<QRect> marks;
  QImage shot;
  do {
    const std::optional<QByteArray> dump = Run(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (dump) shot = ReadWindow(*dump, bounds);
    if (!shot.isNull()) marks = RedMarks(shot, PageInterior(shot));
    if (marks.size() >= 3) break;
    QThread::msleep(100);
  } while (clock.elapsed() < 2000);
  SaveShot(shot, "vellumo-spelling.png");
  ASSERT_EQ(marks.size(), 3u) << "\"Превед\", \"медвед\" and \"Thiss\" are not all marked within 2 s";
  // The suggestion the checker makes of "Thiss", judged in this process by the same dictionaries:
  // by the process's own checker where a window made here has one (a process has one at most).
  std::unique_ptr<TdxCustomSpellChecker> own;
  TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker();
  if (checker == nullptr) {
    own = std::make_unique<TdxCustomSpellChecker>();
    own->AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
    own->LoadDictionaries();
    checker = own.get();
  }
  std::vector<String> suggestions = checker->GetSuggestions(u"Thiss");
  for (clock.restart(); suggestions.empty() && clock.elapsed() < 10000;) {  // its dictionaries loading
    QCoreApplication::processEvents();
    QThread::msleep(50);
    suggestions = checker->GetSuggestions(u"Thiss");
  }
  ASSERT_FALSE(suggestions.empty());
  // A right click on the word above the third mark, the first item of the menu chosen.
  const QRect thiss = marks[2];
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                            QString::number(thiss.center().x()), QString::number(thiss.top() - 6)}));
  QThread::msleep(200);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("3")}));
  QThread::msleep(800);
  SaveShot(WindowShot(bounds), "vellumo-spelling-menu.png");
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                            QStringLiteral("Down"), QStringLiteral("Return")}));
  QThread::msleep(500);
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const String saved = table->GetPlainText(0, table->DocumentEndLogPosition());
        // The Russian words as typed: a remapped key may come too late for a loaded window system
        // to see, and the check is of the English word's replacement.
        const size_t english = saved.find(u". ");
        return english != String::npos && saved.find(u"Thiss") == String::npos &&
               std::any_of(suggestions.begin(), suggestions.end(), [&](const String& AWord) {
                 return saved.substr(english) == u". " + AWord + u" is good.";
               });
      },
      read))
      << "the menu's first item did not replace \"Thiss\" by one of the checker's suggestions";
  QuitSaved(window, program);
}

// The Font group's name box on a word chosen from the keyboard: the saved file has the word in
// that font. The Page Layout tab's margins gallery gives the page narrow margins, which the saved
// file keeps.
TEST_F(TVellumoGuiTest, TheFontBoxAndTheMarginsGalleryReachTheSavedFile) {
  const QString file = WriteDocument(QStringLiteral("fontbox.docx"), QStringLiteral("Word and more"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"fontbox.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  // Where the boxes and galleries sit, from the window laid out alike in this process.
  QPoint fontBox(-1, -1), pageLayoutTab(-1, -1), margins(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    ActivateTab(*laidOut, QStringLiteral("Главная"));
    TdxRichEditFontNameComboBox& box = laidOut->FontNameBox();
    if (box.isVisible()) fontBox = box.mapTo(laidOut.get(), box.rect().center());
    pageLayoutTab = ActivateTab(*laidOut, QStringLiteral("Разметка страницы"));
    TVellumoGalleryButton& gallery = laidOut->MarginsGallery();
    if (gallery.isVisible()) margins = gallery.mapTo(laidOut.get(), gallery.rect().center());
  }
  ASSERT_GE(fontBox.x(), 0) << "the Home tab has no font name box";
  ASSERT_GE(margins.x(), 0) << "the Page Layout tab has no margins gallery";
  // "Word" chosen, the font typed into the box.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+Right")});
  Click(window, fontBox);
  Key(window, {QStringLiteral("ctrl+a")});
  Type(window, QStringLiteral("Liberation Serif"));
  Key(window, {QStringLiteral("Return")});
  // Narrow margins: the gallery's second item.
  Click(window, pageLayoutTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, margins);
  QThread::msleep(500);
  SaveShot(WindowShot(bounds), "vellumo-margins-menu.png");
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                            QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}));
  QThread::msleep(300);
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        const auto fontAt = [&](int32_t APosition) {
          const std::unique_ptr<TdxRunInfo> info = table->FindRunInfo(APosition, 1);
          return String(
              table->Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting().FontName());
        };
        const TdxSectionMargins& pageMargins = *AModel.Sections()->First()->Margins();
        return fontAt(0) == u"Liberation Serif" && fontAt(6) != u"Liberation Serif" &&
               pageMargins.Left() == 720 && pageMargins.Top() == 720 && pageMargins.Right() == 720;
      },
      read))
      << "the saved file lacks the word's font or the narrow margins";
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// A drag of the ruler's left indent marker by an inch indents the paragraph, as the saved file shows.
TEST_F(TVellumoGuiTest, ARulerDragIndentsTheParagraph) {
  const QString file = WriteDocument(QStringLiteral("ruler.docx"), QStringLiteral("An indented paragraph"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"ruler.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  QPoint marker(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    laidOut->LoadDocumentFromFile(FromQ(file));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    if (TdxHorizontalRulerWidget* ruler = laidOut->RulerHost().HorizontalRuler())
      for (const auto& zone : ruler->HorizontalRuler().ViewInfo()->HotZones())
        if (auto* left = dynamic_cast<TdxLeftIndentHotZone*>(zone.get())) {
          const TRect zoneBounds = left->DisplayBounds();
          marker = ruler->mapTo(laidOut.get(), QPoint(zoneBounds.Left + zoneBounds.Width() / 2,
                                                      zoneBounds.Top + zoneBounds.Height() / 2));
        }
  }
  ASSERT_GE(marker.x(), 0) << "the ruler shows no left indent marker";
  const auto move = [&](const QPoint& AAt) {
    return Run(Xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                         QString::number(AAt.x()), QString::number(AAt.y())});
  };
  ASSERT_TRUE(move(marker));
  QThread::msleep(200);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousedown"), QStringLiteral("1")}));
  for (int dx = 8; dx <= 96; dx += 8) {
    ASSERT_TRUE(move(marker + QPoint(dx, 0)));
    QThread::msleep(30);
  }
  QThread::msleep(150);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mouseup"), QStringLiteral("1")}));
  QThread::msleep(300);
  SaveShot(WindowShot(bounds), "vellumo-ruler.png");
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        // An inch at 96 pixels an inch, give or take the ruler's steps.
        return std::abs(table->Paragraphs()->GetItem(0)->LeftIndent() - 1440) <= 150;
      },
      read))
      << "the drag did not indent the saved paragraph";
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// Insert > Table... 5 x 2 from the keyboard: the new table's rows are drawn apart by lines, and the
// saved file's table has all its borders.
TEST_F(TVellumoGuiTest, ANewTableHasAllItsBordersOnScreenAndInTheSavedFile) {
  const QString file = WriteDocument(QStringLiteral("table.docx"), QStringLiteral("Above"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"table.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  const QImage before = WindowShot(bounds);
  ASSERT_FALSE(before.isNull());
  QPoint insertTab(-1, -1), tableItem(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    insertTab = ActivateTab(*laidOut, QStringLiteral("Вставка"));
    for (TdxRibbonGroup* group : laidOut->Ribbon().FindTab(QStringLiteral("Вставка"))->Groups())
      for (QToolButton* button : group->Items())
        if (button->text() == dxToQString(laidOut->InsertTableAction().Caption()) && button->isVisible())
          tableItem = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(tableItem.x(), 0) << "the Insert tab has no Table item";
  Key(window, {QStringLiteral("ctrl+End"), QStringLiteral("Return")});
  Click(window, insertTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, tableItem);
  const QStringList dialogs = FindWindows(QStringLiteral("^Вставить таблицу$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Insert Table dialog did not open";
  // Columns first, then rows.
  Key(dialogs.first(), {QStringLiteral("ctrl+a")});
  Type(dialogs.first(), QStringLiteral("5"));
  Key(dialogs.first(), {QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
  Type(dialogs.first(), QStringLiteral("2"));
  Key(dialogs.first(), {QStringLiteral("Return")});
  QThread::msleep(500);
  const QImage shot = WindowShot(bounds);
  SaveShot(shot, "vellumo-new-table.png");
  // Rows of dark pixels across much of the page: the table's top, middle and bottom lines.
  const QRect page = PageInterior(shot);
  int lines = 0;
  for (int y = page.top(); y <= page.bottom(); ++y) {
    int run = 0, longest = 0;
    for (int x = page.left(); x <= page.right(); ++x) {
      run = qGray(shot.pixel(x, y)) < 110 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest > page.width() / 2) ++lines;
  }
  EXPECT_GE(lines, 3) << "the new table's rows are not drawn apart by lines";
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (table->Tables()->Count() != 1) return false;
        const TdxTable& saved = *table->Tables()->First();
        if (saved.Rows()->Count() != 2 || saved.Rows()->Items(0)->Cells()->Count() != 5) return false;
        for (const TdxBorderInfo* border :
             {&saved.GetActualLeftBorder(), &saved.GetActualRightBorder(), &saved.GetActualTopBorder(),
              &saved.GetActualBottomBorder(), &saved.GetActualInsideHorizontalBorder(),
              &saved.GetActualInsideVerticalBorder()})
          if (border->Style() == TdxBorderLineStyle::None || border->Style() == TdxBorderLineStyle::Nil)
            return false;
        return true;
      },
      read))
      << "the saved table is not 5 x 2 with all its borders";
  QuitSaved(window, program);
}

// Mail merge from the Mailings tab: the recipients chosen as a CSV file of three records, a merge
// field for the first column inserted at the end of the letter from the Insert Merge Field window,
// then Mail Merge... with its options as they open (all records, to a window): the new window
// shows the merged letters, and saved from there, the file holds three sections with the names.
TEST_F(TVellumoGuiTest, AMailMergeFromACsvFileGivesALetterPerRecipient) {
  const QString file = WriteDocument(QStringLiteral("letter.docx"), QStringLiteral("Dear "));
  const QString csv = Scratch.filePath(QStringLiteral("people.csv"));
  {
    QFile list(csv);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Name,City\nAnnabel,Oslo\nBartholomew,Rome\nCecilia,Lima\n");
  }
  const QString merged = Scratch.filePath(QStringLiteral("merged.docx"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"letter.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  const QString tabCaption = QStringLiteral("Рассылки");
  QPoint tab(-1, -1), select(-1, -1), insertField(-1, -1), merge(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    tab = ActivateTab(*laidOut, tabCaption);
    const auto place = [&](const QString& ACaption) {
      for (TdxRibbonGroup* group : laidOut->MailingsTab().Groups())
        for (QToolButton* button : group->Items())
          if (button->text() == ACaption && button->isVisible())
            return button->mapTo(laidOut.get(), button->rect().center());
      return QPoint(-1, -1);
    };
    select = place(QStringLiteral("Выбрать получателей..."));
    insertField = place(QStringLiteral("Вставить поле объединения"));
    merge = place(QStringLiteral("Слияние..."));
  }
  ASSERT_GE(tab.x(), 0) << "the ribbon has no Mailings tab";
  ASSERT_GE(select.x(), 0) << "the Mailings tab has no Select Recipients";
  ASSERT_GE(insertField.x(), 0) << "the Mailings tab has no Insert Merge Field";
  ASSERT_GE(merge.x(), 0) << "the Mailings tab has no Mail Merge";
  Key(window, {QStringLiteral("ctrl+End")});
  Click(window, tab);
  Click(window, select);
  const QStringList choosers = FindWindows(QStringLiteral("^Выбор получателей$"), 30000);
  ASSERT_FALSE(choosers.isEmpty()) << "Select Recipients opened no file chooser";
  Type(choosers.first(), csv);
  Key(choosers.first(), {QStringLiteral("Return")});
  QThread::msleep(1000);
  ASSERT_TRUE(FindWindows(QStringLiteral("^Выбор получателей$"), 500).isEmpty())
      << "the file chooser stayed open";
  Click(window, insertField);
  const QStringList fieldWindows = FindWindows(QStringLiteral("^Вставка поля слияния$"), 30000);
  ASSERT_FALSE(fieldWindows.isEmpty()) << "Insert Merge Field opened no window (no recipients bound?)";
  // The first field is chosen; Insert is the default button; Escape closes the window.
  Key(fieldWindows.first(), {QStringLiteral("Return")});
  QThread::msleep(300);
  Key(fieldWindows.first(), {QStringLiteral("Escape")});
  QThread::msleep(300);
  Click(window, merge);
  const QStringList options = FindWindows(QStringLiteral("^Параметры слияния$"), 30000);
  ASSERT_FALSE(options.isEmpty()) << "Mail Merge... opened no Merge Options";
  Key(options.first(), {QStringLiteral("Return")});
  const QStringList results = FindWindows(QStringLiteral("^Результат слияния - Scrivora$"), 30000);
  ASSERT_FALSE(results.isEmpty()) << "the merge showed no new window";
  const QRect resultBounds = Geometry(results.first());
  const QImage shown = WindowShot(resultBounds.intersected(QRect(0, 0, 1280, 800)));
  ASSERT_FALSE(shown.isNull());
  SaveShot(shown, "vellumo-mail-merge.png");
  // The first letter's page shows text.
  EXPECT_GT(InkCount(shown, PageInterior(shown), 160), 20) << "the merged window shows no text";
  Key(results.first(), {QStringLiteral("ctrl+s")});
  const QStringList saves = FindWindows(QStringLiteral("^(Save As|Сохранить как|Сохранение файла)$"), 30000);
  ASSERT_FALSE(saves.isEmpty()) << "saving the merged document asked for no file";
  Type(saves.first(), merged);
  Key(saves.first(), {QStringLiteral("Return")});
  bool read = false;
  String text;
  int32_t sections = 0;
  EXPECT_TRUE(SavedFileHolds(
      merged,
      [&](TdxDocumentModel& AModel) {
        auto* table = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        text = table->GetPlainText(0, table->DocumentEndLogPosition());
        sections = AModel.Sections()->Count();
        return sections == 3 && text.find(u"Dear Annabel") != String::npos &&
               text.find(u"Dear Bartholomew") != String::npos && text.find(u"Dear Cecilia") != String::npos;
      },
      read))
      << "the merged file has " << sections << " sections: " << platform::ToUtf8(text);
  EXPECT_TRUE(read);
  // The saved merge closes without a question; the letter itself has its new field unsaved.
  Key(results.first(), {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(FindWindows(QStringLiteral("^Результат слияния - Scrivora$"), 3000).isEmpty());
  Key(window, {QStringLiteral("ctrl+s")});
  QuitSaved(window, program);
}
