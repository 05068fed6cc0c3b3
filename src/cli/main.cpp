// lumivox-cli: scripted access to program files and controllers.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::fprintf(stderr, "usage: lumivox-cli COMMAND [ARGS]\n");
  return 2;
}
