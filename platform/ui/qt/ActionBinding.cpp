#include "platform/ui/qt/ActionBinding.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <memory>
#include <utility>

namespace {

struct TGlyph {
  const char16_t* Name;
  QStyle::StandardPixmap Pixmap;
};

// The few glyphs of the icon library that the toolkit's own style has a picture for.
constexpr TGlyph kGlyphs[] = {
    {u"Actions\\New.png", QStyle::SP_FileIcon},
    {u"Actions\\Open.png", QStyle::SP_DialogOpenButton},
    {u"Save\\Save.png", QStyle::SP_DialogSaveButton},
    {u"Save\\SaveAs.png", QStyle::SP_DialogSaveButton},
    {u"History\\Undo.png", QStyle::SP_ArrowBack},
    {u"History\\Redo.png", QStyle::SP_ArrowForward},
    {u"Find\\Find.png", QStyle::SP_FileDialogContentsView},
    {u"Actions\\Clear.png", QStyle::SP_DialogResetButton},
    {u"Data\\SortAsc.png", QStyle::SP_ArrowUp},
    {u"Data\\SortDesc.png", QStyle::SP_ArrowDown},
    {u"Spreadsheet\\DeleteSheet.png", QStyle::SP_TrashIcon},
    {u"Print\\Preview.png", QStyle::SP_FileDialogInfoView},
};

// Keeps one widget in step with its action until either goes.
template <typename TWidget, typename TApply>
std::shared_ptr<bool> Follow(TWidget& AWidget, TdxBasicAction& AAction, TApply AApply) {
  AApply(AWidget, AAction);
  QPointer<TWidget> widget(&AWidget);
  // Either side may go first: the one that stays forgets the other.
  auto alive = std::make_shared<bool>(true);
  const auto changeToken = AAction.OnChange.Subscribe([widget, AApply](TdxBasicAction& AChanged) {
    if (widget) AApply(*widget, AChanged);
  });
  const auto destroyToken = AAction.OnDestroying.Subscribe([alive](TdxBasicAction&) { *alive = false; });
  QObject::connect(&AWidget, &QObject::destroyed, [&AAction, alive, changeToken, destroyToken] {
    if (!*alive) return;
    AAction.OnChange.Unsubscribe(changeToken);
    AAction.OnDestroying.Unsubscribe(destroyToken);
  });
  return alive;
}

}  // namespace

QIcon dxActionIcon(const String& AImageName) {
  for (const TGlyph& glyph : kGlyphs)
    if (AImageName == glyph.Name) return QApplication::style()->standardIcon(glyph.Pixmap);
  return QIcon();
}

QString dxActionCaption(const String& ACaption) { return QString::fromStdU16String(ACaption); }

void dxBindActionToButton(QAbstractButton& AButton, TdxBasicAction& AAction, const TdxActionRunner& ARun) {
  AButton.setIcon(dxActionIcon(AAction.ImageName()));
  const auto alive = Follow(AButton, AAction, [](QAbstractButton& AWidget, TdxBasicAction& AChanged) {
    AWidget.setText(dxActionCaption(AChanged.Caption()));
    AWidget.setToolTip(QString::fromStdU16String(AChanged.Hint()));
    AWidget.setEnabled(AChanged.Enabled());
    AWidget.setVisible(AChanged.Visible());
    AWidget.setCheckable(AChanged.AutoCheck() || AChanged.Checked());
    AWidget.setChecked(AChanged.Checked());
  });
  QObject::connect(&AButton, &QAbstractButton::clicked, [&AAction, ARun, alive] {
    if (*alive) ARun(AAction);
  });
}

void dxBindActionToMenuItem(QAction& AItem, TdxBasicAction& AAction, const TdxActionRunner& ARun) {
  AItem.setIcon(dxActionIcon(AAction.ImageName()));
  const auto alive = Follow(AItem, AAction, [](QAction& AWidget, TdxBasicAction& AChanged) {
    AWidget.setText(dxActionCaption(AChanged.Caption()));
    AWidget.setToolTip(QString::fromStdU16String(AChanged.Hint()));
    AWidget.setStatusTip(QString::fromStdU16String(AChanged.Hint()));
    AWidget.setEnabled(AChanged.Enabled());
    AWidget.setVisible(AChanged.Visible());
    AWidget.setCheckable(AChanged.AutoCheck() || AChanged.Checked());
    AWidget.setChecked(AChanged.Checked());
  });
  QObject::connect(&AItem, &QAction::triggered, [&AAction, ARun, alive] {
    if (*alive) ARun(AAction);
  });
}
