#include <algorithm>

#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"

namespace {

// Addresses that would run code or carry their own content make no link; their text stays.
bool AnchorHrefIsRefused(StringView AHref) {
  String scheme;
  for (Char ch : AHref) {
    if (ch <= u' ' && scheme.empty()) continue;  // leading blanks and controls do not hide a scheme
    if (ch == u':') break;
    if (ch == u'\t' || ch == u'\n' || ch == u'\r') continue;
    scheme.push_back(platform::AsciiLowerCase(ch));
    if (scheme.size() > 16) return false;
  }
  return scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data";
}

}  // namespace

const TdxAttributeKeywordTranslatorTable& TdxAnchorTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"HREF", &HrefKeyword);
    result.Add(u"TITLE", &TitleKeyword);
    result.Add(u"TARGET", &TargetKeyword);
    result.Add(u"NAME", &NameKeyword);
    for (const char16_t* name : {u"HREFLANG", u"TYPE", u"REL", u"REF", u"CHARSET"})
      result.Add(name, &IgnoredKeyword);
    return result;
  }();
  return table;
}

void TdxAnchorTag::HrefKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& anchor = static_cast<TdxAnchorTag&>(ATag);
  anchor.FHasHrefKeyword = true;
  if (AnchorHrefIsRefused(AValue)) return;
  const size_t hash = AValue.find(u'#');
  if (hash == String::npos) {
    anchor.FNavigateUri = TdxHyperlinkUriHelper::NormalizeHyperlinkUri(AValue);
    anchor.FBookmark.clear();
    return;
  }
  if (hash > 0) anchor.FNavigateUri = TdxHyperlinkUriHelper::NormalizeHyperlinkUri(AValue.substr(0, hash));
  const size_t name = AValue.find_first_not_of(u'#', hash);
  anchor.FBookmark = name == String::npos ? String() : AValue.substr(name);
}

void TdxAnchorTag::TitleKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxAnchorTag&>(ATag).FTooltip = AValue;
}

void TdxAnchorTag::TargetKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxAnchorTag&>(ATag).FTarget = AValue;
}

void TdxAnchorTag::NameKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxAnchorTag&>(ATag).FAnchorName = AValue;
}

TdxHyperlinkInfo TdxAnchorTag::CreateHyperlinkInfo() const {
  TdxHyperlinkInfo info;
  info.SetAnchor(FBookmark);
  info.SetNavigateUri(FNavigateUri);
  info.SetTarget(FTarget);
  info.SetToolTip(FTooltip);
  return info;
}

void TdxAnchorTag::FunctionalTagProcess() { FImporter->SetIsEmptyLine(false); }

void TdxAnchorTag::AfterOpenTagProcess() {
  FStartsLink = !FNavigateUri.empty() || !FBookmark.empty();
  if (FStartsLink)
    FImporter->SetLastOpenAnchorTagIndex(static_cast<int32_t>(FImporter->TagsStack().size()) - 1);
  if (FAnchorName.empty()) FAnchorName = Id();
  // Links never nest: an anchor opened inside another ends the outer link here.
  FImporter->ProcessHyperlinkEnd();
  if (!FAnchorName.empty()) FImporter->ProcessBookmarkStart(FAnchorName);
  if (FStartsLink) FImporter->ProcessHyperlinkStart(CreateHyperlinkInfo());
}

void TdxAnchorTag::BeforeDeleteTagFromStack(int32_t) {
  FImporter->ProcessHyperlinkEnd();
  FImporter->ProcessBookmarkEnd();
}

void TdxAnchorTag::EmptyTagProcess() {
  ApplyAttributes();
  if (Id().empty() || !DocumentModel()->DocumentCapabilities()->BookmarksAllowed()) return;
  TdxPieceTable& pieceTable = *FImporter->PieceTable();
  pieceTable.CreateBookmarkCore(FImporter->Position().LogPosition(), 0, false, Id());
}

const TdxAttributeKeywordTranslatorTable& TdxBaseTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"HREF", &HrefKeyword);
    result.Add(u"TARGET", &TargetKeyword);
    return result;
  }();
  return table;
}

void TdxBaseTag::HrefKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  static_cast<TdxBaseTag&>(ATag).FBaseUri = AValue;
}

void TdxBaseTag::AfterOpenTagProcess() {
  if (!FBaseUri.empty()) FImporter->SetBaseUri(FBaseUri);
}
