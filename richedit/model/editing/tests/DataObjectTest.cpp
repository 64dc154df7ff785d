#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text/CodePages.h"
#include "platform/ui/Clipboard.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/DataObject.h"

namespace {

TdxDataObjectBytes DataObjectTestBytes(const std::string& AText) {
  return TdxDataObjectBytes(AText.begin(), AText.end());
}

// Every test copies to a clipboard of its own, in the system code page of Russian Windows.
class DataObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TdxDataObjectFormats::SetClipboard(&FClipboard);
    platform::text::SetSystemCodePages(1251, 866);
  }
  void TearDown() override {
    TdxDataObjectFormats::SetClipboard(nullptr);
    platform::text::ResetSystemCodePages();
  }
  platform::MemoryClipboard FClipboard;
};

}  // namespace

TEST_F(DataObjectTest, TablesHoldTheNamedFormatsAndRegisteredIdentifiers) {
  EXPECT_EQ(TdxDataObjectFormats::Identifier(u"UnicodeText"), 13);
  EXPECT_EQ(TdxDataObjectFormats::Identifier(u"Locale"), 16);
  EXPECT_EQ(TdxDataObjectFormats::FindDataFormatName(13), String(u"UnicodeText"));
  EXPECT_FALSE(TdxDataObjectFormats::FindDataFormatName(4).has_value());
  uint16_t rtf = TdxDataObjectFormats::Identifier(u"Rich Text Format");
  EXPECT_GE(rtf, TdxDataObjectFormats::FirstRegisteredIdentifier);
  EXPECT_NE(rtf, TdxDataObjectFormats::Identifier(u"Rich Text Format Without Objects"));
  EXPECT_EQ(TdxDataObjectFormats::Names().front(), u"Text");
  EXPECT_EQ(TdxDataObjectFormats::Names()[16], u"HTML Format");
  EXPECT_EQ(TdxDataObjectFormats::ItemClass(u"Rich Text Format"), TdxDataObjectItemClass::Ansi);
  EXPECT_EQ(TdxDataObjectFormats::ItemClass(u"Palette"), TdxDataObjectItemClass::Unicode);
  EXPECT_EQ(TdxDataObjectFormats::RegisterDataFormat(u""), 0);
  EXPECT_EQ(TdxDataObjectFormats::MimeType(u"Unknown"), "");

  // "HTML Format" keeps 255 until the HTML paste registers it; then the clipboard decides.
  if (TdxDataObjectFormats::Identifier(u"HTML Format") == 255) {
    FClipboard.SetData("text/html", DataObjectTestBytes("<b>x</b>"));
    uint16_t html = TdxDataObjectFormats::RegisterDataFormat(u"HTML Format");
    EXPECT_GE(html, TdxDataObjectFormats::FirstRegisteredIdentifier);
    EXPECT_EQ(TdxDataObjectFormats::RegisterDataFormat(u"HTML Format"), html);  // a name keeps its number
  }
  FClipboard.SetData("text/html", DataObjectTestBytes("<b>x</b>"));
  EXPECT_TRUE(TdxDataObjectFormats::HasDataFormat(u"HTML Format"));
  EXPECT_EQ(TdxClipboardPasteSource().GetDataAsText(u"HTML Format"), u"<b>x</b>");
  FClipboard.SetData("text/plain", DataObjectTestBytes("x"));
  EXPECT_FALSE(TdxDataObjectFormats::HasDataFormat(u"HTML Format"));
  EXPECT_EQ(TdxClipboardPasteSource().GetDataAsText(u"HTML Format"), u"");
}

TEST_F(DataObjectTest, ItemsTakeTheValueUpToItsTerminator) {
  struct Case {
    String Format;
    TdxDataObjectValue Value;
    TdxDataObjectBytes Expected;
    String Text;
  } cases[] = {
      {u"Rich Text Format", DataObjectTestBytes(std::string("ab\0cd", 5)), DataObjectTestBytes("ab"), u"ab"},
      {u"Rich Text Format", DataObjectTestBytes("abc"), DataObjectTestBytes("abc"), u"abc"},  // no terminator
      {u"Text", String(u"\u0416z"), {0xC6, 'z'}, u"\u0416z"},
      {u"UnicodeText", String(u"\u0416z\0tail", 7), {0x16, 0x04, 'z', 0}, u"\u0416z"},
      {u"UnicodeText", DataObjectTestBytes(std::string("a\0b\0\0\0c\0", 8)), {'a', 0, 'b', 0}, u"ab"},
      {u"UnicodeText", DataObjectTestBytes(std::string("a\0b", 3)), {'a', 0}, u"a"},  // odd byte dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Format + u" " + c.Text));
    std::unique_ptr<TdxDataObjectItem> item = TdxDataObjectItem::CreateDataObjectItem(c.Format);
    item->SetData(c.Value);
    EXPECT_EQ(item->Data(), c.Expected);
    EXPECT_EQ(item->GetAsString(), c.Text);
  }
}

TEST_F(DataObjectTest, CopyPlacesTheRtfAndTheTextAndStoringAnUnkeptFormatFails) {
  FClipboard.SetData("text/old", DataObjectTestBytes("old"));
  TdxDataObject data;
  EXPECT_TRUE(WriteCopiedContent(data, "{\\rtf1 \\'c6}", u"\u0416"));
  // Both RTF formats travel as text/rtf, with the same bytes.
  EXPECT_EQ(FClipboard.Formats(), (std::vector<std::string>{"text/plain", "text/rtf"}));
  EXPECT_EQ(FClipboard.Data("text/rtf"), DataObjectTestBytes("{\\rtf1 \\'c6}"));
  EXPECT_EQ(TdxDataObjectFormats::MimeType(u"Rich Text Format Without Objects"), "text/rtf");
  EXPECT_EQ(FClipboard.Text(), u"\u0416");
  EXPECT_TRUE(data.ContainsData(u"Rich Text Format"));
  EXPECT_FALSE(data.ContainsData(u"HTML Format"));
  EXPECT_TRUE(data.GetData(u"Rich Text Format").empty());  // the writer does not read back

  EXPECT_FALSE(data.SetData(u"SuppressStoreImageSize", String(u"1")));
  EXPECT_FALSE(data.SetData(u"Palette", String(u"x")));
  EXPECT_EQ(FClipboard.Text(), u"\u0416");  // a refused write leaves the clipboard as it was
  data.Close();                             // a stray Close neither throws nor ends a bracket
  EXPECT_EQ(FClipboard.OpenCount(), 0);

  TdxClipboardPasteSource paste;
  EXPECT_TRUE(paste.ContainsData(u"UnicodeText"));
  EXPECT_EQ(paste.GetDataAsText(u"UnicodeText"), u"\u0416");
  EXPECT_EQ(paste.GetDataAsText(u"Rich Text Format"), u"{\\rtf1 \\'c6}");
  EXPECT_EQ(paste.GetData(u"Text"), TdxDataObjectBytes{0xC6});
  EXPECT_EQ(paste.GetData(u"Rich Text Format Without Objects"), DataObjectTestBytes("{\\rtf1 \\'c6}"));
  EXPECT_TRUE(paste.GetData(u"Bitmap").empty());
  EXPECT_FALSE(TdxEmptyPasteSource().ContainsData(u"UnicodeText"));
}

TEST_F(DataObjectTest, CopyOfADocumentUsesTheRegisteredExporter) {
  TdxDocumentModel model;
  TdxSimplePieceTable& table = *model.MainPieceTable();
  table.InsertText(0, u"ab");
  TdxDataObject data;
  SetRtfClipboardExporter(nullptr);
  EXPECT_TRUE(CopyDocumentToDataObject(data, model));
  EXPECT_EQ(FClipboard.Formats(), std::vector<std::string>{"text/plain"});
  EXPECT_EQ(FClipboard.Text(), u"ab");
  SetRtfClipboardExporter([](TdxDocumentModel& AModel) {
    return "{\\rtf1 " + platform::ToUtf8(AModel.MainPieceTable()->GetPlainText(0, 2)) + "}";
  });
  EXPECT_TRUE(CopyDocumentToDataObject(data, model));
  SetRtfClipboardExporter(nullptr);
  EXPECT_EQ(FClipboard.Data("text/rtf"), DataObjectTestBytes("{\\rtf1 ab}"));
}

TEST_F(DataObjectTest, DragStoreReplacesOutsideABracketAndAccumulatesInside) {
  TdxDragAndDropDataObject data;
  data.SetData(u"UnicodeText", String(u"a"));
  data.SetData(u"Rich Text Format", DataObjectTestBytes("{r}"));
  EXPECT_EQ(data.GetFormats(), std::vector<String>{u"Rich Text Format"});
  EXPECT_FALSE(data.SetData(u"UnicodeText", String()));  // nothing to store, nothing replaced
  EXPECT_TRUE(data.ContainsData(u"Rich Text Format"));

  data.Open();
  data.SetData(u"UnicodeText", String(u"first"));
  data.SetData(u"Rich Text Format", DataObjectTestBytes("{r2}"));
  data.SetData(u"UnicodeText", String(u"second"));
  data.SetDragSource(7);
  data.SetData(u"SuppressStoreImageSize", String(u"1"));
  data.Close();
  data.Close();  // a stray Close must not turn later writes into accumulating ones
  EXPECT_EQ(data.LockCount(), 0);
  EXPECT_EQ(data.GetFormats(),
            (std::vector<String>{u"Rich Text Format", u"UnicodeText",
                                 TdxDragAndDropDataObject::DragSourceFormat, u"SuppressStoreImageSize"}));
  EXPECT_EQ(
      TdxDataObjectPasteSource(std::make_shared<TdxDragAndDropDataObject>()).GetDataAsText(u"UnicodeText"),
      u"");
  auto shared = std::make_shared<TdxDragAndDropDataObject>();
  shared->SetData(u"UnicodeText", String(u"second"));
  EXPECT_EQ(TdxDataObjectPasteSource(shared).GetDataAsText(u"UnicodeText"), u"second");
  EXPECT_FALSE(TdxDataObjectPasteSource().ContainsData(u"UnicodeText"));

  EXPECT_TRUE(TdxDragAndDropDataObject::IsDragFromControl(data, 7));
  EXPECT_FALSE(TdxDragAndDropDataObject::IsDragFromControl(data, 8));
  // What leaves the process carries the formats of the table, not the drag-source mark.
  std::map<std::string, TdxDataObjectBytes> mime = data.MimeContent();
  EXPECT_EQ(mime.size(), 3u);
  EXPECT_EQ(mime["text/plain"], DataObjectTestBytes("second"));
  EXPECT_EQ(mime["text/rtf"], DataObjectTestBytes("{r2}"));

  data.SetData(u"UnicodeText", String(u"x"));
  EXPECT_EQ(data.GetFormats(), std::vector<String>{u"UnicodeText"});
}

TEST_F(DataObjectTest, OutsideDataIsReadOnlyInTheTableFormatsAndCannotPoseAsOurDrag) {
  // Another program that copied a drag's visible value still cannot produce the mark.
  auto source = std::make_shared<platform::MemoryClipboard>();
  source->Open();
  source->SetText(u"\u0416");
  source->SetData("text/rtf", DataObjectTestBytes("{x}"));
  source->SetData("application/x-stelvane-stelvanericheditdragsource", DataObjectTestBytes("0:7"));
  source->Close();
  TdxDragAndDropExternalDataObject data(source);
  EXPECT_TRUE(data.ContainsData(u"UnicodeText"));
  EXPECT_EQ(data.GetData(u"UnicodeText"), (TdxDataObjectBytes{0x16, 0x04}));
  EXPECT_EQ(data.GetData(u"Text"), TdxDataObjectBytes{0xC6});
  EXPECT_EQ(data.GetData(u"Rich Text Format"), DataObjectTestBytes("{x}"));
  EXPECT_FALSE(data.ContainsData(u"HTML Format"));
  EXPECT_TRUE(data.GetData(u"Bitmap").empty());
  EXPECT_FALSE(data.ContainsData(TdxDragAndDropDataObject::DragSourceFormat));
  EXPECT_FALSE(TdxDragAndDropDataObject::IsDragFromControl(data, 7));
  EXPECT_FALSE(data.SetData(u"UnicodeText", String(u"y")));
  EXPECT_FALSE(TdxDragAndDropExternalDataObject(nullptr).ContainsData(u"UnicodeText"));
}

// The names of a drop-files block, as the paste commands read them.
std::vector<String> DataObjectTestDroppedNames(const TdxDataObjectBytes& ABlock) {
  std::vector<String> result;
  if (ABlock.size() < 20 || ABlock[0] != 20) return result;
  String name;
  for (size_t i = 20; i + 1 < ABlock.size(); i += 2) {
    const Char c = static_cast<Char>(ABlock[i] | ABlock[i + 1] << 8);
    if (c != 0) {
      name.push_back(c);
    } else if (!name.empty()) {
      result.push_back(name);
      name.clear();
    }
  }
  return result;
}

TEST_F(DataObjectTest, FilesDroppedAsAUriListBecomeADropFilesBlockAndGoBackAsTheSameList) {
  struct Case {
    const char* List;
    std::vector<String> Names;
  };
  const Case cases[] = {
      {"file:///tmp/a.docx\r\n", {u"/tmp/a.docx"}},
      {"# a comment\r\nfile:///tmp/My%20Report.docx\r\nFILE://localhost/home/u/%C3%A9t%C3%A9.rtf",
       {u"/tmp/My Report.docx", u"/home/u/\u00e9t\u00e9.rtf"}},
      // Other hosts, other schemes, broken or zero escapes name no local file.
      {"file://server/share/a.docx\nhttp://example.org/a.docx\nfile:///tmp/bad%2\nfile:///a%00b\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    auto source = std::make_shared<platform::MemoryClipboard>();
    source->Open();
    source->SetData("text/uri-list", DataObjectTestBytes(c.List));
    source->Close();
    TdxDragAndDropExternalDataObject data(source);
    const TdxDataObjectBytes block = data.GetData(u"FileDrop");
    EXPECT_EQ(DataObjectTestDroppedNames(block), c.Names) << c.List;
    if (c.Names.empty()) {
      EXPECT_TRUE(block.empty()) << c.List;
      continue;
    }
    // The editor's own drag hands the block to other programs as the list again.
    const TdxDataObjectBytes wire = TdxDataObjectFormats::ToWire(u"FileDrop", block);
    EXPECT_EQ(DataObjectTestDroppedNames(TdxDataObjectFormats::FromWire(u"FileDrop", wire)), c.Names);
  }
  const TdxDataObjectBytes wire = TdxDataObjectFormats::ToWire(
      u"FileDrop",
      TdxDataObjectFormats::FromWire(u"FileDrop", DataObjectTestBytes("file:///tmp/a%20b.docx")));
  EXPECT_EQ(std::string(wire.begin(), wire.end()), "file:///tmp/a%20b.docx\r\n");
}

TEST_F(DataObjectTest, FormatEnumeratorListsTheTableFormatsAndWalksThemInSteps) {
  auto data = std::make_shared<TdxDragAndDropDataObject>();
  data->Open();
  data->SetData(u"Rich Text Format", DataObjectTestBytes("{r}"));
  data->SetData(u"UnicodeText", String(u"t"));
  data->SetDragSource(3);
  data->SetData(u"SuppressStoreImageSize", String(u"1"));
  data->Close();
  TdxEnumFormatEtc formats(data);
  // The drag-source mark has no identifier and is not offered.
  ASSERT_EQ(formats.Count(), 3);
  std::vector<TdxFormatEtc> items;
  int32_t fetched = -1;
  EXPECT_TRUE(formats.Next(2, items, &fetched));
  EXPECT_EQ(fetched, 2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Format, TdxDataObjectFormats::Identifier(u"Rich Text Format"));
  EXPECT_EQ(items[1], (TdxFormatEtc{13, 1, -1, 1}));
  EXPECT_FALSE(formats.Next(2, items, &fetched));  // only one left
  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(items[0].Format, TdxDataObjectFormats::Identifier(u"SuppressStoreImageSize"));
  EXPECT_FALSE(formats.Next(1, items));
  EXPECT_TRUE(items.empty());

  formats.Reset();
  EXPECT_TRUE(formats.Skip(3));
  EXPECT_FALSE(formats.Next(1, items, &fetched));
  EXPECT_EQ(fetched, 0);
  formats.Reset();
  EXPECT_FALSE(formats.Skip(4));  // past the end: at the end, nothing more to fetch
  EXPECT_FALSE(formats.Next(1, items));
  std::unique_ptr<TdxEnumFormatEtc> clone = formats.Clone();
  EXPECT_TRUE(clone->Next(3, items));  // a clone starts afresh
  EXPECT_EQ(items.size(), 3u);
  EXPECT_EQ(TdxEnumFormatEtc(nullptr).Count(), 0);
}
