#pragma once

#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/ui/SpreadSheetActions.h"

// AutoSum: 0 SUM, 1 AVERAGE, 2 COUNT, 3 MAX, 4 MIN over the selection, as one undo step. Where
// the selection gives no sum to write (one cell), the cell editor opens on the focused cell with
// the function proposed over the numbers right above it (else to its left); in an open editor the
// function goes in at the caret.
class TdxSpreadSheetAutoSumGallery : public TdxSpreadSheetCustomGalleryAction {
 public:
  TdxSpreadSheetAutoSumGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override { AValue = platform::Variant(); }
  void ApplyGalleryValue(const platform::Variant& AValue) override;

  // The run of numbers (values or formulas) right above the cell at ARow, AColumn, else the run
  // right to its left; false when neither neighbour holds a number.
  static bool ProposedSumArea(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn, TRect& AArea);

 private:
  void ProposeInEditor(const String& AName, TdxSpreadSheetTableView& ASheet);
};

// The functions of one category, each valued by its built-in (English) name. Choosing one opens
// the cell editor on the focused cell when none is open and inserts the call at the caret, the
// caret between its brackets; the edit then ends like any typing.
class TdxSpreadSheetCustomFormulasGalleryAction : public TdxSpreadSheetCustomGalleryAction {
 public:
  TdxSpreadSheetCustomFormulasGalleryAction();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override { AValue = platform::Variant(); }
  void ApplyGalleryValue(const platform::Variant& AValue) override;
  virtual TdxSpreadSheetFunctionType FunctionCategory() const = 0;
  // The category's name with its ampersands doubled, so that "Date & Time" shows its "&".
  void RefreshCaption();

 protected:
  void UpdateGalleryTexts() override { RefreshCaption(); }
};

template <TdxSpreadSheetFunctionType ACategory>
class TdxSpreadSheetFormulasGallery : public TdxSpreadSheetCustomFormulasGalleryAction {
 public:
  explicit TdxSpreadSheetFormulasGallery(const Char* AGlyph) {
    FDefaultImageNameInIconLibrary = AGlyph;
    RefreshCaption();
  }
  TdxSpreadSheetFunctionType FunctionCategory() const override { return ACategory; }
};

class TdxSpreadSheetFinancialFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftFinancial> {
 public:
  TdxSpreadSheetFinancialFormulasGallery()
      : TdxSpreadSheetFormulasGallery(u"Function Library\\Financial.png") {}
};
class TdxSpreadSheetLogicalFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftLogical> {
 public:
  TdxSpreadSheetLogicalFormulasGallery() : TdxSpreadSheetFormulasGallery(u"Function Library\\Logical.png") {}
};
class TdxSpreadSheetTextFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftText> {
 public:
  TdxSpreadSheetTextFormulasGallery() : TdxSpreadSheetFormulasGallery(u"Function Library\\Text.png") {}
};
class TdxSpreadSheetDateAndTimeFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftDateTime> {
 public:
  TdxSpreadSheetDateAndTimeFormulasGallery()
      : TdxSpreadSheetFormulasGallery(u"Function Library\\Date&Time.png") {}
};
class TdxSpreadSheetLookupAndReferenceFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftLookupAndReference> {
 public:
  TdxSpreadSheetLookupAndReferenceFormulasGallery()
      : TdxSpreadSheetFormulasGallery(u"Function Library\\Lookup&Reference.png") {}
};
class TdxSpreadSheetMathAndTrigFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftMath> {
 public:
  TdxSpreadSheetMathAndTrigFormulasGallery()
      : TdxSpreadSheetFormulasGallery(u"Function Library\\Math&Trig.png") {}
};
class TdxSpreadSheetStatisticalFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftStatistical> {
 public:
  TdxSpreadSheetStatisticalFormulasGallery()
      : TdxSpreadSheetFormulasGallery(u"Function Library\\Statistical.png") {}
};
class TdxSpreadSheetInformationFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftInformation> {
 public:
  TdxSpreadSheetInformationFormulasGallery()
      : TdxSpreadSheetFormulasGallery(u"Function Library\\Information.png") {}
};
class TdxSpreadSheetCompatibilityFormulasGallery
    : public TdxSpreadSheetFormulasGallery<TdxSpreadSheetFunctionType::ftCompatibility> {
 public:
  TdxSpreadSheetCompatibilityFormulasGallery()
      : TdxSpreadSheetFormulasGallery(u"Function Library\\Compatibility.png") {}
};
