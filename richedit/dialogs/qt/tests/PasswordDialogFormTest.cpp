/*
 * Runs the password form through the protect, unprotect and encrypt commands, and the small input
 * box through RichEditInputQuery. One form class serves all three commands, so the tests check
 * which of its controls each command shows as well as the outcome. Callbacks fill in and close the
 * forms, and the checks after them read the warnings, the protection state or the stored password.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/ProtectionCommands.h"
#include "richedit/dialogs/qt/PasswordDialogForm.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/formats/DocumentFormatSettings.h"

namespace {

using TdxPasswordDialogFormTest = TdxDialogFormTestBase;

TEST_F(TdxPasswordDialogFormTest, NewPasswordsMustMatchAndAWrongOneIsReported) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  EXPECT_TRUE(RunWith(TdxProtectDocumentCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxQueryPasswordForm&>(AForm);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Start Enforcing Protection"));
    EXPECT_TRUE(form.RepeatEdit()->isVisibleTo(&form));
    EXPECT_FALSE(form.KeepCurrentBox()->isVisibleTo(&form));
    form.PasswordEdit()->setText(QStringLiteral("one"));
    form.RepeatEdit()->setText(QStringLiteral("two"));
    // The first OK meets different passwords and must leave the form open for a correction, so the
    // second OK works on the same form.
    form.OkButton()->click();
    EXPECT_TRUE(form.isVisible());
    form.RepeatEdit()->setText(QStringLiteral("one"));
    form.OkButton()->click();
  }));
  // Comparing the whole list also proves that the second, matching attempt added no warning.
  EXPECT_EQ(Warnings, std::vector<String>{u"The passwords do not match."});
  EXPECT_TRUE(Model().IsDocumentProtectionEnabled());
  // The locale stays in force until the end of the test, so the unprotect run below reports in
  // Russian while the run above did not.
  const TdxLocaleScope russian(1049);
  // A wrong password still counts as a completed dialog, so the result is true. The refusal shows
  // in the warning and in the protection that remains.
  EXPECT_TRUE(RunWith(TdxUnprotectDocumentCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxQueryPasswordForm&>(AForm);
    EXPECT_FALSE(form.RepeatEdit()->isVisibleTo(&form));
    form.PasswordEdit()->setText(QStringLiteral("two"));
    form.OkButton()->click();
  }));
  EXPECT_EQ(Warnings.back(), u"Указан неверный пароль.");
  EXPECT_TRUE(Model().IsDocumentProtectionEnabled());
}

TEST_F(TdxPasswordDialogFormTest, EncryptionKeepsTheCurrentPasswordUnseen) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  // This is a reference to the document's own settings, so it shows what each of the two runs
  // stores.
  TdxDocumentEncryptionProperties& encryption = TdxDocumentFormatSettings::Of(Model()).EncryptionProperties();
  encryption.SetPassword(u"stored");
  EXPECT_TRUE(RunWith(TdxEncryptDocumentCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxQueryPasswordForm&>(AForm);
    EXPECT_TRUE(form.KeepCurrentBox()->isVisibleTo(&form));
    EXPECT_TRUE(form.KeepCurrentBox()->isChecked());
    EXPECT_TRUE(form.PasswordEdit()->text().isEmpty()) << "the stored password is never shown";
    // While the keep box is checked the edit is empty and disabled, and OK must not take that
    // empty text as the new password.
    EXPECT_FALSE(form.PasswordEdit()->isEnabled());
    form.OkButton()->click();
  }));
  EXPECT_EQ(encryption.Password(), u"stored");
  EXPECT_TRUE(RunWith(TdxEncryptDocumentCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxQueryPasswordForm&>(AForm);
    form.KeepCurrentBox()->click();
    form.PasswordEdit()->setText(QStringLiteral("fresh"));
    form.RepeatEdit()->setText(QStringLiteral("fresh"));
    form.OkButton()->click();
  }));
  EXPECT_EQ(encryption.Password(), u"fresh");
}

TEST_F(TdxPasswordDialogFormTest, TheInputBoxGivesItsTextOrLeavesTheValue) {
  String value = u"default";
  // Cancelling must return false and leave the caller's string as it was.
  TdxRichEditDialogForms::Runner() = [](QDialog& AForm) {
    AForm.reject();
    return int(QDialog::Rejected);
  };
  EXPECT_FALSE(RichEditInputQuery(Window.get(), u"Add", u"Name:", value));
  EXPECT_EQ(value, u"default");
  TdxRichEditDialogForms::Runner() = [](QDialog& AForm) {
    // Accepting a cleared box is a valid answer. The caller must use the return value, not the
    // text, to tell it from a cancel.
    AForm.findChild<QLineEdit*>()->clear();
    static_cast<TdxRichEditCustomDialogForm&>(AForm).OkButton()->click();
    return AForm.result();
  };
  EXPECT_TRUE(RichEditInputQuery(Window.get(), u"Add", u"Name:", value));
  EXPECT_EQ(value, u"");
}

}  // namespace
