#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/RichEditHistoryItem.h"

// Where a hyperlink leads; empty strings mean absent.
class TdxHyperlinkInfo {
 public:
  const String& Anchor() const { return FAnchor; }
  void SetAnchor(const String& AValue) { FAnchor = AValue; }
  const String& NavigateUri() const { return FNavigateUri; }
  void SetNavigateUri(const String& AValue) { FNavigateUri = AValue; }
  const String& Target() const { return FTarget; }
  void SetTarget(const String& AValue) { FTarget = AValue; }
  const String& ToolTip() const { return FToolTip; }
  void SetToolTip(const String& AValue) { FToolTip = AValue; }
  bool Visited() const { return FVisited; }
  void SetVisited(bool AValue) { FVisited = AValue; }

  void CopyFrom(const TdxHyperlinkInfo& ASource) { *this = ASource; }
  std::unique_ptr<TdxHyperlinkInfo> Clone() const { return std::make_unique<TdxHyperlinkInfo>(*this); }
  // The address with "#anchor" when an anchor is set; empty without an address.
  String CreateUrl() const;
  bool operator==(const TdxHyperlinkInfo&) const = default;

  // The info of fields without one; never changed.
  static const TdxHyperlinkInfo& Empty();

 private:
  String FAnchor;
  String FNavigateUri;
  String FTarget;
  String FToolTip;
  bool FVisited = false;
};

// The hyperlink infos of a piece table, keyed by the index of their field. Held in key order in
// one array: a field inserted or removed moves only the keys behind it, in place, so a reader
// that adds its links in document order adds each at the end. (Rebuilding every key for each
// field that came made 20,000 links of one page take 20 seconds to load.)
class TdxHyperlinkInfoCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // A field index that has an info already raises the invalid-value error naming "fieldIndex".
  void Add(int32_t AFieldIndex, std::unique_ptr<TdxHyperlinkInfo> AInfo);
  // Replaces any info of the index; none removes it.
  void SetItem(int32_t AFieldIndex, std::unique_ptr<TdxHyperlinkInfo> AInfo);
  // An index without an info raises the invalid-value error naming "fieldIndex".
  TdxHyperlinkInfo* GetItem(int32_t AFieldIndex) const;
  std::unique_ptr<TdxHyperlinkInfo> Extract(int32_t AFieldIndex);
  bool IsHyperlink(int32_t AFieldIndex) const { return Find(AFieldIndex) != FItems.end(); }
  bool TryGetHyperlinkInfo(int32_t AFieldIndex, TdxHyperlinkInfo*& AInfo) const;
  void Clear() { FItems.clear(); }
  // After a field was inserted at AFrom (+1) or removed from it (-1): keys below AFrom stay; a
  // removal drops the infos of the removed fields.
  void RecalcKeys(int32_t AFrom, int32_t ADeltaIndex);
  // In ascending order.
  std::vector<int32_t> Keys() const;

 private:
  using TItem = std::pair<int32_t, std::unique_ptr<TdxHyperlinkInfo>>;
  std::vector<TItem>::iterator LowerBound(int32_t AFieldIndex);
  std::vector<TItem>::const_iterator Find(int32_t AFieldIndex) const;

  std::vector<TItem> FItems;  // ascending keys
};

// Writes the field code of a hyperlink from its info.
class TdxHyperlinkInstructionBuilder {
 public:
  explicit TdxHyperlinkInstructionBuilder(const TdxHyperlinkInfo& AInfo) : FHyperlinkInfo(AInfo) {}
  String GetFieldInstruction() const;

 private:
  String GetAddressPart() const;
  String GetSwitchPart() const;

  const TdxHyperlinkInfo& FHyperlinkInfo;  // not owned
};

// Puts a hyperlink info into the piece table's collection; undo takes it out again.
class TdxInsertHyperlinkInfoHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  int32_t FieldIndex() const { return FFieldIndex; }
  void SetFieldIndex(int32_t AValue) { FFieldIndex = AValue; }
  void SetHyperlinkInfo(std::unique_ptr<TdxHyperlinkInfo> AValue) { FHyperlinkInfo = std::move(AValue); }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FFieldIndex = -1;
  std::unique_ptr<TdxHyperlinkInfo> FHyperlinkInfo;  // owned while out of the collection
};

class TdxDeleteHyperlinkInfoHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  int32_t FieldIndex() const { return FFieldIndex; }
  void SetFieldIndex(int32_t AValue) { FFieldIndex = AValue; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::unique_ptr<TdxHyperlinkInfo> FDeletedHyperlinkInfo;
  int32_t FFieldIndex = -1;
};

class TdxReplaceHyperlinkInfoHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  int32_t FieldIndex() const { return FFieldIndex; }
  void SetFieldIndex(int32_t AValue) { FFieldIndex = AValue; }
  void SetNewInfo(std::unique_ptr<TdxHyperlinkInfo> AValue) { FNewInfo = std::move(AValue); }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  void Swap();

  int32_t FFieldIndex = -1;
  std::unique_ptr<TdxHyperlinkInfo> FNewInfo;  // after a redo: the old info, for the undo
};

// Hyperlink addresses as users and files write them: normalised for storage, turned into file
// URIs for writers, and resolved against the document's own location. Text that matches no
// form is returned unchanged; none of these fails.
class TdxHyperlinkUriHelper {
 public:
  // "file:///C:/dir/f.txt" -> "C:\dir\f.txt", "http:\\host\path" -> "http://host/path",
  // "C:/" -> "C:\", "./a/./b" -> "a\b"; the forms are matched case-sensitively.
  static String NormalizeHyperlinkUri(const String& AUri);
  // A drive or UNC path as a "file:" URI with forward slashes; anything else unchanged.
  static String ConvertPathToFileUri(const String& APath);
  static bool IsRelativePath(const String& APath);
  // APath taken relative to the folder of ABasePath (a file name); "." and ".." are resolved.
  static String ResolveRelativePath(const String& APath, const String& ABasePath);
  // Every pair of backslashes becomes one: the field code's form of an address.
  static String UnescapeBackslashes(const String& AText);
};
