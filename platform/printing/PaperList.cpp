/*
 * Keeps the fixed paper table and finds an entry by its code with a linear scan.
 */
#include "platform/printing/PaperList.h"

const std::vector<TdxPaper>& dxPapers() {
  // Built on the first call and kept until the process ends, so pointers into it stay valid.
  static const std::vector<TdxPaper> papers{
      {1, u"Letter", u"Letter", 215900, 279400},
      {2, u"Letter Small", u"", 215900, 279400},
      {3, u"Tabloid", u"Tabloid", 279400, 431800},
      {4, u"Ledger", u"", 431800, 279400},
      {5, u"Legal", u"Legal", 215900, 355600},
      {6, u"Statement", u"Statement", 139700, 215900},
      {7, u"Executive", u"Executive", 184150, 266700},
      {8, u"A3", u"A3", 297000, 420000},
      {9, u"A4", u"A4", 210000, 297000},
      {10, u"A4 Small", u"", 210000, 297000},
      {11, u"A5", u"A5", 148000, 210000},
      {12, u"B4 (JIS)", u"B4 (JIS)", 257000, 364000},
      {13, u"B5 (JIS)", u"B5 (JIS)", 182000, 257000},
  };
  return papers;
}

const TdxPaper* dxFindPaperByDMPaper(int32_t ADMPaper) {
  for (const TdxPaper& paper : dxPapers())
    if (paper.DMPaper == ADMPaper) return &paper;
  // A code without an entry, such as the custom 256, gives null.
  return nullptr;
}
