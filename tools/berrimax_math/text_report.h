#pragma once
// berrimax-math's tables, for people.

#include <ostream>

#include "report.h"

void PrintTextReport(const MathReport& report, std::ostream& out);
