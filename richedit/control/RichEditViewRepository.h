#pragma once

#include "richedit/view/RichEditView.h"

class TdxDraftView;
class TdxPrintLayoutView;
class TdxSimpleView;

// The editor control's three views, made in the order that fixes their indexes: 0 print layout,
// 1 simple, 2 draft.
class TdxRichEditViewRepository : public TdxRichEditCustomViewRepository {
 public:
  explicit TdxRichEditViewRepository(IdxRichEditControl* AControl);

  TdxPrintLayoutView* PrintLayoutView() const;
  TdxSimpleView* SimpleView() const;
  TdxDraftView* DraftView() const;
};
