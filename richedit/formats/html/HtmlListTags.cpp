#include <algorithm>

#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/DpiSupport.h"

using dxPieceTable::IsBulletedNumberingAllowed;
using dxPieceTable::IsMultiLevelNumberingAllowed;
using dxPieceTable::IsNumberingAllowed;
using dxPieceTable::IsOnlyBulletedNumberingAllowed;
using dxPieceTable::IsOnlySimpleNumberingAllowed;

namespace {

using N = TdxHtmlTagNameID;

bool ListNumberType(const String& AValue, TdxHtmlListLevelProperties& AProperties) {
  if (AValue.size() != 1) return false;
  switch (AValue[0]) {
    case u'1':
      AProperties.SetFormat(TdxRichEditNumberingFormat::Decimal);
      return true;
    case u'A':
      AProperties.SetFormat(TdxRichEditNumberingFormat::UpperLetter);
      return true;
    case u'I':
      AProperties.SetFormat(TdxRichEditNumberingFormat::UpperRoman);
      return true;
    case u'a':
      AProperties.SetFormat(TdxRichEditNumberingFormat::LowerLetter);
      return true;
    case u'i':
      AProperties.SetFormat(TdxRichEditNumberingFormat::LowerRoman);
      return true;
    default:
      return false;
  }
}

void ListBulletType(const String& AValue, TdxHtmlListLevelProperties& AProperties) {
  const char16_t* font = nullptr;
  if (platform::SameTextAscii(AValue, u"disc"))
    font = u"Symbol";
  else if (platform::SameTextAscii(AValue, u"circle"))
    font = u"Courier New";
  else if (platform::SameTextAscii(AValue, u"square"))
    font = u"Wingdings";
  if (!font) return;
  AProperties.SetFormat(TdxRichEditNumberingFormat::Bullet);
  AProperties.SetBulletFontName(font);
}

// The text a bullet of the font shows.
String ListBulletCharacter(const String& AFontName) {
  if (platform::SameTextAscii(AFontName, u"Courier New")) return u"o";
  if (platform::SameTextAscii(AFontName, u"Wingdings")) return u"\u00A7";
  return u"\u00B7";
}

// Each level shows its own number and a period, not the numbers of the outer levels.
String ListDisplayFormat(int32_t ALevel) { return u"%" + platform::IntToStr(ALevel) + u":s."; }

int32_t ListDefaultTabWidth(TdxDocumentModel& AModel) {
  return AModel.DocumentProperties()->DefaultTabWidth();
}

void ListInsertDefault(TdxDocumentModel& AModel, bool ABullet) {
  if (ABullet)
    TdxDefaultNumberingListHelper::InsertDefaultBulletNumberingList(&AModel, *AModel.UnitConverter(),
                                                                    ListDefaultTabWidth(AModel));
  else
    TdxDefaultNumberingListHelper::InsertDefaultSimpleNumberingList(&AModel, *AModel.UnitConverter(),
                                                                    ListDefaultTabWidth(AModel));
}

TdxAbstractListLevel* ListLastLevel(TdxDocumentModel& AModel, int32_t AIndex) {
  TdxAbstractNumberingListCollection& lists = *AModel.AbstractNumberingLists();
  if (lists.Count() == 0) return nullptr;
  const TdxListLevelCollection& levels = lists.Last()->Levels();
  if (AIndex < 0 || AIndex >= levels.Count()) return nullptr;
  return levels.GetItem(AIndex);
}

bool ListNumberingAllowed(const TdxDocumentModel& AModel) { return IsNumberingAllowed(AModel); }

// The innermost open ol or ul, -1 when there is none.
int32_t ListInnermostListIndex(TdxHtmlImporter& AImporter) {
  const std::vector<TdxOpenHtmlTag>& stack = AImporter.TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i) {
    const N name = stack[static_cast<size_t>(i)].Tag->Name();
    if (name == N::NumberingList || name == N::BulletList) return i;
  }
  return -1;
}

// An li left open inside the innermost list is closed before another li or the list's end.
void ListCloseOpenItem(TdxHtmlImporter& AImporter) {
  const std::vector<TdxOpenHtmlTag>& stack = AImporter.TagsStack();
  for (int32_t i = static_cast<int32_t>(stack.size()) - 1; i >= 0; --i) {
    const N name = stack[static_cast<size_t>(i)].Tag->Name();
    if (name == N::NumberingList || name == N::BulletList) return;
    if (name == N::LI) {
      TdxListItemTag closing(&AImporter);
      AImporter.CloseUnClosedTag(closing, i);
      return;
    }
  }
}

void ListMarkParagraphNotEmpty(TdxHtmlImporter& AImporter) {
  TdxHtmlInputPosition& position = AImporter.Position();
  TdxPieceTable& table = *AImporter.PieceTable();
  if (position.ParagraphIndex() < 0 || position.ParagraphIndex() >= table.Paragraphs()->Count()) return;
  if (table.Paragraphs()->GetItem(position.ParagraphIndex())->IsInList())
    AImporter.SetIsEmptyParagraph(false);
}

}  // namespace

// ---- ol, ul ----

const TdxAttributeKeywordTranslatorTable& TdxListTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"TYPE", &TypeKeyword);
    result.Add(u"START", &StartKeyword);
    return result;
  }();
  return table;
}

void TdxListTag::TypeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& list = static_cast<TdxListTag&>(ATag);
  if (list.FNumbered)
    ListNumberType(AValue, list.FListLevelProperties);
  else
    ListBulletType(AValue, list.FListLevelProperties);
}

void TdxListTag::StartKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& list = static_cast<TdxListTag&>(ATag);
  if (!list.FNumbered) return;
  // A start that is no non-negative integer is ignored, as a value of an item is.
  const std::optional<int64_t> start = HtmlTagValues::ReadInteger(AValue);
  if (start && *start >= 0 && *start <= INT32_MAX)
    list.FListLevelProperties.SetStart(static_cast<int32_t>(*start));
}

void TdxListTag::ApplyProperties() {
  // A numbered list inherits neither the type nor the start of an enclosing list.
  if (FNumbered) FImporter->Position().ListLevelProperties().CopyFrom(TdxHtmlListLevelProperties());
  TdxTagBase::ApplyProperties();
}

void TdxListTag::ApplyTagProperties() {
  TdxDocumentModel& model = *DocumentModel();
  if (!FNumbered) {
    if (IsOnlySimpleNumberingAllowed(model)) {
      FListLevelProperties.SetBulletFontName(TdxRichEditControlCompatibility::DefaultFontName());
      FListLevelProperties.SetFormat(TdxRichEditNumberingFormat::Decimal);
    } else if (IsBulletedNumberingAllowed(model) &&
               FListLevelProperties.Format() != TdxRichEditNumberingFormat::Bullet) {
      FListLevelProperties.SetBulletFontName(u"Symbol");
      FListLevelProperties.SetFormat(TdxRichEditNumberingFormat::Bullet);
    } else if (!IsBulletedNumberingAllowed(model)) {
      FListLevelProperties.SetFormat(TdxRichEditNumberingFormat::None);
    }
  }
  if (!ListNumberingAllowed(model)) return;
  TdxHtmlListLevelProperties& position = FImporter->Position().ListLevelProperties();
  position.CopyFrom(*FListLevelProperties.MergeWith(position));
}

TdxUsedParagraphFormattingOptions TdxListTag::ApplyCssProperties() {
  TdxDocumentModel& model = *DocumentModel();
  if (!ListNumberingAllowed(model)) return 0;
  TdxUsedParagraphFormattingOptions result = TdxTagBase::ApplyCssProperties();
  if (IsMultiLevelNumberingAllowed(model)) {
    // Each nested list indents its items by one more tab.
    TdxParagraphFormattingBase& paragraph = FImporter->Position().ParagraphFormatting();
    const int32_t tab = ListDefaultTabWidth(model);
    paragraph.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
    paragraph.SetFirstLineIndent(tab / 2);
    paragraph.SetLeftIndent(dxUnits::SaturateToInt32(int64_t{paragraph.LeftIndent()} + tab));
    result |= (1u << static_cast<int>(TdxRichEditUsedParagraphFormattingOption::UseLeftIndent)) |
              (1u << static_cast<int>(TdxRichEditUsedParagraphFormattingOption::UseFirstLineIndent));
  }
  return result;
}

void TdxListTag::FunctionalTagProcess() {
  ListMarkParagraphNotEmpty(*FImporter);
  ParagraphFunctionalProcess();
}

void TdxListTag::AfterOpenTagProcess() {
  TdxDocumentModel& model = *DocumentModel();
  if (!ListNumberingAllowed(model)) return;
  TdxHtmlInputPosition& position = FImporter->Position();
  if (position.LevelIndex() < 0) ListInsertDefault(model, !FNumbered);
  position.SetLevelIndex(IsMultiLevelNumberingAllowed(model) ? position.LevelIndex() + 1 : 0);
  if (TdxAbstractListLevel* level = ListLastLevel(model, position.LevelIndex()))
    position.ListLevelProperties().ApplyPropertiesToListLevel(*static_cast<TdxListLevel*>(level));
}

void TdxListTag::DeleteOldOpenTag() {
  if (FImporter->Element()->ElementType() != TdxHtmlElementType::OpenTag) ListCloseOpenItem(*FImporter);
}

// ---- li ----

const TdxAttributeKeywordTranslatorTable& TdxListItemTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"TYPE", &TypeKeyword);
    result.Add(u"VALUE", &ValueKeyword);
    return result;
  }();
  return table;
}

void TdxListItemTag::TypeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& item = static_cast<TdxListItemTag&>(ATag);
  if (!ListNumberType(AValue, item.FListLevelProperties)) ListBulletType(AValue, item.FListLevelProperties);
}

void TdxListItemTag::ValueKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  const std::optional<int64_t> value = HtmlTagValues::ReadInteger(AValue);
  if (value && *value >= 0 && *value <= INT32_MAX)
    static_cast<TdxListItemTag&>(ATag).FListLevelProperties.SetStart(static_cast<int32_t>(*value));
}

void TdxListItemTag::ApplyAttributes() {
  TdxHtmlInputPosition& position = FImporter->Position();
  TdxHtmlListLevelProperties& current = position.ListLevelProperties();
  if (position.LevelIndex() >= 0 && FImporter->Element()->ElementType() == TdxHtmlElementType::OpenTag &&
      current.Format() == TdxRichEditNumberingFormat::Bullet) {
    // The bullet shape follows the depth, whatever the list said; the item's own type still wins.
    TdxHtmlListLevelProperties withoutFont;
    if (current.UseFormat()) withoutFont.SetFormat(current.Format());
    if (current.UseStart()) withoutFont.SetStart(current.Start());
    if (current.UseLevelPositionIsOutside())
      withoutFont.SetLevelPositionIsOutside(current.LevelPositionIsOutside());
    current.CopyFrom(withoutFont);
    static const char16_t* const kShapes[] = {u"disc", u"circle", u"square"};
    ListBulletType(kShapes[position.LevelIndex() % 3], FListLevelProperties);
  }
  TdxTagBase::ApplyAttributes();
}

void TdxListItemTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  position.ParagraphFormatting().SetSpacingBefore(0);
  position.ParagraphFormatting().SetSpacingAfter(0);
  TdxHtmlListLevelProperties& current = position.ListLevelProperties();
  current.CopyFrom(*current.MergeWith(FListLevelProperties));
}

TdxUsedParagraphFormattingOptions TdxListItemTag::ApplyCssProperties() {
  TdxDocumentModel& model = *DocumentModel();
  if (!IsMultiLevelNumberingAllowed(model)) return 0;
  TdxParagraphFormattingBase& paragraph = FImporter->Position().ParagraphFormatting();
  const int32_t before = paragraph.LeftIndent();
  const TdxUsedParagraphFormattingOptions result = TdxTagBase::ApplyCssProperties();
  const bool setsLeft =
      (result & (1u << static_cast<int>(TdxRichEditUsedParagraphFormattingOption::UseLeftIndent))) != 0;
  if (FImporter->Position().LevelIndex() >= 0 && setsLeft) {
    const int64_t left = static_cast<int64_t>(before) + paragraph.LeftIndent();
    paragraph.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
    paragraph.SetFirstLineIndent(ListDefaultTabWidth(model) / 2);
    paragraph.SetLeftIndent(dxUnits::SaturateToInt32(left));
  }
  return result;
}

void TdxListItemTag::FunctionalTagProcess() {
  // An item that received nothing keeps its own numbered paragraph.
  if (FImporter->IsEmptyListItem()) {
    FImporter->SetIsEmptyListItem(false);
    FImporter->SetIsEmptyParagraph(false);
  }
  ParagraphFunctionalProcess();
}

void TdxListItemTag::AfterOpenTagProcess() {
  TdxDocumentModel& model = *DocumentModel();
  if (!model.DocumentCapabilities()->ParagraphsAllowed() || !ListNumberingAllowed(model)) return;
  TdxHtmlInputPosition& position = FImporter->Position();
  if (position.LevelIndex() < 0) {
    FImporter->AppendText(u"\u2022  ");
    return;
  }
  try {
    const int32_t levelIndex = IsMultiLevelNumberingAllowed(model) ? position.LevelIndex() : 0;
    TdxAbstractListLevel* level = ListLastLevel(model, levelIndex);
    if (!level) return;
    const TdxHtmlListLevelProperties& wanted = position.ListLevelProperties();
    TdxListLevelProperties& current = *level->ListLevelProperties();
    const bool changesFormat = wanted.UseFormat() && wanted.Format() != current.Format();
    const bool changesStart = wanted.UseStart() && wanted.Start() != current.Start();
    TdxNumberingListCollection& lists = *model.NumberingLists();
    if ((changesFormat || changesStart) && lists.Count() > 0 &&
        FImporter->IsNumberingListUsed(lists.Count() - 1)) {
      // Items already read keep their numbering: the changed level goes into a fresh list.
      ListInsertDefault(model, wanted.Format() == TdxRichEditNumberingFormat::Bullet);
      level = ListLastLevel(model, levelIndex);
      if (!level) return;
    }
    TdxListLevelProperties& target = *level->ListLevelProperties();
    if (wanted.UseFormat()) target.SetFormat(wanted.Format());
    if (wanted.UseStart()) target.SetStart(wanted.Start());
    if (IsOnlyBulletedNumberingAllowed(model)) {
      level->CharacterProperties()->SetFontName(u"Symbol");
      target.SetDisplayFormatString(ListBulletCharacter(u"Symbol"));
    } else if (wanted.Format() == TdxRichEditNumberingFormat::Bullet) {
      const String font = wanted.UseBulletFontName() ? wanted.BulletFontName() : String(u"Symbol");
      level->CharacterProperties()->SetFontName(font);
      target.SetDisplayFormatString(ListBulletCharacter(font));
    } else {
      target.SetDisplayFormatString(ListDisplayFormat(levelIndex));
    }
    if (!IsMultiLevelNumberingAllowed(model)) position.SetLevelIndex(0);
    TdxPieceTable& table = *FImporter->PieceTable();
    if (position.ParagraphIndex() < 0 || position.ParagraphIndex() >= table.Paragraphs()->Count()) return;
    const int32_t listIndex = lists.Count() - 1;
    table.AddNumberingListToParagraph(*table.Paragraphs()->GetItem(position.ParagraphIndex()), listIndex,
                                      levelIndex);
    FImporter->MarkNumberingListUsed(listIndex);
    FImporter->SetIsEmptyListItem(true);
  } catch (const std::exception&) {
    // The item then simply has no numbering.
  }
}

void TdxListItemTag::AppendTextContent(const String& AText) {
  const size_t first = AText.find_first_not_of(u' ');
  TdxTagBase::AppendTextContent(first == String::npos ? String() : AText.substr(first));
}

void TdxListItemTag::DeleteOldOpenTag() { ListCloseOpenItem(*FImporter); }

int32_t TdxListItemTag::GetStartIndexAllowedSearchScope() const {
  const int32_t list = ListInnermostListIndex(*FImporter);
  return list >= 0 ? list : TdxTagBase::GetStartIndexAllowedSearchScope();
}
