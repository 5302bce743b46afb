// A failure that comes from outside the program (a file missing, unreadable, too short or
// damaged, a value refused) and the result of an operation that can meet one. A broken
// invariant of the program itself is no failure: it aborts.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Failure {
    int number = 0;      // the door's error it is logged as (data/door_errors.h); 0 for none
    std::string path;    // the file concerned, as the program opened it; empty for none
    int sysErrno = 0;    // the system's error of the call that failed; 0 when none failed
    std::string detail;  // what was wrong with what was read, in the sysop's words

    // "/abs/path: No such file or directory" (a file another node holds: "/abs/path: held
    // by another node writing it"), "/abs/path: it ends before line 3", the detail alone
    // without a path, or empty.
    std::string text() const;
};

// A value or the failure that kept it from being made.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Asking a failed result for its value, or a good one for its failure, is a fault of the
    // program.
    const T& value() const {
        if (!ok()) std::abort();
        return std::get<0>(held_);
    }
    T& value() {
        if (!ok()) std::abort();
        return std::get<0>(held_);
    }
    const Failure& failure() const {
        if (ok()) std::abort();
        return std::get<1>(held_);
    }

  private:
    std::variant<T, Failure> held_;
};

// The result of an operation that makes no value: success, or its failure.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }

    const Failure& failure() const {
        if (ok()) std::abort();
        return *failure_;
    }

  private:
    std::optional<Failure> failure_;
};

}  // namespace platform
