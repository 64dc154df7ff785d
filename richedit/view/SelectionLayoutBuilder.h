#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/layout/SelectionLayout.h"

class IdxLayoutView;
class TdxBox;
class TdxCustomPieceTable;
class TdxFloatingObjectBox;
class TdxDocumentLayout;
class TdxDocumentLayoutPosition;
class TdxDocumentModel;
class TdxPage;
class TdxTableCell;
class TdxTableCellViewInfo;

// Lays the document's selection out on the pages: for every selection item, in order, one
// document selection layout whose items cover what it selects, row by row, each stored under
// its page. The first row of an item is a row selection from its start character, a middle row
// an entire-row selection, the last row a row selection to its end character; a wholly selected
// table cell is one cell selection (a nested table inside a wholly selected cell is that cell's);
// a caret-only selection makes no items. A selection in a header, footer or text box is laid out
// where that part shows (the preferred page's). With a view, objects are selected too: a
// selection of one character that is a floating object's anchor or an inline picture makes one
// resizable rectangle (with its handles) and no rows, and every floating object anchored inside a
// longer selection a rectangle on its page besides the rows; in a text box its frame is selected
// too, with the caret alone. Built lazily: Invalidate forgets it, and a
// layout that could not be resolved (pages not formatted yet) is built again at the next question.
class TdxSelectionLayoutBuilder {
 public:
  // AView (may be nullptr: no object items) must answer this builder's SelectionLayout.
  TdxSelectionLayoutBuilder(TdxDocumentLayout* ADocumentLayout, TdxDocumentModel* ADocumentModel,
                            IdxLayoutView* AView = nullptr);
  ~TdxSelectionLayoutBuilder();
  TdxSelectionLayoutBuilder(const TdxSelectionLayoutBuilder&) = delete;
  TdxSelectionLayoutBuilder& operator=(const TdxSelectionLayoutBuilder&) = delete;

  // What the painters and hot zones read.
  TdxSelectionLayout& SelectionLayout() { return FSelectionLayout; }
  // The page whose header, footer or text box a selection in one of them is shown on, as the
  // caret's (others show the part on the last page that has it); a change builds anew.
  int32_t PreferredPageIndex() const { return FPreferredPageIndex; }
  // The piece table of the selection the layout was last built for; none before the first build.
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPreferredPageIndex(int32_t AValue);
  bool IsBuilt() const { return FBuilt; }
  // Nothing to do while the last document selection layout was updated successfully.
  void Update();
  void Invalidate();
  // The items on the page, in selection order, or none; raises the internal error before the
  // first Update.
  std::unique_ptr<TdxSelectionLayoutItemList> GetPageSelection(const TdxPage& APage) const;
  // Whether a document selection layout covers the log position (Start <= position < End).
  bool HitTest(int32_t ALogPosition);
  int32_t DocumentSelectionLayoutCount() const { return static_cast<int32_t>(FItems.size()); }
  bool UpdatedSuccessfully(int32_t AIndex) const {
    return FItems.at(static_cast<size_t>(AIndex)).UpdatedSuccessfully;
  }

 private:
  struct TdxItemLayout {
    std::unique_ptr<TdxDocumentLayoutPosition> Start;
    std::unique_ptr<TdxDocumentLayoutPosition> End;
    TdxDocumentSelectionLayout* Layout = nullptr;  // owned by FSelectionLayout
    bool UpdatedSuccessfully = false;
  };
  std::unique_ptr<TdxDocumentLayoutPosition> CreatePosition(int32_t ALogPosition) const;
  bool UpdateItem(TdxItemLayout& AItem);
  bool UpdateRows(TdxItemLayout& AItem);
  // The single selected object, stored under its page; false when there is none. One character
  // selected, a framed paragraph outside a table begun, or a field selected whole whose result is
  // one inline picture (a picture a field shows) select the object there.
  bool UpdateSingleObject(TdxItemLayout& AItem);
  // The resizable selection of the floating object or inline picture at P; none when there is
  // none there or P lies outside the item.
  std::shared_ptr<TdxResizableRectangularObjectSelectionLayout> ObjectAt(TdxItemLayout& AItem, int32_t P,
                                                                         bool AInlinePicturesOnly);
  // While a text box's text is selected (or holds the caret), the box's frame with its handles,
  // on the first page from the selection's start to its end that shows the box.
  void AddTextBoxFrameSelection(TdxItemLayout& AItem);
  bool UpdateItemsOf(TdxItemLayout& AItem);
  void AddAnchoredObjects(TdxItemLayout& AItem);
  // The floating object of the run laid out on the page for the active piece table: behind the
  // text, then wrapped, then in front.
  TdxFloatingObjectBox* FindFloatingObject(TdxPage& APage, int32_t ARunIndex) const;
  TdxTableCell* CellOf(int32_t AParagraphIndex) const;
  // The start of the cell's first paragraph and the mark of its last.
  int32_t CellStart(const TdxTableCell& ACell) const;
  int32_t CellEnd(const TdxTableCell& ACell) const;
  // The cell's view info among the tables of the position's column.
  TdxTableCellViewInfo* FindCellViewInfo(const TdxDocumentLayoutPosition& APosition,
                                         const TdxTableCell& ACell) const;
  int32_t PreviousVisible(int32_t ALogPosition) const;
  int32_t NextVisible(int32_t ALogPosition) const;

  TdxDocumentLayout* FDocumentLayout;  // not owned
  TdxDocumentModel* FDocumentModel;    // not owned
  IdxLayoutView* FView;                // not owned
  TdxCustomPieceTable* FPieceTable = nullptr;
  int32_t FPreferredPageIndex = 0;
  TdxSelectionLayout FSelectionLayout;
  std::vector<TdxItemLayout> FItems;
  bool FBuilt = false;
};
