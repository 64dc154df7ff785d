#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <set>
#include <vector>

// Keys and focus walks shared by the forms' keyboard tests.

// The widget that has the keyboard focus for the form: a compound widget's focus proxy chain ends
// at the widget that takes the keys.
inline QWidget* FocusTarget(QWidget* AWidget) {
  while (AWidget != nullptr && AWidget->focusProxy() != nullptr) AWidget = AWidget->focusProxy();
  return AWidget;
}

inline void Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, static_cast<Qt::Key>(AKey), AModifiers);
  QApplication::processEvents();
}

inline void Type(const QString& AText) {
  for (const QChar c : AText) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  QApplication::processEvents();
}

// The controls Tab should visit: enabled, shown, taking Tab focus; of a group of exclusive radio
// buttons only the checked one (arrows move inside the group).
inline std::set<QWidget*> TabStops(QWidget& AForm) {
  std::set<QWidget*> result;
  for (QWidget* widget : AForm.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&AForm) || !widget->isEnabled()) continue;
    if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() != nullptr) continue;
    // Inner parts of a compound control (a spin edit's line edit) follow their owner.
    if (qobject_cast<QLineEdit*>(widget) && widget->parentWidget() &&
        widget->parentWidget()->inherits("QAbstractSpinBox"))
      continue;
    if (auto* radio = qobject_cast<QRadioButton*>(widget);
        radio && radio->autoExclusive() && !radio->isChecked())
      continue;
    result.insert(widget);
  }
  return result;
}

inline QWidget* FocusedControl() {
  QWidget* focus = QApplication::focusWidget();
  if (focus && qobject_cast<QLineEdit*>(focus) && focus->parentWidget() &&
      focus->parentWidget()->inherits("QAbstractSpinBox"))
    return focus->parentWidget();
  return focus;
}

// The focus order by Tab (or Shift+Tab) from the first control until it comes round again.
inline std::vector<QWidget*> FocusCycle(bool ABackwards) {
  std::vector<QWidget*> cycle;
  QWidget* first = FocusedControl();
  cycle.push_back(first);
  for (int i = 0; i < 100; ++i) {
    Key(ABackwards ? Qt::Key_Backtab : Qt::Key_Tab, ABackwards ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* focus = FocusedControl();
    if (focus == first) return cycle;
    cycle.push_back(focus);
  }
  ADD_FAILURE() << "Tab does not come round";
  return cycle;
}
