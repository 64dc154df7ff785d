#include "apps/wordprocessor/FormRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLockFile>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/AutoSave.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"

namespace {

QString RecoveryText(const platform::ResourceString& AText) {
  return dxToQString(platform::GetResourceString(AText));
}

}  // namespace

TFrameR::TFrameR(QWidget* AParent, const QString& AFolderName, const QString& ADocumentName,
                 const QString& ALastTime, const QString& ASize)
    : QFrame(AParent), FFolderName(AFolderName) {
  // Qt object names are free text; the GUID keeps them apart as the original components were.
  setObjectName(QStringLiteral("Fr") + TAutoSaveThread::GuidText());
  setFixedHeight(79);
  setMinimumWidth(560);
  auto* layout = new QHBoxLayout(this);
  auto* texts = new QVBoxLayout();
  FHeader = new QLabel(this);
  QFont headerFont = FHeader->font();
  headerFont.setBold(true);
  headerFont.setPointSizeF(headerFont.pointSizeF() * 1.2);
  FHeader->setFont(headerFont);
  FHeader->setText(QFontMetrics(headerFont).elidedText(ADocumentName, Qt::ElideRight, 420));
  FHeader->setToolTip(ADocumentName);
  texts->addWidget(FHeader);
  auto* time = new QHBoxLayout();
  time->addWidget(new QLabel(RecoveryText(sVellumoRecoveryBackupTime), this));
  FTime = new QLabel(ALastTime, this);
  time->addWidget(FTime);
  time->addStretch(1);
  texts->addLayout(time);
  auto* size = new QHBoxLayout();
  size->addWidget(new QLabel(RecoveryText(sVellumoRecoverySize), this));
  FSize = new QLabel(ASize, this);
  size->addWidget(FSize);
  size->addStretch(1);
  texts->addLayout(size);
  layout->addLayout(texts, 1);
  FDelete = new QPushButton(RecoveryText(sVellumoRecoveryDelete), this);
  FOpen = new QPushButton(RecoveryText(sVellumoRecoveryOpen), this);
  layout->addWidget(FDelete);
  layout->addWidget(FOpen);
}

void TFrameR::enterEvent(QEnterEvent* AEvent) {
  QFrame::enterEvent(AEvent);
  FHighlighted = true;
  update();
}

void TFrameR::leaveEvent(QEvent* AEvent) {
  QFrame::leaveEvent(AEvent);
  FHighlighted = false;
  update();
}

void TFrameR::paintEvent(QPaintEvent* AEvent) {
  QPainter painter(this);
  painter.fillRect(rect(), FHighlighted ? QColor(254, 255, 242) : QColor(Qt::white));
  painter.end();
  QFrame::paintEvent(AEvent);
}

TFormRecovery::TFormRecovery(TAutoSaveThread& AAutoSave, QWidget* AParent)
    : QDialog(AParent), FAutoSave(AAutoSave) {
  setWindowTitle(RecoveryText(sVellumoRecoveryCaption));
  setMinimumSize(600, 400);
  resize(748, 427);
  auto* layout = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  FList = new QWidget(scroll);
  FListLayout = new QVBoxLayout(FList);
  FListLayout->setAlignment(Qt::AlignTop);
  scroll->setWidget(FList);
  layout->addWidget(scroll, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* deleteAll = new QPushButton(RecoveryText(sVellumoRecoveryDeleteAll), this);
  auto* cancel = new QPushButton(RecoveryText(sVellumoRecoveryPostpone), this);
  buttons->addWidget(deleteAll);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(deleteAll, &QPushButton::clicked, this, [this] { btnDeleteAllClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  OnShowModal = [](TFormRecovery& AForm) {
    if (AForm.parentWidget() != nullptr) {
      const QRect owner = AForm.parentWidget()->frameGeometry();
      AForm.move(owner.center() - AForm.rect().center());
    }
    AForm.exec();
  };
  OnStartInstance = [](const QString& AFile) {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {AFile});
  };
}

QString TFormRecovery::FormatBackupTime(const QDateTime& ATime) {
  const QString separator = dxToQString(String(1, platform::FormatSettings::Default().DateSeparator));
  return ATime.toLocalTime().toString(QStringLiteral("dd") + separator + QStringLiteral("MM") + separator +
                                      QStringLiteral("yyyy hh:mm"));
}

QString TFormRecovery::FormatBackupSize(qint64 ABytes) {
  if (ABytes < 1024)
    return dxToQString(platform::Format(platform::GetResourceString(sVellumoRecoverySizeBytes),
                                        {static_cast<int32_t>(std::max<qint64>(ABytes, 0))}));
  const bool megabytes = ABytes >= 1024 * 1024;
  const double value = static_cast<double>(ABytes) / (megabytes ? 1024.0 * 1024.0 : 1024.0);
  QString number = QString::number(value, 'f', 1);
  number.replace(QLatin1Char('.'), QChar(platform::FormatSettings::Default().DecimalSeparator));
  return dxToQString(platform::Format(
      platform::GetResourceString(megabytes ? sVellumoRecoverySizeMegabytes : sVellumoRecoverySizeKilobytes),
      {dxFromQString(number)}));
}

QString TFormRecovery::LockFilePath() const {
  return QFileInfo(FAutoSave.BasePath()).absolutePath() + QStringLiteral("/Vellumo_recovery_shows.lock");
}

void TFormRecovery::clearTable() {
  for (TFrameR* entry : Entries()) delete entry;
}

void TFormRecovery::addRecovery(const TdxRecoveryEntry& AEntry, const QString& ALastTime) {
  auto* entry =
      new TFrameR(FList, AEntry.FolderName, AEntry.DocumentName, ALastTime, FormatBackupSize(AEntry.Size));
  FListLayout->addWidget(entry);
  connect(&entry->DeleteButton(), &QPushButton::clicked, this, [this, entry] { DeleteEntry(*entry); });
  connect(&entry->OpenButton(), &QPushButton::clicked, this, [this, entry] { OpenEntry(*entry); });
}

std::vector<TFrameR*> TFormRecovery::Entries() const {
  std::vector<TFrameR*> entries;
  for (QObject* child : FList->children())
    if (auto* entry = dynamic_cast<TFrameR*>(child)) entries.push_back(entry);
  return entries;
}

bool TFormRecovery::Offer(bool AForce) {
  clearTable();
  const std::vector<TdxRecoveryEntry> entries = FAutoSave.ListBackups();
  for (const TdxRecoveryEntry& entry : entries) addRecovery(entry, FormatBackupTime(entry.LastBackup));
  // The first entry's Open button has the focus: Enter opens it.
  if (const std::vector<TFrameR*> shown = Entries(); !shown.empty()) {
    shown.front()->OpenButton().setDefault(true);
    shown.front()->OpenButton().setFocus();
  }
  if (AForce) {
    OnShowModal(*this);
    return true;
  }
  // Kept finals alone do not bring the window up.
  if (TAutoSaveThread::CountUnfinished(entries) == 0) return false;
  // One instance at a time shows the window; a lock left by a dead process counts as free.
  QLockFile lock(LockFilePath());
  if (!lock.tryLock(0)) return false;
  OnShowModal(*this);
  lock.unlock();
  return true;
}

void TFormRecovery::btnDeleteAllClick() {
  FAutoSave.DeleteAll();
  clearTable();
  close();
}

void TFormRecovery::btnCancelClick() { close(); }

void TFormRecovery::OpenEntry(TFrameR& AEntry) {
  const QString file = FAutoSave.NewestBackupFile(AEntry.FolderName());
  if (file.isEmpty()) return;
  OnStartInstance(file);
}

void TFormRecovery::DeleteEntry(TFrameR& AEntry) {
  FAutoSave.DeleteDoc(AEntry.FolderName());
  // Out of the list at once; freed once its button's click has returned.
  AEntry.hide();
  AEntry.setParent(nullptr);
  AEntry.deleteLater();
}
