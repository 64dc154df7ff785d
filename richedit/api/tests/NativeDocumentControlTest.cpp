#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeDocumentServerLink.h"
#include "richedit/api/NativeSections.h"
#include "richedit/commands/tests/CommandTestSupport.h"
#include "richedit/model/document/SectionHeadersFooters.h"

namespace {

// The API document of a real inner control, whose owner hands out the editing control the
// clipboard and part commands run on.
class TdxNativeDocumentControlTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    Document = NativeDocumentOf(*Control);
    ASSERT_NE(Document, nullptr);
  }
  void TearDown() override {
    Document.reset();
    TdxCommandsTest::TearDown();
  }
  std::string Plain() const { return platform::ToUtf8(Text()); }

  std::shared_ptr<TdxNativeDocument> Document;
};

TEST_F(TdxNativeDocumentControlTest, TheClipboardCommandsRunOnTheEditingControl) {
  Document->SetText(u"abc def");
  Document->SetSelection(*Document->CreateRange(0, 3));
  Document->Copy();
  Document->SetCaretPosition(*Document->CreatePosition(7));
  Document->Paste();
  EXPECT_EQ(Plain(), "abc defabc");
  Document->SetSelection(*Document->CreateRange(4, 3));
  Document->Cut();
  EXPECT_EQ(Plain(), "abc abc");
}

TEST_F(TdxNativeDocumentControlTest, AHeaderIsMadeThePartBeingEditedAndBackAgain) {
  Document->SetText(u"body");
  const auto section = Document->Sections()->Items(0);
  const auto header = section->BeginUpdateHeader();
  section->EndUpdateHeader(header);
  EXPECT_EQ(Document->ActiveSubDocument(), Document);
  Document->ChangeActiveDocument(header);
  ASSERT_EQ(Model().ActivePieceTable(), header->PieceTable());
  const auto first = Document->ActiveSubDocument();
  const auto second = Document->ActiveSubDocument();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->PieceTable(), second->PieceTable());
  EXPECT_EQ(first->GetSubDocumentType(), TdxRichEditSubDocumentType::Header);
  // The caret belongs to the header now: a position of the main text is another part's.
  EXPECT_ANY_THROW(Document->SetCaretPosition(*Document->CreatePosition(0)));
  Document->SetCaretPosition(*first->CreatePosition(0));
  Document->ChangeActiveDocument(Document);
  EXPECT_EQ(Model().ActivePieceTable(), Model().MainPieceTable());
  EXPECT_EQ(Document->ActiveSubDocument(), Document);
}

}  // namespace
