#include "data/player_record.h"

#include <cstdlib>
#include <cstring>

namespace {

// Little-endian two's complement, whatever the machine's own order.
class Writer {
  public:
    explicit Writer(uint8_t* out) : out_(out) {}
    void u16(uint16_t v) {
        out_[at_++] = uint8_t(v);
        out_[at_++] = uint8_t(v >> 8);
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[at_++] = uint8_t(v >> (8 * i));
    }
    void bytes(const void* p, size_t n) {
        std::memcpy(out_ + at_, p, n);
        at_ += n;
    }
    size_t at() const { return at_; }

  private:
    uint8_t* out_;
    size_t at_ = 0;
};

class Reader {
  public:
    explicit Reader(const uint8_t* in) : in_(in) {}
    int16_t s16() {
        uint16_t v = uint16_t(in_[at_] | in_[at_ + 1] << 8);
        at_ += 2;
        return int16_t(v);
    }
    int32_t s32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(in_[at_ + i]) << (8 * i);
        at_ += 4;
        return int32_t(v);
    }
    void bytes(void* p, size_t n) {
        std::memcpy(p, in_ + at_, n);
        at_ += n;
    }
    size_t at() const { return at_; }

  private:
    const uint8_t* in_;
    size_t at_ = 0;
};

}  // namespace

void encode_player(const PlayerRecord& r, uint8_t out[kPlayerRecordSize]) {
    Writer w(out);
    w.u16(uint16_t(r.recordNumber));
    w.bytes(r.name, sizeof r.name);
    w.bytes(r.nickname, sizeof r.nickname);
    w.bytes(r.lastPlayDate, sizeof r.lastPlayDate);
    w.bytes(r.unused, sizeof r.unused);
    w.u32(uint32_t(r.secondsToday));
    w.u16(uint16_t(r.visitsToday));
    w.u16(uint16_t(r.graphicsMode));
    w.u32(uint32_t(r.money));
    w.u16(uint16_t(r.brokeFlag));
    w.u16(uint16_t(r.pauseIndex));
    w.u16(uint16_t(r.spareWord));
    for (int32_t v : r.spareCounters) w.u32(uint32_t(v));
    if (w.at() != size_t(kPlayerRecordSize)) std::abort();
}

PlayerRecord decode_player(const uint8_t in[kPlayerRecordSize]) {
    PlayerRecord r;
    Reader rd(in);
    r.recordNumber = rd.s16();
    rd.bytes(r.name, sizeof r.name);
    rd.bytes(r.nickname, sizeof r.nickname);
    rd.bytes(r.lastPlayDate, sizeof r.lastPlayDate);
    rd.bytes(r.unused, sizeof r.unused);
    r.secondsToday = rd.s32();
    r.visitsToday = rd.s16();
    r.graphicsMode = rd.s16();
    r.money = rd.s32();
    r.brokeFlag = rd.s16();
    r.pauseIndex = rd.s16();
    r.spareWord = rd.s16();
    for (int32_t& v : r.spareCounters) v = rd.s32();
    if (rd.at() != size_t(kPlayerRecordSize)) std::abort();
    // The texts end within their fields whatever a damaged file holds.
    r.name[sizeof r.name - 1] = '\0';
    r.nickname[sizeof r.nickname - 1] = '\0';
    r.lastPlayDate[sizeof r.lastPlayDate - 1] = '\0';
    return r;
}
