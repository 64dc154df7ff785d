#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"

// The HTML reader's first stage: the characters of a page turned into a flat sequence of
// elements (text, tags, comments). Nothing is ever rejected: markup that does not read as a tag
// becomes text.

enum class TdxHtmlElementType : uint8_t { Content = 0, OpenTag = 1, CloseTag = 2, EmptyTag = 3, Comment = 4 };

enum class TdxHtmlTagNameID : uint8_t {
#define HTML_TAG(AId, AName) AId,
#include "richedit/formats/html/HtmlTagNames.def"
#undef HTML_TAG
};

inline constexpr int32_t HtmlTagNameIDCount = static_cast<int32_t>(TdxHtmlTagNameID::Namespace) + 1;

enum class TdxState : uint8_t {
  StartState = 0,
  ReadContent = 1,
  ReadTag = 2,
  ReadOpenTag = 3,  // no transition enters it
  ReadEmptyTag = 4,
  ReadComment = 5,
  ReadCommentContent = 6,  // no transition enters it
  ReadTagName = 7,
  ReadAttributeName = 8,
  WaitAttributeName = 9,
  WaitAttrNameOrEqualSymbol = 10,
  WaitAttributeValue = 11,
  ReadAttributeValue = 12,
  ReadValueInQuotes = 13,
  ReadValueInApostrophe = 14,
  EndTag = 15,
  StopReading = 16,
};

// A page's text, read one character at a time with a look-ahead of two.
class TdxHtmlTextReader {
 public:
  // Told the characters read so far and the text's length every ProgressStep characters.
  using TProgress = std::function<void(size_t ARead, size_t ALength)>;
  static constexpr size_t ProgressStep = 0x10000;

  explicit TdxHtmlTextReader(String AText, TProgress AOnProgress = {})
      : FText(std::move(AText)), FOnProgress(std::move(AOnProgress)) {}
  // The next character, or -1 at the end.
  int32_t Peek(size_t AOffset = 0) const {
    return FPosition + AOffset < FText.size() ? static_cast<int32_t>(FText[FPosition + AOffset]) : -1;
  }
  // A single element of a page may be megabytes of text: the progress is told as it is read.
  Char Read() {
    const Char result = FText[FPosition++];
    if (FPosition % ProgressStep == 0 && FOnProgress) FOnProgress(FPosition, FText.size());
    return result;
  }
  bool AtEnd() const { return FPosition >= FText.size(); }
  size_t Position() const { return FPosition; }
  size_t Length() const { return FText.size(); }

 private:
  String FText;
  size_t FPosition = 0;
  TProgress FOnProgress;
};

class TdxHtmlElement {
 public:
  virtual ~TdxHtmlElement() = default;
  virtual TdxHtmlElementType ElementType() const = 0;
  // The exact source of the element, first to last character.
  const String& RawText() const { return FRawText; }
  void SetRawText(String AValue) { FRawText = std::move(AValue); }

 private:
  String FRawText;
};

// Elements are shared between the tokenizer, the element lists and the corrector.
using TdxHtmlElementPtr = std::shared_ptr<TdxHtmlElement>;
using TdxHtmlElementList = std::vector<TdxHtmlElementPtr>;

class TdxContent : public TdxHtmlElement {
 public:
  TdxHtmlElementType ElementType() const override { return TdxHtmlElementType::Content; }
  // The text with white space collapsed.
  const String& ContentText() const { return FContentText; }
  void SetContentText(String AValue) { FContentText = std::move(AValue); }

 private:
  String FContentText;
};

class TdxComment : public TdxHtmlElement {
 public:
  TdxHtmlElementType ElementType() const override { return TdxHtmlElementType::Comment; }
  const String& CommentText() const { return FCommentText; }
  void SetCommentText(String AValue) { FCommentText = std::move(AValue); }

 private:
  String FCommentText;
};

struct TdxAttribute {
  String Name;  // upper-cased (ASCII letters)
  String Value;
  TdxAttribute Clone() const { return *this; }
};

// In source order; duplicates allowed.
using TdxAttributeList = std::vector<TdxAttribute>;

class TdxTag : public TdxHtmlElement {
 public:
  explicit TdxTag(TdxHtmlElementType AType) : FType(AType) {}
  TdxHtmlElementType ElementType() const override { return FType; }
  TdxHtmlTagNameID NameID() const { return FNameID; }
  void SetNameID(TdxHtmlTagNameID AValue) { FNameID = AValue; }
  TdxAttributeList& Attributes() { return FAttributes; }
  const TdxAttributeList& Attributes() const { return FAttributes; }
  void CopyFrom(const TdxTag& ASource) {
    FNameID = ASource.FNameID;
    FAttributes = ASource.FAttributes;
  }

 private:
  TdxHtmlTagNameID FNameID = TdxHtmlTagNameID::Unknown;
  TdxHtmlElementType FType;
  TdxAttributeList FAttributes;
};

inline bool IsHtmlTag(const TdxHtmlElement& AElement) {
  const TdxHtmlElementType type = AElement.ElementType();
  return type == TdxHtmlElementType::OpenTag || type == TdxHtmlElementType::CloseTag ||
         type == TdxHtmlElementType::EmptyTag;
}

class TdxParserState {
 public:
  TdxState State() const { return FState; }
  TdxState ParentState() const { return FParentState; }
  void ChangeState(TdxState AValue) {
    FParentState = FState;
    FState = AValue;
  }

 private:
  TdxState FState = TdxState::StartState;
  TdxState FParentState = TdxState::StartState;
};

class TdxHtmlParser {
 public:
  static constexpr size_t EncodingDetectionBufferSize = 10000;

  TdxHtmlParser();
  virtual ~TdxHtmlParser() = default;

  // The next element; none only when no character is left. The element stays the parser's
  // current one until the next call.
  TdxHtmlElementPtr ParseNext(TdxHtmlTextReader& AReader);
  // The body of a script element, read after its open tag up to the first close tag of script.
  void ParseNextScript(TdxHtmlTextReader& AReader, TdxHtmlElementPtr& AScriptContent,
                       TdxHtmlElementPtr& ACloseTag);
  // The code page the recorded first bytes suggest, if any.
  std::optional<int32_t> DetectEncoding() const;
  // Exact lookup of an upper-cased name; a name with ":" that is not listed is Namespace.
  static TdxHtmlTagNameID GetTagNameID(StringView AName);
  // One run of NUL, TAB, LF, CR and space becomes one blank, when there is anything to collapse.
  static String CollapseWhiteSpace(const String& AText);

  const std::vector<uint8_t>& EncodingDetectionBuffer() const { return FEncodingDetectionBuffer; }

 protected:
  virtual void CreateContentElement();
  virtual void CreateCommentElement(const String& ACommentText);
  virtual TdxHtmlElementPtr CompleteTagElement(const std::shared_ptr<TdxTag>& ATag);

 private:
  TdxHtmlElementPtr RunElementMachine(TdxHtmlTextReader& AReader);
  void ProcessChar(Char ACh);
  void Consume(TdxHtmlTextReader& AReader);
  void FinishTag();
  void SelfClose();
  void Break();
  void NameAttribute();
  void SetValue();
  void NewAttribute(Char ACh);
  void ProcessCommentEnd();
  void SetState(TdxState AValue) { FParserState.ChangeState(AValue); }

  String FRawText;
  String FParserTagName;
  String FAttrText;
  String FCommentText;
  TdxParserState FParserState;
  std::shared_ptr<TdxContent> FContent;
  TdxHtmlElementPtr FElement;
  std::shared_ptr<TdxTag> FParserTag;
  std::vector<uint8_t> FEncodingDetectionBuffer;
};
