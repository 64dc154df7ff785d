#include "apps/wordprocessor/VellumoMailMerge.h"

#include <span>
#include <vector>

#include "apps/wordprocessor/VellumoTexts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/core/Variant.h"
#include "platform/text/CodePages.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "spreadsheet/formats/CsvFormat.h"

namespace {

// The longest value kept; a longer one is cut, as a cell's text would be.
constexpr int64_t kMaxValueLength = 32767;

// Rows of values as the spreadsheet's CSV parser splits them; the first is the header.
class TVellumoMergeCsvParser : public TdxSpreadSheetCSVCustomParser {
 public:
  explicit TVellumoMergeCsvParser(Char ASeparator) {
    Settings().SetValueSeparator(ASeparator);
    FMaxValueLength = kMaxValueLength;
  }

  std::vector<String> Header;
  std::vector<std::vector<String>> Rows;
  bool HasHeader = false;
  bool TooManyColumns = false;

 protected:
  void DoRowBegin() override {
    TdxSpreadSheetCSVCustomParser::DoRowBegin();
    FRow.clear();
  }
  void DoValue(const String& AText, bool) override {
    if (static_cast<int32_t>(FRow.size()) >= kVellumoMergeColumnLimit) {
      TooManyColumns = true;
      return;
    }
    FRow.push_back(AText);
  }
  void DoRowEnd() override {
    TdxSpreadSheetCSVCustomParser::DoRowEnd();
    bool blank = true;
    for (const String& value : FRow) blank = blank && value.empty();
    if (blank) return;
    if (!HasHeader) {
      Header = std::move(FRow);
      HasHeader = true;
    } else {
      // Values past the header's columns have no field to go to.
      if (FRow.size() > Header.size()) FRow.resize(Header.size());
      Rows.push_back(std::move(FRow));
    }
    FRow.clear();
  }

 private:
  std::vector<String> FRow;
};

String MergeText(const platform::ResourceString& AText) { return platform::GetResourceString(AText); }

// The separator the header line uses: a comma, or a semicolon where the line has no comma (the
// lists that spreadsheets write with a decimal comma).
Char DetectSeparator(StringView AText) {
  bool quoted = false;
  bool semicolon = false;
  for (const Char c : AText) {
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\n' || c == u'\r') break;
    if (c == u',') return u',';
    if (c == u';') semicolon = true;
  }
  return semicolon ? u';' : u',';
}

}  // namespace

std::shared_ptr<TdxMailMergeMemoryRecordSet> dxVellumoParseMergeRecords(StringView AText) {
  TVellumoMergeCsvParser parser(DetectSeparator(AText));
  parser.Parse(AText);
  parser.Finish();
  if (parser.TooManyColumns)
    throw platform::Exception(
        platform::Format(MergeText(sVellumoMergeTooManyColumns), {kVellumoMergeColumnLimit}));
  bool named = false;
  for (const String& name : parser.Header) named = named || !name.empty();
  if (!named) throw platform::Exception(MergeText(sVellumoMergeNoColumns));
  // A column without a name still takes its values: it is named by its number.
  std::vector<String> names = parser.Header;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].empty())
      names[i] = platform::Format(MergeText(sVellumoMergeColumnName), {static_cast<int32_t>(i + 1)});
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(names);
  for (const std::vector<String>& row : parser.Rows) {
    std::vector<platform::Variant> values;
    values.reserve(row.size());
    for (const String& value : row) values.emplace_back(value);
    records->AddRecord(std::move(values));
  }
  records->First();
  return records;
}

std::shared_ptr<TdxMailMergeMemoryRecordSet> dxVellumoReadMergeRecords(const String& APath) {
  platform::FileStream file(APath, platform::FileMode::OpenRead);
  if (file.Size() > kVellumoMergeFileLimit)
    throw platform::Exception(platform::Format(MergeText(sVellumoMergeFileTooLarge),
                                               {static_cast<int32_t>(kVellumoMergeFileLimit >> 20)}));
  const std::vector<uint8_t> bytes = file.ReadAll();
  const std::span<const uint8_t> all(bytes);
  const platform::text::ByteOrderMark mark = platform::text::DetectByteOrderMark(all);
  const std::span<const uint8_t> body = all.subspan(static_cast<size_t>(mark.Length));
  String text;
  if (mark.CodePage > 0) {
    text = platform::text::BytesToString(mark.CodePage, body);
  } else {
    text = platform::text::BytesToString(platform::text::CP_UTF8, body);
    // Not UTF-8: the Russian desktop's legacy page.
    if (text.find(u'\uFFFD') != String::npos) text = platform::text::BytesToString(1251, body);
  }
  return dxVellumoParseMergeRecords(text);
}
