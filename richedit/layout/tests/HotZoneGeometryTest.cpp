#include <gtest/gtest.h>

#include <memory>

#include "richedit/layout/SelectionLayout.h"

namespace {

// The object's actual size bounds: 1000 to 1400 across, 2000 to 2200 down.
const TRect Object{1000, 2000, 1400, 2200};

template <typename TZone>
std::unique_ptr<TdxRectangularObjectHotZone> Zone(bool ALocked = false) {
  auto zone = std::make_unique<TZone>();
  zone->SetLockAspectRatio(ALocked);
  return zone;
}

TEST(TdxRectangularObjectHotZone, EachHandleMovesItsOwnEdgesAndKeepsTheOppositeOnesFixed) {
  struct Case {
    std::unique_ptr<TdxRectangularObjectHotZone> HotZone;
    TRect Expected;
  };
  const TPoint to{900, 2300};
  Case cases[] = {
      {Zone<TdxRectangularObjectTopLeftHotZone>(), {900, 2199, 1400, 2200}},
      {Zone<TdxRectangularObjectTopRightHotZone>(), {1000, 2199, 1001, 2200}},
      {Zone<TdxRectangularObjectBottomLeftHotZone>(), {900, 2000, 1400, 2300}},
      {Zone<TdxRectangularObjectBottomRightHotZone>(), {1000, 2000, 1001, 2300}},
      {Zone<TdxRectangularObjectTopMiddleHotZone>(), {1000, 2199, 1400, 2200}},
      {Zone<TdxRectangularObjectBottomMiddleHotZone>(), {1000, 2000, 1400, 2300}},
      {Zone<TdxRectangularObjectMiddleLeftHotZone>(), {900, 2000, 1400, 2200}},
      {Zone<TdxRectangularObjectMiddleRightHotZone>(), {1000, 2000, 1001, 2200}},
      {Zone<TdxRectangularObjectRotationHotZone>(), Object},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.HotZone->Kind()));
    // Dragged past the opposite edge, the frame stays one layout unit wide or high there.
    EXPECT_EQ(c.HotZone->CreateValidBoxBounds(Object, to), c.Expected);
  }
}

TEST(TdxRectangularObjectHotZone, TheOffsetIsTheDistanceFromThePressToTheHandlesEdge) {
  EXPECT_EQ(Zone<TdxRectangularObjectTopLeftHotZone>()->CalculateOffset(Object, {1004, 1997}),
            (TPoint{-4, 3}));
  EXPECT_EQ(Zone<TdxRectangularObjectBottomRightHotZone>()->CalculateOffset(Object, {1396, 2203}),
            (TPoint{4, -3}));
  EXPECT_EQ(Zone<TdxRectangularObjectTopMiddleHotZone>()->CalculateOffset(Object, {1200, 1995}),
            (TPoint{0, 5}));
  EXPECT_EQ(Zone<TdxRectangularObjectMiddleRightHotZone>()->CalculateOffset(Object, {1405, 2100}),
            (TPoint{-5, 0}));
  auto rotation = Zone<TdxRectangularObjectRotationHotZone>();
  rotation->SetBounds({1190, 1900, 1210, 1920});
  EXPECT_EQ(rotation->CalculateOffset(Object, {1203, 1912}), (TPoint{-3, -2}));
}

TEST(TdxRectangularObjectHotZone, ShiftFreesALockedCornerAndLocksAFreeOneButNeverAnEdge) {
  EXPECT_TRUE(Zone<TdxRectangularObjectTopLeftHotZone>(true)->CanKeepAspectRatio(false));
  EXPECT_FALSE(Zone<TdxRectangularObjectTopLeftHotZone>(true)->CanKeepAspectRatio(true));
  EXPECT_FALSE(Zone<TdxRectangularObjectBottomRightHotZone>(false)->CanKeepAspectRatio(false));
  EXPECT_TRUE(Zone<TdxRectangularObjectBottomRightHotZone>(false)->CanKeepAspectRatio(true));
  EXPECT_FALSE(Zone<TdxRectangularObjectTopMiddleHotZone>(true)->CanKeepAspectRatio(false));
  EXPECT_FALSE(Zone<TdxRectangularObjectMiddleLeftHotZone>(false)->CanKeepAspectRatio(true));
}

TEST(TdxRectangularObjectHotZone, ProportionsFollowTheLargerScaleAnchoredAtTheOppositeCorner) {
  const TSize original{400, 200};
  auto topLeft = Zone<TdxRectangularObjectTopLeftHotZone>(true);
  // Twice as wide, as high as before: the width's factor (200 %) wins, so the height doubles.
  EXPECT_EQ(topLeft->ForceKeepOriginalAspectRatio({600, 2000, 1400, 2200}, original, false),
            (TRect{600, 1800, 1400, 2200}));
  auto bottomRight = Zone<TdxRectangularObjectBottomRightHotZone>(true);
  EXPECT_EQ(bottomRight->ForceKeepOriginalAspectRatio({1000, 2000, 1200, 2300}, original, false),
            (TRect{1000, 2000, 1600, 2300}));
  // Shift frees the locked corner: the bounds stay as dragged.
  EXPECT_EQ(bottomRight->ForceKeepOriginalAspectRatio({1000, 2000, 1200, 2300}, original, true),
            (TRect{1000, 2000, 1200, 2300}));
}

TEST(TdxRectangularObjectHotZone, ACloneKeepsTheHandleAndItsObject) {
  auto zone = Zone<TdxRectangularObjectRotationHotZone>(true);
  zone->SetBounds({1, 2, 3, 4});
  zone->SetLogStart(17);
  static_cast<TdxRectangularObjectRotationHotZone&>(*zone).SetLineEnd({5, 6});
  const std::unique_ptr<TdxRectangularObjectHotZone> copy = zone->Clone();
  EXPECT_EQ(copy->Kind(), TdxRectangularObjectHotZoneKind::Rotation);
  EXPECT_EQ(copy->Bounds(), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(copy->LogStart(), 17);
  EXPECT_TRUE(copy->LockAspectRatio());
  EXPECT_EQ(static_cast<TdxRectangularObjectRotationHotZone&>(*copy).LineEnd(), (TPoint{5, 6}));
}

}  // namespace
