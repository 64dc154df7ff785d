#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"

// A document of ACount paragraphs "p0" ... "p<ACount-1>", history cleared.
inline void FillParagraphs(TdxDocumentModel& AModel, int32_t ACount) {
  auto& pieceTable = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  String text;
  for (int32_t i = 0; i < ACount; ++i) {
    if (i > 0) text += u"\r";
    text += u"p" + platform::IntToStr(i);
  }
  pieceTable.InsertPlainText(0, text);
  AModel.History()->Clear();
}

// The tables of a piece table as text: "T<index>@<level>[<start>-<end> ...|...]" per table, rows
// split by "|", each cell by its paragraph range.
inline std::string TablesText(const TdxPieceTable& APieceTable) {
  std::string result;
  APieceTable.Tables()->ForEach([&](TdxTable* ATable) {
    result += "T" + std::to_string(ATable->Index()) + "@" + std::to_string(ATable->NestedLevel()) + "[";
    for (int32_t r = 0; r < ATable->Rows()->Count(); ++r) {
      if (r > 0) result += "|";
      const TdxTableRow* row = ATable->Rows()->Items(r);
      for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
        const TdxTableCell* cell = row->Cells()->Items(c);
        if (c > 0) result += " ";
        result +=
            std::to_string(cell->StartParagraphIndex()) + "-" + std::to_string(cell->EndParagraphIndex());
      }
    }
    result += "]";
  });
  return result;
}

// The structure every edit must keep: tables numbered by position; rows and cells linked to
// their owners; cells of a row on consecutive paragraphs; a nested table inside its parent cell
// one level deeper; and the cells manager finding every paragraph's innermost cell.
inline void ExpectTablesConsistent(const TdxPieceTable& APieceTable) {
  const TdxTableCollection& tables = *APieceTable.Tables();
  const int32_t paragraphCount = APieceTable.Paragraphs()->Count();
  std::vector<const TdxTableCell*> innermost(static_cast<size_t>(paragraphCount), nullptr);
  std::vector<int32_t> innermostLevel(static_cast<size_t>(paragraphCount), -1);
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const TdxTable* table = tables.GetTable(t);
    ASSERT_EQ(table->Index(), t);
    ASSERT_GT(table->Rows()->Count(), 0);
    if (table->ParentCell() != nullptr) {
      ASSERT_TRUE(tables.Contains(table->ParentCell()->Table())) << "table " << t;
      ASSERT_EQ(table->NestedLevel(), table->ParentCell()->Table()->NestedLevel() + 1);
      ASSERT_GE(table->StartParagraphIndex(), table->ParentCell()->StartParagraphIndex());
      ASSERT_LE(table->EndParagraphIndex(), table->ParentCell()->EndParagraphIndex());
    } else {
      ASSERT_EQ(table->NestedLevel(), 0);
    }
    int32_t next = table->StartParagraphIndex();
    for (const TdxTableRow* row : *table->Rows()) {
      ASSERT_EQ(row->Table(), table);
      ASSERT_GT(row->Cells()->Count(), 0);
      for (const TdxTableCell* cell : *row->Cells()) {
        ASSERT_EQ(cell->Row(), row);
        ASSERT_EQ(cell->StartParagraphIndex(), next) << "table " << t;
        ASSERT_LE(cell->StartParagraphIndex(), cell->EndParagraphIndex());
        ASSERT_LT(cell->EndParagraphIndex(), paragraphCount);
        next = cell->EndParagraphIndex() + 1;
        for (int32_t p = cell->StartParagraphIndex(); p <= cell->EndParagraphIndex(); ++p)
          if (table->NestedLevel() > innermostLevel[static_cast<size_t>(p)]) {
            innermostLevel[static_cast<size_t>(p)] = table->NestedLevel();
            innermost[static_cast<size_t>(p)] = cell;
          }
      }
    }
  }
  const TdxTableCellsManager& manager = *APieceTable.TableCellsManager();
  for (int32_t p = 0; p < paragraphCount; ++p) {
    ASSERT_EQ(manager.GetCell(p), innermost[static_cast<size_t>(p)]) << "paragraph " << p;
    ASSERT_EQ(manager.IsInCell(p), innermost[static_cast<size_t>(p)] != nullptr) << "paragraph " << p;
  }
}

// A table style "Simple Grid" of single borders on every side and inside, added to the model and
// given to the first table of its main text: the table's borders come from its style alone.
inline void GiveFirstTableASimpleGridStyle(TdxDocumentModel& AModel) {
  auto* style = new TdxTableStyle(&AModel, u"Simple Grid");
  TdxTableBorders& borders = *style->TableProperties()->Borders();
  for (TdxBorderBase* border :
       {static_cast<TdxBorderBase*>(borders.TopBorder()), static_cast<TdxBorderBase*>(borders.LeftBorder()),
        static_cast<TdxBorderBase*>(borders.BottomBorder()),
        static_cast<TdxBorderBase*>(borders.RightBorder()),
        static_cast<TdxBorderBase*>(borders.InsideHorizontalBorder()),
        static_cast<TdxBorderBase*>(borders.InsideVerticalBorder())}) {
    border->SetStyle(TdxBorderLineStyle::Single);
    border->SetWidth(10);
  }
  AModel.TableStyles()->AddNewStyle(style);
  static_cast<TdxPieceTable*>(AModel.MainPieceTable())
      ->Tables()
      ->GetTable(0)
      ->SetTableStyleIndexCore(AModel.TableStyles()->GetStyleIndexByName(u"Simple Grid"));
}
