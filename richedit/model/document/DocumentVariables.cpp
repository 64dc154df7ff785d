/*
 * Stores named variables in a sorted map and works out what a variable answers when a field asks.
 * GetVariableValue delegates to GetVariableResult, which asks the event handlers first and falls
 * back to the stored value. A missing name reads as an empty variant, but SetItem raises an error
 * for it.
 */
#include "richedit/model/document/DocumentVariables.h"

#include <utility>

#include "platform/core/Localizer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

std::vector<String> TdxDocumentVariableCollection::GetVariableNames() const {
  std::vector<String> result;
  for (const auto& item : FVariables) result.push_back(item.first);
  return result;
}

platform::Variant TdxDocumentVariableCollection::GetItem(const String& AName) const {
  const auto found = FVariables.find(AName);
  return found == FVariables.end() ? platform::Variant() : found->second;
}

void TdxDocumentVariableCollection::SetItem(const String& AName, const platform::Variant& AValue) {
  const auto found = FVariables.find(AName);
  // The line after the check dereferences the iterator, so the raise must not return.
  if (found == FVariables.end())
    TdxRichEditExceptions::RaiseInvalidOperation(
        platform::GetResourceString(sdxRichEditExceptionVariableDeletedOrMissed));
  found->second = AValue;
}

platform::Variant TdxDocumentVariableCollection::GetVariableValue(const String& AVariableName,
                                                                  const TdxArgumentCollection& AArguments) {
  return GetVariableResult(AVariableName, AArguments).Value;
}

TdxDocumentVariableValue TdxDocumentVariableCollection::GetVariableResult(
    const String& AVariableName, const TdxArgumentCollection& AArguments) {
  TdxCalculateDocumentVariableEventArgs args;
  args.VariableName = AVariableName;
  args.Arguments = AArguments;
  if (!IsCalculationSuppressed()) CalculateDocumentVariable.Invoke(args);
  // A value or document set without Handled is ignored. Suppressed calculation also ends here,
  // since Handled stays false.
  if (!args.Handled) return {GetItem(AVariableName), nullptr};
  // Must precede the return, which moves the document out of args.
  if (args.Document && args.KeepLastParagraph) args.Document->MailMergeOptions()->SetKeepLastParagraph(true);
  return {std::move(args.Value), std::move(args.Document)};
}
