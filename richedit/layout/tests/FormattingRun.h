#pragma once

#include <memory>

#include "richedit/layout/DocumentFormatter.h"
#include "richedit/model/BoxMeasurer.h"
#include "richedit/model/DocumentLayout.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/PieceTable.h"
#include "richedit/view/PrintLayoutViewControllers.h"

// One print layout over a piece table, measured by one measurer, with its own document formatter.
struct TdxFormattingRun {
  TdxFormattingRun(TdxDocumentModel& AModel, TdxPieceTable& ATable, TdxBoxMeasurer* AMeasurer)
      : Layout(&AModel, std::make_shared<TdxSingleBoxMeasurerProvider>(AMeasurer)),
        Controller(&Layout, &ATable),
        Formatter(&Controller) {}
  TdxDocumentLayout Layout;
  TdxPrintLayoutViewDocumentFormattingController Controller;
  TdxDocumentFormatter Formatter;
};
