#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/TestSupport.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/html/tests/HtmlExportTestSupport.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

size_t Count(const std::string& AText, const std::string& APart) {
  size_t count = 0;
  for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++count;
  return count;
}

// A folder of its own for one test, removed afterwards.
struct TScratchFolder {
  TScratchFolder() {
    Path = std::filesystem::temp_directory_path() /
           ("html_export_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TScratchFolder() { std::filesystem::remove_all(Path); }
  std::filesystem::path Path;
};

}  // namespace

class HtmlPageExport : public TdxHtmlExportTest {};

TEST_F(HtmlPageExport, APageWithAPictureBesideIt) {
  TScratchFolder folder;
  BuildText({u"text"});
  const std::unique_ptr<TdxOfficeImage> png = Png();
  ASSERT_NE(png, nullptr);
  InsertInlinePicture(&Main(), 4, *png);
  TdxHtmlDocumentExporterOptions options;
  options.Reset();
  options.SetTargetUri(platform::FromUtf8((folder.Path / "d" / "report.html").string()));
  const std::vector<uint8_t> bytes = Save(options);
  ASSERT_GT(bytes.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));
  const std::string page(bytes.begin() + 3, bytes.end());
  EXPECT_EQ(page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n<html xmlns=\""
                       "http://www.w3.org/1999/xhtml\" xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                       "xmlns:o=\"urn:schemas-microsoft-com:office:office\">\r\n\t<head>\r\n\t\t<meta "
                       "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
                       "<title>\r\n\t\t</title>\r\n\t\t<style type=\"text/css\">\r\n",
                       0),
            0u)
      << page;
  EXPECT_NE(page.find("</style>\r\n\t</head>\r\n\t<body>"), std::string::npos) << page;
  // The provider numbers a folder's pictures from 0.
  EXPECT_NE(page.find("src=\"report_files/image0.png\""), std::string::npos) << page;
  EXPECT_TRUE(std::filesystem::exists(folder.Path / "d" / "report_files" / "image0.png"));

  options.SetUseHtml5(true);
  EXPECT_EQ(Page(&options).rfind("<!DOCTYPE html>\r\n<html>\r\n", 0), 0u);
}

TEST_F(HtmlPageExport, TheFacadeWritesHtmlWithThisWriter) {
  BuildText({u"Through the facade"});
  TdxInternalAPI api(*FModel);
  TdxHtmlDocumentExporterOptions options;
  std::unique_ptr<TdxCustomDocumentModelExporter> exporter =
      api.ExporterFactory()->CreateHtmlExporter(FModel.get(), &options);
  ASSERT_NE(dynamic_cast<TdxHtmlExporter*>(exporter.get()), nullptr);
  EXPECT_EQ(platform::ToUtf8(exporter->ExportSaveMemory()), Page(&options));
  const std::string text = platform::ToUtf8(api.HtmlText());
  EXPECT_NE(text.find(">Through the facade</span>"), std::string::npos) << text;
}

// The page's text is decoded in the encoding it was written in: no byte-order mark read as three
// characters, no letter outside ASCII broken into its bytes.
TEST_F(HtmlPageExport, TheFacadesHtmlTextReadsInThePagesEncoding) {
  BuildText({u"\u0427\u0435\u0440\u0435\u0437 \u00f1"});
  TdxInternalAPI api(*FModel);
  const String text = api.HtmlText();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.front(), u'\u00ef');
  EXPECT_NE(text.front(), u'\ufeff');
  EXPECT_EQ(text.rfind(u"<!DOCTYPE", 0), 0u) << platform::ToUtf8(text.substr(0, 40));
  EXPECT_NE(text.find(u"\u0427\u0435\u0440\u0435\u0437 &ntilde;"), String::npos) << platform::ToUtf8(text);
  TdxHtmlDocumentExporterOptions windows1251;
  windows1251.SetEncoding(1251);
  EXPECT_NE(api.GetDocumentHtmlContent(&windows1251).find(u"\u0427\u0435\u0440\u0435\u0437"), String::npos);
}

TEST_F(HtmlPageExport, PlacesOfStylesAndPictures) {
  BuildText({u"text"});
  const std::unique_ptr<TdxOfficeImage> png = Png();
  InsertInlinePicture(&Main(), 0, *png);
  TdxHtmlDocumentExporterOptions options;
  // Without a target the picture has nowhere to go but the page.
  std::string page = Page(&options);
  EXPECT_NE(page.find("src=\"data:image/png;base64,"), std::string::npos) << page;

  options.SetExportRootTag(TdxExportRootTag::Body);
  page = Page(&options);
  EXPECT_EQ(page.rfind("<body>\r\n\t<style type=\"text/css\">", 0), 0u) << page;

  options.SetExportRootTag(TdxExportRootTag::Html);
  options.SetCssPropertiesExportType(TdxCssPropertiesExportType::Inline);
  page = Page(&options);
  EXPECT_EQ(page.find("<style"), std::string::npos);
  EXPECT_NE(page.find("<span style=\"color:#000000;"), std::string::npos) << page;

  TScratchFolder folder;
  options.SetCssPropertiesExportType(TdxCssPropertiesExportType::Link);
  options.SetTargetUri(platform::FromUtf8((folder.Path / "page.html").string()));
  page = Page(&options);
  EXPECT_NE(page.find("<link rel=\"stylesheet\" type=\"text/css\" href=\"page_files/style0.css\" />"),
            std::string::npos)
      << page;
  EXPECT_TRUE(std::filesystem::exists(folder.Path / "page_files" / "style0.css"));
}

TEST_F(HtmlPageExport, APictureThatCannotBeWrittenFailsTheSave) {
  TScratchFolder folder;
  BuildText({u"x"});
  const std::unique_ptr<TdxOfficeImage> png = Png();
  InsertInlinePicture(&Main(), 0, *png);
  // The companion folder's place is taken by a file.
  std::ofstream(folder.Path / "page_files") << "in the way";
  TdxHtmlDocumentExporterOptions options;
  options.SetTargetUri(platform::FromUtf8((folder.Path / "page.html").string()));
  EXPECT_THROW_MESSAGE(Page(&options), platform::IOException,
                       u"A picture could not be saved beside the page");
}

class HtmlContentExport : public TdxHtmlExportTest {};

TEST_F(HtmlContentExport, TextIsEscapedAndSpacesKept) {
  BuildText({u"a  b", u"<&\u00A0'", u"", u" lead\u000Bx\u0001y"});
  const std::string page = Page();
  EXPECT_NE(page.find("a<span style='mso-spacerun:yes'>\u00A0\u00A0</span>b"), std::string::npos) << page;
  EXPECT_NE(page.find("&lt;&amp;&nbsp;&#39;"), std::string::npos) << page;
  EXPECT_NE(page.find("<o:p>&nbsp;</o:p>"), std::string::npos) << page;
  // A leading blank keeps its width; a line break is a br; a control XML refuses is dropped.
  EXPECT_NE(page.find("<span style='mso-spacerun:yes'>\u00A0</span>lead<br/>xy"), std::string::npos) << page;
}

TEST_F(HtmlContentExport, RunsOfEqualFormattingShareOneSpan) {
  Build({{{u"one "},
          {u"two"},
          {u"up",
           [](TdxCharacterFormattingInfo& F) { F.SetScript(TdxCharacterFormattingScript::Superscript); }},
          {u"three"}}});
  const std::string page = Page();
  EXPECT_NE(page.find(">one two</span>"), std::string::npos) << page;
  EXPECT_NE(page.find("<sup>up</sup></span><span"), std::string::npos) << page;
}

TEST_F(HtmlContentExport, HeadingsByOutlineLevel) {
  BuildText({u"h", u"p", u"p7"});
  ParagraphAt(0).ParagraphProperties()->SetOutlineLevel(2);
  ParagraphAt(2).ParagraphProperties()->SetOutlineLevel(7);
  std::string page = Page();
  EXPECT_NE(page.find("<h2 class="), std::string::npos) << page;
  EXPECT_EQ(Count(page, "<p class="), 2u) << page;
  TdxHtmlDocumentExporterOptions options;
  options.SetIgnoreParagraphOutlineLevel(true);
  page = Page(&options);
  EXPECT_EQ(Count(page, "<p class="), 3u) << page;
}

TEST_F(HtmlContentExport, TheFirstFootNoteLinksBothWays) {
  BuildText({u"Body"});
  auto note = std::make_unique<TdxFootNote>(FModel.get());
  TdxPieceTable& text = *note->PieceTable();
  FModel->UnsafeEditor()->InsertFirstParagraph(&text);
  text.InsertText(0, u"Note text");
  text.InsertFootNoteRun(0, 0, -1);
  const int32_t index = FModel->FootNotes()->Add(std::move(note));
  Main().InsertFootNoteRun(0, 4, index);
  const std::string page = Page();
  // The classes and names office readers take notes by; the note's text in its division.
  EXPECT_NE(page.find("<a class=\"sdfootnoteanc\" name=\"sdfootnote1anc\" href=\"#sdfootnote1sym\">"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<a class=\"sdfootnotesym\" name=\"sdfootnote1sym\" href=\"#sdfootnote1anc\">"),
            std::string::npos)
      << page;
  EXPECT_EQ(Count(page, ">1</"), 2u) << page;
  EXPECT_LT(page.find("Body"), page.find("<div id=\"sdfootnote1\">"));
  EXPECT_LT(page.find("<div id=\"sdfootnote1\">"), page.find("Note text"));
  EXPECT_EQ(page.find("<p><div"), std::string::npos) << page;
  // A format of the options' still shapes the number.
  TdxHtmlDocumentExporterOptions options;
  options.SetFootNoteNumberStringFormat(u"[%0:s]");
  EXPECT_EQ(Count(Page(&options), ">[1]</"), 2u);
}

TEST_F(HtmlContentExport, ListsBecomeOlAndLi) {
  BuildText({u"one", u"two", u"three", u"after"});
  AddLists();
  for (int32_t i = 0; i < 3; ++i) PutInList(i, 0);
  std::string page = Page();
  EXPECT_EQ(Count(page, "<ol style=\"margin-top:0;margin-bottom:0;\">"), 1u) << page;
  EXPECT_EQ(Count(page, "<li "), 3u) << page;
  EXPECT_LT(page.find("</ol>"), page.find("after")) << page;

  // A level that starts at 5.
  FModel->AbstractNumberingLists()->GetItem(0)->Levels().GetItem(0)->ListLevelProperties()->SetStart(5);
  page = Page();
  EXPECT_NE(page.find("<ol start=\"5\" style=\"margin-top:0;margin-bottom:0;\">"), std::string::npos) << page;
  EXPECT_NE(page.find("value=\"5\""), std::string::npos) << page;

  // A deeper item goes into the previous item.
  PutInList(1, 0, 1);
  page = Page();
  const size_t inner = page.find("<ol", page.find("<li"));
  EXPECT_LT(inner, page.find("</li>")) << page;
}

// An ol shows a number and a point: a level that shows its number otherwise ("1" alone, as DOC
// lists often do, or "a)") is written as the text it shows.
TEST_F(HtmlContentExport, NumbersWithoutAPointKeepTheirText) {
  struct TCase {
    const char16_t* Format;
    TdxRichEditNumberingFormat Kind;
    const char* Shown;  // the number as text on the page; empty: an ol
  };
  const TCase cases[] = {{u"%0:s.", TdxRichEditNumberingFormat::Decimal, ""},
                         {u"%0:s", TdxRichEditNumberingFormat::Decimal, ">1\t"},
                         {u"%0:s)", TdxRichEditNumberingFormat::LowerLetter, ">a)\t"},
                         {u"(%0:s)", TdxRichEditNumberingFormat::Decimal, ">(1)\t"}};
  for (const TCase& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(item.Format));
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    BuildText({u"one", u"two"});
    AddLists();
    TdxListLevelProperties& level =
        *FModel->AbstractNumberingLists()->GetItem(0)->Levels().GetItem(0)->ListLevelProperties();
    level.SetDisplayFormatString(item.Format);
    level.SetFormat(item.Kind);
    PutInList(0, 0);
    const std::string page = Page();
    if (*item.Shown == 0) {
      EXPECT_EQ(Count(page, "<ol "), 1u) << page;
      continue;
    }
    EXPECT_EQ(Count(page, "<ol "), 0u) << page;
    EXPECT_NE(page.find(item.Shown), std::string::npos) << page;
    EXPECT_LT(page.find(item.Shown), page.find("one")) << page;
  }
}

// A level whose number names the levels above it (1.1, 1.1.1) is more than an ol shows: its
// paragraphs carry their number as text, as the document shows it.
TEST_F(HtmlContentExport, MultiLevelNumbersKeepTheirLevelsText) {
  BuildText({u"one", u"two", u"three", u"four"});
  AddLists();
  TdxAbstractNumberingList& list = *FModel->AbstractNumberingLists()->GetItem(0);
  list.Levels().GetItem(0)->ListLevelProperties()->SetDisplayFormatString(u"%0:s.");
  list.Levels().GetItem(1)->ListLevelProperties()->SetDisplayFormatString(u"%0:s.%1:s");
  list.Levels().GetItem(2)->ListLevelProperties()->SetDisplayFormatString(u"%0:s.%1:s.%2:s");
  for (int32_t level = 0; level < 3; ++level)
    list.Levels().GetItem(level)->ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::Decimal);
  PutInList(0, 0, 0);
  PutInList(1, 0, 1);
  PutInList(2, 0, 2);
  PutInList(3, 0, 1);
  const std::string page = Page();
  for (const char* number : {">1.1", ">1.1.1", ">1.2"})
    EXPECT_NE(page.find(number), std::string::npos) << number;
  EXPECT_LT(page.find("1.1.1"), page.find("three")) << page;
  EXPECT_LT(page.find("1.2"), page.find("four")) << page;
}

TEST_F(HtmlContentExport, TablesWithBordersAndMerges) {
  BuildText({u"a1", u"b1", u"a2", u"b2", u"a3", u"b3", u"after"});
  TdxTable* table = Main().ConvertParagraphsToTable(0, 3, 2);
  ASSERT_NE(table, nullptr);
  TdxTableCell* first = table->Rows()->Items(0)->FirstCell();
  first->SetVerticalMerging(TdxMergingState::Restart);
  table->Rows()->Items(1)->FirstCell()->SetVerticalMerging(TdxMergingState::Continue);
  table->Rows()->Items(2)->FirstCell()->SetVerticalMerging(TdxMergingState::Continue);
  TdxTableCell* bordered = table->Rows()->Items(0)->LastCell();
  bordered->Properties()->Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Double);
  bordered->Properties()->Borders()->TopBorder()->SetWidth(10);  // half a point
  bordered->Properties()->Borders()->TopBorder()->SetColor(0xFFFF0000u);
  const std::string page = Page();
  EXPECT_EQ(Count(page, "rowspan=\"3\""), 1u) << page;
  EXPECT_EQ(Count(page, "<td"), 4u) << page;
  EXPECT_EQ(Count(page, "<tr"), 3u) << page;
  EXPECT_NE(page.find("border-top:1pt #FF0000 double"), std::string::npos) << page;
  EXPECT_NE(page.find("border-collapse:collapse"), std::string::npos) << page;
}

// A row whose every cell continues a merge from above has nothing of its own to write: an empty
// "tr" under a row span is a row other readers drop or refuse. It is left out, the spans over it
// count one row less and the row above takes its height; a row with a cell of its own stays.
TEST_F(HtmlContentExport, RowsMadeOnlyOfMergedCellsAreLeftOut) {
  struct Case {
    const char* Name;
    int32_t Columns;
    std::vector<std::string> Merges;  // per row, per column: R restart, C continue, - none
    size_t Rows;
    std::vector<std::string> Spans;  // the rowspan attributes written, in order
    int32_t FirstRowPoints;          // every row is 10 points high
  };
  const Case cases[] = {
      {"one column merged down two rows", 1, {"R", "C"}, 1, {}, 20},
      {"one column merged down three rows", 1, {"R", "C", "C"}, 1, {}, 30},
      {"a row of its own under the merge", 2, {"R-", "C-"}, 2, {"2"}, 10},
      {"a covered row between rows of their own", 2, {"RR", "CC", "C-"}, 2, {"2"}, 20},
      // Nothing above starts the merge a cell continues: the cell starts one, and is written.
      {"a continuation nothing starts", 1, {"C", "-"}, 2, {}, 10},
      {"a continuation under a cell of its own", 2, {"R-", "CC", "C-"}, 3, {"3"}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    std::vector<String> texts;
    for (size_t i = 0; i < c.Merges.size() * static_cast<size_t>(c.Columns); ++i)
      texts.push_back(u"t" + platform::IntToStr(static_cast<int64_t>(i)));
    texts.push_back(u"after");
    BuildText(texts);
    TdxTable* table = Main().ConvertParagraphsToTable(0, static_cast<int32_t>(c.Merges.size()), c.Columns);
    ASSERT_NE(table, nullptr);
    for (size_t r = 0; r < c.Merges.size(); ++r) {
      TdxTableRow& row = *table->Rows()->Items(static_cast<int32_t>(r));
      row.Properties()->Height()->SetType(TdxHeightUnitType::Exact);
      row.Properties()->Height()->SetValue(200);  // 10 points
      for (int32_t column = 0; column < c.Columns; ++column) {
        const char merge = c.Merges[r][static_cast<size_t>(column)];
        if (merge != '-')
          row.Cells()->Items(column)->SetVerticalMerging(merge == 'R' ? TdxMergingState::Restart
                                                                      : TdxMergingState::Continue);
      }
    }
    const std::string page = Page();
    EXPECT_EQ(Count(page, "<tr"), c.Rows) << page;
    EXPECT_EQ(Count(page, "<tr></tr>"), 0u) << page;
    std::vector<std::string> spans;
    for (size_t at = page.find("rowspan=\""); at != std::string::npos; at = page.find("rowspan=\"", at + 1))
      spans.push_back(page.substr(at + 9, page.find('"', at + 9) - at - 9));
    EXPECT_EQ(spans, c.Spans) << page;
    const std::string height = "height:" + std::to_string(c.FirstRowPoints) + "pt";
    EXPECT_NE(page.find(height), std::string::npos) << height << "\n" << page;
  }
}

TEST_F(HtmlContentExport, HyperlinksAndBookmarks) {
  BuildText({u"go there and mark"});
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://example.com/a b");
  info.SetAnchor(u"part");
  info.SetToolTip(u"tip");
  Main().CreateHyperlink(3, 5, info);
  Main().CreateBookmark(Main().Paragraphs()->GetItem(0)->EndLogPosition() - 4, 4, u"mark");
  const std::string page = Page();
  EXPECT_NE(page.find("href=\"http://example.com/a%20b#part\" title=\"tip\""), std::string::npos) << page;
  EXPECT_NE(page.find("<a name=\"mark\">"), std::string::npos) << page;
}

// A surrogate that pairs with nothing (a damaged file's text keeps it) has no UTF-8 form: it is
// written as U+FFFD in its place, and the unit after it stays what it was.
TEST_F(HtmlContentExport, ALoneSurrogateBecomesTheReplacementCharacterInItsPlace) {
  BuildText({u"link",
             u"a\xD800"
             u"b",
             u"c\xDC00"
             u"d",
             u"e\xDC00\xD800"
             u"f",
             u"g\xD83D\xDE00"
             u"h",
             u"end\xD800"});
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://example.com/");
  info.SetToolTip(
      u"t\xDC00"
      u"ip");
  Main().CreateHyperlink(0, 4, info);
  const std::string page = Page();
  for (const char* text :
       {"a\uFFFDb", "c\uFFFDd", "e\uFFFD\uFFFDf", "g\U0001F600h", "end\uFFFD<", "title=\"t\uFFFDip\""}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << page;
  }
}

TEST_F(HtmlContentExport, ScriptAddressesStayText) {
  for (const char16_t* uri :
       {u"javascript:alert(1)", u" JaVa\tScRiPt:x", u"vbscript:x", u"data:text/html,x"}) {
    SCOPED_TRACE(platform::ToUtf8(uri));
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    BuildText({u"one two three"});
    TdxHyperlinkInfo info;
    info.SetNavigateUri(uri);
    Main().CreateHyperlink(4, 3, info);
    const std::string page = Page();
    EXPECT_EQ(page.find("href="), std::string::npos) << page;
    EXPECT_NE(page.find("two"), std::string::npos) << page;
  }
}

TEST_F(HtmlContentExport, LineSpacingAndContextualSpacing) {
  BuildText({u"exact", u"least", u"small", u"close"});
  auto& exact = *ParagraphAt(0).ParagraphProperties();
  exact.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Exactly);
  exact.SetLineSpacing(360);
  auto& least = *ParagraphAt(1).ParagraphProperties();
  least.SetLineSpacingType(TdxRichEditParagraphLineSpacing::AtLeast);
  least.SetLineSpacing(480);
  // At least less than the font's own size leaves the font's line.
  auto& small = *ParagraphAt(2).ParagraphProperties();
  small.SetLineSpacingType(TdxRichEditParagraphLineSpacing::AtLeast);
  small.SetLineSpacing(120);
  auto& close = *ParagraphAt(3).ParagraphProperties();
  close.SetSpacingBefore(240);
  close.SetSpacingAfter(240);
  close.SetContextualSpacing(true);
  TdxHtmlDocumentExporterOptions options;
  options.SetCssPropertiesExportType(TdxCssPropertiesExportType::Inline);
  const std::string page = Page(&options);
  EXPECT_NE(page.find("line-height:18pt;mso-line-height-rule:exactly;\"><span"), std::string::npos) << page;
  EXPECT_NE(page.find("line-height:24pt;\"><span"), std::string::npos) << page;
  EXPECT_NE(page.find("line-height:1;\"><span"), std::string::npos) << page;
  EXPECT_NE(page.find("margin:0pt 0pt 0pt 0pt;line-height:1.15;\"><span"), std::string::npos) << page;
}

TEST_F(HtmlContentExport, TabsAndDefaultCharacterProperties) {
  BuildText({u"a\tb"});
  TdxHtmlDocumentExporterOptions options;
  options.SetCssPropertiesExportType(TdxCssPropertiesExportType::Inline);
  options.SetTabMarker(u"    ");
  std::string page = Page(&options);
  EXPECT_NE(page.find("font-family:Calibri;font-size:11pt;"), std::string::npos) << page;
  EXPECT_NE(page.find("a<span style='mso-spacerun:yes'>\u00A0\u00A0\u00A0\u00A0</span>b"), std::string::npos)
      << page;
  // Text in the document's own defaults carries no character style.
  options.SetDefaultCharacterPropertiesExportToCss(false);
  page = Page(&options);
  EXPECT_NE(page.find("<span>a<span style='mso-spacerun:yes'>"), std::string::npos) << page;
  EXPECT_EQ(page.find("font-family"), std::string::npos) << page;
  options.SetFontUnit(TdxHtmlFontUnit::Pixel);
  EXPECT_THROW_MESSAGE(Page(&options), platform::NotImplementedException, u"Not implemented");
}

TEST_F(HtmlContentExport, FloatingObjectsCarryTheirFrameAndSide) {
  BuildText({u"ab"});
  TdxFloatingObjectAnchorRun* box = Main().InsertFloatingObjectAnchor(1);
  auto textBox = std::make_unique<TdxTextBoxContentType>(FModel.get());
  textBox->PieceTable()->InsertText(0, u"inside");
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(box, std::move(textBox));
  TdxTextBoxProperties& margins = *content->TextBoxProperties();
  box->SetContent(std::move(content));
  margins.SetLeftMargin(100);
  margins.SetRightMargin(60);
  margins.SetTopMargin(20);
  margins.SetBottomMargin(40);
  box->Shape()->SetOutlineWidth(20);
  box->Shape()->SetOutlineColor(0xFFFF0000);
  box->Shape()->SetFillColor(0xFF123456);
  TdxFloatingObjectProperties& placement = *box->FloatingObjectProperties();
  placement.SetActualSize(TSize{2000, 1000});
  placement.SetTopDistance(10);
  placement.SetLeftDistance(30);
  placement.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Right);
  placement.SetTextWrapType(TdxFloatingObjectTextWrapType::Square);

  const std::unique_ptr<TdxOfficeImage> png = Png();
  ASSERT_NE(png, nullptr);
  TdxFloatingObjectAnchorRun* picture = Main().InsertFloatingObjectAnchor(3);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *png));
  picture->FloatingObjectProperties()->SetActualSize(TSize{300, 300});
  picture->FloatingObjectProperties()->SetHorizontalPositionAlignment(
      TdxRichEditShapeHorizontalAlignment::Left);
  picture->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::Tight);

  TdxHtmlDocumentExporterOptions options;
  options.SetCssPropertiesExportType(TdxCssPropertiesExportType::Inline);
  const std::string page = Page(&options);
  // The text area is the box less twice the outline and the side margins, less the outline once
  // and the top and bottom margins.
  EXPECT_NE(page.find("<div style=\"border-width:1pt;border-style:solid;border-color:red;"
                      "background-color:#123456;margin:0.5pt 0pt 0pt 1.5pt;padding:1pt 3pt 2pt 5pt;"
                      "width:90pt;height:46pt;float:right;\">"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find(">inside</span>"), std::string::npos) << page;
  // A picture wrapped tightly does not float.
  EXPECT_NE(page.find("<div style=\"width:15pt;height:15pt;\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<img width=\"20\" height=\"20\" src=\"data:image/png;base64,"), std::string::npos)
      << page;
}

TEST_F(HtmlContentExport, BookmarksStayOutsideHyperlinks) {
  BuildText({u"one link two three"});
  Main().CreateBookmark(0, 6, u"out");     // ends inside the link
  Main().CreateBookmark(5, 4, u"in");      // starts inside the link
  Main().CreateBookmark(11, 6, u"first");  // overlaps the next
  Main().CreateBookmark(13, 3, u"second");
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://example.com/");
  Main().CreateHyperlink(4, 4, info);
  const std::string page = Page();
  const size_t link = page.find("href=\"http://example.com/\"");
  ASSERT_NE(link, std::string::npos) << page;
  const size_t linkEnd = page.find("</a>", link);
  EXPECT_EQ(page.substr(link, linkEnd - link).find("name="), std::string::npos) << page;
  // The end inside the link comes before it, the start inside it after it.
  EXPECT_LT(page.find("<a name=\"out\">"), page.find("one </span></a><a ")) << page;
  EXPECT_EQ(page.find("<a name=\"in\">"), linkEnd + 4) << page;
  // A bookmark ends where the next one starts.
  EXPECT_NE(page.find(">o </span></a><a name=\"second\"><span"), std::string::npos) << page;
  EXPECT_NE(page.find(">thr</span></a>"), std::string::npos) << page;
}

namespace {

// The body's content as the content writer builds it, rendered at the indent a page gives it:
// from the whole tree of controls, or written block by block as each block is finished. The
// number of controls the root still holds afterwards goes to ALeftUnder.
std::string ContentText(TdxDocumentModel& AModel, bool AByBlocks, int32_t& ALeftUnder) {
  TdxHtmlDocumentExporterOptions options;
  TdxStyleWebControl styles;
  TdxServiceBasedImageRepository images(&AModel, String(), String());
  TdxHtmlContentExporter content(&AModel, &options, &images, &styles);
  TdxStringHtmlOutput output;
  TdxHtmlTextWriter writer(output);
  writer.SetIndent(2);
  writer.SetTabsPending(true);
  TdxEmptyWebControl root;
  content.Export(&root, AByBlocks ? &writer : nullptr);
  ALeftUnder = root.HasControls() ? root.Controls().Count() : 0;
  root.RenderControl(writer);
  return platform::ToUtf8(output.Text());
}

}  // namespace

// The content writer writes each paragraph or table as soon as it is finished and lets its
// controls go; what it writes is what the whole tree renders, whatever stays open across blocks.
TEST_F(HtmlContentExport, BlocksWrittenAsTheyFinishMatchTheWholeTree) {
  const char* const pages[] = {
      "<p>one</p><p>two <b>bold</b></p><ol><li>a</li><li>b<ol><li>c</li></ol></li></ol><p>after</p>"
      "<ul><li>x</li></ul>",
      "<table border=1><tr><td rowspan=2>m</td><td>x<table><tr><td>in</td></tr></table></td></tr>"
      "<tr><td>y</td></tr></table><p>t</p><table><tr><td>last</td></tr></table>",
      "<p><a href='http://e/x'>link</a> and <a name='mark'>marked</a></p><h1>head</h1><p>x<br>y</p>",
      "<div title=header><p>top</p></div><p>text<a class=sdfootnoteanc name=sdfootnote1anc "
      "href='#sdfootnote1sym'><sup>1</sup></a></p><div id=sdfootnote1><p><a class=sdfootnotesym "
      "name=sdfootnote1sym href='#sdfootnote1anc'>1</a>note</p></div><div title=footer><p>bottom</p></div>",
      "<p>before</p><div style='position:absolute;left:10px;top:10px;width:100px;height:50px'>"
      "<p>box</p></div><p>anchor</p><p>end</p>"};
  // Long paragraphs are written a few dozen spans at a time: runs that differ in what the page
  // does not show (their language) share a span across those writes; links, bookmarks, note
  // references and breaks stand among them; a frame anchored inside one keeps its paragraph
  // whole, since its division goes before the paragraph.
  std::string spans, frame;
  for (int32_t i = 0; i < 300; ++i) {
    spans += i % 3 == 2 ? "<b>b" + std::to_string(i) + "</b>"
                        : "<span lang=" + std::string(i % 3 ? "ru" : "en") + ">s</span>";
    if (i % 97 == 0)
      spans +=
          "<a href='http://e/" + std::to_string(i) + "'>link</a><a name=m" + std::to_string(i) + ">m</a><br>";
    if (i == 150)
      frame = spans + "<span style='position:absolute;left:5px;top:5px;width:50px;height:20px'>frame</span>";
  }
  const std::string longPages[] = {
      "<p>first</p><p>" + spans + "</p><p>" + spans + "</p><ol><li>x</li></ol><p>" + spans + "</p>",
      "<p>" + spans + "<a class=sdfootnoteanc name=sdfootnote1anc href='#sdfootnote1sym'><sup>1</sup></a>" +
          spans +
          "</p><div id=sdfootnote1><p><a class=sdfootnotesym name=sdfootnote1sym "
          "href='#sdfootnote1anc'>1</a>n</p></div>",
      "<p>" + frame + spans + "</p><p>after</p>"};
  std::vector<std::string> all(std::begin(pages), std::end(pages));
  all.insert(all.end(), std::begin(longPages), std::end(longPages));
  for (const std::string& page : all) {
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    Load(page);
    int32_t leftInTree = 0, leftByBlocks = 0;
    const std::string tree = ContentText(*FModel, false, leftInTree);
    EXPECT_EQ(ContentText(*FModel, true, leftByBlocks), tree) << page;
    EXPECT_GT(leftInTree, 1) << page;
    EXPECT_EQ(leftByBlocks, 0) << page;
  }

  // A hyperlink and bookmarks that run on over several paragraphs, an empty paragraph between,
  // and a long paragraph whose runs differ by turns in what the page does not show (proofing),
  // so that two runs share a span across the writes of its spans, with a link and a bookmark
  // that starts in it and ends in the next.
  FModel = std::make_unique<TdxDocumentModel>();
  AddDocumentFormatServices(*FModel);
  std::vector<TRun> runs;
  const TCharSetter kinds[] = {nullptr, [](TdxCharacterFormattingInfo& F) { F.SetNoProof(true); },
                               [](TdxCharacterFormattingInfo& F) { F.SetFontBold(true); },
                               [](TdxCharacterFormattingInfo& F) {
                                 F.SetFontBold(true);
                                 F.SetNoProof(true);
                               }};
  for (int32_t i = 0; i < 400; ++i) runs.push_back({u"r" + platform::IntToStr(i) + u" ", kinds[i % 4]});
  Build({{{u"first link"}}, {}, {{u"goes on here"}}, runs, {{u"and ends"}}, {{u"after"}}});
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://example.com/");
  Main().CreateHyperlink(6, 20, info);
  Main().CreateBookmark(2, 16, u"across");
  Main().CreateBookmark(12, 20, u"later");
  Main().CreateBookmark(1800, 150, u"long");
  Main().CreateHyperlink(800, 30, info);
  int32_t leftInTree = 0, leftByBlocks = 0;
  const std::string tree = ContentText(*FModel, false, leftInTree);
  EXPECT_NE(tree.find("<a name=\"across\">"), std::string::npos) << tree;
  EXPECT_NE(tree.find(">r4 r5 </span>"), std::string::npos) << tree;
  EXPECT_NE(tree.find("<a name=\"long\">"), std::string::npos) << tree;
  EXPECT_EQ(ContentText(*FModel, true, leftByBlocks), tree);
  EXPECT_EQ(leftByBlocks, 0);
}

namespace {

// A picture store that notes what of the page was written when a picture was asked for.
class TdxWrittenSoFar : public IdxOfficeImageRepository {
 public:
  explicit TdxWrittenSoFar(const TdxStringHtmlOutput& AOutput) : FOutput(AOutput) {}
  String GetImageSource(const TdxOfficeImage*) override {
    Written.push_back(platform::ToUtf8(FOutput.Text()));
    return u"p.png";
  }
  std::vector<std::string> Written;

 private:
  const TdxStringHtmlOutput& FOutput;
};

}  // namespace

// A long paragraph is written as it goes, not held whole until it ends: by the picture in its
// middle, the text before the picture is on the page already, and the picture's span not yet.
TEST_F(HtmlContentExport, ALongParagraphIsWrittenAsItGoes) {
  std::vector<TRun> runs;
  for (int32_t i = 0; i < 600; ++i)
    runs.push_back({u"w" + platform::IntToStr(i) + u" ",
                    i % 2
                        ? static_cast<TCharSetter>([](TdxCharacterFormattingInfo& F) { F.SetFontBold(true); })
                        : nullptr});
  Build({{{u"first"}}, runs});
  int32_t before = 0;
  for (int32_t i = 0; i < 400; ++i) before += static_cast<int32_t>(platform::IntToStr(i).size()) + 2;
  const std::unique_ptr<TdxOfficeImage> png = Png();
  InsertInlinePicture(&Main(), ParagraphAt(1).LogPosition() + before, *png);

  TdxHtmlDocumentExporterOptions options;
  TdxStyleWebControl styles;
  TdxStringHtmlOutput output;
  TdxWrittenSoFar pictures(output);
  TdxHtmlContentExporter content(FModel.get(), &options, &pictures, &styles);
  TdxHtmlTextWriter writer(output);
  writer.SetIndent(2);
  writer.SetTabsPending(true);
  TdxEmptyWebControl root;
  content.Export(&root, &writer);
  root.RenderControl(writer);
  ASSERT_EQ(pictures.Written.size(), 1u);
  const std::string& soFar = pictures.Written[0];
  EXPECT_NE(soFar.find(">first</span></p>"), std::string::npos) << soFar;
  EXPECT_NE(soFar.find("w300 "), std::string::npos) << soFar;
  EXPECT_EQ(soFar.find("p.png"), std::string::npos) << soFar;
  const std::string page = platform::ToUtf8(output.Text());
  EXPECT_LT(page.find("w399 "), page.find("p.png")) << page;
  EXPECT_LT(page.find("p.png"), page.find("w400 ")) << page;
  EXPECT_EQ(Count(page, "<p"), 2u) << page;
  EXPECT_EQ(Count(page, "</p>"), 2u) << page;
}

namespace {

// The pixels of each embedded PNG of the page, in page order.
std::vector<platform::Bitmap> EmbeddedPictures(const std::string& APage) {
  std::vector<platform::Bitmap> result;
  const std::string lead = "src=\"data:image/png;base64,";
  for (size_t at = APage.find(lead); at != std::string::npos; at = APage.find(lead, at + 1)) {
    const size_t from = at + lead.size();
    const std::string text = APage.substr(from, APage.find('"', from) - from);
    result.push_back(platform::DecodeBitmap(platform::Base64Decode(platform::FromUtf8(text))));
  }
  return result;
}

}  // namespace

TEST_F(HtmlContentExport, MetafilesAreDrawnAtTheirDisplaySize) {
  BuildText({u"ab"});
  const std::unique_ptr<TdxOfficeImage> emf = TdxOfficeImage::CreateImage(platform::EncodeBitmapAsMetafile(
      platform::Bitmap::Filled(4, 4, 0xFF0000FF), platform::PictureKind::Emf));
  ASSERT_NE(emf, nullptr);
  ASSERT_EQ(emf->RawFormat(), TdxOfficeImageFormat::Emf);
  TdxFloatingObjectAnchorRun* picture = Main().InsertFloatingObjectAnchor(1);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *emf));
  picture->FloatingObjectProperties()->SetActualSize(TSize{1500, 750});
  std::string page = Page();
  std::vector<platform::Bitmap> pictures = EmbeddedPictures(page);
  ASSERT_EQ(pictures.size(), 1u) << page;
  // One pixel narrower than 100 x 50, drawn all over.
  EXPECT_EQ(pictures[0].Width, 99);
  EXPECT_EQ(pictures[0].Height, 50);
  EXPECT_EQ(pictures[0].Pixel(49, 25), 0xFF0000FFu);
  EXPECT_EQ(page.find("<img width="), std::string::npos) << page;
  // Kept as it is, the metafile goes out in its own format with its size.
  TdxHtmlDocumentExporterOptions options;
  options.SetKeepExternalImageSize(true);
  page = Page(&options);
  EXPECT_NE(page.find("<img width=\"100\" height=\"50\" src=\"data:application/x-msmetafile;base64,"),
            std::string::npos)
      << page;
}

TEST_F(HtmlContentExport, EmbeddedPicturesScaleToTheirDisplaySizeOnRequest) {
  BuildText({u"ab"});
  const std::unique_ptr<TdxOfficeImage> png = Png();
  ASSERT_NE(png, nullptr);
  TdxFloatingObjectAnchorRun* picture = Main().InsertFloatingObjectAnchor(1);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *png));
  picture->FloatingObjectProperties()->SetActualSize(TSize{300, 150});
  TdxHtmlDocumentExporterOptions options;
  options.SetEmbedImages(true);
  std::vector<platform::Bitmap> pictures = EmbeddedPictures(Page(&options));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Width, 2);
  options.SetScaleEmbeddedImages(true);
  const std::string page = Page(&options);
  pictures = EmbeddedPictures(page);
  ASSERT_EQ(pictures.size(), 1u) << page;
  EXPECT_EQ(pictures[0].Width, 20);
  EXPECT_EQ(pictures[0].Height, 10);
  EXPECT_EQ(pictures[0].Pixel(19, 9), png->Bitmap().Pixel(1, 1));
  EXPECT_NE(page.find("<img width=\"20\" height=\"10\" src="), std::string::npos) << page;
}
