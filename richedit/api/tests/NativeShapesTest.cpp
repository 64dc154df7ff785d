#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/Picture.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeShapes.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/FloatingObject.h"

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
  EXPECT_EQ(box->AnchorRun().FloatingObjectProperties()->ActualSize(), (TSize{4320, 2880}));
  EXPECT_FLOAT_EQ(box->Size().cx, 3);
  EXPECT_FLOAT_EQ(box->Size().cy, 2);
  ASSERT_NE(box->TextBox(), nullptr);
  const auto inside = box->TextBox()->Document();
  EXPECT_EQ(inside->GetSubDocumentType(), TdxRichEditSubDocumentType::TextBox);
  inside->AppendText(u"boxed");
  EXPECT_NE(platform::ToUtf8(inside->GetText(*inside->Range())).find("boxed"), std::string::npos);
  EXPECT_THROW_MESSAGE(inside->Shapes()->InsertTextBox(*inside->CreatePosition(0)),
                       platform::InvalidOperationException,
                       u"Shape can't be inserted into TextBox.Document.");
  History().Undo();
  History().Undo();
  EXPECT_EQ(shapes->Count(), 0);
  EXPECT_FALSE(box->IsValid());
  EXPECT_ANY_THROW(box->Size());
}

TEST_F(TdxNativeShapesTest, NothingIsStoredAsOneModelUnitAndWrappingRoundTrips) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto box = Document->Shapes()->InsertTextBox(*Document->CreatePosition(0));
  box->SetOffset(TPointF{0, 0});
  EXPECT_EQ(box->AnchorRun().FloatingObjectProperties()->Offset(), (TPoint{1, 1}));
  EXPECT_FLOAT_EQ(box->Offset().X, 0.05f);  // one twip in points
  box->SetSize(TSizeF{0, 5});
  EXPECT_EQ(box->AnchorRun().FloatingObjectProperties()->ActualSize(), (TSize{1, 100}));

  using T = TdxRichEditTextWrappingType;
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
  EXPECT_EQ(shapes->Items(u"Logo")->Range()->Start()->ToInt(), first->Range()->Start()->ToInt());
  EXPECT_EQ(shapes->Items(u"logo"), nullptr);
  EXPECT_EQ(shapes->Items(5), nullptr);
  EXPECT_EQ(shapes->Get(Document->CreateRange(3, 10))->Count(), 1);
  // Text put in before an anchor moves the shape with it.
  Document->InsertText(*Document->CreatePosition(0), u">>");
  EXPECT_TRUE(first->IsValid());
  EXPECT_EQ(platform::ToUtf8(first->Name()), "Logo");
  EXPECT_EQ(shapes->Count(), 2);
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
  EXPECT_NEAR(picture->Size().cx, 1.5, 0.01);
}

}  // namespace
