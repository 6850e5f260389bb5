#pragma once
// Each benchmark's figures, one line each, in the form ./bench.sh gathers into its table: the word
// "figure", the figure's name, its value, its unit and its goal ("<= 5", ">= 20000", or "-" where
// there is none), separated by tabs.
#include <cstdio>

namespace qv::bench {

inline void printFigure(const char* name, double value, const char* unit, const char* goal) {
    std::printf("figure\t%s\t%.3f\t%s\t%s\n", name, value, unit, goal);
}

}  // namespace qv::bench
