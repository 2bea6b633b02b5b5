/*
 * Holds the single ShellState, built on the first call and shared by reference.
 */
#include "services/shell_state.h"

ShellState& GetShellState() {
    static ShellState state;
    return state;
}
