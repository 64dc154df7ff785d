/*
 * Stacks pages into one downward strip and draws any of them back at a canvas's origin. The caller
 * fills the cell that AddPage returns, using font indices from AddFont. DrawPage hands the same
 * pool to the bricks, so those indices resolve there.
 */
#include "platform/printing/PrintingReport.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"

TdxOfficeBrick* TdxPrintingReport::AddPage(const TRect& APageBounds) {
  TRect bounds = APageBounds;
  // Taken before Top changes: a second page asked for at 0 to 3300 lands at 3300 to 6600.
  const int32_t height = bounds.Height();
  const int32_t top = FPages.empty() ? bounds.Top : FPages.back()->Bounds().Bottom;
  bounds.Top = top;
  bounds.Bottom = top + height;
  auto page = std::make_unique<TdxOfficeBrick>();
  page->SetBounds(bounds);
  FPages.push_back(std::move(page));
  FVerticalDelimiters.push_back(bounds.Top);
  FVerticalDelimiters.push_back(bounds.Bottom);
  // The report owns the page; the pointer survives later additions, as only the unique_ptr moves.
  return FPages.back().get();
}

int32_t TdxPrintingReport::AddFont(const TdxReportFont& AFont) {
  // Cut before the search, or a long name would not match its stored, shortened form.
  const TdxReportFont font = AFont.WithBoundedName();
  const auto found = std::find(FFonts.begin(), FFonts.end(), font);
  if (found != FFonts.end()) return static_cast<int32_t>(found - FFonts.begin());
  FFonts.push_back(font);
  return static_cast<int32_t>(FFonts.size()) - 1;
}

void TdxPrintingReport::DrawPage(int32_t AIndex, platform::Canvas& ACanvas, int32_t APixelsPerInch) const {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FPages.size()))
    throw platform::OutOfRangeException(u"Page index out of range");
  const TdxOfficeBrick& page = *FPages[static_cast<size_t>(AIndex)];
  // The page's cell stands at the canvas's origin.
  const TPoint origin{-page.Bounds().Left, -page.Bounds().Top};
  if (FBackgroundBrush)
    ACanvas.FillRectangle(FBackgroundColor, {0, 0, page.Bounds().Width(), page.Bounds().Height()});
  TdxReportDrawContext context{&ACanvas, &FFonts, APixelsPerInch, TdxReportRenderStage::rsFirstPass};
  context.Visible = {0, 0, page.Bounds().Width(), page.Bounds().Height()};
  page.Draw(context, origin);
  context.Stage = TdxReportRenderStage::rsSecondPass;
  page.Draw(context, origin);
}
