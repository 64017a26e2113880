// The few operations a commit builds a save on (store/io.h).
#include "store/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "store/disk.h"

namespace fs = std::filesystem;

namespace store {

using namespace disk;

namespace io {

WriteResult writeAt(std::string_view relative, std::uint64_t at, std::string_view bytes, bool create) {
  Fd fd(openForWriting(pathOf(relative), create ? O_RDWR | O_CREAT : O_RDWR));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, static_cast<off_t>(at)); error != 0)
    return WriteResult::failure(relative, error);
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult overwrite(std::string_view relative, std::string_view bytes) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return WriteResult::failure(relative, EISDIR);
  Fd fd(openForWriting(p, O_RDWR | O_CREAT));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (const int error = writeAll(fd.get(), bytes, 0); error != 0)
    return WriteResult::failure(relative, error);
  if (sizeOf(fd.get()) > bytes.size()) {
    if (cutOff()) return WriteResult::failure(relative, cutError());
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
      return WriteResult::failure(relative, errno);
    removalDone();
  }
  if (!fd.close()) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult makeFolder(std::string_view relative) {
  const fs::path p = pathOf(relative);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return {};
  if (const int error = makeFolderAt(p); error != 0) return WriteResult::failure(relative, error);
  if (!fs::is_directory(p, ec)) return WriteResult::failure(relative, ENOTDIR);
  return {};
}

WriteResult removeEmptyFolder(std::string_view relative) {
  if (cutOff()) return WriteResult::failure(relative, cutError());
  const fs::path p = pathOf(relative);
  if (::rmdir(p.c_str()) == 0) {
    removalDone();
    return {};
  }
  if (errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST || errno == ENOTDIR) return {};
  return WriteResult::failure(relative, errno);
}

WriteResult truncateTo(std::string_view relative, std::uint64_t size) {
  if (cutOff()) return WriteResult::failure(relative, cutError());
  Fd fd(::open(pathOf(relative).c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.ok()) return WriteResult::failure(relative, errno);
  if (sizeOf(fd.get()) <= size) return {};
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return WriteResult::failure(relative, errno);
  removalDone();
  return {};
}

std::optional<std::uint64_t> sizeOfFile(std::string_view relative) {
  struct stat st {};
  if (::stat(pathOf(relative).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

WriteResult sync(std::string_view relative, bool folder) {
  const fs::path p = pathOf(relative);
  Fd fd(folder ? ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
               : ::open(p.c_str(), O_RDONLY | O_CLOEXEC));
  // A missing file (or one under a file) is nothing to flush.
  if (!fd.ok())
    return (errno == ENOENT || errno == ENOTDIR) && !folder ? WriteResult{}
                                                            : WriteResult::failure(relative, errno);
  if (syncFile(fd.get(), p) != 0) return WriteResult::failure(relative, errno);
  return {};
}

WriteResult rename(std::string_view from, std::string_view to) {
  if (renameFile(pathOf(from), pathOf(to)) != 0) return WriteResult::failure(from, errno);
  return {};
}

void countJournalPiece() { noteJournalPiece(); }

}  // namespace io

}  // namespace store
