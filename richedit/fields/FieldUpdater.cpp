#include "richedit/fields/FieldUpdater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/TryFinally.h"
#include "platform/core/Variant.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/fields/GeneralFieldFormatter.h"
#include "richedit/fields/NumericFieldFormatter.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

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

TdxFieldScanner MakeScanner(const TdxSimplePieceTable& APieceTable, const TdxField& AField) {
  return TdxFieldScanner(TdxFieldCodeText::FromField(APieceTable, AField));
}

// The fields whose parent is AField and which lie between AFirst and ALast (run indices), in
// collection order.
std::vector<TdxField*> DirectChildren(const TdxSimplePieceTable& APieceTable, const TdxField& AField,
                                      int32_t AFirst, int32_t ALast) {
  return DirectChildFields(APieceTable.Fields(), AField, AFirst, ALast);
}

bool IsRunFormattingKeyword(const String& AKeyword) {
  String upper;
  for (const Char c : AKeyword) upper += platform::text::ToUpper(c);
  return upper == u"MERGEFORMAT" || upper == u"MERGEFORMATINET" || upper == u"CHARFORMAT";
}

}  // namespace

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

int32_t TdxFieldPageOrdinals::PageOf(const TdxField& AField) {
  const std::shared_ptr<IdxPageNumberService> service =
      FPieceTable.DocumentModel()->GetService<IdxPageNumberService>();
  if (!service) return -1;
  if (!FFound) {
    FFound = true;
    // Every field's start in one walk of the runs, then one layout for all of them.
    TdxRunLogPositions positions(FPieceTable);
    const TdxFieldCollectionBase& fields = FPieceTable.Fields();
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const TdxField& field = *fields[i];
      FPages[field.Serial()] = service->GetPageOrdinal(FPieceTable, positions.Of(field.FirstRunIndex()));
    }
  }
  const auto found = FPages.find(AField.Serial());
  if (found != FPages.end()) return found->second;
  return service->GetPageOrdinal(FPieceTable, FPieceTable.GetRunLogPosition(AField.FirstRunIndex()));
}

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

namespace {

// A one-run result replaced by new text in place: the run points at the new characters in the
// text buffer, so the run list and every field's run indices stay as they are. Keeps a pass of
// updates over many fields linear.
class TdxFieldResultRunTextHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxFieldResultRunTextHistoryItem(TdxSimplePieceTable* APieceTable, int32_t AParagraphIndex,
                                   int32_t ARunIndex, int32_t ANewStartIndex, int32_t ANewLength)
      : TdxRichEditHistoryItem(APieceTable),
        FParagraphIndex(AParagraphIndex),
        FRunIndex(ARunIndex),
        FOtherStartIndex(ANewStartIndex),
        FOtherLength(ANewLength) {}

 protected:
  void RedoCore() override { Swap(); }
  void UndoCore() override { Swap(); }

 private:
  void Swap() {
    TdxSimplePieceTable* pieceTable = PieceTable();
    TdxTextRunBase* run = pieceTable->Runs()->GetItem(FRunIndex);
    const int32_t start = run->StartIndex();
    const int32_t length = run->Length();
    run->SetStartIndex(FOtherStartIndex);
    run->SetLength(FOtherLength);
    const int32_t delta = FOtherLength - length;
    FOtherStartIndex = start;
    FOtherLength = length;
    if (delta > 0) pieceTable->OnRunMerged(pieceTable, FParagraphIndex, FRunIndex, delta);
    if (delta < 0) pieceTable->OnRunUnmerged(pieceTable, FParagraphIndex, FRunIndex, delta);
    pieceTable->ApplyChanges(TdxDocumentModelChangeType::InsertText, FRunIndex, FRunIndex);
  }

  int32_t FParagraphIndex;
  int32_t FRunIndex;
  int32_t FOtherStartIndex;  // the characters the run does not show now
  int32_t FOtherLength;
};

void CopyRunFormatting(const TdxTextRunBase& ASource, TdxTextRunBase& ATarget) {
  ATarget.CharacterProperties()->CopyFrom(*ASource.CharacterProperties());
  ATarget.SetCharacterStyleIndex(ASource.CharacterStyleIndex());
}

// The first run of the code that holds a character other than white space; -1 for a blank code.
int32_t CodeFormattingRun(const TdxSimplePieceTable& APieceTable, const TdxField& AField) {
  for (int32_t i = AField.Code().Start() + 1; i < AField.Code().End(); ++i) {
    const TdxRunBase* run = APieceTable.Runs()->GetItem(i);
    if (dynamic_cast<const TdxFieldCodeStartRun*>(run) || dynamic_cast<const TdxFieldCodeEndRun*>(run) ||
        dynamic_cast<const TdxFieldResultEndRun*>(run))
      continue;
    for (const Char c : APieceTable.GetRunText(i))
      if (!TdxFieldScanner::IsWhiteSpace(c)) return i;
  }
  return -1;
}

// Splits the runs at both ends of the range first.
void ApplyRunFormattingToRange(TdxSimplePieceTable& APieceTable, int32_t ASourceRun, int32_t AStart,
                               int32_t ALength) {
  if (ASourceRun < 0 || ALength <= 0) return;
  const std::unique_ptr<TdxRunInfo> info = APieceTable.ObtainAffectedRunInfo(AStart, ALength);
  const TdxTextRunBase& source = *APieceTable.Runs()->GetItem(ASourceRun);
  for (int32_t r = info->Start().RunIndex(); r <= info->End().RunIndex(); ++r)
    CopyRunFormatting(source, *APieceTable.Runs()->GetItem(r));
}

// The first of the runs before AEnd that hold its last ALength characters whole; -1 where a run
// holds characters on both sides of where they start (it must be split) or there are fewer.
int32_t FirstRunOfLengthBefore(const TdxSimplePieceTable& APieceTable, int32_t AEnd, int32_t ALength) {
  int32_t first = AEnd;
  for (int32_t left = ALength; left > 0; --first) {
    if (first == 0) return -1;
    left -= APieceTable.Runs()->GetItem(first - 1)->Length();
    if (left < 0) return -1;
  }
  return first;
}

// The characters of a log range with the runs they lie in.
std::vector<std::pair<Char, int32_t>> RangeCharacters(TdxSimplePieceTable& APieceTable, int32_t AStart,
                                                      int32_t ALength) {
  std::vector<std::pair<Char, int32_t>> result;
  if (ALength <= 0) return result;
  const std::unique_ptr<TdxRunInfo> info = APieceTable.ObtainAffectedRunInfo(AStart, ALength);
  for (int32_t r = info->Start().RunIndex(); r <= info->End().RunIndex(); ++r) {
    const int32_t runStart = APieceTable.GetRunLogPosition(r);
    const String text = APieceTable.GetRunText(r);
    for (int32_t k = 0; k < static_cast<int32_t>(text.size()); ++k)
      if (runStart + k >= AStart && runStart + k < AStart + ALength)
        result.emplace_back(text[static_cast<size_t>(k)], r);
  }
  return result;
}

bool IsGroupWordChar(Char AChar) {
  return platform::text::IsLetterOrDigit(AChar) || AChar == u'+' || AChar == u'-' || AChar == u',' ||
         AChar == u'\'';
}

// Offsets where the character groups of a text begin: a word, a stretch of white space, or any
// other single character.
std::vector<int32_t> GroupStarts(const std::vector<std::pair<Char, int32_t>>& AChars) {
  std::vector<int32_t> result;
  const int32_t count = static_cast<int32_t>(AChars.size());
  for (int32_t i = 0; i < count;) {
    result.push_back(i);
    const Char c = AChars[static_cast<size_t>(i)].first;
    ++i;
    if (IsGroupWordChar(c)) {
      while (i < count && IsGroupWordChar(AChars[static_cast<size_t>(i)].first)) ++i;
    } else if (TdxFieldScanner::IsWhiteSpace(c)) {
      while (i < count && TdxFieldScanner::IsWhiteSpace(AChars[static_cast<size_t>(i)].first)) ++i;
    }
  }
  return result;
}

// MERGEFORMAT: the n-th character group of the new text [ANewStart, ANewStart + ANewLength)
// takes the formatting of the run where the n-th group of the old result begins; groups beyond
// the old result's take the code's formatting.
void CopyMergeFormatCharacters(TdxSimplePieceTable& APieceTable, int32_t AOldStart, int32_t AOldLength,
                               int32_t ANewStart, int32_t ANewLength, int32_t ACodeRun) {
  const std::vector<std::pair<Char, int32_t>> oldChars = RangeCharacters(APieceTable, AOldStart, AOldLength);
  std::vector<int32_t> sources;
  for (const int32_t start : GroupStarts(oldChars))
    sources.push_back(oldChars[static_cast<size_t>(start)].second);
  const std::vector<std::pair<Char, int32_t>> newChars = RangeCharacters(APieceTable, ANewStart, ANewLength);
  std::vector<int32_t> groups = GroupStarts(newChars);
  groups.push_back(ANewLength);
  // The old result lies before the new text, so splitting the new runs at the group bounds keeps
  // the sources' indices.
  for (size_t g = 0; g + 1 < groups.size(); ++g) {
    const int32_t start = ANewStart + groups[g];
    const int32_t length = groups[g + 1] - groups[g];
    if (g >= sources.size()) {
      ApplyRunFormattingToRange(APieceTable, ACodeRun, start, ANewStart + ANewLength - start);
      break;
    }
    ApplyRunFormattingToRange(APieceTable, sources[g], start, length);
  }
}

bool IsPlainTextRun(const TdxRunBase& ARun) { return typeid(ARun) == typeid(TdxTextRun); }

bool HasControlCharacters(const String& AText) {
  for (const Char c : AText)
    if (c < u' ') return true;
  return false;
}

}  // namespace

TdxFieldUpdater::TdxFieldUpdater(TdxSimplePieceTable& APieceTable)
    : FPieceTable(APieceTable), FSequences(APieceTable), FPages(APieceTable), FRunPositions(APieceTable) {}

TdxMailMergeDataMode TdxFieldUpdater::MailMergeDataMode() const {
  if (FMailMergeDataMode) return *FMailMergeDataMode;
  auto* model = dynamic_cast<TdxDocumentModel*>(FPieceTable.DocumentModel());
  return model ? GetMailMergeDataMode(*model) : TdxMailMergeDataMode::None;
}

const TdxFieldUpdateOnLoadOptions* TdxFieldUpdater::UpdateOnLoadOptions() const {
  const std::shared_ptr<TdxFieldCalculatorService> service =
      std::dynamic_pointer_cast<TdxFieldCalculatorService>(
          FPieceTable.DocumentModel()->GetService<IdxFieldCalculatorService>());
  return service ? service->UpdateOnLoadOptions() : nullptr;
}

TdxFieldCalculationContext TdxFieldUpdater::Context(const TdxField& AField) {
  return TdxFieldCalculationContext{&FPieceTable, &AField,        MailMergeDataMode(),
                                    &FSequences,  &FRunPositions, &FPages};
}

std::optional<String> TdxFieldUpdater::CalculateField(const TdxField& AField,
                                                      TdxUpdateFieldOperationType AUpdateType) {
  if (AField.DisableUpdate()) return std::nullopt;
  BeginPass();
  const platform::ScopeExit endPass([this] { EndPass(); });
  std::unique_ptr<TdxCalculatedFieldBase> prepared = TakePreparedField(AField, AUpdateType);
  if (!prepared)
    prepared = TdxFieldCalculatorService::PrepareField(FPieceTable, AField, AUpdateType,
                                                       UpdateOnLoadOptions(), &FRunPositions);
  std::optional<TdxCalculateFieldResult> result = TdxFieldCalculatorService::CalculateField(
      Context(AField), AUpdateType, UpdateOnLoadOptions(), std::move(prepared));
  if (!result || !result->UpdateTypes.Contains(AUpdateType) ||
      result->Value->Options().Contains(TdxFieldResultOption::KeepOldResult) ||
      result->Value->Options().Contains(TdxFieldResultOption::HyperlinkField))
    return std::nullopt;
  if (result->Value->IsDocumentModelValue()) return result->Value->Content()->GetText();
  return result->Value->Text();
}

bool TdxFieldUpdater::InsertResult(TdxField* AField, TdxCalculatedFieldValue& AValue) {
  if (AValue.Options().Contains(TdxFieldResultOption::KeepOldResult)) return false;
  if (AValue.Options().Contains(TdxFieldResultOption::HyperlinkField)) {
    // The hyperlink keeps its result runs; it only shows them.
    if (!AField->IsCodeView()) return false;
    FPieceTable.ToggleFieldCodes(AField);
    return true;
  }
  return ReplaceResult(AField, AValue);
}

bool TdxFieldUpdater::ReplaceResult(TdxField* AField, TdxCalculatedFieldValue& AValue) {
  const TdxFieldRunInterval& result = AField->Result();
  const bool plain =
      !AValue.IsDocumentModelValue() && !AValue.Options().Contains(TdxFieldResultOption::MergeFormat);
  const String& text = AValue.Text();
  const bool unchanged = plain && ((text.empty() ? result.Start() == result.End()
                                                 : result.End() == result.Start() + 1 &&
                                                       FPieceTable.GetRunText(result.Start()) == text) ||
                                   RepeatsLastPass(*AField, text));
  if (unchanged && FPassResults && FLastPassResults) {
    const auto last = FLastPassResults->find(AField);
    if (last != FLastPassResults->end()) (*FPassResults)[AField] = last->second;
  }
  if (unchanged && !AField->IsCodeView()) return false;
  if (!unchanged && !TakeResultGrowth(*AField, AValue)) return false;
  if (!unchanged) {
    if (FPieceTable.IsHyperlinkField(AField)) FPieceTable.RemoveHyperlinkInfo(AField->Index());
    const bool codeView = AField->IsCodeView();
    AField->SetIsCodeView(false);  // the result is edited while the code is shown
    platform::TryFinally([&] { ReplaceResultCore(AField, AValue); },
                         [&] { AField->SetIsCodeView(codeView); });
    if (plain) RememberPlainResult(*AField, text);
  }
  // An updated field shows its result.
  if (AField->IsCodeView()) FPieceTable.ToggleFieldCodes(AField);
  return true;
}

void TdxFieldUpdater::ReplaceResultCore(TdxField* AField, TdxCalculatedFieldValue& AValue) {
  const TdxFieldResultOptions options = AValue.Options();
  const bool mergeFormat = options.Contains(TdxFieldResultOption::MergeFormat);
  const bool codeFormatting = !options.Contains(TdxFieldResultOption::DoNotApplyFieldCodeFormatting);
  const int32_t codeRun = CodeFormattingRun(FPieceTable, *AField);
  TdxFieldResultContent* content = AValue.Content();
  const String& text = AValue.Text();
  FPieceTable.SimpleDocumentModel()->ResetMerging();
  const int32_t first = AField->Result().Start();
  if (!content && !mergeFormat && !text.empty() && !HasControlCharacters(text) &&
      AField->Result().End() == first + 1 && IsPlainTextRun(*FPieceTable.Runs()->GetItem(first))) {
    TdxTextRunBase* run = FPieceTable.Runs()->GetItem(first);
    const int32_t startIndex = FPieceTable.TextBuffer().Length();
    FPieceTable.TextBuffer().Append(StringView(text));
    FPieceTable.DocumentModel()->AddAndExecuteHistoryItem(std::make_unique<TdxFieldResultRunTextHistoryItem>(
        &FPieceTable, run->Paragraph()->Index(), first, startIndex, static_cast<int32_t>(text.size())));
    if (codeFormatting && codeRun >= 0) CopyRunFormatting(*FPieceTable.Runs()->GetItem(codeRun), *run);
    return;
  }
  // The new result goes in after the old one, which is still there for MERGEFORMAT to read, and
  // the old one is deleted last. The positions come from the sums kept for the pass, which stand
  // before the result (UpdateOne cut them at its start): fields nested in one long paragraph
  // each walked half its runs for them.
  const int32_t oldEnd = AField->Result().End();
  const TdxRunBase* endMark = FPieceTable.Runs()->GetItem(oldEnd);
  const int32_t runsBefore = FPieceTable.Runs()->Count();
  const int32_t oldStart = FRunPositions.Of(first);
  const int32_t insertAt = FRunPositions.Of(oldEnd);
  // The runs from the result's start on move.
  FRunPositions.InvalidateFrom(first);
  int32_t length = 0;
  FPieceTable.SetKnownRunStart(insertAt, oldEnd);
  platform::TryFinally(
      [&] {
        if (content) {
          length = content->Insert(FPieceTable, insertAt);
        } else if (!text.empty()) {
          FPieceTable.InsertPlainText(insertAt, text);
          length = static_cast<int32_t>(text.size());
        }
      },
      [&] { FPieceTable.ForgetKnownRunStart(); });
  if (mergeFormat) {
    CopyMergeFormatCharacters(FPieceTable, oldStart, insertAt - oldStart, insertAt, length, codeRun);
  } else if (codeFormatting && codeRun >= 0 && length > 0) {
    // The new result ends where the end mark now starts: its runs are counted back from the mark
    // rather than sought from its position. A run that reaches in from before the result is split
    // on the way by positions.
    const int32_t endIndex = oldEnd + FPieceTable.Runs()->Count() - runsBefore;
    const int32_t firstNew =
        endIndex < FPieceTable.Runs()->Count() && FPieceTable.Runs()->GetItem(endIndex) == endMark
            ? FirstRunOfLengthBefore(FPieceTable, endIndex, length)
            : -1;
    if (firstNew >= 0) {
      const TdxTextRunBase& source = *FPieceTable.Runs()->GetItem(codeRun);
      for (int32_t r = firstNew; r < endIndex; ++r)
        CopyRunFormatting(source, *FPieceTable.Runs()->GetItem(r));
    } else {
      ApplyRunFormattingToRange(FPieceTable, codeRun, insertAt, length);
    }
  }
  if (insertAt > oldStart) FPieceTable.DeleteContent(oldStart, insertAt - oldStart);
}

size_t TdxFieldUpdater::ResultTextHash(const TdxField& AField) const {
  String text;
  for (int32_t i = AField.Result().Start(); i < AField.Result().End(); ++i) text += FPieceTable.GetRunText(i);
  return std::hash<String>{}(text);
}

bool TdxFieldUpdater::RepeatsLastPass(const TdxField& AField, const String& AText) const {
  if (!FLastPassResults) return false;
  const auto last = FLastPassResults->find(&AField);
  // The lengths first: only a result as long as the one put in is read.
  return last != FLastPassResults->end() && last->second.ValueHash == std::hash<String>{}(AText) &&
         last->second.ResultLength == AField.GetResultLength(FPieceTable) &&
         last->second.ResultHash == ResultTextHash(AField);
}

void TdxFieldUpdater::RememberPlainResult(const TdxField& AField, const String& AText) {
  if (!FPassResults) return;
  (*FPassResults)[&AField] =
      TPlainResult{std::hash<String>{}(AText), AField.GetResultLength(FPieceTable), ResultTextHash(AField)};
}

bool TdxFieldUpdater::UpdateOne(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) {
  TdxDocumentHistory* history = FPieceTable.DocumentModel()->History();
  const int32_t level = history->TransactionLevel();
  const int32_t before = history->CurrentIndex();
  try {
    return TdxHistoryTransaction::Run(history, [&] {
      std::optional<TdxCalculateFieldResult> result = TdxFieldCalculatorService::CalculateField(
          Context(*AField), AUpdateType, UpdateOnLoadOptions(), TakePreparedField(*AField, AUpdateType));
      if (!result || !result->UpdateTypes.Contains(AUpdateType)) return false;
      // A new result moves the runs from its start on; those before it stay where they were.
      FRunPositions.InvalidateFrom(AField->Result().Start());
      return InsertResult(AField, *result->Value);
    });
  } catch (const std::exception&) {
    FRunPositions.Invalidate();
    // Take the partial change back so the old result stays; inside a caller's transaction the
    // caller's own failure handling owns the items.
    if (level == 0 && history->CurrentIndex() > before) {
      TdxHistoryItem* item = history->GetItem(history->CurrentIndex());
      item->Undo();
      history->Withdraw(item);
    }
    return false;
  }
}

bool TdxFieldUpdater::TakeResultGrowth(const TdxField& AField, const TdxCalculatedFieldValue& AValue) {
  const TdxFieldResultContent* content = AValue.Content();
  const int64_t length =
      static_cast<int64_t>(content != nullptr ? content->GetText().size() : AValue.Text().size());
  return FPieceTable.DocumentModel()->FieldResultGrowth().Take(length - AField.GetResultLength(FPieceTable));
}

void TdxFieldUpdater::BeginPass() {
  // The document may have changed since the last pass.
  if (FPassDepth++ == 0) {
    FSequences.ClearCounters();
    FPages.Clear();
    FRunPositions.Invalidate();
  }
}

void TdxFieldUpdater::EndPass() {
  if (--FPassDepth == 0) FPreparedFields.clear();
}

String TdxFieldUpdater::CodeOf(const TdxField& AField) const {
  const TdxFieldCodeText code = TdxFieldCodeText::FromField(FPieceTable, AField, &FRunPositions);
  String result;
  result.reserve(static_cast<size_t>(code.Count()));
  for (int32_t i = 0; i < code.Count(); ++i) result += code.CharAt(i);
  return result;
}

std::unique_ptr<TdxCalculatedFieldBase> TdxFieldUpdater::TakePreparedField(
    const TdxField& AField, TdxUpdateFieldOperationType AUpdateType) {
  const auto found = FPreparedFields.find(&AField);
  if (found == FPreparedFields.end()) return nullptr;
  TPreparedField prepared = std::move(found->second);
  FPreparedFields.erase(found);
  if (prepared.Code == CodeOf(AField)) return std::move(prepared.Field);
  return TdxFieldCalculatorService::PrepareField(FPieceTable, AField, AUpdateType, UpdateOnLoadOptions(),
                                                 &FRunPositions);
}

void TdxFieldUpdater::PrepareFieldUpdate(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) {
  if (!AField || AField->DisableUpdate()) return;
  std::unique_ptr<TdxCalculatedFieldBase> prepared = TdxFieldCalculatorService::PrepareField(
      FPieceTable, *AField, AUpdateType, UpdateOnLoadOptions(), &FRunPositions);
  if (!prepared) {
    FPreparedFields.erase(AField);
    return;
  }
  FPreparedFields[AField] = TPreparedField{std::move(prepared), CodeOf(*AField)};
}

void TdxFieldUpdater::PrepareFieldAndNestedFields(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) {
  if (!AField) return;
  const TdxFieldCollectionBase& fields = FPieceTable.Fields();
  if (AField->Index() < 0 || AField->Index() >= fields.Count() || fields[AField->Index()] != AField)
    TdxRichEditExceptions::RaiseInternalError();
  // The collection is ordered by last run index: the fields nested in AField stand right before
  // it, and inner fields before the fields that hold them.
  int32_t first = AField->Index();
  while (first > 0 && fields[first - 1]->LastRunIndex() >= AField->FirstRunIndex()) --first;
  for (int32_t i = first; i < AField->Index(); ++i) PrepareFieldUpdate(fields[i], AUpdateType);
  PrepareFieldUpdate(AField, AUpdateType);
}

void TdxFieldUpdater::PrepareFieldsCore(const std::vector<TdxField*>& AFieldsToUpdate,
                                        TdxUpdateFieldOperationType AUpdateType) {
  for (TdxField* field : AFieldsToUpdate) PrepareFieldAndNestedFields(field, AUpdateType);
}

int32_t TdxFieldUpdater::UpdateFieldsCore(const std::vector<TdxField*>& AFieldsToUpdate,
                                          TdxUpdateFieldOperationType AUpdateType) {
  int32_t updated = 0;
  BeginPass();
  const platform::ScopeExit endPass([this] { EndPass(); });
  const TdxFieldResultGrowthScope growth(*FPieceTable.DocumentModel());
  FPieceTable.DocumentModel()->RunInUpdate([&] {
    for (TdxField* field : AFieldsToUpdate) updated += UpdateFieldRecursive(field, AUpdateType);
  });
  return updated;
}

int32_t TdxFieldUpdater::UpdateField(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) {
  if (!AField || AField->DisableUpdate()) return 0;
  int32_t updated = 0;
  BeginPass();
  const platform::ScopeExit endPass([this] { EndPass(); });
  const TdxFieldResultGrowthScope growth(*FPieceTable.DocumentModel());
  FPieceTable.DocumentModel()->RunInUpdate([&] {
    PrepareFieldAndNestedFields(AField, AUpdateType);
    updated = UpdateFieldRecursive(AField, AUpdateType);
  });
  return updated;
}

int32_t TdxFieldUpdater::UpdateFieldRecursive(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) {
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
      // The fields of the new result, except page references, which need the whole layout.
      const std::vector<TdxField*> children =
          DirectChildren(FPieceTable, *field, field->Result().Start(), field->Result().End());
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->DisableUpdate()) continue;
        const std::unique_ptr<TdxCalculatedFieldBase> parsed =
            TdxFieldCalculatorService::ParseField(FPieceTable, **it, &FRunPositions);
        if (parsed && !dynamic_cast<const TdxPageRefField*>(parsed.get())) stack.push_back({*it, false});
      }
    }
  });
  return updated;
}

int32_t TdxFieldUpdater::UpdateFields(const std::vector<TdxField*>& AFields, TdxField* AParent,
                                      TdxUpdateFieldOperationType AUpdateType) {
  std::vector<TdxField*> fieldsToUpdate;
  for (TdxField* field : AFields)
    if (field->Parent() == AParent) fieldsToUpdate.push_back(field);
  int32_t updated = 0;
  BeginPass();
  const platform::ScopeExit endPass([this] { EndPass(); });
  const TdxFieldResultGrowthScope growth(*FPieceTable.DocumentModel());
  // Every field is prepared before the first one is recalculated, so that the fields that need
  // the whole document (tables of contents, page references) see it as it was.
  FPieceTable.DocumentModel()->RunInUpdate([&] {
    PrepareFieldsCore(fieldsToUpdate, AUpdateType);
    updated = UpdateFieldsCore(fieldsToUpdate, AUpdateType);
  });
  return updated;
}

int32_t TdxFieldUpdater::UpdateFields(TdxUpdateFieldOperationType AUpdateType) {
  // Without a field there is nothing to update, and no pass to repeat: a large document loaded
  // without fields would otherwise have its whole text gathered twice only to compare it.
  if (FPieceTable.Fields().Count() == 0) return 0;
  const auto text = [this] {
    String result;
    for (int32_t i = 0; i < FPieceTable.Runs()->Count(); ++i) result += FPieceTable.GetRunText(i);
    return result;
  };
  int32_t updated = 0;
  // Every pass counts toward one growth: a pass that repeats cannot add the limit again.
  const TdxFieldResultGrowthScope growth(*FPieceTable.DocumentModel());
  // A pass after the first leaves a plain text result that the pass before put in as it is where
  // it comes out the same: a document variable of 80,000 lines was put in twice at each load.
  TPlainResults lastPass, thisPass;
  const TPlainResults* const outerLast = FLastPassResults;
  TPlainResults* const outerThis = FPassResults;
  const platform::ScopeExit restore([&] {
    FLastPassResults = outerLast;
    FPassResults = outerThis;
  });
  FPieceTable.DocumentModel()->RunInUpdate([&] {
    String before = text();
    for (int32_t pass = 0; pass < MaxUpdatePasses; ++pass) {
      thisPass.clear();
      FLastPassResults = pass > 0 ? &lastPass : nullptr;
      FPassResults = &thisPass;
      // Top-level fields in document order; a replaced result never removes a top-level field.
      std::vector<TdxField*> topLevel;
      const TdxFieldCollectionBase& fields = FPieceTable.Fields();
      for (int32_t i = 0; i < fields.Count(); ++i)
        if (!fields[i]->Parent()) topLevel.push_back(fields[i]);
      const int32_t changed = UpdateFields(topLevel, nullptr, AUpdateType);
      if (pass == 0) updated = changed;
      std::swap(lastPass, thisPass);
      String after = text();
      if (after == before) break;
      before = std::move(after);
    }
  });
  return updated;
}
