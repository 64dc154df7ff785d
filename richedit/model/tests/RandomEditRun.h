#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
