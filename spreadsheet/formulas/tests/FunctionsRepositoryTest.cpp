#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

namespace {
TdxSpreadSheetFunctionsRepository& Repository() {
  dxSpreadSheetFormulaEngineInitialize();
  return GetSpreadSheetFunctionsRepository();
}
}  // namespace

TEST(TdxSpreadSheetFunctionsRepository, HoldsEveryRegisteredName) {
  TdxSpreadSheetFunctionsRepository& repository = Repository();
  int32_t registered = 0, withNumber = 0;
  std::set<int32_t> numbers;
  for (int32_t i = 0; i < repository.Count(); ++i) {
    const TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    // Names added for unknown functions, and the tests' own entries, are not of the library.
    if (info->NamePtr == nullptr || std::string_view(info->NamePtr->Identifier).starts_with("sfnTest"))
      continue;
    ++registered;
    if (info->Token != 255) {
      ++withNumber;
      EXPECT_TRUE(numbers.insert(info->Token).second) << platform::ToUtf8(info->Name);
    }
  }
  EXPECT_EQ(registered, 457);
  EXPECT_EQ(withNumber, 244);
}

TEST(TdxSpreadSheetFunctionsRepository, FindsNamesIgnoringCaseAndPrefix) {
  TdxSpreadSheetFunctionsRepository& repository = Repository();
  TdxSpreadSheetFunctionInfo* sum = repository.GetInfoByName(u"SUM");
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(repository.GetInfoByName(u"sum"), sum);
  EXPECT_EQ(repository.GetInfoByName(u"Sum"), sum);
  TdxSpreadSheetFunctionInfo* formulaText = repository.GetInfoByName(u"FORMULATEXT");
  ASSERT_NE(formulaText, nullptr);
  EXPECT_EQ(repository.GetInfoByName(u"_xlfn.FORMULATEXT"), formulaText);
  EXPECT_EQ(repository.GetInfoByName(u"_XLFN.formulatext"), formulaText);
  EXPECT_EQ(repository.GetInfoByName(u"_xlfn."), nullptr);
  EXPECT_EQ(formulaText->PrefixID, 1);
  EXPECT_EQ(formulaText->GetPrefix(), u"_xlfn.");
  EXPECT_EQ(repository.GetInfoByID(4), sum);
}

TEST(TdxSpreadSheetFunctionsRepository, SignaturesAndCategories) {
  TdxSpreadSheetFunctionsRepository& repository = Repository();
  EXPECT_EQ(repository.GetInfoByName(u"SUM")->ToString(), u"SUM(value1, ...)");
  EXPECT_FALSE(repository.HasFunctions(TdxSpreadSheetFunctionType::ftCube));
  EXPECT_FALSE(repository.HasFunctions(TdxSpreadSheetFunctionType::ftDatabase));
  EXPECT_FALSE(repository.HasFunctions(TdxSpreadSheetFunctionType::ftEngineering));
  EXPECT_TRUE(repository.HasFunctions(TdxSpreadSheetFunctionType::ftMath));
  EXPECT_EQ(GetFunctionTypeDisplayName(TdxSpreadSheetFunctionType::ftMath), u"Math & Trig");
  EXPECT_EQ(GetFunctionTypeDisplayName(TdxSpreadSheetFunctionType::ftCommon), u"Common");
}

TEST(TdxSpreadSheetFunctionsRepository, UnknownNamesAndReRegistration) {
  TdxSpreadSheetFunctionsRepository& repository = Repository();
  TdxSpreadSheetFunctionInfo* unknown =
      repository.AddUnknown(u"MyAddIn.Func", TdxSpreadSheetFunctionType::ftCommon);
  EXPECT_EQ(repository.GetInfoByName(u"myaddin.func"), unknown);
  EXPECT_EQ(unknown->Name, u"MyAddIn.Func");
  EXPECT_EQ(unknown->ToString(), u"MyAddIn.Func(?)");
  EXPECT_NE(repository.GetInfoByID(0), unknown);  // 0 is COUNT's number
  // Registering again replaces the entry but keeps its classic number.
  TdxSpreadSheetFunctionInfo* sum = repository.GetInfoByName(u"SUM");
  const int32_t count = repository.Count();
  repository.Add(sum->NamePtr, sum->Proc, dxSpreadSheetParamInfo("U"),
                 TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 999, TdxSpreadSheetFunctionType::ftMath);
  EXPECT_EQ(repository.Count(), count);
  EXPECT_EQ(repository.GetInfoByName(u"SUM")->Token, 4);
}
