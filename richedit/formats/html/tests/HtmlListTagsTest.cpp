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
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"

namespace {

struct ListItemView {
  std::string Text;    // the paragraph's text without its mark
  std::string Number;  // what the list shows before it; empty outside lists
  std::string Font;    // the font of the number or bullet
  int32_t Level = -1;
};

class HtmlListTagsTest : public TdxHtmlPageTest {
 protected:
  std::vector<ListItemView> Items() const {
    std::vector<ListItemView> items;
    auto& table = static_cast<TdxPieceTable&>(*FModel->MainPieceTable());
    for (int32_t i = 0; i < table.Paragraphs()->Count(); ++i) {
      const TdxParagraph& paragraph = *table.Paragraphs()->GetItem(i);
      ListItemView view;
      String text = table.GetPlainText(paragraph.LogPosition(), paragraph.Length());
      if (!text.empty() && text.back() == u'\r') text.pop_back();
      view.Text = platform::ToUtf8(text);
      if (paragraph.IsInList()) {
        view.Number = platform::ToUtf8(paragraph.GetNumberingListText());
        view.Level = paragraph.GetListLevelIndex();
        const TdxAbstractNumberingList& list =
            *FModel->AbstractNumberingLists()->GetItem(paragraph.GetAbstractNumberingListIndex());
        view.Font = platform::ToUtf8(list.Levels().GetItem(view.Level)->CharacterProperties()->FontName());
      }
      items.push_back(view);
    }
    return items;
  }
};

std::vector<std::string> Numbers(const std::vector<ListItemView>& AItems) {
  std::vector<std::string> numbers;
  for (const ListItemView& item : AItems)
    if (!item.Text.empty()) numbers.push_back(item.Number);
  return numbers;
}

}  // namespace

TEST_F(HtmlListTagsTest, NumberTypesStartsAndValues) {
  const struct {
    std::string Page;
    std::vector<std::string> Numbers;
  } cases[] = {
      {"<ol type=A><li>a<li>b<li>c</ol>", {"A.", "B.", "C."}},
      {"<ol type=i><li>a<li>b<li>c</ol>", {"i.", "ii.", "iii."}},
      {"<ol type=01><li>a<li>b</ol>", {"1.", "2."}},
      {"<ol start=5><li>a<li>b</ol>", {"5.", "6."}},
      {"<ol start=x><li>a<li>b</ol>", {"1.", "2."}},
      {"<ol start=-3><li>a<li>b</ol>", {"1.", "2."}},
      {"<ol><li>a<li>b<li value=10>c<li>d</ol>", {"1.", "2.", "10.", "11."}},
      {"<ol><li>a<li value=x>b</ol>", {"1.", "2."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    EXPECT_EQ(Numbers(Items()), c.Numbers);
  }
}

TEST_F(HtmlListTagsTest, BulletsFollowTheDepth) {
  Load("<ul><li>a<ul><li>b<ul><li>c<ul><li>d</ul></ul></ul></ul>");
  const std::vector<ListItemView> items = Items();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"\u00B7", "Symbol"}, {"o", "Courier New"}, {"\u00A7", "Wingdings"}, {"\u00B7", "Symbol"}};
  std::vector<std::pair<std::string, std::string>> got;
  for (const ListItemView& item : items)
    if (!item.Text.empty()) got.push_back({item.Number, item.Font});
  EXPECT_EQ(got, expected);
  for (size_t i = 0; i < items.size() && i < 4; ++i) EXPECT_EQ(items[i].Level, static_cast<int32_t>(i));
}

TEST_F(HtmlListTagsTest, ItemsOutsideListsAndEmptyItems) {
  Load("<li>x</li>");
  const std::vector<ListItemView> outside = Items();
  ASSERT_FALSE(outside.empty());
  EXPECT_EQ(outside[0].Text, "\u2022  x");
  EXPECT_TRUE(outside[0].Number.empty());
  Load("<ol><li><li>b</ol>");
  const std::vector<ListItemView> items = Items();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0].Number, "1.");
  EXPECT_EQ(items[0].Text, "");
  EXPECT_EQ(items[1].Number, "2.");
  EXPECT_EQ(items[1].Text, "b");
}

TEST_F(HtmlListTagsTest, DeepAndTruncatedListsLoad) {
  std::string deep;
  for (int i = 0; i < 20; ++i) deep += "<ul><li>" + std::to_string(i);
  Load(deep);
  for (const ListItemView& item : Items()) EXPECT_LE(item.Level, 8);
  const std::string page = "<ol type=a start=3><li value=7>x<ul><li type=square>y</ul><li>z</ol><li>w";
  for (size_t n = 0; n <= page.size(); ++n) Load(page.substr(0, n));
}

TEST_F(HtmlListTagsTest, DefinitionListsStayInTheParagraphFlow) {
  Load("<p>a<dl><dt>t<dd style='font-weight:bold'>d</dl>b</p>");
  const std::vector<ListItemView> items = Items();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].Text, "atdb");
  EXPECT_TRUE(items[0].Number.empty());
  const TdxSimplePieceTable& table = *FModel->MainPieceTable();
  for (int32_t r = 0; r < table.Runs()->Count(); ++r) {
    const String text = table.GetRunText(r);
    if (text == u"d") {
      EXPECT_TRUE(table.Runs()->GetItem(r)->FontBold());
    } else if (text == u"b") {
      EXPECT_FALSE(table.Runs()->GetItem(r)->FontBold());
    }
  }
}

// The list part of a style rule or a style attribute sets the number format of the list.
TEST_F(HtmlListTagsTest, StyleRulesSetTheListFormat) {
  const struct {
    std::string Page;
    std::vector<std::string> Numbers;
  } cases[] = {
      {"<style>ol { list-style-type: upper-alpha }</style><ol><li>a<li>b</ol>", {"A.", "B."}},
      {"<ol style='list-style-type: lower-roman'><li>a<li>b<li>c</ol>", {"i.", "ii.", "iii."}},
      {"<style>.r { list-style-type: upper-roman }</style><ol type=a class=r><li>a<li>b</ol>", {"I.", "II."}},
      {"<style>ol { list-style-type: nonsense }</style><ol type=A><li>a<li>b</ol>", {"A.", "B."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    EXPECT_EQ(Numbers(Items()), c.Numbers);
  }
}
