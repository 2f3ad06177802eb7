/*
 * Starts the program by handing control to the shell's app_main.
 */
#include "shell/startup.hpp"

int main() {
    shell::app_main();
}
