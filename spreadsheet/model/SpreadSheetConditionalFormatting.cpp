#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"

#include <algorithm>
#include <limits>

#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

bool Inside(const TRect& G, const TRect& M) {
  return G.Left >= M.Left && G.Top >= M.Top && G.Right <= M.Right && G.Bottom <= M.Bottom;
}

}  // namespace

int32_t TdxSpreadSheetConditionalFormattingCustomRule::Index() const {
  for (int32_t i = 0; i < FOwner->Count(); ++i)
    if (FOwner->Rules(i) == this) return i;
  return -1;
}

void TdxSpreadSheetConditionalFormattingCustomRule::SetAreas(std::vector<TRect> AAreas) {
  if (AAreas == FAreas) return;
  FOwner->RecordChange(this);
  FAreas = std::move(AAreas);
  FOwner->Owner()->AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

TdxSpreadSheetConditionalFormattingCustomRule* TdxSpreadSheetCustomConditionalFormatting::Rules(
    int32_t AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FRules[static_cast<size_t>(AIndex)].get() : nullptr;
}

TdxSpreadSheetConditionalFormattingCustomRule* TdxSpreadSheetCustomConditionalFormatting::Add(
    std::vector<TRect> AAreas) {
  auto rule = std::make_unique<TdxSpreadSheetConditionalFormattingCustomRule>(this);
  rule->FAreas = std::move(AAreas);
  FRules.push_back(std::move(rule));
  return FRules.back().get();
}

void TdxSpreadSheetCustomConditionalFormatting::RecordChange(
    TdxSpreadSheetConditionalFormattingCustomRule* ARule) {
  TdxSpreadSheetHistory* history = FOwner->GetHistory();
  if (history != nullptr && history->CanAddCommand())
    history->AddCommand(std::make_unique<TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand>(ARule));
}

std::unique_ptr<TdxSpreadSheetConditionalFormattingCustomRule>
TdxSpreadSheetCustomConditionalFormatting::Extract(TdxSpreadSheetConditionalFormattingCustomRule* ARule) {
  const int32_t index = ARule != nullptr ? ARule->Index() : -1;
  if (index < 0) return nullptr;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingCustomRule> result =
      std::move(FRules[static_cast<size_t>(index)]);
  FRules.erase(FRules.begin() + index);
  return result;
}

void TdxSpreadSheetCustomConditionalFormatting::Delete(TdxSpreadSheetConditionalFormattingCustomRule* ARule) {
  const int32_t index = ARule != nullptr ? ARule->Index() : -1;
  if (index < 0) return;
  std::unique_ptr<TdxSpreadSheetConditionalFormattingCustomRule> rule = Extract(ARule);
  TdxSpreadSheetHistory* history = FOwner->GetHistory();
  if (history != nullptr && history->CanAddCommand())
    history->AddCommand(std::make_unique<TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand>(
        this, index, std::move(rule)));
  FOwner->AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

void TdxSpreadSheetCustomConditionalFormatting::Clear() {
  for (int32_t i = Count() - 1; i >= 0; --i) Delete(Rules(i));
}

void TdxSpreadSheetCustomConditionalFormatting::SplitAreas(const TRect& AArea) {
  for (int32_t r = Count() - 1; r >= 0; --r) {
    TdxSpreadSheetConditionalFormattingCustomRule* rule = Rules(r);
    std::vector<TRect> areas = rule->Areas();
    bool changed = false;
    for (size_t k = areas.size(); k-- > 0;) {
      const TRect g = areas[k];
      TRect i;
      if (Inside(g, AArea) || !dxSpreadSheetIntersects(g, AArea, i)) continue;
      changed = true;
      areas[k] = i;
      for (const TRect& part :
           {TRect{g.Left, g.Top, i.Left - 1, g.Bottom}, TRect{i.Right + 1, g.Top, g.Right, g.Bottom},
            TRect{i.Left, g.Top, i.Right, i.Top - 1}, TRect{i.Left, i.Bottom + 1, i.Right, g.Bottom}})
        if (dxSpreadSheetIsValidArea(part)) areas.push_back(part);
    }
    if (changed) rule->SetAreas(std::move(areas));
  }
}

void TdxSpreadSheetCustomConditionalFormatting::ShiftAreas(const TRect& M, int32_t DX, int32_t DY,
                                                           bool AKeepStart) {
  for (int32_t r = Count() - 1; r >= 0; --r) {
    TdxSpreadSheetConditionalFormattingCustomRule* rule = Rules(r);
    std::vector<TRect> areas = rule->Areas();
    bool changed = false;
    for (size_t k = areas.size(); k-- > 0;) {
      const TRect g = areas[k];
      TRect overlap;
      if (!dxSpreadSheetIntersects(g, M, overlap)) continue;
      int64_t left = g.Left, top = g.Top, right = g.Right, bottom = g.Bottom;
      const bool wholeRows = g.Left <= 0 && g.Right > dxSpreadSheetMaxColumnIndex - 1;
      const bool wholeColumns = g.Top <= 0 && g.Bottom > dxSpreadSheetMaxRowIndex - 1;
      if (!wholeRows && g.Top >= M.Top && g.Bottom <= M.Bottom && DX != 0) {
        right += DX;
        if (M.Left < g.Left || (g.Left == M.Left && !AKeepStart)) left = std::max<int64_t>(0, left + DX);
      }
      if (!wholeColumns && g.Left >= M.Left && g.Right <= M.Right && DY != 0) {
        bottom += DY;
        if (M.Top < g.Top || (g.Top == M.Top && !AKeepStart)) top = std::max<int64_t>(0, top + DY);
      }
      changed = true;
      if (left > right || top > bottom) {
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      auto clamp = [](int64_t AValue) {
        return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, kMaxInt));
      };
      const TRect shifted =
          dxSpreadSheetNormalizeAndClampArea(TRect{clamp(left), clamp(top), clamp(right), clamp(bottom)});
      if (dxSpreadSheetIsValidArea(shifted))
        areas[k] = shifted;
      else
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (!changed) continue;
    if (areas.empty())
      Delete(rule);
    else
      rule->SetAreas(std::move(areas));
  }
}

void TdxSpreadSheetCustomConditionalFormatting::MoveAreas(const TRect& ASource, int32_t ADeltaX,
                                                          int32_t ADeltaY) {
  for (int32_t r = Count() - 1; r >= 0; --r) {
    TdxSpreadSheetConditionalFormattingCustomRule* rule = Rules(r);
    std::vector<TRect> areas = rule->Areas();
    bool changed = false;
    for (TRect& g : areas)
      if (Inside(g, ASource)) {
        g = TRect{g.Left + ADeltaX, g.Top + ADeltaY, g.Right + ADeltaX, g.Bottom + ADeltaY};
        changed = true;
      }
    if (changed) rule->SetAreas(std::move(areas));
  }
}

void TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand::Exchange() {
  TdxSpreadSheetConditionalFormattingCustomRule* rule = FList->Rules(FIndex);
  if (rule == nullptr) return;
  std::swap(rule->FAreas, FAreas);
  FList->Owner()->AddChanges({TdxSpreadSheetChange::sscLayout});
}

void TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand::Undo() {
  if (!FRule) return;
  const int32_t index = std::clamp(FIndex, 0, FList->Count());
  FList->FRules.insert(FList->FRules.begin() + index, std::move(FRule));
}

void TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand::Redo() {
  if (FRule) return;
  FRule = FList->Extract(FList->Rules(FIndex));
}
