/*
 * Turns streams and files into lines of text and back, using one code page for both directions.
 * Loading decodes everything from the stream's current position in one piece and then splits it at
 * line breaks. Saving joins the lines with CR LF and encodes them under the same code-page
 * fallback, so a list with code page 0 is read and written alike on one system.
 */
#include "richedit/spelling/SpellCheckerStrings.h"

#include <algorithm>

#include "platform/text/CodePages.h"

namespace {

int32_t UsableCodePage(uint32_t ACodePage) {
  const auto codePage = static_cast<int32_t>(ACodePage);
  return codePage != 0 && platform::text::IsCodePageSupported(codePage)
             ? codePage
             : platform::text::SystemAnsiCodePage();
}

}  // namespace

String ReadStreamText(platform::Stream& AStream, int64_t APosition, int64_t ACount, uint32_t ACodePage) {
  const int64_t size = AStream.Size();
  const int64_t position = std::clamp<int64_t>(APosition, 0, size);
  // A count past the end is cut to what is left: in 10 bytes from position 4, both 20 and 0 read
  // 6.
  const int64_t count = ACount <= 0 ? size - position : std::min(ACount, size - position);
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  AStream.SetPosition(position);
  if (count > 0) AStream.ReadBuffer(bytes.data(), count);
  std::span<const uint8_t> text(bytes);
  if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) text = text.subspan(3);
  return platform::text::BytesToString(UsableCodePage(ACodePage), text);
}

void TdxSpellCheckerStrings::Add(const String& AText) {
  if (!AText.empty()) FItems.push_back(AText);
}

String TdxSpellCheckerStrings::Text() const {
  String result;
  for (const String& item : FItems) result += item + u"\r\n";
  return result;
}

void TdxSpellCheckerStrings::SetText(StringView AValue) {
  FItems.clear();
  // Without a zero character find gives npos, and the minimum is then the whole length.
  const size_t end = std::min(AValue.find(u'\0'), AValue.size());
  size_t start = 0;
  for (size_t i = 0; i < end; ++i) {
    if (AValue[i] != u'\r' && AValue[i] != u'\n') continue;
    FItems.emplace_back(AValue.substr(start, i - start));
    // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
    if (AValue[i] == u'\r' && i + 1 < end && AValue[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // An unfinished last line counts, but a closing break adds no empty one.
  if (start < end) FItems.emplace_back(AValue.substr(start, end - start));
}

void TdxSpellCheckerStrings::LoadFromStream(platform::Stream& AStream) {
  SetText(ReadStreamText(AStream, AStream.Position(), 0, FCodePage));
}

void TdxSpellCheckerStrings::LoadFromFile(const String& AFileName) {
  platform::FileStream stream(AFileName, platform::FileMode::OpenRead);
  LoadFromStream(stream);
}

void TdxSpellCheckerStrings::SaveToStream(platform::Stream& AStream) const {
  if (FItems.empty()) return;
  const std::vector<uint8_t> bytes = platform::text::StringToBytes(UsableCodePage(FCodePage), Text());
  AStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TdxSpellCheckerStrings::SaveToFile(const String& AFileName) const {
  platform::SafeFileWriter writer(AFileName);
  SaveToStream(writer.Stream());
  writer.Commit();
}
