#include <algorithm>
#include <cmath>

#include "platform/text/Case.h"
#include "richedit/formats/html/HtmlCssParser.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlStyleApplication.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/UriOfficeImage.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

namespace {

std::optional<TdxHtmlImageAlignment> ImageTagAlignment(const String& AValue) {
  const String value = platform::text::LowerCase(platform::Trim(AValue));
  if (value == u"left") return TdxHtmlImageAlignment::Left;
  if (value == u"right") return TdxHtmlImageAlignment::Right;
  if (value == u"top") return TdxHtmlImageAlignment::Top;
  if (value == u"bottom") return TdxHtmlImageAlignment::Bottom;
  if (value == u"middle") return TdxHtmlImageAlignment::Middle;
  return std::nullopt;
}

// Pixel sizes for the placeholder and the loader: a page's huge size is held to 32 bits here and
// cut to the picture's own size by the picture itself.
int32_t ImageTagModelToPixels(const TdxDocumentModelUnitConverter& AConverter, int32_t AValue, float ADpi) {
  if (AValue <= 0) return 0;
  const double pixels = static_cast<double>(AConverter.ModelUnitsToPixelsF(static_cast<float>(AValue), ADpi));
  return HtmlCssValues::RoundToInt32(std::trunc(pixels));
}

// A placeholder is drawn at the size it stands for, pixel by pixel: a page asking for many large
// pictures it cannot show would cost seconds and megabytes each. It is drawn at most this many
// pixels a side and scaled up to the size asked for.
constexpr int32_t kImageTagMaxPlaceholderSide = 128;

}  // namespace

const TdxAttributeKeywordTranslatorTable& TdxImageTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"ALIGN", &AlignKeyword);
    result.Add(u"HEIGHT", &HeightKeyword);
    result.Add(u"SRC", &SrcKeyword);
    result.Add(u"WIDTH", &WidthKeyword);
    for (const char16_t* name : {u"ALT", u"BORDER", u"HSPACE", u"ISMAP", u"LOWSEC", u"VSPACE"})
      result.Add(name, &IgnoredKeyword);
    return result;
  }();
  return table;
}

void TdxImageTag::AlignKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxImageTag&>(ATag).FAlignment =
      ImageTagAlignment(AValue).value_or(TdxHtmlImageAlignment::None);
}

TdxValueInfo TdxImageTag::ReadLength(TdxHtmlImporter& AImporter, const String& AValue) {
  String text = platform::Trim(AValue);
  // A bare number counts pixels.
  if (HtmlTagValues::ReadInteger(text)) text += u"px";
  const TdxLengthValueParser parser(text, AImporter.DocumentModel()->UnitConverter()->ScreenDpi());
  if (parser.IsDigit() && !parser.IsRelativeUnit()) return TdxValueInfo(u"pt", parser.PointsValue());
  TdxValueInfo result(parser.Unit());
  result.FValue = parser.Value();
  result.FIsValidNumber = parser.IsDigit();
  return result;
}

void TdxImageTag::HeightKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxImageTag&>(ATag).FHeightInfo = ReadLength(AImporter, AValue);
}

void TdxImageTag::WidthKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxImageTag&>(ATag).FWidthInfo = ReadLength(AImporter, AValue);
}

void TdxImageTag::SrcKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxImageTag&>(ATag).FUri = AImporter.ResolvePictureUri(AValue);
}

TdxWidthUnitInfo TdxImageTag::ConvertLength(const TdxValueInfo& AInfo) const {
  if (AInfo.GetIsEmpty() || !AInfo.FIsValidNumber) return TdxWidthUnitInfo(TdxWidthUnitType::Nil, 0);
  const TdxDocumentModelUnitConverter& converter = *DocumentModel()->UnitConverter();
  if (AInfo.FUnit == u"pt") {
    const float model = converter.PointsToModelUnitsF(AInfo.FValue);
    return TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, std::max(0, HtmlCssValues::RoundToInt32(model)));
  }
  const int32_t points = FImporter->Position().CharacterFormatting().DoubleFontSize() / 2;
  const TdxWidthUnitInfo relative = TdxTagBaseHelper::GetRelativeWidth(
      converter, AInfo.FUnit, points, FImporter->RootDoubleFontSize(), AInfo.FValue);
  if (relative.Value() < 0) return TdxWidthUnitInfo(TdxWidthUnitType::Nil, 0);
  return TdxWidthUnitInfo(relative.Type(), relative.Value());
}

void TdxImageTag::ApplyTagProperties() {
  TdxHtmlImageProperties& image = FImporter->Position().ImageProperties();
  image.SetWidth(ConvertLength(FWidthInfo));
  image.SetHeight(ConvertLength(FHeightInfo));
  image.SetAlignment(FAlignment);
}

TdxUsedParagraphFormattingOptions TdxImageTag::ApplyCssProperties() {
  // A float is the picture's own: one set for an enclosing element does not reach it.
  FImporter->Position().ImageProperties().ResetFloat();
  return TdxTagBase::ApplyCssProperties();
}

void TdxImageTag::AfterOpenTagProcess() {
  TdxHtmlImporter& importer = *FImporter;
  TdxDocumentModel& model = *DocumentModel();
  const TdxDocumentModelUnitConverter& converter = *model.UnitConverter();
  const TdxHtmlImageProperties& properties = importer.Position().ImageProperties();
  const TdxWidthUnitType widthType = properties.Width().Type();
  const TdxWidthUnitType heightType = properties.Height().Type();
  int32_t width = widthType == TdxWidthUnitType::ModelUnits ? properties.Width().Value() : 0;
  int32_t height = heightType == TdxWidthUnitType::ModelUnits ? properties.Height().Value() : 0;
  const float dpi = converter.ScreenDpi();
  if (model.DocumentCapabilities()->InlinePicturesAllowed()) {
    const int32_t pixelWidth = ImageTagModelToPixels(converter, width, dpi);
    const int32_t pixelHeight = ImageTagModelToPixels(converter, height, dpi);
    // Sizes past the picture's limit take the placeholder's own size anyway.
    const int32_t side = std::max(pixelWidth, pixelHeight);
    const double reduce = side > kImageTagMaxPlaceholderSide && side <= TdxUriOfficeImage::MaxTargetDimension
                              ? static_cast<double>(kImageTagMaxPlaceholderSide) / side
                              : 1.0;
    const auto reduced = [reduce](int32_t APixels) {
      return APixels > 0 ? std::max(1, static_cast<int32_t>(APixels * reduce)) : APixels;
    };
    std::unique_ptr<TdxUriOfficeImage> image =
        importer.CreateUriBasedRichEditImage(FUri, reduced(pixelWidth), reduced(pixelHeight));
    if (image) {
      double scaleX = 100, scaleY = 100;
      if (!image->IsLoaded() && reduce < 1.0) {
        if (pixelWidth > 0) scaleX = 100.0 * pixelWidth / reduced(pixelWidth);
        if (pixelHeight > 0) scaleY = 100.0 * pixelHeight / reduced(pixelHeight);
      }
      if (image->IsLoaded()) {
        const TSize twips = image->SizeInTwips();
        const TSize own = image->CalculateImageSizeInModelUnits(converter);
        if (image->SizeInPixels().cx > 0 && twips.cx > 0 && widthType == TdxWidthUnitType::ModelUnits)
          scaleX =
              static_cast<double>(converter.ModelUnitsToTwipsF(static_cast<float>(width))) / twips.cx * 100;
        if (image->SizeInPixels().cy > 0 && twips.cy > 0 && heightType == TdxWidthUnitType::ModelUnits)
          scaleY =
              static_cast<double>(converter.ModelUnitsToTwipsF(static_cast<float>(height))) / twips.cy * 100;
        // Given one side only, the picture keeps its proportions.
        if (heightType == TdxWidthUnitType::Nil && scaleX != 100) {
          scaleY = scaleX;
          height = HtmlCssValues::RoundToInt32(std::trunc(static_cast<double>(own.cy) * scaleY / 100));
        } else if (widthType == TdxWidthUnitType::Nil && scaleY != 100) {
          scaleX = scaleY;
          width = HtmlCssValues::RoundToInt32(std::trunc(static_cast<double>(own.cx) * scaleX / 100));
        }
      }
      TdxHtmlCssFloat floating = properties.CssFloat();
      if (floating == TdxHtmlCssFloat::NotSet) {
        if (FAlignment == TdxHtmlImageAlignment::Left) floating = TdxHtmlCssFloat::Left;
        if (FAlignment == TdxHtmlImageAlignment::Right) floating = TdxHtmlCssFloat::Right;
      }
      const bool floats = floating == TdxHtmlCssFloat::Left || floating == TdxHtmlCssFloat::Right;
      if (!importer.HtmlOptions().IgnoreFloatProperty() && floats)
        InsertFloatingPicture(*image, floating, width, height);
      else
        importer.AppendInlineImage(*image, static_cast<float>(scaleX), static_cast<float>(scaleY));
    }
  } else {
    importer.AppendText(u" ");
  }
  // The picture's sizes and float stop with it.
  std::vector<TdxOpenHtmlTag>& stack = importer.TagsStack();
  if (!stack.empty() && stack.back().Tag == this && stack.back().OldPosition)
    importer.Position().CopyFrom(*stack.back().OldPosition);
}

void TdxImageTag::InsertFloatingPicture(const TdxOfficeImage& AImage, TdxHtmlCssFloat AFloat, int32_t AWidth,
                                        int32_t AHeight) {
  TdxHtmlImporter& importer = *FImporter;
  TdxHtmlInputPosition& position = importer.Position();
  TdxPieceTable& pieceTable = *importer.PieceTable();
  TdxFloatingObjectAnchorRun* anchor =
      pieceTable.InsertFloatingObjectAnchorCore(position.ParagraphIndex(), position.LogPosition());
  anchor->ApplyFormatting(position, false);
  position.SetLogPosition(position.LogPosition() + 1);
  importer.SetIsEmptyParagraph(false);
  importer.SetIsEmptyLine(false);
  const bool left = AFloat == TdxHtmlCssFloat::Left;
  TdxFloatingObjectProperties& floating = *anchor->FloatingObjectProperties();
  floating.BeginUpdate();
  floating.SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  floating.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Line);
  floating.SetTextWrapSide(left ? TdxFloatingObjectTextWrapSide::Right : TdxFloatingObjectTextWrapSide::Left);
  floating.SetHorizontalPositionAlignment(left ? TdxRichEditShapeHorizontalAlignment::Left
                                               : TdxRichEditShapeHorizontalAlignment::Right);
  floating.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Column);
  floating.EndUpdate();
  auto content = std::make_unique<TdxPictureFloatingObjectContent>(anchor, AImage);
  const TSize own = AImage.CalculateImageSizeInModelUnits(*DocumentModel()->UnitConverter());
  const TSize original{std::max(1, own.cx), std::max(1, own.cy)};
  content->SetOriginalSize(original);
  // Until the picture arrives its size is taken from the picture, not from the placeholder.
  if (!AImage.IsLoaded()) content->SetInvalidActualSize(true);
  anchor->SetContent(std::move(content));
  // A side the page left open takes the picture's own.
  const TSize actual = AWidth == 0 && AHeight == 0
                           ? original
                           : TSize{AWidth > 0 ? AWidth : original.cx, AHeight > 0 ? AHeight : original.cy};
  anchor->SetActualSize(actual);
}

void TdxImageTag::EmptyTagProcess() {
  FImporter->OpenProcess(*this);
  FImporter->CloseEmptyTag(*this);
}
