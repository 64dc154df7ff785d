/*
 * Puts a Qt face on the spelling controllers: the sentence and change-to dialogs of a check, the
 * message boxes, and the forms for options, exceptions and the custom dictionary. Decisions stay
 * in the controllers: a handler passes the user's input to its controller, then ShowState copies
 * the controller's state back into the widgets. That copying makes some widgets emit their change
 * signals, so several forms raise FShowing meanwhile and their handlers return early. The two
 * check dialogs need Initialize to succeed before they run and close themselves once their
 * controller reports Finished. The settings forms collect changes in their controllers and hand
 * them over in done() when accepted.
 */
#include "richedit/spelling/qt/SpellingForms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/TextFieldMarks.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// The length is passed along, so the text needs no terminator and is not cut at a zero character
// inside it.
QString FormText(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
QString FormText(const platform::ResourceString& AText) { return FormText(SpellingText(AText)); }
// Both sides hold UTF-16, so size() counts code units as the target does: a character outside the
// basic plane counts as two and stays whole.
String FromFormText(const QString& AText) {
  return String(reinterpret_cast<const Char*>(AText.utf16()), AText.size());
}

}  // namespace

// The mark is what the editors manager looks for through IsSpellCheckingDisabled before it binds a
// focused edit. Without it, the edits in these dialogs would themselves get underlines and
// auto-correct, and a replacement typed on purpose could be changed.
TfmSpellCheckerBaseForm::TfmSpellCheckerBaseForm(QWidget* AParent) : QDialog(AParent) {
  platform::MarkNotSpellChecked(*this);
  // Masks out just the "?" title bar button and keeps the other flags. Qt hides a visible window
  // when its flags change, so this belongs here, before the dialog is shown.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// Static, so that the editors manager can ask it about a widget that has nothing to do with these
// forms.
bool TfmSpellCheckerBaseForm::IsSpellCheckingDisabled(const QWidget* AWidget) {
  return platform::IsMarkedNotSpellChecked(AWidget);
}

// --- sentence spelling form -------------------------------------------------------------------

TfmSpellCheckerWordForm::TfmSpellCheckerWordForm(TdxSpellCheckerWordCheckMode& AMode,
                                                 IdxSpellCheckerDialogs* ADialogs, QWidget* AParent)
    : TfmSpellCheckerBaseForm(AParent), FController(AMode, ADialogs) {
  setWindowTitle(FormText(sdxSpellCheckerSpellingFormCaption));
  FMisspelledLabel = new QLabel(this);
  FMisspelledText = new QTextEdit(this);
  // Pasted text loses its formatting, which leaves the red bold mark of ShowState as the only
  // styling. The controller receives the sentence as plain text anyway.
  FMisspelledText->setAcceptRichText(false);
  FMisspelledText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FSuggestions = new QListWidget(this);
  FIgnore = new QPushButton(FormText(sdxSpellCheckerIgnoreButton), this);
  FUndoEdit = new QPushButton(FormText(sdxSpellCheckerUndoEditButton), this);
  FIgnoreAll = new QPushButton(FormText(sdxSpellCheckerIgnoreAllButton), this);
  FAdd = new QPushButton(FormText(sdxSpellCheckerAddButton), this);
  // The two change buttons get no caption here because it varies with the controller's state;
  // ShowState sets it, so the form must not be shown before Initialize has run.
  FChange = new QPushButton(this);
  FChangeAll = new QPushButton(this);
  FUndo = new QPushButton(FormText(sdxSpellCheckerUndoButton), this);
  FCancel = new QPushButton(FormText(sdxSpellCheckerCancelButton), this);
  FOptions = new QPushButton(FormText(sdxSpellCheckerOptionsButton), this);
  auto* suggestionsLabel = new QLabel(FormText(sdxSpellCheckerSuggestions), this);
  suggestionsLabel->setBuddy(FSuggestions);

  auto* grid = new QGridLayout(this);
  grid->addWidget(FMisspelledLabel, 0, 0);
  // The text covers rows 1 to 3, which places the three button rows beside it. Ignore and Undo
  // Edit share cell (1, 1) on purpose: ShowState makes exactly one of them visible.
  grid->addWidget(FMisspelledText, 1, 0, 3, 1);
  grid->addWidget(FIgnore, 1, 1);
  grid->addWidget(FUndoEdit, 1, 1);
  grid->addWidget(FIgnoreAll, 2, 1);
  grid->addWidget(FAdd, 3, 1);
  grid->addWidget(suggestionsLabel, 4, 0);
  grid->addWidget(FSuggestions, 5, 0, 2, 1);
  grid->addWidget(FChange, 5, 1);
  grid->addWidget(FChangeAll, 6, 1);
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(FOptions);
  bottom->addStretch();
  bottom->addWidget(FUndo);
  bottom->addWidget(FCancel);
  grid->addLayout(bottom, 7, 0, 1, 2);

  // A callable member rather than a direct call, so the options dialog can be swapped for another
  // or left out; the click handler tests it for being empty.
  ShowSpellingOptions = [this] {
    TfmSpellCheckerSpellingOptionsForm options(FController.SpellChecker(), this);
    options.exec();
  };
  // OptionsChanged runs however the options dialog was closed, since its Apply button can have
  // changed the options before a Cancel. The new options may leave nothing to show, hence
  // AfterCommand with its test for the end.
  connect(FOptions, &QPushButton::clicked, this, [this] {
    if (ShowSpellingOptions) ShowSpellingOptions();
    FController.OptionsChanged();
    AfterCommand();
  });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FIgnore, &QPushButton::clicked, this, [this] {
    FController.Ignore();
    AfterCommand();
  });
  connect(FIgnoreAll, &QPushButton::clicked, this, [this] {
    FController.IgnoreAll();
    AfterCommand();
  });
  connect(FAdd, &QPushButton::clicked, this, [this] {
    FController.Add();
    AfterCommand();
  });
  connect(FUndo, &QPushButton::clicked, this, [this] {
    FController.Undo();
    AfterCommand();
  });
  // Leaving the edit goes straight to ShowState, without the test for Finished, so this button
  // does not close the dialog. With Editing off again, ShowState restores the sentence and the
  // suggestions.
  connect(FUndoEdit, &QPushButton::clicked, this, [this] {
    FController.UndoEdit();
    ShowState();
  });
  // When the controller refuses the change, the focus goes to the sentence so that the user can
  // correct it there. AfterCommand runs in both cases, because the state shown may have moved
  // either way.
  connect(FChange, &QPushButton::clicked, this, [this] {
    if (!FController.Change(false)) FMisspelledText->setFocus();
    AfterCommand();
  });
  connect(FChangeAll, &QPushButton::clicked, this, [this] {
    if (!FController.Change(true)) FMisspelledText->setFocus();
    AfterCommand();
  });
  // Clearing and refilling the list in ShowState also changes the current row; without the guard
  // those changes would reach the controller as choices of the user. A real choice only moves the
  // default button, so the sentence and the list are not rebuilt.
  connect(FSuggestions, &QListWidget::currentRowChanged, this, [this](int ARow) {
    if (FShowing) return;
    FController.SelectSuggestion(ARow);
    FChange->setDefault(FController.ChangeIsDefault());
  });
  // The first click of the pair has already made the row current, so the controller knows the
  // suggestion. Going through click() respects the button's state: a disabled Change does nothing.
  connect(FSuggestions, &QListWidget::itemDoubleClicked, this, [this] { FChange->click(); });
  // textChanged also fires for setPlainText and for the formatting in ShowState, so the guard is
  // what separates typing from filling. Without it, showing a new sentence would count as an edit
  // of it.
  connect(FMisspelledText, &QTextEdit::textChanged, this, [this] {
    if (FShowing) return;
    FController.SentenceEdited(FromFormText(FMisspelledText->toPlainText()));
    ShowState();
  });
}

TfmSpellCheckerWordForm::~TfmSpellCheckerWordForm() = default;

// On false the widgets stay unfilled and the caller must not run the dialog; ShowSpellingDialog
// then reports 1 at once.
bool TfmSpellCheckerWordForm::Initialize() {
  if (!FController.Initialize()) return false;
  ShowState();
  return true;
}

// Follows the commands that can complete the check. A finished controller is not asked for a state
// to show; accept() ends exec() with Accepted, which ShowSpellingDialog turns into 1.
void TfmSpellCheckerWordForm::AfterCommand() {
  if (FController.Finished()) {
    accept();
    return;
  }
  ShowState();
}

// Has no early return between raising and dropping FShowing; a return added in between would leave
// the handlers deaf to the user.
void TfmSpellCheckerWordForm::ShowState() {
  FShowing = true;
  FMisspelledLabel->setText(FormText(FController.MisspelledLabel()));
  // While the user edits, the text and the list are left alone. Each keystroke comes through here,
  // and setting the text again would throw the caret and the undo history away.
  if (!FController.Editing()) {
    FMisspelledText->setPlainText(FormText(FController.SentenceText()));
    QTextCursor cursor(FMisspelledText->document());
    // Selects the misspelled word by anchor and caret. With position 4 and length 5, the first
    // call puts both at 4 and the second moves only the caret to 9, so characters 4 to 8 are
    // marked.
    cursor.setPosition(FController.WordPositionInText());
    cursor.setPosition(FController.WordPositionInText() + FController.WordLength(), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(Qt::red);
    format.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(format);
    // Drops the anchor onto the caret, so the word keeps its colour without a selection over it
    // and the caret stands just behind it, at 9 in the example above. Handing the cursor to the
    // edit also scrolls it into view.
    cursor.clearSelection();
    FMisspelledText->setTextCursor(cursor);
    FSuggestions->clear();
    for (const String& suggestion : FController.Suggestions()) FSuggestions->addItem(FormText(suggestion));
    // The rows are filled from the controller in either case, but one is made current only when it
    // says there are real suggestions; otherwise the list is also disabled below.
    if (FController.HasSuggestions()) FSuggestions->setCurrentRow(FController.SelectedSuggestion());
  }
  FSuggestions->setEnabled(FController.HasSuggestions() && FController.SuggestionsEnabled());
  FIgnore->setVisible(!FController.Editing());
  FUndoEdit->setVisible(FController.Editing());
  FChange->setText(FormText(FController.ChangeCaption()));
  FChangeAll->setText(FormText(FController.ChangeAllCaption()));
  FChange->setEnabled(FController.ChangeEnabled());
  FChangeAll->setEnabled(FController.ChangeAllEnabled());
  FIgnoreAll->setEnabled(FController.IgnoreAllEnabled());
  FAdd->setEnabled(FController.AddEnabled());
  FUndo->setEnabled(FController.UndoEnabled());
  // The two calls use opposite values of the same test, so Enter goes to either Change or Ignore.
  FChange->setDefault(FController.ChangeIsDefault());
  FIgnore->setDefault(!FController.ChangeIsDefault());
  FShowing = false;
}

// --- exceptions ---------------------------------------------------------------------------------

TfrmSpellCheckerExceptions::TfrmSpellCheckerExceptions(TdxSpellCheckerAutoCorrectExceptions& AExceptions,
                                                       int32_t ALocalizeIndex, QWidget* AParent)
    : QWidget(AParent), FController(AExceptions, ALocalizeIndex) {
  FCandidate = new QLineEdit(this);
  FList = new QListWidget(this);
  FAdd = new QPushButton(FormText(FController.AddCaption()), this);
  FDelete = new QPushButton(FormText(FController.DeleteCaption()), this);
  FAutoInclude = new QCheckBox(FormText(FController.AutoIncludeCaption()), this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FCandidate, 0, 0);
  grid->addWidget(FList, 1, 0, 3, 1);
  grid->addWidget(FAdd, 0, 1);
  grid->addWidget(FDelete, 1, 1);
  grid->addWidget(FAutoInclude, 4, 0, 1, 2);
  // Set before toggled is connected, so filling the box is not reported to the controller as a
  // change.
  FAutoInclude->setChecked(FController.AutoInclude());
  FCandidate->installEventFilter(this);
  // textEdited reports only what the user types, not setText, so the text that ShowState writes
  // does not come back here and no guard is needed.
  connect(FCandidate, &QLineEdit::textEdited, this, [this](const QString& AText) {
    FController.SetCandidate(FromFormText(AText));
    ShowState();
  });
  // The row number has to be taken before ShowState, whose clear() deletes the item the signal
  // passed in.
  connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) {
    FController.ClickRow(FList->row(AItem));
    ShowState();
  });
  connect(FAdd, &QPushButton::clicked, this, [this] {
    FController.Add();
    ShowState();
  });
  connect(FDelete, &QPushButton::clicked, this, [this] {
    FController.Delete();
    ShowState();
  });
  connect(FAutoInclude, &QCheckBox::toggled, this,
          [this](bool AValue) { FController.SetAutoInclude(AValue); });
  ShowState();
}

// Rebuilds the list from the controller after each command. The blocker silences the list until
// the end of the method, so clearing and selecting send no signals.
void TfrmSpellCheckerExceptions::ShowState() {
  const QSignalBlocker blockList(FList);
  FList->clear();
  for (const String& row : FController.Rows()) FList->addItem(FormText(row));
  FList->setCurrentRow(FController.SelectedRow());
  // The edit is written only when it differs, because setText moves the caret to the end. Typing
  // "x" into "abc" after the "a" gives "axbc" on both sides, so the text is left alone and the
  // caret stays behind the "x".
  if (FromFormText(FCandidate->text()) != FController.Candidate())
    FCandidate->setText(FormText(FController.Candidate()));
  FAdd->setEnabled(FController.AddEnabled());
  FDelete->setEnabled(FController.DeleteEnabled());
}

// Enter in the candidate edit, on the main keys or the keypad, goes to the controller. Returning
// true ends the event here; passed on, it would reach the dialog, press its default OK button and
// close the form in the middle of entering exceptions.
bool TfrmSpellCheckerExceptions::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FCandidate && AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FController.Enter();
      ShowState();
      return true;
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

TfmSpellCheckerAutoCorrectExceptionsForm::TfmSpellCheckerAutoCorrectExceptionsForm(
    TdxSpellCheckerAutoCorrectOptions& AOptions, QWidget* AParent)
    : TfmSpellCheckerBaseForm(AParent) {
  setWindowTitle(FormText(sdxSpellCheckerAutoCorrectExceptionsFormCaption));
  auto* layout = new QVBoxLayout(this);
  auto* firstLetter = new QGroupBox(FormText(sdxSpellCheckerFirstLetterExceptions), this);
  auto* initialCaps = new QGroupBox(FormText(sdxSpellCheckerInitialCapsExceptions), this);
  // Each frame works on its own exception list, so the two groups are edited independently and
  // come together again only in done().
  FFirstLetterExceptionsFrame =
      new TfrmSpellCheckerExceptions(AOptions.FirstLetterExceptions(), 0, firstLetter);
  ConnectFirstLetterExceptionsFrame(FFirstLetterExceptionsFrame->Controller(),
                                    AOptions.FirstLetterExceptions());
  FInitialCapsExceptionsFrame =
      new TfrmSpellCheckerExceptions(AOptions.InitialCapsExceptions(), 1, initialCaps);
  ConnectInitialCapsExceptionsFrame(FInitialCapsExceptionsFrame->Controller());
  (new QVBoxLayout(firstLetter))->addWidget(FFirstLetterExceptionsFrame);
  (new QVBoxLayout(initialCaps))->addWidget(FInitialCapsExceptionsFrame);
  layout->addWidget(firstLetter);
  layout->addWidget(initialCaps);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton(FormText(sdxSpellCheckerOkButton), this);
  auto* close = new QPushButton(FormText(sdxSpellCheckerCloseButton), this);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// OK, Close, Escape and the window's close button all end up here, which makes it the one place to
// decide. Only Accepted applies the two lists; any other result leaves their pending changes
// unapplied.
void TfmSpellCheckerAutoCorrectExceptionsForm::done(int AResult) {
  if (AResult == QDialog::Accepted) {
    FFirstLetterExceptionsFrame->Controller().ApplyChanges();
    FInitialCapsExceptionsFrame->Controller().ApplyChanges();
  }
  QDialog::done(AResult);
}

// --- auto-correct options -----------------------------------------------------------------------

TfmSpellCheckerAutoCorrectOptionsForm::TfmSpellCheckerAutoCorrectOptionsForm(
    TdxSpellCheckerAutoCorrectOptions& AOptions, QWidget* AParent)
    : TfmSpellCheckerBaseForm(AParent), FOptions(AOptions), FController(AOptions) {
  setWindowTitle(FormText(sdxSpellCheckerAutoCorrectOptionsFormCaption));
  auto* layout = new QVBoxLayout(this);
  auto* capitalize = new QGroupBox(FormText(sdxSpellCheckerAutoCorrectCapitalize), this);
  FCorrectSentenceCaps = new QCheckBox(FormText(sdxSpellCheckerAutoCorrectCorrectSentenceCaps), capitalize);
  FCorrectInitialCaps = new QCheckBox(FormText(sdxSpellCheckerAutoCorrectCorrectInitialCaps), capitalize);
  FCorrectCapsLock = new QCheckBox(FormText(sdxSpellCheckerAutoCorrectCorrectCapsLock), capitalize);
  FDisableCapsLock = new QCheckBox(FormText(sdxSpellCheckerAutoCorrectDisableCapsLock), capitalize);
  FExceptions = new QPushButton(FormText(sdxSpellCheckerExceptionsButton), capitalize);
  auto* capitalizeLayout = new QGridLayout(capitalize);
  capitalizeLayout->addWidget(FCorrectSentenceCaps, 0, 0);
  capitalizeLayout->addWidget(FExceptions, 0, 1);
  capitalizeLayout->addWidget(FCorrectInitialCaps, 1, 0);
  capitalizeLayout->addWidget(FCorrectCapsLock, 2, 0);
  capitalizeLayout->addWidget(FDisableCapsLock, 3, 0);
  auto* replace = new QGroupBox(FormText(sdxSpellCheckerAutoCorrectReplaceTextAsYouType), this);
  FReplaceTextAsYouType = new QCheckBox(FormText(sdxSpellCheckerActive), replace);
  FAutomaticallyUseSuggestions =
      new QCheckBox(FormText(sdxSpellCheckerAutoCorrectAutomaticallyUseSuggestions), replace);
  FReplace = new QLineEdit(replace);
  FWith = new QLineEdit(replace);
  // A tree used as a flat table of two columns: without root decoration no space is kept for
  // branch arrows, and a click in either column selects the whole pair.
  FReplacements = new QTreeWidget(replace);
  FReplacements->setColumnCount(2);
  FReplacements->setHeaderHidden(true);
  FReplacements->setRootIsDecorated(false);
  FReplacements->setSelectionBehavior(QAbstractItemView::SelectRows);
  FReplacements->header()->setStretchLastSection(true);
  FReplacements->setColumnWidth(0, 81);
  FOperation = new QPushButton(replace);
  FDelete = new QPushButton(FormText(sdxSpellCheckerDeleteButton), replace);
  auto* replaceLabel = new QLabel(FormText(sdxSpellCheckerAutoCorrectReplace), replace);
  auto* withLabel = new QLabel(FormText(sdxSpellCheckerAutoCorrectWith), replace);
  replaceLabel->setBuddy(FReplace);
  withLabel->setBuddy(FWith);
  auto* replaceLayout = new QGridLayout(replace);
  replaceLayout->addWidget(FReplaceTextAsYouType, 0, 0, 1, 2);
  replaceLayout->addWidget(FAutomaticallyUseSuggestions, 1, 0, 1, 2);
  replaceLayout->addWidget(replaceLabel, 2, 0);
  replaceLayout->addWidget(withLabel, 2, 1);
  replaceLayout->addWidget(FReplace, 3, 0);
  replaceLayout->addWidget(FWith, 3, 1);
  replaceLayout->addWidget(FReplacements, 4, 0, 1, 2);
  auto* listButtons = new QHBoxLayout();
  listButtons->addStretch();
  listButtons->addWidget(FOperation);
  listButtons->addWidget(FDelete);
  replaceLayout->addLayout(listButtons, 5, 0, 1, 2);
  layout->addWidget(capitalize);
  layout->addWidget(replace);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton(FormText(sdxSpellCheckerOkButton), this);
  auto* cancel = new QPushButton(FormText(sdxSpellCheckerCancelButton), this);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  const auto& switches = FController.Switches;
  // The check boxes are filled once and have no handlers. They hold the user's choice on their own
  // until done() reads them back, so ShowState does not touch them.
  FCorrectSentenceCaps->setChecked(switches.CorrectSentenceCaps);
  FCorrectInitialCaps->setChecked(switches.CorrectInitialCaps);
  FCorrectCapsLock->setChecked(switches.CorrectCapsLock);
  FDisableCapsLock->setChecked(switches.DisableCapsLock);
  FReplaceTextAsYouType->setChecked(switches.ReplaceTextAsYouType);
  FAutomaticallyUseSuggestions->setChecked(switches.AutomaticallyUseSuggestions);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FReplace, &QLineEdit::textEdited, this, [this](const QString& AText) {
    FController.SetReplaceText(FromFormText(AText));
    ShowState();
  });
  connect(FWith, &QLineEdit::textEdited, this, [this](const QString& AText) {
    FController.SetWithText(FromFormText(AText));
    ShowState();
  });
  // As the rows are all top-level items, the index equals the row in the controller's Rows(). It
  // is read first, since ShowState deletes AItem when it refills the tree.
  connect(FReplacements, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* AItem) {
    FController.ClickRow(FReplacements->indexOfTopLevelItem(AItem));
    ShowState();
  });
  connect(FOperation, &QPushButton::clicked, this, [this] {
    FController.Operation();
    ShowState();
  });
  connect(FDelete, &QPushButton::clicked, this, [this] {
    FController.Delete();
    ShowState();
  });
  // The exceptions form works on the options themselves and not on this form's controller. Its OK
  // applies the lists at once, and a later Cancel here does not take them back.
  connect(FExceptions, &QPushButton::clicked, this, [this] {
    TfmSpellCheckerAutoCorrectExceptionsForm form(FOptions, this);
    form.exec();
  });
  ShowState();
}

// Runs after each keystroke and command, as the rows, the selected row, the button's caption and
// what is enabled can all depend on the two texts.
void TfmSpellCheckerAutoCorrectOptionsForm::ShowState() {
  FShowing = true;
  FReplacements->clear();
  for (const auto& [text, replacement] : FController.Rows())
    FReplacements->addTopLevelItem(new QTreeWidgetItem(QStringList{FormText(text), FormText(replacement)}));
  // A negative row means that no pair is selected; the freshly filled tree then keeps no current
  // item.
  if (FController.SelectedRow() >= 0)
    FReplacements->setCurrentItem(FReplacements->topLevelItem(FController.SelectedRow()));
  // Both edits are compared before they are written, which keeps the caret in place while the user
  // types. They do change when a clicked row or a command gives the controller other texts.
  if (FromFormText(FReplace->text()) != FController.ReplaceText())
    FReplace->setText(FormText(FController.ReplaceText()));
  if (FromFormText(FWith->text()) != FController.WithText()) FWith->setText(FormText(FController.WithText()));
  FOperation->setText(FormText(FController.OperationCaption()));
  FOperation->setEnabled(FController.OperationEnabled());
  FDelete->setEnabled(FController.DeleteEnabled());
  FShowing = false;
}

// The switches must be copied from the check boxes before ApplyChanges, or the values read when
// the form was opened would be applied. When the form is cancelled, neither step happens.
void TfmSpellCheckerAutoCorrectOptionsForm::done(int AResult) {
  if (AResult == QDialog::Accepted) {
    auto& switches = FController.Switches;
    switches.CorrectSentenceCaps = FCorrectSentenceCaps->isChecked();
    switches.CorrectInitialCaps = FCorrectInitialCaps->isChecked();
    switches.CorrectCapsLock = FCorrectCapsLock->isChecked();
    switches.DisableCapsLock = FDisableCapsLock->isChecked();
    switches.ReplaceTextAsYouType = FReplaceTextAsYouType->isChecked();
    switches.AutomaticallyUseSuggestions = FAutomaticallyUseSuggestions->isChecked();
    FController.ApplyChanges();
  }
  QDialog::done(AResult);
}

// --- dialogs ------------------------------------------------------------------------------------

int32_t TdxSpellCheckerQtDialogs::ShowSpellingDialog(TdxSpellCheckerDialogCheckMode& ACheckMode) {
  // The kind of check picks the dialog: a word mode gets the sentence form, any other mode falls
  // through to the change-to form. The result is 1 when the check ran to its end or Initialize had
  // nothing to show, and 2 when the user left the dialog, as reject() makes exec() return
  // something other than Accepted.
  if (auto* wordMode = dynamic_cast<TdxSpellCheckerWordCheckMode*>(&ACheckMode)) {
    TfmSpellCheckerWordForm form(*wordMode, this);
    if (!form.Initialize()) return 1;
    return form.exec() == QDialog::Accepted ? 1 : 2;
  }
  TfmSpellCheckerOutlookForm form(ACheckMode, this);
  if (!form.Initialize()) return 1;
  return form.exec() == QDialog::Accepted ? 1 : 2;
}

// Modal: the call returns only after the user has closed the box.
void TdxSpellCheckerQtDialogs::ShowMessage(const String& AText) {
  QMessageBox::information(nullptr, FormText(sdxSpellCheckerSpellingFormCaption), FormText(AText));
}

// Only a click on Yes gives true; dismissing the box in another way counts as No.
bool TdxSpellCheckerQtDialogs::AskYesNo(const String& AText) {
  return QMessageBox::question(nullptr, FormText(sdxSpellCheckerSpellingFormCaption), FormText(AText),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// --- custom dictionary form ------------------------------------------------------------------------

TfmCustomDictionaryForm::TfmCustomDictionaryForm(TdxUserSpellCheckerDictionary& ADictionary, QWidget* AParent)
    : TfmSpellCheckerBaseForm(AParent), FController(ADictionary) {
  setWindowTitle(FormText(sdxSpellCheckerCustomDictionaryFormCaption));
  auto* layout = new QVBoxLayout(this);
  FMemo = new QPlainTextEdit(this);
  // Without wrapping, each line of the text takes one row on the screen, so a long entry cannot
  // look like two.
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Filled before textChanged is connected, so loading the dictionary is not passed to the
  // controller as an edit and the OK button starts in the state the controller gives it.
  FMemo->setPlainText(FormText(FController.Text()));
  layout->addWidget(FMemo);
  auto* buttons = new QHBoxLayout();
  FOk = new QPushButton(FormText(sdxSpellCheckerOkButton), this);
  auto* cancel = new QPushButton(FormText(sdxSpellCheckerCancelButton), this);
  FOk->setDefault(true);
  FOk->setEnabled(FController.OkEnabled());
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // The whole text goes to the controller at each change, which lets it decide anew whether OK
  // makes sense.
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
    FController.SetText(FromFormText(FMemo->toPlainText()));
    FOk->setEnabled(FController.OkEnabled());
  });
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The edited text reaches the dictionary only through ApplyChanges, so closing the form in any
// other way drops it.
void TfmCustomDictionaryForm::done(int AResult) {
  if (AResult == QDialog::Accepted) FController.ApplyChanges();
  TfmSpellCheckerBaseForm::done(AResult);
}

// --- spelling options form -------------------------------------------------------------------------

TfmSpellCheckerSpellingOptionsForm::TfmSpellCheckerSpellingOptionsForm(TdxCustomSpellChecker& ASpellChecker,
                                                                       QWidget* AParent)
    : TfmSpellCheckerBaseForm(AParent), FController(ASpellChecker) {
  using TOption = TdxSpellCheckerSpellingOptionsFormController::TOption;
  setWindowTitle(FormText(sdxSpellCheckerSpellingOptionsFormCaption));
  auto* layout = new QVBoxLayout(this);
  auto* general = new QGroupBox(FormText(sdxSpellCheckerSpellingOptionsGeneralOptionsGroupBox), this);
  auto* generalLayout = new QVBoxLayout(general);
  // The option's number is its place in FOptions as well as its place on the form, and ShowState
  // relies on the same numbering. Each handler captures its own option by value, as the loop
  // variable is gone when the box is clicked.
  for (int32_t i = 0; i < TdxSpellCheckerSpellingOptionsFormController::OptionCount; ++i) {
    const auto option = static_cast<TOption>(i);
    FOptions[i] =
        new QCheckBox(FormText(TdxSpellCheckerSpellingOptionsFormController::OptionCaption(option)), general);
    generalLayout->addWidget(FOptions[i]);
    connect(FOptions[i], &QCheckBox::toggled, this, [this, option](bool AChecked) {
      // toggled fires for setChecked too, so the boxes that ShowState sets would otherwise be
      // written back as choices of the user.
      if (FShowing) return;
      FController.SetOption(option, AChecked);
      ShowState();
    });
  }
  layout->addWidget(general);
  auto* international =
      new QGroupBox(FormText(sdxSpellCheckerSpellingOptionsInternationalDictionariesGroupBox), this);
  auto* internationalLayout = new QVBoxLayout(international);
  auto* internationalText =
      new QLabel(FormText(sdxSpellCheckerSpellingOptionsInternationalDictionariesText), international);
  internationalText->setWordWrap(true);
  internationalLayout->addWidget(internationalText);
  internationalLayout->addWidget(new QLabel(FormText(sdxSpellCheckerSpellingLanguage), international));
  FLanguages = new QListWidget(international);
  internationalLayout->addWidget(FLanguages);
  layout->addWidget(international);
  auto* custom = new QGroupBox(FormText(sdxSpellCheckerSpellingOptionsEditCustomDictionaryGroupBox), this);
  auto* customLayout = new QHBoxLayout(custom);
  auto* customText = new QLabel(FormText(sdxSpellCheckerSpellingOptionsEditCustomDictionaryText), custom);
  customText->setWordWrap(true);
  FEdit = new QPushButton(FormText(sdxSpellCheckerEditButton), custom);
  customLayout->addWidget(customText, 1);
  customLayout->addWidget(FEdit);
  layout->addWidget(custom);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton(FormText(sdxSpellCheckerOkButton), this);
  auto* cancel = new QPushButton(FormText(sdxSpellCheckerCancelButton), this);
  FApply = new QPushButton(FormText(sdxSpellCheckerApplylButton), this);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(FApply);
  layout->addLayout(buttons);

  // Must come before Languages() is read, as the rows are made from that list just once and later
  // calls of ShowState only update their check marks.
  FController.Initialize();
  FShowing = true;
  for (const auto& language : FController.Languages()) {
    auto* item = new QListWidgetItem(FormText(language.Description), FLanguages);
    item->setData(Qt::UserRole, static_cast<uint>(language.Language));
    // The flag only permits checking. A list item shows its box once it has a check state, which
    // the call of ShowState below gives it.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  FShowing = false;
  ShowState();

  // itemChanged reports any change of an item, including the check marks set by ShowState, hence
  // the guard. The row serves as the index into the controller's languages, so the list must keep
  // their order and must not be sorted.
  connect(FLanguages, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) {
    if (FShowing) return;
    FController.SetLanguageChecked(FLanguages->row(AItem), AItem->checkState() == Qt::Checked);
    ShowState();
  });
  // Applies without closing; ShowState then lets the controller decide whether Apply stays
  // enabled.
  connect(FApply, &QPushButton::clicked, this, [this] {
    FController.Apply();
    ShowState();
  });
  // Without a custom dictionary the click does nothing. The dictionary form applies its text by
  // its own OK, independently of OK, Apply or Cancel here.
  connect(FEdit, &QPushButton::clicked, this, [this] {
    if (TdxUserSpellCheckerDictionary* dictionary = FController.CustomDictionary()) {
      TfmCustomDictionaryForm form(*dictionary, this);
      form.exec();
    }
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmSpellCheckerSpellingOptionsForm::ShowState() {
  FShowing = true;
  for (int32_t i = 0; i < TdxSpellCheckerSpellingOptionsFormController::OptionCount; ++i)
    FOptions[i]->setChecked(
        FController.Option(static_cast<TdxSpellCheckerSpellingOptionsFormController::TOption>(i)));
  const auto& languages = FController.Languages();
  // Bounded by the shorter of the two, so neither the widget nor the controller's list is read
  // past its end if their lengths differ.
  for (int32_t i = 0; i < FLanguages->count() && i < static_cast<int32_t>(languages.size()); ++i)
    FLanguages->item(i)->setCheckState(languages[static_cast<size_t>(i)].Checked ? Qt::Checked
                                                                                 : Qt::Unchecked);
  FApply->setEnabled(FController.ApplyEnabled());
  FEdit->setEnabled(FController.EditEnabled());
  FShowing = false;
}

// OK does what Apply does and then closes. Cancel only closes: what an earlier Apply has written
// stays.
void TfmSpellCheckerSpellingOptionsForm::done(int AResult) {
  if (AResult == QDialog::Accepted) FController.Apply();
  TfmSpellCheckerBaseForm::done(AResult);
}

// --- change-to spelling form ---------------------------------------------------------------------

TfmSpellCheckerOutlookForm::TfmSpellCheckerOutlookForm(TdxSpellCheckerDialogCheckMode& AMode,
                                                       IdxSpellCheckerDialogs* ADialogs, QWidget* AParent)
    : TfmSpellCheckerBaseForm(AParent), FController(AMode, ADialogs) {
  setWindowTitle(FormText(sdxSpellCheckerSpellingFormCaption));
  FMisspelledLabel = new QLabel(this);
  FMisspelledWord = new QLineEdit(this);
  // Shows the word as it stands in the text; a correction is typed into FChangeTo instead, so both
  // can be compared.
  FMisspelledWord->setReadOnly(true);
  FChangeTo = new QLineEdit(this);
  FSuggestions = new QListWidget(this);
  FIgnore = new QPushButton(FormText(sdxSpellCheckerIgnoreButton), this);
  FIgnoreAll = new QPushButton(FormText(sdxSpellCheckerIgnoreAllButton), this);
  FChange = new QPushButton(this);
  FChangeAll = new QPushButton(this);
  FAdd = new QPushButton(FormText(sdxSpellCheckerAddButton), this);
  FSuggest = new QPushButton(FormText(sdxSpellCheckerSuggestButton), this);
  FUndoLast = new QPushButton(FormText(sdxSpellCheckerUndoLastButton), this);
  FCancel = new QPushButton(FormText(sdxSpellCheckerCancelButton), this);
  FOptions = new QPushButton(FormText(sdxSpellCheckerOptionsButton), this);
  auto* changeToLabel = new QLabel(FormText(sdxSpellCheckerChangeTo), this);
  changeToLabel->setBuddy(FChangeTo);
  auto* suggestionsLabel = new QLabel(FormText(sdxSpellCheckerSuggestions), this);
  suggestionsLabel->setBuddy(FSuggestions);

  auto* grid = new QGridLayout(this);
  grid->addWidget(FMisspelledLabel, 0, 0);
  grid->addWidget(FMisspelledWord, 0, 1);
  grid->addWidget(FIgnore, 0, 2);
  grid->addWidget(FIgnoreAll, 0, 3);
  grid->addWidget(changeToLabel, 1, 0);
  grid->addWidget(FChangeTo, 1, 1);
  grid->addWidget(FChange, 1, 2);
  grid->addWidget(FChangeAll, 1, 3);
  grid->addWidget(suggestionsLabel, 2, 0);
  grid->addWidget(FSuggestions, 2, 1, 3, 1);
  grid->addWidget(FAdd, 2, 2);
  grid->addWidget(FSuggest, 2, 3);
  grid->addWidget(FUndoLast, 3, 2, 1, 2);
  grid->addWidget(FOptions, 4, 2);
  grid->addWidget(FCancel, 4, 3);

  ShowSpellingOptions = [this] {
    TfmSpellCheckerSpellingOptionsForm options(FController.SpellChecker(), this);
    options.exec();
  };
  connect(FOptions, &QPushButton::clicked, this, [this] {
    if (ShowSpellingOptions) ShowSpellingOptions();
    FController.OptionsChanged();
    AfterCommand();
  });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FIgnore, &QPushButton::clicked, this, [this] {
    FController.Ignore();
    AfterCommand();
  });
  connect(FIgnoreAll, &QPushButton::clicked, this, [this] {
    FController.IgnoreAll();
    AfterCommand();
  });
  connect(FAdd, &QPushButton::clicked, this, [this] {
    FController.Add();
    AfterCommand();
  });
  connect(FUndoLast, &QPushButton::clicked, this, [this] {
    FController.UndoLast();
    AfterCommand();
  });
  // Asking for suggestions does not move the check on, so the form is only refreshed and not
  // tested for the end.
  connect(FSuggest, &QPushButton::clicked, this, [this] {
    FController.Suggest();
    ShowState();
  });
  // On a refused change the focus returns to the replacement, ready to be corrected.
  connect(FChange, &QPushButton::clicked, this, [this] {
    if (!FController.Change(false)) FChangeTo->setFocus();
    AfterCommand();
  });
  connect(FChangeAll, &QPushButton::clicked, this, [this] {
    if (!FController.Change(true)) FChangeTo->setFocus();
    AfterCommand();
  });
  connect(FChangeTo, &QLineEdit::textEdited, this, [this](const QString& AText) {
    if (FShowing) return;
    FController.EditChangeTo(FromFormText(AText));
    ShowState();
  });
  // A chosen suggestion goes through the controller and comes back as the ChangeTo text. ShowState
  // refills the list on the way, and the guard keeps the row changes this causes from calling this
  // handler again without end.
  connect(FSuggestions, &QListWidget::currentRowChanged, this, [this](int ARow) {
    if (FShowing) return;
    FController.ClickSuggestion(ARow);
    ShowState();
  });
  connect(FSuggestions, &QListWidget::itemDoubleClicked, this, [this] { FChange->click(); });
}

// Must return true before the form is run; it fills the widgets, including the captions of the
// change buttons, for the first time.
bool TfmSpellCheckerOutlookForm::Initialize() {
  if (!FController.Initialize()) return false;
  ShowState();
  return true;
}

// Called after commands that can use up the last misspelled word; it closes the form then and
// otherwise shows the next state.
void TfmSpellCheckerOutlookForm::AfterCommand() {
  if (FController.Finished()) {
    accept();
    return;
  }
  ShowState();
}

void TfmSpellCheckerOutlookForm::ShowState() {
  FShowing = true;
  FMisspelledLabel->setText(FormText(FController.MisspelledLabel()));
  FMisspelledWord->setText(FormText(FController.Word()));
  const QString changeTo = FormText(FController.ChangeTo());
  // While the user types "hel", the controller holds "hel" too and the edit is left alone with its
  // caret. When a suggestion or a new word brings "hello", the text is replaced and fully
  // selected, so the next key typed overwrites it.
  if (FChangeTo->text() != changeTo) {
    FChangeTo->setText(changeTo);
    FChangeTo->selectAll();
  }
  FSuggestions->clear();
  for (const String& suggestion : FController.Suggestions()) FSuggestions->addItem(FormText(suggestion));
  // The row is restored from the controller, since clear() has lost the list's own selection, even
  // when the user has only just clicked it.
  if (FController.HasSuggestions()) FSuggestions->setCurrentRow(FController.SelectedSuggestion());
  FSuggestions->setEnabled(FController.SuggestionsEnabled());
  FChange->setText(FormText(FController.ChangeCaption()));
  FChangeAll->setText(FormText(FController.ChangeAllCaption()));
  FChange->setDefault(FController.ChangeIsDefault());
  FIgnore->setDefault(!FController.ChangeIsDefault());
  FIgnoreAll->setEnabled(FController.IgnoreAllEnabled());
  FAdd->setEnabled(FController.AddEnabled());
  FSuggest->setEnabled(FController.SuggestEnabled());
  FUndoLast->setEnabled(FController.UndoLastEnabled());
  FShowing = false;
}
