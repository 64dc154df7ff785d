#include "apps/common/WindowSettings.h"

#include <QSettings>

#include "apps/common/AppFolders.h"
#include "apps/common/Updater.h"
#include "platform/ui/qt/Ribbon.h"

void ReadRibbonSettings(const QSettings& ASettings, TdxRibbon& ARibbon) {
  ARibbon.SetActiveTab(ASettings.value(QStringLiteral("Ribbon/ActiveTab"), 1).toInt());
  ARibbon.SetMinimized(ASettings.value(QStringLiteral("Ribbon/Minimized"), false).toBool());
}

void WriteWindowSettings(QSettings& ASettings, const TdxRibbon& ARibbon, const TUpdater& AUpdater) {
  ASettings.setValue(QStringLiteral("Ribbon/ActiveTab"), ARibbon.ActiveTab());
  ASettings.setValue(QStringLiteral("Ribbon/Minimized"), ARibbon.Minimized());
  // Written out so that the update check can be found and changed.
  ASettings.setValue(QStringLiteral("Updates/Automatic"), AUpdater.AutomaticCheck());
  ASettings.setValue(QStringLiteral("Updates/Host"), dxToQString(AUpdater.Host()));
}
