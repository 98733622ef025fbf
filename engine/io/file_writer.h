#pragma once
// Atomic writes off the main loop. A save that must not cost a frame (a game saved after every
// move) hands its bytes here and returns at once; a writer thread of its own puts them in place
// with the same atomic write as write_file_atomic (temporary file, fsync, rename, fsync of the
// folder; nothing at all when the file already holds those bytes). Not the worker pool: a save
// must never wait behind a puzzle generator's long job, and queued work there is dropped at exit.
//
// - Order: the operations on one path land in the order they were asked; one still waiting when
//   a newer one for the same path comes is replaced by it (the last one wins). Paths land in the
//   order they were first queued.
// - What is queued is what reads see: read_file, FileAccess reads, file_exists, path_exists and
//   list_files give a queued write's bytes, and "no such file" after a queued removal. A
//   synchronous write or removal of the path replaces what is queued for it (waiting for a write
//   of it already running); a rename of it waits until it has landed.
// - flush_file_writes() returns once everything queued has landed. The driver calls it when the
//   app goes to the background and when it ends, SaveGameManager when it leaves the tree,
//   set_user_dir before it switches folders, and the writer's own end at exit.
// - A write that fails is logged (the atomic write's line, then the caller's text) and dropped:
//   the file keeps its previous content whole, and reads see that content again.
#include <cstddef>
#include <string>

#include "engine/io/error.h"

namespace engine {

// Queues an atomic write of `content` to `path`. kInvalidPath (nothing queued) for a path that
// names no file; else kOk. `failure_text` is logged as an error if the write fails when it runs.
Error write_file_async(const std::string& path, std::string content, std::string failure_text = {});
// Queues the removal of the file `path` (a missing file is no error).
Error remove_file_async(const std::string& path);
// Blocks until every queued operation has landed. Never on a frame, except where the app may end.
void flush_file_writes();
// Operations queued or running (tests, benchmarks).
size_t pending_file_writes();

}  // namespace engine
