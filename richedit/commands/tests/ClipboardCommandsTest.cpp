/*
 * Runs the copy, cut, paste, drag-move and file-drop commands and checks the text, the undo
 * history and the warnings they leave. The fixture installs an in-memory clipboard as the one the
 * commands use. Tests either fill it as another program would or read back what a copy put there.
 * One test swaps in a clipboard that refuses writes, and the drop tests bypass the clipboard by
 * giving the command a paste source of their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/PipeRelease.h"
#include "platform/ui/Clipboard.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

// Copies the characters as they are, without a terminating zero.
platform::ClipboardBytes Bytes(const std::string& AText) { return {AText.begin(), AText.end()}; }

class TdxClipboardCommandsTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    // The clipboard is registered by address through a static call, so it is not tied to one
    // control. TearDown withdraws it before the member is destroyed, or that address would outlive
    // its object.
    TdxDataObjectFormats::SetClipboard(&Clipboard);
  }
  void TearDown() override {
    TdxDataObjectFormats::SetClipboard(nullptr);
    TdxCommandsTest::TearDown();
  }

  // Plain text is always offered, with richer formats on top as asked. Each call has to replace
  // the previous offer: the last case of the first test expects plain text right after RTF was
  // offered.
  void Offer(bool ARtf, bool AHtml, bool ASourceUrl) {
    Clipboard.Open();
    Clipboard.SetText(u"plain");
    if (ARtf) Clipboard.SetData("text/rtf", Bytes("{\\rtf1 fromrtf\\par}"));
    if (AHtml) Clipboard.SetData("text/html", Bytes("<html><body><p>fromhtml</p></body></html>"));
    if (ASourceUrl)
      Clipboard.SetData(TdxDataObjectFormats::MimeType(u"msSourceUrl"), Bytes("https://example.org/"));
    Clipboard.Close();
  }
  // Pastes at the very start and returns the whole text, so the pasted part comes first and the
  // old text after it, as in "plainx".
  String PastedInto(const String& AText) {
    Control->SetText(AText);
    Select(0, 0);
    Run(Id::PasteSelection);
    return Text();
  }

  platform::MemoryClipboard Clipboard;
};

TEST_F(TdxClipboardCommandsTest, RtfIsPreferredUnlessTheDataComesFromABrowserOrASpreadsheet) {
  Offer(true, true, false);
  EXPECT_EQ(PastedInto(u"x").find(u"fromrtf"), 0u);
  // The source address is the only difference from the offer before, and it alone turns the choice
  // from RTF to HTML.
  Offer(true, true, true);
  EXPECT_EQ(PastedInto(u"x").find(u"fromhtml"), 0u);
  Offer(false, true, false);
  EXPECT_EQ(PastedInto(u"x").find(u"fromhtml"), 0u);
  Offer(true, false, false);
  EXPECT_EQ(PastedInto(u"x").find(u"fromrtf"), 0u);
  Offer(false, false, false);
  EXPECT_EQ(PastedInto(u"x"), u"plainx");
}

TEST_F(TdxClipboardCommandsTest, CopyThenPasteRepeatsTheSelection) {
  Control->SetText(u"abc");
  Select(0, 2);
  Run(Id::CopySelection);
  Select(3, 3);
  // The clipboard holds "ab", which goes to the end of "abc". The cut below then replaces it with
  // "a", so the last paste adds one letter.
  Run(Id::PasteSelection);
  EXPECT_EQ(Text(), u"abcab");
  Select(0, 1);
  Run(Id::CutSelection);
  EXPECT_EQ(Text(), u"bcab");
  Select(4, 4);
  Run(Id::PasteSelection);
  EXPECT_EQ(Text(), u"bcaba");
}

// A copied range keeps every paragraph mark it ends with: pasted over itself it changes nothing,
// pasted elsewhere it repeats the marks.
TEST_F(TdxClipboardCommandsTest, ACopyEndingWithParagraphMarksPastesThemBack) {
  // Positions count a paragraph mark as one, although the text shows it as two characters. "aaa"
  // is 0 to 2 with its mark at 3, "bbb" 4 to 6 with its mark at 7, the empty paragraph's mark is
  // at 8, and "ccc" ends at 12.
  struct TCase {
    int32_t Start, End;  // the copied range of "aaa\r\nbbb\r\n\r\nccc"
    const char16_t* PastedAtEnd;
  };
  // The range 4 to 8 is "bbb" with its own mark, and 4 to 9 adds the empty paragraph's mark. The
  // range 8 to 9 is nothing but a mark, so pasting it only adds a line break.
  const TCase cases[] = {
      {4, 8, u"aaa\r\nbbb\r\n\r\ncccbbb\r\n"},
      {4, 9, u"aaa\r\nbbb\r\n\r\ncccbbb\r\n\r\n"},
      {0, 4, u"aaa\r\nbbb\r\n\r\ncccaaa\r\n"},
      {8, 9, u"aaa\r\nbbb\r\n\r\nccc\r\n"},
  };
  const String text = u"aaa\r\nbbb\r\n\r\nccc";
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Start) + "-" + std::to_string(c.End));
    Control->SetText(text);
    Select(c.Start, c.End);
    Run(Id::CopySelection);
    // The selection still stands after the copy, so this paste replaces the range with itself.
    Run(Id::PasteSelection);
    EXPECT_EQ(Text(), text);
    Select(12, 12);
    Run(Id::PasteSelection);
    EXPECT_EQ(Text(), String(c.PastedAtEnd));
  }
}

// A selected floating object (its handles shown) is no text to paste over: what is pasted goes
// beside it, after its anchor, the object stays where it was, and one undo takes the paste back.
TEST_F(TdxClipboardCommandsTest, PasteAtASelectedFloatingObjectGoesBesideItAndKeepsIt) {
  struct TOffer {
    const char* Name;
    const char* Rtf;  // none: plain text alone
    const char16_t* Pasted;
  };
  const TOffer offers[] = {{"plain text", nullptr, u"plain"},
                           {"two paragraphs of RTF", "{\\rtf1 one\\par two}", u"one\rtwo"}};
  const char* const names[] = {"the text box", "the picture", "the shape"};
  for (const TOffer& offer : offers)
    for (int32_t kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(testing::Message() << offer.Name << " at " << names[kind]);
      // "Before", then a text box, a picture and a rectangle anchored at the start of "After".
      Control->SetText(u"Before\rAfter");
      TdxTextBoxFloatingObjectContent* box =
          floatingextras::AddTextBox(Model(), 7, u"boxed", TPoint{1440, 1440});
      TdxFloatingObjectAnchorRun* picture = Body().InsertFloatingObjectAnchor(8);
      picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(
          picture, *floatingextras::Picture(8, 0xFF2060A0u)));
      picture->FloatingObjectProperties()->SetActualSize(TSize{720, 720});
      TdxFloatingObjectAnchorRun* shape = Body().InsertFloatingObjectAnchor(9);
      shape->FloatingObjectProperties()->SetActualSize(TSize{720, 360});
      shape->Shape()->SetGeometry(TdxShapeGeometryType::Rectangle);
      // Preparing the document must leave no steps behind, because the test ends by expecting one
      // undo to empty the history.
      Model().History()->Clear();
      Clipboard.Open();
      Clipboard.SetText(u"plain");
      if (offer.Rtf) Clipboard.SetData("text/rtf", Bytes(offer.Rtf));
      Clipboard.Close();
      const auto bodyText = [&] { return Body().GetPlainText(0, Body().DocumentEndLogPosition()); };
      const String before = bodyText();
      // "After" began at 7 and each anchor takes one position, so the text box is at 7, the
      // picture at 8 and the shape at 9.
      Select(7 + kind, 8 + kind);
      ASSERT_TRUE(Selection().IsFloatingObjectSelected());
      Run(Id::PasteSelection);
      const std::vector<TdxFloatingObjectAnchorRun*> anchors = GetFloatingObjectAnchorRuns(Body());
      ASSERT_EQ(anchors.size(), 3u) << "an object was pasted over";
      // The pasted text right after the selected object's anchor.
      String expected = before;
      // The index just past the selected anchor: for the text box this is 8, between its own
      // anchor and the picture's.
      expected.insert(static_cast<size_t>(8 + kind), offer.Pasted);
      EXPECT_EQ(bodyText(), expected);
      // The paste must go into the body: the box keeps its text, and the body remains the piece
      // table being edited.
      EXPECT_EQ(floatingextras::Utf8Text(*box), "boxed");
      EXPECT_EQ(Model().ActivePieceTable(), &Body());
      Model().History()->Undo();
      EXPECT_EQ(bodyText(), before);
      EXPECT_FALSE(Model().History()->CanUndo()) << "the paste took more than one step";
    }
}

TEST_F(TdxClipboardCommandsTest, AMoveDragIsOneUndoStepAndOntoItselfIsDisabled) {
  Control->SetText(u"one two");
  Model().History()->Clear();
  Select(0, 4);
  // Position 2 is inside the selected "one ", so the move would drop the text into itself.
  const TdxDocumentModelPosition inside = TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), 2);
  TdxDragMoveContentCommand ontoItself(&Window, inside);
  EXPECT_FALSE(ontoItself.CanExecute());

  const TdxDocumentModelPosition end = TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), 7);
  TdxDragMoveContentCommand move(&Window, end);
  ASSERT_TRUE(move.CanExecute());
  move.Execute();
  EXPECT_EQ(Text(), u"twoone ");
  // A move both deletes and inserts, yet the cleared history may show only its first entry, so
  // that one undo restores both places.
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  Run(Id::Undo);
  EXPECT_EQ(Text(), u"one two");
  Run(Id::Redo);
  EXPECT_EQ(Text(), u"twoone ");
}

// Offers one dropped file, as the window system's drop-files block.
class TdxFileDropSource : public TdxPasteSource {
 public:
  explicit TdxFileDropSource(const String& AFileName) {
    // The block starts with a 20-byte header whose first four bytes, lowest first, give the offset
    // of the file names. They follow the header directly, so the offset is 20 as well.
    FBlock = {20, 0, 0, 0};
    FBlock.resize(20, 0);
    FBlock[16] = 1;  // wide names
    for (const Char c : AFileName) {
      // Each name character is written as two bytes, the low one first, so "A" becomes 0x41, 0x00.
      FBlock.push_back(static_cast<uint8_t>(c & 0xFF));
      FBlock.push_back(static_cast<uint8_t>(c >> 8));
    }
    // Four zero bytes are two wide zeros: the first ends the name, the second ends the list.
    FBlock.insert(FBlock.end(), {0, 0, 0, 0});
  }
  TdxDataObjectBytes GetData(const String& AFormat, bool = false) const override {
    return AFormat == u"FileDrop" ? FBlock : TdxDataObjectBytes();
  }
  bool ContainsData(const String& AFormat, bool = false) const override { return AFormat == u"FileDrop"; }

 private:
  TdxDataObjectBytes FBlock;
};

TEST_F(TdxClipboardCommandsTest, ADroppedDocumentThatFailsToLoadLeavesTheOpenOneWithAMessage) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("dropped-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".rtf");
  {
    // The stream lives in a block of its own, so the file is written out and closed before the
    // command opens it.
    std::ofstream out(path, std::ios::binary);
    out << "this is no document at all";
  }
  Control->SetText(u"keep me");
  Control->SetModified(false);
  const String before = Control->RtfText();
  TdxRichEditControlDouble window;
  // The command sees the fixture's own control and model through this window, so a load that went
  // through would replace the text checked below.
  window.Inner = Control.get();
  window.Model = Control->DocumentModel();
  TdxPasteLoadDocumentFromFileCommand command(&window);
  command.SetPasteSource(std::make_shared<TdxFileDropSource>(platform::FromUtf8(path.string())));
  ASSERT_TRUE(command.CanExecute());
  command.Execute();
  std::filesystem::remove(path);
  // Comparing the RTF and not just the text also catches lost formatting.
  EXPECT_EQ(Control->RtfText(), before);
  EXPECT_EQ(window.Warnings.size(), 1u);
}

// A named pipe dropped as a document is refused at once, saying what it is; no open waits for a
// writer and the open document stays.
TEST_F(TdxClipboardCommandsTest, ADroppedPipeIsRefusedAtOnceSayingWhatItIs) {
  // The process number and the seed go into the folder name, which keeps test processes running
  // side by side apart. That matters because mkfifo fails on a path that already exists.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("dropped-pipe-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(folder);
  const std::string pipe = (folder / "pipe.rtf").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Control->SetText(u"keep me");
  Control->SetModified(false);
  const String before = Control->RtfText();
  TdxRichEditControlDouble window;
  window.Inner = Control.get();
  window.Model = Control->DocumentModel();
  TdxPasteLoadDocumentFromFileCommand command(&window);
  command.SetPasteSource(std::make_shared<TdxFileDropSource>(platform::FromUtf8(pipe)));
  ASSERT_TRUE(command.CanExecute());
  {
    // Opening a pipe for reading normally blocks until a writer appears. This object exists only
    // around the command, the one step that could wait.
    const TdxPipeRelease release(pipe);
    command.Execute();
  }
  std::filesystem::remove_all(folder);
  EXPECT_EQ(Control->RtfText(), before);
  // An assertion, because the next check reads the first warning and needs it to exist.
  ASSERT_EQ(window.Warnings.size(), 1u);
  EXPECT_NE(window.Warnings[0].find(u"Cannot open \"" + platform::FromUtf8(pipe) + u"\": it is a named pipe"),
            String::npos)
      << platform::ToUtf8(window.Warnings[0]);
}

// A picture that fits keeps 100 percent. At 4000 by 2000 the width allows 25 percent and the
// height 50, and the smaller wins. For the largest sizes the share would come to zero, so 1 is the
// least returned, and the calculation must cope with such input.
TEST(TdxPasteImageScale, APictureFarLargerThanTheColumnKeepsOnePercent) {
  const TRect column{0, 0, 1000, 1000};
  EXPECT_EQ(TdxPasteImageCommand::CalculateImageScale(500, 500, column), 100);
  EXPECT_EQ(TdxPasteImageCommand::CalculateImageScale(4000, 2000, column), 25);
  EXPECT_EQ(TdxPasteImageCommand::CalculateImageScale(INT32_MAX, INT32_MAX, column), 1);
}

}  // namespace

namespace {

// A 1 x 1 pixel PNG, as a picture another program offers.
const uint8_t kClipboardPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                                 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0xf8, 0x5f,
                                 0x0f, 0x00, 0x02, 0x87, 0x01, 0x80, 0xeb, 0x47, 0xba, 0x92, 0x00, 0x00,
                                 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A clipboard another program keeps: whatever is written to it, it does not take.
class TdxHeldClipboard : public platform::Clipboard {
 protected:
  // Returning false tells the base class that the content was not taken. The three overrides below
  // then report a clipboard with no formats and no data.
  bool Publish(const Content&) override { return false; }
  bool PublishedHasFormat(const std::string&) const override { return false; }
  platform::ClipboardBytes PublishedData(const std::string&) const override { return {}; }
  std::vector<std::string> PublishedFormats() const override { return {}; }
};

TEST_F(TdxClipboardCommandsTest, ACutDeletesOnlyWhatTheClipboardTook) {
  TdxHeldClipboard held;
  TdxDataObjectFormats::SetClipboard(&held);
  Control->SetText(u"keep me");
  Select(0, 4);
  Run(Id::CutSelection);
  EXPECT_EQ(Text(), u"keep me") << "the cut deleted text the clipboard did not take";

  // Puts the fixture's clipboard back while the local one still exists. The check above doesn't
  // end the test when it fails, so this line is reached either way.
  TdxDataObjectFormats::SetClipboard(&Clipboard);
  Select(0, 5);
  Run(Id::CutSelection);
  EXPECT_EQ(Text(), u"me");
  EXPECT_EQ(Clipboard.Text(), u"keep ");
}

TEST_F(TdxClipboardCommandsTest, OtherProgramsReadACopyAsHtmlAndAPictureAsPng) {
  Control->SetText(u"Привет, мир");
  Select(0, 6);
  Run(Id::CopySelection);
  const platform::ClipboardBytes html = Clipboard.Data("text/html");
  // The page is searched as raw bytes, so the Cyrillic words are found only if the HTML is encoded
  // like the literals here.
  const std::string page(html.begin(), html.end());
  EXPECT_NE(page.find("Привет"), std::string::npos) << page;
  EXPECT_EQ(page.find("мир"), std::string::npos) << "the page holds more than the copy";
  EXPECT_FALSE(Clipboard.HasFormat("image/png")) << "text copied as a picture";

  // A picture from another program pastes as a picture, and copied alone goes back as one.
  Clipboard.SetData("image/png",
                    platform::ClipboardBytes(std::begin(kClipboardPng), std::end(kClipboardPng)));
  Control->SetText(u"ab");
  Select(1, 1);
  Run(Id::PasteSelection);
  // The picture was pasted between "a" and "b", so its run covers position 1. The cast gives null
  // if text landed there instead.
  auto* picture = dynamic_cast<TdxInlinePictureRun*>(
      Body().Runs()->GetItem(TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), 1).RunIndex()));
  ASSERT_NE(picture, nullptr) << "the picture did not paste";
  // Puts other content on the clipboard before the copy, so that the PNG read below has to come
  // from the copied picture and not from the offer above.
  Clipboard.SetText(u"other");
  Select(1, 2);
  Run(Id::CopySelection);
  const platform::ClipboardBytes png = Clipboard.Data("image/png");
  ASSERT_GE(png.size(), 8u) << "the picture went to the clipboard without its image";
  // Bytes 1 to 3 of the eight-byte PNG signature spell "PNG". The size assertion before it keeps
  // these iterators in range.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

}  // namespace
