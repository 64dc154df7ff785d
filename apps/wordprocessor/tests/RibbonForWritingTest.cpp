// The items a writer looks for on the ribbon: the font's name and size boxes, the style gallery and
// Modify Style, the page setup galleries, and the ruler's drags; each reaches the document and the
// saved file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoGalleries.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/testing/PdfTools.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "richedit/control/RulerHotZones.h"
#include "richedit/control/qt/FontNameComboBox.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RulerOwner.h"
#include "richedit/control/qt/RulerWidgets.h"
#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/TableCellsDialogForms.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/Command.h"

namespace {

// Drives a live main window through its ribbon, galleries, rulers and dialogs, then reads the
// outcome from the document model instead of trusting the widgets. The fixture's helpers carry the
// common path: text goes in, Select and Refresh bring the ribbon in step with the document, an
// action or a synthetic event makes the change, and Settle lets it finish before anything is
// checked. The font, page setup and table tests then save a .docx and check it in a second window,
// while the footer test checks an exported PDF. The environment is registered during static
// initialization, before the tests run, and GoogleTest owns the object.
const ::testing::Environment* const RibbonForWritingApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

class TRibbonForWritingTest : public TVellumoWindowTest {
 protected:
  // The window's idle refresh of its items, as the program's timer runs it.
  void Refresh() {
    // Tests call this after changing the document and before reading a ribbon item, so that
    // enabled states, box texts and check marks are compared with the present document.
    Form->UpdateActions();
    Settle();
  }
  // Both ends are set inside one BeginUpdate/EndUpdate pair, so the new start is not published
  // together with the old end. The closing Refresh is part of the contract: callers read the
  // ribbon right afterwards. Select(0, 5) on "Plain words" covers the five letters of "Plain".
  void Select(int32_t AStart, int32_t AEnd) {
    auto& selection = *static_cast<TdxSelection*>(Model().Selection());
    Model().BeginUpdate();
    selection.SetStart(AStart);
    selection.SetEnd(AEnd);
    Model().EndUpdate();
    Refresh();
  }
  // A value typed into a ribbon box and confirmed with Enter.
  static void Enter(QComboBox& ABox, const QString& AText) {
    ABox.lineEdit()->selectAll();
    ABox.lineEdit()->setText(AText);
    // Setting the text from code does not confirm it; a line edit reports Return only when it gets
    // the key. The event goes straight to the line edit, so keyboard focus does not matter, and
    // sendEvent delivers it before returning, so it can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(ABox.lineEdit(), &press);
    Settle();
  }
  // The item of a gallery with a caption; none when there is no such item.
  static QAction* GalleryItem(TVellumoGalleryButton& AGallery, const QString& ACaption) {
    // The menu is rebuilt for each lookup, so a test that wants an item's new check mark looks the
    // item up again after the change. Captions must match exactly, in the language the window
    // shows.
    for (QAction* item : AGallery.RebuildMenu())
      if (item->text() == ACaption) return item;
    return nullptr;
  }
  // The document saved and read again in a window of its own.
  std::unique_ptr<TFormVellumo> SavedAndReadAgain(const char* AName) {
    const String path = dxFromQString(Scratch.filePath(QString::fromUtf8(AName)));
    Editor().SaveDocument(path);
    // The result owns the second window and its document, so a caller must keep it alive while it
    // holds references into that document.
    auto reader = MakeTestForm(Scratch);
    reader->Prepare({});
    // EXPECT is used because the ASSERT macros need a function returning void. After a failed load
    // the window is still returned, and the caller's own checks run against whatever it holds.
    EXPECT_TRUE(reader->LoadDocumentFromFile(path));
    return reader;
  }
};

TEST_F(TRibbonForWritingTest, TheFontBoxesChangeTheSelectionsFontAndTheSavedFileKeepsIt) {
  Editor().setFocus();
  Type(QStringLiteral("Plain words"));
  Select(0, 5);
  Refresh();
  // The boxes show the font of the selection.
  const String before = Body().Runs()->GetItem(0)->MergedCharacterFormatting().FontName();
  EXPECT_EQ(dxFromQString(Form->FontNameBox().currentText()), before);
  ASSERT_TRUE(Form->FontNameBox().isEnabled());
  Enter(Form->FontNameBox(), QStringLiteral("Liberation Serif"));
  Enter(Form->FontSizeBox(), QStringLiteral("14"));
  // Finds the run that covers one character and reads its merged formatting, so a font counts
  // wherever it was set. The piece table is a parameter because the same check serves the edited
  // document and the one read back.
  const auto fontOf = [](TdxPieceTable& ATable, int32_t APosition) {
    const std::unique_ptr<TdxRunInfo> info = ATable.FindRunInfo(APosition, 1);
    const TdxCharacterFormattingInfo& format =
        ATable.Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting();
    return std::pair<String, int32_t>(format.FontName(), format.DoubleFontSize());
  };
  // Sizes are held in half points, so the 14 typed into the box is 28 here.
  EXPECT_EQ(fontOf(Body(), 0), (std::pair<String, int32_t>(u"Liberation Serif", 28)));
  // Position 7 is the "o" of "words", past the selection, so it must still have the font noted
  // before the change.
  EXPECT_EQ(fontOf(Body(), 7).first, before) << "the words outside the selection kept their font";
  Refresh();
  EXPECT_EQ(Form->FontNameBox().currentText(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(Form->FontSizeBox().currentText(), QStringLiteral("14"));
  const std::unique_ptr<TFormVellumo> reader = SavedAndReadAgain("font.docx");
  auto& read = *static_cast<TdxPieceTable*>(reader->RichEdit().DocumentModel()->MainPieceTable());
  EXPECT_EQ(fontOf(read, 0), (std::pair<String, int32_t>(u"Liberation Serif", 28)));
}

TEST_F(TRibbonForWritingTest, ThePageSetupGalleriesChangeTheSectionAndTheSavedFileKeepsIt) {
  Editor().setFocus();
  Type(QStringLiteral("Page"));
  Refresh();
  // Four margin presets, the document's own checked.
  ASSERT_EQ(Form->MarginsGallery().RebuildMenu().size(), 4u);
  QAction* narrow = GalleryItem(Form->MarginsGallery(), QStringLiteral("Узкие"));
  ASSERT_NE(narrow, nullptr);
  narrow->trigger();
  Settle();
  const TdxSectionMargins& margins = *Model().Sections()->First()->Margins();
  // Margins are in twips, 1440 to an inch: 720 is half an inch, or 12.7 mm.
  EXPECT_EQ(margins.Left(), 720);
  EXPECT_EQ(margins.Right(), 720);
  EXPECT_EQ(margins.Top(), 720);
  EXPECT_EQ(margins.Bottom(), 720);
  Refresh();
  EXPECT_TRUE(GalleryItem(Form->MarginsGallery(), QStringLiteral("Узкие"))->isChecked());
  // A5 from the paper sizes.
  QAction* a5 = GalleryItem(Form->PaperSizeGallery(), QStringLiteral("A5"));
  ASSERT_NE(a5, nullptr);
  a5->trigger();
  Settle();
  EXPECT_EQ(Model().Sections()->First()->Page()->PaperKind(), TdxRichEditPaperKind::A5);
  const std::unique_ptr<TFormVellumo> reader = SavedAndReadAgain("page.docx");
  const TdxSection& read = *reader->RichEdit().DocumentModel()->Sections()->First();
  EXPECT_EQ(read.Margins()->Left(), 720);
  EXPECT_EQ(read.Margins()->Top(), 720);
  // 148 mm / 25.4 * 1440 is about 8391 twips. The tolerance of 20 twips, roughly a third of a
  // millimetre, leaves room for rounding in the file.
  EXPECT_NEAR(read.Page()->Width(), 8391, 20) << "A5 is 148 mm wide";
}

TEST_F(TRibbonForWritingTest, TheStyleGalleryAppliesAStyleAndModifyStyleHasItsOwnCommand) {
  Editor().setFocus();
  Type(QStringLiteral("Title"));
  Refresh();
  // The list is taken once, so the search for the checked item and the search for another one look
  // at the same actions.
  const std::vector<QAction*>& items = Form->StylesGallery().RebuildMenu();
  ASSERT_FALSE(items.empty()) << "the style gallery lists no style";
  // The paragraph's style is checked (the gallery shows a built-in style by its Russian name).
  const String current = Model()
                             .ParagraphStyles()
                             ->GetItem(Body().Paragraphs()->GetItem(0)->ParagraphStyleIndex())
                             ->LocalizedStyleName();
  QAction* checked = nullptr;
  for (QAction* item : items)
    if (item->isChecked()) checked = item;
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(dxFromQString(checked->text()), current);
  // Another paragraph style applied from the gallery.
  QAction* other = nullptr;
  String otherName;
  // Items are matched to paragraph styles by localized name, and an item matching none is passed
  // over, because the check below reads the paragraph's style index. There is no break, so the
  // last match is the one applied. Its StyleName is kept for comparing with the document.
  for (QAction* item : items) {
    if (item == checked) continue;
    for (int32_t i = 0; i < Model().ParagraphStyles()->Count(); ++i)
      if (Model().ParagraphStyles()->GetItem(i)->LocalizedStyleName() == dxFromQString(item->text())) {
        other = item;
        otherName = Model().ParagraphStyles()->GetItem(i)->StyleName();
      }
  }
  ASSERT_NE(other, nullptr) << "the gallery offers no second paragraph style";
  other->trigger();
  Settle();
  EXPECT_EQ(
      Model().ParagraphStyles()->GetItem(Body().Paragraphs()->GetItem(0)->ParagraphStyleIndex())->StyleName(),
      otherName);
  // Modify Style opens the style dialog; the table-style dialog has an identifier of its own.
  QString shown;
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [&](QDialog& AForm) {
    shown = AForm.windowTitle();
    return int(QDialog::Rejected);
  });
  const std::unique_ptr<TdxControlCommand> modify =
      Editor().InnerControl()->CreateCommand(TdxRichEditCommandId::ShowEditStyleForm);
  ASSERT_NE(modify, nullptr);
  EXPECT_EQ(dynamic_cast<TdxShowTableStyleFormCommand*>(modify.get()), nullptr);
  modify->Execute();
  EXPECT_FALSE(shown.isEmpty()) << "Modify Style showed no dialog";
  // This command is only created, not executed: its type is enough to show that the two
  // identifiers lead to different commands.
  const std::unique_ptr<TdxControlCommand> tableStyle =
      Editor().InnerControl()->CreateCommand(TdxRichEditCommandId::ShowTableStyleForm);
  EXPECT_NE(dynamic_cast<TdxShowTableStyleFormCommand*>(tableStyle.get()), nullptr);
}

TEST_F(TRibbonForWritingTest, ARulerDragChangesTheParagraphsIndent) {
  Editor().setFocus();
  Type(QStringLiteral("An indented paragraph"));
  Refresh();
  TdxHorizontalRulerWidget* ruler = Form->RulerHost().HorizontalRuler();
  ASSERT_NE(ruler, nullptr);
  ASSERT_TRUE(ruler->isVisible());
  TdxLeftIndentHotZone* left = nullptr;
  for (const auto& zone : ruler->HorizontalRuler().ViewInfo()->HotZones())
    if (auto* candidate = dynamic_cast<TdxLeftIndentHotZone*>(zone.get())) left = candidate;
  ASSERT_NE(left, nullptr);
  // The bounds are copied before the first mouse event, so nothing below needs the hot zone once
  // the drag has begun.
  const TRect marker = left->DisplayBounds();
  const QPoint press(marker.Left + marker.Width() / 2, marker.Top + marker.Height() / 2);
  const QPoint drop = press + QPoint(96, 0);
  // Follows Qt's convention for the two button arguments: a move has no button of its own but
  // lists the held one, and a release names its button while the held set no longer has it.
  const auto mouse = [&](QEvent::Type AType, const QPoint& AAt, Qt::MouseButton AButton,
                         Qt::MouseButtons AButtons) {
    QMouseEvent event(AType, QPointF(AAt), ruler->mapToGlobal(QPointF(AAt)), AButton, AButtons,
                      Qt::NoModifier);
    QApplication::sendEvent(ruler, &event);
  };
  mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, press + QPoint(48, 0), Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
  Settle();
  // An inch at 96 pixels an inch: 1440 twips, give or take the ruler's snapping.
  EXPECT_NEAR(Body().Paragraphs()->GetItem(0)->LeftIndent(), 1440, 150)
      << "the drag did not indent the paragraph";
}

// Insert > Table... 5 x 2: the new table has every border, on the screen (a line between its rows)
// and in the saved file.
TEST_F(TRibbonForWritingTest, ANewTableHasAllItsBordersOnScreenAndInTheSavedFile) {
  Editor().setFocus();
  // Stands in for the user: fills in the insert-table form, clicks its OK button and reports
  // Accepted. Any other dialog is rejected, so an unexpected one ends in a failed table count and
  // not in a hanging test.
  const auto runner = ReplaceForTheScope(TdxRichEditDialogForms::Runner(), [](QDialog& AForm) {
    if (auto* insert = dynamic_cast<TdxRichEditInsertTableForm*>(&AForm)) {
      for (const auto& [edit, text] : {std::pair(insert->ColumnsEdit(), QStringLiteral("5")),
                                       std::pair(insert->RowsEdit(), QStringLiteral("2"))}) {
        edit->selectAll();
        edit->setText(text);
      }
      insert->OkButton()->click();
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  });
  Form->InsertTableAction().Execute(nullptr);
  Settle();
  ASSERT_EQ(Body().Tables()->Count(), 1);
  // Checks the four outer borders and the two inside ones. None and Nil are separate styles and
  // both mean that no line is drawn, so either one fails the table.
  const auto allBorders = [](const TdxTable& ATable) {
    for (const TdxBorderInfo* border :
         {&ATable.GetActualLeftBorder(), &ATable.GetActualRightBorder(), &ATable.GetActualTopBorder(),
          &ATable.GetActualBottomBorder(), &ATable.GetActualInsideHorizontalBorder(),
          &ATable.GetActualInsideVerticalBorder()})
      if (border->Style() == TdxBorderLineStyle::None || border->Style() == TdxBorderLineStyle::Nil)
        return false;
    return true;
  };
  EXPECT_TRUE(allBorders(*Body().Tables()->First())) << "the new table lacks borders";
  // On the screen: a dark line across the table between its two rows, below its first row.
  const QImage frame = Editor().grab().toImage();

  // Counts pixel rows holding an unbroken dark run longer than a third of the picture. In a frame
  // 900 pixels wide the run must pass 300; a light pixel resets it, so the letters of a text line
  // do not add up. Two table rows give three lines: top, middle and bottom.
  int horizontal = 0;
  for (int y = 0; y < frame.height(); ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < frame.width(); ++x) {
      run = qGray(frame.pixel(x, y)) < 100 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest > frame.width() / 3) ++horizontal;
  }
  EXPECT_GE(horizontal, 3) << "the table's rows are not separated by lines";
  const std::unique_ptr<TFormVellumo> reader = SavedAndReadAgain("table.docx");
  auto& read = *static_cast<TdxPieceTable*>(reader->RichEdit().DocumentModel()->MainPieceTable());
  ASSERT_EQ(read.Tables()->Count(), 1);
  EXPECT_TRUE(allBorders(*read.Tables()->First())) << "the saved table lacks borders";
}

}  // namespace

// Header & Footer > Insert > Page Number in the footer of a document of several pages: each exported
// page ends with its own number (1, 2, ...).
TEST_F(TRibbonForWritingTest, APageNumberInTheFooterPrintsEachPagesNumber) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "poppler-utils is not installed";
  String text;
  // Fifty paragraphs are meant to spill onto a second page; the page count is asserted later,
  // since a single page could not tell a page number from a fixed "1".
  for (int i = 0; i < 50; ++i)
    text += u"Line " + platform::IntToStr(i + 1) + u" of a document of several pages.\r\n";
  Editor().InnerControl()->SetText(text);
  // The footer must be open for editing before the ribbon is refreshed and the header and footer
  // tab looked up, and the button then inserts at the footer's caret.
  Editor().InnerControl()->CreateCommand(TdxRichEditCommandId::EditPageFooter)->Execute();
  Refresh();
  TdxRibbonTab* tab = Form->Ribbon().FindTab(VellumoText(sVellumoContextHeaderFooter));
  ASSERT_NE(tab, nullptr);
  TdxRibbonGroup* fields = tab->FindGroup(VellumoText(sVellumoGroupHeaderFooterFields));
  ASSERT_NE(fields, nullptr);
  ASSERT_FALSE(fields->Items().empty());
  // The button is picked by position, so the page number has to stay first in its group.
  QToolButton* pageNumber = fields->Items().front();
  ASSERT_TRUE(pageNumber->isEnabled()) << pageNumber->text().toStdString();
  pageNumber->click();
  Settle();
  Editor().InnerControl()->CreateCommand(TdxRichEditCommandId::ClosePageHeaderFooter)->Execute();
  Refresh();
  const std::vector<uint8_t> pdf = Editor().ExportToPdf();
  const std::filesystem::path file = Scratch.filePath(QStringLiteral("numbers.pdf")).toStdString();
  {
    // The enclosing block destroys the QFile, which flushes and closes it before the PDF tools
    // open the same path.
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(pdf.data()), static_cast<qint64>(pdf.size()));
  }
  const int pages = pdftools::PageCount(file);
  ASSERT_GE(pages, 2);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::vector<std::string> words = pdftools::Words(pdftools::PageText(file, page));
    ASSERT_FALSE(words.empty());
    // The footer is the last text on a page, so the last word is the printed number: page 2 must
    // end in "2". A number frozen at insertion would fail on some page.
    EXPECT_EQ(words.back(), std::to_string(page));
  }
}
