#pragma once

// What the programs' end-to-end tests share: an X server of the test's own, the tools that drive
// it (xdotool for keys and pointer, xwd for screenshots) and a scratch folder the program keeps
// its settings and data in.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <memory>
#include <optional>

#include "apps/common/testing/TestDisplay.h"

namespace office_testing {

inline uint32_t ReadBigEndian32(const QByteArray& AData, qsizetype AOffset) {
  const auto* p = reinterpret_cast<const unsigned char*>(AData.constData() + AOffset);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// An X window dump of a true-colour screen of 24 bits (stored in three or four bytes a pixel,
// as the line length shows; xwd names the depth in either case); a null image for anything else
// or a cut file.
inline QImage ReadXwd(const QByteArray& AData) {
  if (AData.size() < 100) return {};
  const uint32_t headerSize = ReadBigEndian32(AData, 0);
  const uint32_t width = ReadBigEndian32(AData, 16);
  const uint32_t height = ReadBigEndian32(AData, 20);
  const uint32_t byteOrder = ReadBigEndian32(AData, 28);
  const uint32_t bitsPerPixel = ReadBigEndian32(AData, 44);
  const uint32_t bytesPerLine = ReadBigEndian32(AData, 48);
  const uint32_t colours = ReadBigEndian32(AData, 76);
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 || width > 8192 ||
      height > 8192)
    return {};
  const uint32_t bytesPerPixel = bytesPerLine / width;
  if (bytesPerPixel != 3 && bytesPerPixel != 4) return {};
  const qint64 pixels = qint64{headerSize} + qint64{colours} * 12;
  if (pixels + qint64{bytesPerLine} * height > AData.size()) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const unsigned char*>(AData.constData() + pixels + qint64{bytesPerLine} * y);
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * bytesPerPixel;
      uint32_t value = 0;
      for (uint32_t i = 0; i < bytesPerPixel; ++i)
        value |= uint32_t{p[byteOrder == 0 ? i : bytesPerPixel - 1 - i]} << (8 * i);
      target[x] = 0xFF000000u | (value & 0xFFFFFFu);
    }
  }
  return image;
}

// A window's pixels out of a dump of the screen, read as a toolkit's 24-bit image packed three
// bytes a pixel into the server's four-byte pixels (see ReadWindow); a null image when the dump
// does not hold the window.
inline QImage ReadPackedWindow(const QByteArray& AData, const QRect& AWindow) {
  const QImage screen = ReadXwd(AData);
  if (screen.isNull() || !screen.rect().contains(AWindow)) return {};
  const uint32_t headerSize = ReadBigEndian32(AData, 0);
  const uint32_t bytesPerLine = ReadBigEndian32(AData, 48);
  const uint32_t colours = ReadBigEndian32(AData, 76);
  const qint64 pixels = qint64{headerSize} + qint64{colours} * 12;
  QImage image(AWindow.size(), QImage::Format_RGB32);
  for (int y = 0; y < AWindow.height(); ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(AData.constData()) + pixels +
                      qint64{bytesPerLine} * (AWindow.top() + y) + qint64{AWindow.left()} * 4;
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < AWindow.width(); ++x) {
      const unsigned char* p = row + x * 3;
      target[x] = qRgb(p[2], p[1], p[0]);
    }
  }
  return image;
}

// A window's pixels out of a dump of the screen. Some X servers take a toolkit's 24-bit image
// packed three bytes a pixel into their four-byte pixels (the window then looks squeezed to
// three quarters of its width, black beyond); such rows are read as packed.
inline QImage ReadWindow(const QByteArray& AData, const QRect& AWindow) {
  const QImage screen = ReadXwd(AData);
  if (screen.isNull() || !screen.rect().contains(AWindow)) return {};
  const QImage plain = screen.copy(AWindow);
  const int packedWidth = AWindow.width() * 3 / 4;
  bool packed = true;
  for (int y = 0; y < plain.height() && packed; y += 7)
    for (int x = packedWidth + 2; x < plain.width() && packed; x += 5)
      packed = (plain.pixel(x, y) & 0xFFFFFF) == 0;
  return packed ? ReadPackedWindow(AData, AWindow) : plain;
}

class TdxProgramGuiTestBase : public ::testing::Test {
 protected:
  static constexpr const char* kMissingTools =
      "the end-to-end test needs Xvfb, xdotool and xwd (./build.sh deps installs xvfb, xdotool and x11-apps)";

  // Finds the tools; false when one is missing (the test then skips).
  bool FindTools() {
    Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    Xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    Xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    return !Xvfb.isEmpty() && !Xdotool.isEmpty() && !Xwd.isEmpty();
  }

  // Xvfb with AArguments on a display number it picks itself (see TestDisplay.h).
  void StartDisplay(const QStringList& AArguments) {
    Server = StartTestDisplay(Xvfb, AArguments, Display);
    ASSERT_NE(Server, nullptr) << "no display could be started";
  }

  virtual QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), Display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Scratch.filePath(QStringLiteral("data")));
    // The program is ended by a signal; the toolkit's caches are no leak of ours.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return environment;
  }

  // Runs a tool on the test's display; its standard output, or none when it failed or hung.
  std::optional<QByteArray> Run(const QString& ATool, const QStringList& AArguments, int ATimeoutMs = 20000) {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(ATool, AArguments);
    if (!process.waitForFinished(ATimeoutMs)) {
      process.kill();
      process.waitForFinished(2000);
      return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput();
  }

  // A window's place and size on the display, as xdotool reports them; empty when it cannot tell.
  QRect Geometry(const QString& AWindow) {
    const std::optional<QByteArray> geometry =
        Run(Xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), AWindow});
    QRect bounds;
    if (!geometry) return bounds;
    for (const QByteArray& line : geometry->split('\n')) {
      const QList<QByteArray> pair = line.split('=');
      if (pair.size() != 2) continue;
      const int value = pair[1].toInt();
      if (pair[0] == "X") bounds.moveLeft(value);
      if (pair[0] == "Y") bounds.moveTop(value);
      if (pair[0] == "WIDTH") bounds.setWidth(value);
      if (pair[0] == "HEIGHT") bounds.setHeight(value);
    }
    return bounds;
  }

  QImage Screenshot() {
    const std::optional<QByteArray> dump = Run(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!dump) {
      ADD_FAILURE() << "xwd failed";
      return {};
    }
    QImage image = ReadXwd(*dump);
    if (image.isNull()) ADD_FAILURE() << "not a true-colour window dump: " << dump->size() << " bytes";
    return image;
  }

  // The screen once two shots a moment apart agree (the window has painted what it will).
  QImage SettledScreenshot() {
    QImage last = Screenshot();
    for (int attempt = 0; attempt < 40; ++attempt) {
      QThread::msleep(250);
      QImage next = Screenshot();
      if (!next.isNull() && next == last) return next;
      last = next;
    }
    return last;
  }

  void Key(const QStringList& AKeys) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")};
    arguments << AKeys;
    ASSERT_TRUE(Run(Xdotool, arguments)) << AKeys.join(' ').toStdString();
  }

  QString Xvfb, Xdotool, Xwd, Display;
  QTemporaryDir Scratch;
  std::unique_ptr<QProcess> Server;
};

}  // namespace office_testing
