#pragma once

#include <cstdint>

class TdxRangePermission;
class TdxSimplePieceTable;

// What the checker asks about the range permissions of the piece table it serves: the
// permissions in collection order, the normalized log range of each and whether the current
// user holds it. The piece table that keeps range permissions answers it.
class IdxRangePermissionSource {
 public:
  virtual ~IdxRangePermissionSource() = default;
  virtual int32_t RangePermissionCount() const = 0;
  virtual const TdxRangePermission& RangePermissionItem(int32_t AIndex) const = 0;
  virtual int32_t RangePermissionStart(const TdxRangePermission& ARangePermission) const = 0;
  virtual int32_t RangePermissionEnd(const TdxRangePermission& ARangePermission) const = 0;
  virtual bool IsPermissionGranted(const TdxRangePermission& ARangePermission) const = 0;
};

// Whether a range of a piece table may be edited: always while the document is not protected,
// otherwise only inside a range permission granted to the current user.
class TdxRangeEditableChecker {
 public:
  using TdxPermissionCheck = bool (TdxRangeEditableChecker::*)(const TdxRangePermission&, int32_t,
                                                               int32_t) const;

  // APermissions (not owned) may be none: a piece table without range permissions.
  TdxRangeEditableChecker(TdxSimplePieceTable* APieceTable, const IdxRangePermissionSource* APermissions);

  bool CanEditRange(int32_t AStart, int32_t AEnd) const;
  bool CheckPermissionsForDocument(const IdxRangePermissionSource* APermissions, int32_t AStart,
                                   int32_t AEnd) const;
  bool CheckPermissionsCore(const IdxRangePermissionSource* APermissions, int32_t AStart, int32_t AEnd,
                            TdxPermissionCheck ACheck) const;
  // The permission holds the whole range, cut at the end of the document.
  bool CheckInsidePermission(const TdxRangePermission& ARangePermission, int32_t AStart, int32_t AEnd) const;
  // The permission meets the range; touching counts.
  bool CheckIntersectsWithPermission(const TdxRangePermission& ARangePermission, int32_t AStart,
                                     int32_t AEnd) const;

 private:
  TdxSimplePieceTable* FPieceTable;              // not owned
  const IdxRangePermissionSource* FPermissions;  // not owned
};
