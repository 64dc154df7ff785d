#include "richedit/formats/rtf/RtfShapeExport.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/formats/DrawingShapeTypes.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfShapeDestination.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// A colour whose alpha is 0 stands for no colour.
bool IsTransparent(TdxAlphaColor AColor) { return (AColor >> 24) == 0; }

// The file's colour value: red + green * 256 + blue * 65536.
int32_t RtfColor(TdxAlphaColor AColor) {
  const uint32_t red = (AColor >> 16) & 0xFF, green = (AColor >> 8) & 0xFF, blue = AColor & 0xFF;
  return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

using platform::SaturateToInt32;

int32_t HorizontalTypeValue(TdxRichEditShapeRelativeHorizontalPosition AType) {
  using H = TdxRichEditShapeRelativeHorizontalPosition;
  switch (AType) {
    case H::Margin:
      return 0;
    case H::Page:
      return 1;
    case H::Column:
      return 2;
    case H::Character:
      return 3;
    case H::LeftMargin:
      return 4;
    case H::RightMargin:
      return 5;
    case H::InsideMargin:
      return 6;
    case H::OutsideMargin:
      return 7;
  }
  return 0;
}

int32_t VerticalTypeValue(TdxRichEditShapeRelativeVerticalPosition AType) {
  using V = TdxRichEditShapeRelativeVerticalPosition;
  switch (AType) {
    case V::Margin:
      return 0;
    case V::Page:
      return 1;
    case V::Paragraph:
      return 2;
    case V::Line:
      return 3;
    case V::TopMargin:
      return 4;
    case V::BottomMargin:
      return 5;
    case V::InsideMargin:
      return 6;
    case V::OutsideMargin:
      return 7;
  }
  return 0;
}

bool IsBlank(const String& AText) {
  for (Char ch : AText)
    if (ch != u' ' && ch != u'\t' && ch != u'\r' && ch != u'\n') return false;
  return true;
}

}  // namespace

void TdxRtfShapeExporter::WriteProperty(std::string_view AName, int32_t AValue) {
  WriteProperty(AName, platform::FromUtf8(std::to_string(AValue)));
}

void TdxRtfShapeExporter::WriteProperty(std::string_view AName, const String& AValue) {
  TdxRtfBuilder& content = FExporter.FContent;
  content.OpenGroup();
  content.WriteCommand("\\sp");
  content.OpenGroup();
  content.WriteCommand("\\sn");
  content.WriteTextDirect(AName);
  content.CloseGroup();
  content.OpenGroup();
  content.WriteCommand("\\sv");
  // Escaped: a name with braces or backslashes must not end or open groups.
  content.WriteText(AValue);
  content.CloseGroup();
  content.CloseGroup();
}

void TdxRtfShapeExporter::ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) {
  const TdxShape& shape = *ARun.Shape();
  const TdxDocumentModelUnitConverter& converter = *FExporter.FUnitConverter;
  const int32_t angle = shape.UseRotation() ? converter.ModelUnitsToFD(shape.Rotation()) : 0;
  TdxRtfBuilder& content = FExporter.FContent;
  // The anchor's character formatting stands outside the shape, whose groups read no character
  // keywords, so that the anchor comes back with it.
  content.OpenGroup();
  FExporter.ExportCharacterProperties(ARun.MergedCharacterFormatting());
  content.OpenGroup();
  platform::TryFinally(
      [&] {
        content.WriteCommand("\\shp");
        content.OpenGroup();
        platform::TryFinally(
            [&] {
              content.WriteCommand("\\*\\shpinst");
              ExportPosition(ARun, angle);
              ExportProperties(ARun, angle);
            },
            [&] { content.CloseGroup(); });
      },
      [&] {
        content.CloseGroup();
        content.CloseGroup();
      });
}

void TdxRtfShapeExporter::ExportPosition(TdxFloatingObjectAnchorRun& ARun, int32_t AAngle) {
  const TdxFloatingObjectProperties& floating = *ARun.FloatingObjectProperties();
  TdxRtfBuilder& content = FExporter.FContent;
  int64_t x = FExporter.Twips(floating.Offset().X), y = FExporter.Twips(floating.Offset().Y);
  int64_t cx = FExporter.Twips(floating.ActualSize().cx), cy = FExporter.Twips(floating.ActualSize().cy);
  // The file gives the unturned box: a shape turned by about a right angle is laid out with its
  // sides exchanged around the same centre, so the box is that centre's with the sides back.
  if (RtfShapeUtils::ShouldSwapSize(AAngle)) {
    x += (cx - cy) / 2;
    y += (cy - cx) / 2;
    std::swap(cx, cy);
  }
  content.WriteCommand("\\shpleft", SaturateToInt32(x));
  content.WriteCommand("\\shptop", SaturateToInt32(y));
  content.WriteCommand("\\shpright", SaturateToInt32(x + cx));
  content.WriteCommand("\\shpbottom", SaturateToInt32(y + cy));
  using W = TdxFloatingObjectTextWrapType;
  if (floating.TextWrapType() == W::None) {
    content.WriteCommand("\\shpwr", 3);
    content.WriteCommand("\\shpfblwtxt", floating.IsBehindDoc() ? 1 : 0);
  } else {
    int32_t wrap = 3;
    switch (floating.TextWrapType()) {
      case W::TopAndBottom:
        wrap = 1;
        break;
      case W::Square:
        wrap = 2;
        break;
      case W::Tight:
        wrap = 4;
        break;
      case W::Through:
        wrap = 5;
        break;
      default:
        break;
    }
    content.WriteCommand("\\shpwr", wrap);
  }
  // Written whatever the model holds: a reader takes a shape without them as placed from its
  // column and paragraph, which is not the model's default.
  {
    using H = TdxRichEditShapeRelativeHorizontalPosition;
    const H type = floating.HorizontalPositionType();
    content.WriteCommand(type == H::Page     ? "\\shpbxpage"
                         : type == H::Column ? "\\shpbxcolumn"
                                             : "\\shpbxmargin");
    content.WriteCommand("\\shpbxignore");
  }
  {
    using V = TdxRichEditShapeRelativeVerticalPosition;
    const V type = floating.VerticalPositionType();
    content.WriteCommand(type == V::Page     ? "\\shpbypage"
                         : type == V::Margin ? "\\shpbymargin"
                                             : "\\shpbypara");
    content.WriteCommand("\\shpbyignore");
  }
  if (floating.ZOrder() != 0) content.WriteCommand("\\shpz", floating.ZOrder());
  if (floating.UseTextWrapSide())
    content.WriteCommand("\\shpwrk", static_cast<int32_t>(floating.TextWrapSide()));
  if (floating.UseLocked() && floating.Locked()) content.WriteCommand("\\shplockanchor");
}

void TdxRtfShapeExporter::ExportProperties(TdxFloatingObjectAnchorRun& ARun, int32_t AAngle) {
  const TdxFloatingObjectProperties& floating = *ARun.FloatingObjectProperties();
  const TdxShape& shape = *ARun.Shape();
  const TdxDocumentModelUnitConverter& converter = *FExporter.FUnitConverter;
  auto emu = [&](int32_t AValue) { return SaturateToInt32(converter.ModelUnitsToEmuL(AValue)); };
  // Shape. Its type first: a reader takes a shape without one for a rectangle of its own, which
  // shows beside a picture as an empty box.
  // A text box in an outline other than the rectangle names the outline.
  const bool textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content()) != nullptr;
  WriteProperty("shapeType", ARun.PictureContent() != nullptr ? RtfPictureFrameShapeType
                             : textBox && shape.Geometry() == TdxShapeGeometryType::Rectangle
                                 ? RtfTextBoxShapeType
                                 : DrawingShapeTypes::ShapeTypeOf(shape.Geometry()));
  if (shape.UseRotation()) WriteProperty("rotation", AAngle);
  if (shape.StartArrowhead() != TdxShapeArrowheadType::None)
    WriteProperty("lineStartArrowhead", static_cast<int32_t>(shape.StartArrowhead()));
  if (shape.EndArrowhead() != TdxShapeArrowheadType::None)
    WriteProperty("lineEndArrowhead", static_cast<int32_t>(shape.EndArrowhead()));
  if (shape.FlipHorizontal()) WriteProperty("fFlipH", 1);
  if (shape.FlipVertical()) WriteProperty("fFlipV", 1);
  if (IsTransparent(shape.OutlineColor())) WriteProperty("fLine", 0);
  if (shape.UseOutlineWidth() && shape.OutlineWidth() > 0) {
    WriteProperty("lineWidth", emu(shape.OutlineWidth()));
    if (shape.UseOutlineColor() && !IsTransparent(shape.OutlineColor()))
      WriteProperty("lineColor", RtfColor(shape.OutlineColor()));
  }
  if (shape.UseFillColor() && !IsTransparent(shape.FillColor())) {
    WriteProperty("fFilled", 1);
    WriteProperty("fillColor", RtfColor(shape.FillColor()));
  } else {
    WriteProperty("fFilled", 0);
  }
  // Placement.
  if (floating.UseHorizontalPositionAlignment())
    WriteProperty("posh", static_cast<int32_t>(floating.HorizontalPositionAlignment()));
  // The references are always written, as the anchoring keywords are: a reader's default is
  // not the model's.
  WriteProperty("posrelh", HorizontalTypeValue(floating.HorizontalPositionType()));
  if (floating.UseVerticalPositionAlignment())
    WriteProperty("posv", static_cast<int32_t>(floating.VerticalPositionAlignment()));
  WriteProperty("posrelv", VerticalTypeValue(floating.VerticalPositionType()));
  if (floating.UseLayoutInTableCell()) WriteProperty("fLayoutInCell", floating.LayoutInTableCell() ? 1 : 0);
  if (floating.UseAllowOverlap()) WriteProperty("fAllowOverlap", floating.AllowOverlap() ? 1 : 0);
  if (floating.UseLockAspectRatio()) WriteProperty("fLockAspectRatio", floating.LockAspectRatio() ? 1 : 0);
  if (floating.UseHidden()) WriteProperty("fHidden", floating.Hidden() ? 1 : 0);
  WriteProperty("fBehindDocument", floating.IsBehindDoc() ? 1 : 0);
  // Wrap distances; the horizontal ones only when they differ from what a reader assumes.
  const int32_t defaultDistance = converter.EmuToModelUnits(RtfShapeDefaultHorizontalWrapDistanceEmu);
  if (floating.UseLeftDistance() && floating.LeftDistance() != defaultDistance)
    WriteProperty("dxWrapDistLeft", emu(floating.LeftDistance()));
  if (floating.UseRightDistance() && floating.RightDistance() != defaultDistance)
    WriteProperty("dxWrapDistRight", emu(floating.RightDistance()));
  if (floating.UseTopDistance()) WriteProperty("dyWrapDistTop", emu(floating.TopDistance()));
  if (floating.UseBottomDistance()) WriteProperty("dyWrapDistBottom", emu(floating.BottomDistance()));
  // The outline that tight and through wrapping follow: 8-byte points, as the array's header says.
  using W = TdxFloatingObjectTextWrapType;
  const std::vector<TPoint>& outline = ARun.FloatingObject()->WrapPolygon();
  if (!outline.empty() && (floating.TextWrapType() == W::Tight || floating.TextWrapType() == W::Through)) {
    String vertices = u"8;" + platform::IntToStr(static_cast<int32_t>(outline.size()));
    for (const TPoint& point : outline)
      vertices += u";(" + platform::IntToStr(point.X) + u"," + platform::IntToStr(point.Y) + u")";
    WriteProperty("pWrapPolygonVertices", vertices);
  }
  // Relative size and position.
  if (floating.UseRelativeWidth()) {
    WriteProperty("sizerelh", static_cast<int32_t>(floating.RelativeWidth().FFrom));
    WriteProperty("pctHoriz", floating.RelativeWidth().FWidth / 100);
  }
  if (floating.UseRelativeHeight()) {
    WriteProperty("sizerelv", static_cast<int32_t>(floating.RelativeHeight().FFrom));
    WriteProperty("pctVert", floating.RelativeHeight().FHeight / 100);
  }
  if (floating.UsePercentOffset()) {
    if (floating.PercentOffset().X / 100 != 0) WriteProperty("pctHorizPos", floating.PercentOffset().X / 100);
    if (floating.PercentOffset().Y / 100 != 0) WriteProperty("pctVertPos", floating.PercentOffset().Y / 100);
  }
  if (!IsBlank(ARun.Name())) WriteProperty("wzName", ARun.Name());
  TdxRtfBuilder& content = FExporter.FContent;
  if (TdxPictureFloatingObjectContent* picture = ARun.PictureContent()) {
    // Always inside the picture property, whatever the kind: a picture group standing alone in
    // the shape would be lost on reading.
    content.OpenGroup();
    platform::TryFinally(
        [&] {
          content.WriteCommand("\\sp");
          content.OpenGroup();
          content.WriteCommand("\\sn");
          content.WriteTextDirect("pib");
          content.CloseGroup();
          content.OpenGroup();
          platform::TryFinally(
              [&] {
                content.WriteCommand("\\sv");
                const TdxOfficeImageReference& image = *picture->Image();
                FExporter.ExportPicture(image, picture->OriginalSize(), ARun.ScaleX(), ARun.ScaleY(),
                                        image.RawFormat());
              },
              [&] { content.CloseGroup(); });
        },
        [&] { content.CloseGroup(); });
  } else if (dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content()) != nullptr) {
    ExportTextBox(ARun);
  }
}

void TdxRtfShapeExporter::ExportTextBox(TdxFloatingObjectAnchorRun& ARun) {
  auto& box = *static_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content());
  const TdxTextBoxProperties& properties = *box.TextBoxProperties();
  const TdxDocumentModelUnitConverter& converter = *FExporter.FUnitConverter;
  auto emu = [&](int32_t AValue) { return SaturateToInt32(converter.ModelUnitsToEmuL(AValue)); };
  if (properties.UseLeftMargin()) WriteProperty("dxTextLeft", emu(properties.LeftMargin()));
  if (properties.UseRightMargin()) WriteProperty("dxTextRight", emu(properties.RightMargin()));
  if (properties.UseTopMargin()) WriteProperty("dyTextTop", emu(properties.TopMargin()));
  if (properties.UseBottomMargin()) WriteProperty("dyTextBottom", emu(properties.BottomMargin()));
  if (properties.UseResizeShapeToFitText())
    WriteProperty("fFitShapeToText", properties.ResizeShapeToFitText() ? 1 : 0);
  if (properties.UseWrapText() && !properties.WrapText()) WriteProperty("WrapText", 2);
  // A linked box: its chain in the high word, its place in the chain in the low one. The story
  // is written with the chain's first box only.
  // The box's shape id is that same number, and each box but the last names the next one
  // ("hspNext"), for readers that follow the chain by the shapes' ids.
  const auto writable = [](const TdxTextBoxFloatingObjectContent& ABox) {
    return ABox.IsLinkedTextBox() && ABox.TextBoxChainId() <= 0x7FFF && ABox.TextBoxChainSequence() <= 0xFFFF;
  };
  const auto linkId = [](const TdxTextBoxFloatingObjectContent& ABox) {
    return ABox.TextBoxChainId() * 65536 + ABox.TextBoxChainSequence();
  };
  if (writable(box)) {
    FExporter.FContent.WriteCommand("\\shplid", linkId(box));
    WriteProperty("lTxid", linkId(box));
    if (const auto* pieceTable = dynamic_cast<const TdxSimplePieceTable*>(ARun.PieceTable())) {
      const std::vector<TdxTextBoxFloatingObjectContent*> chain =
          GetTextBoxChain(*pieceTable, box.TextBoxChainId());
      const auto own = std::find(chain.begin(), chain.end(), &box);
      if (own != chain.end() && own + 1 != chain.end() && writable(**(own + 1)))
        WriteProperty("hspNext", linkId(**(own + 1)));
    }
    if (box.IsTextBoxContinuation()) return;
  }
  TdxRtfBuilder& content = FExporter.FContent;
  content.OpenGroup();
  platform::TryFinally(
      [&] {
        content.WriteCommand("\\shptxt");
        FExporter.ExportNestedPieceTable(*static_cast<TdxPieceTable*>(box.TextBox()->PieceTable()));
      },
      [&] { content.CloseGroup(); });
}

void TdxRtfShapeExporter::ExportPageBackground() {
  const TdxAlphaColor color = FExporter.DocumentModel()->DocumentProperties()->PageBackColor();
  if (IsTransparent(color)) return;
  TdxRtfBuilder& content = FExporter.FContent;
  content.OpenGroup();
  content.WriteCommand("\\*\\background");
  content.OpenGroup();
  content.WriteCommand("\\shp");
  content.OpenGroup();
  content.WriteCommand("\\*\\shpinst");
  WriteProperty("fillColor", RtfColor(color));
  content.CloseGroup();
  content.CloseGroup();
  content.CloseGroup();
}
