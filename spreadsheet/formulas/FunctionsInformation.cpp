// Information functions about a value's kind and a reference's cell and sheet: TYPE,
// ERROR.TYPE, ISFORMULA, SHEET, SHEETS, CELL and INFO; and the two that read a cell or a link
// for the text they show, PHONETIC and HYPERLINK.

#include <sys/utsname.h>

#include "platform/core/FormatSettings.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using platform::Variant;
using platform::VariantType;
using TParams = const TdxSpreadSheetFormulaToken*;
using namespace dxFunctions;

namespace dxInformation {

namespace {

// The argument's first token when it is a reference standing alone, with its sheet and area.
bool ReferenceOf(TdxSpreadSheetFormulaResult& Sender, TParams AParameter, TdxSpreadSheetCustomView*& AView,
                 TRect& AArea) {
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* token = ResolveArgument(Sender, AParameter, error);
  auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(token);
  if (error != EC::ecNone || reference == nullptr) return false;
  AView = nullptr;
  if (!reference->GetReferenceArea(AView, AArea)) return false;
  if (AView == nullptr) AView = reference->View();
  return AView != nullptr;
}

TdxCustomSpreadSheet* Workbook(TdxSpreadSheetFormulaResult& Sender) {
  TdxSpreadSheetCustomFormula* owner = Sender.Owner();
  TdxSpreadSheetCustomView* view = owner != nullptr ? owner->View() : nullptr;
  return view != nullptr ? view->SpreadSheet() : nullptr;
}

// TYPE: 1 number (and blank), 2 text, 4 logical value, 16 error, 64 array. The argument is
// looked at as a whole: an error is the answer, not the result.
void fnType(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  if (AParams == nullptr || AParams->FirstChild() == nullptr) return PushInteger(Sender, 1);
  std::unique_ptr<TdxSpreadSheetFormulaResult> stack = EvaluateParameter(Sender, AParams);
  if (!stack->Validate() || stack->Count() == 0) return PushInteger(Sender, 16);
  TdxSpreadSheetFormulaToken* token = stack->LastItem();
  EC error = EC::ecNone;
  const TdxSpreadSheetFormulaTokenDimension dimension = token->GetDimension(error);
  if (error == EC::ecNone && (dimension.Count() > 1 || dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(token)))
    return PushInteger(Sender, 64);
  Variant value;
  token->GetValueRelatedWithCell(Sender.Owner() != nullptr ? Sender.Owner()->Anchor() : TPoint{}, value,
                                 error);
  if (error != EC::ecNone || value.Type() == VariantType::Error) return PushInteger(Sender, 16);
  switch (value.Type()) {
    case VariantType::String:
      return PushInteger(Sender, 2);
    case VariantType::Boolean:
      return PushInteger(Sender, 4);
    default:
      return PushInteger(Sender, 1);
  }
}

// ERROR.TYPE: the number of an error value (1 #NULL! to 7 #N/A); any other value "#N/A".
void fnErrorType(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  const EC error = Sender.ExtractErrorCode(AParams);
  if (error == EC::ecNone) return Sender.SetError(EC::ecNA);
  PushInteger(Sender, static_cast<int64_t>(error));
}

// ISFORMULA: whether the first cell of a reference holds a formula; anything else "#VALUE!".
void fnIsFormula(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TdxSpreadSheetCustomView* view = nullptr;
  TRect area;
  if (!ReferenceOf(Sender, AParams, view, area)) return Sender.SetError(EC::ecValue);
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(view);
  TdxSpreadSheetCell* cell = sheet != nullptr ? sheet->GetCell(area.Top, area.Left) : nullptr;
  PushBoolean(Sender, cell != nullptr && cell->IsFormula());
}

// SHEET: the 1-based number of the formula's sheet, of a reference's sheet, or of the sheet a
// text names ("#N/A" for none).
void fnSheet(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TdxSpreadSheetCustomFormula* owner = Sender.Owner();
  if (AParams == nullptr || AParams->FirstChild() == nullptr) {
    TdxSpreadSheetCustomView* view = owner != nullptr ? owner->View() : nullptr;
    if (view == nullptr) return Sender.SetError(EC::ecNA);
    return PushInteger(Sender, view->Index() + 1);
  }
  TdxSpreadSheetCustomView* view = nullptr;
  TRect area;
  if (ReferenceOf(Sender, AParams, view, area)) return PushInteger(Sender, view->Index() + 1);
  Variant value;
  if (!Sender.ExtractParameter(value, AParams, 0)) return;
  TdxCustomSpreadSheet* book = Workbook(Sender);
  if (value.Type() != VariantType::String) return Sender.SetError(EC::ecNA);
  TdxSpreadSheetCustomView* named = book != nullptr ? book->GetSheetByName(value.AsString()) : nullptr;
  if (named == nullptr) return Sender.SetError(EC::ecNA);
  PushInteger(Sender, named->Index() + 1);
}

// SHEETS: the sheets of the workbook, or 1 for a reference.
void fnSheets(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  if (AParams != nullptr && AParams->FirstChild() != nullptr) {
    TdxSpreadSheetCustomView* view = nullptr;
    TRect area;
    if (!ReferenceOf(Sender, AParams, view, area)) return Sender.SetError(EC::ecValue);
    return PushInteger(Sender, 1);
  }
  TdxCustomSpreadSheet* book = Workbook(Sender);
  if (book == nullptr) return Sender.SetError(EC::ecNA);
  PushInteger(Sender, book->SheetCount());
}

// CELL(info, [reference]): "row", "col", "address", "contents", "type" ("b" blank, "l" text,
// "v" other value) and "sheet" of the reference's first cell (the formula's own cell without
// one); another info text "#VALUE!".
void fnCell(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  const String info = platform::text::LowerCase(platform::Trim(Sender.ExtractStringParameter(AParams, 0)));
  if (!Sender.Validate()) return;
  TdxSpreadSheetCustomView* view = nullptr;
  TRect area;
  const TParams reference = Parameter(AParams, 1);
  if (reference != nullptr && reference->FirstChild() != nullptr) {
    if (!ReferenceOf(Sender, reference, view, area)) return Sender.SetError(EC::ecValue);
  } else {
    TdxSpreadSheetCustomFormula* owner = Sender.Owner();
    if (owner == nullptr || owner->View() == nullptr) return Sender.SetError(EC::ecValue);
    view = owner->View();
    area = TRect{owner->AnchorColumn(), owner->AnchorRow(), owner->AnchorColumn(), owner->AnchorRow()};
  }
  if (info == u"row") return PushInteger(Sender, area.Top + 1);
  if (info == u"col") return PushInteger(Sender, area.Left + 1);
  if (info == u"sheet") return PushInteger(Sender, view->Index() + 1);
  if (info == u"address")
    return Sender.AddValue(u"$" + dxSpreadSheetColumnName(area.Left) + u"$" +
                           platform::IntToStr(area.Top + 1));
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(view);
  TdxSpreadSheetCell* cell = sheet != nullptr ? sheet->GetCell(area.Top, area.Left) : nullptr;
  const Variant value =
      cell != nullptr ? (cell->IsFormula() ? cell->AsFormula()->Value() : cell->AsVariant()) : Variant();
  if (info == u"contents") return Sender.AddValue(IsEmptyOrNullValue(value) ? Variant(int32_t{0}) : value);
  if (info == u"type") {
    if (IsEmptyOrNullValue(value)) return Sender.AddValue(String(u"b"));
    return Sender.AddValue(String(value.Type() == VariantType::String ? u"l" : u"v"));
  }
  Sender.SetError(EC::ecValue);
}

// INFO(type): "numfile" (the workbook's sheets), "recalc", "origin" (the top left cell, as the
// spreadsheets that have no window to ask answer), "system" and "osversion" of the machine. The
// working folder ("directory") and the program's release are not shown to formulas: #N/A.
void fnInfo(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  const String type = platform::text::LowerCase(platform::Trim(Sender.ExtractStringParameter(AParams, 0)));
  if (!Sender.Validate()) return;
  if (type == u"numfile") {
    TdxCustomSpreadSheet* book = Workbook(Sender);
    if (book == nullptr) return Sender.SetError(EC::ecNA);
    return PushInteger(Sender, book->SheetCount());
  }
  if (type == u"recalc") {
    TdxCustomSpreadSheet* book = Workbook(Sender);
    const bool automatic = book == nullptr || book->OptionsBehavior().AutomaticCalculation;
    return Sender.AddValue(String(automatic ? u"Automatic" : u"Manual"));
  }
  if (type == u"origin") return Sender.AddValue(String(u"$A:$A$1"));
  if (type == u"system" || type == u"osversion") {
    struct utsname name {};
    if (uname(&name) != 0) return Sender.SetError(EC::ecNA);
    const String system = platform::FromUtf8(name.sysname);
    if (type == u"system") return Sender.AddValue(platform::text::UpperCase(system));
    return Sender.AddValue(system + u" " + platform::FromUtf8(name.release));
  }
  if (type == u"directory" || type == u"release") return Sender.SetError(EC::ecNA);
  Sender.SetError(EC::ecValue);
}

// PHONETIC(reference): the phonetic guide of the reference's first cell. No guide is kept here,
// so it is the cell's text, as for a cell that has none; a number or an empty cell gives "".
void fnPhonetic(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TdxSpreadSheetCustomView* view = nullptr;
  TRect area;
  if (!ReferenceOf(Sender, AParams, view, area)) {
    if (Sender.Validate()) Sender.SetError(EC::ecNA);
    return;
  }
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(view);
  TdxSpreadSheetCell* cell = sheet != nullptr ? sheet->GetCell(area.Top, area.Left) : nullptr;
  const Variant value =
      cell != nullptr ? (cell->IsFormula() ? cell->AsFormula()->Value() : cell->AsVariant()) : Variant();
  Sender.AddValue(value.Type() == VariantType::String ? value.AsString() : String());
}

// HYPERLINK(link, [text]): the cell shows the text, else the link; following it is the cell's
// hyperlink's business, never the formula's.
void fnHyperlink(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Variant link;
  if (!Sender.ExtractParameter(link, AParams, 0)) return;
  if (Sender.ParameterExists(AParams, 1)) {
    Variant text;
    if (!Sender.ExtractParameter(text, AParams, 1)) return;
    if (!text.IsNull() && !text.IsEmpty()) return Sender.AddValue(text);
  }
  Sender.AddValue(IsEmptyOrNullValue(link) ? Variant(int32_t{0}) : link);
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"CELL", fnCell},   {u"ERROR.TYPE", fnErrorType}, {u"ISFORMULA", fnIsFormula},
    {u"SHEET", fnSheet}, {u"SHEETS", fnSheets},        {u"TYPE", fnType},
    {u"INFO", fnInfo},   {u"PHONETIC", fnPhonetic},    {u"HYPERLINK", fnHyperlink},
};

}  // namespace

}  // namespace dxInformation

TdxSpreadSheetFunction dxSpreadSheetFindInformationFunctionProc(StringView AName) {
  for (const dxInformation::TProcEntry& entry : dxInformation::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
