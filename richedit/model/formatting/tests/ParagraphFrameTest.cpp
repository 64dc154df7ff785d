/*
 * Checks how a paragraph's frame settings are stored, merged and undone. Values carry use bits
 * that tell a set value from a default or inherited one. The tests call setters on a frame and
 * then read it back directly, through the merged view over the style chain, or through the undo
 * history. A frame has to be created on its paragraph before it can be set. Undo counts mean
 * something only because the history is emptied once the test document is built.
 */
#include <gtest/gtest.h>

#include <memory>

#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphStyle.h"

namespace {

using TMask = TdxParagraphFrameFormattingOptions::TMask;

class ParagraphFrameFixture : public ::testing::Test {
 protected:
  // The mark goes in at 3, right after "one", so paragraph 0 holds the text and paragraph 1 is
  // empty. The history is cleared last to drop both insertions, so Items() starts at 0 in a test.
  ParagraphFrameFixture() {
    Model.MainPieceTable()->InsertText(0, u"one");
    Model.MainPieceTable()->InsertParagraph(3);
    Model.History()->Clear();
  }
  TdxSimpleParagraph& Paragraph(int32_t AIndex) {
    return *Model.MainPieceTable()->Paragraphs()->GetItem(AIndex);
  }
  // Creates the frame first, because FrameProperties() is null on a paragraph without one.
  // Creation adds no history item, which the exact counts in the tests rely on.
  TdxFrameProperties& FrameOf(int32_t AIndex) {
    Paragraph(AIndex).CreateFrameProperties();
    return *Paragraph(AIndex).FrameProperties();
  }
  // The raw pointer is read before the move, which leaves style empty. Ownership passes to the
  // collection, so callers must not delete the result.
  TdxParagraphStyle* AddStyle(const String& AName, TdxParagraphStyle* AParent = nullptr) {
    auto style = std::make_unique<TdxParagraphStyle>(&Model, AName, AParent);
    TdxParagraphStyle* raw = style.get();
    Model.ParagraphStyles()->Add(std::move(style));
    return raw;
  }
  // Compares addresses, so an equal but separate style is not found; the result is then -1.
  int32_t StyleIndex(TdxParagraphStyle* AStyle) {
    for (int32_t i = 0; i < Model.ParagraphStyles()->Count(); ++i)
      if (Model.ParagraphStyles()->GetItem(i) == AStyle) return i;
    return -1;
  }
  int32_t Items() const { return Model.History()->Count(); }

  TdxDocumentModel Model;
};

}  // namespace

TEST_F(ParagraphFrameFixture, NewFramesReadTheDefaultFrameWithNoUseBit) {
  TdxFrameProperties& frame = FrameOf(0);
  EXPECT_EQ(frame.HorizontalPositionAlignment(), TdxParagraphFrameHorizontalPositionAlignment::Left);
  EXPECT_EQ(frame.VerticalPositionAlignment(), TdxParagraphFrameVerticalPositionAlignment::Inline);
  EXPECT_EQ(frame.HorizontalPositionType(), TdxParagraphFrameHorizontalPositionType::Column);
  EXPECT_EQ(frame.VerticalPositionType(), TdxParagraphFrameVerticalPositionType::Margin);
  // An empty option mask shows that the four values above are defaults and that creating the frame
  // set none of them.
  EXPECT_EQ(frame.FrameOptions().Value(), 0u);
  EXPECT_EQ(Paragraph(1).FrameProperties(), nullptr);
  EXPECT_EQ(Paragraph(1).GetMergedFrameProperties(), nullptr);
}

TEST_F(ParagraphFrameFixture, AnEqualValueIsAChangeWhileItsBitIsClearAndUndoes) {
  TdxFrameProperties& frame = FrameOf(0);
  // The width is 0 already, yet the call still sets the use bit, and that alone makes a history
  // item. The repeat finds both value and bit in place, so the count stays 1.
  frame.SetWidth(0);
  EXPECT_TRUE(frame.UseWidth());
  EXPECT_EQ(Items(), 1);
  frame.SetWidth(0);
  EXPECT_EQ(Items(), 1);
  frame.SetWidth(2880);
  // Two items exist here: the bit set with 0, then 0 to 2880. The first undo returns to 0, the
  // second clears the bit, and two redos lead back to 2880.
  Model.Undo();
  EXPECT_EQ(frame.Width(), 0);
  Model.Undo();
  EXPECT_FALSE(frame.UseWidth());
  Model.Redo();
  Model.Redo();
  EXPECT_EQ(frame.Width(), 2880);
}

TEST_F(ParagraphFrameFixture, ForbiddenParagraphFormattingChangesNothing) {
  Model.DocumentCapabilities()->SetParagraphFormatting(TdxDocumentCapability::Disabled);
  TdxFrameProperties& frame = FrameOf(0);
  // The refused setter reports no error; value, use bit and history all stay as they were.
  frame.SetX(100);
  EXPECT_EQ(frame.X(), 0);
  EXPECT_FALSE(frame.UseX());
  EXPECT_EQ(Items(), 0);
}

TEST_F(ParagraphFrameFixture, PackedFieldsKeepTheirNeighbours) {
  TdxFrameProperties& frame = FrameOf(0);
  frame.SetVerticalPositionAlignment(TdxParagraphFrameVerticalPositionAlignment::Outside);
  frame.SetDropCap(TdxDropCapLocation::Margin);
  frame.SetLockFrameAnchorToParagraph(true);
  frame.SetTextWrapType(TdxParagraphFrameTextWrapType::Tight);
  EXPECT_EQ(frame.VerticalPositionAlignment(), TdxParagraphFrameVerticalPositionAlignment::Outside);
  EXPECT_EQ(frame.DropCap(), TdxDropCapLocation::Margin);
  EXPECT_TRUE(frame.LockFrameAnchorToParagraph());
  EXPECT_EQ(frame.HorizontalPositionAlignment(), TdxParagraphFrameHorizontalPositionAlignment::Left);
  EXPECT_EQ(frame.TextWrapType(), TdxParagraphFrameTextWrapType::Tight);
  // The packed fields take up bits 0 to 18. A setter that wrote beyond its own bits would either
  // leave something above them or alter a neighbour, such as the horizontal alignment, which was
  // never set and must still read Left.
  EXPECT_EQ(frame.FrameInfo().PackedValues() >> 19, 0u);
}

TEST_F(ParagraphFrameFixture, TheParagraphFrameMergesOverTheStyleChain) {
  TdxParagraphStyle* base = AddStyle(u"Framed");
  base->CreateFrameProperties();
  base->FrameProperties()->SetX(100);
  base->FrameProperties()->SetWidth(500);
  TdxParagraphStyle* child = AddStyle(u"Child", base);
  Paragraph(0).SetParagraphStyleIndex(StyleIndex(child));
  Paragraph(1).SetParagraphStyleIndex(StyleIndex(child));

  // The child has no frame of its own and shows its parent's.
  std::unique_ptr<TdxMergedFrameProperties> inherited = Paragraph(1).GetMergedFrameProperties();
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited->X(), 100);
  EXPECT_TRUE(inherited->IsParagraphFrame());

  // An X of 0 equals the default but carries a use bit, so it beats the style's 100. The width has
  // no bit on this frame and falls through to the base style's 500, whose bit comes along into the
  // merged options.
  FrameOf(0).SetX(0);
  std::unique_ptr<TdxMergedFrameProperties> own = Paragraph(0).GetMergedFrameProperties();
  EXPECT_EQ(own->X(), 0);  // an own X wins
  EXPECT_EQ(own->Width(), 500);
  EXPECT_TRUE(own->Options().GetValue(TMask::UseWidth));

  // The default index means "no frame" here: the frame object remains, but the merge gives null
  // and does not fall back to the style's X 100 and width 500.
  Paragraph(0).SetDefaultFrameProperties();
  EXPECT_EQ(Paragraph(0).FrameProperties()->Index(), TdxParagraphFrameFormattingCache::DefaultFrameIndex);
  EXPECT_EQ(Paragraph(0).GetMergedFrameProperties(), nullptr);

  // Paragraph 1 still reaches the base through the child style, so merging over a deleted style
  // has to throw.
  base->SetDeletedCore(true);
  EXPECT_ANY_THROW(Paragraph(1).GetMergedFrameProperties());
}

TEST_F(ParagraphFrameFixture, CanMergeComparesHeightOnlyForAFixedRuleAndAlignmentOnlyWithoutX) {
  TdxFrameProperties& a = FrameOf(0);
  TdxFrameProperties& b = FrameOf(1);
  a.SetHeight(100);
  b.SetHeight(200);
  // Heights 100 and 200 differ, but neither frame has a fixed rule yet, so they are not compared.
  EXPECT_TRUE(a.CanMerge(b));
  a.SetHorizontalRule(TdxParagraphFrameHorizontalRule::Exact);
  EXPECT_FALSE(a.CanMerge(b));
  b.SetHorizontalRule(TdxParagraphFrameHorizontalRule::Exact);
  b.SetHeight(100);
  EXPECT_TRUE(a.CanMerge(b));
  a.SetHorizontalPositionAlignment(TdxParagraphFrameHorizontalPositionAlignment::Right);
  EXPECT_FALSE(a.CanMerge(b));
  // The value stays 0, but b now has its X use bit. One side with X is enough to leave Right
  // against Left out of the comparison.
  b.SetX(0);
  EXPECT_TRUE(a.CanMerge(b));
  EXPECT_FALSE(a.Equals(nullptr));
}

TEST(TdxMergedFrameProperties, IsParagraphFrameNeedsASizePositionOrWrap) {
  TdxDocumentModel model;
  TdxSimpleParagraph& paragraph = *model.MainPieceTable()->Paragraphs()->GetItem(0);
  paragraph.CreateFrameProperties();
  TdxFrameProperties& frame = *paragraph.FrameProperties();
  EXPECT_FALSE(TdxMergedFrameProperties(frame).IsParagraphFrame());
  // The lambdas below capture nothing, so they convert to this plain function pointer.
  struct Case {
    void (*Apply)(TdxFrameProperties&);
  };
  const Case cases[] = {
      {[](TdxFrameProperties& F) { F.SetWidth(1); }},
      {[](TdxFrameProperties& F) { F.SetTextWrapType(TdxParagraphFrameTextWrapType::Around); }},
      {[](TdxFrameProperties& F) {
        F.SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Paragraph);
      }},
      {[](TdxFrameProperties& F) {
        F.SetHorizontalPositionAlignment(TdxParagraphFrameHorizontalPositionAlignment::Center);
      }},
  };
  for (const Case& c : cases) {
    // Clears what the previous case set, so a true result rests on a single setter.
    frame.Reset();
    c.Apply(frame);
    EXPECT_TRUE(TdxMergedFrameProperties(frame).IsParagraphFrame());
  }
  // A height under the automatic rule is no size.
  frame.Reset();
  frame.SetHeight(300);
  EXPECT_FALSE(TdxMergedFrameProperties(frame).IsParagraphFrame());
}

TEST_F(ParagraphFrameFixture, ApplyPropertiesDiffWritesOnlyDifferences) {
  TdxFrameProperties& target = FrameOf(0);
  auto source = TdxParagraphFrameFormattingInfo::CreateDefault();
  source->SetY(40);
  source->SetDropCap(TdxDropCapLocation::Drop);
  // The cache item of the current value stays as it is while the target moves to others.
  const TdxParagraphFrameFormattingInfo& targetMerged = target.FrameInfo();
  // Only Y (0 to 40) and the drop cap differ from the target, so two setters run and leave two
  // history items. X and width are equal and keep their bits clear.
  TdxFrameProperties::ApplyPropertiesDiff(target, targetMerged, *source);
  EXPECT_EQ(target.Y(), 40);
  EXPECT_EQ(target.DropCap(), TdxDropCapLocation::Drop);
  EXPECT_TRUE(target.UseY() && target.UseDropCap());
  EXPECT_FALSE(target.UseX() || target.UseWidth());
  EXPECT_EQ(Items(), 2);
}
