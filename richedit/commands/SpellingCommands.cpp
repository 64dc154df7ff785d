#include "richedit/commands/SpellingCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RichEditPopupMenu.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/AutoCorrectLists.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/view/CommandUIState.h"

namespace {

bool IsBlank(Char AChar) { return AChar == u' ' || AChar == u'\t' || AChar == 0x00A0; }

}  // namespace

// ---------------------------------------------------------------------------------------------

std::shared_ptr<IdxSpellChecker3> TdxSpellCheckerCommandBase::GetSpellCheckerInstance() const {
  return TdxSpellCheckerInstance::CurrentSpellChecker3();
}

void TdxSpellCheckerCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsEditable() && GetSpellCheckerInstance() != nullptr && IsSpellingCommandEnabled());
  AState.SetVisible(true);
}

TdxMisspelledInterval* TdxSpellCheckerCommandBase::FindMisspelledInterval() const {
  const TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxSelection* selection = DocumentSelection();
  if (!pieceTable || !selection || !pieceTable->SpellCheckerManager()) return nullptr;
  return pieceTable->SpellCheckerManager()->MisspelledIntervals().FindInterval(selection->NormalizedStart());
}

String TdxSpellCheckerCommandBase::GetMisspelledWord(const TdxMisspelledInterval& AInterval) const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const TdxVisibleTextFilterBase* filter = pieceTable->VisibleTextFilter();
  const auto start =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, AInterval.NormalizedStart());
  const auto end =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, AInterval.NormalizedEnd());
  return pieceTable->GetFilteredPlainText(start, end,
                                          [filter](int32_t ARun) { return filter->IsRunVisible(ARun); });
}

bool TdxSpellCheckerCommandBase::CanEditInterval(const TdxMisspelledInterval& AInterval) const {
  return GetActivePieceTable()->CanEditRange(AInterval.NormalizedStart(), AInterval.NormalizedEnd());
}

// ---------------------------------------------------------------------------------------------

String TdxReplaceMisspellingCommand::GetObjectMenuCaption() const {
  return FSuggestion.empty() ? GetMenuCaption() : FSuggestion;
}

bool TdxReplaceMisspellingCommand::IsSpellingCommandEnabled() {
  const TdxMisspelledInterval* interval = FindMisspelledInterval();
  if (!interval || interval->ErrorType() != TdxSpellingError::seMisspelling || !CanEditInterval(*interval))
    return false;
  return !FSuggestion.empty() ||
         !GetSpellCheckerInstance()->GetSuggestions(GetMisspelledWord(*interval)).empty();
}

void TdxReplaceMisspellingCommand::ForceExecute(IdxCommandUIState& AState) {
  if (FSuggestion.empty())
    if (const TdxMisspelledInterval* interval = FindMisspelledInterval())
      if (auto checker = GetSpellCheckerInstance()) {
        const std::vector<String> suggestions = checker->GetSuggestions(GetMisspelledWord(*interval));
        if (!suggestions.empty()) FSuggestion = suggestions.front();
      }
  TdxSpellCheckerCommandBase::ForceExecute(AState);
}

void TdxReplaceMisspellingCommand::ReplaceWord(const TdxMisspelledInterval& AInterval) {
  TdxDocumentModel* model = GetDocumentModel();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  const int32_t start = AInterval.NormalizedStart();
  const int32_t length = AInterval.NormalizedEnd() - start;
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        if (pieceTable->GetPlainText(start, length) != FSuggestion)
          pieceTable->ReplaceText(start, length, FSuggestion);
        TdxSelection* selection = DocumentSelection();
        selection->ClearMultiSelection();
        selection->SetStart(start + static_cast<int32_t>(FSuggestion.size()));
        selection->SetEnd(selection->Start());
      },
      [model] { model->EndUpdate(); });
}

void TdxReplaceMisspellingCommand::ExecuteCore() {
  if (const TdxMisspelledInterval* interval = FindMisspelledInterval()) ReplaceWord(*interval);
}

void TdxAutoCorrectMisspellingCommand::ExecuteCore() {
  const TdxMisspelledInterval* interval = FindMisspelledInterval();
  if (!interval) return;
  const String word = GetActivePieceTable()->GetPlainText(interval->NormalizedStart(), interval->Length());
  ReplaceWord(*interval);
  if (auto checker = GetSpellCheckerInstance())
    if (const TdxSpellCheckerCustomAutoCorrectOptions* options = checker->AutoCorrectOptions())
      options->Replacements().Add(word, FSuggestion);
}

// ---------------------------------------------------------------------------------------------

bool TdxIgnoreMisspellingCommand::IsSpellingCommandEnabled() { return FindMisspelledInterval() != nullptr; }

void TdxIgnoreMisspellingCommand::ExecuteCore() {
  const TdxMisspelledInterval* interval = FindMisspelledInterval();
  if (!interval) return;
  GetSpellCheckerInstance()->AddToIgnoreOnceList(
      ControlKey(), GetMisspelledWord(*interval),
      TdxSpellCheckerIntegerPosition::Create(interval->NormalizedStart()),
      TdxSpellCheckerIntegerPosition::Create(interval->NormalizedEnd()));
}

bool TdxIgnoreAllMisspellingsCommand::IsSpellingCommandEnabled() {
  const TdxMisspelledInterval* interval = FindMisspelledInterval();
  return interval && interval->ErrorType() == TdxSpellingError::seMisspelling;
}

void TdxIgnoreAllMisspellingsCommand::ExecuteCore() {
  TdxMisspelledInterval* interval = FindMisspelledInterval();
  if (!interval) return;
  const std::unique_ptr<TdxMisspelledInterval> taken =
      GetActivePieceTable()->SpellCheckerManager()->MisspelledIntervals().Extract(interval);
  GetSpellCheckerInstance()->AddWordToIgnoreList(GetMisspelledWord(*taken));
}

bool TdxAddWordToDictionaryCommand::IsSpellingCommandEnabled() {
  const TdxMisspelledInterval* interval = FindMisspelledInterval();
  return interval && interval->ErrorType() == TdxSpellingError::seMisspelling &&
         GetSpellCheckerInstance()->HasEnabledUserDictionary();
}

void TdxAddWordToDictionaryCommand::ExecuteCore() {
  if (const TdxMisspelledInterval* interval = FindMisspelledInterval())
    GetSpellCheckerInstance()->AddWordToUserDictionary(GetMisspelledWord(*interval));
}

bool TdxDeleteRepeatedWordCommand::IsSpellingCommandEnabled() {
  const TdxMisspelledInterval* interval = FindMisspelledInterval();
  return interval && interval->ErrorType() == TdxSpellingError::seRepeating && CanEditInterval(*interval);
}

void TdxDeleteRepeatedWordCommand::ExecuteCore() {
  const TdxMisspelledInterval* interval = FindMisspelledInterval();
  if (!interval) return;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  int32_t start = interval->NormalizedStart();
  int32_t end = interval->NormalizedEnd();
  // The blanks before the word go with it; at a paragraph start, those after it.
  const int32_t paragraphStart =
      pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(start))->LogPosition();
  while (start > paragraphStart && IsBlank(pieceTable->GetPlainText(start - 1, 1)[0])) --start;
  if (start == interval->NormalizedStart()) {
    const int32_t docEnd = pieceTable->DocumentEndLogPosition();
    while (end < docEnd && IsBlank(pieceTable->GetPlainText(end, 1)[0])) ++end;
  }
  TdxDocumentModel* model = GetDocumentModel();
  TdxHistoryTransaction::Run(model->History(), [&] {
    model->BeginUpdate();
    platform::TryFinally([&] { pieceTable->DeleteContent(start, end - start, false); },
                         [model] { model->EndUpdate(); });
  });
  EnforceFormattingCompleteForVisibleArea();
}

void TdxCheckSpellingCommand::ExecuteCore() {
  auto checker = GetSpellCheckerInstance();
  if (!checker) return;
  // The editor control is known to the adapter registry by its class; another is handed on as is.
  if (auto* edit = dynamic_cast<IdxSpellCheckerAdaptable*>(RichEditControl()))
    checker->Check(*edit);
  else
    checker->Check(ControlKey());
}

// ---------------------------------------------------------------------------------------------

#define OFFICE_SPELLING_COMMAND_CLASS(TClass, AId, AText, AImage)                                    \
  const TdxCommandClass& TClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<TClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AText##MenuCaption, \
                                 &sdxRichEditCommand##AText##Description, AImage);                   \
    return info;                                                                                     \
  }

OFFICE_SPELLING_COMMAND_CLASS(TdxReplaceMisspellingCommand, ReplaceMisspelling, ChangeMistakenWord, String())
OFFICE_SPELLING_COMMAND_CLASS(TdxAutoCorrectMisspellingCommand, AutoCorrectMisspelling, ChangeMistakenWord,
                              String())
OFFICE_SPELLING_COMMAND_CLASS(TdxAutoCorrectPlaceholderMenuCommand, AutoCorrectPlaceholder,
                              AutoCorrectPlaceholder, String())
OFFICE_SPELLING_COMMAND_CLASS(TdxIgnoreMisspellingCommand, IgnoreMisspelling, IgnoreMistakenWord, String())
OFFICE_SPELLING_COMMAND_CLASS(TdxIgnoreAllMisspellingsCommand, IgnoreAllMisspellings, IgnoreAllMistakenWords,
                              String())
OFFICE_SPELLING_COMMAND_CLASS(TdxAddWordToDictionaryCommand, AddWordToDictionary, AddWordToDictionary,
                              String())
OFFICE_SPELLING_COMMAND_CLASS(TdxDeleteRepeatedWordCommand, DeleteRepeatedWord, DeleteRepeatedWord, String())
OFFICE_SPELLING_COMMAND_CLASS(TdxCheckSpellingCommand, CheckSpelling, ShowSpellingDialog,
                              u"Rich Edit\\SpellCheck.png")

#undef OFFICE_SPELLING_COMMAND_CLASS

void RegisterSpellingCommands() {
  for (const TdxCommandClass* commandClass :
       {&TdxReplaceMisspellingCommand::ClassInfo(), &TdxAutoCorrectMisspellingCommand::ClassInfo(),
        &TdxAutoCorrectPlaceholderMenuCommand::ClassInfo(), &TdxIgnoreMisspellingCommand::ClassInfo(),
        &TdxIgnoreAllMisspellingsCommand::ClassInfo(), &TdxAddWordToDictionaryCommand::ClassInfo(),
        &TdxDeleteRepeatedWordCommand::ClassInfo(), &TdxCheckSpellingCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
  // The context menu's suggestion items carry the word they put in.
  RegisterSuggestionCommandFactory(
      TdxRichEditCommandId::ReplaceMisspelling, [](IdxRichEditControl* AControl, const String& ASuggestion) {
        return std::make_unique<TdxReplaceMisspellingCommand>(AControl, ASuggestion);
      });
  RegisterSuggestionCommandFactory(TdxRichEditCommandId::AutoCorrectMisspelling,
                                   [](IdxRichEditControl* AControl, const String& ASuggestion) {
                                     return std::make_unique<TdxAutoCorrectMisspellingCommand>(AControl,
                                                                                               ASuggestion);
                                   });
}
