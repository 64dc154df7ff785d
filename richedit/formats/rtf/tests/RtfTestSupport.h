#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"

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
