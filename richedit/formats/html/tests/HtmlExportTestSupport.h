#pragma once

// Documents built for the HTML writer's tests, and the page written from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/html/HtmlExporter.h"
#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/OfficeImage.h"

class TdxHtmlExportTest : public TdxHtmlPageTest {
 protected:
  using TCharSetter = void (*)(TdxCharacterFormattingInfo&);
  struct TRun {
    String Text;
    TCharSetter Set = nullptr;
  };

  TdxPieceTable& Main() { return static_cast<TdxPieceTable&>(*FModel->MainPieceTable()); }
  TdxSimpleParagraph& ParagraphAt(int32_t AIndex) { return *Main().Paragraphs()->GetItem(AIndex); }

  // Paragraphs of formatted runs, inserted the way a reader inserts them.
  void Build(const std::vector<std::vector<TRun>>& AParagraphs) {
    TdxInputPosition position(&Main());
    position.SetLogPosition(0);
    position.SetParagraphIndex(0);
    for (size_t i = 0; i < AParagraphs.size(); ++i) {
      for (const TRun& run : AParagraphs[i]) {
        TdxCharacterFormattingInfo info;
        info.CopyFrom(*TdxCharacterFormattingInfo::CreateDefaultItem());
        if (run.Set) run.Set(info);
        position.CharacterFormatting().CopyFrom(info, TdxCharacterFormattingOptions::AllOptions());
        position.MergedCharacterFormatting().CopyFrom(info);
        if (!run.Text.empty()) Main().InsertText(position, run.Text);
      }
      if (i + 1 == AParagraphs.size()) break;
      Main().InsertParagraph(position, position.LogPosition());
      position.SetLogPosition(position.LogPosition() + 1);
      position.SetParagraphIndex(position.ParagraphIndex() + 1);
    }
  }

  void BuildText(const std::vector<String>& AParagraphs) {
    std::vector<std::vector<TRun>> runs;
    for (const String& text : AParagraphs) runs.push_back({{text}});
    Build(runs);
  }

  // The default list templates and one list over each (0 simple, 1 bullet, 2 multilevel).
  void AddLists() {
    TdxDefaultNumberingListHelper::InsertNumberingLists(FModel.get(), *FModel->UnitConverter(), 720);
    for (int32_t i = 0; i < FModel->AbstractNumberingLists()->Count(); ++i)
      FModel->AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(FModel.get(), i));
  }
  void PutInList(int32_t AParagraph, int32_t AList, int32_t ALevel = 0) {
    ParagraphAt(AParagraph).SetNumberingListIndexCore(AList);
    ParagraphAt(AParagraph).SetListLevelIndexCore(ALevel);
  }

  // A 2 x 2 blue PNG, made by hand.
  static std::unique_ptr<TdxOfficeImage> Png() {
    return TdxOfficeImage::CreateImage(std::vector<uint8_t>{
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD,
        0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60,
        0x60, 0xF8, 0x0F, 0x46, 0x60, 0x0A, 0x00, 0x17, 0xF6, 0x03, 0xFD, 0x7E, 0xEB, 0x37, 0xF3,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82});
  }

  // The page as text, from ExportSaveMemory.
  std::string Page(TdxHtmlDocumentExporterOptions* AOptions = nullptr) {
    TdxHtmlDocumentExporterOptions defaults;
    TdxHtmlExporter exporter(FModel.get(), AOptions ? AOptions : &defaults);
    return platform::ToUtf8(exporter.ExportSaveMemory());
  }

  // The page's bytes through the format registry.
  std::vector<uint8_t> Save(TdxHtmlDocumentExporterOptions& AOptions) {
    platform::MemoryStream stream;
    EXPECT_TRUE(TdxHtmlDocumentExporter().SaveDocument(FModel.get(), stream, &AOptions));
    return stream.Data();
  }
};
