#include "richedit/layout/ParagraphFormatterBase.h"

#include "richedit/model/boxes/BoxMeasurer.h"

void TdxFormatterStateBase::MeasureBoxContent(TdxBoxInfo& ABoxInfo) { Measurer()->MeasureText(ABoxInfo); }

TdxStateContinueFormatResult TdxFormatterStateBase::ContinueFormatByCharacters(TdxBoxInfo& ABoxInfo) {
  TdxParagraphIteratorBase* iterator = Iterator();
  // The character at the box's start always joins the box.
  for (;;) {
    const TdxParagraphIteratorResult result = iterator->Next();
    if (result != TdxParagraphIteratorResult::Success) {
      ABoxInfo.IteratorResult = result;
      ABoxInfo.EndPos = iterator->GetPreviousPosition();
      const TdxStateContinueFormatResult appended = AppendBox(ABoxInfo);
      if (appended != TdxStateContinueFormatResult::Success) return appended;
      OnRunEnd();
      return TdxStateContinueFormatResult::Success;
    }
    if (IsTerminatorChar(iterator->CurrentChar())) break;
    if (IsBoxTooLong(ABoxInfo)) {
      ABoxInfo.IteratorResult = TdxParagraphIteratorResult::RunFinished;
      break;
    }
  }
  ABoxInfo.EndPos = iterator->GetPreviousPosition();
  return AppendBox(ABoxInfo);
}
