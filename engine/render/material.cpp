/*
 * Keeps named values in a list that _find searches from front to back for the reads. Writes go
 * through set_shader_parameter, which stores the value, raises this material's version and the
 * counter shared by all materials, then calls the _parameter_changed hook, so an override already
 * sees the new state.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace engine {

namespace {
uint64_t g_change_generation = 0;
}  // namespace

uint64_t Material::get_change_generation() {
  return g_change_generation;
}

const ShaderParam* Material::_find(const std::string& name) const {
  for (const auto& [k, v] : _params)
    if (k == name) return &v;
  return nullptr;
}

void Material::set_shader_parameter(const std::string& name, ShaderParam value) {
  bool found = false;
  for (auto& [k, v] : _params) {
    if (k == name) {
      v = std::move(value);
      found = true;
      break;
    }
  }
  // Names stay unique because an entry is added only after the search fails. Setting an equal
  // value again still counts as a change below.
  if (!found) _params.emplace_back(name, std::move(value));
  ++_version;
  ++g_change_generation;
  _parameter_changed(name);
}

ShaderParam Material::get_shader_parameter(const std::string& name) const {
  const ShaderParam* p = _find(name);
  return p ? *p : ShaderParam{};
}

bool Material::has_shader_parameter(const std::string& name) const {
  const ShaderParam* p = _find(name);
  // A parameter set to monostate keeps its entry yet reads as unset.
  return p && !std::holds_alternative<std::monostate>(*p);
}

double Material::get_float(const std::string& name, double fallback) const {
  const ShaderParam* p = _find(name);
  if (!p) return fallback;
  // A stored int64_t 3 reads as 3.0 and true as 1.0, while a Color gives the fallback.
  if (auto* d = std::get_if<double>(p)) return *d;
  if (auto* i = std::get_if<int64_t>(p)) return double(*i);
  if (auto* b = std::get_if<bool>(p)) return *b ? 1.0 : 0.0;
  return fallback;
}

Color Material::get_color(const std::string& name, Color fallback) const {
  const ShaderParam* p = _find(name);
  if (auto* c = p ? std::get_if<Color>(p) : nullptr) return *c;
  return fallback;
}

Vector2 Material::get_vector2(const std::string& name, Vector2 fallback) const {
  const ShaderParam* p = _find(name);
  if (auto* v = p ? std::get_if<Vector2>(p) : nullptr) return *v;
  return fallback;
}

}  // namespace engine
