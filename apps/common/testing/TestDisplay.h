#pragma once

// The end-to-end tests' X server. Xvfb picks a free display number itself and writes it to the
// descriptor given by -displayfd once it accepts clients, so tests run side by side (or after a
// killed server left its socket behind) never share a display or take a stale one.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace office_testing {

// Starts AXvfb with AArguments (screen size and the like) and returns the running server with
// ADisplay set to ":N", or nullptr with ADisplay empty when no server came up within 20 seconds.
inline std::unique_ptr<QProcess> StartTestDisplay(const QString& AXvfb, const QStringList& AArguments,
                                                  QString& ADisplay) {
  ADisplay.clear();
  auto server = std::make_unique<QProcess>();
  server->setProcessChannelMode(QProcess::SeparateChannels);
  server->setReadChannel(QProcess::StandardOutput);
  // The server's messages are of no use to the test's output; its number comes on standard output.
  server->setStandardErrorFile(QProcess::nullDevice());
  server->start(AXvfb, QStringList(AArguments) << QStringLiteral("-displayfd") << QStringLiteral("1"));
  if (!server->waitForStarted(10000)) return nullptr;
  QByteArray answer;
  QElapsedTimer clock;
  clock.start();
  while (!answer.contains('\n') && clock.elapsed() < 20000 && server->state() == QProcess::Running) {
    server->waitForReadyRead(200);
    answer += server->readAllStandardOutput();
  }
  bool ok = false;
  const int number = answer.trimmed().toInt(&ok);
  if (!ok || number < 0 || server->state() != QProcess::Running) {
    server->kill();
    server->waitForFinished(2000);
    return nullptr;
  }
  ADisplay = QStringLiteral(":%1").arg(number);
  return server;
}

}  // namespace office_testing
