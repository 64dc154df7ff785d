/*
 * Tests the modeless find and replace form: how it is filled from the selection and history,
 * searching and replacing, pattern menus, keyboard use and the commands that open it. Most tests
 * open the form through the control, act on its widgets and then read the selection, the text or
 * the collected messages. Search history, the last window position and the message handlers are
 * shared by all forms, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/core/FormatSettings.h"
#include "platform/testing/LocaleScope.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/SearchFormController.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/SearchTextDialogForm.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/dialogs/qt/tests/FormKeyboardSupport.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SearchContext.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/view/Command.h"
#include "richedit/view/CommandUIState.h"

namespace {

using Page = TdxSearchFormActivePage;

// Collects the form's messages in lists instead of showing them, and gives the tests helpers to
// set and read the selection and to open the form on a page.
class TdxSearchTextDialogFormTest : public TdxDialogFormTestBase {
 protected:
  void SetUp() override {
    TdxDialogFormTestBase::SetUp();
    // Without these resets, words searched for or a window moved in an earlier test would decide
    // what a new form shows and where it opens.
    TdxSearchHistory::SearchStrings().clear();
    TdxSearchHistory::ReplaceStrings().clear();
    TdxRichEditSearchTextDialogForm::LastPosition() = QPoint(INT_MIN, INT_MIN);
    // The handlers capture this fixture, so each SetUp has to install them anew for its own lists.
    TdxSearchHelper::InformationHandler() = [this](const QString& AText) { Informations << AText; };
    TdxSearchHelper::QuestionHandler() = [this](const QString& AText) {
      Questions << AText;
      // Every question is answered with false, so no message box can block a test.
      return false;
    };
    TdxSearchHelper::ErrorHandler() = [this](const QString& AText) { Errors << AText; };
  }
  void Select(int32_t AStart, int32_t AEnd) {
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(AStart);
    selection->SetEnd(AEnd);
  }
  // The normalized bounds put the smaller position first, so the result does not depend on the
  // direction in which the selection was made.
  std::pair<int32_t, int32_t> Selected() const {
    const TdxSelection& selection = *static_cast<TdxSelection*>(Model().Selection());
    return {selection.NormalizedStart(), selection.NormalizedEnd()};
  }
  // The control's search form after its Find or Replace operation.
  TdxRichEditSearchTextDialogForm* Open(Page APage) {
    if (APage == Page::Find)
      Control->ShowFindForm();
    else
      Control->ShowReplaceForm();
    QApplication::processEvents();
    // Gives null when the control holds no search form. The activation that follows is needed for
    // the tests that send keys, as focus works only in the active window.
    auto* form = dynamic_cast<TdxRichEditSearchTextDialogForm*>(Control->SearchForm());
    if (form != nullptr) {
      QApplication::setActiveWindow(form);
      form->activateWindow();
      QApplication::processEvents();
    }
    return form;
  }

  QStringList Informations, Questions, Errors;
};

// One selected word is taken as the text to look for. A longer selection is not: the text then
// comes from the history and the direction is set to Down.
TEST_F(TdxSearchTextDialogFormTest, OneSelectedWordFillsBothBoxesTwoSetDown) {
  Load(u"{\\rtf1 one two three\\par}", 4, 7);
  TdxRichEditSearchTextDialogForm* form = Open(Page::Find);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Find and Replace"));
  EXPECT_EQ(form->ActivePage(), Page::Find);
  for (const Page page : {Page::Find, Page::Replace}) {
    EXPECT_EQ(form->SearchBox(page)->currentText(), QStringLiteral("two"));
    EXPECT_EQ(form->DirectionBox(page)->currentIndex(), 0);
  }
  EXPECT_FALSE(form->ReplaceNextButton()->isVisible());
  // Replace on the open form: the same window, its Replace page.
  EXPECT_EQ(Open(Page::Replace), form);
  EXPECT_EQ(form->ActivePage(), Page::Replace);
  EXPECT_TRUE(form->ReplaceAllButton()->isVisible());
  form->close();
  QApplication::processEvents();
  EXPECT_EQ(Control->SearchForm(), nullptr) << "a closed form is freed";

  // The history keeps its newest entry last, while the boxes list the newest first. With {older,
  // newest} the first item shown is therefore "newest".
  TdxSearchHistory::SearchStrings() = {u"older", u"newest"};
  // The range 0 to 7 covers "one two", which is more than a single word.
  Select(0, 7);
  form = Open(Page::Find);
  ASSERT_NE(form, nullptr);
  for (const Page page : {Page::Find, Page::Replace}) {
    EXPECT_EQ(form->SearchBox(page)->currentText(), QStringLiteral("newest"));
    EXPECT_EQ(form->DirectionBox(page)->currentIndex(), static_cast<int>(TdxTextSearchDirection::Down));
    ASSERT_EQ(form->SearchBox(page)->count(), 2);
    EXPECT_EQ(form->SearchBox(page)->itemText(0), QStringLiteral("newest"));
  }
}

TEST_F(TdxSearchTextDialogFormTest, EnterFindsNextAndTheTextJoinsTheHistoryOnce) {
  Load(u"{\\rtf1 Cat cat CAT\\par}", 0, 0);
  TdxRichEditSearchTextDialogForm* form = Open(Page::Find);
  ASSERT_NE(form, nullptr);
  QComboBox* box = form->SearchBox(Page::Find);
  EXPECT_FALSE(form->FindNextButton()->isEnabled()) << "nothing to look for yet";
  box->setFocus();
  Type(QStringLiteral("cat"));
  EXPECT_TRUE(form->FindNextButton()->isEnabled());
  Key(Qt::Key_Return);
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(0, 3)));
  EXPECT_TRUE(form->isVisible()) << "the search window stays open";
  form->MatchCaseBox(Page::Find)->click();
  EXPECT_TRUE(form->MatchCaseBox(Page::Replace)->isChecked()) << "both pages show the options";
  Key(Qt::Key_Return);
  // With match case on, the search goes on from "Cat" at 0 to 3 and accepts "cat" at 4 to 7.
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(4, 7)));
  // The history ignores case when it looks for duplicates, so "CAT" adds nothing beside "cat" even
  // though match case is on.
  box->setEditText(QStringLiteral("CAT"));
  form->FindNextButton()->click();
  EXPECT_EQ(TdxSearchHistory::SearchStrings(), std::vector<String>{u"cat"});
  EXPECT_EQ(form->SearchBox(Page::Replace)->itemText(0), QStringLiteral("cat"));
}

TEST_F(TdxSearchTextDialogFormTest, ReplaceAllReportsItsCountAndUndoesAsOneStep) {
  Load(u"{\\rtf1 cat dog cat cat\\par}", 0, 0);
  const std::string before = CanonicalDocumentDump(*Control->InnerControl());
  TdxRichEditSearchTextDialogForm* form = Open(Page::Replace);
  ASSERT_NE(form, nullptr);
  form->SearchBox(Page::Replace)->setEditText(QStringLiteral("cat"));
  form->ReplaceBox()->setEditText(QStringLiteral("emu"));
  form->ReplaceAllButton()->click();
  QApplication::processEvents();
  // The first 15 characters are exactly the three replaced words and "dog" with their blanks,
  // which leaves the paragraph end out of the comparison.
  EXPECT_EQ(Control->InnerControl()->Text().substr(0, 15), u"emu dog emu emu");
  ASSERT_FALSE(Informations.isEmpty());
  EXPECT_TRUE(Informations.back().contains(QStringLiteral("3 replacements were made.")))
      << Informations.back().toStdString();
  EXPECT_EQ(TdxSearchHistory::ReplaceStrings(), std::vector<String>{u"emu"});
  // A single undo must take back all three replacements, so the replace has to record them as one
  // step.
  Model().History()->Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control->InnerControl()), before);
}

TEST_F(TdxSearchTextDialogFormTest, PatternMenusAppendAtTheEndAndOnlyWithRegularExpressions) {
  Load(u"{\\rtf1 a1 b22\\par}", 0, 0);
  TdxRichEditSearchTextDialogForm* form = Open(Page::Replace);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->SearchPatternButton(Page::Replace)->isEnabled());
  form->RegexBox(Page::Replace)->click();
  EXPECT_TRUE(form->SearchPatternButton(Page::Replace)->isEnabled());
  EXPECT_TRUE(form->ReplacePatternButton()->isEnabled());
  QComboBox* box = form->SearchBox(Page::Replace);
  box->setEditText(QStringLiteral("bd"));
  // The cursor is put between "b" and "d" to prove that the menu ignores it. The pattern goes to
  // the end and gives "bd\w", not "b\wd".
  box->lineEdit()->setCursorPosition(1);
  QAction* word = nullptr;
  QAction* integer = nullptr;
  for (QAction* action : form->SearchPatternMenu()->actions()) {
    // The entries are found by the pattern after the tab, so the test does not depend on their
    // order in the menu.
    if (action->text().endsWith(QStringLiteral("\t\\w"))) word = action;
    if (action->text().endsWith(QStringLiteral("\t\\d"))) integer = action;
  }
  ASSERT_NE(word, nullptr);
  ASSERT_NE(integer, nullptr);
  EXPECT_EQ(word->text(), QStringLiteral("Word character\t\\w"));
  word->trigger();
  EXPECT_EQ(box->currentText(), QStringLiteral("bd\\w"));
  box->setEditText(QStringLiteral("b"));
  integer->trigger();
  form->ReplaceBox()->setEditText(QStringLiteral("<"));
  const QList<QAction*> tagged = form->ReplacePatternMenu()->actions();
  ASSERT_EQ(tagged.size(), 9);
  EXPECT_EQ(tagged[0]->text(), QStringLiteral("Tagged expression 1"));
  // The menu index counts from 0 and the expressions from 1, so the third entry appends $3.
  tagged[2]->trigger();
  EXPECT_EQ(form->ReplaceBox()->currentText(), QStringLiteral("<$3"));
  // "b\d" with regular expressions finds "b2".
  form->FindNextButton()->click();
  // In "a1 b22" the letter b is at 3 and the first 2 at 4, so a match of one digit covers 3 to 5
  // and leaves out the second 2.
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(3, 5)));
}

TEST_F(TdxSearchTextDialogFormTest, ABadPatternShowsItsMessageInRussian) {
  // The locale is set before the form is created, because its captions are checked as well as the
  // error message.
  const TdxLocaleScope russian(1049);
  Load(u"{\\rtf1 a(b\\par}", 0, 0);
  const std::string before = CanonicalDocumentDump(*Control->InnerControl());
  TdxRichEditSearchTextDialogForm* form = Open(Page::Find);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf16(u"Поиск и замена"));
  form->RegexBox(Page::Find)->click();
  // An open group that is never closed is an invalid expression. The document does contain "(", so
  // a plain text search would have found it and reported no error.
  form->SearchBox(Page::Find)->setEditText(QStringLiteral("("));
  form->FindNextButton()->click();
  EXPECT_EQ(Errors, QStringList{QString::fromUtf16(u"Неверное регулярное выражение.")});
  EXPECT_EQ(CanonicalDocumentDump(*Control->InnerControl()), before);
}

TEST_F(TdxSearchTextDialogFormTest, AReadOnlyControlHasNoReplacePage) {
  Load(u"{\\rtf1 abc\\par}", 0, 0);
  Control->SetReadOnly(true);
  TdxRichEditSearchTextDialogForm* form = Open(Page::Replace);
  ASSERT_NE(form, nullptr);
  // Replace was asked for, but the read-only control hides that tab, so the form has to fall back
  // to the Find page.
  EXPECT_FALSE(form->Tabs()->isTabVisible(1));
  EXPECT_EQ(form->ActivePage(), Page::Find);
}

TEST_F(TdxSearchTextDialogFormTest, KeysReachEveryControlEscapeClosesAndTheNextOpensThere) {
  Load(u"{\\rtf1 abc\\par}", 0, 0);
  TdxRichEditSearchTextDialogForm* form = Open(Page::Replace);
  ASSERT_NE(form, nullptr);
  // Find Next is disabled while the box is empty, and disabled controls take no focus. Some text
  // is needed before the expected stops are collected.
  form->SearchBox(Page::Replace)->setEditText(QStringLiteral("abc"));
  const std::set<QWidget*> stops = TabStops(*form);
  FocusTarget(*stops.begin())->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
    const std::vector<QWidget*> cycle = FocusCycle(backwards);
    const std::set<QWidget*> visited(cycle.begin(), cycle.end());
    // Equal sizes rule out a control visited twice, and the set comparison below rules out one
    // that is missed or unexpected.
    EXPECT_EQ(visited.size(), cycle.size()) << "a control is reached twice";
    EXPECT_EQ(visited, stops);
  }
  // The labels' accelerators reach their boxes.
  form->FindNextButton()->setFocus();
  Key(Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(FocusedControl(), form->ReplaceBox());
  form->move(40, 30);
  // The position is read back from the window, since the system may place it somewhere other than
  // the point asked for.
  const QPoint moved = form->pos();
  form->ReplaceBox()->setFocus();
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(Control->SearchForm(), nullptr);
  // The form opens on the other page this time, so the remembered position belongs to the window
  // and not to a page.
  form = Open(Page::Find);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->pos(), moved);
}

TEST_F(TdxSearchTextDialogFormTest, CtrlFAndTheCommandsOpenTheirPages) {
  Load(u"{\\rtf1 abc\\par}", 0, 0);
  Control->setFocus();
  // The key goes to the control itself, so the test covers the keyboard binding as well as the
  // form.
  QTest::keyClick(Control, Qt::Key_F, Qt::ControlModifier);
  QApplication::processEvents();
  auto* form = dynamic_cast<TdxRichEditSearchTextDialogForm*>(Control->SearchForm());
  ASSERT_NE(form, nullptr) << "Ctrl+F opens no search form";
  EXPECT_EQ(form->ActivePage(), Page::Find);
  const std::unique_ptr<TdxControlCommand> replace =
      Control->InnerControl()->CreateCommand(TdxRichEditCommandId::Replace);
  ASSERT_NE(replace, nullptr);
  replace->Execute();
  QApplication::processEvents();
  // Executing the command while the form is open must switch the page of that same window and not
  // create a second one.
  EXPECT_EQ(Control->SearchForm(), form);
  EXPECT_EQ(form->ActivePage(), Page::Replace);
  Control->SetReadOnly(true);
  const IdxCommandUIStatePtr state = replace->CreateDefaultCommandUIState();
  replace->UpdateUIState(*state);
  EXPECT_FALSE(state->Enabled());
  const std::unique_ptr<TdxControlCommand> find =
      Control->InnerControl()->CreateCommand(TdxRichEditCommandId::Find);
  // The state object is reused and comes in disabled from the Replace command. Finding it enabled
  // proves that the Find command sets the value itself in a read-only control.
  find->UpdateUIState(*state);
  EXPECT_TRUE(state->Enabled());
}

}  // namespace
