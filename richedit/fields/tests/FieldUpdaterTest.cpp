#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

class TdxFieldUpdaterTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  TdxField* Append(const String& ACode, const String& AResult = u"x") {
    return AppendFieldWithResult(Main(), ACode, AResult);
  }
  std::string ResultOf(const TdxField& AField) {
    String text;
    for (int32_t i = AField.Result().Start(); i < AField.Result().End(); ++i) text += Main().GetRunText(i);
    return platform::ToUtf8(text);
  }
  std::string Results() {
    std::string result;
    for (int32_t i = 0; i < Main().Fields().Count(); ++i)
      if (!Main().Fields()[i]->Parent())
        result += (result.empty() ? "" : "|") + ResultOf(*Main().Fields()[i]);
    return result;
  }
  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxFieldUpdaterTest, SequencesCountByIdentifier) {
  struct Case {
    std::vector<const char16_t*> Codes;
    const char* Expected;
  };
  const Case cases[] = {
      {{u"SEQ Figure", u"SEQ Figure", u"SEQ Figure"}, "1|2|3"},
      {{u"SEQ Figure \\r 5", u"SEQ Figure"}, "5|6"},
      {{u"seq Figure", u"SEQ figure", u"SEQ Figure"}, "1|1|2"},
      {{u"SEQ A \\c", u"SEQ A", u"SEQ A \\c", u"SEQ A \\n"}, "0|1|1|2"},
      {{u"SEQ A \\h", u"SEQ A", u"SEQ A \\r x"}, "|2|3"},
      {{u"SEQ", u"SEQ \\r 3", u"SEQ A"}, "||1"},
      {{u"SEQ A", u"= 1 + 1", u"EQ \\f(1,2)", u"REF A", u"SEQ A"}, "1|x|x|x|2"},
      {{u"SEQ A \\r 1999 \\* roman", u"SEQ A \\# \"#,##0\"", u"SEQ A \\h \\* ROMAN",
        u"SEQ A \\* MERGEFORMAT"},
       "mcmxcix|2,000|MMI|2002"},
      {{u"SEQ A \\* foo", u"SEQ A \\h \\* MERGEFORMAT"}, "x|"},
  };
  for (const Case& c : cases) {
    TdxDocumentModel model;
    Model.MainPieceTable();  // the fixture's model stays untouched
    TdxSimplePieceTable& table = *model.MainPieceTable();
    for (const char16_t* code : c.Codes) {
      const int32_t at = table.DocumentEndLogPosition();
      const String text = String(code) + u"x";
      table.InsertText(at, text);
      table.CreateFieldWithResult(at, at + static_cast<int32_t>(text.size()) - 1, 1);
    }
    TdxFieldUpdater(table).UpdateFields();
    std::string results;
    for (int32_t i = 0; i < table.Fields().Count(); ++i) {
      const TdxField& field = *table.Fields()[i];
      String text;
      for (int32_t r = field.Result().Start(); r < field.Result().End(); ++r) text += table.GetRunText(r);
      results += (i ? "|" : "") + platform::ToUtf8(text);
    }
    EXPECT_EQ(results, c.Expected) << platform::ToUtf8(c.Codes[0]);
    ExpectFieldsConsistent(table);
  }
}

TEST_F(TdxFieldUpdaterTest, FieldInCodeUpdatesFirstAndOuterReadsItsNewResult) {
  // "SEQ A \r {SEQ B \r 7}›x": the outer field restarts at what the inner one shows.
  Main().InsertText(0, u"SEQ A \\r SEQ B \\r 7x");
  TdxField* inner = Main().CreateFieldWithResult(9, 19, 0);
  TdxField* outer = Main().CreateFieldWithResult(0, 22, 1);
  ASSERT_EQ(inner->Parent(), outer);
  EXPECT_EQ(TdxFieldUpdater(Main()).UpdateFields(), 2);
  EXPECT_EQ(ResultOf(*Main().Fields()[0]), "7");
  EXPECT_EQ(ResultOf(*Main().Fields()[1]), "7");
  ExpectFieldsConsistent(Main());
  // One undo step takes back the whole update.
  Model.Undo();
  EXPECT_EQ(ResultOf(*Main().Fields()[1]), "x");
  EXPECT_EQ(ResultOf(*Main().Fields()[0]), "");
  ExpectFieldsConsistent(Main());
}

TEST_F(TdxFieldUpdaterTest, LockedFormulaAndUnknownFieldsKeepTheirResult) {
  Append(u"= 2 + 3", u"old");
  Append(u"EQ \\r(3,x)", u"eq");
  Append(u"NOSUCH", u"n");
  Append(u"", u"e");
  TdxField* locked = Append(u"SEQ A", u"L");
  Main().ToggleFieldLocked(locked);
  const int32_t steps = Model.History()->Count();
  EXPECT_EQ(TdxFieldUpdater(Main()).UpdateFields(), 0);
  EXPECT_EQ(Results(), "old|eq|n|e|L");
  EXPECT_EQ(Model.History()->Count(), steps);
}

TEST_F(TdxFieldUpdaterTest, DeepNestingUpdatesWithoutRecursion) {
  // Four hundred fields, each in the code of the next: "SEQ A \r " repeated around one.
  constexpr int32_t Depth = 400;
  String text;
  for (int32_t i = 0; i < Depth; ++i) text += u"SEQ A \\r ";
  text += u"4";
  Main().InsertText(0, text);
  // Innermost first: field i covers the code from 9 * i to the end of what is there.
  for (int32_t i = Depth - 1; i >= 0; --i) {
    const int32_t start = 9 * i;
    Main().CreateFieldWithResult(start, Main().DocumentEndLogPosition(), 0);
  }
  TdxFieldUpdater(Main()).UpdateFields();
  EXPECT_EQ(ResultOf(*Main().Fields().Last()), "4");
}

// Fields each in the code of the next in one paragraph, their codes bold and their marks not: each
// new result goes in just before its end mark, in its code's formatting, wherever the positions of
// the runs around it come from, and one undo step takes the whole update back.
TEST_F(TdxFieldUpdaterTest, NestedResultsGoBeforeTheirEndMarksInTheirCodesFormatting) {
  struct TCase {
    const char* Name;
    const char16_t* Code;  // each field's own, in front of the next one
    int32_t Depth;
    const char16_t* Innermost;  // the text the innermost code ends with
    const char* Result;         // the outermost field's; none for a run the layout fills
  };
  const TCase cases[] = {
      {"two sequences", u"SEQ A \\r ", 2, u"7", "7"},
      {"sixty sequences", u"SEQ A \\r ", 60, u"4", "4"},
      {"page numbers", u"PAGE ", 40, u"x", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    TdxSimplePieceTable& table = *model.MainPieceTable();
    String text;
    for (int32_t i = 0; i < c.Depth; ++i) text += c.Code;
    text += c.Innermost;
    table.InsertText(0, text);
    const int32_t codeLength = static_cast<int32_t>(String(c.Code).size());
    for (int32_t i = c.Depth - 1; i >= 0; --i)
      table.CreateFieldWithResult(codeLength * i, table.DocumentEndLogPosition(), 0);
    const auto isMark = [&](int32_t ARun) {
      for (int32_t f = 0; f < table.Fields().Count(); ++f) {
        const TdxField& field = *table.Fields()[f];
        if (ARun == field.Code().Start() || ARun == field.Code().End() || ARun == field.Result().End())
          return true;
      }
      return false;
    };
    for (int32_t r = 0; r + 1 < table.Runs()->Count(); ++r)
      if (!isMark(r)) table.Runs()->GetItem(r)->CharacterProperties()->SetFontBold(true);
    const auto plain = [&] {
      return platform::ToUtf8(table.GetPlainText(0, table.DocumentEndLogPosition()));
    };
    const std::string before = plain();
    EXPECT_EQ(TdxFieldUpdater(table).UpdateFields(), c.Depth);
    ExpectFieldsConsistent(table);
    for (int32_t f = 0; f < table.Fields().Count(); ++f) {
      const TdxField& field = *table.Fields()[f];
      ASSERT_LT(field.Result().Start(), field.Result().End());
      for (int32_t r = field.Result().Start(); r < field.Result().End(); ++r)
        EXPECT_TRUE(table.Runs()->GetItem(r)->CharacterProperties()->FontBold())
            << "field " << f << " run " << r;
    }
    const TdxField& outer = *table.Fields().Last();
    String result;
    for (int32_t r = outer.Result().Start(); r < outer.Result().End(); ++r) result += table.GetRunText(r);
    if (c.Result != nullptr) {
      EXPECT_EQ(platform::ToUtf8(result), c.Result);
    }
    model.Undo();
    EXPECT_EQ(plain(), before);
    ExpectFieldsConsistent(table);
  }
}

TEST_F(TdxFieldUpdaterTest, FailingFormatterKeepsTheOldResultAndTheOthersGoOn) {
  Append(u"SEQ A \\* BAD", u"old");
  Append(u"SEQ A", u"x");
  TdxFieldNumberFormatting::Register(
      [](double AValue, const TdxInstructionCollection& AInstructions) -> String {
        if (AInstructions.GetString(u"*")) throw std::runtime_error("Error! Unknown switch argument.");
        return platform::IntToStr(static_cast<int64_t>(AValue));
      });
  const int32_t updated = TdxFieldUpdater(Main()).UpdateFields();
  TdxFieldNumberFormatting::Unregister();
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(Results(), "old|2");
}

// The piece table keeps the updater the field engine made for it. A pass after an edit counts
// the SEQ fields again, so a number never outlives the edit that changed it.
TEST_F(TdxFieldUpdaterTest, ThePieceTablesOwnUpdaterCountsEachPassAfresh) {
  AddFieldServices(Model);
  auto& main = static_cast<TdxPieceTable&>(Main());
  Append(u"SEQ A");
  Append(u"SEQ A");
  IdxFieldUpdater* updater = main.FieldUpdater();
  ASSERT_NE(dynamic_cast<TdxFieldUpdater*>(updater), nullptr);
  EXPECT_EQ(updater, main.FieldUpdater());
  updater->UpdateFields(TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(Results(), "1|2");
  // A new first field: both old ones move on by one.
  Main().InsertText(0, u"SEQ Ax");
  Main().CreateFieldWithResult(0, 5, 1);
  updater->UpdateFields(TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(Results(), "1|2|3");
  // One field alone counts the fields before it as they stand now.
  Main().RemoveField(Main().Fields()[0]);
  updater->UpdateField(Main().Fields()[1], TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(Results(), "2|2");
}

// The piece table asks the registered engine what a field calculates to; a field that keeps its
// result (a formula) gives the default result.
TEST_F(TdxFieldUpdaterTest, CalculateFieldResultAsksTheRegisteredEngine) {
  auto& main = static_cast<TdxPieceTable&>(Main());
  TdxField* sequence = Append(u"SEQ A");
  TdxField* formula = Append(u"= 1 + 1");
  EXPECT_EQ(
      main.CalculateFieldResult(*sequence, TdxMailMergeDataMode::None, TdxUpdateFieldOperationType::Normal)
          .Value,
      nullptr);  // no engine yet
  AddFieldServices(Model);
  const TdxCalculateFieldResult result =
      main.CalculateFieldResult(*sequence, TdxMailMergeDataMode::None, TdxUpdateFieldOperationType::Normal);
  ASSERT_NE(result.Value, nullptr);
  EXPECT_EQ(result.Value->Text(), u"1");
  EXPECT_TRUE(result.UpdateTypes.Contains(TdxUpdateFieldOperationType::Normal));
  const TdxCalculateFieldResult kept =
      main.CalculateFieldResult(*formula, TdxMailMergeDataMode::None, TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(kept.Value, nullptr);
  EXPECT_TRUE(kept.UpdateTypes.Empty());
  EXPECT_EQ(Results(), "x|x");  // a calculation changes nothing
}

// A load updates date and time fields only as the on-load options say, and the engine keeps the
// options only while the document updates its parts after the load: an updater run on its own
// afterwards sees none.
TEST_F(TdxFieldUpdaterTest, ALoadUpdatesDateAndTimeFieldsOnlyWithinTheOnLoadBracket) {
  class TClock : public IdxDateTimeService {
   public:
    double Now() override { return 45327.5875; }  // 2024-02-05 14:06
  };
  AddFieldServices(Model);
  Model.AddService<IdxDateTimeService>(std::make_shared<TClock>());
  Append(u"DATE \\@ \"yyyy\"");
  Append(u"TIME \\@ \"HH\"");
  const TdxFieldUpdateOnLoadOptions dateOnly(true, false);
  Model.UpdateFields(TdxUpdateFieldOperationType::Load, &dateOnly);
  EXPECT_EQ(Results(), "2024|x");

  const TdxFieldUpdateOnLoadOptions both(true, true);
  Model.UpdateFields(TdxUpdateFieldOperationType::Load, &both);
  const std::string bothUpdated = Results();  // TIME reads the system clock
  EXPECT_EQ(bothUpdated.substr(0, 5), "2024|");
  EXPECT_NE(bothUpdated.substr(5), "x");

  // The bracket is closed: the piece table's own updater, run for a load now, updates neither.
  Append(u"TIME \\@ \"HH\"");
  static_cast<TdxPieceTable&>(Main()).FieldUpdater()->UpdateFields(TdxUpdateFieldOperationType::Load);
  EXPECT_EQ(Results(), bothUpdated + "|x");
  auto service =
      std::dynamic_pointer_cast<TdxFieldCalculatorService>(Model.GetService<IdxFieldCalculatorService>());
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->UpdateOnLoadOptions(), nullptr);
}

// An update repeats its passes until the text stays: the pass after a variable of many lines
// came in finds it as that pass left it and puts it in no second time (each load of such a
// document once deleted and inserted all its lines again). Its text goes into the piece table's
// buffer once, and the field shows the lines as paragraphs.
TEST_F(TdxFieldUpdaterTest, ARepeatedPassLeavesAResultOfManyLinesAsThePassBeforePutItIn) {
  String value;
  for (int32_t i = 0; i < 200; ++i) value += u"line" + platform::IntToStr(i) + u"\n";
  Model.Variables()->Add(u"L", platform::Variant(value));
  TdxField* field = Append(u"DOCVARIABLE L", u"r");
  const int32_t paragraphsBefore = Main().Paragraphs()->Count();
  const int32_t bufferBefore = Main().TextBuffer().Length();
  EXPECT_EQ(TdxFieldUpdater(Main()).UpdateFields(), 1);
  EXPECT_EQ(Main().Paragraphs()->Count(), paragraphsBefore + 200);
  EXPECT_EQ(ResultOf(*field).substr(0, 12), "line0\rline1\r");
  EXPECT_LE(Main().TextBuffer().Length() - bufferBefore, static_cast<int32_t>(value.size()) + 16);
  // A changed variable comes in at the next update.
  Model.Variables()->Add(u"L", platform::Variant(String(u"one\ntwo")));
  EXPECT_EQ(TdxFieldUpdater(Main()).UpdateFields(), 1);
  EXPECT_EQ(ResultOf(*field), "one\rtwo");
}

// One document variable shown by many DOCVARIABLE fields multiplies what a small file holds. The
// results of one update add at most MaxResultGrowth characters, or as many as the text held
// when it began where that is more: the fields past that keep their stored results, in
// document order, and the update counts only the ones it changed.
TEST_F(TdxFieldUpdaterTest, ResultsOfOneUpdateGrowTheTextAtMostByItsOwnLengthOrTheLimit) {
  constexpr int32_t kValueLength = 10000;
  Model.Variables()->Add(u"L", platform::Variant(String(kValueLength, u'v')));
  struct TCase {
    int32_t Text;    // characters of plain text before the fields
    int32_t Fields;  // DOCVARIABLE fields after it, each with the result "r"
    int32_t Expanded;
  };
  constexpr int32_t kFit = TdxFieldUpdater::MaxResultGrowth / (kValueLength - 1);
  const TCase cases[] = {
      {10, 50, 50},
      {10, kFit + 40, kFit},
      {3 * TdxFieldUpdater::MaxResultGrowth / 2, kFit + 40, kFit + 40},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fields);
    Main().DeleteContent(0, Main().DocumentEndLogPosition());
    Main().InsertText(0, String(static_cast<size_t>(c.Text), u't'));
    for (int32_t i = 0; i < c.Fields; ++i) Append(u"DOCVARIABLE L", u"r");
    const int32_t textBefore = Main().DocumentEndLogPosition();
    EXPECT_EQ(TdxFieldUpdater(Main()).UpdateFields(), c.Expanded);
    int32_t expanded = 0, kept = 0;
    for (int32_t i = 0; i < Main().Fields().Count(); ++i) {
      const std::string result = ResultOf(*Main().Fields()[i]);
      if (result == "r")
        ++kept;
      else if (result.size() == kValueLength && kept == 0)  // none expanded after one kept
        ++expanded;
    }
    EXPECT_EQ(expanded, c.Expanded);
    EXPECT_EQ(kept, c.Fields - c.Expanded);
    EXPECT_LE(Main().DocumentEndLogPosition() - textBefore,
              std::max(TdxFieldUpdater::MaxResultGrowth, textBefore));
  }
}

// One document variable of 10,000 characters shown by fields in a header, in each of many
// footnotes and in the main text: one update of the whole document, every story together, adds at
// most MaxResultGrowth characters (each story had a bound of its own, and 100 notes of ten such
// fields made 10 million characters of a 58 KB file); the fields past the bound keep their
// results. The update a load makes is one, and so is the one the copy made for printing makes,
// counted against what the document holds.
TEST(TdxFieldResultGrowth, OneUpdateOfTheWholeDocumentBoundsEveryStoryTogether) {
  constexpr int32_t kValueLength = 10000;
  constexpr int32_t kFit = TdxFieldUpdater::MaxResultGrowth / (kValueLength - 1);
  TdxDocumentModel model;
  AddFieldServices(model);
  model.Variables()->Add(u"L", platform::Variant(String(kValueLength, u'v')));
  model.PrintingOptions()->SetUpdateDocVariablesBeforePrint(true);
  model.FieldOptions()->SetUpdateDocVariablesBeforePrint(true);
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"body");
  auto* section = static_cast<TdxSection*>(model.Sections()->GetItem(0));
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto& header = *static_cast<TdxPieceTable*>(
      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  for (int32_t i = 0; i < 60; ++i) AppendFieldWithResult(header, u"DOCVARIABLE L", u"r");
  for (int32_t n = 0; n < 20; ++n) {
    auto note = std::make_unique<TdxFootNote>(&model);
    TdxPieceTable& text = *note->PieceTable();
    model.UnsafeEditor()->InsertFirstParagraph(&text);
    const int32_t index = model.FootNotes()->Add(std::move(note));
    text.InsertFootNoteRun(0, 0, -1);
    main.InsertFootNoteRun(0, 1, index);
    for (int32_t i = 0; i < 10; ++i) AppendFieldWithResult(text, u"DOCVARIABLE L", u"r");
  }
  for (int32_t i = 0; i < 10; ++i) AppendFieldWithResult(main, u"DOCVARIABLE L", u"r");
  // Fields showing the variable, and fields in all, over every story.
  const auto count = [](TdxDocumentModel& AModel, bool AExpandedOnly) {
    int32_t result = 0;
    for (TdxCustomPieceTable* story : AModel.GetPieceTables(false)) {
      auto& pieceTable = static_cast<TdxSimplePieceTable&>(*story);
      for (int32_t i = 0; i < pieceTable.Fields().Count(); ++i)
        if (!AExpandedOnly || pieceTable.Fields()[i]->GetResultLength(pieceTable) == kValueLength) ++result;
    }
    return result;
  };
  ASSERT_EQ(count(model, false), 270);
  ASSERT_EQ(model.GetPieceTables(false).size(), 22u);

  const int64_t before = TdxFieldResultGrowth::TextLength(model);
  model.UpdateFields(TdxUpdateFieldOperationType::Load, nullptr);
  const int64_t loaded = TdxFieldResultGrowth::TextLength(model);
  EXPECT_LE(loaded - before, TdxFieldUpdater::MaxResultGrowth);
  EXPECT_EQ(count(model, true), kFit);

  std::unique_ptr<TdxDocumentModel> copy =
      model.CreateDocumentModelForExport([](TdxDocumentModel& ACopy) { AddFieldServices(ACopy); });
  ASSERT_EQ(count(*copy, false), 270);
  const int64_t printed = TdxFieldResultGrowth::TextLength(*copy);
  EXPECT_GT(count(*copy, true), kFit);  // the copy's update shows the variable in more fields
  EXPECT_LT(count(*copy, true), 270);
  EXPECT_LE(printed - loaded, std::max<int64_t>(TdxFieldUpdater::MaxResultGrowth, loaded));
  EXPECT_FALSE(model.FieldResultGrowth().IsOpen());
  EXPECT_FALSE(copy->FieldResultGrowth().IsOpen());
}
