#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// Random text edits mixed with fields and hyperlinks: typing, pasted lines, deletions (some
// through field marks), new fields and hyperlinks (some refused because they would cross a
// field), field deletions, toggles and result replacements, with undo and redo between them.
// After every step the runs and paragraphs must agree, every field must sit on its three marks,
// fields must be ordered and nested with the right parents, the runs the fields show must be those
// every field holding them shows, and the state must equal the snapshot of its undo step; at the
// end everything is undone and redone.
//
// A twin document takes the same edits with every field moved at once on every run inserted or
// removed, where the first notes the shifts of the fields behind an edit and lets each take them
// when read: after every step both hold the same fields. Some steps type a burst of words at
// one place, reading no field between them.
class TdxFieldsRandomEditRun {
 public:
  explicit TdxFieldsRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    FTwin.MainPieceTable()->Fields().SetRunShiftsDeferrable(false);
    // Odd seeds note every shift; even ones move the fields at once while few lie behind an edit
    // and no shift is noted, so that both ways meet in one document.
    FModel.MainPieceTable()->Fields().SetFewestFieldsToDefer(ASeed % 2 ? 0 : 3);
    FSnapshots.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        FModel, FSnapshots, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

 private:
  TdxSimplePieceTable& Main() { return *FCurrent->MainPieceTable(); }
  TdxFieldCollectionBase& Fields() { return Main().Fields(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FStepRandom);
  }
  int32_t Step() const { return FCurrent->History()->CurrentIndex() + 1; }
  int32_t Position() { return Pick(0, Main().DocumentEndLogPosition()); }
  String Letters(int32_t AMax) {
    String result;
    for (int32_t i = Pick(1, AMax); i > 0; --i) result += static_cast<Char>(u'a' + Pick(0, 25));
    return result;
  }
  TdxField* AnyField() { return Fields().Count() == 0 ? nullptr : Fields()[Pick(0, Fields().Count() - 1)]; }

  void OneStep() {
    const uint32_t seed = FRandom();
    // The twin first: the step proper below leaves the main document current.
    FCurrent = &FTwin;
    FStepRandom.seed(seed);
    OneStepOfCurrent();
    FCurrent = &FModel;
    FStepRandom.seed(seed);
    OneStepOfCurrent();
    ASSERT_EQ(Snapshot(), SnapshotOf(FTwin)) << "the twin that moves every field at once differs";
  }

  void OneStepOfCurrent() {
    const int32_t kind = Pick(0, 99);
    if (kind < 10) {
      if (FCurrent->History()->CanUndo()) FCurrent->Undo();
      if (FCurrent == &FModel) ExpectSnapshotOfCurrentStep();
      return;
    }
    if (kind < 16) {
      if (FCurrent->History()->CanRedo()) FCurrent->Redo();
      if (FCurrent == &FModel) ExpectSnapshotOfCurrentStep();
      return;
    }
    const int32_t before = Step();
    const std::vector<std::string> previous = Snapshot();
    if (FCurrent == &FTwin) {
      try {
        Edit(kind);
      } catch (const EdxRichEditException&) {
      }
      return;
    }
    try {
      Edit(kind);
    } catch (const EdxRichEditException&) {
      // A refused edit changes nothing.
      ASSERT_EQ(Step(), before);
      ASSERT_EQ(Snapshot(), previous) << "a refused edit left a change";
      return;
    }
    // Typing that lengthens the run typed last joins the current undo step; an edit that changes
    // nothing keeps the redo steps and their states.
    RecordUndoStepState(*FCurrent, FSnapshots, before - 1, Snapshot());
  }

  void Edit(int32_t AKind) {
    if (AKind < 28) {
      Main().InsertText(Position(), Letters(4));
    } else if (AKind < 34) {
      // A burst of words typed at one place, each its own run, as one undo step.
      int32_t at = Position();
      FCurrent->RunInUpdate([&] {
        for (int32_t i = Pick(2, 6); i > 0; --i) {
          const String word = Letters(3) + u" ";
          Main().InsertText(at, word);
          FCurrent->ResetMerging();
          at += static_cast<int32_t>(word.size());
        }
      });
    } else if (AKind < 40) {
      Main().InsertPlainText(Position(), Letters(3) + u"\r" + Letters(2));
    } else if (AKind < 52) {
      const int32_t start = Position();
      Main().DeleteContent(start, Pick(1, 6));
    } else if (AKind < 62) {
      Main().CreateField(Position(), Pick(0, 5));
    } else if (AKind < 68) {
      const int32_t start = Position();
      Main().CreateFieldWithResult(start, start + Pick(0, 4), Pick(0, 4));
    } else if (AKind < 76) {
      TdxHyperlinkInfo info;
      info.SetNavigateUri(u"http://h/" + Letters(3));
      if (Pick(0, 1)) info.SetAnchor(Letters(2));
      Main().CreateHyperlink(Position(), Pick(0, 5), info);
    } else if (AKind < 82) {
      if (TdxField* field = AnyField()) Main().DeleteFieldWithoutResult(field);
    } else if (AKind < 86) {
      if (TdxField* field = AnyField())
        Main().IsHyperlinkField(field) ? Main().DeleteHyperlink(field) : Main().RemoveField(field);
    } else if (AKind < 90) {
      if (TdxField* field = AnyField())
        Pick(0, 3) ? Main().ToggleFieldCodes(field) : Main().ToggleFieldLocked(field);
    } else if (AKind < 95) {
      TdxField* field = AnyField();
      if (!field) return;
      if (!Main().IsHyperlinkField(field)) return Main().ReplaceFieldResultText(field, Letters(3));
      if (Pick(0, 1)) return Main().ModifyHyperlinkResult(field, Letters(3));
      TdxHyperlinkInfo info;
      info.SetNavigateUri(u"mailto:" + Letters(3));
      Main().ModifyHyperlinkCode(field, info);
    } else {
      if (TdxField* field = AnyField()) Main().ReplaceFieldCodeText(field, Letters(5));
    }
  }

  void CheckInvariants() {
    ExpectConsistent(Main());
    if (::testing::Test::HasFatalFailure()) return;
    ExpectFieldsConsistent(Main());
    if (::testing::Test::HasFatalFailure()) return;
    // Which runs the fields show, as the filter answers (each field keeps whether the fields
    // around it hide it, until the next edit) and as every field holding the run says afresh.
    const TdxVisibleTextFilterBase& filter = *Main().VisibleTextFilter();
    for (int32_t r = 0; r < Main().Runs()->Count(); ++r) {
      bool shown = true;
      for (int32_t i = 0; i < Fields().Count(); ++i) {
        const TdxField& field = *Fields()[i];
        if (field.FirstRunIndex() <= r && r <= field.LastRunIndex())
          shown = shown && (field.IsCodeView() ? field.Code() : field.Result()).Contains(r);
      }
      ASSERT_EQ(filter.IsFieldRunVisible(r, Main().FindFieldByRunIndex(r)), shown) << "run " << r;
    }
  }

  // The runs, each field with its intervals, parent, flags and hyperlink address.
  std::vector<std::string> Snapshot() { return SnapshotOf(*FCurrent); }
  static std::vector<std::string> SnapshotOf(TdxDocumentModel& AModel) {
    return {RunTexts(*AModel.MainPieceTable()), FieldsSnapshot(*AModel.MainPieceTable())};
  }

  void ExpectSnapshotOfCurrentStep() {
    const auto step = static_cast<size_t>(Step());
    ASSERT_LT(step, FSnapshots.size());
    ASSERT_EQ(Snapshot(), FSnapshots[step]) << "state of undo step " << step;
  }

  std::mt19937 FRandom;
  std::mt19937 FStepRandom;
  TdxDocumentModel FModel;
  TdxDocumentModel FTwin;
  TdxDocumentModel* FCurrent = &FModel;
  std::vector<std::vector<std::string>> FSnapshots;
};

}  // namespace

TEST(TdxFieldsRandomEdit, FieldsAndHyperlinksFollowEveryEditAndUndo) {
  ForEachRandomSeed({1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u},
                    [](uint32_t ASeed) { TdxFieldsRandomEditRun(ASeed).Run(300); });
}
