#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/DocumentProtectionProperties.h"

class TdxCustomPieceTable;

// The editing right of one range of a protected document: who may edit it. The range bounds
// belong to the bookmark family of the piece table and are not kept here yet.
class TdxRangePermission {
 public:
  explicit TdxRangePermission(TdxCustomPieceTable* APieceTable)
      : FProperties(std::make_unique<TdxRangePermissionProperties>(APieceTable)) {}
  // On a cached info of the document, as readers and copies set it: no history.
  TdxRangePermission(TdxCustomPieceTable* APieceTable, int32_t APropertiesIndex)
      : TdxRangePermission(APieceTable) {
    FProperties->SetIndexInitial(APropertiesIndex);
  }

  TdxRangePermissionProperties& Properties() const { return *FProperties; }
  const String& UserName() const { return FProperties->UserName(); }
  void SetUserName(const String& AValue) { FProperties->SetUserName(AValue); }
  const String& Group() const { return FProperties->Group(); }
  void SetGroup(const String& AValue) { FProperties->SetGroup(AValue); }

 private:
  std::unique_ptr<TdxRangePermissionProperties> FProperties;
};
