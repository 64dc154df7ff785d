#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/formats/CssParser.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/ParagraphFormatting.h"

class TdxTagBase;
class TdxHtmlImporter;

using TdxAttributeTranslateKeywordHandler = void (*)(TdxHtmlImporter& AImporter, const String& AValue,
                                                     TdxTagBase& ATag);

// Upper-case attribute name to its handler; names compared exactly, each name once.
class TdxAttributeKeywordTranslatorTable {
 public:
  // A name already present raises "Duplicates not allowed".
  void Add(const String& AName, TdxAttributeTranslateKeywordHandler AHandler);
  TdxAttributeTranslateKeywordHandler Find(const String& AName) const;

 private:
  std::unordered_map<String, TdxAttributeTranslateKeywordHandler> FHandlers;
};

// The base of the tag objects: one per tag element, reading the element's attributes into the
// input position and opening and closing paragraphs at the right moments.
class TdxTagBase {
 public:
  explicit TdxTagBase(TdxHtmlImporter* AImporter);
  virtual ~TdxTagBase() = default;
  TdxTagBase(const TdxTagBase&) = delete;
  TdxTagBase& operator=(const TdxTagBase&) = delete;

  // The table of STYLE, CLASS and ID; a class with more attributes builds its own from it.
  static TdxAttributeKeywordTranslatorTable CreateAttributeTable();

  virtual const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const;
  virtual bool CanAppendToTagStack() const { return true; }
  virtual bool ShouldBeIgnored() const { return false; }
  virtual bool ApplyStylesToInnerHtml() const { return true; }
  // The page's matching style rules, then the style attribute, merged into the input position;
  // the paragraph properties they set.
  virtual TdxUsedParagraphFormattingOptions ApplyCssProperties();
  virtual void ApplyAttributes();
  virtual void ApplyTagProperties() = 0;
  virtual void AfterOpenTagProcess() {}
  virtual bool ShouldAppendParagraph() const;
  virtual void AppendTextContent(const String& AText);
  virtual void AppendContent(const String& AText, bool AUseRawText);
  virtual void ApplyProperties();
  virtual void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag);
  virtual bool DecodeStringContent(const String&, String& ADecoded) {
    ADecoded.clear();
    return false;
  }
  virtual void DeleteOldOpenTag() {}
  virtual void EmptyTagProcess();
  virtual void FunctionalTagProcess() {}
  virtual int32_t GetStartIndexAllowedSearchScope() const { return 0; }
  virtual void ParagraphFunctionalProcess();
  // The table, row and cell parts of a matching rule or of the style attribute, taken into the
  // tag's own properties before they reach the model; nothing for tags of other kinds.
  virtual void MergeTableCssProperties(const TdxCssProperties&) {}
  // The parts of a matching rule or of the style attribute that concern the block itself rather
  // than its text: a page break after it here, the placement of a division in its override.
  virtual void MergeBlockCssProperties(const TdxCssProperties& AProperties);
  // A rule or the style attribute asked for a page break after the element.
  bool PageBreakAfter() const { return FPageBreakAfter; }

  void OpenTagProcess();
  const TdxTag& GetCurrentElement() const;
  void SaveCharacterFormatting();
  void RemoveEmptyLine();
  void EndParagraph();
  void ApplyParagraphFormatting();
  void RestoreParagraphIndents();

  TdxHtmlTagNameID Name() const { return FName; }
  const std::vector<String>& Classes() const { return FClasses; }
  const String& Id() const { return FId; }
  const String& StyleAttribute() const { return FStyleAttribute; }
  // The declarations of the style attribute; none when it set nothing.
  const TdxCssProperties* StyleAttributeProperties() const { return FStyleAttributeProperties.get(); }
  TdxCharacterFormattingBase& CharacterFormatting() const { return *FCharacterFormatting; }
  TdxHtmlImporter& Importer() const { return *FImporter; }
  TdxDocumentModel* DocumentModel() const;

 protected:
  TdxHtmlImporter* FImporter;  // not owned
  TdxHtmlTagNameID FName;
  std::vector<String> FClasses;
  std::unique_ptr<TdxCharacterFormattingBase> FCharacterFormatting;
  String FId;
  // The style attribute as written; the style-sheet parser turns it into properties.
  String FStyleAttribute;
  bool FHasStyleAttribute = false;
  std::unique_ptr<TdxCssProperties> FStyleAttributeProperties;
  bool FPageBreakAfter = false;

 private:
  static void StyleAttributeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag);
  static void ClassAttributeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag);
  static void IdAttributeKeyword(TdxHtmlImporter&, const String& AValue, TdxTagBase& ATag);
  void RemoveDuplicateAttributes(TdxAttributeList& AAttributes) const;
};

// Value readers the tags share.
namespace HtmlTagValues {
// "#rgb", "#rrggbb", six bare hexadecimal digits, "rgb(r, g, b)" or a colour name; 0 for none.
TdxAlphaColor GetColorValue(const String& AText);
// left, right, center, justify (any case); none for anything else.
std::optional<TdxRichEditParagraphAlignment> ReadParagraphAlignment(const String& AText);
// A whole decimal number with an optional sign and blanks around it.
std::optional<int64_t> ReadInteger(StringView AText);
}  // namespace HtmlTagValues
