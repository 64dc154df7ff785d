#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxPieceTable;
class TdxDocumentModel;

// The base of the undo records of bookmarks and permissions: bound to a full piece table.
class TdxBookmarkBaseHistoryItem : public TdxRichEditHistoryItem {
 public:
  explicit TdxBookmarkBaseHistoryItem(TdxPieceTable* APieceTable);
  TdxPieceTable* PieceTable() const;
  TdxDocumentModel* DocumentModel() const;
};

// Takes a bookmark out of its collection; keeps it while it is out.
class TdxDeleteBookmarkBaseHistoryItem : public TdxBookmarkBaseHistoryItem {
 public:
  using TdxBookmarkBaseHistoryItem::TdxBookmarkBaseHistoryItem;
  int32_t DeletedBookmarkIndex() const { return FDeletedBookmarkIndex; }
  void SetDeletedBookmarkIndex(int32_t AValue) { FDeletedBookmarkIndex = AValue; }

 protected:
  virtual TdxBookmarkBaseCollection& GetCollection() const = 0;
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::unique_ptr<TdxDocumentInterval> FDeletedBookmark;  // owned while out of the collection
  // The bookmark itself, found by identity when the step is redone: the items keep their order
  // by bounds, so the index it had may belong to another one by then.
  const TdxDocumentInterval* FDeletedItem = nullptr;  // not owned
  int32_t FDeletedBookmarkIndex = -1;
};

class TdxDeleteBookmarkHistoryItem : public TdxDeleteBookmarkBaseHistoryItem {
 public:
  using TdxDeleteBookmarkBaseHistoryItem::TdxDeleteBookmarkBaseHistoryItem;

 protected:
  TdxBookmarkBaseCollection& GetCollection() const override;
};

// An interval to insert over [Position, Position + Length].
class TdxInsertDocumentIntervalHistoryItem : public TdxBookmarkBaseHistoryItem {
 public:
  using TdxBookmarkBaseHistoryItem::TdxBookmarkBaseHistoryItem;
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t AValue) { FPosition = AValue; }
  int32_t Length() const { return FLength; }
  void SetLength(int32_t AValue) { FLength = AValue; }
  int32_t IndexToInsert() const { return FIndexToInsert; }
  void SetIndexToInsert(int32_t AValue) { FIndexToInsert = AValue; }

 protected:
  // The bounds kept inside the piece table: what lies behind its end is placed at the end.
  int32_t ClampedStart() const;
  int32_t ClampedEnd() const;

 private:
  int32_t FLength = 0;
  int32_t FPosition = 0;
  int32_t FIndexToInsert = -1;
};

class TdxInsertBookmarkBaseHistoryItem : public TdxInsertDocumentIntervalHistoryItem {
 public:
  using TdxInsertDocumentIntervalHistoryItem::TdxInsertDocumentIntervalHistoryItem;
  void Execute() override;

 protected:
  virtual void PrepareBookmark();
  virtual std::unique_ptr<TdxBookmarkBase> NewBookmark(int32_t AStart, int32_t AEnd) = 0;
  virtual TdxBookmarkBaseCollection& GetCollection() const = 0;
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::unique_ptr<TdxDocumentInterval> FBookmark;  // owned while out of the collection
  TdxDocumentInterval* FInserted = nullptr;        // not owned once inserted
};

class TdxInsertBookmarkHistoryItem : public TdxInsertBookmarkBaseHistoryItem {
 public:
  using TdxInsertBookmarkBaseHistoryItem::TdxInsertBookmarkBaseHistoryItem;
  const String& BookmarkName() const { return FBookmarkName; }
  void SetBookmarkName(const String& AValue) { FBookmarkName = AValue; }
  bool ForceUpdateInterval() const { return FForceUpdateInterval; }
  void SetForceUpdateInterval(bool AValue) { FForceUpdateInterval = AValue; }

 protected:
  std::unique_ptr<TdxBookmarkBase> NewBookmark(int32_t AStart, int32_t AEnd) override;
  TdxBookmarkBaseCollection& GetCollection() const override;

 private:
  String FBookmarkName;
  bool FForceUpdateInterval = false;
};

// A change of the ranges that one user or group holds (IndexToInsert is the index of their info
// in the document's range-permission info cache). Undo gives them back exactly the ranges they
// held before: redoing the opposite change would also take away, or grant, what was there already.
class TdxChangeRangePermissionHistoryItem : public TdxInsertDocumentIntervalHistoryItem {
 public:
  using TdxInsertDocumentIntervalHistoryItem::TdxInsertDocumentIntervalHistoryItem;

 protected:
  virtual std::unique_ptr<TdxRunInfo> Change() = 0;
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::vector<std::unique_ptr<TdxRangePermission>> FPreviousRanges;
  // The user's ranges as the change left them, kept when it is undone. They carry the undone
  // removals their bounds remember since, which a range merged afresh would not: redo puts
  // them back instead of merging again.
  std::vector<std::unique_ptr<TdxRangePermission>> FChangedRanges;
};

// Grants the range, merged with what the user or group already holds.
class TdxInsertRangePermissionHistoryItem : public TdxChangeRangePermissionHistoryItem {
 public:
  using TdxChangeRangePermissionHistoryItem::TdxChangeRangePermissionHistoryItem;

 protected:
  std::unique_ptr<TdxRunInfo> Change() override;
};

// Takes the range out of what the user or group holds.
class TdxRemoveRangePermissionHistoryItem : public TdxChangeRangePermissionHistoryItem {
 public:
  using TdxChangeRangePermissionHistoryItem::TdxChangeRangePermissionHistoryItem;

 protected:
  std::unique_ptr<TdxRunInfo> Change() override;
};

// Deletes the permission that matches a kept copy by its properties and bounds, so that a
// redo after an undo finds the fresh copy the undo inserted.
class TdxDeleteRangePermissionHistoryItem : public TdxBookmarkBaseHistoryItem {
 public:
  using TdxBookmarkBaseHistoryItem::TdxBookmarkBaseHistoryItem;
  void SetDeletedRangePermission(std::unique_ptr<TdxRangePermission> AValue) {
    FDeletedRangePermission = std::move(AValue);
  }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::unique_ptr<TdxRangePermission> FDeletedRangePermission;
};

// Deleted runs, with the bounds of the bookmarks and permissions that lay in them, which undo
// puts back exactly.
class TdxTextRunsDeletedHistoryItem : public TdxSimpleTextRunsDeletedHistoryItem {
 public:
  using TdxSimpleTextRunsDeletedHistoryItem::TdxSimpleTextRunsDeletedHistoryItem;

 protected:
  void RedoCore() override;
  void UndoCore() override;
  void BeforeRedo() override;
  void AfterUndo() override;

 private:
  // Applying and removing permissions replaces permission objects, so a permission is found
  // again at undo time by its properties and the bounds it had right after the deletion.
  struct TPermissionKey {
    int32_t PropertiesIndex;
    int32_t Start;
    int32_t End;
  };

  std::vector<TdxBookmarkInfo> FAffectedBookmarks;
  std::vector<TdxBookmarkInfo> FAffectedRangePermissions;
  std::vector<TPermissionKey> FPermissionKeys;
};
