/*
 * Exercises pictures through the API: inserting and appending them, listing those of a range,
 * changing size and scale, and waiting for one that is still being loaded. Expected values are
 * read from the model's picture run behind an API image, so a write is checked where it is stored
 * and not only through the object that made it. The pictures are encoded in memory, which leaves
 * the tests independent of image files.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/UiThreadQueue.h"
#include "platform/graphics/Picture.h"
#include "richedit/api/NativeImages.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/UriOfficeImage.h"

namespace {

class TdxNativeImagesTest : public apitest::TdxApiTest {
 protected:
  // Encodes a bitmap of one colour as PNG; only its dimensions matter to the tests.
  static std::vector<uint8_t> Picture(int32_t AWidth, int32_t AHeight) {
    return platform::EncodeBitmap(platform::Bitmap::Filled(AWidth, AHeight, 0xFF2060A0u),
                                  platform::PictureKind::Png);
  }
  // One picture at the start of each of three paragraphs, 10, 20 and 30 pixels wide.
  void ThreePictures() {
    SetText(u"a\r\nb\r\nc");
    // Works from the last paragraph back, so that an inserted picture does not shift the positions
    // still to be used. The paragraphs start at 0, 2 and 4, a paragraph mark taking one position.
    for (int32_t i = 2; i >= 0; --i)
      ASSERT_NE(Document->Images()->Insert(*Document->CreatePosition(i * 2), Picture(10 * (i + 1), 5)),
                nullptr);
  }
  // Finds the run at the image's start position. The cast result is dereferenced unchecked, so the
  // image must be an inline picture.
  TdxInlinePictureRun& PictureRun(const TdxNativeDocumentImage& AImage) const {
    const int32_t pos = AImage.Range()->Start()->ToInt();
    return *dynamic_cast<TdxInlinePictureRun*>(
        Main().Runs()->GetItem(Main().FindRunInfo(pos, 1)->Start().RunIndex()));
  }
};

TEST_F(TdxNativeImagesTest, ACollectionOfARangeHoldsOnlyItsPictures) {
  ThreePictures();
  EXPECT_EQ(Document->Images()->Count(), 3);
  const auto second = Document->Images()->Get(*Document->Paragraphs()->Items(1)->Range());
  ASSERT_EQ(second->Count(), 1);
  // The first paragraph now holds a picture, "a" and its mark at 0 to 2, which puts the second
  // picture at 3.
  EXPECT_EQ(second->GetItem(0)->Range()->Start()->ToInt(), 3);
  EXPECT_EQ(second->GetItem(1), nullptr);
  // It is the 20-pixel picture: twice as wide as the first.
  EXPECT_FLOAT_EQ(second->GetItem(0)->OriginalSize().cx,
                  2 * Document->Images()->GetItem(0)->OriginalSize().cx);
  // Position 1 holds the letter "a", not a picture.
  EXPECT_EQ(Document->Images()->Get(*Document->CreateRange(1, 1))->Count(), 0);
}

TEST_F(TdxNativeImagesTest, SizeAndScaleWritesAreStoredAsTheModelKeepsThemAndUndoInOneStep) {
  SetText(u"picture");
  // 4 pixels are 60 model units: the model's smallest scale (1 %) still lets one unit through.
  const auto image = Document->Images()->Append(Picture(4, 4));
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  struct TCase {
    const char* Name;
    std::function<void()> Write;
    std::function<bool()> Stored;
  };
  // The lock case captures the flag while this table is built, before any case has run, and so
  // compares with the initial state.
  const std::vector<TCase> cases{
      {"size 0 x 0",
       [&] {
         image->SetSize(TSizeF{0, 0});
       },
       [&] {
         return PictureRun(*image).ActualSize() == TSize{1, 1};
       }},
      {"size in points",
       [&] {
         image->SetSize(TSizeF{30, 15});
       },
       [&] {
         // A point is 20 model units, so 30 by 15 points become 600 by 300.
         return PictureRun(*image).ActualSize() == TSize{600, 300};
       }},
      {"scale x", [&] { image->SetScaleX(1.5f); }, [&] { return PictureRun(*image).ScaleX() == 150; }},
      {"scale y", [&] { image->SetScaleY(0.5f); }, [&] { return PictureRun(*image).ScaleY() == 50; }},
      {"lock", [&] { image->SetLockAspectRatio(!image->LockAspectRatio()); },
       [&, locked = image->LockAspectRatio()] { return PictureRun(*image).LockAspectRatio() != locked; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t step = History().CurrentIndex();
    c.Write();
    EXPECT_TRUE(c.Stored());
    EXPECT_EQ(History().CurrentIndex(), step + 1);
    History().Undo();
    // Shows that the undo took effect and that the value was not there beforehand; the next case
    // starts from the untouched picture.
    EXPECT_FALSE(c.Stored());
  }
  image->SetScaleX(1.5f);
  EXPECT_FLOAT_EQ(image->ScaleX(), 1.5f);
  image->SetSize(TSizeF{30, 15});
  EXPECT_FLOAT_EQ(image->Size().cx, 30);
  EXPECT_FLOAT_EQ(image->Size().cy, 15);
}

TEST_F(TdxNativeImagesTest, InsertingNothingOrNoPictureChangesNothing) {
  SetText(u"text");
  const int32_t step = History().CurrentIndex();
  const std::vector<uint8_t> noPicture{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  for (const auto& bytes : {std::vector<uint8_t>(), noPicture}) {
    EXPECT_EQ(Document->Images()->Insert(*Document->CreatePosition(1), bytes), nullptr);
    EXPECT_EQ(Document->Images()->Append(bytes), nullptr);
  }
  // Bytes that cannot be read as a picture must leave no empty undo step behind.
  EXPECT_EQ(History().CurrentIndex(), step);
  EXPECT_EQ(Text(), "text\r");
  EXPECT_EQ(Document->Images()->Count(), 0);
  const auto appended = Document->Images()->Append(Picture(4, 4));
  ASSERT_NE(appended, nullptr);
  EXPECT_EQ(appended->Range()->Start()->ToInt(), 4);
  EXPECT_EQ(Document->Images()->Count(), 1);
  History().Undo();
  EXPECT_EQ(Document->Images()->Count(), 0);  // the kept list follows the document
}

TEST_F(TdxNativeImagesTest, APictureStillArrivingIsAwaitedForABoundedTimeWithTheQueueDrained) {
  const apitest::TdxApiDelayedPictures pictures(*Model);
  const auto& provider = pictures.Provider;
  const auto& pool = pictures.Pool;
  SetText(u"ab");
  struct TCase {
    const char* Name;
    bool Held;
    bool Loaded;
  };
  for (const TCase& c : std::vector<TCase>{{"arriving", false, true}, {"never in time", true, false}}) {
    SCOPED_TRACE(c.Name);
    provider->Hold(c.Held);
    TdxUriOfficeImage pending(Model->ImageCache(), Model->ServiceManager(), {u"pic:a"}, 0, 0, true);
    TdxInlinePictureRun* run = Main().InsertInlinePicture(1, pending);
    ASSERT_NE(run, nullptr);
    // The held picture gets a short limit because it is certain to use it up; the other gets a
    // long one, so that a slow machine does not fail the test.
    TdxNativeDocumentImage::SetLoadTimeOut(c.Held ? 50 : 60000);
    // The picture is delivered through the queue this thread drains: waiting without draining it
    // would never see it, and waiting without a bound would never end for the held one.
    const String uri = Document->Images()->GetItem(0)->Uri();
    EXPECT_EQ(run->Image()->IsLoaded(), c.Loaded);
    provider->Hold(false);
    // Joining before draining matters: the delivery has to be queued before this thread empties
    // the queue.
    pool->Join();
    platform::UiThreadQueue::Default().Drain();
    EXPECT_TRUE(run->Image()->IsLoaded());
    // Takes the picture out again, so that index 0 means the next case's picture.
    History().Undo();
  }
  // The limit is static and would otherwise carry over into later tests of the process.
  TdxNativeDocumentImage::SetLoadTimeOut(10000);
}

}  // namespace
