#include "richedit/formats/html/HtmlParser.h"

#include <unordered_map>

#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "platform/text/CodePages.h"

namespace {

const std::unordered_map<String, TdxHtmlTagNameID>& TagNameIDTable() {
  static const std::unordered_map<String, TdxHtmlTagNameID> table = [] {
    std::unordered_map<String, TdxHtmlTagNameID> result(691);
#define HTML_TAG(AId, AName) \
  if (StringView(AName).size() > 0) result.emplace(String(AName), TdxHtmlTagNameID::AId);
#include "richedit/formats/html/HtmlTagNames.def"
#undef HTML_TAG
    return result;
  }();
  return table;
}

bool IsHtmlSpace(Char ACh) { return platform::text::IsWhiteSpace(ACh); }

bool IsCollapsible(Char ACh) {
  return ACh == 0 || ACh == u'\t' || ACh == u'\n' || ACh == u'\r' || ACh == u' ';
}

// Drops the characters up to and including the blank (code 32 and below) at both ends.
String TrimValue(const String& AText) {
  size_t start = 0, end = AText.size();
  while (start < end && AText[start] <= u' ') ++start;
  while (end > start && AText[end - 1] <= u' ') --end;
  return AText.substr(start, end - start);
}

String AsciiUpper(const String& AText) {
  String result = AText;
  for (Char& ch : result) ch = platform::AsciiUpperCase(ch);
  return result;
}

}  // namespace

TdxHtmlParser::TdxHtmlParser() { FEncodingDetectionBuffer.reserve(EncodingDetectionBufferSize); }

TdxHtmlTagNameID TdxHtmlParser::GetTagNameID(StringView AName) {
  const auto& table = TagNameIDTable();
  auto found = table.find(String(AName));
  if (found != table.end()) return found->second;
  return AName.find(u':') != StringView::npos ? TdxHtmlTagNameID::Namespace : TdxHtmlTagNameID::Unknown;
}

String TdxHtmlParser::CollapseWhiteSpace(const String& AText) {
  bool needed = false;
  for (size_t i = 0; i < AText.size() && !needed; ++i) {
    const Char ch = AText[i];
    if (ch == 0 || ch == u'\t' || ch == u'\n' || ch == u'\r') needed = true;
    if (ch == u' ' && i + 1 < AText.size() && AText[i + 1] == u' ') needed = true;
  }
  if (!needed) return AText;
  String result;
  result.reserve(AText.size());
  for (size_t i = 0; i < AText.size();) {
    if (IsCollapsible(AText[i])) {
      result.push_back(u' ');
      while (i < AText.size() && IsCollapsible(AText[i])) ++i;
    } else {
      result.push_back(AText[i++]);
    }
  }
  return result;
}

std::optional<int32_t> TdxHtmlParser::DetectEncoding() const {
  const std::span<const uint8_t> bytes(FEncodingDetectionBuffer.data(), FEncodingDetectionBuffer.size());
  const int32_t codePage = platform::text::DetectCodePage(bytes, -1);
  if (codePage < 0) return std::nullopt;
  return codePage;
}

void TdxHtmlParser::CreateContentElement() {
  FContent = std::make_shared<TdxContent>();
  String collapsed = CollapseWhiteSpace(FRawText);
  FContent->SetContentText(collapsed);
  FContent->SetRawText(std::move(collapsed));
  FElement = FContent;
}

void TdxHtmlParser::CreateCommentElement(const String& ACommentText) {
  auto comment = std::make_shared<TdxComment>();
  comment->SetCommentText(ACommentText);
  comment->SetRawText(CollapseWhiteSpace(FRawText));
  FElement = std::move(comment);
}

TdxHtmlElementPtr TdxHtmlParser::CompleteTagElement(const std::shared_ptr<TdxTag>& ATag) {
  ATag->SetRawText(CollapseWhiteSpace(FRawText));
  return ATag;
}

void TdxHtmlParser::Consume(TdxHtmlTextReader& AReader) {
  const Char ch = AReader.Read();
  if (FEncodingDetectionBuffer.size() < EncodingDetectionBufferSize)
    FEncodingDetectionBuffer.push_back(static_cast<uint8_t>(ch & 0xFF));
  FRawText.push_back(ch);
}

TdxHtmlElementPtr TdxHtmlParser::ParseNext(TdxHtmlTextReader& AReader) {
  SetState(TdxState::StartState);
  FRawText.clear();
  if (AReader.AtEnd()) return nullptr;
  return RunElementMachine(AReader);
}

TdxHtmlElementPtr TdxHtmlParser::RunElementMachine(TdxHtmlTextReader& AReader) {
  for (;;) {
    const int32_t next = AReader.Peek();
    if (next < 0) {
      // Cut off by the end of the page: what was read becomes text.
      CreateContentElement();
      return FElement;
    }
    ProcessChar(static_cast<Char>(next));
    const TdxState state = FParserState.State();
    if (state == TdxState::EndTag) {
      Consume(AReader);
      FElement->SetRawText(FRawText);
      return FElement;
    }
    if (state == TdxState::StopReading) {
      FElement->SetRawText(FRawText);
      return FElement;
    }
    Consume(AReader);
  }
}

void TdxHtmlParser::FinishTag() {
  FElement = CompleteTagElement(FParserTag);
  if (!FParserTagName.empty()) {
    FParserTag->SetNameID(GetTagNameID(FParserTagName));
    FParserTagName.clear();
  }
  SetState(TdxState::EndTag);
}

void TdxHtmlParser::SelfClose() { SetState(TdxState::ReadEmptyTag); }

void TdxHtmlParser::Break() {
  FinishTag();
  SetState(TdxState::StopReading);
}

void TdxHtmlParser::NameAttribute() {
  if (!FParserTag->Attributes().empty()) FParserTag->Attributes().back().Name = AsciiUpper(FAttrText);
}

void TdxHtmlParser::SetValue() {
  if (!FParserTag->Attributes().empty()) FParserTag->Attributes().back().Value = TrimValue(FAttrText);
}

void TdxHtmlParser::NewAttribute(Char ACh) {
  FParserTag->Attributes().emplace_back();
  FAttrText.clear();
  SetState(TdxState::ReadAttributeName);
  if (ACh == u'=')
    SetState(TdxState::WaitAttributeValue);
  else
    FAttrText.push_back(ACh);
}

void TdxHtmlParser::ProcessCommentEnd() {
  const size_t length = FCommentText.size();
  const bool opensWithDashes = length >= 2 && FCommentText[0] == u'-' && FCommentText[1] == u'-';
  if (!opensWithDashes) {
    CreateCommentElement(FCommentText);
  } else {
    const bool closesWithDashes =
        length >= 2 && FCommentText[length - 2] == u'-' && FCommentText[length - 1] == u'-';
    if (!closesWithDashes) {
      FCommentText.push_back(u'>');
      return;  // "<!-- a > b -->": the first ">" is part of the comment
    }
    String text = FCommentText;
    if (length > 3) {
      text = FCommentText.substr(2);
      // "<!---->" keeps its inner pair: the closing dashes are dropped only when something
      // other than them is left.
      if (text.size() > 2) text.resize(text.size() - 2);
    }
    CreateCommentElement(text);
  }
  FCommentText.clear();
  SetState(TdxState::EndTag);
}

void TdxHtmlParser::ProcessChar(Char ACh) {
  const bool openTag = FParserTag && FParserTag->ElementType() == TdxHtmlElementType::OpenTag;
  switch (FParserState.State()) {
    case TdxState::StartState:
      SetState(ACh == u'<' ? TdxState::ReadTag : TdxState::ReadContent);
      break;
    case TdxState::ReadContent:
      if (ACh == u'<') {
        CreateContentElement();
        SetState(TdxState::StopReading);
      }
      break;
    case TdxState::ReadTag:
      if (ACh == u'!') {
        FCommentText.clear();
        SetState(TdxState::ReadComment);
      } else if (ACh == u'/') {
        FParserTag = std::make_shared<TdxTag>(TdxHtmlElementType::CloseTag);
        FParserTagName.clear();
        SetState(TdxState::ReadTagName);
      } else if (platform::text::IsLetter(ACh) || ACh == u'?') {
        FParserTag = std::make_shared<TdxTag>(TdxHtmlElementType::OpenTag);
        FParserTagName.clear();
        FParserTagName.push_back(platform::text::ToUpper(ACh));
        SetState(TdxState::ReadTagName);
      } else if (ACh == u'<') {
        CreateContentElement();
        SetState(TdxState::StopReading);
      } else {
        SetState(TdxState::ReadContent);
      }
      break;
    case TdxState::ReadTagName:
      if (ACh == u'>') {
        FinishTag();
      } else if (ACh == u'/' && openTag) {
        SelfClose();
      } else if (ACh == u'<') {
        CreateContentElement();
        SetState(TdxState::StopReading);
      } else if (IsHtmlSpace(ACh)) {
        FParserTag->SetNameID(GetTagNameID(FParserTagName));
        SetState(TdxState::WaitAttributeName);
      } else {
        FParserTagName.push_back(platform::text::ToUpper(ACh));
      }
      break;
    case TdxState::ReadEmptyTag:
      if (ACh == u'>') {
        FParserTag->SetNameID(GetTagNameID(FParserTagName));
        auto tag = std::make_shared<TdxTag>(TdxHtmlElementType::EmptyTag);
        tag->CopyFrom(*FParserTag);
        FParserTagName.clear();
        FElement = CompleteTagElement(tag);
        SetState(TdxState::EndTag);
      }
      break;
    case TdxState::ReadComment:
      if (ACh == u'>')
        ProcessCommentEnd();
      else
        FCommentText.push_back(ACh);
      break;
    case TdxState::ReadAttributeName:
      if (ACh == u'>') {
        FinishTag();
        NameAttribute();
      } else if (ACh == u'/' && openTag) {
        SelfClose();
        NameAttribute();
      } else if (ACh == u'<') {
        Break();
      } else if (IsHtmlSpace(ACh)) {
        NameAttribute();
        SetState(TdxState::WaitAttrNameOrEqualSymbol);
      } else if (ACh == u'=') {
        NameAttribute();
        SetState(TdxState::WaitAttributeValue);
      } else {
        FAttrText.push_back(ACh);
      }
      break;
    case TdxState::WaitAttributeName:
      if (ACh == u'>')
        FinishTag();
      else if (ACh == u'/' && openTag)
        SelfClose();
      else if (IsHtmlSpace(ACh))
        ;
      else if (ACh == u'<')
        Break();
      else
        NewAttribute(ACh);
      break;
    case TdxState::WaitAttrNameOrEqualSymbol:
      if (ACh == u'>')
        FinishTag();
      else if (ACh == u'/' && openTag)
        SelfClose();
      else if (IsHtmlSpace(ACh))
        ;
      else if (ACh == u'=')
        SetState(TdxState::WaitAttributeValue);
      else if (ACh == u'<')
        Break();
      else
        NewAttribute(ACh);
      break;
    case TdxState::WaitAttributeValue:
      FAttrText.clear();
      if (ACh == u'>') {
        FinishTag();
      } else if (ACh == u'/' && openTag) {
        SelfClose();
      } else if (IsHtmlSpace(ACh)) {
      } else if (ACh == u'"') {
        SetState(TdxState::ReadValueInQuotes);
      } else if (ACh == u'\'') {
        SetState(TdxState::ReadValueInApostrophe);
      } else if (ACh == u'<') {
        Break();
      } else {
        FAttrText.push_back(ACh);
        SetState(TdxState::ReadAttributeValue);
      }
      break;
    case TdxState::ReadAttributeValue:
      if (ACh == u'>') {
        FinishTag();
        SetValue();
      } else if (ACh == u'<') {
        Break();
      } else if (IsHtmlSpace(ACh)) {
        SetValue();
        SetState(TdxState::WaitAttributeName);
      } else {
        FAttrText.push_back(ACh);
      }
      break;
    case TdxState::ReadValueInQuotes:
      if (ACh == u'"') {
        SetValue();
        SetState(TdxState::WaitAttributeName);
      } else {
        FAttrText.push_back(ACh);
      }
      break;
    case TdxState::ReadValueInApostrophe:
      if (ACh == u'\'') {
        SetValue();
        SetState(TdxState::WaitAttributeName);
      } else {
        FAttrText.push_back(ACh);
      }
      break;
    case TdxState::ReadOpenTag:
    case TdxState::ReadCommentContent:
    case TdxState::EndTag:
    case TdxState::StopReading:
      break;
  }
}

void TdxHtmlParser::ParseNextScript(TdxHtmlTextReader& AReader, TdxHtmlElementPtr& AScriptContent,
                                    TdxHtmlElementPtr& ACloseTag) {
  AScriptContent = nullptr;
  ACloseTag = nullptr;
  String collected;
  auto makeContent = [&] {
    auto content = std::make_shared<TdxContent>();
    content->SetContentText(collected);
    content->SetRawText(std::move(collected));
    AScriptContent = std::move(content);
  };
  for (;;) {
    const int32_t next = AReader.Peek();
    if (next < 0) {
      if (!collected.empty()) makeContent();
      return;
    }
    if (next == u'<' && AReader.Peek(1) == u'/') {
      FRawText.clear();
      Consume(AReader);
      SetState(TdxState::ReadTag);
      TdxHtmlElementPtr element = RunElementMachine(AReader);
      auto* tag = dynamic_cast<TdxTag*>(element.get());
      if (tag != nullptr && tag->NameID() == TdxHtmlTagNameID::Script) {
        makeContent();
        ACloseTag = std::move(element);
        return;
      }
      collected += FRawText;
      continue;
    }
    collected.push_back(AReader.Read());
  }
}
