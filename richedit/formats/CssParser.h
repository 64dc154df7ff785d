#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/CssPropertyHolders.h"
#include "richedit/formats/CssSelectorParser.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/Unit.h"

class TdxDocumentModel;

class TdxSimpleDocumentModel;
class TdxSimplePieceTable;
class TdxDocumentModelUnitConverter;

// Style sheets and inline styles: declarations split into property names and values, handed to
// the handlers of a derived parser, which write them into a property set per rule.

enum class TdxCssParserState : uint8_t {
  ReadSelector = 0,
  ReadPropertiesName = 1,
  WaitColonSymbol = 2,
  SkipProperties = 3,  // never entered
  WaitPropertiesValue = 4,
  ReadPropertiesValueInQuotes = 5,
  ReadPropertiesValueInApostrophe = 6,
  ReadPropertiesValueInParentheses = 7,
  ReadPropertiesValue = 8,
  WaitPropertiesKeyword = 9,
  ReadPropertiesKeyword = 10,
  WaitStartComment = 11,
  ReadComment = 12,
  WaitEndComment = 13,
  SkipNestedProperties = 14,
};

// Relative measures that can be resolved only against the element they end up on.
struct TdxRelativeProperties {
  bool HasRelativeProperties = false;
  float RelativeWidth = 0;
  float RelativeHeight = 0;

  const String& UnitRelativeFontSize() const { return FUnitRelativeFontSize; }
  void SetUnitRelativeFontSize(const String& AValue) { SetUnit(FUnitRelativeFontSize, AValue); }
  const String& UnitRelativeFirstLineIndent() const { return FUnitRelativeFirstLineIndent; }
  void SetUnitRelativeFirstLineIndent(const String& AValue) { SetUnit(FUnitRelativeFirstLineIndent, AValue); }
  const String& UnitRelativeLeftIndent() const { return FUnitRelativeLeftIndent; }
  void SetUnitRelativeLeftIndent(const String& AValue) { SetUnit(FUnitRelativeLeftIndent, AValue); }
  const String& UnitRelativeRightIndent() const { return FUnitRelativeRightIndent; }
  void SetUnitRelativeRightIndent(const String& AValue) { SetUnit(FUnitRelativeRightIndent, AValue); }
  const String& UnitRelativeLineSpacing() const { return FUnitRelativeLineSpacing; }
  void SetUnitRelativeLineSpacing(const String& AValue) { SetUnit(FUnitRelativeLineSpacing, AValue); }
  const String& UnitRelativeSpacingAfter() const { return FUnitRelativeSpacingAfter; }
  void SetUnitRelativeSpacingAfter(const String& AValue) { SetUnit(FUnitRelativeSpacingAfter, AValue); }
  const String& UnitRelativeSpacingBefore() const { return FUnitRelativeSpacingBefore; }
  void SetUnitRelativeSpacingBefore(const String& AValue) { SetUnit(FUnitRelativeSpacingBefore, AValue); }
  const String& UnitRelativeWidth() const { return FUnitRelativeWidth; }
  void SetUnitRelativeWidth(const String& AValue) { SetUnit(FUnitRelativeWidth, AValue); }
  const String& UnitRelativeHeight() const { return FUnitRelativeHeight; }
  void SetUnitRelativeHeight(const String& AValue) { SetUnit(FUnitRelativeHeight, AValue); }

  // Empties the nine unit texts and clears the flag; the two numbers stay.
  void Clear();
  // "em", "rem", "ex" and "%" (in any case); nothing else, and not the empty text.
  static bool IsRelative(StringView AUnit);
  bool IsDefaultProperties() const;

 private:
  void SetUnit(String& AField, const String& AValue);

  String FUnitRelativeFontSize;
  String FUnitRelativeFirstLineIndent;
  String FUnitRelativeLeftIndent;
  String FUnitRelativeRightIndent;
  String FUnitRelativeLineSpacing;
  String FUnitRelativeSpacingAfter;
  String FUnitRelativeSpacingBefore;
  String FUnitRelativeWidth;
  String FUnitRelativeHeight;
};

// A scratch document for the cell properties of style rules, with its history off.
std::shared_ptr<TdxDocumentModel> CreateCssCellDocument();

// The formatting values of one rule or style attribute, as the document model understands them.
class TdxCssProperties : public IdxCellPropertiesOwner {
 public:
  // The cell properties live in a scratch document of their own (ACellDocument, or a new one),
  // whose history is off: a set is scratch, and a change of its cell properties must leave no
  // undo step in the reader's document that would outlive the set. Sets that share the scratch
  // document copy their cell properties by index, others by value.
  explicit TdxCssProperties(TdxSimplePieceTable* APieceTable,
                            std::shared_ptr<TdxDocumentModel> ACellDocument = nullptr);
  ~TdxCssProperties() override;
  TdxCssProperties(const TdxCssProperties&) = delete;
  TdxCssProperties& operator=(const TdxCssProperties&) = delete;

  TdxParagraphFormattingBase& CssParagraphProperties() const { return *FCssParagraphProperties; }
  TdxCharacterFormattingBase& CssCharacterProperties() const { return *FCssCharacterProperties; }
  TdxHtmlListLevelProperties& ListLevelProperties() const { return *FListLevelProperties; }
  TdxHtmlTableProperties& TableProperties() const { return *FTableProperties; }
  TdxTableCellProperties& CellProperties() const { return *FCellProperties; }
  TdxHtmlTableRowProperties& RowProperties() const { return *FRowProperties; }
  TdxRelativeProperties& RelativeProperties() { return FRelativeProperties; }
  const TdxRelativeProperties& RelativeProperties() const { return FRelativeProperties; }
  TdxHtmlBordersProperties& BordersProperties() const { return *FBordersProperties; }
  TdxHtmlImageProperties& ImageProperties() const { return *FImageProperties; }
  // Created on first access.
  std::map<String, String>& RawProperties();
  bool HasRawProperties() const { return FRawProperties && !FRawProperties->empty(); }
  // The value a raw property was given; empty when it was not.
  String RawProperty(const String& AName) const;
  TdxHtmlCssFloat CssFloat() const { return FCssFloat; }
  void SetCssFloat(TdxHtmlCssFloat AValue) { FCssFloat = AValue; }
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  const std::shared_ptr<TdxDocumentModel>& CellDocument() const { return FCellDocument; }
  TdxDocumentModelUnitConverter* UnitConverter() const;

  void CopyFrom(const TdxCssProperties& ASource);
  // True when nothing in the set would change an element's formatting.
  bool IsDefaultProperties() const;
  // Back to the state of a new set.
  void Reset();

  // The update bracket of the character, paragraph and cell formatting.
  void BeginUpdate();
  void EndUpdate();

  // The plain history item of the cell properties on their piece table: the set is no cell.
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties* AProperties) override;

 private:
  void InitCharacterProperties();

  TdxSimplePieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxParagraphFormattingBase> FCssParagraphProperties;
  std::unique_ptr<TdxCharacterFormattingBase> FCssCharacterProperties;
  std::unique_ptr<TdxHtmlListLevelProperties> FListLevelProperties;
  std::unique_ptr<TdxHtmlTableProperties> FTableProperties;
  std::shared_ptr<TdxDocumentModel> FCellDocument;          // outlives FCellProperties
  std::unique_ptr<TdxTableCellProperties> FCellProperties;  // owned, this set its owner
  std::unique_ptr<TdxHtmlTableRowProperties> FRowProperties;
  TdxRelativeProperties FRelativeProperties;
  std::unique_ptr<TdxHtmlBordersProperties> FBordersProperties;
  std::unique_ptr<TdxHtmlImageProperties> FImageProperties;
  std::unique_ptr<std::map<String, String>> FRawProperties;  // none until first access
  TdxHtmlCssFloat FCssFloat = TdxHtmlCssFloat::NotSet;
};

// One rule for one selector: the position of the rule in the text, the selector and the values.
class TdxCssElement {
 public:
  TdxCssElement(TdxSimplePieceTable* APieceTable, int32_t AIndex,
                std::shared_ptr<TdxDocumentModel> ACellDocument = nullptr);

  int32_t Index() const { return FIndex; }
  TdxSelector* Selector() const { return FSelector.get(); }
  void SetSelector(std::unique_ptr<TdxSelector> AValue) { FSelector = std::move(AValue); }
  TdxCssProperties& Properties() const { return *FProperties; }

 private:
  int32_t FIndex;
  std::unique_ptr<TdxSelector> FSelector;
  std::unique_ptr<TdxCssProperties> FProperties;
};

using TdxCssElementList = std::vector<std::unique_ptr<TdxCssElement>>;

using TdxCssPropertiesTranslateHandler =
    std::function<void(TdxCssProperties& ACssProperties, const std::vector<String>& APropertiesValue)>;

// Property handlers by upper-case property name; a name is added once.
class TdxCssKeywordTranslatorTable {
 public:
  // A name that is already in the table raises "Duplicates not allowed".
  void Add(const String& AKey, TdxCssPropertiesTranslateHandler AHandler);
  // None for an unknown name; names compare exactly.
  const TdxCssPropertiesTranslateHandler* Find(const String& AKey) const;
  int32_t Count() const { return static_cast<int32_t>(FHandlers.size()); }

 private:
  std::unordered_map<String, TdxCssPropertiesTranslateHandler> FHandlers;
};

// How CSS lengths relate to their surroundings: the base of percentages and font-relative units,
// and the resolution of pixels.
struct TdxCssUnitContext {
  int32_t BaseValue = 0;
  float EmFactor = 1.0f;
  float ExFactor = 0.5f;
  float Resolution = 96.0f;
};

// CSS lengths and angles to model units, truncated toward zero and held to the 32-bit range.
class TdxCssLengthConverter {
 public:
  explicit TdxCssLengthConverter(const TdxDocumentModelUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}

  int32_t ToModelUnits(const TdxUnit& AValue) const {
    return ToModelUnitsWithContext(AValue, TdxCssUnitContext());
  }
  int32_t ToModelUnitsWithContext(const TdxUnit& AValue, const TdxCssUnitContext& AContext) const;
  int32_t DegreesToModelUnits(const TdxRotationUnit& AValue) const;
  int32_t RotationToModelUnits(const TdxRotationUnit& AValue) const;

 private:
  const TdxDocumentModelUnitConverter* FUnitConverter;  // not owned
};

// The base of the style sheet parsers of the readers, which supply the property table.
class TdxCustomCssParser {
 public:
  // The rules' cell properties live in ACellDocument (a new scratch document when none is given):
  // a reader that parses many style attributes shares one, made by CreateCssCellDocument.
  explicit TdxCustomCssParser(TdxSimpleDocumentModel* ADocumentModel,
                              std::shared_ptr<TdxDocumentModel> ACellDocument = nullptr);
  virtual ~TdxCustomCssParser();
  TdxCustomCssParser(const TdxCustomCssParser&) = delete;
  TdxCustomCssParser& operator=(const TdxCustomCssParser&) = delete;

  // The declarations of a style attribute, without selector or braces: one element with an empty
  // selector, or none when nothing was set; no list at all for an empty text.
  virtual std::optional<TdxCssElementList> ParseAttribute(StringView AText);
  // A style sheet, from the state the previous call left; the elements made by this call, or no
  // list at all for an empty text. The elements belong to the caller.
  virtual std::optional<TdxCssElementList> Parse(StringView AText);

  TdxCssParserState State() const { return FState; }
  TdxCssProperties& CssProperties() const { return *FCssProperties; }
  TdxSimpleDocumentModel* DocumentModel() const { return FDocumentModel; }

 protected:
  virtual const TdxCssKeywordTranslatorTable& GetPropertiesTable() const = 0;
  virtual void ChangeState(TdxCssParserState ANewState);
  virtual void EndProperty();
  // Calls the handler of the upper-cased name; an unknown property is ignored.
  virtual void ApplyProperty(const String& APropertyName, const std::vector<String>& AValues);

 private:
  void ProcessText(StringView AText);
  void ProcessChar(Char AChar);
  bool ProcessSpecialChar(Char AChar);
  void ReadSelector(Char AChar);
  void ReadPropertiesName(Char AChar);
  void WaitPropertiesValue(Char AChar);
  void ReadPropertiesValue(Char AChar);
  void WaitStartComment(Char AChar);
  void WaitEndComment(Char AChar);
  void SkipNestedProperties(Char AChar);

  void MakeElements();
  void AddElement(std::unique_ptr<TdxSelector> ASelector);
  void OpenUpdate();
  void CloseUpdate();
  void ClearDeclaration();

  TdxCssParserState FState = TdxCssParserState::ReadSelector;
  TdxCssParserState FParentState = TdxCssParserState::ReadSelector;
  int32_t FBracketCount = 0;
  String FPropertiesValue;
  String FProperties;  // the property name
  String FPropertiesKeyword;
  std::vector<String> FPropertiesValues;
  String FSelectorsText;
  TdxSelectorList FSelectors;               // of the current rule
  TdxCssElementList FCssElementCollection;  // made by the current call
  int32_t FElementCount = 0;                // made by this parser so far
  std::unique_ptr<TdxCssProperties> FCssProperties;
  TdxSimpleDocumentModel* FDocumentModel;  // not owned
  bool FUpdateOpen = false;
};
