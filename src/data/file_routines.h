// Byte-level access to the two data files with one error convention:
// error-code out-parameters, 1-based positions, never a raise, an abort or a
// prompt. Files are never created, extended or truncated.
//
// The error codes are the FileError values of data/file_errors.h.
//
// Sharing modes are whole-file locks: deny none takes none, any other share
// takes a read lock for access read and a write lock for write or read/write.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// Access modes and sharing modes of DosOpen.
constexpr int kAccessRead = 0;
constexpr int kAccessWrite = 1;
constexpr int kAccessReadWrite = 2;
constexpr int kShareCompatibility = 0;
constexpr int kShareDenyAll = 1;
constexpr int kShareDenyWrite = 2;
constexpr int kShareDenyRead = 3;
constexpr int kShareDenyNone = 4;

// -1 if the file can be opened for reading, else 0. Opens and closes at once.
int16_t FileExists(const std::string& name);
// Opens an existing file. Success: handle > 0, errorCode 0. Failure: handle 0.
void DosOpen(const std::string& name, int access, int share, int16_t& handle, int16_t& errorCode);
// Moves to 1-based byte position (offset position - 1, taken unsigned 32-bit).
void DosSeek(int16_t handle, int32_t position);
// Moves to offset (recordNumber - 1, unsigned 16-bit) * recordSize.
void DosSeekRecord(int16_t handle, int recordSize, int recordNumber);
// Reads buffer.size() bytes into buffer in place; untransferred bytes keep their value.
// An empty buffer touches neither out-parameter.
void DosRead(int16_t handle, std::string& buffer, int16_t& bytesRead, int16_t& errorCode);
// Writes all of buffer at the current position; never past the end of the file.
void DosWrite(int16_t handle, const std::string& buffer, int16_t& bytesWritten, int16_t& errorCode);
// Closes the handle; reports nothing.
void DosClose(int16_t handle);

// What stands at name when it exists but is no regular file ("a directory",
// "a named pipe (FIFO)", "a character device", ...), else "".
std::string NotAFileKind(const std::string& name);
// The same words for a file of this st_mode, or "" for a regular file.
std::string NotAFileKindOfMode(unsigned int mode);

// Why FileExists is false for name: kFileNotFound when nothing is there,
// else the error code of the refused open (access denied, a lock held).
int16_t ReadRefusal(const std::string& name);

// The error code that stands for a system errno value (anything unknown: 31).
int16_t DosErrorFromErrno(int err);

}  // namespace dm
