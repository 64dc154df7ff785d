#include "richedit/model/document/FieldResultGrowth.h"

#include <algorithm>

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"

bool TdxFieldResultGrowth::Take(int64_t AGrowth) {
  if (AGrowth <= 0 || FDepth == 0) return true;
  if (FGrowth + AGrowth > FLimit) return false;
  FGrowth += AGrowth;
  return true;
}

int64_t TdxFieldResultGrowth::TextLength(const TdxCustomDocumentModel& AModel) {
  int64_t result = 0;
  for (const TdxCustomPieceTable* pieceTable : AModel.GetPieceTables(false))
    result += pieceTable->DocumentEndLogPosition();
  return result;
}

TdxFieldResultGrowthScope::TdxFieldResultGrowthScope(TdxCustomDocumentModel& AModel)
    : FGrowth(AModel.FieldResultGrowth()) {
  // The stories are counted only for the outermost scope: a copy of a document of thousands of
  // notes opens a scope for each note within its own.
  if (FGrowth.FDepth == 0)
    Open(TdxFieldResultGrowth::TextLength(AModel));
  else
    ++FGrowth.FDepth;
}

TdxFieldResultGrowthScope::TdxFieldResultGrowthScope(TdxCustomDocumentModel& AModel, int64_t ABaseLength)
    : FGrowth(AModel.FieldResultGrowth()) {
  if (FGrowth.FDepth == 0)
    Open(ABaseLength);
  else
    ++FGrowth.FDepth;
}

void TdxFieldResultGrowthScope::Open(int64_t ABaseLength) {
  FGrowth.FDepth = 1;
  FGrowth.FGrowth = 0;
  FGrowth.FLimit = std::max<int64_t>(TdxFieldResultGrowth::MaxGrowth, ABaseLength);
}

TdxFieldResultGrowthScope::~TdxFieldResultGrowthScope() { --FGrowth.FDepth; }
