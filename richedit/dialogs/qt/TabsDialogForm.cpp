/*
 * Builds the tabs dialog's widgets and moves values between them and a TdxTabsFormEditor, which
 * holds the position text, the selected line, the alignment and the leader. The constructor sets
 * the controller before it calls Initialize, because InitializeForm creates the editor from that
 * controller. Widget signals call the editor, and handlers that change the list or the selection
 * then call UpdateForm, with UpdateFormCore writing the editor's state back into the widgets. OnOk
 * applies the controller's changes only after the default width and the position have both passed
 * their checks.
 */
#include "richedit/dialogs/qt/TabsDialogForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/dialogs/DialogTexts.h"

TdxRichEditTabsDialogForm::TdxRichEditTabsDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                                     TdxTabFormattingInfo& ATabs, int32_t& ADefaultTabWidth,
                                                     TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  FPosition = new QLineEdit(this);
  FPositionList = new QListWidget(this);
  FPositionList->setFixedHeight(74);
  FPositionLabel = CreateLabel(this, FPosition);
  FDefaultTabStops = new TdxMeasurementSpinEdit(this);
  FDefaultLabel = CreateLabel(this, FDefaultTabStops);
  FToBeClearedLabel = new QLabel(this);
  FRemoved = new QLabel(this);
  FRemoved->setWordWrap(true);
  grid->addWidget(FPositionLabel, 0, 0);
  grid->addWidget(FPosition, 1, 0);
  grid->addWidget(FPositionList, 2, 0, 3, 1);
  grid->addWidget(FDefaultLabel, 0, 1);
  grid->addWidget(FDefaultTabStops, 1, 1);
  grid->addWidget(FToBeClearedLabel, 2, 1);
  grid->addWidget(FRemoved, 3, 1);
  FAlignmentLabel = new QLabel(this);
  root->addWidget(FAlignmentLabel);
  auto* alignments = new QGridLayout();
  root->addLayout(alignments);
  // The radio buttons share one parent, so without a group for each set Qt would allow a single
  // checked button across alignments and leaders together.
  auto* alignmentGroup = new QButtonGroup(this);
  for (size_t i = 0; i < FAlignments.size(); ++i) {
    FAlignments[i] = new QRadioButton(this);
    alignmentGroup->addButton(FAlignments[i]);
    // Fills column by column with two rows each: index 2 goes to row 0, column 1.
    alignments->addWidget(FAlignments[i], static_cast<int>(i % 2), static_cast<int>(i / 2));
  }
  FLeaderLabel = new QLabel(this);
  root->addWidget(FLeaderLabel);
  auto* leaders = new QGridLayout();
  root->addLayout(leaders);
  auto* leaderGroup = new QButtonGroup(this);
  for (size_t i = 0; i < FLeaders.size(); ++i) {
    FLeaders[i] = new QRadioButton(this);
    leaderGroup->addButton(FLeaders[i]);
    // Four rows to a column here, so index 5 lands in row 1, column 1.
    leaders->addWidget(FLeaders[i], static_cast<int>(i % 4), static_cast<int>(i / 4));
  }
  auto* buttons = new QHBoxLayout();
  FSet = new QPushButton(this);
  FClear = new QPushButton(this);
  FClearAll = new QPushButton(this);
  for (QPushButton* button : {FSet, FClear, FClearAll}) {
    // In a QDialog an auto-default button can take the Enter key, and Enter would then set or
    // clear stops.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  root->addLayout(buttons);
  AddOkCancelButtons(root);

  SetController(std::make_unique<TdxTabsFormController>(ATabs, ADefaultTabWidth));
  // Has to run from this constructor: during the base constructor, virtual calls would not yet
  // reach the overrides of this class.
  Initialize(AControl, AUnit);
}

TdxRichEditTabsDialogForm::~TdxRichEditTabsDialogForm() = default;

void TdxRichEditTabsDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditTabsDialogForm));
  FPositionLabel->setText(ResourceText(sdxRichEditTabsDialogTabStopPosition));
  FDefaultLabel->setText(ResourceText(sdxRichEditTabsDialogDefaultTabStops));
  FToBeClearedLabel->setText(ResourceText(sdxRichEditTabsDialogTabStopsToBeCleared));
  FAlignmentLabel->setText(ResourceText(sdxRichEditTabsDialogAlignment));
  FLeaderLabel->setText(ResourceText(sdxRichEditTabsDialogLeader));
  // The order must match the enum values, because RadioClicked casts a button's index straight to
  // the type. The leader captions below follow the same rule.
  const platform::ResourceString* alignments[] = {&sdxRichEditTabsDialogLeft, &sdxRichEditTabsDialogCenter,
                                                  &sdxRichEditTabsDialogRight, &sdxRichEditTabsDialogDecimal};
  for (size_t i = 0; i < FAlignments.size(); ++i) FAlignments[i]->setText(ResourceText(*alignments[i]));
  const platform::ResourceString* leaders[] = {
      &sdxRichEditTabsDialogNone,     &sdxRichEditTabsDialogDots,      &sdxRichEditTabsDialogMiddleDots,
      &sdxRichEditTabsDialogHyphens,  &sdxRichEditTabsDialogUnderline, &sdxRichEditTabsDialogThickLine,
      &sdxRichEditTabsDialogEqualSign};
  for (size_t i = 0; i < FLeaders.size(); ++i) FLeaders[i]->setText(ResourceText(*leaders[i]));
  FSet->setText(ResourceText(sdxRichEditTabsDialogButtonSet));
  FClear->setText(ResourceText(sdxRichEditTabsDialogButtonClear));
  FClearAll->setText(ResourceText(sdxRichEditTabsDialogButtonClearAll));
}

void TdxRichEditTabsDialogForm::InitializeForm() {
  FEditor = std::make_unique<TdxTabsFormEditor>(*Controller(), UnitConverter(), UnitType());
  AddMeasurementEdit(FDefaultTabStops, FEditor->DefaultTabHelper());
  // textEdited fires for typing but not for setText, so a refresh does not come back through here.
  // Text made only of blanks counts as empty and disables both Set and Clear.
  connect(FPosition, &QLineEdit::textEdited, this, [this](const QString& AText) {
    if (IsUpdating()) return;
    FEditor->SetPositionText(FromQString(AText));
    const bool hasText = !AText.trimmed().isEmpty();
    FSet->setEnabled(hasText);
    FClear->setEnabled(hasText);
  });
  FDefaultTabStops->OnTextChanged = [this] {
    if (!IsUpdating()) FEditor->SetDefaultTabText(FromQString(FDefaultTabStops->Text()));
  };
  connect(FPositionList, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) {
    // The row is read first because the refill in UpdateFormCore clears the list and deletes AItem
    // with it.
    FEditor->SelectLine(FPositionList->row(AItem));
    UpdateForm();
  });
  // Unlike toggled, clicked is not emitted by setChecked, and it fires once per choice instead of
  // also for the button that goes off.
  for (QRadioButton* button : FAlignments)
    connect(button, &QRadioButton::clicked, this, [this] { RadioClicked(); });
  for (QRadioButton* button : FLeaders)
    connect(button, &QRadioButton::clicked, this, [this] { RadioClicked(); });
  connect(FSet, &QPushButton::clicked, this, [this] { SetClicked(); });
  connect(FClear, &QPushButton::clicked, this, [this] {
    FEditor->Clear();
    UpdateForm();
  });
  connect(FClearAll, &QPushButton::clicked, this, [this] {
    FEditor->ClearAll();
    UpdateForm();
  });
}

void TdxRichEditTabsDialogForm::UpdateFormCore() {
  FPositionList->clear();
  for (const String& line : FEditor->PositionLines()) FPositionList->addItem(ToQString(line));
  FPosition->setText(ToQString(FEditor->PositionText()));
  // Refilling the list loses its current row, so it is restored from the editor. A negative index
  // leaves no line highlighted.
  const int32_t index = FEditor->TabStopPositionIndex();
  FPositionList->setCurrentRow(index);
  if (index < 0) FPositionList->clearSelection();
  // Worked out again because the setText above does not emit textEdited.
  const bool hasText = !FPosition->text().trimmed().isEmpty();
  FSet->setEnabled(hasText);
  FClear->setEnabled(hasText);
  // The enum value is the button's index, so the alignment must lie in 0 to 3 and the leader in 0
  // to 6. Checking one button releases the others of its group.
  FAlignments[static_cast<size_t>(FEditor->Alignment())]->setChecked(true);
  FLeaders[static_cast<size_t>(FEditor->Leader())]->setChecked(true);
  FRemoved->setText(ToQString(FEditor->RemovedTabStopsText()));
  SetMeasurementValue(FDefaultTabStops, Controller()->DefaultTabWidth());
}

// Reads both groups whichever button was clicked, since the editor takes alignment and leader as a
// pair. With the third alignment and the second leader checked, it passes the values 2 and 1. The
// initial values stand for a group with nothing checked.
void TdxRichEditTabsDialogForm::RadioClicked() {
  if (IsUpdating()) return;
  TdxRichEditTabAlignmentType alignment = TdxRichEditTabAlignmentType::Left;
  for (size_t i = 0; i < FAlignments.size(); ++i)
    if (FAlignments[i]->isChecked()) alignment = static_cast<TdxRichEditTabAlignmentType>(i);
  TdxRichEditTabLeaderType leader = TdxRichEditTabLeaderType::None;
  for (size_t i = 0; i < FLeaders.size(); ++i)
    if (FLeaders[i]->isChecked()) leader = static_cast<TdxRichEditTabLeaderType>(i);
  FEditor->SelectAlignmentAndLeader(alignment, leader);
}

// The editor returns an error text or nothing. On an error the focus goes back to the position
// box, and the caller must stop on false.
bool TdxRichEditTabsDialogForm::CheckPosition() {
  if (const std::optional<String> error = FEditor->ValidatePosition()) {
    ShowWarning(this, *error);
    FPosition->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

void TdxRichEditTabsDialogForm::SetClicked() {
  if (!CheckPosition()) return;
  FEditor->Set();
  UpdateForm();
}

// Returning false refuses the OK. ApplyChanges comes last, so a failed check returns before it is
// reached.
bool TdxRichEditTabsDialogForm::OnOk() {
  if (!ValidateMeasurementEdit(FDefaultTabStops)) return false;
  FEditor->SetDefaultTabText(FromQString(FDefaultTabStops->Text()));
  if (!CheckPosition()) return false;
  FEditor->ValidateForOk();
  Controller()->ApplyChanges();
  return true;
}
