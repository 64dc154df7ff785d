// Our HTML opened by LibreOffice: its notes, page header and footer and multi-level numbers come
// back as such when LibreOffice saves the page as DOCX and we read that.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/OfficeInterop.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using officeinterop::Convert;
using officeinterop::HaveOfficeWriter;
using officeinterop::TScratch;
namespace fs = std::filesystem;

std::string Text(TdxPieceTable& APieceTable) {
  return platform::ToUtf8(APieceTable.GetPlainText(0, APieceTable.DocumentEndLogPosition()));
}

std::string PartText(TdxDocumentModel& AModel, bool AHeader) {
  std::string result;
  for (int32_t s = 0; s < AModel.Sections()->Count(); ++s) {
    TdxSection& section = *AModel.GetSection(s);
    for (auto type : {TdxRichEditHeaderFooterType::Odd, TdxRichEditHeaderFooterType::First,
                      TdxRichEditHeaderFooterType::Even}) {
      const TdxSectionHeaderFooterBase* part =
          AHeader ? static_cast<const TdxSectionHeaderFooterBase*>(section.Headers()->GetObject(type))
                  : section.Footers()->GetObject(type);
      if (part != nullptr) result += Text(*static_cast<TdxPieceTable*>(part->PieceTable())) + "|";
    }
  }
  return result;
}

std::string NotesText(TdxFootNoteBaseCollection& ANotes) {
  std::string result;
  for (int32_t i = 0; i < ANotes.Count(); ++i) result += Text(*ANotes.GetItemBase(i)->PieceTable()) + "|";
  return result;
}

class HtmlInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    InitializeHtmlFormat();
  }
  void TearDown() override {
    FinalizeHtmlFormat();
    FinalizeDocumentFormats();
  }

  // Our page of AModel, saved by LibreOffice as DOCX and read here; false when it made none.
  static bool ThroughTheirDocx(const TScratch& AScratch, TdxDocumentModel& AModel,
                               TdxDocumentModel& AReopened) {
    const fs::path page = AScratch.Folder / "ours.html";
    {
      platform::MemoryStream saved;
      if (!SaveDocument(AModel, saved, TdxRichEditDocumentFormat::Html)) return false;
      std::ofstream out(page, std::ios::binary);
      out.write(reinterpret_cast<const char*>(saved.Data().data()),
                static_cast<std::streamsize>(saved.Size()));
    }
    const fs::path folder = AScratch.Folder / "docx";
    if (!Convert(AScratch, page, "docx:MS Word 2007 XML", folder)) return false;
    std::ifstream in(folder / "ours.docx", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    platform::MemoryStream stream(bytes);
    LoadDocumentOpenXmlContent(AReopened, stream);
    return true;
  }
};

TEST_F(HtmlInterop, LibreOfficeReadsOurNotesHeaderAndFooter) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("html-interop-notes");
  TdxDocumentModel source;
  AddDocumentFormatServices(source);
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\header\\pard Head text\\par}"
      "{\\footer\\pard Foot text\\par}\\pard Body one{\\super\\chftn{\\footnote\\pard{\\super\\chftn} "
      "Note text\\par}} and two{\\super\\chftn{\\footnote\\ftnalt\\pard{\\super\\chftn} End "
      "text\\par}}.\\par}";
  platform::MemoryStream input(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(source, input);
  TdxDocumentModel reopened;
  AddDocumentFormatServices(reopened);
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, reopened));
  const std::string main = Text(*static_cast<TdxPieceTable*>(reopened.MainPieceTable()));
  EXPECT_NE(main.find("Body one"), std::string::npos) << main;
  EXPECT_EQ(main.find("Note text"), std::string::npos) << main;
  EXPECT_NE(NotesText(*reopened.FootNotes()).find("Note text"), std::string::npos)
      << NotesText(*reopened.FootNotes());
  EXPECT_NE(NotesText(*reopened.EndNotes()).find("End text"), std::string::npos)
      << NotesText(*reopened.EndNotes());
  EXPECT_NE(PartText(reopened, true).find("Head text"), std::string::npos) << PartText(reopened, true);
  EXPECT_NE(PartText(reopened, false).find("Foot text"), std::string::npos) << PartText(reopened, false);
}

TEST_F(HtmlInterop, LibreOfficeShowsOurMultiLevelNumbers) {
  if (!HaveOfficeWriter()) GTEST_SKIP() << "soffice with its writer module is not installed";
  TScratch scratch("html-interop-lists");
  TdxDocumentModel source;
  AddDocumentFormatServices(source);
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard one\\par two\\par three\\par}";
  platform::MemoryStream input(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(source, input);
  TdxDefaultNumberingListHelper::InsertNumberingLists(&source, *source.UnitConverter(), 720);
  source.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&source, 0));
  TdxAbstractNumberingList& list = *source.AbstractNumberingLists()->GetItem(0);
  const char16_t* formats[] = {u"%0:s.", u"%0:s.%1:s", u"%0:s.%1:s.%2:s"};
  for (int32_t level = 0; level < 3; ++level) {
    list.Levels().GetItem(level)->ListLevelProperties()->SetDisplayFormatString(formats[level]);
    list.Levels().GetItem(level)->ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::Decimal);
  }
  auto& main = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  for (int32_t p = 0; p < 3; ++p) {
    main.Paragraphs()->GetItem(p)->SetNumberingListIndexCore(
        static_cast<int32_t>(source.NumberingLists()->Count()) - 1);
    main.Paragraphs()->GetItem(p)->SetListLevelIndexCore(p);
  }
  TdxDocumentModel reopened;
  AddDocumentFormatServices(reopened);
  ASSERT_TRUE(ThroughTheirDocx(scratch, source, reopened));
  const std::string text = Text(*static_cast<TdxPieceTable*>(reopened.MainPieceTable()));
  EXPECT_NE(text.find("1.1"), std::string::npos) << text;
  EXPECT_NE(text.find("1.1.1"), std::string::npos) << text;
  EXPECT_LT(text.find("1.1.1"), text.find("three")) << text;
}

}  // namespace
