// Random documents saved as RTF and read back compare equal: text with its breaks, formatting,
// sections with their break types, frames, tables with their grids, lists with their
// definitions, fields with their results and bookmarks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/RandomDocument.h"

namespace {

class RtfRandomRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }
};

TEST_F(RtfRandomRoundTripTest, RandomDocumentsComeBackEqual) {
  for (const uint32_t seed : randomdocument::Seeds(40)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TdxDocumentModel model;
    randomdocument::TRandomDocumentBuilder(seed).Build(model);
    const std::string expected = randomdocument::DescribeText(model);
    const std::string rtf = TdxRtfExporter(&model, nullptr).ExportToBytes();
    TdxDocumentModel copy;
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(copy, stream);
    EXPECT_EQ(randomdocument::DescribeText(copy), expected) << rtf;
    if (HasFailure()) break;
  }
}

}  // namespace
