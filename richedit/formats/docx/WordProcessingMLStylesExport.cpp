// The style sheet and the document settings of the WordprocessingML writer, and the part entry
// points that the package writer calls.

#include <cstdint>
#include <string_view>

#include "platform/core/Base64.h"
#include "richedit/formats/docx/SettingsDestinations.h"
#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"
#include "richedit/formats/docx/WordProcessingMLElementScope.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/UnitConverter.h"

using TStylesScope = TdxWordProcessingMLElementScope;

namespace {

// Puts the exporter's content writer back on every way out.
class TdxStylesExportWriterSwap {
 public:
  // Reads the current writer before the body replaces it. The order matters: the saved pointer has
  // to be the outer writer, or the destructor would put AWriter back after its part is finished.
  TdxStylesExportWriterSwap(TdxWordProcessingMLBaseExporter& AExporter, platform::XmlWriter& AWriter)
      : FExporter(AExporter), FSaved(AExporter.DocumentContentWriter()) {
    FExporter.SetDocumentContentWriter(&AWriter);
  }
  // Runs on a normal return and when an exception leaves the part half written, so the exporter
  // does not keep a pointer to a part's writer. Nested swaps unwind in reverse order and each
  // restores what it found.
  ~TdxStylesExportWriterSwap() { FExporter.SetDocumentContentWriter(FSaved); }
  // A copy would restore the writer a second time, perhaps after another swap had taken over, so
  // each swap has a single owner.
  TdxStylesExportWriterSwap(const TdxStylesExportWriterSwap&) = delete;
  TdxStylesExportWriterSwap& operator=(const TdxStylesExportWriterSwap&) = delete;

 private:
  // Held by reference, so the exporter has to outlive the swap; the entry points below pass *this
  // and keep the swap as a local.
  TdxWordProcessingMLBaseExporter& FExporter;
  platform::XmlWriter* FSaved;  // not owned
};

// Whether the text at AAt reads as an escaped character "_xHHHH_".
bool StylesExportIsEscapeAt(const String& AValue, size_t AAt) {
  // The form is seven characters long, so the length test comes first and keeps the fixed offsets
  // 1 and 6 inside the text. In "_x0041_" at 0 the size is 7 and the test passes; one character
  // fewer and it fails.
  if (AAt + 7 > AValue.size() || AValue[AAt] != u'_' || AValue[AAt + 1] != u'x' || AValue[AAt + 6] != u'_')
    return false;
  // The four digits stand at offsets 2 to 5. Both letter cases count as hexadecimal here, although
  // the encoder itself writes capitals, so that text such as "_x00ad_" is recognised too.
  for (size_t k = AAt + 2; k < AAt + 6; ++k) {
    const Char h = AValue[k];
    if (!((h >= u'0' && h <= u'9') || (h >= u'a' && h <= u'f') || (h >= u'A' && h <= u'F'))) return false;
  }
  return true;
}

// Characters an XML part cannot carry (controls and U+FFFF) as "_xHHHH_", the form the reader
// turns back into the character; an underscore that would start such a form in the text itself
// is escaped too ("_x005F_"), so that the text reads back as it was.
String StylesExportEncodeXmlChars(const String& AValue) {
  String result;
  result.reserve(AValue.size());
  for (size_t i = 0; i < AValue.size(); ++i) {
    const Char c = AValue[i];
    // Just the leading underscore is replaced and the rest is copied as it stands: "_x0041_"
    // becomes "_x005F_x0041_", which reads back as "_" followed by "x0041_". An underscore that
    // starts no such form stays plain, so "a_b" is unchanged.
    if (c == u'_' && StylesExportIsEscapeAt(AValue, i)) {
      result += u"_x005F_";
    } else if (c < 32 || c == 0xFFFF) {
      // Four digits with leading zeros keep the form at its fixed length: a tab (9) becomes
      // "_x0009_" and character 31 becomes "_x001F_". Tabs and line breaks are legal in XML, but
      // an attribute value would read them back as spaces, so they are escaped with the other
      // controls.
      String hex = platform::IntToHex(static_cast<int32_t>(c), 4);
      for (Char& h : hex) h = platform::AsciiUpperCase(h);
      result += u"_x" + hex + u"_";
    } else {
      result += c;
    }
  }
  return result;
}

// The index of a style that is in the collection and not deleted, or -1: a reference to any
// other style would name an id that no written style has.
int32_t StylesExportLiveIndex(const TdxStyleCollectionBase& ACollection, const TdxStyleBase* AStyle) {
  // The null test has to come first, since callers pass Parent(), NextParagraphStyle() and
  // LinkedStyle() straight in and a style may have none of them.
  if (!AStyle || AStyle->Deleted()) return -1;
  return ACollection.IndexOf(AStyle);
}

}  // namespace

// --- part entry points ----------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportStylesPart(platform::XmlWriter& AWriter) {
  // Directs the shared element and attribute helpers to this part's writer for the length of the
  // call. The root element is opened further down, in ExportStyleSheet.
  TdxStylesExportWriterSwap swap(*this, AWriter);
  ExportStyleSheet();
}

void TdxWordProcessingMLBaseExporter::ExportNumberingPart(platform::XmlWriter& AWriter) {
  TdxStylesExportWriterSwap swap(*this, AWriter);
  ExportNumberingDefinitions();
}

void TdxWordProcessingMLBaseExporter::ExportSettingsPart(platform::XmlWriter& AWriter) {
  // The swap is declared before the root's scope on purpose. Locals are destroyed in reverse
  // order, so "settings" is closed on AWriter before the previous writer returns; the other way
  // round, the end tag would go to the wrong part.
  TdxStylesExportWriterSwap swap(*this, AWriter);
  TStylesScope settings(*this, "settings");
  ExportSettingsContent();
}

void TdxWordProcessingMLBaseExporter::ExportFootNotesPart(platform::XmlWriter& AWriter,
                                                          const std::vector<TdxNoteEntry>& ANotes) {
  TdxStylesExportWriterSwap swap(*this, AWriter);
  TStylesScope notes(*this, "footnotes");
  // Each entry needs a piece table, as the pointer is dereferenced without a test. With no notes
  // the loop does nothing and the part holds just its root element.
  for (const TdxNoteEntry& note : ANotes) ExportFootNote(AWriter, *note.PieceTable, note.Id);
}

void TdxWordProcessingMLBaseExporter::ExportEndNotesPart(platform::XmlWriter& AWriter,
                                                         const std::vector<TdxNoteEntry>& ANotes) {
  // The same arrangement as for footnotes: AWriter is passed on to the note export and is also the
  // exporter's current writer, so both routes lead to one part.
  TdxStylesExportWriterSwap swap(*this, AWriter);
  TStylesScope notes(*this, "endnotes");
  for (const TdxNoteEntry& note : ANotes) ExportEndNote(AWriter, *note.PieceTable, note.Id);
}

// --- the style sheet ------------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportStyleSheet() {
  // The defaults go first, as the schema asks. Among the styles the order is free to contain
  // forward references: a paragraph style can link to a character style written later, because ids
  // come from collection indexes and not from what has been written so far.
  TStylesScope styles(*this, "styles");
  ExportDocumentDefaults();
  ExportParagraphStyles();
  ExportCharacterStyles();
  ExportTableStyles();
  ExportTableCellStyles();
  ExportNumberingListStyles();
}

void TdxWordProcessingMLBaseExporter::ExportDocumentDefaults() {
  TStylesScope defaults(*this, "docDefaults");
  {
    // The inner block closes "rPrDefault" before "pPrDefault" opens. Without it both scopes would
    // last to the end of the method and the second element would land inside the first.
    TStylesScope run(*this, "rPrDefault");
    ExportStyleRunProperties(Model().DefaultCharacterProperties()->Info());
  }
  TStylesScope paragraph(*this, "pPrDefault");
  TStylesScope properties(*this, "pPr");
  // The defaults carry no tabs and no numbering. The last argument answers whether suppressed
  // hyphenation is inherited; nothing lies beneath the document defaults, so the answer is false.
  ExportParagraphPropertyElements(Model().DefaultParagraphProperties()->Info(), false, nullptr, nullptr,
                                  nullptr, [] { return false; });
}

void TdxWordProcessingMLBaseExporter::ExportParagraphStyles() {
  const TdxParagraphStyleCollection& styles = *Model().ParagraphStyles();
  // Deleted styles are skipped but keep their place in the collection. Ids are made from the index
  // i, so if style 1 of 0 to 2 is deleted, styles 0 and 2 are written with the ids that references
  // to them use.
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (!styles.GetItem(i)->Deleted()) ExportParagraphStyle(i);
}

void TdxWordProcessingMLBaseExporter::ExportCharacterStyles() {
  const TdxCharacterStyleCollection& styles = *Model().CharacterStyles();
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (!styles.GetItem(i)->Deleted()) ExportCharacterStyle(i);
}

void TdxWordProcessingMLBaseExporter::ExportTableStyles() {
  const TdxTableStyleCollection& styles = *Model().TableStyles();
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (!styles.GetItem(i)->Deleted()) ExportTableStyle(i);
}

void TdxWordProcessingMLBaseExporter::ExportNumberingListStyles() {
  const TdxNumberingListStyleCollection& styles = *Model().NumberingListStyles();
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (!styles.GetItem(i)->Deleted()) ExportNumberingListStyle(i);
}

void TdxWordProcessingMLBaseExporter::ExportStyleName(const String& AName) {
  WriteValueElement("name", AName);
}

void TdxWordProcessingMLBaseExporter::ExportParagraphStyle(int32_t AIndex) {
  const TdxParagraphStyleCollection& styles = *Model().ParagraphStyles();
  const auto& style = static_cast<const TdxParagraphStyle&>(*styles.GetItem(AIndex));
  // The children below follow the schema's sequence for a style: name, basedOn, next, link,
  // autoRedefine, hidden, semiHidden, qFormat, then the property groups. A new element has to go
  // in at its schema position, and attributes have to come before the first child.
  TStylesScope element(*this, "style");
  WriteMainAttribute("type", u"paragraph");
  WriteMainAttribute("styleId", GetParagraphStyleId(AIndex));
  // The style at index 0 is the collection's default, so index 0 must stay reserved for it.
  if (AIndex == 0) WriteMainAttribute("default", u"1");
  ExportStyleName(style.StyleName());
  // A parent that is deleted or not in the collection gives -1, and the style is then written
  // without basedOn. The next and linked styles are treated in the same way.
  const int32_t parent = StylesExportLiveIndex(styles, style.Parent());
  if (parent >= 0) WriteValueElement("basedOn", GetParagraphStyleId(parent));
  const int32_t next = StylesExportLiveIndex(styles, style.NextParagraphStyle());
  if (next >= 0) WriteValueElement("next", GetParagraphStyleId(next));
  if (style.HasLinkedStyle()) {
    // The linked style is a character style, so both its index and its id come from the character
    // collection; the paragraph collection would not know it.
    const int32_t linked = StylesExportLiveIndex(*Model().CharacterStyles(), style.LinkedStyle());
    if (linked >= 0) WriteValueElement("link", GetCharacterStyleId(linked));
  }
  if (style.AutoUpdate()) WriteBooleanValueElement("autoRedefine", true);
  WriteFlagElement("hidden", style.Hidden());
  WriteFlagElement("semiHidden", style.Semihidden());
  WriteFlagElement("qFormat", style.Primary());
  const auto* parentStyle = static_cast<const TdxParagraphStyle*>(style.Parent());
  // Both numbering indexes are handed over: the first counts only towards whether numbering is
  // written at all, while the style's own list and level are what ExportStyleNumbering writes.
  ExportStyleParagraphProperties(
      style.ParagraphProperties()->Info(), &style.Tabs()->Info(), style.GetNumberingListIndex(),
      style.GetOwnListLevelIndex(), style.GetOwnNumberingListIndex(), [&]() -> bool {
        // A style without a parent inherits from the document defaults; otherwise the parent's
        // value is taken after its own ancestors and the defaults are merged in. The lambda defers
        // that merge until the paragraph writer asks for it.
        if (parentStyle == nullptr) return Model().DefaultParagraphProperties()->SuppressHyphenation();
        return parentStyle->GetMergedWithDefaultParagraphProperties()->Info().SuppressHyphenation();
      });
  ExportStyleRunProperties(style.CharacterProperties()->Info());
}

void TdxWordProcessingMLBaseExporter::ExportCharacterStyle(int32_t AIndex) {
  const TdxCharacterStyleCollection& styles = *Model().CharacterStyles();
  const auto& style = static_cast<const TdxCharacterStyle&>(*styles.GetItem(AIndex));
  TStylesScope element(*this, "style");
  WriteMainAttribute("type", u"character");
  WriteMainAttribute("styleId", GetCharacterStyleId(AIndex));
  if (AIndex == 0) WriteMainAttribute("default", u"1");
  ExportStyleName(style.StyleName());
  const int32_t parent = StylesExportLiveIndex(styles, style.Parent());
  if (parent >= 0) WriteValueElement("basedOn", GetCharacterStyleId(parent));
  if (style.HasLinkedStyle()) {
    // The mirror of the link in ExportParagraphStyle: here the index and the id come from the
    // paragraph collection. A pair of linked live styles thus names each other from both sides.
    const int32_t linked = StylesExportLiveIndex(*Model().ParagraphStyles(), style.LinkedStyle());
    if (linked >= 0) WriteValueElement("link", GetParagraphStyleId(linked));
  }
  WriteFlagElement("hidden", style.Hidden());
  WriteFlagElement("semiHidden", style.Semihidden());
  WriteFlagElement("qFormat", style.Primary());
  ExportStyleRunProperties(style.CharacterProperties()->Info());
}

void TdxWordProcessingMLBaseExporter::ExportTableStyle(int32_t AIndex) {
  const TdxTableStyleCollection& styles = *Model().TableStyles();
  const auto& style = static_cast<const TdxTableStyle&>(*styles.GetItem(AIndex));
  TStylesScope element(*this, "style");
  WriteMainAttribute("type", u"table");
  WriteMainAttribute("styleId", GetTableStyleId(AIndex));
  // ExportTableProperties writes tblStyle just for indexes above 0, so a table with style 0 names
  // no style and depends on this mark.
  if (AIndex == 0) WriteMainAttribute("default", u"1");
  ExportStyleName(style.StyleName());
  const int32_t parent = StylesExportLiveIndex(styles, style.Parent());
  if (parent >= 0) WriteValueElement("basedOn", GetTableStyleId(parent));
  WriteFlagElement("hidden", style.Hidden());
  WriteFlagElement("semiHidden", style.Semihidden());
  WriteFlagElement("qFormat", style.Primary());
  // The paragraph group is left out when no option bit is set. When it is written, the null tabs,
  // the -1 list indexes and level 0 mean that a table style brings neither tabs nor numbering.
  const TdxParagraphFormattingBase& paragraph = style.ParagraphProperties()->Info();
  if ((paragraph.Options().Value() & TdxParagraphFormattingOptions::MaskAll) != 0)
    ExportStyleParagraphProperties(paragraph, nullptr, -1, 0, -1);
  const TdxCharacterFormattingBase& character = style.CharacterProperties()->Info();
  if (character.Options().Value() != 0) ExportStyleRunProperties(character);
  {
    TStylesScope table(*this, "tblPr");
    // The element is written even when the style holds no table properties. Passing false keeps
    // tblLayout out, the one thing that argument decides in ExportTablePropertiesCore.
    if (const TdxTableProperties* properties = style.PeekTableProperties())
      ExportTablePropertiesCore(*properties, false);
  }
  {
    TStylesScope row(*this, "trPr");
    // Passing true marks the call as made for a style, which leaves out wBefore and wAfter;
    // gridBefore and gridAfter are still written if they are set.
    if (const TdxTableRowProperties* properties = style.PeekTableRowProperties())
      ExportTableRowPropertyElements(*properties, true);
  }
  // No scope is opened here, unlike for the table and row groups, because
  // ExportTableCellPropertyElements opens "tcPr" itself. Passing false leaves the cell borders out
  // of the style's own cell properties.
  if (const TdxTableCellProperties* properties = style.PeekTableCellProperties())
    ExportTableCellPropertyElements(*properties, false);
  else
    WriteEmptyElement("tcPr");
  if (style.HasConditionalStyleProperties()) ExportTableConditionalStyles(style);
}

void TdxWordProcessingMLBaseExporter::ExportTableConditionalStyles(const TdxTableStyle& AStyle) {
  // Peeking gives null where the set has not been made, so the writer tests the pointer and does
  // not cause the set to be created by a save.
  const TdxTableConditionalStyleProperties* conditional = AStyle.PeekConditionalStyleProperties();
  if (!conditional) return;
  // The kinds in their fixed order, the whole table last.
  for (int32_t kind = 0;
       kind <= static_cast<int32_t>(TdxRichEditConditionalTableStyleFormattingType::WholeTable); ++kind)
    if (const TdxTableConditionalStyle* style =
            conditional->GetItem(static_cast<TdxRichEditConditionalTableStyleFormattingType>(kind)))
      ExportTableConditionalStyle(*style);
}

void TdxWordProcessingMLBaseExporter::ExportTableConditionalStyle(const TdxTableConditionalStyle& AStyle) {
  TStylesScope element(*this, "tblStylePr");
  WriteMainAttribute("type", ConvertConditionalTableStyleType(AStyle.ConditionType()));
  // The two tests do different work: the pointer says whether the condition has paragraph
  // properties at all, the mask whether any of them is set. An object with no option set writes no
  // "pPr".
  if (const TdxParagraphProperties* paragraph = AStyle.PeekParagraphProperties())
    if ((paragraph->Info().Options().Value() & TdxParagraphFormattingOptions::MaskAll) != 0)
      ExportStyleParagraphProperties(paragraph->Info(), nullptr, -1, 0, -1);
  if (const TdxCharacterProperties* character = AStyle.PeekCharacterProperties())
    if (character->Info().Options().Value() != 0) ExportStyleRunProperties(character->Info());
  {
    TStylesScope table(*this, "tblPr");
    // Unlike the style's own table group, this goes through ExportStyleTableProperties, which
    // allows the table layout to be written.
    if (const TdxTableProperties* properties = AStyle.PeekTableProperties())
      ExportStyleTableProperties(*properties);
  }
  // ExportTableRowProperties opens "trPr" itself and does not treat the call as one for a style,
  // so wBefore and wAfter can appear here. The else branch keeps the element present when there
  // are no row properties.
  if (const TdxTableRowProperties* properties = AStyle.PeekTableRowProperties())
    ExportTableRowProperties(*properties);
  else
    WriteEmptyElement("trPr");
  // Here the cell borders are allowed, as ExportStyleTableCellProperties passes true; the style's
  // own cell group above passes false.
  if (const TdxTableCellProperties* properties = AStyle.PeekTableCellProperties())
    ExportStyleTableCellProperties(*properties);
  else
    WriteEmptyElement("tcPr");
}

void TdxWordProcessingMLBaseExporter::ExportNumberingListStyle(int32_t AIndex) {
  const TdxNumberingListStyleCollection& styles = *Model().NumberingListStyles();
  const auto& style = static_cast<const TdxNumberingListStyle&>(*styles.GetItem(AIndex));
  TStylesScope element(*this, "style");
  WriteMainAttribute("type", u"numbering");
  WriteMainAttribute("styleId", GetNumberingStyleId(AIndex));
  ExportStyleName(style.StyleName());
  WriteFlagElement("hidden", style.Hidden());
  WriteFlagElement("semiHidden", style.Semihidden());
  WriteFlagElement("qFormat", style.Primary());
  // A list that is not in the document would be an id the numbering part does not define.
  const int32_t list = style.NumberingListIndex();
  // Indexes run from 0 to Count() - 1: with three lists, 2 is written and 3 or -1 leaves out the
  // whole "pPr", so no empty numbering element appears.
  if (list >= 0 && list < Model().NumberingLists()->Count()) {
    TStylesScope paragraph(*this, "pPr");
    TStylesScope numbering(*this, "numPr");
    WriteIntegerValueElement("numId", GetNumberingListId(list));
  }
}

void TdxWordProcessingMLBaseExporter::ExportStyleParagraphProperties(
    const TdxParagraphFormattingBase& AProperties, const TdxTabFormattingInfo* ATabs,
    int32_t ANumberingListIndex, int32_t AOwnListLevelIndex, int32_t AOwnNumberingListIndex,
    const std::function<bool()>& AInheritsSuppressedHyphenation) {
  TStylesScope properties(*this, "pPr");
  // Stays an empty function when neither index can be exported, which tells the paragraph writer
  // that there is no numbering. The lambda captures the parameters by reference and so must not be
  // kept beyond this call.
  std::function<void()> numbering;
  if (IsExportableNumberingListIndex(AOwnNumberingListIndex) ||
      IsExportableNumberingListIndex(ANumberingListIndex))
    numbering = [&] { ExportStyleNumbering(AOwnNumberingListIndex, AOwnListLevelIndex); };
  ExportParagraphPropertyElements(AProperties, false, ATabs, numbering, nullptr,
                                  AInheritsSuppressedHyphenation);
}

void TdxWordProcessingMLBaseExporter::ExportStyleRunProperties(
    const TdxCharacterFormattingBase& AProperties) {
  // The element is written whatever the options hold. Callers that want no empty "rPr", such as
  // the table styles, test the options before they call.
  TStylesScope properties(*this, "rPr");
  ExportCharacterPropertyElements(AProperties);
}

void TdxWordProcessingMLBaseExporter::ExportStyleNumbering(int32_t ANumberingListIndex,
                                                           int32_t AListLevelIndex) {
  // An index past the lists would name a list the numbering part does not define.
  const bool list = ANumberingListIndex == -2 ||
                    (ANumberingListIndex >= 0 && ANumberingListIndex < Model().NumberingLists()->Count());
  // A level alone is enough to go on, so a style can change the level of a list it inherits. No
  // list with level 2 writes just ilvl 2; list 0 with level 0 writes just numId; no list with
  // level 0 writes nothing.
  if (!list && AListLevelIndex <= 0) return;
  TStylesScope numbering(*this, "numPr");
  if (AListLevelIndex > 0) WriteIntegerValueElement("ilvl", AListLevelIndex);
  if (list) WriteIntegerValueElement("numId", GetNumberingListId(ANumberingListIndex));
}

// --- settings -------------------------------------------------------------------------------------

TdxWordProcessingMLBaseExporter::TdxDocumentSettings TdxWordProcessingMLBaseExporter::GetDocumentSettings()
    const {
  TdxDocumentSettings settings;
  // 720 twips are half an inch, turned into model units because ExportSettingsContent converts the
  // width back with Twips.
  settings.DefaultTabWidth = UnitConverter().TwipsToModelUnits(720);
  settings.DifferentOddAndEvenPages = Model().DifferentOddAndEvenPages();
  // The document's own values, so that they survive a save.
  if (const TdxDocumentProperties* properties = Model().DocumentProperties()) {
    // A width of zero or less counts as not set and leaves the half-inch default in place.
    if (properties->DefaultTabWidth() > 0) settings.DefaultTabWidth = properties->DefaultTabWidth();
    settings.HyphenateDocument = properties->HyphenateDocument();
    settings.DisplayBackgroundShape = properties->DisplayBackgroundShape();
  }
  // Values are flattened to text here, as the file stores strings; the escaping waits until
  // ExportDocumentVariables writes them.
  if (TdxDocumentVariableCollection* variables = Model().Variables())
    for (const String& name : variables->GetVariableNames())
      settings.Variables.emplace_back(name, variables->GetItem(name).ToString());
  // The update-before-print policy travels as a reserved variable, as in the other formats,
  // written only when it is not the default.
  if (const TdxDocumentProperties* properties = Model().DocumentProperties();
      properties != nullptr &&
      properties->UpdateDocVariablesBeforePrint() != TdxUpdateDocVariablesBeforePrint::Auto)
    settings.Variables.emplace_back(String(TdxDocumentVariablesDestination::UpdateBeforePrintName),
                                    properties->GetUpdateFieldsBeforePrintDocVarValue());
  return settings;
}

void TdxWordProcessingMLBaseExporter::ExportSettingsContent() {
  const TdxDocumentSettings settings = GetDocumentSettings();
  // The elements follow the schema's sequence for settings, with protection before the tab stop
  // and the variables after the header flag. Keep that order when adding one.
  WriteBooleanValueElement("displayBackgroundShape", settings.DisplayBackgroundShape);
  ExportDocumentProtection();
  WriteIntegerValueElement("defaultTabStop", Twips(settings.DefaultTabWidth));
  WriteBooleanValueElement("autoHyphenation", settings.HyphenateDocument);
  WriteBooleanValueElement("evenAndOddHeaders", settings.DifferentOddAndEvenPages);
  ExportDocumentVariables();
  WriteEmptyElement("clrSchemeMapping");
}

void TdxWordProcessingMLBaseExporter::ExportDocumentVariables() {
  // The settings are gathered afresh, since the caller passes nothing on. Both calls read the same
  // model, so the model must not change between them.
  const TdxDocumentSettings settings = GetDocumentSettings();
  // Without variables the "docVars" element is left out altogether.
  if (settings.Variables.empty()) return;
  TStylesScope variables(*this, "docVars");
  for (const auto& [name, value] : settings.Variables) {
    TStylesScope variable(*this, "docVar");
    WriteMainAttribute("name", name);
    // The value may hold line breaks or other control characters, which an attribute would lose or
    // could not carry, hence the escaping.
    WriteMainAttribute("val", StylesExportEncodeXmlChars(value));
  }
}

void TdxWordProcessingMLBaseExporter::ExportDocumentProtection() {
  const TdxDocumentProtectionProperties* protection = Model().ProtectionProperties();
  // Protection that is set up but not enforced is not written, and its password hash is dropped
  // from the file with it.
  if (!protection || !protection->EnforceProtection()) return;
  TStylesScope element(*this, "documentProtection");
  WriteMainAttribute("enforcement", u"1");
  switch (protection->ProtectionType()) {
    case TdxDocumentProtectionType::ReadOnly:
      WriteMainAttribute("edit", u"readOnly");
      break;
    case TdxDocumentProtectionType::Comments:
      WriteMainAttribute("edit", u"comments");
      break;
    case TdxDocumentProtectionType::TrackedChanges:
      WriteMainAttribute("edit", u"trackedChanges");
      break;
    case TdxDocumentProtectionType::Forms:
      WriteMainAttribute("edit", u"forms");
      break;
    // An enforced protection of type None still gets the element and its enforcement mark, but no
    // "edit" attribute.
    case TdxDocumentProtectionType::None:
      break;
  }
  // Has to run while "documentProtection" is open and before any child is written, because it adds
  // attributes to that element.
  ExportDocumentProtectionHash();
}

void TdxWordProcessingMLBaseExporter::ExportDocumentProtectionHash() {
  // Dereferenced without a test: the caller has already returned if there are no protection
  // properties.
  const TdxDocumentProtectionProperties& protection = *Model().ProtectionProperties();
  // Protection without a password is valid; none of the cryptographic attributes are written then.
  if (protection.PasswordHash().empty()) return;
  WriteMainAttribute("cryptProviderType", u"rsaFull");
  WriteMainAttribute("cryptAlgorithmClass", u"hash");
  WriteMainAttribute("cryptAlgorithmType", u"typeAny");
  // The enumerator's number goes into the file as it is, so renumbering the enumeration would
  // change the meaning of saved documents.
  WriteMainIntegerAttribute("cryptAlgorithmSid", static_cast<int32_t>(protection.HashAlgorithmType()));
  // A count of zero or less is written as 1, while a positive count such as 1000 is written
  // unchanged.
  WriteMainIntegerAttribute("cryptSpinCount",
                            protection.HashIterationCount() > 0 ? protection.HashIterationCount() : 1);
  // The hash and the salt are raw bytes, so they are written as Base64 text. An empty prefix
  // leaves out the "salt" attribute instead of writing an empty one.
  WriteMainAttribute("hash", platform::Base64Encode(protection.PasswordHash()));
  if (!protection.PasswordPrefix().empty())
    WriteMainAttribute("salt", platform::Base64Encode(protection.PasswordPrefix()));
}
