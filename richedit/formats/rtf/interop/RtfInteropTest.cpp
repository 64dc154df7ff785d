// LibreOffice's RTF files read and written here, and opened by LibreOffice again: what it shows
// must not have grown (an empty box beside a picture, a number before a heading, an empty
// paragraph in a footnote). Runs `soffice --headless --convert-to`; without LibreOffice Writer
// the test is skipped with a message. The file it saves of the document below is kept in
// `../tests/data`, which the RTF tests read without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"

namespace {

using officeinterop::Convert;
using officeinterop::HaveOfficeWriter;
using officeinterop::TScratch;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& AFile, const std::string& ABytes) {
  std::ofstream out(AFile, std::ios::binary);
  out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
}

size_t Count(const std::string& AText, const std::string& APiece) {
  size_t count = 0;
  for (size_t at = AText.find(APiece); at != std::string::npos; at = AText.find(APiece, at + 1)) ++count;
  return count;
}

// A heading in the outline list (which numbers it by nothing), a paragraph with a footnote and
// a picture standing in a line, as a flat document for LibreOffice to save as RTF.
const char* const kDocument =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
    R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" )"
    R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
    R"(xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" )"
    R"(office:mimetype="application/vnd.oasis.opendocument.text"><office:styles>)"
    R"(<style:style style:name="Standard" style:family="paragraph"/><style:style style:name="Heading_20_1" )"
    R"(style:display-name="Heading 1" style:family="paragraph" style:parent-style-name="Standard">)"
    R"(<style:text-properties fo:font-size="18pt" fo:font-weight="bold"/></style:style></office:styles>)"
    R"(<office:automatic-styles><style:style style:name="fr1" style:family="graphic"><style:graphic-properties )"
    R"(style:wrap="none" style:vertical-pos="top" style:horizontal-pos="center"/></style:style>)"
    R"(</office:automatic-styles>)"
    R"(<office:body><office:text><text:h text:style-name="Heading_20_1" text:outline-level="1">Main Title</text:h>)"
    R"(<text:p>Noted<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation>)"
    R"(<text:note-body><text:p>The footnote text.</text:p></text:note-body></text:note> words.</text:p>)"
    R"(<text:p>Image: <draw:frame draw:style-name="fr1" draw:name="Image1" text:anchor-type="as-char" )"
    R"(svg:width="0.8in" )"
    R"(svg:height="0.4in"><draw:image><office:binary-data>iVBORw0KGgoAAAANSUhEUgAAACgAAAAUCAIAAABwJOjsAAAAJElEQVR4nO3NMQ0AAAwEofdvupVxCwk7uy3RrGKxWCwWi8WJB336HQ594lo5AAAAAElFTkSuQmCC</office:binary-data>)"
    R"(</draw:image></draw:frame> after image.</text:p></office:text></office:body></office:document>)";

class RtfInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }

  // Their RTF read here and written again.
  static std::string ReadAndWrite(const std::string& ATheirs) {
    TdxDocumentModel model;
    platform::MemoryStream stream(std::vector<uint8_t>(ATheirs.begin(), ATheirs.end()));
    LoadDocumentRtfContent(model, stream);
    return TdxRtfExporter(&model, nullptr).ExportToBytes();
  }
};

}  // namespace

TEST_F(RtfInterop, LibreOfficesFileSavedHereShowsNoMoreThanItDid) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  TScratch scratch("rtf-interop");
  const fs::path flat = scratch.Folder / "theirs.fodt";
  WriteFile(flat, kDocument);
  ASSERT_TRUE(Convert(scratch, flat, "rtf", scratch.Folder / "rtf"));
  const std::string theirs = ReadFile(scratch.Folder / "rtf" / "theirs.rtf");
  ASSERT_FALSE(theirs.empty());
  const fs::path ours = scratch.Folder / "ours.rtf";
  WriteFile(ours, ReadAndWrite(theirs));
  ASSERT_TRUE(Convert(scratch, ours, "fodt", scratch.Folder / "back"));
  ASSERT_TRUE(Convert(scratch, ours, "txt:Text (encoded):UTF8", scratch.Folder / "back"));
  const std::string back = ReadFile(scratch.Folder / "back" / "ours.fodt");
  ASSERT_FALSE(back.empty());
  // One picture, and no shape of its own beside it.
  EXPECT_EQ(Count(back, "<draw:frame"), 1u);
  EXPECT_EQ(Count(back, "<draw:custom-shape"), 0u);
  // The footnote has its one paragraph.
  const size_t note = back.find("<text:note-body>");
  ASSERT_NE(note, std::string::npos);
  const std::string body = back.substr(note, back.find("</text:note-body>", note) - note);
  EXPECT_EQ(Count(body, "<text:p"), 1u) << body;
  // The heading shows no number, and no indent, before its text.
  std::string text = ReadFile(scratch.Folder / "back" / "ours.txt");
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  EXPECT_EQ(text.substr(0, text.find('\n')), "Main Title");
}

namespace {

// Nested tables three deep, one with merged cells, a second row, then a continuous section and
// a section on a new page, as another word processor writes them in RTF.
const char* const kNestedTablesRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard before\\par"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl outer a\\cell"
    "\\pard\\intbl\\itap2 i1\\nestcell "
    "i2\\nestcell{\\*\\nesttableprops\\trowd\\trgaph108\\cellx1500\\cellx2900"
    "\\nestrow}{\\nonesttables\\par}"
    "\\pard\\intbl\\itap3 d1\\nestcell "
    "d2\\nestcell{\\*\\nesttableprops\\trowd\\trgaph108\\cellx700\\cellx1400"
    "\\nestrow}{\\nonesttables\\par}"
    "\\pard\\intbl\\itap2 i3\\nestcell "
    "i4\\nestcell{\\*\\nesttableprops\\trowd\\trgaph108\\cellx1500\\cellx2900"
    "\\nestrow}{\\nonesttables\\par}"
    "\\pard\\intbl outer b\\cell"
    "\\pard\\intbl\\itap2 e1\\nestcell e2\\nestcell{\\*\\nesttableprops\\trowd\\trgaph108\\clvmgf\\cellx1500"
    "\\cellx2900\\nestrow}{\\nonesttables\\par}"
    "\\pard\\intbl\\itap2 \\nestcell e4\\nestcell{\\*\\nesttableprops\\trowd\\trgaph108\\clvmrg\\cellx1500"
    "\\cellx2900\\nestrow}{\\nonesttables\\par}"
    "\\pard\\intbl\\cell\\row"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl r2a\\cell r2b\\cell r2c\\cell\\row"
    "\\pard between\\par\\sect\\sectd\\sbknone\\pard continuous section\\par\\sect\\sectd\\sbkpage\\pard new "
    "page\\par}";

}  // namespace

// Our RTF of nested tables and continuous sections shows in LibreOffice the cells and section
// breaks the original shows.
TEST_F(RtfInterop, LibreOfficeKeepsTheCellsAndSectionBreaksOfOurNestedTables) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  TScratch scratch("rtf-interop-nested");
  WriteFile(scratch.Folder / "original.rtf", kNestedTablesRtf);
  WriteFile(scratch.Folder / "ours.rtf", ReadAndWrite(kNestedTablesRtf));
  for (const char* name : {"original.rtf", "ours.rtf"})
    ASSERT_TRUE(Convert(scratch, scratch.Folder / name, "fodt", scratch.Folder / "back"));
  const std::string original = ReadFile(scratch.Folder / "back" / "original.fodt");
  const std::string ours = ReadFile(scratch.Folder / "back" / "ours.fodt");
  ASSERT_FALSE(original.empty());
  ASSERT_FALSE(ours.empty());
  EXPECT_GE(Count(original, "<table:table-cell"), 13u);
  EXPECT_EQ(Count(ours, "<table:table-cell"), Count(original, "<table:table-cell"));
  EXPECT_EQ(Count(ours, "<table:table "), Count(original, "<table:table "));
  EXPECT_EQ(Count(ours, "<text:section "), Count(original, "<text:section "));
  // Which paragraphs start a page: the continuous section starts none, the last one does.
  EXPECT_EQ(Count(ours, "fo:break-before=\"page\""), Count(original, "fo:break-before=\"page\""));
  EXPECT_EQ(Count(ours, "style:master-page-name=\""), Count(original, "style:master-page-name=\""));
}

// Our linked text boxes, wrap outline and picture bullet saved by LibreOffice as RTF and read
// here again: what LibreOffice's RTF carries of them.
TEST_F(RtfInterop, LinkedBoxesOutlinesAndPictureBulletsComeBackFromLibreOfficesRtf) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  TScratch scratch("rtf-interop-floating-extras");
  TdxDocumentModel model;
  floatingextras::BuildFloatingExtrasDocument(model);
  const fs::path ours = scratch.Folder / "extras.rtf";
  WriteFile(ours, TdxRtfExporter(&model, nullptr).ExportToBytes());
  ASSERT_TRUE(officeinterop::Convert(scratch, ours, "rtf", scratch.Folder / "rtf"));
  const std::string theirs = ReadFile(scratch.Folder / "rtf" / "extras.rtf");
  ASSERT_FALSE(theirs.empty());
  TdxDocumentModel reopened;
  platform::MemoryStream stream(std::vector<uint8_t>(theirs.begin(), theirs.end()));
  LoadDocumentRtfContent(reopened, stream);
  // LibreOffice's RTF keeps the outline (scaled by a hair) and the first box's story; it keeps
  // neither the chain (its second box comes back as an empty box of its own) nor the picture
  // bullet, which our own RTF round trip carries.
  const std::string described = floatingextras::DescribeFloatingExtras(reopened, false);
  EXPECT_NE(described.find("text=\"The story starts here and goes on in the next box\""), std::string::npos)
      << described;
  EXPECT_NE(described.find("picture wrap=2"), std::string::npos) << described;
  EXPECT_TRUE(floatingextras::OutlinesMatch(floatingextras::PictureOutline(reopened),
                                            floatingextras::CutCornerOutline(), 216));
}

// A letter of two pages (a letterhead table, a first-page header of its own, lists, a table)
// whose paragraphs take their spacing from the document's defaults: LibreOffice lays our RTF of
// it on the two pages it lays the letter itself on, so that the second page's header shows. It
// starts each paragraph at "\pard" with no spacing, whatever the style gives, and laid our RTF on
// one page while paragraphs carried only what they set themselves.
TEST_F(RtfInterop, LibreOfficeLaysOurRtfOfATwoPageLetterOnTwoPages) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "poppler's tools are not installed";
  InitializeOpenXmlFormat();
  TScratch scratch("rtf-interop-letter");
  const fs::path letter = fs::path(RTF_INTEROP_DATA) / "letter-two-pages.docx";
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  {
    const std::string docx = ReadFile(letter);
    platform::MemoryStream stream(std::vector<uint8_t>(docx.begin(), docx.end()));
    LoadDocument(model, stream, TdxRichEditDocumentFormat::OpenXml);
  }
  WriteFile(scratch.Folder / "ours.rtf", TdxRtfExporter(&model, nullptr).ExportToBytes());
  fs::copy_file(letter, scratch.Folder / "theirs.docx");
  for (const char* name : {"theirs.docx", "ours.rtf"})
    ASSERT_TRUE(Convert(scratch, scratch.Folder / name, "pdf", scratch.Folder / "pdf")) << name;
  EXPECT_EQ(pdftools::PageCount(scratch.Folder / "pdf" / "theirs.pdf"), 2);
  EXPECT_EQ(pdftools::PageCount(scratch.Folder / "pdf" / "ours.pdf"), 2);
}

namespace {

// The first page (1-based) whose text holds ANeedle, 0 where none does.
int PageOf(const fs::path& APdf, int APages, const std::string& ANeedle) {
  for (int page = 1; page <= APages; ++page)
    if (pdftools::PageText(APdf, page).find(ANeedle) != std::string::npos) return page;
  return 0;
}

}  // namespace

// A manual of fifteen pages (a table of contents, lists, a table of forty rows most of them
// empty, pictures, a text box, a landscape section with a wide table, a first-page header):
// LibreOffice lays our RTF, DOCX and DOC of it on the fifteen pages we print, with the box and
// the landscape table on our pages. It laid the RTF on fourteen while the empty cells lost their
// spacing: it shows such a cell without its style, and keeps of a paragraph only what differs
// from the style, and Normal repeated the defaults the cells' paragraphs carry.
TEST_F(RtfInterop, LibreOfficeLaysOurRtfOfALongManualOnOurPages) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "poppler's tools are not installed";
  InitializeOpenXmlFormat();
  InitializeDocFormat();
  TScratch scratch("rtf-interop-manual");
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  {
    const std::string docx = ReadFile(fs::path(RTF_INTEROP_DATA) / "manual-15-pages-landscape-box.docx");
    ASSERT_FALSE(docx.empty());
    platform::MemoryStream stream(std::vector<uint8_t>(docx.begin(), docx.end()));
    ASSERT_TRUE(LoadDocument(model, stream, TdxRichEditDocumentFormat::OpenXml));
  }
  // Each under a name of its own: LibreOffice names the PDF after the file.
  WriteFile(scratch.Folder / "manual-rtf.rtf", TdxRtfExporter(&model, nullptr).ExportToBytes());
  for (const auto& [name, format] : {std::pair{"manual-docx.docx", TdxRichEditDocumentFormat::OpenXml},
                                     std::pair{"manual-doc.doc", TdxRichEditDocumentFormat::Doc}}) {
    platform::MemoryStream saved;
    ASSERT_TRUE(SaveDocument(model, saved, format)) << name;
    WriteFile(scratch.Folder / name, std::string(saved.Data().begin(), saved.Data().end()));
  }
  // Our pages: fifteen, the box (its text begins "Примечание") on the seventh, the landscape
  // section's table on the eighth.
  for (const char* name : {"manual-rtf.rtf", "manual-docx.docx", "manual-doc.doc"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Convert(scratch, scratch.Folder / name, "pdf", scratch.Folder / "pdf"));
    const fs::path pdf = scratch.Folder / "pdf" / fs::path(name).replace_extension(".pdf");
    const int pages = pdftools::PageCount(pdf);
    EXPECT_EQ(pages, 15);
    EXPECT_EQ(PageOf(pdf, pages, "Примечание"), 7);
    EXPECT_EQ(PageOf(pdf, pages, "Таблица 3. Сводные показатели"), 8);
  }
}

// DOCX tables whose cells name no width, saved as our RTF and DOC: LibreOffice lays each on the
// pages it lays the DOCX on. Our RTF gave such columns an inch each, and one page became four;
// our DOC 168 twips each, a few letters.
TEST_F(RtfInterop, LibreOfficeLaysOurRtfAndDocOfTablesWithoutCellWidthsOnTheDocxPages) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "poppler's tools are not installed";
  InitializeOpenXmlFormat();
  InitializeDocFormat();
  for (const char* name : {"rtf-writer-docx-table-without-cell-widths-saved-as-1-inch-columns.docx",
                           "rtf-writer-docx-table-without-cell-widths-short-row.docx"}) {
    SCOPED_TRACE(name);
    TScratch scratch("rtf-interop-widths");
    const fs::path file = fs::path(RTF_INTEROP_DATA) / name;
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    {
      const std::string docx = ReadFile(file);
      platform::MemoryStream stream(std::vector<uint8_t>(docx.begin(), docx.end()));
      LoadDocument(model, stream, TdxRichEditDocumentFormat::OpenXml);
    }
    WriteFile(scratch.Folder / "ours-rtf.rtf", TdxRtfExporter(&model, nullptr).ExportToBytes());
    {
      platform::MemoryStream saved;
      ASSERT_TRUE(SaveDocument(model, saved, TdxRichEditDocumentFormat::Doc));
      WriteFile(scratch.Folder / "ours-doc.doc", std::string(saved.Data().begin(), saved.Data().end()));
    }
    fs::copy_file(file, scratch.Folder / "theirs.docx");
    for (const char* converted : {"theirs.docx", "ours-rtf.rtf", "ours-doc.doc"})
      ASSERT_TRUE(Convert(scratch, scratch.Folder / converted, "pdf", scratch.Folder / "pdf")) << converted;
    const int theirs = pdftools::PageCount(scratch.Folder / "pdf" / "theirs.pdf");
    EXPECT_EQ(pdftools::PageCount(scratch.Folder / "pdf" / "ours-rtf.pdf"), theirs);
    EXPECT_EQ(pdftools::PageCount(scratch.Folder / "pdf" / "ours-doc.pdf"), theirs);
  }
}
