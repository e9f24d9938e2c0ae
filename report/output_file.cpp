/*
 * Writes to a temporary file and renames it over the resolved target once everything has
 * succeeded. The constructor resolves and checks the target, Write appends, and Commit closes and
 * renames; a failed write, close or rename goes through Fail. done_ marks the object as finished
 * either way, after which Write and Commit throw EBADF.
 */
#include "report/output_file.h"

#include <cerrno>
#include <cstring>

namespace rollcoater {

std::string OutputFailureCause(int error) {
  if (error == NotARegularFile) return "not a regular file (a device, a FIFO or a socket)";
  if (error == EISDIR) return "a folder, not a file";
  return std::strerror(error);
}

TOutputFileError::TOutputFileError(const std::string& path, int error)
    : TWriteError("cannot write " + PrintableText(path) + ": " + OutputFailureCause(error)),
      path_(path),
      errno_(error),
      cause_(OutputFailureCause(error)) {}

TOutputFile::TOutputFile(const std::string& path) : path_(path) {
  if (const int err = FindOutputTarget(path, target_); err != 0) throw TOutputFileError(path_, err);
  if (target_.Kind == TTargetKind::Folder) throw TOutputFileError(path_, EISDIR);
  if (target_.Kind == TTargetKind::Other) throw TOutputFileError(path_, NotARegularFile);
  // Replacing the file would get round its missing write permission.
  if (target_.Kind == TTargetKind::Regular && !target_.Writable) throw TOutputFileError(path_, EACCES);
  if (const int err = CreateTemporaryFile(target_, file_, tempPath_); err != 0) throw TOutputFileError(path_, err);
}

TOutputFile::~TOutputFile() {
  if (done_) return;
  file_.Close();
  RemoveFile(tempPath_);
}

void TOutputFile::Fail(int error) {
  file_.Close();
  RemoveFile(tempPath_);
  // Set before the throw, so that the destructor does not remove the name a second time.
  done_ = true;
  throw TOutputFileError(path_, error);
}

void TOutputFile::Write(std::string_view bytes) {
  if (done_) throw TOutputFileError(path_, EBADF);
  if (const int err = file_.WriteAll(bytes); err != 0) Fail(err);
}

void TOutputFile::Commit() {
  if (done_) throw TOutputFileError(path_, EBADF);
  // Closing comes before the rename because a close can still report a write error, and the target
  // must then keep its old content.
  if (const int err = file_.Close(); err != 0) Fail(err);
  if (const int err = RenameOverFile(tempPath_, target_.Path); err != 0) Fail(err);
  done_ = true;
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
  TOutputFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace rollcoater
