#include "richedit/model/document/HyperlinkInfo.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/String.h"
#include "platform/text/Regex.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"

String TdxHyperlinkInfo::CreateUrl() const {
  if (FNavigateUri.empty()) return String();
  if (!FAnchor.empty()) return platform::Format(u"%s#%s", {FNavigateUri, FAnchor});
  return FNavigateUri;
}

const TdxHyperlinkInfo& TdxHyperlinkInfo::Empty() {
  static const TdxHyperlinkInfo empty;
  return empty;
}

// Collection

std::vector<TdxHyperlinkInfoCollection::TItem>::iterator TdxHyperlinkInfoCollection::LowerBound(
    int32_t AFieldIndex) {
  return std::lower_bound(FItems.begin(), FItems.end(), AFieldIndex,
                          [](const TItem& AItem, int32_t AKey) { return AItem.first < AKey; });
}

std::vector<TdxHyperlinkInfoCollection::TItem>::const_iterator TdxHyperlinkInfoCollection::Find(
    int32_t AFieldIndex) const {
  const auto found = std::lower_bound(FItems.begin(), FItems.end(), AFieldIndex,
                                      [](const TItem& AItem, int32_t AKey) { return AItem.first < AKey; });
  return found != FItems.end() && found->first == AFieldIndex ? found : FItems.end();
}

void TdxHyperlinkInfoCollection::Add(int32_t AFieldIndex, std::unique_ptr<TdxHyperlinkInfo> AInfo) {
  if (!AInfo) TdxRichEditExceptions::RaiseInvalidObjectValue(u"info", nullptr);
  const auto at = LowerBound(AFieldIndex);
  if (at != FItems.end() && at->first == AFieldIndex)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  FItems.emplace(at, AFieldIndex, std::move(AInfo));
}

void TdxHyperlinkInfoCollection::SetItem(int32_t AFieldIndex, std::unique_ptr<TdxHyperlinkInfo> AInfo) {
  const auto at = LowerBound(AFieldIndex);
  const bool found = at != FItems.end() && at->first == AFieldIndex;
  if (!AInfo) {
    if (found) FItems.erase(at);
  } else if (found) {
    at->second = std::move(AInfo);
  } else {
    FItems.emplace(at, AFieldIndex, std::move(AInfo));
  }
}

TdxHyperlinkInfo* TdxHyperlinkInfoCollection::GetItem(int32_t AFieldIndex) const {
  const auto found = Find(AFieldIndex);
  if (found == FItems.end()) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  return found->second.get();
}

std::unique_ptr<TdxHyperlinkInfo> TdxHyperlinkInfoCollection::Extract(int32_t AFieldIndex) {
  const auto at = LowerBound(AFieldIndex);
  if (at == FItems.end() || at->first != AFieldIndex)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  std::unique_ptr<TdxHyperlinkInfo> result = std::move(at->second);
  FItems.erase(at);
  return result;
}

bool TdxHyperlinkInfoCollection::TryGetHyperlinkInfo(int32_t AFieldIndex, TdxHyperlinkInfo*& AInfo) const {
  const auto found = Find(AFieldIndex);
  AInfo = found == FItems.end() ? nullptr : found->second.get();
  return AInfo != nullptr;
}

void TdxHyperlinkInfoCollection::RecalcKeys(int32_t AFrom, int32_t ADeltaIndex) {
  auto from = LowerBound(AFrom);
  if (ADeltaIndex < 0) {
    // The removed fields' own infos go; the keys behind them keep their order when moved down.
    const auto removedEnd = LowerBound(static_cast<int32_t>(
        std::min<int64_t>(int64_t{AFrom} - ADeltaIndex, std::numeric_limits<int32_t>::max())));
    from = FItems.erase(from, removedEnd);
  }
  for (auto it = from; it != FItems.end(); ++it) it->first += ADeltaIndex;
}

std::vector<int32_t> TdxHyperlinkInfoCollection::Keys() const {
  std::vector<int32_t> result;
  result.reserve(FItems.size());
  for (const auto& item : FItems) result.push_back(item.first);
  return result;
}

// Instruction builder

String TdxHyperlinkInstructionBuilder::GetFieldInstruction() const {
  String result = u"HYPERLINK";
  const String address = GetAddressPart();
  if (!address.empty()) result += platform::Format(u" \"%s\"", {address});
  const String switches = GetSwitchPart();
  if (!switches.empty()) result += u" " + switches;
  return result;
}

String TdxHyperlinkInstructionBuilder::GetAddressPart() const {
  String result;
  for (const Char c : FHyperlinkInfo.NavigateUri()) {
    if (c == u'"') result += u'\\';
    result += c;
    if (c == u'\\') result += c;
  }
  return result;
}

String TdxHyperlinkInstructionBuilder::GetSwitchPart() const {
  // A quotation mark is written "\"", which the code scanner reads back as one, so a value with
  // quotation marks survives a rebuild and cannot end its argument early or add switches.
  const auto quoted = [](const String& AValue) {
    String result;
    for (const Char c : AValue) {
      if (c == u'"') result += u'\\';
      result += c;
    }
    return result;
  };
  const std::pair<const Char*, String> switches[] = {{u"l", quoted(FHyperlinkInfo.Anchor())},
                                                     {u"o", quoted(FHyperlinkInfo.ToolTip())},
                                                     {u"t", quoted(FHyperlinkInfo.Target())}};
  String result;
  for (const auto& [name, value] : switches) {
    if (value.empty()) continue;
    if (!result.empty()) result += u" ";
    result += platform::Format(u"\\%s \"%s\"", {String(name), value});
  }
  return result;
}

// History items

void TdxInsertHyperlinkInfoHistoryItem::RedoCore() {
  PieceTable()->HyperlinkInfos().Add(FFieldIndex, std::move(FHyperlinkInfo));
  DocumentModel()->RaiseHyperlinkInfoInserted(PieceTable(), FFieldIndex);
}

void TdxInsertHyperlinkInfoHistoryItem::UndoCore() {
  FHyperlinkInfo = PieceTable()->HyperlinkInfos().Extract(FFieldIndex);
  DocumentModel()->RaiseHyperlinkInfoDeleted(PieceTable(), FFieldIndex);
}

void TdxDeleteHyperlinkInfoHistoryItem::RedoCore() {
  FDeletedHyperlinkInfo = PieceTable()->HyperlinkInfos().Extract(FFieldIndex);
  DocumentModel()->RaiseHyperlinkInfoDeleted(PieceTable(), FFieldIndex);
}

void TdxDeleteHyperlinkInfoHistoryItem::UndoCore() {
  PieceTable()->HyperlinkInfos().Add(FFieldIndex, std::move(FDeletedHyperlinkInfo));
  DocumentModel()->RaiseHyperlinkInfoInserted(PieceTable(), FFieldIndex);
}

void TdxReplaceHyperlinkInfoHistoryItem::Swap() {
  TdxHyperlinkInfoCollection& infos = PieceTable()->HyperlinkInfos();
  std::unique_ptr<TdxHyperlinkInfo> current = infos.Extract(FFieldIndex);
  infos.Add(FFieldIndex, std::move(FNewInfo));
  FNewInfo = std::move(current);
}

// Redo puts the new info in and keeps the old one; undo swaps them back.
void TdxReplaceHyperlinkInfoHistoryItem::RedoCore() { Swap(); }
void TdxReplaceHyperlinkInfoHistoryItem::UndoCore() { Swap(); }

// Address helpers

namespace {

using platform::text::Regex;
using platform::text::RegexOption;

// Compiled once; matching is const and may run on several threads.
const Regex& Pattern(int32_t AKind) {
  static const platform::text::RegexOptions options{RegexOption::Utf, RegexOption::NotEmpty};
  static const Regex patterns[] = {
      Regex(uR"(^file:[\\/]*(?<path>(?<root>[A-Za-z]:[\\/]+)?[^:\*\?<>\|]+)$)", options),
      Regex(
          uR"(^((?<prefix>http|https|ftp|news)\:[\\/]*)(?<url>[a-zA-Z0-9\-\.]+(\.[a-zA-Z]{2,3})?(\:\d{1,5})?([\\/]\S*)?)$)",
          options),
      Regex(uR"(^[A-Za-z]:[\\/]+[^:\*\?<>\|]*$)", options),
      Regex(uR"(^\\{2,}(?<path>[^:\*\?<>\|]+)$)", options),
      Regex(uR"(^mailto:(?<email>\S+)$)", options),
      Regex(uR"(^(?:\.{1,2}[\\/])*[^:\*\?<>\|\.\\/][^:\*\?<>\|]*$)", options),
  };
  return patterns[AKind];
}
enum : int32_t { FileUri = 0, WebAddress, DrivePath, UncPath, MailAddress, RelativePath };

String Group(const Regex& APattern, const platform::text::RegexMatch& AMatch, const String& AText,
             const char16_t* AName) {
  return AMatch.Value(AText, APattern.GroupNumber(AName));
}

// The parts between runs of "\" and "/"; empty parts (a leading or trailing separator) go.
std::vector<String> SplitPath(const String& APath) {
  std::vector<String> parts;
  String part;
  for (const Char c : APath) {
    if (c == u'\\' || c == u'/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

String JoinPath(const std::vector<String>& AParts) {
  String result;
  for (size_t i = 0; i < AParts.size(); ++i) result += (i ? u"\\" : u"") + AParts[i];
  return result;
}

String RejoinDrivePath(const String& APath) {
  const std::vector<String> parts = SplitPath(APath);
  String result = JoinPath(parts);
  if (parts.size() == 1) result += u'\\';
  return result;
}

// Every run of backslashes becomes one forward slash.
String BackslashRunsToSlashes(const String& AText) {
  String result;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != u'\\') {
      result += AText[i];
    } else if (i == 0 || AText[i - 1] != u'\\') {
      result += u'/';
    }
  }
  return result;
}

}  // namespace

String TdxHyperlinkUriHelper::NormalizeHyperlinkUri(const String& AUri) {
  if (const auto m = Pattern(FileUri).Match(AUri)) {
    const String joined = JoinPath(SplitPath(Group(Pattern(FileUri), *m, AUri, u"path")));
    if (m->Group(Pattern(FileUri).GroupNumber(u"root")).Success()) return joined;
    return platform::Format(u"\\\\%s", {joined});
  }
  if (const auto m = Pattern(WebAddress).Match(AUri)) {
    String prefix = Group(Pattern(WebAddress), *m, AUri, u"prefix");
    if (prefix.empty()) prefix = u"http";
    return platform::Format(u"%s://%s",
                            {prefix, BackslashRunsToSlashes(Group(Pattern(WebAddress), *m, AUri, u"url"))});
  }
  if (Pattern(DrivePath).IsMatch(AUri)) return RejoinDrivePath(AUri);
  if (const auto m = Pattern(UncPath).Match(AUri))
    return u"\\\\" + JoinPath(SplitPath(Group(Pattern(UncPath), *m, AUri, u"path")));
  if (const auto m = Pattern(MailAddress).Match(AUri))
    return platform::Format(u"mailto:%s", {Group(Pattern(MailAddress), *m, AUri, u"email")});
  if (Pattern(RelativePath).IsMatch(AUri)) {
    std::vector<String> parts = SplitPath(AUri);
    parts.erase(std::remove(parts.begin(), parts.end(), String(u".")), parts.end());
    return JoinPath(parts);
  }
  return AUri;
}

String TdxHyperlinkUriHelper::ConvertPathToFileUri(const String& APath) {
  if (Pattern(DrivePath).IsMatch(APath))
    return BackslashRunsToSlashes(platform::Format(u"file:///%s", {APath}));
  if (const auto m = Pattern(UncPath).Match(APath))
    return BackslashRunsToSlashes(
        platform::Format(u"file://%s", {Group(Pattern(UncPath), *m, APath, u"path")}));
  return APath;
}

bool TdxHyperlinkUriHelper::IsRelativePath(const String& APath) {
  return Pattern(RelativePath).IsMatch(APath);
}

String TdxHyperlinkUriHelper::ResolveRelativePath(const String& APath, const String& ABasePath) {
  if (platform::Trim(ABasePath).empty()) return APath;
  std::vector<String> parts = SplitPath(ABasePath);
  if (!parts.empty()) parts.pop_back();  // the file name
  for (String& part : SplitPath(APath)) parts.push_back(std::move(part));
  std::vector<String> resolved;
  for (String& part : parts) {
    if (part == u".") continue;
    if (part == u"..") {
      if (!resolved.empty()) resolved.pop_back();
      continue;
    }
    resolved.push_back(std::move(part));
  }
  return RejoinDrivePath(JoinPath(resolved));
}

String TdxHyperlinkUriHelper::UnescapeBackslashes(const String& AText) {
  String result;
  for (size_t i = 0; i < AText.size(); ++i) {
    result += AText[i];
    if (AText[i] == u'\\' && i + 1 < AText.size() && AText[i + 1] == u'\\') ++i;
  }
  return result;
}
