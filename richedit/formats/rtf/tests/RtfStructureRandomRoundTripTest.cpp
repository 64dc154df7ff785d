// Random edits where fields, bookmarks, section breaks and pastes meet tables; after every step
// the document is saved as RTF and read back, and the copy must describe as the document did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/RandomEditRun.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/StructureRandomEdits.h"

namespace {

class RtfStructureRandomRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }
};

void ExpectRtfRoundTrip(TdxDocumentModel& AModel, int32_t& ACompared) {
  if (!structurerandom::StateFitsFileFormats(MainOf(AModel))) return;
  ++ACompared;
  // RTF has no mark for where a table ends: rows that follow a table's last row continue it.
  const std::string expected = structurerandom::DescribeForRoundTrip(AModel, true);
  const std::string rtf = TdxRtfExporter(&AModel, nullptr).ExportToBytes();
  TdxDocumentModel copy;
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(copy, stream);
  ASSERT_EQ(structurerandom::DescribeForRoundTrip(copy, true), expected) << rtf;
}

}  // namespace

TEST_F(RtfStructureRandomRoundTripTest, EveryStepReadsBackAsItWasSaved) {
  int32_t compared = 0;
  ForEachRandomSeed({7u, 58u, 300u}, [&](uint32_t ASeed) {
    structurerandom::TStructureRandomEditRun run(
        ASeed, [&](TdxDocumentModel& AModel) { ExpectRtfRoundTrip(AModel, compared); }, true);
    run.Run(60);
  });
  // Most steps must have been compared, or the runs proved little.
  if (RandomRunSeedsAreFixed() && !HasFailure()) {
    EXPECT_GT(compared, 50);
  }
}
