#include "toolbox/toolbox.h"

#include <utility>

#include "help/hilfe.h"
#include "toolbox/bild.h"
#include "toolbox/dialoge.h"
#include "toolbox/farben.h"
#include "toolbox/intern.h"
#include "toolbox/laufzeitfehler.h"

namespace toolbox {
namespace {
ToolboxZustand zustand;
}

ToolboxZustand& Toolbox() { return zustand; }

void ToolboxEinrichten() {
  auto feldsprecher = std::move(zustand.feldsprecher);
  zustand = ToolboxZustand{};
  zustand.feldsprecher = std::move(feldsprecher);
  if (bild::Bild().monochrom) zustand.kfg.palette = kMonoPalette;
  zustand.cursor_an = bild::Bild().form != bild::CursorForm::Aus;
  if (zustand.cursor_an) zustand.cursor_form = bild::Bild().form;
  LaufzeitberichtEinrichten();
  // The help module reports through the toolbox's message box and tone.
  hilfe::SetzeMeldung([](std::string_view text, int art) { DlgMeldung(text, art); });
  hilfe::SetzeWarnton([] { Warnton(); });
  // ... and keeps the pointer out of the screens it saves and restores.
  hilfe::SetzeZeiger({[] {
                        const bool war = zustand.zeiger_gezeichnet;
                        intern::ZeigerVerbergen();
                        return war;
                      },
                      [] { intern::ZeigerNachfuehren(); }});
}

}  // namespace toolbox
