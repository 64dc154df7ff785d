#pragma once

// A document with its API document object, for the API's tests.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/graphics/Picture.h"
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
#include "richedit/model/document/UriOfficeImage.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/utils/UriStreamService.h"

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

// Answers every address with a 6 x 3 picture, once let go.
class TdxApiImageProvider : public IdxUriStreamProvider {
 public:
  std::unique_ptr<platform::Stream> GetStream(const String&) override {
    std::unique_lock<std::mutex> lock(FLock);
    FCondition.wait(lock, [this] { return !FHeld; });
    return std::make_unique<platform::MemoryStream>(
        platform::EncodeBitmap(platform::Bitmap::Filled(6, 3, 0xFF000000u), platform::PictureKind::Png));
  }
  void Hold(bool AValue) {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FHeld = AValue;
    }
    FCondition.notify_all();
  }

 private:
  std::mutex FLock;
  std::condition_variable FCondition;
  bool FHeld = false;
};

// Loads on threads of its own and hands each result to the UI thread's queue, as the programs do.
class TdxApiImageThreadPool : public IdxThreadPoolService {
 public:
  ~TdxApiImageThreadPool() override { Join(); }
  void AddTask(std::shared_ptr<IdxTask> ATask) override {
    FThreads.emplace_back([ATask] {
      const TdxTaskCompletedStatus status = ATask->Run(nullptr);
      platform::UiThreadQueue::Default().Enqueue(nullptr, [ATask, status] { ATask->OnComplete(status); });
    });
  }
  void Join() {
    for (std::thread& thread : FThreads)
      if (thread.joinable()) thread.join();
  }

 private:
  std::vector<std::thread> FThreads;
};

// The held provider and its threads, registered with a document, for pictures that arrive late.
struct TdxApiDelayedPictures {
  explicit TdxApiDelayedPictures(TdxDocumentModel& AModel) {
    AModel.GetService<IdxUriStreamService>()->RegisterProvider(Provider);
    AModel.AddService<IdxThreadPoolService>(Pool);
  }
  std::shared_ptr<TdxApiImageProvider> Provider = std::make_shared<TdxApiImageProvider>();
  std::shared_ptr<TdxApiImageThreadPool> Pool = std::make_shared<TdxApiImageThreadPool>();
};

}  // namespace apitest
