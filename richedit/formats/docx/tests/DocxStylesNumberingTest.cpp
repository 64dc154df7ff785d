/*
 * Builds small DOCX packages in memory from XML snippets, loads them with the OpenXML importer and
 * checks the styles, numbering and paragraph defaults that end up in the model. The string helpers
 * nest: element text goes into a styles or numbering part, the parts go into a zipped package, and
 * its bytes are loaded into a model the test owns. The fixture registers the format before the
 * tests that load packages. The last test goes the other way: it builds a model by hand, exports
 * it, reloads it and compares text descriptions of both models.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/NumberingDestinations.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/docx/StyleDestinations.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace docx_styles_numbering_test {

// The namespace bound to the w prefix in the document, styles and numbering parts. A part written
// with another namespace would not hold the elements the importer looks for.
const std::string kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Used here as the stem of relationship types: with "/styles", "/numbering" or "/officeDocument"
// added it tells the reader what a target part is.
const std::string kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Zips a minimal package. Passing an empty styles or numbering string leaves that part out
// altogether, with its relationship, which is a different case from a part that is present but
// holds nothing. The body goes in as raw XML, so the caller has to keep it well formed.
std::vector<uint8_t> Docx(const std::string& ABody, const std::string& AStyles,
                          const std::string& ANumbering) {
  // The namespace of the .rels files themselves; kR, by contrast, goes into the Type attributes of
  // the relationships inside them.
  const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
  std::string documentRels = "<Relationships xmlns=\"" + rels + "\">";
  // The relationship is written under the same condition as the zip entry below, so no
  // relationship points at a part that was left out.
  if (!AStyles.empty())
    documentRels += "<Relationship Id=\"rId1\" Type=\"" + kR + "/styles\" Target=\"styles.xml\"/>";
  if (!ANumbering.empty())
    documentRels += "<Relationship Id=\"rId2\" Type=\"" + kR + "/numbering\" Target=\"numbering.xml\"/>";
  documentRels += "</Relationships>";
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + kR +
                          "/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", "<w:document xmlns:w=\"" + kW + "\"><w:body>" + ABody + "</w:body></w:document>"},
      {"word/_rels/document.xml.rels", documentRels},
      {"word/styles.xml", AStyles},
      {"word/numbering.xml", ANumbering}};
  platform::MemoryStream target;
  platform::ZipWriter writer(target);
  // Entries with empty text are skipped here, which is what makes the styles and numbering parts
  // optional.
  for (const auto& [name, text] : entries)
    if (!text.empty()) writer.Add(platform::FromUtf8(name), std::vector<uint8_t>(text.begin(), text.end()));
  // A zip archive ends with its central directory, so the bytes are taken only after the writer
  // has finished.
  writer.Finish();
  return target.Data();
}

std::string Styles(const std::string& AContent) {
  return "<w:styles xmlns:w=\"" + kW + "\">" + AContent + "</w:styles>";
}
std::string Numbering(const std::string& AContent) {
  return "<w:numbering xmlns:w=\"" + kW + "\">" + AContent + "</w:numbering>";
}
// Puts id, name and content in without escaping. Content can therefore be nested elements, and a
// name can carry entity references such as "&c;" straight into the XML. The id is what basedOn,
// next, link and pStyle refer to; the name is what the tests look up in the model.
std::string Style(const std::string& AType, const std::string& AId, const std::string& AName,
                  const std::string& AContent = std::string()) {
  return "<w:style w:type=\"" + AType + "\" w:styleId=\"" + AId + "\"><w:name w:val=\"" + AName + "\"/>" +
         AContent + "</w:style>";
}

// Takes the model from the caller instead of making one, so a test can also load into a model that
// already holds a document.
void Load(TdxDocumentModel& AModel, const std::vector<uint8_t>& ABytes) {
  platform::MemoryStream stream(ABytes);
  LoadDocumentOpenXmlContent(AModel, stream);
}

// Returns null when the name is unknown, which lets a test assert that a style was not read at
// all.
TdxParagraphStyle* ParagraphStyleNamed(const TdxDocumentModel& AModel, const String& AName) {
  const int32_t index = AModel.ParagraphStyles()->GetStyleIndexByName(AName);
  return index < 0 ? nullptr : AModel.ParagraphStyles()->GetItem(index);
}

// Registers the format once for the whole suite. The level text test below needs no fixture
// because it calls only a conversion function and loads no package.
class DocxStylesAndLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeOpenXmlFormat(); }
};

// One package holds many style cases at once, so the assertions below each pick out the style that
// shows one rule.
TEST_F(DocxStylesAndLists, StylesTakeOverNamesAndLinkParentsPairsAndNextStyles) {
  TdxDocumentModel model;
  const int32_t stylesBefore = model.ParagraphStyles()->Count();
  ASSERT_GT(stylesBefore, 0);
  // Takes the name of a style that a new model already has, whatever it is called, so that the
  // "Taken" style in the package is sure to collide with it.
  const String existing = model.ParagraphStyles()->GetItem(stylesBefore - 1)->StyleName();
  const std::string existingName = platform::ToUtf8(existing);
  // "Taken" has its own id but the existing style's name. Ids and names differ on purpose in
  // several entries, such as LoopA and "Loop A", so a lookup that mixed up the two would fail.
  const std::string styles = Styles(
      "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault>"
      "<w:pPrDefault><w:pPr/></w:pPrDefault></w:docDefaults>" +
      Style("paragraph", "Taken", existingName, "<w:rPr><w:b/></w:rPr>") +
      // A basedOn naming a later style; a pair whose second link would close a loop; a self link.
      Style("paragraph", "Child", "Child", "<w:basedOn w:val=\"Later\"/><w:next w:val=\"Taken\"/>") +
      Style("paragraph", "LoopA", "Loop A", "<w:basedOn w:val=\"LoopB\"/>") +
      Style("paragraph", "LoopB", "Loop B", "<w:basedOn w:val=\"LoopA\"/>") +
      Style("paragraph", "Self", "Self", "<w:basedOn w:val=\"Self\"/><w:link w:val=\"Chars\"/>") +
      Style("paragraph", "Later", "Later", "<w:pPr><w:jc w:val=\"center\"/></w:pPr>") +
      Style("character", "Chars", "Chars", "<w:link w:val=\"Self\"/><w:rPr><w:i/></w:rPr>") +
      Style("paragraph", "Hidden", "Hidden", "<w:hidden/><w:semiHidden/><w:qFormat/>") +
      "<w:style w:type=\"paragraph\"><w:name w:val=\"No id\"/></w:style>" +
      Style("unknown", "Odd", "Odd kind") +
      Style("table", "Grid", "Grid",
            "<w:rPr><w:b/></w:rPr><w:tcPr><w:noWrap/></w:tcPr><w:tblStylePr "
            "w:type=\"firstRow\"><w:rPr><w:i/></w:rPr>"
            "</w:tblStylePr>") +
      Style("tableCell", "CellA", "Cell A", "<w:basedOn w:val=\"CellA\"/><w:rPr><w:i/></w:rPr>"));
  Load(model,
       Docx("<w:p><w:pPr><w:pStyle w:val=\"Child\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>", styles, ""));

  // Both w:sz and DoubleFontSize count half points, so 24 stands for 12 points and needs no
  // conversion.
  EXPECT_EQ(model.DefaultCharacterProperties()->Info().Info()->DoubleFontSize(), 24);
  // The package's run defaults give a size but no font, so the font has to come from the
  // importer's own fallback.
  EXPECT_EQ(model.DefaultCharacterProperties()->Info().Info()->FontName(), u"Times New Roman");
  // The bold can only have come from the package, so finding it under the old name shows that the
  // imported style took that name.
  TdxParagraphStyle* taken = ParagraphStyleNamed(model, existing);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->CharacterProperties()->Info().Info()->FontBold());
  TdxParagraphStyle* child = ParagraphStyleNamed(model, u"Child");
  TdxParagraphStyle* later = ParagraphStyleNamed(model, u"Later");
  ASSERT_TRUE(child && later);
  // "Child" comes before "Later" in the part, so its parent can be resolved only once the later
  // style is known too.
  EXPECT_EQ(child->Parent(), later);
  EXPECT_EQ(child->NextParagraphStyle(), taken);
  // Loop A gets Loop B as its parent. Giving Loop B the parent Loop A would then close a circle,
  // so that second link is dropped and Loop B becomes a root. Code that walks up the parents
  // relies on reaching a null.
  EXPECT_EQ(ParagraphStyleNamed(model, u"Loop A")->Parent(), ParagraphStyleNamed(model, u"Loop B"));
  EXPECT_EQ(ParagraphStyleNamed(model, u"Loop B")->Parent(), nullptr);
  TdxParagraphStyle* self = ParagraphStyleNamed(model, u"Self");
  EXPECT_EQ(self->Parent(), nullptr);
  const int32_t chars = model.CharacterStyles()->GetStyleIndexByName(u"Chars");
  ASSERT_GE(chars, 0);
  // The package states the link on both styles. It is looked up from the character style here and
  // must lead back to the paragraph style.
  EXPECT_EQ(model.StyleLinkManager()->GetLinkedParagraphStyle(model.CharacterStyles()->GetItem(chars)), self);
  TdxParagraphStyle* hidden = ParagraphStyleNamed(model, u"Hidden");
  // Three separate flags; w:qFormat is the one that appears as Primary.
  EXPECT_TRUE(hidden->Hidden() && hidden->Semihidden() && hidden->Primary());
  // A style without a styleId cannot be referred to and is not added; nor is the one below, whose
  // type is unknown.
  EXPECT_EQ(ParagraphStyleNamed(model, u"No id"), nullptr);
  EXPECT_EQ(ParagraphStyleNamed(model, u"Odd kind"), nullptr);
  const int32_t grid = model.TableStyles()->GetStyleIndexByName(u"Grid");
  ASSERT_GE(grid, 0);
  // The italic is written inside the firstRow block, while the table style itself is bold. Reading
  // it from the conditional style shows that nested run properties land on the block they belong
  // to.
  TdxTableConditionalStyle* firstRow =
      model.TableStyles()->GetItem(grid)->ConditionalStyleProperties()->GetStyleSafe(
          TdxRichEditConditionalTableStyleFormattingType::FirstRow);
  EXPECT_TRUE(firstRow->CharacterProperties()->Info().Info()->FontItalic());
  // WordprocessingML defines paragraph, character, table and numbering styles; tableCell is an
  // extra type that the importer keeps in a collection of its own. This one names itself as its
  // base and so ends up without a parent.
  const int32_t cell = model.TableCellStyles()->GetStyleIndexByName(u"Cell A");
  ASSERT_GE(cell, 0);
  EXPECT_TRUE(model.TableCellStyles()->GetItem(cell)->CharacterProperties()->Info().Info()->FontItalic());
  EXPECT_EQ(model.TableCellStyles()->GetItem(cell)->Parent(), nullptr);
  // A paragraph stores the index of its style, so this also shows that the id in pStyle was turned
  // into the right index.
  const TdxSimpleParagraph& paragraph = *model.MainPieceTable()->Paragraphs()->GetItem(0);
  EXPECT_EQ(model.ParagraphStyles()->GetItem(paragraph.ParagraphStyleIndex()), child);
}

// Level texts count levels from 1 while display formats count from 0: "%2" becomes "%1:s". "%0"
// has nothing below it and stays 0. In "%%1" the first percent is not followed by a digit and is
// kept, and the second starts a placeholder, giving "%%0:s".
TEST(DocxLevelText, PlaceholdersBecomeZeroBasedAndOtherPercentsStay) {
  const std::vector<std::pair<String, String>> cases = {
      {u"%1.", u"%0:s."},    {u"%1.%2.%3", u"%0:s.%1:s.%2:s"},
      {u"%0", u"%0:s"},      {u"100% done", u"100% done"},
      {u"%", u"%"},          {u"%%1", u"%%0:s"},
      {u"\u2022", u"\u2022"}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ConvertOpenXmlLevelText(text), expected) << platform::ToUtf8(text);
}

TEST_F(DocxStylesAndLists, LevelsOverridesAndStyleNumberingAreRead) {
  // One definition per restart case on level 2; the last holds the other level settings.
  const std::vector<std::pair<std::string, int32_t>> restarts = {{"0", 2},
                                                                 {"1", 2},
                                                                 {"2", 1},
                                                                 {"3", 0},
                                                                 // below the outermost level: clamped
                                                                 {"5", 0},
                                                                 {"12", 0}};
  // The level under test is 2, counted from 0. The expected results equal 3 minus the given value,
  // kept within 0 to 2: a value of 2 gives 1, 0 would give 3 and is held at 2, and 5 would give -2
  // and is held at 0.
  std::string numbering;
  for (size_t i = 0; i < restarts.size(); ++i)
    numbering += "<w:abstractNum w:abstractNumId=\"" + std::to_string(i) +
                 "\"><w:lvl w:ilvl=\"2\"><w:lvlRestart w:val=\"" + restarts[i].first +
                 "\"/></w:lvl></w:abstractNum>";
  // The "main" definition mixes good values with ones out of range: a negative start, an nsid
  // above the signed range and a level 9, where the format has levels 0 to 8. After it come a
  // definition without an id, an instance naming an unknown definition, a repeated numId and an
  // instance without an id.
  numbering +=
      "<w:abstractNum w:abstractNumId=\"main\"><w:nsid w:val=\"80000000\"/><w:multiLevelType "
      "w:val=\"multilevel\"/>"
      "<w:lvl w:ilvl=\"0\" w:tplc=\"0409000F\"><w:start w:val=\"-3\"/><w:numFmt w:val=\"lowerRoman\"/>"
      "<w:lvlText w:val=\"%1.%2.%3\"/><w:lvlJc w:val=\"right\"/><w:suff w:val=\"space\"/></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:lvlText w:val=\"50% of %2\"/></w:lvl>"
      "<w:lvl w:ilvl=\"9\"><w:start w:val=\"7\"/></w:lvl></w:abstractNum>"
      "<w:abstractNum><w:lvl w:ilvl=\"0\"/></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"main\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride "
      "w:val=\"5\"/>"
      "</w:lvlOverride><w:lvlOverride w:ilvl=\"1\"><w:lvl><w:start w:val=\"4\"/></w:lvl></w:lvlOverride>"
      "<w:lvlOverride w:ilvl=\"9\"><w:startOverride w:val=\"2\"/></w:lvlOverride></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"missing\"/></w:num>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num><w:abstractNumId w:val=\"0\"/></w:num>";
  // "Listed" takes its numbering from the style. "Unlisted" uses numId 0, which in this format
  // removes numbering and does not name a list.
  const std::string styles = Styles(
      Style("paragraph", "Listed", "Listed",
            "<w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>") +
      Style("paragraph", "Unlisted", "Unlisted", "<w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr>"));
  // The first paragraph uses an instance that resolves, the second one whose definition does not
  // exist.
  const std::string body =
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
      "w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
      "w:val=\"2\"/></w:numPr></w:pPr><w:r><w:t>b</w:t></w:r></w:p>";
  TdxDocumentModel model;
  Load(model, Docx(body, styles, Numbering(numbering)));

  const TdxAbstractNumberingListCollection& abstracts = *model.AbstractNumberingLists();
  ASSERT_EQ(abstracts.Count(),
            static_cast<int32_t>(restarts.size()) + 1);  // the one without an id is dropped
  for (size_t i = 0; i < restarts.size(); ++i)
    EXPECT_EQ(abstracts.GetItem(static_cast<int32_t>(i))
                  ->Levels()
                  .GetItem(2)
                  ->ListLevelProperties()
                  ->RelativeRestartLevel(),
              restarts[i].second)
        << restarts[i].first;
  // The "main" definition was written after the six restart definitions, so it sits at index 6.
  const TdxAbstractNumberingList& main = *abstracts.GetItem(static_cast<int32_t>(restarts.size()));
  // Hex 80000000 is one more than INT32_MAX. It is held at the maximum and does not wrap round to
  // a negative id.
  EXPECT_EQ(main.GetId(), INT32_MAX);
  const TdxListLevelProperties& level0 = *main.Levels().GetItem(0)->ListLevelProperties();
  // The start of -3 is raised to 0.
  EXPECT_EQ(level0.Start(), 0);
  EXPECT_EQ(level0.Format(), TdxRichEditNumberingFormat::LowerRoman);
  EXPECT_EQ(level0.DisplayFormatString(), u"%0:s.%1:s.%2:s");
  EXPECT_EQ(level0.Alignment(), TdxListNumberAlignment::Right);
  EXPECT_EQ(level0.Separator(), Char(32));
  // The template code is written in hex and must be parsed that way, not as a decimal number.
  EXPECT_EQ(level0.TemplateCode(), 0x0409000F);
  // The percent after 50 is followed by a space and stays as text; only "%2" is a placeholder.
  EXPECT_EQ(main.Levels().GetItem(1)->ListLevelProperties()->DisplayFormatString(), u"50% of %1:s");
  EXPECT_EQ(main.Levels().GetItem(3)->ListLevelProperties()->Start(),
            1);  // a level not given keeps the defaults

  ASSERT_EQ(model.NumberingLists()->Count(), 2);  // "missing" names no definition
  const TdxNumberingList& list = *model.NumberingLists()->GetItem(0);
  // The instance refers to its definition by position in the collection, 6 here, and not by the id
  // "main" from the file.
  EXPECT_EQ(list.AbstractNumberingListIndex(), static_cast<int32_t>(restarts.size()));
  // The two override forms have different effects. A startOverride sets a flag and a new start on
  // the level, while a full w:lvl inside the override replaces the level's own properties, so
  // level 1 starts at 4. Level 2 was not overridden and keeps its flag off.
  const TdxAbstractListLevel& overridden = *list.Levels().GetItem(0);
  EXPECT_TRUE(overridden.OverrideStart());
  EXPECT_EQ(overridden.NewStart(), 5);
  EXPECT_EQ(list.Levels().GetItem(1)->ListLevelProperties()->Start(), 4);
  EXPECT_FALSE(list.Levels().GetItem(2)->OverrideStart());

  const TdxParagraphCollection& paragraphs =
      *static_cast<TdxPieceTable*>(model.MainPieceTable())->Paragraphs();
  EXPECT_EQ(paragraphs.GetItem(0)->GetNumberingListIndex(), 0);  // the first num 1 wins
  // An instance that could not be resolved leaves the paragraph without a list, and the load still
  // succeeds.
  EXPECT_LT(paragraphs.GetItem(1)->GetNumberingListIndex(), 0);
  TdxParagraphStyle* listed = ParagraphStyleNamed(model, u"Listed");
  EXPECT_EQ(listed->GetOwnNumberingListIndex(), 0);
  EXPECT_EQ(listed->GetOwnListLevelIndex(), 1);
  // Numbering removed by the style itself is stored as -2, so it stays distinct from a valid
  // index, which starts at 0.
  EXPECT_EQ(ParagraphStyleNamed(model, u"Unlisted")->GetOwnNumberingListIndex(), -2);
}

// The style points to instance 3 and through it to definition 0, while definition 1 points to the
// style by name. The importer has to join both directions, although styles and numbering are
// separate parts.
TEST_F(DocxStylesAndLists, ANumberingStyleLinksBothWays) {
  const std::string styles = Styles(
      Style("numbering", "Outline", "Outline", "<w:pPr><w:numPr><w:numId w:val=\"3\"/></w:numPr></w:pPr>"));
  const std::string numbering = Numbering(
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start "
      "w:val=\"2\"/></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"1\"><w:numStyleLink w:val=\"Outline\"/><w:lvl w:ilvl=\"0\"><w:start "
      "w:val=\"9\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/></w:num>");
  TdxDocumentModel model;
  Load(model, Docx("<w:p/>", styles, numbering));
  const int32_t style = model.NumberingListStyles()->GetStyleIndexByName(u"Outline");
  ASSERT_GE(style, 0);
  // The w:numId is 3, but it is the only instance in the part, so its index is 0.
  EXPECT_EQ(model.NumberingListStyles()->GetItem(style)->NumberingListIndex(), 0);
  // Definition 0 has no styleLink element of its own; the link back is worked out from the style
  // that uses its instance.
  EXPECT_EQ(model.AbstractNumberingLists()->GetItem(0)->StyleLinkIndex(), style);
  const TdxAbstractNumberingList& linked = *model.AbstractNumberingLists()->GetItem(1);
  EXPECT_EQ(linked.NumberingStyleReferenceIndex(), style);
  // The file gives this level a start of 9. A definition that borrows its levels from a style does
  // not take that value, so its own level still has the default of 1.
  EXPECT_EQ(linked.OwnLevels().GetItem(0)->ListLevelProperties()->Start(), 1);  // its own levels stay default
}

TEST_F(DocxStylesAndLists, HostilePartsFailCleanlyOrReadBounded) {
  TdxDocumentModel model;
  Load(model, Docx("<w:p><w:r><w:t>kept</w:t></w:r></w:p>", "", ""));
  // Kept to compare with the text after the failed loads.
  const String before =
      model.MainPieceTable()->GetPlainText(0, model.MainPieceTable()->DocumentEndLogPosition());
  // A truncated part and one that declares entities are refused; the open document stays.
  const std::string truncated = Styles(Style("paragraph", "A", "A")).substr(0, 120);
  // The entities multiply: a is 10 characters, b is 100 and c is 1,000, so the three references in
  // the name would expand to 3,000 characters. Another level of nesting would multiply that by ten
  // again.
  const std::string entities =
      "<?xml version=\"1.0\"?><!DOCTYPE w:styles [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
      Styles(Style("paragraph", "A", "&c;&c;&c;"));
  // Both loads go into the model that already holds "kept". The error must be raised before that
  // text is replaced, and the second round also shows that the model is still usable after the
  // first failure.
  for (const std::string& part : {truncated, entities}) {
    EXPECT_THROW_MESSAGE(Load(model, Docx("<w:p/>", part, "")), EdxRichEditException,
                         u"Invalid OpenXml file");
    EXPECT_EQ(model.MainPieceTable()->GetPlainText(0, model.MainPieceTable()->DocumentEndLogPosition()),
              before);
  }

  // A chain of 10,000 basedOn (work that grew with the square of it would show here): read, and
  // no style's ancestry is longer than the cap.
  constexpr int kChain = 10000;
  std::string chain;
  // The longest entry is a little over 100 bytes, so 110 for each style lets the string be built
  // without growing again.
  chain.reserve(kChain * 110);
  // Style i is based on style i + 1, so each base is defined after the style that needs it. The
  // last one names s10000, which does not exist, and so the chain has an end.
  for (int i = 0; i < kChain; ++i)
    chain += "<w:style w:type=\"paragraph\" w:styleId=\"s" + std::to_string(i) + "\"><w:name w:val=\"s" +
             std::to_string(i) + "\"/><w:basedOn w:val=\"s" + std::to_string(i + 1) + "\"/></w:style>";
  TdxDocumentModel chained;
  Load(chained, Docx("<w:p><w:pPr><w:pStyle w:val=\"s0\"/></w:pPr></w:p>", Styles(chain), ""));
  int depth = 0;
  // Counts the links from s0 up to a style without a parent. The loop ends only because the
  // importer leaves no circle among the parents.
  for (const TdxStyleBase* style = ParagraphStyleNamed(chained, u"s0"); style->Parent() != nullptr;
       style = style->Parent())
    ++depth;
  EXPECT_LE(depth, MaxStyleAncestry);
  // Without this check, an importer that dropped the parents altogether would pass the test of the
  // upper limit.
  EXPECT_GT(depth, 0);

  // 10,000 definitions and as many instances.
  constexpr int kLists = 10000;
  std::string lists;
  for (int i = 0; i < kLists; ++i)
    lists +=
        "<w:abstractNum w:abstractNumId=\"" + std::to_string(i) + "\"><w:lvl w:ilvl=\"0\"/></w:abstractNum>";
  // Instance ids start at 1 because 0 means no numbering, while definition ids start at 0;
  // instance i + 1 therefore uses definition i.
  for (int i = 0; i < kLists; ++i)
    lists += "<w:num w:numId=\"" + std::to_string(i + 1) + "\"><w:abstractNumId w:val=\"" +
             std::to_string(i) + "\"/></w:num>";
  TdxDocumentModel numbered;
  Load(numbered, Docx("<w:p/>", "", Numbering(lists)));
  EXPECT_EQ(numbered.AbstractNumberingLists()->Count(), kLists);
  EXPECT_EQ(numbered.NumberingLists()->Count(), kLists);
  // None of these definitions gives an nsid, so the ids compared here were assigned on load and
  // must not repeat.
  EXPECT_NE(numbered.AbstractNumberingLists()->GetItem(0)->GetId(),
            numbered.AbstractNumberingLists()->GetItem(1)->GetId());
}

// Styles, their links and lists, as text: what a save and reload must keep.
std::string DescribeStylesAndLists(const TdxDocumentModel& AModel) {
  std::string result;
  // Writes "-" for a missing style, so a lost parent or link shows up as a difference in the text.
  const auto name = [](const TdxStyleBase* AStyle) {
    return AStyle == nullptr ? std::string("-") : platform::ToUtf8(AStyle->StyleName());
  };
  const TdxParagraphStyleCollection& paragraphs = *AModel.ParagraphStyles();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const TdxParagraphStyle& style = *paragraphs.GetItem(i);
    // Uses the values after merging with parents and defaults. The comparison is about what a
    // paragraph ends up with, not about which style in the chain sets it.
    const auto merged = style.GetMergedWithDefaultParagraphProperties();
    result += "P " + name(&style) + " < " + name(style.Parent()) + " > " + name(style.NextParagraphStyle()) +
              " align " + std::to_string(static_cast<int>(merged->Info().Alignment())) + " list " +
              std::to_string(style.GetOwnNumberingListIndex()) + "/" +
              std::to_string(style.GetOwnListLevelIndex()) + " italic " +
              std::to_string(style.GetMergedWithDefaultCharacterProperties()->Info().FontItalic()) + "\n";
  }
  const TdxCharacterStyleCollection& characters = *AModel.CharacterStyles();
  for (int32_t i = 0; i < characters.Count(); ++i) {
    const TdxCharacterStyle& style = *characters.GetItem(i);
    result += "C " + name(&style) + " bold " +
              std::to_string(style.GetMergedWithDefaultCharacterProperties()->Info().FontBold()) +
              " linked " + name(AModel.StyleLinkManager()->GetLinkedParagraphStyle(&style)) + "\n";
  }
  const TdxAbstractNumberingListCollection& abstracts = *AModel.AbstractNumberingLists();
  // Lists, definitions and styles are written in collection order, and references are given as
  // indexes in places, so a reload that changed the order would fail as well.
  for (int32_t i = 0; i < abstracts.Count(); ++i) {
    result += "A";
    for (int32_t level = 0; level < TdxAbstractNumberingList::LevelCount; ++level) {
      const TdxListLevelProperties& p = *abstracts.GetItem(i)->Levels().GetItem(level)->ListLevelProperties();
      // One group for each level: start, format, display text and restart level, joined by colons.
      result += " " + std::to_string(p.Start()) + ":" + std::to_string(static_cast<int>(p.Format())) + ":" +
                platform::ToUtf8(p.DisplayFormatString()) + ":" + std::to_string(p.RelativeRestartLevel());
    }
    result += "\n";
  }
  const TdxNumberingListCollection& lists = *AModel.NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const TdxNumberingList& list = *lists.GetItem(i);
    result += "L " + std::to_string(list.AbstractNumberingListIndex());
    // Only overridden levels are written: a new start of 5 on level 0 gives " 0=5", and a list
    // without overrides shows just its definition's index.
    for (int32_t level = 0; level < TdxAbstractNumberingList::LevelCount; ++level)
      if (list.Levels().GetItem(level)->OverrideStart())
        result +=
            " " + std::to_string(level) + "=" + std::to_string(list.Levels().GetItem(level)->NewStart());
    result += "\n";
  }
  const TdxParagraphCollection& body = *static_cast<TdxPieceTable*>(AModel.MainPieceTable())->Paragraphs();
  // The two last numbers are the list index and the level, so "p Normal 4/2" is a Normal paragraph
  // on level 2 of list 4.
  for (int32_t i = 0; i < body.Count(); ++i)
    result += "p " + name(paragraphs.GetItem(body.GetItem(i)->ParagraphStyleIndex())) + " " +
              std::to_string(body.GetItem(i)->GetNumberingListIndex()) + "/" +
              std::to_string(body.GetItem(i)->GetListLevelIndex()) + "\n";
  return result;
}

// What a package's paragraphs take where no style says otherwise: the format's single lines and
// no spacing when it sets no pPrDefault (as LibreOffice lays such a file out), its own where it
// does; never a new document's spacing.
TEST_F(DocxStylesAndLists, ParagraphDefaultsAreTheFormatsWhereThePackageSetsNone) {
  using S = TdxRichEditParagraphLineSpacing;
  // The paragraph names no style and sets nothing itself, so only defaults can decide its spacing.
  const std::string body = "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
  // Spacing is given in twips, so 200 is 10 points. A w:line of 480 means double because, under
  // the automatic rule, 240 stands for one line.
  const struct {
    const char* Name;
    std::string Styles;
    S Line;
    int32_t AfterTwips;
  } cases[] = {
      {"no styles part", std::string(), S::Single, 0},
      {"styles without defaults", Styles(Style("paragraph", "Normal", "Normal")), S::Single, 0},
      {"run defaults only",
       Styles(
           "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"),
       S::Single, 0},
      {"its own defaults",
       Styles("<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after=\"200\" w:line=\"480\"/></w:pPr>"
              "</w:pPrDefault></w:docDefaults>"),
       S::Double, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new model for each case, so defaults read from one package cannot carry over into the
    // next.
    TdxDocumentModel model;
    Load(model, Docx(body, c.Styles, std::string()));
    const TdxParagraphProperties& defaults = *model.DefaultParagraphProperties();
    EXPECT_EQ(defaults.LineSpacingType(), c.Line);
    EXPECT_EQ(defaults.SpacingBefore(), 0);
    // The model may measure in units other than twips, so the expected value goes through its own
    // converter.
    EXPECT_EQ(defaults.SpacingAfter(), model.UnitConverter()->TwipsToModelUnits(c.AfterTwips));
  }
}

TEST_F(DocxStylesAndLists, StylesAndListsSurviveASaveAndReload) {
  TdxDocumentModel model;
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  // The three carriage returns split the text into four paragraphs: one for the style, one for the
  // style's list, one for a list of its own and one left plain.
  main.InsertPlainText(0, u"quoted\rfirst\rsecond\rplain");
  TdxParagraphStyleCollection& paragraphs = *model.ParagraphStyles();
  auto* quote = new TdxParagraphStyle(&model, u"Quote", paragraphs.GetItem(0));
  paragraphs.Add(quote);
  quote->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Center);
  quote->CharacterProperties()->SetFontItalic(true);
  auto* listed = new TdxParagraphStyle(&model, u"Listed", quote);
  const int32_t listedIndex = paragraphs.Add(listed);
  // Set only now because the two styles refer to each other: "Listed" has "Quote" as its parent,
  // and "Quote" names "Listed" as the next style.
  quote->SetNextParagraphStyleCore(listed);
  auto* strong = new TdxCharacterStyle(&model, u"Strong words", nullptr);
  model.CharacterStyles()->Add(strong);
  strong->CharacterProperties()->SetFontBold(true);
  model.StyleLinkManager()->CreateLinkCore(quote, strong);
  TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
  model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
  // A second instance with a changed start, so that the export has an override to write. It is
  // filled in before the move, since the local pointer is empty afterwards.
  auto overridden = std::make_unique<TdxNumberingList>(&model, 1);
  overridden->OwnLevels().GetItem(0)->SetOverrideStart(true);
  overridden->OwnLevels().GetItem(0)->SetNewStart(5);
  model.AddNumberingListUsingHistory(std::move(overridden));
  listed->SetNumberingListIndex(0);
  listed->SetNumberingListLevelIndex(1);
  // "Quote" and "Listed" were the last two styles added, so Count() - 2 is the index of "Quote".
  main.Paragraphs()->GetItem(0)->SetParagraphStyleIndex(paragraphs.Count() - 2);
  main.Paragraphs()->GetItem(1)->SetParagraphStyleIndex(listedIndex);
  // Puts the third paragraph in the last list directly, on level 2, while the second one gets its
  // list through the "Listed" style. The export has to keep both ways.
  main.AddParagraphToList(2, model.NumberingLists()->Count() - 1, 2);
  const std::string before = DescribeStylesAndLists(model);
  // Makes sure the directly numbered paragraph is in the description to begin with; otherwise two
  // texts that both lack it would compare as equal.
  ASSERT_NE(before.find("p Normal 4/2"), std::string::npos) << before;

  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  // The export leaves the stream at its end, so it must be rewound before the import reads it.
  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  EXPECT_EQ(DescribeStylesAndLists(reopened), before);
}

}  // namespace docx_styles_numbering_test
