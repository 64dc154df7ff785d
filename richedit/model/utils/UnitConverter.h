#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

// How objects hand the model unit converter around (pictures size themselves through it). Not
// reference-counted: the document model owns the converter.
class IdxDocumentModelUnitConverter {
 public:
  virtual ~IdxDocumentModelUnitConverter() = default;
  virtual int32_t TwipsToModelUnits(int32_t AValue) const = 0;
  virtual TSize TwipsToModelUnits(const TSize& AValue) const = 0;
  virtual float MillimetersToModelUnitsF(float AValue) const = 0;
  virtual int32_t PointsToModelUnits(int32_t AValue) const = 0;
  virtual float PointsToModelUnitsF(float AValue) const = 0;
  virtual int32_t PixelsToModelUnits(int32_t AValue, float ADpi) const = 0;
  virtual TSize PixelsToModelUnits(const TSize& AValue, float ADpiX, float ADpiY) const = 0;
  virtual int32_t HundredthsOfInchToModelUnits(int32_t AValue) const = 0;
  virtual TSize HundredthsOfInchToModelUnits(const TSize& AValue) const = 0;
  virtual int32_t HundredthsOfMillimeterToModelUnits(int32_t AValue) const = 0;
  virtual TSize HundredthsOfMillimeterToModelUnits(const TSize& AValue) const = 0;
  virtual int32_t HundredthsOfMillimeterToModelUnitsRound(int32_t AValue) const = 0;
  virtual float CentimetersToModelUnitsF(float AValue) const = 0;
  virtual float InchesToModelUnitsF(float AValue) const = 0;
  virtual float PicasToModelUnitsF(float AValue) const = 0;
  virtual int32_t DocumentsToModelUnits(int32_t AValue) const = 0;
  virtual TSize DocumentsToModelUnits(const TSize& AValue) const = 0;
  virtual float DocumentsToModelUnitsF(float AValue) const = 0;
  virtual int32_t DegreeToModelUnits(float AValue) const = 0;
  virtual int32_t FDToModelUnits(int32_t AValue) const = 0;
  virtual int32_t ModelUnitsToTwips(int32_t AValue) const = 0;
  virtual float ModelUnitsToTwipsF(float AValue) const = 0;
  virtual TSize ModelUnitsToTwips(const TSize& AValue) const = 0;
  virtual TSize ModelUnitsToHundredthsOfMillimeter(const TSize& AValue) const = 0;
  virtual float ModelUnitsToPointsF(float AValue) const = 0;
  virtual float ModelUnitsToPointsFRound(float AValue) const = 0;
  virtual int32_t ModelUnitsToPixels(int32_t AValue, float ADpi) const = 0;
  virtual float ModelUnitsToPixelsF(float AValue, float ADpi) const = 0;
  virtual float ModelUnitsToCentimetersF(float AValue) const = 0;
  virtual float ModelUnitsToInchesF(float AValue) const = 0;
  virtual float ModelUnitsToMillimetersF(float AValue) const = 0;
  virtual float ModelUnitsToDocumentsF(float AValue) const = 0;
  virtual int32_t ModelUnitsToHundredthsOfInch(int32_t AValue) const = 0;
  virtual TSize ModelUnitsToHundredthsOfInch(const TSize& AValue) const = 0;
  virtual int32_t ModelUnitsToDegree(int32_t AValue) const = 0;
  virtual int32_t ModelUnitsToFD(int32_t AValue) const = 0;
};

// The longest length the layout takes from the model, in layout units: far more than any page a
// user can set up (22 inches are 31,680 twips), and short enough that the few lengths a position
// is the sum of never run past 32 bits, whatever a document holds.
inline constexpr int32_t MaxLayoutLength = 1 << 24;

// A length of the model in layout units held to the layout's range.
inline int32_t LayoutLength(int64_t AValue) {
  return static_cast<int32_t>(AValue < -MaxLayoutLength  ? -MaxLayoutLength
                              : AValue > MaxLayoutLength ? MaxLayoutLength
                                                         : AValue);
}

// A position summed from several such lengths (the columns of a page, say), held to a range that
// leaves room for the lengths still added to it.
inline constexpr int32_t MaxLayoutPosition = MaxLayoutLength * 16;
inline int32_t LayoutPosition(int64_t AValue) {
  return static_cast<int32_t>(AValue < -MaxLayoutPosition  ? -MaxLayoutPosition
                              : AValue > MaxLayoutPosition ? MaxLayoutPosition
                                                           : AValue);
}

// From model units (twips) to a layout unit and back. Immutable.
class TdxDocumentModelUnitToLayoutUnitConverter {
 public:
  virtual ~TdxDocumentModelUnitToLayoutUnitConverter() = default;
  virtual int32_t ToLayoutUnits(int32_t AValue) const = 0;
  virtual float ToLayoutUnits(float AValue) const = 0;
  virtual int32_t ToModelUnits(int32_t AValue) const = 0;
  virtual float ToModelUnits(float AValue) const = 0;
};

class TdxDocumentModelTwipsToLayoutTwipsConverter : public TdxDocumentModelUnitToLayoutUnitConverter {
 public:
  int32_t ToLayoutUnits(int32_t AValue) const override { return AValue; }
  float ToLayoutUnits(float AValue) const override { return AValue; }
  int32_t ToModelUnits(int32_t AValue) const override { return AValue; }
  float ToModelUnits(float AValue) const override { return AValue; }
};

class TdxDocumentModelTwipsToLayoutDocumentsConverter : public TdxDocumentModelUnitToLayoutUnitConverter {
 public:
  int32_t ToLayoutUnits(int32_t AValue) const override;
  float ToLayoutUnits(float AValue) const override;
  int32_t ToModelUnits(int32_t AValue) const override;
  float ToModelUnits(float AValue) const override;
};

class TdxDocumentModelTwipsToLayoutPixelsConverter : public TdxDocumentModelUnitToLayoutUnitConverter {
 public:
  explicit TdxDocumentModelTwipsToLayoutPixelsConverter(float ADpi) : FDpi(ADpi) {}
  float Dpi() const { return FDpi; }
  int32_t ToLayoutUnits(int32_t AValue) const override;
  float ToLayoutUnits(float AValue) const override;
  int32_t ToModelUnits(int32_t AValue) const override;
  float ToModelUnits(float AValue) const override;

 private:
  float FDpi;
};

class TdxDocumentModelDocumentsToLayoutDocumentsConverter : public TdxDocumentModelUnitToLayoutUnitConverter {
 public:
  int32_t ToLayoutUnits(int32_t AValue) const override { return AValue; }
  float ToLayoutUnits(float AValue) const override { return AValue; }
  int32_t ToModelUnits(int32_t AValue) const override { return AValue; }
  float ToModelUnits(float AValue) const override { return AValue; }
};

// Converts model units to and from every outside unit. Model angles are 1/60000 degree.
class TdxDocumentModelUnitConverter : public TdxDpiSupport, public IdxDocumentModelUnitConverter {
 public:
  using TdxDpiSupport::TdxDpiSupport;

  // The caller owns the new converter.
  virtual std::unique_ptr<TdxDocumentModelUnitToLayoutUnitConverter> CreateConverterToLayoutUnits(
      TdxDocumentLayoutUnit AUnit, float ADpi) const = 0;
  std::unique_ptr<TdxDocumentModelUnitToLayoutUnitConverter> CreateConverterToLayoutUnits(
      TdxDocumentLayoutUnit AUnit) const {
    return CreateConverterToLayoutUnits(AUnit, GetScreenDpi());
  }

  virtual int32_t EmuToModelUnits(int32_t AValue) const = 0;
  virtual int64_t EmuToModelUnitsL(int64_t AValue) const = 0;
  virtual float EmuToModelUnitsF(int32_t AValue) const = 0;
  virtual int32_t ModelUnitsToEmu(int32_t AValue) const = 0;
  virtual int64_t ModelUnitsToEmuL(int64_t AValue) const = 0;
  virtual int32_t ModelUnitsToEmuF(float AValue) const = 0;

  using IdxDocumentModelUnitConverter::PixelsToModelUnits;
  int32_t PixelsToModelUnits(int32_t AValue) const { return PixelsToModelUnits(AValue, ScreenDpi()); }
  TSize PixelsToModelUnits(const TSize& AValue) const {
    return PixelsToModelUnits(AValue, ScreenDpiX(), ScreenDpiY());
  }

  int32_t DegreeToModelUnits(float AValue) const final;
  int32_t ModelUnitsToDegree(int32_t AValue) const final;
  float ModelUnitsToDegreeF(int32_t AValue) const;
  float ModelUnitsToRadians(int32_t AValue) const;
  int32_t AdjAngleToModelUnits(int32_t AValue) const { return AValue; }
  int32_t ModelUnitsToAdjAngle(int32_t AValue) const { return AValue; }
};

// The model converter of every document: model units are twips.
class TdxDocumentModelUnitTwipsConverter : public TdxDocumentModelUnitConverter {
 public:
  using TdxDocumentModelUnitConverter::CreateConverterToLayoutUnits;
  using TdxDocumentModelUnitConverter::PixelsToModelUnits;
  using TdxDocumentModelUnitConverter::TdxDocumentModelUnitConverter;

  std::unique_ptr<TdxDocumentModelUnitToLayoutUnitConverter> CreateConverterToLayoutUnits(
      TdxDocumentLayoutUnit AUnit, float ADpi) const override;

  int32_t TwipsToModelUnits(int32_t AValue) const override { return AValue; }
  TSize TwipsToModelUnits(const TSize& AValue) const override { return AValue; }
  float MillimetersToModelUnitsF(float AValue) const override;
  int32_t PointsToModelUnits(int32_t AValue) const override;
  float PointsToModelUnitsF(float AValue) const override;
  int32_t PixelsToModelUnits(int32_t AValue, float ADpi) const override;
  TSize PixelsToModelUnits(const TSize& AValue, float ADpiX, float ADpiY) const override;
  int32_t EmuToModelUnits(int32_t AValue) const override { return AValue / 635; }
  int64_t EmuToModelUnitsL(int64_t AValue) const override { return AValue / 635; }
  float EmuToModelUnitsF(int32_t AValue) const override;
  int32_t ModelUnitsToEmu(int32_t AValue) const override;
  int64_t ModelUnitsToEmuL(int64_t AValue) const override;
  int32_t ModelUnitsToEmuF(float AValue) const override;
  int32_t HundredthsOfInchToModelUnits(int32_t AValue) const override;
  TSize HundredthsOfInchToModelUnits(const TSize& AValue) const override;
  int32_t HundredthsOfMillimeterToModelUnits(int32_t AValue) const override;
  TSize HundredthsOfMillimeterToModelUnits(const TSize& AValue) const override;
  int32_t HundredthsOfMillimeterToModelUnitsRound(int32_t AValue) const override;
  float CentimetersToModelUnitsF(float AValue) const override;
  float InchesToModelUnitsF(float AValue) const override;
  float PicasToModelUnitsF(float AValue) const override;
  int32_t DocumentsToModelUnits(int32_t AValue) const override;
  TSize DocumentsToModelUnits(const TSize& AValue) const override;
  float DocumentsToModelUnitsF(float AValue) const override;
  int32_t FDToModelUnits(int32_t AValue) const override;
  int32_t ModelUnitsToTwips(int32_t AValue) const override { return AValue; }
  float ModelUnitsToTwipsF(float AValue) const override { return AValue; }
  TSize ModelUnitsToTwips(const TSize& AValue) const override { return AValue; }
  TSize ModelUnitsToHundredthsOfMillimeter(const TSize& AValue) const override;
  float ModelUnitsToPointsF(float AValue) const override;
  float ModelUnitsToPointsFRound(float AValue) const override;
  int32_t ModelUnitsToPixels(int32_t AValue, float ADpi) const override;
  float ModelUnitsToPixelsF(float AValue, float ADpi) const override;
  float ModelUnitsToCentimetersF(float AValue) const override;
  float ModelUnitsToInchesF(float AValue) const override;
  float ModelUnitsToMillimetersF(float AValue) const override;
  float ModelUnitsToDocumentsF(float AValue) const override;
  int32_t ModelUnitsToHundredthsOfInch(int32_t AValue) const override;
  TSize ModelUnitsToHundredthsOfInch(const TSize& AValue) const override;
  int32_t ModelUnitsToFD(int32_t AValue) const override;
};

// A pair of conversions between one outside unit and model units, for dialogs and readers.
class TdxUnitConverter {
 public:
  explicit TdxUnitConverter(const TdxDocumentModelUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxUnitConverter() = default;
  const TdxDocumentModelUnitConverter* Converter() const { return FUnitConverter; }
  virtual float ToUnits(float AValue) const = 0;    // outside unit -> model units
  virtual float FromUnits(float AValue) const = 0;  // model units -> outside unit

 private:
  const TdxDocumentModelUnitConverter* FUnitConverter;  // not owned
};

class TdxCentimetersToModelUnitsConverter : public TdxUnitConverter {
 public:
  using TdxUnitConverter::TdxUnitConverter;
  float ToUnits(float AValue) const override { return Converter()->CentimetersToModelUnitsF(AValue); }
  float FromUnits(float AValue) const override { return Converter()->ModelUnitsToCentimetersF(AValue); }
};

class TdxDocumentsToModelUnitsConverter : public TdxUnitConverter {
 public:
  using TdxUnitConverter::TdxUnitConverter;
  float ToUnits(float AValue) const override { return Converter()->DocumentsToModelUnitsF(AValue); }
  float FromUnits(float AValue) const override { return Converter()->ModelUnitsToDocumentsF(AValue); }
};

class TdxInchesToModelUnitsConverter : public TdxUnitConverter {
 public:
  using TdxUnitConverter::TdxUnitConverter;
  float ToUnits(float AValue) const override { return Converter()->InchesToModelUnitsF(AValue); }
  float FromUnits(float AValue) const override { return Converter()->ModelUnitsToInchesF(AValue); }
};

class TdxMillimetersToModelUnitsConverter : public TdxUnitConverter {
 public:
  using TdxUnitConverter::TdxUnitConverter;
  float ToUnits(float AValue) const override { return Converter()->MillimetersToModelUnitsF(AValue); }
  float FromUnits(float AValue) const override { return Converter()->ModelUnitsToMillimetersF(AValue); }
};

class TdxPointsToModelUnitsConverter : public TdxUnitConverter {
 public:
  using TdxUnitConverter::TdxUnitConverter;
  float ToUnits(float AValue) const override { return Converter()->PointsToModelUnitsF(AValue); }
  float FromUnits(float AValue) const override { return Converter()->ModelUnitsToPointsF(AValue); }
};
