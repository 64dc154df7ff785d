#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/common/SplashScreen.h"
#include "apps/common/Updater.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoStartup.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Localizer.h"
#include "platform/core/TextTable.h"
#include "platform/core/UiThreadQueue.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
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

  RegisterVellumoTexts();
  platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  // The splash screen shows while the engine and the window are made; the window's first
  // showing fades it out.
  QPointer<TfrmSplashScreen> splash = new TfrmSplashScreen(dxDrawSplashPicture(
      QStringLiteral("Scrivora"), dxToQString(platform::GetResourceString(sVellumoSplashSubtitle))));
  splash->OnTimerFade = [](TfrmSplashScreen& ASplash) { dxSplashScreenFadeStep(ASplash, 16); };
  splash->show();
  QApplication::processEvents();

  // Formats and commands before the control is made: it copies the command table.
  dxVellumoInitializeEngine();
  // Documents that hyphenate automatically break English words by these patterns.
  const String hyphenationError = dxVellumoLoadHyphenation(
      dxVellumoHyphenationDictionary(dxFromQString(QCoreApplication::applicationDirPath())));
  if (!hyphenationError.empty()) std::fprintf(stderr, "%s\n", platform::ToUtf8(hyphenationError).c_str());

  TFormVellumo window;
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
