#pragma once

// Fields, hyperlinks and bookmarks of an API sub-document. Field and hyperlink wrappers are made
// fresh on every access and compared through their model field; a wrapper whose model object has
// left the piece table refuses further use with the engine's deleted-object message, found by
// looking the object up, never by reaching it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/api/NativeSubDocument.h"

class TdxBookmark;
class TdxField;
class TdxHyperlinkInfo;

class TdxNativeField {
 public:
  // AField is a field of the piece table now.
  TdxNativeField(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxField* AField);

  TdxField* InnerField() const { return FField; }
  // Still a field of its piece table, the very one it was made for.
  bool IsValid() const;
  bool Equals(const TdxNativeField* AOther) const {
    return AOther != nullptr && AOther->FField == FField && AOther->FSerial == FSerial;
  }

  bool ShowCodes() const;
  // Toggles the display of the code when the value differs; one undo step.
  void SetShowCodes(bool AValue);
  bool Locked() const;
  void SetLocked(bool AValue);
  // The field and the fields nested in it get their results anew.
  void Update();
  // None for a top-level field.
  std::shared_ptr<TdxNativeField> Parent() const;
  // From the field's first run to the run after its last; its code; its result.
  TdxDocumentRangePtr Range() const;
  TdxDocumentRangePtr CodeRange() const;
  TdxDocumentRangePtr ResultRange() const;

 private:
  // Raises "Error: using field paragraph" for a field that is no longer there.
  void CheckValid() const;
  TdxDocumentRangePtr RunRange(int32_t AFirstRun, int32_t AEndRun) const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxField* FField;  // not owned; looked up before every use
  uint64_t FSerial;  // tells the field from another made later at its address
};

// The sub-document's fields, in field order.
class TdxNativeFieldCollection {
 public:
  explicit TdxNativeFieldCollection(std::shared_ptr<TdxNativeSubDocument> ADocument)
      : FDocument(std::move(ADocument)) {}
  int32_t Count() const;
  // An index outside the fields raises "List index out of bounds (%d)".
  std::shared_ptr<TdxNativeField> Items(int32_t AIndex) const;
  // Every field of the sub-document updated, in one update of the document.
  void Update();
  // A field over the range's text as its code; one undo step.
  std::shared_ptr<TdxNativeField> Create(const IdxRichEditDocumentRange& ACodeRange);
  // The code inserted at the position and made a field, in one undo step.
  std::shared_ptr<TdxNativeField> Create(const IdxRichEditDocumentPosition& AStart, const String& ACode);
  // The fields lying wholly inside the range, in field order.
  std::vector<std::shared_ptr<TdxNativeField>> Get(const IdxRichEditDocumentRange& ARange) const;

 private:
  std::shared_ptr<TdxNativeSubDocument> FDocument;
};

class TdxNativeHyperlink {
 public:
  // AField is a field of the piece table now.
  TdxNativeHyperlink(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxField* AField);

  TdxField* InnerField() const { return FField; }
  bool IsValid() const;
  bool Equals(const TdxNativeHyperlink* AOther) const {
    return AOther != nullptr && AOther->FField == FField && AOther->FSerial == FSerial;
  }
  std::shared_ptr<TdxNativeField> Field() const;

  // Each write rewrites the field's code from the changed information, one undo step.
  String Anchor() const;
  void SetAnchor(const String& AValue);
  String NavigateUri() const;
  void SetNavigateUri(const String& AValue);
  String Target() const;
  void SetTarget(const String& AValue);
  String ToolTip() const;
  void SetToolTip(const String& AValue);
  bool Visited() const;
  void SetVisited(bool AValue);
  TdxDocumentRangePtr Range() const;

 private:
  // Raises "Error: using deleted hyperlink" for a hyperlink that is no longer there.
  void CheckValid() const;
  const TdxHyperlinkInfo& Info() const;
  template <typename TChange>
  void Change(TChange AChange);

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxField* FField;  // not owned; looked up before every use
  uint64_t FSerial;  // tells the field from another made later at its address
};

// The sub-document's hyperlinks, in the order of the piece table's hyperlink information.
class TdxNativeHyperlinkCollection {
 public:
  explicit TdxNativeHyperlinkCollection(std::shared_ptr<TdxNativeSubDocument> ADocument)
      : FDocument(std::move(ADocument)) {}
  int32_t Count() const;
  std::shared_ptr<TdxNativeHyperlink> Items(int32_t AIndex) const;
  // A hyperlink over the text, one undo step; none without a sub-document or when the document
  // allows no hyperlinks.
  std::shared_ptr<TdxNativeHyperlink> Create(const IdxRichEditDocumentPosition& AStart, int32_t ALength);
  std::shared_ptr<TdxNativeHyperlink> Create(const IdxRichEditDocumentRange& ARange);
  // The hyperlinks whose range starts inside ARange.
  std::vector<std::shared_ptr<TdxNativeHyperlink>> Get(const IdxRichEditDocumentRange& ARange) const;
  // The hyperlink goes, its text stays; one undo step.
  void Remove(const std::shared_ptr<TdxNativeHyperlink>& AHyperlink);
  std::shared_ptr<TdxNativeHyperlink> FindByFieldIndex(int32_t AFieldIndex) const;

 private:
  std::vector<TdxField*> Fields() const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
};

class TdxNativeBookmark {
 public:
  // ABookmark is a bookmark of the piece table now.
  TdxNativeBookmark(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxBookmark* ABookmark);

  TdxBookmark* InnerBookmark() const { return FBookmark; }
  bool IsValid() const;
  // Raises "Error: using deleted bookmark" for a bookmark that is no longer there.
  String Name() const;
  TdxDocumentRangePtr Range() const;

 private:
  void CheckValid() const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxBookmark* FBookmark;  // not owned; looked up before every use
  uint64_t FSerial;        // tells the bookmark from another made later at its address
};

// The sub-document's bookmarks in model order. Names compare without regard to letter case, the
// same rule for the duplicate check, the look-up by name and Remove.
class TdxNativeBookmarkCollection {
 public:
  explicit TdxNativeBookmarkCollection(std::shared_ptr<TdxNativeSubDocument> ADocument)
      : FDocument(std::move(ADocument)) {}
  int32_t Count() const;
  std::shared_ptr<TdxNativeBookmark> Items(int32_t AIndex) const;
  // None when no bookmark has the name.
  std::shared_ptr<TdxNativeBookmark> Items(const String& AName) const;
  // The name is trimmed first; a bookmark of that name in this piece table raises "Bookmark with
  // that name already exists in the document". One undo step.
  std::shared_ptr<TdxNativeBookmark> Create(const IdxRichEditDocumentPosition& AStart, int32_t ALength,
                                            const String& AName);
  std::shared_ptr<TdxNativeBookmark> Create(const IdxRichEditDocumentRange& ARange, const String& AName);
  // The bookmarks whose range starts inside ARange.
  std::vector<std::shared_ptr<TdxNativeBookmark>> Get(const IdxRichEditDocumentRange& ARange) const;
  // The bookmark of the same name goes; nothing when there is none.
  void Remove(const std::shared_ptr<TdxNativeBookmark>& ABookmark);
  // The document's selection over the bookmark; a bookmark of a piece table that is not being
  // edited raises "Cannot select a bookmark of inactive SubDocument.".
  void Select(const std::shared_ptr<TdxNativeBookmark>& ABookmark);

 private:
  int32_t IndexOfName(const String& AName) const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
};
