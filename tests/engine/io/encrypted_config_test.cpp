#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/encryption.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"
#include "engine/io/paths.h"
#include "engine/io/user_file.h"

namespace engine {
namespace {

class EncryptedConfigTest : public testing_io::UserDirTest {
 protected:
  static ConfigFile wallet() {
    ConfigFile cfg;
    for (const char* kind : {"coin", "ticket", "tcg"}) {
      cfg.set_value(kind, "count", 1234);
      cfg.set_value(kind, "capacity", 5);
      cfg.set_value(kind, "last_free", 1700000000);
    }
    return cfg;
  }
};

TEST_F(EncryptedConfigTest, RoundTripsAndHidesTheText) {
  ConfigFile cfg = wallet();
  ASSERT_EQ(cfg.save_encrypted_pass("user://acquirables.cfg", "app key"), Error::kOk);
  std::string raw = read_file("user://acquirables.cfg").value_or("");
  EXPECT_EQ(raw.find("coin"), std::string::npos);
  EXPECT_EQ(raw.find("1234"), std::string::npos);
  ConfigFile back;
  ASSERT_EQ(back.load_encrypted_pass("user://acquirables.cfg", "app key"), Error::kOk);
  EXPECT_TRUE(back == cfg);
  // The plain reader does not take it for a configuration either.
  EXPECT_NE(back.load("user://acquirables.cfg"), Error::kOk);
}

TEST_F(EncryptedConfigTest, AnyChangedByteOrAnotherPasswordIsAnErrorNotData) {
  std::string data = wallet().encode_encrypted_pass("app key");
  ASSERT_FALSE(data.empty());
  // Every region of the container: magic, salt, nonce, ciphertext, tag.
  std::vector<size_t> positions = {0, 3, 4, 19, 20, 43, 44, data.size() / 2, data.size() - 1};
  for (size_t pos : positions) {
    std::string bad = data;
    bad[pos] = static_cast<char>(bad[pos] ^ 0x01);
    ConfigFile cfg = wallet();
    Error err = cfg.parse_encrypted_pass(bad, "app key");
    EXPECT_TRUE(err == Error::kUnauthorized || err == Error::kInvalidData) << pos;
    EXPECT_TRUE(cfg.empty()) << pos;
    EXPECT_FALSE(cfg.get_error_text().empty());
  }
  for (size_t len : {size_t{0}, size_t{10}, size_t{44}, data.size() - 1}) {
    ConfigFile cfg;
    EXPECT_NE(cfg.parse_encrypted_pass(data.substr(0, len), "app key"), Error::kOk) << len;
    EXPECT_TRUE(cfg.empty());
  }
  ConfigFile cfg;
  write_file_atomic("user://acquirables.cfg", data);
  EXPECT_EQ(cfg.load_encrypted_pass("user://acquirables.cfg", "other key"), Error::kUnauthorized);
  EXPECT_TRUE(cfg.empty());
  EXPECT_EQ(cfg.load_encrypted_pass("user://missing.cfg", "app key"), Error::kFileNotFound);
  // A plain file is no container.
  wallet().save("user://plain.cfg");
  EXPECT_EQ(cfg.load_encrypted_pass("user://plain.cfg", "app key"), Error::kInvalidData);
}

TEST_F(EncryptedConfigTest, SavingDerivesNoKeyAfterTheFirst) {
  using Clock = std::chrono::steady_clock;
  auto ms_each = [](Clock::time_point start, int n) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / n;
  };
  ConfigFile cfg = wallet();
  ASSERT_EQ(cfg.save_encrypted_pass("user://a.cfg", "speed key"), Error::kOk);  // may derive
  int derived = key_derivation_count();
  constexpr int kSaves = 100;
  auto start = Clock::now();
  for (int i = 0; i < kSaves; ++i) {
    cfg.set_value("coin", "count", i);
    ASSERT_EQ(cfg.save_encrypted_pass("user://a.cfg", "speed key"), Error::kOk);
  }
  double save_ms = ms_each(start, kSaves);
  start = Clock::now();
  for (int i = 0; i < kSaves; ++i) ASSERT_FALSE(cfg.encode_encrypted_pass("speed key").empty());
  double seal_ms = ms_each(start, kSaves);
  EXPECT_EQ(key_derivation_count(), derived);
  // A key derivation alone costs tens of milliseconds; the sealing is what a save adds to a plain
  // write. The whole save waits on the disk's flush, which a busy machine can stretch past any
  // bound: the derivation count above is what shows a save derives nothing.
  EXPECT_LT(seal_ms, 3.0);
  EXPECT_GT(save_ms, 0.0);
  // Loading what this run wrote needs no derivation either.
  ConfigFile back;
  ASSERT_EQ(back.load_encrypted_pass("user://a.cfg", "speed key"), Error::kOk);
  EXPECT_EQ(back.get_value("coin", "count").as_int(), kSaves - 1);
  EXPECT_EQ(key_derivation_count(), derived);
}

TEST_F(EncryptedConfigTest, AFileFromAnEarlierRunReadsWithItsOwnSalt) {
  std::string data = wallet().encode_encrypted_pass("run key");
  clear_key_cache();  // a new run
  int before = key_derivation_count();
  ConfigFile cfg;
  ASSERT_EQ(cfg.parse_encrypted_pass(data, "run key"), Error::kOk);
  EXPECT_EQ(key_derivation_count(), before + 1);
  // The next save reuses that derivation.
  cfg.encode_encrypted_pass("run key");
  EXPECT_EQ(key_derivation_count(), before + 1);
}

// The container as written before files were bound to their role: "ZCE1", and only the header
// authenticated besides the text.
std::string unbound_container(const std::string& plain, const std::string& password) {
  unsigned char salt[crypto_pwhash_SALTBYTES];
  unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
  unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
  randombytes_buf(salt, sizeof salt);
  randombytes_buf(nonce, sizeof nonce);
  EXPECT_EQ(crypto_pwhash(key, sizeof key, password.data(), password.size(), salt,
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                          crypto_pwhash_ALG_ARGON2ID13),
            0);
  std::string out = "ZCE1";
  out.append(reinterpret_cast<const char*>(salt), sizeof salt);
  out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
  const std::string header = out;
  std::string sealed(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  unsigned long long len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      reinterpret_cast<unsigned char*>(sealed.data()), &len,
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
      reinterpret_cast<const unsigned char*>(header.data()), header.size(), nullptr, nonce, key);
  sealed.resize(size_t(len));
  return out + sealed;
}

TEST_F(EncryptedConfigTest, AContainerOpensOnlyUnderItsOwnName) {
  const ConfigFile cfg = wallet();
  ASSERT_EQ(cfg.save_encrypted_pass("user://users.cfg", "app key"), Error::kOk);
  const std::string sealed = read_file("user://users.cfg").value_or("");
  // Moved over another file of the same key: no data, like any damaged file.
  for (const char* other : {"user://acquirables.cfg", "user://palettes/features.cfg"}) {
    SCOPED_TRACE(other);
    ASSERT_EQ(make_dir_recursive(path_get_base_dir(other)), Error::kOk);
    ASSERT_EQ(write_file_atomic(other, sealed), Error::kOk);
    ConfigFile moved;
    EXPECT_EQ(moved.load_encrypted_pass(other, "app key"), Error::kUnauthorized);
    EXPECT_TRUE(moved.empty());
  }
  ConfigFile back;
  ASSERT_EQ(back.load_encrypted_pass("user://users.cfg", "app key"), Error::kOk);
  EXPECT_TRUE(back == cfg);
  // The role is the user:// name, however the path is spelled.
  ASSERT_EQ(back.load_encrypted_pass(user_dir() + "users.cfg", "app key"), Error::kOk);
  EXPECT_TRUE(back == cfg);
  EXPECT_EQ(back.parse_encrypted_pass(sealed, "app key", "user://users.cfg"), Error::kOk);
  EXPECT_EQ(back.parse_encrypted_pass(sealed, "app key"), Error::kUnauthorized);
}

TEST_F(EncryptedConfigTest, AFileOfTheUnboundFormOpensOnceAndIsWrittenBound) {
  const ConfigFile cfg = wallet();
  const std::string old = unbound_container(cfg.encode_to_text(), "app key");
  ConfigFile direct;
  ASSERT_EQ(direct.parse_encrypted_pass(old, "app key", "user://acquirables.cfg"), Error::kOk);
  EXPECT_TRUE(direct.read_unbound_form());
  EXPECT_TRUE(direct == cfg);

  ASSERT_EQ(write_file_atomic("user://acquirables.cfg", old), Error::kOk);
  LogCapture log;
  ConfigFile loaded;
  EXPECT_EQ(
      load_user_config(loaded, "user://acquirables.cfg", "Failed to load acquirables", "app key"),
      UserFileState::kLoaded);
  EXPECT_TRUE(loaded == cfg);
  EXPECT_TRUE(log.errors().empty());
  // Rewritten in the bound form: same content, and it no longer opens under another name.
  const std::string now = read_file("user://acquirables.cfg").value_or("");
  EXPECT_EQ(now.substr(0, 4), "ZCE2");
  ConfigFile again;
  ASSERT_EQ(again.load_encrypted_pass("user://acquirables.cfg", "app key"), Error::kOk);
  EXPECT_FALSE(again.read_unbound_form());
  EXPECT_TRUE(again == cfg);
  EXPECT_EQ(again.parse_encrypted_pass(now, "app key", "user://users.cfg"), Error::kUnauthorized);
}

TEST_F(EncryptedConfigTest, SavingWhatTheFileHoldsLeavesItsBytesAlone) {
  ConfigFile cfg = wallet();
  ASSERT_EQ(cfg.save_encrypted_pass("user://w.cfg", "app key"), Error::kOk);
  std::string first = read_file("user://w.cfg").value_or("");
  // A new nonce would change every byte: the same content is not written again.
  ASSERT_EQ(cfg.save_encrypted_pass("user://w.cfg", "app key"), Error::kOk);
  EXPECT_TRUE(read_file("user://w.cfg").value_or("") == first);

  cfg.set_value("coin", "count", 1235);
  ASSERT_EQ(cfg.save_encrypted_pass("user://w.cfg", "app key"), Error::kOk);
  EXPECT_FALSE(read_file("user://w.cfg").value_or("") == first);
  ConfigFile back;
  ASSERT_EQ(back.load_encrypted_pass("user://w.cfg", "app key"), Error::kOk);
  EXPECT_TRUE(back == cfg);

  // The same content under another password, or over a damaged file, is written.
  ASSERT_EQ(cfg.save_encrypted_pass("user://w.cfg", "other key"), Error::kOk);
  EXPECT_EQ(back.load_encrypted_pass("user://w.cfg", "other key"), Error::kOk);
  ASSERT_EQ(write_file_atomic("user://w.cfg", "ZCE1 broken"), Error::kOk);
  ASSERT_EQ(cfg.save_encrypted_pass("user://w.cfg", "app key"), Error::kOk);
  EXPECT_EQ(back.load_encrypted_pass("user://w.cfg", "app key"), Error::kOk);
  EXPECT_TRUE(back == cfg);
}

}  // namespace
}  // namespace engine
