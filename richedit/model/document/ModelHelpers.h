#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/RichEditEventArgs.h"

class TdxCustomPieceTable;

// A position that follows the edits of its piece table like any anchored position, with a
// caller's object attached (a spell-check range, a comment's range end).
class TdxCustomMark : public TdxDocumentModelPositionAnchor {
 public:
  TdxCustomMark(const TdxDocumentModelPosition& APos, void* AUserData)
      : TdxDocumentModelPositionAnchor(&FOwnPosition), FOwnPosition(APos), FUserData(AUserData) {}
  void* UserData() const { return FUserData; }

 private:
  TdxDocumentModelPosition FOwnPosition;
  void* FUserData;  // not owned
};

// The custom marks of a piece table, owned.
class TdxCustomMarkCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // An index outside the collection raises "List index out of bounds (%d)".
  TdxCustomMark* GetItem(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
      throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
    return FItems[static_cast<size_t>(AIndex)].get();
  }
  TdxCustomMark* operator[](int32_t AIndex) const { return GetItem(AIndex); }
  void Add(std::unique_ptr<TdxCustomMark> AItem) { FItems.push_back(std::move(AItem)); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TdxCustomMark>> FItems;
};

// The arguments of the document's paragraph events.
class TdxParagraphEventArgs : public TdxEventArgs {
 public:
  TdxParagraphEventArgs(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex)
      : FPieceTable(APieceTable), FSectionIndex(ASectionIndex), FParagraphIndex(AParagraphIndex) {}
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  int32_t SectionIndex() const { return FSectionIndex; }
  int32_t ParagraphIndex() const { return FParagraphIndex; }

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  int32_t FSectionIndex;
  int32_t FParagraphIndex;
};

// The arguments of the document's field events.
class TdxFieldEventArgs : public TdxEventArgs {
 public:
  TdxFieldEventArgs(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex)
      : FPieceTable(APieceTable), FFieldIndex(AFieldIndex) {}
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  int32_t FieldIndex() const { return FFieldIndex; }

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  int32_t FFieldIndex;
};

// A section index that the handlers of a request fill in; the largest integer until one does.
class TdxRequestSectionIndexEventArgs : public TdxEventArgs {
 public:
  int32_t SectionIndex() const { return FSectionIndex; }
  void SetSectionIndex(int32_t AValue) { FSectionIndex = AValue; }

 private:
  int32_t FSectionIndex = INT32_MAX;
};
