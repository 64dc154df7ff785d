#include "richedit/layout/ColumnBalancing.h"

#include <algorithm>

#include "platform/core/FastCast.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/FootNotesLayout.h"
#include "richedit/layout/PageController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"

namespace detail_column_balancing {

// The area of the section ending at AParagraphIndex on the layout's last page when a continuous
// section on a page of the same size follows it and it has columns; nil otherwise. Areas with
// tables are left as laid out: a trial would start inside or before a table's rows.
TdxPageArea* BalancedArea(TdxDocumentFormattingController& AController, int32_t AParagraphIndex) {
  TdxPieceTable& table = *AController.PieceTable();
  if (!table.IsMain()) return nullptr;
  TdxParagraphCollection& paragraphs = *table.Paragraphs();
  if (AParagraphIndex < 0 || AParagraphIndex + 1 >= paragraphs.Count()) return nullptr;
  const TdxParagraph& paragraph = *paragraphs.GetItem(AParagraphIndex);
  if (platform::FastCast<TdxSectionRun>(table.Runs()->GetItem(paragraph.LastRunIndex())) == nullptr)
    return nullptr;
  if (AController.ColumnController()->TopLevelColumnsCount() < 2) return nullptr;
  TdxDocumentModel& model = *AController.DocumentModel();
  TdxSection* section = AController.PageController()->CurrentSection();
  const int32_t nextIndex = model.LookupSectionIndexByParagraphIndex(AParagraphIndex + 1);
  if (section == nullptr || nextIndex < 0 || nextIndex >= model.Sections()->Count()) return nullptr;
  const TdxSection& next = *model.GetSection(nextIndex);
  if (&next == section || next.GeneralSettings()->StartType() != TdxRichEditSectionStartType::Continuous)
    return nullptr;
  if (next.Page()->Width() != section->Page()->Width() || next.Page()->Height() != section->Page()->Height())
    return nullptr;
  TdxPage* page = AController.PageController()->LastPage();
  if (page == nullptr || page->Areas().Empty()) return nullptr;
  TdxPageArea* area = page->Areas().Last();
  if (area->Section() != section || area->Columns().Empty() || area->Columns()[0]->Rows().Empty())
    return nullptr;
  for (int32_t c = 0; c < area->Columns().Count(); ++c) {
    const TdxTableViewInfoCollection* tables = area->Columns()[c]->InnerTables();
    if (tables != nullptr && tables->Count() > 0) return nullptr;
  }
  return area;
}

}  // namespace detail_column_balancing

using namespace detail_column_balancing;

void TdxColumnBalancing::Clear() {
  FPhase = TPhase::None;
  FPageIndex = -1;
  FFrom = -1;
}

bool TdxColumnBalancing::AtParagraphEnd(TdxDocumentFormattingController& AController, int32_t AParagraphIndex,
                                        TdxDocumentModelPosition& ARestartFrom) {
  TdxColumnController& columnController = *AController.ColumnController();
  TdxPageArea* area = BalancedArea(AController, AParagraphIndex);
  if (area == nullptr) {
    if (Active()) {
      columnController.SetBalancedBottom(0);
      Clear();
    }
    return false;
  }
  TdxPageController& pages = *AController.PageController();
  TdxPage& page = *pages.LastPage();
  TdxColumnCollection& columns = area->Columns();
  TdxPieceTable* table = AController.PieceTable();
  const TdxDocumentModelPosition first = columns[0]->Rows().First()->GetFirstPosition(table);
  const int32_t top = area->Bounds().Top;
  const int32_t count = columnController.TopLevelColumnsCount();
  if (Active() && (FPageIndex != pages.PageCount() - 1 || FTop != top || FFrom != first.LogPosition()))
    Clear();
  if (FPhase == TPhase::Final) {
    // Laid out at the height found: every column ends where the area ends, as unbalanced ones do.
    columnController.SetBalancedBottom(0);
    for (int32_t c = 0; c < columns.Count(); ++c) {
      TRect bounds = columns[c]->Bounds();
      bounds.Bottom = columnController.CalculateColumnBounds(std::min(c, count - 1)).Bottom;
      columns[c]->SetBounds(bounds);
    }
    Clear();
    return false;
  }
  if (FPhase == TPhase::None) {
    FPhase = TPhase::Trial;
    FPageIndex = pages.PageCount() - 1;
    FTop = top;
    FFrom = first.LogPosition();
    FLow = 1;
    FHigh = std::max(1, page.ClientBounds().Bottom - top);
    FHighFits = false;
  } else {
    // A trial has laid the columns out at FTrying.
    TdxDocumentModel& model = *AController.DocumentModel();
    bool fits = columns.Count() <= count;
    int32_t used = 0;
    for (int32_t c = 0; c < columns.Count() && fits; ++c) {
      const TdxRowCollection& rows = columns[c]->Rows();
      if (rows.Empty()) continue;
      const TRect& bounds = columns[c]->Bounds();
      const int32_t bottom = rows.Last()->Bounds().Bottom;
      used = std::max(used, bottom - top);
      fits = bottom <= TdxFootNotesLayout::NotesTop(page, model, bounds.Left, bounds.Right);
    }
    fits = fits && used <= FTrying;
    if (fits) {
      // The layout at the height of its tallest column is this one: each column ended where the
      // next row did not fit below FTrying, nor below that height.
      FHigh = used;
      FHighFits = true;
    } else {
      FLow = FTrying + 1;
    }
    if (FLow >= FHigh) {
      FPhase = TPhase::Final;
      if (fits) return AtParagraphEnd(AController, AParagraphIndex, ARestartFrom);
      // The last trial did not fit: the columns are laid out at the least height that did, or as
      // they come when none did.
      columnController.SetBalancedBottom(FHighFits ? top + FHigh : 0);
      columns[0]->SetBounds(columnController.CalculateColumnBounds(0));
      ARestartFrom = first;
      ++FTrialCount;
      return true;
    }
  }
  FTrying = FLow + (FHigh - FLow) / 2;
  columnController.SetBalancedBottom(top + FTrying);
  columns[0]->SetBounds(columnController.CalculateColumnBounds(0));
  ARestartFrom = first;
  ++FTrialCount;
  return true;
}
