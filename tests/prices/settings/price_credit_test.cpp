/*
 * Pins the credit text character for character; the compiler joins the adjacent literals without a
 * separator, so a space that ends a piece belongs to the text.
 */
#include "prices/settings/price_credit.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(PriceCredit, TheTwoSentences) {
    EXPECT_EQ(price_credit_texts(),
              "Market data via the Blizzard Developer API. Corvane Zovor and Corvane Hub are not affiliated with or "
              "endorsed by Blizzard Entertainment. World of Warcraft and Warcraft are trademarks or registered "
              "trademarks of Blizzard Entertainment, Inc., in the U.S. and/or other countries.");
}

}  // namespace
}  // namespace lw
