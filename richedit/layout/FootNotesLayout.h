#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"

class IdxBoxMeasurerProvider;
class TdxCounters;
class TdxCustomDocumentModel;
class TdxFootNoteBase;
class TdxFootNotePageArea;
class TdxPage;
class TdxSection;

// The footnotes of a page: each note's text laid out in an area of its own, the areas stacked
// at the foot of the page's text area under a short separator line, in the order of their
// references. The rows of the main text leave room for the notes of the references they hold
// (the rows controller asks for it), so that a reference and its note stand on one page. Note
// numbers come from the layout's counters, so a kept page with notes is laid out again rather than
// put back. Endnotes show their numbers but are not laid out.
class TdxFootNotesLayout {
 public:
  // The room above the first note: a gap with the separator line in its middle.
  static int32_t SeparatorHeight(const TdxCustomDocumentModel& ADocumentModel);
  // The separator line above the page's first note; empty on a page without notes.
  static TRect SeparatorBounds(const TdxPage& APage, const TdxCustomDocumentModel& ADocumentModel);
  // What the page's notes take from its text area, the separator included; 0 without notes.
  static int32_t NotesHeight(const TdxPage& APage, const TdxCustomDocumentModel& ADocumentModel);

  // ANote's text laid out from AColumn's top, as wide as AColumn, numbered by ACounters (the
  // main text's, so that the mark in the note shows its reference's number). A new area that
  // nobody holds yet.
  static TdxFootNotePageArea* FormatNote(TdxFootNoteBase& ANote, TdxSection* ASection,
                                         int32_t AReferenceRunIndex, const TRect& AColumn,
                                         std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
                                         TdxCounters* ACounters, TdxPage* APageNumberSource);
  // Moves the page's notes so that they follow one another and the last ends at ABottom.
  static void ArrangeNotes(TdxPage& APage, int32_t ABottom);
};
