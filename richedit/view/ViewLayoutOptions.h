#pragma once

#include <memory>

#include "richedit/model/document/NotificationOptions.h"
#include "richedit/view/RichEditControlInterfaces.h"

class TdxDocumentModel;
class TdxRowsController;

// How one view lays tables out: whether a table may reach into the page margins, and whether a
// top-level table's text (rather than its cell borders) lines up with the text edge. Each view
// fixes its own defaults.
class TdxViewLayoutOptionsBase : public TdxRichEditNotificationOptions {
 public:
  bool AllowTablesToExtendIntoMargins() const { return FAllowTablesToExtendIntoMargins; }
  void SetAllowTablesToExtendIntoMargins(bool AValue) {
    SetValue(FAllowTablesToExtendIntoMargins, AValue,
             TdxRichEditOptionsAction::AllowTablesToExtendIntoMargins);
  }
  bool MatchHorizontalTableIndentsToTextEdge() const { return FMatchHorizontalTableIndentsToTextEdge; }
  void SetMatchHorizontalTableIndentsToTextEdge(bool AValue) {
    SetValue(FMatchHorizontalTableIndentsToTextEdge, AValue,
             TdxRichEditOptionsAction::MatchHorizontalTableIndentsToTextEdge);
  }
  bool DefaultAllowTablesToExtendIntoMargins() const { return FDefaultAllowTablesToExtendIntoMargins; }
  bool DefaultMatchHorizontalTableIndentsToTextEdge() const {
    return FDefaultMatchHorizontalTableIndentsToTextEdge;
  }

  // Whether a layout's rows controller lays tables out by other rules than these, and these
  // given to it (while the model update holds the formatting thread, where a layout exists).
  bool TableRulesDiffer(const TdxRowsController& ARows) const;
  void ApplyTableRules(TdxRowsController& ARows) const;

  // Any view's group is a source: both values are copied through the setters.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  TdxViewLayoutOptionsBase(bool ADefaultAllowTablesToExtendIntoMargins,
                           bool ADefaultMatchHorizontalTableIndentsToTextEdge);
  void DoReset() override;

 private:
  const bool FDefaultAllowTablesToExtendIntoMargins;
  const bool FDefaultMatchHorizontalTableIndentsToTextEdge;
  bool FAllowTablesToExtendIntoMargins;
  bool FMatchHorizontalTableIndentsToTextEdge;
};

// The draft and simple views have no page margins to respect on screen, so their tables may
// reach past the text width; the print layout keeps tables inside the margins. Every print layout
// of a document (the view's, a server's, the printer's) reads the document's print-layout group,
// so what is shown is what prints.
class TdxDraftViewLayoutOptions : public TdxViewLayoutOptionsBase {
 public:
  TdxDraftViewLayoutOptions()
      : TdxViewLayoutOptionsBase(/*ADefaultAllowTablesToExtendIntoMargins=*/true,
                                 /*ADefaultMatchHorizontalTableIndentsToTextEdge=*/false) {}
};

class TdxPrintLayoutViewLayoutOptions : public TdxViewLayoutOptionsBase {
 public:
  TdxPrintLayoutViewLayoutOptions()
      : TdxViewLayoutOptionsBase(/*ADefaultAllowTablesToExtendIntoMargins=*/false,
                                 /*ADefaultMatchHorizontalTableIndentsToTextEdge=*/false) {}
};

class TdxSimpleViewLayoutOptions : public TdxViewLayoutOptionsBase {
 public:
  TdxSimpleViewLayoutOptions()
      : TdxViewLayoutOptionsBase(/*ADefaultAllowTablesToExtendIntoMargins=*/true,
                                 /*ADefaultMatchHorizontalTableIndentsToTextEdge=*/false) {}
};

// The three views' groups of one document, kept with the document so that every control and
// printer over it lays it out alike. A change of a view's group is announced by this object too.
class TdxRichEditLayoutOptions : public TdxRichEditNotificationOptions {
 public:
  TdxRichEditLayoutOptions();
  ~TdxRichEditLayoutOptions() override;

  // The document's groups, made on first use and alive as long as the document.
  static TdxRichEditLayoutOptions& Of(TdxDocumentModel& ADocumentModel);

  TdxDraftViewLayoutOptions& DraftView() { return *FDraftView; }
  TdxPrintLayoutViewLayoutOptions& PrintLayoutView() { return *FPrintLayoutView; }
  TdxSimpleViewLayoutOptions& SimpleView() { return *FSimpleView; }
  TdxViewLayoutOptionsBase& ForView(TdxRichEditViewType AType);

  // Each setter copies the given group into the owned one; the owned groups are never replaced.
  void SetDraftView(const TdxDraftViewLayoutOptions* AValue) { FDraftView->Assign(AValue); }
  void SetPrintLayoutView(const TdxPrintLayoutViewLayoutOptions* AValue) { FPrintLayoutView->Assign(AValue); }
  void SetSimpleView(const TdxSimpleViewLayoutOptions* AValue) { FSimpleView->Assign(AValue); }

  // Copying a whole layout group changes nothing: the views' groups are copied one by one.
  void Assign(const TdxRichEditNotificationOptions*) override {}

 protected:
  void DoReset() override;

 private:
  std::unique_ptr<TdxDraftViewLayoutOptions> FDraftView;
  std::unique_ptr<TdxPrintLayoutViewLayoutOptions> FPrintLayoutView;
  std::unique_ptr<TdxSimpleViewLayoutOptions> FSimpleView;
};
