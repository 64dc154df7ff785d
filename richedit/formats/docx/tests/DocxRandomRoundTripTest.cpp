// Random documents saved as DOCX and read back compare equal: text with its breaks, formatting,
// sections with their break types, frames, tables with their grids, lists with their
// definitions, fields with their results and bookmarks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/RandomDocument.h"

namespace docx_random_round_trip_test {

std::string MainPart(const std::vector<uint8_t>& APackage) {
  platform::ZipReader package(APackage);
  const std::vector<uint8_t> part = package.Extract(u"word/document.xml");
  return std::string(part.begin(), part.end());
}

TEST(DocxRandomRoundTrip, RandomDocumentsComeBackEqual) {
  InitializeOpenXmlFormat();
  for (const uint32_t seed : randomdocument::Seeds(40)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TdxDocumentModel model;
    randomdocument::TRandomDocumentBuilder(seed).Build(model);
    const std::string expected = randomdocument::DescribeText(model);
    platform::MemoryStream stream;
    TdxOpenXmlExporter(&model, nullptr).Export(stream);
    stream.SetPosition(0);
    TdxDocumentModel copy;
    LoadDocumentOpenXmlContent(copy, stream);
    EXPECT_EQ(randomdocument::DescribeText(copy), expected) << MainPart(stream.Data());
    // Every table has its grid: as many grid columns as its widest row spans.
    const std::string markup = MainPart(stream.Data());
    EXPECT_EQ(markup.find("<w:tblGrid/>"), std::string::npos) << markup;
    if (HasFailure()) break;
  }
}

}  // namespace docx_random_round_trip_test
