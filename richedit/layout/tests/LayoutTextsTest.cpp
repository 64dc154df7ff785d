/*
 * Runs the shared text table check over the rich edit layout's own table.
 */
#include <gtest/gtest.h>

#include "platform/testing/TextTableChecks.h"
#include "richedit/layout/LayoutTexts.h"

TEST(RichEditLayoutTexts, EveryRowResolvesInBothLanguages) {
  ExpectTextTableResolves(RichEditLayoutTextTable());
}
