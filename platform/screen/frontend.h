// The front end shows the screen and feeds the keyboard and mouse queues. One
// is active at a time: the terminal (ncursesw), a controlling-terminal key
// reader for the command-line modes, or none (headless: tests push keys
// straight into the queues).
#pragma once

namespace bild {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Shows what changed on the screen, then waits up to warte_ms for input and
  // moves what arrived into the key and mouse queues. False when no input
  // will ever come again (the script of a test ran out, the terminal closed).
  virtual bool Pumpe(int warte_ms) = 0;
  // Leaves the full-screen mode for a child program (DOS shell) and comes back.
  virtual void Verlassen() {}
  virtual void Zurueckkehren() {}
};

// The front end of the run; nullptr means headless.
Frontend* AktivesFrontend();
void SetzeFrontend(Frontend* frontend);

}  // namespace bild
