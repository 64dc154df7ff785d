#include "richedit/control/DragContentMouseHandlerStates.h"

#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/TableCellsPaste.h"
#include "richedit/view/CopySelectionManager.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

const String kDragRtfFormat = u"Rich Text Format";
const String kDragUnicodeTextFormat = u"UnicodeText";
const String kDragTextFormat = u"Text";
const String kDragFileDropFormat = u"FileDrop";
const String kDragSuppressStoreImageSizeFormat = u"SuppressStoreImageSize";

bool IsCopyRequested(TShiftState AShift) {
  return AShift.Contains(TShiftStateItem::ssCtrl) || IsKeyPressed(TdxVkControl);
}

// AEffect when the source allows it (a source that names no effect allows every one).
TdxDragDropEffects Allowed(const TdxDragEventArgs& AArgs, TdxDragDropEffect AEffect) {
  if (AArgs.AllowedEffect.Empty() || AArgs.AllowedEffect.Contains(AEffect))
    return TdxDragDropEffects{AEffect};
  return TdxDragDropEffects{};
}

}  // namespace

// --- shared ------------------------------------------------------------------------------------------

bool TdxDragDropMouseHandlerStateBase::IsInsideSelection(int32_t ALogPosition) const {
  TdxDocumentModel* model = DocumentModel();
  auto* selection = model ? static_cast<TdxSelection*>(model->Selection()) : nullptr;
  if (!selection) return false;
  for (int32_t i = 0; i < selection->ItemCount(); ++i) {
    const TdxSelectionItem* item = selection->Items(i);
    if (item->Length() > 0 && item->NormalizedStart() <= ALogPosition &&
        ALogPosition <= item->NormalizedEnd())
      return true;
  }
  return false;
}

uint64_t TdxDragDropMouseHandlerStateBase::DragSourceId() const {
  return Controller() ? Controller()->DragSourceId() : 0;
}

void TdxDragDropMouseHandlerStateBase::UpdateDropPosition(const TPoint& APhysicalPoint) {
  FDropLogPosition = -1;
  IdxInnerControl* inner = InnerControl();
  TdxPieceTable* pieceTable = ActivePieceTable();
  if (!inner || !pieceTable) return;
  inner->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        const std::unique_ptr<TdxRichEditHitTestResult> hit = CalculateNearestHitTest(APhysicalPoint);
        if (!hit || !hit->Character() || !hit->IsValid(TdxLayoutDetailsLevel::Character)) return;
        int32_t position = hit->Character()->GetFirstPosition(pieceTable).LogPosition();
        // Right of the row's last character: after it, unless it ends the paragraph.
        if (hit->Row() && hit->Character()->Bounds().Right < hit->LogicalPoint().X) {
          const int32_t last = hit->Row()->GetLastPosition(pieceTable).LogPosition();
          const TdxParagraph* paragraph =
              pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(last));
          position = last == paragraph->LogPosition() + paragraph->Length() - 1 ? last : last + 1;
        }
        FDropLogPosition = position;
      },
      [inner] { inner->EndDocumentRendering(); });
}

TdxDragDropEffects TdxDragDropMouseHandlerStateBase::DropEffect(const TdxDragEventArgs& AArgs) const {
  if (FDropLogPosition < 0 || !AArgs.Data) return TdxDragDropEffects{};
  if (!TdxDragAndDropDataObject::IsDragFromControl(*AArgs.Data, DragSourceId()))
    return TdxDragExternalContentMouseHandlerState::CanDrop(*AArgs.Data)
               ? Allowed(AArgs, TdxDragDropEffect::Copy)
               : TdxDragDropEffects{};
  if (IsInsideSelection(FDropLogPosition)) return TdxDragDropEffects{};
  return Allowed(AArgs, IsCopyRequested(AArgs.KeyState) ? TdxDragDropEffect::Copy : TdxDragDropEffect::Move);
}

bool TdxDragDropMouseHandlerStateBase::ExecuteDropCommand(TdxControlCommandRole ARole,
                                                          std::shared_ptr<IdxDataObject> AData) {
  std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(ARole, Control());
  auto* drop = dynamic_cast<IdxDropLogPositionCommand*>(command.get());
  if (!drop) return false;
  drop->SetDropLogPosition(FDropLogPosition);
  if (auto* withData = dynamic_cast<IdxDropDataObjectCommand*>(command.get()))
    withData->SetDataObject(std::move(AData));
  if (!command->CanExecute()) return false;
  command->Execute();
  return true;
}

bool TdxDragDropMouseHandlerStateBase::Drop(const TdxDragEventArgs& AArgs) {
  const TdxDragDropEffects effect = DropEffect(AArgs);
  if (effect.Empty()) return false;
  if (!TdxDragAndDropDataObject::IsDragFromControl(*AArgs.Data, DragSourceId()))
    return ExecuteDropCommand(TdxControlCommandRole::DragCopyExternalContent, AArgs.Data);
  return ExecuteDropCommand(effect.Contains(TdxDragDropEffect::Copy) ? TdxControlCommandRole::DragCopyContent
                                                                     : TdxControlCommandRole::DragMoveContent,
                            nullptr);
}

// --- the drag of the selection -------------------------------------------------------------------

TdxDragContentMouseHandlerState::TdxDragContentMouseHandlerState(TdxRichEditMouseController* AController)
    : TdxDragDropMouseHandlerStateBase(AController) {}

std::shared_ptr<IdxDataObject> TdxDragContentMouseHandlerState::CreateDataObject() const {
  TdxPieceTable* pieceTable = ActivePieceTable();
  TdxDocumentModel* model = DocumentModel();
  auto* selection = model ? static_cast<TdxSelection*>(model->Selection()) : nullptr;
  if (!pieceTable || !selection || selection->Length() == 0) return nullptr;
  IdxInnerControl* inner = InnerControl();
  std::unique_ptr<TdxCopySelectionManager> manager = inner ? inner->CreateCopySelectionManager() : nullptr;
  if (!manager) manager = std::make_unique<TdxCopySelectionManager>(inner);
  const TdxSelectionRangeCollection ranges = selection->GetSortedSelectionCollection();
  auto data = std::make_shared<TdxDragAndDropDataObject>();
  // Inside the bracket every format adds to the data instead of replacing it.
  data->Open();
  TdxRtfDocumentExporterOptions options;
  options.SetExportFinalParagraphMark(TdxExportFinalParagraphMark::Never);
  const String rtf = manager->GetRtfText(pieceTable, ranges, &options, /*AForceRaiseBeforeExport=*/false,
                                         /*AForceRaiseAfterExport=*/false);
  if (!rtf.empty()) data->SetData(kDragRtfFormat, platform::text::StringToBytes(platform::text::CP_ACP, rtf));
  // Another program that takes the text gets a table's rows and columns, as from the clipboard.
  TdxRichEditTextFragmentOptions textOptions;
  textOptions.SeparateTableCells = true;
  const String text = manager->GetPlainText(pieceTable, ranges, nullptr, &textOptions);
  if (!text.empty()) data->SetData(kDragUnicodeTextFormat, text);
  const String sizes = manager->GetSuppressStoreImageSizeCollection(pieceTable, ranges);
  if (!sizes.empty())
    data->SetData(kDragSuppressStoreImageSizeFormat,
                  platform::text::StringToBytes(platform::text::CP_ACP, sizes));
  // The RTF of a block of cells is a table like any other: only this mark, as on the clipboard,
  // tells a drop at a caret in a cell to put them over the cells from there.
  if (IsTableCellsBlockSelection(*selection))
    data->SetData(TdxDataObjectFormats::TableCellsFormat, TdxDataObjectBytes{'1'});
  data->SetDragSource(DragSourceId());
  data->Close();
  return data;
}

void TdxDragContentMouseHandlerState::ContinueSelection(const TdxMouseEventArgs& AArgs) {
  UpdateDropPosition(AArgs.MousePos);
}

void TdxDragContentMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  if (!FDragLoopStarted && Control() && Control()->SupportsDragDrop()) {
    FDragLoopStarted = true;
    if (std::shared_ptr<IdxDataObject> data = CreateDataObject()) {
      // The loop returns after the drop, wherever it went; the drop on this control ran the
      // change already (DoDragDrop). A move to another program leaves the source in place.
      Control()->DoDragDrop(std::move(data),
                            TdxDragDropEffects{TdxDragDropEffect::Copy, TdxDragDropEffect::Move});
      if (!IsFinished()) Controller()->SwitchToDefaultState();
      return;
    }
  }
  UpdateDropPosition(AArgs.MousePos);
  SetMouseCursor(DropLogPosition() >= 0 ? TdxRichEditCursor::Default : TdxRichEditCursor::IBeam);
}

void TdxDragContentMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  UpdateDropPosition(AArgs.MousePos);
  TdxDragEventArgs args;
  args.Data = CreateDataObject();
  args.KeyState = AArgs.Shift;
  if (IsKeyPressed(TdxVkControl)) args.KeyState.Include(TShiftStateItem::ssCtrl);
  const bool dropped = args.Data && Drop(args);
  Controller()->SwitchToDefaultState();
  if (dropped) return;
  if (TdxDocumentModel* model = DocumentModel())
    if (model->Selection()) model->Selection()->ClearMultiSelection(0);
  ExecutePointCommand(TdxControlCommandRole::PlaceCaretToPhysicalPoint2, AArgs.MousePos);
}

void TdxDragContentMouseHandlerState::DoDragEnter(TdxDragEventArgs& AArgs) { DoDragOver(AArgs); }

void TdxDragContentMouseHandlerState::DoDragOver(TdxDragEventArgs& AArgs) {
  UpdateDropPosition(AArgs.Point());
  AArgs.Effect = DropEffect(AArgs);
}

void TdxDragContentMouseHandlerState::DoDragDrop(TdxDragEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  UpdateDropPosition(AArgs.Point());
  AArgs.Effect = DropEffect(AArgs);
  if (!Drop(AArgs)) AArgs.Effect = TdxDragDropEffects{};
}

void TdxDragContentMouseHandlerState::QueryContinueDrag(TdxQueryContinueDragEventArgs& AArgs) {
  if (AArgs.EscapePressed) AArgs.Action = TdxDragAction::Cancel;
}

// --- data from elsewhere ---------------------------------------------------------------------------

bool TdxDragExternalContentMouseHandlerState::CanDrop(const IdxDataObject& AData) {
  for (const String& format : {kDragRtfFormat, kDragUnicodeTextFormat, kDragTextFormat, kDragFileDropFormat})
    if (AData.ContainsData(format)) return true;
  return false;
}

void TdxDragExternalContentMouseHandlerState::DoDragEnter(TdxDragEventArgs& AArgs) { DoDragOver(AArgs); }

void TdxDragExternalContentMouseHandlerState::DoDragOver(TdxDragEventArgs& AArgs) {
  UpdateDropPosition(AArgs.Point());
  AArgs.Effect = DropEffect(AArgs);
}

void TdxDragExternalContentMouseHandlerState::DoDragDrop(TdxDragEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  UpdateDropPosition(AArgs.Point());
  AArgs.Effect = DropEffect(AArgs);
  if (!Drop(AArgs)) AArgs.Effect = TdxDragDropEffects{};
  Controller()->SwitchToDefaultState();
}

void TdxDragExternalContentMouseHandlerState::DoDragLeave() {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}

void TdxDragExternalContentMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs&) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}
