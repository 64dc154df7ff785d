/*
 * Runs the hyperlink and bookmark commands against a real document, with a scripted dialog in
 * place of the user. A test fills in the dialog's answer, runs a command, then reads the outcome
 * from the fields, the bookmarks and what the dialog was shown. Edits go through a helper that
 * also undoes and redoes them, so the assertions after it see the redone document.
 */
#include <gtest/gtest.h>

#include <string>

#include "richedit/commands/BookmarkCommands.h"
#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

// The hyperlink dialog: remembers what it was shown and answers as told.
class TdxHyperlinkFormDouble : public IdxHyperlinkForm {
 public:
  // The arguments are recorded before the answer is decided, so a cancelled dialog can still be
  // checked for what it was shown. On cancel AAnswer stays untouched.
  bool ShowHyperlinkForm(const String& ATitle, const TdxHyperlinkInfo& AInfo, const String& AText,
                         int32_t AStart, int32_t ALength, TdxHyperlinkFormAnswer& AAnswer) override {
    ++Shown;
    Title = ATitle;
    ShownInfo = AInfo;
    ShownText = AText;
    Start = AStart;
    Length = ALength;
    if (!Confirm) return false;
    AAnswer = Answer;
    return true;
  }

  bool Confirm = true;
  TdxHyperlinkFormAnswer Answer;
  int32_t Shown = 0;
  String Title;
  TdxHyperlinkInfo ShownInfo;
  String ShownText;
  // No valid position or length is -1, so a dialog that was never shown can't pass for one shown
  // at position 0.
  int32_t Start = -1;
  int32_t Length = -1;
};

class TdxHyperlinkAndBookmarkCommandsTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    SetHyperlinkForm(&Form);
  }
  void TearDown() override {
    // The form is a member of the fixture and dies with it, so the registered pointer is withdrawn
    // first.
    SetHyperlinkForm(nullptr);
    TdxCommandsTest::TearDown();
  }
  TdxDocumentHistory& History() { return *Model().History(); }
  // Runs ARun and checks it made one undo step that undoes and redoes it whole.
  template <typename TRun>
  void RunAsOneStep(TRun ARun) {
    // Clearing drops the steps of the test's own setup, so the first step ARun makes has index 0
    // and a second would have index 1. Anything the test did earlier can no longer be undone.
    History().Clear();
    const std::string before = CanonicalDocumentDump(*Control);
    ARun();
    const std::string after = CanonicalDocumentDump(*Control);
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_TRUE(History().CanUndo());
    EXPECT_EQ(History().CurrentIndex(), 0) << "more than one undo step";
    History().Undo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), before);
    History().Redo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), after);
  }
  int32_t FieldCount() { return Body().Fields().Count(); }
  const TdxHyperlinkInfo& InfoOf(int32_t AField) { return Body().GetHyperlinkInfo(*Body().Fields()[AField]); }
  String ResultText(int32_t AField) {
    // Result() counts in runs while GetPlainText wants log positions, so both ends are converted.
    // The end run is not part of the text: its position minus the start is the length.
    const TdxField& field = *Body().Fields()[AField];
    const int32_t start = Body().GetRunLogPosition(field.Result().Start());
    return Body().GetPlainText(start, Body().GetRunLogPosition(field.Result().End()) - start);
  }
  TdxHyperlinkInfo Link(const String& AUri) {
    TdxHyperlinkInfo info;
    info.SetNavigateUri(AUri);
    return info;
  }

  TdxHyperlinkFormDouble Form;
};

TEST_F(TdxHyperlinkAndBookmarkCommandsTest, TheDialogFirstSelectsTheWordAroundTheCaretAndLinksIt) {
  Control->SetText(u"see example here");
  // Position 6 lies between the "x" and the "a" of "example", which covers 4 up to 11: hence the
  // start of 4 and the length of 7 expected from the dialog.
  Select(6, 6);
  Form.Answer.Info = Link(u"https://example.com/a");
  RunAsOneStep([&] {
    Run(Id::ShowHyperlinkForm);
    ASSERT_EQ(FieldCount(), 1);
    EXPECT_EQ(SelectionStart(), SelectionEnd());
    // The result's end names the run that closes the field, so the position after the link is one
    // further.
    EXPECT_EQ(SelectionEnd(), Body().GetRunLogPosition(Body().Fields()[0]->Result().End()) + 1)
        << "the caret past the link's end";
  });
  EXPECT_EQ(Form.Title, u"Insert Hyperlink");
  EXPECT_EQ(Form.ShownText, u"example");
  EXPECT_EQ(Form.Start, 4);
  EXPECT_EQ(Form.Length, 7);
  // Checked again because the ASSERT inside the lambda only leaves the lambda, and the lines below
  // index the first field.
  ASSERT_EQ(FieldCount(), 1);
  EXPECT_EQ(InfoOf(0).NavigateUri(), u"https://example.com/a");
  EXPECT_EQ(ResultText(0), u"example");
}

TEST_F(TdxHyperlinkAndBookmarkCommandsTest, ATextToDisplayReplacesTheSelectionAndIsLinkedInOneStep) {
  Control->SetText(u"one two three");
  Select(4, 7);
  Form.Answer.Info = Link(u"https://example.com/b");
  Form.Answer.HasText = true;
  Form.Answer.Text = u"link text";
  RunAsOneStep([&] { Run(Id::ShowHyperlinkForm); });
  ASSERT_EQ(FieldCount(), 1);
  EXPECT_EQ(ResultText(0), u"link text");
  EXPECT_EQ(InfoOf(0).NavigateUri(), u"https://example.com/b");
  const String text = Text();
  // The selected word must be gone and the word after it kept: only 4 to 7 was replaced.
  EXPECT_EQ(text.find(u"two"), String::npos);
  EXPECT_NE(text.find(u"three"), String::npos);
}

TEST_F(TdxHyperlinkAndBookmarkCommandsTest, InsideALinkTheDialogEditsItsAddressAndText) {
  Control->SetText(u"go there now");
  Body().CreateHyperlink(3, 5, Link(u"https://old.example/"));
  ASSERT_EQ(FieldCount(), 1);
  // The field's own characters shift the text, so the caret is set from the result's start instead
  // of the typed offset; two further is between "h" and "e" of "there".
  const int32_t inside = Body().GetRunLogPosition(Body().Fields()[0]->Result().Start()) + 2;
  Select(inside, inside);
  Form.Answer.Info = Link(u"https://new.example/");
  Form.Answer.HasText = true;
  Form.Answer.Text = u"elsewhere";
  ASSERT_TRUE(Enabled(Id::EditHyperlink));
  RunAsOneStep([&] { Run(Id::EditHyperlink); });
  EXPECT_EQ(Form.Title, u"Edit Hyperlink");
  EXPECT_EQ(Form.ShownInfo.NavigateUri(), u"https://old.example/");
  EXPECT_EQ(Form.ShownText, u"there");
  ASSERT_EQ(FieldCount(), 1);
  EXPECT_EQ(InfoOf(0).NavigateUri(), u"https://new.example/");
  EXPECT_EQ(ResultText(0), u"elsewhere");
}

TEST_F(TdxHyperlinkAndBookmarkCommandsTest, ACancelledDialogChangesNothing) {
  Control->SetText(u"plain words");
  Select(2, 2);
  // With the setup's steps gone, CanUndo can only become true through the command under test.
  History().Clear();
  const std::string before = CanonicalDocumentDump(*Control);
  Form.Confirm = false;
  Run(Id::ShowHyperlinkForm);
  EXPECT_EQ(Form.Shown, 1);
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  EXPECT_FALSE(History().CanUndo());
  SetHyperlinkForm(nullptr);
  Run(Id::ShowHyperlinkForm);
  EXPECT_EQ(CanonicalDocumentDump(*Control), before) << "no dialog: nothing happens";
}

TEST_F(TdxHyperlinkAndBookmarkCommandsTest, RemoveHyperlinkKeepsTheTextAndNeedsOneLink) {
  Control->SetText(u"a link b link");
  Select(0, 0);
  EXPECT_FALSE(Enabled(Id::RemoveHyperlink)) << "no link in the selection";
  Body().CreateHyperlink(2, 4, Link(u"https://one.example/"));
  // Counted back from the document's end, because the first link's field characters have already
  // moved all the text behind it.
  Body().CreateHyperlink(Body().DocumentEndLogPosition() - 5, 4, Link(u"https://two.example/"));
  ASSERT_EQ(FieldCount(), 2);
  Select(0, Body().DocumentEndLogPosition());
  EXPECT_FALSE(Enabled(Id::RemoveHyperlink)) << "two links";
  const int32_t inside = Body().GetRunLogPosition(Body().Fields()[0]->Result().Start()) + 1;
  Select(inside, inside);
  ASSERT_TRUE(Enabled(Id::RemoveHyperlink));
  EXPECT_TRUE(Enabled(Id::OpenHyperlink));
  RunAsOneStep([&] { Run(Id::RemoveHyperlink); });
  ASSERT_EQ(FieldCount(), 1);
  // Removing the first link moves the second down to index 0, so this also shows that the right
  // one went.
  EXPECT_EQ(InfoOf(0).NavigateUri(), u"https://two.example/");
  EXPECT_EQ(Text(), u"a link b link");
  Control->SetReadOnly(true);
  // Looked up afresh: the field at index 0 is now the other link, and its position changed when
  // the first one's field characters went.
  const int32_t other = Body().GetRunLogPosition(Body().Fields()[0]->Result().Start()) + 1;
  Select(other, other);
  EXPECT_FALSE(Enabled(Id::RemoveHyperlink));
  EXPECT_TRUE(Enabled(Id::OpenHyperlink)) << "following works on a read-only control";
}

TEST_F(TdxHyperlinkAndBookmarkCommandsTest, ALinkFromACellToAfterTheTableSplitsTheTableFirst) {
  Control->SetRtfText(
      u"{\\rtf1\\trowd\\cellx2000\\intbl one\\cell\\row\\trowd\\cellx2000\\intbl two\\cell\\row"
      u"\\pard after\\par}");
  ASSERT_EQ(Body().Tables()->Count(), 1);
  // The row is found by its text, and -1 remains if no paragraph starts with "two".
  int32_t cell = -1;
  for (int32_t i = 0; i < Body().Paragraphs()->Count(); ++i)
    if (Body().GetPlainText(Body().Paragraphs()->GetItem(i)->LogPosition(), 3) == u"two")
      cell = Body().Paragraphs()->GetItem(i)->LogPosition();
  ASSERT_GE(cell, 0);
  const int32_t end = Body().DocumentEndLogPosition();
  RunAsOneStep([&] {
    // The length comes before the start. The range begins in the second row's cell and runs to the
    // document's end, so it starts inside the table and ends outside it.
    TdxCreateHyperlinkCommand command(&Window, end - cell, cell, Link(u"https://example.com/t"));
    command.Execute();
  });
  EXPECT_EQ(FieldCount(), 1);
  ASSERT_EQ(Body().Tables()->Count(), 2) << "the table is split before the row of the link's start";
  // One row on each side: "one" stays in the first table and "two" opens the second. The split and
  // the link share a single undo step, so one undo joins the table again.
  EXPECT_EQ(Body().Tables()->First()->Rows()->Count(), 1);
  EXPECT_EQ(Body().Tables()->Last()->Rows()->Count(), 1);
}

TEST_F(TdxHyperlinkAndBookmarkCommandsTest, BookmarksAreCreatedOverTheSelectionAndDeleted) {
  Control->SetText(u"one two three");
  Select(4, 7);
  RunAsOneStep([&] {
    TdxCreateBookmarkCommand command(&Window, u"middle");
    command.Execute();
  });
  ASSERT_EQ(Body().Bookmarks()->Count(), 1);
  // Fetched only after the helper has undone and redone the creation, and not used again once the
  // delete command has run.
  TdxBookmark* bookmark = Body().Bookmarks()->GetItem(0);
  EXPECT_EQ(bookmark->Name(), u"middle");
  EXPECT_EQ(bookmark->Start(), 4);
  EXPECT_EQ(bookmark->End(), 7);
  RunAsOneStep([&] {
    TdxDeleteBookmarkCommand command(&Window, bookmark);
    command.Execute();
  });
  EXPECT_EQ(Body().Bookmarks()->Count(), 0);
  EXPECT_TRUE(Enabled(Id::ShowBookmarkForm));
  // Turning the capability off disables both commands, although the form's command was enabled a
  // line earlier.
  Model().DocumentCapabilities()->SetBookmarks(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::ShowBookmarkForm));
  EXPECT_FALSE(Enabled(Id::CreateBookmark));
}

}  // namespace
