/*
 * Turns menu descriptions into a live QMenu and sends clicks back as integer tags. A fill starts
 * with Clear and adds a sub-menu before its entries, because AddSubMenu returns the handle those
 * entries name as their Parent. A triggered action hands its tag to OnItemClick, which the content
 * menu's constructor ties to ExecuteMenuCommand through the command runner.
 */
#include "richedit/control/qt/ContentPopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include "richedit/control/UserCommandRunner.h"

namespace {

QString MenuCaptionToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}

// A caption with "&" accelerators keeps them; the toolkit reads the same marker.
QIcon DrawPopupMenuImage(int32_t AIndex) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Each group of commands has a colour of its own; the index picks the mark inside it.
  const QColor colour = QColor::fromHsv((AIndex * 47) % 360, 160, 190);
  painter.setPen(QPen(colour.darker(150), 1));
  painter.setBrush(colour);
  painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  painter.setPen(QPen(Qt::white, 1.5));
  // Hue and mark both follow from the index: 9 gives hue 423 % 360 = 63 and mark 1, the circle.
  const int32_t mark = AIndex % 4;
  if (mark == 0) painter.drawLine(QPointF(4, 8), QPointF(12, 8));
  if (mark == 1) painter.drawEllipse(QPointF(8, 8), 3, 3);
  if (mark == 2) {
    painter.drawLine(QPointF(4, 5), QPointF(12, 5));
    painter.drawLine(QPointF(4, 11), QPointF(12, 11));
  }
  if (mark == 3) painter.drawRect(QRectF(5, 5, 6, 6));
  // Drawing has to be finished before the pixmap is copied into the icon.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

const std::vector<QIcon>& PopupMenuImages() {
  // Built on the first call, which must come after the application object exists, since pixmaps
  // need it.
  static const std::vector<QIcon> images = [] {
    std::vector<QIcon> result;
    for (int32_t i = 0; i < TdxRichEditPopupMenuImagesManager::ImageCount; ++i)
      result.push_back(DrawPopupMenuImage(i));
    return result;
  }();
  return images;
}

// FMenu is owned here but is also a Qt child of AParent, so the adapter must be destroyed before
// that widget deletes its children.
TdxQtPopupMenuAdapter::TdxQtPopupMenuAdapter(QWidget* AParent) : FMenu(std::make_unique<QMenu>(AParent)) {}

TdxQtPopupMenuAdapter::~TdxQtPopupMenuAdapter() = default;

// A handle is a position in FSubMenus; a value outside the list means the root menu.
QMenu* TdxQtPopupMenuAdapter::MenuOf(int32_t AHandle) const {
  if (AHandle < 0 || AHandle >= static_cast<int32_t>(FSubMenus.size())) return FMenu.get();
  return FSubMenus[static_cast<size_t>(AHandle)];
}

void TdxQtPopupMenuAdapter::Clear() {
  FMenu->clear();  // deletes the sub-menus it made
  // Handles start again at 0, so none from an earlier fill may be reused.
  FSubMenus.clear();
}

int32_t TdxQtPopupMenuAdapter::AddItem(const TItem& AItem) {
  QAction* action = MenuOf(AItem.Parent)->addAction(MenuCaptionToQString(AItem.Caption));
  action->setEnabled(AItem.Enabled);
  if (AItem.ImageIndex >= 0 && AItem.ImageIndex < static_cast<int32_t>(PopupMenuImages().size()))
    action->setIcon(PopupMenuImages()[static_cast<size_t>(AItem.ImageIndex)]);
  if (AItem.CheckItem) {
    action->setCheckable(true);
    action->setChecked(AItem.Checked);
  }
  // Copied, because the action outlives this call and AItem need not.
  const int32_t tag = AItem.Tag;
  QObject::connect(action, &QAction::triggered, action, [this, tag] {
    if (OnItemClick) OnItemClick(tag);
  });
  return IdxPopupMenuAdapter::TopLevel;
}

int32_t TdxQtPopupMenuAdapter::AddSubMenu(const TItem& AItem) {
  QMenu* menu = MenuOf(AItem.Parent)->addMenu(MenuCaptionToQString(AItem.Caption));
  menu->setEnabled(AItem.Enabled);
  if (AItem.ImageIndex >= 0 && AItem.ImageIndex < static_cast<int32_t>(PopupMenuImages().size()))
    menu->setIcon(PopupMenuImages()[static_cast<size_t>(AItem.ImageIndex)]);
  FSubMenus.push_back(menu);
  return static_cast<int32_t>(FSubMenus.size()) - 1;
}

void TdxQtPopupMenuAdapter::AddSeparator(int32_t AParent) { MenuOf(AParent)->addSeparator(); }

bool TdxQtPopupMenuAdapter::Popup(const TPoint& AScreenPoint) {
  // A menu of nothing but separators shows nothing.
  bool any = false;
  for (QAction* action : FMenu->actions()) any = any || !action->isSeparator();
  if (!any) return false;
  // popup returns while the menu is still open, so true means shown, not that a command was
  // chosen.
  FMenu->popup(QPoint(AScreenPoint.X, AScreenPoint.Y));
  return true;
}

TdxRichEditQtContentPopupMenu::TdxRichEditQtContentPopupMenu(QWidget* AWidget, IdxRichEditControl* AControl)
    : FAdapter(AWidget), FContent(AControl, &FAdapter) {
  // The click arrives after the menu closed, on the UI thread; the command runs then, in the
  // menu's own event, through the editor's runner.
  FAdapter.OnItemClick = [this, AControl](int32_t ATag) {
    dxRunUserCommand(AControl, [&] { FContent.ExecuteMenuCommand(ATag); });
  };
}

TdxRichEditQtContentPopupMenu::~TdxRichEditQtContentPopupMenu() = default;
