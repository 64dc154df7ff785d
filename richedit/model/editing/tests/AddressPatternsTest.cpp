/*
 * Pins down which words count as web or e-mail addresses, what target a click on one leads to,
 * and, apart from addresses, the order of the conditional table style kinds and two cell style
 * names.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TestSupport.h"
#include "richedit/model/editing/AddressPatterns.h"
#include "richedit/model/tables/TableStyle.h"

TEST(TdxAddressPatterns, WholeWordsAreAddressesAndPartialMatchesAreNot) {
  struct Case {
    const char16_t* Word;
    bool Address;
  };
  const Case cases[] = {
      {u"www.example.com", true},
      {u"WWW.Example.COM", true},
      {u"www2.example.com/a(b)", true},
      {u"ftp.example.org/file.txt", true},
      {u"http://user:pw@host.example/x?y=1", true},
      {u"HTTPS://example.com/", true},
      {u"example.com/path", true},
      {u"word", false},
      {u"www.example.com.", false},  // the full stop cannot end an address
      {u"www.example.com\u201D", false},
      {u"www.example.com\u00BB", false},
      {u"ann.lee@example.co.uk", true},
      {u"Ann.Lee@Example.COM", true},
      {u"mailto:ann@example.com", true},
      {u"\u0430\u043D\u044F@\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444",
       true},  // Cyrillic word characters
      {u"ann@-example.com", false},
      {u"ann@", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    // The expectation compares two bools, so without the trace a failure would not tell which word
    // it was.
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    EXPECT_EQ(TdxAddressPatterns::IsAddress(c.Word), c.Address);
  }
}

TEST(TdxAddressPatterns, ALongWordThatFailsAtItsEndIsRefusedQuickly) {
  // Without care the body of the web pattern retries every way of cutting such a word.
  const String word = u"www." + String(5000, u'a') + u".";
  EXPECT_FALSE(TdxAddressPatterns::IsAddress(word));
  // The same word without its full stop is accepted, so the refusal above comes from the last
  // character and not from the length.
  EXPECT_TRUE(TdxAddressPatterns::IsAddress(u"www." + String(5000, u'a')));
}

TEST(TdxAddressPatterns, NavigationTargetsAddMailtoOnlyToBareEmailAddresses) {
  EXPECT_EQ(TdxAddressPatterns::GetNavigationTarget(u"ann@example.com"), u"mailto:ann@example.com");
  EXPECT_EQ(TdxAddressPatterns::GetNavigationTarget(u"mailto:ann@example.com"), u"mailto:ann@example.com");
  EXPECT_EQ(TdxAddressPatterns::GetNavigationTarget(u"www.example.com"), u"www.example.com");
  // An "@" alone does not bring the prefix: this one stands behind a scheme, so the text stays as
  // it is.
  EXPECT_EQ(TdxAddressPatterns::GetNavigationTarget(u"http://a@b.c"), u"http://a@b.c");
}

TEST(TdxAddressPatterns, ConditionalKindsRunFromBottomLeftCellToWholeTable) {
  // Each kind's numeric value must equal its index, so reordering the enum or the array alone
  // fails here.
  for (size_t i = 0; i < ConditionalTableStyleFormattingTypes.size(); ++i)
    EXPECT_EQ(static_cast<size_t>(ConditionalTableStyleFormattingTypes[i]), i);
  EXPECT_EQ(ConditionalTableStyleFormattingTypes.back(),
            TdxRichEditConditionalTableStyleFormattingType::WholeTable);
  EXPECT_EQ(String(TdxTableCellStyleCollection::DefaultTableCellStyleName), u"Normal Table Cell");
  EXPECT_EQ(String(TdxTableCellStyleCollection::TableCellSimpleStyleName), u"Table Cell Simple 1");
}
