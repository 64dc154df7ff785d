#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/ui/Clipboard.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/view/CopySelectionManager.h"

namespace {

class TdxCopySelectionManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    TdxDataObjectFormats::SetClipboard(&Clipboard);
    Model = std::make_unique<TdxDocumentModel>();
  }
  void TearDown() override { TdxDataObjectFormats::SetClipboard(nullptr); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model->MainPieceTable()); }
  std::string ClipboardText() {
    const platform::ClipboardBytes bytes = Clipboard.Data("text/plain");
    return std::string(bytes.begin(), bytes.end());
  }
  // Each picture of its own colour: equal pictures share one image in the document.
  TdxInlinePictureRun* Picture(int32_t APosition, bool ASuppressStore, float AScaleX, float AScaleY) {
    const uint32_t color = 0xFF000000u | static_cast<uint32_t>(++FPictures * 40);
    std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(
        platform::EncodeBitmap(platform::Bitmap::Filled(4, 4, color), platform::PictureKind::Png));
    image->SetSuppressStore(ASuppressStore);
    TdxInlinePictureRun* run = InsertInlinePicture(&Main(), APosition, *image);
    run->SetScaleX(AScaleX);
    run->SetScaleY(AScaleY);
    return run;
  }

  platform::MemoryClipboard Clipboard;
  std::unique_ptr<TdxDocumentModel> Model;
  TdxCopySelectionManager Manager{nullptr};
  int32_t FPictures = 0;
};

TEST_F(TdxCopySelectionManagerTest, CopyOffersRtfAndUtf8TextOnly) {
  Main().InsertPlainText(0, u"Привет, мир");
  Manager.CopyDocumentRange(&Main(), {{0, 11}});
  EXPECT_EQ(Clipboard.Formats(), (std::vector<std::string>{"text/plain", "text/rtf"}));
  EXPECT_EQ(ClipboardText(), "Привет, мир");  // UTF-8, no terminating zero
  const platform::ClipboardBytes rtf = Clipboard.Data("text/rtf");
  EXPECT_EQ(std::string(rtf.begin(), rtf.begin() + 6), "{\\rtf1");
  EXPECT_EQ(Manager.DefaultPropertiesCopyOptions, TdxDefaultPropertiesCopyOptions::Never);  // restored
}

TEST_F(TdxCopySelectionManagerTest, EmptySelectionLeavesTheClipboardUntouched) {
  Main().InsertPlainText(0, u"text");
  Clipboard.SetData("text/old", {1, 2});
  for (const TdxSelectionRangeCollection& ranges :
       {TdxSelectionRangeCollection{}, TdxSelectionRangeCollection{{2, 0}, {0, 3}}}) {
    Manager.CopyDocumentRange(&Main(), ranges);
    EXPECT_EQ(Clipboard.Formats(), (std::vector<std::string>{"text/old"}));
  }
}

TEST_F(TdxCopySelectionManagerTest, SuppressStorePicturesGiveIntegerScalePairs) {
  Main().InsertPlainText(0, u"ab");
  Picture(1, true, 100, 50);
  Picture(2, false, 30, 30);  // stored with the document: no entry
  Picture(3, true, 33.6f, 12.5f);
  const int32_t end = Main().DocumentEndLogPosition();
  EXPECT_EQ(Manager.GetSuppressStoreImageSizeCollection(&Main(), {{0, end}}), u"100,50;34,12;");
  EXPECT_EQ(Manager.GetSuppressStoreImageSizeCollection(&Main(), {{0, 2}}), u"100,50;");
  EXPECT_EQ(Manager.GetSuppressStoreImageSizeCollection(&Main(), {{0, 1}}), u"");
  Manager.CopyDocumentRange(&Main(), {{0, end}});
  const platform::ClipboardBytes sizes =
      Clipboard.Data(TdxDataObjectFormats::MimeType(u"SuppressStoreImageSize"));
  EXPECT_EQ(std::string(sizes.begin(), sizes.end()), "100,50;34,12;");
}

TEST_F(TdxCopySelectionManagerTest, LastParagraphRunSelectedAtParagraphBounds) {
  // Paragraphs "one\r" [0,4) and "two" with the final mark [4,8).
  Main().InsertPlainText(0, u"one\rtwo");
  struct Case {
    TdxSelectionRangeCollection Ranges;
    bool Selected;
  };
  const Case cases[] = {
      {{{0, 2}}, false},         // ends inside a paragraph
      {{{0, 4}}, true},          // ends at the start of the next
      {{{5, 2}}, false},         //
      {{{4, 4}}, true},          // one past the last paragraph's end
      {{{0, 4}, {6, 0}}, true},  // empty ranges at the end do not count
      {{{1, 0}}, false},         // nothing but empty ranges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ranges.front().Start * 10 + c.Ranges.front().Length);
    EXPECT_EQ(TdxCopySelectionManager::IsLastParagraphRunSelected(Main(), c.Ranges), c.Selected);
  }
}

TEST_F(TdxCopySelectionManagerTest, PlainTextWithoutExtendingCopiesOnlyTheResultOfACutField) {
  // "ab CODE 42 cd": the field's code is "CODE", its result "42".
  Main().InsertPlainText(0, u"ab CODE42 cd");
  TdxField* field = Main().CreateFieldWithResult(3, 7, 2);
  ASSERT_NE(field, nullptr);
  const int32_t codeStart = Main().GetRunLogPosition(field->Code().Start());
  const int32_t end = Main().DocumentEndLogPosition();
  TdxRichEditTextFragmentOptions options;
  options.AllowExtendingDocumentRange = false;
  // From inside the code to the end: the field's result from the range on, then the text after it.
  EXPECT_EQ(Manager.GetPlainText(&Main(), {{codeStart + 2, end - codeStart - 2}}, nullptr, &options),
            u"42 cd");
  EXPECT_FALSE(Manager.AllowCopyWholeFieldResult);
  // The whole field is copied as its result either way.
  EXPECT_EQ(Manager.GetPlainText(&Main(), {{0, end}}, nullptr, &options), u"ab 42 cd");
}

TEST_F(TdxCopySelectionManagerTest, ExportsOfTheCopyAreRaisedByTheSourceDocument) {
  Main().InsertPlainText(0, u"exported");
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(*Model);
  std::vector<TdxRichEditDocumentFormat> before;
  int32_t after = 0;
  settings.BeforeExport.Subscribe([&](const TdxBeforeExportEventArgs& E) { before.push_back(E.Format); });
  settings.AfterExport.Subscribe([&] { ++after; });
  EXPECT_EQ(Manager.GetPlainText(&Main(), {{0, 4}}), u"expo");
  EXPECT_EQ(before, (std::vector<TdxRichEditDocumentFormat>{TdxRichEditDocumentFormat::PlainText}));
  EXPECT_EQ(after, 1);
  // The copy of a selection raises both for its RTF, whose options it makes itself.
  before.clear();
  after = 0;
  Manager.CopyDocumentRange(&Main(), {{0, 4}});
  EXPECT_EQ(before.front(), TdxRichEditDocumentFormat::Rtf);
  EXPECT_GE(after, 1);
}

TEST_F(TdxCopySelectionManagerTest, RangesOutsideThePieceTableAreRefused) {
  Main().InsertPlainText(0, u"abc");
  EXPECT_THROW(Manager.CreateDocumentModel(TdxParagraphNumerationCopyOptions::CopyAlways,
                                           TdxFormattingCopyOptions::KeepSourceFormatting, &Main(),
                                           {{2, 100}}, false, nullptr),
               std::exception);
  EXPECT_TRUE(Manager.GetPlainText(&Main(), {{-1, 2}}).empty());  // text getters answer empty
  EXPECT_THROW(Manager.GetOpenXmlBytes(&Main(), {{0, 100}}), std::exception);
}

TEST_F(TdxCopySelectionManagerTest, PreservedNumberingKeepsTheNumbersTheItemsShowInTheSource) {
  AddDocumentFormatServices(*Model);
  const std::string rtf =
      "{\\rtf1{\\*\\listtable{\\list\\listtemplateid-1{\\listlevel\\levelnfc0\\levelstartat1"
      "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid7}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
      "\\pard\\ls1 one\\par\\pard\\ls1 two\\par\\pard\\ls1 three\\par\\pard\\ls1 four\\par\\pard after\\par}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  ASSERT_TRUE(LoadDocument(*Model, stream, TdxRichEditDocumentFormat::Rtf));
  ASSERT_EQ(Main().Paragraphs()->GetItem(2)->GetNumberingListText(), u"3.");
  // "three" and "four", whole.
  const int32_t from = Main().Paragraphs()->GetItem(2)->LogPosition();
  const int32_t to = Main().Paragraphs()->GetItem(4)->LogPosition();
  const TdxSelectionRangeCollection items{{from, to - from}};
  struct Case {
    bool Preserve;
    const char16_t* First;
    const char16_t* Second;
    const char16_t* Absent;
  };
  for (const Case& c : {Case{false, u"1.", u"2.", u"3."}, Case{true, u"3.", u"4.", u"1."}}) {
    SCOPED_TRACE(c.Preserve);
    TdxRichEditTextFragmentOptions options;
    options.PreserveOriginalNumbering = c.Preserve;
    const String text = Manager.GetPlainText(&Main(), items, nullptr, &options);
    const size_t three = text.find(u"three");
    const size_t four = text.find(u"four");
    ASSERT_NE(three, String::npos) << platform::ToUtf8(text);
    ASSERT_NE(four, String::npos) << platform::ToUtf8(text);
    EXPECT_EQ(text.rfind(c.First, three), 0U) << platform::ToUtf8(text);
    const size_t second = text.find(c.Second, three);
    EXPECT_TRUE(second != String::npos && second < four) << platform::ToUtf8(text);
    EXPECT_EQ(text.find(c.Absent), String::npos) << platform::ToUtf8(text);
  }
  // The source keeps counting its own way.
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->GetNumberingListText(), u"1.");
  EXPECT_EQ(Main().PreCalculatedNumberingListTexts(), nullptr);
}

// A table of two rows and three cells, the middle cell of the second row with two paragraphs and
// the last cell of the first row empty, followed by a paragraph after the table.
class TdxCopySelectionManagerTableTest : public TdxCopySelectionManagerTest {
 protected:
  void SetUp() override {
    TdxCopySelectionManagerTest::SetUp();
    Main().InsertTable(0, 2, 3);
    const char16_t* texts[] = {u"Квартал", u"План", u"", u"I", u"100", u"120"};
    // From the last cell back, so that the positions of the cells before stay put.
    Main().InsertPlainText(Main().Paragraphs()->GetItem(6)->LogPosition(), u"после");
    for (int32_t cell = 5; cell >= 0; --cell)
      if (texts[cell][0] != 0) Main().InsertPlainText(CellStart(cell), texts[cell]);
    Main().InsertParagraph(CellStart(4) + 3);          // "100" and an empty second paragraph...
    Main().InsertPlainText(CellStart(4) + 4, u"млн");  // ...which reads "млн"
  }
  int32_t CellStart(int32_t ACell) {
    const TdxTableCell* cell = (*(*Main().Tables()->First()->Rows())[ACell / 3]->Cells())[ACell % 3];
    return Main().Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition();
  }
};

TEST_F(TdxCopySelectionManagerTableTest, ClipboardTextSeparatesCellsWithTabsAndRowsWithLineBreaks) {
  const int32_t end = Main().DocumentEndLogPosition();
  Manager.CopyDocumentRange(&Main(), {{0, end}});
  // A paragraph inside a cell stays a line of its own; an empty cell keeps its column.
  EXPECT_EQ(ClipboardText(), "Квартал\tПлан\t\r\nI\t100\r\nмлн\t120\r\nпосле");
  // Rows 2 and after only, as a selection of the rows gives them.
  Manager.CopyDocumentRange(&Main(), {{CellStart(3), end - CellStart(3)}});
  EXPECT_EQ(ClipboardText(), "I\t100\r\nмлн\t120\r\nпосле");
  // The text without the grid, which a text file keeps, is one cell a line as before.
  EXPECT_EQ(Manager.GetPlainText(&Main(), {{0, end}}),
            u"Квартал\r\nПлан\r\n\r\nI\r\n100\r\nмлн\r\n120\r\nпосле");
  TdxRichEditTextFragmentOptions grid;
  grid.SeparateTableCells = true;
  EXPECT_EQ(Manager.GetPlainText(&Main(), {{0, end}}, nullptr, &grid),
            u"Квартал\tПлан\t\r\nI\t100\r\nмлн\t120\r\nпосле");
}

// A heading merged across two columns, and a row that starts a column in: the clipboard's text
// gives each covered or left column an empty field, so the figures stay under their headings.
TEST_F(TdxCopySelectionManagerTableTest, ClipboardTextKeepsTheColumnsOfMergedAndIndentedRows) {
  TdxTable& table = *Main().Tables()->First();
  Main().MergeTableCellsHorizontally((*(*table.Rows())[0]->Cells())[0], 2);
  ASSERT_EQ((*table.Rows())[0]->Cells()->Count(), 2);
  (*table.Rows())[1]->Properties()->SetGridBefore(1);
  const int32_t end = Main().DocumentEndLogPosition();
  Manager.CopyDocumentRange(&Main(), {{0, end}});
  // The merged cell holds both headings' paragraphs; its two columns end in two tabs.
  EXPECT_EQ(ClipboardText(), "Квартал\r\nПлан\t\t\r\n\tI\t100\r\nмлн\t120\r\nпосле");
}

}  // namespace
