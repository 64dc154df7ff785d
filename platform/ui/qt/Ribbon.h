#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

#include "platform/ui/qt/ActionBinding.h"

class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

// A group of a ribbon tab: its items in columns (a large item fills a column, small ones stack
// three high) over its caption. Folded (when its tab is too narrow for it), the group is one large
// button with its caption, which drops the group's items down below it; running an item folds the
// drop-down away again.
class TdxRibbonGroup : public QFrame {
 public:
  TdxRibbonGroup(const QString& ACaption, const TdxActionRunner& ARunner, QWidget* AParent);

  QString Caption() const;
  QToolButton& AddLargeButton(TdxBasicAction& AAction);
  QToolButton& AddSmallButton(TdxBasicAction& AAction);
  // A button that opens a menu; fill the menu with AddMenuItem (and sub-menus with addMenu).
  QToolButton& AddDropDown(const QString& ACaption, bool ALarge);
  void AddMenuItem(QMenu& AMenu, TdxBasicAction& AAction);
  // Any other widget (a gallery, a combo box), as a small item.
  void AddWidget(QWidget& AWidget);
  // The buttons and drop-downs of the group in order.
  const std::vector<QToolButton*>& Items() const { return FItems; }

  bool Folded() const { return FFolded; }
  void SetFolded(bool AValue);
  // The button a folded group shows, and the drop-down it opens (a popup window holding the items).
  QToolButton& FoldedButton() const { return *FFoldedButton; }
  QWidget& DropDown() const { return *FDropDown; }
  void ShowDropDown();
  // The widths the group takes unfolded and folded, whichever it is now.
  int UnfoldedWidth() const;
  int FoldedWidth() const;
  int UnfoldedHeight() const;

 private:
  QToolButton& NewButton(bool ALarge);
  void Place(QWidget& AWidget, bool ALarge);
  int Chrome() const;

  TdxActionRunner FRunner;
  QVBoxLayout* FLayout;
  QWidget* FContent;  // the columns and the caption; in the drop-down while folded
  QToolButton* FFoldedButton;
  QFrame* FDropDown;
  bool FFolded = false;
  QLabel* FCaption;
  QHBoxLayout* FColumns;
  QVBoxLayout* FOpenColumn = nullptr;  // the column small items still fit in
  int FOpenColumnCount = 0;
  std::vector<QToolButton*> FItems;
};

// One page of the ribbon: its groups side by side at their full widths. When the page is too
// narrow for them all, groups fold from the right, each into one button, until the rest fit;
// captions are never squeezed.
class TdxRibbonTab : public QWidget {
 public:
  TdxRibbonTab(const QString& ACaption, const TdxActionRunner& ARunner, QWidget* AParent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  const QString& Caption() const { return FCaption; }
  bool IsVisibleTab() const { return FVisibleTab; }
  void SetVisibleTab(bool AValue) { FVisibleTab = AValue; }
  // A contextual tab's colour, worn by its header in the tab row; invalid for an ordinary tab.
  const QColor& ContextColor() const { return FContextColor; }
  TdxRibbonGroup& AddGroup(const QString& ACaption);
  const std::vector<TdxRibbonGroup*>& Groups() const { return FGroups; }
  TdxRibbonGroup* FindGroup(const QString& ACaption) const;
  // Folds and places the groups for the page's width (it runs on every resize by itself).
  void Arrange();

 protected:
  bool event(QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  friend class TdxRibbon;
  QString FCaption;
  QColor FContextColor;
  bool FVisibleTab = true;
  TdxActionRunner FRunner;
  std::vector<TdxRibbonGroup*> FGroups;
};

// The ribbon: the application button (it opens the backstage view), the quick-access toolbar,
// the tab row and the active tab's groups. A tab made hidden keeps its groups but has no place
// in the tab row, and may be shown again. Minimised, only the tab row shows.
class TdxRibbon : public QWidget {
 public:
  TdxRibbon(const TdxActionRunner& ARunner, QWidget* AParent);

  TdxRibbonTab& AddTab(const QString& ACaption, bool AVisible = true);
  const std::vector<TdxRibbonTab*>& Tabs() const { return FTabs; }
  TdxRibbonTab* FindTab(const QString& ACaption) const;
  // Shows or hides a tab of this ribbon after it is built (a contextual tab that the selection
  // calls for). The active tab stays active while shown; a hidden active tab gives way to the tab
  // the user was on before it where that one still shows, else to the tab shown before it, else
  // to the first one.
  void SetTabVisible(TdxRibbonTab& ATab, bool AVisible);
  // Marks a contextual tab: its header is tinted with AColor and carries a band of it on top.
  void SetTabContextColor(TdxRibbonTab& ATab, const QColor& AColor);
  // The active tab's index among all tabs (hidden ones count); -1 without tabs.
  int ActiveTab() const;
  void SetActiveTab(int AIndex);
  bool Minimized() const { return FMinimized; }
  void SetMinimized(bool AValue);

  QToolButton& ApplicationButton() const { return *FApplicationButton; }
  QToolButton& AddQuickAccessItem(TdxBasicAction& AAction);
  const std::vector<QToolButton*>& QuickAccessItems() const { return FQuickAccess; }
  std::function<void()> OnApplicationButtonClick;

 private:
  void RebuildTabBar();
  // The active tab became AIndex: the one it replaced is where a hidden tab returns to.
  void NoteActiveTab(int AIndex);

  TdxActionRunner FRunner;
  QToolButton* FApplicationButton;
  QHBoxLayout* FQuickAccessLayout;
  QTabBar* FTabBar;
  QStackedWidget* FPages;
  std::vector<TdxRibbonTab*> FTabs;
  std::vector<int> FTabBarToTab;  // tab-bar position -> index in FTabs
  std::vector<QToolButton*> FQuickAccess;
  bool FMinimized = false;
  int FNotedTab = -1;   // the active tab as last noted
  int FReturnTab = -1;  // the one active before it
};
