#include "richedit/formats/rtf/RtfExporter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfDocumentDestinations.h"
#include "richedit/formats/rtf/RtfMailMergeDestinations.h"
#include "richedit/formats/rtf/RtfNoteExport.h"
#include "richedit/formats/rtf/RtfSectionKeywords.h"
#include "richedit/formats/rtf/RtfShapeExport.h"
#include "richedit/formats/rtf/RtfStyleExport.h"
#include "richedit/formats/rtf/RtfTableExport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Truncated toward zero and held to 32 bits: a spacing read from a hostile file may be huge.
using platform::TruncToInt32;

bool IsAscii(StringView AText) {
  for (Char ch : AText)
    if (ch > 127) return false;
  return true;
}

String LowerCaseKey(const String& AName) {
  String result = AName;
  for (Char& ch : result) ch = platform::AsciiLowerCase(ch);
  return result;
}

const char* UnderlineKeyword(TdxRichEditUnderlineType AType) {
  using U = TdxRichEditUnderlineType;
  switch (AType) {
    case U::Dotted:
      return "\\uld";
    case U::Dashed:
      return "\\uldash";
    case U::DashDotted:
      return "\\uldashd";
    case U::DashDotDotted:
      return "\\uldashdd";
    case U::Double:
      return "\\uldb";
    case U::HeavyWave:
      return "\\ulhwave";
    case U::LongDashed:
      return "\\ulldash";
    case U::ThickSingle:
      return "\\ulth";
    case U::ThickDotted:
      return "\\ulthd";
    case U::ThickDashed:
      return "\\ulthdash";
    case U::ThickDashDotted:
      return "\\ulthdashd";
    case U::ThickDashDotDotted:
      return "\\ulthdashdd";
    case U::ThickLongDashed:
      return "\\ulthldash";
    case U::DoubleWave:
      return "\\ululdbwave";
    case U::Wave:
      return "\\ulwave";
    default:
      return "\\ul";
  }
}

// The keyword of a strikeout, script or underline; with AWriteOff, its "off" keyword for none.
void WriteStrikeout(TdxRtfBuilder& AContent, TdxRichEditStrikeoutType AType, bool AWriteOff) {
  if (AType == TdxRichEditStrikeoutType::Single) AContent.WriteCommand("\\strike");
  if (AType == TdxRichEditStrikeoutType::Double) AContent.WriteCommand("\\striked1");
  if (AType == TdxRichEditStrikeoutType::None && AWriteOff) AContent.WriteCommand("\\strike0");
}

void WriteScript(TdxRtfBuilder& AContent, TdxCharacterFormattingScript AScript, bool AWriteOff) {
  if (AScript == TdxCharacterFormattingScript::Subscript) AContent.WriteCommand("\\sub");
  if (AScript == TdxCharacterFormattingScript::Superscript) AContent.WriteCommand("\\super");
  if (AScript == TdxCharacterFormattingScript::Normal && AWriteOff) AContent.WriteCommand("\\nosupersub");
}

void WriteUnderline(TdxRtfBuilder& AContent, const TdxCharacterFormattingInfo& AInfo, bool AWriteOff) {
  if (AInfo.UnderlineWordsOnly() && AInfo.FontUnderlineType() == TdxRichEditUnderlineType::Single)
    AContent.WriteCommand("\\ulw");
  else if (AInfo.FontUnderlineType() != TdxRichEditUnderlineType::None)
    AContent.WriteCommand(UnderlineKeyword(AInfo.FontUnderlineType()));
  else if (AWriteOff)
    AContent.WriteCommand("\\ulnone");
}

// The code page a non-ASCII font name is written in: the export's own page when it holds the
// name, else the first page of the platform that holds it and has a font charset of its own (so
// that a reader finds the page again through "\fcharset").
int32_t FontNameCodePage(const String& AName, int32_t AFallbackCodePage) {
  if (platform::text::CanEncode(AFallbackCodePage, AName)) return AFallbackCodePage;
  for (int32_t codePage : platform::text::SupportedCodePages()) {
    if (codePage == 65000 || codePage == 65001 || codePage == 1200 || codePage == 1201) continue;
    const int32_t charset = platform::text::CodePageToCharset(codePage);
    if (charset <= 1 || platform::text::CharsetToCodePage(charset) != codePage) continue;
    if (platform::text::CanEncode(codePage, AName)) return codePage;
  }
  return -1;
}

const char* BorderStyleKeyword(TdxBorderLineStyle AStyle) {
  using B = TdxBorderLineStyle;
  switch (AStyle) {
    case B::Nil:
      return "\\brdrnil";
    case B::None:
      return "\\brdrnone";
    case B::Single:
      return "\\brdrs";
    case B::Double:
      return "\\brdrdb";
    case B::Dotted:
      return "\\brdrdot";
    case B::Dashed:
      return "\\brdrdash";
    case B::DotDash:
      return "\\brdrdashd";
    case B::DotDotDash:
      return "\\brdrdashdd";
    case B::Triple:
      return "\\brdrtriple";
    case B::ThinThickSmallGap:
      return "\\brdrthtnsg";
    case B::ThickThinSmallGap:
      return "\\brdrtnthsg";
    case B::ThinThickThinSmallGap:
      return "\\brdrtnthtnsg";
    case B::ThinThickMediumGap:
      return "\\brdrthtnmg";
    case B::ThickThinMediumGap:
      return "\\brdrtnthmg";
    case B::ThinThickThinMediumGap:
      return "\\brdrtnthtnmg";
    case B::ThinThickLargeGap:
      return "\\brdrthtnlg";
    case B::ThickThinLargeGap:
      return "\\brdrtnthlg";
    case B::ThinThickThinLargeGap:
      return "\\brdrtnthtnlg";
    case B::Wave:
      return "\\brdrwavy";
    case B::DoubleWave:
      return "\\brdrwavydb";
    case B::DashSmallGap:
      return "\\brdrdashsm";
    case B::DashDotStroked:
      return "\\brdrdashdotstr";
    case B::ThreeDEmboss:
      return "\\brdremboss";
    case B::ThreeDEngrave:
      return "\\brdrengrave";
    case B::Outset:
      return "\\brdroutset";
    case B::Inset:
      return "\\brdrinset";
    default:
      return nullptr;  // Thick and the art borders have no keyword of their own here
  }
}

const char* PageNumberFormatKeyword(TdxRichEditNumberingFormat AFormat) {
  using N = TdxRichEditNumberingFormat;
  static const std::unordered_map<N, const char*> keywords = {{N::Decimal, "\\pgndec"},
                                                              {N::UpperRoman, "\\pgnucrm"},
                                                              {N::LowerRoman, "\\pgnlcrm"},
                                                              {N::UpperLetter, "\\pgnucltr"},
                                                              {N::LowerLetter, "\\pgnlcltr"},
                                                              {N::ArabicAbjad, "\\pgnbidia"},
                                                              {N::ArabicAlpha, "\\pgnbidib"},
                                                              {N::Chosung, "\\pgnchosung"},
                                                              {N::DecimalEnclosedCircle, "\\pgncnum"},
                                                              {N::DecimalFullWidth, "\\pgndecd"},
                                                              {N::Ganada, "\\pgnganada"},
                                                              {N::HindiVowels, "\\pgnhindia"},
                                                              {N::HindiConsonants, "\\pgnhindib"},
                                                              {N::HindiNumbers, "\\pgnhindic"},
                                                              {N::HindiDescriptive, "\\pgnhindid"},
                                                              {N::ThaiLetters, "\\pgnthaia"},
                                                              {N::ThaiNumbers, "\\pgnthaib"},
                                                              {N::ThaiDescriptive, "\\pgnthaic"},
                                                              {N::VietnameseDescriptive, "\\pgnvieta"}};
  auto found = keywords.find(AFormat);
  return found != keywords.end() ? found->second : "\\pgndec";
}

// The ending of a note number format keyword; a format without one writes the default.
const char* NoteNumberFormatEnding(TdxRichEditNumberingFormat AFormat, bool AEndNote) {
  using N = TdxRichEditNumberingFormat;
  static const std::unordered_map<N, const char*> endings = {{N::Decimal, "ar"},
                                                             {N::UpperRoman, "ruc"},
                                                             {N::LowerRoman, "rlc"},
                                                             {N::UpperLetter, "auc"},
                                                             {N::LowerLetter, "alc"},
                                                             {N::Chicago, "chi"},
                                                             {N::Chosung, "chosung"},
                                                             {N::DecimalEnclosedCircle, "cnum"},
                                                             {N::DecimalFullWidth, "dbar"},
                                                             {N::Ganada, "ganada"}};
  auto found = endings.find(AFormat);
  return found != endings.end() ? found->second : (AEndNote ? "rlc" : "ar");
}

}  // namespace

void TdxRtfDocumentExporterCompatibilityOptions::CopyFrom(
    const TdxRtfDocumentExporterCompatibilityOptions& ASource) {
  InUpdate([&] {
    SetBackColorExportMode(ASource.FBackColorExportMode);
    SetDuplicateObjectAsMetafile(ASource.FDuplicateObjectAsMetafile);
    FKerning = ASource.FKerning;
  });
}

void TdxRtfDocumentExporterCompatibilityOptions::DoReset() {
  SetBackColorExportMode(TdxRtfRunBackColorExportMode::Chcbpat);
  SetDuplicateObjectAsMetafile(false);
  FKerning = false;
}

void TdxRtfDocumentExporterOptions::CopyFrom(const IdxExporterOptions& ASource) {
  InUpdate([&] {
    TdxDocumentExporterOptions::CopyFrom(ASource);
    if (const auto* source = dynamic_cast<const TdxRtfDocumentExporterOptions*>(&ASource)) {
      SetWrapContentInGroup(source->FWrapContentInGroup);
      SetListExportFormat(source->FListExportFormat);
      FCompatibility.CopyFrom(source->FCompatibility);
      SetExportFinalParagraphMark(source->FExportFinalParagraphMark);
    }
  });
}

void TdxRtfDocumentExporterOptions::DoReset() {
  TdxDocumentExporterOptions::DoReset();
  SetWrapContentInGroup(false);
  SetListExportFormat(TdxRtfNumberingListExportFormat::RtfFormat);
  SetExportFinalParagraphMark(TdxExportFinalParagraphMark::Always);
  FCompatibility.Reset();
}

// --- export helper --------------------------------------------------------------------------

TdxRtfExportHelper::TdxRtfExportHelper() : FColors{0} { GetFontNameIndex(u"Calibri"); }

int32_t TdxRtfExportHelper::GetColorIndex(TdxAlphaColor AColor) {
  if (RtfIsNoColor(AColor)) return 0;
  auto [found, added] = FColorIndexes.try_emplace(AColor, static_cast<int32_t>(FColors.size()));
  if (added) FColors.push_back(AColor);
  return found->second;
}

int32_t TdxRtfExportHelper::GetFontNameIndex(const String& AName) {
  if (AName.empty()) return DefaultFontIndex();
  auto [found, added] =
      FFontIndexes.try_emplace(LowerCaseKey(AName), static_cast<int32_t>(FFontNames.size()));
  if (added) FFontNames.push_back(AName);
  return found->second;
}

int32_t TdxRtfExportHelper::GetFontNameIndex(const TdxSharedFontName& AName) {
  if (!AName) return DefaultFontIndex();
  const auto found = FSharedFontIndexes.find(AName);
  if (found != FSharedFontIndexes.end()) return found->second;
  const int32_t index = GetFontNameIndex(AName->Text());
  FSharedFontIndexes.emplace(AName, index);
  return index;
}

TdxAlphaColor TdxRtfExportHelper::BlendColorOverWhite(TdxAlphaColor AColor) {
  const uint32_t alpha = AColor >> 24;
  if (alpha == 255) return AColor;
  auto blend = [alpha](uint32_t AChannel) {
    const double value = alpha / 255.0 * AChannel + (1.0 - alpha / 255.0) * 255.0;
    return static_cast<uint32_t>(std::nearbyint(value));  // halves to even
  };
  return 0xFF000000u | (blend((AColor >> 16) & 0xFF) << 16) | (blend((AColor >> 8) & 0xFF) << 8) |
         blend(AColor & 0xFF);
}

void TdxRtfExportHelper::AddUser(const String& AName) {
  if (AName.empty()) return;
  if (FUserIndexes.try_emplace(LowerCaseKey(AName), static_cast<int32_t>(FUsers.size()) + 1).second)
    FUsers.push_back(AName);
}

int32_t TdxRtfExportHelper::GetUserIndex(const TdxRangePermission& APermission) const {
  auto found = FUserIndexes.find(LowerCaseKey(APermission.UserName()));
  if (!APermission.UserName().empty() && found != FUserIndexes.end()) return found->second;
  return TdxRtfPermissionGroups::NumberOf(APermission.Group());
}

// --- exporter -------------------------------------------------------------------------------

TdxRtfExporter::TdxRtfExporter(TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions)
    : TdxDocumentModelExporter(ADocumentModel, AOptions),
      FOptions(AOptions != nullptr ? &dynamic_cast<TdxRtfDocumentExporterOptions&>(*AOptions)
                                   : &FDefaultOptions),
      FUnitConverter(ADocumentModel->UnitConverter()),
      FContent(FOptions->ActualEncoding()) {}

int32_t TdxRtfExporter::Twips(int32_t AModelUnits) const {
  return FUnitConverter->ModelUnitsToTwips(AModelUnits);
}

void TdxRtfExporter::WriteFontTable(TdxRtfBuilder& ABuilder, const TdxRtfExportHelper& AHelper,
                                    int32_t AFallbackCodePage) {
  ABuilder.OpenGroup();
  ABuilder.WriteCommand("\\fonttbl");
  const std::vector<String>& names = AHelper.FontNames();
  for (size_t i = 0; i < names.size(); ++i) {
    String escaped;
    for (Char ch : names[i]) {
      if (ch == u';' || ch == u'\\' || ch == u'{' || ch == u'}') {
        static constexpr char16_t Hex[] = u"0123456789abcdef";
        escaped += u"\\'";
        escaped.push_back(Hex[ch >> 4]);
        escaped.push_back(Hex[ch & 0xF]);
      } else {
        escaped.push_back(ch);
      }
    }
    ABuilder.OpenGroup();
    ABuilder.WriteCommand("\\f", static_cast<int32_t>(i));
    if (IsAscii(escaped)) {
      ABuilder.WriteTextDirect(platform::ToUtf8(escaped));
    } else {
      const int32_t found = FontNameCodePage(names[i], AFallbackCodePage);
      const int32_t codePage = found >= 0 ? found : AFallbackCodePage;
      const int32_t charset = found >= 0 ? platform::text::CodePageToCharset(found) : 0;
      if (charset > 1) ABuilder.WriteCommand("\\fcharset", charset);
      // Encoded after escaping, so the escapes stay ASCII and the name's bytes all become "\'hh".
      std::string bytes;
      for (uint8_t byte : platform::text::StringToBytes(codePage, escaped)) {
        static constexpr char Hex[] = "0123456789abcdef";
        bytes += "\\'";
        bytes.push_back(Hex[byte >> 4]);
        bytes.push_back(Hex[byte & 0xF]);
      }
      ABuilder.WriteTextDirect(bytes);
    }
    ABuilder.WriteTextDirect(";");
    ABuilder.CloseGroup();
  }
  ABuilder.CloseGroup();
}

std::string TdxRtfExporter::ExportToBytes() {
  // The default properties come first, so their colours lead the colour table.
  FContent.Clear();
  const TdxCharacterFormattingInfo& defaultCharacters =
      *DocumentModel()->DefaultCharacterProperties()->Info().Info();
  const TdxAlphaColor defaultFore = defaultCharacters.ForeColor();
  if (!RtfIsNoColor(defaultFore) && defaultFore != 0xFF000000) FHelper.GetColorIndex(0xFF000000);
  ExportCharacterProperties(defaultCharacters, true);
  const std::string defaultCharacterText = FContent.ExtractRtfContent();
  FContent.Clear();
  ExportParagraphProperties(*DocumentModel()->DefaultParagraphProperties()->Info().Info(), true);
  const std::string defaultParagraphText = FContent.ExtractRtfContent();
  FContent.Clear();
  FStyles = std::make_shared<TdxRtfStyleExporter>(*this);
  FStyles->Export();
  for (TdxCustomPieceTable* pieceTable : DocumentModel()->GetPieceTables(false))
    if (auto* table = dynamic_cast<TdxPieceTable*>(pieceTable)) {
      const TdxRangePermissionCollection& permissions = *table->RangePermissions();
      for (int32_t i = 0; i < permissions.Count(); ++i) FHelper.AddUser(permissions.GetItem(i)->UserName());
    }
  ExportDocumentProperties();
  if (FOptions->WrapContentInGroup()) FContent.OpenGroup();
  FPermissionIndexes.clear();
  for (TdxCustomPieceTable* pieceTable : DocumentModel()->GetPieceTables(false))
    if (auto* table = dynamic_cast<TdxPieceTable*>(pieceTable)) {
      const TdxRangePermissionCollection& permissions = *table->RangePermissions();
      for (int32_t i = 0; i < permissions.Count(); ++i) FPermissionIndexes.emplace(permissions.GetItem(i), i);
    }
  TdxDocumentModelExporter::Export();
  if (FOptions->WrapContentInGroup()) FContent.CloseGroup();
  TdxRtfBuilder header(FOptions->ActualEncoding());
  header.OpenGroup();
  header.WriteCommand("\\rtf1");
  header.WriteCommand("\\deff", FHelper.DefaultFontIndex());
  WriteFontTable(header, FHelper, FOptions->ActualEncoding());
  header.OpenGroup();
  header.WriteCommand("\\colortbl");
  for (TdxAlphaColor color : FHelper.Colors()) {
    if (color != 0) {
      header.WriteCommand("\\red", static_cast<int32_t>((color >> 16) & 0xFF));
      header.WriteCommand("\\green", static_cast<int32_t>((color >> 8) & 0xFF));
      header.WriteCommand("\\blue", static_cast<int32_t>(color & 0xFF));
    }
    header.WriteTextDirect(";");
  }
  header.CloseGroup();
  if (!defaultCharacterText.empty()) {
    header.OpenGroup();
    header.WriteCommand("\\*\\defchp");
    header.WriteTextDirect(defaultCharacterText);
    header.CloseGroup();
  }
  if (!defaultParagraphText.empty()) {
    header.OpenGroup();
    header.WriteCommand("\\*\\defpap");
    header.WriteTextDirect(defaultParagraphText);
    header.CloseGroup();
  }
  header.OpenGroup();
  header.WriteCommand("\\stylesheet");
  header.WriteTextDirect(FStyles->StyleSheet());
  header.CloseGroup();
  if (!FStyles->ListTable().empty()) {
    header.OpenGroup();
    header.WriteCommand("\\*\\listtable");
    header.WriteTextDirect(FStyles->ListTable());
    header.CloseGroup();
  }
  header.OpenGroup();
  header.WriteCommand("\\*\\listoverridetable");
  header.WriteTextDirect(FStyles->ListOverrideTable());
  header.CloseGroup();
  if (!FHelper.Users().empty()) {
    header.OpenGroup();
    header.WriteCommand("\\*\\protusertbl");
    for (const String& user : FHelper.Users()) {
      header.OpenGroup();
      header.WriteText(user);
      header.CloseGroup();
    }
    header.CloseGroup();
  }
  header.AppendBuilder(FContent);
  header.CloseGroup();
  return header.ExtractRtfContent();
}

void TdxRtfExporter::ExportDocumentProperties() {
  const TdxDocumentProtectionProperties& protection = *DocumentModel()->ProtectionProperties();
  if (protection.EnforceProtection()) ExportPasswordInformation();
  FContent.WriteCommand("\\nouicompat");
  FContent.WriteCommand("\\splytwnine");
  FContent.WriteCommand("\\htmautsp");
  const TdxDocumentProperties& settings = *DocumentModel()->DocumentProperties();
  FContent.WriteCommand("\\deftab", settings.DefaultTabWidth());
  if (settings.DisplayBackgroundShape()) FContent.WriteCommand("\\viewbksp", 1);
  if (settings.HyphenateDocument()) FContent.WriteCommand("\\hyphauto", 1);
  if (DocumentModel()->DifferentOddAndEvenPages()) FContent.WriteCommand("\\facingp");
  if (protection.EnforceProtection()) {
    FContent.WriteCommand("\\enforceprot", 1);
    if (protection.ProtectionType() == TdxDocumentProtectionType::ReadOnly) {
      FContent.WriteCommand("\\annotprot");
      FContent.WriteCommand("\\readprot");
      FContent.WriteCommand("\\protlevel", 3);
    } else if (protection.ProtectionType() == TdxDocumentProtectionType::Comments) {
      FContent.WriteCommand("\\annotprot");
      FContent.WriteCommand("\\protlevel", 1);
    } else if (protection.ProtectionType() == TdxDocumentProtectionType::TrackedChanges) {
      FContent.WriteCommand("\\revprot");
      FContent.WriteCommand("\\protlevel", 0);
    } else if (protection.ProtectionType() == TdxDocumentProtectionType::Forms) {
      FContent.WriteCommand("\\formprot");
      FContent.WriteCommand("\\protlevel", 2);
    }
  }
  TdxRtfShapeExporter(*this).ExportPageBackground();
  ExportDocumentVariables();
}

void TdxRtfExporter::ExportDocumentVariables() {
  TdxDocumentVariableCollection& variables = *DocumentModel()->Variables();
  for (const String& name : variables.GetVariableNames()) {
    FContent.OpenGroup();
    FContent.WriteCommand("\\*\\docvar");
    FContent.OpenGroup();
    FContent.WriteText(name);
    FContent.CloseGroup();
    FContent.OpenGroup();
    FContent.WritePCData(variables.GetItem(name).ToString());
    FContent.CloseGroup();
    FContent.CloseGroup();
  }
  // The update-before-print policy travels as a reserved variable, written only when it is not
  // the default.
  const TdxDocumentProperties& properties = *DocumentModel()->DocumentProperties();
  if (properties.UpdateDocVariablesBeforePrint() != TdxUpdateDocVariablesBeforePrint::Auto) {
    FContent.OpenGroup();
    FContent.WriteCommand("\\*\\docvar");
    FContent.OpenGroup();
    FContent.WriteText(u"__dx_updateDocVarBeforePrint");
    FContent.CloseGroup();
    FContent.OpenGroup();
    FContent.WritePCData(properties.GetUpdateFieldsBeforePrintDocVarValue());
    FContent.CloseGroup();
    FContent.CloseGroup();
  }
  TdxRtfMailMergeKeywords::Export(FContent, *DocumentModel()->MailMergeProperties());
}

void TdxRtfExporter::ExportSectionProperties(const TdxSection& ASection) {
  const TdxDocumentCache& cache = TdxDocumentCache::Of(DocumentModel());
  auto twips = [&](const char* AKeyword, int32_t AValue, int32_t ADefault) {
    if (AValue != ADefault) FContent.WriteCommand(AKeyword, Twips(AValue));
  };
  auto number = [&](const char* AKeyword, int32_t AValue, int32_t ADefault) {
    if (AValue != ADefault) FContent.WriteCommand(AKeyword, AValue);
  };
  FContent.WriteCommand("\\sectd");

  const TdxMarginsInfo& margins = ASection.Margins()->Info();
  // What the reader takes where a file names no margins.
  TdxMarginsInfo defaultMargins;
  RtfDefaultMargins(*DocumentModel(), defaultMargins);
  twips("\\marglsxn", margins.Left(), defaultMargins.Left());
  twips("\\margrsxn", margins.Right(), defaultMargins.Right());
  twips("\\margtsxn", margins.Top(), defaultMargins.Top());
  twips("\\margbsxn", margins.Bottom(), defaultMargins.Bottom());
  twips("\\headery", margins.HeaderOffset(), defaultMargins.HeaderOffset());
  twips("\\footery", margins.FooterOffset(), defaultMargins.FooterOffset());
  twips("\\guttersxn", margins.Gutter(), defaultMargins.Gutter());

  const TdxPageInfo& page = ASection.Page()->Info();
  const TdxPageInfo& defaultPage = cache.PageInfoCache()->DefaultItem();
  twips("\\pgwsxn", page.Width(), defaultPage.Width());
  twips("\\pghsxn", page.Height(), defaultPage.Height());
  if (page.Landscape()) FContent.WriteCommand("\\lndscpsxn");
  // No "psz": a reader takes it for the whole document, so it would reach every later section,
  // and the kind follows from the width and height anyway.

  using T = TdxRichEditSectionStartType;
  const TdxGeneralSectionInfo& general = ASection.GeneralSettings()->Info();
  const TdxGeneralSectionInfo& defaultGeneral = cache.GeneralSectionInfoCache()->DefaultItem();
  if (general.StartType() != defaultGeneral.StartType()) {
    static const std::unordered_map<T, const char*> startTypes = {{T::NextPage, "\\sbkpage"},
                                                                  {T::OddPage, "\\sbkodd"},
                                                                  {T::EvenPage, "\\sbkeven"},
                                                                  {T::Continuous, "\\sbknone"},
                                                                  {T::Column, "\\sbkcol"}};
    auto found = startTypes.find(general.StartType());
    FContent.WriteCommand(found != startTypes.end() ? found->second : "\\sbkpage");
  }
  number("\\binfsxn", general.FirstPagePaperSource(), defaultGeneral.FirstPagePaperSource());
  number("\\binsxn", general.OtherPagePaperSource(), defaultGeneral.OtherPagePaperSource());
  if (general.OnlyAllowEditingOfFormFields()) FContent.WriteCommand("\\sectunlocked");
  number("\\stextflow", static_cast<int32_t>(general.TextDirection()),
         static_cast<int32_t>(defaultGeneral.TextDirection()));
  if (general.VerticalTextAlignment() != defaultGeneral.VerticalTextAlignment()) {
    switch (general.VerticalTextAlignment()) {
      case TdxVerticalAlignment::Top:
        FContent.WriteCommand("\\vertalt");
        break;
      case TdxVerticalAlignment::Both:
        FContent.WriteCommand("\\vertalj");
        break;
      case TdxVerticalAlignment::Center:
        FContent.WriteCommand("\\vertalc");
        break;
      default:
        FContent.WriteCommand("\\vertal");
        FContent.WriteCommand("\\vertalb");
        break;
    }
  }
  if (general.DifferentFirstPage() != defaultGeneral.DifferentFirstPage()) FContent.WriteCommand("\\titlepg");

  const TdxPageNumberingInfo& numbering = ASection.PageNumbering()->Info();
  const TdxPageNumberingInfo& defaultNumbering = cache.PageNumberingInfoCache()->DefaultItem();
  if (numbering.ChapterSeparator() != defaultNumbering.ChapterSeparator()) {
    switch (numbering.ChapterSeparator()) {
      case u'.':
        FContent.WriteCommand("\\pgnhnsp");
        break;
      case u':':
        FContent.WriteCommand("\\pgnhnsc");
        break;
      case 0x2014:
        FContent.WriteCommand("\\pgnhnsm");
        break;
      case 0x2013:
        FContent.WriteCommand("\\pgnhnsn");
        break;
      default:
        FContent.WriteCommand("\\pgnhnsh");
        break;
    }
  }
  number("\\pgnhn", numbering.ChapterHeaderStyle(), defaultNumbering.ChapterHeaderStyle());
  if (!numbering.ContinueNumbering()) {
    FContent.WriteCommand("\\pgnstarts", numbering.FirstPageNumber());
    FContent.WriteCommand("\\pgnrestart");
  }
  if (numbering.NumberingFormat() != defaultNumbering.NumberingFormat())
    FContent.WriteCommand(PageNumberFormatKeyword(numbering.NumberingFormat()));

  const TdxLineNumberingInfo& lines = ASection.LineNumbering()->Info();
  const TdxLineNumberingInfo& defaultLines = cache.LineNumberingInfoCache()->DefaultItem();
  twips("\\linex", lines.Distance(), defaultLines.Distance());
  number("\\linemod", lines.Step(), defaultLines.Step());
  if (lines.NumberingRestartType() != TdxRichEditLineNumberingRestart::NewPage) {
    FContent.WriteCommand("\\linestarts", lines.StartingLineNumber());
    FContent.WriteCommand(lines.NumberingRestartType() == TdxRichEditLineNumberingRestart::Continuous
                              ? "\\linecont"
                              : "\\linerestart");
  }

  const TdxColumnsInfo& columns = ASection.Columns()->Info();
  const TdxColumnsInfo& defaultColumns = cache.ColumnsInfoCache()->DefaultItem();
  if (columns.EqualWidthColumns()) {
    number("\\cols", columns.ColumnCount(), defaultColumns.ColumnCount());
    twips("\\colsx", columns.Space(), defaultColumns.Space());
  } else {
    const TdxColumnInfoCollection& list = columns.Columns();
    if (list.Count() > 0) FContent.WriteCommand("\\cols", list.Count());
    for (int32_t i = 0; i < list.Count(); ++i) {
      FContent.WriteCommand("\\colno", i + 1);
      FContent.WriteCommand("\\colw", Twips(list.GetItem(i)->Width()));
      FContent.WriteCommand("\\colsr", Twips(list.GetItem(i)->Space()));
    }
  }
  if (columns.DrawVerticalSeparator()) FContent.WriteCommand("\\linebetcol");

  const TdxFootNoteInfoCache& notes = *cache.FootNoteInfoCache();
  ExportSectionNotes(ASection.FootNote()->Info(),
                     notes.GetItem(TdxFootNoteInfoCache::DefaultFootNoteItemIndex()), false, "\\sftn");
  ExportSectionNotes(ASection.EndNote()->Info(),
                     notes.GetItem(TdxFootNoteInfoCache::DefaultEndNoteItemIndex()), true, "\\saftn");
}

void TdxRtfExporter::ExportSectionNotes(const TdxFootNoteInfo& AInfo, const TdxFootNoteInfo& ADefault,
                                        bool AEndNote, const char* APrefix) {
  const std::string prefix = APrefix;
  using R = TdxRichEditLineNumberingRestart;
  if (!AEndNote && AInfo.Position() != ADefault.Position())
    FContent.WriteCommand(AInfo.Position() == TdxFootNotePosition::BelowText ? "\\sftntj" : "\\sftnbj");
  if (AInfo.StartingNumber() != ADefault.StartingNumber())
    FContent.WriteCommand(prefix + "start", AInfo.StartingNumber());
  if (AInfo.NumberingFormat() != ADefault.NumberingFormat())
    FContent.WriteCommand(prefix + "n" + NoteNumberFormatEnding(AInfo.NumberingFormat(), AEndNote));
  if (AInfo.NumberingRestartType() != ADefault.NumberingRestartType()) {
    if (AInfo.NumberingRestartType() == R::Continuous)
      FContent.WriteCommand(prefix + "rstcont");
    else if (AInfo.NumberingRestartType() == R::NewSection || AEndNote)
      FContent.WriteCommand(prefix + "restart");
    else
      FContent.WriteCommand(prefix + "rstpg");
  }
}

// The section's properties open it, then come the headers and footers it owns; a part linked to
// the previous section is that section's and is written there only.
void TdxRtfExporter::ExportSectionHeadersFooters(TdxSection& ASection) {
  ExportSectionProperties(ASection);
  TdxDocumentModelExporter::ExportSectionHeadersFooters(ASection);
}

void TdxRtfExporter::ExportHeaderFooter(TdxSectionHeaderFooterBase& APart, bool ALinkedToPrevious,
                                        const char* AKeyword) {
  if (ALinkedToPrevious) return;
  FContent.OpenGroup();
  platform::TryFinally(
      [&] {
        FContent.WriteCommand(AKeyword);
        ExportNestedPieceTable(*static_cast<TdxPieceTable*>(APart.PieceTable()));
      },
      [&] { FContent.CloseGroup(); });
}

void TdxRtfExporter::ExportFirstPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious) {
  ExportHeaderFooter(AHeader, ALinkedToPrevious, "\\headerf");
}
void TdxRtfExporter::ExportOddPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious) {
  ExportHeaderFooter(AHeader, ALinkedToPrevious, "\\headerr");
}
void TdxRtfExporter::ExportEvenPageHeader(TdxSectionHeader& AHeader, bool ALinkedToPrevious) {
  ExportHeaderFooter(AHeader, ALinkedToPrevious, "\\headerl");
}
void TdxRtfExporter::ExportFirstPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious) {
  ExportHeaderFooter(AFooter, ALinkedToPrevious, "\\footerf");
}
void TdxRtfExporter::ExportOddPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious) {
  ExportHeaderFooter(AFooter, ALinkedToPrevious, "\\footerr");
}
void TdxRtfExporter::ExportEvenPageFooter(TdxSectionFooter& AFooter, bool ALinkedToPrevious) {
  ExportHeaderFooter(AFooter, ALinkedToPrevious, "\\footerl");
}

void TdxRtfExporter::ExportPasswordInformation() {
  const TdxDocumentProtectionProperties& protection = *DocumentModel()->ProtectionProperties();
  const TdxProtectionBytes& hash = protection.PasswordHash();
  const TdxProtectionBytes& prefix = protection.PasswordPrefix();
  const TdxProtectionBytes& legacy = protection.Word2003PasswordHash();
  const bool salted = !hash.empty() && protection.HashAlgorithmType() != TdxHashAlgorithmType::None;
  // A legacy hash of another length than four bytes cannot be written: its group is left out,
  // and the rest of the document is still saved.
  if (!salted && legacy.size() != 4) return;
  FContent.OpenGroup();
  FContent.WriteCommand("\\info");
  FContent.OpenGroup();
  if (salted) {
    std::vector<uint8_t> record;
    auto put = [&](uint32_t AValue) {
      for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<uint8_t>(AValue >> shift));
    };
    put(1);
    put(static_cast<uint32_t>(hash.size() + prefix.size() + 40));
    put(1);
    put(static_cast<uint32_t>(protection.HashAlgorithmType()) | 0x8000u);
    put(static_cast<uint32_t>(protection.HashIterationCount()));
    put(static_cast<uint32_t>(hash.size()));
    put(static_cast<uint32_t>(prefix.size()));
    put(0);
    put(0);
    put(0);
    record.insert(record.end(), hash.begin(), hash.end());
    record.insert(record.end(), prefix.begin(), prefix.end());
    FContent.WriteCommand("\\*\\passwordhash");
    FContent.WriteByteArrayAsHex(record);
  } else {
    FContent.WriteCommand("\\*\\password");
    const uint8_t reversed[4] = {legacy[3], legacy[2], legacy[1], legacy[0]};
    FContent.WriteByteArrayAsHex(reversed);
  }
  FContent.CloseGroup();
  FContent.CloseGroup();
}

String TdxRtfExporter::ExportSaveMemory() { return platform::FromUtf8(ExportToBytes()); }

void TdxRtfExporter::Export(platform::Stream& AStream) {
  const std::string bytes = ExportToBytes();
  AStream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

int32_t TdxRtfExporter::ExportTable(TdxTableInfo& ATableInfo) {
  return TdxRtfTableExporter(*this).Export(*ATableInfo.Table());
}

void TdxRtfExporter::ExportParagraphStart(TdxParagraph& AParagraph) {
  FContent.WriteCommand("\\pard");
  FContent.WriteCommand("\\plain");
  if (FStyles) FStyles->WriteParagraphReferences(AParagraph);
  if (FTableNestingLevel > 0) {
    FContent.WriteCommand("\\intbl");
    if (FTableNestingLevel > 1) FContent.WriteCommand("\\itap", FTableNestingLevel);
  }
  ExportParagraphFrame(AParagraph);
  ExportOwnParagraphProperties(AParagraph);
  ExportInheritedParagraphLayout(AParagraph);
  ExportTabs(*AParagraph.GetTabs());
}

void TdxRtfExporter::RestoreParagraphAfterFieldGroup(const TdxTextRunBase& ARun) {
  auto* paragraph = static_cast<TdxParagraph*>(ARun.Paragraph());
  if (FFieldStartParagraphs.empty() || FFieldStartParagraphs.back() == paragraph->Index()) return;
  ExportParagraphStart(*paragraph);
}

bool TdxRtfExporter::ListsAsPlainText() const {
  return FOptions->ListExportFormat() == TdxRtfNumberingListExportFormat::PlainTextFormat;
}

int32_t TdxRtfExporter::ExportParagraph(TdxParagraph& AParagraph) {
  const bool main = &PieceTable() == DocumentModel()->MainPieceTable();
  ExportParagraphStart(AParagraph);
  if (ListsAsPlainText() && AParagraph.IsInList()) {
    // The number as the document shows it, with the level's separator, in the paragraph's text;
    // the counters advance for every numbered paragraph in document order.
    const TdxNumberingListCounters counters = GetNumberingListCounters(AParagraph);
    if (!counters.empty())
      FContent.WriteText(AParagraph.GetNumberingListText(counters) + AParagraph.GetListLevelSeparator());
  }
  const int32_t result = TdxDocumentModelExporter::ExportParagraph(AParagraph);
  auto* mark = static_cast<TdxTextRunBase*>(PieceTable().Runs()->GetItem(AParagraph.LastRunIndex()));
  const TdxCharacterFormattingInfo& markFormatting = mark->MergedCharacterFormatting();
  ExportCharacterPropertiesCore(markFormatting, mark);
  if (!RtfIsNoColor(markFormatting.ForeColor()))
    FContent.WriteCommand(
        "\\cf", FHelper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(markFormatting.ForeColor())));
  // A cell's paragraph is ended by the table writer.
  if (FTableNestingLevel > 0) return result;
  // A note's last paragraph ends with the note's group: a mark there is one more, empty,
  // paragraph for other readers.
  const bool lastOfText = AParagraph.Index() + 1 == PieceTable().Paragraphs()->Count();
  if (lastOfText && PieceTable().ContentType() != nullptr && PieceTable().ContentType()->IsNote())
    return result;
  // Only the main text's last paragraph may go without its mark.
  const bool last = main && lastOfText;
  if (dynamic_cast<const TdxSectionRun*>(mark) != nullptr && !last)
    FContent.WriteCommand("\\sect");
  else if (!last || FOptions->ExportFinalParagraphMark() == TdxExportFinalParagraphMark::Always ||
           (FOptions->ExportFinalParagraphMark() == TdxExportFinalParagraphMark::SelectedOnly &&
            !LastParagraphRunNotSelected()))
    FContent.WriteCommand("\\par");
  return result;
}

void TdxRtfExporter::IndexFields() {
  FFieldsByCodeStart.clear();
  const auto& fields = PieceTable().Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TdxField* field = fields[i];
    FFieldsByCodeStart.emplace(field->Code().Start(), field);
  }
}

void TdxRtfExporter::ExportDocument() {
  IndexFields();
  TdxDocumentModelExporter::ExportDocument();
}

void TdxRtfExporter::ExportPieceTableContent() {
  IndexFields();
  TdxDocumentModelExporter::ExportPieceTableContent();
}

void TdxRtfExporter::ExportNestedPieceTable(TdxPieceTable& APieceTable) {
  const int32_t savedNestingLevel = std::exchange(FTableNestingLevel, 0);
  auto savedFields = std::move(FFieldsByCodeStart);
  auto savedFieldStarts = std::move(FFieldStartParagraphs);
  FFieldStartParagraphs.clear();
  platform::TryFinally([&] { PerformExportPieceTable(APieceTable, [this] { ExportPieceTableContent(); }); },
                       [&] {
                         FFieldsByCodeStart = std::move(savedFields);
                         FFieldStartParagraphs = std::move(savedFieldStarts);
                         FTableNestingLevel = savedNestingLevel;
                       });
}

void TdxRtfExporter::WriteBoundary(const char* AKeyword, const String& AValue) {
  FContent.OpenGroup();
  FContent.WriteCommand(AKeyword);
  FContent.WriteText(AValue);
  FContent.CloseGroup();
}

void TdxRtfExporter::ExportBookmarkStart(TdxBookmark& ABookmark) {
  WriteBoundary("\\*\\bkmkstart", ABookmark.Name());
}

void TdxRtfExporter::ExportBookmarkEnd(TdxBookmark& ABookmark) {
  WriteBoundary("\\*\\bkmkend", ABookmark.Name());
}

void TdxRtfExporter::ExportRangePermissionStart(TdxRangePermission& APermission) {
  auto found = FPermissionIndexes.find(&APermission);
  const String value = GetPermissionValue(APermission, found != FPermissionIndexes.end() ? found->second : 0);
  if (!value.empty()) WriteBoundary("\\*\\protstart", value);
}

void TdxRtfExporter::ExportRangePermissionEnd(TdxRangePermission& APermission) {
  auto found = FPermissionIndexes.find(&APermission);
  const String value = GetPermissionValue(APermission, found != FPermissionIndexes.end() ? found->second : 0);
  if (!value.empty()) WriteBoundary("\\*\\protend", value);
}

String TdxRtfExporter::GetPermissionValue(const TdxRangePermission& APermission, int32_t AIndex) const {
  const int32_t user = FHelper.GetUserIndex(APermission);
  if (user == 0) return String();
  auto littleEndian = [](int32_t AValue) {
    static const char16_t Hex[] = u"0123456789ABCDEF";
    const auto value = static_cast<uint32_t>(AValue) & 0xFFFF;
    const uint32_t bytes[2] = {value & 0xFF, value >> 8};
    String result;
    for (uint32_t byte : bytes) {
      result.push_back(Hex[byte >> 4]);
      result.push_back(Hex[byte & 0xF]);
    }
    return result;
  };
  return littleEndian(user) + u"0100" + littleEndian(AIndex) + u"0000";
}

void TdxRtfExporter::ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
  FContent.OpenGroup();
  FContent.WriteCommand("\\field");
  auto field = FFieldsByCodeStart.find(ARun.GetRunIndex());
  // No option of the document updates fields on paste, so a shown code is kept when asked.
  if (KeepFieldCodeViewState() && field != FFieldsByCodeStart.end() && field->second->IsCodeView())
    FContent.WriteCommand("\\dxfldcodeview");
  if (field != FFieldsByCodeStart.end() && field->second->Locked()) FContent.WriteCommand("\\fldlock");
  FContent.OpenGroup();
  FContent.WriteCommand("\\*\\fldinst");
  FFieldStartParagraphs.push_back(ARun.Paragraph()->Index());
}

// A reader gives the code end mark the formatting of the instruction group where it closes, and
// the result end mark that of the field group: each group ends with its mark's size, which every
// run inside writes anew, so that the size reaches the mark and nothing else.
void TdxRtfExporter::ExportFieldMarkSize(TdxTextRunBase& ARun) {
  const int32_t size = ARun.MergedCharacterFormatting().DoubleFontSize();
  if (size != 24) FContent.WriteCommand("\\fs", size);
}

void TdxRtfExporter::ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeEndRun(ARun);
  ExportFieldMarkSize(ARun);
  FContent.CloseGroup();
  RestoreParagraphAfterFieldGroup(ARun);
  FContent.OpenGroup();
  FContent.WriteCommand("\\fldrslt");
}

void TdxRtfExporter::ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) {
  FContent.CloseGroup();
  ExportFieldMarkSize(ARun);
  FContent.CloseGroup();
  RestoreParagraphAfterFieldGroup(ARun);
  if (!FFieldStartParagraphs.empty()) FFieldStartParagraphs.pop_back();
}

void TdxRtfExporter::ExportFootNoteRun(TdxFootNoteRun& ARun) {
  TdxDocumentModelExporter::ExportFootNoteRun(ARun);
  TdxRtfNoteExporter(*this).ExportNoteRun(ARun);
}

void TdxRtfExporter::ExportEndNoteRun(TdxEndNoteRun& ARun) {
  TdxDocumentModelExporter::ExportEndNoteRun(ARun);
  TdxRtfNoteExporter(*this).ExportNoteRun(ARun);
}

void TdxRtfExporter::ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) {
  TdxRtfShapeExporter(*this).ExportFloatingObjectAnchorRun(ARun);
}

void TdxRtfExporter::ExportInlinePictureRun(TdxInlinePictureRun& ARun) {
  ARun.EnsurePictureLoaded(TdxInlinePictureRun::ExportLoadTimeOut);
  FContent.OpenGroup();
  ExportCharacterProperties(ARun.MergedCharacterFormatting());
  const TdxOfficeImageFormat format = ARun.Image()->RawFormat();
  if (format == TdxOfficeImageFormat::Wmf) {
    ExportPicture(ARun, format);
  } else {
    FContent.OpenGroup();
    FContent.WriteCommand("\\*\\shppict");
    ExportPicture(ARun, format);
    FContent.CloseGroup();
  }
  FContent.CloseGroup();
}

void TdxRtfExporter::ExportPicture(TdxInlinePictureRun& ARun, TdxOfficeImageFormat AFormat) {
  ExportPicture(*ARun.Image(), ARun.OriginalSize(), ARun.ScaleX(), ARun.ScaleY(), AFormat);
}

void TdxRtfExporter::ExportPicture(const TdxOfficeImageReference& AImage, const TSize& AOriginalSize,
                                   double AScaleX, double AScaleY, TdxOfficeImageFormat AFormat) {
  const TdxOfficeImageReference& image = AImage;
  if (!image.IsExportSupported(AFormat)) return;
  const char* keyword = "\\pngblip";
  TdxOfficeImageFormat dataFormat = TdxOfficeImageFormat::Png;
  if (AFormat == TdxOfficeImageFormat::Emf || AFormat == TdxOfficeImageFormat::Wmf) {
    keyword = AFormat == TdxOfficeImageFormat::Emf ? "\\emfblip" : "\\wmetafile8";
    dataFormat = AFormat;
  } else if (AFormat == TdxOfficeImageFormat::Jpeg) {
    keyword = "\\jpegblip";
    dataFormat = AFormat;
  }
  // Metafiles are written at the size the run keeps for them, bitmaps at their own size.
  TSize size, desired;
  if (image.IsMetafile()) {
    size = FUnitConverter->ModelUnitsToHundredthsOfMillimeter(AOriginalSize);
    desired = {Twips(AOriginalSize.cx), Twips(AOriginalSize.cy)};
  } else {
    size = image.SizeInHundredthsOfMillimeter();
    desired = image.SizeInTwips();
  }
  const std::vector<uint8_t> bytes = image.GetImageBytes(dataFormat);
  int64_t width = size.cx, height = size.cy, goalWidth = desired.cx, goalHeight = desired.cy;
  double scaleX = AScaleX, scaleY = AScaleY;
  // Readers take goal sizes as 16-bit values: a larger picture is written at half its size and
  // twice its scale until it fits.
  while (goalWidth > 32767 || goalHeight > 32767) {
    goalWidth /= 2;
    goalHeight /= 2;
    width /= 2;
    height /= 2;
    scaleX *= 2;
    scaleY *= 2;
  }
  const auto atLeastOne = [](int64_t AValue) {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, 1, INT32_MAX));
  };
  const auto scale = [](double AValue) {
    const int64_t rounded = platform::RoundHalfEven(AValue);
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, 1, INT32_MAX));
  };
  FContent.OpenGroup();
  platform::TryFinally(
      [&] {
        FContent.WriteCommand("\\pict");
        FContent.WriteCommand(keyword);
        FContent.WriteCommand("\\picw", atLeastOne(width));
        FContent.WriteCommand("\\pich", atLeastOne(height));
        FContent.WriteCommand("\\picwgoal", atLeastOne(goalWidth));
        FContent.WriteCommand("\\pichgoal", atLeastOne(goalHeight));
        FContent.WriteCommand("\\picscalex", scale(scaleX));
        FContent.WriteCommand("\\picscaley", scale(scaleY));
        const String uri = image.Uri();
        if (!uri.empty()) {
          FContent.OpenGroup();
          FContent.WriteCommand("\\*\\dximageuri");
          FContent.WriteText(uri);
          FContent.CloseGroup();
        }
        FContent.WriteByteArrayAsHex(bytes);
      },
      [&] { FContent.CloseGroup(); });
}

void TdxRtfExporter::ExportTextRun(TdxTextRun& ARun) {
  FContent.OpenGroup();
  if (FStyles)
    if (const int32_t style = FStyles->CharacterStyleNumber(ARun.CharacterStyleIndex()); style >= 0)
      FContent.WriteCommand("\\cs", style);
  ExportCharacterProperties(ARun.MergedCharacterFormatting(), false, &ARun);
  FContent.WriteText(PieceTable().GetRunText(ARun.GetRunIndex()));
  FContent.CloseGroup();
}

void TdxRtfExporter::ExportSeparatorTextRun(TdxSeparatorTextRun& ARun) { ExportTextRun(ARun); }

void TdxRtfExporter::ExportCharacterPropertiesCore(const TdxCharacterFormattingInfo& AInfo,
                                                   const TdxTextRunBase* ARun) {
  if (AInfo.NoProof()) FContent.WriteCommand("\\noproof");
  if (ARun != nullptr) {
    ExportOwnSwitches(AInfo, *ARun);
  } else {
    if (AInfo.AllCaps()) FContent.WriteCommand("\\caps");
    if (AInfo.Hidden()) FContent.WriteCommand("\\v");
    if (AInfo.FontBold()) FContent.WriteCommand("\\b");
    if (AInfo.FontItalic()) FContent.WriteCommand("\\i");
    WriteStrikeout(FContent, AInfo.FontStrikeoutType(), false);
    WriteScript(FContent, AInfo.Script(), false);
    WriteUnderline(FContent, AInfo, false);
  }
  const int32_t font = FHelper.GetFontNameIndex(AInfo.SharedFontName());
  if (font != FHelper.DefaultFontIndex()) FContent.WriteCommand("\\f", font);
  if (AInfo.DoubleFontSize() != 24) FContent.WriteCommand("\\fs", AInfo.DoubleFontSize());
}

void TdxRtfExporter::ExportOwnSwitches(const TdxCharacterFormattingInfo& AInfo, const TdxTextRunBase& ARun) {
  using TOption = TdxRichEditUsedCharacterFormattingOption;
  const TdxCharacterFormattingOptions own = ARun.OwnCharacterFormatting().Options();
  // What the run's styles give, merged only for a run that turns a property off.
  std::optional<TdxMergedCharacterProperties> styles;
  const auto inherited = [&]() -> const TdxCharacterFormattingInfo& {
    if (!styles) {
      styles.emplace();
      if (const TdxCharacterStyle* style = ARun.CharacterStyle())
        styles->Merge(*style->GetMergedCharacterProperties());
      if (const TdxSimpleParagraph* paragraph = ARun.SimpleParagraph())
        styles->Merge(*paragraph->GetMergedCharacterProperties());
    }
    return styles->Info();
  };
  // The value of an own property is the run's effective one.
  const auto flag = [&](TOption AOption, bool AOn, bool (TdxCharacterFormattingInfo::*AInherited)() const,
                        const char* AOnKeyword, const char* AOffKeyword) {
    if (!own.GetValue(AOption)) return;
    if (AOn)
      FContent.WriteCommand(AOnKeyword);
    else if ((inherited().*AInherited)())
      FContent.WriteCommand(AOffKeyword);
  };
  flag(TOption::UseAllCaps, AInfo.AllCaps(), &TdxCharacterFormattingInfo::AllCaps, "\\caps", "\\caps0");
  flag(TOption::UseHidden, AInfo.Hidden(), &TdxCharacterFormattingInfo::Hidden, "\\v", "\\v0");
  flag(TOption::UseFontBold, AInfo.FontBold(), &TdxCharacterFormattingInfo::FontBold, "\\b", "\\b0");
  flag(TOption::UseFontItalic, AInfo.FontItalic(), &TdxCharacterFormattingInfo::FontItalic, "\\i", "\\i0");
  if (own.GetValue(TOption::UseFontStrikeoutType))
    WriteStrikeout(FContent, AInfo.FontStrikeoutType(),
                   AInfo.FontStrikeoutType() == TdxRichEditStrikeoutType::None &&
                       inherited().FontStrikeoutType() != TdxRichEditStrikeoutType::None);
  if (own.GetValue(TOption::UseScript))
    WriteScript(FContent, AInfo.Script(),
                AInfo.Script() == TdxCharacterFormattingScript::Normal &&
                    inherited().Script() != TdxCharacterFormattingScript::Normal);
  if (own.GetValue(TOption::UseFontUnderlineType))
    WriteUnderline(FContent, AInfo,
                   AInfo.FontUnderlineType() == TdxRichEditUnderlineType::None &&
                       inherited().FontUnderlineType() != TdxRichEditUnderlineType::None);
}

void TdxRtfExporter::ExportCharacterProperties(const TdxCharacterFormattingInfo& AInfo, bool ANoAutoForeColor,
                                               const TdxTextRunBase* ARun) {
  ExportCharacterPropertiesCore(AInfo, ARun);
  const TdxAlphaColor fore = AInfo.ForeColor() == 0x00FFFFFF ? 0 : AInfo.ForeColor();
  const int32_t foreIndex =
      fore == 0 ? 0 : FHelper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(fore));
  if (foreIndex != 0 || !ANoAutoForeColor) FContent.WriteCommand("\\cf", foreIndex);
  if (!RtfIsNoColor(AInfo.BackColor())) {
    const int32_t index = FHelper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(AInfo.BackColor()));
    const TdxRtfRunBackColorExportMode mode = FOptions->Compatibility().BackColorExportMode();
    if (mode != TdxRtfRunBackColorExportMode::Chcbpat) FContent.WriteCommand("\\highlight", index);
    if (mode != TdxRtfRunBackColorExportMode::Highlight) FContent.WriteCommand("\\chcbpat", index);
  }
  if (!RtfIsNoColor(AInfo.UnderlineColor()))
    FContent.WriteCommand(
        "\\ulc", FHelper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(AInfo.UnderlineColor())));
}

void TdxRtfExporter::ExportParagraphProperties(const TdxParagraphFormattingInfo& AInfo,
                                               bool ALeaveOutLeftAlignment) {
  const std::pair<const char*, const TdxBorderInfo*> borders[] = {{"\\brdrt", &AInfo.TopBorder()},
                                                                  {"\\brdrl", &AInfo.LeftBorder()},
                                                                  {"\\brdrb", &AInfo.BottomBorder()},
                                                                  {"\\brdrr", &AInfo.RightBorder()}};
  for (const auto& [keyword, border] : borders) {
    if (border->Style() == TdxBorderLineStyle::None) continue;
    FContent.WriteCommand(keyword);
    WriteBorder(*border);
  }
  switch (AInfo.Alignment()) {
    case TdxRichEditParagraphAlignment::Left:
      if (!ALeaveOutLeftAlignment) FContent.WriteCommand("\\ql");
      break;
    case TdxRichEditParagraphAlignment::Right:
      FContent.WriteCommand("\\qr");
      break;
    case TdxRichEditParagraphAlignment::Center:
      FContent.WriteCommand("\\qc");
      break;
    case TdxRichEditParagraphAlignment::Justify:
      FContent.WriteCommand("\\qj");
      break;
  }
  const int32_t firstLine = Twips(AInfo.FirstLineIndent());
  if (AInfo.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Indented && firstLine != 0)
    FContent.WriteCommand("\\fi", firstLine);
  if (AInfo.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging && firstLine != 0)
    FContent.WriteCommand("\\fi", -firstLine);
  if (AInfo.LeftIndent() != 0) {
    FContent.WriteCommand("\\li", Twips(AInfo.LeftIndent()));
    FContent.WriteCommand("\\lin", Twips(AInfo.LeftIndent()));
  }
  if (AInfo.RightIndent() != 0) {
    FContent.WriteCommand("\\ri", Twips(AInfo.RightIndent()));
    FContent.WriteCommand("\\rin", Twips(AInfo.RightIndent()));
  }
  if (AInfo.SuppressHyphenation()) FContent.WriteCommand("\\hyphpar0");
  if (AInfo.SuppressLineNumbers()) FContent.WriteCommand("\\noline");
  if (AInfo.ContextualSpacing()) FContent.WriteCommand("\\contextualspace");
  if (AInfo.PageBreakBefore()) FContent.WriteCommand("\\pagebb1");
  if (AInfo.BeforeAutoSpacing()) FContent.WriteCommand("\\sbauto1");
  if (AInfo.AfterAutoSpacing()) FContent.WriteCommand("\\saauto1");
  if (AInfo.KeepWithNext()) FContent.WriteCommand("\\keepn1");
  if (AInfo.KeepLinesTogether()) FContent.WriteCommand("\\keep1");
  if (!AInfo.WidowOrphanControl()) FContent.WriteCommand("\\nowidctlpar");
  if (AInfo.OutlineLevel() >= 1 && AInfo.OutlineLevel() <= 9)
    FContent.WriteCommand("\\outlinelevel", AInfo.OutlineLevel() - 1);
  if (!RtfIsNoColor(AInfo.BackColor()))
    FContent.WriteCommand("\\cbpat", FHelper.GetColorIndex(AInfo.BackColor()));
  ExportLineSpacing(AInfo.LineSpacingType(), AInfo.LineSpacing(), false);
  if (AInfo.SpacingBefore() != 0) FContent.WriteCommand("\\sb", Twips(AInfo.SpacingBefore()));
  if (AInfo.SpacingAfter() != 0) FContent.WriteCommand("\\sa", Twips(AInfo.SpacingAfter()));
}

void TdxRtfExporter::ExportLineSpacing(TdxRichEditParagraphLineSpacing AType, float ASpacing,
                                       bool AWriteSingle) {
  using Spacing = TdxRichEditParagraphLineSpacing;
  const int32_t spacing = TruncToInt32(ASpacing);
  switch (AType) {
    case Spacing::Single:
      if (AWriteSingle) FContent.WriteCommand("\\sl", 0);
      break;
    case Spacing::Sesquialteral:
      FContent.WriteCommand("\\sl", 360);
      FContent.WriteCommand("\\slmult", 1);
      break;
    case Spacing::Double:
      FContent.WriteCommand("\\sl", 480);
      FContent.WriteCommand("\\slmult", 1);
      break;
    case Spacing::Multiple:
      FContent.WriteCommand("\\sl", TruncToInt32(ASpacing * 240.0f));
      FContent.WriteCommand("\\slmult", 1);
      break;
    case Spacing::Exactly:
      FContent.WriteCommand("\\sl", -Twips(spacing));
      FContent.WriteCommand("\\slmult", 0);
      break;
    case Spacing::AtLeast:
      FContent.WriteCommand("\\sl", Twips(spacing));
      FContent.WriteCommand("\\slmult", 0);
      break;
  }
}

void TdxRtfExporter::ExportOwnParagraphProperties(const TdxSimpleParagraph& AParagraph) {
  using TOption = TdxRichEditUsedParagraphFormattingOption;
  const TdxParagraphFormattingBase& own = AParagraph.ParagraphProperties()->Info();
  const TdxParagraphFormattingOptions& use = own.Options();
  if ((use.Value() & TdxParagraphFormattingOptions::MaskAll) == 0) return;
  // What the paragraph inherits, merged only for a paragraph that takes something away.
  std::unique_ptr<TdxMergedParagraphProperties> parent;
  const auto inherited = [&]() -> const TdxParagraphFormattingInfo& {
    if (!parent) parent = AParagraph.GetParentMergedParagraphProperties();
    return parent->Info();
  };
  const auto flag = [&](TOption AOption, bool AOn, bool (TdxParagraphFormattingInfo::*AInherited)() const,
                        const char* AOnKeyword, const char* AOffKeyword) {
    if (!use.GetValue(AOption)) return;
    if (AOn)
      FContent.WriteCommand(AOnKeyword);
    else if ((inherited().*AInherited)())
      FContent.WriteCommand(AOffKeyword);
  };
  const struct {
    TOption Option;
    const char* Keyword;
    const TdxBorderInfo& (TdxParagraphFormattingInfo::*Inherited)() const;
    const TdxBorderInfo& Border;
  } borders[] = {
      {TOption::UseTopBorder, "\\brdrt", &TdxParagraphFormattingInfo::TopBorder, own.TopBorder()},
      {TOption::UseLeftBorder, "\\brdrl", &TdxParagraphFormattingInfo::LeftBorder, own.LeftBorder()},
      {TOption::UseBottomBorder, "\\brdrb", &TdxParagraphFormattingInfo::BottomBorder, own.BottomBorder()},
      {TOption::UseRightBorder, "\\brdrr", &TdxParagraphFormattingInfo::RightBorder, own.RightBorder()}};
  for (const auto& side : borders) {
    if (!use.GetValue(side.Option)) continue;
    if (side.Border.Style() != TdxBorderLineStyle::None) {
      FContent.WriteCommand(side.Keyword);
      WriteBorder(side.Border);
    } else if ((inherited().*side.Inherited)().Style() != TdxBorderLineStyle::None) {
      FContent.WriteCommand(side.Keyword);
      FContent.WriteCommand("\\brdrnone");
    }
  }
  if (use.GetValue(TOption::UseAlignment)) {
    static const char* const keywords[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    const auto alignment = static_cast<size_t>(own.Alignment());
    FContent.WriteCommand(keywords[alignment < std::size(keywords) ? alignment : 0]);
  }
  if (use.GetValue(TOption::UseFirstLineIndent)) {
    const int32_t firstLine = Twips(own.FirstLineIndent());
    switch (own.FirstLineIndentType()) {
      case TdxRichEditParagraphFirstLineIndent::None:
        FContent.WriteCommand("\\fi", 0);
        break;
      case TdxRichEditParagraphFirstLineIndent::Indented:
        FContent.WriteCommand("\\fi", firstLine);
        break;
      case TdxRichEditParagraphFirstLineIndent::Hanging:
        FContent.WriteCommand("\\fi", -firstLine);
        break;
    }
  }
  if (use.GetValue(TOption::UseLeftIndent)) {
    FContent.WriteCommand("\\li", Twips(own.LeftIndent()));
    FContent.WriteCommand("\\lin", Twips(own.LeftIndent()));
  }
  if (use.GetValue(TOption::UseRightIndent)) {
    FContent.WriteCommand("\\ri", Twips(own.RightIndent()));
    FContent.WriteCommand("\\rin", Twips(own.RightIndent()));
  }
  using I = TdxParagraphFormattingInfo;
  flag(TOption::UseSuppressHyphenation, own.SuppressHyphenation(), &I::SuppressHyphenation, "\\hyphpar0",
       "\\hyphpar");
  flag(TOption::UseSuppressLineNumbers, own.SuppressLineNumbers(), &I::SuppressLineNumbers, "\\noline",
       "\\noline0");
  flag(TOption::UseContextualSpacing, own.ContextualSpacing(), &I::ContextualSpacing, "\\contextualspace",
       "\\contextualspace0");
  flag(TOption::UsePageBreakBefore, own.PageBreakBefore(), &I::PageBreakBefore, "\\pagebb1", "\\pagebb0");
  flag(TOption::UseBeforeAutoSpacing, own.BeforeAutoSpacing(), &I::BeforeAutoSpacing, "\\sbauto1",
       "\\sbauto0");
  flag(TOption::UseAfterAutoSpacing, own.AfterAutoSpacing(), &I::AfterAutoSpacing, "\\saauto1", "\\saauto0");
  flag(TOption::UseKeepWithNext, own.KeepWithNext(), &I::KeepWithNext, "\\keepn1", "\\keepn0");
  flag(TOption::UseKeepLinesTogether, own.KeepLinesTogether(), &I::KeepLinesTogether, "\\keep1", "\\keep0");
  // Both forms are plain RTF, and either may differ from what a reader starts a paragraph with.
  if (use.GetValue(TOption::UseWidowOrphanControl))
    FContent.WriteCommand(own.WidowOrphanControl() ? "\\widctlpar" : "\\nowidctlpar");
  if (use.GetValue(TOption::UseOutlineLevel)) {
    const int32_t level = own.OutlineLevel();
    // Level 9 is body text; it is said only against a heading level the paragraph would inherit.
    if (level >= 1 && level <= 9)
      FContent.WriteCommand("\\outlinelevel", level - 1);
    else if (level == 0 && inherited().OutlineLevel() != 0)
      FContent.WriteCommand("\\outlinelevel", 9);
  }
  if (use.GetValue(TOption::UseBackColor)) {
    if (!RtfIsNoColor(own.BackColor()))
      FContent.WriteCommand("\\cbpat", FHelper.GetColorIndex(own.BackColor()));
    else if (!RtfIsNoColor(inherited().BackColor()))
      FContent.WriteCommand("\\cbpat", 0);
  }
  if (use.GetValue(TOption::UseLineSpacing))
    ExportLineSpacing(own.LineSpacingType(), own.LineSpacing(), true);
  if (use.GetValue(TOption::UseSpacingBefore)) FContent.WriteCommand("\\sb", Twips(own.SpacingBefore()));
  if (use.GetValue(TOption::UseSpacingAfter)) FContent.WriteCommand("\\sa", Twips(own.SpacingAfter()));
}

void TdxRtfExporter::ExportInheritedParagraphLayout(TdxSimpleParagraph& AParagraph) {
  using TOption = TdxRichEditUsedParagraphFormattingOption;
  const TdxParagraphFormattingOptions& own = AParagraph.ParagraphProperties()->Info().Options();
  const TdxParagraphFormattingInfo& shown = AParagraph.MergedParagraphFormatting();
  if (!own.GetValue(TOption::UseFirstLineIndent) && shown.FirstLineIndent() != 0) {
    if (shown.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Indented)
      FContent.WriteCommand("\\fi", Twips(shown.FirstLineIndent()));
    else if (shown.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging)
      FContent.WriteCommand("\\fi", -Twips(shown.FirstLineIndent()));
  }
  if (!own.GetValue(TOption::UseLeftIndent) && shown.LeftIndent() != 0) {
    FContent.WriteCommand("\\li", Twips(shown.LeftIndent()));
    FContent.WriteCommand("\\lin", Twips(shown.LeftIndent()));
  }
  if (!own.GetValue(TOption::UseRightIndent) && shown.RightIndent() != 0) {
    FContent.WriteCommand("\\ri", Twips(shown.RightIndent()));
    FContent.WriteCommand("\\rin", Twips(shown.RightIndent()));
  }
  if (!own.GetValue(TOption::UseLineSpacing))
    ExportLineSpacing(shown.LineSpacingType(), shown.LineSpacing(), false);
  if (!own.GetValue(TOption::UseSpacingBefore) && shown.SpacingBefore() != 0)
    FContent.WriteCommand("\\sb", Twips(shown.SpacingBefore()));
  if (!own.GetValue(TOption::UseSpacingAfter) && shown.SpacingAfter() != 0)
    FContent.WriteCommand("\\sa", Twips(shown.SpacingAfter()));
  // "pard" leaves widow and orphan control off, whatever a style or the defaults say.
  if (!own.GetValue(TOption::UseWidowOrphanControl) && shown.WidowOrphanControl())
    FContent.WriteCommand("\\widctlpar");
}

void TdxRtfExporter::ExportParagraphFrame(const TdxSimpleParagraph& AParagraph) {
  const std::unique_ptr<TdxMergedFrameProperties> merged = AParagraph.GetMergedFrameProperties();
  if (!merged) return;
  using M = TdxParagraphFrameFormattingOptions::TMask;
  const TdxParagraphFrameFormattingInfo& frame = merged->Info();
  const TdxParagraphFrameFormattingOptions& use = merged->Options();
  if (use.GetValue(M::UseVerticalPositionType)) {
    using V = TdxParagraphFrameVerticalPositionType;
    const V type = frame.VerticalPositionType();
    FContent.WriteCommand(type == V::Page ? "\\pvpg" : type == V::Paragraph ? "\\pvpara" : "\\pvmrg");
  }
  if (use.GetValue(M::UseHorizontalPositionType)) {
    using H = TdxParagraphFrameHorizontalPositionType;
    const H type = frame.HorizontalPositionType();
    FContent.WriteCommand(type == H::Page ? "\\phpg" : type == H::Column ? "\\phcol" : "\\phmrg");
  }
  // A frame left of or above its anchor has keywords of its own for the negative distance.
  if (use.GetValue(M::UseX)) FContent.WriteCommand(frame.X() < 0 ? "\\posnegx" : "\\posx", Twips(frame.X()));
  if (use.GetValue(M::UseY)) FContent.WriteCommand(frame.Y() < 0 ? "\\posnegy" : "\\posy", Twips(frame.Y()));
  if (use.GetValue(M::UseHeight) || use.GetValue(M::UseHorizontalRule)) {
    // The sign of the height is its rule: negative exact, positive at least, 0 automatic.
    const int32_t height = Twips(frame.Height());
    switch (frame.HorizontalRule()) {
      case TdxParagraphFrameHorizontalRule::Exact:
        FContent.WriteCommand("\\absh", -height);
        break;
      case TdxParagraphFrameHorizontalRule::AtLeast:
        FContent.WriteCommand("\\absh", height);
        break;
      default:
        FContent.WriteCommand("\\absh", 0);
        break;
    }
  }
  if (use.GetValue(M::UseWidth)) FContent.WriteCommand("\\absw", Twips(frame.Width()));
  if (use.GetValue(M::UseTextWrapType)) {
    using W = TdxParagraphFrameTextWrapType;
    switch (frame.TextWrapType()) {
      case W::Around:
        FContent.WriteCommand("\\wraparound");
        break;
      case W::None:
        FContent.WriteCommand("\\overlay");
        break;
      case W::NotBeside:
        FContent.WriteCommand("\\nowrap");
        break;
      case W::Through:
        FContent.WriteCommand("\\wrapthrough");
        break;
      case W::Tight:
        FContent.WriteCommand("\\wraptight");
        break;
      default:
        FContent.WriteCommand("\\wrapdefault");
        break;
    }
  }
}

void TdxRtfExporter::ExportTabs(const TdxTabFormattingInfo& ATabs) {
  using A = TdxRichEditTabAlignmentType;
  using L = TdxRichEditTabLeaderType;
  for (const TdxTabInfo& tab : ATabs.List()) {
    if (tab.Deleted()) continue;
    switch (tab.Alignment()) {
      case A::Center:
        FContent.WriteCommand("\\tqc");
        break;
      case A::Right:
        FContent.WriteCommand("\\tqr");
        break;
      case A::Decimal:
        FContent.WriteCommand("\\tqdec");
        break;
      default:
        break;
    }
    switch (tab.Leader()) {
      case L::Dots:
        FContent.WriteCommand("\\tldot");
        break;
      case L::MiddleDots:
        FContent.WriteCommand("\\tlmdot");
        break;
      case L::Hyphens:
        FContent.WriteCommand("\\tlhyph");
        break;
      case L::Underline:
        FContent.WriteCommand("\\tlul");
        break;
      case L::ThickLine:
        FContent.WriteCommand("\\tlth");
        break;
      case L::EqualSign:
        FContent.WriteCommand("\\tleq");
        break;
      default:
        break;
    }
    FContent.WriteCommand("\\tx", Twips(tab.Position()));
  }
}

void TdxRtfExporter::WriteBorder(const TdxBorderInfo& ABorder) {
  if (const char* keyword = BorderStyleKeyword(ABorder.Style())) FContent.WriteCommand(keyword);
  if (ABorder.Style() == TdxBorderLineStyle::Nil) return;
  const TdxBorderInfo defaults;
  if (ABorder.Width() != defaults.Width()) {
    const int32_t width = Twips(ABorder.Width());
    if (width < 256) {
      FContent.WriteCommand("\\brdrw", width);
    } else if (ABorder.Style() == TdxBorderLineStyle::Single) {
      FContent.WriteCommand("\\brdrw", std::min(width / 2, 255));
      FContent.WriteCommand("\\brdrth");
    } else {
      // "brdrth" makes a reader's border single: a wide border of another style keeps its style
      // and gets the widest width the keyword holds.
      FContent.WriteCommand("\\brdrw", 255);
    }
  }
  if (ABorder.Offset() != defaults.Offset()) FContent.WriteCommand("\\brsp", Twips(ABorder.Offset()));
  if (ABorder.Color() != defaults.Color() && ABorder.Color() != 0)
    FContent.WriteCommand("\\brdrcf", FHelper.GetColorIndex(ABorder.Color()));
  if (ABorder.Frame() != defaults.Frame()) FContent.WriteCommand("\\brdrframe");
  if (ABorder.Shadow() != defaults.Shadow()) FContent.WriteCommand("\\brdrsh");
}

void SaveDocumentRtfContent(TdxDocumentModel& ADocumentModel, platform::Stream& AStream,
                            TdxRtfDocumentExporterOptions* AOptions) {
  TdxRtfExporter exporter(&ADocumentModel, AOptions);
  // Written only once the whole text is ready: a failure leaves the stream untouched.
  const std::string bytes = exporter.ExportToBytes();
  AStream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

bool RtfIsNoColor(TdxAlphaColor AColor) { return AColor == 0 || AColor == 0x00FFFFFF; }
