#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/model/utils/Token.h"

class TdxDocumentModel;

// What a handler of the calculate-document-variable event is asked and answers. A handler
// answers a plain value, or a document whose content becomes the DOCVARIABLE field's result;
// with KeepLastParagraph that document brings its final paragraph mark along.
struct TdxCalculateDocumentVariableEventArgs {
  String VariableName;
  TdxArgumentCollection Arguments;  // the DOCVARIABLE field's arguments after the name
  platform::Variant Value;
  std::shared_ptr<TdxDocumentModel> Document;  // shared with the handler; answers before Value
  bool Handled = false;
  bool KeepLastParagraph = false;
};

// What a variable answers: a plain value or a document.
struct TdxDocumentVariableValue {
  platform::Variant Value;
  std::shared_ptr<TdxDocumentModel> Document;
  bool IsEmpty() const { return !Document && Value.IsEmpty(); }
};

// The document's variables as the document API hands them to a program: named values
// (names compared exactly, case included).
class IdxRichEditDocumentVariableCollection {
 public:
  virtual ~IdxRichEditDocumentVariableCollection() = default;
  // Adds the variable or replaces its value.
  virtual void Add(const String& AName, const platform::Variant& AValue) = 0;
  virtual void Remove(const String& AName) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() const = 0;
  // The names in name order.
  virtual std::vector<String> GetVariableNames() const = 0;
  // The stored value; empty when the name is not stored.
  virtual platform::Variant GetItem(const String& AName) const = 0;
  // Replaces a stored value; a name that is not stored raises the invalid-operation error
  // "Error: document variable is either missing or deleted (from Variables collection)".
  virtual void SetItem(const String& AName, const platform::Variant& AValue) = 0;
};

// The document's variables: names (compared exactly, case included) with values, read by
// DOCVARIABLE fields and kept with the document.
class TdxDocumentVariableCollection : public IdxRichEditDocumentVariableCollection {
 public:
  explicit TdxDocumentVariableCollection(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}

  void Add(const String& AName, const platform::Variant& AValue) override { FVariables[AName] = AValue; }
  void Remove(const String& AName) override { FVariables.erase(AName); }
  void Clear() override { FVariables.clear(); }
  int32_t Count() const override { return static_cast<int32_t>(FVariables.size()); }
  std::vector<String> GetVariableNames() const override;
  platform::Variant GetItem(const String& AName) const override;
  void SetItem(const String& AName, const platform::Variant& AValue) override;
  // What a handler of CalculateDocumentVariable answers, else the stored value (empty when
  // none).
  platform::Variant GetVariableValue(const String& AVariableName,
                                     const TdxArgumentCollection& AArguments = {});
  // The same, with a document a handler answers. When the handler set KeepLastParagraph, the
  // document's mail-merge KeepLastParagraph is set (never cleared here).
  TdxDocumentVariableValue GetVariableResult(const String& AVariableName,
                                             const TdxArgumentCollection& AArguments = {});

  platform::MulticastEvent<TdxCalculateDocumentVariableEventArgs&> CalculateDocumentVariable;

  // While suppressed, values come from the stored variables alone and no handler is asked: the
  // document API inserts content without calling back into the program. Brackets nest.
  void BeginSuppressCalculation() { ++FCalculationSuppressed; }
  void EndSuppressCalculation() {
    if (FCalculationSuppressed > 0) --FCalculationSuppressed;
  }
  bool IsCalculationSuppressed() const { return FCalculationSuppressed > 0; }

 private:
  TdxDocumentModel* FDocumentModel;  // not owned: the owner
  std::map<String, platform::Variant> FVariables;
  int32_t FCalculationSuppressed = 0;
};
