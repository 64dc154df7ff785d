#include "apps/common/QtFileDialogFilter.h"

#include <QStringList>

#include "apps/common/AppFolders.h"

QString dxFileDialogFilterToQt(const String& AFilter) {
  const QStringList parts = dxToQString(AFilter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    patterns.removeAll(QString());
    if (description.isEmpty() || patterns.isEmpty()) continue;
    if (description.endsWith(QLatin1Char(')')))
      entries << description;
    else
      entries << description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QLatin1String(";;"));
}
