#pragma once

#include <cstdint>

// Numerical kernels of the probability functions: gamma and beta functions, the normal and
// Student t distributions and the solvers that invert the incomplete beta and gamma functions.
// They take plain numbers, assume arguments the worksheet functions have checked, compute in
// extended precision and bound every iteration. A result may be infinite or not a number when
// the arguments leave the range of the arithmetic; the callers check before they push it.
namespace dxMathKernels {

using Real = long double;

Real Factorial(int64_t N);
Real BinomialCoefficient(int64_t N, int64_t K);
Real LogGamma(Real X);
Real GammaFunction(Real X);
Real LogInvBeta(Real A, Real B);
Real InvBeta(Real A, Real B);
Real NormalDensity(Real X);
Real NormalCdf(Real X);
Real InverseNormal(Real P);
Real IncompleteGamma(Real A, Real X);
Real IncompleteGammaComplement(Real A, Real X);
Real IncompleteBeta(Real A, Real B, Real X);
Real StudentT(int64_t K, Real T);
Real StudentTDensity(Real K, Real T);
Real InverseStudentT(int64_t K, Real P);
Real SimpsonIntegral(Real (*AFunction)(Real), Real ALow, Real AHigh);

enum class TdxBetaInvSolveState {
  bissMain,
  bissIntervalHalvingInit,
  bissIntervalHalvingCycle,
  bissIntervalHalvingCycleBreak,
  bissNewtonIterationsInit,
  bissNewtonIterationsCycle,
  bissNewtonIterationsCycleBreak,
  bissReady
};

// Inverts the incomplete beta function: interval halving with Newton steps once close, on the
// reflected problem when the target lies in the upper half. One instance per inversion.
class TdxBetaInvSolver {
 public:
  // x with IncompleteBeta(AAlpha, ABeta, x) = AProbability.
  Real Solve(Real AProbability, Real AAlpha, Real ABeta);

 private:
  void Main();
  void IntervalHalvingCycle();
  void NewtonIterationsCycle();
  void Reflect();

  Real BetaDist = 0;
  Real CurrentAlpha = 0;
  Real CurrentBeta = 0;
  Real GammaLn = 0;
  Real PreResult = 0;
  Real BeginY = 0;
  Real CurrentY = 0;
  Real EndY = 0;
  Real BeginX = 0;
  Real CurrentX = 0;
  Real EndX = 0;
  Real Dichotomy = 0;
  Real DichotomyThreshhold = 0;
  bool NewtonFlag = false;
  bool ResultFlag = false;
  int32_t DichotomyRegularity = 0;
  int32_t IterationCount = 0;
  TdxBetaInvSolveState State = TdxBetaInvSolveState::bissMain;
  Real Alpha = 0;
  Real Beta = 0;
  Real Probability = 0;
};

enum class TdxGammaInvSolveState {
  gissNewtonIterationsFirstStage,
  gissBigNumberCheckStage,
  gissNewtonIterationsSecondStage,
  gissReady
};

// Inverts the complemented incomplete gamma function: Newton steps from a normal approximation,
// then interval halving inside the bracket found. One instance per inversion.
class TdxGammaInvSolver {
 public:
  // x with IncompleteGammaComplement(AAlpha, x) = AProbability.
  Real Solve(Real AProbability, Real AAlpha);

 private:
  void NewtonIterationsFirstStage();
  void BigNumberCheckStage();
  void NewtonIterationsSecondStage();

  Real Alpha = 0;
  Real Probability = 0;
  Real BeginX = 0;
  Real EndY = 0;
  Real EndX = 0;
  Real BeginY = 0;
  Real Dichotomy = 0;
  int32_t DichotomyRegularity = 0;
  Real IncompleteGamma = 0;
  int32_t IterationCount = 0;
  Real PreResult = 0;
  Real NormSInv = 0;
  TdxGammaInvSolveState State = TdxGammaInvSolveState::gissNewtonIterationsFirstStage;
  Real Threshhold = 5e-15L;
};

}  // namespace dxMathKernels
