#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace docx_round_trip_test {

using TCharSetter = void (*)(TdxCharacterFormattingInfo&);

struct TRun {
  String Text;
  TCharSetter Set;
};

// Paragraphs of formatted runs, inserted through an input position the way a reader does.
void BuildParagraphs(TdxDocumentModel& AModel, const std::vector<std::vector<TRun>>& AParagraphs) {
  TdxSimplePieceTable& table = *AModel.MainPieceTable();
  TdxInputPosition position(&table);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  for (size_t i = 0; i < AParagraphs.size(); ++i) {
    for (const TRun& run : AParagraphs[i]) {
      TdxCharacterFormattingInfo info;
      info.CopyFrom(*TdxCharacterFormattingInfo::CreateDefaultItem());
      if (run.Set) run.Set(info);
      position.CharacterFormatting().CopyFrom(info, TdxCharacterFormattingOptions::AllOptions());
      position.MergedCharacterFormatting().CopyFrom(info);
      table.InsertText(position, run.Text);
    }
    if (i + 1 == AParagraphs.size()) break;
    table.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
  }
}

// What a reader can see of a document, as text: per paragraph its formatting and its runs cut
// where the effective character formatting changes; then bookmarks, fields and tables.
std::string Describe(TdxDocumentModel& AModel) {
  auto& table = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  std::string result;
  const TdxSimpleParagraphCollection& paragraphs = *table.Paragraphs();
  for (int32_t p = 0; p < paragraphs.Count(); ++p) {
    TdxSimpleParagraph& paragraph = *paragraphs.GetItem(p);
    const TdxParagraphFormattingBase& format = paragraph.ParagraphProperties()->Info();
    result += "P(" + std::to_string(static_cast<int>(format.Alignment())) + "," +
              std::to_string(format.LeftIndent()) + "," + std::to_string(format.SpacingBefore()) + "," +
              std::to_string(static_cast<int>(format.LineSpacingType())) + ")";
    std::string last;
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      auto& run = *static_cast<TdxTextRunBase*>(table.Runs()->GetItem(r));
      const std::string text = platform::ToUtf8(run.GetPlainText(table.TextBuffer()));
      const std::string signature = std::string(run.FontBold() ? "b" : "") + (run.FontItalic() ? "i" : "") +
                                    "/" + std::to_string(run.DoubleFontSize()) + "/" +
                                    platform::ToUtf8(run.FontName()) + "/" +
                                    std::to_string(run.ForeColor() & 0xFFFFFF);
      if (signature != last) result += "{" + signature + "}";
      last = signature;
      result += text;
    }
    result += "\n";
  }
  for (const TdxBookmark* bookmark : AModel.GetBookmarks(true))
    result += "B " + platform::ToUtf8(bookmark->Name()) + " " + std::to_string(bookmark->NormalizedStart()) +
              "-" + std::to_string(bookmark->NormalizedEnd()) + "\n";
  const auto runsText = [&](int32_t AFirst, int32_t ALast) {
    std::string text;
    for (int32_t r = AFirst; r <= ALast; ++r)
      text += platform::ToUtf8(
          static_cast<TdxTextRunBase*>(table.Runs()->GetItem(r))->GetPlainText(table.TextBuffer()));
    return text;
  };
  for (int32_t f = 0; f < table.Fields().Count(); ++f) {
    const TdxField& field = *table.Fields()[f];
    result += "F " + runsText(field.Code().Start(), field.Code().End()) + "|" +
              runsText(field.Result().Start(), field.Result().End()) + "\n";
  }
  result += TablesText(table) + "\n";
  table.Tables()->ForEach([&](TdxTable* ATable) {
    for (const TdxTableRow* row : *ATable->Rows())
      for (const TdxTableCell* cell : *row->Cells())
        result +=
            std::to_string(cell->ColumnSpan()) + std::to_string(static_cast<int>(cell->VerticalMerging()));
    result += ";";
  });
  return result;
}

TEST(DocxRoundTrip, ATestBuiltDocumentReopensEqualModelToModel) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  // Formatting: bold, italic, size, font and colour runs; then paragraphs for the tables.
  BuildParagraphs(model, {{{u"Plain ", nullptr},
                           {u"bold", [](TdxCharacterFormattingInfo& F) { F.SetFontBold(true); }},
                           {u" italic red",
                            [](TdxCharacterFormattingInfo& F) {
                              F.SetFontItalic(true);
                              F.SetForeColor(0xFFC00000u);
                            }}},
                          {{u"Big Arial",
                            [](TdxCharacterFormattingInfo& F) {
                              F.SetDoubleFontSize(36);
                              F.SetFontName(u"Arial");
                            }}},
                          {{u"field code", nullptr}, {u"result", nullptr}},
                          {{u"a1", nullptr}},
                          {{u"b1", nullptr}},
                          {{u"a2", nullptr}},
                          {{u"b2", nullptr}},
                          {{u"c1", nullptr}},
                          {{u"d1", nullptr}},
                          {{u"last", nullptr}}});
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  TdxSimpleParagraphCollection& paragraphs = *main.Paragraphs();
  paragraphs.GetItem(0)->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Center);
  paragraphs.GetItem(1)->ParagraphProperties()->SetLeftIndent(model.UnitConverter()->TwipsToModelUnits(720));
  paragraphs.GetItem(1)->ParagraphProperties()->SetSpacingBefore(
      model.UnitConverter()->TwipsToModelUnits(240));
  paragraphs.GetItem(1)->ParagraphProperties()->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Double);
  main.CreateBookmark(6, 4, u"BoldWord");
  main.CreateBookmark(0, 0, u"Start");
  const int32_t fieldStart = paragraphs.GetItem(2)->LogPosition();
  main.CreateFieldWithResult(fieldStart, fieldStart + 10, 6)->SetIsCodeView(false);
  // A 2 x 2 table whose first column is merged vertically, then a 1 x 2 table whose first cell
  // holds a nested table over its first two paragraphs.
  const int32_t first = paragraphs.Count() - 7;
  TdxTable* merged = main.ConvertParagraphsToTable(first, 2, 2);
  ASSERT_NE(merged, nullptr);
  merged->Rows()->Items(0)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
  merged->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
  ASSERT_NE(main.ConvertParagraphsToTable(first + 4, 1, 2), nullptr);
  // The outer table's first cell grows three paragraphs, the first two of which become a table.
  int32_t at = paragraphs.GetItem(first + 4)->LogPosition() + 2;
  for (const String& text : {String(u"inner1"), String(u"inner2"), String(u"after nested")}) {
    main.InsertParagraph(at);
    main.InsertText(at + 1, text);
    at += 1 + static_cast<int32_t>(text.size());
  }
  ASSERT_NE(main.ConvertParagraphsToTable(first + 5, 1, 2), nullptr);
  const std::string before = Describe(model);
  ASSERT_NE(before.find("@1["), std::string::npos) << before;  // the fixture has its nested table

  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  EXPECT_EQ(Describe(reopened), before);
}

TEST(DocxRoundTrip, APasswordProtectedPackageReopensWithItsPasswordOnly) {
  TdxDocumentModel model;
  BuildParagraphs(model, {{{u"for your eyes", nullptr}}});
  TdxDocumentFormatSettings::Of(model).EncryptionProperties().SetPassword(u"x");
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);

  TdxDocumentModel wrong;
  BuildParagraphs(wrong, {{{u"kept", nullptr}}});
  TdxOpenXmlDocumentImporterOptions wrongPassword;
  wrongPassword.SetPassword(u"y");
  stream.SetPosition(0);
  EXPECT_ANY_THROW(LoadDocumentOpenXmlContent(wrong, stream, &wrongPassword));
  EXPECT_EQ(platform::ToUtf8(wrong.MainPieceTable()->GetPlainText(0, 4)), "kept");

  TdxDocumentModel reopened;
  TdxOpenXmlDocumentImporterOptions options;
  options.SetPassword(u"x");
  stream.SetPosition(0);
  LoadDocumentOpenXmlContent(reopened, stream, &options);
  EXPECT_EQ(Describe(reopened), Describe(model));
  EXPECT_EQ(TdxDocumentFormatSettings::Of(reopened).EncryptionProperties().Password(), u"x");
}

}  // namespace docx_round_trip_test

namespace docx_round_trip_test {

// The bookmarks and permissions of a piece table as "name start-end", in collection order.
std::string Boundaries(TdxPieceTable& APieceTable) {
  std::string result;
  for (const TdxBookmark* bookmark : APieceTable.GetBookmarks(true))
    result += "B" + platform::ToUtf8(bookmark->Name()) + " " + std::to_string(bookmark->NormalizedStart()) +
              "-" + std::to_string(bookmark->NormalizedEnd()) + ";";
  const TdxRangePermissionCollection& permissions = *APieceTable.RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i)
    result += "P" + platform::ToUtf8(permissions.GetItem(i)->UserName()) + " " +
              std::to_string(permissions.GetItem(i)->NormalizedStart()) + "-" +
              std::to_string(permissions.GetItem(i)->NormalizedEnd()) + ";";
  return result;
}

void Permit(TdxPieceTable& APieceTable, int32_t AStart, int32_t AEnd, const String& AUser) {
  TdxRangePermissionInfo info;
  info.SetUserName(AUser);
  APieceTable.ApplyDocumentPermission(AStart, AEnd, info);
}

// Bookmarks and permissions that start and end inside runs, in the main text and in a header,
// are written between the halves of their runs, so they reopen where they were; the save leaves
// the document's runs and its undo list as they were.
TEST(DocxRoundTrip, BoundariesInsideRunsKeepTheirPlaceAndTheSaveLeavesTheDocumentAlone) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  main.InsertText(0, u"abcdefgh");
  main.CreateBookmark(2, 3, u"Middle");  // starts and ends inside the one run
  main.CreateBookmark(6, 0, u"Empty");
  Permit(main, 1, 7, u"ann");
  auto* section = static_cast<TdxSection*>(model.Sections()->GetItem(0));
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto& header = *static_cast<TdxPieceTable*>(
      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header.InsertText(0, u"head");
  header.CreateBookmark(1, 2, u"InHeader");
  const std::string mainBefore = Boundaries(main);
  const std::string headerBefore = Boundaries(header);
  const std::string mainRuns = RunTexts(main);
  const std::string headerRuns = RunTexts(header);
  const int32_t undoSteps = model.History()->Count();
  model.SetModified(false);

  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  EXPECT_FALSE(model.Modified()) << "saving is no edit";
  EXPECT_EQ(RunTexts(main), mainRuns);
  EXPECT_EQ(RunTexts(header), headerRuns);
  EXPECT_EQ(model.History()->Count(), undoSteps);
  EXPECT_FALSE(model.History()->CanRedo());
  ExpectConsistent(main);

  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  auto& reopenedMain = static_cast<TdxPieceTable&>(*reopened.MainPieceTable());
  EXPECT_EQ(Boundaries(reopenedMain), mainBefore);
  auto* reopenedSection = static_cast<TdxSection*>(reopened.Sections()->GetItem(0));
  TdxSectionHeader* reopenedHeader = reopenedSection->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(reopenedHeader, nullptr);
  EXPECT_EQ(Boundaries(*static_cast<TdxPieceTable*>(reopenedHeader->PieceTable())), headerBefore);
  EXPECT_EQ(PlainText(reopenedMain), "abcdefgh\r");
}

}  // namespace docx_round_trip_test

namespace docx_round_trip_test {

// A very repetitive document deflates far past what ordinary text does (here some 370 to one,
// and up to the thousand to one that deflate reaches): a file we saved opens again.
TEST(DocxRoundTrip, AVeryRepetitiveDocumentReopens) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  BuildParagraphs(model, std::vector<std::vector<TRun>>(9000, {{String(1000, u'a'), nullptr}}));
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  ASSERT_LT(stream.Size(), 9000 * 1000 / 250);  // its 9 MB of text in less than 36 KB

  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  auto& reopenedMain = static_cast<TdxPieceTable&>(*reopened.MainPieceTable());
  EXPECT_EQ(reopenedMain.Paragraphs()->Count(), main.Paragraphs()->Count());
  EXPECT_EQ(reopenedMain.DocumentEndLogPosition(), main.DocumentEndLogPosition());
  EXPECT_EQ(reopenedMain.Paragraphs()->Count(), 9000);
}

}  // namespace docx_round_trip_test
