#pragma once

// The frame of the random-edit tests: the seeds a test runs, the steps of one run, and the walks
// through the history that check undo and redo.
//
// Every failure inside the frame names its seed and step (the traces "seed 17 (replay:
// OFFICE_RANDOM_SEED=17)" and "step 42"), so that it can be replayed alone. The environment
// changes the seeds of every random run of a test binary:
//   OFFICE_RANDOM_SEED=n    each run takes seed n alone instead of its fixed seeds (a replay);
//   OFFICE_RANDOM_SEEDS=n   each run takes seeds 0 to n-1 instead (the long run, for a local
//                           search); the tests written for the long run only run then too.
// A value that is not a number fails each test that reads it, which then runs no seed at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace random_edit_run_detail {

enum class TEnvironmentNumber { Unset, Set, Bad };

// The number in the environment variable AName; a failure when it is set to something else than
// a number below 2^32.
inline TEnvironmentNumber EnvironmentNumber(const char* AName, uint32_t& AValue) {
  const char* text = std::getenv(AName);
  if (text == nullptr) return TEnvironmentNumber::Unset;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*text < '0' || *text > '9' || *end != '\0' || value > UINT32_MAX) {
    ADD_FAILURE() << AName << "=" << text << " is not a number from 0 to " << UINT32_MAX;
    return TEnvironmentNumber::Bad;
  }
  AValue = static_cast<uint32_t>(value);
  return TEnvironmentNumber::Set;
}

}  // namespace random_edit_run_detail

// True in the long run (OFFICE_RANDOM_SEEDS set): the tests that exist for it run, and the ones
// whose seeds it covers may leave their fixed seeds to it.
inline bool LongRandomRun() { return std::getenv("OFFICE_RANDOM_SEEDS") != nullptr; }

// False when the environment chose the seeds: the figures a test expects of its fixed seeds
// (how many tables its runs made) need not hold for others.
inline bool RandomRunSeedsAreFixed() {
  return std::getenv("OFFICE_RANDOM_SEED") == nullptr && !LongRandomRun();
}

// The seeds of one run: AFixed, unless the environment asks for others; none when it asks for
// something that is not a number.
inline std::vector<uint32_t> RandomRunSeeds(std::vector<uint32_t> AFixed) {
  using random_edit_run_detail::EnvironmentNumber;
  using random_edit_run_detail::TEnvironmentNumber;
  uint32_t value = 0;
  switch (EnvironmentNumber("OFFICE_RANDOM_SEED", value)) {
    case TEnvironmentNumber::Set:
      return {value};
    case TEnvironmentNumber::Bad:
      return {};
    case TEnvironmentNumber::Unset:
      break;
  }
  switch (EnvironmentNumber("OFFICE_RANDOM_SEEDS", value)) {
    case TEnvironmentNumber::Set: {
      std::vector<uint32_t> seeds(value);
      for (uint32_t i = 0; i < value; ++i) seeds[i] = i;
      return seeds;
    }
    case TEnvironmentNumber::Bad:
      return {};
    case TEnvironmentNumber::Unset:
      break;
  }
  return AFixed;
}

// AFirst to ALast, for tests whose fixed seeds are a range.
inline std::vector<uint32_t> RandomSeedRange(uint32_t AFirst, uint32_t ALast) {
  std::vector<uint32_t> seeds;
  for (uint32_t seed = AFirst; seed <= ALast; ++seed) seeds.push_back(seed);
  return seeds;
}

// ABody(seed) for every seed of RandomRunSeeds(AFixed), each under a trace that names the seed
// and how to replay it; stops after the first seed that failed, whose replay is what helps. An
// exception out of a seed is that seed's failure: caught here, where the trace still names it.
template <typename TBody>
void ForEachRandomSeed(std::vector<uint32_t> AFixed, TBody&& ABody) {
  for (const uint32_t seed : RandomRunSeeds(std::move(AFixed))) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay: OFFICE_RANDOM_SEED=" + std::to_string(seed) +
                 ")");
    try {
      ABody(seed);
    } catch (const std::exception& AError) {
      ADD_FAILURE() << "the run threw: " << AError.what();
    }
    if (::testing::Test::HasFailure()) return;
  }
}

// AOneStep() or AOneStep(step) for ASteps steps, each under the trace "step n"; stops at the
// first fatal failure or exception. False when a step failed fatally or threw, so that the
// caller skips what follows the steps as a failed assertion in a plain loop would have.
template <typename TStep>
bool RunRandomSteps(int32_t ASteps, TStep&& AOneStep) {
  if (::testing::Test::HasFatalFailure()) return false;
  for (int32_t step = 0; step < ASteps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    try {
      if constexpr (std::is_invocable_v<TStep, int32_t>)
        AOneStep(step);
      else
        AOneStep();
    } catch (const std::exception& AError) {
      ADD_FAILURE() << "the step threw: " << AError.what();
      return false;
    }
    if (::testing::Test::HasFatalFailure()) return false;
  }
  return true;
}

namespace random_edit_run_detail {

template <typename TModel, typename TCheck>
bool WalkHistory(TModel& AModel, bool ARedo, int32_t ALastStep, TCheck&& ACheck) {
  while (ARedo ? AModel.History()->CanRedo() && AModel.History()->CurrentIndex() < ALastStep
               : AModel.History()->CanUndo()) {
    ARedo ? AModel.Redo() : AModel.Undo();
    const int32_t step = AModel.History()->CurrentIndex();
    SCOPED_TRACE((ARedo ? "redone to step " : "undone to step ") + std::to_string(step));
    ACheck(step);
    if (::testing::Test::HasFatalFailure()) return false;
  }
  return true;
}

}  // namespace random_edit_run_detail

// Undoes the history of AModel one step at a time down to its start; after every undo,
// ACheck(AStep) checks the state, AStep being the undo step the history now stands on (-1
// before the first), under the trace "undone to step n". False when a check failed fatally
// (the walk stops there).
template <typename TModel, typename TCheck>
bool UndoStepByStep(TModel& AModel, TCheck&& ACheck) {
  return random_edit_run_detail::WalkHistory(AModel, false, -1, ACheck);
}

// The same the other way: redoes the history one step at a time to its end, or to undo step
// ALastStep where the steps after it are not the test's to check, ACheck(AStep) after every redo
// under the trace "redone to step n".
template <typename TModel, typename TCheck>
bool RedoStepByStep(TModel& AModel, TCheck&& ACheck, int32_t ALastStep = INT32_MAX) {
  return random_edit_run_detail::WalkHistory(AModel, true, ALastStep, ACheck);
}

// A random-edit run over a model with history: ASteps edits, each followed by the invariant
// check; then everything undone (the state must equal the first snapshot) and redone (it must
// equal the last). ASnapshots holds the snapshot of every undo step, the first one taken before
// any edit.
template <typename TModel, typename TSnapshot, typename TStep, typename TCheck, typename TTake>
void RunRandomEdits(TModel& AModel, const std::vector<TSnapshot>& ASnapshots, int32_t ASteps,
                    TStep&& AOneStep, TCheck&& ACheckInvariants, TTake&& ASnapshot) {
  const bool done = RunRandomSteps(ASteps, [&] {
    AOneStep();
    ACheckInvariants();
  });
  if (!done) return;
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
