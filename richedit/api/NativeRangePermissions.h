#pragma once

// The range permissions of a sub-document as a detached snapshot: opened, read and changed by the
// caller, and written back as a whole, in one update, replacing every permission of the piece
// table. Nothing in the document changes before the write-back; the ranges follow the text
// meanwhile.

#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/api/NativeSubDocument.h"

class TdxNativeRangePermission {
 public:
  explicit TdxNativeRangePermission(TdxDocumentRangePtr ARange) : FRange(std::move(ARange)) {}
  const TdxDocumentRangePtr& Range() const { return FRange; }
  const String& UserName() const { return FUserName; }
  void SetUserName(const String& AValue) { FUserName = AValue; }
  const String& Group() const { return FGroup; }
  void SetGroup(const String& AValue) { FGroup = AValue; }

 private:
  TdxDocumentRangePtr FRange;
  String FUserName;
  String FGroup;
};

class TdxNativeRangePermissionCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // An index outside the permissions raises "List index out of bounds (%d)".
  const std::shared_ptr<TdxNativeRangePermission>& Items(int32_t AIndex) const;
  void Add(std::shared_ptr<TdxNativeRangePermission> AItem) { FItems.push_back(std::move(AItem)); }
  void Remove(int32_t AIndex);
  void Clear() { FItems.clear(); }
  // A new permission over the range, not added.
  static std::shared_ptr<TdxNativeRangePermission> CreateRangePermission(TdxDocumentRangePtr ARange) {
    return std::make_shared<TdxNativeRangePermission>(std::move(ARange));
  }

 private:
  std::vector<std::shared_ptr<TdxNativeRangePermission>> FItems;
};

// The sub-document's snapshot operations.
class TdxNativeRangePermissions {
 public:
  // The piece table's permissions, in order; a zero-length one over an empty range at its start.
  static std::shared_ptr<TdxNativeRangePermissionCollection> BeginUpdate(TdxNativeSubDocument& ADocument);
  // Every permission of the piece table replaced by the collection's (none removes them all), in
  // one undoable update. A permission with neither user nor group is left out; ranges are clamped
  // to the text. Ranges of another sub-document raise the other-document error before anything
  // changes.
  static void EndUpdate(TdxNativeSubDocument& ADocument,
                        const std::shared_ptr<TdxNativeRangePermissionCollection>& APermissions);
  // The document stays as it was.
  static void CancelUpdate(TdxNativeSubDocument&,
                           const std::shared_ptr<TdxNativeRangePermissionCollection>&) {}
};
