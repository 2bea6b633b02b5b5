/*
 * Builds, queues and decodes the framed messages that carry many client streams over one vp
 * connection. Outgoing data runs from vec_frames_queue_data, which cuts it up, to vec_frame_queue,
 * which hands header and content to conn_write; vec_frame_read undoes the same byte layout on
 * arrival. vec_frames_size must count frames exactly as the sending loop cuts them, because the
 * room check rests on it.
 */
#include "nmw/vecframe.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "nmw/endian.h"

// Address bytes 1, 2, 3, 4 give 0x04030201 on any host; the big-endian header field then puts them
// on the wire as 4, 3, 2, 1.
uint32_t vec_addr_number(const unsigned char* addr) { return nmw_load_le32(addr); }

void vec_addr_bytes(uint32_t number, unsigned char* addr) { nmw_store_le32(addr, number); }

// Checks nothing: the caller ensures a full header at p, and vec_frames_walk judges magic, version
// and length. content borrows the caller's buffer.
void vec_frame_read(const unsigned char* p, VecFrame* frame) {
    frame->magic = nmw_load_be16(p);
    frame->version = nmw_load_be16(p + 2);
    frame->addr = nmw_load_be32(p + 4);
    frame->port = nmw_load_be16(p + 8);
    frame->command = nmw_load_be16(p + 10);
    frame->length = nmw_load_be16(p + 12);
    frame->content = p + kVecHeaderSize;
}

int vec_frame_queue(NmwConnHandle vp, uint32_t addr, uint16_t port, int command, const VecPiece* pieces, int count) {
    int64_t content = 0;
    for (int i = 0; i < count; ++i) {
        if (pieces[i].length < 0) return nmw_set_errno(NMW_EINVAL);
        content += pieces[i].length;
    }
    // A longer content would wrap the length field and corrupt the stream.
    if (content > kVecContentMax) return nmw_set_errno(NMW_ETOOLONG);
    // One buffer for header and content lets a single conn_write take or refuse the whole frame.
    std::vector<unsigned char> frame(kVecHeaderSize + static_cast<size_t>(content));
    unsigned char* p = frame.data();
    nmw_store_be16(p, kVecMagic);
    nmw_store_be16(p + 2, kVecVersion);
    nmw_store_be32(p + 4, addr);
    nmw_store_be16(p + 8, port);
    nmw_store_be16(p + 10, static_cast<uint16_t>(command));
    nmw_store_be16(p + 12, static_cast<uint16_t>(content));
    size_t at = kVecHeaderSize;
    for (int i = 0; i < count; ++i) {
        if (pieces[i].length > 0) std::memcpy(p + at, pieces[i].bytes, static_cast<size_t>(pieces[i].length));
        at += static_cast<size_t>(pieces[i].length);
    }
    return conn_write(vp, frame.data(), static_cast<int>(frame.size()));
}

int vec_frame_queue_empty(NmwConnHandle vp, uint32_t addr, uint16_t port, int command) {
    return vec_frame_queue(vp, addr, port, command, nullptr, 0);
}

int vec_frames_size(int64_t content_length) {
    // Rounds up, with one frame for no content: 65535 bytes make 1 frame (65549 in all), 65536
    // make 2 (65564).
    const int64_t frames = content_length == 0 ? 1 : (content_length + kVecContentMax - 1) / kVecContentMax;
    const int64_t total = content_length + frames * kVecHeaderSize;
    return total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total);
}

int vec_frames_queue_data(NmwConnHandle vp, uint32_t addr, uint16_t port, int command, const VecPiece* pieces,
                          int count) {
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (pieces[i].length < 0 || (pieces[i].length > 0 && pieces[i].bytes == nullptr)) {
            return nmw_set_errno(NMW_EINVAL);
        }
        total += pieces[i].length;
    }
    const int need = vec_frames_size(total);
    const int room = nmw_conn_writable(vp);
    if (room < 0) return room;
    // Frames are queued one by one, so a shortage found midway would leave the earlier ones
    // already queued.
    if (room < need) return nmw_set_errno(NMW_ESENDBUF);
    // Cut the pieces, taken back to back, into frames of at most
    // kVecContentMax bytes.
    std::vector<unsigned char> content;
    content.reserve(static_cast<size_t>(total));
    for (int i = 0; i < count; ++i) {
        const auto* b = static_cast<const unsigned char*>(pieces[i].bytes);
        if (pieces[i].length > 0) content.insert(content.end(), b, b + pieces[i].length);
    }
    int queued = 0;
    size_t at = 0;
    // The body runs once even for no content, which yields the single empty frame.
    do {
        const size_t n = std::min(content.size() - at, static_cast<size_t>(kVecContentMax));
        const VecPiece piece{content.data() + at, static_cast<int>(n)};
        const int rc = vec_frame_queue(vp, addr, port, command, &piece, 1);
        if (rc < 0) return rc;
        queued += rc;
        at += n;
    } while (at < content.size());
    nmw_set_errno(NMW_OK);
    return queued;
}
