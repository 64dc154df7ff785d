#include "richedit/formats/rtf/RtfBuilder.h"

#include "platform/text/CodePages.h"

namespace {
constexpr char HexDigits[] = "0123456789abcdef";
}  // namespace

TdxRtfBuilder::TdxRtfBuilder(int32_t ACodePage)
    : FCodePage(ACodePage), FDoubleByte(!platform::text::IsSingleByteCodePage(ACodePage)) {}

void TdxRtfBuilder::OpenGroup() {
  FContent.push_back('{');
  FIsPreviousWriteCommand = false;
  ++FRowLength;
}

void TdxRtfBuilder::CloseGroup() {
  FContent.push_back('}');
  FIsPreviousWriteCommand = false;
  ++FRowLength;
}

void TdxRtfBuilder::WriteCommand(std::string_view AKeyword) {
  FContent += AKeyword;
  FIsPreviousWriteCommand = true;
  FRowLength += static_cast<int32_t>(AKeyword.size());
}

void TdxRtfBuilder::WriteCommand(std::string_view AKeyword, int32_t AValue) {
  FContent += AKeyword;
  FContent += std::to_string(AValue);
  FIsPreviousWriteCommand = true;
  FRowLength += static_cast<int32_t>(AKeyword.size());
}

void TdxRtfBuilder::WriteHexByte(uint8_t AByte) {
  FContent.push_back(HexDigits[AByte >> 4]);
  FContent.push_back(HexDigits[AByte & 0xF]);
}

void TdxRtfBuilder::WriteUnicodeCompatibleChar(Char ACh) {
  auto found = FEncodedChars.find(ACh);
  if (found == FEncodedChars.end()) {
    std::string encoded = "\\u" + std::to_string(static_cast<int16_t>(ACh));
    const std::vector<uint8_t> bytes = platform::text::StringToBytes(FCodePage, StringView(&ACh, 1));
    if (FDoubleByte && bytes.size() >= 2) {
      encoded.push_back('?');
    } else {
      const uint8_t fallback = bytes.empty() ? static_cast<uint8_t>('?') : bytes.front();
      encoded += "\\'";
      encoded.push_back(HexDigits[fallback >> 4]);
      encoded.push_back(HexDigits[fallback & 0xF]);
    }
    found = FEncodedChars.emplace(ACh, std::move(encoded)).first;
  }
  FContent += found->second;
  FRowLength += static_cast<int32_t>(found->second.size());
}

void TdxRtfBuilder::WriteChar(Char ACh) {
  WriteSpaceIfNeeded();
  if (static_cast<int16_t>(ACh) < 0 || ACh > 127) {
    WriteUnicodeCompatibleChar(ACh);
  } else {
    if (ACh == u'\\' || ACh == u'{' || ACh == u'}') {
      FContent.push_back('\\');
      ++FRowLength;
    }
    FContent.push_back(static_cast<char>(ACh));
    ++FRowLength;
  }
  FIsPreviousWriteCommand = false;
}

void TdxRtfBuilder::WriteText(StringView AText) {
  for (Char ch : AText) {
    switch (ch) {
      case 0x0009:
        WriteTextDirect("\\tab ");
        break;
      case 0x000B:
        WriteTextDirect("\\line ");
        break;
      case 0x000C:
        WriteTextDirect("\\page ");
        break;
      case 0x000E:
        WriteTextDirect("\\column ");
        break;
      case 0x001F:
        break;
      case 0x00A0:
        WriteTextDirect("\\~");
        break;
      case 0x2002:
        WriteTextDirect("\\u8194\\'3f");
        break;
      case 0x2003:
        WriteTextDirect("\\u8195\\'3f");
        break;
      case 0x2005:
        WriteTextDirect("\\u8197\\'3f");
        break;
      default:
        WriteChar(ch);
        break;
    }
  }
}

void TdxRtfBuilder::WritePCData(StringView AText) {
  for (Char ch : AText) {
    if (ch < 0x1F || ch == u'\\' || ch == u'{' || ch == u'}') {
      WriteSpaceIfNeeded();
      FContent += "\\'";
      WriteHexByte(static_cast<uint8_t>(ch));
      FRowLength += 4;
      FIsPreviousWriteCommand = false;
    } else {
      WriteChar(ch);
    }
  }
}

void TdxRtfBuilder::WriteTextDirect(std::string_view AText) {
  WriteSpaceIfNeeded();
  FContent += AText;
  FIsPreviousWriteCommand = false;
  FRowLength += static_cast<int32_t>(AText.size());
}

void TdxRtfBuilder::WriteByteArrayAsHex(std::span<const uint8_t> ABytes) {
  WriteSpaceIfNeeded();
  FHexMode = true;
  for (uint8_t byte : ABytes) {
    FRowLength += 2;
    if (FRowLength >= RowLengthBound) {
      FContent += "\r\n";
      FRowLength = 0;
      FIsPreviousWriteCommand = false;
    }
    WriteHexByte(byte);
  }
  FIsPreviousWriteCommand = true;
  FHexMode = false;
}

void TdxRtfBuilder::AppendBuilder(TdxRtfBuilder& AOther) {
  WriteSpaceIfNeeded();
  FRowLength += static_cast<int32_t>(AOther.FContent.size());
  // The other is the document's body behind a header, and can be hundreds of megabytes: the
  // header goes in front of it in its own buffer rather than the body being copied behind the
  // header, which held the body twice.
  if (AOther.FContent.size() > FContent.size()) {
    AOther.FContent.insert(0, FContent);
    FContent = std::move(AOther.FContent);
  } else {
    FContent += AOther.FContent;
  }
  AOther.FContent = std::string();
  FIsPreviousWriteCommand = false;
}
