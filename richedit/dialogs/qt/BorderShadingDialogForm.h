#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "richedit/dialogs/BorderShadingFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QListWidget;
class QTabWidget;
class QToolButton;
class TdxBorderLineWeightComboBox;
class TdxColorEdit;
class TdxDocumentModel;
class TdxDocumentModelUnitConverter;

// The preview of the borders dialog: the fill, the six lines (a mixed line in silver, 10 pixels)
// and grey bars where the text of the cells would be. It only paints.
class TdxBorderShadingPreview : public QWidget {
 public:
  TdxBorderShadingPreview(QWidget* AParent, const TdxBorderShadingUserControlHelper& AHelper);
  bool DrawColumns = false;
  bool DrawParagraph = false;
  TdxAlphaColor FillColor = 0;
  // The model-to-pixel scale of line widths (twips per pixel at 96 dpi: 15).
  static int LinePixels(const TdxBorderInfo& ABorder);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  const TdxBorderShadingUserControlHelper& FHelper;
};

// "Borders and Shading": presets, style, colour and width of the current line, six side buttons,
// a preview and the fill colour of the selected cells; OK applies in one undo step.
class TdxRichEditBorderShadingDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditBorderShadingDialogForm(QWidget* AOwner,
                                     const TdxBorderShadingFormControllerParameters& AParameters,
                                     TdxRichEditDocumentUnit AUnit);
  ~TdxRichEditBorderShadingDialogForm() override;

  TdxBorderShadingFormController* Controller() const {
    return static_cast<TdxBorderShadingFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  TdxBorderShadingUserControlHelper& UserControlHelper() { return FHelper; }
  QToolButton* PresetButton(TdxSetMode AMode) const { return FPresets[static_cast<size_t>(AMode)]; }
  QToolButton* SideButton(TdxTableCellBorderLine ALine) const { return FSides[static_cast<size_t>(ALine)]; }
  QListWidget* StyleList() const { return FStyles; }
  TdxColorEdit* LineColorEdit() const { return FLineColor; }
  TdxBorderLineWeightComboBox* WidthCombo() const { return FWidth; }
  TdxColorEdit* ShadingColorEdit() const { return FShadingColor; }
  TdxBorderShadingPreview* Preview() const { return FPreview; }
  QTabWidget* Tabs() const { return FTabs; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  bool OnOk() override;

 private:
  const TdxDocumentModelUnitConverter& ModelConverter() const;
  void MakeCurrent(const TdxBorderInfo& ABorder);
  void StyleChosen();
  void LineColorChanged();
  void WidthChanged();
  void SyncButtons();
  void FillStyleList();

  TdxBorderShadingUserControlHelper FHelper;
  TdxBorderInfo FBorder;  // the current style, colour and width
  QTabWidget* FTabs;
  std::array<QToolButton*, 5> FPresets{};
  std::array<QLabel*, 5> FPresetLabels{};
  QLabel* FStyleLabel;
  QListWidget* FStyles;
  QLabel* FLineColorLabel;
  TdxColorEdit* FLineColor;
  QLabel* FWidthLabel;
  TdxBorderLineWeightComboBox* FWidth;
  QLabel* FPreviewLabel;
  QLabel* FPreviewText;
  TdxBorderShadingPreview* FPreview;
  std::array<QToolButton*, 6> FSides{};
  QLabel* FShadingLabel;
  TdxColorEdit* FShadingColor;
  std::unique_ptr<TdxDocumentModel> FScratchDocument;  // lengths without a document
  bool FSyncing = false;
};
