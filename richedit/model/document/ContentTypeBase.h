#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "richedit/model/document/DocumentModelChangeAction.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxRichEditSpellCheckerManager;
class TdxSimplePieceTable;
class TdxSectionPropertyModifierBase;

// A content part (main body, header, footer, note, text box): owns exactly one piece table and
// answers what kind of part it is. A part made on a document registers itself with the
// document's content-part list; a part made over an existing piece table does neither.
class TdxContentTypeBase {
 public:
  virtual ~TdxContentTypeBase();
  TdxContentTypeBase(const TdxContentTypeBase&) = delete;
  TdxContentTypeBase& operator=(const TdxContentTypeBase&) = delete;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  TdxCustomDocumentModel* DocumentModel() const;

  virtual bool IsMain() const { return true; }
  virtual bool IsHeaderFooter() const { return false; }
  virtual bool IsFooter() const { return false; }
  virtual bool IsHeader() const { return false; }
  virtual bool IsNote() const { return false; }
  virtual bool IsFootNote() const { return false; }
  virtual bool IsEndNote() const { return false; }
  virtual bool IsTextBox() const { return false; }
  virtual bool IsComment() const { return false; }
  virtual bool IsReferenced() const { return true; }
  virtual void ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex,
                            int32_t AEndRunIndex);
  virtual void ApplyChangesCore(const TdxDocumentModelChangeActions& AActions, int32_t AStartRunIndex,
                                int32_t AEndRunIndex);
  // Page setup reaches the sections of the document the part belongs to; a document without
  // section formatting ignores it.
  virtual void ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                                      TdxSectionPropertyModifierBase& AModifier);
  virtual void FixLastParagraphOfLastSection(int32_t AOriginalParagraphCount) = 0;
  virtual int32_t LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const;
  virtual void SetPageCount(int32_t) {}
  // The spell-check state of the part's piece table: an empty manager, so that a part checks
  // nothing until the spelling service gives its piece table a manager of its own.
  virtual std::unique_ptr<TdxRichEditSpellCheckerManager> CreateSpellCheckerManager(
      TdxSimplePieceTable* APieceTable) const;

 protected:
  // Piece-table creation is virtual on the document model, so a descendant's constructor calls
  // Initialize once the part is complete.
  explicit TdxContentTypeBase(TdxCustomDocumentModel* ADocumentModel);
  explicit TdxContentTypeBase(TdxCustomPieceTable* APieceTable);
  void Initialize();

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  bool FOwnPieceTable = false;
  TdxCustomPieceTable* FPieceTable = nullptr;  // owned when FOwnPieceTable
  size_t FContentTypeIndex = 0;                // this part's place in the model's list
};

// The content type of the main part of a simple document.
class TdxSimpleMainContentType : public TdxContentTypeBase {
 public:
  explicit TdxSimpleMainContentType(TdxCustomDocumentModel* ADocumentModel)
      : TdxContentTypeBase(ADocumentModel) {
    Initialize();
  }
  void FixLastParagraphOfLastSection(int32_t) override {}
};
