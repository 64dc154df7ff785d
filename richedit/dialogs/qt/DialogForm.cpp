/*
 * Carries a modal dialog from start-up to OK and gives derived forms shared handling of lengths,
 * counts and lists. Initialize fixes the editor and the unit first, then has the derived form set
 * itself up and fill its controls under an update lock. Length edits are registered with a helper,
 * and reading, writing, stepping and checking them all look that helper up again. Validators show
 * a warning through one replaceable handler and return false, which an OnOk can pass on to keep
 * the dialog open. Two event filters, owned by the edits they watch, handle list navigation and
 * refused characters.
 */
#include "richedit/dialogs/qt/DialogForm.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/control/InnerRichEditDocumentServer.h"
#include "richedit/control/UserCommandRunner.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/TableCellsFormControllers.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/RichEditControlInterfaces.h"

TdxRichEditCustomDialogForm::TdxRichEditCustomDialogForm(QWidget* AOwner) : QDialog(AOwner) {
  setModal(true);
  setSizeGripEnabled(false);
}

TdxRichEditCustomDialogForm::~TdxRichEditCustomDialogForm() = default;

int dxDialogTitleWidth(const QWidget& AForm) {
  QString title = AForm.windowTitle();
  const QString program = QGuiApplication::applicationDisplayName();
  // Qt adds the application display name to window titles on some platforms, so it is measured
  // too. A title equal to the program name is not doubled.
  if (!program.isEmpty() && title != program) title += QStringLiteral(" \u2014 ") + program;
  // The title bar's icon and its three buttons, as the common window managers draw them.
  constexpr int kTitleBarChrome = 150;
  QFont font = AForm.font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarChrome;
}

void TdxRichEditCustomDialogForm::showEvent(QShowEvent* AEvent) {
  // The title is measured at show time, so it must be set by then. Widening comes before the base
  // handler because QDialog places the window there and needs the final width.
  const int needed = dxDialogTitleWidth(*this);
  if (width() < needed) {
    // A form of fixed width has a maximum below the needed width, and resize would be held to it,
    // so the maximum is raised first.
    if (maximumWidth() < needed) setMaximumWidth(needed);
    setMinimumWidth(needed);
    resize(needed, height());
  }
  QDialog::showEvent(AEvent);
}

std::function<void(QWidget*, const QString&)>& TdxRichEditCustomDialogForm::WarningHandler() {
  // One handler serves every dialog of the process. It is returned by reference, so assigning to
  // the result replaces it for all of them.
  static std::function<void(QWidget*, const QString&)> handler = [](QWidget* AParent, const QString& AText) {
    QMessageBox::warning(AParent, QString(), AText, QMessageBox::Ok);
  };
  return handler;
}

void TdxRichEditCustomDialogForm::ShowWarning(QWidget* AParent, const String& AText) {
  // An empty function set as the handler silences warnings instead of throwing on the call.
  if (WarningHandler()) WarningHandler()(AParent, ToQString(AText));
}

const IdxDocumentModelUnitConverter& TdxRichEditCustomDialogForm::UnitConverter() const {
  if (FControl != nullptr)
    if (TdxDocumentModel* model = FControl->DocumentModel()) return *model->UnitConverter();
  // Reached without an editor, or with one that has no document model. The converter is made on
  // first use and kept, so the returned reference stays valid as long as the form.
  if (!FOwnConverter) FOwnConverter = std::make_unique<TdxDocumentModelUnitTwipsConverter>();
  return *FOwnConverter;
}

void TdxRichEditCustomDialogForm::SetController(std::unique_ptr<TdxFormController> AController) {
  // The previous controller is destroyed here, so pointers taken earlier from Controller() must
  // not be used afterwards.
  FController = std::move(AController);
}

namespace {

// Lengths show in the editor's own unit, so a dialog agrees with the rulers and with every other
// dialog of that editor; only a form without an editor (a handler's own) keeps the unit it was
// given.
TdxRichEditDocumentUnit FormUnitType(IdxRichEditControl* AControl, TdxRichEditDocumentUnit AMeasurementUnit) {
  if (AControl != nullptr)
    if (const auto* server = dynamic_cast<const TdxInnerRichEditDocumentServer*>(AControl->GetInnerControl()))
      return server->UIUnit();
  return DialogUnitType(AMeasurementUnit);
}

}  // namespace

void TdxRichEditCustomDialogForm::Initialize(IdxRichEditControl* AControl,
                                             TdxRichEditDocumentUnit AMeasurementUnit) {
  // Texts come first, so ApplyLocalization still sees no editor and the default unit.
  // InitializeForm runs after both are set and may register edits and convert lengths; UpdateForm
  // comes last because it fills what InitializeForm has prepared.
  ApplyLocalization();
  FControl = AControl;
  FUnitType = FormUnitType(AControl, AMeasurementUnit);
  FUnitTypeDescription = GetUnitTypeDescription(FUnitType);
  InitializeForm();
  UpdateForm();
}

class TdxRichEditCustomDialogForm::TUpdateLock {
 public:
  // A counter rather than a flag: when updates nest, the inner one ending does not wake the
  // handlers while the outer one is still filling controls.
  explicit TUpdateLock(int32_t& ALock) : FLock(ALock) { ++FLock; }
  ~TUpdateLock() { --FLock; }

 private:
  int32_t& FLock;
};

void TdxRichEditCustomDialogForm::UpdateForm() {
  // The lock ends on every way out, so an error while filling leaves the handlers working.
  TUpdateLock lock(FUpdateLock);
  UpdateFormCore();
}

void TdxRichEditCustomDialogForm::AddOkCancelButtons(QBoxLayout* ALayout) {
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  FOkButton = new QPushButton(ToQString(platform::GetResourceString(sdxRichEditDialogButtonOK)), this);
  FCancelButton =
      new QPushButton(ToQString(platform::GetResourceString(sdxRichEditDialogButtonCancel)), this);
  FOkButton->setDefault(true);
  FOkButton->setAutoDefault(true);
  // Push buttons in a dialog are auto-default unless told otherwise. With this off, Enter still
  // means OK while Cancel has the focus.
  FCancelButton->setAutoDefault(false);
  row->addWidget(FOkButton);
  row->addWidget(FCancelButton);
  ALayout->addLayout(row);
  connect(FOkButton, &QPushButton::clicked, this, [this] {
    // What OK applies runs as the editor's commands do: an error is shown, the document kept as
    // it was and the dialog left open.
    bool ok = false;
    // The dialog closes only if the command ran through and OnOk returned true; a failed check in
    // OnOk leaves it open with the user's input.
    if (dxRunUserCommand(FControl, [&] { ok = OnOk(); }) && ok) accept();
  });
  connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel* TdxRichEditCustomDialogForm::CreateLabel(QWidget* AParent, QWidget* ABuddy) {
  auto* label = new QLabel(AParent);
  label->setBuddy(ABuddy);
  return label;
}

void TdxRichEditCustomDialogForm::AddMeasurementEdit(TdxMeasurementSpinEdit* AEdit,
                                                     const TdxMeasurementHelper& AHelper) {
  // Registering the same edit again replaces its helper. The step handler looks the helper up on
  // each call, so it follows the replacement.
  FMeasurementEditors.insert_or_assign(AEdit, AHelper);
  AEdit->OnIncrement = [this, AEdit](const QString& AText, int ASteps) {
    const TdxMeasurementHelper* helper = GetMeasurementEditHelper(AEdit);
    if (helper == nullptr) return AText;
    // Text that cannot be read as a length steps from the minimum. The sign of ASteps gives the
    // direction and its size the number of steps: -3 makes three single decrements.
    double value = helper->ValueOfText(FromQString(AText), false).value_or(helper->MinValue());
    for (int i = 0; i < (ASteps < 0 ? -ASteps : ASteps); ++i)
      value = helper->IncrementValue(value, ASteps > 0);
    return ToQString(helper->TextOfValue(value));
  };
}

const TdxMeasurementHelper* TdxRichEditCustomDialogForm::GetMeasurementEditHelper(
    const TdxMeasurementSpinEdit* AEdit) const {
  const auto found = FMeasurementEditors.find(AEdit);
  return found == FMeasurementEditors.end() ? nullptr : &found->second;
}

std::optional<int32_t> TdxRichEditCustomDialogForm::GetMeasurementValue(const TdxMeasurementSpinEdit* AEdit,
                                                                        bool ACorrectRange) const {
  const TdxMeasurementHelper* helper = GetMeasurementEditHelper(AEdit);
  // An edit that was never registered has no value, just as SetMeasurementValue shows it empty.
  if (helper == nullptr) return std::nullopt;
  return helper->GetMeasurementValue(UnitConverter(), FromQString(AEdit->Text()), ACorrectRange);
}

void TdxRichEditCustomDialogForm::SetMeasurementValue(TdxMeasurementSpinEdit* AEdit,
                                                      std::optional<int32_t> AValue) {
  const TdxMeasurementHelper* helper = GetMeasurementEditHelper(AEdit);
  AEdit->SetText(helper == nullptr ? QString()
                                   : ToQString(helper->SetMeasurementValue(UnitConverter(), AValue)));
}

bool TdxRichEditCustomDialogForm::ValidateMeasurementEdit(TdxMeasurementSpinEdit* AEdit) {
  const TdxMeasurementHelper* helper = GetMeasurementEditHelper(AEdit);
  if (helper == nullptr || AEdit->Text().trimmed().isEmpty()) return true;
  const String text = FromQString(AEdit->Text());
  std::optional<String> error;
  // Two different messages: text that is no length at all gets the general one, while a readable
  // length is checked by the helper, which words its own error.
  if (!helper->ValueOfText(text, false))
    error = platform::GetResourceString(sdxRichEditInvalidMeasurement);
  else
    error = helper->ValidateMeasurement(text);
  if (!error) return true;
  // The edit may sit on a page that is not shown: bring it forward before it takes the focus.
  for (QWidget* parent = AEdit->parentWidget(); parent != nullptr && parent != this;
       parent = parent->parentWidget())
    parent->show();
  ShowWarning(this, *error);
  AEdit->setFocus(Qt::OtherFocusReason);
  return false;
}

bool TdxRichEditCustomDialogForm::IsCountCharacter(QChar AChar) {
  return !IsRefusedCountCharacter(AChar.unicode());
}

std::optional<int32_t> TdxRichEditCustomDialogForm::CountOfEdit(const QLineEdit* AEdit) {
  bool ok = false;
  // The conversion fails for empty text, for "1.5" and for numbers beyond int such as
  // "3000000000"; each gives no value rather than zero.
  const int value = AEdit->text().trimmed().toInt(&ok);
  return ok ? std::optional<int32_t>(value) : std::nullopt;
}

bool TdxRichEditCustomDialogForm::ValidateSpinEditNumber(QLineEdit* AEdit, int32_t AMin, int32_t AMax) {
  // The leading :: picks the free function that does the check; without it the name would find
  // this member, which takes an edit instead of text.
  const std::optional<String> error = ::ValidateSpinEditNumber(FromQString(AEdit->text()), AMin, AMax);
  if (!error) return true;
  AEdit->setFocus(Qt::OtherFocusReason);
  ShowWarning(this, *error);
  return false;
}

namespace {

// Keys of the edit that move through its list.
class TdxListKeysFilter : public QObject {
 public:
  // The edit is the QObject parent, so the filter is deleted with it. The list is only pointed to
  // and must exist while keys can still arrive.
  TdxListKeysFilter(QLineEdit* AEdit, QListWidget* AList, std::function<void()> AOnChange)
      : QObject(AEdit), FEdit(AEdit), FList(AList), FOnChange(std::move(AOnChange)) {}

  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
      return false;
    const int count = FList->count();
    // Returning true swallows the key, so the edit never acts on navigation keys, even when the
    // list is empty.
    if (count == 0) return true;
    int index = FList->currentRow();
    if (FList->selectedItems().isEmpty()) {
      // With nothing selected the key lands on the remembered entry instead of moving past it. In
      // a list of 8, 9, 10, 11, typing "1" remembers row 2, and Down then picks "10". The minimum
      // guards against a list that has become shorter since.
      index = std::min(FNearestIndex, count - 1);
    } else {
      const int itemHeight = FList->sizeHintForRow(0);
      // A page is one row less than fits, so one row stays in sight: a 130 pixel viewport with 20
      // pixel rows moves by 5. An unknown row height moves by one and avoids a division by zero.
      const int page = itemHeight <= 0 ? 1 : std::max(1, FList->viewport()->height() / itemHeight - 1);
      if (key == Qt::Key_Up) index -= 1;
      if (key == Qt::Key_Down) index += 1;
      if (key == Qt::Key_PageUp) index -= page;
      if (key == Qt::Key_PageDown) index += page;
    }
    index = std::clamp(index, 0, count - 1);
    FList->setCurrentRow(index);
    // setText does not emit textEdited, so TextEdited does not run and the change has to be
    // reported directly below.
    FEdit->setText(FList->item(index)->text());
    if (FOnChange) FOnChange();
    return true;
  }

  void TextEdited(const QString& AText) {
    FNearestIndex = 0;
    const QString typed = AText.toLower();
    // The selection must be empty unless the text equals an entry, because eventFilter reads an
    // empty selection as "start from the nearest entry".
    FList->clearSelection();
    if (!typed.isEmpty()) {
      // Equality is tried over the whole list before prefixes; otherwise "1" would stop at a "10"
      // standing above it. Case is ignored in both passes.
      for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->text().toLower() == typed) {
          FList->setCurrentRow(i);
          FNearestIndex = i;
          if (FOnChange) FOnChange();
          return;
        }
      for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->text().toLower().startsWith(typed)) {
          FList->scrollToItem(FList->item(i), QAbstractItemView::PositionAtTop);
          // A prefix match is only scrolled to, never made current, so the list does not show as
          // chosen something the edit does not hold.
          FList->setCurrentItem(nullptr);
          FNearestIndex = i;
          break;
        }
    }
    // Text that matches no entry is still a change and is reported; the exact match above has
    // already reported and returned.
    if (FOnChange) FOnChange();
  }

 private:
  QLineEdit* FEdit;
  QListWidget* FList;
  std::function<void()> FOnChange;
  // Row where navigation starts while nothing is selected; 0 when the typed text begins no entry.
  int FNearestIndex = 0;
};

class TdxCharacterFilter : public QObject {
 public:
  TdxCharacterFilter(QObject* AParent, std::function<bool(QChar)> AAccept)
      : QObject(AParent), FAccept(std::move(AAccept)) {}
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<QKeyEvent*>(AEvent)->text();
    // Keys whose text is empty or starts with a control character, such as Backspace or Ctrl
    // shortcuts, pass without asking FAccept.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // One refused character drops the whole key press, since a single event can carry several
    // characters.
    for (const QChar c : text)
      if (!FAccept(c)) return true;
    return false;
  }

 private:
  std::function<bool(QChar)> FAccept;
};

}  // namespace

void TdxRichEditCustomDialogForm::AcceptOnlyCharacters(QWidget* AEdit, std::function<bool(QChar)> AAccept) {
  AEdit->installEventFilter(new TdxCharacterFilter(AEdit, std::move(AAccept)));
}

void TdxRichEditCustomDialogForm::BindEditToList(QLineEdit* AEdit, QListWidget* AList,
                                                 std::function<void()> AOnChange) {
  auto* filter = new TdxListKeysFilter(AEdit, AList, AOnChange);
  AEdit->installEventFilter(filter);
  // Without focus on the list a click leaves the caret in the edit, where the filter keeps
  // receiving the arrow keys.
  AList->setFocusPolicy(Qt::NoFocus);
  // textEdited fires for the user's typing but not for setText, so copying an entry into the edit
  // does not start another search.
  QObject::connect(AEdit, &QLineEdit::textEdited, filter,
                   [filter](const QString& AText) { filter->TextEdited(AText); });
  QObject::connect(AList, &QListWidget::itemClicked, AEdit, [AEdit, AOnChange](QListWidgetItem* AItem) {
    AEdit->setText(AItem->text());
    if (AOnChange) AOnChange();
  });
}
