#include "driver/entry_point.hpp"

int main(int argc, char** argv) { return cuesift::run(argc, argv); }
