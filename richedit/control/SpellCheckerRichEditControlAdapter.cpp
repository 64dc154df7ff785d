#include "richedit/control/SpellCheckerRichEditControlAdapter.h"

#include <algorithm>
#include <mutex>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/RichEditControlInterfaces.h"

TdxSpellCheckerWordIterator* TdxSpellCheckerRichEditControlTextController::GetWordIterator(
    TdxSimplePieceTable* APieceTable) {
  if (!FWordIterator || FWordIterator->PieceTable() != APieceTable)
    FWordIterator = std::make_unique<TdxSpellCheckerWordIterator>(APieceTable);
  return FWordIterator.get();
}

TdxSpellCheckerPositionPtr TdxSpellCheckerRichEditControlTextController::GetSentenceStartPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSpellCheckerPositionPtr result = TdxRichEditTextController::GetSentenceStartPosition(APos);
  Reset();
  return result;
}

TdxSpellCheckerPositionPtr TdxSpellCheckerRichEditControlTextController::GetSentenceFinishPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSpellCheckerPositionPtr result = TdxRichEditTextController::GetSentenceFinishPosition(APos);
  Reset();
  return result;
}

TdxSpellCheckerRichEditControlAdapter::TdxSpellCheckerRichEditControlAdapter(IdxRichEditControl* AEdit)
    : FEdit(AEdit) {
  if (!AEdit || !AEdit->GetInnerControl())
    TdxRichEditExceptions::RaiseInvalidOperation(u"Invalid class typecast");
  FController = std::make_unique<TdxSpellCheckerRichEditControlTextController>(AEdit->GetInnerControl());
}

TdxSpellCheckerRichEditControlAdapter::~TdxSpellCheckerRichEditControlAdapter() = default;

IdxInnerControl* TdxSpellCheckerRichEditControlAdapter::InnerControl() const {
  return FController->Control();
}

std::shared_ptr<IdxSpellCheckTextController> TdxSpellCheckerRichEditControlAdapter::CreateController() {
  return std::shared_ptr<IdxSpellCheckTextController>(std::shared_ptr<void>(), FController.get());
}

bool TdxSpellCheckerRichEditControlAdapter::IsReadOnly() const { return InnerControl()->ReadOnly(); }

void TdxSpellCheckerRichEditControlAdapter::GetSelection(TdxSpellCheckerPositionPtr& AStart,
                                                         TdxSpellCheckerPositionPtr& AFinish) {
  TdxDocumentModel* model = InnerControl()->DocumentModel();
  TdxSimpleSelection* selection = model->Selection();
  AStart = FController->PositionFromLogPosition(selection->Start());
  AFinish = FController->PositionFromLogPosition(selection->End());
}

void TdxSpellCheckerRichEditControlAdapter::GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart,
                                                              TdxSpellCheckerPositionPtr& AFinish) {
  TdxSimplePieceTable* pieceTable = FController->GetPieceTable();
  AStart = FController->PositionFromLogPosition(pieceTable->DocumentStartLogPosition());
  AFinish = FController->PositionFromLogPosition(pieceTable->DocumentEndLogPosition());
}

void TdxSpellCheckerRichEditControlAdapter::Replace(TdxSpellCheckerPositionPtr& AStart,
                                                    TdxSpellCheckerPositionPtr& AFinish, const String& AText,
                                                    TdxSpellCheckerPositionPtr& ACheckedStart,
                                                    TdxSpellCheckerPositionPtr& ACheckedFinish) {
  const int32_t s = DocumentPositionOf(AStart.get()).GetLogPosition();
  const int32_t f = DocumentPositionOf(AFinish.get()).GetLogPosition();
  const int32_t a = DocumentPositionOf(ACheckedStart.get()).GetLogPosition();
  const int32_t b = DocumentPositionOf(ACheckedFinish.get()).GetLogPosition();
  const int32_t length = static_cast<int32_t>(AText.size());
  if (!FController->ReplaceWord(AStart, AFinish, AText)) return;
  const int32_t delta = length - (f - s);
  ACheckedStart = FController->PositionFromLogPosition(s < a ? a + delta : a);
  ACheckedFinish = FController->PositionFromLogPosition(s < b ? b + delta : b);
  AStart = FController->PositionFromLogPosition(s);
  AFinish = FController->PositionFromLogPosition(s + length);
  FController->Reset();
}

void TdxSpellCheckerRichEditControlAdapter::SetSelection(const TdxSpellCheckerPositionPtr& AStart,
                                                         const TdxSpellCheckerPositionPtr& AFinish) {
  TdxDocumentModel* model = InnerControl()->DocumentModel();
  const int32_t start = DocumentPositionOf(AStart.get()).GetLogPosition();
  const int32_t finish = DocumentPositionOf(AFinish.get()).GetLogPosition();
  auto* selection = dynamic_cast<TdxSelection*>(model->Selection());
  model->BeginUpdate();
  try {
    if (selection) {
      selection->BeginUpdate();
      selection->ClearMultiSelection();
      selection->SetStartCell(start);
      selection->SetStart(start);
      selection->SetEnd(finish);
      selection->UpdateTableSelectionEnd(finish);
      selection->EndUpdate();
    } else {
      model->Selection()->SetStart(start);
      model->Selection()->SetEnd(finish);
    }
  } catch (...) {
    model->EndUpdate();
    throw;
  }
  model->EndUpdate();
  FEdit->EnsureCaretVisible(false);
}

const TdxSpellCheckerControlClass& RichEditControlSpellCheckerClass() {
  static const TdxSpellCheckerControlClass richEditControl{"TdxCustomRichEditControl", nullptr};
  return richEditControl;
}

void RegisterRichEditControlSpellCheckerAdapter() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    TdxSpellCheckerAdapters::Register(
        RichEditControlSpellCheckerClass(),
        [](IdxSpellCheckerAdaptable& AObject) -> std::shared_ptr<IdxSpellCheckerAdapter> {
          auto* control = dynamic_cast<IdxRichEditControl*>(&AObject);
          if (!control) TdxRichEditExceptions::RaiseInvalidOperation(u"Invalid class typecast");
          return std::make_shared<TdxSpellCheckerRichEditControlAdapter>(control);
        });
  });
}
