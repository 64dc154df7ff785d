#include "richedit/model/editing/AddressPatterns.h"

namespace {
platform::text::RegexOptions AddressPatternOptions() {
  return platform::text::RegexOptions{platform::text::RegexOption::IgnoreCase,
                                      platform::text::RegexOption::Utf};
}
}  // namespace

const platform::text::Regex& TdxAddressPatterns::WebAddressPattern() {
  // A scheme with slashes and an optional user and password, "www" with up to three digits,
  // "ftp.", or a host-like name ending in a dot, two to four letters and a slash; then a body
  // of characters other than spaces, parentheses and angle brackets, or parenthesised groups;
  // then a last element that is a group or one character that cannot end an address. The body
  // takes single characters rather than runs, which matches the same words without the
  // exponential retrying that nested runs cause on a word that fails at its end.
  static const platform::text::Regex pattern(
      u"(?:[a-z][\\w-]+:(?:/{1,3}([^./]*:[^./]*@){0,1})|www\\d{0,3}[.]|ftp[.]|[a-z0-9.\\-]+[.][a-z]{2,4}/)"
      u"(?:[^\\s()<>]|\\([^\\s<>]*\\))+"
      u"(?:\\([^\\s<>]*\\)|[^\\s`!()\\[\\]{};:'\".,<>?\u00AB\u00BB\u201C\u201D\u2018\u2019])",
      AddressPatternOptions());
  return pattern;
}

const platform::text::Regex& TdxAddressPatterns::EmailAddressPattern() {
  // Labels are word runs joined by hyphens, so a label never ends in a hyphen.
  static const platform::text::Regex pattern(
      u"(?:mailto:)?[-\\w!#$%&'*+/=?^_`{|}~]+(?:\\.[-\\w!#$%&'*+/=?^_`{|}~]+)*@(?:\\w+(?:-+\\w+)*\\.)*\\w+",
      AddressPatternOptions());
  return pattern;
}

namespace {
bool AddressPatternCoversWord(const platform::text::Regex& APattern, StringView AWord) {
  try {
    const std::optional<platform::text::RegexMatch> match = APattern.Match(AWord);
    return match && match->Index() == 0 && match->Length() == static_cast<int32_t>(AWord.size());
  } catch (const platform::text::RegexLimitException&) {
    return false;
  }
}
}  // namespace

bool TdxAddressPatterns::IsAddress(StringView AWord) {
  if (AWord.empty()) return false;
  return AddressPatternCoversWord(EmailAddressPattern(), AWord) ||
         AddressPatternCoversWord(WebAddressPattern(), AWord);
}

String TdxAddressPatterns::GetNavigationTarget(StringView AWord) {
  if (AWord.find(u':') != StringView::npos || AWord.find(u'@') == StringView::npos) return String(AWord);
  return u"mailto:" + String(AWord);
}
