#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxBoxBase;
class TdxDocumentLayout;
class TdxPieceTable;
class TdxSection;

// The pages that the last reset after an edit kept aside after the edited one, as laid out, to
// stand again once the layout formatted anew arrives where one of them begins. They still name
// the runs and paragraphs of the layout before the edit, which RunDelta and ParagraphDelta shift;
// with them the last line number of the page before the first of them, and the objects and
// frames each one holds as they were laid out.
class TdxDroppedPages {
 public:
  explicit TdxDroppedPages(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}

  // Where the page controller drops the pages a reset takes away.
  TdxPageCollection& Pages() { return FPages; }
  int32_t Count() const { return FPages.Count(); }
  bool Empty() const { return FPages.Empty(); }
  TdxPage* operator[](int32_t AIndex) const { return FPages[AIndex]; }
  void SetFirstPreviousLineNumber(int32_t AValue) { FFirstPreviousLineNumber = AValue; }
  void Clear();

  // A reset while pages are kept: when they hold no objects, frames or notes (whose states were
  // saved against the layout they were kept from), they move into ACarried shifted as a restore
  // would have shifted them (true); otherwise nothing moves.
  bool CarryTo(TdxDroppedPages& ACarried);
  // The carried pages are the ones kept again, in place of those the reset dropped.
  void ReplaceBy(TdxDroppedPages& ACarried);
  // Of the pages the reset just dropped, the finished ones are kept with their objects' states;
  // the deltas shift them to the model as it is now.
  void KeepFinished(int32_t ARunDelta, int32_t AParagraphDelta);
  // Whether the kept pages begin with APages, none of them with objects or frames.
  bool StartWith(const std::vector<TdxRefPtr<TdxPage>>& APages) const;
  // The first ACount pages move to the end of ATarget.
  void MoveFirstTo(int32_t ACount, TdxPageCollection& ATarget);
  // APages, which hold no objects or frames, are kept again in front of the others.
  void PutInFront(TdxPageCollection& APages);
  // The pages that begin inside the range the edit changed, up to AChangeEnd, go (and those no
  // longer in the model).
  void DropChanged(const TdxDocumentModelPosition& AChangeEnd);
  void DropFirst(int32_t ACount);

  // The last line number of the page the kept page AIndex followed when it was laid out.
  int32_t PreviousLineNumber(int32_t AIndex) const;
  // The first log position of a kept page in the model as it is now; -1 when its text is gone.
  int32_t ShiftedFirstLogPosition(TdxPage* APage) const;
  // A formatter position of a kept page in the model as it is now; -1 when it is gone.
  int32_t ShiftedLogPosition(const TdxFormatterPosition& APosition) const;
  // False when a new pass laid out the text of a kept text box or frame again: the old layout of
  // it is gone. Both from the kept page AFirst on.
  bool ObjectsRestorable(int32_t AFirst) const;
  // Whether a kept page from AFirst on holds footnotes.
  bool FootNotesFrom(int32_t AFirst) const;
  // Whether the first kept page followed APage, which now ends before ANext, as it follows it
  // now: it begins at ANext, numbered and in the section after APage, and can come back.
  bool FirstFollows(TdxPage& APage, int32_t ANext) const;
  // Where the layout, which has laid out APage, meets a kept page: after the anchors of floating
  // objects that follow APage, which lay out no box in a row.
  int32_t NextLogPositionAfter(TdxPage& APage) const;
  // Whether the kept page AIndex, which begins at ANext, can stand in place of AFresh, the page
  // just begun in ASection after APrevious: numbered and placed as it, in its section, its line
  // numbers going on from APrevious's, and it can come back.
  bool Replaces(int32_t AIndex, TdxPage& AFresh, TdxPage& APrevious, TdxSection* ASection,
                int32_t ANext) const;
  // A bordered paragraph starts at the position: a kept page or row that begins there is laid out
  // again.
  bool BorderedParagraphStartsAt(int32_t ALogPosition) const;
  // The kept pages from AFirst on go to the end of APages, shifted to the model as it is now,
  // their objects and frames with what they were laid out with; the count put back.
  int32_t PutBackFrom(int32_t AFirst, TdxPageCollection& APages);

 private:
  // The kept pages' objects and frames as they were laid out: the boxes are also their anchors'
  // and paragraphs', and a new pass that meets one of them again changes it under the kept page.
  struct TdxKeptObjectState {
    TdxBoxBase* Box;  // held by the kept page
    TdxFormatterPosition Start;
    TRect Extended, Bounds, Content, ActualSize, Actual;
    const TdxDocumentLayout* Layout;
    bool LockPosition, WasRestart;
  };
  static std::vector<TdxKeptObjectState> SaveObjectStates(TdxPage& APage);
  void RestoreObjectStates(int32_t AFirst);
  void OffsetParagraphIndices(TdxPage& APage) const;

  TdxPieceTable* FPieceTable;  // not owned
  TdxPageCollection FPages;
  // The last line number of the page before the first kept page, as laid out; each later kept
  // page follows the kept page before it.
  int32_t FFirstPreviousLineNumber = 0;
  std::vector<std::vector<TdxKeptObjectState>> FObjectStates;
  int32_t FRunDelta = 0;
  int32_t FParagraphDelta = 0;
};
