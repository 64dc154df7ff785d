/*
 * Translates section settings between a document model and the binary form of a .doc file, in both
 * directions. On reading, the section table yields record offsets, each record's modifiers run
 * through ExecuteSection into a section info object, and DocApplySectionInfo corrects that object
 * and copies it to the model section. On writing, a section becomes one group of modifiers stored
 * behind a length word, while a helper collects its start position and offset for the table. The
 * reading cases and the writing calls mirror each other's codes and off-by-one shifts, so a change
 * on one side usually needs its counterpart on the other.
 */
#include "richedit/formats/doc/DocSectionProperties.h"

#include <algorithm>
#include <array>

#include "richedit/formats/doc/DocCodeConversions.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using F = TdxRichEditNumberingFormat;
using S = TdxDocCommandType;

// Formats by nfc code; 40 and the codes past the table read as Decimal.
constexpr std::array<F, 60> kNumberingFormats = {
    F::Decimal,
    F::UpperRoman,
    F::LowerRoman,
    F::UpperLetter,
    F::LowerLetter,
    F::Ordinal,
    F::CardinalText,
    F::OrdinalText,
    F::Hex,
    F::Chicago,
    F::IdeographDigital,
    F::JapaneseCounting,
    F::AIUEOHiragana,
    F::Iroha,
    F::DecimalFullWidth,
    F::DecimalHalfWidth,
    F::JapaneseLegal,
    F::JapaneseDigitalTenThousand,
    F::DecimalEnclosedCircle,
    F::DecimalFullWidth2,
    F::AIUEOFullWidthHiragana,
    F::IrohaFullWidth,
    F::DecimalZero,
    F::Bullet,
    F::Ganada,
    F::Chosung,
    F::DecimalEnclosedFullstop,
    F::DecimalEnclosedParentheses,
    F::DecimalEnclosedCircleChinese,
    F::IdeographEnclosedCircle,
    F::IdeographTraditional,
    F::IdeographZodiac,
    F::IdeographZodiacTraditional,
    F::TaiwaneseCounting,
    F::IdeographLegalTraditional,
    F::TaiwaneseCountingThousand,
    F::TaiwaneseDigital,
    F::ChineseCounting,
    F::ChineseLegalSimplified,
    F::ChineseCountingThousand,
    F::Decimal,
    F::KoreanDigital,
    F::KoreanCounting,
    F::KoreanLegal,
    F::KoreanDigital2,
    F::Hebrew1,
    F::ArabicAlpha,
    F::Hebrew2,
    F::ArabicAbjad,
    F::HindiVowels,
    F::HindiConsonants,
    F::HindiNumbers,
    F::HindiDescriptive,
    F::ThaiLetters,
    F::ThaiNumbers,
    F::ThaiDescriptive,
    F::VietnameseDescriptive,
    F::NumberInDash,
    F::RussianLower,
    F::RussianUpper,
};

// The most columns a section record may describe; a larger count (a damaged file) is cut, so
// that repeated column counts cannot pile up column records.
constexpr int32_t kMaxSectionColumns = 64;

// Packs the low 16 bits, low byte first: 720 (0x02D0) becomes D0 02 and -1 becomes FF FF. Nothing
// is range-checked here, so a larger value would wrap; the twips, utwips and column width paths
// clamp before calling.
std::vector<uint8_t> SectionShort(int32_t AValue) {
  return {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)};
}

// The modifier goes to the end of the group, so the order of the calls is the order of the
// modifiers in the record.
void AppendSprm(std::vector<uint8_t>& AGroup, S AType, const std::vector<uint8_t>& AOperand) {
  const std::vector<uint8_t> sprm =
      TdxFormattedDiskPageHelper::BuildSprm(TdxDocCommandFactory::GetOpcodeByType(AType), AOperand);
  AGroup.insert(AGroup.end(), sprm.begin(), sprm.end());
}

// The codes are the inverse of the kStarts table in ExecuteSection, where 4 stands for OddPage. A
// value outside the enum falls out of the switch and is written as NextPage.
uint8_t StartTypeCode(TdxRichEditSectionStartType AValue) {
  switch (AValue) {
    case TdxRichEditSectionStartType::NextPage:
      return 2;
    case TdxRichEditSectionStartType::OddPage:
      return 4;
    case TdxRichEditSectionStartType::EvenPage:
      return 3;
    case TdxRichEditSectionStartType::Continuous:
      return 0;
    case TdxRichEditSectionStartType::Column:
      return 1;
  }
  return 2;
}

// Codes 1 to 4 are indexes into kSeparators in ExecuteSection, so both lists have to change
// together. Any other character, a plain '-' included, is written as 0 and reads back as U+001F.
uint8_t ChapterSeparatorCode(Char AValue) {
  switch (AValue) {
    case u'.':
      return 1;
    case u':':
      return 2;
    case u'\u2014':
      return 3;
    case u'\u2013':
      return 4;
    default:
      return 0;
  }
}

}  // namespace

// 255 is tested before the range check, which would otherwise turn it into Decimal. Code 2 gives
// LowerRoman, while 60 or a negative code gives Decimal, so damaged input still yields a usable
// format.
TdxRichEditNumberingFormat DocNumberingFormatFromCode(int32_t ACode) {
  if (ACode == 255) return F::None;
  if (ACode < 0 || ACode >= static_cast<int32_t>(kNumberingFormats.size())) return F::Decimal;
  return kNumberingFormats[static_cast<size_t>(ACode)];
}

// Inverse lookup by linear search: Bullet is found at index 23 and returns 23. Decimal stands in
// the table twice and must be written as 0, not as its filler entry at 40. A format that is not in
// the table is also written as 0.
uint8_t DocNumberingFormatCode(TdxRichEditNumberingFormat AFormat) {
  if (AFormat == F::None) return 255;
  for (size_t i = 0; i < kNumberingFormats.size(); ++i)
    if (i != 40 && kNumberingFormats[i] == AFormat) return static_cast<uint8_t>(i);
  return 0;
}

// Built from the members' own initial values, without a document model. DocDefaultSectionInfo is
// the variant that starts from a model's cached defaults.
std::unique_ptr<TdxSectionInfo> TdxSectionInfo::CreateDefault() { return std::make_unique<TdxSectionInfo>(); }

// Copies part by part, so a part added to the class has to be added here and in
// DocDefaultSectionInfo as well, or it would silently keep its old value.
void TdxSectionInfo::CopyFrom(const TdxSectionInfo& ASource) {
  SectionMargins.CopyFrom(ASource.SectionMargins);
  SectionPage.CopyFrom(ASource.SectionPage);
  SectionColumns.CopyFrom(ASource.SectionColumns);
  SectionGeneralSettings.CopyFrom(ASource.SectionGeneralSettings);
  SectionPageNumbering.CopyFrom(ASource.SectionPageNumbering);
  SectionLineNumbering.CopyFrom(ASource.SectionLineNumbering);
  FootNote.CopyFrom(ASource.FootNote);
  EndNote.CopyFrom(ASource.EndNote);
}

// Returns a new object owned by the caller. The defaults are copied out of the model's caches, so
// modifiers executed on the result change the copy and not the cached items.
std::unique_ptr<TdxSectionInfo> DocDefaultSectionInfo(const TdxDocumentModel& ADocumentModel) {
  const TdxDocumentCache& cache = TdxDocumentCache::Of(&ADocumentModel);
  auto result = std::make_unique<TdxSectionInfo>();
  result->SectionMargins.CopyFrom(cache.MarginsInfoCache()->DefaultItem());
  result->SectionPage.CopyFrom(cache.PageInfoCache()->DefaultItem());
  result->SectionColumns.CopyFrom(cache.ColumnsInfoCache()->DefaultItem());
  result->SectionGeneralSettings.CopyFrom(cache.GeneralSectionInfoCache()->DefaultItem());
  result->SectionPageNumbering.CopyFrom(cache.PageNumberingInfoCache()->DefaultItem());
  result->SectionLineNumbering.CopyFrom(cache.LineNumberingInfoCache()->DefaultItem());
  // Footnotes and endnotes share one cache but have different defaults, so each is fetched by its
  // own index instead of through DefaultItem.
  result->FootNote.CopyFrom(
      cache.FootNoteInfoCache()->GetItem(TdxFootNoteInfoCache::DefaultFootNoteItemIndex()));
  result->EndNote.CopyFrom(
      cache.FootNoteInfoCache()->GetItem(TdxFootNoteInfoCache::DefaultEndNoteItemIndex()));
  return result;
}

// AInfo is const, so the parts that may need correcting are copied to locals, repaired there and
// then assigned; the other parts are copied straight across.
void DocApplySectionInfo(const TdxSectionInfo& AInfo, TdxSection& ASection, bool ATopGutter,
                         const TdxDocumentModelUnitConverter& AUnitConverter) {
  TdxColumnsInfo columns;
  columns.CopyFrom(AInfo.SectionColumns);
  // A column count operand of -1 is read as 0 columns, and a section needs at least one.
  if (columns.ColumnCount() < 1) columns.SetColumnCount(1);
  ASection.Columns()->CopyFrom(columns);
  TdxMarginsInfo margins;
  margins.CopyFrom(AInfo.SectionMargins);
  // The document-wide top gutter overrides whatever left or right side an RTLGutter modifier
  // chose.
  if (ATopGutter) margins.SetGutterAlignment(TdxSectionGutterAlignment::Top);
  ASection.Margins()->CopyFrom(margins);
  TdxPageInfo page;
  page.CopyFrom(AInfo.SectionPage);
  // A page without a size of its own (a damaged record) keeps the section's.
  if (page.Width() < 1) page.SetWidth(ASection.Page()->Width());
  if (page.Height() < 1) page.SetHeight(ASection.Page()->Height());
  // Runs after both sizes have been filled in, so the paper kind is checked against the size the
  // section will really get.
  page.ValidatePaperKind(AUnitConverter);
  ASection.Page()->CopyFrom(page);
  ASection.GeneralSettings()->CopyFrom(AInfo.SectionGeneralSettings);
  ASection.PageNumbering()->CopyFrom(AInfo.SectionPageNumbering);
  TdxLineNumberingInfo lines;
  lines.CopyFrom(AInfo.SectionLineNumbering);
  // The modifier stores the starting number less one, so an operand of -1 arrives here as 0 and is
  // raised to 1.
  if (lines.StartingLineNumber() < 1) lines.SetStartingLineNumber(1);
  ASection.LineNumbering()->CopyFrom(lines);
  ASection.FootNote()->CopyFrom(AInfo.FootNote);
  ASection.EndNote()->CopyFrom(AInfo.EndNote);
}

// Applies one section modifier to the container's section info. Both SectionInfo and UnitConverter
// are dereferenced before the switch, so they must be set whatever the command type is. Settings
// that no modifier touches keep the value the info object started with.
void TdxDocCommand::ExecuteSection(TdxDocPropertyContainer& AContainer) const {
  using enum TdxDocCommandType;
  TdxSectionInfo& info = *AContainer.SectionInfo;
  const std::span<const uint8_t> op = FOperand;
  const TdxDocumentModelUnitConverter& units = *AContainer.UnitConverter;
  // Reads a signed 16-bit length from the start of the operand; page width and height do not use
  // it because theirs are unsigned.
  auto twips = [&] { return units.TwipsToModelUnits(DocInt16At(op, 0)); };
  // Exactly 1 means true; any other byte, such as 2 or 0xFF, counts as false.
  auto flag = [&] { return op[0] == 1; };
  switch (FType) {
    case LeftMargin:
      info.SectionMargins.SetLeft(twips());
      info.SectionPage.SetPaperKind(TdxRichEditPaperKind::Custom);
      break;
    case RightMargin:
      info.SectionMargins.SetRight(twips());
      info.SectionPage.SetPaperKind(TdxRichEditPaperKind::Custom);
      break;
    case TopMargin:
      info.SectionMargins.SetTop(twips());
      info.SectionPage.SetPaperKind(TdxRichEditPaperKind::Custom);
      break;
    case BottomMargin:
      info.SectionMargins.SetBottom(twips());
      info.SectionPage.SetPaperKind(TdxRichEditPaperKind::Custom);
      break;
    case Gutter:
      info.SectionMargins.SetGutter(twips());
      break;
    case RTLGutter:
      info.SectionMargins.SetGutterAlignment(op[0] == 1 ? TdxSectionGutterAlignment::Right
                                                        : TdxSectionGutterAlignment::Left);
      break;
    case HeaderOffset:
      info.SectionMargins.SetHeaderOffset(twips());
      break;
    case FooterOffset:
      info.SectionMargins.SetFooterOffset(twips());
      break;
    // Page sizes are read unsigned: 40000 twips (0x9C40) would come out as -25536 if read through
    // the twips helper.
    case PageWidth:
      info.SectionPage.SetWidth(units.TwipsToModelUnits(DocUInt16At(op, 0)));
      break;
    case PageHeight:
      info.SectionPage.SetHeight(units.TwipsToModelUnits(DocUInt16At(op, 0)));
      break;
    // 2 is landscape and every other value portrait; the writing side uses 2 and 1.
    case PageOrientation:
      info.SectionPage.SetLandscape(op[0] == 2);
      break;
    case ColumnCount: {
      const int32_t value = DocInt16At(op, 0);
      // The operand holds the count less one, so 2 means three columns. The cut comes after the
      // addition, which makes an operand of 100 end as 64 columns.
      const int32_t count = std::min(value + 1, kMaxSectionColumns);
      info.SectionColumns.SetColumnCount(count);
      // The collection is rebuilt with blank columns so that later width and space modifiers have
      // an entry to fill. This also discards widths set earlier, which is why the column count has
      // to come before them in a record. A negative operand leaves the existing collection alone.
      if (value >= 0) {
        TdxColumnInfoCollection& columns = info.SectionColumns.Columns();
        columns.Clear();
        for (int32_t i = 0; i < count; ++i) columns.Add(std::make_unique<TdxColumnInfo>());
      }
      break;
    }
    case ColumnWidth:
    // The operand is a one-byte column index followed by a signed 16-bit length: 01 D0 02 gives
    // the second column 720 twips. FType decides whether that is its width or the space after it.
    case NotEvenlyColumnsSpace: {
      TdxColumnInfoCollection& columns = info.SectionColumns.Columns();
      const int32_t index = op[0];
      // Indexes past the collection are ignored, which covers columns dropped by the
      // kMaxSectionColumns cut and records that never gave a column count.
      if (index < columns.Count()) {
        const int32_t value = units.TwipsToModelUnits(DocInt16At(op, 1));
        if (FType == ColumnWidth)
          columns.GetItem(index)->SetWidth(value);
        else
          columns.GetItem(index)->SetSpace(value);
      }
      break;
    }
    case DrawVerticalSeparator:
      info.SectionColumns.SetDrawVerticalSeparator(flag());
      break;
    case EqualWidthColumns:
      // With a single column the flag is skipped and the info keeps its present value. The test
      // relies on the column count having been executed already.
      if (info.SectionColumns.ColumnCount() != 1) info.SectionColumns.SetEqualWidthColumns(flag());
      break;
    case ColumnSpace:
      info.SectionColumns.SetSpace(twips());
      break;
    case DifferentFirstPage:
      info.SectionGeneralSettings.SetDifferentFirstPage(flag());
      break;
    case FirstPagePaperSource:
      info.SectionGeneralSettings.SetFirstPagePaperSource(DocInt16At(op, 0));
      break;
    case OtherPagePaperSource:
      info.SectionGeneralSettings.SetOtherPagePaperSource(DocInt16At(op, 0));
      break;
    case OnlyAllowEditingOfFormFields:
      info.SectionGeneralSettings.SetOnlyAllowEditingOfFormFields(flag());
      break;
    case StartType: {
      static constexpr TdxRichEditSectionStartType kStarts[] = {
          TdxRichEditSectionStartType::Continuous, TdxRichEditSectionStartType::Column,
          TdxRichEditSectionStartType::NextPage, TdxRichEditSectionStartType::EvenPage};
      // Codes 0 to 3 index the table; 4 and everything above it read as OddPage.
      info.SectionGeneralSettings.SetStartType(op[0] < 4 ? kStarts[op[0]]
                                                         : TdxRichEditSectionStartType::OddPage);
      break;
    }
    case TextDirection:
      // Any non-zero code selects the vertical direction, unlike the flags above, which need
      // exactly 1.
      info.SectionGeneralSettings.SetTextDirection(op[0] != 0 ? TdxTextDirection::TopToBottomRightToLeft
                                                              : TdxTextDirection::LeftToRightTopToBottom);
      break;
    case VerticalTextAlignment: {
      static constexpr TdxVerticalAlignment kAlignments[] = {
          TdxVerticalAlignment::Top, TdxVerticalAlignment::Center, TdxVerticalAlignment::Both};
      // Codes 0 to 2 index the table; 3 and above read as Bottom.
      info.SectionGeneralSettings.SetVerticalTextAlignment(op[0] < 3 ? kAlignments[op[0]]
                                                                     : TdxVerticalAlignment::Bottom);
      break;
    }
    case ChapterHeaderStyle:
      info.SectionPageNumbering.SetChapterHeaderStyle(op[0]);
      break;
    case ChapterSeparator: {
      static constexpr Char kSeparators[] = {u'\u001F', u'.', u':', u'\u2014', u'\u2013'};
      // A code of 5 or more leaves the separator as it was rather than choosing a fallback.
      if (op[0] < 5) info.SectionPageNumbering.SetChapterSeparator(kSeparators[op[0]]);
      break;
    }
    case NumberingFormat:
      info.SectionPageNumbering.SetNumberingFormat(DocNumberingFormatFromCode(op[0]));
      break;
    case UseStartingPageNumber:
      // The sense is inverted: the file says "restart at a given number", the model says "continue
      // from the previous section".
      info.SectionPageNumbering.SetContinueNumbering(!flag());
      break;
    case StartingPageNumber:
      info.SectionPageNumbering.SetFirstPageNumber(DocInt16At(op, 0));
      break;
    // Same setting as StartingPageNumber with a 32-bit operand. If a record holds both, the one
    // executed last wins. Writing uses the 16-bit form.
    case StartingPageNumberNew:
      info.SectionPageNumbering.SetFirstPageNumber(DocInt32At(op, 0));
      break;
    case LineNumberingDistance:
      info.SectionLineNumbering.SetDistance(DocInt16At(op, 0));
      break;
    case NumberingRestartType:
      // 0 restarts on each page, 1 on each section, and any other code means continuous numbering.
      info.SectionLineNumbering.SetNumberingRestartType(op[0] == 0 ? TdxRichEditLineNumberingRestart::NewPage
                                                        : op[0] == 1
                                                            ? TdxRichEditLineNumberingRestart::NewSection
                                                            : TdxRichEditLineNumberingRestart::Continuous);
      break;
    case StartLineNumber:
      info.SectionLineNumbering.SetStartingLineNumber(DocInt16At(op, 0) + 1);
      break;
    case Step:
      info.SectionLineNumbering.SetStep(DocInt16At(op, 0));
      break;
    case FootNotePosition:
      info.FootNote.SetPosition(TdxDocConversions::ReadFootNotePosition(op[0]));
      break;
    case EndNotePosition:
      info.EndNote.SetPosition(TdxDocConversions::ReadFootNotePosition(op[0]));
      break;
    case FootNoteNumberingRestartType:
      info.FootNote.SetNumberingRestartType(TdxDocConversions::ReadNumberingRestart(op[0]));
      break;
    case EndNoteNumberingRestartType:
      info.EndNote.SetNumberingRestartType(TdxDocConversions::ReadNumberingRestart(op[0]));
      break;
    case FootNoteStartingNumber:
      info.FootNote.SetStartingNumber(DocInt16At(op, 0));
      break;
    case EndNoteStartingNumber:
      info.EndNote.SetStartingNumber(DocInt16At(op, 0));
      break;
    case FootNoteNumberingFormat:
      // Note formats take a 16-bit operand, whereas the page number format is a single byte. FF 00
      // therefore reads as 255, which is None.
      info.FootNote.SetNumberingFormat(DocNumberingFormatFromCode(DocUInt16At(op, 0)));
      break;
    case EndNoteNumberingFormat:
      info.EndNote.SetNumberingFormat(DocNumberingFormatFromCode(DocUInt16At(op, 0)));
      break;
    // Command types that are not section settings are ignored without an error.
    default:
      break;
  }
}

// --- section table ------------------------------------------------------------------------------

std::unique_ptr<TdxSectionPropertiesHelper> TdxSectionPropertiesHelper::FromStream(
    TdxDocBinaryReader& ATableReader, int64_t AOffset, int64_t ASize) {
  // The result is never null; a table too small for one section gives a helper with empty lists,
  // on which UpdateCurrentSectionProperties does nothing.
  auto result = std::make_unique<TdxSectionPropertiesHelper>();
  if (ASize < 4 + 16) return result;
  // For n sections the table holds n + 1 positions of 4 bytes and then n descriptors of 12, or 16n
  // + 4 bytes. A size of 36 gives (36 - 4) / 16 = 2 sections; leftover bytes are ignored by the
  // division.
  const int64_t count = (ASize - 4) / 16;
  ATableReader.Seek(AOffset);
  std::vector<int32_t> starts;
  // Reads one position more than there are sections, since the last one is the end of the last
  // section. All positions must be consumed before the first descriptor is reached.
  for (int64_t i = 0; i <= count; ++i) starts.push_back(ATableReader.ReadInt32());
  for (int64_t i = 0; i < count; ++i) {
    // Of the 12 bytes of a descriptor only the 4-byte record offset is kept; the 2 bytes before it
    // and the 6 after it are skipped.
    ATableReader.Skip(2);
    const int32_t sepx = ATableReader.ReadInt32();
    ATableReader.Skip(6);
    // A section whose start equals the next start holds no text, so its record is dropped. With
    // starts 0, 50, 50, 80 the offsets of the first and third sections remain. The positions keep
    // all four entries, so after reading the two lists cannot be paired by index.
    if (starts[static_cast<size_t>(i)] != starts[static_cast<size_t>(i + 1)])
      result->FSectionPropertyDescriptorOffsets.push_back(sepx);
  }
  result->FSectionStartPositions = std::move(starts);
  return result;
}

void TdxSectionPropertiesHelper::UpdateCurrentSectionProperties(TdxDocBinaryReader& AMainReader,
                                                                TdxDocDataStream* ADataStream,
                                                                TdxDocPropertyContainer& AContainer) {
  // Each call consumes one offset, so the caller must call once per non-empty section, in document
  // order. Calls beyond the last section do nothing.
  if (FCurrentSectionIndex >= FSectionPropertyDescriptorOffsets.size()) return;
  // The index moves on before the offset is checked, so a missing or damaged record uses up its
  // own turn and the following section still gets its own record.
  const int32_t offset = FSectionPropertyDescriptorOffsets[FCurrentSectionIndex++];
  // The negative test also covers -1, the mark for "no record". The upper limit leaves room for
  // the 2-byte length that is read next.
  if (offset < 0 || !AMainReader.CanRead(0) || offset > AMainReader.Size() - 2) return;
  AMainReader.Seek(offset);
  const uint16_t size = AMainReader.ReadUInt16();
  // A length that runs past the end of the stream drops the whole record instead of applying part
  // of it.
  if (!AMainReader.CanRead(size)) return;
  const std::vector<uint8_t> grpprl = AMainReader.ReadBytes(size);
  TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(grpprl, AContainer, ADataStream);
}

// Entries are expected in document order, because only the last start is compared. Adding 0, 50
// and 50 again leaves two entries, the second holding the newest offset. This keeps both lists the
// same length until AddLastPosition is called.
void TdxSectionPropertiesHelper::AddEntry(int32_t AStartCharacterPosition, int32_t ASepxOffset) {
  if (!FSectionStartPositions.empty() && FSectionStartPositions.back() == AStartCharacterPosition) {
    FSectionPropertyDescriptorOffsets.back() = ASepxOffset;  // an empty section gives way
    return;
  }
  FSectionStartPositions.push_back(AStartCharacterPosition);
  FSectionPropertyDescriptorOffsets.push_back(ASepxOffset);
}

// Adds the end of the last section, which has no descriptor. Call it once, after the last
// AddEntry: a further entry would leave positions and descriptors out of step.
void TdxSectionPropertiesHelper::AddLastPosition(int32_t ACharacterPosition) {
  FSectionStartPositions.push_back(ACharacterPosition);
}

// Moves the offsets from the stream the records were collected in to their final place. With a
// delta of 1024 an offset of 30 becomes 1054, while -1 stays "no record". The shift adds up, so
// calling it twice with the same delta moves the records twice.
void TdxSectionPropertiesHelper::UpdateOffsets(int32_t ADelta) {
  for (int32_t& offset : FSectionPropertyDescriptorOffsets)
    if (offset != -1) offset += ADelta;
}

// Writes the layout that FromStream reads: all positions first, then one 12-byte descriptor for
// each offset. The positions must already include the closing one from AddLastPosition, otherwise
// the reader's size calculation does not fit.
void TdxSectionPropertiesHelper::Write(TdxDocBinaryWriter& AWriter) const {
  for (const int32_t position : FSectionStartPositions) AWriter.WriteInt32(position);
  for (const int32_t offset : FSectionPropertyDescriptorOffsets) {
    AWriter.WriteUInt16(0);
    AWriter.WriteInt32(offset);
    AWriter.WriteUInt16(0);
    AWriter.WriteInt32(0);
  }
}

// --- writing --------------------------------------------------------------------------------

std::vector<uint8_t> TdxDocSectionPropertiesActions::CreateSectionPropertiesModifiers() const {
  // Collects the modifiers in one growing group. The two length helpers below convert to twips and
  // clamp to the 16-bit operand, so an oversized value is cut to the limit instead of wrapping.
  std::vector<uint8_t> g;
  auto twips = [&](int32_t AValue) {
    return SectionShort(std::clamp<int32_t>(FUnitConverter.ModelUnitsToTwips(AValue), INT16_MIN, INT16_MAX));
  };
  // For lengths that may not be negative: a bottom margin of -100 twips is written as 0, whereas
  // the top margin goes through the signed helper and keeps -100 as 9C FF.
  auto utwips = [&](int32_t AValue) {
    return SectionShort(std::clamp<int32_t>(FUnitConverter.ModelUnitsToTwips(AValue), 0, UINT16_MAX));
  };
  auto byte = [](int32_t AValue) { return std::vector<uint8_t>{static_cast<uint8_t>(AValue)}; };

  const TdxSectionColumns& columns = *FSection.Columns();
  // Must come first among the column modifiers, since executing it creates the entries that widths
  // and spaces are stored in and sets the count that EqualWidthColumns tests. The count is written
  // less one, and a count below 1 is treated as one column.
  AppendSprm(g, S::ColumnCount, SectionShort(std::max(columns.ColumnCount(), 1) - 1));
  if (!columns.EqualWidthColumns()) {
    const std::unique_ptr<TdxColumnInfoCollection> list = columns.GetColumns();
    // The column index is written as a single byte, which is why the loop has an upper bound; a
    // null list writes no columns at all.
    for (int32_t i = 0; list && i < list->Count() && i < 255; ++i) {
      const TdxColumnInfo& column = *list->GetItem(i);
      std::vector<uint8_t> width{static_cast<uint8_t>(i)};
      // Widths are raised to at least 720 twips, so a column with no width is still written as a
      // usable one.
      const std::vector<uint8_t> w =
          SectionShort(std::clamp(FUnitConverter.ModelUnitsToTwips(column.Width()), 720, INT16_MAX));
      width.insert(width.end(), w.begin(), w.end());
      AppendSprm(g, S::ColumnWidth, width);
      std::vector<uint8_t> space{static_cast<uint8_t>(i)};
      const std::vector<uint8_t> s =
          SectionShort(std::clamp(FUnitConverter.ModelUnitsToTwips(column.Space()), 0, 31680));
      space.insert(space.end(), s.begin(), s.end());
      AppendSprm(g, S::NotEvenlyColumnsSpace, space);
    }
  }
  AppendSprm(g, S::DrawVerticalSeparator, byte(columns.DrawVerticalSeparator()));
  // Written after the column count because the reading side ignores this flag while the count is
  // 1.
  AppendSprm(g, S::EqualWidthColumns, byte(columns.EqualWidthColumns()));
  AppendSprm(g, S::ColumnSpace, twips(columns.Space()));

  const TdxSectionMargins& margins = *FSection.Margins();
  AppendSprm(g, S::LeftMargin, utwips(margins.Left()));
  AppendSprm(g, S::RightMargin, utwips(margins.Right()));
  AppendSprm(g, S::TopMargin, twips(margins.Top()));
  AppendSprm(g, S::BottomMargin, utwips(margins.Bottom()));
  AppendSprm(g, S::Gutter, utwips(margins.Gutter()));
  // The modifier can only say left or right. Other alignments are left out here; a top gutter
  // reaches DocApplySectionInfo separately, as ATopGutter.
  if (margins.GutterAlignment() == TdxSectionGutterAlignment::Left ||
      margins.GutterAlignment() == TdxSectionGutterAlignment::Right)
    AppendSprm(g, S::RTLGutter, byte(margins.GutterAlignment() == TdxSectionGutterAlignment::Right));
  AppendSprm(g, S::HeaderOffset, utwips(margins.HeaderOffset()));
  AppendSprm(g, S::FooterOffset, utwips(margins.FooterOffset()));

  const TdxSectionPage& page = *FSection.Page();
  AppendSprm(g, S::PageHeight, utwips(page.Height()));
  AppendSprm(g, S::PageOrientation, byte(page.Landscape() ? 2 : 1));
  AppendSprm(g, S::PageWidth, utwips(page.Width()));

  const TdxSectionGeneralSettings& general = *FSection.GeneralSettings();
  AppendSprm(g, S::DifferentFirstPage, byte(general.DifferentFirstPage()));
  AppendSprm(g, S::FirstPagePaperSource, SectionShort(general.FirstPagePaperSource()));
  AppendSprm(g, S::OnlyAllowEditingOfFormFields, byte(general.OnlyAllowEditingOfFormFields()));
  AppendSprm(g, S::OtherPagePaperSource, SectionShort(general.OtherPagePaperSource()));
  AppendSprm(g, S::StartType, byte(StartTypeCode(general.StartType())));
  const TdxTextDirection direction = general.TextDirection();
  // Two codes have to cover all directions: both left-to-right kinds become 0 and the rest 1. A
  // rotated direction therefore reads back as its plain counterpart.
  AppendSprm(g, S::TextDirection,
             byte(direction == TdxTextDirection::LeftToRightTopToBottom ||
                          direction == TdxTextDirection::LeftToRightTopToBottomRotated
                      ? 0
                      : 1));
  const TdxVerticalAlignment vertical = general.VerticalTextAlignment();
  // Must stay in step with kAlignments in ExecuteSection; whatever is not top, center or both is
  // written as 3, which reads as Bottom.
  AppendSprm(g, S::VerticalTextAlignment,
             byte(vertical == TdxVerticalAlignment::Top      ? 0
                  : vertical == TdxVerticalAlignment::Center ? 1
                  : vertical == TdxVerticalAlignment::Both   ? 2
                                                             : 3));

  const TdxSectionPageNumbering& numbering = *FSection.PageNumbering();
  AppendSprm(g, S::ChapterHeaderStyle, byte(numbering.ChapterHeaderStyle()));
  AppendSprm(g, S::ChapterSeparator, byte(ChapterSeparatorCode(numbering.ChapterSeparator())));
  AppendSprm(g, S::NumberingFormat, byte(DocNumberingFormatCode(numbering.NumberingFormat())));
  // When numbering continues, neither modifier is written and the reader keeps its initial
  // setting. Otherwise the flag and the number go out together.
  if (!numbering.ContinueNumbering()) {
    AppendSprm(g, S::UseStartingPageNumber, byte(1));
    AppendSprm(g, S::StartingPageNumber, SectionShort(numbering.FirstPageNumber()));
  }

  const TdxSectionLineNumbering& lines = *FSection.LineNumbering();
  AppendSprm(g, S::LineNumberingDistance, twips(lines.Distance()));
  // The enum value itself is written, so the enumerators' numbers must agree with the codes in
  // ExecuteSection: 0 for NewPage and 1 for NewSection.
  AppendSprm(g, S::NumberingRestartType, byte(static_cast<int32_t>(lines.NumberingRestartType())));
  AppendSprm(g, S::StartLineNumber, SectionShort(lines.StartingLineNumber() - 1));
  AppendSprm(g, S::Step, SectionShort(lines.Step()));

  // Footnotes first, then endnotes; both have the same settings and differ only in the command
  // types.
  for (const bool endNote : {false, true}) {
    const TdxSectionFootNote& note = endNote ? *FSection.EndNote() : *FSection.FootNote();
    // The one-byte format code is widened to the 16-bit operand of the note formats, so None goes
    // out as FF 00.
    AppendSprm(g, endNote ? S::EndNoteNumberingFormat : S::FootNoteNumberingFormat,
               SectionShort(DocNumberingFormatCode(note.NumberingFormat())));
    AppendSprm(g, endNote ? S::EndNoteNumberingRestartType : S::FootNoteNumberingRestartType,
               byte(TdxDocConversions::WriteNumberingRestart(note.NumberingRestartType())));
    AppendSprm(g, endNote ? S::EndNoteStartingNumber : S::FootNoteStartingNumber,
               SectionShort(note.StartingNumber()));
  }
  return g;
}

// Call once per section in document order, then Finish with the end position before the table is
// written through Helper.
void TdxSectionPropertiesWriter::WriteSection(int32_t ACharacterPosition, const TdxSection& ASection,
                                              const TdxDocumentModelUnitConverter& AUnitConverter) {
  const std::vector<uint8_t> grpprl =
      TdxDocSectionPropertiesActions(ASection, AUnitConverter).CreateSectionPropertiesModifiers();
  // Taken before the length word, because the table must point at the length and not at the
  // modifiers behind it. It is relative to this writer's own stream, so if the records are placed
  // elsewhere, UpdateOffsets has to shift it.
  const int64_t offset = FWriter.Position();
  // The length counts the modifiers without its own 2 bytes, which is how
  // UpdateCurrentSectionProperties reads it.
  FWriter.WriteUInt16(static_cast<uint16_t>(grpprl.size()));
  FWriter.WriteBytes(grpprl);
  FHelper.AddEntry(ACharacterPosition, static_cast<int32_t>(offset));
}
