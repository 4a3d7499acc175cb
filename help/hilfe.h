// The help database: help window on a topic and the help index.
#pragma once

#include <string>
#include <string_view>

namespace hilfe {

// Names the help files: NAME.HLP and NAME.IDX.
void HlpDateiname(std::string_view name);
// Shows the help window on a topic (unknown topics show H.NOTFOUND).
void HlpThema(std::string_view thema);
// Shows the help index; a chosen topic opens in the help window.
void HlpIndex();

}  // namespace hilfe
