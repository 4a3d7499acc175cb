// German number words for a number token ("1995" -> phoneme string).
#pragma once

#include <string>
#include <string_view>

namespace speech {

std::string ZahlZuPhonemen(std::string_view zahl);

}  // namespace speech
