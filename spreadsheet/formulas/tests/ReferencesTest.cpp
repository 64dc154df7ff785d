#include <gtest/gtest.h>

#include "spreadsheet/formulas/References.h"

namespace {

struct ParsedA1 {
  const char16_t* Text;
  bool Ok;
  int32_t Row, Column;
  bool RowAbsolute, ColumnAbsolute, RowAll, ColumnAll;
};

}  // namespace

TEST(TdxSpreadSheetReferenceParser, ReadsA1Forms) {
  const ParsedA1 cases[] = {
      {u"B3", true, 2, 1, false, false, false, false},
      {u"$B$3", true, 2, 1, true, true, false, false},
      {u"XFD1048576", true, 1048575, 16383, false, false, false, false},
      {u"C", true, 0, 2, false, false, true, false},
      {u"7", true, 6, 0, false, false, false, true},
      {u"$A", true, 0, 0, false, true, true, false},
      {u"A1B", false, 0, 0, false, false, false, false},
      {u"ABCD1", false, 0, 0, false, false, false, false},
      {u"$", false, 0, 0, false, false, false, false},
      // Over-long digit runs and columns beyond XFD are no references.
      {u"A1048577", false, 0, 0, false, false, false, false},
      {u"A99999999999999999999", false, 0, 0, false, false, false, false},
      {u"XFE1", false, 0, 0, false, false, false, false},
      {u"A0", false, 0, 0, false, false, false, false},
  };
  for (const ParsedA1& c : cases) {
    SCOPED_TRACE(std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text)));
    TdxSpreadSheetReference row, column;
    ASSERT_EQ(dxSpreadSheetReferences::ParseReferenceParts(c.Text, false, row, column), c.Ok);
    if (!c.Ok) continue;
    EXPECT_EQ(row.IsAllItems(), c.RowAll);
    EXPECT_EQ(column.IsAllItems(), c.ColumnAll);
    if (!c.RowAll) {
      EXPECT_EQ(row.Offset(), c.Row);
    }
    if (!c.ColumnAll) {
      EXPECT_EQ(column.Offset(), c.Column);
    }
    EXPECT_EQ(row.IsAbsolute(), c.RowAbsolute);
    EXPECT_EQ(column.IsAbsolute(), c.ColumnAbsolute);
  }
}

TEST(TdxSpreadSheetReferenceParser, ReadsR1C1Forms) {
  TdxSpreadSheetReference row, column;
  ASSERT_TRUE(dxSpreadSheetReferences::ParseReferenceParts(u"R2C3", true, row, column));
  EXPECT_TRUE(row.IsAbsolute());
  EXPECT_EQ(row.Offset(), 1);
  EXPECT_EQ(column.Offset(), 2);
  ASSERT_TRUE(dxSpreadSheetReferences::ParseReferenceParts(u"R[-1]C", true, row, column));
  EXPECT_FALSE(row.IsAbsolute());
  EXPECT_EQ(row.Offset(), -1);
  EXPECT_EQ(column.Offset(), 0);
  ASSERT_TRUE(dxSpreadSheetReferences::ParseReferenceParts(u"R[+1]C", true, row, column));
  EXPECT_EQ(row.Offset(), 1);
  ASSERT_TRUE(dxSpreadSheetReferences::ParseReferenceParts(u"R5", true, row, column));
  EXPECT_EQ(row.Offset(), 4);
  EXPECT_TRUE(column.IsAllItems());
  ASSERT_TRUE(dxSpreadSheetReferences::ParseReferenceParts(u"C[1]", true, row, column));
  EXPECT_TRUE(row.IsAllItems());
  EXPECT_EQ(column.Offset(), 1);
  EXPECT_FALSE(dxSpreadSheetReferences::ParseReferenceParts(u"RATE", true, row, column));
  EXPECT_FALSE(dxSpreadSheetReferences::ParseReferenceParts(u"R[99999999999]C", true, row, column));
  EXPECT_FALSE(dxSpreadSheetReferences::ParseReferenceParts(u"R1048577C1", true, row, column));
}

TEST(TdxSpreadSheetColumnReferences, NamesAndIndexes) {
  const std::pair<int32_t, const char16_t*> names[] = {{0, u"A"},    {25, u"Z"},    {26, u"AA"},
                                                       {701, u"ZZ"}, {702, u"AAA"}, {16383, u"XFD"}};
  for (auto [index, name] : names) {
    EXPECT_EQ(TdxSpreadSheetColumnReferences::NameByIndex(index, false), name);
    EXPECT_EQ(TdxSpreadSheetColumnReferences::IndexByName(name, false), index);
  }
  EXPECT_EQ(TdxSpreadSheetColumnReferences::IndexByName(u"XFD1", false), -1);
  EXPECT_EQ(TdxSpreadSheetColumnReferences::NameByIndex(4, true), u"5");
}

TEST(TdxSpreadSheetReferenceAsString, WritesAreasInBothStyles) {
  using namespace dxSpreadSheetReferences;
  EXPECT_EQ(AreaToReferenceTextNoSheet(TRect{0, 0, 0, dxSpreadSheetMaxInt}, false, 0, 0), u"A:A");
  EXPECT_EQ(AreaToReferenceTextNoSheet(TRect{0, 2, dxSpreadSheetMaxInt, 2}, false, 0, 0), u"3:3");
  EXPECT_EQ(AreaToReferenceTextNoSheet(TRect{0, 0, dxSpreadSheetMaxInt, dxSpreadSheetMaxInt}, false, 0, 0),
            u"A1:XFD1048576");
  EXPECT_EQ(AreaToReferenceText(TRect{1, 1, 2, 3}, false, 3, String()), u"$B$2:$C$4");
  EXPECT_EQ(AreaToReferenceText(TRect{1, 1, 1, 1}, false, 4, u"My sheet"), u"'My sheet'!B2");
  String text;
  TdxSpreadSheetReferenceAsString::Build(text, u"", TdxSpreadSheetReference::Create(-1, false),
                                         TdxSpreadSheetReference::Create(2, false), 4, 1, true);
  EXPECT_EQ(text, u"R[-1]C[2]");
  text.clear();
  TdxSpreadSheetReferenceAsString::Build(text, u"Sheet2!", TdxSpreadSheetReference::Invalid(),
                                         TdxSpreadSheetReference::Create(0, true), 0, 0, false);
  EXPECT_EQ(text, u"Sheet2!#REF!");
}

TEST(TdxSpreadSheetReferenceAsString, SheetNamesWithApostrophesReadBack) {
  const String quoted =
      TdxSpreadSheetReferenceAsString::BuildViewReference(u"Bob's", TdxDefaultBoolean::bTrue);
  EXPECT_EQ(quoted, u"'Bob''s'!");
  EXPECT_EQ(dxUnquoteSheetName(StringView(quoted).substr(0, quoted.size() - 1)), u"Bob's");
}

TEST(TdxSpreadSheetReference, AreaUpdateOnDeletedAndInsertedRows) {
  struct Case {
    int32_t Top, Bottom;  // 0-based
    int32_t Index1, Index2, NewIndex1;
    bool Error;
    int32_t NewTop, NewBottom;
  };
  const Case cases[] = {
      {0, 3, 2, 4, -1, false, 0, 1},  // rows 1..4, delete rows 3..5 -> rows 1..2
      {1, 7, 2, 4, -1, false, 1, 4},  // rows 2..8 -> rows 2..5
      {2, 4, 2, 4, -1, true, 0, 0},   // rows 3..5 -> #REF!
      {0, 4, 2, 3, 4, false, 0, 6},   // A1:A5, insert two rows at row 3 -> A1:A7
      {0, 1, 2, 3, 4, false, 0, 1},   // A1:A2 unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Top * 100 + c.Bottom);
    TdxSpreadSheetReference top = TdxSpreadSheetReference::Create(c.Top, true);
    TdxSpreadSheetReference bottom = TdxSpreadSheetReference::Create(c.Bottom, true);
    top.UpdateAreaReference(0, c.Index1, c.Index2, c.NewIndex1, bottom, true, true);
    EXPECT_EQ(top.IsError(), c.Error);
    EXPECT_EQ(bottom.IsError(), c.Error);
    if (c.Error) continue;
    EXPECT_EQ(top.ActualValue(0), c.NewTop);
    EXPECT_EQ(bottom.ActualValue(0), c.NewBottom);
  }
}

TEST(TdxSpreadSheetReference, RelativePartFollowsDataWhenOriginMoves) {
  // A formula in row 10 pointing at row 3 (offset -7); two rows inserted at row 5 move the
  // formula but not its target.
  TdxSpreadSheetReference row = TdxSpreadSheetReference::Create(-7, false);
  EXPECT_TRUE(row.UpdateReference(9, 4, 5, 6, true, true));
  EXPECT_EQ(row.ActualValue(11), 2);
  // Deleting the referenced row makes it an error.
  TdxSpreadSheetReference target = TdxSpreadSheetReference::Create(4, true);
  EXPECT_TRUE(target.UpdateReference(0, 4, 4, -1, true, true));
  EXPECT_TRUE(target.IsError());
  EXPECT_EQ(target.ActualValue(0), -1);
}

TEST(TdxSpreadSheetReferencePath, ChainsAndWritesCells) {
  TdxSpreadSheetReferencePath path(2, 1, nullptr);
  path.Add(3, 1, nullptr);
  path.Remove(3, 1, nullptr);
  EXPECT_FALSE(path.Next);
  path.Remove(2, 1, nullptr);  // the first element stays
  EXPECT_EQ(path.ToString(), u"B3");
}
