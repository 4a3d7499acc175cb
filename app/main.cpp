#include "app/befehlszeile.h"

int main(int argc, char** argv) { return app::Befehlszeile(argc, argv); }
