#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "apps/common/AboutPage.h"
#include "apps/common/AppFolders.h"
#include "apps/common/SplashScreen.h"
#include "apps/common/UpdateOfferDialog.h"
#include "apps/common/Updater.h"
#include "platform/testing/qt/GuiTestSupport.h"

namespace {

class TCommonApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = std::make_unique<office_testing::TdxTestApplication>("apps_common_tests");
    }
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

const ::testing::Environment* const CommonApplication =
    ::testing::AddGlobalTestEnvironment(new TCommonApplicationEnvironment);

std::vector<uint8_t> Bytes(const std::string& AText) { return {AText.begin(), AText.end()}; }

constexpr uint64_t Version(uint64_t A, uint64_t B, uint64_t C, uint64_t D) {
  return (A << 48) | (B << 32) | (C << 16) | D;
}

// An updater over a scratch settings file whose network, clock and user are scripted.
class TUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    Ini = dxFromQString(Scratch.filePath(QStringLiteral("TConfig.ini")));
    Updater = std::make_unique<TUpdater>(105, Ini, Version(1, 2, 0, 0));
    Updater->Download = [this](const String& AUrl, std::vector<uint8_t>& AOut) {
      Requests.push_back(AUrl);
      if (Answer.empty()) return false;
      AOut = Answer;
      return true;
    };
    Updater->Sleep = [this](int32_t AMilliseconds) { Pauses.push_back(AMilliseconds); };
    Updater->RunOnUiThread = [](std::function<void()> AWork) { AWork(); };
    Updater->Today = [this](int32_t& AMonth, int32_t& ADay) {
      AMonth = Month;
      ADay = Day;
    };
    Updater->OnAskToConnect = [this](const String&) {
      ++Questions;
      return AllowConnect;
    };
    Updater->OnShowOffer = [this](const TdxUpdateInfo& AInfo, const String&, bool& ASkip) {
      Offers.push_back(AInfo.VersionText);
      ASkip = SkipVersion;
      return false;
    };
    Updater->OnMessage = [this](const String& AText, bool) { Messages.push_back(AText); };
  }
  void Configure(bool AAutomatic, const QString& AHost) {
    QSettings settings(dxToQString(Ini), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Updates/Automatic"), AAutomatic);
    settings.setValue(QStringLiteral("Updates/Host"), AHost);
  }

  QTemporaryDir Scratch;
  String Ini;
  std::unique_ptr<TUpdater> Updater;
  std::vector<uint8_t> Answer;
  std::vector<String> Requests;
  std::vector<int32_t> Pauses;
  std::vector<String> Offers;
  std::vector<String> Messages;
  int32_t Month = 12;
  int32_t Day = 12;
  int32_t Questions = 0;
  bool AllowConnect = true;
  bool SkipVersion = false;
};

TEST(dxUpdateVersions, PartsAreReadUpToTheirFirstOtherCharacter) {
  struct TCase {
    const char16_t* Text;
    std::optional<uint64_t> Version;
  };
  for (const TCase& c : {TCase{u"1.2.3.4", Version(1, 2, 3, 4)}, TCase{u"2.10", Version(2, 10, 0, 0)},
                         TCase{u"1.2x.3.4", Version(1, 2, 3, 4)}, TCase{u"+3.0.0.1", Version(3, 0, 0, 1)},
                         TCase{u"65535.0.0.0", Version(65535, 0, 0, 0)}, TCase{u"65536.0.0.0", std::nullopt},
                         TCase{u"1.-2.0.0", std::nullopt}, TCase{u"99999999999999999999.1", std::nullopt}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(dxParseVersionText(c.Text), c.Version);
  }
  EXPECT_EQ(dxFormatVersionText(Version(1, 20, 300, 4000)), u"1.20.300.4000");
  EXPECT_EQ(dxUpdateDayMark(12, 12), 49164u);
}

TEST(dxUpdateVersions, TheInfoFileGivesTheVersionAndTheNotes) {
  TdxUpdateInfo info;
  ASSERT_TRUE(
      dxParseUpdateInfo(Bytes("2.0.0.1\r\nignored\r\n  first\t\r\nsecond\r\n\r\nafter the end\r\n"), info));
  EXPECT_EQ(info.Version, Version(2, 0, 0, 1));
  EXPECT_EQ(info.Notes, (std::vector<String>{u"first", u"second"}));
  // Text that is no number reads as 0 in its part: never newer than any program.
  ASSERT_TRUE(dxParseUpdateInfo(Bytes("not a version\r\n"), info));
  EXPECT_EQ(info.Version, 0u);
  EXPECT_FALSE(dxParseUpdateInfo({}, info));
  std::vector<uint8_t> large = Bytes("3.0.0.0\r\n\r\n");
  large.resize(TUpdater::MaxAnswerBytes + 1, 'x');
  EXPECT_FALSE(dxParseUpdateInfo(large, info));
}

TEST_F(TUpdaterTest, NothingConnectsByDefault) {
  Answer = Bytes("9.0.0.0\r\n\r\n");
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_TRUE(Requests.empty());
  // A manual check without a known server says so and connects nowhere.
  Updater->StartManual();
  Updater->Wait();
  EXPECT_TRUE(Requests.empty());
  EXPECT_EQ(Questions, 0);
  ASSERT_EQ(Messages.size(), 1u);
}

TEST_F(TUpdaterTest, AManualCheckAsksBeforeItConnects) {
  Configure(false, QStringLiteral("https://updates.test"));
  Answer = Bytes("1.2.0.0\r\n\r\n");
  AllowConnect = false;
  Updater->StartManual();
  Updater->Wait();
  EXPECT_EQ(Questions, 1);
  EXPECT_TRUE(Requests.empty());
  AllowConnect = true;
  Updater->StartManual();
  Updater->Wait();
  ASSERT_EQ(Requests, std::vector<String>{u"https://updates.test/updates/105.txt"});
  // The same version as the program's: no offer, the message that nothing is newer.
  EXPECT_TRUE(Offers.empty());
  EXPECT_EQ(Messages, std::vector<String>{u"No new versions of the program were found!"});
}

TEST_F(TUpdaterTest, APlainHttpServerIsNoServer) {
  Configure(true, QStringLiteral("http://updates.test"));
  EXPECT_EQ(Updater->RequestUrl(), String());
}

TEST_F(TUpdaterTest, OnlyTheSettingsTurnTheAutomaticCheckOff) {
  Configure(false, QStringLiteral("https://updates.test/"));
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_TRUE(Requests.empty());
  // A workbook opened from a folder named "install" starts the program like any other.
  Configure(true, QStringLiteral("https://updates.test/"));
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_FALSE(Requests.empty());
}

TEST_F(TUpdaterTest, TheAutomaticCheckTriesFiveTimesQuietly) {
  Configure(true, QStringLiteral("https://updates.test/"));
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_EQ(Requests.size(), 5u);  // a 404 or a failure is no data
  EXPECT_EQ(Pauses, (std::vector<int32_t>{333, 666, 999, 1332, 1665}));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(TUpdaterTest, AnOfferIsMadeOnceADayOrNotAgainForASkippedVersion) {
  Configure(true, QStringLiteral("https://updates.test"));
  Answer = Bytes("1.3.0.0\r\n\r\nfaster\r\n");
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_EQ(Offers, std::vector<String>{u"1.3.0.0"});
  EXPECT_EQ(QSettings(dxToQString(Ini), QSettings::IniFormat).value(QStringLiteral("Updates/105")).toString(),
            QStringLiteral("49164"));
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_EQ(Offers.size(), 1u);  // the same day: not asked again
  Day = 13;
  SkipVersion = true;
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_EQ(Offers.size(), 2u);
  Day = 20;
  Updater->StartAutomatic();
  Updater->Wait();
  EXPECT_EQ(Offers.size(), 2u);  // skipped until the program's own version changes
  EXPECT_TRUE(Updater->IsUpdateCheckDue(1, 1) == false);
  TUpdater newer(105, Ini, Version(1, 3, 0, 0));
  EXPECT_TRUE(newer.IsUpdateCheckDue(1, 1));
}

TEST(TdxUpdateOfferDialog, ShowsTheChangesAsPlainText) {
  TdxUpdateInfo info;
  info.VersionText = u"2.0.0.0";
  info.Notes = {u"<b>bold</b>", u"second"};
  TdxUpdateOfferDialog dialog(info);
  EXPECT_EQ(dialog.ChangesLabel().textFormat(), Qt::PlainText);
  EXPECT_TRUE(dialog.ChangesLabel().text().contains(QStringLiteral("<b>bold</b>")));
  EXPECT_TRUE(dialog.VersionLabel().text().endsWith(QStringLiteral("2.0.0.0")));
}

TEST(dxAboutPage, LinksOpenOnlyWebAddressesOrTheUpdateCheck) {
  std::vector<QUrl> opened;
  auto saved = dxShellOpener();
  dxShellOpener() = [&](const QUrl& AUrl) {
    opened.push_back(AUrl);
    return true;
  };
  TdxAboutBrowser browser;
  int checks = 0;
  browser.OnUpdateCheck = [&] { ++checks; };
  browser.ShowPage({QStringLiteral("Gridora"), QStringLiteral("A spreadsheet."), QStringLiteral("Terms."),
                    QStringLiteral("https://example.test"), QString()});
  EXPECT_TRUE(browser.toHtml().contains(QStringLiteral("#updates")));
  for (const char* address : {"https://example.test/a", "http://example.test/b", "file:///etc/passwd",
                              "javascript:alert(1)", "mailto:x@example.test", "/usr/bin/xterm"})
    browser.LinkClicked(QUrl(QString::fromLatin1(address)));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[1].scheme(), QStringLiteral("http"));
  EXPECT_EQ(opened[2].scheme(), QStringLiteral("mailto"));
  browser.LinkClicked(QUrl(QStringLiteral("#updates")));
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(dxIsUpdateAddress(QStringLiteral("updates")));  // at the very start it does not count
  EXPECT_EQ(browser.contextMenuPolicy(), Qt::NoContextMenu);
  dxShellOpener() = saved;
}

TEST(TfrmSplashScreen, ClosingFadesOutInStepsAndFreesTheWindow) {
  QPointer<TfrmSplashScreen> splash =
      new TfrmSplashScreen(dxDrawSplashPicture(QStringLiteral("Gridora"), QString()));
  splash->OnTimerFade = [](TfrmSplashScreen& ASplash) { dxSplashScreenFadeStep(ASplash, 10); };
  splash->show();
  EXPECT_FALSE(splash->close());  // refused: the fade starts instead
  EXPECT_TRUE(splash->TimerFade().isActive());
  EXPECT_EQ(splash->TimerFade().interval(), 10);
  std::vector<int> values;
  for (int i = 0; i < 3; ++i) {
    splash->OnTimerFade(*splash);
    values.push_back(splash->AlphaBlendValue());
  }
  EXPECT_EQ(values, (std::vector<int>{245, 235, 225}));
  while (splash && splash->AlphaBlendValue() >= 20) splash->OnTimerFade(*splash);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());
}

TEST(TfrmSplashScreen, TheWordProcessorsStepOf16FadesIn15Ticks) {
  QPointer<TfrmSplashScreen> splash =
      new TfrmSplashScreen(dxDrawSplashPicture(QStringLiteral("Scrivora"), QString()));
  splash->OnTimerFade = [](TfrmSplashScreen& ASplash) { dxSplashScreenFadeStep(ASplash, 16); };
  splash->show();
  EXPECT_FALSE(splash->close());
  EXPECT_FALSE(splash->close()) << "a second close only keeps the fade running";
  EXPECT_TRUE(splash->TimerFade().isActive());
  std::vector<int> values{splash->AlphaBlendValue()};
  int ticks = 0;
  while (splash && splash->AlphaBlendValue() >= 20 && ticks < 100) {
    splash->OnTimerFade(*splash);
    ++ticks;
    values.push_back(splash->AlphaBlendValue());
  }
  EXPECT_EQ(ticks, 15);
  ASSERT_GE(values.size(), 3u);
  EXPECT_EQ(values[0], 255);
  EXPECT_EQ(values[1], 239);
  EXPECT_EQ(values[values.size() - 2], 31);
  EXPECT_EQ(values.back(), 15);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());
}

}  // namespace
