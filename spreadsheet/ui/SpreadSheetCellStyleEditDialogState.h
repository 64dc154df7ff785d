#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogHelpers.h"

// The Format Cells dialog without its window: what each page shows, how several styles load
// (a value that differs between them becomes undefined: an empty optional, no category, a grayed
// box, a mixed border or fill) and how a save writes back only what is defined, through the
// controller, as one undo step. The form mirrors these values in its widgets.
class TdxSpreadSheetCellStyleEditDialogState {
 public:
  using B = TdxSpreadSheetCellStyleEditDialogBorder;

  explicit TdxSpreadSheetCellStyleEditDialogState(
      std::unique_ptr<TdxSpreadSheetCellStyleEditDialogCustomController> AController);
  ~TdxSpreadSheetCellStyleEditDialogState();

  TdxSpreadSheetCellStyleEditDialogCustomController& Controller() const { return *FController; }
  TdxSpreadSheetCellStyleEditDialogHelper& Helper() { return FHelper; }
  TdxSpreadSheetCellStyleEditDialogBordersPreview& BordersPreview() { return FBordersPreview; }
  bool HasPage(TdxSpreadSheetCellStyleEditDialogCapability APage) const {
    return FController->Capabilities().Contains(APage);
  }

  void Load();
  void Save();

  // Number page. Categories 0 General ... 10 Custom; -1 none selected.
  int32_t Category() const { return FCategory; }
  void SelectCategory(int32_t ACategory);
  // The built-in formats the templates list shows, and the selected one (-1 none).
  const std::vector<int32_t>& Templates() const { return FTemplates; }
  int32_t TemplateIndex() const { return FTemplateIndex; }
  void SelectTemplate(int32_t AIndex);
  String TemplateDisplayCode(int32_t AIndex);
  // What the templates list shows for a template: a date or time as the sample moment it
  // formats by the sheet's settings ("*14.03.2012", "13:30"), any other as its code.
  String TemplateText(int32_t AIndex);
  int32_t DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(int32_t AValue);
  bool UseThousandSeparator() const { return FUseThousandSeparator; }
  void SetUseThousandSeparator(bool AValue);
  const String& CustomCode() const { return FCustomCode; }
  void SetCustomCode(const String& AValue);
  const String& NumberFormat() const { return FNumberFormat; }
  const String& SampleText() const { return FSampleText; }
  TColor SampleColor() const { return FSampleColor; }

  // Alignment page.
  std::optional<TdxSpreadSheetDataAlignHorz> AlignHorz;
  std::optional<TdxSpreadSheetDataAlignVert> AlignVert;
  std::optional<int32_t> Indent;
  TcxCheckBoxState WrapText = TcxCheckBoxState::cbsUnchecked;
  TcxCheckBoxState ShrinkToFit = TcxCheckBoxState::cbsUnchecked;
  TcxCheckBoxState MergeCells = TcxCheckBoxState::cbsUnchecked;
  bool MergeCellsEnabled() const { return FMergeCellsEnabled; }
  bool IndentEnabled() const;
  bool ShrinkToFitEnabled() const;

  // Font page: an empty name and an empty optional are the empty edits of mixed values.
  String FontName;
  std::optional<int32_t> FontSize;
  std::optional<int32_t> FontStyleIndex;  // 0 Regular, 1 Italic, 2 Bold, 3 Bold Italic
  std::optional<int32_t> Underline;       // 0 none, 1 single
  TcxCheckBoxState Strikethrough = TcxCheckBoxState::cbsUnchecked;
  std::optional<TColor> FontColor;
  // Shows the controller's default font in every font control.
  void ResetFont();

  // Border page: the current line, the presets and the six border buttons.
  std::optional<TdxSpreadSheetCellBorderStyle> LineStyle = TdxSpreadSheetCellBorderStyle::sscbsThin;
  std::optional<TColor> LineColor = clDefault;
  // The colour a border gets: the line colour, or the window text's for automatic or empty.
  TColor ActualLineColor() const;
  void ApplyNonePreset();
  void ApplyOutlinePreset();
  void ApplyInsidePreset();
  void ToggleBorder(B ABorder);
  bool BorderButtonEnabled(B ABorder);
  bool BorderButtonPressed(B ABorder);
  // The system's window text colour, which automatic lines take when drawn or set.
  TColor WindowTextColor = 0x000000;

  // Fill page: clDefault means no fill, clNone that the styles differ.
  TColor FillColor = clDefault;
  std::optional<TColor> PatternColor = clDefault;
  std::optional<TdxSpreadSheetCellFillStyle> PatternStyle = TdxSpreadSheetCellFillStyle::sscfsSolid;

  // Protection page.
  TcxCheckBoxState Locked = TcxCheckBoxState::cbsUnchecked;
  TcxCheckBoxState Hidden = TcxCheckBoxState::cbsUnchecked;

 private:
  void LoadStyle(TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn, const TRect& AArea,
                 bool AFirst);
  void SaveStyle(TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn, const TRect& AArea);
  void LoadFormatCode(const String& ACode, int32_t AFormatCodeID);
  void RebuildCode();
  void SetBorder(B ABorder, TdxSpreadSheetCellBorderStyle AStyle, TColor AColor);

  std::unique_ptr<TdxSpreadSheetCellStyleEditDialogCustomController> FController;
  TdxSpreadSheetCellStyleEditDialogHelper FHelper;
  TdxSpreadSheetCellStyleEditDialogBordersPreview FBordersPreview;
  int32_t FCategory = 0;
  std::vector<int32_t> FTemplates;
  int32_t FTemplateIndex = -1;
  int32_t FDecimalPlaces = 2;
  bool FUseThousandSeparator = false;
  String FCustomCode;
  String FNumberFormat;
  String FSampleText;
  TColor FSampleColor = clDefault;
  bool FMergeCellsEnabled = false;
};

// The page the last dialog showed, for a dialog opened with page -1.
int32_t& dxSpreadSheetFormatCellsDialogLastPage();
