// Formulas of every function family, calculated here and by LibreOffice from the package we
// write, and read back here from the package LibreOffice writes: the values must agree. Runs
// `soffice --headless --convert-to`; without soffice on the PATH the tests are skipped with a
// message.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

namespace xlsxformulainterop {

namespace fs = std::filesystem;
using namespace officeinterop;

// Column B of the first sheet: one formula per row, by family. The data they use stands in
// columns E to P of the same sheet and on the sheet "Other".
const char* const kFormulas[] = {
    // math and trigonometry
    "ABS(-3.5)",
    "SQRT(E3*4)",
    "POWER(2,10)",
    "MOD(-7,3)",
    "ROUND(2.345,2)",
    "ROUNDDOWN(-2.345,1)",
    "ROUNDUP(2.341,2)",
    "CEILING(4.3,2)",
    "FLOOR(4.3,2)",
    "CEILING.MATH(-4.3)",
    "FLOOR.MATH(4.7,2)",
    "CEILING.PRECISE(4.3)",
    "FLOOR.PRECISE(-4.3)",
    "ISO.CEILING(4.3)",
    "INT(-2.5)",
    "TRUNC(-2.57,1)",
    "EVEN(3.1)",
    "ODD(-2)",
    "FACT(10)",
    "FACTDOUBLE(7)",
    "COMBIN(10,3)",
    "COMBINA(4,3)",
    "GCD(24,36)",
    "LCM(4,6)",
    "SUMPRODUCT(E1:E6,F1:F6)",
    "SUMSQ(E1:E3)",
    "SUMIF(E1:E6,\">2\")",
    "SUMIFS(F1:F6,E1:E6,\">1\",F1:F6,\"<8\")",
    "PRODUCT(E1:E4)",
    "QUOTIENT(17,5)",
    "MROUND(17,5)",
    "SIGN(-0.5)",
    "LN(10)",
    "LOG(8,2)",
    "LOG10(1000)",
    "EXP(1.5)",
    "PI()*2",
    "DEGREES(PI()/3)",
    "RADIANS(90)",
    "SIN(1)",
    "COS(1)",
    "TAN(1)",
    "ASIN(0.5)",
    "ACOS(0.5)",
    "ATAN(1)",
    "ATAN2(1,2)",
    "SINH(1)",
    "COSH(1)",
    "TANH(0.5)",
    "ASINH(1)",
    "ACOSH(2)",
    "ATANH(0.3)",
    "ACOT(2)",
    "ACOTH(2)",
    "COT(1)",
    "COTH(1)",
    "SEC(1)",
    "SECH(1)",
    "CSC(1)",
    "CSCH(1)",
    "ROMAN(1999)",
    "ARABIC(\"MCMXCIX\")",
    "BASE(255,16)",
    "DECIMAL(\"FF\",16)",
    "SUBTOTAL(9,E1:E6)",
    "SUBTOTAL(1,E1:E6)",
    "AGGREGATE(9,0,E1:E6)",
    "MDETERM({1,2;3,4})",
    "INDEX(MINVERSE({1,2;3,4}),2,1)",
    "INDEX(MMULT({1,2;3,4},{1;1}),2,1)",
    "INDEX(MUNIT(3),2,2)",
    "MULTINOMIAL(2,3,4)",
    "SERIESSUM(2,1,1,{1,2,3})",
    "SQRTPI(2)",
    "SUMX2MY2(E1:E3,F1:F3)",
    "SUMXMY2(E1:E3,F1:F3)",
    "SUMX2PY2(E1:E3,F1:F3)",
    "SUM(E1:E6)+Other!A1",
    "SUM(DataE)*Rate",
    "RAND()<1",
    "RANDBETWEEN(3,3)",
    // text
    "LEN(G2)",
    "LEFT(G2,3)",
    "RIGHT(G2,2)",
    "MID(G3,2,3)",
    "UPPER(G1)",
    "LOWER(\"ABC\")",
    "PROPER(\"hello wORLD\")",
    "TRIM(\"  a  b  \")",
    "SUBSTITUTE(\"a-b-c\",\"-\",\"+\")",
    "SUBSTITUTE(\"a-b-c\",\"-\",\"+\",2)",
    "REPLACE(\"abcdef\",2,3,\"X\")",
    "REPT(\"ab\",3)",
    "FIND(\"an\",G2)",
    "SEARCH(\"N\",G2)",
    "EXACT(\"a\",\"A\")",
    "CONCATENATE(\"x\",1,\"y\")",
    "TEXT(1234.5,\"#,##0.00\")",
    "TEXT(H1,\"yyyy-mm-dd\")",
    "FIXED(1234.567,1)",
    "VALUE(\"12.5\")",
    "CHAR(65)",
    "CODE(\"A\")",
    "CLEAN(\"a\"&CHAR(7)&\"b\")",
    "T(G1)",
    "UNICHAR(1046)",
    "UNICODE(\"\xD0\x96\")",
    "NUMBERVALUE(\"1.234,5\",\",\",\".\")",
    "\"a\"&\"b\"&1.5",
    "LEN(REPT(\"x\",300))",
    // logical
    "IF(E1>2,\"big\",\"small\")",
    "AND(TRUE,E1>2)",
    "OR(FALSE,E2>2)",
    "NOT(E1>2)",
    "XOR(TRUE,TRUE)",
    "IFERROR(1/0,\"err\")",
    "IFNA(NA(),\"na\")",
    "TRUE()",
    "FALSE()",
    // lookup and reference
    "VLOOKUP(\"cid\",J2:L5,3,FALSE)",
    "VLOOKUP(26,{10,\"a\";20,\"b\";30,\"c\"},2)",
    "HLOOKUP(\"Age\",J1:L5,3,FALSE)",
    "MATCH(4,E1:E6,0)",
    "MATCH(\"c*\",G1:G6,0)",
    "INDEX(E1:F6,3,2)",
    "LOOKUP(2,{1,2,3},{\"a\",\"b\",\"c\"})",
    "CHOOSE(2,\"x\",\"y\",\"z\")",
    "ROW(E3)",
    "COLUMN(F1)",
    "ROWS(E1:F6)",
    "COLUMNS(E1:G1)",
    "ADDRESS(2,3)",
    "ADDRESS(2,3,4)",
    "ADDRESS(2,3,1,FALSE)",
    "OFFSET(E1,2,1)",
    "INDIRECT(\"E4\")",
    "SUM(OFFSET(E1,0,0,3,1))",
    "INDEX(TRANSPOSE(E1:E3),1,2)",
    "AREAS((E1,F1:F2))",
    "FORMULATEXT(B1)",
    // date and time
    "DATE(2024,2,29)",
    "YEAR(H2)",
    "MONTH(H2)",
    "DAY(H3)",
    "WEEKDAY(H1)",
    "WEEKDAY(H1,2)",
    "WEEKNUM(H4)",
    "WEEKNUM(H4,2)",
    "ISOWEEKNUM(H4)",
    "EDATE(H1,13)",
    "EOMONTH(H1,1)",
    "DATEVALUE(\"2024-03-15\")",
    "TIMEVALUE(\"13:30\")",
    "TIME(25,30,0)",
    "HOUR(0.75)",
    "MINUTE(0.3456)",
    "SECOND(0.3456)",
    "DAYS(H6,H1)",
    "DAYS360(H1,H6)",
    "DATEDIF(H1,H6,\"m\")",
    "DATEDIF(H1,H6,\"yd\")",
    "DATEDIF(DATE(2020,1,31),DATE(2021,3,1),\"md\")",
    "NETWORKDAYS(H1,H6)",
    "WORKDAY(H1,10)",
    "YEARFRAC(H1,H6,1)",
    "YEARFRAC(H1,H6)",
    "NETWORKDAYS.INTL(H1,H6,11)",
    "WORKDAY.INTL(H1,10,7)",
    "ISNUMBER(NOW())",
    "TODAY()>40000",
    // statistical
    "AVERAGE(E1:E6)",
    "MEDIAN(E1:E6)",
    "MODE.SNGL(E1:E6)",
    "STDEV.S(E1:E6)",
    "STDEV.P(E1:E6)",
    "VAR.S(E1:E6)",
    "VAR.P(E1:E6)",
    "MAX(E1:E6)",
    "MIN(E1:E6)",
    "LARGE(E1:E6,2)",
    "SMALL(E1:E6,2)",
    "COUNT(E1:G6)",
    "COUNTA(E1:G6)",
    "COUNTBLANK(E1:E10)",
    "COUNTIF(G1:G6,\"*e*\")",
    "COUNTIFS(E1:E6,\">1\",F1:F6,\">2\")",
    "AVERAGEIF(E1:E6,\">1\")",
    "AVERAGEIFS(F1:F6,E1:E6,\">1\")",
    "RANK.EQ(4,E1:E6)",
    "RANK.AVG(1,E1:E6)",
    "PERCENTILE.INC(E1:E6,0.3)",
    "PERCENTILE.EXC(E1:E6,0.3)",
    "QUARTILE.INC(E1:E6,1)",
    "QUARTILE.EXC(E1:E6,1)",
    "CORREL(E1:E6,F1:F6)",
    "COVARIANCE.S(E1:E6,F1:F6)",
    "COVARIANCE.P(E1:E6,F1:F6)",
    "PEARSON(E1:E6,F1:F6)",
    "RSQ(E1:E6,F1:F6)",
    "SLOPE(F1:F6,E1:E6)",
    "INTERCEPT(F1:F6,E1:E6)",
    "FORECAST(4,F1:F6,E1:E6)",
    "STEYX(F1:F6,E1:E6)",
    "NORM.DIST(1,0,1,TRUE)",
    "NORM.S.DIST(1.5,FALSE)",
    "NORM.INV(0.9,10,2)",
    "NORM.S.INV(0.975)",
    "T.DIST(1.5,10,TRUE)",
    "T.DIST.2T(1.5,10)",
    "T.DIST.RT(1.5,10)",
    "T.INV(0.9,10)",
    "T.INV.2T(0.1,10)",
    "CHISQ.DIST(3,4,TRUE)",
    "CHISQ.DIST.RT(3,4)",
    "CHISQ.INV(0.5,4)",
    "CHISQ.INV.RT(0.5,4)",
    "F.DIST(2,3,4,TRUE)",
    "F.DIST.RT(2,3,4)",
    "F.INV(0.5,3,4)",
    "F.INV.RT(0.5,3,4)",
    "BINOM.DIST(3,10,0.4,FALSE)",
    "BINOM.INV(10,0.4,0.5)",
    "BINOM.DIST.RANGE(10,0.4,2,4)",
    "POISSON.DIST(3,2.5,TRUE)",
    "EXPON.DIST(1,2,TRUE)",
    "GAMMA.DIST(2,3,1.5,TRUE)",
    "GAMMA.INV(0.5,3,1.5)",
    "GAMMALN(5.5)",
    "GAMMALN.PRECISE(5.5)",
    "GAMMA(4.5)",
    "BETA.DIST(0.4,2,3,TRUE)",
    "BETA.INV(0.5,2,3)",
    "WEIBULL.DIST(2,1.5,3,TRUE)",
    "LOGNORM.DIST(2,0.5,1,TRUE)",
    "LOGNORM.INV(0.5,0.5,1)",
    "HYPGEOM.DIST(2,5,10,20,FALSE)",
    "NEGBINOM.DIST(3,5,0.5,FALSE)",
    "CONFIDENCE.NORM(0.05,2,50)",
    "CONFIDENCE.T(0.05,2,50)",
    "FISHER(0.5)",
    "FISHERINV(0.5)",
    "GEOMEAN(E1:E6)",
    "HARMEAN(E1:E6)",
    "KURT(E1:E6)",
    "SKEW(E1:E6)",
    "SKEW.P(E1:E6)",
    "DEVSQ(E1:E6)",
    "AVEDEV(E1:E6)",
    "TRIMMEAN(E1:E6,0.4)",
    "STANDARDIZE(4,3,2)",
    "PERMUT(5,2)",
    "PERMUTATIONA(5,2)",
    "PHI(0.5)",
    "GAUSS(1)",
    "PROB({1,2,3},{0.2,0.3,0.5},2)",
    "PERCENTRANK.INC(E1:E6,4)",
    "PERCENTRANK.EXC(E1:E6,4)",
    "Z.TEST(E1:E6,3)",
    "T.TEST(E1:E6,F1:F6,2,1)",
    "F.TEST(E1:E6,F1:F6)",
    "STDEVA(E1:E6)",
    "VARA(E1:E6)",
    "MAXA(E1:E6)",
    "MINA(E1:E6)",
    "AVERAGEA(E1:E6)",
    "STDEVPA(E1:E6)",
    "VARPA(E1:E6)",
    "INDEX(MODE.MULT(E1:E6),1)",
    "INDEX(FREQUENCY(E1:E6,{2,4}),2)",
    "INDEX(LINEST(F1:F6,E1:E6),1)",
    "INDEX(TREND(F1:F6,E1:E6,{7}),1)",
    "INDEX(GROWTH(F1:F6,E1:E6,{7}),1)",
    "INDEX(LOGEST(F1:F6,E1:E6),1)",
    // compatibility
    "STDEV(E1:E6)",
    "STDEVP(E1:E6)",
    "VAR(E1:E6)",
    "VARP(E1:E6)",
    "NORMDIST(1,0,1,TRUE)",
    "NORMSDIST(1)",
    "NORMINV(0.9,10,2)",
    "NORMSINV(0.975)",
    "TDIST(1.5,10,2)",
    "TINV(0.1,10)",
    "CHIDIST(3,4)",
    "CHIINV(0.5,4)",
    "FDIST(2,3,4)",
    "FINV(0.5,3,4)",
    "BINOMDIST(3,10,0.4,FALSE)",
    "CRITBINOM(10,0.4,0.5)",
    "POISSON(3,2.5,TRUE)",
    "EXPONDIST(1,2,TRUE)",
    "GAMMADIST(2,3,1.5,TRUE)",
    "GAMMAINV(0.5,3,1.5)",
    "BETADIST(0.4,2,3)",
    "BETAINV(0.5,2,3)",
    "WEIBULL(2,1.5,3,TRUE)",
    "LOGNORMDIST(2,0.5,1)",
    "LOGINV(0.5,0.5,1)",
    "HYPGEOMDIST(2,5,10,20)",
    "NEGBINOMDIST(3,5,0.5)",
    "PERCENTILE(E1:E6,0.3)",
    "QUARTILE(E1:E6,1)",
    "RANK(4,E1:E6)",
    "MODE(E1:E6)",
    "COVAR(E1:E6,F1:F6)",
    "PERCENTRANK(E1:E6,4)",
    "TTEST(E1:E6,F1:F6,2,1)",
    "FTEST(E1:E6,F1:F6)",
    "ZTEST(E1:E6,3)",
    // financial
    "PMT(0.05/12,360,200000)",
    "FV(0.05/12,120,-100)",
    "PV(0.05/12,120,-100)",
    "NPER(0.01,-100,5000)",
    "RATE(60,-200,10000)",
    "IPMT(0.05/12,1,360,200000)",
    "PPMT(0.05/12,1,360,200000)",
    "NPV(0.1,-1000,300,400,500)",
    "IRR({-1000,300,400,500})",
    "MIRR({-1000,300,400,500},0.1,0.12)",
    "XNPV(0.1,{-1000,300,400},{44927,45108,45292})",
    "XIRR({-1000,300,800},{44927,45108,45292})",
    "SLN(10000,1000,5)",
    "SYD(10000,1000,5,2)",
    "DB(10000,1000,5,2)",
    "DDB(10000,1000,5,2)",
    "VDB(10000,1000,5,1,3)",
    "EFFECT(0.05,12)",
    "NOMINAL(0.05,12)",
    "CUMIPMT(0.05/12,360,200000,1,12,0)",
    "CUMPRINC(0.05/12,360,200000,1,12,0)",
    "ISPMT(0.05,1,10,1000)",
    "PDURATION(0.05,1000,2000)",
    "RRI(10,1000,2000)",
    "FVSCHEDULE(1000,{0.05,0.06})",
    "DOLLARDE(1.02,16)",
    "DOLLARFR(1.125,16)",
    "DISC(H1,H6,97,100)",
    "INTRATE(H1,H6,1000,1050)",
    "RECEIVED(H1,H6,1000,0.05)",
    "PRICE(H1,DATE(2030,1,1),0.05,0.06,100,2)",
    "YIELD(H1,DATE(2030,1,1),0.05,95,100,2)",
    "DURATION(H1,DATE(2030,1,1),0.05,0.06,2)",
    "MDURATION(H1,DATE(2030,1,1),0.05,0.06,2)",
    "ACCRINT(H1,H2,H6,0.05,1000,2)",
    "ACCRINTM(H1,H6,0.05,1000)",
    "COUPDAYS(H1,DATE(2030,1,1),2)",
    "COUPNUM(H1,DATE(2030,1,1),2)",
    "COUPNCD(H1,DATE(2030,1,1),2)",
    "COUPPCD(H1,DATE(2030,1,1),2)",
    "COUPDAYBS(H1,DATE(2030,1,1),2)",
    "COUPDAYSNC(H1,DATE(2030,1,1),2)",
    "PRICEDISC(H1,H6,0.05,100)",
    "PRICEMAT(H1,H6,H1-30,0.05,0.06)",
    "YIELDDISC(H1,H6,97,100)",
    "YIELDMAT(H1,H6,H1-30,0.05,99)",
    "TBILLPRICE(H1,H1+90,0.05)",
    "TBILLYIELD(H1,H1+90,98)",
    "TBILLEQ(H1,H1+90,0.05)",
    "AMORLINC(1000,H1,H2,100,1,0.2)",
    "AMORDEGRC(1000,H1,H2,100,1,0.2)",
    "ODDFPRICE(H1,DATE(2030,1,1),H1-30,DATE(2023,7,1),0.05,0.06,100,2)",
    "ODDLPRICE(H1,DATE(2030,1,1),DATE(2022,7,1),0.05,0.06,100,2)",
    // information
    "ISBLANK(Z1)",
    "ISERR(1/0)",
    "ISERROR(NA())",
    "ISEVEN(4)",
    "ISODD(3)",
    "ISLOGICAL(TRUE)",
    "ISNA(NA())",
    "ISNONTEXT(1)",
    "ISNUMBER(\"1\")",
    "ISTEXT(G1)",
    "ISREF(E1)",
    "N(TRUE)",
    "TYPE(\"a\")",
    "ERROR.TYPE(1/0)",
    "ISFORMULA(B1)",
    "SHEET()",
    "SHEETS()",
    "CELL(\"row\",E4)",
    "CELL(\"col\",F4)",
    "NA()",
    "1/0",
    "SQRT(-1)",
    "SUM((E1,F1:F2))",
    "SUM(E1:E3 E2:F2)",
    // engineering
    "BIN2DEC(\"1011\")",
    "DEC2BIN(10,8)",
    "DEC2HEX(255)",
    "HEX2DEC(\"FF\")",
    "OCT2DEC(\"17\")",
    "DEC2OCT(15)",
    "HEX2BIN(\"F\")",
    "BIN2HEX(\"1111\")",
    "BIN2OCT(\"1111\")",
    "OCT2BIN(\"7\")",
    "OCT2HEX(\"17\")",
    "HEX2OCT(\"F\")",
    "BITAND(12,10)",
    "BITOR(12,10)",
    "BITXOR(12,10)",
    "BITLSHIFT(1,4)",
    "BITRSHIFT(16,2)",
    "DELTA(2,2)",
    "GESTEP(3,2)",
    "ERF(0.5)",
    "ERFC(0.5)",
    "ERF.PRECISE(0.5)",
    "ERFC.PRECISE(0.5)",
    "BESSELJ(1.5,1)",
    "BESSELY(1.5,1)",
    "BESSELI(1.5,1)",
    "BESSELK(1.5,1)",
    "CONVERT(1,\"mi\",\"km\")",
    "CONVERT(100,\"C\",\"F\")",
    "COMPLEX(3,4)",
    "IMABS(\"3+4i\")",
    "IMREAL(\"3+4i\")",
    "IMAGINARY(\"3+4i\")",
    "IMSUM(\"1+2i\",\"3-i\")",
    "IMPRODUCT(\"1+2i\",\"3-i\")",
    "IMSUB(\"1+2i\",\"3-i\")",
    "IMDIV(\"4+2i\",\"1+i\")",
    "IMCONJUGATE(\"3+4i\")",
    "IMARGUMENT(\"3+4i\")",
    "IMABS(IMSQRT(\"-4\"))",
    "IMREAL(IMEXP(\"1+i\"))",
    "IMREAL(IMLN(\"1+i\"))",
    "IMREAL(IMLOG10(\"1+i\"))",
    "IMREAL(IMLOG2(\"1+i\"))",
    "IMREAL(IMPOWER(\"1+i\",3))",
    "IMREAL(IMSIN(\"1+i\"))",
    "IMREAL(IMCOS(\"1+i\"))",
    "IMREAL(IMTAN(\"1+i\"))",
    "IMREAL(IMSINH(\"1+i\"))",
    "IMREAL(IMCOSH(\"1+i\"))",
    "IMREAL(IMSEC(\"1+i\"))",
    "IMREAL(IMCSC(\"1+i\"))",
    "IMREAL(IMCOT(\"1+i\"))",
    "IMREAL(IMSECH(\"1+i\"))",
    "IMREAL(IMCSCH(\"1+i\"))",
    // database
    "DSUM(J1:L5,\"Score\",N1:N2)",
    "DAVERAGE(J1:L5,\"Score\",N1:N2)",
    "DCOUNT(J1:L5,\"Age\",N1:N2)",
    "DCOUNTA(J1:L5,\"Name\",N1:N2)",
    "DMAX(J1:L5,\"Score\",N1:N2)",
    "DMIN(J1:L5,3,N1:N2)",
    "DGET(J1:L5,\"Score\",P1:P2)",
    "DPRODUCT(J1:L5,\"Age\",N1:N2)",
    "DSTDEV(J1:L5,\"Score\",N1:N2)",
    "DSTDEVP(J1:L5,\"Score\",N1:N2)",
    "DVAR(J1:L5,\"Score\",N1:N2)",
    "DVARP(J1:L5,\"Score\",N1:N2)",
    // functions of one value over areas where arrays are due; criteria over error cells
    "SUMPRODUCT(WEEKDAY(H1:H3,2))",
    "SUMPRODUCT((WEEKDAY(H1:H6,2)>5)*1,E1:E6)",
    "SUMPRODUCT(DAY(H1:H6)*E1:E6)",
    "SUMPRODUCT(LEN(G1:G6))",
    "SUMPRODUCT(--ISNUMBER(R1:R3))",
    "SUMPRODUCT(Z1:Z3)",
    "SUMPRODUCT(Z1:Z3,E1:E3)",
    "COUNTIF(R1:R3,\">20\")",
    "COUNTIF(S1:S3,\">0\")",
    "COUNTIF(R1:R3,\"#DIV/0!\")",
    "COUNTIFS(R1:R3,\">1\",E1:E3,\">0\")",
    "SUMIF(S1:S3,\">0\")",
    // an empty cell looked up (Z1) finds nothing, not even the 0 of U2
    "VLOOKUP(Z1,U1:V3,2,FALSE)",
    "MATCH(Z1,U1:U3,0)",
    "HLOOKUP(Z1,U1:V1,1,FALSE)",
    "VLOOKUP(Z1,U2:V3,2)",
    "MATCH(Z1,U2:U3,1)",
    "LOOKUP(Z1,U2:U3,V2:V3)",
    "VLOOKUP(U2,U1:V3,2,FALSE)",
    // functions that build arrays where an array is due, and the idioms users copy
    "SUMPRODUCT(IF(E1:E6>3,1,0))",
    "SUMPRODUCT(IF(E1:E6>3,E1:E6,0))",
    "SUMPRODUCT(MOD(ROW(E1:E6),2),F1:F6)",
    "SUMPRODUCT(MOD(ROW(F1:F6),2)*F1:F6)",
    "SUMPRODUCT((MOD(COLUMN(E1:L1),2)=0)*1)",
    "SUMPRODUCT(ROW(E1:E6))",
    "SUMPRODUCT(1/COUNTIF(E1:E6,E1:E6))",
    "SUMPRODUCT(COUNTIF(E1:E6,{\">3\",\"<3\"}))",
    "SUMPRODUCT(SUMIF(G1:G6,{\"apple\",\"fig\"},E1:E6))",
    "SUMPRODUCT((G1:G6=\"apple\")*(E1:E6))",
    "SUMPRODUCT(--(MONTH(H1:H6)=3),E1:E6)",
    "SUMPRODUCT((MONTH(H1:H6)>2)*(F1:F6>2),E1:E6)",
    "SUMPRODUCT(CHOOSE(MOD(ROW(E1:E6),2)+1,E1:E6,0))",
    "SUMPRODUCT(INDEX(E1:E6,0)*(F1:F6>2))",
    "SUMPRODUCT(IFERROR(1/(E1:E6-1),0))",
    "COUNTIF(W1:W5,\"*\")",
    "COUNTIF(W1:W5,\"a*\")",
    "COUNTIF(W1:W5,\"#N/A\")",
    "SUMPRODUCT((E:E>2)*(F:F))",
    "SUMPRODUCT((E:E=0)*1)",
    "SUMPRODUCT(E:E,F:F)",
    "SUMPRODUCT(COUNTIF(E:E,E:E))",
    "SUMPRODUCT(COUNTIF(E1:E6,E:E))",
    // texts read as numbers as typing reads them
    "VALUE(\"1,234.5\")",
    "VALUE(\"50%\")",
    "VALUE(\"1 1/2\")",
    "VALUE(\"(5)\")",
    "\"50%\"*1",
    "\"1 1/2\"*1",
    "\"1,234.5\"+0",
};

// Array formulas after the formulas above, one a row.
const char* const kArrayFormulas[] = {
    "SUM(E1:E6*F1:F6)",
    "SUM(MOD(ROW(E1:E6),2)*F1:F6)",
    "SUM(IF(E1:E6>3,1,0))",
    "SUM(1/COUNTIF(E1:E6,E1:E6))",
    "INDEX(G1:G6,MATCH(1,(E1:E6=1)*(F1:F6=8),0))",
    "SUM(IF(F1:F6>2,E1:E6))",
    "MAX(IF(G1:G6<>\"fig\",E1:E6))",
    "SUM(CHOOSE(MOD(ROW(E1:E6),2)+1,E1:E6,0))",
};

// Where this engine still differs from LibreOffice and from the file format's meaning: faults of
// the functions, reported to their owners. They are printed, not failed, until they are mended.
const std::vector<std::string> kKnownEngineFaults = {};

// Where LibreOffice's value is not the function's: printed, not failed.
const char* const kWhereLibreOfficeDiffers[] = {
    "BESSELK(1.5,1)",             // a short series: 0.2773878036 for 0.2773878005
    "TBILLPRICE(H1,H1+90,0.05)",  // these three count one day more than lies between the dates
    "TBILLYIELD(H1,H1+90,98)",
    "TBILLEQ(H1,H1+90,0.05)",
    // #VALUE! there for every odd first period; the price here matches the published examples
    "ODDFPRICE(H1,DATE(2030,1,1),H1-30,DATE(2023,7,1),0.05,0.06,100,2)",
    // 5 there: its "*" takes the number and the two errors as well; the mask stands for texts
    "COUNTIF(W1:W5,\"*\")",
};

// Matches by content against the formula exactly as it is spelled in the list, blanks included.
// Callers pass the column A label or the kFormulas entry, which are the same text for a plain
// formula. An array formula's label stands in braces, so an entry for one would need the braces
// too.
bool IsWhereLibreOfficeDiffers(const std::string& AFormula) {
  return std::find(std::begin(kWhereLibreOfficeDiffers), std::end(kWhereLibreOfficeDiffers), AFormula) !=
         std::end(kWhereLibreOfficeDiffers);
}

// The list it searches is empty at present, so every formula gets false and counts as a real
// difference unless IsWhereLibreOfficeDiffers knows it. Entries are spelled as the column A labels
// are.
bool IsKnownEngineFault(const std::string& AFormula) {
  return std::find(std::begin(kKnownEngineFaults), std::end(kKnownEngineFaults), AFormula) !=
         std::end(kKnownEngineFaults);
}

// Zero-based row of the first array formula, which equals the number of plain formulas because
// these fill rows 0 to kArrayRow - 1. It also bounds every index into kFormulas: a row at or past
// it must be looked up in kArrayFormulas as row - kArrayRow.
constexpr int32_t kArrayRow = static_cast<int32_t>(std::size(kFormulas));  // the array formulas after them
// The last row that holds a formula, inclusive, so loops over all formulas run to <= kLastRow.
// With eight array formulas it is kArrayRow + 7.
constexpr int32_t kLastRow = kArrayRow + static_cast<int32_t>(std::size(kArrayFormulas)) - 1;

// Lays out the sheet the formula tests share: labels in column A, formulas in column B, and the
// data from column E rightwards. Expects a new workbook with its one first sheet. The formulas
// refer to the data by fixed addresses, so moving a block or changing a number changes what they
// test. Column Z stays empty on purpose: ISBLANK(Z1) and the lookups of Z1 rely on it.
void FillData(TdxSpreadSheet& ABook) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  auto* other = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Other"));
  // Other!A1, the one value reached across sheets: SUM(E1:E6)+Other!A1 is 23 + 100 = 123.
  other->CreateCell(0, 0)->SetAsFloat(100);
  // Repeated values are deliberate. The 1 that stands twice in E gives the mode and rank functions
  // a tie, and makes SUMPRODUCT(1/COUNTIF(E1:E6,E1:E6)) 5, the count of distinct numbers among
  // six. In the array formula with MATCH, E=1 holds in rows 2 and 4 and F=8 in rows 4 and 6, so
  // row 4 alone meets both and INDEX gives "date". The serials in h are the first days of January
  // to June 2023, so MONTH(H1:H6)=3 picks row 3.
  const double e[] = {3, 1, 4, 1, 5, 9}, f[] = {2, 7, 1, 8, 2, 8},
               h[] = {44927, 44958, 44986, 45017, 45047, 45078};
  const char16_t* g[] = {u"apple", u"banana", u"cherry", u"date", u"elder", u"fig"};
  // Column indexes count from zero, so 4 to 7 are E to H, and row 0 is the sheet's row 1. There
  // are no header rows here: E1 is already a number.
  for (int32_t row = 0; row < 6; ++row) {
    view->CreateCell(row, 4)->SetAsFloat(e[row]);
    view->CreateCell(row, 5)->SetAsFloat(f[row]);
    view->CreateCell(row, 6)->SetAsString(g[row]);
    view->CreateCell(row, 7)->SetAsDateTime(h[row]);
  }
  // A small database, its criteria and a lookup criterion.
  const char16_t* names[] = {u"Name", u"ann", u"bob", u"cid", u"dan"};
  // One entry shorter than names, whose first entry is the header. With the criterion Age >=30
  // three records remain (30, 35 and 30), so DSUM of their scores is 88 + 75 + 60 = 223.
  const double ages[] = {30, 25, 35, 30}, scores[] = {88, 92, 75, 60};
  view->CreateCell(0, 10)->SetAsString(u"Age");
  view->CreateCell(0, 11)->SetAsString(u"Score");
  for (int32_t row = 0; row < 5; ++row) {
    view->CreateCell(row, 9)->SetAsString(names[row]);
    // Row 0 has its headers from the two lines before the loop, and row - 1 would be an index of
    // -1 there.
    if (row > 0) {
      view->CreateCell(row, 10)->SetAsFloat(ages[row - 1]);
      view->CreateCell(row, 11)->SetAsFloat(scores[row - 1]);
    }
  }
  // Criteria for the database functions: a field name above its condition. The field names must
  // equal the headers in J1:L1 or no column is matched. N1:N2 selects several records, while P1:P2
  // selects the single "bob", which DGET needs since it gives an error for more than one match;
  // its score is 92.
  view->CreateCell(0, 13)->SetAsString(u"Age");
  view->CreateCell(1, 13)->SetAsString(u">=30");
  view->CreateCell(0, 15)->SetAsString(u"Name");
  view->CreateCell(1, 15)->SetAsString(u"bob");

  // Built from the caption the first sheet has, so the name does not depend on what a new workbook
  // calls that sheet. The caption goes in without quotes, so it has to be one that needs none.
  // SUM(DataE)*Rate is then 23 * 0.5 = 11.5, which covers a name for an area and a name for a
  // constant.
  ABook.DefinedNames().Add(u"DataE", u"=" + view->Caption() + u"!$E$1:$E$6");
  ABook.DefinedNames().Add(u"Rate", u"=0.5");
  TdxSpreadSheetFormulaParser parser(&ABook);
  // Error cells among numbers: =1/0, 5, 30 and #REF!, 5, 7.
  if (!parser.ParseFormula(u"=1/0", view->CreateCell(0, 17))) ADD_FAILURE() << "=1/0";
  view->CreateCell(1, 17)->SetAsFloat(5);
  view->CreateCell(2, 17)->SetAsFloat(30);
  // An error held as a constant, beside R1 where the error is the result of a formula, so the
  // criteria functions meet both kinds. They must pass over the error: SUMIF(S1:S3,">0") is 5 + 7
  // = 12 and COUNTIF(R1:R3,">20") is 1.
  view->CreateCell(0, 18)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecRefErr);
  view->CreateCell(1, 18)->SetAsFloat(5);
  view->CreateCell(2, 18)->SetAsFloat(7);
  // The label is the formula's text without "=", so it stays a text and names the row in the
  // reports. Functions that change from one calculation to the next are listed in forms with a
  // fixed result, such as RAND()<1 and RANDBETWEEN(3,3), because the two programs calculate at
  // different moments. A formula that does not parse is recorded as a failure without stopping the
  // loop, so one run names them all.
  for (int32_t row = 0; row < kArrayRow; ++row) {
    view->CreateCell(row, 0)->SetAsString(platform::FromUtf8(kFormulas[row]));
    if (!parser.ParseFormula(u"=" + platform::FromUtf8(kFormulas[row]), view->CreateCell(row, 1)))
      ADD_FAILURE() << "does not parse here: " << kFormulas[row];
  }
  // An empty cell, 0 and 5 beside 1, -7 and 9; texts among errors and a number.
  view->CreateCell(1, 20)->SetAsFloat(0);
  // U1 is left without a cell while U2 holds a real 0. That pair tells an engine that takes an
  // empty lookup value for 0 from one that finds nothing: VLOOKUP(Z1,U1:V3,2,FALSE) must not
  // answer with the -7 beside the 0, but VLOOKUP(U2,U1:V3,2,FALSE) must.
  view->CreateCell(2, 20)->SetAsFloat(5);
  const double v[] = {1, -7, 9};
  for (int32_t row = 0; row < 3; ++row) view->CreateCell(row, 21)->SetAsFloat(v[row]);
  // W1:W5 becomes "a", #DIV/0!, #N/A, 4 and "ab". Text masks count texts and not the errors or the
  // number, so COUNTIF(W1:W5,"a*") is 2, and the criterion "#N/A" counts the one cell with that
  // error.
  view->CreateCell(0, 22)->SetAsString(u"a");
  if (!parser.ParseFormula(u"=1/0", view->CreateCell(1, 22))) ADD_FAILURE() << "=1/0";
  if (!parser.ParseFormula(u"=NA()", view->CreateCell(2, 22))) ADD_FAILURE() << "=NA()";
  view->CreateCell(3, 22)->SetAsFloat(4);
  view->CreateCell(4, 22)->SetAsString(u"ab");
  // The label gets braces to tell an array formula from a plain one in the reports. TRect takes
  // left, top, right, bottom with both corners included, so {1, row, 1, row} is the single cell in
  // column B and each array formula shows its first result there.
  for (int32_t row = kArrayRow; row <= kLastRow; ++row) {
    const String formula = platform::FromUtf8(kArrayFormulas[row - kArrayRow]);
    view->CreateCell(row, 0)->SetAsString(u"{" + formula + u"}");
    view->AddArrayFormula(u"=" + formula, TRect{1, row, 1, row});
  }
  // Calculated once everything stands: the formulas of column B were parsed before columns U to W
  // were filled, and several of them read those columns. OurValue later takes the results this
  // leaves in the cells.
  ABook.FormulaController().Calculate();
}

// Writes a result the way LibreOffice's comma-separated export does, so that the two can be
// compared as text first. Fifteen significant digits are what a double carries faithfully in
// decimal: 0.1 is written "0.1", not with a tail of noise, and a whole double such as 23.0 is
// written "23", just like an integer.
std::string Describe(const platform::Variant& AValue) {
  std::ostringstream out;
  out.precision(15);
  switch (AValue.Type()) {
    case platform::VariantType::Boolean:
      return AValue.AsBoolean() ? "TRUE" : "FALSE";
    case platform::VariantType::Int64:
      out << AValue.AsInt64();
      return out.str();
    case platform::VariantType::Double:
      out << AValue.AsDouble();
      return out.str();
    // A date is written as its serial number, the same form TheirNumber turns LibreOffice's
    // "MM/DD/YYYY" into. DATE(2024,2,29) is 45351 on both sides.
    case platform::VariantType::Date:
      out << AValue.AsDate().Value;
      return out.str();
    case platform::VariantType::String:
      return platform::ToUtf8(AValue.AsString());
    case platform::VariantType::Error:
      // Errors are compared by their text, such as "#DIV/0!", which is what stands in the exported
      // file; a numeric code would match nothing there.
      return platform::ToUtf8(dxSpreadSheetUtils::ErrorCodeToString(
          static_cast<TdxSpreadSheetFormulaErrorCode>(AValue.AsError().Code)));
    default:
      // A value of any other type becomes an empty text, which equals an empty field of the
      // exported file.
      return "";
  }
}

// A date ("MM/DD/YYYY") or time ("HH:MM:SS AM") as LibreOffice writes a formula result that it
// formats as one, as a serial number; the text itself otherwise. Its error code for an invalid
// argument is the file's "#NUM!".
std::string TheirNumber(const std::string& AText) {
  // Has to come first: the text would pass through every number pattern below unchanged and then
  // differ from the "#NUM!" Describe writes.
  if (AText == "Err:502") return "#NUM!";
  // A rate LibreOffice formats as a percentage ("8.9%").
  if (AText.size() > 1 && AText.back() == '%') {
    // The number must fill everything before the sign, so "8.9%" becomes "0.089" while a text that
    // merely ends in "%" falls through unchanged. std::from_chars takes "." as the decimal point
    // whatever the locale.
    double percent = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size() - 1, percent);
    if (error == std::errc() && end == AText.data() + AText.size() - 1) {
      std::ostringstream out;
      out.precision(15);
      out << percent / 100;
      return out.str();
    }
  }
  // The date and the time patterns fill separate variables, so a date pattern that matches halfway
  // leaves nothing behind that could spoil the time.
  int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
  char half[3] = {};
  // Month first, then day, then year. The length check keeps longer or shorter texts that happen
  // to begin like a date from being read as one.
  if (AText.size() == 10 && std::sscanf(AText.c_str(), "%2d/%2d/%4d", &m, &d, &y) == 3) {
    // Days from the civil date, counted from 1899-12-30.
    y -= m <= 2;
    // Years are counted from March here, which puts the leap day at the end of the year; January
    // and February therefore belong to the year before. An era is 400 years, after which the
    // calendar repeats, and the - 399 makes the division round down for negative years too. For
    // 02/29/2024 the year becomes 2023 and the era 5.
    const int era = (y >= 0 ? y : y - 399) / 400;
    // Year within the era, 0 to 399; 23 in the example.
    const int yoe = y - era * 400;
    // Day within the March-based year, from 0. March counts as month 0 and February as month 11,
    // and (153 * month + 2) / 5 gives the days before that month with its mix of 30 and 31. For 29
    // February: (153 * 11 + 2) / 5 = 337, plus 29 - 1, is 365.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Day within the era: a leap day every fourth year, less one each hundredth. The 400th needs
    // no term because yoe stops at 399. The example gives 23 * 365 + 5 - 0 + 365 = 8765.
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. Taking off 719468 moves the count to start at
    // 1970-01-01, and 25569 is that day's serial number counted from 1899-12-30. The example ends
    // as 730485 + 8765 - 719468 + 25569 = 45351.
    return std::to_string(era * 146097 + doe - 719468 + 25569);
  }
  // All four parts must be there; a time without AM or PM stays text. The field width of 2 leaves
  // room for the closing null in half[3].
  if (std::sscanf(AText.c_str(), "%2d:%2d:%2d %2s", &hh, &mm, &ss, half) == 4) {
    // The remainder comes first because 12 stands for zero on this clock: 12 AM is hour 0 and 12
    // PM is hour 12. "01:30:00 PM" gives 13, and (13 * 3600 + 30 * 60) / 86400 is 0.5625 of a day,
    // as TIMEVALUE("13:30") has it here.
    hh = hh % 12 + (std::string(half) == "PM" ? 12 : 0);
    std::ostringstream out;
    out.precision(15);
    out << (hh * 3600 + mm * 60 + ss) / 86400.0;
    return out.str();
  }
  return AText;
}

// Numbers agree to nine significant digits (two libraries of numerical methods do not agree on
// the last ones); everything else exactly.
bool SameValue(const std::string& AOurs, std::string ATheirs) {
  // The second argument alone is converted, so the order of the arguments matters: a value from
  // Describe goes first and one from LibreOffice second.
  ATheirs = TheirNumber(ATheirs);
  // Settles texts, logical values and error codes, which have to be equal to the letter. What goes
  // on from here can agree as numbers alone.
  if (AOurs == ATheirs) return true;
  double a = 0, b = 0;
  // The returned pointers show how far each number reached. Without the checks on them "12abc"
  // would count as 12 and agree with "12". An empty text gives an error here, so an empty value
  // does not agree with 0.
  const auto [pa, ea] = std::from_chars(AOurs.data(), AOurs.data() + AOurs.size(), a);
  const auto [pb, eb] = std::from_chars(ATheirs.data(), ATheirs.data() + ATheirs.size(), b);
  if (ea != std::errc() || eb != std::errc() || pa != AOurs.data() + AOurs.size() ||
      pb != ATheirs.data() + ATheirs.size())
    return false;
  // The tolerance is relative above 1 and a flat 1e-9 below it: around 1234.5 it is about 1.2e-6,
  // while small results near zero are not held to a relative error they could not keep.
  // BESSELK(1.5,1) shows how tight it is: 0.2773878036 and 0.2773878005 differ by 3.1e-9 and so
  // need their entry in kWhereLibreOfficeDiffers.
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Whether every function a formula names is built here; a formula that names one that is not
// reads "#NAME?" until it is, and is left out of the comparison.
bool AllFunctionsBuilt(const std::string& AFormula) {
  // Walks the text once, without the parser, and looks up each name in the repository by its
  // built-in name. It therefore needs the formula as kFormulas spells it; names as shown under
  // another interface language would not be found.
  for (size_t at = 0; at < AFormula.size(); ++at) {
    // Text in quotes is stepped over, so that "MCMXCIX" or "FF" is not taken for a name. A doubled
    // quote inside a text works as the end of one text and the start of the next. An unclosed
    // quote ends the scan.
    if (AFormula[at] == '"') {
      at = AFormula.find('"', at + 1);
      if (at == std::string::npos) break;
      continue;
    }
    // A name starts at a capital letter that does not continue a word, so a capital after a digit,
    // a letter or a dot is not tried as a name of its own.
    if (!std::isupper(static_cast<unsigned char>(AFormula[at])) ||
        (at > 0 && (std::isalnum(static_cast<unsigned char>(AFormula[at - 1])) || AFormula[at - 1] == '.')))
      continue;
    // Digits and dots belong to the name, so LOG10 and CEILING.MATH are looked up whole.
    size_t end = at;
    while (end < AFormula.size() &&
           (std::isalnum(static_cast<unsigned char>(AFormula[end])) || AFormula[end] == '.'))
      ++end;
    // The bracket tells a function from the rest: E1, DataE and a bare TRUE also start with a
    // capital but are passed over, while TRUE() is looked up.
    if (end < AFormula.size() && AFormula[end] == '(') {
      TdxSpreadSheetFunctionInfo* info = GetSpreadSheetFunctionsRepository().GetInfoByBuiltInName(
          platform::FromUtf8(AFormula.substr(at, end - at)));
      // The repository may know a name without having a function behind it that can be used, so
      // being found is not enough.
      if (info == nullptr || !info->IsValid()) return false;
    }
    at = end;
  }
  return true;
}

// Reads the result held in column B without calculating, so the workbook must have its values by
// then. A cell that is absent or came back as a plain constant gives "(no formula)", which shows
// up as a difference against a real result instead of being skipped.
std::string OurValue(TdxSpreadSheetTableView& AView, int32_t ARow) {
  TdxSpreadSheetCell* cell = AView.GetCell(ARow, 1);
  if (cell == nullptr || !cell->IsFormula()) return "(no formula)";
  return Describe(cell->AsFormula()->Value());
}

}  // namespace xlsxformulainterop

using namespace xlsxformulainterop;

// Values travel from the cells of this workbook on one side, and through the package, LibreOffice
// and its exported text on the other. LibreOffice gets the formulas as our writer wrote them, so a
// difference may come from the writer as well as from a function.
TEST(TdxSpreadSheetXLSXFormulaInterop, EveryFamilyCalculatesAsLibreOfficeCalculatesOurPackage) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  // Both calls come before the workbook is filled: FillData parses and calculates, which needs the
  // engine, and saving to ".xlsx" needs the format registered.
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  TScratch scratch("xlsx-formulas");
  TdxSpreadSheet book;
  FillData(book);
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  const fs::path ours = scratch.Folder / "ours.xlsx";
  book.SaveToFile(platform::FromUtf8(ours.string()));
  ASSERT_TRUE(Convert(scratch, ours, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false",
                      scratch.Folder / "csv"));
  // The converted file takes the stem of its source, hence ours.csv. Its lines are matched to
  // sheet rows by position, and ReadCsv splits at each line feed even inside quotes, so a formula
  // added to the lists must not give a text of several lines or all rows after it would be
  // compared with the wrong neighbour.
  const auto rows = ReadCsv(scratch.Folder / "csv" / "ours.csv");
  // Results are gathered over all rows and judged at the end, so a single run shows every formula
  // that differs. Of the four texts only differences can fail the test.
  std::string differences, notBuilt, unknownThere, knownFaults;
  for (int32_t row = 0; row <= kLastRow; ++row) {
    // Field 1 is column B. A file that ends early or a row with a single field gives "(missing)",
    // which is reported like any other difference and keeps the index within bounds.
    const std::string theirs =
        static_cast<size_t>(row) < rows.size() && rows[static_cast<size_t>(row)].size() > 1
            ? rows[static_cast<size_t>(row)][1]
            : "(missing)";
    const std::string mine = OurValue(*view, row);
    const std::string formula = platform::ToUtf8(view->GetCell(row, 0)->AsString());
    // The order of these cases matters. A function not built here gives "#NAME?" on our side and
    // would look like a difference, so it is sorted out first. "#NAME?" from LibreOffice is put
    // aside when ours is something else; when both say it, the values simply agree. The row check
    // must stand before the lookup, since kFormulas has no entry for the array formulas.
    if (row < kArrayRow && !AllFunctionsBuilt(kFormulas[row]))
      notBuilt += " " + formula;
    else if (theirs == "#NAME?" && mine != theirs)
      unknownThere += " " + formula;
    else if (!SameValue(mine, theirs))
      (IsKnownEngineFault(formula) || IsWhereLibreOfficeDiffers(formula) ? knownFaults : differences) +=
          formula + ": ours " + mine + ", theirs " + theirs + "\n";
  }
  if (!knownFaults.empty())
    std::cout << "Known faults of the functions, and where LibreOffice differs:\n" << knownFaults;
  // Comparing with an empty text makes the failure message print the whole list.
  EXPECT_EQ(differences, "");
  if (!notBuilt.empty()) std::cout << "Not compared, not built here yet:" << notBuilt << "\n";
  if (!unknownThere.empty()) std::cout << "Not compared, unknown to LibreOffice:" << unknownThere << "\n";
}

// The same formulas typed again in a workbook of the Russian locale under the Russian interface, as
// it shows them (Russian names, ";" and ","): the package holds the formulas as first written, with
// the built-in names, and LibreOffice calculates them as they calculate here. (Array constants are
// left out: their Russian notation, ":" between rows, does not read back yet.)
TEST(TdxSpreadSheetXLSXFormulaInterop, FormulasTypedInRussianCalculateAsLibreOfficeCalculatesThem) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  TScratch scratch("xlsx-russian-formulas");
  TdxSpreadSheet book;
  FillData(book);
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  // One slot for each plain formula, indexed by row; the rows that are not compared stay empty.
  std::vector<String> english(static_cast<size_t>(kArrayRow));
  // Decides for all the loops below which rows take part, so that they agree on it. It looks at
  // the workbook as filled here, not at the reopened one, and a formula lost on the way is
  // therefore still compared and reported.
  const auto compared = [&](int32_t ARow) {
    return AllFunctionsBuilt(kFormulas[ARow]) && std::strchr(kFormulas[ARow], '{') == nullptr &&
           view->GetCell(ARow, 1) != nullptr && view->GetCell(ARow, 1)->AsFormula() != nullptr;
  };
  // Must run before the locale changes below: AsText writes the names of the language in force at
  // the time, and these texts are the originals the reopened package is held against.
  for (int32_t row = 0; row < kArrayRow; ++row)
    if (compared(row)) english[static_cast<size_t>(row)] = view->GetCell(row, 1)->AsFormula()->AsText();
  int32_t inRussian = 0;
  {
    // The brace block limits this object's life: retyping and saving happen while it exists,
    // reopening and comparing after it is gone.
    const TdxLocaleScope russian(platform::TextTable::RussianLocale);
    book.FormatSettings().SetLocaleID(1049);
    for (int32_t row = 0; row < kArrayRow; ++row) {
      if (!compared(row)) continue;
      // The same formula object now shows itself in Russian notation. That text, not the English
      // one, is typed back in, so both the writing and the reading of Russian names and separators
      // are tested.
      const String typed = view->GetCell(row, 1)->AsFormula()->AsText();
      // Formulas without any function name or separator, such as 1/0, read the same in both
      // languages and are not counted.
      if (typed != english[static_cast<size_t>(row)]) ++inRussian;
      view->CreateCell(row, 1)->SetText(typed, true);
    }
    // Saved while Russian is still in force, because that is when names of the wrong language
    // could slip into the package.
    book.SaveToFile(platform::FromUtf8((scratch.Folder / "russian.xlsx").string()));
  }
  // Guards against a test that proves nothing: had the switch of language no effect, every formula
  // would be retyped in English and all comparisons below would pass. Hundreds of formulas take
  // part, so 100 is a low bar.
  EXPECT_GT(inRussian, 100) << "the formulas did not show in Russian";
  TdxSpreadSheet reopened;
  // A different locale from the one the formulas were typed under, set before loading, so the
  // texts compared below do not lean on the Russian settings of the first workbook.
  reopened.FormatSettings().SetLocaleID(1033);
  reopened.LoadFromFile(platform::FromUtf8((scratch.Folder / "russian.xlsx").string()));
  // Stands before any value is read from the reopened workbook, since the comparison is about what
  // its formulas give here.
  reopened.FormulaController().CalculateAll();
  auto* back = dynamic_cast<TdxSpreadSheetTableView*>(reopened.GetSheet(0));
  ASSERT_TRUE(Convert(scratch, scratch.Folder / "russian.xlsx",
                      "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false",
                      scratch.Folder / "csv"));
  const auto rows = ReadCsv(scratch.Folder / "csv" / "russian.csv");
  std::string changed, differences, knownFaults;
  for (int32_t row = 0; row < kArrayRow; ++row) {
    if (!compared(row)) continue;
    TdxSpreadSheetCell* cell = back->GetCell(row, 1);
    // A cell that is gone or holds no formula gives an empty text, which differs from the original
    // and is listed as changed.
    const String written =
        cell != nullptr && cell->AsFormula() != nullptr ? cell->AsFormula()->AsText() : u"";
    if (written != english[static_cast<size_t>(row)])
      changed +=
          platform::ToUtf8(english[static_cast<size_t>(row)]) + " -> " + platform::ToUtf8(written) + "\n";
    const std::string theirs =
        static_cast<size_t>(row) < rows.size() && rows[static_cast<size_t>(row)].size() > 1
            ? rows[static_cast<size_t>(row)][1]
            : "(missing)";
    // Taken from the reopened workbook, so the value belongs to the formula as it went through the
    // package, not to the one first parsed.
    const std::string mine = OurValue(*back, row);
    const std::string formula = kFormulas[row];
    if (theirs == "#NAME?" && mine != theirs) continue;  // unknown to LibreOffice
    if (!SameValue(mine, theirs))
      (IsKnownEngineFault(formula) || IsWhereLibreOfficeDiffers(formula) ? knownFaults : differences) +=
          formula + ": ours " + mine + ", theirs " + theirs + "\n";
  }
  // Two separate verdicts: the first lists formulas whose text did not survive typing and saving,
  // the second those that survived but calculate differently in LibreOffice.
  EXPECT_EQ(changed, "");
  EXPECT_EQ(differences, "");
}

TEST(TdxSpreadSheetXLSXFormulaInterop, LibreOfficesFormulasOpenHereWithTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  TScratch scratch("xlsx-formulas");
  TdxSpreadSheet book;
  FillData(book);
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  TdxSpreadSheet theirs;
  // Two files of the same name are involved: ours.xlsx in the scratch folder and LibreOffice's
  // copy of it in the "theirs" subfolder, so the copy does not replace the original.
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  std::string differences;
  for (int32_t row = 0; row <= kLastRow; ++row) {
    const std::string mine = OurValue(*view, row), back = OurValue(*read, row);
    // Neither list of exceptions is consulted in this test: a formula listed there must still give
    // the same value after the round trip.
    if (row < kArrayRow && !AllFunctionsBuilt(kFormulas[row])) continue;
    // The report adds the formula as it came back, which shows whether LibreOffice rewrote it or
    // the same formula gave another value.
    if (!SameValue(mine, back))
      differences += platform::ToUtf8(view->GetCell(row, 0)->AsString()) + ": ours " + mine + ", read back " +
                     back +
                     (read->GetCell(row, 1) && read->GetCell(row, 1)->IsFormula()
                          ? " from " + platform::ToUtf8(read->GetCell(row, 1)->AsFormula()->AsText())
                          : std::string()) +
                     "\n";
  }
  EXPECT_EQ(differences, "");
}

// Sums over ranges of sheets: LibreOffice shows the sums of our package, and its own package and
// OpenDocument file of it read back here with the same ranges and sums.
TEST(TdxSpreadSheetXLSXFormulaInterop, RangesOfSheetsSumAlikeThereAndBack) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("xlsx-formula-ranges");
  TdxSpreadSheet book;
  auto* summary = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  // Names without blanks: LibreOffice reads no range of sheets quoted as one ("'Jan:Mar 2'!").
  for (const char16_t* name : {u"Jan", u"Feb", u"Mar"}) {
    auto* month = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(name));
    // SheetCount already includes the sheet just added and the summary, so B2 is 20, 30 and 40 on
    // the three sheets. The order of adding matters, since a range of sheets takes in those that
    // stand between its ends.
    month->CreateCell(1, 1)->SetAsFloat(book.SheetCount() * 10.0);
    month->CreateCell(2, 2)->SetAsFloat(1);
  }
  const char16_t* const formulas[] = {u"=SUM(Jan:Mar!B2)", u"=SUM(Feb:Mar!B2:C3)", u"=COUNT(Jan:Feb!B2:C3)"};
  // In the order of the formulas: 20 + 30 + 40 = 90; (30 + 1) + (40 + 1) = 72 for February and
  // March with both filled cells; and two numbers on each of two sheets make a count of 4.
  const std::string shown[] = {"90", "72", "4"};
  TShownColumn expected(summary);
  TdxSpreadSheetFormulaParser parser(&book);
  // Add records the expected text, writes the label in column A and returns the new cell in column
  // B of the same row, which the parser then fills. The rows therefore follow the order of the
  // formulas, and the loop further down relies on that.
  for (size_t i = 0; i < std::size(formulas); ++i)
    parser.ParseFormula(formulas[i], expected.Add("range", shown[i]));
  const fs::path ours = SaveOurs(scratch, book, "ours.xlsx");
  // A failed conversion gives no rows and fails inside ExpectShownIn. Its fatal checks leave that
  // method alone, so the reading back below still runs.
  expected.ExpectShownIn(ShownByOffice(scratch, ours, "csv:Text - txt - csv (StarCalc):44,34,76,1"));
  // Each name serves both as the conversion filter and as the extension of the file to open. Both
  // conversions start from our own package, so a fault in one does not carry over to the other.
  for (const char* extension : {"xlsx", "ods"}) {
    SCOPED_TRACE(extension);
    TdxSpreadSheet theirs;
    ASSERT_TRUE(OpenTheirs(scratch, ours, extension, extension, theirs));
    auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
    ASSERT_NE(read, nullptr);
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(formulas)); ++row) {
      SCOPED_TRACE(row + 1);
      TdxSpreadSheetCell* cell = read->GetCell(row, 1);
      // A failure here ends the whole test, the second file format included, because the lines
      // below use the cell.
      ASSERT_TRUE(cell != nullptr && cell->IsFormula());
      // LibreOffice writes a cell of a range of sheets as an area of one cell ("Jan:Mar!B2:B2").
      const std::string text = platform::ToUtf8(cell->AsFormula()->AsText());
      // Just the part up to and including "!" is compared, "=SUM(Jan:Mar!" for the first formula,
      // as the area after it may be spelled in another way. A text without "!" is cut to nothing,
      // since npos + 1 is 0, and so fails the comparison.
      const std::string typed = platform::ToUtf8(formulas[row]);
      EXPECT_EQ(text.substr(0, typed.find('!') + 1), typed.substr(0, typed.find('!') + 1)) << text;
      EXPECT_EQ(platform::ToUtf8(cell->DisplayText()), shown[row]);
    }
  }
}

namespace xlsxformulainterop {

// A month's payroll as a Russian accountant keeps it: a staff sheet (name, department, hourly
// rate), a timesheet of day codes under a row of the month's dates ("Я" a day worked, "В" a day
// off, "Б" sick), and on the first sheet, one formula a row, what each person earns: days and
// hours by COUNTIF, weekend work by SUMPRODUCT over WEEKDAY of the dates, the rate by VLOOKUP, the
// department by INDEX and MATCH, the pay rounded with a bonus by a defined name, and the
// departments' totals by SUMIF.
void FillPayroll(TdxSpreadSheet& ABook, std::vector<std::string>& AFormulas) {
  // AFormulas is an output: it is emptied and refilled, and the index of a formula is its
  // zero-based row on the first sheet, which the caller uses to find its value. The first sheet's
  // Cyrillic caption also goes through the package, though no formula refers to it.
  auto* payroll = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  payroll->SetCaption(u"Ведомость");
  auto* staff = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Staff"));
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Tabel"));
  const char16_t* names[] = {u"Иванов", u"Петрова", u"Сидоров", u"Кузнецова", u"Смирнов", u"Попова"};
  const char16_t* departments[] = {u"Склад", u"Бухгалтерия", u"Склад", u"Продажи", u"Продажи", u"Склад"};
  const double rates[] = {350, 420.5, 310, 505.25, 388, 299.9};
  const char16_t* codes[] = {u"Я", u"В", u"Б"};
  staff->CreateCell(0, 0)->SetAsString(u"ФИО");
  staff->CreateCell(0, 1)->SetAsString(u"Отдел");
  staff->CreateCell(0, 2)->SetAsString(u"Ставка");
  sheet->CreateCell(0, 0)->SetAsString(u"ФИО");
  // The 31 days take columns 1 to 31, which are B to AF; the addresses in the formulas below
  // depend on that width.
  for (int32_t day = 0; day < 31; ++day) {
    TdxSpreadSheetCell* date = sheet->CreateCell(0, 1 + day);
    date->SetAsDateTime(46388 + day);  // 01.01.2027 ...
    date->Style().DataFormat().SetFormatCodeID(14);
  }
  for (int32_t i = 0; i < 6; ++i) {
    staff->CreateCell(1 + i, 0)->SetAsString(names[i]);
    staff->CreateCell(1 + i, 1)->SetAsString(departments[i]);
    staff->CreateCell(1 + i, 2)->SetAsFloat(rates[i]);
    sheet->CreateCell(1 + i, 0)->SetAsString(names[i]);
    for (int32_t day = 0; day < 31; ++day) {
      // A fixed pattern instead of random codes, so every run has the same figures. Sickness is
      // tested first and overrides the other two. Otherwise five days worked and two off repeat,
      // shifted by one day from person to person, so the days off do not follow the calendar and
      // work on weekends occurs. The first person is sick on days 0, 11 and 22, has 8 days off and
      // works the remaining 20.
      const int32_t code = (day * 7 + i * 3) % 11 == 0 ? 2 : (day + i) % 7 < 5 ? 0 : 1;
      sheet->CreateCell(1 + i, 1 + day)->SetAsString(codes[code]);
    }
  }
  ABook.DefinedNames().Add(u"Bonus", u"=0.15");
  AFormulas.clear();
  for (int32_t i = 0; i < 6; ++i) {
    // Both other sheets keep a header in row 1, so person 0 is in row 2 and the codes are
    // Tabel!B2:AF2.
    const std::string row = std::to_string(2 + i), name = "Tabel!A" + row,
                      days = "Tabel!B" + row + ":AF" + row;
    AFormulas.push_back("COUNTIF(" + days + ",\"Я\")");
    AFormulas.push_back("COUNTIF(" + days + ",\"Я\")*8");
    AFormulas.push_back("COUNTIF(" + days + ",\"Б\")");
    // With type 2, WEEKDAY counts from Monday as 1, so above 5 means Saturday or Sunday. The row
    // of dates and the row of codes have the same 31 columns and are multiplied day by day. The
    // first person gets 9: ten weekend days in the month, less one spent sick.
    AFormulas.push_back("SUMPRODUCT((WEEKDAY(Tabel!$B$1:$AF$1,2)>5)*(" + days + "=\"Я\"))");
    // The exact match is needed because the staff are not in alphabetical order.
    AFormulas.push_back("VLOOKUP(" + name + ",Staff!$A$2:$C$7,3,FALSE)");
    AFormulas.push_back("INDEX(Staff!$B$2:$B$7,MATCH(" + name + ",Staff!$A$2:$A$7,0))");
    // Repeats the counting and the lookup inside one formula instead of pointing at the cells
    // above, so nesting and the defined name are tested together. For the first person 20 * 8 *
    // 350 * 1.15 = 64400.
    AFormulas.push_back("ROUND(COUNTIF(" + days + ",\"Я\")*8*VLOOKUP(" + name +
                        ",Staff!$A$2:$C$7,3,FALSE)*(1+Bonus),2)");
  }
  // The sum is over hourly rates, not over pay: the first department has 350 + 310 + 299.9 = 959.9
  // for three people. Its average in the last formula is rounded to 319.97.
  for (const char* department : {"Склад", "Бухгалтерия", "Продажи"}) {
    AFormulas.push_back(std::string("SUMIF(Staff!$B$2:$B$7,\"") + department + "\",Staff!$C$2:$C$7)");
    AFormulas.push_back(std::string("COUNTIF(Staff!$B$2:$B$7,\"") + department + "\")");
  }
  AFormulas.push_back("SUMPRODUCT(COUNTIF(Tabel!B2:AF7,\"Я\")*1)");
  AFormulas.push_back("SUMPRODUCT((Tabel!B2:AF7=\"Б\")*1)");
  AFormulas.push_back(
      "ROUND(SUMPRODUCT(Staff!C2:C7,(Staff!B2:B7=\"Склад\")*1)/COUNTIF(Staff!B2:B7,\"Склад\"),2)");
  // The sheets and the name Bonus exist by now, as the formulas refer to both.
  TdxSpreadSheetFormulaParser parser(&ABook);
  for (size_t r = 0; r < AFormulas.size(); ++r) {
    const int32_t row = static_cast<int32_t>(r);
    payroll->CreateCell(row, 0)->SetAsString(platform::FromUtf8(AFormulas[r]));
    if (!parser.ParseFormula(u"=" + platform::FromUtf8(AFormulas[r]), payroll->CreateCell(row, 1)))
      ADD_FAILURE() << "does not parse here: " << AFormulas[r];
  }
  ABook.FormulaController().Calculate();
}

}  // namespace xlsxformulainterop

// Every value of the payroll, as LibreOffice calculates our package of it.
TEST(TdxSpreadSheetXLSXFormulaInterop, APayrollCalculatesAsLibreOfficeCalculatesIt) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  TScratch scratch("xlsx-payroll");
  TdxSpreadSheet book;
  std::vector<std::string> formulas;
  FillPayroll(book, formulas);
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  const fs::path ours = scratch.Folder / "payroll.xlsx";
  book.SaveToFile(platform::FromUtf8(ours.string()));
  ASSERT_TRUE(Convert(scratch, ours, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false",
                      scratch.Folder / "csv"));
  const auto rows = ReadCsv(scratch.Folder / "csv" / "payroll.csv");
  std::string differences;
  for (size_t row = 0; row < formulas.size(); ++row) {
    // Built like the other comparisons, but no formula is excused here: there is no check for
    // functions not built and no list of known differences, so every row has to agree.
    const std::string theirs = row < rows.size() && rows[row].size() > 1 ? rows[row][1] : "(missing)";
    const std::string mine = OurValue(*view, static_cast<int32_t>(row));
    if (!SameValue(mine, theirs))
      differences += formulas[row] + ": ours " + mine + ", theirs " + theirs + "\n";
  }
  EXPECT_EQ(differences, "");
}
