#include "engine/io/app_config.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/log.h"
#include "engine/io/json_file.h"

namespace engine {
namespace {

struct State {
  bool loaded = false;
  Dictionary data;
  std::vector<ChannelEntry> channels;
};

State& state() {
  static State s;
  return s;
}

const Variant* lookup(const Dictionary& dict, std::string_view dotted) {
  if (const Variant* v = dict.find(std::string(dotted))) return v;
  for (size_t dot = dotted.find('.'); dot != std::string_view::npos;
       dot = dotted.find('.', dot + 1)) {
    const Variant* head = dict.find(std::string(dotted.substr(0, dot)));
    if (head && head->is_dictionary()) {
      if (const Variant* v = lookup(*head->get_if<Dictionary>(), dotted.substr(dot + 1))) return v;
    }
  }
  return nullptr;
}

// Keeps only well-formed channel entries; values are not logged (they may be secrets).
void check(State& s) {
  s.channels.clear();
  const Variant* list = s.data.find("channels");
  if (list && !list->is_array()) {
    log_error("App config: \"channels\" is not a list");
  } else if (list) {
    size_t index = 0;
    for (const Variant& item : *list->get_if<Array>()) {
      Dictionary entry = item.as_dictionary();
      const Variant* name = entry.find("name");
      const Variant* proxy = entry.find("proxy");
      const Variant* adn = entry.find("adn");
      if (!item.is_dictionary() || !name || !name->is_string() || !proxy || !proxy->is_string() ||
          (adn && !adn->is_string() && !adn->is_null())) {
        log_error("App config: channel entry %d is malformed and is ignored", (int)index);
      } else {
        s.channels.push_back(
            {name->as_string(), proxy->as_string(), adn ? adn->as_string() : std::string()});
      }
      ++index;
    }
  }
  // Members of the wrong kind are dropped, so their readers get the default.
  enum Kind { kText, kNumber, kId };
  static const struct {
    const char* parent;
    const char* name;
    Kind kind;
  } kMembers[] = {
      {"application", "key", kText},
      {"application", "default_locale", kText},
      {"application", "interstitial_ad_interval", kNumber},
      {"gromore.android", "banner_width", kId},
      {"gromore.android", "banner_height", kId},
      {"leyuan_233", "reward_video_id", kId},
  };
  for (const auto& m : kMembers) {
    const Variant* parent = lookup(s.data, m.parent);
    if (!parent || !parent->is_dictionary()) continue;
    Dictionary dict = parent->as_dictionary();
    const Variant* v = dict.find(m.name);
    if (!v || v->is_null()) continue;
    bool ok = m.kind == kText     ? v->is_string()
              : m.kind == kNumber ? v->is_number()
                                  : (v->is_string() || v->is_number());
    if (!ok) {
      log_error("App config: \"%s.%s\" has the wrong kind and is ignored", m.parent, m.name);
      dict.erase(m.name);
    }
  }
}

void warn_missing(const State& s) {
  static const char* kSections[] = {"application", "gromore.android", "leyuan_233", "taptap_cn",
                                    "qq"};
  for (const char* section : kSections) {
    const Variant* v = lookup(s.data, section);
    if (!v) {
      log_warning("App config: \"%s\" is missing", section);
    } else if (!v->is_dictionary()) {
      log_error("App config: \"%s\" is not an object", section);
    }
  }
}

}  // namespace

Error AppConfig::load(const std::string& path) {
  State& s = state();
  Error err = Error::kOk;
  Dictionary data = load_json_object(path, &err);
  if (err == Error::kFileNotFound) log_error("App config not found: %s", path);
  s.data = data;
  s.loaded = true;
  check(s);
  if (err == Error::kOk) warn_missing(s);
  return err;
}

const Dictionary& AppConfig::data() {
  if (!state().loaded) load();
  return state().data;
}

bool AppConfig::is_loaded() {
  return state().loaded;
}

void AppConfig::set_data(const Dictionary& data) {
  State& s = state();
  s.data = data;
  s.loaded = true;
  check(s);
}

Variant AppConfig::get(std::string_view dotted, const Variant& fallback) {
  const Variant* v = lookup(data(), dotted);
  return v && !v->is_null() ? *v : fallback;
}

std::string AppConfig::get_string(std::string_view dotted, const std::string& fallback) {
  Variant v = get(dotted);
  if (v.is_string()) return v.as_string();
  // Identifiers are sometimes written as numbers.
  if (v.is_int()) return std::to_string(v.as_int());
  return fallback;
}

int64_t AppConfig::get_int(std::string_view dotted, int64_t fallback) {
  Variant v = get(dotted);
  if (v.is_number()) return v.as_int(fallback);
  if (v.is_string()) {
    const std::string& s = v.as_string_ref();
    char* end = nullptr;
    long long n = std::strtoll(s.c_str(), &end, 10);
    if (!s.empty() && end && *end == '\0') return n;
  }
  return fallback;
}

double AppConfig::get_float(std::string_view dotted, double fallback) {
  Variant v = get(dotted);
  return v.is_number() ? v.as_float(fallback) : fallback;
}

const std::vector<ChannelEntry>& AppConfig::channels() {
  data();
  return state().channels;
}

}  // namespace engine
