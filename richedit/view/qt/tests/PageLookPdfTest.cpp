// What a page shows once printed, read back from the PDF through poppler's tools: footnotes at
// the foot of their page, symbol-font bullets, fonts named with a character set, frames, shapes,
// characters no font has, text boxes placed from the page and tables in headers. Each document is read from
// RTF and also written by our DOCX writer and read back, so that both readers reach the same page. Skips
// where poppler-utils is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/DocxTestSupport.h"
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
  // The words of the page with their boxes, each word and its box from one listing: the page's
  // plain text joins a raised number to the word before it where the boxes keep them apart, so
  // the two listings do not pair word by word.
  static std::vector<std::pair<std::string, pdftools::WordBox>> Words(const fs::path& APdf, int APage = 1) {
    std::vector<std::pair<std::string, pdftools::WordBox>> result;
    for (const pdftools::TextWordBox& word : pdftools::TextWordBoxes(APdf, APage))
      result.emplace_back(word.Text, word.Box);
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
    // Each number printed twice: raised and smaller right after the word it follows in the
    // text (the reference's group closed before the note's), and before its note at the foot.
    const auto numbers = [&](const std::string& ANumber) {
      std::vector<const pdftools::WordBox*> result;
      for (const auto& [word, box] : words)
        if (word == ANumber) result.push_back(&box);
      return result;
    };
    const pdftools::WordBox* text = Find(words, "Text");
    const pdftools::WordBox* more = Find(words, "more");
    const pdftools::WordBox* note = Find(words, "note.");
    const pdftools::WordBox* second = Find(words, "Second.");
    const std::vector<const pdftools::WordBox*> ones = numbers("1"), twos = numbers("2");
    ASSERT_TRUE(text && more && note && second);
    ASSERT_EQ(ones.size(), 2u);
    ASSERT_EQ(twos.size(), 2u);
    for (const auto& [word, reference] : {std::pair{text, ones[0]}, std::pair{more, twos[0]}}) {
      EXPECT_NEAR(reference->Left, word->Right, 1);
      EXPECT_LT(reference->Bottom, word->Bottom - 1);
      EXPECT_LT(reference->Bottom - reference->Top, 0.8 * (word->Bottom - word->Top));
    }
    // The notes' numbers raised and smaller too, so pdftotext reads them as a line of their own
    // above the notes.
    const pdftools::WordBox *first = ones[1], *next = twos[1];
    EXPECT_LT(first->Right, note->Left);
    EXPECT_NEAR(first->Top, note->Top, 1);
    EXPECT_LT(next->Right, second->Left);
    EXPECT_NEAR(next->Top, second->Top, 1);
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

// Page 1 rendered at 72 dots per inch, as a PPM picture.
std::string RenderFirstPage(const fs::path& APdf) {
  return pdftools::RunCommand("pdftoppm -r 72 -f 1 -l 1 " + pdftools::Quoted(APdf) + " 2>/dev/null");
}

// The colour of the pixel at (AX, AY) points of a rendered page.
uint32_t PixelOf(const std::string& APpm, int AX, int AY) {
  int width = 0, height = 0, depth = 0, read = 0;
  if (std::sscanf(APpm.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &read) != 3 || AX < 0 || AY < 0 ||
      AX >= width || AY >= height)
    return 0;
  const size_t at = static_cast<size_t>(read) + 1 + (static_cast<size_t>(AY) * width + AX) * 3;
  if (at + 2 >= APpm.size()) return 0;
  return (static_cast<uint8_t>(APpm[at]) << 16) | (static_cast<uint8_t>(APpm[at + 1]) << 8) |
         static_cast<uint8_t>(APpm[at + 2]);
}

// The colour of the pixel at (AX, AY) points of page 1.
uint32_t PixelAt(const fs::path& APdf, int AX, int AY) { return PixelOf(RenderFirstPage(APdf), AX, AY); }

// The pixels of page 1 in a rectangle of points that are not white.
int InkIn(const fs::path& APdf, int ALeft, int ATop, int ARight, int ABottom) {
  const std::string ppm = RenderFirstPage(APdf);
  int ink = 0;
  for (int y = ATop; y < ABottom; ++y)
    for (int x = ALeft; x < ARight; ++x)
      if (PixelOf(ppm, x, y) != 0xFFFFFFu) ++ink;
  return ink;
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

TEST_F(PageLookPdfTest, ATextBoxOfFixedSizePrintsNoLineBelowItself) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // A box an inch tall from 4 inches down (288 to 360 points), not grown to its text: ten lines
  // of 12 points overflow it. The body's paragraphs stand at the top of the page, far above.
  std::string lines;
  for (int i = 1; i <= 10; ++i)
    lines += "\\pard\\plain\\fs24 Line " + std::to_string(i) + " of the box.\\par";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440"
      "\\pard\\plain Body text "
      "first.{\\shp{\\*\\shpinst\\shpleft4320\\shptop5760\\shpright7920\\shpbottom7200"
      "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}"
      "{\\sp{\\sn fFitShapeToText}{\\sv 0}}{\\shptxt" +
      lines + "}}}\\par\\pard\\plain Body text second.\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "boxoverflow")) {
    SCOPED_TRACE(kind);
    // The lines that fit print inside the box; below its outline the page stays white.
    EXPECT_GT(InkIn(pdf, 220, 292, 390, 356), 100);
    EXPECT_EQ(InkIn(pdf, 200, 364, 420, 460), 0);
    const auto words = Words(pdf);
    ASSERT_NE(Find(words, "second."), nullptr);
    EXPECT_LT(Find(words, "second.")->Bottom, 200);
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

namespace {

const std::string kDrawingNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
    " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\"";

// A letter-sized DOCX with one paragraph of text and, anchored in it, a picture of one colour
// placed from the page's corner with wrap none; ABehind puts it behind the text.
std::vector<uint8_t> FloatingPictureDocx(bool ABehind, int64_t AWidthEmu, int64_t AHeightEmu, int64_t AXEmu,
                                         int64_t AYEmu, const char* AFromH = "page",
                                         const char* AFromV = "page", bool AOwnParagraph = false) {
  const std::vector<uint8_t> png =
      platform::EncodeBitmap(platform::Bitmap::Filled(8, 8, 0xFF3366CCu), platform::PictureKind::Png);
  const std::string anchor =
      "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
      "relativeHeight=\"2\" behindDoc=\"" +
      std::string(ABehind ? "1" : "0") +
      "\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
      "<wp:positionH relativeFrom=\"" +
      std::string(AFromH) + "\"><wp:posOffset>" + std::to_string(AXEmu) +
      "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"" + std::string(AFromV) +
      "\"><wp:posOffset>" + std::to_string(AYEmu) + "</wp:posOffset></wp:positionV><wp:extent cx=\"" +
      std::to_string(AWidthEmu) + "\" cy=\"" + std::to_string(AHeightEmu) +
      "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"1\" name=\"P\"/>"
      "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
      "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"P\"/><pic:cNvPicPr/></pic:nvPicPr>"
      "<pic:blipFill><a:blip r:embed=\"rId5\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
      "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
      std::to_string(AWidthEmu) + "\" cy=\"" + std::to_string(AHeightEmu) +
      "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
      "</a:graphic><wp14:sizeRelH relativeFrom=\"page\"><wp14:pctWidth>0</wp14:pctWidth></wp14:sizeRelH>"
      "<wp14:sizeRelV relativeFrom=\"page\"><wp14:pctHeight>0</wp14:pctHeight></wp14:sizeRelV></wp:anchor>"
      "</w:drawing></w:r>";
  const std::string document = "<w:document" + kDrawingNamespaces + "><w:body><w:p>" + anchor +
                               (AOwnParagraph ? "</w:p><w:p>" : "") +
                               "<w:r><w:t>Words over the picture.</w:t></w:r></w:p><w:sectPr><w:pgSz "
                               "w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                               "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr></w:body></w:document>";
  const std::string kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  return docxtest::Package(
      {{"[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
        "Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
        "Extension=\"png\" "
        "ContentType=\"image/png\"/><Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>"},
       {"_rels/.rels",
        docxtest::Relationships(docxtest::Relation("rId1", kR + "/officeDocument", "word/document.xml"))},
       {"word/document.xml", document},
       {"word/_rels/document.xml.rels",
        docxtest::Relationships(docxtest::Relation("rId5", kR + "/image", "media/image1.png"))},
       {"word/media/image1.png", std::string(png.begin(), png.end())}});
}

}  // namespace

namespace {

// The pixels of page 1 rendered at 72 dots per inch that are darker than mid grey, in the box.
int DarkPixelsIn(const fs::path& APdf, const pdftools::WordBox& ABox) {
  const std::string page = RenderFirstPage(APdf);
  int count = 0;
  for (int y = static_cast<int>(ABox.Top); y <= static_cast<int>(ABox.Bottom); ++y)
    for (int x = static_cast<int>(ABox.Left); x <= static_cast<int>(ABox.Right); ++x) {
      const uint32_t pixel = PixelOf(page, x, y);
      count += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x50 ? 1 : 0;
    }
  return count;
}

// The box of the pixels of the colour on page 1 rendered at 72 dots per inch, in points; an
// empty box (all zero) when none has it.
pdftools::WordBox ColourBox(const fs::path& APdf, uint32_t AColour) {
  const std::string page = RenderFirstPage(APdf);
  int width = 0, height = 0, depth = 0, read = 0;
  pdftools::WordBox box{1e9, 1e9, -1, -1};
  if (std::sscanf(page.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &read) != 3) return {};
  const auto* pixels = reinterpret_cast<const uint8_t*>(page.data()) + read + 1;
  if (page.size() < static_cast<size_t>(read) + 1 + static_cast<size_t>(width) * height * 3) return {};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* at = pixels + (static_cast<size_t>(y) * width + x) * 3;
      if (static_cast<uint32_t>((at[0] << 16) | (at[1] << 8) | at[2]) != AColour) continue;
      box.Left = std::min<double>(box.Left, x);
      box.Top = std::min<double>(box.Top, y);
      box.Right = std::max<double>(box.Right, x + 1);
      box.Bottom = std::max<double>(box.Bottom, y + 1);
    }
  return box.Right < 0 ? pdftools::WordBox{} : box;
}

}  // namespace

TEST_F(PageLookPdfTest, FloatingPicturesWithoutWrapPrintBehindAndInFrontOfTheText) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  struct TCase {
    const char* Name;
    bool Behind;
    int64_t Width, Height, X, Y;  // EMU, 12700 a point
    const char *FromH, *FromV;
    bool OwnParagraph;   // the anchor alone in a paragraph before the text's
    int ProbeX, ProbeY;  // points
  };
  const TCase cases[] = {
      {"page-behind", true, 7772400, 10058400, 0, 0, "page", "page", false, 300, 400},
      {"page-behind-own-paragraph", true, 7772400, 10058400, 0, 0, "page", "page", true, 300, 400},
      {"page-behind-from-column", true, 7772400, 10058400, -914400, -914400, "column", "paragraph", true, 300,
       400},
      {"small-behind", true, 1270000, 1270000, 2540000, 3810000, "page", "page", false, 250, 350},
      {"small-in-front", false, 1270000, 1270000, 2540000, 3810000, "page", "page", false, 250, 350},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TdxDocumentModel> model = NewModel();
    platform::MemoryStream docx(
        FloatingPictureDocx(c.Behind, c.Width, c.Height, c.X, c.Y, c.FromH, c.FromV, c.OwnParagraph));
    ASSERT_TRUE(LoadDocument(*model, docx, TdxRichEditDocumentFormat::OpenXml));
    const fs::path pdf = Write(ExportDocumentToPdf(*model), std::string(c.Name) + ".pdf");
    EXPECT_EQ(pdftools::PageCount(pdf), 1);
    // The picture's colour inside it, white outside, and the words still on the page.
    EXPECT_EQ(PixelAt(pdf, c.ProbeX, c.ProbeY), 0x3366CCu);
    if (c.Width < 7772400) {
      EXPECT_EQ(PixelAt(pdf, c.ProbeX + 150, c.ProbeY), 0xFFFFFFu);
    }
    EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf)),
              (std::vector<std::string>{"Words", "over", "the", "picture."}));
  }
  // Over the words: behind them they still show, in front of them they are hidden.
  for (const bool behind : {true, false}) {
    SCOPED_TRACE(behind ? "over the words, behind" : "over the words, in front");
    std::unique_ptr<TdxDocumentModel> model = NewModel();
    platform::MemoryStream docx(FloatingPictureDocx(behind, 2540000, 1270000, 12700 * 60, 12700 * 60));
    ASSERT_TRUE(LoadDocument(*model, docx, TdxRichEditDocumentFormat::OpenXml));
    const fs::path pdf =
        Write(ExportDocumentToPdf(*model), behind ? "words-behind.pdf" : "words-in-front.pdf");
    const auto words = Words(pdf);
    const pdftools::WordBox* first = Find(words, "Words");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PixelAt(pdf, static_cast<int>(first->Right) + 20, static_cast<int>(first->Bottom) + 20),
              0x3366CCu);
    if (behind)
      EXPECT_GT(DarkPixelsIn(pdf, *first), 10);
    else
      EXPECT_EQ(DarkPixelsIn(pdf, *first), 0);
  }
}

TEST_F(PageLookPdfTest, PictureShapesPrintInHeadersAndFootersAndFromTheirColumnByDefault) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::vector<uint8_t> png =
      platform::EncodeBitmap(platform::Bitmap::Filled(4, 4, 0xFF3366CCu), platform::PictureKind::Png);
  std::string hex;
  for (uint8_t byte : png) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  // A picture of two inches a side, one inch from where its anchoring keywords place it.
  const auto shape = [&](const std::string& AAnchoring, int ATop = 1440) {
    return "{\\shp{\\*\\shpinst\\shpleft1440\\shptop" + std::to_string(ATop) + "\\shpright4320\\shpbottom" +
           std::to_string(ATop + 2880) + AAnchoring +
           "\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv "
           "{\\pict\\pngblip\\picw4\\pich4 " +
           hex + "}}}}}";
  };
  const std::string head =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440";
  struct TCase {
    const char* Name;
    std::string Rtf;
    pdftools::WordBox Expected;  // points, as LibreOffice prints the same file
  };
  const TCase cases[] = {
      {"header",
       head + "{\\header\\pard\\plain Head." + shape("\\shpbxpage\\shpbypage") +
           "\\par}\\pard\\plain Body.\\par}",
       {72, 72, 216, 216}},
      {"first-page-header",
       head + "\\titlepg{\\headerf\\pard\\plain Head." + shape("\\shpbxpage\\shpbypage") +
           "\\par}\\pard\\plain Body.\\par}",
       {72, 72, 216, 216}},
      // Placed from its paragraph, the footer's only one: with the footer's text at the foot.
      {"footer",
       head + "{\\footer\\pard\\plain Foot." + shape("\\shpbxmargin\\shpbypara", 0) +
           "\\par}\\pard\\plain Body.\\par}",
       {144, 742, 288, 792}},
      // No anchoring keywords: from the column (the left margin) and from the top of the
      // second paragraph, before its space of two inches.
      {"no-anchoring",
       head + "\\pard\\plain First paragraph.\\par\\pard\\plain\\sb2880 Second." + shape("") + "\\par}",
       {144, 157, 288, 301}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TdxDocumentModel> model = NewModel();
    platform::MemoryStream rtf(std::vector<uint8_t>(c.Rtf.begin(), c.Rtf.end()));
    ASSERT_TRUE(LoadDocument(*model, rtf, TdxRichEditDocumentFormat::Rtf));
    const fs::path pdf = Write(ExportDocumentToPdf(*model), std::string(c.Name) + ".pdf");
    const pdftools::WordBox box = ColourBox(pdf, 0x3366CCu);
    EXPECT_NEAR(box.Left, c.Expected.Left, 1.5);
    EXPECT_NEAR(box.Top, c.Expected.Top, 1.5);
    EXPECT_NEAR(box.Right, c.Expected.Right, 1.5);
    EXPECT_NEAR(box.Bottom, c.Expected.Bottom, 1.5);
    // The text stays.
    EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf)).size(),
              std::string(c.Name) == "no-anchoring" ? 3u : 2u);
  }
}

// A table of two rows and two columns in the header prints in the header, row by row and cell by
// cell, above the body: the rows where LibreOffice prints the same file's (its tops, in points),
// the second column 100 points (2,000 twips) right of the first.
TEST_F(PageLookPdfTest, ATableInTheHeaderPrintsItsCellsInTheHeader) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440\\headery720"
      "{\\header\\trowd\\cellx2000\\cellx4000\\pard\\plain\\intbl CellA1\\cell CellB1\\cell\\row"
      "\\trowd\\cellx2000\\cellx4000\\pard\\plain\\intbl CellA2\\cell CellB2\\cell\\row\\pard\\plain\\par}"
      "\\pard\\plain Body.\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "header-table")) {
    SCOPED_TRACE(kind);
    const auto words = Words(pdf);
    const pdftools::WordBox* body = Find(words, "Body.");
    ASSERT_NE(body, nullptr);
    for (const auto& [left, right, top] :
         {std::tuple{"CellA1", "CellB1", 35.8}, std::tuple{"CellA2", "CellB2", 49.6}}) {
      SCOPED_TRACE(left);
      const pdftools::WordBox* first = Find(words, left);
      const pdftools::WordBox* second = Find(words, right);
      ASSERT_TRUE(first && second) << "a cell's text is not on the page";
      EXPECT_NEAR(first->Top, top, 2);
      EXPECT_NEAR(second->Top, top, 2);
      EXPECT_NEAR(second->Left - first->Left, 100, 2);
      EXPECT_GE(first->Left, 72 - 1) << "the first cell's text starts left of the margin";
      EXPECT_LT(second->Bottom, body->Top) << "the header's table runs into the body";
    }
  }
}

TEST_F(PageLookPdfTest, CharactersNoFontHasPrintAsBoxesAndStayInTheTextLayer) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // Two private-use characters (U+E000, U+E001) and two runes (U+16A0, U+16A1), which none of
  // the test fonts has, between words of 24 points.
  ASSERT_FALSE(platform::Font(u"DejaVu Sans", 12, false, false).CanDrawCharacter(0xE000));
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440\\pard\\plain\\fs48 Mark \\u-8192?\\u-8191? end and "
      "\\u5792?\\u5793? runes.\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "missing")) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(pdftools::Words(pdftools::PageText(pdf)),
              (std::vector<std::string>{"Mark", "\xEE\x80\x80\xEE\x80\x81", "end", "and",
                                        "\xE1\x9A\xA0\xE1\x9A\xA1", "runes."}));
    // Each shows as a box: ink on its outline, none inside it.
    const auto words = Words(pdf);
    const pdftools::WordBox* mark = Find(words, "Mark");
    const pdftools::WordBox* end = Find(words, "end");
    ASSERT_TRUE(mark && end);
    const pdftools::WordBox gap{mark->Right + 4, mark->Top, end->Left - 4, mark->Bottom};
    EXPECT_GT(DarkPixelsIn(pdf, gap), 20);
  }
}

TEST_F(PageLookPdfTest, AShapeAnchoredInAFramedParagraphStandsWhereThePagePutsIt) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // The frame 2 inches from the sheet's left and top edges; the text box in its paragraph 2
  // inches from the left and 3 from the top of the page, whatever the frame's place (it stood
  // at 4 and 5 inches, the frame's offset added).
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440"
      "\\pard\\plain Body text.\\par"
      "\\pard\\pvpg\\phpg\\posx2880\\posy2880\\absw3000 Framed "
      "{\\shp{\\*\\shpinst\\shpleft2880\\shptop4320\\shpright5760\\shpbottom5760"
      "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}"
      "{\\shptxt\\pard\\plain Boxed words.\\par}}}\\par"
      "\\pard\\plain After.\\par}";
  const auto words = Words(PrintBoth(rtf, "framed-shape").front().second);
  const pdftools::WordBox* boxed = Find(words, "Boxed");
  ASSERT_NE(boxed, nullptr);
  // The box's insets are 0.1 and 0.05 inch; LibreOffice prints the words at 152.1 and 220.2.
  EXPECT_NEAR(boxed->Left, 144 + 7.2, 1.5);
  EXPECT_NEAR(boxed->Top, 216 + 3.6, 2);
  const pdftools::WordBox* framed = Find(words, "Framed");
  ASSERT_NE(framed, nullptr);
  EXPECT_NEAR(framed->Left, 144, 1);
  EXPECT_NEAR(framed->Top, 144, 2);
}

TEST_F(PageLookPdfTest, RaisedAndLoweredTextPrintsSmallerOffItsBaseLine) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}"
      "\\pard\\plain\\fs24 A{\\super 2}B{\\sub 3}C\\par"
      "\\pard\\plain\\fs24 A2B3C\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "scripts")) {
    SCOPED_TRACE(kind);
    // pdftotext's boxes part the raised and lowered digits from their letters: the first line
    // is five boxes, the plain one below it one.
    const std::vector<pdftools::WordBox> boxes = pdftools::WordBoxes(pdf, 1);
    ASSERT_EQ(boxes.size(), 6u);
    // LibreOffice: 31.7 points, the digits at 58 % of 12 points; at full size 36.7.
    EXPECT_NEAR(boxes[4].Right - boxes[0].Left, 31.7, 0.4);
    EXPECT_NEAR(boxes[5].Right - boxes[5].Left, 36.7, 0.4);
    const double digitHeight = boxes[1].Bottom - boxes[1].Top;
    const double letterHeight = boxes[0].Bottom - boxes[0].Top;
    EXPECT_NEAR(digitHeight / letterHeight, 0.58, 0.03);
    // The raised digit's top stands at the letters' top, the lowered digit 5.8 points below it,
    // as LibreOffice sets them.
    EXPECT_NEAR(boxes[1].Top, boxes[0].Top, 0.4);
    EXPECT_NEAR(boxes[3].Top - boxes[1].Top, 5.8, 0.5);
    EXPECT_LT(boxes[3].Bottom, boxes[0].Bottom + 0.5);
  }
}

// Headers and footers print with their paragraphs' alignment, as the page shows them: a header
// set right ends at the right margin, a centred footer stands in the middle of the text width,
// and a left one starts at the left margin. Letter paper, one-inch margins: the text runs from
// 72 to 540 points.
TEST_F(PageLookPdfTest, HeadersAndFootersPrintWithTheirAlignment) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440\\headery720\\footery720"
      "{\\header\\pard\\plain\\qr RightHead\\par\\pard\\plain LeftHead\\par}"
      "{\\footer\\pard\\plain\\qc CentreFoot\\par}"
      "\\pard\\plain\\qr RightBody\\par}";
  for (const auto& [kind, pdf] : PrintBoth(rtf, "header-alignment")) {
    SCOPED_TRACE(kind);
    const auto words = Words(pdf);
    const pdftools::WordBox* right = Find(words, "RightHead");
    const pdftools::WordBox* left = Find(words, "LeftHead");
    const pdftools::WordBox* centre = Find(words, "CentreFoot");
    const pdftools::WordBox* body = Find(words, "RightBody");
    ASSERT_TRUE(right && left && centre && body) << pdftools::PageText(pdf, 1);
    EXPECT_NEAR(right->Right, 540, 2);
    EXPECT_NEAR(body->Right, 540, 2) << "the body's right alignment, for comparison";
    EXPECT_NEAR(left->Left, 72, 2);
    EXPECT_NEAR((centre->Left + centre->Right) / 2, 306, 2);
  }
}
