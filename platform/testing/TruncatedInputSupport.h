#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"

// What the readers' tests of input cut short share: where to cut, and what a load of a cut input
// must leave behind.

// About ACount evenly spread lengths from 0 to ASize, ASize last.
inline std::vector<size_t> TruncatedInputLengths(size_t ASize, size_t ACount) {
  const size_t stride = std::max<size_t>(1, ASize / ACount) | 1;
  std::vector<size_t> result;
  for (size_t length = 0; length < ASize; length += stride) result.push_back(length);
  result.push_back(ASize);
  return result;
}

// Loads cut input with ALoad into a document that held other text. The load either succeeds or
// fails with the readers' own error, and a failed load leaves the document as it was; either way
// the document ends with a paragraph mark and writes itself out again (AWrite answers what it
// wrote).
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
  }
  EXPECT_TRUE(AWritesSomething()) << "the document still writes itself out";
}
