// The system-call floor of a plain run of numbers: for each number exactly
// the calls dialmap makes on the two data files (open, fstat and read lock of
// each, one pread of each, two closes), and nothing else; one write of the
// output at the end. Plain C in all but the file name, so that nothing of a
// runtime stands between the loop and the kernel. Run in the data directory:
//   lookup_floor COUNT [BYTES WRITES [STOPS]]
// With BYTES and WRITES it also writes BYTES bytes on standard output in
// WRITES writes spread evenly over the numbers, as a plain run writes its
// pages; with STOPS, that many of those writes come at a page stop within an
// answer and let the files go for the write and take them again after it,
// as a plain run into a pipe does: the floor of every call the run makes.
// dialmap_measure times it beside `dialmap NUMBER...` over the same count.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static int OpenLocked(const char* name) {
  int fd = open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    std::perror(name);
    std::exit(2);
  }
  struct stat st;
  struct flock lock = {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (fstat(fd, &st) != 0 || fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    std::perror(name);
    std::exit(2);
  }
  return fd;
}

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 10000;
  const long bytes = argc > 3 ? std::atol(argv[2]) : 0;
  const long writes = argc > 3 ? std::atol(argv[3]) : 0;
  const long stops = argc > 4 ? std::atol(argv[4]) : 0;
  static char page[1 << 16];
  std::memset(page, 'x', sizeof page);
  long written = 0, pages = 0;
  char city[16];
  unsigned char number;
  long sum = 0;
  for (long i = 0; i < count; i++) {
    int prefixes = OpenLocked("dialmap.dat");
    int cities = OpenLocked("dmcity.dat");
    if (pread(prefixes, &number, 1, 154 + i % 799) != 1 || pread(cities, city, 16, 0) != 16) {
      std::perror("pread");
      return 2;
    }
    sum += number + city[0];
    // The pages due after this number, each its share of the bytes; the
    // stops spread evenly over all but the last page.
    while (writes > 0 && pages < writes && (pages + 1) * count <= (i + 1) * writes) {
      pages++;
      long size = bytes * pages / writes - written;
      if (size > static_cast<long>(sizeof page)) size = sizeof page;
      const bool stop =
          pages < writes && pages * stops / (writes - 1) > (pages - 1) * stops / (writes - 1);
      if (stop) {
        close(cities);
        close(prefixes);
      }
      if (write(STDOUT_FILENO, page, static_cast<size_t>(size)) != size) return 2;
      written += size;
      if (stop) {
        prefixes = OpenLocked("dialmap.dat");
        cities = OpenLocked("dmcity.dat");
      }
    }
    close(cities);
    close(prefixes);
  }
  // The sum keeps the reads honest; with the run's pages written, their
  // writes are all there is of output.
  if (writes > 0) return sum > 0 ? 0 : 2;
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%ld\n", sum);
  return write(STDOUT_FILENO, line, static_cast<size_t>(n)) == n ? 0 : 2;
}
