#pragma once

// What the spreadsheet program's end-to-end tests share: the real binary on a display of its own
// (Xvfb), keys and pointer through xdotool, screenshots through xwd, and a copy of the program's
// window made in the test process at the same size, which tells where its ribbon items, tabs and
// cells are on the screen (the same texts and fonts lay the same window out alike).

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

#include "apps/common/testing/ProgramGuiTest.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "apps/spreadsheet/TabularaTexts.h"
#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "platform/core/TextTable.h"
#include "platform/ui/qt/ActionBinding.h"
#include "platform/ui/qt/Ribbon.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace tabulara_gui {

using office_testing::ChangedPixels;
using office_testing::CountColours;
using office_testing::WaitUntil;

inline QString ToQ(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
inline String FromQ(const QString& AText) { return AText.toStdU16String(); }

// The formula a cell of a sheet holds, as its text ("=SUM(B2:B4)"); empty for a cell without one.
inline String FormulaText(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  return cell != nullptr && cell->AsFormula() != nullptr ? cell->AsFormula()->AsText() : String();
}

// What a cell holds in a saved file: its formula's text, else its value, else "<none>".
inline String SavedContent(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  if (cell == nullptr || cell->IsEmpty()) return u"<none>";
  return cell->AsFormula() != nullptr ? cell->AsFormula()->AsText() : cell->AsString();
}

// The bounds of the pixels that differ between two images of one size.
inline QRect ChangedArea(const QImage& ABefore, const QImage& AAfter, const QRect& AWithin) {
  QRect changed;
  const QRect area = AWithin.intersected(ABefore.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (ABefore.pixel(x, y) != AAfter.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  return changed;
}

// Pixels inside an area that a test's colour rule accepts.
inline int64_t CountPixels(const QImage& AImage, const QRect& AArea,
                           const std::function<bool(QRgb)>& AAccept) {
  int64_t count = 0;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += AAccept(AImage.pixel(x, y)) ? 1 : 0;
  return count;
}

// The caption a ribbon item shows for the window's action of a kind.
template <typename TAction>
QString CaptionOf(TFormTabulara& AForm) {
  for (const auto& action : AForm.ActionList().Actions())
    if (dynamic_cast<TAction*>(action.get()) != nullptr) return dxActionCaption(action->Caption());
  ADD_FAILURE() << "no such action";
  return {};
}

// The program's window as the test found it on its display.
struct TProgramWindow {
  QString Id;
  QRect Bounds;
};

class TTabularaGuiTest : public office_testing::TdxProgramGuiTestBase {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      // Lives to the end of the process, as the program's does.
      new office_testing::TdxTestApplication("tabulara_gui_tests");
    }
    dxSpreadSheetFormulaEngineInitialize();
    dxSpreadSheetRegisterXLSXFormats();
    RegisterTabularaTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  }

  void SetUp() override {
    if (!FindTools()) GTEST_SKIP() << kMissingTools;
    ASSERT_TRUE(Scratch.isValid());
    StartDisplay();
    // The cells' editor takes typed text at a hand's pace.
    TypeDelayMs = 40;
  }

  void TearDown() override {
    Layout.reset();
    StopProcess(Program.get());
    StopProcess(Server.get());
  }

  QProcessEnvironment Environment() const override {
    QProcessEnvironment environment = TdxProgramGuiTestBase::Environment();
    // One device pixel per logical pixel at 96 dpi, as the window made in the test has them.
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    // The program's locale (LANG, the others cleared) when a test sets one.
    if (!ProgramLocale.isEmpty()) {
      environment.remove(QStringLiteral("LC_ALL"));
      environment.remove(QStringLiteral("LC_NUMERIC"));
      environment.remove(QStringLiteral("LC_TIME"));
      environment.insert(QStringLiteral("LANG"), ProgramLocale);
    }
    return environment;
  }

  // A workbook file written by our own writer: one sheet, filled by AFill.
  QString WriteBook(const QString& AName, const std::function<void(TdxSpreadSheet&)>& AFill) {
    TdxSpreadSheet book;
    AFill(book);
    const QString path = Scratch.filePath(AName);
    book.SaveToFile(FromQ(path));
    return path;
  }

  // A file of the scratch folder holding ABytes (a CSV as another program wrote it); its path.
  QString WriteScratchFile(const QString& AName, const QByteArray& ABytes) {
    const QString path = Scratch.filePath(AName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ABytes) != ABytes.size())
      ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
  }

  // Ctrl+S over the opened CSV, which the program first says keeps the active sheet only: the
  // file's bytes once they differ from AOld, without UTF-8's mark the writer puts first.
  QByteArray SaveCsv(const TProgramWindow& AWindow, const QString& AFile, const QByteArray& AOld) {
    const QStringList before = VisibleWindows();
    Key(AWindow.Id, {QStringLiteral("ctrl+s")});
    if (!WaitForWindowBeyond(before)) {
      ADD_FAILURE() << "no word that the CSV keeps one sheet";
      return {};
    }
    Key({QStringLiteral("Return")});
    QByteArray saved;
    const bool written = WaitUntil(
        [&] {
          QFile csv(AFile);
          if (!csv.open(QIODevice::ReadOnly)) return false;
          saved = csv.readAll();
          return !saved.isEmpty() && saved != AOld;
        },
        20000, 100);
    EXPECT_TRUE(written) << "the CSV was not saved";
    if (saved.startsWith("\xEF\xBB\xBF")) saved.remove(0, 3);
    return saved;
  }

  // Starts the program on AFile (a new workbook without one) and waits for its window, painted
  // and focused.
  TProgramWindow StartOn(const QString& AFile) {
    Program = std::make_unique<QProcess>();
    Program->setProcessEnvironment(Environment());
    Program->setProcessChannelMode(QProcess::ForwardedChannels);
    Program->start(QStringLiteral(OFFICE_TABULARA), AFile.isEmpty() ? QStringList() : QStringList{AFile});
    if (!Program->waitForStarted(10000)) {
      ADD_FAILURE() << "the program did not start";
      return {};
    }
    const QString pattern =
        AFile.isEmpty()
            ? QStringLiteral("^%1 - Gridora$").arg(ToQ(platform::GetResourceString(sTabularaNewDocument)))
            : QStringLiteral("^%1 - Gridora$").arg(QRegularExpression::escape(QFileInfo(AFile).fileName()));
    TProgramWindow window;
    window.Id = WaitForWindow(pattern);
    if (window.Id.isEmpty()) {
      ADD_FAILURE() << "no window \"" << pattern.toStdString() << "\" appeared; the program "
                    << (Program->state() == QProcess::Running ? "runs" : "ended") << " and shows "
                    << WindowNames().join(QStringLiteral(", ")).toStdString();
      return {};
    }
    window.Bounds = Geometry(window.Id);
    bool painted = false;
    WaitForPaintedWindow(window.Bounds, &painted);
    if (!painted) ADD_FAILURE() << "the window was never painted";
    Focus(window.Id);
    return window;
  }

  // The names of the program's visible windows, for a failure's message.
  QStringList WindowNames() { return TdxProgramGuiTestBase::WindowNames(Program->processId()); }

  using TdxProgramGuiTestBase::Click;
  using TdxProgramGuiTestBase::Drag;
  using TdxProgramGuiTestBase::MoveTo;
  void MoveTo(const TProgramWindow& AWindow, const QPoint& AAt) { MoveTo(AWindow.Id, AAt); }
  void Click(const TProgramWindow& AWindow, const QPoint& AAt, int AButton = 1) {
    Click(AWindow.Id, AAt, AButton);
  }
  // A press at AFrom, moves in small steps to ATo and a release there, as a hand drags.
  void Drag(const TProgramWindow& AWindow, const QPoint& AFrom, const QPoint& ATo) {
    Drag(AWindow.Id, AFrom, ATo);
  }

  // The window's part of the screen once it has settled.
  QImage Shot(const TProgramWindow& AWindow) { return WindowShot(AWindow.Bounds); }
  // The window's part of the screen read both ways: plain, and as the server packs some windows'
  // pixels (a window shown over another is not black beyond its packed part, so a test that knows
  // what the window shows takes the reading that matches).
  std::pair<QImage, QImage> PlainAndPackedShots(const TProgramWindow& AWindow) {
    const std::optional<QByteArray> dump = SettledScreenDump();
    if (!dump) return {};
    const QImage screen = office_testing::ReadXwd(*dump);
    if (screen.isNull() || !screen.rect().contains(AWindow.Bounds)) return {};
    return {screen.copy(AWindow.Bounds), office_testing::ReadPackedWindow(*dump, AWindow.Bounds)};
  }
  // The program's visible windows (its main window, dialogs, menus).
  QStringList VisibleWindows() { return ProcessWindows(Program->processId()); }
  // Clicks at AAt and waits for a window that was not there before (the menu or dialog the click
  // opens) to be shown; false when none came within 20 seconds.
  bool ClickAndWaitForWindow(const TProgramWindow& AWindow, const QPoint& AAt, int AButton = 1) {
    const QStringList before = VisibleWindows();
    Click(AWindow, AAt, AButton);
    return WaitForWindowBeyond(before);
  }
  // Waits for a window of the program that ABefore did not list, and for the screen to settle
  // with it (a menu takes the keyboard as it maps); false after 20 seconds.
  bool WaitForWindowBeyond(const QStringList& ABefore) {
    if (TdxProgramGuiTestBase::WaitForWindowBeyond(Program->processId(), ABefore).isEmpty()) return false;
    SettledScreenDump();
    return true;
  }

  // Another visible window of the program than AExcept (a dialog or a menu), waited for.
  QString OtherWindow(const QString& AExcept, int ATimeoutMs = 20000) {
    QString found;
    WaitUntil(
        [&] {
          for (const QString& id :
               SearchWindows({QStringLiteral("--pid"), QString::number(Program->processId()),
                              QStringLiteral("--name"), QStringLiteral(".")}))
            if (id != AExcept) found = id;
          return !found.isEmpty();
        },
        ATimeoutMs, 100);
    return found;
  }

  // Reads AFile until ACheck accepts the workbook (the program renames a complete file over the
  // old one, so a read sees either); false when it never did within 20 seconds.
  bool WaitForSaved(const QString& AFile, const std::function<bool(TdxSpreadSheet&)>& ACheck) {
    return WaitUntil(
        [&] {
          try {
            TdxSpreadSheet book;
            book.LoadFromFile(FromQ(AFile));
            return ACheck(book);
          } catch (const std::exception&) {
            return false;  // not written yet
          }
        },
        20000, 100);
  }

  // The program's window made here at the size of the one on the display, on the same file and
  // with the same ribbon tab active: where it has an item, the program has it too.
  TFormTabulara& LayoutOf(const TProgramWindow& AWindow, const QString& AFile, int ARibbonTab = 1) {
    if (Layout == nullptr) {
      qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("layout-config")).toUtf8());
      qputenv("XDG_DATA_HOME", Scratch.filePath(QStringLiteral("layout-data")).toUtf8());
      Layout = std::make_unique<TFormTabulara>();
      Layout->OnMessage = [](const QString&, QMessageBox::Icon) {};
      Layout->LoadDocumentFromFile(FromQ(AFile));
      Layout->resize(AWindow.Bounds.size());
      Layout->show();
    }
    Layout->Ribbon().SetActiveTab(ARibbonTab);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    return *Layout;
  }

  // The centre of a ribbon tab's caption in the window.
  static QPoint RibbonTabCentre(TFormTabulara& AForm, const QString& ACaption) {
    for (QTabBar* bar : AForm.Ribbon().findChildren<QTabBar*>())
      for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == ACaption) return bar->mapTo(&AForm, bar->tabRect(i).center());
    ADD_FAILURE() << "no ribbon tab " << ACaption.toStdString();
    return {};
  }
  // A ribbon group by its tab's and its own captions.
  static TdxRibbonGroup* RibbonGroup(TFormTabulara& AForm, const QString& ATab, const QString& AGroup) {
    TdxRibbonTab* tab = AForm.Ribbon().FindTab(ATab);
    return tab != nullptr ? tab->FindGroup(AGroup) : nullptr;
  }
  // Where a folded group's button is in the window, and where its drop-down stands below it.
  static QRect FoldedGroupButton(TFormTabulara& AForm, TdxRibbonGroup& AGroup) {
    QToolButton& button = AGroup.FoldedButton();
    return QRect(button.mapTo(&AForm, QPoint(0, 0)), button.size());
  }
  // A group the window is too narrow for is one button: a click on it drops the group's items
  // down, where RibbonItemCentre then finds them. Nothing for a group that is not folded.
  void OpenFoldedGroup(const TProgramWindow& AWindow, TFormTabulara& ALayout, const QString& ATab,
                       const QString& AGroup) {
    TdxRibbonGroup* group = RibbonGroup(ALayout, ATab, AGroup);
    if (group == nullptr || !group->Folded()) return;
    ASSERT_TRUE(ClickAndWaitForWindow(AWindow, FoldedGroupButton(ALayout, *group).center()))
        << "the folded group " << AGroup.toStdString() << " opened nothing";
  }
  // The centre of a button of a ribbon group by its caption; in a folded group, where it stands in
  // the group's drop-down once that is open (see OpenFoldedGroup).
  static QPoint RibbonItemCentre(TFormTabulara& AForm, const QString& ATab, const QString& AGroup,
                                 const QString& ACaption) {
    TdxRibbonGroup* group = RibbonGroup(AForm, ATab, AGroup);
    if (group != nullptr)
      for (QToolButton* button : group->Items()) {
        if (button->text() != ACaption) continue;
        if (!group->Folded()) return button->mapTo(&AForm, button->rect().center());
        group->ShowDropDown();  // laid out as the program lays it out
        const QPoint at = FoldedGroupButton(AForm, *group).bottomLeft() + QPoint(0, 1) +
                          button->mapTo(&group->DropDown(), button->rect().center());
        group->DropDown().hide();
        return at;
      }
    ADD_FAILURE() << "no ribbon item " << ACaption.toStdString() << " in " << AGroup.toStdString();
    return {};
  }
  // Where a rectangle of the sheet (pixels from A1, as a floating object's bounds) is in the
  // window: less the layout's content origin, at 100 %.
  static QRect SheetRectInWindow(TFormTabulara& AForm, const TRect& ABounds) {
    TdxSpreadSheetWidget& widget = AForm.SpreadSheetWidget();
    TdxSpreadSheetTableViewInfo* layout = widget.Control().ActiveViewInfo();
    if (layout == nullptr) return {};
    layout->Validate();
    const TPoint origin = layout->ContentOrigin();
    return QRect(QPoint(ABounds.Left - origin.X, ABounds.Top - origin.Y) + widget.mapTo(&AForm, QPoint(0, 0)),
                 QSize(ABounds.Width(), ABounds.Height()));
  }
  // A cell's rectangle in the window, from the sheet's own layout.
  static QRect CellRect(TFormTabulara& AForm, int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetWidget& widget = AForm.SpreadSheetWidget();
    TdxSpreadSheetTableViewInfo* layout = widget.Control().ActiveViewInfo();
    if (layout == nullptr) return {};
    layout->Validate();
    const TRect cell = layout->GetCellBounds(ARow, AColumn);
    const QPoint origin = widget.mapTo(&AForm, QPoint(0, 0));
    return QRect(QPoint(cell.Left, cell.Top) + origin, QPoint(cell.Right - 1, cell.Bottom - 1) + origin);
  }

  std::unique_ptr<QProcess> Program;
  std::unique_ptr<TFormTabulara> Layout;
  QString ProgramLocale;
};

}  // namespace tabulara_gui
