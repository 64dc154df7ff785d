#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleSection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/utils/ObjectSerial.h"

class TdxDocumentModelCopyManager;

// A section of the full document with its eight formatting objects. A change of any of them
// applies its change actions to the runs of the section's paragraphs in the main text.
// Headers and footers are referred to by index into the document's collections.
class TdxSection : public TdxSimpleSection {
 public:
  explicit TdxSection(TdxCustomDocumentModel* ADocumentModel);
  // A section leaving a document that lives on lets go of the parts it was subscribed to.
  ~TdxSection() override;

  TdxSectionMargins* Margins() const { return FMargins.get(); }
  TdxSectionPage* Page() const { return FPage.get(); }
  TdxSectionColumns* Columns() const { return FColumns.get(); }
  TdxSectionGeneralSettings* GeneralSettings() const { return FGeneralSettings.get(); }
  TdxSectionPageNumbering* PageNumbering() const { return FPageNumbering.get(); }
  TdxSectionLineNumbering* LineNumbering() const { return FLineNumbering.get(); }
  TdxSectionFootNote* FootNote() const { return FFootNote.get(); }
  TdxSectionFootNote* EndNote() const { return FEndNote.get(); }
  TdxSectionHeaders* Headers() const { return FHeaders.get(); }
  TdxSectionFooters* Footers() const { return FFooters.get(); }

  // The part stored for each kind, or none; the index forms read and write the stored index
  // without history, for the readers.
  TdxSectionHeader* InnerFirstPageHeader() const;
  TdxSectionHeader* InnerOddPageHeader() const;
  TdxSectionHeader* InnerEvenPageHeader() const;
  TdxSectionFooter* InnerFirstPageFooter() const;
  TdxSectionFooter* InnerOddPageFooter() const;
  TdxSectionFooter* InnerEvenPageFooter() const;
  int32_t InnerFirstPageHeaderIndex() const;
  void SetInnerFirstPageHeaderIndex(int32_t AValue);
  int32_t InnerOddPageHeaderIndex() const;
  void SetInnerOddPageHeaderIndex(int32_t AValue);
  int32_t InnerEvenPageHeaderIndex() const;
  void SetInnerEvenPageHeaderIndex(int32_t AValue);
  int32_t InnerFirstPageFooterIndex() const;
  void SetInnerFirstPageFooterIndex(int32_t AValue);
  int32_t InnerOddPageFooterIndex() const;
  void SetInnerOddPageFooterIndex(int32_t AValue);
  int32_t InnerEvenPageFooterIndex() const;
  void SetInnerEvenPageFooterIndex(int32_t AValue);
  // What the pages show: the first-page part only with a different first page, the even-page
  // part only with different odd and even pages (else the odd one).
  TdxSectionHeader* FirstPageHeader() const;
  TdxSectionHeader* OddPageHeader() const { return InnerOddPageHeader(); }
  TdxSectionHeader* EvenPageHeader() const;
  TdxSectionFooter* FirstPageFooter() const;
  TdxSectionFooter* OddPageFooter() const { return InnerOddPageFooter(); }
  TdxSectionFooter* EvenPageFooter() const;
  // Some stored part of the section holds text.
  bool HasNonEmptyHeadersOrFooters() const;
  // The neighbouring sections of the document's list; none at its ends or outside it.
  TdxSection* Previous() const;
  TdxSection* Next() const;
  TdxSectionHeader* GetCorrespondingHeader(const TdxSectionFooter& AFooter) const;
  TdxSectionFooter* GetCorrespondingFooter(const TdxSectionHeader& AHeader) const;
  TdxSectionHeader* GetPreviousSectionHeader(const TdxSectionHeader& AHeader) const;
  TdxSectionFooter* GetPreviousSectionFooter(const TdxSectionFooter& AFooter) const;
  // The first and last run of the section's paragraphs in the main text; unchanged arguments
  // for a section that is not placed yet.
  void OnInnerObjectsObtainAffectedRange(TdxIndexBasedObject<>* ASender,
                                         TdxObtainAffectedRangeEventArgs& AArgs) const;
  // The eight formatting objects ask the section for the runs their changes touch.
  void SubscribeInnerObjectsEvents() override;
  void UnsubscribeInnerObjectsEvents() override;

  // Back to the defaults of the caches, each object as one undoable change.
  void Reset();
  // The formatting and the headers and footers of another section (a new section made by a
  // section break starts as a copy of the one it splits); no history.
  void CopyFrom(const TdxCustomSection& ASection) override;
  // The eight formatting values of a section of any document, each an undoable change
  // interned in this document.
  void CopyFromCore(const TdxSection& ASection);
  // A copy of this section in the copy manager's target document, inserted at its target
  // position with this section's formatting, last paragraph's formatting, headers and footers.
  TdxSection* Copy(TdxDocumentModelCopyManager& ACopyManager) const;

  // The columns the section's text flows in.
  int32_t GetActualColumnsCount() const;
  // Whether no paragraph of the section is shown (also for a section without paragraphs).
  bool IsHidden() const;
  // The piece tables of the parts the section shows, headers first; a part shared with other
  // sections is reported by each of them.
  void AddPieceTables(std::vector<TdxCustomPieceTable*>& AResult, bool AIncludeUnreferenced) const;
  void SubscribeHeadersFootersEvents() override;
  void UnsubscribeHeadersFootersEvents() override;
  // Tells this section from another made later at its address (utils/ObjectSerial.h).
  uint64_t Serial() const { return FSerial; }

 private:
  template <typename TVisit>
  void ForEachInnerObject(TVisit AVisit);

  uint64_t FSerial = NextModelObjectSerial();
  std::unique_ptr<TdxSectionMargins> FMargins;
  std::unique_ptr<TdxSectionPage> FPage;
  std::unique_ptr<TdxSectionColumns> FColumns;
  std::unique_ptr<TdxSectionGeneralSettings> FGeneralSettings;
  std::unique_ptr<TdxSectionPageNumbering> FPageNumbering;
  std::unique_ptr<TdxSectionLineNumbering> FLineNumbering;
  std::unique_ptr<TdxSectionFootNote> FFootNote;
  std::unique_ptr<TdxSectionFootNote> FEndNote;
  std::unique_ptr<TdxSectionHeaders> FHeaders = std::make_unique<TdxSectionHeaders>(this);
  std::unique_ptr<TdxSectionFooters> FFooters = std::make_unique<TdxSectionFooters>(this);
  std::vector<TdxObtainAffectedRangeEvent::Token> FInnerObjectsTokens;
};

// The document's sections, typed.
class TdxSectionCollection : public TdxSimpleSectionCollection {
 public:
  TdxSection* First() const { return static_cast<TdxSection*>(TdxSimpleSectionCollection::First()); }
  TdxSection* Last() const { return static_cast<TdxSection*>(TdxSimpleSectionCollection::Last()); }
  TdxSection* Items(int32_t AIndex) const { return static_cast<TdxSection*>(GetItem(AIndex)); }
};

// The page geometry of one section taken at one moment, so that the rulers can drag margins and
// columns and write the result back.
class TdxSectionProperties {
 public:
  explicit TdxSectionProperties(TdxSection* ASection);
  // The page and margins of the snapshot, with the columns its section has now.
  explicit TdxSectionProperties(const TdxSectionProperties& ASectionProperties);
  TdxSectionProperties& operator=(const TdxSectionProperties&) = delete;

  int32_t PageWidth = 0;
  int32_t PageHeight = 0;
  int32_t LeftMargin = 0;
  int32_t RightMargin = 0;
  int32_t TopMargin = 0;
  int32_t BottomMargin = 0;
  TdxColumnInfoCollection& ColumnInfoCollection() { return *FColumnInfoCollection; }
  const TdxColumnInfoCollection& ColumnInfoCollection() const { return *FColumnInfoCollection; }
  bool EqualWidthColumns = false;
  int32_t ColumnCount = 0;
  TdxSection* Section() const { return FSection; }
  int32_t Space = 0;

  // The margins, the columns (one batch) and the page size, each an undoable change.
  void CopyToSection(TdxSection& ASection) const;

 private:
  void CopyColumnsToSection(TdxSection& ASection) const;

  std::unique_ptr<TdxColumnInfoCollection> FColumnInfoCollection;
  TdxSection* FSection;  // not owned
};
