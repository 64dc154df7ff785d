#pragma once

// A report as users write them, for the tests that count its pages on the screen and in print.
#include <cstdint>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"

// Writes into AModel's empty main text a header, AParagraphs paragraphs of 5 to 64 words in the
// document's spacing, and a table of three by three after every seventh paragraph; the words come
// from a fixed list in an order ASeed gives. With AChapters, each seventh paragraph starts a page
// and none of the chapters fills one (so that any two layouts break such pages alike).
inline void FillReport(TdxDocumentModel& AModel, int32_t AParagraphs, uint32_t ASeed, bool AChapters) {
  static const char16_t* const words[] = {u"отчёт",    u"квартал", u"продажи", u"рост",
                                          u"на",       u"и",       u"в",       u"показатели",
                                          u"компании", u"report",  u"sales",   u"выручка"};
  uint32_t state = ASeed;
  const auto next = [&](uint32_t AModulus) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % AModulus;
  };
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  std::vector<int32_t> chapters;  // the paragraphs that start a page
  for (int32_t p = 0; p < AParagraphs; ++p) {
    if (p > 0) main.InsertParagraph(main.DocumentEndLogPosition());
    if (AChapters && p % 7 == 0 && p > 0) chapters.push_back(main.Paragraphs()->Count() - 1);
    String text;
    for (uint32_t w = 0, count = 5 + next(60); w < count; ++w)
      text += (w > 0 ? u" " : u"") + String(words[next(12)]);
    main.InsertText(main.DocumentEndLogPosition(), text);
    if (p % 7 == 6) {
      main.InsertParagraph(main.DocumentEndLogPosition());
      main.InsertTable(main.DocumentEndLogPosition(), 3, 3, 3000);
    }
  }
  // Once the text is written: a paragraph made by splitting another takes its properties.
  for (const int32_t index : chapters)
    main.Paragraphs()->GetItem(index)->ParagraphProperties()->SetPageBreakBefore(true);
  TdxSection& section = *AModel.GetSection(0);
  section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxPieceTable*>(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->InsertText(0, u"Годовой отчёт компании");
}
