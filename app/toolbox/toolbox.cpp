#include "app/toolbox/toolbox.h"

#include "app/toolbox/farben.h"
#include "app/toolbox/laufzeitfehler.h"

namespace toolbox {
namespace {
ToolboxZustand zustand;
}

ToolboxZustand& Toolbox() { return zustand; }

void ToolboxEinrichten() {
  zustand = ToolboxZustand{};
  if (bild::Bild().monochrom) zustand.kfg.palette = kMonoPalette;
  zustand.cursor_an = bild::Bild().form != bild::CursorForm::Aus;
  if (zustand.cursor_an) zustand.cursor_form = bild::Bild().form;
  LaufzeitberichtEinrichten();
}

}  // namespace toolbox
