// Page and column breaks, continuous sections, a framed paragraph and a PAGE field, compared
// with LibreOffice both ways: the RTF and DOCX files it saves give its page count and text
// through our readers and layout, and the files we save give the same in LibreOffice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/FormattingRun.h"

namespace {

using officeinterop::Convert;
using officeinterop::HaveOfficeWriter;
using officeinterop::TScratch;
namespace fs = std::filesystem;

// The texts of the document in reading order, as LibreOffice writes them into a text file; the
// framed paragraph's text stands in a frame, which text files leave out.
const char* const kPieces[] = {"First page", "Second page", "Left column", "Right column", "Third section"};
constexpr int32_t kPages = 2;

std::string ReadFile(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& AFile, const std::string& ABytes) {
  std::ofstream out(AFile, std::ios::binary);
  out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
}

// The pages of a PDF file: its page objects.
int32_t PdfPages(const std::string& APdf) {
  int32_t count = 0;
  for (const std::string type : {"/Type/Page", "/Type /Page"})
    for (size_t at = APdf.find(type); at != std::string::npos; at = APdf.find(type, at + 1))
      if (at + type.size() >= APdf.size() || APdf[at + type.size()] != 's') ++count;
  return count;
}

// Where the pieces stand in the text, in order; empty when one is missing or out of order.
void ExpectPiecesInOrder(const std::string& AText) {
  size_t at = 0;
  for (const char* piece : kPieces) {
    const size_t found = AText.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << " in\n" << AText;
    at = found + 1;
  }
}

// "First page", a page break, "Second page", a framed paragraph and a paragraph with a PAGE
// field in the first section; "Left column", a column break and "Right column" in a second
// section of two columns; "Third section" in a third; both starting on the page before.
void BuildDocument(TdxDocumentModel& AModel) {
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  main.InsertText(0, u"First page\fSecond page");
  int32_t at = main.DocumentEndLogPosition();
  main.InsertParagraph(at);
  main.InsertText(at + 1, u"Framed words");
  at = main.DocumentEndLogPosition();
  main.InsertParagraph(at);
  main.InsertText(at + 1, u"Page PAGE2");
  main.CreateFieldWithResult(at + 6, at + 10, 1)->SetIsCodeView(false);
  AModel.InsertSection(main.DocumentEndLogPosition());
  at = main.DocumentEndLogPosition();
  main.InsertText(at, u"Left column\u000ERight column");
  AModel.InsertSection(main.DocumentEndLogPosition());
  main.InsertText(main.DocumentEndLogPosition(), u"Third section");
  for (int32_t i = 1; i < AModel.Sections()->Count(); ++i)
    AModel.GetSection(i)->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
  AModel.GetSection(1)->Columns()->SetColumnCount(2);
  // The frame last: a paragraph mark inserted at the end of a paragraph leaves its properties
  // with the paragraph after the mark.
  TdxParagraph& framed = *main.Paragraphs()->GetItem(1);
  ASSERT_EQ(platform::ToUtf8(main.GetPlainText(framed.LogPosition(), 12)), "Framed words");
  framed.CreateFrameProperties();
  framed.FrameProperties()->SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType::Page);
  framed.FrameProperties()->SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Page);
  framed.FrameProperties()->SetX(units.TwipsToModelUnits(5000));
  framed.FrameProperties()->SetY(units.TwipsToModelUnits(9000));
  framed.FrameProperties()->SetWidth(units.TwipsToModelUnits(3000));
}

// Our layout of the document: its pages.
int32_t LaidOutPages(TdxDocumentModel& AModel) {
  auto fonts = std::make_shared<TdxFixedFontCache>();
  AModel.SetFontCache(fonts);
  TdxFixedWidthBoxMeasurer measurer(&AModel, fonts->Fixed().CharWidth);
  const std::unique_ptr<TdxFormattingRun> run =
      FormatFresh(AModel, static_cast<TdxPieceTable&>(*AModel.MainPieceTable()), &measurer);
  return run->Layout.Pages().Count();
}

// Our text of the document: the main text with the results of its fields and without their codes.
std::string VisibleText(TdxDocumentModel& AModel) {
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  std::vector<bool> hidden(static_cast<size_t>(main.Runs()->Count()), false);
  for (int32_t f = 0; f < main.Fields().Count(); ++f) {
    const TdxField& field = *main.Fields()[f];
    for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r)
      hidden[static_cast<size_t>(r)] = true;
    hidden[static_cast<size_t>(field.Result().End())] = true;
  }
  String text;
  for (int32_t r = 0; r < main.Runs()->Count(); ++r)
    if (!hidden[static_cast<size_t>(r)]) text += main.GetRunText(r);
  return platform::ToUtf8(text);
}

void Load(TdxDocumentModel& AModel, const std::string& ABytes, bool ADocx) {
  platform::MemoryStream stream(std::vector<uint8_t>(ABytes.begin(), ABytes.end()));
  if (ADocx)
    LoadDocumentOpenXmlContent(AModel, stream);
  else
    LoadDocumentRtfContent(AModel, stream);
}

std::string Save(TdxDocumentModel& AModel, bool ADocx) {
  if (!ADocx) return TdxRtfExporter(&AModel, nullptr).ExportToBytes();
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
  return std::string(stream.Data().begin(), stream.Data().end());
}

class WordProcessorInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
  }
};

// The document as we build it: two pages in our layout.
TEST_F(WordProcessorInterop, OurDocumentHasTwoPages) {
  TdxDocumentModel model;
  BuildDocument(model);
  EXPECT_EQ(LaidOutPages(model), kPages);
  ExpectPiecesInOrder(VisibleText(model));
}

// A table read from RTF, as our writer and others write it, goes to DOCX with a column in its
// grid per cell and no cell before its cells, so that other readers find its four cells.
TEST_F(WordProcessorInterop, ATableReadFromRtfIsWrittenToDocxWithItsGrid) {
  const std::string rtfs[] = {
      "{\\rtf1\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\cellx6000\\cellx8000\\pard\\intbl "
      "a\\cell "
      "b\\cell c\\cell d\\cell\\row\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\cellx6000\\cellx8000"
      "\\pard\\intbl e\\cell f\\cell g\\cell h\\cell\\row\\pard end\\par}",
      "{\\rtf1\\trowd\\cellx1440\\cellx2880\\cellx4320\\cellx5760\\pard\\intbl a\\cell b\\cell c\\cell "
      "d\\cell"
      "\\row\\pard end\\par}",
  };
  for (const std::string& rtf : rtfs) {
    SCOPED_TRACE(rtf.substr(0, 60));
    TdxDocumentModel read;
    Load(read, rtf, false);
    // Through our own RTF once more, as a file saved here and opened again.
    TdxDocumentModel again;
    Load(again, Save(read, false), false);
    for (TdxDocumentModel* model : {&read, &again}) {
      const std::string docx = Save(*model, true);
      platform::ZipReader package(std::vector<uint8_t>(docx.begin(), docx.end()));
      const std::vector<uint8_t> part = package.Extract(u"word/document.xml");
      const std::string markup(part.begin(), part.end());
      EXPECT_EQ(markup.find("<w:tblGrid/>"), std::string::npos) << markup;
      EXPECT_EQ(markup.find("w:gridBefore"), std::string::npos) << markup;
      EXPECT_EQ(markup.find("w:wBefore"), std::string::npos) << markup;
      TdxDocumentModel reopened;
      Load(reopened, docx, true);
      const auto& main = static_cast<const TdxPieceTable&>(*reopened.MainPieceTable());
      ASSERT_EQ(main.Tables()->Count(), 1);
      for (const TdxTableRow* row : *main.Tables()->First()->Rows()) EXPECT_EQ(row->Cells()->Count(), 4);
    }
  }
}

// The RTF and DOCX files LibreOffice saved of the document (kept with the tests; the test below
// makes them again): our readers and layout give its two pages and its text.
TEST_F(WordProcessorInterop, LibreOfficeSavedFilesOpenWithTheirPagesAndText) {
  for (const bool docx : {false, true}) {
    SCOPED_TRACE(docx ? "docx" : "rtf");
    const std::string theirs =
        ReadFile(fs::path(OFFICE_TEST_DATA) / (docx ? "libreoffice-breaks.docx" : "libreoffice-breaks.rtf"));
    ASSERT_FALSE(theirs.empty());
    TdxDocumentModel read;
    Load(read, theirs, docx);
    EXPECT_EQ(LaidOutPages(read), kPages);
    ExpectPiecesInOrder(VisibleText(read));
    EXPECT_EQ(read.Sections()->Count(), 3);
    for (int32_t i = 1; i < read.Sections()->Count(); ++i)
      EXPECT_EQ(read.GetSection(i)->GeneralSettings()->StartType(), TdxRichEditSectionStartType::Continuous);
  }
}

// LibreOffice saves our RTF as RTF and as DOCX; we read both and lay them out as it does, and
// what we save from them again shows in LibreOffice as it did.
TEST_F(WordProcessorInterop, LibreOfficesFilesAndOursGiveTheSamePagesAndText) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  TScratch scratch("word-interop");
  TdxDocumentModel model;
  BuildDocument(model);
  const fs::path ours = scratch.Folder / "ours.rtf";
  WriteFile(ours, Save(model, false));
  ASSERT_TRUE(Convert(scratch, ours, "pdf", scratch.Folder / "pdf"));
  EXPECT_EQ(PdfPages(ReadFile(scratch.Folder / "pdf" / "ours.pdf")), kPages);
  ASSERT_TRUE(Convert(scratch, ours, "txt:Text (encoded):UTF8", scratch.Folder / "txt"));
  ExpectPiecesInOrder(ReadFile(scratch.Folder / "txt" / "ours.txt"));
  ASSERT_TRUE(Convert(scratch, ours, "rtf", scratch.Folder / "lo"));
  ASSERT_TRUE(Convert(scratch, ours, "docx", scratch.Folder / "lo"));
  for (const bool docx : {false, true}) {
    SCOPED_TRACE(docx ? "docx" : "rtf");
    const std::string theirs = ReadFile(scratch.Folder / "lo" / (docx ? "ours.docx" : "ours.rtf"));
    ASSERT_FALSE(theirs.empty());
    TdxDocumentModel read;
    Load(read, theirs, docx);
    EXPECT_EQ(LaidOutPages(read), kPages);
    ExpectPiecesInOrder(VisibleText(read));
    // Saved by us again, LibreOffice lays it out as it laid out its own file.
    const fs::path again = scratch.Folder / (docx ? "again.docx" : "again.rtf");
    WriteFile(again, Save(read, docx));
    ASSERT_TRUE(Convert(scratch, again, "pdf", scratch.Folder / "pdf"));
    EXPECT_EQ(PdfPages(ReadFile(scratch.Folder / "pdf" / "again.pdf")), kPages);
    ASSERT_TRUE(Convert(scratch, again, "txt:Text (encoded):UTF8", scratch.Folder / "txt"));
    ExpectPiecesInOrder(ReadFile(scratch.Folder / "txt" / "again.txt"));
  }
  // Our DOCX too.
  const fs::path docx = scratch.Folder / "ours.docx";
  WriteFile(docx, Save(model, true));
  ASSERT_TRUE(Convert(scratch, docx, "pdf", scratch.Folder / "pdf"));
  EXPECT_EQ(PdfPages(ReadFile(scratch.Folder / "pdf" / "ours.pdf")), kPages);
  ASSERT_TRUE(Convert(scratch, docx, "txt:Text (encoded):UTF8", scratch.Folder / "txt"));
  ExpectPiecesInOrder(ReadFile(scratch.Folder / "txt" / "ours.txt"));
}

}  // namespace
