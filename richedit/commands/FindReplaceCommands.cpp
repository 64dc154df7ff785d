#include "richedit/commands/FindReplaceCommands.h"

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/SearchMatchers.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

constexpr int32_t kDefaultGuaranteedRegexLength = 128;

String ScopeFirstSentence(const TdxSearchCompleteEventArgs& AArgs) {
  switch (AArgs.SearchScope()) {
    case TdxSearchScope::SelectedText:
      return platform::GetResourceString(&sdxRichEditExceptionSearchInSelectionComplete);
    case TdxSearchScope::BelowSelectedText:
      if (AArgs.Direction() == TdxRichEditSearchDirection::Forward)
        return platform::GetResourceString(&sdxRichEditExceptionSearchInForwardDirectionComplete);
      break;
    case TdxSearchScope::AboveSelectedText:
      if (AArgs.Direction() == TdxRichEditSearchDirection::Backward)
        return platform::GetResourceString(&sdxRichEditExceptionSearchInBackwardDirectionComplete);
      break;
    default:
      break;
  }
  return String();
}

String ScopeQuestion(const TdxSearchCompleteEventArgs& AArgs) {
  switch (AArgs.SearchScope()) {
    case TdxSearchScope::SelectedText:
      return platform::GetResourceString(&sdxRichEditExceptionContinueSearchInRemainderQuestion);
    case TdxSearchScope::BelowSelectedText:
      if (AArgs.Direction() == TdxRichEditSearchDirection::Forward)
        return platform::GetResourceString(&sdxRichEditExceptionContinueSearchFromBeginningQuestion);
      break;
    case TdxSearchScope::AboveSelectedText:
      if (AArgs.Direction() == TdxRichEditSearchDirection::Backward)
        return platform::GetResourceString(&sdxRichEditExceptionContinueSearchFromEndQuestion);
      break;
    default:
      break;
  }
  return String();
}

String NotFoundText(const TdxSearchCompleteEventArgs& AArgs) {
  if (AArgs.MatchCount() <= 0) return platform::GetResourceString(&sdxRichEditExceptionSearchItemNotFound);
  return String();
}

String ReplaceAllValue(const TdxSearchCompleteEventArgs& AArgs) {
  if (AArgs.MatchCount() <= 0) return NotFoundText(AArgs);
  return platform::Format(platform::GetResourceString(&sdxRichEditExceptionReplacementsCount),
                          {platform::IntToStr(AArgs.ReplaceCount())});
}

String Question(const TdxSearchCompleteEventArgs& AArgs, const String& AValue) {
  return platform::Format(ScopeFirstSentence(AArgs) + u" %s " + ScopeQuestion(AArgs), {AValue});
}

String CompleteMessage(const String& AValue) {
  return platform::Format(platform::GetResourceString(&sdxRichEditExceptionSearchComplete) + u" %s",
                          {AValue});
}

}  // namespace

String CreateFindQuestion(const TdxSearchCompleteEventArgs& AArgs) {
  return Question(AArgs, NotFoundText(AArgs));
}
String CreateReplaceAllQuestion(const TdxSearchCompleteEventArgs& AArgs) {
  return Question(AArgs, ReplaceAllValue(AArgs));
}
String CreateFindCompleteMessage(const TdxSearchCompleteEventArgs& AArgs) {
  return CompleteMessage(NotFoundText(AArgs));
}
String CreateReplaceAllCompleteMessage(const TdxSearchCompleteEventArgs& AArgs) {
  return CompleteMessage(ReplaceAllValue(AArgs));
}

String ReplacementInCaseOf(const String& AFound, const String& AReplacement) {
  using namespace platform::text;
  int32_t letters = 0;
  bool firstIsCapital = false;
  bool anySmall = false;
  for (size_t i = 0; i < AFound.size(); ++i) {
    if (!IsLetter(AFound, i)) continue;
    if (letters++ == 0) firstIsCapital = IsUpper(AFound, i);
    if (!IsUpper(AFound, i)) anySmall = true;
  }
  if (letters == 0 || !firstIsCapital) return AReplacement;
  if (letters > 1 && !anySmall) return AnsiUpperCase(AReplacement);
  // (Case mapping keeps the length in UTF-16 units, so the first letter maps in place.)
  String result = AReplacement;
  for (size_t i = 0; i < result.size(); ++i)
    if (IsLetter(result, i)) {
      const size_t length = i + 1 < result.size() && IsHighSurrogate(result[i]) ? 2 : 1;
      result.replace(i, length, AnsiUpperCase(StringView(result).substr(i, length)));
      break;
    }
  return result;
}

// ---------------------------------------------------------------------------------------------

TdxSearchParameters* TdxSearchCommandSupport::SearchParameters(const TdxRichEditCommand& ACommand) {
  return ACommand.GetDocumentModel()->SearchParameters();
}

TdxSearchContext* TdxSearchCommandSupport::SearchContext(const TdxRichEditCommand& ACommand) {
  return ACommand.GetDocumentModel()->SearchContext();
}

std::unique_ptr<TdxTextSearchProvider> TdxSearchCommandSupport::CreateProvider(
    const TdxRichEditCommand& ACommand, TdxRichEditSearchDirection ADirection) {
  int32_t guaranteed = kDefaultGuaranteedRegexLength;
  if (IdxInnerControl* inner = ACommand.GetInnerControl())
    if (TdxRichEditControlOptionsBase* options = inner->Options())
      if (TdxDocumentSearchOptions* search = options->Search())
        guaranteed = search->RegExResultMaxGuaranteedLength();
  TdxPieceTable* pieceTable = ACommand.GetActivePieceTable();
  if (ADirection == TdxRichEditSearchDirection::Forward)
    return std::make_unique<TdxTextSearchForwardProvider>(pieceTable, SearchContext(ACommand),
                                                          SearchParameters(ACommand), guaranteed);
  return std::make_unique<TdxTextSearchBackwardProvider>(pieceTable, SearchContext(ACommand),
                                                         SearchParameters(ACommand), guaranteed);
}

bool TdxSearchCommandSupport::NotifySearchComplete(const TdxRichEditCommand& ACommand) {
  const TdxSearchParameters* parameters = SearchParameters(ACommand);
  std::unique_ptr<TdxSearchCompleteEventArgs> args =
      SearchContext(ACommand)->CreateEventArgs(parameters->SearchString(), parameters->ReplaceString());
  if (IdxInnerControl* inner = ACommand.GetInnerControl()) inner->RaiseSearchComplete(*args);
  return !args->EntireDocument() && args->Continue();
}

// ---------------------------------------------------------------------------------------------
// Find

void TdxFindAndSelectCoreCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetChecked(false);
  AState.SetEnabled(GetDocumentModel() != nullptr && !SearchParameters(*this)->SearchString().empty());
  AState.SetVisible(true);
}

std::unique_ptr<TdxRunInfo> TdxFindAndSelectCoreCommandBase::FindNext() {
  return CreateProvider(*this, Direction())->FindNextPosition();
}

void TdxFindAndSelectCoreCommandBase::ChangeSelection(TdxSelection& ASelection) {
  if (SearchParameters(*this)->SearchString().empty()) return;
  for (;;) {
    if (std::unique_ptr<TdxRunInfo> found = FindNext()) {
      ASelection.ClearMultiSelection();
      ASelection.SetStart(found->Start().LogPosition());
      ASelection.SetEnd(found->End().LogPosition());
      return;
    }
    if (!NotifySearchComplete(*this)) return;
  }
}

void TdxEndSearchCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetChecked(false);
  AState.SetEnabled(GetDocumentModel() != nullptr && SearchContext(*this)->EndOfSearch());
  AState.SetVisible(true);
}

void TdxEndSearchCoreCommand::ChangeSelection(TdxSelection& ASelection) {
  const TdxSearchContext* context = SearchContext(*this);
  ASelection.ClearMultiSelection();
  ASelection.SetStart(context->StartSelection());
  ASelection.SetEnd(context->EndSelection());
}

void TdxBeginReplaceAllCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetChecked(false);
  AState.SetEnabled(GetDocumentModel() != nullptr && SearchContext(*this)->StartOfSearch());
  AState.SetVisible(true);
}

void TdxBeginReplaceAllCoreCommand::ChangeSelection(TdxSelection& ASelection) {
  const int32_t end = ASelection.NormalizedEnd();
  ASelection.ClearMultiSelection();
  ASelection.SetStart(end);
  ASelection.SetEnd(end);
}

// ---------------------------------------------------------------------------------------------
// Replace

bool TdxReplaceCoreCommand::CanReplace() const {
  const TdxSelection* selection = DocumentSelection();
  const TdxSearchParameters* parameters = SearchParameters(*this);
  if (!selection || selection->Length() == 0 || parameters->SearchString().empty() || !CanEditSelection())
    return false;
  if (!SearchContext(*this)->StartOfSearch()) return true;
  if (parameters->UseRegularExpression()) return false;
  // At the start of a search the selection counts as a match when it holds the search string,
  // in any letter case.
  const String& pattern = parameters->SearchString();
  const int32_t length = static_cast<int32_t>(pattern.size());
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxBufferedDocumentCharacterIteratorForward iterator(pieceTable, selection->NormalizedStart(),
                                                       pieceTable->DocumentEndLogPosition());
  iterator.AppendBuffer(length);
  if (!iterator.IsCharacterExist(length - 1)) return false;
  if (iterator.LogPositionOf(length - 1) + 1 != selection->NormalizedEnd()) return false;
  for (int32_t i = 0; i < length; ++i)
    if (!iterator.Compare(i, pattern[static_cast<size_t>(i)], true)) return false;
  return true;
}

void TdxReplaceCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetChecked(false);
  AState.SetEnabled(IsEditable() && CanReplace());
  AState.SetVisible(true);
}

void TdxReplaceCoreCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  const TdxSelection* selection = DocumentSelection();
  Replace(selection->NormalizedStart(), selection->Length());
  EnsureCaretVisible();
}

void TdxReplaceCoreCommand::Replace(int32_t APosition, int32_t ALength) {
  ReplaceIn(*GetActivePieceTable(), APosition, ALength, SearchContext(*this)->MatchInfo());
}

void TdxReplaceCoreCommand::ReplaceIn(TdxPieceTable& APieceTable, int32_t APosition, int32_t ALength,
                                      const TdxBufferedRegexSearchResult* AMatch) {
  const TdxSearchParameters* parameters = SearchParameters(*this);
  TdxSearchContext* context = SearchContext(*this);
  String text = parameters->ReplaceString();
  if (AMatch && parameters->UseRegularExpression())
    text = AMatch->RegEx()->Expand(AMatch->Match(), AMatch->Input(), parameters->ReplaceString());
  // A search that ignores case finds "Report" at a sentence's start and "REPORT" in a heading:
  // the replacement takes the case of what it replaces (same length, so the search's next start
  // after the replacement stays right).
  if (!parameters->CaseSensitive())
    text = ReplacementInCaseOf(APieceTable.GetPlainText(APosition, ALength), text);
  if (text.find_first_of(u"\r\n") != String::npos)
    APieceTable.ReplaceTextWithMultilineText(APosition, ALength, text);
  else
    APieceTable.ReplaceText(APosition, ALength, text);
  context->SetReplaceCount(context->ReplaceCount() + 1);
}

TdxReplaceAllCoreCommand::TdxReplaceAllCoreCommand(IdxRichEditControl* AControl)
    : TdxRichEditMenuItemSimpleCommand(AControl),
      FInnerReplaceCommand(std::make_unique<TdxReplaceCoreCommand>(AControl)) {}

void TdxReplaceAllCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetChecked(false);
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
}

bool TdxReplaceAllCoreCommand::CanReplaceRange(int32_t AStart, int32_t ALength) const {
  if (!GetDocumentModel()->IsDocumentProtectionEnabled()) return true;
  return GetActivePieceTable()->CanEditRangeLength(AStart, ALength);
}

void TdxReplaceAllCoreCommand::ExecuteCore() {
  if (SearchParameters(*this)->SearchString().empty()) return;
  // One transaction: one undo puts back everything the replace-all changed.
  TdxHistoryTransaction::Run(GetDocumentModel()->History(), [this] {
    bool otherStoriesDone = false;
    do {
      ReplaceAllCore();
      // The whole document is more than its main text: once that has been searched to the end
      // (not a selection only, nor a part the user chose not to go on into), the headers,
      // footers, text boxes and notes get the same replacement before the count is told.
      TdxDocumentModel* model = GetDocumentModel();
      if (!otherStoriesDone && SearchContext(*this)->EndOfSearch() &&
          GetActivePieceTable() == model->MainPieceTable()) {
        otherStoriesDone = true;
        ReplaceInOtherStories();
      }
    } while (NotifySearchComplete(*this));
  });
}

void TdxReplaceAllCoreCommand::ReplaceInOtherStories() {
  TdxDocumentModel* model = GetDocumentModel();
  const TdxSearchParameters* parameters = SearchParameters(*this);
  TdxSearchContext* context = SearchContext(*this);
  int32_t guaranteed = kDefaultGuaranteedRegexLength;
  if (IdxInnerControl* inner = GetInnerControl())
    if (TdxRichEditControlOptionsBase* options = inner->Options())
      if (TdxDocumentSearchOptions* search = options->Search())
        guaranteed = search->RegExResultMaxGuaranteedLength();
  BeginControlUpdate();
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        for (TdxCustomPieceTable* story : model->GetPieceTables(false)) {
          auto* table = dynamic_cast<TdxPieceTable*>(story);
          if (table == nullptr || story == model->MainPieceTable()) continue;
          int32_t start = 0;
          while (start < table->DocumentEndLogPosition()) {
            std::unique_ptr<TdxSearchStrategy> strategy;
            if (parameters->UseRegularExpression())
              strategy = std::make_unique<TdxTextSearchByRegexForwardStrategy>(table, guaranteed);
            else
              strategy = std::make_unique<TdxTextSearchByStringForwardStrategy>(table);
            const std::unique_ptr<TdxSearchResult> found =
                strategy->Match(parameters->SearchString(), parameters->SearchOptions(), start,
                                table->DocumentEndLogPosition());
            if (!found->Success()) break;
            const int32_t at = found->Value()->Start().LogPosition();
            const int32_t length = found->Value()->End().LogPosition() - at;
            context->SetMatchCount(context->MatchCount() + 1);
            // An empty match replaces nothing; a protected one is counted and left as it is.
            if (length <= 0 ||
                (model->IsDocumentProtectionEnabled() && !table->CanEditRangeLength(at, length))) {
              start = std::max(at + length, start + 1);
              continue;
            }
            const int32_t endBefore = table->DocumentEndLogPosition();
            const auto* regex = dynamic_cast<const TdxRegexSearchResult*>(found.get());
            FInnerReplaceCommand->ReplaceIn(*table, at, length, regex ? regex->MatchInfo() : nullptr);
            // On after the replacement: what it brought in is not searched again.
            start = at + length + (table->DocumentEndLogPosition() - endBefore);
          }
        }
      },
      [this, model] {
        model->EndUpdate();
        EndControlUpdate();
      });
}

void TdxReplaceAllCoreCommand::ReplaceAllCore() {
  BeginControlUpdate();
  TdxDocumentModel* model = GetDocumentModel();
  model->BeginUpdate();
  platform::TryFinally(
      [this] {
        std::unique_ptr<TdxTextSearchProvider> provider = CreateProvider(*this, Direction());
        TdxSearchContext* context = SearchContext(*this);
        while (std::unique_ptr<TdxRunInfo> found = provider->FindNextPosition()) {
          const int32_t start = found->Start().LogPosition();
          const int32_t length = found->End().LogPosition() - start;
          if (length > 0 && CanReplaceRange(start, length)) {
            FInnerReplaceCommand->Replace(start, length);
          } else if (Direction() == TdxRichEditSearchDirection::Forward) {
            // Nothing was inserted: the search goes on after the match, not after a replacement
            // that was never made.
            context->SetStartAt(length > 0 ? start + length : provider->NextVisiblePosition(start));
          }
        }
      },
      [this, model] {
        model->EndUpdate();
        EndControlUpdate();
      });
}

// ---------------------------------------------------------------------------------------------
// Outer commands

void TdxSearchCommandBase::CreateCommands() {
  AddSearchCommands();
  Commands().Add(std::make_unique<TdxEndSearchCoreCommand>(RichEditControl()));
}

std::unique_ptr<TdxCommand> TdxSearchCommandBase::CreateSearchCoreCommand() const {
  if (Direction() == TdxRichEditSearchDirection::Forward)
    return std::make_unique<TdxFindAndSelectForwardCoreCommand>(RichEditControl());
  return std::make_unique<TdxFindAndSelectBackwardCoreCommand>(RichEditControl());
}

void TdxSearchCommandBase::ForceExecute(IdxCommandUIState& AState) {
  TdxSearchContext* context = GetDocumentModel()->SearchContext();
  context->BeginSearch(Action(), Direction());
  platform::TryFinally([this, &AState] { TdxMultiCommand::ForceExecute(AState); },
                       [context] { context->EndSearch(); });
}

void TdxFindAndSelectForwardCommand::AddSearchCommands() { Commands().Add(CreateSearchCoreCommand()); }

void TdxReplaceForwardCommand::AddSearchCommands() {
  Commands().Add(std::make_unique<TdxReplaceCoreCommand>(RichEditControl()));
  Commands().Add(CreateSearchCoreCommand());
}

void TdxReplaceAllForwardCommand::AddSearchCommands() {
  Commands().Add(std::make_unique<TdxBeginReplaceAllCoreCommand>(RichEditControl()));
  if (Direction() == TdxRichEditSearchDirection::Forward)
    Commands().Add(std::make_unique<TdxReplaceAllForwardCoreCommand>(RichEditControl()));
  else
    Commands().Add(std::make_unique<TdxReplaceAllBackwardCoreCommand>(RichEditControl()));
}

// ---------------------------------------------------------------------------------------------
// Class values

namespace {

template <typename TCommand>
TdxCommandClass MakeInternalSearchCommandClass(TdxRichEditCommandId AId) {
  return MakeCommandClass<TCommand>(AId, &sdxRichEditCommandSearchInternalError,
                                    &sdxRichEditCommandSearchInternalError);
}

}  // namespace

#define OFFICE_SEARCH_CORE_CLASS(TClass, AId)                                        \
  const TdxCommandClass& TClass::ClassInfo() {                                       \
    static const TdxCommandClass info = MakeInternalSearchCommandClass<TClass>(AId); \
    return info;                                                                     \
  }

OFFICE_SEARCH_CORE_CLASS(TdxFindAndSelectForwardCoreCommand, TdxRichEditCommandId::None)
OFFICE_SEARCH_CORE_CLASS(TdxFindAndSelectBackwardCoreCommand, TdxRichEditCommandId::None)
OFFICE_SEARCH_CORE_CLASS(TdxEndSearchCoreCommand, TdxRichEditCommandId::None)
OFFICE_SEARCH_CORE_CLASS(TdxBeginReplaceAllCoreCommand, TdxRichEditCommandId::None)
OFFICE_SEARCH_CORE_CLASS(TdxReplaceCoreCommand, TdxRichEditCommandId::None)
OFFICE_SEARCH_CORE_CLASS(TdxReplaceAllForwardCoreCommand, TdxRichEditCommandId::ReplaceAllForward)
OFFICE_SEARCH_CORE_CLASS(TdxReplaceAllBackwardCoreCommand, TdxRichEditCommandId::None)

#undef OFFICE_SEARCH_CORE_CLASS

const TdxCommandClass& TdxFindAndSelectForwardCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxFindAndSelectForwardCommand>(
      TdxRichEditCommandId::FindForward, &sdxRichEditCommandFindAndSelectForwardMenuCaption,
      &sdxRichEditCommandFindAndSelectForwardDescription);
  return info;
}

const TdxCommandClass& TdxFindAndSelectBackwardCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxFindAndSelectBackwardCommand>(
      TdxRichEditCommandId::FindBackward, &sdxRichEditCommandFindAndSelectBackwardMenuCaption,
      &sdxRichEditCommandFindAndSelectBackwardDescription);
  return info;
}

const TdxCommandClass& TdxReplaceForwardCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxReplaceForwardCommand>(
      TdxRichEditCommandId::ReplaceForward, &sdxRichEditCommandReplaceForwardMenuCaption,
      &sdxRichEditCommandReplaceForwardDescription);
  return info;
}

const TdxCommandClass& TdxReplaceBackwardCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxReplaceBackwardCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandReplaceBackwardMenuCaption,
      &sdxRichEditCommandReplaceBackwardDescription);
  return info;
}

const TdxCommandClass& TdxReplaceAllForwardCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxReplaceAllForwardCommand>(
      TdxRichEditCommandId::ReplaceAllForward, &sdxRichEditCommandReplaceAllForwardDescription,
      &sdxRichEditCommandReplaceAllForwardDescription);
  return info;
}

const TdxCommandClass& TdxReplaceAllBackwardCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxReplaceAllBackwardCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandReplaceAllBackwardMenuCaption,
      &sdxRichEditCommandReplaceAllBackwardDescription);
  return info;
}

void RegisterSearchCommands() {
  for (const TdxCommandClass* commandClass :
       {&TdxFindAndSelectForwardCommand::ClassInfo(), &TdxFindAndSelectBackwardCommand::ClassInfo(),
        &TdxReplaceForwardCommand::ClassInfo(), &TdxReplaceAllForwardCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
