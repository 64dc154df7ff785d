/*
 * Builds small documents with a TOC field in the first paragraph, updates the field and checks the
 * shown lines, nested fields, bookmarks, tab stops and undo history. The usual order is AddToc,
 * then AddParagraph for each heading, then Update, which also checks field consistency. A page
 * service double derives page numbers from paragraph indexes, so expected numbers can be counted
 * by hand. The last test mixes random edits and updates, then walks the history back and forth
 * comparing whole-document snapshots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/fields/TocField.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// Pages as a layout would number them, one page per paragraph of the main text: the number is
// the paragraph index plus one, so that tests can tell which paragraph a reference points at.
class TdxParagraphPagesDouble : public IdxPageNumberService {
 public:
  int32_t GetPageOrdinal(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition) override {
    // Lets a test make the update fail halfway, at the moment a page number is asked for.
    if (Fail) throw std::runtime_error("layout failed");
    return APieceTable.FindParagraphIndex(ALogPosition) + 1;
  }
  int32_t GetPageCount() override { return 100; }
  bool Fail = false;
};

class TdxTocFieldTest : public ::testing::Test {
 protected:
  TdxTocFieldTest() {
    Pages = std::make_shared<TdxParagraphPagesDouble>();
    // The fixture keeps its own pointer to the registered service so that a test can switch Fail
    // on and off later.
    Model.AddService<IdxPageNumberService>(Pages);
  }

  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }

  // The TOC field in the first paragraph, with an old result.
  TdxField* AddToc(const String& ACode = u"TOC") {
    Main().InsertText(0, ACode + u"old");
    // The arguments are the start of the code, the position where the result begins and the
    // result's length; 3 is the length of "old". Changing that word means changing the number.
    return Main().CreateFieldWithResult(0, static_cast<int32_t>(ACode.size()), 3);
  }
  // The nested fields of a new result come first in the collection, so the table is found by type.
  TdxField* Toc() { return Main().GetTocFields().front(); }

  // A new last paragraph; level 0 is body text.
  TdxParagraph& AddParagraph(const String& AText, int32_t ALevel = 0) {
    return AppendHeadingParagraph(Model, AText, ALevel);
  }

  void Update() {
    // The field is looked up anew for each update, since an update replaces the nested fields and
    // with them the table's place in the collection.
    TdxFieldUpdater(Main()).UpdateField(Toc());
    ExpectFieldsConsistent(Main());
  }

  // The shown text of the field's result (field codes left out), one string per paragraph.
  std::vector<std::string> ResultLines() { return FieldResultLines(Main(), *Toc()); }

  std::vector<std::string> BookmarkNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Main().Bookmarks()->Count(); ++i)
      names.push_back(platform::ToUtf8(Main().Bookmarks()->GetItem(i)->Name()));
    return names;
  }

  TdxDocumentModel Model;
  std::shared_ptr<TdxParagraphPagesDouble> Pages;
};

TEST_F(TdxTocFieldTest, WithoutSwitchesCollectsLevelsOneToNineWithDottedTabsAndPageNumbers) {
  AddToc();
  AddParagraph(u"Intro", 1);
  AddParagraph(u"body text");
  AddParagraph(u"Details", 2);
  // Leading spaces are left out of both the entry and its bookmark. Trailing spaces are dropped
  // from the entry only, so the bookmark checked below covers "Deep" with its two spaces.
  AddParagraph(u"  Deep  ", 9);
  Update();
  // Pages are counted before the new result goes in: the headings are paragraphs 1, 3 and 4.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Intro\t2", "Details\t4", "Deep\t5"}));

  const TdxSection& section = *static_cast<const TdxSection*>(Model.Sections()->GetItem(0));
  // The page number is aligned to the right edge of the text area, measured from the left margin:
  // the page width less both margins.
  const int32_t rightTab = section.Page()->Width() - section.Margins()->Left() - section.Margins()->Right();
  const std::vector<std::string> styles{"TOC 1", "TOC 2", "TOC 9"};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The field starts in the first paragraph of the document, so the three entries are paragraphs
    // 0 to 2.
    TdxParagraph& entry = *Main().Paragraphs()->GetItem(i);
    EXPECT_EQ(platform::ToUtf8(entry.ParagraphStyle()->StyleName()), styles[static_cast<size_t>(i)]);
    const std::unique_ptr<TdxTabFormattingInfo> tabs = entry.GetTabs();
    const int32_t at = tabs->FindTabItemIndexByPosition(rightTab);
    ASSERT_GE(at, 0);
    EXPECT_EQ(tabs->GetItem(at).FAlignment, TdxRichEditTabAlignmentType::Right);
    EXPECT_EQ(tabs->GetItem(at).FLeader, TdxRichEditTabLeaderType::Dots);
  }

  // Each entry's page number is a PAGEREF field to a bookmark over its heading's text.
  std::vector<std::string> codes;
  // Filtering by parent leaves out the table itself and keeps the fields directly inside it.
  for (int32_t i = 0; i < Main().Fields().Count(); ++i)
    if (Main().Fields()[i]->Parent() == Toc())
      codes.push_back(platform::ToUtf8(Main().GetFieldToken(*Main().Fields()[i])));
  EXPECT_EQ(codes, (std::vector<std::string>{"PAGEREF", "PAGEREF", "PAGEREF"}));
  ASSERT_EQ(Main().Bookmarks()->Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const TdxBookmark& bookmark = *Main().Bookmarks()->GetItem(i);
    const std::string text =
        platform::ToUtf8(Main().GetPlainText(bookmark.NormalizedStart(), bookmark.Length()));
    EXPECT_EQ(text, (std::vector<std::string>{"Intro", "Details", "Deep  "}[static_cast<size_t>(i)]));
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(platform::ToUtf8(bookmark.Name()).rfind("_Toc", 0), 0u);
  }
}

// A level range needs two ascending numbers joined by a bare hyphen. A single number, a reversed
// range or one with a space selects all levels instead of raising an error. Without a range "\n"
// drops every page number, with "2-2" just those of level 2, and "\p" replaces the tab before the
// number, giving "One, 2".
TEST_F(TdxTocFieldTest, OutlineSwitchPicksLevelsAndFallsBackToAllLevels) {
  struct TCase {
    const char16_t* Code;
    std::vector<std::string> Lines;
  };
  const std::vector<TCase> cases{
      {u"TOC \\o \"2-3\"", {"Two\t3", "Three\t4"}},
      {u"TOC \\o 2-3", {"Two\t3", "Three\t4"}},
      {u"TOC \\o 3", {"One\t2", "Two\t3", "Three\t4", "Four\t5"}},
      {u"TOC \\o 3-2", {"One\t2", "Two\t3", "Three\t4", "Four\t5"}},
      {u"TOC \\o \"2 -3\"", {"One\t2", "Two\t3", "Three\t4", "Four\t5"}},
      {u"TOC \\o 4-4 \\n", {"Four"}},
      {u"TOC \\o 1-2 \\n 2-2", {"One\t2", "Two"}},
      {u"TOC \\o 1-1 \\p \", \"", {"One, 2"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Code));
    // The cases share the fixture's model, so each must start from an empty document or earlier
    // headings would be collected too.
    Model.ClearDocument();
    AddToc(c.Code);
    AddParagraph(u"One", 1);
    AddParagraph(u"Two", 2);
    AddParagraph(u"Three", 3);
    AddParagraph(u"Four", 4);
    Update();
    EXPECT_EQ(ResultLines(), c.Lines);
  }
}

TEST_F(TdxTocFieldTest, ParsedSwitches) {
  using O = TdxTocGeneratorOptions;
  EXPECT_EQ(O::ParseLevelRange(std::optional<String>(u"2-4")), (std::vector<int32_t>{2, 3, 4}));
  for (const char16_t* bad : {u"3", u"4-2", u"1-2-3", u"1- 2", u"-", u"a-b", u""}) {
    SCOPED_TRACE(platform::ToUtf8(bad));
    EXPECT_FALSE(O::ParseLevelRange(std::optional<String>(bad)).has_value());
  }
  // A huge range costs no memory beyond the levels that can exist.
  EXPECT_LE(O::ParseLevelRange(std::optional<String>(u"1-2000000000"))->size(), 101u);
  // The list is read as pairs of name and level. "Title, 1 " and "Subtitle,2" survive, blanks
  // around the level included; "Bad,10" has a level out of range, ",3" has no name and "Odd" has
  // no level, so these are dropped.
  const std::vector<TdxStyleOutlineLevelInfo> styles =
      O::ParseStyles(std::optional<String>(u"Title, 1 ,Subtitle,2,Bad,10,,3,Odd"));
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].FStyleName, u"Title");
  EXPECT_EQ(styles[0].FOutlineLevel, 1);
  EXPECT_EQ(styles[1].FStyleName, u"Subtitle");
  EXPECT_EQ(styles[1].FOutlineLevel, 2);
}

TEST_F(TdxTocFieldTest, NoEntriesGivesTheLocalizedMessage) {
  AddToc();
  AddParagraph(u"only body text");
  Update();
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"No table of contents entries found."}));
  {
    // The message is written into the document during the update. It is therefore still Russian
    // when read after this scope has closed.
    const TdxLocaleScope russian(1049);
    Update();
  }
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Элементы оглавления не найдены."}));
}

TEST_F(TdxTocFieldTest, SecondUpdateReusesTheBookmarksAndSkipsHeadingsInTheTable) {
  // The TOC styles count as headings too, so the old table's own entries would be collected if
  // the walk did not leave the field's result out.
  AddToc(u"TOC \\t \"TOC 1,1\"");
  AddParagraph(u"Intro", 1);
  AddParagraph(u"Details", 1);
  Model.ParagraphStyles()->CreateTocStyle(1);
  Update();
  const std::vector<std::string> first = ResultLines();
  const std::vector<std::string> names = BookmarkNames();
  ASSERT_EQ(names.size(), 2u);
  Update();
  EXPECT_EQ(BookmarkNames(), names);
  ASSERT_EQ(ResultLines().size(), 2u);
  // The page numbers are left out of the comparison: the first update turned the table's one
  // paragraph into two, which moved the headings down a paragraph before the second update counted
  // pages.
  EXPECT_EQ(ResultLines()[0].substr(0, 6), "Intro\t");
  EXPECT_EQ(ResultLines()[1].substr(0, 8), "Details\t");
  EXPECT_EQ(first.size(), 2u);
}

TEST_F(TdxTocFieldTest, NewBookmarkNamesSkipNamesInUse) {
  AddToc();
  AddParagraph(u"body");
  // With 0 and 2 taken, the two headings must get the free numbers 1 and 3. The names in use
  // belong to ordinary bookmarks, so a name counts as taken whatever its bookmark covers.
  Main().CreateBookmark(Main().Paragraphs()->GetItem(1)->LogPosition(), 2, u"_Toc0");
  Main().CreateBookmark(Main().Paragraphs()->GetItem(1)->LogPosition(), 1, u"_Toc2");
  AddParagraph(u"A", 1);
  AddParagraph(u"B", 1);
  Update();
  std::vector<std::string> names = BookmarkNames();
  // Sorted because the collection's order need not follow the names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"_Toc0", "_Toc1", "_Toc2", "_Toc3"}));
}

TEST_F(TdxTocFieldTest, FailedUpdateKeepsTheOldTableAndAddsNoBookmark) {
  AddToc();
  AddParagraph(u"Intro", 1);
  Update();
  const std::vector<std::string> before = ResultLines();
  AddParagraph(u"Later", 1);
  // Recorded after the second heading was added and before the failing update, so any bookmark
  // made for "Later" would show up as a difference.
  const std::vector<std::string> names = BookmarkNames();
  const int32_t undoIndex = Model.History()->CurrentIndex();
  Pages->Fail = true;
  // The exception from the page service must stay inside the updater, since nothing here catches
  // it. An unchanged history index shows that the failed attempt left no undo step either.
  Update();
  EXPECT_EQ(ResultLines(), before);
  EXPECT_EQ(BookmarkNames(), names);
  EXPECT_EQ(Model.History()->CurrentIndex(), undoIndex);
  Pages->Fail = false;
  // The same field updates normally once pages are available again, so a failure does not disable
  // it.
  Update();
  EXPECT_EQ(ResultLines().size(), 2u);
}

TEST_F(TdxTocFieldTest, WithoutPageNumberServiceEntriesKeepEmptyReferences) {
  Model.RemoveService<IdxPageNumberService>();
  AddToc(u"TOC \\h");
  AddParagraph(u"Intro", 1);
  Update();
  // The tab is written even though the reference after it has no number to show.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Intro\t"}));
  // "\h" makes the entry text a hyperlink to the heading's bookmark.
  bool linked = false;
  for (int32_t i = 0; i < Main().Fields().Count(); ++i)
    if (Main().IsHyperlinkField(Main().Fields()[i]))
      linked =
          Main().GetHyperlinkInfo(*Main().Fields()[i]).Anchor() == Main().Bookmarks()->GetItem(0)->Name();
  EXPECT_TRUE(linked);
}

TEST_F(TdxTocFieldTest, EntryFieldsAndHiddenHeadings) {
  AddToc(u"TOC \\l 1-2");
  TdxParagraph& paragraph = AddParagraph(u"Heading", 1);
  // The paragraph's length counts its closing mark, so one less is the position right after the
  // heading text, and what is inserted there stays in this paragraph.
  const int32_t at = paragraph.LogPosition() + paragraph.Length() - 1;
  const String code = u" TC \"Entry text\" \\l 2";
  Main().InsertText(at, code);
  Main().CreateField(at, static_cast<int32_t>(code.size()));
  Update();
  // Headings are not collected once "\l" asks for entries.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Entry text\t2"}));
  const TdxBookmark& bookmark = *Main().Bookmarks()->GetItem(0);
  // The bookmark covers just the quoted text inside the field code, without the quotes or
  // switches, although that text is not shown in the heading itself.
  EXPECT_EQ(Main().GetPlainText(bookmark.NormalizedStart(), bookmark.Length()), u"Entry text");

  Model.ClearDocument();
  AddToc();
  AddParagraph(u"Hidden", 1);
  AddParagraph(u"Shown", 1);
  const TdxParagraph& hidden = *Main().Paragraphs()->GetItem(1);
  // The last run index is inclusive. All runs are hidden because any visible text left would still
  // give an entry.
  for (int32_t i = hidden.FirstRunIndex(); i <= hidden.LastRunIndex(); ++i)
    static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(i))->SetHidden(true);
  Update();
  // The hidden heading still takes up paragraph index 1, so the visible one keeps page 3.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Shown\t3"}));
}

TEST_F(TdxTocFieldTest, CaptionsAndAdditionalStyles) {
  // A caption is a paragraph holding a SEQ field of the identifier; one that hides its number
  // is not, and headings are not collected.
  AddToc(u"TOC \\c Figure");
  AddParagraph(u"Chapter", 1);
  for (const String& code : {String(u"SEQ Figure"), String(u"SEQ Figure \\h"), String(u"SEQ Table")}) {
    TdxParagraph& paragraph = AddParagraph(u"Figure ");
    const int32_t at = paragraph.LogPosition() + paragraph.Length() - 1;
    Main().InsertText(at, code + u"9 shown");
    // Only "9" is the field's result; " shown" stays as plain text after the field. The entry
    // takes the paragraph as shown, so the field code does not appear in it.
    Main().CreateFieldWithResult(at, at + static_cast<int32_t>(code.size()), 1);
  }
  Update();
  // The matching caption follows the table and the chapter heading, which puts it at paragraph
  // index 2 and page 3. The hidden-number caption and the "Table" caption give no line.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Figure 9 shown\t3"}));

  // "\t" makes a style's paragraphs headings of its level; a level of 10 is ignored.
  Model.ClearDocument();
  AddToc(u"TOC \\o 1-1 \\t \"Title,1,Aside,10\"");
  TdxParagraphStyleCollection& styles = *Model.ParagraphStyles();
  const int32_t title =
      styles.Add(std::make_unique<TdxParagraphStyle>(&Model, u"Title", styles.DefaultItem()));
  const int32_t aside =
      styles.Add(std::make_unique<TdxParagraphStyle>(&Model, u"Aside", styles.DefaultItem()));
  AddParagraph(u"Big title").SetParagraphStyleIndex(title);
  AddParagraph(u"Side note").SetParagraphStyleIndex(aside);
  AddParagraph(u"Intro", 1);
  AddParagraph(u"Sub", 2);
  Update();
  // "Aside" is skipped for its level of 10 and "Sub" for lying outside 1-1, but both still count
  // as paragraphs, so "Intro" at index 3 is on page 4.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Big title\t2", "Intro\t4"}));
}

TEST_F(TdxTocFieldTest, NumberedHeadingsStartWithTheirNumberAndATabStop) {
  AddToc();
  AddParagraph(u"Intro", 1);
  AddParagraph(u"Next", 1);
  // Adding a paragraph at the end moves the text before it into a new paragraph object.
  TdxParagraph& first = *Main().Paragraphs()->GetItem(1);
  TdxParagraph& second = *Main().Paragraphs()->GetItem(2);
  TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
  // The separator goes between number and heading text, so a tab here is what yields "1.", a tab
  // and then "Intro" in the entry.
  dynamic_cast<TdxListLevel&>(*Model.AbstractNumberingLists()->GetItem(0)->OwnLevels().GetItem(0))
      .ListLevelProperties()
      ->SetSeparator(u'\t');
  // The new list is built on abstract list 0, the one whose separator was just set, and becomes
  // the last in the collection, hence Count() - 1 below.
  Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, 0));
  for (TdxParagraph* paragraph : {&first, &second}) {
    paragraph->SetNumberingListIndexCore(Model.NumberingLists()->Count() - 1);
    paragraph->SetListLevelIndexCore(0);
  }
  // Read before the update, because the update inserts paragraphs and the reference should not be
  // relied on afterwards.
  const int32_t indent = first.GetListLevelParagraphProperties()->FirstLineIndent();
  Update();
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"1.\tIntro\t2", "2.\tNext\t3"}));
  TdxParagraph& entry = *Main().Paragraphs()->GetItem(0);
  const std::unique_ptr<TdxTabFormattingInfo> tabs = entry.GetOwnTabs();
  // The stop that aligns the text after the number lies at the entry's own left indent plus the
  // first-line indent of the heading's list level.
  const int32_t at = tabs->FindTabItemIndexByPosition(entry.LeftIndent() + indent);
  ASSERT_GE(at, 0);
  EXPECT_EQ(tabs->GetItem(at).FAlignment, TdxRichEditTabAlignmentType::Left);
}

TEST_F(TdxTocFieldTest, PicturesOfHeadingsAreCopiedAndEmptyHeadingsGiveNoEntry) {
  // A 1 x 1 PNG.
  const std::vector<uint8_t> png{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                                 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                                 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                                 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(png);
  ASSERT_TRUE(image);
  AddToc();
  // Three headings at paragraph indexes 1 to 3: one of blanks, one empty and one that holds
  // nothing but the picture. Only the last gives an entry, with page 4.
  AddParagraph(u"   ", 1);
  AddParagraph(u"", 1);
  AddParagraph(u"", 1);
  // The picture goes into the paragraph appended last, so this has to follow all AddParagraph
  // calls.
  InsertInlinePicture(&Main(), Main().Paragraphs()->Last()->LogPosition(), *image);
  Update();
  ASSERT_EQ(ResultLines().size(), 1u);
  // Only the end of the line is compared, leaving open what text the picture contributes.
  EXPECT_EQ(ResultLines()[0].substr(ResultLines()[0].size() - 2), "\t4");
  int32_t pictures = 0;
  // The result's bounds are run indexes, with the end excluded, so a picture in the heading itself
  // is not counted.
  for (int32_t i = Toc()->Result().Start(); i < Toc()->Result().End(); ++i)
    if (dynamic_cast<const TdxInlinePictureRun*>(Main().Runs()->GetItem(i))) ++pictures;
  EXPECT_EQ(pictures, 1);
}

TEST_F(TdxTocFieldTest, NotRecalculatedOnLoadOrCopy) {
  AddToc();
  AddParagraph(u"Intro", 1);
  for (TdxUpdateFieldOperationType type :
       {TdxUpdateFieldOperationType::Load, TdxUpdateFieldOperationType::Copy}) {
    // Both operation types must leave the result as it was, so "old" stays even though a heading
    // is available.
    TdxFieldUpdater(Main()).UpdateField(Toc(), type);
    EXPECT_EQ(ResultLines(), (std::vector<std::string>{"old"}));
  }
}

// Puts text, bookmarks and fields into one comparable string. Each bookmark is written as name,
// start and length, for example "|_Toc0@12+5", so a bookmark that moves without any text change
// still makes a different snapshot.
std::string DocumentSnapshot(TdxPieceTable& APieceTable) {
  std::string result = platform::ToUtf8(APieceTable.GetPlainText(0, APieceTable.DocumentEndLogPosition()));
  for (int32_t i = 0; i < APieceTable.Bookmarks()->Count(); ++i) {
    const TdxBookmark& bookmark = *APieceTable.Bookmarks()->GetItem(i);
    result += "|" + platform::ToUtf8(bookmark.Name()) + "@" + std::to_string(bookmark.NormalizedStart()) +
              "+" + std::to_string(bookmark.Length());
  }
  return result + "\n" + FieldsSnapshot(APieceTable);
}

// Random headings, body text and table updates; after each step the fields are consistent and
// every bookmark lies in the document, and undoing everything and redoing it again passes
// through the same states.
TEST_F(TdxTocFieldTest, RandomEditsKeepTheDocumentConsistentThroughUndoAndRedo) {
  ForEachRandomSeed({1u, 7u, 42u}, [&](uint32_t ASeed) {
    Model.ClearDocument();
    AddToc();
    // Undoing must stop at the document that already holds the table, so the steps that built it
    // are removed from the history.
    Model.History()->Clear();
    std::mt19937 random(ASeed);
    std::vector<std::string> snapshots{DocumentSnapshot(Main())};
    const bool done = RunRandomSteps(25, [&](int32_t AStep) {
      const uint32_t action = random() % 4;
      if (action == 0) {
        // Levels 1 to 3 are all collected by a table without switches.
        AddParagraph(u"H" + platform::IntToStr(AStep), static_cast<int32_t>(random() % 3) + 1);
      } else if (action == 1) {
        AddParagraph(u"text " + platform::IntToStr(AStep));
      } else if (action == 2) {
        Update();
      } else {
        // Text typed into a random paragraph after the table.
        const int32_t count = Main().Paragraphs()->Count();
        const TdxParagraph& paragraph = *Main().Paragraphs()->GetItem(static_cast<int32_t>(random() % count));
        // Typing into the table's own result would be lost at the next update, so paragraphs up to
        // its end trigger an update instead.
        if (paragraph.LogPosition() > Main().GetRunLogPosition(Toc()->Result().End()))
          Main().InsertText(paragraph.LogPosition(), u"x");
        else
          Update();
      }
      ExpectFieldsConsistent(Main());
      for (int32_t i = 0; i < Main().Bookmarks()->Count(); ++i)
        ASSERT_LE(Main().Bookmarks()->GetItem(i)->NormalizedEnd(), Main().DocumentEndLogPosition());
      const std::string snapshot = DocumentSnapshot(Main());
      // Repeats are skipped, since an update may change nothing. The first and last snapshots are
      // the states that undo and redo have to reach.
      if (snapshot != snapshots.back()) snapshots.push_back(snapshot);
    });
    if (!done) return;
    // The distinct states each walk passes through, in its order.
    const auto record = [&](std::vector<std::string>& AStates) {
      return [&](int32_t) {
        ExpectFieldsConsistent(Main());
        const std::string snapshot = DocumentSnapshot(Main());
        if (snapshot != AStates.back()) AStates.push_back(snapshot);
      };
    };
    // Starting with the current state gives the callback a last element to compare with and
    // includes the end the walk starts from.
    std::vector<std::string> undone{DocumentSnapshot(Main())};
    if (!UndoStepByStep(Model, record(undone))) return;
    EXPECT_EQ(undone.back(), snapshots.front());
    std::vector<std::string> redone{DocumentSnapshot(Main())};
    if (!RedoStepByStep(Model, record(redone))) return;
    EXPECT_EQ(redone.back(), snapshots.back());
    // Redo must pass through the undo states in reverse. The two walks are compared with each
    // other and not with the snapshots, because one edit step may consist of several history steps
    // with states in between.
    EXPECT_EQ(std::vector<std::string>(redone.rbegin(), redone.rend()), undone);
  });
}

}  // namespace
