/*
 * Keeps the table layout rules of each view type with the document and hands them to the rows
 * controllers that lay tables out. Of finds or creates the document's set of groups, ForView picks
 * one group from it, and TableRulesDiffer tells a caller whether ApplyTableRules would change
 * anything. Copying and resetting go through the same setters as a single change.
 */
#include "richedit/view/ViewLayoutOptions.h"

#include "richedit/layout/RowsController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxViewLayoutOptionsBase::TdxViewLayoutOptionsBase(bool ADefaultAllowTablesToExtendIntoMargins,
                                                   bool ADefaultMatchHorizontalTableIndentsToTextEdge)
    : FDefaultAllowTablesToExtendIntoMargins(ADefaultAllowTablesToExtendIntoMargins),
      FDefaultMatchHorizontalTableIndentsToTextEdge(ADefaultMatchHorizontalTableIndentsToTextEdge),
      FAllowTablesToExtendIntoMargins(ADefaultAllowTablesToExtendIntoMargins),
      FMatchHorizontalTableIndentsToTextEdge(ADefaultMatchHorizontalTableIndentsToTextEdge) {}

// The base copy and both setters run inside one update. A source that is not a view's layout group
// fails the cast, and then just the base part is copied. The defaults are not copied: a draft
// group that takes false for the margins from a print-layout group still resets to true.
void TdxViewLayoutOptionsBase::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    TdxRichEditNotificationOptions::Assign(ASource);
    if (const auto* source = dynamic_cast<const TdxViewLayoutOptionsBase*>(ASource)) {
      SetAllowTablesToExtendIntoMargins(source->AllowTablesToExtendIntoMargins());
      SetMatchHorizontalTableIndentsToTextEdge(source->MatchHorizontalTableIndentsToTextEdge());
    }
  });
}

bool TdxViewLayoutOptionsBase::TableRulesDiffer(const TdxRowsController& ARows) const {
  return ARows.AllowTablesToExtendIntoMargins() != AllowTablesToExtendIntoMargins() ||
         ARows.MatchHorizontalTableIndentsToTextEdge() != MatchHorizontalTableIndentsToTextEdge();
}

void TdxViewLayoutOptionsBase::ApplyTableRules(TdxRowsController& ARows) const {
  ARows.SetAllowTablesToExtendIntoMargins(AllowTablesToExtendIntoMargins());
  ARows.SetMatchHorizontalTableIndentsToTextEdge(MatchHorizontalTableIndentsToTextEdge());
}

void TdxViewLayoutOptionsBase::DoReset() {
  SetAllowTablesToExtendIntoMargins(FDefaultAllowTablesToExtendIntoMargins);
  SetMatchHorizontalTableIndentsToTextEdge(FDefaultMatchHorizontalTableIndentsToTextEdge);
}

TdxRichEditLayoutOptions::TdxRichEditLayoutOptions()
    : FDraftView(std::make_unique<TdxDraftViewLayoutOptions>()),
      FPrintLayoutView(std::make_unique<TdxPrintLayoutViewLayoutOptions>()),
      FSimpleView(std::make_unique<TdxSimpleViewLayoutOptions>()) {
  SubscribeInnerOptions(*FDraftView);
  SubscribeInnerOptions(*FPrintLayoutView);
  SubscribeInnerOptions(*FSimpleView);
}

TdxRichEditLayoutOptions::~TdxRichEditLayoutOptions() = default;

// The service is fetched again after it is added, so the reference comes from what the model
// really stores. A null second lookup means the model did not keep the object, and the error is
// raised instead of returning a reference that would die with a local pointer.
TdxRichEditLayoutOptions& TdxRichEditLayoutOptions::Of(TdxDocumentModel& ADocumentModel) {
  std::shared_ptr<TdxRichEditLayoutOptions> options = ADocumentModel.GetService<TdxRichEditLayoutOptions>();
  if (!options) {
    ADocumentModel.AddService<TdxRichEditLayoutOptions>(std::make_shared<TdxRichEditLayoutOptions>());
    options = ADocumentModel.GetService<TdxRichEditLayoutOptions>();
  }
  if (!options) TdxRichEditExceptions::RaiseInternalError();  // a model without its service manager
  // The service manager keeps the object alive as long as the document.
  return *options;
}

// PrintLayout leaves the switch for the final return, so a value outside the enumerators gets the
// print-layout group too.
TdxViewLayoutOptionsBase& TdxRichEditLayoutOptions::ForView(TdxRichEditViewType AType) {
  switch (AType) {
    case TdxRichEditViewType::Draft:
      return *FDraftView;
    case TdxRichEditViewType::Simple:
      return *FSimpleView;
    case TdxRichEditViewType::PrintLayout:
      break;
  }
  return *FPrintLayoutView;
}

void TdxRichEditLayoutOptions::DoReset() {
  // Each group announces through this one, which is locked by the reset: one announcement.
  FDraftView->Reset();
  FPrintLayoutView->Reset();
  FSimpleView->Reset();
}
