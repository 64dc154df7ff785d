#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/CalculatedField.h"
#include "richedit/model/document/FieldServices.h"

class TdxDocumentModel;
class TdxField;
class TdxSimplePieceTable;

// Creates the field class of a code's type and calculates it under the rules of an update type.
class TdxFieldCalculatorService : public IdxFieldCalculatorService {
 public:
  // A new field of the class registered for the type word (upper case); none for a type that
  // has no calculation (its fields keep their result).
  static std::unique_ptr<TdxCalculatedFieldBase> CreateField(const String& AFieldType);
  // The field's code scanned, parsed and taken by its class; none for formula and equation
  // fields, types without a class and codes that fail to parse.
  // APositions: the run positions of a caller that reads many codes, none to walk to them.
  static std::unique_ptr<TdxCalculatedFieldBase> ParseField(TdxSimplePieceTable& APieceTable,
                                                            const TdxField& AField,
                                                            TdxRunLogPositions* APositions = nullptr);
  // None when the field keeps its result: formula and equation fields (never evaluated), types
  // without a class, update types the class does not recalculate in, and DOCVARIABLE fields the
  // document's policy holds back. A locked field keeps its result too. Errors of the
  // calculation propagate.
  // APrepared: the object PrepareField made of this field in this pass, calculated instead of a
  // new one; none to parse the code afresh.
  static std::optional<TdxCalculateFieldResult> CalculateField(
      const TdxFieldCalculationContext& AContext, TdxUpdateFieldOperationType AUpdateType,
      const TdxFieldUpdateOnLoadOptions* AOptions,
      std::unique_ptr<TdxCalculatedFieldBase> APrepared = nullptr);
  // The field prepared for a calculation in AUpdateType (BeforeCalculateFields has run), to be
  // handed to CalculateField; none for a field that does not prepare (its class cannot, the
  // update type does not recalculate it, it is locked) and when the preparation fails, which is
  // swallowed: the field is then calculated unprepared.
  static std::unique_ptr<TdxCalculatedFieldBase> PrepareField(TdxSimplePieceTable& APieceTable,
                                                              const TdxField& AField,
                                                              TdxUpdateFieldOperationType AUpdateType,
                                                              const TdxFieldUpdateOnLoadOptions* AOptions,
                                                              TdxRunLogPositions* APositions = nullptr);

  std::unique_ptr<IdxFieldUpdater> CreateFieldUpdater(TdxSimplePieceTable& APieceTable) override;
  TdxCalculateFieldResult CalculateField(TdxSimplePieceTable& APieceTable, const TdxField& AField,
                                         TdxUpdateFieldOperationType AUpdateType,
                                         TdxMailMergeDataMode AMailMergeDataMode) override;
  void BeginUpdateFieldsOnLoad(const TdxFieldUpdateOnLoadOptions* AOptions) override {
    FUpdateOnLoadOptions = AOptions;
  }
  void EndUpdateFieldsOnLoad() override { FUpdateOnLoadOptions = nullptr; }
  // The options between BeginUpdateFieldsOnLoad and EndUpdateFieldsOnLoad; none otherwise.
  const TdxFieldUpdateOnLoadOptions* UpdateOnLoadOptions() const { return FUpdateOnLoadOptions; }
  void UpdateFields(TdxSimplePieceTable& APieceTable, const std::vector<TdxField*>& AFields,
                    TdxField* AParent, TdxUpdateFieldOperationType AUpdateType) override;

 private:
  const TdxFieldUpdateOnLoadOptions* FUpdateOnLoadOptions = nullptr;  // not owned
};

// Registers the field engine's services on a document, so that loads, pastes and copies update
// its fields.
void AddFieldServices(TdxDocumentModel& ADocumentModel);
