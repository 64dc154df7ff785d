#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/BoxMeasurer.h"

class TdxFontInfo;

// One UTF-16 unit's horizontal extent in a measured text, from the text's start, in layout units.
struct TdxCharacterExtent {
  double Left = 0;
  double Right = 0;
};

// What text is measured on: the platform's text engine at one resolution (the "device context"
// of a measuring graphics object).
class IdxTextMeasuringDevice {
 public:
  virtual ~IdxTextMeasuringDevice() = default;
  // The advance of the whole text in the font, in layout units.
  virtual double TextWidth(const String& AText, const TdxFontInfo& AFontInfo) = 0;
  virtual std::vector<TdxCharacterExtent> CharacterExtents(const String& AText,
                                                           const TdxFontInfo& AFontInfo) = 0;
};

// The text engine of the platform at the resolution of a layout unit, one platform font per font
// info of the layout (a bounded cache, since the fonts of a document are few).
class TdxScreenTextMeasuringDevice : public IdxTextMeasuringDevice {
 public:
  static constexpr size_t MaxCachedFonts = 1024;

  explicit TdxScreenTextMeasuringDevice(double ADpi);
  ~TdxScreenTextMeasuringDevice() override;
  double Dpi() const { return FDpi; }
  double TextWidth(const String& AText, const TdxFontInfo& AFontInfo) override;
  std::vector<TdxCharacterExtent> CharacterExtents(const String& AText,
                                                   const TdxFontInfo& AFontInfo) override;

 private:
  struct TFonts;
  std::unique_ptr<TFonts> FFonts;
  double FDpi;
};

// A measuring graphics object: hands out its device and has the monitor lock that serialises
// the character-bounds requests of the user interface with the formatter.
class TdxMeasuringGraphics {
 public:
  explicit TdxMeasuringGraphics(std::unique_ptr<IdxTextMeasuringDevice> ADevice)
      : FDevice(std::move(ADevice)) {}
  TdxMeasuringGraphics(const TdxMeasuringGraphics&) = delete;
  TdxMeasuringGraphics& operator=(const TdxMeasuringGraphics&) = delete;

  IdxTextMeasuringDevice* GetDC() {
    ++FDCRequests;
    ++FOpenDCs;
    return FDevice.get();
  }
  void ReleaseDC(IdxTextMeasuringDevice*) { --FOpenDCs; }
  std::mutex& Monitor() { return FMonitor; }
  // For tests: how often the device was asked for, and how many are out now.
  int32_t DCRequests() const { return FDCRequests; }
  int32_t OpenDCs() const { return FOpenDCs; }

 private:
  std::unique_ptr<IdxTextMeasuringDevice> FDevice;
  std::mutex FMonitor;
  int32_t FDCRequests = 0;
  int32_t FOpenDCs = 0;
};

// A 2-D affine transform: x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
struct TdxTransformMatrix {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  static TdxTransformMatrix Rotation(double ADegrees);
  TPoint TransformPoint(const TPoint& APoint) const;
};

// The measurer of the layout: texts are measured on the device of a measuring graphics object,
// which is taken for each measurement and given back on every path.
class TdxScreenBoxMeasurer : public TdxBoxMeasurer {
 public:
  TdxScreenBoxMeasurer(TdxCustomDocumentModel* ADocumentModel, TdxMeasuringGraphics* AGraphics);
  TdxMeasuringGraphics* Graphics() const { return FGraphics; }

  std::vector<TRect> MeasureCharactersBounds(const String& AText, TdxFontInfo& AFontInfo) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo,
                                 int32_t AMaxWidth) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth) override;
  int32_t SnapToPixels(int32_t AValue, float ADpi) const;

  virtual IdxTextMeasuringDevice* GetHdc();
  virtual void ReleaseHdc(IdxTextMeasuringDevice* ADC);

  // The number of leading characters of the text that fit into the width.
  static int32_t FindLengthToFit(IdxTextMeasuringDevice& ADC, const String& AText,
                                 const TdxFontInfo& AFontInfo, int32_t AMaxWidth);
  static TRect CalculateBoundingRect(const std::vector<TPoint>& APoints);
  static TRect CalculateRotatedBoundingRect(const TRect& ABounds, const TdxTransformMatrix& AMatrix);

 protected:
  std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText, TdxFontInfo& AFontInfo) override;

 private:
  TdxMeasuringGraphics* FGraphics;  // not owned
};

// Takes the device of a second graphics object at creation and measures on it for its whole life.
class TdxScreenBoxMeasurerLockHdc : public TdxScreenBoxMeasurer {
 public:
  TdxScreenBoxMeasurerLockHdc(TdxCustomDocumentModel* ADocumentModel, TdxMeasuringGraphics* AGraphics,
                              TdxMeasuringGraphics* AHdcGraphics);
  ~TdxScreenBoxMeasurerLockHdc() override;

  IdxTextMeasuringDevice* GetHdc() override;
  void ReleaseHdc(IdxTextMeasuringDevice* ADC) override;
  void ObtainCachedHdc();
  void ReleaseCachedHdc();

 private:
  TdxMeasuringGraphics* FHdcGraphics;      // not owned
  IdxTextMeasuringDevice* FHdc = nullptr;  // held from creation to destruction
};

// The resolution at which a layout unit measures: 300 dots per inch for documents, 1440 for
// twips, the screen's for pixels.
double LayoutUnitDpi(const TdxCustomDocumentModel& ADocumentModel, double AScreenDpi = 96);
