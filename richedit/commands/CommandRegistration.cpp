/*
 * Fills the process-wide command registry with the editor's built-in commands, so that a command
 * can be looked up by table, by key or by role. RegisterRichEditCommands is the entry point; it
 * runs the local steps for the base command table, the navigation keys, the main keys and the
 * roles, then calls one registration function per feature group. What passes through is each
 * command's ClassInfo, a class description, so no command object is created here. The registry is
 * the shared state, and the Undo role in it doubles as the mark that registration has already run.
 */
#include "richedit/commands/CommandRegistration.h"

#include <initializer_list>

#include "richedit/commands/BookmarkCommands.h"
#include "richedit/commands/CaretMovementCommands.h"
#include "richedit/commands/CharacterFormattingCommands.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/DeleteCommands.h"
#include "richedit/commands/FieldCommands.h"
#include "richedit/commands/FileCommands.h"
#include "richedit/commands/FindReplaceCommands.h"
#include "richedit/commands/FollowHyperlinkCommand.h"
#include "richedit/commands/HeaderFooterCommands.h"
#include "richedit/commands/HistoryCommands.h"
#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/commands/IndentCommands.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/LineMovementCommands.h"
#include "richedit/commands/ListCommands.h"
#include "richedit/commands/MouseSelectionCommands.h"
#include "richedit/commands/PageMovementCommands.h"
#include "richedit/commands/ParagraphFormattingCommands.h"
#include "richedit/commands/PictureCommands.h"
#include "richedit/commands/ShadingCommands.h"
#include "richedit/commands/SpellingCommands.h"
#include "richedit/commands/TabKeyCommands.h"
#include "richedit/commands/TableCellsCommands.h"
#include "richedit/commands/TableEditingCommands.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/commands/TableResizeCommands.h"
#include "richedit/commands/TableSelectionCommands.h"
#include "richedit/commands/TocCommands.h"
#include "richedit/commands/ViewLayoutCommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"

namespace {

// The window system's virtual keys the tables name.
constexpr uint16_t KeyBack = 8;
constexpr uint16_t KeyTab = 9;
// Windows sends this code for the 5 of the numeric keypad while Num Lock is off; with Num Lock on
// the same key sends KeyNumPad5.
constexpr uint16_t KeyClear = 12;
constexpr uint16_t KeyReturn = 13;
constexpr uint16_t KeyEscape = 27;
constexpr uint16_t KeySpace = 32;
// Prior and Next are the Windows names for Page Up and Page Down.
constexpr uint16_t KeyPrior = 33;
constexpr uint16_t KeyNext = 34;
constexpr uint16_t KeyEnd = 35;
constexpr uint16_t KeyHome = 36;
constexpr uint16_t KeyLeft = 37;
constexpr uint16_t KeyUp = 38;
constexpr uint16_t KeyRight = 39;
constexpr uint16_t KeyDown = 40;
constexpr uint16_t KeyInsert = 45;
constexpr uint16_t KeyDelete = 46;
constexpr uint16_t KeyNumPad5 = 101;
constexpr uint16_t KeyF9 = 120;
// The minus of the numeric keypad. The minus in the main block of the keyboard has another code,
// so bindings on this one do not answer to it.
constexpr uint16_t KeySubtract = 109;
constexpr uint16_t KeyPeriod = 190;

// Builds the modifier set of a chord by adding each requested key to an empty set. The parameters
// run Shift, Alt, Ctrl, which is not the order chords are usually spoken in, so the calls below
// name each argument. For example, true, false, true gives the set of ssShift and ssCtrl, which is
// CtrlShift.
TShiftState Shift(bool AShift, bool AAlt, bool ACtrl) {
  TShiftState result;
  if (AShift) result.Include(TShiftStateItem::ssShift);
  if (AAlt) result.Include(TShiftStateItem::ssAlt);
  if (ACtrl) result.Include(TShiftStateItem::ssCtrl);
  return result;
}

// Shift is not constexpr, so these sets may be built at program start rather than at compile time.
// RegisterRichEditCommands must therefore not be called from the static initializer of another
// source file, where they might not exist yet and chords would be registered with the wrong
// modifiers.
const TShiftState None = Shift(/*AShift=*/false, /*AAlt=*/false, /*ACtrl=*/false);
// Called ShiftKey because the function above already takes the name Shift in this scope.
const TShiftState ShiftKey = Shift(/*AShift=*/true, /*AAlt=*/false, /*ACtrl=*/false);
const TShiftState Ctrl = Shift(/*AShift=*/false, /*AAlt=*/false, /*ACtrl=*/true);
const TShiftState CtrlShift = Shift(/*AShift=*/true, /*AAlt=*/false, /*ACtrl=*/true);
const TShiftState Alt = Shift(/*AShift=*/false, /*AAlt=*/true, /*ACtrl=*/false);
const TShiftState AltShift = Shift(/*AShift=*/true, /*AAlt=*/true, /*ACtrl=*/false);
const TShiftState CtrlAlt = Shift(/*AShift=*/false, /*AAlt=*/true, /*ACtrl=*/true);

// Binds a command to a virtual key code plus modifiers, in one keyboard table. Use it for keys
// that are not letters; letters go through KeyChar.
void Key(TdxKeyboardTableKind ATable, uint16_t AKey, TShiftState AShift, const TdxCommandClass& AClass) {
  TdxControlCommandRegistry::RegisterKeyCommand(ATable, AKey, AShift, AClass);
}

// Binds a command to a character plus modifiers instead of a key code. The letters passed in this
// file are all upper case, also for chords without Shift such as Ctrl+C, so write new ones the
// same way.
void KeyChar(TdxKeyboardTableKind ATable, Char AChar, TShiftState AShift, const TdxCommandClass& AClass) {
  TdxControlCommandRegistry::RegisterKeyCharCommand(ATable, AChar, AShift, AClass);
}

// Enters the commands in the Base table, which is separate from binding them to keys. Some
// entries, such as the section breaks and the file commands, get no key in this file. In the other
// direction, the field commands, TdxSelectUpperLevelObjectCommand and TdxFollowHyperlinkCommand
// are bound below without being in this list, so adding a key does not add a table entry, nor the
// reverse.
void RegisterCommandTable() {
  for (const TdxCommandClass* commandClass : std::initializer_list<const TdxCommandClass*>{
           &TdxPreviousCharacterCommand::ClassInfo(),
           &TdxNextCharacterCommand::ClassInfo(),
           &TdxExtendPreviousCharacterCommand::ClassInfo(),
           &TdxExtendNextCharacterCommand::ClassInfo(),
           &TdxPreviousWordCommand::ClassInfo(),
           &TdxNextWordCommand::ClassInfo(),
           &TdxExtendPreviousWordCommand::ClassInfo(),
           &TdxExtendNextWordCommand::ClassInfo(),
           &TdxStartOfLineCommand::ClassInfo(),
           &TdxEndOfLineCommand::ClassInfo(),
           &TdxExtendStartOfLineCommand::ClassInfo(),
           &TdxExtendEndOfLineCommand::ClassInfo(),
           &TdxPreviousLineCommand::ClassInfo(),
           &TdxNextLineCommand::ClassInfo(),
           &TdxExtendPreviousLineCommand::ClassInfo(),
           &TdxExtendNextLineCommand::ClassInfo(),
           &TdxPreviousParagraphCommand::ClassInfo(),
           &TdxNextParagraphCommand::ClassInfo(),
           &TdxExtendPreviousParagraphCommand::ClassInfo(),
           &TdxExtendNextParagraphCommand::ClassInfo(),
           &TdxPreviousPageCommand::ClassInfo(),
           &TdxNextPageCommand::ClassInfo(),
           &TdxExtendPreviousPageCommand::ClassInfo(),
           &TdxExtendNextPageCommand::ClassInfo(),
           &TdxPreviousScreenCommand::ClassInfo(),
           &TdxNextScreenCommand::ClassInfo(),
           &TdxExtendPreviousScreenCommand::ClassInfo(),
           &TdxExtendNextScreenCommand::ClassInfo(),
           &TdxStartOfDocumentCommand::ClassInfo(),
           &TdxEndOfDocumentCommand::ClassInfo(),
           &TdxExtendStartOfDocumentCommand::ClassInfo(),
           &TdxExtendEndOfDocumentCommand::ClassInfo(),
           &TdxSelectAllCommand::ClassInfo(),
           &TdxDeselectAllCommand::ClassInfo(),
           &TdxUndoCommand::ClassInfo(),
           &TdxRedoCommand::ClassInfo(),
           &TdxClearUndoCommand::ClassInfo(),
           &TdxInsertParagraphCommand::ClassInfo(),
           &TdxInsertLineBreakCommand::ClassInfo(),
           &TdxInsertPageBreakCommand::ClassInfo(),
           &TdxInsertColumnBreakCommand::ClassInfo(),
           &TdxInsertNonBreakingSpaceCommand::ClassInfo(),
           &TdxInsertEnDashCommand::ClassInfo(),
           &TdxInsertEmDashCommand::ClassInfo(),
           &TdxInsertCopyrightSymbolCommand::ClassInfo(),
           &TdxInsertRegisteredTrademarkSymbolCommand::ClassInfo(),
           &TdxInsertTrademarkSymbolCommand::ClassInfo(),
           &TdxInsertEllipsisCommand::ClassInfo(),
           &TdxDeleteCommand::ClassInfo(),
           &TdxBackSpaceKeyCommand::ClassInfo(),
           &TdxDeleteWordCommand::ClassInfo(),
           &TdxDeleteWordBackCommand::ClassInfo(),
           &TdxCopySelectionCommand::ClassInfo(),
           &TdxPasteSelectionCommand::ClassInfo(),
           &TdxCutSelectionCommand::ClassInfo(),
           &TdxInsertTabCommand::ClassInfo(),
           &TdxEnterKeyCommand::ClassInfo(),
           &TdxInsertBreakCommand::ClassInfo(),
           &TdxInsertSectionBreakNextPageCommand::ClassInfo(),
           &TdxInsertSectionBreakOddPageCommand::ClassInfo(),
           &TdxInsertSectionBreakEvenPageCommand::ClassInfo(),
           &TdxInsertSectionBreakContinuousCommand::ClassInfo(),
           &TdxToggleOvertypeCommand::ClassInfo(),
           &TdxInsertTextCommand::ClassInfo(),
           &TdxOvertypeTextCommand::ClassInfo(),
           &TdxCreateEmptyDocumentCommand::ClassInfo(),
           &TdxLoadDocumentCommand::ClassInfo(),
           &TdxSaveDocumentCommand::ClassInfo(),
           &TdxSaveDocumentAsCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}

// The movement keys follow a grid. Shift swaps a movement for its Extend counterpart, and Ctrl
// widens the step: character to word, line to paragraph, screen to page, and line ends to document
// ends. Right, for example, gives next character, Ctrl+Right next word, and Ctrl+Shift+Right
// extends by the next word. A new movement should fill all four combinations to keep the grid
// whole.
void RegisterNavigationKeys() {
  const TdxKeyboardTableKind table = TdxKeyboardTableKind::Navigation;
  Key(table, KeyLeft, None, TdxPreviousCharacterCommand::ClassInfo());
  Key(table, KeyRight, None, TdxNextCharacterCommand::ClassInfo());
  Key(table, KeyLeft, ShiftKey, TdxExtendPreviousCharacterCommand::ClassInfo());
  Key(table, KeyRight, ShiftKey, TdxExtendNextCharacterCommand::ClassInfo());
  Key(table, KeyLeft, Ctrl, TdxPreviousWordCommand::ClassInfo());
  Key(table, KeyRight, Ctrl, TdxNextWordCommand::ClassInfo());
  Key(table, KeyLeft, CtrlShift, TdxExtendPreviousWordCommand::ClassInfo());
  Key(table, KeyRight, CtrlShift, TdxExtendNextWordCommand::ClassInfo());
  Key(table, KeyHome, None, TdxStartOfLineCommand::ClassInfo());
  Key(table, KeyEnd, None, TdxEndOfLineCommand::ClassInfo());
  Key(table, KeyHome, ShiftKey, TdxExtendStartOfLineCommand::ClassInfo());
  Key(table, KeyEnd, ShiftKey, TdxExtendEndOfLineCommand::ClassInfo());
  Key(table, KeyUp, None, TdxPreviousLineCommand::ClassInfo());
  Key(table, KeyDown, None, TdxNextLineCommand::ClassInfo());
  Key(table, KeyUp, ShiftKey, TdxExtendPreviousLineCommand::ClassInfo());
  Key(table, KeyDown, ShiftKey, TdxExtendNextLineCommand::ClassInfo());
  Key(table, KeyUp, Ctrl, TdxPreviousParagraphCommand::ClassInfo());
  Key(table, KeyDown, Ctrl, TdxNextParagraphCommand::ClassInfo());
  Key(table, KeyUp, CtrlShift, TdxExtendPreviousParagraphCommand::ClassInfo());
  Key(table, KeyDown, CtrlShift, TdxExtendNextParagraphCommand::ClassInfo());
  // Here the wider step is the page, on Ctrl; the plain keys further down move by a screen.
  Key(table, KeyPrior, Ctrl, TdxPreviousPageCommand::ClassInfo());
  Key(table, KeyNext, Ctrl, TdxNextPageCommand::ClassInfo());
  Key(table, KeyPrior, CtrlShift, TdxExtendPreviousPageCommand::ClassInfo());
  Key(table, KeyNext, CtrlShift, TdxExtendNextPageCommand::ClassInfo());
  Key(table, KeyPrior, None, TdxPreviousScreenCommand::ClassInfo());
  Key(table, KeyNext, None, TdxNextScreenCommand::ClassInfo());
  Key(table, KeyPrior, ShiftKey, TdxExtendPreviousScreenCommand::ClassInfo());
  Key(table, KeyNext, ShiftKey, TdxExtendNextScreenCommand::ClassInfo());
  Key(table, KeyHome, Ctrl, TdxStartOfDocumentCommand::ClassInfo());
  Key(table, KeyEnd, Ctrl, TdxEndOfDocumentCommand::ClassInfo());
  Key(table, KeyHome, CtrlShift, TdxExtendStartOfDocumentCommand::ClassInfo());
  Key(table, KeyEnd, CtrlShift, TdxExtendEndOfDocumentCommand::ClassInfo());
  KeyChar(table, u'A', Ctrl, TdxSelectAllCommand::ClassInfo());
  // Both codes of the keypad's 5 are bound, so Ctrl with that key selects everything whether Num
  // Lock is on or off.
  Key(table, KeyNumPad5, Ctrl, TdxSelectAllCommand::ClassInfo());
  Key(table, KeyClear, Ctrl, TdxSelectAllCommand::ClassInfo());
}

// Binds the editing keys. Several commands have two chords, a letter with Ctrl and an older one on
// Insert, Delete or Backspace: paste is Ctrl+V and Shift+Insert, undo is Ctrl+Z and Alt+Backspace.
// When one of a pair is moved to another command, change its partner too.
void RegisterMainKeys() {
  // Ctrl+Enter goes into a keyboard table of its own, while Enter with no modifier, with Shift and
  // with Ctrl+Shift is bound in Main below. Code that reads Main alone does not get this binding
  // from here.
  Key(TdxKeyboardTableKind::PageBreak, KeyReturn, Ctrl, TdxInsertPageBreakCommand::ClassInfo());

  const TdxKeyboardTableKind table = TdxKeyboardTableKind::Main;
  KeyChar(table, u'Z', Ctrl, TdxUndoCommand::ClassInfo());
  KeyChar(table, u'Y', Ctrl, TdxRedoCommand::ClassInfo());
  Key(table, KeyBack, Alt, TdxUndoCommand::ClassInfo());
  Key(table, KeyBack, AltShift, TdxRedoCommand::ClassInfo());
  // Enter runs TdxEnterKeyCommand, not TdxInsertParagraphCommand, which is in the Base table but
  // has no key in this file.
  Key(table, KeyReturn, None, TdxEnterKeyCommand::ClassInfo());
  Key(table, KeyReturn, ShiftKey, TdxInsertLineBreakCommand::ClassInfo());
  Key(table, KeyInsert, None, TdxToggleOvertypeCommand::ClassInfo());
  // Tab without Ctrl is not bound in this function.
  Key(table, KeyTab, Ctrl, TdxInsertTabCommand::ClassInfo());
  Key(table, KeySpace, CtrlShift, TdxInsertNonBreakingSpaceCommand::ClassInfo());
  Key(table, KeyReturn, CtrlShift, TdxInsertColumnBreakCommand::ClassInfo());
  Key(table, KeySubtract, Ctrl, TdxInsertEnDashCommand::ClassInfo());
  Key(table, KeySubtract, CtrlAlt, TdxInsertEmDashCommand::ClassInfo());
  KeyChar(table, u'C', CtrlAlt, TdxInsertCopyrightSymbolCommand::ClassInfo());
  KeyChar(table, u'R', CtrlAlt, TdxInsertRegisteredTrademarkSymbolCommand::ClassInfo());
  KeyChar(table, u'T', CtrlAlt, TdxInsertTrademarkSymbolCommand::ClassInfo());
  Key(table, KeyPeriod, CtrlAlt, TdxInsertEllipsisCommand::ClassInfo());
  Key(table, KeyDelete, None, TdxDeleteCommand::ClassInfo());
  Key(table, KeyBack, None, TdxBackSpaceKeyCommand::ClassInfo());
  // Shift+Backspace needs an entry of its own, since modifiers are part of the binding; it repeats
  // the plain key's command so that a Shift still held while typing makes no difference.
  Key(table, KeyBack, ShiftKey, TdxBackSpaceKeyCommand::ClassInfo());
  Key(table, KeyDelete, Ctrl, TdxDeleteWordCommand::ClassInfo());
  Key(table, KeyBack, Ctrl, TdxDeleteWordBackCommand::ClassInfo());
  KeyChar(table, u'C', Ctrl, TdxCopySelectionCommand::ClassInfo());
  Key(table, KeyInsert, Ctrl, TdxCopySelectionCommand::ClassInfo());
  KeyChar(table, u'V', Ctrl, TdxPasteSelectionCommand::ClassInfo());
  Key(table, KeyInsert, ShiftKey, TdxPasteSelectionCommand::ClassInfo());
  KeyChar(table, u'X', Ctrl, TdxCutSelectionCommand::ClassInfo());
  // The modifier decides what Delete does: none deletes, Ctrl deletes a word, and Shift cuts,
  // which goes through the clipboard.
  Key(table, KeyDelete, ShiftKey, TdxCutSelectionCommand::ClassInfo());
  Key(table, KeyF9, None, TdxUpdateFieldsCommand::ClassInfo());
  Key(table, KeyF9, Ctrl, TdxCreateFieldCommand::ClassInfo());
  // Escape climbs one level: out of a text box to its shape, out of a header or footer (which
  // closes it) to the body, and from a selected picture to the caret beside it.
  Key(table, KeyEscape, None, TdxSelectUpperLevelObjectCommand::ClassInfo());
}

// Ties commands to roles, so that a caller can ask the registry's RoleCommand for, say, Undo
// without naming the command class.
void RegisterRoles() {
  auto role = [](TdxControlCommandRole ARole, const TdxCommandClass& AClass) {
    TdxControlCommandRegistry::RegisterRoleCommand(ARole, AClass);
  };
  // The guard in RegisterRichEditCommands looks for exactly this class under this role. If another
  // command takes the role, change the guard with it, or every call will register everything
  // again.
  role(TdxControlCommandRole::Undo, TdxUndoCommand::ClassInfo());
  role(TdxControlCommandRole::Redo, TdxRedoCommand::ClassInfo());
  role(TdxControlCommandRole::ClearUndo, TdxClearUndoCommand::ClassInfo());
  role(TdxControlCommandRole::CutSelection, TdxCutSelectionCommand::ClassInfo());
  role(TdxControlCommandRole::CopySelection, TdxCopySelectionCommand::ClassInfo());
  role(TdxControlCommandRole::PasteSelection, TdxPasteSelectionCommand::ClassInfo());
  role(TdxControlCommandRole::SelectAll, TdxSelectAllCommand::ClassInfo());
  role(TdxControlCommandRole::DeselectAll, TdxDeselectAllCommand::ClassInfo());
  role(TdxControlCommandRole::FollowHyperlink, TdxFollowHyperlinkCommand::ClassInfo());
  // The mouse selection commands are registered from here, not from the list in
  // RegisterRichEditCommands.
  RegisterMouseSelectionCommands();
}

}  // namespace

// May be called repeatedly: the first call finds no command in the Undo role and registers
// everything, and a later one finds TdxUndoCommand there and returns. If the role holds a
// different command, the Ids differ and the whole registration runs.
void RegisterRichEditCommands() {
  const TdxCommandClass* undo = TdxControlCommandRegistry::RoleCommand(TdxControlCommandRole::Undo);
  // The null test comes first because the role is empty before the first registration.
  if (undo && undo->Id == TdxUndoCommand::ClassInfo().Id) return;
  RegisterRichEditCommandTexts();
  RegisterViewAndLayoutCommands();
  RegisterCommandTable();
  RegisterNavigationKeys();
  RegisterMainKeys();
  RegisterRoles();
  // From this point the Undo role is set, so a further call returns at the guard even while the
  // steps below are still running. A new feature group needs its call added to this function, as
  // nothing here discovers groups by itself.
  RegisterCharacterFormattingCommands();
  RegisterParagraphFormattingCommands();
  RegisterListCommands();
  RegisterIndentCommands();
  RegisterPictureCommands();
  RegisterHyperlinkCommands();
  RegisterBookmarkCommands();
  RegisterSearchCommands();
  RegisterFieldCommands();
  RegisterTocCommands();
  RegisterSpellingCommands();
  RegisterTableInsertionCommands();
  RegisterTableSelectionCommands();
  RegisterTableEditingCommands();
  RegisterTableCellsCommands();
  RegisterShadingCommands();
  RegisterTabKeyCommands();
  RegisterTableResizeCommands();
}
