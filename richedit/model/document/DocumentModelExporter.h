#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/model/document/ExporterOptions.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"
#include "richedit/model/tables/TableInfo.h"

class TdxBookmark;
class TdxDocumentModel;
class TdxEndNoteRun;
class TdxFieldCodeEndRun;
class TdxFieldCodeStartRun;
class TdxFieldResultEndRun;
class TdxFloatingObjectAnchorRun;
class TdxFootNoteRun;
class TdxFootNoteRunBase;
class TdxInlineObjectRun;
class TdxInlinePictureRun;
class TdxParagraph;
class TdxParagraphRun;
class TdxPieceTable;
class TdxProgressIndication;
class TdxRangePermission;
class TdxSection;
class TdxSectionFooter;
class TdxSectionFootNote;
class TdxSectionHeader;
class TdxSectionHeaderFooterBase;
class TdxSectionRun;
class TdxSeparatorTextRun;
class TdxTable;
class TdxTableCell;
class TdxTableRow;
class TdxTextRun;
class TdxTextRunBase;
class TdxVisitableDocumentIntervalBoundary;
class TdxVisitableDocumentIntervalBoundaryIterator;

// The base of every document writer.
class TdxCustomDocumentModelExporter {
 public:
  // A nil model raises "'nil' is not a valid value for 'ADocumentModel'".
  TdxCustomDocumentModelExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);
  virtual ~TdxCustomDocumentModelExporter() = default;
  TdxCustomDocumentModelExporter(const TdxCustomDocumentModelExporter&) = delete;
  TdxCustomDocumentModelExporter& operator=(const TdxCustomDocumentModelExporter&) = delete;

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  IdxExporterOptions* Options() const { return FOptions; }
  bool LastParagraphRunNotSelected() const { return FLastParagraphRunNotSelected; }
  void SetLastParagraphRunNotSelected(bool AValue) { FLastParagraphRunNotSelected = AValue; }
  bool KeepFieldCodeViewState() const { return FKeepFieldCodeViewState; }
  void SetKeepFieldCodeViewState(bool AValue) { FKeepFieldCodeViewState = AValue; }

  // The written text; writers that cannot produce text in memory raise
  // "<class> doesn't implement ExportSaveMemory".
  virtual String ExportSaveMemory();
  virtual void Export(platform::Stream& AStream) = 0;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  IdxExporterOptions* FOptions;      // not owned
  bool FLastParagraphRunNotSelected = false;
  bool FKeepFieldCodeViewState = false;
};

// What runs and bookmark or permission boundaries call back while a document is walked.
class IdxDocumentModelExporter {
 public:
  virtual ~IdxDocumentModelExporter() = default;
  virtual void ExportRunByType(TdxTextRunBase& ARun) = 0;
  virtual void ExportBookmarkEnd(TdxBookmark& ABookmark) = 0;
  virtual void ExportBookmarkStart(TdxBookmark& ABookmark) = 0;
  virtual void ExportRangePermissionStart(TdxRangePermission& APermission) = 0;
  virtual void ExportRangePermissionEnd(TdxRangePermission& APermission) = 0;
};

// A note met by a writer that collects notes to write them after the text.
struct TdxFootNoteExportInfo {
  String NumberText;
  int32_t Number = 0;
  TdxPieceTable* Note = nullptr;  // not owned: the note's own piece table
  int32_t Id = 0;
};

// The walk over a document that writers and the table-of-contents builder derive from: sections
// with their headers and footers, paragraphs, tables with nested tables, runs by kind, and between
// runs the boundaries of bookmarks and range permissions. It writes nothing itself; the hooks are
// empty and a writer fills those it needs.
//
// To put a boundary that falls inside a run between the run's halves, the walk splits such runs
// inside one history transaction and undoes those splits afterwards, also when a hook fails, so the
// document and its undo list come out as they went in. Splitting changes the document, so a walk
// must run on the thread that edits the document; a background save walks a copy made there.
class TdxDocumentModelExporter : public TdxCustomDocumentModelExporter, public IdxDocumentModelExporter {
 public:
  TdxDocumentModelExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions);
  ~TdxDocumentModelExporter() override;

  using TdxCustomDocumentModelExporter::Export;
  // The walk of the whole document; writers call it after writing their prologue.
  virtual void Export();

  // Walks another piece table (a header, footer, note or comment) with its own list counters and
  // boundaries; the current piece table is restored on every way out.
  void PerformExportPieceTable(TdxPieceTable& APieceTable, const std::function<void()>& ACallback);

  // Interface callbacks.
  void ExportRunByType(TdxTextRunBase& ARun) override;
  void ExportBookmarkEnd(TdxBookmark&) override {}
  void ExportBookmarkStart(TdxBookmark&) override {}
  void ExportRangePermissionStart(TdxRangePermission&) override {}
  void ExportRangePermissionEnd(TdxRangePermission&) override {}

  TdxPieceTable& PieceTable() const { return *FPieceTable; }
  TdxSection* CurrentSection() const { return FCurrentSection; }
  int32_t FieldLevel() const { return FFieldLevel; }
  int32_t FootNoteNumber() const { return FFootNoteNumber; }
  int32_t EndNoteNumber() const { return FEndNoteNumber; }
  int32_t ExportedParagraphCount() const { return FExportedParagraphCount; }
  std::vector<TdxFootNoteExportInfo>& FootNoteExportInfos() { return FFootNoteExportInfos; }
  std::vector<TdxFootNoteExportInfo>& EndNoteExportInfos() { return FEndNoteExportInfos; }

  // The list text of a numbered paragraph. Each call advances the counters, so a writer asks
  // once per list paragraph, in document order.
  virtual String GetNumberingListText(TdxParagraph& AParagraph);
  TdxNumberingListCounters GetNumberingListCounters(TdxParagraph& AParagraph);
  bool ShouldExportRun(TdxTextRunBase& ARun);
  bool ShouldExportSection(TdxSection& ASection);
  TdxAlphaColor PeekTableBackgroundColor() const;
  void ExportParagraphRuns(TdxParagraph& AParagraph);
  // The outermost table of ATable's nesting, exported whole; the result is its end paragraph.
  int32_t ExportRootTable(TdxTable& ATable);

 protected:
  virtual void ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo);
  virtual void ExportDocument();
  virtual void ExportEndNoteRun(TdxEndNoteRun& ARun);
  virtual void ExportEvenPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious);
  virtual void ExportEvenPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious);
  virtual void ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun);
  virtual void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun);
  virtual void ExportFieldResultEndRun(TdxFieldResultEndRun&) {}
  virtual void ExportFirstPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious);
  virtual void ExportFirstPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious);
  virtual void ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun&) {}
  virtual void ExportFootNoteRun(TdxFootNoteRun& ARun);
  virtual void ExportInlineObjectRun(TdxInlineObjectRun&) {}
  virtual void ExportInlinePictureRun(TdxInlinePictureRun&) {}
  virtual void ExportOddPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious);
  virtual void ExportOddPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious);
  // Exports the paragraph's runs; the result is the index of the last paragraph handled.
  virtual int32_t ExportParagraph(TdxParagraph& AParagraph);
  virtual void ExportParagraphRun(TdxParagraphRun&) {}
  virtual void ExportParagraphs(int32_t AFirst, int32_t ALast);
  virtual void ExportPieceTableContent();
  virtual void ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo);
  virtual void ExportRun(int32_t ARunIndex);
  virtual void ExportSection(TdxSection& ASection);
  virtual void ExportSectionHeadersFooters(TdxSection& ASection) { ExportHeadersFooters(ASection); }
  virtual void ExportHeadersFooters(TdxSection& ASection);
  virtual void ExportSectionRun(TdxSectionRun&) {}
  virtual void ExportSeparatorTextRun(TdxSeparatorTextRun&) {}
  // The result is the table's end paragraph index.
  virtual int32_t ExportTable(TdxTableInfo& ATableInfo);
  virtual void ExportTextRun(TdxTextRun&) {}
  virtual std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator> CreateIntervalBoundaryIterator();
  virtual bool SkipEmptyParagraphAfterNestedTable() const { return false; }
  virtual bool ShouldExportHiddenText() const { return false; }
  virtual bool HasIntervalBoundaries() const;
  virtual bool ExportsTablesByParagraph() const { return false; }
  virtual bool ShouldExportInlinePicture(TdxInlinePictureRun& ARun);
  virtual int32_t GetTotalParagraphCount();
  virtual int32_t GetSectionParagraphCount(TdxSection& ASection);
  virtual int32_t GetHeaderFooterParagraphCount(TdxSectionHeaderFooterBase* AHeaderFooter);
  virtual void RestartFootNoteNumbering(TdxSection& ASection);
  virtual void RestartEndNoteNumbering(TdxSection& ASection);
  virtual int32_t GetRestartedNoteNumber(const TdxSectionFootNote& AProperties, int32_t ACurrent);
  virtual TdxFootNoteExportInfo CreateFootNoteExportInfo(TdxFootNoteRunBase& ARun);
  // The first info whose note is ANote; none when there is none.
  virtual std::optional<TdxFootNoteExportInfo> FindNoteExportInfo(
      const std::vector<TdxFootNoteExportInfo>& AList, const TdxPieceTable* ANote) const;
  virtual TdxFootNoteExportInfo CreateEndNoteExportInfo(TdxFootNoteRunBase& ARun);
  // Exports the boundaries that lie at AOffset inside the run ARunIndex.
  virtual void ExportIntervalBoundariesAt(int32_t ARunIndex, int32_t AOffset);
  virtual void PopIntervalBoundaryIterator();
  virtual void PushIntervalBoundaryIterator();

  // The paragraph at AIndex of the current piece table.
  TdxParagraph& Paragraph(int32_t AIndex) const;
  TdxVisitableDocumentIntervalBoundaryIterator* IntervalBoundaryIterator() const;

 private:
  void ExportSectionIfVisible(TdxSection& ASection);
  int32_t ExportParagraphOrTable(TdxParagraph& AParagraph);
  void ExportRemainingIntervalBoundaries();
  void ExportBoundary(TdxVisitableDocumentIntervalBoundary& ABoundary);
  // Splits the runs that a boundary falls inside; the result names each split (paragraph index,
  // index of the first half) in the order made.
  std::vector<std::pair<int32_t, int32_t>> SplitRunsAtBoundaries();
  void PushTableBackgroundColor(TdxAlphaColor AColor);
  void PopTableBackgroundColor() { FTableBackgroundColors.pop_back(); }
  bool IsParagraphHidden(int32_t AParagraphIndex);
  void ReportProgress();
  TdxFootNoteExportInfo CreateNoteExportInfo(TdxFootNoteRunBase& ARun, int32_t ANumber,
                                             const TdxSectionFootNote* AProperties, bool AEndNote);

  // The last paragraph that goes out with the paragraph at AParagraphIndex: the end of the
  // outermost table around it, or itself outside tables.
  int32_t LastParagraphExportedWith(int32_t AParagraphIndex) const;

  TdxSection* FCurrentSection = nullptr;  // not owned
  // The main text's paragraph to export next in the walk over the sections: a table that a
  // section break lies inside is written whole by the section that it starts in.
  int32_t FNextSectionParagraphIndex = 0;
  // The main text's paragraph after the last one the walk wrote: a table may write paragraphs of
  // no cell that lie between its rows (and a section break among them) with its rows.
  int32_t FMainParagraphsWrittenTo = 0;
  int32_t FFieldLevel = 0;
  int32_t FFootNoteNumber = 0;
  int32_t FEndNoteNumber = 0;
  std::vector<TdxFootNoteExportInfo> FFootNoteExportInfos;
  std::vector<TdxFootNoteExportInfo> FEndNoteExportInfos;
  int32_t FExportedParagraphCount = 0;
  TdxPieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxPieceTableNumberingListCountersManager> FPieceTableNumberingListCounters;
  std::vector<TdxAlphaColor> FTableBackgroundColors;
  std::vector<std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator>> FIntervalBoundaryIterators;
  TdxProgressIndication* FProgress = nullptr;  // not owned; set while Export runs
};
