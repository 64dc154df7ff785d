/*
 * Defines an abstract converter around one layout unit, with implementations for 1/300 inch,
 * 1/1440 inch and a pixel at a chosen DPI. Two resolutions are kept apart: Dpi() gives layout
 * units per inch, while the screen DPI from the TdxDpiSupport base serves the pixel overloads that
 * take no DPI. The implementations supply the scalar conversions and inherit the structure
 * overloads that are not pure. An override hides the base overloads of the same name, so each
 * implementation brings them back with using-declarations; without those, the inherited forms
 * could not be called on the concrete class.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/model/utils/DpiSupport.h"

enum class TdxDocumentLayoutUnit : uint8_t { Document = 0, Twip = 1, Pixel = 2 };

// The converters below return guDocument, guPoint and guPixel from this list, as the unit of font
// sizes or as the page unit that GraphicsPageScale multiplies.
enum class TdxGraphicUnit : uint8_t {
  guWorld = 0,
  guDisplay = 1,
  guPixel = 2,
  guPoint = 3,
  guInch = 4,
  guDocument = 5,
  guMillimeter = 6
};

// Converts between the layout unit of a control (documents, twips or pixels at a DPI) and
// documents, twips, points, 1/100 inch and device pixels, and tells the graphics layer how to
// scale so that one drawing unit is one layout unit. Immutable; safe to share across threads.
class TdxDocumentLayoutUnitConverter : public TdxDpiSupport {
 public:
  using TdxDpiSupport::TdxDpiSupport;

  // The caller owns the result.
  static std::unique_ptr<TdxDocumentLayoutUnitConverter> CreateConverter(TdxDocumentLayoutUnit AUnit,
                                                                         float ADpi);

  // Same object, or the same class at the same Dpi.
  bool Equals(const TdxDocumentLayoutUnitConverter* AObj) const;

  // Layout units per inch: 300, 1440 or the DPI given to the pixel converter. This is not the
  // screen DPI, which only says how large a device pixel is.
  virtual float Dpi() const = 0;
  // Goes with LayoutFontUnit. With twips the font unit is the point, and one twip is 1/20 point,
  // hence 0.05 there; with documents both units are the same, hence 1.
  virtual float FontSizeScale() const = 0;
  virtual float FontSizeScaleForPrinting() const { return 1; }
  virtual TdxGraphicUnit LayoutFontUnit() const = 0;
  // Scale times page unit must equal one layout unit. For twips that is 0.05 x 1/72 inch = 1/1440
  // inch; a converter that changes one of the two has to change the other.
  virtual float GraphicsPageScale() const = 0;
  virtual TdxGraphicUnit GetGraphicsPageUnit() const = 0;

  // Font units are not layout units. They are documents in the document converter and points in
  // the other two, so a result of a FontUnits method must not be mixed with one of a LayoutUnits
  // method.
  virtual float DocumentsToFontUnitsF(float AValue) const = 0;
  virtual int32_t DocumentsToLayoutUnits(int32_t AValue) const = 0;
  virtual TRectF DocumentsToLayoutUnits(const TRectF& AValue) const = 0;
  // Not pure, and not overridden by the three converters, so a change to the base body reaches all
  // of them.
  virtual TRect DocumentsToLayoutUnits(const TRect& AValue) const;
  virtual float InchesToFontUnitsF(float AValue) const = 0;
  virtual TRectF LayoutUnitsToDocuments(const TRectF& AValue) const = 0;
  virtual TRect LayoutUnitsToDocuments(const TRect& AValue) const = 0;
  virtual int32_t LayoutUnitsToHundredthsOfInch(int32_t AValue) const = 0;
  virtual TSize LayoutUnitsToHundredthsOfInch(const TSize& AValue) const;
  // ADpi is the resolution of the target device. By the definition of the units, one inch of 1440
  // twips is 96 pixels at 96 DPI.
  virtual int32_t LayoutUnitsToPixels(int32_t AValue, float ADpi) const = 0;
  virtual TSize LayoutUnitsToPixels(const TSize& AValue, float ADpiX, float ADpiY) const;
  virtual TPoint LayoutUnitsToPixels(const TPoint& AValue, float ADpiX, float ADpiY) const;
  virtual TRect LayoutUnitsToPixels(const TRect& AValue, float ADpiX, float ADpiY) const;
  virtual float LayoutUnitsToPixelsF(float AValue, float ADpi) const = 0;
  virtual float LayoutUnitsToPointsF(float AValue) const = 0;
  // The 64-bit and 32-bit forms are separate overloads. An argument of another arithmetic type,
  // such as uint32_t or double, converts equally well to both and does not compile without a cast.
  virtual int64_t LayoutUnitsToTwips(int64_t AValue) const = 0;
  virtual int32_t LayoutUnitsToTwips(int32_t AValue) const = 0;
  virtual float MillimetersToFontUnitsF(float AValue) const = 0;
  virtual int32_t PixelsToLayoutUnits(int32_t AValue, float ADpi) const = 0;
  virtual TPoint PixelsToLayoutUnits(const TPoint& AValue, float ADpiX, float ADpiY) const;
  virtual TSize PixelsToLayoutUnits(const TSize& AValue, float ADpiX, float ADpiY) const;
  virtual TRect PixelsToLayoutUnits(const TRect& AValue, float ADpiX, float ADpiY) const;
  virtual float PixelsToLayoutUnitsF(float AValue, float ADpi) const = 0;
  virtual int32_t PointsToFontUnits(int32_t AValue) const = 0;
  virtual float PointsToFontUnitsF(float AValue) const = 0;
  virtual int32_t PointsToLayoutUnits(int32_t AValue) const = 0;
  virtual float PointsToLayoutUnitsF(float AValue) const = 0;
  virtual int32_t SnapToPixels(int32_t AValue, float ADpi) const = 0;
  virtual int64_t TwipsToLayoutUnits(int64_t AValue) const = 0;
  virtual int32_t TwipsToLayoutUnits(int32_t AValue) const = 0;

  // At the screen DPI of this converter.
  int32_t LayoutUnitsToPixels(int32_t AValue) const { return LayoutUnitsToPixels(AValue, ScreenDpi()); }
  // Width and height use the horizontal and vertical screen DPI separately, whereas the scalar
  // form has no axis and takes ScreenDpi().
  TSize LayoutUnitsToPixels(const TSize& AValue) const {
    return LayoutUnitsToPixels(AValue, ScreenDpiX(), ScreenDpiY());
  }
  int32_t PixelsToLayoutUnits(int32_t AValue) const { return PixelsToLayoutUnits(AValue, ScreenDpi()); }
  // The short form exists for TRect in this direction and for TSize in the opposite one; other
  // structures need the DPI pair spelled out.
  TRect PixelsToLayoutUnits(const TRect& AValue) const {
    return PixelsToLayoutUnits(AValue, ScreenDpiX(), ScreenDpiY());
  }

 protected:
  // The DPI that the TSize and TRect pixel conversions use in place of a zero DPI argument.
  virtual float ZeroDpiReplacement() const { return 0; }
};

// Layout unit = 1/300 inch.
class TdxDocumentLayoutUnitDocumentConverter : public TdxDocumentLayoutUnitConverter {
 public:
  TdxDocumentLayoutUnitDocumentConverter() = default;
  // The arguments describe the screen only. Dpi() stays 300 whatever is passed here.
  TdxDocumentLayoutUnitDocumentConverter(float ADpiX, float ADpiY)
      : TdxDocumentLayoutUnitConverter(ADpiX, ADpiY) {}

  using TdxDocumentLayoutUnitConverter::DocumentsToLayoutUnits;
  using TdxDocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch;
  using TdxDocumentLayoutUnitConverter::LayoutUnitsToPixels;
  using TdxDocumentLayoutUnitConverter::PixelsToLayoutUnits;

  float Dpi() const override { return 300; }
  float FontSizeScale() const override { return 1; }
  TdxGraphicUnit LayoutFontUnit() const override { return TdxGraphicUnit::guDocument; }
  float GraphicsPageScale() const override { return 1; }
  TdxGraphicUnit GetGraphicsPageUnit() const override { return TdxGraphicUnit::guDocument; }

  // The font unit is the document as well, so no conversion is needed; the other two converters
  // have to go from documents to points here.
  float DocumentsToFontUnitsF(float AValue) const override { return AValue; }
  int32_t DocumentsToLayoutUnits(int32_t AValue) const override { return AValue; }
  TRectF DocumentsToLayoutUnits(const TRectF& AValue) const override { return AValue; }
  float InchesToFontUnitsF(float AValue) const override;
  TRectF LayoutUnitsToDocuments(const TRectF& AValue) const override { return AValue; }
  TRect LayoutUnitsToDocuments(const TRect& AValue) const override { return AValue; }
  // 300 units per inch against 100 per inch leaves a factor of 3. Integer division truncates
  // toward zero: 299 gives 99, and both 2 and -2 give 0.
  int32_t LayoutUnitsToHundredthsOfInch(int32_t AValue) const override { return AValue / 3; }
  int32_t LayoutUnitsToPixels(int32_t AValue, float ADpi) const override;
  float LayoutUnitsToPixelsF(float AValue, float ADpi) const override;
  float LayoutUnitsToPointsF(float AValue) const override;
  int64_t LayoutUnitsToTwips(int64_t AValue) const override;
  int32_t LayoutUnitsToTwips(int32_t AValue) const override;
  float MillimetersToFontUnitsF(float AValue) const override;
  int32_t PixelsToLayoutUnits(int32_t AValue, float ADpi) const override;
  float PixelsToLayoutUnitsF(float AValue, float ADpi) const override;
  int32_t PointsToFontUnits(int32_t AValue) const override;
  float PointsToFontUnitsF(float AValue) const override;
  int32_t PointsToLayoutUnits(int32_t AValue) const override;
  float PointsToLayoutUnitsF(float AValue) const override;
  int32_t SnapToPixels(int32_t AValue, float) const override { return AValue; }
  int64_t TwipsToLayoutUnits(int64_t AValue) const override;
  int32_t TwipsToLayoutUnits(int32_t AValue) const override;

 protected:
  // At 300 DPI a pixel is exactly as wide as a layout unit, so a zero DPI amounts to a one to one
  // conversion.
  float ZeroDpiReplacement() const override { return 300; }
};

// Layout unit = 1/1440 inch.
class TdxDocumentLayoutUnitTwipsConverter : public TdxDocumentLayoutUnitConverter {
 public:
  TdxDocumentLayoutUnitTwipsConverter() = default;
  TdxDocumentLayoutUnitTwipsConverter(float ADpiX, float ADpiY)
      : TdxDocumentLayoutUnitConverter(ADpiX, ADpiY) {}

  using TdxDocumentLayoutUnitConverter::DocumentsToLayoutUnits;
  using TdxDocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch;
  using TdxDocumentLayoutUnitConverter::LayoutUnitsToPixels;
  using TdxDocumentLayoutUnitConverter::PixelsToLayoutUnits;

  float Dpi() const override { return 1440; }
  // One twip in points: 72 / 1440 = 0.05.
  float FontSizeScale() const override { return 0.05f; }
  // The inverse of FontSizeScale, 1 / 0.05 = 20 twips per point. The other two converters keep the
  // base value of 1.
  float FontSizeScaleForPrinting() const override { return 20; }
  TdxGraphicUnit LayoutFontUnit() const override { return TdxGraphicUnit::guPoint; }
  float GraphicsPageScale() const override { return 0.05f; }
  TdxGraphicUnit GetGraphicsPageUnit() const override { return TdxGraphicUnit::guPoint; }

  float DocumentsToFontUnitsF(float AValue) const override;
  int32_t DocumentsToLayoutUnits(int32_t AValue) const override;
  TRectF DocumentsToLayoutUnits(const TRectF& AValue) const override;
  float InchesToFontUnitsF(float AValue) const override;
  TRectF LayoutUnitsToDocuments(const TRectF& AValue) const override;
  TRect LayoutUnitsToDocuments(const TRect& AValue) const override;
  int32_t LayoutUnitsToHundredthsOfInch(int32_t AValue) const override;
  int32_t LayoutUnitsToPixels(int32_t AValue, float ADpi) const override;
  float LayoutUnitsToPixelsF(float AValue, float ADpi) const override;
  float LayoutUnitsToPointsF(float AValue) const override;
  int64_t LayoutUnitsToTwips(int64_t AValue) const override { return AValue; }
  int32_t LayoutUnitsToTwips(int32_t AValue) const override { return AValue; }
  float MillimetersToFontUnitsF(float AValue) const override;
  int32_t PixelsToLayoutUnits(int32_t AValue, float ADpi) const override;
  float PixelsToLayoutUnitsF(float AValue, float ADpi) const override;
  // Points pass through because the font unit is the point. The same 12 points are 240 in layout
  // units, so this is no substitute for PointsToLayoutUnits.
  int32_t PointsToFontUnits(int32_t AValue) const override { return AValue; }
  float PointsToFontUnitsF(float AValue) const override { return AValue; }
  int32_t PointsToLayoutUnits(int32_t AValue) const override;
  float PointsToLayoutUnitsF(float AValue) const override;
  // The other two converters return the value unchanged; here a layout unit is finer than a usual
  // device pixel, which spans 15 twips at 96 DPI.
  int32_t SnapToPixels(int32_t AValue, float ADpi) const override;
  int64_t TwipsToLayoutUnits(int64_t AValue) const override { return AValue; }
  int32_t TwipsToLayoutUnits(int32_t AValue) const override { return AValue; }

 protected:
  // At 1440 DPI a pixel and a twip have the same size, so a zero DPI leaves the numbers as they
  // are.
  float ZeroDpiReplacement() const override { return 1440; }
};

// Layout unit = one pixel at FDpi; the base carries the screen DPI.
class TdxDocumentLayoutUnitPixelsConverter : public TdxDocumentLayoutUnitConverter {
 public:
  // Explicit, so that a bare float is not silently taken for a converter. It sets the layout DPI;
  // the screen DPI is whatever the default constructor of the base provides.
  explicit TdxDocumentLayoutUnitPixelsConverter(float ADpi) : FDpi(ADpi) {}
  // The layout DPI comes first and the screen DPIs follow. All three are floats, so the compiler
  // does not notice a wrong order.
  TdxDocumentLayoutUnitPixelsConverter(float ADpi, float AScreenDpiX, float AScreenDpiY)
      : TdxDocumentLayoutUnitConverter(AScreenDpiX, AScreenDpiY), FDpi(ADpi) {}

  using TdxDocumentLayoutUnitConverter::DocumentsToLayoutUnits;
  using TdxDocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch;
  using TdxDocumentLayoutUnitConverter::LayoutUnitsToPixels;
  using TdxDocumentLayoutUnitConverter::PixelsToLayoutUnits;

  float Dpi() const override { return FDpi; }
  // The font unit is the point while the layout unit is a pixel, and the size of a pixel in points
  // depends on FDpi: 72 / 96 = 0.75 at 96 DPI.
  float FontSizeScale() const override;
  TdxGraphicUnit LayoutFontUnit() const override { return TdxGraphicUnit::guPoint; }
  float GraphicsPageScale() const override { return 1; }
  TdxGraphicUnit GetGraphicsPageUnit() const override { return TdxGraphicUnit::guPixel; }

  float DocumentsToFontUnitsF(float AValue) const override;
  int32_t DocumentsToLayoutUnits(int32_t AValue) const override;
  TRectF DocumentsToLayoutUnits(const TRectF& AValue) const override;
  float InchesToFontUnitsF(float AValue) const override;
  TRectF LayoutUnitsToDocuments(const TRectF& AValue) const override;
  TRect LayoutUnitsToDocuments(const TRect& AValue) const override;
  int32_t LayoutUnitsToHundredthsOfInch(int32_t AValue) const override;
  int32_t LayoutUnitsToPixels(int32_t AValue, float ADpi) const override;
  float LayoutUnitsToPixelsF(float AValue, float ADpi) const override;
  float LayoutUnitsToPointsF(float AValue) const override;
  int64_t LayoutUnitsToTwips(int64_t AValue) const override;
  int32_t LayoutUnitsToTwips(int32_t AValue) const override;
  float MillimetersToFontUnitsF(float AValue) const override;
  int32_t PixelsToLayoutUnits(int32_t AValue, float ADpi) const override;
  float PixelsToLayoutUnitsF(float AValue, float ADpi) const override;
  // Points again, as in the twips converter: font sizes do not depend on FDpi until they are
  // turned into layout units.
  int32_t PointsToFontUnits(int32_t AValue) const override { return AValue; }
  float PointsToFontUnitsF(float AValue) const override { return AValue; }
  int32_t PointsToLayoutUnits(int32_t AValue) const override;
  float PointsToLayoutUnitsF(float AValue) const override;
  // A whole layout unit already is a whole pixel, so there is nothing to round and the DPI is
  // ignored.
  int32_t SnapToPixels(int32_t AValue, float) const override { return AValue; }
  int64_t TwipsToLayoutUnits(int64_t AValue) const override;
  int32_t TwipsToLayoutUnits(int32_t AValue) const override;

 private:
  // Set by the constructors and not changed afterwards by the methods defined here.
  float FDpi;
};
