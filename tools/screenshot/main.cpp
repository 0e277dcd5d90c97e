/*
 * Passes the arguments after the program name to screenshot::run and exits with its status.
 */
#include <iostream>

#include "screenshot.h"

int main(int argc, char** argv) {
  return screenshot::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
