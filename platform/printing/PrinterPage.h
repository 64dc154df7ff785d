#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

// The units a printer page keeps its lengths in: thousandths of a millimetre or of an inch.
enum class TdxPrinterPageUnits : uint8_t { Millimeters = 0, Inches = 1 };

// One sheet's paper setting as the printing layer hands it to a printer or a PDF file: the
// paper in portrait order, the orientation, the margins and the header and footer distances,
// all in thousandths of the page's unit. A page is set inside its update bracket.
class TdxPrinterPage {
 public:
  explicit TdxPrinterPage(TdxPrinterPageUnits AUnits = TdxPrinterPageUnits::Millimeters) : FUnits(AUnits) {}

  TdxPrinterPageUnits RealMeasurementUnits() const { return FUnits; }
  // Thousandths of a millimetre or of an inch per inch.
  int32_t UnitsPerInch() const { return FUnits == TdxPrinterPageUnits::Inches ? 1000 : 25400; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int32_t UpdateCount() const { return FUpdateCount; }

  const TSize& PageSize() const { return FPageSize; }
  void SetPageSize(const TSize& AValue) { FPageSize = AValue; }
  bool Landscape() const { return FLandscape; }
  void SetLandscape(bool AValue) { FLandscape = AValue; }
  // Left, top, right and bottom distances from the sheet's edges.
  const TRect& Margins() const { return FMargins; }
  void SetMargins(const TRect& AValue) { FMargins = AValue; }
  int32_t HeaderDistance() const { return FHeader; }
  void SetHeaderDistance(int32_t AValue) { FHeader = AValue; }
  int32_t FooterDistance() const { return FFooter; }
  void SetFooterDistance(int32_t AValue) { FFooter = AValue; }
  // The smallest margins the printer can print within; 0 where it prints to the edge.
  const TRect& MinMargins() const { return FMinMargins; }
  void SetMinMargins(const TRect& AValue) { FMinMargins = AValue; }
  // Moves every margin that lies outside the printable area onto its edge.
  void FixMarginsOutside();
  // The sheet as it lies: the size with width and height exchanged when landscape.
  TSize OrientedPageSize() const { return FLandscape ? TSize{FPageSize.cy, FPageSize.cx} : FPageSize; }

 private:
  TdxPrinterPageUnits FUnits;
  int32_t FUpdateCount = 0;
  TSize FPageSize;
  bool FLandscape = false;
  TRect FMargins;
  int32_t FHeader = 0;
  int32_t FFooter = 0;
  TRect FMinMargins;
};
