#include "apps/common/AppFolders.h"

#include <QDir>

namespace {

// ABaseVariable's folder when it is absolute, else AFallback under the home folder.
String AppFolderUnder(const char* ABaseVariable, const char* AFallback) {
  QString base = qEnvironmentVariable(ABaseVariable);
  if (base.isEmpty() || QDir::isRelativePath(base)) {
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || QDir::isRelativePath(home)) return {};
    base = home + QLatin1Char('/') + QLatin1String(AFallback);
  }
  const QString folder = QDir::cleanPath(base + QLatin1String("/Stelvane"));
  if (!QDir().mkpath(folder)) return {};
  return dxFromQString(folder);
}

}  // namespace

String dxAppConfigFolder() { return AppFolderUnder("XDG_CONFIG_HOME", ".config"); }

String dxAppDataFolder() { return AppFolderUnder("XDG_DATA_HOME", ".local/share"); }
