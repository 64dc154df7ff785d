/*
 * Drives the hyperlink and bookmark controllers directly, without a form, against short RTF texts
 * loaded into the fixture's control. A hyperlink test fills a parameter record, builds a
 * controller on it, edits the controller and, after ApplyChanges, reads the outcome from the same
 * info object and record. A bookmark test selects a range first, because CreateBookmark takes its
 * range from the selection, and answers the replace question through a callback. Positions count
 * characters from the start of the text, with one for each paragraph mark.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Localizer.h"
#include "richedit/dialogs/LinkFormControllers.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

class TdxLinkDialogsTest : public TdxDialogControllerTest {
 protected:
  // The record points at AInfo instead of copying it, and a controller writes its results into
  // both. Keep the info and the record in named variables that live at least as long as the
  // controller.
  TdxHyperlinkFormControllerParameters Parameters(TdxHyperlinkInfo& AInfo, int32_t AStart, int32_t AEnd) {
    TdxHyperlinkFormControllerParameters result;
    result.Control = &Window;
    result.HyperlinkInfo = &AInfo;
    result.PieceTable = &Main();
    result.Start = AStart;
    result.End = AEnd;
    return result;
  }
  // Keeps the order of the given pointers, since the callers compare sort order as well as names.
  std::vector<String> Names(const std::vector<TdxBookmark*>& ABookmarks) const {
    std::vector<String> result;
    for (const TdxBookmark* bookmark : ABookmarks) result.push_back(bookmark->Name());
    return result;
  }
};

TEST_F(TdxLinkDialogsTest, ANewLinkShowsHttpAndTakesTheSelectedText) {
  Control->SetRtfText(u"{\\rtf1  word \\par next\\par}");
  TdxHyperlinkInfo info;
  // The first space only ends the control word, so the paragraph holds " word " at 0 to 6. The
  // range covers both spaces, and the controller offers the text trimmed.
  TdxHyperlinkFormControllerParameters parameters = Parameters(info, 0, 6);
  TdxHyperlinkFormController controller(parameters);
  EXPECT_EQ(controller.UriType, TdxHyperlinkUriType::Url);
  EXPECT_EQ(controller.NavigateUri, u"http://");
  EXPECT_TRUE(controller.CanApply());
  EXPECT_TRUE(controller.CanChangeDisplayText());
  EXPECT_EQ(controller.TextToDisplay(), u"word");
  EXPECT_FALSE(controller.TextSource());
  // Across two paragraphs the text cannot be retyped and is left as the caller gave it.
  TdxHyperlinkFormControllerParameters across = Parameters(info, 2, 9);
  // The range runs from inside " word ", over the paragraph mark at 6, into "next". The controller
  // then reports an empty text although the record holds one.
  across.TextToDisplay = u"kept";
  TdxHyperlinkFormController twoParagraphs(across);
  EXPECT_FALSE(twoParagraphs.CanChangeDisplayText());
  EXPECT_EQ(twoParagraphs.TextToDisplay(), String());
  // An address is required, so emptying the field blocks OK.
  controller.NavigateUri.clear();
  EXPECT_FALSE(controller.CanApply());
}

TEST_F(TdxLinkDialogsTest, AddressesSplitAtTheirLastHash) {
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  struct {
    String Typed;
    String NavigateUri;
    String Anchor;
  } const cases[] = {
      {u"http://x#a", u"http://x", u"a"},
      {u"#a", u"#a", u""},  // a first "#" keeps the address whole
      {u"  http://x/p#b#c ", u"http://x/p#b", u"c"},
      {u"http://x#", u"http://x#", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Typed));
    TdxHyperlinkInfo info;
    TdxHyperlinkFormControllerParameters parameters = Parameters(info, 0, 0);
    TdxHyperlinkFormController controller(parameters);
    controller.NavigateUri = c.Typed;
    controller.Target = u"_blank";
    controller.ApplyChanges();
    // The expected address passes through the same normalizer, so the table states only where the
    // cut falls.
    EXPECT_EQ(info.NavigateUri(), TdxHyperlinkUriHelper::NormalizeHyperlinkUri(c.NavigateUri));
    EXPECT_EQ(info.Anchor(), c.Anchor);
    EXPECT_EQ(info.Target(), u"_blank");
  }
  // An existing link shows its address and anchor joined.
  TdxHyperlinkInfo existing;
  existing.SetNavigateUri(u"http://x");
  existing.SetAnchor(u"a");
  TdxHyperlinkFormControllerParameters parameters = Parameters(existing, 0, 0);
  TdxHyperlinkFormController controller(parameters);
  EXPECT_EQ(controller.NavigateUri, u"http://x#a");
}

TEST_F(TdxLinkDialogsTest, ALinkToABookmarkOpensOnIt) {
  Control->SetRtfText(
      u"{\\rtf1 a{\\*\\bkmkstart Zeta}b{\\*\\bkmkend Zeta}{\\*\\bkmkstart alpha}c{\\*\\bkmkend alpha}\\par}");
  TdxHyperlinkInfo info;
  // An anchor without an address, naming a bookmark of the document, is what opens the controller
  // in bookmark mode.
  info.SetAnchor(u"Zeta");
  TdxHyperlinkFormControllerParameters parameters = Parameters(info, 0, 0);
  TdxHyperlinkFormController controller(parameters);
  EXPECT_EQ(controller.UriType, TdxHyperlinkUriType::Anchor);
  EXPECT_EQ(controller.Anchor, u"Zeta");
  EXPECT_TRUE(controller.CanApply());
  const std::vector<String> names = controller.BookmarkNames();
  ASSERT_EQ(names.size(), 2u);
  // OK also needs the anchor to be one of the document's bookmarks; a name typed freely is not
  // enough.
  controller.Anchor = u"missing";
  EXPECT_FALSE(controller.CanApply());
  // A link to a bookmark that is gone opens as a web address.
  info.SetAnchor(u"gone");
  TdxHyperlinkFormControllerParameters gone = Parameters(info, 0, 0);
  TdxHyperlinkFormController web(gone);
  EXPECT_EQ(web.UriType, TdxHyperlinkUriType::Url);
  EXPECT_EQ(web.NavigateUri, u"http://");
}

TEST_F(TdxLinkDialogsTest, AClearedTextBecomesTheAddress) {
  Control->SetRtfText(u"{\\rtf1 site\\par}");
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://example.com");
  TdxHyperlinkFormControllerParameters parameters = Parameters(info, 0, 4);
  TdxHyperlinkFormController controller(parameters);
  EXPECT_EQ(controller.TextToDisplay(), u"site");
  // With an empty text the link would have nothing to show, so ApplyChanges puts the address in
  // its place.
  controller.SetTextToDisplay(String());
  controller.ApplyChanges();
  // The text goes back through the parameter record, and TextSource, false on an untouched
  // controller, now tells the caller that the text was set.
  EXPECT_EQ(parameters.TextToDisplay, u"http://example.com");
  EXPECT_TRUE(parameters.TextSource());
}

TEST_F(TdxLinkDialogsTest, BookmarksReplaceOnlyAfterTheQuestion) {
  Control->SetRtfText(u"{\\rtf1 one two three\\par}");
  TdxBookmarkFormController controller(&Window);
  Select(0, 3);
  int asked = 0;
  String question;
  bool answer = false;
  // Captures by reference, so changing answer further down changes what the same callback replies.
  const auto ask = [&](const String& AQuestion) {
    ++asked;
    question = AQuestion;
    return answer;
  };
  EXPECT_TRUE(controller.CreateBookmark(u"First", ask));
  EXPECT_EQ(asked, 0);
  // Another case is another bookmark.
  Select(4, 7);
  EXPECT_TRUE(controller.CreateBookmark(u"first", ask));
  EXPECT_EQ(asked, 0);
  // The trimmed name is the one compared.
  Select(8, 13);
  EXPECT_FALSE(controller.CreateBookmark(u"  First ", ask));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(question, u"Bookmark with the same name already exists. Replace?");
  EXPECT_EQ(Names(controller.GetBookmarksSortedByLocation(false)), (std::vector<String>{u"First", u"first"}));
  answer = true;
  EXPECT_TRUE(controller.CreateBookmark(u"  First ", ask));
  // Replacing moves the bookmark to the current selection: "First" went from 0 to 8, so "first" at
  // 4 now precedes it.
  EXPECT_EQ(Names(controller.GetBookmarksSortedByLocation(false)), (std::vector<String>{u"first", u"First"}));
  const std::vector<TdxBookmark*> byName = controller.GetBookmarksSortedByName(false);
  ASSERT_EQ(byName.size(), 2u);
  // Sorted by name, "First" comes after "first", so the last entry is the one that was moved to 8.
  EXPECT_EQ(byName.back()->Start(), 8);
  // Invalid names make nothing.
  for (const String& name : {String(u""), String(u"   "), String(u"1abc"), String(u"a b")})
    EXPECT_FALSE(TdxBookmarkFormController::ValidateName(name)) << platform::ToUtf8(name);
  // Surrounding spaces are trimmed before the check, while a space inside or a leading digit makes
  // a name invalid.
  EXPECT_TRUE(TdxBookmarkFormController::ValidateName(u" a_1 "));
}

// Where two bookmarks enclose the caret the inner one wins, so 3 gives inner and 7 gives outer.
// Outside them all, the one ending nearest before the caret is taken: 11 gives outer and 16 gives
// late. A caret at 0 gets late, even though outer starts there.
TEST_F(TdxLinkDialogsTest, TheCurrentBookmarkAroundBeforeAndAfterTheCaret) {
  // outer [0, 10), inner [2, 5), late [12, 14).
  Control->SetRtfText(
      u"{\\rtf1 {\\*\\bkmkstart outer}ab{\\*\\bkmkstart inner}cde{\\*\\bkmkend inner}fghij{\\*\\bkmkend "
      u"outer}"
      u"kl{\\*\\bkmkstart late}mn{\\*\\bkmkend late}op\\par}");
  TdxBookmarkFormController controller(&Window);
  struct {
    int32_t Caret;
    const char16_t* Expected;
  } const cases[] = {{3, u"inner"}, {7, u"outer"}, {11, u"outer"},
                     {13, u"late"}, {16, u"late"}, {0, u"late"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caret);
    Select(c.Caret, c.Caret);
    TdxBookmark* current = controller.GetCurrentBookmark();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Name(), String(c.Expected));
  }
  // Go To selects the bookmark; Delete removes it as one undo step.
  TdxBookmark* late = controller.GetCurrentBookmark();
  EXPECT_TRUE(controller.CanSelectBookmark(late));
  controller.SelectBookmark(late);
  EXPECT_EQ(Model().Selection()->NormalizedStart(), 12);
  EXPECT_EQ(Model().Selection()->NormalizedEnd(), 14);
  // Taken after Go To, so the difference measured below comes from the deletion alone.
  const int32_t index = Model().History()->CurrentIndex();
  controller.DeleteBookmark(late);
  EXPECT_EQ(Names(controller.GetBookmarksSortedByName(false)), (std::vector<String>{u"inner", u"outer"}));
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
}

}  // namespace
