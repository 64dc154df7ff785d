/*
 * Turns a field's code into an object of the class registered for its first word and runs that
 * object's calculation under the rules of an update type. The scanner yields the type word, the
 * new object supplies the switch rules for parsing the rest, and Initialize takes the parsed
 * instructions. PrepareField runs first in a pass and hands its object to CalculateField, so what
 * the preparation found is still there when the value is made. An empty answer from CalculateField
 * means that the field keeps its result.
 */
#include "richedit/fields/FieldCalculatorService.h"

#include <functional>
#include <map>
#include <utility>

#include "richedit/fields/FieldClasses.h"
#include "richedit/fields/FieldScanner.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/fields/TocField.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/SimplePieceTable.h"

namespace {

using TCreate = std::function<std::unique_ptr<TdxCalculatedFieldBase>()>;

// The lambda makes a new object at every call, because a field object holds the parsed code and
// results of one field and must not be shared between two.
template <typename T>
TCreate Creator() {
  return [] { return std::make_unique<T>(); };
}

// The key is compared exactly, so the type word has to arrive in upper case. A word without an
// entry gets no object, and its field keeps the result it has.
const std::map<String, TCreate>& FieldTypes() {
  static const std::map<String, TCreate> types{
      {u"MERGEFIELD", Creator<TdxMergefieldField>()},
      {u"DATE", Creator<TdxDateField>()},
      {u"TIME", Creator<TdxTimeField>()},
      {u"CREATEDATE", Creator<TdxCreateDateField>()},
      {u"INCLUDEPICTURE", Creator<TdxIncludePictureField>()},
      {u"IF", Creator<TdxIfField>()},
      {u"HYPERLINK", Creator<TdxHyperlinkField>()},
      {u"PAGE", Creator<TdxPageField>()},
      {u"NUMPAGES", Creator<TdxNumPagesField>()},
      {u"TC", Creator<TdxTocEntryField>()},
      {u"PAGEREF", Creator<TdxPageRefField>()},
      {u"DOCVARIABLE", Creator<TdxDocVariableField>()},
      {u"SEQ", Creator<TdxSequenceField>()},
      {u"SHAPE", Creator<TdxShapeField>()},
      {u"SYMBOL", Creator<TdxSymbolField>()},
      {u"TOC", Creator<TdxTocField>()},
  };
  return types;
}

// Decided on the kind of the first token, before any class is looked up.
bool IsFormulaOrEquation(const IdxToken& AToken) {
  return KindOf(AToken) == TdxTokenKind::Equal || KindOf(AToken) == TdxTokenKind::EqFieldType;
}

// The class of the code with its instructions; none for formulas, equations and unknown types.
std::unique_ptr<TdxCalculatedFieldBase> CreateAndParseField(TdxSimplePieceTable& APieceTable,
                                                            const TdxField& AField,
                                                            TdxRunLogPositions* APositions) {
  // The scanner keeps its place in the code. This first Scan takes the type word, so
  // ParseFieldInstructions below starts at the first argument; the two calls cannot be swapped.
  TdxFieldScanner scanner(TdxFieldCodeText::FromField(APieceTable, AField, APositions));
  const TdxTokenPtr first = scanner.Scan();
  if (IsFormulaOrEquation(*first)) return nullptr;
  std::unique_ptr<TdxCalculatedFieldBase> field = TdxFieldCalculatorService::CreateField(first->Value());
  if (!field) return nullptr;
  // The object has to exist before its instructions are parsed: it is the rule set that says which
  // switches take an argument. For TC the word after "\l" belongs to the switch, while the word
  // after "\n" is an argument of the field.
  TdxInstructionCollection instructions = ParseFieldInstructions(scanner, *field);
  field->Initialize(APieceTable, std::move(instructions));
  return field;
}

}  // namespace

std::unique_ptr<TdxCalculatedFieldBase> TdxFieldCalculatorService::CreateField(const String& AFieldType) {
  const auto found = FieldTypes().find(AFieldType);
  return found == FieldTypes().end() ? nullptr : found->second();
}

// Errors in the scan, the parse or Initialize become a null result here, unlike in CalculateField,
// which calls CreateAndParseField directly and lets them through.
std::unique_ptr<TdxCalculatedFieldBase> TdxFieldCalculatorService::ParseField(
    TdxSimplePieceTable& APieceTable, const TdxField& AField, TdxRunLogPositions* APositions) {
  try {
    return CreateAndParseField(APieceTable, AField, APositions);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TdxCalculatedFieldBase> TdxFieldCalculatorService::PrepareField(
    TdxSimplePieceTable& APieceTable, const TdxField& AField, TdxUpdateFieldOperationType AUpdateType,
    const TdxFieldUpdateOnLoadOptions* AOptions, TdxRunLogPositions* APositions) {
  // A locked field is not recalculated, so its preparation (a walk of the whole document that
  // adds bookmarks, a layout) would only cost.
  if (AField.Locked()) return nullptr;
  // The try covers parsing as well as preparing. After a failure CalculateField gets no prepared
  // object and parses the code again, and an error that recurs there reaches its caller.
  try {
    TdxFieldScanner scanner(TdxFieldCodeText::FromField(APieceTable, AField, APositions));
    const TdxTokenPtr first = scanner.Scan();
    if (IsFormulaOrEquation(*first)) return nullptr;
    std::unique_ptr<TdxCalculatedFieldBase> field = CreateField(first->Value());
    // Most fields do not prepare: their codes are not parsed twice.
    if (!field || !field->CanPrepare()) return nullptr;
    field->Initialize(APieceTable, ParseFieldInstructions(scanner, *field));
    // Tested before the expensive step, so that a pass of an update type the class does not take
    // part in costs no walk or layout.
    if (!field->GetAllowedUpdateFieldTypes(AOptions).Contains(AUpdateType)) return nullptr;
    // What the preparation finds is stored in the object itself, such as the page number of a
    // PAGEREF, which is why the object is returned rather than a flag.
    field->BeforeCalculateFields(APieceTable, AField);
    return field;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::optional<TdxCalculateFieldResult> TdxFieldCalculatorService::CalculateField(
    const TdxFieldCalculationContext& AContext, TdxUpdateFieldOperationType AUpdateType,
    const TdxFieldUpdateOnLoadOptions* AOptions, std::unique_ptr<TdxCalculatedFieldBase> APrepared) {
  TdxSimplePieceTable& pieceTable = *AContext.PieceTable;
  // Formula and equation fields keep the result they were written with, in every update.
  std::unique_ptr<TdxCalculatedFieldBase> field =
      APrepared ? std::move(APrepared) : CreateAndParseField(pieceTable, *AContext.Field, AContext.Positions);
  if (!field) return std::nullopt;
  // A locked SHAPE field goes on, which changes nothing in its result: its Update answers
  // KeepOldResult.
  if (AContext.Field->Locked() && !dynamic_cast<TdxShapeField*>(field.get())) return std::nullopt;
  if (!field->GetAllowedUpdateFieldTypes(AOptions).Contains(AUpdateType)) return std::nullopt;
  if (dynamic_cast<TdxDocVariableField*>(field.get()) &&
      (!TdxDocVariableField::ShouldUpdateDocVariables(pieceTable, AUpdateType) ||
       !TdxDocVariableField::ShouldUpdateOnCopy(pieceTable, AUpdateType)))
    return std::nullopt;
  TdxCalculateFieldResult result;
  // Has to come before the allowed types are read again, since the calculation can change them.
  result.Value = field->Update(AContext);
  // Asked again: a DOCVARIABLE without a value no longer recalculates on load.
  result.UpdateTypes = field->GetAllowedUpdateFieldTypes(AOptions);
  return result;
}

std::unique_ptr<IdxFieldUpdater> TdxFieldCalculatorService::CreateFieldUpdater(
    TdxSimplePieceTable& APieceTable) {
  return std::make_unique<TdxFieldUpdater>(APieceTable);
}

// Calculates one field outside an updater, under the load options that are set at the time of the
// call.
TdxCalculateFieldResult TdxFieldCalculatorService::CalculateField(TdxSimplePieceTable& APieceTable,
                                                                  const TdxField& AField,
                                                                  TdxUpdateFieldOperationType AUpdateType,
                                                                  TdxMailMergeDataMode AMailMergeDataMode) {
  // A SEQ field counts the fields before it, as it would in a pass of the updater.
  TdxSequentialFieldManager sequences(APieceTable);
  // Positions and Pages stay null, so a PAGE field asks the page number service for its page
  // instead of the ordinals of an updater.
  const TdxFieldCalculationContext context{&APieceTable, &AField, AMailMergeDataMode, &sequences};
  // A single calculation is its own pass: a field that prepares is prepared first.
  std::optional<TdxCalculateFieldResult> result =
      CalculateField(context, AUpdateType, FUpdateOnLoadOptions,
                     PrepareField(APieceTable, AField, AUpdateType, FUpdateOnLoadOptions));
  // A field that keeps its result is answered with a default-constructed result, since this
  // signature has no empty answer.
  return result ? std::move(*result) : TdxCalculateFieldResult();
}

void TdxFieldCalculatorService::UpdateFields(TdxSimplePieceTable& APieceTable,
                                             const std::vector<TdxField*>& AFields, TdxField* AParent,
                                             TdxUpdateFieldOperationType AUpdateType) {
  TdxFieldUpdater(APieceTable).UpdateFields(AFields, AParent, AUpdateType);
}

void AddFieldServices(TdxDocumentModel& ADocumentModel) {
  // One calculator serves the whole document, so the load options set by BeginUpdateFieldsOnLoad
  // hold for every calculation made through it until EndUpdateFieldsOnLoad.
  ADocumentModel.AddService<IdxFieldCalculatorService>(std::make_shared<TdxFieldCalculatorService>());
  ADocumentModel.AddService<IdxLinkedPictureService>(
      std::make_shared<TdxLinkedPictureService>(&ADocumentModel));
}
