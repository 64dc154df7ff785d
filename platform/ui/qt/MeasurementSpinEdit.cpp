#include "platform/ui/qt/MeasurementSpinEdit.h"

#include <QLineEdit>

TdxMeasurementSpinEdit::TdxMeasurementSpinEdit(QWidget* AParent) : QAbstractSpinBox(AParent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setKeyboardTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (!FUpdating && OnTextChanged) OnTextChanged();
  });
}

QString TdxMeasurementSpinEdit::Text() const { return lineEdit()->text(); }

void TdxMeasurementSpinEdit::SetText(const QString& AText) {
  FUpdating = true;
  lineEdit()->setText(AText);
  FUpdating = false;
}

void TdxMeasurementSpinEdit::stepBy(int ASteps) {
  if (!OnIncrement) return;
  const QString text = OnIncrement(Text(), ASteps);
  if (text == Text()) return;
  SetText(text);
  if (OnTextChanged) OnTextChanged();
}
