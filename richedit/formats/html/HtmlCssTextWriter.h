#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/formats/html/HtmlExportUtils.h"

class TdxHtmlTextWriter;

enum class TdxHtmlTextWriterStyle : uint8_t {
  Invalid,
  BackgroundColor,
  BackgroundImage,
  BorderCollapse,
  BorderColor,
  BorderStyle,
  BorderWidth,
  Color,
  FontFamily,
  FontSize,
  FontStyle,
  FontWeight,
  Height,
  TextDecoration,
  Width,
  ListStyleImage,
  ListStyleType,
  Cursor,
  Direction,
  Display,
  Filter,
  FontVariant,
  Left,
  Margin,
  MarginBottom,
  MarginLeft,
  MarginRight,
  MarginTop,
  Overflow,
  OverflowX,
  OverflowY,
  Padding,
  PaddingBottom,
  PaddingLeft,
  PaddingRight,
  PaddingTop,
  Position,
  TextAlign,
  VerticalAlign,
  TextOverflow,
  Top,
  Visibility,
  WhiteSpace,
  ZIndex
};

// One pending declaration of an HTML text writer.
struct TdxWebRenderStyle {
  String Name;
  String Value;
  TdxHtmlTextWriterStyle Key = TdxHtmlTextWriterStyle::Invalid;
};

// The CSS properties the writer knows by key, and how their declarations are written.
class TdxCssTextWriter {
 public:
  explicit TdxCssTextWriter(TdxHtmlOutput& AWriter) : FWriter(&AWriter) {}
  static TdxHtmlTextWriterStyle GetStyleKey(StringView AName);
  static String GetStyleName(TdxHtmlTextWriterStyle AKey);
  static bool IsStyleEncoded(TdxHtmlTextWriterStyle AKey);
  static bool IsStyleUrl(TdxHtmlTextWriterStyle AKey);

  void Write(StringView AText) { FWriter->Write(AText); }
  void WriteAttribute(StringView AName, StringView AValue);
  void WriteAttribute(TdxHtmlTextWriterStyle AKey, StringView AValue);
  void WriteBeginCssRule(StringView ASelector);
  void WriteEndCssRule();

  // name:value; with a URL-valued declaration written as url(...).
  static void WriteStyleDeclaration(TdxHtmlOutput& AWriter, TdxHtmlTextWriterStyle AKey, StringView AName,
                                    StringView AValue);
  static void WriteStyleDeclarations(TdxHtmlOutput& AWriter, const std::vector<TdxWebRenderStyle>& AStyles);
  static void WriteUrlValue(TdxHtmlOutput& AWriter, StringView AValue);

 private:
  TdxHtmlOutput* FWriter;  // not owned
};

class TdxStateBag;

// The CSS declarations of one element or one class: those added by name (or parsed from a style
// text) come first, then those added by key; each group keeps the order of first addition.
class TdxCssStyleCollection {
 public:
  explicit TdxCssStyleCollection(TdxStateBag* AState = nullptr) : FState(AState) {}

  int32_t Count();
  String GetItem(StringView AName);
  String GetItem(TdxHtmlTextWriterStyle AKey) const;
  std::vector<String> Keys();
  String Value();
  void SetValue(const String& AValue);
  // An empty name raises the argument error "key".
  void Add(StringView AName, const String& AValue);
  void Add(TdxHtmlTextWriterStyle AKey, const String& AValue);
  void Remove(StringView AName);
  void Remove(TdxHtmlTextWriterStyle AKey);
  void Clear();
  void Render(TdxCssTextWriter& AWriter);
  void Render(TdxHtmlTextWriter& AWriter);
  String BuildString();

 private:
  void EnsureParsed();
  void ParseString();
  void StoreString();

  std::optional<std::vector<std::pair<TdxHtmlTextWriterStyle, String>>> FHtmlStyleTable;
  std::optional<std::vector<std::pair<String, String>>> FStyleTable;
  TdxStateBag* FState;  // not owned
  String FStyle;
};

namespace htmlexport {

// The name between apostrophes when it holds a blank followed by a digit. Characters that would
// end the string, the declaration, the rule or the style element (\, quotes, <, >, &, {, }, ;
// and controls) are written as CSS escapes, so a font name can never leave its declaration.
String QuoteFontFamily(StringView AName);
String FontWeightText(bool ABold);
String FontStyleText(bool AItalic);
String TextDecorationText(bool AStrikeout, bool AUnderline);
void FillFontStyle(const String& AFontName, TdxGraphicUnit AUnit, bool ABold, float AFontSize, bool AItalic,
                   bool AStrikeout, bool AUnderline, bool ASizeInPixels, TdxCssStyleCollection& AStyle);
void FillCharacterStyle(const String& AFontName, TdxGraphicUnit AUnit, bool ABold, float AFontSize,
                        bool AItalic, bool AStrikeout, bool AUnderline, TdxAlphaColor AForeColor,
                        TdxAlphaColor ABackColor, bool ASizeInPixels, TdxCssStyleCollection& AStyle);

}  // namespace htmlexport
