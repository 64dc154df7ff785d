/*
 * Exercises hyperlinks on cells and on a sheet's containers: how a value selects the kind, what
 * following a link opens or asks, how cells show it, how row changes move it, and how it is saved
 * and undone. Cell hyperlinks sit in the sheet's list in the order they were added, while a
 * container holds its own outside that list. Both record into the workbook's one history, so the
 * step counts passed to Undo and Redo depend on every edit made before. Links are followed through
 * a recording handler, so nothing reaches the desktop.
 */
#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using HTK = TdxSpreadSheetHyperlinkTargetKind;

namespace {

// Records what following a hyperlink asked of the desktop.
class TRecordingHandler : public IdxSpreadSheetHyperlinkHandler {
 public:
  bool OpenAddress(const String& AAddress) override {
    Opened.push_back(platform::ToUtf8(AAddress));
    return OpenResult;
  }
  bool ConfirmOpen(const String& ATarget) override {
    Confirmed.push_back(platform::ToUtf8(ATarget));
    return ConfirmResult;
  }
  std::vector<std::string> Opened, Confirmed;
  // By default opening succeeds and every confirmation is refused, so a target that needs asking
  // is not opened unless a test sets ConfirmResult.
  bool OpenResult = true, ConfirmResult = false;
};

}  // namespace

TEST(TdxSpreadSheetHyperlinks, TheValueDecidesTheKind) {
  TSheetEditBook book;
  book.Book.AddSheet(u"Data");
  TdxSpreadSheetHyperlink* link = book.Sheet->Hyperlinks().Add(u"B2");
  // The scheme is recognized in any letter case and stored in lower case. Everything after
  // "?subject=" is subject text: a space becomes %20, "&" %26, the second "?" %3F and "=" %3D.
  link->SetValue(u"MAILTO:someone@example.com?subject=Q1 & Q2?cc=x");
  EXPECT_EQ(link->ValueType(), TdxSpreadSheetHyperlinkValueType::hvtEMail);
  // The subject is percent-encoded: it cannot add fields to the message.
  EXPECT_EQ(platform::ToUtf8(link->Value()), "mailto:someone@example.com?subject=Q1%20%26%20Q2%3Fcc%3Dx");
  // A leading "=" makes the value a reference. The sheet name stays in it because Data is not the
  // sheet that holds the link.
  link->SetValue(u"=Data!B3");
  EXPECT_EQ(link->ValueType(), TdxSpreadSheetHyperlinkValueType::hvtReference);
  EXPECT_EQ(platform::ToUtf8(link->Value()), "=Data!B3");
  // The cell took the first value as its text and keeps it.
  EXPECT_EQ(platform::ToUtf8(link->DisplayText()),
            "mailto:someone@example.com?subject=Q1%20%26%20Q2%3Fcc%3Dx");
  link->SetValue(u"https://example.com/");
  EXPECT_EQ(link->ValueType(), TdxSpreadSheetHyperlinkValueType::hvtFileOrWebPage);
}

TEST(TdxSpreadSheetHyperlinks, FollowingOpensOnlyWhatIsSafeWithoutAsking) {
  TSheetEditBook book;
  auto* data = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Data"));
  // Starts from the other sheet, so Data can be active at the end only because the link was
  // followed.
  book.Book.SetActiveSheet(book.Sheet);
  struct Case {
    const char16_t* Value;
    HTK Kind;
    bool Asks;
    bool Opens;  // with the user refusing every confirmation
  };
  // In these cases only http, https and mailto open without a question, whatever the letter case.
  // File addresses, network and drive paths and script addresses are of the kind htkOther and ask
  // first.
  const Case cases[] = {
      {u"http://example.com", HTK::htkWeb, false, true},
      {u"HTTPS://example.com/a", HTK::htkWeb, false, true},
      {u"mailto:a@example.com", HTK::htkEMail, false, true},
      {u"file:///etc/passwd", HTK::htkOther, true, false},
      {u"\\\\server\\share\\run.exe", HTK::htkOther, true, false},
      {u"javascript:alert(1)", HTK::htkOther, true, false},
      {u"C:\\report.xlsx", HTK::htkOther, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Value));
    TdxSpreadSheetHyperlink* link = book.Sheet->Hyperlinks().Add(0, 0);
    link->SetValue(c.Value);
    EXPECT_EQ(link->TargetKind(), c.Kind);
    TRecordingHandler handler;
    link->Execute(handler);
    EXPECT_EQ(handler.Confirmed.size(), c.Asks ? 1u : 0u);
    EXPECT_EQ(handler.Opened.size(), c.Opens ? 1u : 0u);
    // The link is marked as executed only when something was opened; a refused confirmation leaves
    // the mark unset.
    EXPECT_EQ(link->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havExecuted), c.Opens);
    // Confirmed, the other targets open too.
    TRecordingHandler yes;
    yes.ConfirmResult = true;
    link->Execute(yes);
    EXPECT_EQ(yes.Opened.size(), 1u);
    // The next case adds its link at the same cell and must not find this one there, with its
    // value and its executed mark.
    book.Sheet->Hyperlinks().Delete(link);
  }
  // An address the desktop cannot open is reported.
  TdxSpreadSheetHyperlink* web = book.Sheet->Hyperlinks().Add(0, 0);
  web->SetValue(u"http://example.com");
  TRecordingHandler failing;
  // The handler gets the address but answers false, and Execute turns that answer into an
  // exception naming the address.
  failing.OpenResult = false;
  EXPECT_THROW_MESSAGE(web->Execute(failing), EdxSpreadSheetHyperlinkExecuteError,
                       u"\"http://example.com\" cannot be opened.");
  // A place in the workbook is shown without the desktop.
  TdxSpreadSheetHyperlink* place = book.Sheet->Hyperlinks().Add(1, 0);
  place->SetValue(u"=Data!C4");
  TRecordingHandler none;
  place->Execute(none);
  EXPECT_TRUE(none.Opened.empty());
  EXPECT_EQ(book.Book.ActiveSheet(), data);
}

TEST(TdxSpreadSheetHyperlinks, CellsShowTheLinkAndUndoBringsItBackInPlace) {
  TSheetEditBook book;
  TdxSpreadSheetHyperlinks& links = book.Sheet->Hyperlinks();
  links.Add(u"A1")->SetValue(u"http://one.example");
  TdxSpreadSheetHyperlink* b2 = links.Add(u"B2:C3");
  b2->SetValue(u"http://two.example");
  links.Add(u"C3")->SetValue(u"http://three.example");
  // Row 2 and column 2, counted from zero, are C3, which lies both in B2:C3 and in the link added
  // after it.
  EXPECT_EQ(platform::ToUtf8(links.FindItem(2, 2)->Value()), "http://three.example");  // the later one
  EXPECT_EQ(book.Text(u"B2"), "http://two.example");
  // Only the first cell of the area takes the value as its text. The other cells stay empty but
  // still get the hyperlink font.
  EXPECT_EQ(book.Text(u"C2"), "");
  EXPECT_TRUE(book.Cell(u"C2")->StyleHandle()->Font()->Style.Contains(TFontStyle::fsUnderline));
  // Deleting the first of three and undoing it puts it back first.
  links.Delete(links.First());
  EXPECT_EQ(links.Count(), 2);
  // One step brings back the link and its place in the list; putting it back at the end would
  // change which link Items(1) means below.
  book.Book.History().Undo(1);
  ASSERT_EQ(links.Count(), 3);
  EXPECT_EQ(platform::ToUtf8(links.First()->Value()), "http://one.example");
  // Undo of a change acts on that hyperlink, not on the last one.
  links.Items(1)->SetValue(u"http://changed.example");
  book.Book.History().Undo(1);
  EXPECT_EQ(platform::ToUtf8(links.Items(1)->Value()), "http://two.example");
  EXPECT_EQ(platform::ToUtf8(links.Items(2)->Value()), "http://three.example");
  book.Book.History().Redo(1);
  EXPECT_EQ(platform::ToUtf8(links.Items(1)->Value()), "http://changed.example");
  // Removing it gives its cells the default font again.
  links.Delete(links.Items(1));
  // C2 is checked because only the removed link covered it. C3 still belongs to another link and
  // would prove nothing.
  EXPECT_FALSE(book.Cell(u"C2")->StyleHandle()->Font()->Style.Contains(TFontStyle::fsUnderline));
}

TEST(TdxSpreadSheetHyperlinks, TheListIsWrittenAndReadBack) {
  TSheetEditBook book;
  TdxSpreadSheetHyperlinks& links = book.Sheet->Hyperlinks();
  TdxSpreadSheetHyperlink* mail = links.Add(u"A1:B1");
  mail->SetValue(u"mailto:a@example.com?subject=Hi");
  mail->SetScreenTip(u"Write");
  links.Add(u"C5")->SetValue(u"=Sheet1!D9");
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  links.SaveToStream(writer);
  // A copy of the written bytes, which the checks below cut short and alter.
  const std::vector<uint8_t> bytes = stream.Data();

  // Reads into a second workbook, so nothing found there can be left over from the list that was
  // written.
  TSheetEditBook other;
  platform::MemoryStream input(bytes);
  TcxReader reader(input);
  other.Sheet->Hyperlinks().LoadFromStream(reader);
  ASSERT_EQ(other.Sheet->Hyperlinks().Count(), 2);
  EXPECT_EQ(platform::ToUtf8(other.Sheet->Hyperlinks().First()->Value()), "mailto:a@example.com?subject=Hi");
  EXPECT_EQ(platform::ToUtf8(other.Sheet->Hyperlinks().First()->ScreenTip()), "Write");
  EXPECT_EQ(other.Sheet->Hyperlinks().Last()->Area(), SheetArea(u"C5"));
  // A stream cut anywhere, or with a count larger than its data, changes nothing.
  for (size_t cut : {size_t{2}, size_t{9}, bytes.size() - 3}) {
    SCOPED_TRACE(cut);
    // The first four bytes hold the count, so a cut at 2 breaks the count itself. The cut at 9
    // falls early in the data after it, and the last one drops the final three bytes.
    platform::MemoryStream shortInput(
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut)));
    TcxReader shortReader(shortInput);
    EXPECT_ANY_THROW(other.Sheet->Hyperlinks().LoadFromStream(shortReader));
    // The two links loaded before must survive each failure, so a load may replace the list only
    // after it has read everything.
    EXPECT_EQ(other.Sheet->Hyperlinks().Count(), 2);
  }
  std::vector<uint8_t> huge = bytes;
  // Lowest byte first, these four bytes make the count 0x7FFFFFFF, or 2147483647. It is the
  // largest signed 32-bit number and still positive, so a test for negative counts would not stop
  // it.
  huge[0] = 0xFF;
  huge[1] = 0xFF;
  huge[2] = 0xFF;
  huge[3] = 0x7F;
  platform::MemoryStream hugeInput(huge);
  TcxReader hugeReader(hugeInput);
  EXPECT_ANY_THROW(other.Sheet->Hyperlinks().LoadFromStream(hugeReader));
}

TEST(TdxSpreadSheetHyperlinks, InsertedAndDeletedRowsMoveThem) {
  TSheetEditBook book;
  TdxSpreadSheetHyperlinks& links = book.Sheet->Hyperlinks();
  links.Add(u"B5")->SetValue(u"http://a.example");
  links.Add(u"C3")->SetValue(u"http://b.example");
  // Inserts two rows before index 3, which is row 4. B5 lies below and moves to B7; C3 lies above
  // and stays.
  dxSpreadSheetInsertRows(book.Sheet, 3, 2);
  EXPECT_EQ(links.First()->Area(), SheetArea(u"B7"));
  EXPECT_EQ(links.Last()->Area(), SheetArea(u"C3"));
  // Index 6 is row 7, the only row of the moved link, so the link goes with its row.
  dxSpreadSheetDeleteRows(book.Sheet, 6, 1);
  EXPECT_EQ(links.Count(), 1);
  // Two steps back: the first restores the deleted row with its link at B7, the second takes out
  // the inserted rows and returns the link to B5. It is also first in the list again.
  book.Book.History().Undo(2);
  ASSERT_EQ(links.Count(), 2);
  EXPECT_EQ(links.First()->Area(), SheetArea(u"B5"));
}

TEST(TdxSpreadSheetHyperlinks, ClearingValuesRemovesTheHyperlinksThatStartThere) {
  TSheetEditBook book;
  TdxSpreadSheetHyperlinks& links = book.Sheet->Hyperlinks();
  links.Add(u"B2:C2")->SetValue(u"http://a.example");
  links.Add(u"E5")->SetValue(u"http://b.example");
  // B2:C2 starts inside A1:B3 and is removed although C2 lies outside. What counts is the link's
  // first cell, not whether the whole area is covered.
  book.Sheet->ClearCells(SheetArea(u"A1:B3"));
  ASSERT_EQ(links.Count(), 1);
  EXPECT_EQ(links.First()->Area(), SheetArea(u"E5"));
  // The clearing and the removal of the link are one step, so a single undo restores both.
  book.Book.History().Undo(1);
  EXPECT_EQ(links.Count(), 2);
}

TEST(TdxSpreadSheetHyperlinks, AWholeColumnLinkChangesOnlyTheCellsThatExist) {
  TSheetEditBook book;
  book.Set(u"C7", u"x");
  // The sides are left, top, right and bottom: from column index 2, over every row of the sheet.
  // C7 is the one cell there that already has content.
  TdxSpreadSheetHyperlink* link = book.Sheet->Hyperlinks().Add(TRect{2, 0, 3, dxSpreadSheetMaxRowIndex});
  link->SetValue(u"http://a.example");
  EXPECT_TRUE(book.Cell(u"C7")->StyleHandle()->Font()->Style.Contains(TFontStyle::fsUnderline));
  EXPECT_LE(book.Sheet->Rows().Count(), 2);  // rows 1 and 7, not a million
}

TEST(TdxSpreadSheetHyperlinks, IterationWalksTheListInOrderAndSurvivesDeletes) {
  TSheetEditBook book;
  TdxSpreadSheetHyperlinks& links = book.Sheet->Hyperlinks();
  std::vector<TdxSpreadSheetHyperlink*> added;
  for (int32_t i = 0; i < 5; ++i) added.push_back(links.Add(i, 0));
  // Takes one out of the middle, so its neighbours must be joined in both directions; the two
  // walks below check one direction each.
  links.Delete(added[2]);
  std::vector<TdxSpreadSheetHyperlink*> walked;
  for (TdxSpreadSheetHyperlink* link : links) walked.push_back(link);
  EXPECT_EQ(walked, (std::vector<TdxSpreadSheetHyperlink*>{added[0], added[1], added[3], added[4]}));
  std::vector<TdxSpreadSheetHyperlink*> backwards;
  // Starts at the last link and ends when Prev gives null, which it does for the first one.
  for (TdxSpreadSheetHyperlink* link = links.Last(); link != nullptr; link = links.Prev(link))
    backwards.push_back(link);
  EXPECT_EQ(backwards, (std::vector<TdxSpreadSheetHyperlink*>{added[4], added[3], added[1], added[0]}));
  // Index 2 was deleted, so the link after added[1] is now added[3].
  EXPECT_EQ(links.Next(added[1]), added[3]);
  EXPECT_EQ(links.Next(added[4]), nullptr);
  EXPECT_EQ(links.Prev(links.First()), nullptr);
  // The old positional entry point still answers the same.
  for (int32_t i = 0; i < links.Count(); ++i) EXPECT_EQ(links.Items(i), walked[static_cast<size_t>(i)]);
}

TEST(TdxSpreadSheetHyperlinks, UndoOfAnObjectsHyperlinkActsOnThatObjectsOwnHyperlink) {
  TSheetEditBook book;
  TdxSpreadSheetHyperlinks& links = book.Sheet->Hyperlinks();
  links.Add(u"A1")->SetValue(u"http://cell.example");
  TdxSpreadSheetContainer* first = book.Sheet->Containers().Add<TdxSpreadSheetContainer>();
  TdxSpreadSheetContainer* second = book.Sheet->Containers().Add<TdxSpreadSheetContainer>();
  first->CreateHyperlink()->SetValue(u"http://first.example");
  second->CreateHyperlink()->SetValue(u"mailto:b@example.com");
  // Added after the objects' links, so an undo that simply took the newest or last link would
  // change this one and be noticed.
  links.Add(u"B2")->SetValue(u"http://later.example");
  // Gives "-" for an object without a hyperlink, so presence and value can be checked in one
  // comparison.
  auto value = [](TdxSpreadSheetContainer* AObject) {
    return AObject->Hyperlink() != nullptr ? platform::ToUtf8(AObject->Hyperlink()->Value())
                                           : std::string("-");
  };
  // Joins the first and last values of the sheet's list, which are all of it while the count is 2.
  // The list must not be empty here.
  auto cells = [&] { return platform::ToUtf8(links.First()->Value() + u" " + links.Last()->Value()); };
  // The objects' hyperlinks have no cells and are not items of the sheet's list.
  EXPECT_EQ(links.Count(), 2);
  EXPECT_EQ(first->Hyperlink()->GetContainer(), first);
  // Index -1 marks a hyperlink that is not in the sheet's list; its way back to the owner is
  // GetContainer.
  EXPECT_EQ(first->Hyperlink()->Index(), -1);
  EXPECT_EQ(links.FindItem(0, 0), links.First());
  EXPECT_EQ(book.Text(u"B1"), "");
  TdxSpreadSheetHistory& history = book.Book.History();
  const std::string cellLinks = cells();
  // An edit of the first object's hyperlink is undone on it, whatever comes after it in the list.
  first->Hyperlink()->SetValue(u"http://changed.example");
  history.Undo(1);
  EXPECT_EQ(value(first), "http://first.example");
  EXPECT_EQ(value(second), "mailto:b@example.com");
  EXPECT_EQ(cells(), cellLinks);
  history.Redo(1);
  EXPECT_EQ(value(first), "http://changed.example");
  // Taking it away and giving a new one are steps of their own, undone and redone in place.
  second->DeleteHyperlink();
  EXPECT_EQ(value(second), "-");
  // The object already has a hyperlink, so this replaces it. Creating the new one and setting its
  // value are recorded as two steps.
  first->CreateHyperlink()->SetValue(u"=Sheet1!C3");
  // Takes back the value and then the creation, which returns the replaced hyperlink. The next
  // single undo reverses the deletion on the second object.
  history.Undo(2);
  EXPECT_EQ(value(first), "http://changed.example");
  history.Undo(1);
  EXPECT_EQ(value(second), "mailto:b@example.com");
  EXPECT_EQ(second->Hyperlink()->GetContainer(), second);
  // Repeats all three steps in their old order: the deletion on the second object, then the
  // creation and the value on the first.
  history.Redo(3);
  // The value was set as "=Sheet1!C3"; the name of the link's own sheet is dropped when it is read
  // back.
  EXPECT_EQ(value(first), "=C3");
  EXPECT_EQ(value(second), "-");
  // Deleting through the list takes it from its object.
  links.Delete(first->Hyperlink());
  EXPECT_EQ(value(first), "-");
  EXPECT_EQ(cells(), cellLinks);
  history.Undo(1);
  EXPECT_EQ(value(first), "=C3");
}

TEST(TdxSpreadSheetHyperlinks, AnObjectKeepsItsHyperlinkInItsRecordAndThroughDeletion) {
  TSheetEditBook book;
  TdxSpreadSheetContainers& objects = book.Sheet->Containers();
  TdxSpreadSheetContainer* object = objects.Add<TdxSpreadSheetContainer>();
  TdxSpreadSheetHyperlink* link = object->CreateHyperlink();
  link->SetValue(u"mailto:a@example.com?subject=Hi there");
  link->SetScreenTip(u"Write");
  // Undoing the object's deletion gives it back with exactly one hyperlink, as it was.
  objects.Delete(object);
  book.Book.History().Undo(1);
  ASSERT_EQ(objects.Count(), 1);
  // The pointer from before the deletion is not used again; the object is taken afresh from the
  // list.
  object = objects.Items(0);
  ASSERT_NE(object->Hyperlink(), nullptr);
  EXPECT_EQ(platform::ToUtf8(object->Hyperlink()->Value()), "mailto:a@example.com?subject=Hi%20there");
  EXPECT_EQ(platform::ToUtf8(object->Hyperlink()->ScreenTip()), "Write");
  // Restoring the object must not put its hyperlink into the sheet's list.
  EXPECT_EQ(book.Sheet->Hyperlinks().Count(), 0);

  platform::MemoryStream stream;
  TcxWriter writer(stream);
  object->SaveToStream(writer);
  const std::vector<uint8_t> bytes = stream.Data();
  struct TCase {
    int32_t Version;
    bool HasHyperlink;
  };
  // The same bytes are read each time and only the version given to the reader differs. Versions
  // 13 and 7 take the hyperlink record at the end; version 6 stops before it.
  for (const TCase& c : {TCase{13, true}, TCase{7, true}, TCase{6, false}}) {
    SCOPED_TRACE(c.Version);
    TdxSpreadSheetContainer* copy = objects.Add<TdxSpreadSheetContainer>();
    // Gives the copy a hyperlink beforehand, so the load has to replace it or, for version 6,
    // remove it. On a bare object a missing removal would go unseen.
    copy->CreateHyperlink()->SetValue(u"http://old.example");
    platform::MemoryStream input(bytes);
    TcxReader reader(input, c.Version);
    copy->LoadFromStream(reader);
    ASSERT_EQ(copy->Hyperlink() != nullptr, c.HasHyperlink);
    if (c.HasHyperlink) {
      EXPECT_EQ(copy->Hyperlink()->GetContainer(), copy);
      EXPECT_EQ(platform::ToUtf8(copy->Hyperlink()->Value()), "mailto:a@example.com?subject=Hi%20there");
    }
  }
  // A hyperlink record of an unknown kind is refused; the object keeps the hyperlink it had.
  platform::MemoryStream linkStream;
  TcxWriter linkWriter(linkStream);
  object->Hyperlink()->SaveToStream(linkWriter);
  std::vector<uint8_t> bad = bytes;
  // The difference of the sizes is where the hyperlink record starts, and the kind is at offset 16
  // in it. If the object took 200 bytes and the record 60, the kind would be at 200 - 60 + 16 =
  // 156.
  const size_t kind = bytes.size() - linkStream.Data().size() + 16;  // the record ends the object's
  // Confirms the position before the byte is overwritten. If the record's layout changes, the test
  // stops here instead of damaging some other field.
  ASSERT_EQ(bad[kind], static_cast<uint8_t>(TdxSpreadSheetHyperlinkValueType::hvtEMail));
  bad[kind] = 9;
  platform::MemoryStream badInput(bad);
  TcxReader badReader(badInput);
  // Items(1) is the copy loaded as version 13 in the loop above, so it has a hyperlink to lose.
  // Items(0) is the original object.
  EXPECT_THROW(objects.Items(1)->LoadFromStream(badReader), EdxSpreadSheetReaderError);
  ASSERT_NE(objects.Items(1)->Hyperlink(), nullptr);
}

TEST(TdxSpreadSheetHyperlinks, TheEditDialogsSaveIsOneStepOnTheTargetOrTheFocusedObject) {
  TSheetEditBook book;
  TdxSpreadSheetHyperlinks& links = book.Sheet->Hyperlinks();
  TdxSpreadSheetHyperlink* cell = links.Add(u"A1");
  cell->SetValue(u"http://old.example");
  cell->SetScreenTip(u"Old tip");
  TdxSpreadSheetHyperlink edited(&links);  // what the dialog filled, in no list
  edited.SetArea(SheetArea(u"B2:B3"));
  edited.SetValue(u"mailto:x@example.com");
  TdxSpreadSheetHistory& history = book.Book.History();
  // An existing cell hyperlink takes the new area, kind and values; the empty tip is dropped.
  EXPECT_EQ(links.AssignHyperlink(edited, cell), cell);
  EXPECT_EQ(cell->ValueType(), TdxSpreadSheetHyperlinkValueType::hvtEMail);
  EXPECT_EQ(cell->Area(), SheetArea(u"B2:B3"));
  EXPECT_EQ(platform::ToUtf8(cell->ScreenTip()), "");
  EXPECT_TRUE(book.Cell(u"B3")->StyleHandle()->Font()->Style.Contains(TFontStyle::fsUnderline));
  // A single step brings back value, tip and area together, so the whole assignment was recorded
  // as one action.
  history.Undo(1);
  EXPECT_EQ(platform::ToUtf8(cell->Value() + u" " + cell->ScreenTip()), "http://old.example Old tip");
  EXPECT_EQ(cell->Area(), SheetArea(u"A1"));
  // With no target, a focused object gets the hyperlink; undo takes it away again.
  TdxSpreadSheetContainer* object = book.Sheet->Containers().Add<TdxSpreadSheetContainer>();
  // Counted after the object was added, so the difference below covers the assignment alone.
  const int32_t steps = history.UndoActionCount();
  TdxSpreadSheetHyperlink* made = links.AssignHyperlink(edited, nullptr, object);
  EXPECT_EQ(made, object->Hyperlink());
  EXPECT_EQ(platform::ToUtf8(made->Value()), "mailto:x@example.com");
  // Still only the link at A1: neither the dialog's copy nor the object's new hyperlink is an item
  // of the list.
  EXPECT_EQ(links.Count(), 1);
  EXPECT_EQ(history.UndoActionCount(), steps + 1);
  history.Undo(1);
  EXPECT_EQ(object->Hyperlink(), nullptr);
  history.Redo(1);
  // Read through the object instead of "made", so the check does not rely on redo bringing back
  // the same pointer.
  ASSERT_NE(object->Hyperlink(), nullptr);
  EXPECT_EQ(platform::ToUtf8(object->Hyperlink()->Value()), "mailto:x@example.com");
  // With neither, a new item of the list over the edited area.
  TdxSpreadSheetHyperlink* added = links.AssignHyperlink(edited, nullptr);
  EXPECT_EQ(links.Count(), 2);
  EXPECT_EQ(added->Area(), SheetArea(u"B2:B3"));
}
