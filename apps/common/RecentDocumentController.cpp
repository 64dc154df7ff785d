#include "apps/common/RecentDocumentController.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <algorithm>

#include "apps/common/AppFolders.h"

namespace {

// Files hold as many entries as a list may have; a damaged count reads no further than this.
constexpr int32_t kRecentListReadLimit = 1000;

TdxRecentDocumentItem MakeRecentItem(const QString& APath) {
  TdxRecentDocumentItem item;
  item.Caption = dxFromQString(QFileInfo(APath).fileName());
  item.Hint = dxFromQString(APath);
  const QStringList parts = APath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  item.Description = dxFromQString(parts.join(QStringLiteral(" » ")));
  return item;
}

const char* SectionName(bool ADocuments) { return ADocuments ? "RecentDocuments" : "RecentPaths"; }

// One spelling per file or folder, so that the same one never shows twice: absolute, without "."
// and ".." or doubled and trailing separators, and, while it exists, through no symbolic link (a
// folder opened by a link and by its own name is one folder).
QString NormalizedRecentPath(const QString& APath) {
  const QFileInfo info(QDir::cleanPath(QFileInfo(APath).absoluteFilePath()));
  if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty()) return canonical;
  // A file that is gone keeps its name in its folder's own spelling.
  const QString folder = QFileInfo(info.path()).canonicalFilePath();
  return folder.isEmpty() || info.fileName().isEmpty() ? info.filePath()
                                                       : QDir(folder).filePath(info.fileName());
}

}  // namespace

void TdxRibbonRecentDocumentsController::SetMaxCount(int32_t AValue) {
  FMaxCount = std::max(AValue, 1);
  Trim(FRecentDocuments);
  Trim(FRecentPaths);
  OnChanged.Invoke(*this);
}

void TdxRibbonRecentDocumentsController::SetPinned(bool ADocuments, int32_t AIndex, bool AValue) {
  std::vector<TdxRecentDocumentItem>& list = ADocuments ? FRecentDocuments : FRecentPaths;
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(list.size())) return;
  list[static_cast<size_t>(AIndex)].Pinned = AValue;
  OnChanged.Invoke(*this);
}

void TdxRibbonRecentDocumentsController::Trim(std::vector<TdxRecentDocumentItem>& AList) const {
  // Pinned entries go too: the limit holds for the whole list.
  if (AList.size() > static_cast<size_t>(FMaxCount)) AList.resize(static_cast<size_t>(FMaxCount));
}

void TdxRibbonRecentDocumentsController::AddOrMoveToTop(std::vector<TdxRecentDocumentItem>& AList,
                                                        const String& APath) {
  // Paths compare exactly once normalised: on this system two names in different letter case are
  // two files. Entries read from an older list are normalised on the way in too.
  const QString path = NormalizedRecentPath(dxToQString(APath));
  const String key = dxFromQString(path);
  auto found = std::find_if(AList.begin(), AList.end(),
                            [&](const TdxRecentDocumentItem& AItem) { return AItem.Hint == key; });
  TdxRecentDocumentItem item = found == AList.end() ? MakeRecentItem(path) : *found;
  if (found != AList.end()) AList.erase(found);
  AList.insert(AList.begin(), std::move(item));
  Trim(AList);
}

void TdxRibbonRecentDocumentsController::Add(const String& AFileName) {
  if (AFileName.empty()) return;
  // Kept absolute: a name relative to the folder the program was started in would open another
  // file, or none, from the next start's folder.
  const QFileInfo file(NormalizedRecentPath(dxToQString(AFileName)));
  AddOrMoveToTop(FRecentDocuments, dxFromQString(file.filePath()));
  AddOrMoveToTop(FRecentPaths, dxFromQString(file.path()));
  OnChanged.Invoke(*this);
}

void TdxRibbonRecentDocumentsController::LoadFromIniFile(const String& AFileName) {
  FRecentDocuments.clear();
  FRecentPaths.clear();
  const QString fileName = dxToQString(AFileName);
  if (QFileInfo(fileName).isFile()) {
    QSettings ini(fileName, QSettings::IniFormat);
    for (bool documents : {true, false}) {
      std::vector<TdxRecentDocumentItem>& list = documents ? FRecentDocuments : FRecentPaths;
      ini.beginGroup(QLatin1String(SectionName(documents)));
      const int32_t count =
          std::clamp(ini.value(QStringLiteral("Count"), 0).toInt(), 0, kRecentListReadLimit);
      // The oldest entry comes first: moving each to the top restores the saved order.
      for (int32_t i = 0; i < count; ++i) {
        const QString path = ini.value(QString::number(i)).toString();
        if (path.isEmpty()) continue;
        AddOrMoveToTop(list, dxFromQString(path));
        list.front().Pinned = ini.value(QString::number(i) + QLatin1String("Pinned"), false).toBool();
      }
      ini.endGroup();
    }
  }
  OnChanged.Invoke(*this);
}

bool TdxRibbonRecentDocumentsController::SaveToIniFile(const String& AFileName) const {
  QSettings ini(dxToQString(AFileName), QSettings::IniFormat);
  for (bool documents : {true, false}) {
    const std::vector<TdxRecentDocumentItem>& list = documents ? FRecentDocuments : FRecentPaths;
    ini.remove(QLatin1String(SectionName(documents)));
    ini.beginGroup(QLatin1String(SectionName(documents)));
    ini.setValue(QStringLiteral("Count"), static_cast<int>(list.size()));
    int32_t index = 0;
    for (auto item = list.rbegin(); item != list.rend(); ++item, ++index) {
      ini.setValue(QString::number(index), dxToQString(item->Hint));
      ini.setValue(QString::number(index) + QLatin1String("Pinned"), item->Pinned ? 1 : 0);
    }
    ini.endGroup();
  }
  ini.sync();
  return ini.status() == QSettings::NoError;
}
