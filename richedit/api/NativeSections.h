#pragma once

// The sections of the API document: page, margins, columns, line and page numbering, general
// settings and paragraphs of each, and its headers and footers opened as sub-documents. Values are
// read from and written to the model section at once, lengths in the document's API unit. A
// section object whose model section has gone refuses further use with "Error: using deleted
// section", found by looking the section up, never by reaching it.

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/api/NativeSubDocument.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"

class TdxNativeDocument;
class TdxNativeParagraph;
class TdxSection;

class TdxNativeSection;
class TdxNativeSectionPage;

class TdxNativeSectionMargins {
 public:
  explicit TdxNativeSectionMargins(std::shared_ptr<const TdxNativeSection> ASection)
      : FSection(std::move(ASection)) {}
  float Left() const;
  void SetLeft(float AValue);
  float Top() const;
  void SetTop(float AValue);
  float Right() const;
  void SetRight(float AValue);
  float Bottom() const;
  void SetBottom(float AValue);
  float HeaderOffset() const;
  void SetHeaderOffset(float AValue);
  float FooterOffset() const;
  void SetFooterOffset(float AValue);

 private:
  std::shared_ptr<const TdxNativeSection> FSection;
};

// The sheet as seen in portrait: with Landscape set, Width is the model height and Height the
// model width. Each change is one batch of the page properties.
class TdxNativeSectionPage {
 public:
  explicit TdxNativeSectionPage(std::shared_ptr<const TdxNativeSection> ASection)
      : FSection(std::move(ASection)) {}
  float Width() const;
  // Sets the paper kind to Custom.
  void SetWidth(float AValue);
  float Height() const;
  void SetHeight(float AValue);
  bool Landscape() const;
  // The model's width and height swap.
  void SetLandscape(bool AValue);
  TdxRichEditPaperKind PaperKind() const;
  // The paper's size in the current orientation; Custom keeps the size.
  void SetPaperKind(TdxRichEditPaperKind AValue);

 private:
  void SetModelWidth(int32_t AValue);
  void SetModelHeight(int32_t AValue);
  template <typename TChange>
  void Batch(TChange AChange) const;

  std::shared_ptr<const TdxNativeSection> FSection;
};

struct TdxNativeSectionColumn {
  float Width = 0;
  float Spacing = 0;
};

using TdxNativeSectionColumnCollection = std::vector<TdxNativeSectionColumn>;

class TdxNativeSectionColumns {
 public:
  explicit TdxNativeSectionColumns(std::shared_ptr<const TdxNativeSection> ASection)
      : FSection(std::move(ASection)) {}
  int32_t Count() const { return GetActualColumnCount(); }
  int32_t GetActualColumnCount() const;
  TdxNativeSectionColumnCollection GetColumns() const;
  // Columns of one width and spacing that fill the page become equal-width columns; any others
  // are kept column by column. An empty collection changes nothing.
  void SetColumns(const TdxNativeSectionColumnCollection& AColumns);
  static TdxNativeSectionColumnCollection CreateUniformColumns(int32_t ACount, float ASpacing, float AWidth);
  TdxNativeSectionColumnCollection CreateUniformColumns(const TdxNativeSectionPage& APage, int32_t ACount,
                                                        float ASpacing) const;

 private:
  bool IsUniform(const TdxNativeSectionColumnCollection& AColumns) const;

  std::shared_ptr<const TdxNativeSection> FSection;
};

class TdxNativeSectionLineNumbering {
 public:
  explicit TdxNativeSectionLineNumbering(std::shared_ptr<const TdxNativeSection> ASection)
      : FSection(std::move(ASection)) {}
  int32_t CountBy() const;
  void SetCountBy(int32_t AValue);
  float Distance() const;
  void SetDistance(float AValue);
  TdxRichEditLineNumberingRestart RestartType() const;
  void SetRestartType(TdxRichEditLineNumberingRestart AValue);
  int32_t Start() const;
  void SetStart(int32_t AValue);

 private:
  std::shared_ptr<const TdxNativeSection> FSection;
};

class TdxNativeSectionPageNumbering {
 public:
  explicit TdxNativeSectionPageNumbering(std::shared_ptr<const TdxNativeSection> ASection)
      : FSection(std::move(ASection)) {}
  bool ContinueNumbering() const;
  void SetContinueNumbering(bool AValue);
  int32_t FirstPageNumber() const;
  void SetFirstPageNumber(int32_t AValue);
  TdxRichEditNumberingFormat NumberingFormat() const;
  void SetNumberingFormat(TdxRichEditNumberingFormat AValue);
  // The first page number, or 0 while numbering continues from the section before; a start of 0
  // or less continues it.
  int32_t Start() const;
  void SetStart(int32_t AValue);

 private:
  std::shared_ptr<const TdxNativeSection> FSection;
};

class TdxNativeSection : public std::enable_shared_from_this<TdxNativeSection> {
 public:
  TdxNativeSection(std::shared_ptr<TdxNativeDocument> ADocument, TdxSection* ASection);

  const std::shared_ptr<TdxNativeDocument>& Document() const { return FDocument; }
  // The model section; raises "Error: using deleted section" once it has gone.
  TdxSection& InnerSection() const;
  bool IsValid() const;
  bool Equals(const TdxNativeSection* AOther) const {
    return AOther != nullptr && AOther->FSection == FSection && AOther->FSerial == FSerial;
  }

  // Each keeps the section object alive.
  std::shared_ptr<TdxNativeSectionMargins> Margins() const;
  std::shared_ptr<TdxNativeSectionPage> Page() const;
  std::shared_ptr<TdxNativeSectionColumns> Columns() const;
  std::shared_ptr<TdxNativeSectionLineNumbering> LineNumbering() const;
  std::shared_ptr<TdxNativeSectionPageNumbering> PageNumbering() const;

  bool DifferentFirstPage() const;
  void SetDifferentFirstPage(bool AValue);
  int32_t FirstPagePaperSource() const;
  void SetFirstPagePaperSource(int32_t AValue);
  int32_t OtherPagePaperSource() const;
  void SetOtherPagePaperSource(int32_t AValue);
  TdxRichEditSectionStartType StartType() const;
  void SetStartType(TdxRichEditSectionStartType AValue);

  // The section's paragraphs.
  int32_t ParagraphCount() const;
  std::shared_ptr<TdxNativeParagraph> Paragraphs(int32_t AIndex) const;
  // None for a position outside the section.
  std::shared_ptr<TdxNativeParagraph> GetParagraph(const IdxRichEditDocumentPosition& APos) const;
  // Every paragraph of the document lying wholly inside the range, of any section.
  std::vector<std::shared_ptr<TdxNativeParagraph>> GetParagraphs(
      const IdxRichEditDocumentRange& ARange) const;

  // A header (footer) of the type opened for editing: the document stays in one update until the
  // matching EndUpdate; a missing header is made first.
  std::shared_ptr<TdxNativeSubDocument> BeginUpdateHeader(
      TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void EndUpdateHeader(const std::shared_ptr<TdxNativeSubDocument>& ADocument);
  std::shared_ptr<TdxNativeSubDocument> BeginUpdateFooter(
      TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void EndUpdateFooter(const std::shared_ptr<TdxNativeSubDocument>& ADocument);
  bool HasHeader(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd) const;
  bool HasFooter(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd) const;
  // False, and nothing made, for a type the section has no header of.
  bool IsHeaderLinkedToPrevious(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd) const;
  bool IsHeaderLinkedToNext(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd) const;
  bool IsFooterLinkedToPrevious(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd) const;
  bool IsFooterLinkedToNext(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd) const;
  // Each makes the header (footer) when missing, then links or unlinks it; one update.
  void LinkHeaderToPrevious(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void UnlinkHeaderFromPrevious(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void LinkHeaderToNext(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void UnlinkHeaderFromNext(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void LinkFooterToPrevious(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void UnlinkFooterFromPrevious(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void LinkFooterToNext(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);
  void UnlinkFooterFromNext(TdxRichEditHeaderFooterType AType = TdxRichEditHeaderFooterType::Odd);

  // Model units and the API unit.
  float ToUnits(int32_t AValue) const;
  int32_t ToModel(float AValue) const;

 private:
  void CheckValid() const;
  std::shared_ptr<TdxNativeSubDocument> BeginUpdate(TdxSectionHeadersFootersBase& AContainer,
                                                    TdxRichEditHeaderFooterType AType);
  template <typename TChange>
  void ChangeLink(TdxSectionHeadersFootersBase& AContainer, TdxRichEditHeaderFooterType AType,
                  TChange AChange);

  std::shared_ptr<TdxNativeDocument> FDocument;
  TdxSection* FSection;  // not owned; looked up before every use
  uint64_t FSerial;      // tells the section from another made later at its address
};

// The document's sections in order; every access makes a new section object.
class TdxNativeSectionCollection {
 public:
  explicit TdxNativeSectionCollection(std::shared_ptr<TdxNativeDocument> ADocument)
      : FDocument(std::move(ADocument)) {}
  int32_t Count() const;
  // An index outside the sections raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeSection> Items(int32_t AIndex) const;

 private:
  std::shared_ptr<TdxNativeDocument> FDocument;
};
