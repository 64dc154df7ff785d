#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/ui/CustomAction.h"
#include "spreadsheet/model/CellStyles.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetCellStyle;
class TdxSpreadSheetTableView;
class TdxSpreadSheetTableViewSelection;
enum class TdxSpreadSheetCellsModification : uint8_t;
struct TRect;

// The font attributes of a run of the rich cell editor's text.
struct TdxSpreadSheetEditorFont {
  String Name;
  int32_t Size = 11;
  TFontStyles Style;
  TColor Color = clDefault;
};

// The spreadsheet control as the actions see it: the workbook, and what only the window knows
// (the focus, the open cell editor and its clipboard commands). A window derives its own; the
// base answers for a workbook without a window (focused, no editor).
class TdxSpreadSheetActionTarget : public TdxActionTarget {
 public:
  explicit TdxSpreadSheetActionTarget(TdxCustomSpreadSheet& ASpreadSheet) : FSpreadSheet(ASpreadSheet) {}

  TdxCustomSpreadSheet& SpreadSheet() const { return FSpreadSheet; }

  // Whether the sheet's cell editor is open, and whether it is the rich-text one.
  virtual bool IsEditing() const { return false; }
  virtual bool IsRichEditing() const { return false; }
  // The open editor's clipboard commands on its selected text.
  virtual void EditorCopyToClipboard() {}
  virtual void EditorCutToClipboard() {}
  virtual void EditorPasteFromClipboard() {}
  // The rich editor's selected characters: the font of the first, and a change applied to each
  // run of them, so that a size step works per run as it does per cell.
  virtual TdxSpreadSheetEditorFont EditorSelectionFont() const { return {}; }
  virtual void ChangeEditorSelectionFont(const std::function<void(TdxSpreadSheetEditorFont&)>& /*AChange*/) {}
  // Asks the user to go on (OK) or not before a step that loses work unless undone (deleting a
  // sheet of data); without a window nobody is asked and the step goes on.
  virtual bool Confirm(const String& /*AText*/) { return true; }
  // Asks the user to choose one of AChoices (one button each, the first the default) or to
  // cancel: the index chosen, -1 for a cancel. Without a window nobody is asked and the first
  // choice is taken.
  virtual int32_t Choose(const String& /*ACaption*/, const String& /*AText*/,
                         const std::vector<String>& /*AChoices*/) {
    return 0;
  }

 private:
  TdxCustomSpreadSheet& FSpreadSheet;
};

// The dialogs the actions open. The dialog layer installs them; without it the actions that
// open a dialog do nothing.
struct TdxSpreadSheetDialogHooks {
  std::function<void(TdxCustomSpreadSheet&, int32_t APage)> ShowFindAndReplaceDialog;
  std::function<void(TdxCustomSpreadSheet&)> ShowUnhideSheetDialog;
  // AMode 0 inserts, 1 deletes; false when the user cancelled.
  std::function<bool(TdxSpreadSheetCellsModification&, int32_t AMode, TdxCustomSpreadSheet*)>
      ShowCellsModificationDialog;
  // APage -1 opens the page the dialog showed last.
  std::function<void(TdxSpreadSheetTableView&, int32_t APage)> ShowFormatCellsDialog;
};
TdxSpreadSheetDialogHooks& dxSpreadSheetDialogHooks();
void ShowFindAndReplaceDialog(TdxCustomSpreadSheet& ASpreadSheet, int32_t APage);
void ShowUnhideSheetDialog(TdxCustomSpreadSheet& ASpreadSheet);
void ShowFormatCellsDialog(TdxSpreadSheetTableView& ASheet, int32_t APage);
bool ShowCellsModificationDialog(TdxSpreadSheetCellsModification& AModification, int32_t AMode,
                                 TdxCustomSpreadSheet* ASpreadSheet);

// The sheet's question before inserting (AInsert) or deleting cells in its one selected area:
// whole columns shift columns and whole rows shift rows without a question; any other area asks
// the dialog. Several areas raise the invalid-selection error; a cancel changes nothing.
void dxSpreadSheetModifyCellsWithPrompt(TdxSpreadSheetTableView& ASheet, bool AInsert);

// The base of every spreadsheet ribbon action: it binds to the spreadsheet it is updated or run
// for, caches the active worksheet and its selection at each refresh, and is enabled when its
// selection test passes and the control can take the focus.
class TdxSpreadSheetAction : public TdxCustomAction {
 public:
  TdxSpreadSheetAction();

  bool HandlesTarget(TdxActionTarget* ATarget) const override;
  TdxSpreadSheetActionTarget* SpreadSheetTarget() const;
  TdxCustomSpreadSheet* SpreadSheet() const;
  TdxSpreadSheetTableView* ActiveTable() const { return FActiveTable; }

 protected:
  void BindTargetControl(TdxActionTarget* ATarget) override;
  void RefreshState() override;
  void ExecuteTarget(TdxActionTarget* ATarget) override;
  virtual void ResetStateWithoutControl();
  virtual void UpdateStateForControl();
  virtual void DoExecute() {}
  virtual bool IsSelectionSuitable();

  bool IsEditing() const;
  // The focused cell's style, computed once per refresh.
  TdxSpreadSheetCellStyle& ActiveCellStyle();
  // Formats the selection inside one undo step: AProc receives every style the selection's
  // areas reach (row -1 for a whole column's, column -1 for a whole row's).
  void ProcessSelectionStyles(const std::function<void(TdxSpreadSheetCellStyle&, int32_t ARow,
                                                       int32_t AColumn, const TRect&)>& AProc);

  TdxSpreadSheetCellStyle* FActiveCellStyle = nullptr;           // not owned
  TdxSpreadSheetTableViewSelection* FActiveSelection = nullptr;  // not owned
  TdxSpreadSheetTableView* FActiveTable = nullptr;               // not owned
  bool FIsContainerSelectionSupported = false;
  bool FIsSelectionNeeded = true;
};

// Editing must be allowed, and the cell editor closed unless the action works while editing.
class TdxSpreadSheetCustomEditAction : public TdxSpreadSheetAction {
 protected:
  bool IsSelectionSuitable() override;
  virtual bool WorksWhileEditing() const { return false; }
};

// The sheet must allow editing floating objects.
class TdxSpreadSheetCustomContainerAction : public TdxSpreadSheetCustomEditAction {
 protected:
  bool IsSelectionSuitable() override;
};

// On a protected sheet the selected area must be wholly unlocked.
class TdxSpreadSheetCustomEditCellsAction : public TdxSpreadSheetCustomEditAction {
 protected:
  bool IsSelectionSuitable() override;
};

// The sheet must allow formatting; with the cell editor open only a rich editor can be formatted.
class TdxSpreadSheetCustomFormatCellsAction : public TdxSpreadSheetCustomEditCellsAction {
 protected:
  bool IsSelectionSuitable() override;
  // The font of the editor's selection while the rich editor is open, else of the focused cell.
  TdxSpreadSheetEditorFont ActiveFont();
  // Changes the font of the editor's selected text while the editor is open, else of every style
  // of the selection in one undo step; a style's font gets only the attributes AChange changed.
  void ChangeFont(const std::function<void(TdxSpreadSheetEditorFont&)>& AChange);
};

// A value exchanged with the ribbon item (a colour, a font name, a size). Writing the value it
// already holds does nothing.
class TdxSpreadSheetValueAction : public TdxSpreadSheetCustomFormatCellsAction, public IdxActionValue {
 public:
  platform::Variant GetValue() const override { return FValue; }
  void SetValue(const platform::Variant& AValue) override;
  // Broadcasts a value to the ribbon items (kept while the action is not update-locked).
  void BroadcastValue(const platform::Variant& AValue);
  platform::MulticastEvent<const platform::Variant&> OnValueChanged;

 protected:
  virtual bool IsSameValue(const platform::Variant& AOld, const platform::Variant& ANew) const;

  platform::Variant FValue;
};

// Fills and drives a ribbon gallery; its items' texts follow the active language.
class TdxSpreadSheetCustomGalleryAction : public TdxSpreadSheetAction, public IdxActionGalleryClient {
 public:
  TdxSpreadSheetCustomGalleryAction();
  ~TdxSpreadSheetCustomGalleryAction() override;

 protected:
  virtual void UpdateGalleryTexts() {}
  void TranslationChanged();

 private:
  int32_t FLocalizerListener = 0;
};
