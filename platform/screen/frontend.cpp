/*
 * Holds a non-owning pointer to the front end, initially null.
 */
#include "platform/screen/frontend.h"

namespace bild {
namespace {
Frontend* aktiv = nullptr;
}

Frontend* AktivesFrontend() { return aktiv; }
void SetzeFrontend(Frontend* frontend) { aktiv = frontend; }

}  // namespace bild
