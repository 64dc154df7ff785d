#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/MainContentType.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

TdxTextBoxContentType* AnchorTextBox(TdxDocumentModel& AModel, TdxFloatingObjectAnchorRun* AAnchor) {
  auto textBox = std::make_unique<TdxTextBoxContentType>(&AModel);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(AAnchor, std::move(textBox));
  TdxTextBoxContentType* result = content->TextBox();
  AAnchor->SetContent(std::move(content));
  return result;
}

// The first item of class T in a history item, looking into transactions.
template <typename T>
T* FindHistoryItem(TdxHistoryItem* AItem) {
  if (auto* found = dynamic_cast<T*>(AItem)) return found;
  if (auto* composite = dynamic_cast<TdxCompositeHistoryItem*>(AItem))
    for (const std::unique_ptr<TdxHistoryItem>& item : composite->Items())
      if (T* found = FindHistoryItem<T>(item.get())) return found;
  return nullptr;
}

bool Lists(const std::vector<TdxCustomPieceTable*>& ATables, const TdxCustomPieceTable* ATable) {
  return std::count(ATables.begin(), ATables.end(), ATable) == 1;
}

}  // namespace

TEST(TdxFloatingObjectZOrderComparer, ListsFloatingObjectsByAscendingZOrderTiesInRunOrder) {
  TdxDocumentModel model;
  MainOf(model).InsertText(0, u"abcd");
  std::vector<TdxFloatingObjectAnchorRun*> anchors;
  for (int32_t at : {0, 2, 4, 6}) anchors.push_back(MainOf(model).InsertFloatingObjectAnchor(at));
  const int32_t orders[] = {5, 1, 3, 1};
  for (size_t i = 0; i < anchors.size(); ++i) anchors[i]->FloatingObjectProperties()->SetZOrder(orders[i]);
  const TdxZOrderedObjectList list = GetFloatingObjectList(MainOf(model));
  ASSERT_EQ(list.size(), 4u);
  std::vector<int32_t> zOrders;
  for (IdxZOrderedObject* object : list) zOrders.push_back(object->ZOrder());
  EXPECT_EQ(zOrders, (std::vector<int32_t>{1, 1, 3, 5}));
  // The two objects of z-order 1 keep their run order.
  EXPECT_EQ(list[0], anchors[1]->FloatingObjectProperties());
  EXPECT_EQ(list[1], anchors[3]->FloatingObjectProperties());
  const TdxFloatingObjectZOrderComparer comparer;
  EXPECT_LT(comparer.Compare(list[0], list[2]), 0);
  EXPECT_GT(comparer.Compare(list[3], list[2]), 0);
  EXPECT_EQ(comparer.Compare(list[0], list[1]), 0);
}

TEST(TdxTextBoxContentTypeList, FollowsTheAnchorsOfItsPieceTableThroughDeleteUndoAndClear) {
  TdxDocumentModel model;
  MainOf(model).InsertText(0, u"abc");
  TdxTextBoxContentType* first = AnchorTextBox(model, MainOf(model).InsertFloatingObjectAnchor(1));
  TdxTextBoxContentType* second = AnchorTextBox(model, MainOf(model).InsertFloatingObjectAnchor(3));
  TdxTextBoxContentTypeList& list = *MainOf(model).TextBoxes();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], first);
  EXPECT_EQ(list[1], second);
  EXPECT_THROW(list.GetItem(2), platform::OutOfRangeException);
  // The body and then both text boxes, each once.
  std::vector<TdxCustomPieceTable*> tables;
  MainOf(model).AddPieceTables(tables, false);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0], &MainOf(model));
  EXPECT_EQ(tables[1], first->PieceTable());
  EXPECT_EQ(tables[2], second->PieceTable());
  MainOf(model).AddPieceTables(tables, false);
  EXPECT_EQ(tables.size(), 3u);

  // A deleted anchor takes its text box out of the list; undo brings it back.
  MainOf(model).DeleteContent(1, 1);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], second);
  EXPECT_FALSE(Lists(model.GetPieceTables(false), first->PieceTable()));
  EXPECT_TRUE(Lists(model.GetPieceTables(true), second->PieceTable()));
  model.Undo();
  EXPECT_TRUE(list.Contains(first));
  EXPECT_TRUE(Lists(model.GetPieceTables(false), first->PieceTable()));

  // A content replaced by nothing leaves the list.
  static_cast<TdxFloatingObjectAnchorRun*>(MainOf(model).Runs()->GetItem(3))
      ->FloatingObject()
      ->SetContent(nullptr);
  EXPECT_EQ(list.Count(), 1);
  model.ClearDocument();
  EXPECT_EQ(MainOf(model).TextBoxes()->Count(), 0);
}

TEST(TdxPieceTable, CustomMarksAndCommentsAreNotSupported) {
  TdxDocumentModel model;
  TdxPieceTable& table = MainOf(model);
  const int32_t steps = model.History()->Count();
  EXPECT_EQ(table.CustomMarks()->Count(), 0);
  EXPECT_THROW(table.CustomMarks()->GetItem(0), platform::OutOfRangeException);
  EXPECT_THROW(table.CreateCustomMark(0, nullptr), platform::NotImplementedException);
  EXPECT_THROW(table.CreateCustomMarkCore(0, nullptr), platform::NotImplementedException);
  EXPECT_THROW(table.DeleteCustomMark(nullptr), platform::NotImplementedException);
  EXPECT_THROW(table.DeleteCustomMarkCore(0), platform::NotImplementedException);
  EXPECT_THROW(table.InsertCustomMark(0, nullptr), platform::NotImplementedException);
  EXPECT_THROW(table.CreateComment(0, 1), platform::NotImplementedException);
  EXPECT_THROW(table.DeleteComment(0), platform::NotImplementedException);
  EXPECT_THROW(table.GetEntireComments(0, 1), platform::NotImplementedException);
  EXPECT_THROW(table.GetFieldsInsideInterval(0, 1), platform::NotImplementedException);
  EXPECT_THROW(table.MultipleSplitTextRun({1}), platform::NotImplementedException);
  EXPECT_THROW(table.ApplyListLevelIndexToParagraph(*table.Paragraphs()->First(), 0),
               platform::NotImplementedException);
  // Nothing changed on the way.
  EXPECT_EQ(table.Runs()->Count(), 1);
  EXPECT_EQ(model.History()->Count(), steps);
}

TEST(TdxMainContentType, FixingTheLastParagraphFixesTheLastSectionAsOneUndoStep) {
  TdxDocumentModel model;
  ASSERT_NE(dynamic_cast<TdxMainContentType*>(MainOf(model).ContentType()), nullptr);
  MainOf(model).InsertText(0, u"ab");
  MainOf(model).InsertParagraph(2);
  model.History()->Clear();
  TdxCustomSection& section = *model.Sections()->GetItem(0);
  ASSERT_EQ(section.LastParagraphIndex(), 1);
  MainOf(model).FixLastParagraph();
  EXPECT_EQ(MainOf(model).Paragraphs()->Count(), 1);
  EXPECT_EQ(section.LastParagraphIndex(), 0);
  ASSERT_EQ(model.History()->Count(), 1);
  model.Undo();
  EXPECT_EQ(MainOf(model).Paragraphs()->Count(), 2);
  EXPECT_EQ(section.LastParagraphIndex(), 1);
  model.Redo();
  EXPECT_EQ(section.LastParagraphIndex(), 0);
  ExpectConsistent(MainOf(model));
}

TEST(TdxFixLastParagraphOfLastSectionHistoryItem, EndsTheLastSectionBeforeTheRemovedParagraphAndUndoes) {
  TdxDocumentModel model;
  MainOf(model).InsertText(0, u"a");
  MainOf(model).InsertParagraph(1);
  MainOf(model).InsertParagraph(2);
  TdxCustomSection& section = *model.Sections()->GetItem(0);
  ASSERT_EQ(section.LastParagraphIndex(), 2);
  // Bounds that no notification moved (content being set): the item alone fixes them.
  TdxFixLastParagraphOfLastSectionHistoryItem item(&MainOf(model));
  item.SetOriginalParagraphCount(3);
  item.Execute();
  EXPECT_EQ(section.LastParagraphIndex(), 1);
  item.Undo();
  EXPECT_EQ(section.LastParagraphIndex(), 2);
  // A count that would end the section before it starts changes nothing.
  item.SetOriginalParagraphCount(1);
  item.Redo();
  EXPECT_EQ(section.LastParagraphIndex(), 2);
  item.Undo();
  EXPECT_EQ(section.LastParagraphIndex(), 2);
}

TEST(TdxMainContentType, ThePageCountGoesToTheExtendedPropertiesAndOtherPartsIgnoreIt) {
  TdxDocumentModel model;
  MainOf(model).ContentType()->SetPageCount(7);
  EXPECT_EQ(model.ExtendedDocumentProperties()->Pages(), 7);
  TdxFloatingObjectAnchorRun* anchor = MainOf(model).InsertFloatingObjectAnchor(0);
  AnchorTextBox(model, anchor)->SetPageCount(9);
  EXPECT_EQ(model.ExtendedDocumentProperties()->Pages(), 7);
  // A clear starts the document over, page count included.
  MainOf(model).InsertText(0, u"x");
  model.ClearDocument();
  EXPECT_EQ(model.ExtendedDocumentProperties()->Pages(), 0);
}

TEST(TdxSectionHeaderFooterIndexChangedHistoryItem, HeadersAndFootersRecordTheirOwnKind) {
  TdxDocumentModel model;
  model.History()->Clear();
  TdxSection& section = *model.GetSection(0);
  section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  section.Footers()->Add(TdxRichEditHeaderFooterType::First);
  ASSERT_EQ(model.History()->Count(), 2);
  auto* header = FindHistoryItem<TdxSectionPageHeaderIndexChangedHistoryItem>(model.History()->GetItem(0));
  auto* footer = FindHistoryItem<TdxSectionPageFooterIndexChangedHistoryItem>(model.History()->GetItem(1));
  ASSERT_NE(header, nullptr);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(header->SectionIndex(), 0);
  EXPECT_EQ(header->Type(), TdxRichEditHeaderFooterType::Odd);
  EXPECT_EQ(header->PreviousIndex(), -1);
  EXPECT_EQ(header->NextIndex(), 0);
  EXPECT_EQ(footer->Type(), TdxRichEditHeaderFooterType::First);
  model.Undo();
  EXPECT_EQ(section.Footers()->GetObjectIndex(TdxRichEditHeaderFooterType::First), -1);
  EXPECT_EQ(section.Headers()->GetObjectIndex(TdxRichEditHeaderFooterType::Odd), 0);
  model.Undo();
  EXPECT_EQ(section.Headers()->GetObjectIndex(TdxRichEditHeaderFooterType::Odd), -1);
  model.Redo();
  EXPECT_EQ(section.Headers()->GetObjectIndex(TdxRichEditHeaderFooterType::Odd), 0);
}

namespace {

class TdxTestDocument : public IdxRichEditDocument {};

class TdxTestContainer : public IdxRichEditDocumentContainer {
 public:
  std::shared_ptr<IdxRichEditDocument> Document() override { return FDocument; }

 private:
  std::shared_ptr<IdxRichEditDocument> FDocument = std::make_shared<TdxTestDocument>();
};

class TdxTestServerOwner : public IdxInnerRichEditDocumentContainerOwner {
 public:
  std::shared_ptr<IdxRichEditDocumentContainer> CreateDocumentServer(
      TdxCustomDocumentModel* AModel) override {
    Models.push_back(AModel);
    return std::make_shared<TdxTestContainer>();
  }
  std::vector<TdxCustomDocumentModel*> Models;
};

}  // namespace

TEST(TdxMailMergeCustomEventArgs, DocumentsAreMadeOnceAndOnlyForAModel) {
  TdxTestServerOwner owner;
  TdxDocumentModel target;
  TdxDocumentModel record;
  {
    TdxMailMergeStartedEventArgs none(&owner, nullptr);
    EXPECT_EQ(none.Document(), nullptr);
    TdxMailMergeStartedEventArgs args(&owner, &target);
    const std::shared_ptr<IdxRichEditDocument> document = args.Document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(args.Document(), document);
    args.Clear();
    EXPECT_NE(args.Document(), document);  // a new server after a clear
  }
  EXPECT_EQ(owner.Models, (std::vector<TdxCustomDocumentModel*>{&target, &target}));
  owner.Models.clear();
  TdxMailMergeRecordStartedEventArgs recordArgs(&owner, &target, &record);
  EXPECT_NE(recordArgs.RecordDocument(), nullptr);
  EXPECT_NE(recordArgs.Document(), recordArgs.RecordDocument());
  EXPECT_EQ(owner.Models, (std::vector<TdxCustomDocumentModel*>{&record, &target}));
  // Without a server owner there is no document API to hand out.
  TdxMailMergeFinishedEventArgs ownerless(&target);
  EXPECT_EQ(ownerless.Document(), nullptr);
}

TEST(TdxHyperlinkClickEventArgs, ModifierBitsAnswerControlAltAndShift) {
  struct TCase {
    uint16_t Bits;
    bool Control, Alt, Shift;
  };
  for (const TCase& c : {TCase{0x6000, true, false, true}, TCase{0x8000, false, true, false},
                         TCase{0x0000, false, false, false}, TCase{0xE000, true, true, true}}) {
    SCOPED_TRACE(c.Bits);
    TdxHyperlinkClickEventArgs args(nullptr, c.Bits);
    EXPECT_EQ(args.Control(), c.Control);
    EXPECT_EQ(args.Alt(), c.Alt);
    EXPECT_EQ(args.Shift(), c.Shift);
    EXPECT_FALSE(args.Handled());
  }
  TdxRichEditShortCutEventArgs shortcut(static_cast<TdxRichEditCommandId>(12), TShiftState{}, true, 0x41);
  EXPECT_TRUE(shortcut.Allow());
  EXPECT_FALSE(shortcut.Handled());
  EXPECT_TRUE(shortcut.AltGr());
  EXPECT_EQ(shortcut.KeyData(), 0x41);
}

TEST(TdxSection, PagesShowFirstAndEvenPartsOnlyWhenTheSettingsAskForThem) {
  TdxDocumentModel model;
  MainOf(model).InsertText(0, u"a");
  model.InsertSection(1);
  ASSERT_EQ(model.Sections()->Count(), 2);
  TdxSection& first = *model.GetSection(0);
  TdxSection& second = *model.GetSection(1);
  EXPECT_EQ(first.Previous(), nullptr);
  EXPECT_EQ(first.Next(), &second);
  EXPECT_EQ(second.Previous(), &first);
  EXPECT_EQ(second.Next(), nullptr);

  first.Headers()->Add(TdxRichEditHeaderFooterType::First);
  first.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  first.Headers()->Add(TdxRichEditHeaderFooterType::Even);
  first.Footers()->Add(TdxRichEditHeaderFooterType::Odd);
  EXPECT_EQ(first.FirstPageHeader(), nullptr);  // no different first page
  ASSERT_NE(first.InnerFirstPageHeader(), nullptr);
  first.GeneralSettings()->SetDifferentFirstPage(true);
  EXPECT_EQ(first.FirstPageHeader(), first.InnerFirstPageHeader());
  EXPECT_EQ(first.EvenPageHeader(), first.OddPageHeader());  // odd and even pages alike
  model.SetDifferentOddAndEvenPages(true);
  EXPECT_EQ(first.EvenPageHeader(), first.InnerEvenPageHeader());
  EXPECT_EQ(first.EvenPageFooter(), nullptr);

  EXPECT_EQ(first.GetCorrespondingFooter(*first.OddPageHeader()), first.OddPageFooter());
  EXPECT_EQ(first.GetCorrespondingHeader(*first.OddPageFooter()), first.OddPageHeader());
  EXPECT_EQ(second.GetPreviousSectionHeader(*first.OddPageHeader()), first.OddPageHeader());
  EXPECT_EQ(first.GetPreviousSectionHeader(*first.OddPageHeader()), nullptr);

  EXPECT_FALSE(first.HasNonEmptyHeadersOrFooters());  // parts without text
  static_cast<TdxPieceTable*>(first.OddPageFooter()->PieceTable())->InsertText(0, u"page");
  EXPECT_TRUE(first.HasNonEmptyHeadersOrFooters());
  // The readers' index forms store without history.
  const int32_t before = model.History()->Count();
  second.SetInnerOddPageHeaderIndex(first.InnerOddPageHeaderIndex());
  EXPECT_EQ(second.InnerOddPageHeader(), first.InnerOddPageHeader());
  EXPECT_EQ(model.History()->Count(), before);
}
