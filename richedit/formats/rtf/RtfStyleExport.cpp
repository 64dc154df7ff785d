#include "richedit/formats/rtf/RtfStyleExport.h"

#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "richedit/formats/rtf/RtfBuilder.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfListTable.h"
#include "richedit/formats/rtf/RtfTableExport.h"
#include "richedit/formats/rtf/RtfTableKeywords.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UnitConverter.h"

namespace rtf_style_export {

constexpr char HexDigits[] = "0123456789abcdef";

std::string HexByte(uint32_t AValue) {
  std::string result = "\\'";
  result.push_back(HexDigits[(AValue >> 4) & 0xF]);
  result.push_back(HexDigits[AValue & 0xF]);
  return result;
}

// Parents first: the styles without a parent in collection order, then breadth first the
// children of each style taken, in collection order. Styles on a parent cycle are left out;
// when none can be ordered, the collection order is kept.
std::vector<TdxParagraphStyle*> SortParagraphStyles(const TdxParagraphStyleCollection& AStyles) {
  std::vector<TdxParagraphStyle*> all;
  for (int32_t i = 0; i < AStyles.Count(); ++i) all.push_back(AStyles.GetItem(i));
  std::set<const TdxParagraphStyle*> members(all.begin(), all.end());
  std::map<const TdxParagraphStyle*, std::vector<TdxParagraphStyle*>> children;
  std::deque<TdxParagraphStyle*> queue;
  for (TdxParagraphStyle* style : all) {
    if (style->Parent() == nullptr || !members.contains(style->Parent()))
      queue.push_back(style);
    else
      children[style->Parent()].push_back(style);
  }
  std::vector<TdxParagraphStyle*> result;
  while (!queue.empty()) {
    TdxParagraphStyle* style = queue.front();
    queue.pop_front();
    result.push_back(style);
    auto found = children.find(style);
    if (found != children.end()) queue.insert(queue.end(), found->second.begin(), found->second.end());
  }
  return result.empty() ? all : result;
}

const char* ConditionKeyword(TdxRichEditConditionalTableStyleFormattingType AType) {
  using C = TdxRichEditConditionalTableStyleFormattingType;
  switch (AType) {
    case C::FirstRow:
      return "\\tscfirstrow";
    case C::LastRow:
      return "\\tsclastrow";
    case C::FirstColumn:
      return "\\tscfirstcol";
    case C::LastColumn:
      return "\\tsclastcol";
    case C::OddRowBanding:
      return "\\tscbandhorzodd";
    case C::EvenRowBanding:
      return "\\tscbandhorzeven";
    case C::OddColumnBanding:
      return "\\tscbandvertodd";
    case C::EvenColumnBanding:
      return "\\tscbandverteven";
    case C::TopLeftCell:
      return "\\tscnwcell";
    case C::TopRightCell:
      return "\\tscnecell";
    case C::BottomLeftCell:
      return "\\tscswcell";
    case C::BottomRightCell:
      return "\\tscsecell";
    case C::WholeTable:
      break;
  }
  return nullptr;
}

// A level of a numbering list that the override table writes: a level of its own, or one
// that restarts.
bool IsOverrideLevel(const TdxAbstractListLevel& ALevel) {
  return dynamic_cast<const TdxOverrideListLevel*>(&ALevel) != nullptr || ALevel.OverrideStart();
}

}  // namespace rtf_style_export

// --- level text -----------------------------------------------------------------------------

void TdxRtfStyleExporter::WriteLevelText(TdxRtfBuilder& ABuilder, const String& ADisplayFormat,
                                         int32_t ATemplateCode) {
  using namespace rtf_style_export;
  // Each entry is one character of the level text: a byte written as "\'hh", or a character.
  struct TPiece {
    bool Byte;
    Char Value;
  };
  std::vector<TPiece> text;
  std::string numbers;
  const size_t size = ADisplayFormat.size();
  for (size_t i = 0; i < size;) {
    const Char ch = ADisplayFormat[i];
    const bool doubled = i + 1 < size && ADisplayFormat[i + 1] == ch;
    if ((ch == u'%' || ch == u'{' || ch == u'}') && doubled) {
      text.push_back(TPiece{true, ch});
      i += 2;
      continue;
    }
    if (ch == u'%') {
      size_t end = i + 1;
      while (end < size && ADisplayFormat[end] >= u'0' && ADisplayFormat[end] <= u'9') ++end;
      const bool placeholder = end > i + 1 && end - i - 1 <= 2 && end < size &&
                               (ADisplayFormat[end] == u':' || ADisplayFormat[end] == u's');
      if (placeholder) {
        int32_t level = 0;
        for (size_t k = i + 1; k < end; ++k) level = level * 10 + (ADisplayFormat[k] - u'0');
        text.push_back(TPiece{true, static_cast<Char>(level)});
        numbers += HexByte(static_cast<uint32_t>(text.size()));
        i = end;
        if (ADisplayFormat[i] == u':') ++i;
        if (i < size) ++i;  // the "s"
        continue;
      }
      // A "%" that starts no placeholder is text, as it shows.
    }
    text.push_back(TPiece{ch == u'\\' || ch == u'{' || ch == u'}' || ch < 32, ch});
    ++i;
  }
  ABuilder.OpenGroup();
  ABuilder.WriteCommand("\\leveltext");
  if (ATemplateCode != 0) ABuilder.WriteCommand("\\leveltemplateid", ATemplateCode);
  ABuilder.WriteTextDirect(HexByte(static_cast<uint32_t>(std::min<size_t>(text.size(), 255))));
  for (const TPiece& piece : text) {
    if (piece.Byte)
      ABuilder.WriteTextDirect(HexByte(piece.Value));
    else
      ABuilder.WriteChar(piece.Value);
  }
  ABuilder.WriteTextDirect(";");
  ABuilder.CloseGroup();
  ABuilder.OpenGroup();
  ABuilder.WriteTextDirect("\\levelnumbers" + numbers + ";");
  ABuilder.CloseGroup();
}

// --- styles ---------------------------------------------------------------------------------

int32_t TdxRtfStyleExporter::NumberOf(const std::unordered_map<const TdxStyleBase*, int32_t>& AMap,
                                      const TdxStyleBase* AStyle) const {
  auto found = AMap.find(AStyle);
  return found == AMap.end() ? -1 : found->second;
}

void TdxRtfStyleExporter::WriteName(const String& AName) {
  TdxRtfBuilder& builder = FExporter.FContent;
  for (Char ch : AName) builder.WriteChar(ch);
  builder.WriteTextDirect(";");
}

void TdxRtfStyleExporter::WriteStyleCharacterProperties(const TdxStyleBase& AStyle) {
  std::unique_ptr<TdxMergedCharacterProperties> merged;
  if (auto* paragraph = dynamic_cast<const TdxParagraphStyle*>(&AStyle))
    merged = paragraph->GetMergedWithDefaultCharacterProperties();
  else if (auto* character = dynamic_cast<const TdxCharacterStyle*>(&AStyle))
    merged = character->GetMergedWithDefaultCharacterProperties();
  else if (auto* table = dynamic_cast<const TdxTableStyle*>(&AStyle))
    merged = table->GetMergedWithDefaultCharacterProperties(TdxConditionalRowType::Normal,
                                                            TdxConditionalColumnType::Normal);
  if (!merged) return;
  const TdxCharacterFormattingInfo& info = merged->Info();
  FExporter.ExportCharacterProperties(info, true);
  // A style names its font and size even where they are the defaults.
  if (FExporter.FHelper.GetFontNameIndex(info.SharedFontName()) == FExporter.FHelper.DefaultFontIndex())
    FExporter.FContent.WriteCommand("\\f", FExporter.FHelper.DefaultFontIndex());
  if (info.DoubleFontSize() == 24) FExporter.FContent.WriteCommand("\\fs", 24);
}

// Every paragraph writes the spacing, line spacing and indents it shows. A reader that keeps of a
// paragraph only what differs from its style, and shows an empty table cell without its style,
// showed such cells without their spacing while Normal repeated the defaults: Normal leaves out
// what equals them ("defpap" carries it) and says the rest, a value of none too.
void TdxRtfStyleExporter::WriteDefaultStyleParagraph(const TdxParagraphFormattingInfo& AStyle) {
  const TdxParagraphFormattingInfo& defaults =
      *FExporter.DocumentModel()->DefaultParagraphProperties()->Info().Info();
  TdxParagraphFormattingInfo rest;
  rest.CopyFrom(AStyle);
  rest.SetLeftIndent(0);
  rest.SetRightIndent(0);
  rest.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::None);
  rest.SetFirstLineIndent(0);
  rest.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
  rest.SetLineSpacing(0);
  rest.SetSpacingBefore(0);
  rest.SetSpacingAfter(0);
  FExporter.ExportParagraphProperties(rest);
  TdxRtfBuilder& builder = FExporter.FContent;
  if (AStyle.FirstLineIndentType() != defaults.FirstLineIndentType() ||
      AStyle.FirstLineIndent() != defaults.FirstLineIndent()) {
    const int32_t firstLine = FExporter.Twips(AStyle.FirstLineIndent());
    switch (AStyle.FirstLineIndentType()) {
      case TdxRichEditParagraphFirstLineIndent::None:
        builder.WriteCommand("\\fi", 0);
        break;
      case TdxRichEditParagraphFirstLineIndent::Indented:
        builder.WriteCommand("\\fi", firstLine);
        break;
      case TdxRichEditParagraphFirstLineIndent::Hanging:
        builder.WriteCommand("\\fi", -firstLine);
        break;
    }
  }
  if (AStyle.LeftIndent() != defaults.LeftIndent()) {
    builder.WriteCommand("\\li", FExporter.Twips(AStyle.LeftIndent()));
    builder.WriteCommand("\\lin", FExporter.Twips(AStyle.LeftIndent()));
  }
  if (AStyle.RightIndent() != defaults.RightIndent()) {
    builder.WriteCommand("\\ri", FExporter.Twips(AStyle.RightIndent()));
    builder.WriteCommand("\\rin", FExporter.Twips(AStyle.RightIndent()));
  }
  if (AStyle.LineSpacingType() != defaults.LineSpacingType() ||
      AStyle.LineSpacing() != defaults.LineSpacing())
    FExporter.ExportLineSpacing(AStyle.LineSpacingType(), AStyle.LineSpacing(), true);
  if (AStyle.SpacingBefore() != defaults.SpacingBefore())
    builder.WriteCommand("\\sb", FExporter.Twips(AStyle.SpacingBefore()));
  if (AStyle.SpacingAfter() != defaults.SpacingAfter())
    builder.WriteCommand("\\sa", FExporter.Twips(AStyle.SpacingAfter()));
}

void TdxRtfStyleExporter::ExportParagraphStyles() {
  using namespace rtf_style_export;
  TdxDocumentModel& model = *FExporter.DocumentModel();
  TdxRtfBuilder& builder = FExporter.FContent;
  std::set<String> names;
  std::vector<TdxParagraphStyle*> written;
  for (TdxParagraphStyle* style : SortParagraphStyles(*model.ParagraphStyles())) {
    if (style->Deleted() || names.contains(style->StyleName())) continue;
    names.insert(style->StyleName());
    FParagraphNumbers[style] = NextNumber();
    written.push_back(style);
  }
  for (size_t i = 0; i < written.size(); ++i) {
    TdxParagraphStyle* style = written[i];
    builder.OpenGroup();
    if (i > 0) {
      builder.WriteCommand("\\s", FParagraphNumbers[style]);
      const int32_t parent = NumberOf(FParagraphNumbers, style->Parent());
      if (parent >= 0) builder.WriteCommand("\\sbasedon", parent);
    }
    const int32_t link =
        NumberOf(FCharacterNumbers, model.StyleLinkManager()->GetLinkedCharacterStyle(style));
    if (link >= 0) builder.WriteCommand("\\slink", link);
    const int32_t next = NumberOf(FParagraphNumbers, style->NextParagraphStyle());
    if (next >= 0) builder.WriteCommand("\\snext", next);
    if (style->Primary()) builder.WriteCommand("\\sqformat");
    const std::unique_ptr<TdxMergedParagraphProperties> merged =
        style->GetMergedWithDefaultParagraphProperties();
    if (i == 0)
      WriteDefaultStyleParagraph(merged->Info());
    else
      FExporter.ExportParagraphProperties(merged->Info());
    FExporter.ExportTabs(*style->GetTabs());
    WriteStyleCharacterProperties(*style);
    const int32_t list = style->GetOwnNumberingListIndex();
    if (!FExporter.ListsAsPlainText() && model.NumberingLists()->IsIndexValid(list)) {
      builder.WriteCommand("\\ls", model.NumberingLists()->GetItem(list)->Id());
      if (style->GetOwnListLevelIndex() > 0) builder.WriteCommand("\\ilvl", style->GetOwnListLevelIndex());
    }
    WriteName(style->StyleName());
    builder.CloseGroup();
  }
}

void TdxRtfStyleExporter::ExportCharacterStyles() {
  TdxDocumentModel& model = *FExporter.DocumentModel();
  TdxRtfBuilder& builder = FExporter.FContent;
  const TdxCharacterStyleCollection& styles = *model.CharacterStyles();
  std::set<String> names;
  for (int32_t i = 0; i < styles.Count(); ++i) {
    TdxCharacterStyle* style = styles.GetItem(i);
    if (style->Deleted() || names.contains(style->StyleName())) continue;
    names.insert(style->StyleName());
    const int32_t number = NextNumber();
    FCharacterNumbers[style] = number;
    builder.OpenGroup();
    builder.WriteCommand("\\*\\cs", number);
    const int32_t parent = NumberOf(FCharacterNumbers, style->Parent());
    if (parent >= 0) builder.WriteCommand("\\sbasedon", parent);
    const int32_t link =
        NumberOf(FParagraphNumbers, model.StyleLinkManager()->GetLinkedParagraphStyle(style));
    if (link >= 0) builder.WriteCommand("\\slink", link);
    if (style->Primary()) builder.WriteCommand("\\sqformat");
    WriteStyleCharacterProperties(*style);
    WriteName(style->StyleName());
    builder.CloseGroup();
  }
}

void TdxRtfStyleExporter::ExportTableStyles() {
  using namespace rtf_style_export;
  TdxDocumentModel& model = *FExporter.DocumentModel();
  TdxRtfBuilder& builder = FExporter.FContent;
  const TdxTableStyleCollection& styles = *model.TableStyles();
  std::set<String> names;
  for (int32_t i = 0; i < styles.Count(); ++i) {
    TdxTableStyle* style = styles.GetItem(i);
    if (style->Deleted() || names.contains(style->StyleName())) continue;
    names.insert(style->StyleName());
    const int32_t number = NextNumber();
    FTableNumbers[style] = number;
    builder.OpenGroup();
    builder.WriteCommand("\\*\\ts", number);
    builder.WriteCommand("\\tsrowd");
    const int32_t parent = NumberOf(FTableNumbers, style->Parent());
    if (parent >= 0) builder.WriteCommand("\\sbasedon", parent);
    if (style->Primary()) builder.WriteCommand("\\sqformat");
    WriteStyleCharacterProperties(*style);
    std::unique_ptr<TdxMergedParagraphProperties> paragraph = style->GetMergedParagraphProperties();
    paragraph->Merge(*model.DefaultParagraphProperties());
    FExporter.ExportParagraphProperties(paragraph->Info());
    ExportTableStyleTableProperties(style->PeekTableProperties());
    ExportTableStyleRowProperties(style->PeekTableRowProperties());
    ExportTableStyleCellProperties(style->PeekTableCellProperties());
    WriteName(style->StyleName());
    builder.CloseGroup();
    const TdxTableConditionalStyleProperties* parts = style->PeekConditionalStyleProperties();
    if (parts == nullptr) continue;
    for (int32_t type = 0; type < TdxTableConditionalStyleProperties::TypeCount; ++type) {
      const auto condition = static_cast<TdxRichEditConditionalTableStyleFormattingType>(type);
      const TdxTableConditionalStyle* part = parts->GetItem(condition);
      const char* keyword = ConditionKeyword(condition);
      if (part == nullptr || keyword == nullptr) continue;
      builder.OpenGroup();
      builder.WriteCommand("\\*\\ts", number);
      builder.WriteCommand("\\tsrowd");
      TdxMergedCharacterProperties characters(*part->CharacterProperties());
      characters.Merge(*model.DefaultCharacterProperties());
      FExporter.ExportCharacterProperties(characters.Info(), true);
      TdxMergedParagraphProperties paragraph(*part->ParagraphProperties());
      paragraph.Merge(*model.DefaultParagraphProperties());
      FExporter.ExportParagraphProperties(paragraph.Info(), true);
      // A part's table formatting (its borders above all) is written too: the reader takes it
      // into the part, and the part would lose it otherwise.
      ExportTableStyleTableProperties(part->PeekTableProperties());
      ExportTableStyleRowProperties(part->PeekTableRowProperties());
      ExportTableStyleCellProperties(part->PeekTableCellProperties());
      builder.WriteCommand(keyword);
      WriteName(style->StyleName());
      builder.CloseGroup();
    }
  }
}

void TdxRtfStyleExporter::ExportTableStyleTableProperties(const TdxTableProperties* AProperties) {
  if (AProperties == nullptr) return;
  using State = TdxRtfTableExporterState;
  const TdxTableProperties& properties = *AProperties;
  TdxRtfBuilder& builder = FExporter.FContent;
  if (properties.UseTableStyleRowBandSize() && properties.TableStyleRowBandSize() > 0)
    builder.WriteCommand("\\tscbandsh", properties.TableStyleRowBandSize());
  if (properties.UseTableStyleColBandSize() && properties.TableStyleColBandSize() > 0)
    builder.WriteCommand("\\tscbandsv", properties.TableStyleColBandSize());
  const TdxTableBorders& borders = *properties.Borders();
  const std::tuple<bool, const char*, const TdxBorderBase*> sides[] = {
      {borders.UseTopBorder(), "\\trbrdrt", borders.TopBorder()},
      {borders.UseLeftBorder(), "\\trbrdrl", borders.LeftBorder()},
      {borders.UseBottomBorder(), "\\trbrdrb", borders.BottomBorder()},
      {borders.UseRightBorder(), "\\trbrdrr", borders.RightBorder()},
      {borders.UseInsideHorizontalBorder(), "\\trbrdrh", borders.InsideHorizontalBorder()},
      {borders.UseInsideVerticalBorder(), "\\trbrdrv", borders.InsideVerticalBorder()},
  };
  for (const auto& [used, keyword, border] : sides)
    if (used) State::WriteBorder(FExporter, keyword, border->Info());
  if (properties.UseFloatingPosition() &&
      properties.FloatingPosition()->TextWrapping() == TdxTextWrapping::Around)
    State::ExportFloatingPosition(FExporter, *properties.FloatingPosition());
  if (properties.UsePreferredWidth())
    State::WriteWidthUnit(FExporter, *properties.PreferredWidth(), "\\trftsWidth", false, "\\trwWidth");
  const TdxCellMargins& margins = *properties.CellMargins();
  if (properties.UseLeftMargin())
    State::WriteMarginUnit(FExporter, *margins.Left(), "\\tscellpaddfl", "\\tscellpaddl");
  if (properties.UseBottomMargin())
    State::WriteMarginUnit(FExporter, *margins.Bottom(), "\\tscellpaddfb", "\\tscellpaddb");
  if (properties.UseRightMargin())
    State::WriteMarginUnit(FExporter, *margins.Right(), "\\tscellpaddfr", "\\tscellpaddr");
  if (properties.UseTopMargin())
    State::WriteMarginUnit(FExporter, *margins.Top(), "\\tscellpaddft", "\\tscellpaddt");
  if (properties.UseCellSpacing()) {
    const TdxWidthUnit& spacing = *properties.CellSpacing();
    State::WriteMarginUnit(FExporter, spacing, "\\trspdfl", "\\trspdl");
    State::WriteMarginUnit(FExporter, spacing, "\\trspdfb", "\\trspdb");
    State::WriteMarginUnit(FExporter, spacing, "\\trspdfr", "\\trspdr");
    State::WriteMarginUnit(FExporter, spacing, "\\trspdft", "\\trspdt");
  }
  if (properties.UseTableLook()) {
    using L = TdxRichEditTableLookType;
    const std::pair<L, const char*> looks[] = {
        {L::ApplyFirstColumn, "\\tbllkhdrcols"},          {L::ApplyFirstRow, "\\tbllkhdrrows"},
        {L::ApplyLastColumn, "\\tbllklastcol"},           {L::ApplyLastRow, "\\tbllklastrow"},
        {L::DoNotApplyColumnBanding, "\\tbllknocolband"}, {L::DoNotApplyRowBanding, "\\tbllknorowband"},
    };
    for (const auto& [flag, keyword] : looks)
      if (properties.TableLook().Contains(flag)) builder.WriteCommand(keyword);
  }
  if (properties.UseTableIndent())
    State::WriteWidthUnit(FExporter, *properties.TableIndent(), "\\tblindtype", true, "\\tblind");
  if (properties.UseTableLayout())
    builder.WriteCommand("\\trautofit",
                         properties.TableLayout() == TdxRichEditTableLayoutType::Autofit ? 1 : 0);
  if (properties.UseIsTableOverlap() && !properties.IsTableOverlap()) builder.WriteCommand("\\tabsnoovrlp");
}

void TdxRtfStyleExporter::ExportTableStyleRowProperties(const TdxTableRowProperties* AProperties) {
  if (AProperties == nullptr) return;
  using State = TdxRtfTableExporterState;
  const TdxTableRowProperties& properties = *AProperties;
  TdxRtfBuilder& builder = FExporter.FContent;
  if (properties.UseTableRowAlignment()) {
    switch (properties.TableRowAlignment()) {
      case TdxRichEditTableRowAlignment::Left:
        builder.WriteCommand("\\trql");
        break;
      case TdxRichEditTableRowAlignment::Center:
        builder.WriteCommand("\\trqc");
        break;
      case TdxRichEditTableRowAlignment::Right:
        builder.WriteCommand("\\trqr");
        break;
      default:
        break;
    }
  }
  if (properties.UseHeight()) {
    const TdxHeightUnit& height = *properties.Height();
    const int32_t twips = FExporter.Twips(height.Value());
    builder.WriteCommand("\\trrh", height.Type() == TdxHeightUnitType::Exact     ? -twips
                                   : height.Type() == TdxHeightUnitType::Minimum ? twips
                                                                                 : 0);
  }
  if (properties.UseHeader() && properties.Header()) builder.WriteCommand("\\trhdr");
  if (properties.UseCantSplit() && properties.CantSplit()) builder.WriteCommand("\\trkeep");
  if (properties.UseWidthBefore())
    State::WriteWidthUnit(FExporter, *properties.WidthBefore(), "\\trftsWidthB", false, "\\trwWidthB");
  if (properties.UseWidthAfter())
    State::WriteWidthUnit(FExporter, *properties.WidthAfter(), "\\trftsWidthA", false, "\\trwWidthA");
}

void TdxRtfStyleExporter::ExportTableStyleCellProperties(const TdxTableCellProperties* AProperties) {
  if (AProperties == nullptr) return;
  using State = TdxRtfTableExporterState;
  const TdxTableCellProperties& properties = *AProperties;
  TdxRtfBuilder& builder = FExporter.FContent;
  TdxRtfExportHelper& helper = FExporter.FHelper;
  if (properties.UseVerticalAlignment()) {
    switch (properties.VerticalAlignment()) {
      case TdxVerticalAlignment::Top:
        builder.WriteCommand("\\tsvertalt");
        break;
      case TdxVerticalAlignment::Center:
        builder.WriteCommand("\\tsvertalc");
        break;
      case TdxVerticalAlignment::Bottom:
        builder.WriteCommand("\\tsvertalb");
        break;
      case TdxVerticalAlignment::Both:
        break;
    }
  }
  auto isNoColor = [](TdxAlphaColor AColor) { return AColor == 0 || AColor == 0x00FFFFFF; };
  if (properties.UseBackgroundColor() && !isNoColor(properties.BackgroundColor()))
    builder.WriteCommand(
        "\\tscellcbpat",
        helper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(properties.BackgroundColor())));
  if (properties.UseForegroundColor() && !isNoColor(properties.ForegroundColor()))
    builder.WriteCommand(
        "\\clcfpat",
        helper.GetColorIndex(TdxRtfExportHelper::BlendColorOverWhite(properties.ForegroundColor())));
  if (properties.UseShading())
    if (const int32_t shading = GetShadingValue(properties.Shading()); shading != 0)
      builder.WriteCommand("\\clshdng", shading);
  const TdxTableCellBorders& borders = *properties.Borders();
  const std::tuple<bool, const char*, const TdxBorderBase*> sides[] = {
      {borders.UseTopBorder(), "\\tsbrdrt", borders.TopBorder()},
      {borders.UseLeftBorder(), "\\tsbrdrl", borders.LeftBorder()},
      {borders.UseBottomBorder(), "\\tsbrdrb", borders.BottomBorder()},
      {borders.UseRightBorder(), "\\tsbrdrr", borders.RightBorder()},
      {borders.UseTopLeftDiagonalBorder(), "\\tsbrdrdgl", borders.TopLeftDiagonalBorder()},
      {borders.UseTopRightDiagonalBorder(), "\\tsbrdrdgr", borders.TopRightDiagonalBorder()},
  };
  for (const auto& [used, keyword, border] : sides)
    if (used) State::WriteBorder(FExporter, keyword, border->Info());
  if (properties.UseTextDirection()) {
    if (const char* keyword = RtfCellTextDirectionKeyword(properties.TextDirection()))
      builder.WriteCommand(keyword);
  }
  if (properties.UseFitText() && properties.FitText()) builder.WriteCommand("\\clFitText");
  if (properties.UseNoWrap() && properties.NoWrap()) builder.WriteCommand("\\tsnowrap");
  if (properties.UseHideCellMark() && properties.HideCellMark()) builder.WriteCommand("\\clhidemark");
  if (properties.UsePreferredWidth())
    State::WriteWidthUnit(FExporter, *properties.PreferredWidth(), "\\clftsWidth", false, "\\clwWidth");
  // The reader takes the "l" keywords for the top margin and the "t" ones for the left margin.
  const TdxCellMargins& margins = *properties.CellMargins();
  if (properties.UseBottomMargin())
    State::WriteMarginUnit(FExporter, *margins.Bottom(), "\\clpadfb", "\\clpadb");
  if (properties.UseTopMargin()) State::WriteMarginUnit(FExporter, *margins.Top(), "\\clpadfl", "\\clpadl");
  if (properties.UseRightMargin())
    State::WriteMarginUnit(FExporter, *margins.Right(), "\\clpadfr", "\\clpadr");
  if (properties.UseLeftMargin()) State::WriteMarginUnit(FExporter, *margins.Left(), "\\clpadft", "\\clpadt");
}

// --- lists ----------------------------------------------------------------------------------

void TdxRtfStyleExporter::ExportListLevel(const TdxAbstractListLevel& ALevel, bool AOfAbstractList) {
  using namespace rtf_style_export;
  TdxDocumentModel& model = *FExporter.DocumentModel();
  TdxRtfBuilder& builder = FExporter.FContent;
  const TdxListLevelProperties& properties = *ALevel.ListLevelProperties();
  builder.OpenGroup();
  builder.WriteCommand("\\listlevel");
  const int32_t format = RtfNumberingFormatCode(properties.Format());
  builder.WriteCommand("\\levelnfc", format);
  builder.WriteCommand("\\levelnfcn", format);
  builder.WriteCommand("\\leveljc", static_cast<int32_t>(properties.Alignment()));
  builder.WriteCommand("\\leveljcn", static_cast<int32_t>(properties.Alignment()));
  builder.WriteCommand("\\levelfollow", properties.Separator() == u'\t'  ? 0
                                        : properties.Separator() == u' ' ? 1
                                                                         : 2);
  builder.WriteCommand("\\levelstartat", properties.Start());
  if (properties.Legacy()) {
    builder.WriteCommand("\\levelold");
    builder.WriteCommand("\\levelspace", FExporter.Twips(properties.LegacySpace()));
    builder.WriteCommand("\\levelindent", FExporter.Twips(properties.LegacyIndent()));
  }
  WriteLevelText(builder, properties.DisplayFormatString(), properties.TemplateCode());
  if (const TdxOfficeImageReference* picture = ALevel.PictureBullet()) {
    const auto found = FListPictureNumbers.find(picture->Base());
    if (found != FListPictureNumbers.end()) builder.WriteCommand("\\levelpicture", found->second);
  }
  builder.WriteCommand("\\levellegal", properties.ConvertPreviousLevelNumberingToDecimal() ? 1 : 0);
  builder.WriteCommand("\\levelnorestart", properties.SuppressRestart() ? 1 : 0);
  TdxMergedCharacterProperties characters(*ALevel.CharacterProperties());
  characters.Merge(*model.DefaultCharacterProperties());
  FExporter.ExportCharacterProperties(characters.Info(), true);
  if (AOfAbstractList && model.ParagraphStyles()->Count() > ALevel.ParagraphStyleIndex() &&
      ALevel.ParagraphStyleIndex() >= 0) {
    const int32_t style =
        NumberOf(FParagraphNumbers, model.ParagraphStyles()->GetItem(ALevel.ParagraphStyleIndex()));
    if (style >= 0) builder.WriteCommand("\\s", style);
  }
  TdxMergedParagraphProperties paragraph(*ALevel.ParagraphProperties());
  paragraph.Merge(*model.DefaultParagraphProperties());
  const TdxParagraphFormattingInfo& indents = paragraph.Info();
  FExporter.ExportParagraphProperties(indents, true);
  // A level's indents go out even when they are none: a reader gives a level without them an
  // indent of its own, which moves every paragraph of the level.
  if (indents.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::None ||
      FExporter.Twips(indents.FirstLineIndent()) == 0)
    builder.WriteCommand("\\fi", 0);
  if (indents.LeftIndent() == 0) {
    builder.WriteCommand("\\li", 0);
    builder.WriteCommand("\\lin", 0);
  }
  builder.CloseGroup();
}

void TdxRtfStyleExporter::ExportLists() {
  using namespace rtf_style_export;
  TdxDocumentModel& model = *FExporter.DocumentModel();
  TdxRtfBuilder& builder = FExporter.FContent;
  const TdxNumberingListCollection& lists = *model.NumberingLists();
  const TdxAbstractNumberingListCollection& abstractLists = *model.AbstractNumberingLists();
  // Lists written as their numbers in the text leave no list for a paragraph to name.
  if (lists.Count() == 0 || FExporter.ListsAsPlainText()) return;
  std::vector<int32_t> order;
  std::set<int32_t> seen;
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const int32_t abstract = lists.GetItem(i)->AbstractNumberingListIndex();
    if (abstractLists.IsIndexValid(abstract) && seen.insert(abstract).second) order.push_back(abstract);
  }
  // The pictures of picture bullets first, each once: a level names its picture by its place.
  FListPictureNumbers.clear();
  std::vector<const TdxOfficeImageReference*> pictures;
  const auto collect = [&](const TdxListLevelCollection& ALevels) {
    for (int32_t i = 0; i < ALevels.Count(); ++i) {
      const auto* level = dynamic_cast<const TdxListLevel*>(ALevels.GetItem(i));
      const TdxOfficeImageReference* picture = level != nullptr ? level->PictureBullet() : nullptr;
      if (picture == nullptr || FListPictureNumbers.count(picture->Base()) != 0 ||
          !picture->IsExportSupported(picture->RawFormat()))
        continue;
      FListPictureNumbers.emplace(picture->Base(), static_cast<int32_t>(pictures.size()));
      pictures.push_back(picture);
    }
  };
  for (int32_t index : order) collect(abstractLists.GetItem(index)->OwnLevels());
  for (int32_t i = 0; i < lists.Count(); ++i) collect(lists.GetItem(i)->OwnLevels());
  if (!pictures.empty()) {
    builder.OpenGroup();
    builder.WriteCommand("\\*\\listpicture");
    for (const TdxOfficeImageReference* picture : pictures)
      FExporter.ExportPicture(*picture, picture->CalculateImageSizeInModelUnits(*model.UnitConverter()), 100,
                              100, picture->RawFormat());
    builder.CloseGroup();
  }
  std::set<int32_t> writtenIds;
  for (int32_t index : order) {
    TdxAbstractNumberingList& list = *abstractLists.GetItem(index);
    const int32_t id = list.Id();
    // Every id is written, negative ones too (a DOCX list's identifier is often above the
    // signed range): an override whose list is missing reads back as no list at all.
    if (!writtenIds.insert(id).second) continue;
    builder.OpenGroup();
    builder.WriteCommand("\\list");
    builder.WriteCommand("\\listtemplateid", -1);
    bool hybrid = false;
    for (int32_t i = 0; i < list.OwnLevels().Count(); ++i)
      hybrid |= list.OwnLevels().GetItem(i)->ListLevelProperties()->TemplateCode() != 0;
    if (hybrid) builder.WriteCommand("\\listhybrid");
    for (int32_t i = 0; i < list.OwnLevels().Count(); ++i)
      ExportListLevel(*list.OwnLevels().GetItem(i), true);
    builder.OpenGroup();
    builder.WriteCommand("\\listname");
    builder.WriteTextDirect(";");
    builder.CloseGroup();
    builder.WriteCommand("\\listid", id);
    if (const TdxNumberingListStyle* style = list.StyleLink()) {
      builder.OpenGroup();
      builder.WriteCommand("\\*\\liststylename");
      builder.WriteText(style->StyleName());
      builder.CloseGroup();
    } else if (const TdxNumberingListStyle* reference = list.NumberingStyleReference()) {
      if (lists.IsIndexValid(reference->NumberingListIndex())) {
        const int32_t referenced =
            lists.GetItem(reference->NumberingListIndex())->AbstractNumberingListIndex();
        if (abstractLists.IsIndexValid(referenced))
          builder.WriteCommand("\\liststyleid", abstractLists.GetItem(referenced)->Id());
      }
    }
    builder.CloseGroup();
  }
  FListTable = builder.ExtractRtfContent();
  builder.Clear();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    TdxNumberingList& list = *lists.GetItem(i);
    if (!abstractLists.IsIndexValid(list.AbstractNumberingListIndex())) continue;
    // Override levels are read by position: the levels before the last overridden one are
    // written too, as empty override levels.
    int32_t count = 0;
    for (int32_t level = 0; level < list.OwnLevels().Count(); ++level)
      if (IsOverrideLevel(*list.OwnLevels().GetItem(level))) count = level + 1;
    builder.OpenGroup();
    builder.WriteCommand("\\listoverride");
    builder.WriteCommand("\\listid", list.AbstractNumberingList()->Id());
    builder.WriteCommand("\\listoverridecount", count);
    builder.WriteCommand("\\ls", list.Id());
    for (int32_t level = 0; level < count; ++level) {
      const TdxAbstractListLevel& item = *list.OwnLevels().GetItem(level);
      builder.OpenGroup();
      builder.WriteCommand("\\lfolevel");
      if (item.OverrideStart()) builder.WriteCommand("\\listoverridestartat");
      if (dynamic_cast<const TdxOverrideListLevel*>(&item) != nullptr) {
        builder.WriteCommand("\\listoverrideformat");
        ExportListLevel(item, false);
      } else if (item.OverrideStart()) {
        builder.WriteCommand("\\levelstartat", item.NewStart());
      }
      builder.CloseGroup();
    }
    builder.CloseGroup();
  }
  FListOverrideTable = builder.ExtractRtfContent();
  builder.Clear();
}

void TdxRtfStyleExporter::Export() {
  TdxRtfBuilder& builder = FExporter.FContent;
  // The content starts as if the tables had not been written: same line lengths, same state.
  TdxRtfBuilder saved = builder;
  builder.Clear();
  ExportParagraphStyles();
  ExportCharacterStyles();
  ExportTableStyles();
  FStyleSheet = builder.ExtractRtfContent();
  builder.Clear();
  ExportLists();
  builder = std::move(saved);
}

void TdxRtfStyleExporter::WriteParagraphReferences(const TdxSimpleParagraph& AParagraph) {
  TdxDocumentModel& model = *FExporter.DocumentModel();
  TdxRtfBuilder& builder = FExporter.FContent;
  const TdxParagraphStyleCollection& styles = *model.ParagraphStyles();
  if (AParagraph.ParagraphStyleIndex() > 0 && AParagraph.ParagraphStyleIndex() < styles.Count()) {
    const int32_t number = NumberOf(FParagraphNumbers, styles.GetItem(AParagraph.ParagraphStyleIndex()));
    if (number > 0) builder.WriteCommand("\\s", number);
  }
  const int32_t list = AParagraph.NumberingListIndex();
  if (!FExporter.ListsAsPlainText() && model.NumberingLists()->IsIndexValid(list)) {
    builder.WriteCommand("\\ls", model.NumberingLists()->GetItem(list)->Id());
    builder.WriteCommand("\\ilvl", std::clamp(AParagraph.GetListLevelIndex(), 0, 8));
  }
}

int32_t TdxRtfStyleExporter::CharacterStyleNumber(int32_t AStyleIndex) const {
  const TdxCharacterStyleCollection& styles = *FExporter.DocumentModel()->CharacterStyles();
  if (AStyleIndex <= 0 || AStyleIndex >= styles.Count()) return -1;
  return NumberOf(FCharacterNumbers, styles.GetItem(AStyleIndex));
}

int32_t TdxRtfStyleExporter::TableStyleNumber(int32_t AStyleIndex) const {
  const TdxTableStyleCollection& styles = *FExporter.DocumentModel()->TableStyles();
  if (AStyleIndex <= 0 || AStyleIndex >= styles.Count()) return -1;
  return NumberOf(FTableNumbers, styles.GetItem(AStyleIndex));
}
