#include "richedit/formats/docx/SettingsDestinations.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"
#include "richedit/formats/docx/SectionDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/DocumentVariables.h"

namespace {

using TSettingsImporter = TdxRichEditDestinationAndXmlBasedImporter;

// Base64 text that does not decode gives no bytes: a damaged hash must not keep the whole
// document from opening, and with no hash the protection is kept without a password.
std::optional<TdxProtectionBytes> SettingsDecodeBase64(const std::optional<String>& AText) {
  if (!AText) return std::nullopt;
  try {
    return platform::Base64Decode(*AText);
  } catch (const platform::Exception&) {
    return TdxProtectionBytes();
  }
}

// Eight hexadecimal digits with white space around them, as four bytes in written order.
std::optional<TdxProtectionBytes> SettingsParseLegacyHash(const String& AText) {
  size_t begin = 0, end = AText.size();
  while (begin < end && (AText[begin] == u' ' || AText[begin] == u'\t')) ++begin;
  while (end > begin && (AText[end - 1] == u' ' || AText[end - 1] == u'\t')) --end;
  const size_t length = end - begin;
  if (length == 0 || length > 8) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = begin; i < end; ++i) {
    const Char c = AText[i];
    uint32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    value = (value << 4) | digit;
  }
  return TdxProtectionBytes{static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

}  // namespace

const TdxElementHandlerTable& TdxDocumentSettingsDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("autoHyphenation", DestinationHandler<TdxDocumentSettingsAutoHyphenationDestination>());
    t.Add("defaultTabStop", DestinationHandler<TdxDocumentSettingsDefaultTabStopDestination>());
    t.Add("evenAndOddHeaders", DestinationHandler<TdxDocumentSettingsDifferentOddAndEvenPagesDestination>());
    t.Add("documentProtection", DestinationHandler<TdxDocumentProtectionDestination>());
    t.Add("displayBackgroundShape", DestinationHandler<TdxDisplayBackgroundShapeDestination>());
    t.Add("docVars", DestinationHandler<TdxDocumentVariablesDestination>());
    t.Add("footnotePr", [](TSettingsImporter& AImporter, platform::XmlReader&) {
      return CreateDocumentLevelNotePropertiesDestination(AImporter, false);
    });
    t.Add("endnotePr", [](TSettingsImporter& AImporter, platform::XmlReader&) {
      return CreateDocumentLevelNotePropertiesDestination(AImporter, true);
    });
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxDocumentVariablesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("docVar", DestinationHandler<dxdocx::TdxDocumentVariableDestination>());
    return t;
  }();
  return table;
}

void dxdocx::TdxDocumentVariableDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSettingsImporter& importer = GetImporter();
  const String ns = importer.WordProcessingNamespaceConst();
  const std::optional<String> name = AReader.GetAttribute(u"name", ns);
  const std::optional<String> value = AReader.GetAttribute(u"val", ns);
  if (!name || !value) return;
  TdxDocumentModel& model = *importer.DocumentModel();
  const String decoded = TSettingsImporter::DecodeXmlChars(*value);
  if (*name == TdxDocumentVariablesDestination::UpdateBeforePrintName)
    model.DocumentProperties()->SetUpdateFieldsBeforePrintFromDocVar(decoded);
  else
    model.Variables()->Add(*name, platform::Variant(decoded));
}

void TdxDocumentSettingsAutoHyphenationDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSettingsImporter& importer = GetImporter();
  // Unlike the other switches here, the element without a value turns hyphenation off.
  importer.DocumentModel()->DocumentProperties()->SetHyphenateDocument(
      importer.GetWpSTOnOffValue(AReader, u"val", false));
}

void TdxDocumentSettingsDefaultTabStopDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSettingsImporter& importer = GetImporter();
  const int32_t twips = importer.GetWpSTIntegerValue(AReader, u"val", TSettingsImporter::NotGiven);
  if (twips < 1) return;  // absent, 0 or negative: the document keeps its tab width
  TdxDocumentModel& model = *importer.DocumentModel();
  model.DocumentProperties()->SetDefaultTabWidth(
      std::max(model.UnitConverter()->TwipsToModelUnits(twips), 1));
}

void TdxDocumentSettingsDifferentOddAndEvenPagesDestination::ProcessElementOpen(
    platform::XmlReader& AReader) {
  TSettingsImporter& importer = GetImporter();
  importer.DocumentModel()->DocumentProperties()->SetDifferentOddAndEvenPages(
      importer.GetWpSTOnOffValue(AReader, u"val", true));
}

void TdxDisplayBackgroundShapeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSettingsImporter& importer = GetImporter();
  importer.DocumentModel()->DocumentProperties()->SetDisplayBackgroundShape(
      importer.GetWpSTOnOffValue(AReader, u"val", true));
}

void TdxDocumentProtectionDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TSettingsImporter& importer = GetImporter();
  TdxDocumentProtectionProperties& protection = *importer.DocumentModel()->ProtectionProperties();
  const String ns = importer.WordProcessingNamespaceConst();
  protection.BeginInit();
  try {
    if (std::optional<TdxProtectionBytes> hash = SettingsDecodeBase64(AReader.GetAttribute(u"hash", ns)))
      protection.SetPasswordHash(*hash);
    if (std::optional<TdxProtectionBytes> salt = SettingsDecodeBase64(AReader.GetAttribute(u"salt", ns)))
      protection.SetPasswordPrefix(*salt);
    if (const std::optional<String> legacy = AReader.GetAttribute(u"unprotectPassword", ns);
        legacy && *legacy != u"00000000")
      if (std::optional<TdxProtectionBytes> bytes = SettingsParseLegacyHash(*legacy))
        protection.SetWord2003PasswordHash(*bytes);
    const String edit = AReader.GetAttribute(u"edit", ns).value_or(String());
    if (edit == u"readOnly" || edit == u"read-only")
      protection.SetProtectionType(TdxDocumentProtectionType::ReadOnly);
    else if (edit == u"comments")
      protection.SetProtectionType(TdxDocumentProtectionType::Comments);
    else if (edit == u"trackedChanges")
      protection.SetProtectionType(TdxDocumentProtectionType::TrackedChanges);
    else if (edit == u"forms")
      protection.SetProtectionType(TdxDocumentProtectionType::Forms);
    protection.SetEnforceProtection(importer.GetWpSTOnOffValue(AReader, u"enforcement", false));
    // The model keeps an algorithm number in a byte; one beyond it is no algorithm this system
    // can compute, kept as the highest number, which verifies no password.
    const int32_t algorithm = importer.GetWpSTIntegerValue(AReader, u"cryptAlgorithmSid", 0);
    protection.SetHashAlgorithmType(
        static_cast<TdxHashAlgorithmType>(algorithm >= 0 && algorithm <= 255 ? algorithm : 255));
    protection.SetHashIterationCount(importer.GetWpSTIntegerValue(AReader, u"cryptSpinCount", 1));
  } catch (...) {
    protection.EndInit();
    throw;
  }
  protection.EndInit();
}

// --- web settings -------------------------------------------------------------------------------

namespace {

// One integer-valued leaf of a division; a value that is no integer is ignored.
class TDivPropertyDestination : public TdxLeafElementDestination {
 public:
  TDivPropertyDestination(TSettingsImporter& AImporter, std::function<void(int32_t)> ASetter)
      : TdxLeafElementDestination(AImporter), FSetter(std::move(ASetter)) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override {
    std::optional<String> value = AReader.GetAttribute(u"val", AReader.NamespaceURI());
    if (!value) value = AReader.GetAttribute(u"val");
    int32_t number = 0;
    if (value && platform::TryStrToInt(platform::Trim(*value), number)) FSetter(number);
  }

 private:
  std::function<void(int32_t)> FSetter;
};

}  // namespace

const TdxElementHandlerTable& TdxDocumentWebSettingsDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("divs", DestinationHandler<TdxDivsDestination>());
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxDivsDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    t.Add("div", DestinationHandler<TdxDivDestination>());
    return t;
  }();
  return table;
}

const TdxElementHandlerTable& TdxDivDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    const auto property = [](auto ASet) {
      return [ASet](TSettingsImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
        auto* division = dynamic_cast<TdxDivDestination*>(AImporter.PeekDestination());
        if (division == nullptr) return nullptr;
        return std::make_shared<TDivPropertyDestination>(
            AImporter, [division, ASet](int32_t AValue) { ASet(*division, AValue); });
      };
    };
    t.Add("bodyDiv", property([](TdxDivDestination& ADivision, int32_t AValue) {
            ADivision.FIsBodyDivision = AValue != 0;
          }));
    t.Add("marLeft",
          property([](TdxDivDestination& ADivision, int32_t AValue) { ADivision.FLeftMargin = AValue; }));
    t.Add("marRight",
          property([](TdxDivDestination& ADivision, int32_t AValue) { ADivision.FRightMargin = AValue; }));
    t.Add("marTop",
          property([](TdxDivDestination& ADivision, int32_t AValue) { ADivision.FTopMargin = AValue; }));
    t.Add("marBottom",
          property([](TdxDivDestination& ADivision, int32_t AValue) { ADivision.FBottomMargin = AValue; }));
    return t;
  }();
  return table;
}

void TdxDivDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  FId = GetImporter().GetWpSTIntegerValue(AReader, u"id", -1);
}

void TdxDivDestination::ProcessElementClose(platform::XmlReader&) {
  if (!FIsBodyDivision) return;
  TdxDocumentModel& model = *GetImporter().DocumentModel();
  const TdxDocumentModelUnitConverter& converter = *model.UnitConverter();
  TdxWebSettings& settings = model.WebSettings();
  settings.LeftMargin = converter.TwipsToModelUnits(FLeftMargin);
  settings.RightMargin = converter.TwipsToModelUnits(FRightMargin);
  settings.TopMargin = converter.TwipsToModelUnits(FTopMargin);
  settings.BottomMargin = converter.TwipsToModelUnits(FBottomMargin);
}
