#include <gtest/gtest.h>

#include <vector>

#include "richedit/formats/rtf/RtfExporter.h"

namespace {

using A = TdxRichEditOptionsAction;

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
  group.SetListExportFormat(TdxRtfNumberingListExportFormat::PlainTextFormat);
  group.SetWrapContentInGroup(true);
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
