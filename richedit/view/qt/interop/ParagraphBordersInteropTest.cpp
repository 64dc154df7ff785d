// Boxed paragraphs printed by us and by LibreOffice from the same RTF file, and from the DOCX
// file our writer makes of it: the pages must be as many, the lines must stand where
// LibreOffice's stand (the borders and their distances take their room), and the border lines
// must cross a column of the page right of the text, and a row left of it, where LibreOffice's
// do (the lines from the DOCX file only: see below). Both PDFs are rendered by pdftoppm at one
// resolution. LibreOffice closes a box at a page
// break, we leave its pieces open there, so only the first page's pixels are compared.
// Skips where soffice or poppler-utils is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/qt/interop/OurPdf.h"

namespace fs = std::filesystem;

namespace paragraph_borders_interop {

constexpr int kDpi = 144;  // two pixels a point

// A4, inch margins, Liberation Sans 12 pt without spacing: a plain paragraph, three with the
// same single 1 pt box 4 pt from the text (one box), a plain one, a red double box with
// indents, a blue dotted top line alone, and a long boxed paragraph over two pages.
std::string Source() {
  const std::string box =
      "\\brdrt\\brdrs\\brdrw20\\brsp80\\brdrl\\brdrs\\brdrw20\\brsp80"
      "\\brdrb\\brdrs\\brdrw20\\brsp80\\brdrr\\brdrs\\brdrw20\\brsp80";
  const std::string red =
      "\\brdrt\\brdrdb\\brdrw30\\brdrcf1\\brsp40\\brdrl\\brdrdb\\brdrw30\\brdrcf1\\brsp40"
      "\\brdrb\\brdrdb\\brdrw30\\brdrcf1\\brsp40\\brdrr\\brdrdb\\brdrw30\\brdrcf1\\brsp40";
  std::string text =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}{\\colortbl;\\red255\\green0\\blue0;"
      "\\red0\\green0\\blue255;}\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n";
  const auto paragraph = [&](const std::string& AFormat, const std::string& AText) {
    text += "\\pard\\nowidctlpar\\hyphpar0\\sb0\\sa0" + AFormat + "\\f0\\fs24 " + AText + "\\par\n";
  };
  paragraph("", "Plain before");
  for (const char* words : {"Boxed one", "Boxed two", "Boxed three"}) paragraph(box, words);
  paragraph("", "Plain between");
  paragraph("\\li1440\\ri720" + red, "Red double indented");
  paragraph("\\brdrt\\brdrdot\\brdrw20\\brdrcf2\\brsp20", "Dotted top only");
  paragraph("", "Plain after");
  std::string longText;
  for (int i = 0; i < 700; ++i) longText += "word ";
  paragraph(box, longText);
  paragraph("", "End");
  return text + "}";
}

// A page rendered in grey levels.
struct TGreyPage {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
  int Grey(int X, int Y) const { return Pixels[static_cast<size_t>(Y) * Width + X]; }
};

TGreyPage Render(const fs::path& APdf, int APage) {
  const fs::path stem = APdf.parent_path() / (APdf.stem().string() + "-render");
  const std::string page = std::to_string(APage);
  pdftools::RunCommand("pdftoppm -gray -r " + std::to_string(kDpi) + " -f " + page + " -l " + page +
                       " -singlefile " + pdftools::Quoted(APdf) + " " + pdftools::Quoted(stem));
  std::ifstream file(stem.string() + ".pgm", std::ios::binary);
  TGreyPage result;
  std::string magic;
  int maxValue = 0;
  file >> magic >> result.Width >> result.Height >> maxValue;
  file.get();
  if (magic != "P5" || result.Width <= 0 || result.Height <= 0) return TGreyPage();
  result.Pixels.resize(static_cast<size_t>(result.Width) * result.Height);
  file.read(reinterpret_cast<char*>(result.Pixels.data()),
            static_cast<std::streamsize>(result.Pixels.size()));
  return result;
}

// The centres of the dark runs met along a band of pixels ABand wide (so that a dotted line
// is met wherever its dots fall); a run ends where the grey changes, so that lines of two
// colours that touch stay two.
std::vector<double> Runs(const TGreyPage& APage, bool AVertical, int AAt, int AFrom, int ATo, int ABand = 1) {
  const auto grey = [&](int AAlong) {
    int darkest = 255;
    for (int across = AAt; across < AAt + ABand; ++across)
      darkest = std::min<int>(darkest, AVertical ? APage.Grey(across, AAlong) : APage.Grey(AAlong, across));
    return darkest;
  };
  std::vector<double> centres;
  int start = -1, runGrey = 0;
  for (int i = AFrom; i <= ATo; ++i) {
    const int value = i < ATo ? grey(i) : 255;
    const bool inside = value < 160;
    if (start >= 0 && (!inside || std::abs(value - runGrey) > 20)) {
      centres.push_back((start + i - 1) / 2.0);
      start = -1;
    }
    if (inside && start < 0) {
      start = i;
      runGrey = value;
    }
  }
  return centres;
}

std::string Listed(const std::vector<double>& AValues) {
  std::ostringstream text;
  for (double value : AValues) text << value / (kDpi / 72.0) << " ";
  return text.str();
}

// The tops of the page's lines in points, top to bottom.
std::vector<double> LineTops(const fs::path& APdf, int APage) {
  std::vector<double> tops;
  for (const pdftools::WordBox& word : pdftools::WordBoxes(APdf, APage)) tops.push_back(word.Top);
  std::sort(tops.begin(), tops.end());
  tops.erase(std::unique(tops.begin(), tops.end(), [](double A, double B) { return B - A < 0.5; }),
             tops.end());
  return tops;
}

void ExpectNear(const std::vector<double>& AOurs, const std::vector<double>& ATheirs, double ATolerance,
                const char* AWhat) {
  ASSERT_EQ(AOurs.size(), ATheirs.size())
      << AWhat << ": ours " << Listed(AOurs) << "; theirs " << Listed(ATheirs);
  for (size_t i = 0; i < AOurs.size(); ++i)
    EXPECT_NEAR(AOurs[i], ATheirs[i], ATolerance)
        << AWhat << " " << i << ": ours " << Listed(AOurs) << "; theirs " << Listed(ATheirs);
}

class ParagraphBordersInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
};

}  // namespace paragraph_borders_interop

namespace pbi = paragraph_borders_interop;
using pbi::ParagraphBordersInterop;

TEST_F(ParagraphBordersInterop, BoxesTakeTheirRoomAndStandWhereLibreOfficesStand) {
  if (!officeinterop::HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  officeinterop::TScratch scratch("pborders");
  const fs::path rtf = scratch.Folder / "boxes.rtf";
  std::ofstream(rtf, std::ios::binary) << pbi::Source();
  const fs::path docx = scratch.Folder / "boxes.docx";
  {
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    LoadDocumentFromFile(model, platform::FromUtf8(rtf.string()));
    SaveDocumentToFile(model, platform::FromUtf8(docx.string()), TdxRichEditDocumentFormat::OpenXml);
  }
  constexpr double kPixel = pbi::kDpi / 72.0;
  for (const fs::path& source : {rtf, docx}) {
    SCOPED_TRACE(source.filename().string());
    const fs::path folder = scratch.Folder / source.extension().string().substr(1);
    ASSERT_TRUE(officeinterop::Convert(scratch, source, "pdf", folder));
    const fs::path theirs = folder / (source.stem().string() + ".pdf");
    const fs::path ours = folder / "ours.pdf";
    ourpdf::PrintOurs(source, ours);
    EXPECT_EQ(pdftools::PageCount(ours), pdftools::PageCount(theirs));
    // The first page's lines, the long paragraph's included, to a third of a point.
    pbi::ExpectNear(pbi::LineTops(ours, 1), pbi::LineTops(theirs, 1), 0.35, "line top");
    const pbi::TGreyPage our = pbi::Render(ours, 1);
    const pbi::TGreyPage their = pbi::Render(theirs, 1);
    ASSERT_GT(our.Width, 0);
    ASSERT_EQ(our.Width, their.Width);
    ASSERT_EQ(our.Height, their.Height);
    // Down the page at 480 pt, right of the short lines' text: the group's top and bottom, the
    // red double lines, the dotted line and the long paragraph's top (to 1.5 pixels).
    const int column = static_cast<int>(480 * kPixel);
    const int bottom = static_cast<int>(213 * kPixel);
    const std::vector<double> ourRows = pbi::Runs(our, true, column, 0, bottom, 8);
    const std::vector<double> theirRows = pbi::Runs(their, true, column, 0, bottom, 8);
    std::cout << source.filename() << " lines down the page, ours: " << pbi::Listed(ourRows)
              << "; LibreOffice: " << pbi::Listed(theirRows) << "\n";
    // LibreOffice reads an RTF box inside the paragraph's indents and moves the text in by the
    // border's width and distance (and draws the RTF's double box apart from the DOCX's); from
    // a DOCX, as we read both, the text keeps its indents and the box stands outside them. The
    // RTF file is held to its pages and lines only.
    if (source.extension() != ".docx") continue;
    pbi::ExpectNear(ourRows, theirRows, 1.5, "horizontal line");
    // Across the row of "Boxed two", left of its text and right of the indented box: the
    // group's left and right sides, outside the text by their distance.
    const int row = static_cast<int>(112 * kPixel);
    std::vector<double> ourSides = pbi::Runs(our, false, row, 0, static_cast<int>(71 * kPixel));
    std::vector<double> theirSides = pbi::Runs(their, false, row, 0, static_cast<int>(71 * kPixel));
    const std::vector<double> ourRight =
        pbi::Runs(our, false, row, static_cast<int>(400 * kPixel), our.Width);
    const std::vector<double> theirRight =
        pbi::Runs(their, false, row, static_cast<int>(400 * kPixel), their.Width);
    ourSides.insert(ourSides.end(), ourRight.begin(), ourRight.end());
    theirSides.insert(theirSides.end(), theirRight.begin(), theirRight.end());
    std::cout << source.filename() << " sides, ours: " << pbi::Listed(ourSides)
              << "; LibreOffice: " << pbi::Listed(theirSides) << "\n";
    pbi::ExpectNear(ourSides, theirSides, 1.5, "vertical line");
  }
}
