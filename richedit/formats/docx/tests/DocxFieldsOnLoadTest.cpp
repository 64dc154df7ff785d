// The field update after a DOCX load, run by the field engine as every reader runs it.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldScanner.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace docx_fields_on_load_test {

using docxtest::kR;
using docxtest::kW;

// A field as another program writes it: begin, code, separate, result, end.
std::string ComplexField(const std::string& ACode, const std::string& AResult, bool ALocked = false) {
  // The five runs are begin mark, code, separator, result and end mark. ACode and AResult go into
  // the markup unescaped, so quotes may stand in them but a bare & or < would break the XML. The
  // lock is an attribute of the begin mark, so it has to be written there and holds for the whole
  // field.
  return std::string("<w:r><w:fldChar w:fldCharType=\"begin\"") + (ALocked ? " w:fldLock=\"true\"" : "") +
         "/></w:r><w:r><w:instrText xml:space=\"preserve\">" + ACode +
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + AResult +
         "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// Each field carries a stored result that no calculation would give ("xxx", "yyy", "zzz") or that
// is plausible as it stands ("1"), so the test can tell from the result whether a field was
// calculated again. The two DATE fields differ only in the lock.
std::vector<uint8_t> FieldsDocx() {
  const std::string body = "<w:p>" + ComplexField(" DATE \\@ \"yyyy\" ", "xxx") +
                           ComplexField(" DATE \\@ \"yyyy\" ", "yyy", true) +
                           ComplexField(" EQ \\f(1,2) ", "zzz") + ComplexField(" PAGE ", "1") + "</w:p>";
  return docxtest::Package(
      {{"_rels/.rels",
        docxtest::Relationships(docxtest::Relation("rId1", kR + "/officeDocument", "word/document.xml"))},
       {"word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + kW +
                                 "\" xmlns:r=\"" + kR + "\"><w:body>" + body + "</w:body></w:document>"}});
}

// Joins the text of whole runs. AFrom and ATo are run indices, not text positions, and both are
// included; when ATo is below AFrom the text is empty.
std::string Runs(TdxSimplePieceTable& ATable, int32_t AFrom, int32_t ATo) {
  std::string result;
  for (int32_t i = AFrom; i <= ATo; ++i) result += platform::ToUtf8(ATable.GetRunText(i));
  return result;
}

// Per field: code | result.
std::vector<std::string> Fields(TdxDocumentModel& AModel) {
  auto& table = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  std::vector<std::string> result;
  for (int32_t i = 0; i < table.Fields().Count(); ++i) {
    const TdxField& field = *table.Fields()[i];
    // Code().Start() is the run of the begin mark and Code().End() that of the separator, so one
    // run is left off at both ends. The result starts right after the separator, so only its
    // closing mark is left off. The first field thus reads as its code, a bar and its year.
    result.push_back(Runs(table, field.Code().Start() + 1, field.Code().End() - 1) + "|" +
                     Runs(table, field.Result().Start(), field.Result().End() - 1));
  }
  return result;
}

// Takes the year in local time. tm_year counts from 1900, so 124 gives "2024".
std::string ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900);
}

// Loads the same bytes twice into one model, first with the default options and then with date
// updates off, and saves what the second load left.
TEST(DocxFieldsOnLoad, FieldsAreUpdatedAsTheImportOptionsSay) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  AddFieldServices(model);
  const std::vector<uint8_t> bytes = FieldsDocx();
  platform::MemoryStream stream(bytes);
  LoadDocumentOpenXmlContent(model, stream);
  const std::string date = " DATE \\@ \"yyyy\" |";
  // Only the unlocked DATE field is calculated: "xxx" gives way to the year. The lock keeps "yyy",
  // and EQ and PAGE keep the results they were stored with.
  EXPECT_EQ(Fields(model),
            (std::vector<std::string>{date + ThisYear(), date + "yyy", " EQ \\f(1,2) |zzz", " PAGE |1"}));

  TdxOpenXmlDocumentImporterOptions options;
  // With dates switched off the unlocked field keeps "xxx" too, so it was the option's default
  // that let the first load replace it.
  options.UpdateField().SetDate(false);
  platform::MemoryStream again(bytes);
  // The expectation below lists exactly four fields, so this load must replace the content of the
  // first one and not add to it.
  LoadDocumentOpenXmlContent(model, again, &options);
  EXPECT_EQ(Fields(model),
            (std::vector<std::string>{date + "xxx", date + "yyy", " EQ \\f(1,2) |zzz", " PAGE |1"}));

  // The page number is saved as it was read, not as the mark of a number still to come.
  platform::MemoryStream saved;
  TdxOpenXmlExporter(&model, nullptr).Export(saved);
  platform::ZipReader package(saved.Data());
  const std::vector<uint8_t> part = package.Extract(u"word/document.xml");
  const std::string markup(part.begin(), part.end());
  // Both checks are needed: the first would also pass if the result were missing from the part
  // altogether, and the second finds the "1" that was read.
  EXPECT_EQ(markup.find("<w:t>#</w:t>"), std::string::npos) << markup;
  EXPECT_NE(markup.find("<w:t>1</w:t>"), std::string::npos) << markup;
}

}  // namespace docx_fields_on_load_test

namespace docx_fields_on_load_test {

TEST(DocxFieldsOnLoad, AHyperlinkFieldIsALinkAgainAfterASaveAndALoad) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  AddFieldServices(model);
  // The link is given as a complex field with a HYPERLINK code, not as a w:hyperlink element, so
  // the importer has to recognise it by the code.
  const std::string body = "<w:p>" + ComplexField(" HYPERLINK \"http://example.com/a\" ", "site") + "</w:p>";
  const std::vector<uint8_t> bytes = docxtest::Package(
      {{"_rels/.rels",
        docxtest::Relationships(docxtest::Relation("rId1", kR + "/officeDocument", "word/document.xml"))},
       {"word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + kW +
                                 "\" xmlns:r=\"" + kR + "\"><w:body>" + body + "</w:body></w:document>"}});
  platform::MemoryStream stream(bytes);
  LoadDocumentOpenXmlContent(model, stream);
  auto& table = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  // The count is asserted first, since the next line asks about field 0 and there must be one.
  ASSERT_EQ(table.Fields().Count(), 1);
  EXPECT_TRUE(table.HyperlinkInfos().IsHyperlink(0));

  platform::MemoryStream saved;
  TdxOpenXmlExporter(&model, nullptr).Export(saved);
  // The saved bytes go into a fresh model, so the link found there can only come from the file and
  // not from what the first model still holds.
  TdxDocumentModel reopened;
  AddFieldServices(reopened);
  platform::MemoryStream again(saved.Data());
  LoadDocumentOpenXmlContent(reopened, again);
  auto& reopenedTable = static_cast<TdxPieceTable&>(*reopened.MainPieceTable());
  ASSERT_EQ(reopenedTable.Fields().Count(), 1);
  EXPECT_TRUE(reopenedTable.HyperlinkInfos().IsHyperlink(0));
}

}  // namespace docx_fields_on_load_test

namespace docx_fields_on_load_test {

// Puts ABody inside the document's only paragraph, so callers pass runs and not paragraphs of
// their own.
std::vector<uint8_t> BodyDocx(const std::string& ABody) {
  return docxtest::Package(
      {{"_rels/.rels",
        docxtest::Relationships(docxtest::Relation("rId1", kR + "/officeDocument", "word/document.xml"))},
       {"word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + kW +
                                 "\" xmlns:r=\"" + kR + "\"><w:body><w:p>" + ABody +
                                 "</w:p></w:body></w:document>"}});
}

// Opens a field and leaves it open. Nesting follows from the order in which the pieces are joined:
// a second Begin before the first field's Separate lies in its code, and one after it lies in its
// result. There must be one kEnd for each Begin.
std::string Begin(const std::string& ACode) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + ACode +
         "</w:instrText></w:r>";
}
// Adds code to a field that is already open, for the words that follow a nested field.
std::string Instr(const std::string& ACode) {
  return "<w:r><w:instrText xml:space=\"preserve\">" + ACode + "</w:instrText></w:r>";
}
// Ends the code of the innermost open field and starts its result. The field stays open, so
// another field may follow inside the result.
std::string Separate(const std::string& AResult) {
  return "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + AResult + "</w:t></w:r>";
}
// Closes the innermost field still open.
const std::string kEnd = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";

// A field's code as the field engine reads it: every character where its position says.
std::string CodeOf(TdxSimplePieceTable& ATable, const TdxField& AField) {
  const TdxFieldCodeText code = TdxFieldCodeText::FromField(ATable, AField);
  String text;
  for (int32_t i = 0; i < code.Count(); ++i) {
    // Nested fields make the positions jump, because their marks and codes are left out of the
    // code text. Each character is therefore looked up in the document at the position claimed for
    // it.
    EXPECT_EQ(ATable.GetPlainText(code.PositionAt(i), 1), String(1, code.CharAt(i))) << "character " << i;
    text += code.CharAt(i);
  }
  // The code must end where the run of the separator mark starts, also when a nested field is the
  // last thing before it.
  EXPECT_EQ(code.EndPosition(), ATable.GetRunLogPosition(AField.Code().End()));
  return platform::ToUtf8(text);
}

// Fields in a code and in a nested result read as their results; fields nested hundreds deep, each
// in the code of the one around it, keep their nesting and read the same way.
TEST(DocxFieldsOnLoad, NestedFieldsKeepTheirTreeAndReadAsTheirResults) {
  InitializeOpenXmlFormat();
  {
    TdxDocumentModel model;
    AddFieldServices(model);
    // OUTER's code holds ONE, " = ", TWO and " x ", while THREE lies in TWO's result. Read through
    // the results this gives " OUTER ", "a", " = ", "b" with "g", and " x ".
    const std::vector<uint8_t> bytes = BodyDocx(
        Begin(" OUTER ") + Begin(" ONE ") + Separate("a") + kEnd + Instr(" = ") + Begin(" TWO ") +
        Separate("b") + Begin(" THREE ") + Separate("g") + kEnd + kEnd + Instr(" x ") + Separate("r") + kEnd);
    platform::MemoryStream stream(bytes);
    LoadDocumentOpenXmlContent(model, stream);
    auto& table = static_cast<TdxPieceTable&>(*model.MainPieceTable());
    ExpectFieldsConsistent(table);
    ASSERT_EQ(table.Fields().Count(), 4);
    // Inner fields first: ONE, THREE (in TWO's result), TWO, OUTER.
    EXPECT_EQ(CodeOf(table, *table.Fields()[3]), " OUTER a = bg x ");
    EXPECT_EQ(CodeOf(table, *table.Fields()[2]), " TWO ");
    EXPECT_EQ(table.Fields()[1]->Parent(), table.Fields()[2]);
    // The range covers all runs of the table, so only the nesting can keep a field out: THREE is
    // missing because its parent is TWO.
    EXPECT_EQ(DirectChildFields(table.Fields(), *table.Fields()[3], 0, table.Runs()->Count() - 1),
              (std::vector<TdxField*>{table.Fields()[0], table.Fields()[2]}));
  }
  TdxDocumentModel model;
  AddFieldServices(model);
  constexpr int32_t Depth = 300;
  std::string body;
  // The first loop opens all fields, each in the code of the one before, so number 0 is the
  // outermost. The second loop closes them from the inside, so number 299 gets the result "0" and
  // number 0 the result "299".
  for (int32_t i = 0; i < Depth; ++i) body += Begin(" NOSUCH " + std::to_string(i) + " ");
  for (int32_t i = 0; i < Depth; ++i) body += Separate(std::to_string(i)) + kEnd;
  platform::MemoryStream stream(BodyDocx(body));
  LoadDocumentOpenXmlContent(model, stream);
  auto& table = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  ExpectFieldsConsistent(table);
  ASSERT_EQ(table.Fields().Count(), Depth);
  EXPECT_EQ(table.Paragraphs()->Count(), 1);
  // The innermost field comes first, and the result of field i is its number: the field after it
  // holds it in its code and reads it there.
  for (int32_t i = 0; i < Depth; ++i) {
    const TdxField& field = *table.Fields()[i];
    // The last field in the collection is the outermost and has no parent. Assertions are used in
    // this loop so that a broken tree stops at the first wrong field and does not report hundreds.
    ASSERT_EQ(field.Parent(), i + 1 < Depth ? table.Fields()[i + 1] : nullptr) << i;
    // For i = 0 this is " NOSUCH 299 " with nothing nested. For i = 1 it is " NOSUCH 298 "
    // followed by "0", the result of the field inside it.
    std::string expected = " NOSUCH " + std::to_string(Depth - 1 - i) + " ";
    if (i > 0) expected += std::to_string(i - 1);
    ASSERT_EQ(CodeOf(table, field), expected) << i;
  }
}

}  // namespace docx_fields_on_load_test
