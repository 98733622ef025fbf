#pragma once
// How the render module turns a path it is given into a file system path. Plain paths pass
// through; the file layer installs a resolver for res:// and user:// once it exists.
#include <functional>
#include <string>

namespace engine {

using RenderPathResolver = std::function<std::string(const std::string&)>;

// nullptr restores the identity.
void set_render_path_resolver(RenderPathResolver resolver);
std::string resolve_render_path(const std::string& path);

}  // namespace engine
