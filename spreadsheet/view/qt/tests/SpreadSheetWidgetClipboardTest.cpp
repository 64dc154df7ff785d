#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

// The widget's clipboard keys reach the toolkit's clipboard both ways.
class TSpreadSheetWidgetClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Widget = std::make_unique<TdxSpreadSheetWidget>(Book);
    Widget->resize(640, 400);
    Widget->show();
  }
  void TearDown() override { Widget.reset(); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  void Press(int AKey, Qt::KeyboardModifiers AModifiers) {
    QKeyEvent event(QEvent::KeyPress, AKey, AModifiers);
    QApplication::sendEvent(Widget.get(), &event);
  }

  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetWidget> Widget;
};

TEST_F(TSpreadSheetWidgetClipboardTest, CopyAndPasteThroughTheToolkitClipboard) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1);
  Sheet().CreateCell(0, 1)->SetAsFloat(2);
  Sheet().CreateCell(1, 0)->SetAsFloat(3);
  Sheet().CreateCell(1, 1)->SetAsFloat(4);
  Sheet().Selection().Add(cxRect(0, 0, 1, 1), false);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), u"1\t2\r\n3\t4");

  // Text of another program lands at the focused cell.
  QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\r\nz"));
  Sheet().Selection().Clear();
  Sheet().Selection().Add(cxRect(2, 4, 2, 4), false);
  Press(Qt::Key_V, Qt::ControlModifier);
  ASSERT_NE(Sheet().GetCell(4, 2), nullptr);
  EXPECT_EQ(Sheet().GetCell(4, 2)->AsString(), u"x");
  EXPECT_EQ(Sheet().GetCell(4, 3)->AsString(), u"y");
  EXPECT_EQ(Sheet().GetCell(5, 2)->AsString(), u"z");
}

TEST_F(TSpreadSheetWidgetClipboardTest, AnotherProgramsCopyEndsTheCopiedAreasFrame) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1);
  Sheet().Selection().Add(cxRect(0, 0, 1, 1), false);
  Press(Qt::Key_C, Qt::ControlModifier);
  ASSERT_FALSE(Book.ClipboardArea().IsEmpty());
  EXPECT_EQ(Book.ClipboardArea().Area(), cxRect(0, 0, 1, 1));
  QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Book.ClipboardArea().IsEmpty());
}

}  // namespace

namespace {

TEST_F(TSpreadSheetWidgetClipboardTest, CtrlDFillsTheSelectionDown) {
  Sheet().CreateCell(0, 0)->SetAsFloat(8);
  Sheet().Selection().Add(cxRect(0, 0, 0, 2), false);
  std::vector<String> errors;
  Widget->OnError = [&](const String& AMessage) { errors.push_back(AMessage); };
  Press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : platform::ToUtf8(errors[0]));
  ASSERT_NE(Sheet().GetCell(2, 0), nullptr);
  EXPECT_DOUBLE_EQ(Sheet().GetCell(2, 0)->AsFloat(), 8);
}

}  // namespace
