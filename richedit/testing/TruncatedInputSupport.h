#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/testing/InputCuts.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/testing/LoadedDocumentLayout.h"

// What the readers' tests of input cut short share: where to cut, and what a load of a cut input
// must leave behind.

// Where to cut: TruncatedInputLengths of InputCuts.h.

// Loads cut input with ALoad into a document that held other text. The load either succeeds or
// fails with the readers' own error, and a failed load leaves the document as it was; either way
// the document ends with a paragraph mark and writes itself out again (AWrite answers what it
// wrote). A document that loaded is laid out as well.
inline void LoadTruncatedInputAndCheck(TdxDocumentModel& AModel, const std::function<void()>& ALoad,
                                       const std::function<bool()>& AWritesSomething) {
  TdxInternalAPI::Of(AModel)->SetText(u"previous");
  bool failed = false;
  try {
    ALoad();
  } catch (const platform::Exception&) {
    failed = true;
  }
  TdxSimplePieceTable& main = *AModel.MainPieceTable();
  ASSERT_GE(main.Paragraphs()->Count(), 1);
  const String text = main.GetPlainText(0, main.DocumentEndLogPosition() + 1);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), u'\r');
  if (failed) {
    EXPECT_EQ(text, u"previous\r") << "a failed load leaves the document as it was";
  } else {
    EXPECT_GE(LayOutLoadedDocument(AModel), 1) << "what loaded lays out";
  }
  EXPECT_TRUE(AWritesSomething()) << "the document still writes itself out";
}
