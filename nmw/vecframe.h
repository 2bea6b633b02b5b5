#pragma once
// Frames of a vp connection: the connection between a proxy front (or the
// switch server) and a back, which carries many client streams. Every frame
// is a 14-byte big-endian header naming the client by address and port,
// followed by its content:
//
//   magic (2) version (2) client address (4) client port (2) command (2) length (2) content
//
// The client address travels as the 32-bit number whose little-endian bytes
// are the address in network order.
#include <cstdint>

#include "nmw/conn.h"
#include "nmw/core.h"

inline constexpr int kVecMagic = 1909;
inline constexpr int kVecVersion = 2;
inline constexpr int kVecHeaderSize = 14;
// The length field has 16 bits: no frame carries more.
inline constexpr int kVecContentMax = 0xFFFF;

enum VecCommand : int {
    VEC_DATA = 0,
    VEC_REGISTER = 1,
    VEC_CLOSE = 2,
    VEC_SWITCH = 3,
    VEC_SWITCH_FORWARD = 4,
    VEC_SWITCH_RESULT = 5,
    VEC_SWITCH_RESULT_FORWARD = 6,
    VEC_SWITCH_FINISH = 7,
    VEC_SWITCH_FINISH_FORWARD = 8,
    VEC_REJECT_DATA = 9,
    VEC_CLOSE_ALT = 10,
};

// Result codes of a switch result body.
enum : int {
    VEC_SWITCH_OK = 0,
    VEC_SWITCH_NOT_FOUND = 1,
    VEC_SWITCH_NOT_ONLINE = 2,
    VEC_SWITCH_BAD_STATE = 3,
    VEC_SWITCH_TABLE_FULL = 4,
    VEC_SWITCH_REFUSED = 5,
};

struct VecFrame {
    int magic;
    int version;
    uint32_t addr;  // the client address as a number
    uint16_t port;
    int command;
    int length;
    const unsigned char* content;
};

// One piece of a frame's content.
struct VecPiece {
    const void* bytes;
    int length;
};

// The address number of four address bytes in network order, and back.
uint32_t vec_addr_number(const unsigned char* addr);
void vec_addr_bytes(uint32_t number, unsigned char* addr);

// Reads the header at p (kVecHeaderSize bytes); content points behind it.
void vec_frame_read(const unsigned char* p, VecFrame* frame);

// Queues one frame whose content is the pieces back to back on the vp
// connection with conn_write: all of it or nothing. The bytes queued, or -45
// when the content does not fit the length field, or conn_write's error.
int vec_frame_queue(NmwConnHandle vp, uint32_t addr, uint16_t port, int command, const VecPiece* pieces, int count);
// A frame without content.
int vec_frame_queue_empty(NmwConnHandle vp, uint32_t addr, uint16_t port, int command);

// Queues bytes as frames of the command, each carrying at most
// kVecContentMax bytes (one empty frame for no bytes). Checks first that the
// vp connection's plain send queue can take all of them: -77 when not, with
// nothing queued. The bytes queued, headers included.
int vec_frames_queue_data(NmwConnHandle vp, uint32_t addr, uint16_t port, int command, const VecPiece* pieces,
                          int count);
// The bytes that many content bytes take as frames.
int vec_frames_size(int64_t content_length);

// Walks the complete frames queued in bytes[0 .. length): calls handle for
// each one with a good magic and version, and stops at the first frame whose
// content has not fully arrived. bad is called for a bad magic (1) or
// version (2) and the walk ends with -19. A negative result of handle ends
// the walk with it. Otherwise the bytes walked.
template <typename Handle, typename Bad>
int vec_frames_walk(const unsigned char* bytes, int length, Handle handle, Bad bad) {
    int offset = 0;
    while (length - offset >= kVecHeaderSize) {
        VecFrame frame{};
        vec_frame_read(bytes + offset, &frame);
        if (frame.magic != kVecMagic) {
            bad(1, frame, offset);
            return NMW_EPROTO;
        }
        if (frame.version != kVecVersion) {
            bad(2, frame, offset);
            return NMW_EPROTO;
        }
        if (frame.length > length - offset - kVecHeaderSize) break;
        const int rc = handle(frame);
        if (rc < 0) return rc;
        offset += kVecHeaderSize + frame.length;
    }
    return offset;
}

// Walks the frames queued on a vp connection's plain receive queue with
// vec_frames_walk and consumes those walked. 0, or the walk's error.
template <typename Handle, typename Bad>
int vec_conn_parse(conn_t* conn, Handle handle, Bad bad) {
    unsigned char* bytes = nullptr;
    int used = 0;
    nmw_sbuf_peek(&conn->plain_recv, &bytes, &used);
    const int walked = vec_frames_walk(bytes, used, handle, bad);
    if (walked < 0) return nmw_set_errno(walked);
    nmw_conn_consume_recv(conn, walked);
    return nmw_set_errno(NMW_OK);
}
