#include "richedit/model/editing/AutoCorrectLists.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/text/Case.h"
#include "platform/xml/XmlReader.h"

namespace {

constexpr char BlockListNamespace[] = "urn:office:block-list";

bool IsHexDigit(Char AChar) {
  return (AChar >= u'0' && AChar <= u'9') || (AChar >= u'a' && AChar <= u'f') ||
         (AChar >= u'A' && AChar <= u'F');
}

// "_xHHHH_" runs become their character.
String DecodeEscapes(const String& AText) {
  if (AText.find(u"_x") == String::npos) return AText;
  String result;
  result.reserve(AText.size());
  for (size_t i = 0; i < AText.size();) {
    if (i + 7 <= AText.size() && AText[i] == u'_' && AText[i + 1] == u'x' && AText[i + 6] == u'_' &&
        IsHexDigit(AText[i + 2]) && IsHexDigit(AText[i + 3]) && IsHexDigit(AText[i + 4]) &&
        IsHexDigit(AText[i + 5])) {
      result += static_cast<Char>(std::stoi(platform::ToUtf8(AText.substr(i + 2, 4)), nullptr, 16));
      i += 7;
      continue;
    }
    result += AText[i++];
  }
  return result;
}

bool IsEscapeRun(const std::string& AText, size_t AAt) {
  if (AAt + 7 > AText.size() || AText[AAt] != '_' || AText[AAt + 1] != 'x' || AText[AAt + 6] != '_')
    return false;
  for (size_t k = 2; k < 6; ++k)
    if (!IsHexDigit(static_cast<Char>(static_cast<unsigned char>(AText[AAt + k])))) return false;
  return true;
}

void AppendEscape(std::string& AResult, unsigned AByte) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "_x%04X_", AByte);
  AResult += buffer;
}

// The attributes of the current element by name, ASCII case ignored; empty when absent.
String AttributeIgnoringCase(platform::XmlReader& AReader, const char16_t* AName) {
  String result;
  if (AReader.MoveToFirstAttribute()) {
    do {
      if (platform::text::SameText(AReader.Name(), AName)) {
        result = AReader.Value();
        break;
      }
    } while (AReader.MoveToNextAttribute());
    AReader.MoveToElement();
  }
  return DecodeEscapes(result);
}

std::vector<uint8_t> ReadAll(platform::Stream& AStream) {
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  for (int64_t read; (read = AStream.Read(buffer, sizeof buffer)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + read);
  return bytes;
}

void WriteText(platform::Stream& AStream, const std::string& AText) {
  AStream.Write(AText.data(), static_cast<int64_t>(AText.size()));
}

void SaveFile(const String& AFileName, const std::string& AText) {
  platform::SafeFileWriter writer(AFileName);
  WriteText(writer.Stream(), AText);
  writer.Commit();
}

std::vector<AutoCorrectBlockList::TEntry> LoadFile(const String& AFileName) {
  platform::FileStream stream(AFileName, platform::FileMode::OpenRead);
  return AutoCorrectBlockList::Read(stream);
}

}  // namespace

// --- the block-list format ----------------------------------------------------------------------

std::string AutoCorrectBlockList::EscapeAttribute(const String& AText) {
  const std::string text = platform::ToUtf8(AText);
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '\r':
      case '\n':
        result += ' ';
        break;
      case '\t':
        result += "&#9;";
        break;
      case '"':
        result += "&quot;";
        break;
      case '\'':
        result += "&apos;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '&':
        result += "&amp;";
        break;
      case '_':
        // A run that reads as an escape keeps its meaning: its underscore is escaped itself.
        if (IsEscapeRun(text, i))
          AppendEscape(result, byte);
        else
          result += '_';
        break;
      default:
        if (byte < 32)
          AppendEscape(result, byte);
        else
          result += static_cast<char>(byte);
    }
  }
  return result;
}

std::string AutoCorrectBlockList::Write(const std::vector<TEntry>& AEntries, bool AWithNames) {
  std::string result = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  result += std::string("<block-list:block-list xmlns:block-list=\"") + BlockListNamespace + "\"";
  if (AEntries.empty()) return result + "/>\r\n";
  result += ">\r\n";
  for (const TEntry& entry : AEntries) {
    result +=
        "\t<block-list:block block-list:abbreviated-name=\"" + EscapeAttribute(entry.AbbreviatedName) + "\"";
    if (AWithNames) result += " block-list:name=\"" + EscapeAttribute(entry.Name) + "\"";
    result += "/>\r\n";
  }
  return result + "</block-list:block-list>\r\n";
}

std::vector<AutoCorrectBlockList::TEntry> AutoCorrectBlockList::Read(platform::Stream& AStream) {
  const std::vector<uint8_t> bytes = ReadAll(AStream);
  std::vector<TEntry> entries;
  platform::XmlReader reader(bytes.data(), bytes.size());
  // A list has no business declaring entities: a document type is refused before it is used.
  reader.ProhibitDocumentType = true;
  bool inRoot = false;
  bool seenRoot = false;
  while (reader.Read()) {
    if (reader.NodeType() == platform::XmlNodeType::EndElement) {
      if (inRoot && reader.Depth() == 0) inRoot = false;
      continue;
    }
    if (reader.NodeType() != platform::XmlNodeType::Element) continue;
    if (reader.Depth() == 0) {
      inRoot = !seenRoot && platform::text::SameText(reader.Name(), u"block-list:block-list");
      if (inRoot) seenRoot = true;
      if (inRoot && reader.IsEmptyElement()) inRoot = false;
      if (!inRoot) reader.Skip();
      continue;
    }
    if (inRoot && reader.Depth() == 1) {
      entries.push_back(TEntry{AttributeIgnoringCase(reader, u"block-list:abbreviated-name"),
                               AttributeIgnoringCase(reader, u"block-list:name")});
      if (!reader.IsEmptyElement()) reader.SkipElement();
    }
  }
  return entries;
}

// --- the replacement lists ----------------------------------------------------------------------

TdxSpellCheckerReplacementList::TdxSpellCheckerReplacementList(bool AAllowDuplicates)
    : FAllowDuplicates(AAllowDuplicates) {
  FItems.reserve(256);
}

TdxSpellCheckerReplacementList::~TdxSpellCheckerReplacementList() = default;

const TdxSpellCheckerReplacement& TdxSpellCheckerReplacementList::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return *FItems[static_cast<size_t>(AIndex)];
}

void TdxSpellCheckerReplacementList::Add(const String& AText, const String& AReplacement) {
  if (FAllowDuplicates) {
    FItems.push_back(std::make_unique<TdxSpellCheckerReplacement>(AText, AReplacement));
    return;
  }
  if (TdxSpellCheckerReplacement* found = FindReplacement(AText)) {
    found->ChangeReplacement(AReplacement);
    return;
  }
  // Inserted where it sorts, so the list stays sorted without a sort of all of it.
  const auto at =
      std::lower_bound(FItems.begin(), FItems.end(), AText, [](const auto& AItem, const String& AKey) {
        return platform::text::AnsiCompareText(AItem->Text(), AKey) < 0;
      });
  FItems.insert(at, std::make_unique<TdxSpellCheckerReplacement>(AText, AReplacement));
}

TdxSpellCheckerReplacement* TdxSpellCheckerReplacementList::FindReplacement(const String& AText) const {
  const auto at =
      std::lower_bound(FItems.begin(), FItems.end(), AText, [](const auto& AItem, const String& AKey) {
        return platform::text::AnsiCompareText(AItem->Text(), AKey) < 0;
      });
  if (at == FItems.end() || platform::text::AnsiCompareText((*at)->Text(), AText) != 0) return nullptr;
  return at->get();
}

bool TdxSpellCheckerReplacementList::Remove(const String& AText) {
  TdxSpellCheckerReplacement* found = FindReplacement(AText);
  if (found == nullptr) return false;
  const auto at =
      std::find_if(FItems.begin(), FItems.end(), [&](const auto& AItem) { return AItem.get() == found; });
  FItems.erase(at);
  return true;
}

void TdxSpellCheckerReplacementList::SortByText() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) {
    return platform::text::AnsiCompareText(A->Text(), B->Text()) < 0;
  });
}

void TdxSpellCheckerAutoCorrectReplacementList::LoadFromFile(const String& AFileName) {
  const std::vector<AutoCorrectBlockList::TEntry> entries = LoadFile(AFileName);
  Clear();
  for (const auto& entry : entries) Add(entry.AbbreviatedName, entry.Name);
}

void TdxSpellCheckerAutoCorrectReplacementList::LoadFromStream(platform::Stream& AStream) {
  // Read whole first: a stream that is no list leaves the list as it was.
  const std::vector<AutoCorrectBlockList::TEntry> entries = AutoCorrectBlockList::Read(AStream);
  Clear();
  for (const auto& entry : entries) Add(entry.AbbreviatedName, entry.Name);
}

void TdxSpellCheckerAutoCorrectReplacementList::SaveToFile(const String& AFileName) const {
  platform::MemoryStream text;
  SaveToStream(text);
  SaveFile(AFileName, std::string(text.Data().begin(), text.Data().end()));
}

void TdxSpellCheckerAutoCorrectReplacementList::SaveToStream(platform::Stream& AStream) const {
  std::vector<AutoCorrectBlockList::TEntry> entries;
  entries.reserve(static_cast<size_t>(Count()));
  for (int32_t i = 0; i < Count(); ++i) entries.push_back({GetItem(i).Text(), GetItem(i).Replacement()});
  WriteText(AStream, AutoCorrectBlockList::Write(entries, true));
}

// --- the exception lists ------------------------------------------------------------------------

TdxSpellCheckerAutoCorrectExceptions::TdxSpellCheckerAutoCorrectExceptions(
    TdxSpellCheckerCustomAutoCorrectOptions* AOptions)
    : FOptions(AOptions) {}

TdxSpellCheckerAutoCorrectExceptions::~TdxSpellCheckerAutoCorrectExceptions() { Clear(); }

int32_t TdxSpellCheckerAutoCorrectExceptions::Count() const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  return static_cast<int32_t>(FList.size());
}

int32_t TdxSpellCheckerAutoCorrectExceptions::Add(const String& AException) {
  String copy = AException;
  if (FOnAdd) {
    bool allow = true;
    FOnAdd(*this, copy, allow);
    if (!allow) return -1;
  }
  if (copy.empty()) return -1;
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  if (const int32_t found = FindLocked(copy); found >= 0) return found;
  FList.push_back(copy);
  return static_cast<int32_t>(FList.size()) - 1;
}

void TdxSpellCheckerAutoCorrectExceptions::Delete(int32_t AIndex) {
  // One lock over the look, the handler's answer and the removal, so that another thread's
  // change cannot slip in between and shift the entry away.
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FList.size())) return;
  if (FOnDelete) {
    bool allow = true;
    FOnDelete(*this, FList[static_cast<size_t>(AIndex)], allow);
    if (!allow) return;
  }
  // The handler may have changed the list itself.
  if (AIndex < static_cast<int32_t>(FList.size())) FList.erase(FList.begin() + AIndex);
}

void TdxSpellCheckerAutoCorrectExceptions::Delete(const String& AException) {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  Delete(FindLocked(AException));
}

int32_t TdxSpellCheckerAutoCorrectExceptions::FindLocked(const String& AException) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (platform::text::AnsiCompareStr(FList[i], AException) == 0) return static_cast<int32_t>(i);
  return -1;
}

int32_t TdxSpellCheckerAutoCorrectExceptions::Find(const String& AException) const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  return FindLocked(AException);
}

void TdxSpellCheckerAutoCorrectExceptions::Clear() {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  FList.clear();
}

String TdxSpellCheckerAutoCorrectExceptions::GetException(int32_t AIndex) const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FList.size()))
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FList[static_cast<size_t>(AIndex)];
}

void TdxSpellCheckerAutoCorrectExceptions::PopulateExceptions(std::vector<String>* AList) const {
  if (AList == nullptr) return;
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  AList->insert(AList->end(), FList.begin(), FList.end());
}

void TdxSpellCheckerAutoCorrectExceptions::LoadFromFile(const String& AFileName) {
  const std::vector<AutoCorrectBlockList::TEntry> entries = LoadFile(AFileName);
  Clear();
  for (const auto& entry : entries) Add(entry.AbbreviatedName);
}

void TdxSpellCheckerAutoCorrectExceptions::LoadFromStream(platform::Stream& AStream) {
  const std::vector<AutoCorrectBlockList::TEntry> entries = AutoCorrectBlockList::Read(AStream);
  Clear();
  for (const auto& entry : entries) Add(entry.AbbreviatedName);
}

void TdxSpellCheckerAutoCorrectExceptions::SaveToFile(const String& AFileName) const {
  platform::MemoryStream text;
  SaveToStream(text);
  SaveFile(AFileName, std::string(text.Data().begin(), text.Data().end()));
}

void TdxSpellCheckerAutoCorrectExceptions::SaveToStream(platform::Stream& AStream) const {
  std::vector<AutoCorrectBlockList::TEntry> entries;
  {
    const std::lock_guard<std::recursive_mutex> lock(FLock);
    for (const String& text : FList) entries.push_back({text, String()});
  }
  WriteText(AStream, AutoCorrectBlockList::Write(entries, false));
}
