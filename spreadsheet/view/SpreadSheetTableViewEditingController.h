#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/ShiftState.h"
#include "platform/core/String.h"
#include "platform/graphics/FormattedText.h"

class TdxSpreadSheetTableView;
class TdxSpreadSheetTableViewController;
class TdxSpreadSheetTableViewEditingCellReferenceHighlighter;
class TdxSpreadSheetTableViewInfo;

// One name offered while a formula is typed: a defined name or a worksheet function (with the
// function's description, read in the current language).
struct TdxSpreadSheetAutoCompleteItem {
  String Name;
  bool IsFunction = true;
  String Description;
};

// The editor window over a cell, as the toolkit provides it.
class IdxSpreadSheetInplaceEditor {
 public:
  virtual ~IdxSpreadSheetInplaceEditor() = default;
  virtual String EditorText() const = 0;
  // Replaces the text and puts the caret at its end.
  virtual void SetEditorText(const String& AText) = 0;
  // Shows the editor over ABounds (control coordinates) and gives it the focus.
  virtual void ShowEditor(const TRect& ABounds) = 0;
  virtual void HideEditor() = 0;
  // The caret as a character index (0 before the first); an editor that reports none has it at
  // the end.
  virtual int32_t CaretPosition() const { return static_cast<int32_t>(EditorText().size()); }
  // Moves the caret; an editor that cannot keeps it where SetEditorText put it.
  virtual void SetCaretPosition(int32_t /*APosition*/) {}
  // A rich editor: replaces the text by AText's runs, ADefault being the look of text typed where
  // no run says otherwise, and puts the caret at the end. A plain editor takes the text only.
  virtual void SetEditorFormattedText(const platform::FormattedText& AText,
                                      const platform::FormattedTextCharacterProperties& /*ADefault*/) {
    SetEditorText(AText.Text);
  }
  // The edited runs; false for a plain editor or one opened with plain text.
  virtual bool EditorFormattedText(platform::FormattedText& /*AText*/) const { return false; }
};

// The in-place edit of a worksheet's focused cell: opens the editor with the cell's content or a
// typed character, turns the text into a value, a formula or an array formula when the edit ends,
// and undoes and redoes inside the editor.
class TdxSpreadSheetTableViewEditingController {
 public:
  explicit TdxSpreadSheetTableViewEditingController(TdxSpreadSheetTableViewController& AOwner);
  ~TdxSpreadSheetTableViewEditingController();
  TdxSpreadSheetTableViewEditingController(const TdxSpreadSheetTableViewEditingController&) = delete;
  TdxSpreadSheetTableViewEditingController& operator=(const TdxSpreadSheetTableViewEditingController&) =
      delete;

  IdxSpreadSheetInplaceEditor* Editor() const { return FEditor; }
  void SetEditor(IdxSpreadSheetInplaceEditor* AValue) { FEditor = AValue; }
  bool IsEditing() const { return FEditing; }
  // The editor was opened with runs (the text service keeps them and the text is no formula) and
  // still holds no formula: the font commands then act on its selected characters.
  bool IsRichEditing() const;
  // Typing over the cell: navigation keys then end the edit.
  bool ReplacementMode() const { return FReplacementMode; }
  // The text the editor opened with.
  const String& EditValue() const { return FEditValue; }
  // The coloured frames around the cells the formula being typed refers to.
  TdxSpreadSheetTableViewEditingCellReferenceHighlighter& ReferencesHighlighter() const {
    return *FReferencesHighlighter;
  }
  // The editor's text changed: the frames follow the references of a formula, and where the
  // editor's rectangle grew or shrank (the cells it now covers or has uncovered) the sheet under
  // it is repainted; the editor's window paints its own text.
  void EditorTextChanged();
  // A click on a cell inserts a reference: a formula is being typed and the character before
  // the caret is an operator, a separator, an opening bracket or a line break.
  bool CanInsertReference() const;
  // The sheet whose cell is being edited (none outside an edit). While a formula is typed the
  // user may show another sheet and pick its cells: the edit stays on this sheet, its editor out
  // of sight and keeping the keyboard, and ends here, this sheet shown again.
  TdxSpreadSheetTableView* EditingSheet() const;
  // Another sheet than the edited one is shown while the edit is open.
  bool IsPointingAtOtherSheet() const;
  // A click on another sheet's tab keeps the edit open: a formula waits for an operand there, or
  // the user is already picking cells on another sheet.
  bool CanPointAtOtherSheet() const { return CanInsertReference() || IsPointingAtOtherSheet(); }

  // Opens the editor on the focused cell with AText, or with the cell's content when AText is
  // empty. A protected cell or one inside an array formula raises the sheet's error.
  void ShowEdit(const String& AText = String());
  // Opens the editor in replacement mode holding only AChar.
  void ShowEditByKey(Char AChar);
  // Opens the editor in replacement mode with no text, for an input method's composition.
  void StartComposition();
  // Opens the editor on the cell with the formula text (else the value as text) of the cell above
  // it, or with ADisplayed its displayed text; above a merged area's cell means above the area's
  // first row.
  void CopyFromCellAbove(int32_t ARow, int32_t AColumn, bool ADisplayed = false);
  // A double click on the focused cell: its content, in replacement mode when it has none.
  void ShowEditByMouse();
  // Ends the edit, storing the text with AAccept. A failed commit (part of an array) leaves the
  // cell as it was, closes the editor and raises the error.
  void HideEdit(bool AAccept);
  // Commits as an array formula over the selection area that holds the cell with AIsArray.
  void PostEditorValue(bool AIsArray);
  // A key in the editor; true when the edit used it (the editor must not see it then). Enter
  // closes open brackets of a formula and commits, then moves as on the sheet; Ctrl+Shift+Enter
  // enters an array formula; Tab commits and moves; Esc cancels; Ctrl+Z and Ctrl+Y undo and
  // redo the typing; in replacement mode the navigation keys commit and move.
  bool EditorKeyDown(uint16_t AKey, const TShiftState& AShift);

  // The editor lost the focus. The edit stays open when the focus went to another part of the
  // same control (ASameControl); otherwise it ends, keeping its text, once the focus change has
  // settled: the end is queued on the UI thread's queue, and a second loss before it runs ends it
  // at once.
  void EditorFocusLost(bool ASameControl);

  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();

  // The editor's rectangle in control coordinates: the focused cell's (merged) area on the
  // screen, inset as the grid lines need, grown over whole neighbouring columns while the text is
  // wider (to the right, to the left for right-aligned cells, both ways for centred ones; not for
  // merged or multi-line cells) and over the rows below while its lines are taller, clipped to
  // the pane that shows the cell.
  TRect EditorBounds() const;

  // The functions whose names begin with the word before ACaret in a formula text, sorted without
  // case; AWord receives that word (empty, and no suggestions, outside a formula).
  static std::vector<String> AutoCompleteSuggestions(const String& AText, int32_t ACaret, String& AWord);
  // The same with the defined names ASheet can use as cell references before the functions,
  // each with its kind and description, sorted without case.
  static std::vector<TdxSpreadSheetAutoCompleteItem> AutoCompleteItems(TdxSpreadSheetTableView* ASheet,
                                                                       const String& AText, int32_t ACaret,
                                                                       String& AWord);

  // The text a cell is edited as: its formula's text, else its value as text.
  static String CellEditText(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn);

 private:
  TdxSpreadSheetTableView* Sheet() const;
  TdxSpreadSheetTableView* ActiveSheet() const;
  void Open(const String& AText, bool AReplacementMode);
  void AssignEditorValue(TdxSpreadSheetTableView& ASheet, const String& AText);
  TRect GrowOverNeighbours(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetTableViewInfo& AViewInfo,
                           const TRect& AArea, const TRect& ABounds) const;

  TdxSpreadSheetTableViewController& FOwner;
  std::unique_ptr<TdxSpreadSheetTableViewEditingCellReferenceHighlighter> FReferencesHighlighter;
  IdxSpreadSheetInplaceEditor* FEditor = nullptr;    // not owned: the widget's
  TdxSpreadSheetTableView* FEditingSheet = nullptr;  // not owned: the workbook's
  bool FEditing = false;
  bool FHiding = false;
  bool FReplacementMode = false;
  bool FIsArrayFormula = false;
  bool FIsEditPostHide = false;
  bool FRichEditing = false;
  platform::FormattedTextCharacterProperties FRichDefault;  // the look the rich edit opened with
  platform::FormattedText FRichEditValue;                   // the runs it opened with
  std::optional<platform::FormattedText> FRichRedoValue;
  String FEditValue;
  std::optional<String> FRedoValue;
  TRect FShownBounds{0, 0, 0, 0};  // where the editor stands as last placed
};
