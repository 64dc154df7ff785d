#include "richedit/commands/FloatingObjectCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/HeaderFooterCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/formatting/ZOrderManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CaretPosition.h"

namespace {

TdxDocumentCapability FloatingObjectsCapability(const TdxDocumentCapabilitiesOptions* ACapabilities) {
  return ACapabilities ? ACapabilities->FloatingObjects() : TdxDocumentCapability::Default;
}

TdxFloatingObjectAnchorRun* AnchorRunAt(const TdxPieceTable& APieceTable, int32_t ARunIndex) {
  if (ARunIndex < 0 || ARunIndex >= APieceTable.Runs()->Count()) return nullptr;
  return dynamic_cast<TdxFloatingObjectAnchorRun*>(APieceTable.Runs()->GetItem(ARunIndex));
}

// The text box's anchor run when it is still in the document: an undone insertion or a replaced
// document leaves no anchor whose content is this text box. The text box is compared by address
// only, and read only once found among the live anchors.
TdxFloatingObjectAnchorRun* FindTextBoxAnchor(const TdxDocumentModel& AModel,
                                              const TdxTextBoxContentType* ATextBox) {
  for (TdxCustomPieceTable* pieceTable : AModel.GetPieceTables(false)) {
    auto* simple = dynamic_cast<TdxSimplePieceTable*>(pieceTable);
    if (simple == nullptr) continue;
    for (TdxFloatingObjectAnchorRun* run : GetFloatingObjectAnchorRuns(*simple)) {
      auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content());
      if (content != nullptr && content->TextBox() == ATextBox && ATextBox->AnchorRun() == run) return run;
    }
  }
  return nullptr;
}

}  // namespace

// Moving to the paragraph's start

int32_t TdxMoveSelectionToBeginOfParagraph::ChangePosition(const TdxDocumentModelPosition& APosition) {
  TdxPieceTable* pieceTable = PieceTable();
  const int32_t paragraph = pieceTable->FindParagraphIndex(APosition.LogPosition());
  return paragraph < 0 ? APosition.LogPosition()
                       : pieceTable->Paragraphs()->GetItem(paragraph)->LogPosition();
}

void TdxMoveSelectionToBeginOfParagraph::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(true);
  AState.SetVisible(true);
}

// Inserting

int32_t TdxInsertFloatingObjectCoreCommandBase::GetNextZOrder(const TdxPieceTable& APieceTable,
                                                              const IdxZOrderedObject* AExcluded) {
  TdxZOrderedObjectList objects = GetFloatingObjectList(APieceTable);
  std::erase(objects, AExcluded);
  return objects.empty() ? 251658240 : objects.back()->ZOrder() + 1024;
}

void TdxInsertFloatingObjectCoreCommandBase::ModifyModel() {
  TdxPieceTable* pieceTable = PieceTable();
  TdxSelection* selection = DocumentSelection();
  if (pieceTable == nullptr || selection == nullptr) return;
  const int32_t paragraph = pieceTable->FindParagraphIndex(selection->End());
  if (paragraph < 0) return;
  const int32_t position = pieceTable->Paragraphs()->GetItem(paragraph)->LogPosition();
  TdxFloatingObjectAnchorRun* run = pieceTable->InsertFloatingObjectAnchor(position, ShouldForceVisible());
  if (run == nullptr) return;
  CreateDefaultFloatingObjectContent(*run);
  TdxShape& shape = *run->Shape();
  shape.BeginInit();
  platform::TryFinally([&] { InitializeShape(shape, *run); }, [&] { shape.EndInit(); });
  TdxFloatingObjectProperties& properties = *run->FloatingObjectProperties();
  properties.BeginInit();
  platform::TryFinally([&] { InitializeFloatingObjectProperties(properties, *run); },
                       [&] { properties.EndInit(); });
}

void TdxInsertFloatingObjectCoreCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertObjectCommandBase::UpdateUIStateCore(AState);
  if (AState.Enabled()) {
    const TdxPieceTable* active = GetActivePieceTable();
    AState.SetEnabled(active != nullptr && !(active->ContentType() && active->ContentType()->IsTextBox()));
  }
  ApplyEditableCapabilityToUIState(AState, FloatingObjectsCapability(DocumentCapabilities()),
                                   AState.Enabled());
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxInsertFloatingObjectTextBoxCoreCommand::InitializeFloatingObjectProperties(
    TdxFloatingObjectProperties& AProperties, TdxFloatingObjectAnchorRun&) {
  const TdxDocumentModel* model = GetDocumentModel();
  // 600 x 300 documents (1/300 inch): 2 x 1 inch.
  AProperties.SetActualSize(model->UnitConverter()->DocumentsToModelUnits(TSize{600, 300}));
  AProperties.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Column);
  AProperties.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Center);
  AProperties.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  AProperties.SetZOrder(GetNextZOrder(*PieceTable(), &AProperties));
}

void TdxInsertFloatingObjectTextBoxCoreCommand::InitializeShape(TdxShape& AShape,
                                                                TdxFloatingObjectAnchorRun&) {
  AShape.SetFillColor(0xFFFFFFFF);
  AShape.SetOutlineColor(0xFF000000);
  AShape.SetOutlineWidth(10);
}

void TdxInsertFloatingObjectTextBoxCoreCommand::CreateDefaultFloatingObjectContent(
    TdxFloatingObjectAnchorRun& ARun) {
  TdxDocumentModel* model = GetDocumentModel();
  auto textBox = std::make_unique<TdxTextBoxContentType>(model);
  const TdxTextBoxContentType* box = textBox.get();
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(&ARun, std::move(textBox));
  content->TextBoxProperties()->SetResizeShapeToFitText(true);
  ARun.SetContent(std::move(content));

  // The caret goes into the box once the insertion's transaction has ended. The step looks the
  // box up again when it runs: by then the insertion may have been undone or the document
  // replaced, and then it does nothing. The model drops the step when it is destroyed.
  IdxRichEditControl* control = GetControl();
  TdxCaretPosition* caret = CaretPosition();
  const int32_t preferredPageIndex = caret ? caret->PreferredPageIndex() : -1;
  platform::UiThreadQueue::Default().Enqueue(model, [control, model, box, preferredPageIndex] {
    IdxInnerControl* inner = control->GetInnerControl();
    if (inner == nullptr || inner->DocumentModel() != model) return;
    if (FindTextBoxAnchor(*model, box) == nullptr) return;
    TdxChangeActivePieceTableCommand command(control, box->PieceTable(), nullptr, preferredPageIndex);
    command.Execute();
  });
}

std::unique_ptr<TdxCommand> TdxInsertFloatingObjectCommandBase::CreateDeleteCommand() {
  return std::make_unique<TdxMoveSelectionToBeginOfParagraph>(RichEditControl());
}

// Changing a selected object

void TdxFloatingObjectCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxSelection* selection = DocumentSelection();
  AState.SetEnabled(IsEditable() && selection != nullptr && selection->IsFloatingObjectSelected());
  AState.SetVisible(true);
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxFloatingObjectCommandBase::ApplyToFloatingObjectRun(
    TdxFloatingObjectRunPropertyModifierBase& AModifier, const TdxDocumentModelPosition& AStart,
    const TdxDocumentModelPosition& AEnd) {
  if (AEnd.LogPosition() - AStart.LogPosition() != 1) return;
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return;
  if (TdxFloatingObjectAnchorRun* run = AnchorRunAt(*pieceTable, AStart.RunIndex()))
    AModifier.ModifyFloatingObjectRun(run, AStart.RunIndex());
}

TdxFloatingObjectAnchorRun* TdxFloatingObjectCommandBase::AnchorRunAtSelectionStart() const {
  const TdxSelection* selection = DocumentSelection();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (selection == nullptr || pieceTable == nullptr) return nullptr;
  const int32_t start = selection->NormalizedStart();
  if (start < 0 || start > pieceTable->DocumentEndLogPosition()) return nullptr;
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, start);
  return AnchorRunAt(*pieceTable, position.RunIndex());
}

template <typename T>
bool TdxChangeFloatingObjectPropertyCommandBase<T>::GetCurrentValue(T& AValue) {
  TdxDefaultCommandUIState state;
  TdxFloatingObjectAnchorRun* run = AnchorRunAtSelectionStart();
  if (run == nullptr) {
    AValue = T{};
    return false;
  }
  try {
    AValue = CreateModifier(state)->GetFloatingObjectValue(run);
  } catch (const platform::Exception&) {
    // The value commands need a value-based state to build their modifier; read the run directly.
    AValue = T{};
    return false;
  }
  return true;
}

template <typename T>
TdxDocumentModelChangeActions TdxChangeFloatingObjectPropertyCommandBase<T>::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState& AState) {
  std::unique_ptr<TdxFloatingObjectRunPropertyModifier<T>> modifier = CreateModifier(AState);
  ApplyToFloatingObjectRun(*modifier, AStart, AEnd);
  return {};
}

template class TdxChangeFloatingObjectPropertyCommandBase<TdxFloatingObjectTextWrapType>;
template class TdxChangeFloatingObjectPropertyCommandBase<bool>;
template class TdxChangeFloatingObjectPropertyCommandBase<TdxAlphaColor>;
template class TdxChangeFloatingObjectPropertyCommandBase<int32_t>;

std::unique_ptr<TdxFloatingObjectRunPropertyModifier<TdxFloatingObjectTextWrapType>>
TdxChangeFloatingObjectTextWrapTypeCommandBase::CreateModifier(IdxCommandUIState&) {
  return std::make_unique<TdxFloatingObjectRunTextWrapTypeModifier>(GetCommandTextWrapType());
}

void TdxChangeFloatingObjectTextWrapTypeCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxFloatingObjectCommandBase::UpdateUIStateCore(AState);
  AState.SetChecked(IsTextWrapTypeChecked(AState));
}

bool TdxChangeFloatingObjectTextWrapTypeCommandBase::IsTextWrapTypeChecked(
    const IdxCommandUIState& AState) const {
  if (!AState.Enabled()) return false;
  const TdxFloatingObjectAnchorRun* run = AnchorRunAtSelectionStart();
  return run != nullptr && run->FloatingObjectProperties()->TextWrapType() == GetCommandTextWrapType();
}

std::unique_ptr<TdxFloatingObjectRunPropertyModifier<bool>>
TdxFloatingObjectBehindDocCommandBase::CreateModifier(IdxCommandUIState&) {
  return std::make_unique<TdxFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier>(IsBehindDoc());
}

void TdxFloatingObjectBehindDocCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxFloatingObjectCommandBase::UpdateUIStateCore(AState);
  if (!ShowsChecked()) return;
  const TdxFloatingObjectAnchorRun* run = AState.Enabled() ? AnchorRunAtSelectionStart() : nullptr;
  AState.SetChecked(run != nullptr && run->FloatingObjectProperties()->IsBehindDoc() == IsBehindDoc() &&
                    run->FloatingObjectProperties()->TextWrapType() == TdxFloatingObjectTextWrapType::None);
}

TdxDocumentModelChangeActions TdxChangeFloatingObjectAlignmentCommandBase::ModifyDocumentModelCore(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd, IdxCommandUIState&) {
  {
    TdxFloatingObjectRunHorizontalPositionAlignmentModifier modifier(GetCommandHorizontalAlignment());
    ApplyToFloatingObjectRun(modifier, AStart, AEnd);
  }
  {
    TdxFloatingObjectRunVerticalPositionAlignmentModifier modifier(GetCommandVerticalAlignment());
    ApplyToFloatingObjectRun(modifier, AStart, AEnd);
  }
  {
    TdxFloatingObjectRunHorizontalPositionTypeModifier modifier(GetCommandHorizontalPositionType());
    ApplyToFloatingObjectRun(modifier, AStart, AEnd);
  }
  {
    TdxFloatingObjectRunVerticalPositionTypeModifier modifier(GetCommandVerticalPositionType());
    ApplyToFloatingObjectRun(modifier, AStart, AEnd);
  }
  return {};
}

TdxFloatingObjectZOrderCommandBase::TdxFloatingObjectZOrderCommandBase(IdxRichEditControl* AControl)
    : TdxFloatingObjectCommandBase(AControl) {
  if (TdxFloatingObjectAnchorRun* run = AnchorRunAtSelectionStart())
    FFloatingObjectProperties = run->FloatingObjectProperties();
}

TdxDocumentModelChangeActions TdxFloatingObjectZOrderCommandBase::ModifyDocumentModelCore(
    const TdxDocumentModelPosition&, const TdxDocumentModelPosition&, IdxCommandUIState&) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (FFloatingObjectProperties == nullptr || pieceTable == nullptr) return {};
  const TdxZOrderedObjectList objects = GetFloatingObjectList(*pieceTable);
  const auto found =
      std::find(objects.begin(), objects.end(), static_cast<IdxZOrderedObject*>(FFloatingObjectProperties));
  if (found != objects.end()) ChangeZOrder(objects, static_cast<int32_t>(found - objects.begin()));
  return {};
}

template <typename T, typename TModifier>
std::unique_ptr<TdxFloatingObjectRunPropertyModifier<T>>
TdxChangeFloatingObjectValueCommand<T, TModifier>::CreateModifier(IdxCommandUIState& AState) {
  auto* state = dynamic_cast<IdxValueBasedCommandUIState<T>*>(&AState);
  if (state == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return std::make_unique<TModifier>(state->Value());
}

template <typename T, typename TModifier>
void TdxChangeFloatingObjectValueCommand<T, TModifier>::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxFloatingObjectCommandBase::UpdateUIStateCore(AState);
  auto* state = dynamic_cast<IdxValueBasedCommandUIState<T>*>(&AState);
  if (state == nullptr) return;
  T value{};
  const TdxFloatingObjectAnchorRun* run = this->AnchorRunAtSelectionStart();
  if (run != nullptr) value = TModifier(T{}).GetFloatingObjectValue(run);
  state->SetValue(value);
}

template class TdxChangeFloatingObjectValueCommand<TdxAlphaColor, TdxFloatingObjectRunFillColorModifier>;
template class TdxChangeFloatingObjectValueCommand<TdxAlphaColor, TdxFloatingObjectRunOutlineColorModifier>;
template class TdxChangeFloatingObjectValueCommand<int32_t, TdxFloatingObjectRunOutlineWidthAndColorModifier>;

void TdxFloatingObjectDropDownCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxSelection* selection = DocumentSelection();
  AState.SetEnabled(IsEditable() && selection != nullptr && selection->Length() == 1 &&
                    selection->IsFloatingObjectSelected());
  AState.SetVisible(true);
  ApplyDocumentProtectionToSelectedCharacters(AState);
  if (HidesWhenDisabled()) AState.SetVisible(AState.Enabled());
}

// Classes

#define OFFICE_FLOATING_COMMAND_CLASS(AClass, AId, AImage)                                         \
  const TdxCommandClass& AClass::ClassInfo() {                                                     \
    static const TdxCommandClass info =                                                            \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AId##MenuCaption, \
                                 &sdxRichEditCommand##AId##Description, AImage);                   \
    return info;                                                                                   \
  }

OFFICE_FLOATING_COMMAND_CLASS(TdxInsertFloatingObjectTextBoxCoreCommand, InsertTextBox,
                              u"Rich Edit\\InsertTextBox.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxInsertTextBoxCommand, InsertTextBox, u"Rich Edit\\InsertTextBox.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxSetFloatingObjectSquareTextWrapTypeCommand,
                              SetFloatingObjectSquareTextWrapType, u"Arrange\\Square.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxSetFloatingObjectBehindTextWrapTypeCommand,
                              SetFloatingObjectBehindTextWrapType, u"Arrange\\BehindText.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxSetFloatingObjectInFrontOfTextWrapTypeCommand,
                              SetFloatingObjectInFrontOfTextWrapType, u"Arrange\\InFrontOfText.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxSetFloatingObjectThroughTextWrapTypeCommand,
                              SetFloatingObjectThroughTextWrapType, u"Arrange\\Through.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxSetFloatingObjectTightTextWrapTypeCommand,
                              SetFloatingObjectTightTextWrapType, u"Arrange\\Tight.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxSetFloatingObjectTopAndBottomTextWrapTypeCommand,
                              SetFloatingObjectTopAndBottomTextWrapType, u"Arrange\\TopAndBottom.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectBringForwardCommand, FloatingObjectBringForward,
                              u"Arrange\\BringForward.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectBringToFrontCommand, FloatingObjectBringToFront,
                              u"Arrange\\BringToFront.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectBringInFrontOfTextCommand, FloatingObjectBringInFrontOfText,
                              u"Arrange\\BringToFrontOfText.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectSendBackwardCommand, FloatingObjectSendBackward,
                              u"Arrange\\SendBackward.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectSendToBackCommand, FloatingObjectSendToBack,
                              u"Arrange\\SendToBack.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectSendBehindTextCommand, FloatingObjectSendBehindText,
                              u"Arrange\\SendBehindText.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxChangeFloatingObjectAlignmentCommand, ChangeFloatingObjectAlignment, u"")
OFFICE_FLOATING_COMMAND_CLASS(TdxChangeFloatingObjectTextWrapTypeCommand, ChangeFloatingObjectTextWrapType,
                              u"")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectBringForwardPlaceholderCommand,
                              FloatingObjectBringForwardPlaceholder, u"")
OFFICE_FLOATING_COMMAND_CLASS(TdxFloatingObjectSendBackwardPlaceholderCommand,
                              FloatingObjectSendBackwardPlaceholder, u"")
OFFICE_FLOATING_COMMAND_CLASS(TdxChangeFloatingObjectFillColorCommand, ChangeFloatingObjectFillColor,
                              u"Rich Edit\\FloatingObjectFillColor.png")
OFFICE_FLOATING_COMMAND_CLASS(TdxChangeFloatingObjectOutlineColorCommand, ChangeFloatingObjectOutlineColor,
                              u"Rich Edit\\FloatingObjectOutlineColor.png")

#undef OFFICE_FLOATING_COMMAND_CLASS

// Its identifier says weight; its texts say width.
const TdxCommandClass& TdxChangeFloatingObjectOutlineWidthCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxChangeFloatingObjectOutlineWidthCommand>(
      TdxRichEditCommandId::ChangeFloatingObjectOutlineWeight,
      &sdxRichEditCommandChangeFloatingObjectOutlineWidthMenuCaption,
      &sdxRichEditCommandChangeFloatingObjectOutlineWidthDescription);
  return info;
}

#define OFFICE_ALIGNMENT_COMMAND_CLASS(AClass, AStem, AImage)                                       \
  const TdxCommandClass& AClass::ClassInfo() {                                                      \
    static const TdxCommandClass info =                                                             \
        MakeCommandClass<AClass>(TdxRichEditCommandId::SetFloatingObject##AStem##Alignment,         \
                                 &sdxRichEditCommandSetFloatingObject##AStem##AlignmentMenuCaption, \
                                 &sdxRichEditCommandSetFloatingObject##AStem##AlignmentDescription, \
                                 u"Arrange\\WithTextWrapping_" AImage);                             \
    return info;                                                                                    \
  }

OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectTopLeftAlignmentCommand, TopLeft, u"TopLeft.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectTopCenterAlignmentCommand, TopCenter, u"TopCenter.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectTopRightAlignmentCommand, TopRight, u"TopRight.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectMiddleLeftAlignmentCommand, MiddleLeft, u"CenterLeft.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectMiddleCenterAlignmentCommand, MiddleCenter,
                               u"CenterCenter.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectMiddleRightAlignmentCommand, MiddleRight,
                               u"CenterRight.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectBottomLeftAlignmentCommand, BottomLeft, u"BottomLeft.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectBottomCenterAlignmentCommand, BottomCenter,
                               u"BottomCenter.png")
OFFICE_ALIGNMENT_COMMAND_CLASS(TdxSetFloatingObjectBottomRightAlignmentCommand, BottomRight,
                               u"BottomRight.png")

#undef OFFICE_ALIGNMENT_COMMAND_CLASS

void RegisterFloatingObjectCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxInsertTextBoxCommand::ClassInfo(),
           &TdxSetFloatingObjectSquareTextWrapTypeCommand::ClassInfo(),
           &TdxSetFloatingObjectBehindTextWrapTypeCommand::ClassInfo(),
           &TdxSetFloatingObjectInFrontOfTextWrapTypeCommand::ClassInfo(),
           &TdxSetFloatingObjectThroughTextWrapTypeCommand::ClassInfo(),
           &TdxSetFloatingObjectTightTextWrapTypeCommand::ClassInfo(),
           &TdxSetFloatingObjectTopAndBottomTextWrapTypeCommand::ClassInfo(),
           &TdxSetFloatingObjectTopLeftAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectTopCenterAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectTopRightAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectMiddleLeftAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectMiddleCenterAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectMiddleRightAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectBottomLeftAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectBottomCenterAlignmentCommand::ClassInfo(),
           &TdxSetFloatingObjectBottomRightAlignmentCommand::ClassInfo(),
           &TdxFloatingObjectBringForwardCommand::ClassInfo(),
           &TdxFloatingObjectBringToFrontCommand::ClassInfo(),
           &TdxFloatingObjectBringInFrontOfTextCommand::ClassInfo(),
           &TdxFloatingObjectSendBackwardCommand::ClassInfo(),
           &TdxFloatingObjectSendToBackCommand::ClassInfo(),
           &TdxFloatingObjectSendBehindTextCommand::ClassInfo(),
           &TdxChangeFloatingObjectAlignmentCommand::ClassInfo(),
           &TdxChangeFloatingObjectTextWrapTypeCommand::ClassInfo(),
           &TdxFloatingObjectBringForwardPlaceholderCommand::ClassInfo(),
           &TdxFloatingObjectSendBackwardPlaceholderCommand::ClassInfo(),
           &TdxChangeFloatingObjectFillColorCommand::ClassInfo(),
           &TdxChangeFloatingObjectOutlineColorCommand::ClassInfo(),
           &TdxChangeFloatingObjectOutlineWidthCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
