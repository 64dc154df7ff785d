#include "richedit/fields/FieldUpdater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Variant.h"
#include "platform/text/Case.h"
#include "richedit/fields/GeneralFieldFormatter.h"
#include "richedit/fields/NumericFieldFormatter.h"
#include "richedit/model/DocumentHistory.h"
#include "richedit/model/Field.h"
#include "richedit/model/HistoryItem.h"
#include "richedit/model/SimplePieceTable.h"

namespace field_updater_detail {

TdxFieldNumberFormatting::TFormatter& Formatter() {
  static TdxFieldNumberFormatting::TFormatter formatter;
  return formatter;
}

// SEQ: "\r" and "\s" take a number, the others stand alone.
class TdxSequenceSwitchRules : public IdxFieldSwitchRules {
 public:
  bool IsSwitchWithArgument(const String& ASwitch) const override {
    return ASwitch == u"\\r" || ASwitch == u"\\s";
  }
};

class TdxNoSwitchArguments : public IdxFieldSwitchRules {
 public:
  bool IsSwitchWithArgument(const String&) const override { return false; }
};

TdxFieldScanner MakeScanner(const TdxSimplePieceTable& APieceTable, const TdxField& AField) {
  return TdxFieldScanner(TdxFieldCodeText::FromField(APieceTable, AField));
}

// The fields whose parent is AField and which lie between AFirst and ALast (run indices), in
// collection order. Descendants come right before their ancestor in the collection.
std::vector<TdxField*> DirectChildren(const TdxSimplePieceTable& APieceTable, const TdxField& AField,
                                      int32_t AFirst, int32_t ALast) {
  std::vector<TdxField*> result;
  const TdxFieldCollectionBase& fields = APieceTable.Fields();
  for (int32_t i = AField.Index() - 1; i >= 0 && fields[i]->LastRunIndex() > AField.FirstRunIndex(); --i) {
    TdxField* child = fields[i];
    if (child->Parent() == &AField && child->FirstRunIndex() >= AFirst && child->LastRunIndex() <= ALast)
      result.push_back(child);
  }
  std::reverse(result.begin(), result.end());
  return result;
}

bool IsRunFormattingKeyword(const String& AKeyword) {
  String upper;
  for (const Char c : AKeyword) upper += platform::text::ToUpper(c);
  return upper == u"MERGEFORMAT" || upper == u"MERGEFORMATINET" || upper == u"CHARFORMAT";
}

}  // namespace field_updater_detail

using namespace field_updater_detail;

// Number formatting

void TdxFieldNumberFormatting::Register(TFormatter AFormatter) { Formatter() = std::move(AFormatter); }

String TdxFieldNumberFormatting::Format(double AValue, const TdxInstructionCollection& AInstructions) {
  if (Formatter()) return Formatter()(AValue, AInstructions);
  // The "\#" picture first, then each "\*" keyword in code order on the text so far; the
  // run-formatting keywords shape runs, not text.
  const std::optional<String> picture = AInstructions.GetString(u"#");
  String text = TdxNumericFieldFormatter().Format(AValue, picture.value_or(String()), picture.has_value());
  const TdxGeneralFieldFormatter general;
  for (const String& keyword : AInstructions.GetStringArray(u"*"))
    if (!IsRunFormattingKeyword(keyword)) text = general.Format(platform::Variant(AValue), text, keyword);
  return text;
}

// Sequences

std::optional<int32_t> TdxSequentialFieldManager::GetNumber(const TdxField& AField) {
  if (FCountedFields != FPieceTable.Fields().Count()) ClearCounters();
  FCountedFields = FPieceTable.Fields().Count();
  // Counting goes on from where it stopped, so a field is read after the fields before it were
  // updated, and a whole pass reads each field once.
  if (AField.Index() >= FNextIndex) CountUpTo(AField.Index());
  const auto found = FNumbers.find(&AField);
  return found == FNumbers.end() ? std::nullopt : found->second;
}

void TdxSequentialFieldManager::ClearCounters() {
  FNumbers.clear();
  FCounters.clear();
  FNextIndex = 0;
}

void TdxSequentialFieldManager::CountUpTo(int32_t ALastIndex) {
  const TdxFieldCollectionBase& fields = FPieceTable.Fields();
  for (; FNextIndex <= ALastIndex && FNextIndex < fields.Count(); ++FNextIndex) {
    const TdxField* field = fields[FNextIndex];
    TdxFieldScanner scanner = MakeScanner(FPieceTable, *field);
    if (scanner.Scan()->Value() != u"SEQ") continue;
    const TdxInstructionCollection instructions = ParseFieldInstructions(scanner, TdxSequenceSwitchRules());
    const String identifier = instructions.GetArgumentAsString(0);
    if (identifier.empty()) {
      FNumbers.emplace(field, std::nullopt);
      continue;
    }
    int32_t& counter = FCounters[identifier];
    int64_t reset = 0;
    const std::optional<String> resetText = instructions.GetString(u"r");
    if (resetText && platform::TryStrToInt64(*resetText, reset) && reset > INT32_MIN && reset <= INT32_MAX)
      counter = static_cast<int32_t>(reset);
    else if (!instructions.GetBool(u"c"))
      counter = counter == INT32_MAX ? counter : counter + 1;
    FNumbers.emplace(field, counter);
  }
}

// Updater

TdxFieldUpdater::TdxFieldUpdater(TdxSimplePieceTable& APieceTable)
    : FPieceTable(APieceTable), FSequences(APieceTable) {}

std::optional<String> TdxFieldUpdater::CalculateField(const TdxField& AField,
                                                      TdxUpdateFieldOperationType AUpdateType) {
  if (AField.Locked() || AField.DisableUpdate()) return std::nullopt;
  TdxFieldScanner scanner = MakeScanner(FPieceTable, AField);
  const TdxTokenPtr first = scanner.Scan();
  // A formula or an equation is shown as it was calculated when it was written.
  if (KindOf(*first) == TdxTokenKind::Equal || KindOf(*first) == TdxTokenKind::EqFieldType)
    return std::nullopt;
  if (first->Value() == u"SEQ") {
    if (AUpdateType != TdxUpdateFieldOperationType::Normal) return std::nullopt;
    const TdxInstructionCollection instructions = ParseFieldInstructions(scanner, TdxSequenceSwitchRules());
    const std::optional<int32_t> number = FSequences.GetNumber(AField);
    if (!number) return String();
    // A hidden number still shows when a "\*" keyword other than the run-formatting ones asks.
    bool formatted = false;
    for (const String& keyword : instructions.GetStringArray(u"*"))
      formatted = formatted || !IsRunFormattingKeyword(keyword);
    if (instructions.GetBool(u"h") && !formatted) return String();
    return TdxFieldNumberFormatting::Format(*number, instructions);
  }
  return std::nullopt;
}

bool TdxFieldUpdater::ReplaceResult(TdxField* AField, const String& AText) {
  const TdxFieldRunInterval& result = AField->Result();
  const bool unchanged =
      AText.empty() ? result.Start() == result.End()
                    : result.End() == result.Start() + 1 && FPieceTable.GetRunText(result.Start()) == AText;
  if (unchanged && !AField->IsCodeView()) return false;
  TdxDocumentHistory* history = FPieceTable.DocumentModel()->History();
  const int32_t level = history->TransactionLevel();
  const int32_t before = history->CurrentIndex();
  try {
    TdxHistoryTransaction::Run(history, [&] { FPieceTable.ReplaceFieldResultText(AField, AText); });
  } catch (...) {
    // Take the partial change back so the old result stays; inside a caller's transaction the
    // caller's own failure handling owns the items.
    if (level == 0 && history->CurrentIndex() > before) {
      TdxHistoryItem* item = history->GetItem(history->CurrentIndex());
      item->Undo();
      history->Withdraw(item);
    }
    throw;
  }
  return true;
}

bool TdxFieldUpdater::UpdateOne(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) {
  try {
    const std::optional<String> text = CalculateField(*AField, AUpdateType);
    if (!text) return false;
    return ReplaceResult(AField, *text);
  } catch (const std::exception&) {
    return false;  // the field keeps its old result
  }
}

int32_t TdxFieldUpdater::UpdateField(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) {
  if (!AField || AField->DisableUpdate()) return 0;
  struct TFrame {
    TdxField* Field;
    bool Calculated;
  };
  int32_t updated = 0;
  std::vector<TFrame> stack{{AField, false}};
  FPieceTable.DocumentModel()->RunInUpdate([&] {
    while (!stack.empty()) {
      const TFrame frame = stack.back();
      stack.pop_back();
      TdxField* field = frame.Field;
      if (!frame.Calculated) {
        // The field itself comes back once the fields of its code are done.
        stack.push_back({field, true});
        const std::vector<TdxField*> children =
            DirectChildren(FPieceTable, *field, field->Code().Start(), field->Code().End());
        for (auto it = children.rbegin(); it != children.rend(); ++it)
          if (!(*it)->DisableUpdate()) stack.push_back({*it, false});
        continue;
      }
      if (UpdateOne(field, AUpdateType)) ++updated;
      const std::vector<TdxField*> children =
          DirectChildren(FPieceTable, *field, field->Result().Start(), field->Result().End());
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->DisableUpdate()) stack.push_back({*it, false});
    }
  });
  return updated;
}

int32_t TdxFieldUpdater::UpdateFields(TdxUpdateFieldOperationType AUpdateType) {
  int32_t updated = 0;
  FPieceTable.DocumentModel()->RunInUpdate([&] {
    // Top-level fields in document order; a replaced result never removes a top-level field.
    std::vector<TdxField*> topLevel;
    const TdxFieldCollectionBase& fields = FPieceTable.Fields();
    for (int32_t i = 0; i < fields.Count(); ++i)
      if (!fields[i]->Parent()) topLevel.push_back(fields[i]);
    for (TdxField* field : topLevel) updated += UpdateField(field, AUpdateType);
  });
  return updated;
}
