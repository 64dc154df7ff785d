#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/BoxBase.h"

class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxDocumentLayoutPosition;
class TdxDocumentModel;
class TdxDragCaretPosition;
class TdxInputPosition;
class TdxRichEditView;
class TdxSelection;

// A layout position of ALogPosition in APieceTable, of the kind its part is found by: the main
// text on its pages, a header or footer in its area on the preferred page (else the last page
// that shows it), a text box in its own layout on its anchor's page.
std::unique_ptr<TdxDocumentLayoutPosition> CreatePieceTableLayoutPosition(TdxDocumentLayout* ADocumentLayout,
                                                                          TdxCustomPieceTable* APieceTable,
                                                                          int32_t ALogPosition,
                                                                          int32_t APreferredPageIndex);

// Where the caret of a view stands: the end of the document's selection resolved into the
// layout (page, row, character) of the active piece table, the page view info that shows it, and
// the caret's rectangle on the page. The layout position of its height (CaretBoundsPosition) is
// the character before the caret at a run boundary inside a paragraph, else its own position.
// The layout positions and the page view info are caches: the view invalidates them.
// The positions follow the active piece table: the main text is found on its pages, a header or
// footer in its area on the preferred page (else the last page that shows it), a text box in its
// own layout on its anchor's page; a switch of the active piece table makes them anew.
class TdxCaretPosition {
 public:
  // ADocumentModel: the document whose selection and active piece table the caret follows.
  TdxCaretPosition(TdxRichEditView* AView, TdxDocumentModel* ADocumentModel, int32_t APreferredPageIndex = 0);
  virtual ~TdxCaretPosition();
  TdxCaretPosition(const TdxCaretPosition&) = delete;
  TdxCaretPosition& operator=(const TdxCaretPosition&) = delete;

  TdxRichEditView* View() const { return FView; }
  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxDocumentLayoutPosition& Position() const { return *FPosition; }
  TdxDocumentLayoutPosition& CaretBoundsPosition() const;
  bool HasSeparateCaretBoundsPosition() const { return FSeparateBoundsPosition != nullptr; }
  TdxPageViewInfo* PageViewInfo() const { return FPageViewInfo.get(); }
  int32_t X() const { return FX; }
  void SetX(int32_t AValue) { FX = AValue; }
  int32_t TableCellTopAnchorIndex() const { return FTableCellTopAnchorIndex; }
  void SetTableCellTopAnchorIndex(int32_t AValue) { FTableCellTopAnchorIndex = AValue; }
  int32_t PreferredPageIndex() const { return FPreferredPageIndex; }
  // Passed on to the positions of a header, footer or text box, which are found again.
  void SetPreferredPageIndex(int32_t AValue);

  // The log positions of the selection's end as the caret shows it, never past the text.
  virtual int32_t VirtualLogPosition() const;
  virtual int32_t LogPosition() const;
  virtual bool UsePreviousBoxBounds() const;

  // True when the caret's position reached ALevel and a page view info shows its page; the page
  // view info is still found when only the page was.
  virtual bool Update(TdxLayoutDetailsLevel ALevel);
  // Layout units relative to the page, after a successful update to the character level.
  virtual TRect CalculateCaretBounds() const;
  // A forward selection that ends exactly at a row start shows its caret at the end of the
  // previous row: switches the selection to the previous box's bounds and updates again.
  virtual bool TryUsePreviousBoxBounds(TdxLayoutDetailsLevel ALevel);
  // A caret position fixed at ALogPosition, clamped into the text.
  virtual std::unique_ptr<TdxCaretPosition> CreateExplicitCaretPosition(int32_t ALogPosition) const;
  // The position of a drop under the mouse, on the same view and preferred page, in the same
  // part; it stands wherever it is told to.
  virtual std::unique_ptr<TdxDragCaretPosition> CreateDragCaretPosition() const;

  // The formatting text typed at ALogPosition of the active piece table takes: that of the
  // character before it (the first run of a field whose result ends there; a hidden run gives
  // way to the previous visible text run, else the next visible one).
  std::unique_ptr<TdxInputPosition> CreateInputPosition(int32_t ALogPosition) const;
  // The caret's own input position, made at the caret when it has none or the caret has moved
  // since; formatting set on it (a toggled bold with nothing selected) lasts until the caret moves.
  TdxInputPosition* GetInputPosition();
  // The caret's input position when it has a current one; none otherwise.
  TdxInputPosition* TryGetInputPosition();

  void Invalidate();
  void InvalidatePageViewInfo() { FPageViewInfo.reset(); }

 protected:
  virtual std::unique_ptr<TdxDocumentLayoutPosition> CreateCaretDocumentLayoutPosition(
      int32_t ALogPosition) const;
  TdxSelection* Selection() const;
  TdxCustomPieceTable* ActivePieceTable() const;
  int32_t AdjustLogPosition(int32_t ALogPosition) const;

 private:
  // Makes the positions anew when the active piece table or the view's layout is another one.
  void EnsurePositionFollowsActivePieceTable();
  // The position whose character lends the caret its height.
  TdxDocumentLayoutPosition* CalculateCaretBoundsPosition(TdxLayoutDetailsLevel ALevel);
  bool LookupPageViewInfo();

  TdxRichEditView* FView;            // not owned
  TdxDocumentModel* FDocumentModel;  // not owned
  std::unique_ptr<TdxDocumentLayoutPosition> FPosition;
  const TdxCustomPieceTable* FPositionPieceTable = nullptr;  // the active piece table FPosition is of
  uint64_t FPositionLayoutGeneration = 0;                    // the view's layout FPosition was made over
  std::unique_ptr<TdxDocumentLayoutPosition> FSeparateBoundsPosition;  // none: Position lends it
  std::shared_ptr<TdxPageViewInfo> FPageViewInfo;
  int32_t FX = 0;
  int32_t FTableCellTopAnchorIndex = -1;
  int32_t FPreferredPageIndex = 0;
  std::unique_ptr<TdxInputPosition> FInputPosition;
  // Where the input position was made: the piece table and the caret's place.
  const TdxCustomPieceTable* FInputPositionPieceTable = nullptr;
  int32_t FInputPositionLogPosition = -1;
};

// The caret at a fixed log position of the active piece table, as commands ask where it would
// stand.
class TdxExplicitCaretPosition : public TdxCaretPosition {
 public:
  TdxExplicitCaretPosition(TdxRichEditView* AView, TdxDocumentModel* ADocumentModel,
                           int32_t APreferredPageIndex, int32_t ALogPosition);
  int32_t VirtualLogPosition() const override { return FLogPosition; }
  int32_t LogPosition() const override { return FLogPosition; }
  bool UsePreviousBoxBounds() const override { return false; }
  bool TryUsePreviousBoxBounds(TdxLayoutDetailsLevel) override { return false; }

 private:
  int32_t FLogPosition;
};

// Where a drop would land while content is dragged over the view: its own log position of the
// active piece table, never the selection's, and never the previous box's bounds.
class TdxDragCaretPosition : public TdxCaretPosition {
 public:
  TdxDragCaretPosition(TdxRichEditView* AView, TdxDocumentModel* ADocumentModel, int32_t APreferredPageIndex)
      : TdxCaretPosition(AView, ADocumentModel, APreferredPageIndex) {}
  int32_t VirtualLogPosition() const override { return FLogPosition; }
  int32_t LogPosition() const override { return FLogPosition; }
  bool UsePreviousBoxBounds() const override { return false; }
  bool TryUsePreviousBoxBounds(TdxLayoutDetailsLevel) override { return false; }
  // A new place, clamped into the active piece table, is found again at the next update.
  void SetLogPosition(int32_t ALogPosition);

 private:
  int32_t FLogPosition = 0;
};
