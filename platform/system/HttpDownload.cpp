#include "platform/system/HttpDownload.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace platform {

bool HttpDownload(const String& AUrl, const HttpDownloadLimits& ALimits, const std::function<bool()>& ACancel,
                  std::vector<uint8_t>& AOut) {
  AOut.clear();
  if (QCoreApplication::instance() == nullptr || ALimits.MaxBytes <= 0) return false;
  const QUrl url(QString::fromUtf16(AUrl.data(), static_cast<qsizetype>(AUrl.size())), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) return false;

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  // Redirects only to addresses at least as safe: never from HTTPS down to HTTP.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(ALimits.MaxRedirects);
  if (ALimits.TimeOutMilliseconds > 0) request.setTransferTimeout(ALimits.TimeOutMilliseconds);
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  QEventLoop loop;
  bool failed = false;
  auto fail = [&] {
    failed = true;
    reply->abort();
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > ALimits.MaxBytes) fail();
  });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    if (static_cast<int64_t>(AOut.size()) + chunk.size() > ALimits.MaxBytes) return fail();
    AOut.insert(AOut.end(), chunk.begin(), chunk.end());
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer cancelTimer;
  if (ACancel) {
    QObject::connect(&cancelTimer, &QTimer::timeout, &loop, [&] {
      if (ACancel()) fail();
    });
    cancelTimer.start(100);
  }
  if (!reply->isFinished()) loop.exec();
  if (!failed && reply->isOpen()) {
    const QByteArray rest = reply->readAll();
    if (static_cast<int64_t>(AOut.size()) + rest.size() > ALimits.MaxBytes)
      failed = true;
    else
      AOut.insert(AOut.end(), rest.begin(), rest.end());
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool ok =
      !failed && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !AOut.empty();
  if (!ok) AOut.clear();
  return ok;
}

}  // namespace platform
