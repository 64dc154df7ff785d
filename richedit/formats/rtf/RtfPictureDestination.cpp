/*
 * Turns an RTF picture group into a decoded image with a size in model units and a scale in
 * percent. Keyword handlers find the current picture destination through the importer and record
 * kind, dimensions and scales in one info object, while hex digits and binary bytes are appended
 * to the data in that same object. Clones and the image address destination hold the info by
 * shared pointer, so what they read ends up in one place. When the destination that owns the info
 * finishes, the holder asks it for the image, which comes from the importer's cache or is decoded
 * and added there. Sizing comes last, because it depends on what the data really decoded to.
 */
#include "richedit/formats/rtf/RtfPictureDestination.h"

#include <algorithm>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/utils/CheckSum.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Gives null when the importer's current destination is not a picture. The handlers test for that
// and then change nothing, so they need not know where their keyword turned up.
TdxPictureDestinationInfo* CurrentInfo(TdxRtfImporter& AImporter) {
  auto* destination = dynamic_cast<TdxPictureDestination*>(AImporter.Destination());
  return destination != nullptr ? &destination->Info() : nullptr;
}

void RequireParameter(bool AHasParameter) {
  if (!AHasParameter) TdxRtfImporter::ThrowInvalidRtfFile();
}

// The kind is a template argument, so one body serves several keywords. Each call overwrites the
// kind, so the last such keyword in a group decides how the data is decoded.
template <TdxPictureSourceType Type>
void SourceTypeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxPictureDestinationInfo* info = CurrentInfo(AImporter)) info->FPictureSourceType = Type;
}

// Only the low byte of the map mode is kept: 8 stays 8, and 264 becomes 8 as well. Without a
// parameter the mode keeps its earlier value, but the kind is still set.
void WmfHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  TdxPictureDestinationInfo* info = CurrentInfo(AImporter);
  if (info == nullptr) return;
  info->FPictureSourceType = TdxPictureSourceType::Wmf;
  if (AHasParameter) info->FWmfMapMode = static_cast<uint8_t>(AValue & 0xFF);
}

// Only the form without a parameter or with 0 exists.
template <TdxPictureSourceType Type>
void BitmapKindHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  if (AHasParameter && AValue != 0) TdxRtfImporter::ThrowInvalidRtfFile();
  SourceTypeHandler<Type>(AImporter, AValue, AHasParameter);
}

// A bare keyword means 1 bit per pixel. The depth is checked before the info is looked up, so an
// unsupported value such as 2 rejects the file even when no picture is current.
void BitsPerPixelHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  const int32_t bits = AHasParameter ? AValue : 1;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    TdxRtfImporter::ThrowInvalidRtfFile();
  if (TdxPictureDestinationInfo* info = CurrentInfo(AImporter))
    info->FBmpBitsPerPixel = static_cast<uint32_t>(bits);
}

// One plane is the only accepted value, so the constant 1 can be stored in place of the parameter.
void PlanesHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  RequireParameter(AHasParameter);
  if (AValue != 1) TdxRtfImporter::ThrowInvalidRtfFile();
  if (TdxPictureDestinationInfo* info = CurrentInfo(AImporter)) info->FBmpColorPlanes = 1;
}

void BytesInLineHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  RequireParameter(AHasParameter);
  // A negative count can describe no line; 0 marks it as not given.
  if (TdxPictureDestinationInfo* info = CurrentInfo(AImporter))
    info->FBmpBytesInLine = static_cast<uint32_t>(std::max(0, AValue));
}

// "picw"/"pich": small negative values are 16-bit sizes written as signed numbers.
int32_t PictureDimension(int32_t AValue) { return AValue >= -128 && AValue <= -1 ? AValue + 65536 : AValue; }

// The member pointer picks the field to fill, so one body serves the sizes, goals and scales.
// Dimension is true just for "picw" and "pich", where -1 becomes 65535; goals and scales are
// stored as read, and the sizing code later replaces those below 1.
template <int32_t TdxPictureDestinationInfo::*Field, bool Dimension>
void IntegerHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  RequireParameter(AHasParameter);
  if (TdxPictureDestinationInfo* info = CurrentInfo(AImporter))
    info->*Field = Dimension ? PictureDimension(AValue) : AValue;
}

void IgnoredPictureKeywordHandler(TdxRtfImporter&, int32_t, bool) {}

// Puts a skipping destination in place of the picture, so that text in the group is not taken for
// hex digits of the image.
void SkipPictureGroupHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
}

// Declared here because GetKeywordHT needs it before its body, which stands near the end beside
// the handlers it refers to.
TdxKeywordTranslatorTable CreatePictureKeywordHT();

// The two ways of turning a picture's own units into twips and model units.
struct TUnits {
  bool FPixels;  // pixels at 96 dots per inch; else hundredths of a millimetre
  // 96 pixels and 2540 hundredths of a millimetre are both one inch, so each gives 1440 twips.
  int32_t ToTwips(int32_t AValue) const {
    return FPixels ? platform::MulDiv(AValue, 1440, 96) : platform::MulDiv(AValue, 1440, 2540);
  }
  // Without a converter the model units are twips, the same fallback that TwipsToModelUnits uses.
  int32_t ToModelUnits(int32_t AValue, const IdxDocumentModelUnitConverter* AConverter) const {
    if (AConverter == nullptr) return ToTwips(AValue);
    return FPixels ? AConverter->PixelsToModelUnits(AValue, 96.0f)
                   : AConverter->HundredthsOfMillimeterToModelUnitsRound(AValue);
  }
};

int32_t TwipsToModelUnits(int32_t ATwips, const IdxDocumentModelUnitConverter* AConverter) {
  return AConverter != nullptr ? AConverter->TwipsToModelUnits(ATwips) : ATwips;
}

// The scale that shows AActual twips as ADesired twips at AScale percent.
int32_t ScaleOf(int32_t AScale, int32_t ADesired, int32_t AActual) {
  return platform::MulDiv(AScale, ADesired, AActual);
}

// The decoded image's own size replaces whatever "picw" and "pich" said; only goals and scales
// from the file survive. An image 1440 twips wide with a goal of 2880 and a scale of 50 gets 50 *
// 2880 / 1440 = 100 percent. When a side of the image is not positive, the result's scale for that
// side is left as it was.
void SizeBitmap(TdxPictureDestinationInfo& AInfo, const TdxOfficeImage& AImage, TdxRtfImageInfo& AResult,
                const IdxDocumentModelUnitConverter* AConverter) {
  const TSize twips = AImage.SizeInTwips();
  AInfo.FPictureWidth = twips.cx;
  AInfo.FPictureHeight = twips.cy;
  if (AInfo.FDesiredPictureWidth <= 0) AInfo.FDesiredPictureWidth = AInfo.FPictureWidth;
  if (AInfo.FDesiredPictureHeight <= 0) AInfo.FDesiredPictureHeight = AInfo.FPictureHeight;
  if (AInfo.FScaleX <= 0) AInfo.FScaleX = 100;
  if (AInfo.FScaleY <= 0) AInfo.FScaleY = 100;
  if (AInfo.FPictureWidth > 0 && AInfo.FDesiredPictureWidth > 0)
    AResult.FScaleX = ScaleOf(AInfo.FScaleX, AInfo.FDesiredPictureWidth, AInfo.FPictureWidth);
  if (AInfo.FPictureHeight > 0 && AInfo.FDesiredPictureHeight > 0)
    AResult.FScaleY = ScaleOf(AInfo.FScaleY, AInfo.FDesiredPictureHeight, AInfo.FPictureHeight);
  // The unscaled size goes into the result, as the scale is carried separately. At least 1 keeps a
  // tiny or empty image from having a zero side.
  AResult.FSizeInModelUnits = {std::max(1, TwipsToModelUnits(AInfo.FPictureWidth, AConverter)),
                               std::max(1, TwipsToModelUnits(AInfo.FPictureHeight, AConverter))};
}

// Unlike a bitmap, a metafile is sized by the info's width and height, read in the given units. A
// width of 2540 hundredths of a millimetre is 1440 twips, so a goal of 720 at 100 percent gives a
// scale of 50.
void SizeMetafile(TdxPictureDestinationInfo& AInfo, TUnits AUnits, TdxRtfImageInfo& AResult,
                  const IdxDocumentModelUnitConverter* AConverter) {
  const int32_t widthTwips = AUnits.ToTwips(AInfo.FPictureWidth);
  const int32_t heightTwips = AUnits.ToTwips(AInfo.FPictureHeight);
  if (AInfo.FDesiredPictureWidth < 1) AInfo.FDesiredPictureWidth = widthTwips;
  if (AInfo.FDesiredPictureHeight < 1) AInfo.FDesiredPictureHeight = heightTwips;
  if (AInfo.FScaleX < 1) AInfo.FScaleX = 100;
  if (AInfo.FScaleY < 1) AInfo.FScaleY = 100;
  // The converted width is the divisor in ScaleOf, so it is tested itself and not just the width
  // it came from.
  if (AInfo.FPictureWidth > 0 && AInfo.FDesiredPictureWidth > 0 && widthTwips > 0)
    AResult.FScaleX = ScaleOf(AInfo.FScaleX, AInfo.FDesiredPictureWidth, widthTwips);
  if (AInfo.FPictureHeight > 0 && AInfo.FDesiredPictureHeight > 0 && heightTwips > 0)
    AResult.FScaleY = ScaleOf(AInfo.FScaleY, AInfo.FDesiredPictureHeight, heightTwips);
  AResult.FSizeInModelUnits = {std::max(1, AUnits.ToModelUnits(AInfo.FPictureWidth, AConverter)),
                               std::max(1, AUnits.ToModelUnits(AInfo.FPictureHeight, AConverter))};
}

// The decoded image decides the branch, not the kind the file announced. AUnits therefore matters
// for metafiles alone.
void SizeWith(TdxPictureDestinationInfo& AInfo, const TdxOfficeImage& AImage, TUnits AUnits,
              TdxRtfImageInfo& AResult, const IdxDocumentModelUnitConverter* AConverter) {
  if (AImage.IsMetafile())
    SizeMetafile(AInfo, AUnits, AResult, AConverter);
  else
    SizeBitmap(AInfo, AImage, AResult, AConverter);
}

// Each side is filled on its own, so a side given in the file is kept. The filled values are
// hundredths of a millimetre, so a metafile sized afterwards must be read in that unit.
void FillMissingSize(TdxPictureDestinationInfo& AInfo, const TdxOfficeImage& AImage) {
  if (AInfo.FPictureWidth > 0 && AInfo.FPictureHeight > 0) return;
  const TSize size = AImage.SizeInHundredthsOfMillimeter();
  if (AInfo.FPictureWidth < 1) AInfo.FPictureWidth = size.cx;
  if (AInfo.FPictureHeight < 1) AInfo.FPictureHeight = size.cy;
}

// Decodes the data by its kind; none for data that is no picture we read.
std::unique_ptr<TdxOfficeImage> DecodePicture(const TdxPictureDestinationInfo& AInfo) {
  // The try block covers every kind, so an exception from any decoder ends as a null result and
  // does not stop the import.
  try {
    switch (AInfo.FPictureSourceType) {
      case TdxPictureSourceType::Emf:
      case TdxPictureSourceType::Wmf: {
        std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(AInfo.FData);
        // Data announced as a metafile may decode to something else, and is then returned without
        // a size change.
        if (auto* metafile = dynamic_cast<TdxOfficeMetafile*>(image.get())) {
          // Start from the metafile's own size and let each positive side from the file override
          // it. The size is written back only if both sides are positive.
          TSize size = metafile->MetafileSizeInHundredthsOfMillimeter();
          if (AInfo.FPictureWidth > 0) size.cx = AInfo.FPictureWidth;
          if (AInfo.FPictureHeight > 0) size.cy = AInfo.FPictureHeight;
          if (size.cx > 0 && size.cy > 0) metafile->SetMetafileSizeInHundredthsOfMillimeter(size);
        }
        return image;
      }
      case TdxPictureSourceType::WindowsDib: {
        platform::MemoryStream stream(AInfo.FData);
        return OfficeImageUtils::CreateImageFromDibStream(stream);
      }
      case TdxPictureSourceType::WindowsBmp:
        // Raw bitmap bits have no header; their layout comes entirely from keywords. The claimed
        // layout must fit the data before the decoder is given it, and a missing "wbmwidthbytes"
        // leaves nothing to fit, so such a picture is not decoded.
        if (!RtfPictureUtils::IsBitmapDataSufficient(
                AInfo.FPictureWidth, AInfo.FPictureHeight, AInfo.FBmpBitsPerPixel, AInfo.FBmpColorPlanes,
                AInfo.FBmpBytesInLine, static_cast<int64_t>(AInfo.FData.size())))
          return nullptr;
        return OfficeImageUtils::CreateImageFromBitmapBits(
            AInfo.FData, AInfo.FPictureWidth, AInfo.FPictureHeight,
            static_cast<int32_t>(AInfo.FBmpColorPlanes), static_cast<int32_t>(AInfo.FBmpBitsPerPixel),
            static_cast<int32_t>(AInfo.FBmpBytesInLine));
      default:
        return TdxOfficeImage::CreateImage(AInfo.FData);
    }
  } catch (...) {
    // Undecodable data is not an error of the file: the picture becomes a blank.
    return nullptr;
  }
}

}  // namespace

// --- cache ----------------------------------------------------------------------------------

std::shared_ptr<const TdxOfficeImage> TdxRtfPictureCache::Find(uint32_t ACrc32,
                                                               const std::vector<uint8_t>& AData) const {
  // The checksum only narrows the search. Different data can share a CRC, so the bytes themselves
  // are compared before an image is reused.
  auto found = FEntries.find(ACrc32);
  if (found == FEntries.end()) return nullptr;
  for (const TEntry& entry : found->second)
    if (entry.FData == AData) return entry.FImage;
  return nullptr;
}

// Does not look for an equal entry: GetImageInfo calls it only after Find has failed. Images with
// the same checksum are kept side by side in one list.
void TdxRtfPictureCache::Add(uint32_t ACrc32, std::vector<uint8_t> AData,
                             std::shared_ptr<const TdxOfficeImage> AImage) {
  FEntries[ACrc32].push_back(TEntry{std::move(AData), std::move(AImage)});
}

// --- picture destination --------------------------------------------------------------------

TdxPictureDestination::TdxPictureDestination(TdxRtfImporter* AImporter)
    : TdxRichEditRtfDestinationBase(AImporter),
      FInfo(std::make_shared<TdxPictureDestinationInfo>()),
      FIsInfoOwner(true) {}

// Used for clones: it shares the info but does not own it, so the holder does not take the image
// when a nested group ends, while data may still follow.
TdxPictureDestination::TdxPictureDestination(TdxRtfImporter* AImporter,
                                             std::shared_ptr<TdxPictureDestinationInfo> AInfo)
    : TdxRichEditRtfDestinationBase(AImporter), FInfo(std::move(AInfo)), FIsInfoOwner(false) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxPictureDestination::CreateClone() {
  return std::make_unique<TdxPictureDestination>(Importer(), FInfo);
}

// The table is built on the first call and then shared by all picture destinations, so it must
// hold nothing that belongs to one picture.
const TdxKeywordTranslatorTable* TdxPictureDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = CreatePictureKeywordHT();
  return &table;
}

// Binary data goes in as it is and leaves a waiting hex digit untouched.
void TdxPictureDestination::ProcessBinCharCore(uint8_t AByte) { FInfo->FData.push_back(AByte); }

// Two hex digits make one byte, high digit first: "4" waits as 4, then "F" adds 4 * 16 + 15 = 79.
// The waiting digit is kept in the shared info, so a pair may be split by a line break, between
// two text runs or across a nested group. A negative value means no digit is waiting, and an odd
// digit at the end adds no byte.
void TdxPictureDestination::ProcessCharCore(Char ACh) {
  const int value = TdxRtfSharedHandlers::HexDigitValue(ACh);
  if (value < 0) return;  // spaces and line breaks between the digits
  if (FInfo->FPendingDigit < 0) {
    FInfo->FPendingDigit = value;
    return;
  }
  FInfo->FData.push_back(static_cast<uint8_t>(FInfo->FPendingDigit * 16 + value));
  FInfo->FPendingDigit = -1;
}

void TdxPictureDestination::ProcessTextCore(const String& AText) {
  for (Char ch : AText) ProcessCharCore(ch);
}

// Gives null for a picture without data, for one that cannot be decoded and for any call after the
// first that found data. Callers must accept null as a normal outcome.
std::unique_ptr<TdxRtfImageInfo> TdxPictureDestination::GetImageInfo() {
  TdxPictureDestinationInfo& info = *FInfo;
  if (info.FTaken || info.FData.empty()) return nullptr;
  // Set before decoding, so a picture that failed is not tried again.
  info.FTaken = true;
  // Starting from all ones and inverting the result is the usual CRC-32 convention.
  const uint32_t crc =
      ~TdxCrc32CheckSum::Update(0xFFFFFFFFu, info.FData.data(), static_cast<int64_t>(info.FData.size()));
  TdxRtfPictureCache& cache = Importer()->PictureCache();
  std::shared_ptr<const TdxOfficeImage> image = cache.Find(crc, info.FData);
  if (!image) {
    std::unique_ptr<TdxOfficeImage> decoded = DecodePicture(info);
    if (!decoded) return nullptr;
    // The address has to be set now, since the image becomes const and shared just below. An
    // address that the decoder supplied takes precedence.
    if (decoded->Uri().empty() && !info.FImageUri.empty()) decoded->SetUri(info.FImageUri);
    image = std::shared_ptr<const TdxOfficeImage>(std::move(decoded));
    // The data is passed by value, so the cache gets its own copy and the buffer here can be
    // released at the end.
    cache.Add(crc, info.FData, image);
  }
  auto result = std::make_unique<TdxRtfImageInfo>();
  result->FImage = image;
  const IdxDocumentModelUnitConverter* converter = Importer()->UnitConverter();
  switch (info.FPictureSourceType) {
    case TdxPictureSourceType::Emf:
    case TdxPictureSourceType::Wmf:
      // Missing sides must be filled before sizing, because a metafile takes its size from the
      // info.
      FillMissingSize(info, *image);
      SizeWith(info, *image, TUnits{!image->IsMetafile()}, *result, converter);
      break;
    case TdxPictureSourceType::WindowsDib:
    case TdxPictureSourceType::WindowsBmp:
      // Missing sides are not filled here: FillMissingSize supplies hundredths of a millimetre,
      // while these sizes count as pixels. A bitmap takes its size from the image anyway.
      SizeWith(info, *image, TUnits{true}, *result, converter);
      break;
    default:
      FillMissingSize(info, *image);
      SizeWith(info, *image, TUnits{false}, *result, converter);
      break;
  }
  // Swapping with an empty vector gives the memory back, which clear() need not do. The info may
  // live on in other destinations that share it.
  std::vector<uint8_t>().swap(info.FData);
  return result;
}

// --- image address --------------------------------------------------------------------------

TdxDxImageUriDestination::TdxDxImageUriDestination(TdxRtfImporter* AImporter,
                                                   std::shared_ptr<TdxPictureDestinationInfo> AInfo,
                                                   String AText)
    : TdxRichEditRtfDestinationBase(AImporter), FInfo(std::move(AInfo)), FText(std::move(AText)) {}

// The clone starts with the text collected so far and writes to the same info.
std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDxImageUriDestination::CreateClone() {
  return std::make_unique<TdxDxImageUriDestination>(Importer(), FInfo, FText);
}

void TdxDxImageUriDestination::ProcessCharCore(Char ACh) { FText.push_back(ACh); }
void TdxDxImageUriDestination::ProcessTextCore(const String& AText) { FText += AText; }
// The address is stored whole and replaces any earlier one. It has to be in the info before
// GetImageInfo runs, which reads it while decoding.
void TdxDxImageUriDestination::AfterPopRtfState() { FInfo->FImageUri = FText; }

// Only Unicode characters and the count of their fallback characters matter in an address. False
// tells the caller that the keyword was not handled here.
bool TdxDxImageUriDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                                  bool AHasParameter) {
  if (AKeyword == "u")
    TdxRtfSharedHandlers::UnicodeKeywordHandler(*Importer(), AParameterValue, AHasParameter);
  else if (AKeyword == "uc")
    TdxRtfSharedHandlers::UnicodeCountKeywordHandler(*Importer(), AParameterValue, AHasParameter);
  else
    return false;
  return true;
}

// Escaped backslashes and braces, and hex-coded characters, can be part of the address; other
// control characters are dropped.
void TdxDxImageUriDestination::ProcessControlCharCore(Char ACh) {
  if (ACh == u'\\' || ACh == u'{' || ACh == u'}')
    TdxRtfSharedHandlers::EscapedCharHandler(*Importer(), ACh);
  else if (ACh == u'\'')
    TdxRtfSharedHandlers::SwitchToHexCharHandler(*Importer(), ACh);
}

// --- keyword table --------------------------------------------------------------------------

namespace {

void ImageUriGroupHandler(TdxRtfImporter& AImporter, int32_t, bool);

TdxKeywordTranslatorTable CreatePictureKeywordHT() {
  TdxKeywordTranslatorTable table;
  table.Add("emfblip", SourceTypeHandler<TdxPictureSourceType::Emf>);
  table.Add("pngblip", SourceTypeHandler<TdxPictureSourceType::Png>);
  table.Add("jpegblip", SourceTypeHandler<TdxPictureSourceType::Jpeg>);
  table.Add("macpict", SourceTypeHandler<TdxPictureSourceType::Mac>);
  table.Add("wmetafile", WmfHandler);
  table.Add("dibitmap", BitmapKindHandler<TdxPictureSourceType::WindowsDib>);
  table.Add("wbitmap", BitmapKindHandler<TdxPictureSourceType::WindowsBmp>);
  table.Add("wbmbitspixel", BitsPerPixelHandler);
  table.Add("wbmplanes", PlanesHandler);
  table.Add("wbmwidthbytes", BytesInLineHandler);
  table.Add("picw", IntegerHandler<&TdxPictureDestinationInfo::FPictureWidth, true>);
  table.Add("pich", IntegerHandler<&TdxPictureDestinationInfo::FPictureHeight, true>);
  table.Add("picwgoal", IntegerHandler<&TdxPictureDestinationInfo::FDesiredPictureWidth, false>);
  table.Add("pichgoal", IntegerHandler<&TdxPictureDestinationInfo::FDesiredPictureHeight, false>);
  table.Add("picscalex", IntegerHandler<&TdxPictureDestinationInfo::FScaleX, false>);
  table.Add("picscaley", IntegerHandler<&TdxPictureDestinationInfo::FScaleY, false>);
  // These keywords are recognised but their values are not used, so cropping has no effect on the
  // resulting size or scale.
  for (const char* keyword :
       {"picscaled", "piccropt", "piccropb", "piccropr", "piccropl", "picbmp", "picbpp"})
    table.Add(keyword, IgnoredPictureKeywordHandler);
  table.Add("dximageuri", ImageUriGroupHandler);
  // The picture's shape properties are not kept: the group is read past.
  table.Add("picprop", SkipPictureGroupHandler);
  return table;
}

// Hands over the shared info, not the destination, so the address can be stored even though the
// picture destination is replaced here as the current one.
void ImageUriGroupHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* destination = dynamic_cast<TdxPictureDestination*>(AImporter.Destination());
  if (destination == nullptr) return;
  AImporter.SetDestination(std::make_unique<TdxDxImageUriDestination>(&AImporter, destination->SharedInfo()));
}

}  // namespace

namespace RtfPictureUtils {

// Checks that a described bitmap fits its data. For 10 pixels at 24 bits and one plane, a line
// needs (240 + 7) / 8 = 30 bytes; at 1 bit it needs (10 + 7) / 8 = 2. Lines may be longer than
// needed because of padding, and it is the stated length times the height that must fit in the
// data.
bool IsBitmapDataSufficient(int64_t AWidth, int64_t AHeight, int64_t ABitsPerPixel, int64_t APlanes,
                            int64_t ABytesPerLine, int64_t ADataSize) {
  if (AWidth <= 0 || AHeight <= 0 || ABitsPerPixel <= 0 || APlanes <= 0 || ABytesPerLine <= 0) return false;
  // Each side is limited before the two are multiplied, which keeps the pixel count below from
  // overflowing.
  if (AWidth > platform::PictureLimits::MaxDimension || AHeight > platform::PictureLimits::MaxDimension)
    return false;
  if (AWidth * AHeight > platform::PictureLimits::MaxPixels) return false;
  // All values are below 2^32 here, so the products fit in 64 bits.
  const int64_t neededBytesPerLine = (AWidth * ABitsPerPixel * APlanes + 7) / 8;
  if (ABytesPerLine < neededBytesPerLine) return false;
  return ABytesPerLine * AHeight <= ADataSize;
}

}  // namespace RtfPictureUtils

// Only the destination that owns the info delivers a picture, so clones ending inside the group
// deliver none. TakePicture is also called with null when there is no usable image, and
// implementations have to handle that.
void TdxPictureHolderDestination::NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) {
  auto* picture = dynamic_cast<TdxPictureDestination*>(ANestedDestination);
  if (picture != nullptr && picture->IsInfoOwner()) TakePicture(picture->GetImageInfo());
}

const TdxKeywordTranslatorTable* TdxPictureHolderDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    // The new destination creates and owns a fresh info, so nothing carries over from an earlier
    // picture.
    result.Add("pict", [](TdxRtfImporter& AImporter, int32_t, bool) {
      AImporter.SetDestination(std::make_unique<TdxPictureDestination>(&AImporter));
    });
    return result;
  }();
  return &table;
}

static_assert(FitsRtfDestinationObjectBytes<TdxPictureDestination, TdxPictureHolderDestination,
                                            TdxDxImageUriDestination>());
