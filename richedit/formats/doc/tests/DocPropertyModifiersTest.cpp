// Property modifier groups read into property containers: the walk, the factory, and what each
// character, paragraph and frame modifier does.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using namespace doctest;
using ModifierCharOption = TdxRichEditUsedCharacterFormattingOption;
using ModifierParaOption = TdxRichEditUsedParagraphFormattingOption;
using FrameMask = TdxParagraphFrameFormattingOptions::TMask;

// Fixture whose Read turns raw modifier bytes into a fresh property container owned by the caller,
// so containers from different calls in one test can be compared side by side.
class DocModifiers : public testing::Test {
 protected:
  // AData stays null unless a test is about modifiers that refer to the Data stream. A call such
  // as Read(...)->ParagraphInfo is fine within one expression, but a pointer taken from it dangles
  // once the temporary container is gone.
  std::unique_ptr<TdxDocPropertyContainer> Read(const Bytes& AGrpprl, TdxDocDataStream* AData = nullptr) {
    return TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(AGrpprl, FFactory, AData);
  }
  // FFactory is built from FConverter, and members are initialised in declaration order, so the
  // converter has to stay first.
  TdxDocumentModelUnitTwipsConverter FConverter;
  TdxDocCommandFactory FFactory{FConverter};
};

// An info pointer stays null until some modifier needs that info. Other tests rely on this and
// read a null ParagraphInfo as "nothing was applied".
TEST_F(DocModifiers, ContainersGetTheInfosTheirModifiersAskFor) {
  const auto unknown = Read(Join({Sprm(0x2A77, {1}), Sprm(0x6ABC, {1, 2, 3, 4}), Sprm(0xD606, {})}));
  EXPECT_EQ(unknown->CharacterInfo, nullptr);
  EXPECT_EQ(unknown->ParagraphInfo, nullptr);
  EXPECT_EQ(unknown->FrameInfo, nullptr);

  // One position modifier, 0x261B, asks for two infos, the frame's and the table's, because it
  // fills both. The width modifier 0x841A below asks for the frame's alone.
  const auto withTable = Read(Join({Sprm(0x0835, {1}), Sprm(0x261B, {0x20})}));
  EXPECT_NE(withTable->CharacterInfo, nullptr);
  EXPECT_NE(withTable->FrameInfo, nullptr);
  EXPECT_NE(withTable->TableInfo, nullptr);
  EXPECT_EQ(withTable->ParagraphInfo, nullptr);

  const auto frameOnly = Read(Sprm(0x841A, Short(1440)));
  EXPECT_NE(frameOnly->FrameInfo, nullptr);
  EXPECT_EQ(frameOnly->TableInfo, nullptr);
}

TEST_F(DocModifiers, FactoryMapsEveryOpcodeBothWays) {
  // The loop covers the types from 1 through FrameWidth, so it depends on the values having no
  // gaps and on FrameWidth being the last. A type added after it would go untested until this
  // bound is moved.
  const TdxDocCommandType last = TdxDocCommandType::FrameWidth;
  for (int32_t type = 1; type <= static_cast<int32_t>(last); ++type) {
    const auto commandType = static_cast<TdxDocCommandType>(type);
    const uint16_t opcode = TdxDocCommandFactory::GetOpcodeByType(commandType);
    SCOPED_TRACE(opcode);
    EXPECT_NE(opcode, 0);
    EXPECT_EQ(TdxDocCommandFactory::GetTypeByOpcode(opcode), commandType);
  }
  EXPECT_EQ(TdxDocCommandFactory::GetTypeByOpcode(0x0000), TdxDocCommandType::Empty);
  EXPECT_EQ(TdxDocCommandFactory::GetTypeByOpcode(0xD606), TdxDocCommandType::Empty);
  EXPECT_EQ(TdxDocCommandFactory::GetOpcodeByType(TdxDocCommandType::Empty), 0);
}

TEST_F(DocModifiers, ALaterModifierWinsAndAnUpdateKeepsTheInfo) {
  const auto container = Read(Join({Sprm(0x0835, {1}), Sprm(0x0835, {0})}));
  EXPECT_EQ(container->CharacterInfo->FormattingInfo->FontBold(), 0);
  // The address is kept to show that Update leaves the same object in place. The italic value set
  // by hand then shows that its contents were not reset either.
  const TdxCharacterInfo* info = container->CharacterInfo.get();
  container->CharacterInfo->FormattingInfo->SetFontItalic(1);
  container->Update({TdxChangeActionType::Character});
  EXPECT_EQ(container->CharacterInfo.get(), info);
  EXPECT_EQ(container->CharacterInfo->FormattingInfo->FontItalic(), 1);
}

TEST_F(DocModifiers, ToggleOperands) {
  // The stored byte and the "used" option are checked apart. 0x80 takes the style's value, so it
  // is stored but not marked as used; 0x81, the opposite of the style, is stored and marked. 0x02
  // is no toggle value and leaves 0, unmarked.
  const struct {
    uint8_t Operand;
    uint8_t Stored;
    bool Used;
  } cases[] = {
      {0x00, 0x00, true}, {0x01, 0x01, true}, {0x80, 0x80, false}, {0x81, 0x81, true}, {0x02, 0x00, false}};
  for (const auto& c : cases) {
    // Without the cast the trace would print the byte as a character, unreadable for 0x00 or 0x80.
    SCOPED_TRACE(int(c.Operand));
    const auto container = Read(Sprm(0x0835, {c.Operand}));
    EXPECT_EQ(container->CharacterInfo->FormattingInfo->FontBold(), c.Stored);
    EXPECT_EQ(container->CharacterInfo->FormattingOptions.GetValue(ModifierCharOption::UseFontBold), c.Used);
  }
}

TEST_F(DocModifiers, CharacterModifiers) {
  // A size of 0 is raised to 1, the smallest size in half points.
  const auto size = Read(Sprm(0x4A43, Short(0)));
  EXPECT_EQ(size->CharacterInfo->FormattingInfo->DoubleFontSize(), 1);

  const auto wordsOnly = Read(Sprm(0x2A3E, {2}));
  EXPECT_EQ(wordsOnly->CharacterInfo->FormattingInfo->FontUnderlineType(), TdxRichEditUnderlineType::Single);
  EXPECT_TRUE(wordsOnly->CharacterInfo->FormattingInfo->UnderlineWordsOnly());
  EXPECT_TRUE(
      wordsOnly->CharacterInfo->FormattingOptions.GetValue(ModifierCharOption::UseUnderlineWordsOnly));
  // The later modifier would normally win, but 5 is ignored, so the Double set by 3 stays and
  // remains marked as used.
  const auto outside = Read(Join({Sprm(0x2A3E, {3}), Sprm(0x2A3E, {5})}));
  EXPECT_EQ(outside->CharacterInfo->FormattingInfo->FontUnderlineType(), TdxRichEditUnderlineType::Double);
  EXPECT_TRUE(outside->CharacterInfo->FormattingOptions.GetValue(ModifierCharOption::UseFontUnderlineType));
  EXPECT_FALSE(outside->CharacterInfo->FormattingOptions.GetValue(ModifierCharOption::UseUnderlineWordsOnly));

  // 17 is one past the last palette index. It gives colour 0, and the option is still marked as
  // used.
  const auto ico = Read(Sprm(0x2A42, {17}));
  EXPECT_EQ(ico->CharacterInfo->FormattingInfo->ForeColor(), 0u);
  EXPECT_TRUE(ico->CharacterInfo->FormattingOptions.GetValue(ModifierCharOption::UseForeColor));

  // The operand is a font index followed by a character. 0xF041 lies in the symbol range that
  // begins at 0xF000, so the character kept is 0x41.
  const auto symbol = Read(Sprm(0x6A09, Join({Short(3), Short(0xF041)})));
  EXPECT_EQ(symbol->CharacterInfo->Symbol, 0x41);
  EXPECT_TRUE(symbol->CharacterInfo->Special);
  EXPECT_EQ(symbol->CharacterInfo->SpecialCharactersFontFamilyNameIndex, 3);
  // 0xF100 less 0xF000 is 0x100, which no longer fits a byte, so the character is kept whole.
  EXPECT_EQ(Read(Sprm(0x6A09, Join({Short(3), Short(0xF100)})))->CharacterInfo->Symbol, 0xF100);

  // Ten bytes: a foreground colour, a background colour as red, green, blue and a fourth byte,
  // then a two-byte pattern. The background 11 22 33 comes out opaque, as 0xFF112233.
  const Bytes shd = {0, 0, 0, 0xFF, 0x11, 0x22, 0x33, 0, 0, 0};
  const auto background = Read(Join({Sprm(0x2A0C, {6}), Sprm(0xCA71, shd)}));
  EXPECT_EQ(background->CharacterInfo->FormattingInfo->BackColor(), 0xFF112233u);

  // Here 0x81 flips the state reached so far instead of being stored as it is for bold: one makes
  // the text deleted, a second one undoes it.
  EXPECT_TRUE(Read(Sprm(0x0800, {0x81}))->IsDeleted);
  EXPECT_FALSE(Read(Join({Sprm(0x0800, {0x81}), Sprm(0x0800, {0x81})}))->IsDeleted);

  // The font index lands on the container itself, while the character options only record that a
  // font name is in use.
  const auto script = Read(Join({Sprm(0x2A48, {1}), Sprm(0x4A4F, Short(4)), Sprm(0x4A30, Short(15))}));
  EXPECT_EQ(script->CharacterInfo->FormattingInfo->Script(), TdxCharacterFormattingScript::Superscript);
  EXPECT_EQ(script->FontFamilyNameIndex, 4);
  EXPECT_EQ(script->CharacterInfo->FormattingInfo->StyleIndex(), 15);
  EXPECT_TRUE(script->CharacterInfo->FormattingOptions.GetValue(ModifierCharOption::UseFontName));

  // The offset is little-endian: 10 20 00 00 reads as 0x2010.
  const auto picture = Read(Sprm(0x6A03, {0x10, 0x20, 0, 0}));
  EXPECT_EQ(picture->DataStreamOffset, 0x2010);
  EXPECT_TRUE(picture->CharacterInfo->Special);
}

TEST_F(DocModifiers, ParagraphValues) {
  const auto p =
      Read(Join({Sprm(0x2461, {4}), Sprm(0x8460, Short(-360)), Sprm(0x2640, {9}), Sprm(0x460B, Short(2047)),
                 Sprm(0x4600, Short(3)), Sprm(0x260A, {2}), Sprm(0xA413, Short(120))}));
  const TdxParagraphInfo& info = *p->ParagraphInfo;
  EXPECT_EQ(info.FormattingInfo->Alignment(), TdxRichEditParagraphAlignment::Justify);
  // The file has a single signed indent. The model splits it into a size and a kind, so -360
  // becomes 360 and Hanging.
  EXPECT_EQ(info.FormattingInfo->FirstLineIndent(), 360);
  EXPECT_EQ(info.FormattingInfo->FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  // The file counts outline levels from 0 and uses 9 for body text, while the model counts from 1
  // and uses 0 for no level. So 9 gives 0, and the 0 read at the end of this test gives 1.
  EXPECT_EQ(info.FormattingInfo->OutlineLevel(), 0);
  EXPECT_TRUE(info.FormattingOptions.GetValue(ModifierParaOption::UseOutlineLevel));
  // 2047 is not kept as an index but turned into -1.
  EXPECT_EQ(info.ListInfoIndex, -1);
  EXPECT_EQ(info.ParagraphStyleIndex, 3);
  EXPECT_EQ(info.ListLevel, 2);
  EXPECT_EQ(info.FormattingInfo->SpacingBefore(), 120);
  EXPECT_EQ(Read(Sprm(0x2640, {0}))->ParagraphInfo->FormattingInfo->OutlineLevel(), 1);
}

TEST_F(DocModifiers, LineSpacingOperands) {
  using enum TdxRichEditParagraphLineSpacing;
  const struct {
    int32_t Line, Multiple;
    TdxRichEditParagraphLineSpacing Type;
    float Value;
  } cases[] = {{240, 1, Single, 1.0f},    {-300, 0, Exactly, 300.0f},    {300, 0, AtLeast, 300.0f},
               {300, 1, Multiple, 1.25f}, {360, 1, Sesquialteral, 1.5f}, {480, 7, Double, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Line << " " << c.Multiple);
    // The operand is a signed 16-bit line value and a 16-bit flag. With a nonzero flag, 7 as well
    // as 1, the value is in 240ths of a line: 300 / 240 = 1.25. With 0 it is a distance, exact
    // when negative and a minimum when positive, so -300 is exactly 300.
    const auto p = Read(Sprm(0x6412, Join({Short(c.Line), Short(c.Multiple)})));
    EXPECT_EQ(p->ParagraphInfo->FormattingInfo->LineSpacingType(), c.Type);
    EXPECT_FLOAT_EQ(p->ParagraphInfo->FormattingInfo->LineSpacing(), c.Value);
  }
}

TEST_F(DocModifiers, ShadingOfTheNewerFormWinsInEitherOrder) {
  const Bytes shd = {0, 0, 0, 0xFF, 0x11, 0x22, 0x33, 0, 0, 0};
  const Bytes shd80 = Short(0x0446);
  // In the first group the older form comes last, and a plain "later wins" rule would let it
  // replace the colour.
  for (const Bytes& grpprl :
       {Join({Sprm(0xC64D, shd), Sprm(0x442D, shd80)}), Join({Sprm(0x442D, shd80), Sprm(0xC64D, shd)})})
    EXPECT_EQ(Read(grpprl)->ParagraphInfo->FormattingInfo->BackColor(), 0xFF112233u);
  // Alone, the older form does set a colour, so the loop above does not pass merely because that
  // form is ignored.
  EXPECT_EQ(Read(Sprm(0x442D, shd80))->ParagraphInfo->FormattingInfo->BackColor(), 0xFF0000FFu);
  EXPECT_EQ(Read(Sprm(0x442D, Short(1 << 10)))->ParagraphInfo->FormattingInfo->BackColor(), 0xFF000000u);
}

TEST_F(DocModifiers, BordersOfBothForms) {
  // The four-byte form holds width, style, palette colour and spacing; the eight-byte form has a
  // full colour in front. Widths are in eighths of a point: 8 is 1 point or 20 twips, 4 is 10
  // twips. In 0x62 the low five bits give offset 2, 0x20 the shadow and 0x40 the frame.
  const auto p = Read(Join({Sprm(0x6424, {8, 3, 6, 0}), Sprm(0xC651, {1, 2, 3, 0, 4, 1, 0x62, 0})}));
  const TdxParagraphInfo& info = *p->ParagraphInfo;
  EXPECT_EQ(info.FormattingInfo->TopBorder().Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(info.FormattingInfo->TopBorder().Width(), 20);
  EXPECT_EQ(info.FormattingInfo->TopBorder().Color(), 0xFFFF0000u);
  EXPECT_TRUE(info.FormattingOptions.GetValue(ModifierParaOption::UseTopBorder));
  EXPECT_EQ(info.FormattingInfo->RightBorder().Color(), 0xFF010203u);
  EXPECT_EQ(info.FormattingInfo->RightBorder().Width(), 10);
  EXPECT_EQ(info.FormattingInfo->RightBorder().Offset(), 2);
  EXPECT_TRUE(info.FormattingInfo->RightBorder().Shadow());
  EXPECT_TRUE(info.FormattingInfo->RightBorder().Frame());
  EXPECT_FALSE(info.FormattingOptions.GetValue(ModifierParaOption::UseLeftBorder));
}

TEST_F(DocModifiers, TabChanges) {
  // One deleted stop at 720; stops at 1440 (a left stop with an underline leader: jc 4 is a bar)
  // and 2880 (right).
  const Bytes operand = Join({{1}, Short(720), {2}, Short(1440), Short(2880), {0x1C, 0x02}});
  // Each added stop has one descriptor byte, with the alignment in its low three bits and the
  // leader above them: 0x1C & 7 is 4 and 0x1C >> 3 is 3.
  const auto p = Read(Sprm(0xC60D, operand));
  const std::vector<TdxTabInfo>& tabs = p->ParagraphInfo->Tabs->List();
  ASSERT_EQ(tabs.size(), 3u);
  // A deleted stop is not dropped but stays in the list with its deleted flag set, the last
  // argument here.
  EXPECT_EQ(tabs[0],
            TdxTabInfo(720, TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::None, true));
  EXPECT_EQ(tabs[1],
            TdxTabInfo(1440, TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::Underline));
  EXPECT_EQ(tabs[2], TdxTabInfo(2880, TdxRichEditTabAlignmentType::Right));

  // Counts larger than the operand take the entries present.
  const auto cut = Read(Sprm(0xC60D, Join({{0}, {9}, Short(100), Short(200)})));
  // Nine stops are claimed, but only two positions and no descriptor bytes follow. Both positions
  // are kept.
  ASSERT_EQ(cut->ParagraphInfo->Tabs->Count(), 2);
  EXPECT_EQ(cut->ParagraphInfo->Tabs->GetItem(1).Position(), 200);
  // 200 deleted stops are claimed and none is present, which gives an empty list, not a failure.
  EXPECT_EQ(Read(Sprm(0xC60D, {200}))->ParagraphInfo->Tabs->Count(), 0);
}

TEST_F(DocModifiers, TableFlagsAndDepth) {
  const auto outside =
      Read(Join({Sprm(0x6649, {2, 0, 0, 0}), Sprm(0x664A, {0xFE, 0xFF, 0, 0}), Sprm(0x2416, {0})}));
  // The change of depth is the low 16 bits taken as signed: FE FF is -2, so 2 - 2 = 0. Read as 32
  // bits it would be 65534.
  EXPECT_EQ(outside->ParagraphInfo->TableDepth(), 0);
  EXPECT_FALSE(outside->ParagraphInfo->InTable);
  const auto inside =
      Read(Join({Sprm(0x6649, {2, 0, 0, 0}), Sprm(0x664A, {0xFE, 0xFF, 0, 0}), Sprm(0x2416, {1})}));
  // The sum is again 0, but a paragraph marked as in a table has a depth of at least 1.
  EXPECT_EQ(inside->ParagraphInfo->TableDepth(), 1);
  const auto marks = Read(Join({Sprm(0x2417, {1}), Sprm(0x244B, {1}), Sprm(0x244C, {1})}));
  EXPECT_TRUE(marks->ParagraphInfo->TableTrailer);
  EXPECT_TRUE(marks->ParagraphInfo->InnerTableCell);
  EXPECT_TRUE(marks->ParagraphInfo->NestedTableTrailer);
}

TEST_F(DocModifiers, FrameModifiers) {
  // The top bit of the operand is the "at least" rule and the other 15 bits are the height. A
  // height of 0 is stored and marked as used, but its rule is not.
  const auto noRule = Read(Sprm(0x442B, Short(0x8000)));
  EXPECT_EQ(noRule->FrameInfo->FormattingInfo->Height(), 0);
  EXPECT_TRUE(noRule->FrameInfo->FormattingOptions.GetValue(FrameMask::UseHeight));
  EXPECT_FALSE(noRule->FrameInfo->FormattingOptions.GetValue(FrameMask::UseHorizontalRule));
  // 0x8000 | 500 has a real height, so the rule counts. The wrap operand 0x84 without its top bit
  // is 4, Tight.
  const auto atLeast = Read(Join({Sprm(0x442B, Short(0x8000 | 500)), Sprm(0x2423, {0x84})}));
  EXPECT_EQ(atLeast->FrameInfo->FormattingInfo->HorizontalRule(), TdxParagraphFrameHorizontalRule::AtLeast);
  EXPECT_EQ(atLeast->FrameInfo->FormattingInfo->TextWrapType(), TdxParagraphFrameTextWrapType::Tight);

  // In 0x20, bits 4 and 5 hold 2, the paragraph as vertical anchor, and bits 6 and 7 hold 0, the
  // column as horizontal one. The same byte sets the floating position of a table, checked below.
  const auto position = Read(Sprm(0x261B, {0x20}));
  EXPECT_EQ(position->FrameInfo->FormattingInfo->VerticalPositionType(),
            TdxParagraphFrameVerticalPositionType::Paragraph);
  EXPECT_EQ(position->FrameInfo->FormattingInfo->HorizontalPositionType(),
            TdxParagraphFrameHorizontalPositionType::Column);
  EXPECT_EQ(position->TableInfo->FloatingPosition->TextWrapping(), TdxTextWrapping::Around);
  EXPECT_EQ(position->TableInfo->FloatingPosition->HorizontalAnchor(), TdxHorizontalAnchorTypes::Column);
  EXPECT_EQ(position->TableInfo->FloatingPosition->VerticalAnchor(), TdxVerticalAnchorTypes::Paragraph);
}

TEST_F(DocModifiers, TheWalkCutsModifiersByTheirLengths) {
  // sprmPChgTabs with length 255: two deleted stops, one added: 4 * 2 + 3 + 2 bytes.
  const Bytes longTabs =
      Join({Short(0xC615), {255, 2}, Short(100), Short(200), Short(5), Short(5), {1}, Short(300), {0x01}});
  const std::vector<TdxDocCommand> commands =
      TdxFormattedDiskPageHelper::ParseGrpprl(Join({longTabs, Sprm(0x0835, {1})}), FFactory);
  ASSERT_EQ(commands.size(), 2u);
  // 13 is the size worked out from the two counts, as the length byte 255 is not a real size.
  // Taking 255 literally would run past the data and lose the bold that follows.
  EXPECT_EQ(commands[0].Operand().size(), 13u);
  EXPECT_EQ(commands[1].Type(), TdxDocCommandType::Bold);
  const auto tabs = Read(longTabs);
  ASSERT_EQ(tabs->ParagraphInfo->Tabs->Count(), 3);
  EXPECT_EQ(tabs->ParagraphInfo->Tabs->GetItem(2).Alignment(), TdxRichEditTabAlignmentType::Center);

  // A cut operand and everything after it are dropped; so is a table definition of 65535 bytes.
  EXPECT_EQ(
      TdxFormattedDiskPageHelper::ParseGrpprl(Join({Sprm(0x0835, {1}), {0x70, 0x68, 1, 2}}), FFactory).size(),
      1u);
  EXPECT_TRUE(
      TdxFormattedDiskPageHelper::ParseGrpprl(Join({Short(0xD608), Short(0xFFFF), {1, 2, 3}}), FFactory)
          .empty());
  // This length counts one more than the bytes after it, so 0 would mean an operand of -1 bytes.
  // The walk ends there and keeps nothing.
  EXPECT_TRUE(
      TdxFormattedDiskPageHelper::ParseGrpprl(Join({Short(0xD608), Short(0), {1, 2, 3}}), FFactory).empty());
  // The walk stops after the reference to table properties.
  EXPECT_EQ(
      TdxFormattedDiskPageHelper::ParseGrpprl(Join({Sprm(0x646B, {0, 0, 0, 0}), Sprm(0x0835, {1})}), FFactory)
          .size(),
      1u);
}

TEST_F(DocModifiers, OperandsShorterThanTheirLayoutChangeNothing) {
  // Four of the ten shading bytes are present. The paragraph info is still created, so only the
  // option shows that nothing was applied.
  const auto shading = Read(Sprm(0xC64D, {1, 2, 3, 4}));
  EXPECT_FALSE(shading->ParagraphInfo->FormattingOptions.GetValue(ModifierParaOption::UseBackColor));
  const auto size = Read(Sprm(0xCA49, {1}));
  EXPECT_FALSE(size->CharacterInfo->FormattingOptions.GetValue(ModifierCharOption::UseDoubleFontSize));
  const auto border = Read(Sprm(0xC64E, {1, 2, 3}));
  EXPECT_FALSE(border->ParagraphInfo->FormattingOptions.GetValue(ModifierParaOption::UseTopBorder));
  // With both bytes present the same modifier works, so the refusal above is due to the length
  // alone.
  EXPECT_EQ(Read(Sprm(0xCA49, {30, 0}))->CharacterInfo->FormattingInfo->DoubleFontSize(), 30);
}

TEST_F(DocModifiers, GroupsInTheDataStream) {
  // At 0: a group that makes the paragraph a table paragraph and points to 11; at 11 a group
  // that points back to 0; at 19 a length that passes the stream.
  Bytes data = Join({Short(9), Sprm(0x2416, {1}), Sprm(0x6646, {11, 0, 0, 0})});
  // The offsets 11 and 19 are written by hand into the references, so these assertions stop the
  // test if a group's size ever changes.
  ASSERT_EQ(data.size(), 11u);
  const Bytes back = Join({Short(6), Sprm(0x6645, {0, 0, 0, 0})});
  data.insert(data.end(), back.begin(), back.end());
  ASSERT_EQ(data.size(), 19u);
  const Bytes past = Join({Short(200), Sprm(0x2416, {1})});
  data.insert(data.end(), past.begin(), past.end());
  TdxDocBinaryReader reader(data);
  // The stream holds a pointer to the reader, which has to outlive each Read that uses it.
  TdxDocDataStream stream{&reader, {}};

  // The references form a loop, 0 to 11 and back to 0. The read must end, keep the table flag of
  // the first group and leave Reading empty, as the same stream serves the reads below.
  const auto huge = Read(Sprm(0x6645, {0, 0, 0, 0}), &stream);
  ASSERT_NE(huge->ParagraphInfo, nullptr);
  EXPECT_TRUE(huge->ParagraphInfo->InTable);
  EXPECT_TRUE(stream.Reading.empty());
  // Three bad references: a group of 200 bytes with 3 present, an offset of 65535 in a stream of
  // 24 bytes, and an offset with all bits set, which is -1 when signed.
  for (const Bytes& reference : {Sprm(0x6646, {19, 0, 0, 0}), Sprm(0x646B, {0xFF, 0xFF, 0, 0}),
                                 Sprm(0x646B, {0xFF, 0xFF, 0xFF, 0xFF})}) {
    const auto nothing = Read(reference, &stream);
    EXPECT_EQ(nothing->ParagraphInfo, nullptr);
  }
  // Without a Data stream the references do nothing.
  EXPECT_EQ(Read(Sprm(0x6645, {0, 0, 0, 0}))->ParagraphInfo, nullptr);
}

}  // namespace

TEST_F(DocModifiers, TableDepthsAreHeldToTheNestingLimit) {
  const auto depth = [&](const Bytes& AGrpprl) { return Read(AGrpprl)->ParagraphInfo->TableDepth(); };
  // Writes the depth as four little-endian bytes, so -7 becomes F9 FF FF FF. The casts are needed
  // because braces do not allow narrowing.
  const auto itap = [](int32_t AValue) {
    return Sprm(0x6649, {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8),
                         static_cast<uint8_t>(AValue >> 16), static_cast<uint8_t>(AValue >> 24)});
  };
  EXPECT_EQ(depth(itap(2)), 2);
  EXPECT_EQ(depth(itap(2000000000)), TdxParagraphInfo::MaxTableDepth);
  EXPECT_EQ(depth(itap(-7)), 0);
  // Increments stop at the limit too, and below 0 there is no table.
  EXPECT_EQ(
      depth(Join({itap(TdxParagraphInfo::MaxTableDepth), Sprm(0x664A, Join({Short(30000), Short(0)}))})),
      TdxParagraphInfo::MaxTableDepth);
  // The upper half only extends the sign; the low 16 bits give -1, so 3 - 1 = 2.
  EXPECT_EQ(depth(Join({itap(3), Sprm(0x664A, Join({Short(-1), Short(-1)}))})), 2);
  // 1 - 30000 is held at 0. Nothing marks this paragraph as in a table, so the minimum of 1 does
  // not apply.
  EXPECT_EQ(depth(Join({itap(1), Sprm(0x664A, Join({Short(-30000), Short(-1)}))})), 0);
}
