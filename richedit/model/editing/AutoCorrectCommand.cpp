#include "richedit/model/editing/AutoCorrectCommand.h"

#include <memory>
#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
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

void TdxPieceTableApplyAutoCorrectCommand::EditCore() {
  TdxPieceTable& table = *FullPieceTable();
  table.DocumentModel()->AddAndExecuteHistoryItem(
      std::make_unique<TdxRichEditAutoCorrectHistoryItem>(&table, FRule));
  if (FLength > 0) TdxPieceTableDeleteTextCommand(&table, FLogPosition, FLength).Execute();
  if (!FText.empty()) table.InsertPlainText(FLogPosition, FText);
}

void ApplyAutoCorrect(TdxPieceTable& APieceTable, int32_t ALogPosition, int32_t ALength, const String& AText,
                      std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> ARule) {
  TdxPieceTableApplyAutoCorrectCommand(&APieceTable, ALogPosition, ALength, AText, std::move(ARule))
      .Execute();
}
