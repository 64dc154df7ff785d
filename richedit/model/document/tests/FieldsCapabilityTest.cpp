#include <gtest/gtest.h>

#include <string>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// Three fields: an outer one whose code holds a field and whose result holds another.
//   a {OUT {cd|} | res {e|f} } z
// Without fields the text is "a", the outer result "res", the inner result "f", then "z".
void InsertNestedFields(TdxSimplePieceTable& APieceTable) {
  APieceTable.InsertText(0, u"aOUTcdresefz");
  APieceTable.CreateFieldWithResult(4, 6, 0);    // {cd|} in the outer code
  APieceTable.CreateFieldWithResult(12, 13, 1);  // {e|f} in the outer result
  APieceTable.CreateFieldWithResult(1, 9, 8);    // the outer field around both
}

class TdxFieldsCapabilityTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxPieceTable& OddHeader() {
    auto* section = static_cast<TdxSection*>(Model.Sections()->GetItem(0));
    if (!section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd))
      section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
    return *static_cast<TdxPieceTable*>(
        section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  }
  // Loads the nested fields into the body and the odd header, as a reader would.
  void Load() {
    Model.BeginSetContent();
    InsertNestedFields(Main());
    InsertNestedFields(OddHeader());
    ASSERT_EQ(Main().Fields().Count(), 3);
    Model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  }

  TdxDocumentModel Model;
};

TEST_F(TdxFieldsCapabilityTest, ALoadDropsEveryFieldOfEveryPartAndKeepsTheResultsWhenFieldsAreDisabled) {
  Model.DocumentCapabilities()->SetFields(TdxDocumentCapability::Disabled);
  Load();
  for (TdxPieceTable* part : {&Main(), &OddHeader()}) {
    EXPECT_EQ(part->Fields().Count(), 0);
    EXPECT_EQ(PlainText(*part), "aresfz\r");
    ExpectConsistent(*part);
  }
  EXPECT_FALSE(Model.History()->CanUndo());  // still a load: nothing to undo
}

TEST_F(TdxFieldsCapabilityTest, OnlyDisabledFieldsAreDropped) {
  for (TdxDocumentCapability capability :
       {TdxDocumentCapability::Default, TdxDocumentCapability::Enabled, TdxDocumentCapability::Hidden}) {
    SCOPED_TRACE(static_cast<int>(capability));
    Model.DocumentCapabilities()->SetFields(capability);
    Load();
    EXPECT_EQ(Main().Fields().Count(), 3);
    EXPECT_EQ(OddHeader().Fields().Count(), 3);
    ExpectFieldsConsistent(Main());
  }
}

TEST_F(TdxFieldsCapabilityTest, AFieldLockedAgainstUpdatesStaysWithTheFieldsInside) {
  Model.DocumentCapabilities()->SetFields(TdxDocumentCapability::Disabled);
  Model.BeginSetContent();
  InsertNestedFields(Main());
  Main().Fields()[2]->SetDisableUpdate(true);  // the outer field: it and what it holds stay
  Model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_EQ(Main().Fields().Count(), 3);
  ExpectFieldsConsistent(Main());
}

TEST_F(TdxFieldsCapabilityTest, AnExportDropsTheFieldsAsOneUndoableStep) {
  InsertNestedFields(Main());
  InsertNestedFields(OddHeader());
  const std::string withFields = FieldsSnapshot(Main());
  const std::string text = PlainText(Main());

  Model.PreprocessContentBeforeExport(TdxRichEditDocumentFormat::Rtf);  // fields allowed: nothing
  EXPECT_EQ(FieldsSnapshot(Main()), withFields);

  Model.DocumentCapabilities()->SetFields(TdxDocumentCapability::Disabled);
  const int32_t steps = Model.History()->CurrentIndex();
  Model.PreprocessContentBeforeExport(TdxRichEditDocumentFormat::PlainText);
  for (TdxPieceTable* part : {&Main(), &OddHeader()}) {
    EXPECT_EQ(part->Fields().Count(), 0);
    EXPECT_EQ(PlainText(*part), "aresfz\r");
    ExpectConsistent(*part);
  }
  // One step per part, each undone whole.
  EXPECT_EQ(Model.History()->CurrentIndex(), steps + 2);
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(FieldsSnapshot(Main()), withFields);
  EXPECT_EQ(PlainText(Main()), text);
  ExpectFieldsConsistent(Main());
  Model.Redo();
  Model.Redo();
  EXPECT_EQ(Main().Fields().Count(), 0);
  EXPECT_EQ(PlainText(Main()), "aresfz\r");
}

}  // namespace
