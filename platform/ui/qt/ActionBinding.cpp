#include "platform/ui/qt/ActionBinding.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <algorithm>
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

struct TThemeName {
  const char16_t* Name;
  const char* Theme;
};

// The icon library's glyphs that the Icon Naming Specification names.
constexpr TThemeName kThemeNames[] = {
    {u"Actions\\New.png", "document-new"},
    {u"Actions\\Open.png", "document-open"},
    {u"Actions\\Close.png", "window-close"},
    {u"Actions\\SelectAll2.png", "edit-select-all"},
    {u"Save\\Save.png", "document-save"},
    {u"Save\\SaveAs.png", "document-save-as"},
    {u"Print\\Print.png", "document-print"},
    {u"Print\\PrintDialog.png", "document-print"},
    {u"Print\\Preview.png", "document-print-preview"},
    {u"Setup\\PageSetup.png", "document-page-setup"},
    {u"Export\\ExportToPDF.png", "document-export"},
    {u"History\\Undo.png", "edit-undo"},
    {u"History\\Redo.png", "edit-redo"},
    {u"Edit\\Cut.png", "edit-cut"},
    {u"Edit\\Copy.png", "edit-copy"},
    {u"Edit\\Paste.png", "edit-paste"},
    {u"Edit\\Clear.png", "edit-clear"},
    {u"Actions\\Clear.png", "edit-clear"},
    {u"Find\\Find.png", "edit-find"},
    {u"Find\\Replace.png", "edit-find-replace"},
    {u"Data\\SortAsc.png", "view-sort-ascending"},
    {u"Data\\SortDesc.png", "view-sort-descending"},
    {u"Zoom\\ZoomIn.png", "zoom-in"},
    {u"Zoom\\ZoomOut.png", "zoom-out"},
    {u"Zoom\\Zoom100.png", "zoom-original"},
    {u"Format\\Bold.png", "format-text-bold"},
    {u"Format\\Italic.png", "format-text-italic"},
    {u"Format\\Underline.png", "format-text-underline"},
    {u"Format\\Strikeout.png", "format-text-strikethrough"},
    {u"Format\\AlignLeft.png", "format-justify-left"},
    {u"Format\\AlignCenter.png", "format-justify-center"},
    {u"Format\\AlignRight.png", "format-justify-right"},
    {u"Format\\AlignJustify.png", "format-justify-fill"},
    {u"Format\\IndentDecrease.png", "format-indent-less"},
    {u"Format\\IndentIncrease.png", "format-indent-more"},
    {u"Content\\Image.png", "insert-image"},
    {u"Rich Edit\\Hyperlink.png", "insert-link"},
    {u"Rich Edit\\SpellCheck.png", "tools-check-spelling"},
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

TdxGlyphProvider& GlyphProvider() {
  static TdxGlyphProvider provider;
  return provider;
}

}  // namespace

void dxSetGlyphProvider(TdxGlyphProvider AProvider) { GlyphProvider() = std::move(AProvider); }

QString dxThemeIconName(const String& AImageName) {
  for (const TThemeName& name : kThemeNames)
    if (AImageName == name.Name) return QString::fromLatin1(name.Theme);
  return QString();
}

QIcon dxActionIcon(const String& AImageName) {
  if (AImageName.empty()) return QIcon();
  QIcon own = GlyphProvider() ? GlyphProvider()(AImageName) : QIcon();
  if (own.isNull())
    for (const TGlyph& glyph : kGlyphs)
      if (AImageName == glyph.Name) {
        own = QApplication::style()->standardIcon(glyph.Pixmap);
        break;
      }
  // The desktop's theme first, so that the programs look like the others on it; without a theme
  // (or one that lacks the name) the program's own picture.
  const QString theme = dxThemeIconName(AImageName);
  if (!theme.isEmpty() && QIcon::hasThemeIcon(theme)) return QIcon::fromTheme(theme);
  return own;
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

QIcon dxTickedIcon(const QIcon& AIcon) {
  if (AIcon.isNull()) return AIcon;
  QIcon ticked;
  for (const int side : {16, 24, 32}) {
    QPixmap pixmap = AIcon.pixmap(side, side);
    if (pixmap.isNull()) continue;
    const QSizeF size = pixmap.deviceIndependentSize();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(size.width() * 0.14, size.height() * 0.52);
    tick.lineTo(size.width() * 0.40, size.height() * 0.80);
    tick.lineTo(size.width() * 0.88, size.height() * 0.18);
    // A light halo first, so that the tick reads on a dark glyph too.
    const qreal width = std::max<qreal>(2.0, size.width() / 7.0);
    painter.strokePath(
        tick, QPen(QColor(255, 255, 255, 230), width * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(tick, QPen(QColor(0, 0, 0), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.end();
    ticked.addPixmap(pixmap);
  }
  return ticked.isNull() ? AIcon : ticked;
}

void dxBindActionToMenuItem(QAction& AItem, TdxBasicAction& AAction, const TdxActionRunner& ARun) {
  // A checked entry with a glyph shows the glyph ticked: the styles draw no tick beside a glyph,
  // only a faint frame round it, and the entry would not read as the chosen one.
  const QIcon glyph = dxActionIcon(AAction.ImageName());
  auto ticked = std::make_shared<QIcon>();
  AItem.setIcon(glyph);
  const auto alive = Follow(AItem, AAction, [glyph, ticked](QAction& AWidget, TdxBasicAction& AChanged) {
    if (!glyph.isNull()) {
      if (AChanged.Checked() && ticked->isNull()) *ticked = dxTickedIcon(glyph);
      const QIcon& shown = AChanged.Checked() ? *ticked : glyph;
      if (AWidget.icon().cacheKey() != shown.cacheKey()) AWidget.setIcon(shown);
    }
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
