#pragma once

#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

// What the about page says: the product, what it does, its terms, and links to the maker's and
// the product's sites. The last link always checks for updates.
struct TdxAboutPageContent {
  QString ProductName;
  QString Description;
  QString Terms;
  QString MakerSite;
  QString ProductSite;
};

// The page as HTML (UTF-8, title "about"): the logo (the resource "logo.png"), the paragraphs,
// the links, and "Проверить наличие обновлений" with the address "#updates".
QString dxAboutPageHtml(const TdxAboutPageContent& AContent);
// A logo drawn by us.
QImage dxDrawAboutLogo(const QString& AProductName);

// True for an address that names the update check: "updates" after its first character.
bool dxIsUpdateAddress(const QString& AAddress);
// Opens an http, https or mailto address through the desktop; any other scheme is refused
// (false), so a page never starts a program or opens a local file.
bool OpenUrlInShell(const QString& AAddress);
// How OpenUrlInShell reaches the desktop; replaceable for tests.
std::function<bool(const QUrl&)>& dxShellOpener();

// The about page's view: links never open inside it; text selection and the context menu are off.
class TdxAboutBrowser : public QTextBrowser {
 public:
  explicit TdxAboutBrowser(QWidget* AParent = nullptr);

  void ShowPage(const TdxAboutPageContent& AContent);
  void LinkClicked(const QUrl& AUrl);
  std::function<void()> OnUpdateCheck;
};
