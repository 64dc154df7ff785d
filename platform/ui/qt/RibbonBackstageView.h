#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/qt/ActionBinding.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The backstage view the application button opens over the window: a column of tab buttons
// and command buttons on the left, the active tab's sheet on the right. Its caption panel moves
// with the active tab.
class TdxRibbonBackstageView : public QWidget {
 public:
  TdxRibbonBackstageView(const TdxActionRunner& ARunner, QWidget* AParent);

  // A tab sheet; its page is the widget to fill.
  QWidget& AddTab(const QString& ACaption);
  // A command button bound to AAction; running it hides the view.
  QPushButton& AddButton(TdxBasicAction& AAction);
  // A plain button; AEnabled false for the disabled blank one.
  QPushButton& AddPlainButton(const QString& ACaption, bool AEnabled, const std::function<void()>& AOnClick);
  void AddGroupBreak();

  int TabCount() const { return static_cast<int>(FTabs.size()); }
  int ActiveTab() const { return FActiveTab; }
  void SetActiveTab(int AIndex);
  QWidget& TabPage(int AIndex) const { return *FTabs[static_cast<size_t>(AIndex)].Page; }
  QPushButton& TabButton(int AIndex) const { return *FTabs[static_cast<size_t>(AIndex)].Button; }
  QString TabCaption(int AIndex) const;
  const QLabel& CaptionPanel() const { return *FCaptionPanel; }

  // Shows the view over the window with the keyboard; hiding it gives the keyboard back to the
  // widget that had it before (the document, so that typing goes on where it was).
  void Popup();
  void HideView();
  bool IsShown() const { return isVisible(); }

  std::function<void()> OnPopup;
  std::function<void()> OnTabChanged;

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  struct TTab {
    QPushButton* Button;
    QWidget* Page;
  };

  TdxActionRunner FRunner;
  QVBoxLayout* FCommands;
  QStackedWidget* FPages;
  QLabel* FCaptionPanel;
  std::vector<TTab> FTabs;
  int FActiveTab = -1;
  QPointer<QWidget> FFocusBeforePopup;  // not owned
};
