#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

std::string Ids(const std::vector<int32_t>& AIds) {
  std::string result = "[";
  for (const int32_t id : AIds) result += std::to_string(id) + ",";
  return result + "]";
}

// Every bound of every bookmark and permission whole, with the notification lists that decide
// how it meets undo and redo.
std::vector<std::string> BoundState(TdxPieceTable& APieceTable) {
  std::vector<std::string> result;
  for (TdxBookmarkBaseCollection* items :
       {static_cast<TdxBookmarkBaseCollection*>(APieceTable.Bookmarks()),
        static_cast<TdxBookmarkBaseCollection*>(APieceTable.RangePermissions())})
    for (int32_t i = 0; i < items->Count(); ++i) {
      TdxBookmarkBase& item = *items->GetItem(i);
      std::string text;
      for (const TdxDocumentModelPosition* pos : {&item.Interval().Start(), &item.Interval().End()})
        text += std::to_string(pos->LogPosition()) + "/" + std::to_string(pos->ParagraphIndex()) + "/" +
                std::to_string(pos->RunIndex()) + "/" + std::to_string(pos->RunStartLogPosition()) + " ";
      text += Ids(item.StartChangeNotificationIds()) + Ids(item.EndChangeNotificationIds()) +
              Ids(item.NotChangedStartIds()) + Ids(item.NotChangedEndIds());
      result.push_back(text);
    }
  return result;
}

// Every field's run intervals, each checked against the marks it must stand on.
std::vector<std::string> FieldState(TdxPieceTable& APieceTable) {
  std::vector<std::string> result;
  const TdxFieldCollectionBase& fields = APieceTable.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TdxField& field = *fields[i];
    EXPECT_EQ(field.Index(), i) << "a field's index is its place in the collection";
    const auto mark = [&](int32_t ARun) { return APieceTable.Runs()->GetItem(ARun); };
    EXPECT_NE(dynamic_cast<const TdxFieldCodeStartRun*>(mark(field.Code().Start())), nullptr)
        << "field " << i;
    EXPECT_NE(dynamic_cast<const TdxFieldCodeEndRun*>(mark(field.Code().End())), nullptr) << "field " << i;
    EXPECT_NE(dynamic_cast<const TdxFieldResultEndRun*>(mark(field.Result().End())), nullptr)
        << "field " << i;
    result.push_back(std::to_string(field.Code().Start()) + "-" + std::to_string(field.Code().End()) + " " +
                     std::to_string(field.Result().Start()) + "-" + std::to_string(field.Result().End()));
  }
  return result;
}

// What a fresh look-up gives: every bound, read through its item, names the run its log position
// lies in, that run's start and its paragraph, and the items stand in order by start and end.
void ExpectBoundsAsLookedUp(TdxPieceTable& APieceTable) {
  for (TdxBookmarkBaseCollection* items :
       {static_cast<TdxBookmarkBaseCollection*>(APieceTable.Bookmarks()),
        static_cast<TdxBookmarkBaseCollection*>(APieceTable.RangePermissions())})
    for (int32_t i = 0; i < items->Count(); ++i) {
      TdxBookmarkBase& item = *items->GetItem(i);
      if (i > 0) {
        const TdxBookmarkBase& before = *items->GetItem(i - 1);
        ASSERT_TRUE(before.Start() < item.Start() ||
                    (before.Start() == item.Start() && before.End() <= item.End()))
            << "item " << i << " stands before its predecessor";
      }
      for (const TdxDocumentModelPosition* pos : {&item.Interval().Start(), &item.Interval().End()}) {
        if (pos->LogPosition() > APieceTable.DocumentEndLogPosition()) continue;
        ASSERT_GE(pos->RunIndex(), 0);
        ASSERT_LT(pos->RunIndex(), APieceTable.Runs()->Count());
        const TdxTextRunBase& run = *APieceTable.Runs()->GetItem(pos->RunIndex());
        ASSERT_EQ(pos->RunStartLogPosition(), APieceTable.GetRunLogPosition(pos->RunIndex())) << "item " << i;
        ASSERT_EQ(pos->ParagraphIndex(), run.Paragraph()->Index()) << "item " << i;
        ASSERT_GE(pos->GetRunOffset(), 0) << "item " << i;
        ASSERT_LE(pos->GetRunOffset(), run.Length()) << "item " << i;
      }
    }
}

std::vector<std::pair<int32_t, int32_t>> Bounds(TdxPieceTable& APieceTable) {
  std::vector<std::pair<int32_t, int32_t>> result;
  for (TdxBookmarkBaseCollection* items :
       {static_cast<TdxBookmarkBaseCollection*>(APieceTable.Bookmarks()),
        static_cast<TdxBookmarkBaseCollection*>(APieceTable.RangePermissions())})
    for (int32_t i = 0; i < items->Count(); ++i)
      result.emplace_back(items->GetItem(i)->Start(), items->GetItem(i)->End());
  return result;
}

// Two documents built alike take the same random edits: in one, bookmarks and permissions hold
// back the shifts of every edit behind its edit point (and of whole series of edits the run
// brackets itself), in the other every item takes every notification. After every step both must
// agree on every bound, including the lists that decide how a bound meets undo and redo, and the
// bounds must be what a fresh look-up from their log positions gives. With fields, the
// documents hold fields too, whose run intervals the plain deletions of one document move once
// per deletion and of the other once per run.
class TdxDeferredEditShiftTwinRun {
 public:
  explicit TdxDeferredEditShiftTwinRun(uint32_t ASeed, bool AFields = false)
      : FRandom(ASeed), FFields(AFields) {
    for (TdxDocumentModel* model : {&Deferred, &Direct}) Build(*model, ASeed);
    MainOf(Direct).Bookmarks()->SetEditShiftsDeferrable(false);
    MainOf(Direct).RangePermissions()->SetEditShiftsDeferrable(false);
    MainOf(Direct).SetFieldRemovalsDeferrable(false);
    MainOf(Direct).Fields().SetRunShiftsDeferrable(false);
    MainOf(Deferred).Fields().SetFewestFieldsToDefer(0);
  }

  void Run(int32_t ASteps) {
    const bool done = RunRandomSteps(ASteps, [this] {
      const uint32_t seed = FRandom();
      const bool bracket = std::uniform_int_distribution<int32_t>(0, 4)(FRandom) == 0;
      Step(Deferred, seed, bracket);
      Step(Direct, seed, false);
      ASSERT_EQ(RunTexts(MainOf(Deferred)), RunTexts(MainOf(Direct)));
      ASSERT_EQ(BoundState(MainOf(Deferred)), BoundState(MainOf(Direct)));
      ASSERT_EQ(FieldState(MainOf(Deferred)), FieldState(MainOf(Direct)));
      ExpectConsistent(MainOf(Deferred));
      ExpectBoundsAsLookedUp(MainOf(Deferred));
    });
    if (!done) return;
    // Redoing everything goes to the top of the history, past where the run may have stopped
    // after an undo (an edit that changes nothing keeps the steps it could redo).
    while (Deferred.History()->CanRedo()) {
      Deferred.Redo();
      Direct.Redo();
      ASSERT_EQ(BoundState(MainOf(Deferred)), BoundState(MainOf(Direct)));
    }
    // Every step redone gives the bounds it had when it was undone.
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> undone;
    undone[Deferred.History()->CurrentIndex()] = Bounds(MainOf(Deferred));
    while (Deferred.History()->CanUndo()) {
      Deferred.Undo();
      Direct.Undo();
      undone[Deferred.History()->CurrentIndex()] = Bounds(MainOf(Deferred));
      ASSERT_EQ(BoundState(MainOf(Deferred)), BoundState(MainOf(Direct)));
    }
    EXPECT_EQ(Bounds(MainOf(Deferred)), Initial) << "after undoing everything";
    while (Deferred.History()->CanRedo()) {
      Deferred.Redo();
      Direct.Redo();
      ASSERT_EQ(BoundState(MainOf(Deferred)), BoundState(MainOf(Direct)));
      const int32_t step = Deferred.History()->CurrentIndex();
      ASSERT_EQ(Bounds(MainOf(Deferred)), undone[step]) << "redoing step " << step;
    }
  }

  TdxDocumentModel Deferred;
  TdxDocumentModel Direct;
  std::vector<std::pair<int32_t, int32_t>> Initial;
  int32_t Pastes = 0;
  int32_t Deletes = 0;
  int32_t PlainDeletes = 0;

 private:
  void Build(TdxDocumentModel& AModel, uint32_t ASeed) {
    TdxPieceTable& main = MainOf(AModel);
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    for (int32_t i = 0; i < 10; ++i) {
      main.InsertPlainText(pick(0, main.DocumentEndLogPosition()), i % 3 == 2 ? u"lorem\ripsum" : u"dolor");
      AModel.ResetMerging();
    }
    // The piece table's own deletion knows nothing of tables, so the run with fields has none.
    if (!FFields) main.ConvertParagraphsToTable(1, 2, 1);
    if (FFields) {
      // Fields with a result, some nested in the result of the one before, away from the table.
      for (int32_t i = 0; i < 6; ++i) {
        const int32_t at = i % 2 ? main.DocumentEndLogPosition() - 3 : main.DocumentEndLogPosition();
        main.InsertText(at, u"code result");
        main.CreateFieldWithResult(at, at + 4, 7);
        AModel.ResetMerging();
      }
    }
    for (int32_t i = 0; i < 10; ++i) {
      const int32_t end = main.DocumentEndLogPosition();
      const int32_t start = pick(0, end);
      main.CreateBookmark(start, i % 4 == 0 ? 0 : pick(0, std::min(12, end - start)),
                          u"b" + platform::IntToStr(i));
    }
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t end = main.DocumentEndLogPosition();
      const int32_t start = pick(0, end - 1);
      TdxRangePermissionInfo info;
      info.SetUserName(u"user" + platform::IntToStr(i));
      main.ApplyDocumentPermission(start, pick(start + 1, std::min(end, start + 15)), info);
    }
    AModel.History()->Clear();
    Initial = Bounds(main);
  }

  // One step with its own random numbers, the same for both documents; with ABracket the
  // deferred document runs a series of plain edits inside brackets of its own.
  void Step(TdxDocumentModel& AModel, uint32_t ASeed, bool ABracket) {
    TdxPieceTable& main = MainOf(AModel);
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    const auto end = [&] { return main.DocumentEndLogPosition(); };
    const int32_t kind = pick(0, 99);
    if (kind < 25) {
      const int32_t start = pick(0, end());
      const int32_t length = pick(1, std::min(40, end() - start + 1));
      TdxDocumentModel copy;
      {
        TdxDocumentModelCopyManager manager(&main, &MainOf(copy),
                                            TdxParagraphNumerationCopyOptions::CopyAlways);
        TdxCopySectionOperation operation(&manager);
        operation.Execute(start, length, false);
      }
      TdxPieceTableInsertContentConvertedToDocumentModelCommand(&main, &copy, pick(0, end()), false)
          .Execute();
      if (&AModel == &Deferred) ++Pastes;
    } else if (kind < 45 && FFields && pick(0, 1) == 0) {
      // The piece table's own deletion: runs and paragraph marks, with the fields it cuts.
      const int32_t start = pick(0, end());
      main.TdxSimplePieceTable::DeleteContent(start, pick(1, std::min(30, end() - start + 1)));
      if (&AModel == &Deferred) ++PlainDeletes;
    } else if (kind < 45) {
      const int32_t start = pick(0, end());
      main.DeleteContent(start, pick(1, std::min(30, end() - start + 1)), pick(0, 4) == 0);
      if (&AModel == &Deferred) ++Deletes;
    } else if (kind < 55) {
      if (AModel.History()->CanUndo()) AModel.Undo();
    } else if (kind < 62) {
      if (AModel.History()->CanRedo()) AModel.Redo();
    } else if (kind < 68) {
      const int32_t start = pick(0, end());
      main.CreateBookmark(start, pick(0, std::min(6, end() - start)),
                          u"n" + platform::IntToStr(pick(0, 999)));
    } else if (kind < 72) {
      const int32_t start = pick(0, end() - 1);
      TdxRangePermissionInfo info;
      info.SetGroup(u"Everyone");
      main.ApplyDocumentPermission(start, pick(start + 1, std::min(end(), start + 10)), info);
    } else {
      // A series of small edits: typed text (which joins the run typed before), paragraph
      // marks, deletions, cut runs, undo and redo.
      TdxBookmarkBaseCollection& bookmarks = *main.Bookmarks();
      TdxBookmarkBaseCollection& permissions = *main.RangePermissions();
      if (ABracket) {
        bookmarks.BeginDeferredEditShifts();
        permissions.BeginDeferredEditShifts();
      }
      const int32_t count = pick(2, 8);
      int32_t at = pick(0, end());
      for (int32_t i = 0; i < count; ++i) {
        const int32_t what = pick(0, 9);
        at = std::min(at, end());
        if (what < 4) {
          main.InsertText(at, u"ab");
          at += 2;
        } else if (what < 5) {
          main.InsertParagraph(at);
          ++at;
        } else if (what < 7) {
          main.DeleteContent(at, pick(1, 4), false);
        } else if (what < 8) {
          const TdxDocumentModelPosition pos =
              TdxDocumentModelPosition::LogPositionToModelPosition(&main, at);
          const TdxTextRunBase* run = main.Runs()->GetItem(pos.RunIndex());
          if (pos.LogPosition() > pos.RunStartLogPosition() && typeid(*run) == typeid(TdxTextRun))
            main.SplitTextRun(pos.ParagraphIndex(), pos.RunIndex(),
                              pos.LogPosition() - pos.RunStartLogPosition());
        } else if (what < 9) {
          if (AModel.History()->CanUndo()) AModel.Undo();
        } else {
          if (AModel.History()->CanRedo()) AModel.Redo();
        }
      }
      if (ABracket) {
        permissions.EndDeferredEditShifts();
        bookmarks.EndDeferredEditShifts();
      }
    }
  }

  std::mt19937 FRandom;
  bool FFields;
};

}  // namespace

TEST(TdxBookmarkBaseCollection, DeferredEditShiftsMoveBoundsAsSingleNotificationsDo) {
  int32_t pastes = 0;
  int32_t deletes = 0;
  // Seed 15 undoes a deletion whose restored bounds leave two items out of order; seed 38 redoes
  // a paste whose permissions had remembered undone removals since.
  ForEachRandomSeed({3u, 15u, 19u, 38u, 71u, 443u, 2029u}, [&](uint32_t ASeed) {
    TdxDeferredEditShiftTwinRun run(ASeed);
    run.Run(120);
    if (::testing::Test::HasFatalFailure()) return;
    pastes += run.Pastes;
    deletes += run.Deletes;
  });
  if (::testing::Test::HasFatalFailure()) return;
  if (!RandomRunSeedsAreFixed()) return;  // other seeds need not reach the figures of the fixed ones
  EXPECT_GT(pastes, 50);
  EXPECT_GT(deletes, 50);
}

TEST(TdxBookmarkBaseCollection, PlainDeletionsMoveBoundsAndFieldsAsSingleNotificationsDo) {
  int32_t deletes = 0;
  // Seed 16 undoes deletions whose restored bounds leave two items out of order.
  ForEachRandomSeed({5u, 16u, 23u, 89u, 601u}, [&](uint32_t ASeed) {
    TdxDeferredEditShiftTwinRun run(ASeed, true);
    run.Run(120);
    if (::testing::Test::HasFatalFailure()) return;
    deletes += run.PlainDeletes;
  });
  if (::testing::Test::HasFatalFailure()) return;
  if (!RandomRunSeedsAreFixed()) return;  // other seeds need not reach the figures of the fixed ones
  EXPECT_GT(deletes, 40);
}

// The bounds behind the edit point take their shifts when they are read, by whatever route: the
// item's Start and End, its Interval, the collection, a boundary. Inside a bracket or outside.
TEST(TdxBookmarkBaseCollection, HeldBackShiftsAreTakenByEveryRouteThatReadsABound) {
  struct TCase {
    const char* Name;
    bool Bracket;
  };
  for (const TCase& c : {TCase{"typing", false}, TCase{"a bracket", true}}) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    TdxPieceTable& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    main.InsertPlainText(0, u"first\rsecond\rthird");
    TdxBookmark* mark = main.CreateBookmark(13, 5, u"mark");  // "third"
    TdxBookmarkCollection& bookmarks = *main.Bookmarks();
    if (c.Bracket) bookmarks.BeginDeferredEditShifts();
    for (int32_t i = 0; i < 3; ++i) {
      model.ResetMerging();
      main.InsertText(0, u"ab");
    }
    EXPECT_TRUE(bookmarks.HoldsEditShifts());
    EXPECT_EQ(mark->Interval().Start().LogPosition(), 19);
    EXPECT_EQ(mark->End(), 24);
    main.InsertText(0, u"x");
    EXPECT_EQ(TdxBookmarkStartBoundary(mark).Position().LogPosition(), 20);
    main.InsertText(0, u"y");
    EXPECT_EQ(bookmarks.GetItem(0)->Start(), 21);
    main.InsertParagraph(0);
    main.DeleteContent(1, 6, false);
    EXPECT_EQ(bookmarks.GetItem(0)->End(), 21);
    if (c.Bracket) bookmarks.EndDeferredEditShifts();
    const TdxDocumentModelPosition& start = mark->Interval().Start();
    EXPECT_EQ(start.LogPosition(), 16);
    EXPECT_EQ(start.ParagraphIndex(), 3);
    EXPECT_EQ(start.RunStartLogPosition(), main.GetRunLogPosition(start.RunIndex()));
    EXPECT_EQ(main.GetPlainText(start.LogPosition(), mark->Length()), u"third");
  }
}
