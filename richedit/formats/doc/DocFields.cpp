/*
 * Converts between the text of a field code, the one-byte type that stands for it and the tables
 * that place field marks at character positions. On writing, a descriptor is made from the code,
 * added to a table with its position, and the table is closed with Finish before Write. On
 * reading, FromStream rebuilds the table and the iterator walks it forward beside the text,
 * keeping a stack of open fields. Descriptors are immutable and shared between tables, so equal
 * values use one object.
 */
#include "richedit/formats/doc/DocFields.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/text/Case.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocTexts.h"

namespace {

struct TFieldCode {
  const char16_t* Name;
  uint8_t Code;
};

// Names are in upper case because the lookup is exact; FromCode raises the typed word to match.
constexpr TFieldCode kFieldCodes[] = {
    {u"REF", 3},
    {u"FTNREF", 5},
    {u"SET", 6},
    {u"IF", 7},
    {u"INDEX", 8},
    {u"STYLEREF", 10},
    {u"SEQ", 12},
    {u"TOC", 13},
    {u"INFO", 14},
    {u"TITLE", 15},
    {u"SUBJECT", 16},
    {u"AUTHOR", 17},
    {u"KEYWORDS", 18},
    {u"COMMENTS", 19},
    {u"LASTSAVEDBY", 20},
    {u"CREATEDATE", 21},
    {u"SAVEDATE", 22},
    {u"PRINTDATE", 23},
    {u"REVNUM", 24},
    {u"EDITTIME", 25},
    {u"NUMPAGES", 26},
    {u"NUMWORDS", 27},
    {u"NUMCHARS", 28},
    {u"FILENAME", 29},
    {u"TEMPLATE", 30},
    {u"DATE", 31},
    {u"TIME", 32},
    {u"PAGE", 33},
    {u"=", 34},
    {u"QUOTE", 35},
    {u"INCLUDE", 36},
    {u"PAGEREF", 37},
    {u"ASK", 38},
    {u"FILLIN", 39},
    {u"DATA", 40},
    {u"NEXT", 41},
    {u"NEXTIF", 42},
    {u"SKIPIF", 43},
    {u"MERGEREC", 44},
    {u"DDE", 45},
    {u"DDEAUTO", 46},
    {u"GLOSSARY", 47},
    {u"PRINT", 48},
    {u"EQ", 49},
    {u"GOTOBUTTON", 50},
    {u"MACROBUTTON", 51},
    {u"AUTONUMOUT", 52},
    {u"AUTONUMLGL", 53},
    {u"AUTONUM", 54},
    {u"IMPORT", 55},
    {u"LINK", 56},
    {u"SYMBOL", 57},
    {u"EMBED", 58},
    {u"MERGEFIELD", 59},
    {u"USERNAME", 60},
    {u"USERINITIALS", 61},
    {u"USERADDRESS", 62},
    {u"BARCODE", 63},
    {u"DOCVARIABLE", 64},
    {u"SECTION", 65},
    {u"SECTIONPAGES", 66},
    {u"INCLUDEPICTURE", 67},
    {u"INCLUDETEXT", 68},
    {u"FILESIZE", 69},
    {u"FORMTEXT", 70},
    {u"FORMCHECKBOX", 71},
    {u"NOTEREF", 72},
    {u"TOA", 73},
    {u"TA", 74},
    {u"MERGESEQ", 75},
    {u"MACRO", 76},
    {u"DATABASE", 78},
    {u"AUTOTEXT", 79},
    {u"COMPARE", 80},
    {u"ADDIN", 81},
    {u"FORMDROPDOWN", 83},
    {u"ADVANCE", 84},
    {u"DOCPROPERTY", 85},
    {u"CONTROL", 87},
    {u"HYPERLINK", 88},
    {u"AUTOTEXTLIST", 89},
    {u"LISTNUM", 90},
    {u"HTMLCONTROL", 91},
    {u"BIDIOUTLINE", 92},
    {u"ADDRESSBLOCK", 93},
    {u"GREETINGLINE", 94},
    {u"SHAPE", 95},
};

constexpr const char16_t* kIncompatibleFieldCodes[] = {u" SHAPE  \\* MERGEFORMAT ", u" FORMCHECKBOX "};

bool IsFieldSpace(Char AChar) {
  return AChar == u' ' || AChar == u'\t' || AChar == 13 || AChar == 10 || AChar == 11;
}

// Changes ASCII letters alone, which is enough for the names in the table; other characters pass
// through and simply find no match.
Char FieldCodeUpper(Char AChar) {
  return AChar >= u'a' && AChar <= u'z' ? static_cast<Char>(AChar - 32) : AChar;
}

// A string of the hyperlink data: a count of UTF-16 units with the terminator, the units, the
// terminator.
String ReadHyperlinkString(TdxDocBinaryReader& AReader) {
  // The count includes the terminator, so 5 means four units and 10 bytes in all, 1 is an empty
  // string and 0 is invalid. The size is computed in 64 bits so that doubling a huge count cannot
  // overflow, and it is checked before memory is reserved.
  const int32_t count = AReader.ReadInt32();
  if (count < 1 || !AReader.CanRead(2 * static_cast<int64_t>(count))) ThrowInvalidDocFile();
  String result;
  result.reserve(static_cast<size_t>(count) - 1);
  for (int32_t i = 0; i + 1 < count; ++i) result.push_back(static_cast<Char>(AReader.ReadUInt16()));
  AReader.Skip(2);
  return result;
}

}  // namespace

// Expects an upper-case name without spaces. The map is built once, on first use, and its
// transparent comparison finds a view without copying it to a string. An unknown or empty name
// gives 1.
uint8_t TdxDocFieldBeginDescriptor::CalcFieldType(StringView AName) {
  static const std::map<String, uint8_t, std::less<>> codes = [] {
    std::map<String, uint8_t, std::less<>> result;
    for (const TFieldCode& code : kFieldCodes) result.emplace(code.Name, code.Code);
    return result;
  }();
  const auto found = codes.find(AName);
  return found == codes.end() ? 1 : found->second;
}

// The type depends on the first word alone, which ends at a space, a line break or a backslash: "
// page \* MERGEFORMAT" yields PAGE and so 33. A leading equals sign decides at once, so "=1+2" is
// 34 although no space follows it.
TdxDocFieldDescriptorPtr TdxDocFieldBeginDescriptor::FromCode(StringView ACode) {
  size_t at = 0;
  while (at < ACode.size() && IsFieldSpace(ACode[at])) ++at;
  if (at < ACode.size() && ACode[at] == u'=') return OfType(34);
  String word;
  while (at < ACode.size() && !IsFieldSpace(ACode[at]) && ACode[at] != u'\\')
    word.push_back(FieldCodeUpper(ACode[at++]));
  // The formula keyword has a token of its own, whose code is 1 rather than the table's.
  if (word == u"EQ") return OfType(1);
  return OfType(CalcFieldType(word));
}

// Tells whether FromCode's answer is already settled, so that text still to come cannot change it.
// "PAGE" gives false, since it may yet become PAGEREF; "PAGE " gives true. Blank text gives false.
// The scanning rules must stay the same as in FromCode.
bool TdxDocFieldBeginDescriptor::HoldsFieldName(StringView ACode) {
  // A word longer than every name of the table can only be read as 1, however it goes on (a code
  // whose first word runs on through ten thousand nested fields).
  static const size_t longest = [] {
    size_t result = 0;
    for (const TFieldCode& code : kFieldCodes)
      result = std::max(result, std::char_traits<char16_t>::length(code.Name));
    return result;
  }();
  size_t at = 0;
  while (at < ACode.size() && IsFieldSpace(ACode[at])) ++at;
  if (at < ACode.size() && ACode[at] == u'=') return true;
  const size_t start = at;
  while (at < ACode.size() && !IsFieldSpace(ACode[at]) && ACode[at] != u'\\') {
    // The longest name, INCLUDEPICTURE, has 14 characters, so the scan gives up at the word's
    // sixteenth.
    if (at - start > longest) return true;
    ++at;
  }
  return at < ACode.size();
}

const TdxDocFieldDescriptorPtr& TdxDocFieldBeginDescriptor::Default() { return OfType(1); }

namespace {

// The one descriptor of a kind for each value of its byte: they never change once made.
template <typename TDescriptor>
const TdxDocFieldDescriptorPtr& SharedDescriptorOf(uint8_t AValue) {
  // Each descriptor kind gets its own array, filled on first use. It has an entry for every byte
  // value, so the index needs no check, and the returned reference stays valid until the program
  // ends.
  static const std::array<TdxDocFieldDescriptorPtr, 256> descriptors = [] {
    std::array<TdxDocFieldDescriptorPtr, 256> result;
    for (size_t i = 0; i < result.size(); ++i)
      result[i] = std::make_shared<TDescriptor>(static_cast<uint8_t>(i));
    return result;
  }();
  return descriptors[AValue];
}

}  // namespace

const TdxDocFieldDescriptorPtr& TdxDocFieldBeginDescriptor::OfType(uint8_t AFieldType) {
  return SharedDescriptorOf<TdxDocFieldBeginDescriptor>(AFieldType);
}

const TdxDocFieldDescriptorPtr& TdxDocFieldSeparatorDescriptor::Shared() {
  static const TdxDocFieldDescriptorPtr descriptor = std::make_shared<TdxDocFieldSeparatorDescriptor>();
  return descriptor;
}

const TdxDocFieldDescriptorPtr& TdxDocFieldEndDescriptor::WithProperties(uint8_t AProperties) {
  return SharedDescriptorOf<TdxDocFieldEndDescriptor>(AProperties);
}

// Names just the field kinds told apart here; every other type, including the unknown 1, becomes
// None.
TdxFieldType TdxDocFieldBeginDescriptor::CalcFieldType() const {
  switch (FFieldType) {
    case 3:
      return TdxFieldType::Ref;
    case 72:
      return TdxFieldType::NoteRef;
    case 88:
      return TdxFieldType::Hyperlink;
    default:
      return TdxFieldType::None;
  }
}

void TdxDocFieldBeginDescriptor::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteByte(0x13);
  AWriter.WriteByte(FFieldType);
}

void TdxDocFieldSeparatorDescriptor::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteByte(0x14);
  AWriter.WriteByte(0xFF);
}

// The low three bits of 0x95 are 5, which is how CreateFieldDescriptor recognises an end mark.
void TdxDocFieldEndDescriptor::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteByte(0x95);
  AWriter.WriteByte(FProperties);
}

// Both bytes are consumed before the kind is chosen, so the reader stands at the next descriptor.
// Masking ignores the upper bits of the first byte: 0x13, 0x14 and 0x95 give 3, 4 and 5. A
// separator's second byte is dropped, and Write puts 0xFF there again.
TdxDocFieldDescriptorPtr CreateFieldDescriptor(TdxDocBinaryReader& AReader) {
  const uint8_t type = AReader.ReadByte();
  const uint8_t value = AReader.ReadByte();
  switch (type & 7) {
    case 3:
      return TdxDocFieldBeginDescriptor::OfType(value);
    case 4:
      return TdxDocFieldSeparatorDescriptor::Shared();
    case 5:
      return TdxDocFieldEndDescriptor::WithProperties(value);
    default:
      ThrowInvalidDocFile();
  }
}

// A table of n marks holds n + 1 four-byte positions, then n two-byte descriptors: 16 bytes make
// (16 - 4) / 6 = 2 marks and three positions. Fewer than 10 bytes cannot hold a mark and give an
// empty table. The range check comes before the reserves, so the stream's size bounds them.
std::unique_ptr<TdxDocFieldTable> TdxDocFieldTable::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                               int64_t ASize) {
  auto result = std::make_unique<TdxDocFieldTable>();
  if (ASize < 4 + 6) return result;
  if (AOffset < 0 || AOffset + ASize > AReader.Size()) ThrowInvalidDocFile();
  const int64_t count = (ASize - 4) / 6;
  AReader.Seek(AOffset);
  result->FCharacterPositions.reserve(static_cast<size_t>(count) + 1);
  for (int64_t i = 0; i <= count; ++i) result->FCharacterPositions.push_back(AReader.ReadInt32());
  result->FDescriptors.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) result->FDescriptors.push_back(CreateFieldDescriptor(AReader));
  return result;
}

void TdxDocFieldTable::Write(TdxDocBinaryWriter& AWriter) const {
  if (FCharacterPositions.empty()) return;
  for (const int32_t position : FCharacterPositions) AWriter.WriteInt32(position);
  for (const TdxDocFieldDescriptorPtr& descriptor : FDescriptors) descriptor->Write(AWriter);
}

// Entries must come in ascending position, because the iterator never steps back.
void TdxDocFieldTable::AddEntry(int32_t ACharacterPosition, TdxDocFieldDescriptorPtr ADescriptor) {
  FCharacterPositions.push_back(ACharacterPosition);
  FDescriptors.push_back(std::move(ADescriptor));
}

// Adds the extra position that closes the table, so call it once, after the last entry and before
// Write. A table without marks stays empty, and Write then puts out nothing.
void TdxDocFieldTable::Finish(int32_t ALastCharacterPosition) {
  if (!FDescriptors.empty()) FCharacterPositions.push_back(ALastCharacterPosition);
}

const IdxDocFieldDescriptor* TdxDocFieldTable::GetFieldDescriptorByIndex(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FDescriptors[static_cast<size_t>(AIndex)].get() : nullptr;
}

// Tells whether the mark at this position counts as a field mark. Positions must not decrease
// between calls unless Reset comes first. With entries at 5 (begin) and 9 (end), a call for 5
// opens the field, one for 7 returns false and leaves the entry at 9 waiting, and one for 9 closes
// the field. Without a table every mark is accepted, but no field is opened.
bool TdxDocFieldsIterator::MoveNext(int32_t ACharacterPosition, uint16_t ABoundaryType,
                                    uint8_t* AProperties) {
  if (FTable == nullptr || FTable->Empty()) return true;
  while (FIndex < FTable->Count() && FTable->CharacterPosition(FIndex) < ACharacterPosition) ++FIndex;
  if (FIndex >= FTable->Count() || FTable->CharacterPosition(FIndex) != ACharacterPosition) return false;
  // The entry is used up even when its kind does not match. The casts below rely on the kind check
  // that follows.
  const IdxDocFieldDescriptor* descriptor = FTable->GetFieldDescriptorByIndex(FIndex++);
  // A character of another kind than its descriptor is no field mark.
  if (descriptor->BoundaryType() != ABoundaryType) return false;
  if (ABoundaryType == 19) {
    FOpenFields.push_back(static_cast<const TdxDocFieldBeginDescriptor*>(descriptor));
    return true;
  }
  if (ABoundaryType == 21) {
    // An end without an open field is refused, and AProperties is left as it was.
    if (FOpenFields.empty()) return false;
    if (AProperties != nullptr)
      *AProperties = static_cast<const TdxDocFieldEndDescriptor*>(descriptor)->Properties();
    FOpenFields.pop_back();
  }
  return true;
}

// Describes the innermost open field, so a nested field hides the outer one until its end mark is
// passed.
TdxFieldType TdxDocFieldsIterator::GetCurrentFieldType() const {
  return FOpenFields.empty() ? TdxFieldType::None : FOpenFields.back()->CalcFieldType();
}

void TdxDocFieldsIterator::Reset() {
  FIndex = 0;
  FOpenFields.clear();
  FShapeField = false;
}

// Each call replaces the flag, so a code of another kind clears it.
void TdxDocFieldsIterator::SetShapeField(StringView ACode) {
  // Any code that starts with the word counts, whatever its switches.
  const String code = platform::Trim(ACode);
  FShapeField = code.size() >= 5 && platform::text::SameText(StringView(code).substr(0, 5), u"SHAPE");
}

// Compares the whole code without trimming, so the spaces in the listed strings count.
bool DocIsIncompatibleFieldCode(StringView ACode) {
  return std::any_of(std::begin(kIncompatibleFieldCodes), std::end(kIncompatibleFieldCodes),
                     [&](const char16_t* ACandidate) { return platform::text::SameText(ACode, ACandidate); });
}

TdxDocHyperlinkInfo TdxDocHyperlinkInfo::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset) {
  if (AOffset < 0 || AOffset > AReader.Size()) ThrowInvalidDocFile();
  AReader.Seek(AOffset);
  AReader.ReadInt32();
  // The header takes 4 + 2 + 62 = 68 bytes, the very number it must state.
  if (AReader.ReadInt16() != 68) ThrowInvalidDocFile();
  AReader.Skip(62);
  TdxDocHyperlinkInfo result;
  result.HyperlinkInformationFlags = AReader.ReadByte();
  AReader.Skip(16 + 4);
  result.HyperlinkObjectFlags = AReader.ReadInt32();
  // The strings follow one another and are present only if their flag is set, so this order must
  // be kept: flags of 0x90 read the display name, then the target frame.
  if ((result.HyperlinkObjectFlags & 0x10) != 0) result.DisplayName = ReadHyperlinkString(AReader);
  if ((result.HyperlinkObjectFlags & 0x80) != 0) result.TargetFrameName = ReadHyperlinkString(AReader);
  return result;
}
