#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

class IdxBoxMeasurerProvider;
class TdxCounters;
class TdxCustomDocumentModel;
class TdxFootNoteBase;
class TdxFootNotePageArea;
class TdxPage;
class TdxSection;

// The footnotes of a page: each note's text laid out in an area of its own, as wide as the column
// of its reference, the areas stacked at the foot of the page's text area in the order of their
// references, each stack under a short separator line: the notes of a column stand at the foot of
// that column, those of a section of one column across the page. The rows of the main text leave
// room for the notes of the references they hold and of the notes below them (the rows controller
// asks for it), so that a reference and its note stand on one page. Note numbers come from the
// layout's counters, so a kept page with notes is laid out again rather than put back. Endnotes
// show their numbers but are not laid out.
class TdxFootNotesLayout {
 public:
  // The room above the first note of a stack: a gap with the separator line in its middle.
  static int32_t SeparatorHeight(const TdxCustomDocumentModel& ADocumentModel);
  // The separator lines above the page's stacks of notes; none on a page without notes.
  static std::vector<TRect> SeparatorsBounds(const TdxPage& APage,
                                             const TdxCustomDocumentModel& ADocumentModel);
  // What the page's notes take from its text area at the most, the separator included; 0 without
  // notes.
  static int32_t NotesHeight(const TdxPage& APage, const TdxCustomDocumentModel& ADocumentModel);
  // Where the room the page's notes take under the width from ALeft to ARight begins, their
  // separator included: the page's text area's bottom where no note stands under it.
  static int32_t NotesTop(const TdxPage& APage, const TdxCustomDocumentModel& ADocumentModel, int32_t ALeft,
                          int32_t ARight);

  // The tops of notes of the given bounds once stacked at ABottom, in their order: from the last
  // back, each ends at ABottom or on the top of the nearest later note that shares some of its
  // width.
  static std::vector<int64_t> StackedTops(const std::vector<TRect>& ANotes, int32_t ABottom);
  // The top of the room that stacked notes (their bounds and StackedTops) take under the width
  // from ALeft to ARight, a separator above them; ABottom where none stands under it.
  static int64_t RoomTop(const std::vector<TRect>& ANotes, const std::vector<int64_t>& ATops, int32_t ALeft,
                         int32_t ARight, int32_t ASeparatorHeight, int32_t ABottom);

  // ANote's text laid out from AColumn's top, as wide as AColumn, numbered by ACounters (the
  // main text's, so that the mark in the note shows its reference's number). A new area that
  // nobody holds yet.
  static TdxFootNotePageArea* FormatNote(TdxFootNoteBase& ANote, TdxSection* ASection,
                                         int32_t AReferenceRunIndex, const TRect& AColumn,
                                         std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
                                         TdxCounters* ACounters, TdxPage* APageNumberSource);
  // Stacks the page's notes at ABottom (see StackedTops).
  static void ArrangeNotes(TdxPage& APage, int32_t ABottom);
};
