#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// "code start, code end / result start, result end" of a field.
std::string Intervals(const TdxField& AField) {
  return std::to_string(AField.Code().Start()) + "," + std::to_string(AField.Code().End()) + "/" +
         std::to_string(AField.Result().Start()) + "," + std::to_string(AField.Result().End());
}

class TdxFieldsTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  TdxFieldCollectionBase& Fields() { return Main().Fields(); }
  String Text(int32_t ARunIndex) { return Main().GetRunText(ARunIndex); }
  // "ab{cd}ef›gh": runs ab|{|cd|}|ef|›|gh|¶, code 1..3, result 4..5.
  TdxField* FieldWithResult() {
    Main().InsertText(0, u"abcdefgh");
    return Main().CreateFieldWithResult(2, 4, 2);
  }
  TdxHyperlinkInfo Link(const String& AUri) {
    TdxHyperlinkInfo info;
    info.SetNavigateUri(AUri);
    return info;
  }
  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxFieldsTest, CreateFieldPutsThreeMarksAroundTheCodeAndUndoTakesThemAway) {
  Main().InsertText(0, u"abcdef");
  TdxField* field = Main().CreateField(1, 2);
  EXPECT_EQ(RunTexts(Main()), "a|{|bc|}|\xE2\x80\xBA|def|\xC2\xB6");
  EXPECT_EQ(Intervals(*field), "1,3/4,4");
  EXPECT_TRUE(field->IsCodeView());
  EXPECT_EQ(field->GetResultLength(Main()), 0);
  EXPECT_EQ(platform::ToUtf8(field->Code().GetText(Main())),
            "\x13"
            "bc\x15");
  EXPECT_TRUE(IsFieldMarkRun(Main().Runs()->GetItem(1)));
  ExpectConsistent(Main());

  Model.Undo();
  EXPECT_EQ(Fields().Count(), 0);
  EXPECT_EQ(PlainText(Main()), "abcdef\r");
  Model.Redo();
  ASSERT_EQ(Fields().Count(), 1);
  EXPECT_EQ(Intervals(*Fields()[0]), "1,3/4,4");
  ExpectConsistent(Main());
}

// A result's length is its runs' (the end mark left out), whether it lies in one paragraph or
// runs over several, with fields nested in it counted whole; over paragraphs it is measured from
// the log positions of its bounds.
TEST_F(TdxFieldsTest, ResultLengthIsThatOfItsRunsInOneParagraphOrOverSeveral) {
  struct TCase {
    const char16_t* Text;
    int32_t CodeEnd, ResultLength;
    int32_t InnerStart, InnerCodeLength, InnerResultLength;  // a field nested in the result, or none
  };
  const TCase cases[] = {
      {u"codeab", 4, 2, -1, 0, 0},        {u"codeab\rcd\ref", 4, 8, -1, 0, 0},
      {u"code\r\r", 4, 2, -1, 0, 0},      {u"codeab\rxycd\ref", 4, 10, 7, 1, 1},
      {u"codeab\rxy\rcd", 4, 8, 7, 1, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    Main().DeleteContent(0, Main().DocumentEndLogPosition());
    Main().InsertPlainText(0, c.Text);
    if (c.InnerStart >= 0)
      Main().CreateFieldWithResult(c.InnerStart, c.InnerStart + c.InnerCodeLength, c.InnerResultLength);
    // The outer field's result grows by the three marks of a field nested in it.
    const int32_t marks = c.InnerStart >= 0 ? 3 : 0;
    TdxField* field = Main().CreateFieldWithResult(0, c.CodeEnd, c.ResultLength + marks);
    int64_t runs = 0;
    for (int32_t i = field->Result().Start(); i < field->Result().End(); ++i)
      runs += Main().Runs()->GetItem(i)->Length();
    EXPECT_EQ(field->GetResultLength(Main()), runs);
    EXPECT_EQ(field->GetResultLength(Main()), c.ResultLength + marks);
  }
}

TEST_F(TdxFieldsTest, EditsMoveTheIntervalsByWhereTheyHappen) {
  struct Case {
    const char* Name;
    bool Insert;
    int32_t LogPosition;
    const char* Expected;
  };
  const Case cases[] = {
      {"before the field, splitting a run", true, 1, "3,5/6,7"},
      {"at the code start mark", true, 2, "2,4/5,6"},
      {"inside the code", true, 4, "1,5/6,7"},
      {"just before the code end mark", true, 5, "1,4/5,6"},
      {"at the result start", true, 6, "1,3/4,6"},
      {"at the result end mark", true, 8, "1,3/4,6"},
      {"after the field", true, 9, "1,3/4,5"},
      {"delete in the result", false, 6, "1,3/4,5"},
      {"delete in the code", false, 3, "1,3/4,5"},
      {"delete before the field", false, 0, "1,3/4,5"},
  };
  TdxField* field = FieldWithResult();
  ASSERT_EQ(RunTexts(Main()), "ab|{|cd|}|ef|\xE2\x80\xBA|gh|\xC2\xB6");
  const std::string before = RunTexts(Main());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Insert)
      Main().InsertText(c.LogPosition, u"X");
    else
      Main().DeleteContent(c.LogPosition, 1);
    EXPECT_EQ(Intervals(*field), c.Expected);
    EXPECT_TRUE(dynamic_cast<TdxFieldCodeStartRun*>(Main().Runs()->GetItem(field->Code().Start())));
    EXPECT_TRUE(dynamic_cast<TdxFieldCodeEndRun*>(Main().Runs()->GetItem(field->Code().End())));
    EXPECT_TRUE(dynamic_cast<TdxFieldResultEndRun*>(Main().Runs()->GetItem(field->Result().End())));
    ExpectConsistent(Main());
    Model.Undo();
    EXPECT_EQ(Intervals(*field), "1,3/4,5");
    EXPECT_EQ(RunTexts(Main()), before);
  }
}

TEST_F(TdxFieldsTest, NestedFieldsFindTheirParentsAndTheInnermostFieldOfARun) {
  TdxField* outer = FieldWithResult();
  // A field in the outer result ("ef"): its code is "e".
  TdxField* inner = Main().CreateField(6, 1);
  ASSERT_EQ(Fields().Count(), 2);
  EXPECT_EQ(Fields()[0], inner);  // children come first
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_EQ(outer->Index(), 1);
  EXPECT_EQ(Main().FindFieldByRunIndex(inner->Code().Start() + 1), inner);
  EXPECT_EQ(Main().FindFieldByRunIndex(outer->Code().Start() + 1), outer);
  EXPECT_EQ(Main().FindFieldByRunIndex(0), nullptr);
  EXPECT_EQ(Main().FindFieldByRunIndex(Main().Runs()->Count() - 1), nullptr);
  EXPECT_EQ(Main().GetChildFieldIndexes(*outer), std::vector<int32_t>{0});

  // A field around both: it goes after them and takes the outer field as its child.
  TdxField* around = Main().CreateField(0, Main().DocumentEndLogPosition());
  EXPECT_EQ(Fields()[2], around);
  EXPECT_EQ(outer->Parent(), around);
  EXPECT_EQ(inner->Parent(), outer);  // the grandchild keeps its parent
  EXPECT_EQ(Main().GetChildFieldIndexes(*around), std::vector<int32_t>{1});
  Model.Undo();
  EXPECT_EQ(outer->Parent(), nullptr);
  EXPECT_EQ(Fields().Count(), 2);
}

TEST_F(TdxFieldsTest, DeletingAFieldsMarksRemovesTheFieldAndUndoBringsItBack) {
  TdxField* outer = FieldWithResult();
  Main().CreateField(6, 1);
  const std::string runs = RunTexts(Main());
  // The inner field lies wholly in the deleted range; the outer one only loses result text.
  Main().DeleteContent(6, 5);
  ASSERT_EQ(Fields().Count(), 1);
  EXPECT_EQ(Fields()[0], outer);
  EXPECT_EQ(outer->Index(), 0);
  ExpectConsistent(Main());
  Model.Undo();
  ASSERT_EQ(Fields().Count(), 2);
  EXPECT_EQ(Fields()[0]->Parent(), outer);
  EXPECT_EQ(RunTexts(Main()), runs);

  // Cutting through a mark ends the field.
  Main().DeleteContent(1, 2);
  EXPECT_EQ(Fields().Count(), 1);
  EXPECT_EQ(Fields()[0]->Parent(), nullptr);
}

TEST_F(TdxFieldsTest, DeleteFieldWithoutResultKeepsTheResultText) {
  TdxField* field = FieldWithResult();
  Main().DeleteFieldWithoutResult(field);
  EXPECT_EQ(Fields().Count(), 0);
  EXPECT_EQ(PlainText(Main()), "abefgh\r");
  ExpectConsistent(Main());
  Model.Undo();
  ASSERT_EQ(Fields().Count(), 1);
  EXPECT_EQ(Intervals(*Fields()[0]), "1,3/4,5");
}

TEST_F(TdxFieldsTest, FieldsFromElsewhereAndBadIntervalsRaiseErrors) {
  TdxField* field = FieldWithResult();
  TdxField stranger(&Main(), 0);
  EXPECT_THROW(Main().DeleteFieldWithoutResult(&stranger), EdxRichEditException);
  EXPECT_THROW(Main().ToggleFieldCodes(nullptr), EdxRichEditException);
  EXPECT_THROW(Main().CreateField(-1, 1), EdxRichEditException);
  EXPECT_THROW(Main().CreateField(0, -1), EdxRichEditException);
  EXPECT_THROW(Main().InsertHyperlinkInfo(5, Link(u"x")), EdxRichEditException);
  // Marks that would cross the field: from before it into its code, from its code into its result.
  const std::string runs = RunTexts(Main());
  EXPECT_THROW_MESSAGE(Main().CreateField(0, 4), EdxRichEditException,
                       u"'0' is not a valid value for 'logPosition'");
  EXPECT_THROW(Main().CreateFieldWithResult(3, 4, 3), EdxRichEditException);
  EXPECT_THROW(Main().CreateHyperlink(4, 3, Link(u"x")), EdxRichEditException);
  EXPECT_EQ(RunTexts(Main()), runs);
  EXPECT_EQ(Fields().Count(), 1);
  EXPECT_THROW_MESSAGE(field->Code().SetInterval(-1, 2), EdxRichEditException,
                       u"'-1' is not a valid value for 'start'");
  EXPECT_THROW_MESSAGE(field->Code().SetInterval(3, 2), EdxRichEditException,
                       u"'2' is not a valid value for 'end'");
  EXPECT_THROW_MESSAGE(field->Result().ShiftEndRunIndex(-2), EdxRichEditException,
                       u"'-2' is not a valid value for 'offset'");
  EXPECT_THROW_MESSAGE(field->Code().ShiftRunIndex(-2), EdxRichEditException,
                       u"'-2' is not a valid value for 'offset'");
  EXPECT_EQ(Intervals(*field), "1,3/4,5");
  EXPECT_THROW(Fields().GetItem(1), platform::Exception);
  // Run indices from a reader that do not name the three marks build no field.
  for (const int32_t resultEnd : {99, 4, -1}) {
    auto item = std::make_unique<TdxAddFieldHistoryItem>(&Main());
    item->SetCodeStartRunIndex(1);
    item->SetCodeEndRunIndex(3);
    item->SetResultEndRunIndex(resultEnd);
    EXPECT_THROW(Model.AddAndExecuteHistoryItem(std::move(item)), EdxRichEditException);
  }
  EXPECT_EQ(Fields().Count(), 1);
}

TEST_F(TdxFieldsTest, TogglingCodesIsUndoableAndDoesNotModifyTheDocument) {
  TdxField* first = FieldWithResult();
  TdxField* second = Main().CreateField(0, 1);
  Main().ToggleFieldCodes(first);
  ASSERT_FALSE(first->IsCodeView());
  ASSERT_TRUE(second->IsCodeView());
  Model.History()->SetModified(false);
  Main().ToggleAllFieldCodes(true);
  EXPECT_TRUE(first->IsCodeView());
  EXPECT_TRUE(second->IsCodeView());  // already showing codes: untouched
  EXPECT_FALSE(Model.History()->Modified());
  Main().ToggleFieldLocked(second);
  EXPECT_TRUE(second->Locked());
  Model.Undo();
  EXPECT_FALSE(second->Locked());
  Model.Undo();
  EXPECT_FALSE(first->IsCodeView());
  EXPECT_FALSE(Model.History()->Modified());
}

TEST_F(TdxFieldsTest, MarksAtAnInputPositionMoveItOn) {
  Main().InsertText(0, u"ab");
  TdxInputPosition position(&Main());
  position.SetLogPosition(1);
  Model.RunInUpdate([&] {
    EXPECT_EQ(Main().InsertFieldCodeStartRunCore(position), 1);
    EXPECT_EQ(Main().InsertFieldCodeEndRunCore(position), 2);
    EXPECT_EQ(Main().InsertFieldResultEndRunCore(position), 3);
  });
  EXPECT_EQ(position.LogPosition(), 4);
  EXPECT_EQ(RunTexts(Main()), "a|{|}|\xE2\x80\xBA|b|\xC2\xB6");
  EXPECT_EQ(Fields().Count(), 0);  // marks alone make no field
  ExpectConsistent(Main());
}

TEST_F(TdxFieldsTest, DisablingUpdatesOfAFieldInTheDocumentIsUndoable) {
  TdxField* field = FieldWithResult();
  field->SetDisableUpdate(true);
  EXPECT_TRUE(field->DisableUpdate());
  Model.Undo();
  EXPECT_FALSE(field->DisableUpdate());
  TdxField loose(&Main());
  loose.SetDisableUpdate(true);  // outside a collection: no history
  EXPECT_TRUE(loose.DisableUpdate());
  EXPECT_EQ(Fields()[0], field);
}

TEST_F(TdxFieldsTest, ReplacingCodeAndResultTextKeepsTheViewAndTheMarks) {
  TdxField* field = FieldWithResult();
  Main().ToggleFieldCodes(field);
  Main().ReplaceFieldCodeText(field, u"PAGE");
  EXPECT_FALSE(field->IsCodeView());
  Main().ReplaceFieldResultText(field, u"12");
  EXPECT_EQ(PlainText(Main()),
            "ab\x13PAGE\x15"
            "12gh\r");
  EXPECT_EQ(field->GetResultLength(Main()), 2);
  ExpectConsistent(Main());
}

TEST_F(TdxFieldsTest, HyperlinksAreStyledFieldsWithTheirInfo) {
  Main().InsertText(0, u"see here");
  std::vector<std::string> events;
  Model.HyperlinkInfoInserted.Subscribe([&](const TdxHyperlinkInfoEventArgs& AArgs) {
    events.push_back("+" + std::to_string(AArgs.FieldIndex));
  });
  Model.HyperlinkInfoDeleted.Subscribe([&](const TdxHyperlinkInfoEventArgs& AArgs) {
    events.push_back("-" + std::to_string(AArgs.FieldIndex));
  });
  TdxHyperlinkInfo info = Link(u"http://a\\b");
  info.SetToolTip(u"tip");
  TdxField* link = Main().CreateHyperlink(4, 4, info);
  EXPECT_FALSE(link->IsCodeView());
  EXPECT_EQ(PlainText(Main()), "see \x13HYPERLINK \"http://a\\\\b\" \\o \"tip\"\x15here\r");
  ASSERT_TRUE(Main().IsHyperlinkField(link));
  EXPECT_EQ(Main().GetHyperlinkInfo(*link), info);
  const int32_t resultRun = link->Result().Start();
  EXPECT_EQ(Main().Runs()->GetItem(resultRun)->CharacterStyleIndex(),
            TdxCharacterStyleCollection::HyperlinkStyleIndex);
  EXPECT_EQ(Main().GetHyperlinkField(resultRun), link);
  EXPECT_EQ(Main().GetHyperlinkFields(0, Main().Runs()->Count() - 1), std::vector<TdxField*>{link});

  // A plain field inside the hyperlink's result hides it from the run lookup.
  TdxField* inner = Main().CreateField(Main().GetRunLogPosition(resultRun), 1);
  EXPECT_EQ(Main().GetHyperlinkField(inner->Code().Start() + 1), nullptr);
  EXPECT_TRUE(Main().IsHyperlinkField(link));  // its info moved with its new index
  Model.Undo();

  Main().ModifyHyperlinkCode(link, Link(u"mailto:x"));
  EXPECT_EQ(platform::ToUtf8(link->Code().GetText(Main())), "\x13HYPERLINK \"mailto:x\"\x15");
  EXPECT_EQ(events, (std::vector<std::string>{"+0"}));
  Main().DeleteHyperlink(link);
  EXPECT_EQ(PlainText(Main()), "see here\r");
  EXPECT_EQ(Main().Fields().Count(), 0);
  EXPECT_EQ(Main().HyperlinkInfos().Count(), 0);
  EXPECT_EQ(Main().Runs()->GetItem(1)->CharacterStyleIndex(), 0);
  ExpectConsistent(Main());
  Model.Undo();
  ASSERT_TRUE(Main().IsHyperlinkField(Main().Fields()[0]));
  EXPECT_EQ(Main().GetHyperlinkInfo(*Main().Fields()[0]).NavigateUri(), u"mailto:x");
  Model.Undo();
  EXPECT_EQ(Main().GetHyperlinkInfo(*Main().Fields()[0]).NavigateUri(), u"http://a\\b");
}

TEST_F(TdxFieldsTest, WithoutAHyperlinkStyleHyperlinksKeepTheirFormatting) {
  Main().InsertText(0, u"here");
  TdxCharacterStyleCollection& styles = *Model.CharacterStyles();
  styles.GetItem(TdxCharacterStyleCollection::HyperlinkStyleIndex)
      ->SetStyleName(u"hyperlink");  // not the name
  TdxField* link = Main().CreateHyperlink(0, 4, Link(u"http://x"));
  EXPECT_EQ(Main().Runs()->GetItem(link->Result().Start())->CharacterStyleIndex(), 0);
  Model.Undo();
  styles.GetItem(TdxCharacterStyleCollection::HyperlinkStyleIndex)->SetStyleName(u"Hyperlink");
  styles.Delete(styles.GetItem(TdxCharacterStyleCollection::HyperlinkStyleIndex));
  link = Main().CreateHyperlink(0, 4, Link(u"http://x"));
  EXPECT_EQ(Main().Runs()->GetItem(link->Result().Start())->CharacterStyleIndex(), 0);
  EXPECT_TRUE(Main().IsHyperlinkField(link));
}

TEST_F(TdxFieldsTest, DeleteHyperlinkRefusesAPlainField) {
  TdxField* field = FieldWithResult();
  EXPECT_THROW_MESSAGE(Main().DeleteHyperlink(field), EdxRichEditException,
                       u"'Field 0 [1..3, 4..5]' is not a valid value for 'AField'");
  EXPECT_EQ(Fields().Count(), 1);
  EXPECT_THROW_MESSAGE(Main().ApplyHyperlinkStyle(static_cast<const TdxRunInfo*>(nullptr), true),
                       EdxRichEditException, u"'nil' is not a valid value for 'runInfo'");
}

TEST(TdxHyperlinkInfoCollection, KeysFollowInsertedAndRemovedFields) {
  struct Case {
    int32_t From;
    int32_t Delta;
    std::vector<int32_t> Keys;
  };
  for (const Case& c :
       {Case{2, 1, {1, 3, 4}}, Case{2, -1, {1, 2}}, Case{2, -2, {1}}, Case{5, -1, {1, 2, 3}}}) {
    SCOPED_TRACE(std::to_string(c.From) + " " + std::to_string(c.Delta));
    TdxHyperlinkInfoCollection infos;
    for (int32_t key : {1, 2, 3}) {
      auto info = std::make_unique<TdxHyperlinkInfo>();
      info->SetAnchor(platform::FromUtf8(std::to_string(key)));
      infos.Add(key, std::move(info));
    }
    infos.RecalcKeys(c.From, c.Delta);
    EXPECT_EQ(infos.Keys(), c.Keys);
    EXPECT_EQ(infos.GetItem(1)->Anchor(), u"1");  // a key below the change keeps its info
  }
  TdxHyperlinkInfoCollection infos;
  infos.Add(0, std::make_unique<TdxHyperlinkInfo>());
  EXPECT_THROW(infos.Add(0, std::make_unique<TdxHyperlinkInfo>()), EdxRichEditException);
  infos.SetItem(0, nullptr);
  EXPECT_FALSE(infos.IsHyperlink(0));
  EXPECT_THROW(infos.GetItem(0), EdxRichEditException);
}

// Fields come and go at random places, some with a link and some without, and links are set,
// replaced, cleared and taken out: after every step the collection holds, under each key, the
// info of the field now at that index, as a list of the fields worked out afresh gives it.
TEST(TdxHyperlinkInfoCollection, RandomInsertsAndRemovalsKeepTheKeysOfTheFieldsNowThere) {
  ForEachRandomSeed({1u, 2u, 3u, 7u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t AFrom, int32_t ATo) {
      return std::uniform_int_distribution<int32_t>(AFrom, ATo)(random);
    };
    TdxHyperlinkInfoCollection infos;
    std::vector<int32_t> fields;       // the fields in order, by a name of their own
    std::map<int32_t, String> linkOf;  // the anchor each linked field's info carries
    int32_t nextName = 0;
    const auto info = [](int32_t AName) {
      auto result = std::make_unique<TdxHyperlinkInfo>();
      result->SetAnchor(platform::FromUtf8(std::to_string(AName)));
      return result;
    };
    for (int32_t step = 0; step < 400; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const auto count = static_cast<int32_t>(fields.size());
      const int32_t kind = pick(0, 9);
      if (kind < 4 || count == 0) {
        // Inserted mostly at the end, as readers add them, else anywhere.
        const int32_t at = pick(0, 2) ? count : pick(0, count);
        const int32_t name = nextName++;
        fields.insert(fields.begin() + at, name);
        infos.RecalcKeys(at, 1);
        if (pick(0, 1)) {
          infos.Add(at, info(name));
          linkOf[name] = platform::FromUtf8(std::to_string(name));
        }
      } else if (kind < 7) {
        const int32_t at = pick(0, count - 1);
        const int32_t removed = pick(1, std::min(3, count - at));
        for (int32_t i = at; i < at + removed; ++i) linkOf.erase(fields[static_cast<size_t>(i)]);
        fields.erase(fields.begin() + at, fields.begin() + at + removed);
        infos.RecalcKeys(at, -removed);
      } else if (kind < 9) {
        const int32_t at = pick(0, count - 1);
        const int32_t name = fields[static_cast<size_t>(at)];
        if (pick(0, 2)) {
          infos.SetItem(at, info(name + 1000));
          linkOf[name] = platform::FromUtf8(std::to_string(name + 1000));
        } else {
          infos.SetItem(at, nullptr);
          linkOf.erase(name);
        }
      } else {
        const int32_t at = pick(0, count - 1);
        const int32_t name = fields[static_cast<size_t>(at)];
        if (!linkOf.count(name)) continue;
        EXPECT_EQ(infos.Extract(at)->Anchor(), linkOf[name]);
        linkOf.erase(name);
      }
      std::vector<int32_t> keys;
      for (size_t i = 0; i < fields.size(); ++i)
        if (linkOf.count(fields[i])) keys.push_back(static_cast<int32_t>(i));
      ASSERT_EQ(infos.Keys(), keys);
      for (const int32_t key : keys) {
        ASSERT_TRUE(infos.IsHyperlink(key));
        ASSERT_EQ(infos.GetItem(key)->Anchor(), linkOf[fields[static_cast<size_t>(key)]]);
      }
    }
  });
}

TEST(TdxHyperlinkInstructionBuilder, WritesAddressAndSwitches) {
  struct Case {
    const char16_t* Uri;
    const char16_t* Anchor;
    const char16_t* ToolTip;
    const char16_t* Target;
    const char16_t* Expected;
  };
  const Case cases[] = {
      {u"", u"anchor", u"", u"", u"HYPERLINK \\l \"anchor\""},
      {u"C:\\a.doc", u"", u"", u"_blank", u"HYPERLINK \"C:\\\\a.doc\" \\t \"_blank\""},
      {u"http://x", u"b", u"say \"hi\"", u"", u"HYPERLINK \"http://x\" \\l \"b\" \\o \"say \\\"hi\\\"\""},
      {u"a\"b", u"c\"", u"", u"\"", u"HYPERLINK \"a\\\"b\" \\l \"c\\\"\" \\t \"\\\"\""},
      {u"", u"", u"", u"", u"HYPERLINK"},
  };
  for (const Case& c : cases) {
    TdxHyperlinkInfo info;
    info.SetNavigateUri(c.Uri);
    info.SetAnchor(c.Anchor);
    info.SetToolTip(c.ToolTip);
    info.SetTarget(c.Target);
    EXPECT_EQ(TdxHyperlinkInstructionBuilder(info).GetFieldInstruction(), c.Expected);
  }
  TdxHyperlinkInfo info;
  info.SetAnchor(u"a");
  EXPECT_EQ(info.CreateUrl(), u"");
  info.SetNavigateUri(u"http://x");
  EXPECT_EQ(info.CreateUrl(), u"http://x#a");
}

// Words typed in front of, inside the code of, and inside the result of nested fields: the
// fields behind an edit take its shift when read, by any route (a field held since before the
// edits, its first and last run, a copy of its interval, its text form, the collection's search
// and the piece table's lookup), and read what a twin document whose fields all move at once on
// every edit reads. A new field takes its place among fields that still hold noted shifts.
TEST_F(TdxFieldsTest, HeldBackRunShiftsAreTakenByEveryRouteThatReadsAField) {
  TdxDocumentModel twin;
  twin.MainPieceTable()->Fields().SetRunShiftsDeferrable(false);
  Fields().SetFewestFieldsToDefer(0);
  std::vector<TdxField*> held;
  for (TdxDocumentModel* model : {&Model, &twin}) {
    TdxSimplePieceTable& main = *model->MainPieceTable();
    main.InsertText(0, u"one two three four five six seven");
    main.CreateFieldWithResult(8, 12, 5);  // code "three", result " four"
    main.CreateField(14, 3);               // inside the outer result: "fou"
    main.CreateFieldWithResult(30, 31, 3);
    model->ResetMerging();
  }
  for (int32_t i = 0; i < Fields().Count(); ++i) held.push_back(Fields()[i]);
  const auto sameAsTwin = [&](const char* AWhen) {
    SCOPED_TRACE(AWhen);
    TdxSimplePieceTable& other = *twin.MainPieceTable();
    ASSERT_EQ(RunTexts(Main()), RunTexts(other));
    ASSERT_EQ(Fields().Count(), other.Fields().Count());
    for (int32_t i = 0; i < other.Fields().Count(); ++i) {
      const TdxField& expected = *other.Fields()[i];
      EXPECT_EQ(Intervals(*Fields()[i]), Intervals(expected)) << "field " << i;
    }
  };
  struct TCase {
    const char* Name;
    int32_t LogPosition;
  };
  // Each case types three words, one run each, and reads nothing between them.
  for (const TCase& c :
       {TCase{"in front of every field", 0}, TCase{"inside the outer code", 11},
        TCase{"inside the outer result, before the inner field", 17}, TCase{"inside the inner code", 20},
        TCase{"between the fields", 35}, TCase{"after every field", 50}}) {
    SCOPED_TRACE(c.Name);
    for (TdxDocumentModel* model : {&Model, &twin})
      for (int32_t k = 0; k < 3; ++k) {
        model->MainPieceTable()->InsertText(
            std::min(c.LogPosition, model->MainPieceTable()->DocumentEndLogPosition()), u"w ");
        model->ResetMerging();
      }
    if (c.LogPosition == 0) {
      EXPECT_TRUE(Fields().HoldsRunShifts()) << "typing notes the shifts instead of moving every field";
    }
    const TdxSimplePieceTable& other = *twin.MainPieceTable();
    for (size_t i = 0; i < held.size(); ++i) {
      const TdxField& expected = *other.Fields()[static_cast<int32_t>(i)];
      EXPECT_EQ(held[i]->FirstRunIndex(), expected.FirstRunIndex()) << "field " << i;
      const TdxFieldRunInterval result = held[i]->Result();
      EXPECT_EQ(result.End(), expected.LastRunIndex()) << "field " << i;
      EXPECT_EQ(held[i]->ToString(), expected.ToString()) << "field " << i;
      EXPECT_EQ(Fields().BinarySearch(expected.LastRunIndex()), static_cast<int32_t>(i));
      EXPECT_EQ(Main().FindFieldByRunIndex(expected.Code().End()), held[i]);
    }
    sameAsTwin("after the words");
    EXPECT_TRUE(dynamic_cast<TdxFieldCodeEndRun*>(Main().Runs()->GetItem(held[0]->Code().End())));
  }
  for (TdxDocumentModel* model : {&Model, &twin}) model->MainPieceTable()->CreateField(0, 1);
  sameAsTwin("after a new field");
  for (TdxDocumentModel* model : {&Model, &twin}) {
    model->MainPieceTable()->InsertText(3, u"x");
    model->ResetMerging();
    model->Undo();
    model->Undo();
    model->Undo();
  }
  sameAsTwin("after undoing");
  ExpectConsistent(Main());
}

// Fields taken in and let go among many fields that still hold noted shifts: a new field at the
// front, one inside a field's result, one around an existing field, a removal, and their undo and
// redo. After each step every field reads what a twin whose fields move at once reads, sits at
// the index its place gives, and is found by its last run; the fields behind keep their noted
// shifts (a new field moves no other field).
TEST_F(TdxFieldsTest, FieldsTakenInAndLetGoAmongHeldShiftsKeepEveryOtherFieldRight) {
  TdxDocumentModel twin;
  twin.MainPieceTable()->Fields().SetRunShiftsDeferrable(false);
  Fields().SetFewestFieldsToDefer(0);
  for (TdxDocumentModel* model : {&Model, &twin}) {
    TdxSimplePieceTable& main = *model->MainPieceTable();
    for (int32_t i = 0; i < 200; ++i) {
      const int32_t start = main.DocumentEndLogPosition();
      main.InsertText(start, u"alpha beta gamma ");
      if (i % 3 == 0)
        main.CreateFieldWithResult(start, start + 5, 5);  // code "alpha", result " beta"
      else
        main.CreateField(start + 6, 4);  // code "beta"
      model->ResetMerging();
    }
    model->History()->Clear();
  }
  const auto sameAsTwin = [&](const char* AWhen) {
    SCOPED_TRACE(AWhen);
    TdxSimplePieceTable& other = *twin.MainPieceTable();
    ASSERT_EQ(RunTexts(Main()), RunTexts(other));
    ASSERT_EQ(Fields().Count(), other.Fields().Count());
    for (int32_t i = 0; i < Fields().Count(); ++i) {
      const TdxField& field = *Fields()[i];
      ASSERT_EQ(Intervals(field), Intervals(*other.Fields()[i])) << "field " << i;
      ASSERT_EQ(field.Index(), i);
      ASSERT_EQ(Fields().IndexOf(&field), i);
      ASSERT_EQ(Fields().BinarySearch(field.LastRunIndex()), i);
      ASSERT_EQ(Main().FindFieldByRunIndex(field.Code().End()), &field);
    }
    ExpectFieldsConsistent(Main());
  };
  const auto both = [&](const std::function<void(TdxSimplePieceTable&)>& AEdit) {
    for (TdxDocumentModel* model : {&Model, &twin}) {
      AEdit(*model->MainPieceTable());
      model->ResetMerging();
    }
  };
  const auto typeInFront = [&] {
    both([](TdxSimplePieceTable& AMain) { AMain.InsertText(0, u"w "); });
    EXPECT_TRUE(Fields().HoldsRunShifts());
  };
  typeInFront();
  both([](TdxSimplePieceTable& AMain) { AMain.CreateField(0, 1); });
  EXPECT_TRUE(Fields().HoldsRunShifts()) << "a new field in front moves no other field";
  typeInFront();
  // Inside the result " beta" of the field over paragraph text 100: its second word.
  const int32_t inResult = Main().GetRunLogPosition(Fields()[101]->Result().Start()) + 1;
  both([&](TdxSimplePieceTable& AMain) { AMain.CreateField(inResult, 2); });
  typeInFront();
  // Around a whole field: from its code start mark to just behind its result end mark.
  const TdxField& around = *Fields()[150];
  const int32_t aroundStart = Main().GetRunLogPosition(around.FirstRunIndex());
  const int32_t aroundLength = Main().GetRunLogPosition(around.LastRunIndex()) + 1 - aroundStart;
  both([&](TdxSimplePieceTable& AMain) { AMain.CreateField(aroundStart, aroundLength); });
  typeInFront();
  sameAsTwin("after the new fields");
  both([](TdxSimplePieceTable& AMain) { AMain.RemoveField(AMain.Fields()[60]); });
  typeInFront();
  sameAsTwin("after a removal");
  const int32_t steps = Model.History()->Count();
  for (int32_t i = 0; i < steps; ++i) {
    for (TdxDocumentModel* model : {&Model, &twin}) model->Undo();
    if (i % 3 == 0) sameAsTwin("while undoing");
  }
  EXPECT_EQ(Fields().Count(), 200);
  sameAsTwin("after undoing everything");
  for (int32_t i = 0; i < steps; ++i) {
    for (TdxDocumentModel* model : {&Model, &twin}) model->Redo();
    if (i % 3 == 0) sameAsTwin("while redoing");
  }
  sameAsTwin("after redoing everything");
}

namespace {

// The innermost field holding a run as the parent walk finds it: up from the first field that
// ends at or after the run to the first one that starts at or before it and that APredicate
// accepts.
int32_t InnermostFieldByParentWalk(const TdxSimplePieceTable& APieceTable, int32_t ARunIndex,
                                   const TdxSimplePieceTable::TdxFieldPredicate& APredicate) {
  const int32_t core = APieceTable.FindFieldIndexByRunIndexCore(ARunIndex);
  if (core < 0) return core;
  TdxField* field = APieceTable.Fields()[core];
  while (field && (ARunIndex < field->FirstRunIndex() || (APredicate && !APredicate(*field))))
    field = field->Parent();
  return field ? field->Index() : ~core;
}

}  // namespace

// Every run of documents of nested and sibling fields finds the innermost field that holds it
// (and the innermost one a predicate accepts) as the walk up the parents does, also while the
// fields behind typed text hold noted shifts.
TEST_F(TdxFieldsTest, TheInnermostFieldOfEveryRunIsTheOneTheParentWalkFinds) {
  // Wraps the whole text in a field: its code when AInResult is false, its result (after a code
  // of one letter typed in front) otherwise.
  const auto wrap = [](TdxSimplePieceTable& AMain, bool AInResult) {
    if (!AInResult) return AMain.CreateField(0, AMain.DocumentEndLogPosition());
    AMain.InsertText(0, u"c");
    return AMain.CreateFieldWithResult(0, 1, AMain.DocumentEndLogPosition() - 1);
  };
  // Fields of one letter each over "w0 w1 ... ", from the back so that positions stay put.
  const auto siblings = [](TdxSimplePieceTable& AMain, int32_t ACount) {
    const int32_t start = AMain.DocumentEndLogPosition();
    for (int32_t i = 0; i < ACount; ++i) AMain.InsertText(AMain.DocumentEndLogPosition(), u"w ");
    for (int32_t i = ACount - 1; i >= 0; --i) AMain.CreateField(start + 2 * i, 1);
  };
  struct TCase {
    const char* Name;
    std::function<void(TdxSimplePieceTable&)> Build;
  };
  const std::vector<TCase> cases = {
      {"flat", [&](TdxSimplePieceTable& AMain) { siblings(AMain, 30); }},
      {"deep in codes",
       [&](TdxSimplePieceTable& AMain) {
         AMain.InsertText(0, u"x");
         for (int32_t i = 0; i < 60; ++i) wrap(AMain, false);
       }},
      {"results holding fields",
       [&](TdxSimplePieceTable& AMain) {
         AMain.InsertText(0, u"x");
         for (int32_t i = 0; i < 60; ++i) wrap(AMain, true);
       }},
      {"siblings inside a deep one",
       [&](TdxSimplePieceTable& AMain) {
         siblings(AMain, 12);
         for (int32_t i = 0; i < 40; ++i) wrap(AMain, i % 3 == 1);
         AMain.InsertText(AMain.DocumentEndLogPosition(), u"tail ");
         siblings(AMain, 4);
       }},
      {"deep ones side by side",
       [&](TdxSimplePieceTable& AMain) {
         AMain.InsertText(0, u"x");
         for (int32_t i = 0; i < 25; ++i) wrap(AMain, i % 2 == 0);
         AMain.InsertText(AMain.DocumentEndLogPosition(), u" y ");
         const int32_t second = AMain.DocumentEndLogPosition();
         AMain.InsertText(second, u"q");
         for (int32_t i = 0; i < 25; ++i) AMain.CreateField(second, AMain.DocumentEndLogPosition() - second);
         AMain.InsertText(AMain.DocumentEndLogPosition(), u" z");
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    TdxSimplePieceTable& main = *model.MainPieceTable();
    main.Fields().SetFewestFieldsToDefer(0);
    c.Build(main);
    ASSERT_GT(main.Fields().Count(), 0);
    ExpectFieldsConsistent(main);
    const TdxSimplePieceTable::TdxFieldPredicate everyThird = [](const TdxField& AField) {
      return AField.Index() % 3 == 0;
    };
    const auto compare = [&](const char* AWhen) {
      SCOPED_TRACE(AWhen);
      int32_t inside = 0;
      for (int32_t run = 0; run < main.Runs()->Count(); ++run) {
        const int32_t expected = InnermostFieldByParentWalk(main, run, nullptr);
        ASSERT_EQ(main.FindFieldIndexByRunIndex(run), expected) << "run " << run;
        ASSERT_EQ(main.FindFieldIndexByRunIndex(run, everyThird),
                  InnermostFieldByParentWalk(main, run, everyThird))
            << "run " << run;
        inside += expected >= 0;
      }
      EXPECT_GT(inside, main.Fields().Count()) << "the runs of the fields were looked up";
    };
    compare("as built");
    // Typing in front and in the middle notes the shifts of the fields behind.
    for (const int32_t at : {0, main.DocumentEndLogPosition() / 2, 0}) {
      main.InsertText(at, u"t");
      model.ResetMerging();
    }
    EXPECT_TRUE(main.Fields().HoldsRunShifts());
    compare("with noted shifts");
  }
}

namespace {

// A field's bounds as plain numbers, moved the way the collection's edit rule says, one field at
// a time: the reference the collection's noted shifts are held to.
struct TPlainField {
  int32_t CodeStart, CodeEnd, ResultStart, ResultEnd;
};

// Fields side by side, each holding fields in its code and its result, and one chain nested
// ADepth deep with a sibling at each level; in the collection's order (by last run, nested
// fields first). Returns the number of runs.
int32_t LayFields(std::mt19937& ARandom, int32_t ADepth, std::vector<TPlainField>& AFields) {
  const auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(ARandom);
  };
  std::function<int32_t(int32_t, int32_t, bool)> lay = [&](int32_t AAt, int32_t ADepthLeft, bool AChain) {
    TPlainField field{};
    field.CodeStart = AAt;
    AAt += 1 + pick(0, 2);  // the start mark and the code's text
    if (ADepthLeft > 0 && (AChain || pick(0, 2) == 0)) AAt = lay(AAt, ADepthLeft - 1, AChain);
    AAt += pick(0, 1);
    field.CodeEnd = AAt++;
    field.ResultStart = AAt;
    AAt += pick(0, 2);
    if (ADepthLeft > 0 && pick(0, 1) == 0) AAt = lay(AAt, std::min(ADepthLeft - 1, 2), false);
    AAt += pick(0, 1);
    field.ResultEnd = AAt++;
    AFields.push_back(field);
    return AAt + pick(0, 1);
  };
  int32_t at = pick(0, 2);
  for (int32_t i = 0; i < 6; ++i) at = lay(at, 3, false);
  at = lay(at, ADepth, true);
  for (int32_t i = 0; i < 4; ++i) at = lay(at, 2, false);
  return at + 1;
}

}  // namespace

// Runs inserted and removed anywhere among fields side by side and fields nested hundreds deep,
// every edit noted in the tree: after each edit the collection's searches, and now and then every
// field, read what the plain list moved field by field reads. A run inserted deep in the chain
// moves the end of every field holding it and keeps its start.
TEST(TdxFieldCollectionBase, NotedShiftsAmongDeeplyNestedFieldsReadAsFieldsMovedOneByOne) {
  for (const uint32_t seed : {3u, 8u, 21u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    std::vector<TPlainField> plain;
    int32_t runs = LayFields(random, 300, plain);
    TdxFieldCollectionBase fields(nullptr);
    fields.SetFewestFieldsToDefer(0);
    for (const TPlainField& field : plain) {
      auto item = std::make_unique<TdxField>(nullptr);
      item->Code().SetInterval(field.CodeStart, field.CodeEnd);
      item->Result().SetInterval(field.ResultStart, field.ResultEnd);
      fields.Add(std::move(item));
    }
    const auto isBound = [&](int32_t ARun) {
      return std::any_of(plain.begin(), plain.end(), [&](const TPlainField& AField) {
        return ARun == AField.CodeStart || ARun == AField.CodeEnd || ARun == AField.ResultStart ||
               ARun == AField.ResultEnd;
      });
    };
    for (int32_t step = 0; step < 600; ++step) {
      SCOPED_TRACE(step);
      int32_t run = pick(0, runs);
      int32_t delta = 1;
      if (pick(0, 2) == 0 && run < runs && !isBound(run)) delta = -1;  // a text run goes
      size_t from = 0;
      while (from < plain.size() && plain[from].ResultEnd < run) ++from;
      bool codeHeld = false;
      for (size_t i = from; i < plain.size(); ++i) {
        TPlainField& field = plain[i];
        if (field.CodeStart < run && run <= field.CodeEnd) {
          field.CodeEnd += delta;
          field.ResultStart += delta;
          field.ResultEnd += delta;
          codeHeld = true;
        } else if (field.ResultStart <= run && run <= field.ResultEnd) {
          field.ResultEnd += delta;
        } else {
          field = {field.CodeStart + delta, field.CodeEnd + delta, field.ResultStart + delta,
                   field.ResultEnd + delta};
        }
      }
      runs += delta;
      int32_t found = fields.BinarySearch(run);
      if (found < 0) found = ~found;
      ASSERT_EQ(found, static_cast<int32_t>(from));
      ASSERT_EQ(fields.ShiftRunIndices(found, run, delta), codeHeld && from < plain.size());
      // Searches that read the tree's noted shifts without bringing any field up to date.
      const int32_t probe = pick(0, runs);
      size_t ending = 0;
      while (ending < plain.size() && plain[ending].ResultEnd < probe) ++ending;
      found = fields.BinarySearch(probe);
      ASSERT_EQ(found < 0 ? ~found : found, static_cast<int32_t>(ending)) << "probe " << probe;
      int32_t innermost = -1;
      for (size_t i = ending; i < plain.size() && innermost < 0; ++i)
        if (plain[i].CodeStart <= probe) innermost = static_cast<int32_t>(i);
      ASSERT_EQ(fields.FirstStartingAtOrBefore(static_cast<int32_t>(ending), probe), innermost)
          << "probe " << probe;
      if (step % 25 != 24) {
        const auto i = static_cast<size_t>(pick(0, static_cast<int32_t>(plain.size()) - 1));
        ASSERT_EQ(fields[static_cast<int32_t>(i)]->FirstRunIndex(), plain[i].CodeStart) << "field " << i;
        continue;
      }
      for (size_t i = 0; i < plain.size(); ++i) {
        const TdxField& field = *fields[static_cast<int32_t>(i)];
        ASSERT_EQ(field.Code().Start(), plain[i].CodeStart) << "field " << i;
        ASSERT_EQ(field.Code().End(), plain[i].CodeEnd) << "field " << i;
        ASSERT_EQ(field.Result().Start(), plain[i].ResultStart) << "field " << i;
        ASSERT_EQ(field.Result().End(), plain[i].ResultEnd) << "field " << i;
      }
    }
  }
}

// The edit rule of a field, case by case: runs inserted or removed before the field, at its code
// start mark, in its code, at its code end mark, at its result start, in its result, at its result
// end mark and after it. Each case goes through each way the collection moves fields: every field
// at once, one field noted as a whole subtree, and the field moved on its own inside a subtree whose
// fields move in different ways (a field behind it, which moves whole, in the same tree; which of the
// two is the tree's root follows the order they were taken in, so both orders are tried).
TEST(TdxFieldCollectionBase, AFieldMovesByWhereTheRunsAreInsertedOrRemoved) {
  // The field: start mark at 4, code text 5..6, end mark 7, result text 8..9, result end mark 10.
  struct TCase {
    const char* Name;
    int32_t Run;
    int32_t Delta;
    TPlainField Expected;
    bool CodeHeld;
  };
  const TCase cases[] = {
      {"a run inserted before the field", 2, 1, {5, 8, 9, 11}, false},
      {"a run removed before the field", 2, -1, {3, 6, 7, 9}, false},
      {"a run inserted at the code start mark", 4, 1, {5, 8, 9, 11}, false},
      {"a run inserted after the code start mark", 5, 1, {4, 8, 9, 11}, true},
      {"a run removed from the code", 6, -1, {4, 6, 7, 9}, true},
      {"a run inserted at the code end mark", 7, 1, {4, 8, 9, 11}, true},
      {"a run inserted at the result start", 8, 1, {4, 7, 8, 11}, false},
      {"a run removed from the result", 9, -1, {4, 7, 8, 9}, false},
      {"a run inserted at the result end mark", 10, 1, {4, 7, 8, 11}, false},
      {"a run inserted after the field", 11, 1, {4, 7, 8, 10}, false},
  };
  const TPlainField field{4, 7, 8, 10};
  const TPlainField behind{12, 13, 14, 15};
  enum class TWay { AllAtOnce, NotedAlone, AmongOthersTakenFirst, AmongOthersTakenSecond };
  const auto bounds = [](const TdxField& AField) {
    return std::vector<int32_t>{AField.Code().Start(), AField.Code().End(), AField.Result().Start(),
                                AField.Result().End()};
  };
  const auto plain = [](const TPlainField& AField) {
    return std::vector<int32_t>{AField.CodeStart, AField.CodeEnd, AField.ResultStart, AField.ResultEnd};
  };
  const auto make = [](const TPlainField& AField) {
    auto item = std::make_unique<TdxField>(nullptr);
    item->Code().SetInterval(AField.CodeStart, AField.CodeEnd);
    item->Result().SetInterval(AField.ResultStart, AField.ResultEnd);
    return item;
  };
  for (const TCase& c : cases)
    for (const TWay way :
         {TWay::AllAtOnce, TWay::NotedAlone, TWay::AmongOthersTakenFirst, TWay::AmongOthersTakenSecond}) {
      SCOPED_TRACE(std::string(c.Name) + ", way " + std::to_string(static_cast<int>(way)));
      TdxFieldCollectionBase fields(nullptr);
      fields.SetFewestFieldsToDefer(0);
      if (way == TWay::AllAtOnce) fields.SetRunShiftsDeferrable(false);
      if (way == TWay::AmongOthersTakenSecond) fields.Add(make(behind));
      fields.Insert(0, make(field));
      if (way == TWay::AmongOthersTakenFirst) fields.Add(make(behind));
      const bool among = way == TWay::AmongOthersTakenFirst || way == TWay::AmongOthersTakenSecond;

      int32_t from = fields.BinarySearch(c.Run);
      if (from < 0) from = ~from;
      EXPECT_EQ(fields.ShiftRunIndices(from, c.Run, c.Delta), c.CodeHeld);
      if (!among) {
        EXPECT_EQ(fields.HoldsRunShifts(), way == TWay::NotedAlone && from < fields.Count())
            << "the shift was not noted in the tree as this way notes it";
      }
      EXPECT_EQ(bounds(*fields[0]), plain(c.Expected));
      if (among) {
        const TPlainField moved{behind.CodeStart + c.Delta, behind.CodeEnd + c.Delta,
                                behind.ResultStart + c.Delta, behind.ResultEnd + c.Delta};
        EXPECT_EQ(bounds(*fields[1]), plain(moved)) << "the field behind did not move whole";
      }
    }
}
