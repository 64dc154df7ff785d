#include <gtest/gtest.h>

#include "spreadsheet/formulas/FormulaEngine.h"

// The engine is installed once for the whole test binary, as the program does at start-up.
class TFormulaEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { dxSpreadSheetFormulaEngineInitialize(); }
};

const ::testing::Environment* const kFormulaEngineEnvironment =
    ::testing::AddGlobalTestEnvironment(new TFormulaEngineEnvironment);
