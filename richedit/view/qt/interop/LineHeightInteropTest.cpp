// Our line heights and pages against LibreOffice's: generated documents of about forty pages in
// two fonts, at single, 1.15 and exact line spacing, printed by us and by LibreOffice and read
// back through pdfinfo and pdftotext. Print is laid out in twips, as LibreOffice lays out: the
// lines of a paragraph must stand as far apart as theirs to within one twip, which every line
// height is rounded to, and the documents must fill as many pages as theirs. Each case prints
// both page counts, both line pitches, the first page whose first words differ and how many
// pages begin with the same words. In Liberation Serif at least 95% of the pages must; Carlito's
// line breaks hang on a few twips of a line's width (its kerning pairs, and the sum of words
// each measured in whole twips), so there a break now and then moves a word to the next line
// and the pages after it begin elsewhere. Widow and orphan control is off in the documents: it
// moves lines between pages by rules of its own, apart from line heights.
// Skips where soffice or poppler-utils is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/qt/interop/OurPdf.h"

namespace {

namespace fs = std::filesystem;

constexpr int kParagraphs = 420;  // about forty pages
// One twip in points, and a hair: a line height and the spacing applied to it are each rounded
// to whole twips.
constexpr double kPitchTolerance = 72.0 / 1440.0 + 0.01;

// A4 with inch margins, paragraphs of 5 to 80 words with 10 pt after each, all in one font and
// one line spacing; the words come from a fixed list in a fixed pseudo-random order. Words are
// not hyphenated: LibreOffice hyphenates a DOCX paragraph that does not suppress it, and our
// layout does not hyphenate.
std::string Source(const std::string& AFont, const std::string& ASpacing, int AParagraphs = kParagraphs) {
  static const char* const words[] = {"lorem",   "ipsum",  "dolor",   "sit",     "amet",    "consectetur",
                                      "elit",    "sed",    "do",      "eiusmod", "tempor",  "incididunt",
                                      "ut",      "labore", "et",      "magna",   "aliqua",  "enim",
                                      "minim",   "veniam", "quis",    "nostrud", "ex",      "ullamco",
                                      "laboris", "nisi",   "aliquip", "ea",      "commodo", "consequat"};
  uint32_t state = 12345;
  const auto next = [&](uint32_t AModulus) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % AModulus;
  };
  std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 " + AFont +
                     ";}}\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n";
  for (int p = 0; p < AParagraphs; ++p) {
    text += "\\pard\\nowidctlpar\\hyphpar0\\sa200" + ASpacing + "\\f0\\fs24";
    const uint32_t count = 5 + next(76);
    for (uint32_t w = 0; w < count; ++w) text += std::string(" ") + words[next(std::size(words))];
    text += "\\par\n";
  }
  return text + "}";
}

// The tops of the page's lines, in points from the top, ascending: the words of one line share
// their top.
std::vector<double> LineTops(const fs::path& APdf, int APage) {
  std::vector<double> tops;
  for (const pdftools::WordBox& word : pdftools::WordBoxes(APdf, APage)) tops.push_back(word.Top);
  std::sort(tops.begin(), tops.end());
  tops.erase(std::unique(tops.begin(), tops.end(), [](double A, double B) { return B - A < 0.5; }),
             tops.end());
  return tops;
}

// The distance between two lines of one paragraph: the smallest step between lines of the page,
// since the lines that end and start paragraphs stand 10 pt further apart.
double LinePitch(const fs::path& APdf) {
  const std::vector<double> tops = LineTops(APdf, 1);
  double pitch = 0;
  for (size_t i = 1; i < tops.size(); ++i)
    if (pitch == 0 || tops[i] - tops[i - 1] < pitch) pitch = tops[i] - tops[i - 1];
  return pitch;
}

std::string FirstWords(const fs::path& APdf, int APage) {
  const std::vector<std::string> words = pdftools::Words(pdftools::PageText(APdf, APage));
  std::string text;
  for (size_t i = 0; i < words.size() && i < 4; ++i) text += (i ? " " : "") + words[i];
  return text;
}

class LineHeightInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
};

}  // namespace

TEST_F(LineHeightInterop, LinesStandAsFarApartAsLibreOfficesAndFillAsManyPages) {
  if (!officeinterop::HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  officeinterop::TScratch scratch("lineheight");
  struct TCase {
    const char* Name;
    const char* Font;
    const char* Spacing;
    bool SameFirstWords;  // at least 95% of the pages begin with LibreOffice's words
  };
  const TCase cases[] = {
      {"serif-single", "Liberation Serif", "\\sl240\\slmult1", true},
      {"serif-115", "Liberation Serif", "\\sl276\\slmult1", true},
      {"serif-exact", "Liberation Serif", "\\sl-320\\slmult0", true},
      {"carlito-single", "Carlito", "\\sl240\\slmult1", false},
      {"carlito-115", "Carlito", "\\sl276\\slmult1", false},
      {"carlito-exact", "Carlito", "\\sl-320\\slmult0", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = scratch.Folder / c.Name;
    fs::create_directories(folder);
    const fs::path source = folder / "source.rtf";
    std::ofstream(source, std::ios::binary) << Source(c.Font, c.Spacing);
    ASSERT_TRUE(officeinterop::Convert(scratch, source, "pdf", folder / "office"));
    const fs::path theirs = folder / "office" / "source.pdf";
    const fs::path ours = folder / "ours.pdf";
    ourpdf::PrintOurs(source, ours);
    const int theirPages = pdftools::PageCount(theirs);
    const int ourPages = pdftools::PageCount(ours);
    const double theirPitch = LinePitch(theirs);
    const double ourPitch = LinePitch(ours);
    int firstDiffering = 0;
    int sameFirstWords = 0;
    for (int page = 1; page <= std::min(theirPages, ourPages); ++page) {
      if (FirstWords(theirs, page) == FirstWords(ours, page))
        ++sameFirstWords;
      else if (firstDiffering == 0)
        firstDiffering = page;
    }
    std::cout << c.Name << ": LibreOffice " << theirPages << " pages, lines " << theirPitch
              << " pt apart; ours " << ourPages << " pages, lines " << ourPitch
              << " pt apart; first page with other first words: "
              << (firstDiffering == 0 ? std::string("none") : std::to_string(firstDiffering))
              << "; pages with the same first words: " << sameFirstWords << "\n";
    EXPECT_GT(theirPages, 30) << "the document is meant to fill about forty pages";
    EXPECT_NEAR(ourPitch, theirPitch, kPitchTolerance);
    EXPECT_EQ(ourPages, theirPages);
    if (c.SameFirstWords) {
      EXPECT_GE(sameFirstWords * 100, theirPages * 95);
    }
  }
}

// The long case: about four hundred pages in Liberation Serif 12 pt at 1.15 lines, as a DOCX
// (written by us from the generated source) that LibreOffice and we print from the same file.
// The page counts must be equal; the test prints both and the first page whose first words
// differ.
TEST_F(LineHeightInterop, AFourHundredPageDocxFillsLibreOfficesPageCount) {
  if (!officeinterop::HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  officeinterop::TScratch scratch("lineheight-long");
  const fs::path source = scratch.Folder / "source.rtf";
  std::ofstream(source, std::ios::binary) << Source("Liberation Serif", "\\sl276\\slmult1", kParagraphs * 10);
  const fs::path docx = scratch.Folder / "long.docx";
  {
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    LoadDocumentFromFile(model, platform::FromUtf8(source.string()));
    SaveDocumentToFile(model, platform::FromUtf8(docx.string()), TdxRichEditDocumentFormat::OpenXml);
  }
  ASSERT_TRUE(officeinterop::Convert(scratch, docx, "pdf", scratch.Folder / "office"));
  const fs::path theirs = scratch.Folder / "office" / "long.pdf";
  const fs::path ours = scratch.Folder / "ours.pdf";
  ourpdf::PrintOurs(docx, ours);
  const int theirPages = pdftools::PageCount(theirs);
  const int ourPages = pdftools::PageCount(ours);
  int firstDiffering = 0;
  for (int page = 1; page <= std::min(theirPages, ourPages) && firstDiffering == 0; ++page)
    if (FirstWords(theirs, page) != FirstWords(ours, page)) firstDiffering = page;
  std::cout << "long docx: LibreOffice " << theirPages << " pages, ours " << ourPages
            << "; first page with other first words: "
            << (firstDiffering == 0 ? std::string("none") : std::to_string(firstDiffering)) << "\n";
  EXPECT_GT(theirPages, 350) << "the document is meant to fill about four hundred pages";
  EXPECT_EQ(ourPages, theirPages);
}

// A hand-made DOCX as a word processor writes one: plain paragraphs and one bulleted paragraph
// of several lines, Liberation Serif 12 pt at 1.15 lines without spacing, the bullet the code
// U+F0B7 in Symbol, which no face of the system has. We draw the bullet in a text face standing
// in for Symbol, taller than the paragraph's text, and LibreOffice in its own symbol face; the
// bullet's line must be as high as the paragraph's other lines, as LibreOffice's is.
namespace {

void WriteBulletDocx(const fs::path& AFile) {
  const std::string run =
      "<w:rPr><w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\"/>"
      "<w:sz w:val=\"24\"/></w:rPr>";
  const auto paragraph = [&](const std::string& AText, bool ABulleted) {
    return "<w:p><w:pPr>" +
           std::string(ABulleted ? "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>" : "") +
           "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"276\" w:lineRule=\"auto\"/>" + run +
           "</w:pPr><w:r>" + run + "<w:t xml:space=\"preserve\">" + AText + "</w:t></w:r></w:p>";
  };
  std::string words;
  for (int i = 0; i < 40; ++i) words += "lorem ipsum ";
  std::string body;
  for (int i = 0; i < 4; ++i)
    body += paragraph("Plain line", false) + paragraph(words, true) + paragraph("Plain line", false);
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml",
       declaration + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" "
                     "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/word/document.xml\" "
                     "ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                     "<Override PartName=\"/word/numbering.xml\" "
                     "ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/></Types>"},
      {"_rels/.rels",
       declaration +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"word/document.xml\"/></Relationships>"},
      {"word/_rels/document.xml.rels",
       declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId2\" "
                     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" "
                     "Target=\"numbering.xml\"/></Relationships>"},
      {"word/numbering.xml",
       declaration + "<w:numbering " + w +
           "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
           "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/><w:lvlJc w:val=\"left\"/>"
           "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
           "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\" w:hint=\"default\"/></w:rPr></w:lvl>"
           "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>"},
      {"word/document.xml",
       declaration + "<w:document " + w + "><w:body>" + body +
           "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
           "w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
           "</w:body></w:document>"},
  };
  platform::FileStream file(platform::FromUtf8(AFile.string()), platform::FileMode::Create);
  platform::ZipWriter zip(file);
  for (const auto& [name, text] : parts)
    zip.Add(platform::FromUtf8(name), reinterpret_cast<const uint8_t*>(text.data()), text.size());
  zip.Finish();
}

}  // namespace

TEST_F(LineHeightInterop, ABulletInASymbolFontLeavesItsLineAsHighAsTheText) {
  if (!officeinterop::HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  officeinterop::TScratch scratch("lineheight-bullet");
  const fs::path docx = scratch.Folder / "bullets.docx";
  WriteBulletDocx(docx);
  ASSERT_TRUE(officeinterop::Convert(scratch, docx, "pdf", scratch.Folder / "office"));
  const fs::path theirs = scratch.Folder / "office" / "bullets.pdf";
  const fs::path ours = scratch.Folder / "ours.pdf";
  ourpdf::PrintOurs(docx, ours);
  // The tops of the lines' words, the bullets (narrower than any word, their faces' boxes
  // standing apart) left out.
  const auto wordTops = [](const fs::path& APdf) {
    std::vector<double> tops;
    for (const pdftools::WordBox& word : pdftools::WordBoxes(APdf, 1))
      if (word.Right - word.Left > 6) tops.push_back(word.Top);
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end(), [](double A, double B) { return B - A < 0.5; }),
               tops.end());
    return tops;
  };
  const std::vector<double> theirTops = wordTops(theirs);
  const std::vector<double> ourTops = wordTops(ours);
  ASSERT_GT(theirTops.size(), 20u);
  ASSERT_EQ(ourTops.size(), theirTops.size());
  // LibreOffice draws the bullet in its own symbol face where it sees it, and its lines are then
  // all one pitch; under the tests' font configuration it does not, and its bullet lines grow
  // by its stand-in face. So its pitch is the most common one, that of its lines without a
  // bullet; every one of ours, the bullet lines' included, must be that pitch, to a twip and
  // LibreOffice's alternation of its rounding. A bullet line 0.2 pt higher, as the stand-in
  // face would make it, or text set 0.2 pt lower in it, fails.
  std::vector<double> theirPitches;
  for (size_t i = 1; i < theirTops.size(); ++i) theirPitches.push_back(theirTops[i] - theirTops[i - 1]);
  std::sort(theirPitches.begin(), theirPitches.end());
  const double pitch = theirPitches[theirPitches.size() / 2];
  for (size_t i = 1; i < ourTops.size(); ++i)
    EXPECT_NEAR(ourTops[i] - ourTops[i - 1], pitch, 0.11) << "line " << i;
}

// A 395-page report that LibreOffice wrote (headings, paragraphs at 1.15 lines, small tables of
// cells 21 pt wide whose margins it names by their strict names, start and end), printed by us
// and held to LibreOffice's own figures, kept beside it (its page count and the first words of
// each of its pages), so that the test needs no conversion of its own. Cells whose margins were
// not read took the default 5.4 pt, broke "0.0" in two and grew the file by seven pages from
// page 8 on. Past the first fifty pages a line break now and then falls a word apart from
// LibreOffice's (widths summed in whole twips), so the pages after it begin a line apart.
TEST_F(LineHeightInterop, LibreOfficesLongReportPrintsOnItsPagesWithItsPageStarts) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path data = fs::path(OFFICE_INTEROP_DATA);
  std::vector<std::string> theirStarts;
  {
    std::ifstream figures(data / "long-report-pages.txt");
    std::string line;
    while (std::getline(figures, line))
      if (!line.empty() && line[0] != '#') theirStarts.push_back(line);
  }
  ASSERT_EQ(theirStarts.size(), 395u);
  officeinterop::TScratch scratch("long-report");
  const fs::path ours = scratch.Folder / "ours.pdf";
  ourpdf::PrintOurs(data / "long-report.docx", ours);
  EXPECT_EQ(pdftools::PageCount(ours), 395);
  // One pdftotext run for the whole file: its pages are parted by form feeds.
  std::vector<std::string> ourStarts;
  std::istringstream pages(pdftools::PageText(ours));
  std::string page;
  while (std::getline(pages, page, '\f')) {
    const std::vector<std::string> words = pdftools::Words(page);
    std::string start;
    for (size_t i = 0; i < words.size() && i < 4; ++i) start += (i ? " " : "") + words[i];
    ourStarts.push_back(start);
  }
  size_t firstDiffering = 0, same = 0;
  for (size_t i = 0; i < std::min(ourStarts.size(), theirStarts.size()); ++i) {
    if (ourStarts[i] == theirStarts[i])
      ++same;
    else if (firstDiffering == 0)
      firstDiffering = i + 1;
  }
  std::cout << "long report: ours " << ourStarts.size() << " pages, " << same
            << " begin as LibreOffice's; first other: " << firstDiffering << "\n";
  EXPECT_TRUE(firstDiffering == 0 || firstDiffering > 50)
      << "page " << firstDiffering << " begins with \"" << ourStarts[firstDiffering - 1]
      << "\", LibreOffice's with \"" << theirStarts[firstDiffering - 1] << "\"";
}
