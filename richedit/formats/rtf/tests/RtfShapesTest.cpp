/*
 * Checks how RTF shapes become floating pictures, text boxes, inline pictures or the page
 * background, and how the model writes them back. Reading tests put shape keywords and name/value
 * properties into a small document and inspect the anchor runs of its main text. Writing tests
 * build objects through the model, then search the exported RTF or load it into a second model and
 * compare the two. The remaining tests feed deep nesting, extreme numbers and files cut short,
 * where a load must finish or fail with a known error and keep the old document.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/InputCuts.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfShapeDestination.h"
#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// A one-colour picture in the given file format. The resolution goes in before encoding because it
// decides the physical size: 30 pixels at 96 dots per inch are 450 twips.
std::vector<uint8_t> PictureBytes(int32_t AWidth, int32_t AHeight, platform::PictureKind AKind,
                                  double ADpi = 96) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, 0xFF3366CCu);
  bitmap.DpiX = bitmap.DpiY = ADpi;
  return platform::EncodeBitmap(bitmap, AKind);
}

std::string PngPict() {
  return "{\\pict\\pngblip " + Hex(PictureBytes(4, 2, platform::PictureKind::Png)) + "}";
}

class RtfShapesTest : public TdxRtfRoundTripTest {
 protected:
  using TdxRtfRoundTripTest::Load;
  // Wraps a document body into a whole RTF file for FModel. Declaring this overload would hide the
  // base class's Load, which takes a model and a complete file, so the using declaration above
  // brings that one back.
  void Load(const std::string& ABody) { Load(FModel, "{\\rtf1 " + ABody + "}"); }
  // Looks through the main text alone. Shapes read inside a text box belong to that box's own
  // piece table and are not counted here.
  static std::vector<TdxFloatingObjectAnchorRun*> Anchors(TdxDocumentModel& AModel) {
    return GetFloatingObjectAnchorRuns(*AModel.MainPieceTable());
  }
  std::vector<TdxFloatingObjectAnchorRun*> Anchors() { return Anchors(FModel); }
  static std::vector<TdxInlinePictureRun*> Pictures(TdxSimplePieceTable& ATable) {
    std::vector<TdxInlinePictureRun*> result;
    for (int32_t i = 0; i < ATable.Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TdxInlinePictureRun*>(ATable.Runs()->GetItem(i))) result.push_back(run);
    return result;
  }
  static std::string Text(TdxSimplePieceTable& ATable) {
    // An anchor run appears in plain text as "\b" and an inline picture as nothing, which the
    // expected strings below rely on.
    return platform::ToUtf8(ATable.GetPlainText(0, ATable.DocumentEndLogPosition()));
  }
  static TdxTextBoxFloatingObjectContent* TextBox(TdxFloatingObjectAnchorRun* ARun) {
    return dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun->Content());
  }
  // A floating picture anchored at the end of the main text.
  static TdxFloatingObjectAnchorRun* AddPicture(TdxDocumentModel& AModel,
                                                const std::vector<uint8_t>& ABytes) {
    auto& table = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
    TdxFloatingObjectAnchorRun* anchor = table.InsertFloatingObjectAnchor(table.DocumentEndLogPosition());
    std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(ABytes);
    EXPECT_NE(image, nullptr);
    auto content = std::make_unique<TdxPictureFloatingObjectContent>(anchor, *image);
    content->SetOriginalSize(image->SizeInTwips());
    anchor->SetContent(std::move(content));
    // The same size is given as original and actual, so the picture starts unscaled.
    anchor->SetActualSize(image->SizeInTwips());
    return anchor;
  }
  static TdxFloatingObjectAnchorRun* AddTextBox(TdxDocumentModel& AModel, const String& AText) {
    auto& table = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
    TdxFloatingObjectAnchorRun* anchor = table.InsertFloatingObjectAnchor(table.DocumentEndLogPosition());
    auto part = std::make_unique<TdxTextBoxContentType>(&AModel);
    // The text goes in while the part is still held here; the move below leaves this pointer empty
    // and hands the part to the content object.
    part->PieceTable()->InsertText(0, AText);
    anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(part)));
    anchor->SetActualSize(TSize{2000, 1000});
    return anchor;
  }

  TdxDocumentModel FModel;
};

TEST_F(RtfShapesTest, AFloatingPictureTakesItsPlacementFromKeywordsAndProperties) {
  // The "shprslt" group is the fallback for readers without shape support. Its one-byte picture is
  // not valid, so reading it would show up as a failure or a second object.
  Load(
      "a{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1100\\shpbottom700\\shpwr2\\shpwrk1\\shpz3"
      "\\shpbxpage\\shpbypara\\shplockanchor" +
      Property("pib", PngPict()) + Property("wzName", "Picture 1") + Property("posh", "2") +
      Property("posrelv", "3") + Property("dyWrapDistTop", "63500") + Property("fLine", "0") +
      Property("fillColor", "255") + Property("pctHoriz", "50") + Property("fHidden", "1") +
      "}{\\shprslt{\\pict\\pngblip 00}}}b");
  EXPECT_EQ(Text(*FModel.MainPieceTable()), "a\bb");
  ASSERT_EQ(Anchors().size(), 1u);
  TdxFloatingObjectAnchorRun& anchor = *Anchors()[0];
  const TdxFloatingObjectProperties& floating = *anchor.FloatingObjectProperties();
  ASSERT_NE(anchor.PictureContent(), nullptr);
  EXPECT_EQ(anchor.PictureContent()->Image()->SizeInPixels(), (TSize{4, 2}));
  EXPECT_EQ(floating.Offset(), (TPoint{100, 200}));
  // Right minus left and bottom minus top: 1100 - 100 and 700 - 200.
  EXPECT_EQ(floating.ActualSize(), (TSize{1000, 500}));
  EXPECT_EQ(floating.TextWrapType(), TdxFloatingObjectTextWrapType::Square);
  EXPECT_EQ(floating.TextWrapSide(), TdxFloatingObjectTextWrapSide::Left);
  EXPECT_EQ(floating.ZOrder(), 3);
  EXPECT_TRUE(floating.Locked());
  EXPECT_TRUE(floating.Hidden());
  // The file gives no "posrelh", so the page named by "shpbxpage" stays; "posh" 2 then centres the
  // shape on it.
  EXPECT_EQ(floating.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Page);
  EXPECT_EQ(floating.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::Center);
  // "posrelv" 3 is a line; it overrides the paragraph of "shpbypara".
  EXPECT_EQ(floating.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Line);
  EXPECT_EQ(floating.LeftDistance(), 180);  // 114305 EMU when the file gives none
  // 63500 EMU / 635 per twip.
  EXPECT_EQ(floating.TopDistance(), 100);
  // The 50 in the file is held as 5000, a factor of 100. The file names no reference for the
  // width, and the page is taken.
  EXPECT_EQ(floating.RelativeWidth(),
            TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::Page, 5000));
  EXPECT_EQ(anchor.Name(), u"Picture 1");
  EXPECT_FALSE(anchor.Shape()->UseOutlineWidth());
  EXPECT_EQ(anchor.Shape()->FillColor(), 0xFFFF0000u);  // the file's 0x0000FF is red
}

TEST_F(RtfShapesTest, ATurnedShapeSwapsItsSidesAroundItsCentre) {
  struct Case {
    int64_t Rotation;
    bool Swapped;
  };
  // The file counts angles in 65536ths of a degree.
  constexpr int64_t degree = 65536;
  // Sides swap from 45 up to but not including 135 degrees, and again from 225. Angles are first
  // brought into one turn: -90 counts as 270 and 450 as 90. INT32_MAX is just under 32768 degrees,
  // which leaves just under 8 after 91 full turns, so nothing is swapped.
  const std::vector<Case> cases = {{0, false},           {45 * degree - 1, false}, {45 * degree, true},
                                   {90 * degree, true},  {135 * degree, false},    {225 * degree, true},
                                   {-90 * degree, true}, {450 * degree, true},     {INT32_MAX, false}};
  for (const Case& c : cases) EXPECT_EQ(RtfShapeUtils::ShouldSwapSize(c.Rotation), c.Swapped) << c.Rotation;

  // 5898240 is 90 * 65536, a quarter turn.
  Load("{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1100\\shpbottom700" +
       Property("rotation", "5898240") + Property("pib", PngPict()) + "}}");
  ASSERT_EQ(Anchors().size(), 1u);
  const TdxFloatingObjectProperties& floating = *Anchors()[0]->FloatingObjectProperties();
  EXPECT_EQ(floating.ActualSize(), (TSize{500, 1000}));
  // The file's box is 1000 by 500 around the centre (600, 450). With the sides swapped to 500 by
  // 1000, the same centre puts the corner at 600 - 250 = 350 and 450 - 500 = -50.
  EXPECT_EQ(floating.Offset(), (TPoint{350, -50}));
  // The model counts angles in 60000ths of a degree.
  EXPECT_EQ(Anchors()[0]->Shape()->Rotation(), 90 * 60000);
  // Written back, the file's box is the unturned one again.
  const std::string rtf = Write(FModel);
  EXPECT_NE(rtf.find("\\shpleft100\\shptop200\\shpright1100\\shpbottom700"), std::string::npos) << rtf;
}

TEST_F(RtfShapesTest, WrapKeywordsAndPropertyOrderRules) {
  // "shpwr3" leaves the wrap as it was, "shpfblwtxt" counts only without wrapping, a value
  // before any name is dropped, and a shape without an outline switch gets the default line.
  Load("{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright10\\shpbottom10\\shpwr3\\shpfblwtxt1{\\sp{\\sv 7}}" +
       Property("pib", PngPict()) + "}}{\\shp{\\*\\shpinst\\shpleft0\\shpright10\\shpwr1\\shpfblwtxt1" +
       Property("pib", PngPict()) + Property("shapeType", "1") + "}}");
  // The second shape gives a left and a right edge but no top or bottom, and that is enough for it
  // to float.
  ASSERT_EQ(Anchors().size(), 2u);
  const TdxFloatingObjectProperties& first = *Anchors()[0]->FloatingObjectProperties();
  EXPECT_EQ(first.TextWrapType(), TdxFloatingObjectTextWrapType::None);
  EXPECT_TRUE(first.IsBehindDoc());
  const TdxFloatingObjectProperties& second = *Anchors()[1]->FloatingObjectProperties();
  EXPECT_EQ(second.TextWrapType(), TdxFloatingObjectTextWrapType::TopAndBottom);
  EXPECT_FALSE(second.IsBehindDoc());
  EXPECT_EQ(Anchors()[1]->Shape()->OutlineWidth(), 15);  // 9525 EMU
  EXPECT_EQ(Anchors()[1]->Shape()->OutlineColor(), 0xFF000000u);
}

TEST_F(RtfShapesTest, APictureThatCannotFloatStandsInlineInAParagraphOfItsOwn) {
  // This shape has none of the four edge keywords, so it has no place to float at. Its picture is
  // kept, in a second paragraph.
  Load("a{\\shp{\\*\\shpinst" + Property("pib", PngPict()) + "}}b");
  EXPECT_TRUE(Anchors().empty());
  ASSERT_EQ(Pictures(*FModel.MainPieceTable()).size(), 1u);
  EXPECT_EQ(FModel.MainPieceTable()->Paragraphs()->Count(), 2);
  // Where the document allows no floating objects, a placed picture is inline too.
  TdxDocumentModel inlineOnly;
  // Set before the load, because the choice between floating and inline is made while the shape is
  // read. This shape has edges and would float otherwise.
  inlineOnly.DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Disabled);
  Load(inlineOnly,
       "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shpright10" + Property("pib", PngPict()) + "}}b}");
  EXPECT_TRUE(Anchors(inlineOnly).empty());
  EXPECT_EQ(Pictures(*inlineOnly.MainPieceTable()).size(), 1u);
  EXPECT_EQ(Text(*inlineOnly.MainPieceTable()), "ab");  // a picture has no plain text
}

TEST_F(RtfShapesTest, ATextBoxReadsItsTextAndSettings) {
  // The inner shape has edges, a picture and a text of its own, so it would float if it stood in
  // the main text. Inside the box the picture becomes a run of the box's text and "lost" must not
  // appear anywhere.
  Load("x{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000" + Property("WrapText", "2") +
       Property("dxTextLeft", "91440") + Property("fFitShapeToText", "1") +
       "{\\shptxt {\\b inner}\\par second{\\shp{\\*\\shpinst\\shpleft0\\shpright10" +
       Property("pib", PngPict()) + "{\\shptxt lost}}}\\par}}}y");
  ASSERT_EQ(Anchors().size(), 1u);
  TdxTextBoxFloatingObjectContent* box = TextBox(Anchors()[0]);
  ASSERT_NE(box, nullptr);
  TdxSimplePieceTable& text = *box->TextBox()->PieceTable();
  // A shape inside a text box cannot float: its picture stands inline, its own text is dropped.
  EXPECT_EQ(Text(text), "inner\rsecond");
  EXPECT_EQ(Pictures(text).size(), 1u);
  EXPECT_FALSE(box->TextBoxProperties()->WrapText());
  EXPECT_TRUE(box->TextBoxProperties()->ResizeShapeToFitText());
  // 91440 EMU / 635 per twip.
  EXPECT_EQ(box->TextBoxProperties()->LeftMargin(), 144);
  EXPECT_EQ(Anchors()[0]->FloatingObjectProperties()->ActualSize(), (TSize{2000, 1000}));
  EXPECT_EQ(Text(*FModel.MainPieceTable()), "x\by");
  // A table in a text box is built in the text box's own text.
  Load(
      "{\\shp{\\*\\shpinst\\shpleft0\\shpright900{\\shptxt "
      "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row after\\par}}}");
  // The second load has replaced the document, so the anchor and its box are fetched anew; the
  // pointers and references taken above belong to the old content.
  ASSERT_EQ(Anchors().size(), 1u);
  ASSERT_NE(TextBox(Anchors()[0]), nullptr);
  TdxPieceTable& boxed = *TextBox(Anchors()[0])->TextBox()->PieceTable();
  EXPECT_EQ(boxed.Tables()->Count(), 1);
  EXPECT_EQ(static_cast<TdxPieceTable&>(*FModel.MainPieceTable()).Tables()->Count(), 0);
  // Each cell ends a paragraph, so two cells and the text after the row give three.
  EXPECT_EQ(Text(boxed), "a\rb\rafter");
}

TEST_F(RtfShapesTest, ThePageBackgroundIsItsShapesFillColour) {
  // The file keeps red in the lowest byte and blue in the third: 16711680 is 0xFF0000 there, pure
  // blue, and becomes 0xFF0000FF in the model, where the top byte is opacity.
  Load("{\\*\\background{\\shp{\\*\\shpinst" + Property("fillColor", "16711680") +
       Property("pib", PngPict()) + "}}}text");
  EXPECT_EQ(FModel.DocumentProperties()->PageBackColor(), 0xFF0000FFu);
  EXPECT_TRUE(Anchors().empty());  // the background's shape is no object of the text
  EXPECT_EQ(Text(*FModel.MainPieceTable()), "text");
  // The colour goes back to the same number, and the shape is written with that one property; its
  // picture has not been kept.
  EXPECT_NE(Write(FModel).find("{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 16711680}}}}}"),
            std::string::npos);
}

TEST_F(RtfShapesTest, WritingFloatingObjects) {
  // 2000 pixels at 72 dots per inch: 40000 twips, written at half the size and twice the scale.
  TdxFloatingObjectAnchorRun* wide =
      AddPicture(FModel, PictureBytes(2000, 2, platform::PictureKind::Png, 72));
  wide->FloatingObjectProperties()->SetIsBehindDoc(true);
  // Braces and the backslash are RTF's own syntax, so an unescaped name would break the grouping
  // of the file.
  wide->SetName(u"a{b}\\c");
  TdxFloatingObjectAnchorRun* box = AddTextBox(FModel, u"boxed");
  TextBox(box)->TextBoxProperties()->SetWrapText(false);
  std::string rtf = Write(FModel);
  // Behind the text is written as no wrapping plus "shpfblwtxt1", the pair that the reader turns
  // back into the same flag.
  EXPECT_NE(rtf.find("\\shpwr3\\shpfblwtxt1"), std::string::npos) << rtf.substr(0, 400);
  EXPECT_NE(rtf.find("{\\sp{\\sn pib}{\\sv{\\pict\\pngblip"), std::string::npos) << rtf.substr(0, 800);
  // 40000 twips do not fit a signed 16-bit number, while 20000 do. The height is halved with the
  // width, 2 pixels = 40 twips to 20, so both carry the scale 200.
  EXPECT_NE(rtf.find("\\picwgoal20000\\pichgoal20\\picscalex200\\picscaley200"), std::string::npos);
  EXPECT_NE(rtf.find("{\\sp{\\sn wzName}{\\sv a\\{b\\}\\\\c}}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\sp{\\sn WrapText}{\\sv 2}}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\shptxt\\pard\\plain"), std::string::npos);
  // Each shape names its type first: a picture frame, a text box.
  const size_t picture = rtf.find("{\\sp{\\sn shapeType}{\\sv 75}}");
  const size_t textBox = rtf.find("{\\sp{\\sn shapeType}{\\sv 202}}");
  ASSERT_NE(picture, std::string::npos);
  ASSERT_NE(textBox, std::string::npos);
  // A failed find gives npos, the largest size_t, which would satisfy these comparisons; the
  // searches above already require both texts to be there.
  EXPECT_LT(picture, rtf.find("{\\sp{\\sn pib}"));
  EXPECT_LT(textBox, rtf.find("{\\shptxt"));
  TdxDocumentModel back;
  Load(back, rtf);
  ASSERT_EQ(Anchors(back).size(), 2u);
  EXPECT_EQ(Anchors(back)[0]->Name(), u"a{b}\\c");
  // 20000 at 200 percent has to come back as the full 40000 twips.
  EXPECT_EQ(Anchors(back)[0]->FloatingObjectProperties()->ActualSize(), wide->ActualSize());
  ASSERT_NE(TextBox(Anchors(back)[1]), nullptr);
  EXPECT_EQ(Text(*TextBox(Anchors(back)[1])->TextBox()->PieceTable()), "boxed");
}

// A floating PNG, JPEG and text box with their settings, and the page colour, come back equal.
TEST_F(RtfShapesTest, FloatingObjectsRoundTrip) {
  FModel.MainPieceTable()->InsertText(0, u"before");
  TdxFloatingObjectAnchorRun* png = AddPicture(FModel, PictureBytes(30, 20, platform::PictureKind::Png));
  TdxFloatingObjectProperties& placed = *png->FloatingObjectProperties();
  placed.SetOffset(TPoint{720, -360});
  placed.SetTextWrapType(TdxFloatingObjectTextWrapType::Tight);
  placed.SetTextWrapSide(TdxFloatingObjectTextWrapSide::Largest);
  placed.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
  placed.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  placed.SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment::Bottom);
  placed.SetZOrder(5);
  placed.SetLockAspectRatio(true);
  placed.SetLeftDistance(90);
  placed.SetBottomDistance(45);
  // 30 degrees leaves the sides as they are, while the 270 of the second picture makes the writer
  // and reader swap them, so both ways are covered.
  png->Shape()->SetRotation(30 * 60000);
  png->SetName(u"Logo");
  TdxFloatingObjectAnchorRun* jpeg = AddPicture(FModel, PictureBytes(16, 8, platform::PictureKind::Jpeg));
  jpeg->FloatingObjectProperties()->SetRelativeHeight(
      TdxFloatingObjectRelativeHeight::Create(TdxFloatingObjectRelativeFromVertical::TopMargin, 25000));
  jpeg->Shape()->SetRotation(270 * 60000);
  jpeg->Shape()->SetFillColor(0xFF102030u);
  TdxFloatingObjectAnchorRun* box = AddTextBox(FModel, u"inside");
  box->Shape()->SetOutlineWidth(30);
  box->Shape()->SetOutlineColor(0xFF00FF00u);
  TdxTextBoxProperties& settings = *TextBox(box)->TextBoxProperties();
  settings.SetTopMargin(72);
  settings.SetResizeShapeToFitText(true);
  FModel.DocumentProperties()->SetPageBackColor(0xFF336699u);

  TdxDocumentModel back;
  Load(back, Write(FModel));
  EXPECT_EQ(Text(*back.MainPieceTable()), Text(*FModel.MainPieceTable()));
  EXPECT_EQ(back.DocumentProperties()->PageBackColor(), 0xFF336699u);
  // Objects were added one after another at the end of the text, so both lists run in the same
  // order and can be compared by index.
  const std::vector<TdxFloatingObjectAnchorRun*> original = Anchors(), read = Anchors(back);
  ASSERT_EQ(read.size(), 3u);
  // Properties that a test object never set are compared too, so a default that changes on the way
  // through the file is noticed.
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    const TdxFloatingObjectProperties& a = *original[i]->FloatingObjectProperties();
    const TdxFloatingObjectProperties& b = *read[i]->FloatingObjectProperties();
    EXPECT_EQ(b.Offset(), a.Offset());
    EXPECT_EQ(b.ActualSize(), a.ActualSize());
    EXPECT_EQ(b.TextWrapType(), a.TextWrapType());
    EXPECT_EQ(b.TextWrapSide(), a.TextWrapSide());
    EXPECT_EQ(b.HorizontalPositionType(), a.HorizontalPositionType());
    EXPECT_EQ(b.VerticalPositionType(), a.VerticalPositionType());
    EXPECT_EQ(b.VerticalPositionAlignment(), a.VerticalPositionAlignment());
    EXPECT_EQ(b.ZOrder(), a.ZOrder());
    EXPECT_EQ(b.LockAspectRatio(), a.LockAspectRatio());
    EXPECT_EQ(b.IsBehindDoc(), a.IsBehindDoc());
    EXPECT_EQ(b.BottomDistance(), a.BottomDistance());
    EXPECT_EQ(b.RelativeHeight(), a.RelativeHeight());
    EXPECT_EQ(read[i]->Shape()->Rotation(), original[i]->Shape()->Rotation());
    EXPECT_EQ(read[i]->Shape()->FillColor(), original[i]->Shape()->FillColor());
    EXPECT_EQ(read[i]->Name(), original[i]->Name());
  }
  EXPECT_EQ(read[0]->FloatingObjectProperties()->LeftDistance(), 90);
  ASSERT_NE(read[0]->PictureContent(), nullptr);
  ASSERT_NE(read[1]->PictureContent(), nullptr);
  // The format is checked as well as the size, so a picture converted to another format on the way
  // would fail.
  EXPECT_EQ(read[0]->PictureContent()->Image()->RawFormat(), TdxOfficeImageFormat::Png);
  EXPECT_EQ(read[1]->PictureContent()->Image()->RawFormat(), TdxOfficeImageFormat::Jpeg);
  EXPECT_EQ(read[1]->PictureContent()->Image()->SizeInPixels(), (TSize{16, 8}));
  EXPECT_EQ(read[2]->Shape()->OutlineWidth(), 30);
  EXPECT_EQ(read[2]->Shape()->OutlineColor(), 0xFF00FF00u);
  ASSERT_NE(TextBox(read[2]), nullptr);
  EXPECT_EQ(Text(*TextBox(read[2])->TextBox()->PieceTable()), "inside");
  EXPECT_EQ(TextBox(read[2])->TextBoxProperties()->TopMargin(), 72);
  EXPECT_TRUE(TextBox(read[2])->TextBoxProperties()->ResizeShapeToFitText());
}

TEST_F(RtfShapesTest, HostileShapesEndInBoundedTimeOrWithAClearError) {
  // Shapes nested as deep as groups may go, and text boxes inside text boxes.
  std::string nested;
  // Each step opens three groups, so 3000 shapes leave 9000 groups open.
  for (int i = 0; i < 3000; ++i) nested += "{\\shp{\\*\\shpinst\\shpleft0\\shpright9{\\shptxt ";
  // Either outcome will do, since the open groups may be accepted or refused. An exception of
  // another type would fail the test.
  try {
    Load(nested);  // groups left open at the end of the file
  } catch (const EdxRichEditException&) {
  }
  std::string closed = nested;
  for (int i = 0; i < 3000; ++i) closed += "}}}";
  Load(closed + "end");
  // The outermost box is the one anchor in the main text; the nested shapes are inside it, where
  // nothing floats.
  EXPECT_EQ(Anchors().size(), 1u);
  EXPECT_EQ(Text(*FModel.MainPieceTable()), "\bend");
  // Values far beyond any range: clamped, dropped or read as 0, never trusted.
  Load("{\\shp{\\*\\shpinst\\shpleft-2147483648\\shptop2147483647\\shpright2147483647\\shpbottom-2147483648" +
       Property("rotation", "99999999999999999999") + Property("dxWrapDistLeft", "2147483647") +
       Property("pctHoriz", "2147483647") + Property("posrelh", "-7") +
       Property("wzName", std::string(100000, 'n')) + Property("sizerelh", "99") +
       Property("pib", PngPict()) + "}}");
  ASSERT_EQ(Anchors().size(), 1u);
  const TdxFloatingObjectProperties& floating = *Anchors()[0]->FloatingObjectProperties();
  // Right minus left is 4294967295, beyond int32_t, and is held at INT32_MAX. Bottom minus top is
  // far below zero and becomes 1, so the shape keeps a positive size.
  EXPECT_EQ(floating.ActualSize(), (TSize{INT32_MAX, 1}));
  // The angle has more digits than an integer can hold and counts as 0.
  EXPECT_EQ(Anchors()[0]->Shape()->Rotation(), 0);
  // The file's percentage is multiplied by 100 on reading, which would overflow here, so it is
  // held at the largest value.
  EXPECT_EQ(floating.RelativeWidth().FWidth, INT32_MAX);
  EXPECT_EQ(floating.RelativeWidth().FFrom, TdxFloatingObjectRelativeFromHorizontal::Margin);
  EXPECT_EQ(Anchors()[0]->Name().size(), 100000u);
  EXPECT_FALSE(Write(FModel).empty());
  // A text box whose field never closes fails the file and leaves the document as it was.
  FModel.MainPieceTable()->InsertText(0, u"kept");
  // Taken after the insertion, so that the text includes both "kept" and the shape loaded before.
  const std::string before = Text(*FModel.MainPieceTable());
  EXPECT_THROW(Load("{\\shp{\\*\\shpinst\\shpleft0\\shpright9{\\shptxt {\\field\\fldinst x}}}}"),
               EdxRichEditException);
  EXPECT_EQ(Text(*FModel.MainPieceTable()), before);
}

// A written file with a floating picture, a text box and a page colour, cut anywhere, loads
// or fails with the reader's own message; a failed load leaves the document as it was.
TEST_F(RtfShapesTest, AFileWithShapesCutAnywhereLoadsOrFailsClearly) {
  AddPicture(FModel, PictureBytes(2, 2, platform::PictureKind::Png))->Shape()->SetRotation(90 * 60000);
  AddTextBox(FModel, u"t");
  FModel.DocumentProperties()->SetPageBackColor(0xFF112233u);
  const std::string rtf = Write(FModel);
  TdxDocumentModel target;
  // Cuts are chosen around the characters that give RTF its structure: braces, backslashes and
  // semicolons.
  for (const size_t length : StructuralCutLengths(rtf, "{}\\;")) {
    // Gives each round the same known content, which a failed load must leave behind. It also has
    // to succeed right after a failed one.
    Load(target, "{\\rtf1 keep}");
    try {
      Load(target, rtf.substr(0, length));
    } catch (const EdxRichEditArgumentException& E) {
      // These two messages are the allowed ones; an exception of another type is not caught and
      // fails the test.
      EXPECT_TRUE(E.Message() == u"Invalid RTF file" || E.Message() == u"Unexpected end of file") << length;
      EXPECT_EQ(Text(*target.MainPieceTable()), "keep") << length;
    }
  }
  // The target still holds the result of the last round, so the last cut must have loaded both
  // shapes. A failed load would have left "keep" and no anchors.
  EXPECT_EQ(Anchors(target).size(), 2u);
  EXPECT_EQ(target.DocumentProperties()->PageBackColor(), 0xFF112233u);
}

}  // namespace

TEST_F(RtfShapesTest, RectanglesWithoutTextFloatWithTheirFillAndAnUnsignedColourKeepsItsBits) {
  struct TCase {
    const char* Fill;
    TdxAlphaColor Expected;
  };
  // Red is the lowest byte in the file, so 255 is red and 65280, 0x00FF00, is green. 4294967295
  // does not fit a signed 32-bit number; its bits 0xFFFFFFFF give white, where a limit at
  // INT32_MAX would lose the top bit.
  for (const TCase& c :
       {TCase{"255", 0xFFFF0000u}, TCase{"4294967295", 0xFFFFFFFFu}, TCase{"65280", 0xFF00FF00u}}) {
    SCOPED_TRACE(c.Fill);
    Load(std::string(
             "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright4000\\shpbottom4000\\shpbxcolumn\\shpbypara") +
         Property("shapeType", "1") + Property("fillColor", c.Fill) + "}}");
    ASSERT_EQ(Anchors().size(), 1u);
    TdxFloatingObjectAnchorRun& anchor = *Anchors()[0];
    EXPECT_EQ(anchor.Shape()->FillColor(), c.Expected);
    EXPECT_EQ(anchor.FloatingObjectProperties()->ActualSize(), (TSize{4000, 4000}));
    // Without "shpwr" the text goes around it.
    EXPECT_EQ(anchor.FloatingObjectProperties()->TextWrapType(), TdxFloatingObjectTextWrapType::Square);
  }
  // An ellipse without text or picture floats as an ellipse with no content.
  TdxDocumentModel ellipse;
  Load(ellipse, std::string("{\\rtf1 {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright4000\\shpbottom4000") +
                    Property("shapeType", "3") + "}}}");
  ASSERT_EQ(Anchors(ellipse).size(), 1u);
  EXPECT_EQ(Anchors(ellipse)[0]->Shape()->Geometry(), TdxShapeGeometryType::Ellipse);
  // The anchor has a content object of the empty kind, not a null pointer.
  EXPECT_NE(dynamic_cast<TdxEmptyFloatingObjectContent*>(Anchors(ellipse)[0]->Content()), nullptr);
  // Outlines the model does not draw are not drawn as rectangles.
  TdxDocumentModel cloud;
  Load(cloud, std::string("{\\rtf1 {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright4000\\shpbottom4000") +
                  Property("shapeType", "186") + "}}}");
  EXPECT_TRUE(Anchors(cloud).empty());
}

// Without its anchoring keywords a shape stands from its column and paragraph; the keywords and
// "posrelh"/"posrelv" each name another reference.
TEST_F(RtfShapesTest, AShapeWithoutAnchoringKeywordsStandsFromItsColumnAndParagraph) {
  using H = TdxRichEditShapeRelativeHorizontalPosition;
  using V = TdxRichEditShapeRelativeVerticalPosition;
  struct TCase {
    std::string Keywords, Properties;
    H Horizontal;
    V Vertical;
  };
  // The two axes are set apart from each other: naming the page across leaves the paragraph down
  // the page as it was. In the last row the "ignore" keywords leave the choice to "posrelh" 0, the
  // margin, and "posrelv" 1, the page.
  const std::vector<TCase> cases = {
      {"", "", H::Column, V::Paragraph},
      {"\\shpbxpage", "", H::Page, V::Paragraph},
      {"\\shpbymargin", "", H::Column, V::Margin},
      {"\\shpbxignore\\shpbyignore", Property("posrelh", "0") + Property("posrelv", "1"), H::Margin, V::Page},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Keywords + c.Properties);
    TdxDocumentModel model;
    Load(model, "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1000\\shpbottom1000" + c.Keywords +
                    Property("pib", PngPict()) + c.Properties + "}}b}");
    ASSERT_EQ(Anchors(model).size(), 1u);
    const TdxFloatingObjectProperties& floating = *Anchors(model)[0]->FloatingObjectProperties();
    EXPECT_EQ(floating.HorizontalPositionType(), c.Horizontal);
    EXPECT_EQ(floating.VerticalPositionType(), c.Vertical);
  }
}
