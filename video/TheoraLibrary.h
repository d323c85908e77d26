// The Theora decoder library, opened when the first video player is made rather than when
// the game starts: most runs never play a video, and on Debian libtheoradec brings cairo,
// pixman, fontconfig and freetype with it, all of which the dynamic loader would otherwise
// map and relocate before the game's first picture.
#pragma once

#include <theora/theoradec.h>

struct TTheoraLibrary {
    decltype(&th_info_init) info_init;
    decltype(&th_info_clear) info_clear;
    decltype(&th_comment_init) comment_init;
    decltype(&th_comment_clear) comment_clear;
    decltype(&th_decode_headerin) decode_headerin;
    decltype(&th_decode_alloc) decode_alloc;
    decltype(&th_setup_free) setup_free;
    decltype(&th_decode_ctl) decode_ctl;
    decltype(&th_decode_packetin) decode_packetin;
    decltype(&th_decode_ycbcr_out) decode_ycbcr_out;
    decltype(&th_decode_free) decode_free;
    decltype(&th_granule_frame) granule_frame;
};

// The library's functions, the library opened at the first call; null when it cannot be
// opened or lacks one of them (logged once): no video plays then.
const TTheoraLibrary* Theora();
