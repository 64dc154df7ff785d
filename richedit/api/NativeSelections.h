#pragma once

// The document's selection as API ranges: read, added to, cut into and cleared. A change that
// touches tables keeps the selection a set of whole cells within one row each, and rows whole where
// a range leaves its table; in a nested table the same holds at every level, a cell of the outer
// table counting whole with the tables inside it. Every range is checked before the selection is
// touched. The selection is that of the part being edited (a header's, a text box's).

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/api/NativeSubDocument.h"

class TdxSelection;

class TdxNativeSelectionCollection {
 public:
  // ADocument: the sub-document being edited, whose piece table the selection is in.
  // Held weakly: the API document keeps its selection collection, which must not keep the
  // document alive in turn.
  explicit TdxNativeSelectionCollection(const std::shared_ptr<TdxNativeSubDocument>& ADocument)
      : FDocumentRef(ADocument) {}

  int32_t Count() const;
  // From the item's lower to its higher position.
  TdxDocumentRangePtr Items(int32_t AIndex) const;
  // Answers the index of the last item.
  int32_t Add(const TdxDocumentRangePtr& ARange);
  // An empty list raises "Cannot add an empty collection."; touching ranges become one item; a
  // caret alone is replaced.
  void Add(const std::vector<TdxDocumentRangePtr>& ARanges);
  // The last item collapses to a caret at its start; a caret alone raises "Cannot remove caret.".
  void Delete(int32_t AIndex);
  // The range is cut out of every item; what is left of the selection must still be valid.
  void Unselect(const IdxRichEditDocumentRange& ARange);
  // A caret at the first item's start.
  void Clear();

 private:
  struct TPiece {
    int32_t Start;
    int32_t End;  // Start <= End
  };
  TdxSelection& Selection(const TdxNativeSubDocument& ADocument) const;
  // Sorted, clamped, touching ones merged, empty ones dropped, cut where they enter or leave a
  // table row (at the level of the cells they cover whole) and checked against the table rules.
  std::vector<TPiece> Prepare(TdxNativeSubDocument& ADocument, std::vector<TPiece> ARanges) const;
  void ApplyChanges(TdxNativeSubDocument& ADocument, int32_t AStart, int32_t AEnd) const;

  // The part being edited, whose piece table the selection is in, or "Error: this document is no
  // longer valid" once the document has gone.
  std::shared_ptr<TdxNativeSubDocument> Document() const;

  std::weak_ptr<TdxNativeSubDocument> FDocumentRef;
};
