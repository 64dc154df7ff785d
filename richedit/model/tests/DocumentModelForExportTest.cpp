#include <gtest/gtest.h>

#include "richedit/model/CharacterProperties.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/DocumentModelForExport.h"
#include "richedit/model/DocumentVariables.h"
#include "richedit/model/PieceTable.h"

namespace {

TdxPieceTable& ExportMainOf(TdxDocumentModel& AModel) {
  return *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
}

String ExportAllText(TdxDocumentModel& AModel) {
  TdxPieceTable& main = ExportMainOf(AModel);
  return main.GetPlainText(0, main.DocumentEndLogPosition() + 1);
}

class TdxRecordingExportService : public IdxDocumentModelForExportService {
 public:
  void DocumentModelForExportCreated(TdxDocumentModel& ASource, TdxDocumentModel& AExportModel) override {
    Source = &ASource;
    Target = &AExportModel;
    TargetText = ExportAllText(AExportModel);
  }
  TdxDocumentModel* Source = nullptr;
  TdxDocumentModel* Target = nullptr;
  String TargetText;
};

}  // namespace

TEST(TdxDocumentModelForExport, CopiesTheWholeDocumentAndLeavesTheSourceAsItWas) {
  TdxDocumentModel source;
  TdxPieceTable& main = ExportMainOf(source);
  main.InsertPlainText(0, u"first\rsecond");
  main.CreateBookmark(6, 3, u"mark");
  source.DefaultCharacterProperties()->SetDoubleFontSize(30);
  source.Variables()->Add(u"V", platform::Variant(String(u"value")));
  source.SetDifferentOddAndEvenPages(true);
  source.FieldOptions()->SetHighlightMode(TdxFieldsHighlightMode::Always);
  source.ExtendedDocumentProperties()->SetPages(7);
  source.Selection()->SetStart(2);
  const int32_t historyCount = source.History()->Count();
  const bool modified = source.Modified();
  auto service = std::make_shared<TdxRecordingExportService>();
  source.AddService<IdxDocumentModelForExportService>(service);

  bool initializedEmpty = false;
  std::unique_ptr<TdxDocumentModel> copy = source.CreateDocumentModelForExport([&](TdxDocumentModel& AModel) {
    initializedEmpty = ExportAllText(AModel) == u"\r" && AModel.History()->IsHistoryDisabled();
  });

  EXPECT_TRUE(initializedEmpty);
  EXPECT_EQ(ExportAllText(*copy), u"first\rsecond\r");
  ASSERT_EQ(ExportMainOf(*copy).Bookmarks()->Count(), 1);
  EXPECT_EQ(ExportMainOf(*copy).Bookmarks()->GetItem(0)->Start(), 6);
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

TEST(TdxDocumentModelForExport, TheCopyAsksTheSourceForItsVariablesWhileTheSourceLives) {
  auto source = std::make_unique<TdxDocumentModel>();
  source->Variables()->Add(u"Stored", platform::Variant(String(u"kept")));
  int32_t asked = 0;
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
  EXPECT_EQ(asked, 2);
  // A copy that outlives its source answers from what it holds.
  source.reset();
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
  args.Handled = false;
  router.OnCalculateDocumentVariable(args);
  EXPECT_FALSE(args.Handled);
}

TEST(TdxDocumentModelForExport, AFieldResultModelIsAnEmptyMarkedDocument) {
  TdxDocumentModel source;
  ExportMainOf(source).InsertPlainText(0, u"text");
  source.SetModelForExport(true);
  std::unique_ptr<TdxDocumentModel> result = source.GetFieldResultModel();
  EXPECT_TRUE(result->FieldResultModel());
  EXPECT_TRUE(result->ModelForExport());
  EXPECT_FALSE(source.FieldResultModel());
  EXPECT_EQ(ExportAllText(*result), u"\r");
}
