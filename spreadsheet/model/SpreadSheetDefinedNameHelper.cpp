#include "spreadsheet/model/SpreadSheetDefinedNameHelper.h"

#include <algorithm>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

namespace {

// Splits at the list separators outside apostrophes and parentheses.
std::vector<String> SplitList(StringView AText, Char ASeparator) {
  std::vector<String> parts;
  String current;
  int32_t depth = 0;
  bool quoted = false;
  for (Char c : AText) {
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u'(') ++depth;
    if (!quoted && c == u')') --depth;
    if (!quoted && depth == 0 && c == ASeparator) {
      parts.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  parts.push_back(current);
  return parts;
}

String Trimmed(StringView AText) {
  size_t first = 0, last = AText.size();
  while (first < last && AText[first] == u' ') ++first;
  while (last > first && AText[last - 1] == u' ') --last;
  return String(AText.substr(first, last - first));
}

// "Sheet!A1:B2" or "'Sheet name'!$A$1" (apostrophes doubled inside the quoted caption).
bool ParseReference(TdxCustomSpreadSheet& ABook, String APart, TdxSpreadSheetDefinedNameReference& AResult) {
  APart = Trimmed(APart);
  while (APart.size() >= 2 && APart.front() == u'(' && APart.back() == u')')
    APart = Trimmed(StringView(APart).substr(1, APart.size() - 2));
  const size_t bang = APart.rfind(u'!');
  if (bang == String::npos || bang == 0) return false;
  String caption = APart.substr(0, bang);
  if (caption.size() >= 2 && caption.front() == u'\'' && caption.back() == u'\'') {
    String unquoted;
    for (size_t i = 1; i + 1 < caption.size(); ++i) {
      unquoted += caption[i];
      if (caption[i] == u'\'' && i + 2 < caption.size() && caption[i + 1] == u'\'') ++i;
    }
    caption = unquoted;
  }
  TdxSpreadSheetCustomView* sheet = ABook.GetSheetByName(caption);
  if (sheet == nullptr) return false;
  TRect area;
  if (!dxSpreadSheetTryParseA1Area(StringView(APart).substr(bang + 1), area)) return false;
  AResult = {area, sheet};
  return true;
}

}  // namespace

bool TdxSpreadSheetDefinedNameHelper::EnumReferences(
    const TdxSpreadSheetDefinedName* AName, std::vector<TdxSpreadSheetDefinedNameReference>& AReferences) {
  AReferences.clear();
  if (AName == nullptr || AName->Names() == nullptr) return false;
  String text = AName->Reference();
  if (text.empty()) return false;
  if (text.front() == u'=') text.erase(0, 1);
  TdxCustomSpreadSheet* book = AName->Names()->SpreadSheet();
  if (book == nullptr) return false;
  bool onlyReferences = true;
  for (const String& part : SplitList(text, book->FormatSettings().ListSeparator())) {
    TdxSpreadSheetDefinedNameReference reference{cxInvalidRect, nullptr};
    if (ParseReference(*book, part, reference))
      AReferences.push_back(reference);
    else
      onlyReferences = false;
  }
  return onlyReferences;
}

bool TdxSpreadSheetDefinedNameHelper::IsCellReference(const TdxSpreadSheetDefinedName* AName) {
  std::vector<TdxSpreadSheetDefinedNameReference> references;
  return EnumReferences(AName, references) && !references.empty() &&
         dxSpreadSheetIsValidArea(references.back().Area);
}

bool TdxSpreadSheetDefinedNameHelper::IsInternalDefinedName(const TdxSpreadSheetDefinedName* AName) {
  if (AName == nullptr) return false;
  constexpr StringView prefix = u"_xlnm._";
  const String& caption = AName->Caption();
  return caption.size() >= prefix.size() &&
         platform::SameTextAscii(StringView(caption).substr(0, prefix.size()), prefix);
}

void TdxSpreadSheetDefinedNameHelper::Enum(TdxSpreadSheetCustomView* AView,
                                           const TdxSpreadSheetDefinedNameEnumProc& AProc) {
  if (AView == nullptr || AView->SpreadSheet() == nullptr) return;
  TdxSpreadSheetDefinedNames& names = AView->SpreadSheet()->DefinedNames();
  for (int32_t i = 0; i < names.Count(); ++i) {
    TdxSpreadSheetDefinedName* name = names.GetName(i);
    if ((name->Scope() == nullptr || name->Scope() == AView) && IsCellReference(name) &&
        !IsInternalDefinedName(name))
      AProc(name);
  }
}

std::vector<TRect> TdxSpreadSheetDefinedNameHelper::GetUsedAreas(TdxSpreadSheetDefinedName* AName,
                                                                 TdxSpreadSheetCustomView*& AView) {
  std::vector<TRect> result;
  AView = AName != nullptr ? AName->Scope() : nullptr;
  std::vector<TdxSpreadSheetDefinedNameReference> references;
  EnumReferences(AName, references);
  for (const TdxSpreadSheetDefinedNameReference& reference : references) {
    if (AView == nullptr) AView = reference.Sheet;
    if (reference.Sheet == AView) result.push_back(reference.Area);
  }
  return result;
}

TRect TdxSpreadSheetDefinedNameHelper::GetBoundingArea(TdxSpreadSheetDefinedName* AName,
                                                       TdxSpreadSheetCustomView*& AView) {
  const std::vector<TRect> areas = GetUsedAreas(AName, AView);
  if (areas.empty()) return cxInvalidRect;
  TRect result = areas.front();
  for (const TRect& r : areas) {
    result.Left = std::min(result.Left, r.Left);
    result.Top = std::min(result.Top, r.Top);
    result.Right = std::max(result.Right, r.Right);
    result.Bottom = std::max(result.Bottom, r.Bottom);
  }
  return result;
}

TRect TdxSpreadSheetDefinedNameHelper::GetBoundingArea(TdxSpreadSheetDefinedName* AName) {
  TdxSpreadSheetCustomView* view = nullptr;
  return GetBoundingArea(AName, view);
}

TdxSpreadSheetDefinedName* TdxSpreadSheetDefinedNameHelper::FindByArea(
    TdxSpreadSheetDefinedNames& ADefinedNames, TdxSpreadSheetCustomView* AView, const TRect& AArea) {
  for (int32_t i = 0; i < ADefinedNames.Count(); ++i) {
    TdxSpreadSheetDefinedName* name = ADefinedNames.GetName(i);
    if (IsInternalDefinedName(name)) continue;
    TdxSpreadSheetCustomView* view = nullptr;
    if (GetBoundingArea(name, view) == AArea && view == AView) return name;
  }
  return nullptr;
}
