// The seven background tracks "music/<title>.mp3": dark electronic pieces, each in its own key,
// tempo and groove. A track is a style (a table row below: key, scale, chord cycle and 16-step
// patterns for bass, arpeggio, drums and a lead motif) played through an arrangement of 4-bar
// sections that add and remove layers. The layers are rendered note by note into buses, the pads
// and bass duck under the kick, the arpeggio bounces between the channels, a reverb glues it, and
// LAME encodes the stereo mix. The game plays a track once and then picks the next, so each piece
// has a beginning (a pad swell) and an ending (a fade) rather than a seamless loop point.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Art.h"
#include "Mp3.h"
#include "Output.h"
#include "Synth.h"

namespace assetgen {

namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Filter;
using synth::Voice;
using synth::Wave;

constexpr int kRate = synth::kSampleRate;
constexpr int kStepsPerBar = 16;
constexpr int kBarsPerSection = 4;
constexpr float kTailSeconds = 2.5f;     // reverb and pad release after the last bar
constexpr float kFadeOutSeconds = 4.f;
constexpr float kMasterPeak = 0.86f;      // headroom for the encoder's overshoot
constexpr float kPadDuck = 0.55f;   // how far the pads dip under each kick
constexpr float kBassDuck = 0.3f;
constexpr int kKbps = 112;
constexpr int kMaxTracksAtOnce = 4;  // a track in the making holds about 90 MB of sample buses
constexpr int kLameQuality = 7;

enum class Scale { Minor, Phrygian, Dorian, HarmonicMinor };

/// One track's musical material. Pattern strings have one character per 16th step:
///  bass   '0'..'9' scale degrees above the chord root, '-' holds the previous note, '.' rests
///  arp    '0'..'3' chord tones (root, third, fifth, seventh), '4'..'7' the same an octave up
///  kick, snare  'x' hit, 'X' accented hit
///  hat    'x' closed, 'o' open
///  lead   32 steps (two bars): '0'..'9' scale degrees above the tonic, '-' hold, '.' rest
/// The arrangement is a string of 4-bar sections, each a letter of `layersOf`.
struct Style {
    const char* title;
    int tonic;  // MIDI note of the key's tonic in the bass register
    Scale scale;
    float bpm;
    int chords[4];  // chord roots as scale degrees, one per bar
    const char* bass;
    const char* arp;
    const char* kick;
    const char* snare;
    const char* hat;
    const char* lead;
    const char* arrangement;
    Wave bassWave;
    Wave arpWave;
    Wave leadWave;
    float bassCutoff;
    float arpCutoff;
    float swing;  // delay of every second 16th, as a fraction of a step
    float kickDecay;  // seconds: long and deep for the slow tracks, short and punchy for the fast
    float snareHz;    // centre of the snare's noise band: lower is darker
};

const Style kStyles[] = {
    {"Phishing", 38, Scale::Minor, 118.f, {0, 5, 2, 6},
     "0-.0-.o.0-.0-.4.", "0.1.2.1.4.2.1.2.", "x...x...x...x...", "....x.......x...", "..x...x...x...xo",
     "4---3-2-0---....4---3-2-1---....", "IABCDBCO",
     Wave::Saw, Wave::Square, Wave::Pulse25, 420.f, 2400.f, 0.f, 0.38f, 1900.f},
    {"Logic bomb", 40, Scale::Phrygian, 128.f, {0, 1, 0, 6},
     "0000o0000o00o0o0", "0213021302130213", "x...x...x...x...", "....X.......X..x", "xxxxxxxxxxxxxxxx",
     "0-1-0-..4-...-3-1-0-..1---......", "IABBCDCO",
     Wave::Saw, Wave::Pulse25, Wave::Square, 520.f, 3000.f, 0.f, 0.3f, 2500.f},
    {"Black hat", 36, Scale::Minor, 96.f, {0, 3, 5, 4},
     "0-------4---o---", "0...2...4...2...", "x.....x...x.....", "........X.......", "x.x.x.x.x.x.x.xo",
     "7-------6---5---4-------3-2-----", "IABDCO",
     Wave::Square, Wave::Triangle, Wave::Saw, 300.f, 1800.f, 0.f, 0.55f, 1300.f},
    {"Cyber revolution", 45, Scale::Minor, 136.f, {0, 5, 6, 4},
     "0o0o0o0o0o0o0o0o", "0124012401240124", "x...x...x...x...", "....X.......X...", "..o...o...o...o.",
     "4-4-5-4-2---0---4-4-5-7-6---5---", "IABCDBCCO",
     Wave::Saw, Wave::Saw, Wave::Pulse25, 650.f, 3500.f, 0.f, 0.28f, 2700.f},
    {"Anonymous", 42, Scale::Dorian, 104.f, {0, 3, 0, 6},
     "0..0..4...o..3..", "0.2.1.3.2.4.3.5.", "x..x..x...x.....", "....x.......x...", "x.xxx.xxx.xxx.xx",
     "2-3-4---2-----..5-4-3---2-1-0---", "IABCDCO",
     Wave::Pulse25, Wave::Square, Wave::Triangle, 380.f, 2200.f, 0.08f, 0.4f, 1700.f},
    {"Dark web", 35, Scale::HarmonicMinor, 88.f, {0, 5, 3, 4},
     "0-------0---4-o-", "0..1..2..3..2..1", "x.......x.......", "........x.......", ".x.x.x.x.x.x.x.x",
     "0-------6---5---4-----3-----2---", "IEBDCO",
     Wave::Saw, Wave::Triangle, Wave::Saw, 260.f, 1500.f, 0.f, 0.6f, 1100.f},
    {"Social engineering", 43, Scale::Minor, 112.f, {0, 2, 6, 5},
     "0.0o.0.40.0o.3.4", "0.2.4.2.1.3.5.3.", "x...x...x..x.x..", "....x.......x...", "xoxxxoxxxoxxxoxx",
     "0-2-4-..5-4-2-..0-2-4-..7-6-4-..", "IABCDCO",
     Wave::Saw, Wave::Pulse25, Wave::Square, 480.f, 2600.f, 0.12f, 0.35f, 2100.f},
};

/// The bass's last beat in each section (same notation as a style's bass line; steps 12..15).
const char* kBassTurnaround = "............024o";
constexpr int kTurnaroundStep = 12;

/// The layers a section letter switches on.
struct Layers {
    bool pad = false, bass = false, kick = false, snare = false, hat = false, arp = false, lead = false;
};

Layers layersOf(char section) {
    Layers l;
    l.pad = true;
    switch (section) {
        case 'I':  // intro: the pad swells in under quiet hats
            l.hat = true;
            break;
        case 'A':  // the groove enters
            l.bass = l.kick = l.hat = true;
            break;
        case 'B':  // full rhythm and the arpeggio
            l.bass = l.kick = l.hat = l.snare = l.arp = true;
            break;
        case 'C':  // everything, with the lead motif
            l.bass = l.kick = l.hat = l.snare = l.arp = l.lead = true;
            break;
        case 'D':  // breakdown: drums out, the melody carries on
            l.arp = l.lead = true;
            break;
        case 'E':  // bass and arpeggio without drums
            l.bass = l.arp = true;
            break;
        case 'O':  // outro: the groove thins out under the fade
            l.bass = l.hat = l.arp = true;
            break;
        default:
            break;
    }
    return l;
}

int scaleSemitones(Scale scale, int degree) {
    static const int kIntervals[4][7] = {
        {0, 2, 3, 5, 7, 8, 10},  // natural minor
        {0, 1, 3, 5, 7, 8, 10},  // phrygian
        {0, 2, 3, 5, 7, 9, 10},  // dorian
        {0, 2, 3, 5, 7, 8, 11},  // harmonic minor
    };
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int index = degree - octave * 7;
    return octave * 12 + kIntervals[static_cast<int>(scale)][index];
}

/// Gain that makes the waveforms about equally loud: a triangle carries far less energy than a saw.
float loudnessOf(Wave wave) {
    switch (wave) {
        case Wave::Sine:
        case Wave::Triangle:
            return 1.6f;
        case Wave::Pulse25:
            return 1.1f;
        case Wave::Square:
            return 0.85f;
        case Wave::Saw:
        case Wave::Noise:
            return 1.f;
    }
    return 1.f;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char stepOf(const char* pattern, int step) { return pattern[step % static_cast<int>(std::strlen(pattern))]; }

/// Number of steps a note starting at `step` lasts: itself plus the '-' that follow.
int heldSteps(const char* pattern, int step, int limit) {
    int n = 1;
    while (n < limit && stepOf(pattern, step + n) == '-') ++n;
    return n;
}

/// Stereo buses of one track, all the same length.
struct Mix {
    Buffer drums, bass, padL, padR, arp, lead, reverbSend;
    size_t length = 0;
    void sizeAll(size_t n) {
        length = n;
        for (Buffer* b : {&drums, &bass, &padL, &padR, &arp, &lead, &reverbSend}) b->assign(n, 0.f);
    }
};

/// Notes repeat: the pad plays the same chord every four bars, the bass the same notes every bar.
/// Each distinct note is rendered once and copied to every place it sounds. Pitched voices carry no
/// noise, so a copy holds exactly the samples that rendering the note again would give.
class NoteCache {
public:
    const Buffer& note(const Voice& v) {
        std::string key;
        auto put = [&key](float x) { key.append(reinterpret_cast<const char*>(&x), sizeof x); };
        for (float x : {static_cast<float>(v.wave), v.hold, v.hz, v.hzTo, v.gain, v.env.attack, v.env.decay,
                        v.env.sustain, v.env.release, v.vibratoHz, v.vibratoSemitones, static_cast<float>(v.filter),
                        v.cutoff, v.cutoffTo, v.q})
            put(x);
        auto found = notes_.find(key);
        if (found != notes_.end()) return found->second;
        Voice atZero = v;
        atZero.start = 0.f;
        Buffer& rendered = notes_[key];
        synth::renderVoice(rendered, atZero, kRate, 0);
        return rendered;
    }
    /// Adds the voice into `bus` at its start time.
    void play(Buffer& bus, const Voice& v) { synth::mixInto(bus, note(v), synth::frames(v.start, kRate)); }

private:
    std::map<std::string, Buffer> notes_;
};

class TrackRenderer {
public:
    explicit TrackRenderer(const Style& style) : style_(style), rng_(Rng::seedFrom(style.title)) {
        stepSeconds_ = 60.f / style.bpm / 4.f;
        bars_ = static_cast<int>(std::strlen(style.arrangement)) * kBarsPerSection;
        mix_.sizeAll(static_cast<size_t>(synth::frames(bars_ * kStepsPerBar * stepSeconds_ + kTailSeconds, kRate)));
    }

    /// Renders the whole track and returns its left and right channels.
    void render(Buffer& left, Buffer& right) {
        prepareDrums();
        for (int bar = 0; bar < bars_; ++bar) renderBar(bar);
        mixDown(left, right);
    }

private:
    /// Start time of a 16th step, with swing on the off-beats.
    float stepTime(int globalStep) const {
        const float swing = (globalStep % 2 == 1) ? style_.swing * stepSeconds_ : 0.f;
        return globalStep * stepSeconds_ + swing;
    }

    float chordTone(int bar, int tone, int octaveAbove) const {
        const int degree = style_.chords[bar % 4] + 2 * (tone % 4);
        return static_cast<float>(style_.tonic + 12 * (octaveAbove + tone / 4) + scaleSemitones(style_.scale, degree));
    }

    char sectionOf(int bar) const { return style_.arrangement[bar / kBarsPerSection]; }
    bool lastBarOfSection(int bar) const { return bar % kBarsPerSection == kBarsPerSection - 1; }

    void prepareDrums() {
        Voice body{};
        body.wave = Wave::Sine;
        body.hold = 0.f;
        body.hz = 150.f;
        body.hzTo = style_.kickDecay > 0.45f ? 38.f : 46.f;
        body.gain = 1.f;
        body.env = {0.001f, style_.kickDecay, 0.f, 0.02f};
        synth::renderVoice(kick_, body, kRate, 1);
        Voice thump = noiseHit(0.004f, 0.5f, Filter::Mode::LowPass, 1800.f);
        synth::renderVoice(kick_, thump, kRate, 2);

        synth::renderVoice(snare_, noiseHit(0.16f, 0.7f, Filter::Mode::BandPass, style_.snareHz, 0.9f), kRate, 3);
        Voice snareTone{};
        snareTone.wave = Wave::Triangle;
        snareTone.hold = 0.f;
        snareTone.hz = style_.snareHz / 10.f;  // the shell's body follows the band
        snareTone.hzTo = style_.snareHz / 12.f;
        snareTone.gain = 0.5f;
        snareTone.env = {0.001f, 0.09f, 0.f, 0.01f};
        synth::renderVoice(snare_, snareTone, kRate, 4);

        synth::renderVoice(hatClosed_, noiseHit(0.035f, 0.6f, Filter::Mode::HighPass, 7500.f), kRate, 5);
        synth::renderVoice(hatOpen_, noiseHit(0.22f, 0.45f, Filter::Mode::HighPass, 7000.f), kRate, 6);
    }

    static Voice noiseHit(float decay, float gain, Filter::Mode mode, float cutoff, float q = 0.7f) {
        Voice v{};
        v.wave = Wave::Noise;
        v.hold = 0.f;
        v.gain = gain;
        v.env = {0.0005f, decay, 0.f, 0.01f};
        v.filter = mode;
        v.cutoff = cutoff;
        v.q = q;
        return v;
    }

    void renderBar(int bar) {
        const Layers layers = layersOf(sectionOf(bar));
        const bool nextHasDrums = bar + 1 < bars_ && layersOf(sectionOf(bar + 1)).kick;
        const bool fill = lastBarOfSection(bar) && nextHasDrums && layers.kick;
        if (layers.pad) renderPad(bar, sectionOf(bar) == 'I');
        for (int s = 0; s < kStepsPerBar; ++s) {
            const int step = bar * kStepsPerBar + s;
            if (layers.kick) renderDrumHit(kick_, style_.kick, step, 0.9f, true);
            if (fill && s >= 12) {
                hit(snare_, stepTime(step), 0.25f + 0.08f * (s - 12), 0.2f);
            } else if (layers.snare) {
                renderDrumHit(snare_, style_.snare, step, 0.5f, false);
            }
            if (layers.hat) renderHat(step, sectionOf(bar) == 'I' ? 0.5f : 1.f);
            if (layers.bass) renderBass(bar, s);
            if (layers.arp) renderArp(bar, s);
            if (layers.lead) renderLead(bar, s);
        }
    }

    void hit(const Buffer& sample, float time, float gain, float reverb) {
        const int at = synth::frames(time, kRate);
        synth::mixInto(mix_.drums, sample, at, gain);
        if (reverb > 0.f) synth::mixInto(mix_.reverbSend, sample, at, gain * reverb);
    }

    void renderDrumHit(const Buffer& sample, const char* pattern, int step, float gain, bool isKick) {
        const char c = stepOf(pattern, step);
        if (c != 'x' && c != 'X') return;
        const float velocity = c == 'X' ? 1.f : 0.85f;
        hit(sample, stepTime(step), gain * velocity, isKick ? 0.f : 0.2f);
        if (isKick) kickTimes_.push_back(stepTime(step));
    }

    void renderHat(int step, float level) {
        const char c = stepOf(style_.hat, step);
        if (c != 'x' && c != 'o') return;
        // Slightly uneven hats so that a bar of 16ths does not sound like a machine gun.
        const float velocity = (step % 4 == 2 ? 1.f : 0.7f) * rng_.range(0.85f, 1.f);
        hit(c == 'o' ? hatOpen_ : hatClosed_, stepTime(step), 0.22f * level * velocity, 0.f);
    }

    void renderPad(int bar, bool swellIn) {
        const float start = stepTime(bar * kStepsPerBar);
        const float hold = kStepsPerBar * stepSeconds_;
        const Envelope env{swellIn && bar == 0 ? hold * 0.9f : 0.25f, 0.f, 1.f, 0.8f};
        const float openFrom = bar % 2 == 0 ? 500.f : 1400.f;  // the filter breathes across bar pairs
        const float openTo = bar % 2 == 0 ? 1400.f : 500.f;
        for (int tone = 0; tone < 3; ++tone) {
            const float hz = synth::noteHz(chordTone(bar, tone, 2));
            for (int side = 0; side < 2; ++side) {
                Voice v{};
                v.wave = Wave::Saw;
                v.start = start;
                v.hold = hold;
                v.hz = hz * (side == 0 ? 0.997f : 1.003f);  // detuned left and right: a wide chorus
                v.gain = 0.16f;
                v.env = env;
                v.filter = Filter::Mode::LowPass;
                v.cutoff = openFrom;
                v.cutoffTo = openTo;
                v.q = 0.9f;
                notes_.play(side == 0 ? mix_.padL : mix_.padR, v);
            }
        }
    }

    void renderBass(int bar, int s) {
        // The last beat of every section climbs into the next one.
        const bool turnaround = lastBarOfSection(bar);
        const bool inTurnaround = turnaround && s >= kTurnaroundStep;
        const char* pattern = inTurnaround ? kBassTurnaround : style_.bass;
        const char c = stepOf(pattern, s);
        if (!isDigit(c) && c != 'o') return;
        const int degree = style_.chords[bar % 4] + (c == 'o' ? 7 : c - '0');
        const float note = static_cast<float>(style_.tonic + scaleSemitones(style_.scale, degree));
        const int end = turnaround && !inTurnaround ? kTurnaroundStep : kStepsPerBar;
        const int steps = heldSteps(pattern, s, end - s);
        Voice v{};
        v.wave = style_.bassWave;
        v.start = stepTime(bar * kStepsPerBar + s);
        v.hold = steps * stepSeconds_ * 0.9f;
        v.hz = synth::noteHz(note);
        v.gain = 0.34f * loudnessOf(style_.bassWave);
        v.env = {0.004f, 0.12f, 0.7f, 0.05f};
        v.filter = Filter::Mode::LowPass;
        v.cutoff = style_.bassCutoff * 3.f;  // a plucked filter: bright attack, closing down
        v.cutoffTo = style_.bassCutoff;
        v.q = 1.6f;
        notes_.play(mix_.bass, v);
        Voice sub = v;  // a sine an octave down for weight
        sub.wave = Wave::Sine;
        sub.hz = v.hz * 0.5f;
        sub.gain = 0.28f;
        sub.cutoff = 0.f;
        notes_.play(mix_.bass, sub);
    }

    void renderArp(int bar, int s) {
        const char c = stepOf(style_.arp, s);
        if (c < '0' || c > '7') return;
        // In the full sections every second bar lifts the lower chord tones an octave.
        const int tone = c - '0';
        const bool lift = sectionOf(bar) == 'C' && bar % 2 == 1 && tone < 4;
        Voice v{};
        v.wave = style_.arpWave;
        v.start = stepTime(bar * kStepsPerBar + s);
        v.hold = 0.f;
        v.hz = synth::noteHz(chordTone(bar, lift ? tone + 4 : tone, 3));
        v.gain = (s % 4 == 0 ? 0.2f : 0.17f) * loudnessOf(style_.arpWave);  // accents on the beats
        v.env = {0.002f, stepSeconds_ * 1.6f, 0.f, 0.03f};
        v.filter = Filter::Mode::LowPass;
        v.cutoff = style_.arpCutoff;
        v.cutoffTo = style_.arpCutoff * 0.4f;
        v.q = 2.f;
        notes_.play(mix_.arp, v);
    }

    void renderLead(int bar, int s) {
        const int step = (bar % 2) * kStepsPerBar + s;  // the motif spans two bars
        const char c = stepOf(style_.lead, step);
        if (!isDigit(c)) return;
        const int steps = heldSteps(style_.lead, step, 2 * kStepsPerBar - step);
        Voice v{};
        v.wave = style_.leadWave;
        v.start = stepTime(bar * kStepsPerBar + s);
        v.hold = steps * stepSeconds_ * 0.95f;
        v.hz = synth::noteHz(static_cast<float>(style_.tonic + 24 + scaleSemitones(style_.scale, c - '0')));
        v.gain = 0.16f * loudnessOf(style_.leadWave);
        v.env = {0.02f, 0.2f, 0.75f, 0.15f};
        v.vibratoHz = 5.5f;
        v.vibratoSemitones = 0.15f;
        v.filter = Filter::Mode::LowPass;
        v.cutoff = 2400.f;
        v.q = 1.2f;
        notes_.play(mix_.lead, v);
    }

    /// How deep the ducked buses dip (0 none .. 1 full) as the mix goes forward sample by sample:
    /// fully at each kick, recovering over three steps. The latest kick always dips deepest, so
    /// following the kicks in order is enough.
    class KickDip {
    public:
        KickDip(const std::vector<float>& kickTimes, float recoverSeconds)
            : recover_(synth::frames(recoverSeconds, kRate)) {
            for (float t : kickTimes) kicks_.push_back(synth::frames(t, kRate));
        }
        float at(size_t frame) {
            while (next_ < kicks_.size() && static_cast<size_t>(kicks_[next_]) <= frame) last_ = kicks_[next_++];
            if (last_ < 0 || frame >= static_cast<size_t>(last_ + recover_)) return 0.f;
            const float u = 1.f - static_cast<float>(frame - last_) / recover_;
            return u * u;
        }

    private:
        std::vector<int> kicks_;
        int recover_;
        size_t next_ = 0;
        int last_ = -1;
    };

    void mixDown(Buffer& left, Buffer& right) {
        const size_t n = mix_.length;
        for (Buffer* b : {&mix_.drums, &mix_.bass, &mix_.padL, &mix_.padR, &mix_.arp, &mix_.lead, &mix_.reverbSend})
            b->resize(n, 0.f);  // notes near the end may have grown a bus past the tail
        KickDip dip(kickTimes_, 3.f * stepSeconds_);
        // The arpeggio's ping-pong echo: dotted-eighth taps alternating right and left.
        const int tap = synth::frames(3.f * stepSeconds_, kRate);
        synth::Reverb reverbL(kRate, 0.84f, 0.35f, 0), reverbR(kRate, 0.84f, 0.35f, 23);
        // The pad buses become the output channels: each sample is read before it is overwritten.
        Buffer& outL = mix_.padL;
        Buffer& outR = mix_.padR;
        for (size_t i = 0; i < n; ++i) {
            float echoL = 0.f, echoR = 0.f, gain = 0.45f;
            for (int k = 1; k <= 4; ++k, gain *= 0.5f) {
                if (i < static_cast<size_t>(tap * k)) break;
                const float delayed = mix_.arp[i - tap * k] + 0.6f * mix_.lead[i - tap * k];
                (k % 2 == 1 ? echoR : echoL) += delayed * gain;
            }
            const float duck = dip.at(i);
            const float padGain = 1.f - kPadDuck * duck;
            const float padL = (0.75f * mix_.padL[i] + 0.25f * mix_.padR[i]) * padGain;
            const float padR = (0.75f * mix_.padR[i] + 0.25f * mix_.padL[i]) * padGain;
            const float centre = mix_.drums[i] + mix_.bass[i] * (1.f - kBassDuck * duck) + mix_.lead[i];
            const float send = mix_.reverbSend[i] + 0.35f * (padL + padR) + 0.4f * mix_.arp[i] + 0.4f * mix_.lead[i] +
                               0.3f * (echoL + echoR);
            outL[i] = centre + padL + 0.8f * mix_.arp[i] + echoL + 0.5f * reverbL.process(send);
            outR[i] = centre + padR + 0.8f * mix_.arp[i] + echoR + 0.5f * reverbR.process(send);
        }
        left = std::move(outL);
        right = std::move(outR);
        master(left, right);
    }

    /// Gentle saturation and a common gain for both channels, then the ends faded.
    static void master(Buffer& left, Buffer& right) {
        synth::removeDc(left, kRate);
        synth::removeDc(right, kRate);
        const float p = std::max(synth::peak(left), synth::peak(right));
        if (p <= 0.f) return;
        constexpr float kDrive = 1.3f;
        const float norm = kMasterPeak / synth::softClip(kDrive);
        for (Buffer* b : {&left, &right}) {
            for (float& s : *b) s = synth::softClip(kDrive * s / p) * norm;
            synth::fadeEdges(*b, kRate, 0.01f, kFadeOutSeconds);
        }
    }

    const Style& style_;
    Rng rng_;
    float stepSeconds_ = 0.f;
    int bars_ = 0;
    Mix mix_;
    NoteCache notes_;
    Buffer kick_, snare_, hatClosed_, hatOpen_;
    std::vector<float> kickTimes_;
};

}  // namespace

void generateMusic(Output& out) {
    constexpr int kTracks = static_cast<int>(sizeof(kStyles) / sizeof(kStyles[0]));
    std::vector<std::vector<uint8_t>> files(kTracks);
    std::vector<std::string> errors(kTracks);
    synth::forEachParallel(kTracks, [&](int i) {
        const std::string path = std::string(art::kMusicFolder) + "/" + kStyles[i].title + ".mp3";
        if (out.providedBySource(path)) return;
        Buffer left, right;
        TrackRenderer(kStyles[i]).render(left, right);
        Mp3Settings settings;
        settings.sampleRate = kRate;
        settings.kbps = kKbps;
        settings.quality = kLameQuality;
        files[i] = encodeMp3(left, right, settings, errors[i]);
    }, kMaxTracksAtOnce);
    for (int i = 0; i < kTracks; ++i) {
        const std::string path = std::string(art::kMusicFolder) + "/" + kStyles[i].title + ".mp3";
        if (!errors[i].empty()) {
            out.fail("cannot encode " + path + ": " + errors[i]);
            continue;
        }
        out.write(path, files[i]);
    }
}

}  // namespace assetgen
