/*
 * Spreads indexed work over threads and limits the bytes they hold together.
 */
#include "league/parallel.h"

#include <atomic>
#include <thread>
#include <vector>

namespace league {

unsigned league_threads() {
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n > 8 ? 8 : n;
}

void for_each_index(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    auto loop = [&]() {
        // Each thread draws its next index from the shared counter, so a slow item delays only its
        // own thread.
        for (size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < count; ++t) helpers.emplace_back(loop);
    loop();
    for (std::thread& h : helpers) h.join();
}

void ByteBudget::take(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [&] { return held_ == 0 || held_ + n <= limit_; });
    held_ += n;
}

void ByteBudget::give(size_t n) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ -= n;
    }
    // Waiters ask for different sizes: one may still not fit while another does, so all are woken.
    freed_.notify_all();
}

}  // namespace league
