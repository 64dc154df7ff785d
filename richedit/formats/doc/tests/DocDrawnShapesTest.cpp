#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/formats/DrawingShapeTypes.h"
#include "richedit/formats/doc/DocFloatingObjects.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/testing/DrawnShapeSupport.h"

namespace {

using drawnshapes::ShapesOf;
using drawnshapes::TShapeSeen;

TEST(DocDrawnShapes, OutlinesArrowheadsAndFlipsComeBackFromTheFile) {
  TdxDocumentModel model;
  drawnshapes::AddDrawnShapes(model);
  const std::vector<TShapeSeen> made = ShapesOf(model);
  ASSERT_EQ(made.size(), 7u);
  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(model));
  EXPECT_EQ(ShapesOf(back), made);
}

TEST(DocDrawnShapes, ShapeTypesReadAsTheirOutlines) {
  using G = TdxShapeGeometryType;
  using R = TdxOfficeArtShapeRecord;
  struct Case {
    int32_t Type;
    uint32_t Flags;
    bool Drawn, Box;
    G Geometry;
  };
  const Case cases[] = {
      {1, 0, true, false, G::Rectangle},
      {2, 0, true, false, G::RoundRectangle},
      {3, 0, true, false, G::Ellipse},
      {5, 0, true, false, G::Triangle},
      {13, 0, true, false, G::RightArrow},
      {20, 0, true, false, G::Line},
      {32, R::IsConnectorFlag, true, false, G::Line},
      // A text box without text stays a text box; a picture frame without picture, a curved
      // connector, a group or an outline the model does not draw is left out.
      {202, 0, false, true, G::Rectangle},
      {75, 0, false, false, G::Rectangle},
      {38, R::IsConnectorFlag, false, false, G::Rectangle},
      {3, R::IsGroupFlag, false, false, G::Ellipse},
      {12, 0, false, false, G::Rectangle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    R record(c.Type);
    record.Flags |= c.Flags;
    EXPECT_EQ(DocFloatingObjects::IsDrawnShape(record), c.Drawn);
    EXPECT_EQ(DocFloatingObjects::IsBoxShape(record), c.Box);
    if (c.Drawn) {
      EXPECT_EQ(DrawingShapeTypes::GeometryOf(c.Type), c.Geometry);
      // What is written for the outline reads as the same outline.
      EXPECT_EQ(DrawingShapeTypes::GeometryOf(DrawingShapeTypes::ShapeTypeOf(c.Geometry)), c.Geometry);
    }
  }
}

}  // namespace
