/*
 * Runs a hyperlink dialog and a bookmark dialog, and an adapter that opens the first one and
 * returns its answer. In the hyperlink form the handlers write each field straight to the
 * controller, and OK is on only while the chosen kind of link has a destination. In the bookmark
 * form the list items hold pointers to the bookmarks, and the list and the name box follow each
 * other, with signals blocked or ignored where one sets the other. Both forms need their
 * controller before Initialize is called. Choosing a file and asking a question go through
 * handlers that can be replaced.
 */
#include "richedit/dialogs/qt/LinkDialogForms.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/ui/qt/TextFieldMarks.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/RichEditControlInterfaces.h"

// TdxRichEditHyperlinkDialogForm

std::function<QString(QWidget*, const QString&)>& TdxRichEditHyperlinkDialogForm::OpenFileHandler() {
  // Made on the first call and returned by reference, so a caller can put another function in its
  // place for all forms. The Browse handler takes an empty function as no file chosen.
  static std::function<QString(QWidget*, const QString&)> handler = [](QWidget* AParent,
                                                                       const QString& AFilter) {
    return QFileDialog::getOpenFileName(AParent, QString(), QString(), AFilter);
  };
  return handler;
}

TdxRichEditHyperlinkDialogForm::TdxRichEditHyperlinkDialogForm(
    QWidget* AOwner, TdxHyperlinkFormControllerParameters& AParameters, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  FLinkToLabel = new QLabel(this);
  // Radio buttons with the same parent exclude each other in Qt, so the click handler needs to
  // look at only one of the two.
  FWebPage = new QRadioButton(this);
  FDocument = new QRadioButton(this);
  grid->addWidget(FLinkToLabel, 0, 0);
  grid->addWidget(FWebPage, 0, 1);
  grid->addWidget(FDocument, 1, 1);
  FText = new QLineEdit(this);
  // The link's text and tip stand in the middle of a sentence as typed: auto-correct gives them
  // no capital (check as you type still marks their words).
  FText->setInputMethodHints(Qt::ImhNoAutoUppercase);
  FTextLabel = CreateLabel(this, FText);
  grid->addWidget(FTextLabel, 2, 0);
  grid->addWidget(FText, 2, 1, 1, 2);
  FAddress = new QLineEdit(this);
  // An address, typed as it is: the spelling's auto-correct leaves such a field alone.
  FAddress->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
  FAddressLabel = CreateLabel(this, FAddress);
  FBrowse = new QToolButton(this);
  FBrowse->setText(QStringLiteral("…"));
  // Tab passes over the button, and a click on it leaves the focus where it was.
  FBrowse->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(FAddressLabel, 3, 0);
  grid->addWidget(FAddress, 3, 1);
  grid->addWidget(FBrowse, 3, 2);
  FBookmark = new QComboBox(this);
  FBookmark->setEditable(true);
  // Typed text must not join the list, because UpdateOkButton takes an entry there as proof that
  // the bookmark exists.
  FBookmark->setInsertPolicy(QComboBox::NoInsert);
  FBookmarkLabel = CreateLabel(this, FBookmark);
  grid->addWidget(FBookmarkLabel, 4, 0);
  grid->addWidget(FBookmark, 4, 1, 1, 2);
  FToolTip = new QLineEdit(this);
  FToolTip->setInputMethodHints(Qt::ImhNoAutoUppercase);
  FToolTipLabel = CreateLabel(this, FToolTip);
  grid->addWidget(FToolTipLabel, 5, 0);
  grid->addWidget(FToolTip, 5, 1, 1, 2);
  FTarget = new QComboBox(this);
  FTarget->setEditable(true);
  FTarget->setInsertPolicy(QComboBox::NoInsert);
  FTargetLabel = CreateLabel(this, FTarget);
  grid->addWidget(FTargetLabel, 6, 0);
  grid->addWidget(FTarget, 6, 1, 1, 2);
  AddOkCancelButtons(root);
  // The overrides read the controller, so it is set before Initialize. ShowHyperlinkForm takes the
  // text from these parameters once the form has closed.
  SetController(std::make_unique<TdxHyperlinkFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

void TdxRichEditHyperlinkDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditHyperlinkDialogForm));
  FLinkToLabel->setText(ResourceText(sdxRichEditHyperlinkDialogLinkTo));
  FWebPage->setText(ResourceText(sdxRichEditHyperlinkDialogLinkToWebPage));
  FDocument->setText(ResourceText(sdxRichEditHyperlinkDialogLinkToDocument));
  FAddressLabel->setText(ResourceText(sdxRichEditHyperlinkDialogAddress));
  FTextLabel->setText(ResourceText(sdxRichEditHyperlinkDialogText));
  FToolTipLabel->setText(ResourceText(sdxRichEditHyperlinkDialogTooltip));
  FTargetLabel->setText(ResourceText(sdxRichEditHyperlinkDialogTarget));
  FBookmarkLabel->setText(ResourceText(sdxRichEditHyperlinkDialogBookmark));
}

void TdxRichEditHyperlinkDialogForm::InitializeForm() {
  // Must keep the order of TargetFrames(): an index in one is used in the other, both when a frame
  // is stored and when it is shown, so a different order would store the wrong frame.
  FTargetDescriptions = {ResourceText(sdxRichEditHyperlinkDialogTargetFrameDescription_Blank),
                         ResourceText(sdxRichEditHyperlinkDialogTargetFrameDescription_Parent),
                         ResourceText(sdxRichEditHyperlinkDialogTargetFrameDescription_Self),
                         ResourceText(sdxRichEditHyperlinkDialogTargetFrameDescription_Top)};
  // Entry 0 means no bookmark. The code below relies on its place: index 0 clears the anchor, and
  // only a higher one allows OK.
  FBookmark->addItem(ResourceText(sdxRichEditHyperlinkSelectedBookmarkNone));
  for (const String& name : Controller()->BookmarkNames()) FBookmark->addItem(ToQString(name));
  FBookmark->setCurrentIndex(0);
  FTarget->addItems(FTargetDescriptions);
  // Adding items to an empty box makes the first one current; this takes that back, so no frame is
  // preset. The handlers are connected after the boxes are filled, so filling writes nothing to
  // the controller.
  FTarget->setCurrentIndex(-1);

  // The textEdited signal comes only from the user's editing. UpdateFormCore can therefore set
  // these two fields without a guard, and the notice it shows for a text that cannot be changed
  // does not reach the controller.
  connect(FText, &QLineEdit::textEdited, this,
          [this](const QString& AText) { Controller()->SetTextToDisplay(FromQString(AText)); });
  connect(FToolTip, &QLineEdit::textEdited, this,
          [this](const QString& AText) { Controller()->ToolTip = FromQString(AText); });
  connect(FTarget, &QComboBox::editTextChanged, this, [this](const QString& AText) {
    if (IsUpdating()) return;
    // A description is stored as its frame, so index 2 gives the third entry of TargetFrames().
    // Other text is taken as the frame's own name.
    const qsizetype index = FTargetDescriptions.indexOf(AText);
    Controller()->Target = index >= 0 ? TdxHyperlinkFormController::TargetFrames()[static_cast<size_t>(index)]
                                      : FromQString(AText);
  });
  for (QRadioButton* button : {FWebPage, FDocument})
    connect(button, &QRadioButton::clicked, this, [this] {
      // Only the kind changes: the address and the anchor stay in the controller, so switching
      // back and forth loses neither.
      Controller()->UriType = FWebPage->isChecked() ? TdxHyperlinkUriType::Url : TdxHyperlinkUriType::Anchor;
      ShowLinkKind();
      UpdateOkButton();
    });
  connect(FBookmark, &QComboBox::editTextChanged, this, [this](const QString& AText) {
    if (IsUpdating()) return;
    const bool none = FBookmark->findText(AText) == 0;
    // A name is passed on even while it is half typed and matches no bookmark; UpdateOkButton
    // keeps it from being accepted.
    Controller()->Anchor = none ? String() : FromQString(AText);
    UpdateOkButton();
  });
  // Here textChanged is needed, as Browse fills the box with setText and that has to reach the
  // controller too. The guard in turn keeps out the text set by UpdateFormCore.
  connect(FAddress, &QLineEdit::textChanged, this, [this](const QString& AText) {
    if (IsUpdating()) return;
    Controller()->NavigateUri = FromQString(AText);
    UpdateOkButton();
  });
  connect(FBrowse, &QToolButton::clicked, this, [this] {
    const QString filter = ResourceText(sdxRichEditFileFilterDescription_AllFiles) + QStringLiteral(" (*)");
    const QString file = OpenFileHandler() ? OpenFileHandler()(this, filter) : QString();
    // A cancelled file dialog gives an empty string, and the address typed so far stays.
    if (!file.isEmpty()) FAddress->setText(file);
  });
}

// Goes by the controller's kind and not by the radio buttons, so it serves a click and a redraw
// alike. A kind other than Anchor shows the address row.
void TdxRichEditHyperlinkDialogForm::ShowLinkKind() {
  const bool anchor = Controller()->UriType == TdxHyperlinkUriType::Anchor;
  FAddressLabel->setVisible(!anchor);
  FAddress->setVisible(!anchor);
  FBrowse->setVisible(!anchor);
  FBookmarkLabel->setVisible(anchor);
  FBookmark->setVisible(anchor);
}

// Decides whether the link has a destination, and has to run after each change of kind, bookmark
// or address. With the bookmarks Intro and End, "Intro" is found at index 1 and allows OK, while
// "intro" gives -1 and the entry for no bookmark gives 0, and both turn it off. For a web page, an
// address that is not empty is enough.
void TdxRichEditHyperlinkDialogForm::UpdateOkButton() {
  TdxHyperlinkFormController& controller = *Controller();
  // A typed bookmark name counts only when the list holds it.
  const bool ok =
      controller.UriType == TdxHyperlinkUriType::Anchor
          ? FBookmark->findText(FBookmark->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) > 0
          : !controller.NavigateUri.empty();
  OkButton()->setEnabled(ok);
}

void TdxRichEditHyperlinkDialogForm::UpdateFormCore() {
  TdxHyperlinkFormController& controller = *Controller();
  FToolTip->setText(ToQString(controller.ToolTip));
  if (controller.UriType == TdxHyperlinkUriType::Anchor) {
    // An anchor that is not in the list gives -1, which empties the box and leaves OK off until a
    // bookmark is chosen.
    FBookmark->setCurrentIndex(
        FBookmark->findText(ToQString(controller.Anchor), Qt::MatchExactly | Qt::MatchCaseSensitive));
    FDocument->setChecked(true);
  } else {
    FWebPage->setChecked(true);
    FAddress->setText(ToQString(controller.NavigateUri));
  }
  // setChecked emits no clicked signal, so the handler that switches the rows does not run and
  // they are switched here.
  ShowLinkKind();
  if (controller.CanChangeDisplayText()) {
    FText->setText(ToQString(controller.TextToDisplay()));
  } else {
    FText->setEnabled(false);
    FText->setText(ResourceText(sdxRichEditHyperlinkDialogSelectionInDocument));
  }
  const auto& frames = TdxHyperlinkFormController::TargetFrames();
  const auto frame = std::find(frames.begin(), frames.end(), controller.Target);
  // The reverse of the target handler: a known frame shows its description, another one its own
  // name. This fires editTextChanged, which that handler ignores while IsUpdating holds.
  FTarget->setEditText(frame != frames.end()
                           ? FTargetDescriptions[static_cast<qsizetype>(frame - frames.begin())]
                           : ToQString(controller.Target));
  UpdateOkButton();
}

bool TdxRichEditHyperlinkDialogForm::OnOk() {
  // The button carries the last verdict of UpdateOkButton, so a confirmation that arrives while it
  // is off applies nothing.
  if (!OkButton()->isEnabled()) return false;
  Controller()->ApplyChanges();
  return true;
}

// TdxHyperlinkFormAdapter

IdxRichEditControl* TdxHyperlinkFormAdapter::CurrentControl() const {
  // A control that was set goes first. Otherwise the search climbs from the focused widget through
  // its parents, since the focus may be in a child of the control.
  if (Control != nullptr) return Control;
  // The commands name no control: the one the user works in has the focus, or is the active
  // window's.
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget())
    if (auto* control = dynamic_cast<TdxCustomRichEditControl*>(widget)) return control;
  if (QWidget* window = QApplication::activeWindow())
    if (auto* control = window->findChild<TdxCustomRichEditControl*>()) return control;
  // Without a control, ShowHyperlinkForm passes on a null piece table and opens the form without a
  // parent.
  return nullptr;
}

bool TdxHyperlinkFormAdapter::ShowHyperlinkForm(const String& ATitle, const TdxHyperlinkInfo& AInfo,
                                                const String& AText, int32_t AStart, int32_t ALength,
                                                TdxHyperlinkFormAnswer& AAnswer) {
  IdxRichEditControl* control = CurrentControl();
  // The form works on this copy through the pointer in the parameters, so AInfo stays as it was
  // and the changes of a cancelled dialog go no further.
  TdxHyperlinkInfo info = AInfo;
  TdxHyperlinkFormControllerParameters parameters;
  parameters.Control = control;
  parameters.HyperlinkInfo = &info;
  parameters.PieceTable = control && control->DocumentModel()
                              ? static_cast<TdxPieceTable*>(control->DocumentModel()->ActivePieceTable())
                              : nullptr;
  parameters.Start = AStart;
  // The end lies one past the last position: start 10 and length 5 give 15, and length 0 gives an
  // empty range.
  parameters.End = AStart + ALength;
  parameters.TextToDisplay = AText;
  const bool confirmed = ShowDialogForm(control, &TdxRichEditFormShowingEvents::OnHyperlinkFormShowing,
                                        parameters, [&](TdxHyperlinkFormControllerParameters& AShown) {
                                          TdxRichEditHyperlinkDialogForm form(
                                              dynamic_cast<QWidget*>(control), AShown,
                                              FUnit ? FUnit() : TdxRichEditDocumentUnit::Document);
                                          // Set after the constructor, so that it replaces the
                                          // title given by ApplyLocalization.
                                          if (!ATitle.empty()) form.setWindowTitle(ToQString(ATitle));
                                          return TdxRichEditDialogForms::Runner()(form) == QDialog::Accepted;
                                        });
  // AAnswer is filled only after acceptance; on cancel the caller's values stay untouched.
  if (!confirmed) return false;
  AAnswer.Info = info;
  AAnswer.HasText = parameters.TextSource();
  AAnswer.Text = parameters.TextToDisplay;
  // A new link over nothing shows its address rather than nothing.
  if (ALength == 0 && AAnswer.Text.empty()) {
    // With no address, a link to the bookmark Intro gets the text "Intro"; with one, it gets what
    // CreateUrl returns. HasText is then true only if this gave some text, and a typed text is not
    // replaced.
    AAnswer.Text = info.NavigateUri().empty() ? info.Anchor() : info.CreateUrl();
    AAnswer.HasText = !AAnswer.Text.empty();
  }
  return true;
}

// TdxRichEditBookmarkDialogForm

std::function<bool(QWidget*, const QString&)>& TdxRichEditBookmarkDialogForm::QuestionHandler() {
  // Replaceable for all forms in the same way as OpenFileHandler. An answer other than Yes counts
  // as No, and so does closing the message box.
  static std::function<bool(QWidget*, const QString&)> handler = [](QWidget* AParent,
                                                                    const QString& AQuestion) {
    return QMessageBox::warning(AParent, QApplication::applicationDisplayName(), AQuestion,
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  return handler;
}

TdxRichEditBookmarkDialogForm::TdxRichEditBookmarkDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                                             TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FName = new QLineEdit(this);
  // A bookmark's name is no word of a language.
  platform::MarkNotSpellChecked(*FName);
  FNameLabel = CreateLabel(this, FName);
  root->addWidget(FNameLabel);
  root->addWidget(FName);
  FList = new QListWidget(this);
  root->addWidget(FList);
  auto* sort = new QHBoxLayout();
  root->addLayout(sort);
  FSortByLabel = new QLabel(this);
  FSortByName = new QRadioButton(this);
  FSortByLocation = new QRadioButton(this);
  sort->addWidget(FSortByLabel);
  sort->addWidget(FSortByName);
  sort->addWidget(FSortByLocation);
  // Checked before Initialize, because FillList asks this button for the order.
  FSortByName->setChecked(true);
  auto* actions = new QHBoxLayout();
  root->addLayout(actions);
  actions->addStretch(1);
  FDelete = new QPushButton(this);
  FGoTo = new QPushButton(this);
  for (QPushButton* button : {FDelete, FGoTo}) {
    // In a dialog an autoDefault button takes Enter while it has the focus; without this, Enter
    // could delete a bookmark or jump to one instead of adding the name.
    button->setAutoDefault(false);
    actions->addWidget(button);
  }
  AddOkCancelButtons(root);
  // Add is the form's OK button with another caption, so its work is done in OnOk.
  FAdd = OkButton();
  FClose = CancelButton();
  SetController(std::make_unique<TdxBookmarkFormController>(AControl));
  Initialize(AControl, AUnit);
}

void TdxRichEditBookmarkDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditBookmarkDialogForm));
  FNameLabel->setText(ResourceText(sdxRichEditBookmarkDialogBookmarkName));
  FSortByLabel->setText(ResourceText(sdxRichEditBookmarkDialogSortBy));
  FSortByName->setText(ResourceText(sdxRichEditBookmarkDialogSortByName));
  FSortByLocation->setText(ResourceText(sdxRichEditBookmarkDialogSortByLocation));
  FDelete->setText(ResourceText(sdxRichEditBookmarkDialogButtonDelete));
  FGoTo->setText(ResourceText(sdxRichEditBookmarkDialogButtonGoTo));
  OkButton()->setText(ResourceText(sdxRichEditBookmarkDialogButtonAdd));
  CancelButton()->setText(ResourceText(sdxRichEditBookmarkDialogButtonCancel));
}

void TdxRichEditBookmarkDialogForm::InitializeForm() {
  // The itemClicked signal comes from the user's click alone, so rows made current by code do not
  // write to the name box this way.
  connect(FList, &QListWidget::itemClicked, this, [this] { ListClicked(); });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] {
    // Go To is on only with a bookmark selected, as UpdateButtons sees to it, so the pointer
    // passed here is not null. The form stays open.
    if (FGoTo->isEnabled()) Controller()->SelectBookmark(SelectedBookmark());
  });
  for (QRadioButton* button : {FSortByName, FSortByLocation})
    connect(button, &QRadioButton::clicked, this, [this] { FillList(); });
  connect(FName, &QLineEdit::textChanged, this, [this](const QString& AText) {
    // Stands before the guard, so that Add follows the name also when the form itself changes it.
    FAdd->setEnabled(TdxBookmarkFormController::ValidateName(FromQString(AText)));
    if (IsUpdating()) return;
    // A whole name selects its entry; a start scrolls to the first entry it begins, selecting none.
    const QList<QListWidgetItem*> exact = FList->findItems(AText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!exact.isEmpty()) {
      FList->setCurrentItem(exact.first());
    } else {
      FList->setCurrentItem(nullptr);
      // Unlike the search for a whole name, this one ignores case: "int" brings Intro to the top.
      // As no entry is current then, UpdateButtons turns Delete and Go To off until the name is
      // complete.
      const QList<QListWidgetItem*> starts = FList->findItems(AText, Qt::MatchStartsWith);
      if (!AText.isEmpty() && !starts.isEmpty())
        FList->scrollToItem(starts.first(), QAbstractItemView::PositionAtTop);
    }
    UpdateButtons();
  });
  connect(FDelete, &QPushButton::clicked, this, [this] {
    Controller()->DeleteBookmark(SelectedBookmark());
    // Until the list is filled again its current item still holds the pointer of the deleted
    // bookmark, so nothing may follow that pointer before this call.
    UpdateForm();
    FName->setFocus();
  });
  connect(FGoTo, &QPushButton::clicked, this, [this] { Controller()->SelectBookmark(SelectedBookmark()); });
}

// FillList stores each TdxBookmark* as a void*, and the cast here must name the same type. The
// items do not own the bookmarks: clearing the list deletes none of them.
TdxBookmark* TdxRichEditBookmarkDialogForm::SelectedBookmark() const {
  const QListWidgetItem* item = FList->currentItem();
  return item ? static_cast<TdxBookmark*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// Fills the list again in the chosen order and finds the former selection by its pointer. If there
// was none, the controller's current bookmark is selected instead, and ListClicked puts its name
// in the box.
void TdxRichEditBookmarkDialogForm::FillList() {
  // After a delete this can still be the pointer of the removed bookmark. It is only compared
  // here; it matches no entry, so nothing is selected and UpdateFormCore empties the name box.
  TdxBookmark* selected = SelectedBookmark();
  const QSignalBlocker blocker(FList);
  FList->clear();
  const std::vector<TdxBookmark*> bookmarks = FSortByName->isChecked()
                                                  ? Controller()->GetBookmarksSortedByName(false)
                                                  : Controller()->GetBookmarksSortedByLocation(false);
  QListWidgetItem* reselect = nullptr;
  // Asked for only when nothing was selected, so that changing the sort order does not move the
  // selection.
  TdxBookmark* current = selected ? nullptr : Controller()->GetCurrentBookmark();
  for (TdxBookmark* bookmark : bookmarks) {
    auto* item = new QListWidgetItem(ToQString(bookmark->Name()), FList);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(bookmark)));
    if (bookmark == selected || bookmark == current) reselect = item;
  }
  FList->setCurrentItem(reselect);
  if (reselect == nullptr) FList->clearSelection();
  if (current != nullptr && reselect != nullptr) ListClicked();
  UpdateButtons();
}

void TdxRichEditBookmarkDialogForm::ListClicked() {
  TdxBookmark* bookmark = SelectedBookmark();
  {
    // Unblocked, the name handler would search the list for the text just taken from it. The
    // blocked signal would also have updated Add, so that is done below.
    const QSignalBlocker blocker(FName);
    FName->setText(bookmark ? ToQString(bookmark->Name()) : QString());
  }
  FAdd->setEnabled(TdxBookmarkFormController::ValidateName(FromQString(FName->text())));
  // FillList can call this before the form is on screen; the focus is moved only once it is
  // visible.
  if (isVisible()) FName->setFocus();
  UpdateButtons();
}

void TdxRichEditBookmarkDialogForm::UpdateButtons() {
  TdxBookmark* bookmark = SelectedBookmark();
  FDelete->setEnabled(bookmark != nullptr);
  // The null test comes first, so CanSelectBookmark is asked only about a selected bookmark.
  FGoTo->setEnabled(bookmark != nullptr && Controller()->CanSelectBookmark(bookmark));
}

void TdxRichEditBookmarkDialogForm::UpdateFormCore() {
  // Goes first because it settles the selection from which the name is taken.
  FillList();
  TdxBookmark* bookmark = SelectedBookmark();
  FName->setText(bookmark ? ToQString(bookmark->Name()) : QString());
  // Not left to the name handler: setText emits nothing when the text stays the same, as with an
  // empty name in a new form, and Add would keep its earlier state.
  FAdd->setEnabled(TdxBookmarkFormController::ValidateName(FromQString(FName->text())));
}

bool TdxRichEditBookmarkDialogForm::OnOk() {
  // Add is on only for a name that ValidateName accepts, so a refused name creates nothing and the
  // method reports failure.
  if (!FAdd->isEnabled()) return false;
  // Answering No still closes the dialog, with nothing made.
  Controller()->CreateBookmark(FromQString(FName->text()), [this](const String& AQuestion) {
    // An empty handler answers No.
    return QuestionHandler() && QuestionHandler()(this, ToQString(AQuestion));
  });
  return true;
}

// Brings the row next to the current one into view without making it current. With no current row,
// currentRow is -1: a turn down gives row 0, and a turn up gives -2, which the range test drops,
// as it does a step past the last row.
void TdxRichEditBookmarkDialogForm::wheelEvent(QWheelEvent* AEvent) {
  const int row = FList->currentRow() + (AEvent->angleDelta().y() < 0 ? 1 : -1);
  if (row >= 0 && row < FList->count()) FList->scrollToItem(FList->item(row));
  AEvent->accept();
}
