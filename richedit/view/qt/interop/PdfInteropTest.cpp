// Our PDF of a document against LibreOffice's: small files that LibreOffice saved (DOCX and RTF
// made by it from a hand-written RTF source: headings, a table, page numbers in the footer, a
// landscape section, Cyrillic text) are printed by us and by LibreOffice, and both PDFs are read
// back through pdfinfo and pdftotext: the same pages, each with the same words. Skips where
// soffice or poppler-utils is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/view/qt/interop/OurPdf.h"

namespace {

namespace fs = std::filesystem;

// Three pages: a heading and text with a table, a page break, a second page of text, then a
// landscape section. Short paragraphs, so that no line breaks differently between two layouts.
const char* const kSource =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\f1\\fs32 heading 1;}}"
    "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440"
    "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
    "\\pard\\s1\\b\\f1\\fs32 Report heading\\par"
    "\\pard\\plain\\f0\\fs24 Plain words before the table.\\par"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl First cell\\cell Second cell\\cell\\row"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Third cell\\cell Fourth cell\\cell\\row"
    "\\pard After the table.\\par"
    "\\pard\\page \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? \\u1084?\\u1080?\\u1088? on the second "
    "page.\\par"
    "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\margl1440\\margr1440\\margt1440\\margb1440"
    "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par}"
    "\\pard\\s1\\b\\f1\\fs32 Landscape heading\\par"
    "\\pard\\plain\\f0\\fs24 The last words.\\par}";

std::vector<std::string> SortedWords(const fs::path& APdf, int APage) {
  std::vector<std::string> words = pdftools::Words(pdftools::PageText(APdf, APage));
  std::sort(words.begin(), words.end());
  return words;
}

std::string Joined(const std::vector<std::string>& AWords) {
  std::string text;
  for (const std::string& word : AWords) text += (text.empty() ? "" : " ") + word;
  return text;
}

class PdfInterop : public ::testing::Test {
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

TEST_F(PdfInterop, LibreOfficesFilesPrintWithItsPagesAndWords) {
  if (!officeinterop::HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  officeinterop::TScratch scratch("pdfinterop");
  const fs::path source = scratch.Folder / "source.rtf";
  std::ofstream(source, std::ios::binary) << kSource;
  struct TCase {
    const char* Filter;
    const char* Saved;
  };
  for (const TCase& c : {TCase{"docx", "source.docx"}, TCase{"rtf", "source.rtf"}}) {
    SCOPED_TRACE(c.Saved);
    const fs::path folder = scratch.Folder / (std::string("saved-") + c.Saved);
    ASSERT_TRUE(officeinterop::Convert(scratch, source, c.Filter, folder));
    const fs::path saved = folder / c.Saved;
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_TRUE(officeinterop::Convert(scratch, saved, "pdf", folder / "office"));
    const fs::path theirs = folder / "office" / "source.pdf";
    const fs::path ours = folder / "ours.pdf";
    ourpdf::PrintOurs(saved, ours);
    const int theirPages = pdftools::PageCount(theirs);
    const int ourPages = pdftools::PageCount(ours);
    std::cout << c.Saved << ": LibreOffice " << theirPages << " pages, ours " << ourPages << "\n";
    EXPECT_EQ(ourPages, theirPages);
    EXPECT_EQ(pdftools::PageSizes(ours), pdftools::PageSizes(theirs));
    int firstDiffering = 0;
    for (int page = 1; page <= std::min(theirPages, ourPages); ++page) {
      const std::vector<std::string> theirWords = SortedWords(theirs, page);
      const std::vector<std::string> ourWords = SortedWords(ours, page);
      if (theirWords == ourWords) continue;
      if (firstDiffering == 0) firstDiffering = page;
      ADD_FAILURE() << "page " << page << "\n  LibreOffice: " << Joined(theirWords)
                    << "\n  ours:        " << Joined(ourWords);
    }
    std::cout << c.Saved << ": first differing page "
              << (firstDiffering == 0 ? std::string("none") : std::to_string(firstDiffering)) << "\n";
  }
}

// A 2 x 2 table in the page header and one in the body, both of rows that name no left edge, from
// an RTF source and from LibreOffice's DOCX of it: each cell's text prints where LibreOffice
// prints it, the header's in the header above the body.
TEST_F(PdfInterop, AHeadersTablePrintsItsCellsWhereLibreOfficePrintsThem) {
  if (!officeinterop::HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  officeinterop::TScratch scratch("pdfinterop-header-table");
  const fs::path source = scratch.Folder / "source.rtf";
  std::ofstream(source, std::ios::binary)
      << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
         "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1800\\margb1440\\headery360"
         "{\\header\\trowd\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\\cellx3000\\cellx6000"
         "\\pard\\intbl\\f0\\fs20 Alpha\\cell Beta\\cell\\row"
         "\\trowd\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\\cellx3000\\cellx6000"
         "\\pard\\intbl\\f0\\fs20 Gamma\\cell Delta\\cell\\row\\pard\\par}"
         "\\pard\\f0\\fs24 Body words.\\par"
         "\\trowd\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3\\cellx2500\\cellx5500"
         "\\pard\\intbl\\f0\\fs20 Epsilon\\cell Zeta\\cell\\row\\pard\\par}";
  const auto place = [](const fs::path& APdf, const std::string& AWord) {
    for (const pdftools::TextWordBox& word : pdftools::TextWordBoxes(APdf, 1))
      if (word.Text == AWord) return word.Box;
    return pdftools::WordBox{-1, -1, -1, -1};
  };
  struct TCase {
    const char* Name;
    fs::path File;
  };
  const fs::path docxFolder = scratch.Folder / "docx";
  ASSERT_TRUE(officeinterop::Convert(scratch, source, "docx", docxFolder));
  for (const TCase& c : {TCase{"rtf", source}, TCase{"docx", docxFolder / "source.docx"}}) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = scratch.Folder / (std::string("printed-") + c.Name);
    ASSERT_TRUE(officeinterop::Convert(scratch, c.File, "pdf", folder / "office"));
    const fs::path theirs = folder / "office" / c.File.filename().replace_extension(".pdf");
    const fs::path ours = folder / "ours.pdf";
    ourpdf::PrintOurs(c.File, ours);
    const double body = place(ours, "Body").Top;
    ASSERT_GT(body, 0) << "the body's words are not on our page";
    struct TWord {
      const char* Text;
      bool InHeader;
    };
    for (const TWord& w : {TWord{"Alpha", true}, TWord{"Beta", true}, TWord{"Gamma", true},
                           TWord{"Delta", true}, TWord{"Epsilon", false}, TWord{"Zeta", false}}) {
      const char* word = w.Text;
      SCOPED_TRACE(word);
      const pdftools::WordBox mine = place(ours, word);
      const pdftools::WordBox office = place(theirs, word);
      std::cout << c.Name << " " << word << ": LibreOffice (" << office.Left << ", " << office.Top
                << "), ours (" << mine.Left << ", " << mine.Top << ")\n";
      ASSERT_GE(office.Top, 0) << "LibreOffice's page has no such word";
      ASSERT_GE(mine.Top, 0) << "our page has no such word";
      EXPECT_EQ(mine.Bottom < body, w.InHeader)
          << "the header's cells stand above the body, the body's below";
      EXPECT_NEAR(mine.Top, office.Top, 1.5);
      EXPECT_NEAR(mine.Left, office.Left, 1.5) << "a cell margin is 5.4 pt";
    }
  }
}

// Sections of columns followed by a continuous section of one column, in RTF: two columns of 9
// lines, three of 10, two of 120 lines over two pages, and two columns before a section on a new
// page. Every word prints where LibreOffice prints it: the columns before a continuous section
// balanced on their last page, the next section right below the tallest; the columns before a
// new page filled one after the other.
TEST_F(PdfInterop, ColumnsBeforeAContinuousSectionPrintWhereLibreOfficePrintsThem) {
  if (!officeinterop::HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  officeinterop::TScratch scratch("pdfinterop-balanced-columns");
  struct TCase {
    const char* Name;
    int Columns;
    int Lines;
    const char* NextBreak;
  };
  for (const TCase& c : {TCase{"two", 2, 9, "\\sbknone"}, TCase{"three", 3, 10, "\\sbknone"},
                         TCase{"pages", 2, 120, "\\sbknone"}, TCase{"newpage", 2, 9, "\\sbkpage"}}) {
    SCOPED_TRACE(c.Name);
    std::string source =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}"
        "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134"
        "\\sectd\\cols" +
        std::to_string(c.Columns) + "\\colsx425\n";
    for (int i = 0; i < c.Lines; ++i)
      source += "\\pard\\plain\\sb0\\sa0\\f0\\fs24 Line" + std::to_string(i) + "\\par\n";
    source +=
        "\\sect\\sectd" + std::string(c.NextBreak) + "\\cols1\\pard\\plain\\sb0\\sa0\\f0\\fs24 After\\par}";
    const fs::path file = scratch.Folder / (std::string(c.Name) + ".rtf");
    std::ofstream(file, std::ios::binary) << source;
    const fs::path folder = scratch.Folder / c.Name;
    ASSERT_TRUE(officeinterop::Convert(scratch, file, "pdf", folder));
    const fs::path theirs = folder / (std::string(c.Name) + ".pdf");
    const fs::path ours = scratch.Folder / (std::string(c.Name) + "-ours.pdf");
    ourpdf::PrintOurs(file, ours);
    const int pages = pdftools::PageCount(theirs);
    ASSERT_EQ(pdftools::PageCount(ours), pages);
    for (int page = 1; page <= pages; ++page) {
      const std::vector<pdftools::TextWordBox> mine = pdftools::TextWordBoxes(ours, page);
      const std::vector<pdftools::TextWordBox> office = pdftools::TextWordBoxes(theirs, page);
      ASSERT_EQ(mine.size(), office.size()) << "page " << page;
      for (const pdftools::TextWordBox& word : office) {
        const auto found = std::find_if(mine.begin(), mine.end(), [&](const pdftools::TextWordBox& AMine) {
          return AMine.Text == word.Text;
        });
        ASSERT_NE(found, mine.end()) << word.Text << " is not on our page " << page;
        EXPECT_NEAR(found->Box.Left, word.Box.Left, 1.5) << word.Text;
        EXPECT_NEAR(found->Box.Top, word.Box.Top, 1.5) << word.Text;
      }
    }
  }
}
