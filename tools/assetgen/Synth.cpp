/*
 * Renders synthesized voices into float sample buffers and supplies the effects that finish them.
 * renderVoice() is the centre: for each sample an oscillator is stepped, optionally filtered,
 * scaled by the envelope and added to what the buffer already holds, so voices can be layered. The
 * effects work in place on a whole buffer, while Reverb is fed sample by sample and carries its
 * state between calls. Times are given in seconds and converted by frames().
 */
#include "Synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace assetgen {
namespace synth {

float sineCycles(double x) {
    // Reduce to y in [-0.25, 0.25] cycles with the sign folded in, then an odd Taylor polynomial
    // of z = 2 pi y (|z| <= pi / 2, error below 1e-7).
    double y = x - std::floor(x) - 0.5;  // sin(2 pi x) = -sin(2 pi y)
    // Mirroring at a quarter cycle keeps the sine's value: x = 0.1 gives y = -0.4, folded to -0.1,
    // and the final negation returns sin(36 degrees), about 0.588.
    if (y > 0.25) y = 0.5 - y;
    if (y < -0.25) y = -0.5 - y;
    const double z = 6.283185307179586 * y;
    const double z2 = z * z;
    const double s =
        z * (1.0 + z2 * (-1.0 / 6 + z2 * (1.0 / 120 + z2 * (-1.0 / 5040 + z2 * (1.0 / 362880 - z2 / 39916800.0)))));
    return static_cast<float>(-s);
}

float noteHz(float midiNote) { return 440.f * std::pow(2.f, (midiNote - 69.f) / 12.f); }

int frames(float seconds, int sampleRate) {
    return std::max(0, static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate)));
}

namespace {

// PolyBLEP residual: smooths the jump of a saw or square over one sample on each side.
float polyBlep(double t, double dt) {
    // The residual runs from -1 just after the wrap to 0 one step later, and from 0 to +1 just
    // before it. With dt = 0 neither branch is taken for a phase in [0, 1), so nothing divides by
    // zero.
    if (t < dt) {
        const double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.f;
}

}  // namespace

float Oscillator::step(double cycles) {
    // At most half a cycle per sample, which also means that one subtraction below is enough to
    // bring the phase back under 1.
    const double dt = std::clamp(cycles, 0.0, 0.5);
    const double t = phase_;
    float v = 0.f;
    switch (wave_) {
        case Wave::Sine:
            v = sineCycles(t);
            break;
        case Wave::Triangle:
            v = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
            break;
        case Wave::Saw:
            // The saw drops from 1 to -1 at the wrap; subtracting the residual brings both sides
            // to 0 there.
            v = static_cast<float>(2.0 * t - 1.0) - polyBlep(t, dt);
            break;
        case Wave::Square:
        case Wave::Pulse25: {
            const double width = wave_ == Wave::Square ? 0.5 : 0.25;
            v = t < width ? 1.f : -1.f;
            v += polyBlep(t, dt);
            // t2 is the phase shifted so that it wraps at t = width, where the falling edge lies.
            // That edge is smoothed with the opposite sign to the rising one at t = 0.
            double t2 = t + (1.0 - width);
            t2 -= std::floor(t2);
            v -= polyBlep(t2, dt);
            break;
        }
        case Wave::Noise:
            v = rng_.range(-1.f, 1.f);
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return v;
}

float Envelope::at(float t, float hold) const {
    if (t < 0.f) return 0.f;
    hold = heldFor(hold);
    auto held = [this](float u) {
        if (u < attack) return attack > 0.f ? u / attack : 1.f;
        const float d = u - attack;
        if (d < decay) return 1.f - (1.f - sustain) * (d / decay);
        return sustain;
    };
    if (t <= hold) return held(t);
    if (release <= 0.f) return 0.f;
    const float r = 1.f - (t - hold) / release;
    // The tail starts from the level reached at hold, even in mid-attack or mid-decay, so there is
    // no jump. A level of 0.75 halfway through the release gives 0.75 * 0.25 = 0.1875.
    return r <= 0.f ? 0.f : held(hold) * r * r;  // squared: the tail falls away like a real release
}

void Filter::tune(float cutoffHz, float q, float rate) {
    // The tangent below grows without bound towards half the sample rate; stopping at 0.45 keeps g
    // near 6.3 at most.
    const float fc = std::clamp(cutoffHz, 10.f, rate * 0.45f);
    const double w = static_cast<double>(fc) / rate * 0.5;  // tan(pi fc / rate) as sin / cos in cycles
    const float g = sineCycles(w) / sineCycles(w + 0.25);
    k_ = 1.f / std::max(q, 0.3f);
    // Only coefficients change here, not the two state values, so a sweep can retune in mid-sound
    // without restarting the filter.
    a1_ = 1.f / (1.f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Filter::process(float in) {
    // Solves both integrators of a state-variable filter for this sample: v1 is the band-pass and
    // v2 the low-pass output, and the high-pass is what remains of the input. The states must be
    // updated after both are computed.
    const float v3 = in - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.f * v1 - ic1_;
    ic2_ = 2.f * v2 - ic2_;
    switch (mode_) {
        case Mode::LowPass:
            return v2;
        case Mode::HighPass:
            return in - k_ * v1 - v2;
        case Mode::BandPass:
            return v1;
    }
    return v2;
}

namespace {

// Filter sweeps are updated at this interval (under a millisecond at 44.1 kHz: inaudible steps).
constexpr int kControlFrames = 32;

/// Per-sample factor of an exponential glide from `from` to `to` over `count` samples (1: none).
double glideStep(float from, float to, int count) {
    if (to <= 0.f || from <= 0.f || to == from || count <= 1) return 1.0;
    // count - 1 steps lie between the first and last sample, so the last one lands on the target:
    // 440 to 880 over three samples gives 440, 622.3, 880.
    return std::pow(static_cast<double>(to) / from, 1.0 / (count - 1));
}

}  // namespace

void renderVoice(Buffer& b, const Voice& v, int rate, uint64_t seed) {
    const int first = frames(v.start, rate);
    const int count = frames(v.env.length(v.hold), rate);
    if (first < 0 || count <= 0) return;
    if (b.size() < static_cast<size_t>(first) + count) b.resize(static_cast<size_t>(first) + count, 0.f);
    Oscillator osc(v.wave, seed);
    Filter filter(v.filter);
    const double hzStep = glideStep(v.hz, v.hzTo, count);
    const double cutoffStep = glideStep(v.cutoff, v.cutoffTo, count);
    const float fRate = static_cast<float>(rate);
    const float hold = v.env.heldFor(v.hold);
    double cycles = static_cast<double>(v.hz) / rate, cutoff = v.cutoff;
    float* out = b.data() + first;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / fRate;
        // Vibrato bends a copy, so it does not accumulate in the gliding pitch.
        double c = cycles;
        if (v.vibratoSemitones > 0.f) {
            // 2^(x/12) near x = 0 as 1 + x ln2 / 12: close enough for a few tenths of a semitone.
            c *= 1.0 + 0.05776 * v.vibratoSemitones * sineCycles(static_cast<double>(v.vibratoHz) * t);
        }
        float sample = osc.step(c);
        if (v.cutoff > 0.f) {
            // True at i = 0, so the filter is tuned before its first sample. The cutoff itself
            // glides every sample.
            if (i % kControlFrames == 0) filter.tune(static_cast<float>(cutoff), v.q, fRate);
            sample = filter.process(sample);
        }
        out[i] += sample * v.gain * v.env.at(t, hold);
        cycles *= hzStep;
        cutoff *= cutoffStep;
    }
}

float softClip(float x) {
    // The curve below reaches exactly 1 at x = 3 (3 * 36 / 108), so the limit joins without a
    // step.
    if (x > 3.f) return 1.f;
    if (x < -3.f) return -1.f;
    return x * (27.f + x * x) / (27.f + 9.f * x * x);
}

void mixInto(Buffer& dst, const Buffer& src, int at, float gain) {
    if (at < 0) return;
    const size_t end = static_cast<size_t>(at) + src.size();
    if (dst.size() < end) dst.resize(end, 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

float peak(const Buffer& b) {
    float p = 0.f;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

void normalize(Buffer& b, float target) {
    const float p = peak(b);
    // A silent or empty buffer stays as it is instead of being divided by almost nothing.
    if (p <= 1e-9f) return;
    const float g = target / p;
    for (float& s : b) s *= g;
}

void fadeEdges(Buffer& b, int rate, float fadeInSeconds, float fadeOutSeconds) {
    const size_t n = b.size();
    const size_t in = std::min(n, static_cast<size_t>(frames(fadeInSeconds, rate)));
    const size_t out = std::min(n, static_cast<size_t>(frames(fadeOutSeconds, rate)));
    // A fade of zero samples skips its loop and so its division. In a short buffer the fades may
    // overlap, and both factors then apply.
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
    // The last sample lands on exactly zero.
    for (size_t i = 0; i < out; ++i) b[n - 1 - i] *= static_cast<float>(i) / out;
}

namespace {

/// A one-pole filter: the gentle slope that removes DC without touching the audible range.
class OnePole {
public:
    float lowPass(float in, float cutoffHz, float rate) {
        const float x = kTwoPi * cutoffHz / rate;
        // This form stays below 1 for any positive cutoff, so the state approaches the input
        // without overshooting.
        const float a = x / (1.f + x);
        state_ += a * (in - state_);
        return state_;
    }
    float highPass(float in, float cutoffHz, float rate) { return in - lowPass(in, cutoffHz, rate); }

private:
    float state_ = 0.f;
};

}  // namespace

void removeDc(Buffer& b, int rate) {
    OnePole hp;
    for (float& s : b) s = hp.highPass(s, 18.f, static_cast<float>(rate));
}

void echo(Buffer& b, int rate, float delaySeconds, float feedback, float mix, int repeats) {
    const int d = std::max(1, frames(delaySeconds, rate));
    // The copy keeps repeats from echoing each other while b changes and grows. With mix and
    // feedback 0.5 the repeats have gains 0.5, 0.25, 0.125.
    const Buffer dry = b;
    float gain = mix;
    for (int r = 1; r <= repeats; ++r) {
        mixInto(b, dry, d * r, gain);
        gain *= feedback;
    }
}

void bitcrush(Buffer& b, int levels, int hold) {
    // The range -1 to 1 is 2 wide, hence the half: 8 levels give steps of 0.25, so 0.3 becomes
    // 0.25.
    const float steps = static_cast<float>(std::max(2, levels)) * 0.5f;
    const int h = std::max(1, hold);
    float held = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % h == 0) held = std::round(b[i] * steps) / steps;
        b[i] = held;
    }
}

Reverb::Reverb(int rate, float feedback, float damping, int spread) : feedback_(feedback), damping_(damping) {
    // Mutually prime delay lengths (the classic tunings at 44.1 kHz), scaled to the rate.
    static const int kCombs[4] = {1116, 1188, 1277, 1356};
    static const int kPasses[2] = {556, 441};
    // Scaling keeps the delay times about equal at other rates; the + 1 below keeps a line from
    // being empty when its scaled length rounds down to 0.
    const double scale = rate / 44100.0;
    for (int i = 0; i < 4; ++i)
        combs_[i].line.assign(static_cast<size_t>((kCombs[i] + spread) * scale) + 1, 0.f);
    for (int i = 0; i < 2; ++i)
        passes_[i].line.assign(static_cast<size_t>((kPasses[i] + spread) * scale) + 1, 0.f);
}

float Reverb::process(float in) {
    float out = 0.f;
    for (Comb& c : combs_) {
        // Reading before writing at the same position makes the delay the full line length. The
        // stored low-pass dulls each pass, and feedback must stay below 1 for the tail to die
        // away. The result holds no direct sound.
        const float y = c.line[c.pos];
        c.store = y * (1.f - damping_) + c.store * damping_;
        c.line[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.line.size()) c.pos = 0;
        out += y;
    }
    out *= 0.25f;
    for (AllPass& a : passes_) {
        const float buffered = a.line[a.pos];
        a.line[a.pos] = out + buffered * 0.5f;
        if (++a.pos == a.line.size()) a.pos = 0;
        out = buffered - out;
    }
    return out;
}

void forEachParallel(int count, const std::function<void(int)>& job, int maxThreads) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0, so at least one worker is forced; that one is the
    // calling thread, hence the loop from 1.
    const int workers = std::max(1, std::min({count, cores, maxThreads}));
    std::atomic<int> nextJob{0};
    auto work = [&] {
        // The atomic increment hands out each index once, in no fixed finishing order, so jobs
        // must not depend on each other or share unguarded data.
        for (int i = nextJob++; i < count; i = nextJob++) job(i);
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // The threads use nextJob and job by reference, so they must end before this function returns.
    for (std::thread& t : threads) t.join();
}

}  // namespace synth
}  // namespace assetgen
