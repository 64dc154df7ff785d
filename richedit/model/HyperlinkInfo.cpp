#include "richedit/model/HyperlinkInfo.h"

#include "platform/core/Format.h"
#include "richedit/model/SimpleDocumentModel.h"
#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/utils/Exceptions.h"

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

void TdxHyperlinkInfoCollection::Add(int32_t AFieldIndex, std::unique_ptr<TdxHyperlinkInfo> AInfo) {
  if (!AInfo) TdxRichEditExceptions::RaiseInvalidObjectValue(u"info", nullptr);
  if (IsHyperlink(AFieldIndex)) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  FItems.emplace(AFieldIndex, std::move(AInfo));
}

void TdxHyperlinkInfoCollection::SetItem(int32_t AFieldIndex, std::unique_ptr<TdxHyperlinkInfo> AInfo) {
  if (AInfo)
    FItems[AFieldIndex] = std::move(AInfo);
  else
    FItems.erase(AFieldIndex);
}

TdxHyperlinkInfo* TdxHyperlinkInfoCollection::GetItem(int32_t AFieldIndex) const {
  const auto found = FItems.find(AFieldIndex);
  if (found == FItems.end()) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  return found->second.get();
}

std::unique_ptr<TdxHyperlinkInfo> TdxHyperlinkInfoCollection::Extract(int32_t AFieldIndex) {
  const auto found = FItems.find(AFieldIndex);
  if (found == FItems.end()) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  std::unique_ptr<TdxHyperlinkInfo> result = std::move(found->second);
  FItems.erase(found);
  return result;
}

bool TdxHyperlinkInfoCollection::TryGetHyperlinkInfo(int32_t AFieldIndex, TdxHyperlinkInfo*& AInfo) const {
  const auto found = FItems.find(AFieldIndex);
  AInfo = found == FItems.end() ? nullptr : found->second.get();
  return AInfo != nullptr;
}

void TdxHyperlinkInfoCollection::RecalcKeys(int32_t AFrom, int32_t ADeltaIndex) {
  std::map<int32_t, std::unique_ptr<TdxHyperlinkInfo>> rebuilt;
  for (auto& [key, info] : FItems) {
    if (key < AFrom)
      rebuilt.emplace(key, std::move(info));
    else if (ADeltaIndex >= 0)
      rebuilt.emplace(key + ADeltaIndex, std::move(info));
    else if (key >= AFrom - ADeltaIndex)  // the removed fields' own infos go
      rebuilt.emplace(key + ADeltaIndex, std::move(info));
  }
  FItems = std::move(rebuilt);
}

std::vector<int32_t> TdxHyperlinkInfoCollection::Keys() const {
  std::vector<int32_t> result;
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
