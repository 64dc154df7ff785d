/*
 * Builds a three-tab layout dialog, fills it from a controller and stores the user's edits back in
 * that controller. Data flows down in UpdateFormCore, which copies controller fields into the
 * widgets, and up through the signal handlers connected in InitializeForm. Handlers that also fire
 * on programmatic changes test IsUpdating() first, so that loading the form is not taken for user
 * input. The constructor must create the widgets and the controller before it calls Initialize,
 * because the overrides dereference both. OnOk validates the edits and only then calls
 * ApplyChanges. The registration function at the end installs the handler that creates and runs
 * the dialog.
 */
#include "richedit/dialogs/qt/FloatingObjectLayoutDialogForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"

namespace {

using TC = TdxFloatingObjectLayoutOptionsFormController;
using THAlign = TdxRichEditShapeHorizontalAlignment;
using TVAlign = TdxRichEditShapeVerticalAlignment;
using THType = TdxRichEditShapeRelativeHorizontalPosition;
using TVType = TdxRichEditShapeRelativeVerticalPosition;
using TWrap = TdxFloatingObjectTextWrapType;

// Bounds the offsets on both sides (-22 to 22) and the distances and sizes from above (0 to 22).
constexpr double MaxInches = 22;  // 31680 twips

// Selects the item whose data equals the enum value. An absent value, or one that is not in the
// list (findData gives -1), leaves the box with no selection. The vertical alignment type relies
// on this: Paragraph is not in its list, so the index becomes -1 and UpdateFormCore can pick a
// fallback.
template <typename T>
void SelectValue(QComboBox* ABox, std::optional<T> AValue) {
  ABox->setCurrentIndex(AValue ? ABox->findData(static_cast<int>(*AValue)) : -1);
}

// The reverse of SelectValue. The type argument must be the enum whose values were stored as item
// data, since the cast from int is unchecked. No selection gives nullopt, not the first enum
// value.
template <typename T>
std::optional<T> SelectedItemData(const QComboBox* ABox) {
  if (ABox->currentIndex() < 0) return std::nullopt;
  return static_cast<T>(ABox->currentData().toInt());
}

// Columns 0 to 3 hold the labels and edits. Column 4 takes the spare width, so they stay together
// at the left when the dialog is widened.
QGridLayout* PageGrid(QWidget* APage) {
  auto* grid = new QGridLayout(APage);
  grid->setColumnStretch(4, 1);
  return grid;
}

}  // namespace

// Creates the widgets in Qt's default tab order, which follows construction order, and places them
// in grids separately. Captions stay empty here because ApplyLocalization sets them, and the lists
// and handlers come from InitializeForm.
TdxFloatingObjectLayoutDialogForm::TdxFloatingObjectLayoutDialogForm(
    QWidget* AOwner, TdxFloatingInlineObjectLayoutOptionsFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  root->addWidget(FTabs);

  FPositionPage = new QWidget(FTabs);
  QGridLayout* position = PageGrid(FPositionPage);
  FHorizontalLabel = new QLabel(FPositionPage);
  position->addWidget(FHorizontalLabel, 0, 0, 1, 4);
  // The horizontal controls share one container so that UpdateFormCore can disable them together
  // when the alignment is absent.
  FHorizontalGroup = new QWidget(FPositionPage);
  auto* horizontal = new QGridLayout(FHorizontalGroup);
  horizontal->setContentsMargins(12, 0, 0, 0);
  FHorizontalAlignmentItem = new QRadioButton(FHorizontalGroup);
  FHorizontalAlignment = new QComboBox(FHorizontalGroup);
  FHorizontalType = new QComboBox(FHorizontalGroup);
  // The label comes after its combo because CreateLabel takes the control it belongs to. The same
  // order is kept for the other labelled edits.
  FHorizontalTypeLabel = CreateLabel(FHorizontalGroup, FHorizontalType);
  FHorizontalAbsolute = new QRadioButton(FHorizontalGroup);
  FHorizontalPosition = new TdxMeasurementSpinEdit(FHorizontalGroup);
  FHorizontalRightOf = new QComboBox(FHorizontalGroup);
  FHorizontalRightOfLabel = CreateLabel(FHorizontalGroup, FHorizontalRightOf);
  horizontal->addWidget(FHorizontalAlignmentItem, 0, 0);
  horizontal->addWidget(FHorizontalAlignment, 0, 1);
  horizontal->addWidget(FHorizontalTypeLabel, 0, 2);
  horizontal->addWidget(FHorizontalType, 0, 3);
  horizontal->addWidget(FHorizontalAbsolute, 1, 0);
  horizontal->addWidget(FHorizontalPosition, 1, 1);
  horizontal->addWidget(FHorizontalRightOfLabel, 1, 2);
  horizontal->addWidget(FHorizontalRightOf, 1, 3);
  // Makes the two radio buttons exclusive, so EnableHorizontal and HorizontalRadioClick need to
  // read only one of them to know the mode.
  auto* horizontalButtons = new QButtonGroup(this);
  horizontalButtons->addButton(FHorizontalAlignmentItem, 0);
  horizontalButtons->addButton(FHorizontalAbsolute, 1);
  position->addWidget(FHorizontalGroup, 1, 0, 1, 5);
  FVerticalLabel = new QLabel(FPositionPage);
  position->addWidget(FVerticalLabel, 2, 0, 1, 4);
  auto* verticalGroup = new QWidget(FPositionPage);
  auto* vertical = new QGridLayout(verticalGroup);
  vertical->setContentsMargins(12, 0, 0, 0);
  FVerticalAlignmentItem = new QRadioButton(verticalGroup);
  FVerticalAlignment = new QComboBox(verticalGroup);
  FVerticalType = new QComboBox(verticalGroup);
  FVerticalTypeLabel = CreateLabel(verticalGroup, FVerticalType);
  FVerticalAbsolute = new QRadioButton(verticalGroup);
  FVerticalPosition = new TdxMeasurementSpinEdit(verticalGroup);
  FVerticalBelow = new QComboBox(verticalGroup);
  FVerticalBelowLabel = CreateLabel(verticalGroup, FVerticalBelow);
  vertical->addWidget(FVerticalAlignmentItem, 0, 0);
  vertical->addWidget(FVerticalAlignment, 0, 1);
  vertical->addWidget(FVerticalTypeLabel, 0, 2);
  vertical->addWidget(FVerticalType, 0, 3);
  vertical->addWidget(FVerticalAbsolute, 1, 0);
  vertical->addWidget(FVerticalPosition, 1, 1);
  vertical->addWidget(FVerticalBelowLabel, 1, 2);
  vertical->addWidget(FVerticalBelow, 1, 3);
  auto* verticalButtons = new QButtonGroup(this);
  verticalButtons->addButton(FVerticalAlignmentItem, 0);
  verticalButtons->addButton(FVerticalAbsolute, 1);
  position->addWidget(verticalGroup, 3, 0, 1, 5);
  FOptionsLabel = new QLabel(FPositionPage);
  position->addWidget(FOptionsLabel, 4, 0, 1, 4);
  FLock = new QCheckBox(FPositionPage);
  position->addWidget(FLock, 5, 0, 1, 4);
  position->setRowStretch(6, 1);

  FWrappingPage = new QWidget(FTabs);
  QGridLayout* wrapping = PageGrid(FWrappingPage);
  FWrappingStyleLabel = new QLabel(FWrappingPage);
  wrapping->addWidget(FWrappingStyleLabel, 0, 0, 1, 4);
  // The presets fill two rows of three below the heading in row 0. Index 4 lands in row 1 + 4 / 3
  // = 2 and column 4 % 3 = 1. A different number of presets would also move the rows that follow,
  // since row 3 is already the wrap text heading.
  for (size_t i = 0; i < FPresets.size(); ++i) {
    FPresets[i] = new QToolButton(FWrappingPage);
    // The buttons are checkable but belong to no button group. Which of them is down is decided by
    // RefreshPresets from the controller, not by Qt.
    FPresets[i]->setCheckable(true);
    FPresets[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A tool button takes focus only by Tab by default. With StrongFocus a mouse click moves the
    // focus to it as well.
    FPresets[i]->setFocusPolicy(Qt::StrongFocus);
    wrapping->addWidget(FPresets[i], 1 + static_cast<int>(i / 3), static_cast<int>(i % 3));
  }
  FWrapTextLabel = new QLabel(FWrappingPage);
  wrapping->addWidget(FWrapTextLabel, 3, 0, 1, 4);
  auto* sides = new QButtonGroup(this);
  // A button's index doubles as the numeric value of TdxFloatingObjectTextWrapSide: the click
  // handler casts the index to the enum and UpdateFormCore indexes the array with it. The order
  // must therefore follow the enum.
  for (size_t i = 0; i < FSides.size(); ++i) {
    FSides[i] = new QRadioButton(FWrappingPage);
    sides->addButton(FSides[i], static_cast<int>(i));
    wrapping->addWidget(FSides[i], 4, static_cast<int>(i));
  }
  FDistanceLabel = new QLabel(FWrappingPage);
  wrapping->addWidget(FDistanceLabel, 5, 0, 1, 4);
  // Created as top, bottom, left, right but laid out in two columns, so by default Tab goes down
  // the left column and then down the right one.
  FTop = new TdxMeasurementSpinEdit(FWrappingPage);
  FBottom = new TdxMeasurementSpinEdit(FWrappingPage);
  FLeft = new TdxMeasurementSpinEdit(FWrappingPage);
  FRight = new TdxMeasurementSpinEdit(FWrappingPage);
  FTopLabel = CreateLabel(FWrappingPage, FTop);
  FBottomLabel = CreateLabel(FWrappingPage, FBottom);
  FLeftLabel = CreateLabel(FWrappingPage, FLeft);
  FRightLabel = CreateLabel(FWrappingPage, FRight);
  wrapping->addWidget(FTopLabel, 6, 0);
  wrapping->addWidget(FTop, 6, 1);
  wrapping->addWidget(FLeftLabel, 6, 2);
  wrapping->addWidget(FLeft, 6, 3);
  wrapping->addWidget(FBottomLabel, 7, 0);
  wrapping->addWidget(FBottom, 7, 1);
  wrapping->addWidget(FRightLabel, 7, 2);
  wrapping->addWidget(FRight, 7, 3);

  FSizePage = new QWidget(FTabs);
  QGridLayout* size = PageGrid(FSizePage);
  FHeightGroupLabel = new QLabel(FSizePage);
  FHeight = new TdxMeasurementSpinEdit(FSizePage);
  FHeightLabel = CreateLabel(FSizePage, FHeight);
  FWidthGroupLabel = new QLabel(FSizePage);
  FWidth = new TdxMeasurementSpinEdit(FSizePage);
  FWidthLabel = CreateLabel(FSizePage, FWidth);
  FRotateLabel = new QLabel(FSizePage);
  FRotation = new TdxMeasurementSpinEdit(FSizePage);
  FRotationLabel = CreateLabel(FSizePage, FRotation);
  FScaleLabel = new QLabel(FSizePage);
  FLockAspectRatio = new QCheckBox(FSizePage);
  FOriginalSizeLabel = new QLabel(FSizePage);
  FOriginalHeight = new QLabel(FSizePage);
  FOriginalWidth = new QLabel(FSizePage);
  FReset = new QPushButton(FSizePage);
  // Push buttons in a QDialog are auto-default, so Enter could trigger the reset while this button
  // has the focus. Turning that off leaves Enter to the dialog's default button.
  FReset->setAutoDefault(false);
  size->addWidget(FHeightGroupLabel, 0, 0, 1, 4);
  size->addWidget(FHeightLabel, 1, 0);
  size->addWidget(FHeight, 1, 1);
  size->addWidget(FWidthGroupLabel, 2, 0, 1, 4);
  size->addWidget(FWidthLabel, 3, 0);
  size->addWidget(FWidth, 3, 1);
  size->addWidget(FRotateLabel, 4, 0, 1, 4);
  size->addWidget(FRotationLabel, 5, 0);
  size->addWidget(FRotation, 5, 1);
  size->addWidget(FScaleLabel, 6, 0, 1, 4);
  size->addWidget(FLockAspectRatio, 7, 0, 1, 4);
  size->addWidget(FOriginalSizeLabel, 8, 0, 1, 4);
  size->addWidget(FOriginalHeight, 9, 0);
  size->addWidget(FOriginalWidth, 9, 1);
  size->addWidget(FReset, 9, 3);
  size->setRowStretch(10, 1);

  // The tab order is fixed by index: ApplyLocalization titles tabs 0, 1 and 2, and UpdateFormCore
  // disables or hides tabs 0 and 1 by number. Inserting a tab means changing those places too.
  FTabs->addTab(FPositionPage, QString());
  FTabs->addTab(FWrappingPage, QString());
  FTabs->addTab(FSizePage, QString());
  AddOkCancelButtons(root);
  // The controller must be set before Initialize, because UpdateFormCore and the handlers read
  // their values through Controller().
  SetController(std::make_unique<TdxFloatingObjectLayoutOptionsFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
  // Wrapping is the starting tab because it stays enabled for an inline picture, whose Position
  // tab is disabled. It is also where such a picture can be made floating.
  FTabs->setCurrentWidget(FWrappingPage);
}

// Sets the fixed captions. The two original size labels are left out because their text includes a
// measured value, which UpdateFormCore appends.
void TdxFloatingObjectLayoutDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxFloatingObjectLayoutFormDialog));
  FTabs->setTabText(0, ResourceText(sdxFloatingObjectLayoutFormDialogTabPagePosition));
  FTabs->setTabText(1, ResourceText(sdxFloatingObjectLayoutFormDialogTabPageTextWrapping));
  FTabs->setTabText(2, ResourceText(sdxFloatingObjectLayoutFormDialogTabPageSize));
  FHorizontalLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogHorizontal));
  FVerticalLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogVertical));
  FOptionsLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogOptions));
  FHorizontalAlignmentItem->setText(ResourceText(sdxFloatingObjectLayoutFormDialogHorizontalAlignmentItem));
  FHorizontalAbsolute->setText(ResourceText(sdxFloatingObjectLayoutFormDialogHorizontalAbsolutePositionItem));
  FVerticalAlignmentItem->setText(ResourceText(sdxFloatingObjectLayoutFormDialogVerticalAlignmentItem));
  FVerticalAbsolute->setText(ResourceText(sdxFloatingObjectLayoutFormDialogVerticalAbsolutePositionItem));
  FHorizontalTypeLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogHorizontalPositionType));
  FHorizontalRightOfLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogHorizontalAbsolutePosition));
  FVerticalTypeLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogVerticalPositionType));
  FVerticalBelowLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogVerticalAbsolutePosition));
  FLock->setText(ResourceText(sdxFloatingObjectLayoutFormDialogLock));
  FWrappingStyleLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogWrappingStyle));
  FWrapTextLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogWrapText));
  FDistanceLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogDistance));
  // Must be in the same order as FloatingObjectLayoutPresets, since PresetClick and RefreshPresets
  // use the button index to look up the preset there. A swapped entry would put one style's
  // caption on another style's button.
  const platform::ResourceString* presets[] = {&sdxFloatingObjectLayoutFormDialogPresetControlSquare,
                                               &sdxFloatingObjectLayoutFormDialogPresetControlTight,
                                               &sdxFloatingObjectLayoutFormDialogPresetControlThought,
                                               &sdxFloatingObjectLayoutFormDialogPresetControlTopAndBottom,
                                               &sdxFloatingObjectLayoutFormDialogPresetControlBehind,
                                               &sdxFloatingObjectLayoutFormDialogPresetControlInFrontOf};
  for (size_t i = 0; i < FPresets.size(); ++i) FPresets[i]->setText(ResourceText(*presets[i]));
  // Follows the order of TdxFloatingObjectTextWrapSide, like FSides itself.
  const platform::ResourceString* sides[] = {&sdxFloatingObjectLayoutFormDialogTextWrapSideBothSides,
                                             &sdxFloatingObjectLayoutFormDialogTextWrapSideLeftOnly,
                                             &sdxFloatingObjectLayoutFormDialogTextWrapSideRightOnly,
                                             &sdxFloatingObjectLayoutFormDialogTextWrapSideLargestOnly};
  for (size_t i = 0; i < FSides.size(); ++i) FSides[i]->setText(ResourceText(*sides[i]));
  FTopLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogTop));
  FBottomLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogBottom));
  FLeftLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogLeft));
  FRightLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogRight));
  FHeightGroupLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogHeight));
  FHeightLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogHeightAbsolute));
  FWidthGroupLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogWidth));
  FWidthLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogWidthAbsolute));
  FRotateLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogRotate));
  FRotationLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogRotation));
  FScaleLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogScale));
  FLockAspectRatio->setText(ResourceText(sdxFloatingObjectLayoutFormDialogLockAspectRatio));
  FOriginalSizeLabel->setText(ResourceText(sdxFloatingObjectLayoutFormDialogOriginalSize));
  FReset->setText(ResourceText(sdxFloatingObjectLayoutFormDialogButtonReset));
}

// Fills the lists and attaches the measurement helpers before connecting any signal. The first
// item added to an empty combo box becomes current and emits currentIndexChanged, which would
// otherwise reach the controller as a user's choice.
void TdxFloatingObjectLayoutDialogForm::InitializeForm() {
  // THAlign::None has no item, because the absolute position radio button stands for it.
  for (const THAlign value : {THAlign::Left, THAlign::Center, THAlign::Right})
    FHorizontalAlignment->addItem(ToQString(TC::GetHorizontalPositionAlignmentText(value)),
                                  static_cast<int>(value));
  // Both combos get the same list, so UpdateFormCore can select the controller's single horizontal
  // type in either of them.
  for (const THType value :
       {THType::Margin, THType::Page, THType::Column, THType::Character, THType::LeftMargin,
        THType::RightMargin, THType::InsideMargin, THType::OutsideMargin}) {
    FHorizontalType->addItem(ToQString(TC::GetHorizontalPositionTypeText(value)), static_cast<int>(value));
    FHorizontalRightOf->addItem(ToQString(TC::GetHorizontalPositionTypeText(value)), static_cast<int>(value));
  }
  for (const TVAlign value :
       {TVAlign::Top, TVAlign::Center, TVAlign::Bottom, TVAlign::Inside, TVAlign::Outside})
    FVerticalAlignment->addItem(ToQString(TC::GetVerticalPositionAlignmentText(value)),
                                static_cast<int>(value));
  for (const TVType value : {TVType::Margin, TVType::Page, TVType::Line, TVType::TopMargin,
                             TVType::BottomMargin, TVType::InsideMargin, TVType::OutsideMargin}) {
    FVerticalType->addItem(ToQString(TC::GetVerticalPositionTypeText(value)), static_cast<int>(value));
    FVerticalBelow->addItem(ToQString(TC::GetVerticalPositionTypeText(value)), static_cast<int>(value));
  }
  // Paragraph is offered only for an absolute position. The alignment list lacks it, which is why
  // UpdateFormCore needs a fallback for that list.
  FVerticalBelow->addItem(ToQString(TC::GetVerticalPositionTypeText(TVType::Paragraph)),
                          static_cast<int>(TVType::Paragraph));
  // Offsets are signed, because an object can lie before or above its reference. The distances and
  // sizes below start at 0.
  AddMeasurementEdit(FHorizontalPosition,
                     CreateUnitMeasurementHelper(UnitType(), -MaxInches, MaxInches, 2, 0.1));
  AddMeasurementEdit(FVerticalPosition,
                     CreateUnitMeasurementHelper(UnitType(), -MaxInches, MaxInches, 2, 0.1));
  for (TdxMeasurementSpinEdit* edit : {FTop, FBottom, FLeft, FRight, FHeight, FWidth})
    AddMeasurementEdit(edit, CreateUnitMeasurementHelper(UnitType(), 0, MaxInches, 2, 0.1));
  // Rotation uses a custom measurement with its own degree suffix, so it does not depend on the
  // document unit. The range allows ten full turns either way (3600 / 360).
  AddMeasurementEdit(FRotation, TdxMeasurementHelper(TdxMeasurementType::mtCustom, u"°", -3600, 3600, 1, 1));

  // The index is captured by value, so each button keeps its own. The clicked signal is not
  // emitted by setChecked, so RefreshPresets can change the buttons without coming back into
  // PresetClick.
  for (size_t i = 0; i < FPresets.size(); ++i)
    connect(FPresets[i], &QToolButton::clicked, this, [this, i] { PresetClick(i); });
  connect(FHorizontalAlignmentItem, &QRadioButton::clicked, this, [this] { HorizontalRadioClick(); });
  connect(FHorizontalAbsolute, &QRadioButton::clicked, this, [this] { HorizontalRadioClick(); });
  connect(FVerticalAlignmentItem, &QRadioButton::clicked, this, [this] { VerticalRadioClick(); });
  connect(FVerticalAbsolute, &QRadioButton::clicked, this, [this] { VerticalRadioClick(); });
  // currentIndexChanged also fires when SelectValue sets the box, so without the guard a load
  // would write the displayed fallback, such as Left, over the controller's real value.
  connect(FHorizontalAlignment, &QComboBox::currentIndexChanged, this, [this] {
    if (!IsUpdating())
      Controller()->HorizontalPositionAlignment = SelectedItemData<THAlign>(FHorizontalAlignment);
  });
  connect(FHorizontalType, &QComboBox::currentIndexChanged, this, [this] {
    if (!IsUpdating()) Controller()->HorizontalPositionType = SelectedItemData<THType>(FHorizontalType);
  });
  connect(FVerticalAlignment, &QComboBox::currentIndexChanged, this, [this] {
    if (!IsUpdating())
      Controller()->VerticalPositionAlignment = SelectedItemData<TVAlign>(FVerticalAlignment);
  });
  connect(FVerticalType, &QComboBox::currentIndexChanged, this, [this] {
    if (!IsUpdating()) Controller()->VerticalPositionType = SelectedItemData<TVType>(FVerticalType);
  });
  // A new reference goes through a controller method rather than straight into
  // HorizontalPositionType, because the offset may change with it. If the controller returns an
  // offset it is shown in the edit; if it returns nothing, the text stays as it is.
  connect(FHorizontalRightOf, &QComboBox::currentIndexChanged, this, [this] {
    if (IsUpdating()) return;
    const std::optional<THType> type = SelectedItemData<THType>(FHorizontalRightOf);
    if (!type) return;
    const std::optional<int32_t> offset = Controller()->ChangeHorizontalAbsoluteReference(*type);
    if (offset) SetMeasurementValue(FHorizontalPosition, offset);
  });
  // The vertical counterpart, with the same rules: no selection is ignored and the edit is
  // rewritten only when an offset comes back.
  connect(FVerticalBelow, &QComboBox::currentIndexChanged, this, [this] {
    if (IsUpdating()) return;
    const std::optional<TVType> type = SelectedItemData<TVType>(FVerticalBelow);
    if (!type) return;
    const std::optional<int32_t> offset = Controller()->ChangeVerticalAbsoluteReference(*type);
    if (offset) SetMeasurementValue(FVerticalPosition, offset);
  });
  FHorizontalPosition->OnTextChanged = [this] {
    if (!IsUpdating()) HorizontalPositionChanged();
  };
  FVerticalPosition->OnTextChanged = [this] {
    if (!IsUpdating()) VerticalPositionChanged();
  };
  // toggled is emitted by setChecked as well as by a click, hence the guard. The aspect ratio box
  // below uses clicked and needs none.
  connect(FLock, &QCheckBox::toggled, this, [this](bool AChecked) {
    if (!IsUpdating()) Controller()->Locked = AChecked;
  });
  for (size_t i = 0; i < FSides.size(); ++i)
    connect(FSides[i], &QRadioButton::clicked, this, [this, i] {
      if (!IsUpdating()) Controller()->TextWrapSide = static_cast<TdxFloatingObjectTextWrapSide>(i);
    });
  // Connects one distance edit to one controller field through a pointer to member, so four edits
  // share one handler. The inner lambda copies both pointers because it outlives this helper.
  const auto distance = [this](TdxMeasurementSpinEdit* AEdit, std::optional<int32_t> TC::*AField) {
    AEdit->OnTextChanged = [this, AEdit, AField] {
      if (IsUpdating()) return;
      // Text that gives no value is ignored and the field keeps its last good value. OnOk is where
      // such text is checked.
      if (const std::optional<int32_t> value = GetMeasurementValue(AEdit, true))
        (*Controller()).*AField = value;
    };
  };
  distance(FTop, &TC::TopDistance);
  distance(FBottom, &TC::BottomDistance);
  distance(FLeft, &TC::LeftDistance);
  distance(FRight, &TC::RightDistance);
  FHeight->OnTextChanged = [this] {
    if (!IsUpdating()) HeightChanged();
  };
  FWidth->OnTextChanged = [this] {
    if (!IsUpdating()) WidthChanged();
  };
  FRotation->OnTextChanged = [this] {
    if (!IsUpdating()) RotationChanged();
  };
  // The order of the two calls makes the height lead. HeightChanged passes the new lock state on
  // and writes the controller's resulting width into the width edit, and WidthChanged then starts
  // from that width. Swapping them would let the width lead.
  connect(FLockAspectRatio, &QCheckBox::clicked, this, [this] {
    Controller()->LockAspectRatio = FLockAspectRatio->isChecked();
    HeightChanged();
    WidthChanged();
  });
  connect(FReset, &QPushButton::clicked, this, [this] { ResetClick(); });
}

// Enables either the alignment row or the absolute row according to the checked radio button, so
// the button must be set before the call. It also affects OnOk, which skips disabled edits:
// unfinished text in the inactive row does not block closing the dialog.
void TdxFloatingObjectLayoutDialogForm::EnableHorizontal() {
  const bool alignment = FHorizontalAlignmentItem->isChecked();
  FHorizontalAlignment->setEnabled(alignment);
  FHorizontalType->setEnabled(alignment);
  FHorizontalTypeLabel->setEnabled(alignment);
  FHorizontalPosition->setEnabled(!alignment);
  FHorizontalRightOf->setEnabled(!alignment);
  FHorizontalRightOfLabel->setEnabled(!alignment);
}

// Does for the vertical rows what EnableHorizontal does for the horizontal ones, and likewise
// needs the radio button set first.
void TdxFloatingObjectLayoutDialogForm::EnableVertical() {
  const bool alignment = FVerticalAlignmentItem->isChecked();
  FVerticalAlignment->setEnabled(alignment);
  FVerticalType->setEnabled(alignment);
  FVerticalTypeLabel->setEnabled(alignment);
  FVerticalPosition->setEnabled(!alignment);
  FVerticalBelow->setEnabled(!alignment);
  FVerticalBelowLabel->setEnabled(!alignment);
}

// Copies the controller's state into the widgets. Absent optional values are shown as a neutral
// default, such as 0 or unchecked, without being stored in the controller.
void TdxFloatingObjectLayoutDialogForm::UpdateFormCore() {
  TC& c = *Controller();
  // An inline picture has no position of its own, so its Position tab is disabled and the widgets
  // there are not loaded. PresetClick runs a full update once the picture stops being inline.
  const bool inlinePicture = c.TextWrapType == TWrap::Inline;
  FPositionPage->setEnabled(!inlinePicture);
  FTabs->setTabEnabled(0, !inlinePicture);
  if (!inlinePicture) {
    // The alignment has three states: absent, None (an absolute position) and a real alignment.
    // The first two show Left, so that a later click on the alignment button has a valid value to
    // store.
    const bool hasAlignment =
        c.HorizontalPositionAlignment && *c.HorizontalPositionAlignment != THAlign::None;
    SelectValue(FHorizontalAlignment, hasAlignment ? c.HorizontalPositionAlignment : THAlign::Left);
    SelectValue(FHorizontalType, c.HorizontalPositionType);
    // The controller has one horizontal type for both modes, so both combos are set from it and
    // only the enabled one is in use.
    SelectValue(FHorizontalRightOf, c.HorizontalPositionType);
    // An absent alignment disables the whole group. It does not compare equal to None, so the
    // alignment button is the one checked in that case.
    FHorizontalGroup->setEnabled(c.HorizontalPositionAlignment.has_value());
    (c.HorizontalPositionAlignment == THAlign::None ? FHorizontalAbsolute : FHorizontalAlignmentItem)
        ->setChecked(true);
    EnableHorizontal();
    SetMeasurementValue(FHorizontalPosition, c.OffsetX.value_or(0));
    const bool hasVertical = c.VerticalPositionAlignment && *c.VerticalPositionAlignment != TVAlign::None;
    SelectValue(FVerticalAlignment, hasVertical ? c.VerticalPositionAlignment : TVAlign::Top);
    SelectValue(FVerticalType, c.VerticalPositionType);
    // Gives the alignment list a usable choice when the type is absent or is Paragraph. The
    // optional is spelled out because template deduction does not convert a plain TVType.
    if (FVerticalType->currentIndex() < 0) SelectValue(FVerticalType, std::optional<TVType>(TVType::Page));
    // For a vertical type of Paragraph the absolute list shows Paragraph while the alignment list
    // above shows Page. The alignment button is checked unless the alignment is exactly None, so
    // an absent value also appears as an alignment, with Top selected.
    SelectValue(FVerticalBelow, c.VerticalPositionType);
    (!c.VerticalPositionAlignment || *c.VerticalPositionAlignment != TVAlign::None ? FVerticalAlignmentItem
                                                                                   : FVerticalAbsolute)
        ->setChecked(true);
    EnableVertical();
    SetMeasurementValue(FVerticalPosition, c.OffsetY.value_or(0));
    FLock->setChecked(c.Locked.value_or(false));
  }
  // Clears what an earlier wrapping style disabled and must come before RefreshPresets. For an
  // inline picture RefreshPresets returns before it sets any enabled state, so without this step
  // the old state would remain.
  for (QWidget* widget : FWrappingPage->findChildren<QWidget*>()) widget->setEnabled(true);
  RefreshPresets();
  // Without a side of its own the object wraps on both, as the layout does.
  FSides[static_cast<size_t>(c.TextWrapSide.value_or(TdxFloatingObjectTextWrapSide::Both))]->setChecked(true);
  SetMeasurementValue(FTop, c.TopDistance.value_or(0));
  SetMeasurementValue(FBottom, c.BottomDistance.value_or(0));
  SetMeasurementValue(FLeft, c.LeftDistance.value_or(0));
  SetMeasurementValue(FRight, c.RightDistance.value_or(0));
  FLockAspectRatio->setChecked(c.LockAspectRatio);
  SetMeasurementValue(FHeight, c.ActualHeight);
  SetMeasurementValue(FWidth, c.ActualWidth);
  // The original size is formatted with the height edit's helper, so it appears in the same unit
  // as the editable sizes.
  const TdxMeasurementHelper* helper = GetMeasurementEditHelper(FHeight);
  const auto original = [&](std::optional<int32_t> AValue) {
    return ToQString(helper->SetMeasurementValue(UnitConverter(), AValue.value_or(0)));
  };
  FOriginalHeight->setText(ResourceText(sdxFloatingObjectLayoutFormDialogOriginalSizeHeight) +
                           QLatin1Char(' ') + original(c.Parameters().OriginalHeight));
  FOriginalWidth->setText(ResourceText(sdxFloatingObjectLayoutFormDialogOriginalSizeWidth) +
                          QLatin1Char(' ') + original(c.Parameters().OriginalWidth));
  // The controller keeps the rotation in units of 1/60000 degree, while the edit shows degrees:
  // 2700000 / 60000 = 45. An absent rotation shows as 0.
  FRotation->SetText(QString::number(c.Rotation ? *c.Rotation / 60000 : 0));
  TdxDocumentModel* model = c.DocumentModel();
  // When floating objects are disabled for the document, only the Size tab remains, without its
  // rotation row. Without a model there is nothing to ask, and the tabs stay as they are.
  if (model != nullptr &&
      model->DocumentCapabilities()->FloatingObjects() == TdxDocumentCapability::Disabled) {
    FTabs->setTabVisible(0, false);
    FTabs->setTabVisible(1, false);
    FRotateLabel->setVisible(false);
    FRotationLabel->setVisible(false);
    FRotation->setVisible(false);
  }
}

// Shows which preset the controller regards as pressed and enables only the edits that matter for
// the current wrapping type. It is cheaper than a full update and leaves the values in the edits
// alone.
void TdxFloatingObjectLayoutDialogForm::RefreshPresets() {
  TC& c = *Controller();
  for (size_t i = 0; i < FPresets.size(); ++i)
    FPresets[i]->setChecked(c.IsPresetPressed(FloatingObjectLayoutPresets[i]));
  bool leftRight = true;
  bool topBottom = true;
  // Square uses all four distances, Tight and Through only left and right, TopAndBottom only top
  // and bottom, and None uses none. The wrap side buttons follow left and right, since a side can
  // be chosen only where text runs beside the object.
  switch (c.TextWrapType) {
    case TWrap::None:
      leftRight = topBottom = false;
      break;
    case TWrap::TopAndBottom:
      leftRight = false;
      break;
    case TWrap::Tight:
    case TWrap::Through:
      topBottom = false;
      break;
    case TWrap::Square:
      break;
    case TWrap::Inline:
      return;
  }
  // The casts give the list one element type, which a braced list of different widget classes
  // would not have.
  for (QWidget* widget : {static_cast<QWidget*>(FLeft), static_cast<QWidget*>(FRight),
                          static_cast<QWidget*>(FLeftLabel), static_cast<QWidget*>(FRightLabel)})
    widget->setEnabled(leftRight);
  for (QRadioButton* side : FSides) side->setEnabled(leftRight);
  FWrapTextLabel->setEnabled(leftRight);
  for (QWidget* widget : {static_cast<QWidget*>(FTop), static_cast<QWidget*>(FBottom),
                          static_cast<QWidget*>(FTopLabel), static_cast<QWidget*>(FBottomLabel)})
    widget->setEnabled(topBottom);
}

// Qt toggles a checkable button before emitting clicked, so clicking the pressed preset would
// release it. The refresh after ApplyPreset puts the buttons back in line with the controller.
void TdxFloatingObjectLayoutDialogForm::PresetClick(size_t AIndex) {
  if (IsUpdating()) return;
  const uint16_t preset = FloatingObjectLayoutPresets[AIndex];
  // Must be read before ApplyPreset, which can change TextWrapType.
  const bool wasInline = Controller()->TextWrapType == TWrap::Inline;
  Controller()->ApplyPreset(preset);
  // An inline picture's first wrapping style enables the Position tab: the whole form follows.
  if (wasInline)
    UpdateForm();
  else
    RefreshPresets();
}

// Runs for either radio button and stores the whole row that has become active, because its combos
// and edit may already show the wanted values and would then send no change signal. For example,
// an object with alignment None shows Left, and clicking the alignment button stores Left.
void TdxFloatingObjectLayoutDialogForm::HorizontalRadioClick() {
  if (IsUpdating()) return;
  Controller()->IsHorizontalAbsolutePosition = FHorizontalAbsolute->isChecked();
  EnableHorizontal();
  if (FHorizontalAlignmentItem->isChecked()) {
    Controller()->HorizontalPositionAlignment = SelectedItemData<THAlign>(FHorizontalAlignment);
    Controller()->HorizontalPositionType = SelectedItemData<THType>(FHorizontalType);
  } else {
    HorizontalPositionChanged();
    // With no reference selected the controller keeps its current type, unlike the alignment
    // branch, which stores the empty selection.
    if (const std::optional<THType> type = SelectedItemData<THType>(FHorizontalRightOf))
      Controller()->HorizontalPositionType = type;
  }
}

// Mirrors HorizontalRadioClick. An absolute position relative to Paragraph that was loaded as such
// has Page in the alignment list, so switching to alignment stores Top with Page unless the user
// picks something else.
void TdxFloatingObjectLayoutDialogForm::VerticalRadioClick() {
  if (IsUpdating()) return;
  Controller()->IsVerticalAbsolutePosition = FVerticalAbsolute->isChecked();
  EnableVertical();
  if (FVerticalAlignmentItem->isChecked()) {
    Controller()->VerticalPositionAlignment = SelectedItemData<TVAlign>(FVerticalAlignment);
    Controller()->VerticalPositionType = SelectedItemData<TVType>(FVerticalType);
  } else {
    VerticalPositionChanged();
    if (const std::optional<TVType> type = SelectedItemData<TVType>(FVerticalBelow))
      Controller()->VerticalPositionType = type;
  }
}

// An offset means an absolute position, so the alignment becomes None even when the text gives no
// value. In that case OffsetX keeps its previous value.
void TdxFloatingObjectLayoutDialogForm::HorizontalPositionChanged() {
  Controller()->HorizontalPositionAlignment = THAlign::None;
  if (const std::optional<int32_t> value = GetMeasurementValue(FHorizontalPosition, true))
    Controller()->OffsetX = value;
}

void TdxFloatingObjectLayoutDialogForm::VerticalPositionChanged() {
  Controller()->VerticalPositionAlignment = TVAlign::None;
  if (const std::optional<int32_t> value = GetMeasurementValue(FVerticalPosition, true))
    Controller()->OffsetY = value;
}

// Passes the new height and the lock state to the controller, which works out the sizes, then
// shows the resulting width. Text that gives no value counts as 0 here, whereas the distance and
// offset handlers ignore it.
void TdxFloatingObjectLayoutDialogForm::HeightChanged() {
  Controller()->RecalculateSizeDependingOnHeight(FLockAspectRatio->isChecked(),
                                                 GetMeasurementValue(FHeight, true).value_or(0));
  SetMeasurementValue(FWidth, Controller()->ActualWidth);
}

// The same exchange with the roles reversed: the width is the input and the height edit is
// refreshed.
void TdxFloatingObjectLayoutDialogForm::WidthChanged() {
  Controller()->RecalculateSizeDependingOnWidth(FLockAspectRatio->isChecked(),
                                                GetMeasurementValue(FWidth, true).value_or(0));
  SetMeasurementValue(FHeight, Controller()->ActualHeight);
}

// Empty or unreadable text changes nothing. The form is reloaded only when the controller returns
// true, so ordinary typing does not rewrite the other widgets.
void TdxFloatingObjectLayoutDialogForm::RotationChanged() {
  const std::optional<int32_t> degrees = GetMeasurementValue(FRotation, true);
  if (!degrees) return;
  if (Controller()->SetRotationDegrees(*degrees)) UpdateForm();
}

// Resets height, width and rotation in the controller first and then shows all three, so the edits
// display the final result and not an intermediate one. The aspect ratio lock is left as it is.
void TdxFloatingObjectLayoutDialogForm::ResetClick() {
  Controller()->ResetActualHeight();
  Controller()->ResetActualWidth();
  Controller()->ResetRotation();
  SetMeasurementValue(FHeight, Controller()->ActualHeight);
  SetMeasurementValue(FWidth, Controller()->ActualWidth);
  FRotation->SetText(QString::number(Controller()->Rotation ? *Controller()->Rotation / 60000 : 0));
}

bool TdxFloatingObjectLayoutDialogForm::OnOk() {
  // isEnabled() is false for an edit on a disabled page, so the offsets of an inline picture are
  // skipped. isHidden() is true only for a widget hidden explicitly; testing isVisible() instead
  // would skip the edits on tabs that are not in front. The first invalid edit returns false
  // before ApplyChanges, so nothing is applied.
  for (TdxMeasurementSpinEdit* edit :
       {FHorizontalPosition, FVerticalPosition, FTop, FBottom, FLeft, FRight, FHeight, FWidth, FRotation})
    if (edit->isEnabled() && !edit->isHidden() && !ValidateMeasurementEdit(edit)) return false;
  Controller()->ApplyChanges();
  return true;
}

// Installs the handler through which the dialog is opened. AUnit is called at each opening rather
// than once here, so a changed unit takes effect next time. An empty function falls back to the
// document's own unit setting.
void RegisterFloatingObjectLayoutForm(std::function<TdxRichEditDocumentUnit()> AUnit) {
  FloatingObjectLayoutFormHandler() =
      [AUnit](TdxFloatingInlineObjectLayoutOptionsFormControllerParameters& AParameters) {
        // The cast gives null when the control is not a QWidget, and the form then has no owner
        // widget. The form is a local object, so it and its child widgets are destroyed once the
        // runner returns and the result has been compared.
        TdxFloatingObjectLayoutDialogForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters,
                                               AUnit ? AUnit() : TdxRichEditDocumentUnit::Document);
        return TdxRichEditDialogForms::Runner()(form) == QDialog::Accepted;
      };
}
