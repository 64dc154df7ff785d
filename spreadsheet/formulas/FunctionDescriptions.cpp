// One-sentence descriptions of the worksheet functions, shown where functions are listed and
// inserted. Each is a localizable resource string: the function name's identifier followed by
// "Description". The cube, database and engineering entries, known by name only, have none.

#include <algorithm>
#include <iterator>

#include "spreadsheet/formulas/FunctionsRepository.h"

namespace {

// The quoted key repeats the variable's own name, so renaming one means renaming the other, or
// text stored under the old key is no longer matched by name. The object has static storage
// because its address is kept in the table and the registration list below. As for the sentence
// itself, 1, 2 and 6 have mean 3 and distances 2, 1 and 3, so the result described is 2.
const platform::ResourceString sfnAvedevDescription{
    "sfnAvedevDescription", u"Returns the average of the absolute deviations of the values from their mean."};
// "The numbers among the arguments" is deliberate wording: text is passed over rather than counted
// as zero. Cells holding 4, a word and 8 average to 12 / 2 = 6 here, but to 12 / 3 = 4 under the
// sentence of AVERAGEA.
const platform::ResourceString sfnAverageDescription{
    "sfnAverageDescription", u"Returns the arithmetic mean of the numbers among the arguments."};
// Text and logical values take part and raise the divisor. Cells holding 4, TRUE and a word give
// (4 + 1 + 0) / 3, about 1.67.
const platform::ResourceString sfnAverageaDescription{
    "sfnAverageaDescription", u"Returns the mean of the values, counting text as 0 and TRUE as 1."};
// Cells that fail the criterion leave both the sum and the divisor. With the criterion ">10",
// cells 5, 20 and 40 give (20 + 40) / 2 = 30.
const platform::ResourceString sfnAverageifDescription{
    "sfnAverageifDescription", u"Returns the mean of the cells that meet a criterion."};
// Several criteria are joined by "and", so failing one is enough to leave a cell out. With ">10"
// and "<30", cells 5, 20 and 40 leave just 20. Keep the singular and plural wording apart, since
// it is what tells this entry from AVERAGEIF.
const platform::ResourceString sfnAverageifsDescription{
    "sfnAverageifsDescription", u"Returns the mean of the cells that meet every one of several criteria."};
// A dot in a function name becomes an underscore in the identifier, and the letter after it is a
// capital: BETA.DIST gives sfnBeta_Dist. The undotted BETADIST has its own resource,
// sfnBetadistDescription, so the underscore is part of what keeps the two keys apart.
const platform::ResourceString sfnBeta_DistDescription{
    "sfnBeta_DistDescription", u"Returns the beta distribution, cumulative or as a density."};
// An inverse takes a probability and gives back the point where the cumulative curve reaches it.
// With both shape parameters 1 the beta distribution is uniform, so the inverse of 0.3 is 0.3.
const platform::ResourceString sfnBeta_InvDescription{
    "sfnBeta_InvDescription", u"Returns the inverse of the cumulative beta distribution."};
// Two heads in three fair tosses have probability 3 / 8 = 0.375. Summed up to two heads, the
// cumulative probability is 7 / 8 = 0.875.
const platform::ResourceString sfnBinom_DistDescription{
    "sfnBinom_DistDescription",
    u"Returns the probability of a number of successes in a binomial experiment."};
// Both ends of the range belong to it: one to two heads in three fair tosses give 3 / 8 + 3 / 8 =
// 0.75. Each dot of BINOM.DIST.RANGE has its own underscore in the key.
const platform::ResourceString sfnBinom_Dist_RangeDescription{
    "sfnBinom_Dist_RangeDescription",
    u"Returns the probability that the number of binomial successes falls in a range."};
// The left tail is the area from 0 up to x. With 2 degrees of freedom it is 1 - e^(-x/2), which is
// about 0.632 at x = 2.
const platform::ResourceString sfnChisq_DistDescription{"sfnChisq_DistDescription",
                                                        u"Returns the left-tailed chi-squared distribution."};
// This tail and the left one add up to 1: with 2 degrees of freedom at x = 2 it is about 0.368,
// against 0.632. The word "right-tailed" therefore must not be swapped or dropped in a
// translation.
const platform::ResourceString sfnChisq_Dist_RtDescription{
    "sfnChisq_Dist_RtDescription", u"Returns the right-tailed probability of the chi-squared distribution."};
// This undoes the left tail: with 2 degrees of freedom, a probability of 0.632 leads back to x of
// about 2.
const platform::ResourceString sfnChisq_InvDescription{
    "sfnChisq_InvDescription", u"Returns the inverse of the left-tailed chi-squared distribution."};
const platform::ResourceString sfnChisq_Inv_RtDescription{
    "sfnChisq_Inv_RtDescription", u"Returns the inverse of the right-tailed chi-squared distribution."};
// The values are compared in pairs, so both sets need the same count. 1, 2, 3 against 2, 4, 6 give
// 1, and against 6, 4, 2 they give -1.
const platform::ResourceString sfnCorrelDescription{
    "sfnCorrelDescription", u"Returns the correlation coefficient of two sets of values."};
// The whole population divides by the number of pairs. For 1, 2, 3 against 2, 4, 6 the products of
// the deviations are 2, 0 and 2, so the result is 4 / 3, about 1.33.
const platform::ResourceString sfnCovariance_PDescription{
    "sfnCovariance_PDescription",
    u"Returns the covariance of two sets of values taken as a whole population."};
// A sample divides by one less than the number of pairs, so the same three pairs give 4 / 2 = 2.
// One pair alone leaves a divisor of zero and has no sample covariance.
const platform::ResourceString sfnCovariance_SDescription{
    "sfnCovariance_SDescription", u"Returns the covariance of two sets of values taken as a sample."};
// The three counting sentences differ just in what qualifies. For a range holding 3, a word and
// one empty cell, COUNT gives 1, COUNTA gives 2 and COUNTBLANK gives 1.
const platform::ResourceString sfnCountDescription{"sfnCountDescription",
                                                   u"Counts the arguments and cells that hold numbers."};
// "Not empty" is wider than "holds numbers": text, logical values and error values count here too.
const platform::ResourceString sfnCountaDescription{"sfnCountaDescription",
                                                    u"Counts the arguments and cells that are not empty."};
// The wording speaks of a range and not of arguments, because emptiness is a property of cells.
const platform::ResourceString sfnCountblankDescription{"sfnCountblankDescription",
                                                        u"Counts the empty cells of a range."};
// Here cells are counted and their contents are not added. With ">10", cells 5, 20 and 40 give 2,
// where SUMIF would give 60.
const platform::ResourceString sfnCountifDescription{"sfnCountifDescription",
                                                     u"Counts the cells of a range that meet a criterion."};
// A cell counts once, and then just when no criterion rejects it: ">10" with "<30" over 5, 20 and
// 40 gives 1.
const platform::ResourceString sfnCountifsDescription{
    "sfnCountifsDescription", u"Counts the cells that meet every one of several criteria."};
// This is the sum from which the variances are made. For 1, 2 and 6 the squares are 4, 1 and 9,
// together 14; divided by 3 that is the population variance, divided by 2 the sample variance.
const platform::ResourceString sfnDevsqDescription{
    "sfnDevsqDescription", u"Returns the sum of the squared deviations of the values from their mean."};
// With rate 2 at x = 0.5 the cumulative value is 1 - e^(-1), about 0.632, while the density is
// 2e^(-1), about 0.736.
const platform::ResourceString sfnExpon_DistDescription{"sfnExpon_DistDescription",
                                                        u"Returns the exponential distribution."};
// The known pairs fix a straight line, which is then read at a new x. Pairs (1, 3) and (2, 5) give
// y = 2x + 1, so x = 4 predicts 9.
const platform::ResourceString sfnForecastDescription{
    "sfnForecastDescription", u"Predicts a value on the linear trend of known pairs of values."};
// For whole numbers the gamma function is a factorial moved by one: its value at 5 is 4! = 24.
const platform::ResourceString sfnGammaDescription{"sfnGammaDescription",
                                                   u"Returns the value of the gamma function."};
// With shape 1 and scale 2 this is the exponential distribution of rate 0.5, a handy check when
// the two sentences are compared.
const platform::ResourceString sfnGamma_DistDescription{
    "sfnGamma_DistDescription", u"Returns the gamma distribution, cumulative or as a density."};
// The argument is a probability and the result a point on the x-axis, the reverse of the
// cumulative form of GAMMA.DIST.
const platform::ResourceString sfnGamma_InvDescription{
    "sfnGamma_InvDescription", u"Returns the inverse of the cumulative gamma distribution."};
// At 5 the result is ln 24, about 3.178. Working with the logarithm avoids the huge values that
// the gamma function itself soon reaches.
const platform::ResourceString sfnGammalnDescription{"sfnGammalnDescription",
                                                     u"Returns the natural logarithm of the gamma function."};
// The sentence equals the one of GAMMALN, yet the resource is separate: each function name has its
// own key, so a change to one text does not reach the other and has to be repeated if both should
// stay alike.
const platform::ResourceString sfnGammaln_PreciseDescription{
    "sfnGammaln_PreciseDescription", u"Returns the natural logarithm of the gamma function."};
// The two literals are joined by the compiler into one string. The blank that ends the first piece
// keeps "deviations" and "from" apart. For z = 1 the result is about 0.8413 - 0.5 = 0.3413, since
// the half below the mean is not included.
const platform::ResourceString sfnGaussDescription{
    "sfnGaussDescription",
    u"Returns the probability that a standard normal value lies between the mean and z standard deviations "
    u"from it."};
// The text says "positive" because the mean is a root of the product: 2 and 8 give the square root
// of 16, which is 4, while a single zero would bring the product to 0.
const platform::ResourceString sfnGeomeanDescription{"sfnGeomeanDescription",
                                                     u"Returns the geometric mean of positive numbers."};
// Items are drawn without being put back. Drawing 2 of 4 items, 2 of them marked, gives exactly
// one marked with probability 4 / 6, about 0.667, where a binomial draw with p = 0.5 would give
// 0.5.
const platform::ResourceString sfnHypgeom_DistDescription{"sfnHypgeom_DistDescription",
                                                          u"Returns the hypergeometric distribution."};
// The crossing is the fitted y at x = 0. The pairs (1, 3) and (2, 5) lie on y = 2x + 1, so the
// intercept is 1.
const platform::ResourceString sfnInterceptDescription{
    "sfnInterceptDescription",
    u"Returns where the linear regression line of known values crosses the y-axis."};
// Ranks run from the top, with k = 1 the maximum. Duplicates take a place each: for 7, 7 and 3 the
// second largest is again 7.
const platform::ResourceString sfnLargeDescription{"sfnLargeDescription",
                                                   u"Returns the k-th largest value of a set."};
// Text does not compete here. For cells holding -3 and a word the result is -3.
const platform::ResourceString sfnMaxDescription{"sfnMaxDescription",
                                                 u"Returns the largest number among the arguments."};
// Text counts as 0, so it can win: cells holding -3 and a word give 0, where MAX gives -3.
const platform::ResourceString sfnMaxaDescription{
    "sfnMaxaDescription", u"Returns the largest value, counting text as 0 and TRUE as 1."};
// With an even count there is no single middle value and the two middle ones are averaged: 1, 3, 8
// and 20 give (3 + 8) / 2 = 5.5.
const platform::ResourceString sfnMedianDescription{"sfnMedianDescription",
                                                    u"Returns the middle value of the given numbers."};
// Cells holding 5 and TRUE give 5 here, as the logical value in a cell is not a number.
const platform::ResourceString sfnMinDescription{"sfnMinDescription",
                                                 u"Returns the smallest number among the arguments."};
// The same two cells, 5 and TRUE, give 1 here, and a cell with text would bring the result down to
// 0.
const platform::ResourceString sfnMinaDescription{
    "sfnMinaDescription", u"Returns the smallest value, counting text as 0 and TRUE as 1."};
// Ties are the reason for an array result: 1, 1, 2, 2 and 3 have two most frequent values, 1 and
// 2, listed one below the other.
const platform::ResourceString sfnMode_MultDescription{
    "sfnMode_MultDescription", u"Returns a vertical array of the values that occur most often."};
// One value is returned even when several tie, which is the difference from MODE.MULT. The
// undotted MODE further down carries the same sentence.
const platform::ResourceString sfnMode_SnglDescription{"sfnMode_SnglDescription",
                                                       u"Returns the value that occurs most often."};
// For mean 100 and deviation 15, the value 115 lies one deviation up, and the cumulative result is
// about 0.8413.
const platform::ResourceString sfnNorm_DistDescription{
    "sfnNorm_DistDescription", u"Returns the normal distribution for a mean and standard deviation."};
// The reverse path: probability 0.8413 with mean 100 and deviation 15 leads back to about 115.
const platform::ResourceString sfnNorm_InvDescription{
    "sfnNorm_InvDescription", u"Returns the inverse of the cumulative normal distribution."};
// "Standard" stands for mean 0 and deviation 1, so no mean or deviation is mentioned. At 1.96 the
// cumulative value is about 0.975.
const platform::ResourceString sfnNorm_S_DistDescription{"sfnNorm_S_DistDescription",
                                                         u"Returns the standard normal distribution."};
// A probability of 0.975 gives about 1.96, and 0.5 gives 0. Probabilities 0 and 1 have no finite
// inverse.
const platform::ResourceString sfnNorm_S_InvDescription{
    "sfnNorm_S_InvDescription", u"Returns the inverse of the cumulative standard normal distribution."};
// PEARSON and CORREL name the same coefficient. Both need their own entry, because the lookup goes
// by the exact function name.
const platform::ResourceString sfnPearsonDescription{
    "sfnPearsonDescription", u"Returns the Pearson correlation coefficient of two sets of values."};
const platform::ResourceString sfnPercentile_ExcDescription{
    "sfnPercentile_ExcDescription",
    u"Returns the k-th percentile of the values, k strictly between 0 and 1."};
// The inclusive rule uses position k(n - 1) + 1. For the same four values and k = 0.25 that is
// 1.75, giving 17.5; k = 0 gives the minimum and k = 1 the maximum.
const platform::ResourceString sfnPercentile_IncDescription{
    "sfnPercentile_IncDescription", u"Returns the k-th percentile of the values, k from 0 to 1."};
// "Ordered" separates this from COMBIN: picking 2 of 5 items gives 5 * 4 = 20 selections here, and
// 10 when order is ignored.
const platform::ResourceString sfnPermutDescription{
    "sfnPermutDescription", u"Returns the number of ordered selections of a number of items out of a set."};
// With mean 2 the probability of no event is e^(-2), about 0.135.
const platform::ResourceString sfnPoisson_DistDescription{"sfnPoisson_DistDescription",
                                                          u"Returns the Poisson distribution."};
// Quartile 1 stands for k = 0.25, so 10, 20, 30 and 40 give 12.5 under the exclusive rule.
// Quartiles 0 and 4 would need k = 0 and k = 1, which that rule leaves out.
const platform::ResourceString sfnQuartile_ExcDescription{
    "sfnQuartile_ExcDescription",
    u"Returns a quartile of the values, using percentiles strictly between 0 and 1."};
// Under the inclusive rule the first quartile of the same values is 17.5, and quartiles 0 and 4
// are the minimum and the maximum.
const platform::ResourceString sfnQuartile_IncDescription{
    "sfnQuartile_IncDescription", u"Returns a quartile of the values, using percentiles from 0 to 1."};
// Tied numbers share the mean of the places they fill. In 9, 7, 7, 5 the two sevens fill places 2
// and 3, so each ranks 2.5.
const platform::ResourceString sfnRank_AvgDescription{
    "sfnRank_AvgDescription", u"Returns the rank of a number in a list, the average rank for ties."};
// Tied numbers share the best of their places. In 9, 7, 7, 5 both sevens rank 2, the 5 ranks 4 and
// no number ranks 3.
const platform::ResourceString sfnRank_EqDescription{
    "sfnRank_EqDescription", u"Returns the rank of a number in a list, the top rank for ties."};
// Squaring drops the direction of the relation: coefficients 0.9 and -0.9 both give 0.81.
const platform::ResourceString sfnRsqDescription{
    "sfnRsqDescription", u"Returns the square of the Pearson correlation coefficient."};
// For 1, 2 and 6 the sample formula gives about 1.458 and the population formula about 0.595. The
// sample form has n - 2 in a divisor, so it needs at least three values.
const platform::ResourceString sfnSkewDescription{"sfnSkewDescription",
                                                  u"Returns the skewness of a sample distribution."};
// The population form has no sample correction, which is why it stays nearer to 0 for the same
// numbers: about 0.595 for 1, 2 and 6.
const platform::ResourceString sfnSkew_PDescription{"sfnSkew_PDescription",
                                                    u"Returns the skewness of a population distribution."};
// The slope is the change in y for one step in x: pairs (1, 3) and (2, 5) give 2. If the x-values
// are all equal there is no slope.
const platform::ResourceString sfnSlopeDescription{
    "sfnSlopeDescription", u"Returns the slope of the linear regression line of known values."};
// Counting starts at the bottom, with k = 1 the minimum. For n values the k-th smallest is the (n
// + 1 - k)-th largest.
const platform::ResourceString sfnSmallDescription{"sfnSmallDescription",
                                                   u"Returns the k-th smallest value of a set."};
// The result counts standard deviations from the mean: 130 with mean 100 and deviation 15 gives 30
// / 15 = 2. The deviation is a divisor and has to be positive.
const platform::ResourceString sfnStandardizeDescription{
    "sfnStandardizeDescription", u"Returns a value normalised by a mean and standard deviation."};
// For 1, 2 and 6 the squared deviations add up to 14, and the square root of 14 / 3 is about 2.16.
const platform::ResourceString sfnStdev_PDescription{
    "sfnStdev_PDescription", u"Returns the standard deviation of a whole population."};
// The sample divides by n - 1: the square root of 14 / 2 is about 2.65. With a single value the
// divisor is zero.
const platform::ResourceString sfnStdev_SDescription{"sfnStdev_SDescription",
                                                     u"Returns the standard deviation of a sample."};
// Cells holding 4, TRUE and a word are read as 4, 1 and 0. Their squared deviations add up to
// about 8.67, and the square root of 8.67 / 2 is about 2.08.
const platform::ResourceString sfnStdevaDescription{
    "sfnStdevaDescription", u"Returns the standard deviation of a sample, counting text as 0 and TRUE as 1."};
// The same cells read as 4, 1 and 0 give the square root of 8.67 / 3, about 1.70, because a
// population divides by the full count.
const platform::ResourceString sfnStdevpaDescription{
    "sfnStdevpaDescription",
    u"Returns the standard deviation of a population, counting text as 0 and TRUE as 1."};
// The error divides by n - 2, so a line needs at least three points for it. Points (1, 1), (2, 3),
// (3, 2) fit y = 0.5x + 1, leave squared misses of 1.5 in total, and give about 1.22.
const platform::ResourceString sfnSteyxDescription{
    "sfnSteyxDescription", u"Returns the standard error of the predicted y-values of a regression."};
const platform::ResourceString sfnT_DistDescription{"sfnT_DistDescription",
                                                    u"Returns the left-tailed Student's t-distribution."};
// Both outer tails are added: with 1 degree of freedom, x = 1 gives 0.25 + 0.25 = 0.5. The digit
// that begins a name part stays as it is in the key, and the T after it is written small.
const platform::ResourceString sfnT_Dist_2tDescription{"sfnT_Dist_2tDescription",
                                                       u"Returns the two-tailed Student's t-distribution."};
// The area to the right of x: with 1 degree of freedom, x = 1 gives 0.25, the complement of the
// left tail 0.75.
const platform::ResourceString sfnT_Dist_RtDescription{"sfnT_Dist_RtDescription",
                                                       u"Returns the right-tailed Student's t-distribution."};
// Being left-tailed, this inverse is negative for probabilities below 0.5: with 1 degree of
// freedom, 0.75 gives 1 and 0.25 gives -1.
const platform::ResourceString sfnT_InvDescription{
    "sfnT_InvDescription", u"Returns the left-tailed inverse of Student's t-distribution."};
// The probability is shared by both tails and the result is the positive limit: with 1 degree of
// freedom, 0.5 gives 1. The left-tailed inverse of 0.5 would be 0.
const platform::ResourceString sfnT_Inv_2tDescription{
    "sfnT_Inv_2tDescription", u"Returns the two-tailed inverse of Student's t-distribution."};
// For 1, 2 and 6 the result is 14 / 3, about 4.67, the square of the population standard
// deviation.
const platform::ResourceString sfnVar_PDescription{"sfnVar_PDescription",
                                                   u"Returns the variance of a whole population."};
// For 1, 2 and 6 the result is 14 / 2 = 7. The words "sample" and "whole population" are the sole
// difference between the two sentences, so both have to survive an edit.
const platform::ResourceString sfnVar_SDescription{"sfnVar_SDescription",
                                                   u"Returns the variance of a sample."};
// Cells holding 4, TRUE and a word count as 4, 1 and 0 and give about 8.67 / 2 = 4.33.
const platform::ResourceString sfnVaraDescription{
    "sfnVaraDescription", u"Returns the variance of a sample, counting text as 0 and TRUE as 1."};
// The same 4, 1 and 0 taken as a population give about 8.67 / 3 = 2.89.
const platform::ResourceString sfnVarpaDescription{
    "sfnVarpaDescription", u"Returns the variance of a population, counting text as 0 and TRUE as 1."};
// With shape 1 this is the exponential distribution. At x equal to the scale the cumulative value
// is about 0.632 whatever the shape.
const platform::ResourceString sfnWeibull_DistDescription{"sfnWeibull_DistDescription",
                                                          u"Returns the Weibull distribution."};
const platform::ResourceString sfnBinom_InvDescription{
    "sfnBinom_InvDescription",
    u"Returns the smallest count whose cumulative binomial probability reaches a criterion."};
// The test compares observed counts with expected ones cell by cell, so both tables need the same
// shape.
const platform::ResourceString sfnChisq_TestDescription{"sfnChisq_TestDescription",
                                                        u"Returns the chi-squared test of independence."};
const platform::ResourceString sfnConfidence_NormDescription{
    "sfnConfidence_NormDescription",
    u"Returns the confidence interval of a population mean by the normal distribution."};
// The t-distribution allows for a deviation estimated from the sample and gives a wider interval.
// For 10 values at 95 percent its factor is about 2.262, against 1.960 for the normal one.
const platform::ResourceString sfnConfidence_TDescription{
    "sfnConfidence_TDescription",
    u"Returns the confidence interval of a population mean by Student's t-distribution."};
// With 2 and 2 degrees of freedom the left tail is x / (1 + x), so x = 3 gives 0.75.
const platform::ResourceString sfnF_DistDescription{"sfnF_DistDescription",
                                                    u"Returns the left-tailed F probability distribution."};
// The complement of the left tail: with 2 and 2 degrees of freedom, x = 3 gives 0.25. The undotted
// FDIST carries this sentence, not the left-tailed one.
const platform::ResourceString sfnF_Dist_RtDescription{
    "sfnF_Dist_RtDescription", u"Returns the right-tailed F probability distribution."};
// A left tail of 0.75 with 2 and 2 degrees of freedom leads back to x = 3.
const platform::ResourceString sfnF_InvDescription{
    "sfnF_InvDescription", u"Returns the inverse of the left-tailed F probability distribution."};
// A right tail of 0.25 with 2 and 2 degrees of freedom leads to the same x = 3. Mixing up the
// tails would give 1 / 3 instead.
const platform::ResourceString sfnF_Inv_RtDescription{
    "sfnF_Inv_RtDescription", u"Returns the inverse of the right-tailed F probability distribution."};
// An F-test looks at the ratio of the two variances. The means of the sets play no part, so moving
// a whole set up or down changes nothing.
const platform::ResourceString sfnF_TestDescription{
    "sfnF_TestDescription", u"Returns the result of an F-test of two sets of values."};
// The transformation is 0.5 * ln((1 + x) / (1 - x)), defined strictly between -1 and 1. For 0.5 it
// gives about 0.549.
const platform::ResourceString sfnFisherDescription{"sfnFisherDescription",
                                                    u"Returns the Fisher transformation."};
// The inverse is the hyperbolic tangent: 0.549 leads back to about 0.5, and the result stays
// between -1 and 1.
const platform::ResourceString sfnFisherinvDescription{"sfnFisherinvDescription",
                                                       u"Returns the inverse of the Fisher transformation."};
// The array has one count more than there are interval limits, the last for values above the
// highest limit. Limits 10 and 20 over 5, 10, 15 and 30 give 2, 1 and 1, with 10 falling in the
// first interval.
const platform::ResourceString sfnFrequencyDescription{
    "sfnFrequencyDescription", u"Counts how many values fall into each interval as a vertical array."};
// The fitted curve multiplies by a constant factor for each step: 2 at x = 1 and 4 at x = 2
// continue with 8 at x = 3. TREND continues the same points with 6.
const platform::ResourceString sfnGrowthDescription{"sfnGrowthDescription",
                                                    u"Returns values along a fitted exponential trend."};
// The count is divided by the sum of the reciprocals: 2 and 6 give 2 / (1/2 + 1/6) = 3. A zero has
// no reciprocal, so the values have to be positive.
const platform::ResourceString sfnHarmeanDescription{"sfnHarmeanDescription",
                                                     u"Returns the harmonic mean of the values."};
// The sample formula has n - 3 in a divisor and so needs at least four values. It is centred so
// that a normal distribution comes out near 0.
const platform::ResourceString sfnKurtDescription{"sfnKurtDescription",
                                                  u"Returns the kurtosis of a set of values."};
// The plural "statistics" points to an array result. For points on y = 2x + 1 its first row is 2
// and 1, the slope before the intercept.
const platform::ResourceString sfnLinestDescription{"sfnLinestDescription",
                                                    u"Returns the statistics of a fitted straight line."};
// The curve is y = b * m^x, and the array begins with m and then b. Points 2, 4 and 8 at x = 1, 2
// and 3 give m = 2 and b = 1.
const platform::ResourceString sfnLogestDescription{"sfnLogestDescription",
                                                    u"Returns the statistics of a fitted exponential curve."};
// A value is lognormal when its logarithm is normal, so the mean and deviation are those of ln x.
// With mean 0 the cumulative value at x = 1 is 0.5.
const platform::ResourceString sfnLognorm_DistDescription{"sfnLognorm_DistDescription",
                                                          u"Returns the lognormal distribution."};
// The result is e raised to a normal inverse and is therefore positive: probability 0.5 with mean
// 0 gives e^0 = 1.
const platform::ResourceString sfnLognorm_InvDescription{
    "sfnLognorm_InvDescription", u"Returns the inverse of the cumulative lognormal distribution."};
// This counts failures before a set number of successes. One failure before the second success at
// p = 0.5 has probability 2 * 0.25 * 0.5 = 0.25.
const platform::ResourceString sfnNegbinom_DistDescription{"sfnNegbinom_DistDescription",
                                                           u"Returns the negative binomial distribution."};
// The exclusive rank is the place divided by n + 1, so 0 and 1 are not reached. In 10, 20, 30 and
// 40 the value 20 gives 2 / 5 = 0.4.
const platform::ResourceString sfnPercentrank_ExcDescription{
    "sfnPercentrank_ExcDescription",
    u"Returns the rank of a value as a percentage of the set, exclusive of 0 and 1."};
// The inclusive rank is the number of smaller values divided by n - 1. In the same four values 20
// gives 1 / 3, about 0.333; the smallest gives 0 and the largest 1.
const platform::ResourceString sfnPercentrank_IncDescription{
    "sfnPercentrank_IncDescription", u"Returns the rank of a value as a percentage of the set, from 0 to 1."};
// An item may be picked again, so 2 picks out of 5 give 5 * 5 = 25, against 20 for PERMUT.
const platform::ResourceString sfnPermutationaDescription{
    "sfnPermutationaDescription", u"Returns the number of ordered selections with repetition."};
// A density is a height and not a probability: at 0 it is about 0.399, the highest point of the
// curve.
const platform::ResourceString sfnPhiDescription{"sfnPhiDescription",
                                                 u"Returns the density of the standard normal distribution."};
// The probabilities of the values within the limits are added, the limits included. Values 1, 2, 3
// with 0.2, 0.3 and 0.5 and limits 2 to 3 give 0.8. The given probabilities have to add up to 1.
const platform::ResourceString sfnProbDescription{
    "sfnProbDescription", u"Returns the probability that values lie between two limits."};
// The result is a probability and not the t statistic, so a small number speaks for a difference
// between the means.
const platform::ResourceString sfnT_TestDescription{"sfnT_TestDescription",
                                                    u"Returns the probability of Student's t-test."};
// The added step is constant here, where GROWTH has a constant factor: 2 at x = 1 and 4 at x = 2
// continue with 6 at x = 3.
const platform::ResourceString sfnTrendDescription{"sfnTrendDescription",
                                                   u"Returns values along a fitted linear trend."};
// The share is taken evenly from both ends, so the number of dropped values is rounded down to an
// even one. For 10 values, 0.2 drops one at each end, and 0.3 also drops two in all.
const platform::ResourceString sfnTrimmeanDescription{
    "sfnTrimmeanDescription", u"Returns the mean of the values without a share of the extremes."};
// One tail is measured: a z of 1.96 leaves about 0.025 above it, and twice that would be the
// two-tailed probability.
const platform::ResourceString sfnZ_TestDescription{"sfnZ_TestDescription",
                                                    u"Returns the one-tailed probability of a z-test."};
// The mathematical functions begin here. Declarations are kept in groups while the lookup table is
// in name order, so a new string may join its group without regard to the alphabet, but its table
// entry may not.
const platform::ResourceString sfnAbsDescription{"sfnAbsDescription",
                                                 u"Returns the absolute value of a number."};
// The argument has to lie from -1 to 1, and the result runs from 0 to pi: -1 gives about 3.1416.
const platform::ResourceString sfnAcosDescription{"sfnAcosDescription",
                                                  u"Returns the arccosine of a number, in radians."};
// Defined from 1 upwards, with 0 as the result at 1. No unit is named, because a hyperbolic
// inverse is not an angle.
const platform::ResourceString sfnAcoshDescription{"sfnAcoshDescription",
                                                   u"Returns the inverse hyperbolic cosine of a number."};
// The unit is named as for the other inverse circular functions: 1 gives pi / 4, about 0.785.
const platform::ResourceString sfnAcotDescription{"sfnAcotDescription",
                                                  u"Returns the arccotangent of a number, in radians."};
// Defined where the absolute value is above 1, just where ATANH is not: 2 gives about 0.549.
const platform::ResourceString sfnAcothDescription{"sfnAcothDescription",
                                                   u"Returns the inverse hyperbolic cotangent of a number."};
// The argument has to lie from -1 to 1, and the result runs from -pi / 2 to pi / 2: 1 gives about
// 1.571.
const platform::ResourceString sfnAsinDescription{"sfnAsinDescription",
                                                  u"Returns the arcsine of a number, in radians."};
// Unlike the inverse hyperbolic cosine, this one takes any real number and keeps its sign.
const platform::ResourceString sfnAsinhDescription{"sfnAsinhDescription",
                                                   u"Returns the inverse hyperbolic sine of a number."};
// One argument cannot tell opposite directions apart: the points (1, 1) and (-1, -1) both have the
// quotient 1 and so give 0.785. ATAN2 exists for that case.
const platform::ResourceString sfnAtanDescription{"sfnAtanDescription",
                                                  u"Returns the arctangent of a number, in radians."};
// The text names x before y, the reverse of the argument order of atan2 in C++. With both
// coordinates the quadrant is kept: x = -1 and y = -1 give about -2.356 rather than 0.785.
const platform::ResourceString sfnAtan2Description{
    "sfnAtan2Description", u"Returns the arctangent of the point given by x and y coordinates."};
// Defined strictly between -1 and 1: 0.5 gives about 0.549, the same value as the Fisher
// transformation.
const platform::ResourceString sfnAtanhDescription{"sfnAtanhDescription",
                                                   u"Returns the inverse hyperbolic tangent of a number."};
// The result is text because digits above 9 are letters: 255 in base 16 is "FF", and 10 in base 2
// is "1010".
const platform::ResourceString sfnBaseDescription{"sfnBaseDescription",
                                                  u"Converts a number into text in another number base."};
// A number that is already a multiple stays as it is: with significance 3, 7 goes to 9 and 9 stays
// 9.
const platform::ResourceString sfnCeilingDescription{
    "sfnCeilingDescription", u"Rounds a number away from zero to a multiple of the significance."};
const platform::ResourceString sfnCeiling_MathDescription{
    "sfnCeiling_MathDescription",
    u"Rounds a number up to the nearest integer or multiple of the significance."};
// "Whatever its sign" refers to the significance as well as the direction: -7 goes up to -6 with
// significance 3 and also with -3.
const platform::ResourceString sfnCeiling_PreciseDescription{
    "sfnCeiling_PreciseDescription",
    u"Rounds a number up to a multiple of the significance, whatever its sign."};
// Order does not matter: 2 out of 5 items give 5 * 4 / 2 = 10, half of what PERMUT gives.
const platform::ResourceString sfnCombinDescription{
    "sfnCombinDescription", u"Returns the number of combinations of a number of items."};
// An item may be picked again but order is still ignored: 2 picks out of 5 give 6 * 5 / 2 = 15.
const platform::ResourceString sfnCombinaDescription{"sfnCombinaDescription",
                                                     u"Returns the number of combinations with repetition."};
// The unit is part of the text because degrees are a common slip: 60 degrees has to be entered as
// about 1.0472, which gives 0.5.
const platform::ResourceString sfnCosDescription{"sfnCosDescription",
                                                 u"Returns the cosine of an angle in radians."};
// The lowest value is 1, at 0, and a number and its negative give the same result.
const platform::ResourceString sfnCoshDescription{"sfnCoshDescription",
                                                  u"Returns the hyperbolic cosine of a number."};
// The cotangent is cosine over sine and so has no value at 0 or at other multiples of pi. At pi /
// 4 it is 1.
const platform::ResourceString sfnCotDescription{"sfnCotDescription",
                                                 u"Returns the cotangent of an angle in radians."};
// Defined for numbers other than 0, with results above 1 or below -1.
const platform::ResourceString sfnCothDescription{"sfnCothDescription",
                                                  u"Returns the hyperbolic cotangent of a number."};
// The reciprocal of the sine: at pi / 2 it is 1, and at multiples of pi it does not exist.
const platform::ResourceString sfnCscDescription{"sfnCscDescription",
                                                 u"Returns the cosecant of an angle in radians."};
// The reciprocal of the hyperbolic sine, so 0 has no result.
const platform::ResourceString sfnCschDescription{"sfnCschDescription",
                                                  u"Returns the hyperbolic cosecant of a number."};
// The reverse of BASE: the text "FF" with base 16 gives 255. The letters are digits here, which is
// why the argument is described as text.
const platform::ResourceString sfnDecimalDescription{
    "sfnDecimalDescription", u"Converts the text of a number in a given base into a decimal number."};
// The factor is 180 / pi, so pi radians give 180. RADIANS is the way back.
const platform::ResourceString sfnDegreesDescription{"sfnDegreesDescription",
                                                     u"Converts radians into degrees."};
// The argument is the exponent and e is fixed: 1 gives about 2.718 and 0 gives 1. LN undoes it.
const platform::ResourceString sfnExpDescription{"sfnExpDescription",
                                                 u"Returns e raised to the power of a number."};
// Away from zero holds on both sides: 1.5 goes to 2, 3 to 4 and -3 to -4, while 4 stays.
const platform::ResourceString sfnEvenDescription{
    "sfnEvenDescription", u"Rounds a number away from zero to the nearest even integer."};
// 5 gives 120, and 0 gives 1 as the empty product. The values grow so fast that a double holds
// none beyond 170.
const platform::ResourceString sfnFactDescription{"sfnFactDescription",
                                                  u"Returns the factorial of a number."};
// Every second factor is taken: 7 gives 7 * 5 * 3 = 105 and 6 gives 6 * 4 * 2 = 48. It is not the
// factorial taken twice.
const platform::ResourceString sfnFactdoubleDescription{"sfnFactdoubleDescription",
                                                        u"Returns the double factorial of a number."};
// With significance 3, 7 goes to 6 and 6 stays 6. "Toward zero" is the mirror of the wording of
// CEILING.
const platform::ResourceString sfnFloorDescription{
    "sfnFloorDescription", u"Rounds a number toward zero to a multiple of the significance."};
// "Down" means toward the smaller number, so negative numbers move away from zero: 6.7 gives 6 and
// -6.3 gives -7.
const platform::ResourceString sfnFloor_MathDescription{
    "sfnFloor_MathDescription",
    u"Rounds a number down to the nearest integer or multiple of the significance."};
// The sign of the significance has no say: -7 goes down to -9 with 3 as well as with -3.
const platform::ResourceString sfnFloor_PreciseDescription{
    "sfnFloor_PreciseDescription",
    u"Rounds a number down to a multiple of the significance, whatever its sign."};
// Down is not the same as cutting: -8.9 gives -9 here and -8 with TRUNC. For positive numbers both
// agree.
const platform::ResourceString sfnIntDescription{"sfnIntDescription",
                                                 u"Rounds a number down to the nearest integer."};
// The text is the same as for CEILING.PRECISE, so the two have to be edited together to stay
// alike. In the table this name sorts before ISODD, because a dot comes before a letter.
const platform::ResourceString sfnIso_CeilingDescription{
    "sfnIso_CeilingDescription", u"Rounds a number up to a multiple of the significance, whatever its sign."};
// Defined for positive numbers. 1 gives 0, and numbers between 0 and 1 give negative results.
const platform::ResourceString sfnLnDescription{"sfnLnDescription",
                                                u"Returns the natural logarithm of a number."};
// The base is the power's root: 8 to base 2 gives 3, because 2 * 2 * 2 = 8. A base of 1 has no
// logarithm.
const platform::ResourceString sfnLogDescription{"sfnLogDescription",
                                                 u"Returns the logarithm of a number to a given base."};
// 1000 gives 3. The digits of the name are kept in the key, and in the table LOG10 comes before
// LOGEST because digits sort before letters.
const platform::ResourceString sfnLog10Description{"sfnLog10Description",
                                                   u"Returns the base-10 logarithm of a number."};
// The columns of the first array have to match the rows of the second: 2 by 3 times 3 by 2 gives 2
// by 2. The order of the two matters.
const platform::ResourceString sfnMmultDescription{"sfnMmultDescription",
                                                   u"Returns the matrix product of two arrays."};
// The sign rule is spelled out because it differs from the % of C++: -7 and 3 give 2 here, but -7
// % 3 is -1. For 7 and -3 the result is -2.
const platform::ResourceString sfnModDescription{
    "sfnModDescription", u"Returns the remainder of a division, with the sign of the divisor."};
// The direction depends on which multiple is nearer: with 3, 10 goes to 9 and 11 goes to 12.
const platform::ResourceString sfnMroundDescription{"sfnMroundDescription",
                                                    u"Rounds a number to the nearest multiple of another."};
// Zero is even and so moves to 1. Likewise 2 goes to 3, -2 to -3 and 1.5 to 3.
const platform::ResourceString sfnOddDescription{
    "sfnOddDescription", u"Rounds a number away from zero to the nearest odd integer."};
const platform::ResourceString sfnPiDescription{"sfnPiDescription", u"Returns the value of pi."};
// The exponent need not be whole: 4 raised to 0.5 gives 2.
const platform::ResourceString sfnPowerDescription{"sfnPowerDescription",
                                                   u"Returns a number raised to a power."};
// Text is passed over rather than taken as 0, which would wipe out the product: cells holding 2, a
// word and 3 give 6.
const platform::ResourceString sfnProductDescription{"sfnProductDescription",
                                                     u"Multiplies the numbers among the arguments."};
// The fraction is cut off, not rounded down: -10 by 3 gives -3, where INT of the quotient gives
// -4. A divisor of 0 has no result.
const platform::ResourceString sfnQuotientDescription{"sfnQuotientDescription",
                                                      u"Returns the integer part of a division."};
// The factor is pi / 180, so 180 gives about 3.1416. It prepares angles for the functions
// described as taking radians.
const platform::ResourceString sfnRadiansDescription{"sfnRadiansDescription",
                                                     u"Converts degrees into radians."};
// "Up to 1" leaves 1 itself out. Multiplied by 6 and rounded down, the number therefore gives 0 to
// 5 and not 6.
const platform::ResourceString sfnRandDescription{
    "sfnRandDescription", u"Returns a random number from 0 up to 1, new at each recalculation."};
// Both limits can come up: 1 and 6 act like a die. The note on recalculation warns that a shown
// value does not last.
const platform::ResourceString sfnRandbetweenDescription{
    "sfnRandbetweenDescription", u"Returns a random integer between two limits, new at each recalculation."};
const platform::ResourceString sfnRoundDescription{"sfnRoundDescription",
                                                   u"Rounds a number to a number of digits."};
// The sign does not change the rule: with 1 digit 3.19 gives 3.1 and -3.19 gives -3.1.
const platform::ResourceString sfnRounddownDescription{"sfnRounddownDescription",
                                                       u"Rounds a number toward zero to a number of digits."};
// The smallest rest is enough to move on: with 1 digit 3.11 gives 3.2 and -3.11 gives -3.2.
const platform::ResourceString sfnRoundupDescription{
    "sfnRoundupDescription", u"Rounds a number away from zero to a number of digits."};
// The reciprocal of the cosine: 1 at angle 0, and without a value at pi / 2.
const platform::ResourceString sfnSecDescription{"sfnSecDescription",
                                                 u"Returns the secant of an angle in radians."};
// The reciprocal of the hyperbolic cosine, at most 1, which it reaches at 0.
const platform::ResourceString sfnSechDescription{"sfnSechDescription",
                                                  u"Returns the hyperbolic secant of a number."};
// Multiplying a number's absolute value by this result gives the number back, which also holds for
// 0.
const platform::ResourceString sfnSignDescription{"sfnSignDescription",
                                                  u"Returns 1, 0 or -1 by the sign of a number."};
// The argument is in radians: 30 degrees, about 0.5236, gives 0.5.
const platform::ResourceString sfnSinDescription{"sfnSinDescription",
                                                 u"Returns the sine of an angle in radians."};
const platform::ResourceString sfnSinhDescription{"sfnSinhDescription",
                                                  u"Returns the hyperbolic sine of a number."};
// Defined from 0 upwards. For a negative number there is no real root.
const platform::ResourceString sfnSqrtDescription{"sfnSqrtDescription",
                                                  u"Returns the square root of a number."};
// The multiplication comes before the root: 2 gives the square root of 6.283, about 2.507, and not
// 1.414 times pi.
const platform::ResourceString sfnSqrtpiDescription{"sfnSqrtpiDescription",
                                                    u"Returns the square root of a number multiplied by pi."};
// One name covers several aggregates, so the text speaks of a function number: 1 stands for the
// average and 9 for the sum.
const platform::ResourceString sfnSubtotalDescription{
    "sfnSubtotalDescription", u"Returns an aggregate of a list or range by the function number given."};
// Text among the cells is passed over: cells holding 2, a word and 3 give 5.
const platform::ResourceString sfnSumDescription{"sfnSumDescription",
                                                 u"Adds the numbers among the arguments."};
// The criterion selects and the sum follows: with ">10", cells 5, 20 and 40 give 60.
const platform::ResourceString sfnSumifDescription{"sfnSumifDescription",
                                                   u"Adds the cells that meet a criterion."};
// A cell is added when it passes all the criteria: ">10" with "<30" over 5, 20 and 40 gives 20.
const platform::ResourceString sfnSumifsDescription{
    "sfnSumifsDescription", u"Adds the cells that meet every one of several criteria."};
// Items are multiplied by position and then added: 1, 2, 3 with 4, 5, 6 give 4 + 10 + 18 = 32.
// "Corresponding" implies arrays of the same size.
const platform::ResourceString sfnSumproductDescription{
    "sfnSumproductDescription", u"Returns the sum of the products of corresponding array items."};
// The squares are taken before the sum: 3 and 4 give 9 + 16 = 25, not 7 squared.
const platform::ResourceString sfnSumsqDescription{"sfnSumsqDescription",
                                                   u"Returns the sum of the squares of the arguments."};
// The nested "of the" order carries the meaning: square, subtract, then add up. Arrays 3, 5 and 1,
// 2 give (9 - 1) + (25 - 4) = 29.
const platform::ResourceString sfnSumx2my2Description{
    "sfnSumx2my2Description",
    u"Returns the sum of the differences of the squares of corresponding values of two arrays."};
// Square, add in pairs, then add up: 3, 5 and 1, 2 give (9 + 1) + (25 + 4) = 39.
const platform::ResourceString sfnSumx2py2Description{
    "sfnSumx2py2Description",
    u"Returns the sum of the sums of the squares of corresponding values of two arrays."};
// Here the subtraction comes before the squaring: 3, 5 and 1, 2 give 2 squared plus 3 squared, 13,
// where SUMX2MY2 gives 29 for the same arrays.
const platform::ResourceString sfnSumxmy2Description{
    "sfnSumxmy2Description",
    u"Returns the sum of the squares of the differences of corresponding values of two arrays."};
// At pi / 4 the result is 1; near pi / 2 it grows without limit.
const platform::ResourceString sfnTanDescription{"sfnTanDescription",
                                                 u"Returns the tangent of an angle in radians."};
// The result stays between -1 and 1, and ATANH leads back from it.
const platform::ResourceString sfnTanhDescription{"sfnTanhDescription",
                                                  u"Returns the hyperbolic tangent of a number."};
// Digits are dropped without rounding: -8.9 gives -8, and 3.149 with 2 digits gives 3.14 where
// ROUND gives 3.15.
const platform::ResourceString sfnTruncDescription{"sfnTruncDescription",
                                                   u"Cuts a number to an integer or to a number of digits."};
// What sets this sentence apart from SUBTOTAL is the choice to skip errors, which would otherwise
// spoil an aggregate as a whole.
const platform::ResourceString sfnAggregateDescription{
    "sfnAggregateDescription",
    u"Returns an aggregate of a list or database, optionally skipping hidden rows and errors."};
// A smaller numeral before a larger one is subtracted: XIV is 10 + (5 - 1) = 14. ROMAN goes the
// other way.
const platform::ResourceString sfnArabicDescription{"sfnArabicDescription",
                                                    u"Converts a Roman numeral into a number."};
// 24 and 36 give 12. The result divides each of the numbers without a remainder.
const platform::ResourceString sfnGcdDescription{"sfnGcdDescription",
                                                 u"Returns the greatest common divisor."};
// 4 and 6 give 12. For two positive numbers this is their product divided by the greatest common
// divisor, 24 / 2.
const platform::ResourceString sfnLcmDescription{"sfnLcmDescription", u"Returns the least common multiple."};
// A determinant exists for square matrices: rows 1, 2 and 3, 4 give 1 * 4 - 2 * 3 = -2.
const platform::ResourceString sfnMdetermDescription{"sfnMdetermDescription",
                                                     u"Returns the determinant of a matrix."};
// The matrix has to be square with a determinant other than 0. Rows 1, 2 and 3, 4 give rows -2, 1
// and 1.5, -0.5, and multiplying both matrices gives the unit matrix.
const platform::ResourceString sfnMinverseDescription{"sfnMinverseDescription",
                                                      u"Returns the inverse of a matrix."};
// The factorial of the sum is divided by the factorials of the parts: 2 and 3 give 120 / (2 * 6) =
// 10.
const platform::ResourceString sfnMultinomialDescription{
    "sfnMultinomialDescription", u"Returns the multinomial coefficient of a set of numbers."};
// Size 3 gives 3 rows and 3 columns with 1 on the diagonal and 0 elsewhere.
const platform::ResourceString sfnMunitDescription{"sfnMunitDescription",
                                                   u"Returns the unit matrix of a given size."};
// The result is text and cannot be added up as it is: 14 gives "XIV".
const platform::ResourceString sfnRomanDescription{"sfnRomanDescription",
                                                   u"Converts a number into a Roman numeral as text."};
// Each coefficient is multiplied by a higher power of x: x = 2, first power 0, step 1 and three
// coefficients of 1 give 1 + 2 + 4 = 7.
const platform::ResourceString sfnSeriessumDescription{"sfnSeriessumDescription",
                                                       u"Returns the sum of a power series."};
// A group of undotted names begins here, several of them standing beside a dotted name above. Both
// spellings are table keys of their own. This text mentions the cumulative form alone, while the
// one for BETA.DIST also names the density.
const platform::ResourceString sfnBetadistDescription{"sfnBetadistDescription",
                                                      u"Returns the cumulative beta distribution."};
const platform::ResourceString sfnBetainvDescription{
    "sfnBetainvDescription", u"Returns the inverse of the cumulative beta distribution."};
// The wording is that of BINOM.DIST, held in a second resource. A correction to one sentence does
// not reach the other.
const platform::ResourceString sfnBinomdistDescription{
    "sfnBinomdistDescription", u"Returns the probability of a number of successes in a binomial experiment."};
// The counterpart by meaning is CHISQ.DIST.RT and not CHISQ.DIST, which is left-tailed. Matching
// the names without looking at the tail would give the wrong text.
const platform::ResourceString sfnChidistDescription{
    "sfnChidistDescription", u"Returns the right-tailed probability of the chi-squared distribution."};
// Right-tailed again, as for CHISQ.INV.RT: with 2 degrees of freedom, 0.05 gives about 5.99.
const platform::ResourceString sfnChiinvDescription{
    "sfnChiinvDescription", u"Returns the inverse of the right-tailed chi-squared distribution."};
// COVAR divides by the number of pairs, as COVARIANCE.P does: 1, 2, 3 against 2, 4, 6 give about
// 1.33.
const platform::ResourceString sfnCovarDescription{"sfnCovarDescription",
                                                   u"Returns the covariance of two sets of values."};
const platform::ResourceString sfnExpondistDescription{"sfnExpondistDescription",
                                                       u"Returns the exponential distribution."};
const platform::ResourceString sfnGammadistDescription{"sfnGammadistDescription",
                                                       u"Returns the gamma distribution."};
// The same sentence as for GAMMA.INV: a probability goes in, a point of the distribution comes
// out.
const platform::ResourceString sfnGammainvDescription{
    "sfnGammainvDescription", u"Returns the inverse of the cumulative gamma distribution."};
const platform::ResourceString sfnHypgeomdistDescription{"sfnHypgeomdistDescription",
                                                         u"Returns the hypergeometric distribution."};
// The text equals that of NORM.DIST. In the table the dotted name comes first, because the dot
// sorts before D.
const platform::ResourceString sfnNormdistDescription{
    "sfnNormdistDescription", u"Returns the normal distribution for a mean and standard deviation."};
const platform::ResourceString sfnNorminvDescription{
    "sfnNorminvDescription", u"Returns the inverse of the cumulative normal distribution."};
// The text says "cumulative" where the one for NORM.S.DIST does not: this function takes z alone
// and offers no choice of a density. For 1.96 it gives about 0.975.
const platform::ResourceString sfnNormsdistDescription{
    "sfnNormsdistDescription", u"Returns the cumulative standard normal distribution."};
// Undoes NORMSDIST: 0.975 gives about 1.96.
const platform::ResourceString sfnNormsinvDescription{
    "sfnNormsinvDescription", u"Returns the inverse of the cumulative standard normal distribution."};
const platform::ResourceString sfnPercentileDescription{"sfnPercentileDescription",
                                                        u"Returns the k-th percentile of the values."};
const platform::ResourceString sfnPoissonDescription{"sfnPoissonDescription",
                                                     u"Returns the Poisson distribution."};
// A quartile is a percentile at k = 0.25, 0.5 or 0.75, with quartile 2 the median.
const platform::ResourceString sfnQuartileDescription{"sfnQuartileDescription",
                                                      u"Returns a quartile of the values."};
// Ties share the top rank, as for RANK.EQ: in 9, 7, 7, 5 both sevens rank 2.
const platform::ResourceString sfnRankDescription{"sfnRankDescription",
                                                  u"Returns the rank of a number in a list."};
// This is the sample form with divisor n - 1, the meaning of STDEV.S: 1, 2 and 6 give about 2.65.
const platform::ResourceString sfnStdevDescription{"sfnStdevDescription",
                                                   u"Returns the standard deviation of a sample."};
// This is the population form with divisor n, the meaning of STDEV.P: 1, 2 and 6 give about 2.16.
const platform::ResourceString sfnStdevpDescription{"sfnStdevpDescription",
                                                    u"Returns the standard deviation of a whole population."};
const platform::ResourceString sfnTdistDescription{"sfnTdistDescription",
                                                   u"Returns Student's t-distribution."};
// The counterpart is T.INV.2T and not T.INV. With 1 degree of freedom 0.5 gives 1 here, while the
// left-tailed inverse of 0.5 is 0.
const platform::ResourceString sfnTinvDescription{
    "sfnTinvDescription", u"Returns the two-tailed inverse of Student's t-distribution."};
// The sample form: 1, 2 and 6 give 14 / 2 = 7.
const platform::ResourceString sfnVarDescription{"sfnVarDescription", u"Returns the variance of a sample."};
// The population form: 1, 2 and 6 give 14 / 3, about 4.67.
const platform::ResourceString sfnVarpDescription{"sfnVarpDescription",
                                                  u"Returns the variance of a whole population."};
const platform::ResourceString sfnWeibullDescription{"sfnWeibullDescription",
                                                     u"Returns the Weibull distribution."};
const platform::ResourceString sfnChitestDescription{"sfnChitestDescription",
                                                     u"Returns the chi-squared test of independence."};
// The sentence is the one of BINOM.INV, although the names share little. Three fair tosses and
// criterion 0.6 give 2.
const platform::ResourceString sfnCritbinomDescription{
    "sfnCritbinomDescription",
    u"Returns the smallest count whose cumulative binomial probability reaches a criterion."};
// Right-tailed, like F.DIST.RT: with 2 and 2 degrees of freedom, x = 3 gives 0.25.
const platform::ResourceString sfnFdistDescription{"sfnFdistDescription",
                                                   u"Returns the right-tailed F probability distribution."};
// Right-tailed, like F.INV.RT: with 2 and 2 degrees of freedom, 0.25 gives 3.
const platform::ResourceString sfnFinvDescription{
    "sfnFinvDescription", u"Returns the inverse of the right-tailed F probability distribution."};
const platform::ResourceString sfnFtestDescription{"sfnFtestDescription",
                                                   u"Returns the result of an F-test."};
const platform::ResourceString sfnLoginvDescription{
    "sfnLoginvDescription", u"Returns the inverse of the cumulative lognormal distribution."};
// "Cumulative" is said outright because this name has no density form, unlike LOGNORM.DIST.
const platform::ResourceString sfnLognormdistDescription{"sfnLognormdistDescription",
                                                         u"Returns the cumulative lognormal distribution."};
// The text of MODE.SNGL, repeated: 1, 1, 2 and 3 give 1. If no value occurs twice there is no
// mode.
const platform::ResourceString sfnModeDescription{"sfnModeDescription",
                                                  u"Returns the value that occurs most often."};
const platform::ResourceString sfnNegbinomdistDescription{"sfnNegbinomdistDescription",
                                                          u"Returns the negative binomial distribution."};
// The inclusive rank, as for PERCENTRANK.INC: 20 among 10, 20, 30 and 40 gives about 0.333.
const platform::ResourceString sfnPercentrankDescription{
    "sfnPercentrankDescription", u"Returns the rank of a value as a percentage of the set."};
const platform::ResourceString sfnTtestDescription{"sfnTtestDescription",
                                                   u"Returns the probability of Student's t-test."};
const platform::ResourceString sfnZtestDescription{"sfnZtestDescription",
                                                   u"Returns the one-tailed probability of a z-test."};
// The date and time functions begin here. A serial number counts days, so adding 7 to a date moves
// it one week on, and a time of day is a fraction of 1.
const platform::ResourceString sfnDateDescription{
    "sfnDateDescription", u"Returns the serial number of a date given by year, month and day."};
// Text that merely looks like a date cannot be used in date arithmetic until it has become such a
// number.
const platform::ResourceString sfnDatevalueDescription{
    "sfnDatevalueDescription", u"Converts a date written as text into its serial number."};
const platform::ResourceString sfnDayDescription{"sfnDayDescription",
                                                 u"Returns the day of the month of a date."};
// The difference leaves one end out: from the 1st to the 15th of a month are 14 days.
const platform::ResourceString sfnDaysDescription{"sfnDaysDescription",
                                                  u"Returns the number of days between two dates."};
// Each month counts as 30 days, so from 1 February to 1 March are 30 days whatever the real length
// of February.
const platform::ResourceString sfnDays360Description{
    "sfnDays360Description", u"Returns the number of days between two dates on a 360-day year."};
// The day of the month is kept where it exists: one month after 31 January is the last day of
// February. A negative number of months goes back.
const platform::ResourceString sfnEdateDescription{
    "sfnEdateDescription", u"Returns the date a number of months before or after a date."};
// The original day has no influence: 0 months gives the end of the same month, and 1 month from
// any day of January gives the end of February.
const platform::ResourceString sfnEomonthDescription{
    "sfnEomonthDescription", u"Returns the last day of the month a number of months before or after a date."};
// The range stops at 23 because midnight is hour 0. The date part of a value does not matter.
const platform::ResourceString sfnHourDescription{"sfnHourDescription",
                                                  u"Returns the hour of a time, from 0 to 23."};
// ISO weeks begin on Monday, and week 1 is the one with the first Thursday of the year. The first
// days of January can therefore belong to week 52 or 53.
const platform::ResourceString sfnIsoweeknumDescription{"sfnIsoweeknumDescription",
                                                        u"Returns the ISO week number of a date."};
// The result is the minute within the hour and not the minutes since midnight: 6:45 gives 45.
const platform::ResourceString sfnMinuteDescription{"sfnMinuteDescription",
                                                    u"Returns the minute of a time, from 0 to 59."};
const platform::ResourceString sfnMonthDescription{"sfnMonthDescription",
                                                   u"Returns the month of a date, from 1 to 12."};
// Both end days count when they are working days, so Monday to Friday of one week gives 5, where
// DAYS gives 4.
const platform::ResourceString sfnNetworkdaysDescription{
    "sfnNetworkdaysDescription", u"Returns the number of working days between two dates."};
// Places differ in their days of rest. With Friday and Saturday as the weekend, a Sunday is
// counted and a Friday is not.
const platform::ResourceString sfnNetworkdays_IntlDescription{
    "sfnNetworkdays_IntlDescription",
    u"Returns the number of working days between two dates with chosen weekend days."};
// The value holds a whole part for the date and a fraction for the time, and it moves on with each
// recalculation.
const platform::ResourceString sfnNowDescription{"sfnNowDescription", u"Returns the current date and time."};
const platform::ResourceString sfnSecondDescription{"sfnSecondDescription",
                                                    u"Returns the second of a time, from 0 to 59."};
// Noon is 0.5 and 6:30 is 6.5 / 24, about 0.2708, since a whole day is 1.
const platform::ResourceString sfnTimeDescription{
    "sfnTimeDescription", u"Returns the serial number of a time given by hour, minute and second."};
// The time counterpart of DATEVALUE: the text "12:00" gives 0.5.
const platform::ResourceString sfnTimevalueDescription{
    "sfnTimevalueDescription", u"Converts a time written as text into its serial number."};
// A whole number without a time of day. That makes it the right partner for comparisons with plain
// dates, where NOW carries a fraction.
const platform::ResourceString sfnTodayDescription{"sfnTodayDescription", u"Returns the current date."};
// The answer is a number, and which day has number 1 depends on the numbering chosen in the call.
const platform::ResourceString sfnWeekdayDescription{"sfnWeekdayDescription",
                                                     u"Returns the day of the week of a date."};
// Here the week with 1 January is week 1, unlike the ISO rule, so the two functions can differ for
// the same date.
const platform::ResourceString sfnWeeknumDescription{"sfnWeeknumDescription",
                                                     u"Returns the week number of a date within its year."};
// Days of rest are skipped and the start day is not counted: 1 working day after a Friday is the
// following Monday.
const platform::ResourceString sfnWorkdayDescription{
    "sfnWorkdayDescription", u"Returns the date a number of working days before or after a date."};
// The same walk as WORKDAY with another weekend: with Friday and Saturday off, 1 working day after
// a Thursday is Sunday.
const platform::ResourceString sfnWorkday_IntlDescription{
    "sfnWorkday_IntlDescription",
    u"Returns the date a number of working days away, with chosen weekend days."};
const platform::ResourceString sfnYearDescription{"sfnYearDescription", u"Returns the year of a date."};
// The result depends on how days are counted. On a 360-day year, 6 full months give 180 / 360 =
// 0.5.
const platform::ResourceString sfnYearfracDescription{"sfnYearfracDescription",
                                                      u"Returns the fraction of a year between two dates."};
// The financial functions begin here. Two payments of 100 at the ends of the periods and 10
// percent a period grow to 110 + 100 = 210.
const platform::ResourceString sfnFvDescription{
    "sfnFvDescription", u"Returns the future value of an investment with constant payments."};
// Interest is due on what is still owed. For 1000 at 10 percent over 2 periods, the first payment
// holds 100 of interest and the second about 52.38.
const platform::ResourceString sfnIpmtDescription{
    "sfnIpmtDescription", u"Returns the interest part of a payment of an investment."};
// The rate and the payment belong to the same period: with monthly payments the rate has to be
// monthly and the result is in months.
const platform::ResourceString sfnNperDescription{"sfnNperDescription",
                                                  u"Returns the number of periods of an investment."};
// The first flow is already discounted by one period: a single 110 at 10 percent gives 100. A
// payment made at once has to be added outside the function.
const platform::ResourceString sfnNpvDescription{
    "sfnNpvDescription", u"Returns the net present value of a series of cash flows at a discount rate."};
// The payment stays constant while its parts shift: 1000 at 10 percent over 2 periods costs about
// 576.19 each time.
const platform::ResourceString sfnPmtDescription{"sfnPmtDescription",
                                                 u"Returns the periodic payment of a loan."};
// The rest of the payment after interest: of 576.19 in the first period 100 is interest and about
// 476.19 is principal. This and the part of IPMT add up to the payment.
const platform::ResourceString sfnPpmtDescription{
    "sfnPpmtDescription", u"Returns the principal part of a payment of an investment."};
// Later payments are worth less today: 100 after one period and 100 after two, at 10 percent, give
// 90.91 + 82.64, about 173.55.
const platform::ResourceString sfnPvDescription{"sfnPvDescription",
                                                u"Returns the present value of an investment."};
// "Accrued" is the interest earned since it was last counted and not yet paid out. Compare the
// next sentence, where nothing is paid before maturity.
const platform::ResourceString sfnAccrintDescription{
    "sfnAccrintDescription", u"Returns the accrued interest of a security that pays periodic interest."};
// One final letter separates the name from ACCRINT. In the table the shorter name sorts first, as
// a prefix does.
const platform::ResourceString sfnAccrintmDescription{
    "sfnAccrintmDescription", u"Returns the accrued interest of a security that pays interest at maturity."};
// The coefficient depends on the life of the asset and speeds up the depreciation. The mention of
// it is what tells this text from the one for AMORLINC.
const platform::ResourceString sfnAmordegrcDescription{
    "sfnAmordegrcDescription",
    u"Returns the depreciation of an asset for each accounting period with a depreciation coefficient."};
const platform::ResourceString sfnAmorlincDescription{
    "sfnAmorlincDescription", u"Returns the depreciation of an asset for each accounting period."};
// Three functions measure the coupon period around the settlement date: the days before it, the
// days of the whole period and the days after it. This is the part before.
const platform::ResourceString sfnCoupdaybsDescription{
    "sfnCoupdaybsDescription",
    u"Returns the number of days from the start of the coupon period to the settlement date."};
// The whole period, and not the distance between two given dates: the settlement date just picks
// which period is meant.
const platform::ResourceString sfnCoupdaysDescription{
    "sfnCoupdaysDescription", u"Returns the number of days in the coupon period of the settlement date."};
// The part after the settlement date. With actual day counts, 60 days before and 122 after make a
// period of 182.
const platform::ResourceString sfnCoupdaysncDescription{
    "sfnCoupdaysncDescription",
    u"Returns the number of days from the settlement date to the next coupon date."};
// The result is a date, given as a serial number, where COUPDAYSNC gives the distance to that date
// in days.
const platform::ResourceString sfnCoupncdDescription{
    "sfnCoupncdDescription", u"Returns the next coupon date after the settlement date."};
// A period begun but not complete still pays its coupon, so the count is rounded up: 2.3 periods
// to maturity give 3 coupons.
const platform::ResourceString sfnCoupnumDescription{
    "sfnCoupnumDescription", u"Returns the number of coupons payable between settlement and maturity."};
// The date that opens the coupon period, matching the next coupon date that closes it.
const platform::ResourceString sfnCouppcdDescription{
    "sfnCouppcdDescription", u"Returns the last coupon date before the settlement date."};
// The interest parts are added over the periods, both ends included: 1000 at 10 percent over 2
// periods gives 100 + 52.38 = 152.38.
const platform::ResourceString sfnCumipmtDescription{
    "sfnCumipmtDescription", u"Returns the cumulative interest paid between two periods."};
// Over the whole term this comes to the amount borrowed: 476.19 + 523.81 = 1000 in the same
// example.
const platform::ResourceString sfnCumprincDescription{
    "sfnCumprincDescription", u"Returns the cumulative principal paid between two periods."};
// A fixed rate is applied to the value left, so the amounts shrink from period to period, where
// SLN keeps them equal.
const platform::ResourceString sfnDbDescription{
    "sfnDbDescription", u"Returns the depreciation of an asset by the fixed-declining balance method."};
// The rate is twice the straight-line one. A cost of 1000 over 5 periods is reduced by 40 percent
// each time: 400 first, then 40 percent of 600, which is 240.
const platform::ResourceString sfnDdbDescription{
    "sfnDdbDescription", u"Returns the depreciation of an asset by the double-declining balance method."};
// The discount is measured against the redemption value: paying 95 for 100 due in one year gives 5
// percent.
const platform::ResourceString sfnDiscDescription{"sfnDiscDescription",
                                                  u"Returns the discount rate of a security."};
// The digits after the point are a numerator: 1.02 in sixteenths means 1 and 2/16, which is 1.125.
const platform::ResourceString sfnDollardeDescription{
    "sfnDollardeDescription", u"Converts a price written as a fraction into a decimal number."};
// The way back: 1.125 in sixteenths is written 1.02, a notation and not a number to calculate
// with.
const platform::ResourceString sfnDollarfrDescription{
    "sfnDollarfrDescription", u"Converts a decimal price into one written as a fraction."};
// The duration is the average time to the payments, weighted by their present value, and so is at
// most the time to maturity.
const platform::ResourceString sfnDurationDescription{
    "sfnDurationDescription", u"Returns the annual duration of a security with periodic interest."};
// Compounding within the year raises the rate: 12 percent nominal in 12 parts gives 1.01^12 - 1,
// about 12.68 percent.
const platform::ResourceString sfnEffectDescription{"sfnEffectDescription",
                                                    u"Returns the effective annual interest rate."};
// Each rate applies to the result of the one before: 1000 at 10 and then 5 percent gives 1000 *
// 1.1 * 1.05 = 1155.
const platform::ResourceString sfnFvscheduleDescription{
    "sfnFvscheduleDescription", u"Returns the future value of a principal after a series of compound rates."};
// The gain is measured against the amount invested: 950 becoming 1000 in one year gives 50 / 950,
// about 5.26 percent, while the discount rate of the same deal is 5.
const platform::ResourceString sfnIntrateDescription{
    "sfnIntrateDescription", u"Returns the interest rate of a fully invested security."};
// It is the rate at which the present values cancel out: -100 followed by 110 gives 10 percent.
// The flows need at least one negative and one positive amount.
const platform::ResourceString sfnIrrDescription{
    "sfnIrrDescription", u"Returns the internal rate of return of a series of cash flows."};
// With even principal payments the debt falls by the same step, and so does the interest. In IPMT
// the total payment is even instead.
const platform::ResourceString sfnIspmtDescription{
    "sfnIspmtDescription",
    u"Returns the interest paid in a period of an investment with even principal payments."};
// The duration is divided by 1 + yield / payments per year: a duration of 5 with a yield of 10
// percent paid yearly gives 5 / 1.1, about 4.55.
const platform::ResourceString sfnMdurationDescription{"sfnMdurationDescription",
                                                       u"Returns the modified duration of a security."};
// Two rates replace the single one of IRR: money paid in costs the finance rate, and money
// received earns the reinvestment rate.
const platform::ResourceString sfnMirrDescription{
    "sfnMirrDescription",
    u"Returns the internal rate of return with different finance and reinvestment rates."};
// The reverse of EFFECT: 12.68 percent effective with 12 parts a year gives about 12 percent.
const platform::ResourceString sfnNominalDescription{"sfnNominalDescription",
                                                     u"Returns the nominal annual interest rate."};
// "Odd" here means a period of irregular length, shorter or longer than the rest, and has nothing
// to do with odd numbers. A translation has to keep that sense.
const platform::ResourceString sfnOddfpriceDescription{
    "sfnOddfpriceDescription", u"Returns the price of a security with an odd first period."};
// The same irregular first period as above, with the price given and the yield asked for.
const platform::ResourceString sfnOddfyieldDescription{
    "sfnOddfyieldDescription", u"Returns the yield of a security with an odd first period."};
// Here it is the last period that is irregular. One letter in the middle of the name, F or L,
// tells the two pairs apart.
const platform::ResourceString sfnOddlpriceDescription{
    "sfnOddlpriceDescription", u"Returns the price of a security with an odd last period."};
const platform::ResourceString sfnOddlyieldDescription{
    "sfnOddlyieldDescription", u"Returns the yield of a security with an odd last period."};
// At 10 percent a period, 1000 needs 2 periods to reach 1210. The result need not be a whole
// number.
const platform::ResourceString sfnPdurationDescription{
    "sfnPdurationDescription", u"Returns the number of periods an investment needs to reach a value."};
// The security pays interest along the way. Price and yield move in opposite directions, and YIELD
// undoes this function.
const platform::ResourceString sfnPriceDescription{
    "sfnPriceDescription", u"Returns the price of a security that pays periodic interest."};
// No interest is paid, and the gain lies in the lower price: 100 due in half a year at a discount
// of 5 percent costs 97.50.
const platform::ResourceString sfnPricediscDescription{"sfnPricediscDescription",
                                                       u"Returns the price of a discounted security."};
// The interest comes in one sum at the end, which separates this from PRICE and from the
// discounted kind.
const platform::ResourceString sfnPricematDescription{
    "sfnPricematDescription", u"Returns the price of a security that pays interest at maturity."};
// The rate is for one period: with monthly payments it has to be multiplied by 12 for a nominal
// yearly rate.
const platform::ResourceString sfnRateDescription{"sfnRateDescription",
                                                  u"Returns the interest rate per period of an annuity."};
// The discount is taken from the amount received: 1000 invested for a year at 5 percent returns
// 1000 / 0.95, about 1052.63, and not 1050.
const platform::ResourceString sfnReceivedDescription{
    "sfnReceivedDescription", u"Returns the amount received at maturity of a fully invested security."};
// The constant rate that leads from one value to the other: 1000 growing to 1210 in 2 periods
// gives 10 percent. PDURATION solves the same relation for the periods.
const platform::ResourceString sfnRriDescription{
    "sfnRriDescription", u"Returns the equivalent interest rate for the growth of an investment."};
// The loss in value is spread evenly: a cost of 1000, a rest of 100 and 5 periods give 900 / 5 =
// 180 each.
const platform::ResourceString sfnSlnDescription{
    "sfnSlnDescription", u"Returns the straight-line depreciation of an asset for one period."};
// The share falls with the years left. For 4 years the digits add up to 10, so a loss of 900 is
// split into 360, 270, 180 and 90.
const platform::ResourceString sfnSydDescription{
    "sfnSydDescription", u"Returns the sum-of-years' digits depreciation of an asset for a period."};
// The yield is restated on a 365-day year to compare with bonds. 90 days at a discount of 5
// percent give 365 * 0.05 / (360 - 4.5), about 5.13 percent.
const platform::ResourceString sfnTbilleqDescription{
    "sfnTbilleqDescription", u"Returns the bond-equivalent yield of a treasury bill."};
// The price is for 100 of face value: 90 days at a discount of 5 percent give 100 * (1 - 0.05 * 90
// / 360) = 98.75.
const platform::ResourceString sfnTbillpriceDescription{"sfnTbillpriceDescription",
                                                        u"Returns the price of a treasury bill."};
const platform::ResourceString sfnTbillyieldDescription{"sfnTbillyieldDescription",
                                                        u"Returns the yield of a treasury bill."};
// "Any period" includes part of a period and a span of several, which DB and DDB do not offer.
const platform::ResourceString sfnVdbDescription{
    "sfnVdbDescription",
    u"Returns the depreciation of an asset for any period by a declining balance method."};
// Each flow carries its own date, so the distances between flows may differ. IRR takes even
// periods for granted.
const platform::ResourceString sfnXirrDescription{
    "sfnXirrDescription", u"Returns the internal rate of return of cash flows at irregular dates."};
// The first flow is the starting point and is not discounted, unlike in NPV, where the first one
// is already a period away.
const platform::ResourceString sfnXnpvDescription{
    "sfnXnpvDescription", u"Returns the net present value of cash flows at irregular dates."};
const platform::ResourceString sfnYieldDescription{
    "sfnYieldDescription", u"Returns the yield of a security that pays periodic interest."};
// The return comes from the discount alone: 97.50 growing to 100 in half a year gives 2.5 / 97.5 *
// 2, about 5.13 percent.
const platform::ResourceString sfnYielddiscDescription{"sfnYielddiscDescription",
                                                       u"Returns the annual yield of a discounted security."};
const platform::ResourceString sfnYieldmatDescription{
    "sfnYieldmatDescription", u"Returns the annual yield of a security that pays interest at maturity."};
// The information functions begin here. A cell whose formula returns empty text looks blank but
// holds something, so it is not an empty cell.
const platform::ResourceString sfnIsblankDescription{"sfnIsblankDescription",
                                                     u"Tells whether a value refers to an empty cell."};
// The exception matters: for #DIV/0! the answer is TRUE, for #N/A it is FALSE. #N/A often means
// "not found" and is handled apart.
const platform::ResourceString sfnIserrDescription{"sfnIserrDescription",
                                                   u"Tells whether a value is an error other than #N/A."};
// #N/A is included here, so this is TRUE wherever ISERR or ISNA is TRUE.
const platform::ResourceString sfnIserrorDescription{"sfnIserrorDescription",
                                                     u"Tells whether a value is any error."};
// 0 counts as even, and a fraction is cut off before the test: 2.5 is tested as 2.
const platform::ResourceString sfnIsevenDescription{"sfnIsevenDescription",
                                                    u"Tells whether a number is even."};
const platform::ResourceString sfnIslogicalDescription{"sfnIslogicalDescription",
                                                       u"Tells whether a value is a logical value."};
// TRUE for one error value alone. For a failed lookup this is the test that does not hide other
// mistakes.
const platform::ResourceString sfnIsnaDescription{"sfnIsnaDescription",
                                                  u"Tells whether a value is the #N/A error."};
// Not simply a test for numbers: an empty cell is not text either and gives TRUE.
const platform::ResourceString sfnIsnontextDescription{"sfnIsnontextDescription",
                                                       u"Tells whether a value is not text."};
// Digits stored as text are text, so "12" gives FALSE until it is converted, for example by VALUE.
const platform::ResourceString sfnIsnumberDescription{"sfnIsnumberDescription",
                                                      u"Tells whether a value is a number."};
// The fraction is cut off first, as for ISEVEN: 3.7 is tested as 3.
const platform::ResourceString sfnIsoddDescription{"sfnIsoddDescription", u"Tells whether a number is odd."};
const platform::ResourceString sfnIsrefDescription{"sfnIsrefDescription",
                                                   u"Tells whether a value is a reference."};
// Digits kept as text give TRUE, the opposite of what ISNUMBER says of them.
const platform::ResourceString sfnIstextDescription{"sfnIstextDescription",
                                                    u"Tells whether a value is text."};
const platform::ResourceString sfnNDescription{"sfnNDescription", u"Converts a value into a number."};
const platform::ResourceString sfnNaDescription{"sfnNaDescription", u"Returns the #N/A error."};
const platform::ResourceString sfnCellDescription{
    "sfnCellDescription", u"Returns information about the formatting, location or contents of a cell."};
// The number makes errors easy to branch on: #DIV/0! is 2 and #N/A is 7. A value without an error
// has no such number.
const platform::ResourceString sfnError_TypeDescription{"sfnError_TypeDescription",
                                                        u"Returns the number of an error value."};
const platform::ResourceString sfnInfoDescription{"sfnInfoDescription",
                                                  u"Returns information about the working environment."};
// The question is how the cell is filled and not what it shows: 5 typed in gives FALSE, and =2+3
// gives TRUE.
const platform::ResourceString sfnIsformulaDescription{"sfnIsformulaDescription",
                                                       u"Tells whether a cell holds a formula."};
const platform::ResourceString sfnSheetDescription{"sfnSheetDescription", u"Returns the number of a sheet."};
const platform::ResourceString sfnSheetsDescription{"sfnSheetsDescription",
                                                    u"Returns the number of sheets of a reference."};
// The types are told by number: 1 for a number, 2 for text and 4 for a logical value.
const platform::ResourceString sfnTypeDescription{"sfnTypeDescription",
                                                  u"Returns a number that tells the type of a value."};
// One FALSE among the arguments is enough for FALSE.
const platform::ResourceString sfnAndDescription{"sfnAndDescription",
                                                 u"Returns TRUE when every argument is TRUE."};
// TRUE and FALSE are functions too, so they need entries like any other name, and their keys are
// plain text in the table.
const platform::ResourceString sfnFalseDescription{"sfnFalseDescription",
                                                   u"Returns the logical value FALSE."};
// Just one of the two values is the result. The condition may be a number, where 0 stands for
// FALSE.
const platform::ResourceString sfnIfDescription{
    "sfnIfDescription", u"Returns one value when a condition is TRUE and another when it is FALSE."};
// Any error is replaced, #N/A included. That is convenient but also covers up mistakes in the
// expression.
const platform::ResourceString sfnIferrorDescription{
    "sfnIferrorDescription", u"Returns a value given for an error, else the value of the expression."};
// Errors other than #N/A come through as they are: a failed lookup is replaced, a division by zero
// is still shown.
const platform::ResourceString sfnIfnaDescription{
    "sfnIfnaDescription", u"Returns a value given for #N/A, else the value of the expression."};
const platform::ResourceString sfnNotDescription{"sfnNotDescription", u"Reverses a logical value."};
// One TRUE is enough, and several do no harm. Compare XOR, where the count matters.
const platform::ResourceString sfnOrDescription{"sfnOrDescription",
                                                u"Returns TRUE when any argument is TRUE."};
const platform::ResourceString sfnTrueDescription{"sfnTrueDescription", u"Returns the logical value TRUE."};
// The rule for more than two arguments is the reason for the wording: one or three TRUE values
// give TRUE, two give FALSE.
const platform::ResourceString sfnXorDescription{
    "sfnXorDescription", u"Returns TRUE when an odd number of the arguments are TRUE."};
// The result is text and not a reference: row 2 and column 3 give "$C$2". INDIRECT turns such text
// into a reference.
const platform::ResourceString sfnAddressDescription{
    "sfnAddressDescription", u"Returns the text of a cell reference for a row and column number."};
// An area is a connected block of cells, so a reference made of two separate ranges has 2.
const platform::ResourceString sfnAreasDescription{"sfnAreasDescription",
                                                   u"Returns the number of areas of a reference."};
// Counting starts at 1: index 2 with "a", "b" and "c" gives "b". An index beyond the list has no
// value.
const platform::ResourceString sfnChooseDescription{
    "sfnChooseDescription", u"Returns the value of a list chosen by an index number."};
// Columns are numbered from 1, so a reference to column C gives 3.
const platform::ResourceString sfnColumnDescription{"sfnColumnDescription",
                                                    u"Returns the column number of a reference."};
// B3:D7 gives 3 here and 5 for ROWS. The singular COLUMN would give 2, the number of column B.
const platform::ResourceString sfnColumnsDescription{
    "sfnColumnsDescription", u"Returns the number of columns of a reference or array."};
// The formula is shown and not its result, so a cell with =2+3 gives that text and not 5.
const platform::ResourceString sfnFormulatextDescription{"sfnFormulatextDescription",
                                                         u"Returns the formula of a cell as text."};
// "Same column" is the difference from VLOOKUP, where the search runs down a column and the result
// comes from the same row.
const platform::ResourceString sfnHlookupDescription{
    "sfnHlookupDescription",
    u"Looks a value up in the first row of a table and returns a value of the same column."};
// The two rows or columns are given separately and are matched by position, so they have to be of
// the same length.
const platform::ResourceString sfnLookupDescription{
    "sfnLookupDescription",
    u"Looks a value up in a row or column and returns the value at the same position of another."};
// "Or reference" matters because the result can take part in a range. Positions count from the
// corner of the range: row 2, column 1 of B3:D7 is B4.
const platform::ResourceString sfnIndexDescription{
    "sfnIndexDescription", u"Returns the value or reference at a row and column of a range or array."};
// The text is read as a cell address when the formula is calculated. Since it is just text, it
// does not follow when cells are moved.
const platform::ResourceString sfnIndirectDescription{"sfnIndirectDescription",
                                                      u"Returns the reference given by a text."};
// The position is relative to the searched range: a match in B5 within B3:B7 gives 3 and not 5.
// INDEX takes such a position.
const platform::ResourceString sfnMatchDescription{"sfnMatchDescription",
                                                   u"Returns the position of a value in a row or column."};
// No cell is moved; a different reference is returned. From A1, 2 rows and 1 column lead to B3.
const platform::ResourceString sfnOffsetDescription{
    "sfnOffsetDescription",
    u"Returns a reference moved by rows and columns from another, with a given size."};
// The singular form gives a position: B3 has row number 3. The next sentence gives a count
// instead.
const platform::ResourceString sfnRowDescription{"sfnRowDescription",
                                                 u"Returns the row number of a reference."};
const platform::ResourceString sfnRowsDescription{"sfnRowsDescription",
                                                  u"Returns the number of rows of a reference or array."};
// Item (row 1, column 3) moves to (row 3, column 1), so 2 rows by 3 columns become 3 by 2.
const platform::ResourceString sfnTransposeDescription{
    "sfnTransposeDescription", u"Returns an array with its rows and columns exchanged."};
// The search covers the first column alone, so the value wanted has to stand to the right of it.
const platform::ResourceString sfnVlookupDescription{
    "sfnVlookupDescription",
    u"Looks a value up in the first column of a table and returns a value of the same row."};
const platform::ResourceString sfnGetpivotdataDescription{"sfnGetpivotdataDescription",
                                                          u"Returns data kept in a pivot table."};
const platform::ResourceString sfnHyperlinkDescription{"sfnHyperlinkDescription",
                                                       u"Makes a link that opens a document or a place."};
// The data comes from outside the sheet and can change without any cell being edited.
const platform::ResourceString sfnRtdDescription{"sfnRtdDescription",
                                                 u"Returns real-time data from a program that supplies it."};
// 65 gives "A". CODE goes the other way.
const platform::ResourceString sfnCharDescription{"sfnCharDescription",
                                                  u"Returns the character of a code number."};
// Characters such as line breaks, often brought in with imported text, are the target. Ordinary
// blanks stay, and TRIM deals with those.
const platform::ResourceString sfnCleanDescription{
    "sfnCleanDescription", u"Removes the characters that cannot be printed from a text."};
// Just the first character counts: "A" and "Apple" both give 65.
const platform::ResourceString sfnCodeDescription{
    "sfnCodeDescription", u"Returns the code number of the first character of a text."};
// No separator is put between the parts, so a blank has to be given as a part of its own.
const platform::ResourceString sfnConcatenateDescription{"sfnConcatenateDescription",
                                                         u"Joins several texts into one."};
// The result is text in a form for reading, rounded to the decimals asked for.
const platform::ResourceString sfnDollarDescription{"sfnDollarDescription",
                                                    u"Converts a number into text in the currency format."};
// "Total" and "total" differ here, while a plain comparison with = in a worksheet treats them as
// equal.
const platform::ResourceString sfnExactDescription{
    "sfnExactDescription", u"Tells whether two texts are exactly the same, letter case included."};
// Positions start at 1: "n" in "orange" gives 4. "N" is not found there, because letter case
// counts.
const platform::ResourceString sfnFindDescription{
    "sfnFindDescription", u"Returns the position of a text within another, letter case counting."};
// The result is text with the rounding already done: 3.14159 with 2 decimals gives "3.14", and the
// other digits are lost.
const platform::ResourceString sfnFixedDescription{
    "sfnFixedDescription", u"Converts a number into text with a fixed number of decimals."};
// With 3 characters "orange" gives "ora". A count beyond the length gives the whole text.
const platform::ResourceString sfnLeftDescription{"sfnLeftDescription",
                                                  u"Returns the first characters of a text."};
// Blanks count as characters, at the ends too, which makes this useful for finding them.
const platform::ResourceString sfnLenDescription{"sfnLenDescription",
                                                 u"Returns the number of characters of a text."};
const platform::ResourceString sfnLowerDescription{"sfnLowerDescription",
                                                   u"Converts a text into lower case."};
// Positions start at 1: three characters of "orange" from position 2 are "ran".
const platform::ResourceString sfnMidDescription{"sfnMidDescription",
                                                 u"Returns characters from the middle of a text."};
// The other letters of each word become small, so "total COST" gives "Total Cost".
const platform::ResourceString sfnProperDescription{"sfnProperDescription",
                                                    u"Capitalises the first letter of each word of a text."};
// The part is given by position and length and not by content: "orange" from position 1 for 2
// characters, replaced by "ch", gives "change" without its first letters being looked at.
const platform::ResourceString sfnReplaceDescription{"sfnReplaceDescription",
                                                     u"Replaces part of a text with another text."};
const platform::ResourceString sfnReptDescription{"sfnReptDescription", u"Repeats a text a number of times."};
// With 3 characters "orange" gives "nge", in the order of the text and not reversed.
const platform::ResourceString sfnRightDescription{"sfnRightDescription",
                                                   u"Returns the last characters of a text."};
// Both additions set this apart from FIND: "N" is found in "orange" at 4, and a question mark
// stands for any one character.
const platform::ResourceString sfnSearchDescription{
    "sfnSearchDescription",
    u"Returns the position of a text within another, letter case ignored and wildcards allowed."};
// The part is given by its content, unlike REPLACE: "a-b-c" with "-" replaced by "+" gives
// "a+b+c", and a single occurrence can be picked out.
const platform::ResourceString sfnSubstituteDescription{
    "sfnSubstituteDescription", u"Puts a new text in place of occurrences of an old one."};
const platform::ResourceString sfnTDescription{
    "sfnTDescription", u"Returns the text of a value, or empty text for other values."};
// The format decides the look: 0.5 with "0%" gives "50%". The result is text.
const platform::ResourceString sfnTextDescription{"sfnTextDescription",
                                                  u"Converts a number into text with a number format."};
// "Extra" leaves one blank between words: two blanks in "a  b" become one, and those at both ends
// go.
const platform::ResourceString sfnTrimDescription{"sfnTrimDescription", u"Removes extra blanks from a text."};
const platform::ResourceString sfnUpperDescription{"sfnUpperDescription",
                                                   u"Converts a text into upper case."};
// The reverse of TEXT for plain numbers: the text "12" becomes 12 and can be added up.
const platform::ResourceString sfnValueDescription{
    "sfnValueDescription", u"Converts a text that stands for a number into the number."};
// Full-width and half-width are two forms of the same character, as used in East Asian text. DBCS
// describes the opposite direction, and the two sentences must not be exchanged.
const platform::ResourceString sfnAscDescription{
    "sfnAscDescription", u"Converts full-width characters of a text into half-width ones."};
const platform::ResourceString sfnBahttextDescription{
    "sfnBahttextDescription", u"Converts a number into Thai text with the baht currency."};
// The opposite direction of ASC: each half-width character that has a full-width form takes that
// form.
const platform::ResourceString sfnDbcsDescription{
    "sfnDbcsDescription", u"Converts half-width characters of a text into full-width ones."};
// The functions with a final B in the name measure in bytes. A position therefore differs from the
// one FIND gives once a two-byte character stands before the match.
const platform::ResourceString sfnFindbDescription{
    "sfnFindbDescription", u"Returns the position of a text within another, counted in bytes."};
// With two-byte characters a count of 4 covers 2 of them, where LEFT would give 4.
const platform::ResourceString sfnLeftbDescription{
    "sfnLeftbDescription", u"Returns the first characters of a text, counted in bytes."};
// For text of one-byte characters this equals LEN; a two-byte character adds 2.
const platform::ResourceString sfnLenbDescription{"sfnLenbDescription",
                                                  u"Returns the number of bytes of a text."};
// Both the start and the length are in bytes, so both have to be worked out with the B functions
// and not with FIND or LEN.
const platform::ResourceString sfnMidbDescription{
    "sfnMidbDescription", u"Returns characters from the middle of a text, counted in bytes."};
// The separators are named in the call, so "1.234,5" can be read as 1234.5 whatever the local
// settings. VALUE follows those settings.
const platform::ResourceString sfnNumbervalueDescription{
    "sfnNumbervalueDescription", u"Converts a text into a number with given separators."};
const platform::ResourceString sfnPhoneticDescription{"sfnPhoneticDescription",
                                                      u"Returns the phonetic characters of a text."};
// The start and the length of the part are in bytes; the new text is put in as a whole.
const platform::ResourceString sfnReplacebDescription{
    "sfnReplacebDescription", u"Replaces part of a text, counted in bytes, with another text."};
const platform::ResourceString sfnRightbDescription{
    "sfnRightbDescription", u"Returns the last characters of a text, counted in bytes."};
// The case rule of SEARCH is joined with the byte count of FINDB, and the sentence has to name
// both to set it apart from either.
const platform::ResourceString sfnSearchbDescription{
    "sfnSearchbDescription",
    u"Returns the position of a text within another, counted in bytes and letter case ignored."};
// Numbers beyond the range of CHAR are allowed: 8364 gives the euro sign.
const platform::ResourceString sfnUnicharDescription{"sfnUnicharDescription",
                                                     u"Returns the Unicode character of a number."};
// The reverse of UNICHAR: the euro sign gives 8364, and further characters of the text have no
// influence.
const platform::ResourceString sfnUnicodeDescription{"sfnUnicodeDescription",
                                                     u"Returns the number of the first character of a text."};

// Ties a function name to its resource by address. Nothing is owned or copied, so entries are
// cheap, and the table can be filled from address constants without reading the resources
// themselves.
struct TDescription {
  // The name as written in a formula, in capitals and with its dots, unlike the underscored
  // identifier. It is the sort key of the table, so changing a name can mean moving its entry.
  const char16_t* Name;
  // Points to one of the strings above, which live as long as the program. Holding the resource
  // rather than its English text leaves the choice of language to whoever reads it.
  const platform::ResourceString* Text;
};

// In name order (code units), so that a description is found by halving.
const TDescription kDescriptions[] = {
    {u"ABS", &sfnAbsDescription},
    {u"ACCRINT", &sfnAccrintDescription},
    {u"ACCRINTM", &sfnAccrintmDescription},
    {u"ACOS", &sfnAcosDescription},
    {u"ACOSH", &sfnAcoshDescription},
    {u"ACOT", &sfnAcotDescription},
    {u"ACOTH", &sfnAcothDescription},
    {u"ADDRESS", &sfnAddressDescription},
    {u"AGGREGATE", &sfnAggregateDescription},
    {u"AMORDEGRC", &sfnAmordegrcDescription},
    {u"AMORLINC", &sfnAmorlincDescription},
    {u"AND", &sfnAndDescription},
    {u"ARABIC", &sfnArabicDescription},
    {u"AREAS", &sfnAreasDescription},
    {u"ASC", &sfnAscDescription},
    {u"ASIN", &sfnAsinDescription},
    {u"ASINH", &sfnAsinhDescription},
    {u"ATAN", &sfnAtanDescription},
    {u"ATAN2", &sfnAtan2Description},
    {u"ATANH", &sfnAtanhDescription},
    {u"AVEDEV", &sfnAvedevDescription},
    {u"AVERAGE", &sfnAverageDescription},
    {u"AVERAGEA", &sfnAverageaDescription},
    {u"AVERAGEIF", &sfnAverageifDescription},
    {u"AVERAGEIFS", &sfnAverageifsDescription},
    {u"BAHTTEXT", &sfnBahttextDescription},
    {u"BASE", &sfnBaseDescription},
    {u"BETA.DIST", &sfnBeta_DistDescription},
    {u"BETA.INV", &sfnBeta_InvDescription},
    {u"BETADIST", &sfnBetadistDescription},
    {u"BETAINV", &sfnBetainvDescription},
    {u"BINOM.DIST", &sfnBinom_DistDescription},
    {u"BINOM.DIST.RANGE", &sfnBinom_Dist_RangeDescription},
    {u"BINOM.INV", &sfnBinom_InvDescription},
    {u"BINOMDIST", &sfnBinomdistDescription},
    {u"CEILING", &sfnCeilingDescription},
    {u"CEILING.MATH", &sfnCeiling_MathDescription},
    {u"CEILING.PRECISE", &sfnCeiling_PreciseDescription},
    {u"CELL", &sfnCellDescription},
    {u"CHAR", &sfnCharDescription},
    {u"CHIDIST", &sfnChidistDescription},
    {u"CHIINV", &sfnChiinvDescription},
    {u"CHISQ.DIST", &sfnChisq_DistDescription},
    {u"CHISQ.DIST.RT", &sfnChisq_Dist_RtDescription},
    {u"CHISQ.INV", &sfnChisq_InvDescription},
    {u"CHISQ.INV.RT", &sfnChisq_Inv_RtDescription},
    {u"CHISQ.TEST", &sfnChisq_TestDescription},
    {u"CHITEST", &sfnChitestDescription},
    {u"CHOOSE", &sfnChooseDescription},
    {u"CLEAN", &sfnCleanDescription},
    {u"CODE", &sfnCodeDescription},
    {u"COLUMN", &sfnColumnDescription},
    {u"COLUMNS", &sfnColumnsDescription},
    {u"COMBIN", &sfnCombinDescription},
    {u"COMBINA", &sfnCombinaDescription},
    {u"CONCATENATE", &sfnConcatenateDescription},
    {u"CONFIDENCE.NORM", &sfnConfidence_NormDescription},
    {u"CONFIDENCE.T", &sfnConfidence_TDescription},
    {u"CORREL", &sfnCorrelDescription},
    {u"COS", &sfnCosDescription},
    {u"COSH", &sfnCoshDescription},
    {u"COT", &sfnCotDescription},
    {u"COTH", &sfnCothDescription},
    {u"COUNT", &sfnCountDescription},
    {u"COUNTA", &sfnCountaDescription},
    {u"COUNTBLANK", &sfnCountblankDescription},
    {u"COUNTIF", &sfnCountifDescription},
    {u"COUNTIFS", &sfnCountifsDescription},
    {u"COUPDAYBS", &sfnCoupdaybsDescription},
    {u"COUPDAYS", &sfnCoupdaysDescription},
    {u"COUPDAYSNC", &sfnCoupdaysncDescription},
    {u"COUPNCD", &sfnCoupncdDescription},
    {u"COUPNUM", &sfnCoupnumDescription},
    {u"COUPPCD", &sfnCouppcdDescription},
    {u"COVAR", &sfnCovarDescription},
    {u"COVARIANCE.P", &sfnCovariance_PDescription},
    {u"COVARIANCE.S", &sfnCovariance_SDescription},
    {u"CRITBINOM", &sfnCritbinomDescription},
    {u"CSC", &sfnCscDescription},
    {u"CSCH", &sfnCschDescription},
    {u"CUMIPMT", &sfnCumipmtDescription},
    {u"CUMPRINC", &sfnCumprincDescription},
    {u"DATE", &sfnDateDescription},
    {u"DATEVALUE", &sfnDatevalueDescription},
    {u"DAY", &sfnDayDescription},
    {u"DAYS", &sfnDaysDescription},
    {u"DAYS360", &sfnDays360Description},
    {u"DB", &sfnDbDescription},
    {u"DBCS", &sfnDbcsDescription},
    {u"DDB", &sfnDdbDescription},
    {u"DECIMAL", &sfnDecimalDescription},
    {u"DEGREES", &sfnDegreesDescription},
    {u"DEVSQ", &sfnDevsqDescription},
    {u"DISC", &sfnDiscDescription},
    {u"DOLLAR", &sfnDollarDescription},
    {u"DOLLARDE", &sfnDollardeDescription},
    {u"DOLLARFR", &sfnDollarfrDescription},
    {u"DURATION", &sfnDurationDescription},
    {u"EDATE", &sfnEdateDescription},
    {u"EFFECT", &sfnEffectDescription},
    {u"EOMONTH", &sfnEomonthDescription},
    {u"ERROR.TYPE", &sfnError_TypeDescription},
    {u"EVEN", &sfnEvenDescription},
    {u"EXACT", &sfnExactDescription},
    {u"EXP", &sfnExpDescription},
    {u"EXPON.DIST", &sfnExpon_DistDescription},
    {u"EXPONDIST", &sfnExpondistDescription},
    {u"F.DIST", &sfnF_DistDescription},
    {u"F.DIST.RT", &sfnF_Dist_RtDescription},
    {u"F.INV", &sfnF_InvDescription},
    {u"F.INV.RT", &sfnF_Inv_RtDescription},
    {u"F.TEST", &sfnF_TestDescription},
    {u"FACT", &sfnFactDescription},
    {u"FACTDOUBLE", &sfnFactdoubleDescription},
    {u"FALSE", &sfnFalseDescription},
    {u"FDIST", &sfnFdistDescription},
    {u"FIND", &sfnFindDescription},
    {u"FINDB", &sfnFindbDescription},
    {u"FINV", &sfnFinvDescription},
    {u"FISHER", &sfnFisherDescription},
    {u"FISHERINV", &sfnFisherinvDescription},
    {u"FIXED", &sfnFixedDescription},
    {u"FLOOR", &sfnFloorDescription},
    {u"FLOOR.MATH", &sfnFloor_MathDescription},
    {u"FLOOR.PRECISE", &sfnFloor_PreciseDescription},
    {u"FORECAST", &sfnForecastDescription},
    {u"FORMULATEXT", &sfnFormulatextDescription},
    {u"FREQUENCY", &sfnFrequencyDescription},
    {u"FTEST", &sfnFtestDescription},
    {u"FV", &sfnFvDescription},
    {u"FVSCHEDULE", &sfnFvscheduleDescription},
    {u"GAMMA", &sfnGammaDescription},
    {u"GAMMA.DIST", &sfnGamma_DistDescription},
    {u"GAMMA.INV", &sfnGamma_InvDescription},
    {u"GAMMADIST", &sfnGammadistDescription},
    {u"GAMMAINV", &sfnGammainvDescription},
    {u"GAMMALN", &sfnGammalnDescription},
    {u"GAMMALN.PRECISE", &sfnGammaln_PreciseDescription},
    {u"GAUSS", &sfnGaussDescription},
    {u"GCD", &sfnGcdDescription},
    {u"GEOMEAN", &sfnGeomeanDescription},
    {u"GETPIVOTDATA", &sfnGetpivotdataDescription},
    {u"GROWTH", &sfnGrowthDescription},
    {u"HARMEAN", &sfnHarmeanDescription},
    {u"HLOOKUP", &sfnHlookupDescription},
    {u"HOUR", &sfnHourDescription},
    {u"HYPERLINK", &sfnHyperlinkDescription},
    {u"HYPGEOM.DIST", &sfnHypgeom_DistDescription},
    {u"HYPGEOMDIST", &sfnHypgeomdistDescription},
    {u"IF", &sfnIfDescription},
    {u"IFERROR", &sfnIferrorDescription},
    {u"IFNA", &sfnIfnaDescription},
    {u"INDEX", &sfnIndexDescription},
    {u"INDIRECT", &sfnIndirectDescription},
    {u"INFO", &sfnInfoDescription},
    {u"INT", &sfnIntDescription},
    {u"INTERCEPT", &sfnInterceptDescription},
    {u"INTRATE", &sfnIntrateDescription},
    {u"IPMT", &sfnIpmtDescription},
    {u"IRR", &sfnIrrDescription},
    {u"ISBLANK", &sfnIsblankDescription},
    {u"ISERR", &sfnIserrDescription},
    {u"ISERROR", &sfnIserrorDescription},
    {u"ISEVEN", &sfnIsevenDescription},
    {u"ISFORMULA", &sfnIsformulaDescription},
    {u"ISLOGICAL", &sfnIslogicalDescription},
    {u"ISNA", &sfnIsnaDescription},
    {u"ISNONTEXT", &sfnIsnontextDescription},
    {u"ISNUMBER", &sfnIsnumberDescription},
    {u"ISO.CEILING", &sfnIso_CeilingDescription},
    {u"ISODD", &sfnIsoddDescription},
    {u"ISOWEEKNUM", &sfnIsoweeknumDescription},
    {u"ISPMT", &sfnIspmtDescription},
    {u"ISREF", &sfnIsrefDescription},
    {u"ISTEXT", &sfnIstextDescription},
    {u"KURT", &sfnKurtDescription},
    {u"LARGE", &sfnLargeDescription},
    {u"LCM", &sfnLcmDescription},
    {u"LEFT", &sfnLeftDescription},
    {u"LEFTB", &sfnLeftbDescription},
    {u"LEN", &sfnLenDescription},
    {u"LENB", &sfnLenbDescription},
    {u"LINEST", &sfnLinestDescription},
    {u"LN", &sfnLnDescription},
    {u"LOG", &sfnLogDescription},
    {u"LOG10", &sfnLog10Description},
    {u"LOGEST", &sfnLogestDescription},
    {u"LOGINV", &sfnLoginvDescription},
    {u"LOGNORM.DIST", &sfnLognorm_DistDescription},
    {u"LOGNORM.INV", &sfnLognorm_InvDescription},
    {u"LOGNORMDIST", &sfnLognormdistDescription},
    {u"LOOKUP", &sfnLookupDescription},
    {u"LOWER", &sfnLowerDescription},
    {u"MATCH", &sfnMatchDescription},
    {u"MAX", &sfnMaxDescription},
    {u"MAXA", &sfnMaxaDescription},
    {u"MDETERM", &sfnMdetermDescription},
    {u"MDURATION", &sfnMdurationDescription},
    {u"MEDIAN", &sfnMedianDescription},
    {u"MID", &sfnMidDescription},
    {u"MIDB", &sfnMidbDescription},
    {u"MIN", &sfnMinDescription},
    {u"MINA", &sfnMinaDescription},
    {u"MINUTE", &sfnMinuteDescription},
    {u"MINVERSE", &sfnMinverseDescription},
    {u"MIRR", &sfnMirrDescription},
    {u"MMULT", &sfnMmultDescription},
    {u"MOD", &sfnModDescription},
    {u"MODE", &sfnModeDescription},
    {u"MODE.MULT", &sfnMode_MultDescription},
    {u"MODE.SNGL", &sfnMode_SnglDescription},
    {u"MONTH", &sfnMonthDescription},
    {u"MROUND", &sfnMroundDescription},
    {u"MULTINOMIAL", &sfnMultinomialDescription},
    {u"MUNIT", &sfnMunitDescription},
    {u"N", &sfnNDescription},
    {u"NA", &sfnNaDescription},
    {u"NEGBINOM.DIST", &sfnNegbinom_DistDescription},
    {u"NEGBINOMDIST", &sfnNegbinomdistDescription},
    {u"NETWORKDAYS", &sfnNetworkdaysDescription},
    {u"NETWORKDAYS.INTL", &sfnNetworkdays_IntlDescription},
    {u"NOMINAL", &sfnNominalDescription},
    {u"NORM.DIST", &sfnNorm_DistDescription},
    {u"NORM.INV", &sfnNorm_InvDescription},
    {u"NORM.S.DIST", &sfnNorm_S_DistDescription},
    {u"NORM.S.INV", &sfnNorm_S_InvDescription},
    {u"NORMDIST", &sfnNormdistDescription},
    {u"NORMINV", &sfnNorminvDescription},
    {u"NORMSDIST", &sfnNormsdistDescription},
    {u"NORMSINV", &sfnNormsinvDescription},
    {u"NOT", &sfnNotDescription},
    {u"NOW", &sfnNowDescription},
    {u"NPER", &sfnNperDescription},
    {u"NPV", &sfnNpvDescription},
    {u"NUMBERVALUE", &sfnNumbervalueDescription},
    {u"ODD", &sfnOddDescription},
    {u"ODDFPRICE", &sfnOddfpriceDescription},
    {u"ODDFYIELD", &sfnOddfyieldDescription},
    {u"ODDLPRICE", &sfnOddlpriceDescription},
    {u"ODDLYIELD", &sfnOddlyieldDescription},
    {u"OFFSET", &sfnOffsetDescription},
    {u"OR", &sfnOrDescription},
    {u"PDURATION", &sfnPdurationDescription},
    {u"PEARSON", &sfnPearsonDescription},
    {u"PERCENTILE", &sfnPercentileDescription},
    {u"PERCENTILE.EXC", &sfnPercentile_ExcDescription},
    {u"PERCENTILE.INC", &sfnPercentile_IncDescription},
    {u"PERCENTRANK", &sfnPercentrankDescription},
    {u"PERCENTRANK.EXC", &sfnPercentrank_ExcDescription},
    {u"PERCENTRANK.INC", &sfnPercentrank_IncDescription},
    {u"PERMUT", &sfnPermutDescription},
    {u"PERMUTATIONA", &sfnPermutationaDescription},
    {u"PHI", &sfnPhiDescription},
    {u"PHONETIC", &sfnPhoneticDescription},
    {u"PI", &sfnPiDescription},
    {u"PMT", &sfnPmtDescription},
    {u"POISSON", &sfnPoissonDescription},
    {u"POISSON.DIST", &sfnPoisson_DistDescription},
    {u"POWER", &sfnPowerDescription},
    {u"PPMT", &sfnPpmtDescription},
    {u"PRICE", &sfnPriceDescription},
    {u"PRICEDISC", &sfnPricediscDescription},
    {u"PRICEMAT", &sfnPricematDescription},
    {u"PROB", &sfnProbDescription},
    {u"PRODUCT", &sfnProductDescription},
    {u"PROPER", &sfnProperDescription},
    {u"PV", &sfnPvDescription},
    {u"QUARTILE", &sfnQuartileDescription},
    {u"QUARTILE.EXC", &sfnQuartile_ExcDescription},
    {u"QUARTILE.INC", &sfnQuartile_IncDescription},
    {u"QUOTIENT", &sfnQuotientDescription},
    {u"RADIANS", &sfnRadiansDescription},
    {u"RAND", &sfnRandDescription},
    {u"RANDBETWEEN", &sfnRandbetweenDescription},
    {u"RANK", &sfnRankDescription},
    {u"RANK.AVG", &sfnRank_AvgDescription},
    {u"RANK.EQ", &sfnRank_EqDescription},
    {u"RATE", &sfnRateDescription},
    {u"RECEIVED", &sfnReceivedDescription},
    {u"REPLACE", &sfnReplaceDescription},
    {u"REPLACEB", &sfnReplacebDescription},
    {u"REPT", &sfnReptDescription},
    {u"RIGHT", &sfnRightDescription},
    {u"RIGHTB", &sfnRightbDescription},
    {u"ROMAN", &sfnRomanDescription},
    {u"ROUND", &sfnRoundDescription},
    {u"ROUNDDOWN", &sfnRounddownDescription},
    {u"ROUNDUP", &sfnRoundupDescription},
    {u"ROW", &sfnRowDescription},
    {u"ROWS", &sfnRowsDescription},
    {u"RRI", &sfnRriDescription},
    {u"RSQ", &sfnRsqDescription},
    {u"RTD", &sfnRtdDescription},
    {u"SEARCH", &sfnSearchDescription},
    {u"SEARCHB", &sfnSearchbDescription},
    {u"SEC", &sfnSecDescription},
    {u"SECH", &sfnSechDescription},
    {u"SECOND", &sfnSecondDescription},
    {u"SERIESSUM", &sfnSeriessumDescription},
    {u"SHEET", &sfnSheetDescription},
    {u"SHEETS", &sfnSheetsDescription},
    {u"SIGN", &sfnSignDescription},
    {u"SIN", &sfnSinDescription},
    {u"SINH", &sfnSinhDescription},
    {u"SKEW", &sfnSkewDescription},
    {u"SKEW.P", &sfnSkew_PDescription},
    {u"SLN", &sfnSlnDescription},
    {u"SLOPE", &sfnSlopeDescription},
    {u"SMALL", &sfnSmallDescription},
    {u"SQRT", &sfnSqrtDescription},
    {u"SQRTPI", &sfnSqrtpiDescription},
    {u"STANDARDIZE", &sfnStandardizeDescription},
    {u"STDEV", &sfnStdevDescription},
    {u"STDEV.P", &sfnStdev_PDescription},
    {u"STDEV.S", &sfnStdev_SDescription},
    {u"STDEVA", &sfnStdevaDescription},
    {u"STDEVP", &sfnStdevpDescription},
    {u"STDEVPA", &sfnStdevpaDescription},
    {u"STEYX", &sfnSteyxDescription},
    {u"SUBSTITUTE", &sfnSubstituteDescription},
    {u"SUBTOTAL", &sfnSubtotalDescription},
    {u"SUM", &sfnSumDescription},
    {u"SUMIF", &sfnSumifDescription},
    {u"SUMIFS", &sfnSumifsDescription},
    {u"SUMPRODUCT", &sfnSumproductDescription},
    {u"SUMSQ", &sfnSumsqDescription},
    {u"SUMX2MY2", &sfnSumx2my2Description},
    {u"SUMX2PY2", &sfnSumx2py2Description},
    {u"SUMXMY2", &sfnSumxmy2Description},
    {u"SYD", &sfnSydDescription},
    {u"T", &sfnTDescription},
    {u"T.DIST", &sfnT_DistDescription},
    {u"T.DIST.2T", &sfnT_Dist_2tDescription},
    {u"T.DIST.RT", &sfnT_Dist_RtDescription},
    {u"T.INV", &sfnT_InvDescription},
    {u"T.INV.2T", &sfnT_Inv_2tDescription},
    {u"T.TEST", &sfnT_TestDescription},
    {u"TAN", &sfnTanDescription},
    {u"TANH", &sfnTanhDescription},
    {u"TBILLEQ", &sfnTbilleqDescription},
    {u"TBILLPRICE", &sfnTbillpriceDescription},
    {u"TBILLYIELD", &sfnTbillyieldDescription},
    {u"TDIST", &sfnTdistDescription},
    {u"TEXT", &sfnTextDescription},
    {u"TIME", &sfnTimeDescription},
    {u"TIMEVALUE", &sfnTimevalueDescription},
    {u"TINV", &sfnTinvDescription},
    {u"TODAY", &sfnTodayDescription},
    {u"TRANSPOSE", &sfnTransposeDescription},
    {u"TREND", &sfnTrendDescription},
    {u"TRIM", &sfnTrimDescription},
    {u"TRIMMEAN", &sfnTrimmeanDescription},
    {u"TRUE", &sfnTrueDescription},
    {u"TRUNC", &sfnTruncDescription},
    {u"TTEST", &sfnTtestDescription},
    {u"TYPE", &sfnTypeDescription},
    {u"UNICHAR", &sfnUnicharDescription},
    {u"UNICODE", &sfnUnicodeDescription},
    {u"UPPER", &sfnUpperDescription},
    {u"VALUE", &sfnValueDescription},
    {u"VAR", &sfnVarDescription},
    {u"VAR.P", &sfnVar_PDescription},
    {u"VAR.S", &sfnVar_SDescription},
    {u"VARA", &sfnVaraDescription},
    {u"VARP", &sfnVarpDescription},
    {u"VARPA", &sfnVarpaDescription},
    {u"VDB", &sfnVdbDescription},
    {u"VLOOKUP", &sfnVlookupDescription},
    {u"WEEKDAY", &sfnWeekdayDescription},
    {u"WEEKNUM", &sfnWeeknumDescription},
    {u"WEIBULL", &sfnWeibullDescription},
    {u"WEIBULL.DIST", &sfnWeibull_DistDescription},
    {u"WORKDAY", &sfnWorkdayDescription},
    {u"WORKDAY.INTL", &sfnWorkday_IntlDescription},
    {u"XIRR", &sfnXirrDescription},
    {u"XNPV", &sfnXnpvDescription},
    {u"XOR", &sfnXorDescription},
    {u"YEAR", &sfnYearDescription},
    {u"YEARFRAC", &sfnYearfracDescription},
    {u"YIELD", &sfnYieldDescription},
    {u"YIELDDISC", &sfnYielddiscDescription},
    {u"YIELDMAT", &sfnYieldmatDescription},
    {u"Z.TEST", &sfnZ_TestDescription},
    {u"ZTEST", &sfnZtestDescription},
};

}  // namespace

// Finds the resource for a function name, or gives nullptr when the name has none, as for the
// groups known by name only; callers have to check for that. The comparison is exact: "sum" is not
// "SUM" and finds nothing. The pointer refers to a static object, stays valid while the program
// runs and must not be deleted.
const platform::ResourceString* dxSpreadSheetFunctionDescription(StringView AName) {
  // Finds the first entry that is not less than the name. The table has fewer than 512 entries, so
  // nine comparisons at most are enough. This relies on the order of the table: an entry out of
  // place can hide itself and its neighbours without any error. A dot sorts before digits and
  // digits before letters, so T.TEST stands before TAN.
  const auto it = std::lower_bound(
      std::begin(kDescriptions), std::end(kDescriptions), AName,
      [](const TDescription& AItem, StringView AKey) { return StringView(AItem.Name) < AKey; });
  // A lower bound is just the place where the name would stand, so two checks follow. "ZZZ" comes
  // after the last entry and gives the end, which must not be read; the end test therefore goes
  // first. "SUMI" lands on SUMIF, differs from it and gives nullptr, and an empty name lands on
  // ABS with the same outcome.
  return it != std::end(kDescriptions) && StringView(it->Name) == AName ? it->Text : nullptr;
}

// Hands the strings to the localizer as one named product. The lookup above does not depend on
// this call, as it reads the static table. A new description needs three edits: the string itself,
// its table entry in name order and its address in this list. Missing the last one would leave it
// findable but not registered.
void dxSpreadSheetRegisterFunctionDescriptions() {
  // The list passes addresses and follows the order of the declarations, not that of the names,
  // which makes it easy to compare with the strings above. The objects have static storage, so the
  // addresses remain valid after the call returns. The product name is a key in its own right and
  // groups these strings.
  platform::Localizer::Instance().RegisterProduct(u"SpreadSheetFunctionDescriptions",
                                                  {&sfnAvedevDescription,
                                                   &sfnAverageDescription,
                                                   &sfnAverageaDescription,
                                                   &sfnAverageifDescription,
                                                   &sfnAverageifsDescription,
                                                   &sfnBeta_DistDescription,
                                                   &sfnBeta_InvDescription,
                                                   &sfnBinom_DistDescription,
                                                   &sfnBinom_Dist_RangeDescription,
                                                   &sfnChisq_DistDescription,
                                                   &sfnChisq_Dist_RtDescription,
                                                   &sfnChisq_InvDescription,
                                                   &sfnChisq_Inv_RtDescription,
                                                   &sfnCorrelDescription,
                                                   &sfnCovariance_PDescription,
                                                   &sfnCovariance_SDescription,
                                                   &sfnCountDescription,
                                                   &sfnCountaDescription,
                                                   &sfnCountblankDescription,
                                                   &sfnCountifDescription,
                                                   &sfnCountifsDescription,
                                                   &sfnDevsqDescription,
                                                   &sfnExpon_DistDescription,
                                                   &sfnForecastDescription,
                                                   &sfnGammaDescription,
                                                   &sfnGamma_DistDescription,
                                                   &sfnGamma_InvDescription,
                                                   &sfnGammalnDescription,
                                                   &sfnGammaln_PreciseDescription,
                                                   &sfnGaussDescription,
                                                   &sfnGeomeanDescription,
                                                   &sfnHypgeom_DistDescription,
                                                   &sfnInterceptDescription,
                                                   &sfnLargeDescription,
                                                   &sfnMaxDescription,
                                                   &sfnMaxaDescription,
                                                   &sfnMedianDescription,
                                                   &sfnMinDescription,
                                                   &sfnMinaDescription,
                                                   &sfnMode_MultDescription,
                                                   &sfnMode_SnglDescription,
                                                   &sfnNorm_DistDescription,
                                                   &sfnNorm_InvDescription,
                                                   &sfnNorm_S_DistDescription,
                                                   &sfnNorm_S_InvDescription,
                                                   &sfnPearsonDescription,
                                                   &sfnPercentile_ExcDescription,
                                                   &sfnPercentile_IncDescription,
                                                   &sfnPermutDescription,
                                                   &sfnPoisson_DistDescription,
                                                   &sfnQuartile_ExcDescription,
                                                   &sfnQuartile_IncDescription,
                                                   &sfnRank_AvgDescription,
                                                   &sfnRank_EqDescription,
                                                   &sfnRsqDescription,
                                                   &sfnSkewDescription,
                                                   &sfnSkew_PDescription,
                                                   &sfnSlopeDescription,
                                                   &sfnSmallDescription,
                                                   &sfnStandardizeDescription,
                                                   &sfnStdev_PDescription,
                                                   &sfnStdev_SDescription,
                                                   &sfnStdevaDescription,
                                                   &sfnStdevpaDescription,
                                                   &sfnSteyxDescription,
                                                   &sfnT_DistDescription,
                                                   &sfnT_Dist_2tDescription,
                                                   &sfnT_Dist_RtDescription,
                                                   &sfnT_InvDescription,
                                                   &sfnT_Inv_2tDescription,
                                                   &sfnVar_PDescription,
                                                   &sfnVar_SDescription,
                                                   &sfnVaraDescription,
                                                   &sfnVarpaDescription,
                                                   &sfnWeibull_DistDescription,
                                                   &sfnBinom_InvDescription,
                                                   &sfnChisq_TestDescription,
                                                   &sfnConfidence_NormDescription,
                                                   &sfnConfidence_TDescription,
                                                   &sfnF_DistDescription,
                                                   &sfnF_Dist_RtDescription,
                                                   &sfnF_InvDescription,
                                                   &sfnF_Inv_RtDescription,
                                                   &sfnF_TestDescription,
                                                   &sfnFisherDescription,
                                                   &sfnFisherinvDescription,
                                                   &sfnFrequencyDescription,
                                                   &sfnGrowthDescription,
                                                   &sfnHarmeanDescription,
                                                   &sfnKurtDescription,
                                                   &sfnLinestDescription,
                                                   &sfnLogestDescription,
                                                   &sfnLognorm_DistDescription,
                                                   &sfnLognorm_InvDescription,
                                                   &sfnNegbinom_DistDescription,
                                                   &sfnPercentrank_ExcDescription,
                                                   &sfnPercentrank_IncDescription,
                                                   &sfnPermutationaDescription,
                                                   &sfnPhiDescription,
                                                   &sfnProbDescription,
                                                   &sfnT_TestDescription,
                                                   &sfnTrendDescription,
                                                   &sfnTrimmeanDescription,
                                                   &sfnZ_TestDescription,
                                                   &sfnAbsDescription,
                                                   &sfnAcosDescription,
                                                   &sfnAcoshDescription,
                                                   &sfnAcotDescription,
                                                   &sfnAcothDescription,
                                                   &sfnAsinDescription,
                                                   &sfnAsinhDescription,
                                                   &sfnAtanDescription,
                                                   &sfnAtan2Description,
                                                   &sfnAtanhDescription,
                                                   &sfnBaseDescription,
                                                   &sfnCeilingDescription,
                                                   &sfnCeiling_MathDescription,
                                                   &sfnCeiling_PreciseDescription,
                                                   &sfnCombinDescription,
                                                   &sfnCombinaDescription,
                                                   &sfnCosDescription,
                                                   &sfnCoshDescription,
                                                   &sfnCotDescription,
                                                   &sfnCothDescription,
                                                   &sfnCscDescription,
                                                   &sfnCschDescription,
                                                   &sfnDecimalDescription,
                                                   &sfnDegreesDescription,
                                                   &sfnExpDescription,
                                                   &sfnEvenDescription,
                                                   &sfnFactDescription,
                                                   &sfnFactdoubleDescription,
                                                   &sfnFloorDescription,
                                                   &sfnFloor_MathDescription,
                                                   &sfnFloor_PreciseDescription,
                                                   &sfnIntDescription,
                                                   &sfnIso_CeilingDescription,
                                                   &sfnLnDescription,
                                                   &sfnLogDescription,
                                                   &sfnLog10Description,
                                                   &sfnMmultDescription,
                                                   &sfnModDescription,
                                                   &sfnMroundDescription,
                                                   &sfnOddDescription,
                                                   &sfnPiDescription,
                                                   &sfnPowerDescription,
                                                   &sfnProductDescription,
                                                   &sfnQuotientDescription,
                                                   &sfnRadiansDescription,
                                                   &sfnRandDescription,
                                                   &sfnRandbetweenDescription,
                                                   &sfnRoundDescription,
                                                   &sfnRounddownDescription,
                                                   &sfnRoundupDescription,
                                                   &sfnSecDescription,
                                                   &sfnSechDescription,
                                                   &sfnSignDescription,
                                                   &sfnSinDescription,
                                                   &sfnSinhDescription,
                                                   &sfnSqrtDescription,
                                                   &sfnSqrtpiDescription,
                                                   &sfnSubtotalDescription,
                                                   &sfnSumDescription,
                                                   &sfnSumifDescription,
                                                   &sfnSumifsDescription,
                                                   &sfnSumproductDescription,
                                                   &sfnSumsqDescription,
                                                   &sfnSumx2my2Description,
                                                   &sfnSumx2py2Description,
                                                   &sfnSumxmy2Description,
                                                   &sfnTanDescription,
                                                   &sfnTanhDescription,
                                                   &sfnTruncDescription,
                                                   &sfnAggregateDescription,
                                                   &sfnArabicDescription,
                                                   &sfnGcdDescription,
                                                   &sfnLcmDescription,
                                                   &sfnMdetermDescription,
                                                   &sfnMinverseDescription,
                                                   &sfnMultinomialDescription,
                                                   &sfnMunitDescription,
                                                   &sfnRomanDescription,
                                                   &sfnSeriessumDescription,
                                                   &sfnBetadistDescription,
                                                   &sfnBetainvDescription,
                                                   &sfnBinomdistDescription,
                                                   &sfnChidistDescription,
                                                   &sfnChiinvDescription,
                                                   &sfnCovarDescription,
                                                   &sfnExpondistDescription,
                                                   &sfnGammadistDescription,
                                                   &sfnGammainvDescription,
                                                   &sfnHypgeomdistDescription,
                                                   &sfnNormdistDescription,
                                                   &sfnNorminvDescription,
                                                   &sfnNormsdistDescription,
                                                   &sfnNormsinvDescription,
                                                   &sfnPercentileDescription,
                                                   &sfnPoissonDescription,
                                                   &sfnQuartileDescription,
                                                   &sfnRankDescription,
                                                   &sfnStdevDescription,
                                                   &sfnStdevpDescription,
                                                   &sfnTdistDescription,
                                                   &sfnTinvDescription,
                                                   &sfnVarDescription,
                                                   &sfnVarpDescription,
                                                   &sfnWeibullDescription,
                                                   &sfnChitestDescription,
                                                   &sfnCritbinomDescription,
                                                   &sfnFdistDescription,
                                                   &sfnFinvDescription,
                                                   &sfnFtestDescription,
                                                   &sfnLoginvDescription,
                                                   &sfnLognormdistDescription,
                                                   &sfnModeDescription,
                                                   &sfnNegbinomdistDescription,
                                                   &sfnPercentrankDescription,
                                                   &sfnTtestDescription,
                                                   &sfnZtestDescription,
                                                   &sfnDateDescription,
                                                   &sfnDatevalueDescription,
                                                   &sfnDayDescription,
                                                   &sfnDaysDescription,
                                                   &sfnDays360Description,
                                                   &sfnEdateDescription,
                                                   &sfnEomonthDescription,
                                                   &sfnHourDescription,
                                                   &sfnIsoweeknumDescription,
                                                   &sfnMinuteDescription,
                                                   &sfnMonthDescription,
                                                   &sfnNetworkdaysDescription,
                                                   &sfnNetworkdays_IntlDescription,
                                                   &sfnNowDescription,
                                                   &sfnSecondDescription,
                                                   &sfnTimeDescription,
                                                   &sfnTimevalueDescription,
                                                   &sfnTodayDescription,
                                                   &sfnWeekdayDescription,
                                                   &sfnWeeknumDescription,
                                                   &sfnWorkdayDescription,
                                                   &sfnWorkday_IntlDescription,
                                                   &sfnYearDescription,
                                                   &sfnYearfracDescription,
                                                   &sfnFvDescription,
                                                   &sfnIpmtDescription,
                                                   &sfnNperDescription,
                                                   &sfnNpvDescription,
                                                   &sfnPmtDescription,
                                                   &sfnPpmtDescription,
                                                   &sfnPvDescription,
                                                   &sfnAccrintDescription,
                                                   &sfnAccrintmDescription,
                                                   &sfnAmordegrcDescription,
                                                   &sfnAmorlincDescription,
                                                   &sfnCoupdaybsDescription,
                                                   &sfnCoupdaysDescription,
                                                   &sfnCoupdaysncDescription,
                                                   &sfnCoupncdDescription,
                                                   &sfnCoupnumDescription,
                                                   &sfnCouppcdDescription,
                                                   &sfnCumipmtDescription,
                                                   &sfnCumprincDescription,
                                                   &sfnDbDescription,
                                                   &sfnDdbDescription,
                                                   &sfnDiscDescription,
                                                   &sfnDollardeDescription,
                                                   &sfnDollarfrDescription,
                                                   &sfnDurationDescription,
                                                   &sfnEffectDescription,
                                                   &sfnFvscheduleDescription,
                                                   &sfnIntrateDescription,
                                                   &sfnIrrDescription,
                                                   &sfnIspmtDescription,
                                                   &sfnMdurationDescription,
                                                   &sfnMirrDescription,
                                                   &sfnNominalDescription,
                                                   &sfnOddfpriceDescription,
                                                   &sfnOddfyieldDescription,
                                                   &sfnOddlpriceDescription,
                                                   &sfnOddlyieldDescription,
                                                   &sfnPdurationDescription,
                                                   &sfnPriceDescription,
                                                   &sfnPricediscDescription,
                                                   &sfnPricematDescription,
                                                   &sfnRateDescription,
                                                   &sfnReceivedDescription,
                                                   &sfnRriDescription,
                                                   &sfnSlnDescription,
                                                   &sfnSydDescription,
                                                   &sfnTbilleqDescription,
                                                   &sfnTbillpriceDescription,
                                                   &sfnTbillyieldDescription,
                                                   &sfnVdbDescription,
                                                   &sfnXirrDescription,
                                                   &sfnXnpvDescription,
                                                   &sfnYieldDescription,
                                                   &sfnYielddiscDescription,
                                                   &sfnYieldmatDescription,
                                                   &sfnIsblankDescription,
                                                   &sfnIserrDescription,
                                                   &sfnIserrorDescription,
                                                   &sfnIsevenDescription,
                                                   &sfnIslogicalDescription,
                                                   &sfnIsnaDescription,
                                                   &sfnIsnontextDescription,
                                                   &sfnIsnumberDescription,
                                                   &sfnIsoddDescription,
                                                   &sfnIsrefDescription,
                                                   &sfnIstextDescription,
                                                   &sfnNDescription,
                                                   &sfnNaDescription,
                                                   &sfnCellDescription,
                                                   &sfnError_TypeDescription,
                                                   &sfnInfoDescription,
                                                   &sfnIsformulaDescription,
                                                   &sfnSheetDescription,
                                                   &sfnSheetsDescription,
                                                   &sfnTypeDescription,
                                                   &sfnAndDescription,
                                                   &sfnFalseDescription,
                                                   &sfnIfDescription,
                                                   &sfnIferrorDescription,
                                                   &sfnIfnaDescription,
                                                   &sfnNotDescription,
                                                   &sfnOrDescription,
                                                   &sfnTrueDescription,
                                                   &sfnXorDescription,
                                                   &sfnAddressDescription,
                                                   &sfnAreasDescription,
                                                   &sfnChooseDescription,
                                                   &sfnColumnDescription,
                                                   &sfnColumnsDescription,
                                                   &sfnFormulatextDescription,
                                                   &sfnHlookupDescription,
                                                   &sfnLookupDescription,
                                                   &sfnIndexDescription,
                                                   &sfnIndirectDescription,
                                                   &sfnMatchDescription,
                                                   &sfnOffsetDescription,
                                                   &sfnRowDescription,
                                                   &sfnRowsDescription,
                                                   &sfnTransposeDescription,
                                                   &sfnVlookupDescription,
                                                   &sfnGetpivotdataDescription,
                                                   &sfnHyperlinkDescription,
                                                   &sfnRtdDescription,
                                                   &sfnCharDescription,
                                                   &sfnCleanDescription,
                                                   &sfnCodeDescription,
                                                   &sfnConcatenateDescription,
                                                   &sfnDollarDescription,
                                                   &sfnExactDescription,
                                                   &sfnFindDescription,
                                                   &sfnFixedDescription,
                                                   &sfnLeftDescription,
                                                   &sfnLenDescription,
                                                   &sfnLowerDescription,
                                                   &sfnMidDescription,
                                                   &sfnProperDescription,
                                                   &sfnReplaceDescription,
                                                   &sfnReptDescription,
                                                   &sfnRightDescription,
                                                   &sfnSearchDescription,
                                                   &sfnSubstituteDescription,
                                                   &sfnTDescription,
                                                   &sfnTextDescription,
                                                   &sfnTrimDescription,
                                                   &sfnUpperDescription,
                                                   &sfnValueDescription,
                                                   &sfnAscDescription,
                                                   &sfnBahttextDescription,
                                                   &sfnDbcsDescription,
                                                   &sfnFindbDescription,
                                                   &sfnLeftbDescription,
                                                   &sfnLenbDescription,
                                                   &sfnMidbDescription,
                                                   &sfnNumbervalueDescription,
                                                   &sfnPhoneticDescription,
                                                   &sfnReplacebDescription,
                                                   &sfnRightbDescription,
                                                   &sfnSearchbDescription,
                                                   &sfnUnicharDescription,
                                                   &sfnUnicodeDescription});
}
