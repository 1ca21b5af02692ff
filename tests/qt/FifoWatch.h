#pragma once
// A FIFO that tells whether anything opened it to read. A reader that opens
// a FIFO waits there for a writer; the watch plays that writer as soon as
// one comes, so the reader gets an end of file instead of waiting for ever,
// and then takes the FIFO away, so that one which tries again (a lock that
// waits for its holder) does not wait again: the fault fails the test
// instead of hanging it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace nibbet {

class FifoWatch {
 public:
  explicit FifoWatch(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) watcher_ = std::thread([this] { Watch(); });
  }
  ~FifoWatch() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;

  bool Made() const { return made_; }
  bool Opened() const { return opened_; }
  // Still a FIFO: nothing replaced it.
  bool StillThere() const {
    struct stat info {};
    return ::lstat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  }

 private:
  void Watch() {
    while (!stop_) {
      // Opening for writing without waiting succeeds only while a reader has it open.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);
        ::unlink(path_.c_str());
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string path_;
  bool made_ = false;
  std::atomic<bool> opened_{false};
  std::atomic<bool> stop_{false};
  std::thread watcher_;
};

}  // namespace nibbet
