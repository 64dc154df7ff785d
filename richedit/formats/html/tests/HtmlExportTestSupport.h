#pragma once

// Documents built for the HTML writer's tests, and the page written from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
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

  static std::unique_ptr<TdxOfficeImage> Png() {
    return TdxOfficeImage::CreateImage(
        platform::EncodeBitmap(platform::Bitmap::Filled(2, 2, 0xFF0000FFu), platform::PictureKind::Png));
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
