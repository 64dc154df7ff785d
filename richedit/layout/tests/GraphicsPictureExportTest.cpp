#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/testing/FinalPaintFixture.h"
#include "richedit/testing/RecordingLayoutPainter.h"

namespace {

using TCalls = std::vector<platform::testing::RecordedPaint>;
using platform::testing::RecordedPaint;

std::unique_ptr<TdxOfficeImage> PictureExportImage(int32_t AWidth, int32_t AHeight) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, 0xFF336699u);
  std::unique_ptr<TdxOfficeImage> image =
      TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
  if (!image) throw std::runtime_error("no picture");
  return image;
}

class TdxGraphicsPictureExportTest : public TdxFinalPaintFixture {
 protected:
  RecordedPaint Call(const std::string& AOperation, const TRect& R, uint32_t AColor) const {
    return {AOperation,
            static_cast<float>(R.Left),
            static_cast<float>(R.Top),
            static_cast<float>(R.Right),
            static_cast<float>(R.Bottom),
            AColor};
  }
  TRect Offset(const TRect& R) const { return {R.Left + 100, R.Top + 50, R.Right + 100, R.Bottom + 50}; }

  // "ab" with a picture of 40 x 20 pixels between the letters; its box laid out at (10, 0).
  TdxInlinePictureRun* InsertPicture() {
    InsertRuns({u"ab"});
    std::unique_ptr<TdxOfficeImage> image = PictureExportImage(40, 20);
    TdxInlinePictureRun* run = InsertInlinePicture(&Main(), 1, *image);
    Box.SetStartPos(TdxFormatterPosition(run->GetRunIndex(), 0, 0));
    return run;
  }
  // The floating object anchored at the start, holding a picture, laid out at (200, 300).
  TdxFloatingObjectAnchorRun* InsertFloatingPicture() {
    InsertRuns({u"ab"});
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(0);
    std::unique_ptr<TdxOfficeImage> image = PictureExportImage(10, 10);
    anchor->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(anchor, *image));
    Floating.SetPieceTable(&Main());
    Floating.SetStartPos(TdxFormatterPosition(anchor->GetRunIndex(), 0, 0));
    Floating.SetBounds({200, 300, 300, 360});
    Floating.SetContentBounds({204, 304, 296, 356});
    return anchor;
  }
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> Exporter() {
    return std::make_unique<TdxGraphicsDocumentLayoutExporter>(&Model, TdxTextColors::Default(),
                                                               TRect{100, 50, 3000, 3000}, nullptr, &Painter);
  }
  // A header is being edited: the body is inactive.
  void EditHeader() {
    TdxSectionHeaders& headers = *Model.GetSection(0)->Headers();
    headers.Add(TdxRichEditHeaderFooterType::Odd);
    Model.SetActivePieceTable(
        static_cast<TdxSimplePieceTable*>(headers.GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable()),
        Model.GetSection(0));
  }

  TdxRecordingLayoutPainter Painter;
  TdxInlinePictureBox Box;
  TdxFloatingObjectBox Floating;
};

}  // namespace

TEST_F(TdxGraphicsPictureExportTest, AnInlinePictureIsDrawnInItsBoxOverItsFillAndVeiledWhenInactive) {
  TdxInlinePictureRun* run = InsertPicture();
  run->PictureProperties()->SetFillColor(0xFF00FF00u);
  const TRect bounds{10, 0, 50, 20};
  Box.SetBounds(bounds);
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_EQ(Painter.Recorder.Calls(), (TCalls{Call("FillRectangle", Offset(bounds), 0xFF00FF00u),
                                              Call("DrawImage", Offset(bounds), 0)}));
  // The picture is drawn from the bytes it was stored with.
  EXPECT_EQ(Painter.ImageBytes, run->Image()->StoredBytes().size());

  // While another piece table is edited the fill keeps its colour and a white veil covers the
  // picture.
  Painter.Recorder.Clear();
  EditHeader();
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_EQ(Painter.Recorder.Calls(),
            (TCalls{Call("FillRectangle", Offset(bounds), 0xFF00FF00u), Call("DrawImage", Offset(bounds), 0),
                    Call("FillRectangle", Offset(bounds), 0x80FFFFFFu)}));

  // Out of sight or not a picture: nothing.
  Painter.Recorder.Clear();
  Box.SetBounds({-500, -500, -400, -480});
  exporter->ExportInlinePictureBox(&Box);
  Box.SetBounds(bounds);
  Box.SetStartPos(TdxFormatterPosition(0, 0, 0));
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_TRUE(Painter.Recorder.Calls().empty());
}

TEST_F(TdxGraphicsPictureExportTest, PicturesFillTheirBoxAndAreCutAtTheirBoxAndRow) {
  TdxInlinePictureRun* run = InsertPicture();
  const TSize actual{Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(run->ActualSize().cx),
                     Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(run->ActualSize().cy)};
  ASSERT_GT(actual.cx, 0);
  const TRectF unbounded = Painter.Clip;
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();

  // Stretched into a box larger than the picture, cut at the box; the clip comes back afterwards.
  run->SetSizing(TdxImageSizeMode::CenterImage);
  const TRect large{0, 0, actual.cx + 40, actual.cy + 20};
  Box.SetBounds(large);
  exporter->ExportInlinePictureBox(&Box);
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0], Call("DrawImage", Offset(large), 0));
  const TRect cut = Offset(large);
  EXPECT_EQ(Painter.ImageClips.back(),
            (TRectF{static_cast<float>(cut.Left), static_cast<float>(cut.Top), static_cast<float>(cut.Right),
                    static_cast<float>(cut.Bottom)}));
  EXPECT_EQ(Painter.Clip, unbounded);

  // Tiled: copies of its actual size from the box's corner, cut at the box.
  Painter.Recorder.Clear();
  run->SetSizing(TdxImageSizeMode::Tile);
  const TRect twice{0, 0, 2 * actual.cx, actual.cy};
  Box.SetBounds(twice);
  exporter->ExportInlinePictureBox(&Box);
  EXPECT_EQ(Painter.Recorder.Calls(),
            (TCalls{Call("DrawImage", Offset({0, 0, actual.cx, actual.cy}), 0),
                    Call("DrawImage", Offset({actual.cx, 0, 2 * actual.cx, actual.cy}), 0)}));

  // In a row lower than the picture: what lies outside the row is cut away.
  Painter.Recorder.Clear();
  run->SetSizing(TdxImageSizeMode::StretchImage);
  Box.SetBounds({0, 0, 40, 30});
  TdxRow row;
  row.SetBounds({0, 10, 500, 30});
  exporter->SetCurrentRow(&row);
  exporter->ExportInlinePictureBox(&Box);
  exporter->SetCurrentRow(nullptr);
  EXPECT_EQ(Painter.Recorder.Calls()[0], Call("DrawImage", Offset({0, 0, 40, 30}), 0));
  EXPECT_EQ(Painter.ImageClips.back(), (TRectF{100, 60, 140, 80}));
  EXPECT_EQ(Painter.Clip, unbounded);
}

TEST_F(TdxGraphicsPictureExportTest, AFloatingPictureTurnsWithItsShapeAndAWholeTurnPushesNothing) {
  TdxFloatingObjectAnchorRun* anchor = InsertFloatingPicture();
  TdxShape* shape = anchor->Shape();
  shape->SetFillColor(0xFF0000FFu);
  shape->SetOutlineColor(0xFFFF0000u);
  shape->SetOutlineWidth(Model.ToDocumentLayoutUnitConverter()->ToModelUnits(4));
  const int32_t pen =
      std::max(1, Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(shape->OutlineWidth()));
  const TRect content = Offset(Floating.ContentBounds());
  const TRect outer = Offset(Floating.Bounds());
  const TRect outline{outer.Left + pen / 2, outer.Top + pen / 2, outer.Right - (pen - pen / 2),
                      outer.Bottom - (pen - pen / 2)};
  struct Case {
    float Degrees;
    bool Pushed;
  };
  for (const Case& c : {Case{90, true}, Case{360, false}, Case{0, false}}) {
    SCOPED_TRACE(c.Degrees);
    shape->SetRotation(Model.UnitConverter()->DegreeToModelUnits(c.Degrees));
    Painter.Recorder.Clear();
    std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
    exporter->ExportFloatingObjectBox(&Floating);
    std::vector<std::string> operations;
    for (const auto& call : Painter.Recorder.Calls()) operations.push_back(call.Operation);
    std::vector<std::string> expected{"FillRectangle", "DrawRectangle", "DrawImage"};
    if (c.Pushed) {
      expected.insert(expected.begin(), "PushRotation");
      expected.push_back("PopTransform");
    }
    EXPECT_EQ(operations, expected);
    EXPECT_EQ(Painter.TransformDepth, 0);
    EXPECT_EQ(Painter.SmoothingDepth, 0);
    const size_t first = c.Pushed ? 1 : 0;
    if (c.Pushed) {
      // About the centre of the box, in drawing coordinates.
      EXPECT_EQ(Painter.Recorder.Calls()[0], (RecordedPaint{"PushRotation", 350, 380, 90, 0, 0}));
    }
    EXPECT_EQ(Painter.Recorder.Calls()[first], Call("FillRectangle", content, 0xFF0000FFu));
    EXPECT_EQ(Painter.Recorder.Calls()[first + 1], Call("DrawRectangle", outline, 0xFFFF0000u));
    EXPECT_EQ(Painter.Recorder.Calls()[first + 2], Call("DrawImage", content, 0));
    // The walk came back to the piece table it started in.
    EXPECT_EQ(exporter->PieceTable(), &Main());
  }
}

TEST_F(TdxGraphicsPictureExportTest, ShapeOutlinesNeedRoomOrAnExplicitZeroWidthAndFillsAColour) {
  TdxFloatingObjectAnchorRun* anchor = InsertFloatingPicture();
  TdxShape* shape = anchor->Shape();
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  // Room for an outline: the width in layout units, at least 1.
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), 1);
  // No room: only a set colour with an explicit zero width draws (the thinnest line).
  Floating.SetBounds(Floating.ContentBounds());
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), -1);
  shape->SetOutlineColor(0xFF00FF00u);
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), -1);
  shape->SetOutlineWidth(0);
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), 0);
  shape->SetOutlineColor(0x00FFFFFFu);
  EXPECT_EQ(exporter->GetShapeOutlinePenWidth(anchor, &Floating), -1);

  // No fill colour, and no outline: only the picture; faded fill while inactive.
  Painter.Recorder.Clear();
  exporter->ExportFloatingObjectBox(&Floating);
  EXPECT_EQ(Painter.Recorder.Operations(), "DrawImage");
  shape->SetFillColor(0xFF000000u);
  EditHeader();
  Painter.Recorder.Clear();
  exporter->ExportFloatingObjectBox(&Floating);
  EXPECT_EQ(Painter.Recorder.Operations(), "FillRectangle DrawImage FillRectangle");
  EXPECT_EQ(Painter.Recorder.Calls()[0].Color, TdxGraphicsDocumentLayoutExporter::FadeColor(0xFF000000u));
  EXPECT_EQ(Painter.Recorder.Calls()[2].Color, 0x80FFFFFFu);
}

TEST_F(TdxGraphicsPictureExportTest, FieldHighlightsArePaintedUnderTheRowAndFadeWhenInactive) {
  TdxRow row;
  row.SetBounds({0, 0, 500, 20});
  row.FieldHighlightAreas().Add(TdxHighlightArea(0xFFC0C0C0u, {10, 0, 60, 20}));
  row.FieldHighlightAreas().Add(TdxHighlightArea(0x00FFFFFFu, {70, 0, 90, 20}));  // no colour
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  exporter->ExportRowBackground(&row);
  EXPECT_EQ(Painter.Recorder.Calls(), (TCalls{Call("FillRectangle", Offset({10, 0, 60, 20}), 0xFFC0C0C0u)}));
  Painter.Recorder.Clear();
  EditHeader();
  exporter->ExportRowBackground(&row);
  ASSERT_EQ(Painter.Recorder.Calls().size(), 1u);
  EXPECT_EQ(Painter.Recorder.Calls()[0].Color, TdxGraphicsDocumentLayoutExporter::FadeColor(0xFFC0C0C0u));
}

namespace {

// A text box anchored at the start, laid out at (200, 300) with its content 4 in, holding "xy"
// laid out in its own layout at the content's top left.
class TdxTextBoxPaintTest : public TdxGraphicsPictureExportTest {
 protected:
  TdxShape* InsertTextBox() { return InsertTextBox(Floating); }
  TdxShape* InsertTextBox(TdxFloatingObjectBox& ABox) {
    InsertRuns({u"ab"});
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(0);
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
        anchor, std::make_unique<TdxTextBoxContentType>(&Model));
    TextBoxText = content->TextBox()->PieceTable();
    anchor->SetContent(std::move(content));
    TextBoxText->InsertText(0, u"xy");
    ABox.SetPieceTable(&Main());
    ABox.SetStartPos(TdxFormatterPosition(anchor->GetRunIndex(), 0, 0));
    ABox.SetBounds({200, 300, 300, 360});
    ABox.SetContentBounds({204, 304, 296, 356});
    ABox.SetDocumentLayout(OwnLayout(*TextBoxText, {204, 304, 296, 356}));
    return anchor->Shape();
  }
  static TRectF ToCanvas(const TRect& R) {
    return {static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Right),
            static_cast<float>(R.Bottom)};
  }

  TdxPieceTable* TextBoxText = nullptr;
};

}  // namespace

TEST_F(TdxTextBoxPaintTest, TextBoxTextIsDrawnInsideTheBoxAgainstItsFill) {
  TdxShape* shape = InsertTextBox();
  shape->SetFillColor(0xFF000000u);
  shape->SetOutlineColor(0xFF0000FFu);
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  const TRectF before = Painter.Clip;
  exporter->ExportFloatingObjectBox(&Floating);
  // The fill, the outline inside the box, then the text in the text box's own piece table:
  // automatic black turns white on the black fill, cut at the box's content.
  const RecordedPaint outline = Call("DrawRectangle", {300, 350, 399, 409}, 0xFF0000FFu);
  const RecordedPaint fill = Call("FillRectangle", Offset({204, 304, 296, 356}), 0xFF000000u);
  EXPECT_EQ(Painter.Recorder.Calls(),
            (TCalls{fill, outline, Call("DrawString:xy", Offset({204, 304, 224, 324}), 0xFFFFFFFFu)}));
  ASSERT_EQ(Painter.TextClips.size(), 1u);
  EXPECT_EQ(Painter.TextClips[0], ToCanvas(Offset({204, 304, 296, 356})));
  // Clip, piece table and background come back as they were.
  EXPECT_EQ(Painter.Clip, before);
  EXPECT_EQ(exporter->PieceTable(), &Main());
  EXPECT_EQ(exporter->GetBackgroundLayersBackColor(Offset({204, 304, 224, 324})), 0u);

  // Without a fill the text keeps its automatic colour.
  shape->SetFillColor(0);
  Painter.Recorder.Clear();
  exporter->ExportFloatingObjectBox(&Floating);
  EXPECT_EQ(Painter.Recorder.Calls(),
            (TCalls{outline, Call("DrawString:xy", Offset({204, 304, 224, 324}), 0xFF000000u)}));
}

TEST_F(TdxTextBoxPaintTest, AShadedFrameIsFilledAtThePagesPlaceAndItsTextResolvesAgainstTheShading) {
  InsertRuns({u"ab"});
  Paragraph(0)->ParagraphProperties()->SetBackColor(0xFF000000u);
  TdxBorderInfo top;
  top.SetStyle(TdxBorderLineStyle::Single);
  top.SetWidth(15);
  top.SetColor(0xFF0000FFu);
  Paragraph(0)->ParagraphProperties()->SetTopBorder(top);
  Model.ResetMerging();
  TdxPage* page = BuildPage();
  TdxColumn* column = page->Areas()[0]->Columns()[0];
  auto* frame = new TdxParagraphFrameBox(*Paragraph(0));
  column->ParagraphFrames().Add(std::unique_ptr<TdxParagraphFrameBox>(frame));
  frame->SetFirstRow(column->Rows()[0]);
  frame->SetBounds({0, 0, 1000, 20});
  frame->SetContentBounds({0, 0, 1000, 20});
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  page->ExportTo(*exporter);
  const TCalls& calls = Painter.Recorder.Calls();
  ASSERT_GE(calls.size(), 3u);
  // The shading first, then its top border along its top edge, both at the page's place.
  EXPECT_EQ(calls[0], Call("FillRectangle", Offset({0, 0, 1000, 20}), 0xFF000000u));
  bool border = false;
  for (const auto& call : calls)
    if (call.Color == 0xFF0000FFu) {
      border = true;
      EXPECT_EQ(call.Top, 50);
    }
  EXPECT_TRUE(border);
  // The text on the shading is drawn white.
  EXPECT_EQ(calls.back(), Call("DrawString:ab", Offset({0, 0, 20, 20}), 0xFFFFFFFFu));
}

TEST_F(TdxTextBoxPaintTest, AFrameWithALayoutOfItsOwnPaintsItsRowsInsideItsContent) {
  InsertRuns({u"ab"});
  Main().InsertParagraph(TextLength());
  InsertRuns({u"cd"});
  TdxParagraph& framed = *Paragraph(1);
  framed.CreateFrameProperties();
  framed.ParagraphProperties()->SetBackColor(0xFF00FF00u);
  Model.ResetMerging();
  TdxPage* page = BuildPage();
  TdxColumn* column = page->Areas()[0]->Columns()[0];
  column->Rows().Delete(1);  // the framed paragraph is laid out in the frame's own layout
  auto* frame = new TdxParagraphFrameBox(framed);
  frame->SetFirstRow(column->Rows()[0]);
  frame->SetBounds({400, 200, 600, 260});
  frame->SetActualSizeBounds({400, 200, 600, 260});
  frame->SetContentBounds({410, 210, 590, 250});
  // The own layout holds the main piece table's rows: one for each paragraph; only the second
  // lies in the frame.
  std::unique_ptr<TdxDocumentLayout> own = OwnLayout(Main(), {410, 210, 590, 250});
  TdxRowCollection& ownRows = own->Pages()[0]->Areas()[0]->Columns()[0]->Rows();
  ownRows.Delete(0);
  frame->SetDocumentLayout(std::move(own));
  column->ParagraphFrames().Add(std::unique_ptr<TdxParagraphFrameBox>(frame));
  ASSERT_TRUE(frame->HasFrameProperties());

  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  page->ExportTo(*exporter);
  const TCalls& calls = Painter.Recorder.Calls();
  // The body's row, then the frame: its shading over the whole frame, then its text, cut at its
  // content.
  ASSERT_EQ(calls.size(), 3u) << Painter.Recorder.Operations();
  EXPECT_EQ(calls[0], Call("DrawString:ab", Offset({0, 0, 20, 20}), 0xFF000000u));
  EXPECT_EQ(calls[1], Call("FillRectangle", Offset({400, 200, 600, 260}), 0xFF00FF00u));
  EXPECT_EQ(calls[2].Operation, "DrawString:cd");
  EXPECT_EQ(calls[2].Left, 510);
  EXPECT_EQ(calls[2].Top, 280);
  ASSERT_EQ(Painter.TextClips.size(), 2u);
  EXPECT_EQ(Painter.TextClips[1], ToCanvas(Offset({410, 210, 590, 250})));
}

TEST_F(TdxTextBoxPaintTest, FinalFormattingFormatsTheTextBoxsRowsInItsOwnText) {
  auto* box = new TdxFloatingObjectBox();
  InsertTextBox(*box);
  TextBoxText->Runs()->GetItem(0)->CharacterProperties()->SetFontUnderlineType(
      TdxRichEditUnderlineType::Single);
  Model.ResetMerging();
  TdxPage* page = BuildPage();
  page->FloatingObjects().Add(box);  // the page owns it
  TdxRow* row = box->DocumentLayout()->Pages()[0]->Areas()[0]->Columns()[0]->Rows()[0];
  TdxParagraphFinalFormatter formatter(Layout.get());
  // Every row of the text box is formatted, so that its boxes stand on their baseline; a second
  // pass over the page (a layout-dependent row asks for one) leaves one underline.
  formatter.FormatPage(page);
  ASSERT_NE(row->InnerUnderlines(), nullptr);
  EXPECT_EQ(row->InnerUnderlines()->Count(), 1);
  TdxRowProcessingFlags flags = row->ProcessingFlags();
  flags.Include(TdxRowProcessingFlag::ProcessLayoutDependentText);
  row->SetProcessingFlags(flags);
  formatter.FormatPage(page);
  // The underline comes from the text box's run, not from the body's run of the same index.
  ASSERT_NE(row->InnerUnderlines(), nullptr);
  ASSERT_EQ(row->InnerUnderlines()->Count(), 1);
  EXPECT_EQ(row->InnerUnderlines()->GetItem(0)->ClipBounds().Left, 204);
  EXPECT_EQ(row->BaseLineOffset(), 16);
  EXPECT_EQ(FirstRow(page)->InnerUnderlines() != nullptr ? FirstRow(page)->InnerUnderlines()->Count() : 0, 0);
}

TEST_F(TdxGraphicsPictureExportTest, APictureBulletIsDrawnAsASquareAsHighAsItsFont) {
  InsertRuns({u"item"});
  auto abstract = std::make_unique<TdxAbstractNumberingList>(&Model);
  for (int32_t k = 0; k < abstract->OwnLevels().Count(); ++k) {
    abstract->OwnLevels().GetItem(k)->ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::Bullet);
    abstract->OwnLevels().GetItem(k)->ListLevelProperties()->SetDisplayFormatString(u"\u2022");
  }
  auto* level = static_cast<TdxListLevel*>(abstract->OwnLevels().GetItem(0));
  Model.AddAbstractNumberingListUsingHistory(std::move(abstract));
  Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, 0));
  Main().AddNumberingListToParagraph(static_cast<TdxParagraph&>(*Main().Paragraphs()->GetItem(0)),
                                     Model.NumberingLists()->Count() - 1, 0);
  TdxNumberingListBox box;
  box.SetStartPos(TdxFormatterPosition(0, 0, 0));
  box.SetNumberingListText(u"\u2022");
  const TRect bounds{10, 0, 400, 300};
  box.SetBounds(bounds);
  std::unique_ptr<TdxGraphicsDocumentLayoutExporter> exporter = Exporter();
  // A text bullet is its character.
  exporter->ExportNumberingListBox(&box);
  for (const RecordedPaint& call : Painter.Recorder.Calls()) EXPECT_NE(call.Operation, "DrawImage");
  ASSERT_FALSE(Painter.Recorder.Calls().empty());

  // A picture bullet is its picture, a square of the font's height standing on the box's bottom.
  level->SetPictureBullet(PictureExportImage(12, 12).get());
  Painter.Recorder.Clear();
  exporter->ExportNumberingListBox(&box);
  const TdxFontInfo& font = box.GetFontInfo(&Main());
  const int32_t side = std::min(bounds.Height(), font.Ascent() + font.Descent());
  ASSERT_GT(side, 0);
  EXPECT_EQ(Painter.Recorder.Calls(),
            (TCalls{Call("DrawImage", Offset({10, bounds.Bottom - side, 10 + side, bounds.Bottom}), 0)}));
}
