/*
 * Checks that the rows of the crypto text table resolve in both languages.
 */
#include <gtest/gtest.h>

#include "platform/crypto/CryptoTexts.h"
#include "platform/testing/TextTableChecks.h"

TEST(CryptoTexts, EveryRowResolvesInBothLanguages) { ExpectTextTableResolves(CryptoTextTable()); }
