#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/docx/VmlDestinations.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocxTestSupport.h"

namespace drawing_destinations_test {

using docxtest::kR;
using docxtest::kW;

const std::string kNamespaces =
    " xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR +
    "\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
    " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:w10=\"urn:schemas-microsoft-com:office:word\"";

// A picture of APixelsX x APixelsY pixels at 96 dpi: 15 twips a pixel.
std::vector<uint8_t> PngBytes(int32_t APixelsX, int32_t APixelsY) {
  return platform::EncodeBitmap(platform::Bitmap::Filled(APixelsX, APixelsY, 0xFF3366CCu),
                                platform::PictureKind::Png);
}

// A package whose main part holds ABody in one paragraph's run, with rId5 naming the picture.
std::vector<uint8_t> Docx(const std::string& ARunContent,
                          const std::vector<uint8_t>& APicture = PngBytes(96, 48),
                          const std::string& AImageTarget = "media/image1.png") {
  const std::string document = "<w:document" + kNamespaces + "><w:body><w:p><w:r><w:t>a</w:t></w:r><w:r>" +
                               ARunContent + "</w:r><w:r><w:t>b</w:t></w:r></w:p></w:body></w:document>";
  const std::string rels = docxtest::Relationships(docxtest::Relation("rId5", kR + "/image", AImageTarget));
  return docxtest::Package({{"_rels/.rels", docxtest::Relationships(docxtest::Relation(
                                                "rId1", kR + "/officeDocument", "word/document.xml"))},
                            {"word/document.xml", document},
                            {"word/_rels/document.xml.rels", rels},
                            {"word/" + AImageTarget, std::string(APicture.begin(), APicture.end())}});
}

std::string Graphic(const std::string& AShapeProperties = std::string()) {
  return "<a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
         "<pic:blipFill><a:blip r:embed=\"rId5\"/></pic:blipFill><pic:spPr>" +
         AShapeProperties + "</pic:spPr></pic:pic></a:graphicData></a:graphic>";
}

std::string Inline(const std::string& AExtent) {
  return "<w:drawing><wp:inline>" + AExtent + "<wp:docPr id=\"1\" name=\"P\"/>" + Graphic() +
         "</wp:inline></w:drawing>";
}

std::string Anchor(const std::string& AAttributes, const std::string& AContent,
                   const std::string& AGraphic = Graphic()) {
  return "<w:drawing><wp:anchor " + AAttributes + ">" + AContent + AGraphic + "</wp:anchor></w:drawing>";
}

class DrawingDestinationsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeOpenXmlFormat(); }

  void Load(const std::vector<uint8_t>& ABytes) {
    platform::MemoryStream stream(ABytes);
    LoadDocumentOpenXmlContent(FModel, stream);
  }
  TdxPieceTable& Main() { return static_cast<TdxPieceTable&>(*FModel.MainPieceTable()); }
  template <typename TRun>
  std::vector<TRun*> RunsOf(TdxPieceTable& APieceTable) {
    std::vector<TRun*> result;
    for (int32_t i = 0; i < APieceTable.Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TRun*>(APieceTable.Runs()->GetItem(i))) result.push_back(run);
    return result;
  }
  TdxFloatingObjectAnchorRun& OnlyAnchor() {
    const std::vector<TdxFloatingObjectAnchorRun*> anchors = RunsOf<TdxFloatingObjectAnchorRun>(Main());
    EXPECT_EQ(anchors.size(), 1u);
    if (anchors.empty()) throw std::runtime_error("no anchor");
    return *anchors.front();
  }
  String Text() { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }
  // What ADescribe says of the main text of what a save of the document reads back as.
  template <typename TDescribe>
  std::string ReopenedDescription(const TDescribe& ADescribe) {
    platform::MemoryStream saved;
    TdxOpenXmlExporter(&FModel, nullptr).Export(saved);
    saved.SetPosition(0);
    TdxDocumentModel reopened;
    LoadDocumentOpenXmlContent(reopened, saved);
    return ADescribe(static_cast<TdxPieceTable&>(*reopened.MainPieceTable()));
  }

  TdxDocumentModel FModel;
};

TEST_F(DrawingDestinationsTest, InlinePicturesAreScaledFromTheirExtent) {
  // 96 x 48 pixels are 1440 x 720 twips; 457200 EMU are half an inch.
  struct TCase {
    std::string Extent;
    float ScaleX, ScaleY;
  };
  for (const TCase& c : std::vector<TCase>{{"<wp:extent cx=\"457200\" cy=\"228600\"/>", 50, 50},
                                           {"<wp:extent cx=\"1828800\" cy=\"228600\"/>", 200, 50},
                                           {"", 100, 100},
                                           {"<wp:extent cx=\"0\" cy=\"457200\"/>", 100, 100}}) {
    TdxDocumentModel model;
    platform::MemoryStream stream(Docx(Inline(c.Extent)));
    LoadDocumentOpenXmlContent(model, stream);
    auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
    const std::vector<TdxInlinePictureRun*> pictures = RunsOf<TdxInlinePictureRun>(main);
    ASSERT_EQ(pictures.size(), 1u) << c.Extent;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), c.ScaleX) << c.Extent;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), c.ScaleY) << c.Extent;
    EXPECT_EQ(main.GetPlainText(0, 3).substr(0, 1), u"a");
  }
}

TEST_F(DrawingDestinationsTest, AnAnchoredPictureCarriesItsPlacementWrappingAndColours) {
  Load(Docx(Anchor(
      "distT=\"114300\" distB=\"0\" distL=\"12700\" distR=\"0\" relativeHeight=\"7\" behindDoc=\"1\" "
      "simplePos=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"",
      "<wp:simplePos x=\"99999\" y=\"99999\"/>"
      "<wp:positionH relativeFrom=\"column\"><wp:posOffset>-12700</wp:posOffset></wp:positionH>"
      "<wp:positionV relativeFrom=\"paragraph\"><wp:align>bottom</wp:align></wp:positionV>"
      "<wp:extent cx=\"914400\" cy=\"457200\"/><wp:wrapSquare wrapText=\"largest\"/>"
      "<wp:docPr id=\"3\" name=\"Logo\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
      "</wp:cNvGraphicFramePr>",
      Graphic("<a:xfrm rot=\"5400000\"/><a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"50000\"/>"
              "</a:srgbClr></a:solidFill><a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"accent1\">"
              "<a:alpha val=\"50000\"/></a:schemeClr></a:solidFill></a:ln>"))));
  EXPECT_EQ(Text(), String(u"a") + TdxFloatingObjectAnchorRun::AnchorMark + u"b");
  TdxFloatingObjectAnchorRun& anchor = OnlyAnchor();
  const TdxFloatingObjectProperties& p = *anchor.FloatingObjectProperties();
  EXPECT_EQ(p.TopDistance(), 180);
  EXPECT_EQ(p.LeftDistance(), 20);
  EXPECT_EQ(p.ZOrder(), 7);
  EXPECT_TRUE(p.IsBehindDoc());
  EXPECT_TRUE(p.AllowOverlap());
  EXPECT_TRUE(p.LayoutInTableCell());
  EXPECT_FALSE(p.Locked());
  EXPECT_TRUE(p.LockAspectRatio());
  EXPECT_EQ(p.Offset().X, -20);  // the simple position is off, so its element changes nothing
  EXPECT_EQ(p.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Column);
  EXPECT_EQ(p.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::None);
  EXPECT_EQ(p.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  EXPECT_EQ(p.VerticalPositionAlignment(), TdxRichEditShapeVerticalAlignment::Bottom);
  EXPECT_EQ(p.ActualSize(), (TSize{1440, 720}));
  EXPECT_EQ(p.TextWrapType(), TdxFloatingObjectTextWrapType::Square);
  EXPECT_EQ(p.TextWrapSide(), TdxFloatingObjectTextWrapSide::Largest);
  EXPECT_EQ(anchor.Name(), u"Logo");
  const TdxShape& shape = *anchor.Shape();
  EXPECT_EQ(shape.Rotation(), 5400000);
  EXPECT_EQ(shape.FillColor(), 0x80FF0000u);     // 127.5 rounds to 128
  EXPECT_EQ(shape.OutlineColor(), 0x7F4F81BDu);  // 127.5 truncated to 127
  EXPECT_EQ(shape.OutlineWidth(), 20);
  ASSERT_NE(dynamic_cast<TdxPictureFloatingObjectContent*>(anchor.Content()), nullptr);
}

TEST_F(DrawingDestinationsTest, SimplePositionAndTheOffice2010ExtensionsAreRead) {
  Load(Docx(
      Anchor("simplePos=\"1\"",
             "<wp:simplePos x=\"0\" y=\"0\"/>"
             "<wp:positionH relativeFrom=\"margin\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
             "<wp:extent cx=\"0\" cy=\"0\"/>"
             "<wp14:sizeRelH relativeFrom=\"margin\"><wp14:pctWidth>50000</wp14:pctWidth></wp14:sizeRelH>"
             "<wp14:sizeRelV relativeFrom=\"page\"/>")));
  const TdxFloatingObjectProperties& p = *OnlyAnchor().FloatingObjectProperties();
  EXPECT_EQ(p.Offset(), (TPoint{0, 0}));
  EXPECT_EQ(p.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Page);
  EXPECT_EQ(p.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::Left);
  EXPECT_EQ(p.VerticalPositionAlignment(), TdxRichEditShapeVerticalAlignment::Top);
  EXPECT_EQ(p.ActualSize(), (TSize{1440, 720}));  // a zero extent takes the picture's own size
  EXPECT_EQ(p.RelativeWidth().FWidth, 50000);
  EXPECT_EQ(p.RelativeWidth().FFrom, TdxFloatingObjectRelativeFromHorizontal::Margin);
  EXPECT_EQ(p.RelativeHeight().FHeight, 100000);

  TdxDocumentModel choice;
  platform::MemoryStream stream(Docx(Anchor(
      "",
      "<mc:AlternateContent><mc:Choice Requires=\"wp14\"><wp:positionH relativeFrom=\"character\">"
      "<wp14:pctPosHOffset>25000</wp14:pctPosHOffset></wp:positionH></mc:Choice><mc:Fallback>"
      "<wp:positionH relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionH></mc:Fallback>"
      "</mc:AlternateContent><wp:extent cx=\"1\" cy=\"1\"/>")));
  LoadDocumentOpenXmlContent(choice, stream);
  auto& main = static_cast<TdxPieceTable&>(*choice.MainPieceTable());
  const TdxFloatingObjectProperties& q =
      *RunsOf<TdxFloatingObjectAnchorRun>(main).at(0)->FloatingObjectProperties();
  EXPECT_EQ(q.PercentOffset().X, 25000);
  EXPECT_EQ(q.Offset().X, 0);
  EXPECT_EQ(q.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Character);
}

TEST_F(DrawingDestinationsTest, ATextBoxReadsItsOwnStoryAndBodyProperties) {
  const std::string textBox =
      "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:noFill/></wps:spPr><wps:txbx><w:txbxContent>"
      "<w:p><w:r><w:t>inside</w:t></w:r></w:p><w:p><w:r><w:t>box</w:t></w:r></w:p></w:txbxContent></wps:txbx>"
      "<wps:bodyPr lIns=\"91440\" tIns=\"45720\" anchor=\"ctr\" wrap=\"none\"><a:spAutoFit/></wps:bodyPr>"
      "</wps:wsp></a:graphicData></a:graphic>";
  Load(Docx(Anchor("", "<wp:extent cx=\"0\" cy=\"0\"/>", textBox)));
  TdxFloatingObjectAnchorRun& anchor = OnlyAnchor();
  EXPECT_EQ(anchor.FloatingObjectProperties()->ActualSize(), (TSize{1, 1}));
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor.Content());
  ASSERT_NE(content, nullptr);
  TdxPieceTable& story = *content->TextBox()->PieceTable();
  EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), u"inside\rbox");
  const TdxTextBoxProperties& box = *content->TextBoxProperties();
  EXPECT_EQ(box.LeftMargin(), 144);
  EXPECT_EQ(box.TopMargin(), 72);
  EXPECT_EQ(box.VerticalAlignment(), TdxVerticalAlignment::Center);
  EXPECT_FALSE(box.WrapText());
  EXPECT_TRUE(box.ResizeShapeToFitText());
  // The main text is untouched by the story read in between.
  EXPECT_EQ(Text(), String(u"a") + TdxFloatingObjectAnchorRun::AnchorMark + u"b");
}

TEST_F(DrawingDestinationsTest, WhatCannotBeShownIsDroppedOrFallsBack) {
  // A chart (no picture, no text box) inside an inline drawing disappears.
  Load(
      Docx("<w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"1\"/><a:graphic><a:graphicData><c:chart "
           "xmlns:c=\"urn:chart\"/></a:graphicData></a:graphic></wp:inline></w:drawing>"));
  EXPECT_EQ(Text(), u"ab");
  // A picture part that is no picture leaves the text as it was.
  TdxDocumentModel broken;
  platform::MemoryStream brokenStream(Docx(Inline(""), std::vector<uint8_t>{'n', 'o', 't'}));
  LoadDocumentOpenXmlContent(broken, brokenStream);
  auto& brokenMain = static_cast<TdxPieceTable&>(*broken.MainPieceTable());
  EXPECT_EQ(brokenMain.GetPlainText(0, brokenMain.DocumentEndLogPosition()), u"ab");
  // Without floating objects an anchored picture is inline, scaled from its extent; without inline
  // pictures as well, a space stands in its place.
  const std::vector<uint8_t> anchored = Docx(Anchor("", "<wp:extent cx=\"457200\" cy=\"457200\"/>"));
  TdxDocumentModel inlined;
  inlined.DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Disabled);
  platform::MemoryStream inlinedStream(anchored);
  LoadDocumentOpenXmlContent(inlined, inlinedStream);
  auto& inlinedMain = static_cast<TdxPieceTable&>(*inlined.MainPieceTable());
  const std::vector<TdxInlinePictureRun*> pictures = RunsOf<TdxInlinePictureRun>(inlinedMain);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), 50);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), 100);
  TdxDocumentModel spaced;
  spaced.DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Disabled);
  spaced.DocumentCapabilities()->SetInlinePictures(TdxDocumentCapability::Disabled);
  platform::MemoryStream spacedStream(anchored);
  LoadDocumentOpenXmlContent(spaced, spacedStream);
  auto& spacedMain = static_cast<TdxPieceTable&>(*spaced.MainPieceTable());
  EXPECT_EQ(spacedMain.GetPlainText(0, spacedMain.DocumentEndLogPosition()), u"a b");
}

TEST_F(DrawingDestinationsTest, AnOnOffValueOutsideItsWordsFailsTheFile) {
  TdxDocumentModel model;
  platform::MemoryStream stream(Docx(Anchor("behindDoc=\"maybe\"", "<wp:extent cx=\"1\" cy=\"1\"/>")));
  EXPECT_THROW(LoadDocumentOpenXmlContent(model, stream), EdxRichEditException);
}

// --- VML ----------------------------------------------------------------------------------------

std::string VmlPicture(const std::string& AStyle, const std::string& AExtra = std::string()) {
  return "<w:pict><v:shape id=\"_x0000_i1025\" style=\"" + AStyle + "\"" + AExtra +
         "><v:imagedata r:id=\"rId5\"/></v:shape></w:pict>";
}

TEST_F(DrawingDestinationsTest, VmlPicturesAreScaledFromTheirStyle) {
  // 192 x 96 pixels are 2 x 1 inches.
  struct TCase {
    std::string Style;
    float Scale;
  };
  for (const TCase& c :
       std::vector<TCase>{{"width:72pt;height:36pt", 50}, {"", 100}, {"width:288pt;height:144pt", 200}}) {
    TdxDocumentModel model;
    platform::MemoryStream stream(Docx(VmlPicture(c.Style), PngBytes(192, 96)));
    LoadDocumentOpenXmlContent(model, stream);
    auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
    const std::vector<TdxInlinePictureRun*> pictures = RunsOf<TdxInlinePictureRun>(main);
    ASSERT_EQ(pictures.size(), 1u) << c.Style;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), c.Scale) << c.Style;
    EXPECT_FLOAT_EQ(pictures[0]->ScaleY(), c.Scale) << c.Style;
  }
}

TEST_F(DrawingDestinationsTest, AnAbsoluteVmlPictureFloatsWithItsStyle) {
  Load(Docx(VmlPicture("position:absolute;margin-left:9pt;margin-top:18pt;width:72pt;height:36pt;z-index:5;"
                       "mso-position-horizontal-relative:page;rotation:5898240fd;mso-width-percent:400;"
                       "mso-width-relative:margin",
                       " o:allowincell=\"f\" fillcolor=\"#000000\" strokeweight=\"1pt\"") +
                "",
            PngBytes(192, 96)));
  TdxFloatingObjectAnchorRun& anchor = OnlyAnchor();
  const TdxFloatingObjectProperties& p = *anchor.FloatingObjectProperties();
  EXPECT_EQ(p.ActualSize(), (TSize{1440, 720}));
  EXPECT_EQ(p.Offset(), (TPoint{180, 360}));
  EXPECT_EQ(p.ZOrder(), 5);
  EXPECT_EQ(p.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Page);
  EXPECT_EQ(p.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  EXPECT_EQ(p.LeftDistance(), 180);
  EXPECT_EQ(p.TopDistance(), 0);
  EXPECT_FALSE(p.LayoutInTableCell());
  EXPECT_EQ(p.RelativeWidth().FWidth, 40000);
  EXPECT_EQ(p.RelativeWidth().FFrom, TdxFloatingObjectRelativeFromHorizontal::Margin);
  EXPECT_EQ(anchor.Shape()->Rotation(), 5400000);
  EXPECT_EQ(anchor.Shape()->FillColor(), 0xFF000000u);  // black written out stays black
  EXPECT_EQ(anchor.Shape()->OutlineWidth(), 20);
  EXPECT_EQ(anchor.Name(), u"_x0000_i1025");
}

TEST_F(DrawingDestinationsTest, AVmlTextBoxFloatsWithItsInsetAndOutline) {
  Load(
      Docx("<w:pict><v:shape style=\"position:absolute;width:100pt;height:50pt;v-text-anchor:middle;"
           "mso-wrap-style:none\"><v:textbox inset=\"0.1in,0.05in,0.1in,0.05in\"><w:txbxContent><w:p><w:r>"
           "<w:t>note</w:t></w:r></w:p></w:txbxContent></v:textbox><w10:wrap type=\"square\" side=\"left\"/>"
           "<o:lock aspectratio=\"t\"/><w10:anchorlock/></v:shape></w:pict>"));
  TdxFloatingObjectAnchorRun& anchor = OnlyAnchor();
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor.Content());
  ASSERT_NE(content, nullptr);
  TdxPieceTable& story = *content->TextBox()->PieceTable();
  EXPECT_EQ(story.GetPlainText(0, story.DocumentEndLogPosition()), u"note");
  const TdxTextBoxProperties& box = *content->TextBoxProperties();
  EXPECT_EQ(box.LeftMargin(), 144);
  EXPECT_EQ(box.TopMargin(), 72);
  EXPECT_EQ(box.RightMargin(), 144);
  EXPECT_EQ(box.BottomMargin(), 72);
  EXPECT_EQ(box.VerticalAlignment(), TdxVerticalAlignment::Center);
  EXPECT_TRUE(box.UseWrapText());
  EXPECT_FALSE(box.WrapText());
  const TdxFloatingObjectProperties& p = *anchor.FloatingObjectProperties();
  EXPECT_EQ(p.ActualSize(), (TSize{2000, 1000}));
  EXPECT_EQ(p.TextWrapType(), TdxFloatingObjectTextWrapType::Square);
  EXPECT_EQ(p.TextWrapSide(), TdxFloatingObjectTextWrapSide::Left);
  EXPECT_TRUE(p.LockAspectRatio());
  EXPECT_TRUE(p.Locked());
  EXPECT_EQ(anchor.Shape()->OutlineColor(), 0xFF000000u);  // opaque black, 0.75 pt
  EXPECT_EQ(anchor.Shape()->OutlineWidth(), 15);
  EXPECT_EQ(anchor.Shape()->FillColor(), 0xFFFFFFFFu);  // a missing fill colour is white
}

TEST_F(DrawingDestinationsTest, AVmlValueOutOfRangeDropsOnlyThatValue) {
  Load(Docx(VmlPicture("position:absolute;margin-left:99999pt;margin-top:18pt;width:72zz;height:36pt"),
            PngBytes(192, 96)));
  const TdxFloatingObjectProperties& p = *OnlyAnchor().FloatingObjectProperties();
  EXPECT_EQ(p.Offset(), (TPoint{0, 360}));
  EXPECT_EQ(p.ActualSize(), (TSize{2880, 720}));  // the width stays the picture's own
}

TEST_F(DrawingDestinationsTest, HostileDrawingsFailCleanlyOrReadInBoundedTime) {
  // A style of a megabyte is read declaration by declaration.
  std::string style;
  while (style.size() < (1u << 20)) style += "width:72pt;height:36pt;";
  Load(Docx(VmlPicture(style), PngBytes(192, 96)));
  const std::vector<TdxInlinePictureRun*> pictures = RunsOf<TdxInlinePictureRun>(Main());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FLOAT_EQ(pictures[0]->ScaleX(), 50);
  // Text boxes nested ten thousand deep are refused as malformed; the document stays as it was.
  std::string nested;
  for (int i = 0; i < 10000; ++i) nested += "<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent>";
  for (int i = 0; i < 10000; ++i) nested += "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
  const String before = Text();
  EXPECT_THROW(Load(Docx(nested)), EdxRichEditException);
  EXPECT_EQ(Text(), before);
}

TEST_F(DrawingDestinationsTest, HostileGroupsReadBoundedMembersInRange) {
  const auto group = [](const std::string& AGroupBox, const std::string& AMembers) {
    return "<w:drawing><wp:anchor><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData><wpg:wgp>"
           "<wpg:grpSpPr><a:xfrm>" +
           AGroupBox + "</a:xfrm></wpg:grpSpPr>" + AMembers +
           "</wpg:wgp></a:graphicData></a:graphic></wp:anchor></w:drawing>";
  };
  const auto shape = [](const std::string& ABox) {
    return "<wps:wsp><wps:spPr><a:xfrm>" + ABox + "</a:xfrm></wps:spPr><wps:bodyPr/></wps:wsp>";
  };
  // Scales and places past every range: the member is kept, its size and place held in range.
  Load(Docx(group(
      "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"9223372036854775807\" cy=\"-5\"/>"
      "<a:chOff x=\"-9223372036854775807\" y=\"nonsense\"/><a:chExt cx=\"1\" cy=\"1\"/>",
      shape("<a:off x=\"9223372036854775807\" y=\"1\"/><a:ext cx=\"9223372036854775807\" cy=\"1\"/>"))));
  {
    const TdxFloatingObjectProperties& p = *OnlyAnchor().FloatingObjectProperties();
    EXPECT_GE(p.ActualSize().cx, 1);
    EXPECT_GE(p.ActualSize().cy, 1);
    EXPECT_EQ(p.ActualSize().cy, 1) << "a negative group size scales nothing";
  }
  // More members than a group reads: the rest are dropped.
  std::string many;
  for (int i = 0; i < 10050; ++i) many += shape("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/>");
  TdxDocumentModel crowded;
  platform::MemoryStream crowdedStream(Docx(group("", many)));
  LoadDocumentOpenXmlContent(crowded, crowdedStream);
  EXPECT_EQ(RunsOf<TdxFloatingObjectAnchorRun>(static_cast<TdxPieceTable&>(*crowded.MainPieceTable())).size(),
            10000u);
}

TEST(InlinePictureCssParser, PercentsAndInsetsFollowTheirSpellings) {
  struct TCase {
    const char16_t* Text;
    int32_t Percent;
  };
  for (const TCase& c :
       std::vector<TCase>{{u"400", 40000}, {u"40%", 40000}, {u" 12.5% ", 12500}, {u"x", 100000}})
    EXPECT_EQ(TdxInlinePictureCssParser::ParsePercent(c.Text), c.Percent) << platform::ToUtf8(c.Text);
}

TEST_F(DrawingDestinationsTest, PicturesAndTextBoxesSurviveASaveAndReopen) {
  // Build through the reader, write with the writer, read again: equal placements and content.
  Load(Docx(
      "<w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"228600\"/><wp:docPr id=\"1\" name=\"P\"/>" +
      Graphic() + "</wp:inline></w:drawing></w:r><w:r>" +
      Anchor("distT=\"114300\" relativeHeight=\"3\"",
             "<wp:positionH relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
             "<wp:positionV relativeFrom=\"margin\"><wp:align>center</wp:align></wp:positionV>"
             "<wp:extent cx=\"914400\" cy=\"457200\"/><wp:wrapTight wrapText=\"right\"/>") +
      "</w:r><w:r>" +
      Anchor("", "<wp:extent cx=\"1270000\" cy=\"635000\"/><wp:wrapTopAndBottom/>",
             "<a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>boxed</w:t>"
             "</w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr lIns=\"91440\"/></wps:wsp></a:graphicData>"
             "</a:graphic>")));
  const auto describe = [&](TdxPieceTable& AMain) {
    std::string result;
    for (TdxInlinePictureRun* run : RunsOf<TdxInlinePictureRun>(AMain))
      result += "inline " + std::to_string(run->ScaleX()) + "x" + std::to_string(run->ScaleY()) + ";";
    for (TdxFloatingObjectAnchorRun* run : RunsOf<TdxFloatingObjectAnchorRun>(AMain)) {
      const TdxFloatingObjectProperties& p = *run->FloatingObjectProperties();
      result += "float " + std::to_string(p.ActualSize().cx) + "x" + std::to_string(p.ActualSize().cy) +
                " at " + std::to_string(p.Offset().X) + "," + std::to_string(p.Offset().Y) + " h" +
                std::to_string(static_cast<int>(p.HorizontalPositionType())) + " v" +
                std::to_string(static_cast<int>(p.VerticalPositionType())) + " va" +
                std::to_string(static_cast<int>(p.VerticalPositionAlignment())) + " wrap" +
                std::to_string(static_cast<int>(p.TextWrapType())) + "/" +
                std::to_string(static_cast<int>(p.TextWrapSide())) + " top" +
                std::to_string(p.TopDistance()) + " z" + std::to_string(p.ZOrder());
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content())) {
        TdxPieceTable& story = *box->TextBox()->PieceTable();
        result += " text " + platform::ToUtf8(story.GetPlainText(0, story.DocumentEndLogPosition())) +
                  " left" + std::to_string(box->TextBoxProperties()->LeftMargin());
      }
      result += ";";
    }
    return result;
  };
  const std::string before = describe(Main());
  ASSERT_EQ(RunsOf<TdxFloatingObjectAnchorRun>(Main()).size(), 2u) << before;
  EXPECT_EQ(ReopenedDescription(describe), before);
}

// The wp:docPr elements of a saved main part: each drawing's name and description, in order.
std::string SavedDocPrs(const std::vector<uint8_t>& APackage, std::string* ADocument = nullptr) {
  const std::vector<uint8_t> part = platform::ZipReader(APackage).Extract(u"word/document.xml");
  const std::string xml(part.begin(), part.end());
  if (ADocument != nullptr) *ADocument = xml;
  std::string result;
  for (size_t at = xml.find("<wp:docPr "); at != std::string::npos; at = xml.find("<wp:docPr ", at + 1))
    result += xml.substr(at, xml.find("/>", at) + 2 - at) + ";";
  return result;
}

// A picture in the line, a floating one, a text box and a drawn shape, each with a name and a
// description: the document keeps both for each, a save writes them back, and an object deleted
// and brought back by undo (after a redo of the deletion too) is saved exactly as before.
TEST_F(DrawingDestinationsTest, NamesAndDescriptionsOfDrawingsSurviveASaveAndADeletionUndone) {
  const std::string floating =
      Anchor("distT=\"0\" relativeHeight=\"3\"",
             "<wp:positionH relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
             "<wp:positionV relativeFrom=\"page\"><wp:posOffset>635000</wp:posOffset></wp:positionV>"
             "<wp:extent cx=\"914400\" cy=\"457200\"/><wp:wrapNone/>"
             "<wp:docPr id=\"2\" name=\"Фото\" descr=\"photo.jpg\"/>");
  const std::string textBox =
      "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/>"
      "<wp:docPr id=\"3\" name=\"Врезка\" descr=\"note\"/>"
      "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr><wps:txbx>"
      "<w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr/>"
      "</wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing>";
  const std::string shape =
      "<w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"457200\"/>"
      "<wp:docPr id=\"4\" name=\"Овал\" descr=\"circle\"/>"
      "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:prstGeom prst=\"ellipse\"/></wps:spPr><wps:bodyPr/>"
      "</wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing>";
  Load(
      Docx("<w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"228600\"/>"
           "<wp:docPr id=\"1\" name=\"Логотип\" descr=\"logo.png\"/>" +
           Graphic() + "</wp:inline></w:drawing></w:r><w:r>" + floating + "</w:r><w:r>" + textBox +
           "</w:r><w:r>" + shape));
  const std::vector<TdxInlinePictureRun*> pictures = RunsOf<TdxInlinePictureRun>(Main());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(platform::ToUtf8(pictures[0]->Name()), "Логотип");
  EXPECT_EQ(platform::ToUtf8(pictures[0]->Description()), "logo.png");
  std::string named;
  for (TdxFloatingObjectAnchorRun* run : RunsOf<TdxFloatingObjectAnchorRun>(Main()))
    named += platform::ToUtf8(run->Name()) + "/" + platform::ToUtf8(run->Description()) + ";";
  EXPECT_EQ(named, "Фото/photo.jpg;Врезка/note;Овал/circle;");

  const auto save = [&] {
    platform::MemoryStream saved;
    TdxOpenXmlExporter(&FModel, nullptr).Export(saved);
    return saved.Data();
  };
  std::string document;
  const std::string docPrs = SavedDocPrs(save(), &document);
  for (const char* object : {"Логотип\" descr=\"logo.png\"", "Фото\" descr=\"photo.jpg\"",
                             "Врезка\" descr=\"note\"", "Овал\" descr=\"circle\""})
    EXPECT_NE(docPrs.find(std::string("name=\"") + object), std::string::npos) << object << " in " << docPrs;
  // "a", then the four objects, each a character of its own.
  for (int32_t at = 1; at <= 4; ++at) {
    SCOPED_TRACE(at);
    Main().DeleteContent(at, 1, false);
    ASSERT_EQ(RunsOf<TdxInlinePictureRun>(Main()).size() + RunsOf<TdxFloatingObjectAnchorRun>(Main()).size(),
              3u);
    FModel.Undo();
    std::string again;
    EXPECT_EQ(SavedDocPrs(save(), &again), docPrs);
    EXPECT_EQ(again, document) << "the object deleted and brought back is saved otherwise";
    // The deletion redone and undone again: the same once more.
    FModel.Redo();
    FModel.Undo();
    EXPECT_EQ(SavedDocPrs(save(), &again), docPrs) << "after a redo";
    EXPECT_EQ(again, document) << "after a redo";
  }
}

TEST_F(DrawingDestinationsTest, ATextBoxOrShapeInALineKeepsItsTextAndGoesBackIntoTheLine) {
  const std::string textBox =
      "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><wp:docPr id=\"1\" name=\"T\"/>"
      "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr><wps:txbx>"
      "<w:txbxContent><w:p><w:r><w:t>in the line</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr/>"
      "</wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing>";
  const std::string shape =
      "<w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"457200\"/><wp:docPr id=\"2\" name=\"S\"/>"
      "<a:graphic><a:graphicData><wps:wsp><wps:spPr><a:prstGeom prst=\"ellipse\"/></wps:spPr><wps:bodyPr/>"
      "</wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing>";
  Load(Docx(textBox + "</w:r><w:r>" + shape));
  const auto describe = [&](TdxPieceTable& AMain) {
    std::string result;
    for (TdxFloatingObjectAnchorRun* run : RunsOf<TdxFloatingObjectAnchorRun>(AMain)) {
      const TdxFloatingObjectProperties& p = *run->FloatingObjectProperties();
      result += std::to_string(p.ActualSize().cx) + "x" + std::to_string(p.ActualSize().cy) + " h" +
                std::to_string(static_cast<int>(p.HorizontalPositionType())) + " v" +
                std::to_string(static_cast<int>(p.VerticalPositionType())) + " wrap" +
                std::to_string(static_cast<int>(p.TextWrapType())) + (p.PseudoInline() ? " in line" : "");
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content())) {
        TdxPieceTable& story = *box->TextBox()->PieceTable();
        result += " text " + platform::ToUtf8(story.GetPlainText(0, story.DocumentEndLogPosition()));
      }
      result += ";";
    }
    return result;
  };
  const std::string inLine =
      " h" + std::to_string(static_cast<int>(TdxRichEditShapeRelativeHorizontalPosition::Character)) + " v" +
      std::to_string(static_cast<int>(TdxRichEditShapeRelativeVerticalPosition::Line)) + " wrap" +
      std::to_string(static_cast<int>(TdxFloatingObjectTextWrapType::TopAndBottom)) + " in line";
  const std::string before = describe(Main());
  EXPECT_EQ(before, "1440x720" + inLine + " text in the line;720x720" + inLine + ";");
  EXPECT_EQ(Text(), String(u"a") + TdxFloatingObjectAnchorRun::AnchorMark +
                        TdxFloatingObjectAnchorRun::AnchorMark + u"b");

  // Saved, both go back into the line and read back the same; moved, the text box floats.
  const auto save = [](TdxDocumentModel& AModel, platform::MemoryStream& ATarget) {
    TdxOpenXmlExporter(&AModel, nullptr).Export(ATarget);
    const std::vector<uint8_t> part = platform::ZipReader(ATarget.Data()).Extract(u"word/document.xml");
    return std::string(part.begin(), part.end());
  };
  platform::MemoryStream saved;
  const std::string document = save(FModel, saved);
  size_t inlines = 0;
  for (size_t at = document.find("<wp:inline"); at != std::string::npos;
       at = document.find("<wp:inline", at + 1))
    ++inlines;
  EXPECT_EQ(inlines, 2u);
  EXPECT_EQ(document.find("<wp:anchor"), std::string::npos);
  saved.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, saved);
  EXPECT_EQ(describe(static_cast<TdxPieceTable&>(*reopened.MainPieceTable())), before);

  RunsOf<TdxFloatingObjectAnchorRun>(Main()).front()->FloatingObjectProperties()->SetOffset(TPoint{0, 100});
  platform::MemoryStream movedStream;
  const std::string moved = save(FModel, movedStream);
  EXPECT_NE(moved.find("<wp:anchor"), std::string::npos);
  EXPECT_NE(moved.find("<wp:inline"), std::string::npos);
}

TEST_F(DrawingDestinationsTest, AGroupsShapesFloatWhereTheGroupPlacedThem) {
  // The outer group halves its members' boxes; the inner one doubles its own. The VML fallback
  // is not read beside the group.
  const auto transform = [](const std::string& AOff, const std::string& AExt, const std::string& AChild) {
    return "<a:xfrm><a:off " + AOff + "/><a:ext " + AExt + "/>" + AChild + "</a:xfrm>";
  };
  const std::string group =
      "<mc:AlternateContent><mc:Choice Requires=\"wpg\"><w:drawing><wp:anchor>"
      "<wp:positionH relativeFrom=\"column\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
      "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
      "<wp:extent cx=\"1828800\" cy=\"914400\"/><wp:wrapSquare wrapText=\"bothSides\"/>"
      "<wp:docPr id=\"1\" name=\"G\"/><a:graphic><a:graphicData><wpg:wgp><wpg:grpSpPr>" +
      transform("x=\"0\" y=\"0\"", "cx=\"1828800\" cy=\"914400\"",
                "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"3657600\" cy=\"1828800\"/>") +
      "</wpg:grpSpPr><wps:wsp><wps:spPr>" + transform("x=\"0\" y=\"0\"", "cx=\"1828800\" cy=\"914400\"", "") +
      "<a:prstGeom "
      "prst=\"rect\"/></wps:spPr><wps:txbx><w:txbxContent><w:p><w:r><w:t>grouped</w:t></w:r></w:p>"
      "</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp><wpg:grpSp><wpg:grpSpPr>" +
      transform("x=\"1828800\" y=\"0\"", "cx=\"1828800\" cy=\"1828800\"",
                "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"914400\" cy=\"914400\"/>") +
      "</wpg:grpSpPr><wps:wsp><wps:spPr>" +
      transform("x=\"457200\" y=\"457200\"", "cx=\"457200\" cy=\"457200\"", "") +
      "<a:prstGeom prst=\"ellipse\"/></wps:spPr><wps:bodyPr/></wps:wsp></wpg:grpSp></wpg:wgp></a:graphicData>"
      "</a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:group><v:shape>"
      "<v:textbox><w:txbxContent><w:p><w:r><w:t>fallback</w:t></w:r></w:p></w:txbxContent></v:textbox>"
      "</v:shape></v:group></w:pict></mc:Fallback></mc:AlternateContent>";
  Load(Docx(group));
  const auto describe = [&](TdxPieceTable& AMain) {
    std::string result;
    for (TdxFloatingObjectAnchorRun* run : RunsOf<TdxFloatingObjectAnchorRun>(AMain)) {
      const TdxFloatingObjectProperties& p = *run->FloatingObjectProperties();
      result += std::to_string(p.Offset().X) + "," + std::to_string(p.Offset().Y) + " " +
                std::to_string(p.ActualSize().cx) + "x" + std::to_string(p.ActualSize().cy) +
                (p.TextWrapType() == TdxFloatingObjectTextWrapType::Square ? " square" : " other") +
                (run->Shape()->Geometry() == TdxShapeGeometryType::Ellipse ? " ellipse" : "");
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content())) {
        TdxPieceTable& story = *box->TextBox()->PieceTable();
        result += " text " + platform::ToUtf8(story.GetPlainText(0, story.DocumentEndLogPosition()));
      }
      result += ";";
    }
    return result;
  };
  const std::string before = describe(Main());
  EXPECT_EQ(before, "1000,0 1440x720 square text grouped;3160,720 720x720 square ellipse;");
  EXPECT_EQ(Text(), String(u"a") + TdxFloatingObjectAnchorRun::AnchorMark +
                        TdxFloatingObjectAnchorRun::AnchorMark + u"b");

  EXPECT_EQ(ReopenedDescription(describe), before);
}

}  // namespace drawing_destinations_test
