/*
 * Joins the credit and disclaimer sentences into one text for display.
 */
#include "prices/settings/price_credit.h"

namespace lw {

std::string price_credit_texts() {
    std::string text(price_credit_sentence);
    text += ' ';
    text += price_disclaimer_sentence;
    return text;
}

}  // namespace lw
