/*
 * Builds small OpenDocument packages in memory, loads them and checks the pictures, shapes,
 * comments and text boxes that end up on the sheet. Shape and cell XML goes through DrawingSheet
 * into package bytes, DrawingLoad reads these into a workbook and returns its sheet, and Item
 * fetches one container as the type a test expects. GraphicStyle supplies the styles that shapes
 * refer to by name. A few checks skip the package and call the helper's parsing functions
 * directly. Lengths in the XML turn into pixels at 96 to the inch, which explains most of the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "spreadsheet/formats/ODSDrawing.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/testing/ODSTestSupport.h"
#include "spreadsheet/testing/SheetObjectsSamples.h"

namespace {

using odssupport::ContentPart;
using odssupport::LoadOds;
using odssupport::Ods;
using odssupport::StylesPart;
using AT = TdxSpreadSheetContainerAnchorType;

// The leading blank matters: this text is spliced straight after a root element's name. It binds
// the draw and svg prefixes, without which the shape elements below would not resolve to their
// namespaces.
constexpr const char* kDrawing = R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
                                 R"( xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")";

// One sheet "Sheet1" with its shapes, its first row of cells and the automatic styles given.
std::vector<uint8_t> DrawingSheet(const std::string& AShapes, const std::string& ARow = "<table:table-cell/>",
                                  const std::string& AStyles = {}, const std::string& ACommonStyles = {},
                                  std::vector<std::pair<std::string, std::vector<uint8_t>>> AEntries = {}) {
  // AShapes, ARow and AStyles are pasted as raw XML, so callers escape them. With no shapes the
  // table:shapes element is left out altogether instead of being written empty.
  std::string content =
      ContentPart(AStyles, std::string(R"(<table:table table:name="Sheet1">)") +
                               (AShapes.empty() ? "" : "<table:shapes>" + AShapes + "</table:shapes>") +
                               "<table:table-row>" + ARow + "</table:table-row></table:table>");
  // 24 is the length of "<office:document-content", so the declarations land between the element
  // name and its first attribute. The 23 used for the styles root below is counted the same way;
  // both depend on the exact spelling of the root tag.
  content.insert(content.find("<office:document-content") + 24, kDrawing);
  std::string styles = StylesPart(ACommonStyles);
  styles.insert(styles.find("<office:document-styles") + 23, kDrawing);
  std::vector<std::pair<std::string, std::string>> parts{
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"styles.xml", styles},
      {"content.xml", content}};
  // The picture bytes travel as a std::string built from a range, which keeps zero bytes that a C
  // string would stop at.
  for (auto& [name, data] : AEntries) parts.emplace_back(name, std::string(data.begin(), data.end()));
  return xlsxtest::Package(parts);
}

// The lookup relies on the name "Sheet1" that DrawingSheet gives its table. The result points into
// ABook, so the book has to outlive it.
TdxSpreadSheetTableView* DrawingLoad(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  LoadOds(ABook, AData);
  return static_cast<TdxSpreadSheetTableView*>(ABook.GetSheetByName(u"Sheet1"));
}

// Uses EXPECT and not ASSERT because the gtest ASSERT macros return without a value and cannot
// stand in a function that returns a reference. T must be the container's real type, or a base of
// it, for the cast to succeed.
template <typename T>
T& Item(TdxSpreadSheetTableView* AView, int32_t AIndex) {
  EXPECT_LT(AIndex, AView->Containers().Count());
  auto* item = dynamic_cast<T*>(AView->Containers().Items(AIndex));
  EXPECT_NE(item, nullptr);
  return *item;
}

// AProperties is a run of finished attributes placed inside the tag. A shape finds the style
// through draw:style-name equal to AName.
std::string GraphicStyle(const std::string& AName, const std::string& AProperties) {
  return R"(<style:style style:name=")" + AName + R"(" style:family="graphic"><style:graphic-properties )" +
         AProperties + "/></style:style>";
}

TEST(TdxSpreadSheetODSDrawing, PicturesAreAnchoredToTheSheetOrToTheirCells) {
  // The width of 100 is checked again after the load, which shows that the entry's own bytes were
  // decoded.
  const std::vector<uint8_t> png = objectstest::SolidPicture(100, 50, 0xFF00FF00);
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = DrawingLoad(
      book,
      DrawingSheet(
          R"(<draw:frame draw:name="Free" svg:x="1in" svg:y="0.5in" svg:width="2in" svg:height="1in">)"
          R"(<draw:image xlink:href="Pictures/a.png"/><svg:title>Leaf</svg:title><svg:desc>A green leaf</svg:desc>)"
          R"(</draw:frame>)",
          R"(<table:table-cell/><table:table-cell><draw:frame svg:x="0.1in" svg:y="0in" svg:width="1in" )"
          R"(svg:height="1in" table:end-cell-address="Sheet1.D5" table:end-x="0.2in" table:end-y="0.3in">)"
          R"(<draw:image xlink:href="./Pictures/a.png"/></draw:frame>)"
          R"(<draw:frame><draw:image xlink:href="Pictures/missing.png"/></draw:frame></table:table-cell>)",
          {}, {}, {{"Pictures/a.png", png}}));
  // The frame under table:shapes comes first and the two frames inside the second cell follow in
  // file order.
  ASSERT_EQ(view->Containers().Count(), 3);
  auto& free = Item<TdxSpreadSheetPictureContainer>(view, 0);
  EXPECT_EQ(xlsxtest::Utf8(free.Name()), "Free");
  EXPECT_EQ(xlsxtest::Utf8(free.Title()), "Leaf");
  EXPECT_EQ(xlsxtest::Utf8(free.Description()), "A green leaf");
  EXPECT_EQ(free.AnchorType(), AT::catAbsolute);
  // 1in, 0.5in, 2in and 1in are 96, 48, 192 and 96 pixels. The rectangle holds edges, not sizes,
  // so right is 96 + 192 = 288 and bottom is 48 + 96 = 144.
  EXPECT_EQ(free.Calculator().CalculateBounds(), (TRect{96, 48, 288, 144}));
  ASSERT_NE(free.Picture().Image(), nullptr);
  EXPECT_EQ(free.Picture().Image()->Width(), 100);

  auto& cell = Item<TdxSpreadSheetPictureContainer>(view, 1);
  // An end cell address makes the anchor a two-cell one. The first point is the cell that holds
  // the frame, column index 1, and svg:x counts from that cell: 0.1in is 9.6 pixels, rounded to
  // 10.
  EXPECT_EQ(cell.AnchorType(), AT::catTwoCell);
  EXPECT_EQ(cell.AnchorPoint1().Cell()->ColumnIndex(), 1);
  EXPECT_EQ(cell.AnchorPoint1().Offset(), (TPoint{10, 0}));
  // D5 is row index 4 and column index 3. The end offsets of 0.2in and 0.3in are 19.2 and 28.8
  // pixels, rounded to 19 and 29.
  EXPECT_EQ(cell.AnchorPoint2().Cell()->RowIndex(), 4);
  EXPECT_EQ(cell.AnchorPoint2().Cell()->ColumnIndex(), 3);
  EXPECT_EQ(cell.AnchorPoint2().Offset(), (TPoint{19, 29}));
  // Compares pointers. "Pictures/a.png" and "./Pictures/a.png" must lead to the same entry, or the
  // image would be held twice.
  EXPECT_EQ(cell.Picture().Image(), free.Picture().Image());  // one picture of one entry

  // A missing entry leaves the picture empty, and the load goes on.
  auto& missing = Item<TdxSpreadSheetPictureContainer>(view, 2);
  // A frame in a cell without an end address is tied to that one cell.
  EXPECT_EQ(missing.AnchorType(), AT::catOneCell);
  EXPECT_EQ(missing.Picture().Image(), nullptr);
}

TEST(TdxSpreadSheetODSDrawing, ShapesTakeTheirKindFromTheirNameAndTheirOrderFromTheZIndex) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = DrawingLoad(
      book, DrawingSheet(R"(<draw:custom-shape draw:name="Oval 1" draw:z-index="5"/>)"
                         R"(<draw:custom-shape draw:name="Rounded Rectangle 2" draw:z-index="2"/>)"
                         R"(<draw:custom-shape/>)"));
  ASSERT_EQ(view->Containers().Count(), 3);
  // Indexes follow the z-index, not the file: 2 comes before 5, so the rounded rectangle, second
  // in the file, is item 0 and the oval is item 1. The shape without a z-index goes last.
  auto& oval = *view->Containers().Items(1);
  auto& rounded = *view->Containers().Items(0);
  EXPECT_EQ(static_cast<TdxSpreadSheetShapeContainer&>(oval).Shape().ShapeType(),
            TdxSpreadSheetShapeType::stEllipse);
  EXPECT_EQ(static_cast<TdxSpreadSheetShapeContainer&>(rounded).Shape().ShapeType(),
            TdxSpreadSheetShapeType::stRoundRect);
  EXPECT_EQ(xlsxtest::Utf8(oval.Name()), "Oval 1");
  EXPECT_EQ(xlsxtest::Utf8(rounded.Name()), "Rounded Rectangle 2");
  // With no name to go by, the shape falls back to a plain rectangle.
  EXPECT_EQ(Item<TdxSpreadSheetShapeContainer>(view, 2).Shape().ShapeType(), TdxSpreadSheetShapeType::stRect);
}

TEST(TdxSpreadSheetODSDrawing, ATransformTurnsAndMovesTheObjectAndAnOddOneIsPassedOver) {
  TdxSpreadSheet book;
  // The x delimiter is needed on the raw strings that hold a transform: its closing bracket and
  // quote would end a plain raw string early.
  TdxSpreadSheetTableView* view = DrawingLoad(
      book, DrawingSheet(R"(<draw:custom-shape svg:x="1in" svg:y="1in" svg:width="1in" svg:height="1in" )"
                         R"x(draw:transform="rotate (0.7854) translate (1cm 2cm)"/>)x"
                         R"(<draw:custom-shape svg:x="1in" svg:y="1in" svg:width="1in" svg:height="1in" )"
                         R"x(draw:transform="rotate (0.7854)"/>)x"));
  auto& turned = Item<TdxSpreadSheetShapeContainer>(view, 0);
  // 0.7854 radians are 45 degrees. The sign flips because the file and the model count the turn in
  // opposite directions.
  EXPECT_NEAR(turned.Transform().RotationAngle(), -45, 0.01);
  // The translation adds to svg:x and svg:y: 1cm is 38 pixels and 2cm is 76. The turned shape also
  // sits 18 pixels higher, which gives the point (134, 154).
  EXPECT_EQ(turned.AnchorPoint1().Offset(), (TPoint{96 + 38, 96 + 76 - 18}));
  // A rotation with no translation after it is not accepted, so the whole transform is dropped: no
  // angle, and the position stays at the plain 1in by 1in.
  auto& odd = Item<TdxSpreadSheetShapeContainer>(view, 1);
  EXPECT_EQ(odd.Transform().RotationAngle(), 0);
  EXPECT_EQ(odd.AnchorPoint1().Offset(), (TPoint{96, 96}));

  // The outputs start with recognisable values so that the checks after the failed calls can prove
  // neither was touched. The second text is the telling one: its rotation is well formed, yet the
  // angle must stay 7 because the translation fails.
  double angle = 7;
  TPoint offset{1, 2};
  EXPECT_FALSE(TdxSpreadSheetODSDrawingHelper::ParseTransform("translate (1cm)", angle, offset));
  EXPECT_FALSE(TdxSpreadSheetODSDrawingHelper::ParseTransform("rotate (1) translate (x 2cm)", angle, offset));
  EXPECT_EQ(angle, 7);
  EXPECT_EQ(offset, (TPoint{1, 2}));
}

TEST(TdxSpreadSheetODSDrawing, CommentsBelongToTheirCellsAndAreHiddenUnlessShown) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = DrawingLoad(
      book,
      DrawingSheet(
          "", R"(<table:table-cell office:value-type="string"><text:p>value</text:p>)"
              R"(<office:annotation svg:x="2in" svg:y="0.5in" svg:width="1in" svg:height="0.5in">)"
              R"(<dc:creator xmlns:dc="http://purl.org/dc/elements/1.1/">Ann &amp; Lee</dc:creator>)"
              R"(<dc:date xmlns:dc="http://purl.org/dc/elements/1.1/">2026-01-02T03:04:05</dc:date>)"
              R"(<text:p>first</text:p><text:p>line</text:p></office:annotation>)"
              R"(<office:annotation><text:p>second</text:p></office:annotation></table:table-cell>)"
              R"(<table:table-cell><office:annotation office:display="true"><text:p/></office:annotation>)"
              "</table:table-cell>"));
  // The first annotation of a cell is the one that stays. The second one in A1 is dropped and only
  // leaves a warning, so this text must not read "second".
  TdxSpreadSheetCommentContainer* first = view->Containers().FindCommentContainer(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(xlsxtest::Utf8(first->Text()), "first\nline");  // the author and date are no text
  EXPECT_EQ(xlsxtest::Utf8(first->Author()), "Ann & Lee");
  EXPECT_FALSE(first->Visible());
  EXPECT_EQ(first->AnchorType(), AT::catAbsolute);
  // A comment with svg positions is placed on the sheet: 2in and 0.5in give 192 and 48, and adding
  // 1in and 0.5in gives 288 and 96.
  EXPECT_EQ(first->Calculator().CalculateBounds(), (TRect{192, 48, 288, 96}));
  EXPECT_EQ(xlsxtest::Utf8(objectstest::CellAt(view, 0, 0)->AsString()),
            "value");  // the cell keeps its own text
  // An empty paragraph still makes a comment, and a missing creator gives an empty author.
  ASSERT_NE(view->Containers().FindCommentContainer(0, 1), nullptr);
  EXPECT_TRUE(view->Containers().FindCommentContainer(0, 1)->Visible());
  EXPECT_EQ(xlsxtest::Utf8(view->Containers().FindCommentContainer(0, 1)->Author()), "");
  ASSERT_EQ(book.LoadWarnings().size(), 1u);  // the second comment of A1
}

TEST(TdxSpreadSheetODSDrawing, GraphicStylesGiveFillOutlineAndText) {
  // These named resources go into styles.xml while the styles that use them go into content.xml,
  // so each name has to resolve across the two parts.
  const std::string resources =
      R"(<draw:gradient draw:name="g" draw:angle="900" draw:start-color="#ff0000" draw:start-intensity="50%" )"
      R"(draw:end-color="#0000ff"/>)"
      R"(<draw:hatch draw:name="narrow" draw:style="single" draw:color="#000000" draw:rotation="450" )"
      R"(draw:distance="0.1cm"/>)"
      R"(<draw:hatch draw:name="wide" draw:style="single" draw:color="#000000" draw:rotation="450" )"
      R"(draw:distance="0.5cm"/>)"
      R"(<draw:stroke-dash draw:name="dd" draw:dots1="1" draw:dots1-length="0.05cm" draw:dots2="1" )"
      R"(draw:dots2-length="0.2cm"/>)"
      R"(<draw:fill-image draw:name="lost" xlink:href="Pictures/lost.png"/>)";
  const std::string styles =
      GraphicStyle("solid", R"(draw:fill="solid" draw:fill-color="#336699" svg:stroke-color="#00ff00" )"
                            R"(svg:stroke-opacity="50%" svg:stroke-width="0.1in" draw:stroke="dash" )"
                            R"(draw:stroke-dash="dd" style:protect="position size")") +
      GraphicStyle("gradient", R"(draw:fill="gradient" draw:fill-gradient-name="g" draw:stroke="none")") +
      GraphicStyle("narrow",
                   R"(draw:fill="hatch" draw:fill-hatch-name="narrow" draw:fill-hatch-solid="true" )"
                   R"(draw:fill-color="#ffffff")") +
      GraphicStyle("wide", R"(draw:fill="hatch" draw:fill-hatch-name="wide")") +
      GraphicStyle("lost", R"(draw:fill="bitmap" draw:fill-image-name="lost")") +
      GraphicStyle("text",
                   R"(draw:textarea-horizontal-align="right" draw:textarea-vertical-align="middle" )"
                   R"(fo:padding-left="0.1in" fo:padding-top="0in" fo:padding-right="0in" )"
                   R"(fo:padding-bottom="0.2in" fo:wrap-option="wrap" draw:auto-grow-height="true")") +
      R"(<style:style style:name="bold" style:family="text"><style:text-properties fo:font-weight="bold"/>)"
      "</style:style>";
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = DrawingLoad(
      book,
      DrawingSheet(
          R"(<draw:custom-shape draw:style-name="solid"/><draw:custom-shape draw:style-name="gradient"/>)"
          R"(<draw:custom-shape draw:style-name="narrow"/><draw:custom-shape draw:style-name="wide"/>)"
          R"(<draw:custom-shape draw:style-name="lost"/>)"
          R"(<draw:frame draw:style-name="text"><draw:text-box><text:p><text:span text:style-name="bold">Big)"
          R"(</text:span> text</text:p></draw:text-box></draw:frame>)",
          "<table:table-cell/>", styles, resources));

  auto& solid = Item<TdxSpreadSheetShapeContainer>(view, 0);
  // Colours are ARGB. #336699 without an opacity gets alpha FF, while the 50% stroke opacity on
  // the next line gives alpha 80.
  EXPECT_EQ(solid.Shape().Brush().Color(), 0xFF336699u);
  EXPECT_EQ(solid.Shape().Pen().Brush().Color(), 0x8000FF00u);
  // 0.1in is 9.6 pixels, rounded to 10.
  EXPECT_EQ(solid.Shape().Pen().Width(), 10);
  // The dash is recognised from its make-up: one short dot of 0.05cm and one longer dot of 0.2cm
  // read as dash and dot.
  EXPECT_EQ(solid.Shape().Pen().Style(), TdxGPPenStyle::gppsDashDot);
  // The two words of style:protect map to one restriction each.
  EXPECT_TRUE(solid.Restrictions().Contains(TdxSpreadSheetContainerRestriction::crNoMove));
  EXPECT_TRUE(solid.Restrictions().Contains(TdxSpreadSheetContainerRestriction::crNoResize));

  const TdxGPBrush& gradient = Item<TdxSpreadSheetShapeContainer>(view, 1).Shape().Brush();
  EXPECT_EQ(gradient.Style(), TdxGPBrushStyle::gpbsGradient);
  ASSERT_EQ(gradient.GradientPoints().size(), 2u);
  EXPECT_EQ(gradient.GradientPoints()[0].Color, 0xFF800000u);  // red at half intensity
  EXPECT_EQ(gradient.GradientPoints()[1].Color, 0xFF0000FFu);
  EXPECT_EQ(gradient.GradientMode(), TdxGPBrushGradientMode::gpbgmHorizontal);
  EXPECT_EQ(Item<TdxSpreadSheetShapeContainer>(view, 1).Shape().Pen().Brush().Color(), 0u);  // no stroke

  // A hatch has no brush style of its own; it arrives as a small encoded bitmap used as texture,
  // so the test decodes it and looks at single pixels.
  const platform::Bitmap narrow =
      platform::DecodeBitmap(Item<TdxSpreadSheetShapeContainer>(view, 2).Shape().Brush().Texture());
  EXPECT_EQ(narrow.Width, 8);
  EXPECT_EQ(narrow.Pixel(3, 0), 0xFF000000u);  // the hatch
  EXPECT_EQ(narrow.Pixel(0, 0), 0xFFFFFFFFu);  // the solid fill behind it
  const platform::Bitmap wide =
      platform::DecodeBitmap(Item<TdxSpreadSheetShapeContainer>(view, 3).Shape().Brush().Texture());
  // The tile grows with the hatch distance but not in proportion: 0.1cm gives 8 pixels and five
  // times that distance gives 26.
  EXPECT_EQ(wide.Width, 26);
  EXPECT_EQ(wide.Pixel(25, 0), 0xFF000000u);
  // The shift leaves only the alpha byte; zero means the background shows through between the
  // lines.
  EXPECT_EQ(wide.Pixel(0, 0) >> 24, 0u);  // no fill behind a hatch that is not solid

  // A fill image that is not in the package leaves the default brush, with a warning.
  EXPECT_TRUE(Item<TdxSpreadSheetShapeContainer>(view, 4).Shape().Brush() == TdxGPBrush());
  // Only the lost fill image may warn; the other styles must load without a message.
  ASSERT_EQ(book.LoadWarnings().size(), 1u);

  auto& box = Item<TdxSpreadSheetTextBoxContainer>(view, 5);
  EXPECT_EQ(xlsxtest::Utf8(box.TextBox().TextAsString()), "Big text");
  // The box has a single font, and it takes the bold of the first span although " text" is plain.
  EXPECT_TRUE(box.TextBox().Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(box.TextBox().AlignHorz(), TAlignment::taRightJustify);
  EXPECT_EQ(box.TextBox().AlignVert(), TVerticalAlignment::taVerticalCenter);
  // The rectangle carries the four paddings as left, top, right and bottom: 0.1in is 10 pixels and
  // 0.2in is 19.
  EXPECT_EQ(box.TextBox().ContentOffsets(), (TRect{10, 0, 0, 19}));
  EXPECT_TRUE(box.TextBox().WordWrap());
  EXPECT_TRUE(box.TextBox().AutoSize());
}

TEST(TdxSpreadSheetODSDrawing, GradientAndHatchDirectionsFollowTheNearestEighthTurn) {
  using GM = TdxGPBrushGradientMode;
  // An angle is divided by 45 and rounded to the nearest whole step: 44 becomes step 1, the
  // forward diagonal.
  EXPECT_EQ(TdxSpreadSheetODSDrawingHelper::AngleToDirection(44), GM::gpbgmForwardDiagonal);
  // -90 is step -2, which has to wrap to the same direction as 270 instead of falling outside the
  // range; 315 is step 7.
  EXPECT_EQ(TdxSpreadSheetODSDrawingHelper::AngleToDirection(-90), GM::gpbgmVertical);
  EXPECT_EQ(TdxSpreadSheetODSDrawingHelper::AngleToDirection(315), GM::gpbgmBackwardDiagonal);
  EXPECT_EQ(TdxSpreadSheetODSDrawingHelper::AngleToDirection(22.5), GM::gpbgmHorizontal);  // half to even
  // The name is searched without regard to case, and "rounded" wins over "ellipse" even though it
  // stands later in the text.
  EXPECT_EQ(TdxSpreadSheetODSDrawingHelper::DetectShapeType("my ELLIPSE rounded"),
            TdxSpreadSheetShapeType::stRoundRect);
}

}  // namespace
