#include <gtest/gtest.h>

#include <memory>

#include "richedit/model/document/MouseController.h"
#include "richedit/model/editing/DataObject.h"

TEST(TdxCustomMouseController, DropEffectsConvertBothWays) {
  struct Case {
    TdxDragDropEffects Effects;
    uint32_t Ole;
  } cases[] = {
      {{}, 0},
      {{TdxDragDropEffect::Copy}, 1},
      {{TdxDragDropEffect::Move}, 2},
      {{TdxDragDropEffect::Link}, 4},
      {{TdxDragDropEffect::Scroll}, 0x80000000u},
      {{TdxDragDropEffect::Copy, TdxDragDropEffect::Move, TdxDragDropEffect::Scroll}, 0x80000003u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ole);
    EXPECT_EQ(DragDropEffectsToOle(c.Effects), c.Ole);
    EXPECT_TRUE(OleToDragDropEffects(c.Ole) == c.Effects);
  }
  EXPECT_EQ(DragDropEffectsToOle({TdxDragDropEffect::None}), 0u);
  EXPECT_FALSE(OleToDragDropEffects(0xFFFFFFFFu).Contains(TdxDragDropEffect::None));
}

TEST(TdxCustomMouseController, QueryContinueDragFromWindowSystemValues) {
  struct Case {
    int32_t Escape;
    uint32_t Keys;
    TdxDragAction Action;
  } cases[] = {
      {1, 0x01, TdxDragAction::Cancel},   {-1, 0, TdxDragAction::Cancel},
      {0, 0, TdxDragAction::Drop},        {0, 0x0C, TdxDragAction::Drop},
      {0, 0x01, TdxDragAction::Continue}, {0, 0x02, TdxDragAction::Continue},
      {0, 0x10, TdxDragAction::Drop},  // the middle button does not hold a drag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TdxQueryContinueDragEventArgs args = TdxQueryContinueDragEventArgs::FromOle(c.Escape, c.Keys);
    EXPECT_EQ(args.Action, c.Action);
    EXPECT_EQ(args.EscapePressed, c.Escape != 0);
    EXPECT_TRUE(args.KeyStates == OleKeyStateToShiftState(c.Keys));
  }
  EXPECT_TRUE(OleKeyStateToShiftState(0x3F) ==
              (TShiftState{TShiftStateItem::ssLeft, TShiftStateItem::ssRight, TShiftStateItem::ssShift,
                           TShiftStateItem::ssCtrl, TShiftStateItem::ssMiddle, TShiftStateItem::ssAlt}));
}

TEST(TdxCustomMouseController, EventRecordsCarryTheirValues) {
  auto data = std::make_shared<TdxDragAndDropDataObject>();
  TdxDragEventArgs drag(data, 0x09, TPoint{3, -4}, 0x03);
  EXPECT_EQ(drag.Data, data);
  EXPECT_TRUE(drag.KeyState == (TShiftState{TShiftStateItem::ssLeft, TShiftStateItem::ssCtrl}));
  EXPECT_TRUE(drag.AllowedEffect == (TdxDragDropEffects{TdxDragDropEffect::Copy, TdxDragDropEffect::Move}));
  EXPECT_TRUE(drag.Effect.Empty());
  EXPECT_EQ(drag.Point(), (TPoint{3, -4}));
  drag.SetPoint(TPoint{5, 6});
  EXPECT_EQ(drag.X, 5);

  TdxMouseEventArgs wheel({TShiftStateItem::ssCtrl}, TPoint{1, 2}, -120, true);
  EXPECT_TRUE(wheel.Buttons.Empty());
  EXPECT_EQ(wheel.WheelDelta, -120);
  TdxMouseEventArgs click({TMouseButton::mbLeft}, {}, TPoint{1, 2});
  EXPECT_EQ(click.WheelDelta, 0);
  EXPECT_FALSE(click.Horizontal);

  TdxGiveFeedbackEventArgs feedback(4);
  EXPECT_TRUE(feedback.Effect == TdxDragDropEffects{TdxDragDropEffect::Link});
  EXPECT_TRUE(feedback.UseDefaultCursors);
}
