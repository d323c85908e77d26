// The sounds of the demo asset set: short synthesised clicks, chimes and swooshes with
// smooth envelopes for every sound id the game names, and one gentle music loop that
// wraps without a click. Everything is computed from fixed seeds.
#include "AssetGen.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "OggWriter.h"

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;

using Buffer = std::vector<float>;

Buffer Silence(float seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0f); }

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A small fixed-seed generator of noise in -1..1.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFFFF) / 8388608.0f - 1.0f;
    }
};

// Raised-cosine attack, exponential decay, and a cosine fade to exactly 0 over the last
// 10 ms (or less for very short sounds), so no sound starts or ends with a step. Stepped
// one sample at a time: the generator renders a lot of samples.
class Envelope {
public:
    Envelope(float attack, float decay, float length)
        : mAttack(attack * kRate), mTail(std::fmin(0.01f, length * 0.25f) * kRate), mLength(length * kRate),
          mStep(decay > 0.0f ? std::exp(-1.0 / (static_cast<double>(decay) * kRate)) : 1.0) {}
    float Next() {
        float i = static_cast<float>(mIndex++);
        if (i >= mLength) return 0.0f;
        float a = 1.0f;
        if (i < mAttack)
            a = 0.5f - 0.5f * std::cos(3.1415927f * i / mAttack);
        else
            mDecay *= mStep;
        float left = mLength - i;
        float r = left < mTail ? 0.5f - 0.5f * std::cos(3.1415927f * left / mTail) : 1.0f;
        return a * static_cast<float>(mDecay) * r;
    }

private:
    float mAttack, mTail, mLength;
    double mStep;
    double mDecay = 1.0;
    size_t mIndex = 0;
};

struct Partial {
    float ratio;
    float gain;
};

using Timbre = std::vector<Partial>;
const Timbre kSine = {{1.0f, 1.0f}};
const Timbre kBell = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.01f, 0.15f}, {4.2f, 0.07f}};
const Timbre kWood = {{1.0f, 1.0f}, {1.58f, 0.45f}, {2.71f, 0.2f}};
const Timbre kSoftSquare = {{1.0f, 1.0f}, {3.0f, 0.2f}, {5.0f, 0.08f}};

struct Tone {
    float start = 0.0f;     // seconds
    float freq = 440.0f;    // at the start
    float glideTo = 0.0f;   // frequency at the end; 0 keeps the pitch
    float amp = 0.5f;
    float attack = 0.005f;
    float decay = 0.3f;     // time constant
    float length = 0.5f;
    const Timbre* partials = &kBell;
};

// Adds a tone to the buffer; with wrap the time runs round the buffer (music loops).
// Steady partials turn as rotating phasors, gliding ones through sin.
void AddTone(Buffer& b, const Tone& tone, bool wrap = false) {
    const size_t n = static_cast<size_t>(tone.length * kRate);
    const size_t start = static_cast<size_t>(tone.start * kRate);
    struct Osc {
        double s = 0.0, c = 1.0;  // sine and cosine of the phase, starting at 0
        double stepCos = 1.0, stepSin = 0.0;
        double phase = 0.0;
        float gain;
        float ratio;
    };
    std::vector<Osc> oscs;
    for (const Partial& partial : *tone.partials) {
        double w = 2.0 * 3.14159265358979 * tone.freq * partial.ratio / kRate;
        Osc o;
        o.stepCos = std::cos(w);
        o.stepSin = std::sin(w);
        o.gain = tone.freq * partial.ratio < kRate * 0.45f ? partial.gain : 0.0f;
        o.ratio = partial.ratio;
        oscs.push_back(o);
    }
    const bool glide = tone.glideTo > 0.0f;
    Envelope env(tone.attack, tone.decay, tone.length);
    for (size_t i = 0; i < n; ++i) {
        size_t at = start + i;
        if (at >= b.size()) {
            if (!wrap) break;
            at %= b.size();
        }
        float v = 0.0f;
        if (glide) {
            float f = tone.freq * std::pow(tone.glideTo / tone.freq, static_cast<float>(i) / static_cast<float>(n));
            for (Osc& o : oscs) {
                v += o.gain * static_cast<float>(std::sin(o.phase));
                o.phase += kTwoPi * f * o.ratio / kRate;
            }
        } else {
            for (Osc& o : oscs) {
                v += o.gain * static_cast<float>(o.s);
                double s = o.s * o.stepCos + o.c * o.stepSin;
                o.c = o.c * o.stepCos - o.s * o.stepSin;
                o.s = s;
            }
        }
        b[at] += tone.amp * env.Next() * v;
    }
}

// Band-passed noise whose centre sweeps from lowHz to highHz and back to endHz: the
// swooshes and rattles.
void AddSwoosh(Buffer& b, float start, float length, float amp, float lowHz, float highHz, float endHz, uint32_t seed) {
    Noise noise{seed};
    float low = 0.0f, band = 0.0f;
    const size_t n = static_cast<size_t>(length * kRate);
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < n && first + i < b.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        float centre = t < 0.5f ? lowHz + (highHz - lowHz) * (t * 2.0f) : highHz + (endHz - highHz) * (t * 2.0f - 1.0f);
        float f = 2.0f * std::sin(3.1415927f * centre / kRate);
        float in = noise.Next();
        float high = in - low - 0.7f * band;
        band += f * high;
        low += f * band;
        float env = std::sin(3.1415927f * t);  // rises and falls smoothly
        b[first + i] += amp * env * env * band;
    }
}

void Normalize(Buffer& b, float peak) {
    float top = 0.0f;
    for (float v : b) top = std::fmax(top, std::fabs(v));
    if (top <= 0.0f) return;
    for (float& v : b) v *= peak / top;
}

void SaveOgg(const std::string& path, const std::vector<float>& samples, int channels) {
    std::string bytes = testsupport::EncodeOggVorbis(samples, channels, kRate, 0.4f);
    if (bytes.empty())
        assetgen::Fail("cannot encode " + path);
    else
        assetgen::WriteText(path, bytes);
}

// A short sound: rendered, brought to a common peak, saved mono.
void SaveEffect(const std::string& dir, const char* id, Buffer b, float peak = 0.8f) {
    Normalize(b, peak);
    SaveOgg(dir + "/" + id + ".ogg", b, 1);
}

// Notes of a chime: (start, midi note) pairs with one voice.
Buffer Chime(float length, std::initializer_list<std::pair<float, float>> notes, float decay = 0.25f,
             const Timbre& partials = kBell, float noteLength = 0.0f) {
    Buffer b = Silence(length);
    for (auto [start, note] : notes) {
        Tone t;
        t.start = start;
        t.freq = Midi(note);
        t.decay = decay;
        t.length = noteLength > 0.0f ? noteLength : length - start;
        t.partials = &partials;
        AddTone(b, t);
    }
    return b;
}

void GenerateEffects(const std::string& dir) {
    // Widgets: a soft tick on hover, a click on press, a swoosh for flying windows.
    {
        Buffer b = Silence(0.06f);
        AddTone(b, {0.0f, 2200.0f, 1800.0f, 0.5f, 0.002f, 0.012f, 0.06f, &kSine});
        SaveEffect(dir, "btnmouseenter", b, 0.35f);
    }
    {
        Buffer b = Silence(0.09f);
        AddTone(b, {0.0f, 900.0f, 560.0f, 0.6f, 0.001f, 0.02f, 0.09f, &kWood});
        AddSwoosh(b, 0.0f, 0.012f, 0.4f, 3000.0f, 5000.0f, 3000.0f, 11);
        SaveEffect(dir, "btnmousedown", b, 0.6f);
    }
    {
        Buffer b = Silence(0.5f);
        AddSwoosh(b, 0.0f, 0.5f, 1.0f, 350.0f, 2400.0f, 700.0f, 21);
        SaveEffect(dir, "flywindow", b, 0.55f);
    }
    {
        Buffer b = Silence(0.3f);
        AddSwoosh(b, 0.0f, 0.28f, 1.0f, 600.0f, 1800.0f, 1200.0f, 23);
        SaveEffect(dir, "move", b, 0.45f);
    }
    {
        Buffer b = Silence(0.4f);
        AddSwoosh(b, 0.0f, 0.35f, 1.0f, 2200.0f, 1200.0f, 300.0f, 25);
        AddTone(b, {0.05f, Midi(72), Midi(67), 0.25f, 0.01f, 0.1f, 0.3f, &kSine});
        SaveEffect(dir, "undo", b, 0.5f);
    }
    {
        // Three quick rattles, the tiles being mixed.
        Buffer b = Silence(0.85f);
        for (int i = 0; i < 3; ++i)
            AddSwoosh(b, 0.05f + 0.24f * static_cast<float>(i), 0.3f, 1.0f, 500.0f + 300.0f * static_cast<float>(i),
                      2600.0f, 900.0f, 31u + static_cast<uint32_t>(i));
        SaveEffect(dir, "shuffle", b, 0.6f);
    }

    // The board: taps for tiles, chimes for pairs and bonuses.
    SaveEffect(dir, "selectcoll", Chime(0.12f, {{0.0f, 72}}, 0.03f, kWood), 0.6f);
    SaveEffect(dir, "collappear", Chime(0.15f, {{0.0f, 79}}, 0.035f, kWood), 0.4f);
    SaveEffect(dir, "removecoll", Chime(0.5f, {{0.0f, 84}, {0.06f, 91}}, 0.12f), 0.7f);
    SaveEffect(dir, "newpair", Chime(0.4f, {{0.0f, 79}, {0.1f, 86}}, 0.1f), 0.6f);
    SaveEffect(dir, "hint", Chime(0.7f, {{0.0f, 84}, {0.07f, 88}, {0.14f, 91}, {0.21f, 96}}, 0.12f), 0.6f);
    SaveEffect(dir, "tip", Chime(0.45f, {{0.0f, 81}, {0.08f, 88}}, 0.12f), 0.5f);
    SaveEffect(dir, "tipwindow", Chime(0.5f, {{0.0f, 88}, {0.09f, 83}}, 0.13f), 0.5f);
    SaveEffect(dir, "swap", Chime(0.45f, {{0.0f, 79}, {0.12f, 74}, {0.24f, 79}}, 0.08f), 0.6f);
    SaveEffect(dir, "change", Chime(0.5f, {{0.0f, 76}, {0.08f, 77}, {0.16f, 76}, {0.24f, 77}}, 0.07f), 0.55f);
    SaveEffect(dir, "swapbonus", Chime(0.7f, {{0.0f, 72}, {0.08f, 76}, {0.16f, 79}, {0.24f, 84}}, 0.15f), 0.7f);
    SaveEffect(dir, "changebonus", Chime(0.7f, {{0.0f, 74}, {0.08f, 78}, {0.16f, 81}, {0.24f, 86}}, 0.15f), 0.7f);
    SaveEffect(dir, "gotstar", Chime(0.6f, {{0.0f, 93}, {0.05f, 98}}, 0.15f), 0.6f);
    SaveEffect(dir, "ho_item_found", Chime(0.7f, {{0.0f, 84}, {0.1f, 88}, {0.2f, 91}}, 0.18f), 0.65f);
    SaveEffect(dir, "nomoremoves", Chime(1.0f, {{0.0f, 69}, {0.2f, 65}, {0.4f, 62}}, 0.25f, kSoftSquare), 0.5f);
    SaveEffect(dir, "timeup", Chime(1.1f, {{0.0f, 64}, {0.35f, 57}}, 0.3f, kSoftSquare), 0.55f);
    SaveEffect(dir, "loselevel", Chime(1.3f, {{0.0f, 69}, {0.22f, 65}, {0.44f, 62}, {0.66f, 57}}, 0.3f), 0.6f);
    SaveEffect(dir, "wrong", Chime(0.4f, {{0.0f, 52}, {0.12f, 51}}, 0.08f, kSoftSquare), 0.45f);
    SaveEffect(dir, "need_tool", Chime(0.35f, {{0.0f, 55}, {0.13f, 55}}, 0.04f, kWood), 0.5f);
    {
        Buffer b = Chime(0.8f, {{0.25f, 88}, {0.32f, 95}}, 0.15f);
        AddSwoosh(b, 0.0f, 0.4f, 0.6f, 500.0f, 2600.0f, 1500.0f, 41);
        SaveEffect(dir, "remover", b, 0.6f);
    }
    {
        Buffer b = Chime(0.7f, {{0.2f, 84}, {0.28f, 91}}, 0.15f);
        AddTone(b, {0.0f, 1500.0f, 0.0f, 0.4f, 0.001f, 0.01f, 0.04f, &kWood});
        AddTone(b, {0.1f, 1100.0f, 0.0f, 0.4f, 0.001f, 0.01f, 0.04f, &kWood});
        SaveEffect(dir, "timerbonus", b, 0.6f);
    }
    {
        // Tick and tock, one second: the clock object replays it while time runs out.
        Buffer b = Silence(1.0f);
        AddTone(b, {0.0f, 1600.0f, 0.0f, 0.5f, 0.001f, 0.008f, 0.05f, &kWood});
        AddTone(b, {0.5f, 1200.0f, 0.0f, 0.5f, 0.001f, 0.008f, 0.05f, &kWood});
        SaveEffect(dir, "clockticking", b, 0.45f);
    }

    // Fanfares: level end, rewards, the title.
    SaveEffect(dir, "levelcomplete",
               Chime(1.7f, {{0.0f, 72}, {0.12f, 76}, {0.24f, 79}, {0.36f, 84}, {0.6f, 88}, {0.6f, 79}}, 0.35f), 0.75f);
    SaveEffect(dir, "onwin", Chime(1.3f, {{0.0f, 74}, {0.12f, 78}, {0.24f, 81}, {0.36f, 86}}, 0.3f), 0.7f);
    {
        Buffer b = Chime(1.0f, {{0.0f, 79}, {0.1f, 84}, {0.2f, 88}, {0.3f, 91}}, 0.25f);
        AddSwoosh(b, 0.3f, 0.6f, 0.25f, 3000.0f, 6000.0f, 4000.0f, 51);
        SaveEffect(dir, "getreward", b, 0.65f);
    }
    SaveEffect(dir, "gamename",
               Chime(1.8f, {{0.0f, 60}, {0.0f, 67}, {0.15f, 72}, {0.3f, 76}, {0.45f, 79}, {0.6f, 84}}, 0.45f), 0.7f);
}

// A gentle loop in C major, 80 beats a minute, eight bars (24 s): soft pads, a bass note
// per bar and a bell melody. Every note is mixed round the loop, so the tails of the
// last bar sound at the start and the loop wraps without a seam.
void GenerateMusic(const std::string& dir) {
    const float beat = 60.0f / 80.0f;
    const float bar = 4.0f * beat;
    const int bars = 8;
    Buffer left = Silence(bar * static_cast<float>(bars));
    Buffer right = left;
    // I - vi - IV - V, twice.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {48, 45, 41, 43};
    for (int i = 0; i < bars; ++i) {
        const int* chord = chords[i % 4];
        float start = bar * static_cast<float>(i);
        for (int n = 0; n < 3; ++n) {
            Tone pad{start, Midi(static_cast<float>(chord[n])), 0.0f, 0.06f, 0.8f, 3.0f, bar + 1.0f, &kSine};
            AddTone(left, pad, true);
            pad.freq *= 1.003f;  // a slight detune between the sides for width
            AddTone(right, pad, true);
        }
        Tone bass{start, Midi(static_cast<float>(roots[i % 4])), 0.0f, 0.12f, 0.05f, 1.2f, bar, &kWood};
        AddTone(left, bass, true);
        AddTone(right, bass, true);
    }
    // The melody: pentatonic notes on a fixed-seed pattern, leaning left and right.
    const int scale[6] = {72, 74, 76, 79, 81, 84};
    Noise pick{1234};
    for (int step = 0; step < bars * 4; ++step) {
        if (step % 8 == 7) continue;  // a breath at the end of every second bar
        int note = scale[static_cast<int>((pick.Next() + 1.0f) * 2.999f)];
        float start = beat * static_cast<float>(step) + (step % 2 ? beat * 0.5f : 0.0f);
        Tone bell{start, Midi(static_cast<float>(note)), 0.0f, 0.1f, 0.01f, 0.6f, 2.5f, &kBell};
        // Rendered once, then laid into both sides with their share.
        Buffer voice = Silence(bell.length);
        bell.start = 0.0f;
        AddTone(voice, bell);
        float pan = step % 2 ? 0.35f : 0.65f;
        size_t first = static_cast<size_t>(start * kRate);
        for (size_t i = 0; i < voice.size(); ++i) {
            size_t at = (first + i) % left.size();
            left[at] += (1.0f - pan) * voice[i];
            right[at] += pan * voice[i];
        }
    }
    float top = 0.0f;
    for (size_t i = 0; i < left.size(); ++i) top = std::fmax(top, std::fmax(std::fabs(left[i]), std::fabs(right[i])));
    std::vector<float> stereo(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        stereo[2 * i] = left[i] * 0.6f / top;
        stereo[2 * i + 1] = right[i] * 0.6f / top;
    }
    SaveOgg(dir + "/calmloop.ogg", stereo, 2);
}

void GenerateSounds(const std::string& assets) {
    assetgen::MakeDirs(assets + "/sounds");
    assetgen::MakeDirs(assets + "/music");
    GenerateEffects(assets + "/sounds");
    GenerateMusic(assets + "/music");
}

assetgen::Registrar reg("sounds", &GenerateSounds);

}  // namespace
