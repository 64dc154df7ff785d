#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

TEST(TdxSpreadSheetDefinedNames, CaptionsAreUniquePerScopeWhateverTheLetterCase) {
  TSheetEditBook book;
  TdxSpreadSheetDefinedNames& names = book.Book.DefinedNames();
  TdxSpreadSheetDefinedName* total = names.Add(u"Total", u"Sheet1!$A$1");
  EXPECT_THROW_MESSAGE(names.Add(u"TOTAL", u"Sheet1!$A$2"), EdxSpreadSheetError,
                       u"Duplicate name \"TOTAL\" is found");
  TdxSpreadSheetDefinedName* local = names.Add(u"total", u"Sheet1!$B$1", book.Sheet);
  EXPECT_EQ(names.Count(), 2);
  EXPECT_EQ(names.IndexOf(u"TOTAL"), total->Index());  // the workbook name first
  EXPECT_EQ(names.IndexOf(u"TOTAL", book.Sheet), local->Index());
  EXPECT_EQ(names.GetItemByName(u"tOtAl", book.Sheet), local);
  // Renaming onto a caption of the same scope is refused and keeps the name as it was.
  TdxSpreadSheetDefinedName* sum = names.Add(u"Sum", u"=Sheet1!$C$1");
  EXPECT_THROW_MESSAGE(sum->SetCaption(u"total"), EdxSpreadSheetError, u"Duplicate name \"total\" is found");
  EXPECT_EQ(platform::ToUtf8(sum->Caption()), "Sum");
  total->SetCaption(u"TOTAL");  // letter case alone: nothing
  EXPECT_EQ(platform::ToUtf8(total->Caption()), "Total");
  total->SetCaption(u"Grand");
  EXPECT_EQ(names.GetItemByName(u"grand"), total);
  EXPECT_EQ(names.GetItemByName(u"total"), nullptr);
}

TEST(TdxSpreadSheetDefinedNames, ACaptionThatIsACellReferenceIsRefused) {
  TSheetEditBook book;
  TdxSpreadSheetDefinedNames& names = book.Book.DefinedNames();
  for (const char16_t* caption : {u"Nm1", u"xfd1048576", u"A1", u"R2C3", u"rc", u"R", u"C12"}) {
    SCOPED_TRACE(platform::ToUtf8(caption));
    EXPECT_THROW_MESSAGE(
        names.Add(caption, u"=1"), EdxSpreadSheetError,
        u"The name \"" + String(caption) + u"\" is a cell reference and cannot be a defined name");
  }
  EXPECT_EQ(names.Count(), 0);
  // Past the grid, or not a reference's shape, is a name.
  for (const char16_t* caption : {u"XFE1", u"Nm1x", u"Rate", u"Cost", u"R2C3D", u"A1048577"})
    names.Add(caption, u"=1");
  EXPECT_EQ(names.Count(), 6);
  TdxSpreadSheetDefinedName* rate = names.GetItemByName(u"Rate");
  EXPECT_THROW(rate->SetCaption(u"B2"), EdxSpreadSheetError);
  EXPECT_EQ(platform::ToUtf8(rate->Caption()), "Rate");
}

TEST(TdxSpreadSheetDefinedNames, ReferencesParseOrKeepTheOldOne) {
  TSheetEditBook book;
  book.Set(u"A1", u"42");
  TdxSpreadSheetDefinedName* name = book.Book.DefinedNames().Add(u"Rate", u"Sheet1!$A$1");
  EXPECT_EQ(platform::ToUtf8(name->Reference()), "=Sheet1!$A$1");
  EXPECT_EQ(platform::ToUtf8(name->ValueAsText()), "42");
  // The position in the message is the parser's.
  EXPECT_THROW(name->SetReference(u"=1+"), EdxSpreadSheetError);
  EXPECT_EQ(platform::ToUtf8(name->Reference()), "=Sheet1!$A$1");
  EXPECT_THROW(book.Book.DefinedNames().Add(u"Bad", u"=1+"), EdxSpreadSheetError);
  EXPECT_FALSE(book.Book.DefinedNames().Contains(u"Bad"));
}

TEST(TdxSpreadSheetDefinedNames, TextFormsAndTheNativeRecord) {
  TSheetEditBook book;
  auto* data = book.Book.AddSheet(u"Data");
  TdxSpreadSheetDefinedNames& names = book.Book.DefinedNames();
  EXPECT_EQ(platform::ToUtf8(names.Add(u"My Range", u"=Data!$A$1:$B$2", data)->ToString()),
            "'Data!My Range'");
  EXPECT_EQ(platform::ToUtf8(names.Add(u"Rate", u"=Data!$C$1")->ToString()), "Rate");
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  for (int32_t i = 0; i < names.Count(); ++i) names.GetName(i)->SaveToStream(writer);
  const std::vector<uint8_t> bytes = stream.Data();

  TSheetEditBook other;
  other.Book.AddSheet(u"Data");
  platform::MemoryStream input(bytes);
  TcxReader reader(input);
  other.Book.DefinedNames().AddFromStream(reader);
  other.Book.DefinedNames().AddFromStream(reader);
  ASSERT_EQ(other.Book.DefinedNames().Count(), 2);
  EXPECT_EQ(platform::ToUtf8(other.Book.DefinedNames().GetName(0)->ToString()), "'Data!My Range'");
  EXPECT_EQ(platform::ToUtf8(other.Book.DefinedNames().GetName(1)->Reference()), "=Data!$C$1");
  // A record cut short, or one naming a sheet that is not there, adds nothing.
  for (size_t cut : {size_t{3}, bytes.size() / 2}) {
    platform::MemoryStream shortInput(
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut)));
    TcxReader shortReader(shortInput);
    TSheetEditBook third;
    EXPECT_ANY_THROW(third.Book.DefinedNames().AddFromStream(shortReader));
    EXPECT_EQ(third.Book.DefinedNames().Count(), 0);
  }
}

TEST(TdxSpreadSheetDefinedNames, ARemovedSheetLeavesNoTwoWorkbookNamesOfOneCaption) {
  TSheetEditBook book;
  auto* data = book.Book.AddSheet(u"Data");
  TdxSpreadSheetDefinedNames& names = book.Book.DefinedNames();
  names.Add(u"Total", u"=Sheet1!$A$1");
  names.Add(u"total", u"=Data!$A$1", data);
  names.Add(u"Local", u"=Data!$B$1", data);
  book.Book.DeleteSheet(data);
  EXPECT_EQ(names.Count(), 2);
  EXPECT_EQ(names.GetItemByName(u"Local")->Scope(), nullptr);  // now a workbook name
  EXPECT_EQ(platform::ToUtf8(names.GetItemByName(u"Total")->Reference()), "=Sheet1!$A$1");
}
