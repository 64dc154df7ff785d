/*
 * Drives a document with floating objects through seeded random edits and checks that undo and
 * redo bring back each recorded state. RandomFloatingEdit makes one edit, CheckFloatingInvariants
 * tests the structure after it, and FloatingSnapshot turns the state into a string that can be
 * compared. The test keeps one snapshot per undo step, so the snapshot list and the history index
 * must move together. After the random run it walks the history down and up again against the same
 * list. Mouse drops use a hit tester with invented geometry in place of a real layout.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/FloatingObjectLayoutModifier.h"
#include "richedit/model/formatting/FloatingObjectModifiers.h"
#include "richedit/model/formatting/ZOrderManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/FloatingObjectTestSupport.h"

namespace {

// The text, and for every anchor in run order its settings and text box.
std::string FloatingSnapshot(TdxDocumentModel& AModel) {
  TdxPieceTable& main = *FloatingMainOf(AModel);
  std::string result = FloatingPieceTableText(main);
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(main)) {
    const TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
    result += "[" + std::to_string(p.ZOrder()) + "," + std::to_string(p.IsBehindDoc()) + "," +
              std::to_string(p.OffsetX()) + "," + std::to_string(p.OffsetY()) + "," +
              std::to_string(static_cast<int>(p.HorizontalPositionAlignment())) + "," +
              std::to_string(static_cast<int>(p.HorizontalPositionType())) + "," +
              std::to_string(static_cast<int>(p.VerticalPositionAlignment())) + "," +
              std::to_string(static_cast<int>(p.TextWrapType())) + "," +
              std::to_string(anchor->Shape()->FillColor()) + "," + std::to_string(p.LayoutInTableCell());
    // Only a text box adds its own text and left margin, so swapping the content for a text box
    // shows in the string as well.
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
      result += "," + FloatingPieceTableText(*box->TextBox()->PieceTable()) + "," +
                std::to_string(box->TextBoxProperties()->LeftMargin());
    result += "]";
  }
  return result;
}

// Paragraph lengths add up, every run lies in its paragraph, every text box knows its anchor,
// and the z-order list holds every anchor once.
void CheckFloatingInvariants(TdxDocumentModel& AModel) {
  // A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  TdxPieceTable& main = *FloatingMainOf(AModel);
  int32_t total = 0;
  for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
    TdxParagraph* paragraph = main.Paragraphs()->GetItem(i);
    // total is the length of the paragraphs before this one: lengths 5 and 3 put the first three
    // paragraphs at 0, 5 and 8.
    ASSERT_EQ(paragraph->LogPosition(), total) << "paragraph " << i;
    int32_t length = 0;
    for (int32_t r = paragraph->FirstRunIndex(); r <= paragraph->LastRunIndex(); ++r) {
      ASSERT_EQ(main.Runs()->GetItem(r)->Paragraph(), paragraph) << "run " << r;
      length += main.Runs()->GetItem(r)->Length();
    }
    ASSERT_EQ(length, paragraph->Length()) << "paragraph " << i;
    total += length;
  }
  // The loop sees only runs that some paragraph claims; this catches runs left over after the last
  // paragraph.
  ASSERT_EQ(main.Paragraphs()->Last()->LastRunIndex(), main.Runs()->Count() - 1);
  const std::vector<TdxFloatingObjectAnchorRun*> anchors = GetFloatingObjectAnchorRuns(main);
  for (TdxFloatingObjectAnchorRun* anchor : anchors) {
    // An anchor has a character of its own in the text buffer, so its start index must still point
    // at the mark after text before it has changed.
    ASSERT_EQ(main.TextBuffer().GetChar(anchor->StartIndex()), TdxFloatingObjectAnchorRun::AnchorMark);
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
      ASSERT_EQ(box->TextBox()->AnchorRun(), anchor);
    }
  }
  ASSERT_EQ(GetFloatingObjectList(main).size(), anchors.size());
  // The record of the anchor inserted last names nothing or that anchor where it stands now.
  const TdxLastInsertedFloatingObjectAnchorRunInfo& last = main.LastInsertedFloatingObjectAnchorRunInfo();
  if (last.Run() != nullptr) {
    // The range comes first because the index is then passed to GetItem.
    ASSERT_GE(last.RunIndex(), 0);
    ASSERT_LT(last.RunIndex(), main.Runs()->Count());
    ASSERT_EQ(main.Runs()->GetItem(last.RunIndex()), last.Run());
    ASSERT_NE(dynamic_cast<TdxFloatingObjectAnchorRun*>(last.Run()), nullptr);
  } else {
    ASSERT_EQ(last.RunIndex(), -1);
  }
}

// A layout of one page over the whole text whose hit row starts at a chosen position: drops
// land on text positions the test picks, inside and outside the anchor's paragraph.
class TdxRandomDropHitTester : public IdxFloatingObjectDropHitTester {
 public:
  TdxRandomDropHitTester(int32_t ARowFirstLogPosition, int32_t ALastLogPosition, bool AHit, bool ARowFound)
      : FLast(ALastLogPosition), FHit(AHit), FRowFound(ARowFound) {
    FResult.DetailsLevel = TdxFloatingObjectDropHitTestResult::RowLevel;
    FResult.PageIndex = 0;
    // The point shifts with the row: a row starting at position 12 gives 312, 400.
    FResult.LogicalPoint = {300 + ARowFirstLogPosition, 400};
    FResult.PageBounds = {0, 0, 1000, 1400};
    FResult.PageClientBounds = {40, 40, 960, 1360};
    FResult.ColumnBounds = {50, 40, 950, 1360};
    FResult.RowFirstLogPosition = ARowFirstLogPosition;
  }
  std::optional<TdxFloatingObjectDropHitTestResult> HitTest(const TPoint&, int32_t) override {
    // No result stands for a drop that hits nothing, so Commit is also run without a target.
    if (!FHit) return std::nullopt;
    return FResult;
  }
  int32_t PageCount() override { return 1; }
  // Positions up to and including FLast are on page 0; later ones get page 1, which lies past the
  // page count of 1.
  int32_t FindPageIndex(int32_t ALogPosition) override { return ALogPosition <= FLast ? 0 : 1; }
  int32_t PageLastLogPosition(int32_t) override { return FLast; }
  bool FindRow(int32_t ALogPosition, int32_t, int32_t& APageIndex, TRect& ARowBounds) override {
    APageIndex = 0;
    // Each position has its own row 40 units high: position 12 spans 312 to 352. The bounds are
    // filled even when the row is then reported as not found.
    ARowBounds = {0, 300 + ALogPosition, 1000, 340 + ALogPosition};
    return FRowFound;
  }
  int32_t CalculateFloatingObjectOffsetX(TdxRichEditShapeRelativeHorizontalPosition, int32_t X,
                                         const TdxFloatingObjectDropPlacement& APlacement) override {
    // The offset is measured from the column whatever the position type: X 350 with a column
    // starting at 50 gives 300.
    return X - APlacement.ColumnBounds.Left;
  }
  int32_t CalculateFloatingObjectOffsetY(TdxRichEditShapeRelativeVerticalPosition, int32_t Y,
                                         const TdxFloatingObjectDropPlacement& APlacement) override {
    return Y - APlacement.OriginY;
  }

 private:
  TdxFloatingObjectDropHitTestResult FResult;
  int32_t FLast;
  bool FHit;
  bool FRowFound;
};

// Makes one random edit and returns its kind, 0 to 10. The caller needs the kind because only
// plain typing, kind 0, may change the document without adding an undo step. Kinds that need an
// anchor do nothing when there is none.
int32_t RandomFloatingEdit(TdxDocumentModel& AModel, std::mt19937& ARandom) {
  TdxPieceTable& main = *FloatingMainOf(AModel);
  // Both bounds are inclusive and AMin must not exceed AMax, so picking from a list needs size
  // minus one and a list that is not empty.
  auto value = [&ARandom](int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(ARandom);
  };
  const int32_t end = main.DocumentEndLogPosition();
  const std::vector<TdxFloatingObjectAnchorRun*> anchors = GetFloatingObjectAnchorRuns(main);
  TdxFloatingObjectAnchorRun* anchor =
      anchors.empty() ? nullptr
                      : anchors[static_cast<size_t>(value(0, static_cast<int32_t>(anchors.size()) - 1))];
  const int32_t kind = value(0, 10);
  switch (kind) {
    case 0:
      main.InsertText(value(0, end), value(0, 1) ? u"xy" : u"Q");
      break;
    case 1:
      main.InsertParagraph(value(0, end));
      break;
    case 2: {
      const int32_t start = value(0, end);
      // The length is cut to the text that is left: with end 20 and start 18 a drawn 4 becomes 2,
      // and a start at the end gives 0.
      main.DeleteContent(start, std::min(value(1, 4), end - start));
      break;
    }
    // Two of the eleven kinds insert an anchor, so that the edits working on anchors usually find
    // one.
    case 3:
    case 4:
      AModel.RunInUpdate([&] {
        // Insertion, z-order and content form one transaction, since the caller allows at most one
        // new undo step per edit.
        TdxHistoryTransaction::Run(AModel.History(), [&] {
          TdxFloatingObjectAnchorRun* added = main.InsertFloatingObjectAnchor(value(0, end));
          // Nine possible values, some negative, make equal z-orders likely among several anchors.
          added->FloatingObjectProperties()->SetZOrder(value(-2, 6));
          if (value(0, 1)) {
            auto textBox = std::make_unique<TdxTextBoxContentType>(&AModel);
            // The text goes in while this pointer still owns the box; the move below hands it to
            // the content, after which textBox is empty.
            textBox->PieceTable()->InsertText(0, u"tb");
            added->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(added, std::move(textBox)));
          }
        });
      });
      break;
    case 5:
      if (!anchor) break;
      switch (value(0, 3)) {
        case 0:
          // With four possible offsets, setting the present value again is common; such an edit
          // may leave the history alone.
          anchor->FloatingObjectProperties()->SetOffsetX(value(0, 3) * 100);
          break;
        case 1:
          anchor->FloatingObjectProperties()->SetTextWrapType(
              static_cast<TdxFloatingObjectTextWrapType>(value(0, 5)));
          break;
        case 2:
          // The factor repeats the drawn number in all four bytes: 2 gives 0x02020202.
          anchor->Shape()->SetFillColor(static_cast<TdxAlphaColor>(value(0, 2)) * 0x01010101u);
          break;
        default:
          if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
            box->TextBoxProperties()->SetLeftMargin(value(0, 3) * 50);
      }
      break;
    case 6: {
      // Without anchors the upper bound for index would be -1, below the lower bound.
      if (anchors.empty()) break;
      const TdxZOrderedObjectList list = GetFloatingObjectList(main);
      const int32_t index = value(0, static_cast<int32_t>(list.size()) - 1);
      const int32_t operation = value(0, 4);
      AModel.RunInUpdate([&] {
        // However many objects an operation renumbers, the transaction keeps it to one undo step.
        TdxHistoryTransaction::Run(AModel.History(), [&] {
          TdxZOrderManager manager;
          if (operation == 0) manager.BringToFront(list, index);
          if (operation == 1) manager.BringForward(list, index);
          if (operation == 2) manager.SendBackward(list, index);
          if (operation == 3) manager.SendToBack(list, index);
          if (operation == 4) manager.Normalize(list);
        });
      });
      break;
    }
    case 7:
      // The result is ignored: moved or refused, the invariants and the snapshot must hold.
      if (anchor) TdxFloatingObjectAnchorMover(anchor).TryMoveAnchor(value(0, end));
      break;
    case 8:
      // This types into the text box's own piece table, not the main one, and undo on the model
      // must take it back too.
      if (auto* box = anchor ? dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()) : nullptr)
        box->TextBox()->PieceTable()->InsertText(0, u"k");
      break;
    case 9:
      if (anchor) anchor->FloatingObjectProperties()->Reset();
      break;
    default: {
      // A drop with the mouse: an aligned object loses its alignment, the anchor moves to the
      // paragraph under the hit row or stays, and the offsets follow.
      if (!anchor) break;
      // One drop in three first centres the object, so that the drop meets an alignment it has to
      // clear.
      const bool align = value(0, 2) == 0;
      // The hit and the row lookup each succeed five times in six, independently of each other.
      TdxRandomDropHitTester control(value(0, end), end, value(0, 5) > 0, value(0, 5) > 0);
      // The run index is read here, after earlier edits may have shifted the runs.
      TdxFloatingObjectLayoutModifier modifier(&control, anchor->GetRunIndex(), anchor);
      // The two corners differ by -50 to 80 on each axis, so a drop may also not move the object
      // at all.
      modifier.SetOldTopLeftCorner({value(0, 50), value(0, 50)});
      modifier.SetCurrentTopLeftCorner({value(0, 80), value(0, 80)});
      const TPoint point{value(0, 500), value(0, 500)};
      AModel.RunInUpdate([&] {
        TdxHistoryTransaction::Run(AModel.History(), [&] {
          // Centring shares the drop's transaction, so a single undo takes back both.
          if (align)
            anchor->FloatingObjectProperties()->SetHorizontalPositionAlignment(
                TdxRichEditShapeHorizontalAlignment::Center);
          modifier.Commit(point);
        });
      });
    }
  }
  return kind;
}

}  // namespace

TEST(TdxFloatingObjectRandomEdits, UndoAndRedoRestoreEverySnapshot) {
  ForEachRandomSeed({3u, 11u, 58u, 901u}, [](uint32_t ASeed) {
    TdxDocumentModel model;
    FloatingMainOf(model)->InsertText(0, u"floating objects");
    // Dropping the step of the first text puts the current index at -1, so done starts at 0 and
    // matches the single snapshot below.
    model.History()->Clear();
    std::mt19937 random(ASeed);
    // snapshots[k] is the state after k done steps; an undo in the middle is checked against the
    // snapshot before it, and the next edit drops the steps it undid (with the anchors they keep).
    std::vector<std::string> snapshots{FloatingSnapshot(model)};
    const bool ran = RunRandomSteps(200, [&](int32_t AStep) {
      const int32_t done = model.History()->CurrentIndex() + 1;
      ASSERT_EQ(static_cast<size_t>(done) + 1, snapshots.size());
      // One step in ten is an undo, and only when there is a step to undo.
      if (done > 0 && std::uniform_int_distribution<int32_t>(0, 9)(random) == 0) {
        model.Undo();
        // The pop comes before the comparison: after undoing the fifth step, back() is
        // snapshots[4], the state after four steps.
        snapshots.pop_back();
        ASSERT_NO_FATAL_FAILURE(CheckFloatingInvariants(model)) << "undo at step " << AStep;
        ASSERT_EQ(FloatingSnapshot(model), snapshots.back()) << "undo at step " << AStep;
        return;
      }
      const int32_t kind = RandomFloatingEdit(model, random);
      SCOPED_TRACE(kind);
      ASSERT_NO_FATAL_FAILURE(CheckFloatingInvariants(model)) << "step " << AStep;
      const std::string now = FloatingSnapshot(model);
      const int32_t after = model.History()->CurrentIndex() + 1;
      // An edit that split into two undo steps would fail here.
      ASSERT_LE(after, done + 1) << "step " << AStep;
      if (after == done + 1) {
        snapshots.push_back(now);
      } else if (now != snapshots.back()) {
        // Typing at the end of the text typed just before joins that undo step.
        ASSERT_EQ(kind, 0) << "a step without history changed the document, step " << AStep;
        // Joining needs an earlier step; without one, the starting snapshot would be overwritten.
        ASSERT_GT(done, 0);
        // The joined step now leads to the longer text, so its snapshot is replaced and the count
        // stays.
        snapshots.back() = now;
      }
    });
    // After a failed run the history and the snapshots may disagree, and the walk would only
    // repeat the failure.
    if (!ran) return;
    // snapshots[i + 1] is the state after undo step i; the steps an undo at the end of the run
    // left to redo have none.
    ASSERT_EQ(static_cast<size_t>(model.History()->CurrentIndex() + 2), snapshots.size());
    // AStep is the index of the last step still done, so -1, with everything undone, reads
    // snapshots[0].
    const auto check = [&](int32_t AStep) {
      ASSERT_NO_FATAL_FAILURE(CheckFloatingInvariants(model));
      ASSERT_EQ(FloatingSnapshot(model), snapshots[static_cast<size_t>(AStep + 1)]);
    };
    if (!UndoStepByStep(model, check)) return;
    // The limit is the last step that has a snapshot: 121 snapshots cover steps 0 to 119.
    RedoStepByStep(model, check, static_cast<int32_t>(snapshots.size()) - 2);
  });
}
