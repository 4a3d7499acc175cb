#include "app/toolbox/toolbox.h"

#include "app/toolbox/bild.h"
#include "app/toolbox/dialoge.h"
#include "app/toolbox/farben.h"
#include "app/toolbox/intern.h"
#include "app/toolbox/laufzeitfehler.h"
#include "help/hilfe.h"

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
