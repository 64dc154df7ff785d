#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/formats/html/HtmlCssTextWriter.h"
#include "richedit/formats/html/HtmlExportUtils.h"
#include "richedit/formats/html/HtmlTextWriter.h"

class TdxHtmlControl;
class TdxWebStyle;

enum class TdxWebBorderStyle : uint8_t {
  NotSet,
  None,
  Dotted,
  Dashed,
  Solid,
  Double,
  Groove,
  Ridge,
  Inset,
  Outset
};

// The font part of a control style; its values live in the style's bag.
class TdxWebFontInfo {
 public:
  explicit TdxWebFontInfo(TdxWebStyle* AOwner) : FOwner(AOwner) {}
  TdxWebStyle* Owner() const { return FOwner; }
  bool Bold() const;
  void SetBold(bool AValue);
  bool Italic() const;
  void SetItalic(bool AValue);
  bool Overline() const;
  void SetOverline(bool AValue);
  bool Strikeout() const;
  void SetStrikeout(bool AValue);
  bool Underline() const;
  void SetUnderline(bool AValue);
  std::vector<String> Names() const;
  void SetNames(const std::vector<String>& AValue);
  String Name() const;
  void SetName(const String& AValue);
  TdxWebFontUnit Size() const;
  // AsUnit with a negative number raises the argument-out-of-range error "value".
  void SetSize(const TdxWebFontUnit& AValue);
  void ClearDefaults();
  void CopyFrom(const TdxWebFontInfo* ASource);
  void MergeWith(const TdxWebFontInfo* ASource);
  void Reset();
  String ToString() const;

 private:
  TdxWebStyle* FOwner;  // not owned
};

// The control style: colours, border, size, CSS class and font, turned into a class attribute
// and declarations when its control renders. It keeps its values in a bag of its own, so that
// they never come out as attributes of the element as well.
class TdxWebStyle {
 public:
  enum class TAssignedValue : uint8_t {
    BackColor,
    BorderColor,
    BorderStyle,
    BorderWidth,
    CssClass,
    ForeColor,
    Height,
    Width,
    FontBold,
    FontItalic,
    FontNames,
    FontOverline,
    FontSize,
    FontStrikeout,
    FontUnderline
  };

  TdxWebStyle();
  virtual ~TdxWebStyle() = default;
  TdxWebStyle(const TdxWebStyle&) = delete;
  TdxWebStyle& operator=(const TdxWebStyle&) = delete;

  TdxAlphaColor BackColor() const;
  void SetBackColor(TdxAlphaColor AValue);
  TdxAlphaColor BorderColor() const;
  void SetBorderColor(TdxAlphaColor AValue);
  TdxAlphaColor ForeColor() const;
  void SetForeColor(TdxAlphaColor AValue);
  TdxWebBorderStyle BorderStyle() const;
  void SetBorderStyle(TdxWebBorderStyle AValue);
  TdxWebUnit BorderWidth() const;
  // A percentage or a negative width raises "value".
  void SetBorderWidth(const TdxWebUnit& AValue);
  TdxWebUnit Height() const;
  void SetHeight(const TdxWebUnit& AValue);  // negative: "AValue"
  TdxWebUnit Width() const;
  void SetWidth(const TdxWebUnit& AValue);  // negative: "value"
  String CssClass() const;
  void SetCssClass(const String& AValue);
  TdxWebFontInfo& Font() { return FFontInfo; }
  const TdxWebFontInfo& Font() const { return FFontInfo; }
  const String& RegisteredCssClass() const { return FRegisteredCssClass; }
  void SetRegisteredCssClass(const String& AValue) { FRegisteredCssClass = AValue; }

  virtual bool IsEmpty() const { return FAssignedValues == 0 && FRegisteredCssClass.empty(); }
  bool IsSet(TAssignedValue AValue) const { return (FAssignedValues & Bit(AValue)) != 0; }
  void ClearBit(TAssignedValue AValue) { FAssignedValues &= static_cast<uint16_t>(~Bit(AValue)); }
  virtual void SetBit(TAssignedValue AValue) { FAssignedValues |= Bit(AValue); }

  std::unique_ptr<TdxCssStyleCollection> GetStyleAttributes() const;
  virtual void FillStyleAttributes(TdxCssStyleCollection& ACollection) const;
  virtual void AddAttributesToRender(TdxHtmlTextWriter& AWriter, TdxHtmlControl* AOwner) const;
  // A style with a registered class raises "Style_RegisteredStylesAreReadOnly".
  virtual void CopyFrom(const TdxWebStyle* ASource);
  virtual void MergeWith(const TdxWebStyle* ASource);
  virtual void Reset();

  TdxStateBag& ViewState() { return FStateBag; }
  const TdxStateBag& ViewState() const { return FStateBag; }
  void RemoveValue(TAssignedValue AValue, StringView AKey);

 private:
  static uint16_t Bit(TAssignedValue AValue) {
    return static_cast<uint16_t>(1u << static_cast<uint8_t>(AValue));
  }
  TdxAlphaColor Color(TAssignedValue AValue, StringView AKey) const;
  TdxWebUnit Unit(TAssignedValue AValue, StringView AKey) const;

  uint16_t FAssignedValues = 0;
  TdxWebFontInfo FFontInfo;
  String FRegisteredCssClass;
  TdxStateBag FStateBag;
};

class TdxWebControlBase;

// The children of a control, in order. It owns none of them: each control has one owner, the
// writer part that made it, and lives until the page is rendered.
class TdxWebControlCollection {
 public:
  explicit TdxWebControlCollection(TdxWebControlBase* AOwner) : FOwner(AOwner) {}
  virtual ~TdxWebControlCollection() = default;
  int32_t Count() const { return static_cast<int32_t>(FControls.size()); }
  TdxWebControlBase* Items(int32_t AIndex) const;
  virtual void Add(TdxWebControlBase* AControl);
  virtual void AddAt(int32_t AIndex, TdxWebControlBase* AControl);
  bool Contains(const TdxWebControlBase* AControl) const { return IndexOf(AControl) >= 0; }
  int32_t IndexOf(const TdxWebControlBase* AControl) const;
  void Remove(TdxWebControlBase* AControl);
  void RemoveAt(int32_t AIndex);
  void Clear();
  const std::vector<TdxWebControlBase*>& List() const { return FControls; }

 private:
  std::vector<TdxWebControlBase*> FControls;  // not owned
  TdxWebControlBase* FOwner;                  // not owned
};

// A child list that refuses children: "Add" and "AddAt" raise the not-supported error.
class TdxWebEmptyControlCollection : public TdxWebControlCollection {
 public:
  using TdxWebControlCollection::TdxWebControlCollection;
  void Add(TdxWebControlBase* AControl) override;
  void AddAt(int32_t AIndex, TdxWebControlBase* AControl) override;
};

// A node of the page: a parent, ordered children, an id and a bag of values. It renders its
// children; the HTML controls below add their tags.
class TdxWebControlBase {
 public:
  TdxWebControlBase() = default;
  virtual ~TdxWebControlBase();
  TdxWebControlBase(const TdxWebControlBase&) = delete;
  TdxWebControlBase& operator=(const TdxWebControlBase&) = delete;

  TdxWebControlCollection& Controls();
  bool HasControls() const { return FControls && FControls->Count() > 0; }
  TdxWebControlBase* Parent() const { return FParent; }
  const String& ID() const { return FId; }
  void SetID(const String& AValue) { FId = AValue; }
  // The id with every ":" as "_".
  String ClientID() const;
  TdxStateBag& ViewState();
  bool Visible() const;
  void SetVisible(bool AValue) { FInvisible = !AValue; }
  String ResolveClientUrl(const String& AUrl) const { return AUrl; }
  bool IsDescendentOf(const TdxWebControlBase* AAncestor) const;
  virtual bool IsLiteralControl() const { return false; }
  bool IsLiteralContent() const;

  void RenderControl(TdxHtmlTextWriter& AWriter);
  virtual void Render(TdxHtmlTextWriter& AWriter) { RenderChildren(AWriter); }
  void RenderChildren(TdxHtmlTextWriter& AWriter);

  // Called by the child list.
  virtual void AddedControl(TdxWebControlBase* AControl, int32_t AIndex);
  virtual void RemovedControl(TdxWebControlBase* AControl);

 protected:
  virtual std::unique_ptr<TdxWebControlCollection> CreateControlCollection();
  void DetachFromParent() { FParent = nullptr; }

 private:
  friend class TdxWebControlCollection;
  std::unique_ptr<TdxWebControlCollection> FControls;
  std::unique_ptr<TdxStateBag> FViewState;
  TdxWebControlBase* FParent = nullptr;  // not owned
  String FId;
  bool FInvisible = false;
};

// The attributes of an HTML control, over its bag; "style" is the CSS collection's text.
class TdxWebAttributeCollection {
 public:
  explicit TdxWebAttributeCollection(TdxStateBag* ABag) : FBag(ABag) {}
  int32_t Count() const { return FBag->Count(); }
  std::vector<String> Keys() const { return FBag->Keys(); }
  TdxCssStyleCollection& CssStyle();
  std::optional<String> Item(StringView AKey);
  void SetItem(StringView AKey, std::optional<String> AValue);
  void Add(StringView AKey, std::optional<String> AValue) { SetItem(AKey, std::move(AValue)); }
  void Remove(StringView AKey);
  void Clear();
  void AddAttributes(TdxHtmlTextWriter& AWriter);
  void Render(TdxHtmlTextWriter& AWriter);

 private:
  TdxStateBag* FBag;  // not owned
  std::unique_ptr<TdxCssStyleCollection> FStyleCollection;
};

// A node with an HTML tag, attributes, declarations and a control style. It renders its begin
// tag alone, which suits elements without content.
class TdxHtmlControl : public TdxWebControlBase {
 public:
  explicit TdxHtmlControl(TdxHtmlTextWriterTag ATagKey) : FTagKey(ATagKey) {}

  TdxHtmlTextWriterTag TagKey() const { return FTagKey; }
  String TagName() const;
  TdxWebAttributeCollection& Attributes();
  TdxCssStyleCollection& Style() { return Attributes().CssStyle(); }
  TdxWebStyle& ControlStyle();
  bool ControlStyleCreated() const { return FControlStyle != nullptr; }
  TdxWebBorderStyle BorderStyle() const {
    return FControlStyle ? FControlStyle->BorderStyle() : TdxWebBorderStyle::NotSet;
  }
  void SetBorderStyle(TdxWebBorderStyle AValue) { ControlStyle().SetBorderStyle(AValue); }
  TdxWebUnit BorderWidth() const { return FControlStyle ? FControlStyle->BorderWidth() : TdxWebUnit(); }
  void SetBorderWidth(const TdxWebUnit& AValue) { ControlStyle().SetBorderWidth(AValue); }
  TdxWebUnit Height() const { return FControlStyle ? FControlStyle->Height() : TdxWebUnit(); }
  void SetHeight(const TdxWebUnit& AValue) { ControlStyle().SetHeight(AValue); }
  TdxWebUnit Width() const { return FControlStyle ? FControlStyle->Width() : TdxWebUnit(); }
  void SetWidth(const TdxWebUnit& AValue) { ControlStyle().SetWidth(AValue); }
  String CssClass() const { return FControlStyle ? FControlStyle->CssClass() : String(); }
  void SetCssClass(const String& AValue) { ControlStyle().SetCssClass(AValue); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  const String& ToolTip() const { return FToolTip; }
  void SetToolTip(const String& AValue) { FToolTip = AValue; }
  String GetAttribute(StringView AName) { return Attributes().Item(AName).value_or(String()); }
  void SetAttribute(StringView AName, const String& AValue) { Attributes().SetItem(AName, AValue); }

  void Render(TdxHtmlTextWriter& AWriter) override { RenderBeginTag(AWriter); }
  virtual void RenderBeginTag(TdxHtmlTextWriter& AWriter);
  virtual void AddAttributesToRender(TdxHtmlTextWriter& AWriter);

 protected:
  std::unique_ptr<TdxWebControlCollection> CreateControlCollection() override;
  void AddDisplayInlineBlockIfNeeded(TdxHtmlTextWriter& AWriter);

 private:
  TdxHtmlTextWriterTag FTagKey;
  std::unique_ptr<TdxWebAttributeCollection> FAttributes;
  std::unique_ptr<TdxWebStyle> FControlStyle;
  String FToolTip;
  bool FEnabled = true;
};

class TdxHtmlLiteralControl;

// An element with content: begin tag, children, end tag.
class TdxHtmlContainerControl : public TdxHtmlControl {
 public:
  using TdxHtmlControl::TdxHtmlControl;
  ~TdxHtmlContainerControl() override;
  void Render(TdxHtmlTextWriter& AWriter) override;
  virtual void RenderEndTag(TdxHtmlTextWriter& AWriter) { AWriter.RenderEndTag(); }
  // Raises "Inner_Content_not_literal" when the content is not one literal.
  String InnerHtml();
  void SetInnerHtml(const String& AValue);
  String InnerText() { return htmlexport::HtmlDecode(InnerHtml()); }
  void SetInnerText(const String& AValue) { SetInnerHtml(htmlexport::HtmlEncode(AValue)); }

 protected:
  std::unique_ptr<TdxWebControlCollection> CreateControlCollection() override;

 private:
  std::unique_ptr<TdxHtmlLiteralControl> FLiteralControl;
};

// A container that may own a data control handed to it, destroyed with it.
class TdxHtmlGenericControl : public TdxHtmlContainerControl {
 public:
  explicit TdxHtmlGenericControl(TdxHtmlTextWriterTag ATagKey,
                                 std::unique_ptr<TdxWebControlBase> ADataControl = nullptr)
      : TdxHtmlContainerControl(ATagKey), FDataControl(std::move(ADataControl)) {}
  TdxWebControlBase* DataControl() const { return FDataControl.get(); }

 private:
  std::unique_ptr<TdxWebControlBase> FDataControl;
};

class TdxHtmlAnchor : public TdxHtmlContainerControl {
 public:
  TdxHtmlAnchor() : TdxHtmlContainerControl(TdxHtmlTextWriterTag::A) {}
  String HRef() { return GetAttribute(u"href"); }
  void SetHRef(const String& AValue) { SetAttribute(u"href", AValue); }
  String Name() { return GetAttribute(u"name"); }
  void SetName(const String& AValue) { SetAttribute(u"name", AValue); }
  String Target() { return GetAttribute(u"target"); }
  void SetTarget(const String& AValue) { SetAttribute(u"target", AValue); }
  String Title() { return GetAttribute(u"title"); }
  void SetTitle(const String& AValue) { SetAttribute(u"title", AValue); }
};

// An ol or ul that remembers the list level and abstract list of the item that opened it.
class TdxNumberingListWebControl : public TdxHtmlGenericControl {
 public:
  TdxNumberingListWebControl(TdxHtmlTextWriterTag ATagKey, int32_t ACurrentLevelIndex,
                             int32_t AAbstractListIndex)
      : TdxHtmlGenericControl(ATagKey),
        FAbstractListIndex(AAbstractListIndex),
        FCurrentLevelIndex(ACurrentLevelIndex) {}
  int32_t AbstractListIndex() const { return FAbstractListIndex; }
  int32_t CurrentLevelIndex() const { return FCurrentLevelIndex; }

 private:
  int32_t FAbstractListIndex;
  int32_t FCurrentLevelIndex;
};

enum class TdxWebImageAlign : uint8_t {
  NotSet,
  Left,
  Right,
  Baseline,
  Top,
  Middle,
  Bottom,
  AbsBottom,
  AbsMiddle,
  TextTop
};

class TdxWebImageControl : public TdxHtmlGenericControl {
 public:
  TdxWebImageControl() : TdxHtmlGenericControl(TdxHtmlTextWriterTag::Img) {}
  const String& AlternateText() const { return FAlternateText; }
  void SetAlternateText(const String& AValue) { FAlternateText = AValue, FHasAlternateText = true; }
  const String& DescriptionUrl() const { return FDescriptionUrl; }
  void SetDescriptionUrl(const String& AValue) { FDescriptionUrl = AValue; }
  bool GenerateEmptyAlternateText() const { return FHasAlternateText; }
  void SetGenerateEmptyAlternateText(bool AValue);
  TdxWebImageAlign ImageAlign() const { return FImageAlign; }
  void SetImageAlign(TdxWebImageAlign AValue);
  const String& ImageUrl() const { return FImageUrl; }
  void SetImageUrl(const String& AValue) { FImageUrl = AValue; }
  bool UrlResolved() const { return FUrlResolved; }
  void SetUrlResolved(bool AValue) { FUrlResolved = AValue; }
  void AddAttributesToRender(TdxHtmlTextWriter& AWriter) override;

 private:
  String FAlternateText, FDescriptionUrl, FImageUrl;
  bool FHasAlternateText = false;
  TdxWebImageAlign FImageAlign = TdxWebImageAlign::NotSet;
  bool FUrlResolved = false;
};

// Renders its children and nothing of its own.
class TdxEmptyWebControl : public TdxHtmlGenericControl {
 public:
  TdxEmptyWebControl() : TdxHtmlGenericControl(TdxHtmlTextWriterTag::Span) {}
  void RenderBeginTag(TdxHtmlTextWriter&) override {}
  void RenderEndTag(TdxHtmlTextWriter&) override {}
};

// Where generated CSS classes are collected.
class IdxScriptContainer {
 public:
  virtual ~IdxScriptContainer() = default;
  virtual bool IsClientScriptBlockRegistered(const String& AKey) = 0;
  virtual void RegisterClientScriptBlock(const String& AKey, const String& AScript) = 0;
  virtual String RegisterCssClass(const String& AStyle) = 0;
  virtual void RegisterCommonCssStyle(const String& AStyle, const String& ATagName) = 0;
};

// The page's style element: one rule per registered declaration text, in registration order.
class TdxStyleWebControl : public TdxHtmlGenericControl, public IdxScriptContainer {
 public:
  TdxStyleWebControl();
  bool IsClientScriptBlockRegistered(const String&) override { return true; }
  void RegisterClientScriptBlock(const String& AKey, const String& AScript) override;
  // Two different texts whose names collide: the later gets the first free suffix, so each
  // text keeps a class of its own.
  String RegisterCssClass(const String& AStyle) override;
  void RegisterCommonCssStyle(const String& AStyle, const String& ATagName) override;
  static String GetCssClassName(const String& AStyle);
  int32_t StyleCount() const { return static_cast<int32_t>(FStyles.size()); }
  void Render(TdxHtmlTextWriter& AWriter) override;
  void RenderTagStyles(TdxHtmlTextWriter& AWriter);
  void RenderStyles(TdxHtmlTextWriter& AWriter);

 private:
  struct TStyle {
    String Text;
    String Name;
  };
  std::vector<TStyle> FStyles, FTagStyles;
  std::unordered_map<String, size_t> FStyleIndex, FTagStyleIndex;  // lower-cased text -> entry
  std::unordered_map<String, size_t> FExactIndex;                  // text as registered -> entry
  std::unordered_map<String, size_t> FUsedNames;                   // class name -> entry
};

// Text already in HTML form, written unchanged.
class TdxHtmlLiteralControl : public TdxWebControlBase {
 public:
  explicit TdxHtmlLiteralControl(String AText) : FText(std::move(AText)) {}
  const String& Text() const { return FText; }
  void SetText(const String& AValue) { FText = AValue; }
  String& MutableText() { return FText; }
  bool IsLiteralControl() const override { return true; }
  void Render(TdxHtmlTextWriter& AWriter) override { AWriter.Write(FText); }

 protected:
  std::unique_ptr<TdxWebControlCollection> CreateControlCollection() override;

 private:
  String FText;
};
