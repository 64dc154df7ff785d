/*
 * Feeds damaged packages to the DOCX reader and checks each load through one shared helper. A
 * source package is first saved by the writer itself, then either cut or changed as a whole, or
 * unpacked so that a single part can be damaged and zipped again. The first way strikes the
 * archive's own structure, the second gets past it to the readers of the parts. Within a test one
 * model takes all the damaged inputs in turn, so each load starts from what the one before left
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/TruncatedInputSupport.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A package cut short, or one whose parts are cut short inside an intact archive, either loads or
// fails with the readers' own error; a failed load leaves a usable empty document behind.
class DocxTruncatedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeOpenXmlFormat();
  }
  // The models are locals of the test body or its helpers, so they are gone before the formats are
  // finalized here.
  void TearDown() override { FinalizeDocumentFormats(); }

  static TdxInternalAPI& API(TdxDocumentModel& AModel) { return *TdxInternalAPI::Of(AModel); }

  // Hands the shared check two callbacks: one loads the package, the other saves the model again
  // and reports whether any bytes came out. The second shows that the model still works after the
  // load.
  static void LoadAndCheck(TdxDocumentModel& AModel, const TBytes& APackage) {
    LoadTruncatedInputAndCheck(
        AModel, [&] { API(AModel).SetOpenXmlBytes(APackage); },
        [&] { return !API(AModel).OpenXmlBytes().empty(); });
  }

  // Every part of APackage (at least AParts of them) cut at about twenty places, one at a time,
  // inside an otherwise intact package.
  static void CutEveryPartInsideTheIntactPackage(const TBytes& APackage, size_t AParts) {
    platform::ZipReader reader(APackage);
    std::vector<std::pair<std::string, std::string>> entries;
    for (int32_t i = 0; i < reader.Count(); ++i) {
      const String name = reader.Name(i);
      const TBytes data = reader.Extract(name);
      // Built from a range rather than a C string, so a binary part such as a picture keeps its
      // zero bytes.
      entries.emplace_back(platform::ToUtf8(name), std::string(data.begin(), data.end()));
    }
    // Guards against a source that lost parts on saving: with fewer entries the loops below would
    // pass while covering less than the test means to.
    ASSERT_GE(entries.size(), AParts);
    TdxDocumentModel model;
    for (size_t part = 0; part < entries.size(); ++part) {
      const std::string whole = entries[part].second;
      for (const size_t length : TruncatedInputLengths(whole.size(), 20)) {
        SCOPED_TRACE(entries[part].first + " cut to " + std::to_string(length) + " bytes");
        // A fresh copy for each cut, so exactly one part is short and the others stay whole.
        docxtest::TEntries cut(entries.begin(), entries.end());
        cut[part].second = whole.substr(0, length);
        LoadAndCheck(model, docxtest::Package(cut));
        // A fatal assertion returns only from the function it stands in, so without this check the
        // loops would run on with a model that already failed.
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }

  // The writer's own package of a document with styles, a list, a table, a field, a bookmark, a
  // header and a second section.
  static TBytes SourcePackage() {
    const std::string w = docxtest::kW;
    // The ids here must match the other parts: Heading1 is the styleId in the styles, numId 1 the
    // w:num in the numbering, and rId3 the header's relation. The w:sectPr inside a paragraph's
    // properties ends the first section at that paragraph; the one at the end of the body, with
    // two columns, belongs to the second.
    const std::string body =
        "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"b\"/>"
        "<w:r><w:t>Title</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
        "<w:r><w:t>item</w:t></w:r></w:p>"
        "<w:p><w:fldSimple w:instr=\"PAGE\"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>"
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
        "<w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>"
        "</w:tr></w:tbl>"
        "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"/></w:sectPr></w:pPr>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t>end</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>second</w:t></w:r></w:p><w:sectPr><w:cols w:num=\"2\"/></w:sectPr>";
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + w +
                                 "\" xmlns:r=\"" + docxtest::kR + "\"><w:body>" + body +
                                 "</w:body></w:document>";
    const std::string styles =
        "<w:styles xmlns:w=\"" + w +
        "\"><w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading "
        "1\"/><w:rPr><w:b/></w:rPr></w:style></w:styles>";
    const std::string numbering = "<w:numbering xmlns:w=\"" + w +
                                  "\"><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt "
                                  "w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
                                  "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
    const std::string header = "<w:hdr xmlns:w=\"" + w + "\"><w:p><w:r><w:t>head</w:t></w:r></w:p></w:hdr>";
    const std::string k = docxtest::kR;
    const TBytes handWritten = docxtest::Package(
        {{"_rels/.rels",
          docxtest::Relationships(docxtest::Relation("rId1", k + "/officeDocument", "word/document.xml"))},
         {"word/document.xml", document},
         {"word/_rels/document.xml.rels",
          docxtest::Relationships(docxtest::Relation("rId1", k + "/styles", "styles.xml") +
                                  docxtest::Relation("rId2", k + "/numbering", "numbering.xml") +
                                  docxtest::Relation("rId3", k + "/header", "header1.xml"))},
         {"word/styles.xml", styles},
         {"word/numbering.xml", numbering},
         {"word/header1.xml", header}});
    // Loading the six hand-written entries and saving them again makes the tests damage what the
    // writer produces, with its own choice of parts, rather than this XML.
    TdxDocumentModel model;
    API(model).SetOpenXmlBytes(handWritten);
    return API(model).OpenXmlBytes();
  }
};

// The directory of a ZIP archive stands at its end, so even a cut of the last few bytes damages
// it, while an early cut takes entries too.
TEST_F(DocxTruncatedInputTest, APackageCutAnywhere) {
  const TBytes package = SourcePackage();
  TdxDocumentModel model;
  for (const size_t length : TruncatedInputLengths(package.size(), 100)) {
    SCOPED_TRACE("package cut to " + std::to_string(length) + " bytes");
    // The length must not exceed the package's size, or the end iterator would lie past the data.
    LoadAndCheck(model, TBytes(package.begin(), package.begin() + static_cast<std::ptrdiff_t>(length)));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A few bytes changed in the package, or in one of its parts inside an intact package.
TEST_F(DocxTruncatedInputTest, APackageOrAPartWithAFewBytesChanged) {
  const TBytes package = SourcePackage();
  TdxDocumentModel model;
  // A fixed seed makes the generator yield the same sequence in every run, so a failure can be
  // repeated. Both loops below share it, so changing the 30 rounds of the first can also change
  // the mutations of the parts.
  std::mt19937 random(13);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE("package mutation " + std::to_string(i));
    LoadAndCheck(model, MutatedInput(package, random));
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The parts are changed after extraction and then zipped afresh, so the archive is written
  // around the changed bytes and the damage reaches the part's reader instead of stopping at the
  // ZIP layer.
  platform::ZipReader reader(package);
  docxtest::TEntries entries;
  for (int32_t i = 0; i < reader.Count(); ++i) {
    const TBytes data = reader.Extract(reader.Name(i));
    entries.emplace_back(platform::ToUtf8(reader.Name(i)), std::string(data.begin(), data.end()));
  }
  for (size_t part = 0; part < entries.size(); ++part)
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(entries[part].first + " mutation " + std::to_string(i));
      // Starting from the untouched entries keeps mutations from piling up: each round has one
      // changed part, and the trace names it.
      docxtest::TEntries changed = entries;
      const TBytes mutated =
          MutatedInput(TBytes(entries[part].second.begin(), entries[part].second.end()), random);
      changed[part].second = std::string(mutated.begin(), mutated.end());
      LoadAndCheck(model, docxtest::Package(changed));
      if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST_F(DocxTruncatedInputTest, EveryPartCutAnywhereInsideAnIntactPackage) {
  CutEveryPartInsideTheIntactPackage(SourcePackage(), 5);
}

// Linked boxes, a wrap outline and a picture bullet (its numbering part's own relationships and
// picture) as the writer puts them.
TEST_F(DocxTruncatedInputTest, LinkedBoxesOutlinesAndPictureBulletsCutInsideAnIntactPackage) {
  // This source is built directly in a model, so its first trip through the writer already gives
  // the package to cut.
  TdxDocumentModel source;
  floatingextras::BuildFloatingExtrasDocument(source);
  CutEveryPartInsideTheIntactPackage(API(source).OpenXmlBytes(), 6);
}

}  // namespace
