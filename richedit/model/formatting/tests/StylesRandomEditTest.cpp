/*
 * Plays random style edits against one document model and compares every result with a recorded
 * text form of the state. OneStep draws a number that selects undo, redo or an edit, and Edit uses
 * the same number to pick the kind of change. FSnapshots is indexed by the count of applied undo
 * steps, so undo and redo look up the entry they must return to, while a new step cuts the tail
 * and appends. CheckInvariants looks at the live model independently of the snapshots. All choices
 * come from one seeded generator, so adding or removing a draw changes every later edit of a run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"

namespace {

// Random edits of a document's styles: additions (with missing parents), deletions, parent, next
// and link changes, property changes, renames and paragraphs taking styles, with undo and redo
// between them. After every step the parent chains must be free of loops, nothing may refer to a
// deleted style, the cached effective formatting must equal a fresh merge, and the state must
// equal the snapshot of its undo step; at the end everything is undone and redone.
class TdxStyleRandomEditRun {
 public:
  // The body runs after all members are built, so entry 0 describes the new document before any
  // edit, when Step() is 0.
  explicit TdxStyleRandomEditRun(uint32_t ASeed) : FRandom(ASeed) { FSnapshots.push_back(Snapshot()); }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        FModel, FSnapshots, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

 private:
  TdxParagraphStyleCollection& Paragraphs() { return *FModel.ParagraphStyles(); }
  TdxCharacterStyleCollection& Characters() { return *FModel.CharacterStyles(); }
  TdxSimplePieceTable& Main() { return *FModel.MainPieceTable(); }
  // Both ends are included, and AFrom must not exceed ATo. A list must therefore hold something
  // before Pick(0, size - 1) is called for it.
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  // The number of steps applied, which is also the index of the matching entry in FSnapshots. An
  // empty history gives 0.
  int32_t Step() const { return FModel.History()->CurrentIndex() + 1; }

  // A style that is not deleted; none when AAllowNone and the dice say so.
  TdxParagraphStyle* LiveParagraphStyle(bool AAllowNone = false) {
    // One call in five gives no style. Without AAllowNone the test stops early and no number is
    // drawn.
    if (AAllowNone && Pick(0, 4) == 0) return nullptr;
    // This list cannot end up empty, because the default style refuses deletion and so stays live.
    std::vector<TdxParagraphStyle*> live;
    for (int32_t i = 0; i < Paragraphs().Count(); ++i)
      if (!Paragraphs().GetItem(i)->Deleted()) live.push_back(Paragraphs().GetItem(i));
    return live[static_cast<size_t>(Pick(0, static_cast<int32_t>(live.size()) - 1))];
  }
  TdxCharacterStyle* LiveCharacterStyle() {
    std::vector<TdxCharacterStyle*> live;
    for (int32_t i = 0; i < Characters().Count(); ++i)
      if (!Characters().GetItem(i)->Deleted()) live.push_back(Characters().GetItem(i));
    return live[static_cast<size_t>(Pick(0, static_cast<int32_t>(live.size()) - 1))];
  }
  // The counter also rises for names whose style is later undone, so no generated name comes twice
  // in a run.
  String NewName() { return u"S" + platform::FromUtf8(std::to_string(FNameCounter++)); }

  void OneStep() {
    // Of the hundred values, 0 to 9 undo, 10 to 17 redo and the rest edit. The first band in Edit
    // thus covers 18 to 29.
    const int32_t kind = Pick(0, 99);
    if (kind < 10) {
      // With nothing to undo the model stays as it is, and the comparison below still has to hold.
      if (FModel.History()->CanUndo()) FModel.Undo();
      return ExpectSnapshotOfCurrentStep();
    }
    if (kind < 18) {
      if (FModel.History()->CanRedo()) FModel.Redo();
      return ExpectSnapshotOfCurrentStep();
    }
    const int32_t before = Step();
    Edit(kind);
    const int32_t after = Step();
    ASSERT_LE(after, before + 1) << "an edit is one undo step";
    if (after == before + 1) {
      // A new step ends the redo branch, so its snapshots go first. With before at 3 and seven
      // entries, the resize keeps 0 to 3 and the push makes entry 4.
      FSnapshots.resize(static_cast<size_t>(before) + 1);
      FSnapshots.push_back(Snapshot());
    } else {
      // No step was recorded, as after a refused edit or a value that was already set, so the
      // state must still match the same entry. Redo entries stay in place.
      ExpectSnapshotOfCurrentStep();
    }
  }

  void Edit(int32_t AKind) {
    if (AKind < 30) {
      // A new style, sometimes under a new parent that is not in the collection yet.
      TdxParagraphStyle* parent = LiveParagraphStyle(true);
      std::unique_ptr<TdxParagraphStyle> missingParent;
      // In one case of four the chain is style, missing parent, live parent or none, and Add has
      // to bring in two styles at once.
      if (Pick(0, 3) == 0) missingParent = std::make_unique<TdxParagraphStyle>(&FModel, NewName(), parent);
      auto style = std::make_unique<TdxParagraphStyle>(&FModel, NewName(),
                                                       missingParent ? missingParent.get() : parent);
      // The collection holds the parent from the addition on, so the pointer must not delete it at
      // the end of this block. On an empty pointer release does nothing.
      missingParent.release();  // handed over with its child
      // A caller that formats the style before adding it brackets both into one step.
      FModel.RunInUpdate([&] {
        if (Pick(0, 1) == 0) style->ParagraphProperties()->SetLeftIndent(Pick(0, 5) * 100);
        Paragraphs().Add(std::move(style));
      });
    } else if (AKind < 40) {
      TdxParagraphStyle* style = LiveParagraphStyle();
      // Returning here leaves the history untouched, so OneStep then checks that the refusal
      // changed nothing.
      if (style == Paragraphs().DefaultItem()) {
        EXPECT_THROW(Paragraphs().Delete(style), platform::InvalidOperationException);
        return;
      }
      Paragraphs().Delete(style);
    } else if (AKind < 55) {
      TdxParagraphStyle* style = LiveParagraphStyle();
      // The candidate may be none, the style itself or one of its descendants, so both branches
      // below get exercised.
      TdxParagraphStyle* parent = LiveParagraphStyle(true);
      // IsParentValid has to predict what SetParent does: accept when it says yes, throw and keep
      // the old parent when it says no.
      if (style->IsParentValid(parent)) {
        style->SetParent(parent);
        EXPECT_EQ(style->Parent(), parent);
      } else {
        TdxParagraphStyle* old = style->Parent();
        EXPECT_THROW(style->SetParent(parent), platform::InvalidOperationException);
        EXPECT_EQ(style->Parent(), old);
      }
    } else if (AKind < 60) {
      LiveParagraphStyle()->SetNextParagraphStyle(LiveParagraphStyle(true));
    } else if (AKind < 70) {
      TdxParagraphStyle* style = LiveParagraphStyle();
      if (Pick(0, 1) == 0)
        style->ParagraphProperties()->SetLeftIndent(Pick(0, 5) * 100);
      else
        style->CharacterProperties()->SetFontBold(Pick(0, 1) == 1);
    } else if (AKind < 75) {
      LiveCharacterStyle()->CharacterProperties()->SetFontItalic(Pick(0, 1) == 1);
    } else if (AKind < 80) {
      // Either style may be linked already. Whatever the manager decides, CheckInvariants expects
      // the two ends of a link to name each other.
      FModel.StyleLinkManager()->CreateLink(LiveParagraphStyle(), LiveCharacterStyle());
    } else if (AKind < 84) {
      // With only three levels the calls soon repeat, so looking up an existing heading is covered
      // as well as creating one.
      Paragraphs().GetHeadingParagraphStyle(Pick(1, 3));
    } else if (AKind < 88) {
      LiveParagraphStyle()->SetStyleName(NewName());
    } else if (AKind < 91) {
      // No edit here inserts a paragraph, so the choice is among those the document started with.
      TdxSimpleParagraph* paragraph = Main().Paragraphs()->GetItem(Pick(0, Main().Paragraphs()->Count() - 1));
      paragraph->SetParagraphStyleIndex(Paragraphs().IndexOf(LiveParagraphStyle()));
    } else if (AKind < 93) {
      Characters().Add(std::make_unique<TdxCharacterStyle>(&FModel, NewName(), LiveCharacterStyle()));
    } else if (AKind < 95) {
      TdxCharacterStyle* style = LiveCharacterStyle();
      if (style == Characters().DefaultItem()) {
        EXPECT_THROW(Characters().Delete(style), platform::InvalidOperationException);
        return;
      }
      Characters().Delete(style);
    } else if (AKind < 97) {
      TdxTextRunBase* run = Main().Runs()->GetItem(Pick(0, Main().Runs()->Count() - 1));
      run->SetCharacterStyleIndex(Characters().IndexOf(LiveCharacterStyle()));
    } else {
      // Position 0 is valid for a text of any length, and the insertions give the run edits
      // something to work on.
      Main().InsertText(0, u"ab");
    }
  }

  void ExpectSnapshotOfCurrentStep() {
    const size_t step = static_cast<size_t>(Step());
    // Stops before the lookup when the history has more steps than there are snapshots, since the
    // index would be out of range.
    ASSERT_LT(step, FSnapshots.size());
    EXPECT_EQ(Snapshot(), FSnapshots[step]);
  }

  void CheckInvariants() {
    const int32_t count = Paragraphs().Count();
    for (int32_t i = 0; i < count; ++i) {
      const TdxParagraphStyle* style = Paragraphs().GetItem(i);
      int32_t depth = 0;
      // Among count styles a chain without a loop has at most count - 1 parents. The bound turns a
      // loop into a failure instead of an endless walk: with 4 styles, the fifth parent fails.
      // Deleted styles are walked too.
      for (const TdxStyleBase* p = style->Parent(); p != nullptr; p = p->Parent())
        ASSERT_LE(++depth, count) << "the parent chain of " << i << " loops";
      // What a deleted style still refers to is not checked beyond this point.
      if (style->Deleted()) continue;
      if (style->Parent()) {
        EXPECT_GE(Paragraphs().IndexOf(style->Parent()), 0);
        EXPECT_FALSE(style->Parent()->Deleted()) << "style " << i << " has a deleted parent";
      }
      if (style->NextParagraphStyle()) {
        EXPECT_FALSE(style->NextParagraphStyle()->Deleted());
      }
      if (TdxCharacterStyle* linked = style->LinkedStyle()) {
        EXPECT_EQ(linked->LinkedStyle(), style);
      }
    }
    EXPECT_FALSE(Paragraphs().DefaultItem()->Deleted());
    for (int32_t i = 0; i < Characters().Count(); ++i) {
      const TdxCharacterStyle* style = Characters().GetItem(i);
      int32_t depth = 0;
      for (const TdxStyleBase* p = style->Parent(); p != nullptr; p = p->Parent())
        ASSERT_LE(++depth, Characters().Count()) << "the parent chain of character style " << i << " loops";
      if (!style->Deleted() && style->Parent()) {
        EXPECT_FALSE(style->Parent()->Deleted());
      }
      // Unlike the parent check above, this one covers deleted character styles as well.
      if (TdxParagraphStyle* linked = style->LinkedStyle()) {
        EXPECT_EQ(linked->LinkedStyle(), style);
      }
    }
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) {
      const int32_t index = Main().Runs()->GetItem(i)->CharacterStyleIndex();
      // The range is asserted first because GetItem is called with this index next.
      ASSERT_TRUE(index >= 0 && index < Characters().Count());
      EXPECT_FALSE(Characters().GetItem(index)->Deleted()) << "run " << i << " uses a deleted style";
    }
    const TdxSimpleParagraphCollection& paragraphs = *Main().Paragraphs();
    for (int32_t i = 0; i < paragraphs.Count(); ++i) {
      TdxSimpleParagraph* paragraph = paragraphs.GetItem(i);
      const int32_t index = paragraph->ParagraphStyleIndex();
      ASSERT_TRUE(index >= 0 && index < count);
      EXPECT_FALSE(Paragraphs().GetItem(index)->Deleted()) << "paragraph " << i << " uses a deleted style";
      // The cached effective formatting equals a fresh merge.
      EXPECT_EQ(paragraph->LeftIndent(), paragraph->GetMergedParagraphProperties()->Info().LeftIndent());
      // The paragraph's last run stands for its character formatting. Bold is compared because
      // Edit changes it in paragraph styles, and italic is covered by Snapshot.
      TdxTextRunBase* mark = Main().Runs()->GetItem(paragraph->LastRunIndex());
      EXPECT_EQ(mark->FontBold(), mark->GetMergedCharacterProperties()->Info().FontBold());
    }
  }

  // Writes the state as four parts divided by bars: paragraph styles, character styles, runs,
  // paragraphs. A deleted style S4 under style 0, with no next or linked style, starts with "S4(x)
  // p0 n-1 l-1". Properties are written by their index, so undo must bring back the same index and
  // not just equal values.
  std::string Snapshot() {
    std::string result;
    // No style and a style outside the collection both read as -1; for parents, CheckInvariants
    // tells the two apart.
    auto indexOf = [this](const TdxStyleBase* AStyle) {
      return std::to_string(AStyle ? Paragraphs().IndexOf(AStyle) : -1);
    };
    for (int32_t i = 0; i < Paragraphs().Count(); ++i) {
      const TdxParagraphStyle* s = Paragraphs().GetItem(i);
      const TdxCharacterStyle* linked = s->LinkedStyle();
      result += platform::ToUtf8(s->StyleName()) + (s->Deleted() ? "(x)" : "") + " p" + indexOf(s->Parent()) +
                " n" + indexOf(s->NextParagraphStyle()) + " l" +
                std::to_string(linked ? Characters().IndexOf(linked) : -1) + " i" +
                std::to_string(s->ParagraphProperties()->Index()) + " c" +
                std::to_string(s->CharacterProperties()->Index()) + ";";
    }
    result += "|";
    for (int32_t i = 0; i < Characters().Count(); ++i) {
      const TdxCharacterStyle* s = Characters().GetItem(i);
      result += platform::ToUtf8(s->StyleName()) + (s->Deleted() ? "(x)" : "") + " p" +
                std::to_string(s->Parent() ? Characters().IndexOf(s->Parent()) : -1) + " c" +
                std::to_string(s->CharacterProperties()->Index()) + ";";
    }
    result += "|";
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) {
      TdxTextRunBase* run = Main().Runs()->GetItem(i);
      // FontItalic is the run's effective value, so a stale result after an undo shows up here
      // even when the style index is right.
      result += std::to_string(run->CharacterStyleIndex()) + ":" + std::to_string(run->FontItalic()) + ",";
    }
    result += "|";
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      TdxSimpleParagraph* paragraph = Main().Paragraphs()->GetItem(i);
      result += std::to_string(paragraph->ParagraphStyleIndex()) + ":" +
                std::to_string(paragraph->LeftIndent()) + ",";
    }
    return result;
  }

  std::mt19937 FRandom;
  TdxDocumentModel FModel{96, 96};
  // Holds more than Step() + 1 entries while there are steps to redo.
  std::vector<std::string> FSnapshots;  // the state after each undo step, from the empty history on
  int32_t FNameCounter = 0;
};

TEST(TdxStyleRandomEdit, EditsUndoAndRedoKeepTheStylesConsistent) {
  // Each seed gets a new object and so a new document and history. The seeds are fixed, which lets
  // a failing run be repeated.
  ForEachRandomSeed({1u, 7u, 2024u, 99u}, [](uint32_t ASeed) { TdxStyleRandomEditRun(ASeed).Run(400); });
}

}  // namespace
