#pragma once

#include <cstdint>
#include <span>

#include "platform/core/String.h"

// HTML as the clipboard carries it: a header of "key:value" lines giving the byte offsets of the
// page ("StartHTML") and of the copied fragment ("StartFragment", "EndFragment"), then the page.
// Offsets that do not satisfy 0 <= page <= fragment start <= fragment end <= the data's length
// (up to its first NUL) leave the data empty, so nothing is pasted.
class TdxHtmlClipboardData {
 public:
  TdxHtmlClipboardData() = default;
  explicit TdxHtmlClipboardData(std::span<const uint8_t> ABytes) {
    if (!ABytes.empty()) LoadFromBytes(ABytes);
  }
  // Data with a header, as above; data without one (the "text/html" of other platforms) is
  // page and fragment at once.
  static TdxHtmlClipboardData FromMimeData(std::span<const uint8_t> ABytes);

  void LoadFromBytes(std::span<const uint8_t> ABytes);
  bool IsEmpty() const { return FHtmlContent.empty(); }
  const String& HtmlContent() const { return FHtmlContent; }
  const String& SourceUri() const { return FSourceUri; }
  // Character offsets of the fragment inside HtmlContent.
  int32_t StartFragment() const { return FStartFragment; }
  int32_t EndFragment() const { return FEndFragment; }

  // The page with the fragment between the two mark comments the reader looks for; marks
  // already in the text are dropped, so only these two count.
  static String BuildMarkedPage(const String& AContent, int32_t AStartFragment, int32_t AEndFragment);

 private:
  String FHtmlContent;
  String FSourceUri;
  int32_t FStartFragment = 0;
  int32_t FEndFragment = 0;
};
