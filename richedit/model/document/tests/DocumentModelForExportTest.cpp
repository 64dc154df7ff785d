/*
 * Checks what a document model hands to its copy for export, by building a source, calling
 * CreateDocumentModelForExport and comparing the two models. Two recording services, registered on
 * the source, note when the copy is announced and when it gets and loses a layout service, so the
 * order of the steps can be tested as well as the result. The tests also read the source
 * afterwards, since making a copy must leave its text, history, selection and options alone. Field
 * result models, the variable event router, the printing options and the reset of a temporary
 * layout are tested beside it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "richedit/model/document/DocumentLayoutService.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelForExport.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// The end of the range is exclusive, so the extra 1 takes in the closing paragraph mark. An empty
// document therefore gives "\r", and "pages" gives "pages\r".
String ExportAllText(TdxDocumentModel& AModel) {
  TdxPieceTable& main = MainOf(AModel);
  return main.GetPlainText(0, main.DocumentEndLogPosition() + 1);
}

// Holds plain pointers, used to compare identity; it owns neither model.
class TdxRecordingExportService : public IdxDocumentModelForExportService {
 public:
  void DocumentModelForExportCreated(TdxDocumentModel& ASource, TdxDocumentModel& AExportModel) override {
    Source = &ASource;
    Target = &AExportModel;
    // Read during the call, so the text shows what the copy held when it was announced, not what
    // it held later.
    TargetText = ExportAllText(AExportModel);
  }
  TdxDocumentModel* Source = nullptr;
  TdxDocumentModel* Target = nullptr;
  String TargetText;
};

}  // namespace

TEST(TdxDocumentModelForExport, CopiesTheWholeDocumentAndLeavesTheSourceAsItWas) {
  TdxDocumentModel source;
  TdxPieceTable& main = MainOf(source);
  main.InsertPlainText(0, u"first\rsecond");
  // "first" and its paragraph mark take positions 0 to 5, so 6 is the first letter of "second".
  // The bookmark in the copy must start at the same place.
  main.CreateBookmark(6, 3, u"mark");
  source.DefaultCharacterProperties()->SetDoubleFontSize(30);
  source.Variables()->Add(u"V", platform::Variant(String(u"value")));
  source.SetDifferentOddAndEvenPages(true);
  source.FieldOptions()->SetHighlightMode(TdxFieldsHighlightMode::Always);
  source.ExtendedDocumentProperties()->SetPages(7);
  source.Selection()->SetStart(2);
  // Both values are read after all the edits above, so any later difference can come only from
  // making the copy or registering the service.
  const int32_t historyCount = source.History()->Count();
  const bool modified = source.Modified();
  auto service = std::make_shared<TdxRecordingExportService>();
  source.AddService<IdxDocumentModelForExportService>(service);

  bool initializedEmpty = false;
  // The callback gets the new model before any content is copied: its text is a lone paragraph
  // mark and its history is off. The flag starts as false, so a callback that is never called
  // fails the test too.
  std::unique_ptr<TdxDocumentModel> copy = source.CreateDocumentModelForExport([&](TdxDocumentModel& AModel) {
    initializedEmpty = ExportAllText(AModel) == u"\r" && AModel.History()->IsHistoryDisabled();
  });

  EXPECT_TRUE(initializedEmpty);
  EXPECT_EQ(ExportAllText(*copy), u"first\rsecond\r");
  // Stops the test here if the bookmark is missing, because the next line reads item 0.
  ASSERT_EQ(MainOf(*copy).Bookmarks()->Count(), 1);
  EXPECT_EQ(MainOf(*copy).Bookmarks()->GetItem(0)->Start(), 6);
  EXPECT_EQ(copy->DefaultCharacterProperties()->DoubleFontSize(), 30);
  EXPECT_EQ(copy->Variables()->GetItem(u"V").AsString(), u"value");
  EXPECT_TRUE(copy->DifferentOddAndEvenPages());
  EXPECT_EQ(copy->FieldOptions()->HighlightMode(), TdxFieldsHighlightMode::Always);
  EXPECT_EQ(copy->ExtendedDocumentProperties()->Pages(), 7);  // the page count the layout found
  EXPECT_TRUE(copy->ModelForExport());
  EXPECT_EQ(copy->LayoutUnit(), TdxDocumentLayoutUnit::Document);
  // The copy's history is empty and on again; the source's is untouched.
  EXPECT_FALSE(copy->History()->IsHistoryDisabled());
  EXPECT_EQ(copy->History()->Count(), 0);
  EXPECT_FALSE(copy->History()->CanUndo());
  EXPECT_EQ(source.History()->Count(), historyCount);
  EXPECT_EQ(source.Modified(), modified);
  EXPECT_EQ(source.Selection()->Start(), 2);
  EXPECT_EQ(ExportAllText(source), u"first\rsecond\r");
  // The layers above hear of the finished copy.
  EXPECT_EQ(service->Source, &source);
  EXPECT_EQ(service->Target, copy.get());
  EXPECT_EQ(service->TargetText, u"first\rsecond\r");
}

// What the printed copy of a header or footer is made of: each paragraph's text, alignment and own
// tab stops.
std::string DescribeExportPart(const TdxContentTypeBase* APart) {
  // This answer has no ";", while a part with paragraphs has one after each of them; a caller can
  // tell the two apart by that.
  if (APart == nullptr) return "none";
  auto& table = *static_cast<TdxPieceTable*>(APart->PieceTable());
  std::string result;
  for (int32_t i = 0; i < table.Paragraphs()->Count(); ++i) {
    TdxParagraph& paragraph = *table.Paragraphs()->GetItem(i);
    const int32_t start = paragraph.LogPosition();
    // Length counts the paragraph mark, and the 1 taken off leaves it out. "left line" at position
    // 0 has length 10, so positions 0 to 8 are read; an empty paragraph has length 1 and gives an
    // empty text.
    result += platform::ToUtf8(table.GetPlainText(start, start + paragraph.Length() - 1)) + "/" +
              std::to_string(static_cast<int>(paragraph.Alignment())) + "/" +
              std::to_string(paragraph.GetOwnTabs()->Count()) + ";";
  }
  return result;
}

TEST(TdxDocumentModelForExport, HeadersAndFootersKeepTheFormattingOfEveryParagraph) {
  using T = TdxRichEditHeaderFooterType;
  using A = TdxRichEditParagraphAlignment;
  TdxDocumentModel source;
  MainOf(source).InsertPlainText(0, u"body");
  TdxSection& section = *source.GetSection(0);
  // Each part's last paragraph is the one a copy pours into the part's own empty paragraph.
  struct TPart {
    bool Header;
    T Type;
    // Text and alignment of each paragraph in order. An empty text stands for a paragraph that has
    // nothing but its mark, and the table has one as a sole paragraph and one as a last paragraph.
    std::vector<std::pair<String, A>> Paragraphs;
  };
  const TPart parts[] = {
      {true, T::Odd, {{u"Report", A::Right}}},
      {true, T::First, {{u"", A::Center}}},
      {false, T::Odd, {{u"left line", A::Left}, {u"Page 1 of 2", A::Center}}},
      {false, T::Even, {{u"wide", A::Justify}, {u"", A::Right}}},
  };
  for (const TPart& part : parts) {
    // Headers and footers are different types, so one branch is cast to the shared base to give
    // the conditional a single reference type.
    TdxSectionHeadersFootersBase& container =
        part.Header ? static_cast<TdxSectionHeadersFootersBase&>(*section.Headers()) : *section.Footers();
    container.Add(part.Type);
    auto& table = *static_cast<TdxPieceTable*>(container.GetObjectCore(part.Type)->PieceTable());
    for (size_t i = 0; i < part.Paragraphs.size(); ++i) {
      // A new part already has one empty paragraph, which takes the first entry. Only later
      // entries need a new one: the odd footer with two entries gets a single InsertParagraph.
      if (i > 0) table.InsertParagraph(table.DocumentEndLogPosition());
      if (!part.Paragraphs[i].first.empty())
        table.InsertPlainText(table.DocumentEndLogPosition(), part.Paragraphs[i].first);
      // Text and paragraphs go in at the end, so the last paragraph is the one of this entry. It
      // is fetched anew on each pass, after the insertions, and then gets its own formatting.
      TdxParagraph& paragraph = *table.Paragraphs()->Last();
      paragraph.SetAlignment(part.Paragraphs[i].second);
      // Gives each paragraph one tab stop of its own. DescribeExportPart writes the number of
      // stops, so a paragraph that loses its stop in the copy changes the description.
      paragraph.SetOwnTabs(TdxTabFormattingInfo(
          {TdxTabInfo(1440, TdxRichEditTabAlignmentType::Right, TdxRichEditTabLeaderType::Dots)}));
    }
  }
  std::unique_ptr<TdxDocumentModel> copy = source.CreateDocumentModelForExport();
  for (const TPart& part : parts) {
    SCOPED_TRACE(std::to_string(part.Header) + "/" + std::to_string(static_cast<int>(part.Type)));
    // Takes the model as an argument so that the same lookup serves source and copy.
    const auto partOf = [&](TdxDocumentModel& AModel) -> TdxContentTypeBase* {
      TdxSection& s = *AModel.GetSection(0);
      return part.Header ? static_cast<TdxContentTypeBase*>(s.Headers()->GetObject(part.Type))
                         : s.Footers()->GetObject(part.Type);
    };
    // Without this check a part missing from both models would compare as "none" against "none"
    // and pass.
    ASSERT_NE(DescribeExportPart(partOf(source)).find(";"), std::string::npos);
    EXPECT_EQ(DescribeExportPart(partOf(*copy)), DescribeExportPart(partOf(source)));
  }
}

TEST(TdxDocumentModelForExport, TheCopyAsksTheSourceForItsVariablesWhileTheSourceLives) {
  auto source = std::make_unique<TdxDocumentModel>();
  source->Variables()->Add(u"Stored", platform::Variant(String(u"kept")));
  int32_t asked = 0;
  // Counts each request but answers just "Computed". For "Stored" Handled stays false, and the
  // value comes from the stored variables instead.
  source->Variables()->CalculateDocumentVariable.Subscribe([&](TdxCalculateDocumentVariableEventArgs& AArgs) {
    ++asked;
    if (AArgs.VariableName == u"Computed") {
      AArgs.Value = platform::Variant(String(u"from the source"));
      AArgs.Handled = true;
    }
  });
  std::unique_ptr<TdxDocumentModel> copy = source->CreateDocumentModelForExport();
  EXPECT_EQ(copy->Variables()->GetVariableValue(u"Computed").AsString(), u"from the source");
  EXPECT_EQ(copy->Variables()->GetVariableValue(u"Stored").AsString(), u"kept");
  // One request for each of the two lookups above. The total also shows that making the copy
  // raised no request of its own.
  EXPECT_EQ(asked, 2);
  // A copy that outlives its source answers from what it holds.
  source.reset();
  // The source is destroyed by now, so the lookup must not go back to it. The unchanged count
  // below confirms that its handler was not called again.
  EXPECT_EQ(copy->Variables()->GetVariableValue(u"Stored").AsString(), u"kept");
  EXPECT_EQ(asked, 2);
}

TEST(TdxDocumentModelForExport, TheRouterAnswersWithTheTargetsValue) {
  TdxDocumentModel target;
  target.Variables()->Add(u"Name", platform::Variant(String(u"answer")));
  TdxCalculateDocumentVariableEventRouter router(&target);
  TdxCalculateDocumentVariableEventArgs args;
  args.VariableName = u"Name";
  router.OnCalculateDocumentVariable(args);
  EXPECT_TRUE(args.Handled);
  EXPECT_EQ(args.Value.AsString(), u"answer");
  args.VariableName = u"Missing";
  // The same arguments are used again and Handled is still true from the first call. It has to be
  // cleared, or the check below would see the old answer.
  args.Handled = false;
  router.OnCalculateDocumentVariable(args);
  EXPECT_FALSE(args.Handled);
}

TEST(TdxDocumentModelForExport, AFieldResultModelIsAnEmptyMarkedDocument) {
  TdxDocumentModel source;
  MainOf(source).InsertPlainText(0, u"text");
  // The flag is set on the source so that the result can be checked for it, while the field result
  // mark must appear on the result alone.
  source.SetModelForExport(true);
  std::unique_ptr<TdxDocumentModel> result = source.GetFieldResultModel();
  EXPECT_TRUE(result->FieldResultModel());
  EXPECT_TRUE(result->ModelForExport());
  EXPECT_FALSE(source.FieldResultModel());
  EXPECT_EQ(ExportAllText(*result), u"\r");
}

namespace {

// Records what the copy for export asks of the layout: which documents get a layout service of
// their own and lose it again, and what the copy held while it had one. Can be told to fail.
class TdxRecordingLayoutService : public IdxDocumentLayoutService,
                                  public std::enable_shared_from_this<TdxRecordingLayoutService> {
 public:
  TdxDocumentLayout* CalculateDocumentLayout() override { return nullptr; }
  // Everything is recorded before the possible throw, so a failed call still leaves its log entry
  // and the model it was given. On success the new model gets a recorder of its own, and the log
  // of this one keeps only the calls made to it.
  std::shared_ptr<IdxDocumentLayoutService> CreateService(TdxDocumentModel& ADocumentModel) override {
    Log.push_back("create");
    Created = &ADocumentModel;
    // Deferred changes exist while a content setting is open, so a non-null pointer is taken as
    // the sign that the service was asked for inside it.
    CreatedInContentSetting = ADocumentModel.DeferredChanges() != nullptr;
    VariablesOptionWhenCreated = ADocumentModel.PrintingOptions()->UpdateDocVariablesBeforePrint();
    if (FailOnCreate) throw std::runtime_error("no layout");
    auto service = std::make_shared<TdxRecordingLayoutService>();
    ADocumentModel.AddService<IdxDocumentLayoutService>(service);
    return ADocumentModel.GetService<IdxDocumentLayoutService>();
  }
  void RemoveService(TdxDocumentModel& ADocumentModel) override {
    Log.push_back("remove");
    Removed = &ADocumentModel;
    // Taken while the service is still registered, to show how much content the copy had at that
    // moment.
    TextWhenRemoved = ExportAllText(ADocumentModel);
    ADocumentModel.RemoveService<IdxDocumentLayoutService>();
  }
  void ResetLayout() override { Log.push_back("reset"); }

  std::vector<std::string> Log;
  TdxDocumentModel* Created = nullptr;
  TdxDocumentModel* Removed = nullptr;
  bool CreatedInContentSetting = false;
  bool VariablesOptionWhenCreated = false;
  bool FailOnCreate = false;
  String TextWhenRemoved;
};

}  // namespace

// The copy has a layout of its own while its content is copied and its fields are updated, and
// none once it is handed out; the source keeps its service.
TEST(TdxDocumentModelForExport, TheCopyHasALayoutServiceOnlyWhileItIsFilled) {
  TdxDocumentModel source;
  MainOf(source).InsertPlainText(0, u"pages");
  auto layout = std::make_shared<TdxRecordingLayoutService>();
  source.AddService<IdxDocumentLayoutService>(layout);
  std::unique_ptr<TdxDocumentModel> copy = source.CreateDocumentModelForExport();
  // The whole log is compared, so a second create or a remove in the wrong order fails as well.
  // Both entries are on the source's recorder, which is therefore the one asked to take the
  // service off again.
  EXPECT_EQ(layout->Log, (std::vector<std::string>{"create", "remove"}));
  EXPECT_EQ(layout->Created, copy.get());
  EXPECT_EQ(layout->Removed, copy.get());
  EXPECT_TRUE(layout->CreatedInContentSetting);
  EXPECT_EQ(layout->TextWhenRemoved, u"pages\r");  // removed after the content is in
  EXPECT_EQ(copy->GetService<IdxDocumentLayoutService>(), nullptr);
  EXPECT_EQ(source.GetService<IdxDocumentLayoutService>(), layout);

  // A document without a layout service makes copies without one.
  TdxDocumentModel plain;
  EXPECT_EQ(plain.CreateDocumentModelForExport()->GetService<IdxDocumentLayoutService>(), nullptr);
}

TEST(TdxDocumentModelForExport, AFailedCopyStillTakesTheLayoutServiceOffAndEndsTheContentSetting) {
  TdxDocumentModel source;
  auto layout = std::make_shared<TdxRecordingLayoutService>();
  layout->FailOnCreate = true;
  source.AddService<IdxDocumentLayoutService>(layout);
  // The failed model is never handed out, so its address is kept from the callback. After the
  // throw it serves only for comparison and must not be dereferenced.
  TdxDocumentModel* made = nullptr;
  bool endedContentSetting = false;
  EXPECT_THROW(source.CreateDocumentModelForExport([&](TdxDocumentModel& AModel) {
    made = &AModel;
    // The callback is the one place where the test can reach the new model before the failure, so
    // the subscription is made here. The flag lives outside and can be read after the model is
    // gone.
    AModel.EndDocumentUpdate.Subscribe(
        [&](const TdxDocumentUpdateCompleteEventArgs&) { endedContentSetting = true; });
  }),
               std::runtime_error);
  // "remove" is logged although creation threw before a service was added, so RemoveService must
  // accept a model that has none.
  EXPECT_EQ(layout->Log, (std::vector<std::string>{"create", "remove"}));
  EXPECT_EQ(layout->Removed, made);
  EXPECT_TRUE(endedContentSetting);
  EXPECT_FALSE(source.IsUpdateLocked());
  EXPECT_EQ(ExportAllText(source), u"\r");
}

// The copy prints as its source: with and without the page background, and with the source's
// choice for document variables; the page colour comes with the document properties.
TEST(TdxDocumentModelForExport, TheCopyTakesThePrintingOptionsAndThePageBackground) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background);
    TdxDocumentModel source;
    source.DocumentProperties()->SetPageBackColor(0xFF336699u);
    source.DocumentProperties()->SetDisplayBackgroundShape(true);
    source.PrintingOptions()->SetEnablePageBackgroundOnPrint(background);
    // Set to the opposite of the background option, so a mix-up of the two would show. The first
    // pass, false and true, equals the defaults; the second, true and false, can pass only if the
    // values are really copied.
    source.PrintingOptions()->SetUpdateDocVariablesBeforePrint(!background);
    auto layout = std::make_shared<TdxRecordingLayoutService>();
    source.AddService<IdxDocumentLayoutService>(layout);
    std::unique_ptr<TdxDocumentModel> copy = source.CreateDocumentModelForExport();
    // Set before the content is copied: the fields updated in the copy may consult it.
    EXPECT_EQ(layout->VariablesOptionWhenCreated, !background);
    EXPECT_EQ(copy->PrintingOptions()->EnablePageBackgroundOnPrint(), background);
    EXPECT_EQ(copy->PrintingOptions()->UpdateDocVariablesBeforePrint(), !background);
    EXPECT_EQ(copy->DocumentProperties()->PageBackColor(), 0xFF336699u);
    EXPECT_TRUE(copy->DocumentProperties()->DisplayBackgroundShape());
    // The source's own options stay as they were.
    EXPECT_EQ(source.PrintingOptions()->EnablePageBackgroundOnPrint(), background);
  }
}

TEST(TdxDocumentModelForExport, CopiesForExportAndFieldResultsTakeTheIntegrityCheckSwitch) {
  for (const bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    TdxDocumentModel source;
    EXPECT_FALSE(source.DisableCheckDocumentModelIntegrity());
    source.SetDisableCheckDocumentModelIntegrity(disabled);
    // Lets the result below show that the field options are taken over along with the switch.
    source.FieldOptions()->SetHighlightMode(TdxFieldsHighlightMode::Never);
    EXPECT_EQ(source.CreateDocumentModelForExport()->DisableCheckDocumentModelIntegrity(), disabled);
    std::unique_ptr<TdxDocumentModel> result = source.GetFieldResultModel();
    EXPECT_EQ(result->DisableCheckDocumentModelIntegrity(), disabled);
    EXPECT_EQ(result->FieldOptions()->HighlightMode(), TdxFieldsHighlightMode::Never);
  }
}

TEST(TdxPrintingOptions, DefaultsAndOneActionPerRealChange) {
  TdxPrintingOptions options;
  EXPECT_FALSE(options.EnablePageBackgroundOnPrint());
  EXPECT_TRUE(options.UpdateDocVariablesBeforePrint());
  std::vector<TdxRichEditOptionsActions> reported;
  options.Changed.Subscribe(
      [&](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
        reported.push_back(AArgs.Actions);
      });
  options.SetEnablePageBackgroundOnPrint(false);  // the current value: nothing
  options.SetEnablePageBackgroundOnPrint(true);
  options.SetUpdateDocVariablesBeforePrint(false);
  // Two reports for three calls, since the first set no new value. The assert also guards the
  // indexing that follows.
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_TRUE(reported[0].Contains(TdxRichEditOptionsAction::EnablePageBackgroundOnPrint));
  EXPECT_FALSE(reported[0].Contains(TdxRichEditOptionsAction::UpdateDocVariablesBeforePrint));
  EXPECT_TRUE(reported[1].Contains(TdxRichEditOptionsAction::UpdateDocVariablesBeforePrint));
  // Emptied so that the report of Reset is entry 0 and can be counted on its own.
  reported.clear();
  options.Reset();  // both change back: announced once
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].Contains(TdxRichEditOptionsAction::EnablePageBackgroundOnPrint));
  EXPECT_TRUE(reported[0].Contains(TdxRichEditOptionsAction::UpdateDocVariablesBeforePrint));
  EXPECT_FALSE(options.EnablePageBackgroundOnPrint());
  EXPECT_TRUE(options.UpdateDocVariablesBeforePrint());
  // All values are at their defaults now, so a second reset changes nothing and the count stays at
  // 1.
  options.Reset();
  EXPECT_EQ(reported.size(), 1u);
}

TEST(TdxDocumentModelForExport, ResetTemporaryLayoutReachesTheRegisteredLayoutService) {
  TdxDocumentModel model;
  model.ResetTemporaryLayout();  // no service: nothing
  auto layout = std::make_shared<TdxRecordingLayoutService>();
  model.AddService<IdxDocumentLayoutService>(layout);
  model.ResetTemporaryLayout();
  // One entry for two calls: the first was made before the service was registered. It also shows
  // that a reset neither creates nor removes a service.
  EXPECT_EQ(layout->Log, std::vector<std::string>{"reset"});
}
