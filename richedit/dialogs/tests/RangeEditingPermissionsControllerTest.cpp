/*
 * Exercises the controller behind the range permissions form and the command that opens it. A test
 * puts permissions on a ten-letter text, selects a range and only then builds the controller,
 * which takes the checked names from the permissions around the selection. Names are checked or
 * unchecked on the controller, and ApplyChanges writes them to the document. The outcome is read
 * back as sorted tuples, or as a document dump where undo has to restore everything.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "richedit/dialogs/RangeEditingPermissionsFormController.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/RangePermission.h"

namespace {

class TdxRangeEditingPermissionsTest : public TdxDialogControllerTest {
 protected:
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    Control->SetRtfText(u"{\\rtf1 abcdefghij\\par}");
  }
  // Puts one permission on the main text. The tests fill either the user or the group and leave
  // the other empty, and the expected tuples show the same split.
  void Permit(int32_t AStart, int32_t AEnd, const String& AUser, const String& AGroup = String()) {
    TdxRangePermissionInfo info;
    info.SetUserName(AUser);
    info.SetGroup(AGroup);
    Main().ApplyDocumentPermission(AStart, AEnd, info);
  }
  // (start, end, user, group) of every permission, in the collection's order.
  std::vector<std::tuple<int32_t, int32_t, String, String>> Permissions() const {
    std::vector<std::tuple<int32_t, int32_t, String, String>> result;
    const TdxRangePermissionCollection& all = *Main().RangePermissions();
    for (int32_t i = 0; i < all.Count(); ++i)
      result.emplace_back(all.GetItem(i)->Start(), all.GetItem(i)->End(), all.GetItem(i)->UserName(),
                          all.GetItem(i)->Group());
    // Tuples compare by start, end, user and then group, so the expected lists don't depend on the
    // order of insertion. On equal ranges a group entry comes first, because its user is empty.
    std::sort(result.begin(), result.end());
    return result;
  }
  TdxRangeEditingPermissionsFormControllerParameters Parameters() {
    TdxRangeEditingPermissionsFormControllerParameters parameters;
    parameters.Control = &Window;
    return parameters;
  }
};

TEST_F(TdxRangeEditingPermissionsTest, UserNamesAreLowerCaseAddressesWithAShortTopLevelPart) {
  struct TCase {
    const char16_t* Name;
    bool Valid;
  };
  // The refused names each break one thing: a capital letter, a last part of seven letters or of
  // one, no @ sign, two of them, a line feed after an otherwise valid name, and no text at all.
  // The line feed case shows that the whole string has to match.
  for (const TCase& c : {TCase{u"first.last@example.com", true}, TCase{u"a_b-c@d-e.f.org", true},
                         TCase{u"ann@example.co", true}, TCase{u"First.last@example.com", false},
                         TCase{u"ann@example.abcdefg", false}, TCase{u"ann@example.c", false},
                         TCase{u"ann.example.com", false}, TCase{u"ann@@example.com", false},
                         TCase{u"ann@example.com\n", false}, TCase{u"", false}}) {
    // Narrowing the name one character at a time is enough for the trace, since the names above
    // are plain ASCII.
    SCOPED_TRACE(std::string(c.Name, c.Name + std::char_traits<char16_t>::length(c.Name)));
    EXPECT_EQ(TdxRangeEditingPermissionsFormController::IsValidUserName(c.Name), c.Valid);
  }
}

TEST_F(TdxRangeEditingPermissionsTest, MoreUsersAddsTheValidNamesOnceAndReportsTheRest) {
  TdxRangeEditingPermissionsFormController controller(Parameters());
  EXPECT_FALSE(controller.HasUserListService());
  bool added = false;
  // The names are split at semicolons and trimmed. The blank piece between the two semicolons is
  // skipped and does not count as a refused name, so the result is still true.
  EXPECT_TRUE(controller.AddUsers(u" first.last@example.com ; ;second@example.org", added));
  EXPECT_TRUE(added);
  EXPECT_EQ(controller.AvailableUsers(),
            (std::vector<String>{u"first.last@example.com", u"second@example.org"}));
  EXPECT_TRUE(controller.CheckedUsers().empty()) << "added names start unchecked";
  // One valid and one refused: the valid one is still added, the caller warns.
  EXPECT_FALSE(controller.AddUsers(u"third@example.net;Fourth@example.net", added));
  EXPECT_TRUE(added);
  EXPECT_EQ(controller.AvailableUsers().size(), 3u);
  // A name already offered is not added again and does not count as added.
  EXPECT_TRUE(controller.AddUsers(u"second@example.org", added));
  EXPECT_FALSE(added);
  EXPECT_EQ(controller.AvailableUsers().size(), 3u);
}

TEST_F(TdxRangeEditingPermissionsTest, OpensWithTheHoldersOfARangeAroundTheSelectionChecked) {
  Permit(0, 8, u"ann@example.com");
  Permit(0, 8, String(), u"Editors");
  Permit(9, 10, u"bob@example.com");
  // The selection 2..4 lies inside 0..8 and apart from 9..10, so ann and Editors are checked while
  // bob is only offered.
  Select(2, 4);
  TdxRangeEditingPermissionsFormController controller(Parameters());
  EXPECT_EQ(controller.CheckedUsers(), std::vector<String>{u"ann@example.com"});
  EXPECT_EQ(controller.CheckedUserGroups(), std::vector<String>{u"Editors"});
  // Offered: every name of the document, each once.
  EXPECT_EQ(controller.AvailableUsers(), (std::vector<String>{u"ann@example.com", u"bob@example.com"}));
  EXPECT_EQ(controller.AvailableUserGroups(), std::vector<String>{u"Editors"});
}

TEST_F(TdxRangeEditingPermissionsTest, OkWithNothingCheckedCutsThePermissionsAtTheSelection) {
  Permit(0, 8, u"ann@example.com");
  Select(2, 4);
  const std::string before = Dump();
  // Taken after Permit, so that the comparison below counts only what ApplyChanges adds.
  const int32_t index = Model().History()->CurrentIndex();
  TdxRangeEditingPermissionsFormController controller(Parameters());
  controller.UncheckUser(u"ANN@example.com");  // names compare without letter case
  EXPECT_TRUE(controller.CheckedUsers().empty());
  controller.ApplyChanges();
  using T = std::tuple<int32_t, int32_t, String, String>;
  // Cutting 2..4 out of 0..8 leaves 0..2 and 4..8, both still held by ann.
  EXPECT_EQ(Permissions(),
            (std::vector<T>{T{0, 2, u"ann@example.com", u""}, T{4, 8, u"ann@example.com", u""}}));
  // Removing one permission and adding its two remainders is a single undo step, and one Undo
  // brings the single 0..8 permission back.
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Permissions().size(), 1u);
}

TEST_F(TdxRangeEditingPermissionsTest, OkReplacesTheMatchingPermissionsByTheCheckedNames) {
  Permit(2, 4, u"ann@example.com");
  Select(2, 4);
  TdxRangeEditingPermissionsFormController controller(Parameters());
  EXPECT_EQ(controller.CheckedUsers(), std::vector<String>{u"ann@example.com"});
  // Replaces the whole set of checked users, so ann is dropped without an UncheckUser call.
  controller.SetCheckedUsers({u"bob@example.com"});
  controller.CheckUserGroup(u"Everyone");
  controller.ApplyChanges();
  using T = std::tuple<int32_t, int32_t, String, String>;
  EXPECT_EQ(Permissions(), (std::vector<T>{T{2, 4, u"", u"Everyone"}, T{2, 4, u"bob@example.com", u""}}));
  // Apply again: the permissions found at opening are gone already and are skipped.
  controller.ApplyChanges();
  EXPECT_EQ(Permissions().size(), 2u);
}

TEST_F(TdxRangeEditingPermissionsTest, ASelectionOfTwoRangesGetsAPermissionForEach) {
  Select(1, 3);
  auto& selection = *static_cast<TdxSelection*>(Model().Selection());
  auto second = std::make_unique<TdxSelectionItem>(&Main());
  second->SetStart(5);
  second->SetEnd(7);
  // The selection takes ownership of the item, so second is empty after this line.
  selection.AddSelection(std::move(second));
  ASSERT_EQ(selection.ItemCount(), 2);
  TdxRangeEditingPermissionsFormController controller(Parameters());
  controller.CheckUserGroup(u"Editors");
  controller.ApplyChanges();
  using T = std::tuple<int32_t, int32_t, String, String>;
  EXPECT_EQ(Permissions(), (std::vector<T>{T{1, 3, u"", u"Editors"}, T{5, 7, u"", u"Editors"}}));
}

TEST_F(TdxRangeEditingPermissionsTest, TheCommandOpensOnlyWhileTheDocumentIsNotProtected) {
  int32_t shown = 0;
  RangeEditingPermissionsFormHandler() =
      [&](TdxRangeEditingPermissionsFormControllerParameters& AParameters) {
        EXPECT_EQ(AParameters.Control, &Window);
        ++shown;
      };
  const auto enabled = [&] {
    TdxShowRangeEditingPermissionsFormCommand command(&Window);
    IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return state->Enabled();
  };
  EXPECT_TRUE(enabled());
  TdxShowRangeEditingPermissionsFormCommand(&Window).Execute();
  EXPECT_EQ(shown, 1);
  // From here on the document is protected; Execute has to refuse by itself and not rely on the
  // caller having looked at the state first.
  Model().EnforceDocumentProtection(String());
  EXPECT_FALSE(enabled());
  TdxShowRangeEditingPermissionsFormCommand(&Window).Execute();
  EXPECT_EQ(shown, 1);
  // The handler refers to the local counter, so it must be gone before the test returns. An ASSERT
  // placed above this line could leave the test early and skip the reset.
  RangeEditingPermissionsFormHandler() = nullptr;
}

}  // namespace
