/*
 * Carries copied, dragged and pasted content between the editor and the clipboard or drag and
 * drop, under named formats held in one process-wide table. The table gives a name its identifier,
 * item encoding and MIME type; ToWire and FromWire convert between an item's bytes and what
 * travels. Copy runs from CopyDocumentToDataObject through WriteCopiedContent into a data object:
 * TdxDataStore writes to the current clipboard, while TdxDragAndDropDataObject keeps items in
 * memory until MimeContent hands them out. Paste sources read the data back. Writes that belong
 * together go between Open and Close, because a lone write to the drag store replaces its content.
 */
#include "richedit/model/editing/DataObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/String.h"
#include "platform/crypto/Crypto.h"
#include "platform/text/CodePages.h"
#include "platform/ui/Clipboard.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/PasteCommands.h"

namespace {

struct DataObjectFormatEntry {
  String Name;
  uint16_t Identifier;
};

// ItemClasses holds only names whose encoding was stated; ItemClass answers Unicode for the rest.
// NextIdentifier is the next number to hand out and only grows, so no two registrations share one.
struct DataObjectFormatTables {
  std::vector<DataObjectFormatEntry> Names;  // in order of insertion
  std::map<String, TdxDataObjectItemClass> ItemClasses;
  uint16_t NextIdentifier = TdxDataObjectFormats::FirstRegisteredIdentifier;
};

const String kDataObjectText = u"Text";
const String kDataObjectUnicodeText = u"UnicodeText";
const String kDataObjectRtf = u"Rich Text Format";
const String kDataObjectRtfWithoutObjects = u"Rich Text Format Without Objects";
const String kDataObjectSuppressStoreImageSize = u"SuppressStoreImageSize";
const String kDataObjectHtml = u"HTML Format";

// The table is built on the first call and returned by mutable reference, so RegisterDataFormat
// changes it in place for all later lookups.
DataObjectFormatTables& DataObjectTables() {
  static DataObjectFormatTables tables = [] {
    DataObjectFormatTables result;
    // The six names listed with 0 are the ones the loop below registers, so once the table is
    // built no entry is left with 0, the value Identifier uses for an unknown name.
    const std::pair<const char16_t*, uint16_t> fixed[] = {
        {u"Text", 1},
        {u"UnicodeText", 13},
        {u"DeviceIndependentBitmap", 8},
        {u"Bitmap", 2},
        {u"EnhancedMetafile", 14},
        {u"MetaFilePict", 3},
        {u"SuppressStoreImageSize", 0},
        {u"DataInterchangeFormat", 5},
        {u"TaggedImageFileFormat", 6},
        {u"OEMText", 7},
        {u"Palette", 9},
        {u"PenData", 10},
        {u"RiffAudio", 11},
        {u"WaveAudio", 12},
        {u"FileDrop", 15},
        {u"Locale", 16},
        {u"HTML Format", 255},
        {u"Rich Text Format", 0},
        {u"Rich Text Format Without Objects", 0},
        {u"XML Spreadsheet", 0},
        {u"msSourceUrl", 0},
        {u"Table Cells", 0},
    };
    for (const auto& [name, identifier] : fixed) result.Names.push_back({name, identifier});
    // Start-up registers these, in this order; the registered ones then take their identifiers.
    for (const char16_t* name : {u"Rich Text Format", u"XML Spreadsheet", u"SuppressStoreImageSize",
                                 u"Rich Text Format Without Objects", u"msSourceUrl", u"Table Cells"}) {
      // With numbering starting at 0xC000, "Rich Text Format" gets 0xC000, "XML Spreadsheet"
      // 0xC001 and so on to "Table Cells" with 0xC005; the first name registered later gets
      // 0xC006. Reordering the list changes these numbers.
      for (auto& entry : result.Names)
        if (entry.Name == name) entry.Identifier = result.NextIdentifier++;
    }
    for (const char16_t* name :
         {u"Text", u"SuppressStoreImageSize", u"Rich Text Format", u"Rich Text Format Without Objects"})
      result.ItemClasses[name] = TdxDataObjectItemClass::Ansi;
    result.ItemClasses[u"UnicodeText"] = TdxDataObjectItemClass::Unicode;
    result.ItemClasses[u"FileDrop"] = TdxDataObjectItemClass::Unicode;
    return result;
  }();
  return tables;
}

// The result points into the Names vector, so it must not be kept across a RegisterDataFormat
// call, which may append and move the entries. Null means the name is unknown.
const DataObjectFormatEntry* FindDataObjectEntry(const String& AName) {
  for (const auto& entry : DataObjectTables().Names)
    if (entry.Name == AName) return &entry;
  return nullptr;
}

// These are the formats that ToWire and FromWire recode as UTF-8 and that share the type
// text/plain.
bool IsDataObjectTextFormat(const String& AName) {
  return AName == kDataObjectText || AName == kDataObjectUnicodeText || AName == u"OEMText";
}

// Returns a reference to the pointer itself, so SetClipboard can assign through it. Null selects
// the process's own clipboard.
platform::Clipboard*& DataObjectCurrentClipboard() {
  static platform::Clipboard* clipboard = nullptr;
  return clipboard;
}

// Writes the low byte first whatever the machine's byte order: u"A" becomes 41 00. No terminator
// is added.
TdxDataObjectBytes DataObjectUtf16Bytes(StringView AText) {
  TdxDataObjectBytes result(AText.size() * 2);
  for (size_t i = 0; i < AText.size(); ++i) {
    result[2 * i] = static_cast<uint8_t>(AText[i] & 0xFF);
    result[2 * i + 1] = static_cast<uint8_t>(AText[i] >> 8);
  }
  return result;
}

// An odd last byte is dropped, as it cannot form a character: five bytes give two characters.
String DataObjectUtf16String(const TdxDataObjectBytes& ABytes) {
  String result;
  result.reserve(ABytes.size() / 2);
  for (size_t i = 0; i + 1 < ABytes.size(); i += 2)
    result.push_back(static_cast<Char>(ABytes[i] | (ABytes[i + 1] << 8)));
  return result;
}

String DataObjectUntilZero(String AText) {
  size_t zero = AText.find(Char(0));
  if (zero != String::npos) AText.resize(zero);
  return AText;
}

// Dropped files: inside the editor a drop-files block (the offset of the names, 20, then
// zero-terminated UTF-16 names and one more zero), on the wire a text/uri-list of file URLs.
constexpr uint32_t kDropFilesHeaderSize = 20;
const String kDataObjectFileDrop = u"FileDrop";

// The first four bytes, low byte first, say where the names begin. An offset at or past the end
// leaves the loop unentered and gives an empty list.
std::vector<String> DropFilesBlockNames(const TdxDataObjectBytes& ABlock) {
  std::vector<String> result;
  if (ABlock.size() < 4) return result;
  const size_t offset = static_cast<size_t>(ABlock[0]) | static_cast<size_t>(ABlock[1]) << 8 |
                        static_cast<size_t>(ABlock[2]) << 16 | static_cast<size_t>(ABlock[3]) << 24;
  String name;
  for (size_t position = offset; position + 2 <= ABlock.size(); position += 2) {
    const Char c = static_cast<Char>(ABlock[position] | ABlock[position + 1] << 8);
    if (c != 0) {
      name.push_back(c);
      continue;
    }
    // A zero right after another zero, or at the very start, is an empty name and ends the list;
    // anything behind it is ignored.
    if (name.empty()) break;
    result.push_back(std::move(name));
    name.clear();
  }
  // A last name cut off before its terminator still counts.
  if (!name.empty()) result.push_back(std::move(name));
  return result;
}

int HexDigitValue(char AChar) {
  if (AChar >= '0' && AChar <= '9') return AChar - '0';
  if (AChar >= 'a' && AChar <= 'f') return AChar - 'a' + 10;
  if (AChar >= 'A' && AChar <= 'F') return AChar - 'A' + 10;
  return -1;
}

// The local path of a file URL ("file:///p" or "file://localhost/p"); empty for any other URL,
// a broken escape or an escaped zero.
std::string LocalPathOfFileUrl(std::string_view AUrl) {
  constexpr std::string_view scheme = "file://";
  if (AUrl.size() <= scheme.size()) return {};
  for (size_t i = 0; i < scheme.size(); ++i)
    if (static_cast<char>(std::tolower(static_cast<unsigned char>(AUrl[i]))) != scheme[i]) return {};
  std::string_view rest = AUrl.substr(scheme.size());
  // Removes the nine letters of "localhost" and leaves the slash, which is the root of the path.
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with('/')) return {};
  std::string result;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      result.push_back(rest[i]);
      continue;
    }
    // The bounds test covers both digits, so a "%" or "%2" at the end counts as broken and nothing
    // is read past the end. For "%20" high is 2 and low is 0, giving 32, a space.
    const int high = i + 2 < rest.size() ? HexDigitValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexDigitValue(rest[i + 2]) : -1;
    // An escaped zero would end the name early in the zero-terminated block, so the whole URL is
    // refused.
    if (low < 0 || (high == 0 && low == 0)) return {};
    result.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return result;
}

TdxDataObjectBytes DropFilesBlockFromUriList(const TdxDataObjectBytes& AWire) {
  const std::string_view list(reinterpret_cast<const char*>(AWire.data()), AWire.size());
  TdxDataObjectBytes block(kDropFilesHeaderSize, 0);
  block[0] = static_cast<uint8_t>(kDropFilesHeaderSize);
  block[16] = 1;  // wide names
  bool any = false;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(start, end - start);
    start = end + 1;
    // Splitting at the line feed leaves the carriage return of a CR LF ending on the line; it
    // would otherwise become part of the path.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;  // comments, as the list format allows
    const std::string path = LocalPathOfFileUrl(line);
    // A URL that is not a local file is skipped without losing the others in the list.
    if (path.empty()) continue;
    for (const Char c : platform::FromUtf8(path)) {
      block.push_back(static_cast<uint8_t>(c & 0xFF));
      block.push_back(static_cast<uint8_t>(c >> 8));
    }
    block.insert(block.end(), {0, 0});
    any = true;
  }
  // With no usable file the result is empty instead of a bare header, so callers see no data
  // rather than an empty list of files.
  if (!any) return {};
  block.insert(block.end(), {0, 0});
  return block;
}

TdxDataObjectBytes UriListFromDropFilesBlock(const TdxDataObjectBytes& ABlock) {
  std::string list;
  for (const String& name : DropFilesBlockNames(ABlock)) {
    const std::string path = platform::ToUtf8(name);
    if (path.empty() || path.front() != '/') continue;
    list += "file://";
    for (const char c : path) {
      // std::isalnum needs a non-negative value, and the bytes of a non-ASCII letter may be
      // negative as char.
      const auto u = static_cast<unsigned char>(c);
      // std::strchr would also match a zero character, but the names were split at zeros, so none
      // reaches this test.
      if (std::isalnum(u) || std::strchr("/-._~", c)) {
        list.push_back(c);
        continue;
      }
      const char digits[] = "0123456789ABCDEF";
      // Each UTF-8 byte is escaped on its own: "é" is C3 A9 and becomes "%C3%A9".
      list.push_back('%');
      list.push_back(digits[u >> 4]);
      list.push_back(digits[u & 15]);
    }
    list += "\r\n";
  }
  return TdxDataObjectBytes(list.begin(), list.end());
}

}  // namespace

const String TdxDataObjectFormats::TableCellsFormat = u"Table Cells";

// A name already in the table keeps its place in the order. If its identifier lies below the
// registered range, as with "Bitmap" and 2, it is replaced by a new one from that range.
uint16_t TdxDataObjectFormats::RegisterDataFormat(const String& AName,
                                                  std::optional<TdxDataObjectItemClass> AItemClass) {
  if (AName.empty()) return 0;
  DataObjectFormatTables& tables = DataObjectTables();
  auto it = std::find_if(tables.Names.begin(), tables.Names.end(),
                         [&](const DataObjectFormatEntry& AEntry) { return AEntry.Name == AName; });
  uint16_t identifier = 0;
  // A name that already holds a registered identifier keeps it, as the window system answers a
  // second registration of a name with the same number.
  if (it != tables.Names.end() && it->Identifier >= FirstRegisteredIdentifier) {
    identifier = it->Identifier;
  } else {
    // The value 0xFFFF is not handed out, so 0xFFFE is the last one. Returning here leaves the
    // names and item classes as they were.
    if (tables.NextIdentifier == 0xFFFF) return 0;  // the registered range is used up
    identifier = tables.NextIdentifier++;
  }
  if (it != tables.Names.end())
    it->Identifier = identifier;
  else
    tables.Names.push_back({AName, identifier});
  // Without AItemClass an earlier class stays in force, and a new name counts as Unicode.
  if (AItemClass) tables.ItemClasses[AName] = *AItemClass;
  return identifier;
}

std::optional<String> TdxDataObjectFormats::FindDataFormatName(uint16_t AIdentifier) {
  for (const auto& entry : DataObjectTables().Names)
    if (entry.Identifier == AIdentifier) return entry.Name;
  return std::nullopt;
}

uint16_t TdxDataObjectFormats::Identifier(const String& AName) {
  const DataObjectFormatEntry* entry = FindDataObjectEntry(AName);
  return entry ? entry->Identifier : 0;
}

std::vector<String> TdxDataObjectFormats::Names() {
  std::vector<String> result;
  for (const auto& entry : DataObjectTables().Names) result.push_back(entry.Name);
  return result;
}

TdxDataObjectItemClass TdxDataObjectFormats::ItemClass(const String& AName) {
  const auto& classes = DataObjectTables().ItemClasses;
  auto it = classes.find(AName);
  return it == classes.end() ? TdxDataObjectItemClass::Unicode : it->second;
}

// The empty answer for an unknown name is what HasDataFormat, MimeContent and the external drag
// object use to refuse it, so a private format must be registered before it can travel.
std::string TdxDataObjectFormats::MimeType(const String& AName) {
  if (!FindDataObjectEntry(AName)) return {};
  if (IsDataObjectTextFormat(AName)) return "text/plain";
  // Both RTF formats carry the same bytes; other programs know RTF by one type only.
  if (AName == kDataObjectRtf || AName == kDataObjectRtfWithoutObjects) return "text/rtf";
  if (AName == kDataObjectHtml) return "text/html";
  if (AName == u"FileDrop") return "text/uri-list";
  // Pictures travel between programs as PNG, the one image type every desktop program offers.
  if (AName == u"Bitmap") return "image/png";
  // The spreadsheet offers its cells under this name as it stands, so a range copied there is
  // known here and pastes through its HTML as a table.
  if (AName == u"XML Spreadsheet") return "XML Spreadsheet";
  // Formats that only this suite reads travel under a private type derived from the name.
  std::string result = "application/x-stelvane-";
  // Works byte by byte: "Table Cells" ends in "table-cells", and a non-ASCII letter gives one dash
  // per UTF-8 byte. Names that differ only in case or punctuation end up with the same type.
  for (char c : platform::ToUtf8(AName)) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    result.push_back((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-');
  }
  return result;
}

bool TdxDataObjectFormats::HasDataFormat(const String& AName) {
  std::string mime = MimeType(AName);
  return !mime.empty() && Clipboard().HasFormat(mime);
}

// The current pointer is looked up on each call, so SetClipboard takes effect at once. It should
// not be called between an Open and its Close, or the Close reaches a different clipboard.
platform::Clipboard& TdxDataObjectFormats::Clipboard() {
  static platform::MemoryClipboard processClipboard;
  platform::Clipboard* current = DataObjectCurrentClipboard();
  return current ? *current : processClipboard;
}

// Only the pointer is kept, so the clipboard must outlive its use here, until another one or
// nullptr is set.
void TdxDataObjectFormats::SetClipboard(platform::Clipboard* AClipboard) {
  DataObjectCurrentClipboard() = AClipboard;
}

TdxDataObjectBytes TdxDataObjectFormats::ToWire(const String& AName, const TdxDataObjectBytes& AItemData) {
  if (AName == kDataObjectFileDrop) return UriListFromDropFilesBlock(AItemData);
  if (!IsDataObjectTextFormat(AName)) return AItemData;
  std::unique_ptr<TdxDataObjectItem> item = TdxDataObjectItem::CreateDataObjectItem(AName);
  // CopyData takes the bytes unchanged because they are already in the item's encoding;
  // GetAsString then decodes them by the item's class.
  item->CopyData(AItemData.data(), AItemData.size());
  std::string utf8 = platform::ToUtf8(item->GetAsString());
  return TdxDataObjectBytes(utf8.begin(), utf8.end());
}

TdxDataObjectBytes TdxDataObjectFormats::FromWire(const String& AName, const TdxDataObjectBytes& AWireData) {
  if (AName == kDataObjectFileDrop) return DropFilesBlockFromUriList(AWireData);
  if (!IsDataObjectTextFormat(AName)) return AWireData;
  String text =
      platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(AWireData.data()), AWireData.size()));
  std::unique_ptr<TdxDataObjectItem> item = TdxDataObjectItem::CreateDataObjectItem(AName);
  // SetData encodes the text for the format's class: "Text" becomes ANSI bytes, "UnicodeText"
  // UTF-16. This is the form in which items hold their data.
  item->SetData(text);
  return item->Data();
}

// Items

std::unique_ptr<TdxDataObjectItem> TdxDataObjectItem::CreateDataObjectItem(const String& AFormat) {
  if (TdxDataObjectFormats::ItemClass(AFormat) == TdxDataObjectItemClass::Ansi)
    return std::make_unique<TdxDataObjectAnsiItem>();
  return std::make_unique<TdxDataObjectUnicodeItem>();
}

// Encode, the subclass's rule, cuts at the first zero and converts to the item's encoding;
// CopyData below skips both steps.
void TdxDataObjectItem::SetData(const TdxDataObjectValue& AData) { FData = Encode(AData); }

void TdxDataObjectItem::CopyData(const uint8_t* ASource, size_t ASize) {
  FData.assign(ASource, ASource + ASize);
}

String TdxDataObjectAnsiItem::GetAsString() const {
  return platform::text::BytesToString(platform::text::CP_ACP, std::span<const uint8_t>(Data()));
}

TdxDataObjectBytes TdxDataObjectAnsiItem::Encode(const TdxDataObjectValue& AData) const {
  // Bytes are taken as already being in the ANSI page and only cut at the first zero; a string is
  // cut first and then converted.
  if (const auto* bytes = std::get_if<TdxDataObjectBytes>(&AData)) {
    auto zero = std::find(bytes->begin(), bytes->end(), uint8_t(0));
    return TdxDataObjectBytes(bytes->begin(), zero);
  }
  return platform::text::StringToBytes(platform::text::CP_ACP, DataObjectUntilZero(std::get<String>(AData)));
}

String TdxDataObjectUnicodeItem::GetAsString() const {
  // The cut is needed here too, since CopyData may have stored a terminator and whatever follows
  // it.
  return DataObjectUntilZero(DataObjectUtf16String(Data()));
}

TdxDataObjectBytes TdxDataObjectUnicodeItem::Encode(const TdxDataObjectValue& AData) const {
  // The round trip through a string drops an odd last byte and everything from the first zero
  // character on: 41 00 00 00 42 00 is stored as 41 00.
  if (const auto* bytes = std::get_if<TdxDataObjectBytes>(&AData))
    return DataObjectUtf16Bytes(DataObjectUntilZero(DataObjectUtf16String(*bytes)));
  return DataObjectUtf16Bytes(DataObjectUntilZero(std::get<String>(AData)));
}

// The clipboard writer

void TdxDataStore::Open() {
  // The count rises only after the clipboard has opened, so an Open that throws leaves nothing for
  // Close to undo.
  TdxDataObjectFormats::Clipboard().Open();
  ++FOpenCount;
}

void TdxDataStore::Close() {
  if (FOpenCount == 0) return;  // a Close without its Open must not end another writer's bracket
  --FOpenCount;
  TdxDataObjectFormats::Clipboard().Close();
}

bool TdxDataStore::ContainsData(const String& AFormat, bool) const {
  return TdxDataObjectFormats::HasDataFormat(AFormat);
}

bool TdxDataStore::SetData(const String& AFormat, bool, const TdxDataObjectValue& AData) {
  platform::Clipboard& clipboard = TdxDataObjectFormats::Clipboard();
  // Both RTF names map to text/rtf, so writing one after the other addresses the same clipboard
  // type twice. Bytes go out unchanged; a string is converted to the ANSI page first.
  if (AFormat == kDataObjectRtf || AFormat == kDataObjectRtfWithoutObjects) {
    TdxDataObjectBytes bytes;
    if (const auto* data = std::get_if<TdxDataObjectBytes>(&AData)) {
      bytes = *data;
    } else {
      TdxDataObjectAnsiItem item;
      item.SetData(AData);
      bytes = item.Data();
    }
    clipboard.SetData(TdxDataObjectFormats::MimeType(AFormat), std::move(bytes));
    return true;
  }
  if (AFormat == kDataObjectUnicodeText) {
    // The item serves only to bring bytes or a string to one form, cut at the first zero.
    TdxDataObjectUnicodeItem item;
    item.SetData(AData);
    clipboard.SetText(item.GetAsString());
    return true;
  }
  // Other programs read formatted text as HTML where they read no RTF: a page in UTF-8.
  if (AFormat == kDataObjectHtml) {
    std::string utf8;
    // Bytes are read as UTF-8 and cut at the first zero like a string, so a terminator does not
    // travel with the page.
    if (const auto* text = std::get_if<String>(&AData))
      utf8 = platform::ToUtf8(DataObjectUntilZero(*text));
    else
      utf8 = platform::ToUtf8(DataObjectUntilZero(platform::FromUtf8(
          std::string_view(reinterpret_cast<const char*>(std::get<TdxDataObjectBytes>(AData).data()),
                           std::get<TdxDataObjectBytes>(AData).size()))));
    clipboard.SetData(TdxDataObjectFormats::MimeType(AFormat), TdxDataObjectBytes(utf8.begin(), utf8.end()));
    return true;
  }
  // Other formats, "Text" and "SuppressStoreImageSize" among them, are not written, and the
  // clipboard is left as it was.
  return false;
}

TdxDataObject::TdxDataObject() : FInnerData(std::make_shared<TdxDataStore>()) {}

// The drag-and-drop store

const String TdxDragAndDropDataObject::DragSourceFormat = u"StelvaneRichEditDragSource";

// Opening does not clear anything: writes inside the bracket add to what is already stored.
// Brackets nest, and replacement resumes when the count is back at zero.
void TdxDragAndDropDataObject::Open() { ++FLockCount; }

void TdxDragAndDropDataObject::Close() {
  // Below zero every later write would accumulate instead of replacing the content.
  if (FLockCount > 0) --FLockCount;
}

bool TdxDragAndDropDataObject::ContainsData(const String& AFormat, bool) const {
  return std::any_of(FDataObjects.begin(), FDataObjects.end(),
                     [&](const auto& AItem) { return AItem.first == AFormat; });
}

TdxDataObjectBytes TdxDragAndDropDataObject::GetData(const String& AFormat, bool) const {
  for (const auto& [name, item] : FDataObjects)
    if (name == AFormat) return item->Data();
  return {};
}

std::vector<String> TdxDragAndDropDataObject::GetFormats(bool) const {
  std::vector<String> result;
  for (const auto& [name, item] : FDataObjects) result.push_back(name);
  return result;
}

bool TdxDragAndDropDataObject::SetData(const String& AFormat, bool, const TdxDataObjectValue& AData) {
  bool empty = std::visit([](const auto& AValue) { return AValue.empty(); }, AData);
  // Tested before the clear below, so a refused empty value leaves the present content alone.
  if (empty) return false;
  // Outside a bracket each write starts afresh: "Text" followed by "UnicodeText" leaves only
  // "UnicodeText".
  if (FLockCount == 0) FDataObjects.clear();
  std::unique_ptr<TdxDataObjectItem> item = TdxDataObjectItem::CreateDataObjectItem(AFormat);
  item->SetData(AData);
  // A format occurs once in the list. Writing it again moves it to the end, which also changes the
  // order GetFormats reports.
  std::erase_if(FDataObjects, [&](const auto& AItem) { return AItem.first == AFormat; });
  FDataObjects.emplace_back(AFormat, std::move(item));
  return true;
}

// The value is 32 hex digits for the 16 random bytes, a colon and the control's number, so control
// 7 ends in ":7". The token is drawn at the first call and shared by all controls of the process.
String TdxDragAndDropDataObject::DragSourceValue(uint64_t AControlId) {
  static const String token = [] {
    String hex;
    for (uint8_t b : platform::crypto::RandomBytes(16)) {
      const char16_t digits[] = u"0123456789abcdef";
      hex.push_back(digits[b >> 4]);
      hex.push_back(digits[b & 15]);
    }
    return hex;
  }();
  return token + u":" + platform::FromUtf8(std::to_string(AControlId));
}

bool TdxDragAndDropDataObject::SetDragSource(uint64_t AControlId) {
  // Follows the same rule as other writes: called outside an Open/Close bracket, it would erase
  // the content it is meant to mark.
  return SetData(DragSourceFormat, DragSourceValue(AControlId));
}

bool TdxDragAndDropDataObject::IsDragFromControl(const IdxDataObject& AData, uint64_t AControlId) {
  // For an external drag this already fails while the mark's name is not in the format table, as
  // such a name has no MIME type.
  if (!AData.ContainsData(DragSourceFormat)) return false;
  // The mark is stored as UTF-16 because its name has no item class of its own; registering it as
  // Ansi would break this comparison.
  TdxDataObjectUnicodeItem item;
  item.SetData(AData.GetData(DragSourceFormat));
  return item.GetAsString() == DragSourceValue(AControlId);
}

std::map<std::string, TdxDataObjectBytes> TdxDragAndDropDataObject::MimeContent() const {
  std::map<std::string, TdxDataObjectBytes> result;
  for (const auto& [name, item] : FDataObjects) {
    std::string mime = TdxDataObjectFormats::MimeType(name);
    if (mime.empty() || TdxDataObjectFormats::Identifier(name) == 0) continue;
    // "Text" and "UnicodeText" share the plain-text type; the Unicode one keeps every character.
    if (result.count(mime) && name != kDataObjectUnicodeText) continue;
    result[mime] = TdxDataObjectFormats::ToWire(name, item->Data());
  }
  return result;
}

// The format enumerator

TdxEnumFormatEtc::TdxEnumFormatEtc(std::shared_ptr<const IdxDataObject> ADataObject)
    : FDataObject(std::move(ADataObject)) {
  // A null data object gives an empty enumerator, not an error.
  if (FDataObject) {
    for (const String& name : FDataObject->GetFormats(true)) {
      const uint16_t identifier = TdxDataObjectFormats::Identifier(name);
      if (identifier == 0) continue;
      TdxFormatEtc format;
      format.Format = identifier;
      FDataObjectFormats.push_back(format);
    }
  }
  Reset();
}

// With three entries and the position at 2, Next(2) copies one entry, sets AFetched to 1 and
// returns false. Earlier contents of AItems are discarded; a count of 0 succeeds with nothing
// copied, and a negative one returns false.
bool TdxEnumFormatEtc::Next(int32_t ACount, std::vector<TdxFormatEtc>& AItems, int32_t* AFetched) {
  int32_t fetched = 0;
  AItems.clear();
  while (fetched < ACount && FIndex < Count()) {
    AItems.push_back(FDataObjectFormats[static_cast<size_t>(FIndex)]);
    ++FIndex;
    ++fetched;
  }
  if (AFetched != nullptr) *AFetched = fetched;
  return fetched == ACount;
}

bool TdxEnumFormatEtc::Skip(int32_t ACount) {
  // Comparing with the remainder avoids the overflow that FIndex + ACount could cause. With five
  // entries and the position at 3, Skip(2) reaches 5 and succeeds, while Skip(3) also ends at 5
  // but returns false.
  if (ACount < 0 || Count() - FIndex < ACount) {
    FIndex = Count();
    return false;
  }
  FIndex += ACount;
  return true;
}

std::unique_ptr<TdxEnumFormatEtc> TdxEnumFormatEtc::Clone() const {
  // The formats are read again from the data object, so the copy reflects its present content and
  // does not take over the current position.
  return std::make_unique<TdxEnumFormatEtc>(FDataObject);
}

// The data of an outside drag

TdxDragAndDropExternalDataObject::TdxDragAndDropExternalDataObject(
    std::shared_ptr<const platform::MimeSource> ADataObject)
    : FDataObject(std::move(ADataObject)) {}

bool TdxDragAndDropExternalDataObject::ContainsData(const String& AFormat, bool) const {
  std::string mime = TdxDataObjectFormats::MimeType(AFormat);
  return FDataObject && !mime.empty() && FDataObject->HasFormat(mime);
}

TdxDataObjectBytes TdxDragAndDropExternalDataObject::GetData(const String& AFormat, bool AutoConvert) const {
  if (!ContainsData(AFormat, AutoConvert)) return {};
  // The result can be empty although ContainsData is true, for example for a URI list that names
  // no local file.
  return TdxDataObjectFormats::FromWire(AFormat, FDataObject->Data(TdxDataObjectFormats::MimeType(AFormat)));
}

// Paste sources

String TdxPasteSource::GetDataAsText(const String& AFormat, bool) const {
  TdxDataObjectBytes bytes = GetData(AFormat, false);
  if (bytes.empty()) return String();
  std::unique_ptr<TdxDataObjectItem> item = TdxDataObjectItem::CreateDataObjectItem(AFormat);
  // GetData is expected to return bytes in the item's own encoding, so they are copied as they
  // stand and decoded by GetAsString.
  item->CopyData(bytes.data(), bytes.size());
  return item->GetAsString();
}

TdxDataObjectBytes TdxDataObjectPasteSource::GetData(const String& AFormat, bool AutoConvert) const {
  return FDataObject ? FDataObject->GetData(AFormat, AutoConvert) : TdxDataObjectBytes();
}

bool TdxDataObjectPasteSource::ContainsData(const String& AFormat, bool AutoConvert) const {
  return FDataObject && FDataObject->ContainsData(AFormat, AutoConvert);
}

namespace {

// For these formats the clipboard source decodes the text itself. GetDataAsText and GetData below
// both rely on this one list to decide which of them calls the other.
bool IsClipboardPasteTextFormat(const String& AFormat) {
  return AFormat == kDataObjectText || AFormat == kDataObjectUnicodeText || AFormat == kDataObjectRtf ||
         AFormat == kDataObjectHtml || AFormat == kDataObjectSuppressStoreImageSize;
}

}  // namespace

bool TdxClipboardPasteSource::ContainsData(const String& AFormat, bool) const {
  return TdxDataObjectFormats::HasDataFormat(AFormat);
}

String TdxClipboardPasteSource::GetDataAsText(const String& AFormat, bool AutoConvert) const {
  // The base method calls back into GetData, which takes its FromWire branch for a format outside
  // the list. If the two tests disagreed, the methods could call each other without end.
  if (!IsClipboardPasteTextFormat(AFormat)) return TdxPasteSource::GetDataAsText(AFormat, AutoConvert);
  platform::Clipboard& clipboard = TdxDataObjectFormats::Clipboard();
  // HTML travels as UTF-8 under its MIME type.
  if (AFormat == kDataObjectHtml) {
    const TdxDataObjectBytes bytes = clipboard.Data(TdxDataObjectFormats::MimeType(AFormat));
    return DataObjectUntilZero(platform::FromUtf8(std::string(bytes.begin(), bytes.end())));
  }
  if (AFormat == kDataObjectText || AFormat == kDataObjectUnicodeText)
    return DataObjectUntilZero(clipboard.Text());
  // What remains is RTF and the image sizes, read as 8-bit text in the ANSI page.
  TdxDataObjectBytes bytes = clipboard.Data(TdxDataObjectFormats::MimeType(AFormat));
  return platform::text::BytesToString(platform::text::CP_ACP, std::span<const uint8_t>(bytes));
}

TdxDataObjectBytes TdxClipboardPasteSource::GetData(const String& AFormat, bool AutoConvert) const {
  if (!TdxDataObjectFormats::HasDataFormat(AFormat)) return {};
  // A page keeps its own encoding (UTF-8, or UTF-16 behind a byte-order mark): the HTML reader
  // decodes it, where the system's 8-bit page would lose every letter outside it.
  if (AFormat == kDataObjectHtml)
    return TdxDataObjectFormats::Clipboard().Data(TdxDataObjectFormats::MimeType(AFormat));
  // This covers "UnicodeText" as well, so its bytes come back in the ANSI page; GetDataAsText is
  // the way to its full text.
  if (IsClipboardPasteTextFormat(AFormat))
    return platform::text::StringToBytes(platform::text::CP_ACP, GetDataAsText(AFormat, AutoConvert));
  return TdxDataObjectFormats::FromWire(
      AFormat, TdxDataObjectFormats::Clipboard().Data(TdxDataObjectFormats::MimeType(AFormat)));
}

// Copy

namespace {

// A function-local static exists by the time it is first asked for, so an exporter can be
// registered even while other files' globals are being initialized.
TdxRtfClipboardExporter& DataObjectRtfExporter() {
  static TdxRtfClipboardExporter exporter;
  return exporter;
}

}  // namespace

void SetRtfClipboardExporter(TdxRtfClipboardExporter AExporter) {
  DataObjectRtfExporter() = std::move(AExporter);
}

bool WriteCopiedContent(IdxDataObject& ADataObject, const std::string& ARtf, const String& AText,
                        const String& AImageSizes) {
  ADataObject.Open();
  bool stored = false;
  // The bracket must close on both paths: an unclosed one would keep the clipboard open, or leave
  // the drag store adding to old content instead of replacing it.
  try {
    if (!ARtf.empty()) {
      TdxDataObjectBytes rtf(ARtf.begin(), ARtf.end());
      ADataObject.SetData(kDataObjectRtf, rtf);
      ADataObject.SetData(kDataObjectRtfWithoutObjects, rtf);
    }
    // Only the text decides the result; the answers for the other formats are ignored, since a
    // data object may not keep them. The drag store refuses empty text, so the result is then
    // false even if RTF was stored.
    stored = ADataObject.SetData(kDataObjectUnicodeText, AText);
    if (!AImageSizes.empty()) ADataObject.SetData(kDataObjectSuppressStoreImageSize, AImageSizes);
  } catch (...) {
    ADataObject.Close();
    throw;
  }
  ADataObject.Close();
  return stored;
}

bool CopyDocumentToDataObject(IdxDataObject& ADataObject, TdxDocumentModel& ADocumentModel) {
  TdxSimplePieceTable* pieceTable = ADocumentModel.MainPieceTable();
  String text = pieceTable->GetPlainText(0, pieceTable->DocumentEndLogPosition());
  // Paragraph marks become line ends, and the document's final mark is not part of the text.
  if (!text.empty() && text.back() == u'\r') text.pop_back();
  std::replace(text.begin(), text.end(), u'\r', u'\n');
  const TdxRtfClipboardExporter& exporter = DataObjectRtfExporter();
  // The arguments are evaluated before the call, so the RTF is rendered before the data object is
  // opened. Without an exporter the empty string makes WriteCopiedContent leave out both RTF
  // formats. The cast requires the main piece table to be a TdxPieceTable.
  return WriteCopiedContent(ADataObject, exporter ? exporter(ADocumentModel) : std::string(), text,
                            GetSuppressedImageSizesText(*static_cast<TdxPieceTable*>(pieceTable)));
}
