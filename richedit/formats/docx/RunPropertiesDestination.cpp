/*
 * Reads the children of an rPr-like element into character properties that belong to the caller.
 * The handler table maps a child's name to a function that takes the properties from the
 * destination on top of the importer's stack and builds a leaf around them; the leaf's open call
 * then reads the attributes and writes the result. The rPr of a run adds two things: it brackets
 * its children in one update of the formatting, and it handles rStyle, whose index goes to the
 * importer's position instead of the properties.
 */
#include "richedit/formats/docx/RunPropertiesDestination.h"

#include <algorithm>

#include "platform/core/String.h"
#include "richedit/formats/docx/MLDictionary.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"

namespace {

// The model keeps a double font size in 16 bits.
constexpr int32_t kMaxDoubleFontSize = 65535;

template <typename TLeaf>
TdxElementHandler LeafHandler() {
  return [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
    // The cast is unchecked, so a table holding these handlers may serve only destinations derived
    // from TdxRunPropertiesBaseDestination, and that destination must still be on top when the
    // handler runs.
    auto* parent = static_cast<TdxRunPropertiesBaseDestination*>(AImporter.PeekDestination());
    return std::make_shared<TLeaf>(AImporter, parent->CharacterProperties());
  };
}

}  // namespace

void TdxRunPropertiesBaseDestination::AddBaseHandlers(TdxElementHandlerTable& ATable) {
  ATable.Add("b", LeafHandler<TdxBoldDestination>());
  ATable.Add("i", LeafHandler<TdxItalicDestination>());
  ATable.Add("caps", LeafHandler<TdxAllCapsDestination>());
  ATable.Add("vanish", LeafHandler<TdxHiddenTextDestination>());
  ATable.Add("color", LeafHandler<TdxForeColorDestination>());
  ATable.Add("highlight", LeafHandler<TdxBackColorDestination>());
  ATable.Add("shd", LeafHandler<TdxShadingDestination>());
  ATable.Add("strike", LeafHandler<TdxSingleStrikeThroughDestination>());
  ATable.Add("dstrike", LeafHandler<TdxDoubleStrikeThroughDestination>());
  ATable.Add("u", LeafHandler<TdxUnderlineDestination>());
  ATable.Add("sz", LeafHandler<TdxFontSizeDestination>());
  ATable.Add("vertAlign", LeafHandler<TdxFontScriptDestination>());
  ATable.Add("rFonts", LeafHandler<TdxFontNameDestination>());
  ATable.Add("lang", LeafHandler<TdxLanguageDestination>());
  ATable.Add("noProof", LeafHandler<TdxNoProofDestination>());
}

// The table is built on the first call and then shared by all imports. That works because the
// handlers capture nothing and get the importer as an argument.
const TdxElementHandlerTable& TdxRunPropertiesBaseDestination::BaseHandlerTable() {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddBaseHandlers(t);
    return t;
  }();
  return table;
}

TdxRunPropertiesDestination::TdxRunPropertiesDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                                         TdxCharacterFormattingBase* ACharacterFormatting)
    : TdxRunPropertiesBaseDestination(AImporter, ACharacterFormatting),
      FCharacterFormatting(ACharacterFormatting) {
  // The style index lives in the importer's position, so it is put back to 0 here; an rPr without
  // rStyle then doesn't keep an index set earlier.
  AImporter.Position().SetCharacterStyleIndex(0);
}

// Both pointers must change together: the leaves write through the base's pointer, while open and
// close bracket the update through this class's own. A call between open and close would send
// EndUpdate to a different object than BeginUpdate.
void TdxRunPropertiesDestination::Restart(TdxCharacterFormattingBase* ACharacterFormatting) {
  SetCharacterProperties(ACharacterFormatting);
  FCharacterFormatting = ACharacterFormatting;
  GetImporter().Position().SetCharacterStyleIndex(0);
}

const TdxElementHandlerTable& TdxRunPropertiesDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = [] {
    TdxElementHandlerTable t;
    AddBaseHandlers(t);
    t.Add("rStyle", [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) {
      return std::make_shared<TdxRunStyleReferenceDestination>(AImporter);
    });
    return t;
  }();
  return table;
}

void TdxRunPropertiesDestination::ProcessElementOpen(platform::XmlReader&) {
  if (FCharacterFormatting) FCharacterFormatting->BeginUpdate();
}

void TdxRunPropertiesDestination::ProcessElementClose(platform::XmlReader&) {
  if (FCharacterFormatting) FCharacterFormatting->EndUpdate();
}

void TdxBoldDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties().SetFontBold(OnOff(AReader));
}
void TdxItalicDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties().SetFontItalic(OnOff(AReader));
}
void TdxAllCapsDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties().SetAllCaps(OnOff(AReader));
}
void TdxHiddenTextDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties().SetHidden(OnOff(AReader));
}
void TdxNoProofDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties().SetNoProof(OnOff(AReader));
}
void TdxSingleStrikeThroughDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties().SetFontStrikeoutType(OnOff(AReader) ? TdxRichEditStrikeoutType::Single
                                                   : TdxRichEditStrikeoutType::None);
}
void TdxDoubleStrikeThroughDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  Properties().SetFontStrikeoutType(OnOff(AReader) ? TdxRichEditStrikeoutType::Double
                                                   : TdxRichEditStrikeoutType::None);
}

void TdxForeColorDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // The word auto is tested first because a 0 from the colour reader counts as no colour below and
  // would set nothing, whereas auto has to store 0.
  if (Value(AReader) == u"auto") {
    Properties().SetForeColor(0);
    return;
  }
  const TdxAlphaColor color = GetImporter().GetWpSTColorValue(AReader, u"val");
  if (color != 0) Properties().SetForeColor(color);
}

void TdxBackColorDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const String value = Value(AReader);
  if (value.empty()) return;
  // Either spelling of the word matches, and the first match ends the search. An unknown word, or
  // one whose colour is 0, leaves the back colour as it was.
  for (const auto& [color, word] : HighlightColorTable())
    if (word.FOpenXmlValue == value || word.FWordMLValue == value) {
      if (color != 0) Properties().SetBackColor(color);
      return;
    }
}

void TdxShadingDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const TdxAlphaColor fill = GetImporter().GetWpSTColorValue(AReader, u"fill");
  if (fill == 0) return;
  const String pattern = Value(AReader);
  // Only a plain fill is taken: any pattern other than nil or clear drops the whole element.
  if (!pattern.empty() && pattern != u"nil" && pattern != u"clear") return;
  const TdxAlphaColor current = Properties().BackColor();
  // Shading yields to a back colour already set, other than these two values. With highlight
  // before shd the highlight stays; with shd first, the highlight overwrites it without a check.
  if (current == 0 || current == 0x00FFFFFF) Properties().SetBackColor(fill);
}

void TdxUnderlineDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const String value = Value(AReader);
  if (value.empty()) {
    Properties().SetFontUnderlineType(TdxRichEditUnderlineType::None);
  } else if (value == u"words") {
    Properties().SetFontUnderlineType(TdxRichEditUnderlineType::Single);
    Properties().SetUnderlineWordsOnly(true);
  } else {
    // A word that the table lacks still underlines, as Single.
    Properties().SetFontUnderlineType(
        UnderlineTypeTable().GetKeyByStringDef(value, TdxRichEditUnderlineType::Single));
  }
  const TdxAlphaColor color = GetImporter().GetWpSTColorValue(AReader, u"color");
  if (color != 0) Properties().SetUnderlineColor(color);
}

void TdxFontSizeDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const int32_t size = GetImporter().GetWpSTIntegerValue(AReader, u"val", -1);
  // The size is stored in half points as read, so 24 means 12 pt and isn't halved. A missing val
  // gives -1 and is skipped like 0 and negative sizes; 70000 is cut to 65535.
  if (size > 0) Properties().SetDoubleFontSize(std::min(size, kMaxDoubleFontSize));
}

void TdxFontScriptDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const String value = Value(AReader);
  // Any other value leaves the script unchanged.
  if (value == u"baseline")
    Properties().SetScript(TdxCharacterFormattingScript::Normal);
  else if (value == u"subscript")
    Properties().SetScript(TdxCharacterFormattingScript::Subscript);
  else if (value == u"superscript")
    Properties().SetScript(TdxCharacterFormattingScript::Superscript);
}

void TdxLanguageDestination::ProcessElementOpen(platform::XmlReader&) {}

String TdxFontNameDestination::ReadFontName(platform::XmlReader& AReader) {
  // A name of blanks names no face: it is no name at all, not one to look up.
  const auto named = [](String AName) { return platform::Trim(AName).empty() ? String() : AName; };
  // The name is returned as written, outer blanks included; hAnsi is asked only when ascii gives
  // no name.
  String name = named(GetImporter().ReadAttribute(AReader, u"ascii"));
  if (name.empty())
    name = named(GetImporter().ReadAttribute(
        AReader, GetImporter().GetWordProcessingMLValue(TdxWordProcessingMLValue(u"hAnsi", u"h-ansi"))));
  return name;
}

void TdxFontNameDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  // ReadFontName is virtual, so the document defaults change only the fallback; here an empty name
  // leaves the font alone.
  const String name = ReadFontName(AReader);
  if (!name.empty()) Properties().SetFontName(name);
}

String TdxDefaultFontNameDestination::ReadFontName(platform::XmlReader& AReader) {
  const String name = TdxFontNameDestination::ReadFontName(AReader);
  return name.empty() ? TdxRichEditControlCompatibility::DefaultFontName() : name;
}

void TdxRunStyleReferenceBaseDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  const String id = GetImporter().ReadAttribute(AReader, u"val");
  if (id.empty()) return;
  const int32_t index = LookupStyleIndex(id);
  // A negative index means that the id was not found, and the style stays as it was; for a run
  // that is the 0 set when its rPr began. The derived class decides where the index goes.
  if (index >= 0) AssignStyleIndex(index);
}

void TdxRunStyleReferenceDestination::AssignStyleIndex(int32_t AIndex) {
  GetImporter().Position().SetCharacterStyleIndex(AIndex);
}
