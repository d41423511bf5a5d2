#pragma once
// The application's private data folder.
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  // The folder to use: `override` when given (made absolute), else $XDG_DATA_HOME/fennick when
  // XDG_DATA_HOME is an absolute path, else $HOME/.local/share/fennick (the password database's
  // home when HOME is unset).
  static std::filesystem::path Resolve(const std::filesystem::path& override = {});

  // Makes `path` the data folder, creating it (mode 0700) when missing. False (logged) when it
  // cannot be created or is not a folder; the previous folder then stays current.
  static bool Set(const std::filesystem::path& path);

  // The current data folder. When Set was never called, the default of Resolve() is set on
  // first use. Returned by value: safe to keep across a later Set.
  static std::filesystem::path Path();

  // The user's home folder ($HOME, else the password database); empty when unknown.
  static std::filesystem::path Home();
};

}  // namespace engine
