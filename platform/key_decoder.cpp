#include "platform/key_decoder.h"

#include <cstring>

#include "platform/console.h"
#include "platform/cp437.h"

namespace platform {

namespace {

struct KeySequence {
    const char* bytes;
    uint8_t scan;
};

// The sequences of the extended keys the program knows, in the xterm, VT100/VT220, rxvt
// and Linux console forms. Every other escape sequence is dropped.
// clang-format off
constexpr KeySequence kSequences[] = {
    // xterm and VT100 F1-F4, VT220 and rxvt F1-F10
    {"\033OP", kScanF1},    {"\033OQ", kScanF2},    {"\033OR", kScanF3},    {"\033OS", kScanF4},
    {"\033[11~", kScanF1},  {"\033[12~", kScanF2},  {"\033[13~", kScanF3},  {"\033[14~", kScanF4},
    {"\033[15~", kScanF5},  {"\033[17~", kScanF6},  {"\033[18~", kScanF7},  {"\033[19~", kScanF8},
    {"\033[20~", kScanF9},  {"\033[21~", kScanF10},
    // Linux console F1-F5 (F6-F10 as VT220)
    {"\033[[A", kScanF1},   {"\033[[B", kScanF2},   {"\033[[C", kScanF3},   {"\033[[D", kScanF4},
    {"\033[[E", kScanF5},
    // arrows, normal and application cursor mode
    {"\033[A", kScanUp},    {"\033[B", kScanDown},  {"\033[C", kScanRight}, {"\033[D", kScanLeft},
    {"\033OA", kScanUp},    {"\033OB", kScanDown},  {"\033OC", kScanRight}, {"\033OD", kScanLeft},
    // Alt-F1: with a modifier parameter, or as ESC before the F1 sequence
    {"\033[1;3P", kScanAltF1},  {"\033[11;3~", kScanAltF1},
    {"\033\033OP", kScanAltF1}, {"\033\033[11~", kScanAltF1}, {"\033\033[[A", kScanAltF1},
};
// clang-format on

// Longest escape sequence kept; longer ones are unknown anyway.
constexpr size_t kMaxSequence = 16;

bool is_final(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

}  // namespace

uint16_t KeyDecoder::next_key() {
    uint16_t k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyDecoder::feed(const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) take(data[i]);
}

void KeyDecoder::take_utf8(uint8_t b) {
    if (!multibyte_.empty() && (b & 0xC0) != 0x80) {
        multibyte_.clear();  // cut short: dropped, and this byte starts afresh
        take(b);
        return;
    }
    if (multibyte_.empty()) {
        if (b >= 0xC2 && b <= 0xDF) {
            multibyteLength_ = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            multibyteLength_ = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            multibyteLength_ = 4;
        } else {
            return;  // not the start of a character
        }
    }
    multibyte_ += char(b);
    if (multibyte_.size() < multibyteLength_) return;
    char32_t cp = uint8_t(multibyte_[0]) & (0x7F >> multibyteLength_);
    for (size_t i = 1; i < multibyte_.size(); ++i) cp = cp << 6 | (uint8_t(multibyte_[i]) & 0x3F);
    multibyte_.clear();
    int byte = unicode_to_cp437_high(cp);
    if (byte >= 0) keys_.push_back(uint16_t(byte));
}

void KeyDecoder::take(uint8_t b) {
    if (utf8_ && partial_.empty() && (b >= 0x80 || !multibyte_.empty())) {
        take_utf8(b);
        return;
    }
    if (partial_.empty()) {
        if (b == 27) {
            partial_ += char(b);
        } else if (b == 127) {
            keys_.push_back(8);  // the Backspace key of most terminals
        } else {
            keys_.push_back(b);
        }
        return;
    }
    partial_ += char(b);
    // Where the sequence after the ESC (or after an ESC ESC Alt prefix) starts.
    size_t start = partial_.compare(0, 2, "\033\033") == 0 ? 1 : 0;
    size_t len = partial_.size() - start;
    const char* seq = partial_.c_str() + start;
    if (len == 1) return;  // ESC ESC: an Alt prefix, a sequence follows
    if (len == 2) {
        if (seq[1] == '[' || seq[1] == 'O') return;  // CSI or SS3: more to come
        // Not a sequence: the first ESC is the Escape key, the rest is taken again.
        std::string rest = partial_.substr(1);
        partial_.clear();
        keys_.push_back(27);
        for (char c : rest) take(uint8_t(c));
        return;
    }
    if (seq[1] == 'O') {
        finish_sequence();  // SS3 takes one byte
        return;
    }
    // CSI: parameters and intermediates, then a final byte. "ESC [ [" is the Linux
    // console's prefix of F1-F5, which takes one more byte.
    if (len == 3 && seq[2] == '[') return;
    if (len == 4 && seq[2] == '[') {
        finish_sequence();
        return;
    }
    if (is_final(b)) {
        finish_sequence();
        return;
    }
    if (b < 0x20 || b > 0x3F) {
        partial_.clear();  // not a sequence after all: drop it
        if (b == 27) partial_ += char(b);
        return;
    }
    if (partial_.size() > kMaxSequence) partial_.resize(kMaxSequence);  // stays unknown
}

void KeyDecoder::finish_sequence() {
    for (const KeySequence& s : kSequences) {
        if (partial_ == s.bytes) {
            keys_.push_back(make_key(s.scan, 0));
            break;
        }
    }
    partial_.clear();
}

void KeyDecoder::timeout() {
    if (partial_ == "\033") {
        keys_.push_back(27);
    } else if (partial_ == "\033\033") {
        keys_.push_back(27);
        keys_.push_back(27);
    }
    partial_.clear();
}

}  // namespace platform
