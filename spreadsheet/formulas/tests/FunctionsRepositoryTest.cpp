/*
 * Compares the function repository with the function table Functions.def and checks lookup,
 * signatures, descriptions and translated names. The table is included twice here under local
 * macros, once for the function rows and once for names without a function, which gives the tests
 * an expected list that does not come from the repository itself. The tests work on the repository
 * and localizer obtained through their global accessors, so entries added or a locale changed in
 * one test can be seen by another unless it is put back. Loops over the repository therefore skip
 * entries that do not belong to the library.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/core/TryFinally.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"

namespace {
// Runs the engine initialization before handing out the repository, so a test can start with a
// lookup without making a workbook first. Several tests call it, so the initialization has to bear
// being called repeatedly.
TdxSpreadSheetFunctionsRepository& Repository() {
  dxSpreadSheetFormulaEngineInitialize();
  return GetSpreadSheetFunctionsRepository();
}

// The rows of the function table as written, read apart from the registration's own expansion.
struct TFunctionTableRow {
  TdxSpreadSheetFunctionType Family;
  const char* Identifier;
  const Char* Name;
  // The value 255 marks a function without a number of its own; it may occur in many rows and is
  // not looked up by number.
  int32_t Number;
  int32_t Prefix;
  // One letter for each parameter, in the alphabet that KindLetters produces, so the two strings
  // can be compared directly.
  const char* Kinds;
  TdxSpreadSheetFunctionResultKind Result;
  bool Listed;
  // Decides whether Kinds and Result count: for a row that is not computed, the registered entry
  // is expected to have neither parameter kinds nor a result kind of its own.
  bool Computed;
  const Char* Description;  // null for none
};

// Lets the FUNCTION macro end in optional arguments: with no description the call has no argument
// and yields null, otherwise the literal passes through.
constexpr const Char* TableRowDescription(const Char* AText = nullptr) { return AText; }

// FUNCTION turns a table row into an initializer, with the identifier made into a string because
// the localizer is asked by that key. FUNCTION_NAME expands to nothing, which leaves names without
// a function out. Both macros are undefined after the include so that the next array can define
// them differently.
constexpr TFunctionTableRow kFunctionTableRows[] = {
#define FUNCTION(Family, Identifier, Name, Number, Prefix, Kinds, Result, Listing, Procedure, ...) \
  {TdxSpreadSheetFunctionType::Family,                                                             \
   #Identifier,                                                                                    \
   Name,                                                                                           \
   Number,                                                                                         \
   dxFunctionTable::Prefix,                                                                        \
   Kinds,                                                                                          \
   TdxSpreadSheetFunctionResultKind::Result,                                                       \
   dxFunctionTable::Listing == dxFunctionTable::Listed,                                            \
   dxFunctionTable::Procedure == dxFunctionTable::Computed,                                        \
   TableRowDescription(__VA_ARGS__)},
#define FUNCTION_NAME(Identifier, Name)
#include "spreadsheet/formulas/Functions.def"
#undef FUNCTION_NAME
#undef FUNCTION
};

// The counterpart of the array above: here FUNCTION expands to nothing and the FUNCTION_NAME rows
// give their identifiers.
constexpr const char* kUnattachedFunctionNames[] = {
#define FUNCTION(Family, Identifier, Name, Number, Prefix, Kinds, Result, Listing, Procedure, ...)
#define FUNCTION_NAME(Identifier, Name) #Identifier,
#include "spreadsheet/formulas/Functions.def"
#undef FUNCTION_NAME
#undef FUNCTION
};

// The declared parameter kinds as the table's letters; "?" for an entry that declares none.
std::string KindLetters(const TdxSpreadSheetFunctionInfo& AInfo) {
  // A separate mark is needed because a function declared with no parameters gives an empty
  // string.
  if (!AInfo.ParamInfo) return "?";
  int32_t count = 0;
  TdxSpreadSheetFunctionParamKindInfo kinds;
  AInfo.ParamInfo(count, kinds);
  std::string letters;
  // The numeric value of a kind is the index into the literal, so a value of 2 gives "U".
  // Reordering the kinds would change the letters without a compile error.
  for (int32_t i = 0; i < count; ++i) letters += "VAUvau"[static_cast<size_t>(kinds[static_cast<size_t>(i)])];
  return letters;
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
    // Entries with 255 share that value, so they must stay out of the check for distinct numbers.
    if (info->Token != 255) {
      ++withNumber;
      // The second member of insert's result is false if the number was already in the set, which
      // reports two functions with the same number.
      EXPECT_TRUE(numbers.insert(info->Token).second) << platform::ToUtf8(info->Name);
    }
  }
  // Both totals are written out, so adding or removing a library function means updating them here
  // together with the table.
  EXPECT_EQ(registered, 458);
  EXPECT_EQ(withNumber, 245);
}

// Comparing pointers shows that the spellings lead to one and the same entry, not to copies of it.
// The prefix is also matched without regard to case, and a prefix with no name after it finds
// nothing.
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
  EXPECT_TRUE(repository.HasFunctions(TdxSpreadSheetFunctionType::ftDatabase));
  EXPECT_TRUE(repository.HasFunctions(TdxSpreadSheetFunctionType::ftEngineering));
  EXPECT_TRUE(repository.HasFunctions(TdxSpreadSheetFunctionType::ftMath));
  EXPECT_EQ(GetFunctionTypeDisplayName(TdxSpreadSheetFunctionType::ftMath), u"Math & Trig");
  EXPECT_EQ(GetFunctionTypeDisplayName(TdxSpreadSheetFunctionType::ftCommon), u"Common");
}

// Nothing here removes the added name or restores the first entry of SUM. The new registration
// therefore repeats SUM's own name, procedure and description, since other tests look that entry
// up too.
TEST(TdxSpreadSheetFunctionsRepository, UnknownNamesAndReRegistration) {
  TdxSpreadSheetFunctionsRepository& repository = Repository();
  // The lookup ignores case, yet the entry keeps the spelling it was added with; its signature
  // shows "?" because its parameters are not known.
  TdxSpreadSheetFunctionInfo* unknown =
      repository.AddUnknown(u"MyAddIn.Func", TdxSpreadSheetFunctionType::ftCommon);
  EXPECT_EQ(repository.GetInfoByName(u"myaddin.func"), unknown);
  EXPECT_EQ(unknown->Name, u"MyAddIn.Func");
  EXPECT_EQ(unknown->ToString(), u"MyAddIn.Func(?)");
  EXPECT_NE(repository.GetInfoByID(0), unknown);  // 0 is COUNT's number
  // Registering again replaces the entry but keeps its classic number.
  TdxSpreadSheetFunctionInfo* sum = repository.GetInfoByName(u"SUM");
  const int32_t count = repository.Count();
  // The number 999 is offered on purpose: the entry must keep 4, or a lookup by number would no
  // longer match. An unchanged count proves that the old entry was replaced and not joined by a
  // second one. SUM is looked up anew afterwards, not read through the earlier pointer.
  repository.Add(sum->NamePtr, sum->Proc, dxSpreadSheetParamInfo("U"),
                 TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 999, TdxSpreadSheetFunctionType::ftMath,
                 sum->DescriptionPtr);
  EXPECT_EQ(repository.Count(), count);
  EXPECT_EQ(repository.GetInfoByName(u"SUM")->Token, 4);
}

// Every function of the first nine families has a one-sentence description, a resource string
// registered for translation; the names-only cube, database and engineering entries have none.
TEST(TdxSpreadSheetFunctionsRepository, DescriptionsOfTheFunctionFamilies) {
  TdxSpreadSheetFunctionsRepository& repository = Repository();
  for (int32_t i = 0; i < repository.Count(); ++i) {
    const TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    if (info->NamePtr == nullptr || std::string_view(info->NamePtr->Identifier).starts_with("sfnTest"))
      continue;
    SCOPED_TRACE(platform::ToUtf8(info->Name));
    using T = TdxSpreadSheetFunctionType;
    const bool namesOnlyFamily =
        info->TypeID == T::ftCube || info->TypeID == T::ftDatabase || info->TypeID == T::ftEngineering;
    if (namesOnlyFamily) {
      EXPECT_EQ(info->DescriptionPtr, nullptr);
      continue;
    }
    // A null pointer ends the test here, because the lines below read through it.
    ASSERT_NE(info->DescriptionPtr, nullptr);
    EXPECT_EQ(std::string(info->DescriptionPtr->Identifier),
              std::string(info->NamePtr->Identifier) + "Description");
    EXPECT_TRUE(platform::Localizer::Instance().IsRegistered(info->DescriptionPtr->Identifier));
    // The test for emptiness comes first, as back() must not be called on an empty string.
    const String text = platform::GetResourceString(*info->DescriptionPtr);
    EXPECT_TRUE(!text.empty() && text.back() == u'.');
  }
  EXPECT_EQ(platform::GetResourceString(*repository.GetInfoByName(u"VLOOKUP")->DescriptionPtr),
            u"Looks a value up in the first column of a table and returns a value of the same row.");
  EXPECT_TRUE(platform::Localizer::Instance().IsRegistered("sfnConfidence"));
}

// Function names are resource strings: in another language formulas are read and shown with the
// translated names, and back in the first language with the first names again.
TEST(TdxSpreadSheetFunctionsRepository, FunctionNamesFollowTheLanguage) {
  TFormulaTestBook book;
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  platform::Localizer& localizer = platform::Localizer::Instance();
  constexpr uint32_t kTestLocale = 0x7777;  // a locale no product table uses
  localizer.AddTranslation(kTestLocale, "sfnSum", u"Summe");
  const uint32_t previous = localizer.Locale();
  // Puts the locale back even when an assertion leaves the test early; otherwise later tests would
  // look for SUM under the name SUMME. The previous locale has to be read before the first change.
  const platform::ScopeExit restore([&] { localizer.SetLocale(previous); });
  book.Set(u"A1", u"=SUM(1,2)");
  localizer.SetLocale(kTestLocale);
  EXPECT_EQ(Utf8(book.Text(u"A1")), "=SUMME(1,2)");
  // Two failed lookups would also compare equal, so the next line rules out null.
  EXPECT_EQ(repository.GetInfoByName(u"summe"), repository.GetInfoByName(u"SUMME"));
  ASSERT_NE(repository.GetInfoByName(u"SUMME"), nullptr);
  EXPECT_EQ(repository.GetInfoByName(u"SUM"), nullptr);
  book.Set(u"A2", u"=summe(A1,4)");
  // A1 holds 1 + 2 = 3, and adding 4 gives 7, so the cell entered in the first language still
  // works under the other one.
  EXPECT_EQ(book.Number(u"A2"), 7);
  localizer.SetLocale(previous);
  EXPECT_EQ(Utf8(book.Text(u"A2")), "=SUM(A1,4)");
  EXPECT_NE(repository.GetInfoByName(u"SUM"), nullptr);
  EXPECT_EQ(repository.GetInfoByName(u"SUMME"), nullptr);
}

// Each row of the function table is an entry as written: its name resolves to the entry and its
// number back to the name, and the entry has the row's family, prefix, listing, procedure,
// parameter kinds, result and description (read through the localizer); the repository holds no
// entry of the library that no row gives.
TEST(TdxSpreadSheetFunctionsRepository, EveryRowOfTheFunctionTableIsRegisteredAsWritten) {
  TdxSpreadSheetFunctionsRepository& repository = Repository();
  const platform::Localizer& localizer = platform::Localizer::Instance();
  std::set<std::string> identifiers;
  for (const TFunctionTableRow& row : kFunctionTableRows) {
    SCOPED_TRACE(row.Identifier);
    identifiers.insert(row.Identifier);
    const TdxSpreadSheetFunctionInfo* info = repository.GetInfoByName(row.Name);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->NamePtr, nullptr);
    EXPECT_EQ(std::string(info->NamePtr->Identifier), row.Identifier);
    EXPECT_EQ(info->Name, row.Name);
    EXPECT_TRUE(localizer.IsRegistered(row.Identifier));
    EXPECT_EQ(info->Token, row.Number);
    // The lookup by number goes the other way round and must arrive at the same name.
    if (row.Number != 255) {
      const TdxSpreadSheetFunctionInfo* byNumber = repository.GetInfoByID(row.Number);
      ASSERT_NE(byNumber, nullptr);
      EXPECT_EQ(byNumber->Name, row.Name);
    }
    EXPECT_EQ(info->TypeID, row.Family);
    EXPECT_EQ(info->PrefixID, row.Prefix);
    EXPECT_EQ(info->AvailableInContainerControls, row.Listed);
    // A computed row whose name the procedure lookup misses would silently become a names-only one.
    EXPECT_EQ(info->IsValid(), row.Computed);
    // A row that is not computed has to read "?" and the plain value kind, whatever letters and
    // result the table gives for it.
    EXPECT_EQ(KindLetters(*info), row.Computed ? std::string(row.Kinds) : "?");
    EXPECT_EQ(info->ResultKind, row.Computed ? row.Result : TdxSpreadSheetFunctionResultKind::frkValue);
    if (row.Description == nullptr) {
      EXPECT_EQ(info->DescriptionPtr, nullptr);
      continue;
    }
    ASSERT_NE(info->DescriptionPtr, nullptr);
    EXPECT_EQ(std::string(info->DescriptionPtr->Identifier), std::string(row.Identifier) + "Description");
    EXPECT_TRUE(localizer.IsRegistered(info->DescriptionPtr->Identifier));
    EXPECT_EQ(platform::GetResourceString(*info->DescriptionPtr), row.Description);
  }
  // The reverse direction: the loop above would not notice a library entry that has no row, so the
  // identifiers collected there are compared with the repository.
  for (int32_t i = 0; i < repository.Count(); ++i) {
    const TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    if (info->NamePtr == nullptr || std::string_view(info->NamePtr->Identifier).starts_with("sfnTest"))
      continue;
    EXPECT_EQ(identifiers.count(info->NamePtr->Identifier), 1u) << info->NamePtr->Identifier;
  }
  // These names must be translatable but must not belong to a function row; an identifier present
  // in both groups fails here.
  for (const char* identifier : kUnattachedFunctionNames) {
    SCOPED_TRACE(identifier);
    EXPECT_TRUE(localizer.IsRegistered(identifier));
    EXPECT_EQ(identifiers.count(identifier), 0u);
  }
}
