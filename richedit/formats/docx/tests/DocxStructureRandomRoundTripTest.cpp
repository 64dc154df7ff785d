// Random edits where fields, bookmarks, section breaks and pastes meet tables; after every step
// the document is saved as DOCX and read back, and the copy must describe as the document did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/RandomEditRun.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/StructureRandomEdits.h"

namespace docx_structure_random_round_trip_test {

void ExpectDocxRoundTrip(TdxDocumentModel& AModel, int32_t& ACompared) {
  if (!structurerandom::StateFitsFileFormats(MainOf(AModel))) return;
  ++ACompared;
  const std::string expected = structurerandom::DescribeForRoundTrip(AModel);
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
  stream.SetPosition(0);
  TdxDocumentModel copy;
  LoadDocumentOpenXmlContent(copy, stream);
  const std::vector<uint8_t> part = platform::ZipReader(stream.Data()).Extract(u"word/document.xml");
  ASSERT_EQ(structurerandom::DescribeForRoundTrip(copy), expected) << std::string(part.begin(), part.end());
}

TEST(DocxStructureRandomRoundTrip, EveryStepReadsBackAsItWasSaved) {
  InitializeOpenXmlFormat();
  int32_t compared = 0;
  ForEachRandomSeed({7u, 58u, 300u}, [&](uint32_t ASeed) {
    structurerandom::TStructureRandomEditRun run(
        ASeed, [&](TdxDocumentModel& AModel) { ExpectDocxRoundTrip(AModel, compared); }, true);
    run.Run(60);
  });
  // Most steps must have been compared, or the runs proved little.
  if (RandomRunSeedsAreFixed() && !HasFailure()) {
    EXPECT_GT(compared, 50);
  }
}

}  // namespace docx_structure_random_round_trip_test
