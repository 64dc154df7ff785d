#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Random edits of a document with sections, tables and bookmarks: ranges copied out into a new
// document and pasted back at another place (tables rebuilt, nested ones where the paste lands in
// a cell), ranges deleted across paragraphs, sections and tables, text typed, tables made and
// section breaks inserted, with undo and redo between them. After every step the runs, the
// tables and the sections are consistent and every bookmark lies in the text; every undo step
// comes back to the state it had; a copy leaves its source's history untouched.
class TdxCopyPasteRandomEditRun {
 public:
  explicit TdxCopyPasteRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    FillParagraphs(Model, 12);
    Main().ConvertParagraphsToTable(2, 2, 2);
    Model.InsertSection(Main().Paragraphs()->GetItem(8)->LogPosition() + 1);
    Model.GetSection(0)->Margins()->SetLeft(2000);
    Main().CreateBookmark(1, 5, u"first");
    Main().CreateBookmark(Main().Paragraphs()->GetItem(9)->LogPosition(), 3, u"second");
    Model.History()->Clear();
    FStates.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        Model, FStates, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

  TdxDocumentModel Model;
  int32_t Pastes = 0;
  int32_t PastedTables = 0;
  int32_t JoinedSections = 0;

 private:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  int32_t End() { return Main().DocumentEndLogPosition(); }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 12) {
      if (Model.History()->CanUndo()) Model.Undo();
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    if (kind < 22) {
      if (Model.History()->CanRedo()) Model.Redo();
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    // Keep the document from growing without bound: pastes double ranges.
    const bool large = End() > 600;
    const int32_t before = Model.History()->CurrentIndex();
    if (kind < 45 && !large)
      CopyAndPaste();
    else if (kind < 75 || large)
      DeleteRange();
    else if (kind < 85)
      Main().InsertText(Pick(0, End()), u"xy");
    else if (kind < 92)
      MakeTable();
    else
      Model.InsertSection(Pick(0, End()));
    RecordUndoStepState(Model, FStates, before, Snapshot());
  }

  void CopyAndPaste() {
    const int32_t start = Pick(0, End());
    const int32_t length = Pick(1, std::min(60, End() - start + 1));
    TdxDocumentModel copy;
    const int32_t sourceSteps = Model.History()->Count();
    const std::string sourceBefore = Snapshot();
    {
      TdxDocumentModelCopyManager manager(&Main(), static_cast<TdxPieceTable*>(copy.MainPieceTable()),
                                          TdxParagraphNumerationCopyOptions::CopyAlways);
      TdxCopySectionOperation operation(&manager);
      operation.Execute(start, length, false);
    }
    ASSERT_EQ(Model.History()->Count(), sourceSteps) << "a copy added to its source's history";
    ASSERT_EQ(Snapshot(), sourceBefore) << "a copy changed its source";
    ExpectConsistent(*copy.MainPieceTable());
    ExpectTablesConsistent(*static_cast<TdxPieceTable*>(copy.MainPieceTable()));
    PastedTables += static_cast<TdxPieceTable*>(copy.MainPieceTable())->Tables()->Count();
    TdxPieceTableInsertContentConvertedToDocumentModelCommand command(&Main(), &copy, Pick(0, End()), false);
    command.Execute();
    ++Pastes;
  }

  void DeleteRange() {
    const int32_t start = Pick(0, End());
    const int32_t length = Pick(1, std::min(40, End() - start + 1));
    const int32_t sections = Model.Sections()->Count();
    Main().DeleteContent(start, length, Pick(0, 4) == 0);
    if (Model.Sections()->Count() < sections) ++JoinedSections;
  }

  // A table over paragraphs outside tables; refusals change nothing.
  void MakeTable() {
    const int32_t first = Pick(0, Main().Paragraphs()->Count() - 1);
    try {
      Main().ConvertParagraphsToTable(first, Pick(1, 2), Pick(1, 2));
    } catch (const EdxRichEditException&) {
    }
  }

  void CheckInvariants() {
    ExpectConsistent(Main());
    ExpectTablesConsistent(Main());
    const int32_t paragraphs = Main().Paragraphs()->Count();
    int32_t next = 0;
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i) {
      const TdxSection& section = *Model.GetSection(i);
      ASSERT_EQ(section.FirstParagraphIndex(), next) << "section " << i;
      ASSERT_GE(section.LastParagraphIndex(), section.FirstParagraphIndex()) << "section " << i;
      next = section.LastParagraphIndex() + 1;
    }
    ASSERT_EQ(next, paragraphs);
    const TdxBookmarkCollection& bookmarks = *Main().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i) {
      ASSERT_GE(bookmarks.GetItem(i)->Start(), 0);
      ASSERT_LE(bookmarks.GetItem(i)->Start(), bookmarks.GetItem(i)->End());
      ASSERT_LE(bookmarks.GetItem(i)->End(), End() + 1);
    }
  }

  std::string Snapshot() {
    std::string result = PlainText(Main()) + "#" + TablesText(Main()) + "#";
    for (int32_t i = 0; i < Model.Sections()->Count(); ++i)
      result += std::to_string(Model.GetSection(i)->LastParagraphIndex()) + "m" +
                std::to_string(Model.GetSection(i)->Margins()->Left()) + ",";
    const TdxBookmarkCollection& bookmarks = *Main().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i)
      result += "#" + platform::ToUtf8(bookmarks.GetItem(i)->Name()) + ":" +
                std::to_string(bookmarks.GetItem(i)->Start()) + "-" +
                std::to_string(bookmarks.GetItem(i)->End());
    return result;
  }

  std::mt19937 FRandom;
  std::vector<std::string> FStates;  // the state at each undo step, the first before any edit
};

}  // namespace

TEST(TdxCopyPasteRandomEdits, CopiesPastesAndDeletesFollowEveryUndo) {
  int32_t pastes = 0;
  int32_t tables = 0;
  int32_t joined = 0;
  ForEachRandomSeed({5u, 23u, 77u, 1009u}, [&](uint32_t ASeed) {
    TdxCopyPasteRandomEditRun run(ASeed);
    run.Run(150);
    if (::testing::Test::HasFatalFailure()) return;
    pastes += run.Pastes;
    tables += run.PastedTables;
    joined += run.JoinedSections;
  });
  if (::testing::Test::HasFatalFailure()) return;
  if (!RandomRunSeedsAreFixed()) return;  // other seeds need not reach the figures of the fixed ones
  // The runs must have pasted tables and joined sections, or they proved little.
  EXPECT_GT(pastes, 20);
  EXPECT_GT(tables, 3);
  EXPECT_GT(joined, 0);
}
