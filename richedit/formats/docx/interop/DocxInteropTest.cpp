// Our DOCX opened by LibreOffice: the text it reads and the tables it finds are ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/OfficeInterop.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/testing/DrawnShapeSupport.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"

namespace {

using officeinterop::Convert;
using officeinterop::HaveOfficeWriter;
using officeinterop::TScratch;
namespace fs = std::filesystem;

// Builds documents in memory, exports them as DOCX, lets LibreOffice convert the file and checks
// what comes out. Some tests look into the plain text or HTML it writes; others load its DOCX into
// a second model and compare that with what was built. Each test is skipped when LibreOffice
// Writer isn't there, and works in a scratch folder where converted files are looked up under the
// source's base name. ReadText gives an empty string for a file it can't open, which is why the
// tests assert that the saved DOCX isn't empty before loading it.
std::string ReadText(const fs::path& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Our DOCX of AModel, written to AFile.
fs::path WriteOurDocx(TdxDocumentModel& AModel, const fs::path& AFile) {
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
  std::ofstream out(AFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(stream.Data().data()), static_cast<std::streamsize>(stream.Size()));
  return AFile;
}

// The search resumes one character after each hit, so overlapping hits count too. Callers pass an
// opening such as "<table", which a closing "</table>" doesn't match.
size_t CountOf(const std::string& AText, const std::string& AWhat) {
  size_t count = 0;
  for (size_t at = AText.find(AWhat); at != std::string::npos; at = AText.find(AWhat, at + 1)) ++count;
  return count;
}

// Paragraphs with Latin and Cyrillic text and a bookmark, then a 2 x 2 table with a vertical
// merge and a 1 x 2 table with a table nested in its first cell.
void BuildDocument(TdxDocumentModel& AModel) {
  // The text makes ten paragraphs, 0 to 9: heading, body, a1, b1, a2, b2, Between, c1, d1, The
  // end. The indexes in the calls below count in this list, so a paragraph added to or taken from
  // the string shifts them all.
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  main.InsertPlainText(0,
                       u"Heading \u0417\u0430\u0433\u043E\u043B\u043E\u0432\u043E\u043A\rBody "
                       u"text\ra1\rb1\ra2\rb2\rBetween\rc1\rd1\rThe end");
  // Positions 0 to 7 cover the word "Heading".
  main.CreateBookmark(0, 7, u"Top");
  TdxSimpleParagraphCollection& paragraphs = *main.Paragraphs();
  // Takes paragraphs 2 to 5, two rows of two cells. In the second column b1 starts the merge and
  // b2 continues it; b2 keeps its text, which the text test looks for.
  TdxTable* merged = main.ConvertParagraphsToTable(2, 2, 2);
  merged->Rows()->Items(0)->Cells()->Items(1)->SetVerticalMerging(TdxMergingState::Restart);
  merged->Rows()->Items(1)->Cells()->Items(1)->SetVerticalMerging(TdxMergingState::Continue);
  // Tables that touch are one table to other readers: a paragraph stands between them.
  main.ConvertParagraphsToTable(7, 1, 2);
  // The position right after the two letters of "c1", ahead of the paragraph's end, so what is
  // inserted there stays within the first cell.
  int32_t at = paragraphs.GetItem(7)->LogPosition() + 2;
  for (const String& text : {String(u"inner1"), String(u"inner2"), String(u"after")}) {
    // Splits the paragraph at the current position, after which the text goes one further, behind
    // the new paragraph mark. The step of 1 plus the text's length then leaves the position at the
    // end of that text, ready for the next split.
    main.InsertParagraph(at);
    main.InsertText(at + 1, text);
    at += 1 + static_cast<int32_t>(text.size());
  }
  // The cell now holds paragraphs 7 to 10: c1, inner1, inner2, after. Taking 8 and 9 for the
  // nested table leaves "after" as the cell's last paragraph, and WordprocessingML wants a cell to
  // end with a paragraph, not a table.
  main.ConvertParagraphsToTable(8, 1, 2);
}

TEST(DocxInterop, LibreOfficeReadsOurTextAndTables) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  TScratch scratch("docx-interop");
  TdxDocumentModel model;
  BuildDocument(model);
  const fs::path file = WriteOurDocx(model, scratch.Folder / "ours.docx");
  // The text is asked for in UTF-8 because the pieces below are UTF-8 bytes; the escaped bytes
  // after "Heading " spell the same Cyrillic word BuildDocument gives in UTF-16.
  ASSERT_TRUE(Convert(scratch, file, "txt:Text (encoded):UTF8", scratch.Folder / "txt"));
  const std::string text = ReadText(scratch.Folder / "txt" / "ours.txt");
  size_t at = 0;
  for (const char* piece :
       {"Heading \xD0\x97\xD0\xB0\xD0\xB3\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE\xD0\xBA", "Body text", "a1",
        "b1", "a2", "b2", "c1", "inner1", "inner2", "after", "d1", "The end"}) {
    SCOPED_TRACE(piece);
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << text;
    // The next search starts at this hit, so the pieces must appear in document order and not
    // merely somewhere. The assertion inside the loop stops at the first missing piece, which the
    // trace names.
    at = found;
  }
  ASSERT_TRUE(Convert(scratch, file, "html:HTML (StarWriter)", scratch.Folder / "html"));
  const std::string html = ReadText(scratch.Folder / "html" / "ours.html");
  // The merged table, the one holding c1 and d1, and the one nested in its first cell.
  EXPECT_EQ(CountOf(html, "<table"), 3u) << html;
  // The merged cell spans its two rows.
  EXPECT_NE(html.find("rowspan=\"2\""), std::string::npos) << html;
}

// A missing header or footer gives an empty string, so the caller's comparison fails with a
// message where a null pointer would crash the whole run.
String PartText(const TdxSectionHeaderFooterBase* APart) {
  if (APart == nullptr) return String();
  const auto& table = *static_cast<TdxSimplePieceTable*>(APart->PieceTable());
  return table.GetPlainText(0, table.DocumentEndLogPosition());
}

// Our headers and footers saved by LibreOffice as DOCX, and that file opened here again.
TEST(DocxInterop, HeadersAndFootersComeBackFromLibreOfficesDocx) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  // The tests that load a DOCX back make these two calls before they build a model; the text and
  // table test, which only exports, does without them.
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TScratch scratch("docx-interop-headers");
  TdxDocumentModel model;
  model.MainPieceTable()->InsertPlainText(0, u"Body text");
  auto& section = *static_cast<TdxSection*>(model.Sections()->First());
  // The parts have to be added before GetObject can return them for the text below.
  section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  section.Footers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxSimplePieceTable*>(
      section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->InsertPlainText(0, u"Running head");
  static_cast<TdxSimplePieceTable*>(
      section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->InsertPlainText(0, u"Page foot");
  const fs::path file = WriteOurDocx(model, scratch.Folder / "ours.docx");
  // The result has the same name as the source, so it goes to a folder of its own and doesn't
  // overwrite the file it is made from.
  ASSERT_TRUE(Convert(scratch, file, "docx", scratch.Folder / "docx"));
  const std::string saved = ReadText(scratch.Folder / "docx" / "ours.docx");
  ASSERT_FALSE(saved.empty());
  platform::MemoryStream theirs(std::vector<uint8_t>(saved.begin(), saved.end()));
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, theirs);
  auto& read = *static_cast<TdxSection*>(reopened.Sections()->First());
  // Looks for the words within the part and doesn't compare the whole text, so additions such as
  // paragraph marks from the round trip do no harm.
  EXPECT_NE(PartText(read.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)).find(u"Running head"),
            String::npos);
  EXPECT_NE(PartText(read.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)).find(u"Page foot"),
            String::npos);
  const auto& main = *reopened.MainPieceTable();
  EXPECT_NE(main.GetPlainText(0, main.DocumentEndLogPosition()).find(u"Body text"), String::npos);
}

TEST(DocxInterop, PicturesAndTextBoxesComeBackFromLibreOfficesDocx) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TScratch scratch("docx-interop-drawings");
  TdxDocumentModel model;
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  main.InsertPlainText(0, u"Before after");
  const std::unique_ptr<TdxOfficeImage> png = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(96, 48, 0xFF2040C0u), platform::PictureKind::Png));
  ASSERT_NE(png, nullptr);
  // Position 6 lies between "Before" and " after". It counts in the bare text, so the picture goes
  // in before the anchor is put in front of everything at 0.
  InsertInlinePicture(&main, 6, *png, 50, 50);
  // A floating text box anchored at the start.
  TdxFloatingObjectAnchorRun* anchor = main.InsertFloatingObjectAnchor(0);
  // The box's text is filled in while the test still owns the story. After the move the content
  // owns the story and the anchor owns the content, so the local pointer is empty from then on.
  auto story = std::make_unique<TdxTextBoxContentType>(&model);
  story->PieceTable()->InsertPlainText(0, u"Boxed words");
  anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(story)));
  anchor->FloatingObjectProperties()->SetActualSize(TSize{2880, 1440});
  const fs::path file = WriteOurDocx(model, scratch.Folder / "drawings.docx");
  ASSERT_TRUE(Convert(scratch, file, "docx", scratch.Folder / "docx"));
  const std::string saved = ReadText(scratch.Folder / "docx" / "drawings.docx");
  ASSERT_FALSE(saved.empty());
  platform::MemoryStream theirs(std::vector<uint8_t>(saved.begin(), saved.end()));
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, theirs);
  const auto& read = static_cast<const TdxPieceTable&>(*reopened.MainPieceTable());
  int32_t pictures = 0;
  String boxed;
  for (int32_t i = 0; i < read.Runs()->Count(); ++i) {
    TdxRunBase* run = read.Runs()->GetItem(i);
    // The picture may return inline or floating, and both kinds add to one count. The total of
    // exactly 1 then shows that it was neither lost nor doubled.
    if (dynamic_cast<TdxInlinePictureRun*>(run) != nullptr) ++pictures;
    if (auto* floating = dynamic_cast<TdxFloatingObjectAnchorRun*>(run)) {
      if (dynamic_cast<TdxPictureFloatingObjectContent*>(floating->Content()) != nullptr) ++pictures;
      // Text is gathered from every text box found, so the check doesn't depend on which anchor
      // holds it.
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(floating->Content())) {
        const TdxPieceTable& text = *box->TextBox()->PieceTable();
        boxed += text.GetPlainText(0, text.DocumentEndLogPosition());
      }
    }
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_NE(boxed.find(u"Boxed words"), String::npos) << platform::ToUtf8(boxed);
  EXPECT_NE(read.GetPlainText(0, read.DocumentEndLogPosition()).find(u"after"), String::npos);
}

TEST(DocxInterop, NotesComeBackFromLibreOfficesDocx) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TScratch scratch("docx-interop-notes");
  TdxDocumentModel model;
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  main.InsertPlainText(0, u"Noted text");
  auto note = std::make_unique<TdxFootNote>(&model);
  TdxPieceTable& text = *note->PieceTable();
  // The note's story needs a paragraph before text can go into it.
  model.UnsafeEditor()->InsertFirstParagraph(&text);
  text.InsertText(0, u"The footnote says so");
  // The note's own mark, placed ahead of its text. The index -1 refers to no note, unlike the
  // reference in the body.
  text.InsertFootNoteRun(0, 0, -1);
  // Add takes over the note and returns the index that the body's reference needs, so it must come
  // before the run is inserted. Position 5 puts that reference right after "Noted".
  const int32_t index = model.FootNotes()->Add(std::move(note));
  main.InsertFootNoteRun(0, 5, index);
  const fs::path file = WriteOurDocx(model, scratch.Folder / "notes.docx");
  ASSERT_TRUE(Convert(scratch, file, "docx", scratch.Folder / "docx"));
  const std::string saved = ReadText(scratch.Folder / "docx" / "notes.docx");
  ASSERT_FALSE(saved.empty());
  platform::MemoryStream theirs(std::vector<uint8_t>(saved.begin(), saved.end()));
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, theirs);
  String notes;
  for (int32_t i = 0; i < reopened.FootNotes()->Count(); ++i) {
    const TdxPieceTable& story = *reopened.FootNotes()->GetItem(i)->PieceTable();
    notes += story.GetPlainText(0, story.DocumentEndLogPosition());
  }
  EXPECT_NE(notes.find(u"The footnote says so"), String::npos) << platform::ToUtf8(notes);
  const auto& read = static_cast<const TdxPieceTable&>(*reopened.MainPieceTable());
  // Counts only runs whose index names a note that exists in the reopened model. A reference that
  // came back with -1 or an index past the end would leave the count at 0 and fail the test.
  int32_t references = 0;
  for (int32_t i = 0; i < read.Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxFootNoteRun*>(read.Runs()->GetItem(i)))
      if (run->NoteIndex() >= 0 && run->NoteIndex() < reopened.FootNotes()->Count()) ++references;
  EXPECT_EQ(references, 1);
}

}  // namespace

namespace {

// Our linked text boxes, wrap outline and picture bullet saved by LibreOffice as DOCX and that
// file opened here again.
TEST(DocxInterop, LinkedBoxesOutlinesAndPictureBulletsComeBackFromLibreOfficesDocx) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TScratch scratch("docx-interop-floating-extras");
  TdxDocumentModel model;
  // The same helper set builds the document and describes it, so both models are described in the
  // same terms and the test needs no expected text of its own.
  floatingextras::BuildFloatingExtrasDocument(model);
  const fs::path file = WriteOurDocx(model, scratch.Folder / "extras.docx");
  ASSERT_TRUE(Convert(scratch, file, "docx", scratch.Folder / "docx"));
  const std::string saved = ReadText(scratch.Folder / "docx" / "extras.docx");
  ASSERT_FALSE(saved.empty());
  platform::MemoryStream theirs(std::vector<uint8_t>(saved.begin(), saved.end()));
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, theirs);
  // LibreOffice keeps the chain, the outline (scaled by a hair) and the picture bullet; it may
  // put the anchors in another order.
  EXPECT_EQ(floatingextras::SortedLines(floatingextras::DescribeFloatingExtras(reopened, false)),
            floatingextras::SortedLines(floatingextras::DescribeFloatingExtras(model, false)));
  // The outline is checked apart from the descriptions, against the one CutCornerOutline gives,
  // because its points don't come back exactly.
  EXPECT_TRUE(floatingextras::OutlinesMatch(floatingextras::PictureOutline(reopened),
                                            floatingextras::CutCornerOutline(), 216));
}

TEST(DocxInterop, DrawnShapesComeBackFromLibreOfficesDocxWithTheirKindAndSize) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TScratch scratch("docx-interop-drawn-shapes");
  TdxDocumentModel model;
  drawnshapes::AddDrawnShapes(model);
  const fs::path file = WriteOurDocx(model, scratch.Folder / "shapes.docx");
  ASSERT_TRUE(Convert(scratch, file, "docx", scratch.Folder / "docx"));
  const std::string saved = ReadText(scratch.Folder / "docx" / "shapes.docx");
  ASSERT_FALSE(saved.empty());
  platform::MemoryStream theirs(std::vector<uint8_t>(saved.begin(), saved.end()));
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, theirs);
  // The expected shapes are read from the model that was exported, not written out here, so the
  // helper can change its shapes without this line following.
  drawnshapes::ExpectEllipseAndArrow(drawnshapes::ShapesOf(model), drawnshapes::ShapesOf(reopened));
}

// A row whose every cell continues a merge from the row above, in the middle of a table or as its
// last row: LibreOffice keeps it a row of the table under the merged cells (which span it), and
// the text of its cells in the document; our reader reads our file and LibreOffice's the same way.
TEST(DocxInterop, RowsWhoseCellsAllContinueAMergeStayRowsAsLibreOfficeReadsThem) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "LibreOffice Writer is not installed";
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  // With three rows, "middle" starts the merges in row 0 and continues them in row 1, leaving row
  // 2 unmerged; "last" starts in row 1 and continues in row 2. The starting row can be at most 1,
  // since the row after it must exist.
  const struct {
    const char* Name;
    int32_t FirstMergedRow;  // the row starting both merges; the one after it continues them
  } cases[] = {{"middle", 0}, {"last", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Created inside the loop so that each case has its own folder; files left by the first case
    // can't be mistaken for results of the second.
    TScratch scratch("docx-interop-continued-rows");
    TdxDocumentModel model;
    auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
    main.InsertPlainText(0, u"Before\ra1\rb1\ra2\rb2\ra3\rb3\rAfter");
    // Takes paragraphs 1 to 6, a1 to b3, as three rows of two cells, and leaves "Before" and
    // "After" outside the table.
    TdxTable* table = main.ConvertParagraphsToTable(1, 3, 2);
    const auto cell = [table](int32_t ARow, int32_t AColumn) {
      return table->Rows()->Items(ARow)->Cells()->Items(AColumn);
    };
    // Both columns are merged over the same two rows, so the second of these rows has no cell that
    // starts anything of its own.
    for (int32_t column = 0; column < 2; ++column) {
      cell(c.FirstMergedRow, column)->SetVerticalMerging(TdxMergingState::Restart);
      cell(c.FirstMergedRow + 1, column)->SetVerticalMerging(TdxMergingState::Continue);
    }
    const fs::path file = WriteOurDocx(model, scratch.Folder / "ours.docx");
    ASSERT_TRUE(Convert(scratch, file, "html:HTML (StarWriter)", scratch.Folder / "html"));
    const std::string html = ReadText(scratch.Folder / "html" / "ours.html");
    // Three rows show that the continued row is kept although both its cells are covered, and two
    // rowspans show one merge for each column.
    EXPECT_EQ(CountOf(html, "<tr"), 3u) << html;
    EXPECT_EQ(CountOf(html, "rowspan=\"2\""), 2u) << html;
    ASSERT_TRUE(Convert(scratch, file, "txt:Text (encoded):UTF8", scratch.Folder / "txt"));
    const std::string text = ReadText(scratch.Folder / "txt" / "ours.txt");
    for (const char* word : {"a2", "b2", "a3", "b3"}) EXPECT_NE(text.find(word), std::string::npos) << word;
    ASSERT_TRUE(Convert(scratch, file, "docx", scratch.Folder / "docx"));
    const std::string saved = ReadText(scratch.Folder / "docx" / "ours.docx");
    ASSERT_FALSE(saved.empty());
    // Ours, with the continued cells' text; and LibreOffice's DOCX of it, with as many rows.
    const auto expectRows = [](const std::vector<uint8_t>& ABytes, const std::vector<String>& AWords) {
      platform::MemoryStream in(ABytes);
      TdxDocumentModel reopened;
      LoadDocumentOpenXmlContent(reopened, in);
      const auto& read = static_cast<TdxPieceTable&>(*reopened.MainPieceTable());
      // Asserted and not just expected, because First() on the next line needs a table to be
      // there.
      ASSERT_EQ(read.Tables()->Count(), 1);
      EXPECT_EQ(read.Tables()->First()->Rows()->Count(), 3);
      const String all = read.GetPlainText(0, read.DocumentEndLogPosition());
      for (const String& word : AWords) EXPECT_NE(all.find(word), String::npos);
    };
    const std::string ours = ReadText(file);
    expectRows(std::vector<uint8_t>(ours.begin(), ours.end()), {u"a2", u"b2", u"a3", u"b3"});
    // The empty word list leaves the cells' text in LibreOffice's DOCX unchecked; for that file
    // only the single table and its three rows matter.
    expectRows(std::vector<uint8_t>(saved.begin(), saved.end()), {});
  }
}

}  // namespace
