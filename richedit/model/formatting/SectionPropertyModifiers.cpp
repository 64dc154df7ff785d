/*
 * Reads and changes the formatting of the sections that a range of log positions touches:
 * orientation, line numbering, page setup and columns. For reading, the range becomes a first and
 * last section index, and the values of those sections are either compared for one common value or
 * merged pair by pair. For writing, ModifySection applies the new value to one section at a time.
 * In page setup and columns, an unset field means "sections differ" when read and "leave as it is"
 * when written, so a merged result can be applied without levelling the differences. The order of
 * the writes matters in both.
 */
#include "richedit/model/formatting/SectionPropertyModifiers.h"

#include <algorithm>
#include <utility>

#include "platform/core/Math.h"
#include "richedit/model/document/DocumentModel.h"

// Gives an inclusive index range that holds at least one section. It returns false only for a
// document without sections, and then leaves both outputs untouched.
bool TdxSectionPropertyModifierBase::FindSectionRange(const TdxDocumentModel& ADocumentModel,
                                                      int32_t ALogPositionStart, int32_t ALength,
                                                      int32_t& AFirst, int32_t& ALast) {
  const int32_t count = ADocumentModel.Sections()->Count();
  if (count == 0) return false;
  AFirst = std::max(ADocumentModel.FindSectionIndex(ALogPositionStart), 0);
  // The last position covered, with an empty range counted as one position: start 10 gives 10 for
  // length 0 and 14 for length 5. The sum is made in 64 bits and then saturated, so a range
  // reaching past the largest int32 cannot wrap to a negative position.
  const int64_t end = static_cast<int64_t>(ALogPositionStart) + std::max(ALength, 1) - 1;
  ALast = ADocumentModel.FindSectionIndex(platform::SaturateToInt32(end));
  // An end that lies in no section, such as one past the document, is taken as the last section.
  if (ALast < 0) ALast = count - 1;
  ALast = std::max(ALast, AFirst);
  return true;
}

template <typename T>
void TdxSectionPropertyModifier<T>::ObtainSectionsPropertyValue(const TdxDocumentModel& ADocumentModel,
                                                                int32_t ALogPositionStart, int32_t ALength,
                                                                std::optional<T>& AValue) const {
  // Cleared first, so both early returns below leave it unset: no sections, or two sections that
  // differ.
  AValue.reset();
  int32_t first = 0;
  int32_t last = 0;
  if (!FindSectionRange(ADocumentModel, ALogPositionStart, ALength, first, last)) return;
  const T value = GetSectionPropertyValue(ADocumentModel.GetSection(first));
  for (int32_t i = first + 1; i <= last; ++i)
    if (!(GetSectionPropertyValue(ADocumentModel.GetSection(i)) == value)) return;
  AValue = value;
}

template <typename T>
std::unique_ptr<T> TdxMergedSectionPropertyModifier<T>::ObtainMergedSectionsPropertyValue(
    const TdxDocumentModel& ADocumentModel, int32_t ALogPositionStart, int32_t ALength) const {
  int32_t first = 0;
  int32_t last = 0;
  // A null result means there are no sections; callers have to check for it.
  if (!FindSectionRange(ADocumentModel, ALogPositionStart, ALength, first, last)) return nullptr;
  std::unique_ptr<T> result = GetSectionPropertyValue(ADocumentModel.GetSection(first));
  // The result so far is the left side of each merge. With a single section Merge is not called,
  // and that section's value is returned as read.
  for (int32_t i = first + 1; i <= last; ++i)
    result = Merge(*result, *GetSectionPropertyValue(ADocumentModel.GetSection(i)));
  return result;
}

// The template bodies live in this file, so each value type used elsewhere must be instantiated
// here; a new type without its line fails at link time.
template class TdxSectionPropertyModifier<bool>;
template class TdxSectionPropertyModifier<TdxRichEditLineNumberingRestart>;
template class TdxMergedSectionPropertyModifier<TdxLineNumberingInfo>;
template class TdxMergedSectionPropertyModifier<TdxPageSetupInfo>;
template class TdxMergedSectionPropertyModifier<TdxColumnsInfoUI>;

namespace {

void SwapPageSize(TdxSectionPage& APage) {
  // Both sides are read before either is written; otherwise the second write would read back the
  // first and make the page square.
  const int32_t width = APage.Width();
  const int32_t height = APage.Height();
  APage.SetWidth(height);
  APage.SetHeight(width);
}

// The left value when both agree (both unset, or both the same value); otherwise unset.
template <typename T>
std::optional<T> Common(const std::optional<T>& ALeft, const std::optional<T>& ARight) {
  return ALeft == ARight ? ALeft : std::nullopt;
}

}  // namespace

// Orientation

void TdxSectionPageOrientationLandscapeModifier::ModifySection(TdxSection* ASection, int32_t) {
  TdxSectionPage& page = *ASection->Page();
  // Guards the swap: applying landscape to a page that is already 15840 by 12240 would turn its
  // size back to portrait. Unlike page setup, this modifier leaves the margins alone.
  if (page.Landscape() == NewValue()) return;
  page.SetLandscape(NewValue());
  SwapPageSize(page);
}

bool TdxSectionPageOrientationLandscapeModifier::GetSectionPropertyValue(TdxSection* ASection) const {
  return ASection->Page()->Landscape();
}

// Line numbering

void TdxSectionLineNumberingStepAndRestartModifier::ModifySection(TdxSection* ASection, int32_t) {
  TdxSectionLineNumbering& numbering = *ASection->LineNumbering();
  numbering.SetNumberingRestartType(NewValue());
  // Step 0 is what switches numbering off. With any other restart type the step becomes 1,
  // replacing an earlier step such as 5.
  numbering.SetStep(NewValue() == NoLineNumbering ? 0 : 1);
}

TdxRichEditLineNumberingRestart TdxSectionLineNumberingStepAndRestartModifier::GetSectionPropertyValue(
    TdxSection* ASection) const {
  const TdxSectionLineNumbering& numbering = *ASection->LineNumbering();
  // The step decides before the restart type does: a section with step 0 reads as unnumbered
  // whatever restart type it stores.
  return numbering.Step() <= 0 ? NoLineNumbering : numbering.NumberingRestartType();
}

void TdxSectionLineNumberingModifier::ModifySection(TdxSection* ASection, int32_t) {
  // Field by field inside the caller's transaction: the whole info still undoes as one step.
  TdxSectionLineNumbering& numbering = *ASection->LineNumbering();
  numbering.SetDistance(NewValue().Distance());
  numbering.SetStartingLineNumber(NewValue().StartingLineNumber());
  numbering.SetStep(NewValue().Step());
  numbering.SetNumberingRestartType(NewValue().NumberingRestartType());
}

std::unique_ptr<TdxLineNumberingInfo> TdxSectionLineNumberingModifier::GetSectionPropertyValue(
    TdxSection* ASection) const {
  auto result = std::make_unique<TdxLineNumberingInfo>();
  // Hands out a copy, so the caller can edit the result without touching the item the section
  // uses.
  result->CopyFrom(ASection->LineNumbering()->Info());
  return result;
}

// Only the right info is read, so over several sections the last one decides: steps 1, 2 and 5
// give 5.
std::unique_ptr<TdxLineNumberingInfo> TdxSectionLineNumberingModifier::Merge(
    const TdxLineNumberingInfo&, const TdxLineNumberingInfo& ARight) const {
  auto result = std::make_unique<TdxLineNumberingInfo>();
  result->CopyFrom(ARight);
  return result;
}

// Page setup

void TdxSectionPageSetupModifier::ModifySection(TdxSection* ASection, int32_t) {
  const TdxPageSetupInfo& value = NewValue();
  TdxSectionPage& page = *ASection->Page();
  // Remembered before the flag is written, because only a real change of orientation may turn the
  // size and margins.
  const bool wasLandscape = page.Landscape();
  if (value.Landscape) page.SetLandscape(*value.Landscape);
  if (value.PaperKind) page.SetPaperKind(*value.PaperKind);
  // Has to come before the explicit sizes and margins, which are already meant for the new
  // orientation. A 12240 by 15840 page set to landscape becomes 15840 by 12240 here, and a given
  // width or height then overrides that; swapped later, the given values would trade places.
  if (page.Landscape() != wasLandscape) ApplyOrientationChange(ASection, page.Landscape());
  if (value.PaperWidth) page.SetWidth(*value.PaperWidth);
  if (value.PaperHeight) page.SetHeight(*value.PaperHeight);
  TdxSectionMargins& margins = *ASection->Margins();
  if (value.LeftMargin) margins.SetLeft(*value.LeftMargin);
  if (value.RightMargin) margins.SetRight(*value.RightMargin);
  if (value.TopMargin) margins.SetTop(*value.TopMargin);
  if (value.BottomMargin) margins.SetBottom(*value.BottomMargin);
  TdxSectionGeneralSettings& settings = *ASection->GeneralSettings();
  if (value.DifferentFirstPage) settings.SetDifferentFirstPage(*value.DifferentFirstPage);
  if (value.SectionStartType) settings.SetStartType(*value.SectionStartType);
  // Document-wide although it arrives section by section.
  if (value.DifferentOddAndEvenPages)
    static_cast<TdxDocumentModel*>(ASection->DocumentModel())
        ->SetDifferentOddAndEvenPages(*value.DifferentOddAndEvenPages);
}

// Turns the sheet by a quarter, margins included. Margins of left 1, right 2, top 3, bottom 4
// become left 3, right 4, top 2, bottom 1 in landscape, and the other branch restores the first
// set exactly. The size is swapped without a check, so call this only after the orientation has
// changed.
void TdxSectionPageSetupModifier::ApplyOrientationChange(TdxSection* ASection, bool ALandscape) {
  SwapPageSize(*ASection->Page());
  TdxSectionMargins& margins = *ASection->Margins();
  // All four are copied first, since each setter below overwrites a margin that a later one needs.
  const int32_t left = margins.Left();
  const int32_t right = margins.Right();
  const int32_t top = margins.Top();
  const int32_t bottom = margins.Bottom();
  if (ALandscape) {
    margins.SetLeft(top);
    margins.SetRight(bottom);
    margins.SetTop(right);
    margins.SetBottom(left);
  } else {
    margins.SetLeft(bottom);
    margins.SetRight(top);
    margins.SetTop(left);
    margins.SetBottom(right);
  }
}

std::unique_ptr<TdxPageSetupInfo> TdxSectionPageSetupModifier::GetSectionPropertyValue(
    TdxSection* ASection) const {
  // One section fills in each formatting field; unset ones arise only in Merge.
  auto result = std::make_unique<TdxPageSetupInfo>();
  const TdxSectionMargins& margins = *ASection->Margins();
  result->LeftMargin = margins.Left();
  result->RightMargin = margins.Right();
  result->TopMargin = margins.Top();
  result->BottomMargin = margins.Bottom();
  const TdxSectionPage& page = *ASection->Page();
  result->PaperWidth = page.Width();
  result->PaperHeight = page.Height();
  result->PaperKind = page.PaperKind();
  result->Landscape = page.Landscape();
  result->DifferentFirstPage = ASection->GeneralSettings()->DifferentFirstPage();
  result->SectionStartType = ASection->GeneralSettings()->StartType();
  result->DifferentOddAndEvenPages =
      static_cast<TdxDocumentModel*>(ASection->DocumentModel())->DifferentOddAndEvenPages();
  return result;
}

// Keeps a field only where both sides agree. Once unset it stays unset, because the next section
// brings a set value that cannot equal it: left margins 1440, 720, 720 end unset, not 720.
std::unique_ptr<TdxPageSetupInfo> TdxSectionPageSetupModifier::Merge(const TdxPageSetupInfo& ALeft,
                                                                     const TdxPageSetupInfo& ARight) const {
  auto result = std::make_unique<TdxPageSetupInfo>();
  // The apply choices are not section formatting, so they are carried over from the left side
  // without comparison.
  result->FAvailableApplyTypes = ALeft.FAvailableApplyTypes;
  result->ApplyType = ALeft.ApplyType;
  result->Landscape = Common(ALeft.Landscape, ARight.Landscape);
  result->LeftMargin = Common(ALeft.LeftMargin, ARight.LeftMargin);
  result->RightMargin = Common(ALeft.RightMargin, ARight.RightMargin);
  result->TopMargin = Common(ALeft.TopMargin, ARight.TopMargin);
  result->BottomMargin = Common(ALeft.BottomMargin, ARight.BottomMargin);
  result->PaperWidth = Common(ALeft.PaperWidth, ARight.PaperWidth);
  result->PaperHeight = Common(ALeft.PaperHeight, ARight.PaperHeight);
  result->PaperKind = Common(ALeft.PaperKind, ARight.PaperKind);
  result->SectionStartType = Common(ALeft.SectionStartType, ARight.SectionStartType);
  result->DifferentFirstPage = Common(ALeft.DifferentFirstPage, ARight.DifferentFirstPage);
  result->DifferentOddAndEvenPages = Common(ALeft.DifferentOddAndEvenPages, ARight.DifferentOddAndEvenPages);
  return result;
}

// Columns

std::unique_ptr<TdxColumnsInfoUI> TdxSectionColumnsSetupModifier::GetSectionPropertyValue(
    TdxSection* ASection) const {
  auto result = std::make_unique<TdxColumnsInfoUI>();
  const TdxSectionColumns& columns = *ASection->Columns();
  // The width between the margins, not the sheet width: 12240 with margins of 1440 each gives
  // 9360.
  result->PageWidth = ASection->Page()->Width() - ASection->Margins()->Left() - ASection->Margins()->Right();
  result->EqualColumnWidth = columns.EqualWidthColumns();
  if (columns.EqualWidthColumns()) {
    // Equal columns are described by count and spacing alone, so the widths are worked out from
    // PageWidth, which must be set by now.
    result->ChangeColumnCount(columns.ColumnCount());
    result->CalculateUniformColumnsByColumnSpacing(columns.Space());
  } else {
    const TdxColumnInfoCollection& list = columns.Info().Columns();
    result->ChangeColumnCount(list.Count());
    // Bounded by both lists, in case the count change did not yield as many entries as the section
    // stores.
    for (int32_t i = 0; i < list.Count() && i < static_cast<int32_t>(result->Columns.size()); ++i) {
      result->Columns[i].Width = list.GetItem(i)->Width();
      result->Columns[i].Spacing = list.GetItem(i)->Space();
    }
  }
  return result;
}

void TdxSectionColumnsSetupModifier::ModifySection(TdxSection* ASection, int32_t) {
  TdxSectionColumns& columns = *ASection->Columns();
  const TdxColumnsInfoUI& value = NewValue();
  // Fetched before any write, because the old count and the old first spacing are needed further
  // down.
  std::unique_ptr<TdxColumnInfoCollection> oldList = columns.GetColumns();
  const int32_t oldCount = oldList->Count();
  // Raises a count that is below the number of stored columns, for instance 1 with three columns
  // becomes 3, so the comparison with oldCount below starts from the real layout.
  if (columns.ColumnCount() < oldCount) columns.SetColumnCount(oldCount);
  const bool wasEqual = columns.EqualWidthColumns();
  if (value.EqualColumnWidth) columns.SetEqualWidthColumns(*value.EqualColumnWidth);
  // An unset, zero or negative count leaves the section's count alone.
  if (value.ColumnCount && *value.ColumnCount > 0) columns.SetColumnCount(*value.ColumnCount);
  if (columns.EqualWidthColumns()) {
    // Equal columns need one spacing: the first given column's, else the old first column's, else
    // the section keeps its own. The stored column list is not rewritten in this branch.
    if (!value.Columns.empty() && value.Columns.front().Spacing)
      columns.SetSpace(*value.Columns.front().Spacing);
    else if (oldCount > 0)
      columns.SetSpace(oldList->GetItem(0)->Space());
    return;
  }
  // A copy, because the gaps are filled with this section's values, which must not carry over to
  // the next section.
  std::unique_ptr<TdxColumnsInfoUI> info = value.Clone();
  if (info->HasColumnsInfoUINull()) {
    // Nothing here would alter the layout: no usable columns were given, the count is the same and
    // the columns were already individual. Returning keeps their widths, which the uniform
    // calculation below would level.
    if ((!info->ColumnCount || info->Columns.empty()) && columns.ColumnCount() == oldCount && !wasEqual)
      return;
    if (!info->EqualColumnWidth) info->EqualColumnWidth = columns.EqualWidthColumns();
    if (!info->ColumnCount) info->ChangeColumnCount(columns.ColumnCount());
    info->CalculateUniformColumnsByColumnSpacing(columns.Space());
  }
  TdxColumnInfoCollection list(true);
  // Runs to the section's final count, not to the size of the info's list.
  for (int32_t i = 0; i < columns.ColumnCount(); ++i) {
    auto column = std::make_unique<TdxColumnInfo>();
    // Fewer columns in the info than the final count is a caller's slip: the missing ones read 0
    // rather than past the end of the list.
    if (i < static_cast<int32_t>(info->Columns.size())) {
      column->SetWidth(info->Columns[i].Width.value_or(0));
      column->SetSpace(info->Columns[i].Spacing.value_or(0));
    }
    list.Add(std::move(column));
  }
  columns.SetColumns(list);
}

std::unique_ptr<TdxColumnsInfoUI> TdxSectionColumnsSetupModifier::Merge(
    const TdxColumnsInfoUI& ALeft, const TdxColumnsInfoUI& ARight) const {
  auto result = std::make_unique<TdxColumnsInfoUI>();
  result->AvailableApplyType = ALeft.AvailableApplyType;
  result->ApplyType = ALeft.ApplyType;
  // The narrowest section sets the limit: 9360 and 12960 give 9360.
  result->PageWidth = std::min(ALeft.PageWidth, ARight.PageWidth);
  result->EqualColumnWidth = Common(ALeft.EqualColumnWidth, ARight.EqualColumnWidth);
  result->ColumnCount = Common(ALeft.ColumnCount, ARight.ColumnCount);
  if (!result->ColumnCount) return result;
  // The clamp keeps a negative count from turning into a huge unsigned number.
  const size_t count = static_cast<size_t>(std::max(*result->ColumnCount, 0));
  // An empty list beside a known count means the columns differ. It also fails this test in the
  // next merge, so the difference persists over the remaining sections.
  if (ALeft.Columns.size() != count || ARight.Columns.size() != count) return result;
  for (size_t i = 0; i < count; ++i)
    if (ALeft.Columns[i].Width != ARight.Columns[i].Width ||
        ALeft.Columns[i].Spacing != ARight.Columns[i].Spacing)
      return result;
  result->Columns = ALeft.Columns;
  return result;
}
