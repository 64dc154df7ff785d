/*
 * Converts the style sheet of a DOC file to the styles of the document model and back. On reading,
 * the sheet is split into numbered slots of style descriptions, and the import helper turns these
 * into model styles, bases first, then sets next styles and links. On writing, the exporter fills
 * the slots from the model, fixed ones first, and the sheet then serialises them. A style is known
 * in the file by its slot number and in the model by its name, so both directions keep a table
 * between the two. Empty slots are kept throughout, because dropping one would renumber the styles
 * behind it.
 */
#include "richedit/formats/doc/DocStyleSheet.h"

#include <algorithm>
#include <deque>

#include "platform/core/Stream.h"
#include "richedit/formats/doc/DocPropertyActions.h"
#include "richedit/formats/doc/DocStructures.h"
#include "richedit/formats/doc/DocTableActions.h"
#include "richedit/formats/doc/DocTableStyleParts.h"
#include "richedit/formats/doc/DocTables.h"
#include "richedit/formats/doc/DocTexts.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

using CharOption = TdxRichEditUsedCharacterFormattingOption;
using ParaOption = TdxRichEditUsedParagraphFormattingOption;

// The LSD entries of the written style sheet information, by built-in style number.
uint32_t LatentStyleValue(int32_t AIndex) {
  // The tested values and ranges do not overlap, so the order of the tests does not matter. An
  // index that none of them names, such as 10 or 63, gets the last value.
  if (AIndex == 0 || AIndex == 62) return 8;
  if (AIndex == 1 || (AIndex >= 28 && AIndex <= 61)) return 152;
  if (AIndex >= 2 && AIndex <= 9) return 158;
  if (AIndex >= 19 && AIndex <= 27) return 630;
  if (AIndex == 65) return 22;
  if (AIndex == 74) return 184;
  if (AIndex == 87) return 360;
  if (AIndex == 88) return 328;
  return 1590;
}

// Groups are aligned relative to the start of their description, not to the stream. With AStart at
// 101 and the reader at 106 the distance is 5, so one byte is skipped and the group starts at 107.
// Nothing is skipped once AEnd is reached.
void PadToEven(TdxDocBinaryReader& AReader, int64_t AStart, int64_t AEnd) {
  if ((AReader.Position() - AStart) % 2 != 0 && AReader.Position() < AEnd) AReader.Skip(1);
}

// The writing side of PadToEven: AStart has to be the same point, the first byte after the
// description's size word, or the reader would look for the groups one byte off.
void WritePad(TdxDocBinaryWriter& AWriter, int64_t AStart) {
  if ((AWriter.Position() - AStart) % 2 != 0) AWriter.WriteByte(0);
}

// A group as one UPX: false when the STD ends before it.
bool ReadUpx(TdxDocBinaryReader& AReader, int64_t AEnd, bool AWithStyleIndex, std::vector<uint8_t>& AGrpprl,
             int32_t* AStyleIndex) {
  // Only the size word is checked here; the content is checked below, once its real length is
  // known.
  if (AReader.Position() + 2 > AEnd) return false;
  int32_t size = AReader.ReadUInt16();
  // The stored size of a paragraph group counts the two bytes of the style index in front of it: a
  // size of 10 means an index and 8 bytes of modifiers. With a size below 2 there is no index, and
  // the caller's value stays as it was.
  if (AWithStyleIndex && size >= 2) {
    if (AReader.Position() + 2 > AEnd) return false;
    const int32_t istd = AReader.ReadUInt16();
    if (AStyleIndex != nullptr) *AStyleIndex = istd;
    size -= 2;
  }
  // A group reaching past the description is refused whole, and AGrpprl keeps its former content.
  // The caller must not read further groups after this, as their position is unknown.
  if (AReader.Position() + size > AEnd) return false;
  AGrpprl = AReader.ReadBytes(size);
  return true;
}

// AType is the stored type less 1, so a stored 0 arrives as -1 and falls to the default branch
// with the other unknown types. These end the reading, unlike a cut description, which FromStream
// turns into an empty slot.
std::unique_ptr<TdxStyleDescriptionBase> CreateDescription(int32_t AType) {
  switch (AType) {
    case 0:
      return std::make_unique<TdxParagraphStyleDescription>();
    case 1:
      return std::make_unique<TdxCharacterStyleDescription>();
    case 2:
      return std::make_unique<TdxTableStyleDescription>();
    case 3:
      return std::make_unique<TdxListStyleDescription>();
    default:
      ThrowInvalidDocFile();
  }
}

// The numbering list styles are the default branch, so a kind added to TdxStyleType needs a case
// of its own here.
TdxStyleCollectionBase* StylesOf(TdxDocumentModel& AModel, TdxStyleType AType) {
  switch (AType) {
    case TdxStyleType::ParagraphStyle:
      return AModel.ParagraphStyles();
    case TdxStyleType::CharacterStyle:
      return AModel.CharacterStyles();
    case TdxStyleType::TableStyle:
      return AModel.TableStyles();
    default:
      return AModel.NumberingListStyles();
  }
}

}  // namespace

// The 15 slots are numbers 0 to 14: the normal style, nine headings, the default font, the normal
// table, the empty list and two unused ones, as CreateStyleSheet lays them out.
TdxStyleSheetInformation TdxStyleSheetInformation::CreateDefault() {
  TdxStyleSheetInformation result;
  result.FFixedIndexStylesCount = 15;
  return result;
}

// --- one description --------------------------------------------------------------------------

void TdxStyleDescriptionBase::Read(TdxDocBinaryReader& AReader, int32_t ABaseSize, int64_t AEnd) {
  // Kept because the end of the fixed part and the alignment of the groups are both measured from
  // the first byte of the description.
  const int64_t start = AReader.Position();
  FStyleIdentifier = AReader.ReadUInt16() & 0x0FFF;
  // The low four bits hold the style type, which FromStream has already used to choose the class.
  // A word of 0x00A1 gives base 10 and stored type 1.
  FBaseStyleIndex = AReader.ReadUInt16() >> 4;
  const uint16_t next = AReader.ReadUInt16();
  // The count is only stored. Which groups are read below follows from the style type.
  FUpxCount = next & 0x0F;
  FNextStyleIndex = next >> 4;
  AReader.Skip(2);
  const uint16_t flags = AReader.ReadUInt16();
  FHidden = (flags & 0x0002) != 0;
  FQFormat = (flags & 0x1000) != 0;
  // The five words read so far make 10 bytes; the link, four skipped bytes and the priority make
  // it 18. With another base size these two fields keep the values the description was created
  // with.
  if (ABaseSize == 18) {
    FLinkedStyleIndex = AReader.ReadUInt16() & 0x0FFF;
    AReader.Skip(4);
    FPriority = AReader.ReadUInt16() >> 4;
  }
  // Without room for the name's count the description keeps its fixed fields, an empty name and no
  // groups.
  if (start + ABaseSize + 2 > AEnd) return;
  // The jump goes by the declared size, so that extra words of a longer fixed part are passed over
  // and the name is still found.
  AReader.Seek(start + ABaseSize);
  const uint16_t count = AReader.ReadUInt16();
  String name;
  // A UTF-16 name of up to 255 characters has a zero high byte in its count. The bytes 06 4E read
  // as 0x4E06, so they are taken as a length of 6 followed by the first character, 'N'; the reader
  // then goes back two bytes to take them one at a time.
  if ((count >> 8) != 0) {
    // The legacy form: a length byte and single-byte characters.
    AReader.Seek(AReader.Position() - 2);
    const int32_t length = AReader.ReadByte();
    for (int32_t i = 0; i < length && AReader.Position() < AEnd; ++i) {
      const uint8_t byte = AReader.ReadByte();
      // Bytes from 0x80 up depend on a code page that is not consulted here, so each becomes a
      // question mark and the name keeps its length.
      name.push_back(byte < 0x80 ? static_cast<Char>(byte) : u'?');
    }
    if (AReader.Position() < AEnd) AReader.Skip(1);
  } else {
    // A count larger than the description ends at AEnd and leaves a shortened name. The
    // terminating zero is not part of the count and is skipped afterwards if it is there.
    for (int32_t i = 0; i < count && AReader.Position() + 2 <= AEnd; ++i)
      name.push_back(static_cast<Char>(AReader.ReadUInt16()));
    if (AReader.Position() + 2 <= AEnd) AReader.Skip(2);
  }
  FStyleName = DocRemoveControlCharacters(name);
  // Reads one group after aligning to it. A group with a style index stores that index in
  // FListStyleIndex, whatever the kind of style; Write uses it again only for numbering list
  // styles.
  auto upx = [&](std::vector<uint8_t>& AGrpprl, bool AParagraph) {
    PadToEven(AReader, start, AEnd);
    return ReadUpx(AReader, AEnd, AParagraph, AGrpprl, AParagraph ? &FListStyleIndex : nullptr);
  };
  // The order of the groups is fixed for each kind and has to match Write. The conditions stop at
  // the first cut group, because the start of the next one depends on the size of the one before;
  // groups not reached stay empty.
  switch (FStyleType) {
    case TdxStyleType::ParagraphStyle:
      if (upx(FParagraphUPX, true)) upx(FCharacterUPX, false);
      break;
    case TdxStyleType::CharacterStyle:
      upx(FCharacterUPX, false);
      break;
    case TdxStyleType::TableStyle:
      if (upx(FTableUPX, false) && upx(FParagraphUPX, true)) upx(FCharacterUPX, false);
      break;
    default:
      upx(FParagraphUPX, true);
      break;
  }
}

void TdxStyleDescriptionBase::Write(TdxDocBinaryWriter& AWriter, bool AIsExtended) const {
  // The position of the size word. It is written as 0 and filled in at the end, when the length of
  // the groups is known.
  const int64_t s = AWriter.Position();
  AWriter.WriteUInt16(0);
  AWriter.WriteUInt16(static_cast<uint16_t>((FStyleIdentifier & 0x0FFF) | 0x2000));
  // The type is stored plus 1, which FromStream takes off again. The mask keeps the base to 12
  // bits, as it shares the word with the type.
  AWriter.WriteUInt16(
      static_cast<uint16_t>(((FBaseStyleIndex & 0x0FFF) << 4) | (static_cast<int32_t>(FStyleType) + 1)));
  AWriter.WriteUInt16(static_cast<uint16_t>(((FNextStyleIndex & 0x0FFF) << 4) | (FUpxCount & 0x0F)));
  AWriter.WriteUInt16(0);  // bchUpe, patched below
  AWriter.WriteUInt16(static_cast<uint16_t>((FHidden ? 0x0002 : 0) | (FQFormat ? 0x1000 : 0)));
  if (AIsExtended) {
    // A negative link, meaning none, is written as 0. InitializeStyles treats 0 as no link when it
    // reads the file back.
    AWriter.WriteUInt16(static_cast<uint16_t>(std::max(FLinkedStyleIndex, 0) & 0x0FFF));
    AWriter.WriteUInt32(0);
    AWriter.WriteUInt16(static_cast<uint16_t>(FPriority << 4));
  }
  // The size word and the fixed part end exactly here: five words make 10 bytes, and the extended
  // form adds 2 + 4 + 2 to give 18. A field added above needs a new size here, in the sheet's
  // header and in Read.
  AWriter.Seek(s + 2 + (AIsExtended ? 18 : 10));
  const String name = FStyleName.substr(0, 255);  // longer names would read back in the legacy form
  AWriter.WriteUInt16(static_cast<uint16_t>(name.size()));
  for (const Char c : name) AWriter.WriteUInt16(c);
  AWriter.WriteUInt16(0);
  // Alignment is counted from behind the size word, the point that Read takes as its start.
  const int64_t body = s + 2;
  // The stored size covers the style index as well as the modifiers, hence the 2 added; ReadUpx
  // takes it off again. Numbering list styles write their list style index there, the other kinds
  // their own slot number.
  auto paragraph = [&] {
    WritePad(AWriter, body);
    AWriter.WriteUInt16(static_cast<uint16_t>(FParagraphUPX.size() + 2));
    AWriter.WriteUInt16(static_cast<uint16_t>(FStyleType == TdxStyleType::NumberingListStyle ? FListStyleIndex
                                                                                             : FStyleIndex));
    AWriter.WriteBytes(FParagraphUPX);
  };
  // A group without a style index: its size is the length of the modifiers alone. The pad written
  // before it belongs to no group's size.
  auto plain = [&](const std::vector<uint8_t>& AGrpprl) {
    WritePad(AWriter, body);
    AWriter.WriteUInt16(static_cast<uint16_t>(AGrpprl.size()));
    AWriter.WriteBytes(AGrpprl);
  };
  // Read depends on this order, since the groups carry no mark of their kind. An empty group is
  // still written, with its size, so that those behind it keep their place.
  switch (FStyleType) {
    case TdxStyleType::ParagraphStyle:
      paragraph();
      plain(FCharacterUPX);
      break;
    case TdxStyleType::CharacterStyle:
      plain(FCharacterUPX);
      break;
    case TdxStyleType::TableStyle:
      plain(FTableUPX);
      paragraph();
      plain(FCharacterUPX);
      break;
    default:
      paragraph();
      break;
  }
  // The last pad is counted in the description's size, so each description has an even length and
  // the next one starts right behind it.
  WritePad(AWriter, body);
  const int64_t e = AWriter.Position();
  // The size leaves out its own two bytes. It is stored twice: in front of the description, and at
  // s + 8, behind the size word and the first three words.
  const uint16_t size = static_cast<uint16_t>(e - s - 2);
  AWriter.Seek(s);
  AWriter.WriteUInt16(size);
  AWriter.Seek(s + 8);
  AWriter.WriteUInt16(size);
  // Back to the end, or the next style would be written over this one.
  AWriter.Seek(e);
}

// --- the sheet --------------------------------------------------------------------------------

std::unique_ptr<TdxDocStyleSheet> TdxDocStyleSheet::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                               int64_t ASize) {
  // The caller gets a sheet in every case that returns: a structure too small or outside the
  // stream gives one without styles, and a damaged header leaves the information at its initial
  // values.
  auto result = std::make_unique<TdxDocStyleSheet>();
  if (ASize < 2 || AOffset < 0 || AOffset + ASize > AReader.Size()) return result;
  const int64_t end = AOffset + ASize;
  AReader.Seek(AOffset);
  const int32_t informationSize = AReader.ReadUInt16();
  TdxStyleSheetInformation& info = result->FStyleSheetInformation;
  // The nine words are read only when the header holds all of them. A longer header is allowed,
  // and what follows the nine words is passed over.
  if (informationSize >= 18 && AOffset + 2 + 18 <= end) {
    info.FStylesCount = AReader.ReadUInt16();
    info.FBaseStyleDescriptionSize = AReader.ReadUInt16();
    info.FFlags = AReader.ReadUInt16();
    info.FMaxStyleIdentifier = AReader.ReadUInt16();
    info.FFixedIndexStylesCount = AReader.ReadUInt16();
    info.FBuiltInStyleNamesVersion = AReader.ReadUInt16();
    info.FDefaultASCIIFont = AReader.ReadUInt16();
    info.FDefaultEastAsianFont = AReader.ReadUInt16();
    info.FDefaultOthersFont = AReader.ReadUInt16();
  }
  // A description shorter than its fixed words cannot be read.
  const int32_t baseSize = std::max(info.FBaseStyleDescriptionSize, 10);
  // The first description is found by the size the header declares for itself, not by how much of
  // it was read.
  int64_t position = AOffset + 2 + informationSize;
  while (position + 2 <= end) {
    AReader.Seek(position);
    // The size is signed, so 0x8000 and above count as negative. Such a size, like 0, stands for
    // an empty slot that takes up only its size word.
    const int32_t size = AReader.ReadInt16();
    position += 2;
    if (size < 1) {
      // The empty slot has to be stored, as the position in FStyles is the number by which other
      // styles and the text refer to a style.
      result->FStyles.push_back(nullptr);
      continue;
    }
    // A last description whose size reaches past the structure is limited to what is there, and is
    // still read if its fixed part is complete.
    const int64_t stdEnd = std::min<int64_t>(position + size, end);
    if (stdEnd - position < baseSize) {
      result->FStyles.push_back(nullptr);  // a cut description is an empty slot
    } else {
      // The type sits in the second word, so it is looked up ahead of the real reading to choose
      // the class. The reader then returns to the start, because Read takes the fixed part from
      // its first word.
      AReader.Seek(position + 2);
      const int32_t type = (AReader.ReadUInt16() & 0x0F) - 1;
      std::unique_ptr<TdxStyleDescriptionBase> description = CreateDescription(type);
      AReader.Seek(position);
      description->Read(AReader, baseSize, stdEnd);
      description->FStyleIndex = static_cast<int32_t>(result->FStyles.size());
      result->FStyles.push_back(std::move(description));
    }
    // The next description is found by the declared size. Whatever Read left untouched or gave up
    // on therefore does not shift the styles that follow.
    position += size;
    // istd is a 12-bit value: a sheet cannot have more slots, whatever its size says.
    if (result->FStyles.size() >= TdxStyleDescriptionBase::NoStyle) break;
  }
  return result;
}

// The starting point for export: header values with defaults and no slots yet.
std::unique_ptr<TdxDocStyleSheet> TdxDocStyleSheet::CreateDefault() {
  auto result = std::make_unique<TdxDocStyleSheet>();
  result->FStyleSheetInformation = TdxStyleSheetInformation::CreateDefault();
  return result;
}

// Every style is written in the extended form, whatever base size a sheet had when it was read.
void TdxDocStyleSheet::Write(TdxDocBinaryWriter& AWriter) const {
  const TdxStyleSheetInformation& info = FStyleSheetInformation;
  // FromStream finds the first description by this size, so it has to match what is written next:
  // 18 bytes for nine words, 4 for two more and 364 for 91 latent style entries, 386 together.
  AWriter.WriteUInt16(WrittenInformationSize);
  // The count is taken from the slots themselves, empty ones included, and the 18 is the extended
  // fixed part passed to Write below. FStylesCount and FBaseStyleDescriptionSize are not consulted
  // here.
  for (const int32_t value : {static_cast<int32_t>(FStyles.size()), 18, info.FFlags, info.FMaxStyleIdentifier,
                              info.FFixedIndexStylesCount, info.FBuiltInStyleNamesVersion,
                              info.FDefaultASCIIFont, info.FDefaultEastAsianFont, info.FDefaultOthersFont})
    AWriter.WriteUInt16(static_cast<uint16_t>(value));
  AWriter.WriteUInt16(0);  // ftcBi
  AWriter.WriteUInt16(4);  // cbLSD
  for (int32_t i = 0; i < 91; ++i) AWriter.WriteUInt32(LatentStyleValue(i));
  for (const auto& style : FStyles) {
    // A lone zero size is the empty slot that FromStream reads back as null.
    if (style == nullptr)
      AWriter.WriteUInt16(0);
    else
      style->Write(AWriter, true);
  }
}

// --- import -----------------------------------------------------------------------------------

const String* TdxDocStylesImportHelper::MappedName(int32_t AStyleIndex) const {
  // The table is filled by InitializeStyles, so lookups made before it find nothing. Null also
  // answers for an empty slot or a number beyond the sheet. The pointer refers into the table and
  // lives only as long as its entry.
  const auto found = FStyleMapping.find(AStyleIndex);
  return found == FStyleMapping.end() ? nullptr : &found->second;
}

// Takes the sheet's default font as the document's default. Styles without a parent are merged
// against these defaults in AddStyle, so they need to be set before InitializeStyles for the font
// to count there. An empty name leaves the model's own default.
void TdxDocStylesImportHelper::SetDocumentDefaults() {
  const String font = FFontNames(FStyleSheet.FStyleSheetInformation.FDefaultASCIIFont);
  if (font.empty()) return;
  TdxCharacterProperties& defaults = *FDocumentModel.DefaultCharacterProperties();
  defaults.BeginUpdate();
  defaults.SetFontName(font);
  defaults.EndUpdate();
}

// AddStyle looks up a parent by name in the model and merges against its formatting, so the parent
// has to exist and be filled first. The returned pointers belong to the sheet.
std::vector<const TdxStyleDescriptionBase*> TdxDocStylesImportHelper::OrderedDescriptions() const {
  // Bases before the styles based on them; the styles of a cycle, and those based on them, are
  // left out.
  const auto& styles = FStyleSheet.FStyles;
  const int32_t count = static_cast<int32_t>(styles.size());
  std::vector<std::vector<int32_t>> dependants(static_cast<size_t>(count));
  // A style has at most one base, so its pending count is 0 or 1. With slot 0 without a base, slot
  // 2 based on 5 and slot 5 based on 0, the result is 0, 5, 2.
  std::vector<int32_t> pending(static_cast<size_t>(count), 0);
  std::deque<int32_t> ready;
  for (int32_t i = 0; i < count; ++i) {
    if (styles[i] == nullptr) continue;
    const int32_t base = styles[i]->FBaseStyleIndex;
    // A base that is missing, out of range or an empty slot makes the style a root, so damaged
    // references do not keep it out of the document.
    if (base != TdxStyleDescriptionBase::NoStyle && base != i && base >= 0 && base < count &&
        styles[base] != nullptr) {
      dependants[static_cast<size_t>(base)].push_back(i);
      pending[static_cast<size_t>(i)] = 1;
    } else if (base == i) {
      pending[static_cast<size_t>(i)] = 1;  // based on itself: a cycle of one
    }
  }
  // Roots enter in slot order, and each style then releases those based on it. Members of a cycle
  // keep a count of 1 and do not become ready.
  for (int32_t i = 0; i < count; ++i)
    if (styles[i] != nullptr && pending[static_cast<size_t>(i)] == 0) ready.push_back(i);
  std::vector<const TdxStyleDescriptionBase*> result;
  while (!ready.empty()) {
    const int32_t index = ready.front();
    ready.pop_front();
    result.push_back(styles[static_cast<size_t>(index)].get());
    for (const int32_t dependant : dependants[static_cast<size_t>(index)])
      if (--pending[static_cast<size_t>(dependant)] == 0) ready.push_back(dependant);
  }
  // When no style is free of a cycle, all are returned in slot order rather than none. AddStyle
  // still asks IsParentValid before it sets a parent. A sheet of empty slots gives an empty
  // result.
  if (result.empty())
    for (const auto& style : styles)
      if (style != nullptr) result.push_back(style.get());
  return result;
}

// The modifiers name a font by its index in the font table, while the model wants the name. This
// has to run before the formatting is merged and copied. A container that does not set the font is
// left alone.
void TdxDocStylesImportHelper::ResolveFontName(TdxDocPropertyContainer& AContainer) const {
  if (AContainer.CharacterInfo == nullptr) return;
  if (AContainer.CharacterInfo->FormattingOptions.GetValue(CharOption::UseFontName))
    AContainer.CharacterInfo->FormattingInfo->SetFontName(FFontNames(AContainer.FontFamilyNameIndex));
}

// The order of the steps matters: names by slot first, as AddStyle resolves bases through them,
// then all styles, and only then the next styles and links, which may point to a slot further on.
void TdxDocStylesImportHelper::InitializeStyles() {
  for (const auto& style : FStyleSheet.FStyles)
    if (style != nullptr) FStyleMapping.emplace(style->FStyleIndex, style->FStyleName);
  TdxStyleLinkManager& links = *FDocumentModel.StyleLinkManager();
  TdxCharacterStyleCollection& characters = *FDocumentModel.CharacterStyles();
  // Links the model already has are removed, since a style that still had one would be passed over
  // when the file's links are made at the end.
  for (int32_t i = 0; i < characters.Count(); ++i)
    if (TdxParagraphStyle* linked = links.GetLinkedParagraphStyle(characters.GetItem(i)))
      links.DeleteLinkCore(linked, characters.GetItem(i));
  for (const TdxStyleDescriptionBase* description : OrderedDescriptions()) AddStyle(*description);

  // The default paragraph style without a size of its own is 10 points.
  if (!FStyleSheet.FStyles.empty() && FStyleSheet.FStyles[0] != nullptr &&
      FStyleSheet.FStyles[0]->FStyleType == TdxStyleType::ParagraphStyle) {
    TdxParagraphStyle* normal = static_cast<TdxParagraphStyle*>(
        FDocumentModel.ParagraphStyles()->GetStyleByName(FStyleSheet.FStyles[0]->FStyleName));
    // The size is in half-points, hence 20. The test comes after AddStyle, so a size given by the
    // file's slot 0 is already in place and is kept.
    if (normal != nullptr && !normal->CharacterProperties()->UseDoubleFontSize())
      normal->CharacterProperties()->SetDoubleFontSize(20);
  }
  TdxParagraphStyleCollection& paragraphs = *FDocumentModel.ParagraphStyles();
  // The next style is looked up among the paragraph styles only. A number that leads to no such
  // style leaves the style's current successor unchanged.
  for (const auto& style : FStyleSheet.FStyles) {
    if (style == nullptr) continue;
    if (style->FStyleType == TdxStyleType::ParagraphStyle &&
        style->FNextStyleIndex != TdxStyleDescriptionBase::NoStyle) {
      const String* next = MappedName(style->FNextStyleIndex);
      auto* own = static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(style->FStyleName));
      auto* target = next ? static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(*next)) : nullptr;
      if (own != nullptr && target != nullptr) own->SetNextParagraphStyleCore(target);
    }
  }
  // Slot 0 means no link here, so no style can be linked to the style in slot 0.
  for (const auto& style : FStyleSheet.FStyles) {
    if (style == nullptr || style->FLinkedStyleIndex == 0) continue;
    const String* linked = MappedName(style->FLinkedStyleIndex);
    if (linked == nullptr) continue;
    // A file may state a link from either side. If paragraph style 1 names 16 and character style
    // 16 names 1, the first makes the link and the second finds it there and does nothing. A style
    // that already has a partner keeps it.
    TdxParagraphStyle* paragraph = nullptr;
    TdxCharacterStyle* character = nullptr;
    if (style->FStyleType == TdxStyleType::ParagraphStyle) {
      paragraph = static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(style->FStyleName));
      character = static_cast<TdxCharacterStyle*>(characters.GetStyleByName(*linked));
    } else if (style->FStyleType == TdxStyleType::CharacterStyle) {
      paragraph = static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(*linked));
      character = static_cast<TdxCharacterStyle*>(characters.GetStyleByName(style->FStyleName));
    }
    if (paragraph != nullptr && character != nullptr && !links.HasLinkedCharacterStyle(paragraph) &&
        !links.HasLinkedParagraphStyle(character))
      links.CreateLinkCore(paragraph, character);
  }
}

// Creates the style or updates the one of the same name, then sets its parent and its formatting.
// It relies on OrderedDescriptions having put the base first and on InitializeStyles having filled
// the names.
void TdxDocStylesImportHelper::AddStyle(const TdxStyleDescriptionBase& ADescription) {
  TdxDocumentModel& model = FDocumentModel;
  const TdxStyleType type = ADescription.FStyleType;
  TdxStyleCollectionBase& collection = *StylesOf(model, type);
  if (type == TdxStyleType::NumberingListStyle) {
    AddNumberingListStyle(ADescription);
    return;
  }
  // A style the model already has under this name is reused, so built-in styles take over the
  // file's formatting and are not doubled. The hidden flag is set on new styles only.
  TdxStyleBase* style = collection.GetStyleByName(ADescription.FStyleName);
  if (style == nullptr) {
    std::unique_ptr<TdxStyleBase> created;
    if (type == TdxStyleType::ParagraphStyle)
      created = std::make_unique<TdxParagraphStyle>(&model, ADescription.FStyleName);
    else if (type == TdxStyleType::CharacterStyle)
      created = std::make_unique<TdxCharacterStyle>(&model, ADescription.FStyleName);
    else
      created = std::make_unique<TdxTableStyle>(&model, ADescription.FStyleName);
    created->SetHidden(ADescription.FHidden);
    // The plain pointer is taken before ownership passes to the collection, because the rest of
    // the method still works on the style.
    style = created.get();
    collection.AddNewStyle(created.release());
  }
  // A base naming an empty slot, or a style of another kind, gives no parent.
  TdxStyleBase* parent = nullptr;
  // The parent is searched by name within the collection of the style's own kind.
  if (ADescription.FBaseStyleIndex != TdxStyleDescriptionBase::NoStyle)
    if (const String* name = MappedName(ADescription.FBaseStyleIndex))
      parent = collection.GetStyleByName(*name);
  // The first test guards against a style becoming its own parent, as when two slots share a name.
  // A null parent is also set, so a reused style loses a parent that the file does not give it.
  if (parent != style && style->Parent() != parent && (parent == nullptr || style->IsParentValid(parent)))
    style->SetParentStyleCore(parent);
  style->SetPrimary(ADescription.FQFormat);

  std::unique_ptr<TdxDocPropertyContainer> container;
  // All groups of a style are gathered in one container. A paragraph style starts it from its
  // paragraph group, which comes before the character group; the other kinds start from an empty
  // one.
  if (type == TdxStyleType::ParagraphStyle) {
    container = TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(ADescription.FParagraphUPX,
                                                                              FFactory, FDataStream);
  } else {
    container = FFactory.CreatePropertyContainer({});
  }
  TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(ADescription.FCharacterUPX, *container,
                                                                FDataStream);
  // Table styles add their paragraph and table groups to the same container. This covers the
  // formatting of the whole table; that of its parts is handled by AddTableStyleParts.
  if (type == TdxStyleType::TableStyle) {
    TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(ADescription.FParagraphUPX, *container,
                                                                  FDataStream);
    TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(ADescription.FTableUPX, *container,
                                                                  FDataStream);
  }
  ResolveFontName(*container);

  TdxCharacterProperties* characters = nullptr;
  // Holds the formatting the style inherits. It stays empty for a paragraph style without a parent
  // and for a table style, and the document's defaults are used then. A character style without a
  // parent inherits from the default character style.
  std::unique_ptr<TdxMergedCharacterProperties> base;
  if (auto* paragraph = dynamic_cast<TdxParagraphStyle*>(style)) {
    characters = paragraph->CharacterProperties();
    if (paragraph->Parent() != nullptr) base = paragraph->Parent()->GetMergedCharacterProperties();
  } else if (auto* character = dynamic_cast<TdxCharacterStyle*>(style)) {
    characters = character->CharacterProperties();
    base = character->Parent() != nullptr
               ? character->Parent()->GetMergedCharacterProperties()
               : model.CharacterStyles()->DefaultItem()->GetMergedCharacterProperties();
  } else if (auto* table = dynamic_cast<TdxTableStyle*>(style)) {
    characters = table->CharacterProperties();
    if (container->TableInfo != nullptr && container->TableInfo->TableProperties.AnyUsed())
      container->TableInfo->TableProperties.ApplyTo(*table->TableProperties(),
                                                    *container->TableInfo->FloatingPosition);
    AddTableStyleParts(ADescription, *container, *table);
  }
  // The group's values are merged against the inherited ones, but the options copied with them are
  // those of the style's own group, so only what the file sets counts as set by the style.
  if (container->CharacterInfo != nullptr && characters != nullptr) {
    const TdxCharacterFormattingInfo& over =
        base ? base->Info() : *model.DefaultCharacterProperties()->Info().Info();
    const std::unique_ptr<TdxCharacterFormattingInfo> merged =
        TdxDocCharacterFormattingInfo::MergeCharacterFormattingInfo(*container->CharacterInfo->FormattingInfo,
                                                                    over);
    characters->CopyFrom(TdxMergedCharacterProperties(*merged, container->CharacterInfo->FormattingOptions));
  }
  auto* paragraphStyle = dynamic_cast<TdxParagraphPropertiesBasedStyle*>(style);
  if (container->ParagraphInfo != nullptr && paragraphStyle != nullptr) {
    // The slot number decides the outline level of a heading: slot 3 gives level 3, even if the
    // group itself sets another one.
    TdxParagraphInfo& info = *container->ParagraphInfo;
    if (type == TdxStyleType::ParagraphStyle && ADescription.FStyleIndex >= 1 &&
        ADescription.FStyleIndex <= 9) {
      info.FormattingInfo->SetOutlineLevel(ADescription.FStyleIndex);
      info.FormattingOptions.SetValue(ParaOption::UseOutlineLevel, true);
    }
    paragraphStyle->ParagraphProperties()->CopyFrom(
        TdxMergedParagraphProperties(*info.FormattingInfo, info.FormattingOptions));
    // Tabs are replaced only when the file gives some; a reused style otherwise keeps its own.
    if (info.Tabs != nullptr && info.Tabs->Count() > 0) paragraphStyle->Tabs()->SetTabs(*info.Tabs);
    if (auto* paragraph = dynamic_cast<TdxParagraphStyle*>(style)) {
      // The file counts lists from 1 and uses 0 to say that there is no list, so 3 names the list
      // at index 2. A number beyond the document's lists, or a negative one, leaves the style's
      // numbering as it is.
      if (info.ListInfoIndex == 0) {
        paragraph->SetNumberingListIndex(TdxParagraph::NumberingListIndexNoNumberingList);
      } else if (info.ListInfoIndex > 0 && info.ListInfoIndex <= model.NumberingLists()->Count()) {
        // Lists are made before styles, so the override number names a list of the document.
        paragraph->SetNumberingListIndex(info.ListInfoIndex - 1);
        // Levels run from 0 to 8, so a higher number is taken as the last level.
        paragraph->SetNumberingListLevelIndex(std::min<int32_t>(info.ListLevel, 8));
      }
    }
  } else if (paragraphStyle != nullptr && type == TdxStyleType::ParagraphStyle &&
             ADescription.FStyleIndex >= 1 && ADescription.FStyleIndex <= 9) {
    // A heading slot without paragraph properties of its own still gives its outline level.
    paragraphStyle->ParagraphProperties()->SetOutlineLevel(ADescription.FStyleIndex);
  }
}

// Fills the formatting of table positions, such as those the condition codes name. The three
// groups of the description are searched one after another, each with its own opcode, and what
// they hold for the same code ends up in the same conditional style.
void TdxDocStylesImportHelper::AddTableStyleParts(const TdxStyleDescriptionBase& ADescription,
                                                  const TdxDocPropertyContainer& AContainer,
                                                  TdxTableStyle& AStyle) {
  namespace parts = DocTableStyleParts;
  const TdxDocumentModelUnitConverter& units = *FDocumentModel.UnitConverter();
  // The row and cell formatting of the whole table goes to the style itself, before the parts are
  // looked at.
  parts::ApplyRowAndCell(AContainer, *AStyle.TableRowProperties(), *AStyle.TableCellProperties(), units);
  // Finds the conditional style for a code and makes it on first use, so a later pass adds to what
  // an earlier one created. A code without a model type gives null, and its group is skipped.
  auto part = [&](uint16_t ACode) -> TdxTableConditionalStyle* {
    const auto type = parts::ConditionType(ACode);
    if (!type) return nullptr;
    TdxTableConditionalStyleProperties& conditions = *AStyle.ConditionalStyleProperties();
    if (conditions.GetItem(*type) == nullptr)
      conditions.AddStyle(std::make_unique<TdxTableConditionalStyle>(&AStyle, *type));
    return conditions.GetItem(*type);
  };
  // A part's own groups hold no further parts: a conditional modifier inside one is skipped.
  for (const parts::TdxConditionGroup& group :
       parts::ConditionGroups(ADescription.FTableUPX, parts::TableConditionOpcode, FFactory)) {
    TdxTableConditionalStyle* target = part(group.Code);
    if (target == nullptr) continue;
    const std::unique_ptr<TdxDocPropertyContainer> container =
        TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(group.Group, FFactory, FDataStream);
    // Table properties are applied only if the group sets one of them. Row and cell formatting is
    // applied separately below, whether or not there were any.
    if (container->TableInfo != nullptr && container->TableInfo->TableProperties.AnyUsed())
      container->TableInfo->TableProperties.ApplyTo(*target->TableProperties(),
                                                    *container->TableInfo->FloatingPosition);
    parts::ApplyRowAndCell(*container, *target->TableRowProperties(), *target->TableCellProperties(), units);
  }
  for (const parts::TdxConditionGroup& group :
       parts::ConditionGroups(ADescription.FParagraphUPX, parts::ParagraphConditionOpcode, FFactory)) {
    TdxTableConditionalStyle* target = part(group.Code);
    if (target == nullptr) continue;
    const std::unique_ptr<TdxDocPropertyContainer> container =
        TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(group.Group, FFactory, FDataStream);
    // A group without paragraph formatting adds nothing here, although the conditional style made
    // for it stays.
    if (container->ParagraphInfo == nullptr) continue;
    const TdxParagraphInfo& info = *container->ParagraphInfo;
    target->ParagraphProperties()->CopyFrom(
        TdxMergedParagraphProperties(*info.FormattingInfo, info.FormattingOptions));
    if (info.Tabs != nullptr && info.Tabs->Count() > 0) target->Tabs()->SetTabs(*info.Tabs);
  }
  for (const parts::TdxConditionGroup& group :
       parts::ConditionGroups(ADescription.FCharacterUPX, parts::CharacterConditionOpcode, FFactory)) {
    TdxTableConditionalStyle* target = part(group.Code);
    if (target == nullptr) continue;
    std::unique_ptr<TdxDocPropertyContainer> container =
        TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(group.Group, FFactory, FDataStream);
    if (container->CharacterInfo == nullptr) continue;
    // The font index has to become a name before the merge. The formatting is merged against the
    // document's defaults, as for a table style as a whole, and not against a parent style.
    ResolveFontName(*container);
    const std::unique_ptr<TdxCharacterFormattingInfo> merged =
        TdxDocCharacterFormattingInfo::MergeCharacterFormattingInfo(
            *container->CharacterInfo->FormattingInfo,
            *FDocumentModel.DefaultCharacterProperties()->Info().Info());
    target->CharacterProperties()->CopyFrom(
        TdxMergedCharacterProperties(*merged, container->CharacterInfo->FormattingOptions));
  }
}

// Numbering list styles take only their name, hidden flag and list from the file; their base and
// character formatting are not used. The document's lists must exist before this runs, as the list
// number is checked against them.
void TdxDocStylesImportHelper::AddNumberingListStyle(const TdxStyleDescriptionBase& ADescription) {
  TdxDocumentModel& model = FDocumentModel;
  TdxNumberingListStyleCollection& styles = *model.NumberingListStyles();
  // The style's list is the override its paragraph group names.
  const std::unique_ptr<TdxDocPropertyContainer> container =
      TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(ADescription.FParagraphUPX, FFactory,
                                                                    FDataStream);
  int32_t list = TdxNumberingListStyle::NoListIndex;
  // The number counts from 1: with at least 4 lists in the document, 4 gives index 3. Zero, or a
  // number beyond the lists, leaves the style without a list.
  if (container->ParagraphInfo != nullptr && container->ParagraphInfo->ListInfoIndex > 0 &&
      container->ParagraphInfo->ListInfoIndex <= model.NumberingLists()->Count())
    list = container->ParagraphInfo->ListInfoIndex - 1;
  auto* style = static_cast<TdxNumberingListStyle*>(styles.GetStyleByName(ADescription.FStyleName));
  // The fixed "No List" slot every file carries stands for no style of the document.
  if (style == nullptr && list == TdxNumberingListStyle::NoListIndex && ADescription.FStyleName == u"No List")
    return;
  if (style == nullptr) {
    // Ownership of the new style passes to the collection.
    style = new TdxNumberingListStyle(&model, list, ADescription.FStyleName);
    style->SetHidden(ADescription.FHidden);
    styles.AddNewStyle(style);
  } else if (list != TdxNumberingListStyle::NoListIndex) {
    // An existing style keeps its list if the file names none, and its hidden flag in either case.
    style->SetNumberingListIndex(list);
  }
}

// Ties abstract lists to numbering list styles. It has to run after InitializeStyles, which
// supplies both the names by slot and the styles themselves. An entry whose list, slot or style
// cannot be found is skipped, and the others still count.
void TdxDocStylesImportHelper::LinkNumberingListStyles(const TdxDocumentFileRecords& ARecords) const {
  TdxDocumentModel& model = FDocumentModel;
  TdxAbstractNumberingListCollection& lists = *model.AbstractNumberingLists();
  for (const TdxDocumentFileRecords::TListStyle& item : ARecords.ListStyles) {
    if (item.ListIndex < 0 || item.ListIndex >= lists.Count()) continue;
    const String* name = MappedName(item.StyleIndex);
    if (name == nullptr) continue;
    const int32_t style = model.NumberingListStyles()->GetStyleIndexByName(*name);
    if (style < 0) continue;
    // A list either defines the style or merely refers to it, and the two are kept in separate
    // links of the list. The flag of the record decides which one is set.
    if (item.StyleDefinition)
      lists.GetItem(item.ListIndex)->SetStyleLinkIndex(style);
    else
      lists.GetItem(item.ListIndex)->SetNumberingStyleReferenceIndex(style);
  }
}

// Turns a slot number into an index in the model's collection. An empty slot, or a style of
// another kind, gives 0, the default style, so the result can be used directly. Callers that must
// tell a missing style apart use FindStyleIndex.
int32_t TdxDocStylesImportHelper::GetStyleIndex(int32_t AStyleIndex, TdxStyleType AStyleType) const {
  const String* name = MappedName(AStyleIndex);
  if (name == nullptr) return 0;
  const int32_t index = StylesOf(FDocumentModel, AStyleType)->GetStyleIndexByName(*name);
  return std::max(index, 0);
}

// Differs from GetStyleIndex in its answer for a style that cannot be found, which is -1 here.
int32_t TdxDocStylesImportHelper::FindStyleIndex(int32_t AStyleIndex, TdxStyleType AStyleType) const {
  const String* name = MappedName(AStyleIndex);
  return name == nullptr ? -1 : StylesOf(FDocumentModel, AStyleType)->GetStyleIndexByName(*name);
}

// Formatting read from the file is merged against the full formatting of its character style,
// including what that style inherits. An unknown style falls back to index 0, so there is always a
// base.
std::unique_ptr<TdxCharacterFormattingInfo> TdxDocStylesImportHelper::GetCharacterFormattingInfo(
    const TdxDocCharacterFormattingInfo& ADocInfo) const {
  const int32_t index = GetStyleIndex(ADocInfo.StyleIndex(), TdxStyleType::CharacterStyle);
  const std::unique_ptr<TdxMergedCharacterProperties> base =
      FDocumentModel.CharacterStyles()->GetItem(index)->GetMergedCharacterProperties();
  return TdxDocCharacterFormattingInfo::MergeCharacterFormattingInfo(ADocInfo, base->Info());
}

// --- export -----------------------------------------------------------------------------------

int32_t TdxFontsExportHelper::GetFontIndexByName(const String& AFontName) {
  // The index is the font's place in the written font table. New names are appended, so indexes
  // handed out earlier stay valid, and a name that matches an earlier one under SameTextAscii
  // keeps the first spelling.
  for (size_t i = 0; i < FFontNames.size(); ++i)
    if (platform::SameTextAscii(FFontNames[i], AFontName)) return static_cast<int32_t>(i);
  FFontNames.push_back(AFontName);
  return static_cast<int32_t>(FFontNames.size() - 1);
}

int32_t TdxFontsExportHelper::GetFontIndexByName(const TdxSharedFontName& AFontName) {
  // Saves the search through all names for fonts met before. Two shared names with the same text
  // each get an entry here, but both lead to the same index through the search by text.
  const auto found = FSharedFontIndexes.find(AFontName);
  if (found != FSharedFontIndexes.end()) return found->second;
  const int32_t index = GetFontIndexByName(TdxFontName::TextOf(AFontName.get()));
  FSharedFontIndexes.emplace(AFontName, index);
  return index;
}

// An index outside the table gives an empty name.
String TdxFontsExportHelper::GetFontNameByIndex(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < FontsCount() ? FFontNames[static_cast<size_t>(AIndex)] : String();
}

// The low byte comes first, as the file stores it: 0x0102 becomes 02, 01. Bits above the 16th are
// dropped.
std::vector<uint8_t> TdxDocStylesExporter::Bytes16(int32_t AValue) {
  return {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)};
}

// Takes ownership of the description and gives it the next slot number. Null reserves an empty
// slot without a name. One name table serves all kinds of styles, and for a repeated name it keeps
// the first slot.
int32_t TdxDocStylesExporter::Add(std::unique_ptr<TdxStyleDescriptionBase> ADescription) {
  const int32_t index = static_cast<int32_t>(FStyleSheet->FStyles.size());
  if (ADescription) {
    ADescription->FStyleIndex = index;
    FStyleNames.emplace(ADescription->FStyleName, index);
  }
  FStyleSheet->FStyles.push_back(std::move(ADescription));
  return index;
}

// Fills the name, the flags and both groups. The base, the next style and the built-in number
// depend on the slots and are set by the caller.
std::unique_ptr<TdxStyleDescriptionBase> TdxDocStylesExporter::ParagraphDescription(
    const TdxParagraphStyle& AStyle) {
  auto description = std::make_unique<TdxParagraphStyleDescription>();
  description->FStyleName = AStyle.StyleName();
  description->FHidden = AStyle.Hidden();
  description->FQFormat = AStyle.Primary();
  const TdxDocumentModelUnitConverter& units = *FDocumentModel.UnitConverter();
  // A root style carries the document's defaults, so that they travel with the file.
  std::unique_ptr<TdxMergedCharacterProperties> characters =
      AStyle.Parent() == nullptr
          ? AStyle.GetMergedWithDefaultCharacterProperties()
          : std::make_unique<TdxMergedCharacterProperties>(*AStyle.CharacterProperties());
  std::unique_ptr<TdxMergedParagraphProperties> paragraphs =
      AStyle.Parent() == nullptr
          ? AStyle.GetMergedWithDefaultParagraphProperties()
          : std::make_unique<TdxMergedParagraphProperties>(*AStyle.ParagraphProperties());
  {
    // Each group is collected in a stream of its own, because its size has to be known before it
    // is written to the sheet.
    platform::MemoryStream stream;
    TdxDocBinaryWriter writer(stream);
    const std::unique_ptr<TdxTabFormattingInfo> tabs = AStyle.Tabs()->GetTabs();
    TdxDocParagraphPropertiesActions actions(writer, paragraphs->Info(), paragraphs->Options(), tabs.get(),
                                             units);
    const int32_t list = AStyle.GetOwnNumberingListIndex();
    // -2 states that the style has no list, which differs from saying nothing about numbering. Any
    // other negative index, or one beyond the document's lists, leaves the numbering out of the
    // group.
    if (list == -2) {
      actions.NumberingListIndex = -2;
    } else if (list >= 0 && list < FDocumentModel.NumberingLists()->Count()) {
      actions.NumberingListIndex = list;
      actions.ListLevelIndex = std::clamp(AStyle.GetOwnListLevelIndex(), 0, 8);
    }
    actions.CreateParagraphPropertyModifiers();
    description->FParagraphUPX = stream.Data();
  }
  {
    platform::MemoryStream stream;
    TdxDocBinaryWriter writer(stream);
    // Asking for the index also enters the font in the font table, so that table is complete only
    // once the styles have been built.
    const int32_t font = FFonts.GetFontIndexByName(characters->Info().FontName());
    TdxDocListCharacterPropertiesActions actions(writer, font, &characters->Info(), characters->Options(),
                                                 DocDefaultDoubleFontSize(FDocumentModel));
    actions.CreateCharacterPropertiesModifiers(DefaultCharacterStyleIndex, 1, false);
    description->FCharacterUPX = stream.Data();
  }
  return description;
}

// Fills slots 0 to 14 first, in their fixed order, and then adds the remaining styles by kind.
// References between styles are slot numbers, so they can be set only after their targets have
// been added. A repeated call starts over with a new sheet and an empty name table.
void TdxDocStylesExporter::CreateStyleSheet() {
  FStyleSheet = TdxDocStyleSheet::CreateDefault();
  FStyleNames.clear();
  TdxDocumentModel& model = FDocumentModel;
  const TdxCharacterProperties& defaults = *model.DefaultCharacterProperties();
  if (defaults.UseFontName())
    FStyleSheet->FStyleSheetInformation.FDefaultASCIIFont = FFonts.GetFontIndexByName(defaults.FontName());
  TdxParagraphStyleCollection& paragraphs = *model.ParagraphStyles();
  TdxCharacterStyleCollection& characters = *model.CharacterStyles();

  // Slot 0 needs a paragraph style in any case, so the model's default one stands in when none is
  // called Normal.
  auto* normal = static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(u"Normal"));
  if (normal == nullptr) normal = paragraphs.DefaultItem();
  {
    auto description = ParagraphDescription(*normal);
    description->FStyleIdentifier = 0;
    Add(std::move(description));
  }
  for (int32_t level = 1; level <= 9; ++level) {
    const String name = u"Heading " + platform::IntToStr(level);
    auto* heading = static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(name));
    // A missing heading leaves its slot empty, as AddStyle derives the outline level from the slot
    // number. A heading that already fills slot 0 is not written a second time.
    if (heading == nullptr || heading == normal) {
      Add(nullptr);
      continue;
    }
    auto description = ParagraphDescription(*heading);
    description->FStyleIdentifier = level;
    // Headings are based on slot 0 and also followed by it; a successor set in the model replaces
    // the latter further down.
    description->FBaseStyleIndex = 0;
    description->FNextStyleIndex = 0;
    Add(std::move(description));
  }
  {
    // This is slot 10, after the normal style and nine headings. Only the hidden flag comes from
    // the model, and both name and other values are fixed.
    TdxCharacterStyle* font = characters.DefaultItem();
    auto description = std::make_unique<TdxCharacterStyleDescription>();
    description->FStyleIdentifier = 65;
    description->FStyleName = u"Default Paragraph Font";
    description->FQFormat = false;
    description->FPriority = 1;
    description->FHidden = font != nullptr && font->Hidden();
    Add(std::move(description));
  }
  if (model.TableStyles()->GetStyleByName(u"Table Normal") != nullptr) {
    auto description = std::make_unique<TdxTableStyleDescription>();
    description->FStyleIdentifier = 105;
    description->FStyleName = u"Table Normal";
    Add(std::move(description));
  } else {
    Add(nullptr);
  }
  {
    auto description = std::make_unique<TdxListStyleDescription>();
    description->FStyleIdentifier = 107;
    description->FStyleName = u"No List";
    // The style's own number: this is slot 12, and the index is written in front of its paragraph
    // group.
    description->FListStyleIndex = 12;
    Add(std::move(description));
  }
  // Two empty slots, 13 and 14, complete the fixed range, so that the first free style gets number
  // 15.
  Add(nullptr);
  Add(nullptr);
  FStyleSheet->FStyleSheetInformation.FFixedIndexStylesCount = FixedSlotsCount;

  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    TdxParagraphStyle& style = *paragraphs.GetItem(i);
    // Styles placed in a fixed slot are already in the name table and are passed over here, as is
    // a later style that repeats a name.
    if (style.Deleted() || FStyleNames.contains(style.StyleName())) continue;
    auto description = ParagraphDescription(style);
    if (style.Parent() != nullptr)
      description->FBaseStyleIndex = GetStyleIndexByName(style.Parent()->StyleName());
    // The lookup gives -1 for a parent that has no slot, and the file expresses that as NoStyle.
    if (description->FBaseStyleIndex < 0) description->FBaseStyleIndex = TdxStyleDescriptionBase::NoStyle;
    Add(std::move(description));
  }
  // A second pass, because a style may be followed by one added after it. A successor without a
  // slot leaves the value set before.
  for (auto& description : FStyleSheet->FStyles) {
    if (description == nullptr || description->FStyleType != TdxStyleType::ParagraphStyle) continue;
    auto* style = static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(description->FStyleName));
    if (style == nullptr && description->FStyleIndex == 0) style = normal;
    if (style != nullptr && style->NextParagraphStyle() != nullptr) {
      const int32_t next = GetStyleIndexByName(style->NextParagraphStyle()->StyleName());
      if (next >= 0) description->FNextStyleIndex = next;
    }
  }
  TdxStyleLinkManager& links = *model.StyleLinkManager();
  // Item 0 is the default character style, already written to slot 10, so the loop starts at 1.
  for (int32_t i = 1; i < characters.Count(); ++i) {
    TdxCharacterStyle& style = *characters.GetItem(i);
    if (style.Deleted() || FStyleNames.contains(style.StyleName())) continue;
    auto description = std::make_unique<TdxCharacterStyleDescription>();
    description->FStyleName = style.StyleName();
    description->FHidden = style.Hidden();
    description->FQFormat = style.Primary();
    // A style without a parent is based on the default font's slot. NoStyle is used only when
    // there is a parent but it has no slot.
    description->FBaseStyleIndex = style.Parent() != nullptr
                                       ? GetStyleIndexByName(style.Parent()->StyleName())
                                       : DefaultCharacterStyleIndex;
    if (description->FBaseStyleIndex < 0) description->FBaseStyleIndex = TdxStyleDescriptionBase::NoStyle;
    platform::MemoryStream stream;
    TdxDocBinaryWriter writer(stream);
    const TdxCharacterProperties& own = *style.CharacterProperties();
    const int32_t font = FFonts.GetFontIndexByName(own.FontName());
    TdxDocListCharacterPropertiesActions actions(writer, font, own.Info().Info(), own.Info().Options(),
                                                 DocDefaultDoubleFontSize(model));
    actions.CreateCharacterPropertiesModifiers(DefaultCharacterStyleIndex, 1, false);
    description->FCharacterUPX = stream.Data();
    // A character style is followed by itself, which needs its slot number. The description has
    // moved into the sheet by then, so it is reached through its slot.
    const int32_t index = Add(std::move(description));
    FStyleSheet->FStyles[static_cast<size_t>(index)]->FNextStyleIndex = index;
  }
  // Numbering styles: each names its list by an override number in its paragraph group.
  TdxNumberingListStyleCollection& numberingStyles = *model.NumberingListStyles();
  for (int32_t i = 0; i < numberingStyles.Count(); ++i) {
    TdxNumberingListStyle& style = *numberingStyles.GetItem(i);
    if (style.Deleted() || FStyleNames.contains(style.StyleName())) continue;
    auto description = std::make_unique<TdxListStyleDescription>();
    description->FStyleName = style.StyleName();
    description->FHidden = style.Hidden();
    const int32_t list = style.NumberingListIndex();
    // The number written is the list's index + 1, which AddNumberingListStyle reads back. A style
    // without a valid list gets an empty paragraph group.
    if (list >= 0 && list < model.NumberingLists()->Count()) {
      description->FParagraphUPX = TdxFormattedDiskPageHelper::BuildSprm(
          TdxDocCommandFactory::GetOpcodeByType(TdxDocCommandType::ListInfoIndex), Bytes16(list + 1));
    }
    const int32_t index = Add(std::move(description));
    auto& added = static_cast<TdxListStyleDescription&>(*FStyleSheet->FStyles[static_cast<size_t>(index)]);
    // The style's own slot number, known only after Add; Write puts it in front of the paragraph
    // group.
    added.FListStyleIndex = index;
  }
  // Links by name, now that every paragraph and character style has its slot.
  for (auto& description : FStyleSheet->FStyles) {
    if (description == nullptr) continue;
    // The link is stored on both sides, each naming the slot of the other. A partner without a
    // slot gives 0, which reads as no link.
    if (description->FStyleType == TdxStyleType::ParagraphStyle) {
      auto* style = static_cast<TdxParagraphStyle*>(paragraphs.GetStyleByName(description->FStyleName));
      if (style != nullptr)
        if (TdxCharacterStyle* linked = links.GetLinkedCharacterStyle(style))
          description->FLinkedStyleIndex = std::max(GetStyleIndexByName(linked->StyleName()), 0);
    } else if (description->FStyleType == TdxStyleType::CharacterStyle && description->FStyleIndex != 10) {
      auto* style = static_cast<TdxCharacterStyle*>(characters.GetStyleByName(description->FStyleName));
      if (style != nullptr)
        if (TdxParagraphStyle* linked = links.GetLinkedParagraphStyle(style))
          description->FLinkedStyleIndex = std::max(GetStyleIndexByName(linked->StyleName()), 0);
    }
  }
  TdxTableStyleCollection& tables = *model.TableStyles();
  for (int32_t i = 0; i < tables.Count(); ++i) {
    TdxStyleBase& style = *tables.GetItem(i);
    if (style.Deleted() || FStyleNames.contains(style.StyleName())) continue;
    auto description = std::make_unique<TdxTableStyleDescription>();
    description->FStyleName = style.StyleName();
    description->FHidden = style.Hidden();
    description->FQFormat = style.Primary();
    description->FBaseStyleIndex = style.Parent() != nullptr
                                       ? GetStyleIndexByName(style.Parent()->StyleName())
                                       : TdxStyleDescriptionBase::NoStyle;
    if (description->FBaseStyleIndex < 0) description->FBaseStyleIndex = TdxStyleDescriptionBase::NoStyle;
    const auto& table = static_cast<const TdxTableStyle&>(style);
    const TdxDocumentModelUnitConverter& units = *model.UnitConverter();
    // The group for the table as a whole starts with the table modifiers, then those for rows and
    // cells, and further down the conditional parts are appended to it.
    description->FTableUPX = DocTableStylePropertyModifiers(*table.TableProperties(), units);
    const std::vector<uint8_t> rowAndCell = DocTableStyleParts::RowAndCellModifiers(
        table.PeekTableRowProperties(), table.PeekTableCellProperties(), units);
    description->FTableUPX.insert(description->FTableUPX.end(), rowAndCell.begin(), rowAndCell.end());
    // Used for the whole table and again for each part, so that both are written alike. Only the
    // tabs and options of the given properties count, with no merging against a parent.
    auto paragraphGroup = [&](const TdxParagraphProperties& AParagraphs, const TdxTabProperties& ATabs) {
      platform::MemoryStream stream;
      TdxDocBinaryWriter writer(stream);
      const std::unique_ptr<TdxTabFormattingInfo> tabs = ATabs.GetTabs();
      TdxDocParagraphPropertiesActions actions(writer, *AParagraphs.Info().Info(),
                                               AParagraphs.Info().Options(), tabs.get(), units);
      actions.CreateParagraphPropertyModifiers();
      return stream.Data();
    };
    // The character counterpart. Its font is looked up by shared name, which avoids a search of
    // the font table for each part that repeats a font.
    auto characterGroup = [&](const TdxCharacterProperties& ACharacters) {
      platform::MemoryStream stream;
      TdxDocBinaryWriter writer(stream);
      const int32_t font = FFonts.GetFontIndexByName(ACharacters.Info().Info()->SharedFontName());
      TdxDocListCharacterPropertiesActions actions(writer, font, ACharacters.Info().Info(),
                                                   ACharacters.Info().Options(),
                                                   DocDefaultDoubleFontSize(FDocumentModel));
      actions.CreateCharacterPropertiesModifiers(DefaultCharacterStyleIndex, 1, false);
      return stream.Data();
    };
    description->FParagraphUPX = paragraphGroup(*table.ParagraphProperties(), *table.Tabs());
    description->FCharacterUPX = characterGroup(*table.CharacterProperties());
    // The parts for positions in the table, each kind of formatting in its own group. A part
    // whose formatting does not fit its modifier's 8-bit size is left out of that group.
    if (const TdxTableConditionalStyleProperties* conditions = table.PeekConditionalStyleProperties()) {
      namespace parts = DocTableStyleParts;
      for (int32_t t = 0; t < TdxTableConditionalStyleProperties::TypeCount; ++t) {
        const auto type = static_cast<TdxRichEditConditionalTableStyleFormattingType>(t);
        const TdxTableConditionalStyle* condition = conditions->GetItem(type);
        const std::optional<uint16_t> code = parts::ConditionCode(type);
        // A part is written only if the style defines it and the format has a code for its
        // position.
        if (condition == nullptr || !code) continue;
        std::vector<uint8_t> tableGroup;
        if (const TdxTableProperties* properties = condition->PeekTableProperties())
          tableGroup = DocTableStylePropertyModifiers(*properties, units);
        const std::vector<uint8_t> partRowAndCell = parts::RowAndCellModifiers(
            condition->PeekTableRowProperties(), condition->PeekTableCellProperties(), units);
        tableGroup.insert(tableGroup.end(), partRowAndCell.begin(), partRowAndCell.end());
        parts::AppendCondition(description->FTableUPX, parts::TableConditionOpcode, *code, tableGroup);
        // The Peek getter tells whether the part has this kind of formatting at all, and only then
        // are the properties themselves fetched. The same holds for the character formatting
        // below.
        if (condition->PeekParagraphProperties() != nullptr)
          parts::AppendCondition(description->FParagraphUPX, parts::ParagraphConditionOpcode, *code,
                                 paragraphGroup(*condition->ParagraphProperties(), *condition->Tabs()));
        if (condition->PeekCharacterProperties() != nullptr)
          parts::AppendCondition(description->FCharacterUPX, parts::CharacterConditionOpcode, *code,
                                 characterGroup(*condition->CharacterProperties()));
      }
    }
    // Like character styles, table styles name themselves as the next style.
    const int32_t index = Add(std::move(description));
    FStyleSheet->FStyles[static_cast<size_t>(index)]->FNextStyleIndex = index;
  }
  // Counts the empty slots too, as they take up numbers.
  FStyleSheet->FStyleSheetInformation.FStylesCount = static_cast<int32_t>(FStyleSheet->FStyles.size());
}

// Finds the slot of a style of any kind by its exact name; -1 means that it has none.
// CreateStyleSheet must have run, or be far enough along for the style to have been added.
int32_t TdxDocStylesExporter::GetStyleIndexByName(const String& AStyleName) const {
  const auto found = FStyleNames.find(AStyleName);
  return found == FStyleNames.end() ? -1 : found->second;
}

// Gives the slot for a paragraph style of the model, and slot 0 for an index out of range or a
// style that was not written, so that text always refers to a slot that exists.
int32_t TdxDocStylesExporter::GetParagraphStyleIndex(int32_t AModelIndex) const {
  TdxParagraphStyleCollection& styles = *FDocumentModel.ParagraphStyles();
  if (AModelIndex < 0 || AModelIndex >= styles.Count()) return 0;
  // The first style of the model is always slot 0, even if its name is not the one stored there.
  if (AModelIndex == 0) return 0;
  return std::max(GetStyleIndexByName(styles.GetItem(AModelIndex)->StyleName()), 0);
}

// Works like GetParagraphStyleIndex, but falls back to the slot of the default font. Model index 0
// goes there as well, because that style is written under a fixed name.
int32_t TdxDocStylesExporter::GetCharacterStyleIndex(int32_t AModelIndex) const {
  TdxCharacterStyleCollection& styles = *FDocumentModel.CharacterStyles();
  if (AModelIndex <= 0 || AModelIndex >= styles.Count()) return DefaultCharacterStyleIndex;
  const int32_t index = GetStyleIndexByName(styles.GetItem(AModelIndex)->StyleName());
  return index < 0 ? DefaultCharacterStyleIndex : index;
}

// Builds the modifiers for a run in FGroup and returns a view of it. The paragraph method below
// uses the same buffer, so the bytes must be used before either method is called again.
std::span<const uint8_t> TdxDocStylesExporter::GetCharacterGroupPropertyModifiers(TdxTextRunBase* ARun,
                                                                                  bool ASpecialSymbol) {
  FGroup.SetSize(0);
  TdxDocBinaryWriter writer(FGroup);
  // Without a run there is no formatting to write, yet the special symbol flag still has to reach
  // the modifiers.
  if (ARun == nullptr) {
    TdxDocCharacterPropertiesActions actions(writer, 0, nullptr, TdxCharacterFormattingOptions(),
                                             DocDefaultDoubleFontSize(FDocumentModel));
    actions.CreateCharacterPropertiesModifiers(DefaultCharacterStyleIndex, 0, ASpecialSymbol);
    return FGroup.Data();
  }
  const TdxCharacterProperties& properties = *ARun->CharacterProperties();
  // The font is taken from the run's merged formatting, so the index is that of the font in effect
  // even if a style supplies it. The other values and the options are the run's own.
  const int32_t font = FFonts.GetFontIndexByName(ARun->MergedCharacterFormatting().SharedFontName());
  int32_t paragraphStyle = 0;
  // The modifiers also receive the slot of the paragraph's style; it stays 0 when the run's
  // paragraph is of another class.
  if (const auto* paragraph = dynamic_cast<const TdxParagraph*>(ARun->Paragraph()))
    paragraphStyle = GetParagraphStyleIndex(paragraph->ParagraphStyleIndex());
  TdxDocCharacterPropertiesActions actions(writer, font, properties.Info().Info(),
                                           properties.Info().Options(),
                                           DocDefaultDoubleFontSize(FDocumentModel));
  actions.CreateCharacterPropertiesModifiers(GetCharacterStyleIndex(ARun->CharacterStyleIndex()),
                                             paragraphStyle, ASpecialSymbol);
  return FGroup.Data();
}

// Reuses FGroup, so a view returned earlier for a run is no longer valid after this call.
std::span<const uint8_t> TdxDocStylesExporter::GetParagraphGroupPropertyModifiers(
    const TdxParagraph& AParagraph) {
  FGroup.SetSize(0);
  TdxDocBinaryWriter writer(FGroup);
  const TdxParagraphProperties& properties = *AParagraph.ParagraphProperties();
  // Only the paragraph's own tabs are passed on; those of its style are written with the style.
  const std::unique_ptr<TdxTabFormattingInfo> tabs = AParagraph.GetOwnTabs();
  TdxDocParagraphPropertiesActions actions(writer, *properties.Info().Info(), properties.Info().Options(),
                                           tabs.get(), *FDocumentModel.UnitConverter());
  // The paragraph's own list: its override number is the list's position + 1.
  const int32_t list = AParagraph.NumberingListIndex();
  // An explicit absence of numbering is passed as -2, which lets a paragraph leave the list that
  // its style would give it. If the paragraph has no valid list index, nothing about numbering is
  // set here.
  if (list == TdxParagraph::NumberingListIndexNoNumberingList) {
    actions.NumberingListIndex = -2;
  } else if (list >= 0 && list < FDocumentModel.NumberingLists()->Count()) {
    actions.NumberingListIndex = list;
    actions.ListLevelIndex = std::clamp(AParagraph.GetListLevelIndex(), 0, 8);
  }
  actions.CreateParagraphPropertyModifiers();
  return FGroup.Data();
}
