/*
 * Edits a table style on a copy of it in a preview model, so that the document stays as it was
 * until ApplyChanges writes the result back onto the source style. The constructor mirrors the
 * document's live styles into the preview; FillPreviewTable must then run once before the sample
 * table can show the edited copy. Setters go through AddStyle, which marks the controller modified
 * and creates the selected conditional part, while readers fall back to the whole style when that
 * part is absent. Styles of the two models are separate objects and are matched by name. The rest
 * finds the one style a selection lies in, stores a style handed back by a dialog, and runs the
 * command that opens the form.
 */
#include "richedit/dialogs/TableStyleFormController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/EditStyleFormController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"

namespace {

using TType = TdxConditionType;

// Gives null when no live style has the name. This is how a style of one model is found in the
// other, since pointers and indexes belong to one collection only.
TdxTableStyle* LiveStyleByName(const TdxTableStyleCollection& AStyles, const String& AName) {
  const int32_t index = AStyles.GetLiveStyleIndexByName(AName);
  return index >= 0 ? static_cast<TdxTableStyle*>(AStyles.GetItem(index)) : nullptr;
}

// The downcast is unchecked: it relies on the model's main piece table being a TdxPieceTable.
TdxPieceTable& MainPieceTable(TdxDocumentModel& AModel) {
  return *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
}

// Only style, width and colour count; borders that differ in anything else still look alike here.
bool LooksLike(const TdxBorderBase& ABorder, const TdxBorderInfo& AInfo) {
  return ABorder.Style() == AInfo.Style() && ABorder.Width() == AInfo.Width() &&
         ABorder.Color() == AInfo.Color();
}

}  // namespace

// All three arguments are kept as references, so both models and the source style must outlive the
// controller. The steps are ordered: defaults, then the styles, then their parent links, and last
// the edited copy.
TdxTableStyleFormController::TdxTableStyleFormController(TdxDocumentModel& AModel,
                                                         TdxTableStyle& ASourceStyle,
                                                         TdxDocumentModel& APreviewModel)
    : FModel(AModel), FSourceStyle(ASourceStyle), FPreviewModel(APreviewModel) {
  // The preview gets the document's styles as they are now: a style it has already (from an
  // earlier controller of the same dialog) is overwritten, any other is copied in with its parts.
  TdxTableStyleCollection& styles = *FModel.TableStyles();
  TdxTableStyleCollection& preview = *FPreviewModel.TableStyles();
  FPreviewModel.RunInUpdate([&] {
    FPreviewModel.DefaultCharacterProperties()->CopyFrom(FModel.DefaultCharacterProperties()->Info());
    FPreviewModel.DefaultParagraphProperties()->CopyFrom(FModel.DefaultParagraphProperties()->Info());
    // First pass: each live style gets a counterpart of the same name in the preview. The
    // conditional parts are copied by a call of their own, next to the style's properties.
    for (int32_t i = 0; i < styles.Count(); ++i) {
      auto* style = static_cast<TdxTableStyle*>(styles.GetItem(i));
      if (style->Deleted()) continue;
      TdxTableStyle* copy = LiveStyleByName(preview, style->StyleName());
      if (copy == nullptr) {
        style->Copy(&FPreviewModel);
        continue;
      }
      copy->CopyProperties(*style);
      copy->ConditionalStyleProperties()->CopyFrom(*style->ConditionalStyleProperties());
    }
    // Parents are linked in a second pass because a parent may stand later in the collection than
    // its child. The lookup result is used unchecked, as the first pass has given each live style
    // a counterpart; a style without a parent gets null, which also clears a link left from an
    // earlier run.
    for (int32_t i = 0; i < styles.Count(); ++i) {
      auto* style = static_cast<TdxTableStyle*>(styles.GetItem(i));
      if (style->Deleted()) continue;
      TdxTableStyle* copy = LiveStyleByName(preview, style->StyleName());
      copy->SetParent(style->Parent() ? LiveStyleByName(preview, style->Parent()->StyleName()) : nullptr);
    }
  });
  // The index is kept beside the pointer because the preview table is given its style by index.
  FEditedTableStyleIndex = FSourceStyle.Copy(&FPreviewModel);
  FEditedTableStyle = static_cast<TdxTableStyle*>(preview.GetItem(FEditedTableStyleIndex));
}

// Null while the edited style has no part for the selected condition. Readers must test for that;
// writers call AddStyle first and may then use the result directly.
TdxTableConditionalStyle* TdxTableStyleFormController::CurrentConditionalStyle() const {
  const TdxTableConditionalStyleProperties* parts = FEditedTableStyle->PeekConditionalStyleProperties();
  return parts ? parts->GetItem(FConditionalStyleType) : nullptr;
}

// Setting the name it already has leaves FModified alone, so a later ApplyChanges may still have
// nothing to do.
void TdxTableStyleFormController::SetStyleName(const String& AValue) {
  if (AValue == FEditedTableStyle->StyleName()) return;
  FEditedTableStyle->SetStyleName(AValue);
  FModified = true;
}

// The text in the field may differ from the stored name. This and SetShownStyleName convert in
// opposite directions, both relative to the source style, so text shown here should come back
// through the setter below and not through SetStyleName.
String TdxTableStyleFormController::ShownStyleName() const {
  return ShownStyleNameInField(FSourceStyle, StyleName());
}

void TdxTableStyleFormController::SetShownStyleName(const String& AText) {
  SetStyleName(StoredStyleNameFromField(FSourceStyle, AText));
}

// The edited copy's parent lives in the preview model; the caller gets the document's style of the
// same name, or null if there is no parent or no live match.
TdxTableStyle* TdxTableStyleFormController::Parent() const {
  const TdxTableStyle* parent = FEditedTableStyle->Parent();
  return parent ? LiveStyleByName(*FModel.TableStyles(), parent->StyleName()) : nullptr;
}

// Takes a style of the document and links its preview counterpart; null asks for no parent. The
// current parent, the edited style itself and a parent that IsParentValid refuses are ignored
// silently, without setting FModified.
void TdxTableStyleFormController::SetParent(const TdxTableStyle* ADocumentStyle) {
  TdxTableStyle* parent =
      ADocumentStyle ? LiveStyleByName(*FPreviewModel.TableStyles(), ADocumentStyle->StyleName()) : nullptr;
  if (parent == FEditedTableStyle->Parent() || parent == FEditedTableStyle ||
      !FEditedTableStyle->IsParentValid(parent))
    return;
  FEditedTableStyle->SetParent(parent);
  FModified = true;
}

// The document's own styles, without deleted ones and without the one at DefaultItemIndex.
std::vector<TdxTableStyle*> TdxTableStyleFormController::CurrentStyles() const {
  std::vector<TdxTableStyle*> result;
  const TdxTableStyleCollection& styles = *FModel.TableStyles();
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (i != TdxStyleCollectionBase::DefaultItemIndex && !styles.GetItem(i)->Deleted())
      result.push_back(static_cast<TdxTableStyle*>(styles.GetItem(i)));
  return result;
}

// Validity is asked of the source style, not of the edited copy, because the candidates belong to
// the document's model. Unlike CurrentStyles, this does not leave out the default style by its
// index.
std::vector<TdxTableStyle*> TdxTableStyleFormController::ParentCandidates() const {
  std::vector<TdxTableStyle*> result;
  const TdxTableStyleCollection& styles = *FModel.TableStyles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    auto* style = static_cast<TdxTableStyle*>(styles.GetItem(i));
    if (!style->Deleted() && style != &FSourceStyle && FSourceStyle.IsParentValid(style))
      result.push_back(style);
  }
  return result;
}

// Twenty-five texts, five to a row, in the order in which FillPreviewTable walks the cells. The
// figures add up, so a changed number needs its totals changed too: the first data row is 7 + 7 +
// 5 = 19, the first data column 7 + 6 + 8 = 21, and the last cell 19 + 17 + 24 = 60.
std::array<String, 25> TdxTableStyleFormController::PreviewTexts() {
  using platform::GetResourceString;
  const String total = GetResourceString(sdxRichEditTableStyleDialogPreviewTableTotal);
  return {u" ",
          GetResourceString(sdxRichEditTableStyleDialogPreviewTableColumn1),
          GetResourceString(sdxRichEditTableStyleDialogPreviewTableColumn2),
          GetResourceString(sdxRichEditTableStyleDialogPreviewTableColumn3),
          total,
          GetResourceString(sdxRichEditTableStyleDialogPreviewTableRow1),
          u"7",
          u"7",
          u"5",
          u"19",
          GetResourceString(sdxRichEditTableStyleDialogPreviewTableRow2),
          u"6",
          u"4",
          u"7",
          u"17",
          GetResourceString(sdxRichEditTableStyleDialogPreviewTableRow3),
          u"8",
          u"7",
          u"9",
          u"24",
          total,
          u"21",
          u"18",
          u"21",
          u"60"};
}

// The sample is the first table of the preview's main piece table; null until FillPreviewTable has
// inserted it.
TdxTable* TdxTableStyleFormController::PreviewTable() const {
  const TdxTableCollection& tables = *MainPieceTable(FPreviewModel).Tables();
  return tables.Count() > 0 ? tables[0] : nullptr;
}

// Inserts and fills the sample on the first call only. Later calls reuse the table, ignore
// AOuterWidth and just set the style and the selection again. A negative width is taken as 0.
TdxTable* TdxTableStyleFormController::FillPreviewTable(int32_t AOuterWidth) {
  TdxPieceTable& pieceTable = MainPieceTable(FPreviewModel);
  TdxTable* table = PreviewTable();
  FPreviewModel.RunInUpdate([&] {
    if (table == nullptr) {
      auto* selection = static_cast<TdxSelection*>(FPreviewModel.Selection());
      table = pieceTable.InsertTable(
          selection->NormalizedEnd(), 5, 5, TdxTable::TdxTableAutoFitBehaviorType::FixedColumnWidth,
          TdxPieceTable::UnsetColumnWidth, std::max(AOuterWidth, 0), /*AForceVisible=*/true,
          /*AMatchHorizontalTableIndentsToTextEdge=*/false);
      const std::array<String, 25> texts = PreviewTexts();
      // Index 13, for example, is row 13 / 5 = 2 and column 13 % 5 = 3, which gets "7". The
      // position is looked up anew for each cell, because every text inserted moves the cells
      // after it.
      for (int32_t i = 0; i < 25; ++i) {
        TdxTableCell* cell = table->Rows()->Items(i / 5)->Cells()->Items(i % 5);
        pieceTable.InsertText(pieceTable.Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition(),
                              texts[static_cast<size_t>(i)]);
      }
    }
    table->SetStyleIndex(FEditedTableStyleIndex);
    auto* selection = static_cast<TdxSelection*>(FPreviewModel.Selection());
    selection->SetStart(0);
    selection->SetEnd(0);
  });
  return table;
}

// Switches on the table look options that the selected part needs in order to be seen. Options
// switched on for an earlier part stay on, so moving between parts only ever adds to what the
// sample shows. Does nothing before the sample exists.
void TdxTableStyleFormController::ShowCurrentPartInPreview() {
  TdxTable* table = PreviewTable();
  if (table == nullptr) return;
  using L = TdxRichEditTableLookType;
  TdxRichEditTableLookTypes look = table->TableLook();
  const TdxRichEditTableLookTypes before = look;
  switch (FConditionalStyleType) {
    case TType::FirstRow:
      look.Include(L::ApplyFirstRow);
      break;
    case TType::LastRow:
      look.Include(L::ApplyLastRow);
      break;
    case TType::FirstColumn:
      look.Include(L::ApplyFirstColumn);
      break;
    case TType::LastColumn:
      look.Include(L::ApplyLastColumn);
      break;
    // A corner cell takes both its row's and its column's option.
    case TType::TopLeftCell:
      look += {L::ApplyFirstRow, L::ApplyFirstColumn};
      break;
    case TType::TopRightCell:
      look += {L::ApplyFirstRow, L::ApplyLastColumn};
      break;
    case TType::BottomLeftCell:
      look += {L::ApplyLastRow, L::ApplyFirstColumn};
      break;
    case TType::BottomRightCell:
      look += {L::ApplyLastRow, L::ApplyLastColumn};
      break;
    // Bands show only while banding is not switched off.
    case TType::OddRowBanding:
    case TType::EvenRowBanding:
      look.Exclude(L::DoNotApplyRowBanding);
      break;
    case TType::OddColumnBanding:
    case TType::EvenColumnBanding:
      look.Exclude(L::DoNotApplyColumnBanding);
      break;
    case TType::WholeTable:
      break;
  }
  // An unchanged look skips the update and the reset of the cached formatting.
  if (look == before) return;
  FPreviewModel.RunInUpdate([&] {
    table->SetTableLook(look);
    // Cells cache their merged formatting, so the cache is dropped from the first row on;
    // otherwise the sample could go on showing the old look.
    TdxTableCachedFormattingResetter{table}.ResetFromRow(0);
  });
}

// Makes sure that the edited style has a part for the selected condition. FModified is set before
// the early return, so a change to an existing part counts as well. The style's collection takes
// ownership of the new part.
void TdxTableStyleFormController::AddStyle() {
  // Only a change calls this: the style is edited from here on.
  FModified = true;
  TdxTableConditionalStyleProperties& parts = *FEditedTableStyle->ConditionalStyleProperties();
  if (parts.ContainsStyle(FConditionalStyleType)) return;
  FPreviewModel.RunInUpdate([&] {
    parts.AddStyle(std::make_unique<TdxTableConditionalStyle>(FEditedTableStyle, FConditionalStyleType));
    if (TdxTable* table = PreviewTable()) TdxTableCachedFormattingResetter{table}.ResetFromRow(0);
  });
}

// AddStyle has to run first: it is what makes CurrentConditionalStyle non-null here. Merely asking
// for these properties therefore marks the style as modified and may add a part, so use the
// GetMerged methods for reading. The same holds for the next two methods.
TdxCharacterProperties& TdxTableStyleFormController::CurrentCharacterProperties() {
  AddStyle();
  return *CurrentConditionalStyle()->CharacterProperties();
}

TdxParagraphProperties& TdxTableStyleFormController::CurrentParagraphProperties() {
  AddStyle();
  return *CurrentConditionalStyle()->ParagraphProperties();
}

TdxTableCellProperties& TdxTableStyleFormController::CurrentTableCellProperties() {
  AddStyle();
  return *CurrentConditionalStyle()->TableCellProperties();
}

// Like the setters that follow, this writes to the selected part and counts as a change even if
// the value is the one already in force.
void TdxTableStyleFormController::ChangeFontBold(bool AValue) {
  CurrentCharacterProperties().SetFontBold(AValue);
}
void TdxTableStyleFormController::ChangeFontItalic(bool AValue) {
  CurrentCharacterProperties().SetFontItalic(AValue);
}
void TdxTableStyleFormController::ChangeFontUnderlineType(TdxRichEditUnderlineType AValue) {
  CurrentCharacterProperties().SetFontUnderlineType(AValue);
}
void TdxTableStyleFormController::ChangeFontName(const String& AValue) {
  CurrentCharacterProperties().SetFontName(AValue);
}
void TdxTableStyleFormController::ChangeForeColor(TdxAlphaColor AValue) {
  CurrentCharacterProperties().SetForeColor(AValue);
}
void TdxTableStyleFormController::ChangeDoubleFontSize(int32_t AValue) {
  CurrentCharacterProperties().SetDoubleFontSize(AValue);
}
// The background is stored as the paragraphs' back colour, not as a property of the cell.
void TdxTableStyleFormController::ChangeBackgroundColor(TdxAlphaColor AValue) {
  CurrentParagraphProperties().SetBackColor(AValue);
}
// One choice in the dialog is stored in two places: the vertical half with the cell, the
// horizontal half with the paragraph.
void TdxTableStyleFormController::ChangeAlignment(TdxVerticalAlignment AVertical,
                                                  TdxRichEditParagraphAlignment AParagraph) {
  CurrentTableCellProperties().SetVerticalAlignment(AVertical);
  CurrentParagraphProperties().SetAlignment(AParagraph);
}

// Without a part, the whole style is merged as for a cell in a normal row and a normal column,
// that is, with no conditional part applying.
std::unique_ptr<TdxMergedCharacterProperties>
TdxTableStyleFormController::GetMergedWithDefaultCharacterProperties() const {
  if (const TdxTableConditionalStyle* part = CurrentConditionalStyle())
    return part->GetMergedWithDefaultCharacterProperties();
  return FEditedTableStyle->GetMergedWithDefaultCharacterProperties(TdxConditionalRowType::Normal,
                                                                    TdxConditionalColumnType::Normal);
}

// The part answers if it exists, otherwise the style itself. Like the two readers below, this
// never creates the part, so showing values in the dialog does not mark the style as modified.
std::unique_ptr<TdxMergedCharacterProperties> TdxTableStyleFormController::GetMergedCharacterProperties()
    const {
  if (const TdxTableConditionalStyle* part = CurrentConditionalStyle())
    return part->GetMergedCharacterProperties();
  return FEditedTableStyle->GetMergedCharacterProperties();
}

std::unique_ptr<TdxMergedParagraphProperties> TdxTableStyleFormController::GetMergedParagraphProperties()
    const {
  if (const TdxTableConditionalStyle* part = CurrentConditionalStyle())
    return part->GetMergedParagraphProperties();
  return FEditedTableStyle->GetMergedParagraphProperties();
}

std::unique_ptr<TdxMergedTableCellProperties> TdxTableStyleFormController::GetMergedTableCellProperties()
    const {
  if (const TdxTableConditionalStyle* part = CurrentConditionalStyle())
    return part->GetMergedTableCellProperties();
  return FEditedTableStyle->GetMergedTableCellProperties();
}

// The left border stands for all of them when the line controls are filled. A width of 0 becomes
// half a point in model units, and at least 1: with 20 units to a point that is 10, while a result
// of 0.3 would round to 0 and be raised to 1.
void TdxTableStyleFormController::GetCurrentLineBorder(TdxBorderInfo& AResult) const {
  TdxBorderInfo& result = AResult;
  result.CopyFrom(GetMergedTableCellProperties()->Info().Borders.LeftBorder());
  if (result.Width() == 0)
    result.SetWidth(
        std::max(1, static_cast<int32_t>(std::lround(FModel.UnitConverter()->PointsToModelUnitsF(0.5f)))));
  // No line at all shows as Single: the style list offers no "none", and a border action with an
  // invisible line would only remove borders.
  if (result.Style() == TdxBorderLineStyle::Nil || result.Style() == TdxBorderLineStyle::None)
    result.SetStyle(TdxBorderLineStyle::Single);
}

// Lists the borders of the edited style that a choice stands for. For WholeTable these are the
// style's table borders, even if a part of that type exists; for other conditions they are the
// part's cell borders. The list is empty while such a part is missing. The pointers still belong
// to the style.
std::vector<TdxBorderBase*> TdxTableStyleFormController::GovernedBorders(
    TdxTableStyleBorders ABorders) const {
  const TdxTableConditionalStyle* part = CurrentConditionalStyle();
  TdxBordersBase* borders = nullptr;
  if (FConditionalStyleType == TType::WholeTable)
    borders = FEditedTableStyle->TableProperties()->Borders();
  else if (part != nullptr)
    borders = part->TableCellProperties()->Borders();
  if (borders == nullptr) return {};
  TdxBorderBase* left = borders->LeftBorder();
  TdxBorderBase* right = borders->RightBorder();
  TdxBorderBase* top = borders->TopBorder();
  TdxBorderBase* bottom = borders->BottomBorder();
  TdxBorderBase* horizontal = borders->InsideHorizontalBorder();
  TdxBorderBase* vertical = borders->InsideVerticalBorder();
  switch (ABorders) {
    // None names the same six borders as All, because removing borders has to reach each one of
    // them.
    case TdxTableStyleBorders::All:
    case TdxTableStyleBorders::None:
      return {left, right, top, bottom, horizontal, vertical};
    case TdxTableStyleBorders::Outside:
      return {left, right, top, bottom};
    case TdxTableStyleBorders::Inside:
      return {horizontal, vertical};
    case TdxTableStyleBorders::Top:
      return {top};
    case TdxTableStyleBorders::Bottom:
      return {bottom};
    case TdxTableStyleBorders::Left:
      return {left};
    case TdxTableStyleBorders::Right:
      return {right};
    case TdxTableStyleBorders::InsideHorizontal:
      return {horizontal};
    case TdxTableStyleBorders::InsideVertical:
      return {vertical};
  }
  return {};
}

// True only if every border of the choice already looks like ABorder. None always counts as
// applied, which makes ToggleBorders clear the borders. The test for an empty list matters, since
// all_of is true for no elements and a missing part would otherwise seem to have the border.
bool TdxTableStyleFormController::AreBordersApplied(TdxTableStyleBorders ABorders,
                                                    const TdxBorderInfo& ABorder) const {
  if (ABorders == TdxTableStyleBorders::None) return true;
  const std::vector<TdxBorderBase*> borders = GovernedBorders(ABorders);
  return !borders.empty() && std::all_of(borders.begin(), borders.end(),
                                         [&](const TdxBorderBase* B) { return LooksLike(*B, ABorder); });
}

// Draws the borders, or removes them if all of them are drawn that way already. If three of the
// four Outside borders match, the first call sets all four and a second call with the same line
// clears all four. AddStyle comes first because GovernedBorders finds nothing in a missing part.
void TdxTableStyleFormController::ToggleBorders(TdxTableStyleBorders ABorders, const TdxBorderInfo& ABorder) {
  AddStyle();
  // Decided once, before the loop: each border written could change the answer for the rest.
  const TdxBorderInfo& border = AreBordersApplied(ABorders, ABorder) ? TdxBorderInfo::Empty() : ABorder;
  FPreviewModel.RunInUpdate([&] {
    for (TdxBorderBase* target : GovernedBorders(ABorders)) {
      target->SetStyle(border.Style());
      target->SetWidth(border.Width());
      target->SetColor(border.Color());
    }
    if (TdxTable* table = PreviewTable()) TdxTableCachedFormattingResetter{table}.ResetFromRow(0);
  });
}

// Hands only the difference between the present merged values and AResult to the selected part.
void TdxTableStyleFormController::CopyCharacterPropertiesFromMerged(
    const TdxMergedCharacterProperties& AResult) {
  // Must be read before CurrentCharacterProperties, which may add the part and thereby change
  // where the merged values are taken from.
  const std::unique_ptr<TdxMergedCharacterProperties> now = GetMergedCharacterProperties();
  CopyChangedCharacterProperties(CurrentCharacterProperties(), *now, nullptr, AResult);
}

void TdxTableStyleFormController::CopyParagraphPropertiesFromMerged(
    const TdxMergedParagraphProperties& AResult) {
  // Read first for the same reason as the character properties above.
  const std::unique_ptr<TdxMergedParagraphProperties> now = GetMergedParagraphProperties();
  CopyChangedParagraphProperties(CurrentParagraphProperties(), *now, AResult);
}

// Tabs are read from and written to the style as a whole, whichever part is selected.
std::unique_ptr<TdxTabFormattingInfo> TdxTableStyleFormController::GetTabInfo() const {
  return FEditedTableStyle->GetTabs();
}

void TdxTableStyleFormController::SetTabs(const TdxTabFormattingInfo& ATabs) {
  AddStyle();
  FEditedTableStyle->Tabs()->SetTabs(ATabs);
}

// Checked against the document's styles, since that is where the name will be stored; the preview
// also holds copies under those names.
bool TdxTableStyleFormController::IsValidName(const String& AName) const {
  return TdxEditStyleFormController::IsValidStyleName(AName, FSourceStyle, *FModel.TableStyles());
}

// Writes the edited copy back onto the source style. Without a change it returns before even
// checking the name.
void TdxTableStyleFormController::ApplyChanges() {
  if (!FModified) return;
  // Thrown before the update begins, so a refused name leaves the document untouched.
  if (!IsValidName(StyleName()))
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionParagraphStyleNameAlreadyExists));
  // Parent gives the document's own style here; the edited copy's parent belongs to the preview
  // model and must not be linked into the document.
  TdxTableStyle* parent = Parent();
  // The model update, the history transaction and the style update are nested so that all the
  // writes form one transaction in the history.
  FModel.RunInUpdate([&] {
    TdxHistoryTransaction::Run(FModel.History(), [&] {
      FSourceStyle.RunInStyleUpdate([&] {
        // The parent goes first, so that the properties land on the style as it will inherit.
        if (FSourceStyle.IsParentValid(parent)) FSourceStyle.SetParent(parent);
        FSourceStyle.CopyProperties(*FEditedTableStyle);
        FSourceStyle.ConditionalStyleProperties()->CopyFrom(*FEditedTableStyle->ConditionalStyleProperties());
        FSourceStyle.SetStyleName(FEditedTableStyle->StyleName());
      });
    });
  });
}

// The style common to everything selected, or null if some paragraph lies outside a table, if two
// tables differ in style, or if the style is deleted or the default one. With several selection
// items, all of them must agree.
TdxTableStyle* FindTableStyleToEdit(TdxDocumentModel& AModel) {
  auto* selection = dynamic_cast<TdxSelection*>(AModel.Selection());
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(AModel.ActivePieceTable());
  if (selection == nullptr || pieceTable == nullptr) return nullptr;
  TdxTableStyle* result = nullptr;
  for (int32_t s = 0; s < selection->ItemCount(); ++s) {
    const TdxSelectionItem& item = *selection->Items(s);
    const int32_t first = pieceTable->FindParagraphIndex(item.NormalizedStart());
    // The end is exclusive, so the last selected position is end - 1: for 10 to 20 the paragraph
    // at 19 is looked up, not one that merely begins at 20. For a caret at 10 the maximum keeps 10
    // instead of 9, which could lie in the paragraph before.
    const int32_t last =
        pieceTable->FindParagraphIndex(std::max(item.NormalizedStart(), item.NormalizedEnd() - 1));
    if (first < 0 || last < 0) return nullptr;
    // Every paragraph of the item lies in a table of the one style.
    for (int32_t p = first; p <= last; ++p) {
      const TdxTableCell* cell = pieceTable->Paragraphs()->GetItem(p)->GetCell();
      if (cell == nullptr) return nullptr;
      TdxTableStyle* style = cell->Table()->TableStyle();
      // The first style found is the one that all later paragraphs are compared with, also across
      // selection items.
      if (style == nullptr || (result != nullptr && style != result)) return nullptr;
      result = style;
    }
  }
  // Also covers a selection without items, where no style was found.
  if (result == nullptr || result->Deleted() ||
      AModel.TableStyles()->GetItem(TdxStyleCollectionBase::DefaultItemIndex) == result)
    return nullptr;
  return result;
}

// Stores by name: a live style of the same name is overwritten with AStyle's properties and
// conditional parts, otherwise AStyle is copied in as a new style. Either way it is one history
// transaction.
void StoreTableStyle(TdxDocumentModel& AModel, TdxTableStyle& AStyle) {
  TdxTableStyleCollection& styles = *AModel.TableStyles();
  const int32_t index = styles.GetLiveStyleIndexByName(AStyle.StyleName());
  TdxTableStyle* target = index >= 0 ? styles.GetItem(index) : nullptr;
  // The document's own style, as the form leaves it after writing its result, is stored already.
  if (target == &AStyle) return;
  AModel.RunInUpdate([&] {
    TdxHistoryTransaction::Run(AModel.History(), [&] {
      if (target == nullptr) {
        AStyle.Copy(&AModel);
        return;
      }
      target->RunInStyleUpdate([&] {
        target->CopyProperties(AStyle);
        target->ConditionalStyleProperties()->CopyFrom(*AStyle.ConditionalStyleProperties());
      });
    });
  });
}

// One set of handlers shared by all callers, created on the first call. It is returned by
// reference, so what a caller assigns here is what ExecuteCore later uses to show the dialog.
TdxTableStyleDialogHandlers& TableStyleDialogHandlers() {
  static TdxTableStyleDialogHandlers handlers;
  return handlers;
}

// A style given to the command makes it independent of the selection; otherwise the selection must
// lie in one editable style. Missing capability options count as permission. The command stays
// visible even when disabled.
void TdxShowTableStyleFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  const TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  AState.SetEnabled(model != nullptr && (capabilities == nullptr || capabilities->TableStyleAllowed()) &&
                    (FStyle != nullptr || FindTableStyleToEdit(*model) != nullptr));
  AState.SetVisible(true);
}

// A style given to the command takes precedence over the selection's; with neither, nothing is
// shown.
void TdxShowTableStyleFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxDocumentModel* model = GetDocumentModel();
  TdxTableStyle* style = FStyle ? FStyle : (model ? FindTableStyleToEdit(*model) : nullptr);
  if (style == nullptr) return;
  TdxTableStyleFormControllerParameters parameters;
  parameters.Control = GetControl();
  // This field works both ways: it names the style to edit, and after OK it is read again, since a
  // handler may have replaced it.
  parameters.TableSourceStyle = style;
  // The form writes the edited style onto the document's own; a handler that takes the dialog
  // over with OK may hand back a style of its own making, which is stored here.
  if (ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnTableStyleFormShowing, parameters,
                     TableStyleDialogHandlers().TableStyle) &&
      parameters.TableSourceStyle != nullptr && model != nullptr)
    StoreTableStyle(*model, *parameters.TableSourceStyle);
}

const TdxCommandClass& TdxShowTableStyleFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowTableStyleFormCommand>(
      TdxRichEditCommandId::ShowTableStyleForm, &sdxRichEditCommandShowEditStyleFormMenuCaption,
      &sdxRichEditCommandShowEditStyleFormDescription, u"Rich Edit\\ModifyTableStyle.png");
  return info;
}
