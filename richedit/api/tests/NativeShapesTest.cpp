/*
 * Tests floating shapes, text boxes and pictures, by writing through a shape wrapper and reading
 * both the wrapper and the model's floating object properties behind it. Sizes and distances use
 * the document's unit on the API side and twips in the model. A shape is anchored in the text, so
 * it moves with inserted text and disappears with its anchor, after which its wrapper is invalid.
 * Insertions and property writes are also checked against the history, where one call should be
 * one undo step. The last test covers pictures that load in the background and are waited for with
 * a time limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeImages.h"
#include "richedit/api/NativeShapes.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/utils/OfficeImage.h"

namespace {

class TdxNativeShapesTest : public apitest::TdxApiTest {
 protected:
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    SetText(u"text around");
  }
};

TEST_F(TdxNativeShapesTest, ANewTextBoxIsThreeByTwoInchesInOneStep) {
  Document->SetUnit(TdxRichEditDocumentUnit::Inch);
  const auto shapes = Document->Shapes();
  EXPECT_EQ(shapes->Count(), 0);
  const int32_t steps = History().CurrentIndex();
  const auto box = shapes->InsertTextBox(*Document->CreatePosition(4));
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  ASSERT_EQ(shapes->Count(), 1);
  // At 1440 twips an inch, 3 by 2 inches is 4320 by 2880.
  EXPECT_EQ(box->AnchorRun().FloatingObjectProperties()->ActualSize(), (TSize{4320, 2880}));
  EXPECT_FLOAT_EQ(box->Size().cx, 3);
  EXPECT_FLOAT_EQ(box->Size().cy, 2);
  ASSERT_NE(box->TextBox(), nullptr);
  const auto inside = box->TextBox()->Document();
  EXPECT_EQ(inside->GetSubDocumentType(), TdxRichEditSubDocumentType::TextBox);
  inside->AppendText(u"boxed");
  EXPECT_NE(platform::ToUtf8(inside->GetText(*inside->Range())).find("boxed"), std::string::npos);
  // A text box cannot hold another shape. The refusal adds no history step, or the two undos below
  // would not reach the insertion of the box.
  EXPECT_THROW_MESSAGE(inside->Shapes()->InsertTextBox(*inside->CreatePosition(0)),
                       platform::InvalidOperationException,
                       u"Shape can't be inserted into TextBox.Document.");
  // The first Undo takes back the text "boxed", the second the box itself.
  History().Undo();
  History().Undo();
  EXPECT_EQ(shapes->Count(), 0);
  EXPECT_FALSE(box->IsValid());
  // The wrapper outlives its shape, but reading a property from it then throws.
  EXPECT_ANY_THROW(box->Size());
}

TEST_F(TdxNativeShapesTest, NothingIsStoredAsOneModelUnitAndWrappingRoundTrips) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto box = Document->Shapes()->InsertTextBox(*Document->CreatePosition(0));
  box->SetOffset(TPointF{0, 0});
  EXPECT_EQ(box->AnchorRun().FloatingObjectProperties()->Offset(), (TPoint{1, 1}));
  // The offset written as 0 does not read back as 0: it is stored as 1 twip, and 1 / 20 = 0.05
  // points.
  EXPECT_FLOAT_EQ(box->Offset().X, 0.05f);  // one twip in points
  box->SetSize(TSizeF{0, 5});
  // The zero width becomes 1 twip while the height converts as usual, 5 * 20 = 100.
  EXPECT_EQ(box->AnchorRun().FloatingObjectProperties()->ActualSize(), (TSize{1, 100}));

  using T = TdxRichEditTextWrappingType;
  // Behind the text comes first on purpose of the flag check: the model keeps it as a separate
  // flag, and the next value, Square, must clear it again.
  for (T wrap : {T::BehindText, T::Square, T::InFrontOfText, T::Tight, T::TopAndBottom, T::Through}) {
    SCOPED_TRACE(static_cast<int>(wrap));
    box->SetTextWrapping(wrap);
    EXPECT_EQ(box->TextWrapping(), wrap);
    EXPECT_EQ(box->AnchorRun().FloatingObjectProperties()->IsBehindDoc(), wrap == T::BehindText);
  }
  box->SetLineThickness(1.5f);
  EXPECT_FLOAT_EQ(box->LineThickness(), 1.5f);
  box->SetFillColor(0xFF00FF00);
  EXPECT_EQ(box->FillColor(), 0xFF00FF00u);
}

TEST_F(TdxNativeShapesTest, ShapesAreFoundByExactNameAndFollowTheText) {
  const auto shapes = Document->Shapes();
  const auto first = shapes->InsertTextBox(*Document->CreatePosition(0));
  const auto second = shapes->InsertTextBox(*Document->CreatePosition(6));
  first->SetName(u"Logo");
  // The shape found by name is compared by its position in the text, not by pointer.
  EXPECT_EQ(shapes->Items(u"Logo")->Range()->Start()->ToInt(), first->Range()->Start()->ToInt());
  EXPECT_EQ(shapes->Items(u"logo"), nullptr);
  // An index past the end gives null here instead of an exception.
  EXPECT_EQ(shapes->Items(5), nullptr);
  // The range runs from 3 to 13 and so takes in the second anchor but not the first, which sits at
  // 0.
  EXPECT_EQ(shapes->Get(Document->CreateRange(3, 10))->Count(), 1);
  // Text put in before an anchor moves the shape with it.
  Document->InsertText(*Document->CreatePosition(0), u">>");
  EXPECT_TRUE(first->IsValid());
  EXPECT_EQ(platform::ToUtf8(first->Name()), "Logo");
  EXPECT_EQ(shapes->Count(), 2);
  // A shape's range covers its anchor, so deleting that text deletes the shape; the other shape's
  // wrapper goes on working.
  Document->Delete(*first->Range());
  EXPECT_FALSE(first->IsValid());
  EXPECT_TRUE(second->IsValid());
  EXPECT_EQ(shapes->Count(), 1);
}

TEST_F(TdxNativeShapesTest, APictureIsInsertedAtItsOwnSizeAndScales) {
  Document->SetUnit(TdxRichEditDocumentUnit::Inch);
  // 96 by 48 pixels at 96 dots an inch: 1 by 0.5 inch, 1440 by 720 twips.
  const std::vector<uint8_t> png =
      platform::EncodeBitmap(platform::Bitmap::Filled(96, 48, 0xFF2060A0u), platform::PictureKind::Png);
  const auto shapes = Document->Shapes();
  // Empty data and bytes that are no picture both give null and insert nothing, so a caller has to
  // test the result.
  EXPECT_EQ(shapes->InsertPicture(*Document->CreatePosition(0), {}), nullptr);
  EXPECT_EQ(shapes->InsertPicture(*Document->CreatePosition(0), {1, 2, 3}), nullptr);
  EXPECT_EQ(shapes->Count(), 0);
  const int32_t steps = History().CurrentIndex();
  const auto picture = shapes->InsertPicture(*Document->CreatePosition(2), png);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  EXPECT_TRUE(picture->IsPicture());
  EXPECT_EQ(picture->TextBox(), nullptr);
  EXPECT_NEAR(picture->Size().cx, 1, 0.01);
  EXPECT_NEAR(picture->Size().cy, 0.5, 0.01);
  EXPECT_NEAR(picture->OriginalSize().cx, 1, 0.01);
  picture->SetScaleX(1.5f);
  EXPECT_FLOAT_EQ(picture->ScaleX(), 1.5f);
  // The scale applies to the picture's own size: 1.5 * 1 inch.
  EXPECT_NEAR(picture->Size().cx, 1.5, 0.01);
}

TEST_F(TdxNativeShapesTest, RotationDistancesAndPlacementRoundTripInTheDocumentsUnit) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto box = Document->Shapes()->InsertTextBox(*Document->CreatePosition(0));
  box->SetRotationAngle(30);
  EXPECT_FLOAT_EQ(box->RotationAngle(), 30);
  box->SetRotationAngle(-45.5f);
  // Negative and fractional angles come back as written, not turned into a positive angle.
  EXPECT_NEAR(box->RotationAngle(), -45.5f, 0.001);
  // Each row pairs a setter and getter of the shape with the model's reader for the same side, so
  // a setter wired to the wrong side would show up.
  struct TCase {
    const char* Name;
    void (TdxNativeShape::*Write)(float);
    float (TdxNativeShape::*Read)() const;
    int32_t (TdxFloatingObjectProperties::*Model)() const;
  };
  const std::vector<TCase> distances{
      {"left", &TdxNativeShape::SetMarginLeft, &TdxNativeShape::MarginLeft,
       &TdxFloatingObjectProperties::LeftDistance},
      {"top", &TdxNativeShape::SetMarginTop, &TdxNativeShape::MarginTop,
       &TdxFloatingObjectProperties::TopDistance},
      {"right", &TdxNativeShape::SetMarginRight, &TdxNativeShape::MarginRight,
       &TdxFloatingObjectProperties::RightDistance},
      {"bottom", &TdxNativeShape::SetMarginBottom, &TdxNativeShape::MarginBottom,
       &TdxFloatingObjectProperties::BottomDistance},
  };
  for (const TCase& c : distances) {
    SCOPED_TRACE(c.Name);
    const int32_t steps = History().CurrentIndex();
    ((*box).*c.Write)(9);
    EXPECT_EQ(History().CurrentIndex(), steps + 1);
    EXPECT_FLOAT_EQ(((*box).*c.Read)(), 9);
    // 9 points * 20 = 180 twips.
    EXPECT_EQ(((*box->AnchorRun().FloatingObjectProperties()).*c.Model)(), 180);
  }
  using H = TdxRichEditShapeRelativeHorizontalPosition;
  using V = TdxRichEditShapeRelativeVerticalPosition;
  box->SetRelativeHorizontalPosition(H::Page);
  box->SetRelativeVerticalPosition(V::Paragraph);
  EXPECT_EQ(box->RelativeHorizontalPosition(), H::Page);
  EXPECT_EQ(box->RelativeVerticalPosition(), V::Paragraph);
  box->SetLockAspectRatio(true);
  EXPECT_TRUE(box->LockAspectRatio());
  // These are the margins inside the text box, around its text, apart from the shape's own
  // distances set above.
  const auto text = box->TextBox();
  text->SetMarginRight(4);
  text->SetMarginBottom(2);
  EXPECT_FLOAT_EQ(text->MarginRight(), 4);
  EXPECT_FLOAT_EQ(text->MarginBottom(), 2);
  // A text box has no picture: its URI reads empty and a write is ignored.
  EXPECT_EQ(box->Picture(), nullptr);
  box->SetPictureUri(u"file:///x.png");
  EXPECT_TRUE(box->PictureUri().empty());
}

TEST_F(TdxNativeShapesTest, AShapesPictureIsACopyAndItsUriIsWritten) {
  const std::vector<uint8_t> png =
      platform::EncodeBitmap(platform::Bitmap::Filled(12, 8, 0xFF2060A0u), platform::PictureKind::Png);
  const auto shape = Document->Shapes()->InsertPicture(*Document->CreatePosition(0), png);
  ASSERT_NE(shape, nullptr);
  // Picture hands the image over to the caller, who owns it from then on.
  const std::unique_ptr<TdxOfficeImage> copy = shape->Picture();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->SizeInPixels(), (TSize{12, 8}));
  shape->SetPictureUri(u"pictures/logo.png");
  EXPECT_EQ(platform::ToUtf8(shape->PictureUri()), "pictures/logo.png");
  // The copy is the caller's: the document's picture stays whatever happens to it.
  copy.get()->SetUri(u"elsewhere");
  EXPECT_EQ(platform::ToUtf8(shape->PictureUri()), "pictures/logo.png");
}

TEST_F(TdxNativeShapesTest, AFloatingPictureStillArrivingIsAwaitedForABoundedTime) {
  const apitest::TdxApiDelayedPictures pictures(*Model);
  const auto& provider = pictures.Provider;
  const auto& pool = pictures.Pool;
  struct TCase {
    const char* Name;
    bool Held;
    bool Loaded;
  };
  // In the first case the provider is free to deliver and the time limit is generous; in the
  // second it holds the picture back and the limit is short, so waiting has to give up.
  for (const TCase& c : std::vector<TCase>{{"arriving", false, true}, {"never in time", true, false}}) {
    SCOPED_TRACE(c.Name);
    provider->Hold(c.Held);
    TdxUriOfficeImage pending(Model->ImageCache(), Model->ServiceManager(), {u"pic:a"}, 0, 0, true);
    TdxFloatingObjectAnchorRun* run = nullptr;
    // The anchor and its content go in within one update.
    Model->RunInUpdate([&] {
      run = Main().InsertFloatingObjectAnchor(1);
      run->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(run, pending));
    });
    // The limit is one static setting shared by all documents, so it must be put back at the end
    // of the test.
    TdxNativeDocumentImage::SetLoadTimeOut(c.Held ? 50 : 60000);
    const auto shape = Document->Shapes()->Items(0);
    ASSERT_NE(shape, nullptr);
    const std::unique_ptr<TdxOfficeImage> picture = shape->Picture();
    // Running out of time is not an error: the call still returns an image, just not the awaited
    // one.
    ASSERT_NE(picture, nullptr);
    // The arrived picture is 6 by 3 pixels; the placeholder is not.
    EXPECT_EQ(picture->SizeInPixels() == (TSize{6, 3}), c.Loaded);
    // Let the held picture through, wait for the workers and run what they queued for the UI
    // thread, so nothing of this case is still under way when its shape is undone or the next case
    // starts.
    provider->Hold(false);
    pool->Join();
    platform::UiThreadQueue::Default().Drain();
    History().Undo();
  }
  TdxNativeDocumentImage::SetLoadTimeOut(10000);
}

}  // namespace
