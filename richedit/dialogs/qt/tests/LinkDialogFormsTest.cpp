/*
 * Drives the hyperlink and bookmark dialogs through the commands that open them, then checks the
 * document they leave behind. Each test loads a short RTF text with a selection and hands RunWith
 * a script that works the widgets of the open form. Widget state is checked inside the script,
 * while the form is at hand; the resulting field or bookmarks are checked after RunWith returns.
 * The hooks for questions and for the hyperlink form can outlive a test, so the fixture clears
 * them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/core/FormatSettings.h"
#include "platform/core/Localizer.h"
#include "richedit/commands/BookmarkCommands.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/LinkDialogForms.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/DocumentDump.h"

namespace {

class TdxLinkDialogFormsTest : public TdxDialogFormTestBase {
 protected:
  // The bookmark test's question handler captures a local list by reference, so it has to go
  // before another test could call it. Both hooks are cleared before the base fixture takes down
  // its own state.
  void TearDown() override {
    TdxRichEditBookmarkDialogForm::QuestionHandler() = nullptr;
    SetHyperlinkForm(nullptr);
    TdxDialogFormTestBase::TearDown();
  }
};

TEST_F(TdxLinkDialogFormsTest, ANewLinkSplitsItsAnchorAndShowsTheSelectedText) {
  // Offsets count document characters, not RTF source: in "see this" the selection 4 to 8 is
  // "this", with the end exclusive.
  Load(u"{\\rtf1 see this\\par}", 4, 8);
  EXPECT_TRUE(RunWith(TdxShowHyperlinkFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditHyperlinkDialogForm&>(AForm);
    EXPECT_TRUE(form.WebPageButton()->isChecked());
    EXPECT_EQ(form.AddressEdit()->text(), QStringLiteral("http://"));
    EXPECT_TRUE(form.OkButton()->isEnabled());
    EXPECT_EQ(form.TextEdit()->text(), QStringLiteral("this"));
    form.AddressEdit()->setText(QString());
    EXPECT_FALSE(form.OkButton()->isEnabled());
    form.AddressEdit()->setText(QStringLiteral("http://x#a"));
    form.TargetBox()->setEditText(QStringLiteral("New window"));
    form.OkButton()->click();
  }));
  // The link replaces a selection that began at 4, so position 5 falls inside the new field, and
  // the run found there leads to it.
  TdxField* field = Main().GetHyperlinkField(Main().FindRunInfo(5, 1)->Start().RunIndex());
  ASSERT_NE(field, nullptr);
  const TdxHyperlinkInfo info = Main().GetHyperlinkInfo(*field);
  EXPECT_EQ(info.NavigateUri(), u"http://x");
  EXPECT_EQ(info.Anchor(), u"a");
  EXPECT_EQ(info.Target(), u"_blank");
  // Opened again, the link shows both parts and its frame's description.
  Load(Control->InnerControl()->RtfText(), 5, 5);
  RunWith(TdxShowHyperlinkFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditHyperlinkDialogForm&>(AForm);
    EXPECT_EQ(form.AddressEdit()->text(), QStringLiteral("http://x#a"));
    EXPECT_EQ(form.TargetBox()->currentText(), QStringLiteral("New window"));
  });
}

TEST_F(TdxLinkDialogFormsTest, APlaceInTheDocumentNeedsABookmarkOfTheList) {
  // The text is "ab cd": the bookmark covers 0 to 2, and the selection 3 to 5 is "cd".
  Load(u"{\\rtf1 {\\*\\bkmkstart Intro}ab{\\*\\bkmkend Intro} cd\\par}", 3, 5);
  EXPECT_TRUE(RunWith(TdxShowHyperlinkFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditHyperlinkDialogForm&>(AForm);
    form.DocumentButton()->click();
    EXPECT_FALSE(form.AddressEdit()->isVisible());
    EXPECT_TRUE(form.BookmarkBox()->isVisible());
    EXPECT_EQ(form.BookmarkBox()->itemText(0), QStringLiteral("<None>"));
    EXPECT_FALSE(form.OkButton()->isEnabled());
    form.BookmarkBox()->setEditText(QStringLiteral("intro"));  // not a name of the list
    EXPECT_FALSE(form.OkButton()->isEnabled());
    // Row 0 is the "<None>" entry, so the document's one bookmark stands at row 1.
    form.BookmarkBox()->setCurrentIndex(1);
    EXPECT_TRUE(form.OkButton()->isEnabled());
    form.OkButton()->click();
  }));
  TdxField* field = Main().GetHyperlinkField(Main().FindRunInfo(4, 1)->Start().RunIndex());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Main().GetHyperlinkInfo(*field).Anchor(), u"Intro");
  EXPECT_TRUE(Main().GetHyperlinkInfo(*field).NavigateUri().empty());
}

TEST_F(TdxLinkDialogFormsTest, BookmarksAddAskBeforeReplacingAndGoTo) {
  // In "ab cd ef" beta covers 0 to 2 and alpha 6 to 8. The names run against their positions, so
  // sorting by name and sorting by location give different first rows.
  Load(
      u"{\\rtf1 {\\*\\bkmkstart beta}ab{\\*\\bkmkend beta} cd {\\*\\bkmkstart alpha}ef{\\*\\bkmkend "
      u"alpha}\\par}",
      3, 5);
  QStringList questions;
  // Returning false answers No. The recorded texts show afterwards that the question came up
  // exactly once.
  TdxRichEditBookmarkDialogForm::QuestionHandler() = [&](QWidget*, const QString& AQuestion) {
    questions << AQuestion;
    return false;
  };
  const std::string before = CanonicalDocumentDump(*Control->InnerControl());
  EXPECT_TRUE(RunWith(TdxShowBookmarkFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditBookmarkDialogForm&>(AForm);
    ASSERT_EQ(form.List()->count(), 2);
    EXPECT_EQ(form.List()->item(0)->text(), QStringLiteral("alpha"));
    // The caret after "beta" opens on it.
    EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("beta"));
    form.SortByLocationButton()->click();
    EXPECT_EQ(form.List()->item(0)->text(), QStringLiteral("beta"));
    EXPECT_EQ(form.List()->currentItem()->text(), QStringLiteral("beta")) << "the selection stays";
    // With the list sorted by location, row 1 is alpha, which starts at 6; Go To must move the
    // selection there.
    form.List()->setCurrentRow(1);
    form.GoToButton()->click();
    EXPECT_EQ(Model().Selection()->NormalizedStart(), 6);
    form.NameEdit()->setText(QStringLiteral("1x"));
    EXPECT_FALSE(form.AddButton()->isEnabled());
    // Outer spaces don't make a new name: " beta " still meets the existing beta and brings up the
    // question.
    form.NameEdit()->setText(QStringLiteral(" beta "));
    form.AddButton()->click();
  }));
  EXPECT_EQ(questions, QStringList{QStringLiteral("Bookmark with the same name already exists. Replace?")});
  EXPECT_EQ(CanonicalDocumentDump(*Control->InnerControl()), before) << "No made nothing";
  // Delete works at once; the dialog stays open.
  RunWith(TdxShowBookmarkFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditBookmarkDialogForm&>(AForm);
    form.List()->setCurrentRow(0);
    form.DeleteButton()->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.List()->count(), 1);
    form.CancelButton()->click();
  });
  EXPECT_EQ(Model().GetBookmarks(false).size(), 1u);
}

}  // namespace
