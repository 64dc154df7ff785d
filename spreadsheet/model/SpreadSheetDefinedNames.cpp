#include "spreadsheet/model/SpreadSheetDefinedNames.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

// --- TdxSpreadSheetDefinedNameFormula ---------------------------------------------------------

TdxSpreadSheetCustomView* TdxSpreadSheetDefinedNameFormula::View() const {
  if (FOwner->Scope() != nullptr) return FOwner->Scope();
  TdxCustomSpreadSheet* book = FOwner->Names()->SpreadSheet();
  return book != nullptr && book->SheetCount() > 0 ? book->GetSheet(0) : nullptr;
}

// --- TdxSpreadSheetDefinedName ----------------------------------------------------------------

TdxSpreadSheetDefinedName::TdxSpreadSheetDefinedName(TdxSpreadSheetDefinedNames* AOwner)
    : TdxSpreadSheetObjectListItem(AOwner) {}

TdxSpreadSheetDefinedName::~TdxSpreadSheetDefinedName() {
  if (TdxSpreadSheetDefinedNames* names = Names()) {
    names->IndexRemove(this);
    if (names->SpreadSheet() != nullptr && !names->SpreadSheet()->IsDestroying()) {
      // Formulas that used the name give "#NAME?" from now on.
      names->SpreadSheet()->FormulaController().ClearResults();
      names->SpreadSheet()->FormulaController().SetFullRecalculationNeeded();
    }
  }
  FFormula.reset();
}

TdxSpreadSheetDefinedNames* TdxSpreadSheetDefinedName::Names() const {
  return static_cast<TdxSpreadSheetDefinedNames*>(Owner());
}

namespace {

// A caption that a formula would read as a cell ("Nm1", "R2C3") could never be used by name.
void CheckNotCellReference(const String& ACaption) {
  TRect area;
  bool isCell = ACaption.find(u':') == String::npos && dxSpreadSheetTryParseA1Area(ACaption, area);
  if (!isCell && !ACaption.empty() && (ACaption[0] | 0x20) == u'r') {
    // R1C1 style: "R", "C", "RC", "R2", "C3", "R2C3".
    size_t at = 1;
    while (at < ACaption.size() && ACaption[at] >= u'0' && ACaption[at] <= u'9') ++at;
    if (at < ACaption.size() && (ACaption[at] | 0x20) == u'c') ++at;
    while (at < ACaption.size() && ACaption[at] >= u'0' && ACaption[at] <= u'9') ++at;
    isCell = at == ACaption.size();
  } else if (!isCell && !ACaption.empty() && (ACaption[0] | 0x20) == u'c') {
    size_t at = 1;
    while (at < ACaption.size() && ACaption[at] >= u'0' && ACaption[at] <= u'9') ++at;
    isCell = at == ACaption.size();
  }
  if (isCell)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorDefinedNameIsCellReference), {ACaption}));
}

}  // namespace

void TdxSpreadSheetDefinedName::SetCaption(const String& AValue) {
  if (TdxSpreadSheetDefinedNames::Key(AValue) == TdxSpreadSheetDefinedNames::Key(FCaption)) return;
  CheckNotCellReference(AValue);
  TdxSpreadSheetDefinedNames* names = Names();
  // Two names of one caption in one scope could never be told apart by a formula.
  if (names != nullptr && names->GetItemByName(AValue, FScope) != nullptr)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorDefinedNameAlreadyExists), {AValue}));
  TdxCustomSpreadSheet* book = names != nullptr ? names->SpreadSheet() : nullptr;
  // The formulas that use the name are told while it can still be found by its old caption.
  if (book != nullptr) book->FormulaController().DefinedNameRenaming(this, AValue);
  if (names != nullptr) names->IndexRemove(this);
  FCaption = AValue;
  if (names != nullptr) names->IndexAdd(this);
  // Formulas that wrote the new caption before it was a name now use this one.
  if (book != nullptr && book->FormulaController().DefinedNameAdded()) book->DefinedNamesChanged();
}

String TdxSpreadSheetDefinedName::Reference() const { return FFormula ? FFormula->AsText() : String(); }

void TdxSpreadSheetDefinedName::SetReference(const String& AValue) {
  if (FFormula && TdxSpreadSheetDefinedNames::Key(AValue) == TdxSpreadSheetDefinedNames::Key(Reference()))
    return;
  if (!FFormula && AValue.empty()) return;
  TdxCustomSpreadSheet* book = Names() != nullptr ? Names()->SpreadSheet() : nullptr;
  if (AValue.empty()) {
    FFormula.reset();
  } else {
    std::unique_ptr<TdxSpreadSheetCustomFormula> formula =
        std::make_unique<TdxSpreadSheetDefinedNameFormula>(this);
    if (book == nullptr)
      throw EdxSpreadSheetError(
          platform::Format(platform::GetResourceString(sdxErrorInvalidReference), {AValue, 0}));
    book->FormulaController().ParseFormulaText(AValue, formula);
    FFormula.reset(static_cast<TdxSpreadSheetDefinedNameFormula*>(formula.release()));
  }
  if (book != nullptr) {
    // Every formula that uses the name reads its new meaning.
    book->FormulaController().SetFullRecalculationNeeded();
    book->DefinedNamesChanged();
  }
}

String TdxSpreadSheetDefinedName::ValueAsText() const {
  if (!FFormula) return String();
  return FFormula->Value().ToString();
}

String TdxSpreadSheetDefinedName::ToString() const {
  String result = FScope != nullptr ? FScope->Caption() + u"!" + FCaption : FCaption;
  if (result.find(u' ') != String::npos) result = u"'" + result + u"'";
  return result;
}

void TdxSpreadSheetDefinedName::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteWideString(FCaption);
  AWriter.WriteInteger(FScope != nullptr ? FScope->Index() : -1);
  AWriter.WriteBoolean(FFormula != nullptr);
  if (FFormula) AWriter.WriteWideString(Reference());
}

// --- TdxSpreadSheetDefinedNames ---------------------------------------------------------------

TdxSpreadSheetDefinedNames::TdxSpreadSheetDefinedNames(TdxCustomSpreadSheet* ASpreadSheet)
    : TdxSpreadSheetObjectList(ASpreadSheet) {}

TdxSpreadSheetDefinedNames::~TdxSpreadSheetDefinedNames() { FreeItems(); }

String TdxSpreadSheetDefinedNames::Key(const String& ACaption) {
  return platform::text::AnsiLowerCase(ACaption);
}

void TdxSpreadSheetDefinedNames::IndexAdd(TdxSpreadSheetDefinedName* AName) {
  FIndex[Key(AName->FCaption)].push_back(AName);
}

void TdxSpreadSheetDefinedNames::IndexRemove(TdxSpreadSheetDefinedName* AName) {
  auto it = FIndex.find(Key(AName->FCaption));
  if (it == FIndex.end()) return;
  std::erase(it->second, AName);
  if (it->second.empty()) FIndex.erase(it);
}

TdxSpreadSheetDefinedName* TdxSpreadSheetDefinedNames::Add(const String& ACaption, const String& AReference,
                                                           TdxSpreadSheetCustomView* AScope) {
  CheckNotCellReference(ACaption);
  if (GetItemByName(ACaption, AScope) != nullptr)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorDefinedNameAlreadyExists), {ACaption}));
  auto add = [&] {
    auto* name = new TdxSpreadSheetDefinedName(this);  // the list owns it from here
    name->FCaption = ACaption;
    name->FScope = AScope;
    try {
      name->SetReference(AReference);
    } catch (...) {
      delete name;  // a reference that does not parse adds no name
      throw;
    }
    IndexAdd(name);
    // Formulas (the name's own too) that wrote the caption before it was a name now use it.
    if (SpreadSheet() != nullptr) SpreadSheet()->FormulaController().DefinedNameAdded();
    return name;
  };
  // One recalculation when the name and everything that now uses it are in place.
  if (SpreadSheet() == nullptr) return add();
  return dxSpreadSheetUpdate(*SpreadSheet(), add);
}

TdxSpreadSheetDefinedName* TdxSpreadSheetDefinedNames::AddOrSet(const String& ACaption,
                                                                const String& AReference,
                                                                TdxSpreadSheetCustomView* AScope) {
  if (TdxSpreadSheetDefinedName* name = GetItemByName(ACaption, AScope)) {
    name->SetReference(AReference);
    return name;
  }
  return Add(ACaption, AReference, AScope);
}

TdxSpreadSheetDefinedName* TdxSpreadSheetDefinedNames::AddFromStream(TcxReader& AReader) {
  const String caption = AReader.ReadWideString();
  const int32_t scopeIndex = AReader.ReadInteger();
  TdxSpreadSheetCustomView* scope = nullptr;
  if (scopeIndex >= 0) {
    if (SpreadSheet() == nullptr || scopeIndex >= SpreadSheet()->SheetCount())
      throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidDocumentType));
    scope = SpreadSheet()->GetSheet(scopeIndex);
  }
  const bool hasFormula = AReader.ReadBoolean();
  if (hasFormula && AReader.Version() < 4) throw EdxSpreadSheetFormatError(u"TdxSpreadSheetDefinedName");
  const String reference = hasFormula ? AReader.ReadWideString() : String();
  return Add(caption, reference, scope);
}

TdxSpreadSheetDefinedName* TdxSpreadSheetDefinedNames::GetItemByName(const String& ACaption,
                                                                     TdxSpreadSheetCustomView* AScope) const {
  // Every identifier of every formula parsed asks here first: most workbooks have no names, and
  // the key's case folding would cost more than the rest of the look-up.
  if (FIndex.empty()) return nullptr;
  auto it = FIndex.find(Key(ACaption));
  if (it == FIndex.end()) return nullptr;
  for (TdxSpreadSheetDefinedName* name : it->second)
    if (name->FScope == AScope) return name;
  return nullptr;
}

int32_t TdxSpreadSheetDefinedNames::IndexOf(const String& ACaption) const {
  auto it = FIndex.find(Key(ACaption));
  if (it == FIndex.end() || it->second.empty()) return -1;
  for (TdxSpreadSheetDefinedName* name : it->second)
    if (name->FScope == nullptr) return name->Index();
  return it->second.front()->Index();
}

int32_t TdxSpreadSheetDefinedNames::IndexOf(const String& ACaption, TdxSpreadSheetCustomView* AScope) const {
  TdxSpreadSheetDefinedName* name = GetItemByName(ACaption, AScope);
  return name != nullptr ? name->Index() : -1;
}

void TdxSpreadSheetDefinedNames::Remove(TdxSpreadSheetObjectListItem* AItem) {
  // Found by address: a name being destroyed is no longer a whole name (and has left the index
  // in its own destructor already).
  for (auto it = FIndex.begin(); it != FIndex.end();) {
    std::erase_if(it->second, [&](TdxSpreadSheetDefinedName* AName) {
      return static_cast<TdxSpreadSheetObjectListItem*>(AName) == AItem;
    });
    it = it->second.empty() ? FIndex.erase(it) : std::next(it);
  }
  TdxSpreadSheetObjectList::Remove(AItem);
}

void TdxSpreadSheetDefinedNames::SheetRemoving(TdxSpreadSheetCustomView* AView) {
  std::vector<TdxSpreadSheetDefinedName*> scoped;
  for (int32_t i = 0; i < Count(); ++i)
    if (GetName(i)->FScope == AView) scoped.push_back(GetName(i));
  if (!scoped.empty() && SpreadSheet() != nullptr)
    SpreadSheet()->FormulaController().SetFullRecalculationNeeded();
  for (TdxSpreadSheetDefinedName* name : scoped) {
    if (GetItemByName(name->FCaption, nullptr) != nullptr) {
      delete name;
      continue;
    }
    name->FScope = nullptr;
  }
}

void TdxSpreadSheetDefinedNames::ReparseAll() {
  for (int32_t i = 0; i < Count(); ++i) {
    TdxSpreadSheetDefinedName* name = GetName(i);
    if (!name->FFormula) continue;
    const String text = name->Reference();
    name->FFormula.reset();
    name->SetReference(text);
  }
}

void TdxSpreadSheetDefinedNames::Detach(TDetachedNames& ATarget) {
  ATarget.FItems = std::move(FItems);
  ATarget.FIndex = std::move(FIndex);
  FIndex.clear();
}

void TdxSpreadSheetDefinedNames::Restore(TDetachedNames& ASource) {
  FItems = std::move(ASource.FItems);
  FIndex = std::move(ASource.FIndex);
  ASource.FIndex.clear();
}

void TdxSpreadSheetDefinedNames::Changed() {
  if (SpreadSheet() != nullptr && !SpreadSheet()->IsDestroying()) SpreadSheet()->DefinedNamesChanged();
}

void TdxSpreadSheetDefinedNames::FreeItems() {
  FIndex.clear();
  TdxSpreadSheetObjectList::FreeItems();
}
