#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardQt.h"

namespace {

platform::ClipboardBytes Bytes(const std::string& AText) {
  return platform::ClipboardBytes(AText.begin(), AText.end());
}

QGuiApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

}  // namespace

TEST(Clipboard, BracketReplacesTheContentTogetherAndPublishesAtTheLastClose) {
  platform::MemoryClipboard board;
  board.SetData("text/old", Bytes("old"));
  board.Open();
  board.Open();
  board.SetData("text/rtf", Bytes("{\\rtf1}"));
  board.SetText(u"\u043f\u0440\u0438");
  EXPECT_FALSE(board.HasFormat("text/old"));  // the first write inside the bracket emptied it
  board.Close();
  EXPECT_EQ(board.OpenCount(), 1);
  board.Close();
  EXPECT_EQ(board.Formats(), (std::vector<std::string>{"text/plain", "text/rtf"}));
  EXPECT_EQ(board.Data("text/rtf"), Bytes("{\\rtf1}"));
  EXPECT_EQ(board.Text(), u"\u043f\u0440\u0438");
  EXPECT_TRUE(board.Data("text/old").empty());
}

TEST(Clipboard, BracketWithoutWritesKeepsTheContentAndWriteOutsideReplacesIt) {
  platform::MemoryClipboard board;
  board.SetData("a", Bytes("1"));
  board.Open();
  board.Close();
  EXPECT_EQ(board.Data("a"), Bytes("1"));
  board.SetData("b", Bytes("2"));
  EXPECT_FALSE(board.HasFormat("a"));
  EXPECT_EQ(board.Data("b"), Bytes("2"));
  EXPECT_THROW(board.Close(), platform::InvalidOperationException);
}

TEST(Clipboard, SystemClipboardOffersTheFormatsThroughMimeData) {
  TestApplication();
  platform::Clipboard& board = platform::SystemClipboard();
  board.Open();
  board.SetData("text/rtf", Bytes("{\\rtf1 x}"));
  board.SetText(u"x \u00e9");
  board.Close();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->text(), QString::fromUtf8("x \xc3\xa9"));
  EXPECT_EQ(mime->data("text/rtf"), QByteArray("{\\rtf1 x}"));
  EXPECT_TRUE(board.HasFormat("text/rtf"));
  EXPECT_EQ(board.Text(), u"x \u00e9");
  EXPECT_FALSE(board.HasFormat("text/html"));
  EXPECT_TRUE(board.Data("text/html").empty());
}

TEST(Clipboard, MimeDataRoundTripsThroughTheToolkitObject) {
  std::map<std::string, platform::ClipboardBytes> content{{"application/x-a", Bytes(std::string("a\0b", 3))},
                                                          {"text/plain", Bytes("t")}};
  std::unique_ptr<QMimeData> mime = platform::ToMimeData(content);
  platform::QtMimeSource source(mime.get());
  for (const auto& [type, bytes] : content) EXPECT_EQ(source.Data(type), bytes) << type;
  EXPECT_EQ(source.Text(), u"t");
  platform::QtMimeSource none(nullptr);
  EXPECT_FALSE(none.HasFormat("text/plain"));
  EXPECT_TRUE(none.Formats().empty());
}

// A format offered lazily is made when it is first read, once, whichever clipboard serves it; the
// toolkit's MIME data lists it before anything is made, and a maker that fails gives the asking
// program nothing and is asked again at the next read.
TEST(Clipboard, LazyFormatsAreMadeAtTheirFirstReadOnly) {
  TestApplication();
  platform::MemoryClipboard memory;
  for (platform::Clipboard* board :
       {static_cast<platform::Clipboard*>(&memory), &platform::SystemClipboard()}) {
    SCOPED_TRACE(board == &memory ? "memory" : "system");
    int made = 0;
    bool fail = true;
    board->Open();
    board->SetData("text/eager", Bytes("now"));
    board->SetLazyData("text/plain", [&] {
      ++made;
      return Bytes("made");
    });
    board->SetLazyData("text/html", [&]() -> platform::ClipboardBytes {
      if (fail) throw platform::InvalidOperationException(u"too large");
      return Bytes("<p>");
    });
    board->Close();
    EXPECT_EQ(made, 0) << "made at the copy";
    EXPECT_TRUE(board->HasFormat("text/plain"));
    EXPECT_EQ(made, 0) << "made to tell the formats";
    EXPECT_EQ(board->Text(), u"made");
    EXPECT_EQ(board->Data("text/plain"), Bytes("made"));
    EXPECT_EQ(made, 1);
    if (board == &memory) {
      EXPECT_THROW(board->Data("text/html"), platform::InvalidOperationException);
    } else {
      const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
      ASSERT_NE(mime, nullptr);
      EXPECT_TRUE(mime->formats().contains(QStringLiteral("text/html")));
      EXPECT_TRUE(mime->data(QStringLiteral("text/html")).isEmpty());
    }
    fail = false;
    EXPECT_EQ(board->Data("text/html"), Bytes("<p>"));
    EXPECT_EQ(board->Data("text/eager"), Bytes("now"));
  }
}
