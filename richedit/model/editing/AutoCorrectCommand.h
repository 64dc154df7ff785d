#pragma once

// An auto-correct replacement as one undoable step.

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/editing/SpellChecker.h"

// The first item of a replacement: undoing it tells the rule that made the correction.
class TdxRichEditAutoCorrectHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxRichEditAutoCorrectHistoryItem(TdxSimplePieceTable* APieceTable,
                                    std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> ARule)
      : TdxRichEditHistoryItem(APieceTable), FRule(std::move(ARule)) {}

 protected:
  void UndoCore() override {
    if (FRule) FRule->CorrectionUndone();
  }
  void RedoCore() override {}

 private:
  std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> FRule;
};

// Replaces ALength characters at ALogPosition by AText: the rule's item, the deletion and the
// plain-text insertion in one transaction.
class TdxPieceTableApplyAutoCorrectCommand : public TdxPieceTableCommand {
 public:
  TdxPieceTableApplyAutoCorrectCommand(TdxPieceTable* APieceTable, int32_t ALogPosition, int32_t ALength,
                                       const String& AText,
                                       std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> ARule);

 protected:
  void ComputeTarget() override {}
  void ReportChangesBefore() override {}
  void ReportChangesAfter() override {}
  void EditCore() override;

 private:
  int32_t FLength;
  int32_t FLogPosition;
  String FText;
  std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> FRule;
};

void ApplyAutoCorrect(TdxPieceTable& APieceTable, int32_t ALogPosition, int32_t ALength, const String& AText,
                      std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> ARule);
