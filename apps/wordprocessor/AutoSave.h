#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/String.h"

// A backup folder as the recovery window lists it: its name ("<document>.<guid>", a kept final
// one ends in "_final"), the document's file name, and the time and size of its newest backup.
struct TdxRecoveryEntry {
  QString FolderName;
  QString DocumentName;
  QDateTime LastBackup;
  qint64 Size = 0;  // of the newest backup, in bytes
  bool Final = false;
};

// The auto-save worker. While the user edits, the newest backup of the open document lives in a
// folder of its own inside the recovery folder: "<file name>.<guid>", holding one file named by
// a GUID in DOCX form. The document is serialised on the UI thread (OnTakeImage) at the moment a
// backup is asked for; the worker thread only writes files: first under a temporary name, then
// renamed, so that a crash mid-write never leaves a cut backup as the newest. Folders are made
// 0700 and files 0600, as they hold the user's text.
//
// Every public operation runs on the UI thread. Moving or deleting the current folder waits
// until a write in progress is done.
class TAutoSaveThread {
 public:
  // A backup is asked for after this many changes without one.
  static constexpr int32_t ChangesPerBackup = 1024;
  // More changes than this since the last save keep a final backup when the document closes.
  static constexpr int32_t ChangesForFinalBackup = 41;

  explicit TAutoSaveThread(const String& ARecoverFolder);
  ~TAutoSaveThread();
  TAutoSaveThread(const TAutoSaveThread&) = delete;
  TAutoSaveThread& operator=(const TAutoSaveThread&) = delete;

  // The document as DOCX bytes (an encrypted document stays encrypted); asked on the UI thread.
  std::function<std::vector<uint8_t>()> OnTakeImage;

  // A document was loaded or made: its backups go to a new folder named after ADocPath's file
  // name; an empty path keeps no backups. The change counts restart.
  void SetDoc(const String& ADocPath);
  // A backup of the recovery folder was opened: its folder becomes the current document's, so
  // that it is no longer offered while the document is open, and closing the document (saved or
  // not) deals with it as with any other document's backups; a crash leaves it offered again.
  // False, changing nothing, for a file that is no backup directly inside a backup folder.
  bool AdoptRecovered(const QString& ABackupFile);
  // The document was saved under ANewDocPath: when that file exists, the current folder (with
  // its backup) moves to a folder named after the new file.
  void ReSetDoc(const String& ANewDocPath);
  // One change of the content; past ChangesPerBackup a backup is asked for.
  void IncChanges();
  // The document was saved: nothing unsaved is left.
  void ResetChanges();
  // The timer's request (every 100 s, or [AutoSave] IntervalMs of VConfig.ini, at least 1000): a
  // backup when something changed since the last one and the worker is idle. True when one was
  // started. A backup is written under "<guid>.part" first and renamed.
  bool Run();
  // The document closes without being saved: after more than ChangesForFinalBackup changes since
  // the last save a final backup is written and its folder renamed to "<folder>_final";
  // otherwise the folder goes.
  void CloseDocUnsaved();
  // Waits until a write in progress is done.
  void WaitIdle();

  bool Busy() const;
  int32_t Changes() const { return FChanges; }
  int32_t ChangesSinceSave() const { return FChangesSinceSave; }
  // The folder of the current document's backups (it exists once the first backup is written);
  // empty when the document keeps none.
  QString CurrentFolder() const;
  QString LastBackup() const;
  const QString& BasePath() const { return FBasePath; }

  // The recovery window's services. The entries of the recovery folder (folders without a
  // backup are deleted on the way; links are skipped), in name order; the folders of documents
  // open in another running instance are no entries, and deleting leaves them.
  std::vector<TdxRecoveryEntry> ListBackups();
  // How many entries are not kept finals: those bring the recovery window up at start.
  static int32_t CountUnfinished(const std::vector<TdxRecoveryEntry>& AEntries);
  // Deletes one entry's folder (a name with a separator or "." / ".." is refused).
  bool DeleteDoc(const QString& AFolderName);
  // Empties the recovery folder; links inside it are removed, never followed.
  void DeleteAll();
  // The newest complete backup file of an entry's folder; empty when it has none.
  QString NewestBackupFile(const QString& AFolderName) const;
  // Whether APath lies inside the recovery folder, compared after resolving links and "..".
  bool IsInRecoveryFolder(const QString& APath) const;

  // A fresh GUID as eleven lower-case hexadecimal numbers without leading zeros.
  static QString GuidText();
  // "<document name>.<guid>", the document name cut (never inside a character) so that the
  // folder's name with "_final" fits a file system's 255-byte name limit.
  static QString BackupFolderName(const QString& ADocumentName, const QString& AGuid);
  // The document's file name of a backup folder's name: the name without its last extension.
  static QString DocumentNameOfFolder(const QString& AFolderName);

 private:
  struct TJob {
    std::vector<uint8_t> Image;
    QString Folder;
  };
  void Execute();
  void WriteBackup(const TJob& AJob);
  void StartBackup();
  void WaitIdleLocked(std::unique_lock<std::mutex>& ALock);
  // Marks AFolder as this instance's while the document's backups go there (under FLock).
  void HoldFolderLocked(const QString& AFolder);

  QString FBasePath;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::condition_variable FDone;
  std::optional<TJob> FJob;  // the backup handed to the worker, under FLock
  bool FBusy = false;        // a backup is being written, under FLock
  bool FTerminated = false;  // under FLock
  QString FCurFolder;        // under FLock
  QString FLastBackup;       // under FLock
  // The lock inside the current folder that tells other instances it is no crash's leftover,
  // under FLock.
  std::unique_ptr<QLockFile> FOwnerLock;
  int32_t FChanges = 0;           // since the last backup; UI thread only
  int32_t FChangesSinceSave = 0;  // since the document was loaded, made or saved; UI thread only
  std::thread FThread;
};
