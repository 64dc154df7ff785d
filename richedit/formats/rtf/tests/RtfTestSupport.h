#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"

// Bytes as the lower-case hexadecimal digits RTF gives picture data in.
inline std::string Hex(const std::vector<uint8_t>& ABytes) {
  static const char digits[] = "0123456789abcdef";
  std::string result;
  for (uint8_t byte : ABytes) {
    result.push_back(digits[byte >> 4]);
    result.push_back(digits[byte & 0xF]);
  }
  return result;
}

// RTF read from and written to bytes under the Western code pages, whatever the machine's.
class TdxRtfRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  static void Load(TdxDocumentModel& AModel, const std::string& ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(AModel, stream);
  }
  static std::string Write(TdxDocumentModel& AModel) {
    return TdxRtfExporter(&AModel, nullptr).ExportToBytes();
  }
};

// A shape property as a writer puts it in a shape group: {\sp{\sn name}{\sv value}}.
inline std::string Property(const std::string& AName, const std::string& AValue) {
  return "{\\sp{\\sn " + AName + "}{\\sv " + AValue + "}}";
}
