#pragma once

#include <cstdint>

#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"

class TdxDocumentModel;
class TdxSection;

// The margins of a section whose file names none: the format's defaults, which the writer leaves
// unwritten.
void RtfDefaultMargins(const TdxDocumentModel& ADocumentModel, TdxMarginsInfo& AMargins);

// The section being read: what the section keywords set, copied into the document's section
// when the section ends. Section keywords are not scoped by groups.
class TdxRtfSectionFormattingInfo {
 public:
  // The most columns a section keeps: a file asking for more is refused the extra columns, so
  // that a column number cannot grow the list without bound.
  static constexpr int32_t MaxColumnCount = 63;

  TdxRtfSectionFormattingInfo() = default;
  TdxRtfSectionFormattingInfo(const TdxRtfSectionFormattingInfo& ASource) { *this = ASource; }
  // Everything, the column index and the restart flag included.
  TdxRtfSectionFormattingInfo& operator=(const TdxRtfSectionFormattingInfo& ASource) {
    if (this == &ASource) return *this;
    CopyFrom(ASource);
    FCurrentColumnIndex = ASource.FCurrentColumnIndex;
    FRestartPageNumbering = ASource.FRestartPageNumbering;
    return *this;
  }
  // The document's default section values with the format's default margins; the page starts
  // empty (Custom, 0 x 0).
  void InitializeDefault(const TdxDocumentModel& ADocumentModel);
  // "sectd": every setting of the source; the column index and the restart flag stay.
  void CopyFrom(const TdxRtfSectionFormattingInfo& ASource);
  // Grows the explicit column list up to the current index; false when the index is outside
  // the columns a section may have.
  bool EnsureCurrentColumn();
  // Into the document's section; AFirstSection decides how the page numbering starts.
  void ApplyTo(TdxSection& ASection, bool AFirstSection,
               const TdxDocumentModelUnitConverter& AConverter) const;

  TdxPageInfo FPage;
  TdxMarginsInfo FMargins;
  TdxColumnsInfo FColumns;
  TdxGeneralSectionInfo FGeneralSectionInfo;
  TdxPageNumberingInfo FPageNumbering;
  TdxLineNumberingInfo FLineNumbering;
  TdxFootNoteInfo FFootNote;
  TdxFootNoteInfo FEndNote;
  int32_t FCurrentColumnIndex = 0;
  bool FRestartPageNumbering = false;
};

// The keywords of sections (page, margins, columns, numbering, breaks, headers and footers)
// and of the document as a whole (page defaults, facing pages, note defaults). They act only in
// the main body and its fields.
void AddSectionKeywords(TdxKeywordTranslatorTable& ATable);
void AddDocumentPropertiesKeywords(TdxKeywordTranslatorTable& ATable);
