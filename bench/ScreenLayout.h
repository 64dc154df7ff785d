#pragma once

#include <cstdint>
#include <memory>

#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/view/PrintLayoutViewControllers.h"

// Lays the main text out on pages with the system's fonts, as the print layout view does; the
// number of pages. Words are measured ahead on the measurer's default number of workers, or on
// AMeasureAheadThreads where that is 0 or more; ATextsMeasuredAhead, when given, receives how many.
inline int32_t LayOutWithScreenFonts(TdxDocumentModel& AModel, int32_t AMeasureAheadThreads = -1,
                                     int64_t* ATextsMeasuredAhead = nullptr) {
  const double dpi = LayoutUnitDpi(AModel);
  AModel.SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
  TdxMeasuringGraphics graphics(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
  TdxScreenBoxMeasurer measurer(&AModel, &graphics);
  measurer.SetPieceTable(AModel.MainPieceTable());
  if (AMeasureAheadThreads >= 0) measurer.SetMeasureAheadThreads(AMeasureAheadThreads);
  TdxDocumentLayout layout(&AModel, std::make_shared<TdxSingleBoxMeasurerProvider>(&measurer));
  TdxPrintLayoutViewDocumentFormattingController controller(
      &layout, static_cast<TdxPieceTable*>(AModel.MainPieceTable()));
  TdxDocumentFormatter formatter(&controller);
  formatter.FormatToEnd();
  if (ATextsMeasuredAhead) *ATextsMeasuredAhead = measurer.TextsMeasuredAhead();
  return layout.Pages().Count();
}
