/*
 * Feeds short RTF strings to the RTF loader and compares the plain text of the resulting
 * paragraphs, covering code pages, breaks, NUL bytes, truncated and malformed input, and the
 * format registry. The fixture holds one document model that a test may load into repeatedly, so a
 * later load has to replace what an earlier one left. Two tests also export the model and load the
 * result into a second model, which checks the writer against the reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/PlainText.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class RtfBodyTest : public ::testing::Test {
 protected:
  // Pins the ANSI page to 1252 and the OEM page to 437, so that the expected characters don't
  // depend on the machine. The setting outlives the fixture, hence the reset in TearDown.
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  // Takes a view rather than a C string, so that NUL bytes inside the input reach the reader.
  void Load(std::string_view ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(FModel, stream);
  }
  // A paragraph's length counts its closing mark, which the "- 1" leaves out: "ab" has length 3
  // and gives two characters.
  std::vector<std::string> Paragraphs() {
    std::vector<std::string> result;
    const TdxSimplePieceTable& pieceTable = *FModel.MainPieceTable();
    for (int32_t i = 0; i < pieceTable.Paragraphs()->Count(); ++i) {
      const TdxSimpleParagraph* paragraph = pieceTable.Paragraphs()->GetItem(i);
      result.push_back(
          platform::ToUtf8(pieceTable.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1)));
    }
    return result;
  }

  TdxDocumentModel FModel;
};

using Lines = std::vector<std::string>;

TEST_F(RtfBodyTest, TextAndParagraphsReachTheDocument) {
  Load(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Hidden title}}"
      "\\pard\\plain caf\\'e9\\par \\b bold\\b0\\tab x\\emdash\\par\n{\\*\\generator none;}\\u1046\\'3f "
      "end\\\\\\{\\}}");
  EXPECT_EQ(Paragraphs(), (Lines{"caf\u00E9", "bold\tx\u2014", "\u0416 end\\{}"}));
}

TEST_F(RtfBodyTest, AFontSelectsTheCodePageOfItsCharset) {
  // The byte C6 gives U+0416 under charset 204 and U+00C6 under the plain font. 82 A0 is one
  // double-byte character under charset 128, and closing that group brings \f1 back. \f9 is not in
  // the font table, yet its text still reads as 1252.
  Load(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}{\\f2\\fcharset128 Gothic;}}"
      "\\f1 \\'c6{\\f2 \\'82\\'a0}\\'c6\\f0 \\'c6\\f9 \\'e9}");
  EXPECT_EQ(Paragraphs(), (Lines{"\u0416\u3042\u0416\u00C6\u00E9"}));
}

// A font that names no charset reads in the document's code page, not in the machine's.
TEST_F(RtfBodyTest, AFontWithoutACharsetKeepsTheDocumentsCodePage) {
  struct Case {
    const char* Rtf;
    const char* Text;
  };
  // The bytes are chosen to tell the pages apart: F1 is plus-minus in 437 but n with tilde in
  // 1252, and C6 is U+0416 in 1251 but U+00C6 in 1252.
  const Case cases[] = {
      {"{\\rtf1\\pc{\\fonttbl{\\f0 Helvetica;}}\\f0 \\'f1\\par}", "\u00B1"},  // 437: plus-minus
      {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'c6\\par}", "\u0416"},
      {"{\\rtf1\\pc{\\fonttbl{\\f0 Arial;}}\\plain \\'f1\\par}", "\u00B1"},
      // A font's own charset still decides for its text.
      {"{\\rtf1\\pc{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Cyr;}}\\f1 \\'c6\\f0 \\'f1\\par}",
       "\u0416\u00B1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rtf);
    Load(c.Rtf);
    EXPECT_EQ(Paragraphs(), (Lines{c.Text}));
  }
}

// Page and column breaks are characters of the text, written back as the keywords they were.
TEST_F(RtfBodyTest, PageAndColumnBreaksReachTheText) {
  struct Case {
    const char* Rtf;
    const char* Text;
  };
  // The column break's expected text is split into two literals because "\x0Eb" would be read as
  // one longer hex escape.
  const Case cases[] = {
      {"{\\rtf1 a\\page b\\par}", "a\fb"},
      {"{\\rtf1\\cols2 a\\column b\\par}",
       "a\x0E"
       "b"},
      {"{\\rtf1 a\\line b\\par}", "a\vb"},
      // After a Unicode character the break may be its fallback, which is skipped.
      {"{\\rtf1\\uc1 \\u1046\\page b\\par}", "\u0416b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rtf);
    Load(c.Rtf);
    EXPECT_EQ(Paragraphs(), (Lines{c.Text}));
    const std::string written = TdxRtfExporter(&FModel, nullptr).ExportToBytes();
    TdxDocumentModel copy;
    platform::MemoryStream stream(std::vector<uint8_t>(written.begin(), written.end()));
    LoadDocumentRtfContent(copy, stream);
    // Compares the whole text range instead of single paragraphs, so a paragraph added by the
    // round trip would show up as an extra "\r".
    EXPECT_EQ(platform::ToUtf8(
                  copy.MainPieceTable()->GetPlainText(0, copy.MainPieceTable()->DocumentEndLogPosition())),
              std::string(c.Text))
        << written;
  }
}

TEST_F(RtfBodyTest, NulBytesAreNoText) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the literal's full length; as a plain C string it would end at the first
  // NUL.
  Load("{\\rtf1 \0a\0\0b\\par\0}"sv);
  EXPECT_EQ(Paragraphs(), (Lines{"ab"}));
}

TEST_F(RtfBodyTest, UnclosedDocumentKeepsItsLastText) {
  Load("{\\rtf1 one\\par two");
  EXPECT_EQ(Paragraphs(), (Lines{"one", "two"}));
}

TEST_F(RtfBodyTest, AFailedLoadReportsTheErrorAndKeepsTheDocument) {
  Load("{\\rtf1 kept\\par text}");
  int32_t reported = 0;
  TdxDocumentFormatSettings::Of(FModel).InvalidFormatException.Subscribe(
      [&](const std::exception&) { ++reported; });
  // Most entries place "new" before the fault, so text has already been read when the load fails
  // and must still not reach the document.
  const std::string hostile[] = {
      "{\\RTF1 x}",
      "{\\rtf1 new\\par text\\uc-1 }",
      "{\\rtf1 new\\bin-5 x}",
      "{\\rtf1 new\\bin2147483647 0123456789}",
      // Groups that each change the formatting hold more than the reader keeps open.
      [] {
        // Bold alternates on and off, so each group differs from the one around it and its
        // formatting can't be shared with the parent.
        std::string groups = "{\\rtf1 new";
        for (int i = 0; i < 300000; ++i) groups += i % 2 == 0 ? "{\\b " : "{\\b0 ";
        return groups;
      }(),
      "{\\rtf1{\\colortbl\\red300;} new}",
  };
  for (const std::string& rtf : hostile) {
    SCOPED_TRACE(rtf.substr(0, 40));
    EXPECT_THROW(Load(rtf), EdxRichEditException);
    EXPECT_EQ(Paragraphs(), (Lines{"kept", "text"}));
  }
  // One report for each of the six inputs: a failure is neither swallowed nor reported twice.
  EXPECT_EQ(reported, 6);
}

TEST_F(RtfBodyTest, EveryCutOfAFileLoadsOrRaisesAReaderError) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1 \\'d2\\'e5;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator x;}\\uc1 "
      "\\'c0\\'e1\\u8364?\\par{\\b b}\\bin3 {}\\tail\\par\\emdash\\~\\{\\}}";
  // Runs from empty input up to and including the full length, so the last pass loads the whole
  // file and its text can be checked after the loop. Any exception type other than the reader's
  // own fails the test.
  for (size_t length = 0; length <= rtf.size(); ++length) {
    SCOPED_TRACE(length);
    try {
      Load(std::string_view(rtf).substr(0, length));
    } catch (const EdxRichEditException&) {
    }
    ASSERT_GE(FModel.MainPieceTable()->Paragraphs()->Count(), 1);
  }
  EXPECT_EQ(Paragraphs(), (Lines{"\u0410\u0431\u20AC", "btail", "\u2014\u00A0{}"}));
}

TEST_F(RtfBodyTest, TheRegistryReadsRtf) {
  InitializeDocumentFormats();
  InitializeRtfFormat();
  ASSERT_TRUE(TdxImportFileFormats::IsFormatSupported(TdxRichEditDocumentFormat::Rtf));
  TdxImportRtfFormat format;
  std::shared_ptr<IdxDocumentImporter> importer = format.GetDocumentImporter();
  EXPECT_EQ(platform::ToUtf8(importer->Filter()->Description()), "Rich Text Format");
  std::unique_ptr<IdxImporterOptions> options = importer->SetupLoading();
  std::string rtf = "{\\rtf1 via\\par registry}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  EXPECT_TRUE(importer->LoadDocument(&FModel, stream, options.get()));
  EXPECT_EQ(Paragraphs(), (Lines{"via", "registry"}));

  // Saving goes through the registered writer, and what it writes reads back.
  ASSERT_TRUE(TdxExportFileFormats::IsFormatSupported(TdxRichEditDocumentFormat::Rtf));
  std::shared_ptr<IdxExporter> exporter = TdxExportRtfFormat().GetDocumentExporter();
  // Import and export must hand out the same filter object, not merely equal descriptions.
  EXPECT_EQ(exporter->Filter(), importer->Filter());
  std::unique_ptr<IdxExporterOptions> saving = exporter->SetupSaving();
  platform::MemoryStream saved;
  EXPECT_TRUE(exporter->SaveDocument(&FModel, saved, saving.get()));
  TdxDocumentModel copy;
  // Writing leaves the stream at its end, so it has to be rewound before it is read.
  saved.SetPosition(0);
  LoadDocumentRtfContent(copy, saved);
  // 12 is 3 for "via", 1 for the paragraph mark and 8 for "registry".
  EXPECT_EQ(copy.MainPieceTable()->GetPlainText(0, 12), u"via\rregistry");

  // The registry is static and shared with other tests, so the registrations are undone here, in
  // the reverse order of their making.
  FinalizeRtfFormat();
  EXPECT_FALSE(TdxImportFileFormats::IsFormatSupported(TdxRichEditDocumentFormat::Rtf));
  EXPECT_FALSE(TdxExportFileFormats::IsFormatSupported(TdxRichEditDocumentFormat::Rtf));
  FinalizeDocumentFormats();
}

}  // namespace
