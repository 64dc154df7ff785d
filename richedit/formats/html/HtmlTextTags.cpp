#include "platform/text/Case.h"
#include "richedit/formats/html/HtmlTags.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/ColorString.h"
#include "richedit/model/utils/DpiSupport.h"

namespace {

TdxCharacterFormattingBase& CharacterOf(TdxHtmlImporter& AImporter) {
  return AImporter.Position().CharacterFormatting();
}

// Each step moves the reader's size by one, so stepping stops once the scale's end is reached:
// a huge count costs no more than seven steps.
int32_t StepFontSize(TdxHtmlFontSize& ASize, int64_t ACount, bool ALarger) {
  int32_t result = 0;
  for (int64_t i = 0; i < ACount; ++i) {
    const int32_t before = ASize.FontSize();
    result = ALarger ? ASize.GetLargerDoubleFontSize() : ASize.GetSmallerDoubleFontSize();
    if (ASize.FontSize() == before) break;
  }
  return result;
}

}  // namespace

void TdxBoldTag::ApplyTagProperties() { CharacterOf(*FImporter).SetFontBold(true); }

void TdxItalicTag::ApplyTagProperties() { CharacterOf(*FImporter).SetFontItalic(true); }

void TdxUnderlineTag::ApplyTagProperties() {
  CharacterOf(*FImporter).SetFontUnderlineType(TdxRichEditUnderlineType::Single);
}

void TdxStrikeoutTag::ApplyTagProperties() {
  CharacterOf(*FImporter).SetFontStrikeoutType(TdxRichEditStrikeoutType::Single);
}

void TdxSubScriptTag::ApplyTagProperties() {
  CharacterOf(*FImporter).SetScript(TdxCharacterFormattingScript::Subscript);
}

void TdxSuperScriptTag::ApplyTagProperties() {
  CharacterOf(*FImporter).SetScript(TdxCharacterFormattingScript::Superscript);
}

void TdxHtmlTag::ApplyAttributes() {
  TdxTagBase::ApplyAttributes();
  static constexpr StringView kPrefix = u"XMLNS:";
  for (const TdxAttribute& attribute : GetCurrentElement().Attributes()) {
    const size_t at = StringView(attribute.Name).find(kPrefix);
    if (at == StringView::npos) continue;
    FImporter->HtmlNamespaces()[attribute.Name.substr(at + kPrefix.size())] = attribute.Value;
  }
}

void TdxHtmlTag::ApplyProperties() {
  TdxTagBase::ApplyProperties();
  FImporter->SetRootDoubleFontSize(CharacterOf(*FImporter).DoubleFontSize());
}

void TdxBigTag::ApplyTagProperties() {
  CharacterOf(*FImporter).SetDoubleFontSize(FImporter->HtmlFontSize().GetLargerDoubleFontSize());
}

void TdxSmallTag::ApplyTagProperties() {
  CharacterOf(*FImporter).SetDoubleFontSize(FImporter->HtmlFontSize().GetSmallerDoubleFontSize());
}

void TdxCodeTag::ApplyTagProperties() {
  TdxCharacterFormattingBase& character = CharacterOf(*FImporter);
  character.SetDoubleFontSize(20);
  character.SetFontName(u"Courier New");
}

TdxFontTag::TdxFontTag(TdxHtmlImporter* AImporter) : TdxTagBase(AImporter) {
  const TdxCharacterFormattingBase& character = CharacterOf(*AImporter);
  using O = TdxRichEditUsedCharacterFormattingOption;
  if (character.Options().GetValue(O::UseDoubleFontSize)) {
    FDoubleFontSize = character.DoubleFontSize();
    FUseFontSize = true;
  }
  if (character.Options().GetValue(O::UseFontName)) {
    FFontName = character.FontName();
    FUseFontName = true;
  }
  if (character.Options().GetValue(O::UseForeColor)) {
    FFontColor = character.ForeColor();
    FUseFontColor = true;
  }
}

const TdxAttributeKeywordTranslatorTable& TdxFontTag::GetAttributeKeywordTable() const {
  static const TdxAttributeKeywordTranslatorTable table = [] {
    TdxAttributeKeywordTranslatorTable result = CreateAttributeTable();
    result.Add(u"SIZE", &SizeKeyword);
    result.Add(u"COLOR", &ColorKeyword);
    result.Add(u"FACE", &FaceKeyword);
    return result;
  }();
  return table;
}

void TdxFontTag::SizeKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag) {
  auto& tag = static_cast<TdxFontTag&>(ATag);
  const String value = platform::Trim(AValue);
  if (value.empty()) return;
  const bool larger = value[0] == u'+', smaller = value[0] == u'-';
  const std::optional<int64_t> number =
      HtmlTagValues::ReadInteger(larger || smaller ? StringView(value).substr(1) : StringView(value));
  if (!number) return;
  if (larger || smaller) {
    if (*number < 0) return;
    tag.FDoubleFontSize = StepFontSize(AImporter.HtmlFontSize(), *number, larger);
    if (*number == 0) return;
  } else {
    tag.FDoubleFontSize =
        TdxHtmlFontSize::GetDoubleFontSize(static_cast<int32_t>(std::clamp<int64_t>(*number, 1, 7)));
  }
  tag.FUseFontSize = true;
}

void TdxFontTag::ColorKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& tag = static_cast<TdxFontTag&>(ATag);
  tag.FFontColor = ParseColorString(AValue);
  tag.FUseFontColor = true;
}

void TdxFontTag::FaceKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag) {
  auto& tag = static_cast<TdxFontTag&>(ATag);
  tag.FFontName.clear();
  size_t start = 0;
  while (start <= AValue.size()) {
    size_t comma = AValue.find(u',', start);
    if (comma == String::npos) comma = AValue.size();
    String piece = platform::Trim(StringView(AValue).substr(start, comma - start));
    if (!piece.empty()) {
      tag.FFontName = std::move(piece);
      break;
    }
    start = comma + 1;
  }
  tag.FUseFontName = true;
}

void TdxFontTag::ApplyTagProperties() {
  TdxCharacterFormattingBase& character = CharacterOf(*FImporter);
  if (FUseFontSize) character.SetDoubleFontSize(FDoubleFontSize);
  if (FUseFontName) character.SetFontName(FFontName);
  if (FUseFontColor) character.SetForeColor(FFontColor);
}

void TdxCenterTag::ApplyTagProperties() {
  FImporter->Position().DefaultAlignment().SetAlignmentValue(TdxRichEditParagraphAlignment::Center);
  FImporter->Position().ParagraphFormatting().SetAlignment(TdxRichEditParagraphAlignment::Center);
}

TdxBlockquoteTag::TdxBlockquoteTag(TdxHtmlImporter* AImporter)
    : TdxTagBase(AImporter), FIndent(40 * 1440 / 96) {}

void TdxBlockquoteTag::ApplyTagProperties() {
  TdxHtmlInputPosition& position = FImporter->Position();
  position.SetAdditionalIndent(dxUnits::SaturateToInt32(int64_t{position.AdditionalIndent()} + FIndent));
}

void TdxQTag::AfterOpenTagProcess() { FImporter->PieceTable()->InsertText(FImporter->Position(), u"\""); }

void TdxQTag::BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) {
  // Before the reader restores the state: the closing mark has the quotation's formatting.
  FImporter->PieceTable()->InsertText(FImporter->Position(), u"\"");
  TdxTagBase::BeforeDeleteTagFromStack(AIndexOfDeletedTag);
}
