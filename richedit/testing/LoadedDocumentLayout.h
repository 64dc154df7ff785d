#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

// What the readers' tests of damaged and hostile input do with a document that loaded: lay it
// out, so that whatever a reader lets into the model also passes the layout (under the
// sanitizers, an overflow there fails the test). Measured with exact metrics, so it is quick and
// the same on every machine. Answers the number of pages.
inline int32_t LayOutLoadedDocument(TdxDocumentModel& AModel) {
  if (AModel.FontCache() == nullptr) AModel.SetFontCache(std::make_shared<TdxFixedFontCache>());
  TdxFixedWidthBoxMeasurer measurer(&AModel, TdxFixedFontMetrics{}.CharWidth);
  const std::unique_ptr<TdxFormattingRun> run =
      FormatFresh(AModel, static_cast<TdxPieceTable&>(*AModel.MainPieceTable()), &measurer);
  return run->Layout.Pages().Count();
}
