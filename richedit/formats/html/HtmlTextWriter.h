#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/html/HtmlCssTextWriter.h"
#include "richedit/formats/html/HtmlExportUtils.h"

class TdxWebStyle;

enum class TdxHtmlTextWriterTag : uint8_t {
  Unknown,
  A,
  Acronym,
  Address,
  Area,
  B,
  Base,
  Basefont,
  Bdo,
  Bgsound,
  Big,
  Blockquote,
  Body,
  Br,
  Button,
  Caption,
  Center,
  Cite,
  Code,
  Col,
  Colgroup,
  Dd,
  Del,
  Dfn,
  Dir,
  Div,
  Dl,
  Dt,
  Em,
  Embed,
  EmptyP,
  Fieldset,
  Font,
  Form,
  Frame,
  Frameset,
  H1,
  H2,
  H3,
  H4,
  H5,
  H6,
  Head,
  Hr,
  Html,
  I,
  Iframe,
  Img,
  Input,
  Ins,
  Isindex,
  Kbd,
  Label,
  Legend,
  Li,
  Link,
  Map,
  Marquee,
  Menu,
  Meta,
  Nobr,
  Noframes,
  Noscript,
  Object,
  Ol,
  Option,
  P,
  Param,
  Pre,
  Q,
  Rt,
  Ruby,
  S,
  Samp,
  Script,
  Select,
  Small,
  Span,
  Strike,
  Strong,
  Style,
  Sub,
  Sup,
  Table,
  Tbody,
  Td,
  Textarea,
  Tfoot,
  Th,
  Thead,
  Title,
  Tr,
  Tt,
  U,
  Ul,
  Var,
  Wbr,
  Xml
};

enum class TdxHtmlTextWriterAttribute : uint8_t {
  Invalid,
  Accesskey,
  Align,
  Alt,
  Background,
  Bgcolor,
  Border,
  Bordercolor,
  Cellpadding,
  Cellspacing,
  Checked,
  Class,
  Cols,
  Colspan,
  Disabled,
  For,
  Height,
  Href,
  Id,
  Maxlength,
  Multiple,
  Name,
  Nowrap,
  Onchange,
  Onclick,
  ReadOnly,
  Rows,
  Rowspan,
  Rules,
  Selected,
  Size,
  Src,
  Style,
  Tabindex,
  Target,
  Title,
  Type,
  Valign,
  Value,
  Width,
  Wrap,
  Abbr,
  AutoComplete,
  Axis,
  Content,
  Coords,
  DesignerRegion,
  Dir,
  Headers,
  Longdesc,
  Rel,
  Scope,
  Shape,
  Line,
  Usemap,
  VCardName
};

enum class TdxWebHorizontalAlign : uint8_t { NotSet, Left, Center, Right, Justify };

// Writes tags, attributes and text as lower-case XHTML with one indent string per level of
// nested block elements. Every attribute value is written attribute-encoded, whatever the
// attribute (a page that a document's names and addresses reach must stay well-formed); URL
// attributes are percent-encoded first, except javascript: hrefs, which are left for the
// content writer to refuse.
class TdxHtmlTextWriter {
 public:
  enum class TTagType : uint8_t { Inline, NonClosing, Other };

  explicit TdxHtmlTextWriter(TdxHtmlOutput& AWriter, String ATabString = u"\t");

  int32_t Indent() const { return FIndentLevel; }
  void SetIndent(int32_t AValue) { FIndentLevel = AValue < 0 ? 0 : AValue; }
  // Whether the next text starts a line and gets the indent first.
  bool TabsPending() const { return FTabsPending; }
  void SetTabsPending(bool AValue) { FTabsPending = AValue; }
  TdxHtmlOutput& InnerWriter() const { return *FWriter; }
  void Flush() { FWriter->Flush(); }

  static TdxHtmlTextWriterAttribute GetAttributeKey(StringView AName);
  static TdxHtmlTextWriterTag GetTagKey(StringView AName);
  static String GetTagName(TdxHtmlTextWriterTag AKey);
  static String GetAttributeName(TdxHtmlTextWriterAttribute AKey);
  static TTagType GetTagType(TdxHtmlTextWriterTag AKey);

  void AddAttribute(StringView AName, std::optional<String> AValue);
  void AddAttribute(TdxHtmlTextWriterAttribute AKey, std::optional<String> AValue);
  // Names outside the attribute table are dropped.
  void AddAttribute(StringView AName, const String& AValue, bool AEncode);
  void AddAttribute(TdxHtmlTextWriterAttribute AKey, const String& AValue, bool AEncode);
  void AddStyleAttribute(StringView AName, const String& AValue);
  void AddStyleAttribute(TdxHtmlTextWriterStyle AKey, const String& AValue);

  void RenderBeginTag(TdxHtmlTextWriterTag AKey);
  void RenderBeginTag(StringView AName);
  // Raises "HTMLTextWriterUnbalancedPop" when no element is open.
  void RenderEndTag();
  void EnterStyle(TdxWebStyle& AStyle, TdxHtmlTextWriterTag ATag);
  void ExitStyle(TdxWebStyle& AStyle, TdxHtmlTextWriterTag ATag);
  void WriteLayoutBegin();

  void WriteBeginTag(StringView AName);
  void WriteFullBeginTag(StringView AName);
  void WriteEndTag(StringView AName);
  void WriteAttribute(StringView AName, StringView AValue, bool AEncode = true);
  void WriteStyleAttribute(StringView AName, StringView AValue, bool AEncode = true);
  void WriteBreak() { Write(u"<br />"); }

  void Write(StringView AText);
  void Write(Char AChar);
  void WriteLine();
  void WriteLine(StringView AText);
  void WriteLineNoTabs(StringView AText);
  void WriteHtmlAttributeEncode(StringView AText) { htmlexport::HtmlAttributeEncode(AText, *FWriter); }
  // An empty text raises the argument error "text".
  void WriteEncodedText(StringView AText);
  void WriteEncodedUrl(StringView AUrl);
  void WriteEncodedUrlParameter(StringView AText);
  static String EncodeUrl(StringView AUrl);

  int32_t OpenElementCount() const { return static_cast<int32_t>(FEndTags.size()); }

 private:
  struct TRenderAttribute {
    String Name;
    std::optional<String> Value;
    TdxHtmlTextWriterAttribute Key;
    bool IsUrl;
  };
  struct TTagStackEntry {
    TdxHtmlTextWriterTag TagKey;
    String EndTagText;
  };

  void AddRenderAttribute(StringView AName, std::optional<String> AValue, TdxHtmlTextWriterAttribute AKey,
                          bool AIsUrl);
  void AddRenderStyle(StringView AName, const String& AValue, TdxHtmlTextWriterStyle AKey);
  void WritePendingTabs();
  void WriteUrlEncodedString(StringView AText, bool AArgument);

  std::vector<TRenderAttribute> FAttributesList;
  std::vector<TTagStackEntry> FEndTags;
  std::vector<TdxWebRenderStyle> FStyleList;
  TdxHtmlTextWriterTag FTagKey = TdxHtmlTextWriterTag::Unknown;
  String FTagName;
  int32_t FIndentLevel = 0;
  int32_t FInlineCount = 0;
  bool FTabsPending = false;
  String FTabString;
  TdxHtmlOutput* FWriter;  // not owned
};
