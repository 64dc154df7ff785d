#include "richedit/formats/docx/VmlDestinations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/core/String.h"
#include "platform/text/Case.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/Unit.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TImporter = TdxRichEditDestinationAndXmlBasedImporter;

constexpr char16_t OfficeNamespace[] = u"urn:schemas-microsoft-com:office:office";

String TrimmedFirst(const std::vector<String>& AValues) {
  return AValues.empty() ? String() : platform::Trim(AValues.front());
}

using platform::RoundToInt32;
using platform::TruncToInt32;

// The characters a file name cannot hold; a target with one names no picture.
bool IsValidFileName(const String& AName) {
  for (const Char c : AName)
    if (c < 32 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*') return false;
  return true;
}

struct TRelativePosition {
  const char16_t* Word;
  int32_t Value;
};

}  // namespace

// --- the style parser ---------------------------------------------------------------------------

TdxInlinePictureCssParser::TdxInlinePictureCssParser(TdxDocumentModel* ADocumentModel, TSize AReferenceSize)
    : TdxCustomCssParser(ADocumentModel),
      FModel(ADocumentModel),
      FReferenceSize(AReferenceSize),
      FSize(AReferenceSize),
      FLeftDistance(ADocumentModel->UnitConverter()->TwipsToModelUnits(180)),
      FRightDistance(ADocumentModel->UnitConverter()->TwipsToModelUnits(180)) {
  BuildTable();
}

TdxInlinePictureCssParser::~TdxInlinePictureCssParser() = default;

std::optional<int32_t> TdxInlinePictureCssParser::Length(const std::vector<String>& AValues,
                                                         int32_t AReference) const {
  const String text = TrimmedFirst(AValues);
  if (text.empty()) return 0;
  try {
    const TdxUnit unit(text);
    TdxCssUnitContext context;
    context.BaseValue = AReference;
    return TdxCssLengthConverter(FModel->UnitConverter()).ToModelUnitsWithContext(unit, context);
  } catch (const std::exception&) {
    // Out of range or an unknown unit: this value is dropped, the picture is kept.
    return std::nullopt;
  }
}

int32_t TdxInlinePictureCssParser::ParsePercent(const String& AValue) {
  const String text = platform::Trim(AValue);
  if (!text.empty() && text.back() == u'%') {
    TdxValueInfo info;
    StringToValueInfo(StringView(text).substr(0, text.size() - 1), info);
    if (!info.FIsValidNumber || !info.FUnit.empty()) return 100000;
    return TruncToInt32(static_cast<double>(info.FValue) * 1000);
  }
  int32_t value = 0;
  if (!platform::TryStrToInt(text, value)) return 100000;
  return TruncToInt32(static_cast<double>(value) * 100);
}

void TdxInlinePictureCssParser::BuildTable() {
  const auto add = [this](const char16_t* AName, auto AAction) {
    FTable.Add(platform::text::UpperCase(AName),
               [AAction](TdxCssProperties&, const std::vector<String>& AValues) { AAction(AValues); });
  };
  const TdxDocumentModelUnitConverter& converter = *FModel->UnitConverter();
  add(u"width", [this](const std::vector<String>& AValues) {
    if (const std::optional<int32_t> value = Length(AValues, FReferenceSize.cx)) FSize.cx = *value;
  });
  add(u"height", [this](const std::vector<String>& AValues) {
    if (const std::optional<int32_t> value = Length(AValues, FReferenceSize.cy)) FSize.cy = *value;
  });
  add(u"z-index", [this](const std::vector<String>& AValues) {
    TdxValueInfo info;
    StringToValueInfo(TrimmedFirst(AValues), info);
    if (!info.FIsValidNumber || !info.FUnit.empty()) return;
    if (std::fabs(static_cast<double>(info.FValue)) > 2147483648.0) return;
    FZOrder = TruncToInt32(static_cast<double>(info.FValue));
  });
  const auto distance = [this, &converter, add](const char16_t* AName,
                                                int32_t TdxInlinePictureCssParser::*AField) {
    add(AName, [this, &converter, AField](const std::vector<String>& AValues) {
      int32_t emu = 0;
      // A bare number counts as EMU.
      if (platform::TryStrToInt(TrimmedFirst(AValues), emu)) {
        this->*AField = converter.EmuToModelUnits(emu);
        return;
      }
      if (const std::optional<int32_t> value = Length(AValues, 0)) this->*AField = *value;
    });
  };
  distance(u"mso-wrap-distance-top", &TdxInlinePictureCssParser::FTopDistance);
  distance(u"mso-wrap-distance-left", &TdxInlinePictureCssParser::FLeftDistance);
  distance(u"mso-wrap-distance-right", &TdxInlinePictureCssParser::FRightDistance);
  distance(u"mso-wrap-distance-bottom", &TdxInlinePictureCssParser::FBottomDistance);
  add(u"margin-left", [this](const std::vector<String>& AValues) {
    if (const std::optional<int32_t> value = Length(AValues, 0)) FOffset.X = *value;
  });
  add(u"margin-top", [this](const std::vector<String>& AValues) {
    if (const std::optional<int32_t> value = Length(AValues, 0)) FOffset.Y = *value;
  });
  add(u"mso-position-horizontal", [this](const std::vector<String>& AValues) {
    FHorizontalAlignment = ShapeHorizontalAlignmentTable().GetKeyByStringDef(
        TrimmedFirst(AValues), TdxRichEditShapeHorizontalAlignment::None);
  });
  add(u"mso-position-vertical", [this](const std::vector<String>& AValues) {
    FVerticalAlignment = ShapeVerticalAlignmentTable().GetKeyByStringDef(
        TrimmedFirst(AValues), TdxRichEditShapeVerticalAlignment::None);
  });
  add(u"mso-position-horizontal-relative",
      [this](const std::vector<String>& AValues) { FHorizontalPositionType = TrimmedFirst(AValues); });
  add(u"mso-position-vertical-relative",
      [this](const std::vector<String>& AValues) { FVerticalPositionType = TrimmedFirst(AValues); });
  add(u"v-text-anchor", [this](const std::vector<String>& AValues) {
    FTextBoxVerticalAlignment =
        DrawingVerticalAlignmentTable().GetKeyByStringDef(TrimmedFirst(AValues), TdxVerticalAlignment::Top);
  });
  add(u"mso-wrap-style", [this](const std::vector<String>& AValues) {
    FWrapText = TrimmedFirst(AValues) == u"square";
    FUseWrapText = true;
  });
  add(u"rotation", [this, &converter](const std::vector<String>& AValues) {
    TdxValueInfo info;
    StringToValueInfo(TrimmedFirst(AValues), info);
    const String unit = platform::text::LowerCase(info.FUnit);
    if (!unit.empty() && unit != u"fd") return;  // an unknown unit: the value is dropped
    FUseRotation = true;
    if (!info.FIsValidNumber) {
      FRotation = 0;
      return;
    }
    const int32_t number = TruncToInt32(static_cast<double>(info.FValue));
    FRotation = unit.empty() ? converter.DegreeToModelUnits(static_cast<float>(number))
                             : converter.FDToModelUnits(number);
  });
  add(u"mso-width-percent", [this](const std::vector<String>& AValues) {
    FWidthPercent = ParsePercent(TrimmedFirst(AValues));
    FUseRelativeWidth = true;
  });
  add(u"mso-height-percent", [this](const std::vector<String>& AValues) {
    FHeightPercent = ParsePercent(TrimmedFirst(AValues));
    FUseRelativeHeight = true;
  });
  add(u"mso-width-relative", [this](const std::vector<String>& AValues) {
    FFromWidth = VmlHorizontalRelativeFromTable().GetKeyByStringDef(
        TrimmedFirst(AValues), TdxFloatingObjectRelativeFromHorizontal::Margin);
    FUseRelativeWidth = true;
  });
  add(u"mso-height-relative", [this](const std::vector<String>& AValues) {
    FFromHeight = VmlVerticalRelativeFromTable().GetKeyByStringDef(
        TrimmedFirst(AValues), TdxFloatingObjectRelativeFromVertical::Margin);
    FUseRelativeHeight = true;
  });
}

// --- w:object, w:pict ---------------------------------------------------------------------------

TdxInlineObjectDestination::TdxInlineObjectDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter)
    : TdxDrawingContentDestination(AImporter,
                                   std::make_shared<TdxFloatingObjectImportInfo>(AImporter.PieceTable())) {}

const TdxElementHandlerTable& TdxInlineObjectDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("shape", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* owner = dynamic_cast<TdxInlineObjectDestination*>(AImporter.PeekDestination());
      if (owner == nullptr) return nullptr;
      return std::make_shared<TdxVMLShapeDestination>(AImporter, *owner);
    });
    return t;
  }();
  return table;
}

TdxRichEditShapeRelativeHorizontalPosition TdxInlineObjectDestination::ConvertToHorizontalPositionType(
    const String& AText) {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  static const TRelativePosition table[] = {{u"page", static_cast<int32_t>(T::Page)},
                                            {u"char", static_cast<int32_t>(T::Character)},
                                            {u"text", static_cast<int32_t>(T::Column)},
                                            {u"margin", static_cast<int32_t>(T::Margin)},
                                            {u"left-margin-area", static_cast<int32_t>(T::LeftMargin)},
                                            {u"right-margin-area", static_cast<int32_t>(T::RightMargin)},
                                            {u"inner-margin-area", static_cast<int32_t>(T::InsideMargin)},
                                            {u"outer-margin-area", static_cast<int32_t>(T::OutsideMargin)}};
  for (const TRelativePosition& row : table)
    if (AText == row.Word) return static_cast<T>(row.Value);
  return T::Column;
}

TdxRichEditShapeRelativeVerticalPosition TdxInlineObjectDestination::ConvertToVerticalPositionType(
    const String& AText) {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  static const TRelativePosition table[] = {{u"page", static_cast<int32_t>(T::Page)},
                                            {u"line", static_cast<int32_t>(T::Line)},
                                            {u"text", static_cast<int32_t>(T::Paragraph)},
                                            {u"margin", static_cast<int32_t>(T::Margin)},
                                            {u"top-margin-area", static_cast<int32_t>(T::TopMargin)},
                                            {u"bottom-margin-area", static_cast<int32_t>(T::BottomMargin)},
                                            {u"inner-margin-area", static_cast<int32_t>(T::InsideMargin)},
                                            {u"outer-margin-area", static_cast<int32_t>(T::OutsideMargin)}};
  for (const TRelativePosition& row : table)
    if (AText == row.Word) return static_cast<T>(row.Value);
  return T::Paragraph;
}

void TdxInlineObjectDestination::ApplyStyle(const TdxInlinePictureCssParser& AParser) {
  TdxFloatingObjectFormatting& properties = Info().FloatingObjectProperties();
  properties.SetZOrder(AParser.ZOrder());
  properties.SetActualSize(AParser.Size());
  properties.SetTopDistance(AParser.TopDistance());
  properties.SetBottomDistance(AParser.BottomDistance());
  properties.SetLeftDistance(AParser.LeftDistance());
  properties.SetRightDistance(AParser.RightDistance());
  properties.SetOffset(AParser.Offset());
  if (AParser.HorizontalPositionAlignment() != TdxRichEditShapeHorizontalAlignment::None)
    properties.SetHorizontalPositionAlignment(AParser.HorizontalPositionAlignment());
  if (AParser.VerticalPositionAlignment() != TdxRichEditShapeVerticalAlignment::None)
    properties.SetVerticalPositionAlignment(AParser.VerticalPositionAlignment());
  if (AParser.UseRelativeWidth())
    properties.SetRelativeWidth(
        TdxFloatingObjectRelativeWidth::Create(AParser.FromWidth(), AParser.WidthPercent()));
  if (AParser.UseRelativeHeight())
    properties.SetRelativeHeight(
        TdxFloatingObjectRelativeHeight::Create(AParser.FromHeight(), AParser.HeightPercent()));
  properties.SetHorizontalPositionType(ConvertToHorizontalPositionType(AParser.HorizontalPositionTypeText()));
  properties.SetVerticalPositionType(ConvertToVerticalPositionType(AParser.VerticalPositionTypeText()));
  if (AParser.TextBoxVerticalAlignment() != TdxVerticalAlignment::Top)
    Info().TextBoxProperties().SetVerticalAlignment(AParser.TextBoxVerticalAlignment());
  if (AParser.UseWrapText()) Info().TextBoxProperties().SetWrapText(AParser.WrapText());
  if (AParser.UseRotation()) Info().Shape().SetRotation(AParser.Rotation());
}

void TdxInlineObjectDestination::ProcessElementClose(platform::XmlReader&) {
  TImporter& importer = GetImporter();
  TdxDocumentModel* model = importer.DocumentModel();
  TdxFloatingObjectImportInfo& info = Info();
  if (info.IsTextBox() && info.TextBoxContent() != nullptr) {
    info.SetIsFloatingObject(true);
    TdxInlinePictureCssParser parser(model, TSize{0, 0});
    parser.ParseAttribute(FStyle);
    ApplyStyle(parser);
    info.InsertFloatingObject(importer.Position());
    return;
  }
  if (!info.Image()) return;
  const TSize reference = info.Image()->CalculateImageSizeInModelUnits(*model->UnitConverter());
  TdxInlinePictureCssParser parser(model, reference);
  parser.ParseAttribute(FStyle);
  if (FStyle.find(u"position:absolute") == String::npos) {
    float scaleX = 100, scaleY = 100;
    if (!FStyle.empty()) {
      const auto scale = [](int32_t ASize, int32_t AReference) {
        const int64_t result = AReference == 0 ? -1 : int64_t{100} * ASize / AReference;
        return static_cast<float>(std::max<int64_t>(1, std::min<int64_t>(result, 9999999)));
      };
      scaleX = scale(parser.Size().cx, reference.cx);
      scaleY = scale(parser.Size().cy, reference.cy);
    }
    InsertImportedInlinePicture(importer, *info.Image(), scaleX, scaleY);
    return;
  }
  info.SetIsFloatingObject(true);
  ApplyStyle(parser);
  info.InsertFloatingObject(importer.Position());
}

// --- v:shape ------------------------------------------------------------------------------------

namespace {

class TImageDataDestination : public TdxDrawingContentDestination {
 public:
  TImageDataDestination(TImporter& AImporter, std::shared_ptr<TdxFloatingObjectImportInfo> AInfo,
                        String AStyle)
      : TdxDrawingContentDestination(AImporter, std::move(AInfo)), FStyle(std::move(AStyle)) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table;
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    auto* importer = dynamic_cast<TdxOpenXmlImporter*>(&GetImporter());
    if (importer == nullptr || !importer->DocumentModel()->DocumentCapabilities()->InlinePicturesAllowed())
      return;
    const std::optional<String> id = AReader.GetAttribute(u"id", OpenXmlNamespaces::Relationships);
    if (!id) return;
    const String target = importer->LookupRelationTargetById(importer->DocumentRelations(), *id,
                                                             importer->DocumentRootFolder(), String());
    // A target that names no file holds no picture; the rest of the document is read on.
    if (!IsValidFileName(target)) return;
    const size_t dot = target.rfind(u'.');
    const bool metafile = dot != String::npos && target.substr(dot) == u".wmf";
    // A metafile of a shape without style has no size to be drawn at.
    if (metafile && FStyle.empty()) return;
    if (std::shared_ptr<TdxOfficeImage> image = importer->LookupImageByRelationId(*id))
      Info().SetImage(std::move(image));
  }

 private:
  String FStyle;
};

template <typename TAction>
class TVmlLeafDestination : public TdxLeafElementDestination {
 public:
  TVmlLeafDestination(TImporter& AImporter, TAction AAction)
      : TdxLeafElementDestination(AImporter), FAction(std::move(AAction)) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override { FAction(AReader); }

 private:
  TAction FAction;
};

template <typename TAction>
TdxDestinationPtr VmlLeaf(TImporter& AImporter, TAction AAction) {
  return std::make_shared<TVmlLeafDestination<TAction>>(AImporter, std::move(AAction));
}

bool IsFalse(const std::optional<String>& AValue) {
  return AValue && (*AValue == u"f" || *AValue == u"false");
}

}  // namespace

TdxVMLShapeDestination::TdxVMLShapeDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                               TdxInlineObjectDestination& AOwner)
    : TdxDrawingContentDestination(AImporter, AOwner.SharedInfo()), FOwner(AOwner) {}

const TdxElementHandlerTable& TdxVMLShapeDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("imagedata", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* shape = dynamic_cast<TdxVMLShapeDestination*>(AImporter.PeekDestination());
      return std::make_shared<TImageDataDestination>(AImporter, shape->SharedInfo(), shape->Owner().Style());
    });
    t.Add("wrap", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto info = dynamic_cast<TdxVMLShapeDestination*>(AImporter.PeekDestination())->SharedInfo();
      return VmlLeaf(AImporter, [info](platform::XmlReader& AReader) {
        TdxFloatingObjectFormatting& properties = info->FloatingObjectProperties();
        TdxFloatingObjectTextWrapType type;
        if (TextWrapTypeTable().TryGetKeyByWordMLString(AReader.GetAttribute(u"type").value_or(String()),
                                                        type))
          properties.SetTextWrapType(type);
        TdxFloatingObjectTextWrapSide side;
        if (TextWrapSideTable().TryGetKeyByWordMLString(AReader.GetAttribute(u"side").value_or(String()),
                                                        side))
          properties.SetTextWrapSide(side);
      });
    });
    t.Add("lock", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto info = dynamic_cast<TdxVMLShapeDestination*>(AImporter.PeekDestination())->SharedInfo();
      return VmlLeaf(AImporter, [info](platform::XmlReader& AReader) {
        if (const std::optional<String> value = AReader.GetAttribute(u"aspectratio"))
          info->FloatingObjectProperties().SetLockAspectRatio(*value == u"t");
      });
    });
    t.Add("textbox", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto info = dynamic_cast<TdxVMLShapeDestination*>(AImporter.PeekDestination())->SharedInfo();
      return std::make_shared<TdxTextBoxDestination>(AImporter, info);
    });
    t.Add("anchorlock", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto info = dynamic_cast<TdxVMLShapeDestination*>(AImporter.PeekDestination())->SharedInfo();
      return VmlLeaf(AImporter,
                     [info](platform::XmlReader&) { info->FloatingObjectProperties().SetLocked(true); });
    });
    return t;
  }();
  return table;
}

void TdxVMLShapeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TImporter& importer = GetImporter();
  FOwner.SetStyle(AReader.GetAttribute(u"style").value_or(String()));
  TdxFloatingObjectFormatting& properties = Info().FloatingObjectProperties();
  const std::optional<String> allowInCell = AReader.GetAttribute(u"allowincell", OfficeNamespace);
  properties.SetLayoutInTableCell(!allowInCell || *allowInCell == u"t");
  if (const std::optional<String> overlap = AReader.GetAttribute(u"allowoverlap", OfficeNamespace))
    properties.SetAllowOverlap(*overlap == u"t");
  FStroked = !IsFalse(AReader.GetAttribute(u"stroked"));
  FFilled = !IsFalse(AReader.GetAttribute(u"filled"));
  FOutlineColor = WordImporter(importer).GetMSWordColorValue(AReader, u"strokecolor");
  // Only a missing fill colour is white; black written out stays black.
  FFillColor = AReader.GetAttribute(u"fillcolor")
                   ? WordImporter(importer).GetMSWordColorValue(AReader, u"fillcolor")
                   : TdxAlphaColor{0xFFFFFFFF};
  FOutlineWidth = importer.GetFloatValueInPoints(AReader, u"strokeweight", UnsetWidth);
  if (const std::optional<String> id = AReader.GetAttribute(u"id"))
    if (Info().Name().empty()) Info().SetName(*id);
}

void TdxVMLShapeDestination::ProcessElementClose(platform::XmlReader&) {
  TdxShapeFormatting& shape = Info().Shape();
  const TdxDocumentModelUnitConverter& converter = *GetImporter().DocumentModel()->UnitConverter();
  const auto width = [&](float APoints) {
    return RoundToInt32(static_cast<double>(converter.PointsToModelUnitsF(APoints)));
  };
  const bool widthSet = FOutlineWidth != UnsetWidth && std::isfinite(FOutlineWidth);
  if (Info().IsTextBox()) {
    if (FStroked) shape.SetOutlineColor(FOutlineColor != 0 ? FOutlineColor : TdxAlphaColor{0xFF000000});
    if (FFilled && FFillColor != 0) shape.SetFillColor(FFillColor);
    shape.SetOutlineWidth(width(widthSet ? FOutlineWidth : 0.75f));
    return;
  }
  if (FStroked && FOutlineColor != 0) shape.SetOutlineColor(FOutlineColor);
  if (FFilled && FFillColor != 0) shape.SetFillColor(FFillColor);
  if (widthSet) shape.SetOutlineWidth(width(FOutlineWidth));
}
