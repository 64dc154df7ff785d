#include "spreadsheet/view/SpreadSheetImageClipboardFormat.h"

#include <algorithm>

#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetNativeClipboardFormats.h"

namespace {

bool IsMetafile(platform::PictureKind AKind) {
  return AKind == platform::PictureKind::Emf || AKind == platform::PictureKind::Wmf;
}

// What the object shows at its size on the sheet: the picture stretched over the box widened by
// the crop margins (positive values cut the picture, negative ones leave the box's edge empty),
// seen through the box. Nearest-neighbour scaling.
platform::Bitmap CroppedBitmap(const platform::Bitmap& ASource, int32_t AWidth, int32_t AHeight,
                               const TRect& ACrop) {
  if (ASource.IsEmpty() || (ACrop == TRect{} && ASource.Width == AWidth && ASource.Height == AHeight))
    return ASource;
  platform::Bitmap result = platform::Bitmap::Filled(AWidth, AHeight, 0);
  result.DpiX = ASource.DpiX;
  result.DpiY = ASource.DpiY;
  const int64_t fullWidth = int64_t{AWidth} + ACrop.Left + ACrop.Right;
  const int64_t fullHeight = int64_t{AHeight} + ACrop.Top + ACrop.Bottom;
  if (fullWidth <= 0 || fullHeight <= 0) return result;
  for (int32_t y = 0; y < AHeight; ++y) {
    const int64_t fy = int64_t{y} + ACrop.Top;
    if (fy < 0 || fy >= fullHeight) continue;
    const auto sy = static_cast<int32_t>(fy * ASource.Height / fullHeight);
    for (int32_t x = 0; x < AWidth; ++x) {
      const int64_t fx = int64_t{x} + ACrop.Left;
      if (fx < 0 || fx >= fullWidth) continue;
      const auto sx = static_cast<int32_t>(fx * ASource.Width / fullWidth);
      result.Pixels[static_cast<size_t>(y) * static_cast<size_t>(AWidth) + static_cast<size_t>(x)] =
          ASource.Pixel(sx, sy);
    }
  }
  return result;
}

}  // namespace

void TdxSpreadSheetImageClipboardFormatData::Copy(TdxSpreadSheetContainer* AContainer) {
  FPng.clear();
  auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(AContainer);
  if (picture == nullptr || picture->Picture().Image() == nullptr || picture->Picture().Image()->Empty())
    return;
  const std::vector<uint8_t>& bytes = picture->Picture().Image()->Data();
  const TRect bounds = picture->Calculator().CalculateBounds();
  const int32_t width = bounds.Right - bounds.Left;
  const int32_t height = bounds.Bottom - bounds.Top;
  const TRect crop = picture->Picture().CropMargins();
  if (width <= 0 || height <= 0 || width > platform::PictureLimits::MaxDimension ||
      height > platform::PictureLimits::MaxDimension ||
      int64_t{width} * height > platform::PictureLimits::MaxPixels)
    return;
  try {
    const platform::PictureKind kind = platform::DetectPictureKind(bytes);
    if (IsMetafile(kind)) {
      // Played onto white, as a metafile has no background of its own; at the size the crop
      // margins give it, then seen through the box.
      const int64_t fullWidth = int64_t{width} + crop.Left + crop.Right;
      const int64_t fullHeight = int64_t{height} + crop.Top + crop.Bottom;
      if (fullWidth <= 0 || fullHeight <= 0 || fullWidth > platform::PictureLimits::MaxDimension ||
          fullHeight > platform::PictureLimits::MaxDimension ||
          fullWidth * fullHeight > platform::PictureLimits::MaxPixels)
        return;
      platform::Bitmap page = platform::Bitmap::Filled(width, height, 0xFFFFFFFFu);
      const platform::Bitmap drawn =
          CroppedBitmap(platform::RenderMetafile(bytes.data(), bytes.size(), static_cast<int32_t>(fullWidth),
                                                 static_cast<int32_t>(fullHeight)),
                        width, height, crop);
      for (size_t i = 0; i < page.Pixels.size() && i < drawn.Pixels.size(); ++i) {
        const uint32_t p = drawn.Pixels[i];
        const uint32_t a = p >> 24;
        const auto mix = [&](int32_t AShift) {
          const uint32_t c = (p >> AShift) & 0xFF;
          return ((c * a + 255 * (255 - a)) / 255) << AShift;
        };
        page.Pixels[i] = 0xFF000000u | mix(16) | mix(8) | mix(0);
      }
      FPng = platform::EncodeBitmap(page, platform::PictureKind::Png);
      return;
    }
    const platform::Bitmap decoded = platform::DecodeBitmap(bytes);
    if (kind == platform::PictureKind::Png && crop == TRect{} && decoded.Width == width &&
        decoded.Height == height) {
      FPng = bytes;
      return;
    }
    FPng = platform::EncodeBitmap(CroppedBitmap(decoded, width, height, crop), platform::PictureKind::Png);
  } catch (const platform::PictureException&) {
    // A picture that does not decode gives no picture; the native data still carries it.
    FPng.clear();
  }
}

void TdxSpreadSheetImageClipboardFormatData::Paste(TdxSpreadSheetTableView* AView,
                                                   const TPoint& /*ADestPoint*/,
                                                   const TdxSpreadSheetClipboardPasteOptions& /*AOptions*/) {
  if (FPng.empty() || !AView->OptionsProtection().ActualAllowEditContainers()) return;
  const platform::Bitmap image = platform::DecodeBitmap(FPng);
  const TPoint origin = dxSpreadSheetContainerPastePosition(AView);
  auto* container = static_cast<TdxSpreadSheetPictureContainer*>(
      AView->Containers().Add(&dxSpreadSheetContainerFactory<TdxSpreadSheetPictureContainer>));
  try {
    container->BeginChanging();
    try {
      container->Picture().SetImage(FPng);
      container->SetAnchorType(TdxSpreadSheetContainerAnchorType::catTwoCell);
      container->AnchorPoint2().SetFixedToCell(false);
      container->Calculator().UpdateAnchors(
          cxRect(origin.X, origin.Y, origin.X + image.Width, origin.Y + image.Height));
    } catch (...) {
      container->EndChanging();
      throw;
    }
    container->EndChanging();
  } catch (...) {
    AView->Containers().Delete(container);
    throw;
  }
  AView->SetFocusedContainer(container);
}

const TdxSpreadSheetImageClipboardFormat& TdxSpreadSheetImageClipboardFormat::Instance() {
  static const TdxSpreadSheetImageClipboardFormat instance;
  return instance;
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetImageClipboardFormat::Build(
    const TRect& /*AArea*/, TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableView* /*AView*/,
    TdxSpreadSheetClipboardCopyMode /*AMode*/) const {
  if (AContainer == nullptr) return nullptr;
  auto data = std::make_shared<TdxSpreadSheetImageClipboardFormatData>();
  data->Copy(AContainer);
  if (data->Png().empty()) return nullptr;
  return data;
}

String TdxSpreadSheetImageClipboardFormat::GetDescription() const {
  return platform::GetResourceString(sdxClipboardFormatImage);
}

TdxSpreadSheetClipboardDataRef TdxSpreadSheetImageClipboardFormat::LoadFromStream(
    platform::Stream& AStream) const {
  const int64_t size = AStream.Size() - AStream.Position();
  if (size <= 0 || size > platform::PictureLimits::MaxFileBytes) return nullptr;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (AStream.Read(bytes.data(), size) != size) return nullptr;
  if (platform::DetectPictureKind(bytes) != platform::PictureKind::Png) return nullptr;
  try {
    platform::DecodeBitmap(bytes);  // checks the sizes it claims before anything is pasted
  } catch (const platform::PictureException&) {
    return nullptr;
  }
  return std::make_shared<TdxSpreadSheetImageClipboardFormatData>(std::move(bytes));
}

void TdxSpreadSheetImageClipboardFormat::SaveToStream(platform::Stream& AStream,
                                                      const IdxSpreadSheetClipboardData& AData) const {
  const auto* data = dynamic_cast<const TdxSpreadSheetImageClipboardFormatData*>(&AData);
  if (data == nullptr || data->Png().empty()) return;
  AStream.Write(data->Png().data(), static_cast<int64_t>(data->Png().size()));
}
