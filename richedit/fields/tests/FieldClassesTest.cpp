/*
 * Drives field codes through parsing, updating and undo on a real document model, then checks the
 * result's text, runs and formatting. Most tests append a field with an old result, run the
 * updater and read the result runs back, so a kept result can be told from a recalculated one.
 * Page numbers, merge data, the clock and pictures come from services registered on the model,
 * often doubles with fixed answers or a log of requests. Fields, services, variables and options
 * stay in the model for the rest of a test, so the order of its steps matters. A few tests call
 * the comparison, address and number helpers directly, without a field.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "platform/testing/FormatSettingsScope.h"
#include "platform/testing/ProcessLocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldClasses.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/fields/NumericFieldFormatter.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/FieldsOperation.h"
#include "richedit/model/utils/UriStreamService.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own empty model and
// nothing registered by another test leaks in.
class TdxFieldClassesTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  // The old result defaults to "x", which makes an update that wrongly leaves the result alone
  // visible. Nothing is recalculated here, so a test can still change runs or options before it
  // updates.
  TdxField* Append(const String& ACode, const String& AResult = u"x") {
    return AppendFieldWithResult(Main(), ACode, AResult);
  }
  // Start and End are run indices, not log positions, and End is exclusive, so an empty result
  // gives an empty string.
  std::string ResultOf(const TdxField& AField) {
    String text;
    for (int32_t i = AField.Result().Start(); i < AField.Result().End(); ++i) text += Main().GetRunText(i);
    return platform::ToUtf8(text);
  }
  // Every call adds one more field to the main text and leaves the earlier ones there. The field
  // is read through the same pointer after the update, and the consistency check runs first so
  // that a broken run structure is reported too.
  std::string Update(const String& ACode, const String& AOldResult = u"x",
                     TdxUpdateFieldOperationType AType = TdxUpdateFieldOperationType::Normal) {
    TdxField* field = Append(ACode, AOldResult);
    TdxFieldUpdater(Main()).UpdateField(field, AType);
    ExpectFieldsConsistent(Main());
    return ResultOf(*field);
  }
  TdxDocumentModel Model;
};

// Answers page questions with values a test may change after registering it, since the test keeps
// its own shared pointer. A value of -1 stands for a layout that has no number yet. Positions logs
// where the page was asked for.
class TdxPageNumbersDouble : public IdxPageNumberService {
 public:
  int32_t GetPageOrdinal(const TdxSimplePieceTable&, int32_t ALogPosition) override {
    Positions.push_back(ALogPosition);
    return Page;
  }
  int32_t GetPageCount() override { return Count; }
  int32_t Page = 3;
  int32_t Count = 12;
  std::vector<int32_t> Positions;
};

// Reports data as bound, so merge fields ask for values instead of showing placeholders. An
// unknown name yields an empty Variant, which is how the tests get a field without data.
class TdxMergeDataDouble : public IdxFieldDataService {
 public:
  bool BoundMode() const override { return true; }
  platform::Variant GetFieldValue(const String& AFieldName, const String&, TdxMailMergeDataMode) override {
    if (AFieldName == u"City") return platform::Variant(String(u"Paris"));
    if (AFieldName == u"Count") return platform::Variant(int64_t(1234));
    return platform::Variant();
  }
};

// Logs each location and loads nothing. Returning null makes the caller go on to its next
// candidate address, so the log shows the whole search order.
class TdxLinkedPicturesDouble : public IdxLinkedPictureService {
 public:
  String DocumentFileName() override { return u"C:\\docs\\report.docx"; }
  std::unique_ptr<TdxFieldResultContent> LoadPicture(const String& ALocation) override {
    Requests.push_back(platform::ToUtf8(ALocation));
    return nullptr;
  }
  std::vector<std::string> Requests;
};

}  // namespace

TEST(TdxIfField, ComparesNumbersInDoublePrecisionAndTextsByCodeUnit) {
  struct Case {
    const char16_t* A;
    const char16_t* Op;
    const char16_t* B;
    bool Expected;
  };
  // Numbers are compared only when both sides read as numbers; otherwise the texts are compared,
  // and an asterisk is an ordinary character. 16777217 is 2^24 + 1, which single precision would
  // round to 16777216 and so call equal. An operator that is not known, such as "==" or an empty
  // one, makes the condition false.
  const Case cases[] = {
      {u"3", u"<", u"10", true},  // as numbers; as text "3" > "10"
      {u"abc", u"<", u"abd", true},
      {u"abc", u"=", u"a*", false},
      {u"abc", u"<>", u"a*", true},
      {u"a*", u"=", u"a*", true},
      {u"16777217", u"=", u"16777216", false},
      {u"16777217", u">", u"16777216", true},
      {u"2.5", u">=", u"2.5", true},
      {u"b", u"<=", u"a", false},
      {u"1", u"==", u"1", false},
      {u"1", u"", u"1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TdxIfField::Evaluate(c.A, c.Op, c.B), c.Expected)
        << platform::ToUtf8(c.A) << platform::ToUtf8(c.Op) << platform::ToUtf8(c.B);
}

TEST_F(TdxFieldClassesTest, IfShowsTheChosenBranchWithItsFormatting) {
  EXPECT_EQ(Update(u"IF 3 < 10 \"yes it is\" \"no\""), "yes it is");
  EXPECT_EQ(Update(u"IF abc = a* \"yes\" \"no\""), "no");
  EXPECT_EQ(Update(u"IF 1 = 2 \"yes\""), "");  // false without a fifth argument
  EXPECT_EQ(Update(u"IF 1 = 1"), "");          // true without a fourth argument
  // The branch keeps the formatting of its characters in the code, not the code's first run.
  TdxField* field = Append(u"IF 1 = 1 \"big\"", u"x");
  // The code starts with its mark, one position, followed by the ten characters up to and
  // including the opening quote, so "big" begins 11 positions after the mark.
  const int32_t branch = Main().GetRunLogPosition(field->Code().Start()) + 11;
  // Run Start is the mark and Start + 1 the code text. Cutting that after ten characters makes
  // Start + 2 begin with the branch, which can then get a size of its own.
  Main().SplitTextRun(0, field->Code().Start() + 1, 10);
  Main().Runs()->GetItem(field->Code().Start() + 2)->SetDoubleFontSize(40);
  // Guards the arithmetic above: with a wrong split the size check below would prove nothing about
  // the branch.
  ASSERT_EQ(Main().GetRunLogPosition(field->Code().Start() + 2), branch);
  TdxFieldUpdater(Main()).UpdateField(field);
  EXPECT_EQ(ResultOf(*field), "big");
  EXPECT_EQ(Main().Runs()->GetItem(field->Result().Start())->CharacterProperties()->DoubleFontSize(), 40);
}

TEST_F(TdxFieldClassesTest, SymbolInsertsOneCharacterInItsFontAndSize) {
  struct Case {
    const char16_t* Code;
    const char* Expected;
  };
  const Case cases[] = {
      {u"SYMBOL 0x41", "A"},
      {u"SYMBOL 65 \\u", "A"},
      {u"SYMBOL 0x263A \\u", "\xE2\x98\xBA"},
      {u"SYMBOL 128", "\xE2\x82\xAC"},  // code page 1252: the euro sign
      {u"SYMBOL 300", ""},
      {u"SYMBOL 0x", ""},
      {u"SYMBOL abc", ""},
      {u"SYMBOL 70000 \\u", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Update(c.Code, u"old"), c.Expected) << platform::ToUtf8(c.Code);
  TdxField* field = Append(u"SYMBOL 0x41 \\f \"Wingdings\" \\s 12");
  TdxFieldUpdater(Main()).UpdateField(field);
  // The run is looked up after the update, because the update replaces the runs of the old result.
  const TdxTextRunBase* run = Main().Runs()->GetItem(field->Result().Start());
  EXPECT_NE(dynamic_cast<const TdxFieldSymbolRun*>(run), nullptr);
  // The \s switch counts points while the model stores doubled sizes, so 12 becomes 24.
  EXPECT_EQ(run->CharacterProperties()->DoubleFontSize(), 24);
  EXPECT_EQ(run->CharacterProperties()->FontName(), u"Wingdings");
  ExpectFieldsConsistent(Main());
}

// On a Russian desktop the C library's printf writes "1,5"; a page number stays its digits ("1,,"
// came out before), and a result with a fraction takes the user's separator and nothing more.
TEST_F(TdxFieldClassesTest, NumbersUnderARussianDesktopsLocaleAreTheirDigits) {
  // Changes the locale of the C library for this scope; the format settings below are a separate
  // switch, and the test needs both to be Russian.
  TdxProcessLocaleScope russian(kRussianProcessLocale);
  if (!russian.Active())
    GTEST_SKIP() << "the locale ru_RU.UTF-8 is not installed (./build.sh deps generates it)";
  TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  auto pages = std::make_shared<TdxPageNumbersDouble>();
  Model.AddService<IdxPageNumberService>(pages);
  pages->Page = 1;
  pages->Count = 1;
  EXPECT_EQ(Update(u"PAGE"), "1");
  EXPECT_EQ(Update(u"NUMPAGES"), "1");
  pages->Count = 12;
  EXPECT_EQ(Update(u"NUMPAGES \\# \"0\""), "12");
  TdxNumericFieldFormatter numbers;
  // The comma here comes from the format settings. The next value has no fraction, so it must show
  // no separator even in exponent form.
  EXPECT_EQ(numbers.Format(2.5, u"", false), u"2,5");
  EXPECT_EQ(numbers.Format(1e21, u"", false), u"1E21");
}

TEST_F(TdxFieldClassesTest, PageInTheMainTextShowsThePageOfItsCodeStartWithItsSwitches) {
  auto pages = std::make_shared<TdxPageNumbersDouble>();
  Model.AddService<IdxPageNumberService>(pages);
  Main().InsertText(0, u"intro ");
  EXPECT_EQ(Update(u"PAGE"), "3");
  // "intro " takes positions 0 to 5, so the mark stands at 6. The service is asked about the start
  // of the code, not about the result.
  EXPECT_EQ(pages->Positions.back(), 6);  // the code start mark of the field
  EXPECT_EQ(Update(u"PAGE \\* roman"), "iii");
  EXPECT_EQ(Update(u"PAGE \\# \"00\""), "03");
  EXPECT_EQ(Update(u"NUMPAGES \\* CardText"), "twelve");
  // Not formatted yet: a result the field has stays (the number the file was saved with); an
  // empty one gets the run that the layout fills in.
  pages->Page = -1;
  // A page of -1 must not be written out as a number, on a normal update or on a load.
  EXPECT_EQ(Update(u"PAGE", u"1"), "1");
  EXPECT_EQ(Update(u"PAGE", u"1", TdxUpdateFieldOperationType::Load), "1");
  pages->Count = -1;
  EXPECT_EQ(Update(u"NUMPAGES", u"4"), "4");
  TdxField* field = Append(u"PAGE \\* roman \\# 0", u"");
  TdxFieldUpdater(Main()).UpdateField(field);
  // An empty result gains exactly one run, which carries the switches to the layout so that the
  // number can be formatted once it is known.
  ASSERT_EQ(field->Result().End(), field->Result().Start() + 1);
  const auto* run =
      dynamic_cast<const TdxLayoutDependentTextRun*>(Main().Runs()->GetItem(field->Result().Start()));
  ASSERT_NE(run, nullptr);
  // PAGE and NUMPAGES differ here: a page count is recalculated on the secondary formatting, a
  // page number is not.
  EXPECT_FALSE(run->FieldResultFormatting()->RecalculateOnSecondaryFormatting());
  // The switches are kept as written in the code and are applied when the layout supplies the
  // number.
  EXPECT_EQ(run->FieldResultFormatting()->NumericFormatting(), std::optional<String>(u"0"));
  EXPECT_EQ(run->FieldResultFormatting()->GeneralFormatting(), std::vector<String>{u"roman"});
}

// What each class reads of its code, also the switches it only keeps for the document's sake.
TEST_F(TdxFieldClassesTest, FieldsReadTheirArgumentsAndTheSwitchesTheyKeep) {
  // Only parses, without updating, so the tests below see what the field object read and not what
  // it would show.
  const auto parse = [&](const String& ACode) {
    TdxField* field = Append(ACode);
    return TdxFieldCalculatorService::ParseField(Main(), *field);
  };
  const auto date = parse(u"DATE \\h \\l");
  // A dynamic_cast to a reference throws when the service built another class, so the cast also
  // checks that the keyword led to the right type.
  auto& dateField = dynamic_cast<TdxDateField&>(*date);
  EXPECT_TRUE(dateField.UseLunarCalendar());
  EXPECT_FALSE(dateField.UseShakaEraCalendar());
  EXPECT_TRUE(dateField.UseLastFormat());
  const auto created = parse(u"CREATEDATE \\s");
  EXPECT_TRUE(dynamic_cast<TdxCreateDateField&>(*created).UseShakaEraCalendar());
  const auto condition = parse(u"IF 3 < 10 yes");
  auto& ifField = dynamic_cast<TdxIfField&>(*condition);
  EXPECT_EQ(
      platform::ToUtf8(ifField.Expression1() + u"|" + ifField.CmpOperator() + u"|" + ifField.Expression2()),
      "3|<|10");
  // The branches are intervals in the code, not copied text, which is what lets an update keep the
  // formatting of their characters. "yes" has length 3.
  EXPECT_EQ(ifField.TrueResult().Length, 3);
  EXPECT_TRUE(ifField.FalseResult().IsNull()) << "no fifth argument";
  const auto symbol = parse(u"SYMBOL 0x41 \\a");
  auto& symbolField = dynamic_cast<TdxSymbolField&>(*symbol);
  EXPECT_TRUE(symbolField.IsAnsiCharacter());
  EXPECT_EQ(symbolField.GetUnicodeCharacterCode(), std::optional<Char>(u'A'));
  EXPECT_EQ(TdxSymbolField::GetCharacterCode(u"0x"), -1);
  EXPECT_EQ(TdxSymbolField::GetCharacterCode(u"300"), 300);
  const auto link = parse(u"HYPERLINK \"http://a\" \\m \\n");
  auto& linkField = dynamic_cast<TdxHyperlinkField&>(*link);
  EXPECT_TRUE(linkField.AppendCoordinates());
  EXPECT_TRUE(linkField.OpenInNewWindow());
  const auto merge = parse(u"MERGEFIELD City \\v");
  EXPECT_TRUE(dynamic_cast<TdxMergefieldField&>(*merge).EnableConversionForVerticalFormatting());
  const auto reference = parse(u"PAGEREF mark \\h \\p");
  auto& referenceField = dynamic_cast<TdxPageRefField&>(*reference);
  EXPECT_EQ(platform::ToUtf8(referenceField.BookmarkName()), "mark");
  EXPECT_TRUE(referenceField.CreateHyperlink());
  EXPECT_TRUE(referenceField.RelativePosition());
}

// NUMPAGES in a text box counts as standing where the text box is anchored: in the main text it
// shows the count, in a header it leaves a run for the layout to fill in.
TEST_F(TdxFieldClassesTest, NumPagesInATextBoxFollowsItsAnchor) {
  Model.AddService<IdxPageNumberService>(std::make_shared<TdxPageNumbersDouble>());
  auto* section = static_cast<TdxSection*>(Model.Sections()->GetItem(0));
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  // The text box classes need the full piece table type, hence the casts here and in the loop
  // below.
  auto& header = *static_cast<TdxPieceTable*>(
      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  for (TdxPieceTable* anchorTable : {static_cast<TdxPieceTable*>(&Main()), &header}) {
    // The double answers a count of 12 in both rounds, so the anchor's place is the only thing
    // that can change the outcome.
    const bool inHeader = anchorTable == &header;
    SCOPED_TRACE(inHeader ? "anchored in the header" : "anchored in the main text");
    TdxFloatingObjectAnchorRun* anchor = anchorTable->InsertFloatingObjectAnchor(0);
    auto textBox = std::make_unique<TdxTextBoxContentType>(&Model);
    // The raw pointer is taken before ownership moves to the anchor run's content, because the box
    // is still needed to reach its piece table.
    TdxTextBoxContentType* box = textBox.get();
    anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(textBox)));
    TdxPieceTable& text = *box->PieceTable();
    // The lookup climbs from the text box through its anchor run, so the content must be attached
    // to the anchor first.
    EXPECT_EQ(&TdxNumPagesField::GetTopLevelPieceTable(text), anchorTable);
    text.InsertText(0, u"NUMPAGESx");
    // The code is the first 8 characters, "NUMPAGES", and the one character after it, "x", becomes
    // the old result.
    TdxField* field = text.CreateFieldWithResult(0, 8, 1);
    TdxFieldUpdater(text).UpdateField(field);
    const bool layoutRun = dynamic_cast<const TdxLayoutDependentTextRun*>(
                               text.Runs()->GetItem(field->Result().Start())) != nullptr;
    EXPECT_EQ(layoutRun, inHeader);
    if (!inHeader) {
      EXPECT_EQ(platform::ToUtf8(text.GetRunText(field->Result().Start())), "12");
    }
  }
}

TEST(TdxPageFieldResultFormatting, FormatsTheLayoutsNumberAndFallsBackToDecimal) {
  // The case of the switch decides the case of the numeral: "ROMAN" gives IV where "roman" would
  // give iv.
  EXPECT_EQ(TdxPageFieldResultFormatting(std::nullopt, {u"ROMAN"}).GetValue(4), u"IV");
  EXPECT_EQ(TdxPageFieldResultFormatting(u"00", {}).GetValue(4), u"04");
  EXPECT_EQ(TdxPageFieldResultFormatting(std::nullopt, {u"nosuch"}).GetValue(4), u"4");
  // Asking the clone and not the original shows that cloning keeps the page count's own answer,
  // which differs from that of a page number.
  EXPECT_TRUE(TdxNumPagesFieldResultFormatting(std::nullopt, {}).Clone()->RecalculateOnSecondaryFormatting());
}

TEST_F(TdxFieldClassesTest, DocumentVariables) {
  TdxDocumentVariableCollection& variables = *Model.Variables();
  // SetItem changes an existing variable and throws for a missing one, so Add has to come first.
  EXPECT_THROW_MESSAGE(variables.SetItem(u"Missing", platform::Variant(1)),
                       platform::InvalidOperationException,
                       u"Error: document variable is either missing or deleted (from Variables collection)");
  variables.Add(u"Name", platform::Variant(String(u"Ann")));
  variables.SetItem(u"Name", platform::Variant(String(u"Bob")));
  EXPECT_EQ(Update(u"DOCVARIABLE Name"), "Bob");
  EXPECT_EQ(Update(u"DOCVARIABLE name", u"kept"), "");  // names are compared with their case
  // A handler answers first, with the field's arguments.
  variables.CalculateDocumentVariable.Subscribe([](TdxCalculateDocumentVariableEventArgs& AArgs) {
    // The handler stays subscribed for the rest of the test. Returning without setting Handled
    // leaves other names to the normal lookup, which the "Nothing" field below relies on.
    if (AArgs.VariableName != u"Sum") return;
    // The arguments after the variable name arrive as text in order, so 1 and 2 are joined to "12"
    // and not added up.
    AArgs.Value =
        platform::Variant(String(u"args:" + AArgs.Arguments.at(0)->Value() + AArgs.Arguments.at(1)->Value()));
    AArgs.Handled = true;
  });
  EXPECT_EQ(Update(u"DOCVARIABLE Sum 1 2"), "args:12");
  // Without a value a load keeps the stored result and a normal update empties it.
  TdxField* missing = Append(u"DOCVARIABLE Nothing", u"stored");
  TdxFieldUpdater(Main()).UpdateField(missing, TdxUpdateFieldOperationType::Load);
  EXPECT_EQ(ResultOf(*missing), "stored");
  // The same field is updated a second time, so the difference to the load above can come from the
  // operation type alone.
  TdxFieldUpdater(Main()).UpdateField(missing);
  EXPECT_EQ(ResultOf(*missing), "");
}

TEST_F(TdxFieldClassesTest, NumericPictureUsesTheDocumentsMailMergeSeparators) {
  Model.Variables()->Add(u"N", platform::Variant(1234.5));
  EXPECT_EQ(Update(u"DOCVARIABLE N \\# \"#,##0.00\""), "1,234.50");
  // The picture keeps its comma and dot as placeholders. The separators change only what is
  // written for them: the comma becomes a space and the dot a semicolon.
  TdxMailMergeCustomSeparators separators;
  separators.FieldResultGroupSeparator = u" ";
  separators.FieldResultDecimalSeparator = u";";
  Model.MailMergeOptions()->SetCustomSeparators(separators);
  EXPECT_EQ(Update(u"DOCVARIABLE N \\# \"#,##0.00\""), "1 234;50");
}

TEST_F(TdxFieldClassesTest, DocVariableAnsweredWithADocumentInsertsItsTextAndItsMarkOnlyWhenKept) {
  auto answer = std::make_shared<TdxDocumentModel>();
  answer->MainPieceTable()->InsertText(0, u"Hi");
  bool keep = false;
  // Captures keep by reference, so changing the variable later alters the answer of the handler
  // that is already subscribed.
  Model.Variables()->CalculateDocumentVariable.Subscribe([&](TdxCalculateDocumentVariableEventArgs& AArgs) {
    AArgs.Document = answer;
    AArgs.KeepLastParagraph = keep;
    AArgs.Handled = true;
  });
  int32_t paragraphs = Main().Paragraphs()->Count();
  EXPECT_EQ(Update(u"DOCVARIABLE Doc"), "Hi");
  EXPECT_EQ(Main().Paragraphs()->Count(), paragraphs) << "without KeepLastParagraph the mark stays out";
  // The option is stored on the answered document itself, which the updater also uses to decide
  // whether the last mark is inserted.
  EXPECT_FALSE(answer->MailMergeOptions()->KeepLastParagraph());
  keep = true;
  // Counted afresh so that the expected growth of one paragraph belongs to the next update alone.
  paragraphs = Main().Paragraphs()->Count();
  Update(u"DOCVARIABLE Doc");
  EXPECT_TRUE(answer->MailMergeOptions()->KeepLastParagraph())
      << "the handler's KeepLastParagraph reaches it";
  EXPECT_EQ(Main().Paragraphs()->Count(), paragraphs + 1) << "the kept mark comes along";
}

// When a DOCVARIABLE field recalculates: the document's choice first; under Auto the copy made
// for printing or export asks the printing options, and every copy the field options; a copy
// also needs the field options' update on copy.
TEST_F(TdxFieldClassesTest, DocVariableUpdatesFollowTheDocumentsPolicyAndItsOptions) {
  using T = TdxUpdateFieldOperationType;
  using P = TdxUpdateDocVariablesBeforePrint;
  struct TCase {
    P Policy;
    bool Printing;    // printing options: UpdateDocVariablesBeforePrint
    bool FieldPrint;  // field options: UpdateDocVariablesBeforePrint
    bool FieldCopy;   // field options: UpdateDocVariablesBeforeCopy
    T Type;
    const char* Expected;
  };
  // Under Auto, an export copy needs both print options, an ordinary copy needs both field
  // options, and normal updates and loads go ahead even with a print option off. Take the row
  // Auto, true, true, false: Copy stays "old" because the copy option is off, while
  // CreateModelForExport gives "new" because that option does not concern it.
  const TCase cases[] = {
      {P::Auto, true, true, true, T::Normal, "new"},
      {P::Auto, true, true, true, T::Load, "new"},
      {P::Auto, true, true, true, T::Copy, "new"},
      {P::Auto, true, true, true, T::CreateModelForExport, "new"},
      {P::Auto, false, true, true, T::CreateModelForExport, "old"},
      {P::Auto, false, true, true, T::Copy, "new"},  // printing is about the export copy only
      {P::Auto, false, true, true, T::Normal, "new"},
      {P::Auto, true, false, true, T::Copy, "old"},
      {P::Auto, true, false, true, T::CreateModelForExport, "old"},
      {P::Auto, true, false, true, T::Normal, "new"},
      {P::Auto, true, false, true, T::Load, "new"},
      {P::Auto, true, true, false, T::Copy, "old"},
      {P::Auto, true, true, false, T::CreateModelForExport, "new"},
      {P::Always, false, false, true, T::CreateModelForExport, "new"},
      {P::Always, false, false, true, T::Copy, "new"},
      {P::Always, true, true, false, T::Copy, "old"},  // the copy option holds under any policy
      {P::Never, true, true, true, T::Normal, "old"},
      {P::Never, true, true, true, T::Load, "old"},
      {P::Never, true, true, true, T::CreateModelForExport, "old"},
  };
  Model.Variables()->Add(u"V", platform::Variant(String(u"new")));
  // The model is shared by all rows, so each row sets all four options again before its update.
  // The stored "old" marks a field that was not recalculated.
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "policy " << static_cast<int>(c.Policy) << ", printing " << c.Printing << ", field print "
                 << c.FieldPrint << ", field copy " << c.FieldCopy << ", type " << static_cast<int>(c.Type));
    Model.DocumentProperties()->SetUpdateDocVariablesBeforePrint(c.Policy);
    Model.PrintingOptions()->SetUpdateDocVariablesBeforePrint(c.Printing);
    Model.FieldOptions()->SetUpdateDocVariablesBeforePrint(c.FieldPrint);
    Model.FieldOptions()->SetUpdateDocVariablesBeforeCopy(c.FieldCopy);
    EXPECT_EQ(Update(u"DOCVARIABLE V", u"old", c.Type), c.Expected);
  }
}

// The copy made for export takes both option sets from its source, so its DOCVARIABLE fields
// follow the source's choice while the copy's fields are updated.
TEST_F(TdxFieldClassesTest, TheCopyForExportUpdatesDocVariablesAsItsSourceSays) {
  Model.Variables()->Add(u"V", platform::Variant(String(u"new")));
  Append(u"DOCVARIABLE V", u"old");
  struct TCase {
    bool Printing;
    bool FieldPrint;
    const char* Expected;
  };
  // Both options must be on for the copy to be updated; turning off either one leaves the stored
  // result.
  for (const TCase& c : {TCase{true, true, "new"}, TCase{false, true, "old"}, TCase{true, false, "old"}}) {
    SCOPED_TRACE(::testing::Message() << "printing " << c.Printing << ", field print " << c.FieldPrint);
    Model.PrintingOptions()->SetUpdateDocVariablesBeforePrint(c.Printing);
    Model.FieldOptions()->SetUpdateDocVariablesBeforePrint(c.FieldPrint);
    // The new model needs field services of its own. They are added in the callback, before the
    // copy's fields are updated, and without them nothing would recalculate those fields.
    std::unique_ptr<TdxDocumentModel> copy =
        Model.CreateDocumentModelForExport([](TdxDocumentModel& ACopy) { AddFieldServices(ACopy); });
    EXPECT_EQ(copy->FieldOptions()->UpdateDocVariablesBeforePrint(), c.FieldPrint);
    TdxSimplePieceTable& main = *copy->MainPieceTable();
    ASSERT_EQ(main.Fields().Count(), 1);
    const TdxField& field = *main.Fields()[0];
    String text;
    // Reads the result by hand because ResultOf looks into the fixture's own model and not into
    // the copy.
    for (int32_t i = field.Result().Start(); i < field.Result().End(); ++i) text += main.GetRunText(i);
    EXPECT_EQ(platform::ToUtf8(text), c.Expected);
  }
  EXPECT_EQ(ResultOf(*Main().Fields()[0]), "old");  // the source is not updated
}

TEST_F(TdxFieldClassesTest, MergeFieldShowsItsPlaceholderUntilDataIsBound) {
  // Must come before the service is registered: without bound data the field shows its own name in
  // angle brackets.
  EXPECT_EQ(Update(u"MERGEFIELD City"), "<<City>>");
  Model.AddService<IdxFieldDataService>(std::make_shared<TdxMergeDataDouble>());
  // The \b text goes before the value and \f after it, but only around a value that is there. The
  // last line shows this: an empty value leaves out "in " as well.
  EXPECT_EQ(Update(u"MERGEFIELD City \\b \"in \" \\f \"!\""), "in Paris!");
  EXPECT_EQ(Update(u"MERGEFIELD Count \\# \"#,##0\""), "1,234");
  EXPECT_EQ(Update(u"MERGEFIELD Empty \\b \"in \""), "");
}

TEST_F(TdxFieldClassesTest, DateUsesTheDocumentsClockAndTcIsEmpty) {
  class TClock : public IdxDateTimeService {
   public:
    // The fraction .5875 of 1440 minutes is 846 minutes, which is 14 hours and 6 minutes. A fixed
    // clock keeps the expectations independent of the day the test runs.
    double Now() override { return 45327.5875; }  // 2024-02-05 14:06
  };
  Model.AddService<IdxDateTimeService>(std::make_shared<TClock>());
  EXPECT_EQ(Update(u"DATE \\@ \"yyyy-MM-dd HH:mm\""), "2024-02-05 14:06");
  // Pictures that other programs write quote their spaces with a backslash.
  EXPECT_EQ(Update(u"DATE \\@ \"d\\ MMMM\\ yyyy\""), "5 February 2024");
  // A load keeps the date stored in the document. The SHAPE field below keeps its result in the
  // same way.
  EXPECT_EQ(Update(u"DATE", u"kept", TdxUpdateFieldOperationType::Load), "kept");
  EXPECT_EQ(Update(u"TC \"Entry\" \\l 2"), "");
  EXPECT_EQ(Update(u"SHAPE", u"kept", TdxUpdateFieldOperationType::Load), "kept");
}

TEST_F(TdxFieldClassesTest, HyperlinkFieldKeepsItsInfoAndShowsItsAddress) {
  // After C++ unescaping the code holds two backslashes for each one in the path, and the field
  // turns each pair into one. The empty result matters, since it is what makes the field fill in
  // the address.
  TdxField* field = Append(u"HYPERLINK \"C:\\\\dir\\\\a.txt\" \\l \"part\" \\o \"tip\"", u"");
  ASSERT_TRUE(field->IsCodeView());
  EXPECT_EQ(TdxFieldUpdater(Main()).UpdateField(field), 1);
  ASSERT_TRUE(Main().IsHyperlinkField(field));
  const TdxHyperlinkInfo& info = Main().GetHyperlinkInfo(*field);
  EXPECT_EQ(info.NavigateUri(), u"C:\\dir\\a.txt");
  EXPECT_EQ(info.Anchor(), u"part");
  EXPECT_EQ(info.ToolTip(), u"tip");
  EXPECT_EQ(ResultOf(*field), "C:\\dir\\a.txt");
  EXPECT_FALSE(field->IsCodeView());
  // A second update changes nothing; one undo takes the first one back.
  EXPECT_EQ(TdxFieldUpdater(Main()).UpdateField(field), 0);
  Model.Undo();
  EXPECT_FALSE(Main().IsHyperlinkField(Main().Fields()[0]));
  ExpectFieldsConsistent(Main());
  // Where hyperlinks are not allowed the field keeps what it has.
  Model.DocumentCapabilities()->SetHyperlinks(TdxDocumentCapability::Disabled);
  EXPECT_EQ(Update(u"HYPERLINK \"http://a\"", u""), "");
}

TEST_F(TdxFieldClassesTest, InsertingAFieldRekeysTheHyperlinkInfos) {
  TdxHyperlinkInfo first;
  first.SetNavigateUri(u"http://first");
  TdxHyperlinkInfo second;
  second.SetAnchor(u"second");
  Main().InsertText(0, u"ab cd ef");
  TdxField* a = Main().CreateHyperlink(3, 2, first);
  // Counted from the end of the document, because the marks of the first hyperlink have already
  // shifted the text: "ef" no longer starts at position 6.
  TdxField* b = Main().CreateHyperlink(Main().DocumentEndLogPosition() - 2, 2, second);
  Main().CreateField(0, 2);  // before both: their indices grow
  // The infos are found by field index, so an insertion ahead of both fields has to move each info
  // along with its field; here the first goes from 0 to 1.
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(Main().GetHyperlinkInfo(*a), first);
  EXPECT_EQ(Main().GetHyperlinkInfo(*b), second);
  Model.Undo();
  // After the undo the fields are fetched again by their old indices, 0 and 1, where the infos
  // must be back as well.
  EXPECT_EQ(Main().GetHyperlinkInfo(*Main().Fields()[0]), first);
  EXPECT_EQ(Main().GetHyperlinkInfo(*Main().Fields()[1]), second);
}

TEST(TdxHyperlinkUriHelper, NormalisesConvertsAndResolvesAddresses) {
  const std::pair<const char16_t*, const char16_t*> normalised[] = {
      {u"file:///C:/dir/f.txt", u"C:\\dir\\f.txt"},
      {u"file://server/share/f", u"\\\\server\\share\\f"},
      {u"http:\\\\host\\path", u"http://host/path"},
      {u"https://host/a\\\\b", u"https://host/a/b"},
      {u"HTTP://host", u"HTTP://host"},
      {u"C:/", u"C:\\"},
      {u"C:/a//b/", u"C:\\a\\b"},
      {u"\\\\srv//share", u"\\\\srv\\share"},
      {u"mailto:ann@example.org", u"mailto:ann@example.org"},
      {u"./a/./b", u"a\\b"},
      {u"\u0434\u043e\u043a/\u0444.txt", u"\u0434\u043e\u043a\\\u0444.txt"},
      {u"a|b", u"a|b"},
  };
  for (const auto& [in, out] : normalised)
    EXPECT_EQ(TdxHyperlinkUriHelper::NormalizeHyperlinkUri(in), out) << platform::ToUtf8(in);
  // The way back to an address also collapses doubled separators, and an address that already has
  // a scheme passes through unchanged.
  EXPECT_EQ(TdxHyperlinkUriHelper::ConvertPathToFileUri(u"C:\\dir\\\\f.txt"), u"file:///C:/dir/f.txt");
  EXPECT_EQ(TdxHyperlinkUriHelper::ConvertPathToFileUri(u"\\\\srv\\share\\f"), u"file://srv/share/f");
  EXPECT_EQ(TdxHyperlinkUriHelper::ConvertPathToFileUri(u"http://x"), u"http://x");
  // The base is a document, so its file name is dropped first: from C:\a\b one step up leads to
  // C:\a, to which x.docx is added.
  EXPECT_EQ(TdxHyperlinkUriHelper::ResolveRelativePath(u"..\\x.docx", u"C:\\a\\b\\doc.docx"),
            u"C:\\a\\x.docx");
  EXPECT_EQ(TdxHyperlinkUriHelper::ResolveRelativePath(u".\\x.docx", u"C:\\a\\b\\doc.docx"),
            u"C:\\a\\b\\x.docx");
  EXPECT_EQ(TdxHyperlinkUriHelper::ResolveRelativePath(u"..\\..\\..\\x", u"C:\\a\\doc"), u"x\\");
  // A blank base counts as none, and the path comes back as it was given.
  EXPECT_EQ(TdxHyperlinkUriHelper::ResolveRelativePath(u"x.docx", u"  "), u"x.docx");
  EXPECT_TRUE(TdxHyperlinkUriHelper::IsRelativePath(u"..\\x.docx"));
  EXPECT_FALSE(TdxHyperlinkUriHelper::IsRelativePath(u"C:\\x.docx"));
  // Each pair of backslashes becomes one and a single one stays: the one before c is kept, and the
  // four at the end become two.
  EXPECT_EQ(TdxHyperlinkUriHelper::UnescapeBackslashes(u"a\\\\b\\c\\\\\\\\"), u"a\\b\\c\\\\");
}

TEST_F(TdxFieldClassesTest, IncludePictureFetchesOnlyOnANormalUpdateAndKeepsAnUnfetchedResult) {
  auto pictures = std::make_shared<TdxLinkedPicturesDouble>();
  Model.AddService<IdxLinkedPictureService>(pictures);
  for (const TdxUpdateFieldOperationType type :
       {TdxUpdateFieldOperationType::Load, TdxUpdateFieldOperationType::Copy,
        TdxUpdateFieldOperationType::PasteFromIE, TdxUpdateFieldOperationType::CreateModelForExport})
    EXPECT_EQ(Update(u"INCLUDEPICTURE \"pics\\\\a.png\" \\d", u"old", type), "old");
  // The kept results alone would not tell a skipped fetch from a failed one, because the double
  // never delivers a picture. The empty log does.
  EXPECT_TRUE(pictures->Requests.empty());
  TdxField* field = Append(u"INCLUDEPICTURE \"pics\\\\a.png\"", u"old");
  // Remembered because the search tries several spellings of the address, and none of them may end
  // up in the field's code.
  const String code = Main().GetRunText(field->Code().Start() + 1);
  TdxFieldUpdater(Main()).UpdateField(field);
  EXPECT_EQ(ResultOf(*field), "old");
  EXPECT_EQ(Main().GetRunText(field->Code().Start() + 1), code);
  // The order of the search: the address as written in the code, the same with its backslashes
  // unescaped, and then the path in the folder of the document, C:\docs, which is asked for twice.
  // All are reached because each request before them returned null.
  const std::vector<std::string> expected{"pics\\\\a.png", "pics\\a.png", "C:\\docs\\pics\\a.png",
                                          "C:\\docs\\pics\\a.png"};
  EXPECT_EQ(pictures->Requests, expected);
}

TEST_F(TdxFieldClassesTest, MergeFormatGivesTheNthGroupTheOldNthFormatting) {
  Model.Variables()->Add(u"V", platform::Variant(String(u"new words here")));
  TdxField* field = Append(u"DOCVARIABLE V \\* MERGEFORMAT", u"aa bb");
  // Old result: "aa" at size 30, " " at 20, "bb" at 40; the code's first run is at size 22.
  const int32_t start = field->Result().Start();
  // The first cut separates "aa" from " bb", the second cuts the space from "bb", so the old
  // result becomes three runs that can have different sizes.
  Main().SplitTextRun(0, start, 2);
  Main().SplitTextRun(0, start + 1, 1);
  const int32_t sizes[] = {30, 20, 40};
  for (int32_t i = 0; i < 3; ++i) Main().Runs()->GetItem(start + i)->SetDoubleFontSize(sizes[i]);
  // This size is the fallback for new text that has no counterpart in the old result. It differs
  // from the three others so that its use can be seen.
  Main().Runs()->GetItem(field->Code().Start() + 1)->SetDoubleFontSize(22);
  TdxFieldUpdater(Main()).UpdateField(field);
  ASSERT_EQ(ResultOf(*field), "new words here");
  std::vector<std::pair<std::string, int32_t>> runs;
  for (int32_t r = field->Result().Start(); r < field->Result().End(); ++r)
    runs.emplace_back(platform::ToUtf8(Main().GetRunText(r)),
                      Main().Runs()->GetItem(r)->CharacterProperties()->DoubleFontSize());
  // Words and the spaces between them count as groups. "new", the space and "words" take the sizes
  // of "aa", the old space and "bb". The old result has no fourth group, so " here" takes 22 from
  // the code.
  const std::vector<std::pair<std::string, int32_t>> expected{
      {"new", 30}, {" ", 20}, {"words", 40}, {" here", 22}};
  EXPECT_EQ(runs, expected);
  ExpectFieldsConsistent(Main());
  // Replacing the text and applying the old formatting form one undo step.
  Model.Undo();
  EXPECT_EQ(ResultOf(*Main().Fields()[0]), "aa bb");
}

TEST_F(TdxFieldClassesTest, RegisteredServiceUpdatesFieldsWhenContentIsSet) {
  auto pictures = std::make_shared<TdxLinkedPicturesDouble>();
  Model.AddService<IdxLinkedPictureService>(pictures);  // the first registration wins
  AddFieldServices(Model);
  Model.BeginSetContent();
  // Holds both fields in plain text: 11 characters of code and the result "x", then 5 characters
  // of code, "SEQ A", and the result "y".
  Main().InsertText(0, u"SYMBOL 0x42xSEQ Ay");
  Main().CreateFieldWithResult(0, 11, 1);
  // Creating the first field added marks, so the second one is placed relative to the first
  // field's last run: it starts one position after it, and its code ends five characters later.
  Main().CreateFieldWithResult(Main().GetRunLogPosition(Main().Fields()[0]->LastRunIndex()) + 1,
                               Main().GetRunLogPosition(Main().Fields()[0]->LastRunIndex()) + 6, 1);
  // The fields are updated when the content is closed, as a load, so they must exist before this
  // call.
  Model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, true);
  // SYMBOL recalculates on load, SEQ only on a normal update.
  EXPECT_EQ(ResultOf(*Main().Fields()[0]), "B");
  EXPECT_EQ(ResultOf(*Main().Fields()[1]), "y");
  // Opening a document with a linked picture fetches nothing.
  Model.BeginSetContent();
  Append(u"INCLUDEPICTURE \"http://example.org/a.png\"", u"old");
  Model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, true);
  EXPECT_EQ(ResultOf(*Main().Fields().Last()), "old");
  EXPECT_TRUE(pictures->Requests.empty());
}

TEST(TdxFieldCalculatorService, PastedFieldsUpdateAsCopiesAndFetchNoPictures) {
  // Field services are added to the target alone, so the copied fields are calculated there and
  // the source plays no part in the update.
  TdxDocumentModel source;
  TdxDocumentModel target;
  auto pictures = std::make_shared<TdxLinkedPicturesDouble>();
  target.AddService<IdxLinkedPictureService>(pictures);
  AddFieldServices(target);
  const String text = u"SYMBOL 0x43xINCLUDEPICTURE a.pngy";
  // "{SYMBOL 0x43}x›{INCLUDEPICTURE a.png}y›" in the source; the target gets the same runs, as a
  // copy of the runs leaves them, and then the fields.
  source.MainPieceTable()->InsertText(0, text);
  source.MainPieceTable()->CreateFieldWithResult(0, 11, 1);
  // The first field takes 12 characters and 3 marks, so the second starts at 15, and its 20
  // characters of code end at 35.
  source.MainPieceTable()->CreateFieldWithResult(15, 35, 1);
  TdxSimplePieceTable& copy = *target.MainPieceTable();
  copy.InsertText(0, text);
  // Each position counts the marks inserted before it, so they must go in from front to back. The
  // code of 11 characters fills 1 to 11, its end mark is at 12, "x" at 13 and the result end at
  // 14; the second field follows in the same way from 15.
  target.RunInUpdate([&] {
    copy.InsertFieldCodeStartRunCore(0, 0, false);
    copy.InsertFieldCodeEndRunCore(0, 12, false);
    copy.InsertFieldResultEndRunCore(0, 14, false);
    copy.InsertFieldCodeStartRunCore(0, 15, false);
    copy.InsertFieldCodeEndRunCore(0, 36, false);
    copy.InsertFieldResultEndRunCore(0, 38, false);
  });
  TdxCopyFieldsOperation operation(source.MainPieceTable(), &copy);
  // The 33 characters and 6 marks make 39 positions, so this covers the whole source. It creates
  // the fields over runs that the target already has; recalculating them is the separate call
  // below.
  operation.Execute(*source.MainPieceTable()->FindRunInfo(0, 39), 0);
  operation.UpdateCopiedFields();
  ASSERT_EQ(copy.Fields().Count(), 2);
  ExpectFieldsConsistent(copy);
  EXPECT_EQ(copy.GetRunText(copy.Fields()[0]->Result().Start()), u"C");
  // The picture field keeps its old result, and the empty log shows that it did not even try to
  // load.
  EXPECT_EQ(copy.GetRunText(copy.Fields()[1]->Result().Start()), u"y");
  EXPECT_TRUE(pictures->Requests.empty());
}

TEST_F(TdxFieldClassesTest, IncludePictureLoadsALocalPictureBesideTheDocumentOnlyWhenAllowed) {
  static const uint8_t png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
                                0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
                                0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00,
                                0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fields_picture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "pics");
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before a field asks for it.
  std::ofstream(folder / "pics" / "a.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png), sizeof(png));
  AddFieldServices(Model);
  // This test uses the real service and not the double. The cast is needed because the file name
  // is set on the concrete class.
  auto* loader = dynamic_cast<TdxLinkedPictureService*>(Model.GetService<IdxLinkedPictureService>().get());
  ASSERT_NE(loader, nullptr);
  // The document file is not created. Its name only supplies the folder against which relative
  // picture paths are resolved.
  loader->SetDocumentFileName(platform::FromUtf8((folder / "report.docx").string()));
  auto* streams = dynamic_cast<TdxUriStreamService*>(Model.GetService<IdxUriStreamService>().get());
  ASSERT_NE(streams, nullptr);
  // The default policy fetches nothing: the old result stays.
  EXPECT_EQ(Update(u"INCLUDEPICTURE \"pics\\\\a.png\"", u"old"), "old");
  TdxLinkedContentOptions options;
  options.AllowLocalFiles = true;
  // Allows local files alone. The same code that kept "old" above now loads, so the policy and not
  // the path made the difference.
  streams->Policy()->SetOptions(options);
  TdxField* field = Append(u"INCLUDEPICTURE \"pics\\\\a.png\"", u"old");
  TdxFieldUpdater(Main()).UpdateField(field);
  // The three characters of "old" give way to a single picture run.
  ASSERT_EQ(field->Result().End(), field->Result().Start() + 1);
  EXPECT_NE(dynamic_cast<const TdxInlinePictureRun*>(Main().Runs()->GetItem(field->Result().Start())),
            nullptr);
  ExpectFieldsConsistent(Main());
  // A name that leaves the folder is resolved, not refused, and a missing file keeps the result.
  EXPECT_EQ(Update(u"INCLUDEPICTURE \"../../nowhere/b.png\"", u"old"), "old");
  std::filesystem::remove_all(folder);
}

TEST_F(TdxFieldClassesTest, PageRefShowsTheBookmarksPageAndLinksToItWithH) {
  auto pages = std::make_shared<TdxPageNumbersDouble>();
  Model.AddService<IdxPageNumberService>(pages);
  Main().InsertText(0, u"target ");
  // Covers the six letters of "target". Bookmarks belong to the full piece table class, hence the
  // cast.
  dynamic_cast<TdxPieceTable&>(Main()).CreateBookmark(0, 6, u"Mark");
  // A bookmark that does not exist empties the result instead of keeping the old "x".
  EXPECT_EQ(Update(u"PAGEREF Missing"), "");
  EXPECT_EQ(Update(u"PAGEREF Mark \\* roman"), "iii");
  TdxField* field = Append(u"PAGEREF Mark \\h");
  TdxFieldUpdater(Main()).UpdateField(field);
  ExpectFieldsConsistent(Main());
  // The result holds a hyperlink field to the bookmark that shows the number.
  const TdxField* link = Main().Fields()[field->Index() - 1];
  // A nested field comes before the one that contains it in the collection, so the link sits
  // directly ahead of the PAGEREF field. The index is read after the update, since adding the link
  // moved it.
  ASSERT_EQ(link->Parent(), field);
  EXPECT_EQ(Main().GetHyperlinkInfo(*link).Anchor(), u"Mark");
  EXPECT_FALSE(link->IsCodeView());
  EXPECT_EQ(ResultOf(*link), "3");
}
