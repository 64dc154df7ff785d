/*
 * Turns anchors into hyperlinks, bookmarks or note marks, and passes the page's base address to
 * the importer. Keyword handlers, looked up by attribute name, store values in the tag; the open
 * step then decides what to start on the importer, and removal from the tag stack ends it. The
 * attributes must therefore be applied before the open step runs. A note mark takes precedence
 * over a link or a jump target, and a link into the same page also reports its target name to the
 * importer.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/text/Case.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"

namespace {

// Addresses that would run code or carry their own content make no link; their text stays.
bool AnchorHrefIsRefused(StringView AHref) {
  // Collects the text before the first colon in lower case. Tabs and line breaks within it are
  // dropped, so "Java", a line break and "Script:" still compare equal to "javascript".
  String scheme;
  for (Char ch : AHref) {
    if (ch <= u' ' && scheme.empty()) continue;  // leading blanks and controls do not hide a scheme
    if (ch == u':') break;
    if (ch == u'\t' || ch == u'\n' || ch == u'\r') continue;
    scheme.push_back(platform::AsciiLowerCase(ch));
    // The longest refused scheme has 10 letters, so 17 collected characters can no longer match
    // and a long address need not be scanned to its end.
    if (scheme.size() > 16) return false;
  }
  return scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data";
}

// The note an office-made page's note anchor stands for, by its class: "sdfootnoteanc" in the
// text and "sdfootnotesym" in the note (endnotes alike), its note named by the target or the name
// without the "anc" or "sym" ending ("sdfootnote1").
struct TAnchorNoteMark {
  bool EndNote = false;
  bool Own = false;
  String NoteId;
};

// The first class that names a note mark decides; other classes are passed over, and no match
// gives nullopt, which lets the anchor be treated as a link or bookmark.
std::optional<TAnchorNoteMark> AnchorNoteMark(const std::vector<String>& AClasses, const String& ATarget,
                                              const String& AName) {
  for (const String& name : AClasses) {
    const String lower = platform::text::LowerCase(name);
    TAnchorNoteMark mark;
    if (lower == u"sdfootnoteanc" || lower == u"sdendnoteanc")
      mark.Own = false;
    else if (lower == u"sdfootnotesym" || lower == u"sdendnotesym")
      mark.Own = true;
    else
      continue;
    mark.EndNote = lower.rfind(u"sdendnote", 0) == 0;
    // The target is tried before the name: "sdfootnote1sym" gives "sdfootnote1". Texts of three
    // characters or fewer are skipped, so cutting the ending cannot leave an empty id.
    for (const String& source : {ATarget, AName}) {
      if (source.size() <= 3) continue;
      const String ending = platform::text::LowerCase(source.substr(source.size() - 3));
      if (ending == u"anc" || ending == u"sym") {
        mark.NoteId = source.substr(0, source.size() - 3);
        break;
      }
    }
    // With neither ending present the whole target serves as the id, or the name when there is no
    // target. The id stays empty if both are empty.
    if (mark.NoteId.empty()) mark.NoteId = !ATarget.empty() ? ATarget : AName;
    return mark;
  }
  return std::nullopt;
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

// Splits the address at the first '#': "page.htm#top" gives the URI "page.htm" and the bookmark
// "top", while "#top" sets the bookmark alone. Leading extra '#' characters are skipped, and a
// bare "#" yields an empty bookmark and so starts no link.
void TdxAnchorTag::HrefKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  auto& anchor = static_cast<TdxAnchorTag&>(ATag);
  anchor.FHasHrefKeyword = true;
  // The flag above is already set, so a refused address still counts as a present HREF although it
  // fills in neither URI nor bookmark.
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
  // A place this page links to: a block's id there is a bookmark.
  if (hash == 0 && !anchor.FBookmark.empty()) AImporter.AddLinkedBookmarkName(anchor.FBookmark);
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
  if (const std::optional<TAnchorNoteMark> mark = AnchorNoteMark(FClasses, FBookmark, FAnchorName)) {
    // A note's number: neither a link nor a jump target, but the note's reference.
    FImporter->BeginNoteMark(mark->EndNote, mark->Own, mark->NoteId);
    return;
  }
  // Either part is enough for a link. The index stored below is that of the top stack entry, so
  // this tag must already have been pushed.
  FStartsLink = !FNavigateUri.empty() || !FBookmark.empty();
  if (FStartsLink)
    FImporter->SetLastOpenAnchorTagIndex(static_cast<int32_t>(FImporter->TagsStack().size()) - 1);
  if (FAnchorName.empty()) FAnchorName = Id();
  // Links never nest: an anchor opened inside another ends the outer link here.
  FImporter->ProcessHyperlinkEnd();
  if (!FAnchorName.empty()) FImporter->ProcessBookmarkStart(FAnchorName);
  if (FStartsLink) FImporter->ProcessHyperlinkStart(CreateHyperlinkInfo());
}

// The ends are requested whatever this tag started, so the importer has to accept an end with
// nothing open.
void TdxAnchorTag::BeforeDeleteTagFromStack(int32_t) {
  FImporter->EndNoteMark();
  FImporter->ProcessHyperlinkEnd();
  FImporter->ProcessBookmarkEnd();
}

// An anchor without content gets a bookmark of length 0 at the current position. The attributes
// are applied first because the id is read from them; without an id, or where the document forbids
// bookmarks, nothing is created.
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

// An empty address leaves the importer's current base as it is.
void TdxBaseTag::AfterOpenTagProcess() {
  if (!FBaseUri.empty()) FImporter->SetBaseUri(FBaseUri);
}
