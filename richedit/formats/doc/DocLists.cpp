/*
 * Converts list numbering between the binary Word document format and the document model, in both
 * directions. On import, the two FromStream readers turn bytes into definition and override
 * records, and the import helper builds abstract lists from the first and numbering lists from the
 * second, joined by list identifier through a shared map. On export, CreateLists fills the same
 * records from the model, NoteListUse then marks the lists that paragraphs use, and the writers
 * emit the result. Definitions and overrides both hold their levels as TdxDocListLevel, so one
 * pair of level routines serves both. Reader and writer must agree byte for byte, because no
 * record carries a length that would let a reader resynchronise.
 */
#include "richedit/formats/doc/DocLists.h"

#include <algorithm>
#include <numeric>

#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocCharacterFormattingInfo.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocPropertyActions.h"
#include "richedit/formats/doc/DocStyleSheet.h"
#include "richedit/formats/doc/DocTexts.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/OfficeImage.h"

namespace {

// This is also the size of the style and placeholder arrays and the number of level records read
// after a definition that is not simple.
constexpr int32_t kListLevels = 9;
// Marks a level with no paragraph style; StyleIndexOf writes it and LinkLevelParagraphStyles
// recognises it.
constexpr int16_t kNoLevelStyle = 4095;

// Drops the whole group instead of cutting it, since a cut could fall inside a modifier. A group
// of 255 bytes passes, while one of 256 comes back empty and is written with size 0.
std::vector<uint8_t> LimitGroup(std::vector<uint8_t> AGroup) {
  // The level record keeps a group's size in one byte: a longer group cannot be stored.
  if (AGroup.size() > 255) AGroup.clear();
  return AGroup;
}

// A negative model index means the level has no style, so it maps to the marker without asking the
// style exporter.
int32_t StyleIndexOf(const TdxDocStylesExporter& AStyles, const TdxListLevel& ALevel) {
  if (ALevel.ParagraphStyleIndex() < 0) return kNoLevelStyle;
  return AStyles.GetParagraphStyleIndex(ALevel.ParagraphStyleIndex());
}

}  // namespace

// --- one level -------------------------------------------------------------------------------

std::unique_ptr<TdxDocListLevel> TdxDocListLevel::FromStream(TdxDocBinaryReader& AReader) {
  // The fields are read strictly in stored order: 28 fixed bytes, then the paragraph group, the
  // character group and the counted number text.
  auto result = std::make_unique<TdxDocListLevel>();
  TdxDocListLevelProperties& p = result->FListLevelProperties;
  // A negative start is raised to 0.
  p.FStart = std::max(AReader.ReadInt32(), 0);
  // The raw code is kept beside the mapped format because Write emits the code, so a format the
  // model cannot express survives reading and writing.
  p.FNumberingFormatCode = AReader.ReadByte();
  p.FNumberingFormat = DocNumberingFormatFromCode(p.FNumberingFormatCode);
  // InitializeLevel later uses this flag to force the bullet format, whatever the code was mapped
  // to.
  if (p.FNumberingFormatCode == 23) p.FBulletedList = true;
  const uint8_t flags = AReader.ReadByte();
  // The low two bits hold the alignment; the unused value 3 falls back to left.
  switch (flags & 3) {
    case 1:
      p.FAlignment = TdxListNumberAlignment::Center;
      break;
    case 2:
      p.FAlignment = TdxListNumberAlignment::Right;
      break;
    default:
      p.FAlignment = TdxListNumberAlignment::Left;
      break;
  }
  // Keeps the six bits above the alignment, including those not decoded below, so that Write can
  // give them back.
  p.FLevelFormatFlags = flags & 0xFC;
  p.FConvertPreviousLevelNumberingToDecimal = (flags & 0x04) != 0;
  p.FRestartAfterLevelLimit = (flags & 0x08) != 0;
  p.FLegacy = (flags & 0x40) != 0;
  // Each entry is a 1-based position in the number text, and 0 means there are no more
  // placeholders.
  for (uint8_t& index : p.FPlaceholderIndices) index = AReader.ReadByte();
  const uint8_t follow = AReader.ReadByte();
  // 0 stands for a tab and 1 for a space; any other value means that nothing follows the number.
  p.FSeparator = follow == 0 ? Char(9) : follow == 1 ? Char(' ') : Char(0);
  p.FLegacySpace = AReader.ReadInt32();
  p.FLegacyIndent = AReader.ReadInt32();
  // The sizes come character first, but the groups themselves come paragraph first. Swapping
  // either pair would split the bytes at the wrong place whenever the sizes differ.
  const uint8_t characterSize = AReader.ReadByte();
  const uint8_t paragraphSize = AReader.ReadByte();
  p.FRelativeRestartLevel = AReader.ReadByte();
  p.FHtmlCompatibilitiesFlags = AReader.ReadByte();
  result->FParagraphUPX = AReader.ReadBytes(paragraphSize);
  result->FCharacterUPX = AReader.ReadBytes(characterSize);
  // The count is in 16-bit characters, so the text takes twice as many bytes.
  const uint16_t count = AReader.ReadUInt16();
  // A number text that runs past the stream reads as none.
  if (AReader.CanRead(2 * static_cast<int64_t>(count))) {
    result->FDisplayTextPlaceHolder.reserve(count);
    for (uint16_t i = 0; i < count; ++i) result->FDisplayTextPlaceHolder.push_back(AReader.ReadUInt16());
  }
  return result;
}

// Mirrors FromStream field by field; a change to the order or width of a field must be made in
// both.
void TdxDocListLevel::Write(TdxDocBinaryWriter& AWriter) const {
  const TdxDocListLevelProperties& p = FListLevelProperties;
  // A negative start and the value 65535 are written as 0, any other start as it is.
  AWriter.WriteInt32(p.FStart < 0 || p.FStart == 0xFFFF ? 0 : p.FStart);
  AWriter.WriteByte(p.FNumberingFormatCode);
  // The alignment bits are cleared here and rebuilt from FAlignment; the other bits start from
  // what was read.
  uint8_t flags = p.FLevelFormatFlags & 0xFC;
  switch (p.FAlignment) {
    case TdxListNumberAlignment::Center:
      flags |= 1;
      break;
    case TdxListNumberAlignment::Right:
      flags |= 2;
      break;
    default:
      break;
  }
  if (p.FConvertPreviousLevelNumberingToDecimal) flags |= 0x04;
  if (p.FRestartAfterLevelLimit) flags |= 0x08;
  if (p.FLegacy) flags |= 0x40;
  AWriter.WriteByte(flags);
  for (uint8_t index : p.FPlaceholderIndices) AWriter.WriteByte(index);
  // Inverse of the mapping in FromStream: any separator other than tab or space becomes 2, which
  // reads back as no separator.
  AWriter.WriteByte(p.FSeparator == 9 ? 0 : p.FSeparator == u' ' ? 1 : 2);
  AWriter.WriteInt32(p.FLegacySpace);
  AWriter.WriteInt32(p.FLegacyIndent);
  // The groups are limited before their sizes are written, so that the size bytes and the data
  // that follows describe the same bytes. A dropped group must have size 0, or the reader would
  // take the next fields for its content.
  const std::vector<uint8_t> characters = LimitGroup(FCharacterUPX);
  const std::vector<uint8_t> paragraphs = LimitGroup(FParagraphUPX);
  AWriter.WriteByte(static_cast<uint8_t>(characters.size()));
  AWriter.WriteByte(static_cast<uint8_t>(paragraphs.size()));
  AWriter.WriteByte(p.FRelativeRestartLevel);
  AWriter.WriteByte(p.FHtmlCompatibilitiesFlags);
  AWriter.WriteBytes(paragraphs);
  AWriter.WriteBytes(characters);
  // The count field has 16 bits, so a longer text is cut to its first 65535 characters and the
  // loop writes just as many as announced.
  const size_t count = std::min<size_t>(FDisplayTextPlaceHolder.size(), 0xFFFF);
  AWriter.WriteUInt16(static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) AWriter.WriteUInt16(FDisplayTextPlaceHolder[i]);
}

// Splits the number text at its placeholders, copies the stretches between them and turns each
// placeholder character into a "%N:s" item. For example, the characters 0 and '.' with first index
// 1 give positions 0, 1 and 3: the stretch before the placeholder is empty, the placeholder gives
// "%0:s", and the rest adds ".", making "%0:s.".
String TdxDocListLevel::GetDisplayFormatString() const {
  // With a space in front, a placeholder's 1-based position in the file is its index here.
  const String text = u" " + FDisplayTextPlaceHolder;
  // The leading 0 stands for the added space, so every literal stretch can start one past the
  // preceding position, the first included.
  std::vector<size_t> positions{0};
  for (uint8_t index : FListLevelProperties.FPlaceholderIndices) {
    // Positions must advance inside the text; anything else ends the placeholders.
    if (index == 0 || index >= text.size() || index <= positions.back()) break;
    positions.push_back(index);
  }
  // The end of the text closes the last stretch; it is a boundary, not a placeholder.
  positions.push_back(text.size());
  String result;
  // Copies the half-open range from AFrom to ATo and doubles each percent sign, so that
  // SetDisplayFormatString reads it back as a plain character.
  auto literal = [&](size_t AFrom, size_t ATo) {
    for (size_t i = AFrom; i < ATo; ++i) {
      const Char c = text[i];
      if (c < 32) continue;  // control characters have no place in a format
      if (c == u'%') result.push_back(u'%');
      result.push_back(c);
    }
  };
  for (size_t k = 0; k + 1 < positions.size(); ++k) {
    literal(positions[k] + 1, positions[k + 1]);
    // The last entry of positions is the end of the text, so the final pass copies its stretch and
    // adds no item.
    if (k + 2 < positions.size()) {
      const size_t at = positions[k + 1];
      result += u"%";
      // The character at a placeholder position is a level number held as its numeric code, so
      // code 2 is printed as the digit "2".
      for (char digit : std::to_string(static_cast<int32_t>(text[at])))
        result.push_back(static_cast<Char>(digit));
      result += u":s";
    }
  }
  return result;
}

// Inverse of GetDisplayFormatString. "%0:s.%1:s." becomes the four characters 0, '.', 1, '.' with
// placeholder indices 1 and 3. Text that does not form a whole "%N:" item is kept as literal
// characters.
void TdxDocListLevel::SetDisplayFormatString(const String& AValue) {
  FDisplayTextPlaceHolder.clear();
  // Slots left at 0 end the placeholder list for a reader, so indices from an earlier format must
  // not remain.
  FListLevelProperties.FPlaceholderIndices.fill(0);
  size_t level = 0;
  size_t i = 0;
  while (i < AValue.size()) {
    const Char c = AValue[i];
    // The doubled percent is tested first, so that "%%0:s" gives a percent sign followed by the
    // literal text "0:s" and not a placeholder.
    if (c == u'%' && i + 1 < AValue.size() && AValue[i + 1] == u'%') {
      FDisplayTextPlaceHolder.push_back(u'%');
      i += 2;
      continue;
    }
    if (c == u'%') {
      size_t end = i + 1;
      while (end < AValue.size() && AValue[end] >= u'0' && AValue[end] <= u'9') ++end;
      // Without a digit and a closing colon this is no item: the percent sign falls through to the
      // literal case and the characters after it are scanned normally.
      if (end > i + 1 && end < AValue.size() && AValue[end] == u':') {
        int64_t value = 0;
        // Five digits are enough for the largest 16-bit value and keep the sum small. A longer
        // number is not computed at all, and it becomes level 1, as does a value above 65535.
        bool number = end - (i + 1) <= 5;
        for (size_t k = i + 1; number && k < end; ++k) value = value * 10 + (AValue[k] - u'0');
        if (!number || value > 0xFFFF) value = 1;
        FDisplayTextPlaceHolder.push_back(static_cast<Char>(value));
        // A position can be recorded while one of the nine slots is free and it fits in a byte.
        // The size is taken after the push, which makes the position 1-based.
        if (level < kListLevels && FDisplayTextPlaceHolder.size() <= 255)
          FListLevelProperties.FPlaceholderIndices[level] =
              static_cast<uint8_t>(FDisplayTextPlaceHolder.size());
        ++level;
        // Skips the colon and the one character after it; the bound covers a format that ends
        // right at the colon, where end + 2 would pass the end.
        i = std::min(end + 2, AValue.size());
        continue;
      }
    }
    FDisplayTextPlaceHolder.push_back(c);
    ++i;
  }
}

// --- definitions -----------------------------------------------------------------------------

std::unique_ptr<TdxDocListFormatInformation> TdxDocListFormatInformation::FromStream(
    TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  // An absent table, with a size of zero or less, gives an empty result without moving the reader.
  auto result = std::make_unique<TdxDocListFormatInformation>();
  if (ASize <= 0) return result;
  AReader.Seek(AOffset);
  // The count is signed, so a negative value is rejected before it is used. Each definition takes
  // 28 bytes: two 4-byte fields, nine 2-byte styles and two single bytes.
  const int16_t count = AReader.ReadInt16();
  // Every record must fit the stream before anything is allocated for it.
  if (count < 0 || !AReader.CanRead(static_cast<int64_t>(count) * 28)) ThrowInvalidDocFile();
  for (int16_t i = 0; i < count; ++i) {
    auto data = std::make_unique<TdxDocListData>();
    TdxDocListFormatting& f = data->FListFormatting;
    f.FListIdentifier = AReader.ReadInt32();
    f.FTemplateCode = AReader.ReadInt32();
    for (int16_t& style : f.FLevelStyleIdentifiers) style = AReader.ReadInt16();
    const uint8_t flags = AReader.ReadByte();
    f.FSimpleList = (flags & 0x01) != 0;
    f.FAutonumbered = (flags & 0x04) != 0;
    f.FHybrid = (flags & 0x10) != 0;
    f.FHtmlCompatibilitiesFlags = AReader.ReadByte();
    result->FListData.push_back(std::move(data));
  }
  // The levels of all lists follow the last definition record, in the same list order, hence the
  // second pass.
  for (const auto& data : result->FListData) {
    // A simple list stores one level and any other list nine. A wrong count here would shift the
    // reading of every later level.
    const int32_t levels = data->FListFormatting.FSimpleList ? 1 : kListLevels;
    for (int32_t i = 0; i < levels; ++i)
      data->FLevelsFormatting.push_back(TdxDocListLevel::FromStream(AReader));
  }
  return result;
}

// Writes the layout FromStream reads: the count, all definition records, then all levels.
void TdxDocListFormatInformation::Write(TdxDocBinaryWriter& AWriter) const {
  if (FListData.empty()) return;
  AWriter.WriteInt16(static_cast<int16_t>(std::min<size_t>(FListData.size(), INT16_MAX)));
  for (const auto& data : FListData) {
    const TdxDocListFormatting& f = data->FListFormatting;
    AWriter.WriteInt32(f.FListIdentifier);
    AWriter.WriteInt32(f.FTemplateCode);
    for (int16_t style : f.FLevelStyleIdentifiers) AWriter.WriteInt16(style);
    AWriter.WriteByte(static_cast<uint8_t>((f.FSimpleList ? 0x01 : 0) | (f.FAutonumbered ? 0x04 : 0) |
                                           (f.FHybrid ? 0x10 : 0)));
    AWriter.WriteByte(f.FHtmlCompatibilitiesFlags);
  }
  // The file holds no level count; the reader derives it from the simple flag. FLevelsFormatting
  // must therefore hold one level for a simple list and nine for any other.
  for (const auto& data : FListData)
    for (const auto& level : data->FLevelsFormatting) level->Write(AWriter);
}

// --- overrides -------------------------------------------------------------------------------

std::unique_ptr<TdxDocListOverrideFormatInformation> TdxDocListOverrideFormatInformation::FromStream(
    TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  auto result = std::make_unique<TdxDocListOverrideFormatInformation>();
  if (ASize <= 0) return result;
  AReader.Seek(AOffset);
  const uint32_t count = AReader.ReadUInt32();
  // The product is formed in 64 bits, because a count of 0x10000000 times 16 would wrap to 0 in 32
  // bits and pass the check.
  if (!AReader.CanRead(static_cast<int64_t>(count) * 16)) ThrowInvalidDocFile();
  for (uint32_t i = 0; i < count; ++i) {
    TdxDocListOverrideFormat format;
    format.FListIdentifier = AReader.ReadInt32();
    // With these eight skipped bytes and the one at the end, a record takes the 16 bytes counted
    // above.
    AReader.Skip(8);
    format.FLevelsCount = AReader.ReadByte();
    format.FAutoNumberedFieldType = AReader.ReadByte();
    format.FHtmlCompatibilities = AReader.ReadByte();
    AReader.Skip(1);
    result->FListFormatOverride.push_back(format);
  }
  // The variable-length data follows all the fixed records, one entry per override in the same
  // order. The two vectors stay parallel, so index i means the same override in both.
  for (const TdxDocListOverrideFormat& format : result->FListFormatOverride) {
    TdxDocListOverrideLevelInformation data;
    // Some writers leave the override data out when no override has levels.
    if (!AReader.CanRead(4)) {
      // Levels were announced but the data has ended, so the table is cut short; an override
      // without levels gets default data with position -1.
      if (format.FLevelsCount != 0) ThrowInvalidDocFile();
      result->FListFormatOverrideData.push_back(std::move(data));
      continue;
    }
    data.FCharacterPosition = AReader.ReadInt32();
    for (uint8_t k = 0; k < format.FLevelsCount; ++k) {
      TdxDocListOverrideLevelFormat level;
      level.FStartAt = AReader.ReadInt32();
      const uint32_t flags = AReader.ReadUInt32();
      // The low four bits give the level, so values from 9 to 15 can occur here; InitializeLists
      // skips them.
      level.FOverriddenLevel = static_cast<int32_t>(flags & 0x0F);
      level.FOverrideStart = (flags & 0x10) != 0;
      level.FOverrideFormatting = (flags & 0x20) != 0;
      // A full level record follows just when the formatting bit is set, so reading it on any
      // other condition would lose the position in the stream.
      if (level.FOverrideFormatting) level.FOverrideLevelFormatting = TdxDocListLevel::FromStream(AReader);
      data.FLevelFormatOverrideData.push_back(std::move(level));
    }
    result->FListFormatOverrideData.push_back(std::move(data));
  }
  return result;
}

// Changes the object as well as writing it: level overrides dropped below are gone afterwards, so
// the result of NoteListUse must be in place before this call.
void TdxDocListOverrideFormatInformation::Write(TdxDocBinaryWriter& AWriter,
                                                bool AAllowNonLinkedListDefinitions) {
  if (FListFormatOverride.empty()) return;
  if (!AAllowNonLinkedListDefinitions)
    for (size_t i = 0; i < FListFormatOverrideData.size() && i < FListFormatOverride.size(); ++i)
      if (FListFormatOverrideData[i].FCharacterPosition == -1) {
        // The count and the data are cleared together, because the reader uses the count to know
        // how many level overrides follow.
        FListFormatOverride[i].FLevelsCount = 0;
        FListFormatOverrideData[i].FLevelFormatOverrideData.clear();
      }
  AWriter.WriteUInt32(static_cast<uint32_t>(FListFormatOverride.size()));
  for (const TdxDocListOverrideFormat& format : FListFormatOverride) {
    AWriter.WriteInt32(format.FListIdentifier);
    // Fills the eight bytes that FromStream skips.
    AWriter.WriteInt32(0);
    AWriter.WriteInt32(0);
    AWriter.WriteByte(format.FLevelsCount);
    AWriter.WriteByte(0);
    AWriter.WriteByte(0);
    AWriter.WriteByte(0);
  }
  for (const TdxDocListOverrideLevelInformation& data : FListFormatOverrideData) {
    AWriter.WriteInt32(data.FCharacterPosition);
    for (const TdxDocListOverrideLevelFormat& level : data.FLevelFormatOverrideData) {
      // The formatting bit is set only if there is a level to write after it, since the reader
      // expects a record whenever it sees the bit.
      const bool formatting = level.FOverrideFormatting && level.FOverrideLevelFormatting != nullptr;
      // When a full level follows, the start value is in that level's own record and this field is
      // 0. It carries the start for an override that changes nothing else.
      AWriter.WriteInt32(level.FOverrideStart && !formatting ? level.FStartAt : 0);
      uint32_t flags = static_cast<uint32_t>(level.FOverriddenLevel) & 0x0F;
      if (level.FOverrideStart) flags |= 0x10;
      if (formatting) flags |= 0x20;
      AWriter.WriteUInt32(flags);
      if (formatting) level.FOverrideLevelFormatting->Write(AWriter);
    }
  }
}

// --- import ----------------------------------------------------------------------------------

TdxDocListsImportHelper::TdxDocListsImportHelper(TdxDocumentModel& ADocumentModel,
                                                 TdxDocCommandFactory& AFactory,
                                                 TdxDocDataStream* ADataStream,
                                                 const TdxDocStylesImportHelper& AStyles)
    : FDocumentModel(ADocumentModel), FFactory(AFactory), FDataStream(ADataStream), FStyles(AStyles) {}

// Fills a model level from a file level. It serves both abstract list levels and override levels,
// so it must not assume which kind of list owns ALevel.
void TdxDocListsImportHelper::InitializeLevel(TdxListLevel& ALevel, const TdxDocListLevel& ASource,
                                              int32_t ALevelIndex) {
  // Both groups are decoded into one container, which then holds character information, paragraph
  // information, both or neither.
  std::unique_ptr<TdxDocPropertyContainer> container =
      TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(ASource.FCharacterUPX, FFactory,
                                                                    FDataStream);
  TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(ASource.FParagraphUPX, *container,
                                                                FDataStream);
  // The font name must be resolved before the character formatting is merged and copied below.
  FStyles.ResolveFontName(*container);
  if (container->CharacterInfo != nullptr) {
    const TdxCharacterInfo& info = *container->CharacterInfo;
    // The level's formatting is completed from the document's default character properties, while
    // the options are passed on unchanged from the group.
    const std::unique_ptr<TdxCharacterFormattingInfo> merged =
        TdxDocCharacterFormattingInfo::MergeCharacterFormattingInfo(
            *info.FormattingInfo, *FDocumentModel.DefaultCharacterProperties()->Info().Info());
    ALevel.CharacterProperties()->CopyFrom(TdxMergedCharacterProperties(*merged, info.FormattingOptions));
    ALevel.ListLevelProperties()->SetSuppressBulletResize(info.PictureBulletInformation.SuppressBulletResize);
    // Remembers the level by raw pointer for a later look-up of its picture, so the level must
    // stay alive and at the same address while PictureBullets is in use.
    if (info.PictureBulletInformation.PictureBullet && !info.PictureBulletInformation.DefaultPicture)
      FPictureBullets.emplace_back(&ALevel, info.PictureBulletInformation.PictureCharacterPosition);
  }
  if (container->ParagraphInfo != nullptr) {
    const TdxParagraphInfo& info = *container->ParagraphInfo;
    ALevel.ParagraphProperties()->CopyFrom(
        TdxMergedParagraphProperties(*info.FormattingInfo, info.FormattingOptions));
    if (info.Tabs != nullptr && info.Tabs->Count() > 0) ALevel.Tabs()->SetTabs(*info.Tabs);
  }
  const TdxDocListLevelProperties& p = ASource.FListLevelProperties;
  TdxListLevelProperties& target = *ALevel.ListLevelProperties();
  // The setters are grouped into one update; each path from here must reach EndUpdate.
  target.BeginUpdate();
  target.SetAlignment(p.FAlignment);
  target.SetConvertPreviousLevelNumberingToDecimal(p.FConvertPreviousLevelNumberingToDecimal);
  target.SetDisplayFormatString(ASource.GetDisplayFormatString());
  target.SetFormat(p.FNumberingFormat);
  target.SetLegacy(p.FLegacy);
  target.SetLegacyIndent(p.FLegacyIndent);
  target.SetLegacySpace(p.FLegacySpace);
  // The file names a level, while the model holds a distance back from the current one: on level 3
  // a stored 1 becomes 2. Without the restart flag the stored byte is ignored and the distance is
  // 0.
  target.SetRelativeRestartLevel(p.FRestartAfterLevelLimit ? ALevelIndex - p.FRelativeRestartLevel : 0);
  target.SetSeparator(p.FSeparator);
  target.SetStart(p.FStart);
  // Runs after the general SetFormat call so that the bullet format wins.
  if (p.FBulletedList) {
    target.SetFormat(TdxRichEditNumberingFormat::Bullet);
    target.SetTemplateCode(TdxNumberingListHelper::GenerateNewTemplateCode(&FDocumentModel));
  }
  target.EndUpdate();
}

void TdxDocListsImportHelper::InitializeAbstractLists(const TdxDocListFormatInformation& AInformation) {
  for (const auto& data : AInformation.FListData) {
    const int32_t id = data->FListFormatting.FListIdentifier;
    // The first definition with a given identifier is kept and later ones with the same identifier
    // are skipped.
    if (FAbstractListMapping.contains(id)) continue;
    auto list = std::make_unique<TdxAbstractNumberingList>(&FDocumentModel);
    list->SetId(id);
    // The count before the addition is the index the list gets when it is added at the end of this
    // pass, so no other list may be added in between.
    FAbstractListMapping.emplace(id, FDocumentModel.AbstractNumberingLists()->Count());
    // A simple list brings one level; its remaining levels keep the state the new list gave them.
    for (size_t i = 0; i < data->FLevelsFormatting.size() && i < kListLevels; ++i)
      InitializeLevel(*static_cast<TdxListLevel*>(list->OwnLevels().GetItem(static_cast<int32_t>(i))),
                      *data->FLevelsFormatting[i], static_cast<int32_t>(i));
    // A hybrid list keeps a template code on each level.
    if (data->FListFormatting.FHybrid) TdxNumberingListHelper::SetHybridListType(*list);
    // The list is handed over after its levels are complete; from here on it is reached through
    // the index in the mapping.
    FDocumentModel.AddAbstractNumberingListUsingHistory(std::move(list));
  }
}

// Finds the lists again through the mapping, so InitializeAbstractLists must have run on the same
// definitions first.
void TdxDocListsImportHelper::LinkLevelParagraphStyles(const TdxDocListFormatInformation& AInformation) {
  for (const auto& data : AInformation.FListData) {
    const auto mapped = FAbstractListMapping.find(data->FListFormatting.FListIdentifier);
    if (mapped == FAbstractListMapping.end()) continue;
    TdxAbstractNumberingList& list = *FDocumentModel.AbstractNumberingLists()->GetItem(mapped->second);
    for (int32_t i = 0; i < kListLevels; ++i) {
      const int16_t style = data->FListFormatting.FLevelStyleIdentifiers[static_cast<size_t>(i)];
      // A negative index, from the no-style marker or from the look-up, leaves the level without a
      // paragraph style.
      const int32_t index =
          style == kNoLevelStyle ? -1 : FStyles.FindStyleIndex(style, TdxStyleType::ParagraphStyle);
      auto* level = dynamic_cast<TdxListLevel*>(list.OwnLevels().GetItem(i));
      if (index >= 0 && level != nullptr) level->SetParagraphStyleIndex(index);
    }
  }
}

// Needs the mapping made by InitializeAbstractLists. Overrides are taken in file order, and one
// whose identifier has no abstract list makes no numbering list.
void TdxDocListsImportHelper::InitializeLists(const TdxDocListOverrideFormatInformation& AInformation) {
  const size_t count =
      std::min(AInformation.FListFormatOverride.size(), AInformation.FListFormatOverrideData.size());
  for (size_t i = 0; i < count; ++i) {
    const auto mapped = FAbstractListMapping.find(AInformation.FListFormatOverride[i].FListIdentifier);
    if (mapped == FAbstractListMapping.end()) continue;
    auto list = std::make_unique<TdxNumberingList>(&FDocumentModel, mapped->second);
    for (const TdxDocListOverrideLevelFormat& level :
         AInformation.FListFormatOverrideData[i].FLevelFormatOverrideData) {
      // The level field holds four bits: a level past the list's nine overrides nothing.
      if (level.FOverriddenLevel >= kListLevels) continue;
      // Formatting replaces the whole level with an override level, whose start value
      // InitializeLevel has already set. An override of the start alone changes the existing level
      // in place.
      if (level.FOverrideFormatting && level.FOverrideLevelFormatting != nullptr) {
        auto target = std::make_unique<TdxOverrideListLevel>(&FDocumentModel);
        InitializeLevel(*target, *level.FOverrideLevelFormatting, level.FOverriddenLevel);
        target->SetOverrideStart(level.FOverrideStart);
        list->SetLevel(level.FOverriddenLevel, std::move(target));
      } else if (level.FOverrideStart) {
        TdxAbstractListLevel* target = list->OwnLevels().GetItem(level.FOverriddenLevel);
        target->SetOverrideStart(true);
        target->SetNewStart(level.FStartAt);
      }
    }
    // Identifiers follow the place in the collection and start at 1: a list added after two others
    // gets 3.
    list->SetId(FDocumentModel.NumberingLists()->Count() + 1);
    FDocumentModel.AddNumberingListUsingHistory(std::move(list));
  }
}

// --- export ----------------------------------------------------------------------------------

TdxDocListsExporter::TdxDocListsExporter(TdxDocumentModel& ADocumentModel, TdxDocStylesExporter& AStyles)
    : FDocumentModel(ADocumentModel), FStyles(AStyles) {}

// Inverse of InitializeLevel, used for definitions and overrides alike. Picture positions must
// already be collected, as CreateLists does first.
std::unique_ptr<TdxDocListLevel> TdxDocListsExporter::CreateDocListLevel(const TdxListLevel& ALevel,
                                                                         int32_t ALevelIndex) {
  auto result = std::make_unique<TdxDocListLevel>();
  const TdxListLevelProperties& source = *ALevel.ListLevelProperties();
  TdxDocListLevelProperties& p = result->FListLevelProperties;
  p.FAlignment = source.Alignment();
  p.FConvertPreviousLevelNumberingToDecimal = source.ConvertPreviousLevelNumberingToDecimal();
  p.FLegacy = source.Legacy();
  p.FLegacyIndent = source.LegacyIndent();
  p.FLegacySpace = source.LegacySpace();
  p.FNumberingFormat = source.Format();
  p.FNumberingFormatCode = DocNumberingFormatCode(source.Format());
  p.FSeparator = source.Separator();
  p.FStart = source.Start();
  // A level that does not restart is stored as limit 0 with the flag set. This case comes first,
  // so any restart distance is then ignored.
  if (source.SuppressRestart()) {
    p.FRelativeRestartLevel = 0;
    p.FRestartAfterLevelLimit = true;
  } else if (source.RelativeRestartLevel() != 0) {
    // Turns the model's distance back into a level: on level 3 a distance of 2 gives 1. The lower
    // bound stops a distance larger than the level index from going negative and wrapping in the
    // byte.
    p.FRelativeRestartLevel =
        static_cast<uint8_t>(std::clamp(ALevelIndex - source.RelativeRestartLevel(), 0, 255));
    p.FRestartAfterLevelLimit = true;
  }
  {
    // Each group gets a stream of its own, because its bytes are stored in the level by themselves
    // and their length becomes its size field.
    platform::MemoryStream stream;
    TdxDocBinaryWriter writer(stream);
    const TdxCharacterProperties& characters = *ALevel.CharacterProperties();
    // The group refers to the font by its index in the exporter's font table, not by name.
    const int32_t font = FStyles.Fonts().GetFontIndexByName(characters.Info().Info()->FontName());
    TdxDocListCharacterPropertiesActions actions(writer, font, characters.Info().Info(),
                                                 characters.Info().Options(),
                                                 DocDefaultDoubleFontSize(FDocumentModel));
    // Every level carries the picture-bullet modifiers: its picture's place inside
    // "_PictureBullets" when it has one, and whether its bullet keeps its size.
    TdxDocPictureBulletInformation bullet;
    bullet.SuppressBulletResize = source.SuppressBulletResize();
    if (const TdxOfficeImageReference* picture = ALevel.PictureBullet()) {
      // The look-up uses the base picture, so levels with different references to the same picture
      // share one position. A picture that was not collected leaves the bullet information without
      // a position.
      const auto found = FPictureBulletPositions.find(picture->Base());
      if (found != FPictureBulletPositions.end()) {
        bullet.PictureBullet = true;
        bullet.PictureCharacterPosition = found->second;
      }
    }
    actions.PictureBulletInformation = bullet;
    actions.CreateCharacterPropertiesModifiers(TdxDocStylesExporter::DefaultCharacterStyleIndex, 0, false);
    result->FCharacterUPX = stream.Data();
  }
  {
    platform::MemoryStream stream;
    TdxDocBinaryWriter writer(stream);
    const TdxParagraphProperties& paragraphs = *ALevel.ParagraphProperties();
    const std::unique_ptr<TdxTabFormattingInfo> tabs = ALevel.Tabs()->GetTabs();
    TdxDocParagraphPropertiesActions actions(writer, *paragraphs.Info().Info(), paragraphs.Info().Options(),
                                             tabs.get(), *FDocumentModel.UnitConverter());
    actions.CreateParagraphPropertyModifiers();
    result->FParagraphUPX = stream.Data();
  }
  // Sets the number text and the placeholder indices together; they depend on each other and
  // should not be set separately.
  result->SetDisplayFormatString(source.DisplayFormatString());
  return result;
}

// Lists each distinct picture once and gives it a position. Clearing both containers first lets
// the positions start again at 0.
void TdxDocListsExporter::CollectPictureBullets() {
  FPictureBullets.clear();
  FPictureBulletPositions.clear();
  const auto collect = [&](const TdxListLevelCollection& ALevels) {
    for (int32_t i = 0; i < ALevels.Count(); ++i) {
      const auto* level = dynamic_cast<const TdxListLevel*>(ALevels.GetItem(i));
      const TdxOfficeImageReference* picture = level != nullptr ? level->PictureBullet() : nullptr;
      if (picture == nullptr || FPictureBulletPositions.count(picture->Base()) != 0) continue;
      // The position is the size before the picture is appended, so it equals the picture's index
      // in FPictureBullets; the two statements must keep this order.
      FPictureBulletPositions.emplace(picture->Base(), static_cast<int32_t>(FPictureBullets.size()));
      FPictureBullets.push_back(picture);
    }
  };
  // Abstract lists come before numbering lists, and this order fixes the place of each picture.
  const TdxAbstractNumberingListCollection& abstractLists = *FDocumentModel.AbstractNumberingLists();
  for (int32_t i = 0; i < abstractLists.Count(); ++i) collect(abstractLists.GetItem(i)->OwnLevels());
  const TdxNumberingListCollection& lists = *FDocumentModel.NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) collect(lists.GetItem(i)->OwnLevels());
}

// Fills the definitions, style records and overrides by appending to them, so it is meant to run
// once on a new exporter, before NoteListUse and the writers.
void TdxDocListsExporter::CreateLists() {
  CollectPictureBullets();
  const TdxAbstractNumberingListCollection& abstractLists = *FDocumentModel.AbstractNumberingLists();
  // Sorts indices and leaves the model's collection as it is; lists with equal identifiers keep
  // their collection order.
  std::vector<int32_t> order(static_cast<size_t>(abstractLists.Count()));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int32_t ALeft, int32_t ARight) {
    return abstractLists.GetItem(ALeft)->Id() < abstractLists.GetItem(ARight)->Id();
  });
  int32_t templateCode = 0x4A7B0000;
  const TdxNumberingListStyleCollection& numberingStyles = *FDocumentModel.NumberingListStyles();
  // Gives -1 for an index outside the collection, which the callers below treat as no style.
  const auto styleIndex = [&](int32_t AModelIndex) {
    if (AModelIndex < 0 || AModelIndex >= numberingStyles.Count()) return -1;
    return FStyles.GetStyleIndexByName(numberingStyles.GetItem(AModelIndex)->StyleName());
  };
  for (int32_t index : order) {
    TdxAbstractNumberingList& list = *abstractLists.GetItem(index);
    // Taken before the list is appended, so it is the index the definition will have in the sorted
    // output.
    const auto position = static_cast<int32_t>(FListInfo.FListData.size());
    // A list that belongs to a style is recorded as its owner; otherwise a reference to a style is
    // recorded. A list thus yields at most one record.
    if (const int32_t own = styleIndex(list.StyleLinkIndex()); own >= 0)
      FRecords.ListStyles.push_back({position, own, true});
    else if (const int32_t used = styleIndex(list.NumberingStyleReferenceIndex()); used >= 0)
      FRecords.ListStyles.push_back({position, used, false});
    auto data = std::make_unique<TdxDocListData>();
    data->FListFormatting.FListIdentifier = list.Id();
    // Any value unique to the list within this file.
    data->FListFormatting.FTemplateCode = ++templateCode;
    // One level with a template code is enough to make the list hybrid.
    for (int32_t i = 0; i < list.OwnLevels().Count(); ++i)
      data->FListFormatting.FHybrid |=
          list.OwnLevels().GetItem(i)->ListLevelProperties()->TemplateCode() != 0;
    for (int32_t i = 0; i < kListLevels; ++i) {
      const auto* level = dynamic_cast<const TdxListLevel*>(list.OwnLevels().GetItem(i));
      if (level == nullptr) continue;
      // The style goes into the slot of its level number, in the definition record and not in the
      // level record.
      data->FListFormatting.FLevelStyleIdentifiers[static_cast<size_t>(i)] =
          static_cast<int16_t>(StyleIndexOf(FStyles, *level));
      data->FLevelsFormatting.push_back(CreateDocListLevel(*level, i));
    }
    FListInfo.FListData.push_back(std::move(data));
  }
  const TdxNumberingListCollection& lists = *FDocumentModel.NumberingLists();
  // Each numbering list gets an override, even with no changed levels. Leaving one out would shift
  // the numbers of those after it and break the index used by NoteListUse.
  for (int32_t n = 0; n < lists.Count(); ++n) {
    TdxNumberingList& list = *lists.GetItem(n);
    TdxDocListOverrideLevelInformation data;
    for (int32_t i = 0; i < kListLevels && i < list.OwnLevels().Count(); ++i) {
      TdxAbstractListLevel* level = list.OwnLevels().GetItem(i);
      auto* own = dynamic_cast<TdxOverrideListLevel*>(level);
      // Levels that neither have formatting of their own nor override the start are taken from the
      // definition and are not stored.
      if (own == nullptr && !level->OverrideStart()) continue;
      TdxDocListOverrideLevelFormat item;
      item.FOverriddenLevel = i;
      item.FStartAt = level->NewStart();
      item.FOverrideStart = level->OverrideStart();
      // An override level is written in full; its start then travels inside the level built here.
      if (own != nullptr) {
        item.FOverrideFormatting = true;
        item.FOverrideLevelFormatting = CreateDocListLevel(*own, i);
      }
      data.FLevelFormatOverrideData.push_back(std::move(item));
    }
    TdxDocListOverrideFormat format;
    // The link to the definition is by identifier, because the definitions were sorted and the
    // collection index no longer matches their place.
    format.FListIdentifier = list.AbstractNumberingList()->Id();
    // Counted before the data is moved away; at most nine levels are collected, so the value fits
    // the byte.
    format.FLevelsCount = static_cast<uint8_t>(data.FLevelFormatOverrideData.size());
    FOverrides.FListFormatOverride.push_back(format);
    FOverrides.FListFormatOverrideData.push_back(std::move(data));
  }
}

// Must be called after CreateLists, which makes the entries, and before the overrides are written.
// An index outside the table, such as a negative one for a paragraph without a list, is ignored.
void TdxDocListsExporter::NoteListUse(int32_t AListIndex, int32_t ACharacterPosition) {
  if (AListIndex < 0 || AListIndex >= static_cast<int32_t>(FOverrides.FListFormatOverrideData.size())) return;
  int32_t& position = FOverrides.FListFormatOverrideData[static_cast<size_t>(AListIndex)].FCharacterPosition;
  // -1 means not used yet, so the first call for a list wins: calls with 40 and then 90 leave 40.
  // Paragraphs must therefore be reported in text order.
  if (position == -1) position = ACharacterPosition;
}
