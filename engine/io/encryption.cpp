/*
 * Seals text under a password and opens it again, with a process-wide cache in between that spares
 * repeated key derivations. Both directions hash the password to an id, take the cache lock,
 * obtain a key through derive and run the cipher after the lock is released. The header is passed
 * as associated data in both directions, so it must be byte for byte the same when opening as when
 * sealing.
 */
#include "engine/io/encryption.h"

#include <sodium.h>

#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'Z', 'C', 'E', '2'};
constexpr char kUnboundMagic[4] = {'Z', 'C', 'E', '1'};
constexpr size_t kSaltSize = crypto_pwhash_SALTBYTES;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kHeaderSize = sizeof kMagic + kSaltSize + kNonceSize;

using Salt = std::array<unsigned char, kSaltSize>;
using Key = std::array<unsigned char, kKeySize>;
// The cache is keyed by a hash of the password, so the password itself is not kept.
using PasswordId = std::array<unsigned char, crypto_generichash_BYTES>;

// Shared by every caller in the process. The mutex covers both maps, and derive expects it to be
// held already, so a slow derivation makes other callers wait rather than repeat the work.
struct Cache {
  std::mutex mutex;
  std::map<std::pair<PasswordId, Salt>, Key> keys;
  std::map<PasswordId, Salt> save_salt;  // the salt a save under this password uses
};

Cache& cache() {
  static Cache c;
  return c;
}

std::atomic<int> g_derivations{0};

bool ready() {
  // The static initialiser runs once, even with several threads; a failure is remembered and
  // logged again at each call.
  static const bool ok = sodium_init() >= 0;
  if (!ok) log_error("libsodium failed to initialise");
  return ok;
}

PasswordId password_id(const std::string& password) {
  PasswordId id{};
  // The context goes in as the hash key, so an id differs from a plain hash of the same password.
  // The last argument leaves out the terminating zero.
  static const char kContext[] = "zelq config password";
  crypto_generichash(id.data(), id.size(), reinterpret_cast<const unsigned char*>(password.data()),
                     password.size(), reinterpret_cast<const unsigned char*>(kContext),
                     sizeof kContext - 1);
  return id;
}

// Locked by the caller.
bool derive(Cache& c, const PasswordId& id, const std::string& password, const Salt& salt,
            Key& key) {
  auto it = c.keys.find({id, salt});
  if (it != c.keys.end()) {
    key = it->second;
    return true;
  }
  // Counted before the attempt, so a derivation that fails is included; a cache hit is not.
  ++g_derivations;
  if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    log_error("Key derivation failed (out of memory)");
    return false;
  }
  c.keys[{id, salt}] = key;
  // The first salt derived for a password stays the one for saves. After loading a file with salt
  // A and then one with salt B, saves use A, whose key is already in the cache.
  if (!c.save_salt.count(id)) c.save_salt[id] = salt;
  return true;
}

// What the tag covers besides the ciphertext: the header, then the role.
std::string associated_data(const unsigned char* header, std::string_view role) {
  std::string ad(reinterpret_cast<const char*>(header), kHeaderSize);
  ad.append(role);
  return ad;
}

}  // namespace

std::string encrypt_with_password(std::string_view plain, const std::string& password,
                                  std::string_view role) {
  if (!ready()) return "";
  Cache& c = cache();
  PasswordId id = password_id(password);
  Salt salt{};
  Key key{};
  {
    std::lock_guard lock(c.mutex);
    auto it = c.save_salt.find(id);
    if (it != c.save_salt.end()) {
      salt = it->second;
    } else {
      randombytes_buf(salt.data(), salt.size());
    }
    // The empty result cannot be mistaken for a container: even empty text produces a header and a
    // tag.
    if (!derive(c, id, password, salt, key)) return "";
  }
  std::string out(kHeaderSize + plain.size() + kTagSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  std::memcpy(bytes, kMagic, sizeof kMagic);
  std::memcpy(bytes + sizeof kMagic, salt.data(), kSaltSize);
  unsigned char* nonce = bytes + sizeof kMagic + kSaltSize;
  // A fresh nonce for each call is essential because saves share a key, and one key must not
  // encrypt two messages under the same nonce.
  randombytes_buf(nonce, kNonceSize);
  unsigned long long written = 0;
  // Built only now because it copies the header: magic, salt and nonce must already be in place.
  const std::string ad = associated_data(bytes, role);
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      bytes + kHeaderSize, &written, reinterpret_cast<const unsigned char*>(plain.data()),
      plain.size(), reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr, nonce,
      key.data());
  sodium_memzero(key.data(), key.size());
  out.resize(kHeaderSize + static_cast<size_t>(written));
  return out;
}

Error decrypt_with_password(std::string_view data, const std::string& password, std::string& plain,
                            std::string_view role, bool* unbound) {
  if (!ready()) return Error::kUnavailable;
  // The smallest container is 4 + 16 + 24 + 16 = 60 bytes, holding empty text. This check also
  // keeps the reads below in range and the size subtraction from wrapping.
  if (data.size() < kHeaderSize + kTagSize) return Error::kInvalidData;
  const bool bound = std::memcmp(data.data(), kMagic, sizeof kMagic) == 0;
  if (!bound && std::memcmp(data.data(), kUnboundMagic, sizeof kUnboundMagic) != 0)
    return Error::kInvalidData;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  Salt salt{};
  std::memcpy(salt.data(), bytes + sizeof kMagic, kSaltSize);
  const unsigned char* nonce = bytes + sizeof kMagic + kSaltSize;
  Key key{};
  {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    if (!derive(c, password_id(password), password, salt, key)) return Error::kUnavailable;
  }
  std::string out(data.size() - kHeaderSize - kTagSize, '\0');
  unsigned long long len = 0;
  // The older form was sealed with its header alone, so the role is left out for it. Relabelling a
  // newer container as the older form fails, since the magic is part of the authenticated header.
  const std::string ad = associated_data(bytes, bound ? role : std::string_view());
  int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
      reinterpret_cast<unsigned char*>(out.data()), &len, nullptr, bytes + kHeaderSize,
      data.size() - kHeaderSize, reinterpret_cast<const unsigned char*>(ad.data()), ad.size(),
      nonce, key.data());
  sodium_memzero(key.data(), key.size());
  // A wrong password still derives a key without complaint; only the tag check here reveals it,
  // with the same result as a changed byte or another role.
  if (rc != 0) {
    sodium_memzero(out.data(), out.size());
    return Error::kUnauthorized;
  }
  out.resize(static_cast<size_t>(len));
  plain = std::move(out);
  if (unbound) *unbound = !bound;
  return Error::kOk;
}

int key_derivation_count() {
  return g_derivations.load();
}

void clear_key_cache() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  // The keys are wiped before clear(), which frees the memory without overwriting it.
  for (auto& entry : c.keys) sodium_memzero(entry.second.data(), entry.second.size());
  c.keys.clear();
  c.save_salt.clear();
}

}  // namespace engine
