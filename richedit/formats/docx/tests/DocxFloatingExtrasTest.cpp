// Linked text boxes, wrap outlines and picture bullets through a DOCX save and load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"

namespace {

using namespace floatingextras;

// Exports into memory and returns the bytes of the whole package, which the tests can open as a
// ZIP or load again.
std::vector<uint8_t> SaveDocx(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
  return stream.Data();
}

// AName is the part's full path in the package, without a leading slash. The bytes come back as a
// string so that the tests can search the markup.
std::string Part(const std::vector<uint8_t>& APackage, const char16_t* AName) {
  platform::ZipReader reader(APackage);
  const std::vector<uint8_t> bytes = reader.Extract(AName);
  return std::string(bytes.begin(), bytes.end());
}

void LoadDocx(TdxDocumentModel& AModel, const std::vector<uint8_t>& APackage) {
  platform::MemoryStream stream;
  // Writing leaves the stream at its end, so it has to be set back to the start before the
  // importer reads from it.
  stream.WriteBuffer(APackage.data(), APackage.size());
  stream.SetPosition(0);
  LoadDocumentOpenXmlContent(AModel, stream);
}

// The measure is the text DescribeFloatingExtras makes of a model: it is taken before the save and
// must be the same after one round trip and after two.
TEST(DocxFloatingExtras, LinkedBoxesOutlinesAndPictureBulletsComeBackFromOurFile) {
  InitializeOpenXmlFormat();
  TdxDocumentModel source;
  BuildFloatingExtrasDocument(source);
  const std::string expected = DescribeFloatingExtras(source);
  // These two assertions make sure that the source really has a second box in a chain and a
  // picture bullet. Without them the comparisons below could hold for a document that lacks both.
  ASSERT_NE(expected.find("box chain=0 seq=1"), std::string::npos) << expected;
  ASSERT_NE(expected.find("bullet=picture 6x6"), std::string::npos) << expected;

  const std::vector<uint8_t> package = SaveDocx(source);
  const std::string document = Part(package, u"word/document.xml");
  // The story is written once, in the chain's first box; the second names the chain.
  EXPECT_NE(document.find("<wps:txbx id=\"1\"><w:txbxContent>"), std::string::npos) << document;
  EXPECT_NE(document.find("<wps:linkedTxbx id=\"1\" seq=\"1\"/>"), std::string::npos) << document;
  // The outline is written as a closed path: its last point repeats the start at 0,0.
  EXPECT_NE(document.find("<wp:wrapTight wrapText=\"bothSides\"><wp:wrapPolygon><wp:start x=\"0\" y=\"0\"/>"
                          "<wp:lineTo x=\"0\" y=\"21600\"/><wp:lineTo x=\"10800\" y=\"21600\"/>"
                          "<wp:lineTo x=\"21600\" y=\"10800\"/><wp:lineTo x=\"21600\" y=\"0\"/>"
                          "<wp:lineTo x=\"0\" y=\"0\"/></wp:wrapPolygon>"),
            std::string::npos)
      << document;
  const std::string numbering = Part(package, u"word/numbering.xml");
  // The picture is defined under id 0 here, and the list level checked next refers to it by the
  // same id.
  EXPECT_NE(numbering.find("<w:numPicBullet w:numPicBulletId=\"0\"><w:pict><v:shape"), std::string::npos)
      << numbering;
  EXPECT_NE(numbering.find("<w:lvlPicBulletId w:val=\"0\"/>"), std::string::npos) << numbering;
  // The bullet's picture is the numbering part's own relationship.
  const std::string relations = Part(package, u"word/_rels/numbering.xml.rels");
  // Only the folder is checked, as the file name of the picture is left to the exporter.
  EXPECT_NE(relations.find("/media/"), std::string::npos) << relations;

  TdxDocumentModel reopened;
  LoadDocx(reopened, package);
  EXPECT_EQ(DescribeFloatingExtras(reopened), expected);
  // And the reopened document writes the same again.
  TdxDocumentModel again;
  LoadDocx(again, SaveDocx(reopened));
  EXPECT_EQ(DescribeFloatingExtras(again), expected);
}

// Takes a package of the exporter's own and damages two places in its main part, so whatever reads
// differently afterwards comes from those two changes.
TEST(DocxFloatingExtras, ABrokenChainOrOutlineReadsAsPlainBoxesAndTheBoundingBox) {
  InitializeOpenXmlFormat();
  TdxDocumentModel source;
  BuildFloatingExtrasDocument(source);
  std::vector<uint8_t> package = SaveDocx(source);
  // A link without its place in the chain, and an outline of two points.
  std::string document = Part(package, u"word/document.xml");
  // Changes the first occurrence only. If the text is not found, the assertion records the failure
  // and leaves this lambda, not the test.
  const auto replace = [&](const std::string& AFrom, const std::string& ATo) {
    const size_t at = document.find(AFrom);
    ASSERT_NE(at, std::string::npos) << AFrom;
    document.replace(at, AFrom.size(), ATo);
  };
  replace("<wps:linkedTxbx id=\"1\" seq=\"1\"/>", "<wps:linkedTxbx id=\"1\"/>");
  // Of the six points only the start and the closing point remain, both at 0,0, which encloses no
  // area.
  replace(
      "<wp:lineTo x=\"0\" y=\"21600\"/><wp:lineTo x=\"10800\" y=\"21600\"/><wp:lineTo x=\"21600\" "
      "y=\"10800\"/><wp:lineTo x=\"21600\" y=\"0\"/>",
      "");
  platform::MemoryStream rebuilt;
  {
    // The changed part has another length, so the package is written anew: each entry is copied
    // under its name and in its order, and only the main part is swapped.
    platform::ZipReader reader(package);
    platform::ZipWriter writer(rebuilt);
    for (int32_t i = 0; i < reader.Count(); ++i) {
      const String name = reader.Name(i);
      writer.Add(name, name == u"word/document.xml" ? std::vector<uint8_t>(document.begin(), document.end())
                                                    : reader.Extract(name));
    }
    writer.Finish();
  }
  TdxDocumentModel reopened;
  LoadDocx(reopened, rebuilt.Data());
  const std::string described = DescribeFloatingExtras(reopened);
  // The first box keeps its story; the box without a place gets no chain; the outline is dropped.
  EXPECT_NE(described.find("box chain=0 seq=0 text=\"The story starts"), std::string::npos) << described;
  // A chain of -1 stands for a box in no chain. It has no text, since the story belongs to the
  // first box.
  EXPECT_NE(described.find("box chain=-1 seq=0 text=\"\""), std::string::npos) << described;
  // The line break right after the equals sign shows that the outline is empty, while the picture
  // keeps its kind of wrapping.
  EXPECT_NE(described.find("picture wrap=2 outline=\n"), std::string::npos) << described;
}

}  // namespace
