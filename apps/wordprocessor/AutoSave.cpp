#include "apps/wordprocessor/AutoSave.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>
#include <system_error>

#include "apps/common/AppFolders.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A backup being written carries this suffix until it is complete.
const QString kPartialSuffix = QStringLiteral(".part");
const QString kFinalSuffix = QStringLiteral("_final");
// The lock an instance holds beside the folder of its open document's backups: "<folder>.lock".
const QString kOwnerLockSuffix = QStringLiteral(".lock");
// The longest file name (in UTF-8 bytes) the common file systems take.
constexpr qsizetype kMaxNameBytes = 255;

// Makes a folder readable by its owner only; an existing one is tightened too.
bool MakePrivateFolder(const QString& APath) {
  QDir dir;
  if (!dir.exists(APath) && !dir.mkpath(APath)) return false;
  return QFile::setPermissions(APath, kOwnerOnlyFolder);
}

// Removes a path without following links: a link goes, its target stays.
void RemoveTree(const QString& APath) {
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(APath.toStdString()), error);
}

// Whether a running instance (this one or another) holds the folder's owner lock; a lock left
// by a process that ended counts as none.
bool HeldByRunningInstance(const QString& AFolder) {
  QLockFile probe(AFolder + kOwnerLockSuffix);
  probe.setStaleLockTime(0);
  if (probe.tryLock(0)) {
    probe.unlock();
    return false;
  }
  return probe.error() == QLockFile::LockFailedError;
}

bool IsPlainName(const QString& AName) {
  return !AName.isEmpty() && AName != QLatin1String(".") && AName != QLatin1String("..") &&
         !AName.contains(QLatin1Char('/')) && !AName.contains(QChar(0));
}

}  // namespace

TAutoSaveThread::TAutoSaveThread(const String& ARecoverFolder) : FBasePath(dxToQString(ARecoverFolder)) {
  if (!FBasePath.isEmpty()) MakePrivateFolder(FBasePath);
  FThread = std::thread([this] { Execute(); });
}

TAutoSaveThread::~TAutoSaveThread() {
  {
    const std::lock_guard lock(FLock);
    FTerminated = true;
  }
  FWake.notify_all();
  FThread.join();
}

QString TAutoSaveThread::GuidText() {
  const QUuid guid = QUuid::createUuid();
  QString text =
      QString::number(guid.data1, 16) + QString::number(guid.data2, 16) + QString::number(guid.data3, 16);
  for (const uchar part : guid.data4) text += QString::number(part, 16);
  return text;
}

QString TAutoSaveThread::BackupFolderName(const QString& ADocumentName, const QString& AGuid) {
  QString name = ADocumentName;
  const qsizetype reserved = AGuid.toUtf8().size() + 1 + kFinalSuffix.toUtf8().size();
  while (!name.isEmpty() && name.toUtf8().size() + reserved > kMaxNameBytes) {
    name.chop(1);
    // Never half a surrogate pair.
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  }
  return name + QLatin1Char('.') + AGuid;
}

QString TAutoSaveThread::DocumentNameOfFolder(const QString& AFolderName) {
  const qsizetype dot = AFolderName.lastIndexOf(QLatin1Char('.'));
  return dot <= 0 ? AFolderName : AFolderName.left(dot);
}

bool TAutoSaveThread::Busy() const {
  const std::lock_guard lock(FLock);
  return FBusy;
}

QString TAutoSaveThread::CurrentFolder() const {
  const std::lock_guard lock(FLock);
  return FCurFolder;
}

QString TAutoSaveThread::LastBackup() const {
  const std::lock_guard lock(FLock);
  return FLastBackup;
}

void TAutoSaveThread::WaitIdleLocked(std::unique_lock<std::mutex>& ALock) {
  FDone.wait(ALock, [this] { return !FBusy; });
}

void TAutoSaveThread::WaitIdle() {
  std::unique_lock lock(FLock);
  WaitIdleLocked(lock);
}

void TAutoSaveThread::SetDoc(const String& ADocPath) {
  const QString name = QFileInfo(dxToQString(ADocPath)).fileName();
  std::unique_lock lock(FLock);
  // The previous document's write finishes into its own folder first.
  WaitIdleLocked(lock);
  FOwnerLock.reset();
  FCurFolder = name.isEmpty() || FBasePath.isEmpty()
                   ? QString()
                   : FBasePath + QLatin1Char('/') + BackupFolderName(name, GuidText());
  FLastBackup.clear();
  FChanges = 0;
  FChangesSinceSave = 0;
}

bool TAutoSaveThread::AdoptRecovered(const QString& ABackupFile) {
  if (FBasePath.isEmpty()) return false;
  const QFileInfo file(ABackupFile);
  const QString folderName = file.dir().dirName();
  if (!IsPlainName(folderName) || !file.isFile() || file.isSymLink() ||
      file.fileName().endsWith(kPartialSuffix))
    return false;
  const QString folder = FBasePath + QLatin1Char('/') + folderName;
  // Directly inside a backup folder of this recovery folder, compared after resolving links.
  const QFileInfo folderInfo(folder);
  if (folderInfo.isSymLink() || !folderInfo.isDir() ||
      QFileInfo(file.absolutePath()).canonicalFilePath() != folderInfo.canonicalFilePath() ||
      !IsInRecoveryFolder(folder))
    return false;
  std::unique_lock lock(FLock);
  WaitIdleLocked(lock);
  FCurFolder = folder;
  HoldFolderLocked(folder);
  // The next backup replaces the recovered one.
  FLastBackup = folder + QLatin1Char('/') + file.fileName();
  FChanges = 0;
  FChangesSinceSave = 0;
  return true;
}

void TAutoSaveThread::ReSetDoc(const String& ANewDocPath) {
  const QFileInfo file(dxToQString(ANewDocPath));
  if (!file.exists() || FBasePath.isEmpty()) return;
  std::unique_lock lock(FLock);
  WaitIdleLocked(lock);
  const QString folder = FBasePath + QLatin1Char('/') + BackupFolderName(file.fileName(), GuidText());
  if (!FCurFolder.isEmpty() && QFileInfo::exists(FCurFolder)) {
    FOwnerLock.reset();
    if (!QDir().rename(FCurFolder, folder)) {
      HoldFolderLocked(FCurFolder);
      return;
    }
    // The newest backup moved with its folder.
    if (!FLastBackup.isEmpty()) FLastBackup = folder + QLatin1Char('/') + QFileInfo(FLastBackup).fileName();
    HoldFolderLocked(folder);
  }
  FCurFolder = folder;
}

void TAutoSaveThread::HoldFolderLocked(const QString& AFolder) {
  const QString name = AFolder + kOwnerLockSuffix;
  if (FOwnerLock && FOwnerLock->fileName() == name && FOwnerLock->isLocked()) return;
  FOwnerLock = std::make_unique<QLockFile>(name);
  FOwnerLock->setStaleLockTime(0);
  FOwnerLock->tryLock(0);
}

void TAutoSaveThread::IncChanges() {
  ++FChanges;
  ++FChangesSinceSave;
  if (FChanges > ChangesPerBackup) Run();
}

void TAutoSaveThread::ResetChanges() {
  FChanges = 0;
  FChangesSinceSave = 0;
}

void TAutoSaveThread::StartBackup() {
  // The image is taken here, on the UI thread, so that the worker never reads the document.
  std::vector<uint8_t> image = OnTakeImage ? OnTakeImage() : std::vector<uint8_t>();
  FChanges = 0;
  {
    const std::lock_guard lock(FLock);
    FJob = TJob{std::move(image), FCurFolder};
    FBusy = true;
  }
  FWake.notify_all();
}

bool TAutoSaveThread::Run() {
  {
    const std::lock_guard lock(FLock);
    if (FTerminated || FBusy || FChanges == 0 || FCurFolder.isEmpty()) return false;
  }
  StartBackup();
  return true;
}

void TAutoSaveThread::CloseDocUnsaved() {
  std::unique_lock lock(FLock);
  WaitIdleLocked(lock);
  const QString folder = FCurFolder;
  if (folder.isEmpty()) return;
  if (FChangesSinceSave > ChangesForFinalBackup) {
    // The last changes since the newest backup (or all of them, when there is none yet).
    if (FChanges > 0 || FLastBackup.isEmpty()) {
      lock.unlock();
      StartBackup();
      lock.lock();
      WaitIdleLocked(lock);
    }
    // The folder is left for the next start to offer.
    FOwnerLock.reset();
    // A recovered final stays the final it was.
    if (!folder.endsWith(kFinalSuffix)) {
      const QString target = folder + kFinalSuffix;
      if (QFileInfo::exists(target)) RemoveTree(target);
      if (QFileInfo::exists(folder)) QDir().rename(folder, target);
    }
  } else if (QFileInfo::exists(folder)) {
    FOwnerLock.reset();
    RemoveTree(folder);
  }
  FOwnerLock.reset();
  FCurFolder.clear();
  FLastBackup.clear();
  FChanges = 0;
  FChangesSinceSave = 0;
}

void TAutoSaveThread::Execute() {
  for (;;) {
    TJob job;
    {
      std::unique_lock lock(FLock);
      FWake.wait(lock, [this] { return FTerminated || FJob.has_value(); });
      if (!FJob) break;  // terminated with nothing left to write
      job = std::move(*FJob);
      FJob.reset();
    }
    WriteBackup(job);
    {
      const std::lock_guard lock(FLock);
      FBusy = false;
    }
    FDone.notify_all();
  }
}

void TAutoSaveThread::WriteBackup(const TJob& AJob) {
  if (AJob.Folder.isEmpty() || AJob.Image.empty()) return;
  if (!MakePrivateFolder(FBasePath) || !MakePrivateFolder(AJob.Folder)) return;
  {
    const std::lock_guard lock(FLock);
    HoldFolderLocked(AJob.Folder);
  }
  const QString target = AJob.Folder + QLatin1Char('/') + GuidText();
  const QString partial = target + kPartialSuffix;
  QFile file(partial);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnlyFile)) return;
  const qint64 size = static_cast<qint64>(AJob.Image.size());
  const bool written =
      file.write(reinterpret_cast<const char*>(AJob.Image.data()), size) == size && file.flush();
  file.close();
  if (!written || !QFile::rename(partial, target)) {
    QFile::remove(partial);
    return;
  }
  QString previous;
  {
    const std::lock_guard lock(FLock);
    previous = FLastBackup;
    FLastBackup = target;
  }
  if (!previous.isEmpty() && previous != target) QFile::remove(previous);
}

QString TAutoSaveThread::NewestBackupFile(const QString& AFolderName) const {
  if (!IsPlainName(AFolderName) || FBasePath.isEmpty()) return {};
  const QDir folder(FBasePath + QLatin1Char('/') + AFolderName);
  QString newest;
  QDateTime newestTime;
  for (const QFileInfo& file :
       folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
    if (file.fileName().endsWith(kPartialSuffix)) continue;
    if (newest.isEmpty() || file.lastModified() > newestTime) {
      newest = file.absoluteFilePath();
      newestTime = file.lastModified();
    }
  }
  return newest;
}

std::vector<TdxRecoveryEntry> TAutoSaveThread::ListBackups() {
  std::vector<TdxRecoveryEntry> entries;
  if (FBasePath.isEmpty()) return entries;
  const QString current = CurrentFolder();
  const QDir base(FBasePath);
  for (const QFileInfo& folder :
       base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
    // The open document's own folder is no crash's leftover.
    if (folder.absoluteFilePath() == current) continue;
    // Nor is a document's that another running instance has open.
    if (HeldByRunningInstance(folder.absoluteFilePath())) continue;
    const QString newest = NewestBackupFile(folder.fileName());
    if (newest.isEmpty()) {
      RemoveTree(folder.absoluteFilePath());
      continue;
    }
    const QString name = folder.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString lastExtension = dot < 0 ? QString() : name.mid(dot);
    const QFileInfo backup(newest);
    entries.push_back({name, DocumentNameOfFolder(name), backup.lastModified(), backup.size(),
                       lastExtension.contains(kFinalSuffix)});
  }
  return entries;
}

int32_t TAutoSaveThread::CountUnfinished(const std::vector<TdxRecoveryEntry>& AEntries) {
  int32_t count = 0;
  for (const TdxRecoveryEntry& entry : AEntries)
    if (!entry.Final) ++count;
  return count;
}

bool TAutoSaveThread::DeleteDoc(const QString& AFolderName) {
  if (!IsPlainName(AFolderName) || FBasePath.isEmpty()) return false;
  const QString path = FBasePath + QLatin1Char('/') + AFolderName;
  std::unique_lock lock(FLock);
  WaitIdleLocked(lock);
  if (path == FCurFolder || HeldByRunningInstance(path)) return false;
  RemoveTree(path);
  return !QFileInfo::exists(path);
}

void TAutoSaveThread::DeleteAll() {
  if (FBasePath.isEmpty()) return;
  std::unique_lock lock(FLock);
  WaitIdleLocked(lock);
  // The recovery folder itself stays (it may be reached through a link of the user's); what is
  // inside it goes, links removed and not followed. Failures are ignored.
  const QDir base(FBasePath);
  for (const QFileInfo& entry :
       base.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    if (entry.absoluteFilePath() == FCurFolder) continue;
    // A document open in another running instance keeps its folder and the lock beside it.
    QString folder = entry.absoluteFilePath();
    if (!entry.isDir() && folder.endsWith(kOwnerLockSuffix)) folder.chop(kOwnerLockSuffix.size());
    const bool ownerLock = folder != entry.absoluteFilePath();
    if (!entry.isSymLink() && (entry.isDir() || ownerLock) && HeldByRunningInstance(folder)) continue;
    RemoveTree(entry.absoluteFilePath());
  }
  MakePrivateFolder(FBasePath);
}

bool TAutoSaveThread::IsInRecoveryFolder(const QString& APath) const {
  if (FBasePath.isEmpty()) return false;
  const QString base = QFileInfo(FBasePath).canonicalFilePath();
  const QString path = QFileInfo(APath).canonicalFilePath();
  return !base.isEmpty() && !path.isEmpty() && path.startsWith(base + QLatin1Char('/'));
}
