#pragma once

#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/view/BackgroundFormatter.h"

class TdxBackgroundFormatter;
class TdxDocumentFormattingController;
class TdxDocumentModelDeferredChanges;
class TdxPieceTable;
class TdxRichEditView;

// Turns the changes of one finished model update into a reset of the layout engine and a restart
// of the background formatter, and answers the position from which the layout is no longer
// valid. Made for one notification; the caller holds the formatter's baton (the model update
// bracket) while it runs. The server has no view; the control's form keeps its view in step.
class TdxDocumentChangesHandler {
 public:
  TdxDocumentChangesHandler(TdxDocumentFormattingController& AFormattingController,
                            TdxBackgroundFormatter& AFormatter)
      : FFormattingController(AFormattingController), FFormatter(AFormatter) {}
  virtual ~TdxDocumentChangesHandler() = default;
  TdxDocumentChangesHandler(const TdxDocumentChangesHandler&) = delete;
  TdxDocumentChangesHandler& operator=(const TdxDocumentChangesHandler&) = delete;

  // AChanges: its changed-paragraph range is widened to the whole piece table for a full reset.
  virtual TdxDocumentModelPosition NotifyDocumentChanged(TdxPieceTable& APieceTable,
                                                         TdxDocumentModelDeferredChanges& AChanges,
                                                         TdxDocumentLayoutResetType AResetType,
                                                         bool ASuppressControllerReset = false);

  // Where a reset of the given type starts: the change start, or for a primary reset from a
  // position the start of the paragraph whose layout the change reaches (the previous one when
  // the spacing is contextual, the outermost table being laid out, a visible paragraph mark,
  // not a lone section break, a top-level paragraph).
  static TdxDocumentModelPosition CalculateResetFromPosition(TdxDocumentFormattingController& AController,
                                                             TdxPieceTable& APieceTable,
                                                             const TdxDocumentModelDeferredChanges& AChanges,
                                                             TdxDocumentLayoutResetType AResetType);
  static TdxDocumentModelPosition EnsurePositionVisibleWhenHiddenTextNotShown(
      TdxPieceTable& APieceTable, const TdxDocumentModelPosition& APos);
  static TdxDocumentModelPosition EnsurePositionNotBeforeSectionBreakAfterParagraphBreak(
      TdxPieceTable& APieceTable, const TdxDocumentModelPosition& APos);
  static TdxDocumentModelPosition EnsureTopLevelParagraph(TdxPieceTable& APieceTable,
                                                          const TdxDocumentModelPosition& APos);
  static TdxDocumentModelPosition SetNewPosition(TdxPieceTable& APieceTable, int32_t AParagraphIndex);

 protected:
  virtual void SubscribePageFormattingComplete() {}
  virtual void UnsubscribePageFormattingComplete() {}
  virtual void ProcessSelectionChanges(const TdxDocumentModelChangeActions&) {}
  virtual void ResetSpellCheckIntervals(const TdxDocumentModelChangeActions&) {}
  virtual void ResetPages() {}
  virtual void GeneratePages() {}

  TdxDocumentFormattingController& FormattingController() const { return FFormattingController; }
  TdxBackgroundFormatter& Formatter() const { return FFormatter; }

 private:
  TdxDocumentFormattingController& FFormattingController;  // not owned
  TdxBackgroundFormatter& FFormatter;                      // not owned
};

// The window-less server's form: no view to keep in step, and an update that leaves the layout
// alone changes nothing.
class TdxServerDocumentChangesHandler : public TdxDocumentChangesHandler {
 public:
  using TdxDocumentChangesHandler::TdxDocumentChangesHandler;
  TdxDocumentModelPosition NotifyDocumentChanged(TdxPieceTable& APieceTable,
                                                 TdxDocumentModelDeferredChanges& AChanges,
                                                 TdxDocumentLayoutResetType AResetType,
                                                 bool ASuppressControllerReset = false) override;
};

// The control's form: the view's pages are arranged again around the reset, and the spelling
// marks of the changed text are checked again.
class TdxControlDocumentChangesHandler : public TdxDocumentChangesHandler {
 public:
  TdxControlDocumentChangesHandler(TdxDocumentFormattingController& AFormattingController,
                                   TdxBackgroundFormatter& AFormatter, TdxRichEditView& AView)
      : TdxDocumentChangesHandler(AFormattingController, AFormatter), FView(AView) {}

 protected:
  void ResetSpellCheckIntervals(const TdxDocumentModelChangeActions& AActions) override;
  void ResetPages() override;
  void GeneratePages() override;

 private:
  TdxRichEditView& FView;  // not owned
};
