#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "richedit/formats/docx/WordProcessingMLValueTables.h"

namespace {

// Every row read back by its DOCX word and by its second form gives a member with the same
// word: the member itself unless the word is shared.
template <typename T>
void ExpectEveryWordReadsBack(const TdxMLDictionary<T>& ATable, T AUnknown) {
  for (const T key : ATable.Keys()) {
    const TdxWordProcessingMLValue& value = ATable.Items(key);
    SCOPED_TRACE(platform::ToUtf8(value.FOpenXmlValue));
    const T read = ATable.GetKeyByStringDef(value.FOpenXmlValue, AUnknown);
    ASSERT_TRUE(ATable.ContainsKey(read));
    EXPECT_EQ(ATable.Items(read).FOpenXmlValue, value.FOpenXmlValue);
    const T readSecond = ATable.GetKeyByStringDef(value.FWordMLValue, AUnknown);
    ASSERT_TRUE(ATable.ContainsKey(readSecond));
    EXPECT_EQ(ATable.Items(readSecond).FWordMLValue, value.FWordMLValue);
  }
}

template <typename T>
void ExpectDefaultHasARow(const TdxMLDictionary<T>& ATable, T ADefault) {
  EXPECT_TRUE(ATable.ContainsKey(ADefault));
  ExpectEveryWordReadsBack(ATable, ADefault);
}

}  // namespace

TEST(TdxWordProcessingMLValueTables, EveryConverterDefaultHasARowAndEveryWordReadsBack) {
  ExpectDefaultHasARow(BorderLineStyleTable(), TdxBorderLineStyle::None);
  ExpectDefaultHasARow(NumberingFormatTable(), TdxRichEditNumberingFormat::Decimal);
  ExpectDefaultHasARow(FootNotePositionTable(), TdxFootNotePosition::BottomOfPage);
  ExpectDefaultHasARow(HeightUnitTypeTable(), TdxHeightUnitType::Auto);
  ExpectDefaultHasARow(LineNumberingRestartTable(), TdxRichEditLineNumberingRestart::NewPage);
  ExpectDefaultHasARow(ListNumberAlignmentTable(), TdxListNumberAlignment::Left);
  ExpectDefaultHasARow(NumberingTypeTable(), TdxRichEditNumberingType::Bullet);
  ExpectDefaultHasARow(ParagraphAlignmentTable(), TdxRichEditParagraphAlignment::Left);
  ExpectDefaultHasARow(LineSpacingTable(), TdxRichEditParagraphLineSpacing::Single);
  ExpectDefaultHasARow(SectionStartTypeTable(), TdxRichEditSectionStartType::NextPage);
  ExpectDefaultHasARow(ShadingPatternTable(), TdxShadingPattern::Clear);
  ExpectDefaultHasARow(TabAlignmentTable(), TdxRichEditTabAlignmentType::Left);
  ExpectDefaultHasARow(TabLeaderTable(), TdxRichEditTabLeaderType::None);
  ExpectDefaultHasARow(TextDirectionTable(), TdxTextDirection::LeftToRightTopToBottom);
  ExpectDefaultHasARow(UnderlineTypeTable(), TdxRichEditUnderlineType::Single);
  ExpectDefaultHasARow(VerticalAlignmentTable(), TdxVerticalAlignment::Top);
  ExpectDefaultHasARow(WidthUnitTypeTable(), TdxWidthUnitType::ModelUnits);
  ExpectEveryWordReadsBack(DrawingVerticalAlignmentTable(), TdxVerticalAlignment::Top);
}

TEST(TdxWordProcessingMLValueTables, EveryBorderStyleHasItsOwnWord) {
  const auto& table = BorderLineStyleTable();
  ASSERT_EQ(table.Count(), 192);
  std::set<String> words;
  for (int32_t i = 0; i < 192; ++i) {
    const auto style = static_cast<TdxBorderLineStyle>(i);
    const String& word = table.Items(style).FOpenXmlValue;
    EXPECT_TRUE(words.insert(word).second) << platform::ToUtf8(word);
    EXPECT_EQ(table.GetKeyByStringDef(word, TdxBorderLineStyle::Disabled), style) << platform::ToUtf8(word);
  }
  EXPECT_EQ(table.Items(TdxBorderLineStyle::Nil).FOpenXmlValue, u"nil");
  EXPECT_EQ(table.Items(TdxBorderLineStyle::DotDash).FOpenXmlValue, u"dotDash");
  EXPECT_EQ(table.Items(TdxBorderLineStyle::Seattle).FOpenXmlValue, u"seattle");
  EXPECT_EQ(table.Items(TdxBorderLineStyle::Disabled).FOpenXmlValue, u"disabled");
  EXPECT_EQ(table.Items(TdxBorderLineStyle::ThinThickSmallGap).FWordMLValue, u"thin-thick-small-gap");
}

TEST(TdxWordProcessingMLValueTables, WordsThatDifferFromTheMemberName) {
  const auto& formats = NumberingFormatTable();
  EXPECT_EQ(formats.Count(), 60);
  struct Case {
    TdxRichEditNumberingFormat Format;
    const char16_t* Word;
  };
  for (const Case& c : {Case{TdxRichEditNumberingFormat::AIUEOHiragana, u"aiueo"},
                        Case{TdxRichEditNumberingFormat::AIUEOFullWidthHiragana, u"aiueoFullWidth"},
                        Case{TdxRichEditNumberingFormat::DecimalEnclosedParentheses, u"decimalEnclosedParen"},
                        Case{TdxRichEditNumberingFormat::HindiDescriptive, u"hindiCounting"},
                        Case{TdxRichEditNumberingFormat::ThaiDescriptive, u"thaiCounting"},
                        Case{TdxRichEditNumberingFormat::VietnameseDescriptive, u"vietnameseCounting"},
                        Case{TdxRichEditNumberingFormat::LowerRoman, u"lowerRoman"},
                        Case{TdxRichEditNumberingFormat::None, u"none"}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    EXPECT_EQ(formats.Items(c.Format).FOpenXmlValue, c.Word);
    EXPECT_EQ(formats.GetKeyByStringDef(c.Word, TdxRichEditNumberingFormat::Decimal), c.Format);
  }
  EXPECT_EQ(ParagraphAlignmentTable().Items(TdxRichEditParagraphAlignment::Justify).FOpenXmlValue, u"both");
  EXPECT_EQ(SectionStartTypeTable().Items(TdxRichEditSectionStartType::Column).FOpenXmlValue, u"nextColumn");
  EXPECT_EQ(UnderlineTypeTable().Items(TdxRichEditUnderlineType::Dashed).FOpenXmlValue, u"dash");
  EXPECT_EQ(WidthUnitTypeTable().Items(TdxWidthUnitType::FiftiethsOfPercent).FOpenXmlValue, u"pct");
  EXPECT_EQ(NumberingTypeTable().Items(TdxRichEditNumberingType::MultiLevel).FWordMLValue, u"Multilevel");
  EXPECT_EQ(DrawingVerticalAlignmentTable().Items(TdxVerticalAlignment::Center).FWordMLValue, u"middle");
  EXPECT_EQ(DrawingVerticalAlignmentTable().Items(TdxVerticalAlignment::Both).FWordMLValue, u"just");
}

TEST(TdxWordProcessingMLValueTables, SharedWordsFollowTheLookupTieBreaks) {
  const auto& leaders = TabLeaderTable();
  EXPECT_EQ(leaders.GetKeyByStringDef(u"middleDot", TdxRichEditTabLeaderType::None),
            TdxRichEditTabLeaderType::MiddleDots);
  EXPECT_EQ(leaders.GetKeyByStringDef(u"middle-dot", TdxRichEditTabLeaderType::None),
            TdxRichEditTabLeaderType::MiddleDots);
  EXPECT_EQ(leaders.GetKeyByStringDef(u"hyphen", TdxRichEditTabLeaderType::None),
            TdxRichEditTabLeaderType::Hyphens);
  EXPECT_EQ(leaders.Items(TdxRichEditTabLeaderType::EqualSign).FOpenXmlValue, u"hyphen");
  EXPECT_EQ(leaders.GetKeyByStringDef(u"MiddleDot", TdxRichEditTabLeaderType::Dots),
            TdxRichEditTabLeaderType::Dots);

  const auto& spacing = LineSpacingTable();
  for (const auto kind :
       {TdxRichEditParagraphLineSpacing::Single, TdxRichEditParagraphLineSpacing::Sesquialteral,
        TdxRichEditParagraphLineSpacing::Double, TdxRichEditParagraphLineSpacing::Multiple})
    EXPECT_EQ(spacing.Items(kind).FOpenXmlValue, u"auto");
  EXPECT_EQ(spacing.GetKeyByStringDef(u"auto", TdxRichEditParagraphLineSpacing::Exactly),
            TdxRichEditParagraphLineSpacing::Single);
  EXPECT_EQ(spacing.GetKeyByStringDef(u"Auto", TdxRichEditParagraphLineSpacing::Exactly),
            TdxRichEditParagraphLineSpacing::Exactly);
  EXPECT_EQ(spacing.GetKeyByStringDef(u"atLeast", TdxRichEditParagraphLineSpacing::Single),
            TdxRichEditParagraphLineSpacing::AtLeast);

  // Both numbering types share a camel-case word, so the higher one reads back.
  EXPECT_EQ(NumberingTypeTable().GetKeyByStringDef(u"hybridMultilevel", TdxRichEditNumberingType::MultiLevel),
            TdxRichEditNumberingType::Bullet);
}

TEST(TdxWordProcessingMLValueTables, MembersWithoutARowAreWrittenAsTheDefault) {
  EXPECT_FALSE(UnderlineTypeTable().ContainsKey(TdxRichEditUnderlineType::DashSmallGap));
  EXPECT_EQ(UnderlineTypeTable()
                .GetValueDef(TdxRichEditUnderlineType::DashSmallGap, TdxRichEditUnderlineType::Single)
                .FOpenXmlValue,
            u"single");
  EXPECT_EQ(UnderlineTypeTable().GetKeyByStringDef(u"dashSmallGap", TdxRichEditUnderlineType::Single),
            TdxRichEditUnderlineType::Single);
}

TEST(TdxWordProcessingMLValueTables, ShadingPatternWordsKeepTheirCase) {
  const auto& table = ShadingPatternTable();
  EXPECT_EQ(table.Count(), 38);
  EXPECT_EQ(table.Items(TdxShadingPattern::ThinDiagStripe).FOpenXmlValue, u"ThinDiagStripe");
  EXPECT_EQ(table.GetKeyByStringDef(u"ThinDiagStripe", TdxShadingPattern::Clear),
            TdxShadingPattern::ThinDiagStripe);
  EXPECT_EQ(table.GetKeyByStringDef(u"thinDiagStripe", TdxShadingPattern::Clear), TdxShadingPattern::Clear);
  EXPECT_EQ(table.GetKeyByStringDef(u"pct37", TdxShadingPattern::Clear), TdxShadingPattern::Pct37);
  EXPECT_EQ(table.GetKeyByStringDef(u"vertStripe", TdxShadingPattern::Clear), TdxShadingPattern::VertStripe);
}

TEST(TdxWordProcessingMLValueTables, CharacterColourAndNameTables) {
  EXPECT_EQ(BreakCharacterTable().at(Char(12)).FOpenXmlValue, u"page");
  EXPECT_EQ(BreakCharacterTable().at(Char(11)).FOpenXmlValue, u"textWrapping");
  EXPECT_EQ(BreakCharacterTable().count(u'\n'), 0u);
  EXPECT_EQ(ChapterSeparatorTable().at(Char(8211)).FOpenXmlValue, u"enDash");
  EXPECT_EQ(ChapterSeparatorTable().at(Char(31)).FOpenXmlValue, u"hyphen");
  EXPECT_EQ(ListLevelSeparatorTable().at(u'\t').FOpenXmlValue, u"tab");
  EXPECT_EQ(ListLevelSeparatorTable().at(Char(0)).FOpenXmlValue, u"nothing");

  const auto& highlight = HighlightColorTable();
  EXPECT_EQ(highlight.size(), 17u);
  EXPECT_EQ(highlight.at(0).FOpenXmlValue, u"none");
  EXPECT_EQ(highlight.at(0xFFFFFF00u).FOpenXmlValue, u"yellow");
  EXPECT_EQ(highlight.at(0xFF808080u).FOpenXmlValue, u"darkGray");
  EXPECT_EQ(highlight.at(0xFF808080u).FWordMLValue, u"dark-gray");

  const auto& preset = PresetColorTable();
  EXPECT_EQ(preset.size(), 140u);
  struct Case {
    const char16_t* Name;
    TdxAlphaColor Color;
  };
  for (const Case& c : {Case{u"aliceBlue", 0xFFF0F8FFu}, Case{u"dkSeaGreen", 0xFF8FBC8Bu},
                        Case{u"ltGoldenrodYellow", 0xFFFAFA78u}, Case{u"ltGray", 0xFFD3D3D3u},
                        Case{u"medVioletRed", 0xFFC71585u}, Case{u"dkOliveGreen", 0xFF556B2Fu},
                        Case{u"yellowGreen", 0xFF9ACD32u}, Case{u"black", 0xFF000000u}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Name));
    const auto found = preset.find(StringView(c.Name));
    ASSERT_NE(found, preset.end());
    EXPECT_EQ(found->second, c.Color);
  }
  EXPECT_EQ(preset.count(StringView(u"AliceBlue")), 0u);
  for (const auto& [name, color] : preset) EXPECT_EQ(color >> 24, 0xFFu) << platform::ToUtf8(name);

  const auto& groups = PermissionGroupTable();
  EXPECT_EQ(groups.at(u"Current User"), u"current");
  EXPECT_EQ(groups.at(u"Everyone"), u"everyone");
  EXPECT_EQ(groups.count(StringView(u"everyone")), 0u);
}

namespace {

// Every row is found again by its own word in each form: the lookups by one form answer a member
// with that very word (the member itself unless the word is shared).
template <typename T>
void ExpectEachFormFindsItsRow(const TdxMLDictionary<T>& ATable) {
  ASSERT_GT(ATable.Count(), 0);
  for (const T key : ATable.Keys()) {
    const TdxWordProcessingMLValue& value = ATable.Items(key);
    SCOPED_TRACE(platform::ToUtf8(value.FOpenXmlValue));
    T found{};
    ASSERT_TRUE(ATable.TryGetKeyByOpenXmlString(value.FOpenXmlValue, found));
    EXPECT_EQ(ATable.Items(found).FOpenXmlValue, value.FOpenXmlValue);
    ASSERT_TRUE(ATable.TryGetKeyByWordMLString(value.FWordMLValue, found));
    EXPECT_EQ(ATable.Items(found).FWordMLValue, value.FWordMLValue);
  }
}

}  // namespace

TEST(TdxWordProcessingMLValueTables, TableAndFloatingObjectWordsAreFoundAgain) {
  ExpectEachFormFindsItsRow(ConditionalTableStyleTypeTable());
  ExpectEachFormFindsItsRow(HorizontalAlignModeTable());
  ExpectEachFormFindsItsRow(HorizontalAnchorTypeTable());
  ExpectEachFormFindsItsRow(MergingStateTable());
  ExpectEachFormFindsItsRow(TableLayoutTypeTable());
  ExpectEachFormFindsItsRow(TableRowAlignmentTable());
  ExpectEachFormFindsItsRow(VerticalAlignModeTable());
  ExpectEachFormFindsItsRow(VerticalAnchorTypeTable());
  ExpectEachFormFindsItsRow(VmlHorizontalRelativeFromTable());
  ExpectEachFormFindsItsRow(VmlVerticalRelativeFromTable());
  ExpectEachFormFindsItsRow(HorizontalRelativeFromTable());
  ExpectEachFormFindsItsRow(VerticalRelativeFromTable());
  ExpectEachFormFindsItsRow(ShapeHorizontalAlignmentTable());
  ExpectEachFormFindsItsRow(ShapeVerticalAlignmentTable());
  ExpectEachFormFindsItsRow(ShapeRelativeHorizontalPositionTable());
  ExpectEachFormFindsItsRow(ShapeRelativeVerticalPositionTable());
  ExpectEachFormFindsItsRow(TextWrapSideTable());
  ExpectEachFormFindsItsRow(TextWrapTypeTable());

  EXPECT_TRUE(ConditionalTableStyleTypeTable().ContainsKey(
      TdxRichEditConditionalTableStyleFormattingType::WholeTable));
  EXPECT_TRUE(HorizontalAlignModeTable().ContainsKey(TdxHorizontalAlignMode::Left));
  EXPECT_TRUE(HorizontalAnchorTypeTable().ContainsKey(TdxHorizontalAnchorTypes::Column));
  EXPECT_TRUE(MergingStateTable().ContainsKey(TdxMergingState::Restart));
  EXPECT_TRUE(TableLayoutTypeTable().ContainsKey(TdxRichEditTableLayoutType::Autofit));
  EXPECT_TRUE(TableRowAlignmentTable().ContainsKey(TdxRichEditTableRowAlignment::Left));
  EXPECT_TRUE(VerticalAlignModeTable().ContainsKey(TdxVerticalAlignMode::Bottom));
  EXPECT_TRUE(VerticalAnchorTypeTable().ContainsKey(TdxVerticalAnchorTypes::Margin));
}

TEST(TdxWordProcessingMLValueTables, TableAndFloatingObjectRows) {
  struct Case {
    const TdxWordProcessingMLValue* Value;  // nullptr: the member has no row
    const char16_t* OpenXml;
    const char16_t* WordML;
  };
  const auto row = [](const auto& ATable, auto AKey) { return ATable.Find(AKey); };
  const Case cases[] = {
      {row(ConditionalTableStyleTypeTable(), TdxRichEditConditionalTableStyleFormattingType::BottomLeftCell),
       u"swCell", u"swCell"},
      {row(ConditionalTableStyleTypeTable(),
           TdxRichEditConditionalTableStyleFormattingType::OddColumnBanding),
       u"band1Vert", u"band1Vert"},
      {row(ConditionalTableStyleTypeTable(), TdxRichEditConditionalTableStyleFormattingType::LastColumn),
       u"lastCol", u"lastCol"},
      {row(HorizontalAnchorTypeTable(), TdxHorizontalAnchorTypes::Column), u"text", u"text"},
      {row(VerticalAnchorTypeTable(), TdxVerticalAnchorTypes::Paragraph), u"text", u"text"},
      {row(TableRowAlignmentTable(), TdxRichEditTableRowAlignment::NumTab), u"numTab", u"num-tab"},
      {row(MergingStateTable(), TdxMergingState::Continue), u"continue", u"continue"},
      {row(TableLayoutTypeTable(), TdxRichEditTableLayoutType::Autofit), u"autofit", u"autofit"},
      {row(VerticalAlignModeTable(), TdxVerticalAlignMode::Inline), u"inline", u"inline"},
      {row(VmlHorizontalRelativeFromTable(), TdxFloatingObjectRelativeFromHorizontal::InsideMargin),
       u"inner-margin-area", u"inner-margin-area"},
      {row(VmlVerticalRelativeFromTable(), TdxFloatingObjectRelativeFromVertical::BottomMargin),
       u"bottom-margin-area", u"bottom-margin-area"},
      {row(HorizontalRelativeFromTable(), TdxFloatingObjectRelativeFromHorizontal::LeftMargin), u"leftMargin",
       u"left-margin"},
      {row(VerticalRelativeFromTable(), TdxFloatingObjectRelativeFromVertical::OutsideMargin),
       u"outsideMargin", u"outside-margin"},
      {row(ShapeRelativeHorizontalPositionTable(), TdxRichEditShapeRelativeHorizontalPosition::Character),
       u"character", u"char"},
      {row(ShapeRelativeHorizontalPositionTable(), TdxRichEditShapeRelativeHorizontalPosition::Column),
       u"column", u"text"},
      {row(ShapeRelativeHorizontalPositionTable(), TdxRichEditShapeRelativeHorizontalPosition::RightMargin),
       u"rightMargin", u"page"},
      {row(ShapeRelativeVerticalPositionTable(), TdxRichEditShapeRelativeVerticalPosition::Page), u"page",
       u"margin"},
      {row(ShapeRelativeVerticalPositionTable(), TdxRichEditShapeRelativeVerticalPosition::Paragraph),
       u"paragraph", u"text"},
      {row(ShapeRelativeVerticalPositionTable(), TdxRichEditShapeRelativeVerticalPosition::TopMargin),
       u"topMargin", u"page"},
      {row(ShapeHorizontalAlignmentTable(), TdxRichEditShapeHorizontalAlignment::Outside), u"outside",
       u"outside"},
      {row(ShapeVerticalAlignmentTable(), TdxRichEditShapeVerticalAlignment::Center), u"center", u"center"},
      {row(TextWrapSideTable(), TdxFloatingObjectTextWrapSide::Both), u"bothSides", u"both-sides"},
      {row(TextWrapTypeTable(), TdxFloatingObjectTextWrapType::TopAndBottom), u"wrapTopAndBottom",
       u"topAndBottom"},
      {row(TextWrapTypeTable(), TdxFloatingObjectTextWrapType::None), u"wrapNone", u"none"},
      {row(ShapeHorizontalAlignmentTable(), TdxRichEditShapeHorizontalAlignment::None), nullptr, nullptr},
      {row(ShapeVerticalAlignmentTable(), TdxRichEditShapeVerticalAlignment::None), nullptr, nullptr},
      {row(TextWrapTypeTable(), TdxFloatingObjectTextWrapType::Inline), nullptr, nullptr},
      {row(MergingStateTable(), TdxMergingState::None), nullptr, nullptr},
      {row(HorizontalAlignModeTable(), TdxHorizontalAlignMode::None), nullptr, nullptr},
      {row(VerticalAlignModeTable(), TdxVerticalAlignMode::None), nullptr, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    if (!c.OpenXml) {
      EXPECT_EQ(c.Value, nullptr);
      continue;
    }
    ASSERT_NE(c.Value, nullptr);
    EXPECT_EQ(c.Value->FOpenXmlValue, c.OpenXml);
    EXPECT_EQ(c.Value->FWordMLValue, c.WordML);
  }
  EXPECT_EQ(ConditionalTableStyleTypeTable().Count(), 13);
  EXPECT_EQ(ShapeRelativeHorizontalPositionTable().Count(), 8);
  // Words of the table-position tables are read back only in the DOCX form they were written in.
  EXPECT_EQ(TextWrapTypeTable().GetKeyByOpenXmlStringDef(u"none", TdxFloatingObjectTextWrapType::Inline),
            TdxFloatingObjectTextWrapType::Inline);
  EXPECT_EQ(TextWrapTypeTable().GetKeyByWordMLStringDef(u"none", TdxFloatingObjectTextWrapType::Inline),
            TdxFloatingObjectTextWrapType::None);
  EXPECT_EQ(ShapeRelativeVerticalPositionTable().GetKeyByWordMLStringDef(
                u"page", TdxRichEditShapeRelativeVerticalPosition::Line),
            TdxRichEditShapeRelativeVerticalPosition::TopMargin);
}
