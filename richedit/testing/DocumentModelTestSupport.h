#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"

// The main piece table of a document as the full piece table that tables, fields and bookmarks
// need.
inline TdxPieceTable& MainOf(TdxDocumentModel& AModel) {
  return *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
}

// The text of every run of a piece table, joined with "|", paragraph marks as "¶".
inline std::string RunTexts(const TdxSimplePieceTable& APieceTable) {
  std::string result;
  for (int32_t i = 0; i < APieceTable.Runs()->Count(); ++i) {
    if (i > 0) result += "|";
    const String text = APieceTable.GetRunText(i);
    for (Char c : text) result += c == 13 ? std::string("\xC2\xB6") : platform::ToUtf8(String(1, c));
  }
  return result;
}

// The whole text of a piece table in plain form ("\r" for paragraph marks).
inline std::string PlainText(const TdxSimplePieceTable& APieceTable) {
  return platform::ToUtf8(APieceTable.GetPlainText(0, APieceTable.DocumentEndLogPosition() + 1));
}

// Checks that paragraph positions, lengths and run ranges agree with the runs.
inline void ExpectConsistent(const TdxSimplePieceTable& APieceTable) {
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  int32_t logPosition = 0;
  int32_t runIndex = 0;
  for (int32_t p = 0; p < paragraphs.Count(); ++p) {
    const TdxSimpleParagraph* paragraph = paragraphs.GetItem(p);
    ASSERT_EQ(paragraph->Index(), p);
    ASSERT_EQ(paragraph->LogPosition(), logPosition) << "paragraph " << p;
    ASSERT_EQ(paragraph->FirstRunIndex(), runIndex) << "paragraph " << p;
    int32_t length = 0;
    for (int32_t r = paragraph->FirstRunIndex(); r <= paragraph->LastRunIndex(); ++r) {
      ASSERT_EQ(APieceTable.Runs()->GetItem(r)->Paragraph(), paragraph) << "run " << r;
      length += APieceTable.Runs()->GetItem(r)->Length();
    }
    ASSERT_EQ(paragraph->Length(), length) << "paragraph " << p;
    ASSERT_NE(dynamic_cast<const TdxParagraphRun*>(APieceTable.Runs()->GetItem(paragraph->LastRunIndex())),
              nullptr);
    logPosition += length;
    runIndex = paragraph->LastRunIndex() + 1;
  }
  ASSERT_EQ(runIndex, APieceTable.Runs()->Count());
}
