// Build helper: writes the application icon, as the program draws it, to a PNG
// file for the desktop entry. Usage: rollcoater-icon-writer SIZE FILE
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "ui/glyphs.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE FILE\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 512) {
    std::fprintf(stderr, "%s: size must be 16 to 512 pixels\n", argv[0]);
    return 2;
  }
  if (!rollcoater::ApplicationIconImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
