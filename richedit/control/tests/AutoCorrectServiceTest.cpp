/*
 * Takes typed text through the auto-correct service to the changed document. A test puts text in
 * the main piece table, sets the caret after it and asks the service for a correction. Applying
 * that correction only queues the work; text or fields change when the default UI-thread queue is
 * drained. Between those two steps some tests edit the document or destroy the service, to show
 * that the queued correction is then dropped. Small provider doubles fix what the service gets
 * offered.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/core/UiThreadQueue.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/control/RichEditAutoCorrectService.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"

namespace {

class TdxAutoCorrectServiceTest : public ::testing::Test {
 protected:
  // The server measures with the screen's factories, whichever test ran before.
  static void SetUpTestSuite() { RegisterScreenMeasurementFactories(); }
  TdxAutoCorrectServiceTest() : Service(Server.InnerServer()) {}
  // The destructor body runs before the members go, so callbacks still queued by a test run while
  // Server and Service exist. The queue is shared by the whole process, and leftovers would
  // otherwise run in a later test.
  ~TdxAutoCorrectServiceTest() override { platform::UiThreadQueue::Default().Drain(); }

  TdxDocumentModel& Model() { return *Server.DocumentModel(); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  String Text() { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }
  // Types AText at the end with the caret after it and asks the service.
  TdxAutoCorrectInfo Type(const String& AText) {
    Main().InsertText(Main().DocumentEndLogPosition(), AText);
    // Read after the insertion, so that the caret lands behind AText; equal start and end make the
    // selection empty.
    const int32_t caret = Main().DocumentEndLogPosition();
    Model().Selection()->SetStart(caret);
    Model().Selection()->SetEnd(caret);
    return Service.CalculateAutoCorrectInfo();
  }
  int32_t FieldCount() { return Main().Fields().Count(); }

  // Declared before Service, whose constructor takes this server's inner server; it is also
  // destroyed after Service.
  TdxInternalRichEditDocumentServer Server;
  TdxAutoCorrectService Service;
};

// A provider that offers a fixed replacement for the last word, as the spell checker's does.
class TdxFixedReplacementProvider : public TdxConditionalWordReplaceAutoCorrectProvider {
 public:
  TdxFixedReplacementProvider(TdxSimpleDocumentModel* AModel, String AFrom, String ATo)
      : TdxConditionalWordReplaceAutoCorrectProvider(AModel), FFrom(std::move(AFrom)), FTo(std::move(ATo)) {}

 protected:
  TReplacement CalculateReplacement(const TdxAutoCorrectInfo& AInfo) override {
    // The whole word must equal FFrom; any other word gets a default-constructed replacement.
    if (AInfo.Text == FFrom) return FTo;
    return {};
  }

 private:
  String FFrom, FTo;
};

class TdxFailingProvider : public IdxAutoCorrectProvider {
 public:
  TdxAutoCorrectInfo CalculateAutoCorrectInfo() override { throw std::runtime_error("provider failed"); }
};

}  // namespace

TEST_F(TdxAutoCorrectServiceTest, AnAddressBecomesAHyperlinkWhenTheQueueRuns) {
  const TdxAutoCorrectInfo info = Type(u"see www.example.com ");
  ASSERT_FALSE(info.IsNull);
  Service.ApplyAutoCorrectInfo(info);
  EXPECT_EQ(FieldCount(), 0);  // later, on the UI thread
  platform::UiThreadQueue::Default().Drain();
  ASSERT_EQ(FieldCount(), 1);
}

TEST_F(TdxAutoCorrectServiceTest, AnEditOfTheWordBeforeTheQueueRunsCancelsTheReplacement) {
  Service.RegisterProvider(std::make_shared<TdxFixedReplacementProvider>(&Model(), u"teh", u"the"));
  struct Case {
    const char* Name;
    void (*Edit)(TdxPieceTable&);
  };
  // In "and teh " the word covers positions 4 to 6 and the space after it position 7. The first
  // edit swaps the word in place, the second moves it to position 6, and the third removes it with
  // its space, leaving "and ".
  const Case cases[] = {
      {"the word changed", [](TdxPieceTable& APieceTable) { APieceTable.ReplaceText(4, 3, u"tah"); }},
      {"text inserted before it", [](TdxPieceTable& APieceTable) { APieceTable.InsertText(0, u"xx"); }},
      {"the word deleted", [](TdxPieceTable& APieceTable) { APieceTable.DeleteContent(4, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Emptied for each case, so the positions used by the edits hold every time.
    Main().DeleteContent(0, Main().DocumentEndLogPosition());
    const TdxAutoCorrectInfo info = Type(u"and teh ");
    ASSERT_FALSE(info.IsNull);
    Service.ApplyAutoCorrectInfo(info);
    c.Edit(Main());
    // Taken after the edit but before the drain, so the comparison shows only what the queued
    // replacement does.
    const String before = Text();
    platform::UiThreadQueue::Default().Drain();
    EXPECT_EQ(platform::ToUtf8(Text()), platform::ToUtf8(before));
  }
  // Untouched, it runs.
  Main().DeleteContent(0, Main().DocumentEndLogPosition());
  // Without this run the cases above would also pass if the provider never replaced anything.
  Service.ApplyAutoCorrectInfo(Type(u"and teh "));
  platform::UiThreadQueue::Default().Drain();
  EXPECT_EQ(platform::ToUtf8(Text()), "and the ");
}

TEST_F(TdxAutoCorrectServiceTest, AFailingProviderIsPassedOverAndOrderHolds) {
  Service.RegisterProvider(std::make_shared<TdxFixedReplacementProvider>(&Model(), u"teh", u"later"));
  Service.RegisterProvider(std::make_shared<TdxFixedReplacementProvider>(&Model(), u"teh", u"first"));
  Service.RegisterProvider(std::make_shared<TdxFailingProvider>());
  const TdxAutoCorrectInfo info = Type(u"teh ");
  ASSERT_TRUE(std::holds_alternative<String>(info.ReplaceWith));  // the last registered is asked first
  EXPECT_EQ(platform::ToUtf8(std::get<String>(info.ReplaceWith)), "first");
  // Three providers were registered here, so the service began with two; the one that throws keeps
  // its place in the list.
  EXPECT_EQ(Service.Providers().size(), 5u);
}

TEST_F(TdxAutoCorrectServiceTest, AQueuedReplacementDiesWithItsService) {
  {
    // A second service over the same document, destroyed at the end of the block with its
    // replacement still queued. The drain below must then leave the text as typed.
    TdxAutoCorrectService other(Server.InnerServer());
    other.RegisterProvider(std::make_shared<TdxFixedReplacementProvider>(&Model(), u"teh", u"the"));
    Main().InsertText(0, u"teh ");
    Model().Selection()->SetStart(4);
    Model().Selection()->SetEnd(4);
    other.ApplyAutoCorrectInfo(other.CalculateAutoCorrectInfo());
  }
  platform::UiThreadQueue::Default().Drain();
  EXPECT_EQ(platform::ToUtf8(Text()), "teh ");
}
