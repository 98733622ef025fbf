#pragma once
// Password-based authenticated encryption of small files (libsodium).
//
// Container: "ZCE2" | salt (16 bytes) | nonce (24 bytes) | XChaCha20-Poly1305 ciphertext and tag.
// The key is derived from the password and salt with Argon2id. The header and the file's role (its
// user:// name) are authenticated too, so a container copied over another file fails to open.
// The older "ZCE1" form, bound to no role, still opens (and is reported as such).
// Derived keys are cached for the run, and a save reuses the salt of a key already derived for its
// password, so only the first load or save of a run pays for a derivation.
#include <string>
#include <string_view>

#include "engine/io/error.h"

namespace engine {

// Empty on failure (logged).
std::string encrypt_with_password(std::string_view plain, const std::string& password,
                                  std::string_view role = {});
// kInvalidData for something that is no container, kUnauthorized when the password is wrong, a
// byte changed or the role differs; `plain` is only written on success. `unbound`, when given, is
// set to whether the container is of the older form bound to no role.
Error decrypt_with_password(std::string_view data, const std::string& password, std::string& plain,
                            std::string_view role = {}, bool* unbound = nullptr);

// Number of key derivations run so far (tests check that saves derive nothing).
int key_derivation_count();
// Forgets every cached key (tests of a new run).
void clear_key_cache();

}  // namespace engine
