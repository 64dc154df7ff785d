#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/CharacterStyle.h"

namespace {

struct AnchorLink {
  std::string Address;
  std::string Anchor;
  std::string Text;
};

class HtmlAnchorTagsTest : public TdxHtmlPageTest {
 protected:
  TdxPieceTable& Main() const { return static_cast<TdxPieceTable&>(*FModel->MainPieceTable()); }

  // Each hyperlink with the text of its result.
  std::vector<AnchorLink> Links() const {
    std::vector<AnchorLink> links;
    TdxPieceTable& main = Main();
    for (int32_t f = 0; f < main.Fields().Count(); ++f) {
      const TdxField& field = *main.Fields()[f];
      const TdxHyperlinkInfo& info = main.GetHyperlinkInfo(field);
      String text;
      for (int32_t r = field.Result().Start(); r < field.Result().End(); ++r) text += main.GetRunText(r);
      links.push_back(
          {platform::ToUtf8(info.NavigateUri()), platform::ToUtf8(info.Anchor()), platform::ToUtf8(text)});
    }
    return links;
  }

  // The visible text: field codes and field ends left out.
  std::string Visible() const {
    TdxPieceTable& main = Main();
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
    if (!text.empty() && text.back() == u'\r') text.pop_back();  // the last paragraph's mark
    return platform::ToUtf8(text);
  }
};

}  // namespace

TEST_F(HtmlAnchorTagsTest, HrefsGiveAddressesAndBookmarkTargets) {
  const struct {
    std::string Page;
    std::vector<std::pair<std::string, std::string>> Links;  // address, anchor
    std::string Text;
  } cases[] = {
      {"<a href=\"#sec\">t</a>", {{"", "sec"}}, "t"},
      {"<a href=\"###sec\">t</a>", {{"", "sec"}}, "t"},
      {"<a href=\"http://h/p#f\">t</a>", {{"http://h/p", "f"}}, "t"},
      {"<a href=\"http://h/p\">t</a> after", {{"http://h/p", ""}}, "t after"},
      {"<a href=\"u\"></a>x", {}, "x"},
      {"<a href=\"javascript:alert(1)\">t</a>", {}, "t"},
      {"<a href=\" JavaScript:alert(1)\">t</a>", {}, "t"},
      {"<a href=\"java\tscript:alert(1)\">t</a>", {}, "t"},
      {"<a href=\"vbscript:x\">t</a>", {}, "t"},
      {"<a href=\"data:text/html,x\">t</a>", {}, "t"},
      {"<a href=\"http://a\">one<a href=\"http://b\">two</a>",
       {{"http://a", ""}, {"http://b", ""}},
       "onetwo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    const std::vector<AnchorLink> links = Links();
    ASSERT_EQ(links.size(), c.Links.size());
    for (size_t i = 0; i < links.size(); ++i) {
      EXPECT_EQ(links[i].Address, c.Links[i].first);
      EXPECT_EQ(links[i].Anchor, c.Links[i].second);
    }
    EXPECT_EQ(Visible(), c.Text);
  }
}

TEST_F(HtmlAnchorTagsTest, NamesAndIdsMakeBookmarks) {
  Load("<a name=Intro href=\"#x\">ab</a>c");
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  const TdxBookmark& named = *Main().Bookmarks()->GetItem(0);
  EXPECT_EQ(platform::ToUtf8(named.Name()), "Intro");
  EXPECT_EQ(Links().size(), 1u);
  EXPECT_EQ(Links()[0].Text, "ab");
  // The bookmark covers the link and nothing after it.
  EXPECT_EQ(Main().GetPlainText(named.End(), 1), u"c");

  Load("<a id=top>ab</a>");
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  EXPECT_EQ(platform::ToUtf8(Main().Bookmarks()->GetItem(0)->Name()), "TOP");
  EXPECT_EQ(Main().GetPlainText(Main().Bookmarks()->GetItem(0)->Start(), 2), u"ab");

  Load("<p>text</p><a id=\"top\"/>");
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  const TdxBookmark& empty = *Main().Bookmarks()->GetItem(0);
  EXPECT_EQ(platform::ToUtf8(empty.Name()), "TOP");
  EXPECT_EQ(empty.Start(), empty.End());
  // After all the text.
  EXPECT_GE(empty.Start(), 4);
  EXPECT_LE(empty.Start(), Main().DocumentEndLogPosition() + 1);
  EXPECT_TRUE(Links().empty());

  Load("<a name=only/>x");
  EXPECT_EQ(Main().Bookmarks()->Count(), 0);
}

TEST_F(HtmlAnchorTagsTest, LinksAcrossParagraphsAndTruncatedPagesLoad) {
  Load("<a href=\"http://a\">one<p>two</p>three</a>four");
  EXPECT_EQ(Visible().find("four") != std::string::npos, true);
  const std::string page = "<p><a name=n href=\"http://h/#f\" title=t>x<b>y</b></a><a id=i/><a href=#>z</a>";
  for (size_t n = 0; n <= page.size(); ++n) Load(page.substr(0, n));
}

TEST_F(HtmlAnchorTagsTest, BaseSetsTheReadersBaseAddressOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"<base href=\"http://h/a%20b/\"><a href=\"x\">t</a>", "http://h/a b/"},
      {"<base><p>t", ""},
      {"<base target=_top><p>t", ""},
  };
  for (const auto& [page, base] : cases) {
    SCOPED_TRACE(page);
    TdxHtmlDocumentImporterOptions options;
    std::vector<uint8_t> bytes(page.begin(), page.end());
    platform::MemoryStream stream(bytes);
    TdxHtmlImporter importer(FModel.get(), &options);
    importer.Import(&stream);
    EXPECT_EQ(platform::ToUtf8(importer.BaseUri()), base);
    EXPECT_TRUE(importer.AbsoluteBaseUri().empty());
  }
}

TEST_F(HtmlAnchorTagsTest, LinkTextTakesTheHyperlinkStyleAndWhatFollowsDoesNot) {
  Load("<a href=\"http://h\">link</a>plain");
  TdxPieceTable& main = Main();
  ASSERT_EQ(main.Fields().Count(), 1);
  const TdxField& field = *main.Fields()[0];
  for (int32_t r = field.Result().Start(); r < field.Result().End(); ++r)
    EXPECT_EQ(main.Runs()->GetItem(r)->CharacterStyleIndex(),
              TdxCharacterStyleCollection::HyperlinkStyleIndex);
  const int32_t last = main.Runs()->Count() - 1;
  for (int32_t r = field.Result().End() + 1; r <= last; ++r) {
    SCOPED_TRACE(r);
    EXPECT_NE(main.Runs()->GetItem(r)->CharacterStyleIndex(),
              TdxCharacterStyleCollection::HyperlinkStyleIndex);
  }
}
