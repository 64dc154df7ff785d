#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"

class TdxPage;
class TdxSection;

// What finishing a column, area or page answered: orphaned floating objects mean an object placed
// by a restart lies on the page while its anchor did not reach it.
enum class TdxCompleteFormattingResult : uint8_t { Success = 0, OrphanedFloatingObjects = 1 };

// What clearing the invalidated part of the layout asks of the formatter.
enum class TdxClearInvalidatedContentResult : uint8_t {
  Restart = 0,
  RestartFromTheStartOfSection = 1,
  NoRestart = 2,
  ClearOnlyTableCellRows = 3,
};

// The rectangles of the columns of one page area, left to right.
using TdxRectList = std::vector<TRect>;

// A page whose formatting started or ended; the flag tells that the whole piece table is done.
class TdxPageFormattingCompleteEventArgs {
 public:
  TdxPageFormattingCompleteEventArgs(TdxPage* APage, bool ADocumentFormattingComplete)
      : FDocumentFormattingComplete(ADocumentFormattingComplete), FPage(APage) {}
  TdxPage* Page() const { return FPage; }
  bool DocumentFormattingComplete() const { return FDocumentFormattingComplete; }

 private:
  bool FDocumentFormattingComplete;
  TdxPage* FPage;  // not owned
};

// The number of columns a section is laid out in: its equal-width count, else the number of its
// column descriptions; never below one, since a page area always holds a column.
int32_t SectionActualColumnsCount(const TdxSection& ASection);
