/*
 * Synthesizes sine tones and turns them into sample audio: wave files, a WMA music file and a
 * scrambled Ogg Vorbis clip, along with the CSV rows that list sounds. Each sound starts in
 * MakeTone, whose interleaved 16-bit samples go to one of three encoders. AddSampleSoundRecords
 * puts records into an archive writer, chosen by archive id, while WriteSampleSoundFiles creates
 * the directories and then writes loose files. The ids in the CSV rows reappear in the file names,
 * so both have to change together.
 */
#include "tools/sound/sound_samples.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/archive/clip_scramble.h"
#include "platform/os/file_system.h"
#include "platform/sound/wave_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}


namespace tools {

namespace {

constexpr ArchiveId kTables = 1;
constexpr ArchiveId kVoices = 20;

// Copies the bytes at once, because the pointers of an ogg_page lead into the stream's own storage
// and the next call on that stream may invalidate them.
void Append(std::vector<uint8_t>& out, const unsigned char* data, long size) {
    out.insert(out.end(), data, data + size);
}

}  // namespace

std::vector<int16_t> MakeTone(uint32_t rate, uint16_t channels, uint32_t ms, double hz) {
    // Widening to size_t before multiplying keeps long tones from overflowing 32 bits where size_t
    // is wider. The division drops a part frame: 22050 Hz for 150 ms is 3307.5, so 3307 frames.
    const size_t frames = static_cast<size_t>(rate) * ms / 1000;
    std::vector<int16_t> pcm(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        // The peak of 8000 is about a quarter of the 16-bit range, so the cast cannot overflow.
        // Every channel of a frame gets the same value.
        const double v = std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate) * 8000.0;
        for (uint16_t c = 0; c < channels; ++c) pcm[i * channels + c] = static_cast<int16_t>(v);
    }
    return pcm;
}

std::vector<uint8_t> EncodeToneWave(uint32_t rate, uint16_t channels, uint32_t ms, double hz) {
    const std::vector<int16_t> pcm = MakeTone(rate, channels, ms, hz);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pcm.data());
    // The wave encoder takes bytes, not samples: 200 ms of mono at 22050 Hz is 4410 samples, or
    // 8820 bytes.
    return platform::sound::EncodeWave(platform::sound::MakePcmFormat(channels, rate, 16),
                                       {bytes, pcm.size() * sizeof(int16_t)});
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate, int serial) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // A rate or channel count the encoder refuses ends here with an empty result; only the info
    // struct exists yet, so only it is cleared.
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three header packets out now, since Vorbis in Ogg requires the audio to
    // begin on a fresh page.
    while (ogg_stream_flush(&stream, &page)) {
        Append(out, page.header, page.header_len);
        Append(out, page.body, page.body_len);
    }
    const size_t frames = pcm.size() / channels;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // Up to 1024 frames go in per round. Once all are consumed, chunk is 0, which takes the
        // branch that tells the encoder the input has ended.
        const size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                for (uint16_t c = 0; c < channels; ++c) buffer[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One write may yield no block or several, and a block no packet or several, so each stage
        // is emptied before more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page)) {
                    Append(out, page.header, page.header_len);
                    Append(out, page.body, page.body_len);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // If the end of input produced no page marked as last, this writes whatever is still
        // buffered and ends the loop, which would otherwise never stop.
        if (chunk == 0 && !eos) {
            while (ogg_stream_flush(&stream, &page)) {
                Append(out, page.header, page.header_len);
                Append(out, page.body, page.body_len);
            }
            eos = true;
        }
    }
    // Teardown runs in reverse order of setup; the info goes last because the analysis state
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool EncodeMusicFile(const std::string& path, const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate,
                     std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (!codec) return fail("no WMA encoder");
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "asf", path.c_str()) < 0 || !format) return fail("no ASF muxer");
    // Every early return below relies on these holders: this one closes the output file, if
    // opened, before freeing the context that points to it.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> formatHolder(format, [](AVFormatContext* f) {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    });
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> ctxHolder(ctx, [](AVCodecContext* c) { avcodec_free_context(&c); });
    ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    ctx->sample_rate = static_cast<int>(rate);
    av_channel_layout_default(&ctx->ch_layout, channels);
    ctx->bit_rate = 64000;
    // Must be set before the encoder is opened: such containers keep the codec's setup data in
    // their header, not in the packets.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(ctx, codec, nullptr) < 0) return fail("cannot open the encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, ctx) < 0) return fail("no stream");
    stream->time_base = {1, ctx->sample_rate};
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot write the file");
    if (avformat_write_header(format, nullptr) < 0) return fail("cannot write the header");
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const size_t frames = pcm.size() / channels;
    const int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 1024;
    int64_t pts = 0;
    // Takes every packet that is ready. Writing the header may change the stream's time base, so
    // timestamps are rescaled to it for each packet.
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    bool ok = true;
    for (size_t at = 0; at < frames && ok; at += static_cast<size_t>(frameSize)) {
        frame->nb_samples = frameSize;
        frame->format = ctx->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
        frame->sample_rate = ctx->sample_rate;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (!ok) break;
        for (int i = 0; i < frameSize; ++i) {
            for (uint16_t c = 0; c < channels; ++c) {
                const size_t index = at + static_cast<size_t>(i);
                // Planar float: each channel has its own plane. The last frame is padded with
                // silence; with a frame size of 2048, 132300 frames of input make 65 frames, the
                // last holding 820 zeros per channel.
                reinterpret_cast<float*>(frame->data[c])[i] = index < frames ? pcm[index * channels + c] / 32768.0f : 0.0f;
            }
        }
        frame->pts = pts;
        pts += frameSize;
        ok = avcodec_send_frame(ctx, frame) >= 0;
        // Unreferencing also resets the frame's fields, which is why format, layout and rate are
        // set anew in each round.
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that input is over; the packets it held back must be drained
    // before the trailer is written.
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_write_trailer(format);
    av_packet_free(&packet);
    av_frame_free(&frame);
    return ok ? true : fail("cannot encode");
}

void AddSampleSoundRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kTables) {
        writer.Add("sound.csv", std::string_view("# name,id,plain,note\nclick,2010,1,interface click\n"
                                                 "bell,2020,0,positional bell\n"
                                                 "whisper,2070,1,whisper window opens\n"));
        writer.Add("sound_bgm.csv", std::string_view("# name,id,,note\ntheme,1,,sample theme\n"));
    } else if (id == kVoices) {
        std::vector<uint8_t> clip = EncodeOggVorbis(MakeTone(22050, 1, 600, 330.0), 1, 22050);
        ScrambleClip(clip);
        writer.Add("1.VC", std::span<const uint8_t>(clip), true);
    }
}

bool WriteSampleSoundFiles(const std::string& root, std::string* error) {
    const std::string directory = root + "/data/sound";
    if (!platform::CreateDirectory(root + "/data") || !platform::CreateDirectory(directory)) {
        if (error) *error = "cannot create " + directory;
        return false;
    }
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = directory + "/" + name;
        if (platform::WriteFileAtomically(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) return true;
        if (error) *error = "cannot write " + path;
        return false;
    };
    // The chain stops at the first failure, leaving that step's message in error and the files
    // already written in place.
    return write("SE_2010.wav", EncodeToneWave(22050, 1, 200, 880.0)) &&
           write("SE_2020.wav", EncodeToneWave(22050, 1, 400, 440.0)) &&
           write("SE_2070.wav", EncodeToneWave(22050, 1, 150, 660.0)) &&
           EncodeMusicFile(directory + "/bgm_01.wma", MakeTone(44100, 2, 3000, 220.0), 2, 44100, error);
}

}  // namespace tools
