#pragma once
// berrimax-math's --json output, for scripts: the same figures as the tables, plus the exact
// integer counts behind them.

#include <nlohmann/json.hpp>

#include "report.h"

nlohmann::json JsonReport(const MathReport& report);
