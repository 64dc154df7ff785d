#include "richedit/model/RangeEditableChecker.h"

#include <algorithm>

#include "richedit/model/SimpleDocumentModel.h"
#include "richedit/model/SimplePieceTable.h"

TdxRangeEditableChecker::TdxRangeEditableChecker(TdxSimplePieceTable* APieceTable,
                                                 const IdxRangePermissionSource* APermissions)
    : FPieceTable(APieceTable), FPermissions(APermissions) {}

bool TdxRangeEditableChecker::CanEditRange(int32_t AStart, int32_t AEnd) const {
  if (!FPieceTable->SimpleDocumentModel()->IsDocumentProtectionEnabled()) return true;
  return CheckPermissionsForDocument(FPermissions, AStart, AEnd);
}

bool TdxRangeEditableChecker::CheckPermissionsForDocument(const IdxRangePermissionSource* APermissions,
                                                          int32_t AStart, int32_t AEnd) const {
  return CheckPermissionsCore(APermissions, AStart, AEnd, &TdxRangeEditableChecker::CheckInsidePermission);
}

bool TdxRangeEditableChecker::CheckPermissionsCore(const IdxRangePermissionSource* APermissions,
                                                   int32_t AStart, int32_t AEnd,
                                                   TdxPermissionCheck ACheck) const {
  if (!APermissions) return false;
  for (int32_t i = 0; i < APermissions->RangePermissionCount(); ++i)
    if ((this->*ACheck)(APermissions->RangePermissionItem(i), AStart, AEnd)) return true;
  return false;
}

bool TdxRangeEditableChecker::CheckInsidePermission(const TdxRangePermission& ARangePermission,
                                                    int32_t AStart, int32_t AEnd) const {
  if (!FPermissions) return false;
  const int32_t end = std::min(AEnd, FPieceTable->DocumentEndLogPosition());
  return AStart >= FPermissions->RangePermissionStart(ARangePermission) &&
         end <= FPermissions->RangePermissionEnd(ARangePermission) &&
         FPermissions->IsPermissionGranted(ARangePermission);
}

bool TdxRangeEditableChecker::CheckIntersectsWithPermission(const TdxRangePermission& ARangePermission,
                                                            int32_t AStart, int32_t AEnd) const {
  if (!FPermissions) return false;
  return AEnd >= FPermissions->RangePermissionStart(ARangePermission) &&
         AStart <= FPermissions->RangePermissionEnd(ARangePermission) &&
         FPermissions->IsPermissionGranted(ARangePermission);
}
