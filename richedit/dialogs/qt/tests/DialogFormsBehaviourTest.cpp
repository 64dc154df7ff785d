/*
 * Drives the font, paragraph, tabs, style and symbol forms directly, with no editor control behind
 * them, and checks both what they show and what they hand back on OK. Each test builds a source
 * object or style, constructs the form on it, works the widgets by clicks, keys or setters, and
 * then reads the source again. Refused input shows up as an entry in the fixture's warning list,
 * which stands in for message boxes. The last two tests cover the underline samples and the colour
 * edit that the forms are built from. Lengths in the model are twips, 1440 to the inch and 20 to
 * the point.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

#include "platform/core/FormatSettings.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "platform/ui/qt/ColorEdit.h"
#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "platform/ui/qt/SymbolGrid.h"
#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/dialogs/qt/EditStyleDialogForm.h"
#include "richedit/dialogs/qt/FontDialogForm.h"
#include "richedit/dialogs/qt/ParagraphDialogForm.h"
#include "richedit/dialogs/qt/SymbolDialogForm.h"
#include "richedit/dialogs/qt/TabsDialogForm.h"
#include "richedit/dialogs/qt/UnderlinePainter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/PatternLine.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;

String FromQBehaviour(const QString& AText) { return AText.toStdU16String(); }

// The forms alone, without a control: lengths in inches, warnings recorded.
class TdxDialogFormsBehaviourTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The application is created once and left alive, since widgets of later suites in the same
    // process need it too.
    if (QApplication::instance() == nullptr) new office_testing::TdxTestApplication("richedit-dialogs");
  }
  void SetUp() override {
    // Saved before the next line replaces the default, so TearDown can put back the settings
    // found.
    FSavedSettings = platform::FormatSettings::Default();
    platform::FormatSettings::SetDefault(platform::FormatSettings::Invariant());
    FEnglish.emplace(0);
    // Collects the warning texts, so a test can check how many came and what they said.
    TdxRichEditCustomDialogForm::WarningHandler() = [this](QWidget*, const QString& AText) {
      Warnings.push_back(FromQBehaviour(AText));
    };
  }
  void TearDown() override {
    FEnglish.reset();
    platform::FormatSettings::SetDefault(FSavedSettings);
  }

  // Presses and releases the left button in the middle of the widget, then handles the events this
  // queued, so the form has reacted when Click returns.
  static void Click(QWidget* AWidget) {
    QTest::mouseClick(AWidget, Qt::LeftButton);
    QApplication::processEvents();
  }

  platform::FormatSettings FSavedSettings;
  // English texts while the test runs; the language found before comes back in TearDown.
  std::optional<TdxLocaleScope> FEnglish;
  std::vector<String> Warnings;
  // A bare model that supplies the underline patterns, the style lists and the undo history the
  // forms work on.
  TdxDocumentModel FModel;
};

// Describes a selection whose character properties are all uniform. The size is held doubled, so
// 21 means 10.5 points. With AllOptions every property counts as known; a test that wants a mixed
// value switches off its option. The caller owns the result.
TdxMergedCharacterProperties* NewWaveUnderlined() {
  auto* result = new TdxMergedCharacterProperties();
  result->MutableInfo().SetFontName(u"Liberation Serif");
  result->MutableInfo().SetDoubleFontSize(21);
  result->MutableInfo().SetFontUnderlineType(TdxRichEditUnderlineType::Wave);
  result->SetOptions(TdxCharacterFormattingOptions::AllOptions());
  return result;
}

// Follows the dependent controls of the font form: the words-only box against the underline list,
// the list against the colour edit, and the two strike-out boxes against each other.
TEST_F(TdxDialogFormsBehaviourTest, FontFormWordsOnlyAndUnderlineColourFollowTheKind) {
  std::unique_ptr<TdxMergedCharacterProperties> source(NewWaveUnderlined());
  TdxRichEditFontDialogForm form(nullptr, nullptr, *source, TdxRichEditDocumentUnit::Inch,
                                 FModel.UnderlineRepository());
  // "(none)" and 16 underline kinds from the model's repository.
  EXPECT_EQ(form.UnderlineStyleBox()->count(), 17);
  EXPECT_EQ(form.UnderlineStyleBox()->currentText(), QStringLiteral("Wave"));
  EXPECT_TRUE(form.UnderlineColorEdit()->isEnabled());
  // 10.5 points from the selection, shown as the user writes numbers.
  EXPECT_EQ(form.FontSizeEdit()->text(), QStringLiteral("10.5"));
  // Words-only goes with a single underline, so ticking it replaces Wave by Single. The form has
  // to remember Wave, because the second click must bring it back.
  Click(form.UnderlineWordsOnlyBox());
  EXPECT_EQ(form.UnderlineStyleBox()->currentText(), QStringLiteral("Single"));
  Click(form.UnderlineWordsOnlyBox());
  EXPECT_EQ(form.UnderlineStyleBox()->currentText(), QStringLiteral("Wave"));
  form.UnderlineStyleBox()->setCurrentIndex(0);
  // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so the
  // test sends it by hand to make the form react to "(none)".
  emit form.UnderlineStyleBox()->activated(0);
  EXPECT_FALSE(form.UnderlineColorEdit()->isEnabled());
  // The strike-outs exclude each other.
  Click(form.StrikethroughBox());
  // Ticking the second strike-out box has to clear the first, which was ticked just before.
  Click(form.DoubleStrikethroughBox());
  EXPECT_EQ(form.StrikethroughBox()->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.DoubleStrikethroughBox()->checkState(), Qt::Checked);
  Click(form.OkButton());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(source->Info().FontUnderlineType(), TdxRichEditUnderlineType::None);
  EXPECT_EQ(source->Info().FontStrikeoutType(), TdxRichEditStrikeoutType::Double);
  // The name was never edited. Its option was on when the form opened and is off after OK, so on
  // the way out the options mark what to apply, not what is known.
  EXPECT_FALSE(source->Options().GetValue(TCharOption::UseFontName));
}

// Checks two separate guards of the size box: the check on OK, reached by setting the text
// directly, and the key filter, reached by typing.
TEST_F(TdxDialogFormsBehaviourTest, FontSizeBoxRefusesBadSizesAndKeysOtherThanDigits) {
  struct Case {
    QString Text;
    String Warning;
  };
  // 0 and 1639 lie just outside the range. 10.25 lies inside it but is no half-point size (doubled
  // it would be 20.5), so it gets the other message.
  const Case cases[] = {{QStringLiteral("0"), u"The number must be between 1 and 1638."},
                        {QStringLiteral("1639"), u"The number must be between 1 and 1638."},
                        {QStringLiteral("10.25"), u"This is not a valid number."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    Warnings.clear();
    std::unique_ptr<TdxMergedCharacterProperties> source(NewWaveUnderlined());
    // Without a repository the underline list stays empty, which does not matter for the size.
    TdxRichEditFontDialogForm form(nullptr, nullptr, *source, TdxRichEditDocumentUnit::Inch, nullptr);
    form.show();
    form.FontSizeEdit()->setText(c.Text);  // as pasted
    Click(form.OkButton());
    EXPECT_NE(form.result(), QDialog::Accepted);
    // Exactly one warning for one press of OK; the list was cleared at the start of the round.
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], c.Warning);
    // A refused OK must leave the source alone, so the size is still the 21 half points it came
    // with.
    EXPECT_EQ(source->Info().DoubleFontSize(), 21);
  }
  std::unique_ptr<TdxMergedCharacterProperties> source(NewWaveUnderlined());
  TdxRichEditFontDialogForm form(nullptr, nullptr, *source, TdxRichEditDocumentUnit::Inch, nullptr);
  form.show();
  form.FontSizeEdit()->clear();
  form.FontSizeEdit()->setFocus();
  // The filter drops the letter and both separators, so only 1, 2 and 5 get through. A size such
  // as 10.5 can be shown or pasted but not typed here.
  QTest::keyClicks(form.FontSizeEdit(), QStringLiteral("1a2.,5"));
  EXPECT_EQ(form.FontSizeEdit()->text(), QStringLiteral("125"));
}

// Typing in the name box only brings a match into view; nothing is chosen until an arrow key is
// pressed.
TEST_F(TdxDialogFormsBehaviourTest, FontFormTypingAPrefixScrollsWithoutSelecting) {
  std::unique_ptr<TdxMergedCharacterProperties> source(NewWaveUnderlined());
  // Switching the option off makes the font name mixed, as for a selection with several fonts.
  source->MutableOptions().SetValue(TCharOption::UseFontName, false);
  TdxRichEditFontDialogForm form(nullptr, nullptr, *source, TdxRichEditDocumentUnit::Inch, nullptr);
  form.show();
  // A mixed name: empty box, the not-installed note.
  EXPECT_TRUE(form.FontNameEdit()->text().isEmpty());
  EXPECT_EQ(
      FromQBehaviour(form.FontNote()->text()),
      u"This font is not installed on the system. The closest available font will be used for printing.");
  // The rest needs at least one font in the list, since its first entry provides the text to type.
  ASSERT_GT(form.FontNameList()->count(), 0);
  const QString first = form.FontNameList()->item(0)->text();
  form.FontNameEdit()->setFocus();
  // Lower case shows that the match ignores case. The first entry matches its own first two
  // letters, so it is the first match from the top whatever fonts are installed.
  QTest::keyClicks(form.FontNameEdit(), first.left(2).toLower());
  EXPECT_TRUE(form.FontNameList()->selectedItems().isEmpty());
  // Down takes the match found while typing, row 0, and copies its full name into the box.
  QTest::keyClick(form.FontNameEdit(), Qt::Key_Down);
  EXPECT_EQ(form.FontNameEdit()->text(), first);
  EXPECT_EQ(form.FontNameList()->currentRow(), 0);
}

// A hanging paragraph whose text starts at 2160 twips (1.5 inches) and whose first line starts 720
// twips (0.5 inch) further left. The caller owns the result.
TdxMergedParagraphProperties* NewHangingParagraph() {
  auto* result = new TdxMergedParagraphProperties();
  result->MutableInfo().SetLeftIndent(2160);
  result->MutableInfo().SetFirstLineIndent(720);
  result->MutableInfo().SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  result->SetOptions(TdxParagraphFormattingOptions::AllOptions());
  return result;
}

// The Left box shows where the first line starts, while the model stores where the hanging text
// starts, so the form subtracts the hanging amount on the way in and adds it back on OK.
TEST_F(TdxDialogFormsBehaviourTest, ParagraphFormShowsFirstLinePositionAndStoresModelIndent) {
  std::unique_ptr<TdxMergedParagraphProperties> source(NewHangingParagraph());
  TdxRichEditParagraphDialogForm form(nullptr, nullptr, *source, true, TdxRichEditDocumentUnit::Document);
  // 2160 - 720 = 1440 twips, shown as 1 inch. The unit passed is Document, yet the texts are in
  // inches.
  EXPECT_EQ(form.LeftIndentEdit()->Text(), QStringLiteral("1\""));
  EXPECT_EQ(form.FirstLineIndentEdit()->Text(), QStringLiteral("0.5\""));
  // Entry 2 is Hanging; entry 1 is "First line".
  EXPECT_EQ(form.FirstLineIndentTypeBox()->currentIndex(), 2);
  form.FirstLineIndentEdit()->SetText(QStringLiteral("0.25\""));
  form.LineSpacingBox()->setCurrentIndex(static_cast<int>(TdxRichEditParagraphLineSpacing::Multiple));
  emit form.LineSpacingBox()->activated(form.LineSpacingBox()->currentIndex());
  EXPECT_EQ(form.AtSpacingEdit()->Text(), QStringLiteral("3"));  // first time Multiple: 3
  form.AtSpacingEdit()->SetText(QStringLiteral("1.5"));
  Click(form.OkButton());
  ASSERT_EQ(form.result(), QDialog::Accepted);
  // The Left box still says 1 inch, so the new hanging amount is added to it: 1440 + 360 = 1800.
  EXPECT_EQ(source->Info().LeftIndent(), 1800);
  EXPECT_EQ(source->Info().FirstLineIndent(), 360);
  // A multiple of exactly 1.5 is stored as the one-and-a-half line kind rather than as Multiple
  // with a factor.
  EXPECT_EQ(source->Info().LineSpacingType(), TdxRichEditParagraphLineSpacing::Sesquialteral);
}

// Covers the boxes that fill one another: the kind of special indent puts a default into By, and
// the kind of line spacing puts one into At.
TEST_F(TdxDialogFormsBehaviourTest, ParagraphFormSpecialIndentAndAtBoxFollowEachOther) {
  auto source = std::make_unique<TdxMergedParagraphProperties>();
  source->SetOptions(TdxParagraphFormattingOptions::AllOptions());
  TdxRichEditParagraphDialogForm form(nullptr, nullptr, *source, false, TdxRichEditDocumentUnit::Inch);
  // The fourth argument, false here, leaves out the Tabs button. The form is not shown yet, so
  // isVisible would be false for any widget; isVisibleTo asks whether it would appear with the
  // form.
  EXPECT_FALSE(form.TabsButton()->isVisibleTo(&form));
  // "First line" with an empty By box puts half an inch into it.
  form.FirstLineIndentTypeBox()->setCurrentIndex(1);
  emit form.FirstLineIndentTypeBox()->activated(1);
  EXPECT_EQ(form.FirstLineIndentEdit()->Text(), QStringLiteral("0.5\""));
  // Exactly shows 12 pt; At least keeps the number.
  form.LineSpacingBox()->setCurrentIndex(static_cast<int>(TdxRichEditParagraphLineSpacing::Exactly));
  emit form.LineSpacingBox()->activated(form.LineSpacingBox()->currentIndex());
  EXPECT_EQ(form.AtSpacingEdit()->Text(), QStringLiteral("12 pt"));
  form.LineSpacingBox()->setCurrentIndex(static_cast<int>(TdxRichEditParagraphLineSpacing::AtLeast));
  emit form.LineSpacingBox()->activated(form.LineSpacingBox()->currentIndex());
  EXPECT_EQ(form.AtSpacingEdit()->Text(), QStringLiteral("12 pt"));
  // Spacing steps by 6 pt with the arrow.
  form.SpacingBeforeEdit()->SetText(QStringLiteral("0 pt"));
  form.SpacingBeforeEdit()->stepBy(1);
  EXPECT_EQ(form.SpacingBeforeEdit()->Text(), QStringLiteral("6 pt"));
  // One past a bound keeps the dialog open with the bounds.
  form.SpacingAfterEdit()->SetText(QStringLiteral("1585 pt"));
  // 1584 pt is 22 inches, so 1585 pt is the first whole point refused.
  Click(form.OkButton());
  EXPECT_NE(form.result(), QDialog::Accepted);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0], u"The measurement must be between 0 pt and 1584 pt.");
}

// The Tabs button closes the form as OK does, so the paragraph edits are stored before the caller
// goes on to the tabs.
TEST_F(TdxDialogFormsBehaviourTest, ParagraphTabsButtonAppliesTheEditsFirst) {
  std::unique_ptr<TdxMergedParagraphProperties> source(NewHangingParagraph());
  TdxRichEditParagraphDialogForm form(nullptr, nullptr, *source, true, TdxRichEditDocumentUnit::Inch);
  form.show();
  form.RightIndentEdit()->SetText(QStringLiteral("1"));
  Click(form.TabsButton());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Tells the caller that the form was closed by the Tabs button and not by OK, since both give
  // Accepted.
  EXPECT_TRUE(form.TabsRequested());
  // A bare "1" is read in the form's unit, one inch, which makes 1440 twips.
  EXPECT_EQ(source->Info().RightIndent(), 1440);
  EXPECT_TRUE(source->Options().GetValue(TdxRichEditUsedParagraphFormattingOption::UseRightIndent));
}

// The form edits its own copy of the stops: position checks and Clear All change only what it
// shows until OK writes the copy back.
TEST_F(TdxDialogFormsBehaviourTest, TabsFormPositionChecksAndClearAll) {
  TdxTabFormattingInfo tabs;
  tabs.Add(TdxTabInfo(1440));
  tabs.Add(TdxTabInfo(2880));
  int32_t width = 720;
  TdxRichEditTabsDialogForm form(nullptr, nullptr, tabs, width, TdxRichEditDocumentUnit::Inch);
  form.show();
  EXPECT_EQ(form.PositionList()->count(), 2);
  // Opens on the first stop, 1440 twips.
  EXPECT_EQ(form.PositionEdit()->text(), QStringLiteral("1\""));
  form.PositionEdit()->setFocus();
  // The text is selected first so the keys replace it; otherwise 23 would be added to the 1"
  // already there.
  form.PositionEdit()->selectAll();
  QTest::keyClicks(form.PositionEdit(), QStringLiteral("23"));
  Click(form.SetButton());
  ASSERT_EQ(Warnings.size(), 1u);
  // 23 inches is past the bound, so Set answers with the allowed range.
  EXPECT_EQ(Warnings[0], u"The value must be between -22\" and 22\".");
  Click(form.ClearAllButton());
  // Clear All is reported as one word instead of a list of the removed positions.
  EXPECT_EQ(form.RemovedLabel()->text(), QStringLiteral("All"));
  EXPECT_EQ(form.PositionList()->count(), 0);
  EXPECT_EQ(tabs.Count(), 2);  // only OK replaces the caller's list
  Click(form.OkButton());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(tabs.Count(), 0);
}

// A paragraph style "Quote" based on Normal, 4 pt before and 10 pt after; "Other" beside it.
TEST_F(TdxDialogFormsBehaviourTest, StyleFormChecksTheNameAndCarriesParentAndSpacing) {
  // Adds a style based on the default one and returns it. The model's list owns the style, so the
  // pointer is only borrowed.
  auto add = [&](const String& AName) {
    const int32_t index = FModel.ParagraphStyles()->Add(
        std::make_unique<TdxParagraphStyle>(&FModel, AName, FModel.ParagraphStyles()->DefaultItem()));
    return FModel.ParagraphStyles()->GetItem(index);
  };
  TdxParagraphStyle* quote = add(u"Quote");
  add(u"Other");
  // 80 twips are 4 points, and 200 below are 10 points.
  quote->ParagraphProperties()->SetSpacingBefore(80);
  quote->ParagraphProperties()->SetSpacingAfter(200);
  TdxRichEditEditStyleDialogForm form(nullptr, nullptr, FModel, *quote, true, 0,
                                      TdxRichEditDocumentUnit::Inch);
  form.show();
  EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Quote"));
  EXPECT_EQ(form.ParentBox()->currentText(), QStringLiteral("Normal"));
  EXPECT_EQ(form.ParentBox()->itemText(0), QStringLiteral("(underlying properties)"));
  EXPECT_EQ(form.Preview()->text().size(), 21 * 12);  // "Sample Text " 21 times

  // Takes the name of the second style, so OK must refuse and leave the form open for another try.
  form.NameEdit()->setText(QStringLiteral("Other"));
  Click(form.OkButton());
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0], u"This style name already exists.");
  EXPECT_TRUE(form.isVisible());

  // The style's own name has to pass, so the check for duplicates must not count the style being
  // edited.
  form.NameEdit()->setText(QStringLiteral("Quote"));
  // Entry 0, "(underlying properties)", means no parent at all, which is why Parent() is null
  // after OK.
  form.ParentBox()->setCurrentIndex(0);
  // One press takes 6 pt (120 twips) off both spacings and stops at zero: before goes from 80 to
  // 0, after from 200 to 80.
  Click(form.DecreaseSpacingButton());
  Click(form.BoldButton());
  EXPECT_EQ(quote->ParagraphProperties()->SpacingBefore(), 80);  // only OK writes the style
  const int32_t index = FModel.History()->CurrentIndex();
  Click(form.OkButton());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Name, parent, spacing and bold together make a single undo step.
  EXPECT_EQ(FModel.History()->CurrentIndex(), index + 1);
  EXPECT_EQ(quote->Parent(), nullptr);
  EXPECT_EQ(quote->ParagraphProperties()->SpacingBefore(), 0);
  EXPECT_EQ(quote->ParagraphProperties()->SpacingAfter(), 80);
  EXPECT_TRUE(quote->GetMergedWithDefaultCharacterProperties()->Info().FontBold());
}

// Under the Russian interface the style form reads the built-in styles as the galleries do: its
// name field and lists show "Заголовок 1" and "Обычный"; choosing "Обычный" bases the style on
// "Normal", and OK with the name as shown keeps the stored "heading 1".
TEST_F(TdxDialogFormsBehaviourTest, StyleFormShowsTheBuiltInStylesByTheirRussianNames) {
  // Lies on top of the fixture's English scope and ends with the test body, before TearDown ends
  // the English one.
  const TdxLocaleScope russian(1049);
  TdxParagraphStyle* normal = FModel.ParagraphStyles()->DefaultItem();
  auto add = [&](const String& AName, TdxParagraphStyle* AParent) {
    return FModel.ParagraphStyles()->GetItem(
        FModel.ParagraphStyles()->Add(std::make_unique<TdxParagraphStyle>(&FModel, AName, AParent)));
  };
  TdxParagraphStyle* mine = add(u"Мой стиль", normal);
  // Based on the user's own style rather than on Normal, so choosing "Обычный" later is a real
  // change of parent.
  TdxParagraphStyle* heading = add(u"heading 1", mine);
  TdxRichEditEditStyleDialogForm form(nullptr, nullptr, FModel, *heading, true, 0,
                                      TdxRichEditDocumentUnit::Inch);
  form.show();
  // Collects the shown texts of a box in order, so a whole list is compared at once.
  const auto items = [](QComboBox* ABox) {
    QStringList result;
    for (int i = 0; i < ABox->count(); ++i) result << ABox->itemText(i);
    return result;
  };
  EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Заголовок 1"));
  // After "(underlying properties)", in Russian too.
  EXPECT_EQ(items(form.ParentBox()).mid(1),
            (QStringList{QStringLiteral("Обычный"), QStringLiteral("Мой стиль")}));
  EXPECT_EQ(form.ParentBox()->currentText(), QStringLiteral("Мой стиль"));
  // The next style may be the style itself, so this list has all three entries; the parent list
  // leaves out the style being edited.
  EXPECT_EQ(items(form.NextStyleBox()), (QStringList{QStringLiteral("Обычный"), QStringLiteral("Мой стиль"),
                                                     QStringLiteral("Заголовок 1")}));
  // Looks the entries up by the text on screen, so the form has to map the translated name back to
  // the stored style.
  form.ParentBox()->setCurrentIndex(form.ParentBox()->findText(QStringLiteral("Обычный")));
  form.NextStyleBox()->setCurrentIndex(form.NextStyleBox()->findText(QStringLiteral("Мой стиль")));
  Click(form.OkButton());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The shown name "Заголовок 1" must not be refused or taken for a rename.
  EXPECT_TRUE(Warnings.empty());
  EXPECT_EQ(heading->StyleName(), u"heading 1");
  EXPECT_EQ(heading->Parent(), normal);
  EXPECT_EQ(heading->NextParagraphStyle(), mine);
  // Choosing a style by its translated name must not write that name into the style.
  EXPECT_EQ(normal->StyleName(), u"Normal");
}

// With the paragraph flag false the form hides what a character style cannot hold: next style,
// alignment, spacing and indents.
TEST_F(TdxDialogFormsBehaviourTest, CharacterStyleFormOffersOnlyCharacterFormatting) {
  const int32_t index =
      FModel.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&FModel, u"Emphasis"));
  TdxCharacterStyle* emphasis = FModel.CharacterStyles()->GetItem(index);
  TdxRichEditEditStyleDialogForm form(nullptr, nullptr, FModel, *emphasis, false, 0,
                                      TdxRichEditDocumentUnit::Inch);
  form.show();
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{form.NextStyleBox(), form.AlignmentButton(0),
                                       form.IncreaseSpacingButton(), form.DecreaseIndentButton()})
    EXPECT_FALSE(hidden->isVisible());
  EXPECT_EQ(form.FormatButton()->menu()->actions().size(), 1);  // the font dialog only
  Click(form.ItalicButton());
  Click(form.OkButton());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The option has to be set along with the value, since it marks the property as the style's own.
  EXPECT_TRUE(emphasis->CharacterProperties()->UseFontItalic());
  EXPECT_TRUE(emphasis->CharacterProperties()->FontItalic());
}

// The code box and the character grid follow each other: typing a code moves the selection in the
// grid.
TEST_F(TdxDialogFormsBehaviourTest, SymbolCodeEditTakesDigitsAndSelectsThatCharacter) {
  TdxSymbolProperties chosen;
  TdxRichEditSymbolDialogForm form(
      nullptr, nullptr, TdxSymbolProperties(u'A', u"DejaVu Sans"),
      [&](const TdxSymbolProperties& ASymbol) { chosen = ASymbol; }, TdxRichEditDocumentUnit::Inch);
  form.show();
  // The form opens on the character passed in; 65 is the code of "A".
  EXPECT_EQ(form.CodeEdit()->text(), QStringLiteral("65"));
  form.CodeEdit()->setFocus();
  form.CodeEdit()->selectAll();
  // The x is dropped, leaving 66, the code of "B".
  QTest::keyClicks(form.CodeEdit(), QStringLiteral("6x6"));
  EXPECT_EQ(form.CodeEdit()->text(), QStringLiteral("66"));
  EXPECT_EQ(form.Grid()->SelectedCharacter(), u'B');
  // A double click picks the character and closes the dialog.
  form.Grid()->OnPicked();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The callback receives the character chosen last together with the font the form opened with.
  EXPECT_EQ(chosen, TdxSymbolProperties(u'B', u"DejaVu Sans"));
}

// Draws two patterns on a white image and checks from the pixels that there is ink and that none
// of it lies outside the clip.
TEST_F(TdxDialogFormsBehaviourTest, UnderlineSamplesAreDrawnInsideTheClip) {
  TdxUnderline* wave = FModel.UnderlineRepository()->GetPatternLineByType(TdxRichEditUnderlineType::Wave);
  TdxUnderline* thick =
      FModel.UnderlineRepository()->GetPatternLineByType(TdxRichEditUnderlineType::ThickSingle);
  ASSERT_NE(wave, nullptr);
  ASSERT_NE(thick, nullptr);
  for (TdxUnderline* pattern : {wave, thick}) {
    QImage image(60, 15, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the pixels are read, so all drawing has reached
      // the image.
      QPainter painter(&image);
      TdxUnderlinePainterHelper::DrawUnderlineItemCore(*pattern, painter, QRect(0, 0, 60, 15), 0xFF000000, 2,
                                                       3);
    }
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          ++inked;
          // Two pixels off each side of 60 x 15 leave columns 2 to 57 and rows 2 to 12.
          EXPECT_TRUE(x >= 2 && x < 58 && y >= 2 && y < 13) << x << "," << y;
        }
    // Without this a sample that draws nothing would pass the clip check.
    EXPECT_GT(inked, 20);
  }
  EXPECT_EQ(TdxUnderlinePainterHelper::CalcClipBounds(QRect(0, 0, 60, 15)), QRectF(2, 2, 56, 11));
}

// ChooseColor is replaced by a function that answers red at once, so no colour dialog opens.
TEST_F(TdxDialogFormsBehaviourTest, ColorEditAutoEmptiesTheColour) {
  TdxColorEdit edit;
  int changes = 0;
  edit.OnColorChanged = [&] { ++changes; };
  edit.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(Qt::red)); };
  Click(edit.ColorButton());
  EXPECT_EQ(edit.Color(), QColor(Qt::red));
  Click(edit.AutoButton());
  // Auto stands for no colour, an empty optional, and not for black or some other default.
  EXPECT_FALSE(edit.Color().has_value());
  // One notice for choosing red and one for Auto.
  EXPECT_EQ(changes, 2);
}

}  // namespace
