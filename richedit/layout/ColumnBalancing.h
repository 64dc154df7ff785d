#pragma once

#include <cstdint>

#include "richedit/model/document/DocumentModelPosition.h"

class TdxDocumentFormattingController;

// Balances the columns of a section that a continuous section follows, on the section's last
// page: its text there is laid out again into its columns at the least height at which it fits
// them, so that the next section starts right below the tallest column. The height is searched
// by halving: each trial lays out that page's columns alone, from the first row of the area's
// first column, with every column but the last ending at the height tried and the last running on
// below the page; a trial fits when no column, the last among them, reaches below the height or
// into the notes under it. A section that ends the document, or that a section on another page
// follows, fills its columns one after the other.
class TdxColumnBalancing {
 public:
  // Called as the paragraph AParagraphIndex, laid out whole, is to end; before a section's end
  // moves the layout on to the next section. True when the section's columns are to be laid out
  // again from ARestartFrom, at the height the column controller was given; the formatter then
  // restarts there and has the column controller go on after the area's last column.
  bool AtParagraphEnd(TdxDocumentFormattingController& AController, int32_t AParagraphIndex,
                      TdxDocumentModelPosition& ARestartFrom);
  // While trials are under way: the rows and pages an edit kept aside are not put back into them.
  bool Active() const { return FPhase != TPhase::None; }
  // Forgets a balancing under way (a reset of the layout).
  void Clear();
  // How often columns were laid out again to balance them since the controller was made.
  int32_t TrialCount() const { return FTrialCount; }

 private:
  enum class TPhase : uint8_t { None, Trial, Final };

  TPhase FPhase = TPhase::None;
  // The page, the area's top and the first position of the text being balanced.
  int32_t FPageIndex = -1;
  int32_t FTop = 0;
  int32_t FFrom = -1;
  // Heights (above the area's top) known not to fit, and known to fit (FHighFits) or the whole
  // page's room; the height tried now.
  int32_t FLow = 0;
  int32_t FHigh = 0;
  bool FHighFits = false;
  int32_t FTrying = 0;
  int32_t FTrialCount = 0;
};
