#pragma once

// Small file systems of the test's own, to meet what a user's disk does: a
// full one and a read-only one. The process enters a mount namespace of its
// own (with a user namespace when it is not root), so that nothing it mounts
// is seen outside it and no privilege is needed. Call enter_private_mounts()
// while the process has a single thread, before anything starts another.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace small_disks {

inline void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

inline void write_proc(const char* file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  out.close();
  if (!out) fail(std::string("cannot write ") + file);
}

// Mounts from now on stay inside this process.
inline void enter_private_mounts() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (uid == 0) {
    if (unshare(CLONE_NEWNS) != 0) fail("cannot make a mount namespace");
  } else {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) fail("cannot make a user namespace");
    write_proc("/proc/self/setgroups", "deny");
    write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  // Without this, mounts would travel back to the system's namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    fail("cannot make the mounts private");
}

// An empty file system of size_kib at folder, which must exist.
inline void mount_small_disk(const std::filesystem::path& folder, int size_kib) {
  const std::string options = "size=" + std::to_string(size_kib) + "k";
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
    fail("cannot mount a small disk at " + folder.string());
}

// What lies at folder can be read but no longer changed, by anyone.
inline void make_read_only(const std::filesystem::path& folder) {
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    fail("cannot make " + folder.string() + " read-only");
}

inline void unmount(const std::filesystem::path& folder) { umount2(folder.c_str(), MNT_DETACH); }

}  // namespace small_disks
