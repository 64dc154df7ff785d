#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/layout/BoxFormatterStates.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ParagraphBoxFormatter.h"
#include "richedit/layout/tests/HyphenationServiceDouble.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

// Hyphenated paragraphs on pages without margins, characters 10 wide: the service double sees
// each word as it begins, while the formatter is still in the state the previous word left.
class TdxHyphenationStateTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    Service = std::make_shared<TdxHyphenationServiceDouble>();
    Model.AddService<IdxHyphenationService>(Service);
    Model.DocumentProperties()->SetHyphenateDocument(true);
  }
  // Lays AText out AWidth wide; AOnWord runs as each word begins, with the hyphenation state.
  std::string Rows(const String& AText, int32_t AWidth,
                   const std::function<void(const String&, TdxStateRowEmptyHyphenation&)>& AOnWord) {
    SetPage(AWidth, 100000);
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    TdxFormattingRun run(Model, Main(), Measurer.get());
    Service->OnHyphenate = [&](const String& AWord) {
      auto* state = static_cast<TdxStateRowEmptyHyphenation*>(
          run.Formatter.ParagraphFormatter()->GetState(TdxParagraphBoxFormatterState::RowEmptyHyphenation));
      ASSERT_NE(state, nullptr);
      AOnWord(AWord, *state);
    };
    run.Formatter.FormatToEnd();
    Service->OnHyphenate = nullptr;
    LastPageCount = run.Layout.Pages().Count();
    std::string result;
    const TdxRowCollection& rows = run.Layout.Pages()[0]->Areas()[0]->Columns()[0]->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      if (r > 0) result += " | ";
      for (int32_t b = 0; b < rows[r]->Boxes().Count(); ++b)
        result += (b > 0 ? " " : "") + std::to_string(rows[r]->Boxes()[b]->StartPos().Offset);
    }
    return result;
  }
  std::shared_ptr<TdxHyphenationServiceDouble> Service;
  int32_t LastPageCount = 0;
};

}  // namespace

TEST_F(TdxHyphenationStateTest, AWordThatClosedItsRowIsForgottenBeforeTheNextWordBegins) {
  // Rows 5 wide: "a" is placed alone and closes its row, which sends the space to a row of its
  // own. By the time "b" begins, that is no longer the state's to remember.
  std::map<std::string, bool> switchAtStart;
  const std::string rows = Rows(u"a b", 5, [&](const String& AWord, TdxStateRowEmptyHyphenation& AState) {
    switchAtStart[platform::ToUtf8(AWord)] = AState.SwitchToRowEmpty();
  });
  EXPECT_EQ(rows, "0 | 1 | 2 0");
  ASSERT_EQ(switchAtStart.count("b"), 1u);
  EXPECT_FALSE(switchAtStart["b"]);
}

TEST_F(TdxHyphenationStateTest, EnteringAWordStartsWithoutTheSwitchToAnEmptyRow) {
  // Rows 60 wide: "abcdefg" is cut after six characters and its last piece "g" closes no row, so
  // the tab after it is a tab after text. A switch left set when the word began (as by a word
  // whose formatting was abandoned) must not make it a leading tab of an empty row.
  const std::string rows =
      Rows(u"abcdefg\tkkk", 60, [](const String& AWord, TdxStateRowEmptyHyphenation& AState) {
        if (AWord == u"abcdefg") AState.SetSwitchToRowEmpty(true);
      });
  Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
  const std::string untouched = Rows(u"abcdefg\tkkk", 60, [](const String&, TdxStateRowEmptyHyphenation&) {});
  EXPECT_EQ(rows, untouched);
  EXPECT_EQ(rows, "0 | 6 | 7 | 8 0");
}

TEST_F(TdxHyphenationStateTest, BreaksAfterAHyphenatedWordEndItsRow) {
  // The last piece "g" of the cut word shares its row with the break; the text after the break
  // starts a new row (a new page for a page break).
  struct TCase {
    const char16_t* Text;
    const char* Rows;  // of the first page
    int32_t Pages;
  };
  const std::vector<TCase> cases = {
      {u"abcdefg\vk", "0 | 6 7 | 8 0", 1},
      {u"abcdefg\fk", "0 | 6 7", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rows);
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    EXPECT_EQ(Rows(c.Text, 60, [](const String&, TdxStateRowEmptyHyphenation&) {}), c.Rows);
    EXPECT_EQ(LastPageCount, c.Pages);
  }
}
