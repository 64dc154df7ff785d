#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/NumberingListStyle.h"

namespace {

// Random edits of a document's numbering list styles: additions (some with a parent that is not
// in the collection yet), deletions of any style (the first one too), parent changes (loops
// included), renames and re-additions of deleted styles, with undo and redo between them. After
// every step no parent chain may loop or end outside the collection, no live style may have a
// deleted parent, and the state must equal the snapshot of its undo step; at the end everything
// is undone and redone.
class TdxListStyleRandomEditRun {
 public:
  explicit TdxListStyleRandomEditRun(uint32_t ASeed) : FRandom(ASeed) { FSnapshots.push_back(Snapshot()); }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        FModel, FSnapshots, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

 private:
  TdxNumberingListStyleCollection& Styles() { return *FModel.NumberingListStyles(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  int32_t Step() const { return FModel.History()->CurrentIndex() + 1; }
  String NewName() { return u"L" + platform::FromUtf8(std::to_string(FNameCounter++)); }

  // Any style of the collection, deleted or not; none when it is empty.
  TdxNumberingListStyle* AnyStyle() {
    return Styles().Count() == 0 ? nullptr : Styles().GetItem(Pick(0, Styles().Count() - 1));
  }
  TdxNumberingListStyle* LiveStyle() {
    std::vector<TdxNumberingListStyle*> live;
    for (int32_t i = 0; i < Styles().Count(); ++i)
      if (!Styles().GetItem(i)->Deleted()) live.push_back(Styles().GetItem(i));
    if (live.empty() || Pick(0, 4) == 0) return nullptr;
    return live[static_cast<size_t>(Pick(0, static_cast<int32_t>(live.size()) - 1))];
  }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 12) {
      if (FModel.History()->CanUndo()) FModel.Undo();
      return ExpectSnapshotOfCurrentStep();
    }
    if (kind < 20) {
      if (FModel.History()->CanRedo()) FModel.Redo();
      return ExpectSnapshotOfCurrentStep();
    }
    const int32_t before = Step();
    Edit(kind);
    const int32_t after = Step();
    ASSERT_LE(after, before + 1) << "an edit is one undo step";
    if (after == before + 1) {
      FSnapshots.resize(static_cast<size_t>(before) + 1);
      FSnapshots.push_back(Snapshot());
    } else {
      ExpectSnapshotOfCurrentStep();
    }
  }

  void Edit(int32_t AKind) {
    if (AKind < 45) {
      TdxNumberingListStyle* parent = LiveStyle();
      auto style =
          std::make_unique<TdxNumberingListStyle>(&FModel, Pick(-1, 3) < 0 ? -2 : Pick(0, 3), NewName());
      if (Pick(0, 3) == 0) {
        // A parent made for the child and handed over with it.
        auto* missing = new TdxNumberingListStyle(&FModel, NewName());
        missing->SetParentStyleCore(parent);
        style->SetParentStyleCore(missing);
      } else {
        style->SetParentStyleCore(parent);
      }
      const int32_t index = Styles().Add(std::move(style));
      EXPECT_EQ(index, Styles().Count() - 1);
    } else if (AKind < 60) {
      if (TdxNumberingListStyle* style = AnyStyle()) Styles().Delete(style);
    } else if (AKind < 80) {
      TdxNumberingListStyle* style = LiveStyle();
      if (style == nullptr) return;
      TdxNumberingListStyle* parent = LiveStyle();
      TdxNumberingListStyle* old = style->Parent();
      if (style->IsParentValid(parent)) {
        style->SetParent(parent);
        EXPECT_EQ(style->Parent(), parent);
      } else {
        EXPECT_THROW(style->SetParent(parent), platform::InvalidOperationException);
        EXPECT_EQ(style->Parent(), old);
      }
    } else if (AKind < 90) {
      if (TdxNumberingListStyle* style = LiveStyle()) style->SetStyleName(NewName());
    } else {
      TdxNumberingListStyle* style = AnyStyle();
      if (style == nullptr) return;
      const int32_t index = Styles().IndexOf(style);
      EXPECT_EQ(Styles().Add(style), index);
      EXPECT_FALSE(style->Deleted());
    }
  }

  void CheckInvariants() {
    for (int32_t i = 0; i < Styles().Count(); ++i) {
      TdxNumberingListStyle* style = Styles().GetItem(i);
      int32_t depth = 0;
      for (TdxNumberingListStyle* p = style->Parent(); p != nullptr; p = p->Parent()) {
        ASSERT_GE(Styles().IndexOf(p), 0) << "a parent outside the collection";
        ASSERT_LE(++depth, Styles().Count()) << "a parent chain loops";
      }
      if (!style->Deleted() && style->Parent() != nullptr) {
        EXPECT_FALSE(style->Parent()->Deleted()) << "a live style under a deleted parent";
      }
    }
  }

  // Name, parent index, deleted flag and list index of every style.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> result;
    for (int32_t i = 0; i < Styles().Count(); ++i) {
      TdxNumberingListStyle* style = Styles().GetItem(i);
      result.push_back(
          platform::ToUtf8(style->StyleName()) + "/" + std::to_string(Styles().IndexOf(style->Parent())) +
          (style->Deleted() ? "/deleted/" : "/live/") + std::to_string(style->NumberingListIndex()));
    }
    return result;
  }

  void ExpectSnapshotOfCurrentStep() {
    ASSERT_LT(static_cast<size_t>(Step()), FSnapshots.size());
    EXPECT_EQ(Snapshot(), FSnapshots[static_cast<size_t>(Step())]);
  }

  TdxDocumentModel FModel;
  std::mt19937 FRandom;
  std::vector<std::vector<std::string>> FSnapshots;
  int32_t FNameCounter = 0;
};

TEST(TdxNumberingListStyleRandomEdit, UndoAndRedoKeepTheStylesConsistent) {
  ForEachRandomSeed({1u, 7u, 42u, 2026u}, [](uint32_t ASeed) { TdxListStyleRandomEditRun(ASeed).Run(300); });
}

}  // namespace
