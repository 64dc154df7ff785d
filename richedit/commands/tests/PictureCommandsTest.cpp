/*
 * Runs the two insert-picture commands, floating and inline, with a scripted open dialog and real
 * files in a temporary folder. Each test sets the dialog's answer, runs a command, and inspects
 * the runs, the caret, the warnings and the undo history. Canonical dumps taken before and after
 * show that undo and redo restore the document exactly, and that a failed insert leaves it
 * untouched. The dialog is installed as a global hook, so the fixture has to remove it again.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/UiThreadQueue.h"
#include "richedit/commands/PictureCommands.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

// A 1 x 1 pixel PNG.
const unsigned char OnePixelPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                     0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                     0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                                     0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0xf8, 0x5f,
                                     0x0f, 0x00, 0x02, 0x87, 0x01, 0x80, 0xeb, 0x47, 0xba, 0x92, 0x00, 0x00,
                                     0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The program's open dialog: answers with a file, or cancels.
class TdxPictureDialogDouble : public IdxImportExportUserInterface {
 public:
  bool ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle) override {
    ++Shown;
    // An empty Answer stands for the user cancelling. The call is counted first, so cancelled
    // dialogs show up in Shown too.
    if (Answer.empty()) return false;
    ADialog.FileName = Answer;
    return true;
  }
  bool ShowSaveFileDialog(TdxSaveFileDialog&, TdxWindowHandle) override { return false; }
  bool ConfirmWarning(const String&, TdxWindowHandle) override { return false; }
  void RepaintWindow(TdxWindowHandle) override {}

  String Answer;
  int32_t Shown = 0;
};

class TdxPictureCommandsTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "picture-commands-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string itself, so Folder can be set only after this call
    // succeeds.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    // The hook holds the address of a fixture member, which is why TearDown sets it back to null
    // before the fixture goes away.
    SetImportExportUserInterface(&Dialog);
  }
  void TearDown() override {
    SetImportExportUserInterface(nullptr);
    // Drops the queue's entries for this model while the base fixture still has the model, so the
    // call comes before the base TearDown.
    platform::UiThreadQueue::Default().RemoveOwner(&Model());
    TdxCommandsTest::TearDown();
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(Folder, ignored);
  }
  // Leaving the function closes the stream, so the file is complete on disk before the caller uses
  // the returned path.
  String WriteFile(const std::string& AName, const std::vector<unsigned char>& ABytes) {
    const std::filesystem::path path = Folder / AName;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
    return platform::FromUtf8(path.string());
  }
  String PngFile() {
    return WriteFile("dot.png", std::vector<unsigned char>(std::begin(OnePixelPng), std::end(OnePixelPng)));
  }
  std::vector<TdxFloatingObjectAnchorRun*> Anchors() { return GetFloatingObjectAnchorRuns(Body()); }

  std::filesystem::path Folder;
  TdxPictureDialogDouble Dialog;
};

TEST_F(TdxPictureCommandsTest, AChosenPictureFloatsAtTheParagraphStartInOneUndoStep) {
  Control->SetText(u"one\ntwo three");
  Model().History()->Clear();
  // The second paragraph starts at 4 and "three" covers 8 to 13. The anchor is expected at 4, not
  // at the selection.
  Select(8, 13);
  Dialog.Answer = PngFile();
  const std::string before = CanonicalDocumentDump(*Control);
  ASSERT_TRUE(Enabled(Id::InsertFloatingPicture));
  Run(Id::InsertFloatingPicture);
  EXPECT_EQ(Dialog.Shown, 1);
  const std::vector<TdxFloatingObjectAnchorRun*> anchors = Anchors();
  ASSERT_EQ(anchors.size(), 1u);
  TdxFloatingObjectAnchorRun& anchor = *anchors[0];
  EXPECT_EQ(Body().GetRunLogPosition(&anchor), 4) << "the start of the paragraph holding the selection's end";
  // The anchor takes one position, so the paragraph's text moves from 4 to 5. The second argument
  // is a length: "two three" has 9 characters.
  EXPECT_EQ(Body().GetPlainText(5, 9), u"two three") << "nothing deleted";
  auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(anchor.Content());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Image()->Uri(), Dialog.Answer);
  const TdxFloatingObjectProperties& properties = *anchor.FloatingObjectProperties();
  EXPECT_TRUE(properties.LockAspectRatio());
  EXPECT_EQ(properties.ZOrder(), 251658240);
  EXPECT_EQ(properties.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Column);
  EXPECT_EQ(properties.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::Center);
  EXPECT_EQ(properties.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  EXPECT_EQ(anchor.ActualSize().cx, anchor.OriginalSize().cx) << "a small picture keeps its size";
  EXPECT_GT(anchor.OriginalSize().cx, 0);

  const std::string after = CanonicalDocumentDump(*Control);
  TdxDocumentHistory& history = *Model().History();
  EXPECT_EQ(history.CurrentIndex(), 0) << "one undo step";
  history.Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  history.Redo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), after);

  // A second picture goes above the first.
  Run(Id::InsertFloatingPicture);
  ASSERT_EQ(Anchors().size(), 2u);
  // The new picture's order is 1024 above the first one's. Adding the two values keeps the check
  // independent of the order in which the anchors are listed.
  EXPECT_EQ(
      Anchors()[0]->FloatingObjectProperties()->ZOrder() + Anchors()[1]->FloatingObjectProperties()->ZOrder(),
      2 * 251658240 + 1024);
}

TEST_F(TdxPictureCommandsTest, AnInlinePictureTakesThePlaceOfTheSelectionInOneUndoStep) {
  Control->SetText(u"one two three");
  Model().History()->Clear();
  // Selects "two". The picture takes one position at 4 in its place, so " three" begins at 5.
  Select(4, 7);
  Dialog.Answer = PngFile();
  const std::string before = CanonicalDocumentDump(*Control);
  ASSERT_TRUE(Enabled(Id::InsertPicture));
  Run(Id::InsertPicture);
  EXPECT_EQ(Dialog.Shown, 1);
  EXPECT_EQ(Body().GetPlainText(0, 4), u"one ");
  EXPECT_EQ(Body().GetPlainText(5, 6), u" three") << "the selected word gave way to the picture";
  // Runs are stored by index and not by text position, so position 4 is first turned into a model
  // position that knows its run.
  auto* run = dynamic_cast<TdxInlinePictureRun*>(
      Body().Runs()->GetItem(TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), 4).RunIndex()));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Image()->Uri(), Dialog.Answer);
  EXPECT_EQ(run->ScaleX(), 100.0f) << "without a column to fit, the picture keeps its size";
  EXPECT_EQ(SelectionStart(), 5) << "the caret after the picture";
  EXPECT_TRUE(Anchors().empty()) << "inline, not floating";
  const std::string after = CanonicalDocumentDump(*Control);
  TdxDocumentHistory& history = *Model().History();
  EXPECT_EQ(history.CurrentIndex(), 0) << "one undo step";
  history.Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  history.Redo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), after);
}

// Both commands must read and check the file before they touch the document; otherwise the
// selected text would be lost when the picture turns out to be unusable.
TEST_F(TdxPictureCommandsTest, ACancelledDialogOrABadFileChangesNothing) {
  Control->SetText(u"text");
  Model().History()->Clear();
  struct TdxCase {
    const char* Name;
    std::string File;
    std::vector<unsigned char> Bytes;
    bool Warns;
    // The usual warning is the default, so a case names a text only when it expects another one,
    // as the oversized file does.
    const char16_t* Warning = u"The specified image is not valid.";
  };
  // "Cut short" keeps the first 20 bytes of the PNG, so its signature is right but the data ends
  // early. The oversized file also begins with a valid picture, so its size is the sole reason to
  // refuse it; it is stretched to 64 MB plus one byte.
  const std::vector<TdxCase> cases = {
      {"cancelled", "", {}, false},
      {"not a picture", "fake.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, true},
      {"cut short", "short.png", std::vector<unsigned char>(OnePixelPng, OnePixelPng + 20), true},
      {"empty", "empty.png", {}, true},
      {"a missing file", "missing.png", {}, true},
      // A picture whose file is past the size limit of every picture reader: never read whole.
      {"too large", "huge.png", std::vector<unsigned char>(std::begin(OnePixelPng), std::end(OnePixelPng)),
       true, u"The picture file is larger than 64 MB and cannot be inserted."},
  };
  // Set once for all twelve runs, which works because none of them may change the document.
  Select(1, 3);
  for (const Id command : {Id::InsertFloatingPicture, Id::InsertPicture})
    for (const TdxCase& c : cases) {
      SCOPED_TRACE(c.Name);
      SCOPED_TRACE(static_cast<int>(command));
      // The window lives through the whole loop, so warnings from the previous case would spoil
      // the count.
      Window.Warnings.clear();
      Dialog.Answer = c.File.empty() ? String() : WriteFile(c.File, c.Bytes);
      // Written and then removed, which gives a path in an existing folder with no file behind it.
      if (c.File == "missing.png") std::filesystem::remove(Folder / c.File);
      // Sparse: a valid picture at the start, the size without the disk space.
      if (c.File == "huge.png") std::filesystem::resize_file(Folder / c.File, (uintmax_t{64} << 20) + 1);
      const std::string before = CanonicalDocumentDump(*Control);
      Run(command);
      EXPECT_EQ(CanonicalDocumentDump(*Control), before) << "not even the selected text goes";
      // The history was cleared at the start, so an undo step here would mean the command had
      // opened an edit before giving up.
      EXPECT_FALSE(Model().History()->CanUndo());
      EXPECT_TRUE(Anchors().empty());
      if (c.Warns) {
        // The count is asserted first, since indexing an empty list below would be undefined.
        ASSERT_EQ(Window.Warnings.size(), 1u);
        EXPECT_EQ(Window.Warnings[0], c.Warning);
      } else {
        EXPECT_TRUE(Window.Warnings.empty());
      }
    }
}

// Floating and inline pictures have separate capabilities, and switching one off leaves the other
// command enabled. A read-only control disables both.
TEST_F(TdxPictureCommandsTest, DisabledWithoutTheCapabilityOrOnAReadOnlyControl) {
  Control->SetText(u"text");
  EXPECT_TRUE(Enabled(Id::InsertFloatingPicture));
  EXPECT_TRUE(Enabled(Id::InsertPicture));
  Model().DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::InsertFloatingPicture));
  EXPECT_TRUE(Enabled(Id::InsertPicture));
  Model().DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Default);
  Model().DocumentCapabilities()->SetInlinePictures(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::InsertPicture));
  EXPECT_TRUE(Enabled(Id::InsertFloatingPicture));
  // Back to Default before the control becomes read-only, so the last two refusals come from that
  // setting alone.
  Model().DocumentCapabilities()->SetInlinePictures(TdxDocumentCapability::Default);
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::InsertFloatingPicture));
  EXPECT_FALSE(Enabled(Id::InsertPicture));
}

}  // namespace
