#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"

// Reads ACount bytes from APosition (0: up to the end), drops a UTF-8 byte-order mark and
// decodes the rest in ACodePage (0 or an unknown one: the system's ANSI code page).
String ReadStreamText(platform::Stream& AStream, int64_t APosition, int64_t ACount, uint32_t ACodePage);

// Lines of text read and written in one code page.
class TdxSpellCheckerStrings {
 public:
  explicit TdxSpellCheckerStrings(uint32_t ACodePage = 0) : FCodePage(ACodePage) {}

  uint32_t CodePage() const { return FCodePage; }
  void SetCodePage(uint32_t AValue) { FCodePage = AValue; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Nothing for an empty text.
  void Add(const String& AText);
  const String& GetItem(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  int32_t GetLength(int32_t AIndex) const { return static_cast<int32_t>(GetItem(AIndex).size()); }
  void Clear() { FItems.clear(); }
  // Every string followed by CR LF.
  String Text() const;
  // Lines split at CR, LF and CR LF; a zero character ends the text.
  void SetText(StringView AValue);
  void LoadFromStream(platform::Stream& AStream);
  void LoadFromFile(const String& AFileName);
  void SaveToStream(platform::Stream& AStream) const;
  // Through the safe file writer: a failed save leaves the old file whole.
  void SaveToFile(const String& AFileName) const;

 private:
  uint32_t FCodePage;
  std::vector<String> FItems;
};
