/*
 * Saves a document to DOCX files in a temporary folder, changes one word's font size through the
 * API, and checks both the XML written and the values read back. The fixture adds the DOCX format
 * and the folder to the shared API test setup and removes the folder afterwards. One helper unzips
 * the main part of a saved file, and another cuts a single run's markup out of it, so that the
 * assertions look at one word and not at the whole document.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/api/NativeProperties.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"

namespace {

class TdxNativeDocxRoundTripTest : public apitest::TdxApiTest {
 protected:
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    InitializeOpenXmlFormat();
    AddDocumentFormatServices(*Model);
    // The process id gives each test process a folder of its own, so that processes running at
    // once do not delete each other's files.
    Folder = std::filesystem::temp_directory_path() / ("api-docx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    apitest::TdxApiTest::TearDown();
  }
  String File(const char* AName) const { return platform::FromUtf8((Folder / AName).string()); }
  static std::string DocumentXml(const String& AFile) {
    platform::FileStream file(AFile, platform::FileMode::OpenRead);
    platform::ZipReader package(file);
    const std::vector<uint8_t> bytes = package.Extract(u"word/document.xml");
    return std::string(bytes.begin(), bytes.end());
  }
  // The run properties of the run whose text starts with AText.
  static std::string RunPropertiesOf(const std::string& AXml, const std::string& AText) {
    // The leading ">" makes the match begin right after a tag, so the text has to open the run's
    // text element.
    const size_t text = AXml.find(">" + AText);
    if (text == std::string::npos) return "(no run with " + AText + ")";
    // Searches backwards, since a run's properties stand before its text. The closing ">" or the
    // space keeps "<w:rPr>" from being taken for a run.
    const size_t run = AXml.rfind("<w:r>", text) == std::string::npos ? AXml.rfind("<w:r ", text)
                                                                      : AXml.rfind("<w:r>", text);
    return AXml.substr(run, text - run);
  }

  std::filesystem::path Folder;
};

// What a user does: open a file, change the first word's size, save, open it again.
TEST_F(TdxNativeDocxRoundTripTest, AFontSizeWrittenThroughTheApiIsSavedInHalfPointsAndReadBack) {
  SetText(u"Hello world");
  SaveDocumentToFile(*Model, File("source.docx"), TdxRichEditDocumentFormat::OpenXml);

  TdxDocumentModel opened;
  AddDocumentFormatServices(opened);
  const auto document = TdxNativeDocument::Create(opened, std::make_shared<TdxNativeDocumentServer>());
  const auto defaultsBeforeLoad = document->DefaultTableProperties();
  LoadDocumentFromFile(opened, File("source.docx"));
  // The load makes the model's default formatting afresh; the API's sets follow it.
  EXPECT_NE(document->DefaultTableProperties(), defaultsBeforeLoad);
  const auto firstWord = document->BeginUpdateCharacters(*document->CreateRange(0, 5));
  // The size is stored in half-points: 10.25 points end up as 20, which reads back as 10.
  firstWord->SetFontSize(10.25f);
  document->EndUpdateCharacters(firstWord);
  SaveDocumentToFile(opened, File("saved.docx"), TdxRichEditDocumentFormat::OpenXml);

  document->DefaultCharacterProperties()->SetFontSize(9);
  EXPECT_EQ(opened.DefaultCharacterProperties()->DoubleFontSize(), 18);
  document->DefaultTableProperties()->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  EXPECT_EQ(opened.DefaultTableProperties()->TableLayout(), TdxRichEditTableLayoutType::Fixed);

  const std::string xml = DocumentXml(File("saved.docx"));
  EXPECT_NE(RunPropertiesOf(xml, "Hello").find("<w:sz w:val=\"20\"/>"), std::string::npos) << xml;
  EXPECT_EQ(RunPropertiesOf(xml, " world").find("w:val=\"20\""), std::string::npos) << xml;

  TdxDocumentModel reopened;
  AddDocumentFormatServices(reopened);
  const auto again = TdxNativeDocument::Create(reopened, std::make_shared<TdxNativeDocumentServer>());
  LoadDocumentFromFile(reopened, File("saved.docx"));
  EXPECT_EQ(again->BeginUpdateCharacters(*again->CreateRange(0, 5))->FontSize(), std::optional<float>(10));
  // The 11 characters cover "Hello" at 10 points and " world" at another size, so there is no
  // common value to report.
  EXPECT_EQ(again->BeginUpdateCharacters(*again->CreateRange(0, 11))->FontSize(), std::nullopt);
}

}  // namespace
