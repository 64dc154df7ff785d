#pragma once

// A document with its API document object, for the API's tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/String.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DocumentHistory.h"

namespace apitest {

class TdxApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    Model = std::make_unique<TdxDocumentModel>();
    Server = std::make_shared<TdxNativeDocumentServer>();
    Document = TdxNativeDocument::Create(*Model, Server);
  }
  void TearDown() override {
    // The API objects go before the document they stand for.
    Document.reset();
    Model.reset();
    FinalizeDocumentFormats();
  }

  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(Model->MainPieceTable()); }
  TdxInternalAPI& API() const { return *TdxInternalAPI::Of(*Model); }
  TdxDocumentHistory& History() const { return *Model->History(); }
  std::string Text() const {
    return platform::ToUtf8(Main().GetPlainText(0, Main().DocumentEndLogPosition() + 1));
  }
  // Plain text with paragraphs separated by \r\n.
  void SetText(const String& AText) { API().SetText(AText); }

  // A header holding "head" in the first section, with its own sub-document.
  std::shared_ptr<TdxNativeSubDocument> Header() {
    auto* section = static_cast<TdxSection*>(Model->Sections()->GetItem(0));
    section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
    auto* header = static_cast<TdxPieceTable*>(
        section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
    header->InsertText(0, u"head");
    return TdxNativeSubDocument::Create(header, Server);
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::shared_ptr<TdxNativeDocumentServer> Server;
  std::shared_ptr<TdxNativeDocument> Document;
};

// The same with the RTF and DOCX readers and writers and the document's format services.
class TdxApiFormatsTest : public TdxApiTest {
 protected:
  void SetUp() override {
    TdxApiTest::SetUp();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    AddDocumentFormatServices(*Model);
  }
};

}  // namespace apitest
