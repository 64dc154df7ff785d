/*
 * Follows hyperlinks through the real command while recorders take the place of the opener, the
 * question and the warning message, so nothing is launched. SetUp installs two callbacks with
 * platform::SetUrlOpener: one records what would be opened, the other records the question and
 * replies with Answer. Follow empties the three records, builds a document with one link and
 * executes the command, so the checks after it concern that call alone. The path helpers are also
 * tested directly, without the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/system/UrlOpener.h"
#include "richedit/commands/FollowHyperlinkCommand.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

class TdxLinkWindowDouble : public TdxRichEditControlDouble {
 public:
  void ShowWarningMessage(const String& AText) override { Warnings.push_back(AText); }
  std::vector<String> Warnings;
};

class TdxLinkOpeningTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    // Both pointers are borrowed from the control that the base SetUp creates, so that call has to
    // come first.
    LinkWindow.Inner = Control.get();
    LinkWindow.Model = Control->DocumentModel();
    platform::SetUrlOpener({[this](const String& AUrl) {
                              Opened.push_back(AUrl);
                              return true;
                            },
                            [this](const String& ATarget) {
                              Asked.push_back(ATarget);
                              // Read when the question is asked, so a test can change the reply
                              // between two calls to Follow.
                              return Answer;
                            }});
  }
  void TearDown() override {
    // The callbacks capture this, so they must be gone before the fixture is destroyed.
    platform::SetUrlOpener({});
    LinkWindow.Inner = nullptr;
    LinkWindow.Model = nullptr;
    TdxCommandsTest::TearDown();
  }

  void Follow(const String& AUri, const String& AAnchor = String()) {
    Opened.clear();
    Asked.clear();
    LinkWindow.Warnings.clear();
    // Replacing the text drops the previous link, which is why the new field is again at index 0.
    Control->SetText(u"link and more text");
    TdxHyperlinkInfo info;
    info.SetNavigateUri(AUri);
    info.SetAnchor(AAnchor);
    Body().CreateHyperlinkField(0, 4, info, false);
    TdxFollowHyperlinkCommand command(&LinkWindow);
    command.SetField(Body().Fields()[0]);
    command.Execute();
  }

  TdxLinkWindowDouble LinkWindow;
  std::vector<String> Opened;
  std::vector<String> Asked;
  bool Answer = false;
};

TEST_F(TdxLinkOpeningTest, WebAddressesAreHandedOverAtOnce) {
  Follow(u"https://example.com/a");
  EXPECT_EQ(Opened, std::vector<String>{u"https://example.com/a"});
  EXPECT_TRUE(Asked.empty());
  // With an address present the anchor becomes its fragment instead of a bookmark name.
  Follow(u"https://example.com/a", u"part");
  EXPECT_EQ(Opened, std::vector<String>{u"https://example.com/a#part"});
}

TEST_F(TdxLinkOpeningTest, ARelativePathIsResolvedAgainstTheDocumentFolderAndOpenedOnlyOnYes) {
  Control->Options()->DocumentSaveOptions()->SetCurrentFileName(u"/home/u/sub/b.docx");
  Answer = false;
  // The base folder is /home/u/sub; the two dots drop sub, giving /home/u/docs/a.docx.
  Follow(u"../docs/a.docx");
  EXPECT_EQ(Asked, std::vector<String>{u"/home/u/docs/a.docx"});
  EXPECT_TRUE(Opened.empty());
  EXPECT_TRUE(LinkWindow.Warnings.empty()) << "the user's no needs no message";
  Answer = true;
  Follow(u"..\\docs\\a.docx");
  EXPECT_EQ(Asked, std::vector<String>{u"/home/u/docs/a.docx"});
  EXPECT_EQ(Opened, std::vector<String>{u"file:///home/u/docs/a.docx"});
  // A scheme keeps the target from being resolved as a path, but unlike https it still needs a
  // yes.
  Follow(u"ftp://example.com/file");
  EXPECT_EQ(Asked, std::vector<String>{u"ftp://example.com/file"});
  EXPECT_EQ(Opened, std::vector<String>{u"ftp://example.com/file"});
}

TEST_F(TdxLinkOpeningTest, ProgramsAndDesktopEntriesAreRefusedEvenOnYes) {
  // With yes as the reply, an empty Opened can only mean a refusal.
  Answer = true;
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char folder[] = "/tmp/linkopeningXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string tool = std::string(folder) + "/tool";
  FILE* file = std::fopen(tool.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("#!/bin/sh\n", file);
  std::fclose(file);
  // The name has no extension, so the execute bits and the content are what can mark this file as
  // a program.
  ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
  for (const String& target : {String(u"/usr/share/applications/x.desktop"), String(u"file:///tmp/run.sh"),
                               platform::FromUtf8(tool), String(u"C:\\Windows\\calc.exe")}) {
    SCOPED_TRACE(platform::ToUtf8(target));
    Follow(target);
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(LinkWindow.Warnings.size(), 1U);
  }
  // rmdir removes only empty folders, so the file goes first.
  std::remove(tool.c_str());
  ::rmdir(folder);
}

TEST_F(TdxLinkOpeningTest, AnAnchorSelectsItsBookmarkOrGoesToTheDocumentStart) {
  Control->SetText(u"link and more text");
  // Position 9 and length 4 cover the word "more".
  Body().CreateBookmark(9, 4, u"Target");
  Select(5, 5);
  TdxHyperlinkInfo info;
  // The case differs from the bookmark's name on purpose: the lookup ignores it.
  info.SetAnchor(u"tarGET");
  Body().CreateHyperlinkField(0, 4, info, false);
  TdxFollowHyperlinkCommand command(&LinkWindow);
  command.SetField(Body().Fields()[0]);
  command.Execute();
  EXPECT_EQ(SelectionEnd() - SelectionStart(), 4);
  EXPECT_EQ(Body().GetPlainText(SelectionStart(), 4), u"more");
  EXPECT_TRUE(Body().GetHyperlinkInfo(*Body().Fields()[0]).Visited());

  Follow(String(), u"nowhere");
  EXPECT_EQ(SelectionStart(), 0);
  EXPECT_EQ(SelectionEnd(), 0);
  EXPECT_TRUE(Opened.empty());
}

TEST(TdxLinkPaths, ResolutionDecodesFoldsAndKeepsAbsolutePaths) {
  struct TCase {
    const char16_t* Target;
    const char16_t* Document;
    const char16_t* Expected;
  };
  // In the fifth case /home has one folder to leave, so the extra parent steps stop at the root.
  // Without a document, same.txt stays relative.
  for (const TCase& c : std::vector<TCase>{
           {u"../docs/a.docx", u"/home/u/sub/b.docx", u"/home/u/docs/a.docx"},
           {u"file:///tmp/a%20b.txt", u"", u"/tmp/a b.txt"},
           {u"file://localhost/etc/x", u"", u"/etc/x"},
           {u"/abs/./x/../y", u"/home/u/b.docx", u"/abs/y"},
           {u"../../../../x", u"/home/b.docx", u"/x"},
           {u"same.txt", u"", u"same.txt"},
       }) {
    SCOPED_TRACE(platform::ToUtf8(c.Target));
    EXPECT_EQ(platform::ResolveLinkPath(c.Target, c.Document), c.Expected);
  }
  // Encoding works on UTF-8 bytes: the one letter ё becomes the two escapes D1 and 91, while
  // slashes stay.
  EXPECT_EQ(platform::LocalPathToUrl(u"/a b/ё"), u"file:///a%20b/%D1%91");
  EXPECT_TRUE(platform::HasUrlScheme(u"ftp://x"));
  EXPECT_FALSE(platform::HasUrlScheme(u"C:\\x"));
  // A colon after a slash does not end a scheme.
  EXPECT_FALSE(platform::HasUrlScheme(u"../a:b"));
}

}  // namespace
