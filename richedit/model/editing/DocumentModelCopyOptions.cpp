#include "richedit/model/editing/DocumentModelCopyOptions.h"

#include "richedit/model/utils/RichEditExceptions.h"

TdxDocumentModelCopyOptions::TdxDocumentModelCopyOptions(TdxSelectionRangeCollection* ASelectionRanges)
    : FSelectionRanges(ASelectionRanges) {
  if (!ASelectionRanges) TdxRichEditExceptions::RaiseInvalidObjectValue(u"selectionRanges", nullptr);
}

TdxDocumentModelCopyOptions::TdxDocumentModelCopyOptions(int32_t AFrom, int32_t ALength)
    : FOwnSelectionRanges(std::make_unique<TdxSelectionRangeCollection>()),
      FSelectionRanges(FOwnSelectionRanges.get()) {
  FSelectionRanges->push_back(TdxSelectionRange{AFrom, ALength});
}

TdxSelectionRange& TdxDocumentModelCopyOptions::FirstRange() const {
  if (FSelectionRanges->empty()) TdxRichEditExceptions::RaiseInvalidValue(u"SelectionRanges", u"");
  return FSelectionRanges->front();
}

int32_t TdxDocumentModelCopyOptions::From() const { return FirstRange().Start; }
void TdxDocumentModelCopyOptions::SetFrom(int32_t AValue) { FirstRange().Start = AValue; }
int32_t TdxDocumentModelCopyOptions::Length() const { return FirstRange().Length; }
void TdxDocumentModelCopyOptions::SetLength(int32_t AValue) { FirstRange().Length = AValue; }
