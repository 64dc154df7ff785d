#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <memory>

#include "platform/graphics/Font.h"
#include "platform/ui/Clipboard.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/view/CopySelectionManager.h"

namespace {

// The copy through the window system's clipboard, as the programs make it (offscreen here), with
// the formats they register: what a copy offers does not hang on the tests run before.
class TdxSystemClipboardCopyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeHtmlFormat();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
  void SetUp() override { TdxDataObjectFormats::SetClipboard(&platform::SystemClipboard()); }
  void TearDown() override { TdxDataObjectFormats::SetClipboard(nullptr); }
};

TEST_F(TdxSystemClipboardCopyTest, PlainTextOffersRtfAndUtf8Text) {
  TdxDocumentModel model;
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  main.InsertPlainText(0, u"Привет, мир");
  TdxCopySelectionManager manager(nullptr);
  manager.CopyDocumentRange(&main, {{0, 11}});
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  QStringList formats = data->formats();
  formats.sort();
  EXPECT_EQ(formats, (QStringList{u"text/html"_qs, u"text/plain"_qs, u"text/rtf"_qs}));
  const QByteArray text = data->data(u"text/plain"_qs);
  EXPECT_EQ(text, QByteArray("Привет, мир"));
  EXPECT_FALSE(text.contains('\0'));
  EXPECT_TRUE(data->data(u"text/rtf"_qs).startsWith("{\\rtf1"));

  // An empty selection leaves what is there.
  manager.CopyDocumentRange(&main, {{3, 0}});
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(u"text/plain"_qs), QByteArray("Привет, мир"));
}

}  // namespace
