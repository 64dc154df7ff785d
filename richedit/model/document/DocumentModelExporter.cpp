/*
 * Walks a document model from sections down to paragraphs, tables and single runs, and hands each
 * piece to a hook that a concrete writer can fill in. Export sets up progress and enters
 * PerformExportPieceTable, which makes one piece table current, cuts its runs where bookmarks and
 * range permissions begin or end, runs the walk and joins the runs again. Headers and footers go
 * through the same method while the main walk is under way, so the current piece table, the
 * numbering counters and the boundary iterator are set aside and restored around it. Field depth,
 * note numbers and the background colour stack are shared state that the hooks read and update as
 * runs pass by in document order.
 */
#include "richedit/model/document/DocumentModelExporter.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/BoundaryIterator.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxCustomDocumentModelExporter::TdxCustomDocumentModelExporter(TdxDocumentModel* ADocumentModel,
                                                               IdxExporterOptions* AOptions)
    : FDocumentModel(ADocumentModel), FOptions(AOptions) {
  // Only the model is checked; AOptions is stored as given, null included.
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
}

// A writer that can export to a string replaces this. The message carries the dynamic class,
// because typeid(*this) is evaluated on the actual object.
String TdxCustomDocumentModelExporter::ExportSaveMemory() {
  throw platform::NotImplementedException(platform::Format(
      u"%s doesn't implement ExportSaveMemory", {TdxRichEditExceptions::ClassName(typeid(*this))}));
}

// The base constructor runs before the member initializer, so its null check on the model comes
// before MainPieceTable is called here.
TdxDocumentModelExporter::TdxDocumentModelExporter(TdxDocumentModel* ADocumentModel,
                                                   IdxExporterOptions* AOptions)
    : TdxCustomDocumentModelExporter(ADocumentModel, AOptions),
      FPieceTable(static_cast<TdxPieceTable*>(ADocumentModel->MainPieceTable())) {}

TdxDocumentModelExporter::~TdxDocumentModelExporter() = default;

// Runs the whole export under a progress indication whose upper end is the paragraph count of all
// sections with their headers and footers. The main piece table goes through
// PerformExportPieceTable like any other, so its boundaries are handled the same way.
void TdxDocumentModelExporter::Export() {
  TdxProgressIndication progress(DocumentModel()->ServiceManager());
  progress.Begin(platform::GetResourceString(sdxRichEditMsg_Saving), 0, 0, GetTotalParagraphCount());
  // Points at a local object, so it may be set only while this call is running.
  FProgress = &progress;
  platform::TryFinally(
      [&] {
        PerformExportPieceTable(*static_cast<TdxPieceTable*>(DocumentModel()->MainPieceTable()),
                                [this] { ExportDocument(); });
      },
      [&] {
        // Cleared on failure too: a later ReportProgress would otherwise reach an object whose
        // stack frame is gone.
        FProgress = nullptr;
        progress.End();
      });
}

void TdxDocumentModelExporter::ReportProgress() {
  // Without a running Export there is no indication to update, and a walk started straight through
  // PerformExportPieceTable reports nothing.
  if (FProgress) FProgress->SetProgress(FExportedParagraphCount);
}

namespace {
// Bookmarks, permissions and fields move once for a whole series of splits or joins instead of
// once per split: a document with many boundaries would otherwise cost boundaries (or fields)
// times splits.
void WithDeferredRunShifts(TdxPieceTable& APieceTable, const std::function<void()>& AAction) {
  // The three brackets are opened here and closed in reverse order, also when the action throws.
  // Until they close, fields, bookmarks and permissions may still hold run indices from before the
  // action, so the action must not rely on them.
  APieceTable.BeginDeferredFieldRunShifts();
  APieceTable.Bookmarks()->BeginDeferredRunShifts();
  APieceTable.RangePermissions()->BeginDeferredRunShifts();
  platform::TryFinally(AAction, [&] {
    APieceTable.RangePermissions()->EndDeferredRunShifts();
    APieceTable.Bookmarks()->EndDeferredRunShifts();
    APieceTable.EndDeferredFieldRunShifts();
  });
}

// A place inside a run where it has to be cut, in run numbers and offsets as they are before the
// first split. The paragraph index takes no part in comparisons, since the run already determines
// it.
struct TdxBoundaryCut {
  int32_t RunIndex;
  int32_t Offset;
  int32_t ParagraphIndex;
  bool operator<(const TdxBoundaryCut& AOther) const {
    return RunIndex != AOther.RunIndex ? RunIndex < AOther.RunIndex : Offset < AOther.Offset;
  }
  // Two boundaries at one place, such as one bookmark ending where another starts, compare equal
  // and so lead to a single split.
  bool operator==(const TdxBoundaryCut& AOther) const {
    return RunIndex == AOther.RunIndex && Offset == AOther.Offset;
  }
};
}  // namespace

// Cuts the current piece table so that each boundary inside a run comes to lie at the start of a
// run, which is where ExportParagraphRuns looks for it. Returns paragraph and run index of each
// split in the order made; joining must go through the list backwards, because each index counts
// the splits before it.
std::vector<std::pair<int32_t, int32_t>> TdxDocumentModelExporter::SplitRunsAtBoundaries() {
  TdxVisitableDocumentIntervalBoundaryIterator& iterator = *IntervalBoundaryIterator();
  const int32_t end = FPieceTable->DocumentEndLogPosition();
  // The cuts are taken from the positions as they are before any split, where they are exact;
  // while the runs are split the positions wait to be moved.
  std::vector<TdxBoundaryCut> cuts;
  for (int32_t i = 0; i < iterator.Boundaries().Count(); ++i) {
    const TdxDocumentModelPosition& position = iterator.Boundaries().Get(i)->Position();
    // The distance from the start of the run: a boundary at position 14 in a run that starts at 10
    // gives 4. Zero means the boundary already stands between two runs and needs no cut.
    const int32_t offset = position.LogPosition() - position.RunStartLogPosition();
    if (offset <= 0 || position.LogPosition() > end) continue;
    auto* run = static_cast<TdxTextRunBase*>(FPieceTable->Runs()->GetItem(position.RunIndex()));
    // A boundary at a run's end belongs to the next run; one-character runs never split.
    if (offset >= run->Length()) continue;
    cuts.push_back({position.RunIndex(), offset, position.ParagraphIndex()});
  }
  // The sort is needed twice over: unique removes only neighbouring duplicates, and the index
  // arithmetic below counts on ascending cuts.
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<std::pair<int32_t, int32_t>> splits;
  splits.reserve(cuts.size());
  WithDeferredRunShifts(*FPieceTable, [&] {
    // Front to back: every earlier cut added one run in front of this one, and a second cut in
    // the same run falls into the tail the previous one left.
    for (size_t i = 0; i < cuts.size(); ++i) {
      const TdxBoundaryCut& cut = cuts[i];
      // Example: cuts at offsets 3 and 7 of run 5 and at offset 2 of run 8. The first splits run 5
      // at 3; the second splits the tail, now run 6, at 7 - 3 = 4; the third finds its run at 8 +
      // 2 = 10 and splits it at 2.
      const int32_t offset =
          i > 0 && cuts[i - 1].RunIndex == cut.RunIndex ? cut.Offset - cuts[i - 1].Offset : cut.Offset;
      const std::pair<int32_t, int32_t> split{cut.ParagraphIndex, cut.RunIndex + static_cast<int32_t>(i)};
      FPieceTable->SplitTextRun(split.first, split.second, offset);
      splits.push_back(split);
    }
  });
  return splits;
}

// Makes APieceTable current, runs ACallback on it and puts the former state back, even after an
// exception. Calls nest: a header is exported from within the main document's callback. When there
// are boundaries, the runs are split for the duration of the callback, so run indices noted inside
// it do not hold afterwards.
void TdxDocumentModelExporter::PerformExportPieceTable(TdxPieceTable& APieceTable,
                                                       const std::function<void()>& ACallback) {
  TdxPieceTable* previousPieceTable = FPieceTable;
  if (!FPieceTableNumberingListCounters)
    FPieceTableNumberingListCounters = std::make_unique<TdxPieceTableNumberingListCountersManager>();
  std::unique_ptr<TdxPieceTableNumberingListCountersManager> previousCounters =
      std::move(FPieceTableNumberingListCounters);
  FPieceTable = &APieceTable;
  // Each piece table counts its lists with a manager of its own, so numbered paragraphs in a
  // header do not advance the numbering of the body around it.
  FPieceTableNumberingListCounters = std::make_unique<TdxPieceTableNumberingListCountersManager>();
  FPieceTableNumberingListCounters->BeginCalculateCounters();
  platform::TryFinally(
      [&] {
        // Has to follow the switch of FPieceTable, because the new iterator is built from the
        // current piece table.
        PushIntervalBoundaryIterator();
        // With no boundary there is nothing to split, so the callback runs without an update
        // bracket or a transaction, and the model's runs stay untouched.
        if (!HasIntervalBoundaries()) {
          ACallback();
          return;
        }
        TdxDocumentModel& model = *DocumentModel();
        model.RunInUpdate([&] {
          TdxDocumentHistory* history = model.History();
          // The splits are made and undone inside one transaction of their own, so that they
          // never reach the undo list, whatever the hooks do or throw.
          history->BeginTransaction();
          TdxCompositeHistoryItem* transaction = history->Transaction();
          // The transaction may already hold items of an enclosing one. Only items from this
          // position on are undone below: with 3 items noted and 2 splits added, items 4 and 3 are
          // taken out and the first 3 remain.
          const int32_t noted = transaction ? transaction->Count() : 0;
          std::vector<std::pair<int32_t, int32_t>> splits;
          platform::TryFinally(
              [&] {
                splits = SplitRunsAtBoundaries();
                APieceTable.ResetParagraphs(0, APieceTable.Paragraphs()->Count() - 1);
                ACallback();
                // Boundaries that the walk did not match, for instance in a paragraph left out as
                // hidden, still reach their hooks here, at the end of the content.
                ExportRemainingIntervalBoundaries();
              },
              [&] {
                // When ModelForExport() is true the runs are left split; otherwise they are joined
                // again whether or not the callback threw.
                if (!model.ModelForExport()) {
                  const auto joinSplits = [&] {
                    int32_t undone = 0;
                    if (transaction && history->Transaction() == transaction)
                      // Last first: this joins the split runs again.
                      for (int32_t i = transaction->Count() - 1; i >= noted; --i, ++undone) {
                        // The item is taken out of the transaction before its undo and destroyed
                        // right after, so the transaction that ends below no longer contains the
                        // split. Going from the last index down keeps the remaining indices valid.
                        std::unique_ptr<TdxHistoryItem> item =
                            transaction->ExtractItem(transaction->GetItem(i));
                        item->Undo();
                      }
                    // A history that keeps no undoable items (undo switched off) cannot undo the
                    // splits: the halves are joined directly, last split first.
                    if (undone == 0)
                      for (auto split = splits.rbegin(); split != splits.rend(); ++split)
                        FPieceTable->JoinTextRuns(split->first, split->second);
                  };
                  // When a hook left changes of its own, their undo may read positions: those are
                  // undone one by one as they were made.
                  const bool onlySplits = !transaction || history->Transaction() != transaction ||
                                          transaction->Count() - noted <= static_cast<int32_t>(splits.size());
                  // With 2 splits and 2 new items the joins run with deferred shifts; a third item
                  // must come from a hook, and then every undo sees bookmarks, permissions and
                  // fields fully up to date.
                  if (onlySplits)
                    WithDeferredRunShifts(APieceTable, joinSplits);
                  else
                    joinSplits();
                }
                // Ends only after the undo above, which takes the items out of the transaction
                // while it is still open.
                history->EndTransaction();
                APieceTable.ResetParagraphs(0, APieceTable.Paragraphs()->Count() - 1);
              });
        });
      },
      [&] {
        PopIntervalBoundaryIterator();
        FPieceTableNumberingListCounters->EndCalculateCounters();
        // An outer call gets its own piece table back; when none was current before, the main one
        // becomes current.
        FPieceTable = previousPieceTable ? previousPieceTable
                                         : static_cast<TdxPieceTable*>(DocumentModel()->MainPieceTable());
        FPieceTableNumberingListCounters = std::move(previousCounters);
      });
}

// Exports the sections in order. The two paragraph marks start at zero and move forward together
// with the sections, so that no paragraph of the main piece table is written twice when a table
// crosses a section break.
void TdxDocumentModelExporter::ExportDocument() {
  const TdxSectionCollection& sections = *DocumentModel()->Sections();
  FNextSectionParagraphIndex = 0;
  FMainParagraphsWrittenTo = 0;
  for (int32_t i = 0; i < sections.Count(); ++i)
    ExportSectionIfVisible(*static_cast<TdxSection*>(sections.GetItem(i)));
  // The walk exports boundaries only at the start of a run. One that stands behind the first
  // character of the last run, at the very end of the text, has offset 1 and is picked up here.
  ExportIntervalBoundariesAt(FPieceTable->Runs()->Count() - 1, 1);
}

// A section that ends inside a table leaves the rest of the table to be written with it: each
// paragraph is written once, and the section after the break carries on behind the table (a
// writer whose format keeps no break in a table ends the section right after it).
void TdxDocumentModelExporter::ExportSectionIfVisible(TdxSection& ASection) {
  // The section lies wholly inside a table already written with an earlier one. Its paragraphs are
  // still added to the progress count, as for a section that is left out.
  if (ASection.LastParagraphIndex() < FNextSectionParagraphIndex) {
    FExportedParagraphCount += GetSectionParagraphCount(ASection);
    return;
  }
  if (ShouldExportSection(ASection))
    ExportSection(ASection);
  else
    FExportedParagraphCount += GetSectionParagraphCount(ASection);
  // The first paragraph not yet dealt with. If a section ends at paragraph 12 inside a table that
  // ends at 20, this becomes 21: a following section over 13 to 18 is skipped, and one over 13 to
  // 30 starts at 21.
  FNextSectionParagraphIndex =
      std::max(LastParagraphExportedWith(ASection.LastParagraphIndex()) + 1, FMainParagraphsWrittenTo);
}

// Tells how far the export of a section reaches when its last paragraph is AParagraphIndex: to the
// end of the outermost table around it, or no further than that paragraph when there is no table
// or tables are not written as a unit.
int32_t TdxDocumentModelExporter::LastParagraphExportedWith(int32_t AParagraphIndex) const {
  if (ExportsTablesByParagraph() || !DocumentModel()->DocumentCapabilities()->TablesAllowed())
    return AParagraphIndex;
  TdxTableCell* cell = FPieceTable->TableCellsManager()->GetCell(AParagraphIndex);
  if (cell == nullptr) return AParagraphIndex;
  TdxTable* root = cell->Table();
  while (root->NestedLevel() > 0 && root->ParentCell() != nullptr) root = root->ParentCell()->Table();
  return std::max(AParagraphIndex, root->EndParagraphIndex());
}

// One visible paragraph is enough to export the section. A section left out this way does not get
// its headers and footers written either, as those are started from ExportSection.
bool TdxDocumentModelExporter::ShouldExportSection(TdxSection& ASection) {
  if (ShouldExportHiddenText()) return true;
  for (int32_t i = ASection.FirstParagraphIndex(); i <= ASection.LastParagraphIndex(); ++i)
    if (!IsParagraphHidden(i)) return true;
  return false;
}

// A paragraph is hidden when nothing in it shows, its mark included: leaving it out loses no
// visible text.
bool TdxDocumentModelExporter::IsParagraphHidden(int32_t AParagraphIndex) {
  TdxParagraph& paragraph = Paragraph(AParagraphIndex);
  for (int32_t i = paragraph.FirstRunIndex(); i <= paragraph.LastRunIndex(); ++i)
    if (!static_cast<TdxTextRunBase*>(FPieceTable->Runs()->GetItem(i))->Hidden()) return false;
  return true;
}

void TdxDocumentModelExporter::ExportSection(TdxSection& ASection) {
  // Set before anything of the section is written, since note export takes number format and
  // properties from the current section.
  FCurrentSection = &ASection;
  ExportSectionHeadersFooters(ASection);
  // The start is moved behind paragraphs that went out with a table of the previous section; if
  // that passes the last paragraph, the walk writes nothing.
  ExportParagraphs(std::max(ASection.FirstParagraphIndex(), FNextSectionParagraphIndex),
                   ASection.LastParagraphIndex());
}

// Passes on the headers and footers that exist, in the order first, odd, even, headers before
// footers. The flag tells the hook that the part is shared with the previous section, so that a
// writer can refer to it instead of writing it again.
void TdxDocumentModelExporter::ExportHeadersFooters(TdxSection& ASection) {
  const TdxSectionHeaders& headers = *ASection.Headers();
  const TdxSectionFooters& footers = *ASection.Footers();
  using T = TdxRichEditHeaderFooterType;
  if (TdxSectionHeader* header = headers.GetObject(T::First))
    ExportFirstPageHeader(*header, headers.IsLinkedToPrevious(T::First));
  if (TdxSectionHeader* header = headers.GetObject(T::Odd))
    ExportOddPageHeader(*header, headers.IsLinkedToPrevious(T::Odd));
  if (TdxSectionHeader* header = headers.GetObject(T::Even))
    ExportEvenPageHeader(*header, headers.IsLinkedToPrevious(T::Even));
  if (TdxSectionFooter* footer = footers.GetObject(T::First))
    ExportFirstPageFooter(*footer, footers.IsLinkedToPrevious(T::First));
  if (TdxSectionFooter* footer = footers.GetObject(T::Odd))
    ExportOddPageFooter(*footer, footers.IsLinkedToPrevious(T::Odd));
  if (TdxSectionFooter* footer = footers.GetObject(T::Even))
    ExportEvenPageFooter(*footer, footers.IsLinkedToPrevious(T::Even));
}

namespace {
// Makes the part's own piece table current while its content is written. Paragraph and run indices
// used inside AContent therefore count within that part, not within the body.
void DocumentModelExporterWalkPart(TdxDocumentModelExporter& AExporter, TdxSectionHeaderFooterBase& APart,
                                   const std::function<void()>& AContent) {
  AExporter.PerformExportPieceTable(*static_cast<TdxPieceTable*>(APart.PieceTable()), AContent);
}
}  // namespace

// By default the linked flag is ignored and the content is written for a linked part too; the same
// holds for the five hooks that follow.
void TdxDocumentModelExporter::ExportFirstPageHeader(TdxSectionHeader& AHeader, bool) {
  DocumentModelExporterWalkPart(*this, AHeader, [this] { ExportPieceTableContent(); });
}
void TdxDocumentModelExporter::ExportOddPageHeader(TdxSectionHeader& AHeader, bool) {
  DocumentModelExporterWalkPart(*this, AHeader, [this] { ExportPieceTableContent(); });
}
void TdxDocumentModelExporter::ExportEvenPageHeader(TdxSectionHeader& AHeader, bool) {
  DocumentModelExporterWalkPart(*this, AHeader, [this] { ExportPieceTableContent(); });
}
void TdxDocumentModelExporter::ExportFirstPageFooter(TdxSectionFooter& AFooter, bool) {
  DocumentModelExporterWalkPart(*this, AFooter, [this] { ExportPieceTableContent(); });
}
void TdxDocumentModelExporter::ExportOddPageFooter(TdxSectionFooter& AFooter, bool) {
  DocumentModelExporterWalkPart(*this, AFooter, [this] { ExportPieceTableContent(); });
}
void TdxDocumentModelExporter::ExportEvenPageFooter(TdxSectionFooter& AFooter, bool) {
  DocumentModelExporterWalkPart(*this, AFooter, [this] { ExportPieceTableContent(); });
}

void TdxDocumentModelExporter::ExportPieceTableContent() {
  ExportParagraphs(0, FPieceTable->Paragraphs()->Count() - 1);
  // Picks up boundaries at the very end of the part, as ExportDocument does for the body.
  ExportIntervalBoundariesAt(FPieceTable->Runs()->Count() - 1, 1);
}

// Writes the paragraphs from AFirst to ALast, both included, but may go past ALast when a table
// starts inside the range and ends behind it. ExportParagraphOrTable returns the last index it
// covered: a table over 4 to 9 returns 9 and the walk goes on at 10.
void TdxDocumentModelExporter::ExportParagraphs(int32_t AFirst, int32_t ALast) {
  int32_t i = AFirst;
  // A table found at a paragraph past its own end (a model some reader left broken) must not send
  // the walk back: every step moves on.
  while (i <= ALast) i = std::max(i, ExportParagraphOrTable(Paragraph(i))) + 1;
  // Only the body moves this mark. Headers, footers and other parts number their paragraphs from
  // zero as well, and their indices would make ExportSectionIfVisible skip text of the body.
  if (FPieceTable == DocumentModel()->MainPieceTable())
    FMainParagraphsWrittenTo = std::max(FMainParagraphsWrittenTo, i);
}

// Returns the index of the last paragraph covered, which the caller uses to move on. The progress
// count rises by one per call, so a whole table is one step.
int32_t TdxDocumentModelExporter::ExportParagraphOrTable(TdxParagraph& AParagraph) {
  ++FExportedParagraphCount;
  ReportProgress();
  const int32_t index = AParagraph.Index();
  // Asked before the table lookup: a hidden paragraph at the start of a table is passed over, and
  // the table is then entered, and written whole, from its first paragraph that shows.
  if (!ShouldExportHiddenText() && IsParagraphHidden(index)) return index;
  if (!ExportsTablesByParagraph() && DocumentModel()->DocumentCapabilities()->TablesAllowed())
    if (TdxTableCell* cell = FPieceTable->TableCellsManager()->GetCell(index))
      return ExportRootTable(*cell->Table());
  return ExportParagraph(AParagraph);
}

// A paragraph may stand in a nested table that opens the outer one, so the export climbs to the
// outermost table first and reaches the inner ones through their cells. Starting at the inner
// table would lose the cells around it.
int32_t TdxDocumentModelExporter::ExportRootTable(TdxTable& ATable) {
  TdxTable* root = &ATable;
  while (root->NestedLevel() > 0 && root->ParentCell() != nullptr) root = root->ParentCell()->Table();
  TdxTableInfo info(root);
  return ExportTable(info);
}

// Writes all rows and returns the table's last paragraph index. Nested tables come through here as
// well, each with its own TdxTableInfo.
int32_t TdxDocumentModelExporter::ExportTable(TdxTableInfo& ATableInfo) {
  TdxTable& table = *ATableInfo.Table();
  // Pushed before the cells, so that cells without a colour inherit it. The pop runs on failure
  // too and keeps the stack balanced for enclosing tables.
  PushTableBackgroundColor(table.BackgroundColor());
  platform::TryFinally(
      [&] {
        const TdxTableRowCollection& rows = *table.Rows();
        for (int32_t i = 0; i < rows.Count(); ++i) {
          // ATableInfo is updated before the row goes out, and likewise for each cell in
          // ExportTableRow, so that hooks can read from it where they stand.
          ATableInfo.SetRow(rows[i]);
          ExportTableRow(*rows[i], ATableInfo);
        }
      },
      [&] { PopTableBackgroundColor(); });
  return table.EndParagraphIndex();
}

void TdxDocumentModelExporter::ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) {
  const TdxTableCellCollection& cells = *ARow.Cells();
  for (int32_t i = 0; i < cells.Count(); ++i) {
    ATableInfo.SetCell(cells[i]);
    ExportTableCell(*cells[i], ATableInfo);
  }
}

namespace {

// The cell's effective background colour, as TdxTableCell::BackgroundColor gives it: the cell's
// own, its cell style's, its table style's, the default. Only a table style with conditional
// parts in its chain looks at where the cell stands; without them the cell's row and column kind
// is not worked out, which was most of what a cell cost a text export.
TdxAlphaColor ExportedCellBackgroundColor(TdxTableCell& ACell) {
  const TdxTableCellProperties& own = *ACell.Properties();
  if (own.UseBackgroundColor()) return own.BackgroundColor();
  TdxTableStyle* tableStyle = ACell.Table()->TableStyle();
  // The parent styles count too: a conditional part anywhere in the chain hands the question to
  // the full lookup.
  for (const TdxTableStyle* style = tableStyle; style != nullptr; style = style->Parent())
    if (style->HasConditionalStyleProperties()) return ACell.BackgroundColor();
  const int32_t mask = TdxTableCellPropertiesOptions::MaskUseBackgroundColor;
  // A null result means that the style does not set the background, and the search goes on to the
  // next source.
  if (TdxTableCellStyle* style = ACell.TableCellStyle())
    if (const TdxTableCellProperties* found = style->GetTableCellProperties(mask))
      return found->BackgroundColor();
  // No style in the chain has conditional parts at this point, so asking for the normal row and
  // column kind gives the same answer for every cell of the table.
  if (tableStyle != nullptr)
    if (const TdxTableCellProperties* found = tableStyle->GetTableCellProperties(
            mask, TdxConditionalRowType::Normal, TdxConditionalColumnType::Normal))
      return found->BackgroundColor();
  return ACell.DocumentModel()->DefaultTableCellProperties()->BackgroundColor();
}

}  // namespace

// Writes the paragraphs of one cell and enters tables nested in it. Paragraphs go straight to
// ExportParagraph, without the hidden check and progress count of ExportParagraphOrTable; their
// runs are still filtered one by one in ExportRunByType.
void TdxDocumentModelExporter::ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo) {
  PushTableBackgroundColor(ExportedCellBackgroundColor(ACell));
  platform::TryFinally(
      [&] {
        const int32_t level = ATableInfo.NestingLevel();
        bool afterNestedTable = false;
        int32_t i = ACell.StartParagraphIndex();
        while (i <= ACell.EndParagraphIndex()) {
          TdxTableCell* cell = FPieceTable->TableCellsManager()->GetCell(i);
          // Nested tables are entered one level at a time. If a cell at level 0 has a paragraph
          // whose own table is at level 2, the cell at level 1 is looked up, and the table at
          // level 2 follows when that one is written.
          TdxTableCell* nested = cell != nullptr && cell->Table()->NestedLevel() > level
                                     ? FPieceTable->TableCellsManager()->GetCellByNestingLevel(i, level + 1)
                                     : nullptr;
          if (nested != nullptr) {
            TdxTableInfo info(nested->Table());
            // A table that ends before the paragraph it was found at (a model some reader left
            // broken) must not send the walk back: every step moves on.
            i = std::max(i, ExportTable(info)) + 1;
            afterNestedTable = true;
            continue;
          }
          TdxParagraph& paragraph = Paragraph(i);
          // Left out only if the writer asks for it and the paragraph is empty, the last of the
          // cell and directly behind a nested table. An empty paragraph after ordinary text is
          // written.
          const bool skip = SkipEmptyParagraphAfterNestedTable() && afterNestedTable &&
                            i == ACell.EndParagraphIndex() && paragraph.IsEmpty();
          if (!skip) ExportParagraph(paragraph);
          afterNestedTable = false;
          ++i;
        }
      },
      [&] { PopTableBackgroundColor(); });
}

// Adds an entry even when the colour is inherited, so that each push has its pop. In a table of
// colour C, a cell with colour 0 pushes C once more, and a table nested in that cell inherits C in
// turn.
void TdxDocumentModelExporter::PushTableBackgroundColor(TdxAlphaColor AColor) {
  // A table or cell without a colour of its own shows the colour of what encloses it.
  if (AColor == 0 || AColor == 0x00FFFFFF) AColor = PeekTableBackgroundColor();
  FTableBackgroundColors.push_back(AColor);
}

TdxAlphaColor TdxDocumentModelExporter::PeekTableBackgroundColor() const {
  // Outside all tables the answer is 0, which PushTableBackgroundColor itself treats as no colour.
  return FTableBackgroundColors.empty() ? 0 : FTableBackgroundColors.back();
}

// Returns the paragraph's own index, so that a single paragraph and a table answer
// ExportParagraphOrTable in the same way.
int32_t TdxDocumentModelExporter::ExportParagraph(TdxParagraph& AParagraph) {
  ExportParagraphRuns(AParagraph);
  return AParagraph.Index();
}

void TdxDocumentModelExporter::ExportParagraphRuns(TdxParagraph& AParagraph) {
  for (int32_t i = AParagraph.FirstRunIndex(); i <= AParagraph.LastRunIndex(); ++i) {
    // Boundaries go out before the run they stand in front of. Offset 0 is enough here because
    // SplitRunsAtBoundaries has turned inner boundaries into run starts.
    ExportIntervalBoundariesAt(i, 0);
    ExportRun(i);
  }
}

void TdxDocumentModelExporter::ExportRun(int32_t ARunIndex) {
  ExportRunByType(*static_cast<TdxTextRunBase*>(FPieceTable->Runs()->GetItem(ARunIndex)));
}

namespace {
// Whether the innermost field around ARun has it as the mark that AMarkRun picks.
template <typename TMarkRun>
bool IsFieldMarkOf(const TdxPieceTable& APieceTable, const TdxTextRunBase& ARun, TMarkRun AMarkRun) {
  const int32_t runIndex = ARun.GetRunIndex();
  const TdxField* field = APieceTable.FindFieldByRunIndex(runIndex);
  // A mark without any field around it fails the first test; one that is left over inside another
  // field fails the second, because that field's own mark has a different index.
  return field != nullptr && AMarkRun(*field) == runIndex;
}
}  // namespace

// Sends a run to the hook for its kind. Field marks are handled ahead of the visibility filter:
// inside a field code the filter refuses everything, and the end mark must get through to lower
// FFieldLevel again.
void TdxDocumentModelExporter::ExportRunByType(TdxTextRunBase& ARun) {
  // Field marks always go out, so that a writer sees every field's frame; a mark that no field
  // owns any more (its field object was removed) frames nothing and is left out, so that no
  // writer opens a group it never closes.
  if (auto* codeStart = dynamic_cast<TdxFieldCodeStartRun*>(&ARun)) {
    if (IsFieldMarkOf(*FPieceTable, ARun, [](const TdxField& AField) { return AField.Code().Start(); }))
      ExportFieldCodeStartRun(*codeStart);
    return;
  }
  if (auto* codeEnd = dynamic_cast<TdxFieldCodeEndRun*>(&ARun)) {
    if (IsFieldMarkOf(*FPieceTable, ARun, [](const TdxField& AField) { return AField.Code().End(); }))
      ExportFieldCodeEndRun(*codeEnd);
    return;
  }
  if (auto* resultEnd = dynamic_cast<TdxFieldResultEndRun*>(&ARun)) {
    if (IsFieldMarkOf(*FPieceTable, ARun, [](const TdxField& AField) { return AField.Result().End(); }))
      ExportFieldResultEndRun(*resultEnd);
    return;
  }
  if (!ShouldExportRun(ARun)) return;
  if (auto* footNote = dynamic_cast<TdxFootNoteRun*>(&ARun)) return ExportFootNoteRun(*footNote);
  if (auto* endNote = dynamic_cast<TdxEndNoteRun*>(&ARun)) return ExportEndNoteRun(*endNote);
  // A separator is a kind of text run: asked first, or it would never reach its own hook.
  if (auto* separator = dynamic_cast<TdxSeparatorTextRun*>(&ARun)) return ExportSeparatorTextRun(*separator);
  if (auto* text = dynamic_cast<TdxTextRun*>(&ARun)) return ExportTextRun(*text);
  if (auto* section = dynamic_cast<TdxSectionRun*>(&ARun)) return ExportSectionRun(*section);
  if (auto* paragraph = dynamic_cast<TdxParagraphRun*>(&ARun)) return ExportParagraphRun(*paragraph);
  if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(&ARun))
    return ExportFloatingObjectAnchorRun(*anchor);
  // Pictures are asked about before inline objects, so a run that casts to both reaches the
  // picture hook and its extra check.
  if (auto* picture = dynamic_cast<TdxInlinePictureRun*>(&ARun)) {
    if (ShouldExportInlinePicture(*picture)) ExportInlinePictureRun(*picture);
    return;
  }
  // A run of any other kind matches no cast and is passed over silently.
  if (auto* object = dynamic_cast<TdxInlineObjectRun*>(&ARun)) return ExportInlineObjectRun(*object);
}

bool TdxDocumentModelExporter::ShouldExportRun(TdxTextRunBase& ARun) {
  if (ShouldExportHiddenText()) return true;
  // Above zero the walk is inside a field's code, which is left out while the result is written.
  // With a field nested in the code of another, the level goes 1, 2 and back to 1, so the inner
  // field's result stays out as well, being part of the outer code.
  if (FFieldLevel > 0) return false;
  return !ARun.Hidden();
}

// The model keeps no "suppress store" mark on pictures, so only visibility decides.
bool TdxDocumentModelExporter::ShouldExportInlinePicture(TdxInlinePictureRun& ARun) {
  return ShouldExportRun(ARun);
}

// This and the next hook keep the level that ShouldExportRun reads. A writer's hook that takes
// their place has to keep it too, or code text would be treated as visible text.
void TdxDocumentModelExporter::ExportFieldCodeStartRun(TdxFieldCodeStartRun&) { ++FFieldLevel; }
void TdxDocumentModelExporter::ExportFieldCodeEndRun(TdxFieldCodeEndRun&) { --FFieldLevel; }
// The counter holds the number of the latest note met, so it must be raised before
// CreateFootNoteExportInfo reads it; the same goes for end notes.
void TdxDocumentModelExporter::ExportFootNoteRun(TdxFootNoteRun&) { ++FFootNoteNumber; }
void TdxDocumentModelExporter::ExportEndNoteRun(TdxEndNoteRun&) { ++FEndNoteNumber; }

std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator>
TdxDocumentModelExporter::CreateIntervalBoundaryIterator() {
  return std::make_unique<TdxVisitableDocumentIntervalBasedObjectBoundaryIterator>(FPieceTable, true);
}

// A stack, because a header or footer is exported while the body's iterator is still part way
// through its boundaries. Only the top one is in use.
void TdxDocumentModelExporter::PushIntervalBoundaryIterator() {
  FIntervalBoundaryIterators.push_back(CreateIntervalBoundaryIterator());
}

void TdxDocumentModelExporter::PopIntervalBoundaryIterator() {
  if (!FIntervalBoundaryIterators.empty()) FIntervalBoundaryIterators.pop_back();
}

TdxVisitableDocumentIntervalBoundaryIterator* TdxDocumentModelExporter::IntervalBoundaryIterator() const {
  return FIntervalBoundaryIterators.empty() ? nullptr : FIntervalBoundaryIterators.back().get();
}

bool TdxDocumentModelExporter::HasIntervalBoundaries() const {
  TdxVisitableDocumentIntervalBoundaryIterator* iterator = IntervalBoundaryIterator();
  return iterator != nullptr && iterator->Boundaries().Count() > 0;
}

// Exports the boundaries standing at this place and leaves the iterator on the first one
// elsewhere. With boundaries at the start of runs 4, 4 and 6, the call for run 4 exports two, the
// call for run 5 none and the call for run 6 the third. Callers must therefore come in document
// order, as a place once passed is not looked for again.
void TdxDocumentModelExporter::ExportIntervalBoundariesAt(int32_t ARunIndex, int32_t AOffset) {
  TdxVisitableDocumentIntervalBoundaryIterator* iterator = IntervalBoundaryIterator();
  if (iterator == nullptr) return;
  while (!iterator->IsDone()) {
    TdxVisitableDocumentIntervalBoundary& boundary = *iterator->Current();
    const TdxDocumentModelPosition& position = boundary.Position();
    if (position.RunIndex() != ARunIndex ||
        position.LogPosition() - position.RunStartLogPosition() != AOffset)
      break;
    ExportBoundary(boundary);
    iterator->MoveNext();
  }
}

void TdxDocumentModelExporter::ExportRemainingIntervalBoundaries() {
  TdxVisitableDocumentIntervalBoundaryIterator* iterator = IntervalBoundaryIterator();
  if (iterator == nullptr) return;
  for (; !iterator->IsDone(); iterator->MoveNext()) ExportBoundary(*iterator->Current());
}

// Sorts a boundary by the kind of interval it belongs to; an interval that is neither a bookmark
// nor a range permission is ignored.
void TdxDocumentModelExporter::ExportBoundary(TdxVisitableDocumentIntervalBoundary& ABoundary) {
  const bool start = ABoundary.Order() == TdxBookmarkBoundaryOrder::Start;
  if (auto* bookmark = dynamic_cast<TdxBookmark*>(ABoundary.VisitableInterval())) {
    if (start)
      ExportBookmarkStart(*bookmark);
    else
      ExportBookmarkEnd(*bookmark);
  } else if (auto* permission = dynamic_cast<TdxRangePermission*>(ABoundary.VisitableInterval())) {
    if (start)
      ExportRangePermissionStart(*permission);
    else
      ExportRangePermissionEnd(*permission);
  }
}

// The index counts within the current piece table, so the same number means another paragraph
// while a header is being exported.
TdxParagraph& TdxDocumentModelExporter::Paragraph(int32_t AIndex) const {
  return *static_cast<TdxParagraph*>(FPieceTable->Paragraphs()->GetItem(AIndex));
}

TdxNumberingListCounters TdxDocumentModelExporter::GetNumberingListCounters(TdxParagraph& AParagraph) {
  // Covers calls made outside PerformExportPieceTable, which otherwise provides the manager: one
  // is created and opened at the first request and kept for the next.
  if (!FPieceTableNumberingListCounters) {
    FPieceTableNumberingListCounters = std::make_unique<TdxPieceTableNumberingListCountersManager>();
    FPieceTableNumberingListCounters->BeginCalculateCounters();
  }
  return FPieceTableNumberingListCounters->CalculateNextCounters(AParagraph);
}

String TdxDocumentModelExporter::GetNumberingListText(TdxParagraph& AParagraph) {
  // Goes through GetNumberingListCounters and so has the counters calculated anew; a writer that
  // needs both the counters and the text gets two calculations by calling both.
  return AParagraph.GetNumberingListText(GetNumberingListCounters(AParagraph));
}

int32_t TdxDocumentModelExporter::GetTotalParagraphCount() {
  int32_t result = 0;
  const TdxSectionCollection& sections = *DocumentModel()->Sections();
  for (int32_t i = 0; i < sections.Count(); ++i)
    result += GetSectionParagraphCount(*static_cast<TdxSection*>(sections.GetItem(i)));
  return result;
}

// Counts the body paragraphs, both ends included, and those of the section's headers and footers.
// A section over paragraphs 10 to 19 with an odd page header of 2 paragraphs gives 10 + 2 = 12.
int32_t TdxDocumentModelExporter::GetSectionParagraphCount(TdxSection& ASection) {
  int32_t result = ASection.LastParagraphIndex() - ASection.FirstParagraphIndex() + 1;
  using T = TdxRichEditHeaderFooterType;
  for (T type : {T::First, T::Odd, T::Even}) {
    result += GetHeaderFooterParagraphCount(ASection.Headers()->GetObject(type));
    result += GetHeaderFooterParagraphCount(ASection.Footers()->GetObject(type));
  }
  return result;
}

int32_t TdxDocumentModelExporter::GetHeaderFooterParagraphCount(TdxSectionHeaderFooterBase* AHeaderFooter) {
  // A section need not have each kind of header or footer; a missing one counts as zero.
  return AHeaderFooter ? AHeaderFooter->PieceTable()->Paragraphs()->Count() : 0;
}

// Gives one less than the starting number, because the counter is raised before each note is
// numbered: a section that starts at 5 sets 4, and its first note becomes 5. With any other
// restart type the count runs on.
int32_t TdxDocumentModelExporter::GetRestartedNoteNumber(const TdxSectionFootNote& AProperties,
                                                         int32_t ACurrent) {
  if (AProperties.NumberingRestartType() == TdxRichEditLineNumberingRestart::NewSection)
    return AProperties.StartingNumber() - 1;
  return ACurrent;
}

// Has to run before the section's first note is met, or that note would carry on the count of the
// previous section.
void TdxDocumentModelExporter::RestartFootNoteNumbering(TdxSection& ASection) {
  FFootNoteNumber = GetRestartedNoteNumber(*ASection.FootNote(), FFootNoteNumber);
}

void TdxDocumentModelExporter::RestartEndNoteNumbering(TdxSection& ASection) {
  FEndNoteNumber = GetRestartedNoteNumber(*ASection.EndNote(), FEndNoteNumber);
}

// Gathers what a writer needs to refer to a note. Without section properties the text form of the
// number is left unset, and a note index out of range leaves the link to the note's text unset.
TdxFootNoteExportInfo TdxDocumentModelExporter::CreateNoteExportInfo(TdxFootNoteRunBase& ARun,
                                                                     int32_t ANumber,
                                                                     const TdxSectionFootNote* AProperties,
                                                                     bool AEndNote) {
  TdxFootNoteExportInfo info;
  info.Number = ANumber;
  if (AProperties) info.NumberText = AProperties->FormatCounterValue(ANumber);
  const int32_t index = ARun.NoteIndex();
  // The cast gives both branches a common type, so that the lookup below works on either
  // collection through the base class.
  const TdxFootNoteBaseCollection& notes =
      AEndNote ? static_cast<const TdxFootNoteBaseCollection&>(*DocumentModel()->EndNotes())
               : *DocumentModel()->FootNotes();
  // A number mark inside a note's text refers to no note.
  if (index >= 0 && index < notes.Count()) info.Note = notes.GetItemBase(index)->PieceTable();
  return info;
}

TdxFootNoteExportInfo TdxDocumentModelExporter::CreateFootNoteExportInfo(TdxFootNoteRunBase& ARun) {
  // FCurrentSection is null until a section has been started, and then the note has a number but
  // no formatted text.
  return CreateNoteExportInfo(ARun, FFootNoteNumber, FCurrentSection ? FCurrentSection->FootNote() : nullptr,
                              false);
}

TdxFootNoteExportInfo TdxDocumentModelExporter::CreateEndNoteExportInfo(TdxFootNoteRunBase& ARun) {
  return CreateNoteExportInfo(ARun, FEndNoteNumber, FCurrentSection ? FCurrentSection->EndNote() : nullptr,
                              true);
}

// Finds the entry of a note by the piece table that holds its text, comparing addresses. Returns a
// copy of the first match, or nothing when the note is not in the list.
std::optional<TdxFootNoteExportInfo> TdxDocumentModelExporter::FindNoteExportInfo(
    const std::vector<TdxFootNoteExportInfo>& AList, const TdxPieceTable* ANote) const {
  for (const TdxFootNoteExportInfo& info : AList)
    if (info.Note == ANote) return info;
  return std::nullopt;
}
