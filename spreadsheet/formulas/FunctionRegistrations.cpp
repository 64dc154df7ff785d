// The registered worksheet functions, family by family in registration order. Generated from the
// function tables; each name is a localizable resource string "sfn" + the name.

#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

namespace {

struct TEntry {
  const platform::ResourceString* Name;
  uint16_t Token;
  const char* Kinds;
  bool Available;
  TdxSpreadSheetFunctionResultKind ResultKind;
  int32_t PrefixID;
  bool HasProcedure;
};

const platform::ResourceString sfnAvedev{"sfnAvedev", u"AVEDEV"};
const platform::ResourceString sfnAverage{"sfnAverage", u"AVERAGE"};
const platform::ResourceString sfnAveragea{"sfnAveragea", u"AVERAGEA"};
const platform::ResourceString sfnAverageif{"sfnAverageif", u"AVERAGEIF"};
const platform::ResourceString sfnAverageifs{"sfnAverageifs", u"AVERAGEIFS"};
const platform::ResourceString sfnBeta_Dist{"sfnBeta_Dist", u"BETA.DIST"};
const platform::ResourceString sfnBeta_Inv{"sfnBeta_Inv", u"BETA.INV"};
const platform::ResourceString sfnBinom_Dist{"sfnBinom_Dist", u"BINOM.DIST"};
const platform::ResourceString sfnBinom_Dist_Range{"sfnBinom_Dist_Range", u"BINOM.DIST.RANGE"};
const platform::ResourceString sfnChisq_Dist{"sfnChisq_Dist", u"CHISQ.DIST"};
const platform::ResourceString sfnChisq_Dist_Rt{"sfnChisq_Dist_Rt", u"CHISQ.DIST.RT"};
const platform::ResourceString sfnChisq_Inv{"sfnChisq_Inv", u"CHISQ.INV"};
const platform::ResourceString sfnChisq_Inv_Rt{"sfnChisq_Inv_Rt", u"CHISQ.INV.RT"};
const platform::ResourceString sfnCorrel{"sfnCorrel", u"CORREL"};
const platform::ResourceString sfnCovariance_P{"sfnCovariance_P", u"COVARIANCE.P"};
const platform::ResourceString sfnCovariance_S{"sfnCovariance_S", u"COVARIANCE.S"};
const platform::ResourceString sfnCount{"sfnCount", u"COUNT"};
const platform::ResourceString sfnCounta{"sfnCounta", u"COUNTA"};
const platform::ResourceString sfnCountblank{"sfnCountblank", u"COUNTBLANK"};
const platform::ResourceString sfnCountif{"sfnCountif", u"COUNTIF"};
const platform::ResourceString sfnCountifs{"sfnCountifs", u"COUNTIFS"};
const platform::ResourceString sfnDevsq{"sfnDevsq", u"DEVSQ"};
const platform::ResourceString sfnExpon_Dist{"sfnExpon_Dist", u"EXPON.DIST"};
const platform::ResourceString sfnForecast{"sfnForecast", u"FORECAST"};
const platform::ResourceString sfnGamma{"sfnGamma", u"GAMMA"};
const platform::ResourceString sfnGamma_Dist{"sfnGamma_Dist", u"GAMMA.DIST"};
const platform::ResourceString sfnGamma_Inv{"sfnGamma_Inv", u"GAMMA.INV"};
const platform::ResourceString sfnGammaln{"sfnGammaln", u"GAMMALN"};
const platform::ResourceString sfnGammaln_Precise{"sfnGammaln_Precise", u"GAMMALN.PRECISE"};
const platform::ResourceString sfnGauss{"sfnGauss", u"GAUSS"};
const platform::ResourceString sfnGeomean{"sfnGeomean", u"GEOMEAN"};
const platform::ResourceString sfnHypgeom_Dist{"sfnHypgeom_Dist", u"HYPGEOM.DIST"};
const platform::ResourceString sfnIntercept{"sfnIntercept", u"INTERCEPT"};
const platform::ResourceString sfnLarge{"sfnLarge", u"LARGE"};
const platform::ResourceString sfnMax{"sfnMax", u"MAX"};
const platform::ResourceString sfnMaxa{"sfnMaxa", u"MAXA"};
const platform::ResourceString sfnMedian{"sfnMedian", u"MEDIAN"};
const platform::ResourceString sfnMin{"sfnMin", u"MIN"};
const platform::ResourceString sfnMina{"sfnMina", u"MINA"};
const platform::ResourceString sfnMode_Mult{"sfnMode_Mult", u"MODE.MULT"};
const platform::ResourceString sfnMode_Sngl{"sfnMode_Sngl", u"MODE.SNGL"};
const platform::ResourceString sfnNorm_Dist{"sfnNorm_Dist", u"NORM.DIST"};
const platform::ResourceString sfnNorm_Inv{"sfnNorm_Inv", u"NORM.INV"};
const platform::ResourceString sfnNorm_S_Dist{"sfnNorm_S_Dist", u"NORM.S.DIST"};
const platform::ResourceString sfnNorm_S_Inv{"sfnNorm_S_Inv", u"NORM.S.INV"};
const platform::ResourceString sfnPearson{"sfnPearson", u"PEARSON"};
const platform::ResourceString sfnPercentile_Exc{"sfnPercentile_Exc", u"PERCENTILE.EXC"};
const platform::ResourceString sfnPercentile_Inc{"sfnPercentile_Inc", u"PERCENTILE.INC"};
const platform::ResourceString sfnPermut{"sfnPermut", u"PERMUT"};
const platform::ResourceString sfnPoisson_Dist{"sfnPoisson_Dist", u"POISSON.DIST"};
const platform::ResourceString sfnQuartile_Exc{"sfnQuartile_Exc", u"QUARTILE.EXC"};
const platform::ResourceString sfnQuartile_Inc{"sfnQuartile_Inc", u"QUARTILE.INC"};
const platform::ResourceString sfnRank_Avg{"sfnRank_Avg", u"RANK.AVG"};
const platform::ResourceString sfnRank_Eq{"sfnRank_Eq", u"RANK.EQ"};
const platform::ResourceString sfnRsq{"sfnRsq", u"RSQ"};
const platform::ResourceString sfnSkew{"sfnSkew", u"SKEW"};
const platform::ResourceString sfnSkew_P{"sfnSkew_P", u"SKEW.P"};
const platform::ResourceString sfnSlope{"sfnSlope", u"SLOPE"};
const platform::ResourceString sfnSmall{"sfnSmall", u"SMALL"};
const platform::ResourceString sfnStandardize{"sfnStandardize", u"STANDARDIZE"};
const platform::ResourceString sfnStdev_P{"sfnStdev_P", u"STDEV.P"};
const platform::ResourceString sfnStdev_S{"sfnStdev_S", u"STDEV.S"};
const platform::ResourceString sfnStdeva{"sfnStdeva", u"STDEVA"};
const platform::ResourceString sfnStdevpa{"sfnStdevpa", u"STDEVPA"};
const platform::ResourceString sfnSteyx{"sfnSteyx", u"STEYX"};
const platform::ResourceString sfnT_Dist{"sfnT_Dist", u"T.DIST"};
const platform::ResourceString sfnT_Dist_2t{"sfnT_Dist_2t", u"T.DIST.2T"};
const platform::ResourceString sfnT_Dist_Rt{"sfnT_Dist_Rt", u"T.DIST.RT"};
const platform::ResourceString sfnT_Inv{"sfnT_Inv", u"T.INV"};
const platform::ResourceString sfnT_Inv_2t{"sfnT_Inv_2t", u"T.INV.2T"};
const platform::ResourceString sfnVar_P{"sfnVar_P", u"VAR.P"};
const platform::ResourceString sfnVar_S{"sfnVar_S", u"VAR.S"};
const platform::ResourceString sfnVara{"sfnVara", u"VARA"};
const platform::ResourceString sfnVarpa{"sfnVarpa", u"VARPA"};
const platform::ResourceString sfnWeibull_Dist{"sfnWeibull_Dist", u"WEIBULL.DIST"};
const platform::ResourceString sfnBinom_Inv{"sfnBinom_Inv", u"BINOM.INV"};
const platform::ResourceString sfnChisq_Test{"sfnChisq_Test", u"CHISQ.TEST"};
const platform::ResourceString sfnConfidence_Norm{"sfnConfidence_Norm", u"CONFIDENCE.NORM"};
const platform::ResourceString sfnConfidence_T{"sfnConfidence_T", u"CONFIDENCE.T"};
const platform::ResourceString sfnF_Dist{"sfnF_Dist", u"F.DIST"};
const platform::ResourceString sfnF_Dist_Rt{"sfnF_Dist_Rt", u"F.DIST.RT"};
const platform::ResourceString sfnF_Inv{"sfnF_Inv", u"F.INV"};
const platform::ResourceString sfnF_Inv_Rt{"sfnF_Inv_Rt", u"F.INV.RT"};
const platform::ResourceString sfnF_Test{"sfnF_Test", u"F.TEST"};
const platform::ResourceString sfnFisher{"sfnFisher", u"FISHER"};
const platform::ResourceString sfnFisherinv{"sfnFisherinv", u"FISHERINV"};
const platform::ResourceString sfnFrequency{"sfnFrequency", u"FREQUENCY"};
const platform::ResourceString sfnGrowth{"sfnGrowth", u"GROWTH"};
const platform::ResourceString sfnHarmean{"sfnHarmean", u"HARMEAN"};
const platform::ResourceString sfnKurt{"sfnKurt", u"KURT"};
const platform::ResourceString sfnLinest{"sfnLinest", u"LINEST"};
const platform::ResourceString sfnLogest{"sfnLogest", u"LOGEST"};
const platform::ResourceString sfnLognorm_Dist{"sfnLognorm_Dist", u"LOGNORM.DIST"};
const platform::ResourceString sfnLognorm_Inv{"sfnLognorm_Inv", u"LOGNORM.INV"};
const platform::ResourceString sfnNegbinom_Dist{"sfnNegbinom_Dist", u"NEGBINOM.DIST"};
const platform::ResourceString sfnPercentrank_Exc{"sfnPercentrank_Exc", u"PERCENTRANK.EXC"};
const platform::ResourceString sfnPercentrank_Inc{"sfnPercentrank_Inc", u"PERCENTRANK.INC"};
const platform::ResourceString sfnPermutationa{"sfnPermutationa", u"PERMUTATIONA"};
const platform::ResourceString sfnPhi{"sfnPhi", u"PHI"};
const platform::ResourceString sfnProb{"sfnProb", u"PROB"};
const platform::ResourceString sfnT_Test{"sfnT_Test", u"T.TEST"};
const platform::ResourceString sfnTrend{"sfnTrend", u"TREND"};
const platform::ResourceString sfnTrimmean{"sfnTrimmean", u"TRIMMEAN"};
const platform::ResourceString sfnZ_Test{"sfnZ_Test", u"Z.TEST"};
const platform::ResourceString sfnAbs{"sfnAbs", u"ABS"};
const platform::ResourceString sfnAcos{"sfnAcos", u"ACOS"};
const platform::ResourceString sfnAcosh{"sfnAcosh", u"ACOSH"};
const platform::ResourceString sfnAcot{"sfnAcot", u"ACOT"};
const platform::ResourceString sfnAcoth{"sfnAcoth", u"ACOTH"};
const platform::ResourceString sfnAsin{"sfnAsin", u"ASIN"};
const platform::ResourceString sfnAsinh{"sfnAsinh", u"ASINH"};
const platform::ResourceString sfnAtan{"sfnAtan", u"ATAN"};
const platform::ResourceString sfnAtan2{"sfnAtan2", u"ATAN2"};
const platform::ResourceString sfnAtanh{"sfnAtanh", u"ATANH"};
const platform::ResourceString sfnBase{"sfnBase", u"BASE"};
const platform::ResourceString sfnCeiling{"sfnCeiling", u"CEILING"};
const platform::ResourceString sfnCeiling_Math{"sfnCeiling_Math", u"CEILING.MATH"};
const platform::ResourceString sfnCeiling_Precise{"sfnCeiling_Precise", u"CEILING.PRECISE"};
const platform::ResourceString sfnCombin{"sfnCombin", u"COMBIN"};
const platform::ResourceString sfnCombina{"sfnCombina", u"COMBINA"};
const platform::ResourceString sfnCos{"sfnCos", u"COS"};
const platform::ResourceString sfnCosh{"sfnCosh", u"COSH"};
const platform::ResourceString sfnCot{"sfnCot", u"COT"};
const platform::ResourceString sfnCoth{"sfnCoth", u"COTH"};
const platform::ResourceString sfnCsc{"sfnCsc", u"CSC"};
const platform::ResourceString sfnCsch{"sfnCsch", u"CSCH"};
const platform::ResourceString sfnDecimal{"sfnDecimal", u"DECIMAL"};
const platform::ResourceString sfnDegrees{"sfnDegrees", u"DEGREES"};
const platform::ResourceString sfnExp{"sfnExp", u"EXP"};
const platform::ResourceString sfnEven{"sfnEven", u"EVEN"};
const platform::ResourceString sfnFact{"sfnFact", u"FACT"};
const platform::ResourceString sfnFactdouble{"sfnFactdouble", u"FACTDOUBLE"};
const platform::ResourceString sfnFloor{"sfnFloor", u"FLOOR"};
const platform::ResourceString sfnFloor_Math{"sfnFloor_Math", u"FLOOR.MATH"};
const platform::ResourceString sfnFloor_Precise{"sfnFloor_Precise", u"FLOOR.PRECISE"};
const platform::ResourceString sfnInt{"sfnInt", u"INT"};
const platform::ResourceString sfnIso_Ceiling{"sfnIso_Ceiling", u"ISO.CEILING"};
const platform::ResourceString sfnLn{"sfnLn", u"LN"};
const platform::ResourceString sfnLog{"sfnLog", u"LOG"};
const platform::ResourceString sfnLog10{"sfnLog10", u"LOG10"};
const platform::ResourceString sfnMmult{"sfnMmult", u"MMULT"};
const platform::ResourceString sfnMod{"sfnMod", u"MOD"};
const platform::ResourceString sfnMround{"sfnMround", u"MROUND"};
const platform::ResourceString sfnOdd{"sfnOdd", u"ODD"};
const platform::ResourceString sfnPi{"sfnPi", u"PI"};
const platform::ResourceString sfnPower{"sfnPower", u"POWER"};
const platform::ResourceString sfnProduct{"sfnProduct", u"PRODUCT"};
const platform::ResourceString sfnQuotient{"sfnQuotient", u"QUOTIENT"};
const platform::ResourceString sfnRadians{"sfnRadians", u"RADIANS"};
const platform::ResourceString sfnRand{"sfnRand", u"RAND"};
const platform::ResourceString sfnRandbetween{"sfnRandbetween", u"RANDBETWEEN"};
const platform::ResourceString sfnRound{"sfnRound", u"ROUND"};
const platform::ResourceString sfnRounddown{"sfnRounddown", u"ROUNDDOWN"};
const platform::ResourceString sfnRoundup{"sfnRoundup", u"ROUNDUP"};
const platform::ResourceString sfnSec{"sfnSec", u"SEC"};
const platform::ResourceString sfnSech{"sfnSech", u"SECH"};
const platform::ResourceString sfnSign{"sfnSign", u"SIGN"};
const platform::ResourceString sfnSin{"sfnSin", u"SIN"};
const platform::ResourceString sfnSinh{"sfnSinh", u"SINH"};
const platform::ResourceString sfnSqrt{"sfnSqrt", u"SQRT"};
const platform::ResourceString sfnSqrtpi{"sfnSqrtpi", u"SQRTPI"};
const platform::ResourceString sfnSubtotal{"sfnSubtotal", u"SUBTOTAL"};
const platform::ResourceString sfnSum{"sfnSum", u"SUM"};
const platform::ResourceString sfnSumif{"sfnSumif", u"SUMIF"};
const platform::ResourceString sfnSumifs{"sfnSumifs", u"SUMIFS"};
const platform::ResourceString sfnSumproduct{"sfnSumproduct", u"SUMPRODUCT"};
const platform::ResourceString sfnSumsq{"sfnSumsq", u"SUMSQ"};
const platform::ResourceString sfnSumx2my2{"sfnSumx2my2", u"SUMX2MY2"};
const platform::ResourceString sfnSumx2py2{"sfnSumx2py2", u"SUMX2PY2"};
const platform::ResourceString sfnSumxmy2{"sfnSumxmy2", u"SUMXMY2"};
const platform::ResourceString sfnTan{"sfnTan", u"TAN"};
const platform::ResourceString sfnTanh{"sfnTanh", u"TANH"};
const platform::ResourceString sfnTrunc{"sfnTrunc", u"TRUNC"};
const platform::ResourceString sfnAggregate{"sfnAggregate", u"AGGREGATE"};
const platform::ResourceString sfnArabic{"sfnArabic", u"ARABIC"};
const platform::ResourceString sfnGcd{"sfnGcd", u"GCD"};
const platform::ResourceString sfnLcm{"sfnLcm", u"LCM"};
const platform::ResourceString sfnMdeterm{"sfnMdeterm", u"MDETERM"};
const platform::ResourceString sfnMinverse{"sfnMinverse", u"MINVERSE"};
const platform::ResourceString sfnMultinomial{"sfnMultinomial", u"MULTINOMIAL"};
const platform::ResourceString sfnMunit{"sfnMunit", u"MUNIT"};
const platform::ResourceString sfnRoman{"sfnRoman", u"ROMAN"};
const platform::ResourceString sfnSeriessum{"sfnSeriessum", u"SERIESSUM"};
const platform::ResourceString sfnBetadist{"sfnBetadist", u"BETADIST"};
const platform::ResourceString sfnBetainv{"sfnBetainv", u"BETAINV"};
const platform::ResourceString sfnBinomdist{"sfnBinomdist", u"BINOMDIST"};
const platform::ResourceString sfnChidist{"sfnChidist", u"CHIDIST"};
const platform::ResourceString sfnChiinv{"sfnChiinv", u"CHIINV"};
const platform::ResourceString sfnCovar{"sfnCovar", u"COVAR"};
const platform::ResourceString sfnExpondist{"sfnExpondist", u"EXPONDIST"};
const platform::ResourceString sfnGammadist{"sfnGammadist", u"GAMMADIST"};
const platform::ResourceString sfnGammainv{"sfnGammainv", u"GAMMAINV"};
const platform::ResourceString sfnHypgeomdist{"sfnHypgeomdist", u"HYPGEOMDIST"};
const platform::ResourceString sfnNormdist{"sfnNormdist", u"NORMDIST"};
const platform::ResourceString sfnNorminv{"sfnNorminv", u"NORMINV"};
const platform::ResourceString sfnNormsdist{"sfnNormsdist", u"NORMSDIST"};
const platform::ResourceString sfnNormsinv{"sfnNormsinv", u"NORMSINV"};
const platform::ResourceString sfnPercentile{"sfnPercentile", u"PERCENTILE"};
const platform::ResourceString sfnPoisson{"sfnPoisson", u"POISSON"};
const platform::ResourceString sfnQuartile{"sfnQuartile", u"QUARTILE"};
const platform::ResourceString sfnRank{"sfnRank", u"RANK"};
const platform::ResourceString sfnStdev{"sfnStdev", u"STDEV"};
const platform::ResourceString sfnStdevp{"sfnStdevp", u"STDEVP"};
const platform::ResourceString sfnTdist{"sfnTdist", u"TDIST"};
const platform::ResourceString sfnTinv{"sfnTinv", u"TINV"};
const platform::ResourceString sfnVar{"sfnVar", u"VAR"};
const platform::ResourceString sfnVarp{"sfnVarp", u"VARP"};
const platform::ResourceString sfnWeibull{"sfnWeibull", u"WEIBULL"};
const platform::ResourceString sfnChitest{"sfnChitest", u"CHITEST"};
const platform::ResourceString sfnCritbinom{"sfnCritbinom", u"CRITBINOM"};
const platform::ResourceString sfnFdist{"sfnFdist", u"FDIST"};
const platform::ResourceString sfnFinv{"sfnFinv", u"FINV"};
const platform::ResourceString sfnFtest{"sfnFtest", u"FTEST"};
const platform::ResourceString sfnLoginv{"sfnLoginv", u"LOGINV"};
const platform::ResourceString sfnLognormdist{"sfnLognormdist", u"LOGNORMDIST"};
const platform::ResourceString sfnMode{"sfnMode", u"MODE"};
const platform::ResourceString sfnNegbinomdist{"sfnNegbinomdist", u"NEGBINOMDIST"};
const platform::ResourceString sfnPercentrank{"sfnPercentrank", u"PERCENTRANK"};
const platform::ResourceString sfnTtest{"sfnTtest", u"TTEST"};
const platform::ResourceString sfnZtest{"sfnZtest", u"ZTEST"};
const platform::ResourceString sfnDate{"sfnDate", u"DATE"};
const platform::ResourceString sfnDatevalue{"sfnDatevalue", u"DATEVALUE"};
const platform::ResourceString sfnDay{"sfnDay", u"DAY"};
const platform::ResourceString sfnDays{"sfnDays", u"DAYS"};
const platform::ResourceString sfnDays360{"sfnDays360", u"DAYS360"};
const platform::ResourceString sfnEdate{"sfnEdate", u"EDATE"};
const platform::ResourceString sfnEomonth{"sfnEomonth", u"EOMONTH"};
const platform::ResourceString sfnHour{"sfnHour", u"HOUR"};
const platform::ResourceString sfnIsoweeknum{"sfnIsoweeknum", u"ISOWEEKNUM"};
const platform::ResourceString sfnMinute{"sfnMinute", u"MINUTE"};
const platform::ResourceString sfnMonth{"sfnMonth", u"MONTH"};
const platform::ResourceString sfnNetworkdays{"sfnNetworkdays", u"NETWORKDAYS"};
const platform::ResourceString sfnNetworkdays_Intl{"sfnNetworkdays_Intl", u"NETWORKDAYS.INTL"};
const platform::ResourceString sfnNow{"sfnNow", u"NOW"};
const platform::ResourceString sfnSecond{"sfnSecond", u"SECOND"};
const platform::ResourceString sfnTime{"sfnTime", u"TIME"};
const platform::ResourceString sfnTimevalue{"sfnTimevalue", u"TIMEVALUE"};
const platform::ResourceString sfnToday{"sfnToday", u"TODAY"};
const platform::ResourceString sfnWeekday{"sfnWeekday", u"WEEKDAY"};
const platform::ResourceString sfnWeeknum{"sfnWeeknum", u"WEEKNUM"};
const platform::ResourceString sfnWorkday{"sfnWorkday", u"WORKDAY"};
const platform::ResourceString sfnWorkday_Intl{"sfnWorkday_Intl", u"WORKDAY.INTL"};
const platform::ResourceString sfnYear{"sfnYear", u"YEAR"};
const platform::ResourceString sfnYearfrac{"sfnYearfrac", u"YEARFRAC"};
const platform::ResourceString sfnFv{"sfnFv", u"FV"};
const platform::ResourceString sfnIpmt{"sfnIpmt", u"IPMT"};
const platform::ResourceString sfnNper{"sfnNper", u"NPER"};
const platform::ResourceString sfnNpv{"sfnNpv", u"NPV"};
const platform::ResourceString sfnPmt{"sfnPmt", u"PMT"};
const platform::ResourceString sfnPpmt{"sfnPpmt", u"PPMT"};
const platform::ResourceString sfnPv{"sfnPv", u"PV"};
const platform::ResourceString sfnAccrint{"sfnAccrint", u"ACCRINT"};
const platform::ResourceString sfnAccrintm{"sfnAccrintm", u"ACCRINTM"};
const platform::ResourceString sfnAmordegrc{"sfnAmordegrc", u"AMORDEGRC"};
const platform::ResourceString sfnAmorlinc{"sfnAmorlinc", u"AMORLINC"};
const platform::ResourceString sfnCoupdaybs{"sfnCoupdaybs", u"COUPDAYBS"};
const platform::ResourceString sfnCoupdays{"sfnCoupdays", u"COUPDAYS"};
const platform::ResourceString sfnCoupdaysnc{"sfnCoupdaysnc", u"COUPDAYSNC"};
const platform::ResourceString sfnCoupncd{"sfnCoupncd", u"COUPNCD"};
const platform::ResourceString sfnCoupnum{"sfnCoupnum", u"COUPNUM"};
const platform::ResourceString sfnCouppcd{"sfnCouppcd", u"COUPPCD"};
const platform::ResourceString sfnCumipmt{"sfnCumipmt", u"CUMIPMT"};
const platform::ResourceString sfnCumprinc{"sfnCumprinc", u"CUMPRINC"};
const platform::ResourceString sfnDb{"sfnDb", u"DB"};
const platform::ResourceString sfnDdb{"sfnDdb", u"DDB"};
const platform::ResourceString sfnDisc{"sfnDisc", u"DISC"};
const platform::ResourceString sfnDollarde{"sfnDollarde", u"DOLLARDE"};
const platform::ResourceString sfnDollarfr{"sfnDollarfr", u"DOLLARFR"};
const platform::ResourceString sfnDuration{"sfnDuration", u"DURATION"};
const platform::ResourceString sfnEffect{"sfnEffect", u"EFFECT"};
const platform::ResourceString sfnFvschedule{"sfnFvschedule", u"FVSCHEDULE"};
const platform::ResourceString sfnIntrate{"sfnIntrate", u"INTRATE"};
const platform::ResourceString sfnIrr{"sfnIrr", u"IRR"};
const platform::ResourceString sfnIspmt{"sfnIspmt", u"ISPMT"};
const platform::ResourceString sfnMduration{"sfnMduration", u"MDURATION"};
const platform::ResourceString sfnMirr{"sfnMirr", u"MIRR"};
const platform::ResourceString sfnNominal{"sfnNominal", u"NOMINAL"};
const platform::ResourceString sfnOddfprice{"sfnOddfprice", u"ODDFPRICE"};
const platform::ResourceString sfnOddfyield{"sfnOddfyield", u"ODDFYIELD"};
const platform::ResourceString sfnOddlprice{"sfnOddlprice", u"ODDLPRICE"};
const platform::ResourceString sfnOddlyield{"sfnOddlyield", u"ODDLYIELD"};
const platform::ResourceString sfnPduration{"sfnPduration", u"PDURATION"};
const platform::ResourceString sfnPrice{"sfnPrice", u"PRICE"};
const platform::ResourceString sfnPricedisc{"sfnPricedisc", u"PRICEDISC"};
const platform::ResourceString sfnPricemat{"sfnPricemat", u"PRICEMAT"};
const platform::ResourceString sfnRate{"sfnRate", u"RATE"};
const platform::ResourceString sfnReceived{"sfnReceived", u"RECEIVED"};
const platform::ResourceString sfnRri{"sfnRri", u"RRI"};
const platform::ResourceString sfnSln{"sfnSln", u"SLN"};
const platform::ResourceString sfnSyd{"sfnSyd", u"SYD"};
const platform::ResourceString sfnTbilleq{"sfnTbilleq", u"TBILLEQ"};
const platform::ResourceString sfnTbillprice{"sfnTbillprice", u"TBILLPRICE"};
const platform::ResourceString sfnTbillyield{"sfnTbillyield", u"TBILLYIELD"};
const platform::ResourceString sfnVdb{"sfnVdb", u"VDB"};
const platform::ResourceString sfnXirr{"sfnXirr", u"XIRR"};
const platform::ResourceString sfnXnpv{"sfnXnpv", u"XNPV"};
const platform::ResourceString sfnYield{"sfnYield", u"YIELD"};
const platform::ResourceString sfnYielddisc{"sfnYielddisc", u"YIELDDISC"};
const platform::ResourceString sfnYieldmat{"sfnYieldmat", u"YIELDMAT"};
const platform::ResourceString sfnIsblank{"sfnIsblank", u"ISBLANK"};
const platform::ResourceString sfnIserr{"sfnIserr", u"ISERR"};
const platform::ResourceString sfnIserror{"sfnIserror", u"ISERROR"};
const platform::ResourceString sfnIseven{"sfnIseven", u"ISEVEN"};
const platform::ResourceString sfnIslogical{"sfnIslogical", u"ISLOGICAL"};
const platform::ResourceString sfnIsna{"sfnIsna", u"ISNA"};
const platform::ResourceString sfnIsnontext{"sfnIsnontext", u"ISNONTEXT"};
const platform::ResourceString sfnIsnumber{"sfnIsnumber", u"ISNUMBER"};
const platform::ResourceString sfnIsodd{"sfnIsodd", u"ISODD"};
const platform::ResourceString sfnIsref{"sfnIsref", u"ISREF"};
const platform::ResourceString sfnIstext{"sfnIstext", u"ISTEXT"};
const platform::ResourceString sfnN{"sfnN", u"N"};
const platform::ResourceString sfnNa{"sfnNa", u"NA"};
const platform::ResourceString sfnCell{"sfnCell", u"CELL"};
const platform::ResourceString sfnError_Type{"sfnError_Type", u"ERROR.TYPE"};
const platform::ResourceString sfnInfo{"sfnInfo", u"INFO"};
const platform::ResourceString sfnIsformula{"sfnIsformula", u"ISFORMULA"};
const platform::ResourceString sfnSheet{"sfnSheet", u"SHEET"};
const platform::ResourceString sfnSheets{"sfnSheets", u"SHEETS"};
const platform::ResourceString sfnType{"sfnType", u"TYPE"};
const platform::ResourceString sfnAnd{"sfnAnd", u"AND"};
const platform::ResourceString sfnFalse{"sfnFalse", u"FALSE"};
const platform::ResourceString sfnIf{"sfnIf", u"IF"};
const platform::ResourceString sfnIferror{"sfnIferror", u"IFERROR"};
const platform::ResourceString sfnIfna{"sfnIfna", u"IFNA"};
const platform::ResourceString sfnNot{"sfnNot", u"NOT"};
const platform::ResourceString sfnOr{"sfnOr", u"OR"};
const platform::ResourceString sfnTrue{"sfnTrue", u"TRUE"};
const platform::ResourceString sfnXor{"sfnXor", u"XOR"};
const platform::ResourceString sfnAddress{"sfnAddress", u"ADDRESS"};
const platform::ResourceString sfnAreas{"sfnAreas", u"AREAS"};
const platform::ResourceString sfnChoose{"sfnChoose", u"CHOOSE"};
const platform::ResourceString sfnColumn{"sfnColumn", u"COLUMN"};
const platform::ResourceString sfnColumns{"sfnColumns", u"COLUMNS"};
const platform::ResourceString sfnFormulatext{"sfnFormulatext", u"FORMULATEXT"};
const platform::ResourceString sfnHlookup{"sfnHlookup", u"HLOOKUP"};
const platform::ResourceString sfnLookup{"sfnLookup", u"LOOKUP"};
const platform::ResourceString sfnIndex{"sfnIndex", u"INDEX"};
const platform::ResourceString sfnIndirect{"sfnIndirect", u"INDIRECT"};
const platform::ResourceString sfnMatch{"sfnMatch", u"MATCH"};
const platform::ResourceString sfnOffset{"sfnOffset", u"OFFSET"};
const platform::ResourceString sfnRow{"sfnRow", u"ROW"};
const platform::ResourceString sfnRows{"sfnRows", u"ROWS"};
const platform::ResourceString sfnTranspose{"sfnTranspose", u"TRANSPOSE"};
const platform::ResourceString sfnVlookup{"sfnVlookup", u"VLOOKUP"};
const platform::ResourceString sfnGetpivotdata{"sfnGetpivotdata", u"GETPIVOTDATA"};
const platform::ResourceString sfnHyperlink{"sfnHyperlink", u"HYPERLINK"};
const platform::ResourceString sfnRtd{"sfnRtd", u"RTD"};
const platform::ResourceString sfnCubekpimember{"sfnCubekpimember", u"CUBEKPIMEMBER"};
const platform::ResourceString sfnCubemember{"sfnCubemember", u"CUBEMEMBER"};
const platform::ResourceString sfnCubememberproperty{"sfnCubememberproperty", u"CUBEMEMBERPROPERTY"};
const platform::ResourceString sfnCuberankedmember{"sfnCuberankedmember", u"CUBERANKEDMEMBER"};
const platform::ResourceString sfnCubeset{"sfnCubeset", u"CUBESET"};
const platform::ResourceString sfnCubesetcount{"sfnCubesetcount", u"CUBESETCOUNT"};
const platform::ResourceString sfnCubevalue{"sfnCubevalue", u"CUBEVALUE"};
const platform::ResourceString sfnDaverage{"sfnDaverage", u"DAVERAGE"};
const platform::ResourceString sfnDcount{"sfnDcount", u"DCOUNT"};
const platform::ResourceString sfnDcounta{"sfnDcounta", u"DCOUNTA"};
const platform::ResourceString sfnDget{"sfnDget", u"DGET"};
const platform::ResourceString sfnDmax{"sfnDmax", u"DMAX"};
const platform::ResourceString sfnDmin{"sfnDmin", u"DMIN"};
const platform::ResourceString sfnDproduct{"sfnDproduct", u"DPRODUCT"};
const platform::ResourceString sfnDstdev{"sfnDstdev", u"DSTDEV"};
const platform::ResourceString sfnDstdevp{"sfnDstdevp", u"DSTDEVP"};
const platform::ResourceString sfnDsum{"sfnDsum", u"DSUM"};
const platform::ResourceString sfnDvar{"sfnDvar", u"DVAR"};
const platform::ResourceString sfnDvarp{"sfnDvarp", u"DVARP"};
const platform::ResourceString sfnBesseli{"sfnBesseli", u"BESSELI"};
const platform::ResourceString sfnBesselj{"sfnBesselj", u"BESSELJ"};
const platform::ResourceString sfnBesselk{"sfnBesselk", u"BESSELK"};
const platform::ResourceString sfnBessely{"sfnBessely", u"BESSELY"};
const platform::ResourceString sfnBin2dec{"sfnBin2dec", u"BIN2DEC"};
const platform::ResourceString sfnBin2hex{"sfnBin2hex", u"BIN2HEX"};
const platform::ResourceString sfnBin2oct{"sfnBin2oct", u"BIN2OCT"};
const platform::ResourceString sfnBitand{"sfnBitand", u"BITAND"};
const platform::ResourceString sfnBitlshift{"sfnBitlshift", u"BITLSHIFT"};
const platform::ResourceString sfnBitor{"sfnBitor", u"BITOR"};
const platform::ResourceString sfnBitrshift{"sfnBitrshift", u"BITRSHIFT"};
const platform::ResourceString sfnBitxor{"sfnBitxor", u"BITXOR"};
const platform::ResourceString sfnComplex{"sfnComplex", u"COMPLEX"};
const platform::ResourceString sfnConvert{"sfnConvert", u"CONVERT"};
const platform::ResourceString sfnDec2bin{"sfnDec2bin", u"DEC2BIN"};
const platform::ResourceString sfnDec2hex{"sfnDec2hex", u"DEC2HEX"};
const platform::ResourceString sfnDec2oct{"sfnDec2oct", u"DEC2OCT"};
const platform::ResourceString sfnDelta{"sfnDelta", u"DELTA"};
const platform::ResourceString sfnErf{"sfnErf", u"ERF"};
const platform::ResourceString sfnErf_Precise{"sfnErf_Precise", u"ERF.PRECISE"};
const platform::ResourceString sfnErfc{"sfnErfc", u"ERFC"};
const platform::ResourceString sfnErfc_Precise{"sfnErfc_Precise", u"ERFC.PRECISE"};
const platform::ResourceString sfnGestep{"sfnGestep", u"GESTEP"};
const platform::ResourceString sfnHex2bin{"sfnHex2bin", u"HEX2BIN"};
const platform::ResourceString sfnHex2dec{"sfnHex2dec", u"HEX2DEC"};
const platform::ResourceString sfnHex2oct{"sfnHex2oct", u"HEX2OCT"};
const platform::ResourceString sfnImabs{"sfnImabs", u"IMABS"};
const platform::ResourceString sfnImaginary{"sfnImaginary", u"IMAGINARY"};
const platform::ResourceString sfnImargument{"sfnImargument", u"IMARGUMENT"};
const platform::ResourceString sfnImconjugate{"sfnImconjugate", u"IMCONJUGATE"};
const platform::ResourceString sfnImcos{"sfnImcos", u"IMCOS"};
const platform::ResourceString sfnImcosh{"sfnImcosh", u"IMCOSH"};
const platform::ResourceString sfnImcot{"sfnImcot", u"IMCOT"};
const platform::ResourceString sfnImcsc{"sfnImcsc", u"IMCSC"};
const platform::ResourceString sfnImcsch{"sfnImcsch", u"IMCSCH"};
const platform::ResourceString sfnImdiv{"sfnImdiv", u"IMDIV"};
const platform::ResourceString sfnImexp{"sfnImexp", u"IMEXP"};
const platform::ResourceString sfnImln{"sfnImln", u"IMLN"};
const platform::ResourceString sfnImlog10{"sfnImlog10", u"IMLOG10"};
const platform::ResourceString sfnImlog2{"sfnImlog2", u"IMLOG2"};
const platform::ResourceString sfnImpower{"sfnImpower", u"IMPOWER"};
const platform::ResourceString sfnImproduct{"sfnImproduct", u"IMPRODUCT"};
const platform::ResourceString sfnImreal{"sfnImreal", u"IMREAL"};
const platform::ResourceString sfnImsec{"sfnImsec", u"IMSEC"};
const platform::ResourceString sfnImsech{"sfnImsech", u"IMSECH"};
const platform::ResourceString sfnImsin{"sfnImsin", u"IMSIN"};
const platform::ResourceString sfnImsinh{"sfnImsinh", u"IMSINH"};
const platform::ResourceString sfnImsqrt{"sfnImsqrt", u"IMSQRT"};
const platform::ResourceString sfnImsub{"sfnImsub", u"IMSUB"};
const platform::ResourceString sfnImsum{"sfnImsum", u"IMSUM"};
const platform::ResourceString sfnImtan{"sfnImtan", u"IMTAN"};
const platform::ResourceString sfnOct2bin{"sfnOct2bin", u"OCT2BIN"};
const platform::ResourceString sfnOct2dec{"sfnOct2dec", u"OCT2DEC"};
const platform::ResourceString sfnOct2hex{"sfnOct2hex", u"OCT2HEX"};
const platform::ResourceString sfnChar{"sfnChar", u"CHAR"};
const platform::ResourceString sfnClean{"sfnClean", u"CLEAN"};
const platform::ResourceString sfnCode{"sfnCode", u"CODE"};
const platform::ResourceString sfnConcatenate{"sfnConcatenate", u"CONCATENATE"};
const platform::ResourceString sfnDollar{"sfnDollar", u"DOLLAR"};
const platform::ResourceString sfnExact{"sfnExact", u"EXACT"};
const platform::ResourceString sfnFind{"sfnFind", u"FIND"};
const platform::ResourceString sfnFixed{"sfnFixed", u"FIXED"};
const platform::ResourceString sfnLeft{"sfnLeft", u"LEFT"};
const platform::ResourceString sfnLen{"sfnLen", u"LEN"};
const platform::ResourceString sfnLower{"sfnLower", u"LOWER"};
const platform::ResourceString sfnMid{"sfnMid", u"MID"};
const platform::ResourceString sfnProper{"sfnProper", u"PROPER"};
const platform::ResourceString sfnReplace{"sfnReplace", u"REPLACE"};
const platform::ResourceString sfnRept{"sfnRept", u"REPT"};
const platform::ResourceString sfnRight{"sfnRight", u"RIGHT"};
const platform::ResourceString sfnSearch{"sfnSearch", u"SEARCH"};
const platform::ResourceString sfnSubstitute{"sfnSubstitute", u"SUBSTITUTE"};
const platform::ResourceString sfnT{"sfnT", u"T"};
const platform::ResourceString sfnText{"sfnText", u"TEXT"};
const platform::ResourceString sfnTrim{"sfnTrim", u"TRIM"};
const platform::ResourceString sfnUpper{"sfnUpper", u"UPPER"};
const platform::ResourceString sfnValue{"sfnValue", u"VALUE"};
const platform::ResourceString sfnAsc{"sfnAsc", u"ASC"};
const platform::ResourceString sfnBahttext{"sfnBahttext", u"BAHTTEXT"};
const platform::ResourceString sfnDbcs{"sfnDbcs", u"DBCS"};
const platform::ResourceString sfnFindb{"sfnFindb", u"FINDB"};
const platform::ResourceString sfnLeftb{"sfnLeftb", u"LEFTB"};
const platform::ResourceString sfnLenb{"sfnLenb", u"LENB"};
const platform::ResourceString sfnMidb{"sfnMidb", u"MIDB"};
const platform::ResourceString sfnNumbervalue{"sfnNumbervalue", u"NUMBERVALUE"};
const platform::ResourceString sfnPhonetic{"sfnPhonetic", u"PHONETIC"};
const platform::ResourceString sfnReplaceb{"sfnReplaceb", u"REPLACEB"};
const platform::ResourceString sfnRightb{"sfnRightb", u"RIGHTB"};
const platform::ResourceString sfnSearchb{"sfnSearchb", u"SEARCHB"};
const platform::ResourceString sfnUnichar{"sfnUnichar", u"UNICHAR"};
const platform::ResourceString sfnUnicode{"sfnUnicode", u"UNICODE"};
// Translated with the others although no entry carries it (an older name of CONFIDENCE.NORM).
const platform::ResourceString sfnConfidence{"sfnConfidence", u"CONFIDENCE"};

const TEntry kStatistical[] = {
    {&sfnAvedev, 269, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnAverage, 5, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnAveragea, 361, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnAverageif, 255, "AVa", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnAverageifs, 255, "AAVu", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnBeta_Dist, 255, "VVVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBeta_Inv, 255, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBinom_Dist, 255, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBinom_Dist_Range, 255, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnChisq_Dist, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnChisq_Dist_Rt, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnChisq_Inv, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnChisq_Inv_Rt, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCorrel, 307, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnCovariance_P, 255, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnCovariance_S, 255, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnCount, 0, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnCounta, 169, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnCountblank, 347, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnCountif, 346, "AV", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnCountifs, 255, "AVu", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnDevsq, 318, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnExpon_Dist, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnForecast, 309, "VAA", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnGamma, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnGamma_Dist, 255, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnGamma_Inv, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnGammaln, 271, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnGammaln_Precise, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnGauss, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnGeomean, 319, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnHypgeom_Dist, 255, "VVVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnIntercept, 311, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnLarge, 325, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMax, 7, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnMaxa, 362, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnMedian, 227, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnMin, 6, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnMina, 363, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnMode_Mult, 255, "U", false, TdxSpreadSheetFunctionResultKind::frkArray, 1, true},
    {&sfnMode_Sngl, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnNorm_Dist, 255, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnNorm_Inv, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnNorm_S_Dist, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnNorm_S_Inv, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPearson, 312, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnPercentile_Exc, 255, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPercentile_Inc, 255, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPermut, 299, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPoisson_Dist, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnQuartile_Exc, 255, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnQuartile_Inc, 255, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnRank_Avg, 255, "VAv", false, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnRank_Eq, 255, "VAv", false, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnRsq, 313, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSkew, 323, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSkew_P, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnSlope, 315, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSmall, 326, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnStandardize, 297, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnStdev_P, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnStdev_S, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnStdeva, 366, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnStdevpa, 364, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSteyx, 314, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnT_Dist, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnT_Dist_2t, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnT_Dist_Rt, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnT_Inv, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnT_Inv_2t, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnVar_P, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnVar_S, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnVara, 367, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnVarpa, 365, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnWeibull_Dist, 255, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBinom_Inv, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnChisq_Test, 255, "AA", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnConfidence_Norm, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnConfidence_T, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnF_Dist, 255, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnF_Dist_Rt, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnF_Inv, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnF_Inv_Rt, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnF_Test, 255, "AA", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnFisher, 283, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFisherinv, 284, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFrequency, 252, "AA", true, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnGrowth, 52, "Aaav", true, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnHarmean, 320, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnKurt, 322, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnLinest, 49, "Aavv", true, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnLogest, 51, "Aavv", true, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnLognorm_Dist, 255, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnLognorm_Inv, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnNegbinom_Dist, 255, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPercentrank_Exc, 255, "AVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPercentrank_Inc, 255, "AVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPermutationa, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPhi, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnProb, 317, "AAVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnT_Test, 255, "AAVV", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 1, true},
    {&sfnTrend, 50, "Aaav", true, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnTrimmean, 331, "AV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnZ_Test, 255, "AVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
};
const TEntry kMath[] = {
    {&sfnAbs, 24, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAcos, 99, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAcosh, 233, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAcot, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnAcoth, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnAsin, 98, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAsinh, 232, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAtan, 18, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAtan2, 97, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAtanh, 234, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBase, 255, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCeiling, 288, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCeiling_Math, 255, "Vvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCeiling_Precise, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCombin, 276, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCombina, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCos, 16, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCosh, 230, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCot, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCoth, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCsc, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnCsch, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnDecimal, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnDegrees, 343, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnExp, 21, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnEven, 279, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFact, 184, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFactdouble, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFloor, 285, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFloor_Math, 255, "Vvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnFloor_Precise, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnInt, 25, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIso_Ceiling, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLn, 22, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLog, 109, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLog10, 23, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMmult, 165, "AA", false, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnMod, 39, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMround, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnOdd, 298, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPi, 19, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPower, 337, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnProduct, 183, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnQuotient, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRadians, 342, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRand, 63, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRandbetween, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRound, 27, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRounddown, 213, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRoundup, 212, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSec, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnSech, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnSign, 26, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSin, 15, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSinh, 229, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSqrt, 20, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSqrtpi, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSubtotal, 344, "VU", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSum, 4, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSumif, 345, "AVa", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSumifs, 255, "AAVu", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSumproduct, 228, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSumsq, 321, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSumx2my2, 304, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSumx2py2, 305, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnSumxmy2, 303, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnTan, 17, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTanh, 231, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTrunc, 197, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAggregate, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, false},
    {&sfnArabic, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnGcd, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnLcm, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnMdeterm, 163, "A", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMinverse, 164, "A", true, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnMultinomial, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnMunit, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkArray, 1, true},
    {&sfnRoman, 354, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSeriessum, 255, "VVVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
};
const TEntry kCompatibility[] = {
    {&sfnBetadist, 270, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBetainv, 272, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBinomdist, 273, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnChidist, 274, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnChiinv, 275, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCovar, 308, "AA", false, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnExpondist, 280, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnGammadist, 286, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnGammainv, 287, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnHypgeomdist, 289, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNormdist, 293, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNorminv, 295, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNormsdist, 294, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNormsinv, 296, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPercentile, 328, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPoisson, 300, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnQuartile, 327, "AV", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRank, 216, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnStdev, 12, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnStdevp, 193, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnTdist, 301, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTinv, 332, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnVar, 46, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnVarp, 194, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnWeibull, 302, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnChitest, 306, "AA", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnCritbinom, 278, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFdist, 281, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFinv, 282, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFtest, 310, "AA", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnLoginv, 291, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLognormdist, 290, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMode, 330, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnNegbinomdist, 292, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPercentrank, 329, "AVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTtest, 316, "AAVV", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnZtest, 324, "AVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
};
const TEntry kDateTime[] = {
    {&sfnDate, 65, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDatevalue, 140, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDay, 67, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDays, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnDays360, 220, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnEdate, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnEomonth, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnHour, 71, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIsoweeknum, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnMinute, 72, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMonth, 68, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNetworkdays, 255, "VVa", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNetworkdays_Intl, 255, "VVva", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNow, 74, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSecond, 73, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTime, 66, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTimevalue, 141, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnToday, 221, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnWeekday, 70, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnWeeknum, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnWorkday, 255, "VVa", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnWorkday_Intl, 255, "VVva", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnYear, 69, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnYearfrac, 255, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
};
const TEntry kFinancial[] = {
    {&sfnFv, 57, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIpmt, 167, "VVVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNper, 58, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNpv, 11, "VU", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPmt, 59, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPpmt, 168, "VVVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPv, 56, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAccrint, 255, "VVVVVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAccrintm, 255, "VVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAmordegrc, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnAmorlinc, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnCoupdaybs, 255, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCoupdays, 255, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCoupdaysnc, 255, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCoupncd, 255, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCoupnum, 255, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCouppcd, 255, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCumipmt, 255, "VVVVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCumprinc, 255, "VVVVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDb, 247, "VVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDdb, 144, "VVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDisc, 255, "VVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDollarde, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDollarfr, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDuration, 255, "VVVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnEffect, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFvschedule, 255, "VA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIntrate, 255, "VVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIrr, 62, "Av", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIspmt, 350, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMduration, 255, "VVVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMirr, 61, "AVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNominal, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnOddfprice, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnOddfyield, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnOddlprice, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnOddlyield, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnPduration, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPrice, 255, "VVVVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPricedisc, 255, "VVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnPricemat, 255, "VVVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRate, 60, "VVVvvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnReceived, 255, "VVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRri, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnSln, 142, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSyd, 143, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTbilleq, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTbillprice, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTbillyield, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnVdb, 222, "VVVVVvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnXirr, 255, "AAv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnXnpv, 255, "VAA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnYield, 255, "VVVVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnYielddisc, 255, "VVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnYieldmat, 255, "VVVVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
};
const TEntry kInformation[] = {
    {&sfnIsblank, 129, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIserr, 126, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIserror, 3, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIseven, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIslogical, 198, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIsna, 2, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIsnontext, 190, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIsnumber, 128, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIsodd, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIsref, 105, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIstext, 127, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnN, 131, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNa, 10, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCell, 125, "Va", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnError_Type, 261, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnInfo, 244, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnIsformula, 255, "A", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSheet, 255, "a", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnSheets, 255, "a", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnType, 86, "A", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
};
const TEntry kLogical[] = {
    {&sfnAnd, 36, "U", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFalse, 35, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIf, 1, "Vvv", true, TdxSpreadSheetFunctionResultKind::frkParamValue, 0, true},
    {&sfnIferror, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkParamValue, 0, true},
    {&sfnIfna, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkParamValue, 1, true},
    {&sfnNot, 38, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnOr, 37, "U", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTrue, 34, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnXor, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
};
const TEntry kLookupAndReference[] = {
    {&sfnAddress, 219, "VVvvv", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAreas, 75, "A", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnChoose, 100, "VU", true, TdxSpreadSheetFunctionResultKind::frkParamValue, 0, true},
    {&sfnColumn, 9, "v", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnColumns, 77, "A", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFormulatext, 255, "V", false, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnHlookup, 101, "VAVv", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLookup, 28, "VAa", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIndex, 29, "AVvv", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnIndirect, 148, "Vv", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMatch, 64, "VAv", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnOffset, 78, "VVVvv", false, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnRow, 8, "v", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRows, 76, "A", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTranspose, 83, "A", false, TdxSpreadSheetFunctionResultKind::frkArray, 0, true},
    {&sfnVlookup, 102, "VAVv", false, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnGetpivotdata, 358, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnHyperlink, 359, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnRtd, 379, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
};
const TEntry kCube[] = {
    {&sfnCubekpimember, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnCubemember, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnCubememberproperty, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnCuberankedmember, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnCubeset, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnCubesetcount, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnCubevalue, 255, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
};
const TEntry kDatabase[] = {
    {&sfnDaverage, 42, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDcount, 40, "AvA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDcounta, 199, "AvA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDget, 235, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDmax, 44, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDmin, 43, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDproduct, 189, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDstdev, 45, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDstdevp, 195, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDsum, 41, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDvar, 47, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDvarp, 196, "AVA", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
};
const TEntry kEngineering[] = {
    {&sfnBesseli, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBesselj, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBesselk, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBessely, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBin2dec, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBin2hex, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBin2oct, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBitand, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBitlshift, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBitor, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBitrshift, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnBitxor, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnComplex, 255, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnConvert, 255, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDec2bin, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDec2hex, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDec2oct, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnDelta, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnErf, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnErf_Precise, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnErfc, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnErfc_Precise, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnGestep, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnHex2bin, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnHex2dec, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnHex2oct, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImabs, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImaginary, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImargument, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImconjugate, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImcos, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImcosh, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnImcot, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnImcsc, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnImcsch, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnImdiv, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImexp, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImln, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImlog10, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImlog2, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImpower, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImproduct, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnImreal, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImsec, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnImsech, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnImsin, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImsinh, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnImsqrt, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImsub, 255, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnImsum, 255, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnImtan, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnOct2bin, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnOct2dec, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnOct2hex, 255, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
};
const TEntry kText[] = {
    {&sfnChar, 111, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnClean, 162, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnCode, 121, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnConcatenate, 336, "U", true, TdxSpreadSheetFunctionResultKind::frkNonArrayValue, 0, true},
    {&sfnDollar, 13, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnExact, 117, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFind, 124, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFixed, 14, "Vvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLeft, 115, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLen, 32, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLower, 112, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMid, 31, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnProper, 114, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnReplace, 119, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRept, 30, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRight, 116, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSearch, 82, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSubstitute, 120, "VVVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnT, 130, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnText, 48, "VV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnTrim, 118, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnUpper, 113, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnValue, 33, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnAsc, 214, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnBahttext, 368, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnDbcs, 215, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnFindb, 205, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLeftb, 208, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnLenb, 211, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnMidb, 210, "VVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnNumbervalue, 255, "Vvv", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnPhonetic, 360, "", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, false},
    {&sfnReplaceb, 207, "VVVV", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnRightb, 209, "Vv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnSearchb, 206, "VVv", true, TdxSpreadSheetFunctionResultKind::frkValue, 0, true},
    {&sfnUnichar, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
    {&sfnUnicode, 255, "V", true, TdxSpreadSheetFunctionResultKind::frkValue, 1, true},
};

void RegisterFamily(TdxSpreadSheetFunctionsRepository& ARepository, const TEntry* AEntries, size_t ACount,
                    TdxSpreadSheetFunctionType AType) {
  for (size_t i = 0; i < ACount; ++i) {
    const TEntry& entry = AEntries[i];
    // An entry whose procedure is not written yet is registered like a names-only entry, so that
    // it parses, is written back and evaluates to "#NAME?" until its procedure arrives.
    const TdxSpreadSheetFunction proc =
        entry.HasProcedure ? dxSpreadSheetFindFunctionProc(entry.Name->DefaultText) : nullptr;
    ARepository.Add(entry.Name, proc,
                    proc != nullptr ? dxSpreadSheetParamInfo(entry.Kinds) : TdxSpreadSheetFunctionParamInfo(),
                    proc != nullptr ? entry.ResultKind : TdxSpreadSheetFunctionResultKind::frkValue,
                    entry.Token, AType, dxSpreadSheetFunctionDescription(entry.Name->DefaultText),
                    entry.PrefixID, entry.Available);
  }
}

}  // namespace

void dxSpreadSheetRegisterFunctions() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  dxSpreadSheetInstallMaskMatcher();
  dxSpreadSheetRegisterFunctionDescriptions();
  const std::initializer_list<const platform::ResourceString*> names = {&sfnAvedev,
                                                                        &sfnAverage,
                                                                        &sfnAveragea,
                                                                        &sfnAverageif,
                                                                        &sfnAverageifs,
                                                                        &sfnBeta_Dist,
                                                                        &sfnBeta_Inv,
                                                                        &sfnBinom_Dist,
                                                                        &sfnBinom_Dist_Range,
                                                                        &sfnChisq_Dist,
                                                                        &sfnChisq_Dist_Rt,
                                                                        &sfnChisq_Inv,
                                                                        &sfnChisq_Inv_Rt,
                                                                        &sfnCorrel,
                                                                        &sfnCovariance_P,
                                                                        &sfnCovariance_S,
                                                                        &sfnCount,
                                                                        &sfnCounta,
                                                                        &sfnCountblank,
                                                                        &sfnCountif,
                                                                        &sfnCountifs,
                                                                        &sfnDevsq,
                                                                        &sfnExpon_Dist,
                                                                        &sfnForecast,
                                                                        &sfnGamma,
                                                                        &sfnGamma_Dist,
                                                                        &sfnGamma_Inv,
                                                                        &sfnGammaln,
                                                                        &sfnGammaln_Precise,
                                                                        &sfnGauss,
                                                                        &sfnGeomean,
                                                                        &sfnHypgeom_Dist,
                                                                        &sfnIntercept,
                                                                        &sfnLarge,
                                                                        &sfnMax,
                                                                        &sfnMaxa,
                                                                        &sfnMedian,
                                                                        &sfnMin,
                                                                        &sfnMina,
                                                                        &sfnMode_Mult,
                                                                        &sfnMode_Sngl,
                                                                        &sfnNorm_Dist,
                                                                        &sfnNorm_Inv,
                                                                        &sfnNorm_S_Dist,
                                                                        &sfnNorm_S_Inv,
                                                                        &sfnPearson,
                                                                        &sfnPercentile_Exc,
                                                                        &sfnPercentile_Inc,
                                                                        &sfnPermut,
                                                                        &sfnPoisson_Dist,
                                                                        &sfnQuartile_Exc,
                                                                        &sfnQuartile_Inc,
                                                                        &sfnRank_Avg,
                                                                        &sfnRank_Eq,
                                                                        &sfnRsq,
                                                                        &sfnSkew,
                                                                        &sfnSkew_P,
                                                                        &sfnSlope,
                                                                        &sfnSmall,
                                                                        &sfnStandardize,
                                                                        &sfnStdev_P,
                                                                        &sfnStdev_S,
                                                                        &sfnStdeva,
                                                                        &sfnStdevpa,
                                                                        &sfnSteyx,
                                                                        &sfnT_Dist,
                                                                        &sfnT_Dist_2t,
                                                                        &sfnT_Dist_Rt,
                                                                        &sfnT_Inv,
                                                                        &sfnT_Inv_2t,
                                                                        &sfnVar_P,
                                                                        &sfnVar_S,
                                                                        &sfnVara,
                                                                        &sfnVarpa,
                                                                        &sfnWeibull_Dist,
                                                                        &sfnBinom_Inv,
                                                                        &sfnChisq_Test,
                                                                        &sfnConfidence_Norm,
                                                                        &sfnConfidence_T,
                                                                        &sfnF_Dist,
                                                                        &sfnF_Dist_Rt,
                                                                        &sfnF_Inv,
                                                                        &sfnF_Inv_Rt,
                                                                        &sfnF_Test,
                                                                        &sfnFisher,
                                                                        &sfnFisherinv,
                                                                        &sfnFrequency,
                                                                        &sfnGrowth,
                                                                        &sfnHarmean,
                                                                        &sfnKurt,
                                                                        &sfnLinest,
                                                                        &sfnLogest,
                                                                        &sfnLognorm_Dist,
                                                                        &sfnLognorm_Inv,
                                                                        &sfnNegbinom_Dist,
                                                                        &sfnPercentrank_Exc,
                                                                        &sfnPercentrank_Inc,
                                                                        &sfnPermutationa,
                                                                        &sfnPhi,
                                                                        &sfnProb,
                                                                        &sfnT_Test,
                                                                        &sfnTrend,
                                                                        &sfnTrimmean,
                                                                        &sfnZ_Test,
                                                                        &sfnAbs,
                                                                        &sfnAcos,
                                                                        &sfnAcosh,
                                                                        &sfnAcot,
                                                                        &sfnAcoth,
                                                                        &sfnAsin,
                                                                        &sfnAsinh,
                                                                        &sfnAtan,
                                                                        &sfnAtan2,
                                                                        &sfnAtanh,
                                                                        &sfnBase,
                                                                        &sfnCeiling,
                                                                        &sfnCeiling_Math,
                                                                        &sfnCeiling_Precise,
                                                                        &sfnCombin,
                                                                        &sfnCombina,
                                                                        &sfnCos,
                                                                        &sfnCosh,
                                                                        &sfnCot,
                                                                        &sfnCoth,
                                                                        &sfnCsc,
                                                                        &sfnCsch,
                                                                        &sfnDecimal,
                                                                        &sfnDegrees,
                                                                        &sfnExp,
                                                                        &sfnEven,
                                                                        &sfnFact,
                                                                        &sfnFactdouble,
                                                                        &sfnFloor,
                                                                        &sfnFloor_Math,
                                                                        &sfnFloor_Precise,
                                                                        &sfnInt,
                                                                        &sfnIso_Ceiling,
                                                                        &sfnLn,
                                                                        &sfnLog,
                                                                        &sfnLog10,
                                                                        &sfnMmult,
                                                                        &sfnMod,
                                                                        &sfnMround,
                                                                        &sfnOdd,
                                                                        &sfnPi,
                                                                        &sfnPower,
                                                                        &sfnProduct,
                                                                        &sfnQuotient,
                                                                        &sfnRadians,
                                                                        &sfnRand,
                                                                        &sfnRandbetween,
                                                                        &sfnRound,
                                                                        &sfnRounddown,
                                                                        &sfnRoundup,
                                                                        &sfnSec,
                                                                        &sfnSech,
                                                                        &sfnSign,
                                                                        &sfnSin,
                                                                        &sfnSinh,
                                                                        &sfnSqrt,
                                                                        &sfnSqrtpi,
                                                                        &sfnSubtotal,
                                                                        &sfnSum,
                                                                        &sfnSumif,
                                                                        &sfnSumifs,
                                                                        &sfnSumproduct,
                                                                        &sfnSumsq,
                                                                        &sfnSumx2my2,
                                                                        &sfnSumx2py2,
                                                                        &sfnSumxmy2,
                                                                        &sfnTan,
                                                                        &sfnTanh,
                                                                        &sfnTrunc,
                                                                        &sfnAggregate,
                                                                        &sfnArabic,
                                                                        &sfnGcd,
                                                                        &sfnLcm,
                                                                        &sfnMdeterm,
                                                                        &sfnMinverse,
                                                                        &sfnMultinomial,
                                                                        &sfnMunit,
                                                                        &sfnRoman,
                                                                        &sfnSeriessum,
                                                                        &sfnBetadist,
                                                                        &sfnBetainv,
                                                                        &sfnBinomdist,
                                                                        &sfnChidist,
                                                                        &sfnChiinv,
                                                                        &sfnCovar,
                                                                        &sfnExpondist,
                                                                        &sfnGammadist,
                                                                        &sfnGammainv,
                                                                        &sfnHypgeomdist,
                                                                        &sfnNormdist,
                                                                        &sfnNorminv,
                                                                        &sfnNormsdist,
                                                                        &sfnNormsinv,
                                                                        &sfnPercentile,
                                                                        &sfnPoisson,
                                                                        &sfnQuartile,
                                                                        &sfnRank,
                                                                        &sfnStdev,
                                                                        &sfnStdevp,
                                                                        &sfnTdist,
                                                                        &sfnTinv,
                                                                        &sfnVar,
                                                                        &sfnVarp,
                                                                        &sfnWeibull,
                                                                        &sfnChitest,
                                                                        &sfnCritbinom,
                                                                        &sfnFdist,
                                                                        &sfnFinv,
                                                                        &sfnFtest,
                                                                        &sfnLoginv,
                                                                        &sfnLognormdist,
                                                                        &sfnMode,
                                                                        &sfnNegbinomdist,
                                                                        &sfnPercentrank,
                                                                        &sfnTtest,
                                                                        &sfnZtest,
                                                                        &sfnDate,
                                                                        &sfnDatevalue,
                                                                        &sfnDay,
                                                                        &sfnDays,
                                                                        &sfnDays360,
                                                                        &sfnEdate,
                                                                        &sfnEomonth,
                                                                        &sfnHour,
                                                                        &sfnIsoweeknum,
                                                                        &sfnMinute,
                                                                        &sfnMonth,
                                                                        &sfnNetworkdays,
                                                                        &sfnNetworkdays_Intl,
                                                                        &sfnNow,
                                                                        &sfnSecond,
                                                                        &sfnTime,
                                                                        &sfnTimevalue,
                                                                        &sfnToday,
                                                                        &sfnWeekday,
                                                                        &sfnWeeknum,
                                                                        &sfnWorkday,
                                                                        &sfnWorkday_Intl,
                                                                        &sfnYear,
                                                                        &sfnYearfrac,
                                                                        &sfnFv,
                                                                        &sfnIpmt,
                                                                        &sfnNper,
                                                                        &sfnNpv,
                                                                        &sfnPmt,
                                                                        &sfnPpmt,
                                                                        &sfnPv,
                                                                        &sfnAccrint,
                                                                        &sfnAccrintm,
                                                                        &sfnAmordegrc,
                                                                        &sfnAmorlinc,
                                                                        &sfnCoupdaybs,
                                                                        &sfnCoupdays,
                                                                        &sfnCoupdaysnc,
                                                                        &sfnCoupncd,
                                                                        &sfnCoupnum,
                                                                        &sfnCouppcd,
                                                                        &sfnCumipmt,
                                                                        &sfnCumprinc,
                                                                        &sfnDb,
                                                                        &sfnDdb,
                                                                        &sfnDisc,
                                                                        &sfnDollarde,
                                                                        &sfnDollarfr,
                                                                        &sfnDuration,
                                                                        &sfnEffect,
                                                                        &sfnFvschedule,
                                                                        &sfnIntrate,
                                                                        &sfnIrr,
                                                                        &sfnIspmt,
                                                                        &sfnMduration,
                                                                        &sfnMirr,
                                                                        &sfnNominal,
                                                                        &sfnOddfprice,
                                                                        &sfnOddfyield,
                                                                        &sfnOddlprice,
                                                                        &sfnOddlyield,
                                                                        &sfnPduration,
                                                                        &sfnPrice,
                                                                        &sfnPricedisc,
                                                                        &sfnPricemat,
                                                                        &sfnRate,
                                                                        &sfnReceived,
                                                                        &sfnRri,
                                                                        &sfnSln,
                                                                        &sfnSyd,
                                                                        &sfnTbilleq,
                                                                        &sfnTbillprice,
                                                                        &sfnTbillyield,
                                                                        &sfnVdb,
                                                                        &sfnXirr,
                                                                        &sfnXnpv,
                                                                        &sfnYield,
                                                                        &sfnYielddisc,
                                                                        &sfnYieldmat,
                                                                        &sfnIsblank,
                                                                        &sfnIserr,
                                                                        &sfnIserror,
                                                                        &sfnIseven,
                                                                        &sfnIslogical,
                                                                        &sfnIsna,
                                                                        &sfnIsnontext,
                                                                        &sfnIsnumber,
                                                                        &sfnIsodd,
                                                                        &sfnIsref,
                                                                        &sfnIstext,
                                                                        &sfnN,
                                                                        &sfnNa,
                                                                        &sfnCell,
                                                                        &sfnError_Type,
                                                                        &sfnInfo,
                                                                        &sfnIsformula,
                                                                        &sfnSheet,
                                                                        &sfnSheets,
                                                                        &sfnType,
                                                                        &sfnAnd,
                                                                        &sfnFalse,
                                                                        &sfnIf,
                                                                        &sfnIferror,
                                                                        &sfnIfna,
                                                                        &sfnNot,
                                                                        &sfnOr,
                                                                        &sfnTrue,
                                                                        &sfnXor,
                                                                        &sfnAddress,
                                                                        &sfnAreas,
                                                                        &sfnChoose,
                                                                        &sfnColumn,
                                                                        &sfnColumns,
                                                                        &sfnFormulatext,
                                                                        &sfnHlookup,
                                                                        &sfnLookup,
                                                                        &sfnIndex,
                                                                        &sfnIndirect,
                                                                        &sfnMatch,
                                                                        &sfnOffset,
                                                                        &sfnRow,
                                                                        &sfnRows,
                                                                        &sfnTranspose,
                                                                        &sfnVlookup,
                                                                        &sfnGetpivotdata,
                                                                        &sfnHyperlink,
                                                                        &sfnRtd,
                                                                        &sfnCubekpimember,
                                                                        &sfnCubemember,
                                                                        &sfnCubememberproperty,
                                                                        &sfnCuberankedmember,
                                                                        &sfnCubeset,
                                                                        &sfnCubesetcount,
                                                                        &sfnCubevalue,
                                                                        &sfnDaverage,
                                                                        &sfnDcount,
                                                                        &sfnDcounta,
                                                                        &sfnDget,
                                                                        &sfnDmax,
                                                                        &sfnDmin,
                                                                        &sfnDproduct,
                                                                        &sfnDstdev,
                                                                        &sfnDstdevp,
                                                                        &sfnDsum,
                                                                        &sfnDvar,
                                                                        &sfnDvarp,
                                                                        &sfnBesseli,
                                                                        &sfnBesselj,
                                                                        &sfnBesselk,
                                                                        &sfnBessely,
                                                                        &sfnBin2dec,
                                                                        &sfnBin2hex,
                                                                        &sfnBin2oct,
                                                                        &sfnBitand,
                                                                        &sfnBitlshift,
                                                                        &sfnBitor,
                                                                        &sfnBitrshift,
                                                                        &sfnBitxor,
                                                                        &sfnComplex,
                                                                        &sfnConvert,
                                                                        &sfnDec2bin,
                                                                        &sfnDec2hex,
                                                                        &sfnDec2oct,
                                                                        &sfnDelta,
                                                                        &sfnErf,
                                                                        &sfnErf_Precise,
                                                                        &sfnErfc,
                                                                        &sfnErfc_Precise,
                                                                        &sfnGestep,
                                                                        &sfnHex2bin,
                                                                        &sfnHex2dec,
                                                                        &sfnHex2oct,
                                                                        &sfnImabs,
                                                                        &sfnImaginary,
                                                                        &sfnImargument,
                                                                        &sfnImconjugate,
                                                                        &sfnImcos,
                                                                        &sfnImcosh,
                                                                        &sfnImcot,
                                                                        &sfnImcsc,
                                                                        &sfnImcsch,
                                                                        &sfnImdiv,
                                                                        &sfnImexp,
                                                                        &sfnImln,
                                                                        &sfnImlog10,
                                                                        &sfnImlog2,
                                                                        &sfnImpower,
                                                                        &sfnImproduct,
                                                                        &sfnImreal,
                                                                        &sfnImsec,
                                                                        &sfnImsech,
                                                                        &sfnImsin,
                                                                        &sfnImsinh,
                                                                        &sfnImsqrt,
                                                                        &sfnImsub,
                                                                        &sfnImsum,
                                                                        &sfnImtan,
                                                                        &sfnOct2bin,
                                                                        &sfnOct2dec,
                                                                        &sfnOct2hex,
                                                                        &sfnChar,
                                                                        &sfnClean,
                                                                        &sfnCode,
                                                                        &sfnConcatenate,
                                                                        &sfnDollar,
                                                                        &sfnExact,
                                                                        &sfnFind,
                                                                        &sfnFixed,
                                                                        &sfnLeft,
                                                                        &sfnLen,
                                                                        &sfnLower,
                                                                        &sfnMid,
                                                                        &sfnProper,
                                                                        &sfnReplace,
                                                                        &sfnRept,
                                                                        &sfnRight,
                                                                        &sfnSearch,
                                                                        &sfnSubstitute,
                                                                        &sfnT,
                                                                        &sfnText,
                                                                        &sfnTrim,
                                                                        &sfnUpper,
                                                                        &sfnValue,
                                                                        &sfnAsc,
                                                                        &sfnBahttext,
                                                                        &sfnDbcs,
                                                                        &sfnFindb,
                                                                        &sfnLeftb,
                                                                        &sfnLenb,
                                                                        &sfnMidb,
                                                                        &sfnNumbervalue,
                                                                        &sfnPhonetic,
                                                                        &sfnReplaceb,
                                                                        &sfnRightb,
                                                                        &sfnSearchb,
                                                                        &sfnUnichar,
                                                                        &sfnUnicode,
                                                                        &sfnConfidence};
  platform::Localizer::Instance().RegisterProduct(u"SpreadSheetFunctions", names);
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  RegisterFamily(repository, kStatistical, std::size(kStatistical),
                 TdxSpreadSheetFunctionType::ftStatistical);
  RegisterFamily(repository, kMath, std::size(kMath), TdxSpreadSheetFunctionType::ftMath);
  RegisterFamily(repository, kCompatibility, std::size(kCompatibility),
                 TdxSpreadSheetFunctionType::ftCompatibility);
  RegisterFamily(repository, kDateTime, std::size(kDateTime), TdxSpreadSheetFunctionType::ftDateTime);
  RegisterFamily(repository, kFinancial, std::size(kFinancial), TdxSpreadSheetFunctionType::ftFinancial);
  RegisterFamily(repository, kInformation, std::size(kInformation),
                 TdxSpreadSheetFunctionType::ftInformation);
  RegisterFamily(repository, kLogical, std::size(kLogical), TdxSpreadSheetFunctionType::ftLogical);
  RegisterFamily(repository, kLookupAndReference, std::size(kLookupAndReference),
                 TdxSpreadSheetFunctionType::ftLookupAndReference);
  RegisterFamily(repository, kCube, std::size(kCube), TdxSpreadSheetFunctionType::ftCube);
  RegisterFamily(repository, kDatabase, std::size(kDatabase), TdxSpreadSheetFunctionType::ftDatabase);
  RegisterFamily(repository, kEngineering, std::size(kEngineering),
                 TdxSpreadSheetFunctionType::ftEngineering);
  RegisterFamily(repository, kText, std::size(kText), TdxSpreadSheetFunctionType::ftText);
}
