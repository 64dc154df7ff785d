/*
 * Runs the modeless find and replace window on top of a controller that holds the search text, the
 * replacement and the options. Edits on either page go to the controller at once, and showing the
 * window or switching tabs writes its values back into the active page, so both pages work on one
 * query. The action buttons first record changed texts in the program-wide history and then call
 * the controller. Messages go through replaceable static handlers, and the last window position is
 * static too, so it outlives each form.
 */
#include "richedit/dialogs/qt/SearchTextDialogForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

#include "richedit/dialogs/DialogTexts.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// A text at the top of a box's list, once.
void MoveToTop(QComboBox* ABox, const QString& AText) {
  // Removing and inserting items can alter the edit text. It is saved here and restored at the
  // end, with signals blocked so that the change handlers don't take this for typing.
  const QString current = ABox->currentText();
  const QSignalBlocker blocker(ABox);
  // MatchFixedString ignores case: in a list of "abc" and "word", storing "Word" finds index 1,
  // removes "word" and puts "Word" on top. A match at index 0 leaves the list as it is.
  const int index = ABox->findText(AText, Qt::MatchFixedString);
  if (index == 0) return;
  if (index > 0) ABox->removeItem(index);
  ABox->insertItem(0, AText);
  // No list item stays current, so the box holds just the text put back on the next line.
  ABox->setCurrentIndex(-1);
  ABox->setEditText(current);
}

// Equal text is left alone, since setting it again would reset the caret, the selection and the
// undo history of the edit.
void SetBoxText(QComboBox* ABox, const QString& AText) {
  if (ABox->currentText() != AText) ABox->setEditText(AText);
}

}  // namespace

// TdxSearchHelper

std::function<void(const QString&)>& TdxSearchHelper::InformationHandler() {
  // Created on the first call and returned by reference, so assigning to the result replaces the
  // handler for the whole program. The other two handlers work the same way.
  static std::function<void(const QString&)> handler = [](const QString& AText) {
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), AText);
  };
  return handler;
}

std::function<bool(const QString&)>& TdxSearchHelper::QuestionHandler() {
  static std::function<bool(const QString&)> handler = [](const QString& AText) {
    return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(), AText,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  return handler;
}

std::function<void(const QString&)>& TdxSearchHelper::ErrorHandler() {
  static std::function<void(const QString&)> handler = [](const QString& AText) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), AText);
  };
  return handler;
}

void TdxSearchHelper::ShowInformation(const String& AText) {
  // An empty handler silences the message.
  if (InformationHandler()) InformationHandler()(ToQString(AText));
}

bool TdxSearchHelper::ShowQuestion(const String& AText) {
  // With an empty handler the answer is no.
  return QuestionHandler() && QuestionHandler()(ToQString(AText));
}

void TdxSearchHelper::ShowError(const String& AText) {
  if (ErrorHandler()) ErrorHandler()(ToQString(AText));
}

// TdxRichEditSearchTextDialogForm

QPoint& TdxRichEditSearchTextDialogForm::LastPosition() {
  // INT_MIN in both coordinates marks that no position has been remembered yet; InitializeForm
  // then centres the window.
  static QPoint position(INT_MIN, INT_MIN);
  return position;
}

TdxRichEditSearchTextDialogForm::TdxRichEditSearchTextDialogForm(QWidget* AOwner,
                                                                 IdxRichEditControl* AControl,
                                                                 TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  setModal(false);
  auto* root = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  root->addWidget(FTabs);
  // The order is fixed: index 0 is Find and index 1 is Replace, and ActivePage, SetActivePage and
  // showEvent rely on it. The titles stay empty until ApplyLocalization.
  FTabs->addTab(CreatePage(FFind, false), QString());
  FTabs->addTab(CreatePage(FReplace, true), QString());
  auto* buttons = new QHBoxLayout();
  root->addLayout(buttons);
  buttons->addStretch(1);
  FReplaceNext = new QPushButton(this);
  FReplaceAll = new QPushButton(this);
  FFindNext = new QPushButton(this);
  FCancel = new QPushButton(this);
  for (QPushButton* button : {FReplaceNext, FReplaceAll, FFindNext, FCancel}) {
    // With auto-default off for all four, Enter goes to Find Next, the one default button set
    // below.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  FFindNext->setDefault(true);
  FSearchMenu = new QMenu(this);
  FReplaceMenu = new QMenu(this);
  // Initialize comes last, as the overridden steps need the widgets, the menus and the controller.
  SetController(
      std::make_unique<TdxSearchFormController>(AControl, std::make_unique<TdxSearchHelper>(AControl)));
  Initialize(AControl, AUnit);
}

TdxRichEditSearchTextDialogForm::~TdxRichEditSearchTextDialogForm() {
  // The children signal while the base tears them down (the tabs change page): this part of the
  // form is gone by then.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

// Fills APage with the widgets of one tab, using a running row number. On the Find page the search
// box takes row 0, the direction row 1 and the check boxes rows 2 to 4; on the Replace page the
// replacement box takes row 1 and pushes the rest down by one. The row after the last check box
// takes the spare height.
QWidget* TdxRichEditSearchTextDialogForm::CreatePage(TPage& APage, bool AReplace) {
  auto* page = new QWidget(FTabs);
  auto* grid = new QGridLayout(page);
  int row = 0;
  // The parameters are references to pointers, so the same code can fill the fields of a page or
  // the form's own replacement fields.
  auto addBox = [&](QComboBox*& ABox, QLabel*& ALabel, QToolButton*& AButton) {
    ABox = new QComboBox(page);
    ABox->setEditable(true);
    // Enter must not add the typed text to the list; StoreSearchString and StoreReplaceString do
    // that.
    ABox->setInsertPolicy(QComboBox::NoInsert);
    ABox->setMinimumWidth(300);
    ALabel = CreateLabel(page, ABox);
    AButton = new QToolButton(page);
    AButton->setText(QStringLiteral("…"));
    // A click on the button leaves the keyboard focus in the edit box.
    AButton->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(ALabel, row, 0);
    grid->addWidget(ABox, row, 1, 1, 3);
    grid->addWidget(AButton, row, 4);
    ++row;
  };
  addBox(APage.Search, APage.SearchLabel, APage.Pattern);
  if (AReplace) addBox(FReplaceString, FReplaceStringLabel, FReplacePatternButton);
  APage.Direction = new QComboBox(page);
  APage.DirectionLabel = CreateLabel(page, APage.Direction);
  grid->addWidget(APage.DirectionLabel, row, 0);
  grid->addWidget(APage.Direction, row, 1);
  ++row;
  APage.MatchCase = new QCheckBox(page);
  APage.WholeWord = new QCheckBox(page);
  APage.Regex = new QCheckBox(page);
  for (QCheckBox* box : {APage.MatchCase, APage.WholeWord, APage.Regex}) grid->addWidget(box, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);
  return page;
}

const TdxRichEditSearchTextDialogForm::TPage& TdxRichEditSearchTextDialogForm::Page(
    TdxSearchFormActivePage APage) const {
  return APage == TdxSearchFormActivePage::Replace ? FReplace : FFind;
}

QComboBox* TdxRichEditSearchTextDialogForm::SearchBox(TdxSearchFormActivePage APage) const {
  return Page(APage).Search;
}
QComboBox* TdxRichEditSearchTextDialogForm::DirectionBox(TdxSearchFormActivePage APage) const {
  return Page(APage).Direction;
}
QCheckBox* TdxRichEditSearchTextDialogForm::MatchCaseBox(TdxSearchFormActivePage APage) const {
  return Page(APage).MatchCase;
}
QCheckBox* TdxRichEditSearchTextDialogForm::WholeWordBox(TdxSearchFormActivePage APage) const {
  return Page(APage).WholeWord;
}
QCheckBox* TdxRichEditSearchTextDialogForm::RegexBox(TdxSearchFormActivePage APage) const {
  return Page(APage).Regex;
}
QToolButton* TdxRichEditSearchTextDialogForm::SearchPatternButton(TdxSearchFormActivePage APage) const {
  return Page(APage).Pattern;
}

TdxSearchFormActivePage TdxRichEditSearchTextDialogForm::ActivePage() const {
  return FTabs->currentIndex() == 1 ? TdxSearchFormActivePage::Replace : TdxSearchFormActivePage::Find;
}

// A request for Replace falls back to Find when that tab is hidden, as showEvent does for a
// read-only control.
void TdxRichEditSearchTextDialogForm::SetActivePage(TdxSearchFormActivePage AValue) {
  if (AValue == TdxSearchFormActivePage::Replace && !FTabs->isTabVisible(1))
    AValue = TdxSearchFormActivePage::Find;
  FTabs->setCurrentIndex(AValue == TdxSearchFormActivePage::Replace ? 1 : 0);
  // Setting the index that is already current emits no signal, so the refresh is called here as
  // well. Before the window is visible, showEvent takes care of it.
  if (isVisible()) UpdateActivePageControls();
}

void TdxRichEditSearchTextDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditSearchTextDialogForm));
  FReplaceNext->setText(ResourceText(sdxRichEditSearchTextDialogButtonReplaceNext));
  FReplaceAll->setText(ResourceText(sdxRichEditSearchTextDialogButtonReplaceAll));
  FFindNext->setText(ResourceText(sdxRichEditSearchTextDialogButtonFindNext));
  FCancel->setText(ResourceText(sdxRichEditDialogButtonCancel));
  FTabs->setTabText(0, ResourceText(sdxRichEditSearchTextDialogFind));
  FTabs->setTabText(1, ResourceText(sdxRichEditSearchTextDialogReplace));
  for (TPage* page : {&FFind, &FReplace}) {
    page->SearchLabel->setText(ResourceText(sdxRichEditSearchTextDialogSearchString));
    page->DirectionLabel->setText(ResourceText(sdxRichEditSearchTextDialogDirection));
    page->MatchCase->setText(ResourceText(sdxRichEditSearchTextDialogMatchCase));
    page->WholeWord->setText(ResourceText(sdxRichEditSearchTextDialogFindWholeWord));
    page->Regex->setText(ResourceText(sdxRichEditSearchTextDialogRegex));
    // The item index is cast to TdxTextSearchDirection when it is read, so the items must stay in
    // the order of that enum.
    page->Direction->clear();
    for (const platform::ResourceString* text :
         {&sdxRichEditSearchTextDialogDirectionAll, &sdxRichEditSearchTextDialogDirectionDown,
          &sdxRichEditSearchTextDialogDirectionUp})
      page->Direction->addItem(ResourceText(*text));
    page->Direction->setCurrentIndex(0);
  }
  FReplaceStringLabel->setText(ResourceText(sdxRichEditSearchTextDialogRplReplaceString));
}

void TdxRichEditSearchTextDialogForm::BuildPatternMenus() {
  struct TItem {
    const platform::ResourceString* Text;
    const char16_t* Piece;
  };
  // An entry with a null Text becomes a separator; the others pair a caption with the regex piece
  // they append.
  const TItem items[] = {
      {&sdxRichEditSearchTextDialogAnySingleCharacter, u"."},
      {&sdxRichEditSearchTextDialogZeroOrMore, u"*"},
      {&sdxRichEditSearchTextDialogOneOrMore, u"+"},
      {&sdxRichEditSearchTextDialogBeginningOfLine, u"^"},
      {nullptr, nullptr},
      {&sdxRichEditSearchTextDialogEndOfLine, u"$"},
      {&sdxRichEditSearchTextDialogBeginningOfWord, u"\\b"},
      {&sdxRichEditSearchTextDialogAnyOneCharacterInTheSet, u"[ ]"},
      {nullptr, nullptr},
      {&sdxRichEditSearchTextDialogAnyOneCharacterNotInTheSet, u"[^]"},
      {&sdxRichEditSearchTextDialogOr, u"|"},
      {&sdxRichEditSearchTextDialogEscapeSpecialCharacter, u"\\"},
      {&sdxRichEditSearchTextDialogTagExpression, u"( )"},
      {&sdxRichEditSearchTextDialogWordCharacter, u"\\w"},
      {nullptr, nullptr},
      {&sdxRichEditSearchTextDialogSpaceOrTab, u"\\s"},
      {&sdxRichEditSearchTextDialogInteger, u"\\d"},
  };
  // A piece is appended at the end of the box, wherever its caret is.
  const auto append = [](QComboBox* ABox, const QString& APiece) {
    // The new text raises editTextChanged, so it reaches the controller just as typed text does.
    ABox->setEditText(ABox->currentText() + APiece);
    if (QLineEdit* edit = ABox->lineEdit()) edit->setCursorPosition(edit->text().size());
  };
  for (const TItem& item : items) {
    if (item.Text == nullptr) {
      FSearchMenu->addSeparator();
      continue;
    }
    const QString piece = QString::fromUtf16(item.Piece);
    // A menu shows what follows the tab character in its shortcut column, which here displays the
    // piece itself.
    QAction* action = FSearchMenu->addAction(ResourceText(*item.Text) + QLatin1Char('\t') + piece);
    // One menu serves both pages, so the target box is looked up when the item is chosen, not when
    // the menu is built.
    connect(action, &QAction::triggered, this,
            [this, append, piece] { append(Page(ActivePage()).Search, piece); });
  }
  // References to tagged groups: the third item appends "$3" to the replacement text.
  for (int i = 1; i <= 9; ++i) {
    QAction* action = FReplaceMenu->addAction(ResourceText(sdxRichEditSearchTextDialogTaggedExpression) +
                                              QLatin1Char(' ') + QString::number(i));
    const QString piece = QStringLiteral("$%1").arg(i);
    connect(action, &QAction::triggered, this, [this, append, piece] { append(FReplaceString, piece); });
  }
}

// Places the window, fills the menus and history lists, and connects the signals last, so that
// filling the boxes doesn't run the change handlers.
void TdxRichEditSearchTextDialogForm::InitializeForm() {
  // From here on the window's position is meaningful, and RememberLocation may store it.
  FKeepLocation = true;
  const QPoint last = LastPosition();
  if (last.x() == INT_MIN && last.y() == INT_MIN) {
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // The size must be settled before centring. With the main window's centre at (500, 400) and a
    // form of 400 by 200, rect().center() is (199, 99) and the form moves to (301, 301).
    adjustSize();
    if (main != nullptr) move(main->geometry().center() - rect().center());
  } else {
    move(last);
  }
  BuildPatternMenus();
  const std::vector<String>& searches = TdxSearchHistory::SearchStrings();
  // The newest entry is at the back of the history, so walking backwards puts it on top: "a", "b"
  // is listed as "b", "a".
  for (auto it = searches.rbegin(); it != searches.rend(); ++it)
    for (QComboBox* box : {FFind.Search, FReplace.Search}) box->addItem(ToQString(*it));
  const std::vector<String>& replaces = TdxSearchHistory::ReplaceStrings();
  for (auto it = replaces.rbegin(); it != replaces.rend(); ++it) FReplaceString->addItem(ToQString(*it));

  for (TPage* page : {&FFind, &FReplace}) {
    connect(page->Search, &QComboBox::editTextChanged, this, [this](const QString& AText) {
      const String text = FromQString(AText);
      // Text that the controller already holds is not an edit. This keeps the copying between
      // pages in UpdateActivePageControls from marking the search text as changed.
      if (text == Controller()->SearchString) return;
      Controller()->SearchString = text;
      UpdateActionsState();
      FIsSearchStringChange = true;
    });
    connect(page->Direction, &QComboBox::currentIndexChanged, this, [this, page](int AIndex) {
      // Ignores the index -1 of an emptied box, and changes to the box of the page that is not
      // active.
      if (AIndex >= 0 && page == &Page(ActivePage()))
        Controller()->SetDirection(static_cast<TdxTextSearchDirection>(AIndex));
    });
    for (QCheckBox* box : {page->MatchCase, page->WholeWord, page->Regex})
      connect(box, &QCheckBox::clicked, this, [this, page] { OptionsChanged(*page); });
    connect(page->Pattern, &QToolButton::clicked, this, [this, page] {
      if (!Controller()->RegularExpression) return;
      FSearchMenu->popup(page->Search->mapToGlobal(QPoint(page->Search->width(), 0)));
    });
  }
  connect(FReplaceString, &QComboBox::editTextChanged, this, [this](const QString& AText) {
    Controller()->ReplaceString = FromQString(AText);
    FIsReplaceStringChange = true;
  });
  connect(FReplacePatternButton, &QToolButton::clicked, this, [this] {
    if (!Controller()->RegularExpression) return;
    FReplaceMenu->popup(FReplaceString->mapToGlobal(QPoint(FReplaceString->width(), 0)));
  });
  connect(FTabs, &QTabWidget::currentChanged, this, [this] {
    const bool replace = ActivePage() == TdxSearchFormActivePage::Replace;
    FReplaceNext->setVisible(replace);
    FReplaceAll->setVisible(replace);
    if (isVisible()) UpdateActivePageControls();
  });
  // The form starts on the Find page, and no currentChanged arrives for a tab that is already
  // current, so the replace buttons are hidden here.
  FReplaceNext->setVisible(false);
  FReplaceAll->setVisible(false);
  connect(FFindNext, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(FReplaceNext, &QPushButton::clicked, this, [this] { ReplaceNext(); });
  connect(FReplaceAll, &QPushButton::clicked, this, [this] { ReplaceAllClicked(); });
  connect(FCancel, &QPushButton::clicked, this, [this] { close(); });
}

// Chooses the starting texts: a search string taken from the selection if the controller offers
// one, otherwise the newest one in the history, or nothing when that is empty.
void TdxRichEditSearchTextDialogForm::UpdateFormCore() {
  TdxSearchFormController& controller = *Controller();
  if (const std::optional<String> word = controller.TryGetSearchStringFromSelection()) {
    for (QComboBox* box : {FFind.Search, FReplace.Search}) box->setEditText(ToQString(*word));
  } else {
    const std::vector<String>& history = TdxSearchHistory::SearchStrings();
    const QString newest = history.empty() ? QString() : ToQString(history.back());
    for (QComboBox* box : {FFind.Search, FReplace.Search}) box->setEditText(newest);
    const TdxDocumentModel* model = Control() ? Control()->DocumentModel() : nullptr;
    // There is selected text, but it gave no search string: both pages then start with the
    // direction Down.
    if (model != nullptr && !model->GetSelectionText().empty())
      for (QComboBox* box : {FFind.Direction, FReplace.Direction})
        box->setCurrentIndex(static_cast<int>(TdxTextSearchDirection::Down));
  }
  // The boxes' change handlers are quiet while the form updates: the texts go in here.
  controller.SearchString = FromQString(FFind.Search->currentText());
  const std::vector<String>& replaces = TdxSearchHistory::ReplaceStrings();
  FReplaceString->setEditText(replaces.empty() ? QString() : ToQString(replaces.back()));
  controller.ReplaceString = FromQString(FReplaceString->currentText());
  // currentIndex is -1 when no item is current; the cast needs a valid index, so the first
  // direction is used then.
  controller.SetDirection(static_cast<TdxTextSearchDirection>(std::max(FFind.Direction->currentIndex(), 0)));
  UpdateActionsState();
}

void TdxRichEditSearchTextDialogForm::showEvent(QShowEvent* AEvent) {
  TdxRichEditCustomDialogForm::showEvent(AEvent);
  if (Control() != nullptr && Control()->ReadOnly()) {
    // A read-only control gets no Replace tab. The tab is hidden before the refresh below, which
    // works on the page that is active by then.
    FTabs->setTabVisible(1, false);
    FTabs->setCurrentIndex(0);
  }
  UpdateActivePageControls();
}

// Brings the active page in line with the controller. Texts and options are copied from the
// controller to the widgets, but the direction goes the other way: each page keeps its own choice,
// and the active page's choice becomes the controller's.
void TdxRichEditSearchTextDialogForm::UpdateActivePageControls() {
  TdxSearchFormController& controller = *Controller();
  const TPage& page = Page(ActivePage());
  page.Search->setFocus();
  SetBoxText(page.Search, ToQString(controller.SearchString));
  if (ActivePage() == TdxSearchFormActivePage::Replace)
    SetBoxText(FReplaceString, ToQString(controller.ReplaceString));
  controller.SetDirection(static_cast<TdxTextSearchDirection>(std::max(page.Direction->currentIndex(), 0)));
  for (const TPage* each : {&FFind, &FReplace}) {
    each->MatchCase->setChecked(controller.CaseSensitive);
    each->WholeWord->setChecked(controller.FindWholeWord);
    each->Regex->setChecked(controller.RegularExpression);
  }
  UpdateRegexButtons(controller.RegularExpression);
  // Comes after the text is set, which would clear the selection. With everything selected, typing
  // replaces the old search text.
  if (QLineEdit* edit = page.Search->lineEdit()) edit->selectAll();
}

// Without a search text none of the three actions can be pressed; their handlers test for it again
// before they act.
void TdxRichEditSearchTextDialogForm::UpdateActionsState() {
  const bool any = !Controller()->SearchString.empty();
  for (QPushButton* button : {FFindNext, FReplaceNext, FReplaceAll}) button->setEnabled(any);
}

void TdxRichEditSearchTextDialogForm::UpdateRegexButtons(bool AOn) {
  for (QToolButton* button : {FFind.Pattern, FReplace.Pattern, FReplacePatternButton})
    button->setEnabled(AOn);
}

// Takes the options from the page that was clicked and copies them to the controller and the other
// page, so the check boxes of the two pages agree.
void TdxRichEditSearchTextDialogForm::OptionsChanged(const TPage& ASource) {
  TdxSearchFormController& controller = *Controller();
  controller.CaseSensitive = ASource.MatchCase->isChecked();
  controller.FindWholeWord = ASource.WholeWord->isChecked();
  controller.RegularExpression = ASource.Regex->isChecked();
  // The other page shows the same options.
  const TPage& other = &ASource == &FFind ? FReplace : FFind;
  other.MatchCase->setChecked(controller.CaseSensitive);
  other.WholeWord->setChecked(controller.FindWholeWord);
  other.Regex->setChecked(controller.RegularExpression);
  UpdateRegexButtons(controller.RegularExpression);
}

// Does nothing until the text has been edited since the last call, so repeated searches for one
// text leave the history alone. The lists of both pages are updated only when Add reports success.
void TdxRichEditSearchTextDialogForm::StoreSearchString() {
  if (!FIsSearchStringChange) return;
  const String text = Controller()->SearchString;
  if (TdxSearchHistory::Add(TdxSearchHistory::SearchStrings(), text))
    for (QComboBox* box : {FFind.Search, FReplace.Search}) MoveToTop(box, ToQString(text));
  FIsSearchStringChange = false;
}

void TdxRichEditSearchTextDialogForm::StoreReplaceString() {
  if (!FIsReplaceStringChange) return;
  const String text = Controller()->ReplaceString;
  // An empty replacement is valid for replacing but is not kept in the history.
  if (!text.empty() && TdxSearchHistory::Add(TdxSearchHistory::ReplaceStrings(), text))
    MoveToTop(FReplaceString, ToQString(text));
  FIsReplaceStringChange = false;
}

void TdxRichEditSearchTextDialogForm::FindNext() {
  if (Controller()->SearchString.empty()) return;
  // The text is recorded before the search runs, so it enters the history even if nothing is
  // found.
  StoreSearchString();
  Controller()->Find();
}

void TdxRichEditSearchTextDialogForm::ReplaceNext() {
  if (Controller()->SearchString.empty()) return;
  StoreSearchString();
  StoreReplaceString();
  Controller()->Replace();
  // With the focus on Find Next, the space bar searches on instead of replacing again.
  FFindNext->setFocus();
}

void TdxRichEditSearchTextDialogForm::ReplaceAllClicked() {
  if (Controller()->SearchString.empty()) return;
  StoreSearchString();
  StoreReplaceString();
  Controller()->ReplaceAll();
}

void TdxRichEditSearchTextDialogForm::RememberLocation() {
  // Until InitializeForm has placed the window, its position is not worth keeping.
  if (FKeepLocation) LastPosition() = pos();
}

// The Cancel button arrives here through close(). The position is read before the base handles the
// event, while the form certainly still exists.
void TdxRichEditSearchTextDialogForm::closeEvent(QCloseEvent* AEvent) {
  RememberLocation();
  TdxRichEditCustomDialogForm::closeEvent(AEvent);
}

void TdxRichEditSearchTextDialogForm::done(int AResult) {
  // Escape and Cancel close the window, which frees it.
  RememberLocation();
  TdxRichEditCustomDialogForm::done(AResult);
  // The base call ends the dialog with its result, and close() then ends the window itself. The
  // position was stored first, so nothing after this needs the form.
  close();
}
