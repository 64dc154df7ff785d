#include "platform/ui/qt/RibbonBackstageView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TdxRibbonBackstageView::TdxRibbonBackstageView(const TdxActionRunner& ARunner, QWidget* AParent)
    : QWidget(AParent), FRunner(ARunner) {
  setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* commandsPanel = new QFrame(this);
  commandsPanel->setObjectName(QStringLiteral("BackstageCommands"));
  commandsPanel->setStyleSheet(
      QStringLiteral("#BackstageCommands { background: #2b579a; } "
                     "#BackstageCommands QPushButton { color: white; text-align: left; "
                     "border: none; padding: 8px 16px; } "
                     "#BackstageCommands QPushButton:checked { background: #124078; } "
                     "#BackstageCommands QPushButton:disabled { color: #7f9cc6; }"));
  commandsPanel->setFixedWidth(180);
  FCommands = new QVBoxLayout(commandsPanel);
  FCommands->setContentsMargins(0, 12, 0, 12);
  FCommands->setSpacing(0);
  auto* back = new QPushButton(QStringLiteral("\u2190"), commandsPanel);
  connect(back, &QPushButton::clicked, this, [this] { HideView(); });
  FCommands->addWidget(back);
  FCommands->addStretch(1);
  layout->addWidget(commandsPanel);
  auto* right = new QVBoxLayout;
  right->setContentsMargins(24, 12, 24, 12);
  FCaptionPanel = new QLabel(this);
  QFont font = FCaptionPanel->font();
  font.setPointSizeF(font.pointSizeF() * 2);
  FCaptionPanel->setFont(font);
  right->addWidget(FCaptionPanel);
  FPages = new QStackedWidget(this);
  right->addWidget(FPages, 1);
  layout->addLayout(right, 1);
  hide();
}

QWidget& TdxRibbonBackstageView::AddTab(const QString& ACaption) {
  auto* button = new QPushButton(ACaption, this);
  button->setCheckable(true);
  FCommands->insertWidget(FCommands->count() - 1, button);
  auto* page = new QWidget(FPages);
  FPages->addWidget(page);
  const int index = static_cast<int>(FTabs.size());
  FTabs.push_back({button, page});
  connect(button, &QPushButton::clicked, this, [this, index] { SetActiveTab(index); });
  if (FActiveTab < 0) SetActiveTab(index);
  return *page;
}

QPushButton& TdxRibbonBackstageView::AddButton(TdxBasicAction& AAction) {
  auto* button = new QPushButton(this);
  dxBindActionToButton(*button, AAction, [this](TdxBasicAction& ARun) {
    HideView();
    FRunner(ARun);
  });
  FCommands->insertWidget(FCommands->count() - 1, button);
  return *button;
}

QPushButton& TdxRibbonBackstageView::AddPlainButton(const QString& ACaption, bool AEnabled,
                                                    const std::function<void()>& AOnClick) {
  auto* button = new QPushButton(ACaption, this);
  button->setEnabled(AEnabled);
  if (AOnClick) connect(button, &QPushButton::clicked, this, AOnClick);
  FCommands->insertWidget(FCommands->count() - 1, button);
  return *button;
}

void TdxRibbonBackstageView::AddGroupBreak() {
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  FCommands->insertWidget(FCommands->count() - 1, line);
}

QString TdxRibbonBackstageView::TabCaption(int AIndex) const { return TabButton(AIndex).text(); }

void TdxRibbonBackstageView::SetActiveTab(int AIndex) {
  if (AIndex < 0 || AIndex >= TabCount()) return;
  const bool changed = AIndex != FActiveTab;
  FActiveTab = AIndex;
  for (int i = 0; i < TabCount(); ++i) TabButton(i).setChecked(i == AIndex);
  FPages->setCurrentWidget(&TabPage(AIndex));
  FCaptionPanel->setText(TabCaption(AIndex).remove(QLatin1Char('&')));
  if (changed && OnTabChanged) OnTabChanged();
}

void TdxRibbonBackstageView::Popup() {
  // The window's focus widget, which it keeps while another window is active too.
  if (!isVisible()) {
    QWidget* focused = window()->focusWidget();
    FFocusBeforePopup = focused != nullptr && focused != this && !isAncestorOf(focused) ? focused : nullptr;
  }
  if (parentWidget() != nullptr) setGeometry(parentWidget()->rect());
  show();
  raise();
  setFocus();
  if (OnPopup) OnPopup();
}

void TdxRibbonBackstageView::HideView() {
  QWidget* focused = window()->focusWidget();
  const bool hadFocus = focused == this || isAncestorOf(focused);
  hide();
  // Hidden, the view's focus would pass to the next widget in the chain (a ribbon item).
  if (hadFocus && FFocusBeforePopup != nullptr && FFocusBeforePopup->isVisible())
    FFocusBeforePopup->setFocus();
}

void TdxRibbonBackstageView::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Escape) {
    HideView();
    return;
  }
  QWidget::keyPressEvent(AEvent);
}
