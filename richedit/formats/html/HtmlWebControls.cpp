#include "richedit/formats/html/HtmlWebControls.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/text/Case.h"

namespace {

using TAssigned = TdxWebStyle::TAssignedValue;

template <typename T>
T BagValue(const TdxStateBag& ABag, StringView AKey, T ADefault) {
  if (const T* value = std::get_if<T>(&ABag.GetItem(AKey))) return *value;
  return ADefault;
}

const char16_t* BorderStyleText(TdxWebBorderStyle AStyle) {
  switch (AStyle) {
    case TdxWebBorderStyle::None:
      return u"None";
    case TdxWebBorderStyle::Dotted:
      return u"Dotted";
    case TdxWebBorderStyle::Dashed:
      return u"Dashed";
    case TdxWebBorderStyle::Solid:
      return u"Solid";
    case TdxWebBorderStyle::Double:
      return u"Double";
    case TdxWebBorderStyle::Groove:
      return u"Groove";
    case TdxWebBorderStyle::Ridge:
      return u"Ridge";
    case TdxWebBorderStyle::Inset:
      return u"Inset";
    case TdxWebBorderStyle::Outset:
      return u"Outset";
    default:
      return u"";
  }
}

// The colour as a CSS text with the common names where a colour has one.
String WebColorText(TdxAlphaColor AColor) {
  static const std::pair<uint32_t, const char16_t*> Names[] = {
      {0x000000, u"Black"}, {0xFFFFFF, u"White"},  {0xFF0000, u"Red"},  {0x008000, u"Green"},
      {0x0000FF, u"Blue"},  {0xFFFF00, u"Yellow"}, {0x808080, u"Gray"}, {0x800000, u"Maroon"},
      {0x000080, u"Navy"},  {0x800080, u"Purple"}, {0x008080, u"Teal"}, {0xC0C0C0, u"Silver"}};
  const uint32_t rgb = AColor & 0xFFFFFF;
  for (const auto& [value, name] : Names)
    if (value == rgb) return name;
  String text = u"#" + platform::IntToHex(rgb, 6);
  for (Char& c : text) c = platform::AsciiLowerCase(c);
  return text;
}

}  // namespace

// Font part

bool TdxWebFontInfo::Bold() const {
  return FOwner->IsSet(TAssigned::FontBold) && BagValue(FOwner->ViewState(), u"Font_Bold", false);
}
void TdxWebFontInfo::SetBold(bool AValue) {
  FOwner->ViewState().SetItem(u"Font_Bold", AValue);
  FOwner->SetBit(TAssigned::FontBold);
}
bool TdxWebFontInfo::Italic() const {
  return FOwner->IsSet(TAssigned::FontItalic) && BagValue(FOwner->ViewState(), u"Font_Italic", false);
}
void TdxWebFontInfo::SetItalic(bool AValue) {
  FOwner->ViewState().SetItem(u"Font_Italic", AValue);
  FOwner->SetBit(TAssigned::FontItalic);
}
bool TdxWebFontInfo::Overline() const {
  return FOwner->IsSet(TAssigned::FontOverline) && BagValue(FOwner->ViewState(), u"Font_Overline", false);
}
void TdxWebFontInfo::SetOverline(bool AValue) {
  FOwner->ViewState().SetItem(u"Font_Overline", AValue);
  FOwner->SetBit(TAssigned::FontOverline);
}
bool TdxWebFontInfo::Strikeout() const {
  return FOwner->IsSet(TAssigned::FontStrikeout) && BagValue(FOwner->ViewState(), u"Font_Strikeout", false);
}
void TdxWebFontInfo::SetStrikeout(bool AValue) {
  FOwner->ViewState().SetItem(u"Font_Strikeout", AValue);
  FOwner->SetBit(TAssigned::FontStrikeout);
}
bool TdxWebFontInfo::Underline() const {
  return FOwner->IsSet(TAssigned::FontUnderline) && BagValue(FOwner->ViewState(), u"Font_Underline", false);
}
void TdxWebFontInfo::SetUnderline(bool AValue) {
  FOwner->ViewState().SetItem(u"Font_Underline", AValue);
  FOwner->SetBit(TAssigned::FontUnderline);
}
std::vector<String> TdxWebFontInfo::Names() const {
  if (!FOwner->IsSet(TAssigned::FontNames)) return {};
  return BagValue(FOwner->ViewState(), u"Font_Names", std::vector<String>());
}
void TdxWebFontInfo::SetNames(const std::vector<String>& AValue) {
  FOwner->ViewState().SetItem(u"Font_Names", AValue);
  FOwner->SetBit(TAssigned::FontNames);
}
String TdxWebFontInfo::Name() const {
  const std::vector<String> names = Names();
  return names.empty() ? String() : names.front();
}
void TdxWebFontInfo::SetName(const String& AValue) {
  SetNames(AValue.empty() ? std::vector<String>() : std::vector<String>{AValue});
}
TdxWebFontUnit TdxWebFontInfo::Size() const {
  if (!FOwner->IsSet(TAssigned::FontSize)) return TdxWebFontUnit();
  return BagValue(FOwner->ViewState(), u"Font_Size", TdxWebFontUnit());
}
void TdxWebFontInfo::SetSize(const TdxWebFontUnit& AValue) {
  if (AValue.Type() == TdxWebFontSize::AsUnit && AValue.Unit().Value() < 0)
    throw platform::ArgumentOutOfRangeException(u"value");
  FOwner->ViewState().SetItem(u"Font_Size", AValue);
  FOwner->SetBit(TAssigned::FontSize);
}

void TdxWebFontInfo::ClearDefaults() {
  if (Names().empty()) FOwner->RemoveValue(TAssigned::FontNames, u"Font_Names");
  if (Size().IsEmpty()) FOwner->RemoveValue(TAssigned::FontSize, u"Font_Size");
  if (!Bold()) FOwner->RemoveValue(TAssigned::FontBold, u"Font_Bold");
  if (!Italic()) FOwner->RemoveValue(TAssigned::FontItalic, u"Font_Italic");
  if (!Underline()) FOwner->RemoveValue(TAssigned::FontUnderline, u"Font_Underline");
  if (!Overline()) FOwner->RemoveValue(TAssigned::FontOverline, u"Font_Overline");
  if (!Strikeout()) FOwner->RemoveValue(TAssigned::FontStrikeout, u"Font_Strikeout");
}

void TdxWebFontInfo::CopyFrom(const TdxWebFontInfo* ASource) {
  if (ASource == nullptr) return;
  const TdxWebStyle& source = *ASource->FOwner;
  if (!source.RegisteredCssClass().empty()) {
    if (source.IsSet(TAssigned::FontNames)) FOwner->RemoveValue(TAssigned::FontNames, u"Font_Names");
    if (source.IsSet(TAssigned::FontSize) && !ASource->Size().IsEmpty())
      FOwner->RemoveValue(TAssigned::FontSize, u"Font_Size");
    if (source.IsSet(TAssigned::FontBold)) FOwner->RemoveValue(TAssigned::FontBold, u"Font_Bold");
    if (source.IsSet(TAssigned::FontItalic)) FOwner->RemoveValue(TAssigned::FontItalic, u"Font_Italic");
    if (source.IsSet(TAssigned::FontOverline)) FOwner->RemoveValue(TAssigned::FontOverline, u"Font_Overline");
    if (source.IsSet(TAssigned::FontStrikeout))
      FOwner->RemoveValue(TAssigned::FontStrikeout, u"Font_Strikeout");
    if (source.IsSet(TAssigned::FontUnderline))
      FOwner->RemoveValue(TAssigned::FontUnderline, u"Font_Underline");
    return;
  }
  if (source.IsSet(TAssigned::FontNames)) SetNames(ASource->Names());
  if (source.IsSet(TAssigned::FontSize) && !ASource->Size().IsEmpty()) SetSize(ASource->Size());
  if (source.IsSet(TAssigned::FontBold)) SetBold(ASource->Bold());
  if (source.IsSet(TAssigned::FontItalic)) SetItalic(ASource->Italic());
  if (source.IsSet(TAssigned::FontOverline)) SetOverline(ASource->Overline());
  if (source.IsSet(TAssigned::FontStrikeout)) SetStrikeout(ASource->Strikeout());
  if (source.IsSet(TAssigned::FontUnderline)) SetUnderline(ASource->Underline());
}

void TdxWebFontInfo::MergeWith(const TdxWebFontInfo* ASource) {
  if (ASource == nullptr || !ASource->FOwner->RegisteredCssClass().empty()) return;
  const TdxWebStyle& source = *ASource->FOwner;
  const TdxWebStyle& own = *FOwner;
  if (source.IsSet(TAssigned::FontNames) && !own.IsSet(TAssigned::FontNames)) SetNames(ASource->Names());
  if (source.IsSet(TAssigned::FontSize) && (!own.IsSet(TAssigned::FontSize) || Size().IsEmpty()))
    SetSize(ASource->Size());
  if (source.IsSet(TAssigned::FontBold) && !own.IsSet(TAssigned::FontBold)) SetBold(ASource->Bold());
  if (source.IsSet(TAssigned::FontItalic) && !own.IsSet(TAssigned::FontItalic)) SetItalic(ASource->Italic());
  if (source.IsSet(TAssigned::FontOverline) && !own.IsSet(TAssigned::FontOverline))
    SetOverline(ASource->Overline());
  if (source.IsSet(TAssigned::FontStrikeout) && !own.IsSet(TAssigned::FontStrikeout))
    SetStrikeout(ASource->Strikeout());
  if (source.IsSet(TAssigned::FontUnderline) && !own.IsSet(TAssigned::FontUnderline))
    SetUnderline(ASource->Underline());
}

void TdxWebFontInfo::Reset() {
  FOwner->RemoveValue(TAssigned::FontNames, u"Font_Names");
  FOwner->RemoveValue(TAssigned::FontSize, u"Font_Size");
  FOwner->RemoveValue(TAssigned::FontBold, u"Font_Bold");
  FOwner->RemoveValue(TAssigned::FontItalic, u"Font_Italic");
  FOwner->RemoveValue(TAssigned::FontOverline, u"Font_Overline");
  FOwner->RemoveValue(TAssigned::FontStrikeout, u"Font_Strikeout");
  FOwner->RemoveValue(TAssigned::FontUnderline, u"Font_Underline");
}

String TdxWebFontInfo::ToString() const {
  const String size = Size().ToString();
  if (size.empty()) return Name();
  if (Name().empty()) return size;
  return Name() + u", " + size;
}

// Control style

TdxWebStyle::TdxWebStyle() : FFontInfo(this) {}

void TdxWebStyle::RemoveValue(TAssignedValue AValue, StringView AKey) {
  FStateBag.Remove(AKey);
  ClearBit(AValue);
}

TdxAlphaColor TdxWebStyle::Color(TAssignedValue AValue, StringView AKey) const {
  if (!IsSet(AValue)) return 0;
  return static_cast<TdxAlphaColor>(BagValue(FStateBag, AKey, 0.0));
}

TdxWebUnit TdxWebStyle::Unit(TAssignedValue AValue, StringView AKey) const {
  if (!IsSet(AValue)) return TdxWebUnit();
  return BagValue(FStateBag, AKey, TdxWebUnit());
}

TdxAlphaColor TdxWebStyle::BackColor() const { return Color(TAssigned::BackColor, u"BackColor"); }
void TdxWebStyle::SetBackColor(TdxAlphaColor AValue) {
  FStateBag.SetItem(u"BackColor", static_cast<double>(AValue));
  SetBit(TAssigned::BackColor);
}
TdxAlphaColor TdxWebStyle::BorderColor() const { return Color(TAssigned::BorderColor, u"BorderColor"); }
void TdxWebStyle::SetBorderColor(TdxAlphaColor AValue) {
  FStateBag.SetItem(u"BorderColor", static_cast<double>(AValue));
  SetBit(TAssigned::BorderColor);
}
TdxAlphaColor TdxWebStyle::ForeColor() const { return Color(TAssigned::ForeColor, u"ForeColor"); }
void TdxWebStyle::SetForeColor(TdxAlphaColor AValue) {
  FStateBag.SetItem(u"ForeColor", static_cast<double>(AValue));
  SetBit(TAssigned::ForeColor);
}
TdxWebBorderStyle TdxWebStyle::BorderStyle() const {
  if (!IsSet(TAssigned::BorderStyle)) return TdxWebBorderStyle::NotSet;
  return static_cast<TdxWebBorderStyle>(BagValue(FStateBag, u"BorderStyle", 0));
}
void TdxWebStyle::SetBorderStyle(TdxWebBorderStyle AValue) {
  FStateBag.SetItem(u"BorderStyle", static_cast<int32_t>(AValue));
  SetBit(TAssigned::BorderStyle);
}
TdxWebUnit TdxWebStyle::BorderWidth() const { return Unit(TAssigned::BorderWidth, u"BorderWidth"); }
void TdxWebStyle::SetBorderWidth(const TdxWebUnit& AValue) {
  if (!AValue.IsEmpty() && (AValue.Type() == TdxWebUnitType::Percentage || AValue.Value() < 0))
    throw platform::ArgumentOutOfRangeException(u"value");
  FStateBag.SetItem(u"BorderWidth", AValue);
  SetBit(TAssigned::BorderWidth);
}
TdxWebUnit TdxWebStyle::Height() const { return Unit(TAssigned::Height, u"Height"); }
void TdxWebStyle::SetHeight(const TdxWebUnit& AValue) {
  if (!AValue.IsEmpty() && AValue.Value() < 0) throw platform::ArgumentOutOfRangeException(u"AValue");
  FStateBag.SetItem(u"Height", AValue);
  SetBit(TAssigned::Height);
}
TdxWebUnit TdxWebStyle::Width() const { return Unit(TAssigned::Width, u"Width"); }
void TdxWebStyle::SetWidth(const TdxWebUnit& AValue) {
  if (!AValue.IsEmpty() && AValue.Value() < 0) throw platform::ArgumentOutOfRangeException(u"value");
  FStateBag.SetItem(u"Width", AValue);
  SetBit(TAssigned::Width);
}
String TdxWebStyle::CssClass() const {
  return IsSet(TAssigned::CssClass) ? FStateBag.GetText(u"class") : String();
}
void TdxWebStyle::SetCssClass(const String& AValue) {
  FStateBag.SetItem(u"class", AValue);
  SetBit(TAssigned::CssClass);
}

std::unique_ptr<TdxCssStyleCollection> TdxWebStyle::GetStyleAttributes() const {
  auto collection = std::make_unique<TdxCssStyleCollection>();
  FillStyleAttributes(*collection);
  return collection;
}

void TdxWebStyle::FillStyleAttributes(TdxCssStyleCollection& ACollection) const {
  if (IsSet(TAssigned::ForeColor) && ForeColor() != 0)
    ACollection.Add(TdxHtmlTextWriterStyle::Color, WebColorText(ForeColor()));
  if (IsSet(TAssigned::BackColor) && BackColor() != 0)
    ACollection.Add(TdxHtmlTextWriterStyle::BackgroundColor, WebColorText(BackColor()));
  if (IsSet(TAssigned::BorderColor) && BorderColor() != 0)
    ACollection.Add(TdxHtmlTextWriterStyle::BorderColor, WebColorText(BorderColor()));
  const TdxWebBorderStyle border = BorderStyle();
  const TdxWebUnit width = BorderWidth();
  if (width.IsEmpty()) {
    if (border != TdxWebBorderStyle::NotSet)
      ACollection.Add(TdxHtmlTextWriterStyle::BorderStyle, BorderStyleText(border));
  } else {
    ACollection.Add(TdxHtmlTextWriterStyle::BorderWidth, width.ToString());
    if (border != TdxWebBorderStyle::NotSet)
      ACollection.Add(TdxHtmlTextWriterStyle::BorderStyle, BorderStyleText(border));
    else if (width.Value() != 0)
      ACollection.Add(TdxHtmlTextWriterStyle::BorderStyle, u"solid");
  }
  const std::vector<String> names = FFontInfo.Names();
  if (!names.empty()) {
    String joined;
    for (const String& name : names)
      joined += (joined.empty() ? u"" : u",") + htmlexport::QuoteFontFamily(name);
    ACollection.Add(TdxHtmlTextWriterStyle::FontFamily, joined);
  }
  const TdxWebFontUnit size = FFontInfo.Size();
  if (!size.IsEmpty()) ACollection.Add(TdxHtmlTextWriterStyle::FontSize, size.ToString());
  if (IsSet(TAssigned::FontBold))
    ACollection.Add(TdxHtmlTextWriterStyle::FontWeight, FFontInfo.Bold() ? u"bold" : u"normal");
  if (IsSet(TAssigned::FontItalic))
    ACollection.Add(TdxHtmlTextWriterStyle::FontStyle, FFontInfo.Italic() ? u"italic" : u"normal");
  String decoration;
  if (FFontInfo.Underline()) decoration = u"underline";
  if (FFontInfo.Overline()) decoration += u" overline";
  if (FFontInfo.Strikeout()) decoration += u" line-through";
  if (decoration.empty() &&
      (IsSet(TAssigned::FontUnderline) || IsSet(TAssigned::FontOverline) || IsSet(TAssigned::FontStrikeout)))
    decoration = u"none";
  if (!decoration.empty()) ACollection.Add(TdxHtmlTextWriterStyle::TextDecoration, decoration);
  if (!Height().IsEmpty()) ACollection.Add(TdxHtmlTextWriterStyle::Height, Height().ToString());
  if (!Width().IsEmpty()) ACollection.Add(TdxHtmlTextWriterStyle::Width, Width().ToString());
}

void TdxWebStyle::AddAttributesToRender(TdxHtmlTextWriter& AWriter, TdxHtmlControl*) const {
  String classText = CssClass();
  if (!FRegisteredCssClass.empty())
    classText = classText.empty() ? FRegisteredCssClass : classText + u" " + FRegisteredCssClass;
  if (!classText.empty()) AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Class, classText);
  if (FRegisteredCssClass.empty()) GetStyleAttributes()->Render(AWriter);
}

void TdxWebStyle::CopyFrom(const TdxWebStyle* ASource) {
  if (!FRegisteredCssClass.empty())
    throw platform::InvalidOperationException(u"Style_RegisteredStylesAreReadOnly");
  if (ASource == nullptr || ASource->IsEmpty()) return;
  FFontInfo.CopyFrom(&ASource->FFontInfo);
  if (ASource->IsSet(TAssigned::CssClass)) SetCssClass(ASource->CssClass());
  if (!ASource->RegisteredCssClass().empty()) {
    SetCssClass(IsSet(TAssigned::CssClass) ? CssClass() + u" " + ASource->RegisteredCssClass()
                                           : ASource->RegisteredCssClass());
    if (ASource->IsSet(TAssigned::BackColor) && ASource->BackColor() != 0)
      RemoveValue(TAssigned::BackColor, u"BackColor");
    if (ASource->IsSet(TAssigned::ForeColor) && ASource->ForeColor() != 0)
      RemoveValue(TAssigned::ForeColor, u"ForeColor");
    if (ASource->IsSet(TAssigned::BorderColor) && ASource->BorderColor() != 0)
      RemoveValue(TAssigned::BorderColor, u"BorderColor");
    if (ASource->IsSet(TAssigned::BorderWidth) && !ASource->BorderWidth().IsEmpty())
      RemoveValue(TAssigned::BorderWidth, u"BorderWidth");
    if (ASource->IsSet(TAssigned::Height) && !ASource->Height().IsEmpty())
      RemoveValue(TAssigned::Height, u"Height");
    if (ASource->IsSet(TAssigned::Width) && !ASource->Width().IsEmpty())
      RemoveValue(TAssigned::Width, u"Width");
    if (ASource->IsSet(TAssigned::BorderStyle)) RemoveValue(TAssigned::BorderStyle, u"BorderStyle");
    return;
  }
  if (ASource->IsSet(TAssigned::BackColor) && ASource->BackColor() != 0) SetBackColor(ASource->BackColor());
  if (ASource->IsSet(TAssigned::ForeColor) && ASource->ForeColor() != 0) SetForeColor(ASource->ForeColor());
  if (ASource->IsSet(TAssigned::BorderColor) && ASource->BorderColor() != 0)
    SetBorderColor(ASource->BorderColor());
  if (ASource->IsSet(TAssigned::BorderWidth) && !ASource->BorderWidth().IsEmpty())
    SetBorderWidth(ASource->BorderWidth());
  if (ASource->IsSet(TAssigned::Height) && !ASource->Height().IsEmpty()) SetHeight(ASource->Height());
  if (ASource->IsSet(TAssigned::Width) && !ASource->Width().IsEmpty()) SetWidth(ASource->Width());
  if (ASource->IsSet(TAssigned::BorderStyle)) SetBorderStyle(ASource->BorderStyle());
}

void TdxWebStyle::MergeWith(const TdxWebStyle* ASource) {
  if (!FRegisteredCssClass.empty())
    throw platform::InvalidOperationException(u"Style_RegisteredStylesAreReadOnly");
  if (ASource == nullptr || ASource->IsEmpty()) return;
  if (IsEmpty()) {
    CopyFrom(ASource);
    return;
  }
  FFontInfo.MergeWith(&ASource->FFontInfo);
  if (ASource->IsSet(TAssigned::CssClass) && !IsSet(TAssigned::CssClass)) SetCssClass(ASource->CssClass());
  if (!ASource->RegisteredCssClass().empty()) {
    SetCssClass(IsSet(TAssigned::CssClass) ? CssClass() + u" " + ASource->RegisteredCssClass()
                                           : ASource->RegisteredCssClass());
    return;
  }
  auto colorMissing = [&](TAssignedValue AValue, TdxAlphaColor AOwn) { return !IsSet(AValue) || AOwn == 0; };
  if (ASource->IsSet(TAssigned::BackColor) && colorMissing(TAssigned::BackColor, BackColor()))
    SetBackColor(ASource->BackColor());
  if (ASource->IsSet(TAssigned::ForeColor) && colorMissing(TAssigned::ForeColor, ForeColor()))
    SetForeColor(ASource->ForeColor());
  if (ASource->IsSet(TAssigned::BorderColor) && colorMissing(TAssigned::BorderColor, BorderColor()))
    SetBorderColor(ASource->BorderColor());
  if (ASource->IsSet(TAssigned::BorderWidth) && BorderWidth().IsEmpty())
    SetBorderWidth(ASource->BorderWidth());
  if (ASource->IsSet(TAssigned::Height) && Height().IsEmpty()) SetHeight(ASource->Height());
  if (ASource->IsSet(TAssigned::Width) && Width().IsEmpty()) SetWidth(ASource->Width());
  if (ASource->IsSet(TAssigned::BorderStyle) && !IsSet(TAssigned::BorderStyle))
    SetBorderStyle(ASource->BorderStyle());
}

void TdxWebStyle::Reset() {
  for (const char16_t* key : {u"class", u"BackColor", u"ForeColor", u"BorderColor", u"BorderWidth",
                              u"BorderStyle", u"Height", u"Width"})
    FStateBag.Remove(key);
  FFontInfo.Reset();
  FAssignedValues = 0;
}

// Child lists

TdxWebControlBase* TdxWebControlCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FControls[AIndex];
}

void TdxWebControlCollection::Add(TdxWebControlBase* AControl) {
  FControls.push_back(AControl);
  FOwner->AddedControl(AControl, Count() - 1);
}

void TdxWebControlCollection::AddAt(int32_t AIndex, TdxWebControlBase* AControl) {
  if (AIndex == -1) return Add(AControl);
  if (AIndex < 0 || AIndex > Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  FControls.insert(FControls.begin() + AIndex, AControl);
  FOwner->AddedControl(AControl, AIndex);
}

int32_t TdxWebControlCollection::IndexOf(const TdxWebControlBase* AControl) const {
  // From the end: the page's controls go in the reverse of the order they were made, so the one
  // looked for is most often the last.
  for (size_t i = FControls.size(); i-- > 0;)
    if (FControls[i] == AControl) return static_cast<int32_t>(i);
  return -1;
}

void TdxWebControlCollection::Remove(TdxWebControlBase* AControl) {
  const int32_t index = IndexOf(AControl);
  if (index >= 0) FControls.erase(FControls.begin() + index);
}

void TdxWebControlCollection::RemoveAt(int32_t AIndex) {
  TdxWebControlBase* control = Items(AIndex);
  FControls.erase(FControls.begin() + AIndex);
  FOwner->RemovedControl(control);
}

void TdxWebControlCollection::Clear() {
  for (int32_t i = Count() - 1; i >= 0; --i) RemoveAt(i);
}

void TdxWebEmptyControlCollection::Add(TdxWebControlBase*) { throw platform::Exception(u"Add"); }
void TdxWebEmptyControlCollection::AddAt(int32_t, TdxWebControlBase*) { throw platform::Exception(u"AddAt"); }

// Controls

TdxWebControlBase::~TdxWebControlBase() {
  // Children outlive nothing they point at: their parent link goes with this control.
  if (FControls)
    for (TdxWebControlBase* child : FControls->List())
      if (child->FParent == this) child->FParent = nullptr;
  if (FParent && FParent->FControls) FParent->FControls->Remove(this);
}

std::unique_ptr<TdxWebControlCollection> TdxWebControlBase::CreateControlCollection() {
  return std::make_unique<TdxWebControlCollection>(this);
}

TdxWebControlCollection& TdxWebControlBase::Controls() {
  if (!FControls) FControls = CreateControlCollection();
  return *FControls;
}

String TdxWebControlBase::ClientID() const {
  String id = FId;
  for (Char& c : id)
    if (c == u':') c = u'_';
  return id;
}

TdxStateBag& TdxWebControlBase::ViewState() {
  if (!FViewState) FViewState = std::make_unique<TdxStateBag>();
  return *FViewState;
}

bool TdxWebControlBase::Visible() const {
  if (FInvisible) return false;
  return FParent == nullptr || FParent->Visible();
}

bool TdxWebControlBase::IsDescendentOf(const TdxWebControlBase* AAncestor) const {
  for (const TdxWebControlBase* control = this; control; control = control->FParent)
    if (control == AAncestor) return true;
  return false;
}

bool TdxWebControlBase::IsLiteralContent() const {
  return FControls && FControls->Count() == 1 && FControls->Items(0)->IsLiteralControl();
}

void TdxWebControlBase::RenderControl(TdxHtmlTextWriter& AWriter) {
  if (!FInvisible) Render(AWriter);
}

void TdxWebControlBase::RenderChildren(TdxHtmlTextWriter& AWriter) {
  if (!FControls) return;
  for (TdxWebControlBase* child : FControls->List()) child->RenderControl(AWriter);
}

void TdxWebControlBase::AddedControl(TdxWebControlBase* AControl, int32_t) {
  if (AControl->FParent && AControl->FParent != this && AControl->FParent->FControls)
    AControl->FParent->FControls->Remove(AControl);
  AControl->FParent = this;
}

void TdxWebControlBase::RemovedControl(TdxWebControlBase* AControl) { AControl->FParent = nullptr; }

// Attribute collection

TdxCssStyleCollection& TdxWebAttributeCollection::CssStyle() {
  if (!FStyleCollection) FStyleCollection = std::make_unique<TdxCssStyleCollection>(FBag);
  return *FStyleCollection;
}

std::optional<String> TdxWebAttributeCollection::Item(StringView AKey) {
  if (platform::SameTextAscii(AKey, u"style") && FStyleCollection) return FStyleCollection->Value();
  const TdxStateValue& value = FBag->GetItem(AKey);
  if (const String* text = std::get_if<String>(&value); text && !text->empty()) return *text;
  return std::nullopt;
}

void TdxWebAttributeCollection::SetItem(StringView AKey, std::optional<String> AValue) {
  if (platform::SameTextAscii(AKey, u"style") && FStyleCollection) {
    FStyleCollection->SetValue(AValue.value_or(String()));
    return;
  }
  FBag->SetItem(AKey, AValue ? TdxStateValue(*AValue) : TdxStateValue(String()));
}

void TdxWebAttributeCollection::Remove(StringView AKey) {
  if (platform::SameTextAscii(AKey, u"style") && FStyleCollection)
    FStyleCollection->Clear();
  else
    FBag->Remove(AKey);
}

void TdxWebAttributeCollection::Clear() {
  FBag->Clear();
  if (FStyleCollection) FStyleCollection->Clear();
}

void TdxWebAttributeCollection::AddAttributes(TdxHtmlTextWriter& AWriter) {
  for (const String& key : FBag->Keys()) {
    const String value = FBag->GetText(key);
    if (!value.empty()) AWriter.AddAttribute(key, value, true);
  }
}

void TdxWebAttributeCollection::Render(TdxHtmlTextWriter& AWriter) {
  for (const String& key : FBag->Keys()) {
    const String value = FBag->GetText(key);
    if (!value.empty()) AWriter.WriteAttribute(key, value, true);
  }
}

String TdxHtmlControl::TagName() const {
  return FTagKey == TdxHtmlTextWriterTag::Unknown ? String(u"unknown")
                                                  : TdxHtmlTextWriter::GetTagName(FTagKey);
}

TdxWebAttributeCollection& TdxHtmlControl::Attributes() {
  if (!FAttributes) FAttributes = std::make_unique<TdxWebAttributeCollection>(&ViewState());
  return *FAttributes;
}

TdxWebStyle& TdxHtmlControl::ControlStyle() {
  if (!FControlStyle) FControlStyle = std::make_unique<TdxWebStyle>();
  return *FControlStyle;
}

std::unique_ptr<TdxWebControlCollection> TdxHtmlControl::CreateControlCollection() {
  return std::make_unique<TdxWebEmptyControlCollection>(this);
}

void TdxHtmlControl::RenderBeginTag(TdxHtmlTextWriter& AWriter) {
  AddAttributesToRender(AWriter);
  AWriter.RenderBeginTag(FTagKey);
}

void TdxHtmlControl::AddDisplayInlineBlockIfNeeded(TdxHtmlTextWriter& AWriter) {
  if (BorderStyle() != TdxWebBorderStyle::NotSet || !BorderWidth().IsEmpty() || !Height().IsEmpty() ||
      !Width().IsEmpty())
    AWriter.AddStyleAttribute(TdxHtmlTextWriterStyle::Display, u"inline-block");
}

void TdxHtmlControl::AddAttributesToRender(TdxHtmlTextWriter& AWriter) {
  if (!ID().empty()) AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Id, ClientID());
  if (!FEnabled) AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Disabled, String(u"disabled"));
  if (!FToolTip.empty()) AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Title, FToolTip);
  if (FTagKey == TdxHtmlTextWriterTag::Span || FTagKey == TdxHtmlTextWriterTag::A)
    AddDisplayInlineBlockIfNeeded(AWriter);
  if (FControlStyle && !FControlStyle->IsEmpty()) FControlStyle->AddAttributesToRender(AWriter, this);
  if (!FAttributes) return;
  for (const String& key : FAttributes->Keys()) {
    if (platform::SameTextAscii(key, u"style")) continue;
    AWriter.AddAttribute(key, FAttributes->Item(key));
  }
  for (const String& key : Style().Keys()) AWriter.AddStyleAttribute(key, Style().GetItem(key));
}

TdxHtmlContainerControl::~TdxHtmlContainerControl() = default;

std::unique_ptr<TdxWebControlCollection> TdxHtmlContainerControl::CreateControlCollection() {
  return std::make_unique<TdxWebControlCollection>(this);
}

void TdxHtmlContainerControl::Render(TdxHtmlTextWriter& AWriter) {
  RenderBeginTag(AWriter);
  RenderChildren(AWriter);
  RenderEndTag(AWriter);
}

String TdxHtmlContainerControl::InnerHtml() {
  if (IsLiteralContent()) return static_cast<TdxHtmlLiteralControl*>(Controls().Items(0))->Text();
  if (!HasControls()) return String();
  throw platform::InvalidOperationException(u"Inner_Content_not_literal");
}

void TdxHtmlContainerControl::SetInnerHtml(const String& AValue) {
  Controls().Clear();
  FLiteralControl = std::make_unique<TdxHtmlLiteralControl>(AValue);
  Controls().Add(FLiteralControl.get());
}

std::unique_ptr<TdxWebControlCollection> TdxHtmlLiteralControl::CreateControlCollection() {
  return std::make_unique<TdxWebEmptyControlCollection>(this);
}

void TdxWebImageControl::SetGenerateEmptyAlternateText(bool AValue) {
  if (AValue) {
    FHasAlternateText = true;
  } else {
    FHasAlternateText = false;
    FAlternateText.clear();
  }
}

void TdxWebImageControl::SetImageAlign(TdxWebImageAlign AValue) {
  if (static_cast<uint8_t>(AValue) > 9) throw platform::ArgumentOutOfRangeException(u"AValue");
  FImageAlign = AValue;
}

void TdxWebImageControl::AddAttributesToRender(TdxHtmlTextWriter& AWriter) {
  TdxHtmlGenericControl::AddAttributesToRender(AWriter);
  String url = FImageUrl;
  if (!FUrlResolved) url = ResolveClientUrl(url);
  if (!url.empty()) {
    if (url.size() >= 7 && platform::SameTextAscii(StringView(url).substr(0, 7), u"file://"))
      AWriter.AddAttribute(u"src", htmlexport::UrlPathEncode(url), false);
    else
      AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Src, url);
  }
  if (!FDescriptionUrl.empty())
    AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Longdesc, ResolveClientUrl(FDescriptionUrl));
  if (!FAlternateText.empty() || FHasAlternateText)
    AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Alt, FAlternateText);
  static const char16_t* AlignTexts[] = {u"",       u"left",   u"right",     u"baseline",  u"top",
                                         u"middle", u"bottom", u"absbottom", u"absmiddle", u"texttop"};
  if (FImageAlign != TdxWebImageAlign::NotSet)
    AWriter.AddAttribute(TdxHtmlTextWriterAttribute::Align,
                         String(AlignTexts[static_cast<int>(FImageAlign)]));
  if (BorderWidth().IsEmpty()) AWriter.AddStyleAttribute(TdxHtmlTextWriterStyle::BorderWidth, u"0px");
}

// The style element

TdxStyleWebControl::TdxStyleWebControl() : TdxHtmlGenericControl(TdxHtmlTextWriterTag::Style) {
  Attributes().SetItem(u"type", String(u"text/css"));
}

void TdxStyleWebControl::RegisterClientScriptBlock(const String&, const String&) {
  throw platform::Exception(u"RegisterClientScriptBlock");
}

String TdxStyleWebControl::GetCssClassName(const String& AStyle) {
  const String upper = platform::text::AnsiUpperCase(AStyle);
  uint32_t h = 0;
  for (Char c : upper) {
    h = (h << 4) + c;
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~0xF0000000u;
  }
  String hex = platform::IntToHex(h, 8);
  size_t first = hex.find_first_not_of(u'0');
  return u"cs" + (first == String::npos ? String() : hex.substr(first));
}

String TdxStyleWebControl::RegisterCssClass(const String& AStyle) {
  // Most texts come again exactly as they came before: those skip the case folding.
  if (auto exact = FExactIndex.find(AStyle); exact != FExactIndex.end()) return FStyles[exact->second].Name;
  const String key = platform::text::AnsiLowerCase(AStyle);
  if (auto found = FStyleIndex.find(key); found != FStyleIndex.end()) {
    FExactIndex.emplace(AStyle, found->second);
    return FStyles[found->second].Name;
  }
  const String base = GetCssClassName(AStyle);
  String name = base;
  for (int32_t suffix = 1; FUsedNames.count(name) != 0; ++suffix)
    name = base + u"_" + platform::IntToStr(suffix);
  FStyleIndex.emplace(key, FStyles.size());
  FExactIndex.emplace(AStyle, FStyles.size());
  FUsedNames.emplace(name, FStyles.size());
  FStyles.push_back({AStyle, name});
  return name;
}

void TdxStyleWebControl::RegisterCommonCssStyle(const String& AStyle, const String& ATagName) {
  const String key = platform::text::AnsiLowerCase(AStyle);
  if (FTagStyleIndex.count(key) != 0) return;
  FTagStyleIndex.emplace(key, FTagStyles.size());
  FTagStyles.push_back({AStyle, ATagName});
}

void TdxStyleWebControl::Render(TdxHtmlTextWriter& AWriter) {
  RenderBeginTag(AWriter);
  RenderTagStyles(AWriter);
  RenderStyles(AWriter);
  RenderEndTag(AWriter);
}

void TdxStyleWebControl::RenderTagStyles(TdxHtmlTextWriter& AWriter) {
  for (const TStyle& style : FTagStyles)
    AWriter.WriteLine(platform::Format(u"%s {%s}", {style.Name, style.Text}));
}

void TdxStyleWebControl::RenderStyles(TdxHtmlTextWriter& AWriter) {
  for (const TStyle& style : FStyles)
    AWriter.WriteLine(platform::Format(u".%s{%s}", {style.Name, style.Text}));
}
