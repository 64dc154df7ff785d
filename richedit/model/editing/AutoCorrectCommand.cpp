#include "richedit/model/editing/AutoCorrectCommand.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxPieceTableApplyAutoCorrectCommand::TdxPieceTableApplyAutoCorrectCommand(
    TdxPieceTable* APieceTable, int32_t ALogPosition, int32_t ALength, const String& AText,
    std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> ARule)
    : TdxPieceTableCommand(APieceTable),
      FLength(ALength),
      FLogPosition(ALogPosition),
      FText(AText),
      FRule(std::move(ARule)) {
  if (ALogPosition < 0 || ALogPosition > APieceTable->DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
  if (ALength < 0 || ALogPosition + static_cast<int64_t>(ALength) > APieceTable->DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
}

namespace {

// What a replaced character's run lends the text that replaces it.
struct TdxReplacedRunFormatting {
  int32_t PropertiesIndex = 0;
  int32_t StyleIndex = 0;
};

TdxReplacedRunFormatting RunFormattingAt(TdxPieceTable& ATable, int32_t ALogPosition) {
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(&ATable, ALogPosition);
  const TdxTextRunBase* run = ATable.Runs()->GetItem(position.RunIndex());
  return {run->CharacterPropertiesIndex(), run->CharacterStyleIndex()};
}

// Replaces ALength characters at ALogPosition by AText in the given formatting. The text is never
// merged into the run typed last: that run may end right here with a formatting of its own.
void ReplacePiece(TdxPieceTable& ATable, int32_t ALogPosition, int32_t ALength, const String& AText,
                  const TdxReplacedRunFormatting& AFormatting) {
  if (ALength > 0) TdxPieceTableDeleteTextCommand(&ATable, ALogPosition, ALength).Execute();
  if (AText.empty()) return;
  ATable.DocumentModel()->ResetMerging();
  ATable.InsertPlainText(ALogPosition, AText);
  const int32_t end = ALogPosition + static_cast<int32_t>(AText.size());
  TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(&ATable, ALogPosition);
  for (int32_t index = position.RunIndex(), start = position.RunStartLogPosition();
       index < ATable.Runs()->Count() && start < end; ++index) {
    TdxTextRunBase* run = ATable.Runs()->GetItem(index);
    if (dynamic_cast<TdxTextRun*>(run) != nullptr) {
      run->ChangeCharacterPropertiesIndex(AFormatting.PropertiesIndex);
      run->SetCharacterStyleIndex(AFormatting.StyleIndex);
    }
    start += run->Length();
  }
}

}  // namespace

// Only the characters that differ are replaced, and what replaces them takes the formatting of
// what it replaces: a capital at a sentence's start leaves a bold or struck-through word as it
// was, and the runs around the word, the paragraph mark among them, lend it nothing.
void TdxPieceTableApplyAutoCorrectCommand::EditCore() {
  TdxPieceTable& table = *FullPieceTable();
  table.DocumentModel()->AddAndExecuteHistoryItem(
      std::make_unique<TdxRichEditAutoCorrectHistoryItem>(&table, FRule));
  const String old = table.GetPlainText(FLogPosition, FLength);
  const size_t common = std::min(old.size(), FText.size());
  size_t prefix = 0;
  while (prefix < common && old[prefix] == FText[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < common - prefix && old[old.size() - 1 - suffix] == FText[FText.size() - 1 - suffix])
    ++suffix;
  const int32_t from = FLogPosition + static_cast<int32_t>(prefix);
  const auto oldLength = static_cast<int32_t>(old.size() - prefix - suffix);
  const String text = FText.substr(prefix, FText.size() - prefix - suffix);
  if (oldLength == static_cast<int32_t>(text.size())) {
    // As many characters in as out (a change of case): each run keeps its own part.
    int32_t at = from;
    while (at < from + oldLength) {
      const TdxDocumentModelPosition position =
          TdxDocumentModelPosition::LogPositionToModelPosition(&table, at);
      const TdxTextRunBase* run = table.Runs()->GetItem(position.RunIndex());
      const int32_t piece = std::min(position.RunStartLogPosition() + run->Length(), from + oldLength) - at;
      ReplacePiece(table, at, piece, text.substr(static_cast<size_t>(at - from), static_cast<size_t>(piece)),
                   RunFormattingAt(table, at));
      at += piece;
    }
    return;
  }
  // Text added with nothing taken away continues the character before it.
  const int32_t lender = oldLength == 0 && from > FLogPosition ? from - 1 : from;
  ReplacePiece(table, from, oldLength, text, RunFormattingAt(table, lender));
}

void ApplyAutoCorrect(TdxPieceTable& APieceTable, int32_t ALogPosition, int32_t ALength, const String& AText,
                      std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> ARule) {
  TdxPieceTableApplyAutoCorrectCommand(&APieceTable, ALogPosition, ALength, AText, std::move(ARule))
      .Execute();
}
