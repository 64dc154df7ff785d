#include "platform/ui/qt/Ribbon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kSmallItemsPerColumn = 3;
constexpr int kTabMargin = 2;
constexpr int kGroupSpacing = 3;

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
    : QFrame(AParent) {
  // An item run from the drop-down closes it first, as a menu closes when an entry is chosen.
  FRunner = [this, ARunner](TdxBasicAction& AAction) {
    if (FDropDown->isVisible()) FDropDown->hide();
    if (ARunner) ARunner(AAction);
  };
  setFrameShape(QFrame::StyledPanel);
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(3, 2, 3, 1);
  FLayout->setSpacing(0);
  FContent = new QWidget(this);
  auto* content = new QVBoxLayout(FContent);
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(1);
  FColumns = new QHBoxLayout;
  FColumns->setSpacing(2);
  content->addLayout(FColumns, 1);
  FCaption = new QLabel(ACaption, FContent);
  FCaption->setAlignment(Qt::AlignCenter);
  content->addWidget(FCaption);
  FLayout->addWidget(FContent);

  FFoldedButton = new QToolButton(this);
  FFoldedButton->setAutoRaise(true);
  FFoldedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FFoldedButton->setIconSize(QSize(32, 32));
  FFoldedButton->setText(QString(ACaption).replace(QLatin1Char('&'), QStringLiteral("&&")));
  FFoldedButton->setToolTip(ACaption);
  FFoldedButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  FFoldedButton->hide();
  FLayout->addWidget(FFoldedButton);
  connect(FFoldedButton, &QToolButton::clicked, this, &TdxRibbonGroup::ShowDropDown);

  FDropDown = new QFrame(this, Qt::Popup);
  FDropDown->setFrameShape(QFrame::StyledPanel);
  auto* dropDown = new QVBoxLayout(FDropDown);
  dropDown->setContentsMargins(3, 2, 3, 1);
}

void TdxRibbonGroup::SetFolded(bool AValue) {
  if (AValue == FFolded) return;
  FFolded = AValue;
  FDropDown->hide();
  if (AValue) {
    FLayout->removeWidget(FContent);
    FContent->setParent(FDropDown);
    FDropDown->layout()->addWidget(FContent);
    // The group's first picture stands for it, as the large one of a folded group does.
    QIcon icon;
    for (QToolButton* item : FItems)
      if (!item->icon().isNull()) {
        icon = item->icon();
        break;
      }
    FFoldedButton->setIcon(icon);
    FFoldedButton->show();
  } else {
    FDropDown->layout()->removeWidget(FContent);
    FContent->setParent(this);
    FLayout->insertWidget(0, FContent);
    FFoldedButton->hide();
  }
  FContent->show();
}

void TdxRibbonGroup::ShowDropDown() {
  if (!FFolded) return;
  FDropDown->adjustSize();
  QPoint at = FFoldedButton->mapToGlobal(QPoint(0, FFoldedButton->height()));
  // Kept on the screen: a group folded at the window's right edge drops down to the left.
  if (const QScreen* screen = FFoldedButton->screen()) {
    const QRect room = screen->availableGeometry();
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - FDropDown->width())));
  }
  FDropDown->move(at);
  FDropDown->show();
}

int TdxRibbonGroup::Chrome() const {
  const QMargins margins = FLayout->contentsMargins();
  return margins.left() + margins.right() + 2 * frameWidth();
}

int TdxRibbonGroup::UnfoldedWidth() const { return FContent->sizeHint().width() + Chrome(); }

int TdxRibbonGroup::FoldedWidth() const { return FFoldedButton->sizeHint().width() + Chrome(); }

int TdxRibbonGroup::UnfoldedHeight() const {
  const QMargins margins = FLayout->contentsMargins();
  return FContent->sizeHint().height() + margins.top() + margins.bottom() + 2 * frameWidth();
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
  auto* menu = new QMenu(&button);
  button.setMenu(menu);
  // An entry chosen in the menu, or in any menu below it, closes the group's drop-down too, the
  // entries a program adds itself included.
  connect(menu, &QMenu::triggered, this, [this] {
    if (FDropDown->isVisible()) FDropDown->hide();
  });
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
    : QWidget(AParent), FCaption(ACaption), FRunner(ARunner) {}

TdxRibbonGroup& TdxRibbonTab::AddGroup(const QString& ACaption) {
  auto* group = new TdxRibbonGroup(ACaption, FRunner, this);
  if (isVisible()) group->show();
  FGroups.push_back(group);
  updateGeometry();
  Arrange();
  return *group;
}

QSize TdxRibbonTab::sizeHint() const {
  int width = 2 * kTabMargin, height = 0, shown = 0;
  for (const TdxRibbonGroup* group : FGroups) {
    if (group->isHidden()) continue;
    width += group->UnfoldedWidth();
    height = std::max(height, group->UnfoldedHeight());
    ++shown;
  }
  return {width + kGroupSpacing * std::max(0, shown - 1), height + 2 * kTabMargin};
}

// As narrow as the window likes: groups fold rather than hold the window wide.
QSize TdxRibbonTab::minimumSizeHint() const { return {0, sizeHint().height()}; }

void TdxRibbonTab::Arrange() {
  std::vector<TdxRibbonGroup*> shown;
  for (TdxRibbonGroup* group : FGroups)
    if (!group->isHidden()) shown.push_back(group);
  std::vector<bool> folded(shown.size(), false);
  int total = sizeHint().width();
  for (size_t i = shown.size(); i-- > 0 && total > width();) {
    // A group no wider than its folded button stays as it is: folding it gains nothing.
    const int gain = shown[i]->UnfoldedWidth() - shown[i]->FoldedWidth();
    if (gain <= 0) continue;
    total -= gain;
    folded[i] = true;
  }
  int x = kTabMargin;
  const int height = std::max(0, this->height() - 2 * kTabMargin);
  for (size_t i = 0; i < shown.size(); ++i) {
    shown[i]->SetFolded(folded[i]);
    const int groupWidth = folded[i] ? shown[i]->FoldedWidth() : shown[i]->UnfoldedWidth();
    shown[i]->setGeometry(x, kTabMargin, groupWidth, height);
    x += groupWidth + kGroupSpacing;
  }
}

bool TdxRibbonTab::event(QEvent* AEvent) {
  // A group whose items changed (one shown or hidden, a caption longer) asks for room again.
  if (AEvent->type() == QEvent::LayoutRequest) {
    updateGeometry();
    Arrange();
  }
  return QWidget::event(AEvent);
}

void TdxRibbonTab::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  Arrange();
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
    if (APosition < 0 || APosition >= static_cast<int>(FTabBarToTab.size())) return;
    const int tab = FTabBarToTab[static_cast<size_t>(APosition)];
    FPages->setCurrentWidget(FTabs[static_cast<size_t>(tab)]);
    NoteActiveTab(tab);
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
  const int index = static_cast<int>(it - FTabs.begin());
  // The tab the user is on goes (a contextual tab whose selection moved on): back to the tab they
  // came from, where it still shows; else the nearest shown tab before it takes its place.
  if (!AVisible && active == index) {
    if (FReturnTab >= 0 && FReturnTab != index && FTabs[static_cast<size_t>(FReturnTab)]->IsVisibleTab()) {
      active = FReturnTab;
    } else {
      for (active = active - 1; active >= 0 && !FTabs[static_cast<size_t>(active)]->IsVisibleTab();) --active;
    }
  }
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
    NoteActiveTab(AIndex);
    return;
  }
  if (!FTabBarToTab.empty()) {
    FTabBar->setCurrentIndex(0);
    FPages->setCurrentWidget(FTabs[static_cast<size_t>(FTabBarToTab.front())]);
    NoteActiveTab(FTabBarToTab.front());
  }
}

void TdxRibbon::NoteActiveTab(int AIndex) {
  if (AIndex == FNotedTab) return;
  FReturnTab = FNotedTab;
  FNotedTab = AIndex;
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
