/*
 * Checks that drawn shapes keep their geometry, arrowheads, flips and size in RTF. One test writes
 * a model and reads it back; the other feeds hand-written shape groups to the reader. Both reduce
 * a model to a list of TShapeSeen values with ShapesOf and compare those instead of the RTF text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/testing/DrawnShapeSupport.h"

namespace {

using drawnshapes::ShapesOf;
using drawnshapes::TShapeSeen;

class RtfDrawnShapesTest : public TdxRtfRoundTripTest {};

TEST_F(RtfDrawnShapesTest, OutlinesArrowheadsAndFlipsComeBackFromTheFile) {
  TdxDocumentModel model;
  drawnshapes::AddDrawnShapes(model);
  // The snapshot comes from the source model itself, so shapes added to the shared helper are
  // covered here without new expected values.
  const std::vector<TShapeSeen> made = ShapesOf(model);
  TdxDocumentModel back;
  Load(back, Write(model));
  EXPECT_EQ(ShapesOf(back), made);
}

TEST_F(RtfDrawnShapesTest, ShapeTypesWithoutTextReadAsOutlines) {
  using G = TdxShapeGeometryType;
  using H = TdxShapeArrowheadType;
  struct Case {
    const char* Name;
    std::string Properties;
    std::string Text;  // a text box's text; empty for none
    // Read tells whether the reader keeps the shape at all; Empty is true for a bare outline and
    // false for a shape that holds a text box, even one without text.
    bool Read, Empty;
    G Geometry;
    H Start, End;
    bool FlipH, FlipV;
  };
  // The type number alone makes 202 a text box, while an ellipse becomes one only when text comes
  // with it. For type 186 no shape is expected, so the remaining values of that row are not
  // compared.
  const Case cases[] = {
      {"rectangle", Property("shapeType", "1"), "", true, true, G::Rectangle, H::None, H::None, false, false},
      {"ellipse", Property("shapeType", "3"), "", true, true, G::Ellipse, H::None, H::None, false, false},
      {"arrow", Property("shapeType", "13") + Property("fFlipH", "1"), "", true, true, G::RightArrow, H::None,
       H::None, true, false},
      {"line",
       Property("shapeType", "20") + Property("lineStartArrowhead", "2") + Property("lineEndArrowhead", "1") +
           Property("fFlipV", "1"),
       "", true, true, G::Line, H::Stealth, H::Triangle, false, true},
      // An arrowhead past the known ones reads as none.
      {"odd arrowhead", Property("shapeType", "20") + Property("lineEndArrowhead", "77"), "", true, true,
       G::Line, H::None, H::None, false, false},
      {"empty text box", Property("shapeType", "202"), "", true, false, G::Rectangle, H::None, H::None, false,
       false},
      {"ellipse with text", Property("shapeType", "3"), "in", true, false, G::Ellipse, H::None, H::None,
       false, false},
      {"undrawn outline", Property("shapeType", "186"), "", false, false, G::Rectangle, H::None, H::None,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = c.Text.empty() ? std::string() : "{\\shptxt " + c.Text + "\\par}";
    TdxDocumentModel model;
    Load(model, "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000" +
                    c.Properties + text + "}}b}");
    const std::vector<TShapeSeen> read = ShapesOf(model);
    // This has to stop the test on a mismatch, because the checks below index the first shape.
    ASSERT_EQ(read.size(), c.Read ? 1u : 0u);
    if (!c.Read) continue;
    EXPECT_EQ(read[0].Empty, c.Empty);
    EXPECT_EQ(read[0].Geometry, c.Geometry);
    EXPECT_EQ(read[0].Start, c.Start);
    EXPECT_EQ(read[0].End, c.End);
    EXPECT_EQ(read[0].FlipH, c.FlipH);
    EXPECT_EQ(read[0].FlipV, c.FlipV);
    // The size is right minus left and bottom minus top, 2000 - 0 by 1000 - 0, and the model holds
    // the file's numbers unscaled.
    EXPECT_EQ(read[0].Size, (TSize{2000, 1000}));
  }
}

}  // namespace
