#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Copies [AStart, AStart + ALength) of the source's main text into the target's main text at
// ATargetPosition through the insert-content path: a new document holding that range first.
void CopyRangeInto(TdxDocumentModel& ASource, int32_t AStart, int32_t ALength, TdxDocumentModel& ATarget,
                   int32_t ATargetPosition,
                   TdxRichEditInsertOptions AOptions = TdxRichEditInsertOptions::MatchDestinationFormatting) {
  TdxDocumentModelCopyManager manager(&MainOf(ASource), &MainOf(ATarget),
                                      TdxParagraphNumerationCopyOptions::CopyAlways,
                                      AOptions == TdxRichEditInsertOptions::KeepSourceFormatting
                                          ? TdxFormattingCopyOptions::KeepSourceFormatting
                                          : TdxFormattingCopyOptions::UseDestinationStyles);
  manager.TargetPosition() =
      TdxDocumentModelPosition::LogPositionToModelPosition(&MainOf(ATarget), ATargetPosition);
  TdxCopySectionOperation operation(&manager);
  operation.Execute(AStart, ALength, false);
}

std::string MainText(TdxDocumentModel& AModel) { return PlainText(MainOf(AModel)); }

// Reads the clipboard text as plain text: "|" starts a new paragraph. It records what it was
// asked, so the tests see the options the paste chose.
struct TCopyPasteImporterLog {
  TdxPasteImporterOptions Options;
  bool UpdateFields = false;
  std::string Bytes;
  int32_t Calls = 0;
};

class TCopyPasteTextImporter : public IdxPasteImporter {
 public:
  TCopyPasteTextImporter(TdxDocumentModel& ADocument, TCopyPasteImporterLog& ALog)
      : FDocument(ADocument), FLog(ALog) {}
  void SetUpdateFields(bool AValue) override { FLog.UpdateFields = AValue; }
  void Import(platform::Stream& AStream) override {
    ++FLog.Calls;
    std::string bytes(static_cast<size_t>(AStream.Size()), '\0');
    AStream.Read(bytes.data(), AStream.Size());
    FLog.Bytes = bytes;
    if (bytes == "bad") throw EdxRichEditException(u"Invalid RTF file");
    String text;
    for (char c : bytes) text += c == '|' ? u'\r' : static_cast<Char>(c);
    TdxPieceTable& main = MainOf(FDocument);
    main.InsertPlainText(0, text);
    // Two pictures whose images are not stored, as a browser's data carries them.
    if (bytes.find("pictures") != std::string::npos)
      for (int32_t i = 0; i < 2; ++i) {
        platform::Bitmap bitmap = platform::Bitmap::Filled(4, 4, 0xFF0000FFu);
        std::unique_ptr<TdxOfficeImage> image =
            TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
        image->SetSuppressStore(true);
        InsertInlinePicture(&main, 0, *image);
      }
    FDocument.History()->Clear();
  }

 private:
  TdxDocumentModel& FDocument;
  TCopyPasteImporterLog& FLog;
};

class TCopyPasteSource : public TdxPasteSource {
 public:
  std::vector<std::pair<String, String>> Data;
  TdxDataObjectBytes GetData(const String&, bool = false) const override { return {}; }
  String GetDataAsText(const String& AFormat, bool = false) const override {
    for (const auto& [format, text] : Data)
      if (format == AFormat) return text;
    return String();
  }
  bool ContainsData(const String& AFormat, bool = false) const override {
    for (const auto& [format, text] : Data)
      if (format == AFormat) return true;
    return false;
  }
};

class CopyPasteRtfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TdxPasteImporterRegistry::Register(
        u"Rich Text Format", [this](TdxDocumentModel& ADocument, const TdxPasteImporterOptions& AOptions) {
          Log.Options = AOptions;
          return std::make_unique<TCopyPasteTextImporter>(ADocument, Log);
        });
  }
  void TearDown() override { TdxPasteImporterRegistry::Register(u"Rich Text Format", nullptr); }

  void Paste(std::vector<std::pair<String, String>> AData, int32_t APosition) {
    auto source = std::make_shared<TCopyPasteSource>();
    source->Data = std::move(AData);
    TdxPieceTablePasteRtfTextCommand command(&MainOf(Target));
    command.SetPasteSource(source);
    command.SetLogPosition(APosition);
    command.Execute();
  }

  TdxDocumentModel Target;
  TCopyPasteImporterLog Log;
};

}  // namespace

// Pasting in the middle of a run splits it there, the pasted text forms runs of its own and
// everything but the source's final paragraph mark arrives; the source stays as it was.
TEST(TdxCopySectionOperation, CopyIntoARunSplitsItAndLeavesTheSourceAlone) {
  TdxDocumentModel source;
  MainOf(source).InsertPlainText(0, u"one\rtwo");
  source.History()->Clear();
  const std::string sourceRuns = RunTexts(MainOf(source));
  TdxDocumentModel target;
  MainOf(target).InsertText(0, u"abcd");
  target.History()->Clear();

  TdxPieceTableInsertContentConvertedToDocumentModelCommand command(&MainOf(target), &source, 2, false);
  command.Execute();
  EXPECT_EQ(MainText(target), "abone\rtwocd\r");
  EXPECT_EQ(RunTexts(MainOf(target)), "ab|one|\xC2\xB6|two|cd|\xC2\xB6");
  ExpectConsistent(MainOf(target));
  EXPECT_EQ(RunTexts(MainOf(source)), sourceRuns);
  EXPECT_EQ(source.History()->Count(), 0);
  EXPECT_FALSE(source.SuppressPerformLayout());
  ASSERT_EQ(target.History()->Count(), 1);
  target.History()->Undo();
  EXPECT_EQ(MainText(target), "abcd\r");
  target.History()->Redo();
  EXPECT_EQ(MainText(target), "abone\rtwocd\r");
}

// Ranges copied between documents: inside one paragraph no paragraph is made; a range ending at
// a mark makes one and leaves the position at the start of the next paragraph; a target without
// paragraphs takes a space per mark.
TEST(TdxCopySectionOperation, RangesAndParagraphMarksReachTheTarget) {
  struct TCase {
    const char* Name;
    int32_t Start, Length;
    bool ParagraphsAllowed;
    const char* Expected;
  };
  const TCase cases[] = {
      {"inside a paragraph", 1, 2, true, "XneY\r"},
      {"through a mark", 1, 4, true, "Xne\rtY\r"},
      {"two whole paragraphs", 0, 8, true, "Xone\rtwo\rY\r"},
      {"marks become spaces", 0, 8, false, "Xone two Y\r"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel source;
    MainOf(source).InsertPlainText(0, u"one\rtwo\rthree");
    TdxDocumentModel target;
    MainOf(target).InsertText(0, u"XY");
    if (!c.ParagraphsAllowed) target.DocumentCapabilities()->SetParagraphs(TdxDocumentCapability::Disabled);
    CopyRangeInto(source, c.Start, c.Length, target, 1);
    EXPECT_EQ(MainText(target), c.Expected);
    ExpectConsistent(MainOf(target));
  }
}

// With the source formatting kept, equal source formatting gives one interned target formatting.
TEST(TdxCopySectionOperation, KeptSourceFormattingIsSharedBetweenEqualRuns) {
  TdxDocumentModel source;
  TdxPieceTable& main = MainOf(source);
  main.InsertText(0, u"aa bb cc");
  main.SplitTextRun(0, 0, 3);
  main.SplitTextRun(0, 1, 3);
  main.Runs()->GetItem(0)->SetFontBold(true);
  main.Runs()->GetItem(2)->SetFontBold(true);
  main.Runs()->GetItem(0)->SetDoubleFontSize(40);
  main.Runs()->GetItem(2)->SetDoubleFontSize(40);
  TdxDocumentModel target;
  MainOf(target).Runs()->GetItem(0)->SetFontItalic(true);  // the target's mark differs
  CopyRangeInto(source, 0, 8, target, 0, TdxRichEditInsertOptions::KeepSourceFormatting);
  TdxPieceTable& copied = MainOf(target);
  ASSERT_EQ(RunTexts(copied), "aa |bb |cc|\xC2\xB6");
  EXPECT_TRUE(copied.Runs()->GetItem(0)->FontBold());
  EXPECT_EQ(copied.Runs()->GetItem(0)->DoubleFontSize(), 40);
  EXPECT_FALSE(copied.Runs()->GetItem(1)->FontBold());
  EXPECT_EQ(copied.Runs()->GetItem(0)->CharacterProperties()->Index(),
            copied.Runs()->GetItem(2)->CharacterProperties()->Index());
}

// A partial last paragraph brings its style to the target paragraph; the style itself stays as
// the target defines it.
TEST(TdxCopySectionOperation, APartialLastParagraphTakesItsStyleWithoutChangingIt) {
  TdxDocumentModel source;
  auto style = std::make_unique<TdxParagraphStyle>(&source, u"Quote");
  style->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Center);
  const int32_t sourceStyle = source.ParagraphStyles()->Add(std::move(style));
  MainOf(source).InsertPlainText(0, u"one\rtwo");
  MainOf(source).Paragraphs()->GetItem(1)->SetParagraphStyleIndex(sourceStyle);
  TdxDocumentModel target;
  auto targetStyle = std::make_unique<TdxParagraphStyle>(&target, u"Quote");
  targetStyle->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Right);
  const int32_t targetIndex = target.ParagraphStyles()->Add(std::move(targetStyle));
  CopyRangeInto(source, 0, 6, target, 0);  // "one\rtw"
  EXPECT_EQ(MainText(target), "one\rtw\r");
  EXPECT_EQ(MainOf(target).Paragraphs()->GetItem(1)->ParagraphStyleIndex(), targetIndex);
  EXPECT_EQ(target.ParagraphStyles()->GetItem(targetIndex)->ParagraphProperties()->Alignment(),
            TdxRichEditParagraphAlignment::Right);
}

// A target that does not allow tab stops, paragraph styles or character styles takes the copied
// text and formatting without them; one that allows them takes them too.
TEST(TdxCopySectionOperation, TabsAndStylesFollowTheTargetsCapabilities) {
  TdxDocumentModel source;
  auto quote = std::make_unique<TdxParagraphStyle>(&source, u"Quote");
  const int32_t quoteIndex = source.ParagraphStyles()->Add(std::move(quote));
  auto strong = std::make_unique<TdxCharacterStyle>(&source, u"Strong");
  const int32_t strongIndex = source.CharacterStyles()->Add(std::move(strong));
  TdxPieceTable& main = MainOf(source);
  main.InsertPlainText(0, u"one\rtwo");
  main.Paragraphs()->GetItem(0)->SetParagraphStyleIndex(quoteIndex);
  TdxTabFormattingInfo tabs;
  tabs.Add(TdxTabInfo(1440));
  main.Paragraphs()->GetItem(0)->SetOwnTabs(tabs);
  main.Runs()->GetItem(0)->SetCharacterStyleIndex(strongIndex);
  main.Runs()->GetItem(0)->SetFontBold(true);
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    TdxDocumentModel target;
    TdxDocumentCapabilitiesOptions& capabilities = *target.DocumentCapabilities();
    const TdxDocumentCapability value =
        allowed ? TdxDocumentCapability::Enabled : TdxDocumentCapability::Disabled;
    capabilities.SetParagraphTabs(value);
    capabilities.SetParagraphStyle(value);
    capabilities.SetCharacterStyle(value);
    CopyRangeInto(source, 0, 4, target, 0, TdxRichEditInsertOptions::KeepSourceFormatting);
    TdxPieceTable& copied = MainOf(target);
    ASSERT_EQ(MainText(target), "one\r\r");
    const TdxParagraph& paragraph = *copied.Paragraphs()->GetItem(0);
    TdxTextRunBase& run = *copied.Runs()->GetItem(0);
    EXPECT_TRUE(run.FontBold());  // character formatting is allowed either way
    EXPECT_EQ(paragraph.GetOwnTabs()->Count(), allowed ? 1 : 0);
    EXPECT_EQ(paragraph.ParagraphStyle()->StyleName() == u"Quote", allowed);
    EXPECT_EQ(run.CharacterStyle() != nullptr && run.CharacterStyle()->StyleName() == u"Strong", allowed);
  }
}

// A bookmark inside the copied range comes along, shifted; one that only starts inside does not.
TEST(TdxCopySectionOperation, OnlyBookmarksWhollyInsideTheRangeAreCopied) {
  TdxDocumentModel source;
  MainOf(source).InsertText(0, u"0123456789");
  MainOf(source).CreateBookmark(2, 2, u"inside");
  MainOf(source).CreateBookmark(4, 5, u"across");
  TdxDocumentModel target;
  MainOf(target).InsertText(0, u"ab");
  CopyRangeInto(source, 1, 6, target, 1);
  const TdxBookmarkCollection& bookmarks = *MainOf(target).Bookmarks();
  ASSERT_EQ(bookmarks.Count(), 1);
  EXPECT_EQ(bookmarks.GetItem(0)->Name(), u"inside");
  EXPECT_EQ(bookmarks.GetItem(0)->Start(), 2);
  EXPECT_EQ(bookmarks.GetItem(0)->End(), 4);
}

namespace {

// Fails on the second copied run, so that a copy stops half-way.
class TCopyPasteFailingManager : public TdxDocumentModelCopyManager {
 public:
  using TdxDocumentModelCopyManager::TdxDocumentModelCopyManager;
  void OnTargetRunInserted(const TdxTextRunBase& ASourceRun, TdxTextRunBase& ATargetRun) override {
    TdxDocumentModelCopyManager::OnTargetRunInserted(ASourceRun, ATargetRun);
    if (++FRuns == 2) throw EdxRichEditException(u"copy failed");
  }

 private:
  int32_t FRuns = 0;
};

}  // namespace

// A copy that fails half-way still joins the runs it split in the source and gives the source
// back its layout and undo state.
TEST(TdxCopySectionOperation, AFailedCopyLeavesTheSourceAsItWas) {
  for (bool disabledUndo : {false, true}) {
    SCOPED_TRACE(disabledUndo);
    TdxDocumentModel source;
    MainOf(source).InsertPlainText(0, u"abcdef\rghi");
    source.History()->Clear();
    if (disabledUndo) source.DocumentCapabilities()->SetUndo(TdxDocumentCapability::Disabled);
    const std::string runs = RunTexts(MainOf(source));
    TdxDocumentModel target;
    TCopyPasteFailingManager manager(&MainOf(source), &MainOf(target),
                                     TdxParagraphNumerationCopyOptions::CopyAlways);
    TdxCopySectionOperation operation(&manager);
    EXPECT_THROW(operation.Execute(2, 7, false), EdxRichEditException);
    EXPECT_EQ(RunTexts(MainOf(source)), runs);
    EXPECT_FALSE(source.SuppressPerformLayout());
    EXPECT_EQ(source.DocumentCapabilities()->Undo(),
              disabledUndo ? TdxDocumentCapability::Disabled : TdxDocumentCapability::Default);
    EXPECT_EQ(source.History()->Count(), 0);
    EXPECT_EQ(source.History()->TransactionLevel(), 0);
  }
}

// The tables of a copied range are rebuilt over the copied paragraphs, and the copy undoes as one
// step.
TEST(TdxCopySectionOperation, TablesAreRebuiltOverTheCopiedParagraphs) {
  TdxDocumentModel source;
  FillParagraphs(source, 6);
  MainOf(source).ConvertParagraphsToTable(1, 2, 2);
  TdxDocumentModel target;
  MainOf(target).InsertText(0, u"x");
  target.History()->Clear();
  TdxPieceTableInsertContentConvertedToDocumentModelCommand command(&MainOf(target), &source, 0, false);
  command.Execute();
  ExpectTablesConsistent(MainOf(target));
  EXPECT_EQ(TablesText(MainOf(target)), "T0@0[1-1 2-2|3-3 4-4]");
  EXPECT_EQ(MainText(target), "p0\rp1\rp2\rp3\rp4\rp5x\r");
  target.History()->Undo();
  EXPECT_EQ(TablesText(MainOf(target)), "");
  EXPECT_EQ(MainText(target), "x\r");
  target.History()->Redo();
  ExpectTablesConsistent(MainOf(target));
  EXPECT_EQ(TablesText(MainOf(target)), "T0@0[1-1 2-2|3-3 4-4]");
}

// What a copy into another document keeps of tables and fields: each cell's own style, the same
// way as the table's, and a symbol field's result as the symbol run it is.
TEST(TdxCopySectionOperation, CellStylesAndSymbolResultsGoWithTheCopy) {
  TdxDocumentModel source;
  FillParagraphs(source, 3);
  TdxPieceTable& main = MainOf(source);
  TdxTable* table = main.ConvertParagraphsToTable(0, 1, 2);
  auto shaded = std::make_unique<TdxTableCellStyle>(&source, u"Shaded");
  shaded->TableCellProperties()->SetBackgroundColor(0xFF000030u);
  table->FirstRow()->LastCell()->SetStyleIndex(source.TableCellStyles()->Add(std::move(shaded)));
  const int32_t at = main.Paragraphs()->Last()->LogPosition();
  main.InsertText(at, u"SYMBOL 65");
  main.InsertFieldSymbolResult(at + 9, u'A');
  main.CreateFieldWithResult(at, at + 9, 1);
  source.History()->Clear();

  TdxDocumentModel target;
  TdxPieceTableInsertContentConvertedToDocumentModelCommand command(&MainOf(target), &source, 0, false);
  command.Execute();
  TdxPieceTable& copied = MainOf(target);
  ASSERT_EQ(copied.Tables()->Count(), 1);
  const TdxTableRow& row = *copied.Tables()->First()->FirstRow();
  EXPECT_EQ(row.FirstCell()->TableCellStyle(), target.TableCellStyles()->DefaultItem());
  ASSERT_NE(row.LastCell()->TableCellStyle(), nullptr);
  EXPECT_EQ(platform::ToUtf8(row.LastCell()->TableCellStyle()->StyleName()), "Shaded");
  EXPECT_EQ(row.LastCell()->TableCellStyle()->TableCellProperties()->BackgroundColor(), 0xFF000030u);
  ASSERT_EQ(copied.Fields().Count(), 1);
  const TdxField& field = *copied.Fields()[0];
  ASSERT_EQ(field.Result().End(), field.Result().Start() + 1);
  const TdxTextRunBase* result = copied.Runs()->GetItem(field.Result().Start());
  EXPECT_NE(dynamic_cast<const TdxFieldSymbolRun*>(result), nullptr);
  EXPECT_EQ(platform::ToUtf8(copied.GetRunText(field.Result().Start())), "A");
}

// A field engine that only notes how many paragraphs the piece table has when copied fields
// are updated.
class TCopyPasteParagraphCountingCalculator : public IdxFieldCalculatorService {
 public:
  class TUpdater : public IdxFieldUpdater {
   public:
    TUpdater(TCopyPasteParagraphCountingCalculator& AOwner, TdxSimplePieceTable& ATable)
        : FOwner(AOwner), FTable(ATable) {}
    int32_t UpdateFields(TdxUpdateFieldOperationType) override { return 0; }
    int32_t UpdateFields(const std::vector<TdxField*>&, TdxField*, TdxUpdateFieldOperationType) override {
      FOwner.Counts.push_back(FTable.Paragraphs()->Count());
      return 0;
    }
    int32_t UpdateField(TdxField*, TdxUpdateFieldOperationType) override { return 0; }

   private:
    TCopyPasteParagraphCountingCalculator& FOwner;
    TdxSimplePieceTable& FTable;
  };
  std::unique_ptr<IdxFieldUpdater> CreateFieldUpdater(TdxSimplePieceTable& ATable) override {
    return std::make_unique<TUpdater>(*this, ATable);
  }
  TdxCalculateFieldResult CalculateField(TdxSimplePieceTable&, const TdxField&, TdxUpdateFieldOperationType,
                                         TdxMailMergeDataMode) override {
    return {};
  }
  void BeginUpdateFieldsOnLoad(const TdxFieldUpdateOnLoadOptions*) override {}
  void EndUpdateFieldsOnLoad() override {}
  void UpdateFields(TdxSimplePieceTable&, const std::vector<TdxField*>&, TdxField*,
                    TdxUpdateFieldOperationType) override {}
  std::vector<int32_t> Counts;
};

// The section copy (unlinking a header, a mail merge) fixes the target's last paragraph before
// the copied fields are updated, as the export copy does: a page count taken then counts the
// pages of what the copy keeps, not of the empty paragraph it started with.
TEST(TdxCopySectionOperation, TheLastParagraphIsFixedBeforeTheCopiedFieldsAreUpdated) {
  TdxDocumentModel source;
  TdxPieceTable& main = MainOf(source);
  main.InsertPlainText(0, u"aNUMPAGES1\rb");
  main.CreateFieldWithResult(1, 9, 1);
  source.History()->Clear();
  TdxDocumentModel target;
  auto calculator = std::make_shared<TCopyPasteParagraphCountingCalculator>();
  target.AddService<IdxFieldCalculatorService>(calculator);
  TdxDocumentModelCopyManager manager(&main, &MainOf(target), TdxParagraphNumerationCopyOptions::CopyAlways);
  TdxCopySectionOperation operation(&manager);
  operation.SetFixLastParagraph(true);
  operation.Execute(0, main.DocumentEndLogPosition() + 1, true);
  EXPECT_EQ(MainText(target),
            "a\x13NUMPAGES\x15"
            "1\rb\r");
  EXPECT_EQ(calculator->Counts, std::vector<int32_t>{2});
}

// Deleting the paragraphs that are all that stands between two tables of one level joins them;
// one undo gives both tables and the paragraphs back.
TEST(TdxPieceTableTableDelete, ParagraphsBetweenTwoTablesGoAndTheTablesJoin) {
  TdxDocumentModel model;
  FillParagraphs(model, 8);
  TdxPieceTable& main = MainOf(model);
  main.ConvertParagraphsToTable(1, 1, 2);  // p1 p2
  main.ConvertParagraphsToTable(5, 1, 1);  // p5
  model.History()->Clear();
  const std::string before = TablesText(main);
  const int32_t start = main.Paragraphs()->GetItem(3)->LogPosition();
  const int32_t end = main.Paragraphs()->GetItem(5)->LogPosition();
  main.DeleteContent(start, end - start, false);  // p3 and p4 whole
  ExpectTablesConsistent(main);
  EXPECT_EQ(TablesText(main), "T0@0[1-1 2-2|3-3]");
  EXPECT_EQ(MainText(model), "p0\rp1\rp2\rp5\rp6\rp7\r");
  ASSERT_EQ(model.History()->Count(), 1);
  model.History()->Undo();
  ExpectTablesConsistent(main);
  EXPECT_EQ(TablesText(main), before);
  model.History()->Redo();
  ExpectTablesConsistent(main);
  EXPECT_EQ(TablesText(main), "T0@0[1-1 2-2|3-3]");
}

// Deleting from the middle of one section into a later one joins the remaining parts into one
// section, which keeps the later section's properties.
TEST(TdxPieceTableSectionDelete, ADeleteAcrossSectionsJoinsThem) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"aaaabbbbcccc");
  model.InsertSection(8);  // "bbbb" ends section 1
  model.InsertSection(4);  // "aaaa" ends section 0
  model.GetSection(2)->Margins()->SetLeft(1234);
  model.History()->Clear();
  ASSERT_EQ(model.Sections()->Count(), 3);
  const std::string before = MainText(model);
  main.DeleteContent(2, 10, false);  // "aa" | "aaaa" ... "cc"
  EXPECT_EQ(MainText(model), "aacc\r");
  ASSERT_EQ(model.Sections()->Count(), 1);
  EXPECT_EQ(model.GetSection(0)->Margins()->Left(), 1234);
  ExpectConsistent(main);
  model.History()->Undo();
  EXPECT_EQ(model.Sections()->Count(), 3);
  EXPECT_EQ(MainText(model), before);
  EXPECT_EQ(model.GetSection(2)->Margins()->Left(), 1234);
}

// The RTF paste reads "Rich Text Format" through the registered reader with the options the
// paste chose; "msSourceUrl" marks a browser's data.
TEST_F(CopyPasteRtfTest, PastesThroughTheRegisteredReader) {
  MainOf(Target).InsertText(0, u"[]");
  Paste({{u"Rich Text Format", u"one|two"}}, 1);
  EXPECT_EQ(MainText(Target), "[one\rtwo]\r");
  EXPECT_TRUE(Log.Options.SuppressLastParagraphDelete);
  EXPECT_FALSE(Log.Options.PasteFromIE);
  EXPECT_TRUE(Log.UpdateFields);
  Paste({{u"Rich Text Format", u"x"}, {u"msSourceUrl", u"http://example.invalid/"}}, 0);
  EXPECT_TRUE(Log.Options.PasteFromIE);
  EXPECT_EQ(MainText(Target), "x[one\rtwo]\r");
}

// No data, or data the reader refuses, leaves the document as it was.
TEST_F(CopyPasteRtfTest, MissingOrBadDataChangesNothing) {
  MainOf(Target).InsertText(0, u"keep");
  Target.History()->Clear();
  Paste({}, 0);
  EXPECT_EQ(Log.Calls, 0);
  EXPECT_THROW(Paste({{u"Rich Text Format", u"bad"}}, 0), EdxRichEditException);
  EXPECT_EQ(MainText(Target), "keep\r");
  EXPECT_EQ(Target.History()->Count(), 0);
  TdxPasteImporterRegistry::Register(u"Rich Text Format", nullptr);
  EXPECT_THROW(Paste({{u"Rich Text Format", u"x"}}, 0), EdxRichEditException);
  EXPECT_EQ(MainText(Target), "keep\r");
}

// Picture scales beside the data go to the pictures whose images are not stored, in order;
// tokens that are not numbers count as 1 and extra tokens are ignored.
TEST_F(CopyPasteRtfTest, SuppressedImageSizesGoToThePicturesInOrder) {
  struct TCase {
    const char16_t* Sizes;
    float First[2];
    float Second[2];
  };
  const TCase cases[] = {
      {u"50,60;70,80;", {50, 60}, {70, 80}},
      {u"50, 60; x,80;9,9;", {50, 60}, {1, 80}},
      {u"50,60;", {50, 60}, {100, 100}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Sizes));
    TdxDocumentModel target;
    auto source = std::make_shared<TCopyPasteSource>();
    source->Data = {{u"Rich Text Format", u"pictures"}, {u"SuppressStoreImageSize", c.Sizes}};
    TdxPieceTablePasteRtfTextCommand command(&MainOf(target));
    command.SetPasteSource(source);
    command.SetLogPosition(0);
    command.Execute();
    std::vector<TdxInlinePictureRun*> pictures;
    for (int32_t i = 0; i < MainOf(target).Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TdxInlinePictureRun*>(MainOf(target).Runs()->GetItem(i)))
        pictures.push_back(run);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->ScaleX(), c.First[0]);
    EXPECT_EQ(pictures[0]->ScaleY(), c.First[1]);
    EXPECT_EQ(pictures[1]->ScaleX(), c.Second[0]);
    EXPECT_EQ(pictures[1]->ScaleY(), c.Second[1]);
    EXPECT_EQ(GetSuppressedImageSizesText(MainOf(target)),
              platform::Format(u"%g,%g;%g,%g;", {c.First[0], c.First[1], c.Second[0], c.Second[1]}));
  }
}

namespace {

class TCopyPasteFloatingCommand : public TdxPieceTablePasteContentConvertedToDocumentModelCommandBase {
 public:
  TCopyPasteFloatingCommand(TdxPieceTable* APieceTable, TdxDocumentModel& ASource)
      : TdxPieceTablePasteContentConvertedToDocumentModelCommandBase(APieceTable), FSource(ASource) {}
  String FormatName() const override { return u"test"; }
  bool IsDataAvailable() const override { return true; }

 protected:
  std::unique_ptr<TdxDocumentModel> CreateSourceModel(const String&) override {
    auto copy = FSource.CreateNew();
    TdxPieceTableInsertContentConvertedToDocumentModelCommand command(&MainOf(*copy), &FSource, 0, false);
    command.Execute();
    return copy;
  }

 private:
  TdxDocumentModel& FSource;
};

}  // namespace

// A lone floating object pasted at a paragraph start moves 50 document units right and down past
// each copy already there, and above it.
TEST(TdxPieceTablePasteContentCommand, AFloatingObjectPastedTwiceMovesOnEachTime) {
  TdxDocumentModel source;
  TdxFloatingObjectAnchorRun* anchor = MainOf(source).InsertFloatingObjectAnchor(0);
  anchor->FloatingObjectProperties()->SetOffset(TPoint{100, 200});
  TdxDocumentModel target;
  MainOf(target).InsertText(0, u"text");
  const int32_t step = target.UnitConverter()->DocumentsToModelUnits(50);
  for (int32_t paste = 0; paste < 3; ++paste) {
    TCopyPasteFloatingCommand command(&MainOf(target), source);
    command.SetForceInsertFloatingObjectAtParagraphStart(true);
    command.SetLogPosition(2);
    command.Execute();
  }
  TdxPieceTable& main = MainOf(target);
  ASSERT_EQ(main.Runs()->Count(), 5);
  std::vector<TPoint> offsets;
  std::vector<int32_t> zOrders;
  for (int32_t i = 0; i < 3; ++i) {
    auto* run = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i));
    ASSERT_NE(run, nullptr);
    offsets.push_back(run->FloatingObjectProperties()->Offset());
    zOrders.push_back(run->FloatingObjectProperties()->ZOrder());
  }
  // The latest paste stands first.
  EXPECT_EQ(offsets[2], (TPoint{100, 200}));
  EXPECT_EQ(offsets[1], (TPoint{100 + step, 200 + step}));
  EXPECT_EQ(offsets[0], (TPoint{100 + 2 * step, 200 + 2 * step}));
  EXPECT_GT(zOrders[1], zOrders[2]);
  EXPECT_GT(zOrders[0], zOrders[1]);
}
// A copy across a section break makes a section in the target with the source section's
// formatting, by value; undo takes it out again.
TEST(TdxCopySectionOperation, CopiedSectionsKeepTheirFormatting) {
  TdxDocumentModel source;
  TdxPieceTable& main = MainOf(source);
  main.InsertPlainText(0, u"aa\rbb\rcc\rdd");
  source.InsertSection(5);  // "bb" ends section 0
  source.GetSection(0)->Margins()->SetLeft(2345);
  TdxDocumentModel target;
  TdxDocumentModelCopyManager manager(&main, &MainOf(target), TdxParagraphNumerationCopyOptions::CopyAlways);
  TdxCopySectionOperation operation(&manager);
  operation.Execute(1, 8, false);
  ASSERT_EQ(target.Sections()->Count(), 2);
  EXPECT_EQ(target.GetSection(0)->FirstParagraphIndex(), 0);
  EXPECT_EQ(target.GetSection(0)->LastParagraphIndex(), 1);
  EXPECT_EQ(target.GetSection(1)->LastParagraphIndex(), MainOf(target).Paragraphs()->Count() - 1);
  EXPECT_EQ(target.GetSection(0)->Margins()->Left(), 2345);
  EXPECT_NE(target.GetSection(1)->Margins()->Left(), 2345);
  ExpectConsistent(MainOf(target));
  target.History()->Undo();
  EXPECT_EQ(target.Sections()->Count(), 1);
  EXPECT_EQ(MainText(target), "\r");
}

// A copied section brings its headers and footers with their content; the last section's parts
// reach an empty target's last section with its properties.
TEST(TdxCopySectionOperation, CopiedSectionsBringTheirHeadersAndFooters) {
  TdxDocumentModel source;
  TdxPieceTable& main = MainOf(source);
  main.InsertPlainText(0, u"aa\rbb\rcc\rdd");
  source.InsertSection(5);  // "bb" ends section 0
  // The piece table of a section's header or footer of a kind; none when it has none.
  const auto header = [](TdxDocumentModel& AModel, int32_t ASection, TdxRichEditHeaderFooterType AType) {
    auto* object = AModel.GetSection(ASection)->Headers()->GetObject(AType);
    return object ? static_cast<TdxPieceTable*>(object->PieceTable()) : nullptr;
  };
  const auto footer = [](TdxDocumentModel& AModel, int32_t ASection, TdxRichEditHeaderFooterType AType) {
    auto* object = AModel.GetSection(ASection)->Footers()->GetObject(AType);
    return object ? static_cast<TdxPieceTable*>(object->PieceTable()) : nullptr;
  };
  source.GetSection(0)->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  header(source, 0, TdxRichEditHeaderFooterType::Odd)->InsertPlainText(0, u"head 0");
  source.GetSection(1)->Footers()->Add(TdxRichEditHeaderFooterType::First);
  footer(source, 1, TdxRichEditHeaderFooterType::First)->InsertPlainText(0, u"foot\r1");
  source.History()->Clear();

  TdxDocumentModel target;
  TdxPieceTableInsertContentConvertedToDocumentModelCommand(&MainOf(target), &source, 0, false).Execute();
  ASSERT_EQ(target.Sections()->Count(), 2);
  TdxPieceTable* copiedHeader = header(target, 0, TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(copiedHeader, nullptr);
  EXPECT_EQ(PlainText(*copiedHeader), "head 0\r");
  TdxPieceTable* copiedFooter = footer(target, 1, TdxRichEditHeaderFooterType::First);
  ASSERT_NE(copiedFooter, nullptr);
  EXPECT_EQ(PlainText(*copiedFooter), "foot\r1\r");
  EXPECT_EQ(header(target, 1, TdxRichEditHeaderFooterType::Even), nullptr);
  // The source's parts are the source's still.
  EXPECT_EQ(PlainText(*header(source, 0, TdxRichEditHeaderFooterType::Odd)), "head 0\r");
  EXPECT_EQ(source.History()->Count(), 0);
}

// A document copy of two ranges: the ranges follow each other in the target, a bookmark inside a
// range comes along at its new place, same-named styles take the source's properties, and the
// default formatting (of characters, tables and the document) and the document variables are
// copied only when asked.
TEST(TdxDocumentModelCopyCommand, CopiesRangesStylesAndBookmarks) {
  for (bool copyDefaults : {false, true}) {
    SCOPED_TRACE(copyDefaults);
    TdxDocumentModel source;
    TdxPieceTable& main = MainOf(source);
    main.InsertPlainText(0, u"0123456789\rabcdefghij");
    main.CreateBookmark(13, 3, u"inner");
    source.DefaultCharacterProperties()->SetDoubleFontSize(48);
    source.DefaultTableProperties()->SetTableStyleRowBandSize(3);
    source.DocumentProperties()->SetDefaultTabWidth(1234);
    source.Variables()->Add(u"client", platform::Variant(String(u"Acme")));
    auto style = std::make_unique<TdxParagraphStyle>(&source, u"Quote");
    style->ParagraphProperties()->SetLeftIndent(700);
    source.ParagraphStyles()->Add(std::move(style));
    source.History()->Clear();
    const std::string before = RunTexts(main);

    TdxDocumentModel target;
    target.ParagraphStyles()->Add(std::make_unique<TdxParagraphStyle>(&target, u"Quote"));
    const int32_t targetSize = target.DefaultCharacterProperties()->DoubleFontSize();
    TdxSelectionRangeCollection ranges{{2, 3}, {12, 6}};
    TdxDocumentModelCopyOptions options(&ranges);
    options.SetDefaultPropertiesCopyOptions(copyDefaults ? TdxDefaultPropertiesCopyOptions::Always
                                                         : TdxDefaultPropertiesCopyOptions::Never);
    options.SetCopyDocumentVariables(copyDefaults);
    const int32_t targetBandSize = target.DefaultTableProperties()->TableStyleRowBandSize();
    const int32_t targetTabWidth = target.DocumentProperties()->DefaultTabWidth();
    TdxDocumentModelCopyCommand command(&main, &target, &options);
    command.Execute();

    EXPECT_EQ(MainText(target), "234bcdefg\r");
    const TdxBookmarkCollection& bookmarks = *MainOf(target).Bookmarks();
    ASSERT_EQ(bookmarks.Count(), 1);
    EXPECT_EQ(bookmarks.GetItem(0)->Start(), 4);
    EXPECT_EQ(bookmarks.GetItem(0)->End(), 7);
    const auto* quote = static_cast<TdxParagraphStyle*>(target.ParagraphStyles()->GetStyleByName(u"Quote"));
    EXPECT_EQ(quote->ParagraphProperties()->LeftIndent(), 700);
    EXPECT_EQ(target.DefaultCharacterProperties()->DoubleFontSize(), copyDefaults ? 48 : targetSize);
    EXPECT_EQ(target.DefaultTableProperties()->TableStyleRowBandSize(), copyDefaults ? 3 : targetBandSize);
    EXPECT_EQ(target.DocumentProperties()->DefaultTabWidth(), copyDefaults ? 1234 : targetTabWidth);
    EXPECT_EQ(target.Variables()->Count(), copyDefaults ? 1 : 0);
    if (copyDefaults) {
      EXPECT_EQ(target.Variables()->GetItem(u"client").ToString(), u"Acme");
    }
    EXPECT_EQ(RunTexts(main), before);
    EXPECT_EQ(source.History()->Count(), 0);
  }
}

namespace {

// A row as "<grid before> <span>=<text> ... :<grid after>"; a cell's paragraphs joined by "/".
std::string RowGrid(const TdxPieceTable& APieceTable, const TdxTableRow& ARow) {
  std::string result = std::to_string(ARow.GridBefore());
  for (const TdxTableCell* cell : *ARow.Cells()) {
    const int32_t from = APieceTable.Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition();
    const int32_t to = APieceTable.Paragraphs()->GetItem(cell->EndParagraphIndex())->EndLogPosition();
    std::string text = platform::ToUtf8(APieceTable.GetPlainText(from, to - from));
    std::replace(text.begin(), text.end(), '\r', '/');
    result += " " + std::to_string(cell->ColumnSpan()) + "=" + text;
  }
  return result + " :" + std::to_string(ARow.GridAfter());
}

std::string RowGrids(const TdxPieceTable& APieceTable, const TdxTable& ATable) {
  std::string result;
  for (const TdxTableRow* row : *ATable.Rows())
    result += (result.empty() ? "" : "|") + RowGrid(APieceTable, *row);
  return result;
}

}  // namespace

// Rows copied out of a table keep the columns their cells cover: a heading over two columns
// stays over two, whether the rows go as one range or as the range per row that a selection of
// rows makes, and the cells after it stay under their own headings.
TEST(TdxDocumentModelCopyCommand, CopiedRowsKeepTheirMergedCellsSpans) {
  struct TCase {
    std::vector<int32_t> Rows;
    bool RangePerRow;
  };
  const TCase cases[] = {
      {{0, 1, 2, 3}, false}, {{0, 1, 2, 3}, true}, {{0, 1}, true}, {{1, 2}, true},
      {{2, 3}, false},       {{2, 3}, true},       {{0, 2}, true}, {{0, 1, 2}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Rows) + (c.RangePerRow ? " range per row" : " one range"));
    // A heading over columns 0 and 1; row 2 has one cell over columns 1 and 2.
    TdxDocumentModel source;
    FillParagraphs(source, 14);
    TdxPieceTable& main = MainOf(source);
    TdxTable* table = main.ConvertParagraphsToTable(1, 4, 3);
    main.MergeTableCellsHorizontally(table->Rows()->Items(0)->Cells()->Items(0), 2);
    main.MergeTableCellsHorizontally(table->Rows()->Items(2)->Cells()->Items(1), 2);
    source.History()->Clear();
    TdxSelectionRangeCollection ranges;
    std::string expected;
    for (int32_t r : c.Rows) {
      const TdxTableRow& row = *table->Rows()->Items(r);
      const int32_t start = main.Paragraphs()->GetItem(row.FirstCell()->StartParagraphIndex())->LogPosition();
      const int32_t end =
          main.Paragraphs()->GetItem(row.LastCell()->EndParagraphIndex())->EndLogPosition() + 1;
      if (c.RangePerRow || ranges.empty())
        ranges.push_back({start, end - start});
      else
        ranges.back().Length = end - ranges.back().Start;
      expected += (expected.empty() ? "" : "|") + RowGrid(main, row);
    }

    TdxDocumentModel target;
    TdxDocumentModelCopyOptions options(&ranges);
    TdxDocumentModelCopyCommand command(&main, &target, &options);
    command.Execute();
    const TdxPieceTable& copy = MainOf(target);
    ExpectTablesConsistent(copy);
    ASSERT_EQ(copy.Tables()->Count(), 1);
    EXPECT_EQ(RowGrids(copy, *copy.Tables()->GetTable(0)), expected);
  }
}
