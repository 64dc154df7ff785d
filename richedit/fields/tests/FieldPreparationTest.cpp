/*
 * Checks that fields whose value depends on the page layout are prepared first and calculated
 * afterwards. The fixture gives a document a layout with pages of fixed length, so an expected
 * page number follows from a position by plain arithmetic. Tests drive the two steps through an
 * updater, which remembers what it has prepared, or by hand: parse the field, call
 * BeforeCalculateFields, then Update. For a table of contents, preparation builds a second
 * document whose page references reach back to the source through services, and calculation hands
 * that document over as the value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/fields/TocField.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// The text between a plain field's code marks.
String CodeText(TdxSimplePieceTable& APieceTable, const TdxField& AField) {
  String text;
  // The indexes count runs, not characters. The start mark is a run of its own, so the loop begins
  // one after Start(); End() is the run of the closing mark and stays out.
  for (int32_t i = AField.Code().Start() + 1; i < AField.Code().End(); ++i) text += APieceTable.GetRunText(i);
  return text;
}

// The text of a table of contents as a reader sees it: field codes and marks left out.
std::string Shown(const String& AText) {
  std::string result;
  bool code = false;
  for (const Char c : AText) {
    // A code runs from 0x13 to 0x15 and the field's result follows it, so a page reference loses
    // its code here and keeps its number. This is a flag and not a depth, so it suits codes that
    // hold no other field.
    if (c == 0x13) code = true;
    if (!code && c >= 0x20) result += platform::ToUtf8(String(1, c));
    if (!code && (c == u'\t' || c == u'\r')) result += static_cast<char>(c);
    if (c == 0x15) code = false;
  }
  return result;
}

// A layout with a page break every hundred characters of the main text; it notes which piece
// table each question was about.
class TdxHundredCharacterPages : public IdxPageNumberService {
 public:
  // Positions 0 to 99 give page 1, 100 to 199 page 2, and 206 gives 206 / 100 + 1 = 3. The piece
  // table is recorded but has no influence on the answer.
  int32_t GetPageOrdinal(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) override {
    Asked.push_back(&APieceTable);
    return ALogPosition / 100 + 1;
  }
  int32_t GetPageCount() override { return 10; }
  // Grows with each question and is never emptied here, so a test that counts questions has to
  // clear it first.
  std::vector<const TdxSimplePieceTable*> Asked;
};

// Holds one document with the layout already registered. Pages stays reachable beside the model,
// so a test can read the recorded questions, share the layout with a second document, or remove
// the service from the model and see what preparation does without it.
class TdxFieldPreparationTest : public ::testing::Test {
 protected:
  TdxFieldPreparationTest() {
    Pages = std::make_shared<TdxHundredCharacterPages>();
    Model.AddService<IdxPageNumberService>(Pages);
  }
  TdxPieceTable& Main() { return MainOf(Model); }
  // The default result "x" is not a page number, so a result that was never recalculated can be
  // told from a calculated one.
  TdxField* Append(const String& ACode, const String& AResult = u"x") {
    return AppendFieldWithResult(Main(), ACode, AResult);
  }
  void AppendText(const String& AText) { Main().InsertText(Main().DocumentEndLogPosition(), AText); }
  // A bookmark over the next text appended.
  void AppendMark(const String& AName, const String& AText = u"target") {
    // Read before the text goes in, because the insertion moves the document end; afterwards it
    // would name the end of the bookmarked text and not its start.
    const int32_t at = Main().DocumentEndLogPosition();
    AppendText(AText);
    Main().CreateBookmark(at, static_cast<int32_t>(AText.size()), AName);
  }
  std::string ResultOf(const TdxField& AField) {
    String text;
    // Unlike the code, the result has no mark at its start to skip, so the loop begins at Start()
    // itself.
    for (int32_t i = AField.Result().Start(); i < AField.Result().End(); ++i) text += Main().GetRunText(i);
    return platform::ToUtf8(text);
  }

  TdxDocumentModel Model;
  std::shared_ptr<TdxHundredCharacterPages> Pages;
};

TEST_F(TdxFieldPreparationTest, PageReferencesSeeThePagesTheSameUpdatePushedOn) {
  // The value is 250 characters long, at 100 to a page. Before the update the bookmark lies below
  // position 100, on page 1; afterwards it lies between 250 and 300, on page 3.
  Model.Variables()->Add(u"Long", platform::Variant(String(250, u'a')));
  TdxField* variable = Append(u"DOCVARIABLE Long");
  AppendMark(u"Mark");
  TdxField* reference = Append(u"PAGEREF Mark");
  // A list of fields is one pass: every field is prepared against the document as it was.
  TdxFieldUpdater(Main()).UpdateFields({variable, reference}, nullptr, TdxUpdateFieldOperationType::Normal);
  ExpectFieldsConsistent(Main());
  EXPECT_EQ(ResultOf(*variable).size(), 250u);
  // The bookmark stood on the first page when the pass began; the variable's text moved it to
  // the third only afterwards.
  EXPECT_EQ(ResultOf(*reference), "1");
  // The update of all fields goes on until nothing changes, so it ends on the third page.
  TdxFieldUpdater(Main()).UpdateFields(TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(ResultOf(*reference), "3");
  // Updated alone, the reference is prepared against the document as it is now.
  TdxFieldUpdater(Main()).UpdateField(reference);
  EXPECT_EQ(ResultOf(*reference), "3");
}

TEST_F(TdxFieldPreparationTest, PreparedFieldsWaitForTheirCalculation) {
  AppendMark(u"Mark");
  TdxField* date = Append(u"DATE");
  TdxField* reference = Append(u"PAGEREF Mark");
  TdxField* toc = Append(u"TOC");
  // What has been prepared is remembered by this object, so the same updater has to do both the
  // preparation and the calculation.
  TdxFieldUpdater updater(Main());
  const std::vector<TdxField*> fields{date, reference, toc};
  updater.PrepareFieldsCore(fields, TdxUpdateFieldOperationType::Normal);
  EXPECT_FALSE(updater.IsFieldPrepared(date));
  EXPECT_TRUE(updater.IsFieldPrepared(reference));
  EXPECT_TRUE(updater.IsFieldPrepared(toc));
  EXPECT_EQ(ResultOf(*reference), "x");  // preparing changes no result

  EXPECT_GE(updater.UpdateFieldsCore(fields, TdxUpdateFieldOperationType::Normal), 2);
  ExpectFieldsConsistent(Main());
  EXPECT_EQ(ResultOf(*reference), "1");
  // Calculation uses the preparations up, so a later pass cannot take an outdated one from this
  // updater.
  for (const TdxField* field : fields) EXPECT_FALSE(updater.IsFieldPrepared(field));
}

TEST_F(TdxFieldPreparationTest, OnlyUpdateTypesThatRecalculateTheFieldPrepareIt) {
  // The bookmark has to exist: a reference with a real target would put a question to the layout
  // if it were prepared, which gives the check for an empty list of questions its force.
  AppendMark(u"Mark");
  TdxField* reference = Append(u"PAGEREF Mark", u"old");
  TdxField* locked = Append(u"PAGEREF Mark", u"old");
  locked->SetLocked(true);
  TdxFieldUpdater updater(Main());
  for (TdxUpdateFieldOperationType type :
       {TdxUpdateFieldOperationType::Load, TdxUpdateFieldOperationType::Copy,
        TdxUpdateFieldOperationType::CreateModelForExport}) {
    updater.PrepareFieldsCore({reference}, type);
    EXPECT_FALSE(updater.IsFieldPrepared(reference));
  }
  // Normal is a type that does prepare an unlocked page reference, so here the lock alone is what
  // prevents it.
  updater.PrepareFieldsCore({locked}, TdxUpdateFieldOperationType::Normal);
  EXPECT_FALSE(updater.IsFieldPrepared(locked));
  EXPECT_TRUE(Pages->Asked.empty());  // no layout was asked for
  updater.UpdateFields(TdxUpdateFieldOperationType::Load);
  EXPECT_EQ(ResultOf(*reference), "old");
}

TEST_F(TdxFieldPreparationTest, APreparationIsMadeAgainWhenTheCodeChangedSince) {
  AppendMark(u"Near");
  // "Near" starts at 0, on page 1. With its 6 characters and these 200 blanks in front, "Near2"
  // starts at 206, on page 3.
  AppendText(String(200, u' '));
  AppendMark(u"Near2");
  TdxField* reference = Append(u"PAGEREF Near");
  TdxFieldUpdater updater(Main());
  updater.PrepareFieldsCore({reference}, TdxUpdateFieldOperationType::Normal);
  // "PAGEREF Near" becomes "PAGEREF Near2" before the update.
  Main().InsertText(Main().GetRunLogPosition(reference->Code().End()), u"2");
  // Text inserted at the position of the closing mark lands before that mark and so belongs to the
  // code. This must hold before the update, or the test would not be about a changed code.
  ASSERT_EQ(platform::ToUtf8(CodeText(Main(), *reference)), "PAGEREF Near2");
  updater.UpdateFieldsCore({reference}, TdxUpdateFieldOperationType::Normal);
  // A reused preparation would still give 1, the page of "Near".
  EXPECT_EQ(ResultOf(*reference), "3");
}

TEST_F(TdxFieldPreparationTest, FieldsNestedInACodeArePreparedWithTheField) {
  AppendMark(u"Mark");
  // IF {PAGEREF Mark} = 1 "first" "later"
  const int32_t start = Main().DocumentEndLogPosition();
  AppendText(u"IF ");
  // The inner field is created while the outer code is still being written, so its marks are
  // already part of the text when the end of that code is read.
  TdxField* inner = Append(u"PAGEREF Mark", u"9");
  AppendText(u" = 1 \"first\" \"later\"");
  const int32_t codeEnd = Main().DocumentEndLogPosition();
  AppendText(u"old");
  // The second argument is the position where the code ends, not its length; the third is the
  // length of the result, 3 for "old".
  TdxField* outer = Main().CreateFieldWithResult(start, codeEnd, 3);
  ASSERT_EQ(inner->Parent(), outer);
  TdxFieldUpdater(Main()).UpdateField(outer);
  ExpectFieldsConsistent(Main());
  EXPECT_EQ(ResultOf(*inner), "1");
  // With its old result the condition would read 9 = 1 and give "later". "first" shows that the
  // inner field was prepared and calculated before the comparison.
  EXPECT_EQ(ResultOf(*outer), "first");
}

TEST_F(TdxFieldPreparationTest, AnUnpreparedPageReferenceIsEmpty) {
  AppendMark(u"Mark");
  TdxField* field = Append(u"PAGEREF Mark");
  std::unique_ptr<TdxCalculatedFieldBase> parsed = TdxFieldCalculatorService::ParseField(Main(), *field);
  // A borrowed pointer: parsed keeps ownership and has to outlive it.
  auto* reference = dynamic_cast<TdxPageRefField*>(parsed.get());
  ASSERT_NE(reference, nullptr);
  EXPECT_TRUE(reference->CanPrepare());
  EXPECT_EQ(reference->TargetPageNumber(), -1);
  const TdxFieldCalculationContext context{&Main(), field, TdxMailMergeDataMode::None, nullptr};
  // A page number of -1 means that none is known, and it is shown as empty text, not as "-1".
  EXPECT_EQ(platform::ToUtf8(reference->Update(context)->Text()), "");
  reference->BeforeCalculateFields(Main(), *field);
  EXPECT_EQ(reference->TargetPageNumber(), 1);
  EXPECT_EQ(platform::ToUtf8(reference->Update(context)->Text()), "1");
  // Without a layout there is no page to find.
  Model.RemoveService<IdxPageNumberService>();
  reference->BeforeCalculateFields(Main(), *field);
  // The second preparation replaces the 1 found earlier, so a page from a former layout does not
  // survive.
  EXPECT_EQ(reference->TargetPageNumber(), -1);
}

TEST_F(TdxFieldPreparationTest, PageReferencesFindBookmarksThroughTheResolutionService) {
  // 150 blanks put the bookmark at position 150, so its page is 150 / 100 + 1 = 2.
  AppendText(String(150, u' '));
  AppendMark(u"Elsewhere");
  // A second document whose reference names a bookmark of the first one.
  TdxDocumentModel table;
  table.AddService<IdxPageNumberService>(Pages);
  TdxPieceTable& target = MainOf(table);
  target.InsertText(0, u"PAGEREF Elsewherex");
  // "PAGEREF Elsewhere" has 17 characters, which leaves the final "x" as a result of length 1.
  TdxField* reference = target.CreateFieldWithResult(0, 17, 1);
  TdxFieldUpdater(target).UpdateField(reference);
  // A layout alone is not enough: this document has no such bookmark and as yet no service that
  // looks in another one.
  EXPECT_TRUE(FieldResultLines(target, *reference).empty());

  table.AddService<IdxBookmarkResolutionService>(std::make_shared<TdxBookmarkResolutionService>(&Main()));
  // Drops earlier questions so that the count below belongs to the next update alone.
  Pages->Asked.clear();
  TdxFieldUpdater(target).UpdateField(reference);
  EXPECT_EQ(FieldResultLines(target, *reference), (std::vector<std::string>{"2"}));
  // The page is that of the bookmark in the document that holds it.
  ASSERT_EQ(Pages->Asked.size(), 1u);
  EXPECT_EQ(Pages->Asked[0], &Main());
  TdxBookmarkResolutionService resolution(&Main());
  EXPECT_EQ(resolution.FindBookmarkByName(u"Elsewhere"), Main().Bookmarks()->FindByName(u"Elsewhere"));
  // Names are compared with regard to case.
  EXPECT_EQ(resolution.FindBookmarkByName(u"elsewhere"), nullptr);
}

// The table of contents

class TdxTocPreparationTest : public TdxFieldPreparationTest {
 protected:
  // The field goes to the very start of the text, so the length of the code is also the position
  // where it ends.
  TdxField* AddToc(const String& ACode = u"TOC") {
    Main().InsertText(0, ACode + u"old");
    return Main().CreateFieldWithResult(0, static_cast<int32_t>(ACode.size()), 3);
  }
  std::unique_ptr<TdxTocField> Parse(const TdxField& AField) {
    std::unique_ptr<TdxCalculatedFieldBase> parsed = TdxFieldCalculatorService::ParseField(Main(), AField);
    auto* toc = dynamic_cast<TdxTocField*>(parsed.get());
    EXPECT_NE(toc, nullptr);
    // Ownership moves from the base pointer to the typed one; without the release both would
    // delete the same object.
    parsed.release();
    return std::unique_ptr<TdxTocField>(toc);
  }
};

TEST_F(TdxTocPreparationTest, PreparationBuildsTheTableWithTheSourcesLayoutAndBookmarks) {
  TdxField* field = AddToc();
  AppendHeadingParagraph(Model, u"Intro", 1);
  // Level 0 keeps this paragraph out of the table, while its 120 characters push "Details" past
  // position 100 and onto page 2.
  AppendHeadingParagraph(Model, String(120, u'b'), 0);
  AppendHeadingParagraph(Model, u"Details", 1);
  std::unique_ptr<TdxTocField> toc = Parse(*field);
  EXPECT_TRUE(toc->CanPrepare());
  toc->BeforeCalculateFields(Main(), *field);
  // The field object owns this document until Update hands it over, so the checks on its
  // references have to come first.
  TdxDocumentModel* table = toc->TargetModel();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetService<IdxPageNumberService>(), Pages);
  const std::shared_ptr<IdxBookmarkResolutionService> resolution =
      table->GetService<IdxBookmarkResolutionService>();
  ASSERT_NE(resolution, nullptr);
  // The references of the table are its top-level fields and name the source's bookmarks.
  ASSERT_EQ(toc->FieldsToUpdate().size(), 2u);
  TdxPieceTable& tableText = MainOf(*table);
  for (const TdxField* reference : toc->FieldsToUpdate()) {
    const String code = CodeText(tableText, *reference);
    // "PAGEREF " is 8 characters long, so the bookmark name starts at index 8. The assertion also
    // makes sure that the code is long enough for the substr(8) calls that follow.
    ASSERT_EQ(code.substr(0, 8), u"PAGEREF ");
    EXPECT_NE(resolution->FindBookmarkByName(code.substr(8)), nullptr);
    // Both look-ups give the same object, so the service hands out the source's own bookmark and
    // not a copy.
    EXPECT_EQ(Main().Bookmarks()->FindByName(code.substr(8)), resolution->FindBookmarkByName(code.substr(8)));
  }

  const TdxFieldCalculationContext context{&Main(), field, TdxMailMergeDataMode::None, nullptr};
  const std::unique_ptr<TdxCalculatedFieldValue> value = toc->Update(context);
  ASSERT_TRUE(value->IsDocumentModelValue());
  // The headings start at 4 ("old" and the paragraph mark before) and at about 140.
  EXPECT_EQ(Shown(value->Content()->GetText()), "Intro\t1\rDetails\t2\r");
  // The calculation took the table over.
  EXPECT_EQ(toc->TargetModel(), nullptr);
  // The list points at fields inside the table, so it must not outlive the handover.
  EXPECT_TRUE(toc->FieldsToUpdate().empty());
}

TEST_F(TdxTocPreparationTest, WithoutALayoutTheTableKeepsItsReferencesUnprepared) {
  Model.RemoveService<IdxPageNumberService>();
  TdxField* field = AddToc();
  AppendHeadingParagraph(Model, u"Intro", 1);
  std::unique_ptr<TdxTocField> toc = Parse(*field);
  toc->BeforeCalculateFields(Main(), *field);
  ASSERT_NE(toc->TargetModel(), nullptr);
  // Neither service is passed on without a layout, and no reference is listed for an update,
  // though the table itself is still built.
  EXPECT_EQ(toc->TargetModel()->GetService<IdxBookmarkResolutionService>(), nullptr);
  EXPECT_EQ(toc->TargetModel()->GetService<IdxPageNumberService>(), nullptr);
  EXPECT_TRUE(toc->FieldsToUpdate().empty());
  const TdxFieldCalculationContext context{&Main(), field, TdxMailMergeDataMode::None, nullptr};
  // The tab stays, with nothing after it where the page number would be.
  EXPECT_EQ(Shown(toc->Update(context)->Content()->GetText()), "Intro\t\r");
}

TEST_F(TdxTocPreparationTest, AnUnpreparedTableOfContentsPreparesItselfWhenCalculated) {
  TdxField* field = AddToc();
  AppendHeadingParagraph(Model, u"Intro", 1);
  std::unique_ptr<TdxTocField> toc = Parse(*field);
  const TdxFieldCalculationContext context{&Main(), field, TdxMailMergeDataMode::None, nullptr};
  // BeforeCalculateFields was not called, so Update has to build the table and find the pages
  // itself; the result matches that of a prepared field.
  const std::unique_ptr<TdxCalculatedFieldValue> value = toc->Update(context);
  ASSERT_TRUE(value->IsDocumentModelValue());
  EXPECT_EQ(Shown(value->Content()->GetText()), "Intro\t1\r");
  // The calculator service's own calculation of one field prepares it the same way.
  const TdxCalculateFieldResult result = TdxFieldCalculatorService().CalculateField(
      Main(), *field, TdxUpdateFieldOperationType::Normal, TdxMailMergeDataMode::None);
  ASSERT_NE(result.Value, nullptr);
  EXPECT_EQ(Shown(result.Value->Content()->GetText()), "Intro\t1\r");
}

TEST_F(TdxTocPreparationTest, APreparedTableThatIsNeverCalculatedLeavesNothingOpen) {
  TdxField* field = AddToc();
  AppendHeadingParagraph(Model, u"Intro", 1);
  {
    // The inner block destroys the prepared field without an Update, while its table is still
    // inside an open update.
    std::unique_ptr<TdxTocField> toc = Parse(*field);
    toc->BeforeCalculateFields(Main(), *field);
    ASSERT_NE(toc->TargetModel(), nullptr);
    EXPECT_TRUE(toc->TargetModel()->IsUpdateLocked());
  }
  // The source is not left inside an update either.
  EXPECT_FALSE(Model.IsUpdateLocked());
  TdxFieldUpdater(Main()).UpdateField(field);
  EXPECT_EQ(FieldResultLines(Main(), *field), (std::vector<std::string>{"Intro\t1"}));
}

// A generator whose bookmark look-ups a test can call.
class TdxInspectableTocGenerator : public TdxTocGenerator {
 public:
  using TdxTocGenerator::FindBookmarkByRange;
  using TdxTocGenerator::FindEmptyBookmarkAt;
  using TdxTocGenerator::TdxTocGenerator;
};

TEST_F(TdxFieldPreparationTest, FindEmptyBookmarkAtFindsOnlyABookmarkWithoutText) {
  AppendText(u"some words here");
  // "words" covers positions 5 to 9, so two bookmarks start at 5 and differ only in length.
  Main().CreateBookmark(5, 5, u"Wide");
  Main().CreateBookmark(5, 0, u"Point");
  Main().CreateBookmark(11, 0, u"Later");
  TdxDocumentModel table;
  TdxTocGeneratorOptions options;
  TdxInspectableTocGenerator generator(&Model, &table, &options, 1000);
  EXPECT_EQ(generator.FindEmptyBookmarkAt(5), Main().Bookmarks()->FindByName(u"Point"));
  EXPECT_EQ(generator.FindEmptyBookmarkAt(11), Main().Bookmarks()->FindByName(u"Later"));
  // Position 6 lies inside "Wide", but no empty bookmark stands there.
  EXPECT_EQ(generator.FindEmptyBookmarkAt(6), nullptr);
  // The second 5 is a length, as in CreateBookmark; read as an end position it would describe the
  // empty range of "Point".
  EXPECT_EQ(generator.FindBookmarkByRange(5, 5), Main().Bookmarks()->FindByName(u"Wide"));
}

}  // namespace
