#include "richedit/control/qt/RichEditControlPrintAction.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

#include "richedit/control/qt/ActionTexts.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

TdxCommandClass PrintingClass(TdxRichEditCommandId AId, const platform::ResourceString& ACaption,
                              const platform::ResourceString& AHint, const char16_t* AImage) {
  TdxCommandClass result;
  result.Id = AId;
  result.GetMenuCaption = [&ACaption] { return platform::GetResourceString(ACaption); };
  result.GetDescription = [&AHint] { return platform::GetResourceString(AHint); };
  result.ImageName = AImage;
  return result;
}

}  // namespace

TdxCustomRichEditControlPrintingAction::TdxCustomRichEditControlPrintingAction(
    TdxRichEditCommandId ACommandId, QObject* AOwner)
    : TdxRichEditControlAction(ACommandId, AOwner) {}

void TdxCustomRichEditControlPrintingAction::ExecuteTarget(QObject* ATarget) {
  if (auto* control = dynamic_cast<TdxCustomRichEditControl*>(ATarget)) SetControl(control);
  TdxCustomRichEditControl* control = Control();
  if (control == nullptr || !control->isEnabled() || control->DocumentModel() == nullptr) return;
  Execute(*control);
}

void TdxCustomRichEditControlPrintingAction::UpdateStateCore() {
  BeginUpdate();
  setEnabled(Control()->isEnabled() && Control()->DocumentModel() != nullptr);
  setChecked(false);
  EndUpdate();
}

TdxRichEditControlShowPrintForm::TdxRichEditControlShowPrintForm(QObject* AOwner)
    : TdxCustomRichEditControlPrintingAction(TdxRichEditCommandId::Print, AOwner) {
  FCommandClass = PrintingClass(TdxRichEditCommandId::Print, sdxRichEditCommandPrintMenuCaption,
                                sdxRichEditCommandPrintDescription, u"Print\\PrintDialog.png");
  RefreshTexts();
}

void TdxRichEditControlShowPrintForm::Execute(TdxCustomRichEditControl& AControl) {
  // Text still being typed belongs to the document that is printed.
  AControl.FlushPendingTextInput();
  QPrinter printer(QPrinter::HighResolution);
  if (!ShowPrintDialog(AControl, printer)) return;
  PrintDocument(*AControl.DocumentModel(), printer);
}

bool TdxRichEditControlShowPrintForm::ShowPrintDialog(TdxCustomRichEditControl& AControl,
                                                      QPrinter& APrinter) {
  QPrintDialog dialog(&APrinter, &AControl);
  return dialog.exec() == QDialog::Accepted;
}

TdxRichEditControlShowPrintPreviewForm::TdxRichEditControlShowPrintPreviewForm(QObject* AOwner)
    : TdxCustomRichEditControlPrintingAction(TdxRichEditCommandId::PrintPreview, AOwner) {
  FCommandClass = PrintingClass(TdxRichEditCommandId::PrintPreview, sdxRichEditCommandPrintPreviewMenuCaption,
                                sdxRichEditCommandPrintPreviewDescription, u"Print\\Preview.png");
  RefreshTexts();
}

QPrintPreviewWidget* TdxRichEditControlShowPrintPreviewForm::CreatePreviewWidget(
    TdxCustomRichEditControl& AControl, QWidget* AParent) {
  auto* preview = new QPrintPreviewWidget(AParent);
  QPointer<TdxCustomRichEditControl> control(&AControl);
  QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview, [control](QPrinter* APrinter) {
    if (control && control->DocumentModel() != nullptr && APrinter != nullptr)
      PrintDocument(*control->DocumentModel(), *APrinter);
  });
  return preview;
}

void TdxRichEditControlShowPrintPreviewForm::Execute(TdxCustomRichEditControl& AControl) {
  AControl.FlushPendingTextInput();
  QDialog dialog(&AControl);
  dialog.setWindowTitle(text().remove(QLatin1Char('&')));
  auto* layout = new QVBoxLayout(&dialog);
  QPrintPreviewWidget* preview = CreatePreviewWidget(AControl, &dialog);
  layout->addWidget(preview);
  dialog.resize(800, 900);
  ShowPreview(AControl, *preview);
}

void TdxRichEditControlShowPrintPreviewForm::ShowPreview(TdxCustomRichEditControl&,
                                                         QPrintPreviewWidget& APreview) {
  if (auto* dialog = qobject_cast<QDialog*>(APreview.parentWidget())) dialog->exec();
}
