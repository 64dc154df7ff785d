/*
 * Applies the formatting modifiers of a binary Word document to model properties. A command pairs
 * an opcode with operand bytes, and a table built from DocCommands.def gives its type and action;
 * the action picks the handler and the record to change. The factory looks commands up and fills a
 * container with default records, which has to happen before commands run, because character,
 * paragraph, frame and section commands are skipped when their record is absent. Some commands
 * point to a further group in the data stream, which is run on the same container within shared
 * depth and byte limits. Tab operands are also built and written here.
 */
#include "richedit/formats/doc/DocCommands.h"

#include <algorithm>
#include <cstdlib>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocBorders.h"
#include "richedit/formats/doc/DocCodeConversions.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

struct CommandRow {
  uint16_t Opcode;
  TdxDocCommandType Type;
  TdxChangeActionType Action;
};

// FindRow uses the enumerator's value minus one as the index, so the rows must keep the order of
// TdxDocCommandType after its zero value. A row moved or inserted on one side only would give the
// types after it a wrong opcode and action.
constexpr CommandRow kCommandRows[] = {
#define DOC_COMMAND(Opcode, Name, Action) {Opcode, TdxDocCommandType::Name, TdxChangeActionType::Action},
#include "richedit/formats/doc/DocCommands.def"
#undef DOC_COMMAND
};

// Returns null for the zero value and for values past the table, so callers need a fallback. Type
// 1 is row 0, and with N rows the last type that has a row is N.
const CommandRow* FindRow(TdxDocCommandType AType) {
  const size_t index = static_cast<size_t>(AType);
  if (index == 0 || index > std::size(kCommandRows)) return nullptr;
  return &kCommandRows[index - 1];
}

// kul codes and the model's underline types; kul 2 (single, words only) is handled apart.
struct UnderlinePair {
  int32_t Code;
  TdxRichEditUnderlineType Type;
};
// Both lookups scan this list from the top, so each code and each type should stand in it once.
// Codes in the gaps, such as 5 or 8, are not found.
constexpr UnderlinePair kUnderlineCodes[] = {
    {0, TdxRichEditUnderlineType::None},
    {1, TdxRichEditUnderlineType::Single},
    {3, TdxRichEditUnderlineType::Double},
    {4, TdxRichEditUnderlineType::Dotted},
    {6, TdxRichEditUnderlineType::ThickSingle},
    {7, TdxRichEditUnderlineType::Dashed},
    {9, TdxRichEditUnderlineType::DashDotted},
    {10, TdxRichEditUnderlineType::DashDotDotted},
    {11, TdxRichEditUnderlineType::Wave},
    {20, TdxRichEditUnderlineType::ThickDotted},
    {23, TdxRichEditUnderlineType::ThickDashed},
    {25, TdxRichEditUnderlineType::ThickDashDotted},
    {26, TdxRichEditUnderlineType::ThickDashDotDotted},
    {27, TdxRichEditUnderlineType::HeavyWave},
    {39, TdxRichEditUnderlineType::LongDashed},
    {43, TdxRichEditUnderlineType::DoubleWave},
    {55, TdxRichEditUnderlineType::ThickLongDashed},
};

using CharOption = TdxRichEditUsedCharacterFormattingOption;
using ParaOption = TdxRichEditUsedParagraphFormattingOption;
using FrameMask = TdxParagraphFrameFormattingOptions::TMask;

// The operand bytes a command needs before it acts.
size_t RequiredOperandSize(TdxDocCommandType AType) {
  using enum TdxDocCommandType;
  // The handlers index the operand on the strength of this minimum. A new command that reads more
  // than one byte needs its own case, since the default vouches for one byte only.
  switch (AType) {
    case Empty:
    case EastAsianFontName:
    case NonASCIIFontName:
    case CharacterFormattingRsid:
    case InsertTextRsid:
    case ParagraphFormattingRsid:
      return 0;
    case FontSize:
    case FontSizeNew:
    case ChangeCharacterStyle:
    case FontName:
    case PictureBulletProperties:
    case ParagraphShading2:
    case ChangeParagraphStyle:
    case ListInfoIndex:
    case PhysicalRightIndent:
    case PhysicalLeftIndent:
    case FirstLineIndent:
    case LogicalRightIndent:
    case LogicalLeftIndent:
    case FirstLineIndentNew:
    case SpacingBefore:
    case SpacingAfter:
    case FrameHeight:
    case FrameHorizontalPosition:
    case FrameVerticalPosition:
    case FrameWidth:
    case ColumnCount:
    case Step:
    case StartLineNumber:
    case StartingPageNumber:
    case FootNoteStartingNumber:
    case FootNoteNumberingFormat:
    case EndNoteStartingNumber:
    case EndNoteNumberingFormat:
    case ColumnSpace:
    case LineNumberingDistance:
    case TopMargin:
    case BottomMargin:
    case HeaderOffset:
    case FooterOffset:
    case PageWidth:
    case PageHeight:
    case LeftMargin:
    case RightMargin:
    case Gutter:
    case FirstPagePaperSource:
    case OtherPagePaperSource:
      return 2;
    case ColumnWidth:
    case NotEvenlyColumnsSpace:
      return 3;
    case ForeColor:
    case UnderlineColor:
    case PictureBulletCharacterPosition:
    case PictureOffset:
    case Symbol:
    case LineSpacing:
    case ParagraphTopBorder:
    case ParagraphLeftBorder:
    case ParagraphBottomBorder:
    case ParagraphRightBorder:
    case ReadTableProperties:
    case ReadExtendedPropertyModifiers:
    case ReadExtendedPropertyModifiersNew:
    case TableDepth:
    case TableDepthIncrement:
    case StartingPageNumberNew:
      return 4;
    case ParagraphTopBorderNew:
    case ParagraphLeftBorderNew:
    case ParagraphBottomBorderNew:
    case ParagraphRightBorderNew:
      return 8;
    // Both commands hand the operand to TdxDocShadingDescriptor, whose form in the file is ten
    // bytes: two four-byte colors and a two-byte pattern.
    case BackColor:
    case ParagraphShading:
      return 10;
    default:
      return 1;
  }
}

// A toggle operand into a record field and its use bit.
void ApplyToggle(TdxCharacterInfo& AInfo, uint8_t AByte, CharOption AOption,
                 void (TdxDocCharacterFormattingInfo::*ASetter)(uint8_t)) {
  // The setter stores the raw toggle byte and not a boolean, so InvertStyle stays distinct from
  // On. The first three values count as set by the text itself. AsStyle stores its byte too but
  // clears the use bit, which undoes an earlier toggle of the same property. Any other byte
  // changes nothing.
  switch (AByte) {
    case DocToggle::Off:
    case DocToggle::On:
    case DocToggle::InvertStyle:
      (AInfo.FormattingInfo.get()->*ASetter)(AByte);
      AInfo.FormattingOptions.SetValue(AOption, true);
      break;
    case DocToggle::AsStyle:
      (AInfo.FormattingInfo.get()->*ASetter)(AByte);
      AInfo.FormattingOptions.SetValue(AOption, false);
      break;
    default:
      break;
  }
}

}  // namespace

// Returns -1 for a type the table lacks, so the result has to be checked before it is written. The
// words-only flag matters for Single alone: Single with it gives 2, while Double gives 3 with or
// without it.
int32_t DocUnderlineCode(TdxRichEditUnderlineType AType, bool AWordsOnly) {
  if (AWordsOnly && AType == TdxRichEditUnderlineType::Single) return 2;
  for (const UnderlinePair& pair : kUnderlineCodes)
    if (pair.Type == AType) return pair.Code;
  return -1;
}

// AType is left untouched when the result is false, so a caller that passes an uninitialized
// variable may read it only after true. Code 2 fails here, and callers have to test for it first.
bool DocUnderlineFromCode(int32_t ACode, TdxRichEditUnderlineType& AType) {
  for (const UnderlinePair& pair : kUnderlineCodes)
    if (pair.Code == ACode) {
      AType = pair.Type;
      return true;
    }
  return false;
}

// ExecuteCharacter dereferences FormattingInfo without a test, so a character record has to be
// given one before it reaches a container, as is done here.
std::unique_ptr<TdxCharacterInfo> TdxCharacterInfo::CreateDefault() {
  auto result = std::make_unique<TdxCharacterInfo>();
  result->FormattingInfo = TdxDocCharacterFormattingInfo::CreateDefault();
  return result;
}

// The defaults are copied into a record of the paragraph's own, so commands can change it without
// altering what the next paragraph starts from. FormattingInfo and Tabs are both allocated because
// ExecuteParagraph uses them without a null test.
std::unique_ptr<TdxParagraphInfo> TdxParagraphInfo::CreateDefault(
    const TdxParagraphFormattingInfo& ADefaultFormatting, int32_t ADefaultStyleIndex) {
  auto result = std::make_unique<TdxParagraphInfo>();
  result->FormattingInfo = std::make_unique<TdxParagraphFormattingInfo>();
  result->FormattingInfo->CopyFrom(ADefaultFormatting);
  result->Tabs = std::make_unique<TdxTabFormattingInfo>();
  result->ParagraphStyleIndex = ADefaultStyleIndex;
  return result;
}

std::unique_ptr<TdxFrameInfo> TdxFrameInfo::CreateDefault() {
  auto result = std::make_unique<TdxFrameInfo>();
  result->FormattingInfo = std::make_unique<TdxParagraphFrameFormattingInfo>();
  return result;
}

// Lets code that holds only the container ask for more records. It goes back to the factory that
// made the container, so that factory must still be alive.
void TdxDocPropertyContainer::Update(const TdxChangeActionTypes& AChangeTypes) {
  Factory->UpdatePropertyContainer(*this, AChangeTypes);
}

// Only the address of the unit converter is kept, so the converter must outlive the factory. The
// paragraph defaults are copied instead; with a null pointer the member keeps its initial values.
TdxDocCommandFactory::TdxDocCommandFactory(const TdxDocumentModelUnitConverter& AUnitConverter,
                                           const TdxParagraphFormattingInfo* ADefaultParagraphFormatting,
                                           int32_t ADefaultParagraphStyleIndex)
    : FUnitConverter(&AUnitConverter),
      FDefaultParagraphStyleIndex(ADefaultParagraphStyleIndex),
      FDefaultSectionInfo(TdxSectionInfo::CreateDefault()) {
  if (ADefaultParagraphFormatting != nullptr)
    FDefaultParagraphFormatting.CopyFrom(*ADefaultParagraphFormatting);
}

// The type is itself the index, so this direction needs no search. A type without a row gives 0.
uint16_t TdxDocCommandFactory::GetOpcodeByType(TdxDocCommandType AType) {
  const CommandRow* row = FindRow(AType);
  return row == nullptr ? 0 : row->Opcode;
}

TdxDocCommandType TdxDocCommandFactory::GetTypeByOpcode(uint16_t AOpcode) {
  // Every opcode to its type in one table, built once: a group walk looks up every modifier.
  static const std::vector<TdxDocCommandType> types = [] {
    // One slot for each 16-bit value, so the lookup needs no range check, and an opcode without a
    // row reads as Empty.
    std::vector<TdxDocCommandType> result(0x10000, TdxDocCommandType::Empty);
    // If two rows share an opcode, the later row decides the type it reads as, while each type
    // still writes that opcode.
    for (const CommandRow& row : kCommandRows) result[row.Opcode] = row.Type;
    return result;
  }();
  return types[AOpcode];
}

// A type without a row gives None, which Execute passes to ExecuteDataStream, where types it does
// not handle return at once.
TdxChangeActionType TdxDocCommandFactory::GetChangeAction(TdxDocCommandType AType) {
  const CommandRow* row = FindRow(AType);
  return row == nullptr ? TdxChangeActionType::None : row->Action;
}

// The type steers execution, and the raw opcode is passed along with it because that is what Write
// puts back into the file.
TdxDocCommand TdxDocCommandFactory::CreateCommand(uint16_t AOpcode) const {
  const TdxDocCommandType type = GetTypeByOpcode(AOpcode);
  return TdxDocCommand(type, AOpcode);
}

std::unique_ptr<TdxDocPropertyContainer> TdxDocCommandFactory::CreatePropertyContainer(
    const TdxChangeActionTypes& AChangeTypes) {
  auto result = std::make_unique<TdxDocPropertyContainer>(this, FUnitConverter);
  UpdatePropertyContainer(*result, AChangeTypes);
  return result;
}

// Fills only the gaps: a record that is already there keeps its values, so calls with different
// action sets add up and reset nothing. On an empty container, Character and Table together create
// the character, frame and table records and leave the others null.
void TdxDocCommandFactory::UpdatePropertyContainer(TdxDocPropertyContainer& AContainer,
                                                   const TdxChangeActionTypes& AChangeTypes) const {
  using enum TdxChangeActionType;
  if (AContainer.CharacterInfo == nullptr && AChangeTypes.Contains(Character))
    AContainer.CharacterInfo = TdxCharacterInfo::CreateDefault();
  if (AContainer.ParagraphInfo == nullptr && AChangeTypes.Contains(Paragraph))
    AContainer.ParagraphInfo =
        TdxParagraphInfo::CreateDefault(FDefaultParagraphFormatting, FDefaultParagraphStyleIndex);
  // Table asks for a frame record as well, because the FramePosition command runs under the Table
  // action but writes to the frame. Without the record Execute would drop that command.
  if (AContainer.FrameInfo == nullptr && (AChangeTypes.Contains(Table) || AChangeTypes.Contains(Frame)))
    AContainer.FrameInfo = TdxFrameInfo::CreateDefault();
  if (AContainer.TableInfo == nullptr && AChangeTypes.Contains(Table))
    AContainer.TableInfo = TdxDocTableInfo::CreateDefault();
  if (AContainer.TableRowInfo == nullptr && AChangeTypes.Contains(TableRow))
    AContainer.TableRowInfo = std::make_unique<TdxDocTableRowInfo>();
  if (AContainer.TableCellInfo == nullptr && AChangeTypes.Contains(TableCell))
    AContainer.TableCellInfo = std::make_unique<TdxDocTableCellInfo>();
  if (AContainer.SectionInfo == nullptr && AChangeTypes.Contains(Section)) {
    // A copy, so that section commands do not change the defaults shared by all containers of this
    // factory.
    AContainer.SectionInfo = std::make_unique<TdxSectionInfo>();
    AContainer.SectionInfo->CopyFrom(*FDefaultSectionInfo);
  }
}

TdxChangeActionType TdxDocCommand::ChangeAction() const {
  return TdxDocCommandFactory::GetChangeAction(FType);
}

// Writes the stored opcode and operand as they stand; any conversion from model values has to be
// done before the operand is set.
void TdxDocCommand::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteBytes(TdxFormattedDiskPageHelper::BuildSprm(FOpcode, FOperand));
}

void TdxDocCommand::Execute(TdxDocPropertyContainer& AContainer, TdxDocDataStream* ADataStream) const {
  // A command with too short an operand does nothing, and the property keeps its earlier value. A
  // FontSize with one byte is dropped this way, since it needs two.
  if (FOperand.size() < RequiredOperandSize(FType)) return;
  switch (ChangeAction()) {
    case TdxChangeActionType::Character:
      if (AContainer.CharacterInfo != nullptr) ExecuteCharacter(AContainer);
      break;
    case TdxChangeActionType::Paragraph:
      if (AContainer.ParagraphInfo != nullptr) ExecuteParagraph(AContainer);
      break;
    case TdxChangeActionType::Frame:
      if (AContainer.FrameInfo != nullptr) ExecuteFrame(AContainer);
      break;
    case TdxChangeActionType::Table:
      // The paragraph position code also places the table its paragraph may stand in.
      if (FType == TdxDocCommandType::FramePosition) {
        if (AContainer.FrameInfo != nullptr) ExecuteFrame(AContainer);
      } else {
        ExecuteTable(AContainer);
      }
      break;
    case TdxChangeActionType::TableRow:
    case TdxChangeActionType::TableCell:
      ExecuteTable(AContainer);
      break;
    case TdxChangeActionType::Section:
      if (AContainer.SectionInfo != nullptr) ExecuteSection(AContainer);
      break;
    // None does not mean that nothing happens: the deletion mark and the references to groups in
    // the data stream belong to no single record and are handled there.
    case TdxChangeActionType::None:
      ExecuteDataStream(AContainer, ADataStream);
      break;
    default:
      break;
  }
}

void TdxDocCommand::ExecuteCharacter(TdxDocPropertyContainer& AContainer) const {
  using enum TdxDocCommandType;
  // Execute has already tested CharacterInfo for null. Most cases below come in two steps, the
  // value and its use bit; the bit marks the value as set directly, so a new formatting property
  // needs both.
  TdxCharacterInfo& info = *AContainer.CharacterInfo;
  TdxDocCharacterFormattingInfo& record = *info.FormattingInfo;
  const std::span<const uint8_t> op = FOperand;
  switch (FType) {
    case Bold:
      ApplyToggle(info, op[0], CharOption::UseFontBold, &TdxDocCharacterFormattingInfo::SetFontBold);
      break;
    case Italic:
      ApplyToggle(info, op[0], CharOption::UseFontItalic, &TdxDocCharacterFormattingInfo::SetFontItalic);
      break;
    case Strike:
      ApplyToggle(info, op[0], CharOption::UseFontStrikeoutType, &TdxDocCharacterFormattingInfo::SetStrike);
      break;
    case DoubleStrike:
      // The two strike commands keep separate bytes but share one use bit, so the later of them in
      // a group decides the state of that bit.
      ApplyToggle(info, op[0], CharOption::UseFontStrikeoutType,
                  &TdxDocCharacterFormattingInfo::SetDoubleStrike);
      break;
    case AllCaps:
      ApplyToggle(info, op[0], CharOption::UseAllCaps, &TdxDocCharacterFormattingInfo::SetAllCaps);
      break;
    case Hidden:
      ApplyToggle(info, op[0], CharOption::UseHidden, &TdxDocCharacterFormattingInfo::SetHidden);
      break;
    case BinaryData:
      // This mark and the three after it describe what the run holds, so they lie outside the
      // formatting record and have no use bit. Only an operand of exactly 1 sets them; any other
      // byte clears them.
      info.BinaryData = op[0] == 1;
      break;
    case Ole2Object:
      info.Ole2Object = op[0] == 1;
      break;
    case Special:
      info.Special = op[0] == 1;
      break;
    case EmbeddedObject:
      info.EmbeddedObject = op[0] == 1;
      break;
    case BackColorIco:
      // The indexed color forms write the same fields as the full color commands further down, so
      // whichever comes later in the group wins.
      record.SetBackColor(DocColorFromIco(op[0]));
      info.FormattingOptions.SetValue(CharOption::UseBackColor, true);
      break;
    case ForeColorIco:
      record.SetForeColor(DocColorFromIco(op[0]));
      info.FormattingOptions.SetValue(CharOption::UseForeColor, true);
      break;
    case Underline: {
      TdxRichEditUnderlineType type;
      // Code 2 carries two properties at once, a single line and words only, and so is tested
      // ahead of the table. Any code found in the table turns words only off again, so that a
      // later underline fully replaces an earlier code 2.
      if (op[0] == 2) {
        record.SetUnderlineWordsOnly(true);
        record.SetFontUnderlineType(TdxRichEditUnderlineType::Single);
        info.FormattingOptions.SetValue(CharOption::UseUnderlineWordsOnly, true);
      } else if (DocUnderlineFromCode(op[0], type)) {
        record.SetUnderlineWordsOnly(false);
        record.SetFontUnderlineType(type);
      }
      info.FormattingOptions.SetValue(CharOption::UseFontUnderlineType, true);
      break;
    }
    case Script:
      record.SetScript(op[0] == 1   ? TdxCharacterFormattingScript::Superscript
                       : op[0] == 2 ? TdxCharacterFormattingScript::Subscript
                                    : TdxCharacterFormattingScript::Normal);
      info.FormattingOptions.SetValue(CharOption::UseScript, true);
      break;
    case PictureBulletProperties: {
      // Each of the low three bits is a flag of its own. A value of 5, for example, sets
      // PictureBullet and DefaultPicture and leaves SuppressBulletResize false.
      const uint16_t flags = DocUInt16At(op, 0);
      info.PictureBulletInformation.PictureBullet = (flags & 1) != 0;
      info.PictureBulletInformation.SuppressBulletResize = (flags & 2) != 0;
      info.PictureBulletInformation.DefaultPicture = (flags & 4) != 0;
      break;
    }
    case ChangeCharacterStyle:
      record.SetStyleIndex(DocInt16At(op, 0));
      break;
    case FontSize:
    case FontSizeNew:
      // The operand counts half points, so 24 is a 12 point font. Zero is raised to 1, so the
      // record does not receive an empty size.
      record.SetDoubleFontSize(std::max<int32_t>(DocUInt16At(op, 0), 1));
      info.FormattingOptions.SetValue(CharOption::UseDoubleFontSize, true);
      break;
    case FontName:
      // Only the font's index is known at this point, so it is kept in the container and not in
      // the record. The use bit is raised already, and whoever reads the container has to turn the
      // index into a name.
      AContainer.FontFamilyNameIndex = DocUInt16At(op, 0);
      info.FormattingOptions.SetValue(CharOption::UseFontName, true);
      break;
    case ForeColor:
      record.SetForeColor(TdxDocColorReference::FromByteArray(op).Color());
      info.FormattingOptions.SetValue(CharOption::UseForeColor, true);
      break;
    case UnderlineColor:
      record.SetUnderlineColor(TdxDocColorReference::FromByteArray(op).Color());
      info.FormattingOptions.SetValue(CharOption::UseUnderlineColor, true);
      break;
    case PictureBulletCharacterPosition:
      // A position anywhere in the text: the whole 32-bit operand.
      info.PictureBulletInformation.PictureCharacterPosition =
          op.size() >= 4 ? DocInt32At(op, 0) : DocInt16At(op, 0);
      break;
    case PictureOffset:
      // The offset is only stored here, and the data stream is not read. The run becomes special
      // even if its group has no Special command.
      AContainer.DataStreamOffset = DocInt32At(op, 0);
      info.Special = true;
      break;
    case Symbol: {
      // The operand is the font index in the first two bytes and the character in the last two.
      // The font index goes to a field of its own, so it does not replace the one a FontName
      // command has set.
      Char symbol = static_cast<Char>(DocUInt16At(op, 2));
      // Symbol fonts are often addressed through the private use range, which is folded back to
      // one byte here: 0xF0B7 becomes 0xB7. Codes outside 0xF020 to 0xF0FF stay as they are.
      if (symbol >= 0xF020 && symbol <= 0xF0FF) symbol = static_cast<Char>(symbol - 0xF000);
      info.Special = true;
      info.SpecialCharactersFontFamilyNameIndex = DocUInt16At(op, 0);
      info.FormattingOptions.SetValue(CharOption::UseFontName, true);
      info.Symbol = symbol;
      break;
    }
    case BackColor:
      // Only the background color of the shading is taken over; its foreground color and pattern
      // are not used.
      record.SetBackColor(TdxDocShadingDescriptor::FromByteArray(op).BackgroundColor());
      info.FormattingOptions.SetValue(CharOption::UseBackColor, true);
      break;
    default:
      break;
  }
}

void TdxDocCommand::ExecuteParagraph(TdxDocPropertyContainer& AContainer) const {
  using enum TdxDocCommandType;
  TdxParagraphInfo& info = *AContainer.ParagraphInfo;
  TdxParagraphFormattingInfo& formatting = *info.FormattingInfo;
  const TdxDocumentModelUnitConverter& converter = *AContainer.UnitConverter;
  const std::span<const uint8_t> op = FOperand;
  const auto use = [&info](ParaOption AOption) { info.FormattingOptions.SetValue(AOption, true); };
  const bool flag = op[0] == 1;
  switch (FType) {
    case Alignment:
    case AlignmentNew:
      formatting.SetAlignment(TdxDocConversions::ReadParagraphAlignment(op[0]));
      use(ParaOption::UseAlignment);
      break;
    case KeepLinesTogether:
      formatting.SetKeepLinesTogether(flag);
      use(ParaOption::UseKeepLinesTogether);
      break;
    case KeepWithNext:
      formatting.SetKeepWithNext(flag);
      use(ParaOption::UseKeepWithNext);
      break;
    case PageBreakBefore:
      formatting.SetPageBreakBefore(flag);
      use(ParaOption::UsePageBreakBefore);
      break;
    case SuppressLineNumbers:
      formatting.SetSuppressLineNumbers(flag);
      use(ParaOption::UseSuppressLineNumbers);
      break;
    case SuppressHyphenation:
      formatting.SetSuppressHyphenation(flag);
      use(ParaOption::UseSuppressHyphenation);
      break;
    case WidowOrphanControl:
      formatting.SetWidowOrphanControl(flag);
      use(ParaOption::UseWidowOrphanControl);
      break;
    case BeforeAutoSpacing:
      formatting.SetBeforeAutoSpacing(flag);
      use(ParaOption::UseBeforeAutoSpacing);
      break;
    case AfterAutoSpacing:
      formatting.SetAfterAutoSpacing(flag);
      use(ParaOption::UseAfterAutoSpacing);
      break;
    case ContextualSpacing:
      formatting.SetContextualSpacing(flag);
      use(ParaOption::UseContextualSpacing);
      break;
    case InTable:
      // This mark and the next three tell where the paragraph stands in a table and not how it
      // looks, so they go to the paragraph record itself and have no use bit.
      info.InTable = flag;
      break;
    case TableTrailer:
      info.TableTrailer = flag;
      break;
    case InnerTableCell:
      info.InnerTableCell = flag;
      break;
    case InnerTableTrailer:
      info.NestedTableTrailer = flag;
      break;
    case ListLevel:
      info.ListLevel = op[0];
      break;
    case OutlineLevel:
      // The file counts heading levels from 0 and the model from 1, with 0 for body text. So 0
      // becomes 1, 8 becomes 9, and 9 or more becomes 0.
      formatting.SetOutlineLevel(op[0] > 8 ? 0 : op[0] + 1);
      use(ParaOption::UseOutlineLevel);
      break;
    case ParagraphShading2:
      // An SHD in the same group wins over the older two-byte form in either order.
      if (!info.FormattingOptions.GetValue(ParaOption::UseBackColor)) {
        const TdxDocShadingDescriptor80 shading = TdxDocShadingDescriptor80::FromByteArray(op);
        // A background color is taken if there is one. Otherwise any pattern gives 0xFF000000, and
        // a shading with neither gives 0.
        formatting.SetBackColor(shading.BackgroundColor() != 0  ? shading.BackgroundColor()
                                : shading.ShadingPattern() != 0 ? 0xFF000000u
                                                                : 0u);
        // With this bit raised, a second two-byte shading in the group is passed over as well,
        // whereas ParagraphShading overwrites the color without looking at the bit.
        use(ParaOption::UseBackColor);
      }
      break;
    case ParagraphShading:
      formatting.SetBackColor(TdxDocShadingDescriptor::FromByteArray(op).BackgroundColor());
      use(ParaOption::UseBackColor);
      break;
    case ChangeParagraphStyle:
      info.ParagraphStyleIndex = DocInt16At(op, 0);
      break;
    case ListInfoIndex: {
      const int16_t index = DocInt16At(op, 0);
      // An operand of 2047 leaves the list index from earlier commands in place; all other values,
      // negative ones included, replace it.
      if (index != 2047) info.ListInfoIndex = index;
      break;
    }
    case LineSpacing: {
      const int32_t line = DocInt16At(op, 0);
      const int32_t multiple = DocInt16At(op, 2);
      TdxRichEditParagraphLineSpacing type;
      float value;
      // The second number tells how to read the first. At zero the first is a height in twips
      // whose sign picks the rule: 240 means at least 12 points, and -240 means exactly 12 points.
      // Otherwise it counts 240ths of a line, and 240, 360 and 480 are tested first because the
      // model has types of their own for them.
      if (multiple == 0) {
        type = line < 0 ? TdxRichEditParagraphLineSpacing::Exactly : TdxRichEditParagraphLineSpacing::AtLeast;
        value = static_cast<float>(converter.TwipsToModelUnits(std::abs(line)));
      } else if (line == 240) {
        type = TdxRichEditParagraphLineSpacing::Single;
        value = 1.0f;
      } else if (line == 360) {
        type = TdxRichEditParagraphLineSpacing::Sesquialteral;
        value = 1.5f;
      } else if (line == 480) {
        type = TdxRichEditParagraphLineSpacing::Double;
        value = 2.0f;
      } else {
        type = TdxRichEditParagraphLineSpacing::Multiple;
        // For example, 276 gives 276 / 240 = 1.15 lines.
        value = static_cast<float>(std::abs(line)) / 240.0f;
      }
      formatting.SetLineSpacingType(type);
      formatting.SetLineSpacing(value);
      use(ParaOption::UseLineSpacing);
      break;
    }
    case ParagraphTopBorder:
    case ParagraphLeftBorder:
    case ParagraphBottomBorder:
    case ParagraphRightBorder:
    case ParagraphTopBorderNew:
    case ParagraphLeftBorderNew:
    case ParagraphBottomBorderNew:
    case ParagraphRightBorderNew: {
      TdxBorderInfo border;
      // The comparison relies on the order of the enumeration: among the eight types that reach
      // this case, the four New ones must come after the four older ones.
      if (FOperand.size() >= TdxBorderDescriptor::Size && FType >= ParagraphTopBorderNew) {
        TdxBorderDescriptor::FromByteArray(op).ApplyProperties(border, converter);
      } else {
        const TdxBorderDescriptor97 descriptor = TdxBorderDescriptor97::FromByteArray(op);
        border.SetWidth(DocBorderWidthToModel(descriptor.Width(), converter));
        border.SetStyle(DocBorderStyleFromCode(descriptor.Style()));
        border.SetColor(descriptor.BorderColor());
        border.SetOffset(descriptor.Distance());
      }
      // The older and the newer command for a side write the same border, so the later one in the
      // group wins.
      if (FType == ParagraphTopBorder || FType == ParagraphTopBorderNew) {
        formatting.SetTopBorder(border);
        use(ParaOption::UseTopBorder);
      } else if (FType == ParagraphLeftBorder || FType == ParagraphLeftBorderNew) {
        formatting.SetLeftBorder(border);
        use(ParaOption::UseLeftBorder);
      } else if (FType == ParagraphBottomBorder || FType == ParagraphBottomBorderNew) {
        formatting.SetBottomBorder(border);
        use(ParaOption::UseBottomBorder);
      } else {
        formatting.SetRightBorder(border);
        use(ParaOption::UseRightBorder);
      }
      break;
    }
    case TableDepth:
      info.SetTableDepth(DocInt32At(op, 0));
      break;
    case TableDepthIncrement:
      // The sum is formed in 64 bits, so a large depth plus the increment cannot overflow before
      // SetTableDepth receives it.
      info.SetTableDepth(static_cast<int64_t>(info.TableDepth()) + DocInt16At(op, 0));
      // At depth zero the paragraph stands in no table, so an InTable mark set earlier must go.
      // Depth 1 with an increment of -1 ends here. A depth above zero does not set the mark.
      if (info.TableDepth() == 0) info.InTable = false;
      break;
    // An indent is 22 inches at most either way, as a DOC file's XAS holds it and as the RTF and
    // DOCX readers hold theirs.
    case PhysicalRightIndent:
    case LogicalRightIndent:
      formatting.SetRightIndent(TdxDocumentValueLimits::LengthTwips(DocInt16At(op, 0)));
      use(ParaOption::UseRightIndent);
      break;
    case PhysicalLeftIndent:
    case LogicalLeftIndent:
      formatting.SetLeftIndent(TdxDocumentValueLimits::LengthTwips(DocInt16At(op, 0)));
      use(ParaOption::UseLeftIndent);
      break;
    case FirstLineIndent:
    case FirstLineIndentNew: {
      // The sign of the operand carries the type and the model keeps the size alone: -360 becomes
      // a hanging indent of 360, and 360 an indented first line of the same size.
      const int32_t value = TdxDocumentValueLimits::LengthTwips(DocInt16At(op, 0));
      formatting.SetFirstLineIndent(std::abs(value));
      formatting.SetFirstLineIndentType(value == 0  ? TdxRichEditParagraphFirstLineIndent::None
                                        : value < 0 ? TdxRichEditParagraphFirstLineIndent::Hanging
                                                    : TdxRichEditParagraphFirstLineIndent::Indented);
      use(ParaOption::UseFirstLineIndent);
      break;
    }
    case SpacingBefore:
      // The model keeps no negative spacing; a negative value from a file is none.
      formatting.SetSpacingBefore(std::max<int32_t>(DocInt16At(op, 0), 0));
      use(ParaOption::UseSpacingBefore);
      break;
    case SpacingAfter:
      formatting.SetSpacingAfter(std::max<int32_t>(DocInt16At(op, 0), 0));
      use(ParaOption::UseSpacingAfter);
      break;
    case ChangeParagraphTabs:
    case ChangeParagraphTabsClose: {
      // The close form holds four bytes for each deleted tab instead of two, so the parser must
      // know which command it serves; with the wrong flag it would look for the added tabs in the
      // wrong place.
      const TdxTabsOperand tabs = TdxTabsOperand::FromByteArray(op, FType == ChangeParagraphTabsClose);
      // A deletion is stored as an entry with the deleted flag set, so that it can also cancel a
      // tab that comes from the style and is not in this list. Its alignment and leader are mere
      // fillers.
      for (int32_t position : tabs.DeletedTabsPositions)
        info.Tabs->Add(TdxTabInfo(converter.TwipsToModelUnits(position), TdxRichEditTabAlignmentType::Left,
                                  TdxRichEditTabLeaderType::None, true));
      // AddedTabs is read with the same index as the positions, which holds because FromByteArray
      // adds to both lists in the same step.
      for (size_t i = 0; i < tabs.AddedTabsPositions.size(); ++i)
        info.Tabs->Add(TdxTabInfo(converter.TwipsToModelUnits(tabs.AddedTabsPositions[i]),
                                  tabs.AddedTabs[i].Alignment(), tabs.AddedTabs[i].Leader()));
      break;
    }
    default:
      break;
  }
}

void TdxDocCommand::ExecuteFrame(TdxDocPropertyContainer& AContainer) const {
  using enum TdxDocCommandType;
  TdxFrameInfo& info = *AContainer.FrameInfo;
  TdxParagraphFrameFormattingInfo& frame = *info.FormattingInfo;
  const std::span<const uint8_t> op = FOperand;
  switch (FType) {
    case FrameWrapType: {
      TdxParagraphFrameTextWrapType type;
      // The top bit is masked off before the choice, so 0x82 reads as 2, Around. Code 3 and all
      // codes above 5 become None.
      switch (op[0] & 0x7F) {
        case 0:
          type = TdxParagraphFrameTextWrapType::Auto;
          break;
        case 1:
          type = TdxParagraphFrameTextWrapType::NotBeside;
          break;
        case 2:
          type = TdxParagraphFrameTextWrapType::Around;
          break;
        case 4:
          type = TdxParagraphFrameTextWrapType::Tight;
          break;
        case 5:
          type = TdxParagraphFrameTextWrapType::Through;
          break;
        default:
          type = TdxParagraphFrameTextWrapType::None;
          break;
      }
      frame.SetTextWrapType(type);
      info.FormattingOptions.SetValue(FrameMask::UseTextWrapType, true);
      break;
    }
    case FrameHeight: {
      const uint16_t value = DocUInt16At(op, 0);
      // The low 15 bits are the height and the top bit picks the rule: 0x8168 is a height of at
      // least 360, and 0x0168 one of exactly 360.
      const int32_t height = value & 0x7FFF;
      frame.SetHeight(height);
      info.FormattingOptions.SetValue(FrameMask::UseHeight, true);
      // A height of zero states no size to hold to, so the rule and its use bit stay as earlier
      // commands left them.
      if (height != 0) {
        frame.SetHorizontalRule((value & 0x8000) != 0 ? TdxParagraphFrameHorizontalRule::AtLeast
                                                      : TdxParagraphFrameHorizontalRule::Exact);
        info.FormattingOptions.SetValue(FrameMask::UseHorizontalRule, true);
      }
      break;
    }
    case FrameWidth:
      frame.SetWidth(DocInt16At(op, 0));
      info.FormattingOptions.SetValue(FrameMask::UseWidth, true);
      break;
    case FrameHorizontalPosition:
      frame.SetX(DocInt16At(op, 0));
      info.FormattingOptions.SetValue(FrameMask::UseX, true);
      break;
    case FrameVerticalPosition:
      frame.SetY(DocInt16At(op, 0));
      info.FormattingOptions.SetValue(FrameMask::UseY, true);
      break;
    case FramePosition: {
      const uint8_t code = op[0];
      // Bits 4 and 5 give the vertical anchor and bits 6 and 7 the horizontal one. For 0x60 the
      // vertical value is 2, Paragraph, and the code lies between 0x40 and 0x7F, so the horizontal
      // anchor is Margin. Vertical values 1 and 3 both give Page.
      const int32_t vertical = (code >> 4) & 3;
      const TdxVerticalAnchorTypes verticalAnchor = vertical == 0   ? TdxVerticalAnchorTypes::Margin
                                                    : vertical == 2 ? TdxVerticalAnchorTypes::Paragraph
                                                                    : TdxVerticalAnchorTypes::Page;
      const TdxHorizontalAnchorTypes horizontalAnchor =
          code >= 0x40 && code <= 0x7F   ? TdxHorizontalAnchorTypes::Margin
          : code >= 0x80 && code <= 0xBF ? TdxHorizontalAnchorTypes::Page
                                         : TdxHorizontalAnchorTypes::Column;
      // A container made for frames alone has no table record, and then only the frame is placed.
      // With one, the same operand also makes the table float with text around it.
      // FloatingPosition is used without a test, so the table record must come with one.
      if (AContainer.TableInfo != nullptr) {
        AContainer.TableInfo->TableProperties.UseFloatingPosition = true;
        TdxTableFloatingPositionInfo& position = *AContainer.TableInfo->FloatingPosition;
        position.SetTextWrapping(TdxTextWrapping::Around);
        position.SetHorizontalAnchor(horizontalAnchor);
        position.SetVerticalAnchor(verticalAnchor);
      }
      frame.SetHorizontalPositionType(horizontalAnchor == TdxHorizontalAnchorTypes::Margin
                                          ? TdxParagraphFrameHorizontalPositionType::Margin
                                      : horizontalAnchor == TdxHorizontalAnchorTypes::Page
                                          ? TdxParagraphFrameHorizontalPositionType::Page
                                          : TdxParagraphFrameHorizontalPositionType::Column);
      frame.SetVerticalPositionType(verticalAnchor == TdxVerticalAnchorTypes::Margin
                                        ? TdxParagraphFrameVerticalPositionType::Margin
                                    : verticalAnchor == TdxVerticalAnchorTypes::Page
                                        ? TdxParagraphFrameVerticalPositionType::Page
                                        : TdxParagraphFrameVerticalPositionType::Paragraph);
      info.FormattingOptions.SetValue(FrameMask::UseHorizontalPositionType, true);
      info.FormattingOptions.SetValue(FrameMask::UseVerticalPositionType, true);
      break;
    }
    default:
      break;
  }
}

void TdxDocCommand::ExecuteDataStream(TdxDocPropertyContainer& AContainer,
                                      TdxDocDataStream* ADataStream) const {
  using enum TdxDocCommandType;
  const std::span<const uint8_t> op = FOperand;
  switch (FType) {
    case Deleted:
      // 0x81 turns round the state reached so far, so the result depends on the commands run
      // before it; ApplyToggle, by contrast, stores the inversion for later. Any other byte leaves
      // the mark alone.
      if (op[0] == 0)
        AContainer.IsDeleted = false;
      else if (op[0] == 1)
        AContainer.IsDeleted = true;
      else if (op[0] == 0x81)
        AContainer.IsDeleted = !AContainer.IsDeleted;
      return;
    case ReadTableProperties:
    case ReadExtendedPropertyModifiers:
    case ReadExtendedPropertyModifiersNew:
      break;
    default:
      return;
  }
  // A group in the Data stream: none without the stream, none past its end, and none that leads
  // back to a group being read (or deeper than any real file nests them).
  if (ADataStream == nullptr || ADataStream->Reader == nullptr) return;
  TdxDocBinaryReader& reader = *ADataStream->Reader;
  // Widened to 64 bits so that the bounds test below cannot overflow when it adds the two bytes of
  // the length field. An operand with its top bit set comes out negative and is refused.
  const int64_t offset = DocInt32At(op, 0);
  if (offset < 0 || offset + 2 > reader.Size()) return;
  // Reading lists the offsets of the groups now open, from the outermost inwards. A group that has
  // been finished is no longer in it and may be read again by a later reference.
  if (std::find(ADataStream->Reading.begin(), ADataStream->Reading.end(), offset) !=
      ADataStream->Reading.end())
    return;
  if (ADataStream->Reading.size() >= TdxDocDataStream::MaxDepth) return;
  reader.Seek(offset);
  const int64_t length = reader.ReadUInt16();
  // The length comes from the file, so it is checked against the rest of the stream and against
  // the byte budget before anything is allocated. The budget is not refilled on return: it bounds
  // the total when many references lead to the same large group, which the depth limit alone would
  // not do.
  if (!reader.CanRead(length) || length > ADataStream->BytesLeft) return;
  ADataStream->BytesLeft -= length;
  // The bytes are copied out before the group runs, because a nested reference moves the position
  // of this same reader.
  const std::vector<uint8_t> grpprl = reader.ReadBytes(length);
  ADataStream->Reading.push_back(offset);
  // Takes the offset off the list on every way out, an exception included. Nested calls remove
  // their own entries first, so the last entry is then the one pushed above. Without it, a later
  // reference to this group would look like a loop.
  struct PopGuard {
    std::vector<int64_t>& Reading;
    ~PopGuard() { Reading.pop_back(); }
  } guard{ADataStream->Reading};
  // The nested group works on the same container, and the stream state goes with it, so the open
  // offsets and the remaining budget hold across all levels.
  TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(grpprl, AContainer, ADataStream);
}

// The low three bits are the alignment, the next three the leader, and the top two are ignored.
// 0x0B, for example, gives 3, Decimal, and 1, Dots. A value without a case leaves the member at
// its initial value.
TdxTabDescriptor::TdxTabDescriptor(uint8_t ATbd) {
  switch (ATbd & 7) {
    case 1:
      FAlignment = TdxRichEditTabAlignmentType::Center;
      break;
    case 2:
      FAlignment = TdxRichEditTabAlignmentType::Right;
      break;
    case 3:
      FAlignment = TdxRichEditTabAlignmentType::Decimal;
      break;
    default:
      break;
  }
  switch ((ATbd >> 3) & 7) {
    case 1:
      FLeader = TdxRichEditTabLeaderType::Dots;
      break;
    case 2:
      FLeader = TdxRichEditTabLeaderType::Hyphens;
      break;
    case 3:
      FLeader = TdxRichEditTabLeaderType::Underline;
      break;
    case 4:
      FLeader = TdxRichEditTabLeaderType::ThickLine;
      break;
    case 5:
      FLeader = TdxRichEditTabLeaderType::MiddleDots;
      break;
    default:
      break;
  }
}

// The reverse of the constructor, whose codes it must match. Right with Hyphens gives 2 | (2 << 3)
// = 0x12. An alignment or leader without a case is written as 0.
uint8_t TdxTabDescriptor::ToByte() const {
  uint8_t jc = 0;
  switch (FAlignment) {
    case TdxRichEditTabAlignmentType::Center:
      jc = 1;
      break;
    case TdxRichEditTabAlignmentType::Right:
      jc = 2;
      break;
    case TdxRichEditTabAlignmentType::Decimal:
      jc = 3;
      break;
    default:
      break;
  }
  uint8_t tlc = 0;
  switch (FLeader) {
    case TdxRichEditTabLeaderType::Dots:
      tlc = 1;
      break;
    case TdxRichEditTabLeaderType::Hyphens:
      tlc = 2;
      break;
    case TdxRichEditTabLeaderType::Underline:
      tlc = 3;
      break;
    case TdxRichEditTabLeaderType::ThickLine:
      tlc = 4;
      break;
    case TdxRichEditTabLeaderType::MiddleDots:
      tlc = 5;
      break;
    default:
      break;
  }
  return static_cast<uint8_t>(jc | (tlc << 3));
}

// The operand is a count of deleted tabs and their positions, then a count of added tabs, their
// positions, and one descriptor byte for each. An operand cut short gives the entries that still
// fit.
TdxTabsOperand TdxTabsOperand::FromByteArray(std::span<const uint8_t> AData, bool AWithClosePositions) {
  TdxTabsOperand result;
  if (AData.empty()) return result;
  const size_t size = AData.size();
  const size_t deleted = AData[0];
  const size_t deletedWidth = AWithClosePositions ? 4 : 2;
  for (size_t i = 0; i < deleted && 1 + 2 * i + 2 <= size; ++i)
    result.DeletedTabsPositions.push_back(DocInt16At(AData, 1 + 2 * i));
  // In the close form two more bytes per deleted tab follow the positions and are skipped here.
  // With two deleted tabs the second count stands at 1 + 4 * 2 = 9, and in the plain form at 5.
  const size_t addedCountAt = 1 + deletedWidth * deleted;
  if (addedCountAt >= size) return result;
  const size_t added = AData[addedCountAt];
  const size_t positionsAt = addedCountAt + 1;
  // Worked out from the count the operand states, not from the positions actually read. With no
  // deleted and two added tabs, the positions start at byte 2 and the descriptors at byte 6.
  const size_t descriptorsAt = positionsAt + 2 * added;
  for (size_t i = 0; i < added && positionsAt + 2 * i + 2 <= size; ++i) {
    result.AddedTabsPositions.push_back(DocInt16At(AData, positionsAt + 2 * i));
    // A tab whose descriptor byte is missing is a plain left tab.
    result.AddedTabs.emplace_back(descriptorsAt + i < size ? AData[descriptorsAt + i] : uint8_t{0});
  }
  return result;
}

TdxTabsOperand TdxTabsOperand::ConvertFromFormattingTabInfo(
    const TdxTabFormattingInfo& ATabs, const TdxDocumentModelUnitConverter& AUnitConverter) {
  TdxTabsOperand result;
  int32_t count = 0;
  for (const TdxTabInfo& tab : ATabs.List()) {
    // The limit covers deleted and added tabs together, and tabs past it are left out. GetBytes
    // writes each count as one byte, so MaxTabs must not exceed 255.
    if (count++ == MaxTabs) break;
    const int32_t position = AUnitConverter.ModelUnitsToTwips(tab.Position());
    if (tab.Deleted()) {
      result.DeletedTabsPositions.push_back(position);
    } else {
      result.AddedTabsPositions.push_back(position);
      result.AddedTabs.emplace_back(tab.Alignment(), tab.Leader());
    }
  }
  return result;
}

// Produces the plain form, with no extra bytes for deleted tabs, so it has to be read back with
// AWithClosePositions false. AddedTabs must be as long as AddedTabsPositions, because only the
// latter's count is written. Without any tabs the result is two zero bytes.
std::vector<uint8_t> TdxTabsOperand::GetBytes() const {
  // Holds a position to 22 inches either way, 22 * 1440 = 31680 twips, which also fits 16 bits:
  // 40000 becomes 31680 instead of wrapping to a negative number. Negative positions are stored as
  // two's complement, so -720 is written as 0xFD30.
  const auto xas = [](int32_t AValue) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(AValue, -31680, 31680)));
  };
  std::vector<uint8_t> result;
  result.push_back(static_cast<uint8_t>(DeletedTabsPositions.size()));
  for (int32_t position : DeletedTabsPositions) DocAppendUInt16(result, xas(position));
  result.push_back(static_cast<uint8_t>(AddedTabsPositions.size()));
  for (int32_t position : AddedTabsPositions) DocAppendUInt16(result, xas(position));
  for (const TdxTabDescriptor& descriptor : AddedTabs) result.push_back(descriptor.ToByte());
  return result;
}
