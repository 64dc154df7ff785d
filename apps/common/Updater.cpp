#include "apps/common/Updater.h"

#include <QDate>
#include <QDateTime>
#include <QSettings>
#include <QString>
#include <chrono>

#include "apps/common/AppCommonTexts.h"
#include "apps/common/AppFolders.h"
#include "platform/core/String.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/system/HttpDownload.h"

namespace {

// One part: an optional sign, then digits up to the first other character.
std::optional<int64_t> ParsePart(StringView AText) {
  size_t i = 0;
  bool negative = false;
  if (i < AText.size() && (AText[i] == u'+' || AText[i] == u'-')) negative = AText[i++] == u'-';
  int64_t value = 0;
  for (; i < AText.size() && AText[i] >= u'0' && AText[i] <= u'9'; ++i) {
    value = value * 10 + (AText[i] - u'0');
    if (value > 65535) return std::nullopt;  // no need to read on: the part is out of range
  }
  if (negative && value != 0) return std::nullopt;
  return value;
}

QString MarkKey(int32_t AProduct) { return QStringLiteral("Updates/%1").arg(AProduct); }

}  // namespace

std::optional<uint64_t> dxParseVersionText(const String& AText) {
  uint64_t version = 0;
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const size_t end = AText.find(u'.', start);
    const StringView text = StringView(AText).substr(start, end == String::npos ? String::npos : end - start);
    const std::optional<int64_t> value = ParsePart(text);
    if (!value) return std::nullopt;
    version = (version << 16) | static_cast<uint64_t>(*value);
    if (end == String::npos) {
      version <<= 16 * (3 - part);  // missing parts count as 0
      return version;
    }
    start = end + 1;
  }
  return version;
}

String dxFormatVersionText(uint64_t AVersion) {
  return dxFromQString(QStringLiteral("%1.%2.%3.%4")
                           .arg(AVersion >> 48)
                           .arg((AVersion >> 32) & 0xFFFF)
                           .arg((AVersion >> 16) & 0xFFFF)
                           .arg(AVersion & 0xFFFF));
}

uint32_t dxUpdateDayMark(int32_t AMonth, int32_t ADay) {
  return static_cast<uint32_t>(AMonth) * 4096u + static_cast<uint32_t>(ADay);
}

bool dxParseUpdateInfo(const std::vector<uint8_t>& AData, TdxUpdateInfo& AInfo) {
  if (AData.empty() || AData.size() > TUpdater::MaxAnswerBytes) return false;
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(AData.data()), static_cast<qsizetype>(AData.size()));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  const String versionText = dxFromQString(lines.value(0).trimmed());
  const std::optional<uint64_t> version = dxParseVersionText(versionText);
  if (versionText.empty() || !version) return false;
  AInfo.Version = *version;
  AInfo.VersionText = versionText;
  AInfo.Notes.clear();
  for (qsizetype i = 2; i < lines.size(); ++i) {
    // Control characters and blanks at either end go; the list ends at the first empty note.
    QString note = lines[i];
    while (!note.isEmpty() && note.front().unicode() <= 0x20) note.remove(0, 1);
    while (!note.isEmpty() && note.back().unicode() <= 0x20) note.chop(1);
    if (note.isEmpty()) break;
    AInfo.Notes.push_back(dxFromQString(note));
  }
  return true;
}

TUpdater::TUpdater(int32_t AProductNumber, const String& AIniFile, uint64_t AOwnVersion)
    : FProductNumber(AProductNumber), FIniFile(AIniFile), FOwnVersion(AOwnVersion) {
  Download = [](const String& AUrl, std::vector<uint8_t>& AOut) {
    platform::HttpDownloadLimits limits;
    limits.MaxBytes = static_cast<int64_t>(MaxAnswerBytes);
    limits.TimeOutMilliseconds = 15000;
    return platform::HttpDownload(AUrl, limits, nullptr, AOut);
  };
  Sleep = [this](int32_t AMilliseconds) {
    // In small steps, so that the program's end does not wait for the whole pause.
    for (int32_t waited = 0; waited < AMilliseconds && !FStopping; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  RunOnUiThread = [this](std::function<void()> AWork) {
    platform::UiThreadQueue::Default().Enqueue(this, std::move(AWork));
  };
  dxRegisterAppCommonTexts();
  Today = [](int32_t& AMonth, int32_t& ADay) {
    const QDate today = QDateTime::currentDateTimeUtc().date();
    AMonth = today.month();
    ADay = today.day();
  };
}

TUpdater::~TUpdater() {
  FStopping = true;
  Wait();
  // The answer of a check may still wait on the UI thread: it must not reach a freed updater.
  platform::UiThreadQueue::Default().RemoveOwner(this);
}

bool TUpdater::AutomaticCheck() const {
  const QSettings settings(dxToQString(FIniFile), QSettings::IniFormat);
  return settings.value(QStringLiteral("Updates/Automatic"), false).toBool();
}

String TUpdater::Host() const {
  const QSettings settings(dxToQString(FIniFile), QSettings::IniFormat);
  const QString host = settings.value(QStringLiteral("Updates/Host")).toString().trimmed();
  // Only an encrypted connection asks the server: a plain address is no server of ours.
  return host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ? dxFromQString(host) : String();
}

String TUpdater::RequestUrl() const {
  String host = Host();
  if (host.empty()) return String();
  while (!host.empty() && host.back() == u'/') host.pop_back();
  return host + u"/updates/" + dxFromQString(QString::number(FProductNumber)) + u".txt";
}

bool TUpdater::IsUpdateCheckDue(int32_t AMonth, int32_t ADay) const {
  const QSettings settings(dxToQString(FIniFile), QSettings::IniFormat);
  const String mark = dxFromQString(settings.value(MarkKey(FProductNumber)).toString());
  if (mark.empty()) return true;
  if (mark.find(u'.') == String::npos)
    return mark != dxFromQString(QString::number(dxUpdateDayMark(AMonth, ADay)));
  return mark != dxFormatVersionText(FOwnVersion);
}

void TUpdater::StoreUpdateCheckMark(bool ASkipVersion, int32_t AMonth, int32_t ADay) {
  QSettings settings(dxToQString(FIniFile), QSettings::IniFormat);
  settings.setValue(MarkKey(FProductNumber), ASkipVersion ? dxToQString(dxFormatVersionText(FOwnVersion))
                                                          : QString::number(dxUpdateDayMark(AMonth, ADay)));
}

bool TUpdater::ShowUpdateOffer(const TdxUpdateInfo& AInfo, int32_t AMonth, int32_t ADay) {
  if (AInfo.Version <= FOwnVersion) return false;
  bool skip = false;
  const bool download = OnShowOffer && OnShowOffer(AInfo, dxFormatVersionText(FOwnVersion), skip);
  if (download && OnOpenDownloadPage && !Host().empty()) OnOpenDownloadPage(Host() + u"/download/");
  StoreUpdateCheckMark(skip, AMonth, ADay);
  return true;
}

void TUpdater::StartAutomatic() {
  if (!AutomaticCheck() || RequestUrl().empty()) return;
  int32_t month = 0;
  int32_t day = 0;
  Today(month, day);
  if (!IsUpdateCheckDue(month, day)) return;
  Wait();
  FThread = std::thread([this] { Run(false, 5); });
}

void TUpdater::StartManual() {
  const String host = Host();
  if (host.empty()) {
    if (OnMessage) OnMessage(platform::GetResourceString(sdxUpdateCheckFailed), true);
    return;
  }
  // Nothing connects without the user's word.
  if (!OnAskToConnect || !OnAskToConnect(host)) return;
  Wait();
  FThread = std::thread([this] { Run(true, 1); });
}

void TUpdater::Wait() {
  if (FThread.joinable()) FThread.join();
}

void TUpdater::Run(bool AManual, int32_t AAttempts) {
  const String url = RequestUrl();
  std::vector<uint8_t> data;
  for (int32_t attempt = 1; attempt <= AAttempts && !FStopping; ++attempt) {
    if (!AManual) Sleep(333 * attempt);
    if (FStopping) return;
    data.clear();
    if (Download(url, data) && !data.empty()) break;
    data.clear();
  }
  if (FStopping) return;
  RunOnUiThread([this, AManual, data] { Finish(AManual, data); });
}

void TUpdater::Finish(bool AManual, const std::vector<uint8_t>& AData) {
  TdxUpdateInfo info;
  if (!dxParseUpdateInfo(AData, info)) {
    if (AManual && OnMessage) OnMessage(platform::GetResourceString(sdxUpdateCheckFailed), true);
    return;
  }
  int32_t month = 0;
  int32_t day = 0;
  Today(month, day);
  if (!ShowUpdateOffer(info, month, day) && AManual && OnMessage)
    OnMessage(platform::GetResourceString(sdxUpdateNoNewVersion), false);
}
