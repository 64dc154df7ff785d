#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetContainer;
class TdxSpreadSheetFontHandle;
class TdxSpreadSheetODSReader;
class TdxSpreadSheetTableView;
class TdxSpreadSheetXMLNode;

namespace dxods {
constexpr std::string_view kDrawNamespace = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kSvgNamespace = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
}  // namespace dxods

enum class TdxSpreadSheetODSFillMode : uint8_t { sofmSolid, sofmGradient, sofmTexture, sofmClear, sofmHatch };
enum class TdxSpreadSheetODSBrushPattern : uint8_t {
  sobpCell,
  sobpDiagonal,
  sobpSingle0,
  sobpSingle45,
  sobpSingle45Wide,
  sobpSingle90,
  sobpSingle135,
  sobpTriple
};

// Conversions of the drawing layer's attribute texts.
class TdxSpreadSheetODSDrawingHelper {
 public:
  // "solid", "gradient", "bitmap", "none", "hatch"; anything else is solid.
  static TdxSpreadSheetODSFillMode StringToFillStyle(std::string_view AText);
  // By the first of "rounded", "ellipse", "oval", "rectangle" in the text, in any letter case;
  // a rectangle when none is there.
  static TdxSpreadSheetShapeType DetectShapeType(std::string_view AText);
  // "rotate (a) translate (x y)" as producers write it for a turned object: the angle in degrees
  // (turning the other way round than the radians of the text) and the translation in pixels.
  // False, leaving both as they were, for a text not of that form.
  static bool ParseTransform(std::string_view AText, double& AAngle, TPoint& AOffset);
  // The direction of a gradient or hatch line at an angle in degrees, by the nearest eighth turn.
  static TdxGPBrushGradientMode AngleToDirection(double ADegrees);
  // The pattern's picture (PNG) in two opaque colours; a fill colour of clNone leaves the fill
  // pixels transparent.
  static std::vector<uint8_t> PatternPicture(TdxSpreadSheetODSBrushPattern APattern, TColor AFillColor,
                                             TColor AHatchColor);
};

struct TdxSpreadSheetODSReaderGradientStyle {
  TColor Color1 = 0, Color2 = 0;
  TdxGPBrushGradientMode Mode = TdxGPBrushGradientMode::gpbgmHorizontal;
};

struct TdxSpreadSheetODSReaderHatchStyle {
  TColor Color = 0;
  TdxSpreadSheetODSBrushPattern Pattern = TdxSpreadSheetODSBrushPattern::sobpSingle0;
};

struct TdxSpreadSheetODSReaderStrokeDashStyle {
  TdxGPPenStyle Style = TdxGPPenStyle::gppsSolid;
};

class TdxSpreadSheetODSReaderDrawingStyles;

// The look of drawing objects, from a graphic style's "style:graphic-properties". The fill and
// dash resources it names are looked up when it is applied, so they may come before or after it.
struct TdxSpreadSheetODSReaderGraphicStyle {
  bool AutoSize = false;
  TColor FillColor = clDefault;
  std::string FillGradient, FillHatch, FillTexture;  // names of resources
  TdxSpreadSheetODSFillMode FillMode = TdxSpreadSheetODSFillMode::sofmSolid;
  TRect Padding{};
  bool ProtectPosition = false, ProtectSize = false;
  uint32_t StrokeColor = 0;  // ARGB
  std::string StrokeStyle;   // the name of a dash resource; empty for none
  float StrokeWidth = 0;
  TAlignment TextAreaHorzAlign = TAlignment::taLeftJustify;
  TVerticalAlignment TextAreaVertAlign = TVerticalAlignment::taAlignTop;
  bool WordWrap = false;

  void ApplyToBrush(const TdxSpreadSheetODSReaderDrawingStyles& AStyles, TdxGPBrush& ABrush) const;
  void ApplyToPen(const TdxSpreadSheetODSReaderDrawingStyles& AStyles, TdxGPPen& APen) const;
};

// The graphic styles and the drawing resources (gradients, hatches, fill images, dash patterns) of
// the styles part and the content's automatic styles.
class TdxSpreadSheetODSReaderDrawingStyles {
 public:
  explicit TdxSpreadSheetODSReaderDrawingStyles(TdxSpreadSheetODSReader& AReader) : FReader(AReader) {}

  // One child of "office:styles" or "office:automatic-styles"; others pass.
  void ReadStyleElement(const TdxSpreadSheetXMLNode& ANode);

  const TdxSpreadSheetODSReaderGraphicStyle* FindGraphicStyle(std::string_view AName) const;
  const TdxSpreadSheetODSReaderGradientStyle* FindGradient(std::string_view AName) const;
  const TdxSpreadSheetODSReaderHatchStyle* FindHatch(std::string_view AName) const;
  // The picture file of a fill image; none when unknown or its entry was missing.
  const std::vector<uint8_t>* FindImage(std::string_view AName) const;
  const TdxSpreadSheetODSReaderStrokeDashStyle* FindStrokeDash(std::string_view AName) const;

 private:
  void ReadGraphicStyle(const TdxSpreadSheetXMLNode& AStyle, const TdxSpreadSheetXMLNode& AProperties);
  void ReadGradient(const TdxSpreadSheetXMLNode& ANode, const std::string& AName);
  void ReadHatch(const TdxSpreadSheetXMLNode& ANode, const std::string& AName);
  void ReadImage(const TdxSpreadSheetXMLNode& ANode, const std::string& AName);
  void ReadStrokeDash(const TdxSpreadSheetXMLNode& ANode, const std::string& AName);
  int32_t Length(const std::string* AText) const;

  template <typename T>
  using TMap = std::unordered_map<std::string, T>;
  TdxSpreadSheetODSReader& FReader;
  TMap<TdxSpreadSheetODSReaderGraphicStyle> FGraphicStyles;
  TMap<TdxSpreadSheetODSReaderGradientStyle> FGradients;
  TMap<TdxSpreadSheetODSReaderHatchStyle> FHatches;
  TMap<std::vector<uint8_t>> FImages;
  TMap<TdxSpreadSheetODSReaderStrokeDashStyle> FStrokeDashes;
};

// What the content reader gathers of one drawing element of a sheet: its kind, attributes
// (keyed "prefix:name" by the usual prefix of their namespace), picture entry and text.
struct TdxSpreadSheetODSDrawingElement {
  enum class TKind : uint8_t { Picture, Shape, TextBox, Comment };
  TKind Kind = TKind::Shape;
  std::string LocalName;
  std::unordered_map<std::string, std::string> Attributes;
  std::string ImageEntry;  // "xlink:href" of the frame's image
  bool HasParagraph = false;
  std::string ParagraphStyle;  // "text:style-name" of the first paragraph
  std::string Text;            // the paragraphs, joined by line feeds
  std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>> Runs;  // from 1, fonts not owned
  String Author;                                                    // a comment's "dc:creator"
  String Title, Description;                                        // "svg:title", "svg:desc"

  const std::string* Find(std::string_view AKey) const;
  // The usual prefix of a namespace of the drawing layer; empty for another namespace.
  static std::string_view PrefixOf(std::string_view ANamespaceURI);
};

// Makes the containers of one sheet's drawing elements and, when the sheet is done, gives them
// their order by "draw:z-index".
class TdxSpreadSheetODSReaderDrawingObjects {
 public:
  TdxSpreadSheetODSReaderDrawingObjects(TdxSpreadSheetODSReader& AReader, TdxSpreadSheetTableView& AView)
      : FReader(AReader), FView(AView) {}

  // An object anchored to ABaseCell, or not anchored to a cell without one.
  void Add(const TdxSpreadSheetODSDrawingElement& AElement, TdxSpreadSheetCell* ABaseCell);
  // Indexes 0, 1, 2, ... to the objects in ascending z-index.
  void Finish();

 private:
  void SetUpAnchors(const TdxSpreadSheetODSDrawingElement& AElement, TdxSpreadSheetContainer& AContainer,
                    TdxSpreadSheetCell* ABaseCell, bool AComment);
  int32_t Length(const TdxSpreadSheetODSDrawingElement& AElement, std::string_view AKey) const;

  TdxSpreadSheetODSReader& FReader;
  TdxSpreadSheetTableView& FView;
  std::map<int64_t, TdxSpreadSheetContainer*> FZOrder;  // not owned
};
