/*
 * Exercises operations of the full document model that reach across its parts: copying numbering
 * lists and paragraphs into another document, selection queries, field updates, auto-correct,
 * variables and the rotation of boxes. The shared fixture holds two documents, Source and Target,
 * that start with the same default lists, so a copy test can tell a reused list from an added one.
 * Services that the model looks up are replaced by recorders, registered with AddService, which
 * log each request in order. Tests that check end-of-update work make their edits inside
 * RunInUpdate or count EndDocumentUpdate events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/ModelHelpers.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/AutoCorrectService.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class TdxDocumentModelOperationsTest : public ::testing::Test {
 protected:
  // Both documents get their lists before each test, so list indexes 0, 1 and 2 exist on either
  // side.
  void SetUp() override {
    for (TdxDocumentModel* model : {&Source, &Target})
      TdxDefaultNumberingListHelper::InsertNumberingLists(model, *model->UnitConverter(), 720);
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Source.MainPieceTable()); }
  // Positions are log positions and the end is exclusive: Select(1, 1) is a caret, Select(1, 6)
  // covers positions 1 to 5.
  void Select(int32_t AStart, int32_t AEnd) {
    auto& selection = static_cast<TdxSelection&>(*Source.Selection());
    selection.SetStart(AStart);
    selection.SetEnd(AEnd);
  }
  TdxDocumentModel Source;
  TdxDocumentModel Target;
};

TEST_F(TdxDocumentModelOperationsTest, AListCopiedTwiceIsAddedOnce) {
  const int32_t lists = Target.NumberingLists()->Count();
  // The last argument limits which target lists may be reused: INT32_MAX lets any equal one serve,
  // and -1 forces a new copy.
  const int32_t first = Source.GetNumberingListIndex(&Target, 1, INT32_MAX);
  const int32_t added = Target.NumberingLists()->Count();
  EXPECT_EQ(Source.GetNumberingListIndex(&Target, 1, INT32_MAX), first);
  EXPECT_EQ(Target.NumberingLists()->Count(), added);
  // At most one list is added, not exactly one, because the target may already hold an equal list
  // that the first call can reuse.
  EXPECT_LE(added, lists + 1);
  EXPECT_EQ(Target.NumberingLists()->GetItem(first)->AbstractNumberingList()->GetId(),
            Source.NumberingLists()->GetItem(1)->AbstractNumberingList()->Id());
}

TEST_F(TdxDocumentModelOperationsTest, ADifferentStartOverrideMakesANewList) {
  const int32_t plain = Source.GetNumberingListIndex(&Target, 0, INT32_MAX);
  TdxNumberingList& source = *Source.NumberingLists()->GetItem(0);
  // Changed after the first copy, so the copy in the target keeps the old levels. The second call
  // passes the same source index, and only this start value keeps it from reusing that copy.
  source.Levels().GetItem(2)->SetOverrideStart(true);
  source.Levels().GetItem(2)->SetNewStart(5);
  const int32_t restarted = Source.GetNumberingListIndex(&Target, 0, INT32_MAX);
  EXPECT_NE(restarted, plain);
  EXPECT_TRUE(TdxDocumentModel::CheckIsOverrideEquals(*Target.NumberingLists()->GetItem(restarted), source));
  // Both copies share one abstract list of the target.
  EXPECT_EQ(Target.NumberingLists()->GetItem(restarted)->AbstractNumberingListIndex(),
            Target.NumberingLists()->GetItem(plain)->AbstractNumberingListIndex());
}

TEST_F(TdxDocumentModelOperationsTest, ACopiedListGetsAnIdentifierNoTargetListUses) {
  // A target list already carries the identifier that counting would give the copy.
  const int32_t count = Target.NumberingLists()->Count();
  // If the target held 4 lists, the copy would land at index 4 and counting would give it
  // identifier 5, which list 0 now has. The copy has to move on to a free one.
  Target.NumberingLists()->GetItem(0)->SetId(count + 1);
  const int32_t index = Source.GetNumberingListIndex(&Target, 2, -1);  // no reuse: a copy is made
  EXPECT_EQ(index, count);
  std::set<int32_t> ids;
  // Inserting into a set reports false for a value it already holds, so the first repeated
  // identifier fails and names its list.
  for (int32_t i = 0; i < Target.NumberingLists()->Count(); ++i)
    EXPECT_TRUE(ids.insert(Target.NumberingLists()->GetItem(i)->Id()).second) << "list " << i;
}

TEST_F(TdxDocumentModelOperationsTest, CopyingIntoItselfOrFromAMissingListIsRefused) {
  // Refused even though index 0 exists and any reuse is allowed; source and target must be
  // different documents.
  EXPECT_THROW(Source.GetNumberingListIndex(&Source, 0, INT32_MAX), EdxRichEditException);
  EXPECT_THROW_MESSAGE(Source.GetNumberingListIndex(&Target, 99, INT32_MAX), EdxRichEditException,
                       u"'99' is not a valid value for 'sourceListIndex'");
}

TEST_F(TdxDocumentModelOperationsTest, SelectionQueries) {
  // Positions after the set-up: x 0, y 1, separator 2, a 3, b 4, c 5, mark 6. The merging reset
  // gives "abc" a run of its own, number 2, which can then be hidden alone.
  Table().InsertText(0, u"xy");
  Table().InsertSeparator(2);
  Source.ResetMerging();
  Table().InsertText(3, u"abc");
  ASSERT_EQ(RunTexts(Table()), "xy|||abc|\xC2\xB6");
  Table().Runs()->GetItem(2)->SetHidden(true);
  Select(1, 1);
  EXPECT_EQ(Source.GetSelectionText(), u"");
  EXPECT_TRUE(Source.IsCursorInParagraph(*Table().Paragraphs()->GetItem(0)));
  Select(1, 6);
  // The selection still lies in that paragraph, but it is a range, and only a caret counts as
  // being in a paragraph.
  EXPECT_FALSE(Source.IsCursorInParagraph(*Table().Paragraphs()->GetItem(0)));
  EXPECT_EQ(Source.GetSelectionText(), u"y|");  // the hidden "abc" is left out
  Select(0, 2);
  EXPECT_TRUE(Source.IsTextSelectedOnly());
  Select(1, 3);  // over the separator
  EXPECT_FALSE(Source.IsTextSelectedOnly());
  // The mark is at 6, so an end of 7 takes it in and reaches past the last position of the text.
  Select(0, 7);  // one past the final mark
  EXPECT_FALSE(Source.IsTextSelectedOnly());
}

TEST_F(TdxDocumentModelOperationsTest, SyntaxHighlightCountsItsSuspensions) {
  Source.SuspendSyntaxHighlight();
  Source.SuspendSyntaxHighlight();
  // Two suspensions need two resumptions: the count goes 2, 1 (still suspended), 0.
  Source.ResumeSyntaxHighlight();
  EXPECT_TRUE(Source.SyntaxHighlightSuspended());
  Source.ResumeSyntaxHighlight();
  Source.ResumeSyntaxHighlight();  // never below zero
  EXPECT_FALSE(Source.SyntaxHighlightSuspended());
  // Proves that the extra resumption was ignored: had the count dropped to -1, this call would
  // bring it only to 0 and highlighting would not be suspended.
  Source.SuspendSyntaxHighlight();
  EXPECT_TRUE(Source.SyntaxHighlightSuspended());
  EXPECT_THROW_MESSAGE(Source.PerformSyntaxHighlight(true), platform::NotImplementedException,
                       u"Not implemented");
}

TEST_F(TdxDocumentModelOperationsTest, BookmarksOfEveryPartAndAllFieldCodes) {
  Table().InsertText(0, u"abcdef");
  Table().CreateBookmark(0, 2, u"one");
  Table().CreateBookmark(3, 2, u"two");
  EXPECT_EQ(Source.GetBookmarks(false).size(), 2u);
  // Wraps two characters from position 1, so the text becomes a{bc}› and then "def". The bookmarks
  // are counted before this shifts the text.
  TdxField* field = Table().CreateField(1, 2);
  Source.ToggleAllFieldCodes(false);
  EXPECT_FALSE(field->IsCodeView());
  Source.ToggleAllFieldCodes(true);
  EXPECT_TRUE(field->IsCodeView());
}

}  // namespace

namespace {

TEST_F(TdxDocumentModelOperationsTest, ACopiedParagraphTakesItsFormattingStyleAndList) {
  // The style exists only in Source, so finding it by name on the copy shows that copying brought
  // it into the target.
  const int32_t heading =
      Source.ParagraphStyles()->Add(std::make_unique<TdxParagraphStyle>(&Source, u"Heading"));
  Table().InsertPlainText(0, u"ab\rcd");
  TdxParagraph& source = *Table().Paragraphs()->GetItem(0);
  source.SetParagraphStyleIndex(heading);
  source.ParagraphProperties()->SetLeftIndent(360);
  TdxTabFormattingInfo tabs;
  tabs.Add(TdxTabInfo(1440));
  source.Tabs()->SetTabs(tabs);
  Table().AddNumberingListToParagraph(source, 2, 1);
  // This value is different from having no list set: it switches off a list that the style would
  // give, and copying must keep that difference.
  Table().AddNumberingListToParagraph(*Table().Paragraphs()->GetItem(1),
                                      TdxParagraph::NumberingListIndexNoNumberingList, 0);
  auto& target = *static_cast<TdxPieceTable*>(Target.MainPieceTable());
  const int32_t lists = Target.NumberingLists()->Count();
  // Copied in reverse order. Each new manager starts at the beginning of the target, so paragraph
  // 0 is put in front of the copy of paragraph 1 and the source order comes out again.
  for (int32_t i : {1, 0}) {
    TdxCustomDocumentModelCopyManager manager(&Table(), &target);
    Table().Paragraphs()->GetItem(i)->Copy(manager);
  }
  // Two copies and the paragraph the empty target already had.
  ASSERT_EQ(target.Paragraphs()->Count(), 3);
  const TdxParagraph& copy = *target.Paragraphs()->GetItem(0);
  EXPECT_EQ(copy.ParagraphStyle()->StyleName(), u"Heading");
  EXPECT_EQ(copy.ParagraphProperties()->LeftIndent(), 360);
  ASSERT_EQ(copy.GetOwnTabs()->Count(), 1);
  EXPECT_EQ(copy.GetOwnTabs()->GetItem(0).Position(), 1440);
  // Only checked to be a real list: the index counts the target's lists and need not be the
  // source's 2. The level, 1, is carried over as it is.
  ASSERT_GE(copy.NumberingListIndex(), 0);
  EXPECT_EQ(copy.GetListLevelIndex(), 1);
  EXPECT_EQ(Target.NumberingLists()->Count(), lists + 1);  // no equal list was there to reuse
  // The paragraph that had its style's list switched off keeps that.
  EXPECT_EQ(target.Paragraphs()->GetItem(1)->NumberingListIndex(),
            TdxParagraph::NumberingListIndexNoNumberingList);
  ExpectConsistent(target);
}

}  // namespace

namespace {

TEST(TdxCustomMark, KeepsItsOwnPositionAndFollowsARunInsertedBeforeIt) {
  TdxDocumentModel model;
  TdxSimplePieceTable& table = *model.MainPieceTable();
  table.InsertText(0, u"abcd");
  int32_t data = 7;
  TdxDocumentModelPosition start = TdxDocumentModelPosition::LogPositionToModelPosition(&table, 2);
  TdxCustomMark mark(start, &data);
  start.SetLogPosition(0);  // the mark holds a copy
  // The notification is sent by hand and no text is inserted. A run of length 3 before the mark
  // moves it from 2 to 2 + 3 = 5.
  mark.OnRunInserted(&table, 0, 3, 1);
  EXPECT_EQ(mark.Position()->LogPosition(), 5);
  EXPECT_TRUE(mark.PositionChanged());
  // Compared by address: the mark hands back the caller's pointer and makes no copy of the data.
  EXPECT_EQ(mark.UserData(), &data);
  // A request that no handler has answered carries this largest value, which no real section index
  // reaches.
  EXPECT_EQ(TdxRequestSectionIndexEventArgs().SectionIndex(), INT32_MAX);
}

// Answers one replacement per question and records what it was asked to apply.
class TRecordingAutoCorrectService : public IdxAutoCorrectService {
 public:
  // The replacement is filled in even when the info is null, so applying a null info by mistake
  // would show up in Applied.
  TdxAutoCorrectInfo CalculateAutoCorrectInfo() override {
    ++Asked;
    TdxAutoCorrectInfo info;
    info.IsNull = !Answer;
    info.ReplaceWith = String(u"the");
    return info;
  }
  void ApplyAutoCorrectInfo(const TdxAutoCorrectInfo& AInfo) override {
    // Throws if the replacement holds something other than text, so a changed type fails the test
    // instead of being missed.
    Applied.push_back(std::get<String>(AInfo.ReplaceWith));
  }
  bool Answer = true;
  int Asked = 0;
  std::vector<String> Applied;
};

TEST_F(TdxDocumentModelOperationsTest, AnUpdateThatReportsAutoCorrectAsksTheService) {
  Source.PerformAutoCorrect();  // no service: nothing to ask
  // The test keeps its own share of the service, so it can read the counters and change the answer
  // after registering it.
  auto service = std::make_shared<TRecordingAutoCorrectService>();
  Source.AddService<IdxAutoCorrectService>(service);
  Source.RunInUpdate([&] { Table().InsertText(0, u"teh "); });
  EXPECT_EQ(service->Asked, 0);  // an ordinary edit asks nothing
  // The action is only noted during the edit; the service is asked when the update ends, which is
  // why the checks come after RunInUpdate.
  Source.RunInUpdate(
      [&] { Table().ApplyChangesCore({TdxDocumentModelChangeAction::ApplyAutoCorrect}, 0, 0); });
  EXPECT_EQ(service->Asked, 1);
  EXPECT_EQ(service->Applied, (std::vector<String>{u"the"}));
  service->Answer = false;  // a null info is not applied
  Source.PerformAutoCorrect();
  EXPECT_EQ(service->Asked, 2);
  EXPECT_EQ(service->Applied.size(), 1u);
}

TEST_F(TdxDocumentModelOperationsTest, VariablesAreCalculatedByTheirHandlers) {
  TdxCalculateDocumentVariableEventArgs args;
  args.VariableName = u"Customer";
  EXPECT_FALSE(Source.RaiseCalculateDocumentVariable(args));  // nobody listens
  Source.Variables()->CalculateDocumentVariable.Subscribe([](TdxCalculateDocumentVariableEventArgs& AArgs) {
    // Returning without setting Handled leaves the request unanswered, so the last call below
    // gives false although a handler is subscribed.
    if (AArgs.VariableName != u"Customer") return;
    AArgs.Value = platform::Variant(String(u"Ann"));
    AArgs.Handled = true;
  });
  EXPECT_TRUE(Source.RaiseCalculateDocumentVariable(args));
  EXPECT_EQ(args.Value.AsString(), u"Ann");
  TdxCalculateDocumentVariableEventArgs other;
  other.VariableName = u"Other";
  EXPECT_FALSE(Source.RaiseCalculateDocumentVariable(other));
}

TEST_F(TdxDocumentModelOperationsTest, CounterCalculatorsNeedAList) {
  TdxAbstractNumberingList* list = Source.AbstractNumberingLists()->GetItem(0);
  // The calculator works on the very list it was given, not on a copy of it, so a null list is
  // refused at once.
  EXPECT_EQ(Source.CreateNumberingListCountersCalculator(list)->List(), list);
  EXPECT_THROW(Source.CreateNumberingListCountersCalculator(nullptr), EdxRichEditException);
}

TEST_F(TdxDocumentModelOperationsTest, TheEmptyParagraphClosingACellAfterANestedTableIsSpecial) {
  Table().InsertPlainText(0, u"a\rb\rc");  // a table is always followed by a paragraph
  // Makes one row of two cells, "a" in the first and "b" in the second; "c" stays behind as the
  // paragraph after the table.
  TdxTable* outer = Table().ConvertParagraphsToTable(0, 1, 2);
  // The first cell: paragraphs 0 to 2, the middle one a nested table of its own.
  Table().InsertParagraph(Table().Paragraphs()->GetItem(0)->LogPosition() + 1);
  // Both insertions go in just after "a", before its mark, so the first cell becomes "a", empty,
  // empty. Paragraph 1 is then turned into the nested table and paragraph 2 closes the cell.
  Table().InsertParagraph(Table().Paragraphs()->GetItem(0)->LogPosition() + 1);
  Table().ConvertParagraphsToTable(1, 1, 1);
  TdxTableCell* cell = outer->FirstRow()->FirstCell();
  ASSERT_EQ(cell->EndParagraphIndex(), 2);
  TdxParagraph& closing = *Table().Paragraphs()->GetItem(2);
  EXPECT_FALSE(Source.IsSpecialEmptyParagraphAfterInnerTable(closing, cell));  // not laid out yet
  // Stands in for a layout pass. The check compares against the paragraph's recorded start run, so
  // before this line even the right paragraph is not recognised.
  closing.BoxCollection().SetParagraphStartRunIndex(closing.FirstRunIndex());
  EXPECT_TRUE(Source.IsSpecialEmptyParagraphAfterInnerTable(closing, cell));
  EXPECT_FALSE(Source.IsSpecialEmptyParagraphAfterInnerTable(closing, nullptr));
  TdxParagraph& first = *Table().Paragraphs()->GetItem(0);
  // Given the same layout mark as the closing paragraph, so the missing mark cannot be the reason
  // for the false result.
  first.BoxCollection().SetParagraphStartRunIndex(first.FirstRunIndex());
  EXPECT_FALSE(Source.IsSpecialEmptyParagraphAfterInnerTable(first, cell));  // not the cell's end
}

TEST_F(TdxDocumentModelOperationsTest, ABoxIsDrawnWithItsShapesRotationUnlessItsTextIsEdited) {
  Table().InsertText(0, u"ab");
  TdxFloatingObjectAnchorRun* anchor = Table().InsertFloatingObjectAnchor(1);
  // Angles are kept in 60000ths of a degree: 90 * 60000 = 5400000 here, which the call in degrees
  // turns back into 90.
  anchor->Shape()->SetRotation(90 * 60000);
  TdxFloatingObjectBox box;
  box.SetPieceTable(&Table());
  // The box reaches its shape through the run index of its start position, so it must point at the
  // anchor's run and not at the text before it.
  box.SetStartPos(TdxFormatterPosition(anchor->GetRunIndex(), 0, 0));
  EXPECT_EQ(Source.GetBoxEffectiveRotationAngle(box), 90 * 60000);
  EXPECT_FLOAT_EQ(Source.GetBoxEffectiveRotationAngleInDegrees(box), 90.0f);
  EXPECT_EQ(Source.GetBoxEffectiveRotationAngle(TdxTextBox()), 0);  // not a floating object

  auto textBox = std::make_unique<TdxTextBoxContentType>(&Source);
  // Taken before ownership passes to the anchor's content; the piece table itself does not move,
  // so the pointer stays good for the switch below.
  TdxSimplePieceTable* inner = static_cast<TdxSimplePieceTable*>(textBox->PieceTable());
  anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(textBox)));
  EXPECT_EQ(Source.GetBoxEffectiveRotationAngle(box), 90 * 60000);
  // Having text is not enough to drop the rotation, as the check before shows. It becomes 0 only
  // once that text is the active piece table.
  Source.SetActivePieceTable(inner);
  EXPECT_EQ(Source.GetBoxEffectiveRotationAngle(box), 0);
}

// Records, in order, the load bracket and the piece tables whose updaters it is asked to run;
// an updater can be told to fail.
class TRecordingFieldCalculator : public IdxFieldCalculatorService {
 public:
  class TUpdater : public IdxFieldUpdater {
   public:
    TUpdater(TRecordingFieldCalculator& AOwner, TdxSimplePieceTable& ATable)
        : FOwner(AOwner), FTable(ATable) {}
    int32_t UpdateFields(TdxUpdateFieldOperationType AUpdateType) override {
      // The table is recorded before the possible throw, so the log also shows the part whose
      // update failed.
      FOwner.Tables.push_back(&FTable);
      FOwner.Types.push_back(AUpdateType);
      // Options is set only between begin and end, so the wording of the entry tells whether the
      // part was updated inside the load bracket.
      FOwner.Log.push_back(FOwner.Options == nullptr ? "update" : "update with options");
      if (FOwner.FailOn == &FTable) throw std::runtime_error("update failed");
      return 0;
    }
    int32_t UpdateFields(const std::vector<TdxField*>&, TdxField*, TdxUpdateFieldOperationType) override {
      return 0;
    }
    int32_t UpdateField(TdxField*, TdxUpdateFieldOperationType) override { return 0; }

   private:
    TRecordingFieldCalculator& FOwner;
    TdxSimplePieceTable& FTable;
  };

  std::unique_ptr<IdxFieldUpdater> CreateFieldUpdater(TdxSimplePieceTable& ATable) override {
    return std::make_unique<TUpdater>(*this, ATable);
  }
  TdxCalculateFieldResult CalculateField(TdxSimplePieceTable&, const TdxField&, TdxUpdateFieldOperationType,
                                         TdxMailMergeDataMode) override {
    return {};
  }
  void BeginUpdateFieldsOnLoad(const TdxFieldUpdateOnLoadOptions* AOptions) override {
    // Keeps the caller's pointer without copying the options; it is good only until
    // EndUpdateFieldsOnLoad clears it.
    Options = AOptions;
    Log.push_back("begin");
  }
  void EndUpdateFieldsOnLoad() override {
    Options = nullptr;
    Log.push_back("end");
  }
  void UpdateFields(TdxSimplePieceTable&, const std::vector<TdxField*>&, TdxField*,
                    TdxUpdateFieldOperationType) override {}
  std::vector<TdxSimplePieceTable*> Tables;
  std::vector<TdxUpdateFieldOperationType> Types;
  std::vector<std::string> Log;
  const TdxFieldUpdateOnLoadOptions* Options = nullptr;
  TdxSimplePieceTable* FailOn = nullptr;
};

TEST_F(TdxDocumentModelOperationsTest, UpdatingFieldsReachesEveryPartInOneUpdate) {
  Source.UpdateFields(TdxUpdateFieldOperationType::Normal, nullptr);  // no field engine: nothing
  auto calculator = std::make_shared<TRecordingFieldCalculator>();
  Source.AddService<IdxFieldCalculatorService>(calculator);
  // Adds a second part, so an update that covered only the main text would be noticed. The order
  // is checked too: the main part first, then the header.
  Source.GetSection(0)->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  int updates = 0;
  // Subscribed after the header is added, so that change is not counted and the total of 1 belongs
  // to the field update alone.
  Source.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs&) { ++updates; });
  Source.UpdateFields(TdxUpdateFieldOperationType::Normal, nullptr);
  const auto* header = Source.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  EXPECT_EQ(calculator->Tables,
            (std::vector<TdxSimplePieceTable*>{Source.MainPieceTable(),
                                               static_cast<TdxSimplePieceTable*>(header->PieceTable())}));
  EXPECT_EQ(calculator->Types.front(), TdxUpdateFieldOperationType::Normal);
  EXPECT_EQ(updates, 1);
  // Only a load is bracketed: the other updates consult no on-load options.
  EXPECT_EQ(calculator->Log, (std::vector<std::string>{"update", "update"}));
}

// The on-load options are handed to the engine once for the whole pass over the parts, not with
// each part, and taken back at its end, also when a part's update fails.
TEST_F(TdxDocumentModelOperationsTest, ALoadUpdateBracketsEveryPartWithTheOnLoadOptions) {
  auto calculator = std::make_shared<TRecordingFieldCalculator>();
  Source.AddService<IdxFieldCalculatorService>(calculator);
  Source.GetSection(0)->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  const TdxFieldUpdateOnLoadOptions options(true, true);
  Source.UpdateFields(TdxUpdateFieldOperationType::Load, &options);
  EXPECT_EQ(calculator->Log,
            (std::vector<std::string>{"begin", "update with options", "update with options", "end"}));
  EXPECT_EQ(calculator->Options, nullptr);

  calculator->Log.clear();
  // The main part is the first one updated, so its failure ends the pass before the header: one
  // update entry in place of two, yet "end" still follows.
  calculator->FailOn = Source.MainPieceTable();
  EXPECT_THROW(Source.UpdateFields(TdxUpdateFieldOperationType::Load, &options), std::runtime_error);
  EXPECT_EQ(calculator->Log, (std::vector<std::string>{"begin", "update with options", "end"}));
  EXPECT_EQ(calculator->Options, nullptr);
  EXPECT_FALSE(Source.IsUpdateLocked());  // the document's update is closed too
}

}  // namespace
