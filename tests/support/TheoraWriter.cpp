/*
 * Turns a function of frame and pixel position into an Ogg Theora stream held in a string.
 * EncodeTheora sets up the encoder, sends the header packets out first, then fills three 4:2:0
 * planes for each frame and passes the encoder's packets through an Ogg stream, whose finished
 * pages AppendPage copies to the result. The other two builders only wrap a pixel function and
 * hand over to it. A size or rate that is not positive, or settings the encoder refuses, give an
 * empty string.
 */
#include "TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <vector>

namespace testsupport {

namespace {

// The page only points into buffers that belong to the stream state, so its bytes are copied
// before the next libogg call can reuse them.
void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Integer division drops the remainder: 33 gives 48 / 16 * 16 = 48, while 32 gives 47 / 16 * 16 =
// 32 and stays as it is.
int RoundUp16(int v) { return (v + 15) / 16 * 16; }

}  // namespace

std::string EncodeTheora(const TheoraClipParams& clip, const PixelSource& pixel) {
    if (clip.width <= 0 || clip.height <= 0 || clip.fpsNum <= 0 || clip.fpsDen <= 0) return std::string();
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 macroblocks, so the frame size must be a multiple of 16. The
    // picture size below tells the player which part to show.
    info.frame_width = static_cast<ogg_uint32_t>(RoundUp16(clip.width));
    info.frame_height = static_cast<ogg_uint32_t>(RoundUp16(clip.height));
    info.pic_width = static_cast<ogg_uint32_t>(clip.width);
    info.pic_height = static_cast<ogg_uint32_t>(clip.height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = static_cast<ogg_uint32_t>(clip.fpsNum);
    info.fps_denominator = static_cast<ogg_uint32_t>(clip.fpsDen);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    // A bitrate of zero makes the encoder work by the quality value.
    info.target_bitrate = 0;
    info.quality = clip.quality;
    th_enc_ctx* enc = th_encode_alloc(&info);
    if (!enc) {
        th_info_clear(&info);
        return std::string();
    }
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x7e0);  // fixed serial number: same input, same bytes

    std::string out;
    ogg_packet packet;
    ogg_page page;
    // The first header packet goes on a page of its own (the beginning-of-stream page).
    bool first = true;
    // A positive result means another header packet came out and zero means all are done. They
    // must be drained before the first frame goes in.
    while (th_encode_flushheader(enc, &comment, &packet) > 0) {
        ogg_stream_packetin(&os, &packet);
        if (first) {
            while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);
            first = false;
        }
    }
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    if (!clip.headersOnly) {
        const int fw = static_cast<int>(info.frame_width), fh = static_cast<int>(info.frame_height);
        // Chroma has half the width and half the height: a 32 x 32 frame needs 1024 luma bytes and
        // 256 for each chroma plane. Padding to 16 keeps these divisions exact.
        std::vector<uint8_t> ys(static_cast<size_t>(fw * fh)), cbs(static_cast<size_t>(fw * fh / 4)),
            crs(static_cast<size_t>(fw * fh / 4));
        th_ycbcr_buffer buffer;
        // Each plane is tightly packed, so its stride equals its width. The buffers are filled
        // anew for each frame.
        buffer[0] = {fw, fh, fw, ys.data()};
        buffer[1] = {fw / 2, fh / 2, fw / 2, cbs.data()};
        buffer[2] = {fw / 2, fh / 2, fw / 2, crs.data()};
        for (int f = 0; f < clip.frames; ++f) {
            for (int y = 0; y < fh; ++y) {
                for (int x = 0; x < fw; ++x) {
                    // The padding repeats the picture's edge.
                    YCbCr p = pixel(f, x < clip.width ? x : clip.width - 1, y < clip.height ? y : clip.height - 1);
                    ys[static_cast<size_t>(y * fw + x)] = p.y;
                    if (x % 2 == 0 && y % 2 == 0) {
                        // Evaluated from left to right: for y = 2 and fw = 32 this is 1 * 32 / 2 =
                        // 16, the start of the second chroma row.
                        cbs[static_cast<size_t>(y / 2 * fw / 2 + x / 2)] = p.cb;
                        crs[static_cast<size_t>(y / 2 * fw / 2 + x / 2)] = p.cr;
                    }
                }
            }
            const bool last = f == clip.frames - 1;
            if (last && clip.trailingDuplicates > 0) {
                int dups = clip.trailingDuplicates;
                // The count applies to the next frame submitted, so it has to be set before
                // th_encode_ycbcr_in.
                th_encode_ctl(enc, TH_ENCCTL_SET_DUP_COUNT, &dups, sizeof(dups));
            }
            if (th_encode_ycbcr_in(enc, buffer) != 0) break;
            int result;
            // One frame can yield several packets, as with duplicates, so the loop runs until none
            // is left. The last flag lets the final packet carry the end-of-stream mark.
            while ((result = th_encode_packetout(enc, last ? 1 : 0, &packet)) > 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) AppendPage(out, page);
            }
        }
        while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);
    }

    ogg_stream_clear(&os);
    th_comment_clear(&comment);
    th_encode_free(enc);
    th_info_clear(&info);
    return out;
}

std::string MakeFlatTheora(const TheoraClipParams& clip, YCbCr colour) {
    return EncodeTheora(clip, [colour](int, int, int) { return colour; });
}

std::string MakeAlphaTheora(const TheoraClipParams& clip, const PixelSource& colour,
                            const std::function<uint8_t(int frame, int x, int y)>& alphaLuma) {
    TheoraClipParams wide = clip;
    wide.width = clip.width * 2;
    const int half = clip.width;
    return EncodeTheora(wide, [&](int f, int x, int y) {
        // With a clip width of 32, columns 32 to 63 ask alphaLuma for 0 to 31.
        if (x < half) return colour(f, x, y);
        // Chroma 128 is neutral, which leaves pure grey.
        return YCbCr{alphaLuma(f, x - half, y), 128, 128};
    });
}

}  // namespace testsupport
