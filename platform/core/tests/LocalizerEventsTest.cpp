/*
 * Exercises language switching, event callbacks and the enum set. The localizer tests share the
 * one Localizer instance, so their fixture registers two strings and selects language 0 before
 * each test, then undoes both in reverse order. The event test records which handlers run when
 * others are added or removed in the middle of an Invoke. The set test is plain algebra over a
 * three-value enum.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Localizer.h"
#include "platform/core/Set.h"
#include "platform/testing/LocaleScope.h"

using platform::Localizer;
using platform::ResourceString;

namespace {

// ProductStrings hands back these same addresses, so the objects must outlive their registration;
// at namespace scope they do.
const ResourceString sdxTestHello{"sdxTestHello", u"Hello"};
const ResourceString sdxTestBye{"sdxTestBye", u"Bye"};

class LocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localizer::Instance().RegisterProduct(u"Test product", {&sdxTestHello, &sdxTestBye});
    // The optional lets the scope start here and end in TearDown, instead of following the fixture
    // object's own lifetime.
    FEnglish.emplace(0);
  }
  void TearDown() override {
    // The language goes back first, while the test strings are still registered for whoever reacts
    // to the change.
    FEnglish.reset();
    Localizer::Instance().UnregisterProduct(u"Test product");
  }

  // The tests switch the language themselves; this puts back the one found before the test.
  std::optional<TdxLocaleScope> FEnglish;
};

}  // namespace

TEST_F(LocalizerTest, FallsBackToTheEnglishDefault) {
  Localizer& localizer = Localizer::Instance();
  EXPECT_TRUE(localizer.IsRegistered("sdxTestHello"));
  // Adding a table does not select it: the text stays Hello until SetLocale(1049) makes that
  // language current.
  localizer.AddTranslation(1049, "sdxTestHello", u"\u041F\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(platform::GetResourceString(sdxTestHello), u"Hello");
  localizer.SetLocale(1049);
  EXPECT_EQ(localizer.Locale(), 1049u);
  EXPECT_EQ(platform::GetResourceString(sdxTestHello), u"\u041F\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(platform::GetResourceString(&sdxTestBye), u"Bye");  // no translation in the table
  localizer.SetLocale(1036);                                    // a locale without a table
  EXPECT_EQ(platform::GetResourceString(sdxTestHello), u"Hello");
  localizer.SetLocale(0);
  EXPECT_EQ(platform::GetResourceString(sdxTestHello), u"Hello");
}

// Listeners hear a change of language once, and read the new texts; a removed one hears nothing.
TEST_F(LocalizerTest, ChangeListenersHearANewLocale) {
  Localizer& localizer = Localizer::Instance();
  localizer.AddTranslation(1049, "sdxTestBye", u"\u041F\u043E\u043A\u0430");
  std::vector<String> heard;
  // The listener holds heard by reference, so it must be removed before this test returns.
  // Otherwise the language change in TearDown could call it after the vector is gone.
  const int32_t id =
      localizer.AddChangeListener([&] { heard.push_back(platform::GetResourceString(sdxTestBye)); });
  localizer.SetLocale(1049);
  localizer.SetLocale(1049);  // no change
  localizer.SetLocale(0);
  localizer.RemoveChangeListener(id);
  localizer.SetLocale(1049);
  // The first switch adds the Russian text, the repeated one nothing, the return to 0 adds Bye,
  // and the last switch comes after the removal.
  EXPECT_EQ(heard, (std::vector<String>{u"\u041F\u043E\u043A\u0430", u"Bye"}));
}

TEST_F(LocalizerTest, RegistrationIsPerProduct) {
  Localizer& localizer = Localizer::Instance();
  // The shorter list does not replace the first one: both strings are still listed afterwards.
  localizer.RegisterProduct(u"Test product", {&sdxTestHello});  // repeated: no-op
  EXPECT_EQ(localizer.ProductStrings(u"Test product"),
            (std::vector<const ResourceString*>{&sdxTestHello, &sdxTestBye}));
  localizer.RegisterProduct(u"Other product", {&sdxTestHello});
  // TearDown unregisters this product once more, so removing a name that is already gone has to be
  // accepted.
  localizer.UnregisterProduct(u"Test product");
  EXPECT_TRUE(localizer.IsRegistered("sdxTestHello"));  // still named by the other product
  EXPECT_FALSE(localizer.IsRegistered("sdxTestBye"));
  localizer.UnregisterProduct(u"Other product");
  EXPECT_FALSE(localizer.IsRegistered("sdxTestHello"));
}

TEST(MulticastEvent, CallsInOrderAndToleratesUnsubscribeDuringInvoke) {
  platform::MulticastEvent<int> event;
  std::vector<int> calls;
  platform::MulticastEvent<int>::Token second = 0;
  event.Subscribe([&](int v) { calls.push_back(10 + v); });
  second = event.Subscribe([&](int v) { calls.push_back(20 + v); });
  event.Subscribe([&](int v) {
    calls.push_back(30 + v);
    // A handler added during Invoke waits for the next round, so Invoke(1) records 11, 21, 31
    // without a 41. Every further Invoke of this event adds one more such handler.
    event.Subscribe([&](int w) { calls.push_back(40 + w); });  // first called by the next Invoke
  });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<int>{11, 21, 31}));

  calls.clear();
  platform::MulticastEvent<int> selfRemoving;
  // The token is declared before Subscribe because the handler captures it by reference and needs
  // the value that Subscribe returns only later.
  platform::MulticastEvent<int>::Token first = 0;
  first = selfRemoving.Subscribe([&](int) {
    calls.push_back(1);
    selfRemoving.Unsubscribe(first);
    selfRemoving.Unsubscribe(second + 100);  // unknown token: ignored
  });
  const auto other = selfRemoving.Subscribe([&](int) { calls.push_back(2); });
  selfRemoving.Invoke(0);
  selfRemoving.Invoke(0);
  // The first Invoke records 1 and 2, although handler 1 removes itself on the way; the second
  // records only 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  selfRemoving.Unsubscribe(other);
  EXPECT_TRUE(selfRemoving.Empty());

  calls.clear();
  event.Unsubscribe(second);
  event.Invoke(2);
  // The 20s handler is gone, and 42 comes from the handler added during Invoke(1). The one added
  // during this call is not heard yet.
  EXPECT_EQ(calls, (std::vector<int>{12, 32, 42}));

  // A handler that removes a later one during the call: the later one is not called.
  calls.clear();
  platform::MulticastEvent<> chain;
  platform::MulticastEvent<>::Token victim = 0;
  chain.Subscribe([&] {
    calls.push_back(1);
    chain.Unsubscribe(victim);
  });
  victim = chain.Subscribe([&] { calls.push_back(2); });
  chain.Subscribe([&] { calls.push_back(3); });
  chain.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

// The enumerators run from 0 to 2, which fits the size of 3 given to Set.
enum class TestColor : uint8_t { Red, Green, Blue };

TEST(Set, IncludeExcludeAndAlgebra) {
  using Colors = platform::Set<TestColor, 3>;
  Colors warm{TestColor::Red};
  Colors all{TestColor::Red, TestColor::Green, TestColor::Blue};
  EXPECT_TRUE(warm.Contains(TestColor::Red));
  EXPECT_FALSE(warm.Contains(TestColor::Blue));
  EXPECT_TRUE(warm.IsSubsetOf(all));
  // Minus is difference, leaving Green and Blue; below, * is intersection and + is union.
  EXPECT_EQ((all - warm).Count(), 2u);
  EXPECT_EQ(all * warm, warm);
  Colors some = warm + Colors{TestColor::Blue};
  some.Exclude(TestColor::Red);
  EXPECT_EQ(some, Colors{TestColor::Blue});
  std::vector<TestColor> visited;
  // The visit follows the order of the enumerators.
  all.ForEach([&](TestColor c) { visited.push_back(c); });
  EXPECT_EQ(visited, (std::vector<TestColor>{TestColor::Red, TestColor::Green, TestColor::Blue}));
  EXPECT_TRUE(Colors().Empty());
}
