#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "apps/common/AppFolders.h"
#include "apps/common/RecentDocumentController.h"

namespace {

std::vector<String> Hints(const std::vector<TdxRecentDocumentItem>& AList) {
  std::vector<String> result;
  for (const TdxRecentDocumentItem& item : AList) result.push_back(item.Hint);
  return result;
}

}  // namespace

TEST(TdxRibbonRecentDocumentsController, AddsNewestFirstAndMovesTheSamePathOnly) {
  TdxRibbonRecentDocumentsController controller;
  controller.SetMaxCount(19);
  controller.Add(u"/DATA/отчёт.XLSX");  // another file: names differ in letter case
  controller.Add(u"/data/Отчёт.xlsx");
  controller.Add(u"/other/b.xlsx");
  controller.Add(u"/data/Отчёт.xlsx");  // the same file again moves to the top
  EXPECT_EQ(Hints(controller.RecentDocuments()),
            (std::vector<String>{u"/data/Отчёт.xlsx", u"/other/b.xlsx", u"/DATA/отчёт.XLSX"}));
  EXPECT_EQ(Hints(controller.RecentPaths()), (std::vector<String>{u"/data", u"/other", u"/DATA"}));
  const TdxRecentDocumentItem& top = controller.RecentDocuments().front();
  EXPECT_EQ(top.Caption, u"Отчёт.xlsx");
  EXPECT_EQ(top.Description, u"data » Отчёт.xlsx");
  EXPECT_EQ(controller.RecentPaths().front().Caption, u"data");
}

// A document opened by a name relative to the current folder is kept by its absolute path, so
// that a later start from another folder opens the same file; "." and ".." are resolved, and the
// same file reached both ways is one entry.
TEST(TdxRibbonRecentDocumentsController, ARelativePathIsKeptAbsolute) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  const String base = dxFromQString(QDir::cleanPath(QDir(folder.path()).canonicalPath()));
  TdxRibbonRecentDocumentsController controller;
  controller.SetMaxCount(19);
  controller.Add(u"report.docx");
  controller.Add(u"./sub/../letter.docx");
  controller.Add(base + u"/report.docx");
  QDir::setCurrent(previous);
  EXPECT_EQ(Hints(controller.RecentDocuments()),
            (std::vector<String>{base + u"/report.docx", base + u"/letter.docx"}));
  EXPECT_EQ(Hints(controller.RecentPaths()), (std::vector<String>{base}));
}

// One folder reached by two spellings is one entry of the folders list: through a symbolic link
// and by its own name, with a trailing or doubled separator or "." as an older list may hold it,
// and a document that is gone in a linked folder. Each case's folder list is the real folder alone.
TEST(TdxRibbonRecentDocumentsController, OneFolderSpelledTwoWaysIsOneEntry) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString base = QDir(scratch.path()).canonicalPath();
  ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("real")));
  ASSERT_TRUE(QFile::link(base + QStringLiteral("/real"), base + QStringLiteral("/link")));
  for (const char* name : {"a.docx", "b.docx"}) {
    QFile file(base + QStringLiteral("/real/") + QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const String real = dxFromQString(base + QStringLiteral("/real"));
  const String link = dxFromQString(base + QStringLiteral("/link"));
  struct TCase {
    const char* What;
    String Stored;  // the folders list of an older ini file, if any
    std::vector<String> Added;
  };
  const TCase cases[] = {
      {"a link and the folder itself", u"", {link + u"/a.docx", real + u"/b.docx"}},
      {"a trailing separator", real + u"/", {real + u"/a.docx"}},
      {"a doubled separator and a dot", real + u"//./", {real + u"/a.docx"}},
      {"a document gone from a linked folder", u"", {link + u"/gone.docx", real + u"/a.docx"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TdxRibbonRecentDocumentsController controller;
    controller.SetMaxCount(19);
    if (!c.Stored.empty()) {
      const QString file = base + QStringLiteral("/recent.ini");
      QFile::remove(file);
      {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("RecentPaths/Count"), 1);
        ini.setValue(QStringLiteral("RecentPaths/0"), dxToQString(c.Stored));
      }
      controller.LoadFromIniFile(dxFromQString(file));
    }
    for (const String& path : c.Added) controller.Add(path);
    EXPECT_EQ(Hints(controller.RecentPaths()), (std::vector<String>{real}));
  }
}

TEST(TdxRibbonRecentDocumentsController, KeepsAtMostMaxCountPinnedOrNot) {
  TdxRibbonRecentDocumentsController controller;
  controller.SetMaxCount(19);
  for (int i = 0; i < 19; ++i) controller.Add(u"/f/" + platform::FromUtf8(std::to_string(i)) + u".xlsx");
  controller.SetPinned(true, 18, true);  // the oldest
  controller.Add(u"/f/new.xlsx");
  ASSERT_EQ(controller.RecentDocuments().size(), 19u);
  EXPECT_EQ(controller.RecentDocuments().front().Hint, u"/f/new.xlsx");
  EXPECT_EQ(controller.RecentDocuments().back().Hint, u"/f/1.xlsx");
}

TEST(TdxRibbonRecentDocumentsController, SavingAndLoadingKeepOrderAndPins) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const String file = dxFromQString(scratch.filePath(QStringLiteral("TRecentDocuments.ini")));
  TdxRibbonRecentDocumentsController saved;
  saved.SetMaxCount(19);
  for (const String& path : {String(u"/a/1.xlsx"), String(u"/b/2.xlsx"), String(u"/a/Книга 3.xlsx")})
    saved.Add(path);
  saved.SetPinned(true, 1, true);
  ASSERT_TRUE(saved.SaveToIniFile(file));

  TdxRibbonRecentDocumentsController loaded;
  loaded.SetMaxCount(19);
  loaded.Add(u"/stale.xlsx");  // replaced by what the file holds
  loaded.LoadFromIniFile(file);
  EXPECT_EQ(Hints(loaded.RecentDocuments()), Hints(saved.RecentDocuments()));
  EXPECT_EQ(Hints(loaded.RecentPaths()), (std::vector<String>{u"/a", u"/b"}));
  ASSERT_EQ(loaded.RecentDocuments().size(), 3u);
  EXPECT_FALSE(loaded.RecentDocuments()[0].Pinned);
  EXPECT_TRUE(loaded.RecentDocuments()[1].Pinned);

  // The oldest entry is stored first.
  QFile ini(dxToQString(file));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QByteArray text = ini.readAll();
  EXPECT_TRUE(text.contains("[RecentDocuments]"));
  EXPECT_TRUE(text.contains("Count=3"));
  EXPECT_TRUE(text.contains("0=/a/1.xlsx"));

  for (const char* missing : {"none.ini", "folder"}) {
    SCOPED_TRACE(missing);
    QDir(scratch.path()).mkdir(QStringLiteral("folder"));
    loaded.LoadFromIniFile(dxFromQString(scratch.filePath(QString::fromUtf8(missing))));
    EXPECT_TRUE(loaded.RecentDocuments().empty());
    EXPECT_TRUE(loaded.RecentPaths().empty());
  }
}

TEST(TdxRibbonRecentDocumentsController, ADamagedFileReadsWhatItCan) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  QFile ini(scratch.filePath(QStringLiteral("bad.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[RecentDocuments]\nCount=2000000000\n1=/x/a.xlsx\n1Pinned=yes-ish\n[RecentPaths]\nCount=-5\n");
  ini.close();
  TdxRibbonRecentDocumentsController controller;
  controller.SetMaxCount(19);
  controller.LoadFromIniFile(dxFromQString(ini.fileName()));
  EXPECT_EQ(Hints(controller.RecentDocuments()), (std::vector<String>{u"/x/a.xlsx"}));
  EXPECT_TRUE(controller.RecentPaths().empty());
}
