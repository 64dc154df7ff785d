#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxCustomParagraph;
class TdxParagraphCollection;

// The rows after the changed paragraph on the page that shows its end, kept aside by a reset
// after an edit of a finished layout, as laid out: with their page and column, the paragraph they
// begin with and the row before them as it stood (the last row of the edited paragraph). They
// stand again when the edited paragraph ends where it ended.
class TdxKeptRows {
 public:
  bool Empty() const { return FRows.empty(); }
  int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  TdxPage* Page() const { return FPage.Get(); }
  void Clear();

  // Keeps the rows from the start of the paragraph after AChangedParagraphIndex on, when that
  // paragraph begins a row of a finished page of rows alone (PageHoldsOnlyRows) below the
  // edited paragraph's rows. The layout still counts the runs of before the edit, ARunDelta fewer.
  void Keep(TdxPageCollection& APages, TdxParagraphCollection& AParagraphs, int32_t AChangedParagraphIndex,
            int32_t ARunDelta);
  // The column the kept rows were taken from, when it is APage's one column and its rows end with
  // the row before the kept ones as it stood; nil otherwise.
  TdxColumn* ColumnOf(TdxPage* APage) const;
  // The kept rows join ARows, shifted to the runs of the model as it is now.
  void PutBack(TdxRowCollection& ARows);

  // Whether the page holds nothing, from the paragraph AParagraphIndex on, whose layout depends on
  // more than the rows before it: one column of rows, tables only before the paragraph.
  static bool PageHoldsOnlyRows(TdxPage& APage, int32_t AParagraphIndex);

 private:
  std::vector<TdxRefPtr<TdxRow>> FRows;
  TdxRefPtr<TdxPage> FPage;
  TdxRefPtr<TdxColumn> FColumn;
  int32_t FParagraphIndex = -1;
  TdxCustomParagraph* FPreviousParagraph = nullptr;  // not owned
  TRect FPreviousBounds;
  int32_t FRunDelta = 0;
};
