/*
 * Runs the protect, unprotect and encrypt commands against a control, with a scripted password
 * query standing in for the form. The fixture installs two handlers: one records what each query
 * asked and replies from Answer and Keep, the other collects the messages. A test sets the reply,
 * runs a command and then reads the document model and the records. The last test calls the check
 * for a newly typed password directly and needs no control.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/ProtectionCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/formats/DocumentFormatSettings.h"

namespace {

class TdxProtectionCommandsTest : public TdxDialogControllerTest {
 protected:
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    Control->SetRtfText(u"{\\rtf1 abc\\par}");
    PasswordQueryHandler() = [this](TdxPasswordQueryParameters& AParameters) {
      Asked.push_back(AParameters.Kind);
      Captions.push_back(AParameters.Caption);
      ShownPasswords.push_back(AParameters.Password);
      CouldKeep.push_back(AParameters.CanKeepCurrent);
      // An unset Answer plays Cancel. The query is recorded before this check, so a cancelled one
      // is counted too.
      if (!Answer) return false;
      AParameters.Password = *Answer;
      AParameters.KeepCurrent = Keep;
      return true;
    };
    ProtectionMessageHandler() = [this](IdxRichEditControl*, const String& AText) {
      Messages.push_back(AText);
    };
  }
  void TearDown() override {
    // Both handlers capture this fixture, so they are cleared before it goes away; a later query
    // would otherwise call into a destroyed object.
    PasswordQueryHandler() = nullptr;
    ProtectionMessageHandler() = nullptr;
    TdxDialogControllerTest::TearDown();
  }
  template <typename TCommand>
  bool Enabled() {
    TCommand command(&Window);
    IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return state->Enabled();
  }
  template <typename TCommand>
  void Run() {
    TCommand command(&Window);
    command.Execute();
  }

  std::optional<String> Answer;
  bool Keep = false;
  std::vector<TdxPasswordQueryKind> Asked;
  std::vector<String> Captions, ShownPasswords, Messages;
  std::vector<bool> CouldKeep;
};

TEST_F(TdxProtectionCommandsTest, ProtectThenUnprotectWithTheRightPasswordOnly) {
  EXPECT_TRUE(Enabled<TdxProtectDocumentCommand>());
  EXPECT_FALSE(Enabled<TdxUnprotectDocumentCommand>());
  Answer = u"secret";
  Run<TdxProtectDocumentCommand>();
  EXPECT_TRUE(Model().IsDocumentProtectionEnabled());
  EXPECT_EQ(Captions.back(), u"Start Enforcing Protection");
  EXPECT_FALSE(Enabled<TdxProtectDocumentCommand>());
  EXPECT_TRUE(Enabled<TdxUnprotectDocumentCommand>());
  Answer = u"wrong";
  Run<TdxUnprotectDocumentCommand>();
  EXPECT_EQ(Messages, std::vector<String>{u"The password is incorrect!"});
  EXPECT_TRUE(Model().IsDocumentProtectionEnabled());
  EXPECT_EQ(Asked.back(), TdxPasswordQueryKind::Existing);
  EXPECT_EQ(Captions.back(), u"Unprotect Document");
  Answer.reset();  // Cancel
  Run<TdxUnprotectDocumentCommand>();
  EXPECT_TRUE(Model().IsDocumentProtectionEnabled());
  // Still the one message from the wrong password: cancelling is silent.
  EXPECT_EQ(Messages.size(), 1u);
  Answer = u"secret";
  Run<TdxUnprotectDocumentCommand>();
  EXPECT_FALSE(Model().IsDocumentProtectionEnabled());
  for (const String& shown : ShownPasswords) EXPECT_TRUE(shown.empty()) << "no field is filled in";
}

TEST_F(TdxProtectionCommandsTest, AProtectionWithoutAPasswordGoesWithoutAQuestion) {
  // An Answer that holds an empty string is OK pressed on an empty field, unlike an unset Answer,
  // which cancels.
  Answer = String();
  Run<TdxProtectDocumentCommand>();
  ASSERT_TRUE(Model().IsDocumentProtectionEnabled());
  // Protecting asks for a password itself, so the unprotect step is measured against the count
  // from here.
  const size_t asked = Asked.size();
  Run<TdxUnprotectDocumentCommand>();
  EXPECT_FALSE(Model().IsDocumentProtectionEnabled());
  EXPECT_EQ(Asked.size(), asked);
}

TEST_F(TdxProtectionCommandsTest, EncryptOffersToKeepTheCurrentPasswordWithoutShowingIt) {
  TdxDocumentEncryptionProperties& encryption = TdxDocumentFormatSettings::Of(Model()).EncryptionProperties();
  Answer = u"first";
  Run<TdxEncryptDocumentCommand>();
  EXPECT_EQ(encryption.Password(), u"first");
  // The document has no password yet, so there is nothing to keep.
  EXPECT_EQ(CouldKeep.back(), false);
  // Again: the field is empty, keeping is offered; kept, the password stays.
  Answer = String();
  Keep = true;
  Run<TdxEncryptDocumentCommand>();
  EXPECT_TRUE(CouldKeep.back());
  EXPECT_TRUE(ShownPasswords.back().empty());
  EXPECT_EQ(encryption.Password(), u"first");
  // Not kept, an empty password saves the document plain.
  Keep = false;
  Run<TdxEncryptDocumentCommand>();
  EXPECT_FALSE(encryption.IsEncrypted());
  EXPECT_EQ(Captions.back(), u"Encrypt File Contents");
}

TEST(TdxPasswordValidationTest, ANewPasswordIsTypedTheSameTwice) {
  // The mismatch text is compared in English, so the locale is held for the length of the test.
  const TdxLocaleScope english(0);
  EXPECT_EQ(ValidateNewPassword(u"a", u"a"), std::nullopt);
  EXPECT_EQ(ValidateNewPassword(u"", u""), std::nullopt);
  EXPECT_EQ(ValidateNewPassword(u"a", u"b"), String(u"The passwords do not match."));
}

}  // namespace
