/*
 * Checks borders, width and height units, cell margins and the standard border list against a real
 * document model. The formatting objects get a logging owner, so a test can compare the exact
 * sequence of owner calls as one string, next to the stored values and the number of history
 * steps. The log accumulates over a test, which is why it is cleared before each new expectation.
 * The last test works on the repository of standard borders and counts its notifications instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using A = TdxDocumentModelChangeAction;

// An owner that logs the calls it receives and uses the margins it is told to.
class TdxLoggingOwner : public IdxCellMarginsContainer {
 public:
  // Each call appends one token and a space, so comparing the whole string checks the order and
  // the number of calls as well as their kind. The digits after B and U are the property number
  // passed in.
  std::string Log;
  // Overwritten by each ApplyChanges, so it must be read before the next change.
  TdxDocumentModelChangeActions LastActions;
  bool Uses[4] = {false, false, false, false};  // left, right, top, bottom

  void BeginPropertyChange(int32_t AProperty) override { Log += "B" + std::to_string(AProperty) + " "; }
  void EndPropertyChange() override { Log += "E "; }
  void BeginPropertiesUpdate() override { Log += "[ "; }
  void EndPropertiesUpdate() override { Log += "] "; }
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs&) override { Log += "R "; }
  void ResetPropertyUse(int32_t AProperty) override { Log += "U" + std::to_string(AProperty) + " "; }
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    Log += "A ";
    LastActions = AChangeActions;
  }
  bool UseLeftMargin() const override { return Uses[0]; }
  bool UseRightMargin() const override { return Uses[1]; }
  bool UseTopMargin() const override { return Uses[2]; }
  bool UseBottomMargin() const override { return Uses[3]; }
};

class TdxBorderTest : public ::testing::Test {
 protected:
  TdxDocumentModel Model{96, 96};
  TdxLoggingOwner Owner;
  TdxCustomPieceTable* Main() { return Model.MainPieceTable(); }
  // CurrentIndex is -1 while the history is empty, so adding 1 turns it into a count of steps.
  int32_t Steps() const { return Model.History()->CurrentIndex() + 1; }
};

TEST_F(TdxBorderTest, NegativeWidthsAndOffsetsAreRefusedBeforeAnythingHappens) {
  TdxLeftBorder border(Main(), &Owner);
  EXPECT_THROW_MESSAGE(border.SetWidth(-1), EdxRichEditException, u"'-1' is not a valid value for 'Width'");
  EXPECT_THROW_MESSAGE(border.SetOffset(-5), EdxRichEditException, u"'-5' is not a valid value for 'Offset'");
  // Index 0 and an empty log show that the value is checked before the owner is told that a change
  // begins.
  EXPECT_EQ(border.Index(), 0);
  EXPECT_EQ(Owner.Log, "");
  border.SetWidth(0);  // the current value: no step, yet the owner marks the property set
  EXPECT_EQ(Owner.Log, "B13 E ");
  EXPECT_EQ(Steps(), 0);
}

TEST_F(TdxBorderTest, ChangesReachTheOwnerInOrderAndUndoOnlyReportsActions) {
  TdxTopBorder border(Main(), &Owner);
  EXPECT_EQ(border.Style(), TdxBorderLineStyle::Nil);  // the cache's default
  EXPECT_EQ(TdxBorderInfo().Style(), TdxBorderLineStyle::None);
  border.SetStyle(TdxBorderLineStyle::Double);
  EXPECT_EQ(Owner.Log, "B15 A E ");
  EXPECT_EQ(Owner.LastActions,
            (TdxDocumentModelChangeActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout}));
  // A colour change leaves the primary layout alone, unlike the style change above.
  border.SetColor(0xFF00FF00);
  EXPECT_EQ(Owner.LastActions, (TdxDocumentModelChangeActions{A::Redraw, A::ResetSecondaryLayout}));
  EXPECT_EQ(Steps(), 2);
  Owner.Log.clear();
  // Takes back the colour alone. The owner gets the actions without a B and E pair, so undoing
  // does not mark the property as set.
  Model.Undo();
  EXPECT_EQ(Owner.Log, "A ");
  EXPECT_EQ(border.Color(), 0xFF000000u);

  // A batch records one step with the batch actions; a batch of current values calls the owner once.
  Owner.Log.clear();
  border.BeginUpdate();
  border.SetWidth(30);
  border.SetFrame(true);
  border.EndUpdate();
  EXPECT_EQ(Owner.Log, "B15 A E ");
  EXPECT_EQ(Owner.LastActions, CalculateBorderChangeActions(TdxBorderChangeType::BatchUpdate));
  EXPECT_EQ(border.Width(), 30);
  EXPECT_TRUE(border.Frame());
  Owner.Log.clear();
  border.BeginUpdate();
  border.SetShadow(false);
  border.SetOffset(0);
  // Nothing is sent while the batch is open; the owner's calls wait for EndUpdate. As no value
  // differs, there is no A between B and E.
  EXPECT_EQ(Owner.Log, "");
  border.EndUpdate();
  EXPECT_EQ(Owner.Log, "B15 E ");

  border.ResetBorder();
  // The use flag of property 15 is reset after the bracket has closed.
  EXPECT_EQ(Owner.Log, "B15 E U15 ");
}

TEST_F(TdxBorderTest, BorderInfoValues) {
  TdxBorderInfo single;
  single.SetStyle(TdxBorderLineStyle::Single);
  single.SetWidth(10);
  single.SetColor(0xFF000000);
  EXPECT_EQ(static_cast<uint32_t>(single.GetHashCode()), 0xFF250000u);
  EXPECT_TRUE(TdxBorderInfo::AreBordersEqual(nullptr, nullptr));
  // Null equals null but no real border, whichever side it is on.
  EXPECT_FALSE(TdxBorderInfo::AreBordersEqual(nullptr, &single));
  EXPECT_FALSE(TdxBorderInfo::AreBordersEqual(&single, nullptr));
  TdxBorderInfo translucent;
  translucent.CopyFrom(single);
  EXPECT_TRUE(TdxBorderInfo::AreBordersEqual(&single, &translucent));
  // Differs from the other border in the top byte of the colour alone, which is enough for a cache
  // item of its own.
  translucent.SetColor(0x7F000000);
  TdxBorderInfoCache& cache = *Model.Cache()->BorderInfoCache();
  EXPECT_NE(cache.GetItemIndex(single), cache.GetItemIndex(translucent));
  EXPECT_EQ(TdxBorderInfo::Empty().Style(), TdxBorderLineStyle::None);
}

TEST_F(TdxBorderTest, WidthAndHeightUnits) {
  TdxLeftMarginUnit margin(Main(), &Owner);
  // Width units take negative values, whereas the height unit further down refuses -1.
  margin.SetValue(-720);
  EXPECT_EQ(margin.Value(), -720);
  EXPECT_EQ(Owner.Log, "B1 A E ");
  EXPECT_TRUE(Owner.LastActions.Contains(A::ResetRuler));
  TdxPreferredWidth preferred(Main(), &Owner);
  Owner.Log.clear();
  preferred.SetType(TdxWidthUnitType::FiftiethsOfPercent);
  EXPECT_EQ(Owner.Log, "B5 A E ");
  TdxWidthUnit plain(Main(), &Owner);
  Owner.Log.clear();
  plain.SetValue(-3);
  EXPECT_EQ(Owner.Log, "A E ");  // a plain unit tells only the end
  EXPECT_TRUE(Owner.LastActions.Empty());

  TdxHeightUnit height(Main(), &Owner);
  EXPECT_EQ(height.Type(), TdxHeightUnitType::Auto);
  EXPECT_THROW_MESSAGE(height.SetValue(-1), EdxRichEditException, u"'-1' is not a valid value for 'Value'");
  height.SetValue(240);
  height.SetType(TdxHeightUnitType::Exact);
  // Setting the type keeps the value set before it.
  EXPECT_EQ(height.Value(), 240);
  EXPECT_EQ(height.Type(), TdxHeightUnitType::Exact);
  EXPECT_EQ(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, 5).GetHashCode(), 29);
}

TEST_F(TdxBorderTest, CellMarginsMergeCopyAndCompare) {
  // A separate owner, because the use flags that Merge consults belong to the owner and not to the
  // margins.
  TdxLoggingOwner otherOwner;
  TdxCellMargins own(Main(), &Owner);
  TdxCellMargins other(Main(), &otherOwner);
  other.Left()->SetValue(100);
  other.Right()->SetValue(200);
  other.Top()->SetValue(300);
  other.Bottom()->SetValue(400);
  // The loop variable has to be a reference; a copy would leave the flags false.
  for (bool& use : otherOwner.Uses) use = true;
  Owner.Uses[0] = Owner.Uses[2] = true;  // left and top are the own ones
  own.Merge(other);
  // Left and top stay at 0 although the other side has 100 and 300: a side in use counts as set,
  // whatever its value.
  EXPECT_EQ(own.Left()->Value(), 0);
  EXPECT_EQ(own.Top()->Value(), 0);
  EXPECT_EQ(own.Right()->Value(), 200);
  EXPECT_EQ(own.Bottom()->Value(), 400);
  EXPECT_FALSE(own.AreSame(other));
  own.CopyFrom(other);
  EXPECT_TRUE(own.AreSame(other));

  // Across documents by value: one step per side that differs, inside the owner's bracket.
  TdxDocumentModel target(96, 96);
  TdxLoggingOwner targetOwner;
  TdxCellMargins copy(target.MainPieceTable(), &targetOwner);
  // Makes the right side equal in advance, so the copy below needs three steps and not four. The
  // step count is taken afterwards to leave this one out.
  copy.Right()->SetValue(200);
  const int32_t steps = target.History()->CurrentIndex();
  targetOwner.Log.clear();
  copy.CopyFrom(other);
  EXPECT_EQ(target.History()->CurrentIndex(), steps + 3);
  EXPECT_EQ(targetOwner.Log.substr(0, 2), "[ ");
  EXPECT_EQ(targetOwner.Log.substr(targetOwner.Log.size() - 2), "] ");
  EXPECT_EQ(copy.Bottom()->Value(), 400);

  TdxCombinedCellMarginsInfo snapshot(&copy);
  EXPECT_EQ(snapshot.Top().Value(), 300);
  EXPECT_EQ(TdxCombinedCellMarginsInfo(nullptr).Top().Type(), TdxWidthUnitType::Nil);

  const auto& left = TdxLeftMarginUnit::PropertyAccessor();
  EXPECT_EQ(left.CellPropertiesMask(), 16);
  EXPECT_EQ(left.TablePropertiesMask(), 1);
  // Compares pointers: the accessor hands out the margin object itself, not a copy.
  EXPECT_EQ(left.GetValue(copy), copy.Left());
  EXPECT_EQ(TdxBottomMarginUnit::PropertyAccessor().CellPropertiesMask(), 128);
  EXPECT_EQ(TdxTopMarginUnit::PropertyAccessor().GetValue(copy), copy.Top());
}

TEST_F(TdxBorderTest, StandardBordersAndTheirLines) {
  using B = TdxBorderLineStyle;
  TdxBorderInfoRepository repository(*Model.UnitConverter());
  ASSERT_EQ(repository.Items().size(), 26u);
  EXPECT_EQ(repository.GetItemIndexByLineStyle(B::Single), 1);
  EXPECT_EQ(repository.GetItemIndexByLineStyle(B::Disabled), 25);
  EXPECT_EQ(repository.GetItemIndexByLineStyle(B::Nil), -1);
  // A style without an item gives -1 by index and a null pointer by item, so callers have to test
  // for both.
  EXPECT_EQ(repository.GetItemIndexByLineStyle(B::Thick), -1);
  EXPECT_EQ(repository.GetItemByLineStyle(B::Thick), nullptr);
  EXPECT_EQ(repository.GetItemByLineStyle(B::ThinThickSmallGap)->Width(), 60);
  EXPECT_EQ(repository.CurrentItem().Style(), B::Single);
  int32_t calls = 0;
  repository.OnUpdateUI = [&calls](TdxBorderInfoRepository*) { ++calls; };
  // Item 1 is already current, so no notification is sent.
  repository.SetCurrentItemIndex(1);
  EXPECT_EQ(calls, 0);
  // An index past the 26 items is stored and announced; the error comes when the current item is
  // read or changed.
  repository.SetCurrentItemIndex(30);
  EXPECT_EQ(calls, 1);
  EXPECT_THROW_MESSAGE(repository.CurrentItem(), platform::OutOfRangeException,
                       u"List index out of bounds (30)");
  EXPECT_THROW_MESSAGE(repository.SetCurrentItemWidth(5), platform::OutOfRangeException,
                       u"List index out of bounds (30)");
  // The pickers' weight and colour change the current item only, once per new value.
  repository.SetCurrentItemIndex(2);
  // Selecting item 2 sent a notification of its own, which must not be counted. Of the three calls
  // below, the repeated width is silent, leaving two.
  calls = 0;
  repository.SetCurrentItemWidth(45);
  repository.SetCurrentItemWidth(45);
  repository.SetCurrentItemColor(0xFFFF0000);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(repository.CurrentItem().Width(), 45);
  EXPECT_EQ(repository.CurrentItem().Color(), 0xFFFF0000u);
  EXPECT_EQ(repository.GetItemByLineStyle(B::Single)->Color(), 0xFF000000u);

  // No border still gives a line object, one with empty bounds, so the result can be used without
  // a null test.
  for (B style : {B::Nil, B::None})
    EXPECT_EQ(TdxBorderInfoRepository::GetUnderlineByBorderLineStyle(style)->CalcLineBounds({0, 0, 9, 9}, 1),
              TRect{});
  EXPECT_NE(dynamic_cast<TdxUnderlineWave*>(TdxBorderInfoRepository::GetUnderlineByBorderLineStyle(B::Wave)),
            nullptr);
  TdxUnderline* single = TdxBorderInfoRepository::GetUnderlineByBorderLineStyle(B::Single);
  // These styles share the line object of Single, as the pointer comparison shows.
  for (B style : {B::Triple, B::Thick, B::Apples, B::ZigZagStitch, B::Disabled})
    EXPECT_EQ(TdxBorderInfoRepository::GetUnderlineByBorderLineStyle(style), single);
}

}  // namespace
