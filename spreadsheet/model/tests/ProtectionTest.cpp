#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

using P = TdxSpreadSheetSheetPermission;

// Counts the change reports of options.
struct ChangeCounter {
  int32_t Count = 0;
  TdxSpreadSheetCustomProtectionOptions::TChangeHandler Handler() {
    return [this](TdxSpreadSheetCustomProtectionOptions&) { ++Count; };
  }
};

class TdxNoOpCommand : public TdxSpreadSheetHistoryCustomCommand {};

}  // namespace

TEST(TdxSpreadSheetStandardProtectionInfo, LegacyKeyOfKnownPasswords) {
  // "ab" by hand: rotate(0) ^ 'b' = 0x0062; rotate(0x0062) = 0x00C4, ^ 'a' = 0x00A5; a last
  // rotation gives 0x014A; ^ length 2 = 0x0148; ^ 0xCE4B = 0xCF03.
  EXPECT_EQ(TdxSpreadSheetStandardProtectionInfo(u"ab").KeyWord(), 0xCF03);
  EXPECT_EQ(TdxSpreadSheetStandardProtectionInfo(u"password").KeyWordAsString(), u"83AF");
  // Sixteen bits cannot tell every pair apart: "nope" and "book" share their key.
  EXPECT_TRUE(TdxSpreadSheetStandardProtectionInfo(u"book").CheckPassword(u"nope"));
}

TEST(TdxSpreadSheetStandardProtectionInfo, ChecksPasswordsAndKeyTexts) {
  TdxSpreadSheetStandardProtectionInfo info(u"secret");
  EXPECT_TRUE(info.CheckPassword(u"secret"));
  EXPECT_FALSE(info.CheckPassword(u"Secret"));

  TdxSpreadSheetStandardProtectionInfo read;
  read.SetKeyWordAsString(u"1A");
  EXPECT_EQ(read.KeyWord(), 0x001A);
  EXPECT_EQ(read.KeyWordAsString(), u"001A");
  read.SetKeyWordAsString(u"CC1A");
  EXPECT_EQ(read.KeyWord(), 0xCC1A);
  read.SetKeyWordAsString(u"83af");
  EXPECT_TRUE(read.CheckPassword(u"password"));
  EXPECT_EQ(read.Password(), u"password");
  EXPECT_THROW(read.SetKeyWordAsString(u"XYZ"), platform::ConvertException);
  EXPECT_EQ(read.KeyWord(), 0x83AF);  // a bad text leaves the key as it was
}

TEST(TdxSpreadSheetStrongProtectionInfo, NewVerifiersAcceptTheirPasswordOnly) {
  TdxSpreadSheetStrongProtectionInfo a(u"pässwörd"), b(u"pässwörd");
  EXPECT_EQ(a.SpinCount(), 10000);
  EXPECT_EQ(a.HashAlgorithm(), TdxHashAlgorithmType::SHA256);
  ASSERT_EQ(a.SaltValue().size(), 64u);
  for (uint8_t byte : a.SaltValue()) EXPECT_NE(byte, 0);
  EXPECT_EQ(a.HashValue().size(), 32u);
  EXPECT_TRUE(a.CheckPassword(u"pässwörd"));
  EXPECT_FALSE(a.CheckPassword(u"passwort"));
  EXPECT_FALSE(a.CheckPassword(u""));
  // Fresh salts from the system's random source give different salts and hashes.
  EXPECT_NE(a.SaltValue(), b.SaltValue());
  EXPECT_NE(a.HashValue(), b.HashValue());
}

TEST(TdxSpreadSheetStrongProtectionInfo, VerifiesAHashReadFromText) {
  // SHA-512 of salt 01 02 03 04 and "pw" in UTF-16LE, then three rounds over the previous hash
  // and the round number as 4 little-endian bytes, computed outside this code base.
  TdxSpreadSheetStrongProtectionInfo info;
  info.SetHashAlgorithm(TdxHashAlgorithmType::SHA512);
  info.SetSpinCount(3);
  info.SetSaltValueAsString(u"AQIDBA==");
  info.SetHashValueAsString(
      u"ffMGnn+VTe/A9NDg2rPRX8yCvwvlMMjT0GFD8OYC05nACUbOOvOhtFMkTEa04NkI2gbOwb89RRiWqMkRz/jmng==");
  EXPECT_TRUE(info.CheckPassword(u"pw"));
  EXPECT_FALSE(info.CheckPassword(u"pW"));
  EXPECT_EQ(info.SaltValueAsString(), u"AQIDBA==");
  info.SetSpinCount(4);
  EXPECT_FALSE(info.CheckPassword(u"pw"));
}

TEST(TdxSpreadSheetStrongProtectionInfo, EmptyOrHostileValuesFromFiles) {
  TdxSpreadSheetStrongProtectionInfo info;
  // Empty attributes are empty values, not a failed load.
  EXPECT_NO_THROW(info.SetHashValueAsString(u""));
  EXPECT_NO_THROW(info.SetSaltValueAsString(u""));
  EXPECT_TRUE(info.HashValue().empty());
  EXPECT_TRUE(info.SaltValue().empty());
  EXPECT_EQ(info.HashValueAsString(), u"");
  EXPECT_FALSE(info.CheckPassword(u""));
  EXPECT_THROW(info.SetHashValueAsString(u"@@@"), platform::ConvertException);

  info.SetHashValueAsString(u"AAAA");
  info.SetSpinCount(TdxSpreadSheetStrongProtectionInfo::MaxSpinCount + 1);
  EXPECT_FALSE(info.CheckPassword(u"x"));  // refused at once instead of hashing for minutes
  info.SetSpinCount(1);
  info.SetHashAlgorithm(TdxHashAlgorithmType::MD2);
  EXPECT_FALSE(info.CheckPassword(u"x"));
}

TEST(TdxSpreadSheetSheetProtectionOptions, DefaultsAndActualPermissions) {
  TdxSpreadSheetSheetProtectionOptions options;
  EXPECT_FALSE(options.Protected());
  EXPECT_TRUE(options.AllowEditContainers());
  EXPECT_TRUE(options.AllowSelectLockedCells());
  EXPECT_TRUE(options.AllowSelectUnlockedCells());
  EXPECT_FALSE(options.AllowSort());
  EXPECT_TRUE(options.ActualAllowSort());  // unprotected: everything is allowed
  options.SetProtected(true);
  EXPECT_FALSE(options.ActualAllowSort());
  EXPECT_TRUE(options.ActualAllowEditContainers());
  options.SetAllowSort(true);
  EXPECT_TRUE(options.ActualAllowSort());
}

TEST(TdxSpreadSheetSheetProtectionOptions, SelectionPermissionsAreCoupled) {
  ChangeCounter changes;
  TdxSpreadSheetSheetProtectionOptions options(changes.Handler());
  options.SetAllowSelectUnlockedCells(false);
  EXPECT_FALSE(options.AllowSelectLockedCells());
  EXPECT_EQ(changes.Count, 2);
  changes.Count = 0;
  options.SetAllowSelectLockedCells(true);
  EXPECT_TRUE(options.AllowSelectUnlockedCells());
  EXPECT_EQ(changes.Count, 2);
  changes.Count = 0;
  options.SetAllowSelectLockedCells(true);  // no change, no report
  EXPECT_EQ(changes.Count, 0);
}

TEST(TdxSpreadSheetSheetProtectionOptions, AssignSharesTheVerifierAndReportsOnce) {
  TdxSpreadSheetSheetProtectionOptions source;
  source.SetProtected(true);
  source.SetAllowSort(true);
  source.SetAllowInsertRows(true);
  source.SetProtectionInfo(std::make_shared<TdxSpreadSheetStandardProtectionInfo>(u"a"));
  ChangeCounter changes;
  TdxSpreadSheetSheetProtectionOptions target(changes.Handler());
  target.Assign(source);
  EXPECT_EQ(changes.Count, 1);
  EXPECT_TRUE(target.Protected());
  EXPECT_TRUE(target.AllowSort());
  EXPECT_TRUE(target.AllowInsertRows());
  EXPECT_EQ(target.ProtectionInfo(), source.ProtectionInfo());

  TdxSpreadSheetWorkbookProtectionOptions workbook;
  workbook.SetAllowChangeStructure(false);
  workbook.SetProtected(true);
  EXPECT_FALSE(workbook.ActualAllowChangeStructure());
  TdxSpreadSheetWorkbookProtectionOptions copy;
  copy.Assign(workbook);
  EXPECT_FALSE(copy.AllowChangeStructure());
  EXPECT_TRUE(copy.Protected());
}

TEST(dxSpreadSheetUnprotectOptions, PasswordChecksAndCancel) {
  const TdxLocaleScope english(0);
  TdxSpreadSheetSheetProtectionOptions options;
  options.SetProtected(true);
  options.SetProtectionInfo(std::make_shared<TdxSpreadSheetStrongProtectionInfo>(u"right"));

  int32_t asked = 0;
  dxSpreadSheetUnprotectOptions(options, [&](String&) {
    ++asked;
    return false;  // the user cancels
  });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(options.Protected());

  EXPECT_THROW_MESSAGE(dxSpreadSheetUnprotectOptions(options,
                                                     [](String& APassword) {
                                                       APassword = u"wrong";
                                                       return true;
                                                     }),
                       EdxSpreadSheetInvalidPasswordError, u"The password you supplied is not correct.");
  EXPECT_TRUE(options.Protected());
  EXPECT_NE(options.ProtectionInfo(), nullptr);

  dxSpreadSheetUnprotectOptions(options, String(u"right"));
  EXPECT_FALSE(options.Protected());
  EXPECT_EQ(options.ProtectionInfo(), nullptr);

  // Without a verifier the prompt is never shown.
  options.SetProtected(true);
  dxSpreadSheetUnprotectOptions(options, [&](String&) {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(options.Protected());
}

TEST(dxSpreadSheetUnprotectOptions, WrongPasswordMessageIsLocalized) {
  TdxSpreadSheetWorkbookProtectionOptions options;
  options.SetProtected(true);
  options.SetProtectionInfo(std::make_shared<TdxSpreadSheetStandardProtectionInfo>(u"x"));
  EXPECT_THROW(dxSpreadSheetUnprotectOptions(options, String(u"y")), EdxSpreadSheetInvalidPasswordError);
  const TdxLocaleScope russian(1049);
  EXPECT_THROW_MESSAGE(dxSpreadSheetUnprotectOptions(options, String(u"y")),
                       EdxSpreadSheetInvalidPasswordError, u"Пароль, который вы указали, неверен.");
}

TEST(TdxSpreadSheetWorkbookProtectionOptions, WorkbookAndSheetsReactToProtection) {
  TdxSpreadSheet spreadSheet;
  spreadSheet.OptionsBehavior().SetHistory(true);
  auto& history = spreadSheet.History();
  auto record = [&] {
    history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
    history.AddCommand(std::make_unique<TdxNoOpCommand>());
    history.EndAction();
  };
  record();
  ASSERT_EQ(history.UndoActionCount(), 1);

  // Protecting the workbook and unprotecting it are steps of their own, the steps before them
  // kept; a wrong password changes nothing.
  auto& workbook = spreadSheet.OptionsProtection();
  workbook.SetProtectionInfo(std::make_shared<TdxSpreadSheetStandardProtectionInfo>(u"book"));
  workbook.SetProtected(true);
  EXPECT_EQ(history.UndoActionCount(), 3);  // the edit, the password, the protection
  record();
  EXPECT_THROW(dxSpreadSheetUnprotectOptions(workbook, String(u"wrong")), EdxSpreadSheetInvalidPasswordError);
  EXPECT_EQ(history.UndoActionCount(), 4);
  dxSpreadSheetUnprotectOptions(workbook, String(u"book"));
  EXPECT_FALSE(workbook.Protected());
  EXPECT_EQ(history.UndoActionCount(), 5);
  history.Undo();
  EXPECT_TRUE(workbook.Protected()) << "undo protects again, with the same password";
  EXPECT_THROW(dxSpreadSheetUnprotectOptions(workbook, String(u"wrong")), EdxSpreadSheetInvalidPasswordError);
  history.Redo();
  EXPECT_FALSE(workbook.Protected());

  // The behaviour switch protects the structure.
  spreadSheet.OptionsBehavior().SetProtected(true);
  EXPECT_FALSE(workbook.AllowChangeStructure());
  EXPECT_FALSE(workbook.ActualAllowChangeStructure());

  TdxSpreadSheetTableView& sheet = *spreadSheet.ActiveSheetAsTable();
  sheet.OptionsProtection().SetProtected(true);
  EXPECT_TRUE(sheet.IsProtected());
  EXPECT_FALSE(sheet.OptionsProtection().ActualAllowFormatCells());
}

// Protecting a sheet (with or without a password, as the dialog does it: flag, verifier and
// permissions in one change) or unprotecting it is one undo step that keeps the steps before it.
// Undo gives back the protection as it was, and only then the edits made under it; redo puts
// everything back, the password's verifier included.
TEST(TdxSpreadSheetSheetProtectionOptions, ProtectingOrUnprotectingASheetIsAStepThatKeepsTheHistory) {
  struct TCase {
    const char* Name;
    bool ProtectedBefore;
    const char16_t* Password;  // of the protection set or taken off; nullptr for none
  };
  const TCase cases[] = {
      {"protect without a password", false, nullptr},
      {"protect with a password", false, u"secret"},
      {"unprotect with the password", true, u"secret"},
      {"unprotect without one", true, nullptr},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxSpreadSheet book;
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    TdxSpreadSheetSheetProtectionOptions& protection = sheet.OptionsProtection();
    const TdxSpreadSheetProtectionInfoRef info =
        test.Password != nullptr ? std::make_shared<TdxSpreadSheetStandardProtectionInfo>(test.Password)
                                 : nullptr;
    if (test.ProtectedBefore) {  // as a file had it
      protection.SetProtectionInfo(info);
      protection.SetProtected(true);
    }
    book.OptionsBehavior().SetHistory(true);
    sheet.CreateCell(0, 0)->SetAsString(u"before");
    ASSERT_EQ(book.History().UndoActionCount(), 1);
    if (test.ProtectedBefore) {
      dxSpreadSheetUnprotectOptions(protection, String(test.Password != nullptr ? test.Password : u""));
    } else {
      protection.BeginUpdate();
      protection.SetProtected(true);
      protection.SetProtectionInfo(info);
      protection.SetAllowFormatCells(true);
      protection.EndUpdate();
    }
    const bool protectedAfter = !test.ProtectedBefore;
    ASSERT_EQ(protection.Protected(), protectedAfter);
    EXPECT_EQ(book.History().UndoActionCount(), 2);
    book.History().Undo();
    EXPECT_EQ(protection.Protected(), test.ProtectedBefore);
    EXPECT_EQ(protection.ProtectionInfo(), test.ProtectedBefore ? info : nullptr);
    EXPECT_FALSE(protection.AllowFormatCells());
    book.History().Undo();
    EXPECT_EQ(sheet.GetCell(0, 0) != nullptr ? sheet.GetCell(0, 0)->AsString() : String(), String());
    book.History().Redo(2);
    EXPECT_EQ(sheet.GetCell(0, 0)->AsString(), u"before");
    EXPECT_EQ(protection.Protected(), protectedAfter);
    EXPECT_EQ(protection.ProtectionInfo(), protectedAfter ? info : nullptr);
    EXPECT_EQ(protection.AllowFormatCells(), protectedAfter);
    // A change that changes nothing makes no step.
    protection.SetProtected(protectedAfter);
    EXPECT_EQ(book.History().UndoActionCount(), 2);
  }
}
