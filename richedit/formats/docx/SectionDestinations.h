#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/DocumentDestinations.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionFootNote.h"

// A sectPr: every child writes straight into the importer's current section, the section the
// next section paragraph closes.
class TdxSectionDestinationBase : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  // Header and footer references are read when the sectPr closes: the last reference of each
  // kind and type wins, as a later one replaces an earlier one, and each part is read once
  // however often the file names it.
  void AddHeaderFooterReference(bool AHeader, TdxRichEditHeaderFooterType AType, const String& AId);
  void ProcessElementClose(platform::XmlReader& AReader) override;

 private:
  std::array<std::optional<String>, 6> FReferences;  // headers by type, then footers by type
};

class TdxSectionDestination : public TdxSectionDestinationBase {
 public:
  using TdxSectionDestinationBase::TdxSectionDestinationBase;
};

// The body's own sectPr: the document's last section.
class TdxLastSectionDestination : public TdxSectionDestination {
 public:
  using TdxSectionDestination::TdxSectionDestination;
};

// The sectPr inside a paragraph's pPr: the section that paragraph ends.
class TdxInnerSectionDestination : public TdxSectionDestination {
 public:
  using TdxSectionDestination::TdxSectionDestination;
};

// cols: equal-width columns ignore their col children; otherwise the children replace the
// section's column list when the element closes.
class TdxColumnsDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;
  TdxColumnInfoCollection* Columns() const { return FColumns.get(); }

 private:
  std::unique_ptr<TdxColumnInfoCollection> FColumns;  // none while the columns are of equal width
};

class TdxColumnDestination : public TdxLeafElementDestination {
 public:
  TdxColumnDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                       TdxColumnInfoCollection* AColumns)
      : TdxLeafElementDestination(AImporter), FColumns(AColumns) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  TdxColumnInfoCollection* FColumns;  // not owned: the enclosing cols destination's list
};

#define DX_SECTION_LEAF_DESTINATION(AName)                          \
  class AName : public TdxLeafElementDestination {                  \
   public:                                                          \
    using TdxLeafElementDestination::TdxLeafElementDestination;     \
    void ProcessElementOpen(platform::XmlReader& AReader) override; \
  };

DX_SECTION_LEAF_DESTINATION(TdxSectionLineNumberingDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionPageNumberingDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionPaperSourceDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionMarginsDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionPageSizeDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionTextDirectionDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionVerticalAlignmentDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionStartTypeDestination)
DX_SECTION_LEAF_DESTINATION(TdxSectionDifferentFirstPageDestination)

#undef DX_SECTION_LEAF_DESTINATION

// headerReference and footerReference: the referenced part is read as a story of the current
// section's header or footer of the reference's type, with the part's own relationships.
class TdxHeaderFooterReferenceDestinationBase : public TdxLeafElementDestination {
 public:
  TdxHeaderFooterReferenceDestinationBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                          TdxSectionDestinationBase* ASection, bool AHeader)
      : TdxLeafElementDestination(AImporter), FSection(ASection), FHeader(AHeader) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  // Reads the part AId names into the current section's header or footer of that type.
  static void ImportHeaderFooter(TdxRichEditDestinationAndXmlBasedImporter& AImporter, bool AHeader,
                                 TdxRichEditHeaderFooterType AType, const String& AId);

 private:
  TdxSectionDestinationBase* FSection;  // not owned: the sectPr being read
  bool FHeader;
};

class TdxHeaderReferenceDestination : public TdxHeaderFooterReferenceDestinationBase {
 public:
  TdxHeaderReferenceDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                TdxSectionDestinationBase* ASection)
      : TdxHeaderFooterReferenceDestinationBase(AImporter, ASection, true) {}
};

class TdxFooterReferenceDestination : public TdxHeaderFooterReferenceDestinationBase {
 public:
  TdxFooterReferenceDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                TdxSectionDestinationBase* ASection)
      : TdxHeaderFooterReferenceDestinationBase(AImporter, ASection, false) {}
};

// The root of a header or footer part: the story rows. The reference that reads the part
// pushes the part's piece table before the story and finishes and pops it after.
class TdxHeaderFooterDestination : public TdxBodyDestinationBase {
 public:
  TdxHeaderFooterDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                             TdxSectionHeaderFooterBase* AHeaderFooter)
      : TdxBodyDestinationBase(AImporter), FHeaderFooter(AHeaderFooter) {}
  TdxSectionHeaderFooterBase* HeaderFooter() const { return FHeaderFooter; }

 private:
  TdxSectionHeaderFooterBase* FHeaderFooter;  // not owned: the document's collection holds it
};

// footnotePr and endnotePr: the note properties of a section (of the first section, when read
// from the settings part).
class TdxFootNotePropertiesDestinationBase : public TdxElementDestination {
 public:
  TdxFootNotePropertiesDestinationBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                       TdxSectionFootNote* AProperties, bool AEndNote)
      : TdxElementDestination(AImporter), FProperties(AProperties), FEndNote(AEndNote) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxSectionFootNote* Properties() const { return FProperties; }
  bool IsEndNote() const { return FEndNote; }

 private:
  TdxSectionFootNote* FProperties;  // not owned
  bool FEndNote;
};

// The note-properties destination on the current section (AEndNote false: footnotes).
TdxDestinationPtr CreateSectionLevelNotePropertiesDestination(
    TdxRichEditDestinationAndXmlBasedImporter& AImporter, bool AEndNote);
// The same on the document's first section, as the settings part gives them.
TdxDestinationPtr CreateDocumentLevelNotePropertiesDestination(
    TdxRichEditDestinationAndXmlBasedImporter& AImporter, bool AEndNote);
