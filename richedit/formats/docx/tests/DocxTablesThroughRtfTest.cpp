// DOCX tables carried through our RTF, as Save As does with a file a user opened: what the RTF
// reads back as has the sections, the text and the pages of the document it was saved from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace docx_tables_through_rtf_test {

using TBytes = std::vector<uint8_t>;

TBytes Package(const std::string& ABody) {
  using namespace docxtest;
  return docxtest::Package(
      {{"_rels/.rels", Relationships(Relation("rId1", kR + "/officeDocument", "word/document.xml"))},
       {"word/document.xml",
        "<w:document xmlns:w=\"" + kW + "\"><w:body>" + ABody +
            "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
            "w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" w:footer=\"720\"/></w:sectPr>"
            "</w:body></w:document>"}});
}

// What a user sees of a document: its sections, its pages and its text.
struct TDocumentShape {
  int32_t Sections = 0;
  int32_t Pages = 0;
  std::string Text;
  bool operator==(const TDocumentShape&) const = default;
};

void PrintTo(const TDocumentShape& AShape, std::ostream* AOut) {
  *AOut << AShape.Sections << " sections, " << AShape.Pages << " pages, " << AShape.Text.size()
        << " characters";
}

TDocumentShape ShapeOf(TdxDocumentModel& AModel) {
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  return {AModel.Sections()->Count(), LayOutLoadedDocument(AModel),
          platform::ToUtf8(main.GetPlainText(0, main.DocumentEndLogPosition()))};
}

struct TThroughRtf {
  TDocumentShape Original;
  TDocumentShape ReadBack;
  std::string Rtf;
};

TThroughRtf ThroughRtf(const std::string& ABody) {
  TdxDocumentModel original;
  {
    platform::MemoryStream stream(Package(ABody));
    LoadDocumentOpenXmlContent(original, stream);
  }
  TThroughRtf result;
  result.Original = ShapeOf(original);
  result.Rtf = TdxRtfExporter(&original, nullptr).ExportToBytes();
  TdxDocumentModel again;
  platform::MemoryStream stream(TBytes(result.Rtf.begin(), result.Rtf.end()));
  LoadDocumentRtfContent(again, stream);
  result.ReadBack = ShapeOf(again);
  return result;
}

std::string Words(int32_t ACount) {
  std::string result;
  for (int32_t i = 0; i < ACount; ++i) result += i == 0 ? "word" : " word";
  return result;
}

std::string Cell(const std::string& AProperties, const std::string& AText) {
  return "<w:tc>" + (AProperties.empty() ? std::string() : "<w:tcPr>" + AProperties + "</w:tcPr>") +
         "<w:p><w:r><w:t>" + AText + "</w:t></w:r></w:p></w:tc>";
}

class DocxTablesThroughRtf : public ::testing::Test {
 protected:
  void SetUp() override { InitializeOpenXmlFormat(); }
};

// Cells that name no width take theirs from the text they hold, as in the DOCX: our RTF of them
// once gave every column an inch, and a cell of a long text four pages for one.
TEST_F(DocxTablesThroughRtf, CellsWithoutWidthsKeepTheirLayout) {
  const std::string grid =
      "<w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
  const std::string first = "<w:tr>" + Cell("", "a") + Cell("", "b") + Cell("", "c") + "</w:tr>";
  const struct {
    const char* Name;
    std::string Body;
  } cases[] = {
      {"full rows", "<w:p/><w:tbl><w:tblPr/>" + grid + first + "<w:tr>" + Cell("", Words(850)) +
                        Cell("", "e") + Cell("", "f") + "</w:tr></w:tbl><w:p/>"},
      {"a short row", "<w:tbl><w:tblPr/>" + grid + first + "<w:tr>" +
                          Cell("<w:tcW w:w=\"0\" w:type=\"auto\"/>", Words(850)) + Cell("", "e") +
                          "</w:tr></w:tbl><w:p/>"},
      {"no grid", "<w:tbl><w:tblPr/>" + first + "<w:tr>" + Cell("", Words(850)) + Cell("", "e") +
                      Cell("", "f") + "</w:tr></w:tbl><w:p/>"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    const TThroughRtf result = ThroughRtf(item.Body);
    EXPECT_EQ(result.Original.Pages, 1);
    EXPECT_EQ(result.ReadBack, result.Original);
    // Other readers place the columns by their boundaries alone: the table spans the text's
    // width, as the columns that name no width share it, rather than an inch each.
    EXPECT_EQ(result.Rtf.find("\\cellx1332"), std::string::npos);
  }
}

// A table of fixed widths that gives none (no grid, no cell widths) lays its columns out as narrow
// as their margins allow: our RTF of it once gave them the text's width, and the text beside such
// a table nested in a cell a word a line (1 page came back on 23).
TEST_F(DocxTablesThroughRtf, FixedTablesWithoutWidthsKeepTheirLayout) {
  const std::string fixed = "<w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr>";
  const struct {
    const char* Name;
    std::string Body;
  } cases[] = {
      {"alone",
       "<w:tbl>" + fixed + "<w:tr>" + Cell("", Words(40)) + Cell("", Words(40)) + "</w:tr></w:tbl><w:p/>"},
      {"nested beside a text", "<w:tbl><w:tr><w:tc><w:tbl>" + fixed + "<w:tr>" + Cell("", "a") +
                                   "</w:tr></w:tbl><w:p/></w:tc>" + Cell("", Words(300)) +
                                   "</w:tr></w:tbl><w:p/>"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    const TThroughRtf result = ThroughRtf(item.Body);
    EXPECT_EQ(result.ReadBack, result.Original) << result.Rtf;
  }
}

// Random tables as DOCX files bring them: grids or none, cells with widths in twips, in percent,
// automatic or none, texts of a word to a page. (Rows shorter than the others still come back
// with other widths; fixed tables without a grid have a test of their own above.)
TEST_F(DocxTablesThroughRtf, RandomTablesKeepTheirPages) {
  // RANDOM_DOCUMENT_SEED=S runs that seed alone.
  const char* only = std::getenv("RANDOM_DOCUMENT_SEED");
  const uint32_t first = only != nullptr ? static_cast<uint32_t>(std::strtoul(only, nullptr, 10)) : 1;
  const uint32_t last = only != nullptr ? first : 200;
  for (uint32_t seed = first; seed <= last; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](int32_t AEnd) { return static_cast<int32_t>(random() % static_cast<uint32_t>(AEnd)); };
    const int32_t columns = 1 + below(5);
    std::string body = below(2) == 0 ? "<w:p><w:r><w:t>Before</w:t></w:r></w:p>" : "";
    body += "<w:tbl><w:tblPr>";
    const bool grid = below(5) != 0;
    if (grid && below(5) == 0) body += "<w:tblLayout w:type=\"fixed\"/>";
    // Cells in percent only in tables that give their width: the layout takes a table that
    // names no width, as the DOCX brings it, and one of automatic width, as RTF does, apart there.
    const int32_t tableWidth = below(4);
    switch (tableWidth) {
      case 0:
        body += "<w:tblW w:w=\"" + std::to_string(2000 + below(8000)) + "\" w:type=\"dxa\"/>";
        break;
      case 1:
        body += "<w:tblW w:w=\"" + std::to_string(1000 + below(4000)) + "\" w:type=\"pct\"/>";
        break;
      default:
        break;
    }
    body += "</w:tblPr>";
    if (grid) {
      body += "<w:tblGrid>";
      for (int32_t c = 0; c < columns; ++c)
        body += "<w:gridCol w:w=\"" + std::to_string(600 + below(3400)) + "\"/>";
      body += "</w:tblGrid>";
    }
    const int32_t rows = 1 + below(4);
    for (int32_t r = 0; r < rows; ++r) {
      body += "<w:tr>";
      const int32_t cells = columns;
      for (int32_t c = 0; c < cells; ++c) {
        std::string properties;
        switch (below(5)) {
          case 0:
            properties = "<w:tcW w:w=\"" + std::to_string(400 + below(4000)) + "\" w:type=\"dxa\"/>";
            break;
          case 1:
            if (tableWidth > 1) break;
            properties = "<w:tcW w:w=\"" + std::to_string(500 + below(2000)) + "\" w:type=\"pct\"/>";
            break;
          case 2:
            properties = "<w:tcW w:w=\"0\" w:type=\"auto\"/>";
            break;
          default:
            break;
        }
        const int32_t words = below(3) == 0 ? 1 + below(600) : 1 + below(6);
        body += Cell(properties, Words(words));
      }
      body += "</w:tr>";
    }
    body += "</w:tbl><w:p/>";
    const TThroughRtf result = ThroughRtf(body);
    EXPECT_EQ(result.ReadBack, result.Original) << body << "\n" << (only != nullptr ? result.Rtf : "");
  }
}

}  // namespace docx_tables_through_rtf_test
