#include "apps/common/AboutPage.h"

#include <QDesktopServices>
#include <QPainter>

#include "apps/common/AppCommonTexts.h"
#include "apps/common/AppFolders.h"

namespace {

QString Link(const QString& AAddress, const QString& ACaption) {
  return QStringLiteral("<p><a href=\"%1\">%2</a></p>")
      .arg(AAddress.toHtmlEscaped(), ACaption.toHtmlEscaped());
}

}  // namespace

QString dxAboutPageHtml(const TdxAboutPageContent& AContent) {
  dxRegisterAppCommonTexts();
  QString html = QStringLiteral(
                     "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>about</title></head><body>"
                     "<p><img src=\"logo.png\" width=\"96\" height=\"96\"></p><h2>%1</h2><p>%2</p><p>%3</p>")
                     .arg(AContent.ProductName.toHtmlEscaped(), AContent.Description.toHtmlEscaped(),
                          AContent.Terms.toHtmlEscaped());
  if (!AContent.MakerSite.isEmpty()) html += Link(AContent.MakerSite, AContent.MakerSite);
  if (!AContent.ProductSite.isEmpty()) html += Link(AContent.ProductSite, AContent.ProductSite);
  html += Link(QStringLiteral("#updates"), dxToQString(platform::GetResourceString(sdxAboutCheckForUpdates)));
  return html + QStringLiteral("</body></html>");
}

QImage dxDrawAboutLogo(const QString& AProductName) {
  QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x21, 0x73, 0x46));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(4, 4, 88, 88), 14, 14);
  painter.setPen(Qt::white);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(52);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, AProductName.left(1));
  return image;
}

bool dxIsUpdateAddress(const QString& AAddress) {
  const qsizetype position = AAddress.indexOf(QLatin1String("updates"));
  return position > 0;
}

std::function<bool(const QUrl&)>& dxShellOpener() {
  static std::function<bool(const QUrl&)> opener = [](const QUrl& AUrl) {
    return QDesktopServices::openUrl(AUrl);
  };
  return opener;
}

bool OpenUrlInShell(const QString& AAddress) {
  const QUrl url(AAddress);
  const QString scheme = url.scheme().toLower();
  // Web pages and mail only: a page never starts a program or opens a local file.
  const bool allowed = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                       scheme == QLatin1String("mailto");
  if (!url.isValid() || !allowed) return false;
  return dxShellOpener() && dxShellOpener()(url);
}

TdxAboutBrowser::TdxAboutBrowser(QWidget* AParent) : QTextBrowser(AParent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& AUrl) { LinkClicked(AUrl); });
}

void TdxAboutBrowser::ShowPage(const TdxAboutPageContent& AContent) {
  document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png")),
                          dxDrawAboutLogo(AContent.ProductName));
  setHtml(dxAboutPageHtml(AContent));
}

void TdxAboutBrowser::LinkClicked(const QUrl& AUrl) {
  const QString address = AUrl.toString();
  if (dxIsUpdateAddress(address)) {
    if (OnUpdateCheck) OnUpdateCheck();
    return;
  }
  OpenUrlInShell(address);
}
