/*
 * Checks how pictures named by URIs load: at once when the document has no thread pool service,
 * otherwise behind a placeholder until a worker has fetched them. A provider that can hold its
 * answers and a pool whose completions wait in a queue put the timing in the test's hands. The
 * tests that use the pool hold the provider first and create their images next, since a task
 * starts as soon as it is added. After the release, joining the pool ends the fetches, and
 * draining the queue on the test thread hands the pictures over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/UiThreadQueue.h"
#include "platform/graphics/Picture.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/UriOfficeImage.h"

namespace {

std::vector<uint8_t> UriImageTestPng(int32_t AWidth, int32_t AHeight) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, 0xFF204060u);
  // At this resolution a picture's size in the document equals its pixel count, so the tests can
  // expect 60 x 30 for both.
  bitmap.DpiX = bitmap.DpiY = 1440;
  return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
}

// Answers "pic:<name>" with a 60 x 30 picture, everything else with nothing; can hold every
// answer until it is released.
class UriImageTestProvider : public IdxUriStreamProvider {
 public:
  std::unique_ptr<platform::Stream> GetStream(const String& AUri) override {
    std::unique_lock<std::mutex> lock(FLock);
    // Waiting gives up the lock, so Release can take it. The predicate also covers a release that
    // came before the wait. While held, this blocks the calling thread, so a test holds the
    // provider only when a pool does the loading.
    FCondition.wait(lock, [this] { return !FHeld; });
    // Counted once the hold is over, and also for URIs that get no picture.
    ++Calls;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (AUri.rfind(u"pic:", 0) != 0) return nullptr;
    return std::make_unique<platform::MemoryStream>(UriImageTestPng(60, 30));
  }
  void Hold() {
    std::lock_guard<std::mutex> lock(FLock);
    FHeld = true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FHeld = false;
    }
    FCondition.notify_all();
  }
  // Atomic because the tests read it without taking FLock.
  std::atomic<int> Calls = 0;

 private:
  std::mutex FLock;
  std::condition_variable FCondition;
  bool FHeld = false;
};

// Runs each task on a thread of its own and hands the completion to a queue the test drains.
class UriImageTestThreadPool : public IdxThreadPoolService {
 public:
  // The workers use this object's queue, and destroying a thread that is still joinable would end
  // the process.
  ~UriImageTestThreadPool() override { Join(); }
  void AddTask(std::shared_ptr<IdxTask> ATask) override {
    FThreads.emplace_back([this, ATask] {
      const TdxTaskCompletedStatus status = ATask->Run(nullptr);
      // The worker only queues the completion, so OnComplete runs on whichever thread drains the
      // queue. The captured pointer keeps the task alive until then.
      Queue.Enqueue(this, [ATask, status] { ATask->OnComplete(status); });
    });
  }
  // On return every started task has run and its completion is queued. A second call skips the
  // threads already joined.
  void Join() {
    for (std::thread& thread : FThreads)
      if (thread.joinable()) thread.join();
  }
  platform::UiThreadQueue Queue;

 private:
  std::vector<std::thread> FThreads;
};

class UriOfficeImageTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so Provider already exists although it is
  // declared after Model.
  UriOfficeImageTest() { Model.GetService<IdxUriStreamService>()->RegisterProvider(Provider); }
  std::unique_ptr<TdxUriOfficeImage> Create(std::vector<String> AUris, int32_t AWidth = 0,
                                            int32_t AHeight = 0) {
    return std::make_unique<TdxUriOfficeImage>(Model.ImageCache(), Model.ServiceManager(), std::move(AUris),
                                               AWidth, AHeight, true);
  }
  TdxDocumentModel Model;
  std::shared_ptr<UriImageTestProvider> Provider = std::make_shared<UriImageTestProvider>();
};

}  // namespace

TEST_F(UriOfficeImageTest, WithoutWorkersThePictureLoadsAtOnceFromTheFirstUriThatGivesOne) {
  std::unique_ptr<TdxUriOfficeImage> image = Create({u"none:a", u"pic:b", u"pic:c"});
  EXPECT_TRUE(image->IsLoaded());
  EXPECT_EQ(image->SizeInPixels(), (TSize{60, 30}));
  // Uri() stays the first of the list, even though the second one gave the picture.
  EXPECT_EQ(image->Uri(), u"none:a");
  // "none:a" gave nothing and "pic:b" gave the picture, so "pic:c" was never asked for.
  EXPECT_EQ(Provider->Calls, 2);
  // Nothing that gives a picture: the placeholder stays and is not stored where asked.
  std::unique_ptr<TdxUriOfficeImage> missing = Create({u"none:a"});
  EXPECT_FALSE(missing->IsLoaded());
  missing->SetSuppressStorePlaceholder(true);
  EXPECT_TRUE(missing->SuppressStore());
}

TEST_F(UriOfficeImageTest, PlaceholdersTakeTheTargetSizeWithAFrameAndAreShared) {
  Provider->Hold();
  UriImageTestThreadPool pool;
  // The pool lives on the test's stack, so the shared pointer gets a deleter that does nothing.
  Model.AddService<IdxThreadPoolService>(std::shared_ptr<IdxThreadPoolService>(&pool, [](auto*) {}));
  const TSize own = TdxUriOfficeImage::PlaceholderImage().SizeInPixels();
  std::unique_ptr<TdxUriOfficeImage> natural = Create({u"pic:a"});
  EXPECT_EQ(natural->SizeInPixels(), own);
  EXPECT_FALSE(natural->IsLoaded());
  std::unique_ptr<TdxUriOfficeImage> framed = Create({u"pic:a"}, 200, 100);
  std::unique_ptr<TdxUriOfficeImage> same = Create({u"pic:b"}, 200, 100);
  std::unique_ptr<TdxUriOfficeImage> huge = Create({u"pic:c"}, 100000, 100000);
  // A target this large is not followed: the placeholder keeps its own size.
  EXPECT_EQ(huge->SizeInPixels(), own);
  EXPECT_EQ(framed->SizeInPixels(), (TSize{200, 100}));
  EXPECT_EQ(framed->RawFormat(), TdxOfficeImageFormat::Png);
  EXPECT_EQ(framed->Image(), same->Image());
  const platform::Bitmap& pixels = framed->Bitmap();
  const platform::Bitmap& placeholder = TdxUriOfficeImage::PlaceholderImage().Bitmap();
  // The frame is opaque black: one pixel on the left edge, then the bottom right corner of the 200
  // x 100 picture.
  EXPECT_EQ(pixels.Pixel(0, 50), 0xFF000000u);
  EXPECT_EQ(pixels.Pixel(199, 99), 0xFF000000u);
  // The placeholder is drawn unscaled from the top left corner, and the area beyond it is
  // transparent.
  EXPECT_EQ(pixels.Pixel(5, 6), placeholder.Pixel(5, 6));
  EXPECT_EQ(pixels.Pixel(150, 50) >> 24, 0u);
  // A wait for a pending picture ends after its time; the picture has not come.
  framed->EnsureLoadComplete(0);
  EXPECT_TRUE(framed->IsLoadPending());
  Provider->Release();
  pool.Join();
  pool.Queue.Drain();
  EXPECT_TRUE(framed->IsLoaded());
  EXPECT_TRUE(same->IsLoaded());
  EXPECT_FALSE(framed->IsLoadPending());
}

TEST_F(UriOfficeImageTest, RunsOfAPendingPictureReceiveItWithoutAnUndoStep) {
  Provider->Hold();
  UriImageTestThreadPool pool;
  Model.AddService<IdxThreadPoolService>(std::shared_ptr<IdxThreadPoolService>(&pool, [](auto*) {}));
  std::unique_ptr<TdxUriOfficeImage> image = Create({u"none:x", u"pic:y"});
  TdxSimplePieceTable& table = *Model.MainPieceTable();
  table.InsertText(0, u"ab");
  TdxInlinePictureRun* first = InsertInlinePicture(&table, 1, *image, 100, 100);
  TdxInlinePictureRun* second = InsertInlinePicture(&table, 0, *image, 200, 100);
  // A size set while the picture is pending is the size it gets when it arrives.
  second->SetActualSize({90, 45});
  const TSize placeholder = first->OriginalSize();
  // Taken after both insertions and the resize, so any step added by the arriving picture would
  // show.
  const int32_t steps = Model.History()->Count();
  EXPECT_FALSE(first->Image()->IsLoaded());
  Provider->Release();
  first->EnsurePictureLoaded(TdxInlinePictureRun::ExportLoadTimeOut);
  pool.Join();
  EXPECT_FALSE(first->Image()->IsLoaded());  // the picture arrives on the UI thread
  pool.Queue.Drain();
  EXPECT_TRUE(first->Image()->IsLoaded());
  EXPECT_EQ(first->Image()->Image(), second->Image()->Image());
  EXPECT_NE(first->OriginalSize(), placeholder);
  EXPECT_EQ(first->OriginalSize(), (TSize{60, 30}));
  EXPECT_EQ(first->ActualSize(), (TSize{60, 30}));
  EXPECT_EQ(second->ActualSize(), (TSize{90, 45}));
  EXPECT_EQ(Model.History()->Count(), steps);
  // Undo still reaches the steps made before the picture came.
  Model.Undo();
  // The index counts from zero: with 4 steps done it is 3, and one undo makes it 2.
  EXPECT_EQ(Model.History()->CurrentIndex(), steps - 2);
}

TEST(UriOfficeImage, APictureArrivingAfterItsDocumentIsGoneReachesNothing) {
  auto provider = std::make_shared<UriImageTestProvider>();
  provider->Hold();
  UriImageTestThreadPool pool;
  {
    // The model and the image end with this block while the fetch is still held; the provider and
    // the pool outlive them.
    TdxDocumentModel model;
    model.GetService<IdxUriStreamService>()->RegisterProvider(provider);
    model.AddService<IdxThreadPoolService>(std::shared_ptr<IdxThreadPoolService>(&pool, [](auto*) {}));
    TdxUriOfficeImage image(model.ImageCache(), model.ServiceManager(), {u"pic:late"}, 0, 0, true);
    InsertInlinePicture(model.MainPieceTable(), 0, image);
    EXPECT_FALSE(image.IsLoaded());
  }
  provider->Release();
  pool.Join();
  // The completion is still queued and runs once, with no image left to receive the picture.
  EXPECT_EQ(pool.Queue.Drain(), 1u);
}

// Waiting for the pictures of a piece table has no time limit: it returns once every pending
// picture of its runs has been fetched, however long that takes.
TEST_F(UriOfficeImageTest, APieceTableWaitsForEveryPendingPictureOfItsRuns) {
  Provider->Hold();
  UriImageTestThreadPool pool;
  Model.AddService<IdxThreadPoolService>(std::shared_ptr<IdxThreadPoolService>(&pool, [](auto*) {}));
  std::unique_ptr<TdxUriOfficeImage> first = Create({u"pic:a"});
  std::unique_ptr<TdxUriOfficeImage> second = Create({u"pic:b"});
  auto& table = *static_cast<TdxPieceTable*>(Model.MainPieceTable());
  table.InsertText(0, u"ab");
  InsertInlinePicture(&table, 1, *first, 100, 100);
  InsertInlinePicture(&table, 0, *second, 100, 100);
  ASSERT_TRUE(first->IsLoadPending());
  ASSERT_TRUE(second->IsLoadPending());
  // The answers come only after the wait has begun.
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Provider->Release();
  });
  table.EnsureImagesLoadComplete();
  release.join();
  // Pending ends with the fetch, before the queue is drained; IsLoaded turns true only after the
  // drain below.
  EXPECT_FALSE(first->IsLoadPending());
  EXPECT_FALSE(second->IsLoadPending());
  EXPECT_EQ(Provider->Calls, 2);
  pool.Join();
  pool.Queue.Drain();
  EXPECT_TRUE(first->IsLoaded());
  EXPECT_TRUE(second->IsLoaded());
}
