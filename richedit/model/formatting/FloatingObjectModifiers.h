#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "richedit/model/document/FloatingObject.h"

class TdxPieceTable;

// Writes one layout or shape property into the anchor run a floating-object command targets, and
// reads it back for the command's checked state.
class TdxFloatingObjectRunPropertyModifierBase {
 public:
  virtual ~TdxFloatingObjectRunPropertyModifierBase() = default;
  virtual void ModifyFloatingObjectRun(TdxFloatingObjectAnchorRun* ARun, int32_t ARunIndex) = 0;
};

template <typename T>
class TdxFloatingObjectRunPropertyModifier : public TdxFloatingObjectRunPropertyModifierBase {
 public:
  explicit TdxFloatingObjectRunPropertyModifier(const T& ANewValue) : FNewValue(ANewValue) {}
  const T& NewValue() const { return FNewValue; }
  virtual T GetFloatingObjectValue(const TdxFloatingObjectAnchorRun* ARun) const = 0;

 private:
  T FNewValue;
};

// One modifier per property: the property object's getter and undoable setter.
#define DX_FLOATING_RUN_MODIFIER(ClassName, Type, Target, Name)                             \
  class ClassName : public TdxFloatingObjectRunPropertyModifier<Type> {                     \
   public:                                                                                  \
    using TdxFloatingObjectRunPropertyModifier<Type>::TdxFloatingObjectRunPropertyModifier; \
    void ModifyFloatingObjectRun(TdxFloatingObjectAnchorRun* ARun, int32_t) override {      \
      ARun->Target()->Set##Name(NewValue());                                                \
    }                                                                                       \
    Type GetFloatingObjectValue(const TdxFloatingObjectAnchorRun* ARun) const override {    \
      return ARun->Target()->Name();                                                        \
    }                                                                                       \
  };

DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunTextWrapTypeModifier, TdxFloatingObjectTextWrapType,
                         FloatingObjectProperties, TextWrapType)
DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunHorizontalPositionAlignmentModifier,
                         TdxRichEditShapeHorizontalAlignment, FloatingObjectProperties,
                         HorizontalPositionAlignment)
DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunVerticalPositionAlignmentModifier,
                         TdxRichEditShapeVerticalAlignment, FloatingObjectProperties,
                         VerticalPositionAlignment)
DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunHorizontalPositionTypeModifier,
                         TdxRichEditShapeRelativeHorizontalPosition, FloatingObjectProperties,
                         HorizontalPositionType)
DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunVerticalPositionTypeModifier,
                         TdxRichEditShapeRelativeVerticalPosition, FloatingObjectProperties,
                         VerticalPositionType)
DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunFillColorModifier, TdxAlphaColor, Shape, FillColor)
DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunOutlineColorModifier, TdxAlphaColor, Shape, OutlineColor)
DX_FLOATING_RUN_MODIFIER(TdxFloatingObjectRunOutlineWidthModifier, int32_t, Shape, OutlineWidth)
#undef DX_FLOATING_RUN_MODIFIER

// Sets the width and, when the outline has no visible colour, makes it opaque black.
class TdxFloatingObjectRunOutlineWidthAndColorModifier : public TdxFloatingObjectRunOutlineWidthModifier {
 public:
  using TdxFloatingObjectRunOutlineWidthModifier::TdxFloatingObjectRunOutlineWidthModifier;
  void ModifyFloatingObjectRun(TdxFloatingObjectAnchorRun* ARun, int32_t ARunIndex) override;
};

// Behind or in front of the text; either way the text no longer wraps around the object.
class TdxFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier
    : public TdxFloatingObjectRunPropertyModifier<bool> {
 public:
  using TdxFloatingObjectRunPropertyModifier<bool>::TdxFloatingObjectRunPropertyModifier;
  void ModifyFloatingObjectRun(TdxFloatingObjectAnchorRun* ARun, int32_t ARunIndex) override;
  bool GetFloatingObjectValue(const TdxFloatingObjectAnchorRun* ARun) const override {
    return ARun->FloatingObjectProperties()->IsBehindDoc();
  }
};

// The model part of dropping a dragged floating object: the anchor moves to a new text position
// and the runs around its old place join again when they can. The view's part (hit testing and
// the offsets computed from the layout) calls in here.
class TdxFloatingObjectAnchorMover {
 public:
  explicit TdxFloatingObjectAnchorMover(TdxFloatingObjectAnchorRun* ARun) : FRun(ARun) {}

  // False (nothing changed) when the position is the anchor's own, outside its piece table or at
  // a field's result end; otherwise one undoable move, the anchor then at ALogPosition or just
  // before it when it came from in front of it.
  bool TryMoveAnchor(int32_t ALogPosition);
  // Creates the move (splitting a run at the position), or none for the anchor's own position.
  std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem> CreateAnchorMovedHistoryItem(
      int32_t ALogPosition);
  void JoinRunsAtOldAnchor(const TdxFloatingObjectAnchorRunMovedHistoryItem& AItem);

 private:
  TdxFloatingObjectAnchorRun* FRun;  // not owned
};
