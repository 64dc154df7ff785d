#pragma once

// The positions the spelling engine is given for a document's text: a model position of one
// piece table, refreshed from its log position after the text under it changed.

#include <memory>

#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/editing/SpellChecker.h"

class TdxCustomPieceTable;

class TdxDocumentPosition : public TdxSpellCheckerPosition<TdxDocumentModelPosition> {
 public:
  explicit TdxDocumentPosition(const TdxDocumentModelPosition& APosition)
      : FPosition(APosition), FIsValid(true) {}
  // The start of the piece table.
  explicit TdxDocumentPosition(TdxCustomPieceTable* APieceTable);
  static TdxSpellCheckerPositionPtr Create(const TdxDocumentModelPosition& APosition) {
    return std::make_shared<const TdxDocumentPosition>(APosition);
  }

  // Refreshed from the log position first when invalid.
  TdxDocumentModelPosition GetActualPosition() const override;
  int32_t GetActualLogPosition() const { return GetActualPosition().LogPosition(); }
  int32_t GetPositionHash() const override { return FPosition.LogPosition(); }
  void SetActualPosition(const TdxDocumentModelPosition& AValue) override { FPosition = AValue; }
  TdxSpellCheckerPositionPtr GetZero() const override;
  // 1 against the empty position; the log positions' difference against another document
  // position (or an integer position, which stands for an absent one); any other kind is refused.
  int32_t CompareWith(const IdxSpellCheckerPosition& APosition) const override;
  TdxSpellCheckerPositionPtr GetPrevious() const override;
  TdxSpellCheckerPositionPtr GetNext() const override;
  // AOffset must be a TdxPositionOffset; the result may not pass the document end.
  TdxSpellCheckerPositionPtr Add(const IdxSpellCheckerPosition& AOffset) const override;
  TdxSpellCheckerPositionPtr Clone() const override { return Create(FPosition); }
  // A document position gives the distance as a TdxPositionOffset; an offset gives the position
  // that many characters earlier, never before the document start.
  TdxSpellCheckerPositionPtr Subtract(const IdxSpellCheckerPosition& APosition) const override;
  int32_t ToInteger() const override { return FPosition.LogPosition(); }

  virtual bool IsValid() const { return FIsValid; }
  int32_t GetLogPosition() const { return GetActualLogPosition(); }
  // Valid while the log position lies within the document; the other fields follow it.
  virtual bool UpdatePosition() const;
  // The text under the position changed: the next read recomputes it.
  void Invalidate() const { FIsValid = false; }
  TdxDocumentModelPosition Position() const { return GetActualPosition(); }
  String ToString() const;
  virtual bool IsEmpty() const { return false; }

 protected:
  TdxDocumentPosition() : FPosition(TdxDocumentModelPosition::Null()), FIsValid(true) {}

 private:
  // Positions are shared values; only the cached model fields follow an edit.
  mutable TdxDocumentModelPosition FPosition;
  mutable bool FIsValid;
};

// What every document position answers as its zero: no place in any text.
class TdxEmptyDocumentPosition : public TdxDocumentPosition {
 public:
  TdxEmptyDocumentPosition() = default;
  static const std::shared_ptr<const TdxEmptyDocumentPosition>& Instance();

  TdxDocumentModelPosition GetActualPosition() const override { return TdxDocumentModelPosition::Null(); }
  int32_t GetPositionHash() const override { return 0; }
  void SetActualPosition(const TdxDocumentModelPosition&) override {}
  int32_t CompareWith(const IdxSpellCheckerPosition& APosition) const override;
  TdxSpellCheckerPositionPtr GetPrevious() const override;
  TdxSpellCheckerPositionPtr GetNext() const override;
  TdxSpellCheckerPositionPtr Add(const IdxSpellCheckerPosition& AOffset) const override;
  TdxSpellCheckerPositionPtr Subtract(const IdxSpellCheckerPosition& APosition) const override;
  TdxSpellCheckerPositionPtr Clone() const override {
    return std::make_shared<const TdxEmptyDocumentPosition>();
  }
  int32_t ToInteger() const override { return 0; }
  bool IsValid() const override { return true; }
  bool UpdatePosition() const override { return true; }
  bool IsEmpty() const override { return true; }
};

// A distance between document positions, or the length of a plain string.
class TdxPositionOffset : public TdxSpellCheckerIntegerPosition {
 public:
  using TdxSpellCheckerIntegerPosition::TdxSpellCheckerIntegerPosition;
  static TdxSpellCheckerPositionPtr Create(int32_t AValue) {
    return std::make_shared<const TdxPositionOffset>(AValue);
  }
};

// The document position behind an engine position, or none for another kind.
const TdxDocumentPosition* AsDocumentPosition(const IdxSpellCheckerPosition* APosition);
// The same, raising the invalid-value error ("position") for another kind.
const TdxDocumentPosition& DocumentPositionOf(const IdxSpellCheckerPosition* APosition);
