#pragma once

#include "richedit/formats/CssParser.h"
#include "richedit/formats/html/HtmlInputPosition.h"
#include "richedit/model/formatting/WidthUnit.h"

class TdxHtmlImporter;
class TdxTagBase;
class TdxDocumentModelUnitConverter;

// Brings the page's style rules and a tag's style attribute to bear on the reader's formatting
// state when the tag applies its properties: the rules whose selector matches the tag's place
// among the open tags apply in the reader's order, then the style attribute, so it wins.
class TdxTagBaseHelper {
 public:
  TdxTagBaseHelper(TdxHtmlImporter& AImporter, TdxTagBase& ATag);
  ~TdxTagBaseHelper();
  TdxTagBaseHelper(const TdxTagBaseHelper&) = delete;
  TdxTagBaseHelper& operator=(const TdxTagBaseHelper&) = delete;

  // The paragraph use flags the applied rules set.
  TdxUsedParagraphFormattingOptions ApplyStyles(const TdxCssProperties* AStyleAttributeProperties);

  // A width written in em or % (n as written) at a font of APoints points.
  static TdxWidthUnitInfo GetRelativeWidth(const TdxDocumentModelUnitConverter& AConverter, StringView AUnit,
                                           int32_t APoints, int32_t ARootDoubleFontSize, float AValue);

 private:
  TdxUsedParagraphFormattingOptions ApplyStylesCore(const TdxCssProperties* AStyleAttributeProperties);
  bool IsFontSizeChanged() const;
  bool SelectorMatches(const TdxSelector& ASelector);
  bool SelectorElementMatches(const TdxSelectorElement& AElement, TdxCombinator ACombinator);
  int32_t FindTagIndex() const;
  bool SimpleSelectorMatches(const TdxSimpleSelector& ASelector) const;
  bool AttributeConditionMatches(const TdxSelectorAttribute& ACondition) const;
  const TdxCssProperties& ResolveRelativeProperties(const TdxCssProperties& AProperties);
  int32_t ConvertRelativeLength(StringView AUnit, int32_t AValue) const;
  TdxUsedParagraphFormattingOptions MergeCssProperties(const TdxCssProperties& AProperties);

  TdxHtmlImporter& FImporter;
  int32_t FCurrentTagIndex = 0;
  TdxTagBase& FTagBase;
  std::unique_ptr<TdxCssProperties> FPrevRelativeProperties;
};
