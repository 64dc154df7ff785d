#include "richedit/model/document/MouseController.h"

#include <utility>

#include "richedit/model/editing/DataObject.h"

namespace {

constexpr uint32_t kMouseOleCopy = 1;
constexpr uint32_t kMouseOleMove = 2;
constexpr uint32_t kMouseOleLink = 4;
constexpr uint32_t kMouseOleScroll = 0x80000000u;

}  // namespace

uint32_t DragDropEffectsToOle(TdxDragDropEffects AEffects) {
  uint32_t result = 0;
  if (AEffects.Contains(TdxDragDropEffect::Copy)) result |= kMouseOleCopy;
  if (AEffects.Contains(TdxDragDropEffect::Move)) result |= kMouseOleMove;
  if (AEffects.Contains(TdxDragDropEffect::Link)) result |= kMouseOleLink;
  if (AEffects.Contains(TdxDragDropEffect::Scroll)) result |= kMouseOleScroll;
  return result;
}

TdxDragDropEffects OleToDragDropEffects(uint32_t AEffect) {
  TdxDragDropEffects result;
  if (AEffect & kMouseOleCopy) result.Include(TdxDragDropEffect::Copy);
  if (AEffect & kMouseOleMove) result.Include(TdxDragDropEffect::Move);
  if (AEffect & kMouseOleLink) result.Include(TdxDragDropEffect::Link);
  if (AEffect & kMouseOleScroll) result.Include(TdxDragDropEffect::Scroll);
  return result;
}

TShiftState OleKeyStateToShiftState(uint32_t AKeyState) {
  TShiftState result;
  if (AKeyState & 0x01) result.Include(TShiftStateItem::ssLeft);
  if (AKeyState & 0x02) result.Include(TShiftStateItem::ssRight);
  if (AKeyState & 0x04) result.Include(TShiftStateItem::ssShift);
  if (AKeyState & 0x08) result.Include(TShiftStateItem::ssCtrl);
  if (AKeyState & 0x10) result.Include(TShiftStateItem::ssMiddle);
  if (AKeyState & 0x20) result.Include(TShiftStateItem::ssAlt);
  return result;
}

TdxDragEventArgs::TdxDragEventArgs(std::shared_ptr<IdxDataObject> AData, uint32_t AKeyState, TPoint APoint,
                                   uint32_t ADropEffect)
    : AllowedEffect(OleToDragDropEffects(ADropEffect)),
      Data(std::move(AData)),
      KeyState(OleKeyStateToShiftState(AKeyState)),
      X(APoint.X),
      Y(APoint.Y) {}

TdxQueryContinueDragEventArgs TdxQueryContinueDragEventArgs::FromOle(int32_t fEscapePressed,
                                                                     uint32_t grfKeyState) {
  TShiftState keys = OleKeyStateToShiftState(grfKeyState);
  bool escape = fEscapePressed != 0;
  TdxDragAction action = TdxDragAction::Continue;
  if (escape)
    action = TdxDragAction::Cancel;
  else if (!keys.Contains(TShiftStateItem::ssLeft) && !keys.Contains(TShiftStateItem::ssRight))
    action = TdxDragAction::Drop;
  return TdxQueryContinueDragEventArgs(action, escape, keys);
}
