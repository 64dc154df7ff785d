#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TAutoSaveThread;
struct TdxRecoveryEntry;

// One backup in the recovery window: the document's name (shortened with an ellipsis, the whole
// name as its hint), the time and the size of the backup, and the Delete and Open buttons. The mouse over it
// paints it light yellow.
class TFrameR : public QFrame {
 public:
  TFrameR(QWidget* AParent, const QString& AFolderName, const QString& ADocumentName,
          const QString& ALastTime, const QString& ASize = QString());

  const QString& FolderName() const { return FFolderName; }
  QLabel& Header() const { return *FHeader; }
  QLabel& TimeLabel() const { return *FTime; }
  QLabel& SizeLabel() const { return *FSize; }
  QPushButton& DeleteButton() const { return *FDelete; }
  QPushButton& OpenButton() const { return *FOpen; }
  bool Highlighted() const { return FHighlighted; }

 protected:
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QString FFolderName;
  QLabel* FHeader;
  QLabel* FTime;
  QLabel* FSize;
  QPushButton* FDelete;
  QPushButton* FOpen;
  bool FHighlighted = false;
};

// The recovery window "Восстановление документов" (the window system adds the program's name): the backups of
// the recovery folder, each with Delete and Open, "Удалить все" and "Отложить". Open starts a new instance of
// the program on the entry's newest backup (no shell between, the path one argument).
class TFormRecovery : public QDialog {
 public:
  TFormRecovery(TAutoSaveThread& AAutoSave, QWidget* AParent);

  // Lists the backups (docRecover): with AForce the window shows in any case; otherwise only when
  // a backup that is no kept final exists and no other instance of the program shows the window
  // at the moment (a lock file beside the recovery folder). True when the window was shown.
  bool Offer(bool AForce);
  void clearTable();
  void addRecovery(const TdxRecoveryEntry& AEntry, const QString& ALastTime);
  std::vector<TFrameR*> Entries() const;
  // The time of a backup as the entries show it ("dd/mm/yyyy hh:mm" with the locale's separator).
  static QString FormatBackupTime(const QDateTime& ATime);
  // The size of a backup as the entries show it: bytes below 1 KB, else KB (MB from 1 MB) with
  // one decimal and the locale's separator.
  static QString FormatBackupSize(qint64 ABytes);

  // Replaceable for tests: showing the window modally, and starting the program on a file (by
  // default the program's own executable through QProcess::startDetached).
  std::function<void(TFormRecovery&)> OnShowModal;
  std::function<bool(const QString& AFile)> OnStartInstance;
  // Where the lock that lets one instance at a time show the window lives.
  QString LockFilePath() const;

  void btnDeleteAllClick();
  void btnCancelClick();
  void OpenEntry(TFrameR& AEntry);
  void DeleteEntry(TFrameR& AEntry);

 private:
  TAutoSaveThread& FAutoSave;
  QWidget* FList;
  QVBoxLayout* FListLayout;
};
