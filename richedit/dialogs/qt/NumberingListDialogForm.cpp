/*
 * Runs the list dialog: three galleries on tabs, two radio buttons for the numbering, and a button
 * that opens a customize dialog for the current tab. The form shows and reports state, while
 * TdxNumberingListFormHelper, which gets the form as an interface, decides on the radio buttons
 * and applies the list. A tab change goes through TabChanging, which carries the row over, and
 * then TabChanged, which refreshes the buttons. Tab index, gallery index and TdxNumberingListTab
 * value are used interchangeably, so their order must stay the same.
 */
#include "richedit/dialogs/qt/NumberingListDialogForm.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/ListFormCommands.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/ListCustomizeDialogForms.h"
#include "richedit/dialogs/qt/NumberingListPreview.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// The order is the tab order. The tab captions, the allowed flags in InitializeForm and the casts
// to TdxNumberingListTab rely on the same positions, so a reordering has to change them together.
constexpr TdxRichEditNumberingType kGalleryTypes[] = {
    TdxRichEditNumberingType::Bullet, TdxRichEditNumberingType::Simple, TdxRichEditNumberingType::MultiLevel};

}  // namespace

TdxRichEditNumberingListDialogForm::TdxRichEditNumberingListDialogForm(
    QWidget* AOwner, const TdxNumberingListFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner), FUnit(AUnit) {
  auto* root = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  root->addWidget(FTabs, 1);
  for (size_t i = 0; i < FGalleries.size(); ++i) {
    FGalleries[i] = new TdxNumberingListGallery(FTabs, kGalleryTypes[i]);
    // The captions stay empty until ApplyLocalization sets them by index.
    FTabs->addTab(FGalleries[i], QString());
  }
  auto* bottom = new QHBoxLayout();
  root->addLayout(bottom);
  FRestart = new QRadioButton(this);
  FContinue = new QRadioButton(this);
  auto* group = new QButtonGroup(this);
  group->addButton(FRestart);
  group->addButton(FContinue);
  bottom->addWidget(FRestart);
  bottom->addWidget(FContinue);
  bottom->addStretch(1);
  FCustomize = new QPushButton(this);
  FCustomize->setAutoDefault(false);
  bottom->addWidget(FCustomize);
  AddOkCancelButtons(root);

  // InitializeForm reads the controller and fills the galleries, so both must exist before
  // Initialize.
  SetController(std::make_unique<TdxNumberingListFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

TdxRichEditNumberingListDialogForm::~TdxRichEditNumberingListDialogForm() = default;

void TdxRichEditNumberingListDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditNumberingListDialogForm));
  FTabs->setTabText(0, ResourceText(sdxRichEditNumberingListDialogBulleted));
  FTabs->setTabText(1, ResourceText(sdxRichEditNumberingListDialogNumbered));
  FTabs->setTabText(2, ResourceText(sdxRichEditNumberingListDialogOutlineNumbered));
  FRestart->setText(ResourceText(sdxRichEditNumberingListDialogRestartNumbering));
  FContinue->setText(ResourceText(sdxRichEditNumberingListDialogContinuePreviousList));
  FCustomize->setText(ResourceText(sdxRichEditNumberingListDialogButtonCustomize));
}

void TdxRichEditNumberingListDialogForm::InitializeForm() {
  // The helper is created first because TabChanged and the handlers connected below call it.
  FHelper = std::make_unique<TdxNumberingListFormHelper>(*this);
  TdxNumberingListFormController& controller = *Controller();
  TdxDocumentModel* model = controller.DocumentModel();
  // Without a model nothing restricts the types and the three tabs stay enabled.
  bool allowed[3] = {true, true, true};
  if (model != nullptr) {
    const TdxNumberingOptions& numbering = *model->DocumentCapabilities()->Numbering();
    allowed[0] = numbering.BulletedAllowed();
    allowed[1] = numbering.SimpleAllowed();
    allowed[2] = numbering.MultiLevelAllowed();
  }
  for (size_t i = 0; i < FGalleries.size(); ++i) {
    FTabs->setTabEnabled(static_cast<int>(i), allowed[i]);
    FGalleries[i]->InitializeControl(controller.NoneList(),
                                     NumberingListGalleryLists(controller.Control(), kGalleryTypes[i]),
                                     controller.LevelIndex(), ResourceText(sdxRichEditNumberingListBoxNone));
  }
  TdxAbstractNumberingList* selected = controller.GetSelectedAbstractNumberingList();
  const TdxNumberingListStartTab start =
      ChooseNumberingListStartTab(selected, controller.NoneList(), allowed[0], allowed[1], allowed[2]);
  // The start tab is set before currentChanged is connected. Otherwise this first switch would run
  // TabChanging and carry over a row the user never chose.
  FCurrentTab = static_cast<int>(start.Tab);
  FTabs->setCurrentIndex(FCurrentTab);
  for (TdxNumberingListGallery* gallery : FGalleries) {
    // A hidden gallery can change its row too, and must not affect the button that belongs to the
    // visible one. Row 0 and no row (-1) leave Customize disabled.
    connect(gallery, &QListWidget::currentRowChanged, this, [this, gallery](int ARow) {
      if (gallery == ActiveGallery()) FCustomize->setEnabled(ARow > 0);
    });
    connect(gallery, &QListWidget::itemDoubleClicked, this, [this, gallery](QListWidgetItem*) {
      if (gallery != ActiveGallery()) return;
      FHelper->ApplyChangesWithoutCustomization();
      accept();
    });
  }
  connect(FTabs, &QTabWidget::currentChanged, this, [this](int AIndex) {
    TabChanging(AIndex);
    TabChanged();
  });
  // Needs the start tab to be current already, as it acts on the active gallery. When the selected
  // list doesn't fit that tab, SelectList is false and null is passed instead.
  ActiveGallery()->SetSelectedAbstractList(start.SelectList ? selected : nullptr);
  FHelper->SetDefaultRadios();
  // Called by hand because the initial tab was set before the signal was connected.
  TabChanged();
  connect(FCustomize, &QPushButton::clicked, this, [this] { CustomizeClicked(); });
}

TdxNumberingListGallery* TdxRichEditNumberingListDialogForm::ActiveGallery() const {
  // currentIndex is -1 while there is no current tab; the clamp turns that into 0, so the array
  // access stays in range.
  return FGalleries[static_cast<size_t>(std::clamp(FTabs->currentIndex(), 0, 2))];
}

void TdxRichEditNumberingListDialogForm::TabChanging(int ANewIndex) {
  if (ANewIndex < 0 || ANewIndex > 2) return;
  // The tab widget already reports the new index here, so the tab being left is known only from
  // FCurrentTab. It is therefore updated at the end.
  TdxNumberingListGallery* previous = FGalleries[static_cast<size_t>(std::clamp(FCurrentTab, 0, 2))];
  TdxNumberingListGallery* next = FGalleries[static_cast<size_t>(ANewIndex)];
  if (next != previous) {
    // Moving the row would emit currentRowChanged for the gallery that is now active. The blocker
    // holds that back, and TabChanged, which runs right after, sets the Customize button from the
    // final row.
    const QSignalBlocker blocker(next);
    // Keeps the same position where the next gallery has it: row 5 becomes row 3 in a gallery of
    // four items. With no row chosen, -1 carries over as no selection.
    next->setCurrentRow(std::min(previous->currentRow(), next->count() - 1));
  }
  FCurrentTab = ANewIndex;
}

void TdxRichEditNumberingListDialogForm::TabChanged() {
  const bool radios = FHelper->RadiosEnabled(ActiveTab());
  FRestart->setEnabled(radios);
  FContinue->setEnabled(radios);
  FCustomize->setEnabled(ActiveGallery()->currentRow() > 0);
}

TdxAbstractNumberingList* TdxRichEditNumberingListDialogForm::ActiveGalleryList() const {
  return ActiveGallery()->SelectedAbstractList();
}

bool TdxRichEditNumberingListDialogForm::ContinuePreviousList() const { return FContinue->isChecked(); }
bool TdxRichEditNumberingListDialogForm::RestartNumbering() const { return FRestart->isChecked(); }
// The two buttons form an exclusive group, so checking one clears the other. Passing false to the
// checked button has no effect; to turn it off, check its partner.
void TdxRichEditNumberingListDialogForm::SetContinuePreviousList(bool AValue) {
  FContinue->setChecked(AValue);
}
void TdxRichEditNumberingListDialogForm::SetRestartNumbering(bool AValue) { FRestart->setChecked(AValue); }

TdxNumberingListTab TdxRichEditNumberingListDialogForm::ActiveTab() const {
  return static_cast<TdxNumberingListTab>(std::clamp(FTabs->currentIndex(), 0, 2));
}

bool TdxRichEditNumberingListDialogForm::ShowCustomizeForm(TdxListLevelCollection& ALevels,
                                                           int32_t AStartNumber, bool AMultiLevel) {
  TdxNumberingListFormController& controller = *Controller();
  int result = 0;
  // The bulleted tab has no number to start from, so AStartNumber and AMultiLevel matter only in
  // the other branch.
  if (ActiveTab() == TdxNumberingListTab::Bulleted) {
    TdxBaseNumberingListFormControllerParameters parameters;
    parameters.Control = controller.Control();
    // The customize dialog works on the caller's collection through this pointer, so ALevels must
    // live until the dialog has run.
    parameters.Levels = &ALevels;
    parameters.LevelIndex = controller.LevelIndex();
    TdxRichEditBulletedListDialogForm form(this, parameters, FUnit);
    result = TdxRichEditDialogForms::Runner()(form);
  } else {
    TdxSimpleNumberingListFormControllerParameters parameters;
    parameters.Control = controller.Control();
    parameters.Levels = &ALevels;
    parameters.LevelIndex = controller.LevelIndex();
    parameters.StartNumber = AStartNumber;
    if (AMultiLevel) {
      TdxRichEditMultiLevelNumberingListDialogForm form(this, parameters, FUnit);
      result = TdxRichEditDialogForms::Runner()(form);
    } else {
      TdxRichEditSimpleNumberingListDialogForm form(this, parameters, FUnit);
      result = TdxRichEditDialogForms::Runner()(form);
    }
  }
  // True tells the caller that the levels were confirmed; a cancelled dialog gives false.
  return result == QDialog::Accepted;
}

void TdxRichEditNumberingListDialogForm::CustomizeClicked() {
  // Repeats the condition that enables the button, so the helper isn't called for row 0 or without
  // a selection.
  if (ActiveGallery()->currentRow() <= 0) return;
  // OK in the customize dialog applies the edited list and closes this dialog too.
  if (FHelper->Customize()) accept();
}

bool TdxRichEditNumberingListDialogForm::OnOk() {
  // With no list to apply, OK ends the dialog as a cancel. Returning false after reject keeps the
  // caller from treating it as accepted.
  if (ActiveGallery()->SelectedAbstractList() == nullptr) {
    reject();
    return false;
  }
  FHelper->ApplyChangesWithoutCustomization();
  return true;
}

void RegisterNumberingListDialogForm(std::function<TdxRichEditDocumentUnit()> AUnit) {
  // The unit is read each time the dialog is shown, with Document for an empty AUnit. The result
  // of the run isn't needed, because the form has applied the list itself by the time it closes.
  NumberingListFormHandler() = [AUnit](TdxNumberingListFormControllerParameters& AParameters) {
    QWidget* owner = dynamic_cast<QWidget*>(AParameters.Control);
    TdxRichEditNumberingListDialogForm form(owner, AParameters,
                                            AUnit ? AUnit() : TdxRichEditDocumentUnit::Document);
    TdxRichEditDialogForms::Runner()(form);
  };
}
