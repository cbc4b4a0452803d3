// Videos decoded back with libavformat, for tests that check what was written.
#ifndef QUORVEX_TESTS_VIDEODECODE_H
#define QUORVEX_TESTS_VIDEODECODE_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// Filled by Decode below; ok stays false when the file cannot be opened, its stream info cannot be
// found, or any stream's decoder cannot be found or opened.
struct Decoded
{
    std::string video_codec, audio_codec;
    int width = 0, height = 0;
    AVRational frame_rate{0, 1};
    // Filled only from 0RGB32 frames; the top byte of each pixel is masked off.
    std::vector<std::vector<uint32_t>> frames; // pixels 0x00RRGGBB, lossless video only
    // Only the first yuv420p frame is kept; the chroma planes are half width and height, and the
    // linesize padding is dropped.
    std::vector<uint8_t> yuv[3];               // the first yuv420p frame's planes, rows packed
    int64_t frame_count = 0;
    // The highest timestamp rescaled into frame units: at 30 fps with time base 1/15360, a
    // timestamp of 1024 gives 1024 × 30 / 15360 = 2.
    int64_t last_pts = -1; // of the video, in frames
    double video_end = 0;  // seconds: where the last picture shown ends
    std::vector<int16_t> samples; // 16-bit sound only
    int64_t sample_count = 0;
    int sample_rate = 0;
    bool ok = false;
};

struct FormatCloser
{
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser
{
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};

inline Decoded Decode(const std::string& path)
{
    Decoded d;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return d;
    std::unique_ptr<AVFormatContext, FormatCloser> fc(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return d;

    // Only the first eight streams get a decoder; packets of later streams are skipped while
    // reading.
    std::unique_ptr<AVCodecContext, CodecCloser> codecs[8];
    for (unsigned i = 0; i < raw->nb_streams && i < 8; ++i) {
        const AVCodecParameters* par = raw->streams[i]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        // One stream without a decoder fails the whole decode.
        if (!codec) return d;
        codecs[i].reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(codecs[i].get(), par);
        if (avcodec_open2(codecs[i].get(), codec, nullptr) < 0) return d;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            d.video_codec = codec->name;
            d.width = par->width;
            d.height = par->height;
            d.frame_rate = raw->streams[i]->avg_frame_rate;
        }
        else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            d.audio_codec = codec->name;
            d.sample_rate = par->sample_rate;
        }
    }

    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Pulls every frame the decoder of stream s has ready, until avcodec_receive_frame stops
    // returning 0 because it needs more input or has reached the end.
    auto drain = [&](unsigned s) {
        AVCodecContext* c = codecs[s].get();
        while (avcodec_receive_frame(c, frame) == 0) {
            if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
                ++d.frame_count;
                const AVRational tb = raw->streams[s]->time_base;
                // Dividing by the time base of one frame, 1 / frame_rate, turns the stream
                // timestamp into a frame index.
                const int64_t pts = av_rescale_q(frame->best_effort_timestamp, tb, av_inv_q(d.frame_rate));
                if (pts > d.last_pts) d.last_pts = pts;
                // the container's word for how long the picture is shown
                const double end = static_cast<double>(frame->best_effort_timestamp + frame->pkt_duration) * av_q2d(tb);
                if (end > d.video_end) d.video_end = end;
                if (frame->format == AV_PIX_FMT_0RGB32) {
                    std::vector<uint32_t> px(static_cast<size_t>(frame->width) * frame->height);
                    for (int y = 0; y < frame->height; ++y)
                        for (int x = 0; x < frame->width; ++x) {
                            uint32_t v;
                            // Rows start linesize bytes apart, which can be more than 4 × width;
                            // memcpy reads each 4-byte pixel without an aligned load.
                            std::memcpy(&v, frame->data[0] + y * frame->linesize[0] + 4 * x, 4);
                            px[static_cast<size_t>(y) * frame->width + x] = v & 0xFFFFFF;
                        }
                    d.frames.push_back(std::move(px));
                }
                if (frame->format == AV_PIX_FMT_YUV420P && d.yuv[0].empty())
                    for (int p = 0; p < 3; ++p) {
                        // Planes 1 and 2 are half size, by integer division.
                        const int w = p ? frame->width / 2 : frame->width, h = p ? frame->height / 2 : frame->height;
                        for (int y = 0; y < h; ++y)
                            d.yuv[p].insert(d.yuv[p].end(), frame->data[p] + y * frame->linesize[p],
                                            frame->data[p] + y * frame->linesize[p] + w);
                    }
            }
            else {
                // Every audio sample is counted whatever its format, but samples are only copied
                // for the S16 format, as nb_samples values from the first plane.
                d.sample_count += frame->nb_samples;
                if (frame->format == AV_SAMPLE_FMT_S16) {
                    const int16_t* s16 = reinterpret_cast<const int16_t*>(frame->data[0]);
                    d.samples.insert(d.samples.end(), s16, s16 + frame->nb_samples);
                }
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(raw, packet) >= 0) {
        const unsigned s = static_cast<unsigned>(packet->stream_index);
        if (s < 8 && codecs[s]) {
            avcodec_send_packet(codecs[s].get(), packet);
            drain(s);
        }
        av_packet_unref(packet);
    }
    // A null packet puts each decoder into draining, so frames it still holds come out in this
    // last drain; every stream below eight has a decoder here, since a failed one returned early.
    for (unsigned s = 0; s < raw->nb_streams && s < 8; ++s) {
        avcodec_send_packet(codecs[s].get(), nullptr);
        drain(s);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    // Set only after every stream has been read and drained.
    d.ok = true;
    return d;
}

#endif
