#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Geometry.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Picture.h"
#include "richedit/model/utils/ImageSizeMode.h"
#include "richedit/model/utils/OfficeImageFormat.h"

class IdxDocumentModelUnitConverter;
class TdxImageCache;

// A picture of a document: the bytes it was read from (kept, so that writers store it unchanged
// and equal pictures are found by their bytes), its raw format, its pixel size and resolution, and
// its decoded pixels, made on first use. Metafiles keep their records and are drawn on demand.
class TdxOfficeImage {
 public:
  using TChangedEvent = platform::MulticastEvent<TdxOfficeImage*>;

  virtual ~TdxOfficeImage();
  TdxOfficeImage(const TdxOfficeImage&) = delete;
  TdxOfficeImage& operator=(const TdxOfficeImage&) = delete;

  // Reads a picture; none for data that is no picture we read (the position is then restored).
  static std::unique_ptr<TdxOfficeImage> CreateImage(platform::Stream& AStream);
  static std::unique_ptr<TdxOfficeImage> CreateImage(std::vector<uint8_t> ABytes);
  // A picture made in memory (a memory bitmap); it is stored as PNG.
  static std::unique_ptr<TdxOfficeImage> CreateFromBitmap(platform::Bitmap ABitmap);
  static String GetContentType(TdxOfficeImageFormat AFormat);
  static String GetExtension(TdxOfficeImageFormat AFormat);

  // The picture itself: a reference answers its shared base picture.
  virtual const TdxOfficeImage* Base() const { return this; }

  virtual String Uri() const { return Base()->FUri; }
  virtual void SetUri(const String& AValue) { MutBase()->FUri = AValue; }
  virtual bool IsLoaded() const { return Base()->FIsLoaded; }
  void SetIsLoaded(bool AValue) { MutBase()->FIsLoaded = AValue; }
  virtual TdxOfficeImageFormat RawFormat() const { return Base()->FRawFormat; }
  virtual TSize SizeInPixels() const { return Base()->FSizeInPixels; }
  TSize Size() const { return SizeInPixels(); }
  virtual float HorizontalResolution() const;
  virtual float VerticalResolution() const;
  // The size in the picture's own units: pixels for bitmaps, 1/100 mm for metafiles.
  virtual TSize SizeInOriginalUnits() const;
  virtual TSize OriginalUnitsToTwips(const TSize& AValue) const;
  virtual TSize OriginalUnitsToHundredthsOfMillimeter(const TSize& AValue) const;
  TSize SizeInTwips() const { return OriginalUnitsToTwips(SizeInOriginalUnits()); }
  TSize SizeInHundredthsOfMillimeter() const {
    return OriginalUnitsToHundredthsOfMillimeter(SizeInOriginalUnits());
  }
  // Never a member below 1.
  virtual TSize CalculateImageSizeInModelUnits(const IdxDocumentModelUnitConverter& AUnitConverter) const;
  bool IsMetafile() const;

  virtual bool SuppressStore() const;
  virtual void SetSuppressStore(bool AValue) { MutBase()->FSuppressStore = AValue; }
  bool SuppressStorePlaceholder() const { return Base()->FSuppressStorePlaceholder; }
  void SetSuppressStorePlaceholder(bool AValue) { MutBase()->FSuppressStorePlaceholder = AValue; }
  virtual TSize DesiredSizeAfterLoad() const { return Base()->FDesiredSizeAfterLoad; }
  virtual void SetDesiredSizeAfterLoad(const TSize& AValue) { MutBase()->FDesiredSizeAfterLoad = AValue; }
  virtual bool ShouldSetDesiredSizeAfterLoad() const { return Base()->FShouldSetDesiredSizeAfterLoad; }
  virtual void SetShouldSetDesiredSizeAfterLoad(bool AValue) {
    MutBase()->FShouldSetDesiredSizeAfterLoad = AValue;
  }
  // Waits at most ATimeOut milliseconds for a picture that is still arriving; loaded pictures
  // return at once.
  virtual void EnsureLoadComplete(int32_t ATimeOut) { (void)ATimeOut; }

  // The checksum of the picture's stored bytes, computed on demand and cached until it changes.
  virtual uint32_t CalculateCrc32() const;
  // The bytes as a writer stores them: the original bytes for pictures read from data, PNG for
  // memory bitmaps.
  const std::vector<uint8_t>& StoredBytes() const;
  // Equal stored bytes: the same picture.
  bool SameContent(const TdxOfficeImage& AOther) const;
  // The decoded pixels; metafiles are drawn at their pixel size.
  const platform::Bitmap& Bitmap() const;

  virtual bool CanGetImageBytes(TdxOfficeImageFormat) const { return true; }
  virtual bool IsExportSupported(TdxOfficeImageFormat) const { return true; }
  // The picture in a format: its own bytes in its own format, a bitmap converted to PNG, BMP or
  // JPEG; any other conversion raises.
  std::vector<uint8_t> GetImageBytes(TdxOfficeImageFormat AFormat) const;
  std::unique_ptr<platform::MemoryStream> GetImageBytesStream(TdxOfficeImageFormat AFormat) const;
  // The same, with PNG bytes where the format cannot be had.
  std::vector<uint8_t> GetImageBytesSafe(TdxOfficeImageFormat AFormat) const;
  std::unique_ptr<platform::MemoryStream> GetImageBytesStreamSafe(TdxOfficeImageFormat AFormat) const;

  // A copy of the picture's content with its flags (no events).
  std::unique_ptr<TdxOfficeImage> Clone() const;
  // Takes content and flags of another picture (its checksum too), then reports the change.
  void AssignFrom(const TdxOfficeImage& ASource);
  void SetResolution(float ADpiX, float ADpiY);

  TChangedEvent& OnChanged() { return FOnChanged; }
  TChangedEvent& OnChanging() { return FOnChanging; }
  void Changed();

  // The cache stores the checksum under which it keeps the picture.
  void SetCachedCrc32(uint32_t AValue) const { MutBase()->FCrc32 = AValue; }

 protected:
  TdxOfficeImage() = default;

 private:
  // Flags and caches live on the base picture, shared by all its references.
  TdxOfficeImage* MutBase() const { return const_cast<TdxOfficeImage*>(Base()); }
  void Reset();

  TdxOfficeImageFormat FRawFormat = TdxOfficeImageFormat::None;
  std::vector<uint8_t> FBytes;                      // as read; PNG of a memory bitmap, made on demand
  mutable std::optional<platform::Bitmap> FBitmap;  // decoded on first use
  TSize FSizeInPixels;
  TSize FMetafileSizeInHundredthsOfMillimeter{-1, -1};
  float FDpiX = 96;
  float FDpiY = 96;
  mutable std::optional<uint32_t> FCrc32;
  TSize FDesiredSizeAfterLoad;
  bool FShouldSetDesiredSizeAfterLoad = false;
  bool FIsLoaded = true;
  bool FSuppressStore = false;
  bool FSuppressStorePlaceholder = false;
  String FUri;
  TChangedEvent FOnChanged;
  TChangedEvent FOnChanging;

  friend class TdxOfficeMetafile;
  friend class TdxMetafileHelper;
};

// Metafiles: their size is their frame in 1/100 mm.
class TdxOfficeMetafile : public TdxOfficeImage {
 public:
  TSize MetafileSizeInHundredthsOfMillimeter() const;
  void SetMetafileSizeInHundredthsOfMillimeter(const TSize& AValue);
};
class TdxOfficeWmfImage : public TdxOfficeMetafile {};
class TdxOfficeEmfImage : public TdxOfficeMetafile {};

struct TdxNativeImageChangedEventArgs {
  TSize DesiredImageSizeInTwips;
};

// A picture as one run uses it: a reference to the shared base picture that the document's image
// cache owns. Every query forwards to the base picture.
class TdxOfficeImageReference : public TdxOfficeImage {
 public:
  using TNativeImageChangingEvent = platform::MulticastEvent<TdxOfficeImage*>;
  using TNativeImageChangedEvent =
      platform::MulticastEvent<TdxOfficeImage*, const TdxNativeImageChangedEventArgs&>;

  TdxOfficeImageReference(TdxImageCache* AOwner, TdxOfficeImage* ABaseImage);

  const TdxOfficeImage* Base() const override { return FImage; }
  TdxOfficeImage* Image() const { return FImage; }
  // The size to take once a pending picture arrives belongs to the run that asked for it, so it
  // stays with the reference when the base picture is replaced.
  TSize DesiredSizeAfterLoad() const override { return FDesiredSizeAfterLoad; }
  void SetDesiredSizeAfterLoad(const TSize& AValue) override { FDesiredSizeAfterLoad = AValue; }
  bool ShouldSetDesiredSizeAfterLoad() const override { return FShouldSetDesiredSizeAfterLoad; }
  void SetShouldSetDesiredSizeAfterLoad(bool AValue) override { FShouldSetDesiredSizeAfterLoad = AValue; }
  TdxImageCache* Owner() const { return FOwner; }

  // A new reference of the same class to the base picture in AOwner: the same picture for the
  // same cache; in another cache the picture found there by content, or a copy added to it.
  std::unique_ptr<TdxOfficeImageReference> Clone(TdxImageCache* AOwner) const;
  std::unique_ptr<TdxOfficeImageReference> Clone() const { return Clone(FOwner); }
  virtual std::unique_ptr<TdxOfficeImageReference> CreateReference(TdxImageCache* AOwner,
                                                                   TdxOfficeImage* AImage) const;
  virtual void SetNativeImage(TdxOfficeImage* AImage);
  void RaiseNativeImageChanging();
  void RaiseNativeImageChanged(const TSize& ADesiredSizeInTwips);
  TNativeImageChangingEvent& NativeImageChanging() { return FOnNativeImageChanging; }
  TNativeImageChangedEvent& NativeImageChanged() { return FOnNativeImageChanged; }

 private:
  TdxOfficeImage* FImage;  // not owned: the cache owns it
  TdxImageCache* FOwner;   // not owned
  TSize FDesiredSizeAfterLoad;
  bool FShouldSetDesiredSizeAfterLoad = false;
  TNativeImageChangingEvent FOnNativeImageChanging;
  TNativeImageChangedEvent FOnNativeImageChanged;
};

// The pictures of one document, by checksum. Two different pictures may share a checksum: the
// cache keeps both and tells them apart by their bytes, so that they are never merged.
class TdxImageCache {
 public:
  TdxImageCache() = default;
  ~TdxImageCache();
  TdxImageCache(const TdxImageCache&) = delete;
  TdxImageCache& operator=(const TdxImageCache&) = delete;

  // Adds under the checksum and caches it on the picture; a picture with the same bytes under the
  // same checksum raises (look it up first).
  TdxOfficeImage* AddImage(std::unique_ptr<TdxOfficeImage> AImage, uint32_t ACrc32);
  // The first picture under the checksum, or none.
  TdxOfficeImage* GetImage(uint32_t ACrc32) const;
  // The cached picture with AImage's content, or none.
  TdxOfficeImage* FindImage(const TdxOfficeImage& AImage) const;
  // The checksum under which the picture is held; none when it is not.
  std::optional<uint32_t> FindKey(const TdxOfficeImage* AImage) const;
  // The cached equal picture (AImage is then dropped) or AImage, added.
  TdxOfficeImage* Intern(std::unique_ptr<TdxOfficeImage> AImage);
  // A new reference to the interned picture.
  std::unique_ptr<TdxOfficeImageReference> CreateReference(std::unique_ptr<TdxOfficeImage> AImage);
  int32_t Count() const;
  void Clear();

 private:
  std::map<uint32_t, std::vector<std::unique_ptr<TdxOfficeImage>>> FImages;
};

// Metafiles as readers find them: Windows-metafile records without their placeable header
// (RTF and DOC keep those, with a picture description of their own), a placeable Windows
// metafile or an enhanced metafile.
class TdxMetafileHelper {
 public:
  // The window system's map modes of a picture description.
  static constexpr int32_t MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5,
                           MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;

  // The picture in the stream's bytes (from its start). Windows-metafile records take their size
  // from the description where it gives one: AXExt x AYExt in the units of AMapMode, or, under the
  // isotropic and anisotropic modes, a suggested size in 1/100 mm (none when either is not
  // positive). Data that is no metafile is read as any picture; none for data we cannot read.
  static std::unique_ptr<TdxOfficeImage> CreateMetafile(platform::Stream& AStream, int32_t AMapMode,
                                                        int32_t AXExt, int32_t AYExt);
  // The size a picture description gives, in 1/100 mm; (0, 0) when it gives none.
  static TSize DescriptionSizeInHundredthsOfMillimeter(int32_t AMapMode, int32_t AXExt, int32_t AYExt);
};

// Helpers of the readers.
namespace OfficeImageUtils {
// The rest of the stream read as a picture; none when it is none we read.
std::unique_ptr<TdxOfficeImage> CreateImageFromStream(platform::Stream& AStream);
// A picture from device-independent bitmap data (header, palette, bits).
std::unique_ptr<TdxOfficeImage> CreateImageFromDibStream(platform::Stream& ADib);
// Writes a bitmap file around raw bits and reads it as a picture.
std::unique_ptr<TdxOfficeImage> CreateImageFromBitmapBits(const std::vector<uint8_t>& ABits, int32_t AWidth,
                                                          int32_t AHeight, int32_t APlanes,
                                                          int32_t ABitsPerPixel, int32_t ABytesPerLine);
// The bitmap file CreateImageFromBitmapBits reads.
std::vector<uint8_t> BuildBitmapFile(const std::vector<uint8_t>& ABits, int32_t AWidth, int32_t AHeight,
                                     int32_t APlanes, int32_t ABitsPerPixel, int32_t ABytesPerLine);
// The palette of a depth: 2, 16 or 256 entries as 0x00RRGGBB; empty above 8 bits per pixel.
const std::vector<uint32_t>& GetDefaultPalette(int32_t ABitsPerPixel);
void WriteBitmapFileHeader(std::vector<uint8_t>& AOut, uint32_t AFileSize, uint32_t APixelOffset);
TRectF CalculateImageDestinationRect(const TRect& ABounds, const TSize& AImageSize,
                                     TdxImageSizeMode ASizeMode);
}  // namespace OfficeImageUtils
