#pragma once

#include <QString>

#include "platform/core/String.h"

// The per-user folders of both programs and the conversions between our strings and the
// toolkit's, which every window of the programs needs.

// The settings folder ($XDG_CONFIG_HOME/Stelvane, else ~/.config/Stelvane), created with its
// missing parents. A relative XDG_CONFIG_HOME is ignored, as the base-directory rules require, so
// that settings never land in whatever folder the program was started from. Empty when no
// absolute base is known or the folder cannot be created.
String dxAppConfigFolder();
// The data folder for recent documents, recovery files and caches ($XDG_DATA_HOME/Stelvane, else
// ~/.local/share/Stelvane), created the same way.
String dxAppDataFolder();

inline QString dxToQString(const String& AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
inline String dxFromQString(const QString& AText) { return AText.toStdU16String(); }
