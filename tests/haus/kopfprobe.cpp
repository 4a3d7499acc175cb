// Compiled once against speech and once against sound alone: the word
// choice's header is found only where its library is linked.
#include "sound/wort.h"
#include "speech/wortwahl.h"
