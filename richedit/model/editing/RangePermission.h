#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/editing/Bookmark.h"

class TdxCustomPieceTable;
class TdxRangePermissionMergedCollection;

// The editing right of one range of a protected document: who may edit it.
class TdxRangePermission : public TdxBookmarkBase {
 public:
  explicit TdxRangePermission(TdxCustomPieceTable* APieceTable) : TdxRangePermission(APieceTable, 0, 0) {}
  // On a cached info of the document, as readers and copies set it: no history.
  TdxRangePermission(TdxCustomPieceTable* APieceTable, int32_t APropertiesIndex)
      : TdxRangePermission(APieceTable, 0, 0, APropertiesIndex) {}
  TdxRangePermission(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd);
  TdxRangePermission(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd,
                     int32_t APropertiesIndex);

  TdxRangePermissionProperties& Properties() const { return *FProperties; }
  const String& UserName() const { return FProperties->UserName(); }
  void SetUserName(const String& AValue) { FProperties->SetUserName(AValue); }
  const String& Group() const { return FProperties->Group(); }
  void SetGroup(const String& AValue) { FProperties->SetGroup(AValue); }

  std::unique_ptr<TdxRangePermission> Clone() const;
  // From the smaller start to the larger end, with the properties of AInterval1.
  static std::unique_ptr<TdxRangePermission> Union(const TdxRangePermission& AInterval1,
                                                   const TdxRangePermission& AInterval2);
  // What is left of this permission once AInterval is cut out of it, as new permissions of the
  // same properties; a copy of the whole permission when AInterval does not overlap it.
  std::unique_ptr<TdxRangePermissionMergedCollection> Subtract(const TdxRangePermission* AInterval) const;

  void Delete(int32_t AIndex) override;
  const TdxBookmarkBaseCollection* OwnerCollection() const override;
  void Visit(IdxDocumentIntervalVisitor& AVisitor) override { AVisitor.Visit(*this); }

 private:
  std::unique_ptr<TdxRangePermissionProperties> FProperties;
};

// One bound of a permission seen on its own: the range-permission collection sorts them to
// decide who takes text typed where permissions meet.
class TdxRangePermissionBoundary : public TdxVisitableDocumentIntervalBoundary {
 public:
  TdxRangePermissionBoundary(TdxRangePermission* AInterval, TdxBookmarkBoundaryOrder AOrder)
      : TdxVisitableDocumentIntervalBoundary(AInterval), FOrder(AOrder) {}
  TdxRangePermission* VisitableInterval() const {
    return static_cast<TdxRangePermission*>(TdxVisitableDocumentIntervalBoundary::VisitableInterval());
  }
  TdxBookmarkBoundaryOrder Order() const override { return FOrder; }
  // Text inserted at ANewRunIndex pushes the bound behind it.
  void ShiftOnRunInserted(int32_t ANewRunIndex, int32_t ALength);
  // Text appended to run ARunIndex moves bounds of later runs.
  void ShiftOnRunMerged(int32_t ARunIndex, int32_t ADeltaRunLength);

 private:
  void Changed(bool AChanged);

  TdxBookmarkBoundaryOrder FOrder;
};

class TdxRangePermissionStartBoundary : public TdxRangePermissionBoundary {
 public:
  explicit TdxRangePermissionStartBoundary(TdxRangePermission* AInterval)
      : TdxRangePermissionBoundary(AInterval, TdxBookmarkBoundaryOrder::Start) {}
};

class TdxRangePermissionEndBoundary : public TdxRangePermissionBoundary {
 public:
  explicit TdxRangePermissionEndBoundary(TdxRangePermission* AInterval)
      : TdxRangePermissionBoundary(AInterval, TdxBookmarkBoundaryOrder::End) {}
};

// The permissions of one piece table, sorted by start and end.
class TdxRangePermissionCollection : public TdxBookmarkBaseCollection {
 public:
  using TdxBookmarkBaseCollection::TdxBookmarkBaseCollection;
  TdxRangePermission* GetItem(int32_t AIndex) const {
    return static_cast<TdxRangePermission*>(TdxDocumentIntervalCollection::GetItem(AIndex));
  }

 protected:
  // Inserted and appended text is given to the permissions by their bounds, not one by one.
  void OnRunInsertedCore(int32_t AParagraphIndex, int32_t ANewRunIndex, int32_t ALength,
                         int32_t AHistoryNotificationId) override;
  void OnRunMergedCore(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ADeltaRunLength) override;

 private:
  // The bounds at the edit point; every other bound is shifted by AShift on the way.
  template <typename TIsAffected, typename TShift>
  std::vector<TdxRangePermissionBoundary> CreateAffectedBoundaries(TIsAffected AIsAffected, TShift AShift);
  // Within a group of bounds at the insertion point: the first end bound whose permission the
  // user holds (any, when the document is not protected) and every bound that sorts with or after
  // it take the new text into account; the others stay in front of it.
  template <typename TIsAffected, typename TShift, typename TRemain>
  void UpdateBoundaries(std::vector<TdxRangePermissionBoundary> ABoundaries, TIsAffected AIsAffected,
                        TShift AShift, TRemain ARemain);
  bool ShouldUpdate(const TdxRangePermissionBoundary& ABoundary) const;
};

// A working set of the permissions of one user or group, in insertion order, that merges what
// is added and splits what is removed; owns its items.
class TdxRangePermissionCollectionEx : public TdxRangePermissionCollection {
 public:
  using TdxRangePermissionCollection::TdxRangePermissionCollection;
  // Takes ownership: a contained permission is dropped (0), otherwise it replaces every member
  // it touches by their union and is appended; returns its index.
  int32_t Add(std::unique_ptr<TdxDocumentInterval> AValue) override;
  // Takes ownership: AInterval is cut out of every member it overlaps. False for none.
  virtual bool Remove(std::unique_ptr<TdxRangePermission> AInterval);
  virtual bool Contains(const TdxRangePermission* AInterval) const;
  void AddRange(const TdxRangePermissionCollectionEx& AOther);
  // Appends without merging.
  void AddCore(std::unique_ptr<TdxRangePermission> AValue);

 private:
  void RemoveMarked(std::vector<TdxDocumentInterval*>& AMarked);
};

class TdxRangePermissionMergedCollection : public TdxRangePermissionCollectionEx {
 public:
  using TdxRangePermissionCollectionEx::TdxRangePermissionCollectionEx;
};

class TdxOwnedRangePermissionMergedCollection : public TdxRangePermissionCollectionEx {
 public:
  using TdxRangePermissionCollectionEx::TdxRangePermissionCollectionEx;
};
