#pragma once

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
class TdxParagraphBase;

// Where the runs of one paragraph start, remembered from the run asked for last, so that the
// references of a long paragraph walk its runs once rather than from its start for each. Valid
// while the text stays as it was: the paragraph formatter forgets it at every row it formats.
struct TdxRunLogPositionMemo {
  const TdxCustomPieceTable* PieceTable = nullptr;
  const TdxParagraphBase* Paragraph = nullptr;
  int32_t RunIndex = -1;
  int32_t LogPosition = 0;
  int64_t Steps = 0;  // for tests: the runs walked over
  void Clear() { Paragraph = nullptr; }
  int32_t RunLogPosition(const TdxCustomPieceTable& APieceTable, int32_t ARunIndex);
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
