#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/core/String.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/RichEditEventArgs.h"

class IdxInnerControl;
class TdxDocumentModel;
class TdxInnerRichEditControl;
class TdxRichEditKeyboardController;
class TdxTextBoxContentType;

// The text box whose story takes what is typed or inserted while its box is selected (its handles
// shown): for a box of a chain the chain's story. None when no floating object is selected, or
// when the selected one is a picture or a shape.
TdxTextBoxContentType* SelectedTextBoxStory(const TdxDocumentModel& AModel);
// Whether a picture or a shape (a floating object other than a text box) is selected: no text to
// type or insert over.
bool IsSelectedObjectClosedToText(const TdxDocumentModel& AModel);
// Before text goes in at the selection: with a text box selected, its story becomes the part
// edited, the caret at its end; false (nothing takes the text) for a selected picture or shape,
// or for a box when AEditable is false. True, changing nothing, when no object is selected.
// With AInner, whose active view shows the box, a box of a fixed size whose text runs past its
// bottom takes the caret at the end of its last row shown whole instead (see
// TextBoxTypingPosition): what is typed is seen where it goes in.
bool PrepareSelectionForTyping(TdxDocumentModel& AModel, bool AEditable, IdxInnerControl* AInner = nullptr);
// Where typing at a selected text box goes in its story AText, from the active view's layout of
// AInner: the story's end when the box shows it (or the layout does not show the box), else the
// end of the last row the box shows whole (the first row when none is shown whole), before the
// spaces and the mark that end the row; a row that ends inside a word (one wider than the box)
// gives way to the row before it, and with none left the story's end stays. Holds the
// formatter's baton while it reads the layout.
int32_t TextBoxTypingPosition(IdxInnerControl& AInner, const TdxTextBoxContentType& AStory);

// Milliseconds of a monotonic clock; tests replace it to type at a chosen pace.
using TdxTickCountProvider = std::function<uint32_t()>;
void SetKeyboardTickCountProvider(TdxTickCountProvider AProvider);
uint32_t KeyboardTickCount();

// Maps shortcuts to command identifiers and runs the commands the inner control makes for them;
// an OnShortCut handler of the inner control may forbid (Allow) or take over (Handled) a shortcut
// first.
class TdxRichEditKeyboardCustomHandler : public IdxKeyboardHandlerService {
 public:
  explicit TdxRichEditKeyboardCustomHandler(TdxRichEditKeyboardController* AController);
  ~TdxRichEditKeyboardCustomHandler() override = default;

  TdxRichEditKeyboardController* Controller() const { return FController; }

  bool CanKeyDownModifyEdit(const TdxKeyEventArgs& Args) override;
  bool KeyDown(const TdxKeyEventArgs& Args) override { return HandleKeyDown(Args); }
  bool KeyUp(const TdxKeyEventArgs& Args) override { return HandleKeyUp(Args); }
  bool KeyPress(const TdxKeyPressEventArgs& Args) override { return HandleKeyPress(Args.Key, Args.Shift); }

  // The shortcut goes into the table (a shortcut taken already raises "Duplicates not allowed")
  // and the class into the inner control's command table.
  void RegisterKeyCommand(uint16_t AKey, TShiftState AShift, const TdxCommandClass& AClass);
  // A character without a key registers nothing.
  void RegisterKeyCharCommand(Char AChar, TShiftState AShift, const TdxCommandClass& AClass);
  // The identifier of the shortcut, or None.
  TdxRichEditCommandId GetKeyHandlerIdByShortCut(TShortCut AShortCut) const;
  // Runs the shortcut's command unless a shortcut handler forbids it or takes it: true when the
  // key counts as handled (Allow left on).
  bool ProcessShortCut(TShortCut AShortCut);

 protected:
  // Fills the table; called by the owner right after construction.
  virtual void PopulateCommandTable() {}
  virtual std::unique_ptr<TdxControlCommand> CreateHandlerCommand(TdxRichEditCommandId AId);
  virtual bool ExecuteHandlerCommand(TdxControlCommand* ACommand, TShortCut AShortCut);
  virtual void ExecuteCommand(TdxControlCommand& ACommand, TShortCut AShortCut);
  virtual std::unique_ptr<TdxControlCommand> GetKeyHandlerByShortCut(TShortCut AShortCut);
  virtual bool HandleKeyPress(Char AChar, TShiftState AShift);
  virtual bool HandleKeyDown(const TdxKeyEventArgs& Args);
  virtual bool HandleKeyUp(const TdxKeyEventArgs&) { return false; }
  void RegisterTable(TdxKeyboardTableKind AKind);

  friend class TdxRichEditKeyboardController;

 private:
  TdxRichEditKeyboardController* FController;  // not owned
  std::unordered_map<TShortCut, TdxRichEditCommandId> FKeyHandlerIdTable;
};

// The editor's default handler: the navigation, page-break and main tables, typed characters
// gathered and inserted as text in word-sized pieces at most every 100 ms (through the overtype
// command in overtype mode) and always before a shortcut's command, and the hand cursor while the
// hyperlink modifier keys are held over a hyperlink.
class TdxRichEditKeyboardDefaultHandler : public TdxRichEditKeyboardCustomHandler {
 public:
  explicit TdxRichEditKeyboardDefaultHandler(TdxRichEditKeyboardController* AController);

  // Inserts what was typed and not yet inserted.
  void FlushPendingTextInput();
  const String& PendingText() const { return FText; }
  // Inside a block, typed text waits for its end.
  void BeginProcessMultipleKeyPress() { ++FBeginProcessMultipleKeyPressCount; }
  void EndProcessMultipleKeyPress();
  static bool IsTextSplitCharacter(Char AChar);

 protected:
  void PopulateCommandTable() override;
  virtual void PopulateNavigationCommands() { RegisterTable(TdxKeyboardTableKind::Navigation); }
  virtual void PopulateControlCommands() {}
  virtual void PopulatePageBreakCommand() { RegisterTable(TdxKeyboardTableKind::PageBreak); }
  virtual void InsertPendingText(const String& AText);
  void ExecuteCommand(TdxControlCommand& ACommand, TShortCut AShortCut) override;
  std::unique_ptr<TdxControlCommand> GetKeyHandlerByShortCut(TShortCut AShortCut) override;
  bool HandleKeyDown(const TdxKeyEventArgs& Args) override;
  bool HandleKeyUp(const TdxKeyEventArgs& Args) override;
  bool HandleKeyPress(Char AChar, TShiftState AShift) override;
  void UpdateCursorForHyperlink();
  void RestoreCursor();

 private:
  void FlushIfNeeded();
  void InsertPiece(const String& AText);
  // The shortcuts that put text at the selection, as typing does (Enter, Tab, the symbols).
  static bool TypesText(TdxRichEditCommandId AId);
  // PrepareSelectionForTyping for this handler's control.
  bool PrepareSelectionForTyping();

  int32_t FBeginProcessMultipleKeyPressCount = 0;
  uint32_t FLastFlushTime = 0;
  std::optional<TdxRichEditCursor> FPreviousCursor;
  String FText;
};

// The published control's handler: the default tables and the control's own (file, find, font
// and hyperlink dialogs).
class TdxRichEditControlKeyboardDefaultHandler : public TdxRichEditKeyboardDefaultHandler {
 public:
  using TdxRichEditKeyboardDefaultHandler::TdxRichEditKeyboardDefaultHandler;

 protected:
  void PopulateControlCommands() override { RegisterTable(TdxKeyboardTableKind::Control); }
};

// The inner control's keyboard controller: its default handler sits at the bottom of the
// handler stack for the controller's lifetime.
class TdxRichEditKeyboardController : public TdxCustomKeyboardController {
 public:
  explicit TdxRichEditKeyboardController(TdxInnerRichEditControl* AInnerControl);
  ~TdxRichEditKeyboardController() override;

  TdxInnerRichEditControl* InnerControl() const { return FInnerControl; }
  TdxRichEditKeyboardDefaultHandler* DefaultHandler() const { return FDefaultHandler.get(); }
  // The inner control's shortcut notification.
  void DoShortCut(TdxRichEditShortCutEventArgs& AArgs);
  IdxRichEditControl* GetRichEditControl() const;

  // Makes and fills the default handler; the constructor of a subclass cannot, so the inner
  // control calls it once the controller is made.
  void Initialize();

 protected:
  virtual std::shared_ptr<TdxRichEditKeyboardDefaultHandler> CreateDefaultHandler();

 private:
  TdxInnerRichEditControl* FInnerControl;  // not owned
  std::shared_ptr<TdxRichEditKeyboardDefaultHandler> FDefaultHandler;
};

class TdxRichEditControlKeyboardController : public TdxRichEditKeyboardController {
 public:
  using TdxRichEditKeyboardController::TdxRichEditKeyboardController;

 protected:
  std::shared_ptr<TdxRichEditKeyboardDefaultHandler> CreateDefaultHandler() override;
};
