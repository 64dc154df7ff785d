#include "richedit/formats/html/HtmlClipboardData.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "platform/text/CodePages.h"

namespace {

constexpr char16_t kClipStartMark[] = u"<!--StartFragment-->";
constexpr char16_t kClipEndMark[] = u"<!--EndFragment-->";

// The header's keys and values, up to the first line without a colon.
std::map<std::string, std::string> ReadClipboardHeader(std::string_view AText) {
  std::map<std::string, std::string> header;
  size_t position = 0;
  while (position < AText.size()) {
    size_t end = AText.find('\n', position);
    if (end == std::string_view::npos) end = AText.size();
    std::string_view line = AText.substr(position, end - position);
    position = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) break;
    header[std::string(line.substr(0, colon))] = std::string(line.substr(colon + 1));
  }
  return header;
}

int64_t ClipboardOffset(const std::map<std::string, std::string>& AHeader, const char* AKey) {
  const auto it = AHeader.find(AKey);
  if (it == AHeader.end()) return -1;
  // A number too large for any data saturates, so it counts as past the end rather than missing.
  std::string_view text = it->second;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char ACh) { return ACh >= '0' && ACh <= '9'; }))
    return -1;
  constexpr int64_t kSaturated = int64_t{1} << 62;
  int64_t value = 0;
  for (char ch : text) {
    if (value > (kSaturated - 9) / 10) return negative ? -kSaturated : kSaturated;
    value = value * 10 + (ch - '0');
  }
  return negative ? -value : value;
}

String DecodeClipboardBytes(std::span<const uint8_t> ABytes) {
  return platform::FromUtf8(std::string(ABytes.begin(), ABytes.end()));
}

void RemoveClipboardMarks(String& AText) {
  for (const char16_t* mark : {kClipStartMark, kClipEndMark}) {
    const String pattern(mark);
    for (size_t at = AText.find(pattern); at != String::npos; at = AText.find(pattern, at))
      AText.erase(at, pattern.size());
  }
}

}  // namespace

void TdxHtmlClipboardData::LoadFromBytes(std::span<const uint8_t> ABytes) {
  *this = TdxHtmlClipboardData();
  // Clipboard blocks are often larger than their text: the data ends at its first NUL.
  const auto nul = std::find(ABytes.begin(), ABytes.end(), uint8_t{0});
  const std::span<const uint8_t> data = ABytes.first(static_cast<size_t>(nul - ABytes.begin()));
  const std::string text(data.begin(), data.end());
  const auto header = ReadClipboardHeader(text);
  int64_t start = ClipboardOffset(header, "StartHTML");
  int64_t fragmentStart = ClipboardOffset(header, "StartFragment");
  if (fragmentStart == -1) fragmentStart = start;
  int64_t fragmentEnd = ClipboardOffset(header, "EndFragment");
  const auto length = static_cast<int64_t>(data.size());
  if (fragmentEnd == -1) fragmentEnd = length;
  if (start == -1) start = fragmentStart;
  if (!(0 <= start && start <= fragmentStart && fragmentStart <= fragmentEnd && fragmentEnd <= length))
    return;
  const auto at = [&](int64_t AOffset) { return static_cast<size_t>(AOffset); };
  FHtmlContent = DecodeClipboardBytes(data.subspan(at(start)));
  const size_t startChars = DecodeClipboardBytes(data.subspan(at(start), at(fragmentStart - start))).size();
  const size_t endChars = DecodeClipboardBytes(data.subspan(at(start), at(fragmentEnd - start))).size();
  FStartFragment = static_cast<int32_t>(std::min(startChars, FHtmlContent.size()));
  FEndFragment = static_cast<int32_t>(std::clamp(endChars, startChars, FHtmlContent.size()));
  if (const auto it = header.find("SourceURL"); it != header.end())
    FSourceUri = platform::FromUtf8(it->second);
}

TdxHtmlClipboardData TdxHtmlClipboardData::FromMimeData(std::span<const uint8_t> ABytes) {
  TdxHtmlClipboardData data;
  // Some programs offer their HTML in UTF-16 with a byte-order mark: a page without a header,
  // whose every other byte is a NUL.
  if (ABytes.size() >= 2 &&
      ((ABytes[0] == 0xFF && ABytes[1] == 0xFE) || (ABytes[0] == 0xFE && ABytes[1] == 0xFF))) {
    const int32_t codePage = ABytes[0] == 0xFF ? platform::text::CP_UTF16LE : platform::text::CP_UTF16BE;
    String text = platform::text::BytesToString(codePage, ABytes.subspan(2, (ABytes.size() - 2) / 2 * 2));
    text.resize(std::min(text.size(), text.find(u'\0')));
    data.FHtmlContent = std::move(text);
    data.FStartFragment = 0;
    data.FEndFragment = static_cast<int32_t>(data.FHtmlContent.size());
    return data;
  }
  const auto nul = std::find(ABytes.begin(), ABytes.end(), uint8_t{0});
  const std::span<const uint8_t> text = ABytes.first(static_cast<size_t>(nul - ABytes.begin()));
  const auto header = ReadClipboardHeader(std::string(text.begin(), text.end()));
  if (header.count("StartHTML") != 0 || header.count("StartFragment") != 0) {
    data.LoadFromBytes(text);
    return data;
  }
  data.FHtmlContent = DecodeClipboardBytes(text);
  data.FStartFragment = 0;
  data.FEndFragment = static_cast<int32_t>(data.FHtmlContent.size());
  return data;
}

String TdxHtmlClipboardData::BuildMarkedPage(const String& AContent, int32_t AStartFragment,
                                             int32_t AEndFragment) {
  const size_t size = AContent.size();
  const size_t start = std::min(static_cast<size_t>(std::max(AStartFragment, 0)), size);
  const size_t end = std::clamp(static_cast<size_t>(std::max(AEndFragment, 0)), start, size);
  String before = AContent.substr(0, start);
  String fragment = AContent.substr(start, end - start);
  String after = AContent.substr(end);
  RemoveClipboardMarks(before);
  RemoveClipboardMarks(fragment);
  RemoveClipboardMarks(after);
  return before + kClipStartMark + fragment + kClipEndMark + after;
}
