#pragma once
// A small synthesiser for the generated sound effects and music: oscillators, envelopes, filters,
// delay and reverb over float sample buffers (-1..1). Everything is deterministic: the sine is a
// polynomial of our own and noise comes from the seeded Rng, so every run renders the same samples.

#include <cstdint>
#include <functional>
#include <vector>

#include "Raster.h"  // Rng

namespace assetgen {
namespace synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;

/// The one sample rate of the generated sound effects and music.
constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

/// sin(2 pi x) for any x, from a polynomial (no libm, so the bytes never depend on its version).
float sineCycles(double x);
/// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes detune.
float noteHz(float midiNote);
/// Number of sample frames in `seconds` at `sampleRate` (rounded to the nearest frame).
int frames(float seconds, int sampleRate);

enum class Wave { Sine, Triangle, Saw, Square, Pulse25, Noise };

/// One oscillator with a running phase. Saw and square are band-limited with PolyBLEP so that
/// high notes do not alias into hiss.
class Oscillator {
public:
    explicit Oscillator(Wave wave, uint64_t seed = 1) : wave_(wave), rng_(seed) {}
    /// The next sample, advancing the phase by `cycles` (frequency / sample rate).
    float step(double cycles);

private:
    Wave wave_;
    double phase_ = 0.0;
    Rng rng_;
};

/// Attack, decay, sustain level and release, in seconds; `hold` is how long the note is held.
/// A note is held at least through its attack and decay, so a struck note (sustain 0, hold 0)
/// rings out its decay.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.05f;
    /// Level at time `t` after the note started, for a note held `hold` seconds.
    float at(float t, float hold) const;
    float heldFor(float hold) const { return hold > attack + decay ? hold : attack + decay; }
    float length(float hold) const { return heldFor(hold) + release; }
};

/// A state-variable filter in trapezoidal form: stable at any cutoff, so sweeps cannot blow up.
class Filter {
public:
    enum class Mode { LowPass, HighPass, BandPass };
    explicit Filter(Mode mode = Mode::LowPass) : mode_(mode) {}
    /// Sets the cutoff and resonance: `q` from 0.5 (soft) to about 10 (ringing). Sweeps retune
    /// every few dozen samples, not every sample: the coefficients are the costly part.
    void tune(float cutoffHz, float q, float rate);
    float process(float in);

private:
    Mode mode_;
    float ic1_ = 0.f, ic2_ = 0.f;
    float k_ = 1.f, a1_ = 0.f, a2_ = 0.f, a3_ = 0.f;
};

/// One sounding element: a waveform (or noise) gliding exponentially from `hz` to `hzTo` under an
/// envelope, optionally through a filter whose cutoff glides from `cutoff` to `cutoffTo`, both
/// glides spanning the whole note including its release.
struct Voice {
    Wave wave = Wave::Sine;
    float start = 0.f;  // seconds
    float hold = 0.1f;  // seconds
    float hz = 440.f;
    float hzTo = 0.f;  // 0: no glide
    float gain = 0.5f;
    Envelope env;
    float vibratoHz = 0.f;
    float vibratoSemitones = 0.f;
    Filter::Mode filter = Filter::Mode::LowPass;
    float cutoff = 0.f;  // 0: unfiltered
    float cutoffTo = 0.f;  // 0: fixed cutoff
    float q = 0.7f;
};

/// Adds the voice into `b` (grown as needed) at `rate`; `seed` drives its noise.
void renderVoice(Buffer& b, const Voice& v, int rate, uint64_t seed);

/// Soft saturation that never exceeds +-1 (a rational curve, smooth around zero).
float softClip(float x);

// Whole-buffer helpers.
/// Adds `src` into `dst` starting at frame `at`, times `gain`, growing `dst` if needed.
void mixInto(Buffer& dst, const Buffer& src, int at, float gain = 1.f);
float peak(const Buffer& b);
/// Scales so that the largest magnitude is `target` (a silent buffer stays silent).
void normalize(Buffer& b, float target);
/// Linear fades over the first and last samples: no click where playback starts or stops.
void fadeEdges(Buffer& b, int rate, float fadeInSeconds, float fadeOutSeconds);
/// Removes any DC offset (a gentle high-pass) so that a sound ends at rest.
void removeDc(Buffer& b, int rate);
/// A feedback echo (delayed copies added after the dry signal); grows `b` by the tail.
void echo(Buffer& b, int rate, float delaySeconds, float feedback, float mix, int repeats);
/// Reduces the resolution to `levels` steps and holds every sample `hold` times (the 8-bit glitch).
void bitcrush(Buffer& b, int levels, int hold);

/// A light Schroeder reverb (four combs and two all-passes) for one channel.
class Reverb {
public:
    /// `feedback` 0.7 (small room) .. 0.9 (hall); `damping` 0..1 darkens the tail; `spread` offsets
    /// the delay lines so that left and right channels decorrelate.
    Reverb(int rate, float feedback, float damping, int spread);
    float process(float in);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0.f;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    Comb combs_[4];
    AllPass passes_[2];
    float feedback_;
    float damping_;
};

/// Runs job(0) .. job(count - 1) on up to `maxThreads` threads (and no more than the machine has
/// cores). Jobs must not share mutable state; each writes only its own result, so the output does
/// not depend on timing.
void forEachParallel(int count, const std::function<void(int)>& job, int maxThreads = 64);

}  // namespace synth
}  // namespace assetgen
