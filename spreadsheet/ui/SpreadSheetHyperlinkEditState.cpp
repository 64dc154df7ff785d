#include "spreadsheet/ui/SpreadSheetHyperlinkEditState.h"

#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNameHelper.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/view/SheetViewTexts.h"

namespace {

bool StartsWith(const String& AText, const String& APrefix) {
  return AText.size() >= APrefix.size() && AText.compare(0, APrefix.size(), APrefix) == 0;
}

String Lower(const String& AText) {
  String result = AText;
  for (Char& c : result)
    if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c - u'A' + u'a');
  return result;
}

// A sheet's caption as a formula writes it before "!": in apostrophes (inner ones doubled) when
// the caption has a blank or any other character a reference cannot hold bare, so that a caption
// such as Q1-2020 still names the sheet.
String QuotedCaption(const TdxSpreadSheetCustomView* ASheet) {
  String text = TdxSpreadSheetReferenceAsString::BuildViewReference(ASheet);
  if (!text.empty() && text.back() == u'!') text.pop_back();
  return text;
}

String QuotedName(const TdxSpreadSheetDefinedName* AName) {
  const String text = AName->ToString();
  return text.find(u' ') != String::npos ? u"'" + text + u"'" : text;
}

// Which kind of link a value is, by the rule of the hyperlink's value setter.
TdxSpreadSheetHyperlinkValueType KindOf(const String& AValue) {
  if (Lower(AValue).find(u"mailto:") != String::npos) return TdxSpreadSheetHyperlinkValueType::hvtEMail;
  if (!AValue.empty() && AValue.front() == u'=') return TdxSpreadSheetHyperlinkValueType::hvtReference;
  return TdxSpreadSheetHyperlinkValueType::hvtFileOrWebPage;
}

}  // namespace

TdxSpreadSheetHyperlinkEditState::TdxSpreadSheetHyperlinkEditState(TdxSpreadSheetTableView& ASheet,
                                                                   TdxSpreadSheetHyperlink* AHyperlink)
    : FSheet(ASheet), FHyperlink(AHyperlink) {
  if (FHyperlink != nullptr && FHyperlink->Owner() != &FSheet.Hyperlinks()) FHyperlink = nullptr;
  // The target object: the focused picture or shape, unless it carries another hyperlink.
  TdxSpreadSheetContainer* focused = FSheet.FocusedContainer();
  if (focused != nullptr && dynamic_cast<TdxSpreadSheetCommentContainer*>(focused) == nullptr &&
      (focused->Hyperlink() == nullptr || focused->Hyperlink() == FHyperlink))
    FContainer = focused;
  if (FHyperlink != nullptr && FHyperlink->GetContainer() != nullptr) FContainer = FHyperlink->GetContainer();

  if (FHyperlink != nullptr) {
    FArea = FHyperlink->GetContainer() != nullptr ? cxInvalidRect : FHyperlink->Area();
    FValue = FHyperlink->Value();
    FWorkDisplayTextAssigned =
        FHyperlink->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havDisplayText);
    if (FWorkDisplayTextAssigned) FWorkDisplayText = FHyperlink->Data().DisplayText;
    FScreenTip = FHyperlink->ScreenTip();
  } else {
    FArea = FContainer != nullptr ? cxInvalidRect : FSheet.Selection().Area();
  }

  SetActivePage(FHyperlink != nullptr ? static_cast<TPage>(FHyperlink->ValueType()) : pgFileOrWebPage);
  BuildPlaceTree();
  const bool place =
      FHyperlink != nullptr && FHyperlink->ValueType() == TdxSpreadSheetHyperlinkValueType::hvtReference;
  FCellReference =
      AreaText(place ? static_cast<TdxSpreadSheetHyperlinkDocumentReference&>(FHyperlink->Data()).Area
                     : TRect{0, 0, 0, 0});
  Load();
  FInitialized = true;
}

TdxSpreadSheetHyperlinkEditState::~TdxSpreadSheetHyperlinkEditState() = default;

String TdxSpreadSheetHyperlinkEditState::Caption() const {
  return platform::GetResourceString(IsEditing() ? sdxHyperlinkEditorEditCaption
                                                 : sdxHyperlinkEditorInsertCaption);
}

String TdxSpreadSheetHyperlinkEditState::AreaText(const TRect& AArea) const {
  const TRect area = dxSpreadSheetIsValidArea(AArea) ? AArea : TRect{0, 0, 0, 0};
  return dxSpreadSheetAreaToA1(area);
}

void TdxSpreadSheetHyperlinkEditState::BuildPlaceTree() {
  FNodes.clear();
  FNodes.push_back(
      {0, 0, platform::GetResourceString(sdxHyperlinkEditorCellReferenceNode), nullptr, nullptr});
  if (TdxCustomSpreadSheet* book = FSheet.SpreadSheet()) {
    for (int32_t i = 0; i < book->SheetCount(); ++i)
      if (auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(book->GetSheet(i)))
        FNodes.push_back({1, 0, QuotedCaption(sheet), sheet, nullptr});
    FNodes.push_back(
        {0, 1, platform::GetResourceString(sdxHyperlinkEditorDefinedNamesNode), nullptr, nullptr});
    for (int32_t i = 0; i < book->DefinedNames().Count(); ++i) {
      TdxSpreadSheetDefinedName* name = book->DefinedNames().GetName(i);
      if (TdxSpreadSheetDefinedNameHelper::IsCellReference(name))
        FNodes.push_back({1, 1, name->ToString(), nullptr, name});
    }
  } else {
    FNodes.push_back(
        {0, 1, platform::GetResourceString(sdxHyperlinkEditorDefinedNamesNode), nullptr, nullptr});
  }
}

int32_t TdxSpreadSheetHyperlinkEditState::DefaultPlace() const {
  TdxSpreadSheetDefinedName* name = nullptr;
  TdxSpreadSheetCustomView* sheet = nullptr;
  if (KindOf(FValue) == TdxSpreadSheetHyperlinkValueType::hvtReference) {
    TdxSpreadSheetHyperlinkDocumentReference reference;
    reference.SetValue(&FSheet, FValue);
    name = reference.Name;
    sheet = reference.Sheet;
  }
  int32_t sheetsRoot = -1, namesRoot = -1, firstSheet = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(FNodes.size()); ++i) {
    const TPlaceNode& node = FNodes[i];
    if (node.Level == 0) (node.Root == 0 ? sheetsRoot : namesRoot) = i;
    if (node.Level == 1 && node.Root == 0 && firstSheet < 0) firstSheet = i;
    if (name != nullptr && node.Name == name) return i;
  }
  if (name != nullptr) return namesRoot;
  for (int32_t i = 0; i < static_cast<int32_t>(FNodes.size()); ++i)
    if (sheet != nullptr && FNodes[i].Sheet == sheet) return i;
  return firstSheet >= 0 ? firstSheet : sheetsRoot;
}

void TdxSpreadSheetHyperlinkEditState::Load() {
  FIsUpdating = true;
  const TdxSpreadSheetTableViewSelection& selection = FSheet.Selection();
  TdxSpreadSheetCell* focusedCell =
      FContainer != nullptr ? nullptr : FSheet.GetCell(selection.FocusedRow(), selection.FocusedColumn());
  TdxSpreadSheetCell* topLeft =
      dxSpreadSheetIsValidArea(FArea) ? FSheet.GetCell(FArea.Top, FArea.Left) : nullptr;
  FDisplayTextEnabled = focusedCell == topLeft && DisplayTextVisible() &&
                        (topLeft == nullptr || topLeft->IsEmpty() ||
                         topLeft->DataType() == TdxSpreadSheetCellDataType::cdtString);
  if (!FDisplayTextEnabled)
    FDisplayText = platform::GetResourceString(scxSelectionInDocument);
  else if (FHyperlink != nullptr)
    FDisplayText = FHyperlink->DisplayText();
  else
    FDisplayText = topLeft != nullptr ? topLeft->DisplayText() : FWorkDisplayText;

  switch (KindOf(FValue)) {
    case TdxSpreadSheetHyperlinkValueType::hvtFileOrWebPage:
      FAddress = FValue;
      break;
    case TdxSpreadSheetHyperlinkValueType::hvtReference: {
      FSelectedNode = DefaultPlace();
      TdxSpreadSheetHyperlinkDocumentReference reference;
      reference.SetValue(&FSheet, FValue);
      if (reference.Name == nullptr) FCellReference = AreaText(reference.Area);
      break;
    }
    case TdxSpreadSheetHyperlinkValueType::hvtEMail: {
      TdxSpreadSheetHyperlinkEMailReference mail;
      mail.SetValue(&FSheet, FValue);
      FSubject = mail.Subject;
      FEMail = u"mailto:" + mail.Value;
      FPrevText = FEMail;
      break;
    }
  }
  if (FSelectedNode < 0 || FNodes[FSelectedNode].Level == 0) FSelectedNode = DefaultPlace();
  FDisplayTextChanged = !FDisplayText.empty() && FDisplayText != DefaultDisplayText();
  FIsUpdating = false;
}

String TdxSpreadSheetHyperlinkEditState::ComposeValue() const {
  String result;
  switch (FActivePage) {
    case pgFileOrWebPage:
      result = FAddress;
      break;
    case pgPlaceInDocument: {
      result = FCellReference;
      if (FSelectedNode >= 0 && FNodes[FSelectedNode].Level == 1) {
        const TPlaceNode& node = FNodes[FSelectedNode];
        if (node.Name != nullptr)
          result = QuotedName(node.Name);
        else if (node.Sheet != nullptr)
          result = QuotedCaption(node.Sheet) + u"!" + FCellReference;
      }
      if (!result.empty() && result.front() != u'=') result.insert(result.begin(), u'=');
      break;
    }
    case pgEMail: {
      result = FEMail;
      const String subject = platform::Trim(FSubject);
      if (!subject.empty()) result += u"?subject=" + subject;
      break;
    }
  }
  return result;
}

String TdxSpreadSheetHyperlinkEditState::DefaultDisplayText() const {
  String text = ComposeValue();
  if (!text.empty() && text.front() == u'=') text.erase(0, 1);
  if (StartsWith(text, u"http://"))
    text.erase(0, 7);
  else if (StartsWith(text, u"mailto:"))
    text.erase(0, 7);
  return text;
}

bool TdxSpreadSheetHyperlinkEditState::WorkingCopyValid() const {
  if (FValue.empty()) return false;
  switch (KindOf(FValue)) {
    case TdxSpreadSheetHyperlinkValueType::hvtReference: {
      TdxSpreadSheetHyperlinkDocumentReference reference;
      reference.SetValue(&FSheet, FValue);
      return reference.IsValid();
    }
    case TdxSpreadSheetHyperlinkValueType::hvtEMail: {
      TdxSpreadSheetHyperlinkEMailReference mail;
      mail.SetValue(&FSheet, FValue);
      return !platform::Trim(mail.Value).empty();
    }
    default:
      return !platform::Trim(FValue).empty();
  }
}

bool TdxSpreadSheetHyperlinkEditState::CanSave() const {
  return WorkingCopyValid() && (FActivePage != pgPlaceInDocument || NodeIsPlace(FSelectedNode));
}

bool TdxSpreadSheetHyperlinkEditState::NodeIsPlace(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < static_cast<int32_t>(FNodes.size()) && FNodes[AIndex].Level == 1;
}

void TdxSpreadSheetHyperlinkEditState::LinkChanged() {
  if (!FDisplayTextChanged && FDisplayTextEnabled) {
    FDisplayText = DefaultDisplayText();
    FWorkDisplayText = FDisplayText;
    FWorkDisplayTextAssigned = true;
  }
  FValue = ComposeValue();
}

void TdxSpreadSheetHyperlinkEditState::SetActivePage(TPage APage) {
  if (APage < pgFileOrWebPage || APage > pgEMail) APage = pgFileOrWebPage;
  FActivePage = APage;
  if (FInitialized) LinkChanged();
}

int32_t TdxSpreadSheetHyperlinkEditState::SetAddress(const String& AText) {
  if (FIsUpdating) return 0;
  FAddress = AText;
  int32_t shift = 0;
  if (StartsWith(platform::Trim(AText), u"www.")) {
    FAddress = u"http://" + AText;
    shift = 7;
  }
  LinkChanged();
  return shift;
}

int32_t TdxSpreadSheetHyperlinkEditState::SetEMail(const String& AText) {
  if (FIsUpdating) return 0;
  FEMail = AText;
  int32_t shift = 0;
  // An empty edit stays empty: the prefix comes with the first character typed.
  if (!AText.empty() && AText.find(u"mailto:") == String::npos && AText.size() >= FPrevText.size()) {
    FEMail = u"mailto:" + AText;
    shift = 7;
  }
  FPrevText = FEMail;
  LinkChanged();
  return shift;
}

void TdxSpreadSheetHyperlinkEditState::SetSubject(const String& AText) {
  if (FIsUpdating) return;
  FSubject = AText;
  LinkChanged();
}

void TdxSpreadSheetHyperlinkEditState::SetCellReference(const String& AText) {
  if (FIsUpdating) return;
  FCellReference = AText;
  LinkChanged();
}

void TdxSpreadSheetHyperlinkEditState::SetDisplayText(const String& AText) {
  if (FIsUpdating) return;
  FDisplayTextChanged = true;
  if (!FDisplayTextEnabled) return;
  FDisplayText = AText;
  FWorkDisplayText = AText;
  FWorkDisplayTextAssigned = true;
}

void TdxSpreadSheetHyperlinkEditState::SetScreenTip(const String& AText) {
  if (FIsUpdating) return;
  FScreenTip = AText;
}

void TdxSpreadSheetHyperlinkEditState::SelectNode(int32_t AIndex) {
  if (FIsUpdating) return;
  FSelectedNode = AIndex >= 0 && AIndex < static_cast<int32_t>(FNodes.size()) ? AIndex : -1;
  if (NodeIsPlace(FSelectedNode)) LinkChanged();
}

bool TdxSpreadSheetHyperlinkEditState::Save() {
  if (!CanSave()) return false;
  // The working copy becomes a hyperlink only now; being no item of the list, filling it records
  // nothing and leaves the cells alone.
  TdxSpreadSheetHyperlink copy(&FSheet.Hyperlinks());
  copy.SetArea(FArea);
  copy.SetValue(FValue);
  if (FWorkDisplayTextAssigned) copy.SetDisplayText(FWorkDisplayText);
  if (!FScreenTip.empty()) copy.SetScreenTip(FScreenTip);
  FSheet.Hyperlinks().AssignHyperlink(copy, FHyperlink, FHyperlink == nullptr ? FContainer : nullptr);
  return true;
}

void TdxSpreadSheetHyperlinkEditState::Remove() {
  if (FHyperlink == nullptr) return;
  FSheet.Hyperlinks().Delete(FHyperlink);
  FHyperlink = nullptr;
}
