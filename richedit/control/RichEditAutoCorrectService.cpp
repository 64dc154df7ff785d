/*
 * Collects corrections for typed words and applies them to the document. The service asks its
 * providers in order and takes the first result; applying is put off through the UI thread queue,
 * so Replace checks that the text is still there before it changes anything. The spelling provider
 * gets its replacement from the shared spell checker under a lock, with a short-lived text
 * controller as the checker's access to the text.
 */
#include "richedit/control/RichEditAutoCorrectService.h"

#include <algorithm>

#include "platform/core/UiThreadQueue.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/AutoCorrectCommand.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

// One iterator is kept and reused while the same piece table is asked for. A call for another one
// destroys it, so a returned pointer must not be held across such a call.
TdxSpellCheckerWordIterator* TdxAutoCorrectRichEditTextController::GetWordIterator(
    TdxSimplePieceTable* APieceTable) {
  if (!FWordIterator || FWordIterator->PieceTable() != APieceTable)
    FWordIterator = std::make_unique<TdxSpellCheckerWordIterator>(APieceTable);
  return FWordIterator.get();
}

// --- TdxSpellCheckerAutoCorrectProvider -------------------------------------------------------

TdxSpellCheckerAutoCorrectProvider::TdxSpellCheckerAutoCorrectProvider(
    TdxInnerRichEditDocumentServer* AServer)
    : TdxConditionalWordReplaceAutoCorrectProvider(AServer->DocumentModel()), FServer(AServer) {}

TdxAutoCorrectInfo TdxSpellCheckerAutoCorrectProvider::CalculateAutoCorrectInfo() {
  const std::shared_ptr<IdxSpellChecker3> spellChecker = TdxSpellCheckerInstance::CurrentSpellChecker3();
  if (!spellChecker || !spellChecker->AutoCorrectOptions() || !spellChecker->AutoCorrectOptions()->Active())
    return TdxAutoCorrectInfo();
  // CalculateReplacement leaves the checker's rule in FRule and it is picked up here. Clearing it
  // first keeps the rule of an earlier word from being attached to this one.
  FRule.reset();
  TdxAutoCorrectInfo info = TdxConditionalWordReplaceAutoCorrectProvider::CalculateAutoCorrectInfo();
  if (!info.IsNull) info.Rule = FRule;
  return info;
}

TdxSpellCheckerAutoCorrectProvider::TReplacement TdxSpellCheckerAutoCorrectProvider::CalculateReplacement(
    const TdxAutoCorrectInfo& AInfo) {
  const std::shared_ptr<IdxSpellChecker3> spellChecker = TdxSpellCheckerInstance::CurrentSpellChecker3();
  auto* control = dynamic_cast<TdxInnerRichEditControl*>(FServer);
  // The controller needs a full control, so a plain document server gets no spelling corrections.
  if (!spellChecker || !control || !AInfo.Start.PieceTable()) return {};
  TdxAutoCorrectRichEditTextController controller(control);
  auto* pieceTable = AInfo.Start.PieceTable();
  TdxSpellCheckerAutoCorrectWordInfo wordInfo;
  // The checker may look at the whole piece table, from position 0 to its end; the word's own
  // positions and a cursor at the word's end mark the part to correct.
  wordInfo.SpellingAreaStart =
      TdxDocumentPosition::Create(TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, 0));
  wordInfo.SpellingAreaFinish =
      TdxDocumentPosition::Create(TdxDocumentModelPosition::FromDocumentEnd(pieceTable));
  wordInfo.Word = AInfo.Text;
  wordInfo.WordPositionStart = TdxDocumentPosition::Create(AInfo.Start);
  wordInfo.WordPositionFinish = TdxDocumentPosition::Create(AInfo.End);
  wordInfo.CursorLogPosition = AInfo.End.LogPosition();
  {
    // The lock covers the checker call alone. The rule and the word are read afterwards from the
    // local wordInfo.
    const std::lock_guard lock(SpellCheckerLock());
    if (!spellChecker->AutoCorrect(static_cast<IdxInnerControl*>(control), controller, wordInfo)) return {};
  }
  FRule = wordInfo.Rule;
  return wordInfo.Word;
}

// --- TdxAutoCorrectService ---------------------------------------------------------------------

TdxAutoCorrectService::TdxAutoCorrectService(TdxInnerRichEditDocumentServer* AServer)
    : FDocumentServer(AServer) {
  // The URL provider is registered first, so it is asked before the spelling provider.
  TdxRichEditControlOptionsBase* options = AServer->Options();
  InnerRegisterProvider(std::make_shared<TdxUrlAutoCorrectProvider>(
      AServer->DocumentModel(), options ? options->AutoCorrect() : nullptr));
  InnerRegisterProvider(std::make_shared<TdxSpellCheckerAutoCorrectProvider>(AServer));
}

// Queued replacements hold a plain pointer to this service and must not run after it is gone.
TdxAutoCorrectService::~TdxAutoCorrectService() { platform::UiThreadQueue::Default().RemoveOwner(this); }

void TdxAutoCorrectService::RegisterProvider(std::shared_ptr<IdxAutoCorrectProvider> AProvider) {
  // Added providers go to the front: after registering A and then B the order is B, A, URL,
  // spelling.
  if (AProvider) FProviders.insert(FProviders.begin(), std::move(AProvider));
}

void TdxAutoCorrectService::InnerRegisterProvider(std::shared_ptr<IdxAutoCorrectProvider> AProvider) {
  if (AProvider) FProviders.push_back(std::move(AProvider));
}

void TdxAutoCorrectService::UnregisterProvider(const std::shared_ptr<IdxAutoCorrectProvider>& AProvider) {
  if (!AProvider) return;
  // Compares pointers and removes one entry, so a provider registered twice stays in the list
  // once.
  auto found = std::find(FProviders.begin(), FProviders.end(), AProvider);
  if (found != FProviders.end()) FProviders.erase(found);
}

TdxAutoCorrectInfo TdxAutoCorrectService::CalculateAutoCorrectInfo() {
  // A provider must not register or unregister others while it is asked, since that changes the
  // list being walked.
  for (const auto& provider : FProviders) {
    try {
      TdxAutoCorrectInfo info = provider->CalculateAutoCorrectInfo();
      if (!info.IsNull) return info;
    } catch (const std::exception&) {
      // A provider that fails has nothing to offer; the next one is asked.
    }
  }
  return TdxAutoCorrectInfo();
}

void TdxAutoCorrectService::ApplyAutoCorrectInfo(const TdxAutoCorrectInfo& AInfo) {
  if (AInfo.IsNull || std::holds_alternative<std::monostate>(AInfo.ReplaceWith)) return;
  if (AInfo.End.LogPosition() - AInfo.Start.LogPosition() <= 0) return;
  // The info is captured by value because the caller's object may be gone when the queue runs the
  // replacement.
  platform::UiThreadQueue::Default().Enqueue(this, [this, AInfo] { Replace(AInfo); });
}

void TdxAutoCorrectService::Replace(const TdxAutoCorrectInfo& AInfo) {
  TdxDocumentModel* model = FDocumentServer->DocumentModel();
  TdxCustomPieceTable* target = AInfo.End.PieceTable();
  TdxPieceTable* pieceTable = nullptr;
  // The piece table may have gone with its header or text box since the word was typed.
  for (TdxCustomPieceTable* part : model->GetPieceTables(false))
    if (part == target) pieceTable = dynamic_cast<TdxPieceTable*>(part);
  if (!pieceTable) return;
  const int32_t start = AInfo.Start.LogPosition();
  const int32_t length = AInfo.End.LogPosition() - start;
  if (start < 0 || length <= 0 || start + length > pieceTable->DocumentEndLogPosition()) return;
  // Drops the correction if the text was edited in the meantime: for "teh" at 10 to 13, the three
  // characters from 10 must still read "teh".
  if (pieceTable->GetPlainText(start, length) != AInfo.Text) return;
  // What the caret types next is no part of the correction: the formatting it carries (a new
  // paragraph continuing the word's, a toggled bold) is the same after it.
  TdxCaretPosition* caret = ActiveCaret();
  TdxInputPosition* input = caret ? caret->TryGetInputPosition() : nullptr;
  // A copy, because the replacement and the caret update may change the caret's own input
  // position.
  const std::unique_ptr<TdxInputPosition> typing = input ? input->Clone() : nullptr;
  FDocumentServer->BeginUpdate();
  try {
    if (const String* text = std::get_if<String>(&AInfo.ReplaceWith))
      ApplyAutoCorrect(*pieceTable, start, length, *text, AInfo.Rule);
    else if (const auto* link = std::get_if<TdxHyperlinkInfo>(&AInfo.ReplaceWith))
      pieceTable->CreateHyperlink(start, length, *link);
  } catch (...) {
    // Closes the update on failure too; otherwise the server would stay in its update state.
    FDocumentServer->EndUpdate();
    throw;
  }
  FDocumentServer->EndUpdate();
  UpdateCaret();
  // The formatting goes back only to the caret it was taken from, as the active view may have
  // changed during the update.
  if (typing && caret == ActiveCaret())
    if (TdxInputPosition* after = caret->GetInputPosition()) after->CopyFormattingFrom(*typing);
}

// Null for a server that is not a control and for a control without an active view; the callers
// skip their caret work then.
TdxCaretPosition* TdxAutoCorrectService::ActiveCaret() const {
  auto* control = dynamic_cast<TdxInnerRichEditControl*>(FDocumentServer);
  TdxRichEditView* view = control ? control->ActiveView() : nullptr;
  return view ? view->CaretPosition() : nullptr;
}

void TdxAutoCorrectService::UpdateCaret() {
  TdxCaretPosition* caret = ActiveCaret();
  // The caret bounds are read only after a successful layout update, and their left edge becomes
  // the stored X.
  if (caret && caret->Update(TdxLayoutDetailsLevel::Character))
    caret->SetX(caret->CalculateCaretBounds().Left);
}
