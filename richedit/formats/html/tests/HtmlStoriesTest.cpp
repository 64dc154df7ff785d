// Notes, the page header and footer as office-made pages carry them, and which ids of a page
// become bookmarks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

class HtmlStoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeHtmlFormat();
    AddDocumentFormatServices(FModel);
  }
  void TearDown() override {
    FinalizeHtmlFormat();
    FinalizeDocumentFormats();
  }
  void Load(const std::string& APage) {
    platform::MemoryStream stream(std::vector<uint8_t>(APage.begin(), APage.end()));
    ASSERT_TRUE(LoadDocument(FModel, stream, TdxRichEditDocumentFormat::Html));
  }
  static std::string Text(TdxPieceTable& APieceTable) {
    return platform::ToUtf8(APieceTable.GetPlainText(0, APieceTable.DocumentEndLogPosition()));
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  // The note runs of a piece table: "F" for a footnote's, "E" for an endnote's, in order.
  static std::string NoteRuns(TdxPieceTable& APieceTable) {
    std::string result;
    for (int32_t i = 0; i < APieceTable.Runs()->Count(); ++i) {
      if (dynamic_cast<TdxFootNoteRun*>(APieceTable.Runs()->GetItem(i))) result += "F";
      if (dynamic_cast<TdxEndNoteRun*>(APieceTable.Runs()->GetItem(i))) result += "E";
    }
    return result;
  }
  std::vector<std::string> BookmarkNames() {
    std::vector<std::string> names;
    for (const TdxBookmark* bookmark : Main().GetBookmarks(true))
      names.push_back(platform::ToUtf8(bookmark->Name()));
    return names;
  }
  std::string PartText(bool AHeader) {
    auto* section = static_cast<TdxSection*>(FModel.Sections()->First());
    const TdxSectionHeaderFooterBase* part =
        AHeader ? static_cast<const TdxSectionHeaderFooterBase*>(
                      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd))
                : section->Footers()->GetObject(TdxRichEditHeaderFooterType::Odd);
    return part == nullptr ? "(none)" : Text(*static_cast<TdxPieceTable*>(part->PieceTable()));
  }

  TdxDocumentModel FModel;
};

// A page as LibreOffice writes a document with a header, a footer, a footnote and an endnote.
const char* const kOfficePage = R"(<html><head><title></title></head>
<body lang="en-US" dir="ltr">
<div title="header"><p style="margin-bottom: 0.46in">
	Head text</p>
</div><p style="margin-bottom: 0in"><font face="Times New Roman, serif">Body
one</font><sup><font face="Times New Roman, serif"><a class="sdfootnoteanc" name="sdfootnote1anc" href="#sdfootnote1sym"><sup>1</sup></a></font></sup><font face="Times New Roman, serif">
and two</font><sup><font face="Times New Roman, serif"><a class="sdendnoteanc" name="sdendnote1anc" href="#sdendnote1sym"><sup>i</sup></a></font></sup><font face="Times New Roman, serif">.</font></p>
<p style="margin-bottom: 0in; page-break-before: always">
<font face="Times New Roman, serif">Second page</font></p>
<div id="sdfootnote1"><p style="margin-bottom: 0in">
	<a class="sdfootnotesym" name="sdfootnote1sym" href="#sdfootnote1anc">1</a>
	Note text</p>
	<p class="sdfootnote"><br/>

	</p>
</div>
<div id="sdendnote1"><p style="margin-bottom: 0in">
	<a class="sdendnotesym" name="sdendnote1sym" href="#sdendnote1anc">i</a>
	End text</p>
</div>
<div title="footer"><p style="margin-top: 0.46in; margin-bottom: 0in">
	Foot text</p>
</div>
</body>
</html>)";

TEST_F(HtmlStoriesTest, AnOfficePagesNotesHeaderAndFooterBecomeTheirStories) {
  Load(kOfficePage);
  // The text keeps its words and the notes' references, nothing of the notes' own text.
  const std::string text = Text(Main());
  EXPECT_NE(text.find("Body one"), std::string::npos) << text;
  EXPECT_NE(text.find("Second page"), std::string::npos) << text;
  for (const char* moved : {"Note text", "End text", "Head text", "Foot text"})
    EXPECT_EQ(text.find(moved), std::string::npos) << moved << " in " << text;
  EXPECT_EQ(NoteRuns(Main()), "FE");
  ASSERT_EQ(FModel.FootNotes()->Count(), 1);
  ASSERT_EQ(FModel.EndNotes()->Count(), 1);
  TdxPieceTable& footnote = *FModel.FootNotes()->GetItem(0)->PieceTable();
  TdxPieceTable& endnote = *FModel.EndNotes()->GetItem(0)->PieceTable();
  EXPECT_NE(Text(footnote).find("Note text"), std::string::npos) << Text(footnote);
  EXPECT_NE(Text(endnote).find("End text"), std::string::npos) << Text(endnote);
  // Each note's own number is its mark, not the text "1" or "i".
  EXPECT_EQ(NoteRuns(footnote), "F");
  EXPECT_EQ(NoteRuns(endnote), "E");
  EXPECT_EQ(Text(footnote).find('1'), std::string::npos) << Text(footnote);
  EXPECT_NE(PartText(true).find("Head text"), std::string::npos) << PartText(true);
  EXPECT_NE(PartText(false).find("Foot text"), std::string::npos) << PartText(false);
  // The anchors of the notes are neither links nor bookmarks.
  EXPECT_EQ(BookmarkNames(), std::vector<std::string>{});
  EXPECT_EQ(Main().Fields().Count(), 0);
}

// What we write of notes, the header and the footer reads back as notes, header and footer.
TEST_F(HtmlStoriesTest, OurPageOfNotesHeaderAndFooterReadsBackTheSame) {
  Load(kOfficePage);
  // The stories' words, with their blanks left out: the writer keeps a blank that would collapse,
  // and an empty paragraph's height, as a no-break space.
  const auto describe = [](TdxDocumentModel& AModel) {
    auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
    auto* section = static_cast<TdxSection*>(AModel.Sections()->First());
    const auto part = [](const TdxSectionHeaderFooterBase* APart) {
      return APart == nullptr ? std::string("(none)")
                              : Text(*static_cast<TdxPieceTable*>(APart->PieceTable()));
    };
    std::string result = Text(main) + "|" + NoteRuns(main) + "|" +
                         part(section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)) + "|" +
                         part(section->Footers()->GetObject(TdxRichEditHeaderFooterType::Odd));
    for (int32_t i = 0; i < AModel.FootNotes()->Count(); ++i)
      result += "|F:" + Text(*AModel.FootNotes()->GetItem(i)->PieceTable()) +
                NoteRuns(*AModel.FootNotes()->GetItem(i)->PieceTable());
    for (int32_t i = 0; i < AModel.EndNotes()->Count(); ++i)
      result += "|E:" + Text(*AModel.EndNotes()->GetItem(i)->PieceTable()) +
                NoteRuns(*AModel.EndNotes()->GetItem(i)->PieceTable());
    for (const std::string& blank : {std::string("\xC2\xA0"), std::string(" ")})
      for (size_t at; (at = result.find(blank)) != std::string::npos;) result.erase(at, blank.size());
    return result;
  };
  platform::MemoryStream saved;
  ASSERT_TRUE(SaveDocument(FModel, saved, TdxRichEditDocumentFormat::Html));
  const std::string page(saved.Data().begin(), saved.Data().end());
  EXPECT_NE(page.find("<div title=\"header\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<div title=\"footer\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<div id=\"sdendnote1\">"), std::string::npos) << page;
  TdxDocumentModel reread;
  AddDocumentFormatServices(reread);
  platform::MemoryStream stream(saved.Data());
  ASSERT_TRUE(LoadDocument(reread, stream, TdxRichEditDocumentFormat::Html));
  EXPECT_EQ(describe(reread), describe(FModel));
}

// The page numbers of a footer are written as the first page shows them, not as the placeholders
// the layout fills in: the document's first page number, and its page count as the layout counts
// it (asked of the layout where the document has one, else the count the layout last found).
class THtmlPageCountDouble : public IdxPageNumberService {
 public:
  explicit THtmlPageCountDouble(int32_t ACount) : FCount(ACount) {}
  int32_t GetPageOrdinal(const TdxSimplePieceTable&, int32_t) override { return -1; }
  int32_t GetPageCount() override { return FCount; }

 private:
  int32_t FCount;
};

TEST_F(HtmlStoriesTest, AFootersPageNumberAndPageCountAreWrittenAsTheFirstPageShowsThem) {
  InitializeRtfFormat();
  struct TCase {
    const char* Name;
    const char* Section;  // section keywords of the document
    int32_t LayoutPages;  // the layout's answer; 0 for no layout
    int32_t LastFoundPages;
    const char* Expected;
  };
  const TCase cases[] = {
      {"layout", "", 4, 0, "Page 1 of 4"},
      {"layout over the stored count", "", 6, 9, "Page 1 of 6"},
      {"stored count", "", 0, 7, "Page 1 of 7"},
      {"nothing known", "", 0, 0, "Page 1 of 1"},
      {"numbering restarts", "\\pgnstarts5\\pgnrestart", 3, 0, "Page 5 of 3"},
      {"roman", "\\pgnstarts4\\pgnrestart", 2, 0, "Page iv of II"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    AddFieldServices(model);
    const bool roman = std::string(c.Name) == "roman";
    const std::string rtf =
        std::string("{\\rtf1") + c.Section + "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE" +
        (roman ? " \\\\* roman" : "") + "}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES" +
        (roman ? " \\\\* ROMAN" : "") + "}{\\fldrslt 1}}\\par}\\pard Body\\par}";
    platform::MemoryStream source(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    ASSERT_TRUE(LoadDocument(model, source, TdxRichEditDocumentFormat::Rtf));
    // The footer holds placeholders that only a page fills in.
    auto* section = static_cast<TdxSection*>(model.Sections()->First());
    auto& footer = *static_cast<TdxPieceTable*>(
        section->Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
    int32_t placeholders = 0;
    for (int32_t i = 0; i < footer.Runs()->Count(); ++i)
      if (dynamic_cast<TdxLayoutDependentTextRun*>(footer.Runs()->GetItem(i))) ++placeholders;
    ASSERT_EQ(placeholders, 2) << rtf;
    if (c.LayoutPages > 0)
      model.AddService<IdxPageNumberService>(std::make_shared<THtmlPageCountDouble>(c.LayoutPages));
    model.ExtendedDocumentProperties()->SetPages(c.LastFoundPages);
    platform::MemoryStream saved;
    ASSERT_TRUE(SaveDocument(model, saved, TdxRichEditDocumentFormat::Html));
    std::string page(saved.Data().begin(), saved.Data().end());
    const size_t division = page.find("<div title=\"footer\">");
    ASSERT_NE(division, std::string::npos) << page;
    std::string words;
    bool inTag = false;
    for (size_t i = division; i < page.size() && page.compare(i, 6, "</div>") != 0; ++i) {
      if (page[i] == '<') inTag = true;
      if (!inTag && page[i] != '\r' && page[i] != '\n' && page[i] != '\t') words += page[i];
      if (page[i] == '>') inTag = false;
    }
    for (const std::string blank : {"&nbsp;", "\xC2\xA0"})
      for (size_t at; (at = words.find(blank)) != std::string::npos;) words.replace(at, blank.size(), " ");
    EXPECT_EQ(words, c.Expected) << page;
  }
}

TEST_F(HtmlStoriesTest, NotesInAnyOrderAndWithoutTheirDivisionsKeepTheirText) {
  // A reference whose division never comes makes an empty note; a division for which no
  // reference comes makes a note that nothing in the text points at; the text stays whole.
  Load(
      "<p>a<a class=\"sdfootnoteanc\" href=\"#sdfootnote2sym\">2</a> b"
      "<a class=\"SDFootnoteAnc\" href=\"#sdfootnote1sym\">1</a>c</p>"
      "<div id=\"sdfootnote1\"><p><a class=\"sdfootnotesym\" href=\"#sdfootnote1anc\">1</a>first</p></div>"
      "<div id=\"sdfootnote3\"><p>orphan</p></div><p>after</p>");
  const std::string text = Text(Main());
  EXPECT_NE(text.find("a"), std::string::npos);
  EXPECT_NE(text.find("after"), std::string::npos) << text;
  EXPECT_EQ(NoteRuns(Main()), "FF");
  ASSERT_EQ(FModel.FootNotes()->Count(), 3);
  std::vector<std::string> notes;
  for (int32_t i = 0; i < FModel.FootNotes()->Count(); ++i)
    notes.push_back(Text(*FModel.FootNotes()->GetItem(i)->PieceTable()));
  EXPECT_NE(notes[1].find("first"), std::string::npos) << notes[1];
  EXPECT_NE(notes[2].find("orphan"), std::string::npos) << notes[2];
  EXPECT_EQ(text.find("first"), std::string::npos) << text;
}

// A reference in a cell stands in the cell in place of its number, and the table ends where the
// page says; the note's division names the note and makes no bookmark in it.
TEST_F(HtmlStoriesTest, AReferenceInACellTakesItsNumbersPlace) {
  Load(
      "<table><tr><td>A1</td><td>B1<a class=\"sdfootnoteanc\" name=\"sdfootnote1anc\" "
      "href=\"#sdfootnote1sym\"><sup>1</sup></a></td></tr></table><p>After</p>"
      "<div id=\"sdfootnote1\"><p><a class=\"sdfootnotesym\" name=\"sdfootnote1sym\" "
      "href=\"#sdfootnote1anc\">1</a>Note</p></div>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  ASSERT_EQ(FModel.FootNotes()->Count(), 1);
  // The cells, the reference as one mark, then "After" in a paragraph of its own.
  const TdxParagraphCollection& paragraphs = *Main().Paragraphs();
  ASSERT_GE(paragraphs.Count(), 3);
  const auto paragraphText = [&](int32_t AIndex) {
    const TdxParagraph& paragraph = *paragraphs.GetItem(AIndex);
    return platform::ToUtf8(Main().GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1));
  };
  EXPECT_EQ(paragraphText(0), "A1");
  EXPECT_EQ(paragraphText(1).substr(0, 2), "B1");
  EXPECT_EQ(paragraphText(1).size(), 3u);  // "B1" and the reference, not its number "1" as well
  EXPECT_NE(paragraphs.GetItem(1)->GetCell(), nullptr);
  EXPECT_EQ(paragraphText(2), "After");
  EXPECT_EQ(paragraphs.GetItem(2)->GetCell(), nullptr);
  EXPECT_EQ(NoteRuns(Main()), "F");
  // The reference keeps its number's raised look.
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxFootNoteRun*>(Main().Runs()->GetItem(i))) {
      EXPECT_EQ(run->MergedCharacterFormatting().Script(), TdxCharacterFormattingScript::Superscript);
    }
  TdxPieceTable& note = *FModel.FootNotes()->GetItem(0)->PieceTable();
  EXPECT_EQ(Text(note).find("Note"), 1u) << Text(note);
  EXPECT_EQ(note.Bookmarks()->Count(), 0);
  EXPECT_EQ(BookmarkNames(), std::vector<std::string>{});
}

// A division or a broken tag inside a reference's anchor: the reference ends where the division
// starts, and the division is the note.
TEST_F(HtmlStoriesTest, ANoteDivisionInsideItsReferenceEndsTheReference) {
  Load(
      "<p>a<a class=\"sdfootnoteanc\" href=\"#sdfootnote1sym\">1<div "
      "id=\"sdfootnote1\"><p>n</p></div></a></p>"
      "<p>b</p>");
  EXPECT_EQ(NoteRuns(Main()), "F");
  ASSERT_EQ(FModel.FootNotes()->Count(), 1);
  EXPECT_NE(Text(*FModel.FootNotes()->GetItem(0)->PieceTable()).find('n'), std::string::npos);
  const std::string text = Text(Main());
  EXPECT_EQ(text.find('n'), std::string::npos) << text;
  EXPECT_NE(text.find('b'), std::string::npos) << text;
  // A number that goes on past what a number is keeps its text: it was none.
  Load("<p>x<a class=\"sdfootnoteanc\" href=\"#sdfootnote1sym\">1</p><p>a long paragraph of text</p>");
  EXPECT_NE(Text(Main()).find("a long paragraph of text"), std::string::npos) << Text(Main());
}

TEST_F(HtmlStoriesTest, OnlyNamedAnchorsAndLinkedIdsBecomeBookmarks) {
  Load(
      "<div id=\"layout\"><p id=\"intro\">Intro</p><p id=\"target\">Target</p>"
      "<p><a name=\"named\">named</a> <a href=\"#target\">go</a></p></div>");
  std::vector<std::string> names = BookmarkNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"named", "target"}));
}

// A page break before a table starts the page at its first cell; "page" asks for it as
// "always" does.
TEST_F(HtmlStoriesTest, PageBreaksBeforeTablesAndBlocks) {
  Load(
      "<p>one</p><table style=\"page-break-before: always\"><tr><td>cell</td><td>next</td></tr>"
      "<tr><td>below</td><td>x</td></tr></table><p style=\"break-before: page\">two</p><p>three</p>");
  TdxPieceTable& main = Main();
  std::string breaks;
  for (int32_t p = 0; p < main.Paragraphs()->Count(); ++p) {
    TdxParagraph& paragraph = *main.Paragraphs()->GetItem(p);
    const String text = main.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1);
    if (paragraph.ParagraphProperties()->PageBreakBefore()) breaks += platform::ToUtf8(text) + " ";
  }
  EXPECT_EQ(breaks, "cell two ");
}

// A page break after a block or a table starts the page at whatever follows it; "auto" later in
// the cascade takes it back, and a break after the last block adds no empty page.
TEST_F(HtmlStoriesTest, PageBreaksAfterTablesAndBlocks) {
  const struct {
    const char* Page;
    const char* Breaks;
  } cases[] = {
      {"<p style='page-break-after: always'>one</p><p>two</p><p>three</p>", "two "},
      {"<style>div.end { page-break-after: always }</style><div class=end><p>a</p><p>b</p></div><p>c</p>",
       "c "},
      {"<table style='page-break-after: always'><tr><td>cell</td></tr></table><p>after</p>", "after "},
      {"<p>one</p><h2 style='break-after: page'>head</h2><table><tr><td>cell</td></tr></table>", "cell "},
      {"<style>p.x { page-break-after: always }</style><p class=x style='page-break-after: auto'>one</p>"
       "<p class=x>two</p><p>three</p>",
       "three "},
      {"<p>one</p><p style='page-break-after: always'>last</p>", ""},
  };
  for (const auto& [page, expected] : cases) {
    SCOPED_TRACE(page);
    Load(page);
    TdxPieceTable& main = Main();
    std::string breaks;
    for (int32_t p = 0; p < main.Paragraphs()->Count(); ++p) {
      TdxParagraph& paragraph = *main.Paragraphs()->GetItem(p);
      const String text = main.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1);
      if (paragraph.ParagraphProperties()->PageBreakBefore()) breaks += platform::ToUtf8(text) + " ";
    }
    EXPECT_EQ(breaks, expected);
  }
}

// A page has no paper of its own: it takes the margins LibreOffice lays opened pages out with, so
// long pages take about as many pages in both.
TEST_F(HtmlStoriesTest, APageTakesTheMarginsLibreOfficeOpensPagesWith) {
  Load("<p>one</p>");
  const TdxDocumentModelUnitConverter& units = *FModel.UnitConverter();
  const TdxSectionMargins& margins = *static_cast<TdxSection*>(FModel.Sections()->First())->Margins();
  EXPECT_EQ(margins.Left(), units.HundredthsOfMillimeterToModelUnits(2000));
  for (const int32_t side : {margins.Right(), margins.Top(), margins.Bottom()})
    EXPECT_EQ(side, units.HundredthsOfMillimeterToModelUnits(1000));
}

// Blocks that place themselves with a width become text boxes anchored where they stood; those
// without a width of their own, or with one relative to nothing a box has, stay text.
TEST_F(HtmlStoriesTest, PositionedBlocksWithAWidthBecomeTextBoxes) {
  Load(
      "<div style='position:absolute; left:72pt; top:36pt; width:144pt; padding:6pt; "
      "background-color:#ffff00; border:1pt solid red'><p>Placed</p><p>twice</p></div>"
      "<p>Body one</p>"
      "<style>.side { float: right; width: 2in; height: 1in }</style><div class=side>Aside</div>"
      "<p>Body two</p>"
      "<div style='float:left; width:50%'>Relative</div><div style='position:absolute'>Loose</div>");
  TdxPieceTable& main = Main();
  std::vector<TdxFloatingObjectAnchorRun*> anchors;
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i)))
      anchors.push_back(anchor);
  const std::string text = Text(main);
  for (const char* kept : {"Body one", "Body two", "Relative", "Loose"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
  for (const char* moved : {"Placed", "Aside"}) EXPECT_EQ(text.find(moved), std::string::npos) << text;
  ASSERT_EQ(anchors.size(), 2u);
  const auto boxText = [](TdxFloatingObjectAnchorRun& AAnchor) {
    auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(AAnchor.Content());
    return content == nullptr ? std::string("(no box)")
                              : Text(*static_cast<TdxPieceTable*>(content->TextBox()->PieceTable()));
  };
  EXPECT_EQ(boxText(*anchors[0]), "Placed\rtwice");
  EXPECT_EQ(boxText(*anchors[1]), "Aside");
  // The absolute box: its offset, border and padding around its width, fill and outline.
  const TdxFloatingObjectProperties& placed = *anchors[0]->FloatingObjectProperties();
  EXPECT_EQ(placed.Offset(), (TPoint{1440, 720}));
  EXPECT_EQ(placed.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::None);
  EXPECT_EQ(anchors[0]->ActualSize().cx, 2880 + 2 * 20 + 2 * 120);
  EXPECT_EQ(anchors[0]->Shape()->FillColor(), 0xFFFFFF00u);
  EXPECT_EQ(anchors[0]->Shape()->OutlineWidth(), 20);
  auto* placedBox = static_cast<TdxTextBoxFloatingObjectContent*>(anchors[0]->Content());
  EXPECT_EQ(placedBox->TextBoxProperties()->LeftMargin(), 120);
  EXPECT_TRUE(placedBox->TextBoxProperties()->ResizeShapeToFitText());
  // The float: at the right of the column, its size from the style sheet.
  const TdxFloatingObjectProperties& side = *anchors[1]->FloatingObjectProperties();
  EXPECT_EQ(side.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::Right);
  EXPECT_EQ(side.TextWrapType(), TdxFloatingObjectTextWrapType::Square);
  EXPECT_EQ(anchors[1]->ActualSize(), (TSize{2880, 1440}));
  // Each box anchors in the paragraph that followed it.
  const auto paragraphText = [&main](TdxFloatingObjectAnchorRun& AAnchor) {
    const TdxSimpleParagraph& paragraph = *AAnchor.SimpleParagraph();
    return platform::ToUtf8(main.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1));
  };
  EXPECT_EQ(paragraphText(*anchors[0]), "\bBody one");
  EXPECT_EQ(paragraphText(*anchors[1]), "\bBody two");
}

// LibreOffice writes its frames as positioned spans holding paragraphs; they are text boxes,
// not body text. A span that is not positioned, or has no width, stays text.
TEST_F(HtmlStoriesTest, LibreOfficeFramesAsPositionedSpansBecomeTextBoxes) {
  Load(
      "<p>Body one</p>"
      "<p style=\"margin-bottom: 0in\"><span id=\"Frame1\" dir=\"ltr\" style=\"position: absolute; top: 2in; "
      "left: 2in; width: 2.08in; border: none; padding: 0in; background: #ffffff\"><p style=\"margin-bottom: "
      "0in\">\n\t<font face=\"Times New Roman, serif\">Framed text</font></p>\n</span><font>Body "
      "two</font>\n</p>"
      "<p>in <span style='position:absolute'>line</span> and <span style='width:1in'>wide</span></p>");
  TdxPieceTable& main = Main();
  std::vector<TdxFloatingObjectAnchorRun*> anchors;
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i)))
      anchors.push_back(anchor);
  const std::string text = Text(main);
  EXPECT_EQ(text.find("Framed"), std::string::npos) << text;
  for (const char* kept : {"Body one", "Body two", "in line and wide"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
  ASSERT_EQ(anchors.size(), 1u);
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchors[0]->Content());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(Text(*static_cast<TdxPieceTable*>(content->TextBox()->PieceTable())), "Framed text");
  EXPECT_EQ(anchors[0]->FloatingObjectProperties()->Offset(), (TPoint{2880, 2880}));
  EXPECT_EQ(FModel.UnitConverter()->ModelUnitsToTwips(anchors[0]->ActualSize().cx), 2995);
  EXPECT_EQ(BookmarkNames(), std::vector<std::string>{});

  // A frame beside the text is a floating span: a box at its side of the column, its paragraphs.
  Load(
      "<p>Body one</p><p style=\"margin-bottom: 0in\"><span id=\"Frame1\" dir=\"ltr\" style=\"float: right; "
      "width: 1.39in; border: none; padding: 0in; background: #ffffff\"><p style=\"margin-bottom: 0in\">\n\t"
      "<font>Side one</font></p>\n\t<p style=\"margin-bottom: 0in\">\n\t<font>Side two</font></p>\n</span>"
      "<font>Body two</font>\n</p>");
  anchors.clear();
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(Main().Runs()->GetItem(i)))
      anchors.push_back(anchor);
  ASSERT_EQ(anchors.size(), 1u);
  auto* side = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchors[0]->Content());
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(Text(*static_cast<TdxPieceTable*>(side->TextBox()->PieceTable())), "Side one\rSide two");
  EXPECT_EQ(anchors[0]->FloatingObjectProperties()->HorizontalPositionAlignment(),
            TdxRichEditShapeHorizontalAlignment::Right);
  EXPECT_EQ(Text(Main()).find("Side"), std::string::npos) << Text(Main());
  EXPECT_NE(Text(Main()).find("Body two"), std::string::npos) << Text(Main());
}

}  // namespace
