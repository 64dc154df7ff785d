#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewEnumCellStylesHelper.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetCellStyle;
class TdxSpreadSheetTableView;
struct TdxSpreadSheetNumberFormatResult;

// The pages the Format Cells dialog may show, one per member.
enum class TdxSpreadSheetCellStyleEditDialogCapability : uint8_t {
  csecNumber,
  csecAlignment,
  csecFont,
  csecBorder,
  csecFill,
  csecProtection
};
using TdxSpreadSheetCellStyleEditDialogCapabilities =
    platform::Set<TdxSpreadSheetCellStyleEditDialogCapability, 8>;

// What the Format Cells dialog edits and how: it hands the dialog the styles to show, formats the
// sample, merges and unmerges, and brackets the save pass. The dialog never touches the workbook
// itself.
class TdxSpreadSheetCellStyleEditDialogCustomController {
 public:
  TdxSpreadSheetCellStyleEditDialogCustomController();
  virtual ~TdxSpreadSheetCellStyleEditDialogCustomController() = default;

  virtual TdxSpreadSheetCellStyles& GetCellStyles() = 0;
  // Reports every style to edit; AEnumDefaultStyles also reports what empty positions show.
  virtual void EnumCellStyles(const TdxSpreadSheetCellStyleEnumProcRef& AProc, bool AEnumDefaultStyles) = 0;
  virtual void FormatFocusedCellValue(const String& AFormatCode, TdxSpreadSheetNumberFormatResult& AResult);
  // The settings the edited cells show their values by; none where the styles belong to no sheet.
  virtual const TdxSpreadSheetFormatSettings* ShownFormatSettings() { return nullptr; }
  virtual bool HasMultipleCellsAreaAtHorz() { return false; }
  virtual bool HasMultipleCellsAreaAtVert() { return false; }
  virtual bool CanMergeAreas() { return false; }
  virtual TcxCheckBoxState GetMergeAreasInfo() { return TcxCheckBoxState::cbsUnchecked; }
  virtual void MergeAreas() {}
  virtual void UnmergeAreas() {}
  virtual void BeginSaving() {}
  virtual void EndSaving() {}
  virtual void PrepareToSave() {}

  TdxSpreadSheetCellStyleEditDialogCapabilities Capabilities() const { return FCapabilities; }
  TdxSpreadSheetFontHandle* DefaultFont();
  TdxSpreadSheetPredefinedFormats& PredefinedFormats();

 protected:
  TdxSpreadSheetCellStyleEditDialogCapabilities FCapabilities;
};

// Edits one style object (the conditional-formatting rule's format): no alignment, no
// protection; every side of the style is an outer border.
class TdxSpreadSheetCellStyleEditDialogSingleStyleController
    : public TdxSpreadSheetCellStyleEditDialogCustomController {
 public:
  TdxSpreadSheetCellStyleEditDialogSingleStyleController(TdxSpreadSheetCellStyles& ACellStyles,
                                                         TdxSpreadSheetCellStyle& AStyle);

  TdxSpreadSheetCellStyles& GetCellStyles() override { return FCellStyles; }
  void EnumCellStyles(const TdxSpreadSheetCellStyleEnumProcRef& AProc, bool AEnumDefaultStyles) override;

 private:
  TdxSpreadSheetCellStyles& FCellStyles;  // not owned
  TdxSpreadSheetCellStyle& FStyle;        // not owned
};

// Edits the styles under a sheet's selection, as it was when the controller was made. The save
// pass is one undo step.
class TdxSpreadSheetFormatCellsDialogController : public TdxSpreadSheetCellStyleEditDialogCustomController {
 public:
  explicit TdxSpreadSheetFormatCellsDialogController(TdxSpreadSheetTableView& ASheet);
  ~TdxSpreadSheetFormatCellsDialogController() override;

  TdxSpreadSheetTableView& Sheet() const { return FSheet; }
  const std::vector<TRect>& Areas() const { return FAreas; }

  TdxSpreadSheetCellStyles& GetCellStyles() override;
  void EnumCellStyles(const TdxSpreadSheetCellStyleEnumProcRef& AProc, bool AEnumDefaultStyles) override;
  void FormatFocusedCellValue(const String& AFormatCode, TdxSpreadSheetNumberFormatResult& AResult) override;
  const TdxSpreadSheetFormatSettings* ShownFormatSettings() override { return &FSheet.GetFormatSettings(); }
  bool HasMultipleCellsAreaAtHorz() override;
  bool HasMultipleCellsAreaAtVert() override;
  bool CanMergeAreas() override;
  TcxCheckBoxState GetMergeAreasInfo() override;
  void MergeAreas() override;
  void UnmergeAreas() override;
  // BeginSaving opens the undo step and the sheet's update; EndSaving packs the sheet and closes
  // both, also after a failed write (the caller runs it in every case).
  void BeginSaving() override;
  void EndSaving() override;
  void PrepareToSave() override;

 private:
  TdxSpreadSheetTableView& FSheet;  // not owned
  std::vector<TRect> FAreas;
  int32_t FSavingLevel = 0;
};

// One-shot formatting of a sheet's selection without the dialog (the sheet's shortcut keys), each
// in one undo step.
class TdxSpreadSheetCellStylesHelper {
 public:
  // AOutline: thin lines on the outer sides of each area, nothing inside; otherwise no borders.
  static void SaveBorder(TdxSpreadSheetTableView& ASheet, bool AOutline);
  // Removes AStyle from every style when the focused place has it, else adds it everywhere.
  static void SaveFontStyle(TdxSpreadSheetTableView& ASheet, TFontStyle AStyle);
  // 0 General, 1 "0.00", 2 "h:mm AM/PM", 3 "m/d/yy", 4 currency, 5 "0%", 6 "0.00E+00".
  static void SaveNumberFormat(TdxSpreadSheetTableView& ASheet, int32_t AFormat);
  // Runs AProc on every style of the selection as one undoable step (the sheet packed after it).
  static void Process(TdxSpreadSheetTableView& ASheet, const TdxSpreadSheetCellStyleEnumProcRef& AProc);
};
