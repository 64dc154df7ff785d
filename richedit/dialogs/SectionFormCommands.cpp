/*
 * Carries a section property from the selected sections through a dialog or a ribbon gallery and
 * back into the document. The selection is turned into section indices, the sections' values are
 * merged into one record, and a dialog or a gallery setter edits that record. The accepted record
 * is kept in FValue with an FModifier built from it, and only then does the base class's
 * ForceExecute run, because ModifyDocumentModel asks ResultModifier for that pair. Cancelling a
 * dialog returns before either field is set, so the document is not touched. Page setup and
 * columns can reach the whole document, while line numbering stays with the selected sections.
 */
#include "richedit/dialogs/SectionFormCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/SectionPropertyModifiers.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CommandUIState.h"

namespace {

// With the caret in a header, a footer or a text box, the one section that story belongs to (-1
// for none); nothing in the main text, whose selection names its sections itself.
std::optional<int32_t> StorySectionIndex(const TdxDocumentModel& AModel) {
  // An engaged result of -1 differs from an empty one: the first means a story without a section,
  // the second tells the callers to go through the selection items instead.
  const TdxSimplePieceTable* active = AModel.ActivePieceTable();
  if (active == nullptr || active->IsMain()) return std::nullopt;
  const TdxSimpleSelection* selection = AModel.Selection();
  return AModel.FindSectionIndexInStory(*active, selection ? selection->End() : 0);
}

// The numbers stay in the document's model units; nothing is converted for the dialog here.
TdxSectionPageGeometry GeometryOf(const TdxSection& ASection) {
  TdxSectionPageGeometry result;
  result.Width = ASection.Page()->Width();
  result.Height = ASection.Page()->Height();
  result.Landscape = ASection.Page()->Landscape();
  result.Left = ASection.Margins()->Left();
  result.Right = ASection.Margins()->Right();
  result.Top = ASection.Margins()->Top();
  result.Bottom = ASection.Margins()->Bottom();
  return result;
}

// Merges the value of every section in AIndices through AModifier.
template <typename T, typename TModifier>
std::unique_ptr<T> MergedValue(const TdxDocumentModel& AModel, const std::vector<int32_t>& AIndices,
                               const TModifier& AModifier) {
  // A left fold: the first section's value is taken as it is, and each later one is merged into
  // the result so far. With sections 1, 2 and 3 that is Merge(Merge(v1, v2), v3), so the order of
  // AIndices matters to a merge that favours one side. No indices give null, which the callers
  // take as nothing to show.
  std::unique_ptr<T> result;
  for (const int32_t index : AIndices) {
    std::unique_ptr<T> value = AModifier.GetSectionPropertyValue(AModel.GetSection(index));
    result = result ? AModifier.Merge(*result, *value) : std::move(value);
  }
  return result;
}

}  // namespace

// One set of handlers for the process, built on the first call and returned by reference, so
// assigning a member changes what later dialogs use.
TdxSectionDialogHandlers& SectionDialogHandlers() {
  static TdxSectionDialogHandlers handlers;
  return handlers;
}

// TdxShowSectionFormCommandBase

std::vector<int32_t> TdxShowSectionFormCommandBase::SelectedSectionIndices() const {
  // An empty result means there is nothing to work on: GetCurrentValue then gives null and
  // ModifyDocumentModel returns early.
  std::vector<int32_t> result;
  const TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr || model->Sections()->Count() == 0) return result;
  // Inside a story the selection's positions count within that story and not within the main text,
  // so they must not reach FindSectionRange. An index of -1 fails the range test and leaves the
  // list empty.
  if (const std::optional<int32_t> story = StorySectionIndex(*model)) {
    if (*story >= 0 && *story < model->Sections()->Count()) result.push_back(*story);
    return result;
  }
  // The set drops duplicates and sorts: items covering sections 2 to 3 and 1 to 2 give 1, 2, 3.
  std::set<int32_t> indices;
  for (TdxSelectionItem* item : GetSelectionItems()) {
    const int32_t start = CalculateStartPosition(*item, false).LogPosition();
    const int32_t end = CalculateEndPosition(*item, false).LogPosition();
    int32_t first = 0;
    int32_t last = 0;
    // A bare caret has equal start and end, and the minimum length of 1 still lets it find its
    // section: a caret at 40 asks for the range starting at 40 with length 1. An item for which no
    // range is found is skipped, and the others still count.
    if (!TdxSectionPropertyModifierBase::FindSectionRange(*model, std::max(start, 0),
                                                          std::max(end - start, 1), first, last))
      continue;
    // Both ends of the range are inclusive, so a range within one section has first equal to last.
    for (int32_t i = first; i <= last; ++i) indices.insert(i);
  }
  result.assign(indices.begin(), indices.end());
  return result;
}

// Unlike SelectedSectionIndices, this looks at the last selection item alone. With one item in
// section 0 and a later one in section 2, the indices are 0 and 2 but the scope is worked out from
// 2 to 2.
TdxSectionApplyTypes TdxShowSectionFormCommandBase::ApplyTypesOfSelection() const {
  const TdxDocumentModel* model = GetDocumentModel();
  const int32_t count = model ? model->Sections()->Count() : 0;
  // These zeros are what the calculation receives when there is no model or no selection item.
  int32_t first = 0;
  int32_t last = 0;
  const std::optional<int32_t> story = model ? StorySectionIndex(*model) : std::nullopt;
  if (story) {
    first = last = *story;
  } else if (model != nullptr) {
    const std::vector<TdxSelectionItem*> items = GetSelectionItems();
    if (!items.empty()) {
      TdxSelectionItem& item = *items.back();
      const int32_t start = CalculateStartPosition(item, false).LogPosition();
      const int32_t end = CalculateEndPosition(item, false).LogPosition();
      TdxSectionPropertyModifierBase::FindSectionRange(*model, std::max(start, 0), std::max(end - start, 1),
                                                       first, last);
    }
  }
  return CalculateSectionApplyTypes(count, first, last);
}

void TdxShowSectionFormCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Without capability options the sections capability counts as Default. Document protection is
  // applied after it, on the state the capability has left.
  const TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities();
  ApplyEditableCapabilityToUIState(AState,
                                   capabilities ? capabilities->Sections() : TdxDocumentCapability::Default);
  ApplyDocumentProtectionToSelectedSections(AState);
}

void TdxShowSectionFormCommandBase::ModifyDocumentModel(IdxCommandUIState&) {
  TdxDocumentModel* model = GetDocumentModel();
  bool wholeDocument = false;
  // Called before the null test because it also fills wholeDocument. A null modifier means no
  // value has been confirmed, and nothing is written.
  TdxSectionPropertyModifierBase* modifier = ResultModifier(wholeDocument);
  if (model == nullptr || modifier == nullptr) return;
  std::vector<int32_t> indices;
  // Only the whole-document scope widens the list; every other apply type writes to the sections
  // the selection touches.
  if (wholeDocument)
    for (int32_t i = 0; i < model->Sections()->Count(); ++i) indices.push_back(i);
  else
    indices = SelectedSectionIndices();
  // Returning here keeps an empty transaction out of the history.
  if (indices.empty()) return;
  // All sections are changed inside one transaction, so a single undo takes back the change to
  // every one of them.
  TdxHistoryTransaction::Run(model->History(), [&] {
    for (const int32_t index : indices) modifier->ModifySection(model->GetSection(index), index);
  });
}

// TdxShowPageSetupFormCommandBase

TdxShowPageSetupFormCommandBase::~TdxShowPageSetupFormCommandBase() = default;

std::unique_ptr<TdxPageSetupInfo> TdxShowPageSetupFormCommandBase::GetCurrentValue() const {
  const TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return nullptr;
  // This modifier only reads and merges, so an empty record is enough to build it.
  TdxPageSetupInfo none;
  TdxSectionPageSetupModifier modifier(none);
  std::unique_ptr<TdxPageSetupInfo> result =
      MergedValue<TdxPageSetupInfo>(*model, SelectedSectionIndices(), modifier);
  if (!result) return nullptr;
  // The scope is set after the merge, since it comes from the selection and not from the sections'
  // properties.
  const TdxSectionApplyTypes types = ApplyTypesOfSelection();
  result->ApplyType = types.ApplyType;
  result->FAvailableApplyTypes = types.AvailableApplyTypes;
  return result;
}

void TdxShowPageSetupFormCommandBase::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  const TdxDocumentModel* model = GetDocumentModel();
  // The local pointer owns the record while the dialog edits it through the raw pointer in the
  // parameters. It moves to FValue only on acceptance, so a cancelled dialog discards its edits.
  std::unique_ptr<TdxPageSetupInfo> value = GetCurrentValue();
  if (model == nullptr || !value) return;
  TdxPageSetupFormControllerParameters parameters;
  parameters.Control = GetControl();
  parameters.PageSetupInfo = value.get();
  parameters.InitialTabPage = InitialTabPage();
  // The dialog gets the geometry of all sections as well as of the selected ones, in index order,
  // so it has figures for either scope.
  for (int32_t i = 0; i < model->Sections()->Count(); ++i)
    parameters.DocumentSections.push_back(GeometryOf(*model->GetSection(i)));
  for (const int32_t index : SelectedSectionIndices())
    parameters.SelectedSections.push_back(GeometryOf(*model->GetSection(index)));
  if (!ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnPageSetupFormShowing, parameters,
                      SectionDialogHandlers().PageSetup))
    return;
  FValue = std::move(value);
  FModifier = std::make_unique<TdxSectionPageSetupModifier>(*FValue);
  // The qualified call skips the virtual override; a plain ForceExecute would enter this method
  // again and open the dialog a second time.
  TdxSelectionBasedPropertyChangeCommandBase::ForceExecute(AState);
}

// Takes ownership of the value; null is ignored. The galleries apply their picks through this,
// without a dialog.
void TdxShowPageSetupFormCommandBase::ApplyPageSetup(std::unique_ptr<TdxPageSetupInfo> AValue) {
  if (!AValue) return;
  FValue = std::move(AValue);
  FModifier = std::make_unique<TdxSectionPageSetupModifier>(*FValue);
  const IdxCommandUIStatePtr state = CreateDefaultCommandUIState();
  // There is no caller's state here, so a new one is made and brought up to date before the run.
  UpdateUIState(*state);
  // The class must be named here: the virtual ForceExecute would show the dialog, or do nothing in
  // the gallery commands, which override it with an empty body.
  TdxSelectionBasedPropertyChangeCommandBase::ForceExecute(*state);
  // The modifier goes before the value it was built from. With both cleared, ResultModifier gives
  // null until another value is set.
  FModifier.reset();
  FValue.reset();
}

// The state is worked out anew on each call, so a gallery follows the current selection and
// protection. The value also carries the selection's apply type, which decides where a gallery
// pick is written.
std::unique_ptr<TdxPageSetupInfo> TdxShowPageSetupFormCommandBase::UsableValue() {
  const IdxCommandUIStatePtr state = CreateDefaultCommandUIState();
  UpdateUIState(*state);
  if (!state->Enabled() || !state->Visible()) return nullptr;
  return GetCurrentValue();
}

// AWholeDocument is left as the caller set it when there is no value, so callers must initialise
// it.
TdxSectionPropertyModifierBase* TdxShowPageSetupFormCommandBase::ResultModifier(bool& AWholeDocument) {
  if (!FValue) return nullptr;
  AWholeDocument = FValue->ApplyType == TdxSectionPropertiesApplyType::WholeDocument;
  return FModifier.get();
}

// The galleries

TdxRichEditPaperKind TdxProcessPaperSizeGalleryCommand::PaperKind() const {
  // The const_cast is needed because UsableValue is not const. A command that can't run, or
  // sections without a common paper kind, read as Custom.
  const std::unique_ptr<TdxPageSetupInfo> value =
      const_cast<TdxProcessPaperSizeGalleryCommand*>(this)->UsableValue();
  return value && value->PaperKind ? *value->PaperKind : TdxRichEditPaperKind::Custom;
}

void TdxProcessPaperSizeGalleryCommand::SetPaperKind(TdxRichEditPaperKind AValue) {
  std::unique_ptr<TdxPageSetupInfo> value = UsableValue();
  const TdxDocumentModel* model = GetDocumentModel();
  if (!value || model == nullptr) return;
  value->PaperKind = AValue;
  // Custom has no size of its own, so the width and height already in the record are kept.
  if (AValue != TdxRichEditPaperKind::Custom) {
    // Sizes come in twips and are stored in model units. On a landscape page a paper of 12240 by
    // 15840 twips is stored as 15840 wide and 12240 high.
    const TdxPaperSize size = TdxPaperSizeCalculator::CalculatePaperSize(AValue);
    int32_t width = model->UnitConverter()->TwipsToModelUnits(size.Width);
    int32_t height = model->UnitConverter()->TwipsToModelUnits(size.Height);
    // A mixed orientation counts as portrait.
    if (value->Landscape.value_or(false)) std::swap(width, height);
    value->PaperWidth = width;
    value->PaperHeight = height;
  }
  ApplyPageSetup(std::move(value));
}

namespace {

// Rounds to hundredths of an inch: 1.2549 becomes 125.49, then 125, then 1.25. A margin without a
// common value reads as 0.
float InchesRounded(const TdxDocumentModel& AModel, const std::optional<int32_t>& AValue) {
  if (!AValue) return 0;
  return std::round(AModel.UnitConverter()->ModelUnitsToInchesF(static_cast<float>(*AValue)) * 100.0f) /
         100.0f;
}

}  // namespace

TdxPageMarginsInInches TdxProcessPageMarginsGalleryCommand::Margins() const {
  const std::unique_ptr<TdxPageSetupInfo> value =
      const_cast<TdxProcessPageMarginsGalleryCommand*>(this)->UsableValue();
  const TdxDocumentModel* model = GetDocumentModel();
  if (!value || model == nullptr) return {};
  // The initialiser order is top, bottom, left, right, in the turn below too. A landscape page
  // with top 4, bottom 3, left 1 and right 2 reads as top 1, bottom 2, left 3, right 4.
  TdxPageMarginsInInches result{
      InchesRounded(*model, value->TopMargin), InchesRounded(*model, value->BottomMargin),
      InchesRounded(*model, value->LeftMargin), InchesRounded(*model, value->RightMargin)};
  // Shown as on portrait paper.
  if (value->Landscape.value_or(false))
    result = TdxPageMarginsInInches{result.Left, result.Right, result.Bottom, result.Top};
  return result;
}

// Turns the margins the opposite way to Margins, and the two must stay inverses. Portrait top 1,
// bottom 2, left 3, right 4 are stored on a landscape page as top 4, bottom 3, left 1, right 2,
// which Margins reads back as the same preset.
void TdxProcessPageMarginsGalleryCommand::SetMargins(const TdxPageMarginsInInches& AValue) {
  std::unique_ptr<TdxPageSetupInfo> value = UsableValue();
  const TdxDocumentModel* model = GetDocumentModel();
  if (!value || model == nullptr) return;
  TdxPageMarginsInInches margins = AValue;
  if (value->Landscape.value_or(false))
    margins = TdxPageMarginsInInches{AValue.Right, AValue.Left, AValue.Top, AValue.Bottom};
  // Rounds to whole model units, with ties going to the even one: 2.5 gives 2 and 3.5 gives 4.
  const auto units = [&](float AInches) {
    return static_cast<int32_t>(
        platform::RoundHalfEven(model->UnitConverter()->InchesToModelUnitsF(AInches)));
  };
  // All four margins are set, so sections whose margins differed become alike.
  value->TopMargin = units(margins.Top);
  value->BottomMargin = units(margins.Bottom);
  value->LeftMargin = units(margins.Left);
  value->RightMargin = units(margins.Right);
  ApplyPageSetup(std::move(value));
}

// TdxShowColumnsSetupFormCommand

TdxShowColumnsSetupFormCommand::~TdxShowColumnsSetupFormCommand() = default;

// Follows the page setup version: merge first, then add the scope, with null when there are no
// sections.
std::unique_ptr<TdxColumnsInfoUI> TdxShowColumnsSetupFormCommand::GetCurrentValue() const {
  const TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return nullptr;
  TdxColumnsInfoUI none;
  TdxSectionColumnsSetupModifier modifier(none);
  std::unique_ptr<TdxColumnsInfoUI> result =
      MergedValue<TdxColumnsInfoUI>(*model, SelectedSectionIndices(), modifier);
  if (!result) return nullptr;
  const TdxSectionApplyTypes types = ApplyTypesOfSelection();
  result->ApplyType = types.ApplyType;
  result->AvailableApplyType = types.AvailableApplyTypes;
  return result;
}

void TdxShowColumnsSetupFormCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  std::unique_ptr<TdxColumnsInfoUI> value = GetCurrentValue();
  if (!value) return;
  // The dialog edits the record in place; it needs no section geometry, unlike page setup.
  TdxColumnsSetupFormControllerParameters parameters{GetControl(), value.get()};
  if (!ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnColumnsSetupFormShowing, parameters,
                      SectionDialogHandlers().ColumnsSetup))
    return;
  FValue = std::move(value);
  FModifier = std::make_unique<TdxSectionColumnsSetupModifier>(*FValue);
  TdxSelectionBasedPropertyChangeCommandBase::ForceExecute(AState);
}

TdxSectionPropertyModifierBase* TdxShowColumnsSetupFormCommand::ResultModifier(bool& AWholeDocument) {
  if (!FValue) return nullptr;
  AWholeDocument = FValue->ApplyType == TdxSectionPropertiesApplyType::WholeDocument;
  return FModifier.get();
}

// TdxShowLineNumberingFormCommand

TdxShowLineNumberingFormCommand::~TdxShowLineNumberingFormCommand() = default;

std::unique_ptr<TdxLineNumberingInfo> TdxShowLineNumberingFormCommand::GetCurrentValue() const {
  const TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr) return nullptr;
  TdxLineNumberingInfo none;
  TdxSectionLineNumberingModifier modifier(none);
  // The merged value is returned as it is, since this record is given no apply type.
  return MergedValue<TdxLineNumberingInfo>(*model, SelectedSectionIndices(), modifier);
}

void TdxShowLineNumberingFormCommand::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  std::unique_ptr<TdxLineNumberingInfo> value = GetCurrentValue();
  if (!value) return;
  TdxLineNumberingFormControllerParameters parameters{GetControl(), value.get()};
  if (!ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnLineNumberingFormShowing, parameters,
                      SectionDialogHandlers().LineNumbering))
    return;
  FValue = std::move(value);
  FModifier = std::make_unique<TdxSectionLineNumberingModifier>(*FValue);
  TdxSelectionBasedPropertyChangeCommandBase::ForceExecute(AState);
}

// With no scope to choose from, the result goes to the selected sections. The modifier is null
// until a dialog has been accepted.
TdxSectionPropertyModifierBase* TdxShowLineNumberingFormCommand::ResultModifier(bool& AWholeDocument) {
  AWholeDocument = false;
  return FModifier.get();
}

// The class values

const TdxCommandClass& TdxShowPageSetupFormCommand::ClassInfo() {
  // Built on the first call and shared afterwards, so the reference returned stays valid for
  // callers that keep it.
  static const TdxCommandClass info = MakeCommandClass<TdxShowPageSetupFormCommand>(
      TdxRichEditCommandId::ShowPageSetupForm, &sdxRichEditCommandShowPageSetupFormMenuCaption,
      &sdxRichEditCommandShowPageSetupFormDescription, u"Setup\\PageSetup.png");
  return info;
}

// Shares its description with Page Setup and has a caption of its own, but no image.
const TdxCommandClass& TdxShowPageMarginsSetupFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowPageMarginsSetupFormCommand>(
      TdxRichEditCommandId::ShowPageMarginsSetupForm, &sdxRichEditCommandShowPageMarginsSetupFormMenuCaption,
      &sdxRichEditCommandShowPageSetupFormDescription);
  return info;
}

const TdxCommandClass& TdxShowPagePaperSetupFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowPagePaperSetupFormCommand>(
      TdxRichEditCommandId::ShowPagePaperSetupForm, &sdxRichEditCommandShowPagePaperSetupFormMenuCaption,
      &sdxRichEditCommandShowPageSetupFormDescription);
  return info;
}

const TdxCommandClass& TdxShowColumnsSetupFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowColumnsSetupFormCommand>(
      TdxRichEditCommandId::ShowColumnsSetupForm, &sdxRichEditCommandShowColumnsSetupFormMenuCaption,
      &sdxRichEditCommandShowColumnsSetupFormDescription, u"Format\\Columns.png");
  return info;
}

const TdxCommandClass& TdxShowLineNumberingFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowLineNumberingFormCommand>(
      TdxRichEditCommandId::ShowLineNumberingForm, &sdxRichEditCommandShowLineNumberingFormMenuCaption,
      &sdxRichEditCommandShowLineNumberingFormDescription);
  return info;
}

const TdxCommandClass& TdxProcessPaperSizeGalleryCommand::ClassInfo() {
  // The gallery commands have no command id and no description; they are found by gallery kind
  // instead.
  static const TdxCommandClass info = MakeCommandClass<TdxProcessPaperSizeGalleryCommand>(
      TdxRichEditCommandIdNone, &sdxRichEditCommandPaperSizeGalleryCaption, nullptr, u"Pages\\PaperSize.png");
  return info;
}

const TdxCommandClass& TdxProcessPageMarginsGalleryCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxProcessPageMarginsGalleryCommand>(
      TdxRichEditCommandIdNone, &sdxRichEditCommandPageMarginsGalleryCaption, nullptr,
      u"Pages\\PageMargins.png");
  return info;
}

void RegisterSectionDialogCommands() {
  TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::ShowPageSetupForm,
                                                 TdxShowPageSetupFormCommand::ClassInfo());
  // The ribbon's galleries read and apply through these.
  TdxGalleryCommandRegistry::Register(TdxGalleryCommandKind::PaperSize,
                                      TdxProcessPaperSizeGalleryCommand::ClassInfo());
  TdxGalleryCommandRegistry::Register(TdxGalleryCommandKind::PageMargins,
                                      TdxProcessPageMarginsGalleryCommand::ClassInfo());
  // Page Setup's id stands for the whole group: once it is in the table, all five classes below
  // count as registered. A second call stops here, after repeating the role and gallery
  // registrations above.
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowPageSetupForm) return;
  // The two gallery commands are left out of this list, as they are registered by kind above. A
  // new section dialog command must be added here to reach the control's table.
  for (const TdxCommandClass* commandClass :
       {&TdxShowPageSetupFormCommand::ClassInfo(), &TdxShowPageMarginsSetupFormCommand::ClassInfo(),
        &TdxShowPagePaperSetupFormCommand::ClassInfo(), &TdxShowColumnsSetupFormCommand::ClassInfo(),
        &TdxShowLineNumberingFormCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Control, *commandClass);
}
