// What the toolbox's screens say in the self-voicing mode (see
// platform/sprachfuehrung): how a menu item or title is said, and the
// texts of the dialogs and message boxes. All in code page 437, in the
// spelling of the program's spoken messages.
#pragma once

#include <string>
#include <string_view>

#include "toolbox/toolbox.h"

namespace toolbox {

// A menu title as said when its menu opens: its spoken text (MnuSprechtext),
// else its text without the hot-letter mark.
std::string MnuTitelAnsage(const MnuPunkt& kopf);
// An item as said when the highlight reaches it: its text (without "#",
// "..." and the key column), the key of that column ("ef 3"), "ein" or
// "aus" for an item that takes a check mark (any item that shows one), and
// "nicht verfügbar" for an item that cannot be chosen.
std::string MnuPunktAnsage(const MnuPunkt& punkt);

// A message box: its kind, its lines, then the key that closes it.
std::string MeldungAnsage(int art, std::string_view text);
// A yes/no question: its lines, then its two answers.
std::string FrageAnsage(std::string_view text);

}  // namespace toolbox
