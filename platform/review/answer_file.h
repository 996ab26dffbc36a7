#pragma once
// The player's last answer to the rating dialog, kept as "review.json" in the data directory:
//
//   {"answer": "rated", "stars": 4, "time": "2025-05-01T09:30:12.345Z"}
//   {"answer": "not_now", "time": "2025-05-01T09:30:12.345Z"}
//
// Written atomically: a temporary file beside it, flushed to disk, then renamed over it, so a
// crash leaves the old answer or the new one, never half of one.

#include <filesystem>
#include <string>

namespace platform {

struct ReviewAnswer {
  int stars = 0;  // 1..5 when rated; 0: "not now"
};

// Replaces the file with `answer`; false with `error` set when it could not be written.
bool SaveReviewAnswer(const std::filesystem::path& file, const ReviewAnswer& answer, std::string* error);

}  // namespace platform
