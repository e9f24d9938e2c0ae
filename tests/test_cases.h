#pragma once
// Cases the model and file tests share.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "model/coater_case.h"
#include "model/float_check.h"
#include "model/solution_grid.h"
#include "platform/process.h"

namespace rollcoater {

inline TCoaterCase DefaultCase() {
  TCoaterCase c;
  c.R1 = 10.0;
  c.R2 = 5.0;
  c.U1 = 50.0;
  c.U2 = -10.0;
  c.H0 = 0.25;
  c.X2 = -4.0;
  c.Mu = 0.05;
  c.FileName = "result.txt";
  return c;
}

// A grid on the heap (it is about 1.2 MB) with the flags of an earlier test cleared.
inline std::unique_ptr<TSolutionGrid> NewGrid() {
  ClearFloatFlags();
  return std::make_unique<TSolutionGrid>();
}

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A results file's bytes as written with "," for decimal mark: every number's
// "." becomes ","; the labels keep theirs.
inline std::string WithCommaMark(std::string text) {
  for (char& ch : text)
    if (ch == '.') ch = ',';
  for (const std::string label : {"(Pa.s)", "(cm3/s.cm)"}) {
    std::string withComma = label;
    withComma[withComma.find('.')] = ',';
    for (std::size_t at; (at = text.find(withComma)) != std::string::npos;) text.replace(at, withComma.size(), label);
  }
  return text;
}

// A new, empty folder of its own under the temporary folder, removed with everything in it.
class TTempFolder {
public:
  explicit TTempFolder(const std::string& stem = "rollcoater") {
    // A random name that no folder has yet: create_directory says false for one that exists.
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
      path_ = std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) return;
      if (attempt == 100) throw std::filesystem::filesystem_error("no new temporary folder", path_, std::make_error_code(std::errc::file_exists));
    }
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

// Sets (or, with nullptr, unsets) an environment variable for the scope and
// puts back what was there before.
class TScopedEnv {
public:
  TScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    SetEnvironmentValue(name, value);
  }
  ~TScopedEnv() { SetEnvironmentValue(name_.c_str(), saved_ ? saved_->c_str() : nullptr); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Compiles the German locale, whose decimal mark is ",", into `folder`, for use
// with LOCPATH=folder LC_ALL=de_DE.UTF-8. False when localedef or the locale
// sources are missing.
inline bool CompileCommaLocale(const std::filesystem::path& folder) {
  const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace rollcoater
