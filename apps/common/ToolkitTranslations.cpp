#include "apps/common/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool dxInstallToolkitTranslations(QCoreApplication& AApplication) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  bool found = false;
  // "qtbase" holds the widgets' dialogs and buttons; "qt" is the catalogue that names the
  // toolkit's others, which some installations hold instead.
  for (const char* catalogue : {"qtbase", "qt"}) {
    auto* translator = new QTranslator(&AApplication);
    if (translator->load(russian, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
      AApplication.installTranslator(translator);
      found = true;
    } else {
      delete translator;
    }
  }
  return found;
}
