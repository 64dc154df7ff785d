#include "richedit/control/qt/RichEditControlPainter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <typeinfo>

#include "platform/core/TryFinally.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControlBase.h"
#include "richedit/layout/LayoutDependentText.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/layout/paint/SelectionPainters.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/qt/ViewScreenPainters.h"

void TdxRichEditControlPainter::Draw(QPainter& APainter) {
  TdxInnerRichEditControl* inner = FControl ? FControl->InnerControl() : nullptr;
  if (inner == nullptr) return;
  inner->BeginDocumentRendering();
  platform::TryFinally(
      [&] {
        APainter.save();
        APainter.setClipRect(FControl->ClientBounds(), Qt::IntersectClip);
        // The view and what is drawn over it count pixels from the view's own corner.
        APainter.translate(FControl->ViewPixelBounds().topLeft());
        if (TdxRichEditViewScreenPainter* viewPainter = FControl->ViewPainter()) viewPainter->Draw(APainter);
        std::vector<TdxDeferredDraw> draws = std::move(FDeferredDraws);
        FDeferredDraws.clear();
        for (const TdxDeferredDraw& draw : draws) draw(APainter);
      },
      [&] {
        APainter.restore();
        inner->EndDocumentRendering();
      });
}

std::optional<TRect> TdxRichEditControlPainter::CalculateCaretPixelBounds(
    const TRect& ACaretBounds, const TRect& AClipBounds,
    const std::function<TRect(const TRect&)>& AToPixels) {
  const bool touches = ACaretBounds.Left <= AClipBounds.Right && ACaretBounds.Right >= AClipBounds.Left &&
                       ACaretBounds.Top <= AClipBounds.Bottom && ACaretBounds.Bottom >= AClipBounds.Top;
  if (!touches) return std::nullopt;
  TRect clipped{std::max(ACaretBounds.Left, AClipBounds.Left), std::max(ACaretBounds.Top, AClipBounds.Top),
                std::min(ACaretBounds.Right, AClipBounds.Right),
                std::min(ACaretBounds.Bottom, AClipBounds.Bottom)};
  if (clipped.Right < clipped.Left || clipped.Bottom < clipped.Top) clipped = TRect{};
  TRect pixels = AToPixels(clipped);
  if (pixels == TRect{} || pixels.Width() < 0 || pixels.Height() < 0) return std::nullopt;
  // A caret between two characters has no width of its own: it is drawn a pixel wide.
  if (pixels.Width() < 1) pixels.Right = pixels.Left + 1;
  if (pixels.Height() < 1) pixels.Bottom = pixels.Top + 1;
  return pixels;
}

namespace {

void AddRect(std::vector<int64_t>& AKey, const TRect& ARect) {
  AKey.insert(AKey.end(), {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom});
}

// The first and the last position of the main text that a stretch of paragraphs holds.
std::pair<int32_t, int32_t> ParagraphsRange(const TdxPieceTable& APieceTable, int32_t AFirst, int32_t ALast) {
  const auto& paragraphs = *APieceTable.Paragraphs();
  const int32_t count = paragraphs.Count();
  if (count == 0) return {0, 0};
  const auto* first = paragraphs.GetItem(std::clamp(AFirst, 0, count - 1));
  const auto* last = paragraphs.GetItem(std::clamp(ALast, 0, count - 1));
  return {first->LogPosition(), last->LogPosition() + std::max(last->Length(), 1) - 1};
}

// Collects where the selection layout's items lie instead of drawing them.
class TdxSelectionBoundsCollector : public IdxSelectionPainter {
 public:
  void Draw(TdxRowSelectionLayoutBase& AItem) override { Rows.push_back(AItem.Bounds()); }
  void Draw(TdxRectangularObjectSelectionLayout&) override { Objects = true; }
  void Draw(TdxFloatingObjectAnchorSelectionLayout&) override { Objects = true; }

  std::vector<TRect> Rows;
  bool Objects = false;
};

QRect Band(const QRect& AArea, int32_t ATop, int32_t ABottom) {
  // A row's glyphs and marks may reach a pixel or two past its bounds, and anything beside it
  // (a hanging number, a line number, italic overhang) stands on the same band of the view.
  constexpr int32_t margin = 2;
  return QRect(QPoint(AArea.left(), ATop - margin), QPoint(AArea.right(), ABottom + margin));
}

// A hash over the integers handed to it, in order. Each step is one-to-one in the hash, so a
// sequence that differs from another in one value always hashes differently.
class TdxHasher {
 public:
  void Add(int64_t AValue) {
    FHash = (FHash ^ static_cast<uint64_t>(AValue)) * 0x9E3779B97F4A7C15ull;
    FHash ^= FHash >> 29;
  }
  void Add(const TRect& ARect) {
    for (const int32_t value : {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom}) Add(value);
  }
  void Add(const String& AText) {
    Add(static_cast<int64_t>(AText.size()));
    for (const Char ch : AText) Add(ch);
  }
  // Never 0, which stands for "not told".
  size_t Value() const { return FHash == 0 ? 1 : static_cast<size_t>(FHash); }

 private:
  uint64_t FHash = 14695981039346656037ull;
};

// A box's kind: the name of its type, one string per type in the process.
int64_t KindOf(const void* ABoxType) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(ABoxType)); }

void AddFormatting(TdxHasher& AHasher, const TdxBox& ABox, TdxPieceTable& APieceTable) {
  // Every run of a piece table is a text run.
  auto* run = static_cast<TdxTextRunBase*>(ABox.GetRun(&APieceTable));
  if (run == nullptr) return AHasher.Add(-1);
  // Equal merged formatting has one index in the document's cache.
  run->EnsureMergedCharacterFormattingCacheIndexCalculated();
  AHasher.Add(run->MergedCharacterFormattingCacheIndex());
}

template <typename TCollection, typename TAdd>
void AddEach(TdxHasher& AHasher, const TCollection* AItems, TAdd AAddItem) {
  if (AItems == nullptr) return AHasher.Add(0);
  AHasher.Add(static_cast<int64_t>(AItems->Count()));
  for (int32_t i = 0; i < AItems->Count(); ++i) AAddItem((*AItems)[i]);
}

void AddAreas(TdxHasher& AHasher, const TdxHighlightAreaCollection* AAreas) {
  if (AAreas == nullptr) return AHasher.Add(0);
  AHasher.Add(AAreas->Count());
  for (int32_t i = 0; i < AAreas->Count(); ++i) {
    AHasher.Add(AAreas->GetItem(i).GetBounds());
    AHasher.Add(AAreas->GetItem(i).Color());
  }
}

void AddIntervalBoxes(TdxHasher& AHasher, const TdxVisitableDocumentIntervalBoxCollection* ABoxes) {
  if (ABoxes == nullptr) return AHasher.Add(0);
  AHasher.Add(static_cast<int64_t>(ABoxes->Count()));
  for (int32_t i = 0; i < ABoxes->Count(); ++i) {
    const TdxVisitableDocumentIntervalBox& box = *(*ABoxes)[i];
    AHasher.Add(KindOf(typeid(box).name()));
    AHasher.Add(box.Color());
    AHasher.Add(box.HorizontalPosition());
  }
}

// The row's boxes name runs and characters the text still has.
bool RowFitsText(const TdxRow& ARow, const TdxPieceTable& APieceTable) {
  const TdxRunCollection& runs = *APieceTable.Runs();
  const auto fits = [&](const TdxFormatterPosition& APos) {
    return APos.RunIndex >= 0 && APos.RunIndex < runs.Count() && APos.Offset >= 0 &&
           APos.Offset < runs.GetItem(APos.RunIndex)->Length();
  };
  const auto boxFits = [&](const TdxBox& ABox) { return fits(ABox.StartPos()) && fits(ABox.EndPos()); };
  // A list number stands at its paragraph's first run.
  if (const TdxBox* number = ARow.NumberingListBox())
    if (number->StartPos().RunIndex < 0 || number->StartPos().RunIndex >= runs.Count()) return false;
  const TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i)
    if (!boxFits(*boxes[i])) return false;
  return true;
}

// What a row draws, or 0 when it draws something this does not tell apart.
size_t RowContent(const TdxRow& ARow, TdxPieceTable& APieceTable) {
  TdxHasher hasher;
  hasher.Add(ARow.BaseLineOffset());
  hasher.Add(ARow.TextOffset());
  hasher.Add(ARow.SpacingBefore());
  if (const TdxBox* number = ARow.NumberingListBox()) {
    hasher.Add(number->Bounds());
    AddFormatting(hasher, *number, APieceTable);
  }
  const TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    const TdxBox& box = *boxes[i];
    // A picture is told by more than its place.
    if (box.IsInlinePicture()) return 0;
    hasher.Add(KindOf(typeid(box).name()));
    hasher.Add(box.Bounds());
    // The characters it shows (a field's result for a page number).
    hasher.Add(box.GetText(&APieceTable));
    if (box.IsTabSpaceBox()) {
      const auto& tab = static_cast<const TdxTabSpaceBox&>(box);
      hasher.Add(static_cast<int64_t>(tab.TabInfo().Leader()));
      hasher.Add(tab.LeaderCount());
    }
    AddFormatting(hasher, box, APieceTable);
  }
  if (const TdxSimpleRowExtendedBoxes* extended = ARow.InnerExtendedBoxes()) {
    const auto addLine = [&](const TdxUnderlineBox* ALine) {
      hasher.Add(ALine->UnderlineBounds());
      hasher.Add(ALine->ClipBounds());
      hasher.Add(ALine->UnderlineThickness());
    };
    AddEach(hasher, extended->InnerUnderlines(), addLine);
    AddEach(hasher, extended->InnerStrikeouts(), addLine);
    AddAreas(hasher, extended->InnerHighlightAreas());
    AddEach(hasher, extended->InnerSpecialTextBoxes(),
            [&](const TdxSpecialTextBox* ABox) { hasher.Add(ABox->Bounds()); });
    if (const TdxHiddenTextUnderlineBoxCollection* hidden = extended->InnerHiddenTextBoxes()) {
      hasher.Add(hidden->Count());
      for (int32_t i = 0; i < hidden->Count(); ++i) {
        hasher.Add((*hidden)[i]->Start());
        hasher.Add((*hidden)[i]->End());
        hasher.Add((*hidden)[i]->BottomOffset());
      }
    }
  }
  AddIntervalBoxes(hasher, ARow.InnerBookmarkBoxes());
  AddIntervalBoxes(hasher, ARow.InnerRangePermissionBoxes());
  AddAreas(hasher, ARow.InnerCommentHighlightAreas());
  AddAreas(hasher, ARow.InnerFieldHighlightAreas());
  AddAreas(hasher, ARow.InnerRangePermissionHighlightAreas());
  return hasher.Value();
}

bool RowsOverlap(const TdxPaintedFrame::TdxPaintedRow& ARow, int32_t AFrom, int32_t ATo) {
  return ARow.Start < ATo && ARow.End >= AFrom;
}

// Where a row stands: its page and its bounds there.
using TdxRowPlace = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;
TdxRowPlace PlaceOf(const TdxPaintedFrame::TdxPaintedRow& ARow) {
  return TdxRowPlace{ARow.PageIndex, ARow.Bounds.Top, ARow.Bounds.Left, ARow.Bounds.Bottom,
                     ARow.Bounds.Right};
}

// The row of the previous frame at ARow's place that shows the same text, moved by the edits
// AText, when the edits did not reach it.
const TdxPaintedFrame::TdxPaintedRow* UntouchedPreviousRow(const TdxPaintedFrame& APrevious,
                                                           const std::map<TdxRowPlace, size_t>& APlaces,
                                                           const TdxPaintedFrame::TdxPaintedRow& ARow,
                                                           const TdxChangedTextRange& AText) {
  if (RowsOverlap(ARow, AText.From, AText.To)) return nullptr;
  const auto at = APlaces.find(PlaceOf(ARow));
  if (at == APlaces.end()) return nullptr;
  const TdxPaintedFrame::TdxPaintedRow& old = APrevious.Rows[at->second];
  // Text before the edits stands where it stood; text after them moved by their shift.
  const int32_t shift = ARow.End < AText.From ? 0 : AText.Shift;
  return old.Start == ARow.Start - shift && old.End == ARow.End - shift ? &old : nullptr;
}

}  // namespace

TdxPaintedFrame TdxPaintedFrame::Capture(TdxRichEditView& AView, const TdxRichEditViewScreenPainter& APainter,
                                         TdxDocumentModel& AModel, const QPoint& AOrigin,
                                         const TdxPaintedFrame* APrevious, const TdxChangedTextRange* AText) {
  TdxPaintedFrame frame;
  std::vector<const TdxRow*> shown;  // the layout's row of each of the frame's rows
  auto* main = static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::vector<int64_t>& key = frame.Key;
  AddRect(key, AView.Bounds());
  float scale = AView.ScaleFactor();
  int32_t scaleBits = 0;
  static_assert(sizeof(scale) == sizeof(scaleBits));
  std::memcpy(&scaleBits, &scale, sizeof(scale));
  key.push_back(scaleBits);
  const TdxPageViewInfoCollection& pages = AView.PageViewInfos();
  key.push_back(pages.Count());
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo& info = *pages.Items(i);
    TdxPage* page = info.Page();
    AddRect(key, info.ClientBounds());
    if (page == nullptr) {
      key.push_back(-1);
      continue;
    }
    // The page count its page-dependent texts show: its own once the layout has told it, else the
    // pages laid out so far, as the final formatting takes it. (A page laid out again forgets its
    // count for a while: that alone changes no pixel.)
    const int32_t numPages =
        page->NumPages() > 0 ? page->NumPages()
        : AView.DocumentLayout() != nullptr
            ? TdxLayoutDependentTextContext::LayoutPageCount(AView.DocumentLayout()->Pages())
            : page->NumPages();
    key.insert(key.end(), {page->PageIndex(), page->PageOrdinal(), numPages, page->NumSkippedPages(),
                           page->PrimaryFormattingComplete() ? 1 : 0});
    AddRect(key, page->Bounds());
    for (const TdxPageArea* area :
         {static_cast<const TdxPageArea*>(page->Header()), static_cast<const TdxPageArea*>(page->Footer())}) {
      if (area == nullptr) {
        key.push_back(0);
        continue;
      }
      AddRect(key, area->Bounds());
      key.push_back(static_cast<int64_t>(reinterpret_cast<intptr_t>(area->PieceTable())));
    }
    key.push_back(page->InnerFootNotes() != nullptr ? page->InnerFootNotes()->Count() : 0);
    for (const TdxPageFloatingObjectList* objects :
         {&page->BackgroundFloatingObjects(), &page->FloatingObjects(), &page->ForegroundFloatingObjects()}) {
      key.push_back(objects->Count());
      for (int32_t o = 0; o < objects->Count(); ++o) {
        TdxFloatingObjectBox* box = (*objects)[o];
        AddRect(key, box->ExtendedBounds());
        AddRect(key, box->Bounds());
        key.push_back(static_cast<int64_t>(reinterpret_cast<intptr_t>(box->GetFloatingObjectRun())));
        if (box->PieceTable() == nullptr || box->PieceTable() == main) {
          const int32_t at = box->GetFirstPosition(main).LogPosition();
          frame.Objects.emplace_back(at, at);
        }
      }
    }
    const TdxPageAreaCollection& areas = page->Areas();
    for (int32_t a = 0; a < areas.Count(); ++a) {
      const TdxPageArea& area = *areas[a];
      AddRect(key, area.Bounds());
      const TdxBoxCollection& lineNumbers = area.LineNumbers();
      key.push_back(lineNumbers.Count());
      for (int32_t n = 0; n < lineNumbers.Count(); ++n) AddRect(key, lineNumbers[n]->Bounds());
      const TdxColumnCollection& columns = area.Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        const TdxColumn& column = *columns[c];
        AddRect(key, column.Bounds());
        if (TdxParagraphFrameBoxCollection* frames = column.InnerParagraphFrames()) {
          for (TdxParagraphFrameBox* box : *frames) {
            AddRect(key, box->Bounds());
            key.push_back(box->ParagraphIndex());
            key.push_back(box->LastParagraphIndex());
            if (box->PieceTable() == main)
              frame.Objects.push_back(
                  ParagraphsRange(*main, box->ParagraphIndex(), box->LastParagraphIndex()));
          }
        }
        if (TdxTableViewInfoCollection* tables = column.InnerTables()) {
          key.push_back(tables->Count());
          frame.ShowsTables = frame.ShowsTables || tables->Count() > 0;
          for (int32_t t = 0; t < tables->Count(); ++t) {
            const TdxTableViewInfo& table = *tables->GetItem(t);
            key.push_back(static_cast<int64_t>(reinterpret_cast<intptr_t>(table.Table())));
            const TdxTableCellViewInfoCollection& cells = table.Cells();
            key.push_back(cells.Count());
            for (int32_t k = 0; k < cells.Count(); ++k) AddRect(key, cells[k]->GetBounds());
            if (table.Table() != nullptr)
              frame.Objects.push_back(ParagraphsRange(*main, table.Table()->StartParagraphIndex(),
                                                      table.Table()->EndParagraphIndex()));
          }
        }
        const TdxRowCollection& rows = column.Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          const TdxRow& row = *rows[r];
          if (!RowFitsText(row, *main)) {
            frame.Stale = true;
            continue;
          }
          TdxPaintedRow painted;
          painted.PageIndex = page->PageIndex();
          painted.Bounds = row.Bounds();
          painted.Start = row.GetFirstPosition(main).LogPosition();
          painted.End = row.GetLastPosition(main).LogPosition();
          if (const auto* number = dynamic_cast<const TdxNumberingListBox*>(row.NumberingListBox()))
            painted.Numbering = std::hash<String>()(number->NumberingListText()) | 1;
          const TdxSimpleRowExtendedBoxes* extended = row.InnerExtendedBoxes();
          if (const TdxErrorBoxCollection* errors = extended ? extended->InnerErrors() : nullptr) {
            std::vector<int64_t> marks;
            for (int32_t e = 0; e < errors->Count(); ++e) {
              const TdxErrorBox& error = *errors->GetItem(e);
              AddRect(marks, error.UnderlineBounds());
              marks.push_back(static_cast<int64_t>(error.ErrorType()));
            }
            painted.Marks =
                std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(marks.data()),
                                                               marks.size() * sizeof(int64_t))) |
                1;
          }
          painted.Pixels = APainter.PageRectToPixels(row.Bounds(), info).translated(AOrigin);
          frame.Rows.push_back(painted);
          shown.push_back(&row);
        }
      }
    }
  }
  // What a row draws is hashed from all its boxes, the most of a frame's record. A row the edits
  // since the previous frame did not reach, at its place with its text, draws what it drew then
  // (the difference of the two frames holds it unchanged), so its hash is taken over; the pages
  // and what stands on them beside the rows must be the same for that.
  const bool samePages = APrevious != nullptr && AText != nullptr && !AText->All && !AText->Unplaced &&
                         !APrevious->Stale && APrevious->Key.size() >= key.size() &&
                         std::equal(key.begin(), key.end(), APrevious->Key.begin());
  std::map<TdxRowPlace, size_t> previousPlaces;
  if (samePages)
    for (size_t i = 0; i < APrevious->Rows.size(); ++i)
      previousPlaces.emplace(PlaceOf(APrevious->Rows[i]), i);
  for (size_t i = 0; i < frame.Rows.size(); ++i) {
    TdxPaintedRow& painted = frame.Rows[i];
    const TdxPaintedRow* old =
        samePages ? UntouchedPreviousRow(*APrevious, previousPlaces, painted, *AText) : nullptr;
    painted.Content = old != nullptr && old->Content != 0 ? old->Content : RowContent(*shown[i], *main);
  }
  return frame;
}

void TdxPaintedFrame::CaptureSelection(TdxRichEditView& AView, const TdxRichEditViewScreenPainter& APainter,
                                       TdxSelectionLayout* ALayout, const QPoint& AOrigin) {
  Selection.clear();
  SelectsObject = false;
  if (ALayout == nullptr || !APainter.ShouldDrawSelection()) return;
  const TdxPageViewInfoCollection& pages = AView.PageViewInfos();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TdxPageViewInfo& info = *pages.Items(i);
    if (info.Page() == nullptr) continue;
    std::unique_ptr<TdxSelectionLayoutItemList> items = ALayout->GetPageSelection(info.Page()->PageIndex());
    if (!items) continue;
    TdxSelectionBoundsCollector collector;
    for (int32_t k = 0; k < items->Count(); ++k) items->GetItem(k)->Draw(collector);
    SelectsObject = SelectsObject || collector.Objects;
    for (const TRect& bounds : collector.Rows)
      Selection.push_back(APainter.PageRectToPixels(bounds, info).translated(AOrigin).adjusted(-1, -1, 1, 1));
  }
}

QRegion TdxPaintedFrame::Changes(const TdxPaintedFrame& AOld, const TdxPaintedFrame& ANew,
                                 const TdxChangedTextRange& AText, const QRect& AArea) {
  if (AText.All || AOld.Stale || ANew.Stale || AOld.Key != ANew.Key) return AArea;
  // The handles of a selected object reach past its bounds: a change there repaints everything.
  if ((AOld.SelectsObject || ANew.SelectsObject) &&
      (AOld.SelectionKey != ANew.SelectionKey || !AText.Empty()))
    return AArea;
  // A cell's colours change without naming its text.
  if (AText.Unplaced && (AOld.ShowsTables || ANew.ShowsTables)) return AArea;
  // A table, frame or floating object is drawn as a whole from the text it holds.
  for (const auto& [first, last] : ANew.Objects)
    if (first < AText.To && last >= AText.From) return AArea;

  using TdxPlace = TdxRowPlace;
  const auto place = [](const TdxPaintedRow& ARow) { return PlaceOf(ARow); };
  std::map<TdxPlace, size_t> oldRows;
  for (size_t i = 0; i < AOld.Rows.size(); ++i) oldRows.emplace(place(AOld.Rows[i]), i);
  std::vector<bool> oldMatched(AOld.Rows.size(), false);
  std::set<TdxPlace> newPlaces;
  QRegion region;
  int32_t movedTop = std::numeric_limits<int32_t>::max();
  for (const TdxPaintedRow& row : ANew.Rows) {
    newPlaces.insert(place(row));
    const auto at = oldRows.find(place(row));
    bool same = false;
    if (at != oldRows.end()) {
      const TdxPaintedRow& old = AOld.Rows[at->second];
      if (!RowsOverlap(row, AText.From, AText.To)) {
        // Text before the edits stands where it stood; text after them moved by their shift.
        const int32_t shift = row.End < AText.From ? 0 : AText.Shift;
        same = old.Start == row.Start - shift && old.End == row.End - shift &&
               old.Numbering == row.Numbering && old.Marks == row.Marks;
      } else {
        // In the runs an edit touched: a row that draws the same as before, in the same place.
        same = old.Content != 0 && old.Content == row.Content && old.Numbering == row.Numbering &&
               old.Marks == row.Marks;
      }
    }
    if (at != oldRows.end()) oldMatched[at->second] = true;
    if (same) continue;
    if (at != oldRows.end())
      region += Band(AArea, row.Pixels.top(), row.Pixels.bottom());
    else
      movedTop = std::min(movedTop, row.Pixels.top());
  }
  for (size_t i = 0; i < AOld.Rows.size(); ++i)
    if (!oldMatched[i] && newPlaces.count(place(AOld.Rows[i])) == 0)
      movedTop = std::min(movedTop, AOld.Rows[i].Pixels.top());
  // Rows that came, went or moved push what follows them: everything from there down is drawn.
  if (movedTop != std::numeric_limits<int32_t>::max()) region += Band(AArea, movedTop, AArea.bottom());

  if (AOld.Caret != ANew.Caret) {
    if (!AOld.Caret.isEmpty()) region += AOld.Caret.adjusted(-1, -1, 1, 1);
    if (!ANew.Caret.isEmpty()) region += ANew.Caret.adjusted(-1, -1, 1, 1);
  }
  // Selected parts that are not in both frames.
  const auto order = [](const QRect& A, const QRect& B) {
    return std::tuple(A.top(), A.left(), A.bottom(), A.right()) <
           std::tuple(B.top(), B.left(), B.bottom(), B.right());
  };
  std::vector<QRect> before = AOld.Selection, after = ANew.Selection, changed;
  std::sort(before.begin(), before.end(), order);
  std::sort(after.begin(), after.end(), order);
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                std::back_inserter(changed), order);
  for (const QRect& rect : changed) region += rect;
  return region & AArea;
}
