#pragma once

#include <QIcon>
#include <QToolButton>
#include <map>
#include <vector>

class QAction;
class QMenu;
class TdxRichEditControl;

// The Borders drop-down of the table tools: the border toggles of the selected cells (All
// Borders first; the one entry whose borders are exactly the selection's is ticked, none when no
// entry matches), then the pen they draw with in three menus, Line Style, Line Weight and Pen
// Color, each item running its pen command on the document's table border repository (the
// pen's entry ticked). The items follow the control's state each time the menu opens.
class TVellumoBorderGallery : public QToolButton {
 public:
  TVellumoBorderGallery(TdxRichEditControl& AControl, QWidget* AParent);

  QMenu& Menu() const { return *FMenu; }
  // In menu order: All Borders, No Border, Outside, Inside, Inside Horizontal, Inside Vertical,
  // Top, Bottom, Left, Right.
  const std::vector<QAction*>& BorderActions() const { return FBorderActions; }
  QMenu& StyleMenu() const { return *FStyleMenu; }
  QMenu& WeightMenu() const { return *FWeightMenu; }
  QMenu& ColorMenu() const { return *FColorMenu; }
  // The items' states as the control's commands report them now.
  void UpdateItems();

 private:
  void ShowChecked(QAction& AAction, bool AChecked);

  TdxRichEditControl& FControl;
  QMenu* FMenu;
  QMenu* FStyleMenu;
  QMenu* FWeightMenu;
  QMenu* FColorMenu;
  std::vector<QAction*> FBorderActions;
  std::map<QAction*, QIcon> FPlainIcons;  // the pen entries' samples, unticked
};
