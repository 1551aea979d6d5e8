#include "base/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "base/failure.h"
#include "base/file_error.h"

namespace {

// Symbolic links that follow each other beyond this are a loop, as the kernel counts them.
constexpr int kMaxLinkHops = 40;

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Hidden, named after the file it will become, so that one left by a crash tells what it was;
// short enough to be a valid name wherever the target's name is.
std::string temp_name_for(const std::string& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name(1, '.');
  name.append(name_of(target), 0, 200);
  name += '.';
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  size_t slash = target.rfind('/');
  return slash == std::string::npos ? name : target.substr(0, slash + 1) + name;
}

// Where a link that points to a missing file leads: that file is created, as opening the link
// for writing would create it.
std::string end_of_links(std::string path, int& error) {
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    ssize_t size = ::readlink(path.c_str(), link.data(), link.size());
    if (size < 0) {
      error = errno;
      return path;
    }
    link.resize(static_cast<size_t>(size));
    path = link.starts_with('/') ? link : folder_of(path) + "/" + link;
  }
  error = ELOOP;
  return path;
}

// Makes the rename itself durable; a folder that cannot be synced loses nothing already written.
void sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, const std::string& what)
    : path_(path), what_(what) {
  // The kernel's own answers for names that cannot be a file. A name under /dev or /proc
  // (/dev/stdout, /proc/self/fd/1) stands for a file that another program opened, perhaps a
  // regular one that a shell redirected: replacing it would leave that program with the old one.
  if (path.empty() || path.ends_with('/') || path.starts_with("/dev/") ||
      path.starts_with("/proc/")) {
    open_in_place();
    return;
  }
  struct stat st;
  bool existing = ::stat(path.c_str(), &st) == 0;
  if (existing) {
    if (S_ISDIR(st.st_mode)) fail_create(EISDIR);
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
      open_in_place();
      return;
    }
    // The file must be writable as it is: a read-only or running program is not replaced behind
    // its protection, and the refusal is the one that writing in place would meet.
    int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (probe < 0) fail_create(errno);
    ::close(probe);
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) fail_create(errno);
    target_ = real;
    std::free(real);
    had_old_file_ = true;
  } else {
    if (errno != ENOENT) fail_create(errno);
    int error = 0;
    target_ = end_of_links(path, error);
    if (error != 0) fail_create(error);
  }

  for (int attempt = 0;; ++attempt) {
    temp_ = temp_name_for(target_);
    // Mode 0666 as a plain create has it, so that the umask and default ACLs apply to a new file.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ >= 0) break;
    int error = errno;
    if (error == EEXIST && attempt < 100) continue;
    temp_.clear();
    // A writable file in a folder that takes no new entries can still be written as before.
    if (existing && (error == EACCES || error == EPERM)) {
      target_.clear();
      open_in_place();
      return;
    }
    fail_create(error);
  }
  if (existing) {
    // The owner can only be kept by a privileged process; the group where this user belongs to
    // it. chown clears set-id bits, so the mode comes after.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid) != 0) {
      // Neither could be kept: the file is still whole, only with this user's owner and group.
    }
    (void)::fchmod(fd_, st.st_mode & 07777);
  }
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::open_in_place() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd_ < 0) fail_create(errno);
}

void FileReplacement::fail_create(int error) {
  throw Failure(what_ + " nem hozható létre: " + path_ + "\n" + file_error_cause(error));
}

void FileReplacement::write(std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail_write(errno);
    }
    // A write that takes no byte of a non-empty buffer would loop for ever; the disk is full.
    if (written == 0) fail_write(ENOSPC);
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void FileReplacement::commit() {
  bool replacing = !target_.empty();
  if (replacing && ::fsync(fd_) != 0) fail_write(errno);
  int fd = fd_;
  fd_ = -1;
  // close reports delayed write errors (NFS, quotas); EINTR leaves the descriptor closed on Linux.
  if (::close(fd) != 0 && errno != EINTR) fail_write(errno);
  if (!replacing) return;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail_write(errno);
  temp_.clear();
  sync_folder(folder_of(target_));
}

void FileReplacement::fail_write(int error) {
  // Only a file written in place has been touched; a replacement leaves the old file as it was.
  const char* outcome = target_.empty() ? "A fájl tartalma hiányos lehet."
                        : had_old_file_ ? "A korábbi fájl változatlan maradt."
                                        : "A fájl nem jött létre.";
  discard();
  throw Failure(what_ + " írása nem sikerült: " + path_ + "\n" + file_error_cause(error) + "\n" +
                outcome);
}

void FileReplacement::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void replace_file_contents(const std::string& path, std::string_view text,
                           const std::string& what) {
  FileReplacement file(path, what);
  file.write(text);
  file.commit();
}
