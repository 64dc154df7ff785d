/*
 * Loads small HTML pages through the fixture and checks the character and paragraph formatting
 * that their style sheets and style attributes leave in the document model. Tests find their
 * target by text: a lookup scans the main piece table's runs for a marker such as "x", and the
 * paragraph lookup goes through that run. Since the first match wins, a marker must not occur
 * earlier in the page, and repeated loads in one test rely on each page replacing the last. The
 * remaining tests cover unit conversion, oversized or cut-off input, the limit on rules and the
 * sharing of font names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlStyleApplication.h"
#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/ParagraphProperties.h"

namespace {

class HtmlStyleApplicationTest : public TdxHtmlPageTest {
 protected:
  // The first run whose text holds AText.
  TdxTextRunBase& Run(const std::string& AText) {
    const TdxSimplePieceTable& table = *FModel->MainPieceTable();
    const String text = platform::FromUtf8(AText);
    for (int32_t i = 0; i < table.Runs()->Count(); ++i)
      if (table.GetRunText(i).find(text) != String::npos) return *table.Runs()->GetItem(i);
    // ADD_FAILURE records the failure without leaving the function, so the first run is returned
    // to give callers a valid reference; later expectations in that test then describe the wrong
    // run.
    ADD_FAILURE() << "no run with " << AText;
    return *table.Runs()->GetItem(0);
  }

  TdxSimpleParagraph& ParagraphOf(const std::string& AText) { return *Run(AText).SimpleParagraph(); }
};

// Opaque colours with alpha in the top byte. CSS "green" is 0x008000, half intensity, not
// 0x00FF00.
constexpr TdxAlphaColor kStyleRed = 0xFFFF0000;
constexpr TdxAlphaColor kStyleBlue = 0xFF0000FF;
constexpr TdxAlphaColor kStyleGreen = 0xFF008000;

}  // namespace

// An id beats an element with a class, which beats a class alone, whatever the order; order
// decides only between equals. The ".C" case expects class names to match without regard to case.
TEST_F(HtmlStyleApplicationTest, LaterAndMoreSpecificRulesWinAndTheStyleAttributeWinsOverAll) {
  const struct {
    std::string Page;
    TdxAlphaColor Color;
  } cases[] = {
      {"<style>.c { color: red } .c { color: blue }</style><p class=c>x</p>", kStyleBlue},
      {"<style>p.c { color: red } .c { color: blue }</style><p class=c>x</p>", kStyleRed},
      {"<style>#i { color: green } p.c { color: red }</style><p class=c id=i>x</p>", kStyleGreen},
      {"<style>.c { color: red }</style><p class=c style='color: blue'>x</p>", kStyleBlue},
      {"<style>.C { color: red }</style><p class=c>x</p>", kStyleRed},
      {"<p style='color: green'>x</p>", kStyleGreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    EXPECT_EQ(Run("x").ForeColor(), c.Color);
  }
}

// A blank accepts any ancestor, while ">" needs the direct parent: "div > span" fails here because
// the p stands between them.
TEST_F(HtmlStyleApplicationTest, SelectorsMatchThePlaceAmongTheOpenTags) {
  const struct {
    std::string Rule;
    std::string Body;
    bool Bold;
  } cases[] = {
      {"div span", "<div><p><span>x</span></p></div>", true},
      {"div > span", "<div><p><span>x</span></p></div>", false},
      {"p > span", "<div><p><span>x</span></p></div>", true},
      {"table span", "<div><span>x</span></div>", false},
      {"span:hover", "<span>x</span>", false},
      {"h1 + span", "<span>x</span>", true},
      {"span[title]", "<span title=t>x</span>", true},
      {"span[title^=AB]", "<span title=abc>x</span>", true},
      {"span[title$=C]", "<span title=abc>x</span>", false},
      {"span[title=abc]", "<span>x</span>", false},
      {"*", "<span>x</span>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule + " on " + c.Body);
    Load("<style>" + c.Rule + " { font-weight: bold }</style>" + c.Body);
    EXPECT_EQ(Run("x").FontBold(), c.Bold);
  }
}

// Lengths in em use the element's own new size, not the inherited one: 150% of 12pt is 18pt (36
// half-points), so 2em is 36pt, or 720 twips. The inherited size would give 480.
TEST_F(HtmlStyleApplicationTest, RelativeLengthsFollowTheNewFontSizeAndThePage) {
  Load("<p style='font-size: 12pt'><span style='font-size: 150%; margin-left: 2em'>x</span></p>");
  EXPECT_EQ(Run("x").DoubleFontSize(), 36);
  Load("<div style='font-size: 12pt'><p style='font-size: 150%; margin-left: 2em'>x</p></div>");
  EXPECT_EQ(Run("x").DoubleFontSize(), 36);
  EXPECT_EQ(ParagraphOf("x").ParagraphProperties()->LeftIndent(), 720);
  Load("<p style='margin-left: 10%'>x</p>");
  const int32_t pageWidth = FModel->Sections()->Last()->Page()->Width();
  // With a width of zero the percentage check below would pass without proving anything.
  ASSERT_GT(pageWidth, 0);
  // Adding 5 before dividing rounds to the nearest unit: a width of 11906 gives 1191, not 1190.
  EXPECT_EQ(ParagraphOf("x").ParagraphProperties()->LeftIndent(), (pageWidth + 5) / 10);
  Load("<p style='line-height: 150%'>x</p>");
  EXPECT_EQ(ParagraphOf("x").ParagraphProperties()->LineSpacingType(),
            TdxRichEditParagraphLineSpacing::Sesquialteral);
}

TEST_F(HtmlStyleApplicationTest, RelativeWidthsGiveModelUnitsOrFiftieths) {
  // No page is loaded in this test; the converter comes from the model the fixture already holds.
  const TdxDocumentModelUnitConverter& converter = *FModel->UnitConverter();
  const TdxWidthUnitInfo em = TdxTagBaseHelper::GetRelativeWidth(converter, u"em", 12, 24, 2);
  EXPECT_EQ(em.Type(), TdxWidthUnitType::ModelUnits);
  // 2em at 12 points is 24 points, at 20 twips each 480.
  EXPECT_EQ(em.Value(), 480);
  const TdxWidthUnitInfo percent = TdxTagBaseHelper::GetRelativeWidth(converter, u"%", 12, 24, 50);
  EXPECT_EQ(percent.Type(), TdxWidthUnitType::FiftiethsOfPercent);
  // 50 percent times 50 fiftieths; a unit the function does not convert, as "vw" below, yields
  // Nil.
  EXPECT_EQ(percent.Value(), 2500);
  EXPECT_EQ(TdxTagBaseHelper::GetRelativeWidth(converter, u"vw", 12, 24, 5).Type(), TdxWidthUnitType::Nil);
}

TEST_F(HtmlStyleApplicationTest, HostileStylesLoadAndKeepTheText) {
  std::string big = "<p style='color: ";
  big.append(1 << 20, 'r');
  big += "'>x</p><style>";
  // Only the rule for c7 matches the b element further down; its margin, like the sizes in that
  // element's style, is far beyond the integer range.
  for (int i = 0; i < 2000; ++i) big += "p span.c" + std::to_string(i) + " > b { margin: 1e30em }";
  big +=
      "</style><p><span class=c7><b style='font-size: 1e30em; width: 1e30%; margin-left: "
      "-1e30%'>y</b></span>";
  Load(big);
  // Compares addresses: the two texts must lie in different paragraphs of the same model.
  EXPECT_NE(&ParagraphOf("y"), &ParagraphOf("x"));
  EXPECT_GE(Run("y").DoubleFontSize(), 1);
  // Every truncation of a styled page loads.
  const std::string page =
      "<style>p.c{color:red;font:italic 12px/30px serif} div>p{margin:1em 2%}</style>"
      "<div><p class=c style=\"text-indent:-1em;border:1px solid rgb(1,2,3)\">a<span "
      "style='font-size:150%'>b";
  // Runs from the empty page to the whole one, so cuts fall inside selectors, declarations, tags
  // and quoted values.
  for (size_t n = 0; n <= page.size(); ++n) Load(page.substr(0, n));
}

TEST_F(HtmlStyleApplicationTest, RulesPastTheCapAreDropped) {
  std::string sheet = "<style>";
  // These rules fill the limit exactly, which makes ".last" the first one over it; n0 shows that
  // earlier rules still apply.
  for (size_t i = 0; i < TdxHtmlImporter::MaxCssElements; ++i)
    sheet += ".n" + std::to_string(i) + "{color:red}";
  Load(sheet + ".last{font-weight:bold}</style><p class=last>x</p><p class=n0>y</p>");
  EXPECT_FALSE(Run("x").FontBold());
  EXPECT_EQ(Run("y").ForeColor(), kStyleRed);
}

// Every element a class formats shares the class's font name, whatever else it sets: a long
// family is kept once, not once per span, and names that differ only in case are one font that keeps each
// class's text.
TEST_F(HtmlStyleApplicationTest, ElementsOfAClassShareItsFontName) {
  const std::string upper(5000, 'F'), lower(5000, 'f');
  // Differs from the first name only in its last character, so comparing a shortened prefix would
  // confuse the two.
  const std::string other = std::string(4999, 'F') + "G";
  std::string page = "<style>.a{font-family:\"" + upper + "\"} .b{font-family:'" + other +
                     "'} .c{font-family:" + lower + "; font-weight:bold}</style><p>";
  // Each span in a size of its own, so that no two runs share their formatting.
  for (int i = 0; i < 10; ++i)
    page += "<span class=a style='font-size:" + std::to_string(10 + i) + "pt'>x" + std::to_string(i) +
            "</span><span class=b>y</span>";
  Load(page + "<span class=c>z</span></p>");
  const TdxSharedFontName& first = Run("x0").MergedCharacterFormatting().SharedFontName();
  ASSERT_TRUE(first);
  EXPECT_EQ(platform::ToUtf8(first->Text()), upper);
  EXPECT_EQ(platform::ToUtf8(Run("y").MergedCharacterFormatting().FontNameRef()), other);
  for (int i = 1; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Compares the shared handles, not the text, so an equal copy of the name would fail.
    EXPECT_EQ(Run("x" + std::to_string(i)).MergedCharacterFormatting().SharedFontName(), first);
  }
  const TdxCharacterFormattingInfo& bold = Run("z").MergedCharacterFormatting();
  EXPECT_EQ(platform::ToUtf8(bold.FontNameRef()), lower);
  EXPECT_TRUE(TdxFontName::SameFont(bold.SharedFontName().get(), first.get()));
}
