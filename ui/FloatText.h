#pragma once
// A float as the game's log lines write it: the shortest text that reads back as the same
// float ("0.5625", "2", "0.46153846").

#include <string>

#include "engine/core/compat/float_chars.h"

inline std::string FloatText(float value) { return engine::compat::ShortestText(value); }
