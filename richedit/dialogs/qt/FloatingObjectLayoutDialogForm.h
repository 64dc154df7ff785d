/*
 * Declares a dialog whose widgets mirror the fields of a controller, plus the function that
 * registers it as the layout form handler. The protected overrides set the captions, prepare the
 * lists and handlers, load the controller's values and handle OK. The private methods carry single
 * user actions to the controller and refresh the widgets that depend on them. The public accessors
 * expose some of the widgets so that calling code can drive or inspect the form.
 */
#pragma once

#include <array>
#include <functional>

#include "richedit/dialogs/FloatingObjectLayoutFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

// Forward declarations are enough because the members are pointers.
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TdxMeasurementSpinEdit;

// "Layout": the position, text wrapping and size of a floating object or inline picture on three
// tabs. OK checks the enabled edits, then writes the changes in one undo step.
class TdxFloatingObjectLayoutDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxFloatingObjectLayoutDialogForm(QWidget* AOwner,
                                    TdxFloatingInlineObjectLayoutOptionsFormControllerParameters& AParameters,
                                    TdxRichEditDocumentUnit AUnit);
  // Hides the base method to return the concrete type. The cast is unchecked and holds because the
  // constructor sets a controller of exactly this class.
  TdxFloatingObjectLayoutOptionsFormController* Controller() const {
    return static_cast<TdxFloatingObjectLayoutOptionsFormController*>(
        TdxRichEditCustomDialogForm::Controller());
  }
  // The returned widgets belong to the form and are valid only as long as it lives.
  QTabWidget* Tabs() const { return FTabs; }
  QWidget* PositionPage() const { return FPositionPage; }
  // AIndex must be 0 to 5 and is not checked. The order is that of FloatingObjectLayoutPresets.
  QToolButton* PresetButton(size_t AIndex) const { return FPresets[AIndex]; }
  QRadioButton* HorizontalAbsoluteButton() const { return FHorizontalAbsolute; }
  QComboBox* HorizontalAbsoluteReference() const { return FHorizontalRightOf; }
  TdxMeasurementSpinEdit* HorizontalPositionEdit() const { return FHorizontalPosition; }
  TdxMeasurementSpinEdit* HeightEdit() const { return FHeight; }
  TdxMeasurementSpinEdit* WidthEdit() const { return FWidth; }
  TdxMeasurementSpinEdit* RotationEdit() const { return FRotation; }
  QCheckBox* LockAspectRatioBox() const { return FLockAspectRatio; }
  TdxMeasurementSpinEdit* TopEdit() const { return FTop; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  void RefreshPresets();
  void EnableHorizontal();
  void EnableVertical();
  void PresetClick(size_t AIndex);
  void HorizontalRadioClick();
  void VerticalRadioClick();
  void HorizontalPositionChanged();
  void VerticalPositionChanged();
  void HeightChanged();
  void WidthChanged();
  void RotationChanged();
  void ResetClick();

  // Plain pointers without initializers: the constructor assigns them, and Qt's parent-child
  // ownership deletes the widgets with the form.
  QTabWidget* FTabs;
  QWidget* FPositionPage;
  QWidget* FWrappingPage;
  QWidget* FSizePage;
  // Position
  QLabel* FHorizontalLabel;
  QWidget* FHorizontalGroup;
  QRadioButton* FHorizontalAlignmentItem;
  QComboBox* FHorizontalAlignment;
  QLabel* FHorizontalTypeLabel;
  QComboBox* FHorizontalType;
  QRadioButton* FHorizontalAbsolute;
  TdxMeasurementSpinEdit* FHorizontalPosition;
  QLabel* FHorizontalRightOfLabel;
  // Edits the same controller field as FHorizontalType, but for an absolute position.
  QComboBox* FHorizontalRightOf;
  QLabel* FVerticalLabel;
  QRadioButton* FVerticalAlignmentItem;
  QComboBox* FVerticalAlignment;
  QLabel* FVerticalTypeLabel;
  QComboBox* FVerticalType;
  QRadioButton* FVerticalAbsolute;
  TdxMeasurementSpinEdit* FVerticalPosition;
  QLabel* FVerticalBelowLabel;
  // Has one entry more than FVerticalType: Paragraph.
  QComboBox* FVerticalBelow;
  QLabel* FOptionsLabel;
  QCheckBox* FLock;
  // Text wrapping
  QLabel* FWrappingStyleLabel;
  // Parallel to FloatingObjectLayoutPresets, index by index.
  std::array<QToolButton*, 6> FPresets{};
  QLabel* FWrapTextLabel;
  // Indexed by the numeric value of TdxFloatingObjectTextWrapSide.
  std::array<QRadioButton*, 4> FSides{};
  QLabel* FDistanceLabel;
  TdxMeasurementSpinEdit* FTop;
  TdxMeasurementSpinEdit* FBottom;
  TdxMeasurementSpinEdit* FLeft;
  TdxMeasurementSpinEdit* FRight;
  QLabel* FTopLabel;
  QLabel* FBottomLabel;
  QLabel* FLeftLabel;
  QLabel* FRightLabel;
  // Size
  QLabel* FHeightGroupLabel;
  QLabel* FHeightLabel;
  TdxMeasurementSpinEdit* FHeight;
  QLabel* FWidthGroupLabel;
  QLabel* FWidthLabel;
  TdxMeasurementSpinEdit* FWidth;
  QLabel* FRotateLabel;
  QLabel* FRotationLabel;
  TdxMeasurementSpinEdit* FRotation;
  QLabel* FScaleLabel;
  QCheckBox* FLockAspectRatio;
  QLabel* FOriginalSizeLabel;
  // Read-only text made of a caption and the measured value, rebuilt on each form update.
  QLabel* FOriginalHeight;
  QLabel* FOriginalWidth;
  QPushButton* FReset;
};

// Replaces any handler installed before. AUnit is copied into the handler, so whatever it captures
// must stay valid for as long as the handler is installed.
void RegisterFloatingObjectLayoutForm(std::function<TdxRichEditDocumentUnit()> AUnit);
