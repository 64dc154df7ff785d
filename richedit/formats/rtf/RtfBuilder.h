#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/String.h"

// Produces RTF text: groups, control words, text with its escapes, non-ASCII characters as
// "\uN" with a one-byte fallback of the export code page, and hexadecimal dumps. A control word
// is followed by a space only when text comes next. Line breaks enter the output only inside
// hexadecimal dumps. The output is ASCII bytes.
class TdxRtfBuilder {
 public:
  static constexpr int32_t RowLengthBound = 200;

  explicit TdxRtfBuilder(int32_t ACodePage);

  void OpenGroup();
  void CloseGroup();
  // AKeyword carries its own backslash ("\par").
  void WriteCommand(std::string_view AKeyword);
  void WriteCommand(std::string_view AKeyword, int32_t AValue);
  void WriteChar(Char ACh);
  // Text with tabs, line, page and column breaks and the special spaces as their keywords.
  void WriteText(StringView AText);
  // Text whose control characters and "\", "{", "}" are written as hexadecimal escapes.
  void WritePCData(StringView AText);
  // ASCII written unchanged.
  void WriteTextDirect(std::string_view AText);
  void WriteByteArrayAsHex(std::span<const uint8_t> ABytes);
  // Moves the other builder's output to the end of this one.
  void AppendBuilder(TdxRtfBuilder& AOther);

  const std::string& Content() const { return FContent; }
  std::string ExtractRtfContent() { return std::move(FContent); }
  void Clear() { FContent.clear(); }
  int32_t RowLength() const { return FRowLength; }

 private:
  void WriteSpaceIfNeeded() {
    if (FIsPreviousWriteCommand) FContent.push_back(' ');
  }
  void WriteUnicodeCompatibleChar(Char ACh);
  void WriteHexByte(uint8_t AByte);

  int32_t FCodePage;
  bool FDoubleByte;
  bool FHexMode = false;
  int32_t FRowLength = 0;
  bool FIsPreviousWriteCommand = false;
  std::string FContent;
  // The encoded form of each non-ASCII character met so far.
  std::unordered_map<Char, std::string> FEncodedChars;
};
