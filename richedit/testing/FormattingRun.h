#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/PrintLayoutViewControllers.h"

// One print layout over a piece table, measured by one measurer, with its own document formatter.
struct TdxFormattingRun {
  TdxFormattingRun(TdxDocumentModel& AModel, TdxPieceTable& ATable, TdxBoxMeasurer* AMeasurer)
      : Layout(&AModel, std::make_shared<TdxSingleBoxMeasurerProvider>(AMeasurer)),
        Controller(&Layout, &ATable),
        Formatter(&Controller) {}
  TdxDocumentLayout Layout;
  TdxPrintLayoutViewDocumentFormattingController Controller;
  TdxDocumentFormatter Formatter;
};

// The piece table laid out from scratch: every paragraph is measured anew.
inline std::unique_ptr<TdxFormattingRun> FormatFresh(TdxDocumentModel& AModel, TdxPieceTable& ATable,
                                                     TdxBoxMeasurer* AMeasurer) {
  for (int32_t i = 0; i < ATable.Paragraphs()->Count(); ++i)
    ATable.Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
  auto run = std::make_unique<TdxFormattingRun>(AModel, ATable, AMeasurer);
  run->Formatter.FormatToEnd();
  return run;
}

// AParagraphs paragraphs of AWords times "word ", between paragraph marks.
inline String RepeatedWordParagraphs(int32_t AParagraphs, int32_t AWords) {
  String text;
  for (int32_t p = 0; p < AParagraphs; ++p) {
    if (p > 0) text += u'\r';
    for (int32_t w = 0; w < AWords; ++w) text += u"word ";
  }
  return text;
}

// Whole formatting runs in twips that are layout units, so that the model's lengths are the
// layout's, over paragraphs that are single-spaced without spacing before or after.
class TdxTwipLayoutFixture : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  }
  static void PlainParagraphs(TdxSimplePieceTable& ATable) {
    for (int32_t i = 0; i < ATable.Paragraphs()->Count(); ++i) {
      TdxParagraphProperties* properties = ATable.Paragraphs()->GetItem(i)->ParagraphProperties();
      properties->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
      properties->SetSpacingBefore(0);
      properties->SetSpacingAfter(0);
    }
  }
  void PlainParagraphs() { PlainParagraphs(Main()); }
  std::unique_ptr<TdxFormattingRun> FormatFresh() { return ::FormatFresh(Model, Main(), Measurer.get()); }
};
