#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/String.h"
#include "richedit/model/document/FieldResultFormatting.h"

class TdxCounters;
class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxLayoutDependentTextBox;
class TdxPage;
class TdxPageCollection;
class TdxPieceTable;
class TdxParagraphBase;

// Where the runs of a paragraph start, remembered from the run asked for last, so that the
// references of a long paragraph walk its runs once rather than from its start for each, also
// from row to row. Two paragraphs are remembered, the last two of different piece tables asked
// for: a note's text, laid out between the references, numbers its own mark through it too.
// What it remembers holds while the runs stay as they were, which it checks itself at each
// question: any edit of the runs adds text (the buffer only grows), takes some of the paragraph's
// away, or splits or joins its runs, and every edit made between two questions in an update of
// its own moves the model's update count.
class TdxRunLogPositionMemo {
 public:
  void Clear() { FEntries = {}; }
  int32_t RunLogPosition(const TdxPieceTable& APieceTable, int32_t ARunIndex);
  int64_t Steps = 0;  // for tests: the runs walked over

 private:
  struct TState {
    uint64_t UpdateGeneration = 0;
    int32_t TextLength = -1;
    int32_t RunCount = -1;
    int32_t FirstRunIndex = -1;
    int32_t LastRunIndex = -1;
    int32_t ParagraphStart = -1;
    int32_t ParagraphLength = -1;
    bool operator==(const TState&) const = default;
  };
  struct TEntry {
    const TdxPieceTable* PieceTable = nullptr;    // not owned
    const TdxParagraphBase* Paragraph = nullptr;  // not owned
    int32_t RunIndex = -1;
    int32_t LogPosition = 0;
    TState State;
  };
  static TState StateOf(const TdxPieceTable& APieceTable, const TdxParagraphBase& AParagraph);
  std::array<TEntry, 2> FEntries;  // the one asked for last first
};

// The page a layout-dependent run is laid out on, as its result formatting sees it: the page's
// number (that of its page-number source, so that a header shows the number of the page it
// stands on), the section, the number of pages laid out and the layout's note counters, which
// number note references in the order they are laid out.
class TdxLayoutDependentTextContext : public IdxLayoutDependentTextContext {
 public:
  TdxLayoutDependentTextContext(TdxPage* APage, TdxSection* ASection, int32_t APageCount,
                                TdxCounters* ACounters = nullptr, TdxRunLogPositionMemo* AMemo = nullptr)
      : FPage(APage), FSection(ASection), FPageCount(APageCount), FCounters(ACounters), FMemo(AMemo) {}

  int32_t CurrentPageOrdinal() const override;
  int32_t DocumentPageCount() const override { return FPageCount; }
  TdxSection* CurrentSection() const override { return FSection; }

  // What a page count shows for the pages laid out: the pages and those skipped to start a
  // section on an odd or even page.
  static int32_t LayoutPageCount(const TdxPageCollection& APages);
  // The text the box's run shows here; none when its run computes nothing from the layout. A
  // note reference (and the number mark in a note's own text) shows its number from the
  // counters, formatted by the section's note settings.
  std::optional<String> GetText(const TdxLayoutDependentTextBox& ABox,
                                TdxCustomPieceTable* APieceTable) const;
  // Whether the box's run asks again in the final pass over its row (a page count, which is
  // known only once the document is laid out).
  static bool RecalculateOnSecondaryFormatting(const TdxLayoutDependentTextBox& ABox,
                                               TdxCustomPieceTable* APieceTable);

 private:
  TdxPage* FPage;        // not owned; may be none
  TdxSection* FSection;  // not owned; may be none
  int32_t FPageCount;
  TdxCounters* FCounters;        // not owned; may be none
  TdxRunLogPositionMemo* FMemo;  // not owned; may be none
};
