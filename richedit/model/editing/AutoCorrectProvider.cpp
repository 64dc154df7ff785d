#include "richedit/model/editing/AutoCorrectProvider.h"

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/AddressPatterns.h"

bool TdxConditionalWordReplaceAutoCorrectProvider::IsTrigger(Char AChar) {
  if ((AChar >= 9 && AChar <= 13) || AChar == 32 || AChar == 133 || AChar == 160 || AChar == 14) return true;
  return AChar > 255 && platform::text::IsSeparator(AChar);
}

bool TdxConditionalWordReplaceAutoCorrectProvider::IsWordDelimiter(Char AChar) {
  return IsTriggerCharacter(AChar) || AChar == 173 || platform::text::IsPunctuation(AChar) || AChar == 32 ||
         AChar == 160 || (AChar > 255 && platform::text::IsSeparator(AChar));
}

TdxSimplePieceTable* TdxConditionalWordReplaceAutoCorrectProvider::PieceTable() const {
  TdxSimpleSelection* selection = FDocumentModel ? FDocumentModel->Selection() : nullptr;
  if (!selection) return nullptr;
  return dynamic_cast<TdxSimplePieceTable*>(selection->PieceTable());
}

TdxAutoCorrectInfo TdxConditionalWordReplaceAutoCorrectProvider::CreateInfo() const {
  TdxAutoCorrectInfo info;
  TdxSimplePieceTable* pieceTable = PieceTable();
  if (!pieceTable) return info;
  const int32_t caret = FDocumentModel->Selection()->NormalizedEnd();
  if (caret < 0 || caret > pieceTable->DocumentEndLogPosition()) return info;
  info.End = TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, caret);
  info.Start = info.End;
  info.IsNull = false;
  DecrementStartPosition(info);
  return info;
}

bool TdxConditionalWordReplaceAutoCorrectProvider::DecrementStartPosition(TdxAutoCorrectInfo& AInfo) const {
  TdxSimplePieceTable* pieceTable = PieceTable();
  if (!pieceTable || AInfo.Start.LogPosition() <= 0) return false;
  TdxVisibleCharactersStopAtFieldsDocumentModelIterator iterator(pieceTable);
  const TdxDocumentModelPosition moved = iterator.MoveBack(AInfo.Start);
  if (moved.LogPosition() == AInfo.Start.LogPosition()) return false;
  AInfo.Start = moved;
  const String character = pieceTable->GetPlainText(moved.LogPosition(), 1);
  if (!character.empty()) AInfo.Text.insert(AInfo.Text.begin(), character[0]);
  return true;
}

bool TdxConditionalWordReplaceAutoCorrectProvider::IncrementStartPosition(TdxAutoCorrectInfo& AInfo) const {
  TdxSimplePieceTable* pieceTable = PieceTable();
  if (!pieceTable) return false;
  TdxVisibleCharactersStopAtFieldsDocumentModelIterator iterator(pieceTable);
  const TdxDocumentModelPosition moved = iterator.MoveForward(AInfo.Start);
  if (moved.LogPosition() == AInfo.Start.LogPosition()) return false;
  AInfo.Start = moved;
  if (!AInfo.Text.empty()) AInfo.Text.erase(AInfo.Text.begin());
  return true;
}

void TdxConditionalWordReplaceAutoCorrectProvider::DecrementEndPosition(TdxAutoCorrectInfo& AInfo) const {
  TdxSimplePieceTable* pieceTable = PieceTable();
  if (!pieceTable) return;
  TdxVisibleCharactersStopAtFieldsDocumentModelIterator iterator(pieceTable);
  AInfo.End = iterator.MoveBack(AInfo.End);
  if (!AInfo.Text.empty()) AInfo.Text.pop_back();
}

bool TdxConditionalWordReplaceAutoCorrectProvider::FindWordStartCandidate(TdxAutoCorrectInfo& AInfo) {
  DecrementEndPosition(AInfo);
  return DecrementStartPosition(AInfo);
}

TdxAutoCorrectInfo TdxConditionalWordReplaceAutoCorrectProvider::CalculateAutoCorrectInfo() {
  TdxAutoCorrectInfo info = CreateInfo();
  const TdxAutoCorrectInfo none;
  if (info.IsNull || !CanProcess(info)) return none;
  if (info.Text.empty() || !IsTriggerCharacter(info.Text[0])) return none;
  if (!FindWordStartCandidate(info) || info.Text.empty() || !IsWordStart(info.Text[0])) return none;
  // Back to the delimiter before the word, or to the start of the text, which ends the word too.
  bool atDelimiter = false;
  while (info.Start.LogPosition() > 0) {
    if (static_cast<int32_t>(info.Text.size()) > MaxWordLength) return none;
    if (!DecrementStartPosition(info)) return none;
    if (IsWordDelimiter(info.Text[0])) {
      atDelimiter = true;
      break;
    }
  }
  if (atDelimiter && !IncrementStartPosition(info)) return none;
  TReplacement replacement = CalculateReplacement(info);
  if (std::holds_alternative<std::monostate>(replacement)) return none;
  if (const String* text = std::get_if<String>(&replacement)) {
    info.ReplaceWith = *text;
  } else {
    info.ReplaceWith = std::get<TdxHyperlinkInfo>(replacement);
  }
  return info;
}

// Addresses

bool TdxUrlAutoCorrectProvider::HasLinkableScheme(StringView AWord) {
  const String word = platform::text::LowerCase(AWord);
  const auto startsWith = [&](StringView APrefix) {
    return StringView(word).substr(0, APrefix.size()) == APrefix;
  };
  for (StringView scheme : {u"http://", u"https://", u"ftp://", u"mailto:"})
    if (startsWith(scheme)) return true;
  size_t host = 0;
  if (startsWith(u"www")) {
    host = 3;
    while (host < word.size() && host < 6 && word[host] >= u'0' && word[host] <= u'9') ++host;
  } else if (startsWith(u"ftp")) {
    host = 3;
  }
  if (host > 0 && host < word.size() && word[host] == u'.') return true;
  // Any other scheme stays text; without one, only an e-mail address (it becomes mailto:).
  return word.find(u':') == String::npos && word.find(u'@') != String::npos;
}

TdxAutoCorrectInfo TdxUrlAutoCorrectProvider::CalculateAutoCorrectInfo() {
  if (FOptions && !FOptions->DetectUrls()) return TdxAutoCorrectInfo();
  return TdxConditionalWordReplaceAutoCorrectProvider::CalculateAutoCorrectInfo();
}

bool TdxUrlAutoCorrectProvider::CanProcess(const TdxAutoCorrectInfo& AInfo) {
  TdxSimpleSelection* selection = DocumentModel()->Selection();
  auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(selection->PieceTable());
  return pieceTable && !pieceTable->FindFieldByRunIndex(AInfo.End.RunIndex());
}

TdxUrlAutoCorrectProvider::TReplacement TdxUrlAutoCorrectProvider::CalculateReplacement(
    const TdxAutoCorrectInfo& AInfo) {
  if (static_cast<int32_t>(AInfo.Text.size()) > MaxWordLength || !HasLinkableScheme(AInfo.Text)) return {};
  if (!TdxAddressPatterns::IsAddress(AInfo.Text)) return {};
  TdxHyperlinkInfo info;
  info.SetNavigateUri(TdxAddressPatterns::GetNavigationTarget(AInfo.Text));
  return info;
}
