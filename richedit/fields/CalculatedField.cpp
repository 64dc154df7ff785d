/*
 * Turns the calculated value of a field into its final result. Initialize stores the field's
 * switches and has to run before Update, which asks GetCalculatedValueCore for a value, formats it
 * and adds the result options. Formatting goes from the date or number picture to the general
 * keywords in their given order, and whatever is not text or document content by then is converted
 * to text. The value object carries this state between the steps: raw value, text, optional
 * content and a flag that says it is already text.
 */
#include "richedit/fields/CalculatedField.h"

#include <utility>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/text/Case.h"
#include "richedit/fields/DateTimeFieldFormatter.h"
#include "richedit/fields/GeneralFieldFormatter.h"
#include "richedit/fields/NumericFieldFormatter.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"

namespace {
// Makes keyword comparison independent of case, so "MergeFormat" and "MERGEFORMAT" are the same.
String UpperKeyword(const String& AKeyword) {
  String upper;
  for (const Char c : AKeyword) upper += platform::text::ToUpper(c);
  return upper;
}
}  // namespace

// Value

TdxCalculatedFieldValue::TdxCalculatedFieldValue(platform::Variant ARawValue, TdxFieldResultOptions AOptions)
    : FOptions(AOptions) {
  SetRawValue(std::move(ARawValue));
}

TdxCalculatedFieldValue::TdxCalculatedFieldValue(std::unique_ptr<TdxFieldResultContent> AContent,
                                                 TdxFieldResultOptions AOptions)
    : FOptions(AOptions), FContent(std::move(AContent)) {}

// Null and Invalid part ways in Update: a null value is returned as it is, without formatting or
// options, while an invalid one is replaced by the placeholder.
std::unique_ptr<TdxCalculatedFieldValue> TdxCalculatedFieldValue::Null() {
  return std::unique_ptr<TdxCalculatedFieldValue>(new TdxCalculatedFieldValue(TKind::Null));
}

std::unique_ptr<TdxCalculatedFieldValue> TdxCalculatedFieldValue::Invalid() {
  return std::unique_ptr<TdxCalculatedFieldValue>(new TdxCalculatedFieldValue(TKind::Invalid));
}

void TdxCalculatedFieldValue::SetRawValue(platform::Variant AValue) {
  FRawValue = std::move(AValue);
  // Reads FRawValue, because AValue has been moved from. Values other than strings leave the text
  // empty.
  FText = FRawValue.Type() == platform::VariantType::String ? FRawValue.AsString() : String();
  // The flag is only ever raised here, never cleared. An empty string does not raise it, so such a
  // value still goes through the final conversion.
  if (!FText.empty()) FConvertedToString = true;
}

void TdxCalculatedFieldValue::SetValueConvertedToString(const String& AText) {
  // Once the value is text, the document content must go, or the two could disagree.
  FContent.reset();
  SetRawValue(platform::Variant(AText));
  // Set explicitly because SetRawValue skips it for an empty string: a keyword that formats to ""
  // has still produced a final text.
  FConvertedToString = true;
}

// Base

TdxUpdateFieldOperationTypes TdxCalculatedFieldBase::GetAllowedUpdateFieldTypes(
    const TdxFieldUpdateOnLoadOptions*) const {
  return {TdxUpdateFieldOperationType::Normal};
}

// These keywords govern the formatting of the result's runs, not its characters.
// ApplyFieldFormatting therefore skips them, and GetResultFormatOptions turns them into options.
bool TdxCalculatedFieldBase::IsRunFormattingKeyword(const String& AKeyword) {
  const String upper = UpperKeyword(AKeyword);
  return upper == u"MERGEFORMAT" || upper == u"MERGEFORMATINET" || upper == u"CHARFORMAT";
}

std::set<String> TdxCalculatedFieldBase::CreateSwitchesWithArgument(
    std::initializer_list<const char16_t*> ALetters) {
  std::set<String> result;
  // Stores each switch with its backslash: the letter o becomes \o.
  for (const char16_t* letter : ALetters) result.insert(u"\\" + String(letter));
  return result;
}

void TdxCalculatedFieldBase::Initialize(TdxSimplePieceTable&, TdxInstructionCollection AInstructions) {
  FSwitches = std::move(AInstructions);
  // Read from FSwitches, as AInstructions is already moved from. An absent picture stays distinct
  // from an empty one, and \* may occur several times, so it is kept as a list.
  FDateAndTimeFormatting = FSwitches.GetString(u"@");
  FNumericFormatting = FSwitches.GetString(u"#");
  FGeneralFormatting = FSwitches.GetStringArray(u"*");
}

// Standalone fields need no data and always show their result; the others show a placeholder
// unless a data service exists and is in bound mode.
bool TdxCalculatedFieldBase::ShouldShowPlaceholder(TdxSimplePieceTable& APieceTable) const {
  if (GetMergeUsage().Contains(TdxFieldMergeUsage::Standalone)) return false;
  const std::shared_ptr<IdxFieldDataService> data =
      APieceTable.DocumentModel()->GetService<IdxFieldDataService>();
  return !data || !data->BoundMode();
}

TdxFieldResultOptions TdxCalculatedFieldBase::GetResultFormatOptions() const {
  // Searches from the end, so the last run keyword wins: \* CHARFORMAT \* MERGEFORMAT gives
  // MergeFormat. Keywords of other kinds are passed over.
  for (auto it = FGeneralFormatting.rbegin(); it != FGeneralFormatting.rend(); ++it) {
    const String upper = UpperKeyword(*it);
    if (upper == u"MERGEFORMAT" || upper == u"MERGEFORMATINET") return {TdxFieldResultOption::MergeFormat};
    if (upper == u"CHARFORMAT") return {TdxFieldResultOption::CharFormat};
  }
  return {};
}

std::unique_ptr<TdxCalculatedFieldValue> TdxCalculatedFieldBase::Update(
    const TdxFieldCalculationContext& AContext) {
  // Builds the name between double angle brackets. It bypasses the field formatting, so a picture
  // or case keyword does not alter it, but it does carry the run options.
  const auto placeholder = [this] {
    return std::make_unique<TdxCalculatedFieldValue>(
        platform::Variant(platform::Format(u"<<%s>>", {GetPlaceholderName()})), GetResultFormatOptions());
  };
  // Comes before the calculation, so a field that needs data is not evaluated without it.
  if (ShouldShowPlaceholder(*AContext.PieceTable)) return placeholder();
  std::unique_ptr<TdxCalculatedFieldValue> value = GetCalculatedValueCore(AContext);
  if (value->IsInvalid()) return placeholder();
  if (value->IsNull()) return value;
  // A model that is not a full TdxDocumentModel has no mail merge options to read here, so default
  // separators are used.
  auto* model = dynamic_cast<TdxDocumentModel*>(AContext.PieceTable->DocumentModel());
  ApplyFieldFormatting(
      *value, model ? model->MailMergeOptions()->CustomSeparators() : TdxMailMergeCustomSeparators());
  TdxFieldResultOptions options = GetResultFormatOptions();
  if (GetMergeUsage().Contains(TdxFieldMergeUsage::MergeData))
    options.Include(TdxFieldResultOption::MailMergeField);
  value->AddOptions(options);
  return value;
}

void TdxCalculatedFieldBase::ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                                                  const TdxMailMergeCustomSeparators& ACustomSeparators) {
  // The number picture is tried only if no date was formatted. A date value is formatted even
  // without \@, so \# has no effect on it.
  if (!TryApplyDateTimeFormatting(AValue)) TryApplyNumericFormatting(AValue, ACustomSeparators);
  if (!FGeneralFormatting.empty()) {
    const TdxGeneralFieldFormatter formatter;
    for (const String& keyword : FGeneralFormatting) {
      if (IsRunFormattingKeyword(keyword)) continue;
      // Holds only until the first conversion; after that the content is gone and later keywords
      // work on the text.
      if (AValue.IsDocumentModelValue() && !AValue.ConvertedToString()) {
        // Case keywords change the content's characters and keep its runs; any other keyword
        // makes text of it.
        if (TdxGeneralFieldFormatter::IsGeneralDocumentModelStringFormatter(keyword) &&
            AValue.Content()->ApplyTextFormatting([&](const String& AText) {
              return formatter.Format(platform::Variant(AText), AText, keyword);
            }))
          continue;
        // Copies the text out first, since SetValueConvertedToString discards the content it comes
        // from.
        const String text = AValue.Content()->GetText();
        AValue.SetValueConvertedToString(formatter.Format(platform::Variant(text), text, keyword));
        continue;
      }
      // A number has no text yet, so 5 becomes "5" before the keyword sees it. Each keyword then
      // works on the result of the one before.
      if (!AValue.ConvertedToString()) AValue.SetValueConvertedToString(AValue.RawValue().ToString());
      AValue.SetValueConvertedToString(
          formatter.Format(platform::Variant(AValue.Text()), AValue.Text(), keyword));
    }
  }
  // Catches values that no picture or keyword has turned into text. Document content is left as it
  // is, with its runs.
  if (!AValue.IsDocumentModelValue() && !AValue.ConvertedToString())
    AValue.SetValueConvertedToString(AValue.RawValue().IsEmpty() ? String() : AValue.RawValue().ToString());
}

std::unique_ptr<TdxDateTimeFieldFormatter> TdxCalculatedFieldBase::CreateDateTimeFormatter() const {
  return std::make_unique<TdxDateTimeFieldFormatter>();
}

bool TdxCalculatedFieldBase::TryApplyDateTimeFormatting(TdxCalculatedFieldValue& AValue) {
  // Without a picture, only a real date goes on; with one, the next check still turns away
  // anything that is not a date.
  if (!FDateAndTimeFormatting && !AValue.IsDateTimeValue()) return false;
  double dateTime = 0;
  if (!TryGetDateTimeValue(AValue, dateTime)) return false;
  const std::unique_ptr<TdxDateTimeFieldFormatter> formatter = CreateDateTimeFormatter();
  // The last argument lets the formatter tell an empty picture from none, which value_or alone
  // would hide.
  AValue.SetValueConvertedToString(formatter->Format(dateTime, FDateAndTimeFormatting.value_or(String()),
                                                     FDateAndTimeFormatting.has_value()));
  return true;
}

bool TdxCalculatedFieldBase::TryApplyNumericFormatting(
    TdxCalculatedFieldValue& AValue, const TdxMailMergeCustomSeparators& ACustomSeparators) {
  if (!FNumericFormatting) return false;
  double number = 0;
  // A text that is no number makes this return false, and the value stays as it was.
  if (!TryGetNumericValue(AValue, number)) return false;
  TdxNumericFieldFormatter formatter;
  formatter.CustomSeparators().Assign(ACustomSeparators);
  AValue.SetValueConvertedToString(formatter.Format(number, *FNumericFormatting, true));
  return true;
}

bool TdxCalculatedFieldBase::TryGetDateTimeValue(const TdxCalculatedFieldValue& AValue, double& ADateTime) {
  // A date written as text is no date-time: it keeps its text.
  if (AValue.IsDocumentModelValue() || !AValue.IsDateTimeValue()) return false;
  ADateTime = AValue.RawValue().AsDate().Value;
  return true;
}

bool TdxCalculatedFieldBase::TryGetNumericValue(const TdxCalculatedFieldValue& AValue, double& ANumber) {
  // Document content is judged by its plain text, so a number held in formatted runs can still
  // take a number picture.
  const platform::Variant raw =
      AValue.IsDocumentModelValue() ? platform::Variant(AValue.Content()->GetText()) : AValue.RawValue();
  switch (raw.Type()) {
    case platform::VariantType::String:
      return !raw.AsString().empty() && platform::TryStrToFloat(raw.AsString(), ANumber);
    case platform::VariantType::Double:
      ANumber = raw.AsDouble();
      return true;
    case platform::VariantType::Int64:
      ANumber = static_cast<double>(raw.AsInt64());
      return true;
    case platform::VariantType::Date:
      ANumber = raw.AsDate().Value;
      return true;
    case platform::VariantType::Boolean:
      // True counts as -1, the usual Automation value, so a number picture shows it as a negative.
      ANumber = raw.AsBoolean() ? -1 : 0;
      return true;
    default:
      return false;
  }
}
