/*
 * Translates between the body of an HLINK record, after its area, and the target text the model
 * keeps. A flags word near the start tells which optional parts follow, in a fixed order: display
 * text, frame name, moniker, location. Parts that are not kept still have to be consumed, because
 * the next one begins where they end. Loading folds moniker and location into one string; saving
 * picks one of three layouts (place, URL, file path) from the value type and the shape of the
 * text.
 */
#include "spreadsheet/formats/xls/XLSHyperlink.h"

#include <algorithm>
#include <cstring>

#include "spreadsheet/formats/xls/XLSRecords.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"

namespace {

using TGuid = std::array<uint8_t, 16>;

// {79EAC9D0-BAF9-11CE-8C82-00AA004BA90B}, {79EAC9E0-...}, {00000303-0000-0000-C000-000000000046}.
constexpr TGuid kStdHyperlink{0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                              0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr TGuid kURLMoniker{0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                            0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr TGuid kFileMoniker{0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// {F4815879-1D3B-487F-AF2C-825DC4852763}: the serial GUID of URL monikers.
constexpr TGuid kURLSerial{0x79, 0x58, 0x81, 0xF4, 0x3B, 0x1D, 0x7F, 0x48,
                           0xAF, 0x2C, 0x82, 0x5D, 0xC4, 0x85, 0x27, 0x63};
constexpr uint32_t kURIFlags = 0xABA5;

constexpr uint32_t kHasMoniker = 0x01, kAbsolute = 0x02, kSiteGaveDisplayName = 0x04, kHasLocation = 0x08,
                   kHasDisplayName = 0x10, kHasGUID = 0x20, kHasTime = 0x40, kHasFrameName = 0x80,
                   kMonikerSavedAsString = 0x100;

TGuid ReadGuid(TdxXLSReader& AReader) {
  TGuid result;
  AReader.ReadBytes(result.data(), 16);
  return result;
}

// A count of UTF-16 characters that includes a terminating zero, then the characters.
String ReadHyperlinkString(TdxXLSReader& AReader) {
  const uint32_t count = AReader.ReadCardinal();
  // The count is widened to 64 bits before it is doubled: 0x80000000 characters ask for 4 GiB and
  // fail the check, where 32-bit arithmetic would wrap to 0 and pass.
  AReader.Need(int64_t{count} * 2);
  String result = AReader.ReadString(1, count);
  if (!result.empty() && result.back() == 0) result.pop_back();
  return result;
}

void WriteHyperlinkString(TdxXLSWriter& AWriter, const String& AText) {
  AWriter.WriteCardinal(static_cast<uint32_t>(AText.size() + 1));
  for (Char c : AText) AWriter.WriteWord(c);
  AWriter.WriteWord(0);
}

String ReadURLMoniker(TdxXLSReader& AReader) {
  const uint32_t length = AReader.ReadCardinal();
  AReader.Need(length);
  const int64_t end = AReader.Position() + length;
  String url;
  // Stops at the terminator or at the last whole character inside the length: a length of 5 gives
  // two characters at most, and the odd byte is left to the jump to the end.
  while (AReader.Position() + 2 <= end) {
    const Char c = AReader.ReadWord();
    if (c == 0) break;
    url.push_back(c);
  }
  AReader.SetPosition(end);  // the serial GUID, version and flags that may follow are not kept
  return url;
}

// The 8-bit path is the fallback and the Unicode path replaces it when present. The count of
// parent folders becomes a prefix: 2 and "a.xls" give "..\..\a.xls".
String ReadFileMoniker(TdxXLSReader& AReader) {
  const uint16_t parents = AReader.ReadWord();
  const uint32_t ansiLength = AReader.ReadCardinal();
  AReader.Need(ansiLength);
  String path;
  for (uint32_t i = 0; i < ansiLength; ++i) {
    const uint8_t c = AReader.ReadByte();
    if (c == 0) {
      // Passes over the rest of the counted field, so that the fixed part after it starts in the
      // right place: a length of 10 with the zero at i = 3 skips 6 bytes.
      AReader.Skip(ansiLength - i - 1);
      break;
    }
    path.push_back(c);
  }
  AReader.Skip(2 + 2 + 16 + 4);  // end server, version, reserved
  const uint32_t unicodeSize = AReader.ReadCardinal();
  if (unicodeSize > 0) {
    AReader.Need(unicodeSize);
    const int64_t end = AReader.Position() + unicodeSize;
    const uint32_t bytes = AReader.ReadCardinal();
    AReader.ReadWord();                                                     // key value
    if (bytes <= unicodeSize - 6) path = AReader.ReadString(1, bytes / 2);  // the path as the user wrote it
    AReader.SetPosition(end);
  }
  String result;
  for (uint16_t i = 0; i < parents && i < 1000; ++i) result += u"..\\";
  return result + path;
}

}  // namespace

bool dxXLSHasURLScheme(const String& AValue) {
  const size_t colon = AValue.find(u':');
  if (colon == String::npos || colon < 2) return false;
  auto letter = [](Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (!letter(AValue[0])) return false;
  // A character outside the allowed set before the colon rules a scheme out, so "a/b:c" is a path,
  // while "mailto:x" passes.
  for (size_t i = 1; i < colon; ++i) {
    const Char c = AValue[i];
    if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return false;
  }
  return true;
}

void TdxBIFFHyperlinkHelper::LoadFromStream(TdxXLSReader& AReader) {
  ReadGuid(AReader);
  AReader.ReadCardinal();  // version
  const uint32_t flags = AReader.ReadCardinal();
  if (flags & kHasDisplayName) {
    DisplayText = ReadHyperlinkString(AReader);
    HasDisplayText = true;
  }
  if (flags & kHasFrameName) ReadHyperlinkString(AReader);
  if (flags & kHasMoniker) {
    if (flags & kMonikerSavedAsString) {
      Value = ReadHyperlinkString(AReader);
    } else {
      const TGuid moniker = ReadGuid(AReader);
      if (moniker == kURLMoniker)
        Value = ReadURLMoniker(AReader);
      else if (moniker == kFileMoniker)
        Value = ReadFileMoniker(AReader);
      else
        return;  // a moniker of another kind: its data cannot be passed over
    }
  }
  if (flags & kHasLocation) {
    const String location = ReadHyperlinkString(AReader);
    // Without a moniker the location is a place in this workbook and takes the "=" the model
    // expects: "Sheet1!A1" becomes "=Sheet1!A1". With one it is joined to the target, as in
    // "book.xls#Sheet1!A1".
    if (Value.empty())
      Value = !location.empty() && location.front() == u'=' ? location : u"=" + location;
    else
      Value += u"#" + location;
  }
  (void)kHasGUID;
  (void)kHasTime;
}

void TdxBIFFHyperlinkHelper::SaveToStream(TdxXLSWriter& AWriter, const TdxSpreadSheetHyperlink& AHyperlink) {
  const String value = AHyperlink.Value();
  const bool reference = AHyperlink.ValueType() == TdxSpreadSheetHyperlinkValueType::hvtReference;
  const bool display =
      AHyperlink.AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havDisplayText);
  const bool url = !reference && (AHyperlink.ValueType() == TdxSpreadSheetHyperlinkValueType::hvtEMail ||
                                  dxXLSHasURLScheme(value));
  uint32_t flags = 0;
  if (display) flags |= kHasDisplayName | kSiteGaveDisplayName;
  if (reference) {
    flags |= kHasLocation;
  } else {
    flags |= kHasMoniker;
    const bool drive = value.size() > 2 && value[1] == u':' && (value[2] == u'\\' || value[2] == u'/');
    const bool share = value.size() > 1 && value[0] == u'\\' && value[1] == u'\\';
    if (url || drive || share) flags |= kAbsolute;
  }
  AWriter.WriteBlock(kStdHyperlink.data(), 16);
  AWriter.WriteCardinal(2);
  AWriter.WriteCardinal(flags);
  if (display) WriteHyperlinkString(AWriter, AHyperlink.DisplayText());
  if (reference) {
    // The "=" belongs to the model's form of a place; LoadFromStream puts it back.
    WriteHyperlinkString(AWriter, !value.empty() && value.front() == u'=' ? value.substr(1) : value);
  } else if (url) {
    AWriter.WriteBlock(kURLMoniker.data(), 16);
    AWriter.WriteCardinal(static_cast<uint32_t>(2 * value.size() + 26));
    for (Char c : value) AWriter.WriteWord(c);
    AWriter.WriteWord(0);
    AWriter.WriteBlock(kURLSerial.data(), 16);
    AWriter.WriteCardinal(0);
    AWriter.WriteCardinal(kURIFlags);
  } else {
    // A path: its 8-bit form for old readers, and the Unicode form that keeps every character.
    AWriter.WriteBlock(kFileMoniker.data(), 16);
    // No parent folders are counted here: a leading "..\" stays in the path text itself.
    AWriter.WriteWord(0);
    AWriter.WriteCardinal(static_cast<uint32_t>(value.size() + 1));
    for (Char c : value) AWriter.WriteByte(c < 0x100 ? static_cast<uint8_t>(c) : '?');
    AWriter.WriteByte(0);
    AWriter.WriteWord(0xFFFF);
    AWriter.WriteWord(0xDEAD);
    AWriter.WriteZeros(20);
    // The outer size covers the inner byte count (4), the key (2) and the characters, which have
    // no terminator: "a.xls" gives 16 here and 10 for the inner count.
    AWriter.WriteCardinal(static_cast<uint32_t>(6 + 2 * value.size()));
    AWriter.WriteCardinal(static_cast<uint32_t>(2 * value.size()));
    AWriter.WriteWord(3);
    for (Char c : value) AWriter.WriteWord(c);
  }
}
