#include "richedit/control/RichEditViewRepository.h"

#include "richedit/view/PrintLayoutView.h"

TdxRichEditViewRepository::TdxRichEditViewRepository(IdxRichEditControl* AControl)
    : TdxRichEditCustomViewRepository(AControl) {
  AddView(std::make_unique<TdxPrintLayoutView>(AControl));
  AddView(std::make_unique<TdxSimpleView>(AControl));
  AddView(std::make_unique<TdxDraftView>(AControl));
}

TdxPrintLayoutView* TdxRichEditViewRepository::PrintLayoutView() const {
  return static_cast<TdxPrintLayoutView*>(GetView(0));
}

TdxSimpleView* TdxRichEditViewRepository::SimpleView() const {
  return static_cast<TdxSimpleView*>(GetView(1));
}

TdxDraftView* TdxRichEditViewRepository::DraftView() const { return static_cast<TdxDraftView*>(GetView(2)); }
