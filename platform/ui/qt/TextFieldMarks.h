#pragma once

// The mark a text field (or a window, for all its fields) carries for the spell checker that
// follows the focus: a field whose text is no prose (a font's name, a bookmark's name) is neither
// checked as it is typed nor corrected. A dynamic property, so that the forms that set it need
// nothing of the spell checker. (A field of free text that must keep its case as typed says so
// with the input method hint Qt::ImhNoAutoUppercase, which auto-correct honours.)

#include <QVariant>
#include <QWidget>

namespace platform {

inline constexpr char kSpellCheckingDisabledMark[] = "spellCheckingDisabled";

inline void MarkNotSpellChecked(QWidget& AWidget) { AWidget.setProperty(kSpellCheckingDisabledMark, true); }

// Whether AWidget or a widget it sits in is marked.
inline bool IsMarkedNotSpellChecked(const QWidget* AWidget) {
  for (const QWidget* widget = AWidget; widget != nullptr; widget = widget->parentWidget())
    if (widget->property(kSpellCheckingDisabledMark).toBool()) return true;
  return false;
}

}  // namespace platform
