/*
 * Exercises the settings of a floating anchor, its shape and its text box through a document
 * model. A setter is expected to store the value, set a matching use flag, add a history item and
 * report the affected run, which the tests follow through Items() and Model.Reports. Equal
 * settings within a document share a cache item, so Index() identifies them, with 0 for the
 * defaults of the floating properties. Batches, disabled history, forbidden objects and loading
 * each change part of that behaviour and have their own tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/FloatingObjectTestSupport.h"
#include "richedit/testing/PropertyTestSupport.h"

namespace {

using A = TdxDocumentModelChangeAction;
// What a change that affects layout has to report, in contrast to Locked, which reports only
// RaiseContentChanged.
const TdxDocumentModelChangeActions FloatingLayoutActions{
    A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};

// A document with "abc" and one anchor at position 1; the history starts empty.
class FloatingPropertiesFixture : public ::testing::Test {
 protected:
  // Inserting the text and the anchor can itself leave items and reports, so both lists are
  // cleared last. Tests rely on this when they compare Items() with absolute numbers.
  FloatingPropertiesFixture() {
    FloatingMainOf(Model)->InsertText(0, u"abc");
    Anchor = FloatingMainOf(Model)->InsertFloatingObjectAnchor(1);
    Model.History()->Clear();
    Model.Reports.clear();
  }
  TdxFloatingObjectProperties& Props() { return *Anchor->FloatingObjectProperties(); }
  int32_t Items() const { return Model.History()->Count(); }

  TdxRecordingDocumentModel Model;
  TdxFloatingObjectAnchorRun* Anchor = nullptr;
};

}  // namespace

// A fresh object points at index 0. With wrap type None neither side takes text, even though the
// side reads Both.
TEST_F(FloatingPropertiesFixture, NewObjectReadsTheDefaultsWithNoUseFlag) {
  TdxFloatingObjectProperties& p = Props();
  EXPECT_EQ(p.Index(), 0);
  EXPECT_EQ(p.TextWrapType(), TdxFloatingObjectTextWrapType::None);
  EXPECT_EQ(p.TextWrapSide(), TdxFloatingObjectTextWrapSide::Both);
  EXPECT_EQ(p.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Page);
  EXPECT_EQ(p.VerticalPositionAlignment(), TdxRichEditShapeVerticalAlignment::None);
  EXPECT_EQ(p.ActualSize(), (TSize{0, 0}));
  EXPECT_EQ(p.RelativeWidth(), TdxFloatingObjectRelativeWidth::CreateEmpty());
  EXPECT_EQ(p.Info().Options().Value(), 0u);
  EXPECT_FALSE(p.CanPutTextAtLeft() || p.CanPutTextAtRight() || p.PutTextAtLargestSide());
}

TEST_F(FloatingPropertiesFixture, AnEqualValueCountsOnlyWhileItsUseFlagIsClear) {
  // Zero is already the value, yet the first call records an item because it still has to set the
  // use flag. The second call finds value and flag in place and records nothing.
  Props().SetLeftDistance(0);
  EXPECT_EQ(Items(), 1);
  EXPECT_TRUE(Props().UseLeftDistance());
  Props().SetLeftDistance(0);
  EXPECT_EQ(Items(), 1);
  // The stacking values compare by value alone.
  Props().SetZOrder(0);
  Props().SetIsBehindDoc(false);
  EXPECT_EQ(Items(), 1);
  EXPECT_FALSE(Props().UseVal(TdxUseFloatingObjectOption::UseZOrder));
  EXPECT_FALSE(Props().UseVal(TdxUseFloatingObjectOption::UseIsBehindDoc));
}

TEST_F(FloatingPropertiesFixture, AnAbsoluteSizeReplacesARelativeOne) {
  Props().SetRelativeWidth(
      TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::Page, 50000));
  Props().SetRelativeHeight(
      TdxFloatingObjectRelativeHeight::Create(TdxFloatingObjectRelativeFromVertical::Page, 25000));
  EXPECT_TRUE(Props().UseRelativeWidth() && Props().UseRelativeHeight());
  // Setting the width alone clears both relative flags, the one for the height included, since
  // absolute width and height share the single UseActualSize flag.
  Props().SetActualWidth(300);
  EXPECT_EQ(Props().ActualSize(), (TSize{300, 0}));
  EXPECT_TRUE(Props().UseActualSize());
  EXPECT_FALSE(Props().UseRelativeWidth() || Props().UseRelativeHeight());
  EXPECT_EQ(Props().RelativeWidth().FWidth, 50000);  // the value stays
  // A relative width does not clear the absolute size.
  Props().SetRelativeWidth(
      TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::Margin, 1));
  EXPECT_TRUE(Props().UseActualSize());
}

TEST_F(FloatingPropertiesFixture, ChangesReportTheirActionsForTheAnchorRun) {
  struct Case {
    const char* Name;
    void (*Apply)(TdxFloatingObjectProperties&);
    TdxDocumentModelChangeActions Expected;
  };
  const Case cases[] = {
      {"Locked", [](TdxFloatingObjectProperties& P) { P.SetLocked(true); }, {A::RaiseContentChanged}},
      {"LockAspectRatio",
       [](TdxFloatingObjectProperties& P) { P.SetLockAspectRatio(true); },
       {A::RaiseContentChanged}},
      {"Offset", [](TdxFloatingObjectProperties& P) { P.SetOffsetX(10); }, FloatingLayoutActions},
      {"Wrap",
       [](TdxFloatingObjectProperties& P) { P.SetTextWrapType(TdxFloatingObjectTextWrapType::Square); },
       FloatingLayoutActions},
      {"ZOrder", [](TdxFloatingObjectProperties& P) { P.SetZOrder(4); }, FloatingLayoutActions},
  };
  const int32_t anchorIndex = Anchor->GetRunIndex();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases run on one object, so earlier reports are dropped before each call. A setter must
    // then yield exactly one report, whose range starts and ends at the anchor's own run.
    Model.Reports.clear();
    c.Apply(Props());
    ASSERT_EQ(Model.Reports.size(), 1u);
    EXPECT_EQ(Model.Reports[0].Actions, c.Expected);
    EXPECT_EQ(Model.Reports[0].Start, anchorIndex);
    EXPECT_EQ(Model.Reports[0].End, anchorIndex);
  }
}

TEST_F(FloatingPropertiesFixture, ABatchRecordsOneItemAndAnUnchangedBatchNone) {
  // Setters inside the batch add nothing to the history; EndUpdate records both changes as one
  // item, so a single Undo returns to index 0. The second batch sets the offset already held and
  // leaves the count at 1.
  Props().BeginUpdate();
  Props().SetOffset(TPoint{5, 6});
  Props().SetHidden(true);
  EXPECT_EQ(Items(), 0);
  Props().EndUpdate();
  EXPECT_EQ(Items(), 1);
  EXPECT_EQ(Props().Offset(), (TPoint{5, 6}));
  Props().BeginUpdate();
  Props().SetOffset(TPoint{5, 6});
  Props().EndUpdate();
  EXPECT_EQ(Items(), 1);
  Model.Undo();
  EXPECT_EQ(Props().Index(), 0);
}

TEST_F(FloatingPropertiesFixture, DisabledHistoryStoresTheIndexSilently) {
  // With history disabled the new values take effect, but there is no item to undo and no report
  // of the change.
  Props().SetDisableHistory(true);
  Props().SetActualSize(TSize{100, 200});
  EXPECT_EQ(Items(), 0);
  EXPECT_TRUE(Model.Reports.empty());
  EXPECT_EQ(Props().ActualHeight(), 200);
}

TEST_F(FloatingPropertiesFixture, ResetReturnsToTheDefaultAsOneUndoableStep) {
  Props().SetTopDistance(40);
  Props().SetAllowOverlap(true);
  // Two setters and the reset make three items. Reset drops both values in one item, so a single
  // Undo restores them together.
  Props().Reset();
  EXPECT_EQ(Props().Index(), 0);
  EXPECT_EQ(Items(), 3);
  Model.Undo();
  EXPECT_TRUE(Props().AllowOverlap());
  EXPECT_EQ(Props().TopDistance(), 40);
}

TEST_F(FloatingPropertiesFixture, EqualObjectsShareOneCacheItem) {
  TdxFloatingObjectAnchorRun* second = FloatingMainOf(Model)->InsertFloatingObjectAnchor(0);
  // Both objects reach the same values and flags by the same steps, so they must end at the same
  // index. The check against 0 rules out the trivial match of two untouched objects.
  for (TdxFloatingObjectProperties* p : {&Props(), second->FloatingObjectProperties()}) {
    p->SetOffsetY(77);
    p->SetTextWrapSide(TdxFloatingObjectTextWrapSide::Largest);
  }
  EXPECT_EQ(Props().Index(), second->FloatingObjectProperties()->Index());
  EXPECT_NE(Props().Index(), 0);
}

TEST_F(FloatingPropertiesFixture, WrapQueriesFollowTypeAndSide) {
  using T = TdxFloatingObjectTextWrapType;
  using S = TdxFloatingObjectTextWrapSide;
  struct Case {
    T Type;
    S Side;
    bool Left, Right, Largest;
  };
  // For Square, Tight and Through the side decides where text may go, and Largest allows both
  // sides while also answering the largest-side query. For TopAndBottom and Inline the side has no
  // effect: Inline with Largest still gives false three times.
  const Case cases[] = {
      {T::Square, S::Both, true, true, false},         {T::Tight, S::Left, true, false, false},
      {T::Through, S::Right, false, true, false},      {T::Square, S::Largest, true, true, true},
      {T::TopAndBottom, S::Both, false, false, false}, {T::Inline, S::Largest, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type) * 10 + static_cast<int>(c.Side));
    Props().SetTextWrapType(c.Type);
    Props().SetTextWrapSide(c.Side);
    EXPECT_EQ(Props().CanPutTextAtLeft(), c.Left);
    EXPECT_EQ(Props().CanPutTextAtRight(), c.Right);
    EXPECT_EQ(Props().PutTextAtLargestSide(), c.Largest);
  }
}

TEST_F(FloatingPropertiesFixture, ForbiddenFloatingObjectsKeepValuesButMarkThemSet) {
  for (TdxDocumentCapability capability : {TdxDocumentCapability::Disabled, TdxDocumentCapability::Hidden}) {
    SCOPED_TRACE(static_cast<int>(capability));
    Model.DocumentCapabilities()->SetFloatingObjects(capability);
    Anchor->Shape()->SetFillColor(0xFF00FF00);
    // The refused setter leaves the value alone but still marks it as set, so Hidden stays false
    // while UseHidden turns true.
    Props().SetHidden(true);
    EXPECT_FALSE(Props().Hidden());
    EXPECT_TRUE(Props().UseHidden());
    EXPECT_EQ(Anchor->Shape()->FillColor(), 0u);
    EXPECT_TRUE(Anchor->Shape()->UseFillColor());
    // The capability returns to Default first so that the resets run while changes are allowed.
    // Without the resets, flags left by the first pass would satisfy the checks of the second
    // whatever its setters did.
    Model.DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Default);
    Props().Reset();
    Anchor->Shape()->Reset();
  }
}

// Shapes

TEST_F(FloatingPropertiesFixture, ShapeSettersFlagsAndResetUse) {
  TdxShape& shape = *Anchor->Shape();
  EXPECT_EQ(shape.FillColor(), 0u);
  EXPECT_FALSE(shape.UseFillColor() || shape.UseOutlineColor() || shape.UseOutlineWidth() ||
               shape.UseRotation());
  shape.SetFillColor(0);
  EXPECT_EQ(Items(), 1);
  shape.SetFillColor(0);
  EXPECT_EQ(Items(), 1);
  shape.SetFillColor(0xFF112233);
  shape.SetRotation(90 * 60000);
  // The mask names the flags to clear, and the stored colour stays. Given the fill bit alone, the
  // rotation flag survives until ResetAllUse. The text box method of the same name reads its mask
  // the other way round, as the flags to keep.
  shape.ResetUse(1u << static_cast<int>(TdxUsedShapeOption::UseFillColor));
  EXPECT_FALSE(shape.UseFillColor());
  EXPECT_TRUE(shape.UseRotation());
  EXPECT_EQ(shape.FillColor(), 0xFF112233u);
  EXPECT_EQ(shape.Rotation(), 5400000);
  shape.ResetAllUse();
  EXPECT_FALSE(shape.UseRotation());
}

TEST_F(FloatingPropertiesFixture, ShapesWithEqualValuesAreEqual) {
  TdxFloatingObjectAnchorRun* second = FloatingMainOf(Model)->InsertFloatingObjectAnchor(0);
  Anchor->Shape()->SetOutlineWidth(12);
  second->Shape()->SetOutlineWidth(12);
  EXPECT_EQ(Anchor->Shape()->Index(), second->Shape()->Index());
  EXPECT_TRUE(Anchor->Shape()->Equals(*second->Shape()));
  second->Shape()->SetOutlineColor(0xFF000000);
  EXPECT_FALSE(Anchor->Shape()->Equals(*second->Shape()));
}

TEST_F(FloatingPropertiesFixture, EachOutlineKindSettingIsOneUndoableStep) {
  TdxShape& shape = *Anchor->Shape();
  EXPECT_EQ(shape.Geometry(), TdxShapeGeometryType::Rectangle);
  EXPECT_FALSE(shape.UseGeometry() || shape.UseArrowheads() || shape.UseFlips());
  // Apply makes one setting and Applied checks its value together with its use flag. Both
  // arrowheads share UseArrowheads and both flips share UseFlips, so after undoing the second of a
  // pair the flag is still set and only the value shows the undo.
  struct Case {
    const char* Name;
    std::function<void(TdxShape&)> Apply;
    std::function<bool(const TdxShape&)> Applied;
  };
  const Case cases[] = {
      {"geometry", [](TdxShape& S) { S.SetGeometry(TdxShapeGeometryType::Ellipse); },
       [](const TdxShape& S) { return S.Geometry() == TdxShapeGeometryType::Ellipse && S.UseGeometry(); }},
      {"start", [](TdxShape& S) { S.SetStartArrowhead(TdxShapeArrowheadType::Oval); },
       [](const TdxShape& S) {
         return S.StartArrowhead() == TdxShapeArrowheadType::Oval && S.UseArrowheads();
       }},
      {"end", [](TdxShape& S) { S.SetEndArrowhead(TdxShapeArrowheadType::Triangle); },
       [](const TdxShape& S) {
         return S.EndArrowhead() == TdxShapeArrowheadType::Triangle && S.UseArrowheads();
       }},
      {"flipH", [](TdxShape& S) { S.SetFlipHorizontal(true); },
       [](const TdxShape& S) { return S.FlipHorizontal() && S.UseFlips(); }},
      {"flipV", [](TdxShape& S) { S.SetFlipVertical(true); },
       [](const TdxShape& S) { return S.FlipVertical() && S.UseFlips(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case leaves its item in the history, so counts are compared with this starting point.
    const int32_t before = Items();
    Model.Reports.clear();
    c.Apply(shape);
    EXPECT_TRUE(c.Applied(shape));
    EXPECT_EQ(Items(), before + 1);
    ASSERT_EQ(Model.Reports.size(), 1u);
    EXPECT_EQ(Model.Reports[0].Actions, FloatingLayoutActions);
    c.Apply(shape);  // the same value again records nothing
    EXPECT_EQ(Items(), before + 1);
    // The repeated Apply added no item, so this Undo takes back the first one. Redo then leaves
    // the setting in place, and after the loop the shape holds all five, which the comparison with
    // the second shape depends on.
    Model.Undo();
    EXPECT_FALSE(c.Applied(shape));
    Model.Redo();
    EXPECT_TRUE(c.Applied(shape));
  }
  // Every setting tells two shapes apart.
  TdxFloatingObjectAnchorRun* second = FloatingMainOf(Model)->InsertFloatingObjectAnchor(0);
  for (const Case& c : cases) c.Apply(*second->Shape());
  EXPECT_TRUE(shape.Equals(*second->Shape()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The second shape starts afresh and gets every setting except the current one, so the two
    // shapes differ in that setting alone and Equals has to notice it. Cases are told apart by
    // their address in the array.
    second->Shape()->Reset();
    for (const Case& other : cases)
      if (&other != &c) other.Apply(*second->Shape());
    EXPECT_FALSE(shape.Equals(*second->Shape()));
  }
}

// Text boxes

namespace {

// Gives the anchor a text box and returns a pointer for the test to work with. The pointer is
// taken before the move, because the unique_ptr is empty afterwards. Ownership passes to
// SetContent, so the caller must not delete the result.
TdxTextBoxFloatingObjectContent* AddTextBox(TdxDocumentModel& AModel, TdxFloatingObjectAnchorRun* AAnchor) {
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
      AAnchor, std::make_unique<TdxTextBoxContentType>(&AModel));
  TdxTextBoxFloatingObjectContent* result = content.get();
  AAnchor->SetContent(std::move(content));
  return result;
}

}  // namespace

TEST_F(FloatingPropertiesFixture, TextBoxSettingsStartAtTheDefaultMargins) {
  TdxTextBoxProperties& box = *AddTextBox(Model, Anchor)->TextBoxProperties();
  EXPECT_EQ(box.LeftMargin(), Model.UnitConverter()->DocumentsToModelUnits(30));
  EXPECT_EQ(box.LeftMargin(), 144);
  EXPECT_EQ(box.RightMargin(), 144);
  EXPECT_EQ(box.TopMargin(), 72);
  EXPECT_EQ(box.BottomMargin(), 72);
  EXPECT_TRUE(box.WrapText());
  EXPECT_EQ(box.VerticalAlignment(), TdxVerticalAlignment::Top);
  EXPECT_EQ(box.Info().Options().Value(), 0);
  // Attaching the box can leave items of its own, so the history is emptied and the counts below
  // refer to SetWrapText alone.
  Model.History()->Clear();
  box.SetWrapText(true);
  EXPECT_EQ(Items(), 1);
  box.SetWrapText(true);
  EXPECT_EQ(Items(), 1);
  Model.Reports.clear();
  box.SetUpright(true);
  ASSERT_FALSE(Model.Reports.empty());
  EXPECT_EQ(Model.Reports.back().Actions, FloatingLayoutActions);
}

TEST_F(FloatingPropertiesFixture, TextBoxResetUseKeepsExactlyTheGivenFlags) {
  TdxTextBoxProperties& box = *AddTextBox(Model, Anchor)->TextBoxProperties();
  box.SetLeftMargin(10);
  box.SetTopMargin(20);
  // Left and top flags are both set at this point; passing only the left bit keeps that one and
  // clears the other. The margins 10 and 20 remain stored even after ResetAllUse.
  const uint8_t left = 1u << static_cast<int>(TdxUseTextBoxOption::UseLeftMargin);
  box.ResetUse(left);
  EXPECT_EQ(box.Info().Options().Value(), left);
  box.ResetAllUse();
  EXPECT_EQ(box.Info().Options().Value(), 0);
  EXPECT_EQ(box.LeftMargin(), 10);
  EXPECT_EQ(box.TopMargin(), 20);
}

TEST(TdxTextBoxProperties, EqualAcrossDocumentsDespiteDifferentIndices) {
  TdxDocumentModel first;
  TdxDocumentModel second;
  TdxFloatingObjectAnchorRun* a = FloatingMainOf(first)->InsertFloatingObjectAnchor(0);
  TdxFloatingObjectAnchorRun* b = FloatingMainOf(second)->InsertFloatingObjectAnchor(0);
  TdxTextBoxProperties& boxA = *AddTextBox(first, a)->TextBoxProperties();
  TdxTextBoxProperties& boxB = *AddTextBox(second, b)->TextBoxProperties();
  boxB.SetBottomMargin(1);  // a cache item that the first document does not have
  // Going back to 72 and dropping the flags restores the starting settings, but the detour has
  // added to the second document's cache. The same right margin then gets a different index in
  // each document, so Equals has to compare contents and not indices.
  boxB.SetBottomMargin(72);
  boxB.ResetAllUse();
  boxA.SetRightMargin(9);
  boxB.SetRightMargin(9);
  EXPECT_NE(boxA.Index(), boxB.Index());
  EXPECT_TRUE(boxA.Equals(boxB));
}

TEST(TdxUseOptionSet, FlagsBeyondTheWidthAreIgnored) {
  TdxShapeOptions options;
  options.SetValue(static_cast<TdxUsedShapeOption>(9), true);
  EXPECT_EQ(options.Value(), 0);
  EXPECT_FALSE(options.GetValue(static_cast<TdxUsedShapeOption>(9)));
  TdxFloatingObjectOptions wide;
  wide.SetValue(TdxUseFloatingObjectOption::UsePercentOffset, true);
  EXPECT_EQ(wide.Value(), 1u << 22);
  // Shifting a 32-bit value by 40 is undefined in C++, so such an option has to be turned away
  // before it becomes a bit. Bit 22 from the earlier call must remain alone.
  wide.SetValue(static_cast<TdxUseFloatingObjectOption>(40), true);
  EXPECT_EQ(wide.Value(), 1u << 22);
}

TEST(TdxFloatingObjectProperties, ALoadKeepsWhatTheReaderWritesWhileObjectsAreForbidden) {
  TdxDocumentModel model;
  model.DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Disabled);
  // Until EndSetContent the ban set above is not applied to the setters, so values written during
  // a load are kept in full. Afterwards it holds again, and SetOffsetX(0) leaves 720.
  model.BeginSetContent();
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  anchor->FloatingObjectProperties()->SetOffset(TPoint{720, 1440});
  anchor->FloatingObjectProperties()->SetActualSize(TSize{2000, 1000});
  anchor->Shape()->SetRotation(60000);
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_EQ(anchor->FloatingObjectProperties()->Offset(), (TPoint{720, 1440}));
  EXPECT_EQ(anchor->FloatingObjectProperties()->ActualSize(), (TSize{2000, 1000}));
  EXPECT_EQ(anchor->Shape()->Rotation(), 60000);
  // After the load the user's change is refused.
  anchor->FloatingObjectProperties()->SetOffsetX(0);
  EXPECT_EQ(anchor->FloatingObjectProperties()->OffsetX(), 720);
}
