/*
 * Checks TdxBackgroundFormatter, which shares the laying out of a document between a worker thread
 * and its callers, against a tiny layout that is easy to recompute. The formatter calls the row,
 * restart and secondary steps of StepsDouble, which keeps the rows and logs what was called. Tests
 * edit paragraph lengths, wait or render, and then compare the kept rows with a layout made from
 * the start. Once Start has been called, edits and reads of the rows belong inside an update or
 * rendering bracket, because the formatter's baton is what keeps the worker away from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/view/BackgroundFormatter.h"

namespace {

// A document of paragraphs laid out in rows of up to 5 characters, 4 rows a page. The rows
// laid out so far are kept, so a run can be compared with a fresh layout of the same text.
class StepsDouble : public IdxBackgroundLayoutSteps {
 public:
  explicit StepsDouble(std::vector<int32_t> AParagraphLengths) : FParagraphs(std::move(AParagraphLengths)) {}

  // Lays out one row and returns true once the end of the text is reached. A call at the end is
  // still logged as \"row\" but adds none. A paragraph of 12 gives rows at 0, 5 and 10, and the
  // next paragraph starts a new row at 12, because a row never crosses a paragraph's end.
  bool FormatNextRow() override {
    std::lock_guard lock(FLogMutex);
    // Throws before anything is recorded, so the rows stay as they were and another thread can
    // carry on from them.
    if (std::this_thread::get_id() != FOwner && FailOnWorker) throw std::runtime_error("measurer failed");
    FLog.push_back("row");
    const int32_t length = TextLength();
    if (FNext >= length) return true;
    FRows.push_back(FNext);
    if (std::this_thread::get_id() != FOwner) ++FWorkerRows;
    const int32_t paragraphEnd = ParagraphEnd(FNext);
    FNext = std::min(FNext + 5, paragraphEnd);
    FCurrent = FNext;
    return FNext >= length;
  }
  // The position just past the last row laid out, or -1 before the first one.
  int32_t CurrentLogPosition() const override { return FCurrent; }
  bool IsInsideTable() const override { return false; }
  // Rounds up, so a page counts from its first row: 8 rows are 2 pages, 9 rows are 3.
  int32_t PageCount() const override { return (static_cast<int32_t>(FRows.size()) + 3) / 4; }
  void RestartPrimaryLayout() override {
    std::lock_guard lock(FLogMutex);
    FRows.clear();
    FNext = 0;
    FCurrent = -1;
  }
  int32_t RestartPrimaryLayoutFrom(int32_t ALogPosition) override {
    std::lock_guard lock(FLogMutex);
    // Clamped to the last character, as ParagraphStart answers a position past the end with the
    // text length, which starts no paragraph. Empty text gives 0.
    const int32_t start = ParagraphStart(std::min(ALogPosition, std::max(0, TextLength() - 1)));
    FRestarts.push_back(start);
    // The rows are in ascending order, which lower_bound needs. With paragraphs of 10 and a change
    // at 12, start is 10: rows 0 and 5 stay, row 10 and later ones go.
    FRows.erase(std::lower_bound(FRows.begin(), FRows.end(), start), FRows.end());
    FNext = start;
    FCurrent = start;
    return start;
  }
  int32_t LastPageEndLogPosition() const override { return TextLength(); }
  // One call finishes the whole pass, whatever pages or positions are asked for.
  bool PerformSecondaryLayout(int32_t, int32_t, int32_t) override {
    std::lock_guard lock(FLogMutex);
    FLog.push_back("pass");
    return true;
  }
  void PerformPendingSecondaryLayout() override {
    std::lock_guard lock(FLogMutex);
    FLog.push_back("pending");
  }

  // Edits change paragraph lengths; the caller holds the formatter's baton.
  void SetParagraphLength(size_t AIndex, int32_t ALength) { FParagraphs[AIndex] = ALength; }
  // The strict comparison gives a position on a boundary to the following paragraph: with lengths
  // of 10, position 10 belongs to the one starting at 10.
  int32_t ParagraphStart(int32_t ALogPosition) const {
    int32_t start = 0;
    for (int32_t length : FParagraphs) {
      if (ALogPosition < start + length) return start;
      start += length;
    }
    return start;
  }
  int32_t ParagraphStartOf(size_t AIndex) const {
    int32_t start = 0;
    for (size_t i = 0; i < AIndex; ++i) start += FParagraphs[i];
    return start;
  }
  // Takes no lock, unlike Log and WorkerRows, so the caller must hold the baton or have no worker
  // running.
  std::vector<int32_t> Rows() const { return FRows; }
  std::vector<std::string> Log() const {
    std::lock_guard lock(FLogMutex);
    return FLog;
  }
  std::vector<int32_t> Restarts() const { return FRestarts; }
  int32_t WorkerRows() const {
    std::lock_guard lock(FLogMutex);
    return FWorkerRows;
  }
  // Every row of the text as it stands, laid out from the start.
  std::vector<int32_t> FreshRows() const {
    // A separate object built from the current lengths. It runs on the calling thread alone and
    // leaves this object's rows and log unchanged.
    StepsDouble fresh(FParagraphs);
    while (!fresh.FormatNextRow()) {
    }
    return fresh.FRows;
  }
  bool FailOnWorker = false;

 private:
  int32_t TextLength() const {
    int32_t length = 0;
    for (int32_t paragraph : FParagraphs) length += paragraph;
    return length;
  }
  int32_t ParagraphEnd(int32_t ALogPosition) const {
    int32_t start = 0;
    for (int32_t length : FParagraphs) {
      if (ALogPosition < start + length) return start + length;
      start += length;
    }
    return start;
  }

  std::vector<int32_t> FParagraphs;
  std::vector<int32_t> FRows;
  std::vector<int32_t> FRestarts;
  std::vector<std::string> FLog;
  // Guards the log and counters that tests read while the worker runs; mutable so that const
  // readers can lock it.
  mutable std::mutex FLogMutex;
  int32_t FNext = 0;
  int32_t FCurrent = -1;
  int32_t FWorkerRows = 0;
  // The thread that builds the object, here the test's own. Comparing against it tells the
  // worker's rows from the caller's.
  std::thread::id FOwner = std::this_thread::get_id();
};

TEST(BackgroundFormatterTest, AChangeRestartsPrimaryLayoutOnlyWhenItIsNotAhead) {
  // Restarts lists the paragraph starts that layout goes back to. A change at 16 lies ahead of the
  // reached 15 and needs nothing, while one at exactly 15 does restart, from 10, where its
  // paragraph begins.
  struct Case {
    int32_t From;
    int32_t To;
    std::vector<int32_t> Restarts;
    int32_t CurrentAfter;
  };
  // Paragraphs of 10; the layout has reached 15 (three rows).
  for (const Case& c : {Case{30, 32, {}, 15}, Case{16, 18, {}, 15}, Case{3, 4, {0}, 0},
                        Case{12, 40, {10}, 10}, Case{15, 20, {10}, 10}}) {
    SCOPED_TRACE(c.From);
    StepsDouble steps({10, 10, 10, 10, 10});
    TdxBackgroundFormatter formatter(steps);
    // Rows end at 5, 10 and 15, so the wait for 12 stops at 15, the first end past it.
    formatter.WaitForPrimaryLayoutReachesLogPosition(12);
    formatter.BeginDocumentUpdate();
    EXPECT_EQ(formatter.CurrentPosition(), 15);
    formatter.NotifyDocumentChanged(c.From, c.To, TdxDocumentLayoutResetType::PrimaryLayoutFormPosition);
    EXPECT_EQ(steps.Restarts(), c.Restarts);
    EXPECT_EQ(formatter.CurrentPosition(), c.CurrentAfter);
    formatter.EndDocumentUpdate();
    formatter.WaitForPrimaryLayoutComplete();
    EXPECT_EQ(steps.Rows(), steps.FreshRows());
  }
}

TEST(BackgroundFormatterTest, WaitsFormatOnTheCallingThreadWithoutAWorker) {
  StepsDouble steps({10, 10, 10, 10, 10, 10, 10, 10});
  TdxBackgroundFormatter formatter(steps);
  // Two rows a paragraph, four rows a page: a page after page 1 exists from row 9 on.
  formatter.WaitForPrimaryLayoutReachesPreferredPage(1);
  EXPECT_EQ(steps.Rows().size(), 9u);
  formatter.WaitForSecondaryLayoutReachesPosition(60);
  formatter.BeginDocumentUpdate();
  // Waiting for secondary layout at 60 also drove the primary layout beyond that position.
  EXPECT_GT(formatter.CurrentPosition(), 60);
  EXPECT_EQ(formatter.SecondaryLayoutStart(), 0);
  EXPECT_EQ(formatter.SecondaryLayoutEnd(), 0);
  formatter.EndDocumentUpdate();
  EXPECT_EQ(steps.Log().back(), "pass");
  // Page 10 does not exist, as 80 characters make 16 rows, 4 pages. The wait then ends with the
  // layout complete.
  formatter.WaitForPrimaryLayoutReachesPreferredPage(10);
  formatter.BeginDocumentUpdate();
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  formatter.EndDocumentUpdate();
}

TEST(BackgroundFormatterTest, SecondaryWorkComesBeforePrimaryWork) {
  StepsDouble steps({10, 10, 10, 10});
  TdxBackgroundFormatter formatter(steps);
  formatter.BeginDocumentUpdate();
  // The predicate accepts any position, so secondary layout is due before a single row exists. It
  // is set and the worker started inside the bracket, so no step can run ahead of it.
  formatter.SetPerformPrimaryLayoutUntil([](int32_t) { return true; });
  formatter.Start();
  formatter.EndDocumentUpdate();
  formatter.BeginDocumentRendering([](int32_t) { return true; });
  formatter.EndDocumentRendering();
  formatter.WaitForPrimaryLayoutComplete();
  const std::vector<std::string> log = steps.Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "pass");
  EXPECT_NE(std::find(log.begin(), log.end(), "row"), log.end());
}

TEST(BackgroundFormatterTest, RenderingWithTheDefaultPredicateLaysOutTheWholeDocumentFirst) {
  StepsDouble steps({10, 10, 10});
  TdxBackgroundFormatter formatter(steps);
  formatter.Start();
  // Returns only when all rows are laid out, so the checks below need no wait of their own.
  formatter.BeginDocumentRendering();
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  EXPECT_EQ(steps.Rows(), steps.FreshRows());
  EXPECT_EQ(steps.Log().back(), "pass");
  // A nested rendering neither waits nor changes the predicate.
  formatter.BeginDocumentRendering([](int32_t) { return false; });
  formatter.EndDocumentRendering();
  formatter.ResetSecondaryFormattingForPage(1);
  formatter.EndDocumentRendering();
  // The page reset above leaves work open, which the next outermost rendering catches up on as
  // \"pending\", not as a new pass.
  formatter.BeginDocumentRendering();
  EXPECT_EQ(steps.Log().back(), "pending");
  formatter.EndDocumentRendering();
}

TEST(BackgroundFormatterTest, ANeverStartedFormatterIsDestroyedAtOnce) {
  // The steps are declared before the formatter, here as in the other tests, so they are still
  // alive while its destructor ends the worker.
  StepsDouble steps({10});
  { TdxBackgroundFormatter formatter(steps); }
  {
    TdxBackgroundFormatter formatter(steps);
    formatter.Start();
  }
  // Reaching this line is the check: neither destructor hung, with or without a started worker.
  SUCCEED();
}

TEST(BackgroundFormatterTest, AFailingWorkerLeavesTheUIThreadFormatting) {
  StepsDouble steps({10, 10, 10, 10});
  // Set before Start, so the worker sees it from its first row.
  steps.FailOnWorker = true;
  TdxBackgroundFormatter formatter(steps);
  formatter.Start();
  // The worker takes the pending layout on its own; its first row throws.
  for (int32_t wait = 0; wait < 1000 && !formatter.WorkerStopped(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(formatter.WorkerStopped());
  // With the worker stopped, this call lays out the rows on the test's own thread, where
  // FormatNextRow does not throw.
  formatter.BeginDocumentRendering();
  EXPECT_TRUE(formatter.WorkerFailure() != nullptr);
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  formatter.NotifyDocumentChanged(0, 40, TdxDocumentLayoutResetType::AllPrimaryLayout);
  formatter.EndDocumentRendering();
  formatter.WaitForPrimaryLayoutComplete();
  formatter.BeginDocumentRendering();
  EXPECT_EQ(steps.Rows(), steps.FreshRows());
  formatter.EndDocumentRendering();
}

TEST(BackgroundFormatterTest, RandomEditsWhileTheWorkerFormatsEndLikeAFreshLayout) {
  // The fixed seed repeats the same edits in each run; how they interleave with the worker still
  // varies.
  std::mt19937 random(20261217);
  StepsDouble steps(std::vector<int32_t>(30, 12));
  TdxBackgroundFormatter formatter(steps);
  formatter.Start();
  for (int32_t edit = 0; edit < 200; ++edit) {
    const size_t paragraph = random() % 30;
    // Lengths run from 1 to 20, so no paragraph becomes empty.
    const int32_t length = 1 + static_cast<int32_t>(random() % 20);
    formatter.BeginDocumentUpdate();
    steps.SetParagraphLength(paragraph, length);
    const int32_t from = steps.ParagraphStartOf(paragraph);
    // Edit and notification share one bracket. Between two brackets the worker could add rows for
    // the new lengths on top of rows kept from the old ones.
    formatter.NotifyDocumentChanged(from, from + length,
                                    TdxDocumentLayoutResetType::PrimaryLayoutFormPosition);
    formatter.EndDocumentUpdate();
    // Every seventeenth edit, from the first one on, also waits and renders, mixing foreground
    // layout into the worker's.
    if (edit % 17 == 0) {
      formatter.WaitForPrimaryLayoutReachesLogPosition(from);
      formatter.BeginDocumentRendering([](int32_t) { return true; });
      formatter.EndDocumentRendering();
    }
  }
  formatter.WaitForPrimaryLayoutComplete();
  formatter.BeginDocumentUpdate();
  EXPECT_EQ(steps.Rows(), steps.FreshRows());
  formatter.EndDocumentUpdate();
}

TEST(BackgroundFormatterTest, AfterABurstOfBracketsTheWorkerLaysOutTheRestAlone) {
  StepsDouble steps(std::vector<int32_t>(20, 12));
  // Counted before the worker starts: each paragraph of 12 takes 3 rows, so 20 of them make 60.
  const auto rows = static_cast<int32_t>(steps.FreshRows().size());
  TdxBackgroundFormatter formatter(steps);
  formatter.Start();
  // Brackets one after another, as a keystroke's command, layout and paint take the baton.
  for (int32_t i = 0; i < 200; ++i) {
    formatter.BeginDocumentUpdate();
    formatter.EndDocumentUpdate();
  }
  // The UI thread asked for no row: left alone, the worker lays out every one.
  for (int32_t wait = 0; wait < 1000 && steps.WorkerRows() < rows; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Equality also shows that the worker laid out no row twice, as the empty brackets reported no
  // change.
  EXPECT_EQ(steps.WorkerRows(), rows);
  formatter.BeginDocumentUpdate();
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  EXPECT_EQ(steps.Rows(), steps.FreshRows());
  formatter.EndDocumentUpdate();
}

TEST(BackgroundFormatterTest, AnUnknownResetTypeIsARangeError) {
  StepsDouble steps({10});
  TdxBackgroundFormatter formatter(steps);
  // The exception reaches the caller directly from the notification; no worker has been started.
  EXPECT_THROW(formatter.NotifyDocumentChanged(0, 1, static_cast<TdxDocumentLayoutResetType>(9)),
               platform::OutOfRangeException);
}

}  // namespace
