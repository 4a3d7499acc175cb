// Speech that stops at once, for the self-voicing mode. While a check is
// set, everything that puts speech out asks SprechenAbgebrochen between its
// pieces: word synthesis between stretches, the millisecond wait before a
// pause, the line speaker between words, the sound device between pieces of
// a few milliseconds and while it waits for its queue to drain, a WAV file
// while it waits for room for more sound. The first time the check answers
// yes, the sink of the run drops what it holds queued and the trace says
// "stop"; from then on every speaking call returns at once, until the check
// answers no again (the key that stopped the speech has been taken). With no
// check set, the default, nothing is asked: speech plays to its end and the
// trace has no "stop".
#pragma once

namespace audio {

// True when speech must stop now (a key has been pressed). Called often,
// with nachfragen false it only looks at what has come in already (cheap);
// with nachfragen true it may also ask where keys come from (the front
// end). That is asked for at most every 2 ms and every 5 ms of sound on the
// timeline, so a key stops speech within 5 ms of sound also where sound is
// made faster than it plays (a WAV file). It must not speak.
using Abbruchpruefung = bool (*)(bool nachfragen);

// Sets the check (nullptr: none, speech plays to its end).
void SetzeAbbruchpruefung(Abbruchpruefung pruefung);
bool AbbruchpruefungGesetzt();

// True while the speech under way is to stop; false whenever no check is set.
bool SprechenAbgebrochen();

}  // namespace audio
