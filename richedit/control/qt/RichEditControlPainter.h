#pragma once

#include <QRect>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"

class QPainter;
class TdxDocumentModel;
class TdxRichEditControlBase;
class TdxRichEditView;
class TdxRichEditViewScreenPainter;
class TdxSelectionLayout;
struct TdxChangedTextRange;

// What one frame of the control showed, in enough detail to tell which of its pixels a later frame
// changes: a keystroke then repaints the rows it touched and the caret, not the window.
struct TdxPaintedFrame {
  // A row of the main text on a visible page.
  struct TdxPaintedRow {
    int32_t PageIndex = 0;
    TRect Bounds;       // on its page, in layout units
    int32_t Start = 0;  // the first and the last position of the text it shows
    int32_t End = 0;
    size_t Numbering = 0;  // the list number it starts with, hashed: it follows other paragraphs
    size_t Marks = 0;      // its misspelling marks, hashed: the checker places them on its own
    // What it draws, hashed without its text positions (its boxes' kinds, places, characters and
    // formatting, its lines and marks): an edit's range covers whole runs, and the rows of the run
    // it did not reach draw as before. 0: it draws something the hash does not tell (a picture).
    size_t Content = 0;
    QRect Pixels;  // where it shows, in the control's pixels
  };

  // Everything that, when it differs, may move or restyle the whole picture: the view, its size,
  // zoom and scroll, the pages shown, and what stands on them beside the rows (headers and
  // footers, tables, paragraph frames, floating objects, line numbers).
  std::vector<int64_t> Key;
  std::vector<TdxPaintedRow> Rows;
  // The main text's ranges [first, last] of the tables, frames and floating objects shown: an
  // edit in one of them may change it as a whole.
  std::vector<std::pair<int32_t, int32_t>> Objects;
  bool ShowsTables = false;
  std::vector<QRect> Selection;       // the selected parts of rows and cells, in the control's pixels
  bool SelectsObject = false;         // a picture or floating object is selected, with its handles
  std::vector<int64_t> SelectionKey;  // what is selected, where
  QRect Caret;                        // none when no caret is drawn
  // A row names text that is no longer there: the layout was not told of an edit, and nothing of
  // the frame can be compared.
  bool Stale = false;

  // Reads the rows, pages and objects of the view's visible pages (under the formatter's baton);
  // AOrigin is the view's corner in the control. The caller fills in the caret, the selection and
  // its own part of the key. Given the previous frame and the edits AText since, the rows the
  // edits did not reach keep what that frame read of their content.
  static TdxPaintedFrame Capture(TdxRichEditView& AView, const TdxRichEditViewScreenPainter& APainter,
                                 TdxDocumentModel& AModel, const QPoint& AOrigin,
                                 const TdxPaintedFrame* APrevious = nullptr,
                                 const TdxChangedTextRange* AText = nullptr);
  // The selected rows and cells of the selection layout on the visible pages.
  void CaptureSelection(TdxRichEditView& AView, const TdxRichEditViewScreenPainter& APainter,
                        TdxSelectionLayout* ALayout, const QPoint& AOrigin);
  // The pixels of AArea that differ from AOld in ANew, after the edits AText of the text between
  // them: the rows whose text or place changed (from the first row that moved down to the bottom
  // when rows moved), the caret and the selection where they were and where they are. The whole
  // area when the view, the pages or the objects beside the text differ, or an edit reached an
  // object.
  static QRegion Changes(const TdxPaintedFrame& AOld, const TdxPaintedFrame& ANew,
                         const TdxChangedTextRange& AText, const QRect& AArea);
};

// Puts one frame of the active view on the control: the content through the view painter (the
// caret and feedback lines drawn inverted over it), then the drawings registered during the
// frame. The document is read under the formatter's baton for the whole frame.
class TdxRichEditControlPainter {
 public:
  using TdxDeferredDraw = std::function<void(QPainter&)>;

  explicit TdxRichEditControlPainter(TdxRichEditControlBase* AControl) : FControl(AControl) {}
  virtual ~TdxRichEditControlPainter() = default;

  TdxRichEditControlBase* Control() const { return FControl; }
  virtual void Draw(QPainter& APainter);
  void RegisterDeferredDraw(TdxDeferredDraw ADraw) { FDeferredDraws.push_back(std::move(ADraw)); }

  // Where the caret is drawn: ACaretBounds (layout units on its page) kept to AClipBounds (the
  // view's area on the page, padding included) and mapped to pixels by AToPixels, at least one
  // pixel wide and high. None when the caret lies outside the area or maps to no rectangle.
  static std::optional<TRect> CalculateCaretPixelBounds(const TRect& ACaretBounds, const TRect& AClipBounds,
                                                        const std::function<TRect(const TRect&)>& AToPixels);

 private:
  TdxRichEditControlBase* FControl;  // not owned
  std::vector<TdxDeferredDraw> FDeferredDraws;
};

// Paints nothing: the control uses it while it lays itself out, so that no half-arranged state
// reaches the screen.
class TdxEmptyRichEditControlPainter : public TdxRichEditControlPainter {
 public:
  using TdxRichEditControlPainter::TdxRichEditControlPainter;
  void Draw(QPainter&) override {}
};
