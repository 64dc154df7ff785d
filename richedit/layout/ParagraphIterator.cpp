#include "richedit/layout/ParagraphIterator.h"

#include "platform/core/FastCast.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxParagraphIteratorBase::TdxParagraphIteratorBase(TdxParagraph* AParagraph, TdxPieceTable* APieceTable,
                                                   TdxVisibleTextFilterBase* AVisibleTextFilter)
    : FPieceTable(APieceTable), FParagraph(AParagraph), FVisibleTextFilter(AVisibleTextFilter) {
  if (!AParagraph || !APieceTable || !AVisibleTextFilter) TdxRichEditExceptions::RaiseInternalError();
}

void TdxParagraphIteratorBase::Initialize() {
  FEndRunIndex = FVisibleTextFilter->FindVisibleParagraphRunForward(FParagraph->LastRunIndex());
  FPosition = CreatePosition();
  SetRunIndexCore(FVisibleTextFilter->FindVisibleRunForward(FParagraph->FirstRunIndex()));
}

void TdxParagraphIteratorBase::SetRunIndexCore(int32_t ARunIndex) {
  TdxRunCollection& runs = *FPieceTable->Runs();
  if (ARunIndex < 0 || ARunIndex >= runs.Count()) TdxRichEditExceptions::RaiseInternalError();
  FPosition.RunIndex = ARunIndex;
  TdxRunBase* run = runs.GetItem(ARunIndex);
  FMaxOffset = run->Length() - 1;
  FRunStartIndex = run->StartIndex();
}

Char TdxParagraphIteratorBase::CurrentChar() const {
  return FPieceTable->TextBuffer().GetChar(FRunStartIndex + FPosition.Offset);
}

bool TdxParagraphIteratorBase::IsParagraphMarkRun() const {
  return platform::FastCast<TdxParagraphRun>(FPieceTable->Runs()->GetItem(FPosition.RunIndex)) != nullptr;
}

bool TdxParagraphIteratorBase::IsInlinePictureRun() const {
  return platform::FastCast<TdxInlinePictureRun>(FPieceTable->Runs()->GetItem(FPosition.RunIndex)) != nullptr;
}

bool TdxParagraphIteratorBase::IsFloatingObjectAnchorRun() const {
  return platform::FastCast<TdxFloatingObjectAnchorRun>(FPieceTable->Runs()->GetItem(FPosition.RunIndex)) !=
         nullptr;
}

bool TdxParagraphIteratorBase::IsParagraphFrame() const {
  TdxRunBase* run = FPieceTable->Runs()->GetItem(FPosition.RunIndex);
  auto* paragraph = platform::FastCast<TdxSimpleParagraph>(run->Paragraph());
  if (!paragraph) return false;
  std::unique_ptr<TdxMergedFrameProperties> frame = paragraph->GetMergedFrameProperties();
  return frame && frame->IsParagraphFrame();
}

void TdxParagraphIteratorBase::SetPosition(const TdxFormatterPosition& APos) { SetPositionCore(APos); }

void TdxParagraphIteratorBase::SetPositionCore(const TdxFormatterPosition& APos) {
  SetRunIndexCore(APos.RunIndex);
  FPosition.Offset = APos.Offset;
}

void TdxParagraphIteratorBase::SetPosition(int32_t ARunIndex, int32_t AOffset) {
  SetRunIndexCore(ARunIndex);
  FPosition.Offset = AOffset;
}

void TdxParagraphIteratorBase::NextRun() {
  SetRunIndexCore(FPosition.RunIndex + 1);
  FPosition.Offset = 0;
}

TdxParagraphIteratorResult TdxParagraphIteratorBase::Next() {
  if (FPosition.Offset < FMaxOffset) {
    NextOffset();
    return TdxParagraphIteratorResult::Success;
  }
  while (!IsEnd()) {
    NextRun();
    if (FVisibleTextFilter->IsRunVisible(FPosition.RunIndex))
      return IsEnd() ? TdxParagraphIteratorResult::Finished : TdxParagraphIteratorResult::RunFinished;
  }
  return TdxParagraphIteratorResult::Finished;
}

TdxFormatterPosition TdxParagraphIteratorBase::GetPreviousPosition() const {
  return FPosition.Offset > 0 ? GetPreviousOffsetPosition() : GetPreviousVisibleRunPosition();
}

TdxFormatterPosition TdxParagraphIteratorBase::GetPreviousOffsetPosition() const {
  return TdxFormatterPosition(FPosition.RunIndex, FPosition.Offset - 1, 0);
}

TdxFormatterPosition TdxParagraphIteratorBase::GetPreviousVisibleRunPosition() const {
  const int32_t run = FVisibleTextFilter->GetPrevVisibleRunIndex(FPosition.RunIndex);
  return TdxFormatterPosition(run, FPieceTable->Runs()->GetItem(run)->Length() - 1, 0);
}

TdxParagraphCharacterIterator::TdxParagraphCharacterIterator(TdxParagraph* AParagraph,
                                                             TdxPieceTable* APieceTable,
                                                             TdxVisibleTextFilterBase* AVisibleTextFilter)
    : TdxParagraphIteratorBase(AParagraph, APieceTable, AVisibleTextFilter) {
  Initialize();
}

// The box iterator.

TdxParagraphBoxIterator::TdxParagraphBoxIterator(TdxParagraph* AParagraph, TdxPieceTable* APieceTable,
                                                 TdxVisibleTextFilterBase* AVisibleTextFilter)
    : TdxParagraphIteratorBase(AParagraph, APieceTable, AVisibleTextFilter) {
  Initialize();
}

int32_t TdxParagraphBoxIterator::BoxCount() const { return FParagraph->BoxCollection().Count(); }

TdxBox* TdxParagraphBoxIterator::CurrentBox() const {
  if (FBoxIndex < 0 || FBoxIndex >= BoxCount()) return nullptr;
  return FParagraph->BoxCollection().GetItem(FBoxIndex);
}

void TdxParagraphBoxIterator::SetPosition(const TdxFormatterPosition& APos) {
  TdxParagraphIteratorBase::SetPosition(APos);
  FBoxIndex = APos.BoxIndex;
}

TdxParagraphIteratorResult TdxParagraphBoxIterator::Next() {
  const TdxParagraphIteratorResult result = TdxParagraphIteratorBase::Next();
  TdxBox* box = CurrentBox();
  if (result != TdxParagraphIteratorResult::Success || (box && box->EndPos().Offset < FPosition.Offset))
    NextBoxCore();
  return result;
}

void TdxParagraphBoxIterator::NextBoxCore() {
  if (FBoxIndex < BoxCount() - 1) ++FBoxIndex;
}

void TdxParagraphBoxIterator::NextBox() {
  NextBoxCore();
  if (TdxBox* box = CurrentBox()) TdxParagraphIteratorBase::SetPosition(box->StartPos());
}

void TdxParagraphBoxIterator::SetNextPosition(const TdxFormatterPosition& APrevPosition) {
  TdxParagraphIteratorBase::SetPosition(APrevPosition.RunIndex, APrevPosition.Offset + 1);
  FBoxIndex = APrevPosition.BoxIndex;
}

TdxFormatterPosition TdxParagraphBoxIterator::GetCurrentPosition() const {
  return TdxFormatterPosition(FPosition.RunIndex, FPosition.Offset, FBoxIndex);
}

TdxFormatterPosition TdxParagraphBoxIterator::GetPreviousOffsetPosition() const {
  const TdxBox* box = CurrentBox();
  const int32_t offset = FPosition.Offset - 1;
  const int32_t boxIndex = box && offset < box->StartPos().Offset ? FBoxIndex - 1 : FBoxIndex;
  return TdxFormatterPosition(FPosition.RunIndex, offset, boxIndex);
}

TdxFormatterPosition TdxParagraphBoxIterator::GetPreviousVisibleRunPosition() const {
  TdxFormatterPosition result = TdxParagraphIteratorBase::GetPreviousVisibleRunPosition();
  result.BoxIndex = FBoxIndex - 1;
  return result;
}
