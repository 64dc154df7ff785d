/*
 * Runs RTF copy and paste against an in-memory clipboard and a stub paste source, with no system
 * clipboard involved. The clipboard pointer, the RTF exporter and the paste importers are
 * process-wide registrations, so each test installs what it needs and removes it again to keep
 * later tests independent. Copying goes from a model through the data object to the clipboard;
 * pasting goes from the source through the registered importer into the model.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Clipboard.h"
#include "richedit/formats/rtf/RtfClipboardExport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/PasteCommands.h"

TEST(RtfClipboardExport, CopyOffersTheDocumentAsRtfAndText) {
  platform::MemoryClipboard clipboard;
  TdxDataObjectFormats::SetClipboard(&clipboard);
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"ab");
  // The paragraph mark takes position 2, right after "ab", so the next text starts at 3.
  model.MainPieceTable()->InsertParagraph(2);
  model.MainPieceTable()->InsertText(3, u"cd");
  RegisterRtfClipboardExporter();
  TdxDataObject data;
  EXPECT_TRUE(CopyDocumentToDataObject(data, model));
  SetRtfClipboardExporter(nullptr);
  TdxDataObjectFormats::SetClipboard(nullptr);

  platform::ClipboardBytes rtfBytes = clipboard.Data("text/rtf");
  std::string rtf(rtfBytes.begin(), rtfBytes.end());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("ab"), std::string::npos);
  EXPECT_NE(rtf.find("cd"), std::string::npos);
  EXPECT_EQ(rtf.back(), '}');  // the bytes end with the group, no terminator
  EXPECT_EQ(clipboard.Formats(), (std::vector<std::string>{"text/plain", "text/rtf"}));
  EXPECT_EQ(clipboard.Text(), u"ab\ncd");
}

namespace {

class RtfPasteTestSource : public TdxPasteSource {
 public:
  // Returns no bytes, so the RTF can reach the command only through GetDataAsText.
  TdxDataObjectBytes GetData(const String&, bool = false) const override { return {}; }
  String GetDataAsText(const String& AFormat, bool = false) const override {
    return AFormat == u"Rich Text Format" ? String(u"{\\rtf1\\ansi one\\par two}") : String();
  }
  bool ContainsData(const String& AFormat, bool = false) const override {
    return AFormat == u"Rich Text Format";
  }
};

}  // namespace

TEST(RtfClipboardExport, PasteReadsRtfThroughTheRegisteredReader) {
  RegisterRtfPasteImporter();
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"[]");
  TdxPieceTablePasteRtfTextCommand command(static_cast<TdxPieceTable*>(model.MainPieceTable()));
  command.SetPasteSource(std::make_shared<RtfPasteTestSource>());
  // Position 1 lies between the brackets, so the result shows whether text on both sides of the
  // paste survives.
  command.SetLogPosition(1);
  command.Execute();
  TdxPasteImporterRegistry::Register(u"Rich Text Format", nullptr);
  // The second argument is a length. The final paragraph mark sits at the end position, so one
  // more character is needed to include it: 9 + 1 = 10 here.
  const String text =
      model.MainPieceTable()->GetPlainText(0, model.MainPieceTable()->DocumentEndLogPosition() + 1);
  EXPECT_EQ(platform::ToUtf8(text), "[one\rtwo]\r");
}

TEST(RtfClipboardExport, TheFormatStartUpRegistersTheClipboardWriterAndShutdownRemovesIt) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"xy");
  // The order matters: the pass after shutdown shows that the writer registered by the first pass
  // is gone, while plain text is still offered.
  for (bool started : {true, false}) {
    SCOPED_TRACE(started);
    if (started)
      InitializeRtfFormat();
    else
      FinalizeRtfFormat();
    platform::MemoryClipboard clipboard;
    TdxDataObjectFormats::SetClipboard(&clipboard);
    TdxDataObject data;
    EXPECT_TRUE(CopyDocumentToDataObject(data, model));
    EXPECT_EQ(clipboard.Data("text/rtf").empty(), !started);
    EXPECT_EQ(clipboard.Text(), u"xy");
    // The clipboard lives for one pass, so the global pointer has to be cleared before it goes out
    // of scope.
    TdxDataObjectFormats::SetClipboard(nullptr);
  }
}
