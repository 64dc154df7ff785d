#include "richedit/layout/ParagraphFramesLayout.h"

#include <algorithm>
#include <limits>

#include "platform/core/Math.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/ParagraphFrame.h"

bool TdxParagraphFramesLayout::ContainsParagraph(const TdxParagraph& AParagraph) const {
  const int32_t index = AParagraph.Index();
  for (int32_t i = 0; i < FItems.Count(); ++i) {
    const TdxParagraphFrameBox* box = FItems.Items(i);
    if (static_cast<const void*>(box->PieceTable()) == static_cast<const void*>(AParagraph.PieceTable()) &&
        box->ParagraphIndex() <= index && index <= box->LastParagraphIndex())
      return true;
  }
  return false;
}

TdxParagraphFrameBox* TdxParagraphFramesLayout::GetFloatingObject(const TdxParagraph& AParagraph) const {
  for (int32_t i = 0; i < FItems.Count(); ++i)
    if (FItems.Items(i)->ParagraphIndex() == AParagraph.Index()) return FItems.Items(i);
  return nullptr;
}

void TdxParagraphFramesLayout::AddParagraphFrameBox(TdxParagraphFrameBox* AParagraphFrameBox) {
  if (!FItems.Contains(AParagraphFrameBox)) FItems.Add(AParagraphFrameBox);
}

std::unique_ptr<TdxParagraphFrameBoxList> TdxParagraphFramesLayout::GetObjectsInRectangle(
    const TRect& ABounds) const {
  TRect bounds = ABounds;
  bounds.Bottom = platform::SaturateToInt32(static_cast<int64_t>(bounds.Top) + std::max(ABounds.Height(), 1));
  std::vector<TdxParagraphFrameBox*> touching;
  for (int32_t i = 0; i < FItems.Count(); ++i) {
    const TRect& box = FItems.Items(i)->ExtendedBounds();
    if (box.Right >= bounds.Left && box.Bottom >= bounds.Top && bounds.Right >= box.Left &&
        bounds.Bottom >= box.Top)
      touching.push_back(FItems.Items(i));
  }
  std::stable_sort(touching.begin(), touching.end(),
                   [](const TdxParagraphFrameBox* A, const TdxParagraphFrameBox* B) {
                     return TRectangularFrameXComparer::Compare(*A, *B) < 0;
                   });
  auto result = std::make_unique<TdxParagraphFrameBoxList>();
  for (TdxParagraphFrameBox* box : touching) result->Add(box);
  return result;
}

int32_t TdxParagraphFramesLayout::FindLeftMostX(const std::vector<TdxParagraphFrameBox*>& AProcessedObjects,
                                                int32_t AInitialX, const TRect& ABounds) {
  int32_t result = ABounds.Left;
  for (const TdxParagraphFrameBox* box : AProcessedObjects) {
    const int32_t right = box->ExtendedBounds().Right;
    if (right < AInitialX && right > result) result = right;
  }
  return result;
}

int32_t TdxParagraphFramesLayout::FindRightMostX(const std::vector<TdxParagraphFrameBox*>& AProcessedObjects,
                                                 int32_t AInitialX, const TRect& ABounds) {
  int32_t result = ABounds.Right;
  for (const TdxParagraphFrameBox* box : AProcessedObjects) {
    const int32_t left = box->ExtendedBounds().Left;
    if (left > AInitialX && left < result) result = left;
  }
  return result;
}

void TdxParagraphFramesLayout::ProcessParagraphFrame(TdxParagraphFrameBox* AParagraphFrame,
                                                     std::vector<TdxParagraphFrameBox*>& AProcessedObjects,
                                                     TdxTextAreaCollectionEx& AResult,
                                                     const TRect& AInitialBounds) const {
  const int32_t left = AParagraphFrame->ExtendedBounds().Left;
  const int32_t right = AParagraphFrame->ExtendedBounds().Right;
  const int32_t leftMost = FindLeftMostX(AProcessedObjects, left, AInitialBounds);
  const int32_t rightMost = FindRightMostX(AProcessedObjects, right, AInitialBounds);
  AProcessedObjects.push_back(AParagraphFrame);
  std::unique_ptr<TdxMergedFrameProperties> properties = AParagraphFrame->GetFrameProperties();
  const TdxParagraphFrameTextWrapType wrap =
      properties ? properties->Info().TextWrapType() : TdxParagraphFrameTextWrapType::None;
  if (wrap != TdxParagraphFrameTextWrapType::None) AResult.Remove(TdxTextArea(left, right));
  if (wrap == TdxParagraphFrameTextWrapType::NotBeside) AResult.Remove(TdxTextArea(leftMost, rightMost));
}

void TdxParagraphFramesLayout::ClearParagraphFramesPlacedInFlow(int32_t ARunIndex) {
  for (int32_t i = FItems.Count() - 1; i >= 0; --i) {
    TdxParagraphFrameBox* box = FItems.Items(i);
    if (box->StartPos().RunIndex < ARunIndex || box->WasRestart()) continue;
    box->SetLockPosition(false);
    FItems.Delete(i);
  }
}

void TdxParagraphFramesLayout::ClearParagraphFrames(int32_t ARunIndex) {
  for (int32_t i = FItems.Count() - 1; i >= 0; --i) {
    TdxParagraphFrameBox* box = FItems.Items(i);
    if (box->StartPos().RunIndex < ARunIndex) continue;
    box->SetLockPosition(false);
    FItems.Delete(i);
  }
}
