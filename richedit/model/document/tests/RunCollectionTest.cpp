#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// A run that counts the live runs, so that a run the list forgets to free, or frees twice,
// shows in the count.
class TdxCountedRun : public TdxRunBase {
 public:
  TdxCountedRun(int32_t ATag, int32_t& ALive) : TdxRunBase(nullptr, ATag, 1), FLive(ALive) { ++FLive; }
  ~TdxCountedRun() override { --FLive; }
  int32_t Tag() const { return StartIndex(); }

 private:
  int32_t& FLive;
};

// The list against a plain vector of the same runs, through the edits a piece table makes: single
// inserts and removals anywhere, series of splits front to back and joins back to front (the
// walk's pattern), pastes of run after run, deletions of a stretch, moves (extract, insert
// elsewhere), replacements, and reads of every kind after each step.
class TdxRunCollectionModelRun {
 public:
  explicit TdxRunCollectionModelRun(uint32_t ASeed) : FRandom(ASeed) {}
  ~TdxRunCollectionModelRun() { FList.reset(); }

  void Run(int32_t ASteps) {
    for (int32_t step = 0; step < ASteps; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      OneStep();
      ASSERT_NO_FATAL_FAILURE(Check());
    }
    FList->Clear();
    FModel.clear();
    EXPECT_EQ(FList->Count(), 0);
    EXPECT_EQ(FLive, 0) << "Clear freed every run once";
    InsertAt(0);  // usable after Clear
    ASSERT_NO_FATAL_FAILURE(Check());
    FList.reset();
    FModel.clear();
    EXPECT_EQ(FLive, 0) << "the destructor freed every run once";
  }

 private:
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  int32_t Count() const { return static_cast<int32_t>(FModel.size()); }
  std::unique_ptr<TdxRunBase> NewRun() { return std::make_unique<TdxCountedRun>(FNextTag++, FLive); }
  void InsertAt(int32_t AIndex) {
    std::unique_ptr<TdxRunBase> run = NewRun();
    FModel.insert(FModel.begin() + AIndex, run.get());
    FList->Insert(AIndex, std::move(run));
  }
  void DeleteAt(int32_t AIndex) {
    FModel.erase(FModel.begin() + AIndex);
    FList->Delete(AIndex);
  }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 20 || Count() == 0) {
      InsertAt(Pick(0, Count()));
    } else if (kind < 30) {
      FModel.push_back(nullptr);
      std::unique_ptr<TdxRunBase> run = NewRun();
      FModel.back() = run.get();
      EXPECT_EQ(FList->Add(std::move(run)), Count() - 1);
    } else if (kind < 45) {
      DeleteAt(Pick(0, Count() - 1));
    } else if (kind < 55) {
      // Splits front to back: each cut adds the tail after its run, the next cut is further on.
      int32_t at = Pick(0, Count() - 1);
      std::vector<int32_t> cuts;
      for (int32_t n = Pick(1, 30); n > 0 && at < Count(); --n) {
        InsertAt(at + 1);
        cuts.push_back(at);
        at += 1 + Pick(0, 1) * Pick(1, 40);
      }
      // and, half the time, joined again back to front, as the walk's undo does.
      if (Pick(0, 1) == 0)
        for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) DeleteAt(*cut + 1);
    } else if (kind < 62) {
      // A paste: run after run at one place.
      const int32_t at = Pick(0, Count());
      for (int32_t i = Pick(1, 60); i > 0; --i)
        InsertAt(std::min(at + (i % 7 == 0 ? 0 : Pick(0, 1)), Count()));
    } else if (kind < 68) {
      // A deletion of a stretch, last run first or first run each time.
      const int32_t at = Pick(0, Count() - 1);
      const int32_t n = Pick(1, std::min(50, Count() - at));
      const bool lastFirst = Pick(0, 1) == 0;
      for (int32_t i = 0; i < n; ++i) DeleteAt(lastFirst ? at + n - 1 - i : at);
    } else if (kind < 76) {
      // A move: out at one index, in at another; the run is the same object.
      const int32_t from = Pick(0, Count() - 1);
      std::unique_ptr<TdxRunBase> run = FList->Extract(from);
      EXPECT_EQ(run.get(), FModel[static_cast<size_t>(from)]);
      FModel.erase(FModel.begin() + from);
      const int32_t to = Pick(0, Count());
      FModel.insert(FModel.begin() + to, run.get());
      FList->Insert(to, std::move(run));
    } else if (kind < 84) {
      const int32_t at = Pick(0, Count() - 1);
      if (Pick(0, 3) == 0) {
        // The same run again: nothing is freed.
        TdxRunBase* same = FList->GetItem(at);
        FList->SetItem(at, std::unique_ptr<TdxRunBase>(same));
      } else {
        std::unique_ptr<TdxRunBase> run = NewRun();
        FModel[static_cast<size_t>(at)] = run.get();
        FList->SetItem(at, std::move(run));
      }
    } else {
      // Reads only, then a few single edits far apart.
      for (int32_t i = Pick(1, 4); i > 0; --i) {
        InsertAt(Pick(0, Count()));
        if (Count() > 1) DeleteAt(Pick(0, Count() - 1));
      }
    }
  }

  void Check() {
    ASSERT_EQ(FList->Count(), Count());
    ASSERT_EQ(FLive, Count()) << "a run was freed too early or never";
    ASSERT_EQ(FList->First(), FModel.empty() ? nullptr : FModel.front());
    ASSERT_EQ(FList->Last(), FModel.empty() ? nullptr : FModel.back());
    for (int32_t i = 0; i < Count(); ++i) ASSERT_EQ(FList->GetItem(i), FModel[static_cast<size_t>(i)]) << i;
    for (int32_t n = 0; n < 5 && Count() > 0; ++n) {
      const int32_t i = Pick(0, Count() - 1);
      ASSERT_EQ(FList->IndexOf(FModel[static_cast<size_t>(i)]), i);
    }
    TdxCountedRun stranger(-1, FLive);
    ASSERT_EQ(FList->IndexOf(&stranger), -1);
    ASSERT_EQ(FList->IndexOf(nullptr), -1) << "the gap's slots are no runs";
  }

  std::mt19937 FRandom;
  int32_t FLive = 0;
  int32_t FNextTag = 0;
  std::unique_ptr<TdxRunCollection> FList = std::make_unique<TdxRunCollection>();
  std::vector<TdxRunBase*> FModel;  // not owned
};

}  // namespace

TEST(TdxRunCollection, RandomEditsMatchAPlainArray) {
  for (const uint32_t seed : {1u, 7u, 42u, 2024u, 90001u}) {
    SCOPED_TRACE(seed);
    TdxRunCollectionModelRun run(seed);
    run.Run(600);
  }
}

TEST(TdxRunCollection, IndicesOutsideTheListAreRefusedAndChangeNothing) {
  int32_t live = 0;
  {
    TdxRunCollection runs;
    for (int32_t i = 0; i < 20; ++i) runs.Add(std::make_unique<TdxCountedRun>(i, live));
    runs.Delete(5);  // the gap now stands inside the list
    for (const int32_t bad : {-1, 19, 100}) {
      SCOPED_TRACE(bad);
      const String message = platform::Format(u"List index out of bounds (%d)", {bad});
      EXPECT_THROW_MESSAGE(runs.GetItem(bad), platform::OutOfRangeException, message);
      EXPECT_THROW_MESSAGE(runs.Delete(bad), platform::OutOfRangeException, message);
      EXPECT_THROW_MESSAGE(runs.Extract(bad), platform::OutOfRangeException, message);
      EXPECT_THROW_MESSAGE(runs.SetItem(bad, std::make_unique<TdxCountedRun>(99, live)),
                           platform::OutOfRangeException, message);
    }
    // One past the end is a valid place to insert; two past is not.
    EXPECT_THROW_MESSAGE(runs.Insert(20, std::make_unique<TdxCountedRun>(99, live)),
                         platform::OutOfRangeException, u"List index out of bounds (20)");
    EXPECT_THROW(runs.Insert(-1, std::make_unique<TdxCountedRun>(99, live)), platform::OutOfRangeException);
    EXPECT_EQ(live, 19) << "a refused run is freed by its owner, not kept";
    ASSERT_EQ(runs.Count(), 19);
    for (int32_t i = 0; i < runs.Count(); ++i)
      EXPECT_EQ(static_cast<TdxCountedRun*>(runs.GetItem(i))->Tag(), i < 5 ? i : i + 1);
    runs.Insert(19, std::make_unique<TdxCountedRun>(50, live));
    EXPECT_EQ(static_cast<TdxCountedRun*>(runs.Last())->Tag(), 50);
  }
  EXPECT_EQ(live, 0);
}

namespace {

// The same document for the same seed: plain text with fields, some nested in the code or the
// result of another, some with empty results.
void BuildDocumentWithFields(TdxDocumentModel& AModel, uint32_t ASeed) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::mt19937 random(ASeed);
  auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
  };
  for (int32_t i = 0; i < 12; ++i) {
    main.InsertPlainText(pick(0, main.DocumentEndLogPosition()),
                         i % 4 == 3 ? u"lorem\ripsum" : u"dolorsitamet");
    AModel.ResetMerging();
  }
  for (int32_t made = 0, tries = 0; made < 10 && tries < 200; ++tries) {
    const int32_t start = pick(0, main.DocumentEndLogPosition() - 1);
    try {
      if (tries % 3 == 0)
        main.CreateField(start, pick(1, 6));
      else
        main.CreateFieldWithResult(start, start + pick(1, 5), pick(0, 8));
      ++made;
    } catch (const std::exception&) {  // it would cross another field or a paragraph
    }
  }
  AModel.History()->Clear();
}

// Every text run long enough cut once or twice, front to back: the walk's own pattern.
void CutAllTextRuns(TdxPieceTable& APieceTable, std::mt19937& ARandom) {
  for (int32_t i = 0; i < APieceTable.Runs()->Count(); ++i) {
    TdxTextRunBase* run = APieceTable.Runs()->GetItem(i);
    if (typeid(*run) != typeid(TdxTextRun) || run->Length() < 2) continue;
    const int32_t offset = std::uniform_int_distribution<int32_t>(1, run->Length() - 1)(ARandom);
    APieceTable.SplitTextRun(run->Paragraph()->Index(), i, offset);
    if (std::uniform_int_distribution<int32_t>(0, 1)(ARandom) == 0) ++i;  // the tail left whole
  }
}

// A split or a join anywhere: out of the walk's order, so the noted shifts are applied first.
void RandomSplitOrJoin(TdxPieceTable& APieceTable, std::mt19937& ARandom) {
  auto pick = [&](int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(ARandom);
  };
  const int32_t index = pick(0, APieceTable.Runs()->Count() - 2);
  TdxTextRunBase* run = APieceTable.Runs()->GetItem(index);
  const int32_t paragraph = run->Paragraph()->Index();
  if (pick(0, 1) == 0) {
    if (typeid(*run) == typeid(TdxTextRun) && run->Length() > 1)
      APieceTable.SplitTextRun(paragraph, index, pick(1, run->Length() - 1));
  } else if (APieceTable.Runs()->GetItem(index + 1)->Paragraph()->Index() == paragraph) {
    try {
      APieceTable.JoinTextRuns(paragraph, index);
    } catch (const std::exception&) {  // not halves of one run, or not text
    }
  }
}

void WithDeferredFieldShifts(TdxPieceTable& APieceTable, const std::function<void()>& AAction) {
  APieceTable.BeginDeferredFieldRunShifts();
  AAction();
  APieceTable.EndDeferredFieldRunShifts();
}

}  // namespace

// Deferred and single shifts must leave every field on the same runs: the walk's splits, then
// random splits and joins out of order, undo of everything (the joins back to front), and redo.
// Fields are read only after each bracket closes.
TEST(TdxSimplePieceTable, DeferredFieldRunShiftsMoveFieldsAsSingleShiftsDo) {
  for (const uint32_t seed : {3u, 19u, 64u, 513u}) {
    SCOPED_TRACE(seed);
    TdxDocumentModel deferred;
    TdxDocumentModel direct;
    BuildDocumentWithFields(deferred, seed);
    BuildDocumentWithFields(direct, seed);
    TdxPieceTable& a = *static_cast<TdxPieceTable*>(deferred.MainPieceTable());
    TdxPieceTable& b = *static_cast<TdxPieceTable*>(direct.MainPieceTable());
    const std::string initial = FieldsSnapshot(a);
    ASSERT_EQ(initial, FieldsSnapshot(b));
    ASSERT_GT(a.Fields().Count(), 3);
    for (int32_t round = 0; round < 5; ++round) {
      SCOPED_TRACE(round);
      std::mt19937 randomA(seed * 17 + static_cast<uint32_t>(round));
      std::mt19937 randomB(seed * 17 + static_cast<uint32_t>(round));
      WithDeferredFieldShifts(a, [&] {
        CutAllTextRuns(a, randomA);
        for (int32_t step = 0; step < 25; ++step) RandomSplitOrJoin(a, randomA);
      });
      CutAllTextRuns(b, randomB);
      for (int32_t step = 0; step < 25; ++step) RandomSplitOrJoin(b, randomB);
      ASSERT_EQ(RunTexts(a), RunTexts(b));
      ASSERT_EQ(FieldsSnapshot(a), FieldsSnapshot(b));
      ASSERT_NO_FATAL_FAILURE(ExpectFieldsConsistent(a));
    }
    WithDeferredFieldShifts(a, [&] {
      while (deferred.History()->CanUndo()) deferred.History()->Undo();
    });
    while (direct.History()->CanUndo()) direct.History()->Undo();
    EXPECT_EQ(FieldsSnapshot(a), FieldsSnapshot(b));
    EXPECT_EQ(FieldsSnapshot(a), initial);
    WithDeferredFieldShifts(a, [&] {
      while (deferred.History()->CanRedo()) deferred.History()->Redo();
    });
    while (direct.History()->CanRedo()) direct.History()->Redo();
    EXPECT_EQ(FieldsSnapshot(a), FieldsSnapshot(b));
    ASSERT_NO_FATAL_FAILURE(ExpectFieldsConsistent(a));
  }
}

// Reading the fields inside the bracket brings them up to date first, and the bracket goes on
// deferring after that; an insertion inside the bracket is applied in order with the noted splits.
TEST(TdxSimplePieceTable, FieldsReadInsideTheDeferralBracketAreCurrent) {
  TdxDocumentModel deferred;
  TdxDocumentModel direct;
  BuildDocumentWithFields(deferred, 7);
  BuildDocumentWithFields(direct, 7);
  TdxPieceTable& a = *static_cast<TdxPieceTable*>(deferred.MainPieceTable());
  TdxPieceTable& b = *static_cast<TdxPieceTable*>(direct.MainPieceTable());
  std::mt19937 randomA(11);
  std::mt19937 randomB(11);
  a.BeginDeferredFieldRunShifts();
  a.BeginDeferredFieldRunShifts();  // brackets nest
  CutAllTextRuns(a, randomA);
  CutAllTextRuns(b, randomB);
  EXPECT_EQ(FieldsSnapshot(a), FieldsSnapshot(b));
  a.InsertText(3, u"xyz");
  b.InsertText(3, u"xyz");
  CutAllTextRuns(a, randomA);
  CutAllTextRuns(b, randomB);
  a.EndDeferredFieldRunShifts();
  EXPECT_EQ(FieldsSnapshot(a), FieldsSnapshot(b));
  a.EndDeferredFieldRunShifts();
  a.EndDeferredFieldRunShifts();  // one end too many changes nothing
  EXPECT_EQ(FieldsSnapshot(a), FieldsSnapshot(b));
  ASSERT_NO_FATAL_FAILURE(ExpectFieldsConsistent(a));
}

namespace {
// Checks, at every field start the walk meets, that the fields sit on their marks in the split
// document the hooks see.
class TdxFieldCheckingExporter : public TdxDocumentModelExporter {
 public:
  using TdxDocumentModelExporter::Export;
  using TdxDocumentModelExporter::TdxDocumentModelExporter;
  void Export(platform::Stream&) override { Export(); }
  int32_t FieldStarts = 0;
  int32_t BookmarkStarts = 0;
  void ExportBookmarkStart(TdxBookmark&) override { ++BookmarkStarts; }

 protected:
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override {
    TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
    ++FieldStarts;
    const int32_t runIndex = ARun.GetRunIndex();
    TdxField* field = PieceTable().FindFieldByRunIndex(runIndex);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Code().Start(), runIndex);
    ExpectFieldsConsistent(PieceTable());
  }
};
}  // namespace

// A walk that splits runs inside field codes and results hands its hooks fields on their marks,
// and leaves the fields where they were.
TEST(TdxDocumentModelExporter, FieldsFollowTheWalksSplitsAndJoins) {
  TdxDocumentModel model;
  BuildDocumentWithFields(model, 29);
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  // A bookmark from the middle of every second text run, so that codes and results are cut.
  int32_t made = 0;
  for (int32_t i = 0; i < main.Runs()->Count(); i += 2) {
    TdxTextRunBase* run = main.Runs()->GetItem(i);
    if (typeid(*run) != typeid(TdxTextRun) || run->Length() < 3) continue;
    main.CreateBookmark(main.GetRunLogPosition(i) + 1, 1, u"m" + platform::IntToStr(made++));
  }
  model.History()->Clear();
  ASSERT_GT(made, 5);
  const std::string fields = FieldsSnapshot(main);
  const std::string runs = RunTexts(main);
  TdxFieldCheckingExporter exporter(&model, nullptr);
  exporter.Export();
  EXPECT_EQ(exporter.FieldStarts, main.Fields().Count());
  EXPECT_EQ(exporter.BookmarkStarts, made);
  EXPECT_EQ(FieldsSnapshot(main), fields);
  EXPECT_EQ(RunTexts(main), runs);
  EXPECT_EQ(model.History()->Count(), 0);
}

// A run's index is found from the run asked for last, whatever the order of the questions: in
// order with runs left out (a writer asking for field marks only), backwards, at random, after
// edits in front of the run moved every index, and for a run of another paragraph (which the
// paragraph does not hold).
TEST(TdxParagraphBase, GetRunIndexFindsEveryRunInAnyOrderOfQuestions) {
  TdxDocumentModel model;
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  String text;
  for (int32_t i = 0; i < 40; ++i) text += u"word" + platform::IntToStr(i) + u" ";
  main.InsertPlainText(0, text + u"\rlast");
  std::mt19937 random(7);
  for (int32_t i = 0; i < 7; ++i) CutAllTextRuns(main, random);
  TdxParagraphBase& paragraph = *main.Paragraphs()->GetItem(0);
  const TdxRunBase* other = main.Runs()->Last();
  const auto expectAll = [&](std::vector<int32_t> AOrder) {
    for (const int32_t i : AOrder) {
      SCOPED_TRACE(i);
      const TdxRunBase* run = main.Runs()->GetItem(i);
      EXPECT_EQ(paragraph.GetRunIndex(run), i);
      EXPECT_EQ(run->GetRunIndex(), i);
    }
    EXPECT_EQ(paragraph.GetRunIndex(other), -1);
    EXPECT_EQ(other->GetRunIndex(), main.Runs()->Count() - 1);
  };
  const int32_t last = paragraph.LastRunIndex();
  ASSERT_GT(last, 100);
  std::vector<int32_t> order;
  for (int32_t i = 0; i <= last; i += 3) order.push_back(i);
  expectAll(order);
  std::reverse(order.begin(), order.end());
  expectAll(order);
  order.clear();
  for (int32_t i = 0; i <= last; ++i) order.push_back(i);
  std::shuffle(order.begin(), order.end(), random);
  expectAll(order);
  CutAllTextRuns(main, random);  // runs cut in front of every run: each index moves
  std::vector<int32_t> moved;
  for (int32_t i = paragraph.LastRunIndex(); i >= 0; i -= 5) moved.push_back(i);
  expectAll(moved);
}
