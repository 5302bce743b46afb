// Damaged copies of a valid file, drawn from a fixed seed so that every run sees the same
// inputs: every truncation, byte flips, long runs, NUL bytes, line ends changed, digits
// turned into huge or negative numbers, binary junk.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
  public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    uint32_t below(uint32_t n) { return n == 0 ? 0 : uint32_t(rng_() % n); }

    // One damaged copy of `base`, with one to four damages applied.
    std::string mutate(const std::string& base) {
        std::string s = base;
        const uint32_t count = 1 + below(4);
        for (uint32_t i = 0; i < count; ++i) damage(s);
        return s;
    }

    // Every prefix of `base`, then `count` damaged copies.
    std::vector<std::string> variants(const std::string& base, int count) {
        std::vector<std::string> out;
        for (size_t n = 0; n <= base.size(); ++n) out.push_back(base.substr(0, n));
        for (int i = 0; i < count; ++i) out.push_back(mutate(base));
        out.push_back(std::string(5000, 'A'));
        out.push_back(std::string(5000, '\0'));
        out.push_back(std::string(5000, '\n'));
        out.push_back(std::string(5000, '9'));
        out.push_back(junk(3000));
        return out;
    }

    std::string junk(size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = char(below(256));
        return s;
    }

  private:
    void damage(std::string& s) {
        const size_t at = below(uint32_t(s.size() + 1));
        switch (below(11)) {
            case 0:  // cut short
                s.resize(at);
                break;
            case 1:  // flip bits of a few bytes
                for (int k = 0; k < 4 && !s.empty(); ++k)
                    s[below(uint32_t(s.size()))] ^= char(1 << below(8));
                break;
            case 2:  // any byte anywhere
                if (!s.empty()) s[below(uint32_t(s.size()))] = char(below(256));
                break;
            case 3: {  // a long run of one byte
                static const char kRun[] = {'A', ' ', '9', '\0', '\xFF', '\r', ',', '-', '\x1B'};
                s.insert(at, size_t(100 + below(3000)), kRun[below(sizeof kRun)]);
                break;
            }
            case 4:  // NUL bytes
                s.insert(at, size_t(1 + below(40)), '\0');
                break;
            case 5: {  // line ends changed or removed
                static const char* const kEnds[] = {"", "\r", "\n", "\r\n", "\n\r", "\r\r\n"};
                for (size_t p = 0; p < s.size(); ++p) {
                    if (s[p] != '\n' || below(3) != 0) continue;
                    const std::string e = kEnds[below(6)];
                    const bool crBefore = p > 0 && s[p - 1] == '\r';
                    const size_t from = crBefore ? p - 1 : p;
                    s.replace(from, crBefore ? 2 : 1, e);
                    p = from + e.size();
                    if (p > 0) --p;
                }
                break;
            }
            case 6: {  // a number made huge or negative
                static const char* const kNumbers[] = {"99999999999999999999",
                                                       "2147483647",
                                                       "2147483648",
                                                       "-2147483648",
                                                       "-1",
                                                       "-32768",
                                                       "32767",
                                                       "65535",
                                                       "-7",
                                                       "4294967296",
                                                       "0",
                                                       "-99999999999"};
                s.insert(at, kNumbers[below(sizeof kNumbers / sizeof *kNumbers)]);
                break;
            }
            case 7:  // a stretch of junk
                s.insert(at, junk(1 + below(300)));
                break;
            case 8:  // a stretch removed
                s.erase(at, below(64));
                break;
            case 9:  // a bytes-with-bit-7 and escape stretch
                s.insert(at, "\x1B[2J\x1B[999;999H\xC9\xCD\xBB\x9B\xFF\x80");
                break;
            default:  // a piece of the file repeated
                if (!s.empty()) {
                    const size_t from = below(uint32_t(s.size()));
                    s.insert(at, s.substr(from, below(200)));
                }
                break;
        }
    }

    std::mt19937 rng_;
};

}  // namespace fuzz
