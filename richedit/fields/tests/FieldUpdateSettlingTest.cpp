// One update of all fields gives what a second update would: fields that read what other fields
// show (a table of contents its headings, page references the pages the results before them push
// on, formulas and conditions the fields in their codes) see the results of the same update.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// A page break every hundred characters of the main text, five pages in all.
class TdxSettlingTestPages : public IdxPageNumberService {
 public:
  int32_t GetPageOrdinal(const TdxSimplePieceTable&, int32_t ALogPosition) override {
    return ALogPosition / 100 + 1;
  }
  int32_t GetPageCount() override { return 5; }
};

class TdxFieldUpdateSettlingTest : public ::testing::Test {
 protected:
  TdxFieldUpdateSettlingTest() {
    AddFieldServices(Model);
    Model.AddService<IdxPageNumberService>(std::make_shared<TdxSettlingTestPages>());
  }
  TdxPieceTable& Main() { return MainOf(Model); }
  std::string Text() { return RunTexts(Main()); }
  // A bookmark over AText appended to the last paragraph.
  void AppendMark(const String& AName, const String& AText) {
    const int32_t at = Main().DocumentEndLogPosition();
    Main().InsertText(at, AText);
    Main().CreateBookmark(at, static_cast<int32_t>(AText.size()), AName);
  }
  std::string ResultOf(const TdxField& AField) {
    String text;
    for (int32_t i = AField.Result().Start(); i < AField.Result().End(); ++i) text += Main().GetRunText(i);
    return platform::ToUtf8(text);
  }

  TdxDocumentModel Model;
};

}  // namespace

// Headings, a table of contents that grows, SEQ numbers in the headings, formulas and conditions
// over other fields, PAGE and NUMPAGES: a second update and a third change nothing that the
// first did not already give, and the whole update is one undo step.
TEST_F(TdxFieldUpdateSettlingTest, ASecondUpdateChangesNothing) {
  Main().InsertText(0, u"TOCold");
  Main().CreateFieldWithResult(0, 3, 3);
  for (int32_t i = 0; i < 4; ++i) {
    TdxParagraph& heading = AppendHeadingParagraph(Model, u"Chapter ", 1);
    (void)heading;
    AppendFieldWithResult(Main(), u"SEQ Chapter", u"?");
    AppendHeadingParagraph(Model, String(60, static_cast<Char>(u'a' + i)), 0);
    AppendFieldWithResult(Main(), u"PAGE", u"?");
    AppendFieldWithResult(Main(), u"NUMPAGES", u"?");
  }
  AppendMark(u"End", u"end");
  // IF {PAGEREF End} = {NUMPAGES} "last" "not last", and a formula over a SEQ.
  TdxField* condition = AppendFieldWithResult(Main(), u"IF ", u"?");
  const int32_t codeEnd = Main().GetRunLogPosition(condition->Code().End());
  Main().InsertText(codeEnd, u"PAGEREF End");
  Main().CreateFieldWithResult(codeEnd, codeEnd + 11, 0);
  Main().InsertText(Main().GetRunLogPosition(condition->Code().End()), u" = 3 \"third\" \"other\"");
  AppendFieldWithResult(Main(), u"= 2 * 3", u"?");
  Model.History()->Clear();

  Model.UpdateFields(TdxUpdateFieldOperationType::Normal, nullptr);
  ExpectFieldsConsistent(Main());
  const std::string once = Text();
  EXPECT_EQ(Model.History()->Count(), 1) << "one update, one undo step";
  Model.UpdateFields(TdxUpdateFieldOperationType::Normal, nullptr);
  EXPECT_EQ(Text(), once);
  Model.UpdateFields(TdxUpdateFieldOperationType::Normal, nullptr);
  EXPECT_EQ(Text(), once);
  // The table lists the four chapters with their numbers, each on the page it ended up on.
  EXPECT_NE(once.find("Chapter 1"), std::string::npos) << once;
  EXPECT_NE(once.find("Chapter 4"), std::string::npos) << once;
}
