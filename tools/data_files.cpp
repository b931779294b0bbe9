// Bounded reads of regular files: a stat before the open, so that no device
// is opened, O_NONBLOCK so that a FIFO put there after the stat cannot make
// the open wait, an fstat of what was opened, and reads that stop one byte
// past the bound whatever the size said.
//
// Writes of a whole set of files. In DIR, for a run of process PID:
//   .NAME.tmp-PID            the new NAME, written in full and synced
//   .NAME.old-PID            a second link to the NAME there before, if any
//   .dialmap-data.set-PID    made once every new file is written, naming
//                            them: from then on the set is to be put in
//                            place, and a later run finishes that (or puts
//                            the old files back); before it, a later run
//                            removes what is there
// The files go in place one by one, under a lock of the directory and the
// write locks of the files there; a failure, or SIGINT, SIGTERM, SIGHUP or
// another signal that ends a run (held off meanwhile), before the last is in
// place puts back the old ones.
#include "data_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "data/file_names.h"
#include "data/file_routines.h"
#include "text_form.h"

namespace dm::tool {
namespace {

bool NotAFile(const std::string& path, const struct stat& st, std::string& error) {
  const std::string kind = NotAFileKindOfMode(st.st_mode);
  if (kind.empty()) return false;
  error = path + " is " + kind + ", not a data file";
  return true;
}

std::string TooLarge(const std::string& path, const std::string& size, size_t maxBytes) {
  return path + ": " + size + " bytes, more than the " + std::to_string(maxBytes) +
         " such a file can have; not read";
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes,
                   std::string& error) {
  auto cannot = [&](int err) {
    error = path + ": cannot read it: " + std::strerror(err);
    return false;
  };
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return cannot(errno);
  if (NotAFile(path, st, error)) return false;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = TooLarge(path, std::to_string(st.st_size), maxBytes);
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return cannot(errno);
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return cannot(err);
  }
  if (NotAFile(path, st, error)) {
    close(fd);
    return false;
  }
  // One byte more than the bound tells a file that grew, or one whose size
  // says nothing (as in /proc), from one that fits. The buffer starts at the
  // size the file gives and grows, to the bound, only for one that grew.
  const size_t limit = maxBytes + 1;
  std::string buffer(std::min(static_cast<size_t>(st.st_size) + 1, limit), '\0');
  size_t done = 0;
  while (done < limit) {
    if (done == buffer.size()) buffer.resize(std::min(2 * buffer.size(), limit));
    const ssize_t n = read(fd, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return cannot(err);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (done > maxBytes) {
    error = TooLarge(path, "over " + std::to_string(maxBytes), maxBytes);
    return false;
  }
  buffer.resize(done);
  bytes = std::move(buffer);
  return true;
}

bool ReadDataFiles(const std::string& dir, DataImages& images, std::string& error) {
  return ReadWholeFile(dir + "/" + kPrefixFileName, kMaxPrefixFileBytes, images.prefixFile,
                       error) &&
         ReadWholeFile(dir + "/" + kCityFileName, kMaxCityFileBytes, images.cityFile, error);
}

namespace {

constexpr const char* kSetFile = ".dialmap-data.set-";
// The signals that end a run by someone's wish (and SIGQUIT, which also
// dumps core): each is held while a set is written, and ends the run once
// the old set is back.
constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

std::string Temporary(const std::string& dir, const std::string& name, long pid) {
  return dir + "/." + name + ".tmp-" + std::to_string(pid);
}
std::string OldLink(const std::string& dir, const std::string& name, long pid) {
  return dir + "/." + name + ".old-" + std::to_string(pid);
}
std::string SetFile(const std::string& dir, long pid) {
  return dir + "/" + kSetFile + std::to_string(pid);
}

// While a set is written: the signals that end a run by a user's wish are
// held, and looked for between the steps; SIGXFSZ is ignored, so that a file
// size limit shows as a failed write (EFBIG), not a run killed mid-way.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kHeldSignals) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &before_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &sizeAction_);
  }
  ~HeldSignals() {
    sigaction(SIGXFSZ, &sizeAction_, nullptr);
    // A signal that came meanwhile ends the run here, its files tidied away.
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  static bool Came() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return std::any_of(std::begin(kHeldSignals), std::end(kHeldSignals),
                       [&](int s) { return sigismember(&pending, s) == 1; });
  }

 private:
  sigset_t before_{};
  struct sigaction sizeAction_ {};
};

// Writes bytes into a new file at path, synced and closed; errno on failure.
bool WriteNewFile(const std::string& path, const std::string& bytes, int& err) {
  unlink(path.c_str());  // only a file of an earlier run with this process number
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    err = errno;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The last bytes may reach the disk only now: a failure here is as real.
  // (A file system that cannot sync at all says EINVAL.)
  const int syncError = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  const int closeError = close(fd) == 0 ? 0 : errno;
  err = syncError != 0 ? syncError : closeError;
  return err == 0;
}

void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool Exists(const std::string& path, bool* isDirectory = nullptr) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  if (isDirectory != nullptr) *isDirectory = S_ISDIR(st.st_mode);
  return true;
}

bool PutInPlace(const std::string& from, const std::string& to, bool replace) {
  if (replace) return rename(from.c_str(), to.c_str()) == 0;
  // Nor does a file that came meanwhile lose its place.
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// The names a run of this tool (or dialmap's own save) writes.
bool IsSetName(const std::string& name) {
  for (const char* n : {kPrefixFileName, kCityFileName, kCitiesCsv, kPrefixesCsv, kSettingsCsv}) {
    if (name == n) return true;
  }
  return false;
}

// A process number as the whole of text, else -1.
long ProcessNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  long pid = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 ? pid : -1;
}

struct Leftover {
  std::vector<std::string> temporaries;  // the names whose new file is there
  std::vector<std::string> oldLinks;     // the names whose old file is kept
  bool setFile = false;
};

// What runs that are gone left in dir, by process number.
std::map<long, Leftover> FindLeftovers(const std::string& dir) {
  std::map<long, Leftover> found;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return found;
  while (const dirent* e = readdir(d)) {
    const std::string entry = e->d_name;
    if (entry.empty() || entry[0] != '.') continue;
    long pid = -1;
    std::string name;
    int kind = 0;  // 1 temporary, 2 old link, 3 set file
    if (entry.rfind(kSetFile, 0) == 0) {
      pid = ProcessNumber(entry.substr(std::strlen(kSetFile)));
      kind = 3;
    } else {
      const size_t dash = entry.rfind('-');
      if (dash == std::string::npos || dash < 5) continue;
      const std::string tag = entry.substr(dash - 4, 4);
      kind = tag == ".tmp" ? 1 : tag == ".old" ? 2 : 0;
      name = entry.substr(1, dash - 5);
      if (kind == 0 || !IsSetName(name)) continue;
      pid = ProcessNumber(entry.substr(dash + 1));
    }
    if (pid < 0 || pid == getpid()) continue;
    // A run still going (or a process of another user's) is left alone.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    Leftover& l = found[pid];
    if (kind == 1) l.temporaries.push_back(name);
    if (kind == 2) l.oldLinks.push_back(name);
    if (kind == 3) l.setFile = true;
  }
  closedir(d);
  for (auto& [pid, l] : found) {
    std::sort(l.temporaries.begin(), l.temporaries.end());
    std::sort(l.oldLinks.begin(), l.oldLinks.end());
  }
  return found;
}

// An exclusive lock of a directory, held by one writing run at a time, so
// that two runs into it cannot mix their sets. A directory that cannot be
// opened or locked (a file system without locks) goes unlocked.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~DirectoryLock() {
    if (fd_ >= 0) close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

// Write locks of the files a set replaces, the locks dialmap's writers take
// and its readers respect (a reader holds read locks of both files while it
// reads them): taken, one file after the other, before any file is
// replaced and held until all are, so that no reader sees the set half
// replaced. A file that cannot be opened for writing, or a file system
// without locks, goes unlocked; a lock still held by another program after
// kLockWait is a failure.
class SetLocks {
 public:
  static constexpr auto kLockWait = std::chrono::seconds(10);

  // False, with the name of the file in use, when a lock is not had in
  // time; false with none when a held signal came meanwhile.
  bool Take(const std::vector<std::string>& paths, std::string& busy) {
    for (const std::string& path : paths) {
      const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat st {};
      if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        continue;
      }
      fds_.push_back(fd);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      const auto until = std::chrono::steady_clock::now() + kLockWait;
      while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) break;  // no locks here
        if (HeldSignals::Came()) return false;
        if (std::chrono::steady_clock::now() >= until) {
          busy = path;
          return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return true;
  }
  ~SetLocks() {
    for (int fd : fds_) close(fd);
  }

 private:
  std::vector<int> fds_;
};

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); i++) {
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return text;
}

}  // namespace

std::vector<std::string> LeftoverNotes(const std::string& dir) {
  std::vector<std::string> notes;
  for (const auto& [pid, l] : FindLeftovers(dir)) {
    std::vector<std::string> names = l.temporaries;
    for (const std::string& n : l.oldLinks) {
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    }
    notes.push_back(dir + ": a run of process " + std::to_string(pid) +
                    " that was stopped left files of " +
                    (names.empty() ? std::string("its set") : JoinNames(names)) + " (" +
                    (l.setFile ? "to be put in place" : "to be removed") +
                    "); the next build, dump or init into " + dir + " sees to them");
  }
  return notes;
}

namespace {

void TidyUnlocked(const std::string& dir, std::vector<std::string>& told) {
  for (const auto& [pid, l] : FindLeftovers(dir)) {
    const std::string run = dir + ": a run of process " + std::to_string(pid) + " was stopped ";
    if (l.setFile) {
      // Every new file was written in full: the run is finished as it would have.
      std::string failed;
      for (const std::string& name : l.temporaries) {
        if (rename(Temporary(dir, name, pid).c_str(), (dir + "/" + name).c_str()) != 0) {
          failed = dir + "/" + name + " cannot be put in place (" + std::strerror(errno) + ")";
          break;
        }
      }
      if (!failed.empty()) {
        // Then the old set comes back: each file of the set (its mark names
        // them) that went in place makes way for the old one, or goes.
        std::string names;
        std::string unread;
        ReadWholeFile(SetFile(dir, pid), 4096, names, unread);
        for (size_t start = 0; start < names.size();) {
          size_t end = names.find('\n', start);
          if (end == std::string::npos) end = names.size();
          const std::string name = names.substr(start, end - start);
          start = end + 1;
          if (!IsSetName(name) || Exists(Temporary(dir, name, pid))) continue;
          if (std::find(l.oldLinks.begin(), l.oldLinks.end(), name) != l.oldLinks.end()) {
            rename(OldLink(dir, name, pid).c_str(), (dir + "/" + name).c_str());
          } else {
            unlink((dir + "/" + name).c_str());
          }
        }
        for (const std::string& name : l.temporaries) unlink(Temporary(dir, name, pid).c_str());
        told.push_back(run + "while putting its files in place; " + failed +
                       ", so the files there before are put back");
      } else {
        told.push_back(run + "while putting its files in place; " +
                       (l.temporaries.empty() ? std::string("they are all in place")
                                              : JoinNames(l.temporaries) +
                                                    (l.temporaries.size() == 1 ? " is" : " are") +
                                                    " put in place now"));
      }
      SyncDirectory(dir);
    } else {
      for (const std::string& name : l.temporaries) unlink(Temporary(dir, name, pid).c_str());
      if (!l.temporaries.empty()) {
        told.push_back(run + "before its files were in place; removed its new " +
                       JoinNames(l.temporaries) + ", and the files there stay as they were");
      }
    }
    for (const std::string& name : l.oldLinks) unlink(OldLink(dir, name, pid).c_str());
    if (l.setFile) unlink(SetFile(dir, pid).c_str());
  }
}

}  // namespace

std::vector<std::string> TidyLeftovers(const std::string& dir) {
  const DirectoryLock lock(dir);
  std::vector<std::string> told;
  TidyUnlocked(dir, told);
  return told;
}

bool WriteFilesInto(const std::string& dir,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& error, bool replace, std::vector<std::string>* told) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir + ": cannot make the directory: " + ec.message();
    return false;
  }
  // Waited for before the signals are held: a Ctrl+C ends the wait.
  const DirectoryLock lock(dir);
  std::vector<std::string> tidied;
  TidyUnlocked(dir, told != nullptr ? *told : tidied);
  for (const auto& file : files) {
    const std::string path = dir + "/" + file.first;
    if (!replace && Exists(path)) {
      error = path + ": is there already; nothing written";
      return false;
    }
  }
  const HeldSignals held;
  const long pid = getpid();
  std::vector<std::string> temporaries, oldLinks(files.size());
  auto tidy = [&] {
    for (const std::string& t : temporaries) unlink(t.c_str());
    for (const std::string& o : oldLinks) {
      if (!o.empty()) unlink(o.c_str());
    }
    unlink(SetFile(dir, pid).c_str());
  };
  auto fail = [&](const std::string& message) {
    tidy();
    error = message;
    return false;
  };
  const std::string stopped = dir + ": stopped by a signal; the files there stay as they were";
  // Every file is written in full before any is put in place.
  for (const auto& [name, bytes] : files) {
    temporaries.push_back(Temporary(dir, name, pid));
    int err = 0;
    if (!WriteNewFile(temporaries.back(), bytes, err)) {
      return fail(dir + "/" + name + ": cannot write it: " + std::strerror(err));
    }
    if (HeldSignals::Came()) return fail(stopped);
  }
  // The files there are locked only now, for as short a while as can be.
  SetLocks locks;
  std::vector<std::string> paths;
  for (const auto& file : files) paths.push_back(dir + "/" + file.first);
  if (std::string busy; !locks.Take(paths, busy)) {
    return fail(busy.empty() ? stopped
                             : busy + ": in use by another program for longer than " +
                                   std::to_string(SetLocks::kLockWait.count()) +
                                   " seconds; nothing written");
  }
  // A second name for each file that is there keeps it for putting back.
  for (size_t i = 0; i < files.size(); i++) {
    const std::string path = dir + "/" + files[i].first;
    bool isDirectory = false;
    if (!Exists(path, &isDirectory) || isDirectory) continue;
    oldLinks[i] = OldLink(dir, files[i].first, pid);
    unlink(oldLinks[i].c_str());
    if (link(path.c_str(), oldLinks[i].c_str()) != 0) {
      const int err = errno;
      oldLinks[i].clear();
      return fail(path + ": cannot put the new file in place (" + std::strerror(err) +
                  "); nothing written");
    }
  }
  // The mark names the set's files, for a later run that has to put the old ones back.
  std::string names;
  for (const auto& file : files) names += file.first + "\n";
  int err = 0;
  if (!WriteNewFile(SetFile(dir, pid), names, err)) {
    return fail(SetFile(dir, pid) + ": cannot write it: " + std::strerror(err));
  }
  SyncDirectory(dir);
  for (size_t i = 0; i < files.size(); i++) {
    const std::string path = dir + "/" + files[i].first;
    const bool came = HeldSignals::Came();
    if (came || !PutInPlace(temporaries[i], path, replace)) {
      err = errno;
      // The files already put in place make way for the old ones again.
      for (size_t j = i; j-- > 0;) {
        const std::string done = dir + "/" + files[j].first;
        if (!oldLinks[j].empty()) {
          rename(oldLinks[j].c_str(), done.c_str());
          oldLinks[j].clear();
        } else {
          unlink(done.c_str());
        }
      }
      SyncDirectory(dir);
      return fail(came ? stopped
                       : path + ": cannot put it in place (" + std::strerror(err) +
                             "); the files there stay as they were");
    }
  }
  temporaries.clear();
  SyncDirectory(dir);
  tidy();
  return true;
}

}  // namespace dm::tool
