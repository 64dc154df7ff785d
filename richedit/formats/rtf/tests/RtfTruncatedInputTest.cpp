#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/TruncatedInputSupport.h"

namespace {

// A file cut short anywhere either loads or fails with the readers' own error; a failed load
// leaves a usable empty document behind.
class RtfTruncatedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::text::SetSystemCodePages(1252, 437);
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void TearDown() override {
    FinalizeRtfFormat();
    FinalizeDocumentFormats();
    platform::text::ResetSystemCodePages();
  }

  static TdxInternalAPI& API(TdxDocumentModel& AModel) { return *TdxInternalAPI::Of(AModel); }

  // Loads about a hundred prefixes of the file, evenly spread and the whole file last, into one
  // document, and checks what each leaves behind.
  static void LoadPrefixes(const std::string& AFile) {
    TdxDocumentModel model;
    for (const size_t length : TruncatedInputLengths(AFile.size(), 100)) {
      SCOPED_TRACE("prefix of " + std::to_string(length) + " characters");
      LoadTruncatedInputAndCheck(
          model, [&] { API(model).SetRtfText(platform::FromUtf8(AFile.substr(0, length))); },
          [&] { return !API(model).RtfText().empty(); });
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // Loads copies of the file with a few bytes changed, from a fixed seed, into one document.
  static void LoadMutations(const std::string& AFile, int32_t ACount) {
    TdxDocumentModel model;
    const std::vector<uint8_t> bytes(AFile.begin(), AFile.end());
    std::mt19937 random(11);
    for (int32_t i = 0; i < ACount; ++i) {
      SCOPED_TRACE("mutation " + std::to_string(i));
      LoadTruncatedInputAndCheck(
          model,
          [&] {
            platform::MemoryStream stream(MutatedInput(bytes, random));
            LoadDocumentRtfContent(model, stream);
          },
          [&] { return !API(model).RtfText().empty(); });
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
};

TEST_F(RtfTruncatedInputTest, AHandWrittenFileWithEveryKindOfContentCutAnywhere) {
  const std::string file =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Times;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\stylesheet{\\s1\\b Heading;}}"
      "{\\*\\docvar {Client}{Ivanov{\\b {nested}part} and co}}{\\*\\docvar outside{Two}{kept}{third}}"
      "{\\*\\mailmerge{\\*\\mmquery SELECT * FROM Clients}{\\*\\mmdatasource clients.csv}}"
      "{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
      "{\\header\\pard head \\chpgn\\par}"
      "\\pard\\s1 Title{\\*\\bkmkstart mark}\\par"
      "\\pard\\ls1 item{\\*\\bkmkend mark}\\par"
      "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} note{\\super\\chftn{\\footnote\\pard\\chftn text}}\\par"
      "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
      "\\pard{\\pict\\pngblip\\picw1\\pich1 "
      "89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b550000000a49444154789c6360000000020001"
      "48afa4710000000049454e44ae426082}\\f1\\'c6\\cf1 end\\sect"
      "\\sectd\\cols2 second\\par}";
  LoadPrefixes(file);
  LoadMutations(file, 60);
}

TEST_F(RtfTruncatedInputTest, TheWritersOwnOutputCutAnywhere) {
  TdxDocumentModel source;
  API(source).SetRtfText(
      u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard{\\*\\bkmkstart b}one{\\*\\bkmkend b}\\par"
      u"\\trowd\\cellx1000\\pard\\intbl{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 2}}\\cell\\row"
      u"\\pard\\b two\\par}");
  LoadPrefixes(platform::ToUtf8(API(source).RtfText()));
}

// Linked boxes, a wrap outline and a picture bullet as the writer puts them: the shape
// properties and the list table's pictures cut short and changed.
TEST_F(RtfTruncatedInputTest, LinkedBoxesOutlinesAndPictureBulletsCutAnywhere) {
  TdxDocumentModel source;
  floatingextras::BuildFloatingExtrasDocument(source);
  const std::string file = platform::ToUtf8(API(source).RtfText());
  ASSERT_NE(file.find("pWrapPolygonVertices"), std::string::npos);
  ASSERT_NE(file.find("\\listpicture"), std::string::npos);
  LoadPrefixes(file);
  LoadMutations(file, 60);
}

}  // namespace
