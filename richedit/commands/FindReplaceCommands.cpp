#include "richedit/commands/FindReplaceCommands.h"

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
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
  const TdxSearchParameters* parameters = SearchParameters(*this);
  TdxSearchContext* context = SearchContext(*this);
  String text = parameters->ReplaceString();
  if (const TdxBufferedRegexSearchResult* info = context->MatchInfo();
      info && parameters->UseRegularExpression())
    text = info->RegEx()->Expand(info->Match(), info->Input(), parameters->ReplaceString());
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (text.find_first_of(u"\r\n") != String::npos)
    pieceTable->ReplaceTextWithMultilineText(APosition, ALength, text);
  else
    pieceTable->ReplaceText(APosition, ALength, text);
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
    do {
      ReplaceAllCore();
    } while (NotifySearchComplete(*this));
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
