#include <gtest/gtest.h>

#include "platform/graphics/Font.h"

namespace {

// The text engine's application object, made by the first measurement, goes with the binary's
// tests so that its font database is freed.
class TdxSheetViewGuiEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { platform::ReleaseGuiApplication(); }
};

const ::testing::Environment* const SheetViewGui =
    ::testing::AddGlobalTestEnvironment(new TdxSheetViewGuiEnvironment);

}  // namespace
