#include "richedit/layout/KeptParagraphRows.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/FastCast.h"
#include "richedit/layout/KeptRows.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/ParagraphFrame.h"

namespace {

// The width a box of a row was measured with: a row keeps a space's in its least width, as the
// final formatting stretches the spaces of justified rows.
int32_t LaidOutBoxWidth(TdxBox& ABox) {
  if (auto* space = platform::FastCast<IdxSpaceBox>(&ABox)) return space->MinWidth();
  return ABox.Bounds().Width();
}

// A box of a row as laid out stands for the box the paragraph's new measurement made there.
bool SameMeasuredBox(TdxBox& ALaidOut, TdxBox& AMeasured) {
  return typeid(ALaidOut) == typeid(AMeasured) && ALaidOut.StartPos() == AMeasured.StartPos() &&
         ALaidOut.EndPos() == AMeasured.EndPos() && LaidOutBoxWidth(ALaidOut) == AMeasured.Bounds().Width() &&
         ALaidOut.Bounds().Height() == AMeasured.Bounds().Height();
}

bool HoldsSpace(TdxRow& ARow) {
  const TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i)
    if (boxes[i]->IsSpaceBox()) return true;
  return false;
}

// The flags a row gets from the runs of the boxes it holds; the others come from its place in
// the paragraph.
constexpr TdxRowProcessingFlag RunRowProcessingFlags[] = {
    TdxRowProcessingFlag::ProcessCharacterLines, TdxRowProcessingFlag::ProcessHiddenText,
    TdxRowProcessingFlag::ProcessTextHighlight, TdxRowProcessingFlag::ProcessSpecialTextBoxes,
    TdxRowProcessingFlag::ProcessLayoutDependentText};

int32_t BoxLength(const TdxBox& ABox) {
  const TdxFormatterPosition start = ABox.StartPos();
  const TdxFormatterPosition end = ABox.EndPos();
  return end.RunIndex == start.RunIndex ? end.Offset - start.Offset : -1;
}

// A box of a kept row stands for the paragraph's new box: of its kind, as long, measured as wide
// and as high, and, for a tab, as a new layout would make it there.
bool SameLaidOutBox(TdxBox& AOld, TdxBox& ANew, int32_t ANewWidth) {
  if (typeid(AOld) != typeid(ANew) || LaidOutBoxWidth(AOld) != ANewWidth ||
      AOld.Bounds().Height() != ANew.Bounds().Height())
    return false;
  const int32_t length = BoxLength(AOld);
  return length >= 0 && length == BoxLength(ANew);
}

// The row ends where the kept one ended, at its place, as high, and shows the same boxes.
bool KeptRowStandsFor(TdxRow& AOld, TdxRow& ANew) {
  if (AOld.Paragraph() != ANew.Paragraph() || AOld.Bounds() != ANew.Bounds() ||
      AOld.SpacingBefore() != ANew.SpacingBefore() || AOld.TextOffset() != ANew.TextOffset() ||
      AOld.LineNumber() != ANew.LineNumber() || AOld.ProcessingFlags() != ANew.ProcessingFlags() ||
      AOld.LastParagraphRowOriginalHeight() != ANew.LastParagraphRowOriginalHeight() ||
      AOld.ParagraphFormattingIndex() != ANew.ParagraphFormattingIndex() ||
      AOld.NumberingListBox() != nullptr || ANew.NumberingListBox() != nullptr ||
      AOld.Boxes().Count() != ANew.Boxes().Count())
    return false;
  for (int32_t i = 0; i < AOld.Boxes().Count(); ++i) {
    TdxBox& before = *AOld.Boxes()[i];
    TdxBox& now = *ANew.Boxes()[i];
    if (!SameLaidOutBox(before, now, LaidOutBoxWidth(now))) return false;
    if (auto* tab = platform::FastCast<TdxTabSpaceBox>(&before)) {
      auto* newTab = platform::FastCast<TdxTabSpaceBox>(&now);
      if (!newTab || !(tab->TabInfo() == newTab->TabInfo()) || tab->LeaderCount() != newTab->LeaderCount())
        return false;
    }
  }
  return true;
}

// What the final formatting or the rows controller gave a row that names positions of the text
// and that the row would keep unchanged when its boxes move: none of it, but the squiggles.
bool HoldsPositionedDecorations(const TdxRow& ARow) {
  const auto* extended = static_cast<const TdxRowExtendedBoxes*>(ARow.InnerExtendedBoxes());
  if (extended == nullptr) return false;
  const auto any = [](const auto* ACollection) { return ACollection != nullptr && ACollection->Count() > 0; };
  return any(extended->InnerSpecialTextBoxes()) || any(extended->InnerBoxRanges()) ||
         any(extended->InnerHiddenTextBoxes()) || any(extended->InnerBookmarkBoxes()) ||
         any(extended->InnerCommentBoxes()) || any(extended->InnerRangePermissionBoxes()) ||
         any(extended->InnerFieldHighlightAreas()) || any(extended->InnerCommentHighlightAreas()) ||
         any(extended->InnerRangePermissionHighlightAreas());
}

// The position AOld's box at AIndex of the row shows, as the box that takes its place shows it.
bool MovePosition(const TdxRow& ARow, const TdxBoxCollection& ANew, int32_t ANewFirst,
                  TdxFormatterPosition& APosition) {
  const TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    const TdxFormatterPosition start = boxes[i]->StartPos();
    const TdxFormatterPosition end = boxes[i]->EndPos();
    if (start.RunIndex != APosition.RunIndex || APosition.Offset < start.Offset ||
        APosition.Offset > end.Offset)
      continue;
    const TdxFormatterPosition moved = ANew[ANewFirst + i]->StartPos();
    APosition = TdxFormatterPosition(moved.RunIndex, moved.Offset + APosition.Offset - start.Offset,
                                     APosition.BoxIndex);
    return true;
  }
  return false;
}

// The squiggles of the row move with its boxes to the paragraph's boxes from AFirst on.
void MoveSquiggles(TdxRow& ARow, const TdxBoxCollection& ABoxes, int32_t AFirst) {
  if (TdxSimpleRowExtendedBoxes* extended = ARow.InnerExtendedBoxes())
    if (TdxErrorBoxCollection* errors = extended->InnerErrors())
      for (int32_t e = 0; e < errors->Count(); ++e) {
        TdxErrorBox* error = errors->GetItem(e);
        TdxFormatterPosition start = error->StartPos();
        TdxFormatterPosition end = error->EndPos();
        MovePosition(ARow, ABoxes, AFirst, start);
        MovePosition(ARow, ABoxes, AFirst, end);
        error->SetStartPos(start);
        error->SetEndPos(end);
      }
}

// The row shows the paragraph's boxes from AFirst on in place of its own, each placed as the one it
// replaces was (by the rows controller, or by the final formatting), its squiggles moved with them.
void ShowParagraphBoxes(TdxRow& ARow, const TdxBoxCollection& ABoxes, int32_t AFirst) {
  MoveSquiggles(ARow, ABoxes, AFirst);
  TdxBoxCollection& laidOut = ARow.Boxes();
  for (int32_t i = 0; i < laidOut.Count(); ++i) {
    TdxBox* old = laidOut[i];
    TdxBox* now = ABoxes[AFirst + i];
    // Placed as the old box was: the rows controller's bounds, or the final formatting's.
    if (auto* space = platform::FastCast<IdxSpaceBox>(now)) space->SetMinWidth(LaidOutBoxWidth(*old));
    if (auto* tab = platform::FastCast<TdxTabSpaceBox>(now)) {
      const auto* oldTab = static_cast<const TdxTabSpaceBox*>(old);
      tab->SetTabInfo(oldTab->TabInfo());
      tab->SetLeaderCount(oldTab->LeaderCount());
    }
    now->SetBounds(old->Bounds());
    laidOut.SetItem(i, now);
  }
}

}  // namespace

// The paragraph's rows as laid out, compared with the boxes it measures now, page after page: the
// rows that show what it measures, in order, each with its column and page; then the rows from the
// first that does not to the paragraph's end, each with its column, its page and the index its
// first box had among the boxes the rows were laid out from.
struct TdxKeptParagraphRows::TdxWalk {
  struct TdxLaterRow {
    TdxRow* Row;
    TdxColumn* Column;
    int32_t FirstBox;
    TdxPage* Page;
  };
  enum class TdxPageEnd : uint8_t { NotFound, ParagraphEnded, ParagraphGoesOn };

  TdxWalk(TdxParagraph& AParagraph, int32_t AParagraphIndex, int32_t AFormatting)
      : Paragraph(AParagraph),
        Boxes(AParagraph.BoxCollection()),
        First(AParagraph.FirstRunIndex(), 0, 0),
        ParagraphIndex(AParagraphIndex),
        Formatting(AFormatting) {}

  // False when the paragraph's rows cannot be compared: its first row is not where it starts, or
  // a page before the first row that differs is not one of rows alone.
  bool Run(TdxPageCollection& APages, int32_t AFirstPage);
  bool BeginsWithAnotherParagraph(TdxPage& APage) const;
  TdxPageEnd WalkPage(TdxPage& APage);
  void Compare(TdxRow& ARow, TdxColumn* AColumn, TdxPage* APage);
  bool ShowsMeasuredBoxes(TdxRow& ARow);

  TdxParagraph& Paragraph;
  TdxSimpleParagraphBoxCollection& Boxes;
  // The paragraph's first run is before the edit: the layout's rows still name it as they did.
  const TdxFormatterPosition First;
  const int32_t ParagraphIndex;
  const int32_t Formatting;
  std::vector<std::pair<TdxRow*, TdxColumn*>> Alike;
  std::vector<TdxPage*> AlikePages;
  std::vector<TdxLaterRow> Later;
  int32_t Next = 0;          // the measured box the next laid-out box stands for
  int32_t LaidOutBoxes = 0;  // the boxes of the rows walked so far
  bool Differs = false;
  bool LaterComplete = true;  // the later rows reach the paragraph's end on pages of rows alone
  bool EndsPage = true;       // the paragraph's last row is its column's last
};

bool TdxKeptParagraphRows::TdxWalk::Run(TdxPageCollection& APages, int32_t AFirstPage) {
  for (int32_t pageIndex = AFirstPage; pageIndex < APages.Count(); ++pageIndex) {
    TdxPage& page = *APages[pageIndex];
    if (pageIndex > AFirstPage && BeginsWithAnotherParagraph(page)) break;
    if (!page.PrimaryFormattingComplete() || !TdxKeptRows::PageHoldsOnlyRows(page, ParagraphIndex)) {
      if (!Differs) return false;
      LaterComplete = false;
      break;
    }
    const TdxPageEnd end = WalkPage(page);
    if (end == TdxPageEnd::NotFound) return false;
    if (end == TdxPageEnd::ParagraphEnded) {
      EndsPage = false;
      break;
    }
  }
  return true;
}

bool TdxKeptParagraphRows::TdxWalk::BeginsWithAnotherParagraph(TdxPage& APage) const {
  // A page that begins with another paragraph follows the paragraph's last row.
  const TdxPageAreaCollection& areas = APage.Areas();
  const TdxRowCollection* rows =
      !areas.Empty() && !areas[0]->Columns().Empty() ? &areas[0]->Columns()[0]->Rows() : nullptr;
  return rows && !rows->Empty() && (*rows)[0]->Paragraph() != &Paragraph;
}

TdxKeptParagraphRows::TdxWalk::TdxPageEnd TdxKeptParagraphRows::TdxWalk::WalkPage(TdxPage& APage) {
  TdxColumn* column = APage.Areas()[0]->Columns()[0];
  TdxRowCollection& rows = column->Rows();
  int32_t index = 0;
  if (Alike.empty() && !Differs) {
    index = rows.BinarySearchBoxIndex(First);
    if (index < 0 || index >= rows.Count() || rows[index]->GetFirstFormatterPosition() != First)
      return TdxPageEnd::NotFound;
  }
  for (; index < rows.Count() && rows[index]->Paragraph() == &Paragraph; ++index)
    Compare(*rows[index], column, &APage);
  return index < rows.Count() ? TdxPageEnd::ParagraphEnded : TdxPageEnd::ParagraphGoesOn;
}

void TdxKeptParagraphRows::TdxWalk::Compare(TdxRow& ARow, TdxColumn* AColumn, TdxPage* APage) {
  if (!Differs) {
    if (ShowsMeasuredBoxes(ARow)) {
      Alike.emplace_back(&ARow, AColumn);
      AlikePages.push_back(APage);
      LaidOutBoxes += ARow.Boxes().Count();
      return;
    }
    Differs = true;
  }
  Later.push_back({&ARow, AColumn, LaidOutBoxes, APage});
  LaidOutBoxes += ARow.Boxes().Count();
}

bool TdxKeptParagraphRows::TdxWalk::ShowsMeasuredBoxes(TdxRow& ARow) {
  const TdxBoxCollection& laidOut = ARow.Boxes();
  bool same = ARow.ParagraphFormattingIndex() == Formatting && ARow.NumberingListBox() == nullptr;
  for (int32_t b = 0; same && b < laidOut.Count(); ++b, ++Next)
    same = Next < Boxes.Count() && SameMeasuredBox(*laidOut[b], *Boxes.GetItem(Next));
  return same;
}

void TdxKeptParagraphRows::Clear() {
  FRows.clear();
  FLaterPages.clear();
  FPages.Clear();
  FParagraph = nullptr;
  FPage = TdxRefPtr<TdxPage>();
  FColumn = TdxRefPtr<TdxColumn>();
  FLastCompared = nullptr;
}

bool TdxKeptParagraphRows::RowsDependOnTextAlone(TdxParagraph& AParagraph, int32_t AParagraphIndex,
                                                 TdxDocumentModel* ADocumentModel) const {
  // Rows of lists, frames, cells and bordered paragraphs, rows kept together or hyphenated depend
  // on more than the text before them.
  if (!FPieceTable->IsMain() || AParagraph.IsInList() || AParagraph.GetMergedFrameProperties() ||
      FPieceTable->GetParagraphTableCell(AParagraphIndex) || TdxParagraphBorders::HasBorders(AParagraph) ||
      AParagraph.MergedParagraphFormatting().KeepLinesTogether() ||
      AParagraph.MergedParagraphFormatting().KeepWithNext() ||
      ADocumentModel->DocumentProperties()->HyphenateDocument())
    return false;
  // A hidden mark joins a paragraph to the next in the layout: the rows of the two are laid out as
  // one, and neither paragraph's own boxes show them.
  TdxVisibleTextFilterBase& filter = *FPieceTable->VisibleTextFilter();
  return filter.IsRunVisible(AParagraph.LastRunIndex()) &&
         (AParagraphIndex <= 0 ||
          filter.IsRunVisible(FPieceTable->Paragraphs()->GetItem(AParagraphIndex - 1)->LastRunIndex()));
}

int32_t TdxKeptParagraphRows::Keep(TdxPageCollection& APages, TdxParagraph& AParagraph,
                                   int32_t AParagraphIndex, int32_t AFormatting, int32_t AParagraphStart) {
  TdxWalk walk(AParagraph, AParagraphIndex, AFormatting);
  const int32_t pageIndex = APages.BinarySearchBoxIndex(walk.First);
  if (pageIndex < 0 || pageIndex >= APages.Count()) return -1;
  if (!walk.Run(APages, pageIndex)) return -1;
  // Every row alike: the edit changed what comes after the rows (or what they do not show).
  if (!walk.Differs) return -1;
  // The paragraph's rows from the row the layout goes on from are kept aside, to stand again
  // once a row laid out anew ends as one of them ended: on that row's page, and on the pages
  // after it that the paragraph reaches. Laid out from its start, the paragraph may still end as
  // it ended.
  FRows.clear();
  const auto [row, logPosition] = RestartRow(walk, AParagraphStart);
  Take(walk, row);
  return logPosition;
}

std::pair<size_t, int32_t> TdxKeptParagraphRows::RestartRow(const TdxWalk& AWalk,
                                                            int32_t AParagraphStart) const {
  const std::vector<std::pair<TdxRow*, TdxColumn*>>& alike = AWalk.Alike;
  // The row before the changed one may take up a word of it.
  for (size_t i = alike.size() >= 2 ? alike.size() - 1 : 0; i >= 1; --i) {
    if (alike[i - 1].second != alike[i].second) break;  // no row above it on its page
    if (!HoldsSpace(*alike[i].first)) continue;
    const TdxFormatterPosition from = alike[i].first->GetFirstFormatterPosition();
    if (from.RunIndex < 0 || from.RunIndex >= FPieceTable->Runs()->Count()) break;
    const int32_t logPosition =
        TdxDocumentModelPosition::FromRunStart(FPieceTable, from.RunIndex).LogPosition() + from.Offset;
    if (logPosition <= AParagraphStart) break;
    return {i, logPosition};
  }
  return {0, -1};
}

void TdxKeptParagraphRows::Take(const TdxWalk& AWalk, size_t AFrom) {
  if (!AWalk.LaterComplete) return;
  const bool fromAlike = AFrom < AWalk.Alike.size();
  TdxPage* edited = fromAlike ? AWalk.AlikePages[AFrom] : AWalk.Later.front().Page;
  int32_t firstBox = 0;
  for (size_t i = 0; i < AFrom; ++i) firstBox += AWalk.Alike[i].first->Boxes().Count();
  for (size_t i = AFrom; i < AWalk.Alike.size(); ++i) {
    Add(AWalk.Alike[i].first, firstBox, AWalk.AlikePages[i], edited);
    firstBox += AWalk.Alike[i].first->Boxes().Count();
  }
  for (const TdxWalk::TdxLaterRow& row : AWalk.Later) Add(row.Row, row.FirstBox, row.Page, edited);
  FParagraph = &AWalk.Paragraph;
  FColumn = TdxRefPtr<TdxColumn>(fromAlike ? AWalk.Alike[AFrom].second : AWalk.Later.front().Column);
  FPage = TdxRefPtr<TdxPage>(edited);
  FBoxDelta = AWalk.Boxes.Count() - AWalk.LaidOutBoxes;
  FLastCompared = nullptr;
  FEndsPage = AWalk.EndsPage;
}

void TdxKeptParagraphRows::Add(TdxRow* ARow, int32_t AFirstBox, TdxPage* APage, TdxPage* AEditedPage) {
  if (APage != AEditedPage && (FLaterPages.empty() || FLaterPages.back().Get() != APage))
    FLaterPages.emplace_back(APage);
  FRows.push_back({TdxRefPtr<TdxRow>(ARow), AFirstBox, static_cast<int32_t>(FLaterPages.size())});
}

int32_t TdxKeptParagraphRows::TwinOfLastRow() {
  TdxRowCollection& rows = FColumn->Rows();
  if (rows.Empty() || rows.Last() == FLastCompared) return -1;
  TdxRow& row = *rows.Last();
  FLastCompared = &row;
  TdxSimpleParagraphBoxCollection& collection = FParagraph->BoxCollection();
  if (row.Paragraph() != FParagraph || row.Boxes().Empty() || !collection.IsValid()) return -1;
  // The row shows the paragraph's new boxes from one on.
  const TdxBoxCollection& boxes = collection.InnerCollection();
  const int32_t first = boxes.BinarySearchBoxIndex(row.Boxes()[0]->StartPos());
  if (first < 0 || first + row.Boxes().Count() > boxes.Count()) return -1;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    if (boxes[first + i] != row.Boxes()[i]) return -1;
  const auto old = std::lower_bound(
      FRows.begin(), FRows.end(), first - FBoxDelta,
      [](const TdxKeptParagraphRow& ARow, int32_t AFirstBox) { return ARow.FirstBox < AFirstBox; });
  // The paragraph's last row is laid out whole only once it ends: TryRestoreKeptRows meets it.
  if (old == FRows.end() || old->FirstBox != first - FBoxDelta || old->Page != 0 || old + 1 == FRows.end())
    return -1;
  const size_t index = static_cast<size_t>(old - FRows.begin());
  return TakesOver(row, index, first) ? static_cast<int32_t>(index) : -1;
}

bool TdxKeptParagraphRows::TakesOver(TdxRow& ANew, size_t AOld, int32_t AFirstBox) const {
  TdxRow& old = *FRows[AOld].Row;
  return KeptRowStandsFor(old, ANew) &&
         RowsAfterShowNewBoxes(AOld, AFirstBox + ANew.Boxes().Count(), old.ParagraphFormattingIndex());
}

bool TdxKeptParagraphRows::RowsAfterShowNewBoxes(size_t AOld, int32_t ANext, int32_t AFormatting) const {
  // The paragraph's boxes after it are those the kept rows after it show, to its end.
  const TdxBoxCollection& boxes = FParagraph->BoxCollection().InnerCollection();
  int32_t next = ANext;
  for (size_t r = AOld + 1; r < FRows.size(); ++r) {
    TdxRow& row = *FRows[r].Row;
    if (FRows[r].FirstBox + FBoxDelta != next || row.NumberingListBox() != nullptr ||
        row.ParagraphFormattingIndex() != AFormatting || HoldsPositionedDecorations(row) ||
        !CanShowNewBoxes(row, boxes, next))
      return false;
    next += row.Boxes().Count();
  }
  return next == boxes.Count();
}

bool TdxKeptParagraphRows::CanShowNewBoxes(const TdxRow& ARow, const TdxBoxCollection& ABoxes,
                                           int32_t AFirst) const {
  TdxRowProcessingFlags flags = ARow.ProcessingFlags();
  for (TdxRowProcessingFlag flag : RunRowProcessingFlags) flags.Exclude(flag);
  const TdxBoxCollection& laidOut = ARow.Boxes();
  if (AFirst + laidOut.Count() > ABoxes.Count()) return false;
  for (int32_t i = 0; i < laidOut.Count(); ++i) {
    TdxBox& now = *ABoxes[AFirst + i];
    if (!SameLaidOutBox(*laidOut[i], now, now.Bounds().Width())) return false;
    if (auto* run = platform::FastCast<TdxTextRunBase>(now.GetRun(FPieceTable)))
      flags += run->RowProcessingFlags();
  }
  // A run the edit gave underlines, highlight or hidden text marks the rows it shows.
  if (flags != ARow.ProcessingFlags()) return false;
  // The squiggles name positions: each must fall in a box of the row.
  if (const TdxErrorBoxCollection* errors =
          ARow.InnerExtendedBoxes() ? ARow.InnerExtendedBoxes()->InnerErrors() : nullptr)
    for (int32_t e = 0; e < errors->Count(); ++e) {
      TdxFormatterPosition start = errors->GetItem(e)->StartPos();
      TdxFormatterPosition end = errors->GetItem(e)->EndPos();
      if (!MovePosition(ARow, ABoxes, AFirst, start) || !MovePosition(ARow, ABoxes, AFirst, end))
        return false;
    }
  return true;
}

void TdxKeptParagraphRows::PutBack(size_t AFrom, TdxRowCollection& ARows) {
  const TdxBoxCollection& boxes = FParagraph->BoxCollection().InnerCollection();
  for (size_t r = AFrom; r < FRows.size() && FRows[r].Page == 0; ++r) {
    TdxRow& row = *FRows[r].Row;
    ShowParagraphBoxes(row, boxes, FRows[r].FirstBox + FBoxDelta);
    ARows.Add(&row);
  }
}

std::vector<TdxKeptParagraphRow> TdxKeptParagraphRows::RowsOnLaterPages(size_t AFrom) const {
  std::vector<TdxKeptParagraphRow> later;
  for (size_t r = AFrom; r < FRows.size(); ++r)
    if (FRows[r].Page > 0) later.push_back(FRows[r]);
  return later;
}

bool TdxKeptParagraphRows::PagesRestorable(TdxPage& AEditedPage, const TdxDroppedPages& ADropped) const {
  if (!PagesFollow(AEditedPage)) return false;
  // Where the last of them ends in the model as it is now.
  TdxPage& last = *FPages.Last();
  const TdxRowCollection& rows = last.Areas()[0]->Columns()[0]->Rows();
  if (rows.Empty()) return false;
  const bool paragraphEnds = rows.Last() == LastRow();
  const int32_t end = paragraphEnds ? FParagraph->EndLogPosition()
                                    : ADropped.ShiftedLogPosition(rows.Last()->GetLastFormatterPosition());
  if (!paragraphEnds && end < 0) return false;
  if (ADropped.Empty()) {
    const int32_t lastParagraph = FPieceTable->Paragraphs()->Count() - 1;
    return end == FPieceTable->Paragraphs()->GetItem(lastParagraph)->EndLogPosition();
  }
  return ADropped.FirstFollows(last, end + 1);
}

bool TdxKeptParagraphRows::PagesFollow(TdxPage& AEditedPage) const {
  for (int32_t i = 0; i < FPages.Count(); ++i) {
    TdxPage* page = FPages[i];
    if (page->PageIndex() != AEditedPage.PageIndex() + 1 + i || page->Areas().Count() != 1 ||
        page->Areas()[0]->Columns().Count() != 1 ||
        page->Areas()[0]->Section() != AEditedPage.Areas().Last()->Section())
      return false;
  }
  return true;
}

void TdxKeptParagraphRows::ShowNewBoxes(const std::vector<TdxKeptParagraphRow>& ARows,
                                        TdxParagraph& AParagraph, int32_t ABoxDelta) {
  const TdxBoxCollection& boxes = AParagraph.BoxCollection().InnerCollection();
  for (const TdxKeptParagraphRow& row : ARows) ShowParagraphBoxes(*row.Row, boxes, row.FirstBox + ABoxDelta);
}
