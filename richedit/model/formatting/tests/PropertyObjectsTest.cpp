/*
 * Tests three layers that build on each other: a cache that stores equal values once and names
 * them by index, a counter for nested update brackets, and property objects that hold such an
 * index. A write to a property clones the current value, changes the clone, interns it and moves
 * the index; the move goes into the undo history and is reported to the document and the owner.
 * Inside a bracket the writes collect in a copy, and the outermost end makes one move of them. The
 * first two layers are tested with small stand-alone classes, the third on a recording document
 * model.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/document/BatchUpdateHelper.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"
#include "richedit/testing/PropertyTestSupport.h"

namespace {

// A small value whose hash is chosen by the test, so that collisions can be forced.
class TdxTestInfo : public TdxCloneable {
 public:
  TdxTestInfo() = default;
  TdxTestInfo(int32_t AValue, int32_t AHash) : FValue(AValue), FHash(AHash) {}
  // Gives an empty object of the same class, which CopyFrom then fills; the clone test below
  // relies on the two agreeing on the class.
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxTestInfo>(); }
  // The reference cast throws std::bad_cast for a source of another class. Hash and tag are copied
  // too, so a clone lands under the same hash as its source.
  void CopyFrom(const TdxCloneable& ASource) override {
    const auto& source = dynamic_cast<const TdxTestInfo&>(ASource);
    FValue = source.FValue;
    FHash = source.FHash;
    FTag = source.FTag;
  }
  // Counts the call before looking at the argument, so a comparison that fails is counted as well.
  // Hash and tag are ignored, which means a test must give equal values equal hashes itself or the
  // cache cannot find them.
  bool Equals(const TdxCloneable& AObj) const override {
    ++EqualsCalls;
    const auto* other = dynamic_cast<const TdxTestInfo*>(&AObj);
    return other != nullptr && other->FValue == FValue;
  }
  int32_t GetHashCode() const override { return FHash; }

  int32_t Value() const { return FValue; }
  int32_t FTag = 0;  // not part of the value: tells equal items apart
  // Shared by all instances and not reset between tests, so a test that measures it has to zero it
  // first.
  static inline int64_t EqualsCalls = 0;

 private:
  int32_t FValue = 0;
  int32_t FHash = 0;
};

class TdxTestInfoCache : public TdxUniqueItemsCache<TdxTestInfo> {
 public:
  // The default item is added here and not in the base constructor, where a virtual call would not
  // reach the CreateDefaultItem override below. The null converter is fine because that override
  // does not use it.
  TdxTestInfoCache() : TdxUniqueItemsCache(nullptr, nullptr) { AddDefaultItem(nullptr); }
  // Appends as a subclass building its own items would, without interning.
  int32_t AppendTagged(int32_t AValue, int32_t AHash, int32_t ATag) {
    auto item = std::make_unique<TdxTestInfo>(AValue, AHash);
    // Tagged before the append, since ownership of the item passes to the cache with it.
    item->FTag = ATag;
    return AppendItem(std::move(item));
  }

 protected:
  std::unique_ptr<TdxTestInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxTestInfo>(0, 0);
  }
};

}  // namespace

TEST(TdxUniqueItemsCache, DefaultItemIsZeroAndEqualValuesShareAnIndex) {
  TdxTestInfoCache cache;
  ASSERT_EQ(cache.Count(), 1);
  // Equal to the default item, so the lookup returns 0 and the cache does not grow.
  EXPECT_EQ(cache.GetItemIndex(TdxTestInfo(0, 0)), 0);

  TdxTestInfo probe(7, 7);
  EXPECT_EQ(cache.GetItemIndex(probe), 1);  // the former Count
  EXPECT_EQ(cache.AddItem(TdxTestInfo(7, 7)), 1);
  EXPECT_EQ(cache.GetItemIndex(TdxTestInfo(8, 8)), 2);
  EXPECT_EQ(cache.Count(), 3);

  // The cache holds a clone: changing the probe afterwards changes nothing cached.
  EXPECT_NE(&cache.GetItem(1), &probe);
  probe.FTag = 99;
  EXPECT_EQ(cache.GetItem(1).FTag, 0);
}

// The background formatter interns values while the UI thread does: items interned from
// several threads at once, across several storage segments, each get one index, and every item
// read meanwhile stays where it was.
TEST(TdxUniqueItemsCache, ThreadsInterningAtOnceShareOneIndexPerValue) {
  TdxTestInfoCache cache;
  // Those three segments hold 256 + 512 + 1,024 = 1,792 items together, so 3,000 values are sure
  // to need another one while the threads run.
  constexpr int32_t kValues = 3000;  // past the first segments of 256, 512 and 1,024 items
  std::vector<std::thread> threads;
  // Atomic because four threads add to it; it is read only after they have been joined.
  std::atomic<int32_t> misread{0};
  for (int32_t t = 0; t < 4; ++t)
    threads.emplace_back([&cache, &misread, t] {
      for (int32_t i = 0; i < kValues; ++i) {
        // Every thread interns every value, in a different order, with colliding hashes.
        const int32_t value = 1 + (i * (2 * t + 1)) % kValues;
        // The threads step by 1, 3, 5 and 7 through the values. The first alone covers 1 to 3,000,
        // so the final count does not depend on how often the others repeat a value. With 97
        // possible hashes, about 31 values share each one.
        const int32_t index = cache.GetItemIndex(TdxTestInfo(value, value % 97));
        if (cache.GetItem(index).Value() != value) ++misread;
        const int32_t count = cache.Count();
        // The newest item may just have been added by another thread. Default and test values are
        // 0 or more, so a negative one could only come from an item that became visible before it
        // was complete.
        if (cache.GetItem(count - 1).Value() < 0) ++misread;
      }
    });
  // The checks below need a cache at rest, and destroying a thread that was not joined would end
  // the process.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(misread.load(), 0);
  // One item per value and the default item at 0.
  ASSERT_EQ(cache.Count(), kValues + 1);
  for (int32_t value = 1; value <= kValues; ++value) {
    // FindItemIndex only searches and gives -1 for a missing value, so this loop cannot hide a gap
    // by filling it.
    const int32_t index = cache.FindItemIndex(TdxTestInfo(value, value % 97));
    ASSERT_GT(index, 0) << value;
    EXPECT_EQ(cache.GetItem(index).Value(), value);
  }
}

TEST(TdxUniqueItemsCache, EqualItemsResolveToTheNewestOne) {
  TdxTestInfoCache cache;
  cache.AppendTagged(5, 5, 1);
  cache.AppendTagged(6, 5, 2);  // same hash, other value
  // The default item has index 0, so the three appended items get 1, 2 and 3, and this is 3. Items
  // 1 and 3 are equal; only the tag tells which one a lookup found.
  const int32_t newest = cache.AppendTagged(5, 5, 3);
  EXPECT_EQ(cache.GetItemIndex(TdxTestInfo(5, 5)), newest);
  EXPECT_EQ(cache.GetItem(newest).FTag, 3);
  EXPECT_EQ(cache.GetItemIndex(TdxTestInfo(6, 5)), 2);
  EXPECT_EQ(cache.Count(), 4);  // nothing appended by the lookups
}

TEST(TdxUniqueItemsCache, CollidingHashesStillInternByValue) {
  TdxTestInfoCache cache;
  // The index equals the value because the default item occupies 0. With one hash for all 50, only
  // Equals can tell them apart.
  for (int32_t value = 1; value <= 50; ++value) EXPECT_EQ(cache.GetItemIndex(TdxTestInfo(value, 42)), value);
  for (int32_t value = 50; value >= 1; --value) EXPECT_EQ(cache.GetItemIndex(TdxTestInfo(value, 42)), value);
  EXPECT_EQ(cache.Count(), 51);
}

TEST(TdxUniqueItemsCache, ManyDistinctValuesKeepTheirIndices) {
  TdxTestInfoCache cache;
  constexpr int32_t kCount = 40000;
  for (int32_t value = 1; value <= kCount; ++value)
    ASSERT_EQ(cache.GetItemIndex(TdxTestInfo(value, value * 31)), value);
  // Steps down from 40,000 by 997, sampling old and new indices to show that growth did not move
  // them.
  for (int32_t value = kCount; value >= 1; value -= 997)
    ASSERT_EQ(cache.GetItemIndex(TdxTestInfo(value, value * 31)), value);
  EXPECT_EQ(cache.Count(), kCount + 1);
  // Its hash of 0 is that of the default item, so the search meets a candidate, finds it unequal
  // and reports -1.
  EXPECT_EQ(cache.FindItemIndex(TdxTestInfo(kCount + 1, 0)), -1);
}

// A lookup compares only with the items of its hash, not with the whole list: re-interning every
// value of a large cache costs one comparison each, where a scan would cost about half the list.
TEST(TdxUniqueItemsCache, LookupComparesOnlyWithItemsOfTheSameHash) {
  TdxTestInfoCache cache;
  constexpr int32_t kCount = 20000;
  for (int32_t value = 1; value <= kCount; ++value) cache.GetItemIndex(TdxTestInfo(value, value));
  // Zeroed after the filling loop, so that only the second round of lookups is counted.
  TdxTestInfo::EqualsCalls = 0;
  for (int32_t value = 1; value <= kCount; ++value)
    ASSERT_EQ(cache.GetItemIndex(TdxTestInfo(value, value)), value);
  EXPECT_EQ(TdxTestInfo::EqualsCalls, kCount);
  TdxTestInfo::EqualsCalls = 0;
  cache.GetItemIndex(TdxTestInfo(kCount + 1, kCount + 1));  // new: no comparison at all
  EXPECT_EQ(TdxTestInfo::EqualsCalls, 0);
}

TEST(TdxUniqueItemsCache, GetItemOutsideTheListIsRefused) {
  TdxTestInfoCache cache;
  EXPECT_TRUE(cache.IsIndexValid(0));
  // Just below the range, equal to the count of 1, and far beyond it.
  for (int32_t bad : {-1, 1, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(cache.IsIndexValid(bad));
    EXPECT_THROW_MESSAGE(cache.GetItem(bad), platform::OutOfRangeException,
                         platform::Format(u"List index out of bounds (%d)", {bad}));
  }
}

TEST(TdxCloneable, CloneKeepsTheDynamicClassAndValue) {
  TdxTestInfo source(3, 9);
  // Cloned through the base class, so the result can have the right class only if the virtual
  // methods supply it.
  const TdxCloneable& base = source;
  std::unique_ptr<TdxCloneable> clone = base.Clone();
  auto* typed = dynamic_cast<TdxTestInfo*>(clone.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Value(), 3);
  EXPECT_EQ(typed->GetHashCode(), 9);
  // Cloning null gives null, so a caller need not test for it first.
  EXPECT_EQ(TdxCloneable::CloneOf<TdxTestInfo>(nullptr), nullptr);
}

// --- batch counter ----------------------------------------------------------------------------

namespace {

// Writes down the hooks in the order they run. Helper has to be set before the first BeginUpdate,
// because the first hook reads through it.
class TdxRecordingHandler : public IdxBatchUpdateHandler {
 public:
  std::vector<std::string> Calls;
  TdxBatchUpdateHelper<>* Helper = nullptr;
  std::unique_ptr<TdxBatchUpdateHelper<>> Owned;  // for FreeAfterTransaction
  bool ReenterInFirstBegin = false;
  bool ThrowInLastEnd = false;

  void OnFirstBeginUpdate() override {
    // The tests expect locked=0 here: the first hook runs before the bracket counts as open.
    Calls.push_back("first-begin locked=" + std::to_string(Helper->IsUpdateLocked()));
    if (ReenterInFirstBegin) {
      Helper->BeginUpdate();  // ignored: a hook is running
      Helper->EndUpdate();
    }
  }
  void OnBeginUpdate() override { Calls.push_back("begin"); }
  void OnEndUpdate() override { Calls.push_back("end"); }
  void OnLastEndUpdate() override {
    Calls.push_back("last-end");
    // Thrown before the reset below, so the helper stays alive in the failing case.
    if (ThrowInLastEnd) throw platform::InvalidOperationException(u"hook failed");
    // With FreeAfterTransaction this destroys the helper while its own EndUpdate is still on the
    // call stack; the helper must not touch its members once the hook returns. Without an owned
    // helper it does nothing.
    Owned.reset();
  }
  void OnCancelUpdate() override { Calls.push_back("cancel"); }
  void OnLastCancelUpdate() override {
    Calls.push_back("last-cancel");
    Owned.reset();
  }
};

}  // namespace

TEST(TdxBatchUpdateHelper, NestedBracketsCallFirstAndLastHooksOnce) {
  TdxRecordingHandler handler;
  TdxBatchUpdateHelper<> helper(&handler);
  handler.Helper = &helper;
  helper.BeginUpdate();
  helper.BeginUpdate();
  EXPECT_EQ(helper.SuspendUpdateCount(), 2);
  helper.EndUpdate();
  EXPECT_TRUE(helper.IsUpdateLocked());
  helper.EndUpdate();
  EXPECT_FALSE(helper.IsUpdateLocked());
  helper.EndUpdate();  // not locked: ignored
  // The first hook comes before the plain begin, and the last hook after the plain end. The third
  // EndUpdate leaves no trace.
  EXPECT_EQ(handler.Calls,
            (std::vector<std::string>{"first-begin locked=0", "begin", "begin", "end", "end", "last-end"}));
}

TEST(TdxBatchUpdateHelper, BracketsOpenedFromAHookAreIgnored) {
  TdxRecordingHandler handler;
  handler.ReenterInFirstBegin = true;
  TdxBatchUpdateHelper<> helper(&handler);
  handler.Helper = &helper;
  helper.BeginUpdate();
  // The pair opened inside the hook neither raised the count nor lowered it, so one CancelUpdate
  // closes the bracket.
  EXPECT_EQ(helper.SuspendUpdateCount(), 1);
  helper.CancelUpdate();
  EXPECT_EQ(handler.Calls,
            (std::vector<std::string>{"first-begin locked=0", "begin", "cancel", "last-cancel"}));
}

TEST(TdxBatchUpdateHelper, PersistentHelperRecoversFromAFailingLastHook) {
  TdxRecordingHandler handler;
  handler.ThrowInLastEnd = true;
  TdxBatchUpdateHelper<> helper(&handler);
  handler.Helper = &helper;
  helper.BeginUpdate();
  // The hook's exception reaches the caller of EndUpdate, but the bracket still counts as closed.
  EXPECT_THROW(helper.EndUpdate(), platform::InvalidOperationException);
  EXPECT_FALSE(helper.OverlappedTransaction());
  handler.ThrowInLastEnd = false;
  helper.BeginUpdate();  // still usable
  EXPECT_TRUE(helper.IsUpdateLocked());
  helper.EndUpdate();
  EXPECT_FALSE(helper.IsUpdateLocked());
}

TEST(TdxBatchUpdateHelper, FreeAfterTransactionLetsTheLastHookDestroyTheHelper) {
  // Ending and cancelling reach the handler through different last hooks, and both of them free
  // the helper.
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    TdxRecordingHandler handler;
    handler.Owned = std::make_unique<TdxBatchUpdateHelper<>>(
        &handler, TdxBatchUpdateHelper<>::TLifetimeStrategy::FreeAfterTransaction);
    // A plain pointer, because the hook empties Owned during the call. After the closing call it
    // dangles and must not be used.
    handler.Helper = handler.Owned.get();
    handler.Helper->BeginUpdate();
    if (cancel)
      handler.Helper->CancelUpdate();
    else
      handler.Helper->EndUpdate();
    EXPECT_EQ(handler.Owned, nullptr);  // freed by the hook; the sanitizer checks nothing touched it after
  }
}

TEST(TdxBatchInitHelper, RoutesUpdateHooksToTheInitHandler) {
  class TdxInitRecorder : public IdxBatchInitHandler {
   public:
    std::vector<std::string> Calls;
    void OnBeginInit() override { Calls.push_back("begin"); }
    void OnEndInit() override { Calls.push_back("end"); }
    void OnFirstBeginInit() override { Calls.push_back("first-begin"); }
    void OnLastEndInit() override { Calls.push_back("last-end"); }
    void OnCancelInit() override { Calls.push_back("cancel"); }
    void OnLastCancelInit() override { Calls.push_back("last-cancel"); }
  } recorder;
  TdxBatchInitHelper<TdxTestInfo> helper(&recorder);
  EXPECT_EQ(helper.BatchInitHandler(), &recorder);
  // The strategy permits the last hook to free the helper but does not do so itself, which is why
  // a helper on the stack works here.
  EXPECT_EQ(helper.LifetimeStrategy(), TdxBatchUpdateHelper<>::TLifetimeStrategy::FreeAfterTransaction);
  helper.BeginUpdate();
  helper.BeginUpdate();
  // Cancels the inner level only: it gives a plain cancel, and the EndUpdate that closes the outer
  // level decides that the last hook is last-end.
  helper.CancelUpdate();
  helper.EndUpdate();
  EXPECT_EQ(recorder.Calls,
            (std::vector<std::string>{"first-begin", "begin", "begin", "cancel", "end", "last-end"}));
}

TEST(TdxBatchUpdateHelper, SuppressCountersNeverGoBelowZero) {
  TdxRecordingHandler handler;
  TdxBatchUpdateHelper<TdxTestInfo> helper(&handler);
  // Ignored at zero. Had it counted to -1, two suppressions and one resume would come to 0 and the
  // check after them would find notifications enabled.
  helper.ResumeDirectNotifications();
  EXPECT_TRUE(helper.IsDirectNotificationsEnabled());
  helper.SuppressDirectNotifications();
  helper.SuppressDirectNotifications();
  helper.ResumeDirectNotifications();
  EXPECT_FALSE(helper.IsDirectNotificationsEnabled());
  helper.SuppressIndexRecalculationOnEndInit();
  EXPECT_FALSE(helper.IsIndexRecalculationOnEndInitEnabled());
  helper.ResumeIndexRecalculationOnEndInit();
  helper.ResumeIndexRecalculationOnEndInit();
  EXPECT_TRUE(helper.IsIndexRecalculationOnEndInitEnabled());
}

// --- undoable property objects on a document --------------------------------------------------

namespace {

using TAction = TdxDocumentModelChangeAction;

// The members are initialised in the order they are declared, and each one after the model is
// built from the one before it, so they must not be reordered.
class TdxPropertyObjectTest : public ::testing::Test {
 protected:
  TdxRecordingDocumentModel Model;
  TdxCustomPieceTable* PieceTable = Model.MainPieceTable();
  // The 3 and 5 are the range this owner reports; ExpectReport looks for them in the document's
  // reports.
  TdxTestRangeCharacterOwner Owner{PieceTable, 3, 5};
  TdxProbeCharacterProperties& Props = Owner.Properties();

  TdxDocumentModelChangeActions BoldActions() const {
    return CalculateCharacterFormattingChangeActions(TdxCharacterFormattingChangeType::FontBold);
  }
  TdxDocumentModelChangeActions BatchActions() const {
    return CalculateCharacterFormattingChangeActions(TdxCharacterFormattingChangeType::BatchUpdate);
  }
  void ExpectReport(size_t AIndex, const TdxDocumentModelChangeActions& AActions) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
    // on.
    ASSERT_LT(AIndex, Model.Reports.size());
    EXPECT_EQ(Model.Reports[AIndex].PieceTable, PieceTable);
    EXPECT_TRUE(Model.Reports[AIndex].Actions == AActions);
    EXPECT_EQ(Model.Reports[AIndex].Start, 3);
    EXPECT_EQ(Model.Reports[AIndex].End, 5);
  }
};

}  // namespace

TEST_F(TdxPropertyObjectTest, AWriteInternsAClonedValueAndRecordsOneMove) {
  ASSERT_EQ(Props.Index(), 0);
  const int32_t undoBefore = Model.UndoCount();
  const int32_t cachedBefore = Model.Cache()->CharacterFormattingCache()->Count();

  Props.SetFontBold(true);
  const int32_t boldIndex = Props.Index();
  // A new value, appended after the fixed items and the built-in styles' values.
  EXPECT_EQ(boldIndex, cachedBefore);
  EXPECT_TRUE(Props.FontBold());
  // Writing a property also sets its use bit, which marks the value as set on this object and not
  // merely as a default.
  EXPECT_TRUE(Props.UseFontBold());
  EXPECT_EQ(Model.UndoCount(), undoBefore + 1);
  EXPECT_EQ(Owner.ChangedCount, 1);
  ASSERT_EQ(Model.Reports.size(), 1u);
  ExpectReport(0, BoldActions());

  // Undo moves the index back and notifies the owner as the write did, so the counter goes from 1
  // to 2, and to 3 with the redo.
  Model.Undo();
  EXPECT_EQ(Props.Index(), 0);
  EXPECT_FALSE(Props.UseFontBold());
  EXPECT_EQ(Owner.ChangedCount, 2);
  ExpectReport(1, BoldActions());  // undo reports the same actions again

  Model.Redo();
  EXPECT_EQ(Props.Index(), boldIndex);
  EXPECT_EQ(Owner.ChangedCount, 3);
  ExpectReport(2, BoldActions());
}

TEST_F(TdxPropertyObjectTest, WritingTheCurrentValueChangesNothing) {
  Props.SetFontBold(true);
  const int32_t undoCount = Model.UndoCount();
  const size_t reports = Model.Reports.size();
  const int32_t hooks = Props.IndexChangedCount;

  // Three writes follow, but only the middle one changes something, so undo count, reports and
  // hooks rise by exactly one.
  Props.SetFontBold(true);
  Props.SetForeColor(Props.ForeColor());  // bit clear: this one is a change
  EXPECT_EQ(Model.UndoCount(), undoCount + 1);
  Props.SetForeColor(Props.ForeColor());  // bit set and value equal: nothing
  EXPECT_EQ(Model.UndoCount(), undoCount + 1);
  EXPECT_EQ(Model.Reports.size(), reports + 1);
  EXPECT_EQ(Props.IndexChangedCount, hooks + 1);
}

TEST_F(TdxPropertyObjectTest, ABatchRecordsOneMoveWithTheBatchActions) {
  const int32_t undoCount = Model.UndoCount();
  Props.BeginUpdate();
  Props.SetFontBold(true);
  Props.BeginUpdate();
  Props.SetFontItalic(true);
  Props.SetFontName(u"Arial");
  // Closes the inner level only; nothing is interned, recorded or reported until the outer
  // EndUpdate.
  Props.EndUpdate();
  EXPECT_TRUE(Props.IsUpdateLocked());
  EXPECT_EQ(Props.Index(), 0);  // only the batch copy changed so far
  // While a bracket is open the getters read the batch copy, so callers see their own writes
  // before the index moves.
  EXPECT_TRUE(Props.FontItalic());
  EXPECT_EQ(Props.FontName(), u"Arial");
  EXPECT_TRUE(Model.Reports.empty());
  Props.EndUpdate();

  EXPECT_FALSE(Props.IsUpdateLocked());
  // The helper exists only while a bracket is open.
  EXPECT_EQ(Props.BatchUpdateHelper(), nullptr);
  EXPECT_NE(Props.Index(), 0);
  EXPECT_TRUE(Props.FontBold() && Props.FontItalic());
  EXPECT_EQ(Model.UndoCount(), undoCount + 1);
  ASSERT_EQ(Model.Reports.size(), 1u);
  // The report carries the general batch actions, not those of the three single properties.
  ExpectReport(0, BatchActions());

  // A single undo takes back all three writes, as they were recorded as one move.
  Model.Undo();
  EXPECT_EQ(Props.Index(), 0);
  EXPECT_EQ(Props.FontName(), u"Calibri");
}

TEST_F(TdxPropertyObjectTest, CancelledBatchAndSelfCancellingWritesRecordNothing) {
  Props.SetFontBold(true);
  const int32_t index = Props.Index();
  const int32_t undoCount = Model.UndoCount();

  Props.BeginUpdate();
  Props.SetFontItalic(true);
  // Drops the batch copy, so the italic write never reaches the cache or the history.
  Props.CancelUpdate();
  EXPECT_EQ(Props.Index(), index);
  EXPECT_FALSE(Props.FontItalic());

  Props.BeginUpdate();
  Props.SetFontBold(false);
  Props.SetFontBold(true);
  // Bold went to false and back to true, so the final value interns to the index already held and
  // there is no move to record.
  Props.EndUpdate();
  EXPECT_EQ(Props.Index(), index);
  EXPECT_EQ(Model.UndoCount(), undoCount);
  EXPECT_EQ(Props.IndexChangedCount, 1);  // only the first write moved the index
}

TEST_F(TdxPropertyObjectTest, AnEqualValueCopiedInABatchRunsTheHooksOnceAtTheEnd) {
  Props.SetFontBold(true);
  const int32_t undoCount = Model.UndoCount();
  const size_t reports = Model.Reports.size();
  // An independent copy: InfoCore refers to the object's own value, and the copies below should
  // come from elsewhere.
  std::unique_ptr<TdxCharacterFormattingBase> same = TdxCloneable::CloneOf(&Props.InfoCore());

  Props.BeginUpdate();
  // Copying an equal value does not move the index but still asks for the hooks. Two copies in one
  // bracket are merged into one run of them, from 1 to 2, when it ends.
  Props.CopyFrom(*same);
  Props.CopyFrom(*same);
  EXPECT_EQ(Props.IndexChangingCount, 1);  // nothing yet beyond the first write
  Props.EndUpdate();
  EXPECT_EQ(Props.IndexChangingCount, 2);
  EXPECT_EQ(Props.IndexChangedCount, 2);
  EXPECT_EQ(Model.UndoCount(), undoCount);
  EXPECT_EQ(Model.Reports.size(), reports);

  Props.CopyFrom(*same);  // outside a bracket the hooks run at once, still without history
  EXPECT_EQ(Props.IndexChangedCount, 3);
  EXPECT_EQ(Model.UndoCount(), undoCount);
}

TEST_F(TdxPropertyObjectTest, AnInitBracketMovesTheIndexWithoutHistory) {
  const int32_t undoCount = Model.UndoCount();
  Props.BeginInit();
  Props.SetFontBold(true);
  Props.BeginUpdate();  // nests in the open init bracket
  Props.SetHidden(true);
  Props.EndUpdate();
  Props.EndInit();
  EXPECT_NE(Props.Index(), 0);
  EXPECT_TRUE(Props.FontBold() && Props.Hidden());
  // The index has moved, yet undo history, document reports, owner and change hooks were all left
  // out; that is what sets an init bracket apart from an update bracket.
  EXPECT_EQ(Model.UndoCount(), undoCount);
  EXPECT_TRUE(Model.Reports.empty());
  EXPECT_EQ(Owner.ChangedCount, 0);
  EXPECT_EQ(Props.IndexChangedCount, 0);

  const int32_t index = Props.Index();
  Props.BeginInit();
  Props.SetFontItalic(true);
  Props.CancelInit();  // a cancelled init keeps its writes
  EXPECT_NE(Props.Index(), index);
  EXPECT_TRUE(Props.FontItalic());

  const int32_t italicIndex = Props.Index();
  Props.BeginInit();
  // With recalculation suppressed, EndInit throws the written value away instead of interning it,
  // so both the index and NoProof stay as they were.
  Props.SuppressIndexRecalculationOnEndInit();
  Props.SetNoProof(true);
  Props.EndInit();
  EXPECT_EQ(Props.Index(), italicIndex);
  EXPECT_FALSE(Props.NoProof());
}

TEST_F(TdxPropertyObjectTest, ChangesWithoutARangeAreNotReported) {
  // This owner supplies no range. The write still moves the index, but the document gets no
  // report.
  TdxTestCharacterOwner silent(PieceTable);
  silent.Properties().SetFontBold(true);
  EXPECT_NE(silent.Properties().Index(), 0);
  EXPECT_TRUE(Model.Reports.empty());

  // A handler of the event can give the range instead.
  silent.Properties().OnObtainAffectedRange().Subscribe(
      [](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
        // With a start and an end set here, the next write is reported for 7 to 9.
        AArgs.SetStart(7);
        AArgs.SetEnd(9);
      });
  silent.Properties().SetFontItalic(true);
  ASSERT_EQ(Model.Reports.size(), 1u);
  EXPECT_EQ(Model.Reports[0].Start, 7);
  EXPECT_EQ(Model.Reports[0].End, 9);
}

TEST_F(TdxPropertyObjectTest, SuppressedDirectNotificationsAskTheEventEvenWithAListener) {
  TdxTestCharacterOwner source(PieceTable);
  source.Properties().SetFontBold(true);
  int32_t eventCalls = 0;
  // Props already has an owner that gives the range 3 to 5. The handler answers with 1, so the
  // report shows which of the two was asked.
  Props.OnObtainAffectedRange().Subscribe(
      [&eventCalls](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
        ++eventCalls;
        AArgs.SetStart(1);
        AArgs.SetEnd(1);
      });

  Props.BeginUpdate();
  Props.SuppressDirectNotifications();
  // The cast picks the overload that copies from another property object; the one used with a
  // plain value would only fill the batch copy.
  Props.CopyFrom(
      static_cast<const TdxUndoableIndexBasedObject<TdxCharacterFormattingBase>&>(source.Properties()));
  EXPECT_EQ(Props.Index(), source.Properties().Index());  // recorded at once, inside the bracket
  EXPECT_EQ(eventCalls, 1);
  EXPECT_EQ(Owner.ListenerCalls, 0);
  ASSERT_EQ(Model.Reports.size(), 1u);  // the source reports no range of its own
  EXPECT_EQ(Model.Reports.back().Start, 1);
  Props.ResumeDirectNotifications();
  Props.EndUpdate();
}

// The copy replaces the whole value; the bracket's end must not move the index back to the value
// the bracket started from, and writes after the copy apply on top of it.
TEST_F(TdxPropertyObjectTest, CopyingAnotherObjectInsideABatchSurvivesItsEnd) {
  TdxTestCharacterOwner source(PieceTable);
  source.Properties().SetFontBold(true);
  const int32_t undoCount = Model.UndoCount();

  Props.BeginUpdate();
  Props.SetHidden(true);  // superseded by the copy
  Props.CopyFrom(
      static_cast<const TdxUndoableIndexBasedObject<TdxCharacterFormattingBase>&>(source.Properties()));
  // Applied to a batch copy that already holds the copied value, so bold from the source and
  // italic from here both survive.
  Props.SetFontItalic(true);
  Props.EndUpdate();
  EXPECT_TRUE(Props.FontBold());
  EXPECT_TRUE(Props.FontItalic());
  EXPECT_FALSE(Props.UseHidden());
  EXPECT_EQ(Model.UndoCount(), undoCount + 2);  // the copy, then the batch

  // The same copy without later writes: the end of the bracket finds nothing more to change and
  // leaves the index at the source's.
  Props.BeginUpdate();
  Props.CopyFrom(
      static_cast<const TdxUndoableIndexBasedObject<TdxCharacterFormattingBase>&>(source.Properties()));
  Props.EndUpdate();
  EXPECT_EQ(Props.Index(), source.Properties().Index());
}

TEST(TdxUndoableIndexBasedObject, APropertyObjectNeedsAPieceTable) {
  EXPECT_THROW_MESSAGE(TdxCharacterProperties properties(nullptr), platform::ArgumentException,
                       u"DocumentModelPart");
  // The owner passes its piece table on to its properties, so building it without one fails in the
  // same way.
  EXPECT_THROW_MESSAGE(TdxTestCharacterOwner owner(nullptr), platform::ArgumentException,
                       u"DocumentModelPart");
}

namespace {

// An owner whose change notification fails, as a broken listener would.
class TdxFailingCharacterOwner : public TdxTestCharacterOwner {
 public:
  using TdxTestCharacterOwner::TdxTestCharacterOwner;
  void OnCharacterPropertiesChanged() override { throw platform::InvalidOperationException(u"owner failed"); }
};

}  // namespace

TEST_F(TdxPropertyObjectTest, AFailingMoveStillClosesTheDocumentUpdateAndTheHooks) {
  TdxFailingCharacterOwner owner(PieceTable);
  // The owner's exception passes through the property write to the caller.
  EXPECT_THROW(owner.Properties().SetFontBold(true), platform::InvalidOperationException);
  // The move had opened an update on the document. If the failure left it open, the document would
  // stay locked for later edits.
  EXPECT_FALSE(Model.IsUpdateLocked());
  EXPECT_EQ(owner.Properties().IndexChangingCount, 1);
  // The changing and changed hooks stay paired even though the notification threw.
  EXPECT_EQ(owner.Properties().IndexChangedCount, 1);

  // The model stays usable for the next edit.
  Props.SetFontItalic(true);
  EXPECT_TRUE(Props.FontItalic());
  EXPECT_FALSE(Model.IsUpdateLocked());
}

namespace {

// An owner that reacts to a change by editing the same properties in a batch of its own.
class TdxReentrantCharacterOwner : public TdxTestCharacterOwner {
 public:
  using TdxTestCharacterOwner::TdxTestCharacterOwner;
  bool Armed = true;
  void OnCharacterPropertiesChanged() override {
    if (!Armed) return;
    // Cleared before the edit, because the nested batch makes a move of its own and calls this
    // method again; that call then returns at once.
    Armed = false;
    Properties().BeginUpdate();
    Properties().SetHidden(true);
    Properties().EndUpdate();
  }
};

}  // namespace

TEST_F(TdxPropertyObjectTest, AnOwnerMayOpenABracketWhileABatchEnds) {
  TdxReentrantCharacterOwner owner(PieceTable);
  owner.Properties().BeginUpdate();
  owner.Properties().SetFontBold(true);
  owner.Properties().EndUpdate();  // the move calls the owner, which edits in a new batch
  EXPECT_FALSE(owner.Armed);
  EXPECT_TRUE(owner.Properties().FontBold());
  // The inner batch was stored, not ignored like a bracket opened from a helper's hook.
  EXPECT_TRUE(owner.Properties().Hidden());
  EXPECT_FALSE(owner.Properties().IsUpdateLocked());
  // Neither the inner nor the outer bracket leaves a helper behind.
  EXPECT_EQ(owner.Properties().BatchUpdateHelper(), nullptr);
}
