#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "apps/common/AppFolders.h"

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class TScopedVariable {
 public:
  TScopedVariable(const char* AName, const QByteArray& AValue, bool ASet = true)
      : FName(AName), FHad(qEnvironmentVariableIsSet(AName)), FOld(qgetenv(AName)) {
    if (ASet)
      qputenv(AName, AValue);
    else
      qunsetenv(AName);
  }
  ~TScopedVariable() {
    if (FHad)
      qputenv(FName, FOld);
    else
      qunsetenv(FName);
  }

 private:
  const char* FName;
  bool FHad;
  QByteArray FOld;
};

}  // namespace

TEST(dxAppFolders, FollowTheBaseFolderOrTheHomeFolder) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString root = scratch.path();
  struct TCase {
    const char* Name;
    QByteArray Config;  // empty: unset
    QString Expected;
  };
  const TCase cases[] = {
      {"absolute base", (root + "/cfg").toUtf8(), root + "/cfg/Stelvane"},
      {"unset base", {}, root + "/home/.config/Stelvane"},
      // A relative base would put settings into the working folder: the home folder is used.
      {"relative base", "relative/cfg", root + "/home/.config/Stelvane"},
  };
  TScopedVariable home("HOME", (root + "/home").toUtf8());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScopedVariable config("XDG_CONFIG_HOME", c.Config, !c.Config.isEmpty());
    const QString folder = dxToQString(dxAppConfigFolder());
    EXPECT_EQ(folder, c.Expected);
    EXPECT_TRUE(QFileInfo(folder).isDir());  // made with its missing parents
  }
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("relative/cfg")));

  TScopedVariable data("XDG_DATA_HOME", (root + "/data").toUtf8());
  EXPECT_EQ(dxToQString(dxAppDataFolder()), root + "/data/Stelvane");
}

TEST(dxAppFolders, NoAbsoluteBaseGivesNoFolder) {
  TScopedVariable config("XDG_CONFIG_HOME", "cfg");
  TScopedVariable home("HOME", "not/absolute");
  EXPECT_TRUE(dxAppConfigFolder().empty());
}

TEST(dxAppFolders, StringsCrossToTheToolkitUnchanged) {
  const String text = u"Отчёт \U0001F600.xlsx";
  EXPECT_EQ(dxToQString(text), QString::fromUtf8("Отчёт \xF0\x9F\x98\x80.xlsx"));
  EXPECT_EQ(dxFromQString(dxToQString(text)), text);
}
