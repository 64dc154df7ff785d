#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/ParagraphStyle.h"

// Every field of the piece table sits on its three marks, the collection is ordered by last run
// with each index equal to its place, fields nest without crossing and know their innermost
// parent, and every hyperlink address belongs to a field. Fatal failures, so that a caller can
// stop at the first broken step.
inline void ExpectFieldsConsistent(TdxSimplePieceTable& APieceTable) {
  TdxFieldCollectionBase& fields = APieceTable.Fields();
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    const TdxField& field = *fields[i];
    ASSERT_EQ(field.Index(), i);
    ASSERT_LT(field.Code().Start(), field.Code().End());
    ASSERT_EQ(field.Result().Start(), field.Code().End() + 1);
    ASSERT_GE(field.Result().End(), field.Result().Start());
    ASSERT_LT(field.Result().End(), runs.Count());
    ASSERT_TRUE(dynamic_cast<const TdxFieldCodeStartRun*>(runs.GetItem(field.Code().Start())));
    ASSERT_TRUE(dynamic_cast<const TdxFieldCodeEndRun*>(runs.GetItem(field.Code().End())));
    ASSERT_TRUE(dynamic_cast<const TdxFieldResultEndRun*>(runs.GetItem(field.Result().End())));
    if (i > 0) {
      ASSERT_LT(fields[i - 1]->LastRunIndex(), field.LastRunIndex()) << "out of order";
    }
    const TdxField* innermost = nullptr;
    for (int32_t j = 0; j < fields.Count(); ++j) {
      const TdxField& other = *fields[j];
      if (j == i) continue;
      const bool apart =
          other.LastRunIndex() < field.FirstRunIndex() || field.LastRunIndex() < other.FirstRunIndex();
      const bool inCode =
          other.Code().Start() < field.FirstRunIndex() && field.LastRunIndex() < other.Code().End();
      const bool inResult =
          other.Result().Start() <= field.FirstRunIndex() && field.LastRunIndex() < other.Result().End();
      const bool holds =
          field.Code().Start() < other.FirstRunIndex() && other.LastRunIndex() < field.LastRunIndex();
      ASSERT_TRUE(apart || inCode || inResult || holds) << "fields " << i << " and " << j << " cross";
      if ((inCode || inResult) && (!innermost || innermost->FirstRunIndex() < other.FirstRunIndex()))
        innermost = &other;
    }
    ASSERT_EQ(field.Parent(), innermost) << "wrong parent";
  }
  for (int32_t key : APieceTable.HyperlinkInfos().Keys())
    ASSERT_LT(key, fields.Count()) << "an info without its field";
}

// Each field with its intervals, parent, flags and hyperlink address, one line each.
inline std::string FieldsSnapshot(const TdxSimplePieceTable& APieceTable) {
  auto& table = const_cast<TdxSimplePieceTable&>(APieceTable);
  std::string result;
  for (int32_t i = 0; i < table.Fields().Count(); ++i) {
    const TdxField& field = *table.Fields()[i];
    result += std::to_string(field.Code().Start()) + "," + std::to_string(field.Code().End()) + "/" +
              std::to_string(field.Result().End()) + " p" +
              std::to_string(field.Parent() ? field.Parent()->Index() : -1) +
              (field.IsCodeView() ? " c" : " r") + (field.Locked() ? "l " : " ") +
              platform::ToUtf8(table.GetHyperlinkInfo(field).CreateUrl()) + "\n";
  }
  return result;
}

// The shown text of a field's result, one string per paragraph: the marks and codes of nested
// fields left out, the text after the last paragraph mark only when there is some.
inline std::vector<std::string> FieldResultLines(TdxSimplePieceTable& APieceTable, const TdxField& AField) {
  std::vector<std::string> lines(1);
  int32_t depth = 0;
  for (int32_t i = AField.Result().Start(); i < AField.Result().End(); ++i) {
    const TdxRunBase* run = APieceTable.Runs()->GetItem(i);
    if (dynamic_cast<const TdxFieldCodeStartRun*>(run)) {
      ++depth;
      continue;
    }
    if (dynamic_cast<const TdxFieldCodeEndRun*>(run)) {
      --depth;
      continue;
    }
    if (depth > 0 || dynamic_cast<const TdxFieldResultEndRun*>(run)) continue;
    if (dynamic_cast<const TdxParagraphRun*>(run)) {
      lines.emplace_back();
      continue;
    }
    lines.back() += platform::ToUtf8(APieceTable.GetRunText(i));
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// Appends "{code}result" as a field before the final paragraph mark of APieceTable.
inline TdxField* AppendFieldWithResult(TdxSimplePieceTable& APieceTable, const String& ACode,
                                       const String& AResult = u"x") {
  const int32_t at = APieceTable.DocumentEndLogPosition();
  APieceTable.InsertText(at, ACode + AResult);
  return APieceTable.CreateFieldWithResult(at, at + static_cast<int32_t>(ACode.size()),
                                           static_cast<int32_t>(AResult.size()));
}

// The document's built-in heading style of the level, which the table of contents collects as
// that outline level.
inline int32_t HeadingStyleIndex(TdxDocumentModel& AModel, int32_t ALevel) {
  TdxParagraphStyleCollection& styles = *AModel.ParagraphStyles();
  const int32_t index = styles.GetHeadingParagraphStyle(ALevel);
  styles.GetItem(index)->ParagraphProperties()->SetOutlineLevel(ALevel);
  return index;
}

// A new last paragraph of the main text holding AText: a heading of ALevel, or body text for 0.
inline TdxParagraph& AppendHeadingParagraph(TdxDocumentModel& AModel, const String& AText, int32_t ALevel) {
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  main.InsertParagraph(main.DocumentEndLogPosition());
  if (!AText.empty()) main.InsertText(main.DocumentEndLogPosition(), AText);
  TdxParagraph& paragraph = *main.Paragraphs()->Last();
  paragraph.SetParagraphStyleIndex(ALevel > 0 ? HeadingStyleIndex(AModel, ALevel) : 0);
  return paragraph;
}
