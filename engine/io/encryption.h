#pragma once
// Password-based authenticated encryption of small files (libsodium).
//
// Container: "ZCE1" | salt (16 bytes) | nonce (24 bytes) | XChaCha20-Poly1305 ciphertext and tag.
// The key is derived from the password and salt with Argon2id; the header is authenticated too.
// Derived keys are cached for the run, and a save reuses the salt of a key already derived for its
// password, so only the first load or save of a run pays for a derivation.
#include <string>
#include <string_view>

#include "engine/io/error.h"

namespace engine {

// Empty on failure (logged).
std::string encrypt_with_password(std::string_view plain, const std::string& password);
// kInvalidData for something that is no container, kUnauthorized when the password is wrong or a
// byte changed; `plain` is only written on success.
Error decrypt_with_password(std::string_view data, const std::string& password, std::string& plain);

// Number of key derivations run so far (tests check that saves derive nothing).
int key_derivation_count();
// Forgets every cached key (tests of a new run).
void clear_key_cache();

}  // namespace engine
