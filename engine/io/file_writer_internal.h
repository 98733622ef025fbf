#pragma once
// What file_access.cpp and file_writer.cpp share; not for other code. Paths here are real ones
// (globalized).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/error.h"

namespace engine::detail {

// The atomic write itself (logs its failures under `shown`, the caller's name of the path).
Error atomic_write_real(const std::string& real, std::string_view content,
                        const std::string& shown);

enum class Queued { kNone, kWrite, kRemoval };
// What the operations queued for `real` will leave there; a write's bytes go to `content`.
// Cheap when nothing is queued at all (no lock).
Queued queued_state(const std::string& real, std::string* content = nullptr);
// A synchronous write or removal of `real` comes: drops what is queued for it and waits for a
// write of it that is already running. What was queued.
Queued supersede_queued(const std::string& real);
// Waits until nothing is queued or running for `real`.
void settle_queued(const std::string& real);
// Files directly in the folder `real_dir` with a queued operation: (name, whether it will exist).
std::vector<std::pair<std::string, bool>> queued_in_dir(const std::string& real_dir);

}  // namespace engine::detail
