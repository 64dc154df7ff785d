/*
 * Checks the database functions against one small table of records kept in cells. FillTable writes
 * the records and several criteria ranges, the case table then runs aggregates over the selected
 * records, and the last steps rewrite a criterion to select nobody. The cases depend on the exact
 * cell layout, so a changed record or criterion shifts many expected values.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

namespace {

// A1:C5 the table, E1:F3 criteria tables, H1:H2 a criterion on a field the table lacks.
void FillTable(TFormulaTestBook& ABook) {
  const char16_t* cells[][3] = {{u"Name", u"Age", u"Score"},
                                {u"ann", u"30", u"88"},
                                {u"bob", u"25", u"92"},
                                {u"bobby", u"35", u"75"},
                                {u"dan", u"30", u"x"}};
  const char16_t* columns[] = {u"A", u"B", u"C"};
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t column = 0; column < 3; ++column)
      ABook.Set(String(columns[column]) + platform::FromUtf8(std::to_string(row + 1)), cells[row][column]);
  // F2 is left unset on purpose: E1:F2 joins the age test with an empty one, and F1:F2 on its own
  // selects every record.
  ABook.Set(u"E1", u"Age");
  ABook.Set(u"E2", u">=30");
  ABook.Set(u"F1", u"Name");
  ABook.Set(u"G1", u"Name");
  ABook.Set(u"G2", u"bob");
  ABook.Set(u"I1", u"Name");
  // The criterion is entered as a formula whose result is the text =ann, because a cell set to
  // =ann directly would itself be taken as a formula.
  ABook.Set(u"I2", u"=\"=ann\"");
  ABook.Set(u"I3", u"=\"=dan\"");
  ABook.Set(u"H1", u"Height");
  ABook.Set(u"H2", u"1");
}

}  // namespace

TEST(TdxDatabaseFunctions, AggregatesOfTheSelectedRecords) {
  TFormulaTestBook book;
  FillTable(book);
  // E1:E2 selects ann, bobby and dan, so the Age product is 30*35*30 = 31500 and the sample
  // variance is 16.667/2 = 8.333. A criterion on a field the table lacks is an error when it has
  // content, yet harmless when blank, as the last two rows show with E1:E2 and F1:F2.
  const TFunctionCase cases[] = {
      {u"=DSUM(A1:C5,\"Score\",E1:E2)", "163"},  // the text "x" of dan is left out
      {u"=DSUM(A1:C5,3,E1:E2)", "163"},
      {u"=DSUM(A1:C5,\"score\",E1:F2)", "163"},  // a blank criterion holds
      {u"=DAVERAGE(A1:C5,\"Score\",E1:E2)", "81.5"},
      {u"=DCOUNT(A1:C5,\"Score\",E1:E2)", "2"},
      {u"=DCOUNTA(A1:C5,\"Score\",E1:E2)", "3"},
      {u"=DCOUNT(A1:C5,,E1:E2)", "3"},
      {u"=DMAX(A1:C5,\"Score\",E1:E2)", "88"},
      {u"=DMIN(A1:C5,\"Score\",E1:E2)", "75"},
      {u"=DPRODUCT(A1:C5,\"Age\",E1:E2)", "31500"},
      {u"=DSTDEV(A1:C5,\"Age\",E1:E2)", "2.88675134594813"},
      {u"=DSTDEVP(A1:C5,\"Age\",E1:E2)", "2.35702260395516"},
      {u"=DVAR(A1:C5,\"Age\",E1:E2)", "8.33333333333333"},
      {u"=DVARP(A1:C5,\"Age\",E1:E2)", "5.55555555555556"},
      {u"=DSUM(A1:C5,\"Age\",G1:G2)", "60"},  // "bob" begins "bobby" too
      {u"=DSUM(A1:C5,\"Age\",I1:I3)", "60"},  // rows of criteria: either holds, "=" is exact
      {u"=DGET(A1:C5,\"Score\",I1:I2)", "88"},
      {u"=DGET(A1:C5,\"Score\",G1:G2)", "#NUM!"},
      {u"=DAVERAGE(A1:C5,\"Score\",H1:H2)", "#VALUE!"},
      {u"=DSUM(A1:C5,\"Weight\",E1:E2)", "#VALUE!"},
      {u"=DSUM(A1:C5,4,E1:E2)", "#VALUE!"},
      {u"=DSUM(A1:C5,0,E1:E2)", "#VALUE!"},
      {u"=DSUM(A1:C5,\"Score\",E1)", "#VALUE!"},
      {u"=DSUM(A1:C5,\"Score\",E1:E2)+DSUM(A1:C5,\"Age\",E1:E2)", "258"},
      {u"=DSUM({\"n\",\"v\";\"a\",1;\"b\",2},\"v\",E1:E2)", "#VALUE!"},
      {u"=DSUM({\"n\",\"v\";\"a\",1;\"b\",2},\"v\",F1:F2)", "3"},
  };
  CheckFunctionTable(book, cases);
  // With no matching record DGET gives #VALUE!, unlike the #NUM! it gives above when both bob and
  // bobby match.
  book.Set(u"I2", u"nobody");
  book.Set(u"I3", u"");
  book.Set(u"Z1", u"=DGET(A1:C5,\"Score\",I1:I2)");
  EXPECT_EQ(ShowFormulaValue(book, u"Z1"), "#VALUE!");
  // The field and the criterion are both valid here, so the empty selection surfaces as a division
  // by a count of zero.
  book.Set(u"Z2", u"=DAVERAGE(A1:C5,\"Score\",I1:I2)");
  EXPECT_EQ(ShowFormulaValue(book, u"Z2"), "#DIV/0!");
}
