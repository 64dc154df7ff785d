#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

class IdxBoxMeasurerProvider;
class TdxCounters;
class TdxDocumentLayout;
class TdxPage;
class TdxPieceTable;

// Lays out the text of a text box, or the paragraphs of a paragraph frame, into one column of a
// layout of its own: one page, one page area, one column at ColumnLocation, ColumnSize wide.
// Formatting stops at the end of the text (for a frame, at its last paragraph) or once a row
// reaches the given bottom; the layout handed over keeps one page only (for a box of a chain,
// the page of that box). The layout is handed over to the floating-object or frame box that
// shows it.
class TdxTextBoxFloatingObjectContentPrinter {
 public:
  // A height this large stands for a column without bottom.
  static constexpr int32_t UnboundedHeight = 0x1FFFFFFF;

  TdxTextBoxFloatingObjectContentPrinter(TdxPieceTable* APieceTable,
                                         std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
                                         TdxPage* APageNumberSource);
  ~TdxTextBoxFloatingObjectContentPrinter();
  TdxTextBoxFloatingObjectContentPrinter(const TdxTextBoxFloatingObjectContentPrinter&) = delete;
  TdxTextBoxFloatingObjectContentPrinter& operator=(const TdxTextBoxFloatingObjectContentPrinter&) = delete;

  const TPoint& ColumnLocation() const { return FColumnLocation; }
  void SetColumnLocation(const TPoint& AValue) { FColumnLocation = AValue; }
  const TSize& ColumnSize() const { return FColumnSize; }
  void SetColumnSize(const TSize& AValue) { FColumnSize = AValue; }
  // -1 formats the whole piece table; a paragraph index formats the frame that starts there,
  // and after Format it is the frame's last paragraph.
  int32_t FrameParagraphIndex() const { return FFrameParagraphIndex; }
  void SetFrameParagraphIndex(int32_t AValue) { FFrameParagraphIndex = AValue; }

  // The page the content stands on, for what is placed from the page: a frame's floating objects
  // anchored at the page stand where they would outside the frame. Unset, the content's page is
  // its column.
  void SetPageBounds(const TRect& AValue) {
    FPageBounds = AValue;
    FHasPageBounds = true;
  }

  // The counters that number note marks in the text; none gives the content counters of its own.
  void SetNoteCounters(TdxCounters* AValue) { FNoteCounters = AValue; }

  // A box of a chain of linked boxes shows the rows of the story that the boxes before it left:
  // those boxes' column sizes, in chain order, are laid out first (each a page of its own, at
  // ColumnLocation) and their rows dropped. With AExact the box's own column ends at its height,
  // and the rows below go to the next box; without it the column has no bottom (the last box of
  // a chain clips or grows, as a single box does).
  void SetChainColumns(std::vector<TSize> APrecedingSizes, bool AExact) {
    FPrecedingColumnSizes = std::move(APrecedingSizes);
    FExactColumnHeight = AExact;
  }
  // After Format: whether rows of the story were left for a box after this one.
  bool HasRowsForNextBox() const { return FHasRowsForNextBox; }

  // Formats and answers the bottom of the laid-out content (the column top when nothing was
  // laid out). Rows stop once one reaches AMaxBottom.
  int32_t Format(int32_t AMaxBottom);
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout.get(); }
  // The laid-out content, for the box that shows it; the printer keeps none afterwards.
  std::unique_ptr<TdxDocumentLayout> ExtractDocumentLayout();

 private:
  TdxPieceTable* FPieceTable;  // not owned
  std::shared_ptr<IdxBoxMeasurerProvider> FMeasurerProvider;
  TdxPage* FPageNumberSource;  // not owned
  TPoint FColumnLocation;
  TSize FColumnSize;
  TRect FPageBounds;
  bool FHasPageBounds = false;
  int32_t FFrameParagraphIndex = -1;
  TdxCounters* FNoteCounters = nullptr;  // not owned
  std::vector<TSize> FPrecedingColumnSizes;
  bool FExactColumnHeight = false;
  bool FHasRowsForNextBox = false;
  std::unique_ptr<TdxDocumentLayout> FDocumentLayout;
};
