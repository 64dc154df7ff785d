#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/model/document/CustomInternalAPI.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"

namespace {

// A facade that keeps its anchors up to date, as the API layer's does, and logs what it hears.
class TdxRecordingInternalAPI : public TdxCustomInternalAPI {
 public:
  explicit TdxRecordingInternalAPI(std::vector<std::string>& ALog) : FLog(ALog) {}

  void ClearAnchors() override {
    FLog.push_back("ClearAnchors");
    FAnchors.clear();
  }
  String HtmlText() override { return String(); }
  void SetHtmlText(const String&) override {}
  String Text() override { return String(); }
  void SetText(const String&) override {}
  String RtfText() override { return String(); }
  void SetRtfText(const String&) override {}
  bool Modified() override { return false; }
  void SetModified(bool) override {}
  TdxUnitConverter* GetConverter(TdxRichEditDocumentUnit) override { return nullptr; }
  void RegisterAnchor(TdxDocumentModelPositionAnchor* APos) override { FAnchors.push_back(APos); }
  void UnregisterAnchor(TdxDocumentModelPositionAnchor* APos) override { std::erase(FAnchors, APos); }
  void CreateNewDocument() override {}

  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell*, bool, int32_t,
                           int32_t AHistoryNotificationId) override {
    FLog.push_back("ParagraphInserted");
    for (auto* anchor : FAnchors)
      anchor->OnParagraphInserted(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  }
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t, int32_t AParagraphIndex, int32_t,
                          int32_t AHistoryNotificationId) override {
    FLog.push_back("ParagraphRemoved");
    for (auto* anchor : FAnchors)
      anchor->OnParagraphRemoved(APieceTable, AParagraphIndex, AHistoryNotificationId);
  }
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override {
    FLog.push_back("ParagraphMerged");
    for (auto* anchor : FAnchors)
      anchor->OnParagraphMerged(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  }
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t, int32_t ANewRunIndex, int32_t ALength,
                     int32_t AHistoryNotificationId) override {
    FLog.push_back("RunInserted");
    for (auto* anchor : FAnchors)
      anchor->OnRunInserted(APieceTable, ANewRunIndex, ALength, AHistoryNotificationId);
  }
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex, int32_t ALength,
                    int32_t AHistoryNotificationId) override {
    FLog.push_back("RunRemoved");
    for (auto* anchor : FAnchors)
      anchor->OnRunRemoved(APieceTable, ARunIndex, ALength, AHistoryNotificationId);
  }
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                  int32_t ASplitOffset) override {
    FLog.push_back("RunSplit");
    for (auto* anchor : FAnchors) anchor->OnRunSplit(APieceTable, ARunIndex, ASplitOffset);
  }
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t, int32_t AJoinedRunIndex, int32_t ASplitOffset,
                   int32_t ATailRunLength) override {
    FLog.push_back("RunJoined");
    for (auto* anchor : FAnchors)
      anchor->OnRunJoined(APieceTable, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  }
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                   int32_t ADeltaRunLength) override {
    FLog.push_back("RunMerged");
    for (auto* anchor : FAnchors) anchor->OnRunMerged(APieceTable, ARunIndex, ADeltaRunLength);
  }
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                     int32_t ADeltaRunLength) override {
    FLog.push_back("RunUnmerged");
    for (auto* anchor : FAnchors) anchor->OnRunUnmerged(APieceTable, ARunIndex, ADeltaRunLength);
  }
  void OnFieldRemoved(TdxCustomPieceTable*, int32_t AFieldIndex) override {
    FLog.push_back("FieldRemoved " + std::to_string(AFieldIndex));
  }
  void OnFieldInserted(TdxCustomPieceTable*, int32_t AFieldIndex) override {
    FLog.push_back("FieldInserted " + std::to_string(AFieldIndex));
  }
  void OnBeginMultipleRunSplit(TdxCustomPieceTable*) override { FLog.push_back("BeginMultipleRunSplit"); }
  void OnEndMultipleRunSplit(TdxCustomPieceTable*) override { FLog.push_back("EndMultipleRunSplit"); }

  size_t AnchorCount() const { return FAnchors.size(); }

 private:
  std::vector<std::string>& FLog;
  std::vector<TdxDocumentModelPositionAnchor*> FAnchors;
};

// Registers the recording facade for the documents a test makes, and takes it away after.
class TdxInternalAPITest : public ::testing::Test {
 protected:
  void SetUp() override {
    TdxCustomInternalAPI::RegisterFactory([this](TdxDocumentModel&) -> std::unique_ptr<TdxCustomInternalAPI> {
      return std::make_unique<TdxRecordingInternalAPI>(Log);
    });
    Model = std::make_unique<TdxDocumentModel>();
    Log.clear();
  }
  void TearDown() override {
    Model.reset();
    TdxCustomInternalAPI::RegisterFactory(nullptr);
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model->MainPieceTable()); }
  TdxRecordingInternalAPI& API() { return static_cast<TdxRecordingInternalAPI&>(*Model->InternalAPI()); }
  bool Logged(const std::string& AEntry) const {
    return std::find(Log.begin(), Log.end(), AEntry) != Log.end();
  }

  std::vector<std::string> Log;
  std::unique_ptr<TdxDocumentModel> Model;
};

}  // namespace

TEST(TdxCustomInternalAPI, ADocumentWithoutARegisteredFactoryHasNone) {
  TdxDocumentModel model;
  EXPECT_EQ(model.InternalAPI(), nullptr);
  model.MainPieceTable()->InsertPlainText(0, u"ab");  // the edits do not need it
  EXPECT_EQ(model.MainPieceTable()->GetPlainText(0, 2), u"ab");
}

TEST_F(TdxInternalAPITest, AnchorsFollowTheEditsTheFacadeHears) {
  ASSERT_NE(Model->InternalAPI(), nullptr);
  Main().InsertPlainText(0, u"abcdef");
  TdxDocumentModelPosition position = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 4);
  TdxDocumentModelPositionAnchor anchor(&position);
  API().RegisterAnchor(&anchor);
  Main().InsertPlainText(1, u"XY");
  EXPECT_EQ(position.LogPosition(), 6);
  Main().InsertParagraph(0);
  EXPECT_EQ(position.LogPosition(), 7);
  EXPECT_EQ(position.ParagraphIndex(), 1);
  Main().DeleteContent(0, 1, false);
  EXPECT_EQ(position.LogPosition(), 6);
  EXPECT_TRUE(Logged("RunInserted"));
  EXPECT_TRUE(Logged("ParagraphInserted"));
  API().UnregisterAnchor(&anchor);
  Main().InsertPlainText(0, u"Z");
  EXPECT_EQ(position.LogPosition(), 6);
}

TEST_F(TdxInternalAPITest, ContentSettingForgetsTheAnchorsAndTellsNothing) {
  TdxDocumentModelPosition position = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 0);
  TdxDocumentModelPositionAnchor anchor(&position);
  API().RegisterAnchor(&anchor);
  Model->BeginSetContent();
  EXPECT_EQ(API().AnchorCount(), 0u);
  EXPECT_EQ(Log, std::vector<std::string>{"ClearAnchors"});
  Main().InsertPlainText(0, u"loaded\rtext");
  Main().CreateField(0, 3);
  Model->EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_EQ(Log, std::vector<std::string>{"ClearAnchors"});
}

TEST_F(TdxInternalAPITest, FieldsAreToldOutsideTheFieldUpdateOfALoad) {
  Main().InsertPlainText(0, u"code result");
  Main().CreateField(0, 4);
  EXPECT_TRUE(Logged("FieldInserted 0"));
  Log.clear();
  // After a load the fields are updated with field and paragraph notifications kept from the
  // facade; run notifications still reach it.
  Model->BeginSetContent();
  Main().InsertPlainText(0, u"abc");
  Model->BeginFieldsUpdate();
  Main().InsertPlainText(0, u"x");
  Main().InsertParagraph(0);
  Main().CreateField(0, 1);
  EXPECT_TRUE(Logged("RunInserted"));
  EXPECT_FALSE(Logged("ParagraphInserted"));
  EXPECT_FALSE(Logged("FieldInserted 0"));
  Model->EndFieldsUpdate();
  Model->EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  Log.clear();
  Main().RemoveField(Main().Fields().GetItem(0));
  EXPECT_TRUE(Logged("FieldRemoved 0"));
}
