/*
 * Checks the operations that concern the document as a whole: caret and selection, page
 * background, protection, saving and loading, and sections. The fixture's document has no editing
 * control, so results are read from the model or back through the API. Tests that write files do
 * so in a folder that is made before each test and removed after it. Failures are provoked through
 * the model's export event or a broken file, and the old state is then compared with what is left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeSections.h"
#include "richedit/api/NativeSelections.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/editing/Selection.h"

namespace {

using F = TdxRichEditDocumentFormat;

class TdxNativeDocumentOperationsTest : public apitest::TdxApiFormatsTest {
 protected:
  void SetUp() override {
    apitest::TdxApiFormatsTest::SetUp();
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests of one process share the name, which works because TearDown removes the folder with
    // its contents.
    Folder = std::filesystem::temp_directory_path() / ("api-document-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    apitest::TdxApiFormatsTest::TearDown();
  }
  // Reads in binary mode, so no line ends are converted. A file that cannot be opened gives an
  // empty string, which is why callers check that the result is not empty before comparing.
  static std::string Bytes(const std::filesystem::path& APath) {
    std::ifstream file(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::filesystem::path Folder;
};

TEST_F(TdxNativeDocumentOperationsTest, TheCaretStopsAtTheFinalParagraphMarkAndASelectionKeepsItsDirection) {
  SetText(u"abc\r\ndef");
  EXPECT_EQ(Document->ActiveSubDocument(), Document);
  Document->SetCaretPosition(*Document->CreatePosition(100));
  EXPECT_EQ(Document->CaretPosition()->ToInt(), Main().DocumentEndLogPosition());
  Document->SetSelection(
      *std::make_shared<TdxNativeDocumentRange>(Document->CreatePosition(6), Document->CreatePosition(1)));
  // The model keeps the direction, from 6 back to 1, while the API hands out the ordered range:
  // start 1, length 5.
  EXPECT_EQ(Model->Selection()->Start(), 6);
  EXPECT_EQ(Model->Selection()->End(), 1);
  EXPECT_EQ(Document->Selection()->Start()->ToInt(), 1);
  EXPECT_EQ(Document->Selection()->Length(), 5);
  // The document's own selection collection, kept between reads, without keeping the document.
  EXPECT_EQ(Document->Selections(), Document->Selections());
  Document->SetCaretPosition(*Document->CreatePosition(0));
  Document->Selections()->Add(Document->CreateRange(4, 2));
  Document->Selections()->Add(Document->CreateRange(0, 2));
  // The caret set before is an empty selection and is not counted beside the two added ranges.
  EXPECT_EQ(Document->Selections()->Count(), 2);
  const auto header = Header();
  EXPECT_THROW_MESSAGE(
      Document->SetCaretPosition(*header->CreatePosition(1)), platform::InvalidOperationException,
      u"Error: specified document position or range belongs to other document or subdocument");
}

TEST_F(TdxNativeDocumentOperationsTest, SelectAllAndThePageBackground) {
  SetText(u"one\r\ntwo");
  Document->SelectAll();
  EXPECT_EQ(Model->Selection()->NormalizedStart(), 0);
  // One more than the position of the final mark: in "one\rtwo\r" the mark is at 7 and the
  // selection ends at 8, so it is included.
  EXPECT_EQ(Model->Selection()->NormalizedEnd(), Main().DocumentEndLogPosition() + 1);
  Document->SetPageBackColor(0xFFEEDDCC);
  Document->SetDisplayBackgroundShape(true);
  EXPECT_EQ(Document->PageBackColor(), 0xFFEEDDCCu);
  EXPECT_TRUE(Document->DisplayBackgroundShape());
}

TEST_F(TdxNativeDocumentOperationsTest, WithoutAnEditingControlTheClipboardCommandsDoNothing) {
  SetText(u"text");
  // With a range selected, Cut would have something to remove; the unchanged text at the end shows
  // that it did not.
  Document->SetSelection(*Document->CreateRange(0, 2));
  Document->Paste();
  Document->Paste(F::Rtf);
  Document->Cut();
  Document->Copy();
  EXPECT_EQ(Text(), "text\r");
}

TEST_F(TdxNativeDocumentOperationsTest, AWrongPasswordKeepsTheProtection) {
  SetText(u"guarded");
  EXPECT_FALSE(Document->IsDocumentProtected());
  Document->Protect(u"secret");
  EXPECT_TRUE(Document->IsDocumentProtected());
  EXPECT_FALSE(Document->Unprotect(u"wrong"));
  EXPECT_FALSE(Document->Unprotect(String()));
  EXPECT_TRUE(Document->IsDocumentProtected());
  EXPECT_TRUE(Document->Unprotect(u"secret"));
  EXPECT_FALSE(Document->IsDocumentProtected());

  // The password used for the protection does not count as one for encryption; the two are kept
  // apart.
  EXPECT_FALSE(Document->HasEncryptionPassword());
  Document->SetEncryptionPassword(u"p4ss");
  EXPECT_TRUE(Document->HasEncryptionPassword());
}

TEST_F(TdxNativeDocumentOperationsTest, ASaveThatFailsLeavesTheOldFileByteForByte) {
  SetText(u"first version");
  const std::filesystem::path file = Folder / "kept.docx";
  const String name = platform::FromUtf8(file.string());
  Document->SaveDocument(name, F::OpenXml);
  const std::string before = Bytes(file);
  ASSERT_FALSE(before.empty());

  SetText(u"second version");
  // The exception is thrown from the export event, so the save breaks off when a good file of that
  // name already exists.
  const auto token = TdxDocumentFormatSettings::Of(*Model).BeforeExport.Subscribe(
      [](const TdxBeforeExportEventArgs&) { throw platform::IOException(u"disk full"); });
  EXPECT_THROW(Document->SaveDocument(name, F::OpenXml), platform::Exception);
  // The handler has to go before the model is used further, or later exports would fail too.
  TdxDocumentFormatSettings::Of(*Model).BeforeExport.Unsubscribe(token);
  EXPECT_EQ(Bytes(file), before);
  // Counts the entries of the folder: kept.docx alone, so the failed save leaves no temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), std::filesystem::directory_iterator()),
            1);

  // Read back: the first version.
  Document->LoadDocument(name, F::Undefined);
  // The document held "second version" before loading. No format was named either, so it had to be
  // determined from the file.
  EXPECT_EQ(Text(), "first version\r");
  // A damaged file changes nothing.
  std::ofstream(Folder / "bad.docx", std::ios::binary) << "PK\x03\x04 not a package";
  // The file starts with the ZIP signature but has no package behind it. The temporary stream that
  // wrote it is destroyed at the end of its statement, so the bytes are on disk before loading.
  EXPECT_ANY_THROW(Document->LoadDocument(platform::FromUtf8((Folder / "bad.docx").string()), F::OpenXml));
  EXPECT_EQ(Text(), "first version\r");
}

TEST_F(TdxNativeDocumentOperationsTest, SectionsAreInsertedAppendedAndFoundFromHeaders) {
  SetText(u"one\r\ntwo");
  ASSERT_EQ(Document->Sections()->Count(), 1);
  const auto appended = Document->AppendSection();
  EXPECT_EQ(Document->Sections()->Count(), 2);
  EXPECT_TRUE(appended->Equals(Document->Sections()->Items(1).get()));
  const auto inserted = Document->InsertSection(*Document->CreatePosition(1));
  EXPECT_EQ(Document->Sections()->Count(), 3);
  // Inserting at 1 splits the first section, and the object returned is the part in front, index
  // 0; the appended section moves to index 2.
  EXPECT_TRUE(inserted->Equals(Document->Sections()->Items(0).get()));
  EXPECT_TRUE(
      Document->GetSection(*Document->CreatePosition(0))->Equals(Document->Sections()->Items(0).get()));
  const auto header = Document->Sections()->Items(0)->BeginUpdateHeader();
  Document->Sections()->Items(0)->EndUpdateHeader(header);
  header->AppendText(u"h");
  // A position in a header lies in another part than the main text, yet it leads to the section
  // that owns the header.
  EXPECT_TRUE(Document->GetSection(*header->CreatePosition(0))->Equals(Document->Sections()->Items(0).get()));
  // Undone, the sections go and their objects refuse further use.
  while (Document->Sections()->Count() > 1 && History().CanUndo()) History().Undo();
  ASSERT_EQ(Document->Sections()->Count(), 1);
  // Undoing stops once one section is left, so one of the two objects may still stand for it. The
  // test takes the one that is gone.
  const auto gone = inserted->IsValid() ? appended : inserted;
  EXPECT_FALSE(gone->IsValid());
  EXPECT_THROW_MESSAGE(gone->StartType(), platform::InvalidOperationException,
                       u"Error: using deleted section");
}

}  // namespace
