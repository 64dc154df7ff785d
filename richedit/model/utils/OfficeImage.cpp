/*
 * Recognises picture files, keeps their encoded bytes and converts them on demand, and shares
 * equal pictures through a cache. A picture has up to three forms, the stored bytes, the decoded
 * bitmap and a checksum; a missing form is derived when first asked for and then kept. State is
 * reached through Base() and MutBase(). TdxImageCache owns its pictures in buckets keyed by
 * checksum, and TdxOfficeImageReference points at a picture without owning it. The helpers at the
 * end wrap raw bitmap data in a file header so that it enters through the same CreateImage path.
 */
#include "richedit/model/utils/OfficeImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/model/utils/CheckSum.h"
#include "richedit/model/utils/UnitConverter.h"

namespace office_image_detail {

// Covers more kinds than CreateImage accepts: TIFF and icon data are refused there before this is
// called, so their entries do not come into play on that path.
TdxOfficeImageFormat FormatOfKind(platform::PictureKind AKind) {
  switch (AKind) {
    case platform::PictureKind::Bmp:
      return TdxOfficeImageFormat::Bmp;
    case platform::PictureKind::Gif:
      return TdxOfficeImageFormat::Gif;
    case platform::PictureKind::Jpeg:
      return TdxOfficeImageFormat::Jpeg;
    case platform::PictureKind::Png:
      return TdxOfficeImageFormat::Png;
    case platform::PictureKind::Emf:
      return TdxOfficeImageFormat::Emf;
    case platform::PictureKind::Wmf:
      return TdxOfficeImageFormat::Wmf;
    case platform::PictureKind::Tiff:
      return TdxOfficeImageFormat::Tiff;
    case platform::PictureKind::Icon:
      return TdxOfficeImageFormat::Icon;
    default:
      return TdxOfficeImageFormat::None;
  }
}

// Keeps both sides of a converted size at 1 or more, so that a tiny picture does not round away:
// {0, 7} becomes {1, 7}.
TSize AtLeastOne(TSize AValue) { return {std::max(1, AValue.cx), std::max(1, AValue.cy)}; }

}  // namespace office_image_detail

using namespace office_image_detail;

TdxOfficeImage::~TdxOfficeImage() = default;

// The size is checked before reading, so an oversized stream is not loaded into memory. On null
// the stream stands where it stood, which lets the caller try another reader on the same data.
std::unique_ptr<TdxOfficeImage> TdxOfficeImage::CreateImage(platform::Stream& AStream) {
  const int64_t position = AStream.Position();
  const int64_t remaining = AStream.Size() - position;
  if (remaining <= 0 || remaining > platform::PictureLimits::MaxFileBytes) return nullptr;
  std::unique_ptr<TdxOfficeImage> image = CreateImage(AStream.ReadAll());
  if (!image) AStream.SetPosition(position);
  return image;
}

// Null means an unrecognised kind, too many bytes or a PictureException while decoding. Other
// exceptions, such as a failed allocation, still reach the caller.
std::unique_ptr<TdxOfficeImage> TdxOfficeImage::CreateImage(std::vector<uint8_t> ABytes) {
  if (static_cast<int64_t>(ABytes.size()) > platform::PictureLimits::MaxFileBytes) return nullptr;
  const platform::PictureKind kind = platform::DetectPictureKind(ABytes);
  try {
    std::unique_ptr<TdxOfficeImage> image;
    if (kind == platform::PictureKind::Emf || kind == platform::PictureKind::Wmf) {
      // Only the measurements of a metafile are read here; drawing it waits until Bitmap() is
      // called.
      const platform::MetafileInfo info = platform::ReadMetafileInfo(ABytes.data(), ABytes.size());
      std::unique_ptr<TdxOfficeMetafile> metafile;
      if (kind == platform::PictureKind::Emf)
        metafile = std::make_unique<TdxOfficeEmfImage>();
      else
        metafile = std::make_unique<TdxOfficeWmfImage>();
      metafile->FSizeInPixels = {info.WidthPixels, info.HeightPixels};
      metafile->FMetafileSizeInHundredthsOfMillimeter = {info.WidthHundredthsMm, info.HeightHundredthsMm};
      image = std::move(metafile);
    } else if (kind == platform::PictureKind::Png || kind == platform::PictureKind::Bmp ||
               kind == platform::PictureKind::Gif || kind == platform::PictureKind::Jpeg) {
      // Raster pictures are decoded at once, so damaged data is refused here and not at the first
      // drawing. The result is kept and Bitmap() does not decode again.
      platform::Bitmap bitmap = platform::DecodeBitmap(ABytes);
      image.reset(new TdxOfficeImage());
      image->FSizeInPixels = {bitmap.Width, bitmap.Height};
      image->FDpiX = static_cast<float>(bitmap.DpiX);
      image->FDpiY = static_cast<float>(bitmap.DpiY);
      // Moved last, after the size and resolution have been read from it.
      image->FBitmap = std::move(bitmap);
    } else {
      return nullptr;
    }
    image->FRawFormat = FormatOfKind(kind);
    // The move has to follow the decoding above, which still reads ABytes.
    image->FBytes = std::move(ABytes);
    return image;
  } catch (const platform::PictureException&) {
    return nullptr;
  }
}

std::unique_ptr<TdxOfficeImage> TdxOfficeImage::CreateFromBitmap(platform::Bitmap ABitmap) {
  // The pixel count must match width times height exactly. The product is formed in size_t,
  // because two int32_t sides could overflow.
  if (ABitmap.IsEmpty() ||
      ABitmap.Pixels.size() != static_cast<size_t>(ABitmap.Width) * static_cast<size_t>(ABitmap.Height))
    throw platform::ArgumentException(u"The bitmap is empty");
  std::unique_ptr<TdxOfficeImage> image(new TdxOfficeImage());
  // This format marks a picture that came from no file. It has no bytes yet; StoredBytes() encodes
  // them as PNG when they are needed.
  image->FRawFormat = TdxOfficeImageFormat::MemoryBmp;
  image->FSizeInPixels = {ABitmap.Width, ABitmap.Height};
  image->FDpiX = static_cast<float>(ABitmap.DpiX);
  image->FDpiY = static_cast<float>(ABitmap.DpiY);
  image->FBitmap = std::move(ABitmap);
  return image;
}

String TdxOfficeImage::GetContentType(TdxOfficeImageFormat AFormat) {
  switch (AFormat) {
    case TdxOfficeImageFormat::Bmp:
      return u"image/bitmap";
    case TdxOfficeImageFormat::Emf:
    case TdxOfficeImageFormat::Wmf:
      return u"application/x-msmetafile";
    case TdxOfficeImageFormat::Gif:
      return u"image/gif";
    case TdxOfficeImageFormat::Icon:
      return u"image/x-icon";
    case TdxOfficeImageFormat::Jpeg:
      return u"image/jpeg";
    case TdxOfficeImageFormat::Png:
      return u"image/png";
    case TdxOfficeImageFormat::Tiff:
      return u"image/tiff";
    // None and MemoryBmp have no file type of their own and yield an empty string, here and in
    // GetExtension.
    default:
      return String();
  }
}

String TdxOfficeImage::GetExtension(TdxOfficeImageFormat AFormat) {
  switch (AFormat) {
    case TdxOfficeImageFormat::Bmp:
      return u"bmp";
    case TdxOfficeImageFormat::Emf:
      return u"emf";
    case TdxOfficeImageFormat::Wmf:
      return u"wmf";
    case TdxOfficeImageFormat::Gif:
      return u"gif";
    case TdxOfficeImageFormat::Icon:
      return u"ico";
    case TdxOfficeImageFormat::Jpeg:
      return u"jpg";
    case TdxOfficeImageFormat::Png:
      return u"png";
    case TdxOfficeImageFormat::Tiff:
      return u"tif";
    default:
      return String();
  }
}

// Decided by the format, not by the class. SizeInOriginalUnits casts on the strength of this, so a
// picture marked Emf or Wmf must be a TdxOfficeMetafile; CreateImage and Clone both see to that.
bool TdxOfficeImage::IsMetafile() const {
  const TdxOfficeImageFormat format = RawFormat();
  return format == TdxOfficeImageFormat::Emf || format == TdxOfficeImageFormat::Wmf;
}

float TdxOfficeImage::HorizontalResolution() const {
  if (IsMetafile()) return 96;
  const float dpi = Base()->FDpiX;
  // Files may carry no resolution, and zero or less is read as 96. The conversions below can
  // therefore divide by the result.
  return dpi > 0 ? dpi : 96;
}

float TdxOfficeImage::VerticalResolution() const {
  if (IsMetafile()) return 96;
  const float dpi = Base()->FDpiY;
  return dpi > 0 ? dpi : 96;
}

// The unit depends on the picture: hundredths of a millimetre for metafiles, pixels for the rest.
// The result is meant for the OriginalUnitsTo methods of the same picture.
TSize TdxOfficeImage::SizeInOriginalUnits() const {
  if (IsMetafile())
    return static_cast<const TdxOfficeMetafile*>(Base())->MetafileSizeInHundredthsOfMillimeter();
  return SizeInPixels();
}

TSize TdxOfficeImage::OriginalUnitsToTwips(const TSize& AValue) const {
  // 1440 twips per 2540 hundredths of a millimetre reduces to 72 / 127, so 2540 gives 1440. The
  // division truncates.
  if (IsMetafile()) return AtLeastOne({AValue.cx * 72 / 127, AValue.cy * 72 / 127});
  auto convert = [](int32_t AUnits, float ADpi) {
    const double dpi = ADpi == 0 ? 1440.0 : ADpi;
    // 100 pixels at 300 DPI are 100 x 1440 / 300 = 480 twips; a fraction is cut off.
    return static_cast<int32_t>(std::trunc(AUnits * 1440.0 / dpi));
  };
  return AtLeastOne({convert(AValue.cx, HorizontalResolution()), convert(AValue.cy, VerticalResolution())});
}

TSize TdxOfficeImage::OriginalUnitsToHundredthsOfMillimeter(const TSize& AValue) const {
  if (IsMetafile()) return AValue;
  auto convert = [](int32_t AUnits, float ADpi) {
    // Rounds to nearest, unlike the twips conversion: 10 pixels at 96 DPI are 264.58 and become
    // 265.
    return static_cast<int32_t>(platform::RoundHalfEven(AUnits / static_cast<double>(ADpi) * 2540));
  };
  return AtLeastOne({convert(AValue.cx, HorizontalResolution()), convert(AValue.cy, VerticalResolution())});
}

TSize TdxOfficeImage::CalculateImageSizeInModelUnits(
    const IdxDocumentModelUnitConverter& AUnitConverter) const {
  if (IsMetafile())
    return AtLeastOne(AUnitConverter.HundredthsOfMillimeterToModelUnits(SizeInOriginalUnits()));
  return AtLeastOne(
      AUnitConverter.PixelsToModelUnits(SizeInOriginalUnits(), HorizontalResolution(), VerticalResolution()));
}

bool TdxOfficeImage::SuppressStore() const {
  // The placeholder flag counts only until the picture is loaded, while FSuppressStore holds
  // regardless of loading.
  return Base()->FSuppressStore || (Base()->FSuppressStorePlaceholder && !IsLoaded());
}

const std::vector<uint8_t>& TdxOfficeImage::StoredBytes() const {
  const TdxOfficeImage* base = Base();
  // A picture made from a bitmap is encoded on the first request and the bytes are kept, so later
  // calls and the checksum see the same data. This const method thus writes to the picture, which
  // matters when threads share it.
  if (base->FBytes.empty() && base->FBitmap)
    MutBase()->FBytes = platform::EncodeBitmap(*base->FBitmap, platform::PictureKind::Png);
  return base->FBytes;
}

uint32_t TdxOfficeImage::CalculateCrc32() const {
  const TdxOfficeImage* base = Base();
  // Computed once and kept until Changed() or Reset() clears it. The value may also have been set
  // by TdxImageCache::AddImage, in which case it is the key the picture is filed under.
  if (!base->FCrc32) {
    const std::vector<uint8_t>& bytes = StoredBytes();
    platform::MemoryStream sink;
    TdxCrc32Stream stream(&sink);
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    base->FCrc32 = stream.WriteCheckSum();
  }
  return *base->FCrc32;
}

bool TdxOfficeImage::SameContent(const TdxOfficeImage& AOther) const {
  if (Base() == AOther.Base()) return true;
  // The format is compared as well as the bytes: a memory bitmap encoded as PNG does not equal a
  // PNG file with identical bytes.
  return RawFormat() == AOther.RawFormat() && StoredBytes() == AOther.StoredBytes();
}

const platform::Bitmap& TdxOfficeImage::Bitmap() const {
  const TdxOfficeImage* base = Base();
  if (!base->FBitmap) {
    if (IsMetafile()) {
      const TSize size = SizeInPixels();
      // A metafile has no pixels of its own and is drawn at SizeInPixels(). Whoever changes that
      // size must drop FBitmap, as CreateMetafile does, or the old drawing stays in use.
      base->FBitmap = platform::RenderMetafile(base->FBytes.data(), base->FBytes.size(), size.cx, size.cy);
    } else {
      base->FBitmap = platform::DecodeBitmap(base->FBytes);
    }
  }
  return *base->FBitmap;
}

std::vector<uint8_t> TdxOfficeImage::GetImageBytes(TdxOfficeImageFormat AFormat) const {
  const TdxOfficeImageFormat raw = RawFormat();
  // Asking for the format the picture already has returns the stored bytes, without the loss of
  // decoding and encoding again. A memory bitmap has no file format to return and goes on to the
  // PNG case.
  if (AFormat == raw && raw != TdxOfficeImageFormat::MemoryBmp) return StoredBytes();
  switch (AFormat) {
    case TdxOfficeImageFormat::Png:
    case TdxOfficeImageFormat::MemoryBmp:
      return platform::EncodeBitmap(Bitmap(), platform::PictureKind::Png);
    case TdxOfficeImageFormat::Bmp:
      return platform::EncodeBitmap(Bitmap(), platform::PictureKind::Bmp);
    case TdxOfficeImageFormat::Jpeg:
      return platform::EncodeBitmap(Bitmap(), platform::PictureKind::Jpeg);
    // A bitmap, or a metafile of the other kind, is drawn into a metafile of its size.
    case TdxOfficeImageFormat::Emf:
      return platform::EncodeBitmapAsMetafile(Bitmap(), platform::PictureKind::Emf);
    case TdxOfficeImageFormat::Wmf:
      return platform::EncodeBitmapAsMetafile(Bitmap(), platform::PictureKind::Wmf);
    // GIF, TIFF and icon end up here unless the picture already is in that format, since no
    // encoder is called for them.
    default:
      throw platform::NotImplementedException(
          u"The picture cannot be converted to " +
          (GetExtension(AFormat).empty() ? String(u"that format") : GetExtension(AFormat)));
  }
}

std::unique_ptr<platform::MemoryStream> TdxOfficeImage::GetImageBytesStream(
    TdxOfficeImageFormat AFormat) const {
  return std::make_unique<platform::MemoryStream>(GetImageBytes(AFormat));
}

std::vector<uint8_t> TdxOfficeImage::GetImageBytesSafe(TdxOfficeImageFormat AFormat) const {
  try {
    return GetImageBytes(AFormat);
  } catch (const platform::Exception&) {
    // Falls back to PNG without telling the caller, who must not assume that the bytes are in
    // AFormat. If the PNG encoding fails too, that exception is passed on.
    return GetImageBytes(TdxOfficeImageFormat::Png);
  }
}

std::unique_ptr<platform::MemoryStream> TdxOfficeImage::GetImageBytesStreamSafe(
    TdxOfficeImageFormat AFormat) const {
  return std::make_unique<platform::MemoryStream>(GetImageBytesSafe(AFormat));
}

std::unique_ptr<TdxOfficeImage> TdxOfficeImage::Clone() const {
  const TdxOfficeImage* base = Base();
  std::unique_ptr<TdxOfficeImage> copy;
  // The class is chosen by format so that a copied metafile is again a TdxOfficeMetafile, as
  // SizeInOriginalUnits requires.
  if (base->RawFormat() == TdxOfficeImageFormat::Emf)
    copy = std::make_unique<TdxOfficeEmfImage>();
  else if (base->RawFormat() == TdxOfficeImageFormat::Wmf)
    copy = std::make_unique<TdxOfficeWmfImage>();
  else
    copy.reset(new TdxOfficeImage());
  copy->AssignFrom(*base);
  return copy;
}

// Clears the picture data only. The URI, the load and store flags and the event handlers stay, and
// no event is raised.
void TdxOfficeImage::Reset() {
  FRawFormat = TdxOfficeImageFormat::None;
  FBytes.clear();
  FBitmap.reset();
  FSizeInPixels = {};
  // The pair -1, -1 means that no metafile size is set; MetafileSizeInHundredthsOfMillimeter()
  // turns it into 1 x 1.
  FMetafileSizeInHundredthsOfMillimeter = {-1, -1};
  FDpiX = FDpiY = 96;
  FCrc32.reset();
}

void TdxOfficeImage::AssignFrom(const TdxOfficeImage& ASource) {
  const TdxOfficeImage* source = ASource.Base();
  TdxOfficeImage* target = MutBase();
  // Compared after resolving both bases, since two objects may share one. Without this check
  // Reset() would wipe the source before it is copied.
  if (source == target) return;
  // Handlers run while the target still holds its old picture; FOnChanged follows once the new one
  // is complete.
  target->FOnChanging.Invoke(target);
  target->Reset();
  target->FRawFormat = source->FRawFormat;
  target->FBytes = source->FBytes;
  target->FBitmap = source->FBitmap;
  target->FSizeInPixels = source->FSizeInPixels;
  target->FMetafileSizeInHundredthsOfMillimeter = source->FMetafileSizeInHundredthsOfMillimeter;
  target->FDpiX = source->FDpiX;
  target->FDpiY = source->FDpiY;
  target->FDesiredSizeAfterLoad = source->FDesiredSizeAfterLoad;
  target->FIsLoaded = source->FIsLoaded;
  target->FShouldSetDesiredSizeAfterLoad = source->FShouldSetDesiredSizeAfterLoad;
  target->FSuppressStore = source->FSuppressStore;
  target->FSuppressStorePlaceholder = source->FSuppressStorePlaceholder;
  target->FUri = source->FUri;
  const uint32_t crc = source->CalculateCrc32();
  target->Changed();
  // Has to come after Changed(), which clears the checksum. Taking it from the source also carries
  // over a key the cache has set there.
  target->FCrc32 = crc;
}

void TdxOfficeImage::SetResolution(float ADpiX, float ADpiY) {
  if (ADpiX <= 0 || ADpiY <= 0) throw platform::ArgumentException(u"The resolution must be positive");
  TdxOfficeImage* base = MutBase();
  // Metafiles keep their fixed 96 DPI and the call has no effect on them, but invalid arguments
  // have already raised by then. An unchanged resolution raises no event.
  if (IsMetafile() || (base->FDpiX == ADpiX && base->FDpiY == ADpiY)) return;
  base->FDpiX = ADpiX;
  base->FDpiY = ADpiY;
  // The bitmap carries its own copy of the resolution and has to follow, as encoding works from
  // the bitmap.
  if (base->FBitmap) {
    base->FBitmap->DpiX = ADpiX;
    base->FBitmap->DpiY = ADpiY;
  }
  base->Changed();
}

void TdxOfficeImage::Changed() {
  TdxOfficeImage* base = MutBase();
  // Cleared before the handlers run, so that a handler asking for the checksum does not get the
  // old one.
  base->FCrc32.reset();
  base->FOnChanged.Invoke(base);
}

// Metafiles

TSize TdxOfficeMetafile::MetafileSizeInHundredthsOfMillimeter() const {
  const TSize size = FMetafileSizeInHundredthsOfMillimeter;
  if (size.cx == -1 && size.cy == -1) return {1, 1};
  return size;
}

void TdxOfficeMetafile::SetMetafileSizeInHundredthsOfMillimeter(const TSize& AValue) {
  // Raises no event and leaves the checksum alone, which covers the stored bytes and not this
  // size.
  FMetafileSizeInHundredthsOfMillimeter = AValue;
}

// References

TdxOfficeImageReference::TdxOfficeImageReference(TdxImageCache* AOwner, TdxOfficeImage* ABaseImage)
    : FImage(ABaseImage), FOwner(AOwner) {
  if (ABaseImage == nullptr) throw platform::ArgumentException(u"An image reference needs a picture");
}

std::unique_ptr<TdxOfficeImageReference> TdxOfficeImageReference::CreateReference(
    TdxImageCache* AOwner, TdxOfficeImage* AImage) const {
  return std::make_unique<TdxOfficeImageReference>(AOwner, AImage);
}

std::unique_ptr<TdxOfficeImageReference> TdxOfficeImageReference::Clone(TdxImageCache* AOwner) const {
  // Without a new owner, or with the same one, the clone shares the picture. Only another cache
  // needs a picture of its own, since each cache owns what it holds.
  if (AOwner == nullptr || AOwner == FOwner) return CreateReference(FOwner, FImage);
  TdxOfficeImage* image = AOwner->FindImage(*FImage);
  if (image == nullptr) {
    // Files the copy under the key the old cache used, and computes the checksum only if that
    // cache does not hold the picture.
    const std::optional<uint32_t> key = FOwner ? FOwner->FindKey(FImage) : std::nullopt;
    image = AOwner->AddImage(FImage->Clone(), key ? *key : FImage->CalculateCrc32());
  }
  return CreateReference(AOwner, image);
}

void TdxOfficeImageReference::SetNativeImage(TdxOfficeImage* AImage) {
  if (AImage == nullptr) throw platform::ArgumentException(u"An image reference needs a picture");
  // Only redirects the pointer. The previous picture is not freed, and the events are left to the
  // two Raise methods below.
  FImage = AImage;
}

void TdxOfficeImageReference::RaiseNativeImageChanging() { FOnNativeImageChanging.Invoke(FImage); }

void TdxOfficeImageReference::RaiseNativeImageChanged(const TSize& ADesiredSizeInTwips) {
  const TdxNativeImageChangedEventArgs args{ADesiredSizeInTwips};
  FOnNativeImageChanged.Invoke(FImage, args);
}

// The cache

TdxImageCache::~TdxImageCache() { Clear(); }

// Different pictures may share a checksum, so a key leads to a bucket. Adding equal content twice
// raises; Intern is the way in for pictures that may already be present. The returned pointer
// stays valid while the bucket grows, because the vector moves only the owning pointers.
TdxOfficeImage* TdxImageCache::AddImage(std::unique_ptr<TdxOfficeImage> AImage, uint32_t ACrc32) {
  if (!AImage) throw platform::ArgumentException(u"No picture to add");
  std::vector<std::unique_ptr<TdxOfficeImage>>& bucket = FImages[ACrc32];
  for (const auto& image : bucket)
    if (image->SameContent(*AImage)) throw platform::InvalidOperationException(u"Duplicates not allowed");
  // Makes CalculateCrc32() return the key, so that FindImage looks in the bucket the picture is
  // in.
  AImage->SetCachedCrc32(ACrc32);
  bucket.push_back(std::move(AImage));
  return bucket.back().get();
}

TdxOfficeImage* TdxImageCache::GetImage(uint32_t ACrc32) const {
  auto found = FImages.find(ACrc32);
  // Returns the first picture of the bucket. When checksums collide that may be a different one,
  // which FindImage avoids by comparing content.
  return found == FImages.end() || found->second.empty() ? nullptr : found->second.front().get();
}

TdxOfficeImage* TdxImageCache::FindImage(const TdxOfficeImage& AImage) const {
  auto found = FImages.find(AImage.CalculateCrc32());
  if (found == FImages.end()) return nullptr;
  for (const auto& image : found->second)
    if (image.get() == AImage.Base() || image->SameContent(AImage)) return image.get();
  return nullptr;
}

// Searches by address, not content, through all buckets, so the time grows with the number of
// pictures.
std::optional<uint32_t> TdxImageCache::FindKey(const TdxOfficeImage* AImage) const {
  for (const auto& [key, bucket] : FImages)
    for (const auto& image : bucket)
      if (image.get() == AImage) return key;
  return std::nullopt;
}

TdxOfficeImage* TdxImageCache::Intern(std::unique_ptr<TdxOfficeImage> AImage) {
  if (!AImage) throw platform::ArgumentException(u"No picture to add");
  // When an equal picture exists, the one passed in is destroyed on return. Callers must go on
  // with the returned pointer.
  if (TdxOfficeImage* existing = FindImage(*AImage)) return existing;
  // Taken before the call below: the order in which arguments are evaluated is not fixed, and
  // AImage could already be moved from.
  const uint32_t crc = AImage->CalculateCrc32();
  return AddImage(std::move(AImage), crc);
}

std::unique_ptr<TdxOfficeImageReference> TdxImageCache::CreateReference(
    std::unique_ptr<TdxOfficeImage> AImage) {
  return std::make_unique<TdxOfficeImageReference>(this, Intern(std::move(AImage)));
}

int32_t TdxImageCache::Count() const {
  size_t count = 0;
  // Counts pictures, not keys: buckets of 1 and 2 pictures give 3.
  for (const auto& entry : FImages) count += entry.second.size();
  return static_cast<int32_t>(count);
}

// Frees the pictures, so pointers and references handed out by this cache must not be used
// afterwards.
void TdxImageCache::Clear() { FImages.clear(); }

// Reader helpers

// Metafiles of the readers

TSize TdxMetafileHelper::DescriptionSizeInHundredthsOfMillimeter(int32_t AMapMode, int32_t AXExt,
                                                                 int32_t AYExt) {
  // An empty size means that there is no usable description, and CreateMetafile then keeps the
  // size the picture came with.
  if (AXExt <= 0 || AYExt <= 0) return {};
  // Hundredths of a millimetre per unit of the map mode, as a fraction.
  int64_t numerator = 1, denominator = 1;
  switch (AMapMode) {
    case MM_TEXT:
      numerator = 2540, denominator = 96;  // pixels of the reference device
      break;
    case MM_LOMETRIC:
      numerator = 10;
      break;
    case MM_HIMETRIC:
    // These two modes have no fixed unit; their extents are taken as hundredths of a millimetre,
    // like MM_HIMETRIC.
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      break;
    case MM_LOENGLISH:
      numerator = 254, denominator = 100;
      break;
    case MM_HIENGLISH:
      numerator = 254, denominator = 1000;
      break;
    case MM_TWIPS:
      numerator = 2540, denominator = 1440;
      break;
    default:
      return {};
  }
  auto convert = [&](int32_t AValue) {
    // Rounds to nearest with integers. For 1 twip this is (1 x 2540 x 2 + 1440) / 2880 = 2, from
    // 1.76. 64 bits are needed because the product of a large extent exceeds 32.
    const int64_t v = (int64_t{AValue} * numerator * 2 + denominator) / (denominator * 2);
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, std::numeric_limits<int32_t>::max()));
  };
  return {convert(AXExt), convert(AYExt)};
}

std::unique_ptr<TdxOfficeImage> TdxMetafileHelper::CreateMetafile(platform::Stream& AStream, int32_t AMapMode,
                                                                  int32_t AXExt, int32_t AYExt) {
  // Reads from the start whatever the current position is.
  AStream.SetPosition(0);
  std::unique_ptr<TdxOfficeImage> image = OfficeImageUtils::CreateImageFromStream(AStream);
  auto* metafile = dynamic_cast<TdxOfficeWmfImage*>(image.get());
  // Null, raster pictures and EMF files all leave here unchanged; only a WMF can take its size
  // from the description.
  if (metafile == nullptr) return image;
  const std::vector<uint8_t>& bytes = metafile->StoredBytes();
  // A placeable header describes the picture itself; only bare records take the reader's size.
  if (bytes.size() >= 4 && bytes[0] == 0xD7 && bytes[1] == 0xCD && bytes[2] == 0xC6 && bytes[3] == 0x9A)
    return image;
  const TSize size = DescriptionSizeInHundredthsOfMillimeter(AMapMode, AXExt, AYExt);
  if (size.cx <= 0 || size.cy <= 0) return image;
  // Pixels at 96 DPI, at least 1 each way: 2540 hundredths of a millimetre give 96.
  const TSize pixels{std::max(1, static_cast<int32_t>(std::lround(size.cx * 96.0 / 2540))),
                     std::max(1, static_cast<int32_t>(std::lround(size.cy * 96.0 / 2540)))};
  // A description beyond what we draw is ignored rather than trusted.
  if (pixels.cx > platform::PictureLimits::MaxDimension || pixels.cy > platform::PictureLimits::MaxDimension)
    return image;
  metafile->SetMetafileSizeInHundredthsOfMillimeter(size);
  metafile->FSizeInPixels = pixels;
  // Drops any drawing made at the former size; Bitmap() draws again at the new one.
  metafile->FBitmap.reset();
  return image;
}

namespace OfficeImageUtils {

std::unique_ptr<TdxOfficeImage> CreateImageFromStream(platform::Stream& AStream) {
  return TdxOfficeImage::CreateImage(AStream);
}

// Writes 2 + 4 + 4 + 4 = 14 bytes, the number its callers add to their sizes and offsets. Values
// go out lowest byte first.
void WriteBitmapFileHeader(std::vector<uint8_t>& AOut, uint32_t AFileSize, uint32_t APixelOffset) {
  auto put32 = [&](uint32_t AValue) {
    for (int i = 0; i < 4; ++i) AOut.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
  };
  AOut.push_back(66);
  AOut.push_back(77);
  put32(AFileSize);
  put32(0);
  put32(APixelOffset);
}

std::unique_ptr<TdxOfficeImage> CreateImageFromDibStream(platform::Stream& ADib) {
  const int64_t remaining = ADib.Size() - ADib.Position();
  // The four bytes of the header size are read below without a further check, so a shorter stream
  // must stop here.
  if (remaining < 4 || remaining > platform::PictureLimits::MaxFileBytes) return nullptr;
  std::vector<uint8_t> dib = ADib.ReadAll();
  const uint32_t headerSize =
      dib[0] | (uint32_t{dib[1]} << 8) | (uint32_t{dib[2]} << 16) | (uint32_t{dib[3]} << 24);
  if (headerSize > dib.size()) return nullptr;
  std::vector<uint8_t> file;
  file.reserve(dib.size() + 14);
  WriteBitmapFileHeader(file, static_cast<uint32_t>(dib.size() + 14), headerSize + 14);
  file.insert(file.end(), dib.begin(), dib.end());
  return TdxOfficeImage::CreateImage(std::move(file));
}

const std::vector<uint32_t>& GetDefaultPalette(int32_t ABitsPerPixel) {
  // Built once: black and white; the sixteen standard colours; those sixteen, a 6 x 6 x 6 colour
  // cube and a grey ramp for the rest.
  static const std::vector<uint32_t> mono = {0x000000, 0xFFFFFF};
  static const std::vector<uint32_t> sixteen = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  static const std::vector<uint32_t> full = [] {
    std::vector<uint32_t> palette = sixteen;
    // The cube starts at index 16, and a colour sits at 16 + 36r + 6g + b: r = 1 with g = b = 0 is
    // entry 52, 0x330000.
    for (uint32_t r = 0; r < 6; ++r)
      for (uint32_t g = 0; g < 6; ++g)
        for (uint32_t b = 0; b < 6; ++b) palette.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
    // 16 + 216 = 232 entries are in use, so 24 greys follow, from 8 to 8 + 23 x 10 = 238.
    for (uint32_t i = 0; palette.size() < 256; ++i) {
      const uint32_t grey = 8 + i * 10;
      palette.push_back(grey << 16 | grey << 8 | grey);
    }
    return palette;
  }();
  static const std::vector<uint32_t> none;
  switch (ABitsPerPixel) {
    case 1:
      return mono;
    case 4:
      return sixteen;
    case 8:
      return full;
    default:
      return none;
  }
}

std::vector<uint8_t> BuildBitmapFile(const std::vector<uint8_t>& ABits, int32_t AWidth, int32_t AHeight,
                                     int32_t APlanes, int32_t ABitsPerPixel, int32_t ABytesPerLine) {
  if (AWidth <= 0 || AHeight <= 0 || ABytesPerLine <= 0 || AWidth > platform::PictureLimits::MaxDimension ||
      AHeight > platform::PictureLimits::MaxDimension)
    throw platform::ArgumentException(u"Invalid bitmap size");
  // Widened before multiplying, so that a large height and row length cannot overflow ahead of the
  // limit check.
  const int64_t imageSize = int64_t{AHeight} * ABytesPerLine;
  if (imageSize > platform::PictureLimits::MaxFileBytes)
    throw platform::ArgumentException(u"Invalid bitmap size");
  const std::vector<uint32_t>& palette = GetDefaultPalette(ABitsPerPixel);
  const uint32_t paletteBytes = static_cast<uint32_t>(palette.size() * 4);
  std::vector<uint8_t> file;
  file.reserve(54 + paletteBytes + ABits.size());
  // 54 is the file header of 14 bytes plus the information header of 40. The pixels follow the
  // palette: with 8 bits per pixel they start at 54 + 1024 = 1078.
  WriteBitmapFileHeader(file, static_cast<uint32_t>(ABits.size()) + 54 + paletteBytes, 54 + paletteBytes);
  auto put32 = [&](uint32_t AValue) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
  };
  auto put16 = [&](uint32_t AValue) {
    file.push_back(static_cast<uint8_t>(AValue));
    file.push_back(static_cast<uint8_t>(AValue >> 8));
  };
  put32(40);
  put32(static_cast<uint32_t>(AWidth));
  put32(static_cast<uint32_t>(AHeight));
  put16(static_cast<uint32_t>(APlanes));
  put16(static_cast<uint32_t>(ABitsPerPixel));
  put32(0);
  put32(static_cast<uint32_t>(imageSize));
  put32(0);
  put32(0);
  put32(static_cast<uint32_t>(palette.size()));
  put32(0);
  for (uint32_t color : palette) {
    // Palette entries are stored as blue, green, red and a zero byte, so 0x800000 is written as 00
    // 00 80 00.
    file.push_back(static_cast<uint8_t>(color));
    file.push_back(static_cast<uint8_t>(color >> 8));
    file.push_back(static_cast<uint8_t>(color >> 16));
    file.push_back(0);
  }
  file.insert(file.end(), ABits.begin(), ABits.end());
  return file;
}

std::unique_ptr<TdxOfficeImage> CreateImageFromBitmapBits(const std::vector<uint8_t>& ABits, int32_t AWidth,
                                                          int32_t AHeight, int32_t APlanes,
                                                          int32_t ABitsPerPixel, int32_t ABytesPerLine) {
  return TdxOfficeImage::CreateImage(
      BuildBitmapFile(ABits, AWidth, AHeight, APlanes, ABitsPerPixel, ABytesPerLine));
}

TRectF CalculateImageDestinationRect(const TRect& ABounds, const TSize& AImageSize,
                                     TdxImageSizeMode ASizeMode) {
  TRectF result{0, 0, static_cast<float>(AImageSize.cx), static_cast<float>(AImageSize.cy)};
  const float boundsWidth = static_cast<float>(ABounds.Width()),
              boundsHeight = static_cast<float>(ABounds.Height());
  // Shifts the rectangle and keeps its current width and height.
  auto moveTo = [&](float ALeft, float ATop) {
    const float width = result.Right - result.Left, height = result.Bottom - result.Top;
    result = {ALeft, ATop, ALeft + width, ATop + height};
  };
  auto zoom = [&] {
    // Without a usable ratio the rectangle stays as it is, which avoids dividing by zero.
    if (AImageSize.cy <= 0 || boundsHeight <= 0 || AImageSize.cx <= 0) return;
    const float imageRatio = static_cast<float>(AImageSize.cx) / static_cast<float>(AImageSize.cy);
    float width, height;
    // The tighter side decides. Bounds of 200 x 100 have ratio 2; a square picture has 1, so the
    // height of 100 rules, the width becomes 100 and the left edge moves in by 50.
    if (boundsWidth / boundsHeight > imageRatio) {
      height = boundsHeight;
      width = height * imageRatio;
    } else {
      width = boundsWidth;
      height = width / imageRatio;
    }
    result = {0, 0, width, height};
    moveTo(ABounds.Left + (boundsWidth - width) / 2, ABounds.Top + (boundsHeight - height) / 2);
  };
  switch (ASizeMode) {
    case TdxImageSizeMode::StretchImage:
      result = {static_cast<float>(ABounds.Left), static_cast<float>(ABounds.Top),
                static_cast<float>(ABounds.Right), static_cast<float>(ABounds.Bottom)};
      break;
    case TdxImageSizeMode::CenterImage:
      // The rectangle still starts at zero, so Right and Bottom serve as width and height. A
      // larger picture overhangs equally on both sides: 300 in bounds of 100 starts 100 before the
      // left edge.
      moveTo(ABounds.Left + (boundsWidth - result.Right) / 2,
             ABounds.Top + (boundsHeight - result.Bottom) / 2);
      break;
    case TdxImageSizeMode::ZoomImage:
      zoom();
      break;
    case TdxImageSizeMode::Squeeze:
      if (AImageSize.cx > ABounds.Width() || AImageSize.cy > ABounds.Height()) zoom();
      break;
    case TdxImageSizeMode::Normal:
    case TdxImageSizeMode::AutoSize:
      moveTo(static_cast<float>(ABounds.Left), static_cast<float>(ABounds.Top));
      break;
    case TdxImageSizeMode::Tile:
      break;
  }
  return result;
}

}  // namespace OfficeImageUtils
