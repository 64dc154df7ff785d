/*
 * Closes the update bracket and raises margins to the printable minimum.
 */
#include "platform/printing/PrinterPage.h"

#include <algorithm>

void TdxPrinterPage::EndUpdate() {
  // An unmatched call leaves the count at 0.
  if (FUpdateCount > 0) --FUpdateCount;
}

void TdxPrinterPage::FixMarginsOutside() {
  FMargins = {std::max(FMargins.Left, FMinMargins.Left), std::max(FMargins.Top, FMinMargins.Top),
              std::max(FMargins.Right, FMinMargins.Right), std::max(FMargins.Bottom, FMinMargins.Bottom)};
}
