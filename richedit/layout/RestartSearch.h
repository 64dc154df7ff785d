#pragma once

#include <cstdint>

#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModelPosition.h"

class TdxPageController;
class TdxPieceTable;

// The searches of where the layout goes on from after an edit, so that what it lays out from
// there is what a fresh layout makes: before a bordered paragraph joined to the edited one, on the
// page of a frame placed after that page's last box, before the objects a restart placed, and,
// while the layout is still under way, where it is; into the first of balanced columns. Made for
// a search over the layout as it stands.
class TdxRestartSearch {
 public:
  TdxRestartSearch(TdxPieceTable* APieceTable, TdxPageCollection& APages, TdxPageController& APageController)
      : FPieceTable(APieceTable), FPages(APages), FPageController(APageController) {}

  // AFrom, or the start of the paragraph before it when that one is bordered.
  TdxDocumentModelPosition MoveBeforeJoinedBorders(const TdxDocumentModelPosition& AFrom) const;
  // The start of the page that holds AFrom when an object anchored at or after AFrom was placed
  // there by a restart, so that the text it made flow before AFrom flows again; else AFrom.
  TdxDocumentModelPosition MoveBeforeObjectsPlacedByRestart(const TdxDocumentModelPosition& AFrom) const;
  // The start of the last paragraph of the page before AFrom's when a frame of AFrom's paragraph
  // was placed there, after the page's last box; else AFrom.
  TdxDocumentModelPosition MoveToPageOfTrailingFrame(const TdxDocumentModelPosition& AFrom) const;
  // The start of the paragraph of a row before AFrom's paragraph that holds boxes of it or after
  // it: the mark of a section break alone in its paragraph stands at the end of the row before,
  // and that row is laid out again with the marks that follow it now. Else AFrom.
  TdxDocumentModelPosition MoveBeforeRowHoldingLaterMarks(const TdxDocumentModelPosition& AFrom) const;
  // The start of the paragraph of the first column's last row when AFrom lies past the first
  // column of columns that a continuous section follows: balanced, the columns before AFrom's
  // end at the height found, and an edit may give them more rows than it holds, which a layout
  // from AFrom's column on would leave where they are. Else AFrom.
  TdxDocumentModelPosition MoveIntoFirstBalancedColumn(const TdxDocumentModelPosition& AFrom) const;
  // An edit the layout under way has not reached yet (one in the pages kept aside): AFrom moves
  // to the start of the paragraph the layout is in, unless nothing lies between the two.
  void MoveBackToLayoutUnderWay(TdxDocumentModelPosition& AFrom) const;

 private:
  // Where a search from the last page back for the page that begins at or before the run may
  // start.
  int32_t LastPageToSearch(int32_t ARunIndex) const;
  // Whether the page APageIndex, which begins at or before the run AFromRun, holds an object or
  // frame anchored at or after it that a restart placed, or let such objects go.
  bool ObjectsPlacedByRestart(int32_t APageIndex, int32_t AFromRun) const;
  bool Restarted(const TdxReferencedObjectList<TdxFloatingObjectBox>& AObjects, int32_t AFromRun) const;
  bool Restarted(const TdxReferencedObjectList<TdxParagraphFrameBox>& AFrames, int32_t AFromRun) const;
  // Where the page APageIndex, which begins at AFirst, is laid out again from.
  TdxDocumentModelPosition StartOfPageLaidOutAgain(int32_t APageIndex,
                                                   const TdxFormatterPosition& AFirst) const;

  TdxPieceTable* FPieceTable;  // not owned
  TdxPageCollection& FPages;
  TdxPageController& FPageController;
};
