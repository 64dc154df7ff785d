// The spelling in the fields of the window's dialogs, as the program's one checker runs it: a
// font's name is no word to check (the Font and Symbol dialogs, the ribbon's box), and a link's
// text and tip keep the case they are typed in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <filesystem>
#include <functional>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoSpelling.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/control/qt/FontNameComboBox.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/FontDialogForm.h"
#include "richedit/dialogs/qt/LinkDialogForms.h"
#include "richedit/dialogs/qt/SymbolDialogForm.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/qt/SpellCheckerEditorsManager.h"

namespace {

const ::testing::Environment* const DialogFieldSpellingApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

class TDialogFieldSpellingTest : public TVellumoWindowTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/share/hunspell/ru_RU.dic"))
      GTEST_SKIP() << "hunspell-ru is not installed";
    TVellumoWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Drain();
    TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker();
    ASSERT_NE(checker, nullptr) << "the window made no spell checker";
    Manager = dynamic_cast<TdxSpellCheckerQtEditorsManager*>(checker->EditorsManager());
    ASSERT_NE(Manager, nullptr) << "the window's fields have no editors manager";
  }
  static void Drain() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      platform::UiThreadQueue::Default().Drain();
    }
  }
  // Runs the editor's command whose form AInspect looks at while it is shown, then closes it.
  void WithForm(TdxRichEditCommandId ACommand, const std::function<void(QDialog&)>& AInspect) {
    bool shown = false;
    const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
      shown = true;
      AForm.show();
      Drain();
      AInspect(AForm);
      return int(QDialog::Rejected);
    });
    Editor().setFocus();
    // A word typed first, as a user has something written where a dialog opens.
    if (VellumoDocumentText(Model()).empty()) {
      TypeInto(Editor(), QStringLiteral("Текст"));
      Editor().FlushPendingTextInput();
    }
    Editor().InnerControl()->CreateCommand(ACommand)->Execute();
    EXPECT_TRUE(shown) << "no form opened";
  }
  // Gives AField the focus, as a click would, and types AText into it key by key.
  void TypeInto(QWidget& AField, const QString& AText) {
    AField.setFocus();
    Drain();
    for (const QChar ch : AText) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&AField, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&AField, &release);
    }
    Drain();
  }

  TdxSpellCheckerQtEditorsManager* Manager = nullptr;
};

// The font's name is left alone where the fields around it are checked: "Calibri" gets no mark.
TEST_F(TDialogFieldSpellingTest, AFontsNameIsNotSpellChecked) {
  WithForm(TdxRichEditCommandId::ShowFontForm, [&](QDialog& AForm) {
    auto* form = dynamic_cast<TdxRichEditFontDialogForm*>(&AForm);
    ASSERT_NE(form, nullptr);
    TypeInto(*form->FontStyleEdit(), QStringLiteral(""));
    EXPECT_EQ(Manager->Edit(), form->FontStyleEdit()) << "the dialog's other fields are checked";
    TypeInto(*form->FontNameEdit(), QStringLiteral("Calibri"));
    EXPECT_EQ(Manager->Edit(), nullptr) << "the font's name is checked";
  });
  WithForm(TdxRichEditCommandId::ShowSymbolForm, [&](QDialog& AForm) {
    auto* form = dynamic_cast<TdxRichEditSymbolDialogForm*>(&AForm);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->FontBox()->lineEdit(), nullptr);
    TypeInto(*form->FontBox(), QStringLiteral("Calibri"));
    EXPECT_EQ(Manager->Edit(), nullptr) << "the font's name is checked";
  });
  // The ribbon's font box too.
  TypeInto(Form->FontNameBox(), QStringLiteral("Calibri"));
  EXPECT_EQ(Manager->Edit(), nullptr);
}

// "сайт. компании" typed into the link's tip and text stays as typed (the fields are still
// checked as they are typed), where another field of the program gets its sentence capitals.
TEST_F(TDialogFieldSpellingTest, ALinksTextAndTipKeepTheCaseTheyAreTypedIn) {
  const QString typed = QStringLiteral("сайт. компании ");
  WithForm(TdxRichEditCommandId::ShowHyperlinkForm, [&](QDialog& AForm) {
    auto* form = dynamic_cast<TdxRichEditHyperlinkDialogForm*>(&AForm);
    ASSERT_NE(form, nullptr);
    for (QLineEdit* field : {form->ToolTipEdit(), form->TextEdit()}) {
      field->clear();
      TypeInto(*field, typed);
      EXPECT_EQ(Manager->Edit(), field) << "the field is not checked as it is typed";
      EXPECT_EQ(field->text().toStdString(), typed.toStdString());
    }
  });
  // A field of the program that is auto-corrected, for comparison: the bookmark form's list of
  // names has none, so a line edit of a window of the program's own.
  QDialog other;
  auto* field = new QLineEdit(&other);
  other.show();
  TypeInto(*field, typed);
  EXPECT_EQ(field->text().toStdString(), "Сайт. Компании ");
}

}  // namespace
