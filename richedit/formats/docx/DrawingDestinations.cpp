#include "richedit/formats/docx/DrawingDestinations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/DocumentDestinations.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/ParagraphDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/Unit.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TImporter = TdxRichEditDestinationAndXmlBasedImporter;
using TInfoPtr = std::shared_ptr<TdxFloatingObjectImportInfo>;

constexpr char16_t Word2010DrawingSuffix[] = u"/office/word/2010/wordprocessingDrawing";

const TdxDocumentModelUnitConverter& Converter(TImporter& AImporter) {
  return *AImporter.DocumentModel()->UnitConverter();
}

using platform::RoundToInt32;
using platform::TruncToInt32;

// Extents, distances and offsets: EMU to millimetres to model units, rounded half to even.
int32_t RoundedEmu(TImporter& AImporter, int32_t AValue) {
  const float millimeters = static_cast<float>(AValue) / 36000.0f;
  return RoundToInt32(Converter(AImporter).MillimetersToModelUnitsF(millimeters));
}

int32_t TruncatedEmu(TImporter& AImporter, int32_t AValue) {
  return Converter(AImporter).EmuToModelUnits(AValue);
}

// The record of the drawing content destination on top of the stack, the parent of the element
// being created.
TInfoPtr ParentInfo(TImporter& AImporter) {
  auto* parent = dynamic_cast<TdxDrawingContentDestination*>(AImporter.PeekDestination());
  return parent != nullptr ? parent->SharedInfo() : nullptr;
}

template <typename TParent>
TParent* Parent(TImporter& AImporter) {
  return dynamic_cast<TParent*>(AImporter.PeekDestination());
}

// A leaf whose open does one thing with the reader.
class TOpenLeafDestination : public TdxLeafElementDestination {
 public:
  using TAction = std::function<void(platform::XmlReader&)>;
  TOpenLeafDestination(TImporter& AImporter, TAction AAction)
      : TdxLeafElementDestination(AImporter), FAction(std::move(AAction)) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override { FAction(AReader); }

 private:
  TAction FAction;
};

// A leaf whose text does one thing.
class TTextLeafDestination : public TdxLeafElementDestination {
 public:
  using TAction = std::function<void(const String&)>;
  TTextLeafDestination(TImporter& AImporter, TAction AAction)
      : TdxLeafElementDestination(AImporter), FAction(std::move(AAction)) {}
  bool ProcessText(platform::XmlReader& AReader) override {
    FAction(AReader.Value());
    return true;
  }

 private:
  TAction FAction;
};

// An element with children that changes nothing itself and hands its record on.
class TPassDestination : public TdxDrawingContentDestination {
 public:
  TPassDestination(TImporter& AImporter, TInfoPtr AInfo, const TdxElementHandlerTable& ATable)
      : TdxDrawingContentDestination(AImporter, std::move(AInfo)), FTable(ATable) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override { return FTable; }

 private:
  const TdxElementHandlerTable& FTable;
};

std::optional<int32_t> OptionalInteger(TImporter& AImporter, platform::XmlReader& AReader,
                                       const char16_t* AName) {
  const int32_t value = AImporter.GetIntegerValue(AReader, AName);
  if (value == TdxRichEditDestinationAndXmlBasedImporter::NotGiven) return std::nullopt;
  return value;
}

// --- colours ------------------------------------------------------------------------------------

TdxAlphaColor WithAlpha(TdxAlphaColor AColor, uint32_t AAlpha) {
  return static_cast<TdxAlphaColor>((AColor & 0x00FFFFFFu) | (std::min<uint32_t>(AAlpha, 255) << 24));
}

class TShapeSolidFillAccessor : public IdxSolidFillAccessor {
 public:
  explicit TShapeSolidFillAccessor(TdxShapeFormatting& AShape) : FShape(AShape) {}
  TdxAlphaColor GetColor() const override { return FShape.FillColor(); }
  void SetColor(TdxAlphaColor AValue) override { FShape.SetFillColor(AValue); }

 private:
  TdxShapeFormatting& FShape;
};

class TShapeOutlineAccessor : public IdxOutlineAccessor {
 public:
  explicit TShapeOutlineAccessor(TdxShapeFormatting& AShape) : FShape(AShape) {}
  TdxAlphaColor GetColor() const override { return FShape.OutlineColor(); }
  void SetColor(TdxAlphaColor AValue) override { FShape.SetOutlineColor(AValue); }
  int32_t GetWidth() const override { return FShape.OutlineWidth(); }
  void SetWidth(int32_t AValue) override { FShape.SetOutlineWidth(AValue); }

 private:
  TdxShapeFormatting& FShape;
};

// A destination that writes through a colour accessor; its children share the accessor.
class TColorDestination : public TdxElementDestination {
 public:
  TColorDestination(TImporter& AImporter, TdxColorAccessorPtr AAccessor)
      : TdxElementDestination(AImporter), FAccessor(std::move(AAccessor)) {}
  const TdxColorAccessorPtr& Accessor() const { return FAccessor; }

 private:
  TdxColorAccessorPtr FAccessor;
};

TdxColorAccessorPtr ParentAccessor(TImporter& AImporter) {
  auto* parent = Parent<TColorDestination>(AImporter);
  return parent != nullptr ? parent->Accessor() : nullptr;
}

const TdxElementHandlerTable& SolidFillHandlers();

class TSRgbColorDestination : public TColorDestination {
 public:
  using TColorDestination::TColorDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("alpha", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        TdxColorAccessorPtr accessor = ParentAccessor(AImporter);
        return std::make_shared<TOpenLeafDestination>(
            AImporter, [&AImporter, accessor](platform::XmlReader& AReader) {
              const int32_t value = AImporter.GetIntegerValue(AReader, u"val");
              // An alpha without a value has nothing to say.
              if (value == TdxRichEditDestinationAndXmlBasedImporter::NotGiven) return;
              const double alpha = std::nearbyint(static_cast<double>(value) * 255 * 0.00001);
              accessor->SetColor(
                  WithAlpha(accessor->GetColor(), static_cast<uint32_t>(std::clamp(alpha, 0.0, 255.0))));
            });
      });
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    const String value = AReader.GetAttribute(u"val").value_or(String());
    const TdxAlphaColor color = TdxWordProcessingMLBaseImporter::ParseColor(value, 0);
    if (color != 0) Accessor()->SetColor(color);
  }
};

class TSchemeColorDestination : public TColorDestination {
 public:
  using TColorDestination::TColorDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      const auto property = [](std::optional<float> TSchemeColorDestination::*AField, bool AModulus,
                               bool ACapped) {
        return [AField, AModulus, ACapped](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          auto* scheme = Parent<TSchemeColorDestination>(AImporter);
          return std::make_shared<TOpenLeafDestination>(
              AImporter, [scheme, AField, AModulus, ACapped](platform::XmlReader& AReader) {
                std::optional<String> text = AReader.GetAttribute(u"val", AReader.NamespaceURI());
                if (!text) text = AReader.GetAttribute(u"val");
                int32_t value = 0;
                if (!text || !platform::TryStrToInt(*text, value)) return;
                float number =
                    static_cast<float>(AModulus ? std::abs(static_cast<int64_t>(value)) : value) / 1000.0f;
                if (ACapped) number = std::min(number, 100.0f);
                scheme->*AField = number;
              });
        };
      };
      t.Add("alphaOff",
            property(&TSchemeColorDestination::FAlphaOffset, /*AModulus=*/false, /*ACapped=*/false));
      t.Add("alphaMod",
            property(&TSchemeColorDestination::FAlphaModulation, /*AModulus=*/true, /*ACapped=*/false));
      t.Add("alpha", property(&TSchemeColorDestination::FAlpha, /*AModulus=*/true, /*ACapped=*/true));
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    if (const std::optional<String> value = AReader.GetAttribute(u"val"))
      FBaseColor = TdxColorScheme::GetColorByName(*value);
  }
  void ProcessElementClose(platform::XmlReader&) override {
    if (FBaseColor == 0) return;
    const float alpha = FAlpha.value_or(100.0f);
    const float modulation = FAlphaModulation ? *FAlphaModulation / 100.0f : 1.0f;
    float a = std::min(alpha * modulation, 100.0f);
    if (FAlphaOffset) a += *FAlphaOffset;
    const float factor = std::clamp(a, 0.0f, 100.0f) / 100.0f;
    const auto resulting = static_cast<uint32_t>(static_cast<float>(FBaseColor >> 24) * factor);
    Accessor()->SetColor(WithAlpha(FBaseColor, resulting));
  }

 private:
  TdxAlphaColor FBaseColor = 0;
  std::optional<float> FAlpha;
  std::optional<float> FAlphaModulation;
  std::optional<float> FAlphaOffset;
};

class TSolidFillDestination : public TColorDestination {
 public:
  using TColorDestination::TColorDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override { return SolidFillHandlers(); }
};

class TNoFillDestination : public TdxLeafElementDestination {
 public:
  TNoFillDestination(TImporter& AImporter, TdxColorAccessorPtr AAccessor)
      : TdxLeafElementDestination(AImporter), FAccessor(std::move(AAccessor)) {}
  void ProcessElementOpen(platform::XmlReader&) override { FAccessor->SetColor(0); }

 private:
  TdxColorAccessorPtr FAccessor;
};

const TdxElementHandlerTable& SolidFillHandlers() {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("srgbClr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      return std::make_shared<TSRgbColorDestination>(AImporter, ParentAccessor(AImporter));
    });
    t.Add("schemeClr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      return std::make_shared<TSchemeColorDestination>(AImporter, ParentAccessor(AImporter));
    });
    t.Add("prstClr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      TdxColorAccessorPtr accessor = ParentAccessor(AImporter);
      return std::make_shared<TOpenLeafDestination>(AImporter, [accessor](platform::XmlReader& AReader) {
        const TdxAlphaColor color = TdxWordProcessingMLBaseImporter::ParsePresetColor(
            AReader.GetAttribute(u"val").value_or(String()), 0);
        if (color != 0) accessor->SetColor(color);
      });
    });
    return t;
  }();
  return table;
}

class TOutlineDestination : public TColorDestination {
 public:
  // AShape, when given, takes the arrowheads of a line.
  TOutlineDestination(TImporter& AImporter, std::shared_ptr<IdxOutlineAccessor> AAccessor,
                      TdxShapeFormatting* AShape = nullptr)
      : TColorDestination(AImporter, AAccessor), FOutline(std::move(AAccessor)), FShape(AShape) {}
  TdxShapeFormatting* Shape() const { return FShape; }
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      const auto arrowhead = [](TImporter& AImporter, bool AStart) -> TdxDestinationPtr {
        auto* outline = Parent<TOutlineDestination>(AImporter);
        TdxShapeFormatting* shape = outline != nullptr ? outline->Shape() : nullptr;
        if (shape == nullptr) return nullptr;
        return std::make_shared<TOpenLeafDestination>(
            AImporter, [shape, AStart](platform::XmlReader& AReader) {
              TdxShapeArrowheadType type = TdxShapeArrowheadType::None;
              if (!ShapeArrowheadTable().TryGetKeyByOpenXmlString(
                      AReader.GetAttribute(u"type").value_or(String()), type))
                return;
              if (AStart)
                shape->SetStartArrowhead(type);
              else
                shape->SetEndArrowhead(type);
            });
      };
      t.Add("headEnd",
            [arrowhead](TImporter& AImporter, platform::XmlReader&) { return arrowhead(AImporter, true); });
      t.Add("tailEnd",
            [arrowhead](TImporter& AImporter, platform::XmlReader&) { return arrowhead(AImporter, false); });
      t.Add("solidFill", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TSolidFillDestination>(AImporter, ParentAccessor(AImporter));
      });
      t.Add("noFill", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TNoFillDestination>(AImporter, ParentAccessor(AImporter));
      });
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    if (const std::optional<int32_t> width = OptionalInteger(GetImporter(), AReader, u"w"))
      FOutline->SetWidth(TruncatedEmu(GetImporter(), *width));
  }

 private:
  std::shared_ptr<IdxOutlineAccessor> FOutline;
  TdxShapeFormatting* FShape;  // not owned
};

// a:xfrm: rotation and flips of the record's shape, and the boxes a group places its members by.
class TTransformDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      // A coordinate or size the file spells wrong, or a negative size, leaves its default.
      const auto pair = [](const char16_t* AFirst, const char16_t* ASecond, bool ASize,
                           int64_t TdxDrawingTransform::*AOne, int64_t TdxDrawingTransform::*ATwo) {
        return [=](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          TInfoPtr info = ParentInfo(AImporter);
          return std::make_shared<TOpenLeafDestination>(AImporter, [=](platform::XmlReader& AReader) {
            const auto read = [&](const char16_t* AName, int64_t TdxDrawingTransform::*AField) {
              const std::optional<String> text = AReader.GetAttribute(AName);
              int64_t value = 0;
              if (text && platform::TryStrToInt64(*text, value) && (!ASize || value >= 0))
                info->Transform().*AField = value;
            };
            read(AFirst, AOne);
            read(ASecond, ATwo);
          });
        };
      };
      t.Add("off", pair(u"x", u"y", false, &TdxDrawingTransform::X, &TdxDrawingTransform::Y));
      t.Add("ext", pair(u"cx", u"cy", true, &TdxDrawingTransform::Width, &TdxDrawingTransform::Height));
      t.Add("chOff", pair(u"x", u"y", false, &TdxDrawingTransform::ChildX, &TdxDrawingTransform::ChildY));
      t.Add("chExt",
            pair(u"cx", u"cy", true, &TdxDrawingTransform::ChildWidth, &TdxDrawingTransform::ChildHeight));
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    TImporter& importer = GetImporter();
    TdxShapeFormatting& shape = Info().Shape();
    if (const std::optional<int32_t> rotation = OptionalInteger(importer, AReader, u"rot"))
      shape.SetRotation(Converter(importer).AdjAngleToModelUnits(*rotation));
    if (AReader.GetAttribute(u"flipH").has_value())
      shape.SetFlipHorizontal(importer.GetOnOffValue(AReader, u"flipH", false));
    if (AReader.GetAttribute(u"flipV").has_value())
      shape.SetFlipVertical(importer.GetOnOffValue(AReader, u"flipV", false));
  }
};

// pic:spPr, wps:spPr: fill, outline and rotation of the record's shape.
class TShapePropertiesDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("solidFill", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TSolidFillDestination>(
            AImporter, std::make_shared<TShapeSolidFillAccessor>(ParentInfo(AImporter)->Shape()));
      });
      t.Add("noFill", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TNoFillDestination>(
            AImporter, std::make_shared<TShapeSolidFillAccessor>(ParentInfo(AImporter)->Shape()));
      });
      t.Add("ln", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        TdxShapeFormatting& shape = ParentInfo(AImporter)->Shape();
        return std::make_shared<TOutlineDestination>(AImporter,
                                                     std::make_shared<TShapeOutlineAccessor>(shape), &shape);
      });
      t.Add("prstGeom", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        TInfoPtr info = ParentInfo(AImporter);
        return std::make_shared<TOpenLeafDestination>(AImporter, [info](platform::XmlReader& AReader) {
          const String preset = AReader.GetAttribute(u"prst").value_or(String());
          TdxShapeGeometryType geometry = TdxShapeGeometryType::Rectangle;
          // Other outlines draw as the rectangle they fill.
          if (preset == u"straightConnector1")
            geometry = TdxShapeGeometryType::Line;
          else if (!ShapeGeometryTable().TryGetKeyByOpenXmlString(preset, geometry))
            return;
          info->Shape().SetGeometry(geometry);
        });
      });
      t.Add("xfrm", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TTransformDestination>(AImporter, ParentInfo(AImporter));
      });
      return t;
    }();
    return table;
  }
};

TdxDestinationPtr ShapePropertiesHandler(TImporter& AImporter, platform::XmlReader&) {
  return std::make_shared<TShapePropertiesDestination>(AImporter, ParentInfo(AImporter));
}

// --- pictures -----------------------------------------------------------------------------------

class TPictureBlipDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table;
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    auto& importer = static_cast<TdxOpenXmlImporter&>(GetImporter());
    if (const std::optional<String> embed =
            AReader.GetAttribute(u"embed", OpenXmlNamespaces::Relationships)) {
      if (std::shared_ptr<TdxOfficeImage> image = importer.LookupImageByRelationId(*embed))
        Info().SetImage(std::move(image));
      return;
    }
    if (const std::optional<String> link = AReader.GetAttribute(u"link", OpenXmlNamespaces::Relationships))
      if (std::shared_ptr<TdxOfficeImage> image = importer.LookupExternalImageByRelationId(*link))
        Info().SetImage(std::move(image));
  }
};

const TdxElementHandlerTable& PictureHandlers() {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("blipFill", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      static const TdxElementHandlerTable blipFill = [] {
        TdxElementHandlerTable b;
        b.Add("blip", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          // Only the package reader has parts to find pictures in.
          if (dynamic_cast<TdxOpenXmlImporter*>(&AImporter) == nullptr) return nullptr;
          return std::make_shared<TPictureBlipDestination>(AImporter, ParentInfo(AImporter));
        });
        return b;
      }();
      return std::make_shared<TPassDestination>(AImporter, ParentInfo(AImporter), blipFill);
    });
    t.Add("spPr", ShapePropertiesHandler);
    const auto self = [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      return std::make_shared<TPassDestination>(AImporter, ParentInfo(AImporter), PictureHandlers());
    };
    t.Add("Choice", self);
    t.Add("Fallback", self);
    return t;
  }();
  return table;
}

// --- text boxes ---------------------------------------------------------------------------------

class TTextBoxPropertiesDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("noAutofit", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        ParentInfo(AImporter)->TextBoxProperties().SetResizeShapeToFitText(false);
        return nullptr;
      });
      t.Add("spAutoFit", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        ParentInfo(AImporter)->TextBoxProperties().SetResizeShapeToFitText(true);
        return nullptr;
      });
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    TdxTextBoxFormatting& properties = Info().TextBoxProperties();
    TImporter& importer = GetImporter();
    const auto inset = [&](const char16_t* AName, void (TdxTextBoxFormatting::*ASet)(int32_t)) {
      if (const std::optional<int32_t> value = OptionalInteger(importer, AReader, AName))
        (properties.*ASet)(TruncatedEmu(importer, *value));
    };
    inset(u"lIns", &TdxTextBoxFormatting::SetLeftMargin);
    inset(u"rIns", &TdxTextBoxFormatting::SetRightMargin);
    inset(u"tIns", &TdxTextBoxFormatting::SetTopMargin);
    inset(u"bIns", &TdxTextBoxFormatting::SetBottomMargin);
    const String wrap = AReader.GetAttribute(u"wrap").value_or(String());
    if (wrap == u"square") properties.SetWrapText(true);
    if (wrap == u"none") properties.SetWrapText(false);
    if (importer.GetIntegerValue(AReader, u"upright", 0) == 1) properties.SetUpright(true);
    TdxVerticalAlignment alignment;
    if (DrawingVerticalAlignmentTable().TryGetKeyByOpenXmlString(
            AReader.GetAttribute(u"anchor").value_or(String()), alignment))
      properties.SetVerticalAlignment(alignment);
  }
};

class TWordProcessingShapeDestination : public TdxDrawingContentDestination {
 public:
  using TdxDrawingContentDestination::TdxDrawingContentDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("txbx", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TdxTextBoxDestination>(AImporter, ParentInfo(AImporter));
      });
      // A box that continues the story of another: the chain's id and the box's place in it.
      t.Add("linkedTxbx", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        TInfoPtr info = ParentInfo(AImporter);
        if (info == nullptr) return nullptr;
        return std::make_shared<TOpenLeafDestination>(
            AImporter, [&AImporter, info](platform::XmlReader& AReader) {
              const std::optional<int32_t> id = OptionalInteger(AImporter, AReader, u"id");
              const std::optional<int32_t> sequence = OptionalInteger(AImporter, AReader, u"seq");
              // A link without a chain or a place in it is an empty box of its own.
              info->SetShapeType(TdxFloatingObjectImportInfo::TextBoxShapeType);
              if (id && *id > 0 && sequence && *sequence > 0) info->SetTextBoxChain(*id, *sequence);
              if (info->TextBoxContent() == nullptr)
                info->SetTextBoxContent(std::make_unique<TdxTextBoxContentType>(AImporter.DocumentModel()));
            });
      });
      t.Add("bodyPr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TTextBoxPropertiesDestination>(AImporter, ParentInfo(AImporter));
      });
      t.Add("spPr", ShapePropertiesHandler);
      return t;
    }();
    return table;
  }
};

// --- groups -------------------------------------------------------------------------------------

// A group reads no more members than this; the rest of a larger one is dropped.
constexpr size_t MaxGroupMembers = 10000;

// wpg:wgp and wpg:grpSp: a group of shapes, pictures and groups. Its record holds the group's own
// box and the box its members are placed in; each member has a record of its own. When the group
// closes, its members' boxes are carried into the box of the group around it, and the outermost
// group hands them, measured from the drawing's corner, to the drawing's record.
class TGroupDestination : public TdxDrawingContentDestination {
 public:
  TGroupDestination(TImporter& AImporter, TInfoPtr ADrawing, TGroupDestination* AOuter)
      : TdxDrawingContentDestination(AImporter,
                                     std::make_shared<TdxFloatingObjectImportInfo>(AImporter.PieceTable())),
        FDrawing(std::move(ADrawing)),
        FOuter(AOuter) {}

  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("grpSpPr", ShapePropertiesHandler);
      t.Add("wsp", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        TInfoPtr member = Parent<TGroupDestination>(AImporter)->AddMember();
        if (member == nullptr) return nullptr;
        member->SetIsDrawnShape(true);
        return std::make_shared<TWordProcessingShapeDestination>(AImporter, member);
      });
      t.Add("pic", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        TInfoPtr member = Parent<TGroupDestination>(AImporter)->AddMember();
        if (member == nullptr) return nullptr;
        return std::make_shared<TPassDestination>(AImporter, member, PictureHandlers());
      });
      t.Add("grpSp", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* group = Parent<TGroupDestination>(AImporter);
        return std::make_shared<TGroupDestination>(AImporter, group->FDrawing, group);
      });
      return t;
    }();
    return table;
  }

  void ProcessElementClose(platform::XmlReader&) override {
    const TdxDrawingTransform& own = Info().Transform();
    const auto scale = [](int64_t ASize, int64_t AChildSize) {
      return ASize > 0 && AChildSize > 0 ? static_cast<double>(ASize) / static_cast<double>(AChildSize) : 1.0;
    };
    const double scaleX = scale(own.Width, own.ChildWidth);
    const double scaleY = scale(own.Height, own.ChildHeight);
    // The outermost group's box is the drawing's own.
    const int64_t originX = FOuter != nullptr ? own.X : 0;
    const int64_t originY = FOuter != nullptr ? own.Y : 0;
    const auto place = [](double AValue) {
      return static_cast<int64_t>(std::clamp(std::nearbyint(AValue), -1e15, 1e15));
    };
    for (TMember& member : FMembers) {
      TdxDrawingTransform box = member.Box ? *member.Box : member.Info->Transform();
      box.X = place(static_cast<double>(originX) +
                    (static_cast<double>(box.X) - static_cast<double>(own.ChildX)) * scaleX);
      box.Y = place(static_cast<double>(originY) +
                    (static_cast<double>(box.Y) - static_cast<double>(own.ChildY)) * scaleY);
      box.Width = place(static_cast<double>(std::max<int64_t>(box.Width, 0)) * scaleX);
      box.Height = place(static_cast<double>(std::max<int64_t>(box.Height, 0)) * scaleY);
      if (FOuter != nullptr)
        FOuter->FMembers.push_back({member.Info, box});
      else
        FDrawing->GroupMembers().push_back({member.Info, box});
    }
  }

 private:
  struct TMember {
    TInfoPtr Info;
    std::optional<TdxDrawingTransform> Box;  // a nested group's member, placed in this group's box
  };

  TInfoPtr AddMember() {
    if (FDrawing->GroupMembers().size() + FMembers.size() >= MaxGroupMembers) return nullptr;
    FMembers.push_back(
        {std::make_shared<TdxFloatingObjectImportInfo>(GetImporter().PieceTable()), std::nullopt});
    return FMembers.back().Info;
  }

  TInfoPtr FDrawing;
  TGroupDestination* FOuter;  // not owned: the group around this one, still open while this one is
  std::vector<TMember> FMembers;
};

// --- the graphic and the anchor's leaves ---------------------------------------------------------

const TdxElementHandlerTable& GraphicHandlers() {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("graphicData", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      static const TdxElementHandlerTable data = [] {
        TdxElementHandlerTable d;
        d.Add("pic", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          return std::make_shared<TPassDestination>(AImporter, ParentInfo(AImporter), PictureHandlers());
        });
        d.Add("wsp", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          TInfoPtr info = ParentInfo(AImporter);
          if (info != nullptr) info->SetIsDrawnShape(true);
          return std::make_shared<TWordProcessingShapeDestination>(AImporter, info);
        });
        d.Add("wgp", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          TInfoPtr info = ParentInfo(AImporter);
          if (info == nullptr) return nullptr;
          return std::make_shared<TGroupDestination>(AImporter, info, nullptr);
        });
        return d;
      }();
      return std::make_shared<TPassDestination>(AImporter, ParentInfo(AImporter), data);
    });
    return t;
  }();
  return table;
}

TdxDestinationPtr ExtentHandler(TImporter& AImporter, platform::XmlReader&) {
  TInfoPtr info = ParentInfo(AImporter);
  return std::make_shared<TOpenLeafDestination>(AImporter, [&AImporter, info](platform::XmlReader& AReader) {
    info->SetWidth(RoundedEmu(AImporter, AImporter.GetIntegerValue(AReader, u"cx", 0)));
    info->SetHeight(RoundedEmu(AImporter, AImporter.GetIntegerValue(AReader, u"cy", 0)));
  });
}

// wp:docPr: the object's name and description, kept for an inline picture as for a floating one.
TdxDestinationPtr DocPrHandler(TImporter& AImporter, platform::XmlReader&) {
  TInfoPtr info = ParentInfo(AImporter);
  return std::make_shared<TOpenLeafDestination>(AImporter, [info](platform::XmlReader& AReader) {
    if (const std::optional<String> name = AReader.GetAttribute(u"name")) info->SetName(*name);
    if (const std::optional<String> descr = AReader.GetAttribute(u"descr")) info->SetDescription(*descr);
  });
}

TdxDestinationPtr GraphicHandler(TImporter& AImporter, platform::XmlReader&) {
  return std::make_shared<TPassDestination>(AImporter, ParentInfo(AImporter), GraphicHandlers());
}

// An outline has at most this many points; the rest of a longer one is dropped.
constexpr size_t MaxWrapPolygonPoints = 4096;

// wp:start and wp:lineTo of a wrap outline: start begins the outline anew.
TdxDestinationPtr WrapPolygonPointHandler(TImporter& AImporter, bool AStart) {
  TInfoPtr info = ParentInfo(AImporter);
  if (info == nullptr) return nullptr;
  return std::make_shared<TOpenLeafDestination>(
      AImporter, [&AImporter, info, AStart](platform::XmlReader& AReader) {
        std::vector<TPoint>& points = info->WrapPolygon();
        if (AStart) points.clear();
        const std::optional<int32_t> x = OptionalInteger(AImporter, AReader, u"x");
        const std::optional<int32_t> y = OptionalInteger(AImporter, AReader, u"y");
        if (!x || !y || points.size() >= MaxWrapPolygonPoints) return;
        points.push_back(TPoint{*x, *y});
      });
}

const TdxElementHandlerTable& WrapPolygonHandlers() {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("start", [](TImporter& AImporter, platform::XmlReader&) {
      return WrapPolygonPointHandler(AImporter, true);
    });
    t.Add("lineTo", [](TImporter& AImporter, platform::XmlReader&) {
      return WrapPolygonPointHandler(AImporter, false);
    });
    return t;
  }();
  return table;
}

// A wrap element: its type and side, and for tight and through wrapping the outline inside it.
class TWrapDestination : public TdxDrawingContentDestination {
 public:
  TWrapDestination(TImporter& AImporter, TInfoPtr AInfo, TdxFloatingObjectTextWrapType AType, bool AReadSide)
      : TdxDrawingContentDestination(AImporter, std::move(AInfo)), FType(AType), FReadSide(AReadSide) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = [] {
      TdxElementHandlerTable t;
      t.Add("wrapPolygon", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        return std::make_shared<TPassDestination>(AImporter, ParentInfo(AImporter), WrapPolygonHandlers());
      });
      return t;
    }();
    return table;
  }
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    TdxFloatingObjectFormatting& properties = Info().FloatingObjectProperties();
    if (FReadSide)
      if (const std::optional<String> side = AReader.GetAttribute(u"wrapText"))
        properties.SetTextWrapSide(
            TextWrapSideTable().GetKeyByStringDef(*side, TdxFloatingObjectTextWrapSide::Both));
    properties.SetTextWrapType(FType);
  }
  void ProcessElementClose(platform::XmlReader&) override {
    // The outline is kept open: a last point back at the start is the writer's to add.
    std::vector<TPoint>& points = Info().WrapPolygon();
    if (points.size() > 1 && points.back().X == points.front().X && points.back().Y == points.front().Y)
      points.pop_back();
    if (points.size() < 3) points.clear();
  }

 private:
  TdxFloatingObjectTextWrapType FType;
  bool FReadSide;
};

TdxDestinationPtr WrapHandler(TImporter& AImporter, TdxFloatingObjectTextWrapType AType, bool AReadSide) {
  TInfoPtr info = ParentInfo(AImporter);
  if (info == nullptr) return nullptr;
  return std::make_shared<TWrapDestination>(AImporter, info, AType, AReadSide);
}

// The position destinations' leaves reach their parent through the stack.
template <typename TAction>
TdxDestinationPtr PositionTextHandler(TImporter& AImporter, TAction AAction) {
  auto* position = Parent<TdxDrawingAnchorPositionBaseDestination>(AImporter);
  if (position == nullptr) return nullptr;
  return std::make_shared<TTextLeafDestination>(
      AImporter, [position, AAction](const String& AText) { AAction(*position, AText); });
}

int32_t ElementInteger(TImporter& AImporter, const String& AText, int32_t ADefault) {
  return AImporter.GetIntegerValue(AText, NumberStylesInteger, ADefault);
}

void AddPositionHandlers(TdxElementHandlerTable& ATable, const char* APercentName) {
  ATable.Add("posOffset", [](TImporter& AImporter, platform::XmlReader&) {
    return PositionTextHandler(
        AImporter, [&AImporter](TdxDrawingAnchorPositionBaseDestination& APosition, const String& AText) {
          APosition.SetOffset(ElementInteger(AImporter, AText, 0));
        });
  });
  ATable.Add(APercentName, [](TImporter& AImporter, platform::XmlReader&) {
    return PositionTextHandler(
        AImporter, [&AImporter](TdxDrawingAnchorPositionBaseDestination& APosition, const String& AText) {
          APosition.SetPercentOffset(ElementInteger(AImporter, AText, 0));
        });
  });
  ATable.Add("align", [](TImporter& AImporter, platform::XmlReader&) {
    return PositionTextHandler(AImporter, [](TdxDrawingAnchorPositionBaseDestination& APosition,
                                             const String& AText) { APosition.SetAlignmentText(AText); });
  });
}

TdxDestinationPtr RelativeSizeValueHandler(TImporter& AImporter, platform::XmlReader&) {
  auto* size = Parent<TdxDrawingAnchorRelativeSizeBaseDestination>(AImporter);
  if (size == nullptr) return nullptr;
  return std::make_shared<TTextLeafDestination>(AImporter, [&AImporter, size](const String& AText) {
    size->SetValue(ElementInteger(AImporter, AText, 100000));
  });
}

}  // namespace

// --- the record ---------------------------------------------------------------------------------

TdxFloatingObjectImportInfo::TdxFloatingObjectImportInfo(TdxSimplePieceTable* APieceTable)
    : FPieceTable(APieceTable) {
  TdxDocumentModel* model = static_cast<TdxDocumentModel*>(APieceTable->DocumentModel());
  TdxDocumentCache& cache = TdxDocumentCache::Of(model);
  FFloatingObjectProperties = std::make_unique<TdxFloatingObjectFormatting>(
      APieceTable, TdxFloatingObjectOptions(),
      &cache.FloatingObjectFormattingCache()->DefaultFloatingObjectInfo(), model);
  FShape = std::make_unique<TdxShapeFormatting>(APieceTable, TdxShapeOptions(),
                                                &cache.ShapeFormattingCache()->DefaultShapeInfo(), model);
  FTextBoxProperties = std::make_unique<TdxTextBoxFormatting>(
      APieceTable, TdxTextBoxOptions(), &cache.TextBoxFormattingCache()->DefaultTextBoxInfo(), model);
}

TdxFloatingObjectImportInfo::~TdxFloatingObjectImportInfo() = default;

void TdxFloatingObjectImportInfo::SetTextBoxContent(std::unique_ptr<TdxTextBoxContentType> AValue) {
  FTextBoxContent = std::move(AValue);
}

void TdxFloatingObjectImportInfo::InsertFloatingObject(TdxImportInputPosition& APosition) {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(FPieceTable);
  if (pieceTable == nullptr || pieceTable->ContentType()->IsTextBox()) return;
  TdxDocumentModel* model = pieceTable->DocumentModel();
  if (!model->DocumentCapabilities()->FloatingObjectsAllowed()) return;
  const bool textBox = IsTextBox();
  // A drawn shape without text or picture is kept with its outline and no content.
  const bool drawnShape = !textBox && !FImage && FIsDrawnShape;
  if (textBox ? !FTextBoxContent : !FImage && !drawnShape) return;

  TdxFloatingObjectAnchorRun* anchor =
      pieceTable->InsertFloatingObjectAnchorCore(APosition.ParagraphIndex(), APosition.LogPosition());
  APosition.SetLogPosition(APosition.LogPosition() + 1);
  anchor->ApplyFormatting(APosition, false);
  if (textBox) {
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(FTextBoxContent));
    content->TextBoxProperties()->CopyFrom(*FTextBoxProperties);
    content->SetTextBoxChain(FTextBoxChainId, FTextBoxChainSequence);
    anchor->SetContent(std::move(content));
  } else if (FImage) {
    auto content = std::make_unique<TdxPictureFloatingObjectContent>(anchor, *FImage);
    content->SetOriginalSize(FImage->CalculateImageSizeInModelUnits(*model->UnitConverter()));
    anchor->SetContent(std::move(content));
  }
  anchor->FloatingObjectProperties()->CopyFrom(*FFloatingObjectProperties);
  anchor->Shape()->CopyFrom(*FShape);
  anchor->FloatingObject()->SetWrapPolygon(FWrapPolygon);
  anchor->SetName(FName);
  anchor->SetDescription(FDescription);
}

TdxInlinePictureRun* InsertImportedInlinePicture(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                                 const TdxOfficeImage& AImage, float AScaleX, float AScaleY) {
  TdxImportInputPosition& position = AImporter.Position();
  // The model holds scales from above 0 to below 10^7 percent; a file's larger one is cut.
  const auto scale = [](float AValue) { return std::clamp(AValue, 1.0f, 9999999.0f); };
  TdxInlinePictureRun* run = InsertInlinePicture(AImporter.PieceTable(), position.LogPosition(), AImage,
                                                 scale(AScaleX), scale(AScaleY));
  run->ApplyFormatting(position, false);
  position.SetLogPosition(position.LogPosition() + 1);
  return run;
}

TdxAlphaColor TdxColorScheme::GetColorByName(StringView AName) {
  static const std::map<String, TdxAlphaColor, std::less<>> scheme = {
      {u"accent1", 0xFF4F81BD}, {u"accent2", 0xFFC0504D}, {u"accent3", 0xFF9BBB59},  {u"accent4", 0xFF8064A2},
      {u"accent5", 0xFF4BACC6}, {u"accent6", 0xFFF79646}, {u"bg1", 0xFFFFFFFF},      {u"bg2", 0xFFFFFFFF},
      {u"dk1", 0xFF000000},     {u"dk2", 0xFF1F497D},     {u"folHlink", 0xFF800080}, {u"hlink", 0xFF0000FF},
      {u"lt1", 0xFFFFFFFF},     {u"lt2", 0xFFEEECE1},     {u"phClr", 0xFF000000},    {u"tx1", 0xFF000000},
      {u"tx2", 0xFF000000}};
  const auto found = scheme.find(AName);
  return found != scheme.end() ? found->second : 0;
}

// --- w:drawing ----------------------------------------------------------------------------------

TdxDrawingDestination::TdxDrawingDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter)
    : TdxElementDestination(AImporter),
      FInfo(std::make_shared<TdxFloatingObjectImportInfo>(AImporter.PieceTable())) {}

const TdxElementHandlerTable& TdxDrawingDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("inline", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* drawing = Parent<TdxDrawingDestination>(AImporter);
      drawing->Info().SetIsFloatingObject(false);
      return std::make_shared<TdxDrawingInlineDestination>(AImporter, drawing->FInfo);
    });
    t.Add("anchor", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* drawing = Parent<TdxDrawingDestination>(AImporter);
      drawing->Info().SetIsFloatingObject(true);
      return std::make_shared<TdxDrawingAnchorDestination>(AImporter, drawing->FInfo);
    });
    return t;
  }();
  return table;
}

void TdxDrawingDestination::ProcessElementClose(platform::XmlReader&) {
  TImporter& importer = GetImporter();
  TdxFloatingObjectImportInfo& info = *FInfo;
  TdxDocumentModel* model = importer.DocumentModel();
  const TdxDocumentCapabilitiesOptions& capabilities = *model->DocumentCapabilities();
  const bool hasExtent = info.Width() != TdxFloatingObjectImportInfo::Unset &&
                         info.Height() != TdxFloatingObjectImportInfo::Unset;
  const bool group = !info.GroupMembers().empty();
  if (!info.IsFloatingObject() && !info.Image() && (info.IsDrawnShape() || info.TextBoxContent() || group)) {
    // A shape or text box in a line of text floats at its character, the line's text above and
    // below it; a save puts it back into the line while it keeps that place.
    TdxFloatingObjectFormatting& placement = info.FloatingObjectProperties();
    placement.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Character);
    placement.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Line);
    placement.SetOffset(TPoint{0, 0});
    placement.SetTextWrapType(TdxFloatingObjectTextWrapType::TopAndBottom);
    placement.SetPseudoInline(true);
    info.SetIsFloatingObject(true);
  }
  if (group) {
    if (capabilities.FloatingObjectsAllowed()) InsertGroupMembers(importer, info);
    return;
  }
  if (info.IsFloatingObject() && capabilities.FloatingObjectsAllowed()) {
    if (hasExtent) {
      TSize size;
      if (info.Image()) {
        const TSize fallback = model->UnitConverter()->TwipsToModelUnits(info.Image()->SizeInTwips());
        size.cx = info.Width() >= 1 ? info.Width() : (fallback.cx >= 1 ? fallback.cx : 1);
        size.cy = info.Height() >= 1 ? info.Height() : (fallback.cy >= 1 ? fallback.cy : 1);
      } else {
        size.cx = info.Width() > 0 ? info.Width() : 1;
        size.cy = info.Height() > 0 ? info.Height() : 1;
      }
      info.FloatingObjectProperties().SetActualSize(size);
    }
    info.InsertFloatingObject(importer.Position());
    return;
  }
  if (!info.Image()) return;
  if (capabilities.InlinePicturesAllowed()) {
    const TSize reference = info.Image()->CalculateImageSizeInModelUnits(*model->UnitConverter());
    const auto scale = [](int32_t AWanted, int32_t AReference) -> float {
      if (AWanted <= 0) return 100;
      return std::max(1.0f,
                      100.0f * static_cast<float>(AWanted) / static_cast<float>(std::max(1, AReference)));
    };
    TdxInlinePictureRun* run = InsertImportedInlinePicture(
        importer, *info.Image(), scale(hasExtent ? info.Width() : 0, reference.cx),
        scale(hasExtent ? info.Height() : 0, reference.cy));
    run->SetName(info.Name());
    run->SetDescription(info.Description());
  } else {
    InsertImportedText(importer, u" ");
  }
}

// A group's members float one by one where the group placed them: the group's placement, its
// offset moved by the member's place in it, and the member's own size.
void TdxDrawingDestination::InsertGroupMembers(TImporter& AImporter, TdxFloatingObjectImportInfo& AGroup) {
  const TdxFloatingObjectFormatting& placement = AGroup.FloatingObjectProperties();
  const auto emu = [&AImporter](int64_t AValue) {
    return RoundedEmu(AImporter, platform::SaturateToInt32(AValue));
  };
  const auto add = [](int32_t AOffset, int32_t AMore) {
    return platform::SaturateToInt32(int64_t{AOffset} + AMore);
  };
  for (const TdxFloatingObjectImportInfo::TGroupMember& member : AGroup.GroupMembers()) {
    TdxFloatingObjectImportInfo& info = *member.Info;
    TdxFloatingObjectFormatting& properties = info.FloatingObjectProperties();
    properties.CopyFrom(placement);
    // An aligned group has no offset to move its members from: they go from the aligned edge's
    // reference instead.
    properties.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::None);
    properties.SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment::None);
    properties.SetOffset(
        TPoint{add(placement.Offset().X, emu(member.Box.X)), add(placement.Offset().Y, emu(member.Box.Y))});
    properties.SetActualSize(TSize{std::max(1, emu(member.Box.Width)), std::max(1, emu(member.Box.Height))});
    info.InsertFloatingObject(AImporter.Position());
  }
}

// --- inline and anchor --------------------------------------------------------------------------

const TdxElementHandlerTable& TdxDrawingInlineDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("extent", ExtentHandler);
    t.Add("docPr", DocPrHandler);
    t.Add("graphic", GraphicHandler);
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxDrawingAnchorDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("extent", ExtentHandler);
    t.Add("graphic", GraphicHandler);
    t.Add("simplePos", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* anchor = Parent<TdxDrawingAnchorDestination>(AImporter);
      const bool use = anchor->UseSimplePosition();
      TInfoPtr info = anchor->SharedInfo();
      return std::make_shared<TOpenLeafDestination>(
          AImporter, [&AImporter, info, use](platform::XmlReader& AReader) {
            if (!use) return;
            const std::optional<int32_t> x = OptionalInteger(AImporter, AReader, u"x");
            const std::optional<int32_t> y = OptionalInteger(AImporter, AReader, u"y");
            if (!x || !y) return;
            TdxFloatingObjectFormatting& properties = info->FloatingObjectProperties();
            properties.SetOffset(TPoint{RoundedEmu(AImporter, *x), RoundedEmu(AImporter, *y)});
            properties.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
            properties.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Page);
            properties.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Left);
            properties.SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment::Top);
          });
    });
    t.Add("positionH", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* anchor = Parent<TdxDrawingAnchorDestination>(AImporter);
      return std::make_shared<TdxDrawingAnchorHorizontalPositionDestination>(AImporter, anchor->SharedInfo(),
                                                                             anchor->UseSimplePosition());
    });
    t.Add("positionV", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      auto* anchor = Parent<TdxDrawingAnchorDestination>(AImporter);
      return std::make_shared<TdxDrawingAnchorVerticalPositionDestination>(AImporter, anchor->SharedInfo(),
                                                                           anchor->UseSimplePosition());
    });
    t.Add("wrapNone", [](TImporter& AImporter, platform::XmlReader&) {
      return WrapHandler(AImporter, TdxFloatingObjectTextWrapType::None, false);
    });
    t.Add("wrapTopAndBottom", [](TImporter& AImporter, platform::XmlReader&) {
      return WrapHandler(AImporter, TdxFloatingObjectTextWrapType::TopAndBottom, false);
    });
    t.Add("wrapSquare", [](TImporter& AImporter, platform::XmlReader&) {
      return WrapHandler(AImporter, TdxFloatingObjectTextWrapType::Square, true);
    });
    t.Add("wrapThrough", [](TImporter& AImporter, platform::XmlReader&) {
      return WrapHandler(AImporter, TdxFloatingObjectTextWrapType::Through, true);
    });
    t.Add("wrapTight", [](TImporter& AImporter, platform::XmlReader&) {
      return WrapHandler(AImporter, TdxFloatingObjectTextWrapType::Tight, true);
    });
    t.Add("cNvGraphicFramePr", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      static const TdxElementHandlerTable locks = [] {
        TdxElementHandlerTable l;
        l.Add("graphicFrameLocks", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
          TInfoPtr info = ParentInfo(AImporter);
          return std::make_shared<TOpenLeafDestination>(
              AImporter, [&AImporter, info](platform::XmlReader& AReader) {
                if (const std::optional<String> value = AReader.GetAttribute(u"noChangeAspect"))
                  info->FloatingObjectProperties().SetLockAspectRatio(AImporter.ConvertToBool(*value));
              });
        });
        return l;
      }();
      return std::make_shared<TPassDestination>(AImporter, ParentInfo(AImporter), locks);
    });
    t.Add("docPr", DocPrHandler);
    t.Add("sizeRelH", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      return std::make_shared<TdxDrawingAnchorHorizontalRelativeSizeDestination>(AImporter,
                                                                                 ParentInfo(AImporter));
    });
    t.Add("sizeRelV", [](TImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
      return std::make_shared<TdxDrawingAnchorVerticalRelativeSizeDestination>(AImporter,
                                                                               ParentInfo(AImporter));
    });
    return t;
  }();
  return table;
}

bool TdxDrawingAnchorDestination::IsChoiceNamespaceSupported(const String& ANamespace) const {
  const StringView suffix(Word2010DrawingSuffix);
  if (ANamespace.size() >= suffix.size() &&
      platform::SameTextAscii(StringView(ANamespace).substr(ANamespace.size() - suffix.size()), suffix))
    return true;
  return TdxDrawingContentDestination::IsChoiceNamespaceSupported(ANamespace);
}

void TdxDrawingAnchorDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TImporter& importer = GetImporter();
  TdxFloatingObjectFormatting& properties = Info().FloatingObjectProperties();
  const auto distance = [&](const char16_t* AName, void (TdxFloatingObjectFormatting::*ASet)(int32_t)) {
    if (const std::optional<int32_t> value = OptionalInteger(importer, AReader, AName))
      (properties.*ASet)(RoundedEmu(importer, *value));
  };
  distance(u"distT", &TdxFloatingObjectFormatting::SetTopDistance);
  distance(u"distB", &TdxFloatingObjectFormatting::SetBottomDistance);
  distance(u"distL", &TdxFloatingObjectFormatting::SetLeftDistance);
  distance(u"distR", &TdxFloatingObjectFormatting::SetRightDistance);
  if (const std::optional<int32_t> z = OptionalInteger(importer, AReader, u"relativeHeight"))
    properties.SetZOrder(*z);
  FUseSimplePosition = importer.GetOnOffValue(AReader, u"simplePos", false);
  const auto flag = [&](const char16_t* AName, void (TdxFloatingObjectFormatting::*ASet)(bool)) {
    if (importer.GetOnOffValue(AReader, AName, false)) (properties.*ASet)(true);
  };
  flag(u"allowOverlap", &TdxFloatingObjectFormatting::SetAllowOverlap);
  flag(u"behindDoc", &TdxFloatingObjectFormatting::SetIsBehindDoc);
  flag(u"hidden", &TdxFloatingObjectFormatting::SetHidden);
  flag(u"layoutInCell", &TdxFloatingObjectFormatting::SetLayoutInTableCell);
  flag(u"locked", &TdxFloatingObjectFormatting::SetLocked);
}

// --- positions ----------------------------------------------------------------------------------

void TdxDrawingAnchorPositionBaseDestination::ProcessElementClose(platform::XmlReader&) {
  // With the simple position on, the simplePos element alone places the object.
  if (FUseSimplePosition) return;
  ApplyValues(FOffset ? std::optional<int32_t>(RoundedEmu(GetImporter(), *FOffset)) : std::nullopt,
              FPercentOffset);
}

const TdxElementHandlerTable& TdxDrawingAnchorHorizontalPositionDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddPositionHandlers(t, "pctPosHOffset");
    return t;
  }();
  return table;
}

void TdxDrawingAnchorHorizontalPositionDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  FRelativeFrom = ShapeRelativeHorizontalPositionTable().GetKeyByStringDef(
      AReader.GetAttribute(u"relativeFrom").value_or(String()),
      TdxRichEditShapeRelativeHorizontalPosition::Page);
}

void TdxDrawingAnchorHorizontalPositionDestination::SetAlignmentText(const String& AText) {
  FAlignment =
      ShapeHorizontalAlignmentTable().GetKeyByStringDef(AText, TdxRichEditShapeHorizontalAlignment::Left);
}

void TdxDrawingAnchorHorizontalPositionDestination::ApplyValues(std::optional<int32_t> AOffset,
                                                                std::optional<int32_t> APercentOffset) {
  TdxFloatingObjectFormatting& properties = Info().FloatingObjectProperties();
  if (AOffset) properties.SetOffset(TPoint{*AOffset, properties.Offset().Y});
  if (APercentOffset) properties.SetPercentOffset(TPoint{*APercentOffset, properties.PercentOffset().Y});
  if (properties.HorizontalPositionAlignment() != FAlignment)
    properties.SetHorizontalPositionAlignment(FAlignment);
  if (properties.HorizontalPositionType() != FRelativeFrom)
    properties.SetHorizontalPositionType(FRelativeFrom);
}

const TdxElementHandlerTable& TdxDrawingAnchorVerticalPositionDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddPositionHandlers(t, "pctPosVOffset");
    return t;
  }();
  return table;
}

void TdxDrawingAnchorVerticalPositionDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  FRelativeFrom = ShapeRelativeVerticalPositionTable().GetKeyByStringDef(
      AReader.GetAttribute(u"relativeFrom").value_or(String()),
      TdxRichEditShapeRelativeVerticalPosition::Page);
}

void TdxDrawingAnchorVerticalPositionDestination::SetAlignmentText(const String& AText) {
  FAlignment = ShapeVerticalAlignmentTable().GetKeyByStringDef(AText, TdxRichEditShapeVerticalAlignment::Top);
}

void TdxDrawingAnchorVerticalPositionDestination::ApplyValues(std::optional<int32_t> AOffset,
                                                              std::optional<int32_t> APercentOffset) {
  TdxFloatingObjectFormatting& properties = Info().FloatingObjectProperties();
  if (AOffset) properties.SetOffset(TPoint{properties.Offset().X, *AOffset});
  if (APercentOffset) properties.SetPercentOffset(TPoint{properties.PercentOffset().X, *APercentOffset});
  if (properties.VerticalPositionAlignment() != FAlignment)
    properties.SetVerticalPositionAlignment(FAlignment);
  if (properties.VerticalPositionType() != FRelativeFrom) properties.SetVerticalPositionType(FRelativeFrom);
}

// --- relative sizes -----------------------------------------------------------------------------

void TdxDrawingAnchorRelativeSizeBaseDestination::ProcessElementClose(platform::XmlReader&) {
  ApplyValue(FValue);
}

const TdxElementHandlerTable& TdxDrawingAnchorHorizontalRelativeSizeDestination::GetElementHandlerTable()
    const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("pctWidth", RelativeSizeValueHandler);
    return t;
  }();
  return table;
}

void TdxDrawingAnchorHorizontalRelativeSizeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  FFrom = HorizontalRelativeFromTable().GetKeyByStringDef(
      AReader.GetAttribute(u"relativeFrom").value_or(String()),
      TdxFloatingObjectRelativeFromHorizontal::Page);
}

void TdxDrawingAnchorHorizontalRelativeSizeDestination::ApplyValue(int32_t AValue) {
  Info().FloatingObjectProperties().SetRelativeWidth(TdxFloatingObjectRelativeWidth::Create(FFrom, AValue));
}

const TdxElementHandlerTable& TdxDrawingAnchorVerticalRelativeSizeDestination::GetElementHandlerTable()
    const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("pctHeight", RelativeSizeValueHandler);
    return t;
  }();
  return table;
}

void TdxDrawingAnchorVerticalRelativeSizeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  FFrom = VerticalRelativeFromTable().GetKeyByStringDef(
      AReader.GetAttribute(u"relativeFrom").value_or(String()), TdxFloatingObjectRelativeFromVertical::Page);
}

void TdxDrawingAnchorVerticalRelativeSizeDestination::ApplyValue(int32_t AValue) {
  Info().FloatingObjectProperties().SetRelativeHeight(TdxFloatingObjectRelativeHeight::Create(FFrom, AValue));
}

// --- text boxes ---------------------------------------------------------------------------------

TdxTextBoxDestination::TdxTextBoxDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                             std::shared_ptr<TdxFloatingObjectImportInfo> AInfo)
    : TdxElementDestination(AImporter), FInfo(std::move(AInfo)) {
  FInfo->SetShapeType(TdxFloatingObjectImportInfo::TextBoxShapeType);
  FContent = std::make_unique<TdxTextBoxContentType>(AImporter.DocumentModel());
  AImporter.PushCurrentPieceTable(FContent->PieceTable());
}

TdxTextBoxDestination::~TdxTextBoxDestination() = default;

const TdxElementHandlerTable& TdxTextBoxDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("txbxContent", DestinationHandler<TdxTextBoxContentDestination>());
    return t;
  }();
  return table;
}

void TdxTextBoxDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The first box of a chain of linked boxes names the chain; the boxes after it link to the id.
  const int32_t chain = GetImporter().GetIntegerValue(AReader, u"id");
  if (chain > 0 && chain != TdxRichEditDestinationAndXmlBasedImporter::NotGiven)
    FInfo->SetTextBoxChain(chain, 0);
  TdxTextBoxFormatting& properties = FInfo->TextBoxProperties();
  if (const std::optional<String> style = AReader.GetAttribute(u"style"))
    properties.SetResizeShapeToFitText(!style->empty() && style->back() == u't');
  if (const std::optional<String> inset = AReader.GetAttribute(u"inset"))
    ApplyTextBoxInset(GetImporter(), *inset, properties);
}

void TdxTextBoxDestination::ProcessElementClose(platform::XmlReader&) {
  TImporter& importer = GetImporter();
  TdxPieceTable* pieceTable = FContent->PieceTable();
  if (pieceTable->ShouldFixLastParagraph()) pieceTable->FixLastParagraph();
  WordImporter(importer).InsertBookmarksAndRangePermissions();
  importer.PopCurrentPieceTable();
  FInfo->SetTextBoxContent(std::move(FContent));
}

const TdxElementHandlerTable& TdxTextBoxContentDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddStoryHandlers(t);
    return t;
  }();
  return table;
}

void ApplyTextBoxInset(TdxRichEditDestinationAndXmlBasedImporter& AImporter, const String& AInset,
                       TdxTextBoxFormatting& AProperties) {
  const TdxDocumentModelUnitConverter& converter = Converter(AImporter);
  std::vector<String> parts;
  size_t from = 0;
  while (parts.size() < 4) {
    const size_t comma = AInset.find(u',', from);
    parts.push_back(AInset.substr(from, comma == String::npos ? String::npos : comma - from));
    if (comma == String::npos) break;
    from = comma + 1;
  }
  const auto side = [&](size_t AIndex, int32_t ADefaultDocuments) {
    const int32_t fallback = converter.DocumentsToModelUnits(ADefaultDocuments);
    if (AIndex >= parts.size()) return fallback;
    String text = parts[AIndex];
    while (!text.empty() && text.front() == u' ') text.erase(0, 1);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    if (text.empty()) return fallback;
    TdxValueInfo info;
    StringToValueInfo(text, info);
    if (!info.FIsValidNumber) return fallback;
    const double value = std::trunc(ValueInfoToModelUnits(converter, info));
    return value < 0 ? fallback : TruncToInt32(value);
  };
  AProperties.SetLeftMargin(side(0, 30));
  AProperties.SetTopMargin(side(1, 15));
  AProperties.SetRightMargin(side(2, 30));
  AProperties.SetBottomMargin(side(3, 15));
}
