// The DrawingML of the DOCX writer: inline and floating pictures and text boxes, with the VML
// form of a text box as the fallback for readers that do not know the drawing shapes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "platform/core/Math.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/InlineObjectFormatting.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/UnitConverter.h"

using platform::IntToStr;

namespace {

std::string_view DrawingNamespaceOf(std::string_view APrefix) {
  if (APrefix == "wp") return TdxOpenXmlExporter::DrawingNamespace;
  if (APrefix == "a") return TdxOpenXmlExporter::DrawingMainNamespace;
  if (APrefix == "pic") return TdxOpenXmlExporter::PictureNamespace;
  if (APrefix == "mc") return TdxOpenXmlExporter::MarkupCompatibilityNamespace;
  if (APrefix == "wps") return TdxOpenXmlExporter::WordShapeNamespace;
  if (APrefix == "wp14") return TdxOpenXmlExporter::WordDrawing2010Namespace;
  return std::string_view();
}

// A value through its table, the fallback's text when the value has no row, and the broken-table
// error when even the fallback has none.
template <typename T>
String DrawingValueText(const TdxOpenXmlExporter& AExporter, const TdxMLDictionary<T>& ATable, T AValue,
                        T AFallback) {
  TdxWordProcessingMLValue value;
  if (ATable.TryGetValue(AValue, value) || ATable.TryGetValue(AFallback, value))
    return AExporter.SelectValueText(value);
  throw platform::Exception(u"Item not found");
}

}  // namespace

TdxOpenXmlElementScope::TdxOpenXmlElementScope(TdxOpenXmlExporter& AExporter, std::string_view APrefix,
                                               std::string_view AName)
    : FExporter(AExporter), FExceptions(std::uncaught_exceptions()) {
  FExporter.BeginElement(APrefix, AName);
}

TdxOpenXmlElementScope::~TdxOpenXmlElementScope() noexcept(false) {
  if (std::uncaught_exceptions() > FExceptions) {
    try {
      FExporter.EndElement();
    } catch (...) {  // the first failure is the one that goes on
    }
  } else {
    FExporter.EndElement();
  }
}

TdxOpenXMLDrawingObject TdxOpenXMLDrawingObject::FromFloatingObject(const TdxFloatingObjectAnchorRun& ARun) {
  const TdxFloatingObjectProperties& p = *ARun.FloatingObjectProperties();
  TdxOpenXMLDrawingObject o;
  // A shape read from a line of text goes back into the line while it keeps the place it was given.
  o.IsFloatingObject = !p.PseudoInline() || p.TextWrapType() != TdxFloatingObjectTextWrapType::TopAndBottom ||
                       p.HorizontalPositionType() != TdxRichEditShapeRelativeHorizontalPosition::Character ||
                       p.VerticalPositionType() != TdxRichEditShapeRelativeVerticalPosition::Line ||
                       p.Offset() != TPoint{0, 0};
  o.Name = ARun.Name();
  o.Description = ARun.Description();
  o.ActualSize = p.ActualSize();
  if (const TdxShape* shape = ARun.Shape()) {
    o.Shape = shape;
    o.Rotation = shape->Rotation();
    o.UseRotation = shape->UseRotation();
  }
  o.LockAspectRatio = p.LockAspectRatio();
  o.UseLockAspectRatio = p.UseLockAspectRatio();
  o.AllowOverlap = p.AllowOverlap();
  o.IsBehindDoc = p.IsBehindDoc();
  o.LayoutInTableCell = p.LayoutInTableCell();
  o.Locked = p.Locked();
  o.ZOrder = p.ZOrder();
  o.UseBottomDistance = p.UseBottomDistance();
  o.BottomDistance = p.BottomDistance();
  o.UseLeftDistance = p.UseLeftDistance();
  o.LeftDistance = p.LeftDistance();
  o.UseRightDistance = p.UseRightDistance();
  o.RightDistance = p.RightDistance();
  o.UseTopDistance = p.UseTopDistance();
  o.TopDistance = p.TopDistance();
  o.UseHidden = p.UseHidden();
  o.Hidden = p.Hidden();
  o.HorizontalPositionAlignment = p.HorizontalPositionAlignment();
  o.HorizontalPositionType = p.HorizontalPositionType();
  o.VerticalPositionAlignment = p.VerticalPositionAlignment();
  o.VerticalPositionType = p.VerticalPositionType();
  o.UsePercentOffset = p.UsePercentOffset();
  o.Offset = p.Offset();
  o.PercentOffset = p.PercentOffset();
  o.TextWrapType = p.TextWrapType();
  o.TextWrapSide = p.TextWrapSide();
  o.UseRelativeWidth = p.UseRelativeWidth();
  o.UseRelativeHeight = p.UseRelativeHeight();
  o.RelativeWidth = p.RelativeWidth();
  o.RelativeHeight = p.RelativeHeight();
  o.WrapPolygon = ARun.FloatingObject()->WrapPolygon();
  return o;
}

TdxOpenXMLDrawingObject TdxOpenXMLDrawingObject::FromInlinePicture(const TdxInlinePictureRun& ARun) {
  TdxOpenXMLDrawingObject o;
  o.Name = ARun.Name();
  o.Description = ARun.Description();
  o.ActualSize = ARun.ActualSize();
  o.LockAspectRatio = ARun.LockAspectRatio();
  o.TextWrapSide = TdxFloatingObjectTextWrapSide::Left;
  o.FillColor = ARun.Properties()->FillColor();
  return o;
}

// --- primitives -----------------------------------------------------------------------------------

void TdxOpenXmlExporter::BeginElement(std::string_view APrefix, std::string_view AName) {
  if (APrefix == "w") {
    BeginMainElement(AName);
    return;
  }
  DocumentContentWriter()->StartElement(APrefix, AName, DrawingNamespaceOf(APrefix));
}

void TdxOpenXmlExporter::WriteElementText(std::string_view APrefix, std::string_view AName,
                                          const String& AText) {
  TdxOpenXmlElementScope element(*this, APrefix, AName);
  DocumentContentWriter()->WriteString(AText);
}

void TdxOpenXmlExporter::WritePlainAttribute(std::string_view AName, int64_t AValue) {
  WritePlainAttribute(AName, IntToStr(AValue));
}

TSize64 TdxOpenXmlExporter::DrawingExtent(const TdxOpenXMLDrawingObject& AObject) const {
  const TdxDocumentModelUnitConverter& units = UnitConverter();
  return TSize64{units.ModelUnitsToEmuL(std::max(0, AObject.ActualSize.cx)),
                 units.ModelUnitsToEmuL(std::max(0, AObject.ActualSize.cy))};
}

// --- runs -----------------------------------------------------------------------------------------

void TdxOpenXmlExporter::ExportInlinePictureRun(TdxInlinePictureRun& ARun) {
  TdxOpenXmlElementScope run(*this, "w", "r");
  ExportRunProperties(ARun);
  ARun.EnsurePictureLoaded(TdxInlinePictureRun::ExportLoadTimeOut);
  // A run without its picture keeps its place and formatting.
  if (ARun.Image() != nullptr) ExportDrawing(TdxOpenXMLDrawingObject::FromInlinePicture(ARun), *ARun.Image());
}

void TdxOpenXmlExporter::ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) {
  if (auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(ARun.Content())) {
    TdxOpenXmlElementScope run(*this, "w", "r");
    ExportRunProperties(ARun);
    if (picture->Image() != nullptr)
      ExportDrawing(TdxOpenXMLDrawingObject::FromFloatingObject(ARun), *picture->Image());
    return;
  }
  if (auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content())) {
    ExportTextBoxRun(ARun, *textBox);
    return;
  }
  // Without text or picture the object is its outline alone.
  ExportShapeRun(ARun);
}

void TdxOpenXmlExporter::ExportShapeRun(TdxFloatingObjectAnchorRun& ARun) {
  const TdxOpenXMLDrawingObject object = TdxOpenXMLDrawingObject::FromFloatingObject(ARun);
  TdxOpenXmlElementScope run(*this, "w", "r");
  TdxOpenXmlElementScope alternate(*this, "mc", "AlternateContent");
  const int32_t id = DrawingElementId();
  IncrementDrawingElementId();
  TdxOpenXmlElementScope choice(*this, "mc", "Choice");
  WritePlainAttribute("Requires", u"wps");
  ExportRunProperties(ARun);
  ExportDrawingFrame(object, id, GetDrawingObjectName(ARun.Name(), u"Shape", id), [&] {
    TdxOpenXmlElementScope graphic(*this, "a", "graphic");
    TdxOpenXmlElementScope data(*this, "a", "graphicData");
    WritePlainAttribute("uri", String(u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape"));
    TdxOpenXmlElementScope shape(*this, "wps", "wsp");
    { TdxOpenXmlElementScope nonVisual(*this, "wps", "cNvSpPr"); }
    ExportDrawingShapeProperties("wps", object);
    TdxOpenXmlElementScope body(*this, "wps", "bodyPr");
  });
}

// --- the drawing ----------------------------------------------------------------------------------

void TdxOpenXmlExporter::ExportDrawing(const TdxOpenXMLDrawingObject& AObject, const TdxOfficeImage& AImage) {
  // The bytes and the relationship first: a picture that cannot be stored leaves no drawing.
  const String relationId = GetImageRelationId(AImage);
  const int32_t id = DrawingElementId();
  IncrementDrawingElementId();
  ExportDrawingFrame(AObject, id, GetDrawingObjectName(AObject.Name, u"Picture", id), [&] {
    TdxOpenXmlElementScope graphic(*this, "a", "graphic");
    TdxOpenXmlElementScope data(*this, "a", "graphicData");
    WritePlainAttribute("uri", String(u"http://schemas.openxmlformats.org/drawingml/2006/picture"));
    TdxOpenXmlElementScope picture(*this, "pic", "pic");
    {
      TdxOpenXmlElementScope nonVisual(*this, "pic", "nvPicPr");
      {
        TdxOpenXmlElementScope properties(*this, "pic", "cNvPr");
        WritePlainAttribute("id", id);
        WritePlainAttribute("name", u"Picture " + IntToStr(id));
      }
      TdxOpenXmlElementScope pictureProperties(*this, "pic", "cNvPicPr");
    }
    {
      TdxOpenXmlElementScope fill(*this, "pic", "blipFill");
      {
        TdxOpenXmlElementScope blip(*this, "a", "blip");
        WritePlainAttribute("r:embed", relationId);
      }
      TdxOpenXmlElementScope stretch(*this, "a", "stretch");
      TdxOpenXmlElementScope rectangle(*this, "a", "fillRect");
    }
    ExportDrawingShapeProperties("pic", AObject);
  });
}

void TdxOpenXmlExporter::ExportDrawingFrame(const TdxOpenXMLDrawingObject& AObject, int32_t AId,
                                            const String& AName, const std::function<void()>& AGraphic) {
  const bool floating = AObject.IsFloatingObject;
  TdxOpenXmlElementScope drawing(*this, "w", "drawing");
  TdxOpenXmlElementScope placement(*this, "wp", floating ? "anchor" : "inline");
  if (floating) {
    WritePlainAttribute("simplePos", u"0");
    WritePlainAttribute("allowOverlap", ConvertBoolean(AObject.AllowOverlap));
    WritePlainAttribute("behindDoc", ConvertBoolean(AObject.IsBehindDoc));
    WritePlainAttribute("layoutInCell", ConvertBoolean(AObject.LayoutInTableCell));
    WritePlainAttribute("locked", ConvertBoolean(AObject.Locked));
    WritePlainAttribute("relativeHeight", AObject.ZOrder);
    const auto distance = [&](const char* AName, bool AUse, int32_t AValue) {
      if (AUse && AValue > 0) WritePlainAttribute(AName, int64_t{Twips(AValue)} * 635);
    };
    distance("distB", AObject.UseBottomDistance, AObject.BottomDistance);
    distance("distL", AObject.UseLeftDistance, AObject.LeftDistance);
    distance("distR", AObject.UseRightDistance, AObject.RightDistance);
    distance("distT", AObject.UseTopDistance, AObject.TopDistance);
    if (AObject.UseHidden) WritePlainAttribute("hidden", ConvertBoolean(AObject.Hidden));
    {
      TdxOpenXmlElementScope simple(*this, "wp", "simplePos");
      WritePlainAttribute("x", u"0");
      WritePlainAttribute("y", u"0");
    }
    ExportDrawingPosition(AObject, true);
    ExportDrawingPosition(AObject, false);
  }
  const TSize64 extent = DrawingExtent(AObject);
  {
    TdxOpenXmlElementScope element(*this, "wp", "extent");
    WritePlainAttribute("cx", extent.cx);
    WritePlainAttribute("cy", extent.cy);
  }
  if (AObject.UseRotation) ExportDrawingEffectExtent(AObject);
  if (floating) ExportDrawingWrap(AObject);
  {
    TdxOpenXmlElementScope properties(*this, "wp", "docPr");
    WritePlainAttribute("id", AId);
    WritePlainAttribute("name", AName);
    if (!AObject.Description.empty()) WritePlainAttribute("descr", AObject.Description);
  }
  if (AObject.UseLockAspectRatio) {
    TdxOpenXmlElementScope frame(*this, "wp", "cNvGraphicFramePr");
    TdxOpenXmlElementScope locks(*this, "a", "graphicFrameLocks");
    WritePlainAttribute("noChangeAspect", ConvertBoolean(AObject.LockAspectRatio));
  }
  AGraphic();
  if (floating) ExportDrawingRelativeSize(AObject);
}

void TdxOpenXmlExporter::ExportDrawingPosition(const TdxOpenXMLDrawingObject& AObject, bool AHorizontal) {
  String relativeFrom, alignment;
  bool aligned;
  int32_t offset, percent;
  if (AHorizontal) {
    relativeFrom =
        DrawingValueText(*this, ShapeRelativeHorizontalPositionTable(), AObject.HorizontalPositionType,
                         TdxRichEditShapeRelativeHorizontalPosition::Page);
    aligned = AObject.HorizontalPositionAlignment != TdxRichEditShapeHorizontalAlignment::None;
    TdxWordProcessingMLValue value;
    if (aligned && ShapeHorizontalAlignmentTable().TryGetValue(AObject.HorizontalPositionAlignment, value))
      alignment = SelectValueText(value);
    offset = AObject.Offset.X;
    percent = AObject.PercentOffset.X;
  } else {
    relativeFrom = DrawingValueText(*this, ShapeRelativeVerticalPositionTable(), AObject.VerticalPositionType,
                                    TdxRichEditShapeRelativeVerticalPosition::Page);
    aligned = AObject.VerticalPositionAlignment != TdxRichEditShapeVerticalAlignment::None;
    TdxWordProcessingMLValue value;
    if (aligned && ShapeVerticalAlignmentTable().TryGetValue(AObject.VerticalPositionAlignment, value))
      alignment = SelectValueText(value);
    offset = AObject.Offset.Y;
    percent = AObject.PercentOffset.Y;
  }
  const char* element = AHorizontal ? "positionH" : "positionV";
  const auto plain = [&] {
    TdxOpenXmlElementScope position(*this, "wp", element);
    WritePlainAttribute("relativeFrom", relativeFrom);
    if (aligned)
      WriteElementText("wp", "align", alignment);
    else
      WriteElementText("wp", "posOffset", IntToStr(UnitConverter().ModelUnitsToEmu(offset)));
  };
  if (aligned || !AObject.UsePercentOffset || percent == 0) {
    plain();
    return;
  }
  // A percent offset only readers of the 2010 drawing extensions know, the plain one for the rest.
  TdxOpenXmlElementScope alternate(*this, "mc", "AlternateContent");
  {
    TdxOpenXmlElementScope choice(*this, "mc", "Choice");
    WritePlainAttribute("Requires", u"wp14");
    TdxOpenXmlElementScope position(*this, "wp", element);
    WritePlainAttribute("relativeFrom", relativeFrom);
    WriteElementText("wp14", AHorizontal ? "pctPosHOffset" : "pctPosVOffset", IntToStr(percent));
  }
  TdxOpenXmlElementScope fallback(*this, "mc", "Fallback");
  plain();
}

void TdxOpenXmlExporter::ExportDrawingWrap(const TdxOpenXMLDrawingObject& AObject) {
  using W = TdxFloatingObjectTextWrapType;
  TdxWordProcessingMLValue value;
  if (!TextWrapTypeTable().TryGetValue(AObject.TextWrapType, value)) return;
  TdxOpenXmlElementScope wrap(*this, "wp", platform::ToUtf8(SelectValueText(value)));
  const W type = AObject.TextWrapType;
  if (type != W::Square && type != W::Through && type != W::Tight) return;
  WritePlainAttribute("wrapText", DrawingValueText(*this, TextWrapSideTable(), AObject.TextWrapSide,
                                                   TdxFloatingObjectTextWrapSide::Both));
  if (type == W::Square) return;
  TdxOpenXmlElementScope polygon(*this, "wp", "wrapPolygon");
  const auto point = [&](const char* AName, int32_t AX, int32_t AY) {
    TdxOpenXmlElementScope element(*this, "wp", AName);
    WritePlainAttribute("x", AX);
    WritePlainAttribute("y", AY);
  };
  // The object's own outline, closed back at its start; the box itself when it has none.
  const std::vector<TPoint> box{{0, 0}, {0, 21600}, {21600, 21600}, {21600, 0}};
  const std::vector<TPoint>& outline = AObject.WrapPolygon.size() >= 3 ? AObject.WrapPolygon : box;
  point("start", outline[0].X, outline[0].Y);
  for (size_t i = 1; i < outline.size(); ++i) point("lineTo", outline[i].X, outline[i].Y);
  if (outline.back().X != outline[0].X || outline.back().Y != outline[0].Y)
    point("lineTo", outline[0].X, outline[0].Y);
}

void TdxOpenXmlExporter::ExportDrawingEffectExtent(const TdxOpenXMLDrawingObject& AObject) {
  const TSize64 extent = DrawingExtent(AObject);
  const int32_t degrees = UnitConverter().ModelUnitsToDegree(AObject.Rotation);
  const double angle = degrees * 3.14159265358979323846 / 180.0;
  const int64_t halfWidth = extent.cx / 2, halfHeight = extent.cy / 2;
  struct TCorner {
    int64_t X, Y;
  };
  const auto rotate = [&](int64_t AX, int64_t AY) {
    return TCorner{static_cast<int64_t>(AX * std::cos(angle) - AY * std::sin(angle)),
                   static_cast<int64_t>(AX * std::sin(angle) + AY * std::cos(angle))};
  };
  const TCorner upper = rotate(halfWidth, halfHeight), lower = rotate(halfWidth, -halfHeight);
  // The corner that reaches further sideways gives the horizontal growth, the other one the
  // vertical growth.
  const bool upperWider = std::llabs(upper.X) > std::llabs(lower.X);
  const TCorner& wide = upperWider ? upper : lower;
  const TCorner& tall = upperWider ? lower : upper;
  int64_t horizontal = std::llabs(std::llabs(wide.X) - halfWidth);
  const int64_t vertical = std::llabs(std::llabs(tall.Y) - halfHeight);
  if ((degrees - 90) % 180 == 0) horizontal = 0;
  TdxOpenXmlElementScope element(*this, "wp", "effectExtent");
  WritePlainAttribute("l", horizontal);
  WritePlainAttribute("t", vertical);
  WritePlainAttribute("r", horizontal);
  WritePlainAttribute("b", vertical);
}

void TdxOpenXmlExporter::ExportDrawingShapeProperties(std::string_view APrefix,
                                                      const TdxOpenXMLDrawingObject& AObject) {
  const TSize64 extent = DrawingExtent(AObject);
  TdxOpenXmlElementScope properties(*this, APrefix, "spPr");
  {
    TdxOpenXmlElementScope transform(*this, "a", "xfrm");
    if (AObject.Shape && AObject.UseRotation) WritePlainAttribute("rot", AObject.Rotation);
    if (AObject.Shape != nullptr && AObject.Shape->FlipHorizontal()) WritePlainAttribute("flipH", u"1");
    if (AObject.Shape != nullptr && AObject.Shape->FlipVertical()) WritePlainAttribute("flipV", u"1");
    {
      TdxOpenXmlElementScope offset(*this, "a", "off");
      WritePlainAttribute("x", u"0");
      WritePlainAttribute("y", u"0");
    }
    TdxOpenXmlElementScope element(*this, "a", "ext");
    WritePlainAttribute("cx", extent.cx);
    WritePlainAttribute("cy", extent.cy);
  }
  {
    TdxOpenXmlElementScope geometry(*this, "a", "prstGeom");
    const TdxShapeGeometryType kind =
        AObject.Shape != nullptr ? AObject.Shape->Geometry() : TdxShapeGeometryType::Rectangle;
    WritePlainAttribute(
        "prst", ShapeGeometryTable().GetValueDef(kind, TdxShapeGeometryType::Rectangle).FOpenXmlValue);
  }
  if (const TdxShape* shape = AObject.Shape) {
    if (shape->UseFillColor()) ExportDrawingFill(shape->FillColor());
    const bool arrowheads = shape->StartArrowhead() != TdxShapeArrowheadType::None ||
                            shape->EndArrowhead() != TdxShapeArrowheadType::None;
    if (shape->UseOutlineColor() || arrowheads) {
      TdxOpenXmlElementScope line(*this, "a", "ln");
      if (shape->UseOutlineWidth()) WritePlainAttribute("w", int64_t{Twips(shape->OutlineWidth())} * 635);
      if (shape->UseOutlineColor()) ExportDrawingFill(shape->OutlineColor());
      const auto end = [&](const char* AName, TdxShapeArrowheadType AType) {
        if (AType == TdxShapeArrowheadType::None) return;
        TdxOpenXmlElementScope element(*this, "a", AName);
        WritePlainAttribute(
            "type", ShapeArrowheadTable().GetValueDef(AType, TdxShapeArrowheadType::None).FOpenXmlValue);
      };
      end("headEnd", shape->StartArrowhead());
      end("tailEnd", shape->EndArrowhead());
    }
  }
  if (!AObject.IsFloatingObject) ExportDrawingFill(AObject.FillColor);
}

void TdxOpenXmlExporter::ExportDrawingFill(TdxAlphaColor AColor) {
  if (IsAutoColor(AColor)) {
    TdxOpenXmlElementScope none(*this, "a", "noFill");
    return;
  }
  TdxOpenXmlElementScope solid(*this, "a", "solidFill");
  TdxOpenXmlElementScope rgb(*this, "a", "srgbClr");
  WritePlainAttribute("val", ConvertColor(AColor));
  const uint32_t alpha = AColor >> 24;
  if (alpha != 255) {
    TdxOpenXmlElementScope opacity(*this, "a", "alpha");
    WritePlainAttribute("val", platform::RoundHalfEven(alpha / 255.0 * 100.0) * 1000);
  }
}

void TdxOpenXmlExporter::ExportDrawingRelativeSize(const TdxOpenXMLDrawingObject& AObject) {
  if (AObject.UseRelativeWidth) {
    TdxOpenXmlElementScope size(*this, "wp14", "sizeRelH");
    WritePlainAttribute("relativeFrom",
                        DrawingValueText(*this, HorizontalRelativeFromTable(), AObject.RelativeWidth.FFrom,
                                         TdxFloatingObjectRelativeFromHorizontal::Page));
    WriteElementText("wp14", "pctWidth", IntToStr(AObject.RelativeWidth.FWidth));
  }
  if (AObject.UseRelativeHeight) {
    TdxOpenXmlElementScope size(*this, "wp14", "sizeRelV");
    WritePlainAttribute("relativeFrom",
                        DrawingValueText(*this, VerticalRelativeFromTable(), AObject.RelativeHeight.FFrom,
                                         TdxFloatingObjectRelativeFromVertical::Page));
    WriteElementText("wp14", "pctHeight", IntToStr(AObject.RelativeHeight.FHeight));
  }
}

// --- text boxes -----------------------------------------------------------------------------------

void TdxOpenXmlExporter::ExportTextBoxRun(TdxFloatingObjectAnchorRun& ARun,
                                          const TdxTextBoxFloatingObjectContent& AContent) {
  const TdxOpenXMLDrawingObject object = TdxOpenXMLDrawingObject::FromFloatingObject(ARun);
  TdxOpenXmlElementScope run(*this, "w", "r");
  TdxOpenXmlElementScope alternate(*this, "mc", "AlternateContent");
  const int32_t id = DrawingElementId();
  IncrementDrawingElementId();
  const String name = GetDrawingObjectName(ARun.Name(), u"Text Box", id);
  {
    TdxOpenXmlElementScope choice(*this, "mc", "Choice");
    WritePlainAttribute("Requires", u"wps");
    ExportRunProperties(ARun);
    ExportDrawingFrame(object, id, name, [&] {
      TdxOpenXmlElementScope graphic(*this, "a", "graphic");
      TdxOpenXmlElementScope data(*this, "a", "graphicData");
      WritePlainAttribute("uri",
                          String(u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape"));
      TdxOpenXmlElementScope shape(*this, "wps", "wsp");
      { TdxOpenXmlElementScope nonVisual(*this, "wps", "cNvSpPr"); }
      ExportDrawingShapeProperties("wps", object);
      if (AContent.IsTextBoxContinuation()) {
        // The story lives in the chain's first box; this one names the chain and its place.
        TdxOpenXmlElementScope linked(*this, "wps", "linkedTxbx");
        WritePlainAttribute("id", AContent.TextBoxChainId());
        WritePlainAttribute("seq", AContent.TextBoxChainSequence());
      } else {
        TdxOpenXmlElementScope box(*this, "wps", "txbx");
        if (AContent.IsLinkedTextBox()) WritePlainAttribute("id", AContent.TextBoxChainId());
        ExportTextBoxContent(AContent);
      }
      ExportTextBoxBodyProperties(*AContent.TextBoxProperties());
    });
  }
  TdxOpenXmlElementScope fallback(*this, "mc", "Fallback");
  ExportVmlTextBoxPicture(*ARun.FloatingObjectProperties(), AContent, name, ARun.Shape());
}

void TdxOpenXmlExporter::ExportTextBoxBodyProperties(const TdxTextBoxProperties& AProperties) {
  const TdxDocumentModelUnitConverter& units = UnitConverter();
  TdxOpenXmlElementScope body(*this, "wps", "bodyPr");
  if (AProperties.UseWrapText()) WritePlainAttribute("wrap", AProperties.WrapText() ? u"square" : u"none");
  if (AProperties.UseLeftMargin())
    WritePlainAttribute("lIns", units.ModelUnitsToEmu(AProperties.LeftMargin()));
  if (AProperties.UseTopMargin()) WritePlainAttribute("tIns", units.ModelUnitsToEmu(AProperties.TopMargin()));
  if (AProperties.UseRightMargin())
    WritePlainAttribute("rIns", units.ModelUnitsToEmu(AProperties.RightMargin()));
  if (AProperties.UseBottomMargin())
    WritePlainAttribute("bIns", units.ModelUnitsToEmu(AProperties.BottomMargin()));
  if (AProperties.UseVerticalAlignment()) {
    TdxWordProcessingMLValue value;
    if (DrawingVerticalAlignmentTable().TryGetValue(AProperties.VerticalAlignment(), value))
      WritePlainAttribute("anchor", SelectValueText(value));
  }
  if (AProperties.UseUpright()) WritePlainAttribute("upright", ConvertBoolean(AProperties.Upright()));
  if (AProperties.UseResizeShapeToFitText()) {
    TdxOpenXmlElementScope fit(*this, "a", AProperties.ResizeShapeToFitText() ? "spAutoFit" : "noAutofit");
  }
}
