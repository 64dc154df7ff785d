#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "richedit/formats/html/HtmlExporter.h"
#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/testing/LoadedDocumentLayout.h"

// Pages with values at the ends of their type: each is read as the nearest a user could set, and
// what loaded lays out (under the sanitizers an overflow in the layout fails the test too).

namespace {

class HtmlHostileInputTest : public TdxHtmlPageTest {
 protected:
  TdxPieceTable& Main() const { return static_cast<TdxPieceTable&>(*FModel->MainPieceTable()); }
  const TdxParagraphFormattingInfo& Formatting(int32_t AParagraph) const {
    return Main().Paragraphs()->GetItem(AParagraph)->MergedParagraphFormatting();
  }
  int32_t Twips(int32_t AValue) const { return FModel->UnitConverter()->TwipsToModelUnits(AValue); }
};

}  // namespace

TEST_F(HtmlHostileInputTest, LineHeightsAreHeldToWhatAParagraphAllows) {
  using S = TdxRichEditParagraphLineSpacing;
  Load(
      "<p style='line-height:1e30'>a</p><p style='line-height:1e30%'>b</p>"
      "<p style='line-height:1e30pt'>c</p><p style='line-height:1e30em'>d</p>");
  EXPECT_EQ(Formatting(0).LineSpacingType(), S::Multiple);
  EXPECT_EQ(Formatting(0).LineSpacing(), 132.0f);
  EXPECT_EQ(Formatting(1).LineSpacing(), 132.0f);
  EXPECT_EQ(Formatting(2).LineSpacingType(), S::AtLeast);
  EXPECT_EQ(Formatting(2).LineSpacing(), static_cast<float>(Twips(31680)));
  EXPECT_LE(Formatting(3).LineSpacing(), static_cast<float>(Twips(31680)));
  EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
}

// A list's own indent and an item paragraph's add to what the page gives: sums past the type
// stay at its end instead of wrapping round to a negative indent.
TEST_F(HtmlHostileInputTest, HugeListIndentsSaturate) {
  for (const char* page :
       {"<ul style='margin-left:1e30pt'><li>x</ul>", "<ul><li><p style='margin-left:1e30pt'>x</p></li></ul>",
        "<blockquote><ul><li><p style='margin-left:1e30pt'>x</p></li></ul></blockquote>"}) {
    SCOPED_TRACE(page);
    Load(page);
    EXPECT_GT(Formatting(0).LeftIndent(), Twips(31680));
    EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
  }
}

TEST_F(HtmlHostileInputTest, TableBordersAndCellSpacingAreHeldToWhatATableAllows) {
  Load(
      "<table border=2147483647 cellspacing=2147483647><tr><td>a</td><td>b</td></tr>"
      "<tr><td>c</td><td>d</td></tr></table><p>after</p>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  const TdxTable& table = *Main().Tables()->First();
  // 12.75 points, the widest border RTF and DOCX hold.
  EXPECT_EQ(table.TableProperties()->Borders()->TopBorder()->Width(),
            FModel->UnitConverter()->TwipsToModelUnits(255));
  EXPECT_EQ(table.CellSpacing().Value(), Twips(31680));
  EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
}

// Positioned divisions, each a text box anchored in the paragraph after them: every box keeps its
// text and the document lays out. Each division once sought its place from the start of that
// paragraph, through every anchor the divisions before it had left there, and looked its box up
// among every piece table changed before it (10,000 took a minute; 2,000 keep the test quick).
TEST_F(HtmlHostileInputTest, ManyPositionedDivisionsEachBecomeATextBox) {
  constexpr int32_t kDivisions = 2000;
  std::string page = "<body>";
  for (int32_t i = 0; i < kDivisions; ++i)
    page += "<div style='position:absolute;left:" + std::to_string(i % 500) +
            "px;top:" + std::to_string(i / 20) + "px;width:40px'>d" + std::to_string(i) + "</div>";
  Load(page + "<p>after</p></body>");
  std::vector<const TdxFloatingObjectAnchorRun*> anchors;
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    if (const auto* anchor = dynamic_cast<const TdxFloatingObjectAnchorRun*>(Main().Runs()->GetItem(i)))
      anchors.push_back(anchor);
  ASSERT_EQ(anchors.size(), static_cast<size_t>(kDivisions));
  for (const int32_t i : {0, 1234, kDivisions - 1}) {
    const auto* content = dynamic_cast<const TdxTextBoxFloatingObjectContent*>(anchors[i]->Content());
    ASSERT_NE(content, nullptr) << i;
    const TdxPieceTable& box = *static_cast<const TdxPieceTable*>(content->TextBox()->PieceTable());
    EXPECT_EQ(box.GetPlainText(0, box.DocumentEndLogPosition()), platform::FromUtf8("d" + std::to_string(i)));
  }
  EXPECT_EQ(Main().GetPlainText(0, Main().DocumentEndLogPosition()), String(kDivisions, u'\b') + u"after");
  EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
}

namespace {

std::vector<uint8_t> ReadHostilePage(const std::string& AName) {
  std::ifstream in(std::string(HTML_TEST_DATA) + "/" + AName, std::ios::binary);
  EXPECT_TRUE(in.good()) << AName;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole document as our writer sees it: text, tables, header, notes and their formatting.
std::string HostilePageOf(TdxDocumentModel& AModel) {
  TdxHtmlDocumentExporterOptions options;
  TdxHtmlExporter exporter(&AModel, &options);
  return platform::ToUtf8(exporter.ExportSaveMemory());
}

// Damaged pages found by mutation: note anchors and divisions in the wrong places, broken cells,
// values at the ends of their type. Each loads over an open document and reads back from the
// page our writer makes of it.
struct THostilePage {
  const char* Name;
  bool ThroughRtf;  // also saved as RTF: pages whose broken tables once kept that writer going
};
const THostilePage kHostilePages[] = {
    {"html-note-division-inside-anchor-index-empties-document.html", false},
    {"html-note-anchor-broken-tag-bad-paragraphindex-empties-document.html", false},
    {"hang-docx-writer-html-note-anchor-table-min.html", true},
    {"hang-docx-writer-html-note-anchor-in-broken-cell.html", true},
    {"hang-docx-writer-html-positioned-table-notes.html", true},
    {"ubsan-html-list-left-indent-huge.html", false},
    {"ubsan-html-paragraph-in-list-item-indent-huge.html", false},
    {"ubsan-doc-writer-cellpadding-huge.html", false},
    {"escaped-layout-html-nested-cells-rowindex.html", false},
    {"escaped-layout-html-nested-cells-columnindex.html", false},
};

}  // namespace

TEST_F(HtmlHostileInputTest, DamagedPagesLoadOverAnOpenDocumentAndReadBackFromOurPage) {
  for (const THostilePage& hostile : kHostilePages) {
    const char* name = hostile.Name;
    SCOPED_TRACE(name);
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    Load(
        "<div title='header'><p>Head</p></div><p>Before</p><table border=1><tr><td>c1</td><td>c2</td></tr>"
        "</table><p>After</p>");
    const std::string before = HostilePageOf(*FModel);
    const std::vector<uint8_t> bytes = ReadHostilePage(name);
    platform::MemoryStream stream(bytes);
    try {
      LoadDocument(*FModel, stream, TdxRichEditDocumentFormat::Html);
    } catch (const std::exception& E) {
      ADD_FAILURE() << E.what();
      EXPECT_EQ(HostilePageOf(*FModel), before);  // a failed load leaves the open document as it was
      continue;
    }
    const String text = Main().GetPlainText(0, Main().DocumentEndLogPosition());
    EXPECT_EQ(text.find(u"Before"), String::npos);  // the page replaced the open document
    const std::string page = HostilePageOf(*FModel);
    TdxDocumentModel again;
    AddDocumentFormatServices(again);
    SetDiscardedOnFailedLoad(again, true);  // a fresh document: read once
    platform::MemoryStream ours(std::vector<uint8_t>(page.begin(), page.end()));
    ASSERT_NO_THROW(LoadDocument(again, ours, TdxRichEditDocumentFormat::Html));
    auto& main = static_cast<TdxPieceTable&>(*again.MainPieceTable());
    EXPECT_EQ(main.GetPlainText(0, main.DocumentEndLogPosition()), text);
    EXPECT_EQ(main.Tables()->Count(), Main().Tables()->Count());
    // The tables the reader built are whole: the RTF writer's table walk finishes on them (a
    // note anchor in a broken cell once left one it went round forever), and its file reads.
    if (!hostile.ThroughRtf) continue;
    InitializeRtfFormat();
    platform::MemoryStream rtf;
    EXPECT_TRUE(SaveDocument(*FModel, rtf, TdxRichEditDocumentFormat::Rtf));
    rtf.SetPosition(0);
    TdxDocumentModel fromRtf;
    AddDocumentFormatServices(fromRtf);
    EXPECT_NO_THROW(LoadDocument(fromRtf, rtf, TdxRichEditDocumentFormat::Rtf));
    FinalizeRtfFormat();
  }
}

// One-cell rows, each with a footnote, as an RTF holds them: our page of them reads back whole.
TEST_F(HtmlHostileInputTest, NotesInManyOneCellRowsReadBackFromOurPage) {
  InitializeRtfFormat();
  const std::vector<uint8_t> rtf = ReadHostilePage("html-writer-footnotes-in-40-rows-rowindex.rtf");
  platform::MemoryStream source(rtf);
  ASSERT_TRUE(LoadDocument(*FModel, source, TdxRichEditDocumentFormat::Rtf));
  FinalizeRtfFormat();
  ASSERT_EQ(Main().Tables()->Count(), 1);
  ASSERT_EQ(Main().Tables()->First()->Rows()->Count(), 40);
  const std::string page = HostilePageOf(*FModel);
  TdxDocumentModel again;
  AddDocumentFormatServices(again);
  platform::MemoryStream ours(std::vector<uint8_t>(page.begin(), page.end()));
  ASSERT_NO_THROW(LoadDocument(again, ours, TdxRichEditDocumentFormat::Html));
  auto& main = static_cast<TdxPieceTable&>(*again.MainPieceTable());
  ASSERT_EQ(main.Tables()->Count(), 1);
  EXPECT_EQ(main.Tables()->First()->Rows()->Count(), 40);
  EXPECT_EQ(again.FootNotes()->Count(), 40);
  int32_t references = 0;
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (dynamic_cast<TdxFootNoteRun*>(main.Runs()->GetItem(i)) != nullptr) ++references;
  EXPECT_EQ(references, 40);
  EXPECT_GE(LayOutLoadedDocument(again), 1);
}

// Many references to one note: the page holds the note once, and reads back as one note with all
// its references (a division per reference made as many notes, each with a piece table).
TEST_F(HtmlHostileInputTest, ReferencesToOneNoteShareItsDivision) {
  Load(
      "<p>x<a class='sdfootnoteanc' href='#sdfootnote1sym'><sup>1</sup></a></p><div "
      "id='sdfootnote1'><p>note</p></div>");
  constexpr int32_t kReferences = 300;
  FModel->BeginUpdate();
  for (int32_t i = 1; i < kReferences; ++i) Main().InsertFootNoteRun(0, 1, 0);
  FModel->EndUpdate();
  const std::string page = HostilePageOf(*FModel);
  size_t divisions = 0, anchors = 0;
  for (size_t at = page.find("<div id=\"sdfootnote"); at != std::string::npos;
       at = page.find("<div id=\"sdfootnote", at + 1))
    ++divisions;
  for (size_t at = page.find("class=\"sdfootnoteanc\""); at != std::string::npos;
       at = page.find("class=\"sdfootnoteanc\"", at + 1))
    ++anchors;
  EXPECT_EQ(divisions, 1u);
  EXPECT_EQ(anchors, static_cast<size_t>(kReferences));
  TdxDocumentModel again;
  AddDocumentFormatServices(again);
  platform::MemoryStream ours(std::vector<uint8_t>(page.begin(), page.end()));
  ASSERT_TRUE(LoadDocument(again, ours, TdxRichEditDocumentFormat::Html));
  ASSERT_EQ(again.FootNotes()->Count(), 1);
  auto& main = static_cast<TdxPieceTable&>(*again.MainPieceTable());
  int32_t references = 0;
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxFootNoteRun*>(main.Runs()->GetItem(i)))
      references += run->NoteIndex() == 0;
  EXPECT_EQ(references, kReferences);
  const String note = again.FootNotes()->GetItem(0)->PieceTable()->GetPlainText(
      0, again.FootNotes()->GetItem(0)->PieceTable()->DocumentEndLogPosition());
  EXPECT_NE(note.find(u"note"), String::npos);
}
