#include "richedit/formats/html/HtmlCssTextWriter.h"

#include <array>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "richedit/formats/html/HtmlTextWriter.h"

namespace {

struct TCssStyleInfo {
  const char16_t* Name;
  bool Encode;
  bool IsUrl;
};

constexpr std::array<TCssStyleInfo, 44> CssStyles = {{
    {u"", true, false},
    {u"background-color", false, false},
    {u"background-image", true, true},
    {u"border-collapse", false, false},
    {u"border-color", false, false},
    {u"border-style", false, false},
    {u"border-width", false, false},
    {u"color", false, false},
    {u"font-family", true, false},
    {u"font-size", false, false},
    {u"font-style", false, false},
    {u"font-weight", false, false},
    {u"height", false, false},
    {u"text-decoration", false, false},
    {u"width", false, false},
    {u"list-style-image", true, true},
    {u"list-style-type", false, false},
    {u"cursor", false, false},
    {u"direction", false, false},
    {u"display", false, false},
    {u"filter", false, false},
    {u"font-variant", false, false},
    {u"left", false, false},
    {u"margin", false, false},
    {u"margin-bottom", false, false},
    {u"margin-left", false, false},
    {u"margin-right", false, false},
    {u"margin-top", false, false},
    {u"overflow", false, false},
    {u"overflow-x", false, false},
    {u"overflow-y", false, false},
    {u"padding", false, false},
    {u"padding-bottom", false, false},
    {u"padding-left", false, false},
    {u"padding-right", false, false},
    {u"padding-top", false, false},
    {u"position", false, false},
    {u"text-align", false, false},
    {u"vertical-align", false, false},
    {u"text-overflow", false, false},
    {u"top", false, false},
    {u"visibility", false, false},
    {u"white-space", false, false},
    {u"z-index", false, false},
}};

const std::unordered_map<String, TdxHtmlTextWriterStyle>& CssStyleMap() {
  static const std::unordered_map<String, TdxHtmlTextWriterStyle> map = [] {
    std::unordered_map<String, TdxHtmlTextWriterStyle> result;
    for (size_t i = 1; i < CssStyles.size(); ++i)
      result.emplace(CssStyles[i].Name, static_cast<TdxHtmlTextWriterStyle>(i));
    return result;
  }();
  return map;
}

const TCssStyleInfo& StyleInfo(TdxHtmlTextWriterStyle AKey) {
  const auto index = static_cast<size_t>(AKey);
  return CssStyles[index < CssStyles.size() ? index : 0];
}

bool IsCssBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'\f'; }

}  // namespace

TdxHtmlTextWriterStyle TdxCssTextWriter::GetStyleKey(StringView AName) {
  if (AName.empty()) return TdxHtmlTextWriterStyle::Invalid;
  String lower;
  for (Char c : AName) lower.push_back(platform::AsciiLowerCase(c));
  auto found = CssStyleMap().find(lower);
  return found == CssStyleMap().end() ? TdxHtmlTextWriterStyle::Invalid : found->second;
}

String TdxCssTextWriter::GetStyleName(TdxHtmlTextWriterStyle AKey) { return StyleInfo(AKey).Name; }
bool TdxCssTextWriter::IsStyleEncoded(TdxHtmlTextWriterStyle AKey) { return StyleInfo(AKey).Encode; }
bool TdxCssTextWriter::IsStyleUrl(TdxHtmlTextWriterStyle AKey) { return StyleInfo(AKey).IsUrl; }

void TdxCssTextWriter::WriteAttribute(StringView AName, StringView AValue) {
  WriteStyleDeclaration(*FWriter, GetStyleKey(AName), AName, AValue);
}

void TdxCssTextWriter::WriteAttribute(TdxHtmlTextWriterStyle AKey, StringView AValue) {
  WriteStyleDeclaration(*FWriter, AKey, GetStyleName(AKey), AValue);
}

void TdxCssTextWriter::WriteBeginCssRule(StringView ASelector) {
  FWriter->Write(ASelector);
  FWriter->Write(u" { ");
}

void TdxCssTextWriter::WriteEndCssRule() {
  FWriter->Write(u" }");
  FWriter->WriteLine();
}

void TdxCssTextWriter::WriteStyleDeclaration(TdxHtmlOutput& AWriter, TdxHtmlTextWriterStyle AKey,
                                             StringView AName, StringView AValue) {
  AWriter.Write(AName);
  AWriter.Write(u':');
  if (IsStyleUrl(AKey))
    WriteUrlValue(AWriter, AValue);
  else
    AWriter.Write(AValue);
  AWriter.Write(u';');
}

void TdxCssTextWriter::WriteStyleDeclarations(TdxHtmlOutput& AWriter,
                                              const std::vector<TdxWebRenderStyle>& AStyles) {
  for (const TdxWebRenderStyle& style : AStyles)
    WriteStyleDeclaration(AWriter, style.Key, style.Name, style.Value);
}

void TdxCssTextWriter::WriteUrlValue(TdxHtmlOutput& AWriter, StringView AValue) {
  StringView url = AValue;
  if (url.size() >= 4 && platform::SameTextAscii(url.substr(0, 4), u"url(")) {
    url.remove_prefix(4);
    if (!url.empty() && url.back() == u')') url.remove_suffix(1);
  }
  AWriter.Write(u"url(");
  // A quote or parenthesis would end the value early; they are percent-encoded like blanks.
  String encoded;
  for (Char c : htmlexport::UrlPathEncode(platform::Trim(url))) {
    if (c == u'(' || c == u')' || c == u'\'' || c == u'"' || c == u'\\')
      encoded += u"%" + platform::IntToHex(c, 2);
    else
      encoded.push_back(c);
  }
  AWriter.Write(encoded);
  AWriter.Write(u')');
}

// The style collection

void TdxCssStyleCollection::EnsureParsed() {
  if (!FStyleTable) ParseString();
}

void TdxCssStyleCollection::ParseString() {
  FStyleTable.emplace();
  const String source = FState ? FState->GetText(u"style") : FStyle;
  if (source.empty()) return;
  // A sequence of "name:value" declarations separated by semicolons, blanks around them; a
  // source that is not such a sequence gives nothing.
  std::vector<std::pair<String, String>> parsed;
  size_t start = 0;
  while (start <= source.size()) {
    size_t end = source.find(u';', start);
    if (end == String::npos) end = source.size();
    const StringView piece = StringView(source).substr(start, end - start);
    size_t first = 0;
    while (first < piece.size() && IsCssBlank(piece[first])) ++first;
    if (first < piece.size()) {
      const size_t colon = piece.find(u':', first);
      if (colon == StringView::npos || colon == first) return;
      size_t nameEnd = colon;
      while (nameEnd > first && IsCssBlank(piece[nameEnd - 1])) --nameEnd;
      if (nameEnd == first) return;
      size_t value = colon + 1;
      while (value < piece.size() && IsCssBlank(piece[value])) ++value;
      parsed.emplace_back(String(piece.substr(first, nameEnd - first)), String(piece.substr(value)));
    }
    start = end + 1;
  }
  for (auto& [name, value] : parsed) {
    auto found = std::find_if(FStyleTable->begin(), FStyleTable->end(),
                              [&name = name](auto& E) { return E.first == name; });
    if (found != FStyleTable->end())
      found->second = value;
    else
      FStyleTable->emplace_back(name, value);
  }
}

void TdxCssStyleCollection::StoreString() {
  if (FState) FState->SetItem(u"style", BuildString());
  FStyle.clear();
}

int32_t TdxCssStyleCollection::Count() {
  EnsureParsed();
  return static_cast<int32_t>(FStyleTable->size() + (FHtmlStyleTable ? FHtmlStyleTable->size() : 0));
}

String TdxCssStyleCollection::GetItem(StringView AName) {
  EnsureParsed();
  for (const auto& [name, value] : *FStyleTable)
    if (name == AName) return value;
  const TdxHtmlTextWriterStyle key = TdxCssTextWriter::GetStyleKey(AName);
  return key == TdxHtmlTextWriterStyle::Invalid ? String() : GetItem(key);
}

String TdxCssStyleCollection::GetItem(TdxHtmlTextWriterStyle AKey) const {
  if (FHtmlStyleTable)
    for (const auto& [key, value] : *FHtmlStyleTable)
      if (key == AKey) return value;
  return String();
}

std::vector<String> TdxCssStyleCollection::Keys() {
  EnsureParsed();
  std::vector<String> keys;
  for (const auto& entry : *FStyleTable) keys.push_back(entry.first);
  if (FHtmlStyleTable)
    for (const auto& entry : *FHtmlStyleTable) keys.push_back(TdxCssTextWriter::GetStyleName(entry.first));
  return keys;
}

String TdxCssStyleCollection::Value() {
  if (FState) return FState->GetText(u"style");
  if (FStyle.empty()) FStyle = BuildString();
  return FStyle;
}

void TdxCssStyleCollection::SetValue(const String& AValue) {
  if (FState)
    FState->SetItem(u"style", AValue);
  else
    FStyle = AValue;
  FStyleTable.reset();
}

void TdxCssStyleCollection::Add(StringView AName, const String& AValue) {
  if (AName.empty()) throw platform::ArgumentException(u"key");
  EnsureParsed();
  auto found =
      std::find_if(FStyleTable->begin(), FStyleTable->end(), [&](auto& E) { return E.first == AName; });
  if (found != FStyleTable->end())
    found->second = AValue;
  else
    FStyleTable->emplace_back(String(AName), AValue);
  const TdxHtmlTextWriterStyle key = TdxCssTextWriter::GetStyleKey(AName);
  if (FHtmlStyleTable && key != TdxHtmlTextWriterStyle::Invalid)
    std::erase_if(*FHtmlStyleTable, [key](auto& E) { return E.first == key; });
  StoreString();
}

void TdxCssStyleCollection::Add(TdxHtmlTextWriterStyle AKey, const String& AValue) {
  if (!FHtmlStyleTable) FHtmlStyleTable.emplace();
  auto found = std::find_if(FHtmlStyleTable->begin(), FHtmlStyleTable->end(),
                            [AKey](auto& E) { return E.first == AKey; });
  if (found != FHtmlStyleTable->end())
    found->second = AValue;
  else
    FHtmlStyleTable->emplace_back(AKey, AValue);
  const String name = TdxCssTextWriter::GetStyleName(AKey);
  if (!name.empty()) {
    EnsureParsed();
    std::erase_if(*FStyleTable, [&](auto& E) { return E.first == name; });
  }
  StoreString();
}

void TdxCssStyleCollection::Remove(StringView AName) {
  EnsureParsed();
  const auto removed = std::erase_if(*FStyleTable, [&](auto& E) { return E.first == AName; });
  if (removed > 0) StoreString();
}

void TdxCssStyleCollection::Remove(TdxHtmlTextWriterStyle AKey) {
  if (!FHtmlStyleTable) return;
  std::erase_if(*FHtmlStyleTable, [AKey](auto& E) { return E.first == AKey; });
  StoreString();
}

void TdxCssStyleCollection::Clear() {
  FStyleTable.reset();
  FHtmlStyleTable.reset();
  if (FState) FState->Remove(u"style");
  FStyle.clear();
}

void TdxCssStyleCollection::Render(TdxCssTextWriter& AWriter) {
  if (FStyleTable)
    for (const auto& [name, value] : *FStyleTable) AWriter.WriteAttribute(name, value);
  if (FHtmlStyleTable)
    for (const auto& [key, value] : *FHtmlStyleTable) AWriter.WriteAttribute(key, value);
}

void TdxCssStyleCollection::Render(TdxHtmlTextWriter& AWriter) {
  if (FStyleTable)
    for (const auto& [name, value] : *FStyleTable) AWriter.AddStyleAttribute(name, value);
  if (FHtmlStyleTable)
    for (const auto& [key, value] : *FHtmlStyleTable) AWriter.AddStyleAttribute(key, value);
}

String TdxCssStyleCollection::BuildString() {
  if ((!FStyleTable || FStyleTable->empty()) && (!FHtmlStyleTable || FHtmlStyleTable->empty()))
    return String();
  TdxStringHtmlOutput output;
  TdxCssTextWriter writer(output);
  Render(writer);
  return output.Text();
}

namespace htmlexport {

String QuoteFontFamily(StringView AName) {
  bool quote = false;
  for (size_t i = 0; i + 1 < AName.size(); ++i)
    if (IsCssBlank(AName[i]) && platform::IsAsciiDigit(AName[i + 1])) quote = true;
  String escaped;
  escaped.reserve(AName.size());
  for (Char c : AName) {
    switch (c) {
      case u'\\':
      case u'\'':
      case u'"':
      case u'<':
      case u'>':
      case u'&':
      case u'{':
      case u'}':
      case u';':
        escaped += u"\\" + platform::IntToHex(c, 2) + u" ";
        break;
      default:
        if (c < 0x20 || c == 0x7F)
          escaped += u"\\" + platform::IntToHex(c, 2) + u" ";
        else
          escaped.push_back(c);
    }
  }
  return quote ? u"'" + escaped + u"'" : escaped;
}

String FontWeightText(bool ABold) { return ABold ? u"bold" : u"normal"; }
String FontStyleText(bool AItalic) { return AItalic ? u"italic" : u"normal"; }

String TextDecorationText(bool AStrikeout, bool AUnderline) {
  String result;
  if (AStrikeout) result += u" line-through";
  if (AUnderline) result += u" underline";
  return result;
}

void FillFontStyle(const String& AFontName, TdxGraphicUnit AUnit, bool ABold, float AFontSize, bool AItalic,
                   bool AStrikeout, bool AUnderline, bool ASizeInPixels, TdxCssStyleCollection& AStyle) {
  if (ASizeInPixels) RaiseFontSizeInPixelsNotImplemented();
  const String size = GetCssFontSize(AFontSize, AUnit);
  AStyle.Add(u"font-family", QuoteFontFamily(AFontName));
  AStyle.Add(u"font-size", size);
  AStyle.Add(u"font-weight", FontWeightText(ABold));
  AStyle.Add(u"font-style", FontStyleText(AItalic));
  const String decoration = TextDecorationText(AStrikeout, AUnderline);
  if (!decoration.empty()) AStyle.Add(u"text-decoration", decoration);
}

void FillCharacterStyle(const String& AFontName, TdxGraphicUnit AUnit, bool ABold, float AFontSize,
                        bool AItalic, bool AStrikeout, bool AUnderline, TdxAlphaColor AForeColor,
                        TdxAlphaColor ABackColor, bool ASizeInPixels, TdxCssStyleCollection& AStyle) {
  AStyle.Add(u"color", GetCssColor(AForeColor));
  AStyle.Add(u"background-color", GetCssColor(ABackColor));
  FillFontStyle(AFontName, AUnit, ABold, AFontSize, AItalic, AStrikeout, AUnderline, ASizeInPixels, AStyle);
}

}  // namespace htmlexport
