#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/CalculatedField.h"
#include "richedit/fields/FieldScanner.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldResultGrowth.h"
#include "richedit/model/document/FieldServices.h"

class TdxField;
class TdxSimplePieceTable;

// The "\#" and "\*" formatting of a computed number by the field formatters; a replacement
// can be registered (tests, other front ends). A formatter raises on a switch it cannot apply,
// and the field then keeps its old result.
class TdxFieldNumberFormatting {
 public:
  using TFormatter = std::function<String(double AValue, const TdxInstructionCollection& AInstructions)>;
  static void Register(TFormatter AFormatter);
  static void Unregister() { Register(nullptr); }
  static String Format(double AValue, const TdxInstructionCollection& AInstructions);
};

// The numbers of the SEQ fields of one piece table, counted once in document order and asked
// for by each field; any change to the set of fields counts them again.
class TdxSequentialFieldManager {
 public:
  explicit TdxSequentialFieldManager(const TdxSimplePieceTable& APieceTable) : FPieceTable(APieceTable) {}
  // The number of a SEQ field; none for a field without an identifier.
  std::optional<int32_t> GetNumber(const TdxField& AField);
  void ClearCounters();

 private:
  void CountUpTo(int32_t ALastIndex);
  const TdxSimplePieceTable& FPieceTable;
  std::unordered_map<const TdxField*, std::optional<int32_t>> FNumbers;
  std::unordered_map<String, int32_t> FCounters;
  int32_t FNextIndex = 0;
  int32_t FCountedFields = -1;
};

// The pages the fields of a main text start on, found for all of them at once from one layout
// when the first PAGE field of an update pass asks: each result put in changes the text's extent,
// so a field asking the page number service on its own would have the whole document laid out
// again for every PAGE field (ten thousand nested ones took minutes). The pages are those of the
// text as the pass found it, as a page reference's are; the passes repeat until a pass changes
// nothing, so what earlier results push on is counted by the next one. A field that came during
// the pass asks the service itself.
class TdxFieldPageOrdinals {
 public:
  explicit TdxFieldPageOrdinals(const TdxSimplePieceTable& APieceTable) : FPieceTable(APieceTable) {}
  // The page AField starts on; -1 when no layout gives one.
  int32_t PageOf(const TdxField& AField);
  void Clear() {
    FPages.clear();
    FFound = false;
  }

 private:
  const TdxSimplePieceTable& FPieceTable;
  std::unordered_map<uint64_t, int32_t> FPages;  // by field serial: an address may be taken again
  bool FFound = false;
};

// Recalculates field results. A field in another field's code is updated before it, so that
// the outer field reads the new result; the fields of a new result are updated after it. The
// walk keeps its own stack, so deep nesting costs memory, not call depth. Formula and equation
// fields, locked fields and types without a calculation keep their result, and so does a field
// whose calculation or replacement fails (a failed update is taken back). Before the first field
// is recalculated, every field of the update is prepared (those whose class needs the whole
// document: tables of contents, page references), so that they see the document as it was.
//
// A piece table keeps one for its life: every public call counts the SEQ fields afresh and drops
// the preparations it did not use, so no number or page outlives the edits between two passes.
class TdxFieldUpdater : public IdxFieldUpdater {
 public:
  explicit TdxFieldUpdater(TdxSimplePieceTable& APieceTable);

  // How merge fields see the data: unless set, as the document views it (merged data or none).
  void SetMailMergeDataMode(TdxMailMergeDataMode AValue) { FMailMergeDataMode = AValue; }
  TdxMailMergeDataMode MailMergeDataMode() const;

  // Every field of the piece table; the number of fields whose result changed in the first pass.
  // A field may read what another one shows (a table of contents its headings, a page reference
  // the pages the results before it push on): passes repeat, at most MaxUpdatePasses, until one
  // changes nothing, so that one update gives what a second would. All of them are one undo step.
  static constexpr int32_t MaxUpdatePasses = 5;
  // The new results of one update (a public call, with every pass of it, or the update of the
  // whole document it is part of: a load, a paste, the copy made for printing) may together add
  // at most MaxResultGrowth characters to the document's text, every story counted, or as many as
  // the document held when the update began where that is more (TdxFieldResultGrowth); a field
  // whose new result would pass that keeps its result, as a failed one does. One document variable
  // of 10,000 characters shown by 1,000 fields of a 56 KB file made 10 million characters and
  // 2,504 pages.
  static constexpr int32_t MaxResultGrowth = TdxFieldResultGrowth::MaxGrowth;
  int32_t UpdateFields(
      TdxUpdateFieldOperationType AUpdateType = TdxUpdateFieldOperationType::Normal) override;
  // The fields of AFields whose parent is AParent, each with the fields nested in it.
  int32_t UpdateFields(const std::vector<TdxField*>& AFields, TdxField* AParent,
                       TdxUpdateFieldOperationType AUpdateType) override;
  // The field with the fields nested in it; the number of fields whose result changed.
  int32_t UpdateField(TdxField* AField,
                      TdxUpdateFieldOperationType AUpdateType = TdxUpdateFieldOperationType::Normal) override;
  // The text the field would show now; none when it keeps its result.
  std::optional<String> CalculateField(const TdxField& AField, TdxUpdateFieldOperationType AUpdateType);

  // The two halves of an update of a list of fields, for a caller that must work between them
  // (a table of contents prepares the references of the document it builds, then updates them
  // when it is calculated). PrepareFieldsCore prepares each field with the fields nested in it;
  // the prepared objects wait for the next UpdateFieldsCore (or any update) of this updater,
  // which updates each field with the fields nested in it and returns how many changed.
  void PrepareFieldsCore(const std::vector<TdxField*>& AFieldsToUpdate,
                         TdxUpdateFieldOperationType AUpdateType);
  int32_t UpdateFieldsCore(const std::vector<TdxField*>& AFieldsToUpdate,
                           TdxUpdateFieldOperationType AUpdateType);
  // The fields nested in AField (inner before outer), then AField.
  void PrepareFieldAndNestedFields(TdxField* AField, TdxUpdateFieldOperationType AUpdateType);
  void PrepareFieldUpdate(TdxField* AField, TdxUpdateFieldOperationType AUpdateType);
  // Whether a prepared object waits for the field's calculation.
  bool IsFieldPrepared(const TdxField* AField) const { return FPreparedFields.count(AField) != 0; }

 private:
  // A prepared object with the code it was prepared from: a field that goes away during a pass
  // may leave its address to a new field, which must not take the old one's preparation.
  struct TPreparedField {
    std::unique_ptr<TdxCalculatedFieldBase> Field;
    String Code;
  };
  // A plain text result that a pass of UpdateFields put in: the text's hash, and the length and
  // hash of the runs it became.
  struct TPlainResult {
    size_t ValueHash = 0;
    int32_t ResultLength = 0;
    size_t ResultHash = 0;
  };
  using TPlainResults = std::unordered_map<const TdxField*, TPlainResult>;

  // The outermost public call starts a pass: the SEQ numbers are counted again. Its end drops
  // the preparations no calculation took.
  void BeginPass();
  void EndPass();
  // Whether the field's new result fits what the update may still add; counts it when it does.
  bool TakeResultGrowth(const TdxField& AField, const TdxCalculatedFieldValue& AValue);
  int32_t UpdateFieldRecursive(TdxField* AField, TdxUpdateFieldOperationType AUpdateType);
  // The field's preparation, made again when its code changed since; none when it has none.
  std::unique_ptr<TdxCalculatedFieldBase> TakePreparedField(const TdxField& AField,
                                                            TdxUpdateFieldOperationType AUpdateType);
  String CodeOf(const TdxField& AField) const;
  bool UpdateOne(TdxField* AField, TdxUpdateFieldOperationType AUpdateType);
  bool InsertResult(TdxField* AField, TdxCalculatedFieldValue& AValue);
  bool ReplaceResult(TdxField* AField, TdxCalculatedFieldValue& AValue);
  void ReplaceResultCore(TdxField* AField, TdxCalculatedFieldValue& AValue);
  // Whether the pass before this one of UpdateFields put AText in as the field's result, and the
  // result is still what that made: putting it in again would change nothing.
  bool RepeatsLastPass(const TdxField& AField, const String& AText) const;
  void RememberPlainResult(const TdxField& AField, const String& AText);
  size_t ResultTextHash(const TdxField& AField) const;
  TdxFieldCalculationContext Context(const TdxField& AField);
  // Which date and time fields a load updates: the options the document's field engine keeps
  // while the document updates its fields after a load; none otherwise.
  const TdxFieldUpdateOnLoadOptions* UpdateOnLoadOptions() const;

  TdxSimplePieceTable& FPieceTable;
  TdxSequentialFieldManager FSequences;
  TdxFieldPageOrdinals FPages;
  std::optional<TdxMailMergeDataMode> FMailMergeDataMode;
  int32_t FPassDepth = 0;
  std::unordered_map<const TdxField*, TPreparedField> FPreparedFields;
  // While UpdateFields repeats its passes: the plain results of the pass before and of this one.
  const TPlainResults* FLastPassResults = nullptr;  // not owned
  TPlainResults* FPassResults = nullptr;            // not owned
  // The runs' positions for reading codes; dropped whenever a field's update may have changed runs.
  mutable TdxRunLogPositions FRunPositions;
};
