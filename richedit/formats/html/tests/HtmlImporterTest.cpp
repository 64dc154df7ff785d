#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/testing/InputCuts.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& AText) {
  return std::vector<uint8_t>(AText.begin(), AText.end());
}

String Text(const TdxDocumentModel& AModel) {
  const TdxSimplePieceTable& table = *AModel.MainPieceTable();
  return table.GetPlainText(0, table.DocumentEndLogPosition());
}

TdxParagraph& ParagraphAt(const TdxDocumentModel& AModel, int32_t AIndex) {
  return *static_cast<TdxPieceTable*>(AModel.MainPieceTable())->Paragraphs()->GetItem(AIndex);
}

int32_t ParagraphCount(const TdxDocumentModel& AModel) {
  return AModel.MainPieceTable()->Paragraphs()->Count();
}

// The first run whose text holds AText.
TdxTextRunBase& RunWith(const TdxDocumentModel& AModel, const String& AText) {
  const TdxSimplePieceTable& table = *AModel.MainPieceTable();
  for (int32_t i = 0; i < table.Runs()->Count(); ++i)
    if (table.GetRunText(i).find(AText) != String::npos) return *table.Runs()->GetItem(i);
  ADD_FAILURE() << "no run with " << platform::ToUtf8(AText);
  return *table.Runs()->GetItem(0);
}

class HtmlImporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeHtmlFormat();
    FModelHolder = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(FModel());
  }
  void TearDown() override {
    FinalizeHtmlFormat();
    FinalizeDocumentFormats();
  }

  // Through the format registry, as a program opens a page.
  void Load(const std::string& APage) {
    platform::MemoryStream stream(Bytes(APage));
    ASSERT_TRUE(LoadDocument(FModel(), stream, TdxRichEditDocumentFormat::Html));
  }
  // Through the reader itself, with options.
  void Import(const std::string& APage, TdxHtmlDocumentImporterOptions& AOptions) {
    platform::MemoryStream stream(Bytes(APage));
    TdxHtmlImporter importer(&FModel(), &AOptions);
    importer.Import(&stream);
  }

  TdxDocumentModel& FModel() { return *FModelHolder; }
  std::unique_ptr<TdxDocumentModel> FModelHolder;
};

TEST_F(HtmlImporterTest, ParagraphsGetTheirSpacing) {
  Load("<p>a<p>b");
  EXPECT_EQ(Text(FModel()), u"a\rb");
  ASSERT_EQ(ParagraphCount(FModel()), 2);
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ParagraphAt(FModel(), i).ParagraphProperties()->SpacingBefore(), 240);
    EXPECT_EQ(ParagraphAt(FModel(), i).ParagraphProperties()->SpacingAfter(), 240);
  }
  Load("<div>a</div><div>b</div>");
  EXPECT_EQ(Text(FModel()), u"a\rb");
  EXPECT_EQ(ParagraphAt(FModel(), 0).ParagraphProperties()->SpacingBefore(), 0);
}

TEST_F(HtmlImporterTest, ClosingOutOfOrderKeepsTheInnerFormatting) {
  Load("<b><i>x</b>y</i>");
  EXPECT_EQ(Text(FModel()), u"xy");
  EXPECT_TRUE(RunWith(FModel(), u"x").FontBold());
  EXPECT_TRUE(RunWith(FModel(), u"x").FontItalic());
  EXPECT_FALSE(RunWith(FModel(), u"y").FontBold());
  EXPECT_TRUE(RunWith(FModel(), u"y").FontItalic());
}

TEST_F(HtmlImporterTest, HeadingsHaveTheirSizeWeightAndLevel) {
  const struct {
    std::string Tag;
    int32_t DoubleFontSize;
    int32_t OutlineLevel;
  } cases[] = {{"h1", 48, 1}, {"h3", 27, 3}, {"h6", 15, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tag);
    Load("<" + c.Tag + ">x</" + c.Tag + ">after");
    EXPECT_EQ(Text(FModel()), u"x\rafter");
    EXPECT_EQ(RunWith(FModel(), u"x").DoubleFontSize(), c.DoubleFontSize);
    EXPECT_TRUE(RunWith(FModel(), u"x").FontBold());
    EXPECT_EQ(ParagraphAt(FModel(), 0).ParagraphProperties()->OutlineLevel(), c.OutlineLevel);
    EXPECT_EQ(ParagraphAt(FModel(), 1).ParagraphProperties()->OutlineLevel(), 0);
    EXPECT_FALSE(RunWith(FModel(), u"after").FontBold());
  }
}

TEST_F(HtmlImporterTest, PreformattedTextIsMonospacedWithFixedTabs) {
  Load("<pre>a  b</pre><p>c");
  EXPECT_EQ(RunWith(FModel(), u"a  b").FontName(), u"Courier New");
  EXPECT_EQ(RunWith(FModel(), u"a  b").DoubleFontSize(), 20);
  const std::unique_ptr<TdxTabFormattingInfo> tabs = ParagraphAt(FModel(), 0).GetTabs();
  ASSERT_EQ(tabs->Count(), 15);
  EXPECT_EQ(tabs->GetItem(0).FPosition, 916);
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < tabs->Count(); ++i) positions.push_back(tabs->GetItem(i).FPosition);
  EXPECT_EQ(std::count(positions.begin(), positions.end(), 10992), 0);
  EXPECT_EQ(ParagraphAt(FModel(), ParagraphCount(FModel()) - 1).GetTabs()->Count(), 0);
  EXPECT_EQ(RunWith(FModel(), u"c").FontName(), u"Times New Roman");
}

TEST_F(HtmlImporterTest, LineBreaksFollowTheSubstituteOption) {
  const struct {
    TdxLineBreakSubstitute Substitute;
    String Expected;
  } cases[] = {
      {TdxLineBreakSubstitute::None,
       u"a\x000B"
       u"b"},
      {TdxLineBreakSubstitute::Space, u"a b"},
      {TdxLineBreakSubstitute::Paragraph, u"a\rb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Substitute));
    TdxHtmlDocumentImporterOptions options;
    options.SetLineBreakSubstitute(c.Substitute);
    Import("a<br>b", options);
    EXPECT_EQ(Text(FModel()), c.Expected);
  }
  // A line break right before a paragraph end leaves no empty line.
  Load("<p>a<br></p>b");
  EXPECT_EQ(Text(FModel()), u"a\rb");
}

TEST_F(HtmlImporterTest, FontSizesStepTheReadersScale) {
  Load("<font size=+2>a</font><big>b</big><font size=1>c</font><font size=+2147483647>d</font>");
  EXPECT_EQ(RunWith(FModel(), u"a").DoubleFontSize(), 36);
  EXPECT_EQ(RunWith(FModel(), u"b").DoubleFontSize(), 48);
  EXPECT_EQ(RunWith(FModel(), u"c").DoubleFontSize(), 15);
  // The scale ends at 7 however large the step.
  EXPECT_EQ(RunWith(FModel(), u"d").DoubleFontSize(), 72);
  Load("<font size=9>a</font><font size=0>b</font><font size=x>c</font>");
  EXPECT_EQ(RunWith(FModel(), u"a").DoubleFontSize(), 72);
  EXPECT_EQ(RunWith(FModel(), u"b").DoubleFontSize(), 15);
  EXPECT_EQ(RunWith(FModel(), u"c").DoubleFontSize(), 24);
}

TEST_F(HtmlImporterTest, TextLevelTags) {
  Load(
      "<q>x</q> <u>u</u> <s>s</s> <sub>d</sub> <sup>p</sup> <code>k</code> <tt>t</tt> "
      "<font face=' , Arial, Verdana' color=red>f</font>");
  EXPECT_EQ(Text(FModel()), u"\"x\" u s d p k t f");
  EXPECT_EQ(RunWith(FModel(), u"u").MergedCharacterFormatting().FontUnderlineType(),
            TdxRichEditUnderlineType::Single);
  EXPECT_EQ(RunWith(FModel(), u"s").MergedCharacterFormatting().FontStrikeoutType(),
            TdxRichEditStrikeoutType::Single);
  EXPECT_EQ(RunWith(FModel(), u"d").MergedCharacterFormatting().Script(),
            TdxCharacterFormattingScript::Subscript);
  EXPECT_EQ(RunWith(FModel(), u"p").MergedCharacterFormatting().Script(),
            TdxCharacterFormattingScript::Superscript);
  EXPECT_EQ(RunWith(FModel(), u"k").FontName(), u"Courier New");
  EXPECT_EQ(RunWith(FModel(), u"t").FontName(), u"Times New Roman");
  EXPECT_EQ(RunWith(FModel(), u"f").FontName(), u"Arial");
  EXPECT_EQ(RunWith(FModel(), u"f").ForeColor(), 0xFFFF0000u);
}

TEST_F(HtmlImporterTest, BodyColoursSetThePage) {
  Load("<body bgcolor=#00ff00 text=blue>a</body>");
  EXPECT_EQ(FModel().DocumentProperties()->PageBackColor(), 0xFF00FF00u);
  EXPECT_TRUE(FModel().DocumentProperties()->DisplayBackgroundShape());
  EXPECT_EQ(RunWith(FModel(), u"a").ForeColor(), 0xFF0000FFu);
}

TEST_F(HtmlImporterTest, EncodingByteOrderMarkThenMetaCharset) {
  const std::string word1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет" in windows-1251
  const std::string wordUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // and in UTF-8
  const String expected = u"\x041F\x0440\x0438\x0432\x0435\x0442";
  Load("\xEF\xBB\xBF<meta charset=windows-1251><p>" + wordUtf8);
  EXPECT_EQ(Text(FModel()), expected);
  Load("<meta http-equiv=Content-Type content='text/html; charset=windows-1251'><p>" + word1251);
  EXPECT_EQ(Text(FModel()), expected);
  Load("<meta charset=windows-1251><p>" + word1251);
  EXPECT_EQ(Text(FModel()), expected);
  TdxHtmlDocumentImporterOptions ignoring;
  ignoring.SetIgnoreMetaCharset(true);
  Import("<meta charset=windows-1251><p>" + wordUtf8, ignoring);
  EXPECT_EQ(Text(FModel()), expected);
}

TEST_F(HtmlImporterTest, SkippedContentLeavesNothing) {
  Load(
      "<title>T</title><script>alert('x')</script><iframe src=x>F</iframe>"
      "<p onclick='run()'>a<object>o</object><noscript>n</noscript><hr><button>b</button>");
  EXPECT_EQ(Text(FModel()), u"aonb");
  // A script that never closes takes the rest of the page with it.
  Load("a<script>b<p>c");
  EXPECT_EQ(Text(FModel()), u"a");
}

TEST_F(HtmlImporterTest, BlockTagsEndParagraphsAndSetTheirLayout) {
  Load("a</p>b<center>c</center>d<blockquote>q<blockquote>r</blockquote></blockquote>e");
  EXPECT_EQ(Text(FModel()), u"a\rb\rc\rd\rq\rr\re");
  using A = TdxRichEditParagraphAlignment;
  const struct {
    int32_t Paragraph;
    A Alignment;
    int32_t Indent;
  } expected[] = {{1, A::Left, 0},   {2, A::Center, 0},  {3, A::Left, 0},
                  {4, A::Left, 600}, {5, A::Left, 1200}, {6, A::Left, 0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.Paragraph);
    const TdxParagraphProperties& properties = *ParagraphAt(FModel(), e.Paragraph).ParagraphProperties();
    EXPECT_EQ(properties.Alignment(), e.Alignment);
    EXPECT_EQ(properties.LeftIndent(), e.Indent);
    EXPECT_EQ(properties.RightIndent(), e.Indent);
  }
}

TEST_F(HtmlImporterTest, SpacingRunsOfOfficePages) {
  Load("a<span style='mso-spacerun:yes'>&nbsp;&nbsp;</span>b<span>&nbsp;</span>c");
  EXPECT_EQ(Text(FModel()),
            u"a  b\x00A0"
            u"c");
}

TEST_F(HtmlImporterTest, FragmentMarksKeepTheirPositions) {
  TdxHtmlDocumentImporterOptions options;
  platform::MemoryStream stream(Bytes("<p>ab</p><p><!--StartFragment-->cd<!--EndFragment-->e"));
  TdxHtmlImporter importer(&FModel(), &options);
  importer.RegisterCommentMarksToCollectPositions({u"StartFragment", u"EndFragment"});
  EXPECT_ANY_THROW(importer.RegisterCommentMarksToCollectPositions({u"StartFragment"}));
  importer.Import(&stream);
  EXPECT_EQ(Text(FModel()), u"ab\rcde");
  EXPECT_EQ(importer.GetMarkPosition(u"StartFragment"), 2);  // the end of the paragraph before
  EXPECT_EQ(importer.GetMarkPosition(u"EndFragment"), 5);
  EXPECT_EQ(importer.GetMarkPosition(u"Other"), -1);
}

TEST_F(HtmlImporterTest, SpacesBetweenTextPieces) {
  Load("<p> a <b> b</b></p>");
  EXPECT_EQ(Text(FModel()), u"a b");
}

// Control characters, as bytes or references, are no text a browser shows: they do not reach the
// document, where each took a glyph's width and our DOCX could not hold it; a tab stays a tab in
// preformatted text.
TEST_F(HtmlImporterTest, ControlCharactersAreNoText) {
  const struct {
    const char* Html;
    String Expected;
  } cases[] = {
      {"<p>a\x07"
       "b</p>",
       u"ab"},
      {"<p>a&#7;b&#x1B;c</p>", u"abc"},
      {"<p><span>x\x01</span>\x1F"
       "y</p>",
       u"xy"},
      {"<pre>a\tb\x0E</pre>", u"a\tb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    Load(c.Html);
    EXPECT_EQ(Text(FModel()), c.Expected);
  }
}

TEST_F(HtmlImporterTest, OfficeParagraphsThroughTheirNamespace) {
  Load(
      "<html xmlns:o='urn:schemas-microsoft-com:office:office'><body><o:p>&nbsp;</o:p><o:p>x</o:p>"
      "<v:shape>y</v:shape>");
  EXPECT_EQ(Text(FModel()), u"\rx\ry");
}

TEST_F(HtmlImporterTest, HtmlFilesOpenThroughTheRegistries) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("html_open_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"page.html", "page.htm"}) {
    SCOPED_TRACE(name);
    std::ofstream(folder / name) << "<p><b>bold</b>";
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    LoadDocumentFromFile(model, platform::FromUtf8((folder / name).string()));
    EXPECT_EQ(Text(model), u"bold");
    EXPECT_TRUE(RunWith(model, u"bold").FontBold());
  }
  std::filesystem::remove_all(folder);
}

// A page can name any address or path for its style sheets; only a regular file inside the
// page's folder is read, and nothing is fetched or waited for.
TEST_F(HtmlImporterTest, LinkedStyleSheetsComeOnlyFromThePagesFolder) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("html_links_" + std::to_string(getpid()));
  const std::filesystem::path folder = root / "page";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "s.css") << "p { color: red }";
  std::ofstream(root / "x.css") << "outside";
  ASSERT_EQ(mkfifo((folder / "f.css").c_str(), 0600), 0);
  std::filesystem::create_symlink(root / "x.css", folder / "link.css");

  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));

  std::string page;
  for (const std::string& href :
       {"http://127.0.0.1:" + port + "/a.css", std::string("//127.0.0.1:") + port + "/b.css",
        std::string("/etc/passwd"), std::string("../x.css"), std::string("link.css"), std::string("f.css"),
        std::string("/dev/zero"), "file://" + (root / "x.css").string(), std::string("s.css")})
    page += "<link rel=stylesheet type=text/css href='" + href + "'>";
  page += "<link type=text/css media=print href=s.css><p>x";

  TdxHtmlDocumentImporterOptions options;
  options.SetSourceUri(platform::FromUtf8((folder / "page.html").string()));
  platform::MemoryStream stream(Bytes(page));
  TdxHtmlImporter importer(&FModel(), &options);
  importer.Import(&stream);
  EXPECT_EQ(importer.StyleSheetTexts(), std::vector<String>{u"p { color: red }"});
  EXPECT_EQ(Text(FModel()), u"x");
  EXPECT_LT(accept(listener, nullptr, nullptr), 0);  // nobody connected
  close(listener);
  std::filesystem::remove_all(root);
}

TEST_F(HtmlImporterTest, StyleElementsAreCollected) {
  TdxHtmlDocumentImporterOptions options;
  platform::MemoryStream stream(Bytes("<style><!-- p { color: red } --></style><p>a<style/>b</style>c"));
  TdxHtmlImporter importer(&FModel(), &options);
  importer.Import(&stream);
  EXPECT_EQ(importer.StyleSheetTexts(), (std::vector<String>{u" p { color: red } ", u"b"}));
  EXPECT_EQ(Text(FModel()), u"ac");
}

// A failed import closes the content bracket: the document is empty and takes the next load.
TEST_F(HtmlImporterTest, FailedImportLeavesAUsableEmptyDocument) {
  class TFailingStream : public platform::MemoryStream {
   public:
    using platform::MemoryStream::MemoryStream;
    int64_t Read(void*, int64_t) override { throw platform::Exception(u"read failed"); }
  };
  Load("<p>before");
  TFailingStream failing(Bytes("<p>x"));
  EXPECT_ANY_THROW(LoadDocument(FModel(), failing, TdxRichEditDocumentFormat::Html));
  EXPECT_FALSE(FModel().IsUpdateLocked());
  Load("<p>after");
  EXPECT_EQ(Text(FModel()), u"after");
}

// Hostile pages load in bounded time and memory and leave a usable document.
TEST_F(HtmlImporterTest, HostilePagesLoad) {
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += "<b>";
  nested += "deep";
  std::string nestedAll;
  for (int i = 0; i < 3000; ++i) nestedAll += "<i>x";
  std::string lessThan(1000000, '<');
  std::string badUtf8 = "<p>\xC3\x28 \xE2\x82 \xF0\x90\x28 \xFF\xFE\xFD";
  std::string nuls("<p>a\0b\0<\0b>c", 14);
  std::string tables;
  for (int i = 0; i < 5000; ++i) tables += "<table><tr><td>t";
  for (const std::string* page : {&nested, &nestedAll, &lessThan, &badUtf8, &nuls, &tables}) {
    SCOPED_TRACE(page->substr(0, 20));
    Load(*page);
    EXPECT_FALSE(FModel().IsUpdateLocked());
  }
  Load(nested);
  EXPECT_EQ(Text(FModel()), u"deep");
  EXPECT_TRUE(RunWith(FModel(), u"deep").FontBold());
  Load(nestedAll);
  EXPECT_EQ(Text(FModel()).size(), 3000u);
}

// The page's html element (made up when the page has none) takes the first of the 2,000 places.
TEST_F(HtmlImporterTest, OpenTagsPastTheNestingLimitAreDropped) {
  const struct {
    int Depth;
    bool Italic;
  } cases[] = {{1998, true}, {1999, false}, {5000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Depth);
    std::string page;
    for (int i = 0; i < c.Depth; ++i) page += "<b>";
    Load(page + "<i>x</i>y");
    EXPECT_EQ(Text(FModel()), u"xy");
    EXPECT_TRUE(RunWith(FModel(), u"x").FontBold());
    EXPECT_EQ(RunWith(FModel(), u"x").FontItalic(), c.Italic);
    EXPECT_FALSE(RunWith(FModel(), u"y").FontItalic());
  }
}

TEST_F(HtmlImporterTest, EveryTruncationOfAPageLoads) {
  const std::string page =
      "<!DOCTYPE html><html xmlns:o='urn:schemas-microsoft-com:office:office'><head><title>t</title>"
      "<meta charset=utf-8><style>p{color:red}</style><script>if(a<b)x</script></head>"
      "<body bgcolor=#abc text=red><h1 align=center>H</h1><p class='a b' id=x>p &amp; &#150; &copy"
      "<b>b<i>i</b>j</i><br/><font size=+2 face=Arial>f</font><pre>a\n  b</pre><q>q</q>"
      "<table><caption>c</caption><tr><td>1<td>2</tr>x<tbody><tr><th>3</table><o:p>&nbsp;</o:p>"
      "<blockquote><center>c</center></blockquote><!-- end --></body></html>";
  for (const size_t length : StructuralCutLengths(page, "<>&;='\"/")) {
    SCOPED_TRACE(length);
    Load(page.substr(0, length));
    EXPECT_FALSE(FModel().IsUpdateLocked());
  }
}

// Random pages from a small alphabet of markup pieces: none crashes or hangs, and loading the
// same page twice gives the same text.
TEST_F(HtmlImporterTest, RandomPagesLoadTheSameEachTime) {
  const char* pieces[] = {"<p>",
                          "</p>",
                          "<b>",
                          "</b>",
                          "<table>",
                          "</table>",
                          "<tr>",
                          "<td>",
                          "</td>",
                          "x",
                          " ",
                          "&amp;",
                          "<br>",
                          "<pre>",
                          "\n",
                          "</pre>",
                          "<!--",
                          "-->",
                          "<script>",
                          "</script>",
                          "<q>",
                          "</q>",
                          "<",
                          "<h2>",
                          "<caption>",
                          "<tbody>",
                          "</tbody>",
                          "'",
                          "\"",
                          "=",
                          "<font size=-3>",
                          "<center>",
                          "<img src=x.png>",
                          "<img align=left width=5 src='data:image/png;base64,AAAA'/>",
                          "<img align=right style='float:none'>",
                          "<map>",
                          "<area href=x>",
                          "</map>",
                          "<a name=m>",
                          "</a>",
                          "<li>"};
  std::mt19937 random(89);
  for (int round = 0; round < 200; ++round) {
    std::string page;
    const int count = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < count; ++i)
      page += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
    SCOPED_TRACE(page);
    Load(page);
    const String first = Text(FModel());
    ExpectTablesConsistent(static_cast<TdxPieceTable&>(*FModel().MainPieceTable()));
    Load(page);
    EXPECT_EQ(Text(FModel()), first);
  }
}

}  // namespace
