/*
 * Checks how the document server reaches printing, PDF export and page preview through one
 * registered backend. A recording backend notes each call and the model it gets and returns fixed
 * results, which the tests compare with what the server passes on. Registration has to come before
 * the server call, and the fixture clears it after each test so that no backend carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrintingBackend.h"

namespace {

// Records what the server asks of it and answers with marked bytes and pages.
class TRecordingBackend : public IdxDocumentPrintingBackend {
 public:
  void Print(TdxDocumentModel& ADocumentModel, const String& APrinterName) override {
    Calls.push_back(u"print " + APrinterName);
    Models.push_back(&ADocumentModel);
  }
  std::vector<uint8_t> ExportToPdf(TdxDocumentModel& ADocumentModel) override {
    Calls.push_back(u"pdf");
    Models.push_back(&ADocumentModel);
    return {'%', 'P', 'D', 'F'};
  }
  std::vector<TdxPrintPreviewPage> PreviewPages(TdxDocumentModel& ADocumentModel, double AZoom,
                                                int32_t AFirstPage, int32_t ACount) override {
    Calls.push_back(u"preview");
    Models.push_back(&ADocumentModel);
    Zoom = AZoom;
    First = AFirstPage;
    Count = ACount;
    // Two pages whatever ACount says: a request for four that yields two shows the result came
    // from here.
    return std::vector<TdxPrintPreviewPage>(2);
  }
  std::vector<String> Calls;
  std::vector<TdxDocumentModel*> Models;
  double Zoom = 0;
  int32_t First = 0;
  int32_t Count = 0;
};

class TdxServerPrintingBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterScreenMeasurementFactories(); }
  void TearDown() override { RegisterDocumentPrintingBackend(nullptr); }
  TdxInternalRichEditDocumentServer Server;
};

}  // namespace

TEST_F(TdxServerPrintingBackendTest, WithoutABackendEveryOutputIsRefusedWithOneMessage) {
  RegisterDocumentPrintingBackend(nullptr);
  platform::MemoryStream stream;
  const std::vector<std::function<void()>> calls = {
      [&] { Server.Print(); },
      [&] { Server.ExportToPdf(stream); },
      [&] { Server.ExportToPdf(u"/tmp/never-written-by-server-test.pdf"); },
      [&] { Server.PrintPreviewPages(1); },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      // FAIL returns from the test body, so the first call that does not throw ends the loop and
      // later ones are not tried.
      FAIL() << "no error";
    } catch (const platform::InvalidOperationException& E) {
      EXPECT_EQ(E.Message(), u"Printing is not available: no printer support was started");
    }
  }
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(TdxServerPrintingBackendTest, TheServerHandsItsDocumentToTheRegisteredBackend) {
  auto backend = std::make_shared<TRecordingBackend>();
  RegisterDocumentPrintingBackend(backend);
  Server.Print(u"Office laser");
  platform::MemoryStream stream;
  Server.ExportToPdf(stream);
  EXPECT_EQ(stream.Data(), (std::vector<uint8_t>{'%', 'P', 'D', 'F'}));
  EXPECT_EQ(Server.PrintPreviewPages(0.75, 3, 4).size(), 2u);
  EXPECT_EQ(backend->Calls, (std::vector<String>{u"print Office laser", u"pdf", u"preview"}));
  // Addresses are compared, so a copy of the document would fail even with equal content.
  for (TdxDocumentModel* model : backend->Models) EXPECT_EQ(model, Server.DocumentModel());
  // The three values differ from one another and from the initial zeros, so a swapped or dropped
  // argument shows.
  EXPECT_EQ(backend->Zoom, 0.75);
  EXPECT_EQ(backend->First, 3);
  EXPECT_EQ(backend->Count, 4);
}

TEST_F(TdxServerPrintingBackendTest, ACallInProgressKeepsItsBackendWhenAnotherIsRegistered) {
  // The old backend is replaced from inside its own call, as another thread could do.
  class TReplacingBackend : public TRecordingBackend {
   public:
    std::vector<uint8_t> ExportToPdf(TdxDocumentModel& ADocumentModel) override {
      // Registration lets go of the object now running. Only a reference held by the caller for
      // the whole call keeps it alive for the next line, which touches a member.
      RegisterDocumentPrintingBackend(std::make_shared<TRecordingBackend>());
      Calls.push_back(u"still here");
      return TRecordingBackend::ExportToPdf(ADocumentModel);
    }
  };
  // Watches without owning: once the block below ends, the test has no shared_ptr left that could
  // keep the backend alive and hide a missing release.
  std::weak_ptr<TRecordingBackend> watched;
  {
    auto backend = std::make_shared<TReplacingBackend>();
    watched = backend;
    RegisterDocumentPrintingBackend(backend);
  }
  platform::MemoryStream stream;
  Server.ExportToPdf(stream);
  EXPECT_EQ(stream.Size(), 4);
  EXPECT_TRUE(watched.expired());  // released once its call ended
  EXPECT_NE(DocumentPrintingBackend(), nullptr);
}
