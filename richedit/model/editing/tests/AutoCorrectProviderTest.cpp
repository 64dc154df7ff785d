/*
 * Checks which typed text the URL auto-correct provider turns into a hyperlink. A helper appends
 * text to a model, puts the caret behind it and asks a newly built provider, whose answer is read
 * as a link target, as bounds or as null. The provider gets the options by pointer, so a test can
 * switch them between two questions. The field case sets its caret by hand, inside the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/AutoCorrectProvider.h"

namespace {

// Types AText at the end of the text and asks the provider, with the caret after the text.
TdxAutoCorrectInfo TypeInto(TdxDocumentModel& AModel, const TdxAutoCorrectOptions& AOptions,
                            const String& AText) {
  TdxSimplePieceTable& main = *AModel.MainPieceTable();
  main.InsertText(main.DocumentEndLogPosition(), AText);
  const int32_t caret = main.DocumentEndLogPosition();
  AModel.Selection()->SetStart(caret);
  AModel.Selection()->SetEnd(caret);
  return TdxUrlAutoCorrectProvider(&AModel, &AOptions).CalculateAutoCorrectInfo();
}

class TdxUrlAutoCorrectProviderTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxAutoCorrectInfo Type(const String& AText) { return TypeInto(Model, Options, AText); }
  // ReplaceWith is a variant; whatever it holds other than a hyperlink reads as "(none)", so links
  // and refusals compare in one column.
  static std::string Target(const TdxAutoCorrectInfo& AInfo) {
    const auto* link = std::get_if<TdxHyperlinkInfo>(&AInfo.ReplaceWith);
    return link ? platform::ToUtf8(link->NavigateUri()) : std::string("(none)");
  }

  TdxDocumentModel Model;
  TdxAutoCorrectOptions Options;
};

TEST_F(TdxUrlAutoCorrectProviderTest, AddressesBeforeATriggerBecomeLinks) {
  struct TCase {
    const char16_t* Typed;
    const char* Target;  // "(none)": no link
  };
  // A www address is kept as typed, a bare mail address gains mailto:, and one that has it already
  // gets no second. A period or comma before the blank prevents the link, while the parentheses in
  // a(x) stay in the target.
  for (const TCase& c : {
           TCase{u"see www.example.com ", "www.example.com"},
           TCase{u"mail ann@example.org\t", "mailto:ann@example.org"},
           TCase{u"x mailto:bob@example.org ", "mailto:bob@example.org"},
           TCase{u"go http://example.com/a(x) ", "http://example.com/a(x)"},
           TCase{u"end www.example.com. ", "(none)"},
           TCase{u"end www.example.com, ", "(none)"},
           TCase{u"plain words ", "(none)"},
           TCase{u"www.example.com", "(none)"},  // no trigger typed yet
           TCase{u"two  ", "(none)"},            // the character before the trigger is a trigger
           TCase{u"a@b.com ", "mailto:a@b.com"},
           TCase{u"get ftp://files.example.com/a ", "ftp://files.example.com/a"},
           TCase{u"get ftp.example.com/a ", "ftp.example.com/a"},
           TCase{u"s https://example.com ", "https://example.com"},
           TCase{u"www2.example.com ", "www2.example.com"},
           // Other schemes, and addresses without one, stay text.
           TCase{u"open smb://host/x ", "(none)"},
           TCase{u"open file:///etc ", "(none)"},
           TCase{u"run javascript://x%0Aalert(1) ", "(none)"},
           TCase{u"see example.com/x ", "(none)"},
       }) {
    SCOPED_TRACE(platform::ToUtf8(c.Typed));
    // TypeInto appends, so in the fixture's shared model the text of earlier cases would stand in
    // front of this one.
    TdxDocumentModel model;
    const TdxAutoCorrectInfo info = TypeInto(model, Options, c.Typed);
    EXPECT_EQ(Target(info), c.Target);
    EXPECT_EQ(info.IsNull, std::string(c.Target) == "(none)");
  }
}

TEST_F(TdxUrlAutoCorrectProviderTest, TheWordsBoundsCoverTheAddressOnly) {
  const TdxAutoCorrectInfo info = Type(u"see www.example.com ");
  ASSERT_FALSE(info.IsNull);
  EXPECT_EQ(platform::ToUtf8(info.Text), "www.example.com");
  EXPECT_EQ(info.Start.LogPosition(), 4);
  // The end is exclusive: 4 + 15 characters gives 19, the position of the blank, while the caret
  // stands at 20.
  EXPECT_EQ(info.End.LogPosition(), 19);
}

TEST_F(TdxUrlAutoCorrectProviderTest, AnAddressAtTheStartOfTheTextIsFound) {
  const TdxAutoCorrectInfo info = Type(u"www.example.com ");
  ASSERT_FALSE(info.IsNull);
  EXPECT_EQ(info.Start.LogPosition(), 0);
  EXPECT_EQ(Target(info), "www.example.com");
}

TEST_F(TdxUrlAutoCorrectProviderTest, OffWhenUrlsAreNotDetected) {
  Options.SetDetectUrls(false);
  EXPECT_TRUE(Type(u"see www.example.com ").IsNull);
  Options.SetDetectUrls(true);
  Main().InsertText(Main().DocumentEndLogPosition(), u"x");
  EXPECT_FALSE(Type(u" www.example.org ").IsNull);
}

TEST_F(TdxUrlAutoCorrectProviderTest, WordsOverTwoKilobytesAreNotMatched) {
  const int32_t limit = TdxConditionalWordReplaceAutoCorrectProvider::MaxWordLength;
  const String atLimit = u"http://example.com/" + String(static_cast<size_t>(limit) - 19, u'a');
  EXPECT_EQ(Target(Type(u"x " + atLimit + u" ")), platform::ToUtf8(atLimit));
  EXPECT_TRUE(Type(u"x " + atLimit + u"a ").IsNull);
  // A long word without any delimiter is given up on, not walked to its start.
  EXPECT_TRUE(Type(String(200000, u'w') + u" ").IsNull);
}

TEST_F(TdxUrlAutoCorrectProviderTest, NoLinkInsideAnExistingField) {
  // A hyperlink field whose result ends in an address and a blank; the caret stands in it.
  Main().InsertText(0, u"HYPERLINK \"x\"www.example.com y");
  // The code is the first 13 characters, up to the closing quote; the result is the next 17: the
  // address (15), a blank and y.
  TdxField* field = Main().CreateFieldWithResult(0, 13, 17);
  // This is where the field's end mark begins, right after y. One position less puts the caret
  // between the blank and y, so an address and a trigger precede it, as in the cases that do give
  // a link.
  const int32_t caret = Main().GetRunLogPosition(field->Result().End());
  Model.Selection()->SetStart(caret - 1);
  Model.Selection()->SetEnd(caret - 1);
  EXPECT_TRUE(TdxUrlAutoCorrectProvider(&Model, &Options).CalculateAutoCorrectInfo().IsNull);
}

}  // namespace
