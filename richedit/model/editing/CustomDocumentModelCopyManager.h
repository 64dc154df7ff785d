#pragma once

#include <cstdint>

#include "richedit/model/document/DocumentModelPosition.h"

class TdxCustomDocumentModel;
class TdxSimplePieceTable;
class TdxTextRunBase;

// What a copy of content from one piece table into another needs: both piece tables and the
// target position where the next copied piece goes. The position starts at the target's start;
// the caller moves it to the insertion point, a run start, before copying.
class TdxCustomDocumentModelCopyManager {
 public:
  TdxCustomDocumentModelCopyManager(TdxSimplePieceTable* ASourcePieceTable,
                                    TdxSimplePieceTable* ATargetPieceTable);
  virtual ~TdxCustomDocumentModelCopyManager() = default;
  TdxCustomDocumentModelCopyManager(const TdxCustomDocumentModelCopyManager&) = delete;
  TdxCustomDocumentModelCopyManager& operator=(const TdxCustomDocumentModelCopyManager&) = delete;

  TdxSimplePieceTable* SourcePieceTable() const { return FSourcePieceTable; }
  TdxSimplePieceTable* TargetPieceTable() const { return FTargetPieceTable; }
  TdxCustomDocumentModel* SourceModel() const;
  TdxCustomDocumentModel* TargetModel() const;
  TdxDocumentModelPosition& TargetPosition() { return FTargetPosition; }

  // A copied run went in at the target position: the position moves behind it.
  virtual void OnTargetRunInserted(const TdxTextRunBase& ASourceRun, TdxTextRunBase& ATargetRun);

 private:
  TdxSimplePieceTable* FSourcePieceTable;  // not owned
  TdxSimplePieceTable* FTargetPieceTable;  // not owned
  TdxDocumentModelPosition FTargetPosition;
};
