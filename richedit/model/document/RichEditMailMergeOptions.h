#pragma once

#include <memory>

#include "platform/core/String.h"
#include "richedit/model/document/NotificationOptions.h"

class IdxMailMergeRecordSet;
class TdxDocumentModel;

// Separators that a mail merge may impose on numbers; an empty text means "not set". The field
// result pair replaces the culture's separators in a formatted result.
struct TdxMailMergeCustomSeparators {
  String FieldResultDecimalSeparator;
  String FieldResultGroupSeparator;
  String MaskDecimalSeparator;
  String MaskGroupSeparator;

  void Assign(const TdxMailMergeCustomSeparators& ASource) { *this = ASource; }
  void Clear() { *this = TdxMailMergeCustomSeparators(); }
  bool operator==(const TdxMailMergeCustomSeparators&) const = default;
};

// The document's mail-merge settings that fields and merges read: the custom separators of
// numeric results, and whether a document merged or pasted into another brings its final
// paragraph mark. The latter is the flag paste reads from the copy-and-paste options, so both
// see one value.
class TdxRichEditMailMergeOptions : public TdxRichEditNotificationOptions {
 public:
  explicit TdxRichEditMailMergeOptions(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}

  TdxMailMergeCustomSeparators& CustomSeparators() { return FCustomSeparators; }
  const TdxMailMergeCustomSeparators& CustomSeparators() const { return FCustomSeparators; }
  void SetCustomSeparators(const TdxMailMergeCustomSeparators& AValue) { FCustomSeparators.Assign(AValue); }

  bool KeepLastParagraph() const;
  void SetKeepLastParagraph(bool AValue);
  // The records the document's merge fields read; writing binds the document's merge data to
  // them (none unbinds it), the fields show the change at once and DataSource is reported.
  std::shared_ptr<IdxMailMergeRecordSet> DataSource() const;
  void SetDataSource(std::shared_ptr<IdxMailMergeRecordSet> AValue);
  // Whether merge fields show the current record's values rather than their placeholders; the
  // document's mail-merge settings hold the value, so that it is saved with them.
  bool ViewMergedData() const;
  void SetViewMergedData(bool AValue);

  // The separators, the records, KeepLastParagraph and ViewMergedData of another document's
  // options.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  // Back to the defaults: no records, placeholders shown, no separators, the final paragraph
  // mark left out.
  void DoReset() override;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned: the owner
  TdxMailMergeCustomSeparators FCustomSeparators;
};
