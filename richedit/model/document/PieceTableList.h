#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

class TdxPieceTable;

// Piece tables gathered for a walk over a document (the body with its headers, footers, notes
// and text boxes); the list owns none of them.
class TdxPieceTableList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Add(TdxPieceTable* AItem) { FItems.push_back(AItem); }
  bool Contains(const TdxPieceTable* AItem) const {
    return std::find(FItems.begin(), FItems.end(), AItem) != FItems.end();
  }
  // An index outside the list raises "List index out of bounds (%d)".
  TdxPieceTable* GetItem(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
      throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
    return FItems[static_cast<size_t>(AIndex)];
  }
  TdxPieceTable* operator[](int32_t AIndex) const { return GetItem(AIndex); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TdxPieceTable*> FItems;  // not owned
};
