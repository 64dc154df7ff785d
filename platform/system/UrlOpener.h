#pragma once

// How a followed link reaches the desktop: a web or mail address goes to the desktop's handler at
// once; anything else (a path, a file: address, another scheme) is shown to the user resolved and
// opened only when the user agrees; programs and desktop entries are never opened. The program
// installs the desktop's handler and its question; a test installs doubles.

#include <functional>

#include "platform/core/String.h"

namespace platform {

struct UrlOpener {
  // Hands an address to the desktop's handler; true when it took it.
  std::function<bool(const String& AUrl)> Open;
  // Asks the user whether to open ATarget (shown as it will be opened); true on Yes. None: No.
  std::function<bool(const String& ATarget)> Confirm;
};

void SetUrlOpener(UrlOpener AOpener);
const UrlOpener& CurrentUrlOpener();

// http://, https:// or mailto: with something after it (ASCII case ignored, no leading blanks).
bool IsWebOrMailAddress(StringView AAddress);
// A scheme of two letters or more before a colon ("ftp:", "file:"); a drive letter is none.
bool HasUrlScheme(StringView AAddress);

// The local path a link names: a file: address decoded, backslashes as slashes, a relative path
// resolved against the folder of ADocumentFileName (when there is one) and "." and ".." folded.
String ResolveLinkPath(StringView ATarget, StringView ADocumentFileName);
// A file: address of an absolute local path, with the characters an address cannot hold escaped.
String LocalPathToUrl(StringView APath);
// A program or a desktop entry: an extension that runs (.desktop, .exe, .sh, .bat ...) or an
// existing file with an execute permission.
bool IsExecutablePath(StringView APath);

enum class LinkOpenResult : uint8_t { Opened, Declined, Refused, Failed };

// Follows AAddress by the rules above; AShown receives what the user was shown (or the address).
LinkOpenResult OpenLink(StringView AAddress, StringView ADocumentFileName, String* AShown = nullptr);

}  // namespace platform
