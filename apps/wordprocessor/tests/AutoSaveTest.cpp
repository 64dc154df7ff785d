#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/AutoSave.h"
#include "apps/wordprocessor/FormRecovery.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"

namespace {

// Owner, group and others (Qt's bits for the current user repeat the owner's).
constexpr QFileDevice::Permissions kPermissionBits = QFileDevice::Permissions(0x7077);

const ::testing::Environment* const VellumoAutoSaveApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// A worker over a scratch recovery folder whose document images are counted text.
class TAutoSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    Base = Scratch.filePath(QStringLiteral("Recovery"));
    Worker = std::make_unique<TAutoSaveThread>(dxFromQString(Base));
    Worker->OnTakeImage = [this] {
      ++Images;
      const std::string text = "image " + std::to_string(Images.load());
      return std::vector<uint8_t>(text.begin(), text.end());
    };
  }

  void Changes(int32_t ACount) {
    for (int32_t i = 0; i < ACount; ++i) Worker->IncChanges();
    Worker->WaitIdle();
  }
  // The only backup file of the current folder, read back.
  QByteArray OnlyBackup() const {
    const QStringList files = FilesIn(Worker->CurrentFolder());
    EXPECT_EQ(files.size(), 1) << files.join(u',').toStdString();
    if (files.size() != 1) return {};
    QFile file(Worker->CurrentFolder() + u'/' + files.first());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Makes an entry folder with one backup file, as a crashed instance leaves it.
  QString MakeEntry(const QString& AName, const QByteArray& AData = "data") const {
    QDir().mkpath(Base + u'/' + AName);
    QFile file(Base + u'/' + AName + QStringLiteral("/1a2b"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AData);
    return file.fileName();
  }

  QTemporaryDir Scratch;
  QString Base;
  std::unique_ptr<TAutoSaveThread> Worker;
  std::atomic<int> Images{0};
};

TEST_F(TAutoSaveTest, NoChangeWritesNothingAndTheRecoveryFolderIsPrivate) {
  Worker->SetDoc(u"/docs/report.docx");
  EXPECT_FALSE(Worker->Run());
  Worker->WaitIdle();
  EXPECT_EQ(Images, 0);
  EXPECT_TRUE(FoldersIn(Base).isEmpty());
  EXPECT_EQ(QFileInfo(Base).permissions() & kPermissionBits,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Without a document there is no folder to write to, changes or not.
  Worker->SetDoc(String());
  Worker->IncChanges();
  EXPECT_FALSE(Worker->Run());
  EXPECT_EQ(Images, 0);
}

TEST_F(TAutoSaveTest, ChangeCountTriggersOneBackupAndRestarts) {
  Worker->SetDoc(u"/docs/report.docx");
  Changes(1024);
  EXPECT_EQ(Images, 0) << "1024 changes are not yet enough";
  Changes(1);
  EXPECT_EQ(Images, 1);
  EXPECT_EQ(Worker->Changes(), 0) << "the count restarts with the image, on the UI thread";
  EXPECT_EQ(OnlyBackup(), QByteArray("image 1"));
  const QString folder = QFileInfo(Worker->CurrentFolder()).fileName();
  EXPECT_TRUE(folder.startsWith(QStringLiteral("report.docx."))) << folder.toStdString();
  // The timer finds nothing new.
  EXPECT_FALSE(Worker->Run());
  Changes(1);
  EXPECT_TRUE(Worker->Run());
  Worker->WaitIdle();
  EXPECT_EQ(OnlyBackup(), QByteArray("image 2")) << "the new backup replaces the old one";
}

TEST_F(TAutoSaveTest, BackupsAreWrittenPrivatelyUnderATemporaryNameFirst) {
  Worker->SetDoc(u"/docs/a.docx");
  Changes(1);
  ASSERT_TRUE(Worker->Run());
  Worker->WaitIdle();
  const QString folder = Worker->CurrentFolder();
  EXPECT_EQ(QFileInfo(folder).permissions() & kPermissionBits,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QStringList files = FilesIn(folder);
  ASSERT_EQ(files.size(), 1);
  EXPECT_FALSE(files.first().endsWith(QStringLiteral(".part")));
  EXPECT_EQ(QFileInfo(folder + u'/' + files.first()).permissions() & kPermissionBits,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(Worker->LastBackup(), folder + u'/' + files.first());
  // A write cut short by a crash leaves a partial file, which recovery never opens.
  QFile partial(folder + QStringLiteral("/zzzz.part"));
  ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
  partial.write("cut");
  partial.close();
  EXPECT_EQ(Worker->NewestBackupFile(QFileInfo(folder).fileName()), Worker->LastBackup());
}

TEST_F(TAutoSaveTest, ClosingUnsavedKeepsAFinalBackupOnlyAfterMoreThan41Changes) {
  struct TCase {
    int32_t Changes;
    bool SaveBefore;
    bool Final;
  };
  for (const TCase& test : {TCase{41, false, false}, TCase{42, false, true}, TCase{100, true, false}}) {
    SCOPED_TRACE(test.Changes);
    Worker->SetDoc(u"/docs/letter.docx");
    Changes(test.Changes);
    // A timer backup on the way exists, so the folder is there in every case.
    ASSERT_TRUE(Worker->Run());
    Worker->WaitIdle();
    const QString folder = Worker->CurrentFolder();
    if (test.SaveBefore) Worker->ResetChanges();
    Worker->CloseDocUnsaved();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(QFileInfo::exists(folder + QStringLiteral("_final")), test.Final);
    EXPECT_TRUE(Worker->CurrentFolder().isEmpty());
  }
}

TEST_F(TAutoSaveTest, ChangesSinceTheSaveDecideTheFinalBackupEvenRightAfterABackup) {
  Worker->SetDoc(u"/docs/letter.docx");
  Changes(42);
  ASSERT_TRUE(Worker->Run());
  Worker->WaitIdle();
  EXPECT_EQ(Worker->Changes(), 0);
  const QString folder = Worker->CurrentFolder();
  Worker->CloseDocUnsaved();
  ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("_final")));
  EXPECT_EQ(Images, 1) << "nothing changed since the backup: it is the final one";
  // 42 changes and no backup yet: the final backup is written at close.
  Worker->SetDoc(u"/docs/other.docx");
  Changes(42);
  const QString other = Worker->CurrentFolder();
  Worker->CloseDocUnsaved();
  EXPECT_EQ(Images, 2);
  EXPECT_EQ(FilesIn(other + QStringLiteral("_final")).size(), 1);
}

TEST_F(TAutoSaveTest, SavingUnderANewNameMovesTheFolderAndTheLastBackupFollows) {
  Worker->SetDoc(u"/docs/old.docx");
  Changes(1);
  ASSERT_TRUE(Worker->Run());
  Worker->WaitIdle();
  const QString oldFolder = Worker->CurrentFolder();
  // A name whose file does not exist leaves the folder where it is.
  Worker->ReSetDoc(dxFromQString(Scratch.filePath(QStringLiteral("missing.docx"))));
  EXPECT_EQ(Worker->CurrentFolder(), oldFolder);
  QFile saved(Scratch.filePath(QStringLiteral("new.docx")));
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.close();
  Worker->ReSetDoc(dxFromQString(saved.fileName()));
  const QString newFolder = Worker->CurrentFolder();
  EXPECT_FALSE(QFileInfo::exists(oldFolder));
  EXPECT_TRUE(QFileInfo(newFolder).fileName().startsWith(QStringLiteral("new.docx.")));
  EXPECT_TRUE(QFileInfo::exists(Worker->LastBackup())) << Worker->LastBackup().toStdString();
  EXPECT_TRUE(Worker->LastBackup().startsWith(newFolder + u'/'));
  // The next backup replaces the moved one instead of leaving it behind.
  Changes(1);
  ASSERT_TRUE(Worker->Run());
  Worker->WaitIdle();
  EXPECT_EQ(OnlyBackup(), QByteArray("image 2"));
}

TEST(TAutoSaveNamesTest, GuidTextsAndFolderNames) {
  const QRegularExpression hex(QStringLiteral("^[0-9a-f]{11,32}$"));
  const QString first = TAutoSaveThread::GuidText();
  EXPECT_TRUE(hex.match(first).hasMatch()) << first.toStdString();
  EXPECT_NE(first, TAutoSaveThread::GuidText());
  EXPECT_EQ(TAutoSaveThread::BackupFolderName(QStringLiteral("a.docx"), QStringLiteral("12ab")),
            QStringLiteral("a.docx.12ab"));
  EXPECT_EQ(TAutoSaveThread::DocumentNameOfFolder(QStringLiteral("a.docx.12ab")), QStringLiteral("a.docx"));
  EXPECT_EQ(TAutoSaveThread::DocumentNameOfFolder(QStringLiteral("a.docx.12ab_final")),
            QStringLiteral("a.docx"));
  // An overlong name is cut so that even the final folder's name fits 255 bytes, never inside a
  // character (three bytes each here, and a pair of surrogates at the end).
  const QString longName =
      QString(200, QChar(0x0436)) + QString::fromUcs4(U"\U0001F600", 1) + QStringLiteral(".docx");
  const QString guid = TAutoSaveThread::GuidText();
  const QString folder = TAutoSaveThread::BackupFolderName(longName, guid);
  EXPECT_LE((folder + QStringLiteral("_final")).toUtf8().size(), 255);
  EXPECT_TRUE(folder.endsWith(u'.' + guid));
  EXPECT_FALSE(folder.toUtf8().contains("\xEF\xBF\xBD")) << "no broken character";
  EXPECT_EQ(QString::fromUtf8(folder.toUtf8()), folder);
}

TEST_F(TAutoSaveTest, AnOverlongDocumentNameStillGetsItsBackup) {
  Worker->SetDoc(dxFromQString(QStringLiteral("/docs/") + QString(250, u'x') + QStringLiteral(".docx")));
  Changes(1);
  ASSERT_TRUE(Worker->Run());
  Worker->WaitIdle();
  EXPECT_EQ(OnlyBackup(), QByteArray("image 1"));
  Worker->ResetChanges();
  Changes(50);
  const QString folder = Worker->CurrentFolder();
  Worker->CloseDocUnsaved();
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("_final")));
}

TEST_F(TAutoSaveTest, ListingDeletesEmptyFoldersAndTellsFinalsApart) {
  MakeEntry(QStringLiteral("b.docx.1f"));
  MakeEntry(QStringLiteral("a.docx.2e_final"));
  QDir().mkpath(Base + QStringLiteral("/empty.docx.3d"));
  const std::vector<TdxRecoveryEntry> entries = Worker->ListBackups();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].FolderName, QStringLiteral("a.docx.2e_final"));
  EXPECT_TRUE(entries[0].Final);
  EXPECT_EQ(entries[1].DocumentName, QStringLiteral("b.docx"));
  EXPECT_FALSE(entries[1].Final);
  EXPECT_EQ(TAutoSaveThread::CountUnfinished(entries), 1);
  EXPECT_FALSE(QFileInfo::exists(Base + QStringLiteral("/empty.docx.3d")));
}

TEST_F(TAutoSaveTest, DeletingFollowsNoLinksAndRefusesPathsOutside) {
  QTemporaryDir outside;
  QFile precious(outside.filePath(QStringLiteral("precious.txt")));
  ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
  precious.write("keep");
  precious.close();
  MakeEntry(QStringLiteral("a.docx.1f"));
  ASSERT_TRUE(QFile::link(outside.path(), Base + QStringLiteral("/link.docx.2e")));
  ASSERT_TRUE(QFile::link(outside.path(), Base + QStringLiteral("/a.docx.1f/inner")));
  EXPECT_FALSE(Worker->DeleteDoc(QStringLiteral("../x")));
  EXPECT_FALSE(Worker->DeleteDoc(QStringLiteral("..")));
  Worker->DeleteAll();
  EXPECT_TRUE(FoldersIn(Base).isEmpty());
  EXPECT_TRUE(FilesIn(Base).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(precious.fileName())) << "a link's target is never deleted";
  EXPECT_TRUE(QFileInfo(Base).isDir());
}

TEST_F(TAutoSaveTest, RecoveryPathsCompareCanonically) {
  const QString backup = MakeEntry(QStringLiteral("a.docx.1f"));
  EXPECT_TRUE(Worker->IsInRecoveryFolder(backup));
  EXPECT_TRUE(Worker->IsInRecoveryFolder(Base + QStringLiteral("/../Recovery/a.docx.1f/1a2b")));
  // A sibling whose name starts with the folder's is outside.
  QDir().mkpath(Base + QStringLiteral("Other"));
  QFile sibling(Base + QStringLiteral("Other/f"));
  ASSERT_TRUE(sibling.open(QIODevice::WriteOnly));
  sibling.close();
  EXPECT_FALSE(Worker->IsInRecoveryFolder(sibling.fileName()));
  // A link into the folder is inside; the folder itself and a missing file are not backups.
  ASSERT_TRUE(QFile::link(backup, Scratch.filePath(QStringLiteral("shortcut"))));
  EXPECT_TRUE(Worker->IsInRecoveryFolder(Scratch.filePath(QStringLiteral("shortcut"))));
  EXPECT_FALSE(Worker->IsInRecoveryFolder(Base));
  EXPECT_FALSE(Worker->IsInRecoveryFolder(Base + QStringLiteral("/missing")));
}

// Two instances over one recovery folder: the backups of a document open in the other are no
// crash's leftover, so neither listed nor deleted, one by one or all; once that instance is gone
// (a crash leaves its lock to a process that no longer runs) they are offered again. They were
// offered, and deleted, while the other instance still had the document open.
TEST_F(TAutoSaveTest, TheBackupsOfADocumentOpenInAnotherInstanceAreNotOffered) {
  MakeEntry(QStringLiteral("left.docx.1f"));
  auto other = std::make_unique<TAutoSaveThread>(dxFromQString(Base));
  other->OnTakeImage = [] { return std::vector<uint8_t>{'o', 'p', 'e', 'n'}; };
  other->SetDoc(u"/docs/open.docx");
  for (int32_t i = 0; i <= TAutoSaveThread::ChangesPerBackup; ++i) other->IncChanges();
  other->WaitIdle();
  const QString open = QFileInfo(other->CurrentFolder()).fileName();
  ASSERT_TRUE(QFileInfo::exists(other->LastBackup()));
  const auto listed = [this] {
    QStringList names;
    for (const TdxRecoveryEntry& entry : Worker->ListBackups()) names << entry.FolderName;
    return names.join(u',').toStdString();
  };
  EXPECT_EQ(listed(), "left.docx.1f");
  EXPECT_FALSE(Worker->DeleteDoc(open));
  Worker->DeleteAll();
  EXPECT_TRUE(QFileInfo::exists(other->LastBackup())) << "another instance's open document lost its backup";
  EXPECT_FALSE(QFileInfo::exists(Base + QStringLiteral("/left.docx.1f")));
  // A save under a new name moves the folder; it stays the open document's.
  const QString saved = Scratch.filePath(QStringLiteral("saved.docx"));
  QFile(saved).open(QIODevice::WriteOnly);
  other->ReSetDoc(dxFromQString(saved));
  EXPECT_EQ(listed(), "");
  const QString moved = QFileInfo(other->CurrentFolder()).fileName();
  other.reset();
  EXPECT_EQ(listed(), moved.toStdString());
}

TEST_F(TAutoSaveTest, RecoveryWindowShowsForUnfinishedBackupsInOneInstanceOnly) {
  TFormRecovery form(*Worker, nullptr);
  int shown = 0;
  form.OnShowModal = [&](TFormRecovery&) { ++shown; };
  QStringList started;
  form.OnStartInstance = [&](const QString& AFile) {
    started << AFile;
    return true;
  };
  MakeEntry(QStringLiteral("kept.docx.1f_final"));
  EXPECT_FALSE(form.Offer(false)) << "kept finals alone do not bring the window up";
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(form.Offer(true));
  EXPECT_EQ(shown, 1);

  const QString backup = MakeEntry(QStringLiteral("file.docx.2e"));
  {
    // Another instance shows the window at the moment.
    QLockFile other(form.LockFilePath());
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_FALSE(form.Offer(false));
    EXPECT_EQ(shown, 1);
  }
  EXPECT_TRUE(form.Offer(false));
  EXPECT_EQ(shown, 2);
  const std::vector<TFrameR*> entries = form.Entries();
  ASSERT_EQ(entries.size(), 2u);
  TFrameR& entry = *entries[0];
  ASSERT_EQ(entry.FolderName(), QStringLiteral("file.docx.2e")) << "entries in name order";
  EXPECT_EQ(entry.Header().toolTip(), QStringLiteral("file.docx"));
  EXPECT_FALSE(entry.TimeLabel().text().isEmpty());
  // "data": the backup's four bytes.
  EXPECT_EQ(entry.SizeLabel().text(), TFormRecovery::FormatBackupSize(4));
  EXPECT_FALSE(entry.SizeLabel().text().isEmpty());
  entry.OpenButton().click();
  EXPECT_EQ(started, QStringList{backup});
  entry.DeleteButton().click();
  EXPECT_FALSE(QFileInfo::exists(Base + QStringLiteral("/file.docx.2e")));
  EXPECT_EQ(form.Entries().size(), 1u);
}

// A recovered backup's folder becomes the document's: not listed while it is open, and closed as
// a document's backups are; a file that is no backup inside a backup folder is refused.
TEST_F(TAutoSaveTest, AnAdoptedBackupFolderIsTheCurrentOneUntilTheDocumentCloses) {
  const QString opened = MakeEntry(QStringLiteral("a.docx.1f"));
  MakeEntry(QStringLiteral("b.docx.2e"));
  EXPECT_FALSE(Worker->AdoptRecovered(Scratch.filePath(QStringLiteral("elsewhere"))));
  EXPECT_FALSE(Worker->AdoptRecovered(Base + QStringLiteral("/a.docx.1f")));
  EXPECT_FALSE(Worker->AdoptRecovered(Base + QStringLiteral("/a.docx.1f/missing")));
  EXPECT_TRUE(Worker->CurrentFolder().isEmpty());
  ASSERT_TRUE(Worker->AdoptRecovered(opened));
  EXPECT_EQ(Worker->CurrentFolder(), Base + QStringLiteral("/a.docx.1f"));
  const std::vector<TdxRecoveryEntry> entries = Worker->ListBackups();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].FolderName, QStringLiteral("b.docx.2e"));
  // The next backup replaces the recovered one.
  Changes(1);
  ASSERT_TRUE(Worker->Run());
  Worker->WaitIdle();
  EXPECT_EQ(FilesIn(Worker->CurrentFolder()).size(), 1);
  EXPECT_FALSE(QFileInfo::exists(opened));
  Worker->CloseDocUnsaved();
  EXPECT_FALSE(QFileInfo::exists(Base + QStringLiteral("/a.docx.1f")));
  EXPECT_TRUE(QFileInfo::exists(Base + QStringLiteral("/b.docx.2e")));

  // A kept final that is opened again and changed much stays the one final.
  const QString final = MakeEntry(QStringLiteral("c.docx.3d_final"));
  ASSERT_TRUE(Worker->AdoptRecovered(final));
  Changes(TAutoSaveThread::ChangesForFinalBackup + 1);
  Worker->CloseDocUnsaved();
  EXPECT_TRUE(QFileInfo::exists(Base + QStringLiteral("/c.docx.3d_final")));
  EXPECT_FALSE(QFileInfo::exists(Base + QStringLiteral("/c.docx.3d_final_final")));
}

TEST(TFormRecoveryTest, BackupSizesReadInBytesKilobytesAndMegabytes) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  const QChar separator = QChar(platform::FormatSettings::Default().DecimalSeparator);
  const std::pair<qint64, QString> cases[] = {
      {0, QStringLiteral("0 байт")},
      {1023, QStringLiteral("1023 байт")},
      {1024, QStringLiteral("1") + separator + QStringLiteral("0 КБ")},
      {1536, QStringLiteral("1") + separator + QStringLiteral("5 КБ")},
      {5 * 1024 * 1024 + 512 * 1024, QStringLiteral("5") + separator + QStringLiteral("5 МБ")},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(TFormRecovery::FormatBackupSize(bytes), text) << bytes;
}

// The window system adds the program's name to a dialog's title; the title names it not again.
TEST(TFormRecoveryTest, TheTitleLeavesTheProgramsNameToTheWindowSystem) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  QTemporaryDir scratch;
  TAutoSaveThread worker(dxFromQString(scratch.filePath(QStringLiteral("Recovery"))));
  const TFormRecovery form(worker, nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Восстановление документов"));
}

TEST(TFormRecoveryTest, BackupTimeUsesTheLocaleSeparator) {
  const QDateTime time(QDate(2026, 12, 18), QTime(9, 5));
  const QString text = TFormRecovery::FormatBackupTime(time);
  const QChar separator = QChar(platform::FormatSettings::Default().DateSeparator);
  EXPECT_EQ(text, QStringLiteral("18") + separator + QStringLiteral("12") + separator +
                      QStringLiteral("2026 09:05"));
}

}  // namespace
