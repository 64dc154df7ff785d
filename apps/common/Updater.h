#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/String.h"

// The newest version the update server offers, from its info file: UTF-8 text, lines split by
// CR LF; line 1 the version "a.b.c.d", line 2 unused, then one note per line up to the first
// empty one.
struct TdxUpdateInfo {
  uint64_t Version = 0;
  String VersionText;
  std::vector<String> Notes;
};

// Versions are four 16-bit parts compared as one number, major part highest. A part is read as
// an optionally signed decimal number up to its first other character; a part outside 0..65535
// refuses the whole text.
std::optional<uint64_t> dxParseVersionText(const String& AText);
String dxFormatVersionText(uint64_t AVersion);
// The throttle's day mark: month x 4096 + day of the month (12 December: 49164).
uint32_t dxUpdateDayMark(int32_t AMonth, int32_t ADay);
// False for an answer larger than the limit or without a version line.
bool dxParseUpdateInfo(const std::vector<uint8_t>& AData, TdxUpdateInfo& AInfo);

// Asks the update server whether a newer version of the program exists and offers it. Off by
// default: the automatic check runs only when the settings turn it on, and a manual check asks
// the user before it connects. The request is "/updates/<product>.txt" over HTTPS with full
// certificate checks; answers over 64 KiB are no data; the change list is shown as plain text.
// The network work runs on a thread of its own; everything the user sees runs on the UI thread
// through the program's queue.
class TUpdater {
 public:
  static constexpr size_t MaxAnswerBytes = 64 * 1024;

  // AIniFile keeps the settings (section "Updates": "Automatic", "Host") and the throttle mark
  // (the product number as key).
  TUpdater(int32_t AProductNumber, const String& AIniFile, uint64_t AOwnVersion);
  ~TUpdater();
  TUpdater(const TUpdater&) = delete;
  TUpdater& operator=(const TUpdater&) = delete;

  int32_t ProductNumber() const { return FProductNumber; }
  uint64_t OwnVersion() const { return FOwnVersion; }
  bool AutomaticCheck() const;
  // The server, as "https://host"; empty: no server is known and nothing connects.
  String Host() const;
  String RequestUrl() const;

  // Whether the automatic check should ask the server today (the mark is not today's and not the
  // skipped own version).
  bool IsUpdateCheckDue(int32_t AMonth, int32_t ADay) const;
  void StoreUpdateCheckMark(bool ASkipVersion, int32_t AMonth, int32_t ADay);
  // Shows the offer when AInfo is newer than the program; false when it is not.
  bool ShowUpdateOffer(const TdxUpdateInfo& AInfo, int32_t AMonth, int32_t ADay);

  // The automatic check: nothing when the settings turn it off or when it is not due; otherwise
  // up to five attempts, 333 x i ms apart. The command line has no say: a workbook's path may
  // hold any word ("install" among them), and only the settings decide.
  void StartAutomatic();
  // The manual check from the about page: asks first, then one attempt, with a message for no
  // data and for no newer version.
  void StartManual();
  // Waits for the thread (tests).
  void Wait();

  // What the updater needs of the world, replaceable for tests: the download (false for no
  // data), the pause between attempts, the hand-over to the UI thread, today's month and day,
  // and the user's side: the question before connecting, the offer (true: open the download
  // page; ASkip: the user checked "skip this version"), messages and the opening of the page.
  std::function<bool(const String& AUrl, std::vector<uint8_t>& AOut)> Download;
  std::function<void(int32_t AMilliseconds)> Sleep;
  std::function<void(std::function<void()>)> RunOnUiThread;
  std::function<void(int32_t& AMonth, int32_t& ADay)> Today;
  std::function<bool(const String& AHost)> OnAskToConnect;
  std::function<bool(const TdxUpdateInfo& AInfo, const String& AOwnVersion, bool& ASkip)> OnShowOffer;
  std::function<void(const String& AText, bool AError)> OnMessage;
  std::function<void(const String& AUrl)> OnOpenDownloadPage;

 private:
  void Run(bool AManual, int32_t AAttempts);
  void Finish(bool AManual, const std::vector<uint8_t>& AData);

  int32_t FProductNumber;
  String FIniFile;
  uint64_t FOwnVersion;
  std::thread FThread;
  std::atomic<bool> FStopping{false};
};
