#pragma once

// A fixture whose document is read from an HTML page through the format registries, with the
// formats started for each test and finished after it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/model/document/DocumentModel.h"

class TdxHtmlPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeHtmlFormat();
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
  }
  void TearDown() override {
    FinalizeHtmlFormat();
    FinalizeDocumentFormats();
  }

  void Load(const std::string& APage) {
    std::vector<uint8_t> bytes(APage.begin(), APage.end());
    platform::MemoryStream stream(bytes);
    ASSERT_TRUE(LoadDocument(*FModel, stream, TdxRichEditDocumentFormat::Html));
  }

  std::unique_ptr<TdxDocumentModel> FModel;
};
