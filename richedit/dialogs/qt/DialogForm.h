#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/AlphaColor.h"
#include "platform/core/TextTable.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/model/utils/UIUnit.h"
#include "richedit/model/utils/UnitConverter.h"

class IdxRichEditControl;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TdxMeasurementSpinEdit;

inline QString ToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
inline String FromQString(const QString& AText) { return AText.toStdU16String(); }
// A resource text in the active language, as the forms show it.
inline QString ResourceText(const platform::ResourceString& AText) {
  return ToQString(platform::GetResourceString(AText));
}

// A model colour as the forms show it (opaque) and a chosen colour as the model stores it.
inline QColor DialogQColor(TdxAlphaColor AColor) {
  return QColor((AColor >> 16) & 0xFF, (AColor >> 8) & 0xFF, AColor & 0xFF);
}
inline TdxAlphaColor DialogAlphaColor(const QColor& AColor) {
  return 0xFF000000u | (static_cast<uint32_t>(AColor.red()) << 16) |
         (static_cast<uint32_t>(AColor.green()) << 8) | static_cast<uint32_t>(AColor.blue());
}

// The base of every dialog form: the controller it edits, the start-up sequence (controller,
// localized texts, the user's unit, the form's own set-up, the first update), the measurement
// edits in that unit and the checks that keep a dialog open on a bad value.
class QShowEvent;

// The width a form needs for its title to show whole in a window manager's title bar.
int dxDialogTitleWidth(const QWidget& AForm);

class TdxRichEditCustomDialogForm : public QDialog {
 public:
  explicit TdxRichEditCustomDialogForm(QWidget* AOwner);
  ~TdxRichEditCustomDialogForm() override;

  TdxFormController* Controller() const { return FController.get(); }
  IdxRichEditControl* Control() const { return FControl; }
  TdxRichEditDocumentUnit UnitType() const { return FUnitType; }
  const String& UnitTypeDescription() const { return FUnitTypeDescription; }
  const IdxDocumentModelUnitConverter& UnitConverter() const;
  QPushButton* OkButton() const { return FOkButton; }
  QPushButton* CancelButton() const { return FCancelButton; }

  // How a warning reaches the user: a message box unless replaced (tests record instead, as a
  // modal box would wait for a click).
  static std::function<void(QWidget* AParent, const QString& AText)>& WarningHandler();
  static void ShowWarning(QWidget* AParent, const String& AText);

 protected:
  // A window manager cuts a title wider than its window (a narrow form showed "Вставит…
  // Scrivora"): a form shows at least as wide as its title with the program's name the title bar
  // adds, and room for the bar's icon and buttons.
  void showEvent(QShowEvent* AEvent) override;
  // Runs the start-up: the controller must have been given (SetController) before. Lengths show in
  // the unit of AControl's editor (its measurement unit, Document as inches); AMeasurementUnit
  // counts only for a form without an editor.
  void Initialize(IdxRichEditControl* AControl, TdxRichEditDocumentUnit AMeasurementUnit);
  void SetController(std::unique_ptr<TdxFormController> AController);
  void ReplaceController(std::unique_ptr<TdxFormController> AController) {
    SetController(std::move(AController));
  }

  virtual void ApplyLocalization() = 0;
  virtual void InitializeForm() {}
  virtual void UpdateFormCore() {}
  // Controller to controls, with the controls' change handlers quiet meanwhile.
  void UpdateForm();
  bool IsUpdating() const { return FUpdateLock > 0; }

  // OK and Cancel at the bottom right; OK is the default button, Cancel answers Escape. The OK
  // click calls OnOk, which accepts when it returns true.
  void AddOkCancelButtons(QBoxLayout* ALayout);
  virtual bool OnOk() { return true; }

  // A label with its accelerator, focusing ABuddy.
  static QLabel* CreateLabel(QWidget* AParent, QWidget* ABuddy);

  void AddMeasurementEdit(TdxMeasurementSpinEdit* AEdit, const TdxMeasurementHelper& AHelper);
  const TdxMeasurementHelper* GetMeasurementEditHelper(const TdxMeasurementSpinEdit* AEdit) const;
  std::optional<int32_t> GetMeasurementValue(const TdxMeasurementSpinEdit* AEdit, bool ACorrectRange) const;
  void SetMeasurementValue(TdxMeasurementSpinEdit* AEdit, std::optional<int32_t> AValue);
  // An empty edit passes; otherwise a bad or out-of-range text warns, focuses the edit and fails.
  bool ValidateMeasurementEdit(TdxMeasurementSpinEdit* AEdit);
  // The whole-number check of Part of every count edit: warns and focuses on failure.
  bool ValidateSpinEditNumber(QLineEdit* AEdit, int32_t AMin, int32_t AMax);

  // A list under an edit: typing selects the equal entry or scrolls the first that begins with the
  // text to the top; Up, Down, Page Up and Page Down move through the list while the caret stays
  // in the edit; a click copies the entry into the edit. AOnChange runs after each of these.
  // Typed characters that AAccept refuses are dropped (keys without text, Backspace among them, pass).
  static void AcceptOnlyCharacters(QWidget* AEdit, std::function<bool(QChar)> AAccept);
  // What a count edit takes: no sign, no exponent.
  static bool IsCountCharacter(QChar AChar);
  // The whole number an edit holds; none for anything else.
  static std::optional<int32_t> CountOfEdit(const QLineEdit* AEdit);
  static void BindEditToList(QLineEdit* AEdit, QListWidget* AList, std::function<void()> AOnChange);

 private:
  class TUpdateLock;

  std::unique_ptr<TdxFormController> FController;
  IdxRichEditControl* FControl = nullptr;  // not owned
  TdxRichEditDocumentUnit FUnitType = TdxRichEditDocumentUnit::Inch;
  String FUnitTypeDescription;
  std::map<const TdxMeasurementSpinEdit*, TdxMeasurementHelper> FMeasurementEditors;
  int32_t FUpdateLock = 0;
  QPushButton* FOkButton = nullptr;
  QPushButton* FCancelButton = nullptr;
  // Lengths need a converter even for a form shown without a document (a handler's own form).
  mutable std::unique_ptr<TdxDocumentModelUnitTwipsConverter> FOwnConverter;
};
