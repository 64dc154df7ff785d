#include "apps/wordprocessor/VellumoGalleries.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QSignalBlocker>
#include <cmath>

#include "apps/common/AppFolders.h"
#include "platform/core/Variant.h"
#include "richedit/control/qt/FontNameComboBox.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlAction.h"

TVellumoGalleryButton::TVellumoGalleryButton(TdxRichEditControlCustomGalleryAction& AAction,
                                             const QString& ACaption, QWidget* AParent)
    : QToolButton(AParent), FAction(AAction), FGroups(new TdxCustomGalleryGroups(this)) {
  setText(ACaption);
  setAccessibleName(ACaption);
  setToolTip(ACaption);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(true);
  setMenu(new QMenu(this));
  TdxActionGalleryInfo info(FGroups);
  FAction.FillGallery(info);
  connect(menu(), &QMenu::aboutToShow, this, [this] { RebuildMenu(); });
  setEnabled(FAction.isEnabled());
  connect(&FAction, &QAction::changed, this, [this] { setEnabled(FAction.isEnabled()); });
}

const std::vector<QAction*>& TVellumoGalleryButton::RebuildMenu() {
  QMenu& items = *menu();
  items.clear();
  FItems.clear();
  const platform::Variant current = FAction.GetGalleryValue();
  for (int32_t g = 0; g < FGroups->Count(); ++g) {
    TdxCustomGalleryGroup& group = FGroups->Items(g);
    for (int32_t i = 0; i < group.Count(); ++i) {
      const TdxCustomGalleryItem& item = group.Items(i);
      QAction* action = items.addAction(dxToQString(item.Caption));
      action->setToolTip(dxToQString(item.Description));
      if (!item.Glyph.isNull()) action->setIcon(QIcon(QPixmap::fromImage(item.Glyph)));
      action->setCheckable(true);
      action->setChecked(!current.IsNull() && item.Value == current);
      const platform::Variant value = item.Value;
      connect(action, &QAction::triggered, this, [this, value] {
        TdxCustomRichEditControl* control = FAction.Control();
        if (!FAction.isEnabled() || control == nullptr) return;
        control->RunUserCommand([&] { FAction.SetGalleryValue(value); });
        FAction.UpdateState();
        control->setFocus();
      });
      FItems.push_back(action);
    }
  }
  if (FFooter) {
    items.addSeparator();
    FFooter(items);
  }
  return FItems;
}

TdxRichEditFontNameComboBox* dxVellumoCreateFontNameBox(TdxRichEditControlStringValueAction& AAction,
                                                        QWidget* AParent) {
  auto* box = new TdxRichEditFontNameComboBox(AParent);
  box->LoadFontNames();
  // Room for the usual names (Calibri, Cambria, Arial); longer ones show their start, as the tip
  // shows them whole.
  box->setMinimumContentsLength(9);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setToolTip(AAction.toolTip());
  box->setAccessibleName(AAction.text());
  const auto show = [box, &AAction] {
    const QSignalBlocker blocker(box);
    box->setEnabled(AAction.isEnabled());
    box->setCurrentText(dxToQString(AAction.Value()));
  };
  show();
  QObject::connect(&AAction, &QAction::changed, box, show);
  const auto apply = [&AAction](const QString& AName) {
    if (AName.trimmed().isEmpty() || !AAction.isEnabled()) return;
    AAction.SetValueFromVariant(platform::Variant(dxFromQString(AName.trimmed())));
    if (TdxCustomRichEditControl* control = AAction.Control()) control->setFocus();
  };
  QObject::connect(box, &QComboBox::textActivated, box, apply);
  QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, box,
                   [box, apply] { apply(box->currentText()); });
  return box;
}

QComboBox* dxVellumoCreateFontSizeBox(TdxRichEditControlSingleValueAction& AAction, QWidget* AParent) {
  auto* box = new QComboBox(AParent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumContentsLength(4);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setToolTip(AAction.toolTip());
  box->setAccessibleName(AAction.text());
  const QLocale locale;
  for (const double size :
       {8.0, 9.0, 10.0, 10.5, 11.0, 12.0, 14.0, 16.0, 18.0, 20.0, 22.0, 24.0, 26.0, 28.0, 36.0, 48.0, 72.0})
    box->addItem(locale.toString(size, 'g', 4));
  const auto show = [box, &AAction] {
    const QSignalBlocker blocker(box);
    box->setEnabled(AAction.isEnabled());
    // Mixed sizes show an empty box.
    box->setCurrentText(AAction.Value() > 0 ? QLocale().toString(static_cast<double>(AAction.Value()), 'g', 4)
                                            : QString());
  };
  show();
  QObject::connect(&AAction, &QAction::changed, box, show);
  const auto apply = [&AAction](const QString& AText) {
    bool ok = false;
    double size = QLocale().toDouble(AText.trimmed(), &ok);
    // A point typed where the user's separator is a comma, or the other way round.
    if (!ok)
      size = QLocale::c().toDouble(QString(AText.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok || !(size > 0) || !std::isfinite(size) || !AAction.isEnabled()) return;
    AAction.SetValueFromVariant(platform::Variant(size));
    if (TdxCustomRichEditControl* control = AAction.Control()) control->setFocus();
  };
  QObject::connect(box, &QComboBox::textActivated, box, apply);
  QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, box,
                   [box, apply] { apply(box->currentText()); });
  return box;
}
