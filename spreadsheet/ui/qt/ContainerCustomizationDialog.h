#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Geometry.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TdxGPBrush;
class TdxSpreadSheetContainer;
class TdxSpreadSheetCustomTextBox;
class TdxSpreadSheetGradientStopsEdit;
class TdxSpreadSheetPictureContainer;
class TdxSpreadSheetShapeContainer;

// Formats one object of a sheet: size, rotation, scale and crop; how it moves with the cells;
// the fill and line of shapes; the text and text box of text boxes and comments. Nothing reaches
// the object before OK, which writes everything (the aspect lock included) as one undo step.
class TdxSpreadSheetContainerCustomizationDialogForm : public QDialog {
 public:
  enum TPage : int32_t { pgSize, pgProperties, pgFill, pgLine, pgText, pgTextBox };

  TdxSpreadSheetContainerCustomizationDialogForm(TdxSpreadSheetContainer& AContainer, QWidget* AOwner);

  TdxSpreadSheetContainer& Container() const { return FContainer; }
  // -1: the Text page when the object has a text box, else the first page.
  void SelectPage(int32_t APage);
  // The pages shown, in order.
  std::vector<TPage> Pages() const;
  TPage ActivePage() const;
  // Writes the controls into the object as one undo step.
  void Save();

  QSpinBox& seHeight() const { return *FHeight; }
  QSpinBox& seWidth() const { return *FWidth; }
  QDoubleSpinBox& seRotation() const { return *FRotation; }
  QSpinBox& seScaleHeight() const { return *FScaleHeight; }
  QSpinBox& seScaleWidth() const { return *FScaleWidth; }
  QCheckBox& cbLockAspectRatio() const { return *FLockAspect; }
  QCheckBox& cbRelativeToPictureSize() const { return *FRelative; }
  QSpinBox& seCrop(int32_t ASide) const {
    return *FCrop[static_cast<size_t>(ASide)];
  }  // left, top, right, bottom
  QPushButton& btnReset() const { return *FReset; }
  QLabel& lbSizeAndRotate() const { return *FSizeLabel; }
  QLabel& lclOriginalSize() const { return *FOriginalSize; }
  QRadioButton& rbPosition(int32_t AIndex) const {
    return *FPosition[static_cast<size_t>(AIndex)];
  }  // absolute, one, two
  QRadioButton& rbFill(int32_t AStyle) const {
    return *FFill[static_cast<size_t>(AStyle)];
  }  // no, solid, gradient, texture
  QRadioButton& rbLine(int32_t AStyle) const {
    return *FLine[static_cast<size_t>(AStyle)];
  }  // no, solid, gradient
  TdxSpreadSheetGradientStopsEdit& GradientFillStops() const { return *FFillStops; }
  TdxSpreadSheetGradientStopsEdit& GradientLineStops() const { return *FLineStops; }
  QPushButton& btnGradientFillAddStop() const { return *FFillAdd; }
  QPushButton& btnGradientFillRemoveStop() const { return *FFillRemove; }
  QPlainTextEdit& meText() const { return *FText; }
  QPushButton& btnTextFont() const { return *FTextFont; }
  QPushButton& btnTextureFillLoad() const { return *FTextureLoad; }
  QPushButton& btnTextureFillSave() const { return *FTextureSave; }
  // The text's font as the dialog will write it.
  const QFont& TextFont() const { return FFont; }
  QCheckBox& cbTextBoxWordWrap() const { return *FWordWrap; }
  QCheckBox& cbTextBoxAutoSize() const { return *FAutoSize; }
  QWidget& LineTypeGroup() const { return *FLineTypes; }

  // The colour of a colour button (ARGB); the colour dialog sets it, and so may a test.
  static uint32_t ButtonColor(const QPushButton& AButton);
  static void SetButtonColor(QPushButton& AButton, uint32_t AColor);

 private:
  TdxSpreadSheetShapeContainer* Shape() const;
  TdxSpreadSheetPictureContainer* Picture() const;
  TdxSpreadSheetCustomTextBox* TextBox() const;
  void BuildSizePage();
  void BuildPropertiesPage();
  QWidget* BuildBrushPage(bool ALine);
  void BuildTextPages();
  void Load();
  void LoadBrush(const TdxGPBrush& ABrush, bool ALine);
  void SaveBrush(TdxGPBrush& ABrush, bool ALine);
  void UpdateFillGroups();
  void UpdateTextureSave();
  void LoadTexture();
  void SaveTexture();
  void UpdateLineGroups();
  TRect CropMargins() const;
  void HeightChanged();
  void WidthChanged();
  void ScaleChanged(bool AHeight);
  void CropChanged(bool AHorizontal);
  void LockAspectClicked();
  void RelativeClicked();
  void Reset();
  TSize ImageSize() const;

  TdxSpreadSheetContainer& FContainer;
  QTabWidget* FTabs;
  std::vector<std::pair<TPage, QWidget*>> FPages;
  QSpinBox* FHeight = nullptr;
  QSpinBox* FWidth = nullptr;
  QDoubleSpinBox* FRotation = nullptr;
  QSpinBox* FScaleHeight = nullptr;
  QSpinBox* FScaleWidth = nullptr;
  QCheckBox* FLockAspect = nullptr;
  QCheckBox* FRelative = nullptr;
  QSpinBox* FCrop[4] = {};
  QPushButton* FReset = nullptr;
  QLabel* FSizeLabel = nullptr;
  QLabel* FOriginalSize = nullptr;
  QRadioButton* FPosition[3] = {};
  QRadioButton* FFill[4] = {};
  QRadioButton* FLine[3] = {};
  QWidget* FLineTypes = nullptr;
  QWidget* FFillGroups[4] = {};  // solid, gradient, texture (index by style; 0 unused)
  QWidget* FLineGroups[3] = {};
  QWidget* FLineStyleRow = nullptr;
  QComboBox* FFillDirection = nullptr;
  QComboBox* FLineDirection = nullptr;
  QComboBox* FLineStyle = nullptr;
  QDoubleSpinBox* FLineWidth = nullptr;
  QPushButton* FFillColor = nullptr;
  QPushButton* FLineColor = nullptr;
  QPushButton* FFillStopColor = nullptr;
  QPushButton* FLineStopColor = nullptr;
  QPushButton* FFillAdd = nullptr;
  QPushButton* FFillRemove = nullptr;
  QPushButton* FLineAdd = nullptr;
  QPushButton* FLineRemove = nullptr;
  TdxSpreadSheetGradientStopsEdit* FFillStops = nullptr;
  TdxSpreadSheetGradientStopsEdit* FLineStops = nullptr;
  QLabel* FTexturePreview = nullptr;
  QPushButton* FTextureLoad = nullptr;
  QPushButton* FTextureSave = nullptr;
  std::vector<uint8_t> FTexture;
  QPlainTextEdit* FText = nullptr;
  QPushButton* FTextFont = nullptr;
  QFont FFont;
  bool FFontChanged = false;
  QComboBox* FHorzAlign = nullptr;
  QComboBox* FVertAlign = nullptr;
  QSpinBox* FPadding[4] = {};
  QCheckBox* FAutoSize = nullptr;
  QCheckBox* FWordWrap = nullptr;

  int32_t FRefHeight = 0, FRefWidth = 0;
  int32_t FScaleNumerator = 1, FScaleDenominator = 1;
  TRect FPrevCropMargins{0, 0, 0, 0};
  bool FLockChangeSize = false;
  int32_t FSizeDepth = 0;
};

// Shows the dialog on APage (-1: its default page); true when the user confirmed.
bool ShowContainerCustomizationDialog(TdxSpreadSheetContainer& AContainer, int32_t APage, QWidget* AOwner);

// The dialogs the object dialog opens, replaceable for tests: the font chooser (false on
// cancel; AFont comes in as the current font and goes out as the chosen one), and the file
// choosers of a texture to load and of the file to save one to (an empty answer is a cancel;
// AFilter is the toolkit's filter, ASuffix the suffix a saved file gets).
std::function<bool(QFont& AFont, QWidget* AParent)>& dxSpreadSheetContainerFontDialog();
std::function<QString(QWidget* AParent, const QString& AFilter)>& dxSpreadSheetContainerOpenPictureDialog();
std::function<QString(QWidget* AParent, const QString& AFilter, const QString& ASuffix)>&
dxSpreadSheetContainerSavePictureDialog();
