#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetHistory.h"

class TdxSpreadSheetCustomConditionalFormatting;
class TdxSpreadSheetTableView;

// What the sheet keeps of a conditional-formatting rule: the areas it applies to. The kinds of
// rules with their conditions and looks derive from it in the view layer.
class TdxSpreadSheetConditionalFormattingCustomRule {
 public:
  explicit TdxSpreadSheetConditionalFormattingCustomRule(TdxSpreadSheetCustomConditionalFormatting* AOwner)
      : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetConditionalFormattingCustomRule() = default;

  TdxSpreadSheetCustomConditionalFormatting* Owner() const { return FOwner; }
  int32_t Index() const;
  const std::vector<TRect>& Areas() const { return FAreas; }
  void SetAreas(std::vector<TRect> AAreas);

 private:
  friend class TdxSpreadSheetCustomConditionalFormatting;
  friend class TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand;
  TdxSpreadSheetCustomConditionalFormatting* FOwner;  // not owned
  std::vector<TRect> FAreas;
};

// The conditional-formatting rules of a worksheet in priority order. Their areas follow inserted,
// deleted and moved cells; each change of a rule and each rule that goes is recorded for undo.
class TdxSpreadSheetCustomConditionalFormatting {
 public:
  explicit TdxSpreadSheetCustomConditionalFormatting(TdxSpreadSheetTableView* AOwner) : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetCustomConditionalFormatting() = default;

  TdxSpreadSheetTableView* Owner() const { return FOwner; }
  int32_t Count() const { return static_cast<int32_t>(FRules.size()); }
  TdxSpreadSheetConditionalFormattingCustomRule* Rules(int32_t AIndex) const;
  // A rule over the areas, at the end.
  TdxSpreadSheetConditionalFormattingCustomRule* Add(std::vector<TRect> AAreas);
  // Frees the rule (recorded for undo).
  void Delete(TdxSpreadSheetConditionalFormattingCustomRule* ARule);
  void Clear();

  // Areas that cross the border of AArea are cut along it: the part inside stays in its slot,
  // the parts outside are appended (left, right, above, below).
  void SplitAreas(const TRect& AArea);
  // The areas meeting AMovableArea follow a shift of its content by (ADeltaX, ADeltaY); with
  // AKeepStart (a delete) a near edge on the region's own edge stays. A rule left without areas
  // goes.
  void ShiftAreas(const TRect& AMovableArea, int32_t ADeltaX, int32_t ADeltaY, bool AKeepStart);
  // The areas lying inside ASource move by the offset (cells moved as a block).
  void MoveAreas(const TRect& ASource, int32_t ADeltaX, int32_t ADeltaY);

 private:
  friend class TdxSpreadSheetConditionalFormattingCustomRule;
  friend class TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand;
  friend class TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand;
  void RecordChange(TdxSpreadSheetConditionalFormattingCustomRule* ARule);
  std::unique_ptr<TdxSpreadSheetConditionalFormattingCustomRule> Extract(
      TdxSpreadSheetConditionalFormattingCustomRule* ARule);

  TdxSpreadSheetTableView* FOwner;  // not owned
  std::vector<std::unique_ptr<TdxSpreadSheetConditionalFormattingCustomRule>> FRules;
};

// Keeps a rule's areas; undo and redo exchange them with the live rule's.
class TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand
    : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand(
      TdxSpreadSheetConditionalFormattingCustomRule* ARule)
      : FList(ARule->Owner()), FIndex(ARule->Index()), FAreas(ARule->Areas()) {}
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  TdxSpreadSheetCustomConditionalFormatting* FList;  // not owned
  int32_t FIndex;
  std::vector<TRect> FAreas;
};

// Holds a freed rule; undo puts it back at its place, redo takes it away again.
class TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand
    : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand(
      TdxSpreadSheetCustomConditionalFormatting* AList, int32_t AIndex,
      std::unique_ptr<TdxSpreadSheetConditionalFormattingCustomRule> ARule)
      : FList(AList), FIndex(AIndex), FRule(std::move(ARule)) {}
  void Undo() override;
  void Redo() override;

 private:
  TdxSpreadSheetCustomConditionalFormatting* FList;  // not owned
  int32_t FIndex;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingCustomRule> FRule;
};
