#pragma once

// Real rows over a real document for the final formatter and the painters: each part of the
// text is a run of its own, laid out as one box per run (a space run as a space box), every
// character 10 units wide, with the paragraph mark last.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

class TdxFinalPaintFixture : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Layout = std::make_unique<TdxDocumentLayout>(
        &Model, std::make_shared<TdxSingleBoxMeasurerProvider>(Measurer.get()));
  }
  void TearDown() override { Layout.reset(); }

  TdxCharacterProperties& Run(int32_t AIndex) {
    return *Main().Runs()->GetItem(AIndex)->CharacterProperties();
  }

  // A page with one area and one column holding a row per paragraph, boxes placed left to right.
  TdxPage* BuildPage(int32_t ARowWidth = 1000) {
    auto* page = new TdxPage();
    page->SetBounds({0, 0, ARowWidth, 1400});
    auto* area = new TdxPageArea(Main().ContentType(), nullptr);
    area->SetBounds({0, 0, ARowWidth, 1400});
    page->Areas().Add(area);
    auto* column = new TdxColumn();
    column->SetBounds({0, 0, ARowWidth, 1400});
    area->Columns().Add(column);
    for (int32_t p = 0; p < Main().Paragraphs()->Count(); ++p)
      column->Rows().Add(BuildRow(p, 40 * p, ARowWidth));
    Layout->Pages().Add(page);
    return page;
  }

  // A row of the paragraph of APieceTable (the main one when none), starting at ALeft.
  TdxRow* BuildRow(int32_t AParagraph, int32_t ATop, int32_t AWidth, TdxPieceTable* APieceTable = nullptr,
                   int32_t ALeft = 0) {
    TdxPieceTable& table = APieceTable != nullptr ? *APieceTable : Main();
    TdxParagraph* paragraph = table.Paragraphs()->GetItem(AParagraph);
    auto* row = new TdxRow();
    row->SetParagraph(paragraph);
    row->SetBounds({ALeft, ATop, ALeft + AWidth, ATop + 20});
    TdxRowProcessingFlags flags;
    for (TdxRowProcessingFlag flag :
         {TdxRowProcessingFlag::ProcessCharacterLines, TdxRowProcessingFlag::ProcessHiddenText,
          TdxRowProcessingFlag::ProcessTextHighlight, TdxRowProcessingFlag::ProcessSpecialTextBoxes})
      flags.Include(flag);
    row->SetProcessingFlags(flags);
    int32_t x = ALeft;
    for (int32_t r = paragraph->FirstRunIndex(); r < paragraph->LastRunIndex(); ++r) {
      const String text = table.Runs()->GetItem(r)->GetText();
      const int32_t width = static_cast<int32_t>(text.size()) * 10;
      TdxBox* box = nullptr;
      if (text.find_first_not_of(u' ') == String::npos) {
        if (text.size() == 1) {
          auto* space = new TdxSingleSpaceBox();
          space->SetMinWidth(width);
          box = space;
        } else {
          auto* spaces = new TdxSpaceBoxa();
          spaces->SetMinWidth(width);
          box = spaces;
        }
      } else {
        box = new TdxTextBox();
      }
      box->SetStartPos(TdxFormatterPosition(r, 0, 0));
      box->SetEndPos(TdxFormatterPosition(r, static_cast<int32_t>(text.size()) - 1, 0));
      box->SetBounds({x, ATop, x + width, ATop + 20});
      row->Boxes().Add(box);
      x += width;
    }
    auto* mark = new TdxParagraphMarkBox();
    mark->SetStartPos(TdxFormatterPosition(paragraph->LastRunIndex(), 0, 0));
    mark->SetBounds({x, ATop, x + 10, ATop + 20});
    row->Boxes().Add(mark);
    return row;
  }

  TdxRow* FirstRow(TdxPage* APage) { return APage->Areas()[0]->Columns()[0]->Rows()[0]; }

  // A layout of one page, area and column over the rectangle, a row per paragraph of the table.
  std::unique_ptr<TdxDocumentLayout> OwnLayout(TdxPieceTable& ATable, const TRect& ABounds) {
    auto layout = std::make_unique<TdxDocumentLayout>(
        &Model, std::make_shared<TdxSingleBoxMeasurerProvider>(Measurer.get()));
    auto* page = new TdxPage();
    page->SetBounds(ABounds);
    auto* area = new TdxPageArea(ATable.ContentType(), nullptr);
    area->SetBounds(ABounds);
    page->Areas().Add(area);
    auto* column = new TdxColumn();
    column->SetBounds(ABounds);
    area->Columns().Add(column);
    for (int32_t p = 0; p < ATable.Paragraphs()->Count(); ++p)
      column->Rows().Add(BuildRow(p, ABounds.Top + 20 * p, ABounds.Width(), &ATable, ABounds.Left));
    layout->Pages().Add(page);
    return layout;
  }

  std::unique_ptr<TdxDocumentLayout> Layout;
};
