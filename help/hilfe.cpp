// Placeholder until the help reader lands.
#include "help/hilfe.h"

namespace hilfe {
void HlpDateiname(std::string_view) {}
void HlpThema(std::string_view) {}
void HlpIndex() {}
}  // namespace hilfe
