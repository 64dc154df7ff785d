/*
 * Checks the building blocks under the spelling engine without a document or a real checker:
 * positions, the text controller, options, auto-correct lists and the two registries. Small
 * subclasses fill in what the base classes leave to a host, and each test builds its own objects.
 * The list tests go from adding entries, through the filter or sort that decides what is stored,
 * to saving, reading back and use from several threads. The registry test works on state shared by
 * the whole process, so it has to undo its registrations before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/xml/XmlReader.h"
#include "richedit/model/editing/AutoCorrectLists.h"
#include "richedit/model/editing/SpellChecker.h"

namespace {

using TPos = TdxSpellCheckerPosition<int32_t>;

TdxSpellCheckerPositionPtr P(int32_t AValue) { return TdxSpellCheckerIntegerPosition::Create(AValue); }

// Words are runs of letters; enough of a parser to make the controller whole.
class TWordController : public TdxSpellCheckCustomSimpleTextController {
 public:
  using TdxSpellCheckCustomSimpleTextController::TdxSpellCheckCustomSimpleTextController;
  // Reports no further word and leaves both positions as they came. The tests pass word bounds to
  // GetWord themselves, so nothing here depends on finding words.
  bool GetNextWord(TdxSpellCheckerPositionPtr&, TdxSpellCheckerPositionPtr&) override { return false; }
  // This and the three lookups after it return the position they were given, so the sentence or
  // word around A has the same start and finish.
  TdxSpellCheckerPositionPtr GetSentenceFinishPosition(const TdxSpellCheckerPositionPtr& A) override {
    return A;
  }
  TdxSpellCheckerPositionPtr GetSentenceStartPosition(const TdxSpellCheckerPositionPtr& A) override {
    return A;
  }
  TdxSpellCheckerPositionPtr GetWordFinishPosition(const TdxSpellCheckerPositionPtr& A) override { return A; }
  TdxSpellCheckerPositionPtr GetWordStartPosition(const TdxSpellCheckerPositionPtr& A) override { return A; }
};

TEST(SpellCheckerPosition, IntegerPositionsAreValuesThatCompare) {
  const TdxSpellCheckerPositionPtr five = P(5);
  EXPECT_EQ(five->Add(*P(3))->ToInteger(), 8);
  // Subtraction is not held at zero: 5 - 7 gives -2, which is why positions also need IsNegative.
  EXPECT_EQ(five->Subtract(*P(7))->ToInteger(), -2);
  EXPECT_EQ(five->GetNext()->ToInteger(), 6);
  EXPECT_EQ(five->GetPrevious()->ToInteger(), 4);
  EXPECT_EQ(five->ToInteger(), 5);  // nothing changed the position itself
  EXPECT_TRUE(five->Equals(P(5).get()));
  EXPECT_FALSE(five->Equals(P(6).get()));
  EXPECT_FALSE(five->Equals(nullptr));
  // Compare is called through the class and takes raw pointers, so an absent position can be
  // compared too; two absent ones count as equal.
  EXPECT_EQ(TPos::Compare(nullptr, nullptr), 0);
  EXPECT_TRUE(TPos::IsLess(P(1).get(), P(2).get()));
  EXPECT_TRUE(TPos::IsGreaterOrEqual(P(2).get(), P(2).get()));
  const TdxSpellCheckerIntegerPosition negative(-3), zero(0);
  EXPECT_TRUE(negative.IsNegative());
  EXPECT_FALSE(negative.IsZero());
  EXPECT_TRUE(zero.IsZero());
  EXPECT_FALSE(zero.IsPositive());
}

TEST(SpellCheckTextController, WordsAndAreasStayInsideTheText) {
  TWordController controller(u"hello world");
  // Positions count from 0 and the finish is exclusive: 6 to 11 covers the five letters of "world"
  // in a text of 11 characters.
  EXPECT_EQ(controller.GetWord(P(6), P(11)), u"world");
  EXPECT_EQ(controller.GetWord(P(6), P(2)), u"");        // finish before start
  EXPECT_EQ(controller.GetWord(nullptr, nullptr), u"");  // both absent
  // A finish beyond the text is cut back to its length, so 99 acts as 11.
  EXPECT_EQ(controller.GetWord(P(6), P(99)), u"world");
  // The start reads back one higher than the position given, 2 as 3, while the finish of 99 is cut
  // to the text length, 11.
  controller.SetSpellingArea(P(2), P(99));
  EXPECT_EQ(controller.SpellingAreaStart(), 3);
  EXPECT_EQ(controller.SpellingAreaFinish(), 11);
  // A finish before the start does not swap the two; the area collapses onto its start.
  controller.SetSpellingArea(P(5), P(1));
  EXPECT_EQ(controller.SpellingAreaFinish(), controller.SpellingAreaStart());
}

// Counts the calls of the ActiveChanged hook, so that a test can tell them apart from the general
// change notifications, which go to the added handlers.
class TCheckAsYouType : public TdxSpellCheckerCustomCheckAsYouTypeOptions {
 public:
  TCheckAsYouType() : TdxSpellCheckerCustomCheckAsYouTypeOptions(nullptr) {}
  int ActiveChanges = 0;

 protected:
  void ActiveChanged() override { ++ActiveChanges; }
};

// Overrides the hook with an empty body, because the tests use this class for its default values
// and the lists it owns, not for activation.
class TAutoCorrect : public TdxSpellCheckerCustomAutoCorrectOptions {
 public:
  TAutoCorrect() : TdxSpellCheckerCustomAutoCorrectOptions(nullptr) {}

 protected:
  void ActiveChanged() override {}
};

TEST(SpellCheckerOptions, SettersReportOnlyChangesAndAssignLeavesActive) {
  TCheckAsYouType options;
  EXPECT_EQ(options.SuggestionCount(), 5);
  EXPECT_TRUE(options.PopupMenuItems() == AllSpellCheckerPopupMenuItems());
  EXPECT_EQ(options.PopupMenuItems().Count(), 7u);
  int changes = 0;
  options.AddChangedHandler([&](TdxSpellCheckerCustomOptions*) { ++changes; });
  // Active is off from the start, so setting it to false again must reach neither the handler nor
  // the hook.
  options.SetActive(false);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(options.ActiveChanges, 0);
  options.SetActive(true);
  options.SetSuggestionCount(8);
  // Two setters changed a value, SetActive and SetSuggestionCount, hence two notifications; the
  // first alone touched Active, hence one hook call.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(options.ActiveChanges, 1);
  TCheckAsYouType target;
  // The source is active and holds 8 suggestions. The target takes over the 8 but stays inactive,
  // so copying options does not switch the feature on.
  target.Assign(options);
  EXPECT_FALSE(target.Active());
  EXPECT_EQ(target.SuggestionCount(), 8);

  TAutoCorrect autoCorrect;
  EXPECT_TRUE(autoCorrect.ReplaceTextAsYouType());
  EXPECT_FALSE(autoCorrect.DisableCapsLock());
}

TEST(SpellCheckerAutoCorrect, WordInfoAndRangeConvertBothWays) {
  TWordController controller(u"abc teh xyz");
  // In "abc teh xyz" the word to replace starts at 4, is 3 characters long and ends before 7;
  // "the" is the text to put there.
  TdxSpellCheckerAutoCorrectWordRange range{u"the", 4, 3, 7};
  TdxSpellCheckerAutoCorrectWordInfo info(range, controller);
  auto rule = std::make_shared<IdxSpellCheckerAutoCorrectCustomRule>();
  info.Rule = rule;
  EXPECT_EQ(info.ToWordRange(), range);
  info.Reset();
  EXPECT_EQ(info.Word, u"");
  EXPECT_EQ(info.Rule, rule);  // a reset leaves the rule
}

TEST(SpellCheckerAutoCorrect, ExceptionFiltersNormaliseOrRefuse) {
  TAutoCorrect options;
  TdxSpellCheckerAutoCorrectExceptions& first = options.FirstLetterExceptions();
  // Add returns the index of the stored entry, which is passed straight on. The filter lowers the
  // case and appends the dot, so what is stored differs from what was given.
  EXPECT_EQ(first.GetException(first.Add(u"Approx")), u"approx.");
  // A refused word gives -1 and is not stored, so after this and the empty word the count is still
  // 1.
  EXPECT_EQ(first.Add(u"e.g."), -1);
  EXPECT_EQ(first.Add(u""), -1);
  EXPECT_EQ(first.Add(u"approx."), 0);  // already held
  EXPECT_EQ(first.Count(), 1);
  TdxSpellCheckerAutoCorrectExceptions& caps = options.InitialCapsExceptions();
  // The filter for initial capitals keeps the last letter small: "IDS" is stored as "IDs". "ids"
  // comes to the same form and so finds entry 0, while the two-letter "ID" is refused.
  EXPECT_EQ(caps.GetException(caps.Add(u"IDS")), u"IDs");
  EXPECT_EQ(caps.Add(u"ids"), 0);
  EXPECT_EQ(caps.Add(u"ID"), -1);
  EXPECT_THROW(caps.GetException(5), platform::Exception);
  // Without a filter the comparison is case-sensitive.
  TdxSpellCheckerAutoCorrectExceptions plain(nullptr);
  plain.Add(u"Word");
  plain.Add(u"word");
  EXPECT_EQ(plain.Count(), 2);
  std::vector<String> lines{u"existing"};
  // The words are appended in list order; what the vector already holds stays in front.
  plain.PopulateExceptions(&lines);
  EXPECT_EQ(lines, (std::vector<String>{u"existing", u"Word", u"word"}));
  // Deleting by text moves the later entries down, so "word" is now at index 0. Deleting by an
  // index outside the list does nothing, whereas GetException throws for one.
  plain.Delete(u"Word");
  EXPECT_EQ(plain.GetException(0), u"word");
  plain.Delete(7);  // ignored
}

TEST(SpellCheckerAutoCorrect, ReplacementsStaySortedAndTakeTheLatestReplacement) {
  TAutoCorrect options;
  TdxSpellCheckerAutoCorrectReplacementList& list = options.Replacements();
  list.Add(u"teh", u"the");
  // The text is matched without regard to case, so this makes no second entry: the stored text
  // stays "teh" and its replacement becomes "The".
  list.Add(u"TEH", u"The");
  list.Add(u"adn", u"and");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0).Text(), u"adn");
  EXPECT_EQ(list.GetItem(1).Text(), u"teh");
  EXPECT_EQ(list.GetItem(1).Replacement(), u"The");
  // A list made to allow duplicates keeps the order of adding and does not sort: b, a, b, with "b"
  // still first.
  TdxSpellCheckerReplacementList duplicates(true);
  duplicates.Add(u"b", u"1");
  duplicates.Add(u"a", u"2");
  duplicates.Add(u"b", u"3");
  EXPECT_EQ(duplicates.Count(), 3);
  EXPECT_EQ(duplicates.GetItem(0).Text(), u"b");
}

TEST(SpellCheckerAutoCorrect, BlockListFilesRoundTrip) {
  TdxSpellCheckerAutoCorrectReplacementList list(false);
  list.Add(u"a&b", u"line1\nline2 \"q\" <tag>");
  // Character 1 may not appear in XML 1.0, so it is written as _x0001_. The literal "_x0041_"
  // would then read back as an escape for "A", so its first underscore is itself escaped as
  // _x005F_.
  list.Add(u"ctl", String(u"x") + Char(1) + u"_x0041_");
  list.Add(u"рус", u"русский");
  platform::MemoryStream saved;
  list.SaveToStream(saved);
  const std::string text(saved.Data().begin(), saved.Data().end());
  // Searching backwards from position 0 can match at the very beginning only, which makes this a
  // test for the prefix.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_NE(text.find("x_x0001__x005F_x0041_"), std::string::npos) << text;
  // Saving leaves the stream at its end; without going back to 0 the load would find nothing to
  // read.
  saved.SetPosition(0);
  TdxSpellCheckerAutoCorrectReplacementList read(false);
  read.LoadFromStream(saved);
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read.FindReplacement(u"a&b")->Replacement(),
            u"line1 line2 \"q\" <tag>");  // breaks come back as spaces
  EXPECT_EQ(read.FindReplacement(u"ctl")->Replacement(), String(u"x") + Char(1) + u"_x0041_");
  // Finding ignores case outside ASCII as well: the entry was added in small Cyrillic letters.
  EXPECT_EQ(read.FindReplacement(u"РУС")->Replacement(), u"русский");

  platform::MemoryStream none;
  TdxSpellCheckerAutoCorrectReplacementList(false).SaveToStream(none);
  const std::string emptyText(none.Data().begin(), none.Data().end());
  EXPECT_EQ(emptyText,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<block-list:block-list "
            "xmlns:block-list=\"urn:office:block-list\"/>\r\n");

  // Exceptions keep their order and pass their filter again when read.
  TAutoCorrect options;
  // "etc" goes in before "abbr" and comes back first, so exceptions are not sorted as replacements
  // are. The dots are added here, and a stored "etc." passes the filter unchanged on reading.
  options.FirstLetterExceptions().Add(u"etc");
  options.FirstLetterExceptions().Add(u"abbr");
  platform::MemoryStream exceptions;
  options.FirstLetterExceptions().SaveToStream(exceptions);
  exceptions.SetPosition(0);
  TAutoCorrect other;
  other.FirstLetterExceptions().LoadFromStream(exceptions);
  ASSERT_EQ(other.FirstLetterExceptions().Count(), 2);
  EXPECT_EQ(other.FirstLetterExceptions().GetException(0), u"etc.");
  EXPECT_EQ(other.FirstLetterExceptions().GetException(1), u"abbr.");
}

TEST(SpellCheckerAutoCorrect, HostileOrBrokenFilesLeaveTheListAsItWas) {
  TdxSpellCheckerAutoCorrectReplacementList list(false);
  list.Add(u"keep", u"kept");
  const std::vector<std::string> bad = {
      // An entity bomb and an external entity need a document type, which is refused.
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
      "<block-list:block-list xmlns:block-list=\"x\"><block-list:block block-list:abbreviated-name=\"&b;\"/>"
      "</block-list:block-list>",
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
      "<block-list:block-list xmlns:block-list=\"x\"><block-list:block block-list:abbreviated-name=\"&e;\"/>"
      "</block-list:block-list>",
      "<block-list:block-list xmlns:block-list=\"x\"><block-list:block",  // cut short
  };
  // The same list serves every sample. A load that fails must not have cleared it or added entries
  // read before the error, so "keep" has to survive each round.
  for (const std::string& text : bad) {
    platform::MemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_THROW(list.LoadFromStream(stream), platform::Exception) << text;
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0).Replacement(), u"kept");
  }
  // A root of another name gives an empty list; an entry without a text is kept with an empty one.
  const std::string other = "<other/>";
  platform::MemoryStream otherStream(std::vector<uint8_t>(other.begin(), other.end()));
  // A load that succeeds replaces the contents, even with nothing: the "keep" entry is gone
  // afterwards.
  list.LoadFromStream(otherStream);
  EXPECT_EQ(list.Count(), 0);
  // The root's prefix is in capitals and the entry's element has an arbitrary name, yet one entry
  // is read. It has a name attribute but no abbreviated-name, which leaves its text empty.
  const std::string noText =
      "<BLOCK-LIST:block-list xmlns:block-list=\"x\" xmlns:BLOCK-LIST=\"x\"><anything block-list:name=\"n\"/>"
      "</BLOCK-LIST:block-list>";
  platform::MemoryStream noTextStream(std::vector<uint8_t>(noText.begin(), noText.end()));
  list.LoadFromStream(noTextStream);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItem(0).Text(), u"");
  // A file that cannot be opened raises and keeps the list; a save replaces the file whole.
  EXPECT_THROW(list.LoadFromFile(u"/nonexistent/dir/list.xml"), platform::Exception);
  EXPECT_EQ(list.Count(), 1);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "autocorrect-list-test.xml";
  list.SaveToFile(platform::FromUtf8(file.string()));
  TdxSpellCheckerAutoCorrectReplacementList reread(false);
  reread.LoadFromFile(platform::FromUtf8(file.string()));
  EXPECT_EQ(reread.Count(), 1);
  std::filesystem::remove(file);
}

// The lists are shared with the spelling engine's worker: every operation holds the list's lock,
// so adds, finds, reads and deletes from several threads leave a whole list behind.
TEST(SpellCheckerAutoCorrect, ExceptionListsStayWholeUnderThreads) {
  TdxSpellCheckerAutoCorrectExceptions list(nullptr);
  constexpr int kThreads = 4;
  constexpr int kWords = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&list, t] {
      for (int i = 0; i < kWords; ++i) {
        // The thread number is part of the word, so no two threads add or delete the same one.
        // That is why Find must succeed and Count be above zero here, whatever the other threads
        // do in between.
        const String word = platform::FromUtf8("w" + std::to_string(t) + "_" + std::to_string(i));
        list.Add(word);
        list.Add(word);  // held already: no second entry
        EXPECT_GE(list.Find(word), 0);
        EXPECT_GT(list.Count(), 0);
        // Drops the words with i = 0, 4, 8 and so on, 50 of each thread's 200.
        if (i % 4 == 0) list.Delete(word);
        std::vector<String> copy;
        list.PopulateExceptions(&copy);
      }
    });
  for (std::thread& thread : threads) thread.join();
  // With the threads joined the count is final: 4 * (200 - 50) = 600. The set below then shows
  // that no word is held twice.
  EXPECT_EQ(list.Count(), kThreads * (kWords - kWords / 4));
  std::set<String> distinct;
  for (int32_t i = 0; i < list.Count(); ++i) distinct.insert(list.GetException(i));
  EXPECT_EQ(static_cast<int32_t>(distinct.size()), list.Count());
}

// Implements the first and third interfaces but not the second, so the lookup for the second has
// to give null while this checker is installed.
struct TChecker : IdxSpellChecker, IdxSpellChecker3 {};

// A control reduced to its class descriptor. It keeps a pointer to the descriptor, which must
// therefore outlive the control.
struct TControl : IdxSpellCheckerAdaptable {
  const TdxSpellCheckerControlClass* Class;
  explicit TControl(const TdxSpellCheckerControlClass& AClass) : Class(&AClass) {}
  const TdxSpellCheckerControlClass& SpellCheckerClass() const override { return *Class; }
};

TEST(SpellCheckerRegistries, InstanceAndAdaptersFollowTheirRules) {
  std::vector<void*> senders;
  const auto token =
      TdxSpellCheckerInstance::RegisterListener([&](void* ASender) { senders.push_back(ASender); });
  auto checker = std::make_shared<TChecker>();
  TdxSpellCheckerInstance::SetInstance(checker);
  EXPECT_NE(TdxSpellCheckerInstance::CurrentSpellChecker(), nullptr);
  EXPECT_EQ(TdxSpellCheckerInstance::CurrentSpellChecker2(), nullptr);
  EXPECT_NE(TdxSpellCheckerInstance::CurrentSpellChecker3(), nullptr);
  TdxSpellCheckerInstance::SetInstance(nullptr);
  EXPECT_EQ(TdxSpellCheckerInstance::CurrentSpellChecker(), nullptr);
  // One call for setting the checker and one for clearing it; clearing passes a null sender.
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[1], nullptr);
  // The listener refers to the local vector, so it must be removed before the test returns.
  TdxSpellCheckerInstance::UnregisterListener(token);

  static const TdxSpellCheckerControlClass base{"Edit", nullptr};
  // The second member links to the parent class; this chain lets an adapter registered for "Edit"
  // serve "MemoEdit" too.
  static const TdxSpellCheckerControlClass derived{"MemoEdit", &base};
  static const TdxSpellCheckerControlClass unrelated{"Button", nullptr};
  int made = 0;
  TdxSpellCheckerAdapters::Register(base, [&](IdxSpellCheckerAdaptable&) {
    ++made;
    return std::make_shared<IdxSpellCheckerAdapter>();
  });
  EXPECT_THROW(TdxSpellCheckerAdapters::Register(base, nullptr), platform::Exception);
  TControl memo(derived);
  std::shared_ptr<IdxSpellCheckerAdapter> adapter;
  EXPECT_TRUE(TdxSpellCheckerAdapters::CreateAdapter(memo, adapter));
  EXPECT_NE(adapter, nullptr);
  EXPECT_EQ(made, 1);
  TControl button(unrelated);
  // The variable still holds the adapter made for the memo, so the null checked next shows that a
  // failed lookup clears it.
  EXPECT_FALSE(TdxSpellCheckerAdapters::CreateAdapter(button, adapter));
  EXPECT_EQ(adapter, nullptr);
  EXPECT_TRUE(TdxSpellCheckerAdapters::IsSupported(&memo));
  EXPECT_FALSE(TdxSpellCheckerAdapters::IsSupported(&button));
  EXPECT_FALSE(TdxSpellCheckerAdapters::IsSupported(nullptr));
  // Takes the factory, which refers to the local counter, out of the shared registry. The memo had
  // its adapter through the parent class alone, so it loses support as well.
  TdxSpellCheckerAdapters::Unregister(base);
  EXPECT_FALSE(TdxSpellCheckerAdapters::CreateAdapter(memo, adapter));
}

}  // namespace
