#include "richedit/formats/doc/DocStructures.h"

#include <algorithm>

#include "platform/core/DateTime.h"
#include "platform/text/CharClass.h"
#include "richedit/formats/doc/DocCodeConversions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"

namespace {

// A table's offset must lie in the stream and be reachable; a negative offset (an fc of
// 0x80000000 or more) reads nothing.
bool StructureReadable(const TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  return ASize > 0 && AOffset >= 0 && AOffset < AReader.Size();
}

String ReadUtf16(TdxDocBinaryReader& AReader, int64_t ACount) {
  String result;
  if (ACount <= 0) return result;
  if (!AReader.CanRead(ACount * 2)) ACount = AReader.Remaining() / 2;
  result.reserve(static_cast<size_t>(ACount));
  for (int64_t i = 0; i < ACount; ++i) result.push_back(static_cast<Char>(AReader.ReadUInt16()));
  return result;
}

void WriteUtf16(TdxDocBinaryWriter& AWriter, StringView AText) {
  for (const Char c : AText) AWriter.WriteUInt16(c);
}

uint16_t Clamp16(size_t AValue) { return static_cast<uint16_t>(std::min<size_t>(AValue, 0x7FFF)); }

}  // namespace

String DocRemoveControlCharacters(const String& AText) {
  String result;
  result.reserve(AText.size());
  for (const Char c : AText)
    if ((c >= 0x20 || c == 9 || c == 10 || c == 13) && c != 0xFFFF) result.push_back(c);
  return result;
}

// --- string tables --------------------------------------------------------------------------

TdxDocStringTable TdxDocStringTable::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  TdxDocStringTable result;
  if (!StructureReadable(AReader, AOffset, ASize)) return result;
  AReader.Seek(AOffset);
  if (!AReader.CanRead(4)) return result;
  bool extended = AReader.ReadUInt16() == 0xFFFF;
  if (!extended) AReader.Seek(AOffset);
  if (!AReader.CanRead(4)) return result;
  const int32_t count = AReader.ReadInt16();
  result.ExtraDataSize = AReader.ReadInt16();
  for (int32_t i = 0; i < count; ++i) {
    String text;
    if (extended) {
      if (!AReader.CanRead(2)) break;
      const int32_t length = AReader.ReadInt16();
      if (length < 0 || !AReader.CanRead(2 * static_cast<int64_t>(length))) break;
      text = ReadUtf16(AReader, length);
    } else {
      if (!AReader.CanRead(1)) break;
      const int32_t length = AReader.ReadByte();
      if (!AReader.CanRead(length)) break;
      for (int32_t k = 0; k < length; ++k) {
        const uint8_t byte = AReader.ReadByte();
        text.push_back(byte < 0x80 ? static_cast<Char>(byte) : u'?');
      }
    }
    result.Data.push_back(DocRemoveControlCharacters(text));
    if (result.ExtraDataSize > 0) {
      if (!AReader.CanRead(result.ExtraDataSize)) break;
      AReader.Skip(result.ExtraDataSize);
    }
  }
  return result;
}

void TdxDocStringTable::Write(TdxDocBinaryWriter& AWriter) const {
  if (Data.empty() && !ShouldWriteEmptyTable) return;
  AWriter.WriteUInt16(0xFFFF);
  AWriter.WriteUInt16(Clamp16(Data.size()));
  AWriter.WriteUInt16(static_cast<uint16_t>(ExtraDataSize));
  for (size_t i = 0; i < Data.size() && i < 0x7FFF; ++i) {
    const String& text = Data[i];
    AWriter.WriteUInt16(Clamp16(text.size()));
    WriteUtf16(AWriter, text.substr(0, Clamp16(text.size())));
    for (int32_t k = 0; k < ExtraDataSize; ++k) AWriter.WriteByte(0);
  }
}

// --- document variables -----------------------------------------------------------------------

TdxDocumentVariables TdxDocumentVariables::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                      int64_t ASize) {
  TdxDocumentVariables result;
  TdxDocStringTable names = TdxDocStringTable::FromStream(AReader, AOffset, ASize);
  if (names.Data.empty()) return result;
  for (String& name : names.Data) {
    if (!AReader.CanRead(2)) break;
    // A value's count is unsigned: values of 32,768 to 65,535 characters read whole.
    const int32_t length = AReader.ReadUInt16();
    if (!AReader.CanRead(2 * static_cast<int64_t>(length))) break;
    result.Values.push_back(ReadUtf16(AReader, length));
    result.Names.push_back(std::move(name));
  }
  return result;
}

TdxDocumentVariables TdxDocumentVariables::FromVariablesCollection(TdxDocumentModel& ADocumentModel) {
  TdxDocumentVariables result;
  TdxDocumentVariableCollection& variables = *ADocumentModel.Variables();
  for (const String& name : variables.GetVariableNames()) {
    result.Names.push_back(name);
    result.Values.push_back(variables.GetItem(name).ToString());
  }
  const TdxDocumentProperties& properties = *ADocumentModel.DocumentProperties();
  if (properties.UpdateDocVariablesBeforePrint() != TdxUpdateDocVariablesBeforePrint::Auto) {
    result.Names.push_back(UpdateDocVarBeforePrintName);
    result.Values.push_back(properties.GetUpdateFieldsBeforePrintDocVarValue());
  }
  return result;
}

void TdxDocumentVariables::Write(TdxDocBinaryWriter& AWriter) const {
  if (Names.empty()) return;
  TdxDocStringTable table;
  const size_t count = std::min({Names.size(), Values.size(), MaxCount});
  for (size_t i = 0; i < count; ++i) table.Data.emplace_back(StoredName(Names[i]));
  table.ExtraDataSize = 4;
  table.Write(AWriter);
  for (size_t i = 0; i < count; ++i) {
    const StringView value = StoredValue(Values[i]);
    AWriter.WriteUInt16(static_cast<uint16_t>(value.size()));
    WriteUtf16(AWriter, value);
  }
}

namespace {

// The first AMaximum characters of the text, less one where the cut would split a pair of
// surrogates.
StringView CutBetweenCharacters(const String& AText, size_t AMaximum) {
  size_t length = std::min(AText.size(), AMaximum);
  if (length < AText.size() && length > 0 && platform::text::IsHighSurrogate(AText[length - 1])) --length;
  return StringView(AText).substr(0, length);
}

}  // namespace

StringView TdxDocumentVariables::StoredName(const String& AName) {
  return CutBetweenCharacters(AName, MaxNameLength);
}

StringView TdxDocumentVariables::StoredValue(const String& AValue) {
  return CutBetweenCharacters(AValue, MaxValueLength);
}

uint8_t TdxDocumentVariables::Loss(TdxDocumentModel& ADocumentModel) {
  TdxDocumentVariableCollection& variables = *ADocumentModel.Variables();
  const std::vector<String> names = variables.GetVariableNames();
  uint8_t result = 0;
  // The update-before-print setting is written as one more variable, after the others.
  const bool setting = ADocumentModel.DocumentProperties()->UpdateDocVariablesBeforePrint() !=
                       TdxUpdateDocVariablesBeforePrint::Auto;
  if (names.size() + (setting ? 1 : 0) > MaxCount)
    result |= static_cast<uint8_t>(TdxDocVariablesLoss::TooMany);
  for (size_t i = 0; i < names.size() && i < MaxCount; ++i) {
    if (names[i].size() > MaxNameLength) result |= static_cast<uint8_t>(TdxDocVariablesLoss::NameCut);
    if (variables.GetItem(names[i]).ToString().size() > MaxValueLength)
      result |= static_cast<uint8_t>(TdxDocVariablesLoss::ValueCut);
  }
  return result;
}

void TdxDocumentVariables::SetVariables(TdxDocumentModel& ADocumentModel) const {
  for (size_t i = 0; i < Names.size() && i < Values.size(); ++i) {
    if (Names[i] == UpdateDocVarBeforePrintName)
      ADocumentModel.DocumentProperties()->SetUpdateFieldsBeforePrintFromDocVar(Values[i]);
    else
      ADocumentModel.Variables()->Add(Names[i], platform::Variant(Values[i]));
  }
}

// --- header/footer table ----------------------------------------------------------------------

TdxDocHeadersFootersPositions TdxDocHeadersFootersPositions::FromStream(TdxDocBinaryReader& AReader,
                                                                        int64_t AOffset, int64_t ASize) {
  TdxDocHeadersFootersPositions result;
  if (ASize < 4 || !StructureReadable(AReader, AOffset, ASize)) return result;
  AReader.Seek(AOffset);
  const int64_t count = std::min(ASize / 4, AReader.Remaining() / 4);
  for (int64_t i = 0; i < count; ++i) result.Positions.push_back(AReader.ReadInt32());
  return result;
}

void TdxDocHeadersFootersPositions::Write(TdxDocBinaryWriter& AWriter) const {
  for (const int32_t position : Positions) AWriter.WriteInt32(position);
}

// --- dates ------------------------------------------------------------------------------------

std::optional<TdxDocDateTime> TdxDocDateTime::FromDttm(uint32_t AValue) {
  TdxDocDateTime result;
  const int32_t minute = static_cast<int32_t>(AValue & 0x3F);
  const int32_t hour = static_cast<int32_t>((AValue >> 6) & 0x1F);
  const int32_t day = static_cast<int32_t>((AValue >> 11) & 0x1F);
  const int32_t month = static_cast<int32_t>((AValue >> 16) & 0x0F);
  const int32_t year = static_cast<int32_t>((AValue >> 20) & 0x1FF) + 1900;
  if (AValue == 0 || month == 0 || day == 0) return result;
  if (month > 12 || day > platform::DaysInMonth(year, month) || hour > 23 || minute > 59) return std::nullopt;
  result.Year = year;
  result.Month = month;
  result.Day = day;
  result.Hour = hour;
  result.Minute = minute;
  return result;
}

uint32_t TdxDocDateTime::ToDttm() const {
  if (IsDefault()) return 0;
  const uint32_t year = static_cast<uint32_t>(std::clamp(Year - 1900, 0, 511));
  return static_cast<uint32_t>(Minute & 0x3F) | (static_cast<uint32_t>(Hour & 0x1F) << 6) |
         (static_cast<uint32_t>(Day & 0x1F) << 11) | (static_cast<uint32_t>(Month & 0x0F) << 16) |
         (year << 20);
}

// --- document properties ----------------------------------------------------------------------

TdxDocDocumentProperties TdxDocDocumentProperties::CreateDefault() {
  TdxDocDocumentProperties result;
  const platform::CivilDate today = platform::CivilFromDateTime(platform::LocalNow());
  const double now = platform::LocalNow();
  const double fraction = now - static_cast<double>(platform::DayNumberOf(now));
  const int32_t minutes = static_cast<int32_t>(fraction * 24 * 60);
  TdxDocDateTime stamp{static_cast<int32_t>(today.Year), today.Month, today.Day, minutes / 60 % 24,
                       minutes % 60};
  result.DateCreated = stamp;
  result.DateRevised = stamp;
  result.DateLastPrinted = TdxDocDateTime();
  return result;
}

TdxDocDocumentProperties TdxDocDocumentProperties::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset) {
  TdxDocDocumentProperties result;
  if (AOffset < 0 || AOffset + 90 > AReader.Size()) return result;
  AReader.Seek(AOffset);
  const uint8_t first = AReader.ReadByte();
  result.DifferentOddAndEvenPages = (first & 1) != 0;
  result.WidowControl = (first & 2) != 0;
  result.FootNotePosition = TdxDocConversions::ReadFootNotePosition((first >> 5) & 3);
  AReader.Skip(1);
  const uint16_t footnotes = AReader.ReadUInt16();
  result.FootNoteNumberingRestartType = TdxDocConversions::ReadNumberingRestart(footnotes & 3);
  result.FootnoteInitialNumber = footnotes >> 2;
  result.Flags1 = AReader.ReadUInt16();
  result.Flags2 = AReader.ReadUInt16();
  AReader.Skip(2);
  result.DefaultTabWidth = AReader.ReadInt16();
  AReader.Skip(2);
  result.HyphenationHotZone = AReader.ReadInt16();
  result.HyphenationConsecutiveLimit = AReader.ReadInt16();
  AReader.Skip(2);
  result.DateCreated = TdxDocDateTime::FromDttm(AReader.ReadUInt32());
  result.DateRevised = TdxDocDateTime::FromDttm(AReader.ReadUInt32());
  result.DateLastPrinted = TdxDocDateTime::FromDttm(AReader.ReadUInt32());
  result.RevisionNumber = AReader.ReadInt16();
  AReader.Skip(4 + 4 + 4);  // tmEdited, cWords, cCh
  result.PagesCount = AReader.ReadInt16();
  result.ParagraphsCount = AReader.ReadInt32();
  const uint16_t endnotes = AReader.ReadUInt16();
  result.EndNoteNumberingRestartType = (endnotes & 3) == 0
                                           ? TdxRichEditLineNumberingRestart::Continuous
                                           : TdxDocConversions::ReadNumberingRestart(endnotes & 3);
  result.EndnoteInitialNumber = endnotes >> 2;
  const uint16_t endnoteFlags = AReader.ReadUInt16();
  result.EndNotePosition = TdxDocConversions::ReadFootNotePosition(endnoteFlags & 3);
  result.EndNoteFlags = endnoteFlags & 0x9000;
  AReader.Skip(22);  // the line and note counts
  result.DocumentProtectionPasswordKey = AReader.ReadUInt32();
  const uint16_t view = AReader.ReadUInt16();
  result.ViewWord = view & 0x3FFF;
  result.GutterPosition = view & 0x8000;
  if (AOffset + 599 <= AReader.Size()) {
    if (result.DocumentProtectionPasswordKey != 0) {
      const uint32_t key = result.DocumentProtectionPasswordKey;
      result.PasswordHash = {static_cast<uint8_t>(key >> 24), static_cast<uint8_t>(key >> 16),
                             static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key)};
    }
    AReader.Seek(AOffset + 598);
    const uint8_t protection = AReader.ReadByte();
    result.EnforceProtection = (protection & 0x08) != 0;
    result.ProtectionType =
        ((protection >> 4) & 7) == 3 ? TdxDocumentProtectionType::ReadOnly : TdxDocumentProtectionType::None;
    result.DisplayBackgroundShape = (protection & 0x80) != 0;
  }
  return result;
}

void TdxDocDocumentProperties::Write(TdxDocBinaryWriter& AWriter) const {
  const int64_t start = AWriter.Position();
  std::vector<uint8_t> bytes(WrittenSize, 0);
  auto put16 = [&](size_t AAt, uint32_t AValue) {
    bytes[AAt] = static_cast<uint8_t>(AValue);
    bytes[AAt + 1] = static_cast<uint8_t>(AValue >> 8);
  };
  auto put32 = [&](size_t AAt, uint32_t AValue) {
    put16(AAt, AValue & 0xFFFF);
    put16(AAt + 2, AValue >> 16);
  };
  bytes[0] = static_cast<uint8_t>((DifferentOddAndEvenPages ? 1 : 0) | (WidowControl ? 2 : 0) |
                                  (TdxDocConversions::WriteDefaultFootNotePosition(FootNotePosition) << 5));
  put16(2, TdxDocConversions::WriteNumberingRestart(FootNoteNumberingRestartType) |
               (static_cast<uint32_t>(std::clamp(FootnoteInitialNumber, 0, 0x3FFF)) << 2));
  put16(4, Flags1);
  put16(6, Flags2 | (EnforceProtection ? 0x0010 : 0));
  put16(8, 0xF000);
  put16(10, static_cast<uint32_t>(std::clamp(DefaultTabWidth, 0, 0x7FFF)));
  put16(14, static_cast<uint32_t>(HyphenationHotZone));
  put16(16, static_cast<uint32_t>(HyphenationConsecutiveLimit));
  put32(20, DateCreated ? DateCreated->ToDttm() : 0);
  put32(24, DateRevised ? DateRevised->ToDttm() : 0);
  put32(28, DateLastPrinted ? DateLastPrinted->ToDttm() : 0);
  put16(32, static_cast<uint32_t>(RevisionNumber));
  put16(46, static_cast<uint32_t>(PagesCount));
  put32(48, static_cast<uint32_t>(ParagraphsCount));
  put16(52, (EndNoteNumberingRestartType == TdxRichEditLineNumberingRestart::Continuous ? 0 : 1) |
                (static_cast<uint32_t>(std::clamp(EndnoteInitialNumber, 0, 0x3FFF)) << 2));
  put16(54, TdxDocConversions::WriteFootNotePosition(EndNotePosition) | EndNoteFlags);
  put32(78, DocumentProtectionPasswordKey);
  put16(82, ViewWord | GutterPosition);
  put32(84, 0x0010F000);
  put32(508, 0x0010F000);
  // The password hash is kept as the model holds it and written over the key.
  for (size_t i = 0; i < PasswordHash.size() && i < 4; ++i) bytes[78 + i] = PasswordHash[i];
  put16(598, (EnforceProtection ? 0x08 : 0) |
                 ((ProtectionType == TdxDocumentProtectionType::ReadOnly ? 3u : 7u) << 4) |
                 (DisplayBackgroundShape ? 0x80 : 0));
  AWriter.Seek(start);
  AWriter.WriteBytes(bytes);
}

// --- fonts ------------------------------------------------------------------------------------

String TdxDocFontFamilyName::NormalizeFontName(const String& AValue) {
  String name = DocRemoveControlCharacters(AValue);
  if (name.size() > 42) {
    const size_t comma = name.find(u',');
    if (comma != String::npos && comma != 0) name = name.substr(0, comma);
  }
  if (name.size() > 42) name.resize(42);
  return name;
}

void TdxDocFontFamilyName::SetFontName(const String& AValue) { FFontName = NormalizeFontName(AValue); }

TdxDocFontFamilyName TdxDocFontFamilyName::FromStream(TdxDocBinaryReader& AReader) {
  TdxDocFontFamilyName result;
  const int64_t start = AReader.Position();
  const int32_t total = AReader.ReadByte();
  if (total < 39) {  // too short for the fixed part: an empty name
    AReader.Seek(std::min(start + 1 + total, AReader.Size()));
    return result;
  }
  AReader.Skip(1 + 2);
  result.CharsetIdentifier = AReader.ReadByte();
  const int32_t alternate = AReader.ReadByte();
  AReader.Skip(34);
  const int64_t end = std::min(start + 1 + total, AReader.Size());
  const int64_t characters = (end - AReader.Position()) / 2;
  String name;
  for (int64_t i = 0; i < characters; ++i) {
    const Char c = static_cast<Char>(AReader.ReadUInt16());
    if (c == 0) break;
    if (alternate > 0 && static_cast<int64_t>(name.size()) >= alternate - 1) break;
    name.push_back(c);
  }
  result.SetFontName(name);
  AReader.Seek(end);
  return result;
}

void TdxDocFontFamilyName::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteByte(static_cast<uint8_t>(2 * FFontName.size() + 41));
  AWriter.WriteByte(4);  // TrueType
  AWriter.WriteUInt16(400);
  AWriter.WriteByte(CharsetIdentifier);
  AWriter.WriteByte(0);
  for (int32_t i = 0; i < 34; ++i) AWriter.WriteByte(0);
  WriteUtf16(AWriter, FFontName);
  AWriter.WriteUInt16(0);
}

std::vector<String> DocReadFontTable(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  std::vector<String> result;
  if (!StructureReadable(AReader, AOffset, ASize) || AOffset + 4 > AReader.Size()) return result;
  AReader.Seek(AOffset);
  const int32_t count = AReader.ReadInt16();
  const int32_t extra = std::max<int32_t>(AReader.ReadInt16(), 0);
  const int64_t end = std::min(AOffset + ASize, AReader.Size());
  for (int32_t i = 0; i < count && AReader.Position() < end; ++i) {
    result.push_back(TdxDocFontFamilyName::FromStream(AReader).FontName());
    if (!AReader.CanRead(extra)) break;
    AReader.Skip(extra);
  }
  return result;
}

void DocWriteFontTable(TdxDocBinaryWriter& AWriter, const std::vector<String>& ANames) {
  AWriter.WriteUInt16(static_cast<uint16_t>(std::min<size_t>(ANames.size(), 0x7FFF)));
  AWriter.WriteUInt16(0);
  for (size_t i = 0; i < ANames.size() && i < 0x7FFF; ++i) {
    TdxDocFontFamilyName entry;
    entry.SetFontName(ANames[i]);
    entry.Write(AWriter);
  }
}

void DocWriteRmdThreading(TdxDocBinaryWriter& AWriter) {
  for (const int32_t extra : {8, 0, 2, 0, 2, 0}) {
    TdxDocStringTable table;
    table.ExtraDataSize = extra;
    table.ShouldWriteEmptyTable = true;
    table.Write(AWriter);
  }
}

TdxDocumentFileRecords TdxDocumentFileRecords::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                          int64_t ASize) {
  TdxDocumentFileRecords result;
  if (ASize <= 0 || AOffset < 0 || AOffset > AReader.Size()) return result;
  const int64_t end = std::min(AOffset + ASize, AReader.Size());
  int64_t offset = AOffset;
  while (end - offset >= 8) {
    AReader.Seek(offset);
    const int32_t length = AReader.ReadInt32();
    const int32_t type = AReader.ReadInt32();
    // A record that would not advance, or that reaches past the structure, ends the records.
    if (length < 8 || length > end - offset) break;
    if (type == ListStylesRecordType && length >= 12) {
      const int32_t count = AReader.ReadInt32();
      const int64_t room = (length - 12) / 4;
      for (int64_t i = 0; i < std::min<int64_t>(std::max(count, 0), room); ++i) {
        TListStyle item;
        item.ListIndex = AReader.ReadInt16();
        const uint16_t style = AReader.ReadUInt16();
        item.StyleIndex = style & 0x0FFF;
        item.StyleDefinition = (style & 0x1000) != 0;
        result.ListStyles.push_back(item);
      }
    }
    offset += length;
  }
  return result;
}

void TdxDocumentFileRecords::Write(TdxDocBinaryWriter& AWriter) const {
  if (ListStyles.empty()) return;
  AWriter.WriteInt32(static_cast<int32_t>(12 + 4 * ListStyles.size()));
  AWriter.WriteInt32(ListStylesRecordType);
  AWriter.WriteInt32(static_cast<int32_t>(ListStyles.size()));
  for (const TListStyle& item : ListStyles) {
    AWriter.WriteInt16(static_cast<int16_t>(item.ListIndex));
    AWriter.WriteUInt16(
        static_cast<uint16_t>((item.StyleIndex & 0x0FFF) | (item.StyleDefinition ? 0x1000 : 0)));
  }
}
