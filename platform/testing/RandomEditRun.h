#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The frame of a random-edit run over a model with history: ASteps edits, each followed by the
// invariant check; then everything undone (the state must equal the first snapshot) and redone
// (it must equal the last). ASnapshots holds the snapshot of every undo step, the first one
// taken before any edit.
template <typename TModel, typename TSnapshot, typename TStep, typename TCheck, typename TTake>
void RunRandomEdits(TModel& AModel, const std::vector<TSnapshot>& ASnapshots, int32_t ASteps,
                    TStep&& AOneStep, TCheck&& ACheckInvariants, TTake&& ASnapshot) {
  for (int32_t step = 0; step < ASteps && !::testing::Test::HasFatalFailure(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    AOneStep();
    ACheckInvariants();
  }
  if (::testing::Test::HasFatalFailure()) return;
  while (AModel.History()->CanUndo()) AModel.Undo();
  ACheckInvariants();
  EXPECT_EQ(ASnapshot(), ASnapshots.front()) << "after undoing everything";
  while (AModel.History()->CanRedo()) AModel.Redo();
  ACheckInvariants();
  EXPECT_EQ(ASnapshot(), ASnapshots.back()) << "after redoing everything";
}

// After an edit, the snapshot list keeps one state per undo step: an edit that made a new step
// adds its state (dropping the states of the redo steps it cut off); one that folded into the
// step before (typing) replaces that step's state; one that changed nothing leaves them alone.
template <typename TModel, typename TSnapshot>
void RecordUndoStepState(TModel& AModel, std::vector<TSnapshot>& ASnapshots, int32_t ABefore,
                         TSnapshot AState) {
  const int32_t after = AModel.History()->CurrentIndex();
  const size_t index = static_cast<size_t>(after + 1);
  ASSERT_LE(after - ABefore, 1);
  ASSERT_GE(after - ABefore, 0);
  if (after > ABefore) {
    ASnapshots.resize(index);
    ASnapshots.push_back(std::move(AState));
    return;
  }
  ASSERT_LT(index, ASnapshots.size());
  ASnapshots[index] = std::move(AState);
  ASnapshots.resize(static_cast<size_t>(AModel.History()->Count() + 1));
}

// After an undo or a redo: the state equals the one recorded for the step the history stands on.
template <typename TModel, typename TSnapshot>
void CheckUndoStepState(TModel& AModel, const std::vector<TSnapshot>& ASnapshots, const TSnapshot& AState) {
  const size_t index = static_cast<size_t>(AModel.History()->CurrentIndex() + 1);
  ASSERT_LT(index, ASnapshots.size());
  EXPECT_EQ(AState, ASnapshots[index]);
}
