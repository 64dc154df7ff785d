/*
 * Drives one document model through seeded random edits, checking its rules and its undo states
 * along the way. Run gives RunRandomEdits three callbacks: make a step, check the invariants, take
 * a snapshot. OneStep undoes or redoes and compares the result with the recorded states, or makes
 * a change and records the state after it. Those states are strings in FStates, which the
 * constructor starts with the state of the initial text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/BoundaryIterator.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// Random edits around bookmarks, permissions and a multi-part selection: text typed, inserted and
// deleted at and around their bounds, paragraphs split, bookmarks added and removed, permissions
// applied and removed, selection items added, moved and unselected, with undo and redo between
// them. After every step every bound is a valid position of the text with start <= end, the
// collections stay sorted, the boundary walk is in document order, and the text, bookmarks and
// permissions of every undo step match what they were when the step was made.
class TdxSelectionRandomEditRun {
 public:
  // The history is cleared after the initial text goes in, so undo cannot go back behind that
  // text, and the first snapshot describes the state that undo ends at.
  explicit TdxSelectionRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    Table().InsertText(0, u"one two three\rfour five six\rseven");
    Model.History()->Clear();
    FStates.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        Model, FStates, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

  TdxDocumentModel Model;

 private:
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  int32_t End() { return Table().DocumentEndLogPosition(); }
  // Both ends are included, and AFrom must not be greater than ATo, so callers that pick from a
  // list have to make sure it is not empty.
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  // Bounds of bookmarks, permissions and items are the interesting places to edit at.
  int32_t Place() {
    // The two document ends keep the list from ever being empty, so the index drawn below has a
    // valid range.
    std::vector<int32_t> places{0, End()};
    for (int32_t i = 0; i < Table().Bookmarks()->Count(); ++i) {
      places.push_back(Table().Bookmarks()->GetItem(i)->Start());
      places.push_back(Table().Bookmarks()->GetItem(i)->End());
    }
    for (int32_t i = 0; i < Selection().ItemCount(); ++i) places.push_back(Selection().Items(i)->End());
    // Half of the calls take any position in the text; the other half take one from the list, cut
    // to the document end.
    if (Pick(0, 1) == 0) return Pick(0, End());
    return std::min(End(), places[static_cast<size_t>(Pick(0, static_cast<int32_t>(places.size()) - 1))]);
  }

  void OneStep() {
    // The limits below are cumulative: undo has 10 of 100 values, redo the 6 from 10 to 15, typing
    // the 20 from 16 to 35. Moving one limit changes the share of the next kind too.
    const int32_t kind = Pick(0, 99);
    if (kind < 10) {
      if (Model.History()->CanUndo()) Model.Undo();
      // Undo and redo return here without recording, since they move between known states. The
      // comparison is made even when there was nothing to undo.
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    if (kind < 16) {
      if (Model.History()->CanRedo()) Model.Redo();
      return CheckUndoStepState(Model, FStates, Snapshot());
    }
    // Read before the change, because RecordUndoStepState is given both where the history stood
    // and the snapshot taken afterwards.
    const int32_t before = Model.History()->CurrentIndex();
    if (kind < 36) {
      Model.ResetMerging();
      Table().InsertText(Place(), Pick(0, 1) == 0 ? u"x" : u"yz");
    } else if (kind < 50) {
      // The length is not cut to the text: a delete of 6 at End() - 1 asks for more than is left.
      Table().DeleteContent(Place(), Pick(1, 6));
    } else if (kind < 54) {
      Table().InsertParagraph(Place());
    } else if (kind < 64) {
      const int32_t at = Place();
      // The length is cut to the text here, so at End() the bookmark is empty. With two names to
      // draw from, names soon repeat.
      Table().CreateBookmark(at, std::min(Pick(0, 6), End() - at), Pick(0, 1) == 0 ? u"a" : u"b");
    } else if (kind < 68) {
      if (Table().Bookmarks()->Count() > 0) Table().DeleteBookmark(Pick(0, Table().Bookmarks()->Count() - 1));
    } else if (kind < 74) {
      TdxRangePermissionInfo info;
      info.SetUserName(Pick(0, 1) == 0 ? u"ann" : u"bob");
      const int32_t at = Place();
      // Two draws in three apply a permission and one removes; the range may reach up to 6 past
      // its start, even beyond the document end.
      Pick(0, 2) > 0 ? Table().ApplyDocumentPermission(at, at + Pick(0, 6), info)
                     : Table().RemoveDocumentPermission(at, at + Pick(0, 6), info);
    } else if (kind < 84) {
      auto item = std::make_unique<TdxSelectionItem>(&Table());
      // The bounds are drawn independently, so the end may lie before the start. CheckInvariants
      // therefore looks at each bound of an item by itself.
      item->SetStart(Place());
      item->SetEnd(Place());
      Selection().BeginMultiSelection(std::move(item));
    } else if (kind < 90) {
      Selection().SetInterval(Place(), Place());
    } else if (kind < 96) {
      const int32_t at = Place();
      Selection().Unselect(at, at + Pick(0, 5));
    } else {
      Selection().ClearMultiSelection(Pick(0, 2));
    }
    RecordUndoStepState(Model, FStates, before, Snapshot());
  }

  // Compares a position that was carried along through edits with one computed afresh from its log
  // position, so a stale paragraph, run or run start shows up even when the log position is right.
  // The range is asserted first because the fresh computation needs a position inside the text.
  void CheckBound(const TdxDocumentModelPosition& APos, const char* AWhat) {
    SCOPED_TRACE(AWhat);
    ASSERT_GE(APos.LogPosition(), 0);
    ASSERT_LE(APos.LogPosition(), End());
    const TdxDocumentModelPosition expected =
        TdxDocumentModelPosition::LogPositionToModelPosition(&Table(), APos.LogPosition());
    EXPECT_EQ(APos.ParagraphIndex(), expected.ParagraphIndex()) << "at " << APos.LogPosition();
    EXPECT_EQ(APos.RunIndex(), expected.RunIndex()) << "at " << APos.LogPosition();
    EXPECT_EQ(APos.RunStartLogPosition(), expected.RunStartLogPosition()) << "at " << APos.LogPosition();
  }

  // Collections stay sorted by start. Among intervals of one start the ends may come out of order:
  // text typed there grows an interval that ends there (or a bookmark that may expand) past
  // another that stays empty.
  void CheckCollection(const TdxBookmarkBaseCollection& ACollection, const char* AWhat) {
    SCOPED_TRACE(AWhat);
    for (int32_t i = 0; i < ACollection.Count(); ++i) {
      const TdxBookmarkBase& item = *ACollection.GetItem(i);
      CheckBound(item.Interval().Start(), "start");
      CheckBound(item.Interval().End(), "end");
      ASSERT_LE(item.Start(), item.End()) << "item " << i;
      if (i > 0) {
        const TdxBookmarkBase& previous = *ACollection.GetItem(i - 1);
        EXPECT_LE(previous.Start(), item.Start())
            << "unsorted at " << i << ": [" << previous.Start() << "," << previous.End() << "] before ["
            << item.Start() << "," << item.End() << "]";
      }
    }
  }

  void CheckInvariants() {
    ExpectConsistent(Table());
    // A fatal assertion leaves only the function it stands in, so without this test the checks
    // below would go on over a document already found broken.
    if (::testing::Test::HasFatalFailure()) return;
    CheckCollection(*Table().Bookmarks(), "bookmarks");
    CheckCollection(*Table().RangePermissions(), "permissions");
    ASSERT_GE(Selection().ItemCount(), 1);
    for (int32_t i = 0; i < Selection().ItemCount(); ++i) {
      CheckBound(Selection().Items(i)->Interval().Start(), "item start");
      CheckBound(Selection().Items(i)->Interval().End(), "item end");
    }
    TdxVisitableDocumentIntervalBasedObjectBoundaryIterator iterator(&Table(), true);
    int32_t last = 0;
    for (; !iterator.IsDone(); iterator.MoveNext()) {
      // Equal positions are allowed, as several bounds may share one place; only a step backwards
      // fails.
      EXPECT_GE(iterator.Current()->Position().LogPosition(), last);
      last = iterator.Current()->Position().LogPosition();
    }
  }

  // Describes the state as text, then bookmarks, then permissions, for example "a[2,5]" on the
  // second part and "ann[0,3]" on the third. The selection is left out, so undo steps are not
  // compared by it.
  std::string Snapshot() {
    std::string result = PlainText(Table()) + "\n";
    const TdxBookmarkCollection& bookmarks = *Table().Bookmarks();
    for (int32_t i = 0; i < bookmarks.Count(); ++i)
      result += platform::ToUtf8(bookmarks.GetItem(i)->Name()) + "[" +
                std::to_string(bookmarks.GetItem(i)->Start()) + "," +
                std::to_string(bookmarks.GetItem(i)->End()) + "]";
    std::vector<std::string> permissions;
    for (int32_t i = 0; i < Table().RangePermissions()->Count(); ++i) {
      const TdxRangePermission& permission = *Table().RangePermissions()->GetItem(i);
      permissions.push_back(platform::ToUtf8(permission.UserName()) + "[" +
                            std::to_string(permission.Start()) + "," + std::to_string(permission.End()) +
                            "]");
    }
    // Sorting makes the order of permissions in their collection irrelevant to the comparison;
    // bookmarks keep theirs, so a changed order of bookmarks counts as a difference.
    std::sort(permissions.begin(), permissions.end());
    result += "\n";
    for (const std::string& permission : permissions) result += permission;
    return result;
  }

  std::mt19937 FRandom;
  std::vector<std::string> FStates;
};

TEST(TdxSelectionRandomEdits, BoundsFollowEditsAndUndoAroundBookmarksPermissionsAndItems) {
  // Each seed gets a run object of its own, and with it a new document, history and random
  // sequence, so a failing seed can be run alone.
  ForEachRandomSeed(RandomSeedRange(101, 110),
                    [](uint32_t ASeed) { TdxSelectionRandomEditRun(ASeed).Run(300); });
}

}  // namespace
