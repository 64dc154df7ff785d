#pragma once

#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"

class TdxSpreadSheetCustomView;
class TdxSpreadSheetDefinedName;
class TdxSpreadSheetDefinedNames;

using TdxSpreadSheetDefinedNameEnumProc = std::function<void(TdxSpreadSheetDefinedName*)>;
// One area a name refers to, with its sheet.
struct TdxSpreadSheetDefinedNameReference {
  TRect Area;
  TdxSpreadSheetCustomView* Sheet;  // not owned
};

// Questions about defined names for the formula editor and the print-area import. A name's
// references are read from its reference text: areas of named sheets joined by the list
// separator, in parentheses or not.
class TdxSpreadSheetDefinedNameHelper {
 public:
  // The names AView can use as cell references: workbook-wide or scoped to AView, referring
  // only to cells, and not internal. Nothing without a sheet.
  static void Enum(TdxSpreadSheetCustomView* AView, const TdxSpreadSheetDefinedNameEnumProc& AProc);
  // The first name (list order, not internal) whose bounding area on AView is exactly AArea.
  static TdxSpreadSheetDefinedName* FindByArea(TdxSpreadSheetDefinedNames& ADefinedNames,
                                               TdxSpreadSheetCustomView* AView, const TRect& AArea);
  // The smallest area holding every reference to the target sheet: the name's scope, else the
  // sheet of its first reference; references to other sheets are left out. (-1, -1, -1, -1)
  // without any.
  static TRect GetBoundingArea(TdxSpreadSheetDefinedName* AName);
  static TRect GetBoundingArea(TdxSpreadSheetDefinedName* AName, TdxSpreadSheetCustomView*& AView);
  // The areas of the references to the target sheet, in order.
  static std::vector<TRect> GetUsedAreas(TdxSpreadSheetDefinedName* AName, TdxSpreadSheetCustomView*& AView);
  // The caption begins with "_xlnm._" in any letter case.
  static bool IsInternalDefinedName(const TdxSpreadSheetDefinedName* AName);
  // The references of the name, in order; false when its text holds anything else (a
  // function, an operator, a constant, an unknown sheet).
  static bool EnumReferences(const TdxSpreadSheetDefinedName* AName,
                             std::vector<TdxSpreadSheetDefinedNameReference>& AReferences);
  static bool IsCellReference(const TdxSpreadSheetDefinedName* AName);
};
