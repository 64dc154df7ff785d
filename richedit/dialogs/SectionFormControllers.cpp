/*
 * Keeps the values of three section dialogs consistent while they are edited. A controller copies
 * the caller's record when constructed, its setters change that copy and derive dependent values
 * such as the size from the paper kind, and ApplyChanges copies the result back. The parameters
 * are held by reference, so they and the record they point to must outlive the controller.
 * ApplyChanges does not run ValidateMargins, so a caller that wants the margin check calls it
 * first.
 */
#include "richedit/dialogs/SectionFormControllers.h"

#include <cstdlib>
#include <utility>

#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/utils/ResourceStrings.h"

// Paper kinds

const std::vector<TdxRichEditPaperKind>& FullPaperKindList() {
  static const std::vector<TdxRichEditPaperKind> kinds = [] {
    std::vector<TdxRichEditPaperKind> result;
    for (int32_t kind = 1; kind <= 118; ++kind)
      if (kind != 48 && kind != 49) result.push_back(static_cast<TdxRichEditPaperKind>(kind));
    return result;
  }();
  return kinds;
}

// TdxPageSetupFormController

TdxPageSetupFormController::TdxPageSetupFormController(TdxPageSetupFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  if (AParameters.PageSetupInfo != nullptr) FInfo.CopyFrom(*AParameters.PageSetupInfo);
  const TdxPaperSize letter = TdxPaperSizeCalculator::CalculatePaperSize(TdxRichEditPaperKind::Letter);
  // The remembered custom size starts from the record. A missing dimension falls back to Letter's
  // on its own, so a record with just a width keeps that width.
  FCustomWidth = FInfo.PaperWidth.value_or(letter.Width);
  FCustomHeight = FInfo.PaperHeight.value_or(letter.Height);
}

TdxPaperSize TdxPageSetupFormController::CalculateCustomSize() const {
  if (FInfo.Landscape.value_or(false)) return {FCustomHeight, FCustomWidth};
  return {FCustomWidth, FCustomHeight};
}

// Sets the kind and derives the size from it. The size of a kind is taken as portrait and swapped
// in landscape, so 100 by 200 becomes width 200, height 100. Setting the kind already held returns
// early and leaves the dimensions untouched.
void TdxPageSetupFormController::SetPaperKind(std::optional<TdxRichEditPaperKind> AValue) {
  if (FInfo.PaperKind == AValue) return;
  FInfo.PaperKind = AValue;
  TdxPaperSize size;
  if (AValue && *AValue != TdxRichEditPaperKind::Custom) {
    size = TdxPaperSizeCalculator::CalculatePaperSize(*AValue);
    if (FInfo.Landscape.value_or(false)) std::swap(size.Width, size.Height);
  } else {
    size = CalculateCustomSize();
  }
  FInfo.PaperWidth = size.Width;
  FInfo.PaperHeight = size.Height;
}

// The new orientation is stored before ChangeOrientation runs, since that method reads it to
// choose the direction of the turn.
void TdxPageSetupFormController::SetLandscape(std::optional<bool> AValue) {
  if (FInfo.Landscape == AValue) return;
  const bool hadValue = FInfo.Landscape.has_value();
  FInfo.Landscape = AValue;
  // Sections of mixed orientation only learn the new one; nothing turns.
  if (hadValue && AValue) ChangeOrientation();
}

// Turns the page a quarter, moving the margins round with their edges. Left 1, right 2, top 3,
// bottom 4 become 3, 4, 2, 1 in landscape, and turning back restores them. It does not check that
// the orientation changed, so calling it twice for the same orientation turns the page twice.
void TdxPageSetupFormController::ChangeOrientation() {
  if (!FInfo.Landscape) return;
  std::swap(FCustomWidth, FCustomHeight);
  std::swap(FInfo.PaperWidth, FInfo.PaperHeight);
  const int32_t left = FInfo.LeftMargin.value_or(0);
  const int32_t right = FInfo.RightMargin.value_or(0);
  // Top and bottom can be negative; the sign is dropped because these values become the left and
  // right margins.
  const int32_t top = std::abs(FInfo.TopMargin.value_or(0));
  const int32_t bottom = std::abs(FInfo.BottomMargin.value_or(0));
  if (*FInfo.Landscape) {
    FInfo.LeftMargin = top;
    FInfo.RightMargin = bottom;
    FInfo.TopMargin = right;
    FInfo.BottomMargin = left;
  } else {
    FInfo.LeftMargin = bottom;
    FInfo.RightMargin = top;
    FInfo.TopMargin = left;
    FInfo.BottomMargin = right;
  }
}

void TdxPageSetupFormController::SetPaperWidth(int32_t AValue) {
  FCustomWidth = AValue;
  FInfo.PaperWidth = AValue;
  UpdatePaperKind();
}

void TdxPageSetupFormController::SetPaperHeight(int32_t AValue) {
  FCustomHeight = AValue;
  FInfo.PaperHeight = AValue;
  UpdatePaperKind();
}

// Does nothing until both dimensions are known. A landscape page is turned back to portrait for
// the lookup, so 200 by 100 is searched as 100 by 200.
void TdxPageSetupFormController::UpdatePaperKind() {
  if (!FInfo.PaperWidth || !FInfo.PaperHeight) return;
  TdxPaperSize size{*FInfo.PaperWidth, *FInfo.PaperHeight};
  if (FInfo.Landscape.value_or(false)) std::swap(size.Width, size.Height);
  // Assigned directly, because SetPaperKind would replace the typed size with the one it derives
  // from the kind.
  FInfo.PaperKind = TdxPaperSizeCalculator::CalculatePaperKind(size, TdxRichEditPaperKind::Custom, 0,
                                                               TdxRichEditPaperKind::Custom);
}

std::vector<TdxSectionPageGeometry> TdxPageSetupFormController::PagesAfterChanges() const {
  const std::vector<TdxSectionPageGeometry>& sections =
      FInfo.ApplyType == TdxSectionPropertiesApplyType::WholeDocument ? FParameters.DocumentSections
                                                                      : FParameters.SelectedSections;
  std::vector<TdxSectionPageGeometry> result;
  if (sections.empty()) {
    // No sections to look at (a handler's own form): the dialog's values stand alone, a missing
    // one counting as 0.
    TdxSectionPageGeometry page;
    page.Width = FInfo.PaperWidth.value_or(0);
    page.Height = FInfo.PaperHeight.value_or(0);
    page.Left = FInfo.LeftMargin.value_or(0);
    page.Right = FInfo.RightMargin.value_or(0);
    page.Top = FInfo.TopMargin.value_or(0);
    page.Bottom = FInfo.BottomMargin.value_or(0);
    result.push_back(page);
    return result;
  }
  for (TdxSectionPageGeometry page : sections) {
    // As the section modifier does it: a new orientation turns the page and its margins first.
    if (FInfo.Landscape && *FInfo.Landscape != page.Landscape) {
      std::swap(page.Width, page.Height);
      // The margins are assigned in a cycle, so reading them from page itself would pick up values
      // already overwritten.
      const TdxSectionPageGeometry old = page;
      if (*FInfo.Landscape) {
        page.Left = old.Top;
        page.Right = old.Bottom;
        page.Top = old.Right;
        page.Bottom = old.Left;
      } else {
        page.Left = old.Bottom;
        page.Right = old.Top;
        page.Top = old.Left;
        page.Bottom = old.Right;
      }
      page.Landscape = *FInfo.Landscape;
    }
    // The dialog's values already belong to the final orientation, so they go in last. Where it
    // has none, a 100 by 200 section made landscape is checked as 200 by 100.
    page.Width = FInfo.PaperWidth.value_or(page.Width);
    page.Height = FInfo.PaperHeight.value_or(page.Height);
    page.Left = FInfo.LeftMargin.value_or(page.Left);
    page.Right = FInfo.RightMargin.value_or(page.Right);
    page.Top = FInfo.TopMargin.value_or(page.Top);
    page.Bottom = FInfo.BottomMargin.value_or(page.Bottom);
    result.push_back(page);
  }
  return result;
}

// Margins that use up the whole height fail too: on a height of 1000, 600 and 400 fail while 600
// and 399 pass. The 64-bit sum keeps two large margins from overflowing.
bool TdxPageSetupFormController::IsTopBottomMarginsValid() const {
  for (const TdxSectionPageGeometry& page : PagesAfterChanges())
    if (static_cast<int64_t>(std::abs(page.Top)) + std::abs(page.Bottom) >= page.Height) return false;
  return true;
}

// Signs count here, unlike in the vertical check: left -100 with right 1000 sums to 900 and passes
// on a width of 1000.
bool TdxPageSetupFormController::IsLeftRightMarginsValid() const {
  for (const TdxSectionPageGeometry& page : PagesAfterChanges())
    if (static_cast<int64_t>(page.Left) + page.Right >= page.Width) return false;
  return true;
}

std::optional<String> TdxPageSetupFormController::ValidateMargins() const {
  if (!IsTopBottomMarginsValid())
    return platform::GetResourceString(sdxRichEditExceptionTopBottomSectionMarginsTooLarge);
  if (!IsLeftRightMarginsValid())
    return platform::GetResourceString(sdxRichEditExceptionLeftRightSectionMarginsTooLarge);
  return std::nullopt;
}

void TdxPageSetupFormController::ApplyChanges() {
  if (FParameters.PageSetupInfo != nullptr) FParameters.PageSetupInfo->CopyFrom(FInfo);
}

// TdxColumnsSetupFormController

TdxColumnsSetupFormController::TdxColumnsSetupFormController(
    TdxColumnsSetupFormControllerParameters& AParameters)
    : FParameters(AParameters),
      FInfo(AParameters.ColumnsInfo ? AParameters.ColumnsInfo->Clone()
                                    : std::make_unique<TdxColumnsInfoUI>()) {}

void TdxColumnsSetupFormController::ChangeColumnCount(int32_t ACount) { FInfo->ChangeColumnCount(ACount); }

// ChangeColumnCount alone does not add this spacing, so a typed count has to come through here.
void TdxColumnsSetupFormController::ColumnCountChanged(int32_t ACount) {
  if (!FInfo->Columns.empty() && FInfo->Columns.front().Spacing == 0) FInfo->Columns.front().Spacing = 1800;
  ChangeColumnCount(ACount);
}

// Turning equal widths on recalculates the columns at once; turning them off keeps the current
// widths and just lifts the limits in RowPermissions.
void TdxColumnsSetupFormController::SetEqualColumnWidth(bool AValue) {
  FInfo->EqualColumnWidth = AValue;
  if (AValue) FInfo->CalculateUniformColumnsByColumnSpacing();
}

void TdxColumnsSetupFormController::ApplyPreset(const TdxColumnsInfoPreset& APreset) {
  APreset.ApplyTo(*FInfo);
}

void TdxColumnsSetupFormController::SetColumnWidth(int32_t AIndex, int32_t AValue) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FInfo->Columns.size())) return;
  FInfo->Columns[static_cast<size_t>(AIndex)].Width = AValue;
  FInfo->RecalculateColumnsByWidthAfterIndex(AIndex);
}

void TdxColumnsSetupFormController::SetColumnSpacing(int32_t AIndex, int32_t AValue) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FInfo->Columns.size())) return;
  FInfo->Columns[static_cast<size_t>(AIndex)].Spacing = AValue;
  FInfo->RecalculateColumnsBySpacingAfterIndex(AIndex);
}

// Three equal columns give width and spacing for row 0 and nothing for rows 1 and 2. Three unequal
// ones give both for rows 0 and 1 and width alone for row 2. A single equal column has an editable
// width but no spacing.
std::vector<TdxColumnRowPermissions> TdxColumnsSetupFormController::RowPermissions() const {
  std::vector<TdxColumnRowPermissions> rows(FInfo->Columns.size());
  if (!FInfo->ColumnCount || !FInfo->EqualColumnWidth) return rows;
  const bool equal = *FInfo->EqualColumnWidth;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool editable = !equal || (i == 0 && *FInfo->ColumnCount > 0);
    rows[i] = {editable, editable};
  }
  if (!rows.empty()) rows.back().AllowSpacing = false;
  return rows;
}

void TdxColumnsSetupFormController::ApplyChanges() {
  if (FParameters.ColumnsInfo != nullptr) FParameters.ColumnsInfo->CopyFrom(*FInfo);
}

const std::vector<std::unique_ptr<TdxColumnsInfoPreset>>& ColumnsInfoPresets() {
  // Filled by push_back because an initializer list would have to copy the unique_ptr elements,
  // which cannot be copied.
  static const std::vector<std::unique_ptr<TdxColumnsInfoPreset>> presets = [] {
    std::vector<std::unique_ptr<TdxColumnsInfoPreset>> result;
    result.push_back(std::make_unique<TdxSingleColumnsInfoPreset>());
    result.push_back(std::make_unique<TdxTwoUniformColumnsInfoPreset>());
    result.push_back(std::make_unique<TdxThreeUniformColumnsInfoPreset>());
    result.push_back(std::make_unique<TdxLeftNarrowColumnsInfoPreset>());
    result.push_back(std::make_unique<TdxRightNarrowColumnsInfoPreset>());
    return result;
  }();
  return presets;
}

// TdxLineNumberingFormController

TdxLineNumberingFormController::TdxLineNumberingFormController(
    TdxLineNumberingFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  if (AParameters.LineNumberingInfo != nullptr) FInfo.CopyFrom(*AParameters.LineNumberingInfo);
}

// Start, restart and distance are stored even when numbering is off; the zero step alone marks
// that. Values go in as given, without applying the Min and Max constants.
void TdxLineNumberingFormController::StoreForm(bool AAddLineNumbering, int32_t ACountBy,
                                               int32_t ARestartIndex, int32_t AStartAt,
                                               std::optional<int32_t> ADistance) {
  FInfo.SetStep(AAddLineNumbering ? ACountBy : 0);
  TdxRichEditLineNumberingRestart restart = TdxRichEditLineNumberingRestart::NewPage;
  if (ARestartIndex == 2)
    restart = TdxRichEditLineNumberingRestart::Continuous;
  else if (ARestartIndex == 1)
    restart = TdxRichEditLineNumberingRestart::NewSection;
  FInfo.SetNumberingRestartType(restart);
  FInfo.SetStartingLineNumber(AStartAt);
  FInfo.SetDistance(ADistance.value_or(0));
}

void TdxLineNumberingFormController::ApplyChanges() {
  if (FParameters.LineNumberingInfo != nullptr) FParameters.LineNumberingInfo->CopyFrom(FInfo);
}
