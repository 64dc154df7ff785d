#include "platform/ui/qt/Ribbon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kSmallItemsPerColumn = 3;

// The tab row: a contextual tab's header (its colour in the tab's data) is tinted with its
// colour and wears a band of it along its top, as the ribbon's contextual tabs do.
class TdxRibbonTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  void paintEvent(QPaintEvent* AEvent) override {
    QTabBar::paintEvent(AEvent);
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
      const QVariant data = tabData(i);
      if (!data.canConvert<QColor>()) continue;
      QColor color = data.value<QColor>();
      if (!color.isValid()) continue;
      const QRect bounds = tabRect(i);
      painter.fillRect(bounds.adjusted(0, 0, 0, -1), QColor(color.red(), color.green(), color.blue(), 60));
      painter.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), 4), color);
    }
  }
};

}  // namespace

TdxRibbonGroup::TdxRibbonGroup(const QString& ACaption, const TdxActionRunner& ARunner, QWidget* AParent)
    : QFrame(AParent), FRunner(ARunner) {
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 2, 3, 1);
  layout->setSpacing(1);
  FColumns = new QHBoxLayout;
  FColumns->setSpacing(2);
  layout->addLayout(FColumns, 1);
  FCaption = new QLabel(ACaption, this);
  FCaption->setAlignment(Qt::AlignCenter);
  layout->addWidget(FCaption);
}

QString TdxRibbonGroup::Caption() const { return FCaption->text(); }

QToolButton& TdxRibbonGroup::NewButton(bool ALarge) {
  auto* button = new QToolButton(this);
  button->setAutoRaise(true);
  button->setToolButtonStyle(ALarge ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
  if (ALarge) button->setIconSize(QSize(32, 32));
  button->setSizePolicy(QSizePolicy::Preferred, ALarge ? QSizePolicy::Expanding : QSizePolicy::Preferred);
  FItems.push_back(button);
  return *button;
}

void TdxRibbonGroup::Place(QWidget& AWidget, bool ALarge) {
  if (ALarge) {
    FColumns->addWidget(&AWidget);
    FOpenColumn = nullptr;
    return;
  }
  if (FOpenColumn == nullptr || FOpenColumnCount == kSmallItemsPerColumn) {
    FOpenColumn = new QVBoxLayout;
    FOpenColumn->setSpacing(0);
    FOpenColumn->setAlignment(Qt::AlignTop);
    FColumns->addLayout(FOpenColumn);
    FOpenColumnCount = 0;
  }
  FOpenColumn->addWidget(&AWidget);
  ++FOpenColumnCount;
}

QToolButton& TdxRibbonGroup::AddLargeButton(TdxBasicAction& AAction) {
  QToolButton& button = NewButton(true);
  dxBindActionToButton(button, AAction, FRunner);
  Place(button, true);
  return button;
}

QToolButton& TdxRibbonGroup::AddSmallButton(TdxBasicAction& AAction) {
  QToolButton& button = NewButton(false);
  dxBindActionToButton(button, AAction, FRunner);
  Place(button, false);
  return button;
}

QToolButton& TdxRibbonGroup::AddDropDown(const QString& ACaption, bool ALarge) {
  QToolButton& button = NewButton(ALarge);
  button.setText(ACaption);
  button.setPopupMode(QToolButton::InstantPopup);
  button.setMenu(new QMenu(&button));
  Place(button, ALarge);
  return button;
}

void TdxRibbonGroup::AddMenuItem(QMenu& AMenu, TdxBasicAction& AAction) {
  dxBindActionToMenuItem(*AMenu.addAction(QString()), AAction, FRunner);
}

void TdxRibbonGroup::AddWidget(QWidget& AWidget) {
  AWidget.setParent(this);
  Place(AWidget, false);
}

TdxRibbonTab::TdxRibbonTab(const QString& ACaption, const TdxActionRunner& ARunner, QWidget* AParent)
    : QWidget(AParent), FCaption(ACaption), FRunner(ARunner) {
  FLayout = new QHBoxLayout(this);
  FLayout->setContentsMargins(2, 2, 2, 2);
  FLayout->setSpacing(3);
  FLayout->addStretch(1);
}

TdxRibbonGroup& TdxRibbonTab::AddGroup(const QString& ACaption) {
  auto* group = new TdxRibbonGroup(ACaption, FRunner, this);
  FLayout->insertWidget(FLayout->count() - 1, group);
  FGroups.push_back(group);
  return *group;
}

TdxRibbonGroup* TdxRibbonTab::FindGroup(const QString& ACaption) const {
  for (TdxRibbonGroup* group : FGroups)
    if (group->Caption() == ACaption) return group;
  return nullptr;
}

TdxRibbon::TdxRibbon(const TdxActionRunner& ARunner, QWidget* AParent) : QWidget(AParent), FRunner(ARunner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(2, 1, 2, 1);
  FApplicationButton = new QToolButton(this);
  FApplicationButton->setAutoRaise(false);
  connect(FApplicationButton, &QToolButton::clicked, this, [this] {
    if (OnApplicationButtonClick) OnApplicationButtonClick();
  });
  FQuickAccessLayout = new QHBoxLayout;
  FQuickAccessLayout->setSpacing(0);
  FTabBar = new TdxRibbonTabBar(this);
  FTabBar->setDrawBase(false);
  FTabBar->setExpanding(false);
  top->addWidget(FApplicationButton);
  top->addLayout(FQuickAccessLayout);
  top->addSpacing(8);
  top->addWidget(FTabBar, 1);
  layout->addLayout(top);
  FPages = new QStackedWidget(this);
  FPages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(FPages);
  connect(FTabBar, &QTabBar::currentChanged, this, [this](int APosition) {
    if (APosition >= 0 && APosition < static_cast<int>(FTabBarToTab.size()))
      FPages->setCurrentWidget(FTabs[static_cast<size_t>(FTabBarToTab[static_cast<size_t>(APosition)])]);
  });
  // A double click on a tab folds the ribbon away or back.
  connect(FTabBar, &QTabBar::tabBarDoubleClicked, this, [this] { SetMinimized(!FMinimized); });
}

TdxRibbonTab& TdxRibbon::AddTab(const QString& ACaption, bool AVisible) {
  auto* tab = new TdxRibbonTab(ACaption, FRunner, FPages);
  tab->SetVisibleTab(AVisible);
  FPages->addWidget(tab);
  FTabs.push_back(tab);
  RebuildTabBar();
  return *tab;
}

void TdxRibbon::RebuildTabBar() {
  const int active = ActiveTab();
  const QSignalBlocker blocker(FTabBar);
  while (FTabBar->count() > 0) FTabBar->removeTab(0);
  FTabBarToTab.clear();
  for (size_t i = 0; i < FTabs.size(); ++i) {
    if (!FTabs[i]->IsVisibleTab()) continue;
    const int position = FTabBar->addTab(FTabs[i]->Caption());
    if (FTabs[i]->ContextColor().isValid()) FTabBar->setTabData(position, FTabs[i]->ContextColor());
    FTabBarToTab.push_back(static_cast<int>(i));
  }
  SetActiveTab(active);
}

void TdxRibbon::SetTabVisible(TdxRibbonTab& ATab, bool AVisible) {
  const auto it = std::find(FTabs.begin(), FTabs.end(), &ATab);
  if (it == FTabs.end() || ATab.IsVisibleTab() == AVisible) return;
  int active = ActiveTab();
  // The tab the user was on goes: the nearest shown tab before it takes its place.
  if (!AVisible && active == static_cast<int>(it - FTabs.begin()))
    for (active = active - 1; active >= 0 && !FTabs[static_cast<size_t>(active)]->IsVisibleTab();) --active;
  ATab.SetVisibleTab(AVisible);
  RebuildTabBar();
  if (active >= 0) SetActiveTab(active);
}

void TdxRibbon::SetTabContextColor(TdxRibbonTab& ATab, const QColor& AColor) {
  ATab.FContextColor = AColor;
  RebuildTabBar();
}

TdxRibbonTab* TdxRibbon::FindTab(const QString& ACaption) const {
  for (TdxRibbonTab* tab : FTabs)
    if (tab->Caption() == ACaption) return tab;
  return nullptr;
}

int TdxRibbon::ActiveTab() const {
  for (size_t i = 0; i < FTabs.size(); ++i)
    if (FPages->currentWidget() == FTabs[i]) return static_cast<int>(i);
  return -1;
}

void TdxRibbon::SetActiveTab(int AIndex) {
  // A hidden tab cannot be chosen: the first shown one stands in for it.
  for (size_t position = 0; position < FTabBarToTab.size(); ++position) {
    if (FTabBarToTab[position] != AIndex) continue;
    FTabBar->setCurrentIndex(static_cast<int>(position));
    FPages->setCurrentWidget(FTabs[static_cast<size_t>(AIndex)]);
    return;
  }
  if (!FTabBarToTab.empty()) {
    FTabBar->setCurrentIndex(0);
    FPages->setCurrentWidget(FTabs[static_cast<size_t>(FTabBarToTab.front())]);
  }
}

void TdxRibbon::SetMinimized(bool AValue) {
  FMinimized = AValue;
  FPages->setVisible(!AValue);
}

QToolButton& TdxRibbon::AddQuickAccessItem(TdxBasicAction& AAction) {
  auto* button = new QToolButton(this);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  dxBindActionToButton(*button, AAction, FRunner);
  // Without a glyph the item shows its caption.
  if (button->icon().isNull()) button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FQuickAccessLayout->addWidget(button);
  FQuickAccess.push_back(button);
  return *button;
}
