#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/document/DocumentModel.h"

class TdxCustomDocumentModel;
class TdxField;
class TdxRunInfo;
class TdxSimplePieceTable;

// How a copied run range meets a field: its code start mark and code (the code interval), the
// code end mark, the result and the result end mark (the result interval).
class TdxFieldsOperation {
 public:
  virtual ~TdxFieldsOperation() = default;
  static bool IsEntireFieldAffected(const TdxRunInfo& ARunInfo, const TdxField& AField);
  static bool IsFieldCodeTextAffectedOnly(const TdxRunInfo& ARunInfo, const TdxField& AField);
  static bool IsFieldResultTextAffectedOnly(const TdxRunInfo& ARunInfo, const TdxField& AField);
  static bool IsEntireFieldResultAffected(const TdxRunInfo& ARunInfo, const TdxField& AField);
  // Widens AInterval to the field's code start mark and to its result end mark.
  static void EnsureIntervalContainsField(TdxRunInfo& AInterval, const TdxField& AField);
};

// Copies the fields of a copied run range into the target piece table, after their runs.
class TdxCopyFieldsOperation : public TdxFieldsOperation {
 public:
  // The fields copied by the last execution, the target field around them and the copies to
  // take out again.
  struct TdxUpdateFieldsParameters {
    std::vector<TdxField*> Fields;          // not owned: the target's collection holds them
    std::vector<TdxField*> FieldsToDelete;  // not owned
    TdxField* Parent = nullptr;             // not owned
  };

  TdxCopyFieldsOperation(TdxSimplePieceTable* ASourcePieceTable, TdxSimplePieceTable* ATargetPieceTable);

  bool AllowCopyWholeFieldResult() const { return FAllowCopyWholeFieldResult; }
  void SetAllowCopyWholeFieldResult(bool AValue) { FAllowCopyWholeFieldResult = AValue; }
  TdxSimplePieceTable* SourcePieceTable() const { return FSourcePieceTable; }
  TdxSimplePieceTable* TargetPieceTable() const { return FTargetPieceTable; }
  TdxCustomDocumentModel* SourceModel() const;
  TdxCustomDocumentModel* TargetModel() const;
  bool SuppressFieldsUpdate() const { return FSuppressFieldsUpdate; }
  void SetSuppressFieldsUpdate(bool AValue) { FSuppressFieldsUpdate = AValue; }
  TdxUpdateFieldOperationType UpdateFieldOperationType() const { return FUpdateFieldOperationType; }
  void SetUpdateFieldOperationType(TdxUpdateFieldOperationType AValue) { FUpdateFieldOperationType = AValue; }
  const TdxUpdateFieldsParameters* UpdateFieldsParameters() const { return FUpdateFieldsParameters.get(); }

  // True unless the range holds the whole field, only code text, or only result text (the
  // exact whole result counts as that only when AllowCopyWholeFieldResult is set).
  virtual bool ShouldEnsureIntervalContainsField(const TdxRunInfo& ARunInfo, const TdxField& AField) const;
  // Grows the range so that it cuts no field of the source in two.
  void RecalculateRunInfo(TdxRunInfo& ARunInfo) const;
  // The fields wholly inside the source runs of ARunInfo, copied to the target where those runs
  // now begin at ARunIndex. Run indices outside the piece tables raise the invalid-value error.
  void Execute(const TdxRunInfo& ARunInfo, int32_t ARunIndex);
  // Copies that lost their hyperlink are taken out again, their results kept as text.
  void UpdateCopiedFields();

 private:
  bool FAllowCopyWholeFieldResult = false;
  TdxSimplePieceTable* FSourcePieceTable;  // not owned
  bool FSuppressFieldsUpdate = false;
  TdxSimplePieceTable* FTargetPieceTable;  // not owned
  std::unique_ptr<TdxUpdateFieldsParameters> FUpdateFieldsParameters;
  TdxUpdateFieldOperationType FUpdateFieldOperationType = TdxUpdateFieldOperationType::Copy;
};
