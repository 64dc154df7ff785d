#pragma once

#include <cstdint>
#include <vector>

#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTagBase.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/utils/Unit.h"

class TdxOfficeImage;

// Tags whose effect is only the common attributes and the style rules.
class TdxPassThroughTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override {}
};

// Text-level tags

class TdxBoldTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
};
using TdxStrongTag = TdxBoldTag;

class TdxItalicTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
};
using TdxEmphasizedTag = TdxItalicTag;

class TdxUnderlineTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
};

class TdxStrikeoutTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
};

class TdxSubScriptTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
};

class TdxSuperScriptTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
};

// html: namespace prefixes, and the root font size that rem units are measured in.
class TdxHtmlTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyAttributes() override;
  void ApplyProperties() override;
  void ApplyTagProperties() override {}
};

class TdxBigTag : public TdxHtmlTag {
 public:
  using TdxHtmlTag::TdxHtmlTag;
  void ApplyTagProperties() override;
};

class TdxSmallTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
};

class TdxCodeTag : public TdxHtmlTag {
 public:
  using TdxHtmlTag::TdxHtmlTag;
  void ApplyTagProperties() override;
};

class TdxFontTag : public TdxTagBase {
 public:
  explicit TdxFontTag(TdxHtmlImporter* AImporter);
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;

 private:
  static void SizeKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void ColorKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void FaceKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  int32_t FDoubleFontSize = 0;
  bool FUseFontSize = false;
  String FFontName;
  bool FUseFontName = false;
  TdxAlphaColor FFontColor = 0;
  bool FUseFontColor = false;
};
using TdxBaseFontTag = TdxFontTag;

class TdxCenterTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
};

class TdxBlockquoteTag : public TdxTagBase {
 public:
  explicit TdxBlockquoteTag(TdxHtmlImporter* AImporter);
  void ApplyTagProperties() override;
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }

 private:
  int32_t FIndent;
};

class TdxQTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override {}
  void AfterOpenTagProcess() override;
  void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) override;
};

// Block, document and skipped tags

class TdxParagraphTagBase : public TdxTagBase {
 public:
  static constexpr int32_t DefaultSpacingInPoints = 12;

  explicit TdxParagraphTagBase(TdxHtmlImporter* AImporter);
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override;
  void FunctionalTagProcess() override;
  virtual TdxRichEditParagraphAlignment GetAlignment() const { return FAlignment.AlignmentValue(); }

 protected:
  static void AlignKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  int32_t FDefaultSpacing;
  TdxHtmlParagraphAlignment FAlignment;
};

class TdxParagraphTag : public TdxParagraphTagBase {
 public:
  using TdxParagraphTagBase::TdxParagraphTagBase;
  void ApplyTagProperties() override;
  void FunctionalTagProcess() override;
  void AfterOpenTagProcess() override;
  virtual void SetParagraphDefaultSpacing(int32_t AParagraphIndex);
};

// div: a paragraph break; an office-made page's note, header or footer division is read into
// that story (its id "sdfootnote1" or "sdendnote1", its title "header" or "footer").
class TdxDivisionTag : public TdxParagraphTagBase {
 public:
  using TdxParagraphTagBase::TdxParagraphTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  TdxRichEditParagraphAlignment GetAlignment() const override;
  void AfterOpenTagProcess() override;
  void MergeBlockCssProperties(const TdxCssProperties& AProperties) override;

 private:
  static void TitleKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void WrapKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  String FTitle;
  TdxHtmlBoxPlacement FPlacement;
  String FLeft, FTop;  // as written: resolved once the rules are in
};

class TdxHeadingTag : public TdxParagraphTagBase {
 public:
  TdxHeadingTag(TdxHtmlImporter* AImporter, int32_t AOutlineLevel, int32_t AFontSize);
  void ApplyTagProperties() override;

 private:
  int32_t FFontSize;
  int32_t FOutlineLevel;
};

class TdxOfficeParagraphTag : public TdxParagraphTagBase {
 public:
  using TdxParagraphTagBase::TdxParagraphTagBase;
  void ApplyTagProperties() override {}
  bool DecodeStringContent(const String& AContentText, String& ADecoded) override;
  void AppendContent(const String& AText, bool AUseRawText) override;
};

class TdxPreformattedTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override;
  void FunctionalTagProcess() override { ParagraphFunctionalProcess(); }
  void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) override;
};

class TdxLineBreakTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  bool CanAppendToTagStack() const override { return false; }
  void ApplyTagProperties() override {}
  void EmptyTagProcess() override;
  void FunctionalTagProcess() override;
};

class TdxHrTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  bool CanAppendToTagStack() const override { return false; }
  bool ApplyStylesToInnerHtml() const override { return false; }
  void ApplyProperties() override {}
  void ApplyTagProperties() override {}
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override { return 0; }
  void EmptyTagProcess() override;
};

// A span is text-level, but a positioned one with a width (as LibreOffice writes its frames)
// becomes a text box, as a positioned division does.
class TdxSpanTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override {}
  bool DecodeStringContent(const String& AContentText, String& ADecoded) override;
  void MergeBlockCssProperties(const TdxCssProperties& AProperties) override;
  void AfterOpenTagProcess() override;

 private:
  TdxHtmlBoxPlacement FPlacement;
  String FLeft, FTop;  // as written: resolved once the rules are in
};

class TdxBodyTag : public TdxTagBase {
 public:
  explicit TdxBodyTag(TdxHtmlImporter* AImporter);
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override;
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override;
  void AfterOpenTagProcess() override { ApplyPageBackground(); }
  virtual void ApplyPageBackground();

 private:
  static void BgColorKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void TextKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  TdxAlphaColor FBgColor = 0;
  TdxAlphaColor FTextColor = 0;
  bool FUseTextColor = false;
  bool FUseBgColor = false;
};

class TdxMetaTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override {}
  void AfterOpenTagProcess() override;

 private:
  static void CharsetKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void ContentKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  String FCharset;
};

class TdxLinkTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override {}
  void AfterOpenTagProcess() override;

 private:
  static void HrefKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void TypeKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void MediaKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  String FType;
  String FHref;
  std::vector<String> FMediaDescriptors;
};

// title, script, frame, frameset, iframe: skipped with everything inside.
class TdxIgnoredTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  bool ShouldBeIgnored() const override { return true; }
  void ApplyTagProperties() override {}
  void EmptyTagProcess() override;
};

// Form controls: no formatting of their own; their text is read as ordinary content.
class TdxCustomFormTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override {}
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override { return 0; }
  void AfterOpenTagProcess() override;
};

// A prefixed element name ("o:p") resolved through the page's namespace declarations.
namespace TdxNamespaceTag {
// Whether the prefix of ARawText names a namespace the reader has a tag for.
bool NamespaceContains(TdxHtmlImporter& AImporter, const String& ARawText);
// The tag for it, with the element's tag id replaced; none when the lookup fails.
std::unique_ptr<TdxTagBase> Create(TdxHtmlImporter& AImporter, TdxTag& AElement);
}  // namespace TdxNamespaceTag

// The tag object for the current element of the reader; none for ids without a class.
std::unique_ptr<TdxTagBase> CreateHtmlTag(TdxHtmlImporter& AImporter, TdxHtmlTagNameID AName);

// a: a hyperlink (href) and a jump target (name or id) at once.
class TdxAnchorTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override {}
  void FunctionalTagProcess() override;
  void AfterOpenTagProcess() override;
  void BeforeDeleteTagFromStack(int32_t AIndexOfDeletedTag) override;
  void EmptyTagProcess() override;
  virtual TdxHyperlinkInfo CreateHyperlinkInfo() const;

  const String& AnchorName() const { return FAnchorName; }
  const String& Tooltip() const { return FTooltip; }
  const String& Target() const { return FTarget; }
  const String& Bookmark() const { return FBookmark; }
  const String& NavigateUri() const { return FNavigateUri; }
  bool HasHrefKeyword() const { return FHasHrefKeyword; }

 private:
  static void HrefKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void TitleKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void TargetKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void NameKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void IgnoredKeyword(TdxHtmlImporter&, const String&, TdxTagBase&) {}

  String FAnchorName;
  String FTooltip;
  String FTarget;
  String FBookmark;
  String FNavigateUri;
  bool FHasHrefKeyword = false;
  bool FStartsLink = false;
};

// base: hands its href to the reader as the page's base address. Relative references still
// resolve against the document's own location, which only the import options set.
class TdxBaseTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyTagProperties() override {}
  void AfterOpenTagProcess() override;

 private:
  static void HrefKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void TargetKeyword(TdxHtmlImporter&, const String&, TdxTagBase&) {}

  String FBaseUri;
};

// ol and ul: each opens a list level one deeper than the enclosing list.
// ol and ul: each outermost one adds a default simple or bullet list; nested lists go one level
// deeper (at most nine) and one tab further in, bullets running Symbol, Courier New, Wingdings by
// depth. A value or type that changes a level in use starts a fresh list from that item on.
class TdxListTag : public TdxTagBase {
 public:
  TdxListTag(TdxHtmlImporter* AImporter, bool ANumbered) : TdxTagBase(AImporter), FNumbered(ANumbered) {}
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyProperties() override;
  void ApplyTagProperties() override;
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override;
  void FunctionalTagProcess() override;
  void AfterOpenTagProcess() override;
  void DeleteOldOpenTag() override;
  const TdxHtmlListLevelProperties& OwnListLevelProperties() const { return FListLevelProperties; }

 private:
  static void TypeKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void StartKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  bool FNumbered;
  TdxHtmlListLevelProperties FListLevelProperties;
};

// li: one numbered or bulleted paragraph of the innermost open list.
class TdxListItemTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  void ApplyAttributes() override;
  void ApplyTagProperties() override;
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override;
  void FunctionalTagProcess() override;
  void AfterOpenTagProcess() override;
  void AppendTextContent(const String& AText) override;
  void DeleteOldOpenTag() override;
  int32_t GetStartIndexAllowedSearchScope() const override;

 private:
  static void TypeKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void ValueKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);

  TdxHtmlListLevelProperties FListLevelProperties;
};

// img: a picture, inline or floating at a side of the column. The source is read only from a
// data: address or a file inside the page's folder; any other picture shows the placeholder and
// keeps its address.
class TdxImageTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  const TdxAttributeKeywordTranslatorTable& GetAttributeKeywordTable() const override;
  bool ApplyStylesToInnerHtml() const override { return false; }
  void ApplyTagProperties() override;
  TdxUsedParagraphFormattingOptions ApplyCssProperties() override;
  void AfterOpenTagProcess() override;
  void EmptyTagProcess() override;

  const String& Uri() const { return FUri; }
  void SetUri(const String& AValue) { FUri = AValue; }
  TdxHtmlImageAlignment Alignment() const { return FAlignment; }

 private:
  static void AlignKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void HeightKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void SrcKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void WidthKeyword(TdxHtmlImporter& AImporter, const String& AValue, TdxTagBase& ATag);
  static void IgnoredKeyword(TdxHtmlImporter&, const String&, TdxTagBase&) {}
  static TdxValueInfo ReadLength(TdxHtmlImporter& AImporter, const String& AValue);
  TdxWidthUnitInfo ConvertLength(const TdxValueInfo& AInfo) const;
  void InsertFloatingPicture(const TdxOfficeImage& AImage, TdxHtmlCssFloat AFloat, int32_t AWidth,
                             int32_t AHeight);

  String FUri;
  TdxHtmlImageAlignment FAlignment = TdxHtmlImageAlignment::None;
  TdxValueInfo FWidthInfo;
  TdxValueInfo FHeightInfo;
};

// map and area: image maps make no hyperlinks; only the common attributes apply.
class TdxMapTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override {}
};

class TdxAreaTag : public TdxTagBase {
 public:
  using TdxTagBase::TdxTagBase;
  void ApplyTagProperties() override {}
};
