#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/graphics/Font.h"
#include "spreadsheet/view/qt/SpreadSheetCursors.h"

TEST(dxSpreadSheetQtCursor, RotationCursorsArePicturesOfOurOwnAndSizingOnesTheToolkits) {
  platform::EnsureGuiApplication();
  using C = TdxSpreadSheetCursor;
  for (const C cursor : {C::crRotate, C::crRotating}) {
    SCOPED_TRACE(static_cast<int>(cursor));
    const QCursor qt = dxSpreadSheetQtCursor(cursor);
    ASSERT_EQ(qt.shape(), Qt::BitmapCursor);
    const QImage image = qt.pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qt.hotSpot(), QPoint(image.width() / 2, image.height() / 2));
    int32_t dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 64) ++dark;
    EXPECT_GT(dark, 20) << "the arrow is drawn";
  }
  // The one shown while turning differs from the one over the handle.
  EXPECT_NE(dxSpreadSheetQtCursor(C::crRotate).pixmap().toImage(),
            dxSpreadSheetQtCursor(C::crRotating).pixmap().toImage());
  const struct {
    C Cursor;
    Qt::CursorShape Shape;
  } shapes[] = {{C::crSizeWE, Qt::SizeHorCursor},     {C::crSizeNS, Qt::SizeVerCursor},
                {C::crSizeNWSE, Qt::SizeFDiagCursor}, {C::crSizeNESW, Qt::SizeBDiagCursor},
                {C::crSizeAll, Qt::SizeAllCursor},    {C::crDefault, Qt::ArrowCursor}};
  for (const auto& s : shapes) EXPECT_EQ(dxSpreadSheetQtCursor(s.Cursor).shape(), s.Shape);
}

// A mirrored sheet's row headers show the arrow pointing up and to the right: the hot spot is at
// the picture's top right and its ink lies left of and below it.
TEST(dxSpreadSheetQtCursor, TheMirroredRowArrowPointsUpAndRight) {
  platform::EnsureGuiApplication();
  const QCursor cursor = dxSpreadSheetQtCursor(TdxSpreadSheetCursor::crRowSelectMirrored);
  ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
  const QImage image = cursor.pixmap().toImage();
  const QPoint hot = cursor.hotSpot();
  EXPECT_GT(hot.x(), image.width() * 3 / 4);
  EXPECT_LT(hot.y(), image.height() / 4);
  int32_t right = 0, left = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 64) (x > hot.x() ? right : left)++;
  EXPECT_GT(left, 25);
  EXPECT_EQ(right, 0);
}
