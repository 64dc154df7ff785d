#include <gtest/gtest.h>

#include <map>
#include <set>

#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/tests/FunctionTestTable.h"

// Every function of these categories that is not kept as a name only computes.
TEST(TdxSpreadSheetFunctionsRepository, FamiliesWithProceduresAreComplete) {
  TFormulaTestBook book;  // registers the functions
  const std::set<String> namesOnly = {u"GETPIVOTDATA", u"RTD"};
  using T = TdxSpreadSheetFunctionType;
  const std::set<T> families = {T::ftDateTime,           T::ftInformation, T::ftLogical,
                                T::ftLookupAndReference, T::ftText,        T::ftMath};
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  std::map<T, int> computing;
  for (int32_t i = 0; i < repository.Count(); ++i) {
    TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    if (families.count(info->TypeID) == 0) continue;
    SCOPED_TRACE(Utf8(info->Name));
    EXPECT_EQ(info->IsValid(), namesOnly.count(info->Name) == 0);
    if (info->IsValid()) ++computing[info->TypeID];
  }
  EXPECT_EQ(computing[T::ftDateTime], 25);
  EXPECT_EQ(computing[T::ftInformation], 20);
  EXPECT_EQ(computing[T::ftLogical], 9);
  EXPECT_EQ(computing[T::ftLookupAndReference], 17);
  EXPECT_EQ(computing[T::ftText], 37);
  EXPECT_EQ(computing[T::ftMath], 79);  // with the sums of products over paired arrays
  // The aggregates of the statistical category.
  for (const char16_t* name : {u"AVERAGE",        u"AVERAGEA",     u"AVEDEV",       u"DEVSQ",
                               u"COUNT",          u"COUNTA",       u"COUNTBLANK",   u"COUNTIF",
                               u"COUNTIFS",       u"AVERAGEIF",    u"AVERAGEIFS",   u"MAX",
                               u"MAXA",           u"MIN",          u"MINA",         u"MEDIAN",
                               u"MODE.SNGL",      u"MODE.MULT",    u"GEOMEAN",      u"SKEW",
                               u"SKEW.P",         u"STDEV.S",      u"STDEV.P",      u"STDEVA",
                               u"STDEVPA",        u"VAR.S",        u"VAR.P",        u"VARA",
                               u"VARPA",          u"LARGE",        u"SMALL",        u"PERCENTILE.INC",
                               u"PERCENTILE.EXC", u"QUARTILE.INC", u"QUARTILE.EXC", u"RANK.EQ",
                               u"RANK.AVG"}) {
    SCOPED_TRACE(Utf8(name));
    TdxSpreadSheetFunctionInfo* info = repository.GetInfoByName(name);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsValid());
  }
}

// Code, count and index arguments far outside any range a function accepts: every function gives
// a value or an error value for them, never undefined arithmetic (the sanitizer build stops at
// the first) or an escaped exception.
TEST(TdxSpreadSheetFunctionsRepository, ArgumentsFarOutOfRangeGiveValuesOrErrors) {
  TFormulaTestBook book;
  book.Set(u"A1", u"5");
  book.Set(u"A2", u"7");
  const String hostile[] = {u"4294967295", u"-1E+300"};
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  for (int32_t i = 0; i < repository.Count(); ++i) {
    TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    if (!info->IsValid()) continue;
    SCOPED_TRACE(Utf8(info->Name));
    for (int32_t count = 1; count <= 4; ++count)
      for (const String& value : hostile)
        for (int32_t at = -1; at < count; ++at) {  // -1: every argument hostile
          String formula = u"=" + info->Name + u"(";
          for (int32_t k = 0; k < count; ++k) {
            if (k > 0) formula += u",";
            formula += at < 0 || k == at ? value : (k == 0 ? String(u"A1:A2") : String(u"1"));
          }
          formula += u")";
          SCOPED_TRACE(Utf8(formula));
          EXPECT_NO_THROW(book.Set(u"C1", formula));
        }
  }
}
