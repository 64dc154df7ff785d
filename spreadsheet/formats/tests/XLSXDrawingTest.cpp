/*
 * Checks how pictures, shapes, text boxes and cell comments pass through XLSX packages. The
 * helpers assemble packages from XML fragments, in which relationships tie a sheet to its drawing
 * or comment parts and a drawing to its images. Reader tests load such a package into a fresh book
 * and inspect the containers and the load warnings; writer tests build objects, save them, and
 * search the saved parts or load them again. Fragments are inserted as they stand, so they have to
 * use the prefixes that the surrounding root element declares. The last test also changes the
 * process locale while it runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/Stream.h"
#include "platform/testing/ProcessLocaleScope.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/XLSXDrawing.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/testing/SheetObjectsSamples.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;
using namespace objectstest;

namespace {

// Anchor fragments use xdr, a and r without declaring them, so they parse only inside this root or
// one that declares the same prefixes. The closing tag comes from DrawingPackage.
constexpr const char* kDrawingRoot =
    R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";

std::string Rels(const std::string& AItems) {
  return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" + AItems +
         "</Relationships>";
}

// AType completes the type URI, as "image" or "theme" does. An internal target is relative to the
// folder of the part that owns the relationship: "../media/image1.png" in a drawing leads to
// xl/media/image1.png.
std::string Rel(const std::string& AId, const std::string& AType, const std::string& ATarget,
                bool AExternal = false) {
  return R"(<Relationship Id=")" + AId +
         R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" + AType +
         R"(" Target=")" + ATarget + (AExternal ? R"(" TargetMode="External"/>)" : R"("/>)");
}

// A one-sheet package whose sheet has a drawing part of these anchors (and extra parts).
std::vector<uint8_t> DrawingPackage(const std::string& AAnchors, const std::string& ADrawingRels = {},
                                    std::vector<std::pair<std::string, std::string>> AExtra = {},
                                    const std::string& ARoot = kDrawingRoot) {
  // The base package already has a sheet that names its drawing by rId1. It is unpacked into a
  // list of parts so that more can be added before everything is packed anew.
  std::vector<uint8_t> base = SheetPackage(R"(<sheetData/><drawing r:id="rId1"/>)");
  platform::ZipReader reader(base);
  std::vector<std::pair<std::string, std::string>> parts;
  for (int32_t i = 0; i < reader.Count(); ++i) {
    const String name = reader.Name(i);
    std::unique_ptr<platform::Stream> stream = reader.Open(name);
    // ReadBuffer fills memory that the string must already own, so the string gets the full size
    // of the part first.
    std::string text(static_cast<size_t>(stream->Size()), '\0');
    stream->ReadBuffer(text.data(), text.size());
    parts.emplace_back(platform::ToUtf8(name), text);
  }
  // The id has to equal the r:id of the sheet's drawing element above, or the sheet would not lead
  // to the drawing.
  parts.emplace_back("xl/worksheets/_rels/sheet1.xml.rels",
                     Rels(Rel("rId1", "drawing", "../drawings/drawing1.xml")));
  // Two root prefixes are provided for, d and xdr. A root with another prefix would get the xdr
  // closing tag and leave the part malformed.
  const std::string end = ARoot.find("<d:") != std::string::npos ? "</d:wsDr>" : "</xdr:wsDr>";
  parts.emplace_back("xl/drawings/drawing1.xml", ARoot + AAnchors + end);
  if (!ADrawingRels.empty()) parts.emplace_back("xl/drawings/_rels/drawing1.xml.rels", Rels(ADrawingRels));
  // An extra part of a name the package has already replaces it.
  for (auto& part : AExtra) {
    // The theme test relies on this replacement: its workbook relationships take the place of the
    // base package's, where appending would leave two entries of one name.
    auto same = std::find_if(parts.begin(), parts.end(),
                             [&](const auto& AItem) { return AItem.first == part.first; });
    if (same != parts.end())
      same->second = std::move(part.second);
    else
      parts.push_back(std::move(part));
  }
  return Package(parts);
}

// Puts the same picture into any kind of anchor: the caller supplies the anchor's tags and its
// position elements. AEmbed is the relationship id of the image, and an id without a relationship
// gives the case of a missing picture.
std::string PictureAnchor(const std::string& AAnchorStart, const std::string& AAnchorBody,
                          const std::string& AEmbed, const std::string& AAnchorEnd) {
  return AAnchorStart + AAnchorBody +
         R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="Pic"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=")" +
         AEmbed + R"("/></xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/>)" + AAnchorEnd;
}

// An absent part gives a fixed marker instead of an error, so a test can assert absence as well as
// presence and tell an absent part from an empty one.
std::string PartText(const std::vector<uint8_t>& APackage, const std::string& AName) {
  platform::ZipReader reader(APackage);
  if (!reader.Exists(platform::FromUtf8(AName))) return "<missing>";
  std::unique_ptr<platform::Stream> stream = reader.Open(platform::FromUtf8(AName));
  std::string text(static_cast<size_t>(stream->Size()), '\0');
  stream->ReadBuffer(text.data(), text.size());
  return text;
}

// The sides differ, so a swap of width and height would show in the expected "100x50".
std::string ImageBytes() {
  const std::vector<uint8_t> png = SolidPicture(100, 50, 0xFFFF0000);
  return std::string(png.begin(), png.end());
}

TdxSpreadSheetTableView* FirstSheet(TdxSpreadSheet& ABook) { return Sheet(ABook, 0); }

// Each warning ends with a newline. An empty result therefore means no warnings, and an exact
// comparison fixes their number too.
std::string Warnings(TdxSpreadSheet& ABook) {
  std::string result;
  for (const String& warning : ABook.LoadWarnings()) result += Utf8(warning) + "\n";
  return result;
}

TEST(TdxSpreadSheetXLSXObjects, ASampleOfEveryObjectKindReopensEqual) {
  TdxSpreadSheet book;
  BuildObjectsSample(book);
  auto* view = static_cast<TdxSpreadSheetTableView*>(book.GetSheetByName(u"Objects"));
  const std::string objects = DescribeObjects(*view);
  const std::string workbook = Describe(book);
  const std::vector<uint8_t> saved = Save(book);

  TdxSpreadSheet copy;
  Load(copy, saved);
  auto* reopened = static_cast<TdxSpreadSheetTableView*>(copy.GetSheetByName(u"Objects"));
  // A static_cast of null stays null, so the test has to stop here before the pointer is used.
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(DescribeObjects(*reopened), objects);
  EXPECT_EQ(Describe(copy), workbook);
  EXPECT_EQ(Warnings(copy), "");

  // The picture two objects show is one media part; the texture is the other.
  platform::ZipReader package(saved);
  int32_t media = 0;
  // starts_with gives a bool, which adds 1 for each part under xl/media/.
  for (int32_t i = 0; i < package.Count(); ++i) media += package.Name(i).starts_with(u"xl/media/");
  EXPECT_EQ(media, 2);
  // Saving the reopened workbook changes nothing of its objects.
  TdxSpreadSheet again;
  Load(again, Save(copy));
  EXPECT_EQ(DescribeObjects(*static_cast<TdxSpreadSheetTableView*>(again.GetSheetByName(u"Objects"))),
            objects);
}

// Each case loads one anchor, renders it as a short text and compares that. In the text a0, a1 and
// a2 are absolute, one-cell and two-cell anchors; R and C give the row and column of an anchor
// point, counted from 0, with its offset after the plus sign, and f marks a point fixed to its
// cell.
TEST(TdxSpreadSheetXLSXObjects, AnchorsReadAsTheyAreWritten) {
  const std::string rels = Rel("rId5", "image", "../media/image1.png");
  const std::vector<std::pair<std::string, std::string>> image{{"xl/media/image1.png", ImageBytes()}};
  struct TCase {
    const char* Name;
    std::string Anchors;
    std::string Expected;
  } cases[] = {
      {"one cell with an extent",
       PictureAnchor(
           "<xdr:oneCellAnchor>",
           R"(<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="952500" cy="476250"/>)",
           "rId5", "</xdr:oneCellAnchor>"),
       "size 100x50 a1 R1C1+0,0f picture 100x50"},
      {"two cells fixed to both",
       PictureAnchor(
           "<xdr:twoCellAnchor>",
           R"(<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>)",
           "rId5", "</xdr:twoCellAnchor>"),
       "a2 R1C1+0,0f R4C3+0,0f picture 100x50"},
      {"two cells edited as absolute",
       PictureAnchor(
           R"(<xdr:twoCellAnchor editAs="absolute">)",
           R"(<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>)",
           "rId5", "</xdr:twoCellAnchor>"),
       "a2 R1C1+0,0 R4C3+0,0 picture 100x50"},
      {"absolute",
       PictureAnchor("<xdr:absoluteAnchor>",
                     R"(<xdr:pos x="95250" y="190500"/><xdr:ext cx="952500" cy="476250"/>)", "rId5",
                     "</xdr:absoluteAnchor>"),
       "size 100x50 a0 picture 100x50"},
      {"a missing picture part",
       PictureAnchor("<xdr:absoluteAnchor>", R"(<xdr:pos x="0" y="0"/><xdr:ext cx="9525" cy="9525"/>)",
                     "rId9", "</xdr:absoluteAnchor>"),
       "size 1x1 a0 picture none"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxSpreadSheet book;
    Load(book, DrawingPackage(c.Anchors, rels, image));
    TdxSpreadSheetContainers& list = FirstSheet(book)->Containers();
    ASSERT_EQ(list.Count(), 1);
    TdxSpreadSheetContainer& container = *list.Items(0);
    // Extents in the file are in EMU, 9525 to a pixel at 96 dpi: 952500 by 476250 comes out as 100
    // by 50.
    const TRect bounds = container.Calculator().CalculateBounds();
    std::string text;
    // A two-cell anchor takes its size from the cells it spans, so its bounds depend on column
    // widths and row heights and stay out of the text.
    if (container.AnchorType() != TdxSpreadSheetContainerAnchorType::catTwoCell)
      text += "size " + std::to_string(bounds.Width()) + "x" + std::to_string(bounds.Height()) + " ";
    std::string description = DescribeObjects(*FirstSheet(book));
    text += "a" + std::to_string(int(container.AnchorType()));
    // The f shows what editAs decides: without the attribute both points of a two-cell anchor are
    // fixed, with "absolute" neither is.
    auto point = [](TdxSpreadSheetContainerAnchorPoint& P) {
      return " R" + std::to_string(P.Cell()->RowIndex()) + "C" + std::to_string(P.Cell()->ColumnIndex()) +
             "+" + std::to_string(P.Offset().X) + "," + std::to_string(P.Offset().Y) +
             (P.FixedToCell() ? "f" : "");
    };
    // An absolute anchor is tied to no cell, so the lambda, which dereferences Cell(), is not
    // called for it.
    if (container.AnchorType() != TdxSpreadSheetContainerAnchorType::catAbsolute)
      text += point(container.AnchorPoint1());
    if (container.AnchorType() == TdxSpreadSheetContainerAnchorType::catTwoCell)
      text += point(container.AnchorPoint2());
    // The cast holds for all cases: even where rId9 leads to no image, a picture container is made
    // and only its image is null.
    auto& picture = static_cast<TdxSpreadSheetPictureContainer&>(container);
    text += picture.Picture().Image() ? " picture " + std::to_string(picture.Picture().Image()->Width()) +
                                            "x" + std::to_string(picture.Picture().Image()->Height())
                                      : " picture none";
    EXPECT_EQ(text, c.Expected);
  }
}

TEST(TdxSpreadSheetXLSXObjects, ElementsAreKnownByNamespaceNotByPrefix) {
  // Binds the drawing namespaces to d and m, where the other tests use xdr and a. DrawingPackage
  // recognises the d prefix and closes the root to match.
  const std::string root =
      R"(<d:wsDr xmlns:d="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:m="http://schemas.openxmlformats.org/drawingml/2006/main">)";
  const std::string anchor =
      R"(<d:absoluteAnchor><d:pos x="0" y="0"/><d:ext cx="952500" cy="952500"/><d:sp><d:nvSpPr><d:cNvPr id="3" name="Oval 1"/><d:cNvSpPr/></d:nvSpPr><d:spPr><m:prstGeom prst="ellipse"/><m:solidFill><m:srgbClr val="FF0000"/></m:solidFill></d:spPr></d:sp><d:clientData/></d:absoluteAnchor>)"
      // The same names in a foreign namespace are no drawing elements.
      R"(<xdr:absoluteAnchor xmlns:xdr="urn:other"><xdr:pos x="0" y="0"/><xdr:ext cx="1" cy="1"/><xdr:sp/></xdr:absoluteAnchor>)";
  TdxSpreadSheet book;
  Load(book, DrawingPackage(anchor, {}, {}, root));
  TdxSpreadSheetContainers& list = FirstSheet(book)->Containers();
  // The part has two anchors but gives one container, because the second binds xdr to another
  // namespace.
  ASSERT_EQ(list.Count(), 1);
  auto& shape = static_cast<TdxSpreadSheetShapeContainer&>(*list.Items(0));
  EXPECT_EQ(Utf8(shape.Name()), "Oval 1");
  EXPECT_EQ(shape.Shape().ShapeType(), TdxSpreadSheetShapeType::stEllipse);
  // The colour in the part has no alpha and is read as opaque: FF0000 becomes 0xFFFF0000.
  EXPECT_EQ(shape.Shape().Brush().Color(), 0xFFFF0000u);
}

TEST(TdxSpreadSheetXLSXObjects, ShapeContentReadsAsThePartSays) {
  // Wraps shape properties and an optional text body in a shape of 100 by 100 pixels, so each case
  // states only what it is about.
  auto shape = [](const std::string& ASpPr, const std::string& ATxBody = {}) {
    return R"(<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="952500" cy="952500"/><xdr:sp><xdr:nvSpPr><xdr:cNvPr id="3" name="S"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>)" +
           ASpPr + "</xdr:spPr>" + ATxBody + "</xdr:sp><xdr:clientData/></xdr:absoluteAnchor>";
  };
  const std::string chart =
      R"(<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:to><xdr:col>2</xdr:col><xdr:row>2</xdr:row></xdr:to><xdr:graphicFrame macro=""/><xdr:clientData/></xdr:twoCellAnchor>)";
  const std::string group =
      R"(<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="9525" cy="9525"/><xdr:grpSp><xdr:sp><xdr:nvSpPr><xdr:cNvPr id="4" name="first"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr/></xdr:sp><xdr:sp><xdr:nvSpPr><xdr:cNvPr id="5" name="second"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr/></xdr:sp></xdr:grpSp><xdr:clientData/></xdr:absoluteAnchor>)";
  // The order matters, as the checks go by position. The chart contributes nothing, so the group
  // is item 0 and the four shapes are items 1 to 4.
  const std::string anchors =
      chart + group +
      shape(
          R"(<a:xfrm rot="5400000" flipV="1"/><a:prstGeom prst="triangle"/><a:pattFill prst="cross"><a:fgClr><a:srgbClr val="FF0000"/></a:fgClr></a:pattFill>)") +
      shape(
          R"(<a:pattFill prst="pct50"><a:fgClr><a:srgbClr val="FF0000"/></a:fgClr><a:bgClr><a:srgbClr val="0000FF"/></a:bgClr></a:pattFill><a:ln w="19050"><a:solidFill><a:srgbClr val="00FF00"><a:alpha val="50000"/></a:srgbClr></a:solidFill><a:prstDash val="sysDot"/></a:ln>)") +
      shape(
          R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst><a:lin ang="10800000"/></a:gradFill>)") +
      shape(
          "",
          R"(<xdr:txBody><a:bodyPr wrap="square" anchor="ctr" lIns="0"><a:spAutoFit/></a:bodyPr><a:p><a:pPr algn="r"/><a:r><a:rPr b="1" i="1" sz="1200" strike="sngStrike"/><a:t>one</a:t></a:r><a:br/></a:p><a:p><a:r><a:t>two</a:t></a:r></a:p></xdr:txBody>)");
  TdxSpreadSheet book;
  Load(book, DrawingPackage(anchors));
  const std::string text = DescribeObjects(*FirstSheet(book));
  TdxSpreadSheetContainers& list = FirstSheet(book)->Containers();
  ASSERT_EQ(list.Count(), 5) << text;  // the chart makes none, the group one
  // The group is not kept as a group: of its two shapes, the first one stands for it.
  EXPECT_EQ(Utf8(list.Items(0)->Name()), "first");

  auto& triangle = static_cast<TdxSpreadSheetShapeContainer&>(*list.Items(1));
  // The triangle preset is read as a rectangle, while its rotation and flip are kept.
  EXPECT_EQ(triangle.Shape().ShapeType(), TdxSpreadSheetShapeType::stRect);
  EXPECT_EQ(triangle.Shape().Brush().Style(), TdxGPBrushStyle::gpbsClear);  // no bitmap for "cross"
  // Angles are written in 60000ths of a degree: 5400000 / 60000 = 90.
  EXPECT_EQ(triangle.Transform().RotationAngle(), 90);
  EXPECT_TRUE(triangle.Transform().FlipVertically());

  auto& checker = static_cast<TdxSpreadSheetShapeContainer&>(*list.Items(2));
  ASSERT_EQ(checker.Shape().Brush().Style(), TdxGPBrushStyle::gpbsTexture);
  // The pattern fill becomes a texture image, so it is decoded and two neighbouring pixels are
  // compared: foreground red, then background blue.
  const platform::Bitmap pattern = platform::DecodeBitmap(checker.Shape().Brush().Texture());
  EXPECT_EQ(pattern.Pixel(0, 0), 0xFFFF0000u);  // the foreground colour at the top left
  EXPECT_EQ(pattern.Pixel(1, 0), 0xFF0000FFu);
  // 19050 EMU / 9525 = 2 pixels.
  EXPECT_EQ(checker.Shape().Pen().Width(), 2);
  EXPECT_EQ(checker.Shape().Pen().Style(), TdxGPPenStyle::gppsDot);
  EXPECT_EQ(checker.Shape().Pen().Brush().Color(), 0x8000FF00u);  // alpha 50000 is 128

  // An angle of 180 degrees runs the other way: horizontal, the points reversed.
  const TdxGPBrush& gradient = static_cast<TdxSpreadSheetShapeContainer&>(*list.Items(3)).Shape().Brush();
  EXPECT_EQ(gradient.GradientMode(), TdxGPBrushGradientMode::gpbgmHorizontal);
  ASSERT_EQ(gradient.GradientPoints().size(), 2u);
  EXPECT_EQ(gradient.GradientPoints()[0].Color, 0xFF0000FFu);

  auto* box = dynamic_cast<TdxSpreadSheetTextBoxContainer*>(list.Items(4));
  // The same sp element gives a text box once it has a text body, so the container's class depends
  // on the content and is checked before use.
  ASSERT_NE(box, nullptr);
  // Paragraphs are joined by CR LF. The a:br at the end of the first paragraph adds no further
  // break, or an empty line would stand between the two words.
  EXPECT_EQ(Utf8(box->TextBox().TextAsString()), "one\r\ntwo");
  const TdxSpreadSheetFontHandle& font = *box->TextBox().Font().Handle();
  EXPECT_TRUE(font.Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(font.Style.Contains(TFontStyle::fsItalic));
  EXPECT_FALSE(font.Style.Contains(TFontStyle::fsStrikeOut));  // a word value is no Boolean
  // Font sizes are written in hundredths of a point, so 1200 is 12.
  EXPECT_EQ(font.Size, 12);
  EXPECT_EQ(box->TextBox().AlignHorz(), TAlignment::taRightJustify);
  EXPECT_EQ(box->TextBox().AlignVert(), TVerticalAlignment::taVerticalCenter);
  EXPECT_TRUE(box->TextBox().AutoSize());
  EXPECT_TRUE(box->TextBox().WordWrap());
  // An lIns of 0 replaces the left offset only; the top one, which the part does not mention, is
  // 5.
  EXPECT_EQ(box->TextBox().ContentOffsets().Left, 0);
  EXPECT_EQ(box->TextBox().ContentOffsets().Top, 5);
}

// A theme of two accents, a heading and a body font, three fills, two lines and a background fill.
constexpr const char* kStyleTheme =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T"><a:themeElements>)"
    R"(<a:clrScheme name="C"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>)"
    R"(<a:dk2><a:srgbClr val="1F1F1F"/></a:dk2><a:lt2><a:srgbClr val="EEEEEE"/></a:lt2>)"
    R"(<a:accent1><a:srgbClr val="4472C4"/></a:accent1><a:accent2><a:srgbClr val="ED7D31"/></a:accent2>)"
    R"(<a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4>)"
    R"(<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6>)"
    R"(<a:hlink><a:srgbClr val="0563C1"/></a:hlink><a:folHlink><a:srgbClr val="954F72"/></a:folHlink></a:clrScheme>)"
    R"(<a:fontScheme name="F"><a:majorFont><a:latin typeface="Heading Face"/></a:majorFont>)"
    R"(<a:minorFont><a:latin typeface="Body Face"/></a:minorFont></a:fontScheme>)"
    R"(<a:fmtScheme name="M"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
    R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill><a:noFill/></a:fillStyleLst>)"
    R"(<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)"
    R"(<a:ln w="28575"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="dash"/></a:ln></a:lnStyleLst>)"
    R"(<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>)"
    R"(<a:bgFillStyleLst><a:solidFill><a:srgbClr val="123456"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme>)"
    R"(</a:themeElements></a:theme>)";

// A theme keeps fills and lines in lists. A shape's style picks from them by index and supplies
// the colour that takes the place of phClr in the picked entry.
TEST(TdxSpreadSheetXLSXObjects, StyleReferencesTakeTheThemesLinesFillsAndFonts) {
  auto shape = [](const std::string& AStyle, const std::string& ASpPr, const std::string& ATxBody = {}) {
    return R"(<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="952500" cy="952500"/><xdr:sp><xdr:nvSpPr><xdr:cNvPr id="3" name="S"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>)" +
           ASpPr + "</xdr:spPr><xdr:style>" + AStyle + "</xdr:style>" + ATxBody +
           "</xdr:sp><xdr:clientData/></xdr:absoluteAnchor>";
  };
  // The line and fill references carry different accents, so a colour taken from the wrong one
  // would show: accent 1 is 4472C4, accent 2 is ED7D31.
  auto refs = [](const std::string& ALine, const std::string& AFill, const std::string& AFont = "none") {
    return R"(<a:lnRef idx=")" + ALine + R"("><a:schemeClr val="accent2"/></a:lnRef><a:fillRef idx=")" +
           AFill +
           R"("><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="1"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx=")" +
           AFont + R"("><a:schemeClr val="lt1"/></a:fontRef>)";
  };
  const std::string anchors =
      // 1: the second line and the first fill, both in the reference's colour; the body font.
      shape(
          refs("2", "1", "minor"), "",
          R"(<xdr:txBody><a:bodyPr/><a:p><a:r><a:t>body </a:t></a:r><a:r><a:rPr><a:latin typeface="+mj-lt"/></a:rPr><a:t>heading</a:t></a:r></a:p></xdr:txBody>)") +
      // 2: the second fill, 1-based; the first line.
      shape(refs("1", "2"), "") +
      // 3: a background fill.
      shape(refs("0", "1001"), "") +
      // 4: the shape's own fill and line width override the themed ones.
      shape(refs("2", "1"), R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:ln w="19050"/>)") +
      // 5: indexes outside the lists change nothing.
      shape(refs("7", "99"), "");
  // This part replaces the one in the base package, so it has to name the worksheet again beside
  // the theme.
  const std::string workbookRels =
      Rels(Rel("rId1", "worksheet", "worksheets/sheet1.xml") + Rel("rId9", "theme", "theme/theme1.xml"));
  TdxSpreadSheet book;
  Load(book,
       DrawingPackage(anchors, {},
                      {{"xl/_rels/workbook.xml.rels", workbookRels}, {"xl/theme/theme1.xml", kStyleTheme}}));
  TdxSpreadSheetContainers& list = FirstSheet(book)->Containers();
  ASSERT_EQ(list.Count(), 5) << DescribeObjects(*FirstSheet(book));
  // The cast also serves item 0, which is a text box and has its shape through the same base
  // class.
  auto shapeAt = [&](int32_t AIndex) -> TdxSpreadSheetShape& {
    return static_cast<TdxSpreadSheetShapeContainer&>(*list.Items(AIndex)).Shape();
  };
  const TdxSpreadSheetShape& first = shapeAt(0);
  EXPECT_EQ(first.Brush().Style(), TdxGPBrushStyle::gpbsSolid);
  EXPECT_EQ(first.Brush().Color(), 0xFF4472C4u);  // "phClr" is the fill reference's accent 1
  EXPECT_EQ(first.Pen().Style(), TdxGPPenStyle::gppsDash);
  // Line index 2 is the second entry of the theme's list, 28575 EMU wide: 28575 / 9525 = 3.
  EXPECT_EQ(first.Pen().Width(), 3);
  EXPECT_EQ(first.Pen().Brush().Color(), 0xFFED7D31u);  // and the line reference's accent 2
  auto* box = dynamic_cast<TdxSpreadSheetTextBoxContainer*>(list.Items(0));
  ASSERT_NE(box, nullptr);
  const TdxSpreadSheetFontHandle& boxFont = *box->TextBox().Font().Handle();
  EXPECT_EQ(Utf8(boxFont.Name), "Body Face");
  EXPECT_EQ(boxFont.Color, TColor{0xFFFFFF});
  auto* rich = dynamic_cast<const TdxSpreadSheetFormattedSharedString*>(box->TextBox().Text());
  ASSERT_NE(rich, nullptr);
  // Only text whose font differs from the box's gets a run. "body " uses the box font, and
  // "heading" follows its 5 characters, which makes the start 6, counted from 1.
  ASSERT_EQ(rich->Runs().Count(), 1);
  EXPECT_EQ(rich->Runs().Items(0).StartIndex(), 6);
  // "+mj-lt" stands for the theme's major Latin font, so the run gets the heading face while the
  // box keeps the minor one. The colour of the font reference applies to both.
  EXPECT_EQ(Utf8(rich->Runs().Items(0).FontHandle()->Name), "Heading Face");
  EXPECT_EQ(rich->Runs().Items(0).FontHandle()->Color, TColor{0xFFFFFF});

  // The theme's second fill has a fixed colour, so the accent in the reference has nothing to
  // replace.
  EXPECT_EQ(shapeAt(1).Brush().Color(), 0xFF00FF00u);
  EXPECT_EQ(shapeAt(1).Pen().Style(), TdxGPPenStyle::gppsSolid);
  EXPECT_EQ(shapeAt(1).Pen().Width(), 1);
  // Fill indexes above 1000 count through the background fills: 1001 is the first of them.
  EXPECT_EQ(shapeAt(2).Brush().Color(), 0xFF123456u);
  EXPECT_EQ(shapeAt(3).Brush().Color(), 0xFFFF0000u);
  // The shape's own line element gives just a width, 19050 EMU or 2 pixels in place of the themed
  // 3. It names no colour, so that still comes from the style.
  EXPECT_EQ(shapeAt(3).Pen().Width(), 2);
  EXPECT_EQ(shapeAt(3).Pen().Brush().Color(), 0xFFED7D31u);
  // For the indexes 7 and 99 only the absence of the themed values is checked. The empty warnings
  // text below shows that such indexes are passed over in silence.
  EXPECT_NE(shapeAt(4).Brush().Color(), 0xFF4472C4u);
  EXPECT_NE(shapeAt(4).Pen().Style(), TdxGPPenStyle::gppsDash);
  EXPECT_EQ(Warnings(book), "");
}

TEST(TdxSpreadSheetXLSXObjects, ABadAnchorCostsOnlyItsObject) {
  // This anchor follows the bad one in the part, so it is found only if reading goes on after the
  // failure.
  const std::string good =
      R"(<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="9525" cy="9525"/><xdr:sp><xdr:nvSpPr><xdr:cNvPr id="1" name="kept"/></xdr:nvSpPr></xdr:sp><xdr:clientData/></xdr:absoluteAnchor>)";
  // Four ways to be invalid: a column that is no number, an extent that is no number, a row beyond
  // the sheet, and an anchor element of an unknown name.
  for (
      const std::string& bad :
      {std::string(
           R"(<xdr:twoCellAnchor><xdr:from><xdr:col>x</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:to><xdr:col>1</xdr:col><xdr:row>1</xdr:row></xdr:to><xdr:sp/><xdr:clientData/></xdr:twoCellAnchor>)"),
       std::string(
           R"(<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:ext cx="many" cy="1"/><xdr:sp/></xdr:oneCellAnchor>)"),
       std::string(
           R"(<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:row>99999999</xdr:row></xdr:from><xdr:to><xdr:col>1</xdr:col><xdr:row>1</xdr:row></xdr:to><xdr:sp/></xdr:twoCellAnchor>)"),
       std::string(R"(<xdr:floatingAnchor><xdr:sp/></xdr:floatingAnchor>)")}) {
    SCOPED_TRACE(bad);
    TdxSpreadSheet book;
    Load(book, DrawingPackage(bad + good));
    TdxSpreadSheetContainers& list = FirstSheet(book)->Containers();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Utf8(list.Items(0)->Name()), "kept");
    // The comparison is exact, so each bad anchor gives one warning and no more, with the same
    // text in all four cases.
    EXPECT_EQ(Warnings(book), "Invalid anchor definition\n");
  }
}

TEST(TdxSpreadSheetXLSXObjects, LinkedPicturesAreNeverFetched) {
  const std::string anchor =
      PictureAnchor("<xdr:absoluteAnchor>", R"(<xdr:pos x="0" y="0"/><xdr:ext cx="9525" cy="9525"/>)", "rId1",
                    "</xdr:absoluteAnchor>");
  // The same picture id leads to an external file, to an external web image, and to an internal
  // target that climbs above the package root to a name the package does not hold.
  for (const std::string& rels : {Rel("rId1", "image", "file:///etc/hostname", true),
                                  Rel("rId1", "image", "https://example.com/image.png", true),
                                  Rel("rId1", "image", "../../../../etc/hostname")}) {
    SCOPED_TRACE(rels);
    TdxSpreadSheet book;
    Load(book, DrawingPackage(anchor, rels));
    // The container is made even though its picture cannot be had; only the image is null.
    auto& picture = static_cast<TdxSpreadSheetPictureContainer&>(*FirstSheet(book)->Containers().Items(0));
    EXPECT_EQ(picture.Picture().Image(), nullptr);
    EXPECT_NE(Warnings(book).find("cannot be found"), std::string::npos);
  }
}

TEST(TdxSpreadSheetXLSXObjects, DeeplyNestedGroupsEndWithAClearError) {
  // The tags are balanced, so the depth alone is the problem. A reader that recursed once per
  // group without a limit could exhaust the stack, which ends the process and cannot be caught as
  // an exception.
  std::string nested;
  for (int32_t i = 0; i < 100000; ++i) nested += "<xdr:grpSp>";
  for (int32_t i = 0; i < 100000; ++i) nested += "</xdr:grpSp>";
  TdxSpreadSheet book;
  EXPECT_THROW(Load(book, DrawingPackage("<xdr:absoluteAnchor>" + nested + "</xdr:absoluteAnchor>")),
               EdxSpreadSheetReaderError);
}

// --- comments ---

std::vector<uint8_t> CommentsPackage(const std::string& AComments, const std::string& AShapes,
                                     bool ALegacyDrawing = true, const std::string& AVMLProlog = {}) {
  // The sheet names only the vector drawing, by rId2; the comments part is reached through its
  // relationship alone. With ALegacyDrawing false both parts are still in the package, but the
  // sheet has no element pointing to the drawing.
  std::string sheet = "<sheetData/>";
  if (ALegacyDrawing) sheet += R"(<legacyDrawing r:id="rId2"/>)";
  std::vector<uint8_t> base = SheetPackage(sheet);
  platform::ZipReader reader(base);
  std::vector<std::pair<std::string, std::string>> parts;
  for (int32_t i = 0; i < reader.Count(); ++i) {
    const String name = reader.Name(i);
    std::unique_ptr<platform::Stream> stream = reader.Open(name);
    std::string text(static_cast<size_t>(stream->Size()), '\0');
    stream->ReadBuffer(text.data(), text.size());
    parts.emplace_back(platform::ToUtf8(name), text);
  }
  parts.emplace_back("xl/worksheets/_rels/sheet1.xml.rels",
                     Rels(Rel("rId1", "comments", "../comments1.xml") +
                          Rel("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml")));
  // Comments refer to this list by index: 0 is Ann, 1 is Bob, and anything larger is outside it.
  parts.emplace_back(
      "xl/comments1.xml",
      R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><authors><author>Ann</author><author>Bob</author></authors><commentList>)" +
          AComments + "</commentList></comments>");
  // AVMLProlog goes before the root element, where a DOCTYPE has to stand.
  parts.emplace_back(
      "xl/drawings/vmlDrawing1.vml",
      AVMLProlog +
          R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:x="urn:schemas-microsoft-com:office:excel">)" +
          AShapes + "</xml>");
  return Package(parts);
}

// ARef is a cell name, while the tests find the comment by row and column counted from 0: B2 is 1,
// 1.
std::string Comment(const std::string& ARef, int32_t AAuthor, const std::string& AText) {
  return R"(<comment ref=")" + ARef + R"(" authorId=")" + std::to_string(AAuthor) + R"("><text><t>)" + AText +
         "</t></text></comment>";
}

// No id links the shape to its comment. The x:Row and x:Column in AClientData name the cell,
// counted from 0.
std::string Shape(const std::string& AStyle, const std::string& AClientData,
                  const std::string& AAttributes = {}, const std::string& AChildren = {}) {
  return R"(<v:shape type="#_x0000_t202" style=")" + AStyle + R"(" )" + AAttributes + ">" + AChildren +
         R"(<x:ClientData ObjectType="Note">)" + AClientData + "</x:ClientData></v:shape>";
}

TEST(TdxSpreadSheetXLSXComments, BoxesArePlacedAndShownAsTheirShapesSay) {
  // The numbers come in pairs of a cell index and a pixel offset: left column 1 plus 15, top row 0
  // plus 10, right column 3 plus 15, bottom row 4 plus 4.
  const std::string anchor = "<x:Anchor>1, 15, 0, 10, 3, 15, 4, 4</x:Anchor>";
  // One shape for each row from 0 to 4: a hidden one, one hidden by its style but with x:Visible,
  // a visible half-transparent one, a gradient without an anchor, and one with a letter among its
  // anchor numbers.
  const std::string shapes =
      Shape("position:absolute;visibility:hidden", anchor + "<x:Row>0</x:Row><x:Column>0</x:Column>",
            R"(fillcolor="#ffffe1")") +
      Shape("visibility:hidden",
            anchor + "<x:MoveWithCells/><x:Visible/><x:Row>1</x:Row><x:Column>0</x:Column>") +
      Shape("visibility:visible", anchor + "<x:SizeWithCells/><x:Row>2</x:Row><x:Column>0</x:Column>", {},
            R"(<v:fill opacity="50%" type="solid"/>)") +
      Shape("", "<x:Row>3</x:Row><x:Column>0</x:Column>", {},
            R"(<v:fill type="gradient" opacity="32768f" color2="#0000ff" o:opacity2="50%"/>)") +
      Shape("", "<x:Anchor>1, 15, x, 10, 3, 15, 4, 4</x:Anchor><x:Row>4</x:Row><x:Column>0</x:Column>");
  TdxSpreadSheet book;
  Load(book,
       CommentsPackage(Comment("A1", 0, "first") + Comment("A2", 1, "second") + Comment("A3", 5, "third") +
                           Comment("A4", 0, "fourth") + Comment("A5", 0, "fifth"),
                       shapes));
  TdxSpreadSheetContainers& list = FirstSheet(book)->Containers();
  auto comment = [&](int32_t ARow) { return list.FindCommentContainer(ARow, 0); };
  // All five must be found, also those whose anchor is missing or malformed: the comment itself
  // comes from the comments part, and the shape adds its place and look.
  for (int32_t row = 0; row < 5; ++row) ASSERT_NE(comment(row), nullptr) << row;

  TdxSpreadSheetCommentContainer& first = *comment(0);
  // With neither MoveWithCells nor SizeWithCells the box follows both corner cells. An element
  // that is present switches behaviour off: MoveWithCells makes the next comment absolute, and
  // SizeWithCells makes the third one-cell.
  EXPECT_EQ(first.AnchorType(), TdxSpreadSheetContainerAnchorType::catTwoCell);
  EXPECT_EQ(first.AnchorPoint1().Cell()->RowIndex(), 0);
  EXPECT_EQ(first.AnchorPoint1().Cell()->ColumnIndex(), 1);
  EXPECT_EQ(first.AnchorPoint1().Offset(), (TPoint{15, 10}));
  EXPECT_EQ(first.AnchorPoint2().Cell()->RowIndex(), 4);
  EXPECT_EQ(first.AnchorPoint2().Cell()->ColumnIndex(), 3);
  EXPECT_EQ(first.AnchorPoint2().Offset(), (TPoint{15, 4}));
  EXPECT_FALSE(first.Visible());
  EXPECT_EQ(first.Shape().Brush().Color(), 0xFFFFFFE1u);
  EXPECT_EQ(Utf8(first.Author()), "Ann");
  EXPECT_EQ(Utf8(first.Text()), "first");

  EXPECT_EQ(comment(1)->AnchorType(), TdxSpreadSheetContainerAnchorType::catAbsolute);
  EXPECT_TRUE(comment(1)->Visible());  // an empty x:Visible shows it
  EXPECT_EQ(Utf8(comment(1)->Author()), "Bob");
  // The anchor type does not affect the place: the same eight numbers give the same bounds.
  EXPECT_EQ(comment(1)->Calculator().CalculateBounds(), first.Calculator().CalculateBounds());

  EXPECT_EQ(comment(2)->AnchorType(), TdxSpreadSheetContainerAnchorType::catOneCell);
  EXPECT_TRUE(comment(2)->Visible());
  // The shift leaves the alpha byte. Half of 255 is 127.5, rounded to 128.
  EXPECT_EQ(comment(2)->Shape().Brush().Color() >> 24, 128u);  // 50%
  EXPECT_EQ(Utf8(comment(2)->Author()), "");                   // an author index outside the list

  const TdxGPBrush& gradient = comment(3)->Shape().Brush();
  // The type of the v:fill child turns the brush into a gradient of two points. The first takes
  // opacity, the second o:opacity2, and 32768f means 32768 / 65536, again one half.
  ASSERT_EQ(gradient.Style(), TdxGPBrushStyle::gpbsGradient);
  ASSERT_EQ(gradient.GradientPoints().size(), 2u);
  EXPECT_EQ(gradient.GradientPoints()[0].Color >> 24, 128u);  // 32768f
  EXPECT_EQ(gradient.GradientPoints()[1].Color >> 24, 128u);

  // A non-numeric anchor keeps the comment where it was, with a warning.
  EXPECT_EQ(Utf8(comment(4)->Text()), "fifth");
  EXPECT_NE(Warnings(book).find("Invalid anchor definition"), std::string::npos);
}

TEST(TdxSpreadSheetXLSXComments, ASecondCommentOnACellIsDroppedWithAWarning) {
  TdxSpreadSheet book;
  Load(book, CommentsPackage(
                 Comment("B2", 0, "kept") + Comment("B2", 1, "dropped") + Comment("C3", 1, "also kept"), ""));
  TdxSpreadSheetContainers& list = FirstSheet(book)->Containers();
  // The first comment on B2 stays, the later one does not replace it, and reading goes on to C3.
  // No shapes are given, so comments load without them too.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(Utf8(list.FindCommentContainer(1, 1)->Text()), "kept");
  EXPECT_EQ(Utf8(list.FindCommentContainer(2, 2)->Text()), "also kept");
  EXPECT_NE(Warnings(book).find("already exists"), std::string::npos);
}

TEST(TdxSpreadSheetXLSXComments, ASheetWithoutLegacyDrawingHasNoComments) {
  TdxSpreadSheet book;
  Load(book, CommentsPackage(Comment("A1", 0, "x"), "", false));
  // The comments part and its relationship are in this package as well, but comments are read only
  // when the sheet names a legacy drawing.
  EXPECT_EQ(FirstSheet(book)->Containers().Count(), 0);
}

TEST(TdxSpreadSheetXLSXComments, EntitiesInTheVectorDrawingAreRefused) {
  // Each entity is ten times the one before, from 10 characters in a to 100,000,000 in h, which
  // the shape's style refers to.
  const std::string bomb =
      R"(<?xml version="1.0"?><!DOCTYPE xml [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"><!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">]>)";
  TdxSpreadSheet book;
  Load(book, CommentsPackage(Comment("A1", 0, "safe"), Shape("&h;", "<x:Row>0</x:Row><x:Column>0</x:Column>"),
                             true, bomb));
  // Refusing the vector drawing costs a warning but not the comment, whose text stands in another
  // part. An entity refused in the worksheet itself makes the whole load fail instead.
  TdxSpreadSheetCommentContainer* comment = FirstSheet(book)->Containers().FindCommentContainer(0, 0);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(Utf8(comment->Text()), "safe");
  EXPECT_NE(Warnings(book), "");
}

TEST(TdxSpreadSheetXLSXComments, OpacitiesAndAnchorsParse) {
  // Three notations are read: a percentage of 255, so 50% is 128; 65536ths marked by an f, so
  // 32768f is 128 too; and a bare number taken as the alpha itself, so 100 stays 100. Empty or
  // unreadable text means opaque, 255.
  for (const auto& [text, alpha] : std::initializer_list<std::pair<const char*, int32_t>>{
           {"50%", 128}, {"32768f", 128}, {"", 255}, {"100", 100}, {"half", 255}, {"0f", 0}, {"100%", 255}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(dxXLSX::ReadVMLOpacity(text), alpha);
  }
  int32_t values[8];
  // Exactly eight integers are accepted; three, nine, a letter among them or an empty text are
  // refused. Index 4 is the right column.
  EXPECT_TRUE(dxXLSX::ParseVMLAnchor("1, 15, 0, 10, 3, 15, 4, 4", values));
  EXPECT_EQ(values[4], 3);
  for (const char* bad : {"1, 2, 3", "1, 15, 0, 10, 3, 15, 4, 4, 5", "1, a, 0, 10, 3, 15, 4, 4", ""})
    EXPECT_FALSE(dxXLSX::ParseVMLAnchor(bad, values)) << bad;
}

// --- writing ---

TEST(TdxSpreadSheetXLSXObjectsWriter, PartsHoldWhatTheObjectsSay) {
  TdxSpreadSheet book;
  auto* view = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"W"));
  auto* shape = view->Containers().Add<TdxSpreadSheetShapeContainer>();
  TdxGPBrush& brush = shape->Shape().Brush();
  brush.SetStyle(TdxGPBrushStyle::gpbsGradient);
  // The points stop short of both ends. The part is expected to hold them at 20000 and 80000, with
  // transparent black stops added at 0 and 100000.
  brush.AddGradientPoint(0.2f, 0xFFFF0000);
  brush.AddGradientPoint(0.8f, 0xFF0000FF);
  AnchorTwoCell(*shape, view, 1, 1, {0, 0}, 3, 3, {0, 0});
  // With the second point released the object still moves with its first cell but no longer
  // resizes with the cells, which the file calls editAs="oneCell".
  shape->AnchorPoint2().SetFixedToCell(false);
  // A negative angle is written as its positive equivalent: -90 is 270, and 270 * 60000 =
  // 16200000.
  shape->Transform().SetRotationAngle(-90);
  auto* picture = view->Containers().Add<TdxSpreadSheetPictureContainer>();
  picture->Picture().SetImage(SolidPicture(4, 4, 0xFF000000));
  // A formula that refers to a cell of the same sheet has to become a target inside the document,
  // "#B2", without the sheet's name.
  picture->CreateHyperlink()->SetValue(u"=W!B2");
  auto* box = view->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  box->TextBox().SetTextAsString(u"plain");

  const std::vector<uint8_t> saved = Save(book);
  // Part names carry the sheet's position counted from 1, so the number is derived from the index
  // and not assumed to be 1.
  const int32_t number = view->Index() + 1;
  const std::string drawing = PartText(saved, "xl/drawings/drawing" + std::to_string(number) + ".xml");
  for (const char* expected :
       {R"(<a:gs pos="0"><a:srgbClr val="000000"><a:alpha val="0"/>)", R"(<a:gs pos="20000">)",
        R"(<a:gs pos="80000">)", R"(<a:gs pos="100000"><a:srgbClr val="000000"><a:alpha val="0"/>)",
        R"(rot="16200000")", R"(editAs="oneCell")"})
    EXPECT_NE(drawing.find(expected), std::string::npos) << expected << "\n" << drawing;
  EXPECT_EQ(drawing.find("a:latin"), std::string::npos);  // the default font is not named
  const std::string rels =
      PartText(saved, "xl/drawings/_rels/drawing" + std::to_string(number) + ".xml.rels");
  EXPECT_NE(rels.find(R"(Target="#B2"/>)"), std::string::npos) << rels;  // no TargetMode
  EXPECT_EQ(PartText(saved, "xl/comments" + std::to_string(number) + ".xml"), "<missing>");
}

TEST(TdxSpreadSheetXLSXObjectsWriter, CommentsAloneGetTheirPartsAndOneAuthorPerName) {
  TdxSpreadSheet book;
  auto* view = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"C"));
  // The names differ only in letter case. Authors are matched without regard to it and the first
  // spelling is kept, so both comments get author 0.
  for (const auto& [row, author] : {std::pair{0, u"Ann Lee"}, std::pair{1, u"ANN lee"}}) {
    TdxSpreadSheetCommentContainer* comment = view->Containers().AddCommentContainer(CellAt(view, row, 0));
    comment->SetAuthor(author);
    comment->SetText(u"note");
  }
  const std::vector<uint8_t> saved = Save(book);
  const std::string number = std::to_string(view->Index() + 1);
  const std::string comments = PartText(saved, "xl/comments" + number + ".xml");
  EXPECT_NE(comments.find("<authors><author>Ann Lee</author></authors>"), std::string::npos) << comments;
  EXPECT_EQ(comments.find(R"(authorId="1")"), std::string::npos);
  // Comments bring a vector drawing with them, but a sheet without other objects gets no ordinary
  // drawing part.
  EXPECT_NE(PartText(saved, "xl/drawings/vmlDrawing" + number + ".vml"), "<missing>");
  EXPECT_EQ(PartText(saved, "xl/drawings/drawing" + number + ".xml"), "<missing>");

  TdxSpreadSheet copy;
  Load(copy, saved);
  auto* reopened = static_cast<TdxSpreadSheetTableView*>(copy.GetSheetByName(u"C"));
  // The shared entry has a price: the second comment was given "ANN lee" and comes back with the
  // first one's spelling.
  EXPECT_EQ(Utf8(reopened->Containers().FindCommentContainer(1, 0)->Author()), "Ann Lee");
}

// Under a Russian desktop's C library locale the package holds what it holds under C: no decimal
// comma reaches the comments' shapes ("margin-left:59.25pt") or a drawing, and it reads back the
// same under either.
TEST(TdxSpreadSheetXLSXObjectsWriter, APackageWrittenUnderARussianLocaleIsTheOneWrittenUnderC) {
  // Runs once under each locale and must build the same book both times. The 2.5 puts a fraction
  // into the sheet, and the column of width 83 is the one that holds the comment.
  auto build = [](TdxSpreadSheet& ABook) {
    BuildObjectsSample(ABook);
    auto* view = static_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Notes"));
    view->CreateCell(0, 0)->SetAsFloat(2.5);
    view->Columns().CreateItem(1)->SetSize(83);
    TdxSpreadSheetCommentContainer* comment = view->Containers().AddCommentContainer(CellAt(view, 3, 1));
    comment->SetAuthor(u"Ann");
    comment->SetText(u"note");
  };
  // Maps part names to texts, so the order of the zip entries does not matter. Whatever changes
  // from save to save has to be erased here: a data bar, whose id is new each time, could not join
  // the sample without such a step.
  auto parts = [](const std::vector<uint8_t>& APackage) {
    std::map<std::string, std::string> result;
    platform::ZipReader reader(APackage);
    for (int32_t i = 0; i < reader.Count(); ++i)
      result[platform::ToUtf8(reader.Name(i))] = PartText(APackage, platform::ToUtf8(reader.Name(i)));
    result.erase("docProps/core.xml");  // the times of the save
    return result;
  };
  // This half has to run before the scope below is made, while the process still has its starting
  // locale. Its reopened book is the reference for the reading check at the end.
  TdxSpreadSheet plain;
  build(plain);
  const std::vector<uint8_t> underC = Save(plain);
  TdxSpreadSheet reopenedUnderC;
  Load(reopenedUnderC, underC);

  TdxProcessLocaleScope russian(kRussianProcessLocale);
  // If the locale could not be set, the test would compare two packages written under the same
  // locale and prove nothing, so it is skipped.
  if (!russian.Active())
    GTEST_SKIP() << "the locale ru_RU.UTF-8 is not installed (./build.sh deps generates it)";
  TdxSpreadSheet book;
  build(book);
  const std::vector<uint8_t> underRussian = Save(book);
  EXPECT_EQ(parts(underRussian), parts(underC));
  TdxSpreadSheet reopened;
  // Reading runs under the Russian locale too. A parser that followed the locale would stop at the
  // point in 2.5 and return 2.
  Load(reopened, underRussian);
  EXPECT_EQ(Describe(reopened), Describe(reopenedUnderC));
  EXPECT_EQ(
      DescribeObjects(*static_cast<TdxSpreadSheetTableView*>(reopened.GetSheetByName(u"Objects"))),
      DescribeObjects(*static_cast<TdxSpreadSheetTableView*>(reopenedUnderC.GetSheetByName(u"Objects"))));
}

}  // namespace
