/*
 * Checks where a followed link ends up and which thread may run a command. The link tests replace
 * the desktop's opener with a lambda that records addresses, while refused addresses show up as
 * warnings on the window double. The thread test builds a view by hand and executes one command
 * from two threads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/commands/FollowHyperlinkCommand.h"
#include "richedit/commands/HistoryCommands.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/view/PrintLayoutView.h"

namespace {

class TdxHyperlinkCommandTest : public TdxCommandsTest {
 protected:
  void TearDown() override {
    // The openers capture a test's local vector by reference, so none may stay registered after
    // the test.
    SetHyperlinkOpener(nullptr);
    TdxCommandsTest::TearDown();
  }
  // Follows the document's only link to AAddress; what the desktop was handed.
  std::vector<String> Follow(const String& AAddress) {
    Control->SetText(u"link");
    TdxHyperlinkInfo info;
    info.SetNavigateUri(AAddress);
    Body().CreateHyperlinkField(0, 4, info, false);
    std::vector<String> opened;
    SetHyperlinkOpener([&opened](const String& AUrl) {
      opened.push_back(AUrl);
      return true;
    });
    Warnings.Inner = Control.get();
    Warnings.Model = Control->DocumentModel();
    EXPECT_EQ(Body().Fields().Count(), 1);
    // The address must survive the field unchanged, since the callers compare what was opened with
    // the same string.
    EXPECT_EQ(Body().GetHyperlinkInfo(*Body().Fields()[0]).CreateUrl(), AAddress);
    std::unique_ptr<TdxControlCommand> command =
        TdxControlCommandRegistry::CreateRoleCommand(TdxControlCommandRole::FollowHyperlink, &Warnings);
    // Casting to a reference throws if the command takes no field, which fails the test instead of
    // dereferencing null. The field has to be set before Execute.
    dynamic_cast<IdxFieldCommand&>(*command).SetField(Body().Fields()[0]);
    command->Execute();
    return opened;
  }

  // Being a member, it collects warnings over several calls of Follow: two refused addresses in
  // one test make two entries, in order.
  TdxRichEditControlDouble Warnings;
};

TEST_F(TdxHyperlinkCommandTest, WebAndMailAddressesGoToTheDesktopAndNothingElseIsOpened) {
  EXPECT_EQ(Follow(u"https://example.org/a"), std::vector<String>{u"https://example.org/a"});
  EXPECT_EQ(Follow(u"mailto:someone@example.org"), std::vector<String>{u"mailto:someone@example.org"});
  EXPECT_TRUE(Warnings.Warnings.empty());
  EXPECT_TRUE(Follow(u"file:///etc/passwd").empty());
  EXPECT_TRUE(Follow(u"C:\\Windows\\calc.exe").empty());
  ASSERT_EQ(Warnings.Warnings.size(), 2u);
  EXPECT_NE(Warnings.Warnings[0].find(u"file:///etc/passwd"), String::npos);
}

TEST_F(TdxHyperlinkCommandTest, EnterOnALinkFollowsItLikeTheHyperlinkCommandAndInsertsNothing) {
  std::vector<String> opened;
  SetHyperlinkOpener([&opened](const String& AUrl) {
    opened.push_back(AUrl);
    return true;
  });
  Control->SetText(u"link");
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"file:///tmp/run.sh");
  // Shown with its result, as a loaded document's link is.
  Body().CreateHyperlinkField(0, 4, info, false)->SetIsCodeView(false);
  const String all = Body().GetPlainText(0, Body().DocumentEndLogPosition());
  // Searching from the end finds the link's result, which follows the field's code; two further
  // puts the caret between "i" and "n". The text was read from position 0, so an index in it
  // serves as a position.
  const int32_t inResult = static_cast<int32_t>(all.rfind(u"link")) + 2;
  const String before = Text();
  Select(inResult, inResult);
  // The inner control follows the link itself; the window that owns it shows the warning.
  TdxEnterKeyCommand(&Window).Execute();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Text(), before);
  ASSERT_EQ(Window.Warnings.size(), 1u);
  EXPECT_NE(Window.Warnings[0].find(u"file:///tmp/run.sh"), String::npos);
}

TEST(TdxSafeHyperlinkAddress, OnlyWebAndMailSchemesWithAnAddressPass) {
  // The scheme is matched without regard to case, but nothing is trimmed: a leading space fails,
  // and so does a scheme with nothing behind it.
  EXPECT_TRUE(IsSafeHyperlinkAddress(u"HTTP://example.org"));
  EXPECT_TRUE(IsSafeHyperlinkAddress(u"https://example.org"));
  EXPECT_TRUE(IsSafeHyperlinkAddress(u"mailto:a@b"));
  EXPECT_FALSE(IsSafeHyperlinkAddress(u"https://"));
  EXPECT_FALSE(IsSafeHyperlinkAddress(u" https://example.org"));
  EXPECT_FALSE(IsSafeHyperlinkAddress(u"javascript:alert(1)"));
  EXPECT_FALSE(IsSafeHyperlinkAddress(u"\\\\server\\share"));
}

// An inner control that answers a real view as its active one.
class TdxViewInnerDouble : public IdxInnerControl {
 public:
  TdxDocumentModel* DocumentModel() const override { return Model; }
  bool ReadOnly() const override { return false; }
  bool IsEditable() const override { return true; }
  TdxRichEditViewType ActiveViewType() const override { return TdxRichEditViewType::PrintLayout; }
  TdxRichEditView* ActiveView() const override { return View; }
  TdxDocumentModel* Model = nullptr;
  TdxRichEditView* View = nullptr;
};

TEST(TdxCommandThreadCheck, ACommandRefusesToRunOffTheThreadThatMadeTheView) {
  TdxDocumentModel model;
  TdxRichEditControlDouble window;
  TdxViewInnerDouble inner;
  window.Model = &model;
  window.Inner = &inner;
  inner.Model = &model;
  // The view is made on the test's thread, the one the command will accept. Declared after the
  // model, window and inner control, it is also destroyed before them.
  TdxPrintLayoutView view(&window);
  inner.View = &view;

  TdxClearUndoCommand command(&window);
  // Running here first shows that the command itself works, so the later refusal comes from the
  // thread alone.
  EXPECT_NO_THROW(command.Execute());
  bool refused = false;
  std::thread other([&] {
    // Caught inside the thread, because an exception leaving a std::thread's function ends the
    // whole program.
    try {
      command.Execute();
    } catch (const platform::InvalidOperationException&) {
      refused = true;
    }
  });
  // Joining before the flag is read orders the two threads' accesses, so a plain bool is enough.
  other.join();
  EXPECT_TRUE(refused);
}

}  // namespace
