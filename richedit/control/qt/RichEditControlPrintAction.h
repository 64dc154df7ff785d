#pragma once

#include <QPointer>

#include "richedit/control/qt/RichEditControlAction.h"

class QPrinter;
class QPrintPreviewWidget;
class QWidget;

// The print and print-preview actions: they run no editor command but the print link
// (richedit/view/qt/DocumentPrinting.h) over the bound control's document, and are enabled
// while a control is bound and enabled.
class TdxCustomRichEditControlPrintingAction : public TdxRichEditControlAction {
 public:
  TdxCustomRichEditControlPrintingAction(TdxRichEditCommandId ACommandId, QObject* AOwner);

  void ExecuteTarget(QObject* ATarget) override;
  const TdxCommandClass* GetCommandClass() const override { return &FCommandClass; }

 protected:
  void UpdateStateCore() override;
  // The printing proper, over a bound control.
  virtual void Execute(TdxCustomRichEditControl& AControl) = 0;

  TdxCommandClass FCommandClass;
};

// Asks for a printer, copies and pages, then prints the document through the print link.
class TdxRichEditControlShowPrintForm : public TdxCustomRichEditControlPrintingAction {
 public:
  explicit TdxRichEditControlShowPrintForm(QObject* AOwner = nullptr);

 protected:
  void Execute(TdxCustomRichEditControl& AControl) override;
  // The print dialog over APrinter; false when cancelled. Tests replace it.
  virtual bool ShowPrintDialog(TdxCustomRichEditControl& AControl, QPrinter& APrinter);
};

// Shows the printed pages in a preview window before printing.
class TdxRichEditControlShowPrintPreviewForm : public TdxCustomRichEditControlPrintingAction {
 public:
  explicit TdxRichEditControlShowPrintPreviewForm(QObject* AOwner = nullptr);

  // A preview of the control's document: a QPrintPreviewWidget whose pages the print link
  // paints, owned by AParent. The widget keeps a pointer to the control and shows nothing once
  // the control is gone.
  static QPrintPreviewWidget* CreatePreviewWidget(TdxCustomRichEditControl& AControl, QWidget* AParent);

 protected:
  void Execute(TdxCustomRichEditControl& AControl) override;
  // Shows the preview modally; tests replace it.
  virtual void ShowPreview(TdxCustomRichEditControl& AControl, QPrintPreviewWidget& APreview);
};
