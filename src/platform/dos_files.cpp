#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace platform {

namespace {

constexpr std::string_view k_devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                          "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

bool is_separator(char c) { return c == '\\' || c == '/'; }

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

bool path_exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

// The spelling of component in directory dir: exact when it exists, else the first
// case-insensitive match in sorted order; empty when there is none.
std::string resolve_component(const std::string& dir, std::string_view component) {
  std::string exact = dir + std::string(component);
  if (path_exists(exact)) return std::string(component);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (!equal_ignoring_case(name, component)) continue;
    if (best.empty() || name < best) best = name;
  }
  closedir(d);
  return best;
}

// Matches a glob of "*" and "?" against text, ignoring case. A "?" past the end of the text
// matches nothing, as a DOS name padded with blanks does.
bool glob_match(std::string_view pat, std::string_view text) {
  if (pat.empty()) return text.empty();
  if (pat[0] == '*') {
    for (size_t skip = 0; skip <= text.size(); ++skip)
      if (glob_match(pat.substr(1), text.substr(skip))) return true;
    return false;
  }
  if (pat[0] == '?') return glob_match(pat.substr(1), text.empty() ? text : text.substr(1));
  if (text.empty() || ascii_upper(pat[0]) != ascii_upper(text[0])) return false;
  return glob_match(pat.substr(1), text.substr(1));
}

// Name and extension of a file name, split at its last dot (the dot is dropped).
std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// Text-mode stream over a file descriptor: CR LF reads as LF, Ctrl-Z ends the file, LF writes
// as CR LF. The raw buffer keeps a CR at its end until the next byte is known.
struct TextStream {
  int fd = -1;
  bool translate = true;  // LF writes as CR LF; off for a binary stream
  bool sync = false;      // closing first forces the written bytes onto the disk
  bool at_end = false;    // nothing more to read from the descriptor: end of file or a Ctrl-Z
  bool failed = false;    // a read failed; reported once the bytes before it are delivered
  size_t pos = 0;
  size_t len = 0;  // raw[pos, len) is unread; a Ctrl-Z is never inside it
  std::array<char, 65536> raw;
};

// Moves the unread bytes to the front and reads more behind them, cutting at a Ctrl-Z.
void refill(TextStream& t) {
  std::memmove(t.raw.data(), t.raw.data() + t.pos, t.len - t.pos);
  t.len -= t.pos;
  t.pos = 0;
  ssize_t n;
  do n = ::read(t.fd, t.raw.data() + t.len, t.raw.size() - t.len);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    t.at_end = true;
    t.failed = n < 0;
    return;
  }
  char* fresh = t.raw.data() + t.len;
  if (void* z = std::memchr(fresh, 26, size_t(n))) {
    n = static_cast<char*>(z) - fresh;
    t.at_end = true;
  }
  t.len += size_t(n);
}

ssize_t text_read(void* cookie, char* buf, size_t size) {
  TextStream& t = *static_cast<TextStream*>(cookie);
  size_t out = 0;
  while (out < size) {
    if (t.pos == t.len) {
      if (t.at_end) break;
      refill(t);
      continue;
    }
    const char* from = t.raw.data() + t.pos;
    size_t span = std::min(t.len - t.pos, size - out);
    const void* cr = std::memchr(from, '\r', span);
    size_t plain = cr ? size_t(static_cast<const char*>(cr) - from) : span;
    std::memcpy(buf + out, from, plain);
    out += plain;
    t.pos += plain;
    if (!cr) continue;
    if (t.pos + 1 == t.len && !t.at_end) {
      refill(t);  // the byte after the CR decides
      continue;
    }
    if (t.pos + 1 < t.len && t.raw[t.pos + 1] == '\n') ++t.pos;  // CR LF: keep the LF only
    buf[out++] = t.raw[t.pos++];
  }
  if (out == 0 && t.failed) {
    t.failed = false;
    return -1;
  }
  return ssize_t(out);
}

// Writes all n bytes; false when a write failed (errno tells why).
bool write_all(int fd, const char* bytes, size_t n) {
  size_t written = 0;
  while (written < n) {
    ssize_t w = ::write(fd, bytes + written, n - written);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    written += size_t(w);
  }
  return true;
}

ssize_t text_write(void* cookie, const char* buf, size_t size) {
  TextStream& t = *static_cast<TextStream*>(cookie);
  if (!t.translate) return write_all(t.fd, buf, size) ? ssize_t(size) : -1;
  std::array<char, 8192> cooked;
  size_t done = 0;
  while (done < size) {
    size_t n = 0;
    size_t taken = done;
    while (taken < size && n + 2 <= cooked.size()) {
      if (buf[taken] == '\n') cooked[n++] = '\r';
      cooked[n++] = buf[taken++];
    }
    if (!write_all(t.fd, cooked.data(), n)) return done > 0 ? ssize_t(done) : -1;
    done = taken;
  }
  return ssize_t(size);
}

int text_seek(void* cookie, off64_t* offset, int whence) {
  TextStream& t = *static_cast<TextStream*>(cookie);
  if (*offset != 0 || whence != SEEK_SET) return -1;
  if (::lseek(t.fd, 0, SEEK_SET) < 0) return -1;
  t.pos = t.len = 0;
  t.at_end = t.failed = false;
  return 0;
}

int text_close(void* cookie) {
  std::unique_ptr<TextStream> t(static_cast<TextStream*>(cookie));
  if (t->sync && ::fsync(t->fd) != 0) {
    int error = errno;
    ::close(t->fd);
    errno = error;
    return -1;
  }
  return ::close(t->fd);
}

// A stream over an open descriptor, which it closes; null (descriptor closed) on failure.
FILE* stream_over(int fd, char kind, bool translate, bool sync) {
  auto t = std::make_unique<TextStream>();
  t->fd = fd;
  t->translate = translate;
  t->sync = sync;
  cookie_io_functions_t io{};
  io.read = kind == 'r' ? text_read : nullptr;
  io.write = kind == 'r' ? nullptr : text_write;
  io.seek = text_seek;
  io.close = text_close;
  FILE* f = fopencookie(t.get(), kind == 'r' ? "r" : "w", io);
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  t.release();
  return f;
}

FILE* open_text(const std::string& host, char kind) {
  int flags = O_CLOEXEC;
  if (kind == 'r') flags |= O_RDONLY;
  if (kind == 'w') flags |= O_WRONLY | O_CREAT | O_TRUNC;
  if (kind == 'a') flags |= O_WRONLY | O_CREAT | O_APPEND;
  int fd = ::open(host.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  return stream_over(fd, kind, true, false);
}

// 1 when st is a regular file; else 0 with errno saying what it is instead.
int require_regular(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return 1;
  errno = S_ISDIR(st.st_mode) ? EISDIR : dos_error_not_regular;
  return 0;
}

// 1 for the reading modes "r" and "rb" ("t" allowed, as fopen's text marker); binary says which.
int reading_mode(const char* mode, bool& binary) {
  std::string m;
  for (const char* c = mode; *c; ++c)
    if (*c != 't') m += *c;
  binary = m == "rb";
  return m == "r" || binary ? 1 : 0;
}

void close_keeping_errno(int fd) {
  int error_number = errno;
  ::close(fd);
  errno = error_number;
}

}  // namespace

const char* dos_error_text(int error_number) {
  switch (error_number) {
    case dos_error_not_regular:
      return "Not a regular file (a FIFO, socket or device)";
    case dos_error_ends_early:
      return "The file ends early";
    case dos_error_device_name:
      return "That is a DOS device name, not a file";
    default:
      return std::strerror(error_number);
  }
}

FILE* host_fopen_regular(const std::string& host_path, const char* mode) {
  bool binary = false;
  if (!reading_mode(mode, binary)) {
    errno = EINVAL;
    return nullptr;
  }
  // Looking first keeps devices and FIFOs from being opened at all. The name may change between
  // the look and the open, so the open does not wait (a FIFO without a writer would block it)
  // and what it opened is looked at again.
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0 || !require_regular(st)) return nullptr;
  int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &st) != 0 || !require_regular(st)) {
    close_keeping_errno(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close_keeping_errno(fd);
    return nullptr;
  }
  if (!binary) return stream_over(fd, 'r', true, false);
  FILE* f = ::fdopen(fd, "rb");
  if (!f) close_keeping_errno(fd);
  return f;
}

FILE* host_fopen_append(const std::string& host_path) {
  int fd = ::open(host_path.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // Writes wait as usual once it is open.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close_keeping_errno(fd);
    return nullptr;
  }
  FILE* f = ::fdopen(fd, "a");
  if (!f) close_keeping_errno(fd);
  return f;
}

FILE* dos_fopen_regular(std::string_view dos_path, const char* mode) {
  if (dos_is_device(dos_path)) {
    errno = dos_error_device_name;
    return nullptr;
  }
  return host_fopen_regular(dos_host_path(dos_path), mode);
}

int dos_read_exact(FILE* file, void* buffer, size_t size) {
  errno = 0;
  if (std::fread(buffer, 1, size, file) == size) return 1;
  if (!std::ferror(file))
    errno = dos_error_ends_early;
  else if (errno == 0)
    errno = EIO;
  return 0;
}

DosPathParts dos_split(std::string_view path) {
  DosPathParts p;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    p.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  size_t last_sep = path.find_last_of("\\/");
  if (last_sep != std::string_view::npos) {
    p.dir = path.substr(0, last_sep + 1);
    path.remove_prefix(last_sep + 1);
  }
  size_t dot = path.rfind('.');
  bool only_dots = path.find_first_not_of('.') == std::string_view::npos;
  if (dot == std::string_view::npos || only_dots) {
    p.name = path;
  } else {
    p.name = path.substr(0, dot);
    p.ext = path.substr(dot);
  }
  return p;
}

std::string dos_merge(const DosPathParts& parts) {
  return parts.drive + parts.dir + parts.name + parts.ext;
}

std::string dos_host_path(std::string_view dos_path) {
  if (dos_path.empty()) return {};
  bool had_drive = false;
  if (dos_path.size() >= 2 && dos_path[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(dos_path[0]))) {
    dos_path.remove_prefix(2);
    had_drive = true;
  }
  std::string host = (!dos_path.empty() && is_separator(dos_path[0])) ? "/" : "";
  bool resolving = true;  // stays on while every component so far exists
  size_t i = 0;
  while (i < dos_path.size()) {
    while (i < dos_path.size() && is_separator(dos_path[i])) ++i;
    size_t end = i;
    while (end < dos_path.size() && !is_separator(dos_path[end])) ++end;
    if (end == i) break;
    std::string_view comp = dos_path.substr(i, end - i);
    std::string spelled(comp);
    if (resolving && comp != "." && comp != "..") {
      std::string found = resolve_component(host, comp);
      if (found.empty())
        resolving = false;
      else
        spelled = found;
    }
    host += spelled;
    if (end < dos_path.size()) host += '/';
    i = end;
  }
  if (host.empty() && had_drive) host = ".";
  return host;
}

int dos_is_device(std::string_view path) {
  std::string base = dos_split(path).name;
  if (base.size() > 8) base.resize(8);
  for (char& c : base) c = ascii_upper(c);
  for (std::string_view dev : k_devices)
    if (base == dev) return 1;
  return 0;
}

FILE* dos_fopen(std::string_view dos_path, const char* mode) {
  if (dos_is_device(dos_path)) {
    errno = dos_error_device_name;
    return nullptr;
  }
  std::string host = dos_host_path(dos_path);
  std::string m;
  for (const char* c = mode; *c; ++c)
    if (*c != 't') m += *c;
  if (m.empty() || std::strchr("rwa", m[0]) == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  bool binary = m.find('b') != std::string::npos || m.find('+') != std::string::npos;
  if (binary) return std::fopen(host.c_str(), m.c_str());
  return open_text(host, m[0]);
}

int dos_save_target(std::string_view dos_path, DosSaveTarget& out, std::string& why) {
  return host_save_target(dos_host_path(dos_path), out, why);
}

int host_save_target(const std::string& host_path, DosSaveTarget& out, std::string& why) {
  out = DosSaveTarget{};
  out.host = host_path;
  struct stat st;
  if (out.host.empty() || out.host.back() == '/') {
    why = "no file name";
    return 0;
  }
  out.dir = out.host.substr(0, out.host.rfind('/') + 1);
  if (lstat(out.host.c_str(), &st) != 0) {
    if (errno != ENOENT || stat(out.dir.empty() ? "." : out.dir.c_str(), &st) != 0) {
      why = std::strerror(errno);
      return 0;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    out.mode = 0666 & ~mask;
  } else {
    if (S_ISLNK(st.st_mode)) {
      std::unique_ptr<char, decltype(&std::free)> real(realpath(out.host.c_str(), nullptr),
                                                       &std::free);
      if (!real || stat(real.get(), &st) != 0) {
        why = std::strerror(errno);
        return 0;
      }
      out.host = real.get();
      out.dir = out.host.substr(0, out.host.rfind('/') + 1);
    }
    if (!S_ISREG(st.st_mode)) {
      why = "not a regular file";
      return 0;
    }
    if (::access(out.host.c_str(), W_OK) != 0) {
      why = std::strerror(errno);
      return 0;
    }
    out.exists = true;
    out.mode = st.st_mode & 07777;
    out.uid = st.st_uid;
    out.gid = st.st_gid;
  }
  return 1;
}

int dos_remove_stale_temps(const DosSaveTarget& target, std::string_view prefix) {
  DIR* d = opendir(target.dir.empty() ? "." : target.dir.c_str());
  if (!d) return 0;
  time_t now = std::time(nullptr);
  int removed = 0;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() != prefix.size() + 7 || !name.starts_with(prefix) || name[prefix.size()] != '.')
      continue;
    std::string_view tail = name.substr(prefix.size() + 1);
    if (!std::all_of(tail.begin(), tail.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      continue;
    std::string host = target.dir + std::string(name);
    struct stat st;
    if (lstat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        now - st.st_mtime <= stale_temp_seconds)
      continue;
    if (::unlink(host.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

// Past the file-size limit the host ends the process unless this signal is ignored.
void dos_fail_writes_past_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

FILE* dos_create_temp(const DosSaveTarget& target, std::string_view prefix, const char* mode,
                      std::string& host_path) {
  dos_remove_stale_temps(target, prefix);
  dos_fail_writes_past_size_limit();
  std::string name = target.dir + std::string(prefix) + ".XXXXXX";
  int fd = mkostemp(name.data(), O_CLOEXEC);  // O_CREAT | O_EXCL, so nothing is followed
  if (fd < 0) return nullptr;
  // Only root may give a file away; anyone else owns the new file (keeping the group where
  // allowed), as writing over the old file in place could not keep it whole on a failure.
  if (target.exists && (target.uid != ::geteuid() || target.gid != ::getegid()) &&
      ::fchown(fd, target.uid, target.gid) != 0)
    (void)::fchown(fd, uid_t(-1), target.gid);
  FILE* f = nullptr;
  if (::fchmod(fd, target.mode) == 0)
    f = stream_over(fd, 'w', std::strchr(mode, 'b') == nullptr, true);
  else
    ::close(fd);
  if (!f) {
    int error = errno;
    ::unlink(name.c_str());
    errno = error;
    return nullptr;
  }
  host_path = name;
  return f;
}

int dos_replace(const std::string& temp_host, const DosSaveTarget& target) {
  return std::rename(temp_host.c_str(), target.host.c_str()) == 0 ? 1 : 0;
}

int dos_save_file(const DosSaveTarget& target, std::string_view prefix, const char* mode,
                  const std::function<int(FILE*)>& fill) {
  std::string temp;
  FILE* file = dos_create_temp(target, prefix, mode, temp);
  if (!file) return 0;
  errno = 0;
  int ok = fill(file) && !std::ferror(file);
  if (!ok && errno == 0) errno = EIO;
  int error = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = 0;
    error = errno;
  }
  if (ok && !dos_replace(temp, target)) {
    ok = 0;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = error;
  }
  return ok;
}

int dos_remove(std::string_view dos_path) {
  return ::unlink(dos_host_path(dos_path).c_str()) == 0 ? 1 : 0;
}

int dos_rename(std::string_view from, std::string_view to) {
  return std::rename(dos_host_path(from).c_str(), dos_host_path(to).c_str()) == 0 ? 1 : 0;
}

int dos_mkdir(std::string_view dos_path) {
  return ::mkdir(dos_host_path(dos_path).c_str(), 0777) == 0 ? 1 : 0;
}

int dos_file_exists(std::string_view dos_path) {
  struct stat st;
  return stat(dos_host_path(dos_path).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int dos_dir_exists(std::string_view dos_path) {
  struct stat st;
  return stat(dos_host_path(dos_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int dos_wildcard_match(std::string_view pattern, std::string_view name) {
  auto [pat_name, pat_ext] = split_extension(pattern);
  auto [file_name, file_ext] = split_extension(name);
  return glob_match(pat_name, file_name) && glob_match(pat_ext, file_ext) ? 1 : 0;
}

uint16_t dos_pack_date(int64_t host_time) {
  time_t t = time_t(host_time);
  tm local{};
  if (!localtime_r(&t, &local) || local.tm_year < 80) return (1 << 5) | 1;
  int year = std::min(local.tm_year - 80, 127);
  return uint16_t((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

uint16_t dos_pack_time(int64_t host_time) {
  time_t t = time_t(host_time);
  tm local{};
  if (!localtime_r(&t, &local) || local.tm_year < 80) return 0;
  return uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

int dos_find(std::string_view pattern, bool include_dirs, std::vector<DosDirEntry>& out) {
  DosPathParts parts = dos_split(pattern);
  std::string wanted = parts.name + parts.ext;
  if (wanted.empty()) wanted = "*.*";
  std::string dir = dos_host_path(parts.drive + parts.dir);
  if (dir.empty()) dir = ".";
  if (dir.back() != '/') dir += '/';
  DIR* d = opendir(dir.c_str());
  if (!d) return -1;
  std::vector<DosDirEntry> found;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == ".." || !dos_wildcard_match(wanted, name)) continue;
    struct stat st;
    if (stat((dir + std::string(name)).c_str(), &st) != 0) continue;
    bool is_dir = S_ISDIR(st.st_mode);
    if (is_dir && !include_dirs) continue;
    uint32_t size = uint32_t(std::min<int64_t>(st.st_size, 0xFFFFFFFF));
    found.push_back({std::string(name), size, dos_pack_date(st.st_mtime),
                     dos_pack_time(st.st_mtime), is_dir ? dos_attr_directory : uint8_t(0)});
  }
  closedir(d);
  std::sort(found.begin(), found.end(),
            [](const DosDirEntry& a, const DosDirEntry& b) { return a.name < b.name; });
  out.insert(out.end(), found.begin(), found.end());
  return int(found.size());
}

int64_t dos_free_space(std::string_view dos_path) {
  std::string host = dos_host_path(dos_path);
  if (host.empty()) host = ".";
  struct statvfs vfs;
  if (statvfs(host.c_str(), &vfs) != 0) return -1;
  return int64_t(vfs.f_bavail) * int64_t(vfs.f_frsize);
}

namespace {

// Bytes the limit leaves above what is in use; -1 when there is no limit.
int64_t left_under(int resource, int64_t in_use) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  return std::max<int64_t>(0, int64_t(limit.rlim_cur) - in_use);
}

}  // namespace

int64_t dos_free_memory() {
  long page_size = sysconf(_SC_PAGESIZE);
  long pages = sysconf(_SC_AVPHYS_PAGES);
  if (pages < 0 || page_size < 0) return 0;
  int64_t free_bytes = int64_t(pages) * page_size;
  // The process may get less than the machine has free: what its address space and data
  // limits leave counts too. Read without the stream functions, which would allocate, since
  // this is asked when memory ran out.
  long address_pages = 0;
  long resident = 0, shared = 0, text = 0, library = 0, data_pages = 0;
  char statm[256] = {};
  int fd = ::open("/proc/self/statm", O_RDONLY);
  if (fd >= 0) {
    ssize_t n = ::read(fd, statm, sizeof statm - 1);
    ::close(fd);
    if (n <= 0 || std::sscanf(statm, "%ld %ld %ld %ld %ld %ld", &address_pages, &resident, &shared,
                              &text, &library, &data_pages) != 6) {
      address_pages = data_pages = 0;
    }
  }
  for (int64_t left : {left_under(RLIMIT_AS, int64_t(address_pages) * page_size),
                       left_under(RLIMIT_DATA, int64_t(data_pages) * page_size)}) {
    if (left >= 0) free_bytes = std::min(free_bytes, left);
  }
  return free_bytes;
}

}  // namespace platform
