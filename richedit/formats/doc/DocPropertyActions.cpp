/*
 * Turns character and paragraph formatting of the model into the sprms of a Doc file. Each actions
 * class checks which options are in use, encodes those values as little-endian operands and passes
 * them to its Write, which looks up the opcode and appends the sprm to the writer, so the order of
 * calls is the order in the file. Fields such as PictureBulletInformation, NumberingListIndex and
 * FrameProperties are not taken by the constructors and have to be set before the Create methods
 * run. DocDefaultDoubleFontSize finds the size that a caller can hand in as the default for runs
 * that state none.
 */
#include "richedit/formats/doc/DocPropertyActions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocBorders.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using CharOption = TdxRichEditUsedCharacterFormattingOption;
using ParaOption = TdxRichEditUsedParagraphFormattingOption;

// Operands by value: a save writes several for every run and paragraph.
std::array<uint8_t, 1> ByteOperand(uint8_t AValue) { return {AValue}; }
std::array<uint8_t, 1> FlagOperand(bool AValue) { return {static_cast<uint8_t>(AValue ? 1 : 0)}; }
// Low byte first, whatever the byte order of the machine: 0x1234 becomes 34 12.
std::array<uint8_t, 2> UInt16Operand(uint16_t AValue) {
  return {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)};
}
// Clamps before narrowing, so that 40000 is written as 32767 and does not wrap round to -25536.
std::array<uint8_t, 2> ShortOperand(int32_t AValue) {
  return UInt16Operand(
      static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(AValue, INT16_MIN, INT16_MAX))));
}
// The lengths of indents and tabs: at most 31680 twips (22 inches) either way, all an XAS holds.
std::array<uint8_t, 2> XasOperand(int32_t AValue) {
  return ShortOperand(TdxDocumentValueLimits::LengthTwips(AValue));
}
std::vector<uint8_t> ColorOperand(TdxAlphaColor AColor) {
  TdxDocColorReference reference;
  reference.SetColor(AColor);
  return reference.GetBytes();
}
// Sets only the background; the rest of the descriptor keeps its initial state. Runs and
// paragraphs share this encoding.
std::vector<uint8_t> ShadingOperand(TdxAlphaColor ABackground) {
  TdxDocShadingDescriptor shading;
  shading.SetBackgroundColor(ABackground);
  return shading.GetBytes();
}

}  // namespace

// The default paragraph style wins if it states a size itself. A missing collection, a missing
// style or a style without its own size falls back to the document's default character properties.
int32_t DocDefaultDoubleFontSize(const IdxStylesContainer& AStyles) {
  if (const TdxParagraphStyleCollection* styles = AStyles.ParagraphStyles(); styles != nullptr)
    if (const TdxParagraphStyle* style = styles->DefaultItem(); style != nullptr)
      if (style->CharacterProperties()->UseDoubleFontSize())
        return style->CharacterProperties()->DoubleFontSize();
  return AStyles.DefaultCharacterProperties()->DoubleFontSize();
}

// AInfo may be null: the style, the special mark and the picture bullet are then still written,
// but no formatting.
TdxDocCharacterPropertiesActions::TdxDocCharacterPropertiesActions(TdxDocBinaryWriter& AWriter,
                                                                   int32_t AFontNameIndex,
                                                                   const TdxCharacterFormattingInfo* AInfo,
                                                                   TdxCharacterFormattingOptions AOptions,
                                                                   int32_t ADefaultDoubleFontSize)
    : FWriter(AWriter),
      FFontNameIndex(AFontNameIndex),
      FInfo(AInfo),
      FOptions(AOptions),
      FDefaultDoubleFontSize(ADefaultDoubleFontSize) {}

void TdxDocCharacterPropertiesActions::Write(TdxDocCommandType AType, std::span<const uint8_t> AOperand) {
  TdxFormattedDiskPageHelper::WriteSprm(FWriter, TdxDocCommandFactory::GetOpcodeByType(AType), AOperand);
}

// The default character style is left out of the file. In that case the run falls back on the
// default font size, but only under paragraph style 0; under another style the size is left to
// that style. WriteProperties reads the flag, so this has to run before it.
void TdxDocCharacterPropertiesActions::WriteCharacterStyleIndex(int32_t ACharacterStyleIndex,
                                                                int32_t AParagraphStyleIndex) {
  if (ACharacterStyleIndex == DefaultCharacterStyleIndex) {
    FUseDefaultFontSize = AParagraphStyleIndex == 0;
    return;
  }
  Write(TdxDocCommandType::ChangeCharacterStyle, ShortOperand(ACharacterStyleIndex));
}

void TdxDocCharacterPropertiesActions::CreateCharacterPropertiesModifiers(int32_t ACharacterStyleIndex,
                                                                          int32_t AParagraphStyleIndex,
                                                                          bool ASpecialSymbol) {
  // Reset for each run, or the flag set by an earlier call would put a default size on a run that
  // has a character style.
  FUseDefaultFontSize = false;
  // The style comes before the direct properties because sprms take effect in order, and the run's
  // own formatting must win over its style.
  WriteCharacterStyleIndex(ACharacterStyleIndex, AParagraphStyleIndex);
  if (FInfo != nullptr) WriteProperties();
  if (ASpecialSymbol) Write(TdxDocCommandType::Special, FlagOperand(true));
  if (PictureBulletInformation.has_value()) {
    std::vector<uint8_t> position;
    DocAppendUInt32(position, static_cast<uint32_t>(PictureBulletInformation->PictureCharacterPosition));
    Write(TdxDocCommandType::PictureBulletCharacterPosition, position);
    // One bit each: a picture bullet that suppresses resizing but is not the default picture gives
    // 1 + 2 = 3. The largest value is 7, so the signed cast loses nothing.
    const uint16_t flags = static_cast<uint16_t>((PictureBulletInformation->PictureBullet ? 1 : 0) |
                                                 (PictureBulletInformation->SuppressBulletResize ? 2 : 0) |
                                                 (PictureBulletInformation->DefaultPicture ? 4 : 0));
    Write(TdxDocCommandType::PictureBulletProperties, ShortOperand(static_cast<int16_t>(flags)));
  }
}

// Writes an ordinary special run first and adds the offset into the data stream after it. Passing
// paragraph style 0 means that, with the default character style, a run whose info states no size
// gets the default one.
void TdxDocCharacterPropertiesActions::CreateInlinePicturePropertiesModifiers(int32_t ACharacterStyleIndex,
                                                                              int32_t ADataStreamOffset) {
  CreateCharacterPropertiesModifiers(ACharacterStyleIndex, 0, true);
  std::vector<uint8_t> offset;
  DocAppendUInt32(offset, static_cast<uint32_t>(ADataStreamOffset));
  Write(TdxDocCommandType::PictureOffset, offset);
}

// A property whose option is not set is left out, so the run inherits it. A flag that is set but
// false is still written, which lets a run switch off bold that its style switches on. Requires
// FInfo not to be null.
void TdxDocCharacterPropertiesActions::WriteProperties() {
  using enum TdxDocCommandType;
  const TdxCharacterFormattingInfo& info = *FInfo;
  const auto uses = [this](CharOption AOption) { return FOptions.GetValue(AOption); };
  if (uses(CharOption::UseAllCaps)) Write(AllCaps, FlagOperand(info.AllCaps()));
  // The values 0 and 0x00FFFFFF write no shading even when the option is set.
  if (uses(CharOption::UseBackColor) && info.BackColor() != 0 && info.BackColor() != 0x00FFFFFF)
    Write(BackColor, ShadingOperand(info.BackColor()));
  if (uses(CharOption::UseForeColor)) Write(ForeColor, ColorOperand(info.ForeColor()));
  if (uses(CharOption::UseUnderlineColor)) Write(UnderlineColor, ColorOperand(info.UnderlineColor()));
  if (uses(CharOption::UseFontBold)) Write(Bold, FlagOperand(info.FontBold()));
  if (uses(CharOption::UseFontItalic)) Write(Italic, FlagOperand(info.FontItalic()));
  if (uses(CharOption::UseFontName)) {
    // The same font index goes to all three font sprms, so the run keeps one font whichever kind
    // of character it holds.
    const std::array<uint8_t, 2> index = ShortOperand(FFontNameIndex);
    Write(FontName, index);
    Write(EastAsianFontName, index);
    Write(NonASCIIFontName, index);
  }
  // A size of 0 is no size: the levels a list leaves out carry it, and readers would show 1.
  const int32_t size = uses(CharOption::UseDoubleFontSize) ? info.DoubleFontSize()
                       : FUseDefaultFontSize               ? FDefaultDoubleFontSize
                                                           : 0;
  // The run's own size comes first, then the default if WriteCharacterStyleIndex allowed it. The
  // cap at 0xFFFF keeps larger sizes from wrapping in the two-byte operand.
  if (size > 0) {
    Write(FontSize, UInt16Operand(static_cast<uint16_t>(std::min(size, 0xFFFF))));
  }
  if (uses(CharOption::UseFontStrikeoutType)) {
    const TdxRichEditStrikeoutType strikeout = info.FontStrikeoutType();
    // Both sprms are written every time, so choosing one kind of strikeout also clears the other
    // if the style had set it, and no strikeout clears both.
    Write(Strike, FlagOperand(strikeout == TdxRichEditStrikeoutType::Single));
    Write(DoubleStrike, FlagOperand(strikeout == TdxRichEditStrikeoutType::Double));
  }
  const auto underline = [&] {
    const int32_t code = DocUnderlineCode(info.FontUnderlineType(), info.UnderlineWordsOnly());
    // A negative code is written as 0, no underline; cast directly to a byte, -1 would become 255.
    Write(Underline, ByteOperand(static_cast<uint8_t>(std::max(code, 0))));
  };
  if (uses(CharOption::UseFontUnderlineType)) underline();
  if (uses(CharOption::UseHidden)) Write(Hidden, FlagOperand(info.Hidden()));
  if (uses(CharOption::UseScript))
    Write(Script, ByteOperand(info.Script() == TdxCharacterFormattingScript::Superscript ? 1
                              : info.Script() == TdxCharacterFormattingScript::Subscript ? 2
                                                                                         : 0));
  if (uses(CharOption::UseUnderlineWordsOnly) && uses(CharOption::UseFontUnderlineType) &&
      info.FontUnderlineType() == TdxRichEditUnderlineType::Single)
    underline();
}

// ATabs may be null, in which case no tab sprm is written.
TdxDocParagraphPropertiesActions::TdxDocParagraphPropertiesActions(
    TdxDocBinaryWriter& AWriter, const TdxParagraphFormattingInfo& AInfo,
    TdxParagraphFormattingOptions AOptions, const TdxTabFormattingInfo* ATabs,
    const TdxDocumentModelUnitConverter& AUnitConverter)
    : FWriter(AWriter), FInfo(AInfo), FOptions(AOptions), FTabs(ATabs), FUnitConverter(AUnitConverter) {}

void TdxDocParagraphPropertiesActions::Write(TdxDocCommandType AType, std::span<const uint8_t> AOperand) {
  TdxFormattedDiskPageHelper::WriteSprm(FWriter, TdxDocCommandFactory::GetOpcodeByType(AType), AOperand);
}

// Says how the spacing value is to be read: 1 for a multiple of lines in 240ths, 0 for a height in
// twips. It has to agree with the unit that CalcLineSpacing picks for the same type.
int32_t TdxDocParagraphPropertiesActions::CalcLineSpacingTypeCode(TdxRichEditParagraphLineSpacing AType) {
  return AType == TdxRichEditParagraphLineSpacing::Exactly ||
                 AType == TdxRichEditParagraphLineSpacing::AtLeast
             ? 0
             : 1;
}

// Exactly and AtLeast share type code 0 and differ only in sign: a height of 240 twips is returned
// as -240 for Exactly and 240 for AtLeast. The line-based types return 240ths of a line, so Double
// is 480.
int32_t TdxDocParagraphPropertiesActions::CalcLineSpacing(
    TdxRichEditParagraphLineSpacing AType, float ALineSpacing,
    const TdxDocumentModelUnitConverter& AUnitConverter) {
  // The model's spacing is a 32-bit float: 1.15 lines is stored just below it, and its 276
  // 240ths come back only rounded (cut, 275 made a long document's lines shorter and its pages fewer).
  const auto clamp = [](double AValue) {
    // The range is symmetric so that the negation for Exactly still fits a signed 16-bit operand.
    return static_cast<int32_t>(std::clamp(AValue, -32767.0, 32767.0));
  };
  switch (AType) {
    case TdxRichEditParagraphLineSpacing::Single:
      return 240;
    case TdxRichEditParagraphLineSpacing::Sesquialteral:
      return 360;
    case TdxRichEditParagraphLineSpacing::Double:
      return 480;
    case TdxRichEditParagraphLineSpacing::Multiple:
      return clamp(std::round(static_cast<double>(ALineSpacing) * 240.0));
    case TdxRichEditParagraphLineSpacing::Exactly:
      // Clamped twice: before the conversion so that the cast from float to integer stays in
      // range, and after it because the result in twips may be larger than the model value.
      return -clamp(AUnitConverter.ModelUnitsToTwips(clamp(std::trunc(ALineSpacing))));
    case TdxRichEditParagraphLineSpacing::AtLeast:
      return clamp(AUnitConverter.ModelUnitsToTwips(clamp(std::trunc(ALineSpacing))));
  }
  // Reached only by a value outside the enumeration, which is treated as single spacing.
  return 240;
}

void TdxDocParagraphPropertiesActions::WriteBorder(TdxDocCommandType AType, const TdxBorderInfo& ABorder) {
  TdxBorderDescriptor descriptor;
  descriptor.ConvertFromBorderInfo(ABorder, FUnitConverter);
  Write(AType, descriptor.GetBytes());
}

// Writes the wrap, size and position sprms unconditionally; no option bits are consulted for a
// frame.
void TdxDocParagraphPropertiesActions::WriteFrame(const TdxParagraphFrameFormattingInfo& AFrame) {
  using enum TdxDocCommandType;
  // The codes do not follow a simple order, so each wrap type is mapped by name. An unlisted value
  // keeps 0, the same as Auto.
  uint8_t wrap = 0;
  switch (AFrame.TextWrapType()) {
    case TdxParagraphFrameTextWrapType::Auto:
      wrap = 0;
      break;
    case TdxParagraphFrameTextWrapType::Around:
      wrap = 2;
      break;
    case TdxParagraphFrameTextWrapType::None:
      wrap = 3;
      break;
    case TdxParagraphFrameTextWrapType::NotBeside:
      wrap = 1;
      break;
    case TdxParagraphFrameTextWrapType::Through:
      wrap = 5;
      break;
    case TdxParagraphFrameTextWrapType::Tight:
      wrap = 4;
      break;
  }
  Write(FrameWrapType, ByteOperand(wrap));
  // The low 15 bits hold the height and the top bit marks it as a minimum: 500 is 0x01F4, and
  // 0x81F4 with AtLeast. Clamping to 0x7FFF keeps a large height from setting that bit by itself.
  const uint16_t height = static_cast<uint16_t>(
      std::clamp(AFrame.Height(), 0, 0x7FFF) |
      (AFrame.HorizontalRule() == TdxParagraphFrameHorizontalRule::AtLeast ? 0x8000 : 0));
  std::vector<uint8_t> heightOperand;
  DocAppendUInt16(heightOperand, height);
  Write(FrameHeight, heightOperand);
  Write(FrameWidth, ShortOperand(AFrame.Width()));
  Write(FrameHorizontalPosition, ShortOperand(FUnitConverter.ModelUnitsToTwips(AFrame.X())));
  Write(FrameVerticalPosition, ShortOperand(FUnitConverter.ModelUnitsToTwips(AFrame.Y())));
  const uint8_t vertical = AFrame.VerticalPositionType() == TdxParagraphFrameVerticalPositionType::Page ? 1
                           : AFrame.VerticalPositionType() == TdxParagraphFrameVerticalPositionType::Paragraph
                               ? 2
                               : 0;
  const uint8_t horizontal =
      AFrame.HorizontalPositionType() == TdxParagraphFrameHorizontalPositionType::Margin ? 1
      : AFrame.HorizontalPositionType() == TdxParagraphFrameHorizontalPositionType::Page ? 2
                                                                                         : 0;
  // Vertical anchor in bits 4 and 5, horizontal in bits 6 and 7: vertical Page (1) with horizontal
  // Margin (1) gives 0x10 | 0x40 = 0x50. The low four bits stay 0.
  Write(FramePosition, ByteOperand(static_cast<uint8_t>((vertical << 4) | (horizontal << 6))));
}

// List, tabs and frame depend on their own fields; the other properties are written only if their
// option is set, and are otherwise left to the paragraph's style.
void TdxDocParagraphPropertiesActions::CreateParagraphPropertyModifiers() {
  using enum TdxDocCommandType;
  const auto uses = [this](ParaOption AOption) { return FOptions.GetValue(AOption); };
  // -2 writes list number 0, which takes the paragraph out of a list its style may give it. Other
  // negative values write nothing, so the style's list stays.
  if (NumberingListIndex == -2) {
    Write(ListInfoIndex, ShortOperand(0));
  } else if (NumberingListIndex >= 0) {
    // The level first: readers that apply the list when they meet its number take the level
    // they already have, and a level after it would be lost to them.
    Write(ListLevel, ByteOperand(static_cast<uint8_t>(ListLevelIndex)));
    // The file counts lists from 1, as 0 means no list: index 0 is written as 1.
    Write(ListInfoIndex, ShortOperand(NumberingListIndex + 1));
  }
  if (FTabs != nullptr && FTabs->Count() > 0)
    Write(ChangeParagraphTabs,
          TdxTabsOperand::ConvertFromFormattingTabInfo(*FTabs, FUnitConverter).GetBytes());
  if (uses(ParaOption::UseAlignment)) {
    // An alignment outside the four cases is written as 0, left.
    uint8_t code = 0;
    switch (FInfo.Alignment()) {
      case TdxRichEditParagraphAlignment::Left:
        code = 0;
        break;
      case TdxRichEditParagraphAlignment::Center:
        code = 1;
        break;
      case TdxRichEditParagraphAlignment::Right:
        code = 2;
        break;
      case TdxRichEditParagraphAlignment::Justify:
        code = 3;
        break;
    }
    Write(AlignmentNew, ByteOperand(code));
  }
  if (uses(ParaOption::UseFirstLineIndent)) {
    // The file has one signed value where the model has a type and a size: an Indented 360 stays
    // 360, and with another type it becomes -360, a hanging indent.
    const int32_t indent = FInfo.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Indented
                               ? FInfo.FirstLineIndent()
                               : -FInfo.FirstLineIndent();
    // Both opcodes carry the same value; keep them in step, or the indent would depend on which of
    // them a reader honours. The same goes for the logical and physical indents below.
    Write(FirstLineIndent, XasOperand(indent));
    Write(FirstLineIndentNew, XasOperand(indent));
  }
  if (uses(ParaOption::UseLeftIndent)) {
    Write(LogicalLeftIndent, XasOperand(FInfo.LeftIndent()));
    Write(PhysicalLeftIndent, XasOperand(FInfo.LeftIndent()));
  }
  if (uses(ParaOption::UseLineSpacing)) {
    const std::array<uint8_t, 2> spacing =
        ShortOperand(CalcLineSpacing(FInfo.LineSpacingType(), FInfo.LineSpacing(), FUnitConverter));
    const std::array<uint8_t, 2> type = ShortOperand(CalcLineSpacingTypeCode(FInfo.LineSpacingType()));
    // The spacing comes first, then its type, two bytes each: one and a half lines is 360 with
    // type 1, written as 68 01 01 00.
    Write(LineSpacing, std::array<uint8_t, 4>{spacing[0], spacing[1], type[0], type[1]});
  }
  if (uses(ParaOption::UseRightIndent)) {
    Write(LogicalRightIndent, XasOperand(FInfo.RightIndent()));
    Write(PhysicalRightIndent, XasOperand(FInfo.RightIndent()));
  }
  if (uses(ParaOption::UseSpacingAfter)) Write(SpacingAfter, ShortOperand(FInfo.SpacingAfter()));
  if (uses(ParaOption::UseSpacingBefore)) Write(SpacingBefore, ShortOperand(FInfo.SpacingBefore()));
  if (uses(ParaOption::UseSuppressHyphenation))
    Write(SuppressHyphenation, FlagOperand(FInfo.SuppressHyphenation()));
  if (uses(ParaOption::UseSuppressLineNumbers))
    Write(SuppressLineNumbers, FlagOperand(FInfo.SuppressLineNumbers()));
  if (uses(ParaOption::UseContextualSpacing))
    Write(ContextualSpacing, FlagOperand(FInfo.ContextualSpacing()));
  if (uses(ParaOption::UsePageBreakBefore)) Write(PageBreakBefore, FlagOperand(FInfo.PageBreakBefore()));
  if (uses(ParaOption::UseBeforeAutoSpacing))
    Write(BeforeAutoSpacing, FlagOperand(FInfo.BeforeAutoSpacing()));
  if (uses(ParaOption::UseAfterAutoSpacing)) Write(AfterAutoSpacing, FlagOperand(FInfo.AfterAutoSpacing()));
  if (uses(ParaOption::UseKeepWithNext)) Write(KeepWithNext, FlagOperand(FInfo.KeepWithNext()));
  if (uses(ParaOption::UseKeepLinesTogether))
    Write(KeepLinesTogether, FlagOperand(FInfo.KeepLinesTogether()));
  if (uses(ParaOption::UseWidowOrphanControl))
    Write(WidowOrphanControl, FlagOperand(FInfo.WidowOrphanControl()));
  // The model uses 0 for body text and 1 to 9 for levels, the file 9 for body text and 0 to 8 for
  // levels. Level 1 is thus written as 0, and 0 as 9.
  if (uses(ParaOption::UseOutlineLevel))
    Write(OutlineLevel,
          ByteOperand(static_cast<uint8_t>(FInfo.OutlineLevel() == 0 ? 9 : FInfo.OutlineLevel() - 1)));
  // Here only 0x00FFFFFF is left out; unlike for runs, a back color of 0 is written.
  if (uses(ParaOption::UseBackColor) && FInfo.BackColor() != 0x00FFFFFF)
    Write(ParagraphShading, ShadingOperand(FInfo.BackColor()));
  if (FrameProperties != nullptr) WriteFrame(*FrameProperties);
  // Each side has its own option, so a paragraph can override one border and inherit the other
  // three.
  if (uses(ParaOption::UseLeftBorder)) WriteBorder(ParagraphLeftBorderNew, FInfo.LeftBorder());
  if (uses(ParaOption::UseRightBorder)) WriteBorder(ParagraphRightBorderNew, FInfo.RightBorder());
  if (uses(ParaOption::UseTopBorder)) WriteBorder(ParagraphTopBorderNew, FInfo.TopBorder());
  if (uses(ParaOption::UseBottomBorder)) WriteBorder(ParagraphBottomBorderNew, FInfo.BottomBorder());
}
