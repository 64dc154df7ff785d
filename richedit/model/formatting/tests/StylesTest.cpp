/*
 * Checks paragraph and character styles through a whole document model, from the built-in set to
 * headings, parents, deletion, links, merging and copying between documents. The tests build
 * styles on the heap, hand them to a collection and go on using raw pointers, relying on the
 * collection to keep the objects alive through deletion, undo and redo. Positions matter as much
 * as objects, since text refers to its style by index. UndoCount is compared around an operation
 * to show that it records one step or none. Where a value could equally be inherited, the matching
 * Use flag is checked too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/testing/TestSupport.h"
#include "platform/testing/TextTableChecks.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// Compared as the whole message, also under another interface language.
const char16_t* const kCircular = u"Error: invalid parent style assignment caused circular reference";

// The framework builds a new fixture for each test, so every test starts with its own document and
// an empty history.
class TdxStylesTest : public ::testing::Test {
 protected:
  TdxDocumentModel Model{96, 96};
  TdxParagraphStyleCollection& Paragraphs() { return *Model.ParagraphStyles(); }
  TdxCharacterStyleCollection& Characters() { return *Model.CharacterStyles(); }
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  // Counts the applied steps: 0 for an empty history, one less after each undo.
  int32_t UndoCount() const { return Model.History()->CurrentIndex() + 1; }

  // A new paragraph style added to the document, with a parent when given.
  TdxParagraphStyle* AddParagraphStyle(const String& AName, TdxParagraphStyle* AParent = nullptr) {
    auto style = std::make_unique<TdxParagraphStyle>(&Model, AName, AParent);
    // Taken before the move, which empties the unique_ptr. The collection owns the style
    // afterwards, and the pointer stays usable even when the addition is undone.
    TdxParagraphStyle* raw = style.get();
    Paragraphs().Add(std::move(style));
    return raw;
  }
};

TEST_F(TdxStylesTest, ANewDocumentHasTheBuiltInStyles) {
  ASSERT_EQ(Paragraphs().Count(), 1);
  EXPECT_EQ(Paragraphs().DefaultItem()->StyleName(), u"Normal");
  EXPECT_EQ(Paragraphs().DefaultItem()->Parent(), nullptr);
  // No option bit is set, so Normal has no paragraph formatting of its own and everything shows
  // through from the document defaults.
  EXPECT_EQ(Paragraphs().DefaultItem()->ParagraphProperties()->Info().Options().Value(), 0u);
  // The order is part of the contract: text falls back to index 0, and HyperlinkStyleIndex is used
  // as a position in this list.
  ASSERT_EQ(Characters().Count(), 3);
  const TdxCharacterStyle* defaultFont = Characters().GetItem(0);
  const TdxCharacterStyle* lineNumber = Characters().GetItem(1);
  const TdxCharacterStyle* hyperlink = Characters().GetItem(2);
  EXPECT_EQ(defaultFont->StyleName(), u"Default Paragraph Font");
  EXPECT_TRUE(defaultFont->Semihidden());
  EXPECT_EQ(lineNumber->StyleName(), u"Line Number");
  EXPECT_TRUE(lineNumber->Semihidden());
  EXPECT_EQ(lineNumber->Parent(), defaultFont);
  EXPECT_EQ(hyperlink->StyleName(), u"Hyperlink");
  EXPECT_FALSE(hyperlink->Semihidden());
  // Hyperlink stands alone, whereas Line Number derives from the default font style.
  EXPECT_EQ(hyperlink->Parent(), nullptr);
  EXPECT_EQ(hyperlink->CharacterProperties()->ForeColor(), 0xFF0000FFu);
  EXPECT_TRUE(hyperlink->CharacterProperties()->UseForeColor());
  EXPECT_EQ(hyperlink->CharacterProperties()->FontUnderlineType(), TdxRichEditUnderlineType::Single);
  EXPECT_FALSE(Model.History()->CanUndo());  // built without history
}

// The first request builds the paragraph style and its character partner; the later one only finds
// them.
TEST_F(TdxStylesTest, HeadingOneIsCreatedOnceWithItsLinkedCharacterStyle) {
  const int32_t index = Paragraphs().GetHeadingParagraphStyle(1);
  TdxParagraphStyle* heading = Paragraphs().GetItem(index);
  EXPECT_EQ(heading->StyleName(), u"Heading 1");
  EXPECT_EQ(heading->Parent(), Paragraphs().DefaultItem());
  EXPECT_EQ(heading->NextParagraphStyle(), Paragraphs().DefaultItem());
  EXPECT_EQ(heading->ParagraphProperties()->OutlineLevel(), 1);
  EXPECT_EQ(heading->ParagraphProperties()->SpacingBefore(), 480);
  EXPECT_EQ(heading->ParagraphProperties()->SpacingAfter(), 0);
  // A spacing of 0 could also be the default, so the flag is what proves that the heading sets it
  // itself.
  EXPECT_TRUE(heading->ParagraphProperties()->UseSpacingAfter());
  // The size is stored doubled, so 28 means a font size of 14.
  EXPECT_EQ(heading->CharacterProperties()->DoubleFontSize(), 28);
  EXPECT_TRUE(heading->CharacterProperties()->FontBold());
  EXPECT_FALSE(heading->CharacterProperties()->UseFontItalic());
  EXPECT_EQ(heading->CharacterProperties()->ForeColor(), 0xFF365F91u);

  TdxCharacterStyle* linked = heading->LinkedStyle();
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->StyleName(), u"Heading 1 Char");
  EXPECT_TRUE(linked->Hidden());
  EXPECT_EQ(linked->Parent(), Characters().DefaultItem());
  EXPECT_EQ(linked->LinkedStyle(), heading);
  // Equal indices mean that both styles use the same formatting entry, which covers all character
  // properties in one comparison.
  EXPECT_EQ(linked->CharacterProperties()->Index(), heading->CharacterProperties()->Index());

  const int32_t paragraphCount = Paragraphs().Count();
  const int32_t characterCount = Characters().Count();
  // Neither collection may grow here, as a second partner style would otherwise appear with each
  // request.
  EXPECT_EQ(Paragraphs().GetHeadingParagraphStyle(1), index);
  EXPECT_EQ(Paragraphs().Count(), paragraphCount);
  EXPECT_EQ(Characters().Count(), characterCount);

  // One undo step takes all of it back.
  Model.Undo();
  EXPECT_EQ(Paragraphs().Count(), 1);
  EXPECT_EQ(Characters().Count(), 3);
}

TEST_F(TdxStylesTest, HeadingLevelsTakeTheirOwnFormatting) {
  TdxParagraphStyle* two = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(2));
  EXPECT_EQ(two->CharacterProperties()->DoubleFontSize(), 26);
  EXPECT_TRUE(two->CharacterProperties()->FontBold());
  EXPECT_EQ(two->CharacterProperties()->ForeColor(), 0xFF4F81BDu);
  EXPECT_EQ(two->ParagraphProperties()->SpacingBefore(), 200);
  TdxParagraphStyle* six = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(6));
  // Level 6 leaves bold unset rather than turning it off, so a parent's bold could still show
  // through.
  EXPECT_FALSE(six->CharacterProperties()->UseFontBold());
  EXPECT_TRUE(six->CharacterProperties()->FontItalic());
  EXPECT_EQ(six->CharacterProperties()->ForeColor(), 0xFF243F60u);
  // Level 12 is accepted as well. It gets its outline level and spacing but sets no character
  // property at all.
  TdxParagraphStyle* twelve = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(12));
  EXPECT_EQ(twelve->ParagraphProperties()->OutlineLevel(), 12);
  EXPECT_EQ(twelve->ParagraphProperties()->SpacingBefore(), 200);
  EXPECT_EQ(twelve->CharacterProperties()->Info().Options().Value(), 0u);
}

TEST_F(TdxStylesTest, TableOfContentsStyles) {
  // GetTocStyle only looks up and gives -1 when the style is absent; it takes CreateTocStyle to
  // make one.
  EXPECT_EQ(Paragraphs().GetTocStyle(3), -1);
  const int32_t index = Paragraphs().CreateTocStyle(3);
  const TdxParagraphStyle* toc = Paragraphs().GetItem(index);
  EXPECT_EQ(toc->StyleName(), u"TOC 3");
  EXPECT_EQ(toc->ParagraphProperties()->LeftIndent(), 442);
  EXPECT_EQ(toc->ParagraphProperties()->SpacingAfter(), 100);
  EXPECT_EQ(toc->ParagraphProperties()->OutlineLevel(), 0);
  // The level 0 above is an explicit setting, not just an unset property.
  EXPECT_TRUE(toc->ParagraphProperties()->UseOutlineLevel());
  EXPECT_EQ(Paragraphs().GetTocStyle(3), index);
  // The lookup goes by name without regard to case, so the renamed style is still found at its
  // index.
  Paragraphs().GetItem(index)->SetStyleName(u"toc 3");
  EXPECT_EQ(Paragraphs().GetTocStyle(3), index);
}

TEST_F(TdxStylesTest, ACircularParentIsRefusedOutsideSetContentMode) {
  TdxParagraphStyle* a = AddParagraphStyle(u"A");
  TdxParagraphStyle* b = AddParagraphStyle(u"B", a);
  TdxParagraphStyle* c = AddParagraphStyle(u"C", b);
  const int32_t undoCount = UndoCount();
  // C descends from A through B, so making C the parent of A would close the chain A, C, B, A.
  EXPECT_THROW_MESSAGE(a->SetParent(c), platform::InvalidOperationException, kCircular);
  // The shortest loop, a style as its own parent, is refused in the same way.
  EXPECT_THROW_MESSAGE(b->SetParent(b), platform::InvalidOperationException, kCircular);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  // A refused parent must leave no step behind, or the next undo would appear to do nothing.
  EXPECT_EQ(UndoCount(), undoCount);

  // The message stays in English whatever the language of the user interface, though the text
  // has a Russian translation.
  ASSERT_NE(RussianTextOf(sdxRichEditExceptionInvalidParentStyle), platform::ToUtf8(kCircular));
  {
    // The braces confine the scope object to this one check.
    const TdxLocaleScope russian(1049);
    EXPECT_THROW_MESSAGE(a->SetParent(c), platform::InvalidOperationException, kCircular);
  }

  // A loader's loop is ignored (setting the content starts the styles over).
  Model.BeginSetContent();
  // The styles have started over, so both variables are pointed at new styles and the earlier
  // pointers are not used again.
  a = AddParagraphStyle(u"A");
  b = AddParagraphStyle(u"B", a);
  // In this mode the assignment is dropped without an exception, and A stays without a parent.
  EXPECT_NO_THROW(a->SetParent(b));
  EXPECT_EQ(a->Parent(), nullptr);
  Model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(TdxStylesTest, AddingAStyleAddsItsMissingParentsRootFirst) {
  auto a = std::make_unique<TdxParagraphStyle>(&Model, u"A");
  auto b = std::make_unique<TdxParagraphStyle>(&Model, u"B", a.get());
  auto c = std::make_unique<TdxParagraphStyle>(&Model, u"C", b.get());
  // Adding C also hands over A and B, so their unique_ptrs must let go first. The raw pointers are
  // kept to check identity and position.
  TdxParagraphStyle* rawA = a.release();
  TdxParagraphStyle* rawB = b.release();
  const int32_t index = Paragraphs().Add(std::move(c));
  // Normal is 0, then A takes 1, B takes 2 and C takes 3. A parent must get its place before its
  // child.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(Paragraphs().GetItem(1), rawA);
  EXPECT_EQ(Paragraphs().GetItem(2), rawB);
  EXPECT_EQ(Paragraphs().GetItem(3)->StyleName(), u"C");
  EXPECT_EQ(UndoCount(), 1);  // one transaction

  // Adding a style that is present changes nothing; a deleted one is undeleted in place.
  EXPECT_EQ(Paragraphs().Add(rawB), 2);
  EXPECT_EQ(UndoCount(), 1);
  Paragraphs().Delete(rawA);
  ASSERT_TRUE(rawA->Deleted());
  // The style comes back at index 1 instead of being appended. The count stays at 4: Normal, A, B
  // and C.
  EXPECT_EQ(Paragraphs().Add(rawA), 1);
  EXPECT_FALSE(rawA->Deleted());
  EXPECT_EQ(Paragraphs().Count(), 4);
}

// Undo takes the style off the list without destroying it, which is why pointers held by later
// steps or by callers still work after a redo.
TEST_F(TdxStylesTest, UndoingAnAdditionKeepsTheStyleForRedo) {
  TdxParagraphStyle* style = AddParagraphStyle(u"Quote");
  Model.Undo();
  EXPECT_EQ(Paragraphs().Count(), 1);
  // The lookup has to forget the style together with the list, or its old index would name a place
  // that no longer exists.
  EXPECT_EQ(Paragraphs().IndexOf(style), -1);
  Model.Redo();
  ASSERT_EQ(Paragraphs().Count(), 2);
  EXPECT_EQ(Paragraphs().GetItem(1), style);  // the same object
  EXPECT_EQ(Paragraphs().IndexOf(style), 1);
  // The restored style must be usable as a parent, and undoing the child's addition must not
  // disturb the parent's index.
  TdxParagraphStyle* next = AddParagraphStyle(u"Next", style);
  EXPECT_EQ(Paragraphs().IndexOf(next), 2);
  Model.Undo();
  EXPECT_EQ(Paragraphs().IndexOf(next), -1);
  EXPECT_EQ(Paragraphs().IndexOf(style), 1);
}

// The styles end up as Normal 0, A 1, B 2, C 3 and Next 4. B is deleted from the middle of the
// chain while a child, a paragraph and a next reference all depend on it.
TEST_F(TdxStylesTest, DeletingAStyleReparentsItsChildrenAndMovesItsText) {
  TdxParagraphStyle* a = AddParagraphStyle(u"A");
  a->ParagraphProperties()->SetLeftIndent(100);
  TdxParagraphStyle* b = AddParagraphStyle(u"B", a);
  b->ParagraphProperties()->SetRightIndent(200);
  TdxParagraphStyle* c = AddParagraphStyle(u"C", b);
  TdxParagraphStyle* next = AddParagraphStyle(u"Next");
  next->SetNextParagraphStyle(b);
  Main().InsertText(0, u"one");
  // Splits the text after its three letters, so that one paragraph can use B and the other C.
  Main().InsertParagraph(3);
  Main().Paragraphs()->GetItem(0)->SetParagraphStyleIndex(2);
  Main().Paragraphs()->GetItem(1)->SetParagraphStyleIndex(3);
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->MergedParagraphFormatting().RightIndent(), 200);
  const int32_t undoCount = UndoCount();

  Paragraphs().Delete(b);
  // Reparenting, moving text and clearing references all belong to the same undo step as the
  // deletion.
  EXPECT_EQ(UndoCount(), undoCount + 1);
  EXPECT_TRUE(b->Deleted());
  // A deleted style keeps its place. Closing the gap would shift C and Next, and the indices
  // stored in paragraphs would then name the wrong styles.
  EXPECT_EQ(Paragraphs().IndexOf(b), 2);
  EXPECT_EQ(c->Parent(), a);
  // C now derives from A, which has no right indent, so the 200 must be stored in C for text in C
  // to look the same.
  EXPECT_EQ(c->ParagraphProperties()->RightIndent(), 200);  // B's own value went into C
  // Text that used B goes to the default style, not to B's parent A, so its right indent falls
  // from 200 to 0.
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), 0);
  EXPECT_EQ(Main().Paragraphs()->GetItem(1)->ParagraphStyleIndex(), 3);
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->MergedParagraphFormatting().RightIndent(), 0);
  EXPECT_EQ(Main().Paragraphs()->GetItem(1)->MergedParagraphFormatting().RightIndent(), 200);
  // A next reference to the deleted style is cleared rather than redirected.
  EXPECT_EQ(next->NextParagraphStyle(), nullptr);
  EXPECT_THROW_MESSAGE(b->GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption::UseLeftIndent),
                       platform::InvalidOperationException, u"Error: using deleted style");

  Model.Undo();
  EXPECT_FALSE(b->Deleted());
  EXPECT_EQ(c->Parent(), b);
  // C must inherit the 200 from B again; a copy left in C would hide later changes to B.
  EXPECT_FALSE(c->ParagraphProperties()->UseRightIndent());
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), 2);
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->MergedParagraphFormatting().RightIndent(), 200);
  EXPECT_EQ(next->NextParagraphStyle(), b);
  Model.Redo();
  // Redo has to repeat the side effects too, not only the deleted mark.
  EXPECT_TRUE(b->Deleted());
  EXPECT_EQ(c->Parent(), a);
  EXPECT_EQ(next->NextParagraphStyle(), nullptr);
}

TEST_F(TdxStylesTest, DeletingACharacterStyleMovesItsRunsToTheDefault) {
  Main().InsertText(0, u"link");
  TdxTextRunBase* run = Main().Runs()->GetItem(0);
  run->SetCharacterStyleIndex(TdxCharacterStyleCollection::HyperlinkStyleIndex);
  EXPECT_EQ(run->ForeColor(), 0xFF0000FFu);
  Characters().Delete(Characters().GetItem(TdxCharacterStyleCollection::HyperlinkStyleIndex));
  EXPECT_EQ(Main().Runs()->GetItem(0)->CharacterStyleIndex(), 0);
  // Only a difference is checked, so the test does not depend on which colour the document default
  // has.
  EXPECT_NE(Main().Runs()->GetItem(0)->ForeColor(), 0xFF0000FFu);
  Model.Undo();
  EXPECT_EQ(Main().Runs()->GetItem(0)->CharacterStyleIndex(),
            TdxCharacterStyleCollection::HyperlinkStyleIndex);
}

// The second deletion is accepted silently but must not add an empty undo step.
TEST_F(TdxStylesTest, DeletingADeletedStyleRecordsNothing) {
  TdxParagraphStyle* quote = AddParagraphStyle(u"Quote");
  Paragraphs().Delete(quote);
  const int32_t undoCount = UndoCount();
  Paragraphs().Delete(quote);
  EXPECT_EQ(UndoCount(), undoCount);
  EXPECT_TRUE(quote->Deleted());
  // The cast selects the raw-pointer form of Add, where a null style is an error.
  EXPECT_THROW(Paragraphs().Add(static_cast<TdxStyleBase*>(nullptr)), EdxRichEditException);
}

// Deleted styles hand their text to the default one, so it has to remain live in both collections.
TEST_F(TdxStylesTest, TheDefaultStyleCannotBeDeleted) {
  const int32_t undoCount = UndoCount();
  EXPECT_THROW_MESSAGE(Paragraphs().Delete(Paragraphs().DefaultItem()), platform::InvalidOperationException,
                       u"Error: cannot delete the default style");
  EXPECT_THROW(Characters().Delete(Characters().DefaultItem()), platform::InvalidOperationException);
  EXPECT_FALSE(Paragraphs().DefaultItem()->Deleted());
  EXPECT_FALSE(Characters().DefaultItem()->Deleted());
  EXPECT_EQ(UndoCount(), undoCount);
}

TEST_F(TdxStylesTest, LookupsByNameAndIdentifier) {
  // The heading lands at index 1, right after Normal; the lookups below rely on that.
  Paragraphs().GetHeadingParagraphStyle(1);
  // The second argument asks for a match that ignores case.
  EXPECT_EQ(Paragraphs().GetStyleIndexByName(u"heading 1", true), 1);
  EXPECT_EQ(Paragraphs().GetStyleIndexByName(u"heading 1", false), -1);
  // Called with the name alone, the lookup respects case and gives null for a miss instead of
  // throwing.
  EXPECT_EQ(Paragraphs().GetStyleByName(u"heading 1"), nullptr);
  EXPECT_EQ(Paragraphs().GetStyleIndexByName(u"HEADING 1", true), 1);
  const TdxStyleGuid id = Paragraphs().GetItem(1)->Id();
  EXPECT_FALSE(id == Paragraphs().GetItem(0)->Id());
  EXPECT_EQ(Paragraphs().GetStyleIndexById(id), 1);
  EXPECT_EQ(Paragraphs().GetStyleById(TdxStyleGuid{}), nullptr);
  // Two styles exist, so 0 and 1 are the valid indices. A bad index throws and the message carries
  // the number.
  EXPECT_THROW_MESSAGE(Paragraphs().GetItem(5), platform::OutOfRangeException,
                       u"List index out of bounds (5)");
}

TEST_F(TdxStylesTest, RenamingIsUndoableAndTheSameNameRecordsNothing) {
  TdxParagraphStyle* style = AddParagraphStyle(u"Quote");
  const int32_t undoCount = UndoCount();
  // Setting the name it already has must not record a step.
  style->SetStyleName(u"Quote");
  EXPECT_EQ(UndoCount(), undoCount);
  style->SetStyleName(u"Citation");
  EXPECT_EQ(style->StyleName(), u"Citation");
  // The localized name follows the rename, and for a name like this one it is the name itself.
  EXPECT_EQ(style->LocalizedStyleName(), u"Citation");
  Model.Undo();
  EXPECT_EQ(style->StyleName(), u"Quote");
}

TEST_F(TdxStylesTest, NumberingListIndexIsInheritedUnlessSwitchedOff) {
  TdxParagraphStyle* parent = AddParagraphStyle(u"List");
  parent->SetNumberingListIndex(4);
  parent->SetNumberingListLevelIndex(2);
  TdxParagraphStyle* child = AddParagraphStyle(u"Child", parent);
  // The child sets nothing itself, so both the list index 4 and the level 2 come from the parent.
  EXPECT_EQ(child->GetNumberingListIndex(), 4);
  EXPECT_EQ(child->GetListLevelIndex(), 2);
  child->SetNumberingListLevelIndex(3);
  EXPECT_EQ(child->GetListLevelIndex(), 3);  // an own level above 0 under a parent's list
  child->SetNumberingListIndex(-2);
  // The child's own -2 is returned as it is and blocks the parent's 4. With the list off, the
  // level reads 0 although the child still has 3 of its own.
  EXPECT_EQ(child->GetNumberingListIndex(), -2);
  EXPECT_EQ(child->GetListLevelIndex(), 0);
}

TEST_F(TdxStylesTest, LinkedStylesKeepTheirCharacterFormattingEqualInOneUndoStep) {
  TdxParagraphStyle* heading = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(1));
  TdxCharacterStyle* linked = heading->LinkedStyle();
  const int32_t undoCount = UndoCount();
  heading->CharacterProperties()->SetFontItalic(true);
  EXPECT_TRUE(linked->CharacterProperties()->FontItalic());
  // The copy to the partner shares the step of the change, so a single undo can never leave the
  // two styles different.
  EXPECT_EQ(UndoCount(), undoCount + 1);
  // The copying works from the character style to the paragraph style as well.
  linked->CharacterProperties()->SetFontBold(false);
  EXPECT_FALSE(heading->CharacterProperties()->FontBold());
  // Two undos for two changes: first the bold, then the italic.
  Model.Undo();
  Model.Undo();
  // The flag must be off again in both styles. A value of false that is still marked as used would
  // override what they inherit.
  EXPECT_FALSE(linked->CharacterProperties()->UseFontItalic());
  EXPECT_FALSE(heading->CharacterProperties()->UseFontItalic());
  EXPECT_TRUE(linked->CharacterProperties()->FontBold());
}

TEST_F(TdxStylesTest, LinkingRules) {
  TdxStyleLinkManager& links = *Model.StyleLinkManager();
  TdxParagraphStyle* heading = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(1));
  TdxCharacterStyle* partner = heading->LinkedStyle();
  TdxCharacterStyle* hyperlink = Characters().GetItem(TdxCharacterStyleCollection::HyperlinkStyleIndex);
  // The request is ignored without an exception, and neither side changes.
  links.CreateLink(heading, hyperlink);  // the heading has a partner already
  EXPECT_EQ(heading->LinkedStyle(), partner);
  EXPECT_FALSE(hyperlink->HasLinkedStyle());

  TdxParagraphStyle* quote = AddParagraphStyle(u"Quote");
  Paragraphs().Delete(quote);
  EXPECT_THROW_MESSAGE(links.CreateLink(quote, hyperlink), platform::InvalidOperationException,
                       u"Error: cannot link deleted style");
  // Removing a link that does not exist is an error, and the message names both the style and its
  // kind.
  EXPECT_THROW_MESSAGE(links.DeleteLink(hyperlink), EdxRichEditException,
                       u"'Hyperlink' is not a valid value for 'CharacterStyle'");
  EXPECT_THROW_MESSAGE(links.DeleteLink(quote), EdxRichEditException,
                       u"'Quote' is not a valid value for 'ParagraphStyle'");
  // The link is removed through the character style, yet the heading must lose its side too.
  links.DeleteLink(partner);
  EXPECT_FALSE(heading->HasLinkedStyle());
}

// The values are chosen to collide: the size is 30 in the paragraph style, 40 in the character
// style and 22 on the run, so each layer added shows which one wins.
TEST_F(TdxStylesTest, RunsAndParagraphsMergeTheirStylesOverTheDefaults) {
  Main().InsertText(0, u"text");
  TdxParagraphStyle* quote = AddParagraphStyle(u"Quote");
  quote->ParagraphProperties()->SetLeftIndent(720);
  quote->CharacterProperties()->SetFontItalic(true);
  quote->CharacterProperties()->SetDoubleFontSize(30);
  auto emphasis = std::make_unique<TdxCharacterStyle>(&Model, u"Emphasis");
  emphasis->CharacterProperties()->SetFontBold(true);
  emphasis->CharacterProperties()->SetDoubleFontSize(40);
  const int32_t emphasisIndex = Characters().Add(std::move(emphasis));

  TdxSimpleParagraph* paragraph = Main().Paragraphs()->GetItem(0);
  TdxTextRunBase* run = Main().Runs()->GetItem(0);
  paragraph->SetParagraphStyleIndex(Paragraphs().IndexOf(quote));
  EXPECT_EQ(paragraph->LeftIndent(), 720);
  EXPECT_TRUE(run->FontItalic());
  EXPECT_EQ(run->DoubleFontSize(), 30);
  // No style here sets a font name, so it has to come from the document defaults.
  EXPECT_EQ(run->FontName(), Model.DefaultCharacterProperties()->FontName());

  run->SetCharacterStyleIndex(emphasisIndex);
  EXPECT_TRUE(run->FontBold());
  EXPECT_EQ(run->DoubleFontSize(), 40);  // the character style wins over the paragraph style
  run->SetDoubleFontSize(22);
  EXPECT_EQ(run->DoubleFontSize(), 22);  // and the run's own value over both

  // A change of a style reaches the text that uses it, and so does its undo.
  quote->ParagraphProperties()->SetLeftIndent(360);
  // The paragraph must not go on showing its earlier merged 720 after the style has changed.
  EXPECT_EQ(paragraph->LeftIndent(), 360);
  Model.Undo();
  // Undo takes back only the change to 360, so the style's earlier 720 returns.
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->LeftIndent(), 720);
}

TEST_F(TdxStylesTest, ResettingRunsLetsTheParagraphStyleShowButKeepsNoProof) {
  Main().InsertText(0, u"text");
  TdxParagraphStyle* quote = AddParagraphStyle(u"Quote");
  quote->CharacterProperties()->SetFontItalic(true);
  quote->CharacterProperties()->SetNoProof(true);
  TdxSimpleParagraph* paragraph = Main().Paragraphs()->GetItem(0);
  // Quote is the first style added after Normal and so has index 1.
  paragraph->SetParagraphStyleIndex(1);
  TdxTextRunBase* run = Main().Runs()->GetItem(0);
  // The run contradicts the style in italic and no-proof and adds a bold that the style does not
  // mention, giving one case for each outcome of the reset.
  run->CharacterProperties()->SetFontItalic(false);
  run->CharacterProperties()->SetNoProof(false);
  run->CharacterProperties()->SetFontBold(true);
  EXPECT_FALSE(run->FontItalic());
  paragraph->ResetRunsCharacterFormatting();
  // The run's own italic is dropped because the style sets that property, and the style's value
  // shows through.
  EXPECT_TRUE(Main().Runs()->GetItem(0)->FontItalic());
  // No-proof is the exception: the style sets it as well, but the run keeps its own value.
  EXPECT_TRUE(Main().Runs()->GetItem(0)->CharacterProperties()->UseNoProof());
  EXPECT_TRUE(Main().Runs()->GetItem(0)->FontBold());  // the style does not set it
}

TEST_F(TdxStylesTest, CopyingACharacterStyleBringsItsParent) {
  auto base = std::make_unique<TdxCharacterStyle>(&Model, u"Base");
  base->CharacterProperties()->SetFontBold(true);
  auto strong = std::make_unique<TdxCharacterStyle>(&Model, u"Strong", base.get());
  strong->CharacterProperties()->SetFontItalic(true);
  TdxCharacterStyle* raw = strong.get();
  // Base is not in the collection yet. Adding Strong hands it over too, so this pointer must not
  // delete it.
  base.release();
  Characters().Add(std::move(strong));

  TdxDocumentModel target(96, 96);
  TdxCharacterStyleCollection& styles = *target.CharacterStyles();
  // Copy returns the index in the target document, so the result is looked up in the target's
  // collection.
  TdxCharacterStyle* copy = styles.GetItem(raw->Copy(&target));
  EXPECT_EQ(copy->StyleName(), u"Strong");
  ASSERT_NE(copy->Parent(), nullptr);
  EXPECT_EQ(copy->Parent()->StyleName(), u"Base");
  // Bold is set only in Base, so finding it in the merged result shows that the copied parent is
  // really in effect.
  EXPECT_TRUE(copy->GetMergedWithDefaultCharacterProperties()->Info().FontBold());
  EXPECT_TRUE(copy->CharacterProperties()->FontItalic());
  EXPECT_EQ(Characters().GetItem(TdxCharacterStyleCollection::HyperlinkStyleIndex)->Copy(&target),
            TdxCharacterStyleCollection::HyperlinkStyleIndex);  // found by name
  // The three built-in styles plus Base and Strong. Hyperlink was matched and not added a second
  // time.
  EXPECT_EQ(styles.Count(), 5);
}

TEST_F(TdxStylesTest, CopyingAStyleIntoAnotherDocument) {
  TdxParagraphStyle* base = AddParagraphStyle(u"Base");
  base->ParagraphProperties()->SetLeftIndent(300);
  TdxParagraphStyle* quote = AddParagraphStyle(u"Quote", base);
  quote->CharacterProperties()->SetFontBold(true);
  // A style that is its own next style: copying must end here and point to the copy, not to the
  // source or to a second copy.
  quote->SetNextParagraphStyle(quote);

  TdxDocumentModel target(96, 96);
  TdxParagraphStyleCollection& styles = *target.ParagraphStyles();
  const int32_t index = quote->Copy(&target);
  // Normal was there already, and Base and Quote were added.
  ASSERT_EQ(styles.Count(), 3);
  TdxParagraphStyle* copy = styles.GetItem(index);
  EXPECT_EQ(copy->StyleName(), u"Quote");
  EXPECT_EQ(copy->Parent()->StyleName(), u"Base");
  EXPECT_EQ(copy->NextParagraphStyle(), copy);  // copied once
  EXPECT_TRUE(copy->CharacterProperties()->FontBold());
  // Quote has no left indent of its own, so the 300 must come through the copied Base.
  EXPECT_EQ(copy->GetMergedWithDefaultParagraphProperties()->Info().LeftIndent(), 300);

  // A style of the same name is found, not copied, and stays as it was.
  EXPECT_EQ(base->Copy(&target), styles.GetStyleIndexByName(u"Base"));
  base->ParagraphProperties()->SetLeftIndent(500);
  // The source now has 500, but a match by name is enough: the target's Base keeps its 300 and is
  // not updated.
  EXPECT_EQ(base->Copy(&target), styles.GetStyleIndexByName(u"Base"));
  EXPECT_EQ(styles.GetItem(styles.GetStyleIndexByName(u"Base"))->ParagraphProperties()->LeftIndent(), 300);
  EXPECT_EQ(styles.Count(), 3);
}

// Clearing takes three paragraph styles back to one and four character styles back to three, since
// the heading's linked partner goes as well.
TEST_F(TdxStylesTest, StylesStartOverWhenTheDocumentIsCleared) {
  AddParagraphStyle(u"Quote");
  Paragraphs().GetHeadingParagraphStyle(1);
  Model.ClearDocument();
  // The collections are asked for again from the model after clearing, and no style pointer from
  // before is used.
  EXPECT_EQ(Model.ParagraphStyles()->Count(), 1);
  EXPECT_EQ(Model.CharacterStyles()->Count(), 3);
  EXPECT_EQ(Model.ParagraphStyles()->GetStyleIndexByName(u"Quote"), -1);
}

}  // namespace
