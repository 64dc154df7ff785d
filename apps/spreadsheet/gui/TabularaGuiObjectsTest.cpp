// Floating objects, hyperlinks and comments end to end: a hyperlink typed into the dialog of the
// Insert tab, a picture dragged with the mouse, a picture turned with the keys, a comment written
// through the Review tab, a text box fitted to its text through its format dialog.
#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/qt/ContainerCustomizationDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"

namespace tabulara_gui {
namespace {

std::vector<uint8_t> PngOf(int AWidth, int AHeight, QRgb AColour) {
  QImage image(AWidth, AHeight, QImage::Format_ARGB32);
  image.fill(AColour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

// A red picture at a place of the sheet, anchored to nothing: ASize is its size, AImage the
// picture's own size in pixels.
void AddRedPicture(TdxSpreadSheetTableView& ASheet, const TPoint& AAt, const TPoint& ASize,
                   const QSize& AImage) {
  auto* picture = ASheet.Containers().Add<TdxSpreadSheetPictureContainer>();
  picture->BeginChanging();
  picture->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
  picture->AnchorPoint1().SetOffset(AAt);
  picture->AnchorPoint2().SetOffset(ASize);  // an absolute anchor's second point is its size
  picture->Picture().SetImage(PngOf(AImage.width(), AImage.height(), qRgb(200, 30, 30)));
  picture->EndChanging();
}

TEST_F(TTabularaGuiTest, AHyperlinkTypedIntoTheInsertTabsDialogIsSavedWithItsPrefix) {
  const QString file = WriteBook(QStringLiteral("links.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Links");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString insertTab = QStringLiteral("Вставка");
  TFormTabulara& layout = LayoutOf(window, file, 2);
  const QPoint tab = RibbonTabCentre(layout, insertTab);
  const QPoint link = RibbonItemCentre(layout, insertTab, QStringLiteral("Ссылки"),
                                       CaptionOf<TdxSpreadSheetShowHyperlinkEditor>(layout));
  const QRect b2 = CellRect(layout, 1, 1);
  const QImage opened = Shot(window);

  // B2, then Insert > Hyperlink: the address box has the focus; "www.example.com" and Enter.
  Key(window.Id, {QStringLiteral("Right"), QStringLiteral("Down")});
  Click(window, tab);
  Click(window, link);
  const QString dialog = OtherWindow(window.Id);
  ASSERT_FALSE(dialog.isEmpty()) << "no hyperlink dialog appeared";
  Focus(dialog);
  WaitForSettledScreen();
  Type(dialog, QStringLiteral("www.example.com"));
  Key({QStringLiteral("Return")});
  WaitForSettledScreen();
  const QImage linked = Shot(window);
  SaveShot(linked, QStringLiteral("tabulara-hyperlink.png"));
  // The display text stands in B2, drawn as a link.
  EXPECT_GT(ChangedPixels(opened, linked, b2.adjusted(2, 2, -2, -2)), 20) << "B2 shows no link text";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    TdxSpreadSheetHyperlink* found = nullptr;
    for (TdxSpreadSheetHyperlink* item : sheet.Hyperlinks())
      if (item->Contains(1, 1)) found = item;
    TdxSpreadSheetCell* cell = sheet.GetCell(1, 1);
    return found != nullptr && found->Value() == u"http://www.example.com" && cell != nullptr &&
           cell->AsString() == u"www.example.com";
  })) << "the file has no link to http://www.example.com shown as www.example.com in B2";
}

TEST_F(TTabularaGuiTest, APictureDraggedWithTheMouseIsSavedWhereItWasDropped) {
  const QString file = WriteBook(QStringLiteral("picture.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.CreateCell(0, 0)->SetAsString(u"Picture");
    AddRedPicture(sheet, {100, 80}, {220, 160}, QSize(120, 80));
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetTableView& sheet = *layout.SpreadSheet().ActiveSheetAsTable();
  ASSERT_EQ(sheet.Containers().Count(), 1);
  const TRect before = sheet.Containers().Items(0)->Calculator().CalculateBounds();
  // Where the picture is on the screen.
  const QRect shown = SheetRectInWindow(layout, before);
  const QImage opened = Shot(window);
  const auto red = [](QRgb APixel) {
    return qRed(APixel) > 160 && qGreen(APixel) < 90 && qBlue(APixel) < 90;
  };
  ASSERT_GT(CountPixels(opened, shown, red), shown.width() * shown.height() / 2)
      << "the picture is not where expected";

  // Pressed inside it, dragged 96 pixels right and 40 down.
  Drag(window, shown.center(), shown.center() + QPoint(96, 40));
  const QImage dropped = Shot(window);
  SaveShot(dropped, QStringLiteral("tabulara-picture-dropped.png"));
  const QRect moved = shown.translated(96, 40);
  EXPECT_GT(CountPixels(dropped, moved.adjusted(8, 8, -8, -8), red),
            (moved.width() - 16) * (moved.height() - 16) * 9 / 10)
      << "the picture is not drawn where it was dropped";
  EXPECT_LT(CountPixels(dropped, QRect(shown.topLeft(), QSize(90, 36)), red), 40)
      << "the picture is still drawn where it was";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  TRect saved{};
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetContainers& objects = ABook.ActiveSheetAsTable()->Containers();
    if (objects.Count() != 1) return false;
    saved = objects.Items(0)->Calculator().CalculateBounds();
    return saved.Left != before.Left;
  })) << "the file keeps the picture where it was";
  EXPECT_EQ(saved.Left, before.Left + 96);
  EXPECT_EQ(saved.Top, before.Top + 40);
  EXPECT_EQ(saved.Width(), before.Width());
  EXPECT_EQ(saved.Height(), before.Height());
}

TEST_F(TTabularaGuiTest, APictureTurnedWithAltRightIsDrawnAndSavedTurned) {
  const QString file = WriteBook(QStringLiteral("turned.xlsx"), [](TdxSpreadSheet& ABook) {
    AddRedPicture(*ABook.ActiveSheetAsTable(), {150, 120}, {200, 60}, QSize(200, 60));
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetTableView& sheet = *layout.SpreadSheet().ActiveSheetAsTable();
  ASSERT_EQ(sheet.Containers().Count(), 1);
  const QRect shown = SheetRectInWindow(layout, sheet.Containers().Items(0)->Calculator().CalculateBounds());
  const auto red = [](QRgb APixel) {
    return qRed(APixel) > 160 && qGreen(APixel) < 90 && qBlue(APixel) < 90;
  };
  // Above and below the flat picture's middle: empty until the picture turns across them.
  const QRect above(shown.center() + QPoint(-6, -shown.width() / 3), QSize(12, 12));
  const QRect below(shown.center() + QPoint(-6, shown.width() / 3 - 12), QSize(12, 12));

  // A click selects the picture; three Alt+Right turn it 15 degrees each.
  Click(window, shown.center());
  WaitForSettledScreen();
  const QImage flat = Shot(window);
  ASSERT_EQ(CountPixels(flat, above, red) + CountPixels(flat, below, red), 0)
      << "the picture is not where expected";
  Key(window.Id, {QStringLiteral("alt+Right"), QStringLiteral("alt+Right"), QStringLiteral("alt+Right")});
  const QImage turned = Shot(window);
  SaveShot(turned, QStringLiteral("tabulara-picture-turned.png"));
  // Turned clockwise by 45 degrees, its right end goes down and its left end up: it now crosses
  // the right half below and the left half above the middle.
  const QRect upperLeft(shown.center() + QPoint(-shown.width() / 4 - 6, -shown.width() / 4 - 6),
                        QSize(12, 12));
  const QRect lowerRight(shown.center() + QPoint(shown.width() / 4 - 6, shown.width() / 4 - 6),
                         QSize(12, 12));
  EXPECT_GT(CountPixels(turned, upperLeft, red), 100) << "no picture above its middle on the left";
  EXPECT_GT(CountPixels(turned, lowerRight, red), 100) << "no picture below its middle on the right";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  double angle = -1;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetContainers& objects = ABook.ActiveSheetAsTable()->Containers();
    if (objects.Count() != 1) return false;
    angle = objects.Items(0)->Transform().RotationAngle();
    return angle != 0;
  })) << "the file keeps the picture unturned";
  EXPECT_DOUBLE_EQ(angle, 45);
}

TEST_F(TTabularaGuiTest, ACommentWrittenThroughTheReviewTabIsSavedOnItsCell) {
  const QString file = WriteBook(QStringLiteral("comments.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Total");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString reviewTab = QStringLiteral("Рецензирование");
  TFormTabulara& layout = LayoutOf(window, file, 6);
  const QPoint tab = RibbonTabCentre(layout, reviewTab);
  const QPoint newComment = RibbonItemCentre(layout, reviewTab, QStringLiteral("Комментарии"),
                                             CaptionOf<TdxSpreadSheetNewComment>(layout));
  const QRect a1 = CellRect(layout, 0, 0);
  const QImage opened = Shot(window);

  Click(window, tab);
  ASSERT_TRUE(ClickAndWaitForWindow(window, newComment)) << "no comment note appeared";
  WaitForSettledScreen();
  // The note holds the keyboard with the caret after its author's line; Ctrl+Enter keeps it.
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                            QStringLiteral("Check the sums")}));
  Key({QStringLiteral("ctrl+Return")});
  WaitForSettledScreen();
  const QImage commented = Shot(window);
  SaveShot(commented, QStringLiteral("tabulara-comment.png"));
  // The comment mark: a red triangle in A1's top-right corner.
  const QRect corner(a1.right() - 6, a1.top(), 6, 6);
  const auto red = [](QRgb APixel) {
    return qRed(APixel) > 160 && qGreen(APixel) < 90 && qBlue(APixel) < 90;
  };
  EXPECT_EQ(CountPixels(opened, corner, red), 0);
  EXPECT_GE(CountPixels(commented, corner, red), 4) << "A1 shows no comment mark";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetCommentContainer* comment =
        ABook.ActiveSheetAsTable()->Containers().FindCommentContainer(0, 0);
    // A new comment's text starts with its author's name.
    const String text = comment != nullptr ? comment->Text() : String();
    return text.size() > 14 && text.ends_with(u"\nCheck the sums") && !comment->Author().empty() &&
           text.starts_with(comment->Author());
  })) << "the file has no comment of its author's ending in \"Check the sums\" on A1";
}

// A double click on a text box opens its format dialog on the Text page; "fit to text" and OK
// widen the box to its one line of text on the screen and in the file.
TEST_F(TTabularaGuiTest, ATextBoxFittedToItsTextInItsDialogGrowsToItsLine) {
  const QString file = WriteBook(QStringLiteral("textbox.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    auto* box = sheet.Containers().Add<TdxSpreadSheetTextBoxContainer>();
    box->BeginChanging();
    box->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
    box->AnchorPoint1().SetOffset({100, 80});
    box->AnchorPoint2().SetOffset({180, 140});
    box->Shape().Brush().SetColor(0xFFFFFFFFu);
    box->Shape().Pen().Brush().SetColor(0xFF2040E0u);
    box->Shape().Pen().SetWidth(2);
    box->TextBox().SetTextAsString(u"A line of text far longer than the box is wide");
    box->EndChanging();
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetTableView& sheet = *layout.SpreadSheet().ActiveSheetAsTable();
  ASSERT_EQ(sheet.Containers().Count(), 1);
  TdxSpreadSheetContainer& container = *sheet.Containers().Items(0);
  const TRect before = container.Calculator().CalculateBounds();
  const QRect shown = SheetRectInWindow(layout, before);
  // Where the dialog's check box is, on the page after the Text page: the same dialog made here
  // for the same box.
  QPoint fit(-1, -1);
  QSize size;
  {
    TdxSpreadSheetContainerCustomizationDialogForm form(container, &layout);
    form.SelectPage(-1);
    form.show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    size = form.size();
    ASSERT_EQ(form.ActivePage(), TdxSpreadSheetContainerCustomizationDialogForm::pgText);
    form.SelectPage(TdxSpreadSheetContainerCustomizationDialogForm::pgTextBox);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(form.cbTextBoxAutoSize().isVisible());
    fit = form.cbTextBoxAutoSize().mapTo(&form, QPoint(8, form.cbTextBoxAutoSize().height() / 2));
    form.hide();
  }
  const auto blue = [](QRgb APixel) {
    return qBlue(APixel) > 170 && qRed(APixel) < 110 && qGreen(APixel) < 140;
  };
  // Right of the box as it is: no outline there yet.
  const QRect beyond(shown.right() + 20, shown.top() - 2, 60, shown.height() + 4);
  const QImage opened = Shot(window);
  ASSERT_GT(CountPixels(opened, shown.adjusted(-2, -2, 2, 2), blue), shown.width())
      << "the box is not where expected";
  EXPECT_EQ(CountPixels(opened, beyond, blue), 0);

  MoveTo(window, shown.center());
  WaitForSettledScreen();
  const QStringList windows = VisibleWindows();
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                            QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
  ASSERT_TRUE(WaitForWindowBeyond(windows)) << "no dialog opened";
  const QString dialog = OtherWindow(window.Id);
  ASSERT_FALSE(dialog.isEmpty());
  const QRect at = SettledGeometry(dialog, size);
  ASSERT_EQ(at.size(), size) << "the dialog is not laid out as the one made here";
  // The text has the focus; Ctrl+Tab shows the next page, the one of the box's text settings.
  Key(dialog, {QStringLiteral("ctrl+Tab")});
  WaitForSettledScreen();
  ClickOnScreen(at.topLeft() + fit);
  WaitForSettledScreen();
  Key({QStringLiteral("Return")});  // the check box has the focus: OK
  WaitForSettledScreen();
  const QImage fitted = Shot(window);
  SaveShot(fitted, QStringLiteral("tabulara-text-box-fitted.png"));
  EXPECT_GT(CountPixels(fitted, beyond, blue), 20) << "the box does not reach past where it ended";
  // The pointer moving on afterwards drags nothing: the double click left no drag behind.
  MoveTo(window, shown.center() + QPoint(60, 120));
  WaitForSettledScreen();
  MoveTo(window, shown.center() + QPoint(120, 200));
  WaitForSettledScreen();

  Key(window.Id, {QStringLiteral("ctrl+s")});
  TRect saved{};
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetContainers& objects = ABook.ActiveSheetAsTable()->Containers();
    auto* box =
        objects.Count() == 1 ? dynamic_cast<TdxSpreadSheetTextBoxContainer*>(objects.Items(0)) : nullptr;
    if (box == nullptr || !box->TextBox().AutoSize()) return false;
    saved = box->Calculator().CalculateBounds();
    return true;
  })) << "the file has no text box that fits its text";
  EXPECT_GT(saved.Width(), before.Width() + 60);
  EXPECT_EQ(saved.Left, before.Left);
  EXPECT_EQ(saved.Top, before.Top);
  EXPECT_LT(saved.Height(), before.Height());
}

}  // namespace
}  // namespace tabulara_gui
