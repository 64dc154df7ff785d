// What a page shows once printed, read back from the PDF through poppler's tools: footnotes at
// the foot of their page, symbol-font bullets, fonts named with a character set, frames, shapes,
// characters no font has and text boxes placed from the page. Each document is read from RTF and
// also written by our DOCX writer and read back, so that both readers reach the same page.
// Skips where poppler-utils is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

namespace fs = std::filesystem;

class PageLookPdfTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }

  static std::unique_ptr<TdxDocumentModel> NewModel() {
    auto model = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*model);
    AddFieldServices(*model);
    return model;
  }
  // The RTF source printed as it loads ("rtf"), and written as DOCX by us and read back ("docx").
  std::vector<std::pair<std::string, fs::path>> PrintBoth(const std::string& ARtf, const std::string& AName) {
    std::unique_ptr<TdxDocumentModel> model = NewModel();
    platform::MemoryStream rtf(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    EXPECT_TRUE(LoadDocument(*model, rtf, TdxRichEditDocumentFormat::Rtf));
    std::vector<std::pair<std::string, fs::path>> result;
    result.emplace_back("rtf", Write(ExportDocumentToPdf(*model), AName + "-rtf.pdf"));
    platform::MemoryStream docx;
    EXPECT_TRUE(SaveDocument(*model, docx, TdxRichEditDocumentFormat::OpenXml));
    std::unique_ptr<TdxDocumentModel> reread = NewModel();
    docx.Seek(0, platform::SeekOrigin::Begin);
    EXPECT_TRUE(LoadDocument(*reread, docx, TdxRichEditDocumentFormat::OpenXml));
    result.emplace_back("docx", Write(ExportDocumentToPdf(*reread), AName + "-docx.pdf"));
    return result;
  }
  fs::path Write(const std::vector<uint8_t>& APdf, const std::string& AName) {
    const fs::path file = Scratch.Folder / AName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(APdf.data()), static_cast<std::streamsize>(APdf.size()));
    return file;
  }
  // The words of the page with their boxes, as pdftotext reads them.
  static std::vector<std::pair<std::string, pdftools::WordBox>> Words(const fs::path& APdf, int APage = 1) {
    const std::vector<std::string> words = pdftools::Words(pdftools::PageText(APdf, APage));
    const std::vector<pdftools::WordBox> boxes = pdftools::WordBoxes(APdf, APage);
    std::vector<std::pair<std::string, pdftools::WordBox>> result;
    for (size_t i = 0; i < words.size() && i < boxes.size(); ++i) result.emplace_back(words[i], boxes[i]);
    return result;
  }
  static const pdftools::WordBox* Find(const std::vector<std::pair<std::string, pdftools::WordBox>>& AWords,
                                       const std::string& AWord) {
    for (const auto& [word, box] : AWords)
      if (word == AWord) return &box;
    return nullptr;
  }

  officeinterop::TScratch Scratch{"pagelook"};
};

}  // namespace

TEST_F(PageLookPdfTest, FootnotesPrintAtTheFootOfTheirPageWithTheirNumbers) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440"
      "\\pard\\plain Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}"
      " more{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Second.}\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "notes")) {
    SCOPED_TRACE(kind);
    const auto words = Words(pdf);
    std::string text;
    for (const auto& [word, box] : words) text += word + " ";
    // The references show their numbers, the notes follow with theirs.
    EXPECT_EQ(text, "Text1 more2 1 The note. 2 Second. ");
    const pdftools::WordBox* note = Find(words, "note.");
    const pdftools::WordBox* second = Find(words, "Second.");
    ASSERT_TRUE(note && second);
    // At the foot of the text area (an inch above the sheet's bottom edge), the second below.
    EXPECT_NEAR(second->Bottom, 792 - 72, 3);
    EXPECT_LT(note->Bottom, second->Top + 1);
  }
}

TEST_F(PageLookPdfTest, SymbolFontBulletsPrintAsBulletsOnLinesOfTheText) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // A list whose level text is the Symbol font's bullet code, U+F0B7.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}{\\f1\\ftech\\fcharset2 Symbol;}}"
      "{\\*\\listtable{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc23\\levelstartat1"
      "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
      "\\pard\\plain\\fs24 Plain first.\\par"
      "\\pard\\ls1\\fi-360\\li720\\fs24 Item one.\\par"
      "\\pard\\ls1\\fi-360\\li720\\fs24 Item two.\\par"
      "\\pard\\plain\\fs24 Plain last.\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "bullets")) {
    SCOPED_TRACE(kind);
    const auto words = Words(pdf);
    int bullets = 0;
    for (const auto& [word, box] : words) bullets += word == "\xE2\x80\xA2" ? 1 : 0;
    EXPECT_EQ(bullets, 2);
    // The bullet lines stand as far apart as the plain ones.
    const pdftools::WordBox *first = Find(words, "first."), *one = Find(words, "one."),
                            *two = Find(words, "two."), *last = Find(words, "last.");
    ASSERT_TRUE(first && one && two && last);
    EXPECT_NEAR(one->Top - first->Top, two->Top - one->Top, 0.2);
    EXPECT_NEAR(last->Top - two->Top, two->Top - one->Top, 0.2);
  }
}

TEST_F(PageLookPdfTest, FontNamesWithACharacterSetPrintInTheirFamilysFace) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const auto fontsOf = [&](const std::string& ASerif, const std::string& ASans, const std::string& AName) {
    std::unique_ptr<TdxDocumentModel> model = NewModel();
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman " + ASerif + ";}{\\f1\\fswiss " +
                            ASans + ";}}\\pard\\plain\\f0 Serif text.\\par\\pard\\plain\\f1 Sans text.\\par}";
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    EXPECT_TRUE(LoadDocument(*model, stream, TdxRichEditDocumentFormat::Rtf));
    std::vector<std::string> names;
    for (const pdftools::FontEntry& font : pdftools::Fonts(Write(ExportDocumentToPdf(*model), AName)))
      names.push_back(font.Name.substr(font.Name.find('+') + 1));
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> plain = fontsOf("Times New Roman", "Arial", "plain.pdf");
  EXPECT_EQ(plain.size(), 2u);
  EXPECT_EQ(fontsOf("Times New Roman Cyr", "Arial CE", "suffixed.pdf"), plain);
}

TEST_F(PageLookPdfTest, FramedParagraphsPrintAtTheirPosition) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440"
      "\\pard\\plain Before the frame.\\par"
      "\\pard\\pvpg\\phpg\\posx1914\\posy4761\\absw7674 Framed text.\\par"
      "\\pard\\plain After the frame.\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "frames")) {
    SCOPED_TRACE(kind);
    const auto words = Words(pdf);
    const pdftools::WordBox* framed = Find(words, "Framed");
    ASSERT_NE(framed, nullptr);
    // 1914 and 4761 twips from the sheet's edges.
    EXPECT_NEAR(framed->Left, 1914 / 20.0, 1);
    EXPECT_NEAR(framed->Top, 4761 / 20.0, 2);
    ASSERT_NE(Find(words, "Before"), nullptr);
    ASSERT_NE(Find(words, "After"), nullptr);
  }
}

TEST_F(PageLookPdfTest, TextBoxesPlacedFromThePagePrintTheirWordsInsideTheBox) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // A box 3 inches from the left edge and 4 from the top, with the default insets of 0.1 and
  // 0.05 inch.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440"
      "\\pard\\plain Body text "
      "first.{\\shp{\\*\\shpinst\\shpleft4320\\shptop5760\\shpright7920\\shpbottom7200"
      "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr2\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}"
      "{\\shptxt\\pard\\plain Boxed words here.\\par}}}\\par"
      "\\pard\\plain Body text second.\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "textbox")) {
    SCOPED_TRACE(kind);
    const auto words = Words(pdf);
    const pdftools::WordBox* boxed = Find(words, "Boxed");
    ASSERT_NE(boxed, nullptr);
    EXPECT_NEAR(boxed->Left, 216 + 7.2, 1.5);
    EXPECT_NEAR(boxed->Top, 288 + 3.6, 2);
  }
}

namespace {

// The colour of the pixel at (AX, AY) points of page 1 rendered at 72 dots per inch.
uint32_t PixelAt(const fs::path& APdf, int AX, int AY) {
  const std::string ppm =
      pdftools::RunCommand("pdftoppm -r 72 -f 1 -l 1 " + pdftools::Quoted(APdf) + " 2>/dev/null");
  int width = 0, height = 0, depth = 0, read = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &read) != 3 || AX >= width ||
      AY >= height)
    return 0;
  const size_t at = static_cast<size_t>(read) + 1 + (static_cast<size_t>(AY) * width + AX) * 3;
  if (at + 2 >= ppm.size()) return 0;
  return (static_cast<uint8_t>(ppm[at]) << 16) | (static_cast<uint8_t>(ppm[at + 1]) << 8) |
         static_cast<uint8_t>(ppm[at + 2]);
}

}  // namespace

TEST_F(PageLookPdfTest, ShapesWithoutTextPrintFilled) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // A red square of 200 points at the left margin, the text beside it.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440\\pard\\plain Body.{\\shp{\\*\\shpinst\\shpleft0\\shptop0"
      "\\shpright4000\\shpbottom4000\\shpbxcolumn\\shpbypara{\\sp{\\sn shapeType}{\\sv 1}}"
      "{\\sp{\\sn fillColor}{\\sv 255}}}}\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "shape")) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(PixelAt(pdf, 72 + 100, 72 + 100), 0xFF0000u);
    EXPECT_EQ(PixelAt(pdf, 72 + 300, 72 + 100), 0xFFFFFFu);
    const auto words = Words(pdf);
    const pdftools::WordBox* body = Find(words, "Body.");
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->Left, 72 + 200);
  }
}

TEST_F(PageLookPdfTest, ChineseTextPrintsAndStaysInTheTextLayer) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  if (!platform::Font(u"WenQuanYi Micro Hei", 12, false, false).CanDrawCharacter(0x4E2D))
    GTEST_SKIP() << "no CJK font (fonts-wqy-microhei) in the font configuration";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\pard\\plain Chinese: "
      "\\u20013?\\u25991?\\u25991?\\u23383? end.\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "cjk")) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(
        pdftools::Words(pdftools::PageText(pdf)),
        (std::vector<std::string>{"Chinese:", "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE5\xAD\x97", "end."}));
  }
}
