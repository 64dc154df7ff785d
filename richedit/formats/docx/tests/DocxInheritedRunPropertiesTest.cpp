// A run's properties are written only where they differ from what the run inherits (its
// character style, its paragraph's style, its table's style, the document's defaults), and the
// document reads back with every run formatted as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableStyle.h"

namespace docx_inherited_run_properties_test {

using TSetter = void (*)(TdxCharacterFormattingInfo&);

enum class TPlace { Body, Quote, Strong, Cell };

struct TCase {
  const char16_t* Text;
  TPlace Place;
  TSetter Set;
  // The run's rPr as written ("" for none).
  std::string Expected;
};

// Every property the writer writes, as the layout sees it (merged over every level).
std::string DescribeRun(TdxTextRunBase& ARun, const TdxSimplePieceTable& ATable) {
  const TdxCharacterFormattingInfo& f = ARun.MergedCharacterFormatting();
  return platform::ToUtf8(ARun.GetPlainText(ATable.TextBuffer())) + ":" + platform::ToUtf8(f.FontName()) +
         "/" + std::to_string(f.DoubleFontSize()) + "/" + (f.FontBold() ? "b" : "-") +
         (f.FontItalic() ? "i" : "-") + (f.AllCaps() ? "c" : "-") + (f.Hidden() ? "h" : "-") +
         (f.NoProof() ? "n" : "-") + "/s" + std::to_string(static_cast<int>(f.FontStrikeoutType())) + "/u" +
         std::to_string(static_cast<int>(f.FontUnderlineType())) + (f.UnderlineWordsOnly() ? "w" : "") + "," +
         std::to_string(f.UnderlineColor()) + "/" + std::to_string(f.ForeColor()) + "," +
         std::to_string(f.BackColor()) + "/" + std::to_string(static_cast<int>(f.Script()));
}

std::string Describe(TdxDocumentModel& AModel) {
  const TdxSimplePieceTable& table = *AModel.MainPieceTable();
  std::string result;
  for (int32_t r = 0; r < table.Runs()->Count(); ++r)
    result += DescribeRun(*static_cast<TdxTextRunBase*>(table.Runs()->GetItem(r)), table) + "\n";
  return result;
}

std::string Part(const std::vector<uint8_t>& APackage, const char16_t* AName) {
  const std::vector<uint8_t> part = platform::ZipReader(APackage).Extract(AName);
  return std::string(part.begin(), part.end());
}

std::string MainPart(const std::vector<uint8_t>& APackage) { return Part(APackage, u"word/document.xml"); }

// The expected markup with "{Name}" replaced by the id the styles part gives the style Name.
std::string WithStyleIds(std::string AMarkup, const std::string& AStyles) {
  for (size_t open = AMarkup.find('{'); open != std::string::npos; open = AMarkup.find('{')) {
    const size_t close = AMarkup.find('}', open);
    const std::string name = AMarkup.substr(open + 1, close - open - 1);
    const size_t named = AStyles.find("<w:name w:val=\"" + name + "\"/>");
    const std::string key = "w:styleId=\"";
    const size_t id = AStyles.rfind(key, named) + key.size();
    AMarkup.replace(open, close - open + 1, AStyles.substr(id, AStyles.find('"', id) - id));
  }
  return AMarkup;
}

// The rPr of the run whose text is AText: what stands between its w:r and its w:t.
std::string RunPropertiesOf(const std::string& APart, const std::string& AText) {
  const size_t text = APart.find(">" + AText + "</w:t>");
  if (text == std::string::npos) return "<no run " + AText + ">";
  const size_t run = APart.rfind("<w:r>", text);
  const size_t t = APart.rfind("<w:t", text);
  return APart.substr(run + 5, t - run - 5);
}

class DocxInheritedRunProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeOpenXmlFormat();
    TdxCharacterProperties& defaults = *FModel.DefaultCharacterProperties();
    defaults.SetFontName(u"Liberation Serif");
    defaults.SetDoubleFontSize(22);
    FQuote = new TdxParagraphStyle(&FModel, u"Quote", FModel.ParagraphStyles()->GetItem(0));
    FModel.ParagraphStyles()->Add(FQuote);
    FQuote->CharacterProperties()->SetFontItalic(true);
    FQuote->CharacterProperties()->SetDoubleFontSize(28);
    FStrong = new TdxCharacterStyle(&FModel, u"Strong", nullptr);
    FModel.CharacterStyles()->Add(FStrong);
    FStrong->CharacterProperties()->SetFontBold(true);
    FGrid = new TdxTableStyle(&FModel, u"Grid");
    FModel.TableStyles()->AddNewStyle(FGrid);
    FGrid->CharacterProperties()->SetForeColor(0xFF0000C0u);
  }

  // One paragraph per case, each run set through an input position with every use bit on, as
  // the readers of other formats leave runs; a cell case's paragraph becomes a 1 x 1 table.
  void Build(const std::vector<TCase>& ACases) {
    TdxSimplePieceTable& table = *FModel.MainPieceTable();
    TdxInputPosition position(&table);
    position.SetLogPosition(0);
    position.SetParagraphIndex(0);
    for (size_t i = 0; i < ACases.size(); ++i) {
      TdxCharacterFormattingInfo info;
      info.CopyFrom(*FModel.DefaultCharacterProperties()->Info().Info());
      if (ACases[i].Set) ACases[i].Set(info);
      position.CharacterFormatting().CopyFrom(info, TdxCharacterFormattingOptions::AllOptions());
      position.MergedCharacterFormatting().CopyFrom(info);
      table.InsertText(position, ACases[i].Text);
      table.InsertParagraph(position, position.LogPosition());
      position.SetLogPosition(position.LogPosition() + 1);
      position.SetParagraphIndex(position.ParagraphIndex() + 1);
    }
    auto& main = static_cast<TdxPieceTable&>(table);
    for (size_t i = ACases.size(); i-- > 0;) {
      const auto index = static_cast<int32_t>(i);
      TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(index);
      auto* run = static_cast<TdxTextRunBase*>(table.Runs()->GetItem(paragraph.FirstRunIndex()));
      switch (ACases[i].Place) {
        case TPlace::Quote:
          paragraph.SetParagraphStyleIndex(FModel.ParagraphStyles()->IndexOf(FQuote));
          break;
        case TPlace::Strong:
          run->SetCharacterStyleIndex(FModel.CharacterStyles()->IndexOf(FStrong));
          break;
        case TPlace::Cell:
          main.ConvertParagraphsToTable(index, 1, 1)->SetStyleIndex(FModel.TableStyles()->IndexOf(FGrid));
          break;
        case TPlace::Body:
          break;
      }
    }
  }

  std::vector<uint8_t> Save() {
    platform::MemoryStream stream;
    TdxOpenXmlExporter(&FModel, nullptr).Export(stream);
    return stream.Data();
  }

  TdxDocumentModel FModel;
  TdxParagraphStyle* FQuote = nullptr;  // owned by the model
  TdxCharacterStyle* FStrong = nullptr;
  TdxTableStyle* FGrid = nullptr;
};

TEST_F(DocxInheritedRunProperties, OnlyWhatDiffersIsWrittenAndEveryRunReadsBackEqual) {
  const std::vector<TCase> cases = {
      {u"inherited", TPlace::Body, nullptr, ""},
      {u"bold", TPlace::Body, [](TdxCharacterFormattingInfo& F) { F.SetFontBold(true); },
       "<w:rPr><w:b w:val=\"1\"/></w:rPr>"},
      {u"arial", TPlace::Body, [](TdxCharacterFormattingInfo& F) { F.SetFontName(u"Arial"); },
       "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/></w:rPr>"},
      // Italic and size equal to the paragraph style's are left to it; a different italic is not.
      {u"quoted", TPlace::Quote,
       [](TdxCharacterFormattingInfo& F) {
         F.SetFontItalic(true);
         F.SetDoubleFontSize(28);
       },
       ""},
      {u"upright", TPlace::Quote,
       [](TdxCharacterFormattingInfo& F) {
         F.SetFontItalic(false);
         F.SetDoubleFontSize(28);
       },
       "<w:rPr><w:i w:val=\"0\"/></w:rPr>"},
      {u"styled", TPlace::Strong, [](TdxCharacterFormattingInfo& F) { F.SetFontBold(true); },
       "<w:rPr><w:rStyle w:val=\"{Strong}\"/></w:rPr>"},
      {u"unbolded", TPlace::Strong, [](TdxCharacterFormattingInfo& F) { F.SetFontBold(false); },
       "<w:rPr><w:rStyle w:val=\"{Strong}\"/><w:b w:val=\"0\"/></w:rPr>"},
      {u"celled", TPlace::Cell, [](TdxCharacterFormattingInfo& F) { F.SetForeColor(0xFF0000C0u); }, ""},
      // The table style colours the cell; a run of the automatic colour keeps its own.
      {u"black", TPlace::Cell, nullptr, "<w:rPr><w:color w:val=\"auto\"/></w:rPr>"},
      // The underline is one element: a colour of its own brings the inherited type with it.
      {u"underlined", TPlace::Body,
       [](TdxCharacterFormattingInfo& F) {
         F.SetFontUnderlineType(TdxRichEditUnderlineType::Single);
         F.SetUnderlineColor(0xFF00C000u);
       },
       "<w:rPr><w:u w:val=\"single\" w:color=\"00C000\"/></w:rPr>"},
  };
  Build(cases);
  const std::string before = Describe(FModel);
  const std::vector<uint8_t> package = Save();
  const std::string part = MainPart(package);
  const std::string styles = Part(package, u"word/styles.xml");
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(RunPropertiesOf(part, platform::ToUtf8(c.Text)), WithStyleIds(c.Expected, styles));
  }
  platform::MemoryStream stream(package);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  EXPECT_EQ(Describe(reopened), before) << part;
}

// A document of many paragraphs whose runs all set every property stays small: a paragraph
// costs its text and what differs, not every property of every run.
TEST_F(DocxInheritedRunProperties, ManyParagraphsOfFullySetRunsStayNearTheSizeOfTheirText) {
  const TSetter bold = [](TdxCharacterFormattingInfo& F) { F.SetFontBold(true); };
  std::vector<TCase> cases;
  for (int i = 0; i < 200; ++i)
    cases.push_back({u"Lorem ipsum dolor sit amet", TPlace::Body, i % 2 ? nullptr : bold, ""});
  Build(cases);
  const std::string before = Describe(FModel);
  const std::vector<uint8_t> package = Save();
  EXPECT_LT(MainPart(package).size(), 200u * 120u);
  platform::MemoryStream stream(package);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  EXPECT_EQ(Describe(reopened), before);
}

}  // namespace docx_inherited_run_properties_test
