#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/MathKernels.h"

// The probability distribution functions and the distribution cores the legacy names share.
namespace dxDistributions {

using dxMathKernels::Real;

// Reads argument AIndex as a number (logical values 1/0, empty 0); false with the error set.
bool ReadNumber(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                int32_t AIndex, Real& AValue);
// An optional number: ADefault when the argument is missing or empty.
bool ReadNumberDef(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                   int32_t AIndex, Real ADefault, Real& AValue);
// Pushes a result; one the double range cannot hold (infinite, not a number) is "#VALUE!", the
// error an arithmetic fault gives every formula.
void PushResult(TdxSpreadSheetFormulaResult& Sender, Real AValue);

Real BetaDistribution(bool ACumulative, Real X, Real AAlpha, Real ABeta, Real A, Real B);
// x with I_x(AAlpha, ABeta) = P.
Real BetaInverse(Real P, Real AAlpha, Real ABeta);
// The probability of at most S successes in N trials of probability P.
Real BinomialCumulative(int64_t N, int64_t S, Real P);
// HypergeometricDistribution over truncated arguments; false when the sum would take too long.
bool HypergeometricDistribution(int64_t S, int64_t N, int64_t K, int64_t APopulation, bool ACumulative,
                                Real& AResult);
// Checks and truncates the four hypergeometric arguments; false with "#NUM!" set.
bool CheckHypergeometricArguments(TdxSpreadSheetFormulaResult& Sender, Real& S, Real& N, Real& K,
                                  Real& APopulation);

}  // namespace dxDistributions
