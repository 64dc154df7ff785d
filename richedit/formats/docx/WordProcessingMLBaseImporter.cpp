/*
 * Supports the DOCX reader with what several parts of a document share: style and list records
 * kept by id, colour parsing, and the destinations for the elements being read. The records are
 * filled first, through the registering methods or the collections handed out by reference, and
 * the lookups then turn an id into a model index, so an id has to be recorded before it is looked
 * up. Destinations for paragraphs, runs, texts and the two property elements are kept as spares
 * between elements, while those for bookmarks and sections are made anew. Bookmarks and range
 * permissions wait as records until InsertBookmarksAndRangePermissions creates them in the piece
 * table.
 */
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"

#include <set>

#include "richedit/formats/docx/DocumentDestinations.h"
#include "richedit/formats/docx/ParagraphDestinations.h"
#include "richedit/formats/docx/SectionDestinations.h"
#include "richedit/formats/docx/TableDestinations.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"

namespace {

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for any other character, so that
// ParseColor can tell a bad digit from the digit 0.
int HexDigit(Char C) {
  return C >= u'0' && C <= u'9'   ? C - u'0'
         : C >= u'a' && C <= u'f' ? C - u'a' + 10
         : C >= u'A' && C <= u'F' ? C - u'A' + 10
                                  : -1;
}

}  // namespace

TdxWordProcessingMLBaseImporter::TdxWordProcessingMLBaseImporter(TdxDocumentModel* ADocumentModel,
                                                                 IdxImporterOptions* AOptions)
    : TdxRichEditDestinationAndXmlBasedImporter(ADocumentModel, AOptions) {}

TdxWordProcessingMLBaseImporter::~TdxWordProcessingMLBaseImporter() = default;

// Appends a record without looking for an earlier one with the same id, so it is up to the caller
// whether an id is repeated.
void TdxWordProcessingMLBaseImporter::RegisterCharacterStyle(const String& AStyleId, int32_t AIndex) {
  TdxOpenXmlStyleInfo& info = FCharacterStyleInfos.Add();
  info.StyleId = AStyleId;
  info.StyleIndex = AIndex;
}

void TdxWordProcessingMLBaseImporter::RegisterParagraphStyle(const String& AStyleId, int32_t AIndex) {
  TdxOpenXmlStyleInfo& info = FParagraphStyleInfos.Add();
  info.StyleId = AStyleId;
  info.StyleIndex = AIndex;
}

// An id with no record gives -1. Index 0 is a real style, so callers must test for a negative
// result and not for zero.
int32_t TdxWordProcessingMLBaseImporter::LookupStyleIndexById(const String& AStyleId,
                                                              const TdxOpenXmlStyleInfoCollection& AInfos) {
  const TdxOpenXmlStyleInfo* info = AInfos.LookupStyleById(AStyleId);
  return info ? info->StyleIndex : -1;
}

int32_t TdxWordProcessingMLBaseImporter::LookupParagraphStyleIndex(const String& AStyleId) const {
  return LookupStyleIndexById(AStyleId, FParagraphStyleInfos);
}
int32_t TdxWordProcessingMLBaseImporter::LookupCharacterStyleIndex(const String& AStyleId) const {
  return LookupStyleIndexById(AStyleId, FCharacterStyleInfos);
}
int32_t TdxWordProcessingMLBaseImporter::LookupTableStyleIndex(const String& AStyleId) const {
  return LookupStyleIndexById(AStyleId, FTableStyleInfos);
}
int32_t TdxWordProcessingMLBaseImporter::LookupTableCellStyleIndex(const String& AStyleId) const {
  return LookupStyleIndexById(AStyleId, FTableCellStyleInfos);
}

int32_t TdxWordProcessingMLBaseImporter::LookupListIndexByNumberingId(int32_t ANumberingId) const {
  // The subscript operator would insert an entry with the value 0 for an unknown id, which would
  // then pass for a list with index 0; find leaves the map as it is.
  const auto found = FListInfos.find(ANumberingId);
  return found == FListInfos.end() ? -1 : found->second;
}

// Takes exactly six hexadecimal digits after at most one leading "#". "#1F497D" gives 0xFF1F497D,
// while "FFF" has the wrong length and gives ADefault; the three-digit form is handled in
// ParseMSWordColor alone.
TdxAlphaColor TdxWordProcessingMLBaseImporter::ParseColor(const String& AText, TdxAlphaColor ADefault) {
  String text = AText;
  if (!text.empty() && text[0] == u'#') text.erase(0, 1);
  if (text.size() != 6) return ADefault;
  uint32_t rgb = 0;
  for (const Char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return ADefault;
    rgb = rgb << 4 | static_cast<uint32_t>(digit);
  }
  // Six digits fill the low 24 bits, so the top byte is free for a full alpha. This keeps a
  // written black, 0xFF000000, distinct from the value 0 that callers use for no colour.
  return 0xFF000000u | rgb;
}

TdxAlphaColor TdxWordProcessingMLBaseImporter::ParsePresetColor(const String& AName, TdxAlphaColor ADefault) {
  const auto found = PresetColorTable().find(AName);
  return found == PresetColorTable().end() ? ADefault : found->second;
}

TdxAlphaColor TdxWordProcessingMLBaseImporter::GetWpSTColorOrDefault(platform::XmlReader& AReader,
                                                                     const String& AName,
                                                                     TdxAlphaColor ADefault) const {
  const String value = ReadAttribute(AReader, AName);
  return value.empty() ? ADefault : ParseColor(value, ADefault);
}

// Tidies the text step by step until it is either a highlight name or six digits for ParseColor.
// "#F80" becomes "F80", then "FF8800", and gives 0xFFFF8800; "FF" is padded to "0000FF". Text that
// still holds a character that is no hexadecimal digit gives 0.
TdxAlphaColor TdxWordProcessingMLBaseImporter::ParseMSWordColor(String AText) {
  for (size_t at; (at = AText.find(u'#')) != String::npos;) AText.erase(at, 1);
  // The first "[" is paired with the last "]", so everything between two bracketed parts goes as
  // well: "a[1]b[2]c" leaves "ac". Trimming has to come afterwards, because removing the brackets
  // can leave a space at the end that would spoil the name comparison.
  const size_t open = AText.find(u'['), close = AText.rfind(u']');
  if (open != String::npos && close != String::npos && close > open) AText.erase(open, close - open + 1);
  AText = platform::Trim(AText);
  // Names are tried before the length is adjusted. A three-letter name such as "red" would
  // otherwise be doubled to "rreedd" and fail as a number.
  for (const auto& [color, word] : HighlightColorTable())
    if (word.FOpenXmlValue == AText) return color;
  if (AText.size() >= 6)
    AText.resize(6);
  else if (AText.size() == 3)
    AText = String{AText[0], AText[0], AText[1], AText[1], AText[2], AText[2]};
  else
    AText.insert(0, 6 - AText.size(), u'0');
  return ParseColor(AText, 0);
}

TdxAlphaColor TdxWordProcessingMLBaseImporter::GetMSWordColorValue(platform::XmlReader& AReader,
                                                                   const String& AName) const {
  // An absent attribute gives 0, whose alpha is zero, so the caller can tell it from a black that
  // was written out.
  const std::optional<String> value = AReader.GetAttribute(AName);
  return value ? ParseMSWordColor(*value) : 0;
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateParagraphDestination() {
  return ReuseOrMakeDestination(FSpareParagraph, *this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateRunDestination() {
  return ReuseOrMakeDestination(FSpareRun, *this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateTextDestination() {
  return ReuseOrMakeDestination(FSpareText, *this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateRunPropertiesDestination(
    TdxCharacterFormattingBase* ACharacterFormatting) {
  // Taken again once nothing but the spare holds it, as ReuseOrMakeDestination does.
  if (FSpareRunProperties && FSpareRunProperties.use_count() == 1) {
    // The reused object still points at the formatting of the run before, so it has to be given
    // the new target before it is handed out.
    FSpareRunProperties->Restart(ACharacterFormatting);
    return FSpareRunProperties;
  }
  // Reached for the first rPr and also while an earlier one is still being read. The new object
  // then takes the place of the spare, and the older one lives on through the pointers its readers
  // hold.
  FSpareRunProperties = std::make_shared<TdxRunPropertiesDestination>(*this, ACharacterFormatting);
  return FSpareRunProperties;
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateParagraphPropertiesDestination(
    TdxParagraphDestination* AParagraph) {
  // A count of one means that only this field holds the object. A paragraph nested in another, as
  // in a text box, may ask while the outer pPr is still in use, and restarting that one would turn
  // its remaining properties to the wrong paragraph.
  if (FSpareParagraphProperties && FSpareParagraphProperties.use_count() == 1) {
    FSpareParagraphProperties->Restart(AParagraph);
    return FSpareParagraphProperties;
  }
  FSpareParagraphProperties = std::make_shared<TdxParagraphPropertiesDestination>(*this, AParagraph);
  return FSpareParagraphProperties;
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateBookmarkStartElementDestination(
    platform::XmlReader&) {
  return std::make_shared<TdxBookmarkStartElementDestination>(*this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateBookmarkEndElementDestination(platform::XmlReader&) {
  return std::make_shared<TdxBookmarkEndElementDestination>(*this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateVersionDestination(platform::XmlReader&) {
  return std::make_shared<TdxDocumentVersionDestination>(*this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateInnerSectionDestination(platform::XmlReader&) {
  // Only the main text has sections: a sectPr in a header, a note or a text box is passed over,
  // so a header cannot name itself again through a section of its own.
  if (PieceTable() != static_cast<TdxSimplePieceTable*>(DocumentModel()->MainPieceTable()))
    return std::make_shared<TdxEmptyDestination>(*this);
  return std::make_shared<TdxInnerSectionDestination>(*this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateLastSectionDestination(
    platform::XmlReader& AReader) {
  // The same test as for an inner section: a sectPr met while another piece table is being filled
  // must not change the last section of the main text.
  if (PieceTable() != static_cast<TdxSimplePieceTable*>(DocumentModel()->MainPieceTable()))
    return std::make_shared<TdxEmptyDestination>(*this);
  (void)AReader;
  return std::make_shared<TdxLastSectionDestination>(*this);
}

TdxDestinationPtr TdxWordProcessingMLBaseImporter::CreateTableDestination(platform::XmlReader& AReader) {
  // The leading "::" picks the free function. Without it the name would find this one-argument
  // member first and the call would not compile.
  return ::CreateTableDestination(*this, AReader);
}

void TdxWordProcessingMLBaseImporter::InsertBookmarksAndRangePermissions() {
  // The current piece table may be of a simpler kind that is not a TdxPieceTable; nothing is
  // created for it then.
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(PieceTable());
  if (pieceTable == nullptr) return;
  // Names already present in the piece table are gathered before anything is added, so that the
  // records are checked against what was there beforehand.
  std::set<String> existing;
  const TdxBookmarkCollection& bookmarks = *pieceTable->Bookmarks();
  for (int32_t i = 0; i < bookmarks.Count(); ++i) existing.insert(bookmarks.GetItem(i)->Name());
  // CreateBookmarkCore takes a start and a length, so a record from 4 to 9 is passed as 4 and 5.
  // ApplyDocumentPermission below takes both ends instead.
  for (const TdxImportBookmarkInfo* info : PieceTableInfo().ValidBookmarks(existing))
    pieceTable->CreateBookmarkCore(info->Start(), info->End() - info->Start(), false, info->Name());
  for (const TdxImportRangePermissionInfo* info : PieceTableInfo().ValidRangePermissions())
    pieceTable->ApplyDocumentPermission(info->Start(), info->End(), info->PermissionInfo());
}
