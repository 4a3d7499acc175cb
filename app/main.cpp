// Placeholder entry until the command line lands.
#include <cstdio>

int main() {
  std::puts("talvorex");
  return 0;
}
