// The letter-to-sound rules: an upper-cased word to a phoneme string.
#pragma once

#include <string>
#include <string_view>

namespace speech {

std::string LautRegeln(std::string_view wort);

}  // namespace speech
