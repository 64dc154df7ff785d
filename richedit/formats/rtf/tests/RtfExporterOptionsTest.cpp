/*
 * Covers the RTF writer's options from two sides. The first tests subscribe to the option groups
 * and check which changes are announced, copied and reset. The last one passes the options to the
 * exporter, then checks both the RTF it produces and the model read back from it, since the list
 * format changes what the paragraph text contains.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/PlainText.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"

namespace {

using A = TdxRichEditOptionsAction;

// Appends the action set of each announcement to ASeen, so the vector's size counts announcements
// and its order is theirs. The handler keeps a reference, so the vector must still exist whenever
// the group announces a change.
void Listen(TdxRichEditNotificationOptions& AGroup, std::vector<TdxRichEditOptionsActions>& ASeen) {
  AGroup.Changed.Subscribe(
      [&ASeen](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
        ASeen.push_back(AArgs.Actions);
      });
}

}  // namespace

// The RTF writer's group: lists as RTF by default, each own property announced by the group,
// the compatibility group's by that group alone.
TEST(TdxRtfDocumentExporterOptions, ListFormatAndCompatibilityAnnounceInTheirOwnGroups) {
  TdxRtfDocumentExporterOptions group;
  EXPECT_EQ(group.ListExportFormat(), TdxRtfNumberingListExportFormat::RtfFormat);
  EXPECT_EQ(group.ExportFinalParagraphMark(), TdxExportFinalParagraphMark::Always);
  EXPECT_EQ(group.Compatibility().BackColorExportMode(), TdxRtfRunBackColorExportMode::Chcbpat);
  EXPECT_FALSE(group.Compatibility().DuplicateObjectAsMetafile());
  std::vector<TdxRichEditOptionsActions> outer;
  std::vector<TdxRichEditOptionsActions> inner;
  Listen(group, outer);
  Listen(group.Compatibility(), inner);

  group.SetListExportFormat(TdxRtfNumberingListExportFormat::PlainTextFormat);
  // Setting the value it already has announces nothing, so these three calls give two
  // announcements.
  group.SetListExportFormat(TdxRtfNumberingListExportFormat::PlainTextFormat);
  group.SetWrapContentInGroup(true);
  // Stops the test on a wrong count, because the next lines index both entries.
  ASSERT_EQ(outer.size(), 2u);
  EXPECT_EQ(outer[0], TdxRichEditOptionsActions{A::ListExportFormat});
  EXPECT_EQ(outer[1], TdxRichEditOptionsActions{A::WrapContentInGroup});

  group.Compatibility().SetBackColorExportMode(TdxRtfRunBackColorExportMode::Both);
  group.Compatibility().SetDuplicateObjectAsMetafile(true);
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[0], TdxRichEditOptionsActions{A::BackColorExportMode});
  EXPECT_EQ(inner[1], TdxRichEditOptionsActions{A::DuplicateObjectAsMetafile});
  EXPECT_EQ(outer.size(), 2u) << "the writer group does not announce its compatibility group";
}

// A copy takes the list format, the final mark, the wrap and the whole compatibility group; a
// reset brings all of them back, the compatibility group included.
TEST(TdxRtfDocumentExporterOptions, CopyAndResetReachTheCompatibilityGroup) {
  // Each value set here differs from its default, so a property the copy missed would show up in
  // the checks on the target.
  TdxRtfDocumentExporterOptions source;
  source.SetListExportFormat(TdxRtfNumberingListExportFormat::PlainTextFormat);
  source.SetExportFinalParagraphMark(TdxExportFinalParagraphMark::Never);
  source.Compatibility().SetBackColorExportMode(TdxRtfRunBackColorExportMode::Highlight);
  source.Compatibility().SetDuplicateObjectAsMetafile(true);

  TdxRtfDocumentExporterOptions target;
  std::vector<TdxRichEditOptionsActions> outer;
  Listen(target, outer);
  target.Assign(&source);
  ASSERT_EQ(outer.size(), 1u) << "a copy is one announcement";
  // Both changed properties arrive merged in one set. The compatibility values change in the same
  // copy but are absent from the set of the outer group.
  EXPECT_EQ(outer[0], (TdxRichEditOptionsActions{A::ListExportFormat, A::ExportFinalParagraphMark}));
  EXPECT_EQ(target.ListExportFormat(), TdxRtfNumberingListExportFormat::PlainTextFormat);
  EXPECT_EQ(target.ExportFinalParagraphMark(), TdxExportFinalParagraphMark::Never);
  EXPECT_EQ(target.Compatibility().BackColorExportMode(), TdxRtfRunBackColorExportMode::Highlight);
  EXPECT_TRUE(target.Compatibility().DuplicateObjectAsMetafile());

  target.Reset();
  EXPECT_EQ(target.ListExportFormat(), TdxRtfNumberingListExportFormat::RtfFormat);
  EXPECT_EQ(target.ExportFinalParagraphMark(), TdxExportFinalParagraphMark::Always);
  EXPECT_EQ(target.Compatibility().BackColorExportMode(), TdxRtfRunBackColorExportMode::Chcbpat);
  EXPECT_FALSE(target.Compatibility().DuplicateObjectAsMetafile());
}

// With lists as plain text the writer puts each paragraph's number into its text and writes no
// list: read back, the paragraphs hold their numbers as words and belong to no list. As RTF lists
// the paragraphs name their list and read back numbered, their text alone.
class RtfListExportFormatTest : public TdxRtfRoundTripTest {};

TEST_F(RtfListExportFormatTest, ListsAsPlainTextAreNumbersInTheText) {
  TdxDocumentModel model;
  SetDocumentPlainTextContent(model, u"one\r\nplain\r\ntwo\r\nsub");
  // Adds the default abstract lists to the model; the first of them is the template for the
  // numbering used below.
  TdxDefaultNumberingListHelper::InsertNumberingLists(&model, *model.UnitConverter(), 720);
  TdxAbstractNumberingList& simple = *model.AbstractNumberingLists()->GetItem(0);
  // Levels 0 and 1 are the ones used below. Their separator is set explicitly because it becomes
  // part of the text in the plain format, as in "1.\tone".
  for (int32_t level = 0; level < 2; ++level)
    dynamic_cast<TdxListLevel&>(*simple.OwnLevels().GetItem(level))
        .ListLevelProperties()
        ->SetSeparator(u'\t');
  // Paragraphs refer to a numbering list, not to an abstract one, so a list based on abstract list
  // 0 is added and its index taken from the end of the collection.
  model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
  const int32_t list = model.NumberingLists()->Count() - 1;
  // One pair of list index and level per paragraph, with -1 for no list. The loop below indexes
  // this array by paragraph, so it must have as many entries as the text has paragraphs.
  const std::pair<int32_t, int32_t> items[] = {{list, 0}, {-1, 0}, {list, 0}, {list, 1}};
  TdxSimpleParagraphCollection& paragraphs = *model.MainPieceTable()->Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    paragraphs.GetItem(i)->SetNumberingListIndexCore(items[i].first);
    paragraphs.GetItem(i)->SetListLevelIndexCore(items[i].second);
  }
  // Gives one string per paragraph and adds " [list]" when its list index is valid in that model.
  // This tells a number stored as text from real list membership.
  const auto paragraphTexts = [](TdxDocumentModel& AModel) {
    std::vector<std::string> result;
    TdxSimplePieceTable& main = *AModel.MainPieceTable();
    for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
      const TdxSimpleParagraph& paragraph = *main.Paragraphs()->GetItem(i);
      // A paragraph's length counts its mark, so one is taken off: "one" has length 4 and 3
      // characters are read.
      result.push_back(
          platform::ToUtf8(main.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1)) +
          (AModel.NumberingLists()->IsIndexValid(paragraph.NumberingListIndex()) ? " [list]" : ""));
    }
    return result;
  };
  struct TCase {
    TdxRtfNumberingListExportFormat Format;
    bool HasListTable;
    std::vector<std::string> ReadBack;
  };
  // The unnumbered paragraph does not restart the count, so "two" gets "2."; "sub" is the first
  // item on level 1 and gets "1." from that level's own counter.
  for (const TCase& c : {TCase{TdxRtfNumberingListExportFormat::RtfFormat,
                               true,
                               {"one [list]", "plain", "two [list]", "sub [list]"}},
                         TCase{TdxRtfNumberingListExportFormat::PlainTextFormat,
                               false,
                               {"1.\tone", "plain", "2.\ttwo", "1.\tsub"}}}) {
    SCOPED_TRACE(static_cast<int>(c.Format));
    TdxRtfDocumentExporterOptions options;
    options.SetListExportFormat(c.Format);
    const std::string rtf = TdxRtfExporter(&model, &options).ExportToBytes();
    EXPECT_EQ(rtf.find("\\listtable") != std::string::npos, c.HasListTable);
    // The digit in the pattern demands a real list reference, so a longer control word that merely
    // begins with the same letters does not count.
    EXPECT_EQ(std::regex_search(rtf, std::regex("\\\\ls[0-9]")), c.HasListTable);
    TdxDocumentModel copy;
    // Reading into a fresh model shows what the file alone carries, without the lists already
    // present in the source model.
    Load(copy, rtf);
    EXPECT_EQ(paragraphTexts(copy), c.ReadBack);
  }
}
