#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/html/HtmlCssParser.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

String U(const std::string& AText) { return platform::FromUtf8(AText); }

struct LengthCase {
  std::string Text;
  float Dpi;
  bool Success;
  bool Valid;
  float Points;
  std::string RelativeUnit;
};

class HtmlCssParserTest : public ::testing::Test {
 protected:
  TdxDocumentModel FDocument;

  void SetUp() override { ASSERT_EQ(FDocument.UnitConverter()->ScreenDpi(), 96.0f); }

  // The properties of a style attribute; an attribute that sets nothing gives an empty set.
  std::unique_ptr<TdxCssElementList> Style(const std::string& AText) {
    TdxCssParser parser(&FDocument);
    std::optional<TdxCssElementList> elements = parser.ParseAttribute(U(AText));
    auto result = std::make_unique<TdxCssElementList>();
    if (elements) *result = std::move(*elements);
    return result;
  }

  int32_t Twips(float APoints) const {
    return HtmlCssValues::RoundToInt32(FDocument.UnitConverter()->PointsToModelUnitsF(APoints));
  }
};

const TdxCssProperties& Only(const TdxCssElementList& AList) {
  EXPECT_EQ(AList.size(), 1u);
  return AList.front()->Properties();
}

bool CharacterUses(const TdxCssProperties& AProperties, TdxRichEditUsedCharacterFormattingOption AOption) {
  return AProperties.CssCharacterProperties().Options().GetValue(AOption);
}

}  // namespace

TEST(HtmlCssLengthTest, UnitsConvertToPointsOrRelativeAmounts) {
  const LengthCase cases[] = {
      {"12px", 96, true, true, 9, ""},       {"12px", 120, true, true, 7.2f, ""},
      {"12px", 0, true, true, 0, ""},        {"1in", 96, true, true, 72, ""},
      {"2.54cm", 96, true, true, 72, ""},    {"25.4mm", 96, true, true, 72, ""},
      {"6pc", 96, true, true, 72, ""},       {"12pt", 96, true, true, 12, ""},
      {"12", 96, true, true, 12, ""},        {"12vh", 96, true, true, 12, ""},
      {"1.5em", 96, true, true, 150, "em"},  {"0.5ex", 96, true, true, 25, "ex"},
      {"2rem", 96, true, true, 200, "rem"},  {"50%", 96, true, true, 50, "%"},
      {"", 96, false, false, 0, ""},         {"abc", 96, true, false, 0, ""},
      {"12px/1.5", 96, false, false, 0, ""}, {"1.5EM", 96, true, true, 150, "em"},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.Text + " at " + std::to_string(c.Dpi));
    const TdxLengthValueParser length(U(c.Text), c.Dpi);
    EXPECT_EQ(length.Success(), c.Success);
    EXPECT_EQ(length.IsDigit(), c.Valid);
    EXPECT_NEAR(length.PointsValue(), c.Points, 1e-4);
    EXPECT_EQ(platform::ToUtf8(length.RelativeUnit()), c.RelativeUnit);
    EXPECT_EQ(length.IsRelativeUnit(), !c.RelativeUnit.empty());
  }
  EXPECT_EQ(platform::ToUtf8(TdxLengthValueParser(u"abc", 96).Unit()), "abc");
}

TEST(HtmlCssLengthTest, UnitTypesIgnoreCaseAndBlanks) {
  EXPECT_EQ(TdxLengthValueParser::GetUnitType(u" px "), TdxLengthValueParser::TUnit::PX);
  EXPECT_EQ(TdxLengthValueParser::GetUnitType(u"Pt"), TdxLengthValueParser::TUnit::PT);
  EXPECT_EQ(TdxLengthValueParser::GetUnitType(u"pT"), TdxLengthValueParser::TUnit::PT);
  EXPECT_EQ(TdxLengthValueParser::GetUnitType(u"xy"), TdxLengthValueParser::TUnit::None);
  EXPECT_EQ(TdxLengthValueParser::GetUnitType(u""), TdxLengthValueParser::TUnit::None);
}

TEST(HtmlCssColorTest, NamedColoursWinInAnyCaseThenTheOtherForms) {
  EXPECT_EQ(HtmlCssValues::CssColorNameCount(), 148);
  const std::pair<std::string, TdxAlphaColor> cases[] = {
      {"RED", 0xFFFF0000},
      {"red", 0xFFFF0000},
      {"Red", 0xFFFF0000},
      {"rebeccapurple", 0xFF663399},
      {"DarkSeaGreen", 0xFF8FBC8F},
      {"#00ff00", 0xFF00FF00},
      {"rgb(0, 0, 255)", 0xFF0000FF},
      {"nosuchcolour", 0},
      {"", 0},
  };
  for (const auto& [text, color] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(HtmlCssValues::GetCssColor(U(text)), color);
  }
  for (const char* name :
       {"gray", "darkgray", "dimgray", "lightgray", "slategray", "darkslategray", "lightslategray"}) {
    std::string grey = name;
    grey.replace(grey.find("gray"), 4, "grey");
    SCOPED_TRACE(name);
    EXPECT_NE(HtmlCssValues::GetCssColor(U(name)), 0u);
    EXPECT_EQ(HtmlCssValues::GetCssColor(U(name)), HtmlCssValues::GetCssColor(U(grey)));
  }
}

TEST_F(HtmlCssParserTest, FontFamiliesTrimQuotesMapGenericsAndStopAtAnInstalledOne) {
  // The test run's font configuration: serif, sans-serif and monospace are the DejaVu faces,
  // Times New Roman and Arial the metric-compatible Liberation faces; Verdana has none.
  const std::string serif = platform::ToUtf8(platform::MatchFontFamily(u"serif"));
  const std::string mono = platform::ToUtf8(platform::MatchFontFamily(u"monospace"));
  ASSERT_EQ(serif, "DejaVu Serif");
  ASSERT_EQ(mono, "DejaVu Sans Mono");
  const struct {
    bool GivenList;  // with the list {Verdana}, else the font configuration
    std::string Style;
    std::string Font;
  } cases[] = {
      {true, "font-family: 'Times New Roman'", "Times New Roman"},
      {true, "font-family: SERIF", serif},
      {true, "font-family: monospace", mono},
      {true, "font-family: NotInstalled, verdana, Arial", "verdana"},
      {true, "font-family: NotInstalled, AlsoMissing", "AlsoMissing"},
      {false, "font-family: 'Times New Roman', serif", "Times New Roman"},
      {false, "font-family: NotInstalled, serif", serif},
      {false, "font-family: Verdana, Arial, sans-serif", "Arial"},
      {false, "font-family: Verdana, monospace", mono},
      {false, "font-family: 'DejaVu Sans', serif", "DejaVu Sans"},
      {false, "font-family: NotInstalled, AlsoMissing", "AlsoMissing"},
  };
  for (const auto& [given, style, font] : cases) {
    SCOPED_TRACE(style);
    if (given)
      TdxHtmlInstalledFonts::SetFontNames({u"Verdana"});
    else
      TdxHtmlInstalledFonts::ClearFontNames();
    auto list = Style(style);
    EXPECT_EQ(platform::ToUtf8(Only(*list).CssCharacterProperties().FontName()), font);
  }
  TdxHtmlInstalledFonts::ClearFontNames();
}

TEST_F(HtmlCssParserTest, FontShorthandReadsItsPartsInOrderAndNeedsASize) {
  {
    auto list = Style("font: italic bold 12px/30px Georgia");
    const TdxCssProperties& p = Only(*list);
    EXPECT_TRUE(p.CssCharacterProperties().FontItalic());
    EXPECT_TRUE(p.CssCharacterProperties().FontBold());
    EXPECT_EQ(p.CssCharacterProperties().DoubleFontSize(), 18);
    EXPECT_EQ(p.CssParagraphProperties().LineSpacingType(), TdxRichEditParagraphLineSpacing::AtLeast);
    EXPECT_FLOAT_EQ(p.CssParagraphProperties().LineSpacing(), 450);
    EXPECT_EQ(platform::ToUtf8(p.CssCharacterProperties().FontName()), "Georgia");
  }
  EXPECT_TRUE(Style("font: Arial")->empty());
  {
    // Weight came after style, so a later style ends the shorthand as a size that does not read.
    auto list = Style("font: bold italic 12px Arial");
    const TdxCssProperties& p = Only(*list);
    EXPECT_TRUE(p.CssCharacterProperties().FontBold());
    EXPECT_FALSE(CharacterUses(p, TdxRichEditUsedCharacterFormattingOption::UseFontItalic));
    EXPECT_FALSE(CharacterUses(p, TdxRichEditUsedCharacterFormattingOption::UseDoubleFontSize));
  }
  {
    auto list = Style("font: 10pt Times New Roman");
    const TdxCssProperties& p = Only(*list);
    EXPECT_EQ(p.CssCharacterProperties().DoubleFontSize(), 20);
    EXPECT_EQ(platform::ToUtf8(p.CssCharacterProperties().FontName()), "Times New Roman");
  }
}

TEST_F(HtmlCssParserTest, FontSizesFromKeywordsAndLengths) {
  const std::pair<std::string, int32_t> cases[] = {
      {"font-size: larger", 27},   {"font-size: medium", 27},         {"font-size: small", 24},
      {"font-size: xx-large", 72}, {"font-size: 12px", 18},           {"font-size: 1.5em", 300},
      {"font-size: 150%", 300},    {"font-size: 99999999pt", 0xFFFF},
  };
  for (const auto& [style, size] : cases) {
    SCOPED_TRACE(style);
    auto list = Style(style);
    EXPECT_EQ(Only(*list).CssCharacterProperties().DoubleFontSize(), size);
  }
  auto relative = Style("font-size: 1.5em");
  EXPECT_EQ(platform::ToUtf8(Only(*relative).RelativeProperties().UnitRelativeFontSize()), "em");
  for (const char* style : {"font-size: inherit", "font-size: 0", "font-size: -3pt", "font-size: big"}) {
    SCOPED_TRACE(style);
    EXPECT_TRUE(Style(style)->empty());
  }
}

TEST_F(HtmlCssParserTest, KeywordCaseMattersOnlyWhereTheRowSaysExact) {
  {
    auto list = Style("FONT-WEIGHT: BOLD");
    EXPECT_TRUE(Only(*list).CssCharacterProperties().FontBold());
  }
  EXPECT_TRUE(Style("white-space: NOWRAP")->empty());
  {
    auto list = Style("white-space: nowrap");
    EXPECT_TRUE(Only(*list).CellProperties().NoWrap());
  }
  {
    auto list = Style("float: LEFT");
    const TdxCssProperties& p = Only(*list);
    EXPECT_TRUE(p.TableProperties().UseTableAlignment());
    EXPECT_EQ(p.TableProperties().TableAlignment(), TdxRichEditTableRowAlignment::Left);
    EXPECT_FALSE(p.ImageProperties().UseCssFloat());
  }
  {
    auto list = Style("float: right");
    EXPECT_EQ(Only(*list).ImageProperties().CssFloat(), TdxHtmlCssFloat::Right);
  }
}

TEST_F(HtmlCssParserTest, BordersTakeTheirPartsInAnyOrder) {
  const std::string styles[] = {"border: 1px solid rgb(255, 0, 0)", "border: solid red 1px",
                                "border:  red  1px  solid"};
  for (const std::string& style : styles) {
    SCOPED_TRACE(style);
    auto list = Style(style);
    const TdxHtmlBordersProperties& b = Only(*list).BordersProperties();
    for (const TdxHtmlBorderProperty* side :
         {&b.TopBorder(), &b.LeftBorder(), &b.BottomBorder(), &b.RightBorder()}) {
      EXPECT_EQ(side->Width(), 15);  // one pixel at 96 DPI
      EXPECT_EQ(side->LineStyle(), TdxBorderLineStyle::Single);
      EXPECT_EQ(side->Color(), 0xFFFF0000u);
    }
  }
  {
    // A colour property of one side still reads a width given to it.
    auto list = Style("border-left-color: 2px");
    const TdxHtmlBordersProperties& b = Only(*list).BordersProperties();
    EXPECT_EQ(b.LeftBorder().Width(), 30);
    EXPECT_FALSE(b.TopBorder().UseWidth());
  }
  {
    auto list = Style(
        "border-style: dotted dashed; border-width: thin medium thick; border-color: red blue green navy");
    const TdxHtmlBordersProperties& b = Only(*list).BordersProperties();
    EXPECT_EQ(b.TopBorder().LineStyle(), TdxBorderLineStyle::Dotted);
    EXPECT_EQ(b.BottomBorder().LineStyle(), TdxBorderLineStyle::Dotted);
    EXPECT_EQ(b.LeftBorder().LineStyle(), TdxBorderLineStyle::Dashed);
    EXPECT_EQ(b.RightBorder().LineStyle(), TdxBorderLineStyle::Dashed);
    EXPECT_EQ(b.TopBorder().Width(), 30);
    EXPECT_EQ(b.RightBorder().Width(), 60);
    EXPECT_EQ(b.LeftBorder().Width(), 60);
    EXPECT_EQ(b.BottomBorder().Width(), 90);
    EXPECT_EQ(b.TopBorder().Color(), 0xFFFF0000u);
    EXPECT_EQ(b.RightBorder().Color(), 0xFF0000FFu);
    EXPECT_EQ(b.BottomBorder().Color(), 0xFF008000u);
    EXPECT_EQ(b.LeftBorder().Color(), 0xFF000080u);
  }
}

TEST_F(HtmlCssParserTest, BoxShorthandsSpreadOverTheSides) {
  {
    auto list = Style("padding: 1px 2px 3px");
    const TdxCellMargins& m = *Only(*list).CellProperties().CellMargins();
    EXPECT_EQ(m.Top()->Value(), 15);
    EXPECT_EQ(m.Right()->Value(), 30);
    EXPECT_EQ(m.Left()->Value(), 30);
    EXPECT_EQ(m.Bottom()->Value(), 45);
    EXPECT_EQ(m.Top()->Type(), TdxWidthUnitType::ModelUnits);
  }
  EXPECT_TRUE(Style("margin: 1pt 2pt 3pt 4pt 5pt")->empty());
  {
    auto list = Style("margin: 1pt 2pt 3pt 4pt");
    const TdxParagraphFormattingBase& p = Only(*list).CssParagraphProperties();
    EXPECT_EQ(p.SpacingBefore(), 20);
    EXPECT_EQ(p.RightIndent(), 40);
    EXPECT_EQ(p.SpacingAfter(), 60);
    EXPECT_EQ(p.LeftIndent(), 80);
    EXPECT_EQ(Only(*list).TableProperties().Indent().Value(), 80);
  }
  {
    auto list = Style("margin-left: 2em; margin-top: -5pt");
    const TdxCssProperties& p = Only(*list);
    EXPECT_EQ(p.CssParagraphProperties().LeftIndent(), 200);
    EXPECT_EQ(platform::ToUtf8(p.RelativeProperties().UnitRelativeLeftIndent()), "em");
    EXPECT_EQ(p.CssParagraphProperties().SpacingBefore(), 0);
  }
}

TEST_F(HtmlCssParserTest, ColoursDecorationsAndRawProperties) {
  {
    auto list = Style("color: nosuchcolour");
    EXPECT_EQ(Only(*list).CssCharacterProperties().ForeColor(), 0u);
    EXPECT_TRUE(CharacterUses(Only(*list), TdxRichEditUsedCharacterFormattingOption::UseForeColor));
  }
  EXPECT_TRUE(Style("background: nosuchcolour")->empty());
  {
    auto list = Style("color: red !important");
    EXPECT_EQ(Only(*list).CssCharacterProperties().ForeColor(), 0xFFFF0000u);
  }
  {
    auto list = Style("text-decoration: underline line-through");
    EXPECT_EQ(Only(*list).CssCharacterProperties().FontUnderlineType(), TdxRichEditUnderlineType::Single);
    EXPECT_EQ(Only(*list).CssCharacterProperties().FontStrikeoutType(), TdxRichEditStrikeoutType::Single);
  }
  {
    auto list = Style("text-decoration: underline line-through; text-decoration: none");
    EXPECT_EQ(Only(*list).CssCharacterProperties().FontUnderlineType(), TdxRichEditUnderlineType::None);
    EXPECT_EQ(Only(*list).CssCharacterProperties().FontStrikeoutType(), TdxRichEditStrikeoutType::None);
  }
  for (const char* style : {"mso-spacerun: yes", "mso-spacerun:"}) {
    SCOPED_TRACE(style);
    TdxCssParser parser(&FDocument);
    parser.ParseAttribute(U(style));
    // The base dispatches no declaration without values, so only a written value is stored.
    if (std::string(style) == "mso-spacerun: yes") {
      ASSERT_TRUE(parser.CssProperties().HasRawProperties());
      EXPECT_EQ(platform::ToUtf8(parser.CssProperties().RawProperties().at(u"mso-spacerun")), "yes");
    }
  }
}

TEST_F(HtmlCssParserTest, WidthsHeightsLineHeightsAndIndents) {
  {
    auto list = Style("width: 50%");
    const TdxCssProperties& p = Only(*list);
    EXPECT_EQ(p.RelativeProperties().RelativeWidth, 50);
    EXPECT_EQ(platform::ToUtf8(p.RelativeProperties().UnitRelativeWidth()), "%");
    EXPECT_FALSE(p.TableProperties().UseWidth());
    EXPECT_FALSE(p.ImageProperties().UseWidth());
  }
  EXPECT_TRUE(Style("width: 0")->empty());
  {
    auto list = Style("width: 99999999px");
    const TdxCssProperties& p = Only(*list);
    EXPECT_GT(p.TableProperties().Width().Value(), 0);
    EXPECT_EQ(p.TableProperties().Width().Value(), p.ImageProperties().Width().Value());
  }
  {
    auto list = Style("height: 0");
    const TdxCssProperties& p = Only(*list);
    EXPECT_TRUE(p.RowProperties().UseHeight());
    EXPECT_EQ(p.RowProperties().Height().Value(), 0);
    EXPECT_EQ(p.RowProperties().Height().Type(), TdxHeightUnitType::Minimum);
    EXPECT_TRUE(p.ImageProperties().UseHeight());
  }
  for (const char* style : {"line-height: 150%", "line-height: 1.5"}) {
    SCOPED_TRACE(style);
    auto list = Style(style);
    const TdxParagraphFormattingBase& p = Only(*list).CssParagraphProperties();
    EXPECT_EQ(p.LineSpacingType(), TdxRichEditParagraphLineSpacing::Sesquialteral);
  }
  EXPECT_TRUE(Style("line-height: normal")->empty());
  {
    auto list = Style("text-indent: -10pt");
    const TdxParagraphFormattingBase& p = Only(*list).CssParagraphProperties();
    EXPECT_EQ(p.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
    EXPECT_EQ(p.FirstLineIndent(), Twips(10));
  }
}

TEST_F(HtmlCssParserTest, ListStyleTypesGiveFormatsAndBulletFonts) {
  const std::tuple<std::string, TdxRichEditNumberingFormat, std::string> cases[] = {
      {"disc", TdxRichEditNumberingFormat::Bullet, "Symbol"},
      {"circle", TdxRichEditNumberingFormat::Bullet, "Courier New"},
      {"SQUARE", TdxRichEditNumberingFormat::Bullet, "Wingdings"},
      {"upper-alpha", TdxRichEditNumberingFormat::UpperLetter, ""},
      {"lower-roman", TdxRichEditNumberingFormat::LowerRoman, ""},
      {"katakana-iroha", TdxRichEditNumberingFormat::IrohaFullWidth, ""},
  };
  for (const auto& [type, format, font] : cases) {
    SCOPED_TRACE(type);
    auto list = Style("list-style-type: " + type);
    const TdxHtmlListLevelProperties& level = Only(*list).ListLevelProperties();
    EXPECT_EQ(level.Format(), format);
    EXPECT_EQ(platform::ToUtf8(level.BulletFontName()), font);
  }
  EXPECT_TRUE(Style("list-style-type: none")->empty());
}

TEST_F(HtmlCssParserTest, TheTableKnowsEveryRecognisedProperty) {
  const std::unique_ptr<TdxCssKeywordTranslatorTable> table = TdxCssParser::CreateCssKeywordTable();
  EXPECT_EQ(table->Count(), 109);
  for (const char16_t* name :
       {u"FONT-SIZE", u"MSO-SPACERUN", u"WORD-SPACING", u"BORDER-TOP-WIDTH", u"BREAK-BEFORE", u"BREAK-AFTER",
        u"POSITION", u"MSO-POSITION-VERTICAL-RELATIVE"})
    EXPECT_NE(table->Find(name), nullptr);
  EXPECT_EQ(table->Find(u"font-size"), nullptr);
}

TEST_F(HtmlCssParserTest, HostileValuesStayBounded) {
  std::string big = "font: ";
  big.append(1 << 20, 'x');
  EXPECT_TRUE(Style(big)->empty());
  std::string many = "margin-left: ";
  for (int i = 0; i < 20000; ++i) many += "1pt ";
  auto list = Style(many + "; border: " + std::string(50000, ' ') + "rgb(1,2,3");
  EXPECT_EQ(list->size(), 1u);
  for (const char* style : {"width: 1e39px", "margin-left: -1e39pt", "text-indent: 1e30em",
                            "line-height: 1e30px", "height: 1e38in", "padding: 1e38in"}) {
    SCOPED_TRACE(style);
    Style(style);
  }
}
