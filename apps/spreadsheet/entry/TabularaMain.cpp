#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <exception>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/common/SplashScreen.h"
#include "apps/common/Updater.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "apps/spreadsheet/TabularaTexts.h"
#include "platform/core/Localizer.h"
#include "platform/core/TextTable.h"
#include "platform/core/UiThreadQueue.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

// With TABULARA_REPORT_FIRST_PAINT set, the program prints the monotonic clock (in nanoseconds)
// once the sheet has painted for the first time, and quits: the start-up benchmark reads it.
class TFirstPaintReporter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint && !FReported) {
      FReported = true;
      // Reported after the paint this event starts has finished.
      QTimer::singleShot(0, this, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(AObject, AEvent);
  }

 private:
  bool FReported = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabulara"));
  QApplication::setApplicationDisplayName(QStringLiteral("Gridora"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
  QApplication::setDesktopFileName(QStringLiteral("tabulara"));
  const bool reportFirstPaint = !qEnvironmentVariableIsEmpty("TABULARA_REPORT_FIRST_PAINT");

  // Work of other threads (the update check) reaches the window through the event loop.
  platform::UiThreadQueue& queue = platform::UiThreadQueue::Default();
  queue.SetWakeUp([] {
    QMetaObject::invokeMethod(
        qApp, [] { platform::UiThreadQueue::Default().Drain(); }, Qt::QueuedConnection);
  });
  queue.SetExceptionHandler([](std::exception_ptr AError) {
    try {
      std::rethrow_exception(AError);
    } catch (const std::exception& AException) {
      std::fprintf(stderr, "%s\n", AException.what());
    } catch (...) {
    }
  });

  RegisterTabularaTexts();
  platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  // The splash screen shows while the engines and the window are made; the window's first
  // showing fades it out.
  QPointer<TfrmSplashScreen> splash;
  if (!reportFirstPaint) {
    splash = new TfrmSplashScreen(dxDrawSplashPicture(
        QStringLiteral("Gridora"), dxToQString(platform::GetResourceString(sTabularaSplashSubtitle))));
    splash->OnTimerFade = [](TfrmSplashScreen& ASplash) { dxSplashScreenFadeStep(ASplash, 10); };
    splash->show();
    QApplication::processEvents();
  }

  // Formats and functions first: the window may open a file before it is shown.
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterXLSFormats();
  dxSpreadSheetRegisterODSFormats();
  dxSpreadSheetRegisterTextFormats();

  TFormTabulara window;
  window.SetSplashScreen(splash.data());
  TFirstPaintReporter reporter;
  if (reportFirstPaint) window.SpreadSheetWidget().installEventFilter(&reporter);
  // The first argument is the workbook to open; the others are ignored. A failure shows its
  // message before the window, which then shows the new workbook.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.LoadDocumentFromFile(dxFromQString(arguments.at(1)));
  window.showMaximized();
  if (!reportFirstPaint) window.Updater().StartAutomatic();
  const int result = QApplication::exec();
  queue.SetWakeUp(nullptr);
  return result;
}
