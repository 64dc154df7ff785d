/*
 * Takes drawn shapes through the DOCX importer and exporter and checks that nothing the snapshot
 * records is lost. One test starts from hand-written drawing markup, loads it, compares the shapes
 * with a table of expectations, then saves and loads again. The other starts from shapes built in
 * the model. ShapesOf turns a model into a list of comparable TShapeSeen values, so two models
 * count as equal when those lists match in content and order. Both tests call
 * InitializeOpenXmlFormat before they load or save.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/DrawnShapeSupport.h"

namespace drawn_shapes_test {

using docxtest::kR;
using docxtest::kW;

// Begins with a space because Docx appends it straight after the element name. Declaring the
// prefixes on the root lets the fragments from Shape use them undeclared.
const std::string kNamespaces =
    " xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR +
    "\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"";

// The package holds just the root relationship and the main document part, and ARuns lands in a
// single paragraph.
std::vector<uint8_t> Docx(const std::string& ARuns) {
  const std::string document =
      "<w:document" + kNamespaces + "><w:body><w:p>" + ARuns + "</w:p></w:body></w:document>";
  return docxtest::Package({{"_rels/.rels", docxtest::Relationships(docxtest::Relation(
                                                "rId1", kR + "/officeDocument", "word/document.xml"))},
                            {"word/document.xml", document}});
}

// One anchored `wps:wsp` of 2 x 1 inches with the given shape properties and, when given, text.
std::string Shape(const std::string& AShapeProperties, const std::string& AText = std::string()) {
  // Without text the whole wps:txbx is left out rather than written empty; the test expects such a
  // shape to report Empty.
  const std::string text = AText.empty() ? std::string()
                                         : "<wps:txbx><w:txbxContent><w:p><w:r><w:t>" + AText +
                                               "</w:t></w:r></w:p></w:txbxContent></wps:txbx>";
  // Extents are in EMU, 914400 to the inch, so 1828800 is 2 inches. The id and name are the same
  // for each shape, so tests tell shapes apart by position.
  return "<w:r><w:drawing><wp:anchor><wp:extent cx=\"1828800\" cy=\"914400\"/><wp:docPr id=\"1\" name=\"S\"/>"
         "<a:graphic><a:graphicData><wps:wsp><wps:spPr>" +
         AShapeProperties + "</wps:spPr>" + text +
         "<wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
}

using drawnshapes::ShapesOf;
using drawnshapes::TShapeSeen;

void Load(TdxDocumentModel& AModel, const std::vector<uint8_t>& ABytes) {
  platform::MemoryStream stream(ABytes);
  LoadDocumentOpenXmlContent(AModel, stream);
}

TEST(DocxDrawnShapes, OutlinesArrowheadsAndFlipsAreReadAndWrittenBack) {
  InitializeOpenXmlFormat();
  using G = TdxShapeGeometryType;
  using H = TdxShapeArrowheadType;
  const std::string red = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";
  // Left without its closing a:ln on purpose: a case may add headEnd and tailEnd inside the line
  // before closing it. Each use must append the end tag.
  const std::string blueLine = "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>";
  struct Case {
    const char* Name;
    std::string Properties;
    std::string Text;
    G Geometry;
    H Start, End;
    bool FlipH, FlipV;
  };
  // The rows also cover both spellings of a true flip, "1" and "true", and the arrowhead mapping:
  // headEnd gives Start, tailEnd gives End, and the type "arrow" reads as Open.
  const Case cases[] = {
      {"ellipse", "<a:prstGeom prst=\"ellipse\"/>" + red + blueLine + "</a:ln>", "", G::Ellipse, H::None,
       H::None, false, false},
      {"rounded", "<a:prstGeom prst=\"roundRect\"><a:avLst/></a:prstGeom>", "", G::RoundRectangle, H::None,
       H::None, false, false},
      {"triangle", "<a:xfrm flipV=\"1\"/><a:prstGeom prst=\"triangle\"/>", "", G::Triangle, H::None, H::None,
       false, true},
      {"arrow", "<a:prstGeom prst=\"rightArrow\"/>" + red, "", G::RightArrow, H::None, H::None, false, false},
      {"line",
       "<a:xfrm flipH=\"true\"/><a:prstGeom prst=\"line\"/>" + blueLine +
           "<a:headEnd type=\"oval\"/><a:tailEnd type=\"triangle\"/></a:ln>",
       "", G::Line, H::Oval, H::Triangle, true, false},
      {"connector",
       "<a:prstGeom prst=\"straightConnector1\"/>" + blueLine + "<a:tailEnd type=\"arrow\"/></a:ln>", "",
       G::Line, H::None, H::Open, false, false},
      // An outline the model does not draw fills its rectangle.
      {"star", "<a:prstGeom prst=\"star5\"/>" + red, "", G::Rectangle, H::None, H::None, false, false},
      {"ellipse with text", "<a:prstGeom prst=\"ellipse\"/>", "inside", G::Ellipse, H::None, H::None, false,
       false},
  };
  std::string runs;
  // Shapes are joined in table order, which is what lets read[i] be checked against cases[i]
  // below.
  for (const Case& c : cases) runs += Shape(c.Properties, c.Text);
  TdxDocumentModel model;
  Load(model, Docx(runs));
  const std::vector<TShapeSeen> read = ShapesOf(model);
  // Fatal on purpose, since the loop indexes cases by the length of read.
  ASSERT_EQ(read.size(), std::size(cases));
  for (size_t i = 0; i < read.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(read[i].Empty, c.Text.empty());
    EXPECT_EQ(read[i].Text, platform::FromUtf8(c.Text));
    EXPECT_EQ(read[i].Geometry, c.Geometry);
    EXPECT_EQ(read[i].Start, c.Start);
    EXPECT_EQ(read[i].End, c.End);
    EXPECT_EQ(read[i].FlipH, c.FlipH);
    EXPECT_EQ(read[i].FlipV, c.FlipV);
    // The markup is twice as wide as high, so this catches swapped extents without depending on
    // the model's unit.
    EXPECT_GT(read[i].Size.cx, read[i].Size.cy);
  }
  // Colours carry alpha in the top byte: the markup's FF0000 becomes the opaque 0xFFFF0000.
  EXPECT_EQ(read[0].Fill, 0xFFFF0000u);
  EXPECT_EQ(read[0].Outline, 0xFF0000FFu);

  // Written and read again, every shape comes back as it was.
  platform::MemoryStream saved;
  TdxOpenXmlExporter(&model, nullptr).Export(saved);
  TdxDocumentModel reopened;
  Load(reopened, saved.Data());
  // Compared with the first reading, not with the source markup, so the star has to return as the
  // rectangle it was read as.
  EXPECT_EQ(ShapesOf(reopened), read);
}

TEST(DocxDrawnShapes, ShapesMadeInTheModelComeBackFromTheirFile) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  drawnshapes::AddDrawnShapes(model);
  // The snapshot is taken before the export, so the expectation can't depend on anything saving
  // does to the model.
  const std::vector<TShapeSeen> made = ShapesOf(model);
  platform::MemoryStream saved;
  TdxOpenXmlExporter(&model, nullptr).Export(saved);
  TdxDocumentModel reopened;
  Load(reopened, saved.Data());
  EXPECT_EQ(ShapesOf(reopened), made);
}

}  // namespace drawn_shapes_test
