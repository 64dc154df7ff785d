#include "platform/system/UrlOpener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/core/String.h"

namespace platform {

namespace {

UrlOpener& OpenerSlot() {
  static UrlOpener opener;
  return opener;
}

bool IsAsciiLetter(Char AChar) {
  return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z');
}

Char AsciiLower(Char AChar) { return AChar >= u'A' && AChar <= u'Z' ? static_cast<Char>(AChar + 32) : AChar; }

bool StartsWithAscii(StringView AText, StringView APrefix) {
  if (AText.size() < APrefix.size()) return false;
  for (size_t i = 0; i < APrefix.size(); ++i)
    if (AsciiLower(AText[i]) != APrefix[i]) return false;
  return true;
}

int HexValue(Char AChar) {
  if (AChar >= u'0' && AChar <= u'9') return AChar - u'0';
  if (AChar >= u'a' && AChar <= u'f') return AChar - u'a' + 10;
  if (AChar >= u'A' && AChar <= u'F') return AChar - u'A' + 10;
  return -1;
}

// %XX escapes as UTF-8 bytes; a broken escape stays as it is.
String PercentDecode(StringView AText) {
  std::string bytes;
  const std::string utf8 = ToUtf8(String(AText));
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '%' && i + 2 < utf8.size()) {
      const int high = HexValue(static_cast<Char>(utf8[i + 1]));
      const int low = HexValue(static_cast<Char>(utf8[i + 2]));
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(utf8[i]);
  }
  return FromUtf8(bytes);
}

String Folder(StringView AFileName) {
  const size_t slash = AFileName.find_last_of(u"/\\");
  return slash == StringView::npos ? String() : String(AFileName.substr(0, slash));
}

String NormalizePath(const String& APath) {
  const bool absolute = !APath.empty() && APath[0] == u'/';
  std::vector<String> parts;
  size_t start = 0;
  while (start <= APath.size()) {
    size_t end = APath.find(u'/', start);
    if (end == String::npos) end = APath.size();
    const String part = APath.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty() && parts.back() != u"..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  String result = absolute ? u"/" : u"";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += u'/';
    result += parts[i];
  }
  return result;
}

}  // namespace

void SetUrlOpener(UrlOpener AOpener) { OpenerSlot() = std::move(AOpener); }
const UrlOpener& CurrentUrlOpener() { return OpenerSlot(); }

bool IsWebOrMailAddress(StringView AAddress) {
  for (const StringView scheme : {StringView(u"http://"), StringView(u"https://"), StringView(u"mailto:")})
    if (AAddress.size() > scheme.size() && StartsWithAscii(AAddress, scheme)) return true;
  return false;
}

bool HasUrlScheme(StringView AAddress) {
  size_t i = 0;
  while (i < AAddress.size() &&
         (IsAsciiLetter(AAddress[i]) ||
          (i > 0 && (AAddress[i] == u'+' || AAddress[i] == u'-' || AAddress[i] == u'.' ||
                     (AAddress[i] >= u'0' && AAddress[i] <= u'9')))))
    ++i;
  return i >= 2 && i < AAddress.size() && AAddress[i] == u':';
}

String ResolveLinkPath(StringView ATarget, StringView ADocumentFileName) {
  String path;
  if (StartsWithAscii(ATarget, u"file:")) {
    StringView rest = ATarget.substr(5);
    // file:///p, file://localhost/p and file:/p all name /p.
    if (rest.substr(0, 2) == u"//") {
      rest = rest.substr(2);
      const size_t slash = rest.find(u'/');
      rest = slash == StringView::npos ? StringView() : rest.substr(slash);
    }
    path = PercentDecode(rest);
  } else {
    path = String(ATarget);
  }
  for (Char& c : path)
    if (c == u'\\') c = u'/';
  if (!path.empty() && path[0] != u'/') {
    const String folder = Folder(ADocumentFileName);
    if (!folder.empty()) path = folder + u"/" + path;
  }
  return NormalizePath(path);
}

String LocalPathToUrl(StringView APath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result = "file://";
  for (const char c : ToUtf8(String(APath))) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '_' ||
                       byte == '.' || byte == '~';
    if (plain) {
      result.push_back(c);
    } else {
      result.push_back('%');
      result.push_back(kHex[byte >> 4]);
      result.push_back(kHex[byte & 15]);
    }
  }
  return FromUtf8(result);
}

bool IsExecutablePath(StringView APath) {
  static const StringView kRunning[] = {u".desktop", u".exe",      u".com", u".bat", u".cmd", u".sh",
                                        u".bash",    u".run",      u".bin", u".msi", u".ps1", u".vbs",
                                        u".jar",     u".appimage", u".py",  u".pl",  u".scr", u".lnk",
                                        u".csh",     u".ksh",      u".zsh"};
  const size_t slash = APath.find_last_of(u'/');
  const StringView name = slash == StringView::npos ? APath : APath.substr(slash + 1);
  const size_t dot = name.find_last_of(u'.');
  if (dot != StringView::npos) {
    const StringView extension = name.substr(dot);
    for (const StringView running : kRunning)
      if (extension.size() == running.size() && StartsWithAscii(extension, running)) return true;
  }
  struct stat info {};
  const std::string native = ToUtf8(String(APath));
  if (::stat(native.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

LinkOpenResult OpenLink(StringView AAddress, StringView ADocumentFileName, String* AShown) {
  const UrlOpener& opener = CurrentUrlOpener();
  if (AShown) *AShown = String(AAddress);
  if (IsWebOrMailAddress(AAddress)) {
    if (!opener.Open) return LinkOpenResult::Failed;
    return opener.Open(String(AAddress)) ? LinkOpenResult::Opened : LinkOpenResult::Failed;
  }
  const bool localFile = StartsWithAscii(AAddress, u"file:") || !HasUrlScheme(AAddress);
  String shown = String(AAddress);
  String url = shown;
  if (localFile) {
    shown = ResolveLinkPath(AAddress, ADocumentFileName);
    // A path that stays relative (a document never saved) names no file we can know.
    if (shown.empty() || shown[0] != u'/' || IsExecutablePath(shown)) {
      if (AShown) *AShown = shown;
      return LinkOpenResult::Refused;
    }
    url = LocalPathToUrl(shown);
  }
  if (AShown) *AShown = shown;
  if (!opener.Confirm || !opener.Confirm(shown)) return LinkOpenResult::Declined;
  if (!opener.Open) return LinkOpenResult::Failed;
  return opener.Open(url) ? LinkOpenResult::Opened : LinkOpenResult::Failed;
}

}  // namespace platform
