#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class TdxSpreadSheet3DReferenceCustomLink;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetFormatSettings;
class TdxSpreadSheetFormulaToken;

// What a formula being read needs from the workbook reader: sheets by their index in the sheet
// table, names by their 1-based record position, and the formula syntax of the workbook.
class IdxXLSFormulaReaderContext {
 public:
  virtual ~IdxXLSFormulaReaderContext() = default;
  // The sheet prefix of a 3-D reference ("Sheet1!", "'My sheet'!"); empty for a missing sheet.
  virtual String SheetPrefix(int32_t AExternSheetIndex) = 0;
  // The text of a name; false for an index outside the list. AIsFunction: the name is an add-in
  // or newer worksheet function, called through the user-defined function number.
  virtual bool NameText(int32_t AIndex, bool AExternal, String& AText, bool& AIsFunction) = 0;
  virtual const TdxSpreadSheetFormatSettings& FormatSettings() = 0;
};

// Turns parsed formula bytes (postfix tokens, MS-XLS formula format) into formula text for the
// formula engine's parser. Every token is bounded by the bytes given; a formula that cannot be
// read (an unknown token, a stack that underflows, nesting too deep, text over the length limit)
// gives false and no text.
class TdxXLSFormulaReader {
 public:
  // The formula belongs to the cell at (AAnchorRow, AAnchorColumn): relative references of
  // shared formulas are offsets from it.
  TdxXLSFormulaReader(IdxXLSFormulaReaderContext& AContext, int32_t AAnchorRow, int32_t AAnchorColumn);

  // ATokens/ASize: the token bytes; AExtra/AExtraSize: the bytes after them (array constants).
  bool Read(const uint8_t* ATokens, int64_t ASize, const uint8_t* AExtra, int64_t AExtraSize, String& AText);

  // Nesting deeper than this is refused rather than handed to the parser.
  static constexpr int32_t MaxDepth = 256;

 private:
  struct TItem {
    String Text;
    int32_t Precedence;
    int32_t Depth;
  };
  bool Pop(TItem& AItem);
  String Reference(uint16_t ARow, uint16_t AColumnField, bool ARelativeOffsets) const;
  String ArrayText(const uint8_t*& AData, const uint8_t* AEnd, bool& AOk) const;

  IdxXLSFormulaReaderContext& FContext;
  int32_t FAnchorRow, FAnchorColumn;
  std::vector<TItem> FStack;
};

class TdxSpreadSheetDefinedName;

// What a formula being written needs from the workbook writer.
class IdxXLSFormulaWriterContext {
 public:
  virtual ~IdxXLSFormulaWriterContext() = default;
  // The index of a sheet in the sheet table; -1 for a sheet that is not written.
  virtual int32_t SheetIndex(const TdxSpreadSheetCustomView* AView) = 0;
  // The sheet table entry of a range of sheets, first to last; -1 when the table has none.
  virtual int32_t SheetRangeIndex(const TdxSpreadSheetCustomView* AFirst,
                                  const TdxSpreadSheetCustomView* ALast) = 0;
  // The 1-based NAME record of a defined name; 0 when there is none.
  virtual int32_t NameIndex(const String& AName) = 0;
  // The 1-based NAME record of one defined name (a sheet's own name among names of one caption).
  virtual int32_t DefinedNameIndex(const TdxSpreadSheetDefinedName* AName) = 0;
  // The 1-based NAME record of a function called by name; 0 when there is none.
  virtual int32_t FunctionNameIndex(const String& AName) = 0;
  // The sheet table entry of the add-in functions and the 1-based EXTERNNAME record of one of
  // them (the analysis functions, which other programs call through the add-in's names); false
  // when the function is not among them.
  virtual bool AddInFunctionIndex(const String& AName, uint16_t& AExternSheet, uint16_t& AIndex) = 0;
};

// Writes a formula's token tree as parsed formula bytes. Operand classes follow the parameter
// table of the format's classic functions.
class TdxXLSFormulaWriter {
 public:
  // AForCell: a cell's or name's formula (operands outside functions take the value class);
  // AAbsolute: every reference is written without relative flags (names).
  TdxXLSFormulaWriter(IdxXLSFormulaWriterContext& AContext, int32_t AAnchorRow, int32_t AAnchorColumn,
                      bool AForCell, bool AAbsolute);
  // The tokens and the bytes that follow them (array constants); false when a token cannot be
  // written, in which case nothing is usable.
  bool Write(TdxSpreadSheetFormulaToken* ATokens, std::vector<uint8_t>& AData, std::vector<uint8_t>& AExtra);
  // The whole formula as one string token (a formula this format cannot express otherwise).
  static void WriteAsString(const String& AText, std::vector<uint8_t>& AData);
  // Relative parts of references written as offsets from the anchor (the tokens for shared and
  // conditional-format formulas), which other readers take relative to the formula's range.
  void SetRelativeOffsets(bool AValue) { FRelativeOffsets = AValue; }
  // The references beyond the format's grid that the last Write wrote as reference errors.
  int32_t ReferencesBeyondGrid() const { return FReferencesBeyondGrid; }

  // The set of operand classes a parameter of a classic function takes (bits: 1 unused,
  // 2 reference, 4 value, 8 array).
  static uint8_t GetFormulaParameterType(int32_t AFunction, int32_t AParameter);

 private:
  bool WriteChain(TdxSpreadSheetFormulaToken* AToken);
  bool WriteToken(TdxSpreadSheetFormulaToken* AToken);
  uint8_t ClassOf(TdxSpreadSheetFormulaToken* AToken) const;
  // The sheet table entry of a reference's link: its sheet, or its range of sheets; -1 for none.
  int32_t SheetTableIndex(const TdxSpreadSheet3DReferenceCustomLink* ALink) const;
  void WriteCell(int32_t ARow, bool ARowAbsolute, bool ARowError, int32_t AColumn, bool AColumnAbsolute,
                 bool AColumnError);
  void Byte(uint8_t AValue) { FData->push_back(AValue); }
  // The blanks typed before a piece of the text, as space attributes: runs of spaces as
  // ASpaceKind, of line breaks as the kind after it.
  void Blanks(const String& ABlanks, uint8_t ASpaceKind);
  void Word(uint16_t AValue);
  void Double(double AValue);

  IdxXLSFormulaWriterContext& FContext;
  int32_t FAnchorRow, FAnchorColumn;
  bool FForCell, FAbsolute;
  bool FRelativeOffsets = false;
  std::vector<uint8_t>* FData = nullptr;
  std::vector<uint8_t>* FExtra = nullptr;
  int32_t FReferencesBeyondGrid = 0;
};
