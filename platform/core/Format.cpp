#include "platform/core/Format.h"

#include <algorithm>
#include <optional>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

// Widths and precisions beyond this are refused rather than allocated.
constexpr int64_t kMaxWidth = 1 << 20;

[[noreturn]] void ThrowInvalid(StringView AFormat) {
  throw ConvertException(u"Format '" + String(AFormat) + u"' invalid or incompatible with argument");
}

bool IsDigit(Char AChar) { return AChar >= u'0' && AChar <= u'9'; }

class Formatter {
 public:
  Formatter(StringView AFormat, std::initializer_list<FormatArg> AArgs, const FormatSettings& ASettings)
      : FFormat(AFormat), FArgs(AArgs.begin()), FArgCount(AArgs.size()), FSettings(ASettings) {}

  String Run() {
    String result;
    size_t i = 0;
    const size_t size = FFormat.size();
    while (i < size) {
      const size_t percent = FFormat.find(u'%', i);
      if (percent == StringView::npos) {
        result.append(FFormat.substr(i));
        break;
      }
      result.append(FFormat.substr(i, percent - i));
      i = percent + 1;
      if (i < size && FFormat[i] == u'%') {
        result.push_back(u'%');
        ++i;
        continue;
      }
      i = Specifier(i, result);
    }
    return result;
  }

 private:
  // Reads digits or '*' at APos; empty when there is neither. A '*' value may be negative.
  std::optional<int64_t> Number(size_t& APos) {
    if (APos < FFormat.size() && FFormat[APos] == u'*') {
      ++APos;
      const auto* value = std::get_if<int64_t>(&NextArg().Value());
      if (value == nullptr || *value > kMaxWidth || *value < -kMaxWidth) ThrowInvalid(FFormat);
      return *value;
    }
    if (APos >= FFormat.size() || !IsDigit(FFormat[APos])) return std::nullopt;
    int64_t value = 0;
    while (APos < FFormat.size() && IsDigit(FFormat[APos])) {
      value = value * 10 + (FFormat[APos] - u'0');
      if (value > kMaxWidth) ThrowInvalid(FFormat);
      ++APos;
    }
    return value;
  }

  const FormatArg& NextArg() {
    if (FArgIndex >= FArgCount) ThrowInvalid(FFormat);
    return FArgs[FArgIndex++];
  }

  size_t Specifier(size_t APos, String& AResult) {
    const size_t size = FFormat.size();
    bool left = false;
    int64_t width = -1;
    int64_t precision = -1;

    // An index is a number (or '*') followed by ':'; without the colon the number was the width.
    if (APos + 1 < size && FFormat[APos] == u'*' && FFormat[APos + 1] == u':') {
      const auto* value = std::get_if<int64_t>(&NextArg().Value());
      if (value == nullptr || *value < 0) ThrowInvalid(FFormat);
      FArgIndex = static_cast<size_t>(*value);
      APos += 2;
    } else {
      size_t pos = APos;
      if (pos < size && IsDigit(FFormat[pos])) {
        int64_t value = 0;
        while (pos < size && IsDigit(FFormat[pos])) {
          value = value * 10 + (FFormat[pos] - u'0');
          if (value > kMaxWidth) ThrowInvalid(FFormat);
          ++pos;
        }
        if (pos < size && FFormat[pos] == u':') {
          FArgIndex = static_cast<size_t>(value);
          APos = pos + 1;
        }
      }
    }
    if (APos < size && FFormat[APos] == u'-') {
      left = true;
      ++APos;
    }
    if (const auto value = Number(APos)) {
      width = *value;
      if (width < 0) {  // a negative width from '*' justifies left
        left = true;
        width = -width;
      }
    }
    if (APos < size && FFormat[APos] == u'.') {
      ++APos;
      // "%.d" means precision 0 and a negative one from '*' means none.
      const auto value = Number(APos);
      precision = value ? (*value < 0 ? -1 : *value) : 0;
    }
    if (APos >= size) ThrowInvalid(FFormat);
    const Char type =
        FFormat[APos] >= u'A' && FFormat[APos] <= u'Z' ? FFormat[APos] + (u'a' - u'A') : FFormat[APos];
    ++APos;

    const FormatArg& arg = NextArg();
    String text;
    switch (type) {
      case u'd':
      case u'u':
      case u'x': {
        const auto* value = std::get_if<int64_t>(&arg.Value());
        if (value == nullptr) ThrowInvalid(FFormat);
        uint64_t magnitude;
        bool negative = false;
        if (type == u'd') {
          negative = *value < 0;
          magnitude = negative ? 0 - static_cast<uint64_t>(*value) : static_cast<uint64_t>(*value);
        } else {
          magnitude = static_cast<uint64_t>(*value);
          if (arg.Is32Bit()) magnitude &= 0xFFFFFFFFu;
        }
        text = type == u'x' ? IntToHex(magnitude, 0) : UIntToStr(magnitude);
        if (precision > static_cast<int64_t>(text.size()))
          text.insert(0, static_cast<size_t>(precision) - text.size(), u'0');
        if (negative) text.insert(text.begin(), u'-');
        break;
      }
      case u'e':
      case u'f':
      case u'g':
      case u'n':
      case u'm': {
        const auto* value = std::get_if<double>(&arg.Value());
        if (value == nullptr) ThrowInvalid(FFormat);
        switch (type) {
          case u'e':
            text = FloatToStrF(*value, FloatFormat::Exponent,
                               precision < 0 ? 15 : static_cast<int32_t>(precision), 3, FSettings);
            break;
          case u'g':
            text = FloatToStrF(*value, FloatFormat::General,
                               precision < 0 ? 15 : static_cast<int32_t>(precision), 3, FSettings);
            break;
          case u'f':
            text = FloatToStrF(*value, FloatFormat::Fixed, 18,
                               precision < 0 ? 2 : static_cast<int32_t>(precision), FSettings);
            break;
          case u'n':
            text = FloatToStrF(*value, FloatFormat::Number, 18,
                               precision < 0 ? 2 : static_cast<int32_t>(precision), FSettings);
            break;
          default:
            text = FloatToStrF(*value, FloatFormat::Currency, 18,
                               precision < 0 ? FSettings.CurrencyDecimals : static_cast<int32_t>(precision),
                               FSettings);
            break;
        }
        break;
      }
      case u'p': {
        const auto* value = std::get_if<const void*>(&arg.Value());
        if (value == nullptr) ThrowInvalid(FFormat);
        text = IntToHex(reinterpret_cast<uintptr_t>(*value), static_cast<int32_t>(sizeof(void*) * 2));
        break;
      }
      case u's': {
        const auto* value = std::get_if<String>(&arg.Value());
        if (value == nullptr) ThrowInvalid(FFormat);
        text = precision >= 0 && precision < static_cast<int64_t>(value->size())
                   ? value->substr(0, static_cast<size_t>(precision))
                   : *value;
        break;
      }
      default:
        ThrowInvalid(FFormat);
    }
    if (width > static_cast<int64_t>(text.size())) {
      const size_t pad = static_cast<size_t>(width) - text.size();
      if (left)
        text.append(pad, u' ');
      else
        text.insert(0, pad, u' ');
    }
    AResult += text;
    return APos;
  }

  StringView FFormat;
  const FormatArg* FArgs;  // the caller's initializer list, alive for the whole call
  size_t FArgCount;
  const FormatSettings& FSettings;
  size_t FArgIndex = 0;
};

}  // namespace

String Format(StringView AFormat, std::initializer_list<FormatArg> AArgs, const FormatSettings& ASettings) {
  return Formatter(AFormat, AArgs, ASettings).Run();
}

}  // namespace platform
