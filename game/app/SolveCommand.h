#pragma once
// `--solve level:P,M,L`: the level solver on the command line, for level designers. It prints the
// fewest moves that win the level ("moves N"), or "no solution", or "unknown after S states", then
// one line per action of the solution. With `--out FILE` it also writes the solution as an input
// script of `turn` lines, which `--start level:P,M,L --input FILE` replays on a fresh profile; with
// `--data-dir DIR` (needed with `--loadout`) it writes that profile, carrying the loadout, into DIR.

#include <ostream>
#include <string>

struct CommandLine;

namespace solve_command {

inline constexpr int kSolved = 0;
inline constexpr int kNoSolution = 1;
inline constexpr int kBadInput = 2;
inline constexpr int kUnknown = 3;

/// Runs the solver as the command line asks; the resource root is set already. Returns the exit code.
int run(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace solve_command
