#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <exception>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/common/SplashScreen.h"
#include "apps/common/ToolkitTranslations.h"
#include "apps/common/Updater.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoStartup.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Localizer.h"
#include "platform/core/TextTable.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/ui/Clipboard.h"
#include "richedit/control/qt/FileDialogs.h"
#include "richedit/control/qt/GuardedEvents.h"
#include "richedit/model/editing/DataObject.h"

namespace {

// The last net under the event loop. The editor, its rulers, its menus and the window run what
// they are told through the editor's runner, which takes a failed edit back; an error that
// escapes some other widget's handler (a toolkit frame between it and here) would still end the
// program with the document unsaved. It is reported instead and the loop goes on.
class TVellumoApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* AReceiver, QEvent* AEvent) override {
    try {
      return QApplication::notify(AReceiver, AEvent);
    } catch (const std::exception& AError) {
      Report(QString::fromUtf8(AError.what()), AEvent);
    } catch (...) {
      Report(QString(), AEvent);
    }
    return false;
  }

 private:
  void Report(const QString& AText, const QEvent* AEvent) {
    std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
    // Only a user's action is answered with a message, one at a time: a paint would fail again
    // under the message box.
    if (FReporting || AEvent == nullptr || !dxIsUserActionEvent(AEvent->type())) return;
    FReporting = true;
    QMessageBox::critical(activeWindow(), applicationDisplayName(), AText);
    FReporting = false;
  }

  bool FReporting = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  TVellumoApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vellumo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Scrivora"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
  QApplication::setDesktopFileName(QStringLiteral("vellumo"));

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

  dxInstallToolkitTranslations(application);
  RegisterVellumoTexts();
  platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  // The splash screen shows while the engine and the window are made; the window's first
  // showing fades it out.
  QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen(dxDrawSplashPicture(
      QStringLiteral("Scrivora"), dxToQString(platform::GetResourceString(sVellumoSplashSubtitle))));
  splash->OnTimerFade = [](TfrmSplashScreen& ASplash) { dxSplashScreenFadeStep(ASplash, 16); };
  splash->show();
  QApplication::processEvents();

  // The engine's open and save dialogs (a picture to insert, the control's own Open and Save As):
  // the toolkit's widget dialogs, the same on every desktop.
  InstallQtImportExportUserInterface().SetUseNativeDialogs(false);
  // Formats and commands before the control is made: it copies the command table.
  dxVellumoInitializeEngine();
  // Copy and paste go through the desktop's clipboard, to and from every other program (and
  // every other window of this one).
  TdxDataObjectFormats::SetClipboard(&platform::SystemClipboard());
  // Documents that hyphenate automatically break English and Russian words by these patterns.
  const String programFolder = dxFromQString(QCoreApplication::applicationDirPath());
  const String hyphenationError = dxVellumoLoadHyphenation(
      dxVellumoHyphenationDictionary(programFolder), dxVellumoRussianHyphenationDictionary(programFolder));
  if (!hyphenationError.empty()) std::fprintf(stderr, "%s\n", platform::ToUtf8(hyphenationError).c_str());

  TFormVellumo window;
  // SIGTERM (a session's end, a plain kill) ends the program as a close does, without asking: the
  // handler only writes a byte, which the event loop reads.
  static int terminationPipe[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) == 0) {
    struct sigaction action {};
    action.sa_handler = [](int) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t written = ::write(terminationPipe[0], &byte, 1);
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    auto* notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
      notifier->setEnabled(false);
      char byte = 0;
      [[maybe_unused]] const ssize_t read = ::read(terminationPipe[1], &byte, 1);
      window.Terminate();
    });
  }
  window.SetSplashScreen(splash.data());
  window.showMaximized();
  const QStringList arguments = QApplication::arguments().mid(1);
  // The first showing's work runs once the window is on the screen: the recovery window is
  // modal over it.
  QTimer::singleShot(0, &window, [&window, arguments] { window.Prepare(arguments); });
  window.Updater().StartAutomatic();
  const int result = QApplication::exec();
  queue.SetWakeUp(nullptr);
  return result;
}
