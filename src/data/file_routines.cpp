// The seven file routines over POSIX descriptors. A handle k >= 1 names slot
// k of the handle table in dataState(), each with its own position;
// transfers use pread/pwrite at that position. Sharing modes become
// whole-file OFD locks, so two opens conflict even within one process.
#include "data/file_routines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "data/data_snapshot.h"
#include "data/data_state.h"
#include "data/file_errors.h"
#include "data/save_copy.h"

namespace dm {
namespace {

constexpr size_t kNameArea = 80;  // the name is cut to 79 bytes and a zero byte

// The slot a handle names, or nullptr for 0, a stale or an unknown handle.
OpenFile* Lookup(int16_t handle) {
  if (handle < 1 || handle > kMaxHandles) return nullptr;
  OpenFile& f = dataState().openFiles[static_cast<size_t>(handle - 1)];
  return f.free() ? nullptr : &f;
}

// The name as the system sees it: at most 79 bytes, ending at a zero byte.
std::string SystemName(const std::string& name) {
  std::string n = name.substr(0, kNameArea - 1);
  size_t zero = n.find('\0');
  if (zero != std::string::npos) n.resize(zero);
  return n;
}

// The code for a name that is no regular file: a directory or anything else.
int16_t NotAFileError(mode_t mode) {
  return S_ISDIR(mode) ? int16_t{kIsADirectory} : int16_t{kNotAFile};
}

// The file of the snapshot in force that the system name n names, or nullptr.
const SnapshotFile* SnapshotFileNamed(const std::string& n) {
  const DataSnapshot* s = dataState().snapshot;
  if (s == nullptr) return nullptr;
  if (n == s->prefixFile.name) return &s->prefixFile;
  if (n == s->cityFile.name) return &s->cityFile;
  return nullptr;
}

// Opens, refuses anything but a regular file, and takes the lock the sharing
// mode asks for. Returns the descriptor, or -1 with errorCode set.
int OpenLocked(const std::string& name, int access, int share, int16_t& errorCode) {
  const int accessCode = access & 0xFF;
  const int shareCode = share & 0xFF;
  if (accessCode > kAccessReadWrite || shareCode > kShareDenyNone) {
    errorCode = kInvalidAccess;
    return -1;
  }
  const int flags = accessCode == kAccessRead    ? O_RDONLY
                    : accessCode == kAccessWrite ? O_WRONLY
                                                 : O_RDWR;
  // O_NONBLOCK so that a FIFO of that name cannot hang the open. It stays
  // set: reads and writes of a regular file ignore it, and clearing it would
  // add two system calls to every open of every lookup.
  int fd = open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    // A FIFO without a reader (ENXIO) or a device that is not there must be
    // told as what it is, as it is when the open succeeds.
    struct stat st {};
    const bool other = stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    errorCode = other ? NotAFileError(st.st_mode) : DosErrorFromErrno(err);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    errorCode = NotAFileError(st.st_mode);
    close(fd);
    return -1;
  }
  if (shareCode != kShareDenyNone) {
    struct flock lock {};
    lock.l_type = accessCode == kAccessRead ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
      const int err = errno;
      // A file system without record locks cannot share-protect the file, but
      // the file is still usable: such an open goes on unlocked.
      const bool noLocking = err == ENOLCK || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
      if (!noLocking) {
        errorCode =
            (err == EAGAIN || err == EACCES) ? int16_t{kSharingViolation} : DosErrorFromErrno(err);
        close(fd);
        return -1;
      }
    }
  }
  errorCode = kFileOk;
  return fd;
}

}  // namespace

int16_t DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case EISDIR:
      return kIsADirectory;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EROFS:
      return kWriteProtected;
    case ENXIO:
    case ENODEV:
      return kDriveNotReady;
    case ELOOP:
      return kSymlinkLoop;
    default:
      return kGeneralFailure;
  }
}

std::string NotAFileKind(const std::string& name) {
  struct stat st {};
  if (stat(SystemName(name).c_str(), &st) != 0) return "";
  return NotAFileKindOfMode(st.st_mode);
}

std::string NotAFileKindOfMode(unsigned int mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

int16_t FileExists(const std::string& name) { return ReadRefusal(name) == kFileOk ? -1 : 0; }

int16_t ReadRefusal(const std::string& name) {
  const std::string n = SystemName(name);
  if (n.empty()) return kFileNotFound;
  int16_t errorCode = 0;
  int fd = OpenLocked(n, kAccessRead, kShareDenyNone, errorCode);
  if (fd < 0) return errorCode;
  close(fd);
  return kFileOk;
}

void DosOpen(const std::string& name, int access, int share, int16_t& handle, int16_t& errorCode) {
  handle = 0;
  const std::string n = SystemName(name);
  if (n.empty()) {
    errorCode = kFileNotFound;
    return;
  }
  auto& openFiles = dataState().openFiles;
  size_t slot = 0;
  while (slot < openFiles.size() && !openFiles[slot].free()) slot++;
  if (slot == openFiles.size()) {
    errorCode = kTooManyOpenFiles;
    return;
  }
  // A file of the snapshot is read from memory, with the code its open at
  // the start gave; it is never written.
  if (const SnapshotFile* s = SnapshotFileNamed(n)) {
    errorCode = (access & 0xFF) != kAccessRead ? int16_t{kAccessDenied} : s->openError;
    if (errorCode != kFileOk) return;
    openFiles[slot] = OpenFile{-1, kAccessRead, 0, &s->bytes};
    handle = static_cast<int16_t>(slot + 1);
    return;
  }
  // Every save passes here: a data set in a system place is copied first.
  const int accessCode = access & 0xFF;
  if (accessCode == kAccessWrite || accessCode == kAccessReadWrite) {
    errorCode = SaveCopyBeforeWriting();
    if (errorCode != kFileOk) return;
  }
  int fd = OpenLocked(n, access, share, errorCode);
  if (fd < 0) return;
  openFiles[slot] = OpenFile{fd, access & 0xFF, 0};
  handle = static_cast<int16_t>(slot + 1);
}

void DosSeek(int16_t handle, int32_t position) {
  OpenFile* f = Lookup(handle);
  // Unsigned arithmetic: a position of 0 or below lands far beyond the end.
  if (f != nullptr) f->offset = static_cast<uint32_t>(position) - 1u;
}

void DosSeekRecord(int16_t handle, int recordSize, int recordNumber) {
  OpenFile* f = Lookup(handle);
  if (f == nullptr) return;
  const uint32_t index = static_cast<uint16_t>(recordNumber - 1);
  f->offset = index * static_cast<uint32_t>(recordSize);
}

namespace {

// What one transfer did: the bytes moved, and the errno of a failure before
// the first byte (0 when none).
struct Transfer {
  size_t done = 0;
  int error = 0;
};

// Moves size bytes at offset with io (pread or pwrite), again after a signal
// or a partial transfer, until all are moved, the end is reached or it fails.
template <typename Io>
Transfer TransferAt(int fd, char* data, size_t size, uint32_t offset, Io io) {
  Transfer t;
  while (t.done < size) {
    const ssize_t n = io(fd, data + t.done, size - t.done,
                         static_cast<off_t>(offset) + static_cast<off_t>(t.done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && t.done == 0) {
      t.error = errno;
      return t;
    }
    if (n <= 0) break;
    t.done += static_cast<size_t>(n);
  }
  return t;
}

// The count and code a finished transfer reports; the file position moves on
// by what was moved.
void FinishTransfer(OpenFile& f, const Transfer& t, size_t wanted, int16_t& count,
                    int16_t& errorCode) {
  if (t.error != 0) {
    count = 0;
    errorCode = DosErrorFromErrno(t.error);
    return;
  }
  f.offset += static_cast<uint32_t>(t.done);
  count = static_cast<int16_t>(t.done);
  errorCode = t.done == wanted ? kFileOk : kShortTransfer;
}

}  // namespace

void DosRead(int16_t handle, std::string& buffer, int16_t& bytesRead, int16_t& errorCode) {
  if (buffer.empty()) return;
  OpenFile* f = Lookup(handle);
  if (f == nullptr || f->access == kAccessWrite) {
    bytesRead = 0;
    errorCode = f == nullptr ? kInvalidHandle : kAccessDenied;
    return;
  }
  Transfer t;
  if (f->bytes != nullptr) {
    const std::string& bytes = *f->bytes;
    if (f->offset < bytes.size()) t.done = bytes.copy(buffer.data(), buffer.size(), f->offset);
  } else {
    t = TransferAt(f->fd, buffer.data(), buffer.size(), f->offset, pread);
  }
  FinishTransfer(*f, t, buffer.size(), bytesRead, errorCode);
}

void DosWrite(int16_t handle, const std::string& buffer, int16_t& bytesWritten,
              int16_t& errorCode) {
  if (buffer.empty()) return;
  OpenFile* f = Lookup(handle);
  if (f == nullptr || f->access == kAccessRead) {
    bytesWritten = 0;
    errorCode = f == nullptr ? kInvalidHandle : kAccessDenied;
    return;
  }
  struct stat st {};
  if (fstat(f->fd, &st) != 0) {
    bytesWritten = 0;
    errorCode = DosErrorFromErrno(errno);
    return;
  }
  // The data files are never extended: a write past the end is refused whole.
  if (static_cast<off_t>(f->offset) + static_cast<off_t>(buffer.size()) > st.st_size) {
    bytesWritten = 0;
    errorCode = kShortTransfer;
    return;
  }
  // pwrite does not change the buffer: the cast only lets one loop serve both.
  const Transfer t = TransferAt(
      f->fd, const_cast<char*>(buffer.data()), buffer.size(), f->offset,
      [](int fd, void* data, size_t size, off_t at) { return pwrite(fd, data, size, at); });
  FinishTransfer(*f, t, buffer.size(), bytesWritten, errorCode);
}

void DosClose(int16_t handle) {
  OpenFile* f = Lookup(handle);
  if (f == nullptr) return;
  if (f->fd >= 0) close(f->fd);  // also releases the sharing lock
  *f = OpenFile{};
}

}  // namespace dm
