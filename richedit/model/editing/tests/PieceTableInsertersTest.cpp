/*
 * Checks the insertion of runs that carry more than plain text: layout-dependent text, field
 * symbols, note numbers, section marks and floating object anchors. The tests look at how such
 * runs stay apart from their neighbours, what they copy from the formatting handed to them, and
 * what undo and redo bring back. The last test follows a record, shared by the whole document, of
 * the anchor inserted last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "richedit/model/document/FieldResultFormatting.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/PieceTableInserters.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// A formatting that only carries its switches, as the field subsystem's kinds do.
class TdxTestResultFormatting : public TdxFieldResultFormatting {
 public:
  explicit TdxTestResultFormatting(const String& ANumeric)
      : TdxFieldResultFormatting(ANumeric, {u"Arabic"}) {}
  bool RecalculateOnSecondaryFormatting() const override { return false; }
  std::unique_ptr<TdxFieldResultFormatting> Clone() const override {
    return std::make_unique<TdxTestResultFormatting>(*this);
  }
};

class TdxPieceTableInsertersTest : public ::testing::Test {
 protected:
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // Runs the body in a history transaction inside an update, so the transaction is closed before
  // the update ends. Both layers return decltype(auto), which hands the body's result, such as a
  // run pointer or an index, through unchanged.
  template <typename TBody>
  decltype(auto) InUpdate(TBody&& ABody) {
    return Model.RunInUpdate(
        [&]() -> decltype(auto) { return TdxHistoryTransaction::Run(Model.History(), ABody); });
  }
  // The note formattings are registered for the whole process and not for one model, so they would
  // otherwise stay in place for the tests that follow.
  void TearDown() override { TdxNoteNumberFormattings::Unregister(); }
  TdxDocumentModel Model;
};

TEST_F(TdxPieceTableInsertersTest, TypingBehindALayoutDependentRunStartsANewRun) {
  Table().InsertText(0, u"ab");
  TdxTestResultFormatting page(u"0");
  TdxLayoutDependentTextRun* run =
      InUpdate([&] { return Table().InsertLayoutDependentTextRun(0, 2, &page); });
  EXPECT_TRUE(run->RowProcessingFlags().Contains(TdxRowProcessingFlag::ProcessLayoutDependentText));
  ASSERT_NE(run->FieldResultFormatting(), nullptr);
  EXPECT_NE(run->FieldResultFormatting(), &page);  // the run owns a copy
  // The inserted run takes one position, 2, so typing behind it starts at 3. "cd" may not join
  // that run and opens a new one; "e" at 5 then joins "cd". Both insertions share one undo step.
  Table().InsertText(3, u"cd");
  Table().InsertText(5, u"e");  // behind ordinary text typing still lengthens the run
  EXPECT_EQ(RunTexts(Table()), "ab|#|cde|\xC2\xB6");
  ExpectConsistent(Table());
  Model.Undo();  // the typed text is one step
  EXPECT_EQ(RunTexts(Table()), "ab|#|\xC2\xB6");
  Model.Undo();
  EXPECT_EQ(RunTexts(Table()), "ab|\xC2\xB6");
}

TEST_F(TdxPieceTableInsertersTest, EachFieldSymbolIsARunOfItsOwn) {
  Table().InsertFieldSymbolResult(0, u'x');
  // The second symbol goes directly behind the first, where ordinary typing would lengthen the
  // run. Here it gets a run and an undo step of its own, so one Undo removes only the "y".
  Table().InsertFieldSymbolResult(1, u'y');
  EXPECT_EQ(RunTexts(Table()), "x|y|\xC2\xB6");
  for (int32_t i : {0, 1}) {
    auto* symbol = dynamic_cast<TdxFieldSymbolRun*>(Table().Runs()->GetItem(i));
    ASSERT_NE(symbol, nullptr) << i;
    EXPECT_TRUE(symbol->IsFieldSymbolRun());
  }
  Model.Undo();
  EXPECT_EQ(RunTexts(Table()), "x|\xC2\xB6");
  EXPECT_THROW_MESSAGE(Table().InsertFieldSymbolResult(5, u'z'), EdxRichEditException,
                       u"'5' is not a valid value for 'logPosition'");
}

TEST_F(TdxPieceTableInsertersTest, NoteRunsKeepTheirIndexAndACopyOfTheSharedFormatting) {
  struct Case {
    const char* Name;
    std::function<TdxFootNoteRunBase*(TdxPieceTable&, int32_t)> Insert;
    // Held as a function because the table is built before anything is registered. Each call
    // returns the formatting that is registered at that moment.
    std::function<const TdxFieldResultFormatting*()> Shared;
  };
  const std::vector<Case> cases = {
      {"footnote",
       [](TdxPieceTable& T, int32_t I) -> TdxFootNoteRunBase* { return T.InsertFootNoteRun(0, 1, I); },
       TdxNoteNumberFormattings::FootNote},
      {"endnote",
       [](TdxPieceTable& T, int32_t I) -> TdxFootNoteRunBase* { return T.InsertEndNoteRun(0, 1, I); },
       TdxNoteNumberFormattings::EndNote},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.InsertText(0, u"ab");
    // The two kinds get different switches, so a note that took the formatting of the other kind
    // would fail the comparison below.
    TdxNoteNumberFormattings::Register(std::make_unique<TdxTestResultFormatting>(u"1"),
                                       std::make_unique<TdxTestResultFormatting>(u"i"));
    TdxFootNoteRunBase* run = model.RunInUpdate(
        [&] { return TdxHistoryTransaction::Run(model.History(), [&] { return c.Insert(table, 3); }); });
    EXPECT_EQ(RunTexts(table), "a|#|b|\xC2\xB6");
    EXPECT_EQ(run->NoteIndex(), 3);
    ASSERT_NE(run->FieldResultFormatting(), nullptr);
    EXPECT_NE(run->FieldResultFormatting(), c.Shared());
    // Copied by value before the formattings are registered anew, since the shared object it is
    // read from is then replaced.
    const std::optional<String> numeric = c.Shared()->NumericFormatting();
    EXPECT_EQ(run->FieldResultFormatting()->NumericFormatting(), numeric);
    // A later change of the shared formatting does not reach the recorded insertion.
    TdxNoteNumberFormattings::Register(std::make_unique<TdxTestResultFormatting>(u"X"),
                                       std::make_unique<TdxTestResultFormatting>(u"X"));
    model.Undo();
    EXPECT_EQ(RunTexts(table), "ab|\xC2\xB6");
    model.Redo();
    // The run is looked up again at index 1, behind "a", because the pointer from the first
    // insertion should not be relied on after an undo.
    auto* again = dynamic_cast<TdxFootNoteRunBase*>(table.Runs()->GetItem(1));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->NoteIndex(), 3);
    EXPECT_EQ(again->FieldResultFormatting()->NumericFormatting(), numeric);
    ExpectConsistent(table);
  }
}

TEST_F(TdxPieceTableInsertersTest, LayoutDependentRunsAreNeverMergedOrSplit) {
  Table().InsertText(0, u"ab");
  // No formatting is passed, which the insertion accepts. The runs are now "a", the inserted one,
  // "b" and the mark, so run 2 is plain text that follows directly.
  TdxLayoutDependentTextRun* run =
      InUpdate([&] { return Table().InsertLayoutDependentTextRun(0, 1, nullptr); });
  EXPECT_FALSE(run->CanJoinWith(Table().Runs()->GetItem(2)));
  EXPECT_THROW_MESSAGE(run->CreateRun(run->Paragraph(), 0, 1), EdxRichEditException,
                       u"An internal error occurred");
  // CanMerge answers no, and calling Merge in spite of that is treated as an internal error, so
  // callers have to ask first.
  TdxFootNoteRunInserter inserter(&Table());
  EXPECT_FALSE(inserter.CanMerge(2));
  EXPECT_THROW_MESSAGE(inserter.Merge(2, 0), EdxRichEditException, u"An internal error occurred");
}

TEST_F(TdxPieceTableInsertersTest, ASectionMarkEndsTheParagraphAsASectionRun) {
  Table().InsertText(0, u"abcd");
  // Writes only the mark and ends the paragraph there; the section itself is not split. The runs
  // are "ab", the section mark, "cd" and the final mark, so the returned run index is 1, and the
  // one section grows to paragraphs 0-1.
  const int32_t mark = InUpdate([&] { return Table().InsertSectionParagraphCore(0, 2); });
  ASSERT_EQ(Table().Paragraphs()->Count(), 2);
  EXPECT_EQ(mark, 1);
  EXPECT_NE(dynamic_cast<TdxSectionRun*>(Table().Runs()->GetItem(mark)), nullptr);
  EXPECT_EQ(Table().TextBuffer().GetChar(Table().Runs()->GetItem(mark)->StartIndex()),
            TdxSimplePieceTable::SectionMark);
  EXPECT_EQ(Model.Sections()->GetItem(0)->LastParagraphIndex(), 1);
  ExpectConsistent(Table());
  Model.Undo();
  EXPECT_EQ(Table().Paragraphs()->Count(), 1);
  EXPECT_EQ(RunTexts(Table()), "abcd|\xC2\xB6");
  EXPECT_EQ(Model.Sections()->GetItem(0)->LastParagraphIndex(), 0);
}

}  // namespace

// The document's record of the anchor inserted last names the new run after each insertion,
// nothing once an undo takes the run out, and the same run again after the redo; asked for
// another piece table it starts afresh, and the next edit ends it.
TEST_F(TdxPieceTableInsertersTest, TheLastInsertedAnchorRecordFollowsInsertionUndoAndRedo) {
  Table().InsertText(0, u"abcd");
  TdxFloatingObjectAnchorRun* first = Table().InsertFloatingObjectAnchor(1);
  // There is one record per document, so the piece table's own accessor returns the same object.
  // The reference is kept to watch the record change with the edits below.
  TdxLastInsertedFloatingObjectAnchorRunInfo& info =
      Model.GetLastInsertedFloatingObjectAnchorRunInfo(&Table());
  EXPECT_EQ(&Table().LastInsertedFloatingObjectAnchorRunInfo(), &info);
  EXPECT_EQ(info.PieceTable(), &Table());
  EXPECT_EQ(info.AnchorRun(), first);
  EXPECT_EQ(info.RunIndex(), first->GetRunIndex());
  EXPECT_NE(info.HistoryItem(), nullptr);

  // The first anchor already takes position 1, so position 4 lies between "c" and "d".
  TdxFloatingObjectAnchorRun* second = Table().InsertFloatingObjectAnchor(4);
  ASSERT_NE(second, first);
  EXPECT_EQ(info.AnchorRun(), second);
  // The index is -1 when no run is recorded, so it is checked before it is used to look up a run.
  ASSERT_GE(info.RunIndex(), 0);
  EXPECT_EQ(Table().Runs()->GetItem(info.RunIndex()), second);
  EXPECT_EQ(Table().GetRunLogPosition(second), 4);

  Model.History()->Undo();
  EXPECT_EQ(info.Run(), nullptr);
  EXPECT_EQ(info.RunIndex(), -1);
  EXPECT_EQ(info.HistoryItem(), nullptr);
  Model.History()->Redo();
  TdxLastInsertedFloatingObjectAnchorRunInfo& again = Table().LastInsertedFloatingObjectAnchorRunInfo();
  EXPECT_EQ(again.AnchorRun(), second);  // the undone run object comes back
  ASSERT_GE(again.RunIndex(), 0);
  EXPECT_EQ(Table().Runs()->GetItem(again.RunIndex()), second);

  Model.GetSection(0)->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto* header = static_cast<TdxPieceTable*>(
      Model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  TdxLastInsertedFloatingObjectAnchorRunInfo& other =
      Model.GetLastInsertedFloatingObjectAnchorRunInfo(header);
  EXPECT_EQ(other.PieceTable(), header);
  EXPECT_EQ(other.Run(), nullptr);
  TdxFloatingObjectAnchorRun* inHeader = header->InsertFloatingObjectAnchor(0);
  EXPECT_EQ(header->LastInsertedFloatingObjectAnchorRunInfo().AnchorRun(), inHeader);
  // Asking on behalf of the main text moves the record away from the header, so the header's
  // anchor is forgotten although it is still in the document.
  EXPECT_EQ(Table().LastInsertedFloatingObjectAnchorRunInfo().Run(), nullptr);

  // The query above emptied the record. A new anchor fills it again, so that the typed text is
  // what ends it.
  header->InsertFloatingObjectAnchor(1);
  header->InsertText(0, u"x");
  EXPECT_EQ(header->LastInsertedFloatingObjectAnchorRunInfo().Run(), nullptr);
}
