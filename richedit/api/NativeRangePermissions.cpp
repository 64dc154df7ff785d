/*
 * Hands a caller an editable copy of a sub-document's range permissions and later writes that copy
 * back over the originals. BeginUpdate builds one item for each permission, with a document range,
 * user name and group; the caller edits the list; EndUpdate then checks all its ranges, empties
 * the piece table's list and applies the items again. The two calls share no state besides the
 * collection, so dropping it is all that cancelling takes.
 */
#include "richedit/api/NativeRangePermissions.h"

#include "richedit/api/ApiErrors.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/RangePermission.h"

const std::shared_ptr<TdxNativeRangePermission>& TdxNativeRangePermissionCollection::Items(
    int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return FItems[static_cast<size_t>(AIndex)];
}

void TdxNativeRangePermissionCollection::Remove(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  FItems.erase(FItems.begin() + AIndex);
}

std::shared_ptr<TdxNativeRangePermissionCollection> TdxNativeRangePermissions::BeginUpdate(
    TdxNativeSubDocument& ADocument) {
  auto result = std::make_shared<TdxNativeRangePermissionCollection>();
  const TdxRangePermissionCollection& permissions = *ADocument.PieceTable()->RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const TdxRangePermission& permission = *permissions.GetItem(i);
    const int32_t start = permission.Start();
    // Start 5 and end 9 give a length of 4; an end at or before the start gives a length below 1
    // and takes the zero-length path.
    const int32_t length = permission.End() - start;
    auto item = TdxNativeRangePermissionCollection::CreateRangePermission(
        length < 1 ? ADocument.CreateZeroLengthRange(start) : ADocument.CreateRange(start, length));
    item->SetUserName(permission.UserName());
    item->SetGroup(permission.Group());
    result->Add(std::move(item));
  }
  return result;
}

void TdxNativeRangePermissions::EndUpdate(
    TdxNativeSubDocument& ADocument,
    const std::shared_ptr<TdxNativeRangePermissionCollection>& APermissions) {
  // Ranges of another sub-document would place permissions by positions of another text.
  if (APermissions)
    for (int32_t i = 0; i < APermissions->Count(); ++i)
      ADocument.CheckDocumentRange(*APermissions->Items(i)->Range());
  TdxPieceTable& pieceTable = *ADocument.PieceTable();
  ADocument.DocumentModel()->RunInUpdate([&] {
    TdxRangePermissionCollection& permissions = *pieceTable.RangePermissions();
    // Goes from the last index down, so that a removal does not shift the entries still to be
    // visited.
    for (int32_t i = permissions.Count() - 1; i >= 0; --i)
      pieceTable.DeleteRangePermission(*permissions.GetItem(i));
    // A null collection ends here, after the deletion, and so has the same effect as an empty one.
    if (!APermissions) return;
    for (int32_t i = 0; i < APermissions->Count(); ++i) {
      const TdxNativeRangePermission& permission = *APermissions->Items(i);
      if (permission.UserName().empty() && permission.Group().empty()) continue;
      const int32_t start = ADocument.NormalizeLogPosition(permission.Range()->Start()->ToInt());
      const int32_t end = ADocument.NormalizeLogPosition(permission.Range()->End()->ToInt());
      TdxRangePermissionInfo info;
      info.SetUserName(permission.UserName());
      info.SetGroup(permission.Group());
      // The ends are sorted because a range may have been made backward: 9 and 4 are applied as 4
      // to 9.
      pieceTable.ApplyDocumentPermission(std::min(start, end), std::max(start, end), info);
    }
  });
}
