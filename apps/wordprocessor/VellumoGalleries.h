#pragma once

#include <QMenu>
#include <QToolButton>
#include <functional>
#include <vector>

#include "richedit/control/qt/RichEditControlGalleryAction.h"

class QAction;
class QComboBox;
class TdxRichEditControlSingleValueAction;
class TdxRichEditControlStringValueAction;
class TdxRichEditFontNameComboBox;

// A ribbon gallery over a gallery action (paper size, page margins, quick styles): a drop-down
// button whose menu lists the action's items (caption, description as the hint, picture), the
// item standing for the document's state checked; a picked item is applied through the action.
// The button owns the gallery's groups, which the action fills (at once, or at its idle updates
// for the style galleries).
class TVellumoGalleryButton : public QToolButton {
 public:
  TVellumoGalleryButton(TdxRichEditControlCustomGalleryAction& AAction, const QString& ACaption,
                        QWidget* AParent);
  TdxRichEditControlCustomGalleryAction& Action() const { return FAction; }
  // The menu made again from the gallery's items, as it is before it opens; its items in order.
  const std::vector<QAction*>& RebuildMenu();
  const std::vector<QAction*>& MenuItems() const { return FItems; }
  // What the menu shows below the gallery's items, after a separator (the dialog that sets a
  // value of one's own), added each time the menu is made.
  void SetFooter(std::function<void(QMenu&)> AFill) { FFooter = std::move(AFill); }

 private:
  TdxRichEditControlCustomGalleryAction& FAction;
  std::function<void(QMenu&)> FFooter;
  TdxCustomGalleryGroups* FGroups;  // owned by the button, as its child
  std::vector<QAction*> FItems;
};

// The Font group's name box: the system's families, the selection's font shown, a chosen one
// applied to the selection through the editor's font-name action.
TdxRichEditFontNameComboBox* dxVellumoCreateFontNameBox(TdxRichEditControlStringValueAction& AAction,
                                                        QWidget* AParent);
// The size box: the usual sizes in points, any other typed in (the user's decimal separator).
QComboBox* dxVellumoCreateFontSizeBox(TdxRichEditControlSingleValueAction& AAction, QWidget* AParent);
