#pragma once

#include <memory>

#include "platform/core/AlphaColor.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/SelectionBasedPropertyChangeCommand.h"
#include "richedit/model/formatting/FloatingObjectModifiers.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

class TdxFloatingObjectAnchorRun;
class TdxFloatingObjectContent;
class TdxShape;

// Moves the caret to the start of the paragraph holding the selection's end: a floating object
// is anchored there, and the selection stays as it was otherwise (nothing is deleted).
class TdxMoveSelectionToBeginOfParagraph : public TdxRichEditSelectionCommand {
 public:
  using TdxRichEditSelectionCommand::TdxRichEditSelectionCommand;
  String GetObjectMenuCaption() const override { return u"InternalError"; }
  String GetObjectDescription() const override { return u"InternalError"; }

 protected:
  bool PreservesCaretX() const override { return false; }
  bool StartIsCurrentPosition() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  int32_t CaretUpdateDetailsLevel() const override { return CaretUpdateNone; }
  bool CanChangePosition(const TdxDocumentModelPosition&) const override { return true; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Inserts a floating-object anchor at the start of the paragraph holding the selection's end and
// gives it its content, shape and properties.
class TdxInsertFloatingObjectCoreCommandBase : public TdxInsertObjectCommandBase {
 public:
  using TdxInsertObjectCommandBase::TdxInsertObjectCommandBase;

  // The first object of a piece table gets $F000000, each next one 1024 above the topmost; the
  // object being initialised (already in the piece table) does not count.
  static int32_t GetNextZOrder(const TdxPieceTable& APieceTable,
                               const IdxZOrderedObject* AExcluded = nullptr);

 protected:
  void ModifyModel() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual void InitializeFloatingObjectProperties(TdxFloatingObjectProperties& AProperties,
                                                  TdxFloatingObjectAnchorRun& ARun) = 0;
  virtual void InitializeShape(TdxShape& AShape, TdxFloatingObjectAnchorRun& ARun) = 0;
  virtual void CreateDefaultFloatingObjectContent(TdxFloatingObjectAnchorRun& ARun) = 0;
};

// A 2 x 1 inch white text box with a thin black outline, centred in the column; once the
// insertion's transaction has ended the caret moves into it.
class TdxInsertFloatingObjectTextBoxCoreCommand : public TdxInsertFloatingObjectCoreCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxInsertFloatingObjectCoreCommandBase::TdxInsertFloatingObjectCoreCommandBase;

 protected:
  void InitializeFloatingObjectProperties(TdxFloatingObjectProperties& AProperties,
                                          TdxFloatingObjectAnchorRun& ARun) override;
  void InitializeShape(TdxShape& AShape, TdxFloatingObjectAnchorRun& ARun) override;
  void CreateDefaultFloatingObjectContent(TdxFloatingObjectAnchorRun& ARun) override;
};

class TdxInsertFloatingObjectCommandBase : public TdxTransactedInsertObjectCommand {
 public:
  using TdxTransactedInsertObjectCommand::TdxTransactedInsertObjectCommand;

 protected:
  std::unique_ptr<TdxCommand> CreateDeleteCommand() override;
};

class TdxInsertTextBoxCommand : public TdxInsertFloatingObjectCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxInsertTextBoxCommand(IdxRichEditControl* AControl)
      : TdxInsertFloatingObjectCommandBase(AControl) {
    Initialize();
  }

 protected:
  std::unique_ptr<TdxCommand> CreateInsertObjectCommand() override {
    return std::make_unique<TdxInsertFloatingObjectTextBoxCoreCommand>(RichEditControl());
  }
};

// The commands over a selected floating object: they change its anchor run only when the
// selection is exactly that one character.
class TdxFloatingObjectCommandBase : public TdxSelectionBasedPropertyChangeCommandBase {
 public:
  using TdxSelectionBasedPropertyChangeCommandBase::TdxSelectionBasedPropertyChangeCommandBase;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ApplyToFloatingObjectRun(TdxFloatingObjectRunPropertyModifierBase& AModifier,
                                const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd);
  // The anchor run at the selection's normalized start; none when there is none.
  TdxFloatingObjectAnchorRun* AnchorRunAtSelectionStart() const;
};

template <typename T>
class TdxChangeFloatingObjectPropertyCommandBase : public TdxFloatingObjectCommandBase {
 public:
  using TdxFloatingObjectCommandBase::TdxFloatingObjectCommandBase;

  // The selected object's value; false (and a zero value) without one.
  bool GetCurrentValue(T& AValue);

 protected:
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  virtual std::unique_ptr<TdxFloatingObjectRunPropertyModifier<T>> CreateModifier(
      IdxCommandUIState& AState) = 0;
};

class TdxChangeFloatingObjectTextWrapTypeCommandBase
    : public TdxChangeFloatingObjectPropertyCommandBase<TdxFloatingObjectTextWrapType> {
 public:
  using TdxChangeFloatingObjectPropertyCommandBase::TdxChangeFloatingObjectPropertyCommandBase;

 protected:
  std::unique_ptr<TdxFloatingObjectRunPropertyModifier<TdxFloatingObjectTextWrapType>> CreateModifier(
      IdxCommandUIState& AState) override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool IsTextWrapTypeChecked(const IdxCommandUIState& AState) const;
  virtual TdxFloatingObjectTextWrapType GetCommandTextWrapType() const = 0;
};

#define OFFICE_WRAP_TYPE_COMMAND(AClass, AType)                                                           \
  class AClass : public TdxChangeFloatingObjectTextWrapTypeCommandBase {                                  \
    OFFICE_COMMAND_CLASS                                                                                  \
   public:                                                                                                \
    using TdxChangeFloatingObjectTextWrapTypeCommandBase::TdxChangeFloatingObjectTextWrapTypeCommandBase; \
                                                                                                          \
   protected:                                                                                             \
    TdxFloatingObjectTextWrapType GetCommandTextWrapType() const override {                               \
      return TdxFloatingObjectTextWrapType::AType;                                                        \
    }                                                                                                     \
  };

OFFICE_WRAP_TYPE_COMMAND(TdxSetFloatingObjectSquareTextWrapTypeCommand, Square)
OFFICE_WRAP_TYPE_COMMAND(TdxSetFloatingObjectThroughTextWrapTypeCommand, Through)
OFFICE_WRAP_TYPE_COMMAND(TdxSetFloatingObjectTightTextWrapTypeCommand, Tight)
OFFICE_WRAP_TYPE_COMMAND(TdxSetFloatingObjectTopAndBottomTextWrapTypeCommand, TopAndBottom)
#undef OFFICE_WRAP_TYPE_COMMAND

// Behind or in front of the text: wrap type None and the behind-text flag; the two wrap commands
// read as checked for exactly that combination.
class TdxFloatingObjectBehindDocCommandBase : public TdxChangeFloatingObjectPropertyCommandBase<bool> {
 public:
  using TdxChangeFloatingObjectPropertyCommandBase::TdxChangeFloatingObjectPropertyCommandBase;

 protected:
  std::unique_ptr<TdxFloatingObjectRunPropertyModifier<bool>> CreateModifier(
      IdxCommandUIState& AState) override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool IsBehindDoc() const = 0;
  virtual bool ShowsChecked() const = 0;
};

#define OFFICE_BEHIND_DOC_COMMAND(AClass, ABehind, AChecked)                            \
  class AClass : public TdxFloatingObjectBehindDocCommandBase {                         \
    OFFICE_COMMAND_CLASS                                                                \
   public:                                                                              \
    using TdxFloatingObjectBehindDocCommandBase::TdxFloatingObjectBehindDocCommandBase; \
                                                                                        \
   protected:                                                                           \
    bool IsBehindDoc() const override { return ABehind; }                               \
    bool ShowsChecked() const override { return AChecked; }                             \
  };

OFFICE_BEHIND_DOC_COMMAND(TdxSetFloatingObjectBehindTextWrapTypeCommand, true, true)
OFFICE_BEHIND_DOC_COMMAND(TdxSetFloatingObjectInFrontOfTextWrapTypeCommand, false, true)
OFFICE_BEHIND_DOC_COMMAND(TdxFloatingObjectBringInFrontOfTextCommand, false, false)
OFFICE_BEHIND_DOC_COMMAND(TdxFloatingObjectSendBehindTextCommand, true, false)
#undef OFFICE_BEHIND_DOC_COMMAND

// The nine position presets: both alignments, both relative to the margins. The wrap type is left
// as it was.
class TdxChangeFloatingObjectAlignmentCommandBase : public TdxFloatingObjectCommandBase {
 public:
  using TdxFloatingObjectCommandBase::TdxFloatingObjectCommandBase;

 protected:
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  virtual TdxRichEditShapeHorizontalAlignment GetCommandHorizontalAlignment() const = 0;
  virtual TdxRichEditShapeVerticalAlignment GetCommandVerticalAlignment() const = 0;
  virtual TdxRichEditShapeRelativeHorizontalPosition GetCommandHorizontalPositionType() const {
    return TdxRichEditShapeRelativeHorizontalPosition::Margin;
  }
  virtual TdxRichEditShapeRelativeVerticalPosition GetCommandVerticalPositionType() const {
    return TdxRichEditShapeRelativeVerticalPosition::Margin;
  }
};

#define OFFICE_ALIGNMENT_COMMAND(AClass, AHorizontal, AVertical)                                    \
  class AClass : public TdxChangeFloatingObjectAlignmentCommandBase {                               \
    OFFICE_COMMAND_CLASS                                                                            \
   public:                                                                                          \
    using TdxChangeFloatingObjectAlignmentCommandBase::TdxChangeFloatingObjectAlignmentCommandBase; \
                                                                                                    \
   protected:                                                                                       \
    TdxRichEditShapeHorizontalAlignment GetCommandHorizontalAlignment() const override {            \
      return TdxRichEditShapeHorizontalAlignment::AHorizontal;                                      \
    }                                                                                               \
    TdxRichEditShapeVerticalAlignment GetCommandVerticalAlignment() const override {                \
      return TdxRichEditShapeVerticalAlignment::AVertical;                                          \
    }                                                                                               \
  };

OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectTopLeftAlignmentCommand, Left, Top)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectTopCenterAlignmentCommand, Center, Top)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectTopRightAlignmentCommand, Right, Top)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectMiddleLeftAlignmentCommand, Left, Center)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectMiddleCenterAlignmentCommand, Center, Center)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectMiddleRightAlignmentCommand, Right, Center)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectBottomLeftAlignmentCommand, Left, Bottom)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectBottomCenterAlignmentCommand, Center, Bottom)
OFFICE_ALIGNMENT_COMMAND(TdxSetFloatingObjectBottomRightAlignmentCommand, Right, Bottom)
#undef OFFICE_ALIGNMENT_COMMAND

// The z-order commands work on the object under the selection's start when they are created.
class TdxFloatingObjectZOrderCommandBase : public TdxFloatingObjectCommandBase {
 public:
  explicit TdxFloatingObjectZOrderCommandBase(IdxRichEditControl* AControl);

 protected:
  TdxDocumentModelChangeActions ModifyDocumentModelCore(const TdxDocumentModelPosition& AStart,
                                                        const TdxDocumentModelPosition& AEnd,
                                                        IdxCommandUIState& AState) override;
  virtual void ChangeZOrder(const TdxZOrderedObjectList& AList, int32_t AIndex) = 0;

 private:
  TdxFloatingObjectProperties* FFloatingObjectProperties = nullptr;  // not owned
};

#define OFFICE_Z_ORDER_COMMAND(AClass, AOperation)                                   \
  class AClass : public TdxFloatingObjectZOrderCommandBase {                         \
    OFFICE_COMMAND_CLASS                                                             \
   public:                                                                           \
    using TdxFloatingObjectZOrderCommandBase::TdxFloatingObjectZOrderCommandBase;    \
                                                                                     \
   protected:                                                                        \
    void ChangeZOrder(const TdxZOrderedObjectList& AList, int32_t AIndex) override { \
      TdxZOrderManager().AOperation(AList, AIndex);                                  \
    }                                                                                \
  };

OFFICE_Z_ORDER_COMMAND(TdxFloatingObjectBringForwardCommand, BringForward)
OFFICE_Z_ORDER_COMMAND(TdxFloatingObjectBringToFrontCommand, BringToFront)
OFFICE_Z_ORDER_COMMAND(TdxFloatingObjectSendBackwardCommand, SendBackward)
OFFICE_Z_ORDER_COMMAND(TdxFloatingObjectSendToBackCommand, SendToBack)
#undef OFFICE_Z_ORDER_COMMAND

// Fill colour, outline colour and outline width from a value-based state; a state without a
// value raises the internal error.
template <typename T, typename TModifier>
class TdxChangeFloatingObjectValueCommand : public TdxChangeFloatingObjectPropertyCommandBase<T> {
 public:
  using TdxChangeFloatingObjectPropertyCommandBase<T>::TdxChangeFloatingObjectPropertyCommandBase;
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override {
    return std::make_shared<TdxDefaultValueBasedCommandUIState<T>>();
  }

 protected:
  std::unique_ptr<TdxFloatingObjectRunPropertyModifier<T>> CreateModifier(IdxCommandUIState& AState) override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

class TdxChangeFloatingObjectFillColorCommand
    : public TdxChangeFloatingObjectValueCommand<TdxAlphaColor, TdxFloatingObjectRunFillColorModifier> {
  OFFICE_COMMAND_CLASS
 public:
  using TdxChangeFloatingObjectValueCommand::TdxChangeFloatingObjectValueCommand;
};

class TdxChangeFloatingObjectOutlineColorCommand
    : public TdxChangeFloatingObjectValueCommand<TdxAlphaColor, TdxFloatingObjectRunOutlineColorModifier> {
  OFFICE_COMMAND_CLASS
 public:
  using TdxChangeFloatingObjectValueCommand::TdxChangeFloatingObjectValueCommand;
};

// The width in model units; an invisible outline becomes opaque black.
class TdxChangeFloatingObjectOutlineWidthCommand
    : public TdxChangeFloatingObjectValueCommand<int32_t, TdxFloatingObjectRunOutlineWidthAndColorModifier> {
  OFFICE_COMMAND_CLASS
 public:
  using TdxChangeFloatingObjectValueCommand::TdxChangeFloatingObjectValueCommand;
};

// The drop-downs that hold the commands above; executing one does nothing. The menu forms show
// only while enabled.
class TdxFloatingObjectDropDownCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool HidesWhenDisabled() const { return false; }
};

#define OFFICE_DROP_DOWN_COMMAND(AClass, AMenuClass)                                  \
  class AClass : public TdxFloatingObjectDropDownCommandBase {                        \
    OFFICE_COMMAND_CLASS                                                              \
   public:                                                                            \
    using TdxFloatingObjectDropDownCommandBase::TdxFloatingObjectDropDownCommandBase; \
  };                                                                                  \
  class AMenuClass : public AClass {                                                  \
   public:                                                                            \
    using AClass::AClass;                                                             \
                                                                                      \
   protected:                                                                         \
    bool HidesWhenDisabled() const override { return true; }                          \
  };

OFFICE_DROP_DOWN_COMMAND(TdxChangeFloatingObjectTextWrapTypeCommand,
                         TdxChangeFloatingObjectTextWrapTypeMenuCommand)
OFFICE_DROP_DOWN_COMMAND(TdxFloatingObjectBringForwardPlaceholderCommand,
                         TdxFloatingObjectBringForwardMenuCommand)
OFFICE_DROP_DOWN_COMMAND(TdxFloatingObjectSendBackwardPlaceholderCommand,
                         TdxFloatingObjectSendBackwardMenuCommand)
#undef OFFICE_DROP_DOWN_COMMAND

class TdxChangeFloatingObjectAlignmentCommand : public TdxFloatingObjectDropDownCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxFloatingObjectDropDownCommandBase::TdxFloatingObjectDropDownCommandBase;
};

void RegisterFloatingObjectCommands();
