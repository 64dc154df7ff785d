/*
 * Builds templates from text, MERGEFIELD and DOCVARIABLE fields, feeds them in-memory records, and
 * checks both the values shown in the template itself and the document a merge produces. A merge
 * runs from the template through a helper and its options into a target: each record is worked out
 * in a model of its own and then appended, with events raised on the template along the way.
 * Records come from the options if these carry a source, otherwise from the source bound to the
 * template. Handlers and bindings live on the template, so they have to be in place before the
 * merge starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/fields/MailMergeHelper.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// Makes a new set on each call, so a test can move its current record or close it without touching
// another test.
std::shared_ptr<TdxMailMergeMemoryRecordSet> Cities() {
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Name", u"City"});
  records->AddRecord({platform::Variant(u"Ann"), platform::Variant(u"Paris")});
  records->AddRecord({platform::Variant(u"Bob"), platform::Variant(u"Rome")});
  records->AddRecord({platform::Variant(u"Eve"), platform::Variant(u"Oslo")});
  return records;
}

// The text a reader sees: the results of fields, not their codes.
std::string ShownText(TdxSimplePieceTable& APieceTable) {
  std::string result;
  const TdxFieldCollectionBase& fields = APieceTable.Fields();
  for (int32_t r = 0; r < APieceTable.Runs()->Count(); ++r) {
    // A run is hidden if it lies in some field's code, both ends included, or is the run that
    // closes a field's result. All fields are checked, so a field nested in another one's code is
    // hidden too.
    bool hidden = false;
    for (int32_t f = 0; f < fields.Count(); ++f)
      if ((r >= fields[f]->Code().Start() && r <= fields[f]->Code().End()) || r == fields[f]->Result().End())
        hidden = true;
    if (hidden) continue;
    // Character 13 is written as a bar, which is why expected texts end in "|" for the document's
    // last paragraph.
    for (Char c : APieceTable.GetRunText(r))
      result += c == 13 ? std::string("|") : platform::ToUtf8(String(1, c));
  }
  return result;
}

// Holds one template and one target for a single merge. Tests that merge several times into an
// empty document create their own target, since merged text stays in it.
class TdxMailMergeTest : public ::testing::Test {
 protected:
  TdxMailMergeTest() {
    AddFieldServices(Template);
    AddFieldServices(Target);
  }
  TdxSimplePieceTable& Main() { return *Template.MainPieceTable(); }
  // The default result "x" is stale on purpose: if a merge failed to replace it, it would show up
  // in the target text.
  TdxField* Append(const String& ACode, const String& AResult = u"x") {
    return AppendFieldWithResult(Main(), ACode, AResult);
  }
  // The end position is asked for anew on each call, so successive Append and AppendText calls
  // build the template from left to right.
  void AppendText(const String& AText) { Main().InsertText(Main().DocumentEndLogPosition(), AText); }
  void Merge(const TdxMailMergeOptions& AOptions) {
    TdxMailMergeHelper(&Template, AOptions).ExecuteMailMerge(Target);
  }
  // Leaves the data source unset; the merge then falls back to the records bound to the template.
  TdxMailMergeOptions Options(TdxRichEditMergeMode AMode = TdxRichEditMergeMode::NewParagraph) {
    TdxMailMergeOptions options;
    options.SetMergeMode(AMode);
    return options;
  }
  // Counts the merge events raised on the template.
  void CountEvents() {
    TdxMailMergeEvents& events = *Template.MailMergeEvents();
    events.MailMergeStarted.Subscribe([this](TdxMailMergeStartedEventArgs&) { ++Started; });
    events.MailMergeRecordStarted.Subscribe(
        [this](TdxMailMergeRecordStartedEventArgs&) { ++RecordsStarted; });
    events.MailMergeFinished.Subscribe([this](TdxMailMergeFinishedEventArgs&) { ++Finished; });
  }

  TdxDocumentModel Template;
  TdxDocumentModel Target;
  int32_t Started = 0;
  int32_t RecordsStarted = 0;
  int32_t Finished = 0;
};

TEST(TdxMergeFieldName, CompareFoldsOnlyLatinLetters) {
  struct TCase {
    const char16_t* A;
    const char16_t* B;
    // 0 means equal, -1 means A sorts before B, and 1 means just different, with no order
    // required.
    int Sign;
  };
  for (const TCase& c : {TCase{u"City", u"CITY", 0}, TCase{u"city_1", u"CITY_1", 0},
                         TCase{u"Город", u"ГОРОД", 1}, TCase{u"a", u"B", -1}, TCase{u"Zip", u"zip2", -1}}) {
    SCOPED_TRACE(platform::ToUtf8(c.A));
    // The first arguments differ on purpose: City and CITY still compare equal, so the comparison
    // goes by the second one, the display name.
    const int32_t result = TdxMergeFieldName(u"x", c.A).CompareTo(TdxMergeFieldName(u"y", c.B));
    if (c.Sign == 0) {
      EXPECT_EQ(result, 0);
    } else {
      EXPECT_NE(result, 0);
    }
    if (c.Sign < 0) {
      EXPECT_LT(result, 0);
    }
  }
  EXPECT_EQ(platform::ToUtf8(TdxMergeFieldName(u"col", u"Column").ToString()), "Column");
}

TEST(TdxRichEditDataControllerAdapter, MatchesColumnsWithLatinCaseOnly) {
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"City", u"Город"});
  records->AddRecord({platform::Variant(u"Paris"), platform::Variant(u"Париж")});
  TdxRichEditDataControllerAdapter controller;
  // Without a source the controller is usable but not ready, and its active record is -1.
  EXPECT_FALSE(controller.IsReady());
  EXPECT_EQ(controller.ActiveRecord(), -1);
  controller.SetDataSource(records);
  ASSERT_TRUE(controller.IsReady());
  EXPECT_EQ(controller.GetColumnIndex(u"city"), 0);
  EXPECT_EQ(controller.GetColumnIndex(u"CITY"), 0);
  EXPECT_EQ(controller.GetColumnIndex(u"Город"), 1);
  // Only Latin letters are folded, so the Cyrillic name in another case is not found and gives -1.
  EXPECT_EQ(controller.GetColumnIndex(u"город"), -1);
  // An index outside the columns gives a null value and no exception, so the -1 of a failed lookup
  // can be passed straight on.
  EXPECT_TRUE(controller.GetCurrentRowValue(-1).IsNull());
  EXPECT_TRUE(controller.GetCurrentRowValue(2).IsNull());
  EXPECT_EQ(platform::ToUtf8(controller.GetCurrentRowValue(1).AsString()), "Париж");
  // Closing the set shows in the controller at once: the count drops to 0 although the record was
  // not removed.
  records->SetActive(false);
  EXPECT_FALSE(controller.IsReady());
  EXPECT_EQ(controller.RecordCount(), 0);
}

TEST(TdxRichEditDataControllerAdapter, SelectedStaysOnTheCurrentRecord) {
  auto records = Cities();
  records->SetCurrentRecord(1);
  TdxRichEditDataControllerAdapter controller;
  controller.SetDataSource(records);
  // With Selected, First stays on the current record instead of going to record 0, and Next has
  // nowhere to go. A merge loop built on First and Next thus runs exactly once.
  controller.SetMergeRecords(TdxRichEditMergeRecords::Selected);
  EXPECT_TRUE(controller.First());
  EXPECT_EQ(controller.ActiveRecord(), 1);
  EXPECT_FALSE(controller.Next());
  EXPECT_EQ(controller.ActiveRecord(), 1);
  // Back on All, First rewinds to record 0; two Next calls reach the last of three records and the
  // third one fails.
  controller.SetMergeRecords(TdxRichEditMergeRecords::All);
  EXPECT_TRUE(controller.First());
  EXPECT_EQ(controller.ActiveRecord(), 0);
  EXPECT_TRUE(controller.Next());
  EXPECT_TRUE(controller.Next());
  EXPECT_FALSE(controller.Next());
}

// Bound, a merge field shows its placeholder until the document views merged data, and then the
// current record; switching back shows the placeholder again at once.
TEST_F(TdxMailMergeTest, MergeFieldShowsPlaceholderUntilMergedDataIsViewed) {
  TdxField* city = Append(u"MERGEFIELD City", u"old");
  Append(u"MERGEFIELD city", u"old");
  Append(u"MERGEFIELD Nowhere", u"old");
  // Binding recalculates the fields at once, so "old" disappears. The placeholder repeats the name
  // as the field spells it, hence "city" in lower case.
  TdxMailMergeDataService::SetDataSource(Template, Cities());
  EXPECT_EQ(ShownText(Main()), "<<City>><<city>><<Nowhere>>|");
  Template.MailMergeProperties()->SetViewMergedData(true);
  // Both spellings find the City column, and the field without a column shows nothing at all.
  EXPECT_EQ(ShownText(Main()), "ParisParis|");
  ExpectFieldsConsistent(Main());
  EXPECT_EQ(Main().Fields().Count(), 3);  // viewing merged data keeps the fields
  Template.MailMergeProperties()->SetViewMergedData(false);
  EXPECT_EQ(ShownText(Main()), "<<City>><<city>><<Nowhere>>|");
  // The pointer was taken before three recalculations; the field must still be the same object in
  // the same place.
  EXPECT_EQ(city->Index(), 0);
  // The names come from the record set's columns and not from the fields, so "Nowhere" is missing
  // and there are two.
  const std::vector<TdxMergeFieldName> names = GetDatabaseFieldNames(Template);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(platform::ToUtf8(names[1].Name()), "City");
}

TEST_F(TdxMailMergeTest, UnboundServiceRaisesTheInternalError) {
  // A controller without a source leaves the service unbound; the properties may be null here.
  TdxMailMergeDataService service(std::make_unique<TdxRichEditDataControllerAdapter>(), nullptr);
  EXPECT_FALSE(service.BoundMode());
  // Asking an unbound service for a value throws instead of returning a blank, so a merge cannot
  // quietly produce empty records.
  EXPECT_THROW(service.GetFieldValue(u"City", String(), TdxMailMergeDataMode::FinalMerging),
               EdxRichEditException);
}

// One copy per record; in NewSection mode a section break before every record but the first.
// The merge fields give way to their values.
TEST_F(TdxMailMergeTest, MergeModesSeparateRecords) {
  struct TCase {
    TdxRichEditMergeMode Mode;
    int32_t Sections;
  };
  for (const TCase& c :
       {TCase{TdxRichEditMergeMode::NewParagraph, 1}, TCase{TdxRichEditMergeMode::NewSection, 3},
        TCase{TdxRichEditMergeMode::JoinTables, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    TdxDocumentModel templateModel;
    TdxDocumentModel target;
    AddFieldServices(templateModel);
    TdxSimplePieceTable& main = *templateModel.MainPieceTable();
    // Adds text and then, if a code is given, a field behind it. The position is read after the
    // text went in, because the insertion moves the document's end.
    const auto append = [&](const String& AText, const String& ACode) {
      main.InsertText(main.DocumentEndLogPosition(), AText);
      if (ACode.empty()) return;
      const int32_t at = main.DocumentEndLogPosition();
      main.InsertText(at, ACode + u"x");
      // The second position is where the code ends and the last argument is the result's length,
      // here 1 for the "x".
      main.CreateFieldWithResult(at, at + static_cast<int32_t>(ACode.size()), 1);
    };
    append(u"To ", u"MERGEFIELD Name");
    append(u" in ", u"MERGEFIELD City");
    append(u".", String());
    TdxMailMergeDataService::SetDataSource(templateModel, Cities());
    TdxMailMergeOptions options;
    options.SetMergeMode(c.Mode);
    TdxMailMergeHelper(&templateModel, options).ExecuteMailMerge(target);
    TdxSimplePieceTable& merged = *target.MainPieceTable();
    EXPECT_EQ(merged.Fields().Count(), 0);
    const std::string text = PlainText(merged);
    // Searches for each record's sentence instead of comparing the whole text, since what stands
    // between records depends on the mode.
    EXPECT_NE(text.find("To Ann in Paris."), std::string::npos) << text;
    EXPECT_NE(text.find("To Bob in Rome."), std::string::npos) << text;
    EXPECT_NE(text.find("To Eve in Oslo."), std::string::npos) << text;
    EXPECT_LT(text.find("Ann"), text.find("Bob"));
    EXPECT_LT(text.find("Bob"), text.find("Eve"));
    EXPECT_EQ(target.Sections()->Count(), c.Sections);
    ExpectConsistent(merged);
    // The template is read, never changed.
    EXPECT_EQ(main.Fields().Count(), 2);
  }
}

TEST_F(TdxMailMergeTest, SelectedMergesTheCurrentRecordOnly) {
  Append(u"MERGEFIELD City");
  auto records = Cities();
  // Record 2 is the third one, Oslo. It is made current before the set is bound, and the Selected
  // merge picks it up from there.
  records->SetCurrentRecord(2);
  TdxMailMergeDataService::SetDataSource(Template, records);
  TdxMailMergeOptions options = Options();
  options.SetMergeRecords(TdxRichEditMergeRecords::Selected);
  Merge(options);
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "Oslo\r");
}

// No records to merge: the target stays as it was and no event is raised.
TEST_F(TdxMailMergeTest, NothingToMergeLeavesTheTargetAlone) {
  Append(u"MERGEFIELD City");
  CountEvents();
  Target.MainPieceTable()->InsertText(0, u"keep");
  // Two ways of having nothing to merge: an open set without records, and a closed set that still
  // holds three.
  auto empty = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"City"});
  auto inactive = Cities();
  inactive->SetActive(false);
  for (const auto& source : {empty, inactive}) {
    TdxMailMergeOptions options = Options();
    options.SetDataSource(source);
    Merge(options);
  }
  // What the template says about its data source is never opened.
  Template.MailMergeProperties()->SetDataSource(u"C:\\data\\clients.csv");
  Template.MailMergeProperties()->SetConnectionString(u"Provider=Local;Data Source=clients");
  Template.MailMergeProperties()->SetQuery(u"SELECT * FROM clients");
  Merge(Options());  // no source given and none bound
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "keep\r");
  // The counters only ever go up, so a sum of zero proves that each of them is zero.
  EXPECT_EQ(Started + RecordsStarted + Finished, 0);
}

TEST_F(TdxMailMergeTest, CancelledRecordEndsTheLoopAndFinishes) {
  Append(u"MERGEFIELD Name");
  AppendText(u";");
  // Has to come before the handler below: the counter is then raised first, and the handler sees 3
  // at the third record. Subscribed the other way round, it would see 2 there and cancel nothing.
  CountEvents();
  Template.MailMergeEvents()->MailMergeRecordStarted.Subscribe(
      [this](TdxMailMergeRecordStartedEventArgs& AArgs) {
        EXPECT_EQ(AArgs.TargetDocumentModel(), &Target);
        if (RecordsStarted == 3) AArgs.SetCancel(true);
      });
  TdxMailMergeOptions options = Options();
  options.SetDataSource(Cities());  // given by the options, not bound to the template
  Merge(options);
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "Ann;\rBob;\r");
  // Cancelling a record drops that record and ends the loop, but the merge still closes normally:
  // the cancelled record counts as started, and Finished is raised once.
  EXPECT_EQ(Started, 1);
  EXPECT_EQ(RecordsStarted, 3);
  EXPECT_EQ(Finished, 1);
}

TEST_F(TdxMailMergeTest, CancelledStartMergesNothing) {
  Append(u"MERGEFIELD Name");
  CountEvents();
  Template.MailMergeEvents()->MailMergeStarted.Subscribe(
      [](TdxMailMergeStartedEventArgs& AArgs) { AArgs.SetCancel(true); });
  TdxMailMergeOptions options = Options();
  options.SetDataSource(Cities());
  Merge(options);
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "\r");
  // Unlike a cancelled record, a cancelled start raises no Finished event either.
  EXPECT_EQ(RecordsStarted + Finished, 0);
}

// A record that cannot be built (its data went away mid-merge) is not appended; the error
// reaches the caller and the records before it stay.
TEST_F(TdxMailMergeTest, FailedRecordIsNotAppendedAndTheErrorGoesOn) {
  // Records whose columns vanish while the set stays open: the merge is no longer bound.
  class TVanishingColumns : public TdxMailMergeMemoryRecordSet {
   public:
    using TdxMailMergeMemoryRecordSet::TdxMailMergeMemoryRecordSet;
    // Zero columns make the merge unbound although the set is still open, so the next field value
    // asked for throws.
    int32_t FieldCount() const override { return Vanished ? 0 : TdxMailMergeMemoryRecordSet::FieldCount(); }
    bool Vanished = false;
  };
  Append(u"MERGEFIELD Name");
  auto records = std::make_shared<TVanishingColumns>(std::vector<String>{u"Name"});
  for (const char16_t* name : {u"Ann", u"Bob", u"Eve"}) records->AddRecord({platform::Variant(name)});
  // Runs after each record: record 0 leaves the columns in place, record 1 takes them away. Ann
  // and Bob are therefore complete, and Eve fails.
  Template.MailMergeEvents()->MailMergeRecordFinished.Subscribe(
      [&](TdxMailMergeRecordFinishedEventArgs&) { records->Vanished = records->CurrentRecord() == 1; });
  TdxMailMergeOptions options = Options();
  options.SetDataSource(records);
  EXPECT_THROW(Merge(options), EdxRichEditException);
  // The failed run stops before the finishing steps, so the target's own last paragraph stays.
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "Ann\rBob\r\r");
}

// Each record model takes the template's field options, whatever the merged document says.
TEST_F(TdxMailMergeTest, RecordModelsTakeTheTemplatesFieldOptions) {
  Append(u"MERGEFIELD Name");
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update);
    // Template and target get opposite values, so a record model that took its options from the
    // target would be noticed.
    Template.CopyPasteOptions().UpdateFieldsOnPaste = update;
    Target.CopyPasteOptions().UpdateFieldsOnPaste = !update;
    std::vector<bool> seen;
    // The handler refers to a vector local to this pass of the loop. It is unsubscribed after the
    // merge, because the next pass would otherwise call it with a dangling reference.
    const auto token = Template.MailMergeEvents()->MailMergeRecordStarted.Subscribe(
        [&](TdxMailMergeRecordStartedEventArgs& AArgs) {
          seen.push_back(AArgs.RecordDocumentModel()->CopyPasteOptions().UpdateFieldsOnPaste);
        });
    TdxMailMergeOptions options = Options();
    options.SetDataSource(Cities());
    Merge(options);
    Template.MailMergeEvents()->MailMergeRecordStarted.Unsubscribe(token);
    EXPECT_EQ(seen, std::vector<bool>(3, update));
  }
}

// DOCVARIABLE in a record reads the merged document's variable, else the template's own.
TEST_F(TdxMailMergeTest, RecordVariablesComeFromTargetThenTemplate) {
  Append(u"DOCVARIABLE Greeting");
  AppendText(u" ");
  Append(u"DOCVARIABLE Sign");
  // Greeting exists only in the template and Sign in both documents; the target's Bob wins over
  // the template's Ann.
  Template.Variables()->Add(u"Greeting", platform::Variant(u"Hello"));
  Template.Variables()->Add(u"Sign", platform::Variant(u"Ann"));
  Target.Variables()->Add(u"Sign", platform::Variant(u"Bob"));
  // The column is read by no field. A merge needs at least one record to run at all, so one is
  // supplied.
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"x"});
  records->AddRecord({platform::Variant(1)});
  TdxMailMergeOptions options = Options();
  options.SetDataSource(records);
  Merge(options);
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "Hello Bob\r");
}

// A template made under a locale that writes "1.234,5" says so through its custom separators:
// its pictures name their separators by the mask pair, and every record's numbers come out with
// the result pair.
TEST_F(TdxMailMergeTest, RecordsWriteNumbersWithTheTemplatesCustomSeparators) {
  // The picture uses a dot for groups and a comma for decimals, which only the mask separators set
  // below make readable. For 7 each of the three unfilled # places gives a space and the group
  // separator nothing, hence "   7,00".
  Append(u"MERGEFIELD Amount \\# \"#.##0,00\"");
  AppendText(u";");
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Amount"});
  records->AddRecord({platform::Variant(1234.5)});
  records->AddRecord({platform::Variant(7.0)});
  TdxMailMergeCustomSeparators separators;
  separators.MaskDecimalSeparator = u",";
  separators.MaskGroupSeparator = u".";
  separators.FieldResultDecimalSeparator = u",";
  separators.FieldResultGroupSeparator = u".";
  // Set on the template before merging, as the records take their separators from there and the
  // target keeps its own.
  Template.MailMergeOptions()->SetCustomSeparators(separators);
  TdxMailMergeOptions options = Options();
  options.SetDataSource(records);
  Merge(options);
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "1.234,50;\r   7,00;\r");
  EXPECT_EQ(Target.MailMergeOptions()->CustomSeparators(), TdxMailMergeCustomSeparators())
      << "the merged document keeps its own separators";
}

// A variable that the merged document answers with a document of its own: the router hands the
// answer's KeepLastParagraph to the record asking, and the field's result in the record brings
// the answer's final paragraph mark along.
TEST_F(TdxMailMergeTest, TheRouterPassesKeepLastParagraphOnToTheRecord) {
  Append(u"DOCVARIABLE Block");
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"x"});
  records->AddRecord({platform::Variant(1)});
  records->AddRecord({platform::Variant(2)});
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    // A new target for each pass, since both its text and its variable handler belong to one value
    // of keep.
    TdxDocumentModel target;
    AddFieldServices(target);
    auto answer = std::make_shared<TdxDocumentModel>();
    answer->MainPieceTable()->InsertText(0, u"Hi");
    target.Variables()->CalculateDocumentVariable.Subscribe(
        [&](TdxCalculateDocumentVariableEventArgs& AArgs) {
          // Returns without setting Handled for other names, so that the handler answers for Block
          // alone.
          if (AArgs.VariableName != u"Block") return;
          AArgs.Document = answer;
          AArgs.KeepLastParagraph = keep;
          AArgs.Handled = true;
        });
    std::vector<bool> recordsKeep;
    // Reads the option when a record is finished, the point at which its DOCVARIABLE has been
    // answered and the flag has been handed on.
    const auto token = Template.MailMergeEvents()->MailMergeRecordFinished.Subscribe(
        [&](TdxMailMergeRecordFinishedEventArgs& AArgs) {
          recordsKeep.push_back(AArgs.RecordDocumentModel()->MailMergeOptions()->KeepLastParagraph());
        });
    TdxMailMergeOptions options = Options();
    options.SetDataSource(records);
    TdxMailMergeHelper(&Template, options).ExecuteMailMerge(target);
    Template.MailMergeEvents()->MailMergeRecordFinished.Unsubscribe(token);
    EXPECT_EQ(recordsKeep, std::vector<bool>(2, keep));
    EXPECT_EQ(answer->MailMergeOptions()->KeepLastParagraph(), keep);
    // Each record ends in its own paragraph mark. With keep the answer's mark is added to it,
    // giving "Hi" and two marks per record, otherwise "Hi" and one.
    EXPECT_EQ(PlainText(*target.MainPieceTable()), keep ? "Hi\r\rHi\r\r" : "Hi\rHi\r");
    EXPECT_FALSE(Template.MailMergeOptions()->KeepLastParagraph()) << "the template is left as it was";
  }
}

// In NewSection mode each record's section gets the template's headers and footers with their
// content, unless the options link them to the previous section.
TEST_F(TdxMailMergeTest, NewSectionSectionsShareTheHeadersWhenLinked) {
  Append(u"MERGEFIELD Name");
  TdxSection& section = *Template.GetSection(0);
  // Sets odd headers and first-page footers but no even ones, so the checks can tell a copied part
  // from one that should not appear.
  section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  section.Footers()->Add(TdxRichEditHeaderFooterType::First);
  TdxSimplePieceTable& header = *static_cast<TdxSimplePieceTable*>(
      section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header.InsertText(0, u"Head");
  // A merge field in the header is merged with each section's record.
  section.Footers()->Add(TdxRichEditHeaderFooterType::Odd);
  TdxSimplePieceTable& footer = *static_cast<TdxSimplePieceTable*>(
      section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  const String code = u"MERGEFIELD Name";
  footer.InsertText(0, code + u"x");
  // The footer field is built like those in the main text, with a one-character old result that
  // each record has to replace.
  footer.CreateFieldWithResult(0, static_cast<int32_t>(code.size()), 1);
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked);
    TdxDocumentModel target;
    TdxMailMergeOptions options = Options(TdxRichEditMergeMode::NewSection);
    options.SetDataSource(Cities());
    options.SetHeaderFooterLinkToPrevious(linked);
    TdxMailMergeHelper(&Template, options).ExecuteMailMerge(target);
    ASSERT_EQ(target.Sections()->Count(), 3);
    // Collects the addresses of the header objects; its size tells how many different headers the
    // sections use.
    std::set<const void*> oddHeaders;
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      TdxSection& merged = *target.GetSection(i);
      auto* odd = merged.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
      ASSERT_NE(odd, nullptr);
      EXPECT_NE(merged.Footers()->GetObject(TdxRichEditHeaderFooterType::First), nullptr);
      EXPECT_EQ(merged.Headers()->GetObject(TdxRichEditHeaderFooterType::Even), nullptr);
      EXPECT_EQ(PlainText(*static_cast<TdxSimplePieceTable*>(odd->PieceTable())), "Head\r");
      oddHeaders.insert(odd);
      // The footer's text is compared only when sections are unlinked, because each then has its
      // own copy merged with its own record: section 1 shows Bob.
      if (!linked) {
        auto* oddFooter = merged.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd);
        ASSERT_NE(oddFooter, nullptr);
        const char* names[] = {"Ann\r", "Bob\r", "Eve\r"};
        EXPECT_EQ(PlainText(*static_cast<TdxSimplePieceTable*>(oddFooter->PieceTable())), names[i]);
      }
    }
    // Linked sections share the first record's header; unlinked ones each have their own copy.
    EXPECT_EQ(oddHeaders.size(), linked ? 1u : 3u);
    if (linked) {
      // Linked sections also store just one header in the document, so the sharing is real and not
      // three equal copies.
      EXPECT_EQ(target.Headers()->Count(), 1);
    }
  }
}

// Random templates of text, paragraph marks and merge fields (some naming no column), merged in
// a random mode over 0 to 4 records: the target holds each record's text in order, no merge
// field is left, the structure holds together, and NewSection makes one section per record.
TEST(TdxMailMergeRandom, MergedTextFollowsTheRecords) {
  const std::vector<String> columns{u"Name", u"City"};
  // Positions match the columns: "CITY" at 1 finds City by ignoring case, and "Missing" at 2 finds
  // nothing.
  const std::vector<String> names{u"Name", u"CITY", u"Missing"};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // All choices are drawn from this one generator in a fixed order, so a failing seed can be
    // repeated. An extra draw changes every template and record that follows it.
    std::mt19937 random(seed);
    TdxDocumentModel templateModel;
    AddFieldServices(templateModel);
    TdxSimplePieceTable& main = *templateModel.MainPieceTable();
    struct TPiece {
      String Text;
      int32_t Column;  // -1: plain text; 0, 1: a column; 2: a name without a column
    };
    std::vector<TPiece> pieces;
    // Gives 1 to 8 pieces, so a template is never without content.
    const int32_t count = 1 + static_cast<int32_t>(random() % 8);
    for (int32_t i = 0; i < count; ++i) {
      // Read again for each piece, so pieces are added in the order in which they are recorded for
      // the expected text.
      const int32_t at = main.DocumentEndLogPosition();
      switch (random() % 3) {
        case 0: {
          const String text = String(1, static_cast<Char>(u'a' + random() % 26)) + u" ";
          main.InsertText(at, text);
          pieces.push_back({text, -1});
          break;
        }
        case 1:
          main.InsertParagraph(at);
          pieces.push_back({u"\r", -1});
          break;
        default: {
          const int32_t column = static_cast<int32_t>(random() % 3);
          const String code = u"MERGEFIELD " + names[static_cast<size_t>(column)];
          main.InsertText(at, code + u"old");
          // The old result is the three letters of "old", hence a result length of 3.
          main.CreateFieldWithResult(at, at + static_cast<int32_t>(code.size()), 3);
          pieces.push_back({String(), column});
        }
      }
    }
    auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(columns);
    // 0 to 4 records, so the case of nothing to merge is covered too.
    const int32_t recordCount = static_cast<int32_t>(random() % 5);
    std::vector<std::vector<String>> values;
    for (int32_t r = 0; r < recordCount; ++r) {
      // Values carry their record's number, as in "n2" and "c2", so records that were mixed up or
      // repeated would show in the text.
      values.push_back(
          {u"n" + String(1, static_cast<Char>(u'0' + r)), u"c" + String(1, static_cast<Char>(u'0' + r))});
      records->AddRecord({platform::Variant(values.back()[0]), platform::Variant(values.back()[1])});
    }
    // The cast relies on the three merge modes having the values 0 to 2.
    const auto mode = static_cast<TdxRichEditMergeMode>(random() % 3);
    TdxMailMergeOptions options;
    options.SetMergeMode(mode);
    options.SetDataSource(records);
    TdxDocumentModel target;
    TdxMailMergeHelper(&templateModel, options).ExecuteMailMerge(target);

    std::string expected;
    for (int32_t r = 0; r < recordCount; ++r) {
      // Builds the expected text piece by piece: plain text as it is, a column from this record's
      // values, and a name without a column as nothing.
      for (const TPiece& piece : pieces)
        expected += piece.Column < 0 ? platform::ToUtf8(piece.Text)
                    : piece.Column < 2
                        ? platform::ToUtf8(values[static_cast<size_t>(r)][static_cast<size_t>(piece.Column)])
                        : std::string();
      expected += "\r";
    }
    // With no records the target is untouched and holds just its own paragraph mark.
    if (recordCount == 0) expected = "\r";
    TdxSimplePieceTable& merged = *target.MainPieceTable();
    std::string text = PlainText(merged);
    // Sections are separated by a control character of their own. Turning control characters into
    // paragraph marks lets one expected text serve all modes.
    if (mode == TdxRichEditMergeMode::NewSection)
      for (char& c : text)
        if (c > 0 && c < ' ') c = '\r';  // section marks read as paragraph ends here
    EXPECT_EQ(text, expected);
    EXPECT_EQ(merged.Fields().Count(), 0);
    ExpectConsistent(merged);
    ExpectFieldsConsistent(merged);
    // A document has one section even when nothing was merged, so zero records still count as 1.
    EXPECT_EQ(target.Sections()->Count(),
              mode == TdxRichEditMergeMode::NewSection ? std::max(recordCount, 1) : 1);
  }
}

TEST(TdxMailMergeProperties, SettersRaiseOnlyOnChange) {
  TdxMailMergeProperties properties;
  int32_t raised = 0;
  properties.QueryChanged.Subscribe([&](TdxMailMergeProperties&) { ++raised; });
  properties.ConnectionStringChanged.Subscribe([&](TdxMailMergeProperties&) { ++raised; });
  EXPECT_FALSE(properties.HasStoredSettings());
  properties.SetQuery(u"SELECT *");
  properties.SetQuery(u"SELECT *");
  properties.SetConnectionString(u"Provider=X");
  // Three calls but two events: setting the same query again raises nothing.
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(properties.HasStoredSettings());
  TdxFieldMapData map;
  int32_t changed = 0;
  map.Changed.Subscribe([&](TdxFieldMapData&) { ++changed; });
  map.SetColumnName(u"City");
  map.SetColumnName(u"City");
  map.SetColumnIndex(0);  // already 0
  map.SetFieldType(TdxMailMergeFieldType::DbColumn);
  // The repeated column name and the index that was already 0 stay silent; the first name and the
  // field type count.
  EXPECT_EQ(changed, 2);
  // The map above was never added to the properties, and a search without a match returns null.
  EXPECT_EQ(properties.DataSourceObjectProperties().FindMapDataByColumnName(u"City"), nullptr);
}

// A controller that reads the records in capitals, and a service that merges through it: the
// merge makes its controller and its service through the two hooks.
class TdxCapitalsController : public TdxRichEditDataControllerAdapter {
 public:
  // Calls the base for the value and changes strings only, returning numbers, nulls and the like
  // untouched. Letters outside a to z stay as they are.
  platform::Variant GetCurrentRowValue(int32_t AColumnIndex) const override {
    platform::Variant value = TdxRichEditDataControllerAdapter::GetCurrentRowValue(AColumnIndex);
    if (value.Type() != platform::VariantType::String) return value;
    String text = value.AsString();
    for (Char& c : text)
      if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - u'a' + u'A');
    return platform::Variant(text);
  }
};

class TdxCapitalsDataService : public TdxMailMergeDataService {
 public:
  using TdxMailMergeDataService::TdxMailMergeDataService;
  int32_t ControllersMade = 0;
  int32_t ServicesMade = 0;

 protected:
  std::unique_ptr<TdxRichEditDataControllerAdapterBase> CreateDataController() override {
    ++ControllersMade;
    return std::make_unique<TdxCapitalsController>();
  }
  std::shared_ptr<IdxMailMergeDataService> CreateService(
      std::unique_ptr<TdxRichEditDataControllerAdapterBase> ADataController) override {
    ++ServicesMade;
    // Hands the controller on to the base, which takes over its ownership; the parameter is empty
    // afterwards.
    return TdxMailMergeDataService::CreateService(std::move(ADataController));
  }
};

TEST_F(TdxMailMergeTest, MergeRunsReadThroughTheControllerAndServiceTheTemplatesServiceMakes) {
  Append(u"MERGEFIELD City");
  AppendText(u" ");
  // The template's own controller is the plain one, which would read "Paris". Capitals in the
  // target can therefore only come from the controller made by the hook.
  auto own = std::make_unique<TdxRichEditDataControllerAdapter>();
  own->SetDataSource(Cities());
  auto service = std::make_shared<TdxCapitalsDataService>(std::move(own), Template.MailMergeProperties());
  // One object takes the place of both registered services, so field calculation and the merge
  // reach the same instance.
  Template.RemoveService<IdxFieldDataService>();
  Template.RemoveService<IdxMailMergeDataService>();
  Template.AddService<IdxFieldDataService>(service);
  Template.AddService<IdxMailMergeDataService>(service);
  Merge(Options());
  EXPECT_EQ(PlainText(*Target.MainPieceTable()), "PARIS \rROME \rOSLO \r");
  EXPECT_EQ(service->ControllersMade, 1);
  EXPECT_EQ(service->ServicesMade, 1);
  // The template's own controller stays the one it was given.
  EXPECT_EQ(dynamic_cast<TdxCapitalsController*>(service->DataController()), nullptr);

  // A run with no record to merge makes its controller, and no service reaches the merge.
  TdxMailMergeOptions options = Options();
  // The options' empty set is used here instead of the three cities bound to the service.
  options.SetDataSource(std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"City"}));
  EXPECT_EQ(service->StartMailMerge(options), nullptr);
  // Counts on from the merge above, which made the first controller.
  EXPECT_EQ(service->ControllersMade, 2);
}

TEST_F(TdxMailMergeTest, TheMergeReadsTheOptionsItSharesWithTheCaller) {
  Append(u"MERGEFIELD City");
  TdxMailMergeDataService::SetDataSource(Template, Cities());
  // Held by shared pointer, so the helper and the test work on the same options object and not on
  // a copy.
  auto options = std::make_shared<TdxMailMergeOptions>();
  TdxMailMergeHelper helper(&Template, std::shared_ptr<IdxMailMergeOptions>(options));
  // Changed after the helper was made: the merge sees the caller's settings as they are now.
  options->SetMergeMode(TdxRichEditMergeMode::NewSection);
  helper.ExecuteMailMerge(Target);
  EXPECT_EQ(Target.Sections()->Count(), 3);
  // Without options the merge runs with the defaults: every record, new paragraphs.
  TdxDocumentModel target;
  TdxMailMergeHelper(&Template, std::shared_ptr<IdxMailMergeOptions>()).ExecuteMailMerge(target);
  EXPECT_EQ(PlainText(*target.MainPieceTable()), "Paris\rRome\rOslo\r");
  EXPECT_EQ(target.Sections()->Count(), 1);
}

TEST_F(TdxMailMergeTest, TheDocumentsMergeOptionsBindTheRecordsAndShowTheirValues) {
  Append(u"MERGEFIELD City");
  // These options and the document's merge properties show the same state from two sides; the test
  // sets a value on one and reads it on the other.
  TdxRichEditMailMergeOptions& options = *Template.MailMergeOptions();
  EXPECT_EQ(options.DataSource(), nullptr);
  EXPECT_FALSE(options.ViewMergedData());
  const auto records = Cities();
  options.SetDataSource(records);
  EXPECT_EQ(options.DataSource(), records);
  // Binding alone does not switch to values: viewing merged data is still off, so the placeholder
  // shows.
  EXPECT_EQ(ShownText(Main()), "<<City>>|");
  options.SetViewMergedData(true);
  EXPECT_TRUE(Template.MailMergeProperties()->ViewMergedData());  // kept with the document
  EXPECT_EQ(ShownText(Main()), "Paris|");
  Template.MailMergeProperties()->SetViewMergedData(false);
  EXPECT_FALSE(options.ViewMergedData());
  EXPECT_EQ(ShownText(Main()), "<<City>>|");
  // Setting null unbinds the records, and with them go the column names the document can offer.
  options.SetDataSource(nullptr);
  EXPECT_EQ(options.DataSource(), nullptr);
  EXPECT_TRUE(GetDatabaseFieldNames(Template).empty());
}

TEST(IdxRichEditMergeFieldName, AMergeFieldAndAColumnNameAnswerAlike) {
  TdxDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  // The quoted name contains a space, and the \b switch after it must not become part of the name.
  main.InsertText(0, u"MERGEFIELD \"Zip Code\" \\b \"at \"x");
  TdxField* field = main.CreateFieldWithResult(0, 32, 1);
  std::unique_ptr<TdxCalculatedFieldBase> parsed = TdxFieldCalculatorService::ParseField(main, *field);
  // Points into the object owned by parsed, so it may be used only while that lives.
  auto* merge = dynamic_cast<IdxRichEditMergeFieldName*>(parsed.get());
  ASSERT_NE(merge, nullptr);
  TdxMergeFieldName column(u"zip", u"Zip Code");
  for (const IdxRichEditMergeFieldName* name : {static_cast<const IdxRichEditMergeFieldName*>(merge),
                                                static_cast<const IdxRichEditMergeFieldName*>(&column)})
    EXPECT_EQ(name->DisplayName(), u"Zip Code");
  // The field has one name that serves as both; a column keeps its name apart from its display
  // name.
  EXPECT_EQ(merge->Name(), u"Zip Code");
  EXPECT_EQ(column.Name(), u"zip");
  // Renaming the field's column renames what it reads.
  merge->SetName(u"Zip");
  EXPECT_EQ(static_cast<TdxMergefieldField*>(parsed.get())->DataFieldName(), u"Zip");
  IdxRichEditMergeFieldName& named = column;
  // Changes the display name through the interface, and ToString follows it.
  named.SetDisplayName(u"Postal code");
  EXPECT_EQ(platform::ToUtf8(column.ToString()), "Postal code");
}

TEST(IdxRichEditDocumentVariableCollection, TheDocumentsVariablesThroughTheApiInterface) {
  TdxDocumentModel model;
  IdxRichEditDocumentVariableCollection& variables = *model.Variables();
  variables.Add(u"b", platform::Variant(u"two"));
  variables.Add(u"a", platform::Variant(int64_t(1)));
  // Names are case-sensitive: "B" is a third variable beside "b" and does not overwrite it.
  variables.Add(u"B", platform::Variant(u"other"));
  EXPECT_EQ(variables.Count(), 3);
  // Names come back sorted by character code and not in the order of adding, so the capital stands
  // first.
  EXPECT_EQ(variables.GetVariableNames(), (std::vector<String>{u"B", u"a", u"b"}));
  // Overwrites an existing variable, and the new value may be of another type: a number becomes a
  // string.
  variables.SetItem(u"a", platform::Variant(u"one"));
  EXPECT_EQ(variables.GetItem(u"a").AsString(), u"one");
  // Reading a missing name gives an empty value, whereas writing one, as below, throws.
  EXPECT_TRUE(variables.GetItem(u"missing").IsEmpty());
  try {
    // "A" was never added, only "a". SetItem does not create variables, so this has to throw; if
    // it returns, the next line records the failure.
    variables.SetItem(u"A", platform::Variant(u"x"));
    ADD_FAILURE() << "a missing name was written";
  } catch (const platform::InvalidOperationException& e) {
    EXPECT_EQ(platform::ToUtf8(e.Message()),
              "Error: document variable is either missing or deleted (from Variables collection)");
  }
  // The refused write left nothing behind.
  EXPECT_EQ(variables.Count(), 3);
  variables.Remove(u"B");
  // Removing "B" spares "b". Reading through the model shows that the interface works on the
  // document's own collection.
  EXPECT_EQ(model.Variables()->GetVariableValue(u"b").AsString(), u"two");
  variables.Clear();
  EXPECT_EQ(model.Variables()->Count(), 0);
}

}  // namespace
