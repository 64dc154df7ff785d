#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "richedit/layout/DroppedPages.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/utils/ReferencedObject.h"

class TdxBoxCollection;
class TdxDocumentModel;
class TdxParagraph;
class TdxPieceTable;

// A row of the edited paragraph as laid out, with the index its first box had among the
// paragraph's boxes.
struct TdxKeptParagraphRow {
  TdxRefPtr<TdxRow> Row;
  int32_t FirstBox = 0;
  int32_t Page = 0;  // 0 on the edited page, n on the n-th page after it
};

// The rows of the paragraph an edit lays out from one of its rows, from that row to the
// paragraph's end, as laid out: first on the edited page, whose column they are taken from, then
// on the pages after it, which the paragraph begins. With them the paragraph's box count now less
// what it was, the row last compared, and whether the paragraph's last row ended its page. Once a
// row laid out anew ends where one of them ended, with the same boxes, they stand again showing
// the paragraph's new boxes.
class TdxKeptParagraphRows {
 public:
  explicit TdxKeptParagraphRows(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}

  bool Empty() const { return FRows.empty(); }
  int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
  TdxParagraph* Paragraph() const { return FParagraph; }
  TdxPage* Page() const { return FPage.Get(); }
  TdxColumn* Column() const { return FColumn.Get(); }
  int32_t BoxDelta() const { return FBoxDelta; }
  bool EndsPage() const { return FEndsPage; }
  // The paragraph's last row as laid out.
  const TdxRow* LastRow() const { return FRows.back().Row.Get(); }
  // The pages after the edited one that the rows reach, in order: the reset takes them from the
  // pages it keeps aside, as they begin inside the paragraph, into Pages.
  const std::vector<TdxRefPtr<TdxPage>>& LaterPages() const { return FLaterPages; }
  TdxPageCollection& Pages() { return FPages; }
  void Clear();

  // Whether the rows of the paragraph AParagraphIndex of ADocumentModel depend on the text before
  // them alone, so that some of them can be kept.
  bool RowsDependOnTextAlone(TdxParagraph& AParagraph, int32_t AParagraphIndex,
                             TdxDocumentModel* ADocumentModel) const;
  // The paragraph AParagraph (AParagraphIndex, starting at AParagraphStart), measured again, is
  // laid out from the page of APages that shows its start: its rows are compared with its new
  // boxes (AFormatting, the paragraph formatting it has now). The result is the start of the row
  // from which it is laid out again, its rows kept from there on: the row before the first one
  // that the new boxes do not make alike (that row may take up a word of the next), and further
  // back while a row holds no space (the row above it may take up its first word). -1 when it is
  // laid out from its start, its rows kept all the same when some differ.
  int32_t Keep(TdxPageCollection& APages, TdxParagraph& AParagraph, int32_t AParagraphIndex,
               int32_t AFormatting, int32_t AParagraphStart);
  // The kept row on the edited page that the last row of the column, just ended, stands for, and
  // every box the kept rows after it show is the paragraph's new box there: its index, else -1.
  // Each row of the column is compared once.
  int32_t TwinOfLastRow();
  // The kept rows on the edited page from AFrom on show the paragraph's new boxes, placed as the
  // old ones were, and join ARows.
  void PutBack(size_t AFrom, TdxRowCollection& ARows);
  // The kept rows from AFrom on that are on the pages after the edited one.
  std::vector<TdxKeptParagraphRow> RowsOnLaterPages(size_t AFrom) const;
  // Whether the kept pages the rows reach follow AEditedPage, and what followed the last of them
  // (the first of ADropped) follows it again, or it was the document's last page.
  bool PagesRestorable(TdxPage& AEditedPage, const TdxDroppedPages& ADropped) const;
  // The rows show the boxes of AParagraph, whose box count grew by ABoxDelta, placed as theirs.
  static void ShowNewBoxes(const std::vector<TdxKeptParagraphRow>& ARows, TdxParagraph& AParagraph,
                           int32_t ABoxDelta);

 private:
  struct TdxWalk;
  // Whether the pages the rows reach follow AEditedPage, each one column in its section.
  bool PagesFollow(TdxPage& AEditedPage) const;
  // The row the layout goes on from among the rows alike: its index and start, or 0 and -1.
  std::pair<size_t, int32_t> RestartRow(const TdxWalk& AWalk, int32_t AParagraphStart) const;
  // The walk's rows from the alike one AFrom on are kept.
  void Take(const TdxWalk& AWalk, size_t AFrom);
  void Add(TdxRow* ARow, int32_t AFirstBox, TdxPage* APage, TdxPage* AEditedPage);
  // Whether the kept row AOld stands for the row ANew just laid out, from the paragraph's box
  // AFirstBox on, and every box the kept rows after it show is the paragraph's new box there.
  bool TakesOver(TdxRow& ANew, size_t AOld, int32_t AFirstBox) const;
  // The kept rows after AOld show the paragraph's boxes from ANext to its end.
  bool RowsAfterShowNewBoxes(size_t AOld, int32_t ANext, int32_t AFormatting) const;
  // The kept row would show the boxes from AFirst on just as it shows its own.
  bool CanShowNewBoxes(const TdxRow& ARow, const TdxBoxCollection& ABoxes, int32_t AFirst) const;

  TdxPieceTable* FPieceTable;  // not owned
  std::vector<TdxKeptParagraphRow> FRows;
  std::vector<TdxRefPtr<TdxPage>> FLaterPages;
  TdxPageCollection FPages;
  TdxParagraph* FParagraph = nullptr;  // not owned
  TdxRefPtr<TdxPage> FPage;
  TdxRefPtr<TdxColumn> FColumn;
  int32_t FBoxDelta = 0;
  const TdxRow* FLastCompared = nullptr;  // identity only
  bool FEndsPage = false;
};
