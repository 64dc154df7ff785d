/*
 * Drives the progress display and the UI-update helpers through a fake host that logs its calls as
 * strings, so that a test compares a whole exchange at once. A fixture joins a service registry,
 * that host and a clock the test moves by hand; TdxProgressIndication reads the clock and reaches
 * the host through the registry. The host receives percents, whatever units the operation counts
 * in. The later tests cover nested suspension, deferred procedures replayed through a queue, and a
 * document model that supplies the forwarding service itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/ServiceManager.h"

namespace {

// Records what the host would show.
class TRecordingProgress : public IdxProgressIndicationService {
 public:
  void Begin(const String&, int32_t AMin, int32_t ACurrent, int32_t AMax) override {
    Log.push_back("begin " + std::to_string(AMin) + " " + std::to_string(ACurrent) + " " +
                  std::to_string(AMax));
  }
  void End() override { Log.push_back("end"); }
  void SetProgress(int32_t ACurrent) override { Log.push_back(std::to_string(ACurrent)); }
  std::vector<std::string> Log;
};

// The clock counts in days, so a second is 1/86400 of a unit.
constexpr double Second = 1.0 / 86400;

struct TProgressFixture {
  // The members are built before this body runs, so Progress receives a registry that is still
  // empty and has to look the host up later than its own construction.
  TProgressFixture() { Services.AddService<IdxProgressIndicationService>(Host); }
  TdxServiceManager Services;
  std::shared_ptr<TRecordingProgress> Host = std::make_shared<TRecordingProgress>();
  double Time = 0;
  // The clock lambda holds this, so a copied or moved fixture would go on reading the Time of the
  // old one.
  TdxProgressIndication Progress{&Services, [this] { return Time; }};
};

TEST(TdxProgressIndication, ShowsOnlyOperationsThatTurnOutLong) {
  TProgressFixture f;
  f.Progress.Begin(u"Saving", 1000, 1000, 3000);
  f.Progress.SetProgress(1200);  // 10 %, too early to show
  f.Time = 0.6 * Second;
  f.Progress.SetProgress(1400);  // 20 %: shown from now on
  f.Time += 0.01 * Second;
  f.Progress.SetProgress(1600);  // too soon after the last update
  f.Time += 0.1 * Second;
  f.Progress.SetProgress(1800);
  f.Progress.SetProgress(3000);  // 100 % is always shown
  f.Progress.End();
  // 30 % is missing because it came 0.01 s after 20 %, while 40 % came 0.11 s after it; 100 %
  // follows 40 % with no time in between.
  EXPECT_EQ(f.Host->Log, (std::vector<std::string>{"begin 0 20 100", "20", "40", "100", "end"}));
}

TEST(TdxProgressIndication, APassedLimitForbidsTheDisplayAndValuesStayInRange) {
  TProgressFixture f;
  f.Progress.Begin(u"Loading", 0, 0, 10);
  f.Time = Second;
  f.Progress.SetProgress(5);  // 50 % at the first look: never shown
  EXPECT_EQ(f.Progress.IndicationState(), TdxProgressIndicationState::Forbidden);
  f.Progress.SetProgress(9);
  f.Progress.End();
  // End reaches the host although no begin did, so a host has to accept an end on its own.
  EXPECT_EQ(f.Host->Log, (std::vector<std::string>{"end"}));
  // Values outside the range read 0 or 100, and an empty range does not divide by zero.
  for (auto [min, max, value, expected] : {std::array<int32_t, 4>{0, 10, 25, 100},
                                           {0, 10, -5, 0},
                                           {5, 5, 7, 100},
                                           {INT32_MIN, INT32_MAX, INT32_MAX, 100}}) {
    // The rows list min, max, value, but Begin takes the value second. The last row spans
    // 4294967295, more than an int32_t difference can hold.
    f.Progress.Begin(u"", min, value, max);
    EXPECT_EQ(f.Progress.NormalizedProgress(), expected) << min << " " << max << " " << value;
  }
}

TEST(TdxRichEditProgressIndicationService, ForwardsUnlessSuspended) {
  TProgressFixture f;
  TdxRichEditProgressIndicationService service(&f.Services);
  service.SuspendProgressIndication();
  service.SuspendProgressIndication();
  // A Begin made while suspended is dropped, not kept for later: after the second resume the host
  // sees 2 and end without a begin.
  service.Begin(u"x", 0, 1, 2);
  service.ResumeProgressIndication();
  service.SetProgress(1);  // still suspended once
  service.ResumeProgressIndication();
  service.SetProgress(2);
  service.End();
  EXPECT_EQ(f.Host->Log, (std::vector<std::string>{"2", "end"}));
}

TEST(TdxBackgroundThreadUIUpdater, DeferredRequestsReplayInOrderOnTheUiThread) {
  std::vector<int> ran;
  auto first = std::make_shared<std::function<void()>>([&] { ran.push_back(1); });
  auto second = std::make_shared<std::function<void()>>([&] { ran.push_back(2); });
  int owner = 0;
  TdxDeferredBackgroundThreadUIUpdater deferred;
  deferred.UpdateUI(&owner, first);
  deferred.UpdateUI(&owner, second);
  deferred.UpdateUI(&owner, first);  // a repeat moves to the end
  ASSERT_EQ(deferred.Updates().size(), 2u);
  EXPECT_TRUE(ran.empty());
  platform::UiThreadQueue queue;
  TdxBeginInvokeBackgroundThreadUIUpdater updater(queue);
  // UpdateUI on this updater just queues the procedure; Drain runs it.
  for (const TdxOwnedProcedure& update : deferred.Updates()) updater.UpdateUI(update);
  EXPECT_TRUE(ran.empty());
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
  // Another procedure object of the same owner is a request of its own; the records the
  // begin-invoke updater replays are not for the deferred one to take.
  deferred.UpdateUI(&owner, std::make_shared<std::function<void()>>(*first));
  EXPECT_EQ(deferred.Updates().size(), 3u);
  EXPECT_THROW(deferred.UpdateUI(deferred.Updates().front()), platform::AbstractException);
}

TEST(TdxRichEditProgressIndicationService, EveryDocumentForwardsToTheHostItRegisters) {
  TdxDocumentModel model;
  auto host = std::make_shared<TRecordingProgress>();
  model.AddService<IdxProgressIndicationService>(host);
  const std::shared_ptr<IdxRichEditProgressIndicationService> service =
      model.GetService<IdxRichEditProgressIndicationService>();
  ASSERT_NE(service, nullptr);
  service->Begin(u"Saving", 0, 0, 10);
  service->SuspendProgressIndication();
  service->SetProgress(5);
  service->ResumeProgressIndication();
  service->End();
  EXPECT_EQ(host->Log, (std::vector<std::string>{"begin 0 0 10", "end"}));
  // A long operation of the document shows its percent through the same host.
  double time = 0;
  TdxProgressIndication progress(model.ServiceManager(), [&] { return time; });
  progress.Begin(u"Loading", 0, 0, 200);
  time = Second;
  // 50 of 200 is 25 % after one second, which still gets shown; 50 % at the same moment is what
  // forbids the display in the earlier test.
  progress.SetProgress(50);
  progress.End();
  EXPECT_EQ(host->Log, (std::vector<std::string>{"begin 0 0 10", "end", "begin 0 25 100", "25", "end"}));
}

}  // namespace
