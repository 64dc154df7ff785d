/*
 * Shows merged paragraph properties in a two-page dialog and writes the edits back through
 * TdxParagraphFormController. UpdateFormCore carries values from the controller to the widgets;
 * OnOk validates the edits, then ReadControls carries them back and ApplyChanges commits them. In
 * between, handlers keep two pairs in step: the special indent with its By box, and the line
 * spacing with its At box. FLockCount keeps these handlers quiet while code changes the widgets. A
 * property without a value is shown blank or half checked.
 */
#include "richedit/dialogs/qt/ParagraphDialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/formatting/DocumentValueLimits.h"

namespace {

// The spacing types that use the At box. An empty type equals none of them, so a blank combo box
// gives false.
bool IsAtKind(std::optional<TdxRichEditParagraphLineSpacing> AType) {
  return AType == TdxRichEditParagraphLineSpacing::Multiple ||
         AType == TdxRichEditParagraphLineSpacing::Exactly ||
         AType == TdxRichEditParagraphLineSpacing::AtLeast;
}

// The At types whose value is a height in points. Multiple is left out because its value is a
// plain factor, which needs another helper and other conversions.
bool IsHeightKind(std::optional<TdxRichEditParagraphLineSpacing> AType) {
  return AType == TdxRichEditParagraphLineSpacing::Exactly ||
         AType == TdxRichEditParagraphLineSpacing::AtLeast;
}

// Turns the item index straight into the enumeration value, so the order in which
// ApplyLocalization adds the items must match the enumeration. A blank box (index -1) gives an
// empty value.
template <typename T>
std::optional<T> ValueAtSelectedIndex(const QComboBox* ABox) {
  if (ABox->currentIndex() < 0) return std::nullopt;
  return static_cast<T>(ABox->currentIndex());
}

// A measurement read as the paragraph's points: the "At" box for Multiple is a plain number.
class TdxHandlerLock {
 public:
  // Holds the count up for the length of a scope. The change handlers return at once while it is
  // above zero, so texts and indexes set by code do not set them off again. A count, unlike a
  // flag, lets locks nest.
  explicit TdxHandlerLock(int32_t& ACount) : FCount(ACount) { ++FCount; }
  ~TdxHandlerLock() { --FCount; }

 private:
  // Refers to the form's own counter, which must outlive the lock.
  int32_t& FCount;
};

}  // namespace

TdxRichEditParagraphDialogForm::TdxRichEditParagraphDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                                               TdxMergedParagraphProperties& ASource,
                                                               bool ACanEditTabs,
                                                               TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FPages = new QTabWidget(this);
  root->addWidget(FPages);
  FIndentsPage = new QWidget(FPages);
  FBreaksPage = new QWidget(FPages);
  FPages->addTab(FIndentsPage, QString());
  FPages->addTab(FBreaksPage, QString());
  auto* grid = new QGridLayout(FIndentsPage);
  FGeneralLabel = new QLabel(FIndentsPage);
  FAlignment = new QComboBox(FIndentsPage);
  FOutlineLevel = new QComboBox(FIndentsPage);
  FOutlineLevel->setMaxVisibleItems(10);
  FAlignmentLabel = CreateLabel(FIndentsPage, FAlignment);
  FOutlineLevelLabel = CreateLabel(FIndentsPage, FOutlineLevel);
  grid->addWidget(FGeneralLabel, 0, 0, 1, 4);
  grid->addWidget(FAlignmentLabel, 1, 0);
  grid->addWidget(FAlignment, 1, 1);
  grid->addWidget(FOutlineLevelLabel, 2, 0);
  grid->addWidget(FOutlineLevel, 2, 1);
  FIndentationLabel = new QLabel(FIndentsPage);
  FLeftIndent = new TdxMeasurementSpinEdit(FIndentsPage);
  FRightIndent = new TdxMeasurementSpinEdit(FIndentsPage);
  FFirstLineIndentType = new QComboBox(FIndentsPage);
  FFirstLineIndent = new TdxMeasurementSpinEdit(FIndentsPage);
  FLeftLabel = CreateLabel(FIndentsPage, FLeftIndent);
  FRightLabel = CreateLabel(FIndentsPage, FRightIndent);
  FSpecialLabel = CreateLabel(FIndentsPage, FFirstLineIndentType);
  FByLabel = CreateLabel(FIndentsPage, FFirstLineIndent);
  grid->addWidget(FIndentationLabel, 3, 0, 1, 4);
  grid->addWidget(FLeftLabel, 4, 0);
  grid->addWidget(FLeftIndent, 4, 1);
  grid->addWidget(FSpecialLabel, 4, 2);
  grid->addWidget(FByLabel, 4, 3);
  grid->addWidget(FRightLabel, 5, 0);
  grid->addWidget(FRightIndent, 5, 1);
  grid->addWidget(FFirstLineIndentType, 5, 2);
  grid->addWidget(FFirstLineIndent, 5, 3);
  FSpacingLabel = new QLabel(FIndentsPage);
  FSpacingBefore = new TdxMeasurementSpinEdit(FIndentsPage);
  FSpacingAfter = new TdxMeasurementSpinEdit(FIndentsPage);
  FLineSpacing = new QComboBox(FIndentsPage);
  FAtSpacing = new TdxMeasurementSpinEdit(FIndentsPage);
  FBeforeLabel = CreateLabel(FIndentsPage, FSpacingBefore);
  FAfterLabel = CreateLabel(FIndentsPage, FSpacingAfter);
  FLineSpacingLabel = CreateLabel(FIndentsPage, FLineSpacing);
  FAtLabel = CreateLabel(FIndentsPage, FAtSpacing);
  grid->addWidget(FSpacingLabel, 6, 0, 1, 4);
  grid->addWidget(FBeforeLabel, 7, 0);
  grid->addWidget(FSpacingBefore, 7, 1);
  grid->addWidget(FLineSpacingLabel, 7, 2);
  grid->addWidget(FAtLabel, 7, 3);
  grid->addWidget(FAfterLabel, 8, 0);
  grid->addWidget(FSpacingAfter, 8, 1);
  grid->addWidget(FLineSpacing, 8, 2);
  grid->addWidget(FAtSpacing, 8, 3);
  FContextualSpacing = new QCheckBox(FIndentsPage);
  grid->addWidget(FContextualSpacing, 9, 0, 1, 4);
  auto* breaks = new QVBoxLayout(FBreaksPage);
  FPaginationLabel = new QLabel(FBreaksPage);
  FKeepLinesTogether = new QCheckBox(FBreaksPage);
  FPageBreakBefore = new QCheckBox(FBreaksPage);
  breaks->addWidget(FPaginationLabel);
  breaks->addWidget(FKeepLinesTogether);
  breaks->addWidget(FPageBreakBefore);
  breaks->addStretch(1);
  // Kept, read and written like the contextual spacing box, but not offered.
  FKeepLinesTogether->hide();
  FPageBreakBefore->hide();
  auto* buttons = new QHBoxLayout();
  FTabsButton = new QPushButton(this);
  // A button in a Qt dialog is auto-default and would take the Enter key while focused; this keeps
  // Enter from opening the tabs dialog.
  FTabsButton->setAutoDefault(false);
  buttons->addWidget(FTabsButton);
  buttons->addStretch(1);
  root->addLayout(buttons);
  AddOkCancelButtons(root);

  // The widgets and the controller must exist before ApplyLocalization, InitializeForm and
  // UpdateFormCore run, since these use them unchecked.
  SetController(std::make_unique<TdxParagraphFormController>(ASource, ACanEditTabs));
  Initialize(AControl, AUnit);
}

void TdxRichEditParagraphDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditParagraphDialogForm));
  FPages->setTabText(0, ResourceText(sdxRichEditParagraphDialogIndentsAndSpacing));
  FPages->setTabText(1, ResourceText(sdxRichEditParagraphDialogLineAndPageBreaks));
  FGeneralLabel->setText(ResourceText(sdxRichEditParagraphDialogGeneral));
  FIndentationLabel->setText(ResourceText(sdxRichEditParagraphDialogIndentation));
  FSpacingLabel->setText(ResourceText(sdxRichEditParagraphDialogSpacing));
  FPaginationLabel->setText(ResourceText(sdxRichEditParagraphDialogPagination));
  FAlignmentLabel->setText(ResourceText(sdxRichEditParagraphDialogAlignment));
  FOutlineLevelLabel->setText(ResourceText(sdxRichEditParagraphDialogOutlinelevel));
  FLeftLabel->setText(ResourceText(sdxRichEditParagraphDialogLeft));
  FRightLabel->setText(ResourceText(sdxRichEditParagraphDialogRight));
  FSpecialLabel->setText(ResourceText(sdxRichEditParagraphDialogSpecial));
  FByLabel->setText(ResourceText(sdxRichEditParagraphDialogBy));
  FBeforeLabel->setText(ResourceText(sdxRichEditParagraphDialogBefore));
  FAfterLabel->setText(ResourceText(sdxRichEditParagraphDialogAfter));
  FLineSpacingLabel->setText(ResourceText(sdxRichEditParagraphDialogLineSpacing));
  FAtLabel->setText(ResourceText(sdxRichEditParagraphDialogAt));
  FContextualSpacing->setText(ResourceText(sdxRichEditParagraphDialogDontAddSpace));
  FKeepLinesTogether->setText(ResourceText(sdxRichEditParagraphDialogKeepLinesTogether));
  FPageBreakBefore->setText(ResourceText(sdxRichEditParagraphDialogPageBreakBefore));
  FTabsButton->setText(ResourceText(sdxRichEditParagraphDialogButtonTabs));
  // Item index = enumeration value.
  FAlignment->clear();
  for (const platform::ResourceString* text : {&sdxParagraphAlignmentLeft, &sdxParagraphAlignmentRight,
                                               &sdxParagraphAlignmentCenter, &sdxParagraphAlignmentJustify})
    FAlignment->addItem(ResourceText(*text));
  // Clearing and refilling a combo box loses its selection, so UpdateFormCore has to set the
  // indexes after the texts are loaded.
  FOutlineLevel->clear();
  // This item takes index 0 and the loop adds levels 1 to 9, so the index is the outline level
  // itself and needs no conversion in either direction.
  FOutlineLevel->addItem(ResourceText(sdxParagraphOutlineLeve0));
  for (int level = 1; level <= 9; ++level)
    FOutlineLevel->addItem(
        ToQString(platform::Format(platform::GetResourceString(sdxParagraphOutlineLeveN), {level})));
  FFirstLineIndentType->clear();
  for (const platform::ResourceString* text :
       {&sdxParagraphFirstLineIndentNone, &sdxParagraphFirstLineIndentIndented,
        &sdxParagraphFirstLineIndentHanging})
    FFirstLineIndentType->addItem(ResourceText(*text));
  FLineSpacing->clear();
  for (const platform::ResourceString* text :
       {&sdxParagraphLineSpacingSingle, &sdxParagraphLineSpacingSesquialteral, &sdxParagraphLineSpacingDouble,
        &sdxParagraphLineSpacingMultiple, &sdxParagraphLineSpacingExactly, &sdxParagraphLineSpacingAtLeast})
    FLineSpacing->addItem(ResourceText(*text));
}

void TdxRichEditParagraphDialogForm::InitializeForm() {
  // The At values offered when the user picks a type before any value of that sort has been
  // entered.
  FLastAtValueExactly = 240;
  FLastAtValueMultiple = 3;
  FTabsButton->setVisible(Controller()->CanEditTabs());
  constexpr int32_t maxInches = TdxDocumentValueLimits::MaxLengthInches;
  constexpr int32_t maxPoints = TdxDocumentValueLimits::MaxLengthPoints;
  // Left and right indents may be negative. The By box starts at 0, as the type box next to it
  // tells an indented first line from a hanging one.
  AddMeasurementEdit(FLeftIndent, CreateUnitMeasurementHelper(UnitType(), -maxInches, maxInches, 2, 0.1));
  AddMeasurementEdit(FRightIndent, CreateUnitMeasurementHelper(UnitType(), -maxInches, maxInches, 2, 0.1));
  AddMeasurementEdit(FFirstLineIndent, CreateUnitMeasurementHelper(UnitType(), 0, maxInches, 2, 0.1));
  AddMeasurementEdit(FSpacingBefore, CreatePointsMeasurementHelper(0, maxPoints, 2, 6));
  AddMeasurementEdit(FSpacingAfter, CreatePointsMeasurementHelper(0, maxPoints, 2, 6));
  // Forced, so that the At box gets its helper whatever FLastLineSpacingType holds; other methods
  // use that helper without a null check.
  SetupAtSpacing(Controller()->LineSpacingType, true);
  FLastLineSpacingType = Controller()->LineSpacingType;
  FLineSpacingSetUp = true;
  // QComboBox emits activated only for a choice by the user, not for setCurrentIndex. That is why
  // AtSpacingTextChanged has to call LineSpacingChanged itself.
  connect(FFirstLineIndentType, &QComboBox::activated, this, [this] { FirstLineIndentTypeChanged(); });
  FFirstLineIndent->OnTextChanged = [this] { FirstLineIndentTextChanged(); };
  connect(FLineSpacing, &QComboBox::activated, this, [this] { LineSpacingChanged(); });
  FAtSpacing->OnTextChanged = [this] { AtSpacingTextChanged(); };
  connect(FTabsButton, &QPushButton::clicked, this, [this] {
    // Changed from reading nothing back: the paragraph edits made so far are applied first (only
    // when they are valid), then the dialog closes and the tabs dialog follows.
    if (!OnOk()) return;
    // Set only once OnOk has succeeded, so an invalid value leaves the dialog open and the flag
    // false.
    FTabsRequested = true;
    accept();
  });
}

void TdxRichEditParagraphDialogForm::SetupAtSpacing(std::optional<TdxRichEditParagraphLineSpacing> AType,
                                                    bool AForce) {
  // Callers store the new type in FLastLineSpacingType after this call. Storing it first would
  // make the two types equal, and the box would keep the range and unit of the old type.
  if (!AForce && FLineSpacingSetUp && AType == FLastLineSpacingType) return;
  // Every type that is not a height gets the factor helper, including Single and a blank choice. A
  // number typed in those states is then already read as a factor, which fits the switch to
  // Multiple in AtSpacingTextChanged.
  if (IsHeightKind(AType))
    AddMeasurementEdit(FAtSpacing,
                       CreatePointsMeasurementHelper(1, TdxDocumentValueLimits::MaxLengthPoints, 2, 1));
  else
    AddMeasurementEdit(FAtSpacing,
                       TdxMeasurementHelper(TdxMeasurementType::mtCustom, String(),
                                            TdxDocumentValueLimits::MinLineSpacingMultiplier,
                                            TdxDocumentValueLimits::MaxLineSpacingMultiplier, 2, 0.5));
}

std::optional<TdxRichEditParagraphLineSpacing> TdxRichEditParagraphDialogForm::SelectedLineSpacing() const {
  return ValueAtSelectedIndex<TdxRichEditParagraphLineSpacing>(FLineSpacing);
}

std::optional<TdxRichEditParagraphFirstLineIndent>
TdxRichEditParagraphDialogForm::SelectedFirstLineIndentType() const {
  return ValueAtSelectedIndex<TdxRichEditParagraphFirstLineIndent>(FFirstLineIndentType);
}

void TdxRichEditParagraphDialogForm::UpdateFormCore() {
  // Without the lock, filling the By and At boxes could make their handlers change the combo boxes
  // halfway through the update.
  TdxHandlerLock lock(FLockCount);
  TdxParagraphFormController& c = *Controller();
  // Left and By are shown as ParagraphIndentView derives them, not as the controller stores them;
  // ReadControls hands them back through ReadParagraphIndents. Both directions have to stay in
  // agreement.
  const TdxParagraphIndentView view = ParagraphIndentView(c);
  SetMeasurementValue(FLeftIndent, view.Left);
  SetMeasurementValue(FRightIndent, c.RightIndent);
  SetMeasurementValue(FFirstLineIndent, view.By);
  FFirstLineIndentType->setCurrentIndex(c.FirstLineIndentType ? static_cast<int>(*c.FirstLineIndentType)
                                                              : -1);
  SetMeasurementValue(FSpacingBefore, c.SpacingBefore);
  SetMeasurementValue(FSpacingAfter, c.SpacingAfter);
  FLineSpacing->setCurrentIndex(c.LineSpacingType ? static_cast<int>(*c.LineSpacingType) : -1);
  // The helper must fit the new type before the At text is set, because the text is formatted with
  // the helper the box has at that moment.
  SetupAtSpacing(c.LineSpacingType, false);
  FLastLineSpacingType = c.LineSpacingType;
  if (!c.LineSpacing || !IsAtKind(c.LineSpacingType)) {
    FAtSpacing->SetText(QString());
  } else if (IsHeightKind(c.LineSpacingType)) {
    // The controller keeps the spacing as a floating-point number for all types, while a height is
    // edited as a whole number: 239.6 becomes 240.
    SetMeasurementValue(FAtSpacing, static_cast<int32_t>(std::lround(*c.LineSpacing)));
  } else {
    // A factor is formatted directly, since the integer path would lose its fraction and show 1.25
    // as 1.
    FAtSpacing->SetText(ToQString(GetMeasurementEditHelper(FAtSpacing)->TextOfValue(*c.LineSpacing)));
  }
  FAlignment->setCurrentIndex(c.Alignment ? static_cast<int>(*c.Alignment) : -1);
  // A level outside 0 to 9, such as 12, shows as item 0, and OK then reads it back as 0.
  if (!c.OutlineLevel)
    FOutlineLevel->setCurrentIndex(-1);
  else
    FOutlineLevel->setCurrentIndex(*c.OutlineLevel >= 0 && *c.OutlineLevel <= 9 ? *c.OutlineLevel : 0);
  for (const auto& [box, value] :
       {std::pair{FContextualSpacing, c.ContextualSpacing},
        std::pair{FKeepLinesTogether, c.KeepLinesTogether}, std::pair{FPageBreakBefore, c.PageBreakBefore}}) {
    // The third state is offered only while the value is missing, so a box with a known value just
    // toggles between on and off.
    box->setTristate(!value.has_value());
    box->setCheckState(!value ? Qt::PartiallyChecked : (*value ? Qt::Checked : Qt::Unchecked));
  }
}

void TdxRichEditParagraphDialogForm::FirstLineIndentTypeChanged() {
  if (FLockCount > 0 || IsUpdating()) return;
  TdxHandlerLock lock(FLockCount);
  const std::optional<TdxRichEditParagraphFirstLineIndent> type = SelectedFirstLineIndentType();
  // A special indent needs a distance, so an empty By box gets 720. A distance already there is
  // kept, for instance when going from Indented to Hanging. Choosing None empties the box.
  if (type && *type != TdxRichEditParagraphFirstLineIndent::None) {
    if (FFirstLineIndent->Text().trimmed().isEmpty()) SetMeasurementValue(FFirstLineIndent, 720);
  } else {
    FFirstLineIndent->SetText(QString());
  }
}

void TdxRichEditParagraphDialogForm::FirstLineIndentTextChanged() {
  if (FLockCount > 0 || IsUpdating()) return;
  TdxHandlerLock lock(FLockCount);
  const std::optional<TdxRichEditParagraphFirstLineIndent> type = SelectedFirstLineIndentType();
  // The reverse link: emptying the By box selects None, and typing a distance under None or a
  // blank type selects Indented. With Hanging chosen, typing leaves the type alone.
  if (FFirstLineIndent->Text().trimmed().isEmpty())
    FFirstLineIndentType->setCurrentIndex(static_cast<int>(TdxRichEditParagraphFirstLineIndent::None));
  else if (!type || *type == TdxRichEditParagraphFirstLineIndent::None)
    FFirstLineIndentType->setCurrentIndex(static_cast<int>(TdxRichEditParagraphFirstLineIndent::Indented));
}

void TdxRichEditParagraphDialogForm::LineSpacingChanged() {
  if (FLockCount > 0 || IsUpdating()) return;
  TdxHandlerLock lock(FLockCount);
  const std::optional<TdxRichEditParagraphLineSpacing> type = SelectedLineSpacing();
  const std::optional<TdxRichEditParagraphLineSpacing> previous = FLastLineSpacingType;
  // The old value is remembered before SetupAtSpacing swaps the helper, because the text can only
  // be read with the unit it was typed in. Text that gives no value leaves the remembered one as
  // it was.
  if (IsAtKind(previous)) {
    const TdxMeasurementHelper* helper = GetMeasurementEditHelper(FAtSpacing);
    // Exactly and AtLeast share one remembered height, so changing between them carries the height
    // over. Factors are remembered apart: going from Multiple at 2.5 to Exactly shows the last
    // height, and going back shows 2.5 again.
    if (IsHeightKind(previous)) {
      if (const std::optional<int32_t> value = GetMeasurementValue(FAtSpacing, true))
        FLastAtValueExactly = *value;
    } else if (const std::optional<double> value =
                   helper->ValueOfText(FromQString(FAtSpacing->Text()), true)) {
      FLastAtValueMultiple = static_cast<float>(*value);
    }
  }
  SetupAtSpacing(type, false);
  // Types without an At value blank the box. Coming from another At type, the text is replaced by
  // the remembered value of the new sort; coming from a type such as Single, it is replaced only
  // when the box is empty.
  if (!IsAtKind(type)) {
    FAtSpacing->SetText(QString());
  } else if (FAtSpacing->Text().trimmed().isEmpty() || IsAtKind(previous)) {
    if (IsHeightKind(type))
      SetMeasurementValue(FAtSpacing, FLastAtValueExactly);
    else
      FAtSpacing->SetText(ToQString(GetMeasurementEditHelper(FAtSpacing)->TextOfValue(FLastAtValueMultiple)));
  }
  // Updated last, since both the saving step and SetupAtSpacing depend on the previous type.
  FLastLineSpacingType = type;
}

void TdxRichEditParagraphDialogForm::AtSpacingTextChanged() {
  if (FLockCount > 0 || IsUpdating()) return;
  if (IsAtKind(SelectedLineSpacing())) return;
  // A number typed under a type that takes none, such as Single, means a factor. No lock is held
  // here on purpose: LineSpacingChanged would return at once under one.
  FLineSpacing->setCurrentIndex(static_cast<int>(TdxRichEditParagraphLineSpacing::Multiple));
  // The typed number stays: it is not replaced by the remembered one.
  const QString typed = FAtSpacing->Text();
  LineSpacingChanged();
  // This may call the handler again, but the type is Multiple by now, so that call ends at the
  // IsAtKind check.
  FAtSpacing->SetText(typed);
}

void TdxRichEditParagraphDialogForm::ReadControls() {
  TdxHandlerLock lock(FLockCount);
  TdxParagraphFormController& c = *Controller();
  c.Alignment = ValueAtSelectedIndex<TdxRichEditParagraphAlignment>(FAlignment);
  // A half-checked box means the user left a mixed value alone, so the controller's value is not
  // touched.
  auto readBox = [](const QCheckBox* ABox, TdxNullableValue<bool>& AValue) {
    if (ABox->isTristate() && ABox->checkState() == Qt::PartiallyChecked) return;
    AValue = ABox->checkState() == Qt::Checked;
  };
  readBox(FContextualSpacing, c.ContextualSpacing);
  readBox(FKeepLinesTogether, c.KeepLinesTogether);
  readBox(FPageBreakBefore, c.PageBreakBefore);
  c.OutlineLevel = FOutlineLevel->currentIndex() < 0 ? std::nullopt
                                                     : std::optional<int32_t>(FOutlineLevel->currentIndex());
  // The type goes in along with the By distance, because the distance alone does not say which way
  // the first line moves.
  ReadParagraphIndents(c, GetMeasurementValue(FLeftIndent, /*ACorrectRange=*/true),
                       GetMeasurementValue(FRightIndent, /*ACorrectRange=*/true),
                       SelectedFirstLineIndentType(), GetMeasurementValue(FFirstLineIndent, true));
  c.SpacingBefore = GetMeasurementValue(FSpacingBefore, true);
  c.SpacingAfter = GetMeasurementValue(FSpacingAfter, true);
  const std::optional<TdxRichEditParagraphLineSpacing> type = SelectedLineSpacing();
  std::optional<float> spacing;
  // Heights are read as whole numbers, matching how UpdateFormCore wrote them. Other types go
  // through the factor helper as a double, so 1.5 keeps its fraction. Text without a value leaves
  // spacing empty.
  if (IsHeightKind(type)) {
    if (const std::optional<int32_t> value = GetMeasurementValue(FAtSpacing, true))
      spacing = static_cast<float>(*value);
  } else if (const std::optional<double> value =
                 GetMeasurementEditHelper(FAtSpacing)->ValueOfText(FromQString(FAtSpacing->Text()), true)) {
    spacing = static_cast<float>(*value);
  }
  ReadParagraphLineSpacing(c, type, spacing);
}

bool TdxRichEditParagraphDialogForm::OnOk() {
  // All boxes are checked before anything is read, so a failure leaves the controller unchanged.
  for (TdxMeasurementSpinEdit* edit :
       {FLeftIndent, FRightIndent, FFirstLineIndent, FSpacingBefore, FSpacingAfter, FAtSpacing}) {
    // The By box is checked only while a special indent is chosen.
    if (edit == FFirstLineIndent) {
      const std::optional<TdxRichEditParagraphFirstLineIndent> type = SelectedFirstLineIndentType();
      if (!type || *type == TdxRichEditParagraphFirstLineIndent::None) continue;
    }
    if (!ValidateMeasurementEdit(edit)) {
      // The user may be on the other page; the page with the faulty box has to be in front before
      // the box can take the focus.
      FPages->setCurrentWidget(FIndentsPage);
      edit->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  // ApplyChanges works on the controller's values, so the widgets must be read into it first.
  ReadControls();
  Controller()->ApplyChanges();
  return true;
}
