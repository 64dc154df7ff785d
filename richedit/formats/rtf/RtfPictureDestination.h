#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/model/utils/OfficeImage.h"

class TdxRtfImporter;

// What a picture group gives the text it stands in: the decoded picture, its unscaled size in
// model units and its scales in percent (0 when the file gave no usable size).
struct TdxRtfImageInfo {
  std::shared_ptr<const TdxOfficeImage> FImage;
  TSize FSizeInModelUnits{1, 1};
  int32_t FScaleX = 0;
  int32_t FScaleY = 0;
};

enum class TdxPictureSourceType : uint8_t { Emf, Png, Jpeg, Mac, PmmMetafile, Wmf, WindowsDib, WindowsBmp };

// The pictures decoded during one import, by the checksum of their data. Equal checksums are
// not trusted alone: a hit must also have the same size and bytes, so two different pictures
// that share a checksum stay two.
class TdxRtfPictureCache {
 public:
  std::shared_ptr<const TdxOfficeImage> Find(uint32_t ACrc32, const std::vector<uint8_t>& AData) const;
  void Add(uint32_t ACrc32, std::vector<uint8_t> AData, std::shared_ptr<const TdxOfficeImage> AImage);

 private:
  struct TEntry {
    std::vector<uint8_t> FData;
    std::shared_ptr<const TdxOfficeImage> FImage;
  };
  std::map<uint32_t, std::vector<TEntry>> FEntries;
};

// The description and the bytes of one picture group, shared by the picture destination and
// the destinations of the groups nested in it.
struct TdxPictureDestinationInfo {
  std::vector<uint8_t> FData;
  TdxPictureSourceType FPictureSourceType = TdxPictureSourceType::WindowsBmp;
  int32_t FPictureWidth = -1;  // pixels for bitmaps, 1/100 mm for metafiles
  int32_t FPictureHeight = -1;
  int32_t FDesiredPictureWidth = -1;  // twips
  int32_t FDesiredPictureHeight = -1;
  uint32_t FBmpBitsPerPixel = 1;
  uint32_t FBmpColorPlanes = 1;
  uint32_t FBmpBytesInLine = 0;
  int32_t FScaleX = 100;
  int32_t FScaleY = 100;
  String FImageUri;
  uint8_t FWmfMapMode = 1;
  bool FTaken = false;
  int FPendingDigit = -1;  // the high digit of a hexadecimal pair still waiting for its low one
};

// Reads a picture group: the kind and size keywords, then the data as hexadecimal digit pairs or
// as raw bytes after "bin". The picture is decoded when the group has ended (GetImageInfo).
class TdxPictureDestination : public TdxRichEditRtfDestinationBase {
 public:
  explicit TdxPictureDestination(TdxRtfImporter* AImporter);
  TdxPictureDestination(TdxRtfImporter* AImporter, std::shared_ptr<TdxPictureDestinationInfo> AInfo);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }

  TdxPictureDestinationInfo& Info() const { return *FInfo; }
  const std::shared_ptr<TdxPictureDestinationInfo>& SharedInfo() const { return FInfo; }
  // Whether this destination opened the picture group (its clones read nested groups).
  bool IsInfoOwner() const { return FIsInfoOwner; }
  // The picture, once; none for a group without data or data that is no picture we read.
  std::unique_ptr<TdxRtfImageInfo> GetImageInfo();

 protected:
  void ProcessBinCharCore(uint8_t AByte) override;
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;

 private:
  std::shared_ptr<TdxPictureDestinationInfo> FInfo;
  bool FIsInfoOwner;
};

// A group that holds pictures and nothing else (a shape's "pib" value, a list table's
// "listpicture"): each nested "pict" group's picture goes to TakePicture, none for one that does
// not decode; any other content is skipped.
class TdxPictureHolderDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override;

 protected:
  virtual void TakePicture(std::unique_ptr<TdxRtfImageInfo> AInfo) = 0;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  void ProcessControlCharCore(Char) override {}
};

// The text of a "dximageuri" group: the address a linked picture came from. It is kept and
// written back, never opened.
class TdxDxImageUriDestination : public TdxRichEditRtfDestinationBase {
 public:
  TdxDxImageUriDestination(TdxRtfImporter* AImporter, std::shared_ptr<TdxPictureDestinationInfo> AInfo,
                           String AText = {});
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }
  void AfterPopRtfState() override;

 protected:
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  // Only Unicode characters and escaped characters: an address is text and nothing else.
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;
  void ProcessControlCharCore(Char ACh) override;
  // Each nested group reads on from a copy of the address so far.
  size_t OwnedBytes() const override { return StringBytes(FText); }

 private:
  std::shared_ptr<TdxPictureDestinationInfo> FInfo;
  String FText;
};

namespace RtfPictureUtils {
// The bitmap bits are decodable: each line holds at least width x bits / 8 bytes, the lines fit
// in the data and the pixel count stays within the picture limits.
bool IsBitmapDataSufficient(int64_t AWidth, int64_t AHeight, int64_t ABitsPerPixel, int64_t APlanes,
                            int64_t ABytesPerLine, int64_t ADataSize);
}  // namespace RtfPictureUtils
