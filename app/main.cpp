#include "app/befehlszeile.h"
#include "app/programm.h"

int main(int argc, char** argv) { return app::Befehlszeile(argc, argv, app::Vollbild); }
