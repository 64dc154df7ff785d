// The report link keeps where the main text of each printed page starts: the page that holds a
// position of the text is found among the printed pages, as the preview opens at the caret's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/view/RichEditPrinter.h"

namespace {

class PrintedPagePositionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
};

TEST_F(PrintedPagePositionsTest, EachPositionOfTheTextIsOnThePrintedPageThatHoldsIt) {
  // Three pages: a short one, one that runs over onto the next, and the rest.
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard First page\\par\\page ";
  for (int i = 0; i < 70; ++i) rtf += "Line of the second page\\par ";
  rtf += "\\page Last\\par}";
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  ASSERT_TRUE(LoadDocument(model, stream, TdxRichEditDocumentFormat::Rtf));
  TdxRichEditDocumentReportLink link;
  EXPECT_EQ(link.PageIndexOfLogPosition(5), 0) << "no pages before a build";
  link.Build(model);
  ASSERT_EQ(link.PageInfos().size(), 4u);
  const auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const TdxParagraphCollection& paragraphs = *main.Paragraphs();
  // Each page break's character ends the page before it: the text of the next page starts after it.
  const int32_t second = paragraphs.GetItem(1)->LogPosition() + 1;
  const int32_t last = paragraphs.GetItem(paragraphs.Count() - 1)->LogPosition() + 1;
  struct TCase {
    int32_t Position;
    int32_t Page;
  };
  for (const TCase& c :
       {TCase{0, 0}, TCase{second - 1, 0}, TCase{second, 1}, TCase{second + 30, 1}, TCase{last - 2, 2},
        TCase{last, 3}, TCase{main.DocumentEndLogPosition(), 3}, TCase{-4, 0}, TCase{1 << 30, 3}}) {
    SCOPED_TRACE(c.Position);
    EXPECT_EQ(link.PageIndexOfLogPosition(c.Position), c.Page);
  }
}

}  // namespace
