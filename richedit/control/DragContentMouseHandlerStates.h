#pragma once

#include <cstdint>
#include <memory>

#include "richedit/control/RichEditMouseController.h"

class IdxDataObject;

// What the drag states share: where dragged content would land under the pointer, and the drop.
class TdxDragDropMouseHandlerStateBase : public TdxRichEditMouseCustomState {
 public:
  using TdxRichEditMouseCustomState::TdxRichEditMouseCustomState;

  // The log position the content would drop at, or -1 while the pointer is over no text.
  int32_t DropLogPosition() const { return FDropLogPosition; }
  // Whether a log position lies inside, or at an edge of, a range of the selection.
  bool IsInsideSelection(int32_t ALogPosition) const;
  // The mark a drag that this control started carries in its data.
  uint64_t DragSourceId() const;

 protected:
  virtual void UpdateDropPosition(const TPoint& APhysicalPoint);
  // The effect of a drop of AData at the current position: a drag of this control moves, or
  // copies with Ctrl, except onto the selection itself; other data is copied.
  TdxDragDropEffects DropEffect(const TdxDragEventArgs& AArgs) const;
  // Drops AData at the current position; false when nothing changed.
  bool Drop(const TdxDragEventArgs& AArgs);
  bool ExecuteDropCommand(TdxControlCommandRole ARole, std::shared_ptr<IdxDataObject> AData);

 private:
  int32_t FDropLogPosition = -1;
};

// Dragging the selection. Where the control runs the window system's drag loop, the first move
// hands the selection (as RTF, plain text and the picture scales, marked with this control's
// drag-source mark) to it, and the drop arrives through the drag events: on this control the
// selection moves there (Ctrl copies), elsewhere the target takes a copy. Without a drag loop
// the pointer is followed inside the control and the release drops. A drop on the selection
// itself, or outside the text, changes nothing; the caret then goes to the release point.
class TdxDragContentMouseHandlerState : public TdxDragDropMouseHandlerStateBase {
 public:
  explicit TdxDragContentMouseHandlerState(TdxRichEditMouseController* AController);

  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  void ContinueSelection(const TdxMouseEventArgs& AArgs) override;
  void DoDragEnter(TdxDragEventArgs& AArgs) override;
  void DoDragOver(TdxDragEventArgs& AArgs) override;
  void DoDragDrop(TdxDragEventArgs& AArgs) override;
  void QueryContinueDrag(TdxQueryContinueDragEventArgs& AArgs) override;

  // The selection as the drag hands it over; none for an empty selection.
  std::shared_ptr<IdxDataObject> CreateDataObject() const;

 private:
  bool FDragLoopStarted = false;
};

// Data of another program (or another control) dragged over the control: the pointer shows
// where it would land, the drop pastes it there and selects it; leaving the control ends it.
class TdxDragExternalContentMouseHandlerState : public TdxDragDropMouseHandlerStateBase {
 public:
  using TdxDragDropMouseHandlerStateBase::TdxDragDropMouseHandlerStateBase;

  bool AllowsAutoScroll() const override { return true; }
  void DoDragEnter(TdxDragEventArgs& AArgs) override;
  void DoDragOver(TdxDragEventArgs& AArgs) override;
  void DoDragDrop(TdxDragEventArgs& AArgs) override;
  void DoDragLeave() override;
  void HandleMouseUp(const TdxMouseEventArgs&) override;

  // Whether the control can paste the data: RTF, plain text or files.
  static bool CanDrop(const IdxDataObject& AData);
};
