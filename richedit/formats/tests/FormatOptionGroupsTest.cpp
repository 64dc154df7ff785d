#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "richedit/formats/ImportExportOptions.h"
#include "richedit/model/document/DocumentModel.h"

namespace {

using A = TdxRichEditOptionsAction;

// Every announcement a group makes, each as the set of actions it carried.
class TdxAnnouncements {
 public:
  explicit TdxAnnouncements(TdxRichEditNotificationOptions& AGroup) {
    AGroup.Changed.Subscribe(
        [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
          FSeen.push_back(AArgs.Actions);
        });
  }
  const std::vector<TdxRichEditOptionsActions>& Seen() const { return FSeen; }
  void Clear() { FSeen.clear(); }

 private:
  std::vector<TdxRichEditOptionsActions> FSeen;
};

}  // namespace

// A setter that changes its value announces its action once; the same value again announces
// nothing. The table holds one property of each kind per group, and the exceptions the groups
// name: the HTML writer's picture disposal announces FontUnit, its cell margin setter the margin.
TEST(TdxFormatOptionGroups, ASetterThatChangesItsValueAnnouncesItsActionOnce) {
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TdxRichEditNotificationOptions>()> Make;
    std::function<void(TdxRichEditNotificationOptions&)> Set;
    A Action;
  };
  const auto plainImporter = [] { return std::make_unique<TdxPlainTextDocumentImporterOptions>(); };
  const auto plainExporter = [] { return std::make_unique<TdxPlainTextDocumentExporterOptions>(); };
  const auto htmlImporter = [] { return std::make_unique<TdxHtmlDocumentImporterOptions>(); };
  const auto htmlExporter = [] { return std::make_unique<TdxHtmlDocumentExporterOptions>(); };
  const auto docImporter = [] { return std::make_unique<TdxDocDocumentImporterOptions>(); };
  const TCase cases[] = {
      {"plain-text reader encoding", plainImporter,
       [](auto& AGroup) { static_cast<TdxPlainTextDocumentImporterOptions&>(AGroup).SetEncoding(1251); },
       A::Encoding},
      {"plain-text reader detection", plainImporter,
       [](auto& AGroup) {
         static_cast<TdxPlainTextDocumentImporterOptions&>(AGroup).SetAutoDetectEncoding(false);
       },
       A::AutoDetectEncoding},
      {"plain-text writer final mark", plainExporter,
       [](auto& AGroup) {
         static_cast<TdxPlainTextDocumentExporterOptions&>(AGroup).SetExportFinalParagraphMark(
             TdxExportFinalParagraphMark::Always);
       },
       A::ExportFinalParagraphMark},
      {"plain-text writer field marker", plainExporter,
       [](auto& AGroup) {
         static_cast<TdxPlainTextDocumentExporterOptions&>(AGroup).SetFieldCodeStartMarker(u"{");
       },
       A::FieldCodeStartMarker},
      {"HTML reader cell spacing", htmlImporter,
       [](auto& AGroup) {
         static_cast<TdxHtmlDocumentImporterOptions&>(AGroup).SetDefaultTableCellSpacing(3);
       },
       A::DefaultTableCellSpacing},
      {"HTML reader cell margin", htmlImporter,
       [](auto& AGroup) {
         static_cast<TdxHtmlDocumentImporterOptions&>(AGroup).SetDefaultTableCellMarging(3);
       },
       A::DefaultTableCellMargin},
      {"HTML writer picture disposal", htmlExporter,
       [](auto& AGroup) {
         static_cast<TdxHtmlDocumentExporterOptions&>(AGroup).SetDisposeConvertedImagesImmediately(false);
       },
       A::FontUnit},
      {"HTML writer tab marker", htmlExporter,
       [](auto& AGroup) { static_cast<TdxHtmlDocumentExporterOptions&>(AGroup).SetTabMarker(u"    "); },
       A::TabMarker},
      {"DOC reader bookmarks", docImporter,
       [](auto& AGroup) {
         static_cast<TdxDocDocumentImporterOptions&>(AGroup).SetKeepBookmarksForRemovedRanges(false);
       },
       A::KeepBookmarksForRemovedRanges},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TdxRichEditNotificationOptions> group = c.Make();
    TdxAnnouncements seen(*group);
    c.Set(*group);
    ASSERT_EQ(seen.Seen().size(), 1u);
    EXPECT_EQ(seen.Seen()[0], TdxRichEditOptionsActions{c.Action});
    c.Set(*group);
    EXPECT_EQ(seen.Seen().size(), 1u) << "the same value again announces nothing";
  }
}

// The values the groups call written directly change silently.
TEST(TdxFormatOptionGroups, ValuesWrittenDirectlyAnnounceNothing) {
  TdxPlainTextDocumentExporterOptions plain;
  TdxHtmlDocumentImporterOptions htmlImporter;
  TdxHtmlDocumentExporterOptions htmlExporter;
  TdxAnnouncements plainSeen(plain);
  TdxAnnouncements htmlImporterSeen(htmlImporter);
  TdxAnnouncements htmlExporterSeen(htmlExporter);
  plain.SetEndNoteSeparator(u"***");
  plain.SetWriteEncodingPreamble(false);
  plain.SetTargetUri(u"/tmp/x.txt");
  htmlImporter.SetDefaultAsyncImageLoading(true);
  htmlImporter.SetSourceUri(u"/tmp/x.html");
  htmlExporter.SetScaleEmbeddedImages(true);
  EXPECT_TRUE(plainSeen.Seen().empty());
  EXPECT_TRUE(htmlImporterSeen.Seen().empty());
  EXPECT_TRUE(htmlExporterSeen.Seen().empty());
  EXPECT_EQ(plain.EndNoteSeparator(), u"***");
  EXPECT_TRUE(htmlExporter.ScaleEmbeddedImages());
}

// The plain-text reader's encoding: 1251 and back to 0 (the ANSI page) announces each change
// once; 0 again announces nothing.
TEST(TdxFormatOptionGroups, PlainTextReaderEncodingBackToTheAnsiPageIsOneChange) {
  TdxPlainTextDocumentImporterOptions group;
  group.SetEncoding(1251);
  TdxAnnouncements seen(group);
  group.SetEncoding(platform::text::CP_ACP);
  group.SetEncoding(platform::text::CP_ACP);
  ASSERT_EQ(seen.Seen().size(), 1u);
  EXPECT_EQ(seen.Seen()[0], TdxRichEditOptionsActions{A::Encoding});
  EXPECT_TRUE(group.IsDefaultEncoding());
}

// A change of a reader group's field-update flags is announced by the flags' group and by the
// reader group, with the same action.
TEST(TdxFormatOptionGroups, FieldUpdateFlagsAreAnnouncedByTheirGroupAndTheReaderGroup) {
  TdxDocDocumentImporterOptions group;
  TdxAnnouncements outer(group);
  TdxAnnouncements inner(group.UpdateField());
  group.UpdateField().SetDate(false);
  ASSERT_EQ(inner.Seen().size(), 1u);
  ASSERT_EQ(outer.Seen().size(), 1u);
  EXPECT_EQ(inner.Seen()[0], TdxRichEditOptionsActions{A::Date});
  EXPECT_EQ(outer.Seen()[0], TdxRichEditOptionsActions{A::Date});
  EXPECT_FALSE(group.UpdateField().GetNativeOptions().UpdateDateField());
}

// A copy between groups goes through the setters and is announced once, with every action
// whose value changed; a reset restores the defaults in place, announced once.
TEST(TdxFormatOptionGroups, CopyAndResetAreEachOneAnnouncementOfWhatChanged) {
  TdxHtmlDocumentExporterOptions source;
  source.SetEmbedImages(true);
  source.SetUseHtml5(true);
  source.SetEncoding(1251);
  source.SetFootNoteNamePrefix(u"fn");  // the prefixes stay the target's own
  TdxHtmlDocumentExporterOptions target;
  TdxAnnouncements seen(target);
  target.CopyFrom(source);
  ASSERT_EQ(seen.Seen().size(), 1u);
  EXPECT_EQ(seen.Seen()[0], (TdxRichEditOptionsActions{A::EmbedImages, A::UseHtml5, A::Encoding}));
  EXPECT_TRUE(target.EmbedImages());
  EXPECT_EQ(target.Encoding(), 1251);
  EXPECT_EQ(target.ActualFootNoteNamePrefix(), u"_ftn");

  seen.Clear();
  target.SetFootNoteNamePrefix(u"kept");
  seen.Clear();
  target.Reset();
  ASSERT_EQ(seen.Seen().size(), 1u);
  EXPECT_EQ(seen.Seen()[0], (TdxRichEditOptionsActions{A::EmbedImages, A::UseHtml5, A::Encoding}));
  EXPECT_FALSE(target.EmbedImages());
  EXPECT_EQ(target.Encoding(), platform::text::CP_UTF8);
  EXPECT_EQ(target.FootNoteNamePrefix(), u"kept") << "a reset leaves the note name prefixes alone";

  seen.Clear();
  target.Reset();
  EXPECT_TRUE(seen.Seen().empty()) << "a reset of a group at its defaults changes nothing";
}

// Assigning nothing resets a reader's group and leaves a writer's group as it is; assigning a
// group of another kind changes nothing.
TEST(TdxFormatOptionGroups, AssigningNothingResetsAReaderGroupOnly) {
  TdxHtmlDocumentImporterOptions reader;
  reader.SetIgnoreMetaCharset(true);
  reader.SetEncoding(1251);
  TdxPlainTextDocumentExporterOptions writer;
  writer.SetExportHiddenText(true);
  TdxAnnouncements readerSeen(reader);
  TdxAnnouncements writerSeen(writer);
  reader.Assign(nullptr);
  writer.Assign(nullptr);
  EXPECT_FALSE(reader.IgnoreMetaCharset());
  EXPECT_EQ(reader.Encoding(), platform::text::CP_UTF8);
  ASSERT_EQ(readerSeen.Seen().size(), 1u);
  EXPECT_EQ(readerSeen.Seen()[0], (TdxRichEditOptionsActions{A::IgnoreMetaCharset, A::Encoding}));
  EXPECT_TRUE(writer.ExportHiddenText());
  EXPECT_TRUE(writerSeen.Seen().empty());

  TdxUpdateFieldOptions other;
  writer.Assign(&other);
  EXPECT_TRUE(writer.ExportHiddenText());
  TdxPlainTextDocumentExporterOptions source;
  writer.Assign(&source);
  EXPECT_FALSE(writer.ExportHiddenText()) << "a writer group of its own class is copied";
}

// A DOC writer's compatibility group announces its own change; resetting the writer group resets
// it too.
TEST(TdxFormatOptionGroups, TheDocWriterResetsItsCompatibilityGroup) {
  TdxDocDocumentExporterOptions group;
  TdxAnnouncements outer(group);
  TdxAnnouncements inner(group.Compatibility());
  group.Compatibility().SetAllowNonLinkedListDefinitions(true);
  ASSERT_EQ(inner.Seen().size(), 1u);
  EXPECT_EQ(inner.Seen()[0], TdxRichEditOptionsActions{A::AllowNonLinkedListDefinitions});
  EXPECT_TRUE(outer.Seen().empty()) << "the writer group does not listen to its compatibility group";
  group.Reset();
  EXPECT_FALSE(group.Compatibility().AllowNonLinkedListDefinitions());
}
