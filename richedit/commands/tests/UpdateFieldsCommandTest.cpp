#include <gtest/gtest.h>

#include <string>

#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxUpdateFieldsCommandTest : public TdxCommandsTest {
 protected:
  // Where AText first stands in the body's runs (the field marks hold no text).
  int32_t LogPositionOf(const String& AText) {
    for (int32_t i = 0; i < Body().Runs()->Count(); ++i) {
      const size_t at = Body().GetRunPlainText(i).find(AText);
      if (at != String::npos) return Body().GetRunLogPosition(i) + static_cast<int32_t>(at);
    }
    ADD_FAILURE() << "no " << platform::ToUtf8(AText) << " in the text";
    return 0;
  }
  // The results of the body's fields, in order, each in brackets.
  std::string Results() {
    std::string out;
    const TdxFieldCollectionBase& fields = Body().Fields();
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const TdxField& field = *fields[i];
      const int32_t start = Body().GetRunLogPosition(field.Result().Start());
      const int32_t end = Body().GetRunLogPosition(field.Result().End());
      out += "[" + platform::ToUtf8(Body().GetPlainText(start, end - start)) + "]";
    }
    return out;
  }
};

// F9 updates the fields the selection touches, the selection starting before the first of them
// or inside one alike (Ctrl+A, F9 updates every field of the text); a nested field is updated
// through its parent; a caret outside every field updates nothing.
TEST_F(TdxUpdateFieldsCommandTest, TheFieldsTheSelectionTouchesAreUpdated) {
  // One page when the fields were last updated; a page break then makes two.
  const String rtf =
      u"{\\rtf1\\ansi one {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}} two| three "
      u"{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} four {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}";
  struct TCase {
    const char* Name;
    const char16_t* From;  // the selection runs from the start of this text
    const char16_t* To;    // to the end of this one
    const char* Results;
  };
  for (const TCase& c : {TCase{"all", u"one", u"\r", "[2][2][2]"},
                         TCase{"a caret before every field", u"one", u"", "[1][1][1]"},
                         TCase{"from the text before the second to the end", u"three", u"\r", "[1][2][2]"},
                         TCase{"inside the first to the text after it", u"NUMPAGES", u"two", "[2][1][1]"},
                         TCase{"a caret between fields", u"four", u"", "[1][1][1]"}}) {
    SCOPED_TRACE(c.Name);
    Control->SetRtfText(rtf);
    ASSERT_EQ(Results(), "[1][1][1]");
    const int32_t bar = LogPositionOf(u"|");
    Body().DeleteContent(bar, 1);
    Body().InsertText(bar, String(1, Char(12)));
    const int32_t from = LogPositionOf(c.From);
    const String to = c.To;
    Select(from, to.empty() ? from : LogPositionOf(to) + static_cast<int32_t>(to.size()));
    Run(Id::UpdateFields);
    EXPECT_EQ(Results(), c.Results);
  }
}

}  // namespace
