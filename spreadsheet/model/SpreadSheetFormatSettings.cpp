#include "spreadsheet/model/SpreadSheetFormatSettings.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace {

constexpr uint32_t kInvariantLocale = 0x007F;

// The operator texts in TdxSpreadSheetFormulaOperation order.
constexpr const Char* kOperationTexts[dxSpreadSheetFormulaOperationCount] = {
    u"+", u"-",  u"*", u"/", u"^", u"&", u"<", u"<=", u"=", u">=",
    u">", u"<>", u" ", u",", u":", u"",  u"-", u"%",  u""};

}  // namespace

String dxSpreadSheetUpperCase(StringView AText) { return platform::text::AnsiUpperCase(AText); }

bool dxSpreadSheetSameText(StringView A, StringView B) {
  // Typing a cell compares the text with every error literal first: most pairs differ at sight.
  // Under every locale's folding an ASCII letter stays one code unit and any other ASCII
  // character stays itself, so two ASCII texts of different lengths, or with different
  // characters at a place where either is no letter, are different texts.
  auto isAscii = [](StringView AText) {
    return std::all_of(AText.begin(), AText.end(), [](Char C) { return C < 0x80; });
  };
  auto isLetter = [](Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); };
  if (isAscii(A) && isAscii(B)) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
      if (A[i] != B[i] && (!isLetter(A[i]) || !isLetter(B[i]))) return false;
  }
  return platform::text::AnsiSameText(A, B);
}

// --- TdxSpreadSheetCustomFormatSettings ---------------------------------------------------

TdxSpreadSheetCustomFormatSettings::TdxSpreadSheetCustomFormatSettings() { UpdateSettings(); }

uint32_t TdxSpreadSheetCustomFormatSettings::GetLocaleID() const { return kInvariantLocale; }

void TdxSpreadSheetCustomFormatSettings::Assign(const TdxSpreadSheetCustomFormatSettings& ASource) {
  Data = ASource.Data;
  DateTimeSystem = ASource.DateTimeSystem;
}

void TdxSpreadSheetCustomFormatSettings::UpdateSettings() {
  // Locale data is read per object; the process locale is never switched for it.
  const uint32_t locale = GetLocaleID();
  Data = locale == kInvariantLocale ? platform::FormatSettings::Invariant()
                                    : platform::FormatSettings::ForLocale(locale);
  DateTimeSystem = TdxSpreadSheetDateTimeSystem::dts1900;
}

// --- TdxSpreadSheetFormatSettings ---------------------------------------------------------

TdxSpreadSheetFormatSettings::TdxSpreadSheetFormatSettings()
    : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {
  UpdateSettings();
}

TdxSpreadSheetFormatSettings::TdxSpreadSheetFormatSettings(NoUpdate)
    : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {}

TdxSpreadSheetFormatSettings::TdxSpreadSheetFormatSettings(AssignedFrom ASource)
    : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {
  // Assign sets every value the locale would have given.
  TdxSpreadSheetFormatSettings::Assign(ASource.Source);
}

void TdxSpreadSheetFormatSettings::Assign(const TdxSpreadSheetCustomFormatSettings& ASource) {
  TdxSpreadSheetCustomFormatSettings::Assign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetFormatSettings*>(&ASource)) {
    ArraySeparator = source->ArraySeparator;
    BreakChars = source->BreakChars;
    CurrencyFormat = source->CurrencyFormat;
    Operations = source->Operations;
    R1C1Reference = source->R1C1Reference;
    TranslatedFunctionNames = source->TranslatedFunctionNames;
  }
}

void TdxSpreadSheetFormatSettings::UpdateSettings() {
  TdxSpreadSheetCustomFormatSettings::UpdateSettings();
  CurrencyFormat = Data.CurrencyString;
  ArraySeparator = u';';
  R1C1Reference = false;
  TranslatedFunctionNames = false;
  for (int32_t i = 0; i < dxSpreadSheetFormulaOperationCount; ++i)
    Operations[static_cast<size_t>(i)] = kOperationTexts[i];
  Operations[static_cast<size_t>(TdxSpreadSheetFormulaOperation::opRange)] =
      String(1, dxSpreadSheetFormulaSyntax::dxAreaSeparator);
  UpdateBreakChars();
}

void TdxSpreadSheetFormatSettings::UpdateBreakChars() {
  String chars = u"\t\n\r";
  chars += dxSpreadSheetFormulaSyntax::dxAbsoluteReferenceChar;
  chars += dxSpreadSheetFormulaSyntax::dxStringMarkChar;
  chars += dxSpreadSheetFormulaSyntax::dxRefSeparator;
  chars += dxSpreadSheetFormulaSyntax::dxAreaSeparator;
  chars += dxSpreadSheetFormulaSyntax::dxStringMarkChar2;
  chars += dxSpreadSheetFormulaSyntax::dxLeftParenthesis;
  chars += dxSpreadSheetFormulaSyntax::dxRightParenthesis;
  chars += dxSpreadSheetFormulaSyntax::dxLeftArrayParenthesis;
  chars += dxSpreadSheetFormulaSyntax::dxRightArrayParenthesis;
  chars += ArraySeparator;
  chars += ListSeparator();
  if (!R1C1Reference) {
    chars += dxSpreadSheetFormulaSyntax::dxRefSeparatorR1C1Open;
    chars += dxSpreadSheetFormulaSyntax::dxRefSeparatorR1C1Close;
  }
  for (const String& text : Operations)
    if (text.size() == 1) chars += text;
  BreakChars = std::move(chars);
}

String TdxSpreadSheetFormatSettings::GetFunctionName(const platform::ResourceString& AResource) const {
  if (UsesTranslatedFunctionNames()) return dxSpreadSheetUpperCase(platform::GetResourceString(AResource));
  // Built-in names are ASCII; an ASCII mapping keeps them intact under any user locale.
  return platform::text::UpperCase(AResource.DefaultText != nullptr ? StringView(AResource.DefaultText)
                                                                    : StringView());
}

bool TdxSpreadSheetFormatSettings::UsesTranslatedFunctionNames() const {
  if (!TranslatedFunctionNames) return false;
  // The primary language is the low ten bits of a locale id.
  const uint32_t language = Data.LocaleId & 0x3FF;
  return Data.LocaleId == kInvariantLocale || language == (platform::Localizer::Instance().Locale() & 0x3FF);
}

// --- TdxSpreadSheetControlFormatSettings --------------------------------------------------

TdxSpreadSheetControlFormatSettings::TdxSpreadSheetControlFormatSettings(TdxCustomSpreadSheet* AOwner,
                                                                         uint32_t ALocaleId)
    : TdxSpreadSheetFormatSettings(NoUpdate{}),
      FOwner(AOwner),
      FLocaleID(ALocaleId != 0 ? ALocaleId : platform::FormatSettings::Default().LocaleId) {
  UpdateSettings();
}

void TdxSpreadSheetControlFormatSettings::SetLocaleID(uint32_t ALocaleId) {
  if (ALocaleId == 0) ALocaleId = platform::FormatSettings::Default().LocaleId;
  if (ALocaleId == FLocaleID) return;
  FLocaleID = ALocaleId;
  UpdateSettings();
}

void TdxSpreadSheetControlFormatSettings::UpdateSettings() {
  TdxSpreadSheetFormatSettings::UpdateSettings();
  CurrencyFormat = Data.CurrencyString;
  TranslatedFunctionNames = true;
  // A list separator equal to the decimal separator would make "1,5" ambiguous in formulas.
  if (Data.ListSeparator == Data.DecimalSeparator)
    Data.ListSeparator = Data.DecimalSeparator == u',' ? u';' : u',';
  ArraySeparator = Data.ListSeparator == u';' ? u':' : u';';
  // Where "," is the decimal separator, a union written "A1,2" would read back as A1 and a number:
  // the union takes "~", which reads as nothing else, so that a formula's text always reads back
  // as the formula it was written from (a move to another sheet goes through that text).
  if (Data.DecimalSeparator == u',')
    Operations[static_cast<size_t>(TdxSpreadSheetFormulaOperation::opUnion)] = u"~";
  if (FOwner != nullptr) {
    R1C1Reference = FOwner->OptionsView().R1C1Reference();
    DateTimeSystem = FOwner->OptionsView().ActualDateTimeSystem();
  }
  UpdateBreakChars();
}
