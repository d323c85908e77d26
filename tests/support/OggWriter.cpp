/*
 * Turns float samples into an Ogg Vorbis file held in a string. Samples pass through the Vorbis
 * analysis state into blocks, blocks into packets, and packets into Ogg pages whose bytes are
 * appended to the result. The three header packets go out first, then the audio in chunks, then an
 * empty write that makes the encoder release what it still holds. MakeOggTone builds its samples
 * and sends them down the same path.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cmath>

namespace testsupport {

static void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

std::string EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality) {
    if (channels < 1) return std::string();
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Fails for settings the encoder has no mode for; the info structure must be cleared even
    // then.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return std::string();
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);  // fixed serial number: same input, same bytes

    std::string out;
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Flushing forces the headers out although their page is not full, because Vorbis audio must
    // begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    // Samples that do not fill a whole frame are dropped: 5 stereo samples make 2 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t chunk = 1024;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass has n = 0, which marks the end of
        // the input. Empty input gets there at once.
        size_t n = frames - done < chunk ? frames - done : chunk;
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                // Hands out a page only when enough data has gathered or the stream ends, so
                // several packets may pass before one appears.
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0) {
            while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);
            // Ends the loop even if no page carried the end mark.
            eos = true;
        }
    }

    // The block and the analysis state go before the info structure, which the analysis state
    // refers to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::string MakeOggTone(float seconds, float frequency, int channels, int rate, float amplitude) {
    const size_t frames = static_cast<size_t>(seconds * static_cast<float>(rate));
    const float fade = 0.01f * static_cast<float>(rate);
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        // Gain rises from 0 over 10 ms and falls likewise at the end: at 44100 Hz the fade is 441
        // frames, so frame 220 has about half the amplitude. Tones shorter than two fades never
        // reach full amplitude.
        float edge = std::fmin(1.0f, std::fmin(static_cast<float>(i), static_cast<float>(frames - i)) / fade);
        float v = amplitude * edge * std::sin(6.2831853f * frequency * static_cast<float>(i) / static_cast<float>(rate));
        for (int c = 0; c < channels; ++c) samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return EncodeOggVorbis(samples, channels, rate);
}

}  // namespace testsupport
