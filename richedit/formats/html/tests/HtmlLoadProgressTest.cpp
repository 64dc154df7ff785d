// The progress a long HTML load shows: the host's progress service is told the load's percent as
// it grows through the trial read and the real one, from one "Loading..." to its end, for a page
// of one long paragraph as for a page of many.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/ProgressIndication.h"
#include "richedit/model/document/ServiceManager.h"

namespace {

// What a host shows: each call as it comes.
class TRecordedProgress : public IdxProgressIndicationService {
 public:
  void Begin(const String& ADisplayName, int32_t AMinProgress, int32_t ACurrentProgress,
             int32_t AMaxProgress) override {
    ++Begins;
    Name = ADisplayName;
    Min = AMinProgress;
    Max = AMaxProgress;
    Shown.push_back(ACurrentProgress);
  }
  void SetProgress(int32_t ACurrentProgress) override { Shown.push_back(ACurrentProgress); }
  void End() override { ++Ends; }

  int32_t Begins = 0, Ends = 0, Min = -1, Max = -1;
  String Name;
  std::vector<int32_t> Shown;
};

std::string LongParagraph(size_t AWords) {
  std::string page = "<html><body><p>";
  for (size_t i = 0; i < AWords; ++i) page += i % 2 == 0 ? "word " : "text ";
  return page + "</p></body></html>";
}

std::string ManyParagraphs(size_t AParagraphs) {
  std::string page = "<html><body>";
  for (size_t i = 0; i < AParagraphs; ++i)
    page += "<p>Paragraph <b>" + std::to_string(i) + "</b> of the page.</p>";
  return page + "</body></html>";
}

class HtmlLoadProgressTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeHtmlFormat();
  }
  void TearDown() override {
    FinalizeHtmlFormat();
    FinalizeDocumentFormats();
  }
};

// The load's own clock runs 0.6 s a reading, so that the load is long at once and
// every change of the percent is shown: the figures grow from the start to 100, through both reads.
TEST_P(HtmlLoadProgressTest, TheHostIsToldTheGrowingPercentOfALongLoad) {
  const bool trial = GetParam();
  struct TPage {
    std::string Html;
    bool ManyElements;  // the making of the document is told on the way too
  };
  for (const TPage& page : {TPage{LongParagraph(100000), false}, TPage{ManyParagraphs(5000), true}}) {
    SCOPED_TRACE(page.Html.substr(0, 40) + (trial ? " with a trial read" : " without a trial read"));
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    // A document that goes when its load fails needs no trial read.
    SetDiscardedOnFailedLoad(model, !trial);
    auto progress = std::make_shared<TRecordedProgress>();
    model.ServiceManager()->AddService<IdxProgressIndicationService>(progress);
    TdxHtmlDocumentImporterOptions options;
    TdxHtmlImporter importer(&model, &options);
    double now = 0;
    importer.ProgressIndication()->SetClock([&now] { return now += 0.6 / 86400; });
    platform::MemoryStream stream(std::vector<uint8_t>(page.Html.begin(), page.Html.end()));
    importer.Import(&stream);

    EXPECT_EQ(progress->Begins, 1);
    EXPECT_EQ(progress->Ends, 1);
    EXPECT_EQ(platform::ToUtf8(progress->Name), "Loading...");
    EXPECT_EQ(progress->Min, 0);
    EXPECT_EQ(progress->Max, 100);
    ASSERT_FALSE(progress->Shown.empty());
    EXPECT_LE(progress->Shown.front(), 30) << "the display started late";
    EXPECT_EQ(progress->Shown.back(), 100);
    for (size_t i = 1; i < progress->Shown.size(); ++i)
      EXPECT_LE(progress->Shown[i - 1], progress->Shown[i]) << "the progress went back at " << i;
    // Told on the way, not only at the start and the end: through the reading of the page (one
    // long paragraph is one element, read in steps), and, for a page of many elements, through the
    // making of the document too.
    std::vector<int32_t> between;
    for (const int32_t shown : progress->Shown)
      if (shown > progress->Shown.front() && shown < 100) between.push_back(shown);
    EXPECT_GE(between.size(), 3u);
    const bool lateSteps =
        std::any_of(between.begin(), between.end(), [](int32_t AShown) { return AShown > 75; });
    EXPECT_EQ(lateSteps, page.ManyElements);
    EXPECT_GT(model.MainPieceTable()->DocumentEndLogPosition(), 100000);
  }
}

INSTANTIATE_TEST_SUITE_P(TrialRead, HtmlLoadProgressTest, ::testing::Bool());

}  // namespace
