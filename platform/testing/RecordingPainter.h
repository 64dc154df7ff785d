#pragma once

// A painter stand-in for tests: painter interfaces of the engine forward their calls to Record,
// and tests compare the list of calls with what they expect.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

struct RecordedPaint {
  std::string Operation;
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  uint32_t Color = 0;
  bool operator==(const RecordedPaint&) const = default;
};

class RecordingPainter {
 public:
  void Record(const std::string& AOperation, float ALeft, float ATop, float ARight, float ABottom,
              uint32_t AColor) {
    FCalls.push_back({AOperation, ALeft, ATop, ARight, ABottom, AColor});
  }
  const std::vector<RecordedPaint>& Calls() const { return FCalls; }
  // The operation names in call order, joined with spaces.
  std::string Operations() const {
    std::string result;
    for (const RecordedPaint& call : FCalls) result += (result.empty() ? "" : " ") + call.Operation;
    return result;
  }
  void Clear() { FCalls.clear(); }

 private:
  std::vector<RecordedPaint> FCalls;
};

}  // namespace platform::testing
