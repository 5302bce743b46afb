// Work shared among a few threads: the league's runs verify, read and write hundreds of
// files, each on its own, and most of the time of each is a wait (a hash, a disk).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace league {

// The threads a run uses for work on the processor: the machine's cores, at most 8.
unsigned league_threads();
// For work that mostly waits on the disk (flushes, removals): more than there are cores, so
// that the file system takes many at once (a journal commits the flushes waiting together).
constexpr unsigned kDiskThreads = 64;

// Calls work(i) once for every i in [0, count), on up to `threads` threads (the caller's
// among them), and returns when every call has returned.
void for_each_index(size_t count, unsigned threads, const std::function<void(size_t)>& work);

// Bytes held at once by work running side by side: take() waits while others hold bytes
// and `n` more would pass the limit (one holder alone may take any amount).
class ByteBudget {
  public:
    explicit ByteBudget(size_t limit) : limit_(limit) {}
    void take(size_t n);
    void give(size_t n);

  private:
    std::mutex mutex_;
    std::condition_variable freed_;
    size_t limit_;
    size_t held_ = 0;
};

// A share of a ByteBudget, given back when it goes.
class BudgetShare {
  public:
    BudgetShare(ByteBudget& budget, size_t n) : budget_(budget), n_(n) { budget_.take(n_); }
    ~BudgetShare() { budget_.give(n_); }
    BudgetShare(const BudgetShare&) = delete;
    BudgetShare& operator=(const BudgetShare&) = delete;

  private:
    ByteBudget& budget_;
    size_t n_;
};

}  // namespace league
