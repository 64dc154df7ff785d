#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/model/document/DocumentModel.h"

class TdxBookmark;
class TdxCalculatedFieldValue;
class TdxField;
class TdxSimplePieceTable;

using TdxUpdateFieldOperationTypes = platform::Set<TdxUpdateFieldOperationType, 5>;

// How a calculation sees mail-merge data: not at all, as the merged values shown in the
// template, or while a merge writes its result documents.
enum class TdxMailMergeDataMode : uint8_t { None = 0, ViewMergedData = 1, FinalMerging = 2 };

// What one field calculates to, and in which update types the value may be inserted. The value
// is the field engine's; the default result (no value, no update types) keeps the field's result
// as it is, which is all a document without the engine can do.
struct TdxCalculateFieldResult {
  std::shared_ptr<TdxCalculatedFieldValue> Value;
  TdxUpdateFieldOperationTypes UpdateTypes;
};

// Recalculates the field results of one piece table. The piece table owns the updater that the
// field engine made for it; each call is a pass of its own.
class IdxFieldUpdater {
 public:
  virtual ~IdxFieldUpdater() = default;
  // Every field of the piece table; the number of fields whose result changed.
  virtual int32_t UpdateFields(TdxUpdateFieldOperationType AUpdateType) = 0;
  // The fields of AFields whose parent is AParent, each with the fields nested in it.
  virtual int32_t UpdateFields(const std::vector<TdxField*>& AFields, TdxField* AParent,
                               TdxUpdateFieldOperationType AUpdateType) = 0;
  // The field with the fields nested in it.
  virtual int32_t UpdateField(TdxField* AField, TdxUpdateFieldOperationType AUpdateType) = 0;
};

// The field engine as the model reaches it: a document service that the field library registers
// (AddFieldServices), so that loading, pasting and copying update fields without the model
// depending on the engine. A document without it keeps every field result as it is.
class IdxFieldCalculatorService {
 public:
  virtual ~IdxFieldCalculatorService() = default;
  // The updater a piece table keeps for its own fields.
  virtual std::unique_ptr<IdxFieldUpdater> CreateFieldUpdater(TdxSimplePieceTable& APieceTable) = 0;
  // What the field calculates to now under the update type and mail-merge mode; the default
  // result when the field keeps its result (locked, formula, no calculation for its type).
  virtual TdxCalculateFieldResult CalculateField(TdxSimplePieceTable& APieceTable, const TdxField& AField,
                                                 TdxUpdateFieldOperationType AUpdateType,
                                                 TdxMailMergeDataMode AMailMergeDataMode) = 0;
  // Which date and time fields a load updates, kept from Begin to End (AOptions not owned; none:
  // neither). The document brackets its update of every part after a load with them, so that
  // each part's updater consults the same options.
  virtual void BeginUpdateFieldsOnLoad(const TdxFieldUpdateOnLoadOptions* AOptions) = 0;
  virtual void EndUpdateFieldsOnLoad() = 0;
  // The fields of AFields whose parent is AParent, with the fields nested in them (copies).
  virtual void UpdateFields(TdxSimplePieceTable& APieceTable, const std::vector<TdxField*>& AFields,
                            TdxField* AParent, TdxUpdateFieldOperationType AUpdateType) = 0;
};

// Page numbers as the layout knows them: the ordinal of the page that holds a log position of a
// piece table, or -1 when the layout cannot tell (not formatted, not in the main text). The
// layout registers it on the document.
class IdxPageNumberService {
 public:
  virtual ~IdxPageNumberService() = default;
  virtual int32_t GetPageOrdinal(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) = 0;
  // The number of pages of the document; -1 when not known yet.
  virtual int32_t GetPageCount() = 0;
};

// Finds the bookmarks that the page references of a document point at. Registered on a document
// whose references name bookmarks of another one (a generated table of contents); without it a
// reference looks in its own piece table.
class IdxBookmarkResolutionService {
 public:
  virtual ~IdxBookmarkResolutionService() = default;
  // The bookmark of that name; none when there is none.
  virtual TdxBookmark* FindBookmarkByName(const String& AName) = 0;
};

// The current date and time (days since 1899-12-30) for the DATE field; without it the system
// clock is read.
class IdxDateTimeService {
 public:
  virtual ~IdxDateTimeService() = default;
  virtual double Now() = 0;
};

// The values of merge fields. Unbound (no data source), merge fields show their placeholder.
class IdxFieldDataService {
 public:
  virtual ~IdxFieldDataService() = default;
  virtual bool BoundMode() const = 0;
  // The value of a data column for the current record; empty when there is none.
  virtual platform::Variant GetFieldValue(const String& AFieldName, const String& AMappedFieldName,
                                          TdxMailMergeDataMode AMode) = 0;
};
