#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/printing/OfficeBrick.h"

namespace platform {
class Canvas;
}

// What the printing exporter builds into: one cell per page, the page background and a pool of
// fonts. The report of the printing layer implements it.
class IdxPrintingReportLink {
 public:
  virtual ~IdxPrintingReportLink() = default;
  // The cell of a new page as large as APageBounds, placed below the pages before it.
  virtual TdxOfficeBrick* AddPage(const TRect& APageBounds) = 0;
  // Whether the document's page colour is printed behind each whole page.
  virtual bool IsApplyBackgroundToEntirePage() const = 0;
  // Brush mode with AColor, or no background (white).
  virtual void SetPageBackground(bool ABrush, TdxAlphaColor AColor) = 0;
  // The index of the font in the pool; an equal font is found again.
  virtual int32_t AddFont(const TdxReportFont& AFont) = 0;
  virtual float FontScaleFactor() const = 0;
  // Percent of the report built.
  virtual void SetProgress(int32_t APercent) = 0;
};

// A report of positioned cells: the pages follow one another downwards without gaps.
class TdxPrintingReport : public IdxPrintingReportLink {
 public:
  explicit TdxPrintingReport(bool AApplyBackgroundToEntirePage = false)
      : FApplyBackgroundToEntirePage(AApplyBackgroundToEntirePage) {}

  TdxOfficeBrick* AddPage(const TRect& APageBounds) override;
  bool IsApplyBackgroundToEntirePage() const override { return FApplyBackgroundToEntirePage; }
  void SetPageBackground(bool ABrush, TdxAlphaColor AColor) override {
    FBackgroundBrush = ABrush;
    FBackgroundColor = AColor;
  }
  int32_t AddFont(const TdxReportFont& AFont) override;
  float FontScaleFactor() const override { return FFontScaleFactor; }
  void SetFontScaleFactor(float AValue) { FFontScaleFactor = AValue; }
  void SetProgress(int32_t APercent) override { FProgress = APercent; }

  bool BackgroundBrush() const { return FBackgroundBrush; }
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  int32_t Progress() const { return FProgress; }
  const std::vector<TdxReportFont>& Fonts() const { return FFonts; }
  const std::vector<std::unique_ptr<TdxOfficeBrick>>& Pages() const { return FPages; }
  // The report coordinates of every page top and bottom, in page order.
  const std::vector<int32_t>& VerticalDelimiters() const { return FVerticalDelimiters; }
  // Page AIndex on the canvas with its top-left corner at the origin: the background when the
  // brush is on, then both render stages.
  void DrawPage(int32_t AIndex, platform::Canvas& ACanvas, int32_t APixelsPerInch = 300) const;
  // Keeps an object that the pages' items refer to alive as long as the report (a built grid
  // that several pages show windows of).
  void KeepAlive(std::shared_ptr<const void> AObject) { FKeptAlive.push_back(std::move(AObject)); }

 private:
  bool FApplyBackgroundToEntirePage;
  bool FBackgroundBrush = false;
  TdxAlphaColor FBackgroundColor = 0xFFFFFFFF;
  float FFontScaleFactor = 1;
  int32_t FProgress = 0;
  std::vector<TdxReportFont> FFonts;
  std::vector<std::unique_ptr<TdxOfficeBrick>> FPages;
  std::vector<int32_t> FVerticalDelimiters;
  std::vector<std::shared_ptr<const void>> FKeptAlive;
};
