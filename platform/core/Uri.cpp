#include "platform/core/Uri.h"

#include <string>

namespace platform {

namespace {

bool IsAlpha(Char AChar) { return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z'); }
bool IsAsciiDigit(Char AChar) { return AChar >= u'0' && AChar <= u'9'; }

int32_t HexValue(Char AChar) {
  if (IsAsciiDigit(AChar)) return AChar - u'0';
  if (AChar >= u'a' && AChar <= u'f') return AChar - u'a' + 10;
  if (AChar >= u'A' && AChar <= u'F') return AChar - u'A' + 10;
  return -1;
}

bool IsUnreserved(Char AChar) {
  return IsAlpha(AChar) || IsAsciiDigit(AChar) || AChar == u'-' || AChar == u'.' || AChar == u'_' ||
         AChar == u'~';
}

// A scheme is a letter followed by letters, digits, '+', '-', '.', ending in ':'. One letter
// before the colon is a drive ("C:\x"), not a scheme.
size_t SchemeLength(StringView AText) {
  if (AText.empty() || !IsAlpha(AText[0])) return 0;
  size_t i = 1;
  while (i < AText.size() && (IsAlpha(AText[i]) || IsAsciiDigit(AText[i]) || AText[i] == u'+' ||
                              AText[i] == u'-' || AText[i] == u'.'))
    ++i;
  if (i >= AText.size() || AText[i] != u':' || i == 1) return 0;
  return i;
}

}  // namespace

Uri Uri::Parse(StringView AText) {
  Uri uri;
  StringView rest = AText;
  const size_t hash = rest.find(u'#');
  if (hash != StringView::npos) {
    uri.Fragment = String(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  const size_t schemeLength = SchemeLength(rest);
  if (schemeLength != 0) {
    uri.Scheme = String(rest.substr(0, schemeLength));
    rest = rest.substr(schemeLength + 1);
  }
  const size_t question = rest.find(u'?');
  if (question != StringView::npos) {
    uri.Query = String(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  if (rest.size() >= 2 && rest[0] == u'/' && rest[1] == u'/') {
    rest = rest.substr(2);
    const size_t slash = rest.find(u'/');
    StringView authority = rest.substr(0, slash);
    rest = slash == StringView::npos ? StringView() : rest.substr(slash);
    const size_t at = authority.rfind(u'@');
    if (at != StringView::npos) {
      const StringView userInfo = authority.substr(0, at);
      const size_t colon = userInfo.find(u':');
      uri.UserName = String(userInfo.substr(0, colon));
      if (colon != StringView::npos) uri.Password = String(userInfo.substr(colon + 1));
      authority = authority.substr(at + 1);
    }
    // A port follows the last colon, unless that colon is inside an IPv6 literal "[...]".
    const size_t colon = authority.rfind(u':');
    const size_t bracket = authority.rfind(u']');
    if (colon != StringView::npos && (bracket == StringView::npos || colon > bracket)) {
      const StringView port = authority.substr(colon + 1);
      int64_t value = 0;
      bool valid = !port.empty() && port.size() <= 5;
      for (Char c : port) {
        if (!IsAsciiDigit(c)) {
          valid = false;
          break;
        }
        value = value * 10 + (c - u'0');
      }
      if (valid && value <= 65535) {
        uri.Port = static_cast<int32_t>(value);
        authority = authority.substr(0, colon);
      } else if (port.empty()) {
        authority = authority.substr(0, colon);
      }
    }
    uri.Host = String(authority);
  }
  uri.Path = String(rest);
  return uri;
}

String Uri::ToString() const {
  String result;
  if (!Scheme.empty()) result += Scheme + u":";
  if (!Host.empty() || !UserName.empty() || Port >= 0) {
    result += u"//";
    if (!UserName.empty() || !Password.empty()) {
      result += UserName;
      if (!Password.empty()) result += u":" + Password;
      result += u"@";
    }
    result += Host;
    if (Port >= 0) result += u":" + IntToStr(Port);
  } else if (Scheme == u"file") {
    result += u"//";
  }
  result += Path;
  if (!Query.empty()) result += u"?" + Query;
  if (!Fragment.empty()) result += u"#" + Fragment;
  return result;
}

// Escapes are collected as bytes and decoded as UTF-8 together, so that "%D0%B0" is one
// letter; bytes that are no valid UTF-8 become U+FFFD like any other ill-formed input.
String UriDecode(StringView AText) {
  String result;
  std::string bytes;
  auto flush = [&]() {
    if (!bytes.empty()) {
      result += FromUtf8(bytes);
      bytes.clear();
    }
  };
  size_t i = 0;
  while (i < AText.size()) {
    if (AText[i] == u'%' && i + 2 < AText.size() && HexValue(AText[i + 1]) >= 0 &&
        HexValue(AText[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(AText[i + 1]) * 16 + HexValue(AText[i + 2])));
      i += 3;
      continue;
    }
    flush();
    result.push_back(AText[i]);
    ++i;
  }
  flush();
  return result;
}

String UriEncode(StringView AText, StringView AKeep) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String result;
  const std::string bytes = ToUtf8(AText);
  for (char c : bytes) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (byte < 0x80 && (IsUnreserved(byte) || AKeep.find(static_cast<Char>(byte)) != StringView::npos)) {
      result.push_back(static_cast<Char>(byte));
    } else {
      result.push_back(u'%');
      result.push_back(kHex[byte >> 4]);
      result.push_back(kHex[byte & 15]);
    }
  }
  return result;
}

}  // namespace platform
