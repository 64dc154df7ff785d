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
