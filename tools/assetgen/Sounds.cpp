// The 40 sound effects "sounds/sound*.wav": short synthesised cues in the same cold electronic
// palette as the music. Each recipe places a few voices (an oscillator or filtered noise gliding
// under an envelope) and may add an effect (echo, bit crushing). Every sound is then freed of DC,
// normalised to its own peak (quiet ticks, loud alarms, none clipping) and faded at both ends so
// that starting or stopping it never clicks.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Art.h"
#include "Output.h"
#include "Synth.h"
#include "Wav.h"

namespace assetgen {

namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Filter;
using synth::Voice;
using synth::Wave;

// Rendering, effects, trimming and the encoder all take this one rate; a mismatch would shift
// pitch and length.
constexpr int kRate = synth::kSampleRate;
// Shorter sounds are padded with silence up to this length. It also leaves room for both fades,
// which take 0.014 s together.
constexpr float kMinSeconds = 0.05f;
// Anything longer is cut here, and the closing fade then hides the cut.
constexpr float kMaxSeconds = 1.5f;
constexpr float kFadeIn = 0.002f;
constexpr float kFadeOut = 0.012f;
constexpr float kSilence = 0.0005f;  // below this the tail counts as silent and is cut

// Peaks by kind of cue, so that a keystroke does not shout as loud as an alarm.
constexpr float kQuiet = 0.55f;
constexpr float kNormal = 0.72f;
constexpr float kLoud = 0.85f;

// A struck sound: an almost instant attack, then a decay to nothing, so decay sets its audible
// length.
Envelope pluck(float decay) { return {0.002f, decay, 0.f, 0.01f}; }
// Holds full level for the whole hold time, with ramps just long enough to soften the switching.
Envelope gate(float attack = 0.004f, float release = 0.03f) { return {attack, 0.f, 1.f, release}; }
// The same shape as gate, but without defaults, since its callers choose slower ramps to suit the
// movement.
Envelope swell(float attack, float release) { return {attack, 0.f, 1.f, release}; }

// Starts from a default Voice, so filter and vibrato keep their defaults unless the caller sets
// them afterwards. Recipes pass 0 as hzTo for notes that have no glide.
Voice tone(Wave wave, float start, float hold, float hz, float hzTo, float gain, Envelope env) {
    Voice v;
    v.wave = wave;
    v.start = start;
    v.hold = hold;
    v.hz = hz;
    v.hzTo = hzTo;
    v.gain = gain;
    v.env = env;
    return v;
}

// Works on its own copy and returns it, so it can wrap a tone directly within an add() call.
Voice filtered(Voice v, Filter::Mode mode, float cutoff, float cutoffTo = 0.f, float q = 0.7f) {
    v.filter = mode;
    v.cutoff = cutoff;
    v.cutoffTo = cutoffTo;
    v.q = q;
    return v;
}

Voice noise(float start, float hold, float gain, Envelope env, Filter::Mode mode, float cutoff, float cutoffTo = 0.f,
            float q = 0.7f) {
    // Noise has no pitch, so both frequencies are 0 and the filter alone gives it its colour.
    return filtered(tone(Wave::Noise, start, hold, 0.f, 0.f, gain, env), mode, cutoff, cutoffTo, q);
}

/// A short bright transient: the mechanical edge of clicks and keys.
Voice click(float start, float gain, float brightness = 3000.f) {
    // The hold is only 1 ms, so nearly all that is heard is the 12 ms decay, with the low end
    // removed.
    return noise(start, 0.001f, gain, pluck(0.012f), Filter::Mode::HighPass, brightness);
}

/// Builds one sound: voices are rendered with seeds of their own, drawn from the sound's name.
class Score {
public:
    // Seeding from the name keeps sounds independent: editing one recipe leaves the random values
    // of the others alone, while renaming a file changes its own.
    explicit Score(const std::string& name) : rng_(Rng::seedFrom(name)) {}
    Score& add(const Voice& v) {
        // Mixes the voice into the shared buffer and uses one draw as its seed. Adding, removing
        // or reordering voices therefore also shifts the later random values in the same recipe.
        synth::renderVoice(buffer_, v, kRate, rng_.next());
        return *this;
    }
    // The same stream that seeds the voices, so a recipe's own draws and its add() calls affect
    // each other.
    Rng& rng() { return rng_; }
    // Meant for effects, which work on what has been mixed so far; recipes apply them after their
    // last voice.
    Buffer& buffer() { return buffer_; }

private:
    Rng rng_;
    Buffer buffer_;
};

using Recipe = std::function<void(Score&)>;

struct Sound {
    // The bare file name, without its folder; it also serves as the seed of the sound.
    const char* file;
    // The level finish() scales the sound to. Gains within a recipe therefore set the balance
    // between its voices, not the final loudness.
    float peak;
    Recipe recipe;
};

// ---- the recipes ----------------------------------------------------------------------------

void button(Score& s) {
    // A falling sine carries the pitch, a softer filtered square gives it body and the click
    // supplies the edge. All start together so that they are heard as one press.
    s.add(tone(Wave::Sine, 0.f, 0.008f, 2200.f, 1400.f, 0.6f, pluck(0.05f)))
        .add(filtered(tone(Wave::Square, 0.f, 0.004f, 1100.f, 0.f, 0.15f, pluck(0.03f)), Filter::Mode::LowPass, 4000.f))
        .add(click(0.f, 0.3f));
}

void buzz(Score& s, float start, float hold, float hz, float hzTo, float cutoff) {
    // The saw runs 1.5 percent above the square, so the two beat against each other: at 160 Hz it
    // sits at 162.4, a throb of 2.4 times a second. Both glides are scaled alike, which keeps the
    // ratio constant.
    s.add(filtered(tone(Wave::Square, start, hold, hz, hzTo, 0.45f, gate()), Filter::Mode::LowPass, cutoff, 0.f, 1.2f))
        .add(filtered(tone(Wave::Saw, start, hold, hz * 1.015f, hzTo * 1.015f, 0.35f, gate()), Filter::Mode::LowPass,
                      cutoff, 0.f, 1.2f));
}

// The second pulse starts 0.06 s after the first one's hold ends, longer than the gate's 0.03 s
// release, so two separate buzzes are heard.
void error2(Score& s) {
    buzz(s, 0.f, 0.09f, 160.f, 150.f, 1800.f);
    buzz(s, 0.15f, 0.09f, 160.f, 150.f, 1800.f);
}

void error1(Score& s) {
    buzz(s, 0.f, 0.26f, 120.f, 96.f, 1500.f);
    // This saw stays at 1.5 times the buzz, 180 to 120 at the start and 144 to 96 at the end, so
    // the interval holds while everything sinks.
    s.add(filtered(tone(Wave::Saw, 0.f, 0.26f, 180.f, 144.f, 0.2f, gate()), Filter::Mode::LowPass, 1200.f));
}

void keystrokes(Score& s, int strokes, float spacing, float brightness) {
    float t = 0.f;
    for (int i = 0; i < strokes; ++i) {
        // One strength is drawn per stroke and scales all three layers, so a light stroke is
        // softer as a whole and keeps its character.
        const float g = s.rng().range(0.55f, 0.9f);
        s.add(noise(t, 0.004f, g, pluck(0.03f), Filter::Mode::BandPass, brightness * s.rng().range(0.85f, 1.2f), 0.f,
                    2.f))
            .add(tone(Wave::Sine, t, 0.004f, 190.f, 120.f, 0.35f * g, pluck(0.045f)))
            .add(click(t, 0.2f * g, 5000.f));
        // Gaps vary from 0.6 to 1.4 times the spacing, so that typing does not sound mechanical.
        // At 0.085 s that is 0.051 to 0.119 s.
        t += spacing * s.rng().range(0.6f, 1.4f);
    }
}

void keystrokes1(Score& s) { keystrokes(s, 7, 0.085f, 2800.f); }
void keystrokes2(Score& s) { keystrokes(s, 5, 0.07f, 4200.f); }

void ping(Score& s) {
    // The second voice is an octave higher and decays three times as fast, so the ping starts
    // bright and rings on as a nearly pure tone.
    s.add(tone(Wave::Sine, 0.f, 0.f, 1318.5f, 0.f, 0.7f, pluck(0.45f)))
        .add(tone(Wave::Sine, 0.f, 0.f, 2637.f, 0.f, 0.12f, pluck(0.15f)));
    // Comes after both voices so that the repeats contain the whole ping.
    synth::echo(s.buffer(), kRate, 0.17f, 0.45f, 0.35f, 3);
}

/// A square stepping through random pitches: the sound of a machine losing its mind.
void glitchSteps(Score& s, float start, int steps, float step, float lo, float hi, float gain) {
    for (int i = 0; i < steps; ++i) {
        // Lowers the pitch range as the steps go on: with 10 steps the factor falls from 1 to
        // 0.46, so the random pitches sink overall.
        const float trend = 1.f - 0.6f * static_cast<float>(i) / steps;
        const float hz = s.rng().range(lo, hi) * trend;
        // Each note holds for 0.8 of its step and leaves the rest for the release. At a step of
        // 0.04 s that is 0.032 s plus 0.008 s, so the notes just meet.
        s.add(filtered(tone(Wave::Square, start + i * step, step * 0.8f, hz, 0.f, gain, gate(0.002f, 0.008f)),
                       Filter::Mode::LowPass, 5000.f));
    }
}

void botAffected(Score& s) {
    glitchSteps(s, 0.f, 10, 0.04f, 300.f, 1400.f, 0.45f);
    // A quiet bed of noise under the steps, which last 0.4 s in all, ties them together.
    s.add(noise(0.f, 0.35f, 0.12f, gate(0.01f, 0.08f), Filter::Mode::BandPass, 3000.f, 800.f, 1.5f));
    // Crushing goes last so that it roughens the steps and the noise alike.
    synth::bitcrush(s.buffer(), 24, 3);
}

void notes(Score& s, Wave wave, const std::vector<float>& midi, float start, float spacing, float hold, float decay,
           float gain) {
    // Plays the list as an arpeggio, one note every spacing seconds; an empty list adds nothing.
    // Callers pass a hold of 0, so decay decides how long a note rings, and notes overlap when it
    // exceeds the spacing.
    for (size_t i = 0; i < midi.size(); ++i) {
        const float hz = synth::noteHz(midi[i]);
        const float t = start + i * spacing;
        // Each note is doubled an octave up by a sine at a quarter of the gain and a shorter
        // decay, which brightens the attack without colouring the tail.
        s.add(filtered(tone(wave, t, hold, hz, 0.f, gain, {0.003f, decay, 0.f, 0.02f}), Filter::Mode::LowPass, 6000.f))
            .add(tone(Wave::Sine, t, hold, hz * 2.f, 0.f, gain * 0.25f, pluck(decay * 0.6f)));
    }
}

// Two notes seven semitones apart, a rising fifth.
void pickup1(Score& s) { notes(s, Wave::Triangle, {88.f, 95.f}, 0.f, 0.07f, 0.f, 0.22f, 0.6f); }

void pickup2(Score& s) {
    notes(s, Wave::Pulse25, {84.f, 88.f, 91.f}, 0.f, 0.055f, 0.f, 0.14f, 0.35f);
    // The top note comes at 0.17 s, about where a fourth step of 0.055 s would fall, so it
    // completes the run but rings longer.
    s.add(tone(Wave::Sine, 0.17f, 0.f, synth::noteHz(96.f), 0.f, 0.4f, pluck(0.3f)));
}

void playerDeath(Score& s) {
    // Shared by both oscillators so that they fade as one voice.
    const Envelope env{0.005f, 0.1f, 0.8f, 0.2f};
    // The square starts 6 Hz above the saw and ends 1 Hz above it, so the beating slows as the
    // pitch falls. The filters close over the same fall, taking the brightness away with it.
    s.add(filtered(tone(Wave::Saw, 0.f, 0.75f, 500.f, 45.f, 0.5f, env), Filter::Mode::LowPass, 3000.f, 200.f, 2.f))
        .add(filtered(tone(Wave::Square, 0.f, 0.75f, 506.f, 46.f, 0.3f, env), Filter::Mode::LowPass, 2500.f, 180.f))
        .add(noise(0.f, 0.5f, 0.35f, {0.002f, 0.1f, 0.4f, 0.3f}, Filter::Mode::LowPass, 3000.f, 100.f));
    synth::bitcrush(s.buffer(), 64, 2);
}

void teleport(Score& s, float lo, float hi, bool rising) {
    // Both directions use the same range with the ends exchanged, so arrival and departure sound
    // like mirror images.
    const float from = rising ? lo : hi;
    const float to = rising ? hi : lo;
    // The slow attack when rising lets the sound build up, and the quick one when falling starts
    // it at once. Vibrato is set on the named voice because tone() has no parameter for it.
    Voice shimmer = tone(Wave::Sine, 0.f, 0.45f, from, to, 0.45f, swell(rising ? 0.08f : 0.01f, 0.12f));
    shimmer.vibratoHz = 18.f;
    shimmer.vibratoSemitones = 0.6f;
    s.add(shimmer)
        .add(filtered(tone(Wave::Saw, 0.f, 0.45f, from * 0.5f, to * 0.5f, 0.22f, swell(0.05f, 0.12f)),
                      Filter::Mode::LowPass, rising ? 500.f : 6000.f, rising ? 6000.f : 500.f, 3.f))
        .add(noise(0.f, 0.45f, 0.15f, swell(0.05f, 0.1f), Filter::Mode::BandPass, rising ? 500.f : 8000.f,
                   rising ? 8000.f : 500.f, 2.f));
}

// The range from 220 to 1760 Hz spans three octaves.
void teleportIn(Score& s) { teleport(s, 220.f, 1760.f, true); }
void teleportOut(Score& s) { teleport(s, 220.f, 1760.f, false); }

void serverOn(Score& s) {
    // The hum climbs an octave while its filter opens. The chime begins at 0.32 s, before the
    // hum's 0.45 s hold is over, and both are built on the note A, so they join without a clash.
    s.add(filtered(tone(Wave::Saw, 0.f, 0.45f, 55.f, 110.f, 0.45f, swell(0.25f, 0.2f)), Filter::Mode::LowPass, 200.f,
                   1500.f, 1.5f));
    notes(s, Wave::Triangle, {69.f, 76.f, 81.f}, 0.32f, 0.04f, 0.f, 0.45f, 0.35f);
}

void serverKey(Score& s) {
    s.add(click(0.f, 0.5f, 4000.f))
        .add(filtered(tone(Wave::Square, 0.01f, 0.005f, 1200.f, 0.f, 0.25f, pluck(0.05f)), Filter::Mode::LowPass,
                      3000.f));
    // Starts after the click and the short square have mostly died away, so the key is heard first
    // and the answer second.
    notes(s, Wave::Sine, {81.f, 88.f}, 0.08f, 0.1f, 0.f, 0.3f, 0.55f);
}

// A falling pair, in contrast to the rising run of lootOn.
void lootOff(Score& s) { notes(s, Wave::Triangle, {88.f, 81.f}, 0.f, 0.1f, 0.f, 0.2f, 0.55f); }

void switchToggle(Score& s) {
    // Two clicks 50 ms apart, each with a short falling sine; the second is lower and softer, like
    // a lever reaching its stop.
    s.add(click(0.f, 0.6f, 1500.f))
        .add(tone(Wave::Sine, 0.f, 0.f, 900.f, 700.f, 0.4f, pluck(0.025f)))
        .add(click(0.05f, 0.45f, 1200.f))
        .add(tone(Wave::Sine, 0.05f, 0.f, 600.f, 450.f, 0.35f, pluck(0.03f)));
}

void ddos(Score& s) {
    constexpr int kBursts = 26;
    // The bursts last 0.78 s in all and grow from a gain of 0.25 to about 0.59. Each is over well
    // within its 0.03 s slot, which leaves gaps and makes a rapid stutter.
    for (int i = 0; i < kBursts; ++i) {
        const float t = i * 0.03f;
        const float g = 0.25f + 0.35f * static_cast<float>(i) / kBursts;
        s.add(filtered(tone(Wave::Square, t, 0.012f, s.rng().range(300.f, 2000.f), 0.f, g, gate(0.001f, 0.006f)),
                       Filter::Mode::LowPass, 6000.f))
            .add(noise(t, 0.008f, g * 0.4f, gate(0.001f, 0.006f), Filter::Mode::HighPass, 2000.f));
    }
    synth::bitcrush(s.buffer(), 32, 2);
}

void whoosh(Score& s, bool rising) {
    // Filter sweep, pitch glide and attack all follow the direction: rising swells slowly and
    // opens, falling hits early and closes.
    s.add(noise(0.f, 0.28f, 0.6f, swell(rising ? 0.18f : 0.03f, 0.1f), Filter::Mode::LowPass, rising ? 300.f : 6000.f,
                rising ? 6000.f : 300.f, 3.f))
        .add(tone(Wave::Sine, 0.f, 0.28f, rising ? 300.f : 900.f, rising ? 900.f : 300.f, 0.3f,
                  swell(rising ? 0.15f : 0.02f, 0.1f)));
}

void tacticalIn(Score& s) { whoosh(s, true); }
void tacticalOut(Score& s) { whoosh(s, false); }

void functionUse(Score& s) {
    // The sine follows the saw an octave higher all the way down, 3600 to 1800 and then 500 to
    // 250, so the two fuse into one zap.
    s.add(filtered(tone(Wave::Saw, 0.f, 0.f, 1800.f, 250.f, 0.5f, pluck(0.24f)), Filter::Mode::LowPass, 6000.f, 800.f,
                   4.f))
        .add(tone(Wave::Sine, 0.f, 0.f, 3600.f, 500.f, 0.25f, pluck(0.2f)))
        .add(noise(0.f, 0.01f, 0.3f, pluck(0.06f), Filter::Mode::HighPass, 5000.f));
    synth::echo(s.buffer(), kRate, 0.07f, 0.3f, 0.3f, 2);
}

void tap2(Score& s) {
    s.add(tone(Wave::Sine, 0.f, 0.004f, 950.f, 800.f, 0.6f, pluck(0.06f))).add(click(0.f, 0.25f, 2500.f));
}

void dataPath(Score& s) {
    // With only these scale steps to choose from, random order still sounds melodic.
    static const float kPentatonic[] = {84.f, 86.f, 89.f, 91.f, 93.f, 96.f, 98.f, 101.f};
    for (int i = 0; i < 12; ++i) {
        // The argument must equal the number of notes in the table: a larger one would read past
        // its end, a smaller one would leave notes unused.
        const float hz = synth::noteHz(kPentatonic[s.rng().below(8)]);
        s.add(filtered(tone(Wave::Square, i * 0.035f, 0.01f, hz, 0.f, 0.3f, pluck(0.03f)), Filter::Mode::LowPass,
                       5000.f));
    }
}

void pathNode(Score& s) {
    // The triangle is exactly an octave above the sine's start and dies sooner, which adds a glint
    // to the attack.
    s.add(tone(Wave::Sine, 0.f, 0.01f, 1568.f, 1600.f, 0.6f, pluck(0.08f)))
        .add(tone(Wave::Triangle, 0.f, 0.005f, 3136.f, 0.f, 0.15f, pluck(0.04f)));
}

void servo(Score& s) {
    // Built as a named voice so that vibrato can be set before it is added; the slow wobble gives
    // the motor its uneven turning.
    Voice motor = filtered(tone(Wave::Saw, 0.f, 0.35f, 95.f, 110.f, 0.5f, swell(0.05f, 0.1f)), Filter::Mode::LowPass,
                           700.f, 900.f, 3.f);
    motor.vibratoHz = 9.f;
    motor.vibratoSemitones = 0.3f;
    s.add(motor).add(noise(0.f, 0.35f, 0.1f, swell(0.05f, 0.1f), Filter::Mode::BandPass, 1200.f, 0.f, 1.5f));
}

void movePlayer(Score& s) {
    // The noise band moves upwards together with a faint sine, so the movement has a direction
    // without a clear note.
    s.add(noise(0.f, 0.18f, 0.45f, swell(0.06f, 0.1f), Filter::Mode::BandPass, 800.f, 2500.f, 1.8f))
        .add(tone(Wave::Sine, 0.f, 0.15f, 300.f, 500.f, 0.2f, swell(0.05f, 0.08f)));
}

void lootOn(Score& s) {
    // Four rising notes 0.06 s apart, each ringing for 0.25 s, so they pile up into a chord that
    // the echo then repeats.
    notes(s, Wave::Triangle, {76.f, 83.f, 88.f, 95.f}, 0.f, 0.06f, 0.f, 0.25f, 0.45f);
    synth::echo(s.buffer(), kRate, 0.12f, 0.35f, 0.35f, 2);
}

void systemDeleted(Score& s) {
    s.add(filtered(tone(Wave::Square, 0.f, 0.85f, 900.f, 40.f, 0.4f, {0.003f, 0.2f, 0.7f, 0.2f}),
                   Filter::Mode::LowPass, 5000.f, 300.f, 2.f))
        .add(noise(0.f, 0.1f, 0.5f, {0.001f, 0.9f, 0.f, 0.05f}, Filter::Mode::LowPass, 3000.f, 200.f));
    // The steps cover only the first 0.18 s, as a burst of disorder over the start of the long
    // fall.
    glitchSteps(s, 0.f, 6, 0.03f, 600.f, 2400.f, 0.25f);
    synth::bitcrush(s.buffer(), 12, 4);
}

void systemShutdown(Score& s) {
    const Envelope env{0.01f, 0.2f, 0.85f, 0.25f};
    // The saws are 4 Hz apart at the start and 0.5 Hz at the end, so their beating slows like a
    // machine running down. The sine keeps weight in the low end, and one envelope makes all three
    // stop together.
    s.add(filtered(tone(Wave::Saw, 0.f, 1.15f, 440.f, 40.f, 0.4f, env), Filter::Mode::LowPass, 4000.f, 150.f, 1.5f))
        .add(filtered(tone(Wave::Saw, 0.f, 1.15f, 444.f, 40.5f, 0.3f, env), Filter::Mode::LowPass, 4000.f, 150.f))
        .add(tone(Wave::Sine, 0.f, 1.15f, 110.f, 20.f, 0.4f, env));
}

void systemCompromised(Score& s) {
    // The run spells a minor chord; the held chord that follows at 0.42 s is major, which turns
    // the mood to success.
    notes(s, Wave::Pulse25, {69.f, 72.f, 76.f, 81.f}, 0.f, 0.09f, 0.f, 0.2f, 0.35f);
    // Each chord note is a saw with a triangle tuned 0.3 percent higher, and the small difference
    // makes the chord shimmer.
    for (float n : {81.f, 85.f, 88.f, 93.f}) {
        s.add(filtered(tone(Wave::Saw, 0.42f, 0.55f, synth::noteHz(n), 0.f, 0.18f, {0.02f, 0.3f, 0.6f, 0.35f}),
                       Filter::Mode::LowPass, 3000.f, 1200.f))
            .add(tone(Wave::Triangle, 0.42f, 0.55f, synth::noteHz(n) * 1.003f, 0.f, 0.15f, {0.02f, 0.3f, 0.6f, 0.35f}));
    }
}

void minigameFail(Score& s) {
    // The second buzz is lower and longer than the first and slides further down, which gives the
    // cue its sense of failure.
    buzz(s, 0.f, 0.16f, 330.f, 300.f, 2000.f);
    buzz(s, 0.24f, 0.24f, 247.f, 196.f, 2000.f);
}

void minigameLock(Score& s) {
    // Four layers strike at once: dull noise and a falling low sine for weight, a muted square for
    // pitch and a click for the latch.
    s.add(noise(0.f, 0.002f, 0.6f, pluck(0.035f), Filter::Mode::LowPass, 3000.f))
        .add(tone(Wave::Sine, 0.f, 0.01f, 220.f, 140.f, 0.6f, pluck(0.12f)))
        .add(filtered(tone(Wave::Square, 0.f, 0.01f, 440.f, 0.f, 0.2f, pluck(0.05f)), Filter::Mode::LowPass, 1500.f))
        .add(click(0.f, 0.3f, 2500.f));
}

void minigameWin(Score& s) {
    notes(s, Wave::Pulse25, {72.f, 76.f, 79.f, 84.f}, 0.f, 0.07f, 0.f, 0.15f, 0.35f);
    // The chord enters at 0.3 s, just after the slot a fifth arpeggio note would have had, so it
    // lands almost in rhythm.
    for (float n : {84.f, 88.f, 91.f}) {
        s.add(tone(Wave::Triangle, 0.3f, 0.3f, synth::noteHz(n), 0.f, 0.3f, {0.005f, 0.2f, 0.5f, 0.25f}));
    }
}

void minigameSlot(Score& s) {
    s.add(filtered(tone(Wave::Square, 0.f, 0.015f, 1046.5f, 0.f, 0.35f, pluck(0.04f)), Filter::Mode::LowPass, 4000.f))
        .add(tone(Wave::Sine, 0.f, 0.01f, 2093.f, 0.f, 0.2f, pluck(0.03f)));
}

void botDetected(Score& s) {
    for (int i = 0; i < 4; ++i) {
        // Even steps take the high pitch and odd ones the low, giving a two-tone alarm that begins
        // high. A hold of 0.1 s plus the release stays within the 0.12 s step.
        const float hz = i % 2 == 0 ? 880.f : 660.f;
        s.add(filtered(tone(Wave::Square, i * 0.12f, 0.1f, hz, 0.f, 0.45f, gate(0.003f, 0.015f)), Filter::Mode::LowPass,
                       3000.f));
    }
}

void botBlocked(Score& s) {
    s.add(tone(Wave::Sine, 0.f, 0.01f, 120.f, 60.f, 0.7f, pluck(0.2f)))
        .add(noise(0.f, 0.005f, 0.4f, pluck(0.1f), Filter::Mode::LowPass, 600.f));
    // Enters 0.03 s after the thud, so the impact is heard first and the low buzz as its result.
    buzz(s, 0.03f, 0.12f, 82.f, 78.f, 800.f);
}

void botBreach(Score& s) {
    // Six equal chirps 0.08 s apart; a hold of 0.05 s and a 0.01 s release leave a short silence
    // between them.
    for (int i = 0; i < 6; ++i) {
        s.add(filtered(tone(Wave::Saw, i * 0.08f, 0.05f, 1400.f, 1300.f, 0.4f, gate(0.002f, 0.01f)),
                       Filter::Mode::LowPass, 4000.f, 0.f, 2.f));
    }
}

void botAlert(Score& s) {
    const float lo = 600.f, hi = 1200.f;
    // One siren sweep up and one down. The second starts at 0.4 s, when the first has finished its
    // 0.38 s hold and 0.02 s release, and it starts from the pitch just reached. The sines follow
    // an octave lower.
    s.add(filtered(tone(Wave::Square, 0.f, 0.38f, lo, hi, 0.35f, gate(0.01f, 0.02f)), Filter::Mode::LowPass, 3500.f))
        .add(filtered(tone(Wave::Square, 0.4f, 0.38f, hi, lo, 0.35f, gate(0.01f, 0.06f)), Filter::Mode::LowPass, 3500.f))
        .add(tone(Wave::Sine, 0.f, 0.38f, lo * 0.5f, hi * 0.5f, 0.3f, gate(0.01f, 0.02f)))
        .add(tone(Wave::Sine, 0.4f, 0.38f, hi * 0.5f, lo * 0.5f, 0.3f, gate(0.01f, 0.06f)));
}

void botSecure(Score& s) { notes(s, Wave::Sine, {84.f, 79.f}, 0.f, 0.15f, 0.f, 0.35f, 0.6f); }

void botLost(Score& s) {
    // The second note takes up the 380 Hz at which the first ended and bends upwards, like a
    // question.
    s.add(tone(Wave::Triangle, 0.f, 0.18f, 500.f, 380.f, 0.5f, swell(0.02f, 0.04f)))
        .add(tone(Wave::Triangle, 0.24f, 0.2f, 380.f, 560.f, 0.5f, swell(0.02f, 0.08f)));
}

void botMalfunction(Score& s) {
    for (int i = 0; i < 14; ++i) {
        // Start times are random instead of stepped, so voices may overlap or leave holes. The
        // square and the noise of one event share start and length, so they are heard as a single
        // spark.
        const float t = s.rng().range(0.f, 0.6f);
        const float hold = s.rng().range(0.005f, 0.03f);
        s.add(filtered(tone(Wave::Square, t, hold, s.rng().range(100.f, 1500.f), s.rng().range(100.f, 1500.f), 0.35f,
                            gate(0.001f, 0.01f)),
                       Filter::Mode::LowPass, 5000.f))
            .add(noise(t, hold, 0.2f, gate(0.001f, 0.01f), Filter::Mode::BandPass, s.rng().range(1000.f, 6000.f), 0.f,
                       2.f));
    }
    synth::bitcrush(s.buffer(), 8, 6);
}

/// The 40 sounds in the order of the game's sound constants.
const std::vector<Sound>& soundTable() {
    // Built on the first call and kept for the life of the program, so references to it stay
    // valid. The file names also seed the sounds, so changing one changes what is rendered.
    static const std::vector<Sound> table = {
        {"soundButton.wav", kQuiet, button},
        {"soundError2.wav", kNormal, error2},
        {"soundError1.wav", kNormal, error1},
        {"soundKeystrokes1.wav", kQuiet, keystrokes1},
        {"soundKeystrokes2.wav", kQuiet, keystrokes2},
        {"soundPing.wav", kNormal, ping},
        {"soundBotAffected.wav", kNormal, botAffected},
        {"soundPickup1.wav", kNormal, pickup1},
        {"soundPickup2.wav", kNormal, pickup2},
        {"soundPlayerDeath.wav", kLoud, playerDeath},
        {"soundTeleportIn.wav", kNormal, teleportIn},
        {"soundTeleportOut.wav", kNormal, teleportOut},
        {"soundServerOn.wav", kNormal, serverOn},
        {"soundServerKey.wav", kNormal, serverKey},
        {"soundLootOff.wav", kNormal, lootOff},
        {"soundSwitch.wav", kQuiet, switchToggle},
        {"soundDDOS.wav", kLoud, ddos},
        {"soundTacticalIn.wav", kQuiet, tacticalIn},
        {"soundTacticalOut.wav", kQuiet, tacticalOut},
        {"soundFunctionUse.wav", kNormal, functionUse},
        {"soundTap2.wav", kQuiet, tap2},
        {"soundPath.wav", kQuiet, dataPath},
        {"soundPathNode.wav", kQuiet, pathNode},
        {"soundMove.wav", kQuiet, servo},
        {"soundMovePlayer.wav", kQuiet, movePlayer},
        {"soundLootOn.wav", kNormal, lootOn},
        {"soundSystemDeleted.wav", kLoud, systemDeleted},
        {"soundSystemShutdown.wav", kLoud, systemShutdown},
        {"soundSystemCompromised.wav", kLoud, systemCompromised},
        {"soundMinigameFail.wav", kNormal, minigameFail},
        {"soundMinigameLock.wav", kNormal, minigameLock},
        {"soundMinigameWin.wav", kNormal, minigameWin},
        {"soundMinigameSlot.wav", kQuiet, minigameSlot},
        {"soundBotDetected.wav", kLoud, botDetected},
        {"soundBotBlocked.wav", kNormal, botBlocked},
        {"soundBotBreach.wav", kLoud, botBreach},
        {"soundBotAlert.wav", kLoud, botAlert},
        {"soundBotSecure.wav", kNormal, botSecure},
        {"soundBotLost.wav", kNormal, botLost},
        {"soundBotMalfunction.wav", kNormal, botMalfunction},
    };
    return table;
}

/// Cuts the silent tail, keeps the length within bounds, and makes the ends click-free.
void finish(Buffer& b, float peakTarget) {
    // The offset must go first, since a constant shift would keep the tail above the silence
    // threshold and distort the peak.
    synth::removeDc(b, kRate);
    size_t end = b.size();
    // The threshold follows the sound's own peak, because levels are not normalised yet. A wholly
    // silent buffer gives 0, is trimmed to nothing and is then padded to the minimum length.
    const float threshold = kSilence * synth::peak(b);
    while (end > 0 && std::fabs(b[end - 1]) <= threshold) --end;
    b.resize(end);
    // Pads with zeros or cuts, whichever the limits require.
    b.resize(std::clamp(b.size(), static_cast<size_t>(synth::frames(kMinSeconds, kRate)),
                        static_cast<size_t>(synth::frames(kMaxSeconds, kRate))),
             0.f);
    // Follows the cut, so that the peak is measured on what is kept.
    synth::normalize(b, peakTarget);
    // Must come last, because the fades have to lie on the final ends, including an end made by
    // cutting at the maximum.
    synth::fadeEdges(b, kRate, kFadeIn, kFadeOut);
}

}  // namespace

// Renders in parallel into one slot per sound, then writes in sequence, so the order of output
// does not depend on thread timing.
void generateSounds(Output& out) {
    const std::vector<Sound>& table = soundTable();
    // Sized before the work starts: each task assigns only its own element, so no lock is needed
    // and the vector never reallocates.
    std::vector<std::vector<uint8_t>> files(table.size());
    synth::forEachParallel(static_cast<int>(table.size()), [&](int i) {
        const Sound& sound = table[i];
        // Skips the rendering and leaves the slot empty; the loop below still passes that entry to
        // write().
        if (out.providedBySource(std::string(art::kSoundFolder) + "/" + sound.file)) return;
        // Each task has a score of its own, with its own random stream and buffer, so the result
        // is the same whichever thread runs it.
        Score score(sound.file);
        sound.recipe(score);
        finish(score.buffer(), sound.peak);
        files[i] = encodeWav(score.buffer(), kRate);
    });
    // Written in table order from this thread; a file the source tree provides is only counted.
    for (size_t i = 0; i < table.size(); ++i) out.write(std::string(art::kSoundFolder) + "/" + table[i].file, files[i]);
}

}  // namespace assetgen
