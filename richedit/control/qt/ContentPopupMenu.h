#pragma once

// The editor's context menu on the toolkit: a QMenu filled by the headless content menu, with
// our own 16 by 16 images.

#include <QIcon>
#include <QObject>
#include <memory>
#include <vector>

#include "richedit/control/RichEditPopupMenu.h"

class QMenu;
class QWidget;

// The menu's image strip: one 16 by 16 picture per command of the images manager's table, drawn
// here once for the process.
const std::vector<QIcon>& PopupMenuImages();

class TdxQtPopupMenuAdapter : public IdxPopupMenuAdapter {
 public:
  // AParent: the widget the menu belongs to (not owned).
  explicit TdxQtPopupMenuAdapter(QWidget* AParent);
  ~TdxQtPopupMenuAdapter() override;

  // The click of an item, with its tag.
  std::function<void(int32_t ATag)> OnItemClick;
  QMenu* Menu() const { return FMenu.get(); }

  void Clear() override;
  int32_t AddItem(const TItem& AItem) override;
  int32_t AddSubMenu(const TItem& AItem) override;
  void AddSeparator(int32_t AParent) override;
  bool Popup(const TPoint& AScreenPoint) override;

 private:
  QMenu* MenuOf(int32_t AHandle) const;

  std::unique_ptr<QMenu> FMenu;
  std::vector<QMenu*> FSubMenus;  // owned by FMenu
};

// The control's content menu: made on the first request and kept.
class TdxRichEditQtContentPopupMenu {
 public:
  // AWidget shows the menu; AControl is the control the commands run on (both not owned).
  TdxRichEditQtContentPopupMenu(QWidget* AWidget, IdxRichEditControl* AControl);
  ~TdxRichEditQtContentPopupMenu();

  TdxQtPopupMenuAdapter& Adapter() { return FAdapter; }
  TdxRichEditContentPopupMenu& Content() { return FContent; }
  bool Popup(const TPoint& AScreenPoint) { return FContent.Popup(AScreenPoint); }

 private:
  TdxQtPopupMenuAdapter FAdapter;
  TdxRichEditContentPopupMenu FContent;
};
