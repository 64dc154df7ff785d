#include "platform/ui/qt/RibbonStatusBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace {

const char* const kIndicatorProperty = "dxIndicatorOn";

}  // namespace

TdxStatusBarKeyboardStatePanel::TdxStatusBarKeyboardStatePanel(QWidget* AParent) : QWidget(AParent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QLabel*& label : FLabels) {
    label = new QLabel(this);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 6);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  Refresh();
  if (QApplication::instance() != nullptr) QApplication::instance()->installEventFilter(this);
}

TdxStatusBarKeyboardStatePanel::~TdxStatusBarKeyboardStatePanel() {
  if (QApplication::instance() != nullptr) QApplication::instance()->removeEventFilter(this);
}

void TdxStatusBarKeyboardStatePanel::SetStates(bool ACapsLock, bool ANumLock, bool AScrollLock,
                                               bool AOverwrite) {
  FCapsLock = ACapsLock;
  FNumLock = ANumLock;
  FScrollLock = AScrollLock;
  FOverwrite = AOverwrite;
  Refresh();
}

QStringList TdxStatusBarKeyboardStatePanel::Texts() const {
  QStringList texts;
  for (const QLabel* label : FLabels) texts << label->text();
  return texts;
}

void TdxStatusBarKeyboardStatePanel::Refresh() {
  FLabels[0]->setText(FCapsLock ? QStringLiteral("CAPS") : QString());
  FLabels[1]->setText(FNumLock ? QStringLiteral("NUM") : QString());
  FLabels[2]->setText(FScrollLock ? QStringLiteral("SCRL") : QString());
  FLabels[3]->setText(FOverwrite ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

bool TdxStatusBarKeyboardStatePanel::eventFilter(QObject* AObject, QEvent* AEvent) {
  // One key press reaches several objects on its way: only its window's counts.
  if (AEvent->type() == QEvent::KeyPress && AObject->isWindowType()) {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (!key->isAutoRepeat()) {
      switch (key->key()) {
        case Qt::Key_CapsLock:
          FCapsLock = !FCapsLock;
          break;
        case Qt::Key_NumLock:
          FNumLock = !FNumLock;
          break;
        case Qt::Key_ScrollLock:
          FScrollLock = !FScrollLock;
          break;
        case Qt::Key_Insert:
          if (key->modifiers() == Qt::NoModifier) FOverwrite = !FOverwrite;
          break;
        default:
          return false;
      }
      Refresh();
    }
  }
  return false;
}

TdxRibbonStatusBar::TdxRibbonStatusBar(QWidget* AParent) : QStatusBar(AParent) { setSizeGripEnabled(true); }

QLabel& TdxRibbonStatusBar::AddTextPanel(int AMinimumWidth) {
  auto* label = new QLabel(this);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(AMinimumWidth);
  addWidget(label);
  return *label;
}

QLabel& TdxRibbonStatusBar::AddStateIndicatorPanel() {
  auto* indicator = new QLabel(this);
  indicator->setFixedSize(14, 14);
  SetIndicatorState(*indicator, false);
  addWidget(indicator);
  return *indicator;
}

void TdxRibbonStatusBar::SetIndicatorState(QLabel& AIndicator, bool AOn) {
  AIndicator.setProperty(kIndicatorProperty, AOn);
  AIndicator.setStyleSheet(AOn ? QStringLiteral("QLabel { background: #e00000; border-radius: 7px; }")
                               : QString());
}

bool TdxRibbonStatusBar::IndicatorState(const QLabel& AIndicator) {
  return AIndicator.property(kIndicatorProperty).toBool();
}

void TdxRibbonStatusBar::AddToolbarPanel(QWidget& AToolbar, bool AStretch) {
  if (AStretch)
    addWidget(&AToolbar, 1);
  else
    addPermanentWidget(&AToolbar);
}

TdxStatusBarKeyboardStatePanel& TdxRibbonStatusBar::AddKeyboardStatePanel() {
  auto* panel = new TdxStatusBarKeyboardStatePanel(this);
  addPermanentWidget(panel);
  return *panel;
}
