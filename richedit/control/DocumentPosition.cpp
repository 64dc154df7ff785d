#include "richedit/control/DocumentPosition.h"

#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

[[noreturn]] void RaiseInvalidPosition(const IdxSpellCheckerPosition* APosition) {
  String text = u"nil";
  if (const auto* document = dynamic_cast<const TdxDocumentPosition*>(APosition))
    text = document->ToString();
  else if (APosition)
    text = platform::IntToStr(APosition->ToInteger());
  TdxRichEditExceptions::RaiseInvalidValue(u"position", text);
}

}  // namespace

const TdxDocumentPosition* AsDocumentPosition(const IdxSpellCheckerPosition* APosition) {
  return dynamic_cast<const TdxDocumentPosition*>(APosition);
}

const TdxDocumentPosition& DocumentPositionOf(const IdxSpellCheckerPosition* APosition) {
  const TdxDocumentPosition* position = AsDocumentPosition(APosition);
  if (!position) RaiseInvalidPosition(APosition);
  return *position;
}

TdxDocumentPosition::TdxDocumentPosition(TdxCustomPieceTable* APieceTable)
    : FPosition(TdxDocumentModelPosition::LogPositionToModelPosition(APieceTable, 0)), FIsValid(true) {}

TdxDocumentModelPosition TdxDocumentPosition::GetActualPosition() const {
  if (!FIsValid) UpdatePosition();
  return FPosition;
}

TdxSpellCheckerPositionPtr TdxDocumentPosition::GetZero() const {
  return TdxEmptyDocumentPosition::Instance();
}

int32_t TdxDocumentPosition::CompareWith(const IdxSpellCheckerPosition& APosition) const {
  if (const auto* other = AsDocumentPosition(&APosition)) {
    if (other->IsEmpty()) return 1;
    return GetActualLogPosition() - other->GetActualLogPosition();
  }
  if (dynamic_cast<const TdxPositionOffset*>(&APosition)) RaiseInvalidPosition(&APosition);
  // The engine's stand-in for an absent position: the start of the text.
  return GetActualLogPosition() - APosition.ToInteger();
}

TdxSpellCheckerPositionPtr TdxDocumentPosition::GetPrevious() const {
  return Create(TdxDocumentModelPosition::MoveBackward(GetActualPosition()));
}

TdxSpellCheckerPositionPtr TdxDocumentPosition::GetNext() const {
  return Create(TdxDocumentModelPosition::MoveForward(GetActualPosition()));
}

TdxSpellCheckerPositionPtr TdxDocumentPosition::Add(const IdxSpellCheckerPosition& AOffset) const {
  const auto* offset = dynamic_cast<const TdxPositionOffset*>(&AOffset);
  if (!offset) RaiseInvalidPosition(&AOffset);
  const TdxDocumentModelPosition position = GetActualPosition();
  const int64_t target = static_cast<int64_t>(position.LogPosition()) + offset->ToInteger();
  TdxCustomPieceTable* pieceTable = position.PieceTable();
  if (target < pieceTable->DocumentStartLogPosition() || target > pieceTable->DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidValue(u"position", platform::IntToStr(offset->ToInteger()));
  return Create(
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, static_cast<int32_t>(target)));
}

TdxSpellCheckerPositionPtr TdxDocumentPosition::Subtract(const IdxSpellCheckerPosition& APosition) const {
  if (const auto* other = AsDocumentPosition(&APosition))
    return TdxPositionOffset::Create(GetActualLogPosition() - other->GetActualLogPosition());
  const auto* offset = dynamic_cast<const TdxPositionOffset*>(&APosition);
  if (!offset) RaiseInvalidPosition(&APosition);
  const TdxDocumentModelPosition position = GetActualPosition();
  const int64_t target = static_cast<int64_t>(position.LogPosition()) - offset->ToInteger();
  TdxCustomPieceTable* pieceTable = position.PieceTable();
  if (target < pieceTable->DocumentStartLogPosition() || target > pieceTable->DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidValue(u"position", platform::IntToStr(offset->ToInteger()));
  return Create(
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, static_cast<int32_t>(target)));
}

bool TdxDocumentPosition::UpdatePosition() const {
  TdxCustomPieceTable* pieceTable = FPosition.PieceTable();
  const int32_t logPosition = FPosition.LogPosition();
  FIsValid = pieceTable && logPosition >= pieceTable->DocumentStartLogPosition() &&
             logPosition <= pieceTable->DocumentEndLogPosition();
  if (FIsValid) FPosition = TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, logPosition);
  return FIsValid;
}

String TdxDocumentPosition::ToString() const { return platform::IntToStr(FPosition.LogPosition()); }

const std::shared_ptr<const TdxEmptyDocumentPosition>& TdxEmptyDocumentPosition::Instance() {
  static const std::shared_ptr<const TdxEmptyDocumentPosition> instance =
      std::make_shared<const TdxEmptyDocumentPosition>();
  return instance;
}

int32_t TdxEmptyDocumentPosition::CompareWith(const IdxSpellCheckerPosition& APosition) const {
  if (const auto* other = AsDocumentPosition(&APosition)) return other->IsEmpty() ? 0 : -1;
  return 0 - APosition.ToInteger();
}

TdxSpellCheckerPositionPtr TdxEmptyDocumentPosition::GetPrevious() const {
  TdxRichEditExceptions::RaiseInternalError();
}
TdxSpellCheckerPositionPtr TdxEmptyDocumentPosition::GetNext() const {
  TdxRichEditExceptions::RaiseInternalError();
}
TdxSpellCheckerPositionPtr TdxEmptyDocumentPosition::Add(const IdxSpellCheckerPosition&) const {
  TdxRichEditExceptions::RaiseInternalError();
}
TdxSpellCheckerPositionPtr TdxEmptyDocumentPosition::Subtract(const IdxSpellCheckerPosition&) const {
  TdxRichEditExceptions::RaiseInternalError();
}
