#pragma once

#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetCustomClipboardFormat;
class TdxSpreadSheetTableView;

// One entry of the dialog's formats list: the text shown and the clipboard format it pastes with.
struct TdxSpreadSheetPasteSpecialFormatItem {
  String Description;
  const TdxSpreadSheetCustomClipboardFormat* Format = nullptr;  // one of the shared instances
};

// The Paste Special dialog without its window: the state of its check boxes, radio buttons and
// formats list, the rules that enable them, the option set they make and the paste after OK. The
// form (spreadsheet/ui/qt) shows this state and writes the user's changes back into it.
class TdxSpreadSheetPasteSpecialDialogState {
 public:
  // Shows the options group when the active sheet can paste the clipboard with options, else
  // the formats group; lists the formats that can read the clipboard and selects the first.
  void Setup(TdxCustomSpreadSheet* ASpreadSheet);

  TdxCustomSpreadSheet* SpreadSheet() const { return FSpreadSheet; }
  // The active sheet as a table view, none without one.
  TdxSpreadSheetTableView* TargetSheet() const;

  bool OptionsGroupVisible() const { return FOptionsGroupVisible; }
  bool FormatsGroupVisible() const { return !FOptionsGroupVisible; }
  const std::vector<TdxSpreadSheetPasteSpecialFormatItem>& Formats() const { return FFormats; }
  int32_t SelectedFormatIndex() const { return FSelectedFormatIndex; }
  void SetSelectedFormatIndex(int32_t AValue);
  const TdxSpreadSheetCustomClipboardFormat* SelectedFormat() const;

  // The controls' states (check boxes as they are shown, whether enabled or not).
  bool Values = true;
  bool Formulas = true;
  bool Comments = true;
  bool Styles = true;
  bool SkipBlanks = false;
  bool ColumnWidths = false;
  bool StylesAll = true;  // rbAll checked; else rbNumberFormatting

  // Enabled states.
  bool FormulasEnabled() const { return Values; }
  bool StyleKindEnabled() const { return Styles; }
  bool OkEnabled() const;

  TdxSpreadSheetClipboardPasteOptions GetPasteOptions() const;

  // Pastes the clipboard into the target sheet with the selected format and option set, in one
  // undo step; nothing without a format or with an empty set. A target that does not fit the
  // copied area raises the sheet's error before anything changes.
  void Paste() const;

 private:
  TdxCustomSpreadSheet* FSpreadSheet = nullptr;  // not owned
  bool FOptionsGroupVisible = true;
  std::vector<TdxSpreadSheetPasteSpecialFormatItem> FFormats;
  int32_t FSelectedFormatIndex = -1;
};
