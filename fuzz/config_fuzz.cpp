// fuzz-link: engine_io
// Readers of outside text: ConfigFile (plain and encrypted), CSV, and the JSON helpers. Besides
// "no crash, no sanitizer report", it checks that what a reader accepts writes back to a text that
// reads the same, and that nothing unauthenticated decrypts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/csv.h"
#include "engine/io/json_file.h"
#include "engine/io/json_util.h"

namespace {

using engine::ConfigFile;
using engine::Error;

constexpr const char* kPassword = "fuzz password";
// Inputs keep one salt, so the fuzzer explores the container instead of paying for a key
// derivation per input.
constexpr unsigned char kSalt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr size_t kSaltOffset = 4;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void fuzz_config(std::string_view text) {
  ConfigFile cfg;
  if (cfg.parse(text) != Error::kOk) {
    check(cfg.empty() && !cfg.get_error_text().empty());
    return;
  }
  std::string written = cfg.encode_to_text();
  ConfigFile again;
  check(again.parse(written) == Error::kOk);
  check(again.encode_to_text() == written);
  check(again.get_sections() == cfg.get_sections());

  std::string sealed = cfg.encode_encrypted_pass(kPassword);
  ConfigFile opened;
  check(opened.parse_encrypted_pass(sealed, kPassword) == Error::kOk);
  check(opened.encode_to_text() == written);
}

void fuzz_encrypted(std::string_view data) {
  std::string blob(data);
  if (blob.size() >= kSaltOffset + sizeof kSalt)
    std::memcpy(&blob[kSaltOffset], kSalt, sizeof kSalt);
  ConfigFile cfg;
  cfg.set_value("kept", "k", 1);
  Error err = cfg.parse_encrypted_pass(blob, kPassword);
  // Forging the tag is out of reach: any accepted input is a bug.
  check(err != Error::kOk);
  check(cfg.empty());
}

void fuzz_json(std::string_view text) {
  std::string error;
  if (auto value = engine::parse_json(text, &error)) {
    std::string compact = engine::to_json_text(*value);
    std::string pretty = engine::to_json_text(*value, true);
    check(engine::parse_json(compact).has_value());
    check(engine::parse_json(pretty).has_value());
  }
  engine::Dictionary dict = engine::parse_json_object_logged(text, "fuzz input");
  (void)dict;
  if (auto ordered = engine::parse_ordered_json(text)) {
    std::string compact = engine::dump_json(*ordered);
    check(engine::parse_ordered_json(compact).has_value());
    (void)engine::dump_json_pretty(*ordered);
  }
}

void fuzz_csv(std::string_view text) {
  for (const auto& row : engine::parse_csv(text)) {
    std::string line = engine::csv_join(row);
    size_t pos = 0;
    check(engine::parse_csv_record(line, pos) == row);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz_config(text);
  fuzz_encrypted(text);
  fuzz_json(text);
  fuzz_csv(text);
  return 0;
}
