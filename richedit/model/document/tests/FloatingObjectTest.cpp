/*
 * Exercises objects anchored in a rich-text document as they are inserted, undone, moved, copied,
 * scaled and reordered. Each test builds its own model, puts anchor runs into the main piece table
 * and, where the text matters, compares it with a string in which @ is an anchor and | a paragraph
 * mark. Both take up one position, so these strings can also be read as position maps. AddTextBox
 * and FloatingTestPicture supply content for anchors that need some. Raw anchor and text box
 * pointers are used again after undo and redo, so the tests rely on the history keeping those
 * objects alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/FloatingObjectModifiers.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/FloatingObjectTestSupport.h"

namespace {

// Fills a new text box and hands it to the anchor. The returned pointer does not own anything: the
// anchor's content does, so it must not be deleted by the caller.
TdxTextBoxFloatingObjectContent* AddTextBox(TdxDocumentModel& AModel, TdxFloatingObjectAnchorRun* AAnchor,
                                            const String& AText) {
  auto textBox = std::make_unique<TdxTextBoxContentType>(&AModel);
  // An empty string inserts nothing and leaves the box with its initial content.
  if (!AText.empty()) textBox->PieceTable()->InsertText(0, AText);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(AAnchor, std::move(textBox));
  // Taken before the move, because content is null afterwards.
  TdxTextBoxFloatingObjectContent* result = content.get();
  AAnchor->SetContent(std::move(content));
  return result;
}

}  // namespace

TEST(TdxFloatingObjectAnchorRun, InsertingInsideATextRunSplitsItAndUndoRedoKeepTheObject) {
  TdxDocumentModel model;
  FloatingMainOf(model)->InsertText(0, u"abcd");
  // Position 2 lies between "b" and "c", so the single text run becomes "ab" and "cd" with the
  // anchor between them as run 1.
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(2);
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "ab@cd|");
  EXPECT_EQ(anchor->Length(), 1);
  // The anchor mark is the last character of the buffer although "cd" and the paragraph mark
  // follow it in the text. The buffer grows at its end, and the order of the runs gives the
  // reading order.
  EXPECT_EQ(FloatingMainOf(model)->TextBuffer().ToString().back(), TdxFloatingObjectAnchorRun::AnchorMark);
  // A new anchor: empty content, size 0 x 0, scales 100.
  EXPECT_EQ(anchor->OriginalSize(), (TSize{0, 0}));
  EXPECT_EQ(anchor->ScaleX(), 100.0f);
  EXPECT_EQ(anchor->ScaleY(), 100.0f);
  anchor->FloatingObjectProperties()->SetOffsetX(500);
  // The first undo takes back the offset, the second the insertion.
  model.Undo();
  model.Undo();
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "abcd|");
  model.Redo();
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "ab@cd|");
  EXPECT_EQ(FloatingMainOf(model)->Runs()->GetItem(1), anchor);  // the same run object comes back
  // The second redo writes the offset to the same run, so the anchor pointer obtained before the
  // undos can still be read.
  model.Redo();
  EXPECT_EQ(anchor->FloatingObjectProperties()->OffsetX(), 500);
}

TEST(TdxFloatingObjectAnchorRun, AnchorsAreRefusedInTextBoxesAndOutsideThePieceTable) {
  TdxDocumentModel model;
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  TdxTextBoxFloatingObjectContent* box = AddTextBox(model, anchor, u"x");
  EXPECT_THROW(box->TextBox()->PieceTable()->InsertFloatingObjectAnchor(0), EdxRichEditException);
  // The text is "@|", two characters long, so 5 lies past its end and -1 before its start. The
  // last check shows that the refused calls left nothing behind.
  EXPECT_THROW(FloatingMainOf(model)->InsertFloatingObjectAnchor(5), EdxRichEditException);
  EXPECT_THROW(FloatingMainOf(model)->InsertFloatingObjectAnchor(-1), EdxRichEditException);
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "@|");
}

TEST(TdxTextBoxFloatingObjectContent, TheTextBoxIsReferencedWhileItsAnchorIsInTheText) {
  TdxDocumentModel model;
  FloatingMainOf(model)->InsertText(0, u"ab");
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(1);
  TdxTextBoxFloatingObjectContent* box = AddTextBox(model, anchor, u"inner");
  TdxTextBoxContentType* part = box->TextBox();
  // A text box starts with a size of its own, unlike an anchor without content, which reports 0 x
  // 0.
  EXPECT_EQ(box->OriginalSize(), (TSize{1000, 1000}));
  EXPECT_EQ(part->AnchorRun(), anchor);
  EXPECT_TRUE(part->IsReferenced() && part->IsTextBox() && !part->IsMain());
  EXPECT_EQ(GetTextBoxes(*FloatingMainOf(model)), std::vector<TdxTextBoxContentType*>{part});
  const std::vector<TdxCustomPieceTable*> tables = model.GetPieceTables(false);
  EXPECT_NE(std::find(tables.begin(), tables.end(), part->PieceTable()), tables.end());

  // The text is "a@b|", so this deletes exactly the anchor.
  FloatingMainOf(model)->DeleteContent(1, 1);
  // The part outlives the deletion but is detached: it has no anchor, is not referenced and drops
  // out of the model's piece tables. Undo links it to the same anchor with its text unchanged.
  EXPECT_EQ(part->AnchorRun(), nullptr);
  EXPECT_FALSE(part->IsReferenced());
  const std::vector<TdxCustomPieceTable*> after = model.GetPieceTables(false);
  EXPECT_EQ(std::find(after.begin(), after.end(), part->PieceTable()), after.end());
  model.Undo();
  EXPECT_EQ(part->AnchorRun(), anchor);
  EXPECT_EQ(FloatingPieceTableText(*part->PieceTable()), "inner|");
}

TEST(TdxTextBoxFloatingObjectContent, RemovingTheAnchorLeavesTheTextBoxForTheAnchorPosition) {
  TdxDocumentModel model;
  FloatingMainOf(model)->InsertText(0, u"abc");
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(2);
  TdxTextBoxFloatingObjectContent* box = AddTextBox(model, anchor, u"typed");
  // Editing now takes place inside the box, whose anchor is about to be deleted.
  model.SetActivePieceTable(box->TextBox()->PieceTable());
  ASSERT_EQ(model.ActivePieceTable(), box->TextBox()->PieceTable());
  FloatingMainOf(model)->DeleteContent(2, 1);
  // The active piece table may not stay inside a box that has left the text, so the model returns
  // to the main one with an empty selection at 2, where the anchor stood in "ab@c|".
  EXPECT_EQ(model.ActivePieceTable(), FloatingMainOf(model));
  EXPECT_EQ(model.Selection()->Start(), 2);
  EXPECT_EQ(model.Selection()->End(), 2);
}

TEST(TdxTextBoxContentType, ChangesInsideAnAnchoredTextBoxLayOutTheAnchorParagraph) {
  // Records the piece table and end run index of each change, then forwards to the base class so
  // that the model still works normally. Calls with a negative start are not recorded.
  struct TdxProbeModel : TdxDocumentModel {
    std::vector<std::pair<TdxCustomPieceTable*, int32_t>> Reports;
    void ApplyChangesCore(TdxCustomPieceTable* APieceTable, const TdxDocumentModelChangeActions& AActions,
                          int32_t AStart, int32_t AEnd) override {
      if (AStart >= 0) Reports.emplace_back(APieceTable, AEnd);
      TdxDocumentModel::ApplyChangesCore(APieceTable, AActions, AStart, AEnd);
    }
  } model;
  FloatingMainOf(model)->InsertText(0, u"one");
  FloatingMainOf(model)->InsertParagraph(3);
  // "one" and its paragraph mark take positions 0 to 3, so 4 is the start of the second paragraph
  // and the text becomes "one|@|".
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(4);
  TdxTextBoxFloatingObjectContent* box = AddTextBox(model, anchor, u"");
  // Drops what building the document reported, leaving only the typing below to be checked.
  model.Reports.clear();
  box->TextBox()->PieceTable()->InsertText(0, u"zz");
  // Without this the loop would pass on an empty list.
  ASSERT_FALSE(model.Reports.empty());
  for (const auto& report : model.Reports) {
    // The change happened in the box, yet it is reported against the main piece table and ends at
    // the last run of the paragraph that holds the anchor.
    EXPECT_EQ(report.first, FloatingMainOf(model));
    EXPECT_EQ(report.second, anchor->Paragraph()->LastRunIndex());
  }
}

TEST(TdxFloatingObjectAnchorRun, CopyCarriesSettingsAndTextOrLeavesASpace) {
  TdxDocumentModel source;
  FloatingMainOf(source)->InsertText(0, u"a");
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(source)->InsertFloatingObjectAnchor(1);
  anchor->SetName(u"Box 1");
  anchor->FloatingObjectProperties()->SetZOrder(7);
  anchor->Shape()->SetFillColor(0xFFFF0000);
  anchor->Shape()->SetGeometry(TdxShapeGeometryType::RoundRectangle);
  anchor->Shape()->SetFlipVertical(true);
  TdxTextBoxFloatingObjectContent* box = AddTextBox(source, anchor, u"first");
  // Position 5 is the end of "first", and 6 is just after the new mark, which gives
  // "first|second|".
  box->TextBox()->PieceTable()->InsertParagraph(5);
  box->TextBox()->PieceTable()->InsertText(6, u"second");
  box->TextBoxProperties()->SetLeftMargin(11);

  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    TdxDocumentModel target;
    if (!allowed) target.DocumentCapabilities()->SetFloatingObjects(TdxDocumentCapability::Disabled);
    TdxCustomDocumentModelCopyManager manager(FloatingMainOf(source), FloatingMainOf(target));
    TdxTextRunBase* copy = anchor->Copy(manager);
    auto* copied = dynamic_cast<TdxFloatingObjectAnchorRun*>(copy);
    if (!allowed) {
      EXPECT_EQ(copied, nullptr);
      // The anchor is replaced by a single space, so the copied text keeps its length of one
      // character. There is no object to inspect, hence the continue.
      EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(target)), " |");
      continue;
    }
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(target)), "@|");
    EXPECT_EQ(copied->Name(), u"Box 1");
    EXPECT_EQ(copied->FloatingObjectProperties()->ZOrder(), 7);
    EXPECT_EQ(copied->Shape()->FillColor(), 0xFFFF0000u);
    EXPECT_EQ(copied->Shape()->Geometry(), TdxShapeGeometryType::RoundRectangle);
    EXPECT_TRUE(copied->Shape()->FlipVertical());
    auto* copiedBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(copied->Content());
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_EQ(FloatingPieceTableText(*copiedBox->TextBox()->PieceTable()), "first|second|");
    // The copied box must point to the copied anchor, not to the one in the source.
    EXPECT_EQ(copiedBox->TextBox()->AnchorRun(), copied);
    EXPECT_EQ(copiedBox->TextBoxProperties()->LeftMargin(), 11);
    // The flag that the margin was set explicitly travels along with its value.
    EXPECT_TRUE(copiedBox->TextBoxProperties()->UseLeftMargin());
  }
}

TEST(TdxFloatingObjectAnchorMover, MovesTheAnchorSplittingAndRejoiningTextRuns) {
  // To is counted in the text that still contains the anchor. In the first case that is
  // "ab@cd|efgh|", where 7 lies between "e" and "f". RunCount includes paragraph marks: "abcd", |,
  // "e", @, "fgh", | make 6.
  struct Case {
    int32_t From;
    int32_t To;
    const char* After;
    int32_t RunCount;
  };
  // "abcd|efgh" with the anchor first at From.
  const Case cases[] = {
      {2, 7, "abcd|e@fgh|", 6},  // into the next paragraph, splitting "efgh"; "ab" and "cd" join again
      {7, 1, "a@bcd|efgh|", 6},  // backwards
      {0, 5, "abcd@|efgh|", 5},  // before the paragraph mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.After);
    TdxDocumentModel model;
    FloatingMainOf(model)->InsertText(0, u"abcdefgh");
    FloatingMainOf(model)->InsertParagraph(4);
    // Leaves only the steps made from here on in the history.
    model.History()->Clear();
    TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(c.From);
    const std::string before = FloatingPieceTableText(*FloatingMainOf(model));
    anchor->FloatingObjectProperties()->SetOffsetY(33);
    EXPECT_TRUE(TdxFloatingObjectAnchorMover(anchor).TryMoveAnchor(c.To));
    EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), c.After);
    EXPECT_EQ(FloatingMainOf(model)->Runs()->Count(), c.RunCount);
    EXPECT_EQ(anchor->FloatingObjectProperties()->OffsetY(), 33);
    // One undo must reverse the whole move, removal and insertion together, while leaving the
    // anchor at From.
    model.Undo();
    EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), before);
    model.Redo();
    EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), c.After);
  }
}

TEST(TdxFloatingObjectAnchorMover, RefusesItsOwnPlaceAndPositionsOutsideTheText) {
  TdxDocumentModel model;
  FloatingMainOf(model)->InsertText(0, u"abc");
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(1);
  const int32_t items = model.History()->Count();
  // In "a@bc|" the anchor occupies position 1, so 1 and 2 are the places directly before and after
  // it, and moving there would change nothing. The other two lie outside the text.
  for (int32_t position : {1, 2, -1, 99})
    EXPECT_FALSE(TdxFloatingObjectAnchorMover(anchor).TryMoveAnchor(position));
  // A refused move must not add a history item, or the next undo would appear to do nothing.
  EXPECT_EQ(model.History()->Count(), items);
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "a@bc|");
}

TEST(TdxFloatingObjectRunPropertyModifier, ModifiersWriteAndReadTheirProperty) {
  TdxDocumentModel model;
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  TdxFloatingObjectRunTextWrapTypeModifier(TdxFloatingObjectTextWrapType::Tight)
      .ModifyFloatingObjectRun(anchor, 0);
  EXPECT_EQ(anchor->FloatingObjectProperties()->TextWrapType(), TdxFloatingObjectTextWrapType::Tight);
  // Setting this value also replaces the Tight wrapping from above with None.
  TdxFloatingObjectRunIsBehindDocTextWrapTypeNoneModifier modifier(true);
  modifier.ModifyFloatingObjectRun(anchor, 0);
  EXPECT_TRUE(modifier.GetFloatingObjectValue(anchor));
  EXPECT_EQ(anchor->FloatingObjectProperties()->TextWrapType(), TdxFloatingObjectTextWrapType::None);
  TdxFloatingObjectRunFillColorModifier fill(0xFF00FF00);
  fill.ModifyFloatingObjectRun(anchor, 0);
  EXPECT_EQ(fill.GetFloatingObjectValue(anchor), 0xFF00FF00u);
}

TEST(TdxFloatingObjectRunPropertyModifier, AWidthMakesAnInvisibleOutlineBlack) {
  struct Case {
    TdxAlphaColor Before;
    TdxAlphaColor After;
  };
  // The top byte is the alpha. 0x00FFFFFF is white but fully transparent, so it turns opaque black
  // just as 0x00000000 does, while the opaque red is kept.
  for (const Case& c :
       {Case{0x00000000u, 0xFF000000u}, Case{0x00FFFFFFu, 0xFF000000u}, Case{0xFFFF0000u, 0xFFFF0000u}}) {
    TdxDocumentModel model;
    TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
    anchor->Shape()->SetOutlineColor(c.Before);
    TdxFloatingObjectRunOutlineWidthAndColorModifier(20).ModifyFloatingObjectRun(anchor, 0);
    EXPECT_EQ(anchor->Shape()->OutlineWidth(), 20);
    EXPECT_EQ(anchor->Shape()->OutlineColor(), c.After);
  }
}

TEST(TdxDocumentModel, NormalizeZOrderRenumbersObjectsOfEveryPart) {
  TdxDocumentModel model;
  TdxFloatingObjectAnchorRun* first = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  TdxFloatingObjectAnchorRun* second = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  TdxFloatingObjectAnchorRun* third = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  first->FloatingObjectProperties()->SetZOrder(40);
  second->FloatingObjectProperties()->SetZOrder(-3);
  third->FloatingObjectProperties()->SetZOrder(12);
  // The list is sorted by ascending Z order, not by place in the text: -3, 12, 40.
  const TdxZOrderedObjectList list = GetFloatingObjectList(*FloatingMainOf(model));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], second->FloatingObjectProperties());
  EXPECT_EQ(list[2], first->FloatingObjectProperties());
  // Objects behind the text and in front of it are numbered separately, each from 1. The one at -3
  // becomes 1 behind, while 12 and 40 become 1 and 2 in front.
  model.NormalizeZOrder();
  EXPECT_EQ(third->FloatingObjectProperties()->ZOrder(), 1);
  EXPECT_EQ(first->FloatingObjectProperties()->ZOrder(), 2);
  EXPECT_EQ(second->FloatingObjectProperties()->ZOrder(), 1);
  EXPECT_TRUE(second->FloatingObjectProperties()->IsBehindDoc());
}

namespace {

// One pixel is one twip at 1440 DPI.
std::unique_ptr<TdxOfficeImage> FloatingTestPicture(int32_t AWidth, int32_t AHeight) {
  platform::Bitmap bitmap = platform::Bitmap::Filled(AWidth, AHeight, 0xFF204080u);
  bitmap.DpiX = bitmap.DpiY = 1440;
  std::unique_ptr<TdxOfficeImage> image =
      TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
  // Callers dereference the result at once, so a failure has to stop the test here instead of
  // returning null.
  if (!image) throw std::runtime_error("no picture");
  return image;
}

}  // namespace

TEST(TdxFloatingObjectAnchorRun, APictureScalesAgainstItsOriginalSizeAndCopiesIntoAnotherDocument) {
  TdxDocumentModel model;
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  // The temporary picture is destroyed at the end of this statement, yet the content must go on
  // working.
  anchor->SetContent(
      std::make_unique<TdxPictureFloatingObjectContent>(anchor, *FloatingTestPicture(201, 100)));
  ASSERT_NE(anchor->PictureContent(), nullptr);
  EXPECT_EQ(anchor->OriginalSize(), (TSize{201, 100}));
  anchor->SetActualSize(TSize{201, 100});
  anchor->SetScaleX(50);  // 100.5 rounds to the even 100
  EXPECT_EQ(anchor->ActualSize(), (TSize{100, 100}));
  anchor->SetScaleY(-150);  // the magnitude counts
  EXPECT_EQ(anchor->ActualSize().cy, 150);
  EXPECT_FLOAT_EQ(anchor->ScaleY(), 150.0f);
  // While the actual size is marked invalid, the scale reads 100 whatever size is stored. The mark
  // is removed again before copying.
  anchor->PictureContent()->SetInvalidActualSize(true);
  EXPECT_EQ(anchor->ScaleX(), 100.0f);
  anchor->PictureContent()->SetInvalidActualSize(false);

  TdxDocumentModel target;
  TdxCustomDocumentModelCopyManager manager(FloatingMainOf(model), FloatingMainOf(target));
  auto* copied = dynamic_cast<TdxFloatingObjectAnchorRun*>(anchor->Copy(manager));
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied->PictureContent(), nullptr);
  EXPECT_EQ(copied->OriginalSize(), (TSize{201, 100}));
  EXPECT_EQ(copied->ActualSize(), (TSize{100, 150}));
  // The copy holds an image object of its own, not a pointer to the source's.
  EXPECT_NE(copied->PictureContent()->Image(), anchor->PictureContent()->Image());
}

TEST(TdxFloatingObjectAnchorRun, TypingAfterAnotherStepIsAStepOfItsOwn) {
  TdxDocumentModel model;
  TdxFloatingObjectAnchorRun* anchor = FloatingMainOf(model)->InsertFloatingObjectAnchor(0);
  FloatingMainOf(model)->InsertText(1, u"a");
  FloatingMainOf(model)->InsertText(2, u"b");  // right after: joins the typing step
  anchor->FloatingObjectProperties()->SetOffsetX(10);
  FloatingMainOf(model)->InsertText(3, u"c");  // after the move of the object: its own step
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "@abc|");
  model.Undo();
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "@ab|");
  EXPECT_EQ(anchor->FloatingObjectProperties()->OffsetX(), 10);
  model.Undo();
  EXPECT_EQ(anchor->FloatingObjectProperties()->OffsetX(), 0);
  // Removes "a" and "b" together, as they form one step. The anchor's insertion is an older step
  // and stays.
  model.Undo();
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "@|");
  model.Redo();
  model.Redo();
  model.Redo();
  EXPECT_EQ(FloatingPieceTableText(*FloatingMainOf(model)), "@abc|");
}
