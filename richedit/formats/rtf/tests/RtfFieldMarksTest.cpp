// Field marks on their way through a write and a read: every mark keeps its formatting, and a
// mark that no field owns any more never opens a group.
#include <gtest/gtest.h>

#include <string>

#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

class RtfFieldMarksTest : public TdxRtfRoundTripTest {
 protected:
  TdxPieceTable& Main(TdxDocumentModel& AModel) {
    return *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  }
  // Every run's font size in half points, with a letter for the marks: "s" code start, "e" code
  // end, "r" result end, "t" anything else.
  static std::string Sizes(TdxPieceTable& APieceTable) {
    std::string result;
    for (int32_t i = 0; i < APieceTable.Runs()->Count(); ++i) {
      TdxTextRunBase& run = *APieceTable.Runs()->GetItem(i);
      const char* kind = dynamic_cast<TdxFieldCodeStartRun*>(&run)   ? "s"
                         : dynamic_cast<TdxFieldCodeEndRun*>(&run)   ? "e"
                         : dynamic_cast<TdxFieldResultEndRun*>(&run) ? "r"
                                                                     : "t";
      result += std::string(result.empty() ? "" : " ") + kind +
                std::to_string(static_cast<int32_t>(run.MergedCharacterFormatting().DoubleFontSize()));
    }
    return result;
  }
};

}  // namespace

// A field with an empty result and one with a result: every mark comes back at the size it had,
// the document's 11 pt where nothing else was set.
TEST_F(RtfFieldMarksTest, MarksKeepTheirSizeThroughAWriteAndARead) {
  TdxDocumentModel model;
  TdxPieceTable& main = Main(model);
  main.InsertText(0, u"PAGE xNUMPAGES7");
  main.CreateField(0, 4);                // {PAGE} with an empty result; " x" follows
  main.CreateFieldWithResult(9, 17, 1);  // {NUMPAGES} with the result "7"
  const std::string before = Sizes(main);
  ASSERT_EQ(before, "s22 t22 e22 r22 t22 s22 t22 e22 t22 r22 t22");
  TdxDocumentModel read;
  Load(read, Write(model));
  EXPECT_EQ(Sizes(Main(read)), before);
}

// A field object removed on its own leaves its three marks in the text; no writer frames
// anything with them, and the file reads back with the text intact.
TEST_F(RtfFieldMarksTest, MarksOfARemovedFieldOpenNoGroup) {
  TdxDocumentModel model;
  TdxPieceTable& main = Main(model);
  main.InsertText(0, u"PAGE tail");
  main.RemoveField(main.CreateField(0, 4));
  ASSERT_EQ(main.Fields().Count(), 0);
  const std::string rtf = Write(model);
  EXPECT_EQ(rtf.find("\\field"), std::string::npos) << rtf;
  TdxDocumentModel read;
  ASSERT_NO_THROW(Load(read, rtf)) << rtf;
  EXPECT_EQ(PlainText(*read.MainPieceTable()), "PAGE tail\r");
  EXPECT_EQ(Main(read).Fields().Count(), 0);
}
