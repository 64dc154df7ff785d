#pragma once

#include <cstdint>

class TdxField;
class TdxPieceTable;
class TdxRunInfo;
class TdxSelection;

// Keeps a selection from cutting a field in half: a field that the selection enters or leaves
// (its shown part: the code in code view, else the result) is handed to ChangeFieldSelection,
// innermost first; and marks the selection's ranges that lie in cells continuing a vertical
// merge, which the selection layout draws with the cell that starts the merge.
class TdxSelectionValidator {
 public:
  explicit TdxSelectionValidator(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxSelectionValidator() = default;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  void ValidateSelection(TdxSelection& ASelection);

 protected:
  virtual void ChangeFieldSelection(TdxSelection& ASelection, const TdxField& AField) = 0;
  // Whether the selection's runs start inside [AFirstRunIndex, ALastRunIndex] and end after it,
  // or start before it and end inside.
  virtual bool IsFieldCrossedBySelection(const TdxRunInfo& ARunInfo, int32_t AFirstRunIndex,
                                         int32_t ALastRunIndex) const;
  virtual bool IsFieldPartiallySelected(const TdxRunInfo& ARunInfo, const TdxField& AField) const;
  virtual void ValidateEmptySelection(TdxSelection& ASelection);
  virtual void ValidateFieldSelection(TdxSelection& ASelection);
  virtual void ValidateMergedCellsSelection(TdxSelection& ASelection);

  // The log positions the whole field covers, from its first run's start to its last run's end.
  int32_t FieldStart(const TdxField& AField) const;
  int32_t FieldEnd(const TdxField& AField) const;

 private:
  // How many paragraphs from AParagraphIndex on (AStep 1) or back (AStep -1) lie in cells that
  // continue a vertical merge.
  int32_t ContinuingMergeParagraphs(int32_t AParagraphIndex, int32_t AStep) const;

  TdxPieceTable* FPieceTable;  // not owned
};

// A selection that grew takes in every field it cuts.
class TdxFieldIsSelectValidator : public TdxSelectionValidator {
 public:
  using TdxSelectionValidator::TdxSelectionValidator;

 protected:
  void ChangeFieldSelection(TdxSelection& ASelection, const TdxField& AField) override;
};

// A selection that shrank stops short of every field it cuts.
class TdxFieldIsUnselectValidator : public TdxSelectionValidator {
 public:
  using TdxSelectionValidator::TdxSelectionValidator;

 protected:
  void ChangeFieldSelection(TdxSelection& ASelection, const TdxField& AField) override;
};
