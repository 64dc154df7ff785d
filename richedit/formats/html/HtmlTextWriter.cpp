#include "richedit/formats/html/HtmlTextWriter.h"

#include <array>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "richedit/formats/html/HtmlWebControls.h"

namespace {

constexpr std::array<const char16_t*, 98> TagNames = {
    u"",       u"a",       u"acronym", u"address",    u"area",     u"b",        u"base",     u"basefont",
    u"bdo",    u"bgsound", u"big",     u"blockquote", u"body",     u"br",       u"button",   u"caption",
    u"center", u"cite",    u"code",    u"col",        u"colgroup", u"dd",       u"del",      u"dfn",
    u"dir",    u"div",     u"dl",      u"dt",         u"em",       u"embed",    u"o:p",      u"fieldset",
    u"font",   u"form",    u"frame",   u"frameset",   u"h1",       u"h2",       u"h3",       u"h4",
    u"h5",     u"h6",      u"head",    u"hr",         u"html",     u"i",        u"iframe",   u"img",
    u"input",  u"ins",     u"isindex", u"kbd",        u"label",    u"legend",   u"li",       u"link",
    u"map",    u"marquee", u"menu",    u"meta",       u"nobr",     u"noframes", u"noscript", u"object",
    u"ol",     u"option",  u"p",       u"param",      u"pre",      u"q",        u"rt",       u"ruby",
    u"s",      u"samp",    u"script",  u"select",     u"small",    u"span",     u"strike",   u"strong",
    u"style",  u"sub",     u"sup",     u"table",      u"tbody",    u"td",       u"textarea", u"tfoot",
    u"th",     u"thead",   u"title",   u"tr",         u"tt",       u"u",        u"ul",       u"var",
    u"wbr",    u"xml"};

constexpr const char16_t* InlineTags[] = {
    u"a",      u"acronym", u"b",    u"bdo", u"big",      u"button", u"cite", u"code", u"dd",
    u"del",    u"dfn",     u"dt",   u"em",  u"o:p",      u"font",   u"i",    u"ins",  u"kbd",
    u"label",  u"li",      u"nobr", u"p",   u"q",        u"s",      u"samp", u"span", u"strike",
    u"strong", u"sub",     u"sup",  u"td",  u"textarea", u"th",     u"tt",   u"u",    u"var"};
constexpr const char16_t* NonClosingTags[] = {u"area",    u"base",  u"basefont", u"bgsound", u"col",
                                              u"embed",   u"frame", u"hr",       u"img",     u"input",
                                              u"isindex", u"link",  u"meta",     u"wbr"};

struct TAttributeInformation {
  const char16_t* Name;
  bool Encode;
  bool IsUrl;
};

constexpr std::array<TAttributeInformation, 56> Attributes = {{
    {u"", true, false},
    {u"accesskey", true, false},
    {u"align", false, false},
    {u"alt", true, false},
    {u"background", true, true},
    {u"bgcolor", false, false},
    {u"border", false, false},
    {u"bordercolor", false, false},
    {u"cellpadding", false, false},
    {u"cellspacing", false, false},
    {u"checked", false, false},
    {u"class", true, false},
    {u"cols", false, false},
    {u"colspan", false, false},
    {u"disabled", false, false},
    {u"for", false, false},
    {u"height", false, false},
    {u"href", true, true},
    {u"id", false, false},
    {u"maxlength", false, false},
    {u"multiple", false, false},
    {u"Name", false, false},
    {u"nowrap", false, false},
    {u"onchange", true, false},
    {u"onclick", true, false},
    {u"readonly", false, false},
    {u"rows", false, false},
    {u"rowspan", false, false},
    {u"rules", false, false},
    {u"selected", false, false},
    {u"size", false, false},
    {u"src", false, true},
    {u"style", false, false},
    {u"tabindex", false, false},
    {u"target", false, false},
    {u"title", true, false},
    {u"type", false, false},
    {u"valign", false, false},
    {u"Value", true, false},
    {u"width", false, false},
    {u"wrap", false, false},
    {u"abbr", true, false},
    {u"autocomplete", false, false},
    {u"axis", true, false},
    {u"content", true, false},
    {u"coords", false, false},
    {u"_designerRegion", false, false},
    {u"dir", false, false},
    {u"headers", true, false},
    {u"longdesc", true, true},
    {u"rel", false, false},
    {u"scope", false, false},
    {u"shape", false, false},
    {u"line", false, false},
    {u"usemap", false, false},
    {u"vcard_name", false, false},
}};

struct TTagTables {
  std::array<TdxHtmlTextWriter::TTagType, 98> Types{};
  std::unordered_map<String, TdxHtmlTextWriterTag> TagMap;
  std::unordered_map<String, TdxHtmlTextWriterAttribute> AttributeMap;
};

String AsciiLower(StringView AText) {
  String lower;
  lower.reserve(AText.size());
  for (Char c : AText) lower.push_back(platform::AsciiLowerCase(c));
  return lower;
}

const TTagTables& Tables() {
  static const TTagTables tables = [] {
    TTagTables result;
    for (size_t i = 0; i < TagNames.size(); ++i) {
      auto type = TdxHtmlTextWriter::TTagType::Other;
      for (const char16_t* name : InlineTags)
        if (StringView(name) == TagNames[i]) type = TdxHtmlTextWriter::TTagType::Inline;
      for (const char16_t* name : NonClosingTags)
        if (StringView(name) == TagNames[i]) type = TdxHtmlTextWriter::TTagType::NonClosing;
      result.Types[i] = type;
      result.TagMap.emplace(TagNames[i], static_cast<TdxHtmlTextWriterTag>(i));
    }
    for (size_t i = 1; i < Attributes.size(); ++i)
      result.AttributeMap.emplace(AsciiLower(Attributes[i].Name), static_cast<TdxHtmlTextWriterAttribute>(i));
    return result;
  }();
  return tables;
}

const TAttributeInformation& AttributeInfo(TdxHtmlTextWriterAttribute AKey) {
  const auto index = static_cast<size_t>(AKey);
  return Attributes[index < Attributes.size() ? index : 0];
}

bool StartsWithJavascript(StringView AValue) {
  return AValue.size() >= 11 && platform::SameTextAscii(AValue.substr(0, 11), u"javascript:");
}

}  // namespace

TdxHtmlTextWriter::TdxHtmlTextWriter(TdxHtmlOutput& AWriter, String ATabString)
    : FTabString(std::move(ATabString)), FWriter(&AWriter) {
  FEndTags.reserve(16);
  FStyleList.reserve(32);
}

TdxHtmlTextWriterAttribute TdxHtmlTextWriter::GetAttributeKey(StringView AName) {
  if (AName.empty()) return TdxHtmlTextWriterAttribute::Invalid;
  auto found = Tables().AttributeMap.find(AsciiLower(AName));
  return found == Tables().AttributeMap.end() ? TdxHtmlTextWriterAttribute::Invalid : found->second;
}

TdxHtmlTextWriterTag TdxHtmlTextWriter::GetTagKey(StringView AName) {
  if (AName.empty()) return TdxHtmlTextWriterTag::Unknown;
  auto found = Tables().TagMap.find(AsciiLower(AName));
  return found == Tables().TagMap.end() ? TdxHtmlTextWriterTag::Unknown : found->second;
}

String TdxHtmlTextWriter::GetTagName(TdxHtmlTextWriterTag AKey) {
  const auto index = static_cast<size_t>(AKey);
  return index < TagNames.size() ? String(TagNames[index]) : String();
}

String TdxHtmlTextWriter::GetAttributeName(TdxHtmlTextWriterAttribute AKey) {
  return AttributeInfo(AKey).Name;
}

TdxHtmlTextWriter::TTagType TdxHtmlTextWriter::GetTagType(TdxHtmlTextWriterTag AKey) {
  const auto index = static_cast<size_t>(AKey);
  return index < TagNames.size() ? Tables().Types[index] : TTagType::Other;
}

void TdxHtmlTextWriter::AddAttribute(StringView AName, std::optional<String> AValue) {
  AddRenderAttribute(AName, std::move(AValue), GetAttributeKey(AName), false);
}

void TdxHtmlTextWriter::AddAttribute(TdxHtmlTextWriterAttribute AKey, std::optional<String> AValue) {
  if (AKey == TdxHtmlTextWriterAttribute::Invalid) return;
  AddRenderAttribute(AttributeInfo(AKey).Name, std::move(AValue), AKey, AttributeInfo(AKey).IsUrl);
}

void TdxHtmlTextWriter::AddAttribute(StringView AName, const String& AValue, bool) {
  const TdxHtmlTextWriterAttribute key = GetAttributeKey(AName);
  if (key == TdxHtmlTextWriterAttribute::Invalid) return;
  AddRenderAttribute(AName, AValue, key, false);
}

void TdxHtmlTextWriter::AddAttribute(TdxHtmlTextWriterAttribute AKey, const String& AValue, bool) {
  if (AKey == TdxHtmlTextWriterAttribute::Invalid) return;
  AddRenderAttribute(AttributeInfo(AKey).Name, AValue, AKey, AttributeInfo(AKey).IsUrl);
}

void TdxHtmlTextWriter::AddRenderAttribute(StringView AName, std::optional<String> AValue,
                                           TdxHtmlTextWriterAttribute AKey, bool AIsUrl) {
  for (TRenderAttribute& attribute : FAttributesList)
    if (attribute.Name == AName) {
      attribute = {String(AName), std::move(AValue), AKey, AIsUrl};
      return;
    }
  FAttributesList.push_back({String(AName), std::move(AValue), AKey, AIsUrl});
}

void TdxHtmlTextWriter::AddStyleAttribute(StringView AName, const String& AValue) {
  AddRenderStyle(AName, AValue, TdxCssTextWriter::GetStyleKey(AName));
}

void TdxHtmlTextWriter::AddStyleAttribute(TdxHtmlTextWriterStyle AKey, const String& AValue) {
  AddRenderStyle(TdxCssTextWriter::GetStyleName(AKey), AValue, AKey);
}

void TdxHtmlTextWriter::AddRenderStyle(StringView AName, const String& AValue, TdxHtmlTextWriterStyle AKey) {
  if (AValue.empty()) return;
  FStyleList.push_back({String(AName), AValue, AKey});
}

String TdxHtmlTextWriter::EncodeUrl(StringView AUrl) {
  if (htmlexport::IsUncSharePath(AUrl)) return String(AUrl);
  return htmlexport::UrlPathEncode(AUrl);
}

void TdxHtmlTextWriter::RenderBeginTag(StringView AName) {
  FTagName = String(AName);
  const TdxHtmlTextWriterTag key = GetTagKey(AName);
  RenderBeginTag(key);
}

void TdxHtmlTextWriter::RenderBeginTag(TdxHtmlTextWriterTag AKey) {
  FTagKey = AKey;
  if (AKey != TdxHtmlTextWriterTag::Unknown) FTagName = GetTagName(AKey);
  const TTagType type = GetTagType(AKey);
  WritePendingTabs();
  FWriter->Write(u'<');
  FWriter->Write(FTagName);
  std::optional<String> extraStyle;
  for (const TRenderAttribute& attribute : FAttributesList) {
    if (attribute.Key == TdxHtmlTextWriterAttribute::Style) {
      extraStyle = attribute.Value.value_or(String());
      continue;
    }
    FWriter->Write(u' ');
    FWriter->Write(attribute.Name);
    if (!attribute.Value) continue;
    FWriter->Write(u"=\"");
    String value = *attribute.Value;
    if (attribute.IsUrl &&
        !(attribute.Key == TdxHtmlTextWriterAttribute::Href && StartsWithJavascript(value)))
      value = EncodeUrl(value);
    htmlexport::HtmlAttributeEncode(value, *FWriter);
    FWriter->Write(u'"');
  }
  if (!FStyleList.empty() || (extraStyle && !extraStyle->empty())) {
    FWriter->Write(u" style=\"");
    // Declarations are encoded for the attribute they stand in, so no value can end it.
    TdxStringHtmlOutput declarations;
    TdxCssTextWriter::WriteStyleDeclarations(declarations, FStyleList);
    if (extraStyle) declarations.Write(*extraStyle);
    htmlexport::HtmlAttributeEncode(declarations.Text(), *FWriter);
    FWriter->Write(u'"');
  }
  FWriter->Write(type == TTagType::NonClosing ? StringView(u" />") : StringView(u">"));
  String endTag;
  if (type != TTagType::NonClosing) {
    if (type == TTagType::Inline) {
      ++FInlineCount;
    } else {
      WriteLine();
      ++FIndentLevel;
    }
    endTag = u"</" + FTagName + u">";
  }
  FEndTags.push_back({FTagKey, std::move(endTag)});
  FStyleList.clear();
  FAttributesList.clear();
}

void TdxHtmlTextWriter::RenderEndTag() {
  if (FEndTags.empty()) throw platform::InvalidOperationException(u"HTMLTextWriterUnbalancedPop");
  TTagStackEntry entry = std::move(FEndTags.back());
  FEndTags.pop_back();
  FTagKey = entry.TagKey;
  if (FTagKey != TdxHtmlTextWriterTag::Unknown) FTagName = GetTagName(FTagKey);
  if (entry.EndTagText.empty()) return;
  if (GetTagType(FTagKey) == TTagType::Inline) {
    --FInlineCount;
    Write(entry.EndTagText);
  } else {
    SetIndent(FIndentLevel - 1);
    Write(entry.EndTagText);
    WriteLine();
  }
}

void TdxHtmlTextWriter::EnterStyle(TdxWebStyle& AStyle, TdxHtmlTextWriterTag ATag) {
  if (AStyle.IsEmpty() && ATag == TdxHtmlTextWriterTag::Span) return;
  AStyle.AddAttributesToRender(*this, nullptr);
  RenderBeginTag(ATag);
}

void TdxHtmlTextWriter::ExitStyle(TdxWebStyle& AStyle, TdxHtmlTextWriterTag ATag) {
  if (AStyle.IsEmpty() && ATag == TdxHtmlTextWriterTag::Span) return;
  RenderEndTag();
}

// The layout is never aligned or kept from wrapping here, so its div has no attributes.
void TdxHtmlTextWriter::WriteLayoutBegin() {
  WriteBeginTag(u"div");
  Write(u">");
}

void TdxHtmlTextWriter::WriteBeginTag(StringView AName) {
  WritePendingTabs();
  FWriter->Write(u'<');
  FWriter->Write(AName);
}

void TdxHtmlTextWriter::WriteFullBeginTag(StringView AName) {
  WriteBeginTag(AName);
  FWriter->Write(u'>');
}

void TdxHtmlTextWriter::WriteEndTag(StringView AName) {
  WritePendingTabs();
  FWriter->Write(u"</");
  FWriter->Write(AName);
  FWriter->Write(u'>');
}

void TdxHtmlTextWriter::WriteAttribute(StringView AName, StringView AValue, bool) {
  FWriter->Write(u' ');
  FWriter->Write(AName);
  if (AValue.empty()) return;
  FWriter->Write(u"=\"");
  htmlexport::HtmlAttributeEncode(AValue, *FWriter);
  FWriter->Write(u'"');
}

void TdxHtmlTextWriter::WriteStyleAttribute(StringView AName, StringView AValue, bool AEncode) {
  FWriter->Write(AName);
  FWriter->Write(u':');
  if (AEncode)
    htmlexport::HtmlAttributeEncode(AValue, *FWriter);
  else
    FWriter->Write(AValue);
  FWriter->Write(u';');
}

void TdxHtmlTextWriter::WritePendingTabs() {
  if (!FTabsPending) return;
  for (int32_t i = 0; i < FIndentLevel; ++i) FWriter->Write(FTabString);
  FTabsPending = false;
}

void TdxHtmlTextWriter::Write(StringView AText) {
  WritePendingTabs();
  FWriter->Write(AText);
}

void TdxHtmlTextWriter::Write(Char AChar) {
  WritePendingTabs();
  FWriter->Write(AChar);
}

void TdxHtmlTextWriter::WriteLine() {
  FWriter->WriteLine();
  FTabsPending = true;
}

void TdxHtmlTextWriter::WriteLine(StringView AText) {
  WritePendingTabs();
  FWriter->Write(AText);
  WriteLine();
}

void TdxHtmlTextWriter::WriteLineNoTabs(StringView AText) {
  FWriter->Write(AText);
  WriteLine();
}

void TdxHtmlTextWriter::WriteEncodedText(StringView AText) {
  if (AText.empty()) throw platform::ArgumentException(u"text");
  size_t start = 0;
  while (start <= AText.size()) {
    size_t end = AText.find(Char(0xA0), start);
    if (end == StringView::npos) end = AText.size();
    if (end > start) {
      WritePendingTabs();
      htmlexport::HtmlEncode(AText.substr(start, end - start), *FWriter);
    }
    if (end < AText.size()) Write(u"&nbsp;");
    start = end + 1;
  }
}

void TdxHtmlTextWriter::WriteUrlEncodedString(StringView AText, bool AArgument) {
  for (Char c : AText) {
    if (htmlexport::IsUrlSafeChar(c) || (!AArgument && (c == u'#' || c == u',' || c == u'/' || c == u':'))) {
      Write(c);
    } else if (AArgument && c == u' ') {
      Write(u'+');
    } else if (c > 0x7F) {
      Write(htmlexport::UrlEncodeNonAscii(StringView(&c, 1)));
    } else {
      const Char code[3] = {u'%', htmlexport::HexDigit(c >> 4), htmlexport::HexDigit(c & 15)};
      Write(StringView(code, 3));
    }
  }
}

void TdxHtmlTextWriter::WriteEncodedUrl(StringView AUrl) {
  const size_t query = AUrl.find(u'?');
  if (query == StringView::npos) {
    WriteUrlEncodedString(AUrl, false);
    return;
  }
  WriteUrlEncodedString(AUrl.substr(0, query), false);
  Write(AUrl.substr(query));
}

void TdxHtmlTextWriter::WriteEncodedUrlParameter(StringView AText) { WriteUrlEncodedString(AText, true); }
