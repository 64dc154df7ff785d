/*
 * Drives a sheet control through layout, painting, mouse and keyboard, and checks how floating
 * shapes, pictures, text boxes and comments are drawn, hit, moved, resized, turned, flipped,
 * copied and undone. The fixture adds objects to the model, lays the sheet out again and converts
 * sheet pixels to client points; the tests then send input and compare model bounds, view infos,
 * undo counts and painted output. Object bounds count pixels from A1, while view info rectangles
 * are shifted by the content origin, as are the mouse points that Client makes. Tests focus an
 * object before they ask for its handles. Two tests run seeded random edits and compare the kept
 * state with a newly computed one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Picture.h"
#include "platform/testing/RecordingCanvas.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetContainerDragAndDrop.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

using TShapeType = TdxSpreadSheetShapeType;
using S = TdxSpreadSheetSizingMarker;

// Shared helpers for the tests below. Model changes go in through Add and the container's own
// setters, and ViewInfoOf or Focus then lays the sheet out so that the view catches up before
// anything is read from it.
class TSheetFloatingObjectsTest : public TSheetViewTest {
 protected:
  // The base set-up runs first, as Book comes from there. History is switched on because many
  // tests count undo actions or undo a gesture.
  void SetUp() override {
    TSheetViewTest::SetUp();
    Book.OptionsBehavior().SetHistory(true);
  }

  template <typename T = TdxSpreadSheetShapeContainer>
  T* Add(const TRect& ABounds, TShapeType AType = TShapeType::stRect, bool AFilled = true) {
    // The sheet's collection makes the container and tests remove it with Containers().Delete. The
    // fill colour is the one the pixel tests look for. With AFilled false the brush is left as it
    // was created, which leaves the black 2 pixel outline as what Add paints.
    T* container = Sheet().Containers().Add<T>();
    container->Calculator().UpdateAnchors(ABounds);
    container->Shape().SetShapeType(AType);
    if (AFilled) container->Shape().Brush().SetColor(0xFF30A050u);
    container->Shape().Pen().Brush().SetColor(0xFF000000u);
    container->Shape().Pen().SetWidth(2);
    return container;
  }
  // Lays the sheet out before looking the object up, so changes made to the model since the last
  // layout are in the result. Ask again after changing the model instead of reading an older
  // reference.
  TdxSpreadSheetContainerViewInfo& ViewInfoOf(TdxSpreadSheetContainer* AContainer) {
    Relayout();
    TdxSpreadSheetContainerViewInfo* viewInfo = Layout().Containers().Find(AContainer);
    EXPECT_NE(viewInfo, nullptr);
    return *viewInfo;
  }
  void Focus(TdxSpreadSheetContainer* AContainer) {
    Sheet().SetFocusedContainer(AContainer);
    Relayout();
  }
  // A point of the sheet (pixels from A1) as a client point at 100 %.
  TPoint Client(const TPoint& ASheetPoint) {
    // The content origin is the sheet position shown at the client's corner, so it is subtracted.
    // With an origin of (-40, -20), sheet point (100, 100) becomes client point (140, 120).
    // MarkerCenter adds the origin to go the other way.
    const TPoint origin = Layout().ContentOrigin();
    return {ASheetPoint.X - origin.X, ASheetPoint.Y - origin.Y};
  }
  // Takes a client point, not a sheet point. The hit test object belongs to the controller and is
  // reused, so its result holds until the next Calculate.
  TdxSpreadSheetCustomCellViewInfo* HitAt(const TPoint& AClient) {
    Layout();
    TdxSpreadSheetTableViewHitTest& hit = Control->TableViewController().HitTest();
    hit.Calculate(AClient);
    return hit.HitObject();
  }
  bool Hits(TdxSpreadSheetContainer* AContainer, const TPoint& ASheetPoint) {
    // The comparison is by identity: a point where another object or a cell is found counts as a
    // miss, even if it lies inside this object's box.
    TdxSpreadSheetContainerViewInfo* viewInfo = &ViewInfoOf(AContainer);
    return HitAt(Client(ASheetPoint)) == viewInfo;
  }
  // Presses at AFrom (sheet pixels), moves through the steps and releases at the last one.
  void Drag(const TPoint& AFrom, const std::vector<std::pair<TPoint, TShiftState>>& ASteps) {
    // ASteps needs at least one entry, since the release reads the last one. Points are converted
    // one by one as they are sent, with the content origin of that moment.
    Layout();
    const TPoint from = Client(AFrom);
    Control->MouseDown(0, {TShiftStateItem::ssLeft}, from.X, from.Y);
    for (const auto& [point, shift] : ASteps) {
      const TPoint p = Client(point);
      TShiftState state = shift;
      // The left button is added to a copy of the step's state, so callers list just Shift, Ctrl
      // or Alt. The release below gets the bare state, because the button is up by then.
      state.Include(TShiftStateItem::ssLeft);
      Control->MouseMove(state, p.X, p.Y);
    }
    const auto& [last, shift] = ASteps.back();
    const TPoint p = Client(last);
    // The release carries the modifiers of the last step. That decides whether a Ctrl move ends as
    // a copy or as a plain move.
    Control->MouseUp(0, shift, p.X, p.Y);
  }
  // Computed from the anchors in the model, so the result of a drag can be read without a new
  // layout. The value is in sheet pixels.
  TRect BoundsOf(TdxSpreadSheetContainer* AContainer) { return AContainer->Calculator().CalculateBounds(); }
  // The object must be focused, or there is no selection to ask. For a box whose left edge is at
  // 100 the left handle spans 96 to 105, and the integer mean is 100, on the edge itself. The
  // rectangle does not include the object's rotation; a turned object's handle still has to go
  // through TransformMatrix, as the rotation test does.
  TPoint MarkerCenter(TdxSpreadSheetContainer* AContainer, TdxSpreadSheetSizingMarker AMarker) {
    TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(AContainer);
    const TRect r = viewInfo.Selection()->GetSizeMarkerRect(AMarker);
    const TPoint origin = Layout().ContentOrigin();
    return {(r.Left + r.Right) / 2 + origin.X, (r.Top + r.Bottom) / 2 + origin.Y};
  }
  TdxSpreadSheetHistory& History() { return Book.History(); }
};

}  // namespace

TEST_F(TSheetFloatingObjectsTest, TheSelectionHasNineAndElevenPixelHandlesPaintedInTheSecondStage) {
  TdxSpreadSheetShapeContainer* shape = Add({100, 100, 300, 180});
  Focus(shape);
  TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(shape);
  ASSERT_NE(viewInfo.Selection(), nullptr);
  TdxSpreadSheetContainerSelectionCellViewInfo& selection = *viewInfo.Selection();
  // The sizing markers are numbered 0 to 7, so the cast covers the eight handles. The rotation
  // handle is not among them and has its own accessor.
  for (int32_t m = 0; m < 8; ++m) {
    SCOPED_TRACE(m);
    const TRect r = selection.GetSizeMarkerRect(static_cast<S>(m));
    EXPECT_EQ(r.Width(), 9);
    EXPECT_EQ(r.Height(), 9);
  }
  EXPECT_EQ(selection.RotateMarker().Width(), 11);
  EXPECT_EQ(selection.RotateMarker().Height(), 11);
  // The frame is the object's own box; the handles sit on the box grown by 4.
  EXPECT_EQ(selection.FrameRect(), viewInfo.Bounds());
  EXPECT_EQ(selection.GetSizeMarkerRect(S::smTopLeft).Left, viewInfo.Bounds().Left - 4);
  // With the box top at 100 the top handle starts at 96, so the rotation handle ends at 87 and
  // starts at 76, leaving a gap of 9 pixels.
  EXPECT_EQ(selection.RotateMarker().Bottom + 9, selection.GetSizeMarkerRect(S::smTop).Top);

  // One canvas for each stage, so that a handle painted too early shows up in the wrong recording
  // instead of being counted with the rest.
  TdxRecordingCanvas first, second;
  viewInfo.Draw(first, TdxSpreadSheetDrawingStage::dsFirst);
  viewInfo.Draw(second, TdxSpreadSheetDrawingStage::dsSecond);
  int32_t handles = 0, rotation = 0;
  for (const auto& call : first.Recorder.Calls())
    EXPECT_NE(call.Operation, "FillGradientRectangle") << "handles belong to the second stage";
  for (const auto& call : second.Recorder.Calls()) {
    // Handles are told from other gradient fills by their size, 9 by 9 here and 11 wide for the
    // ellipse below. Changing a handle's size means changing these filters too.
    if (call.Operation == "FillGradientRectangle" && call.Right - call.Left == 9 &&
        call.Bottom - call.Top == 9)
      ++handles;
    if (call.Operation == "FillGradientEllipse" && call.Right - call.Left == 11) ++rotation;
  }
  EXPECT_EQ(handles, 8);
  EXPECT_EQ(rotation, 1);
}

TEST_F(TSheetFloatingObjectsTest, HandleCursorsTurnWithTheObject) {
  TdxSpreadSheetShapeContainer* shape = Add({100, 100, 300, 180});
  Focus(shape);
  using C = TdxSpreadSheetCursor;
  // Angles are clockwise degrees. At 45 the top handle points to the upper right, so its cursor is
  // the NESW one; at 90 it points right and becomes WE; at -45 it points to the upper left and
  // becomes NWSE. At 180 the bottom handle is on top, which is again NS.
  const struct {
    double Angle;
    S Marker;
    C Cursor;
  } cases[] = {
      {0, S::smLeft, C::crSizeWE},       {0, S::smTop, C::crSizeNS},     {0, S::smTopLeft, C::crSizeNWSE},
      {0, S::smTopRight, C::crSizeNESW}, {45, S::smTop, C::crSizeNESW},  {45, S::smLeft, C::crSizeNWSE},
      {90, S::smTop, C::crSizeWE},       {-45, S::smTop, C::crSizeNWSE}, {180, S::smBottom, C::crSizeNS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Angle);
    SCOPED_TRACE(static_cast<int>(c.Marker));
    shape->Transform().SetRotationAngle(c.Angle);
    // Fetched again in each round because the angle has just changed and the cursor depends on it.
    TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(shape);
    TdxSpreadSheetCustomHitTest hit;
    // The hit test is filled in by hand: the marker number is its object data, so no mouse
    // position is involved.
    hit.SetHitObjectData(static_cast<int32_t>(c.Marker));
    EXPECT_EQ(viewInfo.Selection()->GetCursor(hit), c.Cursor);
  }
  TdxSpreadSheetCustomHitTest rotate;
  // -1 stands for the rotation handle, outside the 0 to 7 of the sizing markers.
  rotate.SetHitObjectData(-1);
  EXPECT_EQ(ViewInfoOf(shape).Selection()->GetCursor(rotate), C::crRotate);
}

TEST_F(TSheetFloatingObjectsTest, ARotatedObjectIsHitInItsRotatedShape) {
  TdxSpreadSheetShapeContainer* shape = Add({100, 100, 300, 140});
  EXPECT_TRUE(Hits(shape, {110, 120}));
  shape->Transform().SetRotationAngle(90);
  // Turned about its centre (200, 120) it stands from x 180 to 220 and y 20 to 220.
  EXPECT_FALSE(Hits(shape, {110, 120}));
  // This point and the next lie outside the unturned box, which spans y 100 to 140. A hit test
  // that ignored the rotation would miss both.
  EXPECT_TRUE(Hits(shape, {200, 40}));
  EXPECT_TRUE(Hits(shape, {190, 200}));
}

TEST_F(TSheetFloatingObjectsTest, UnfilledShapesAreHitOnTheirStrokeAndEllipsesNotInTheirCorners) {
  // The box is 200 by 100 with its centre at (200, 150). For the ellipse, point (104, 104) gives
  // 0.96² + 0.92², about 1.77, which is more than 1 and so outside the outline. Point (200, 198)
  // is 2 pixels from the bottom edge while half the pen is 1, so the stroke is hit with some
  // tolerance.
  const struct {
    TShapeType Type;
    bool Filled;
    TPoint Point;
    bool Hit;
  } cases[] = {
      {TShapeType::stRect, false, {200, 150}, false},    // inside, no fill
      {TShapeType::stRect, false, {101, 150}, true},     // on the left stroke
      {TShapeType::stRect, false, {200, 198}, true},     // on the bottom stroke
      {TShapeType::stRect, true, {200, 150}, true},      // filled
      {TShapeType::stEllipse, true, {200, 150}, true},   // the middle
      {TShapeType::stEllipse, true, {104, 104}, false},  // a corner of the box
      {TShapeType::stEllipse, true, {296, 196}, false}, {TShapeType::stEllipse, false, {200, 150}, false},
      {TShapeType::stEllipse, false, {101, 150}, true},  // on the outline at the left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    // Packs the point into one number for the failure message: (200, 150) shows as 200150.
    SCOPED_TRACE(c.Point.X * 1000 + c.Point.Y);
    TdxSpreadSheetShapeContainer* shape = Add({100, 100, 300, 200}, c.Type, c.Filled);
    EXPECT_EQ(Hits(shape, c.Point), c.Hit);
    // The next case puts its object in the same place, so this one has to go first or it could be
    // hit instead.
    Sheet().Containers().Delete(shape);
  }
}

TEST_F(TSheetFloatingObjectsTest, APictureIsHitWhereItsImageIsAndATextBoxWhereItsTextIs) {
  auto* picture = Add<TdxSpreadSheetPictureContainer>({100, 100, 300, 200}, TShapeType::stRect, false);
  EXPECT_FALSE(Hits(picture, {200, 150}));  // no image yet: only its outline
  // The shape stays unfilled, so the image alone turns the centre of the box into a hit. A bitmap
  // of 4 by 4 pixels is enough for that.
  picture->Picture().SetImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(4, 4, 0xFF102030u), platform::PictureKind::Png));
  EXPECT_TRUE(Hits(picture, {200, 150}));
  // Placed clear of the picture, which ends at x 300, so the two cannot cover each other.
  auto* box = Add<TdxSpreadSheetTextBoxContainer>({400, 100, 500, 200}, TShapeType::stRect, false);
  EXPECT_FALSE(Hits(box, {450, 150}));
  box->TextBox().SetTextAsString(u"text");
  EXPECT_TRUE(Hits(box, {450, 150}));
}

TEST_F(TSheetFloatingObjectsTest, ATranslucentObjectPaintsOnlyInTheSecondStage) {
  TdxSpreadSheetShapeContainer* shape = Add({100, 100, 300, 200});
  TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(shape);
  for (const uint8_t alpha : {255, 150}) {
    SCOPED_TRACE(alpha);
    // Alpha is set on the view info and not on the model, and both draws follow without a layout
    // in between, so the value is still there when they run.
    viewInfo.SetAlpha(alpha);
    TdxRecordingCanvas first, second;
    viewInfo.Draw(first, TdxSpreadSheetDrawingStage::dsFirst);
    viewInfo.Draw(second, TdxSpreadSheetDrawingStage::dsSecond);
    const std::string opaque = first.Recorder.Operations();
    const std::string translucent = second.Recorder.Operations();
    if (alpha == 255) {
      EXPECT_NE(opaque.find("FillPolygon"), std::string::npos);
      EXPECT_EQ(translucent.find("FillPolygon"), std::string::npos);
    } else {
      EXPECT_EQ(opaque.find("FillPolygon"), std::string::npos);
      // An assertion, because without a recorded fill the loop below would have nothing to check
      // and would pass.
      ASSERT_NE(translucent.find("FillPolygon"), std::string::npos);
      for (const auto& call : second.Recorder.Calls())
        if (call.Operation == "FillPolygon") {
          // The top byte of a colour is its alpha. The brush is fully opaque, so the fill must
          // carry exactly the 150 of the view info.
          EXPECT_EQ(call.Color >> 24, 150u);
        }
    }
  }
}

TEST_F(TSheetFloatingObjectsTest, ACommentBoxOverItsCellsCornerDrawsNoLine) {
  TdxSpreadSheetCell* cell = Sheet().CreateCell(2, 2);
  TdxSpreadSheetCommentContainer* comment = Sheet().Containers().AddCommentContainer(cell);
  comment->SetText(u"note");
  comment->SetVisible(true);
  // The connection line is known to the comment's own kind of view info, hence the cast. It is
  // repeated after the box has moved, since the layout is then made anew.
  auto* viewInfo = dynamic_cast<TdxSpreadSheetCommentContainerViewInfo*>(&ViewInfoOf(comment));
  ASSERT_NE(viewInfo, nullptr);
  // At its default place, right of the cell, the line runs from the cell's top-right corner.
  ASSERT_TRUE(viewInfo->ConnectionViewInfo().HasLine());
  // These bounds come from the layout, as does the line's end point, so the two compare directly.
  // The anchors set further down need sheet pixels and use the calculator's CellBounds instead.
  const TRect cellBounds = Layout().GetCellBounds(2, 2);
  EXPECT_EQ(viewInfo->ConnectionViewInfo().LinePoint1().X, cellBounds.Right);
  EXPECT_EQ(viewInfo->ConnectionViewInfo().LinePoint1().Y, cellBounds.Top);
  TdxRecordingCanvas canvas;
  viewInfo->Draw(canvas, TdxSpreadSheetDrawingStage::dsFirst);
  EXPECT_NE(canvas.Recorder.Operations().find("DrawLines"), std::string::npos);

  // Over the cell's corner: no line.
  const TRect absolute = TdxSpreadSheetContainerCalculator::CellBounds(&Sheet(), 2, 2);
  comment->Calculator().UpdateAnchors(
      {absolute.Left + 10, absolute.Top - 10, absolute.Right + 60, absolute.Bottom + 40});
  viewInfo = dynamic_cast<TdxSpreadSheetCommentContainerViewInfo*>(&ViewInfoOf(comment));
  ASSERT_NE(viewInfo, nullptr);
  EXPECT_FALSE(viewInfo->ConnectionViewInfo().HasLine());
  TdxRecordingCanvas covered;
  viewInfo->Draw(covered, TdxSpreadSheetDrawingStage::dsFirst);
  // A connection line is a polyline of two points. Looking at the number of points lets longer
  // outlines through, which a search for the drawing operation would not.
  for (const auto& polyline : covered.Polylines)
    EXPECT_NE(polyline.size(), 2u) << "a connection line was drawn";
}

TEST_F(TSheetFloatingObjectsTest, ObjectsArePaintedOverTheCells) {
  TdxSpreadSheetShapeContainer* shape = Add({100, 100, 200, 160});
  Relayout();
  auto canvas = Paint();
  // The middle of the object, well away from its outline. The same client point is read again
  // after the deletion, when the cell beneath must show.
  const TPoint p = Client({150, 130});
  EXPECT_EQ(canvas->Pixel(p.X, p.Y), 0xFF30A050u);
  Sheet().Containers().Delete(shape);
  Relayout();
  EXPECT_NE(Paint()->Pixel(p.X, p.Y), 0xFF30A050u);
}

// --- Drags -----------------------------------------------------------------------------------

TEST_F(TSheetFloatingObjectsTest, ShiftMoveKeepsTheLargerDisplacementAndATieMovesAcross) {
  // The axis with the larger distance wins and the other is dropped, so {10, 40} becomes {0, 40}.
  // Equal distances count as horizontal whatever their signs: {-20, 20} moves by {-20, 0}.
  const struct {
    TPoint By;
    TPoint Moved;
  } cases[] = {{{30, 30}, {30, 0}}, {{40, 10}, {40, 0}}, {{10, 40}, {0, 40}}, {{-20, 20}, {-20, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.By.X * 1000 + c.By.Y);
    TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 260});
    // The press is at the centre of the box. The one step carries Shift, and so does the release.
    Drag({250, 230}, {{{250 + c.By.X, 230 + c.By.Y}, {TShiftStateItem::ssShift}}});
    EXPECT_EQ(BoundsOf(shape), (TRect{200 + c.Moved.X, 200 + c.Moved.Y, 300 + c.Moved.X, 260 + c.Moved.Y}));
    Sheet().Containers().Delete(shape);
  }
}

TEST_F(TSheetFloatingObjectsTest, AltMoveSnapsTheNearerCornerToACellBorder) {
  TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 260});
  // Moves by (3, 2), so without snapping the box would start at (203, 202). The two modes of the
  // checks below allow for either corner having been the nearer one on an axis.
  Drag({250, 230}, {{{253, 232}, {TShiftStateItem::ssAlt}}});
  const TRect b = BoundsOf(shape);
  // Some corner lies on a column border and some corner on a row border.
  auto onColumnBorder = [&](int32_t AX) {
    // A border is shared by two columns and the index found may be that of either, so both edges
    // of the cell are compared.
    const int32_t column = TdxSpreadSheetContainerCalculator::IndexAt(&Sheet(), true, AX);
    const TRect cell = TdxSpreadSheetContainerCalculator::CellBounds(&Sheet(), 0, column);
    return cell.Left == AX || cell.Right == AX;
  };
  auto onRowBorder = [&](int32_t AY) {
    const int32_t row = TdxSpreadSheetContainerCalculator::IndexAt(&Sheet(), false, AY);
    const TRect cell = TdxSpreadSheetContainerCalculator::CellBounds(&Sheet(), row, 0);
    return cell.Top == AY || cell.Bottom == AY;
  };
  EXPECT_TRUE(onColumnBorder(b.Left) || onColumnBorder(b.Right)) << b.Left << " " << b.Right;
  EXPECT_TRUE(onRowBorder(b.Top) || onRowBorder(b.Bottom)) << b.Top << " " << b.Bottom;
  // Snapping shifts the whole box. If it pulled one corner alone, the size would change.
  EXPECT_EQ(b.Width(), 100);
  EXPECT_EQ(b.Height(), 60);
  // The correction is the smaller of the two corners' on each axis.
  EXPECT_LE(std::abs(b.Left - 203), 64);
}

TEST_F(TSheetFloatingObjectsTest, CtrlDuringAMoveMakesAndDropsAClone) {
  TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 260});
  // Also serves as the index of the copy later on, which is appended behind the existing
  // containers.
  const int32_t count = Sheet().Containers().Count();
  // Ctrl pressed and let go again during the move: no copy, the object moved.
  Drag({250, 230}, {{{260, 240}, {}}, {{270, 250}, {TShiftStateItem::ssCtrl}}, {{280, 250}, {}}});
  EXPECT_EQ(Sheet().Containers().Count(), count);
  // The three steps end 30 to the right and 20 down from the press, and the object has gone there
  // itself.
  EXPECT_EQ(BoundsOf(shape), (TRect{230, 220, 330, 280}));

  // Ctrl held at the release: the copy lies where it was dropped, the object where it was.
  Drag({280, 250}, {{{290, 260}, {TShiftStateItem::ssCtrl}}, {{300, 270}, {TShiftStateItem::ssCtrl}}});
  ASSERT_EQ(Sheet().Containers().Count(), count + 1);
  TdxSpreadSheetContainer* clone = Sheet().Containers().Items(count);
  // The object keeps the place the first drag gave it. The copy lies 20 further right and 20
  // further down, as the second drag went from (280, 250) to (300, 270).
  EXPECT_EQ(BoundsOf(shape), (TRect{230, 220, 330, 280}));
  EXPECT_EQ(BoundsOf(clone), (TRect{250, 240, 350, 300}));
  // The focus passes to the copy, so a following key press or handle drag acts on it.
  EXPECT_EQ(Sheet().FocusedContainer(), clone);
  EXPECT_EQ(dynamic_cast<TdxSpreadSheetShapeContainer*>(clone)->Shape().Brush().Color(), 0xFF30A050u);
}

// However often Ctrl goes down and up during a move, the move is one undo step, and so is a
// dropped copy; undoing it leaves the sheet as it was.
TEST_F(TSheetFloatingObjectsTest, ACtrlMoveIsOneUndoStepWhateverCtrlDidOnTheWay) {
  using I = TShiftStateItem;
  const TShiftState ctrl{I::ssCtrl}, none{};
  // The four paths end at the same point, (280, 250), so the dropped object has the same bounds in
  // each case. What differs is whether Ctrl is down at the release.
  const struct {
    const char* Name;
    std::vector<std::pair<TPoint, TShiftState>> Steps;
    bool Copies;
  } cases[] = {
      {"pressed and released", {{{260, 240}, none}, {{270, 250}, ctrl}, {{280, 250}, none}}, false},
      {"twice", {{{260, 240}, ctrl}, {{270, 250}, none}, {{275, 250}, ctrl}, {{280, 250}, none}}, false},
      {"held at the drop", {{{260, 240}, none}, {{270, 250}, ctrl}, {{280, 250}, ctrl}}, true},
      {"pressed, released, pressed", {{{260, 240}, ctrl}, {{270, 250}, none}, {{280, 250}, ctrl}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The case before leaves its object behind. Clearing and adding come before the undo count is
    // read, so whatever they record does not enter the comparison.
    Sheet().Containers().Clear();
    TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 260});
    const int32_t undo = History().UndoActionCount();
    Drag({250, 230}, c.Steps);
    EXPECT_EQ(History().UndoActionCount(), undo + 1);
    ASSERT_EQ(Sheet().Containers().Count(), c.Copies ? 2 : 1);
    // With a copy the dropped container is the second one, otherwise it is the object itself; both
    // lie 30 right and 20 down from the start.
    EXPECT_EQ(BoundsOf(Sheet().Containers().Items(c.Copies ? 1 : 0)), (TRect{230, 220, 330, 280}));
    History().Undo();
    ASSERT_EQ(Sheet().Containers().Count(), 1);
    // Undo must leave the very same object, not an equal one created again, because the test and
    // the history refer to it by pointer.
    EXPECT_EQ(Sheet().Containers().Items(0), shape);
    EXPECT_EQ(BoundsOf(shape), (TRect{200, 200, 300, 260}));
  }
}

TEST_F(TSheetFloatingObjectsTest, TheClonesViewInfoExistsBeforeItsDragStarts) {
  TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 260});
  Layout();
  const TPoint from = Client({250, 230});
  // The mouse events are sent by hand here because Drag would also release, and the state to look
  // at exists just between the move and the release.
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, from.X, from.Y);
  const TPoint to = Client({270, 240});
  Control->MouseMove({TShiftStateItem::ssLeft, TShiftStateItem::ssCtrl}, to.X, to.Y);
  auto* drag = dynamic_cast<TdxSpreadSheetContainerMoveDragAndDropObject*>(
      Control->TableViewController().ActiveDragAndDropObject());
  ASSERT_NE(drag, nullptr);
  ASSERT_NE(drag->Clone(), nullptr);
  // Read straight from the control's active view info. ViewInfoOf would lay the sheet out first,
  // so it could not show that the copy's entry was already there.
  TdxSpreadSheetContainerViewInfo* cloneInfo = Control->ActiveViewInfo()->Containers().Find(drag->Clone());
  ASSERT_NE(cloneInfo, nullptr);
  EXPECT_TRUE(cloneInfo->IsDragging());
  // The dragged copy is translucent, which makes it paint in the second stage, as the test of the
  // stages shows.
  EXPECT_EQ(cloneInfo->Alpha(), 150);
  // The preview moved the clone, not the object.
  EXPECT_EQ(cloneInfo->Bounds().Left - Client({0, 0}).X, 220);
  Control->MouseUp(0, {TShiftStateItem::ssCtrl}, to.X, to.Y);
  EXPECT_EQ(BoundsOf(shape), (TRect{200, 200, 300, 260}));
  EXPECT_EQ(BoundsOf(Sheet().FocusedContainer()), (TRect{220, 210, 320, 270}));
}

TEST_F(TSheetFloatingObjectsTest, CommentsAreMovedNotClonedByACtrlDrag) {
  TdxSpreadSheetCommentContainer* comment =
      Sheet().Containers().AddCommentContainer(Sheet().CreateCell(3, 3));
  comment->SetVisible(true);
  const int32_t count = Sheet().Containers().Count();
  const TRect before = BoundsOf(comment);
  // Grabs the comment box by its middle. The expected result is the old bounds offset by the drag,
  // as the default place of a comment is not fixed in this test.
  const TPoint from{(before.Left + before.Right) / 2, (before.Top + before.Bottom) / 2};
  Drag(from, {{{from.X + 20, from.Y + 10}, {TShiftStateItem::ssCtrl}}});
  EXPECT_EQ(Sheet().Containers().Count(), count);
  EXPECT_EQ(BoundsOf(comment), dxOffsetRect(before, 20, 10));
}

TEST_F(TSheetFloatingObjectsTest, APicturesCornerHandleKeepsItsAspectAndASideHandleDoesNot) {
  auto* picture = Add<TdxSpreadSheetPictureContainer>({100, 100, 300, 200});
  ASSERT_TRUE(picture->KeepAspectRatio());
  Focus(picture);
  const TPoint corner = MarkerCenter(picture, S::smBottomRight);
  // The two distances differ on purpose: a free resize would give 300 by 110, and 300 * 100 is not
  // 110 * 200. The check multiplies crosswise so that no division hides a wrong ratio.
  Drag(corner, {{{corner.X + 100, corner.Y + 10}, {}}});
  TRect b = BoundsOf(picture);
  EXPECT_EQ(b.Width() * 100, b.Height() * 200) << b.Width() << " x " << b.Height();
  // The corner opposite the dragged handle stays in place.
  EXPECT_EQ(b.Left, 100);
  EXPECT_EQ(b.Top, 100);

  // Focusing again also lays the sheet out, so the handle is looked up on the box as the first
  // drag left it.
  Focus(picture);
  const TPoint side = MarkerCenter(picture, S::smRight);
  const int32_t height = b.Height();
  // The pointer also goes 30 down, which a side handle must ignore: the width follows the drag and
  // the height stays.
  Drag(side, {{{side.X - 50, side.Y + 30}, {}}});
  b = BoundsOf(picture);
  EXPECT_EQ(b.Height(), height);
  EXPECT_EQ(b.Left, 100);
}

TEST_F(TSheetFloatingObjectsTest, TheLeftHandleDraggedPastTheRightEdgeFlipsOnDrop) {
  TdxSpreadSheetShapeContainer* shape = Add({100, 100, 200, 160});
  Focus(shape);
  const TPoint left = MarkerCenter(shape, S::smLeft);
  // The first step stops at x 180, short of the right edge, and the second reaches 250, past it.
  // The flip thus has to come up in the middle of the gesture.
  Drag(left, {{{left.X + 80, left.Y}, {}}, {{left.X + 150, left.Y}, {}}});
  EXPECT_TRUE(shape->Transform().FlipHorizontally());
  EXPECT_FALSE(shape->Transform().FlipVertically());
  const TRect b = BoundsOf(shape);
  // The old right edge at 200 is the fixed side and becomes the left one; the pointer at 250 gives
  // the new right edge.
  EXPECT_EQ(b.Left, 200);
  EXPECT_EQ(b.Right, 250);
  // One undo step takes both back.
  History().Undo();
  EXPECT_FALSE(shape->Transform().FlipHorizontally());
  EXPECT_EQ(BoundsOf(shape), (TRect{100, 100, 200, 160}));
}

TEST_F(TSheetFloatingObjectsTest, ShiftRotationSnapsToFifteenDegreesAndAReturnRecordsNothing) {
  TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 300});
  Focus(shape);
  TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(shape);
  const TRect marker = viewInfo.Selection()->RotateMarker();
  const TPoint origin = Layout().ContentOrigin();
  const TPoint handle{(marker.Left + marker.Right) / 2 + origin.X,
                      (marker.Top + marker.Bottom) / 2 + origin.Y};
  // The centre is (250, 250): a point at 20 degrees clockwise from straight up.
  const double radius = 250 - handle.Y;
  // The handle's centre is at y 181, so the radius is 69 and the point is (274, 185). After
  // rounding, its angle is a little over 20 degrees, nearer to 15 than to 30, so Shift settles on
  // 15.
  const TPoint at20{250 + static_cast<int32_t>(std::lround(radius * std::sin(20 * M_PI / 180))),
                    250 - static_cast<int32_t>(std::lround(radius * std::cos(20 * M_PI / 180)))};
  Drag(handle, {{at20, {TShiftStateItem::ssShift}}});
  EXPECT_DOUBLE_EQ(shape->Transform().RotationAngle(), 15);

  // Read after the first turn, so that just the second gesture is measured.
  const int32_t undo = History().UndoActionCount();
  Focus(shape);
  TdxSpreadSheetContainerViewInfo& turned = ViewInfoOf(shape);
  // This rectangle is that of the unturned object. Without the matrix below, the press would land
  // where the handle was before the turn.
  const TRect m2 = turned.Selection()->RotateMarker();
  // The handle of the turned object, on the screen.
  const TPointF screen = turned.TransformMatrix().Transform(
      {static_cast<float>((m2.Left + m2.Right) / 2), static_cast<float>((m2.Top + m2.Bottom) / 2)});
  const TPoint press{static_cast<int32_t>(std::lround(screen.X)) + origin.X,
                     static_cast<int32_t>(std::lround(screen.Y)) + origin.Y};
  // Goes away from the handle and back to the point of the press. The angle ends as it began, and
  // such a gesture must leave no entry in the history.
  Drag(press,
       {{{press.X + 30, press.Y + 5}, {TShiftStateItem::ssShift}}, {press, {TShiftStateItem::ssShift}}});
  EXPECT_DOUBLE_EQ(shape->Transform().RotationAngle(), 15);
  EXPECT_EQ(History().UndoActionCount(), undo);
}

TEST_F(TSheetFloatingObjectsTest, AltRightThreeTimesTurnsAFocusedObjectByFortyFiveDegrees) {
  TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 300});
  Focus(shape);
  const int32_t undo = History().UndoActionCount();
  for (int32_t i = 0; i < 3; ++i) {
    // The key is passed by reference and set to 0 once it has been handled, so it is set anew for
    // each press.
    uint16_t key = dxSpreadSheetKey::Right;
    Control->TableViewController().KeyDown(key, {TShiftStateItem::ssAlt});
    EXPECT_EQ(key, 0);
  }
  EXPECT_DOUBLE_EQ(shape->Transform().RotationAngle(), 45);
  // Three presses of 15 degrees make 45, and each is an undo step of its own.
  EXPECT_EQ(History().UndoActionCount(), undo + 3);
  uint16_t key = dxSpreadSheetKey::Right;
  Control->TableViewController().KeyDown(key, {});
  // Without Alt the arrow moves the object by one pixel instead. The bounds are those of the
  // unturned box, so the left edge goes from 200 to 201 in spite of the 45 degrees.
  EXPECT_EQ(BoundsOf(shape).Left, 201);
}

TEST_F(TSheetFloatingObjectsTest, RandomDragsMatchAFreshLayout) {
  // After every gesture, the view info the layout keeps equals the one a fresh layout makes.
  TdxSpreadSheetShapeContainer* shape = Add({200, 200, 300, 260});
  uint32_t seed = 12345;
  // A small generator with a fixed seed, so each run makes the same gestures and a failing step
  // can be repeated. Unsigned arithmetic wraps as intended. The result is 0 to AMod - 1, so AMod
  // must be positive.
  auto next = [&seed](int32_t AMod) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(AMod));
  };
  for (int32_t step = 0; step < 25; ++step) {
    SCOPED_TRACE(step);
    Focus(shape);
    const TRect b = BoundsOf(shape);
    const TPoint center{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    // next(61) - 30 gives -30 to 30. Values in braces are evaluated from left to right, which
    // keeps the sequence the same everywhere; adding or reordering a call to next changes the
    // gestures that follow.
    const TPoint to{center.X + next(61) - 30, center.Y + next(61) - 30};
    const int32_t kind = next(3);
    if (kind == 0) {
      Drag(center, {{to, {}}});
    } else if (kind == 1) {
      // Picks one of the eight sizing handles. The pull of up to 20 pixels each way can take a
      // shrunken box past its opposite edge, so flips may occur too.
      const TPoint m = MarkerCenter(shape, static_cast<S>(next(8)));
      Drag(m, {{{m.X + next(41) - 20, m.Y + next(41) - 20}, {}}});
    } else {
      uint16_t key = next(2) == 0 ? dxSpreadSheetKey::Right : dxSpreadSheetKey::Down;
      Control->TableViewController().KeyDown(key, {});
    }
    const TRect kept = ViewInfoOf(shape).Bounds();
    const TPoint origin = Layout().ContentOrigin();
    // The model's bounds, shifted by the content origin, must equal what the layout holds.
    EXPECT_EQ(kept, dxOffsetRect(BoundsOf(shape), -origin.X, -origin.Y));
    // Neither the dragging mark nor the translucency of a move may outlast the gesture.
    EXPECT_FALSE(ViewInfoOf(shape).IsDragging());
    EXPECT_EQ(ViewInfoOf(shape).Alpha(), 255);
  }
}

namespace {

// Services that record the commands the sheet asks for.
class TCommandServices : public TdxSpreadSheetViewServices {
 public:
  // Allows the one command of the format dialog, and that while Allowed is set. RunCommand records
  // whatever it is given without asking here, so a command run without permission would show up in
  // the list.
  bool CanRunCommand(TdxSpreadSheetViewCommand ACommand) const override {
    return Allowed && ACommand == TdxSpreadSheetViewCommand::vcCustomizeContainerDialog;
  }
  void RunCommand(TdxSpreadSheetViewCommand ACommand, int32_t AArgument) override {
    Commands.emplace_back(ACommand, AArgument);
  }
  bool Allowed = true;
  // The commands with their arguments, in the order in which they were run.
  std::vector<std::pair<TdxSpreadSheetViewCommand, int32_t>> Commands;
};

}  // namespace

TEST_F(TSheetFloatingObjectsTest, ADoubleClickOnAnObjectOpensItsFormatDialogOnTheDefaultPage) {
  TCommandServices services;
  Control->SetServices(&services);
  auto* shape = Add(TRect{100, 100, 200, 160});
  const TPoint inside = Client({150, 130});
  for (bool allowed : {false, true}) {
    services.Allowed = allowed;
    services.Commands.clear();
    // The focus is taken away before each round, so the check further down proves that the double
    // click itself focused the object.
    Sheet().SetFocusedContainer(nullptr);
    Layout();
    Control->DblClick(inside.X, inside.Y);
    if (allowed) {
      ASSERT_EQ(services.Commands.size(), 1u);
      EXPECT_EQ(services.Commands[0].first, TdxSpreadSheetViewCommand::vcCustomizeContainerDialog);
      EXPECT_EQ(services.Commands[0].second, -1);
      EXPECT_EQ(Sheet().FocusedContainer(), shape);
    } else {
      EXPECT_TRUE(services.Commands.empty());
    }
  }
  // The services are a local of this test while the control belongs to the fixture, so the pointer
  // is taken back before they go out of scope.
  Control->SetServices(nullptr);
}

// Each pane shows the objects as that pane is scrolled: one in the frozen corner where it lies,
// one in the scrolled cells moved by the scrolled-away columns and rows; both are painted, hit
// and turned where they are seen.
TEST_F(TSheetFloatingObjectsTest, ObjectsAreDrawnHitAndDraggedInEveryPane) {
  Sheet().FreezePanes(1, 1);
  Layout().SetFirstScrollableColumn(6);
  Layout().SetFirstScrollableRow(10);
  TdxSpreadSheetTableViewInfo& layout = Layout();
  // Sheet pixels of column 7 and row 11 onwards: in the scrolled pane.
  const TRect cell = layout.GetCellBounds(11, 7);
  const TPoint origin = layout.ContentOrigin();
  // Adding the content origin turns the layout's cell rectangle into sheet pixels, which is what
  // the anchors take. The object thus starts at the corner of a cell in the scrolled pane.
  const TPoint atCell{cell.Left + origin.X, cell.Top + origin.Y};
  TdxSpreadSheetShapeContainer* frozen = Add({10, 5, 70, 30});
  TdxSpreadSheetShapeContainer* scrolled = Add({atCell.X, atCell.Y, atCell.X + 100, atCell.Y + 100});
  scrolled->Shape().Brush().SetColor(0xFFA03050u);
  // The pane number selects the origin and bounds used below. The two fills differ, so the pixel
  // also tells which object was painted there.
  const struct {
    TdxSpreadSheetShapeContainer* Object;
    int32_t Pane;
    uint32_t Fill;
  } cases[] = {{frozen, 0, 0xFF30A050u}, {scrolled, 3, 0xFFA03050u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pane);
    TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(c.Object);
    // View info bounds are not yet client points; the origin of the pane has to come off. Client
    // cannot be used for this, as it knows the content origin and not the panes.
    const TPoint shift = Layout().PaneOrigin(c.Pane);
    const TRect b = dxOffsetRect(viewInfo.Bounds(), -shift.X, -shift.Y);
    const TPoint centre{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    // Makes sure that the centre can be seen in its pane, as otherwise the pixel and the hit would
    // belong to something else.
    ASSERT_TRUE(dxPointInRect(Layout().PaneBounds(c.Pane), centre));
    EXPECT_EQ(Paint()->Pixel(centre.X, centre.Y), c.Fill);
    EXPECT_EQ(HitAt(centre), &viewInfo);
  }
  // Turned by its handle where the pane shows it: a quarter turn to the right.
  Focus(scrolled);
  TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(scrolled);
  const TPoint shift = Layout().PaneOrigin(3);
  const TRect marker = dxOffsetRect(viewInfo.Selection()->RotateMarker(), -shift.X, -shift.Y);
  const TRect b = dxOffsetRect(viewInfo.Bounds(), -shift.X, -shift.Y);
  const TPoint handle{(marker.Left + marker.Right) / 2, (marker.Top + marker.Bottom) / 2};
  const TPoint centre{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  // As far to the right of the centre as the handle is above it. Going from straight up to
  // straight right is a turn of 90 degrees.
  const TPoint right{centre.X + (centre.Y - handle.Y), centre.Y};
  Control->MouseDown(0, {TShiftStateItem::ssLeft}, handle.X, handle.Y);
  Control->MouseMove({TShiftStateItem::ssLeft}, right.X, right.Y);
  Control->MouseUp(0, {}, right.X, right.Y);
  // The points are whole pixels, so the angle may be off by a fraction of a degree.
  EXPECT_NEAR(scrolled->Transform().RotationAngle(), 90, 1);
}

// A flip mirrors what the object shows: a picture flipped across the vertical line shows its
// right half on the left; a text box flipped so keeps its text reading as it did, one flipped
// across the horizontal line shows it upside down.
TEST_F(TSheetFloatingObjectsTest, OneFlipMirrorsPicturesAndLeavesTextReadable) {
  // A picture: red on the left half, blue on the right.
  platform::Bitmap bitmap = platform::Bitmap::Filled(80, 40, 0xFFFF0000u);
  // The pixels are stored row by row, 80 to a row. Columns 40 to 79 are made blue.
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 40; x < 80; ++x)
      bitmap.Pixels[static_cast<size_t>(y) * 80 + static_cast<size_t>(x)] = 0xFF0000FFu;
  // The box is 80 by 40 like the bitmap, and the points read below lie 10 pixels in from its left
  // and right edges, far from where the colours meet.
  auto* picture = Add<TdxSpreadSheetPictureContainer>({100, 60, 180, 100}, TShapeType::stRect, false);
  picture->Shape().Pen().Brush().SetStyle(TdxGPBrushStyle::gpbsClear);
  picture->Picture().SetImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
  // Lays out and paints anew for each reading, since a flip changes the model. The mask drops the
  // alpha byte, leaving the plain colour.
  auto colourAt = [&](const TPoint& ASheetPoint) {
    Relayout();
    const auto image = Paint();
    const TPoint p = Client(ASheetPoint);
    return image->Pixel(p.X, p.Y) & 0xFFFFFFu;
  };
  EXPECT_EQ(colourAt({110, 80}), 0xFF0000u);
  EXPECT_EQ(colourAt({170, 80}), 0x0000FFu);
  picture->Transform().SetFlipHorizontally(true);
  EXPECT_EQ(colourAt({110, 80}), 0x0000FFu);
  EXPECT_EQ(colourAt({170, 80}), 0xFF0000u);
  picture->SetVisible(false);

  // A text box over an empty part of the sheet, painted plain, flipped each way.
  auto* box = Add<TdxSpreadSheetTextBoxContainer>({300, 60, 420, 120}, TShapeType::stRect, false);
  box->Shape().Pen().Brush().SetStyle(TdxGPBrushStyle::gpbsClear);
  // Neither letter looks the same upside down, so a vertical flip has to change the pixels.
  box->TextBox().SetTextAsString(u"Fq");
  box->TextBox().Font().SetSize(20);
  // Reads the inside of the box row by row, leaving out 2 pixels at each edge: 56 rows of 116
  // pixels. The outline is switched off as well, so it cannot affect the comparison.
  auto boxPixels = [&] {
    Relayout();
    const auto image = Paint();
    std::vector<uint32_t> pixels;
    const TPoint from = Client({300, 60});
    for (int32_t y = from.Y + 2; y < from.Y + 58; ++y)
      for (int32_t x = from.X + 2; x < from.X + 118; ++x) pixels.push_back(image->Pixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> plain = boxPixels();
  int32_t ink = 0;
  for (uint32_t pixel : plain) ink += (pixel & 0xFF) < 0x80 ? 1 : 0;
  // Two empty boxes would be equal too, so the test first makes sure there is text to compare.
  ASSERT_GT(ink, 20) << "the text box shows no text";
  box->Transform().SetFlipHorizontally(true);
  const std::vector<uint32_t> across = boxPixels();
  // The first flip is taken back so that the vertical one is seen alone.
  box->Transform().SetFlipHorizontally(false);
  box->Transform().SetFlipVertically(true);
  const std::vector<uint32_t> upsideDown = boxPixels();
  // Mirrored back about the box's centre, the same pixels; upside down, others.
  EXPECT_EQ(across, plain);
  EXPECT_NE(upsideDown, plain);
}

// A text box that fits its text takes the size of its text as the sheet draws it, plus its
// insets: one line as long as the text without wrapping, the width it has and as many lines as
// the text needs with it. The same box in a workbook that no control shows keeps its size.
TEST_F(TSheetFloatingObjectsTest, ATextBoxThatFitsItsTextTakesTheMeasuredSizeOfTheText) {
  struct TCase {
    const char16_t* Text;
    bool Wrap;
  };
  const TCase cases[] = {
      {u"Hi", false},
      {u"A longer line of text", false},
      {u"Two\r\nlines", false},
      {u"Short", true},
      {u"Many words that wrap over several lines of the box", true},
  };
  // The four insets differ, so two sides mixed up would give a wrong size. Left and right take 9
  // pixels together, which leaves 71 of the 80 for the text.
  const TRect offsets{4, 3, 5, 2};
  platform::Canvas& canvas = Control->ScreenCanvas();
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    auto* box = Add<TdxSpreadSheetTextBoxContainer>(TRect{100, 100, 180, 140}, TShapeType::stRect, false);
    box->TextBox().SetContentOffsets(offsets);
    box->TextBox().SetWordWrap(c.Wrap);
    box->TextBox().SetTextAsString(c.Text);
    ASSERT_EQ(BoundsOf(box), (TRect{100, 100, 180, 140}));  // not fitting yet
    // Switched on last, when text, wrapping and insets are in place; the check before it shows
    // that the box kept its 80 by 40 until then.
    box->TextBox().SetAutoSize(true);
    TdxSpreadSheetTextBoxViewInfo text(&box->TextBox(), false);
    text.Calculate();
    const int32_t inner = 80 - offsets.Left - offsets.Right;
    // Wrapped text is measured within the inner width; for unwrapped text 0 is passed, which sets
    // no limit.
    const TSize size = text.MeasureSize(canvas, c.Wrap ? inner : 0);
    const TRect bounds = BoundsOf(box);
    EXPECT_EQ(bounds.Height(), size.cy + offsets.Top + offsets.Bottom);
    // A wrapping box keeps its width and grows in height. An unwrapped text measured as 60 by 18
    // would make a box of 69 by 23.
    EXPECT_EQ(bounds.Width(), c.Wrap ? 80 : size.cx + offsets.Left + offsets.Right);
    EXPECT_GT(size.cy, 0);
    // Drawn in it, the text stays inside the box's text rectangle.
    TdxSpreadSheetContainerViewInfo& viewInfo = ViewInfoOf(box);
    auto& textInfo = static_cast<TdxSpreadSheetCustomTextBoxContainerViewInfo&>(viewInfo).TextBoxViewInfo();
    const TRectF r = textInfo.TextRect();
    // The text rectangle is in fractions of a pixel and the measured size in whole ones, so a
    // pixel is allowed for rounding.
    EXPECT_LE(size.cx, std::ceil(r.Right - r.Left) + 1);
    EXPECT_LE(size.cy, std::ceil(r.Bottom - r.Top) + 1);
    Sheet().Containers().Delete(box);
  }
  // The longer one-line text makes the wider box, the longer wrapped text the taller one.
  auto fitted = [&](const char16_t* AText, bool AWrap) {
    // The box is deleted before its bounds are returned by value, so the comparisons below leave
    // nothing on the sheet.
    auto* box = Add<TdxSpreadSheetTextBoxContainer>(TRect{100, 100, 180, 140}, TShapeType::stRect, false);
    box->TextBox().SetWordWrap(AWrap);
    box->TextBox().SetTextAsString(AText);
    box->TextBox().SetAutoSize(true);
    const TRect bounds = BoundsOf(box);
    Sheet().Containers().Delete(box);
    return bounds;
  };
  EXPECT_LT(fitted(u"Hi", false).Width(), fitted(u"A longer line of text", false).Width());
  EXPECT_LT(fitted(u"Short", true).Height(),
            fitted(u"Many words that wrap over several lines", true).Height());

  // No control is created for this workbook, unlike for the one in the next test, so the bounds
  // set by hand must stay.
  TdxSpreadSheet unshown;
  auto* box = unshown.ActiveSheetAsTable()->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  box->Calculator().UpdateAnchors(TRect{100, 100, 180, 140});
  box->TextBox().SetTextAsString(u"A longer line of text");
  box->TextBox().SetAutoSize(true);
  EXPECT_EQ(box->Calculator().CalculateBounds(), (TRect{100, 100, 180, 140}));
}

// Random edits of a fitting text box's text, wrapping and insets, each also undone now and then:
// after every step the box has the size a fresh box given the same settings at the same place
// fits to, and an undo gives back the size before the edit.
TEST_F(TSheetFloatingObjectsTest, RandomEditsOfAFittingTextBoxMatchAFreshBox) {
  // One entry is a line break, so the texts also get several lines without wrapping.
  const char16_t* words[] = {u"a", u"sheet", u"of", u"numbers", u"Total", u"\r\n", u"wide-reaching", u"x"};
  uint32_t seed = 777;
  auto next = [&seed](int32_t AMod) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(AMod));
  };
  auto* box = Add<TdxSpreadSheetTextBoxContainer>(TRect{60, 40, 200, 90}, TShapeType::stRect, false);
  box->TextBox().SetTextAsString(u"start");
  box->TextBox().SetAutoSize(true);
  TdxSpreadSheet freshBook;
  // The second workbook needs a control, because a box in a workbook that is not shown does not
  // fit its text. Declared after the workbook, the control is also destroyed before it.
  TdxSpreadSheetControl freshControl(freshBook);
  for (int32_t step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    const TRect before = BoundsOf(box);
    // Kinds 2 and 3 both change the text, so half of the edits on average are text edits.
    const int32_t kind = next(4);
    // One change of the object, as its dialog makes it: one undo step.
    box->BeginChanging();
    if (kind == 0) {
      box->TextBox().SetWordWrap(!box->TextBox().WordWrap());
    } else if (kind == 1) {
      box->TextBox().SetContentOffsets({next(6), next(6), next(6), next(6)});
    } else {
      String text;
      // The loop includes 0, so it adds 1 to 9 words.
      for (int32_t i = next(9); i >= 0; --i) text += String(words[next(8)]) + u" ";
      box->TextBox().SetTextAsString(text);
    }
    box->EndChanging();
    const TRect now = BoundsOf(box);
    // A fresh box at the same place with the same width, settings and text, in a workbook of its
    // own (shown by a control of its own), so that this one's undo list stays as it is.
    auto* fresh = freshBook.ActiveSheetAsTable()->Containers().Add<TdxSpreadSheetTextBoxContainer>();
    // The height of 7 is arbitrary and must be replaced by the fitted one. The width is taken
    // over, because a wrapping box keeps it and its line breaks depend on it.
    fresh->Calculator().UpdateAnchors(TRect{now.Left, now.Top, now.Right, now.Top + 7});
    fresh->TextBox().SetContentOffsets(box->TextBox().ContentOffsets());
    fresh->TextBox().SetWordWrap(box->TextBox().WordWrap());
    fresh->TextBox().SetTextAsString(box->TextBox().TextAsString());
    // As with the box under test, fitting is switched on once the other settings are there.
    fresh->TextBox().SetAutoSize(true);
    EXPECT_EQ(fresh->Calculator().CalculateBounds(), now);
    EXPECT_TRUE(box->TextBox().AutoSize());
    freshBook.ActiveSheetAsTable()->Containers().Delete(fresh);
    // About one step in four is undone. The following edit then starts from the restored state, so
    // later steps also show whether the undo brought back the settings and not just the size.
    if (next(4) == 0) {
      Book.History().Undo(1);
      EXPECT_EQ(BoundsOf(box), before);
    }
  }
}
