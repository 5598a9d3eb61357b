#pragma once
// The run's figures as a readable table or as one JSON object (for comparing runs).

#include <string>

#include <nlohmann/json.hpp>

#include "bench/wordloom-bench/src/BenchRun.h"

namespace wordloom::bench {

std::string reportTable(const BenchReport& report);
nlohmann::json reportJson(const BenchReport& report);

}  // namespace wordloom::bench
