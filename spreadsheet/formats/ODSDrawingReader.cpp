#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/ODSDrawing.h"
#include "spreadsheet/formats/ODSHelper.h"
#include "spreadsheet/formats/ODSReader.h"
#include "spreadsheet/formats/ODSStyles.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

namespace {

using Node = TdxSpreadSheetXMLNode;
using MT = TdxSpreadSheetMessageType;
using AT = TdxSpreadSheetContainerAnchorType;
using Helper = TdxSpreadSheetODSHelper;
using dxods::kDrawNamespace;
using dxods::kFoNamespace;
using dxods::kStyleNamespace;
using dxods::kSvgNamespace;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kDefaultStrokeColor = 0xFF41719C;

uint32_t ArgbOrNone(TColor AColor, int32_t AAlpha = 255) {
  if (AColor == clDefault || AColor == clNone) return 0;
  const uint32_t c = static_cast<uint32_t>(AColor);
  return (static_cast<uint32_t>(std::clamp(AAlpha, 0, 255)) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) |
         ((c >> 16) & 0xFF);
}

using dxods::AttrOr;

bool ParseDrawingDouble(std::string_view AText, double& AValue) {
  while (!AText.empty() && AText.front() == ' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() == ' ') AText.remove_suffix(1);
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  return !AText.empty() && error == std::errc() && end == AText.data() + AText.size() &&
         std::isfinite(AValue);
}

int64_t ParseInteger(const std::string* AText, int64_t ADefault) {
  if (AText == nullptr) return ADefault;
  std::string_view text = *AText;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : ADefault;
}

// The text in the parentheses after a word ("rotate (0.5)" gives "0.5"); false without them.
bool Argument(std::string_view AText, std::string_view AWord, std::string_view& AArgument) {
  const size_t word = AText.find(AWord);
  if (word == std::string_view::npos) return false;
  size_t at = word + AWord.size();
  while (at < AText.size() && AText[at] == ' ') ++at;
  if (at >= AText.size() || AText[at] != '(') return false;
  const size_t close = AText.find(')', at);
  if (close == std::string_view::npos) return false;
  AArgument = AText.substr(at + 1, close - at - 1);
  return true;
}

// Scales red, green and blue by an intensity in percent.
TColor WithIntensity(TColor AColor, const std::string* AIntensity) {
  if (AIntensity == nullptr || AColor == clDefault || AColor == clNone) return AColor;
  const int32_t intensity = Helper::StringToPercents(*AIntensity);
  if (intensity >= 100) return AColor;
  uint32_t result = 0;
  for (int32_t shift : {0, 8, 16}) {
    const uint32_t channel = (static_cast<uint32_t>(AColor) >> shift) & 0xFF;
    result |= static_cast<uint32_t>(std::lround(channel * intensity / 100.0)) << shift;
  }
  return static_cast<TColor>(result);
}

struct THatchBitmap {
  int32_t Size;
  const char* Rows;  // row after row from the top, "#" for the hatch colour
};

// The pattern pictures of the hatches, by pattern.
const THatchBitmap kPatterns[] = {
    {3,
     "..#"
     "..#"
     "###"},
    {4,
     ".#.."
     "#.#."
     "...#"
     "#.#."},
    {3,
     "..."
     "..."
     "###"},
    {8,
     "...#...#"
     "..#...#."
     ".#...#.."
     "#...#..."
     "...#...#"
     "..#...#."
     ".#...#.."
     "#...#..."},
    {26, nullptr},  // one diagonal: row y has its mark in column 25 - y
    {3,
     "..#"
     "..#"
     "..#"},
    {8,
     "#...#..."
     ".#...#.."
     "..#...#."
     "...#...#"
     "#...#..."
     ".#...#.."
     "..#...#."
     "...#...#"},
    {4,
     "####"
     "#..."
     "#..#"
     "#.#."},
};

// A package entry named by a link inside the package ("Pictures/a.png", "./Pictures/a.png").
String EntryName(const std::string& AHref) {
  std::string_view name = AHref;
  while (name.substr(0, 2) == "./") name.remove_prefix(2);
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return platform::FromUtf8(name);
}

}  // namespace

// --- conversions -------------------------------------------------------------------------------

TdxSpreadSheetODSFillMode TdxSpreadSheetODSDrawingHelper::StringToFillStyle(std::string_view AText) {
  using FM = TdxSpreadSheetODSFillMode;
  if (AText == "gradient") return FM::sofmGradient;
  if (AText == "bitmap") return FM::sofmTexture;
  if (AText == "none") return FM::sofmClear;
  if (AText == "hatch") return FM::sofmHatch;
  return FM::sofmSolid;
}

TdxSpreadSheetShapeType TdxSpreadSheetODSDrawingHelper::DetectShapeType(std::string_view AText) {
  std::string lower(AText);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  using ST = TdxSpreadSheetShapeType;
  const std::pair<std::string_view, ST> words[] = {{"rounded", ST::stRoundRect},
                                                   {"ellipse", ST::stEllipse},
                                                   {"oval", ST::stEllipse},
                                                   {"rectangle", ST::stRect}};
  for (const auto& [word, type] : words)
    if (lower.find(word) != std::string::npos) return type;
  return ST::stRect;
}

bool TdxSpreadSheetODSDrawingHelper::ParseTransform(std::string_view AText, double& AAngle, TPoint& AOffset) {
  std::string_view translate;
  if (!Argument(AText, "translate", translate)) return false;
  while (!translate.empty() && translate.front() == ' ') translate.remove_prefix(1);
  const size_t blank = translate.find_first_of(" ,");
  if (blank == std::string_view::npos) return false;
  std::string_view y = translate.substr(blank + 1);
  while (!y.empty() && (y.front() == ' ' || y.front() == ',')) y.remove_prefix(1);
  // A length starts with its number.
  auto length = [](std::string_view AText, int32_t& APixels) {
    const size_t at = !AText.empty() && (AText.front() == '-' || AText.front() == '+') ? 1 : 0;
    return at < AText.size() && (std::isdigit(static_cast<unsigned char>(AText[at])) || AText[at] == '.') &&
           Helper::StringToSize(AText, APixels);
  };
  TPoint offset;
  if (!length(translate.substr(0, blank), offset.X) || !length(y, offset.Y)) return false;
  double radians = 0;
  std::string_view rotate;
  if (Argument(AText, "rotate", rotate) && !ParseDrawingDouble(rotate, radians)) radians = 0;
  AAngle = -radians * 180 / kPi;
  AOffset = offset;
  return true;
}

TdxGPBrushGradientMode TdxSpreadSheetODSDrawingHelper::AngleToDirection(double ADegrees) {
  double angle = std::fmod(ADegrees, 360.0);
  if (angle < 0) angle += 360;
  const int64_t sector = platform::RoundHalfEven(angle / 45) % 8;
  using GM = TdxGPBrushGradientMode;
  switch (sector % 4) {
    case 1:
      return GM::gpbgmForwardDiagonal;
    case 2:
      return GM::gpbgmVertical;
    case 3:
      return GM::gpbgmBackwardDiagonal;
    default:
      return GM::gpbgmHorizontal;
  }
}

std::vector<uint8_t> TdxSpreadSheetODSDrawingHelper::PatternPicture(TdxSpreadSheetODSBrushPattern APattern,
                                                                    TColor AFillColor, TColor AHatchColor) {
  const THatchBitmap& pattern = kPatterns[static_cast<size_t>(APattern)];
  const int32_t size = pattern.Size;
  platform::Bitmap bitmap =
      platform::Bitmap::Filled(size, size, AFillColor == clNone ? 0 : ArgbOrNone(AFillColor));
  const uint32_t hatch =
      AHatchColor == clNone || AHatchColor == clDefault ? 0xFF000000 : ArgbOrNone(AHatchColor);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const bool mark = pattern.Rows != nullptr ? pattern.Rows[y * size + x] == '#' : x == size - 1 - y;
      if (mark) bitmap.Pixels[static_cast<size_t>(y * size + x)] = hatch;
    }
  return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
}

// --- graphic styles ----------------------------------------------------------------------------

void TdxSpreadSheetODSReaderGraphicStyle::ApplyToBrush(const TdxSpreadSheetODSReaderDrawingStyles& AStyles,
                                                       TdxGPBrush& ABrush) const {
  using FM = TdxSpreadSheetODSFillMode;
  switch (FillMode) {
    case FM::sofmSolid:
      if (FillColor == clDefault) return;
      ABrush.SetColor(ArgbOrNone(FillColor));
      ABrush.SetStyle(TdxGPBrushStyle::gpbsSolid);
      break;
    case FM::sofmGradient:
      if (const TdxSpreadSheetODSReaderGradientStyle* gradient = AStyles.FindGradient(FillGradient)) {
        ABrush.ClearGradientPoints();
        ABrush.AddGradientPoint(0, ArgbOrNone(gradient->Color1) | 0xFF000000);
        ABrush.AddGradientPoint(1, ArgbOrNone(gradient->Color2) | 0xFF000000);
        ABrush.SetGradientMode(gradient->Mode);
        ABrush.SetStyle(TdxGPBrushStyle::gpbsGradient);
      }
      break;
    case FM::sofmTexture:
      if (const std::vector<uint8_t>* image = AStyles.FindImage(FillTexture)) {
        try {
          ABrush.SetTexture(*image);
          ABrush.SetStyle(TdxGPBrushStyle::gpbsTexture);
        } catch (const platform::Exception&) {
          // a picture that does not decode leaves the brush as it was
        }
      }
      break;
    case FM::sofmHatch:
      if (const TdxSpreadSheetODSReaderHatchStyle* hatch = AStyles.FindHatch(FillHatch)) {
        ABrush.SetTexture(
            TdxSpreadSheetODSDrawingHelper::PatternPicture(hatch->Pattern, FillColor, hatch->Color));
        ABrush.SetStyle(TdxGPBrushStyle::gpbsTexture);
      }
      break;
    case FM::sofmClear:
      break;
  }
}

void TdxSpreadSheetODSReaderGraphicStyle::ApplyToPen(const TdxSpreadSheetODSReaderDrawingStyles& AStyles,
                                                     TdxGPPen& APen) const {
  if (const TdxSpreadSheetODSReaderStrokeDashStyle* dash = AStyles.FindStrokeDash(StrokeStyle))
    APen.SetStyle(dash->Style);
  APen.Brush().SetColor(StrokeColor);
  APen.SetWidth(StrokeWidth);
}

void TdxSpreadSheetODSReaderDrawingStyles::ReadStyleElement(const Node& ANode) {
  if (ANode.Is("style", kStyleNamespace)) {
    if (AttrOr(ANode.FindAttrNs("family", kStyleNamespace)) != "graphic") return;
    if (const Node* properties = ANode.FindChildNs("graphic-properties", kStyleNamespace))
      ReadGraphicStyle(ANode, *properties);
    return;
  }
  if (ANode.NamespaceURI() != kDrawNamespace) return;
  const std::string* name = ANode.FindAttrNs("name", kDrawNamespace);
  if (name == nullptr) return;
  const std::string_view kind = ANode.LocalName();
  if (kind == "gradient")
    ReadGradient(ANode, *name);
  else if (kind == "hatch")
    ReadHatch(ANode, *name);
  else if (kind == "fill-image")
    ReadImage(ANode, *name);
  else if (kind == "stroke-dash")
    ReadStrokeDash(ANode, *name);
}

int32_t TdxSpreadSheetODSReaderDrawingStyles::Length(const std::string* AText) const {
  int32_t pixels = 0;
  if (AText == nullptr || !Helper::StringToSize(*AText, pixels)) return 0;
  return pixels;
}

void TdxSpreadSheetODSReaderDrawingStyles::ReadGraphicStyle(const Node& AStyle, const Node& AProperties) {
  const std::string* name = AStyle.FindAttrNs("name", kStyleNamespace);
  if (name == nullptr) return;
  const Node& p = AProperties;
  auto draw = [&](std::string_view AName) { return p.FindAttrNs(AName, kDrawNamespace); };
  auto svg = [&](std::string_view AName) { return p.FindAttrNs(AName, kSvgNamespace); };
  auto fo = [&](std::string_view AName) { return p.FindAttrNs(AName, kFoNamespace); };
  TdxSpreadSheetODSReaderGraphicStyle style;
  if (const std::string* grow = draw("auto-grow-height")) style.AutoSize = Helper::StringToBoolean(*grow);
  style.FillMode = TdxSpreadSheetODSDrawingHelper::StringToFillStyle(AttrOr(draw("fill")));
  using FM = TdxSpreadSheetODSFillMode;
  switch (style.FillMode) {
    case FM::sofmSolid:
      style.FillColor = Helper::StringToColor(AttrOr(draw("fill-color")));
      break;
    case FM::sofmGradient:
      style.FillGradient = AttrOr(draw("fill-gradient-name"));
      break;
    case FM::sofmTexture:
      style.FillTexture = AttrOr(draw("fill-image-name"));
      break;
    case FM::sofmHatch:
      style.FillHatch = AttrOr(draw("fill-hatch-name"));
      style.FillColor =
          draw("fill-hatch-solid") != nullptr && Helper::StringToBoolean(*draw("fill-hatch-solid"))
              ? Helper::StringToColor(AttrOr(draw("fill-color")))
              : clNone;
      break;
    case FM::sofmClear:
      break;
  }
  style.Padding = TRect{Length(fo("padding-left")), Length(fo("padding-top")), Length(fo("padding-right")),
                        Length(fo("padding-bottom"))};
  const std::string_view protect = AttrOr(p.FindAttrNs("protect", kStyleNamespace));
  style.ProtectPosition = protect.find("position") != std::string_view::npos;
  style.ProtectSize = protect.find("size") != std::string_view::npos;
  const std::string_view stroke = AttrOr(draw("stroke"));
  if (stroke != "none") {
    style.StrokeWidth = static_cast<float>(std::max(Length(svg("stroke-width")), 1));
    if (const std::string* color = svg("stroke-color")) {
      const int32_t opacity =
          svg("stroke-opacity") != nullptr ? Helper::StringToPercents(*svg("stroke-opacity")) : 100;
      style.StrokeColor = ArgbOrNone(Helper::StringToColor(*color),
                                     static_cast<int32_t>(std::lround(std::min(opacity, 100) * 255 / 100.0)));
    } else {
      style.StrokeColor = kDefaultStrokeColor;
    }
    if (stroke == "dash") style.StrokeStyle = AttrOr(draw("stroke-dash"));
  }
  const std::string_view horz = AttrOr(draw("textarea-horizontal-align"));
  style.TextAreaHorzAlign = horz == "right"    ? TAlignment::taRightJustify
                            : horz == "center" ? TAlignment::taCenter
                                               : TAlignment::taLeftJustify;
  const std::string_view vert = AttrOr(draw("textarea-vertical-align"));
  style.TextAreaVertAlign = vert == "bottom"                       ? TVerticalAlignment::taAlignBottom
                            : vert == "middle" || vert == "center" ? TVerticalAlignment::taVerticalCenter
                                                                   : TVerticalAlignment::taAlignTop;
  style.WordWrap = AttrOr(fo("wrap-option")) == "wrap";
  FGraphicStyles[*name] = std::move(style);
}

void TdxSpreadSheetODSReaderDrawingStyles::ReadGradient(const Node& ANode, const std::string& AName) {
  auto draw = [&](std::string_view AName) { return ANode.FindAttrNs(AName, kDrawNamespace); };
  TdxSpreadSheetODSReaderGradientStyle style;
  style.Mode = TdxSpreadSheetODSDrawingHelper::AngleToDirection(
      static_cast<double>(std::clamp<int64_t>(ParseInteger(draw("angle"), 0), -3600000, 3600000)) / 10 - 90);
  style.Color1 = WithIntensity(Helper::StringToColor(AttrOr(draw("start-color"))), draw("start-intensity"));
  style.Color2 = WithIntensity(Helper::StringToColor(AttrOr(draw("end-color"))), draw("end-intensity"));
  FGradients[AName] = style;
}

void TdxSpreadSheetODSReaderDrawingStyles::ReadHatch(const Node& ANode, const std::string& AName) {
  auto draw = [&](std::string_view AName) { return ANode.FindAttrNs(AName, kDrawNamespace); };
  using BP = TdxSpreadSheetODSBrushPattern;
  TdxSpreadSheetODSReaderHatchStyle style;
  style.Color = Helper::StringToColor(AttrOr(draw("color")));
  const std::string_view kind = AttrOr(draw("style"));
  const int64_t rotation = std::clamp<int64_t>(ParseInteger(draw("rotation"), 0), -3600000, 3600000);
  if (kind == "triple") {
    style.Pattern = BP::sobpTriple;
  } else if (kind == "double") {
    style.Pattern = rotation % 900 == 0 ? BP::sobpCell : BP::sobpDiagonal;
  } else {
    using GM = TdxGPBrushGradientMode;
    switch (TdxSpreadSheetODSDrawingHelper::AngleToDirection(static_cast<double>(rotation) / 10)) {
      case GM::gpbgmHorizontal:
        style.Pattern = BP::sobpSingle0;
        break;
      case GM::gpbgmVertical:
        style.Pattern = BP::sobpSingle90;
        break;
      case GM::gpbgmBackwardDiagonal:
        style.Pattern = BP::sobpSingle135;
        break;
      case GM::gpbgmForwardDiagonal:
        style.Pattern = Length(draw("distance")) <= 10 ? BP::sobpSingle45 : BP::sobpSingle45Wide;
        break;
    }
  }
  FHatches[AName] = style;
}

// A fill image whose entry is missing or too large costs only its fill, with a warning.
void TdxSpreadSheetODSReaderDrawingStyles::ReadImage(const Node& ANode, const std::string& AName) {
  const std::string* href = ANode.FindAttrNs("href", dxods::kXLinkNamespace);
  if (href == nullptr) return;
  const String entry = EntryName(*href);
  if (!FReader.FileExists(entry)) {
    FReader.DoErrorFmt(platform::GetResourceString(sdxErrorFileCannotBeFoundInPackage), {entry},
                       MT::ssmtWarning);
    return;
  }
  std::unique_ptr<platform::Stream> stream = FReader.ReadFile(entry);
  const int64_t size = stream->Size();
  if (size <= 0 || size > platform::PictureLimits::MaxFileBytes) return;
  std::vector<uint8_t> data(static_cast<size_t>(size));
  stream->ReadBuffer(data.data(), data.size());
  FImages[AName] = std::move(data);
}

void TdxSpreadSheetODSReaderDrawingStyles::ReadStrokeDash(const Node& ANode, const std::string& AName) {
  auto draw = [&](std::string_view AName) { return ANode.FindAttrNs(AName, kDrawNamespace); };
  int64_t d1 = ParseInteger(draw("dots1"), 0), d2 = ParseInteger(draw("dots2"), 0);
  int32_t l1 = std::max(Length(draw("dots1-length")), 0), l2 = std::max(Length(draw("dots2-length")), 0);
  if (d1 > 0) l1 = std::max(l1, 1);
  if (d2 > 0) l2 = std::max(l2, 1);
  if (l2 > 0 && l2 > l1) {
    std::swap(d1, d2);
    std::swap(l1, l2);
  }
  using PS = TdxGPPenStyle;
  TdxSpreadSheetODSReaderStrokeDashStyle style;
  if (l2 >= 1 && l2 <= 4)
    style.Style = d2 <= 1 ? PS::gppsDashDot : PS::gppsDashDotDot;
  else
    style.Style = l1 <= 4 ? PS::gppsDot : PS::gppsDash;
  FStrokeDashes[AName] = style;
}

template <typename T>
static const T* FindIn(const std::unordered_map<std::string, T>& AMap, std::string_view AName) {
  if (AName.empty()) return nullptr;
  auto it = AMap.find(std::string(AName));
  return it != AMap.end() ? &it->second : nullptr;
}

const TdxSpreadSheetODSReaderGraphicStyle* TdxSpreadSheetODSReaderDrawingStyles::FindGraphicStyle(
    std::string_view AName) const {
  return FindIn(FGraphicStyles, AName);
}
const TdxSpreadSheetODSReaderGradientStyle* TdxSpreadSheetODSReaderDrawingStyles::FindGradient(
    std::string_view AName) const {
  return FindIn(FGradients, AName);
}
const TdxSpreadSheetODSReaderHatchStyle* TdxSpreadSheetODSReaderDrawingStyles::FindHatch(
    std::string_view AName) const {
  return FindIn(FHatches, AName);
}
const std::vector<uint8_t>* TdxSpreadSheetODSReaderDrawingStyles::FindImage(std::string_view AName) const {
  return FindIn(FImages, AName);
}
const TdxSpreadSheetODSReaderStrokeDashStyle* TdxSpreadSheetODSReaderDrawingStyles::FindStrokeDash(
    std::string_view AName) const {
  return FindIn(FStrokeDashes, AName);
}

// --- drawing elements --------------------------------------------------------------------------

const std::string* TdxSpreadSheetODSDrawingElement::Find(std::string_view AKey) const {
  auto it = Attributes.find(std::string(AKey));
  return it != Attributes.end() ? &it->second : nullptr;
}

std::string_view TdxSpreadSheetODSDrawingElement::PrefixOf(std::string_view ANamespaceURI) {
  if (ANamespaceURI == kDrawNamespace) return "draw";
  if (ANamespaceURI == kSvgNamespace) return "svg";
  if (ANamespaceURI == dxods::kTableNamespace) return "table";
  if (ANamespaceURI == dxods::kOfficeNamespace) return "office";
  if (ANamespaceURI == dxods::kTextNamespace) return "text";
  return {};
}

int32_t TdxSpreadSheetODSReaderDrawingObjects::Length(const TdxSpreadSheetODSDrawingElement& AElement,
                                                      std::string_view AKey) const {
  int32_t pixels = 0;
  const std::string* text = AElement.Find(AKey);
  if (text == nullptr || !Helper::StringToSize(*text, pixels)) return 0;
  return pixels;
}

namespace {

// "Sheet1.D5" (or "D5") as a row and column; false for text that is no cell reference.
bool ParseEndCell(std::string_view AText, int32_t& ARow, int32_t& AColumn) {
  const size_t dot = AText.rfind('.');
  if (dot != std::string_view::npos) AText = AText.substr(dot + 1);
  size_t at = 0;
  if (at < AText.size() && AText[at] == '$') ++at;
  int64_t column = 0;
  const size_t letters = at;
  while (at < AText.size() && at - letters < 4 && std::isalpha(static_cast<unsigned char>(AText[at]))) {
    column = column * 26 + (std::toupper(static_cast<unsigned char>(AText[at])) - 'A' + 1);
    ++at;
  }
  if (at == letters) return false;
  if (at < AText.size() && AText[at] == '$') ++at;
  int64_t row = 0;
  const auto [end, error] = std::from_chars(AText.data() + at, AText.data() + AText.size(), row);
  if (error != std::errc() || end != AText.data() + AText.size() || at == AText.size() || row < 1 ||
      row > dxSpreadSheetMaxRowIndex + 1 || column > dxSpreadSheetMaxColumnIndex + 1)
    return false;
  ARow = static_cast<int32_t>(row - 1);
  AColumn = static_cast<int32_t>(column - 1);
  return true;
}

}  // namespace

void TdxSpreadSheetODSReaderDrawingObjects::SetUpAnchors(const TdxSpreadSheetODSDrawingElement& AElement,
                                                         TdxSpreadSheetContainer& AContainer,
                                                         TdxSpreadSheetCell* ABaseCell, bool AComment) {
  if (ABaseCell == nullptr || AComment) {
    AContainer.SetAnchorType(AT::catAbsolute);
    return;
  }
  AContainer.SetAnchorType(AT::catOneCell);
  AContainer.AnchorPoint1().SetFixedToCell(true);
  AContainer.AnchorPoint1().SetCell(ABaseCell);
  int32_t row = 0, column = 0;
  if (const std::string* end = AElement.Find("table:end-cell-address");
      end != nullptr && ParseEndCell(*end, row, column)) {
    AContainer.AnchorPoint2().SetCell(TdxSpreadSheetCellHelper::CellAt(row, column, &FView));
    AContainer.SetAnchorType(AT::catTwoCell);
    AContainer.AnchorPoint2().SetFixedToCell(true);
    AContainer.AnchorPoint2().SetOffset({Length(AElement, "table:end-x"), Length(AElement, "table:end-y")});
  }
}

void TdxSpreadSheetODSReaderDrawingObjects::Add(const TdxSpreadSheetODSDrawingElement& AElement,
                                                TdxSpreadSheetCell* ABaseCell) {
  using TKind = TdxSpreadSheetODSDrawingElement::TKind;
  TdxSpreadSheetContainers& containers = FView.Containers();
  TdxSpreadSheetShapeContainer* shape = nullptr;
  const bool comment = AElement.Kind == TKind::Comment;
  if (comment) {
    if (ABaseCell == nullptr) return;  // a comment belongs to a cell
    // Placed by its own attributes below, so not first where a new comment goes.
    auto* note = containers.Add<TdxSpreadSheetCommentContainer>();
    try {
      note->SetCell(ABaseCell);
    } catch (const EdxSpreadSheetError& e) {
      // A second comment on a cell: the first one stays.
      containers.Delete(note);
      FReader.DoError(e.Message(), MT::ssmtWarning);
      return;
    }
    shape = note;
  } else if (AElement.Kind == TKind::Picture) {
    shape = containers.Add<TdxSpreadSheetPictureContainer>();
  } else if (AElement.Kind == TKind::TextBox) {
    shape = containers.Add<TdxSpreadSheetTextBoxContainer>();
  } else {
    shape = containers.Add<TdxSpreadSheetShapeContainer>();
  }
  shape->BeginUpdate();
  struct TEndUpdate {
    TdxSpreadSheetContainer* Container;
    ~TEndUpdate() { Container->EndUpdate(); }
  } endUpdate{shape};

  // Name, place and size, turn, anchors and order.
  if (const std::string* name = AElement.Find("draw:name")) shape->SetName(platform::FromUtf8(*name));
  if (!comment) {
    shape->SetTitle(AElement.Title);
    shape->SetDescription(AElement.Description);
  }
  TPoint origin{Length(AElement, "svg:x"), Length(AElement, "svg:y")};
  double angle = 0;
  TPoint translation;
  const std::string* transform = AElement.Find("draw:transform");
  // A transform that does not read leaves the object where svg:x and svg:y put it.
  const bool turned =
      transform != nullptr && TdxSpreadSheetODSDrawingHelper::ParseTransform(*transform, angle, translation);
  if (turned) origin = {origin.X + translation.X, origin.Y + translation.Y - 18};
  SetUpAnchors(AElement, *shape, ABaseCell, comment);
  shape->AnchorPoint1().SetOffset(origin);
  if (shape->AnchorType() != AT::catTwoCell)
    shape->AnchorPoint2().SetOffset({Length(AElement, "svg:width"), Length(AElement, "svg:height")});
  if (turned && !comment) shape->Transform().SetRotationAngle(angle);
  if (const std::string* z = AElement.Find("draw:z-index")) {
    const int64_t index = ParseInteger(z, -1);
    if (index >= 0) FZOrder[index] = shape;
  }

  // The look.
  const std::string* nameText = AElement.Find("draw:name");
  shape->Shape().SetShapeType(
      TdxSpreadSheetODSDrawingHelper::DetectShapeType(nameText != nullptr ? *nameText : AElement.LocalName));
  const TdxSpreadSheetODSReaderDrawingStyles& styles = FReader.DrawingStyles();
  const std::string* styleName = AElement.Find("draw:style-name");
  const TdxSpreadSheetODSReaderGraphicStyle* style =
      styleName != nullptr ? styles.FindGraphicStyle(*styleName) : nullptr;
  if (style != nullptr) {
    style->ApplyToBrush(styles, shape->Shape().Brush());
    style->ApplyToPen(styles, shape->Shape().Pen());
    TdxSpreadSheetContainerRestrictions restrictions = shape->Restrictions();
    if (style->ProtectPosition) restrictions.Include(TdxSpreadSheetContainerRestriction::crNoMove);
    if (style->ProtectSize) restrictions.Include(TdxSpreadSheetContainerRestriction::crNoResize);
    shape->SetRestrictions(restrictions);
  }

  // The text.
  if (auto* box = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(shape);
      box != nullptr && AElement.HasParagraph) {
    TdxSpreadSheetCustomTextBox& text = box->TextBox();
    if (style != nullptr) {
      text.SetAlignHorz(style->TextAreaHorzAlign);
      text.SetAlignVert(style->TextAreaVertAlign);
      text.SetAutoSize(style->AutoSize);
      text.SetContentOffsets(style->Padding);
      if (auto* plain = dynamic_cast<TdxSpreadSheetTextBoxContainer*>(box))
        plain->TextBox().SetWordWrap(style->WordWrap);
    }
    if (!AElement.ParagraphStyle.empty())
      if (const TdxSpreadSheetCellStyleHandle* paragraph =
              FReader.Styles().FindCellStyle(AElement.ParagraphStyle)) {
        const TdxSpreadSheetDataAlignHorz align = paragraph->AlignHorz();
        text.SetAlignHorz(align == TdxSpreadSheetDataAlignHorz::ssahCenter  ? TAlignment::taCenter
                          : align == TdxSpreadSheetDataAlignHorz::ssahRight ? TAlignment::taRightJustify
                                                                            : TAlignment::taLeftJustify);
      }
    const String value = dxSpreadSheetLimitCellText(platform::FromUtf8(AElement.Text));
    if (AElement.Runs.empty()) {
      text.SetText(FReader.AddSharedString(value));
    } else {
      TdxSpreadSheetFormattedSharedString* formatted = FReader.CreateFormattedSharedString(value);
      for (const auto& [start, font] : AElement.Runs)
        if (start <= static_cast<int32_t>(value.size())) formatted->Runs().Add(start, font);
      formatted->CalculateHash();
      text.SetText(FReader.AddFormattedSharedString(formatted));
      if (TdxSpreadSheetFontHandle* first = AElement.Runs.front().second) text.Font().SetHandle(first);
    }
  }

  if (comment) {
    const std::string* display = AElement.Find("office:display");
    shape->SetVisible(display != nullptr && Helper::StringToBoolean(*display));
    static_cast<TdxSpreadSheetCommentContainer*>(shape)->SetAuthor(AElement.Author);
  }

  // The picture: from the package only; one that cannot be read leaves the picture empty.
  if (auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(shape);
      picture != nullptr && !AElement.ImageEntry.empty()) {
    try {
      const String entry = EntryName(AElement.ImageEntry);
      if (FReader.FileExists(entry)) {
        std::unique_ptr<platform::Stream> stream = FReader.ReadFile(entry);
        const int64_t size = stream->Size();
        if (size > 0 && size <= platform::PictureLimits::MaxFileBytes) {
          std::vector<uint8_t> data(static_cast<size_t>(size));
          stream->ReadBuffer(data.data(), data.size());
          TdxSpreadSheetSharedImageHandle* image = FReader.SpreadSheet()->SharedImages().Add(data);
          if (image != nullptr && !image->Empty()) picture->Picture().SetImageHandle(image);
        }
      }
    } catch (const platform::Exception&) {
      // the picture stays empty
    }
  }
}

void TdxSpreadSheetODSReaderDrawingObjects::Finish() {
  int32_t index = 0;
  for (const auto& [z, container] : FZOrder) container->SetIndex(index++);
  FZOrder.clear();
}
