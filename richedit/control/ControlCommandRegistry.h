#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/ShiftState.h"
#include "platform/core/String.h"
#include "richedit/view/Command.h"

class IdxDataObject;
class TdxField;
class TdxPieceTable;
class TdxSection;
class TdxTableRow;
struct TdxVirtualTableColumn;

// The identifiers the keyboard handler and the inner control name themselves: typed text is
// inserted through the command table's class for InsertText, or OvertypeText in overtype mode.
inline constexpr TdxRichEditCommandId TdxInsertTextCommandId = static_cast<TdxRichEditCommandId>(324);
inline constexpr TdxRichEditCommandId TdxOvertypeTextCommandId = static_cast<TdxRichEditCommandId>(325);

// What the control hands to a command it made without knowing its class. A command class takes
// the parameters it needs by deriving from these as well.
class IdxTextCommand {
 public:
  virtual ~IdxTextCommand() = default;
  virtual void SetText(const String& AValue) = 0;
};

class IdxPhysicalPointCommand {
 public:
  virtual ~IdxPhysicalPointCommand() = default;
  virtual void SetPhysicalPoint(TPoint AValue) = 0;
};

class IdxRelativeCaretPositionCommand {
 public:
  virtual ~IdxRelativeCaretPositionCommand() = default;
  // The caret's wanted place in the view's height, 0 (top) to 1 (bottom); negative: anywhere.
  virtual void SetRelativeCaretPosition(float AValue) = 0;
};

class IdxPhysicalOffsetCommand {
 public:
  virtual ~IdxPhysicalOffsetCommand() = default;
  virtual void SetPhysicalOffset(int64_t AValue) = 0;
};

class IdxFieldCommand {
 public:
  virtual ~IdxFieldCommand() = default;
  // AField: not owned; it outlives the command.
  virtual void SetField(const TdxField* AField) = 0;
};

class IdxLogicalOffsetCommand {
 public:
  virtual ~IdxLogicalOffsetCommand() = default;
  // Layout units of the document, not zoomed.
  virtual void SetLogicalOffset(int64_t AValue) = 0;
};

// The range-extending commands of a drag: where the gesture began (the first position of the
// box under the press), so that whole words, paragraphs or lines stay anchored on it.
class IdxExtendSelectionCommand {
 public:
  virtual ~IdxExtendSelectionCommand() = default;
  virtual void SetInitialLogPosition(int32_t AValue) = 0;
};

// The drag of selected content: the log position of the active piece table where it drops.
class IdxDropLogPositionCommand {
 public:
  virtual ~IdxDropLogPositionCommand() = default;
  virtual void SetDropLogPosition(int32_t AValue) = 0;
};

// A drop of another program's data: the data object it brought.
class IdxDropDataObjectCommand {
 public:
  virtual ~IdxDropDataObjectCommand() = default;
  virtual void SetDataObject(std::shared_ptr<IdxDataObject> AValue) = 0;
};

// A row's height as a mouse drag of its bottom border sets it, in model units.
class IdxChangeTableRowHeightCommand {
 public:
  virtual ~IdxChangeTableRowHeightCommand() = default;
  virtual void SetTableRow(TdxTableRow* AValue) = 0;
  virtual void SetRowHeight(int32_t AValue) = 0;
};

// A vertical table border moved by the mouse to a layout position of its page.
class IdxChangeTableVirtualColumnRightCommand {
 public:
  virtual ~IdxChangeTableVirtualColumnRightCommand() = default;
  virtual void SetVirtualColumn(const TdxVirtualTableColumn& AValue) = 0;
  virtual void SetColumnRight(int32_t AValue) = 0;
};

// The part of the document a double click opens for editing (a header, a footer, the body): its
// piece table, the section it belongs to (none for the body) and the page the click was on.
class IdxChangeActivePieceTableCommand {
 public:
  virtual ~IdxChangeActivePieceTableCommand() = default;
  // APieceTable, ASection: not owned; they outlive the command.
  virtual void SetNewActivePieceTable(TdxPieceTable* APieceTable, TdxSection* ASection,
                                      int32_t APreferredPageIndex) = 0;
};

class IdxZoomCommand {
 public:
  virtual ~IdxZoomCommand() = default;
  // How much the zoom factor changes (0.1 for one wheel notch).
  virtual void SetDelta(float AValue) = 0;
};

// The commands the control and its input states make by role rather than by identifier: the
// inner control's own operations, and the commands of mouse gestures and rulers. Add members at
// the end; their values are not stored anywhere.
enum class TdxControlCommandRole : uint8_t {
  Undo,
  Redo,
  ClearUndo,
  CutSelection,
  CopySelection,
  PasteSelection,
  SelectAll,
  DeselectAll,
  EnsureCaretVisibleVertically,  // IdxRelativeCaretPositionCommand
  EnsureCaretVisibleHorizontally,
  ScrollVerticallyByPhysicalOffsetEnsurePageGeneration,  // IdxPhysicalOffsetCommand
  FollowHyperlink,                                       // IdxFieldCommand
  PlaceCaretToPhysicalPoint,  // IdxPhysicalPointCommand, as the gesture roles below
  PlaceCaretToPhysicalPoint2,
  ExtendSelectionToPhysicalPoint,
  SelectLine,
  ExtendSelectionByCharacters,
  ExtendSelectionByWords,
  ExtendSelectionByParagraphs,
  ExtendSelectionByLines,
  ScrollVerticallyByPhysicalOffset,    // IdxPhysicalOffsetCommand
  ScrollHorizontallyByPhysicalOffset,  // IdxPhysicalOffsetCommand
  ZoomIn,                              // IdxZoomCommand
  ZoomOut,                             // IdxZoomCommand
  ScrollVerticallyByLogicalOffset,     // IdxLogicalOffsetCommand
  DragMoveContent,                     // IdxDropLogPositionCommand
  DragCopyContent,                     // IdxDropLogPositionCommand
  DragCopyExternalContent,             // IdxDropLogPositionCommand, IdxDropDataObjectCommand
  // The rulers' edits (parameters through richedit/control/RulerCommands.h).
  ChangeParagraphLeftIndent,       // IdxRulerValueCommand
  ChangeParagraphRightIndent,      // IdxRulerValueCommand
  ChangeParagraphFirstLineIndent,  // IdxRulerValueCommand
  InsertTabToParagraph,            // IdxRulerTabCommand
  DeleteTabAtParagraph,            // IdxRulerTabCommand
  ChangeColumnSizeByLeft,          // IdxRulerSectionCommand, as the section roles below
  ChangeColumnWidth,
  MoveColumn,
  ChangeWidthEqualWidthColumnsByLeft,
  ChangeWidthEqualWidthColumnsByRight,
  ChangeSectionHeightByTop,
  ChangeSectionHeightByBottom,
  ChangeTableRowHeight,           // IdxRulerTableCommand; the mouse: IdxChangeTableRowHeightCommand
  ChangeTableIndent,              // IdxRulerTableCommand
  ChangeTableVirtualColumnRight,  // IdxRulerTableCommand; the mouse:
                                  // IdxChangeTableVirtualColumnRightCommand
  ShowTabsForm,
  ShowParagraphForm,
  ShowPageSetupForm,
  // The drags over a table (IdxPhysicalPointCommand, IdxExtendSelectionCommand: the press's
  // position names the table and the cell the drag starts from).
  ExtendSelectionByTableRows,
  ExtendSelectionByTableColumns,
  ExtendSelectionByCells,
  ChangeActivePieceTable,  // IdxChangeActivePieceTableCommand
  Count
};

// The keyboard handlers' shortcut tables, filled in the order the default handler registers
// them: navigation, the control's own commands (only the published control's handler), the page
// break, then the main table.
enum class TdxKeyboardTableKind : uint8_t { Navigation = 0, Control = 1, PageBreak = 2, Main = 3 };

// One shortcut: a key with modifiers, or (AByChar) the key of a character.
struct TdxKeyboardTableRow {
  uint16_t Key = 0;
  Char Character = 0;
  bool ByChar = false;
  TShiftState Shift;
  TdxCommandClass Class;
};

// Which batch of the command table a class belongs to: every inner control's, or the one that
// the published control's inner control adds after it (its dialog commands).
enum class TdxCommandTableKind : uint8_t { Base = 0, Control = 1 };

// Where the editing commands enter the control, which names no concrete command: the library of
// the commands fills this registry once (before the first control is made), and each inner
// control and keyboard handler copies from it when it is made. Registering again replaces the
// earlier entry of a role; command table and shortcut rows are appended in call order.
class TdxControlCommandRegistry {
 public:
  static void RegisterCommandTableClass(TdxCommandTableKind AKind, const TdxCommandClass& AClass);
  static const std::vector<TdxCommandClass>& CommandTableClasses(TdxCommandTableKind AKind);

  static void RegisterKeyCommand(TdxKeyboardTableKind ATable, uint16_t AKey, TShiftState AShift,
                                 const TdxCommandClass& AClass);
  static void RegisterKeyCharCommand(TdxKeyboardTableKind ATable, Char AChar, TShiftState AShift,
                                     const TdxCommandClass& AClass);
  static const std::vector<TdxKeyboardTableRow>& KeyboardTable(TdxKeyboardTableKind ATable);

  // The identifiers whose shortcuts change the document (the keyboard's CanKeyDownModifyEdit).
  static void RegisterEditingCommandId(TdxRichEditCommandId AId);
  static bool IsEditingCommandId(TdxRichEditCommandId AId);

  static void RegisterRoleCommand(TdxControlCommandRole ARole, const TdxCommandClass& AClass);
  // None when nothing is registered for the role.
  static const TdxCommandClass* RoleCommand(TdxControlCommandRole ARole);
  // A new command of the role's class over AControl, or none.
  static std::unique_ptr<TdxControlCommand> CreateRoleCommand(TdxControlCommandRole ARole,
                                                              IdxRichEditControl* AControl);

  // Empties every table and role (tests that register doubles start from here).
  static void Clear();
};
