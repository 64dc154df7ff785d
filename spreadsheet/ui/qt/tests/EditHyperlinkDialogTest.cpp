/*
 * Checks the hyperlink dialog without running its modal loop: a test builds the form on the stack
 * over the active sheet, works its controls and reads their state straight back. Where the outcome
 * in the sheet matters, it passes a result code to Apply, as closing the dialog would, and then
 * looks at the links, the cell and the undo history. A null link opens the form for inserting, an
 * existing one for editing. The fixture's book has history switched on and the focus on the first
 * cell, which is where an inserted link lands.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/qt/EditHyperlinkDialog.h"

namespace {

// Types into a widget as the keyboard would, so that the edit reports user edits.
void Key(QWidget* AWidget, int AKey, const QString& AText = QString()) {
  // sendEvent delivers synchronously, so the events can live on the stack and their effect is
  // visible on the next line of a test.
  QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
  QApplication::sendEvent(AWidget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
  QApplication::sendEvent(AWidget, &release);
}
void Type(QWidget* AWidget, const QString& AText) {
  // The upper-case code point doubles as the key code, which matches Qt's constants for Latin
  // letters, digits and ASCII punctuation: 'w' goes out as key 0x57 with the text "w".
  for (QChar c : AText) Key(AWidget, c.toUpper().unicode(), QString(c));
}

class TEditHyperlinkDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // History has to be on before a test edits anything, since the undo counts below depend on it.
    Book.OptionsBehavior().SetHistory(true);
    Sheet().Selection().SetFocused(0, 0, {});
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  QTreeWidgetItem* Item(QTreeWidget& ATree, const QString& AText) {
    // The recursive flag reaches items nested under other nodes; without it only top-level items
    // would be searched. The first match wins, and no match gives null, so callers check before
    // they select the item.
    const auto found = ATree.findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }

  TdxSpreadSheet Book;
};

}  // namespace

TEST_F(TEditHyperlinkDialogTest, TypingAWebAddressGetsThePrefixAndTheDisplayTextWithoutIt) {
  TdxSpreadSheetEditHyperlinkDialogForm form(Sheet(), nullptr, nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Hyperlink"));
  // Nothing has been entered yet, so there is no link to accept.
  EXPECT_FALSE(form.btnOK().isEnabled());
  EXPECT_TRUE(form.btnRemoveLink().isHidden());
  form.edtAddress().setFocus();
  Type(&form.edtAddress(), QStringLiteral("www.x"));
  EXPECT_EQ(form.edtAddress().text(), QStringLiteral("http://www.x"));
  // The prefix has 7 characters and the typed text 5, so the caret stands at 12, the end. If it
  // did not move along with the inserted prefix, the next letter would land inside the address.
  EXPECT_EQ(form.edtAddress().cursorPosition(), 12);
  EXPECT_EQ(form.edtTextToDisplay().text(), QStringLiteral("www.x"));
  EXPECT_TRUE(form.btnOK().isEnabled());
  form.Apply(QDialog::Accepted);
  ASSERT_EQ(Sheet().Hyperlinks().Count(), 1);
  EXPECT_EQ(Sheet().Hyperlinks().First()->Value(), u"http://www.x");
  // The cell receives the display text, without the prefix; the prefix is kept in the link's value
  // alone.
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsString(), u"www.x");
}

// Each link kind's tile shows a picture of its own above its caption; a click on a tile shows
// its page.
TEST_F(TEditHyperlinkDialogTest, TheLinkKindTilesShowPicturesOfTheirOwn) {
  TdxSpreadSheetEditHyperlinkDialogForm form(Sheet(), nullptr, nullptr);
  std::vector<QImage> pictures;
  for (int32_t kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    QToolButton& tile = form.Tile(kind);
    EXPECT_FALSE(tile.text().isEmpty());
    EXPECT_EQ(tile.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    ASSERT_FALSE(tile.icon().isNull());
    const QImage picture = tile.icon().pixmap(32, 32).toImage();
    for (const QImage& other : pictures) EXPECT_NE(picture, other);
    pictures.push_back(picture);
  }
  form.Tile(2).click();
  EXPECT_TRUE(form.Tile(2).isChecked());
  EXPECT_FALSE(form.Tile(0).isChecked());
}

TEST_F(TEditHyperlinkDialogTest, ANumberCellDisablesTheDisplayText) {
  // The cell is filled before the form is built, because the form settles the state of the display
  // edit while opening. A number is not offered as editable text: the placeholder is shown instead
  // of 7.
  Sheet().CreateCell(0, 0)->SetAsFloat(7);
  TdxSpreadSheetEditHyperlinkDialogForm form(Sheet(), nullptr, nullptr);
  EXPECT_FALSE(form.edtTextToDisplay().isEnabled());
  EXPECT_EQ(form.edtTextToDisplay().text(), QStringLiteral("<< Selection in Document >>"));
}

TEST_F(TEditHyperlinkDialogTest, OneLetterInTheMailEditGetsThePrefixWithTheCaretAfterIt) {
  TdxSpreadSheetEditHyperlinkDialogForm form(Sheet(), nullptr, nullptr);
  form.Tile(2).click();
  // The form is never shown, so isVisible would be false for both edits. isVisibleTo tells whether
  // the edit would appear if the form did.
  EXPECT_TRUE(form.edtEmail().isVisibleTo(&form));
  EXPECT_FALSE(form.edtAddress().isVisibleTo(&form));
  Type(&form.edtEmail(), QStringLiteral("a"));
  EXPECT_EQ(form.edtEmail().text(), QStringLiteral("mailto:a"));
  // 7 characters of prefix plus the one letter.
  EXPECT_EQ(form.edtEmail().cursorPosition(), 8);
  Key(&form.edtEmail(), Qt::Key_Backspace);
  // Deleting the last letter must leave the bare prefix, neither removing it nor adding a second
  // one.
  EXPECT_EQ(form.edtEmail().text(), QStringLiteral("mailto:"));
}

TEST_F(TEditHyperlinkDialogTest, APlaceNeedsASheetOrANameSelected) {
  // The hyphen makes the sheet name need quotes in a reference, so the tree item, the display text
  // and the composed value below all carry them.
  Book.AddSheet(u"Q1-2020");
  TdxSpreadSheetEditHyperlinkDialogForm form(Sheet(), nullptr, nullptr);
  form.Tile(1).click();
  QTreeWidget& tree = form.tvDocumentPlace();
  ASSERT_NE(Item(tree, QStringLiteral("Cell Reference")), nullptr);
  // This node only groups the sheets and names no place itself, so OK stays disabled.
  tree.setCurrentItem(Item(tree, QStringLiteral("Cell Reference")));
  EXPECT_FALSE(form.btnOK().isEnabled());
  QTreeWidgetItem* sheet = Item(tree, QStringLiteral("'Q1-2020'"));
  ASSERT_NE(sheet, nullptr);
  tree.setCurrentItem(sheet);
  // Selecting first makes the typed reference replace what the edit holds instead of being added
  // to it.
  form.edtCellRef().selectAll();
  Type(&form.edtCellRef(), QStringLiteral("C3"));
  EXPECT_TRUE(form.btnOK().isEnabled());
  EXPECT_EQ(form.edtTextToDisplay().text(), QStringLiteral("'Q1-2020'!C3"));
  // The stored value starts with an equals sign, which the display text leaves out.
  EXPECT_EQ(form.State().ComposeValue(), u"='Q1-2020'!C3");
}

TEST_F(TEditHyperlinkDialogTest, TheRemoveButtonRemovesTheLinkAndUndoBringsItBack) {
  TdxSpreadSheetHyperlink* link = Sheet().Hyperlinks().Add(0, 0);
  link->SetValue(u"http://a.b");
  // Counted after the link is set up, so that the comparison below sees the removal alone.
  const int32_t steps = Book.History().UndoActionCount();
  {
    // The inner scope destroys the form before the history is undone, so no form is bound to the
    // link by then.
    TdxSpreadSheetEditHyperlinkDialogForm form(Sheet(), link, nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Hyperlink"));
    EXPECT_FALSE(form.btnRemoveLink().isHidden());
    EXPECT_EQ(form.edtAddress().text(), QStringLiteral("http://a.b"));
    // A result code of its own, next to Accepted and Rejected, tells Apply to delete the link.
    form.Apply(TdxSpreadSheetEditHyperlinkDialogForm::kRemoveLink);
  }
  EXPECT_EQ(Sheet().Hyperlinks().Count(), 0);
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
  Book.History().Undo();
  EXPECT_EQ(Sheet().Hyperlinks().Count(), 1);
}

TEST_F(TEditHyperlinkDialogTest, CancelLeavesTheSheetAsItWas) {
  // Clears whatever the setup may have marked, so that a true flag at the end could come only from
  // the dialog.
  Book.SetModified(false);
  {
    TdxSpreadSheetEditHyperlinkDialogForm form(Sheet(), nullptr, nullptr);
    Type(&form.edtAddress(), QStringLiteral("http://a.b"));
    form.Apply(QDialog::Rejected);
  }
  EXPECT_EQ(Sheet().Hyperlinks().Count(), 0);
  EXPECT_FALSE(Book.Modified());
  // Zero also shows that setting the focus in SetUp and typing into the form record no undo step.
  EXPECT_EQ(Book.History().UndoActionCount(), 0);
}
