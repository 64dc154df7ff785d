#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/fields/FieldScanner.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"

class TdxField;
class TdxSimplePieceTable;
class TdxDateTimeFieldFormatter;
class TdxSequentialFieldManager;
class TdxFieldPageOrdinals;

// How the update operation puts a value into the document.
enum class TdxFieldResultOption : uint8_t {
  MergeFormat = 0,                          // the new result takes the old result's formatting
  CharFormat = 1,                           // carried, not acted on
  MailMergeField = 2,                       // a final merge replaces the whole field by its value
  KeepOldResult = 3,                        // nothing changes
  HyperlinkField = 4,                       // the result stays; the field only shows it
  DoNotApplyFieldCodeFormatting = 5,        // the value keeps its own formatting
  SuppressUpdateInnerCodeFields = 6,        // the fields of the new result are not updated
  SuppressMergeUseFirstParagraphStyle = 7,  // carried, not acted on
};
using TdxFieldResultOptions = platform::Set<TdxFieldResultOption, 8>;

enum class TdxFieldMergeUsage : uint8_t { Standalone = 0, MergeData = 1 };
using TdxFieldMergeUsages = platform::Set<TdxFieldMergeUsage, 2>;

// Content of a result that plain text cannot carry: runs with their own properties (a symbol in
// its font, a page number the layout fills in, a copied branch of an IF field). Built while the
// field is calculated, inserted by the update operation.
class TdxFieldResultContent {
 public:
  virtual ~TdxFieldResultContent() = default;
  // The text the content shows, for keywords and pictures that make text of it.
  virtual String GetText() const = 0;
  // Puts the content at ALogPosition (inside the caller's update and transaction); the number of
  // characters inserted.
  virtual int32_t Insert(TdxSimplePieceTable& APieceTable, int32_t ALogPosition) const = 0;
  // A case keyword applied to the characters in place; false when the content cannot.
  virtual bool ApplyTextFormatting(const std::function<String(const String&)>&) { return false; }
};

// The outcome of one calculation: a typed value or content, and how to insert it.
class TdxCalculatedFieldValue {
 public:
  enum class TKind : uint8_t { Value, Null, Invalid };

  explicit TdxCalculatedFieldValue(platform::Variant ARawValue, TdxFieldResultOptions AOptions = {});
  explicit TdxCalculatedFieldValue(std::unique_ptr<TdxFieldResultContent> AContent,
                                   TdxFieldResultOptions AOptions = {});
  // No result: a normal update empties the field, without formatting.
  static std::unique_ptr<TdxCalculatedFieldValue> Null();
  // A request for the placeholder text.
  static std::unique_ptr<TdxCalculatedFieldValue> Invalid();

  bool IsNull() const { return FKind == TKind::Null; }
  bool IsInvalid() const { return FKind == TKind::Invalid; }
  bool IsDocumentModelValue() const { return FContent != nullptr; }
  bool IsDateTimeValue() const { return FRawValue.Type() == platform::VariantType::Date; }
  bool ConvertedToString() const { return FConvertedToString; }
  const platform::Variant& RawValue() const { return FRawValue; }
  // The raw value's text when it is text, else empty.
  const String& Text() const { return FText; }
  TdxFieldResultContent* Content() const { return FContent.get(); }
  TdxFieldResultOptions Options() const { return FOptions; }
  TdxCalculatedFieldValue& AddOptions(TdxFieldResultOptions AOptions) {
    FOptions += AOptions;
    return *this;
  }
  // The value becomes final text; content is dropped.
  void SetValueConvertedToString(const String& AText);

 private:
  explicit TdxCalculatedFieldValue(TKind AKind) : FKind(AKind) {}
  void SetRawValue(platform::Variant AValue);

  TKind FKind = TKind::Value;
  bool FConvertedToString = false;
  TdxFieldResultOptions FOptions;
  platform::Variant FRawValue;
  String FText;
  std::unique_ptr<TdxFieldResultContent> FContent;
};

// What one calculation works on.
struct TdxFieldCalculationContext {
  TdxSimplePieceTable* PieceTable = nullptr;  // not owned: holds the field
  const TdxField* Field = nullptr;            // not owned
  TdxMailMergeDataMode MailMergeDataMode = TdxMailMergeDataMode::None;
  TdxSequentialFieldManager* Sequences = nullptr;  // not owned; none outside an updater
  TdxRunLogPositions* Positions = nullptr;         // not owned; none outside an updater
  TdxFieldPageOrdinals* Pages = nullptr;           // not owned; none outside an updater
};

// Base of every field type that can be recalculated: captures the format switches, asks the
// type for its raw value and applies "\@", "\#" and "\*" to it.
class TdxCalculatedFieldBase : public IdxFieldSwitchRules {
 public:
  ~TdxCalculatedFieldBase() override = default;

  virtual String GetFieldTypeName() const = 0;
  // The field-specific switches that take an argument ("\l", ...).
  virtual const std::set<String>& GetSwitchesWithArgument() const = 0;
  bool IsSwitchWithArgument(const String& ASwitch) const override {
    return GetSwitchesWithArgument().count(ASwitch) != 0;
  }
  // The update types in which the field recalculates.
  virtual TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const TdxFieldUpdateOnLoadOptions* AOptions) const;
  virtual TdxFieldMergeUsages GetMergeUsage() const { return {TdxFieldMergeUsage::Standalone}; }

  // Whether the field needs the whole document before any field of an update is recalculated
  // (a table of contents, a page reference). Such a field is prepared first, and the prepared
  // object is the one calculated.
  virtual bool CanPrepare() const { return false; }
  // The preparation; ADocumentField is the field in ASourcePieceTable this object was parsed
  // from. Errors propagate to the preparing updater, which then calculates the field unprepared.
  virtual void BeforeCalculateFields(TdxSimplePieceTable& /*ASourcePieceTable*/,
                                     const TdxField& /*ADocumentField*/) {}

  // Takes the parsed code; the types read their own arguments after calling the base.
  virtual void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions);
  // The formatted value (the placeholder "<<TYPE>>" while merge data is missing).
  virtual std::unique_ptr<TdxCalculatedFieldValue> Update(const TdxFieldCalculationContext& AContext);

  const TdxInstructionCollection& Switches() const { return FSwitches; }
  const std::vector<String>& GeneralFormatting() const { return FGeneralFormatting; }
  const std::optional<String>& NumericFormatting() const { return FNumericFormatting; }
  const std::optional<String>& DateAndTimeFormatting() const { return FDateAndTimeFormatting; }

  // The run-formatting keywords of "\*", which shape runs and never reach the formatter.
  static bool IsRunFormattingKeyword(const String& AKeyword);

 protected:
  virtual std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) = 0;
  virtual bool ShouldShowPlaceholder(TdxSimplePieceTable& APieceTable) const;
  // The name the placeholder "<<name>>" shows; the field type unless a class names its data.
  virtual String GetPlaceholderName() const { return GetFieldTypeName(); }
  // MergeFormat or CharFormat from the last of those keywords in the code.
  virtual TdxFieldResultOptions GetResultFormatOptions() const;
  // "\@", "\#" and "\*" on the value; a numeric picture uses ACustomSeparators, the mail-merge
  // separators of the document the field is in.
  virtual void ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                                    const TdxMailMergeCustomSeparators& ACustomSeparators);
  virtual std::unique_ptr<TdxDateTimeFieldFormatter> CreateDateTimeFormatter() const;
  bool TryApplyDateTimeFormatting(TdxCalculatedFieldValue& AValue);
  bool TryApplyNumericFormatting(TdxCalculatedFieldValue& AValue,
                                 const TdxMailMergeCustomSeparators& ACustomSeparators);
  static bool TryGetDateTimeValue(const TdxCalculatedFieldValue& AValue, double& ADateTime);
  static bool TryGetNumericValue(const TdxCalculatedFieldValue& AValue, double& ANumber);
  // Builds a class-wide switch table from letters: {"l", "o"} gives "\l" and "\o".
  static std::set<String> CreateSwitchesWithArgument(std::initializer_list<const char16_t*> ALetters);

 private:
  TdxInstructionCollection FSwitches;
  std::optional<String> FDateAndTimeFormatting;
  std::vector<String> FGeneralFormatting;
  std::optional<String> FNumericFormatting;
};
