#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <functional>

// A spin edit whose text is a number with a unit suffix ("1.5\"", "12 pt"); what a step and a
// check do with the text is the owner's (the dialogs convert between units), so the edit only
// keeps the text and asks. Typing is free: the owner validates when the dialog closes.
class TdxMeasurementSpinEdit : public QAbstractSpinBox {
 public:
  explicit TdxMeasurementSpinEdit(QWidget* AParent = nullptr);

  QString Text() const;
  // Sets the text without raising OnTextChanged.
  void SetText(const QString& AText);

  // The text after pressing up (ASteps > 0) or down; unset leaves the text as it is.
  std::function<QString(const QString& AText, int ASteps)> OnIncrement;
  // Raised when the user changed the text.
  std::function<void()> OnTextChanged;

  void stepBy(int ASteps) override;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
  void fixup(QString&) const override {}

 private:
  bool FUpdating = false;
};
