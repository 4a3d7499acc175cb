// The program's menu tree: seven pull-down menus on bar 0, as data.
#pragma once

#include <vector>

#include "app/menuebefehle.h"
#include "toolbox/menue.h"

namespace app {

// The seven menus in the order they are installed (file, edit, output,
// options, speech output, end, help); record 0 of each is the menu title.
// Texts in UTF-8.
const std::vector<std::vector<toolbox::MnuZeile>>& Menuebaum();

// Installs the seven menus on bar 0, in order.
void MenuesEinrichten();

}  // namespace app
