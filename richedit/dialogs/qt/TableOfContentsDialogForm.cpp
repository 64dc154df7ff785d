/*
 * Lets the user set the page numbers, links and level count of a table of contents, with a live
 * preview. The controller holds the state: UpdateFormCore copies it into the widgets, signal
 * handlers write user changes back, and the preview reads it again at each paint. Handlers ignore
 * signals raised while the form is updating. OK passes the values on through ApplyChanges.
 */
#include "richedit/dialogs/qt/TableOfContentsDialogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/qt/DialogForms.h"

namespace {

// The entries of a table of contents as the settings would make it: each level indented a
// step further, the page number after the text or at a right tab with a dotted leader.
class TdxTocPreview : public QWidget {
 public:
  // Keeps a reference, not a copy, so a repaint shows the controller's current settings; the
  // controller has to outlive the painting.
  TdxTocPreview(QWidget* AParent, const TdxTableOfContentsFormController& AController)
      : QWidget(AParent), FController(AController) {
    setMinimumSize(220, 160);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height() + 4;
    // 221 twips a level and 20 pixels before the first, at 96 dpi.
    const auto indent = [](int32_t ALevel) { return 20 + (ALevel - 1) * 221 * 96 / 1440; };
    // The right tab stands 50 pixels in from the edge: at the minimum width of 220, right-aligned
    // numbers end at 170.
    const int tab = width() - 50;
    int y = 8 + metrics.ascent();
    for (const TdxTocPreviewEntry& entry : FController.PreviewEntries()) {
      if (y > height()) break;
      const QString text = ToQString(entry.Text);
      // With integer division level 1 starts at 20, level 2 at 20 + 14 = 34 and level 3 at 20 + 29
      // = 49.
      const int x = indent(entry.Level);
      painter.drawText(x, y, text);
      if (entry.PageNumber) {
        const QString number = QString::number(*entry.PageNumber);
        if (entry.RightAligned) {
          const int numberX = tab - metrics.horizontalAdvance(number);
          const int dotsStart = x + metrics.horizontalAdvance(text) + 4;
          // At least one pixel, or a dot without width would keep the loop from ending.
          const int dot = std::max(metrics.horizontalAdvance(QLatin1Char('.')), 1);
          for (int dx = dotsStart; dx + dot < numberX - 2; dx += dot)
            painter.drawText(dx, y, QStringLiteral("."));
          painter.drawText(numberX, y, number);
        } else {
          painter.drawText(x + metrics.horizontalAdvance(text + QLatin1Char(' ')), y, number);
        }
      }
      y += line;
    }
  }

 private:
  const TdxTableOfContentsFormController& FController;
};

}  // namespace

TdxRichEditTableOfContentsForm::TdxRichEditTableOfContentsForm(
    QWidget* AOwner, const TdxTOCFormControllerParameters& AParameters, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  // The controller comes first because the preview binds to it below. The widgets must all exist
  // before Initialize, as the overrides use them.
  SetController(std::make_unique<TdxTableOfContentsFormController>(AParameters));
  auto* root = new QVBoxLayout(this);
  FPreviewLabel = new QLabel(this);
  root->addWidget(FPreviewLabel);
  FPreview = new TdxTocPreview(this, *Controller());
  root->addWidget(FPreview, 1);
  FShowPageNumbers = new QCheckBox(this);
  FRightAlign = new QCheckBox(this);
  FHyperlinks = new QCheckBox(this);
  for (QCheckBox* box : {FShowPageNumbers, FRightAlign, FHyperlinks}) root->addWidget(box);
  auto* levels = new QHBoxLayout();
  root->addLayout(levels);
  FLevels = new QSpinBox(this);
  FLevels->setRange(1, 9);
  FLevelsLabel = CreateLabel(this, FLevels);
  levels->addWidget(FLevelsLabel);
  levels->addWidget(FLevels);
  levels->addStretch(1);
  AddOkCancelButtons(root);
  Initialize(AParameters.Control, AUnit);
}

void TdxRichEditTableOfContentsForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditTableOfContentsForm));
  FPreviewLabel->setText(ResourceText(sdxRichEditTableOfContentsPrintPreview));
  FShowPageNumbers->setText(ResourceText(sdxRichEditTableOfContentsShowPageNumbers));
  FRightAlign->setText(ResourceText(sdxRichEditTableOfContentsRightAlignPageNumbers));
  FHyperlinks->setText(ResourceText(sdxRichEditTableOfContentsUseHyperlinks));
  FLevelsLabel->setText(ResourceText(sdxRichEditTableOfContentsEditShowLevels));
}

void TdxRichEditTableOfContentsForm::InitializeForm() {
  // toggled also fires when code calls setChecked, hence the IsUpdating test. Turning numbers off
  // only disables the alignment box; its value stays in the controller.
  connect(FShowPageNumbers, &QCheckBox::toggled, this, [this](bool AOn) {
    if (IsUpdating()) return;
    Controller()->ShowPageNumbers = AOn;
    FRightAlign->setEnabled(AOn);
    FPreview->update();
  });
  connect(FRightAlign, &QCheckBox::toggled, this, [this](bool AOn) {
    if (IsUpdating()) return;
    Controller()->RightAlignPageNumbers = AOn;
    FPreview->update();
  });
  connect(FHyperlinks, &QCheckBox::toggled, this, [this](bool AOn) {
    if (!IsUpdating()) Controller()->UseHyperlinks = AOn;
  });
  connect(FLevels, &QSpinBox::valueChanged, this, [this](int AValue) {
    if (IsUpdating()) return;
    Controller()->ShowLevels = AValue;
    FPreview->update();
  });
}

void TdxRichEditTableOfContentsForm::UpdateFormCore() {
  const TdxTableOfContentsFormController& controller = *Controller();
  FShowPageNumbers->setChecked(controller.ShowPageNumbers);
  FRightAlign->setChecked(controller.RightAlignPageNumbers);
  // Set here too, because the handler returns early during an update.
  FRightAlign->setEnabled(controller.ShowPageNumbers);
  FHyperlinks->setChecked(controller.UseHyperlinks);
  // Levels taken from outline switches of their own (0) show as 1 until the user picks a count.
  FLevels->setValue(std::clamp(controller.ShowLevels, 1, 9));
  FPreview->update();
}

// Needs no check of its own, since the spin box keeps the levels within 1 to 9.
bool TdxRichEditTableOfContentsForm::OnOk() {
  Controller()->ApplyChanges();
  return true;
}

void RegisterTableOfContentsForm(std::function<TdxRichEditDocumentUnit()> AUnit) {
  // The unit is asked for at each showing, so a later change is picked up; an empty function gives
  // Document. A control that is not a QWidget leaves the form without an owner. The form lives on
  // the stack, so the runner must be done with it on return.
  TableOfContentsFormHandler() = [AUnit](TdxTOCFormControllerParameters& AParameters) {
    TdxRichEditTableOfContentsForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters,
                                        AUnit ? AUnit() : TdxRichEditDocumentUnit::Document);
    TdxRichEditDialogForms::Runner()(form);
  };
}
