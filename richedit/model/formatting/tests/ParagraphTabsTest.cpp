/*
 * Checks that a paragraph's effective tab stops are its own stops laid over those of its style,
 * and that this holds through undo and redo. Stops are turned into short strings, so expected and
 * actual lists compare as text. Fixed tables cover the merge rules one by one. A seeded random run
 * then mixes edits with undo and redo, rebuilds the merge independently after a step, and compares
 * the document with the snapshot kept for that undo step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/tests/TabStopTestSupport.h"

namespace {

using Align = TdxRichEditTabAlignmentType;

// "position" per stop, with "c", "r" or "d" for a centred, right or decimal stop and "x" for a
// deleted one.
std::string Describe(const TdxTabFormattingInfo& ATabs) {
  std::string result;
  for (const TdxTabInfo& tab : ATabs.List()) {
    if (!result.empty()) result += ' ';
    result += std::to_string(tab.Position());
    // Indexed by the numeric value of the alignment, so the order of the entries must follow the
    // enum and the value must lie between 0 and 3.
    static const char* const kinds[] = {"", "c", "r", "d"};
    result += kinds[static_cast<int>(tab.Alignment())];
    if (tab.Deleted()) result += 'x';
  }
  return result;
}

class TdxParagraphTabsTest : public ::testing::Test {
 protected:
  void SetUp() override { Main().InsertPlainText(0, u"one\rtwo"); }
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  TdxSimpleParagraph& Paragraph(int32_t AIndex) { return *Main().Paragraphs()->GetItem(AIndex); }
  // The default style's stops. Both paragraphs of the fixture use this style, so a change here
  // shows in each of them.
  TdxTabProperties& StyleTabs() { return *Model.ParagraphStyles()->DefaultItem()->Tabs(); }

  TdxDocumentModel Model;
};

TEST_F(TdxParagraphTabsTest, OwnStopsAreMergedOverTheStyles) {
  const struct {
    std::vector<TdxTabInfo> Style;
    std::vector<TdxTabInfo> Own;
    std::string Effective;
  } cases[] = {
      {{Stop(100), Stop(200)}, {}, "100 200"},
      {{}, {Stop(250), Stop(50, Align::Right)}, "50r 250"},
      {{Stop(100), Stop(200)}, {Stop(150, Align::Decimal)}, "100 150d 200"},
      // An own stop at the style's position wins; an own deleted stop removes the style's.
      {{Stop(100), Stop(200)}, {Stop(100, Align::Center)}, "100c 200"},
      {{Stop(100), Stop(200)}, {Deleted(100), Stop(300)}, "200 300"},
      // A deleted stop with nothing under it is no stop.
      {{Stop(100)}, {Deleted(500)}, "100"},
  };
  // Each case overwrites both the style's and the paragraph's stops, so nothing carries over from
  // the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(TdxTabFormattingInfo(c.Own)));
    StyleTabs().SetTabs(TdxTabFormattingInfo(c.Style));
    Paragraph(0).SetOwnTabs(TdxTabFormattingInfo(c.Own));
    EXPECT_EQ(Describe(*Paragraph(0).GetTabs()), c.Effective);
    // The own stops are kept as set, deleted ones included; the other paragraph has only the style's.
    EXPECT_EQ(Describe(*Paragraph(0).GetOwnTabs()), Describe(TdxTabFormattingInfo(c.Own)));
    EXPECT_EQ(Describe(*Paragraph(1).GetTabs()), Describe(TdxTabFormattingInfo(c.Style)));
  }
}

TEST_F(TdxParagraphTabsTest, ARootStyleShowsNoDeletedStops) {
  // A root style has no parent whose stops a deleted one could remove, so 100 and 300 vanish from
  // the result and 200 remains.
  StyleTabs().SetTabs(TdxTabFormattingInfo({Deleted(100), Stop(200), Deleted(300)}));
  EXPECT_EQ(Describe(*Model.ParagraphStyles()->DefaultItem()->GetTabs()), "200");
  EXPECT_EQ(Describe(*Paragraph(0).GetTabs()), "200");
}

TEST_F(TdxParagraphTabsTest, SettingOwnStopsIsUndoable) {
  Model.History()->Clear();
  // Replacing no stops by no stops records nothing.
  Paragraph(1).SetOwnTabs(TdxTabFormattingInfo());
  EXPECT_FALSE(Model.History()->CanUndo());
  StyleTabs().SetTabs(TdxTabFormattingInfo({Stop(100)}));
  Paragraph(1).SetOwnTabs(TdxTabFormattingInfo({Stop(200)}));
  Paragraph(1).SetOwnTabs(TdxTabFormattingInfo({Deleted(100), Stop(300, Align::Center)}));
  // Effective stops after 0, 1, 2 and 3 recorded edits. The last is "300c" because the own deleted
  // stop at 100 removes the style's 100, and the own 200 was replaced.
  const std::vector<std::string> states = {"", "100", "100 200", "300c"};
  // Walks back from state 3 to state 1, checking before each undo; state 0 is checked after the
  // loop. The next loop redoes the same path forwards.
  for (size_t i = states.size() - 1; i > 0; --i) {
    EXPECT_EQ(Describe(*Paragraph(1).GetTabs()), states[i]);
    Model.Undo();
  }
  EXPECT_EQ(Describe(*Paragraph(1).GetTabs()), states[0]);
  for (size_t i = 1; i < states.size(); ++i) {
    Model.Redo();
    EXPECT_EQ(Describe(*Paragraph(1).GetTabs()), states[i]);
  }
  EXPECT_EQ(Describe(*Paragraph(0).GetTabs()), "100");
  // Splitting a paragraph gives both halves its own stops; undoing the split leaves one.
  Main().InsertParagraph(5);
  // Position 5 lies after the "t" of "two", so paragraph 1 becomes "t" and "wo". The assertion
  // stops the test before paragraph 2 is read if the split did not happen.
  ASSERT_EQ(Main().Paragraphs()->Count(), 3);
  for (int32_t i : {1, 2}) {
    EXPECT_EQ(Describe(*Paragraph(i).GetOwnTabs()), "100x 300c") << i;
    EXPECT_EQ(Describe(*Paragraph(i).GetTabs()), "300c") << i;
  }
  Model.Undo();
  ASSERT_EQ(Main().Paragraphs()->Count(), 2);
  EXPECT_EQ(Describe(*Paragraph(1).GetTabs()), "300c");
}

// Random own and style stops, style changes, paragraph splits and joins, with undo and redo
// between them. After every step each paragraph's effective stops must be sorted, unique, free of
// deleted stops and equal to its own stops laid over its style's; the state must equal the
// snapshot of its undo step; at the end everything is undone and redone.
class TdxParagraphTabsRandomEditRun {
 public:
  // Builds three paragraphs and a second style below the default one. The edits address the styles
  // as 0 and 1, so the collection must hold them in that order. The history is cleared before the
  // first snapshot, which makes entry 0 the state that undoing everything must reach.
  explicit TdxParagraphTabsRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    Main().InsertPlainText(0, u"ab\rcd\ref");
    auto child = std::make_unique<TdxParagraphStyle>(&FModel, u"Tabbed");
    child->SetParent(FModel.ParagraphStyles()->DefaultItem());
    FModel.ParagraphStyles()->Add(std::move(child));
    FModel.History()->Clear();
    FSnapshots.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        FModel, FSnapshots, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

 private:
  TdxSimplePieceTable& Main() { return *FModel.MainPieceTable(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  // Index into FSnapshots for the current state. The history's index is one lower, so an empty
  // history at -1 maps to entry 0.
  int32_t Step() const { return FModel.History()->CurrentIndex() + 1; }
  TdxSimpleParagraph& AnyParagraph() {
    return *Main().Paragraphs()->GetItem(Pick(0, Main().Paragraphs()->Count() - 1));
  }
  // Gives up to three stops at 100 to 600, with one in five deleted on average. The few positions
  // make own and style stops meet often, which is where the merge has something to decide.
  std::unique_ptr<TdxTabFormattingInfo> RandomTabs() {
    auto result = std::make_unique<TdxTabFormattingInfo>();
    for (int32_t i = Pick(0, 3); i > 0; --i)
      result->Add(TdxTabInfo(Pick(1, 6) * 100, static_cast<Align>(Pick(0, 3)), TdxRichEditTabLeaderType::None,
                             Pick(0, 4) == 0));
    return result;
  }

  // Of 100 draws, 12 undo, 10 redo, 33 set own stops, 15 set a style's stops, 10 switch the style,
  // 10 split a paragraph and 10 delete text. Undo and redo with nothing to do still compare the
  // state with its snapshot.
  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 12) {
      if (FModel.History()->CanUndo()) FModel.Undo();
      return ExpectSnapshotOfCurrentStep();
    }
    if (kind < 22) {
      if (FModel.History()->CanRedo()) FModel.Redo();
      return ExpectSnapshotOfCurrentStep();
    }
    // Taken before the edit, so the step number afterwards tells whether the edit was recorded.
    const int32_t before = Step();
    if (kind < 55) {
      AnyParagraph().SetOwnTabs(*RandomTabs());
    } else if (kind < 70) {
      FModel.ParagraphStyles()->GetItem(Pick(0, 1))->Tabs()->SetTabs(*RandomTabs());
    } else if (kind < 80) {
      TdxSimpleParagraph& paragraph = AnyParagraph();
      // Switches between the two styles: 0 becomes 1 and 1 becomes 0.
      paragraph.SetParagraphStyleIndex(1 - paragraph.ParagraphStyleIndex());
    } else if (kind < 90) {
      // The limit of 8 keeps the document small; at the limit this step does nothing.
      if (Main().Paragraphs()->Count() < 8) Main().InsertParagraph(Pick(0, Main().DocumentEndLogPosition()));
    } else {
      const int32_t end = Main().DocumentEndLogPosition();
      if (end > 0) {
        // Deletes one to three characters, starting before the document's end. A range that takes
        // in a paragraph mark joins two paragraphs.
        const int32_t from = Pick(0, end - 1);
        Main().DeleteContent(from, Pick(1, 3));
      }
    }
    const int32_t after = Step();
    ASSERT_LE(after, before + 1) << "an edit is one undo step";
    if (after == before + 1) {
      // A new edit discards the steps that could be redone, so their snapshots go too. With before
      // at 4 and ten snapshots, entries 0 to 4 stay and the new state becomes entry 5.
      FSnapshots.resize(static_cast<size_t>(before) + 1);
      FSnapshots.push_back(Snapshot());
    } else {
      // No step was recorded, for example because equal stops were set, so the document must not
      // have changed either.
      ExpectSnapshotOfCurrentStep();
    }
  }

  void ExpectSnapshotOfCurrentStep() {
    const size_t step = static_cast<size_t>(Step());
    // Guards the index below: an ASSERT returns from this function at once, where an EXPECT would
    // carry on and read past the end.
    ASSERT_LT(step, FSnapshots.size());
    EXPECT_EQ(Snapshot(), FSnapshots[step]);
  }

  void CheckInvariants() {
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      SCOPED_TRACE("paragraph " + std::to_string(i));
      const TdxSimpleParagraph& paragraph = *Main().Paragraphs()->GetItem(i);
      const std::unique_ptr<TdxTabFormattingInfo> effective = paragraph.GetTabs();
      for (int32_t t = 0; t < effective->Count(); ++t) {
        EXPECT_FALSE(effective->GetItem(t).Deleted());
        // Strictly less, so this checks both the order and that no position occurs twice.
        if (t > 0) {
          EXPECT_LT(effective->GetItem(t - 1).Position(), effective->GetItem(t).Position());
        }
      }
      // The reference is built without the merge under test. Keying by position lets an own stop
      // replace the style's at the same place, and iterating gives the stops in ascending order.
      std::map<int32_t, TdxTabInfo> expected;
      const std::unique_ptr<TdxTabFormattingInfo> inherited = paragraph.ParagraphStyle()->GetTabs();
      for (const TdxTabInfo& tab : inherited->List())
        if (!tab.Deleted()) expected[tab.Position()] = tab;
      // Own stops come second because they win. With 100 and 200 from the style, an own deleted
      // 100 and an own 300 leave 200 and 300.
      for (const TdxTabInfo& tab : paragraph.Tabs()->Info().List()) {
        if (tab.Deleted())
          expected.erase(tab.Position());
        else
          expected[tab.Position()] = tab;
      }
      TdxTabFormattingInfo reference;
      for (const auto& entry : expected) reference.Add(entry.second);
      EXPECT_EQ(Describe(*effective), Describe(reference));
    }
  }

  // Records the stored state: each style's own stops and, per paragraph, length, style index and
  // own stops, deleted ones included. Effective stops are left out, since they follow from these
  // and CheckInvariants() tests them.
  std::string Snapshot() {
    std::string result = "default " + Describe(FModel.ParagraphStyles()->GetItem(0)->Tabs()->Info()) +
                         " | child " + Describe(FModel.ParagraphStyles()->GetItem(1)->Tabs()->Info());
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      const TdxSimpleParagraph& paragraph = *Main().Paragraphs()->GetItem(i);
      result += " | " + std::to_string(paragraph.Length()) + "/" +
                std::to_string(paragraph.ParagraphStyleIndex()) + ": " + Describe(paragraph.Tabs()->Info());
    }
    return result;
  }

  // Seeded once and used for all choices, so adding or removing a Pick() call changes the rest of
  // a run.
  std::mt19937 FRandom;
  TdxDocumentModel FModel;
  std::vector<std::string> FSnapshots;  // the state after each undo step, from the empty history on
};

TEST(TdxParagraphTabsRandomEdit, EditsUndoAndRedoKeepTheEffectiveStops) {
  // Fixed seeds make a failing run repeatable. Each seed gets a new object with its own document,
  // history and snapshots.
  ForEachRandomSeed({3u, 17u, 451u}, [](uint32_t ASeed) { TdxParagraphTabsRandomEditRun(ASeed).Run(300); });
}

}  // namespace
