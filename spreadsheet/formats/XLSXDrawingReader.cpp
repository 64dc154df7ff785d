#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/SheetGrid.h"
#include "spreadsheet/formats/XLSXDrawing.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/HslColor.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

namespace {

using Node = TdxSpreadSheetXMLNode;
using MT = TdxSpreadSheetMessageType;
using AT = TdxSpreadSheetContainerAnchorType;
using Restriction = TdxSpreadSheetContainerRestriction;

constexpr std::string_view kXdr = dxXLSX::sdxSpreadsheetDrawingNamespace;
constexpr std::string_view kA = dxXLSX::sdxDrawingMainNamespace;
constexpr std::string_view kR = dxXLSX::sdxXLSXRelsNamespace;
constexpr std::string_view kV = dxXLSX::sdxVMLNamespace;
constexpr std::string_view kO = dxXLSX::sdxVMLOfficeNamespace;
constexpr std::string_view kX = dxXLSX::sdxVMLExcelNamespace;
constexpr std::string_view kMain = dxXLSX::sdxXLSXMainNamespace;

constexpr uint32_t kInfoTipColor = 0xFFFFFFE1;  // the desktop's tooltip background, opaque

// Raised inside the reading of one anchor: the object it places is dropped with a warning.
struct TInvalidAnchor {};

const Node* ChildOf(const Node* ANode, std::string_view ALocalName, std::string_view ANamespace) {
  return ANode != nullptr ? ANode->FindChildNs(ALocalName, ANamespace) : nullptr;
}

bool ParseInt64(std::string_view AText, int64_t& AValue) {
  while (!AText.empty() && (AText.front() == ' ' || AText.front() == '\t')) AText.remove_prefix(1);
  while (!AText.empty() && (AText.back() == ' ' || AText.back() == '\t')) AText.remove_suffix(1);
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  if (AText.empty()) return false;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  return error == std::errc() && end == AText.data() + AText.size();
}

int32_t EmuToPixels(int64_t AEmu) {
  return static_cast<int32_t>(std::clamp<int64_t>(platform::RoundHalfEven(static_cast<double>(AEmu) / 9525.0),
                                                  INT32_MIN / 2, INT32_MAX / 2));
}

// ARGB from a colour with red in its lowest byte.
uint32_t ToArgb(TColor AColor, int32_t AAlpha) {
  const uint32_t c = static_cast<uint32_t>(AColor);
  return (static_cast<uint32_t>(std::clamp(AAlpha, 0, 255)) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) |
         ((c >> 16) & 0xFF);
}

TColor FromArgb(uint32_t AArgb) {
  return static_cast<TColor>(((AArgb >> 16) & 0xFF) | (AArgb & 0xFF00) | ((AArgb & 0xFF) << 16));
}

// "RRGGBB" (a leading "#" or alpha byte allowed) as a colour with red in the lowest byte; none
// when the text is no such number.
std::optional<TColor> ParseHexColor(std::string_view AText) {
  if (!AText.empty() && AText.front() == '#') AText.remove_prefix(1);
  if (AText.size() == 8) AText.remove_prefix(2);
  if (AText.size() != 6) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + 6, value, 16);
  if (error != std::errc() || end != AText.data() + 6) return std::nullopt;
  return static_cast<TColor>(((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16));
}

// The 8 x 8 hatch bitmaps of DrawingML's preset patterns: rows top first, the high bit leftmost,
// a set bit painted in the foreground colour.
struct TPatternBitmap {
  std::string_view Name;
  uint8_t Rows[8];
};
constexpr TPatternBitmap kPatternBitmaps[] = {
    {"DASHDNDIAG", {0x88, 0x44, 0x22, 0x11, 0x00, 0x00, 0x00, 0x00}},
    {"DASHHORZ", {0xF0, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00}},
    {"DASHUPDIAG", {0x11, 0x22, 0x44, 0x88, 0x00, 0x00, 0x00, 0x00}},
    {"DASHVERT", {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08}},
    {"DIAGBRICK", {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81}},
    {"DIVOT", {0x10, 0x08, 0x10, 0x00, 0x80, 0x01, 0x80, 0x00}},
    {"DKDNDIAG", {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}},
    {"DKHORZ", {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
    {"DKUPDIAG", {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}},
    {"DKVERT", {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}},
    {"DOTDMND", {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00}},
    {"DOTGRID", {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00}},
    {"HORZBRICK", {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}},
    {"LGCHECK", {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}},
    {"LGCONFETTI", {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D}},
    {"LGGRID", {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
    {"LTDNDIAG", {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},
    {"LTHORZ", {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    {"LTUPDIAG", {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
    {"LTVERT", {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
    {"NARHORZ", {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}},
    {"NARVERT", {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    {"OPENDMND", {0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01}},
    {"PCT5", {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}},
    {"PCT10", {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},
    {"PCT20", {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
    {"PCT25", {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}},
    {"PCT30", {0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11}},
    {"PCT40", {0xAA, 0x55, 0xAA, 0x51, 0xAA, 0x55, 0xAA, 0x15}},
    {"PCT50", {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
    {"PCT60", {0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55}},
    {"PCT70", {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}},
    {"PCT75", {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}},
    {"PCT80", {0xEF, 0xFF, 0xFE, 0xFF, 0xEF, 0xFF, 0xFE, 0xFF}},
    {"PCT90", {0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"PLAID", {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}},
    {"SHINGLE", {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}},
    {"SMCHECK", {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99}},
    {"SMCONFETTI", {0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04}},
    {"SMGRID", {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
    {"SOLIDDMND", {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}},
    {"SPHERE", {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8}},
    {"TRELLIS", {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}},
    {"WAVE", {0x18, 0x25, 0xC0, 0x00, 0x18, 0x25, 0xC0, 0x00}},
    {"WDDNDIAG", {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83}},
    {"WDUPDIAG", {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1}},
    {"WEAVE", {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}},
    {"ZIGZAG", {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18}},
};

// The picture of a preset pattern in two colours (PNG bytes), empty for a preset without one.
std::vector<uint8_t> PatternPicture(std::string_view APreset, uint32_t AForeground, uint32_t ABackground) {
  std::string upper(APreset);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  for (const TPatternBitmap& pattern : kPatternBitmaps) {
    if (pattern.Name != upper) continue;
    platform::Bitmap bitmap = platform::Bitmap::Filled(8, 8, ABackground);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        if (pattern.Rows[y] & (0x80 >> x)) bitmap.Pixels[static_cast<size_t>(y * 8 + x)] = AForeground;
    return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
  }
  return {};
}

int32_t ParseA1(std::string_view AText, int32_t& AColumn) {
  size_t at = 0;
  int64_t column = 0;
  while (at < AText.size() && at < 4 && std::isalpha(static_cast<unsigned char>(AText[at]))) {
    column = column * 26 + (std::toupper(static_cast<unsigned char>(AText[at])) - 'A' + 1);
    ++at;
  }
  int64_t row = 0;
  if (at == 0 || !ParseInt64(AText.substr(at), row) || row < 1 || row > dxSpreadSheetMaxRowIndex + 1 ||
      column > dxSpreadSheetMaxColumnIndex + 1 || AText.substr(at).front() == '+')
    return -1;
  AColumn = static_cast<int32_t>(column - 1);
  return static_cast<int32_t>(row - 1);
}

// --- shared part of both drawing kinds ------------------------------------------------------

// Gives a text box its text, its own font (none keeps the one it has) and the runs of other
// fonts (from 0-based positions; no font is the box's). Handles stay the caller's. A run that
// repeats the font before it adds nothing, so a box reads back with the runs it was saved with.
void SetTextWithRuns(TdxSpreadSheetXLSXReader& AReader, TdxSpreadSheetCustomTextBox& ABox, String AText,
                     TdxSpreadSheetFontHandle* ABoxFont,
                     const std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>>& ARuns) {
  const String text = dxSpreadSheetLimitCellText(std::move(AText));
  if (ABoxFont != nullptr) ABox.Font().SetHandle(ABoxFont);
  TdxSpreadSheetFontHandle* const boxFont = ABox.Font().Handle();
  TdxSpreadSheetFontHandle* current = boxFont;
  std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>> runs;
  for (const auto& [at, font] : ARuns) {
    TdxSpreadSheetFontHandle* runFont = font != nullptr ? font : boxFont;
    if (at < 0 || at >= static_cast<int64_t>(text.size()) || runFont == current) continue;
    if (!runs.empty() && runs.back().first == at)
      runs.back().second = runFont;
    else
      runs.emplace_back(at, runFont);
    current = runFont;
  }
  if (runs.empty()) {
    ABox.SetTextAsString(text);
    return;
  }
  TdxSpreadSheetFormattedSharedString* formatted = AReader.CreateFormattedSharedString(text);
  for (const auto& [at, font] : runs) formatted->Runs().Add(at + 1, font);
  formatted->CalculateHash();
  const platform::CountedHandle<TdxSpreadSheetSharedString> value(
      AReader.AddFormattedSharedString(formatted));
  ABox.SetText(value.Get());
}

class TXLSXObjectsReader {
 public:
  TXLSXObjectsReader(TdxSpreadSheetXLSXReader& AReader, TdxSpreadSheetTableView* AView,
                     const String& APartName)
      : FReader(AReader), FView(AView), FPartName(APartName) {
    FRels.Load(AReader, APartName);
  }

 protected:
  void Warning(const String& AMessage) { FReader.DoError(AMessage, MT::ssmtWarning); }

  // The bytes of a picture the part's relationship names; nothing, with a warning, when the
  // relationship is missing, points outside the package or names a part that is not there.
  std::vector<uint8_t> LoadStreamByID(const String& AId) {
    const TdxSpreadSheetXLSXReaderRels::TItem* item = FRels.Find(AId);
    if (item == nullptr || item->External || !FReader.FileExists(item->FileName)) {
      Warning(platform::Format(platform::GetResourceString(sdxErrorPictureCannotBeFound),
                               {item != nullptr ? item->FileName : AId}));
      return {};
    }
    std::unique_ptr<platform::Stream> stream = FReader.ReadFile(item->FileName);
    const int64_t size = stream->Size();
    if (size <= 0 || size > platform::PictureLimits::MaxFileBytes) return {};
    std::vector<uint8_t> data(static_cast<size_t>(size));
    stream->ReadBuffer(data.data(), data.size());
    return data;
  }

  // The shared picture of an image part, made once per part of the read.
  TdxSpreadSheetSharedImageHandle* LoadImage(const String& AId) {
    const TdxSpreadSheetXLSXReaderRels::TItem* item = FRels.Find(AId);
    if (item != nullptr && !item->External)
      if (auto it = FReader.FImages.find(item->FileName); it != FReader.FImages.end()) return it->second;
    std::vector<uint8_t> data = LoadStreamByID(AId);
    if (data.empty()) return nullptr;
    TdxSpreadSheetSharedImageHandle* image = FReader.SpreadSheet()->SharedImages().Add(data);
    if (image != nullptr && image->Empty()) image = nullptr;
    if (image != nullptr) FReader.FImages.emplace(item->FileName, image);
    return image;
  }

  TdxSpreadSheetXLSXReader& FReader;
  TdxSpreadSheetTableView* FView;  // not owned
  String FPartName;
  TdxSpreadSheetXLSXReaderRels FRels;
};

// --- DrawingML ------------------------------------------------------------------------------

class TXLSXDrawingPartReader : public TXLSXObjectsReader {
 public:
  using TXLSXObjectsReader::TXLSXObjectsReader;

  void Execute() {
    std::unique_ptr<TdxSpreadSheetXMLDocument> document = FReader.ReadXML(FPartName);
    if (!document || !document->Root()) return;
    const Node& root = *document->Root();
    for (int32_t i = 0; i < root.Count(); ++i) ProcessAnchor(*root.Items(i));
  }

 private:
  enum class TKind { Picture, Shape, TextBox };

  void ProcessAnchor(const Node& AAnchor) {
    const Node* group = AAnchor.FindChildNs("grpSp", kXdr);
    const Node* content = group != nullptr ? group : &AAnchor;
    const Node* shape = nullptr;
    TKind kind;
    if (const Node* pic = content->FindChildNs("pic", kXdr)) {
      kind = TKind::Picture;
      shape = pic;
    } else if (const Node* sp = content->FindChildNs("sp", kXdr)) {
      kind = sp->FindChildNs("txBody", kXdr) != nullptr ? TKind::TextBox : TKind::Shape;
      shape = sp;
    } else {
      return;  // charts, connectors and empty groups make no object
    }
    TdxSpreadSheetContainers& containers = FView->Containers();
    TdxSpreadSheetShapeContainer* container =
        kind == TKind::Picture ? containers.Add<TdxSpreadSheetPictureContainer>()
        : kind == TKind::TextBox
            ? static_cast<TdxSpreadSheetShapeContainer*>(containers.Add<TdxSpreadSheetTextBoxContainer>())
            : containers.Add<TdxSpreadSheetShapeContainer>();
    container->BeginUpdate();
    try {
      ReadAnchor(AAnchor, *container);
      ReadShapeStyle(*shape, *container);
      if (kind == TKind::Picture)
        ReadPicture(*shape, static_cast<TdxSpreadSheetPictureContainer&>(*container));
      else
        ReadShape(*shape, *container);
      if (kind == TKind::TextBox)
        if (const Node* body = shape->FindChildNs("txBody", kXdr))
          ReadTextBody(*body, static_cast<TdxSpreadSheetTextBoxContainer&>(*container).TextBox());
    } catch (const TInvalidAnchor&) {
      container->EndUpdate();
      containers.Delete(container);
      Warning(platform::GetResourceString(sdxErrorInvalidAnchorDefinition));
      return;
    } catch (...) {
      container->EndUpdate();
      throw;
    }
    container->EndUpdate();
  }

  static int64_t IntegerText(const Node* ANode, bool ARequired) {
    int64_t value = 0;
    if (ANode == nullptr) {
      if (ARequired) throw TInvalidAnchor();
      return 0;
    }
    if (!ParseInt64(ANode->Text(), value)) throw TInvalidAnchor();
    return value;
  }

  static int64_t IntegerAttr(const Node* ANode, std::string_view AName) {
    int64_t value = 0;
    const std::string* text = ANode != nullptr ? ANode->FindAttr(AName) : nullptr;
    if (text == nullptr || !ParseInt64(*text, value)) throw TInvalidAnchor();
    return value;
  }

  void ReadCellAnchor(const Node* ANode, TdxSpreadSheetContainerAnchorPoint& APoint) {
    if (ANode == nullptr) throw TInvalidAnchor();
    const Node* row = ANode->FindChildNs("row", kXdr);
    const Node* column = ANode->FindChildNs("col", kXdr);
    if (row != nullptr && column != nullptr) {
      const int64_t r = IntegerText(row, /*ARequired=*/true), c = IntegerText(column, /*ARequired=*/true);
      TdxSpreadSheetCell* cell = TdxSpreadSheetCellHelper::CellAt(r, c, FView);
      if (cell == nullptr) throw TInvalidAnchor();
      APoint.SetCell(cell);
    } else {
      APoint.SetCell(nullptr);
    }
    APoint.SetOffset({EmuToPixels(IntegerText(ANode->FindChildNs("colOff", kXdr), false)),
                      EmuToPixels(IntegerText(ANode->FindChildNs("rowOff", kXdr), false))});
  }

  TPoint ReadPoint(const Node* ANode, std::string_view AX, std::string_view AY) {
    return {EmuToPixels(IntegerAttr(ANode, AX)), EmuToPixels(IntegerAttr(ANode, AY))};
  }

  void ReadAnchor(const Node& AAnchor, TdxSpreadSheetContainer& AContainer) {
    if (AAnchor.NamespaceURI() != kXdr) throw TInvalidAnchor();
    const std::string_view name = AAnchor.LocalName();
    if (dxSameTextUtf8(name, "twoCellAnchor")) {
      AContainer.SetAnchorType(AT::catTwoCell);
      ReadCellAnchor(AAnchor.FindChildNs("from", kXdr), AContainer.AnchorPoint1());
      ReadCellAnchor(AAnchor.FindChildNs("to", kXdr), AContainer.AnchorPoint2());
      ReadEditAs(AAnchor, AContainer);
    } else if (dxSameTextUtf8(name, "oneCellAnchor")) {
      AContainer.SetAnchorType(AT::catOneCell);
      ReadCellAnchor(AAnchor.FindChildNs("from", kXdr), AContainer.AnchorPoint1());
      AContainer.AnchorPoint2().SetCell(nullptr);
      AContainer.AnchorPoint2().SetOffset(ReadPoint(AAnchor.FindChildNs("ext", kXdr), "cx", "cy"));
      ReadEditAs(AAnchor, AContainer);
    } else if (dxSameTextUtf8(name, "absoluteAnchor")) {
      AContainer.SetAnchorType(AT::catAbsolute);
      AContainer.AnchorPoint1().SetCell(nullptr);
      AContainer.AnchorPoint2().SetCell(nullptr);
      AContainer.AnchorPoint1().SetOffset(ReadPoint(AAnchor.FindChildNs("pos", kXdr), "x", "y"));
      AContainer.AnchorPoint2().SetOffset(ReadPoint(AAnchor.FindChildNs("ext", kXdr), "cx", "cy"));
    } else {
      throw TInvalidAnchor();
    }
  }

  static void ReadEditAs(const Node& AAnchor, TdxSpreadSheetContainer& AContainer) {
    const std::string value = AAnchor.Attr("editAs", "twoCell");
    AContainer.AnchorPoint1().SetFixedToCell(dxSameTextUtf8(value, "oneCell") ||
                                             dxSameTextUtf8(value, "twoCell"));
    AContainer.AnchorPoint2().SetFixedToCell(dxSameTextUtf8(value, "twoCell"));
  }

  // The theme's line and fill styles are not kept by this reader: a themed shape takes the
  // explicit line and fill that follow, which is what every writer we know puts there.
  // The theme element of that name inside the theme's elements; none without a theme.
  const Node* ThemeElement(std::string_view AName) const {
    const Node* root = FReader.FTheme != nullptr ? FReader.FTheme->Root() : nullptr;
    const Node* elements = root != nullptr ? root->FindChildNs("themeElements", kA) : nullptr;
    return elements != nullptr ? elements->FindChildNs(AName, kA) : nullptr;
  }

  // The style at a 0-based position of a style list of the theme's format scheme.
  const Node* ThemeStyle(std::string_view AList, int64_t AIndex) const {
    const Node* format = ThemeElement("fmtScheme");
    const Node* list = format != nullptr ? format->FindChildNs(AList, kA) : nullptr;
    if (list == nullptr || AIndex < 0) return nullptr;
    int64_t at = 0;
    for (int32_t i = 0; i < list->Count(); ++i) {
      const Node* item = list->Items(i);
      if (item->NamespaceURI() != kA) continue;
      if (at++ == AIndex) return item;
    }
    return nullptr;
  }

  // The typeface of the theme's "majorFont" or "minorFont"; empty when the theme has none.
  String ThemeFontName(std::string_view AFont) const {
    const Node* scheme = ThemeElement("fontScheme");
    const Node* font = scheme != nullptr ? scheme->FindChildNs(AFont, kA) : nullptr;
    const Node* latin = font != nullptr ? font->FindChildNs("latin", kA) : nullptr;
    return latin != nullptr ? latin->AttrAsString("typeface") : String();
  }

  // A typeface as a run names it: "+mj-lt" and "+mn-lt" stand for the theme's heading and body
  // fonts.
  String Typeface(const Node& ALatin) const {
    const std::string name = ALatin.Attr("typeface");
    if (name == "+mj-lt" || name == "+mn-lt") {
      String themed = ThemeFontName(name == "+mj-lt" ? "majorFont" : "minorFont");
      if (!themed.empty()) return themed;
    }
    return platform::FromUtf8(name);
  }

  // The shape's references to the theme's styles: the line and fill styles by their 1-based
  // index (a fill index from 1001 names a background fill), each drawn in the colour the
  // reference holds wherever the style says "phClr"; the font reference gives the text its
  // heading or body font and colour. The shape's own properties, read after, override them.
  // Effects have no place in the model and are not read.
  void ReadShapeStyle(const Node& AShape, TdxSpreadSheetShapeContainer& AContainer) {
    FStyleFont = {};
    const Node* style = AShape.FindChildNs("style", kXdr);
    if (style == nullptr) return;
    TdxSpreadSheetShape& shape = AContainer.Shape();
    auto withPlaceholder = [&](const Node& ARef, auto&& ARead) {
      FPlaceholder = ReadBrushColor(&ARef);
      try {
        ARead();
      } catch (...) {
        FPlaceholder.reset();
        throw;
      }
      FPlaceholder.reset();
    };
    if (const Node* ref = style->FindChildNs("lnRef", kA)) {
      const int64_t index = ref->AttrAsInteger("idx", 0);
      if (const Node* line = index >= 1 ? ThemeStyle("lnStyleLst", index - 1) : nullptr)
        withPlaceholder(*ref, [&] { ReadPen(*line, shape.Pen()); });
    }
    if (const Node* ref = style->FindChildNs("fillRef", kA)) {
      const int64_t index = ref->AttrAsInteger("idx", 0);
      const Node* fill = index >= 1001 ? ThemeStyle("bgFillStyleLst", index - 1001)
                         : index >= 1  ? ThemeStyle("fillStyleLst", index - 1)
                                       : nullptr;
      if (fill != nullptr) withPlaceholder(*ref, [&] { ReadBrush(*fill, shape.Brush()); });
    }
    if (const Node* ref = style->FindChildNs("fontRef", kA)) {
      const std::string index = ref->Attr("idx");
      if (index == "major" || index == "minor") FStyleFont.Name = ThemeFontName(index + "Font");
      if (std::optional<uint32_t> color = ReadBrushColor(ref)) FStyleFont.Color = FromArgb(*color);
      FStyleFont.Set = !FStyleFont.Name.empty() || FStyleFont.Color.has_value();
    }
  }

  void ReadNonVisualProperties(const Node* ANode, TdxSpreadSheetContainer& AContainer) {
    if (ANode == nullptr) return;
    if (ANode->HasAttr("name")) AContainer.SetName(ANode->AttrAsString("name"));
    if (ANode->HasAttr("descr")) AContainer.SetDescription(ANode->AttrAsString("descr"));
    if (ANode->HasAttr("title")) AContainer.SetTitle(ANode->AttrAsString("title"));
    if (const Node* link = ANode->FindChildNs("hlinkClick", kA)) ReadHyperlinkClick(*link, AContainer);
    AContainer.SetVisible(!ANode->AttrAsBoolean("hidden", false));
  }

  void ReadHyperlinkClick(const Node& ANode, TdxSpreadSheetContainer& AContainer) {
    const std::string* id = ANode.FindAttrNs("id", kR);
    if (id == nullptr || id->empty()) return;
    const TdxSpreadSheetXLSXReaderRels::TItem* item = FRels.Find(platform::FromUtf8(*id));
    if (item == nullptr) return;
    String target = item->FileName;
    if (!target.empty() && target.front() == u'#') target.front() = u'=';
    TdxSpreadSheetHyperlink* link = AContainer.CreateHyperlink();
    if (link == nullptr) return;
    if (ANode.HasAttr("tooltip")) link->SetScreenTip(ANode.AttrAsString("tooltip"));
    FReader.FHyperlinks.emplace_back(std::move(target), link);
  }

  static void ReadRestrictions(const Node* ALocks, TdxSpreadSheetContainer& AContainer) {
    if (ALocks == nullptr) return;
    TdxSpreadSheetContainerRestrictions restrictions = AContainer.Restrictions();
    const std::pair<const char*, Restriction> names[] = {
        {"noCrop", Restriction::crNoCrop},
        {"noMove", Restriction::crNoMove},
        {"noResize", Restriction::crNoResize},
        {"noRot", Restriction::crNoRotation},
        {"noChangeAspect", Restriction::crNoChangeAspectUsingCornerHandles}};
    for (const auto& [name, restriction] : names) {
      if (!ALocks->HasAttr(name)) continue;
      if (ALocks->AttrAsBoolean(name, false))
        restrictions.Include(restriction);
      else
        restrictions.Exclude(restriction);
    }
    AContainer.SetRestrictions(restrictions);
  }

  void ReadShape(const Node& AShape, TdxSpreadSheetShapeContainer& AContainer) {
    const Node* nv = AShape.FindChildNs("nvSpPr", kXdr);
    ReadNonVisualProperties(ChildOf(nv, "cNvPr", kXdr), AContainer);
    ReadShapeProperties(AShape.FindChildNs("spPr", kXdr), AContainer);
    ReadRestrictions(ChildOf(ChildOf(nv, "cNvSpPr", kXdr), "spLocks", kA), AContainer);
  }

  void ReadPicture(const Node& APicture, TdxSpreadSheetPictureContainer& AContainer) {
    const Node* nv = APicture.FindChildNs("nvPicPr", kXdr);
    ReadNonVisualProperties(ChildOf(nv, "cNvPr", kXdr), AContainer);
    if (const Node* properties = ChildOf(nv, "cNvPicPr", kXdr)) {
      if (properties->HasAttr("preferRelativeResize"))
        AContainer.SetRelativeResize(properties->AttrAsBoolean("preferRelativeResize", true));
      ReadRestrictions(properties->FindChildNs("picLocks", kA), AContainer);
    }
    if (const Node* fill = APicture.FindChildNs("blipFill", kXdr)) {
      if (const Node* blip = fill->FindChildNs("blip", kA))
        if (const std::string* id = blip->FindAttrNs("embed", kR))
          if (TdxSpreadSheetSharedImageHandle* image = LoadImage(platform::FromUtf8(*id)))
            AContainer.Picture().SetImageHandle(image);
      if (const Node* source = fill->FindChildNs("srcRect", kA)) {
        auto side = [&](const char* AName) {
          return static_cast<int32_t>(platform::MulDiv(
              static_cast<int32_t>(std::clamp<int64_t>(source->AttrAsInteger(AName, 0), -10000000, 10000000)),
              96, 21333));
        };
        if (source->HasAttr("l") || source->HasAttr("t") || source->HasAttr("r") || source->HasAttr("b"))
          AContainer.Picture().SetCropMargins(TRect{side("l"), side("t"), side("r"), side("b")});
      }
    }
    ReadShapeProperties(APicture.FindChildNs("spPr", kXdr), AContainer);
  }

  void ReadShapeProperties(const Node* AProperties, TdxSpreadSheetShapeContainer& AContainer) {
    if (AProperties == nullptr) return;
    if (const Node* transform = AProperties->FindChildNs("xfrm", kA)) {
      TdxSpreadSheetContainerTransform& t = AContainer.Transform();
      t.SetRotationAngle(static_cast<double>(
          (std::clamp<int64_t>(transform->AttrAsInteger("rot", 0), -(int64_t{1} << 40), int64_t{1} << 40) /
           60000) %
          360));
      t.SetFlipHorizontally(transform->AttrAsBoolean("flipH", false));
      t.SetFlipVertically(transform->AttrAsBoolean("flipV", false));
    }
    TdxSpreadSheetShape& shape = AContainer.Shape();
    if (const Node* geometry = AProperties->FindChildNs("prstGeom", kA)) {
      const std::string preset = geometry->Attr("prst");
      shape.SetShapeType(preset == "roundRect" ? TdxSpreadSheetShapeType::stRoundRect
                         : preset == "ellipse" ? TdxSpreadSheetShapeType::stEllipse
                                               : TdxSpreadSheetShapeType::stRect);
    }
    if (const Node* line = AProperties->FindChildNs("ln", kA)) ReadPen(*line, shape.Pen());
    for (int32_t i = 0; i < AProperties->Count(); ++i) {
      const Node& child = *AProperties->Items(i);
      if (child.NamespaceURI() != kA) continue;
      const std::string_view name = child.LocalName();
      if (name == "solidFill" || name == "blipFill" || name == "gradFill" || name == "pattFill" ||
          name == "noFill") {
        ReadBrush(child, shape.Brush());
        break;
      }
    }
  }

 public:
  int32_t ReadAlpha(const Node& AColor) {
    if (const Node* alpha = AColor.FindChildNs("alpha", kA))
      return platform::MulDiv(
          static_cast<int32_t>(std::clamp<int64_t>(alpha->AttrAsInteger("val", 100000), 0, 100000)), 255,
          100000);
    return 255;
  }

  TColor SchemeColor(const Node& AColor) {
    static const std::pair<const char*, int32_t> names[] = {
        {"lt1", 0},     {"bg1", 0},     {"dk1", 1},     {"tx1", 1},      {"lt2", 2},     {"bg2", 2},
        {"dk2", 3},     {"tx2", 3},     {"accent1", 4}, {"accent2", 5},  {"accent3", 6}, {"accent4", 7},
        {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11}};
    const std::string value = AColor.Attr("val");
    // The placeholder of a themed style is the colour of the reference that uses the style;
    // outside one it is the first accent colour.
    int32_t index = value == "phClr" ? 4 : -1;
    for (const auto& [name, at] : names)
      if (value == name) index = at;
    TColor color = clNone;
    if (value == "phClr" && FPlaceholder.has_value())
      color = FromArgb(*FPlaceholder);
    else if (index >= 0 && index < static_cast<int32_t>(FReader.FThemedColors.size()))
      color = FReader.FThemedColors[static_cast<size_t>(index)];
    if (color == clDefault || color == clNone) return clNone;
    TdxHslColor hsl = ColorToHsl(color);
    if (const Node* mod = AColor.FindChildNs("lumMod", kA)) hsl.L *= mod->AttrAsFloat("val", 100000) / 100000;
    if (const Node* off = AColor.FindChildNs("lumOff", kA)) hsl.L += off->AttrAsFloat("val", 0) / 100000;
    hsl.L = std::clamp(hsl.L, 0.0, 1.0);
    color = HslToColor(hsl);
    if (const Node* shade = AColor.FindChildNs("shade", kA)) {
      const int64_t w = std::clamp<int64_t>(shade->AttrAsInteger("val", 100000) / 1000, 0, 100);
      uint32_t result = 0;
      for (int32_t shift : {0, 8, 16}) {
        const int64_t channel = (color >> shift) & 0xFF;
        result |= static_cast<uint32_t>(std::min<int64_t>(255, 0x80 * (100 - w) / 100 + channel * w / 100))
                  << shift;
      }
      color = static_cast<TColor>(result);
    }
    return color;
  }

  // The colour a fill-like element holds, ARGB; none when it holds no colour.
  std::optional<uint32_t> ReadBrushColor(const Node* ANode) {
    if (ANode == nullptr) return std::nullopt;
    for (int32_t i = 0; i < ANode->Count(); ++i) {
      const Node& child = *ANode->Items(i);
      if (child.NamespaceURI() != kA) continue;
      const std::string_view name = child.LocalName();
      if (name == "srgbClr") {
        if (std::optional<TColor> color = ParseHexColor(child.Attr("val")))
          return ToArgb(*color, ReadAlpha(child));
        return std::nullopt;
      }
      if (name == "schemeClr") {
        const TColor color = SchemeColor(child);
        if (color == clNone) return std::nullopt;
        return ToArgb(color, ReadAlpha(child));
      }
      if (name == "sysClr") {
        if (std::optional<TColor> color = ParseHexColor(child.Attr("lastClr"))) return ToArgb(*color, 255);
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  void ReadBrush(const Node& ANode, TdxGPBrush& ABrush) {
    const std::string_view name = ANode.LocalName();
    if (ANode.NamespaceURI() != kA) return;
    if (name == "solidFill") {
      ABrush.SetStyle(TdxGPBrushStyle::gpbsSolid);
      ABrush.SetColor(ReadBrushColor(&ANode).value_or(0));
    } else if (name == "gradFill") {
      ABrush.SetStyle(TdxGPBrushStyle::gpbsGradient);
      if (const Node* stops = ANode.FindChildNs("gsLst", kA)) {
        ABrush.ClearGradientPoints();
        for (int32_t i = 0; i < stops->Count(); ++i) {
          const Node& stop = *stops->Items(i);
          const double position = std::clamp(
              static_cast<double>(std::clamp<int64_t>(stop.AttrAsInteger("pos", 0), 0, 100000)) / 100000, 0.0,
              1.0);
          ABrush.AddGradientPoint(static_cast<float>(position), ReadBrushColor(&stop).value_or(0));
        }
      }
      if (const Node* linear = ANode.FindChildNs("lin", kA)) {
        const int64_t degrees =
            (std::clamp<int64_t>(linear->AttrAsInteger("ang", 0), 0, int64_t{1} << 40) / 60000) % 360;
        const int64_t sector = platform::RoundHalfEven(static_cast<double>(degrees) / 45);
        using GM = TdxGPBrushGradientMode;
        static constexpr GM modes[] = {GM::gpbgmHorizontal, GM::gpbgmForwardDiagonal, GM::gpbgmVertical,
                                       GM::gpbgmBackwardDiagonal};
        ABrush.SetGradientMode(modes[sector % 4]);
        if (sector >= 4 && sector <= 7) {
          std::vector<TdxGPBrushGradientPoint> points = ABrush.GradientPoints();
          ABrush.ClearGradientPoints();
          for (auto it = points.rbegin(); it != points.rend(); ++it)
            ABrush.AddGradientPoint(1 - it->Offset, it->Color);
        }
      }
    } else if (name == "pattFill") {
      const uint32_t background = ReadBrushColor(ANode.FindChildNs("bgClr", kA)).value_or(0);
      const uint32_t foreground = ReadBrushColor(ANode.FindChildNs("fgClr", kA)).value_or(0);
      std::vector<uint8_t> picture = PatternPicture(ANode.Attr("prst"), foreground, background);
      if (picture.empty()) {
        ABrush.SetStyle(TdxGPBrushStyle::gpbsClear);
      } else {
        ABrush.SetTexture(std::move(picture));
        ABrush.SetStyle(TdxGPBrushStyle::gpbsTexture);
      }
    } else if (name == "blipFill") {
      ABrush.SetStyle(TdxGPBrushStyle::gpbsClear);
      if (const Node* blip = ANode.FindChildNs("blip", kA))
        if (const std::string* id = blip->FindAttrNs("embed", kR)) {
          std::vector<uint8_t> data = LoadStreamByID(platform::FromUtf8(*id));
          if (!data.empty()) {
            try {
              ABrush.SetTexture(std::move(data));
              ABrush.SetStyle(TdxGPBrushStyle::gpbsTexture);
            } catch (const platform::Exception& e) {
              Warning(e.Message());
            }
          }
        }
    } else if (name == "noFill") {
      ABrush.SetStyle(TdxGPBrushStyle::gpbsClear);
    }
  }

  void ReadPen(const Node& ALine, TdxGPPen& APen) {
    if (ALine.HasAttr("w"))
      APen.SetWidth(
          static_cast<float>(std::clamp<int64_t>(ALine.AttrAsInteger("w", 9525), 0, 9525 * 1000) / 9525.0));
    if (const Node* dash = ALine.FindChildNs("prstDash", kA)) {
      const std::string value = dash->Attr("val");
      using PS = TdxGPPenStyle;
      APen.SetStyle(value == "dash" || value == "lgDash" || value == "sysDash"            ? PS::gppsDash
                    : value == "dot" || value == "sysDot"                                 ? PS::gppsDot
                    : value == "dashDot" || value == "lgDashDot" || value == "sysDashDot" ? PS::gppsDashDot
                    : value == "lgDashDotDot" || value == "sysDashDotDot"                 ? PS::gppsDashDotDot
                                                                                          : PS::gppsSolid);
    }
    if (const Node* fill = ALine.First()) ReadBrush(*fill, APen.Brush());
  }

 private:
  void ReadTextBody(const Node& ABody, TdxSpreadSheetCustomTextBox& ATextBox) {
    String text;
    // The fonts of the runs, held until the text is built; the first run's is the box's own font.
    std::vector<platform::CountedHandle<TdxSpreadSheetFontHandle>> held;
    std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>> runs;
    TdxSpreadSheetFontHandle* boxFont = nullptr;
    bool first = true, firstRun = true;
    for (int32_t i = 0; i < ABody.Count(); ++i) {
      const Node& paragraph = *ABody.Items(i);
      if (!paragraph.Is("p", kA)) continue;
      if (first) {
        if (const Node* properties = paragraph.FindChildNs("pPr", kA)) {
          const std::string align = properties->Attr("algn");
          ATextBox.SetAlignHorz(align == "r"     ? TAlignment::taRightJustify
                                : align == "ctr" ? TAlignment::taCenter
                                                 : TAlignment::taLeftJustify);
        }
      } else {
        text += u"\r\n";
      }
      first = false;
      for (int32_t j = 0; j < paragraph.Count(); ++j) {
        const Node& run = *paragraph.Items(j);
        if (!run.Is("r", kA)) continue;
        platform::CountedHandle<TdxSpreadSheetFontHandle> font = ReadRunFont(run.FindChildNs("rPr", kA));
        if (firstRun)
          boxFont = font.Get();
        else if (font)
          runs.emplace_back(static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX)), font.Get());
        if (font) held.push_back(std::move(font));
        firstRun = false;
        if (const Node* t = run.FindChildNs("t", kA)) text += dxXLSXDecodeText(t->Text());
      }
    }
    if (const Node* body = ABody.FindChildNs("bodyPr", kA)) {
      ATextBox.SetAutoSize(body->FindChildNs("spAutoFit", kA) != nullptr);
      const std::string anchor = body->Attr("anchor");
      ATextBox.SetAlignVert(anchor == "b"     ? TVerticalAlignment::taAlignBottom
                            : anchor == "ctr" ? TVerticalAlignment::taVerticalCenter
                                              : TVerticalAlignment::taAlignTop);
      auto inset = [&](const char* AName, int64_t ADefault) {
        return EmuToPixels(
            std::clamp<int64_t>(body->AttrAsInteger(AName, ADefault), 0, int64_t{9525} * 100000));
      };
      ATextBox.SetContentOffsets(
          TRect{inset("lIns", 91440), inset("tIns", 45720), inset("rIns", 91440), inset("bIns", 45720)});
      if (auto* box = dynamic_cast<TdxSpreadSheetTextBox*>(&ATextBox))
        box->SetWordWrap(body->Attr("wrap") == "square");
    }
    SetTextWithRuns(FReader, ATextBox, std::move(text), boxFont, runs);
  }

  // The font of a DrawingML run, held for the caller; none without run properties.
  platform::CountedHandle<TdxSpreadSheetFontHandle> ReadRunFont(const Node* AProperties) {
    if (AProperties == nullptr && !FStyleFont.Set) return nullptr;
    TdxSpreadSheetFontHandle* font = FReader.CreateFont();
    font->Assign(*FReader.SpreadSheet()->CellStyles().Fonts().DefaultFont());
    if (!FStyleFont.Name.empty()) font->Name = FStyleFont.Name;
    if (FStyleFont.Color.has_value()) font->Color = *FStyleFont.Color;
    if (AProperties == nullptr) {
      font->CalculateHash();
      return platform::CountedHandle<TdxSpreadSheetFontHandle>(FReader.AddFont(font));
    }
    if (const Node* fill = AProperties->FindChildNs("solidFill", kA))
      if (std::optional<uint32_t> color = ReadBrushColor(fill)) font->Color = FromArgb(*color);
    if (AProperties->HasAttr("sz"))
      font->Size =
          static_cast<int32_t>(std::clamp<int64_t>(AProperties->AttrAsInteger("sz", 1100) / 100, 1, 409));
    if (const Node* latin = AProperties->FindChildNs("latin", kA))
      if (latin->HasAttr("typeface")) font->Name = Typeface(*latin);
    font->Style = {};
    if (AProperties->AttrAsBoolean("b", false)) font->Style.Include(TFontStyle::fsBold);
    if (AProperties->AttrAsBoolean("i", false)) font->Style.Include(TFontStyle::fsItalic);
    if (AProperties->HasAttr("u") && AProperties->Attr("u") != "none")
      font->Style.Include(TFontStyle::fsUnderline);
    if (AProperties->AttrAsBoolean("strike", false)) font->Style.Include(TFontStyle::fsStrikeOut);
    font->CalculateHash();
    return platform::CountedHandle<TdxSpreadSheetFontHandle>(FReader.AddFont(font));
  }

  // The font a shape's style reference gives its text, for the shape being read.
  struct TStyleFont {
    String Name;
    std::optional<TColor> Color;
    bool Set = false;
  };
  TStyleFont FStyleFont;
  // The colour "phClr" stands for while a themed style is read for a reference, ARGB.
  std::optional<uint32_t> FPlaceholder;
};

// --- comments -------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> SplitStyle(std::string_view AStyle) {
  std::vector<std::pair<std::string, std::string>> result;
  auto trim = [](std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
  };
  while (!AStyle.empty()) {
    const size_t semicolon = AStyle.find(';');
    const std::string_view item = AStyle.substr(0, semicolon);
    const size_t colon = item.find(':');
    if (colon != std::string_view::npos)
      result.emplace_back(trim(item.substr(0, colon)), trim(item.substr(colon + 1)));
    if (semicolon == std::string_view::npos) break;
    AStyle.remove_prefix(semicolon + 1);
  }
  return result;
}

// A CSS length ("12pt", "0.5in", "3mm", "10px" or a bare number of pixels) in pixels; none when
// it is no length.
std::optional<double> CssLengthToPixels(std::string_view AText) {
  size_t end = 0;
  while (end < AText.size() && (std::isdigit(static_cast<unsigned char>(AText[end])) || AText[end] == '.' ||
                                AText[end] == '-' || AText[end] == '+'))
    ++end;
  double value = 0;
  std::string_view number = AText.substr(0, end);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || stop != number.data() + number.size() ||
      !std::isfinite(value))
    return std::nullopt;
  const std::string_view unit = AText.substr(end);
  if (unit.empty() || unit == "px") return value;
  if (unit == "pt") return value / 72 * 96;
  if (unit == "in") return value * 96;
  if (unit == "mm") return value / 25.4 * 96;
  if (unit == "cm") return value / 2.54 * 96;
  if (unit == "pc") return value * 16;
  if (unit == "emu") return value / 9525;
  return std::nullopt;
}

int32_t PixelsOf(std::optional<double> APixels) {
  return APixels ? static_cast<int32_t>(
                       std::clamp<int64_t>(platform::RoundHalfEven(*APixels), -1000000000, 1000000000))
                 : 0;
}

class TXLSXCommentsReader : public TXLSXObjectsReader {
 public:
  TXLSXCommentsReader(TdxSpreadSheetXLSXReader& AReader, TdxSpreadSheetTableView* AView,
                      const String& AVMLPart)
      : TXLSXObjectsReader(AReader, AView, AVMLPart) {}

  void ReadComments(const String& ACommentsPart) {
    FGrid.emplace(FView);
    std::unique_ptr<TdxSpreadSheetXMLDocument> document = FReader.ReadXML(ACommentsPart);
    if (!document || !document->Root()) return;
    const Node& root = *document->Root();
    std::vector<String> authors;
    if (const Node* list = root.FindChildNs("authors", kMain))
      for (int32_t i = 0; i < list->Count(); ++i) authors.push_back(dxXLSXDecodeText(list->Items(i)->Text()));
    const Node* comments = root.FindChildNs("commentList", kMain);
    if (comments == nullptr) return;
    for (int32_t i = 0; i < comments->Count(); ++i) ReadComment(*comments->Items(i), authors);
  }

  void ReadShapes() {
    if (FPartName.empty() || !FReader.FileExists(FPartName)) return;
    std::unique_ptr<TdxSpreadSheetXMLDocument> document;
    try {
      document = FReader.ReadXML(FPartName);
    } catch (const platform::Exception& e) {
      // The boxes' placement is lost, never the comments: they keep their default boxes.
      Warning(e.Message());
      return;
    }
    if (!document || !document->Root()) return;
    const Node& root = *document->Root();
    for (int32_t i = 0; i < root.Count(); ++i) {
      const Node& shape = *root.Items(i);
      if (!shape.Is("shape", kV)) continue;
      const Node* data = shape.FindChildNs("ClientData", kX);
      int64_t row = -1, column = -1;
      if (const Node* r = ChildOf(data, "Row", kX); r == nullptr || !ParseInt64(r->Text(), row)) row = -1;
      if (const Node* c = ChildOf(data, "Column", kX); c == nullptr || !ParseInt64(c->Text(), column))
        column = -1;
      if (row < 0 || column < 0 || row > dxSpreadSheetMaxRowIndex || column > dxSpreadSheetMaxColumnIndex)
        continue;
      if (TdxSpreadSheetCommentContainer* comment = FView->Containers().FindCommentContainer(
              static_cast<int32_t>(row), static_cast<int32_t>(column))) {
        comment->BeginUpdate();
        try {
          ReadShape(shape, *comment);
        } catch (...) {
          comment->EndUpdate();
          throw;
        }
        comment->EndUpdate();
      }
    }
  }

 private:
  void ReadComment(const Node& ANode, const std::vector<String>& AAuthors) {
    if (!ANode.Is("comment", kMain)) return;
    const std::string ref = ANode.Attr("ref");
    int32_t column = 0;
    const int32_t row = ParseA1(ref, column);
    if (row < 0) {
      Warning(platform::Format(platform::GetResourceString(sdxErrorInvalidAnchorCell),
                               {platform::FromUtf8(ref)}));
      return;
    }
    TdxSpreadSheetCell* cell = TdxSpreadSheetCellHelper::CellAt(row, column, FView);
    if (FView->Containers().FindCommentContainer(row, column) != nullptr) {
      // A second comment on a cell is the file's fault, not the workbook's: the first one stays.
      Warning(platform::Format(platform::GetResourceString(sdxErrorCommentAlreadyExists),
                               {platform::FromUtf8(ref)}));
      return;
    }
    TdxSpreadSheetCommentContainer* comment = FGrid->AddComment(cell);
    comment->BeginUpdate();
    const int64_t author = ANode.AttrAsInteger("authorId", -1);
    comment->SetAuthor(author >= 0 && author < static_cast<int64_t>(AAuthors.size())
                           ? AAuthors[static_cast<size_t>(author)]
                           : String());
    comment->SetVisible(false);
    if (const Node* text = ANode.FindChildNs("text", kMain)) {
      const platform::CountedHandle<TdxSpreadSheetSharedString> hold = dxXLSXParseRichText(FReader, *text);
      TdxSpreadSheetSharedString* value = hold.Get();
      auto* formatted = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(value);
      if (formatted == nullptr || formatted->Runs().Count() == 0) {
        comment->TextBox().SetText(value);
      } else {
        // A run from the first character gives the comment's own font; the text keeps the rest.
        std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>> runs;
        TdxSpreadSheetFontHandle* boxFont = nullptr;
        for (int32_t i = 0; i < formatted->Runs().Count(); ++i) {
          const TdxSpreadSheetFormattedSharedStringRun& run = formatted->Runs().Items(i);
          if (run.StartIndex() <= 1 && i == 0)
            boxFont = run.FontHandle();
          else if (run.FontHandle() != nullptr)
            runs.emplace_back(run.StartIndex() - 1, run.FontHandle());
        }
        SetTextWithRuns(FReader, comment->TextBox(), formatted->Value(), boxFont, runs);
      }
    }
    comment->EndUpdate();
  }

  static uint32_t NamedColor(std::string_view AName, uint32_t ADefault) {
    static const std::pair<const char*, uint32_t> names[] = {{"black", 0xFF000000},
                                                             {"white", 0xFFFFFFFF},
                                                             {"red", 0xFFFF0000},
                                                             {"green", 0xFF008000},
                                                             {"lime", 0xFF00FF00},
                                                             {"blue", 0xFF0000FF},
                                                             {"yellow", 0xFFFFFF00},
                                                             {"silver", 0xFFC0C0C0},
                                                             {"gray", 0xFF808080},
                                                             {"maroon", 0xFF800000},
                                                             {"navy", 0xFF000080},
                                                             {"olive", 0xFF808000},
                                                             {"purple", 0xFF800080},
                                                             {"teal", 0xFF008080},
                                                             {"aqua", 0xFF00FFFF},
                                                             {"fuchsia", 0xFFFF00FF},
                                                             {"infoBackground", kInfoTipColor},
                                                             {"infoText", 0xFF000000},
                                                             {"windowText", 0xFF000000},
                                                             {"window", 0xFFFFFFFF}};
    for (const auto& [name, color] : names)
      if (dxSameTextUtf8(AName, name)) return color;
    return ADefault;
  }

  // A VML colour ("#rrggbb" or a name, perhaps followed by a palette index in brackets) as ARGB
  // with the given alpha.
  static uint32_t ReadVMLColor(const std::string* AText, uint32_t ADefault, int32_t AAlpha) {
    if (AText == nullptr) return (ADefault & 0x00FFFFFF) | (static_cast<uint32_t>(AAlpha) << 24);
    std::string_view text = *AText;
    if (const size_t blank = text.find(' '); blank != std::string_view::npos) text = text.substr(0, blank);
    uint32_t color = ADefault;
    if (!text.empty() && text.front() == '#') {
      std::string hex(text.substr(1));
      if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
      if (std::optional<TColor> value = ParseHexColor(hex)) color = ToArgb(*value, 255);
    } else {
      color = NamedColor(text, ADefault);
    }
    return (color & 0x00FFFFFF) | (static_cast<uint32_t>(AAlpha) << 24);
  }

  static int32_t Opacity(const Node* ANode, std::string_view ALocal, std::string_view ANamespace) {
    const std::string* text = ANode == nullptr     ? nullptr
                              : ANamespace.empty() ? ANode->FindAttr(ALocal)
                                                   : ANode->FindAttrNs(ALocal, ANamespace);
    return text ? dxXLSX::ReadVMLOpacity(*text) : 255;
  }

  void ReadShape(const Node& AShape, TdxSpreadSheetCommentContainer& AComment) {
    // Position and visibility from the style.
    bool visible = false;
    const auto style = SplitStyle(AShape.Attr("style"));
    auto styleValue = [&](std::string_view AName) -> std::optional<std::string> {
      for (const auto& [name, value] : style)
        if (name == AName) return value;
      return std::nullopt;
    };
    if (styleValue("position") == std::optional<std::string>("absolute")) {
      auto length = [&](std::string_view AName) -> std::optional<double> {
        const std::optional<std::string> value = styleValue(AName);
        return value ? CssLengthToPixels(*value) : std::nullopt;
      };
      const int32_t left = PixelsOf(length("margin-left")), top = PixelsOf(length("margin-top"));
      const std::optional<double> right = length("margin-right"), bottom = length("margin-bottom");
      AComment.SetAnchorType(AT::catAbsolute);
      AComment.AnchorPoint1().SetCell(nullptr);
      AComment.AnchorPoint2().SetCell(nullptr);
      AComment.AnchorPoint1().SetOffset({left, top});
      AComment.AnchorPoint2().SetOffset({right ? PixelsOf(right) - left : PixelsOf(length("width")),
                                         bottom ? PixelsOf(bottom) - top : PixelsOf(length("height"))});
    }
    visible = styleValue("visibility") == std::optional<std::string>("visible");

    TdxSpreadSheetShape& shape = AComment.Shape();
    // Stroke.
    shape.Pen().Brush().SetStyle(TdxGPBrushStyle::gpbsSolid);
    shape.Pen().Brush().SetColor(ReadVMLColor(AShape.FindAttr("strokecolor"), 0xFF000000, 255));
    if (const std::string* weight = AShape.FindAttr("strokeweight"))
      if (std::optional<double> pixels = CssLengthToPixels(*weight))
        shape.Pen().SetWidth(static_cast<float>(std::clamp(*pixels, 0.0, 1000.0)));
    if (const Node* stroke = AShape.FindChildNs("stroke", kV)) {
      const std::string dash = stroke->Attr("dashstyle");
      using PS = TdxGPPenStyle;
      shape.Pen().SetStyle(dash == "dash" || dash == "longDash" || dash == "shortdash" ? PS::gppsDash
                           : dash == "dot" || dash == "shortdot"                       ? PS::gppsDot
                           : dash == "dashDot" || dash == "shortdashdot" || dash == "longDashDot"
                               ? PS::gppsDashDot
                           : dash == "longDashDotDot" || dash == "shortdashdotdot" ? PS::gppsDashDotDot
                                                                                   : PS::gppsSolid);
    }
    // Fill.
    TdxGPBrush& brush = shape.Brush();
    const std::string* fillColor = AShape.FindAttr("fillcolor");
    brush.SetStyle(TdxGPBrushStyle::gpbsSolid);
    brush.SetColor(ReadVMLColor(fillColor, kInfoTipColor, 255));
    if (const Node* fill = AShape.FindChildNs("fill", kV)) {
      const std::string type = fill->Attr("type");
      if (dxSameTextUtf8(fill->Attr("on"), "f") || dxSameTextUtf8(fill->Attr("on"), "false")) {
        brush.SetStyle(TdxGPBrushStyle::gpbsClear);
      } else if (type == "gradient") {
        brush.ClearGradientPoints();
        brush.AddGradientPoint(0, ReadVMLColor(fillColor, 0xFF000000, Opacity(fill, "opacity", "")));
        brush.AddGradientPoint(
            1, ReadVMLColor(fill->FindAttr("color2"), 0xFF000000, Opacity(fill, "opacity2", kO)));
        brush.SetStyle(TdxGPBrushStyle::gpbsGradient);
        ReadGradientAngle(*fill, brush);
      } else if (type == "tile" || type == "pattern" || type == "frame") {
        if (const std::string* id = fill->FindAttrNs("relid", kO)) {
          std::vector<uint8_t> data = LoadStreamByID(platform::FromUtf8(*id));
          if (!data.empty()) {
            try {
              brush.SetTexture(std::move(data));
              brush.SetStyle(TdxGPBrushStyle::gpbsTexture);
            } catch (const platform::Exception& e) {
              Warning(e.Message());
            }
          }
        }
      } else {
        brush.SetColor(ReadVMLColor(fillColor, kInfoTipColor, Opacity(fill, "opacity", "")));
      }
    }

    // Client data: anchor, anchoring mode, alignment, visibility.
    if (const Node* data = AShape.FindChildNs("ClientData", kX)) {
      // The box's bounds from its anchor, without making cells the box will not be tied to.
      TRect bounds = FGrid->CalculateBounds(AComment);
      if (const Node* anchor = data->FindChildNs("Anchor", kX)) {
        int32_t values[8];
        if (dxXLSX::ParseVMLAnchor(anchor->Text(), values) && values[0] <= dxSpreadSheetMaxColumnIndex &&
            values[4] <= dxSpreadSheetMaxColumnIndex && values[2] <= dxSpreadSheetMaxRowIndex &&
            values[6] <= dxSpreadSheetMaxRowIndex) {
          const TRect from = FGrid->CellBounds(values[2], values[0]);
          const TRect to = FGrid->CellBounds(values[6], values[4]);
          bounds =
              TRect{from.Left + values[1], from.Top + values[3], to.Left + values[5], to.Top + values[7]};
        } else {
          Warning(platform::GetResourceString(sdxErrorInvalidAnchorDefinition));
        }
      }
      const bool moves = ReadBooleanChild(*data, "MoveWithCells"),
                 sizes = ReadBooleanChild(*data, "SizeWithCells");
      AComment.SetAnchorType(moves && sizes ? AT::catTwoCell : moves ? AT::catOneCell : AT::catAbsolute);
      FGrid->UpdateAnchors(AComment, bounds);
      const std::string horz =
          ChildOf(data, "TextHAlign", kX) ? data->FindChildNs("TextHAlign", kX)->Text() : "";
      const std::string vert =
          ChildOf(data, "TextVAlign", kX) ? data->FindChildNs("TextVAlign", kX)->Text() : "";
      AComment.TextBox().SetAlignHorz(dxSameTextUtf8(horz, "Center")  ? TAlignment::taCenter
                                      : dxSameTextUtf8(horz, "Right") ? TAlignment::taRightJustify
                                                                      : TAlignment::taLeftJustify);
      AComment.TextBox().SetAlignVert(dxSameTextUtf8(vert, "Center")   ? TVerticalAlignment::taVerticalCenter
                                      : dxSameTextUtf8(vert, "Bottom") ? TVerticalAlignment::taAlignBottom
                                                                       : TVerticalAlignment::taAlignTop);
      if (const Node* shown = data->FindChildNs("Visible", kX))
        visible = shown->Text().empty() || dxSameTextUtf8(shown->Text(), "true") || shown->Text() == "1";
    }
    AComment.SetVisible(visible);

    // Text box layout.
    if (const Node* box = AShape.FindChildNs("textbox", kV)) {
      const std::string* mode = AShape.FindAttrNs("insetmode", kO);
      if (mode != nullptr && *mode == "auto") {
        AComment.TextBox().SetContentOffsets(
            TRect{EmuToPixels(91440), EmuToPixels(45720), EmuToPixels(91440), EmuToPixels(45720)});
      } else if (const std::string* inset = box->FindAttr("inset")) {
        TRect offsets = AComment.TextBox().ContentOffsets();
        int32_t* sides[] = {&offsets.Left, &offsets.Top, &offsets.Right, &offsets.Bottom};
        std::string_view rest = *inset;
        for (int32_t* side : sides) {
          const size_t comma = rest.find(',');
          const std::string_view item = rest.substr(0, comma);
          if (std::optional<double> pixels = CssLengthToPixels(item)) *side = PixelsOf(pixels);
          if (comma == std::string_view::npos) break;
          rest.remove_prefix(comma + 1);
        }
        AComment.TextBox().SetContentOffsets(offsets);
      }
      for (const auto& [name, value] : SplitStyle(box->Attr("style")))
        if (name == "mso-fit-shape-to-text") AComment.TextBox().SetAutoSize(value == "t");
    }
  }

  // True when absent, false when present and empty, else the element's Boolean text.
  static bool ReadBooleanChild(const Node& AData, std::string_view AName) {
    const Node* child = AData.FindChildNs(AName, kX);
    if (child == nullptr) return true;
    if (child->Text().empty()) return false;
    return dxSameTextUtf8(child->Text(), "true") || child->Text() == "1" ||
           dxSameTextUtf8(child->Text(), "t");
  }

  static void ReadGradientAngle(const Node& AFill, TdxGPBrush& ABrush) {
    int64_t angle = std::clamp<int64_t>(AFill.AttrAsInteger("angle", 0), -1000000, 1000000) % 360;
    if (angle < 0) angle += 360;
    std::string focusText = AFill.Attr("focus");
    if (!focusText.empty() && focusText.back() == '%') focusText.pop_back();
    int64_t focus = 0;
    if (!ParseInt64(focusText, focus)) focus = 0;
    const int64_t sector = platform::RoundHalfEven(static_cast<double>(angle) / 45);
    if (sector == 3 || sector == 7)
      focus = 100 - focus;
    else if (sector != 1 && sector != 5)
      angle += 90;
    if (focus >= 50) angle += 180;
    angle %= 360;
    const int64_t mode = platform::RoundHalfEven(static_cast<double>(angle) / 45) % 8;
    using GM = TdxGPBrushGradientMode;
    static constexpr GM modes[] = {GM::gpbgmHorizontal, GM::gpbgmForwardDiagonal, GM::gpbgmVertical,
                                   GM::gpbgmBackwardDiagonal};
    ABrush.SetGradientMode(modes[mode % 4]);
    if (mode >= 4) {
      std::vector<TdxGPBrushGradientPoint> points = ABrush.GradientPoints();
      ABrush.ClearGradientPoints();
      for (auto it = points.rbegin(); it != points.rend(); ++it)
        ABrush.AddGradientPoint(1 - it->Offset, it->Color);
    }
  }

  std::optional<TdxSpreadSheetGrid> FGrid;  // the sheet's geometry, once its cells are read
};

}  // namespace

bool dxXLSX::ParseVMLAnchor(std::string_view AText, int32_t (&AValues)[8]) {
  int32_t count = 0;
  while (true) {
    const size_t comma = AText.find(',');
    int64_t value = 0;
    if (count == 8 || !ParseInt64(AText.substr(0, comma), value) || value < 0 || value > 0x7FFFFFFF)
      return false;
    AValues[count++] = static_cast<int32_t>(value);
    if (comma == std::string_view::npos) break;
    AText.remove_prefix(comma + 1);
  }
  return count == 8;
}

int32_t dxXLSX::ReadVMLOpacity(std::string_view AText) {
  while (!AText.empty() && AText.back() == ' ') AText.remove_suffix(1);
  if (AText.empty()) return 255;
  auto number = [](std::string_view AValue, double& AResult) {
    const auto [end, error] = std::from_chars(AValue.data(), AValue.data() + AValue.size(), AResult);
    return error == std::errc() && end == AValue.data() + AValue.size() && std::isfinite(AResult);
  };
  double value = 0;
  // Halves are rounded up: 50% and 32768f both give 128.
  auto scaled = [](double AValue, double AScale) {
    return static_cast<int32_t>(std::clamp(std::floor(255 * AValue / AScale + 0.5), 0.0, 255.0));
  };
  if (AText.back() == '%') return number(AText.substr(0, AText.size() - 1), value) ? scaled(value, 100) : 255;
  if (AText.back() == 'f')
    return number(AText.substr(0, AText.size() - 1), value) ? scaled(value, 65535) : 255;
  if (number(AText, value)) {
    // A fraction (".5") is the VML way of writing a share of opaque.
    if (value <= 1 && AText.find('.') != std::string_view::npos) return scaled(value, 1);
    return static_cast<int32_t>(std::clamp(value, 0.0, 255.0));
  }
  return 255;
}

int64_t dxXLSX::EncodePositiveFixedAngle(double ADegrees) {
  int64_t degrees = platform::RoundHalfEven(ADegrees) % 360;
  if (degrees < 0) degrees += 360;
  return degrees * 60000;
}

void dxXLSXReadDrawing(TdxSpreadSheetXLSXReader& AReader, TdxSpreadSheetTableView* AView,
                       const String& APartName) {
  TXLSXDrawingPartReader(AReader, AView, APartName).Execute();
}

void dxXLSXReadComments(TdxSpreadSheetXLSXReader& AReader, TdxSpreadSheetTableView* AView,
                        const String& ACommentsPartName, const String& AVMLPartName) {
  TXLSXCommentsReader reader(AReader, AView, AVMLPartName);
  reader.ReadComments(ACommentsPartName);
  reader.ReadShapes();
}
