#pragma once
// Output files that are whole or not there at all. The bytes go to a new
// temporary file beside the target; every write and the close are checked,
// and only then is the temporary file renamed over the target. On any failure
// the temporary file is removed and the target keeps what it held.
//
// The target is the file its name leads to through symbolic links: a link to
// a regular file is written through (the link stays, the file it names is
// replaced). A target that is a folder, a device, a FIFO or a socket, or a
// link to one, and a file the process may not write, are refused.
//
// A file-size limit (ulimit -f) shows as EFBIG only when the program ignores
// SIGXFSZ, as every program of the project does in main().
#include <string>
#include <string_view>

#include "model/run_error.h"
#include "report/posix_file.h"

namespace rollcoater {

// An output file that was not written. what() is
// "cannot write NAME: CAUSE", NAME as given with its control characters escaped.
class TOutputFileError : public TWriteError {
public:
  // `error`: an errno value or NotARegularFile.
  TOutputFileError(const std::string& path, int error);
  const std::string& Path() const { return path_; }
  int Errno() const { return errno_; }
  // "No space left on device", "File too large", "not a regular file", ...
  const std::string& Cause() const { return cause_; }

private:
  std::string path_;
  int errno_;
  std::string cause_;
};

// The cause of an errno value or NotARegularFile, as TOutputFileError words it.
std::string OutputFailureCause(int error);

// Writes `bytes` as the whole file `path`. Throws TOutputFileError.
void WriteOutputFile(const std::string& path, std::string_view bytes);

// The streaming form, for a file written piece by piece (a sweep's table).
class TOutputFile {
public:
  // Checks the target and creates the temporary file. Throws TOutputFileError.
  explicit TOutputFile(const std::string& path);
  // Removes the temporary file unless Commit() succeeded.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Throws TOutputFileError; the temporary file is then gone.
  void Write(std::string_view bytes);
  // Closes the temporary file and puts it in the target's place. Throws TOutputFileError.
  void Commit();
  // The temporary file's name, for a signal handler that must remove it.
  const std::string& TemporaryPath() const { return tempPath_; }

private:
  [[noreturn]] void Fail(int error);

  std::string path_;
  TOutputTarget target_;
  TFileDescriptor file_;
  std::string tempPath_;
  bool done_ = false;
};

}  // namespace rollcoater
